// A dBase table given to the import: its tables listed, their fields and rows read.
#include "ImportReading.h"

ZELMORA_FUZZ_TARGET(import_dbase, 65536)
{
    const QString path = zelmora::fuzz::writeScratchFile(".dbf", data, size);
    const char *broken = zelmora::fuzz::readRecordFile(path.toStdString(), libkorInterface::ImportTypeDBase, {});
    ZELMORA_FUZZ_CHECK(!broken, broken);
    return 0;
}
