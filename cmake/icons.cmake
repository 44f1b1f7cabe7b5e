# The program's icon, drawn once in dist/tabledrill.svg, rendered at build
# time to what each system shows: PNGs of the sizes asked for, and for
# Windows an .ico holding several. Needs rsvg-convert (Debian: librsvg2-bin)
# and, for the .ico, icotool (icoutils). A build for Linux goes on without
# rsvg-convert (dist/CMakeLists.txt asks TABLEDRILL_RSVG_CONVERT), so that
# the drill builds with cmake and g++ alone.
include_guard(GLOBAL)
set(TABLEDRILL_ICON_SVG ${PROJECT_SOURCE_DIR}/dist/tabledrill.svg)
find_program(TABLEDRILL_RSVG_CONVERT rsvg-convert)

# tabledrill_icon_renderer_required(what): stops the configuration when
# rsvg-convert is missing, for a build that needs the rendered icon.
function(tabledrill_icon_renderer_required what)
  if(NOT TABLEDRILL_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian: librsvg2-bin) is needed for ${what}")
  endif()
endfunction()

# tabledrill_icon_pngs(out_var dir size...): dir/tabledrill-<size>.png for
# each size; out_var names them.
function(tabledrill_icon_pngs out_var dir)
  tabledrill_icon_renderer_required("the icon's PNGs")
  set(pngs)
  foreach(size ${ARGN})
    set(png ${dir}/tabledrill-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${TABLEDRILL_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${TABLEDRILL_ICON_SVG}
      DEPENDS ${TABLEDRILL_ICON_SVG}
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()

# tabledrill_icon_ico(ico): the Windows icon, 16, 32 and 48 pixels for the
# lists and the desktop, 256 for the large views (stored as PNG, as Windows
# Vista and later read it).
function(tabledrill_icon_ico ico)
  find_program(TABLEDRILL_ICOTOOL icotool REQUIRED)
  get_filename_component(dir ${ico} DIRECTORY)
  tabledrill_icon_pngs(small ${dir}/icon 16 32 48)
  tabledrill_icon_pngs(large ${dir}/icon 256)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${TABLEDRILL_ICOTOOL} --create --output ${ico} ${small} --raw=${large}
    DEPENDS ${small} ${large}
    VERBATIM)
endfunction()
