# Build settings shared by every target of the program, its tests and its
# benchmarks, given per target through tabledrill_options().

# The run-time error report walks the saved frame chain, so every frame keeps
# its frame pointer.
set(TABLEDRILL_WARNINGS -Wall -Wextra)
set(TABLEDRILL_FRAME_POINTERS -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer)
# WebAssembly keeps its call stack out of the program's reach: no frame
# pointers to keep (the report's walk asks the browser, platform/arch/wasm/).
if(EMSCRIPTEN)
  set(TABLEDRILL_FRAME_POINTERS)
endif()
# CI holds every build it makes to no warning at all; a developer's build
# only shows them.
option(TABLEDRILL_WERROR "Treat warnings as errors (CI)" OFF)
if(TABLEDRILL_WERROR)
  list(APPEND TABLEDRILL_WARNINGS -Werror)
endif()
# A release build keeps its debug information too: the Debian package moves
# it into tabledrill-dbgsym, so that a report's addresses can be resolved.
set(TABLEDRILL_DEBUG_INFO)
if(NOT WIN32 AND NOT EMSCRIPTEN)
  set(TABLEDRILL_DEBUG_INFO $<$<CONFIG:Release>:-g>)
endif()

# The oldest Windows the program runs on, Windows 7: the system's headers
# then declare nothing that came later.
set(TABLEDRILL_WINDOWS_FLOOR _WIN32_WINNT=0x0601 WINVER=0x0601)

option(TABLEDRILL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(TABLEDRILL_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
# The fuzzers (clang only) need the sanitizers and coverage in every library.
option(TABLEDRILL_FUZZ "Build the fuzz targets (clang)" OFF)
if(TABLEDRILL_FUZZ)
  set(TABLEDRILL_SANITIZE ON)
  list(APPEND TABLEDRILL_SANITIZERS -fsanitize=fuzzer-no-link)
endif()

# Hardening as Debian builds its packages (dpkg-buildflags with bindnow):
# canaries on every frame with a local array, the checked forms of the C
# library's string and memory calls where the compiler can see the sizes
# (they need the optimiser, and the sanitizers check the same calls their
# own way), relocations read-only after start-up and bound at once, and a
# position-independent program. The Windows builds get what the PE format
# offers: no execution of data, and on 64-bit Windows a randomised load
# address anywhere in the address space. The 32-bit build stays at the
# address it is linked for (see cmake/mingw-w64-i686.cmake), so that its
# report's addresses are those in the file. WebAssembly runs in the
# browser's sandbox, which none of this applies to.
option(TABLEDRILL_HARDEN "Build with the stack protector, checked C library calls and full RELRO" ON)
set(TABLEDRILL_HARDEN_COMPILE)
set(TABLEDRILL_HARDEN_LINK)
if(TABLEDRILL_HARDEN AND NOT EMSCRIPTEN)
  if(WIN32)
    list(APPEND TABLEDRILL_HARDEN_LINK -Wl,--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      list(APPEND TABLEDRILL_HARDEN_LINK -Wl,--dynamicbase -Wl,--high-entropy-va)
    endif()
  else()
    list(APPEND TABLEDRILL_HARDEN_COMPILE -fstack-protector-strong)
    if(NOT TABLEDRILL_SANITIZE)
      # Undefined first: a compiler that sets its own level warns of a redefinition.
      list(APPEND TABLEDRILL_HARDEN_COMPILE
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    endif()
    list(APPEND TABLEDRILL_HARDEN_LINK -Wl,-z,relro -Wl,-z,now)
    # Executables with POSITION_INDEPENDENT_CODE are then linked with -pie.
    include(CheckPIESupported)
    check_pie_supported()
  endif()
endif()

# The build's one time, for whatever must carry a time (the packages'
# entries, a Windows image's header): SOURCE_DATE_EPOCH when the build is
# given one, else the time of the last commit, so that two builds of one
# commit give the same bytes.
set(TABLEDRILL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(TABLEDRILL_SOURCE_DATE_EPOCH STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE TABLEDRILL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
  endif()
endif()
if(NOT TABLEDRILL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  # Not a clone, and no time given: a source tarball's files keep theirs.
  file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt TABLEDRILL_SOURCE_DATE_EPOCH "%s" UTC)
endif()
# Two builds of the same commit give the same bytes wherever they are made:
# no folder's path goes into an object (the debug information names the
# sources from the source root, "."; the build folder is "build"), and a
# Windows image carries no link time. The build folder is named last, so
# that it wins where it lies inside the source tree.
set(TABLEDRILL_REPRODUCIBLE_COMPILE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
set(TABLEDRILL_REPRODUCIBLE_LINK)
if(WIN32)
  list(APPEND TABLEDRILL_REPRODUCIBLE_LINK -Wl,--no-insert-timestamp)
endif()

function(tabledrill_options target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    return()
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${TABLEDRILL_WARNINGS} ${TABLEDRILL_FRAME_POINTERS}
    ${TABLEDRILL_DEBUG_INFO} ${TABLEDRILL_HARDEN_COMPILE} ${TABLEDRILL_REPRODUCIBLE_COMPILE})
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE ${TABLEDRILL_HARDEN_LINK} ${TABLEDRILL_REPRODUCIBLE_LINK})
  endif()
  if(TABLEDRILL_HARDEN AND NOT WIN32 AND NOT EMSCRIPTEN)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  if(WIN32)
    target_compile_definitions(${target} PRIVATE ${TABLEDRILL_WINDOWS_FLOOR})
    # Whatever the build type: the symbols file shipped beside the .exe
    # resolves the addresses of a report.
    target_compile_options(${target} PRIVATE -g)
  endif()
  if(TABLEDRILL_SANITIZE)
    target_compile_options(${target} PRIVATE ${TABLEDRILL_SANITIZERS})
    # With them the standard library's own checks: an index past the end of
    # a std::array inside an object is no access the sanitizers see.
    target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# The hand-written pieces for a processor are chosen here, as the system's
# backend is: TABLEDRILL_ABI names the processor with its calling convention
# (x86_64, win64, i686, win32, aarch64, armhf), TABLEDRILL_CPU the processor
# family (x86, arm).
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" tabledrill_processor)
set(TABLEDRILL_ABI other)
set(TABLEDRILL_CPU other)
# Emscripten's toolchain names the processor x86; the code is WebAssembly.
if(EMSCRIPTEN)
  set(TABLEDRILL_ABI wasm32)
  set(TABLEDRILL_CPU wasm)
elseif(tabledrill_processor MATCHES "^(x86_64|amd64)$")
  set(TABLEDRILL_CPU x86)
  if(WIN32)
    set(TABLEDRILL_ABI win64)
  else()
    set(TABLEDRILL_ABI x86_64)
  endif()
elseif(tabledrill_processor MATCHES "^(i[3-6]86|x86)$")
  set(TABLEDRILL_CPU x86)
  if(WIN32)
    set(TABLEDRILL_ABI win32)
  else()
    set(TABLEDRILL_ABI i686)
  endif()
elseif(tabledrill_processor MATCHES "^(aarch64|arm64)$")
  set(TABLEDRILL_ABI aarch64)
elseif(tabledrill_processor MATCHES "^arm")
  set(TABLEDRILL_ABI armhf)
  set(TABLEDRILL_CPU arm)
  # GCC's Thumb code keeps its frame pointer below the locals, where no
  # chain can be followed, and its Arm code saves no return address in a
  # leaf: Arm code with the full frame of the old procedure call standard
  # (frame pointer, stack pointer, return address, pc) in every routine.
  # Every routine gets an unwind entry, as on the other processors, so that
  # an exception unwinds through a routine that faulted.
  set(TABLEDRILL_FRAME_POINTERS -fno-omit-frame-pointer -marm -mapcs-frame -funwind-tables)
endif()

# For each piece, the file of that name (C++ or assembly) in
# <dir>/arch/<abi>/, else in <dir>/arch/<cpu>/, else the portable one in
# <dir>/arch/other/.
function(tabledrill_arch_sources out dir)
  set(sources)
  foreach(piece ${ARGN})
    set(found)
    foreach(arch ${TABLEDRILL_ABI} ${TABLEDRILL_CPU} other)
      foreach(extension cpp S)
        if(NOT found AND EXISTS ${dir}/arch/${arch}/${piece}.${extension})
          set(found ${dir}/arch/${arch}/${piece}.${extension})
        endif()
      endforeach()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "no ${piece} in ${dir}/arch for ${TABLEDRILL_ABI}")
    endif()
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
