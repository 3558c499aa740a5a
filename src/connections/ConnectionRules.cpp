#include "ConnectionRules.h"

#include "Localization.h"

#include <QList>

QString ConnectionFormTitle(TConnectionFormMode mode, const QString &serverName, const QString &typeDisplayName)
{
    QString title = mode == cfEditConnection ? serverName + QStringLiteral(" - ") + Localization::rsConnEdEditConnection
                                             : Localization::rsConnEdNewConnection;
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
        return Localization::rsConnEdConfirmPasswordMismatch;
    if (in.useSSH && (blank(in.sshHost) || blank(in.sshPort) || blank(in.sshUser)))
        return Localization::rsConnEdSSHFieldsRequired;
    if (in.useHTTP && blank(in.tunnelURL))
        return Localization::rsConnEdTunnelURLRequired;
    if (in.useHTTPProxy && (blank(in.proxyHost) || blank(in.proxyPort)))
        return Localization::rsConnEdProxyRequired;
    if (in.useCertAuth && (blank(in.clientKey) || blank(in.clientCert)))
        return Localization::rsConnEdClientKeyCertRequired;
    return QString();
}

qint32 DropDownValueToStore(int itemIndex, const QList<qint32> &itemValues, qint32 storedValue)
{
    if (itemIndex < 0 || itemIndex >= itemValues.size())
        return storedValue;
    return itemValues.at(itemIndex);
}
