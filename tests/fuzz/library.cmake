# Files the in-house libraries read back: the usage store's runs, the
# diagram view's saved properties and the code editor's files. Their readers
# are compiled in, as the libraries' entries are all they show.
zelmora_fuzz_target(usage_store SOURCES harnesses/UsageStore.cpp ${PROJECT_SOURCE_DIR}/libs/pell/UsageStore.cpp
  INCLUDES ${PROJECT_SOURCE_DIR}/libs/pell LIBS zabi Qt6::Core)
zelmora_fuzz_target(diagram_file SOURCES harnesses/DiagramFile.cpp ${PROJECT_SOURCE_DIR}/libs/meru/MeruFile.cpp
  INCLUDES ${PROJECT_SOURCE_DIR}/libs/meru LIBS zabi Qt6::Widgets)
zelmora_fuzz_target(editor_file SOURCES harnesses/EditorFile.cpp ${PROJECT_SOURCE_DIR}/libs/olm/OlmFiles.cpp
  INCLUDES ${PROJECT_SOURCE_DIR}/libs/olm LIBS zabi QScintilla::QScintilla Qt6::Widgets)
