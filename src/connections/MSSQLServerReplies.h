// The replies of the SQL Server Resolution Protocol (UDP port 1434) that
// the instance discovery reads, and the list of servers they make.
//
// A reply datagram is the message type (byte 0), the length of its data
// (bytes 1 and 2, little-endian) and the data: instance records, each ended
// by ";;", each a run of key;value items. Replies come from anyone on the
// network, so the reading trusts nothing: it stays inside the datagram and
// its declared length, reads a limited number of records, and a key without
// a value reads as an empty value.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct TMSSQLServerInstance {
    QString Name;     // the host
    QString Instance; // empty for the default instance
    QString Version;
    QString IPAddress; // the address the reply came from
    quint16 Port = 0;
    bool IsClustered = false;
    QString NamedPipe;
    // What tells two records apart: the Base64 text of the MD5 digest of the
    // record's bytes; for a row made from a bare host name, the host name.
    QByteArray Key;

    // "host" for the default instance, else "host\instance".
    QString DisplayName() const;
};

namespace MSSQLServerReplies {

// The request every server answers: CLNT_BCAST_EX.
inline constexpr char RequestByte = 0x02;
inline constexpr quint16 BrowserPort = 1434;
// At most this many records of one datagram are read.
inline constexpr int MaxRecordsPerReply = 256;

// The instances a datagram describes, each with AIPAddress as its sender.
QList<TMSSQLServerInstance> ParseDatagram(const QByteArray &ADatagram, const QString &AIPAddress);

// Takes a found server into the rows (kept in order of DisplayName): a
// record already listed (same key) changes nothing; else the row that only
// the host's name made is taken over, or a row is added. The index of the changed
// row, or -1 when nothing changed.
int MergeServer(QList<TMSSQLServerInstance> &ARows, const TMSSQLServerInstance &AFound);

} // namespace MSSQLServerReplies
