# The program's manual "bi.pdf" is written at build time from the text in
# resources/manual and put beside the executable, where the help viewer
# looks for it. The same step writes the index of the pages that the help
# keywords open, which the help viewer is compiled with. The target
# zelmora-manual builds both.

if(NOT TARGET zelmora-manual)
  add_executable(zelmora-write-manual ${CMAKE_SOURCE_DIR}/resources/tools/WriteManual.cpp)
  target_link_libraries(zelmora-write-manual PRIVATE Qt6::Gui)
  set_target_properties(zelmora-write-manual PROPERTIES AUTOMOC OFF)
  set(ZELMORA_MANUAL_TEXT ${CMAKE_SOURCE_DIR}/resources/manual/bi-manual.txt)
  set(ZELMORA_MANUAL ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/bi.pdf)
  set(ZELMORA_MANUAL_INDEX_DIR ${CMAKE_BINARY_DIR}/generated/manual)
  set(ZELMORA_MANUAL_INDEX ${ZELMORA_MANUAL_INDEX_DIR}/ManualIndex.inc)
  file(MAKE_DIRECTORY ${ZELMORA_MANUAL_INDEX_DIR})
  add_custom_command(
    OUTPUT ${ZELMORA_MANUAL} ${ZELMORA_MANUAL_INDEX}
    COMMAND ${CMAKE_COMMAND} -E env ${ZELMORA_TOOL_ENVIRONMENT} $<TARGET_FILE:zelmora-write-manual>
            ${ZELMORA_MANUAL_TEXT} ${ZELMORA_MANUAL} ${ZELMORA_MANUAL_INDEX}
    DEPENDS zelmora-write-manual ${ZELMORA_MANUAL_TEXT}
    COMMENT "Writing the manual bi.pdf"
    VERBATIM)
  add_custom_target(zelmora-manual ALL DEPENDS ${ZELMORA_MANUAL} ${ZELMORA_MANUAL_INDEX})
endif()
