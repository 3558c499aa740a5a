#include "ConnectionRules.h"

#include <QList>

QString ConnectionFormTitle(TConnectionFormMode mode, const QString &serverName, const QString &typeDisplayName)
{
    QString title = mode == cfEditConnection ? serverName + QStringLiteral(" - ") + QStringLiteral("Edit Connection")
                                             : QStringLiteral("New Connection");
    return title + QStringLiteral(" (") + typeDisplayName + QStringLiteral(")");
}

bool ShouldMaskSecret(TConnectionFormMode mode, bool saveFlag, const QString &storedSecret)
{
    return saveFlag && (mode != cfNewConnection || !storedSecret.isEmpty());
}

std::optional<QString> SecretToStore(const QString &editText)
{
    if (editText == PasswordMaskText)
        return std::nullopt;
    return editText;
}

QString HostTextForLoad_MSSQL(const QString &hostname, quint32 port, bool portSpecified)
{
    if (!portSpecified && port == DefaultPort_MSSQL)
        return hostname;
    return hostname + QLatin1Char(',') + QString::number(port);
}

quint32 NumberOrDefault(const QString &text, quint32 fallback)
{
    bool ok = false;
    const quint32 value = text.trimmed().toUInt(&ok, 10);
    return ok ? value : fallback;
}

THostPort HostPortForSave_MSSQL(const QString &hostText, const QString &portText)
{
    THostPort result;
    const qsizetype comma = hostText.indexOf(QLatin1Char(','));
    if (comma < 0) {
        result.hostname = hostText;
        result.port = NumberOrDefault(portText, 0);
        result.portSpecified = false;
        return result;
    }
    result.hostname = hostText.left(comma);
    result.port = NumberOrDefault(hostText.mid(comma + 1), DefaultPort_MSSQL);
    result.portSpecified = true;
    return result;
}

QString ValidateConnectionSettings(const TConnectionValidationInput &in)
{
    const auto blank = [](const QString &text) { return text.trimmed().isEmpty(); };
    if (in.sqliteEncrypted && in.sqlite3NewFile &&
        (blank(in.encryptedPassword) || in.encryptedPassword != in.encryptedPasswordConfirm))
        return QStringLiteral("Confirm Password does not match Password");
    if (in.useSSH && (blank(in.sshHost) || blank(in.sshPort) || blank(in.sshUser)))
        return QStringLiteral("SSH Host, Port and User name must be entered");
    if (in.useHTTP && blank(in.tunnelURL))
        return QStringLiteral("HTTP Tunnel URL must be entered");
    if (in.useHTTPProxy && (blank(in.proxyHost) || blank(in.proxyPort)))
        return QStringLiteral("Proxy Host and Port must be entered");
    if (in.useCertAuth && (blank(in.clientKey) || blank(in.clientCert)))
        return QStringLiteral("Client Key and Client Certificate must be entered");
    return QString();
}

qint32 DropDownValueToStore(int itemIndex, const QList<qint32> &itemValues, qint32 storedValue)
{
    if (itemIndex < 0 || itemIndex >= itemValues.size())
        return storedValue;
    return itemValues.at(itemIndex);
}
