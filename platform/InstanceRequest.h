// One request over the instance channel as it arrives: 'P' asks whether the
// instance runs, 'D' carries a payload (a 32-bit little-endian size, then the
// bytes). The request is taken in whatever pieces the socket gives, never
// more than it announced, and one whose announced size is over the limit is
// refused from its header, without reading the rest.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

namespace zplatform {

class InstanceRequest {
public:
    static constexpr char Probe = 'P';
    static constexpr char Deliver = 'D';

    // The request for payload as a client sends it.
    static QByteArray delivery(const QByteArray &payload);

    explicit InstanceRequest(qint64 maxPayload) : m_maxPayload(maxPayload) {}

    // Takes from device what the request still needs and is there to read.
    void readFrom(QIODevice &device);
    // How many bytes the request still needs; 0 when it is whole, -1 when it
    // can never be served (unknown kind, payload over the limit).
    qint64 stillNeeded() const;

    bool isProbe() const { return stillNeeded() == 0 && m_bytes.at(0) == Probe; }
    bool isDelivery() const { return stillNeeded() == 0 && m_bytes.at(0) == Deliver; }
    // The payload of a whole delivery.
    QByteArray payload() const { return isDelivery() ? m_bytes.mid(Header) : QByteArray(); }

private:
    static constexpr qint64 Header = 5;

    qint64 m_maxPayload;
    QByteArray m_bytes;
};

} // namespace zplatform
