// A Access database given to the import: its tables listed, their fields and rows read.
#include "ImportReading.h"

ZELMORA_FUZZ_TARGET(import_access, 262144)
{
    const QString path = zelmora::fuzz::writeScratchFile(".mdb", data, size);
    const char *broken = zelmora::fuzz::readRecordFile(path.toStdString(), libkorInterface::ImportTypeMSAccessDatabase, {});
    ZELMORA_FUZZ_CHECK(!broken, broken);
    return 0;
}
