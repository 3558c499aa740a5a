# The readers of the files an import takes as its sources.
zelmora_fuzz_target(import_delimited SOURCES harnesses/ImportDelimited.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_xlsx SOURCES harnesses/ImportXlsx.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_xls SOURCES harnesses/ImportXls.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_json SOURCES harnesses/ImportJson.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_xml SOURCES harnesses/ImportXml.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_parquet SOURCES harnesses/ImportParquet.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_dbase SOURCES harnesses/ImportDbase.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_paradox SOURCES harnesses/ImportParadox.cpp LIBS korcore korentries)
zelmora_fuzz_target(import_access SOURCES harnesses/ImportAccess.cpp LIBS korcore korentries)
# One Parquet data page of any bytes in a file whose footer is true: the
# page encodings and both page versions.
zelmora_fuzz_target(parquet_pages SOURCES harnesses/ParquetPages.cpp LIBS korcore korentries)
