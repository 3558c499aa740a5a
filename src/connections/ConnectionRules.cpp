/*
 * Turns a connection's stored values into what the editor shows, and the edited texts back into
 * what is stored. The functions keep no state and work from their arguments alone, so they can be
 * called in any order. Some form pairs that must stay in step: ShouldMaskSecret with
 * SecretToStore, and HostTextForLoad_MSSQL with HostPortForSave_MSSQL. The rest check the input
 * before saving, settle which drop-down value is written, and supply example texts for each
 * connection type.
 */
#include "ConnectionRules.h"

#include "Localization.h"

#include <QComboBox>
#include <QList>

QString ConnectionFormTitle(TConnectionFormMode mode, const QString &serverName, const QString &typeDisplayName)
{
    QString title = mode == cfEditConnection ? serverName + QStringLiteral(" - ") + Localization::rsConnEdEditConnection
                                             : Localization::rsConnEdNewConnection;
    return title + QStringLiteral(" (") + typeDisplayName + QStringLiteral(")");
}

bool ShouldMaskSecret(TConnectionFormMode mode, bool saveFlag, const QString &storedSecret)
{
    // With saveFlag set and an empty storedSecret, an edited or duplicated connection still shows
    // the mask, while a new one shows an empty field.
    return saveFlag && (mode != cfNewConnection || !storedSecret.isEmpty());
}

std::optional<QString> SecretToStore(const QString &editText, bool edited)
{
    // No value means "leave the stored secret", which differs from an empty string: a cleared
    // field returns "" and replaces the secret.
    if (!edited && editText == PasswordMaskText)
        return std::nullopt;
    return editText;
}

QString HostTextForLoad_MSSQL(const QString &hostname, quint32 port, bool portSpecified)
{
    // The port is left out only if it is the default and was not given explicitly. For host "db1":
    // 1433 unspecified gives "db1", 1433 specified gives "db1,1433", and 1500 gives "db1,1500"
    // either way.
    if (!portSpecified && port == DefaultPort_MSSQL)
        return hostname;
    return hostname + QLatin1Char(',') + QString::number(port);
}

quint32 NumberOrDefault(const QString &text, quint32 fallback)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 1500 " gives 1500. Empty text, "-1", "12a" and
    // values beyond 32 bits give the fallback.
    const quint32 value = text.trimmed().toUInt(&ok, 10);
    return ok ? value : fallback;
}

THostPort HostPortForSave_MSSQL(const QString &hostText, const QString &portText)
{
    THostPort result;
    const qsizetype comma = hostText.indexOf(QLatin1Char(','));
    if (comma < 0) {
        result.hostname = hostText;
        // Without a comma the port comes from the separate port text, and 0 stands for none that
        // can be read.
        result.port = NumberOrDefault(portText, 0);
        result.portSpecified = false;
        return result;
    }
    result.hostname = hostText.left(comma);
    // A comma makes the port count as specified even if no number follows: "db1,1500" gives 1500,
    // and "db1," gives 1433.
    result.port = NumberOrDefault(hostText.mid(comma + 1), DefaultPort_MSSQL);
    result.portSpecified = true;
    return result;
}

namespace {

bool IsWholeNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toUInt(&ok);
    return ok;
}

} // namespace

QString ValidateConnectionSettings(const TConnectionValidationInput &in)
{
    const auto blank = [](const QString &text) { return text.trimmed().isEmpty(); };
    if (in.sqliteEncrypted && in.sqlite3NewFile &&
        (blank(in.encryptedPassword) || in.encryptedPassword != in.encryptedPasswordConfirm))
        return Localization::rsConnEdConfirmPasswordMismatch;
    // A blank port passes; only a text that is not a whole number is refused.
    if (in.checkPort && !in.port.trimmed().isEmpty() && !IsWholeNumber(in.port))
        return Localization::rsConnEdPortNotNumber;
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
    // An index outside the list keeps the stored value. With values {0, 5} and 7 stored, index 1
    // gives 5 and index -1 gives 7.
    if (itemIndex < 0 || itemIndex >= itemValues.size())
        return storedValue;
    return itemValues.at(itemIndex);
}

qint32 OptionToStore(const QComboBox *ABox, qint32 AStored)
{
    // The values are gathered in the box's own order, so its current index fits the list. An entry
    // without item data counts as 0.
    QList<qint32> values;
    for (int index = 0; index < ABox->count(); ++index)
        values.append(ABox->itemData(index).toInt());
    return DropDownValueToStore(ABox->currentIndex(), values, AStored);
}

namespace {

QString HintLines(std::initializer_list<const char *> lines)
{
    // No lines give an empty hint rather than a lone "e.g.".
    if (lines.size() == 0)
        return QString();
    QString hint = QStringLiteral("e.g.");
    for (const char *line : lines)
        hint += QStringLiteral("\r\n") + QString::fromUtf8(line);
    return hint;
}

} // namespace

QString ConnectionParametersHint(libkorInterface::TCCConnType connType)
{
    using namespace libkorInterface;
    switch (connType) {
    case ccPGSQL: return HintLines({"sslsni=0", "load_balance_hosts=random"});
    case ccMSSQL: return HintLines({"Trusted_Connection=yes;", "ApplicationIntent=ReadOnly;"});
    case ccMONGODB: return HintLines({"maxIdleTimeMS=300&loadBalanced=true"});
    case ccSNOWFLAKE: return HintLines({"login_timeout=300;", "network_timeout=0;"});
    case ccDAMENG: return HintLines({"LANGUAGE=ENGLISH;", "FAST_INSERT=TRUE;"});
    // Types without an entry of their own get neutral placeholders, so a newly added type still
    // shows a hint.
    default: return HintLines({"parameter_1=value;", "parameter_2=value;"});
    }
}

QString InitialQueriesHint(libkorInterface::TCCConnType connType)
{
    using namespace libkorInterface;
    switch (connType) {
    case ccMYSQL:
    case ccMARIADB: return HintLines({"SET ROLE ALL;", "SET @var_name = 'value';"});
    case ccPGSQL: return HintLines({"SET LOCAL statement_timeout TO '10s';", "SET work_mem TO '64MB';"});
    case ccORA:
        return HintLines({"ALTER SESSION SET STATISTICS_LEVEL = ALL;", "ALTER SESSION SET TIMED_STATISTICS = TRUE;"});
    case ccSQLITE: return HintLines({"PRAGMA foreign_keys = ON;", "PRAGMA auto_vacuum = FULL;"});
    case ccMSSQL: return HintLines({"SET ANSI_NULLS OFF;", "SET ANSI_PADDING OFF;"});
    case ccMONGODB:
        return HintLines({"db.session_variables.insertOne({ var_name1: 'value' });",
                          "db.session_variables.insertOne({ var_name2: 'value' });"});
    // These types return an empty hint on purpose; without the cases they would fall to the
    // default and show SET SESSION lines.
    case ccREDIS:
    case ccConceptual:
    case ccLogical: return QString();
    case ccSNOWFLAKE: return HintLines({"ALTER SESSION SET LOCK_TIMEOUT = 3600;", "ALTER SESSION SET LOG_LEVEL = OFF;"});
    case ccDAMENG: return HintLines({"SET TIME ZONE  '+9:00';", "ALTER SESSION SET NLS_SORT=SCHINESE_PINYIN_M;"});
    default: return HintLines({"SET SESSION var1 ...;", "SET SESSION var2 ...;"});
    }
}
