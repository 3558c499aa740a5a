# The program's manual "bi.pdf" is written at build time from the text in
# resources/manual and put beside the executable, where the help viewer
# looks for it. The target zelmora-manual builds it.

if(NOT TARGET zelmora-manual)
  add_executable(zelmora-write-manual ${CMAKE_SOURCE_DIR}/resources/tools/WriteManual.cpp)
  target_link_libraries(zelmora-write-manual PRIVATE Qt6::Gui)
  set_target_properties(zelmora-write-manual PROPERTIES AUTOMOC OFF)
  set(ZELMORA_MANUAL_TEXT ${CMAKE_SOURCE_DIR}/resources/manual/bi-manual.txt)
  set(ZELMORA_MANUAL ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/bi.pdf)
  add_custom_command(
    OUTPUT ${ZELMORA_MANUAL}
    COMMAND ${CMAKE_COMMAND} -E env ${ZELMORA_TOOL_ENVIRONMENT} $<TARGET_FILE:zelmora-write-manual> ${ZELMORA_MANUAL_TEXT} ${ZELMORA_MANUAL}
    DEPENDS zelmora-write-manual ${ZELMORA_MANUAL_TEXT}
    COMMENT "Writing the manual bi.pdf"
    VERBATIM)
  add_custom_target(zelmora-manual ALL DEPENDS ${ZELMORA_MANUAL})
endif()
