# Pictures are drawn as SVG (data/icons) and rendered to PNG at build time
# with librsvg's rsvg-convert: the program then decodes small PNGs while it
# starts instead of loading the SVG renderer and drawing each picture.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# tallpine_render_png(SVG PNG [SIZE n]): PNG at the picture's own size, or
# n x n pixels keeping its proportions.
function(tallpine_render_png svg png)
  cmake_parse_arguments(ARG "" "SIZE" "" ${ARGN})
  set(size_args)
  if(ARG_SIZE)
    set(size_args --width=${ARG_SIZE} --height=${ARG_SIZE} --keep-aspect-ratio)
  endif()
  get_filename_component(dir ${png} DIRECTORY)
  get_filename_component(name ${png} NAME)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${RSVG_CONVERT} ${size_args} --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering ${name}"
    VERBATIM)
endfunction()
