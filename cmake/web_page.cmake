# The web build's page: the program linked for the browser, the terminal
# widget installed from the lock file, and both put into one
# self-contained index.html in the build folder.
find_program(TABLEDRILL_NODE node REQUIRED)
find_program(TABLEDRILL_NPM npm REQUIRED)
set(TABLEDRILL_PAGE_DIR ${PROJECT_SOURCE_DIR}/platform/web/page)
# Where npm ci installs, for the browser tests too.
set(TABLEDRILL_NPM_DIR ${PROJECT_BINARY_DIR}/npm CACHE INTERNAL "")

function(tabledrill_web_page target)
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_IMPORTS=[tabledrill_page_wait_for_keys]
    # A paused main's return value is lost: the end goes out through exit().
    -sEXIT_RUNTIME=1
    # __builtin_return_address, and the code addresses of the browser's
    # stack traces, as offsets into the module.
    -sUSE_OFFSET_CONVERTER
    # The optimiser after the compiler inlines a routine with one caller
    # whatever the compiler was told; the run-time checks and the report
    # must keep their frames (and the same goes for the fault child's).
    -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=0
    -sSINGLE_FILE -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc
    -sEXPORTED_FUNCTIONS=[_main,_emscripten_stack_get_base]
    --js-library ${TABLEDRILL_PAGE_DIR}/library.js
    --pre-js ${TABLEDRILL_PAGE_DIR}/pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${TABLEDRILL_PAGE_DIR}/library.js ${TABLEDRILL_PAGE_DIR}/pre.js)
  set_target_properties(${target} PROPERTIES SUFFIX .js)

  # npm ci in the build folder, from the lock file alone: the source tree
  # gets no node_modules, and nothing is fetched when the page runs.
  set(stamp ${TABLEDRILL_NPM_DIR}/node_modules/.package-lock.json)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json
            ${PROJECT_SOURCE_DIR}/web/package-lock.json ${TABLEDRILL_NPM_DIR}
    COMMAND ${TABLEDRILL_NPM} ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY ${TABLEDRILL_NPM_DIR}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
    COMMENT "npm ci: the terminal widget and the browser tests' driver")
  file(MAKE_DIRECTORY ${TABLEDRILL_NPM_DIR})

  set(xterm ${TABLEDRILL_NPM_DIR}/node_modules/@xterm/xterm)
  set(page ${PROJECT_BINARY_DIR}/index.html)
  add_custom_command(OUTPUT ${page}
    COMMAND ${TABLEDRILL_NODE} ${TABLEDRILL_PAGE_DIR}/assemble.mjs
            ${TABLEDRILL_PAGE_DIR}/page.html ${xterm}/css/xterm.css ${xterm}/lib/xterm.js
            ${TABLEDRILL_PAGE_DIR}/page.js $<TARGET_FILE:${target}> ${page}
    DEPENDS ${stamp} ${target} ${TABLEDRILL_PAGE_DIR}/assemble.mjs
            ${TABLEDRILL_PAGE_DIR}/page.html ${TABLEDRILL_PAGE_DIR}/page.js
    COMMENT "The page: build-web/index.html")
  add_custom_target(web_page ALL DEPENDS ${page})
endfunction()
