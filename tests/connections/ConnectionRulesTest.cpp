/*
 * Checks the connection editor's rules as plain functions, with values in and values out and no
 * window or library session. The cases cover titles, the masking and storing of secrets, SQL
 * Server's host and port text, the checks before saving, drop-down values and the example hints.
 * Save and load are tested as separate directions, so a change to the text format of one has to be
 * matched in the other.
 */
#include "ConnectionRules.h"

#include <gtest/gtest.h>

namespace connections_ConnectionRulesTest {

TEST(ConnectionRules, Titles)
{
    const QString sqlite = QStringLiteral("SQLite");
    EXPECT_EQ(ConnectionFormTitle(cfNewConnection, QString(), QStringLiteral("Amazon RDS for MySQL")),
              QStringLiteral("New Connection (Amazon RDS for MySQL)"));
    EXPECT_EQ(ConnectionFormTitle(cfEditConnection, QStringLiteral("db1"), sqlite),
              QStringLiteral("db1 - Edit Connection (SQLite)"));
    // A duplicate is titled like a new connection: the name db1 it was given does not appear.
    EXPECT_EQ(ConnectionFormTitle(cfDuplicateConnection, QStringLiteral("db1"), sqlite),
              QStringLiteral("New Connection (SQLite)"));
}

struct MaskCase {
    TConnectionFormMode mode;
    bool saveFlag;
    const char *stored;
    bool masked;
};

// With the save flag off nothing is masked. With it on, editing and duplicating mask even an empty
// stored secret, while a new connection masks only one that has text.
TEST(ConnectionRules, MaskTablePerModeAndSaveFlag)
{
    const MaskCase cases[] = {
        {cfNewConnection, true, "", false},      {cfNewConnection, true, "secret", true},
        {cfNewConnection, false, "secret", false}, {cfEditConnection, true, "", true},
        {cfEditConnection, false, "secret", false}, {cfDuplicateConnection, true, "", true},
        {cfDuplicateConnection, true, "secret", true},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(ShouldMaskSecret(c.mode, c.saveFlag, QString::fromUtf8(c.stored)), c.masked)
            << int(c.mode) << c.saveFlag << c.stored;
}

TEST(ConnectionRules, TheMaskIsNeverStoredButAnEmptiedEditIs)
{
    // Exactly eight asterisks mean the field was left alone, and no value comes back. An empty
    // text is a value and clears the secret, and seven asterisks count as a typed password.
    EXPECT_FALSE(SecretToStore(QStringLiteral("********")).has_value());
    EXPECT_EQ(SecretToStore(QString()), std::optional<QString>(QString()));
    EXPECT_EQ(SecretToStore(QStringLiteral("*******")), std::optional<QString>(QStringLiteral("*******")));
}

struct HostSaveCase {
    const char *hostText;
    const char *portText;
    const char *hostname;
    quint32 port;
    bool specified;
};

TEST(ConnectionRules, SqlServerHostCommaPortOnSave)
{
    // A comma in the host text overrides the port field: "h,1444" gives 1444 though the field says
    // 1433, and the unreadable "h,abc" falls back to 1433, not to the field's 1500. Without a
    // comma the field counts, and "x" gives 0. Blanks round the port are dropped, but "h , 1444 "
    // keeps the one after the host name.
    const HostSaveCase cases[] = {
        {"h,1444", "1433", "h", 1444, true},
        {"h,abc", "1500", "h", 1433, true},
        {"h", "1500", "h", 1500, false},
        {"h", "x", "h", 0, false},
        {"h , 1444 ", "", "h ", 1444, true},
    };
    for (const HostSaveCase &c : cases) {
        const THostPort saved =
            HostPortForSave_MSSQL(QString::fromUtf8(c.hostText), QString::fromUtf8(c.portText));
        EXPECT_EQ(saved.hostname, QString::fromUtf8(c.hostname)) << c.hostText;
        EXPECT_EQ(saved.port, c.port) << c.hostText;
        EXPECT_EQ(saved.portSpecified, c.specified) << c.hostText;
    }
}

TEST(ConnectionRules, SqlServerHostTextOnLoad)
{
    // The port joins the host text when it was given explicitly or differs from 1433, so only the
    // default port that was not specified stays out.
    EXPECT_EQ(HostTextForLoad_MSSQL(QStringLiteral("h"), 1433, false), QStringLiteral("h"));
    EXPECT_EQ(HostTextForLoad_MSSQL(QStringLiteral("h"), 1433, true), QStringLiteral("h,1433"));
    EXPECT_EQ(HostTextForLoad_MSSQL(QStringLiteral("h"), 1444, false), QStringLiteral("h,1444"));
}

TEST(ConnectionRules, ValidationRowsInOrder)
{
    TConnectionValidationInput in;
    EXPECT_EQ(ValidateConnectionSettings(in), QString());

    // Every check fails at once: the first in order is reported, and each
    // check that is mended reveals the next.
    in.sqliteEncrypted = true;
    in.sqlite3NewFile = true;
    in.useSSH = true;
    // Host and user are filled in so that the port alone is missing: one empty part is enough to
    // fail the SSH check.
    in.sshHost = QStringLiteral("h");
    in.sshUser = QStringLiteral("u");
    in.useHTTP = true;
    in.useHTTPProxy = true;
    in.useCertAuth = true;
    // Neither password is set at this point, so two empty passwords are refused as well, under the
    // same message.
    EXPECT_EQ(ValidateConnectionSettings(in), QStringLiteral("Confirm Password does not match Password"));
    // The trailing blank matters: the passwords are compared untrimmed, so "pw " and "pw" differ.
    in.encryptedPassword = QStringLiteral("pw ");
    in.encryptedPasswordConfirm = QStringLiteral("pw");
    EXPECT_EQ(ValidateConnectionSettings(in), QStringLiteral("Confirm Password does not match Password"));
    in.encryptedPasswordConfirm = QStringLiteral("pw ");
    EXPECT_EQ(ValidateConnectionSettings(in), QStringLiteral("SSH Host, Port and User name must be entered"));
    in.sshPort = QStringLiteral("22");
    EXPECT_EQ(ValidateConnectionSettings(in), QStringLiteral("HTTP Tunnel URL must be entered"));
    in.tunnelURL = QStringLiteral("http://t");
    EXPECT_EQ(ValidateConnectionSettings(in), QStringLiteral("Proxy Host and Port must be entered"));
    in.proxyHost = QStringLiteral("p");
    // A port of blanks counts as not entered, unlike the blank in the password above.
    in.proxyPort = QStringLiteral("  ");
    EXPECT_EQ(ValidateConnectionSettings(in), QStringLiteral("Proxy Host and Port must be entered"));
    in.proxyPort = QStringLiteral("8080");
    EXPECT_EQ(ValidateConnectionSettings(in), QStringLiteral("Client Key and Client Certificate must be entered"));
    in.clientKey = QStringLiteral("k");
    in.clientCert = QStringLiteral("c");
    EXPECT_EQ(ValidateConnectionSettings(in), QString());
}

// The passwords are left unset as in the first failing step above, but without the new-file flag
// the check does not run.
TEST(ConnectionRules, EncryptionPasswordsAreCheckedOnlyForANewSqlite3File)
{
    TConnectionValidationInput in;
    in.sqliteEncrypted = true;
    EXPECT_EQ(ValidateConnectionSettings(in), QString());
}

TEST(ConnectionRules, AFailedOptionListKeepsTheStoredValue)
{
    const QList<qint32> values{10, 20, 30};
    // The first argument is an index into the list and the last the stored value: index 1 gives
    // 20, while -1 and 3 lie outside the three entries and give back 7. A list that failed to load
    // is empty and so cannot overwrite the setting.
    EXPECT_EQ(DropDownValueToStore(-1, {}, 7), 7);
    EXPECT_EQ(DropDownValueToStore(-1, values, 7), 7);
    EXPECT_EQ(DropDownValueToStore(1, values, 7), 20);
    EXPECT_EQ(DropDownValueToStore(3, values, 7), 7);
}

TEST(ConnectionRules, TextHintsPerSystem)
{
    using namespace libkorInterface;
    // Line ends are CR LF and part of the expected text. MySQL, ODBC and Redis share one
    // parameters hint but differ in their queries hint, which is empty for Redis.
    const struct {
        TCCConnType type;
        const char *parameters;
        const char *queries;
    } cases[] = {
        {ccPGSQL, "e.g.\r\nsslsni=0\r\nload_balance_hosts=random",
         "e.g.\r\nSET LOCAL statement_timeout TO '10s';\r\nSET work_mem TO '64MB';"},
        {ccMONGODB, "e.g.\r\nmaxIdleTimeMS=300&loadBalanced=true",
         "e.g.\r\ndb.session_variables.insertOne({ var_name1: 'value' });\r\n"
         "db.session_variables.insertOne({ var_name2: 'value' });"},
        {ccMYSQL, "e.g.\r\nparameter_1=value;\r\nparameter_2=value;", "e.g.\r\nSET ROLE ALL;\r\nSET @var_name = 'value';"},
        {ccODBC, "e.g.\r\nparameter_1=value;\r\nparameter_2=value;", "e.g.\r\nSET SESSION var1 ...;\r\nSET SESSION var2 ...;"},
        {ccREDIS, "e.g.\r\nparameter_1=value;\r\nparameter_2=value;", ""},
        {ccDAMENG, "e.g.\r\nLANGUAGE=ENGLISH;\r\nFAST_INSERT=TRUE;",
         "e.g.\r\nSET TIME ZONE  '+9:00';\r\nALTER SESSION SET NLS_SORT=SCHINESE_PINYIN_M;"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ConnectionParametersHint(c.type), QString::fromUtf8(c.parameters)) << c.type;
        EXPECT_EQ(InitialQueriesHint(c.type), QString::fromUtf8(c.queries)) << c.type;
    }
}

} // namespace connections_ConnectionRulesTest
