# The program's pictures are small SVG files drawn by hand. A build step
# renders each manifest's pictures to PNG at the sizes it names and writes
# them as a C++ table of named resources (libs/abi/ZResources.h), which the
# program itself or a resource-only library compiles in.

if(NOT TARGET zelmora-render-pictures)
  add_executable(zelmora-render-pictures ${CMAKE_SOURCE_DIR}/resources/tools/RenderPictures.cpp)
  target_link_libraries(zelmora-render-pictures PRIVATE Qt6::Gui Qt6::Svg)
  set_target_properties(zelmora-render-pictures PROPERTIES AUTOMOC OFF)
endif()

# zelmora_picture_table(<output variable> <manifest> <symbol>)
# Sets <output variable> to the generated source that defines the table
# <symbol> of the manifest's pictures.
function(zelmora_picture_table out_var manifest symbol)
  get_filename_component(manifest_dir ${manifest} DIRECTORY)
  file(STRINGS ${manifest} lines REGEX "^[^#].*[^ ]")
  set(svgs)
  foreach(line ${lines})
    string(REGEX REPLACE " +" ";" fields "${line}")
    list(LENGTH fields n)
    if(n EQUAL 3)
      list(GET fields 2 svg)
      list(APPEND svgs ${manifest_dir}/${svg})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES svgs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E env ${ZELMORA_TOOL_ENVIRONMENT} $<TARGET_FILE:zelmora-render-pictures> ${manifest} ${output} ${symbol}
    DEPENDS zelmora-render-pictures ${manifest} ${svgs}
    COMMENT "Rendering the pictures of ${symbol}"
    VERBATIM)
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()
