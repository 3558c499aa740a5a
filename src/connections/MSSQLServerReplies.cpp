/*
 * Turns the bytes of a discovery reply into server records and merges them into a sorted list of
 * rows. ParseDatagram cuts the data at each ";;" and ParseRecord reads the items of one piece.
 * MergeServer then decides by key and host name whether a record is already listed, fills a row
 * that stood for the bare host, or becomes a new row. Nothing is kept between calls: the rows
 * belong to the caller.
 */
#include "MSSQLServerReplies.h"

#include "AnsiClasses.h"

#include <QCryptographicHash>

#include <algorithm>

QString TMSSQLServerInstance::DisplayName() const
{
    return Instance.isEmpty() ? Name : Name + QLatin1Char('\\') + Instance;
}

namespace MSSQLServerReplies {

namespace {

constexpr int HeaderSize = 3;

TMSSQLServerInstance ParseRecord(const QByteArray &ARecord, const QString &AIPAddress)
{
    TMSSQLServerInstance found;
    found.IPAddress = AIPAddress;
    // The digest covers the record's bytes but not the sender, so the same record received twice,
    // or from two addresses, has one key.
    found.Key = QCryptographicHash::hash(ARecord, QCryptographicHash::Md5).toBase64();
    // The program's 8-bit list splits the record with its non-strict rules:
    // blanks and control characters end an item, quoted items keep theirs.
    TAnsiStringList items;
    items.SetDelimiter(';');
    items.SetStrictDelimiter(false);
    items.SetDelimitedText(ARecord);
    for (qsizetype index = 0; index < items.Count(); index += 2) {
        const QByteArray key = items.Get(index);
        const QByteArray value = index + 1 < items.Count() ? items.Get(index + 1) : QByteArray();
        if (key == "ServerName") {
            found.Name = QString::fromUtf8(value);
        } else if (key == "InstanceName") {
            found.Instance = QString::fromUtf8(value);
        } else if (key == "IsClustered") {
            // Any value other than exactly "No" counts as clustered, an empty one included.
            found.IsClustered = value != "No";
        } else if (key == "Version") {
            found.Version = QString::fromLocal8Bit(value);
        } else if (key == "tcp") {
            bool ok = false;
            const uint port = value.toUInt(&ok, 10);
            // A value that is no number or is above 65535, such as 70000, gives port 0.
            found.Port = ok && port <= 0xFFFF ? quint16(port) : 0;
        } else if (key == "np") {
            found.NamedPipe = QString::fromUtf8(value);
        }
        if (found.Instance == QLatin1String("MSSQLSERVER"))
            found.Instance.clear();
    }
    return found;
}

} // namespace

QList<TMSSQLServerInstance> ParseDatagram(const QByteArray &ADatagram, const QString &AIPAddress)
{
    QList<TMSSQLServerInstance> found;
    if (ADatagram.size() <= HeaderSize)
        return found;
    // The casts to quint8 keep bytes of 0x80 and above from turning negative. Bytes 0x2C and 0x01
    // give 44 + 256 = 300.
    const int declared = quint8(ADatagram.at(1)) | (quint8(ADatagram.at(2)) << 8);
    const QByteArray data = ADatagram.mid(HeaderSize, std::min<qsizetype>(declared, ADatagram.size() - HeaderSize));
    qsizetype start = 0;
    while (found.size() < MaxRecordsPerReply) {
        const qsizetype end = data.indexOf(";;", start);
        // Data after the last ";;" is an unfinished record and is dropped.
        if (end < 0)
            break;
        found.append(ParseRecord(data.mid(start, end - start), AIPAddress));
        start = end + 2;
    }
    return found;
}

int MergeServer(QList<TMSSQLServerInstance> &ARows, const TMSSQLServerInstance &AFound)
{
    const auto byName = [](const TMSSQLServerInstance &a, const TMSSQLServerInstance &b) {
        return a.DisplayName() < b.DisplayName();
    };
    int target = -1;
    for (int index = 0; index < ARows.size(); ++index) {
        if (ARows.at(index).Key == AFound.Key)
            return -1;
        // Only a row that no reply has filled yet (made from the bare host
        // name, which is also its key) is taken over: a row of an instance
        // already found keeps it.
        const TMSSQLServerInstance &row = ARows.at(index);
        if (row.Name == AFound.Name && row.Instance.isEmpty() && row.Key == row.Name.toUtf8()) {
            target = index;
            break;
        }
    }
    if (target >= 0)
        ARows[target] = AFound;
    else
        ARows.append(AFound);
    std::stable_sort(ARows.begin(), ARows.end(), byName);
    // Sorting may have moved the row, so its index is looked up again by key.
    for (int index = 0; index < ARows.size(); ++index)
        if (ARows.at(index).Key == AFound.Key)
            return index;
    return -1;
}

} // namespace MSSQLServerReplies
