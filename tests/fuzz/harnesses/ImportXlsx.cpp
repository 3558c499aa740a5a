// A workbook given as .xlsx to the import: its sheets, their previews and their rows.
#include "ImportReading.h"

ZELMORA_FUZZ_TARGET(import_xlsx, 262144)
{
    const QString path = zelmora::fuzz::writeScratchFile(".xlsx", data, size);
    const char *broken = zelmora::fuzz::readWorkbook(path.toStdString());
    ZELMORA_FUZZ_CHECK(!broken, broken);
    return 0;
}
