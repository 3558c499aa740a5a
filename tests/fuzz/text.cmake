# Texts the user opens, types or pastes: workspace files, the settings
# store, SQL and MongoDB scripts, calculated fields' formulas.
zelmora_fuzz_target(workspace_file SOURCES harnesses/WorkspaceFile.cpp LIBS korcore korentries)
zelmora_fuzz_target(form_profile SOURCES harnesses/FormProfile.cpp LIBS korcore korentries)
zelmora_fuzz_target(settings_store SOURCES harnesses/SettingsStore.cpp LIBS zapp zplatform)
zelmora_fuzz_target(sql_parser SOURCES harnesses/SqlParser.cpp LIBS wysecore)
zelmora_fuzz_target(sql_splitter SOURCES harnesses/SqlSplitter.cpp LIBS korcore korentries)
zelmora_fuzz_target(mongo_script SOURCES harnesses/MongoScript.cpp LIBS korcore korentries)
zelmora_fuzz_target(formula SOURCES harnesses/Formula.cpp LIBS korcore korentries)
# A dashboard page's objects as a workspace file or the clipboard holds them;
# the library's reader is compiled in, as its entries are all the library
# shows.
zelmora_fuzz_target(dashboard_page SOURCES harnesses/DashboardPage.cpp ${PROJECT_SOURCE_DIR}/libs/zdrawing/DrawJson.cpp
  ${PROJECT_SOURCE_DIR}/libs/zdrawing/DrawModel.cpp INCLUDES ${PROJECT_SOURCE_DIR}/libs/zdrawing LIBS zabi Qt6::Core)
