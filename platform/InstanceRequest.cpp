/*
 * Builds and parses the byte form of a request: readFrom asks stillNeeded how much to take, and
 * stillNeeded works that out from the bytes gathered so far.
 */
#include "InstanceRequest.h"

#include <QIODevice>
#include <QtEndian>

namespace zplatform {

QByteArray InstanceRequest::delivery(const QByteArray &payload)
{
    QByteArray request(1, Deliver);
    uchar sizeBytes[4];
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), sizeBytes);
    request.append(reinterpret_cast<const char *>(sizeBytes), 4);
    request.append(payload);
    return request;
}

void InstanceRequest::readFrom(QIODevice &device)
{
    qint64 needed = stillNeeded();
    while (needed > 0 && device.bytesAvailable() > 0) {
        const QByteArray piece = device.read(needed);
        if (piece.isEmpty())
            return;
        m_bytes.append(piece);
        // Asked again after each piece, because the need grows as the kind byte and then the size
        // become known.
        needed = stillNeeded();
    }
}

qint64 InstanceRequest::stillNeeded() const
{
    if (m_bytes.isEmpty())
        return 1;
    if (m_bytes.at(0) == Probe)
        return 0;
    if (m_bytes.at(0) != Deliver)
        return -1;
    if (m_bytes.size() < Header)
        return Header - m_bytes.size();
    const quint32 size = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(m_bytes.constData() + 1));
    if (size > m_maxPayload)
        return -1;
    // With a payload of 300 bytes and 105 bytes held, 5 + 300 - 105 = 200 are missing.
    return Header + qint64(size) - m_bytes.size();
}

} // namespace zplatform
