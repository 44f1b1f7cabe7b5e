# The web build's pages: an executable linked for the browser, the terminal
# widget installed from the lock file, and both put into one
# self-contained HTML file in the build folder.
include_guard(GLOBAL)
find_program(TABLEDRILL_NODE node REQUIRED)
find_program(TABLEDRILL_NPM npm REQUIRED)
set(TABLEDRILL_PAGE_DIR ${PROJECT_SOURCE_DIR}/platform/web/page CACHE INTERNAL "")
# Where npm ci installs, for the browser tests too.
set(TABLEDRILL_NPM_DIR ${PROJECT_BINARY_DIR}/npm CACHE INTERNAL "")

# Debian's emscripten runs its JavaScript tools (the optimiser of the link)
# with node, and finds their modules (acorn) in Debian's own module folder
# only: a node from elsewhere (NodeSource's, nvm's) does not look there. The
# link is given that folder after whatever NODE_PATH the configure saw.
if("$ENV{NODE_PATH}" STREQUAL "")
  set(TABLEDRILL_NODE_PATH /usr/share/nodejs CACHE INTERNAL "")
else()
  set(TABLEDRILL_NODE_PATH "$ENV{NODE_PATH}:/usr/share/nodejs" CACHE INTERNAL "")
endif()

# npm ci in the build folder, from the lock file alone: the source tree
# gets no node_modules, and nothing is fetched when a page runs.
set(TABLEDRILL_NPM_STAMP ${TABLEDRILL_NPM_DIR}/node_modules/.package-lock.json CACHE INTERNAL "")
file(MAKE_DIRECTORY ${TABLEDRILL_NPM_DIR})
add_custom_command(OUTPUT ${TABLEDRILL_NPM_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json
          ${PROJECT_SOURCE_DIR}/web/package-lock.json ${TABLEDRILL_NPM_DIR}
  COMMAND ${TABLEDRILL_NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${TABLEDRILL_NPM_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
  COMMENT "npm ci: the terminal widget and the browser tests' driver")
add_custom_target(npm_ci ALL DEPENDS ${TABLEDRILL_NPM_STAMP})

# tabledrill_web_page(target PAGE name.html [INSTALLABLE] [PRE_JS file...]):
# the page of an executable; the extra scripts run before the program's
# own. An installable page gets its web app manifest, its service worker
# and the program's icon beside it, for a server to serve with it.
function(tabledrill_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "INSTALLABLE" "PAGE" "PRE_JS")
  foreach(script ${arg_PRE_JS})
    target_link_options(${target} PRIVATE "SHELL:--pre-js ${script}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_IMPORTS=[tabledrill_page_wait_for_keys]
    # A paused main's return value is lost: the end goes out through exit().
    -sEXIT_RUNTIME=1
    # __builtin_return_address, and the code addresses of the browser's
    # stack traces, as offsets into the module.
    -sUSE_OFFSET_CONVERTER
    # The optimiser after the compiler inlines a routine with one caller
    # whatever the compiler was told; the run-time checks and the report
    # must keep their frames.
    -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=0
    # Each run of the drill is a new instance of the module, made by
    # tabledrillProgram(options).
    -sMODULARIZE=1 -sEXPORT_NAME=tabledrillProgram
    -sSINGLE_FILE -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc
    -sEXPORTED_FUNCTIONS=[_main,_emscripten_stack_get_base]
    # SHELL: the option and its file stay together (CMake drops repeats).
    "SHELL:--js-library ${TABLEDRILL_PAGE_DIR}/library.js"
    "SHELL:--pre-js ${TABLEDRILL_PAGE_DIR}/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${TABLEDRILL_PAGE_DIR}/library.js ${TABLEDRILL_PAGE_DIR}/pre.js ${arg_PRE_JS})
  set_target_properties(${target} PROPERTIES SUFFIX .js
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TABLEDRILL_NODE_PATH}")

  set(xterm ${TABLEDRILL_NPM_DIR}/node_modules/@xterm/xterm)
  # Beside the executable's own output.
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(page ${dir}/${arg_PAGE})
  add_custom_command(OUTPUT ${page}
    COMMAND ${TABLEDRILL_NODE} ${TABLEDRILL_PAGE_DIR}/assemble.mjs
            ${TABLEDRILL_PAGE_DIR}/page.html ${xterm}/css/xterm.css ${xterm}/lib/xterm.mjs
            ${TABLEDRILL_PAGE_DIR}/page.js $<TARGET_FILE:${target}> ${page}
    DEPENDS ${TABLEDRILL_NPM_STAMP} ${target} ${TABLEDRILL_PAGE_DIR}/assemble.mjs
            ${TABLEDRILL_PAGE_DIR}/page.html ${TABLEDRILL_PAGE_DIR}/page.js
    COMMENT "The page ${arg_PAGE}")
  if(arg_INSTALLABLE)
    set(PAGE ${arg_PAGE})
    configure_file(${TABLEDRILL_PAGE_DIR}/manifest.webmanifest ${dir}/manifest.webmanifest @ONLY)
    configure_file(${TABLEDRILL_PAGE_DIR}/service-worker.js ${dir}/service-worker.js @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/dist/tabledrill.svg ${dir}/tabledrill.svg COPYONLY)
  endif()
  add_custom_target(${target}_page ALL DEPENDS ${page})
endfunction()
