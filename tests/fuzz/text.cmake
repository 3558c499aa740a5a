# Texts the user opens, types or pastes: workspace files, the settings
# store, SQL and MongoDB scripts, calculated fields' formulas.
zelmora_fuzz_target(workspace_file SOURCES harnesses/WorkspaceFile.cpp LIBS korcore korentries)
zelmora_fuzz_target(settings_store SOURCES harnesses/SettingsStore.cpp LIBS zapp zplatform)
zelmora_fuzz_target(sql_parser SOURCES harnesses/SqlParser.cpp LIBS wysecore)
zelmora_fuzz_target(sql_splitter SOURCES harnesses/SqlSplitter.cpp LIBS korcore korentries)
zelmora_fuzz_target(mongo_script SOURCES harnesses/MongoScript.cpp LIBS korcore korentries)
zelmora_fuzz_target(formula SOURCES harnesses/Formula.cpp LIBS korcore korentries)
