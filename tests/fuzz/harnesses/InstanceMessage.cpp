// The block a second copy of the program sends over the instance channel:
// any bytes read as parameters, and the parameters sent again read back the
// same.
#include "FuzzTarget.h"

#include "HandOverBlock.h"

ZELMORA_FUZZ_TARGET(instance_message, 65536)
{
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parameters = ParseHandOverBlock(block);
    ZELMORA_FUZZ_CHECK(ParseHandOverBlock(BuildHandOverBlock(parameters)) == parameters,
                       "the parameters sent again read back differently");
    return 0;
}
