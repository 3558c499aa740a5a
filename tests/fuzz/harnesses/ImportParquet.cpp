// A Parquet file given to the import: its tables listed, their fields and rows read.
#include "ImportReading.h"

ZELMORA_FUZZ_TARGET(import_parquet, 131072)
{
    const QString path = zelmora::fuzz::writeScratchFile(".parquet", data, size);
    const char *broken = zelmora::fuzz::readRecordFile(path.toStdString(), libkorInterface::ImportTypeParquet, {});
    ZELMORA_FUZZ_CHECK(!broken, broken);
    return 0;
}
