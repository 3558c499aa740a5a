// The connection editor's captions: every control the editor names shows
// its text, with a colon, "* " or "..." where it has one, whichever page it
// is on; the list columns, the choices of two lists, the menu commands and
// the profile buttons' hints.
#include "Connection.h"
#include "ConnectionWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace connections_ConnectionCaptionsTest {

// Adds nothing to ConnectionWindowTest; the subclass gives the captions tests a suite name of
// their own. Each test keeps its editor as a local variable, so no editor state passes to the next
// test, and the editor is gone before the fixture's TearDown runs.
class ConnectionCaptionsTest : public ConnectionWindowTest {};

// The caption a control shows, by its name: a tab's text, a label's or a
// button's text, a group box's title or a command's text.
std::optional<QString> CaptionOf(TConnectionForm &editor, const QString &name)
{
    // Commands are looked up first and apart, because a QAction is not a QWidget and the widget
    // search below cannot find one. Should a command and a widget share a name, the command's text
    // is returned.
    if (auto *action = editor.findChild<QAction *>(name))
        return action->text();
    // The search is recursive and ignores visibility, so a control on a page that is not in front,
    // or one hidden for the current system, is found as well.
    QWidget *control = editor.findChild<QWidget *>(name);
    // A missing control gives nullopt, while a control that exists with a blank caption gives an
    // empty string. The caller can so report the two cases differently.
    if (!control)
        return std::nullopt;
    // A tab's caption is held by the tab widget and not by the page, so the pages must be
    // recognised before the type checks; a plain page widget would fall through them to the last
    // return. indexOf gives -1 for a widget that is not a page.
    if (const int page = editor.Pages()->indexOf(control); page >= 0)
        return editor.Pages()->tabText(page);
    // PageControl2 is a second tab widget with pages of its own. The first one's indexOf does not
    // know them, so it has to be asked separately.
    if (const int inner = editor.PageControl2->indexOf(control); inner >= 0)
        return editor.PageControl2->tabText(inner);
    // The text is returned as set, including any "&" that marks a shortcut key. Such a mark would
    // make the comparison with the table fail.
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    // QAbstractButton is the common base of check boxes, radio buttons, push buttons and tool
    // buttons, so this one cast serves them all.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    // A group box needs its own branch: even a checkable QGroupBox is no QAbstractButton, and its
    // caption is a title, not a text.
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return box->title();
    // A control of another kind, such as a line edit, ends here and looks to the caller the same
    // as a missing one. A new kind of captioned control needs a branch above before it can go into
    // the table.
    return std::nullopt;
}

TEST_F(ConnectionCaptionsTest, EveryNamedControlShowsItsCaption)
{
    // The editor is constructed but not prepared for a connection type, so these are the captions
    // it has straight from its constructor.
    TConnectionForm editor;
    // Rows are found by control name because captions repeat: "Save password" belongs to several
    // check boxes. The text must match exactly, so laClientKey expects "Client Key:" and
    // laHTTPClientKey expects "Client Key" without the colon. The order of the rows has no effect.
    // A new control without a row goes unnoticed here; the last test in this suite can then merely
    // tell whether its caption is blank.
    const struct {
        const char *control;
        const char *caption;
    } cases[] = {
        {"laServer", "Database"},
        {"tsGeneral", "General"},
        {"tsSentinels", "Sentinels"},
        {"tsAdvanced", "Advanced"},
        {"tsDatabases", "Databases"},
        {"tsSentinelSSL", "Sentinel SSL"},
        {"tsSSL", "SSL"},
        {"tsSSH", "SSH"},
        {"tsHTTP", "HTTP"},
        {"tsCompatibility", "Compatibility"},
        {"tsRemarks", "Remarks"},
        {"laConnectionName", "Connection Name:"},
        {"laConnTypeOra", "Connection Type:"},
        {"laODBCDataSources", "Data Source:"},
        {"laTNS", "Net Service Name:"},
        {"laConnType_PGSQL", "Type:"},
        {"laConnType_REDIS", "Type:"},
        {"laConnRole_REDIS", "Role:"},
        {"laHostTypePreference_PGSQL", "Host Type Preference:"},
        {"laHost", "Host:"},
        {"laPort", "Port:"},
        {"laAuthentication", "Authentication:"},
        {"laAuthentication_MONGODB", "Authentication:"},
        {"laAuthentication_REDIS", "Authentication:"},
        {"laAuthSource_MONGODB", "Authentication Database:"},
        {"laUserName", "User Name:"},
        {"laKerberosServiceName", "Service Name:"},
        {"laKerberosPrincipal", "Principal:"},
        {"laX509SubjectName", "Subject Name:"},
        {"laPassword", "Password:"},
        {"ckSavePassword", "Save password"},
        {"btTestConnection", "Test Connection"},
        {"laInitialDatabase", "Initial Database:"},
        {"laServiceName", "Service Name:"},
        {"rbServiceName", "Service Name"},
        {"rbSID", "SID"},
        {"laDatabaseFileName", "Database File:"},
        {"laType", "Type:"},
        {"rbExisting", "Existing Database File"},
        {"rbSQLite3", "New SQLite 3"},
        {"rbSQLite2", "New SQLite 2"},
        {"laRole_SNOWFLAKE", "Role:"},
        {"laWarehouse_SNOWFLAKE", "Warehouse:"},
        {"laNativeSSOUrl_SNOWFLAKE", "Native SSO URL:"},
        {"ckUseMFAPasscode", "Use MFA passcode"},
        {"laSentinelHost", "Sentinel Host:"},
        {"laSentinelPort", "Sentinel Port:"},
        {"laSentinelAuthentication", "Sentinel Authentication:"},
        {"laSentinelUserName", "Sentinel User Name:"},
        {"laSentinelPassword", "Sentinel Password:"},
        {"ckSentinelSavePassword", "Save password"},
        {"laSentinelMasterName", "Group Name:"},
        {"laSentinelMasterAuthentication", "Group Authentication:"},
        {"laSentinelMasterUserName", "Group User Name:"},
        {"laSentinelMasterPassword", "Group Password:"},
        {"ckSentinelMasterSavePassword", "Save password"},
        {"laConnMethod_MONGODB", "Type:"},
        {"laConfigMethod", "Configuration Method:"},
        {"ckSRV_MONGODB", "SRV record"},
        {"laMemberList", "Member:"},
        {"btInsertServer", "Add"},
        {"btRemoveServer", "Remove"},
        {"btDiscoverServer_MONGODB", "Discover"},
        {"laReadPreference_MONGODB", "Read Preference:"},
        {"laReplicaSet_MONGODB", "Replica Set:"},
        {"ckUseExtraSentinels", "Use extra sentinels"},
        {"btRefreshSentinels", "Refresh"},
        {"laSettingsSavePath", "Settings Location:"},
        {"laNativeClientDriver", "Native Client Driver:"},
        {"ckCompression", "Use compression"},
        {"ckAutoConnect", "Auto connect"},
        {"laClientDriverVersion", "Client Driver Version:"},
        {"laClientCharacterSet", "Client Character Set:"},
        {"laClientDriverEncoding", "Client Character Set:"},
        {"laOracleCharsetID", "Client Character Set:"},
        {"laEncoding", "Encoding:"},
        {"ckUsePingInterval", "Keepalive interval (sec):"},
        {"ckUseConnectionTimeout", "Connection Timeout (sec):"},
        {"ckUseReadTimeout", "Read Timeout (sec):"},
        {"ckUseWriteTimeout", "Write Timeout (sec):"},
        {"ckUseExecutionTimeout", "Execution Timeout (sec):"},
        {"ckUseServerSelectionTimeout", "Server Selection Timeout (ms):"},
        {"ckUseSocketTimeout", "Socket Timeout (ms):"},
        {"ckTrustServerCertificate", "Trust Server Certificate"},
        {"ckSQLiteEncrypted", "Encrypted:"},
        {"laEncryptedPassword", "Password:"},
        {"laEncryptedPasswordConfirm", "Confirm Password:"},
        {"ckEncryptedSavePassword", "Save password"},
        {"laRole", "Role:"},
        {"ckOSAuthentication", "OS authentication"},
        {"ckSocket", "Use named pipe, socket:"},
        {"ckSessionLimit", "Limit connection sessions:"},
        {"btCompatibility", "Compatibility"},
        {"ckUseEncryption", "Use encryption"},
        {"ckRetryReads", "Retryable Reads"},
        {"ckRetryWrites", "Retryable Writes"},
        {"laSQLiteCipherName", "Cipher Name:"},
        {"laSQLiteCipherLegacyPageSize", "Cipher Legacy Page Size:"},
        {"laConnectionParameters", "Connection Parameters:"},
        {"laInitialQueries", "Initial Queries:"},
        {"ckAdvDatabase", "Use custom database list"},
        {"miSelectAll", "Select All"},
        {"miUnselectAll", "Unselect All"},
        {"btAddDB", "Add Database to List"},
        {"btRemoveDB", "Remove Database from List"},
        {"btAttachDatabase", "Attach Database"},
        {"btDetachDatabase", "Detach Database"},
        {"ckSentinelSSL", "Use SSL"},
        {"gbSentinelSSLAuthen", "Authentication"},
        {"gbSSLAuthen", "Authentication"},
        {"laSentinelClientKey", "Client Key:"},
        {"laSentinelClientCert", "Client Certificate:"},
        {"laSentinelCACert", "CA Certificate:"},
        {"ckSentinelVerifyCACert", "Verify server certificate against CA"},
        {"laSentinelServerNameIndication", "Server Name Indication:"},
        {"ckSSL", "Use SSL"},
        {"laPGSSLMode", "SSL Mode:"},
        {"ckSSLAuthen", "Use authentication"},
        {"laClientKey", "Client Key:"},
        {"laClientCert", "Client Certificate:"},
        {"laClientKeyPassword", "Client Key Password:"},
        {"laCACert", "CA Certificate:"},
        {"ckVerifyCACert", "Verify server certificate against CA"},
        {"ckWeakCertValidation", "Allow any server SSL certificates"},
        {"ckAllowInvalidHostNames", "Allow invalid host names"},
        {"laCipher", "Specified Cipher:"},
        {"laRootCertificate", "Root Certificate:"},
        {"laPGSSLCRL", "Certificate Revocation List:"},
        {"laServerNameIndication", "Server Name Indication:"},
        {"ckSaveClientKeyPassword", "Save password"},
        {"ckSSH", "Use SSH tunnel"},
        {"laSshHost", "Host:"},
        {"laSshPort", "Port:"},
        {"laSshUsername", "User Name:"},
        {"laSshAuthenMethod", "Authentication Method:"},
        {"laSshPassword", "Password:"},
        {"ckSshSavePassword", "Save password"},
        {"laSshPrivateKey", "Private Key:"},
        {"laSshPassphrase", "Passphrase:"},
        {"ckSshSavePassphrase", "Save passphrase"},
        {"ckHTTP", "Use HTTP tunnel"},
        {"laHttpURL", "Tunnel URL:"},
        {"ckEncodeBase64", "Encode outgoing query with base64"},
        {"tsAuthentication", "Authentication"},
        {"tsProxy", "Proxy"},
        {"ckPasswordAuth", "Use password authentication"},
        {"laAuthenUsername", "User Name:"},
        {"laAuthenPassword", "Password:"},
        {"ckSaveAuthenPass", "Save password"},
        {"ckCertAuth", "Use certificate authentication"},
        {"laHTTPClientKey", "Client Key"},
        {"laHTTPClientCert", "Client Certificate"},
        {"laHTTPCACert", "CA Certificate"},
        {"laHTTPPassphrase", "Passphrase"},
        {"ckHTTPProxy", "Use proxy"},
        {"laProxyHost", "Host:"},
        {"laProxyPort", "Port:"},
        {"laProxyUsername", "User Name:"},
        {"laProxyPassword", "Password:"},
        {"ckSaveProxyPass", "Save password"},
        {"ckCompatibilityMode", "Use Compatibility Mode"},
        {"ckOverrideLowerCaseTableNames", "Force lower_case_table_names as:"},
        {"laOverrideLowerCaseTableNamesDesc", "Skip \"show variables like 'lower_case_%'\""},
        {"ckOverrideSQLMode", "Force sql_mode as:"},
        {"ckOverrideIsSupportNDB", "Force NDB cluster support as:"},
        {"ckOverrideDatabaseListingMethod", "Force database listing method as:"},
        {"ckOverrideViewListingMethod", "Force view listing method as:"},
        {"ckOverrideServerVersion", "Force server version as:"},
        {"laRemarks", "Remarks:"},
        {"laRemarksRemark", "* Changes will be applied to all connection profiles."},
        {"btOK", "OK"},
        {"btCancel", "Cancel"},
        {"btURI", "URI..."},
        {"btLoadSettings", "Import Settings"},
        {"btBack", "Back"},
        {"acLoadSettings", "Import Connection Settings from Project..."},
        {"acLoadURI", "URI..."},
        {"acSetActiveProfile", "Set As Active Profile"},
        {"acNewProfile", "New Profile"},
        {"acDuplicateProfile", "Duplicate Profile"},
        {"acDeleteProfile", "Delete Profile"},
        {"acRenameProfile", "Rename"},
        {"laProfileHeader", "Connection Profiles"},
    };
    // The checks in this loop are non-fatal, so a single run reports each wrong row instead of
    // stopping at the first.
    for (const auto &c : cases) {
        const std::optional<QString> caption = CaptionOf(editor, QString::fromLatin1(c.control));
        // The continue is needed as well as the failure: ADD_FAILURE lets the test go on, and the
        // comparison below would then read an empty optional.
        if (!caption) {
            ADD_FAILURE() << "no control " << c.control;
            continue;
        }
        // The control's name is added to the message because the caption alone would not tell
        // which of several equal ones is wrong.
        EXPECT_EQ(caption->toStdString(), c.caption) << c.control;
    }
    // The title belongs to the editor itself, which is not among its own children, so CaptionOf
    // could not find it by name.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Connection"));
}

TEST_F(ConnectionCaptionsTest, ColumnsChoicesAndHintsHaveTheirTexts)
{
    TConnectionForm editor;
    // Joining the header texts lets one comparison check their number, order and wording. Three
    // columns give "Host|Port|Status"; a column too many adds a bar and one too few drops it.
    const auto columns = [](QTreeWidget *list) {
        QStringList captions;
        for (int column = 0; column < list->columnCount(); ++column)
            captions << list->headerItem()->text(column);
        return captions.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(columns(editor.lvMemberList), "Host|Port|Status");
    EXPECT_EQ(columns(editor.lvSentinels), "Host|Port");
    EXPECT_EQ(columns(editor.lvAttachDatabase), "Name|File|Encrypted");
    // The second caption only where the list has a second column.
    const std::string custom = columns(editor.lvCustomDatabase);
    // The expected text follows the actual column count: one column must read "Database", two must
    // read "Database|Auto Open". A third column fails, since its bar has no match in the expected
    // text.
    EXPECT_EQ(custom, editor.lvCustomDatabase->columnCount() >= 2 ? "Database|Auto Open" : "Database");
    // The same joined form for a combo box. The order of entries matters: ConnectionDatabasesTest
    // selects entry 0 of cbSshAuthenMethod for a login by password.
    const auto items = [](QComboBox *box) {
        QStringList texts;
        for (int index = 0; index < box->count(); ++index)
            texts << box->itemText(index);
        return texts.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(items(editor.cbSshAuthenMethod), "Password|Public Key|Password and Public Key");
    // The two texts are checked just when the list has at least two entries. With fewer, itemText
    // would return an empty string for a missing index and the comparison would fail, so the check
    // is passed over.
    if (editor.cbAuthentication->count() >= 2) {
        EXPECT_EQ(editor.cbAuthentication->itemText(0).toStdString(), "SQL Server Authentication");
        EXPECT_EQ(editor.cbAuthentication->itemText(1).toStdString(), "Windows Authentication");
    }
    // These two buttons are checked by their tooltips, which CaptionOf does not read.
    EXPECT_EQ(editor.btNewProfile->toolTip().toStdString(), "New Connection Profile");
    EXPECT_EQ(editor.btLeftPanel->toolTip().toStdString(), "Connection Profile");
}

} // namespace connections_ConnectionCaptionsTest

namespace connections_ConnectionCaptionsTest {

// Labels, check boxes, radio buttons, push buttons and group boxes of every
// page, whether shown for the system or not: none is left blank.
TEST_F(ConnectionCaptionsTest, NoControlOnAnyPageIsLeftWithoutItsCaption)
{
    TConnectionForm editor;
    // Blank captions are collected and reported together, so one run names every control that
    // needs attention.
    QStringList blank;
    int captioned = 0;
    // Going through the tab pages, the test reaches the controls below each of them at any depth,
    // including those of nested tab widgets. Controls outside the pages are not looked at.
    for (int page = 0; page < editor.Pages()->count(); ++page) {
        QWidget *sheet = editor.Pages()->widget(page);
        for (QWidget *control : sheet->findChildren<QWidget *>()) {
            // The dash stands for "no caption to check". It is not blank, so controls that keep it
            // pass, and it keeps them out of the count below.
            QString text = QStringLiteral("-");
            // A label that shows a picture, a button with an icon and a tool button may rightly
            // have no text. Each fails its own condition, fails the casts that follow too, and so
            // keeps the dash.
            if (auto *label = qobject_cast<QLabel *>(control); label && label->pixmap().isNull())
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(control);
                     button && !qobject_cast<QToolButton *>(control) && button->icon().isNull())
                text = button->text();
            else if (auto *box = qobject_cast<QGroupBox *>(control))
                text = box->title();
            // A blank caption is counted too, since it differs from the dash. The number is
            // therefore how many controls were examined, not how many passed.
            if (text != QLatin1String("-"))
                ++captioned;
            // Trimming makes a caption of spaces count as blank. The entry is built as
            // page/control:class, and the class still helps to find a control that has no object
            // name.
            if (text.trimmed().isEmpty())
                blank << sheet->objectName() + QLatin1Char('/') + control->objectName() + QLatin1Char(':') +
                             QString::fromLatin1(control->metaObject()->className());
        }
    }
    EXPECT_TRUE(blank.isEmpty()) << blank.join(u'\n').toStdString();
    // Guards against an empty success: if the pages held no controls, or the conditions above
    // stopped matching, the blank list would be empty and the test would pass without having
    // looked at anything.
    EXPECT_GT(captioned, 150);
}

} // namespace connections_ConnectionCaptionsTest
