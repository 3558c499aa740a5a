// A Paradox table given to the import: its tables listed, their fields and rows read.
#include "ImportReading.h"

ZELMORA_FUZZ_TARGET(import_paradox, 65536)
{
    const QString path = zelmora::fuzz::writeScratchFile(".db", data, size);
    const char *broken = zelmora::fuzz::readRecordFile(path.toStdString(), libkorInterface::ImportTypeParadox, {});
    ZELMORA_FUZZ_CHECK(!broken, broken);
    return 0;
}
