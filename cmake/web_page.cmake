# The web build's pages: an executable linked for the browser, the terminal
# widget installed from the lock file, and both put into one
# self-contained HTML file in the build folder.
include_guard(GLOBAL)
find_program(TABLEDRILL_NODE node REQUIRED)
find_program(TABLEDRILL_NPM npm REQUIRED)
# Binaryen's disassembler, which emscripten's own optimiser comes with.
find_program(TABLEDRILL_WASM_DIS wasm-dis REQUIRED)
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
  set(flags)
  foreach(script ${arg_PRE_JS})
    list(APPEND flags "SHELL:--pre-js ${script}")
  endforeach()
  list(APPEND flags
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
  set(launcher "${CMAKE_COMMAND};-E;env;NODE_PATH=${TABLEDRILL_NODE_PATH}")

  # Asyncify instruments the functions on the real paths into the wait
  # alone. They are read from a probe: the same program linked the same
  # way with its functions' names kept, in a module of its own. The
  # indirect calls on those paths: the entry's call of the program's
  # routine, a text stream's drivers, the model console's fill_input().
  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(probe ${target}_wait_probe)
  add_executable(${probe} EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(${probe} PRIVATE ${libraries})
  tabledrill_options(${probe})
  target_link_options(${probe} PRIVATE ${flags} -sSINGLE_FILE=0 --profiling-funcs)
  set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/${probe})
  set_target_properties(${probe} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${probe_dir}
    CXX_LINKER_LAUNCHER "${launcher}")
  set_property(TARGET ${probe} APPEND PROPERTY LINK_DEPENDS
    ${TABLEDRILL_PAGE_DIR}/library.js ${TABLEDRILL_PAGE_DIR}/pre.js ${arg_PRE_JS})
  set(paths ${CMAKE_CURRENT_BINARY_DIR}/${target}_wait_paths.txt)
  add_custom_command(OUTPUT ${paths}
    COMMAND ${TABLEDRILL_WASM_DIS} ${probe_dir}/${probe}.wasm -o ${probe_dir}/${probe}.wat
    COMMAND ${TABLEDRILL_NODE} ${TABLEDRILL_PAGE_DIR}/wait_paths.mjs ${probe_dir}/${probe}.wat
            ${paths} tabledrill_page_wait_for_keys call_outermost "*=CrtRead(TextRec&)"
            "*=platform::web::WebConsole::fill_input(platform::InputSource, unsigned int)"
    DEPENDS ${probe} ${TABLEDRILL_PAGE_DIR}/wait_paths.mjs
    COMMENT "The paths into the wait of ${target}" VERBATIM)
  add_custom_target(${target}_wait_paths DEPENDS ${paths})
  add_dependencies(${target} ${target}_wait_paths)

  target_link_options(${target} PRIVATE ${flags} "-sASYNCIFY_ONLY=@${paths}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${TABLEDRILL_PAGE_DIR}/library.js ${TABLEDRILL_PAGE_DIR}/pre.js ${arg_PRE_JS} ${paths})
  set_target_properties(${target} PROPERTIES SUFFIX .js CXX_LINKER_LAUNCHER "${launcher}")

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
