// What a second copy of the program sends over the instance channel, as the
// running copy reads it off the socket: a request (its kind, then a
// delivery's announced size and payload), and the payload read as
// parameters. The parameters sent again read back the same.
#include "FuzzTarget.h"

#include "HandOverBlock.h"
#include "InstanceChannel.h"
#include "InstanceRequest.h"

#include <QBuffer>

namespace {

zplatform::InstanceRequest readRequest(QByteArray bytes)
{
    QBuffer socket(&bytes);
    socket.open(QIODevice::ReadOnly);
    zplatform::InstanceRequest request(zplatform::InstanceChannel::MaxPayload);
    request.readFrom(socket);
    return request;
}

} // namespace

ZELMORA_FUZZ_TARGET(instance_message, 65536)
{
    const zplatform::InstanceRequest request =
        readRequest(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!request.isDelivery())
        return 0;
    const QStringList parameters = ParseHandOverBlock(request.payload());
    const QByteArray block = BuildHandOverBlock(parameters);
    const zplatform::InstanceRequest again = readRequest(zplatform::InstanceRequest::delivery(block));
    ZELMORA_FUZZ_CHECK(again.isDelivery() && again.payload() == block, "a delivery sent again reads back differently");
    ZELMORA_FUZZ_CHECK(ParseHandOverBlock(again.payload()) == parameters,
                       "the parameters sent again read back differently");
    return 0;
}
