// The connection editor's captions, set once after its controls are built:
// one row per control, each with its text of the interface catalogue and
// what is added to it (a colon after it, "* " before it or "..." after it).
// A row label that the page layout made without a name is found through the
// field it stands beside and takes the control's name, so that every
// caption can be found by the name the rest of the program uses.
#include "Connection.h"

#include "Localization.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The affix is chosen per row and kept out of the catalogue text, so that one text can serve
// several controls: rsConnEdServiceName gets a colon on the label laServiceName and stays bare on
// the radio button rbServiceName.
enum class TAffix { None, Colon, Star, Ellipsis };

// One row of CaptionRows. SetLocalization handles each row by itself, and the lookup in it goes by
// name, so rows can be grouped by page without their order deciding which control gets which text.
struct TCaptionRow {
    // Qt object name, matched exactly and with case. It is also the name given to a label that was
    // found through its field, so it has to be spelled as other code will search for it.
    const char *control;
    // The field beside an unnamed row label; null for a control that has
    // its name already.
    const char *field;
    // An address rather than a copy: the string is read only when SetLocalization runs, so the
    // table shows what the catalogue holds at that moment and does not depend on the catalogue
    // being constructed before it. The pointer is followed without a check and must not be null.
    const QString *text;
    // Applied by Decorated at the moment the caption is set; the catalogue string itself is not
    // changed.
    TAffix affix;
};

// Texts that do not come from the catalogue. A row needs the address of a QString that lives as
// long as the table, so these are named objects at namespace scope and not literals written into
// the rows.
const QString SSLText = QStringLiteral("SSL");
const QString SSHText = QStringLiteral("SSH");
const QString HTTPText = QStringLiteral("HTTP");
const QString SIDText = QStringLiteral("SID");

using namespace Localization;

// clang-format off
const TCaptionRow CaptionRows[] = {
    // Tabs
    {"tsGeneral", nullptr, &rsConnEdGeneral, TAffix::None},
    {"tsSentinels", nullptr, &rsConnEdSentinels, TAffix::None},
    {"tsAdvanced", nullptr, &rsAdvanced, TAffix::None},
    {"tsDatabases", nullptr, &rsConnEdDatabases, TAffix::None},
    {"tsSentinelSSL", nullptr, &rsConnEdSentinelSSL, TAffix::None},
    {"tsSSL", nullptr, &SSLText, TAffix::None},
    {"tsSSH", nullptr, &SSHText, TAffix::None},
    {"tsHTTP", nullptr, &HTTPText, TAffix::None},
    {"tsCompatibility", nullptr, &rsConnEdCompatibility, TAffix::None},
    {"tsRemarks", nullptr, &rsConnEdRemarks, TAffix::None},
    {"laServer", nullptr, &rsDatabase, TAffix::None},
    // General page
    {"laConnectionName", "edConnectionName", &rsConnEdConnectionName, TAffix::Colon},
    {"laAddTo", nullptr, &rsConnEdAddTo, TAffix::Colon},
    {"laSavePasswordRemark", nullptr, &rsConnEdPasswordsNotSavedToZelmoraCloud, TAffix::Star},
    {"laConnTypeOra", "cbConnTypeOra", &rsConnEdConnectionType, TAffix::Colon},
    {"laODBCDataSources", "cbODBCDataSources", &rsConnEdDataSource, TAffix::Colon},
    {"laTNS", "cbTNS", &rsConnEdNetServiceName, TAffix::Colon},
    {"laConnType_PGSQL", "cbConnType_PGSQL", &rsConnEdType, TAffix::Colon},
    {"laConnType_REDIS", "cbConnType_REDIS", &rsConnEdType, TAffix::Colon},
    {"laConnRole_REDIS", "cbConnRole_REDIS", &rsRole, TAffix::Colon},
    {"laHostTypePreference_PGSQL", "cbHostTypePreference_PGSQL", &rsConnEdHostTypePreference, TAffix::Colon},
    {"laHost", "edHost", &rsConnEdHost, TAffix::Colon},
    {"laPort", "edPort", &rsConnEdPort, TAffix::Colon},
    {"laAuthentication", "cbAuthentication", &rsConnEdAuthentication, TAffix::Colon},
    {"laAuthentication_MONGODB", "cbAuthentication_MONGODB", &rsConnEdAuthentication, TAffix::Colon},
    {"laAuthentication_REDIS", "cbAuthentication_REDIS", &rsConnEdAuthentication, TAffix::Colon},
    {"laAuthSource_MONGODB", "edAuthSource_MONGODB", &rsConnEdAuthenticationDatabase, TAffix::Colon},
    {"laUserName", "edUserName", &rsConnEdUserName, TAffix::Colon},
    {"laKerberosServiceName", "edKerberosServiceName", &rsConnEdServiceName, TAffix::Colon},
    {"laKerberosPrincipal", "edKerberosPrincipal", &rsConnEdPrincipal, TAffix::Colon},
    {"laX509SubjectName", "edX509SubjectName", &rsConnEdSubjectName, TAffix::Colon},
    {"laPassword", "edPassword", &rsPassword, TAffix::Colon},
    {"ckSavePassword", nullptr, &rsConnEdSavePassword, TAffix::None},
    {"btTestConnection", nullptr, &rsConnEdTestConnection, TAffix::None},
    {"laInitialDatabase", "edInitialDatabase", &rsConnEdInitialDatabase, TAffix::Colon},
    {"laServiceName", "edServiceName", &rsConnEdServiceName, TAffix::Colon},
    {"rbServiceName", nullptr, &rsConnEdServiceName, TAffix::None},
    {"rbSID", nullptr, &SIDText, TAffix::None},
    {"laDatabaseFileName", "edDatabaseFile", &rsConnEdDatabaseFile, TAffix::Colon},
    {"laType", "rbExisting", &rsConnEdType, TAffix::Colon},
    {"rbExisting", nullptr, &rsConnEdExistingDatabaseFile, TAffix::None},
    {"rbSQLite3", nullptr, &rsConnEdNewSQLite3, TAffix::None},
    {"rbSQLite2", nullptr, &rsConnEdNewSQLite2, TAffix::None},
    {"laRole_SNOWFLAKE", "cbRole_SNOWFLAKE", &rsRole, TAffix::Colon},
    {"laWarehouse_SNOWFLAKE", "edWarehouse_SNOWFLAKE", &rsWarehouse, TAffix::Colon},
    {"laNativeSSOUrl_SNOWFLAKE", "edNativeSSOUrl_SNOWFLAKE", &rsConnEdNativeSSOUrl, TAffix::Colon},
    {"ckUseMFAPasscode", nullptr, &rsConnEdUseMFAPasscode, TAffix::None},
    // Redis Sentinel rows
    {"laSentinelHost", "edSentinelHost", &rsConnEdSentinelHost, TAffix::Colon},
    {"laSentinelPort", "edSentinelPort", &rsConnEdSentinelPort, TAffix::Colon},
    {"laSentinelAuthentication", "cbSentinelAuthentication", &rsConnEdSentinelAuthentication, TAffix::Colon},
    {"laSentinelUserName", "edSentinelUserName", &rsConnEdSentinelUserName, TAffix::Colon},
    {"laSentinelPassword", "edSentinelPassword", &rsConnEdSentinelPassword, TAffix::Colon},
    {"ckSentinelSavePassword", nullptr, &rsConnEdSavePassword, TAffix::None},
    {"laSentinelMasterName", "edSentinelMasterName", &rsConnEdMasterName, TAffix::Colon},
    {"laSentinelMasterAuthentication", "cbSentinelMasterAuthentication", &rsConnEdMasterAuthentication, TAffix::Colon},
    {"laSentinelMasterUserName", "edSentinelMasterUserName", &rsConnEdGroupUserName, TAffix::Colon},
    {"laSentinelMasterPassword", "edSentinelMasterPassword", &rsConnEdGroupPassword, TAffix::Colon},
    {"ckSentinelMasterSavePassword", nullptr, &rsConnEdSavePassword, TAffix::None},
    // MongoDB rows and the member list
    {"laConnMethod_MONGODB", "cbConnMethod_MONGODB", &rsConnEdType, TAffix::Colon},
    {"laConfigMethod", "cbConfigMethod", &rsConnEdConfigurationMethod, TAffix::Colon},
    {"ckSRV_MONGODB", nullptr, &rsConnEdUseSRVRecord, TAffix::None},
    {"laMemberList", "lvMemberList", &rsConnEdMember, TAffix::Colon},
    {"btInsertServer", nullptr, &rsConnEdAdd, TAffix::None},
    {"btRemoveServer", nullptr, &rsConnEdRemove, TAffix::None},
    {"btDiscoverServer_MONGODB", nullptr, &rsConnEdDiscover, TAffix::None},
    {"laReadPreference_MONGODB", "cbReadPreference_MONGODB", &rsConnEdReadPreference, TAffix::Colon},
    {"laReplicaSet_MONGODB", "edReplicaSetName_MONGODB", &rsConnEdReplicaSetName, TAffix::Colon},
    // Sentinels page
    {"ckUseExtraSentinels", nullptr, &rsConnEdUseExtraSentinels, TAffix::None},
    {"btRefreshSentinels", nullptr, &rsConnEdRefresh, TAffix::None},
    // Advanced page
    {"laSettingsSavePath", "edSettingSavePath", &rsConnEdSettingsLocation, TAffix::Colon},
    {"laNativeClientDriver", "cbNativeClientDriver", &rsConnEdNativeClientDriver, TAffix::Colon},
    {"ckCompression", nullptr, &rsConnEdUseCompression, TAffix::None},
    {"ckAutoConnect", nullptr, &rsConnEdAutoConnect, TAffix::None},
    {"laClientDriverVersion", "cbClientDriverVersion", &rsConnEdClientDriverVersion, TAffix::Colon},
    {"laClientCharacterSet", "cbClientCharacterSet", &rsConnEdClientCharacterSet, TAffix::Colon},
    {"laClientDriverEncoding", "cbClientDriverEncoding", &rsConnEdClientCharacterSet, TAffix::Colon},
    {"laOracleCharsetID", "cbOracleCharsetID", &rsConnEdClientCharacterSet, TAffix::Colon},
    {"laEncoding", "cbEncoding", &rsConnEdEncoding, TAffix::Colon},
    {"ckUsePingInterval", nullptr, &rsConnEdKeepAliveInterval, TAffix::Colon},
    {"ckUseConnectionTimeout", nullptr, &rsConnEdConnectionTimeoutSec, TAffix::Colon},
    {"ckUseReadTimeout", nullptr, &rsConnEdReadTimeout, TAffix::Colon},
    {"ckUseWriteTimeout", nullptr, &rsConnEdWriteTimeout, TAffix::Colon},
    {"ckUseExecutionTimeout", nullptr, &rsConnEdExecutionTimeout, TAffix::Colon},
    {"ckUseServerSelectionTimeout", nullptr, &rsConnEdServerSelectionTimeout, TAffix::Colon},
    {"ckUseSocketTimeout", nullptr, &rsConnEdSocketTimeout, TAffix::Colon},
    {"ckTrustServerCertificate", nullptr, &rsConnEdTrustServerCertificate, TAffix::None},
    {"ckSQLiteEncrypted", nullptr, &rsConnEdEncrypted, TAffix::Colon},
    {"laEncryptedPassword", "edEncryptedPassword", &rsPassword, TAffix::Colon},
    {"laEncryptedPasswordConfirm", "edEncryptedPasswordConfirm", &rsConnEdConfirmPassword, TAffix::Colon},
    {"ckEncryptedSavePassword", nullptr, &rsConnEdSavePassword, TAffix::None},
    {"laRole", "cbRole", &rsRole, TAffix::Colon},
    {"ckOSAuthentication", nullptr, &rsConnEdOSAuthentication, TAffix::None},
    {"ckSocket", nullptr, &rsConnEdUseNamedPipeSocket, TAffix::Colon},
    {"ckSessionLimit", nullptr, &rsConnEdLimitConnectionSessions, TAffix::Colon},
    {"btCompatibility", nullptr, &rsConnEdCompatibility, TAffix::None},
    {"ckUseEncryption", nullptr, &rsConnEdUseEncryption, TAffix::None},
    {"ckRetryReads", nullptr, &rsConnEdRetryReads, TAffix::None},
    {"ckRetryWrites", nullptr, &rsConnEdRetryWrites, TAffix::None},
    {"laSQLiteCipherName", "cbSQLiteCipherName", &rsConnEdCipherName, TAffix::Colon},
    {"laSQLiteCipherLegacyPageSize", "edSQLiteCipherLegacyPageSize", &rsConnEdCipherLegacyPageSize, TAffix::Colon},
    {"laConnectionParameters", "edConnectionParameters", &rsConnEdConnectionParameters, TAffix::Colon},
    {"laInitialQueries", "edInitialQueries", &rsConnEdInitialQueries, TAffix::Colon},
    // Databases page
    {"ckAdvDatabase", nullptr, &rsConnEdUseCustomDatabaseList, TAffix::None},
    {"btAddDB", nullptr, &rsConnEdAddDatabaseToList, TAffix::None},
    {"btRemoveDB", nullptr, &rsConnEdRemoveDatabaseFromList, TAffix::None},
    {"btAttachDatabase", nullptr, &rsConnEdAttachDatabase, TAffix::None},
    {"btDetachDatabase", nullptr, &rsConnEdDetachDatabase, TAffix::None},
    // Sentinel SSL page
    {"ckSentinelSSL", nullptr, &rsConnEdUseSSL, TAffix::None},
    {"laSentinelClientKey", "edSentinelClientKey", &rsConnEdClientKey, TAffix::Colon},
    {"laSentinelClientCert", "edSentinelClientCert", &rsConnEdClientCertificate, TAffix::Colon},
    {"laSentinelCACert", "edSentinelCACert", &rsConnEdCACertificate, TAffix::Colon},
    {"ckSentinelVerifyCACert", nullptr, &rsConnEdVerifyCACertificate, TAffix::None},
    {"laSentinelServerNameIndication", "edSentinelServerNameIndication", &rsConnEdServerNameIndication, TAffix::Colon},
    {"gbSentinelSSLAuthen", nullptr, &rsConnEdAuthentication, TAffix::None},
    // SSL page
    {"gbSSLAuthen", nullptr, &rsConnEdAuthentication, TAffix::None},
    {"ckSSL", nullptr, &rsConnEdUseSSL, TAffix::None},
    {"laPGSSLMode", "cbPGSSLMode", &rsConnEdSSLMode, TAffix::Colon},
    {"ckSSLAuthen", nullptr, &rsConnEdUseAuthentication, TAffix::None},
    {"laClientKey", "edClientKey", &rsConnEdClientKey, TAffix::Colon},
    {"laClientCert", "edClientCert", &rsConnEdClientCertificate, TAffix::Colon},
    {"laClientKeyPassword", "edClientKeyPassword", &rsConnEdClientKeyPassword, TAffix::Colon},
    {"laCACert", "edCACert", &rsConnEdCACertificate, TAffix::Colon},
    {"ckVerifyCACert", nullptr, &rsConnEdVerifyCACertificate, TAffix::None},
    {"ckWeakCertValidation", nullptr, &rsConnEdWeakCertValidation, TAffix::None},
    {"ckAllowInvalidHostNames", nullptr, &rsConnEdAllowInvalidHostNames, TAffix::None},
    {"laCipher", "edCipher", &rsConnEdSpecifiedCipher, TAffix::Colon},
    {"laRootCertificate", "edRootCertificate", &rsConnEdRootCertificate, TAffix::Colon},
    {"laPGSSLCRL", "edPGSSLCRL", &rsConnEdCertificateRevocationList, TAffix::Colon},
    {"laServerNameIndication", "edServerNameIndication", &rsConnEdServerNameIndication, TAffix::Colon},
    {"ckSaveClientKeyPassword", nullptr, &rsConnEdSavePassword, TAffix::None},
    // SSH page
    {"ckSSH", nullptr, &rsConnEdUseSSHTunnel, TAffix::None},
    {"laSshHost", "edSshHost", &rsConnEdHost, TAffix::Colon},
    {"laSshPort", "edSshPort", &rsConnEdPort, TAffix::Colon},
    {"laSshUsername", "edSshUsername", &rsConnEdUserName, TAffix::Colon},
    {"laSshAuthenMethod", "cbSshAuthenMethod", &rsConnEdAuthenticationMethod, TAffix::Colon},
    {"laSshPassword", "edSshPassword", &rsPassword, TAffix::Colon},
    {"ckSshSavePassword", nullptr, &rsConnEdSavePassword, TAffix::None},
    {"laSshPrivateKey", "edSshPrivateKey", &rsConnEdPrivateKey, TAffix::Colon},
    {"laSshPassphrase", "edSshPassphrase", &rsConnEdPassphrase, TAffix::Colon},
    {"ckSshSavePassphrase", nullptr, &rsConnEdSavePassphrase, TAffix::None},
    // HTTP page
    {"ckHTTP", nullptr, &rsConnEdUseHTTPTunnel, TAffix::None},
    {"laHttpURL", "edHttpURL", &rsConnEdTunnelURL, TAffix::Colon},
    {"ckEncodeBase64", nullptr, &rsConnEdEncodeBase64, TAffix::None},
    {"tsAuthentication", nullptr, &rsConnEdAuthentication, TAffix::None},
    {"ckPasswordAuth", nullptr, &rsConnEdUsePasswordAuthentication, TAffix::None},
    {"laAuthenUsername", "edAuthenUsername", &rsConnEdUserName, TAffix::Colon},
    {"laAuthenPassword", "edAuthenPassword", &rsPassword, TAffix::Colon},
    {"ckSaveAuthenPass", nullptr, &rsConnEdSavePassword, TAffix::None},
    {"ckCertAuth", nullptr, &rsConnEdUseCertificateAuthentication, TAffix::None},
    {"laHTTPClientKey", "edHTTPClientKey", &rsConnEdClientKey, TAffix::None},
    {"laHTTPClientCert", "edHTTPClientCert", &rsConnEdClientCertificate, TAffix::None},
    {"laHTTPCACert", "edHTTPCACert", &rsConnEdCACertificate, TAffix::None},
    {"laHTTPPassphrase", "edHTTPPassphrase", &rsConnEdPassphrase, TAffix::None},
    {"tsProxy", nullptr, &rsProxy, TAffix::None},
    {"ckHTTPProxy", nullptr, &rsConnEdUseProxy, TAffix::None},
    {"laProxyHost", "edProxyHost", &rsConnEdHost, TAffix::Colon},
    {"laProxyPort", "edProxyPort", &rsConnEdPort, TAffix::Colon},
    {"laProxyUsername", "edProxyUsername", &rsConnEdUserName, TAffix::Colon},
    {"laProxyPassword", "edProxyPassword", &rsPassword, TAffix::Colon},
    {"ckSaveProxyPass", nullptr, &rsConnEdSavePassword, TAffix::None},
    // Compatibility and Remarks pages
    {"ckCompatibilityMode", nullptr, &rsConnEdCompatibilityMode, TAffix::None},
    {"ckOverrideLowerCaseTableNames", nullptr, &rsConnEdOverrideLowerCaseTableNames, TAffix::Colon},
    {"laOverrideLowerCaseTableNamesDesc", nullptr, &rsConnEdLowerCaseTableNamesDesc, TAffix::None},
    {"ckOverrideSQLMode", nullptr, &rsConnEdOverrideSQLMode, TAffix::Colon},
    {"ckOverrideIsSupportNDB", nullptr, &rsConnEdOverrideIsSupportNDB, TAffix::Colon},
    {"ckOverrideDatabaseListingMethod", nullptr, &rsConnEdOverrideDatabaseListingMethod, TAffix::Colon},
    {"ckOverrideViewListingMethod", nullptr, &rsConnEdOverrideViewListingMethod, TAffix::Colon},
    {"ckOverrideServerVersion", nullptr, &rsConnEdOverrideServerVersion, TAffix::Colon},
    {"laRemarks", "FRemarksMemo", &rsConnEdRemarks, TAffix::Colon},
    {"laRemarksRemark", nullptr, &rsConnEdChangesApplyToAllProfiles, TAffix::Star},
    // Bottom buttons and the profile panel
    {"btOK", nullptr, &rsOK, TAffix::None},
    {"btCancel", nullptr, &rsCancel, TAffix::None},
    {"btURI", nullptr, &rsConnEdURIButton, TAffix::None},
    {"btLoadSettings", nullptr, &rsConnEdImportSettings, TAffix::None},
    {"btBack", nullptr, &rsConnEdBack, TAffix::None},
    {"laProfileHeader", nullptr, &rsConnEdConnectionProfiles, TAffix::None},
};
// clang-format on

QString Decorated(const QString &text, TAffix affix)
{
    // With the text "Port", Colon gives "Port:", Star gives "* Port" and Ellipsis gives "Port...".
    // The text is not examined first, so one that already ended in a colon would get a second.
    switch (affix) {
    case TAffix::Colon: return text + QLatin1Char(':');
    case TAffix::Star: return QStringLiteral("* ") + text;
    case TAffix::Ellipsis: return text + QStringLiteral("...");
    case TAffix::None: break;
    }
    // Reached for None. There is no default case, so an affix added to the enum without a case
    // here would also end up on this line and leave the text plain.
    return text;
}

// The label of the form row that holds a field, or that holds a container
// of the field.
QLabel *RowLabelOf(QWidget *field)
{
    // Climbs from the field one parent at a time and asks the parent's layout, if it is a form,
    // for the label of the current widget. If a field sits in a panel and the panel is the form's
    // field, the first step finds nothing and the second, with the panel as the widget, finds the
    // label. Two fields inside one such panel lead to the same label, so a table with rows for
    // both would rename it, and the later row would win.
    for (QWidget *widget = field; widget && widget->parentWidget(); widget = widget->parentWidget())
        if (auto *form = qobject_cast<QFormLayout *>(widget->parentWidget()->layout()))
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(widget)))
                return label;
    // The climb ended at a widget without a parent and met no form row with a QLabel. A null field
    // also ends here, since the loop does not start.
    return nullptr;
}

// Sets header texts from the left and stops at the shorter of the two, captions or columns. Three
// captions on a two-column list lose the third; two captions on a three-column list leave the
// third header as it was.
void SetColumnCaptions(QTreeWidget *list, const QStringList &captions)
{
    // The header of a QTreeWidget is itself an item, so its captions are set column by column like
    // the texts of a row.
    QTreeWidgetItem *header = list->headerItem();
    // The check against columnCount matters because Qt widens the tree when its header item is
    // given text beyond the last column: without it, a surplus caption would add a column instead
    // of being dropped.
    for (int column = 0; column < captions.size() && column < list->columnCount(); ++column)
        header->setText(column, captions.at(column));
}

} // namespace

// Names the bottom buttons, runs through CaptionRows, then sets what the table cannot express:
// list items, column headers, actions and tooltips. The named buttons, both page controls, the
// combo boxes, lists and actions are used without null checks, so they must exist before the call.
// Captions are built from the catalogue and not from what a control shows, so a second call would
// not double a colon, but it would overwrite a caption changed elsewhere in the meantime.
void TConnectionForm::SetLocalization()
{
    setWindowTitle(rsConnection);
    // The bottom buttons go by their names like every other control.
    const std::pair<QWidget *, const char *> buttons[] = {
        {btTestConnection, "btTestConnection"}, {btURI, "btURI"}, {btLoadSettings, "btLoadSettings"},
        {btBack, "btBack"},                     {btOK, "btOK"},   {btCancel, "btCancel"},
    };
    // Has to come before the table loop, which reaches these buttons only through findChild. The
    // names must match the control names of their rows; a button left unnamed would be passed over
    // and keep its old text.
    for (const auto &[button, name] : buttons)
        button->setObjectName(QString::fromLatin1(name));
    // A row ends in one of three ways: its control is found by name, it is found through the field
    // beside it, or the row is skipped.
    for (const TCaptionRow &row : CaptionRows) {
        const QString name = QString::fromLatin1(row.control);
        // Built before the control is looked up, since the same decorated text goes to whichever
        // kind of control turns up below.
        const QString text = Decorated(*row.text, row.affix);
        // Searches the whole tree below the form, not just its direct children, and returns a
        // single match. Names in the table therefore need to be unique within the form, or the
        // caption may land on another widget.
        QWidget *control = findChild<QWidget *>(name);
        // The field is consulted only if no widget bears the control's name yet. Once the label
        // has been renamed, a later search for that name finds it directly. If the field is
        // missing, or RowLabelOf returns null, control stays null and the row is dropped below.
        if (!control && row.field)
            if (auto *field = findChild<QWidget *>(QString::fromLatin1(row.field)))
                if ((control = RowLabelOf(field)))
                    control->setObjectName(name);
        // No message is given for a row without a control, so a misspelled name in the table shows
        // up only as a caption that was not set.
        if (!control)
            continue;
        // Tab pages are tested first because their caption belongs to the tab widget and not to
        // the page; indexOf gives -1 for anything that is not currently a page of it. A page that
        // is in neither tab widget at this moment falls through to the casts and, being no label,
        // button or group box, gets no caption. Check boxes, radio buttons, push buttons and tool
        // buttons all derive from QAbstractButton, so one cast covers them.
        if (const int page = PageControl1->indexOf(control); page >= 0)
            PageControl1->setTabText(page, text);
        else if (const int inner = PageControl2->indexOf(control); inner >= 0)
            PageControl2->setTabText(inner, text);
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(text);
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            box->setTitle(text);
    }
    // Lists and their columns
    if (cbAuthentication->count() >= 2) {
        // Items are renamed by position, so whoever fills this list has to keep SQL Server
        // authentication first and Windows authentication second. Further items keep their texts,
        // and a list with fewer than two is left alone.
        cbAuthentication->setItemText(0, rsConnEdSQLServerAuthentication);
        cbAuthentication->setItemText(1, rsConnEdWindowsAuthentication);
    }
    // A list with no item or one is not touched. With two or more, it is brought up to the three
    // entries named below.
    if (cbSshAuthenMethod->count() >= 2) {
        // Two items become three by one blank entry, which gets its text below; with three or more
        // the loop does not run, so repeated calls add nothing. An entry added here carries no
        // item data, so it can be told apart only by its index or text.
        while (cbSshAuthenMethod->count() < 3)
            cbSshAuthenMethod->addItem(QString());
        // Index 0 is the password, 1 the public key and 2 both together. Code that reads the
        // current index depends on this order.
        cbSshAuthenMethod->setItemText(0, rsPassword);
        cbSshAuthenMethod->setItemText(1, rsConnEdPublicKey);
        cbSshAuthenMethod->setItemText(2, rsConnEdPasswordAndPublicKey);
    }
    // The captions follow the column order of the list: host, port, then status.
    SetColumnCaptions(lvMemberList, {rsConnEdHost, rsConnEdPort, rsConnEdMemberStatus});
    SetColumnCaptions(lvSentinels, {rsConnEdHost, rsConnEdPort});
    // A one-column list keeps its one caption: the second is set only when
    // the list has it.
    SetColumnCaptions(lvCustomDatabase, {rsDatabase, rsConnEdAutoOpen});
    // The header of the third column is the same catalogue text as the check box
    // ckSQLiteEncrypted, here without the colon that its row adds.
    SetColumnCaptions(lvAttachDatabase, {rsName, rsConnEdAttachedFile, rsConnEdEncrypted});
    // Menus and actions
    miSelectAll->setText(rsConnEdSelectAll);
    miUnselectAll->setText(rsConnEdUnselectAll);
    // QAction is not a QWidget, so the table loop cannot find these even by name. They are listed
    // by pointer, and naming them after that loop does no harm.
    const std::pair<QAction *, const char *> actions[] = {
        {acLoadSettings, "acLoadSettings"},         {acLoadURI, "acLoadURI"},
        {acSetActiveProfile, "acSetActiveProfile"}, {acNewProfile, "acNewProfile"},
        {acDuplicateProfile, "acDuplicateProfile"}, {acDeleteProfile, "acDeleteProfile"},
        {acRenameProfile, "acRenameProfile"},       {miSelectAll, "miSelectAll"},
        {miUnselectAll, "miUnselectAll"},
    };
    // From here on, findChild<QAction *> can find each of them by its member name, provided the
    // action is a descendant of the object searched.
    for (const auto &[action, name] : actions)
        action->setObjectName(QString::fromLatin1(name));
    // The dots are added by hand because the text does not pass through a table row and its affix.
    acLoadSettings->setText(rsConnEdImportConnectionSettingsFromProject + QStringLiteral("..."));
    // Copies the caption that the table loop gave btURI, so it must stay after that loop; moved
    // ahead of it, the action would take the button's earlier text.
    acLoadURI->setText(btURI->text());
    acSetActiveProfile->setText(rsConnEdSetAsActiveProfile);
    acNewProfile->setText(rsConnEdNewProfile);
    acDuplicateProfile->setText(rsConnEdDuplicateProfile);
    acDeleteProfile->setText(rsConnEdDeleteProfile);
    acRenameProfile->setText(rsConnEdRenameProfile);
    // No row of the table names this button or btLeftPanel, so they get only a tooltip here and
    // their own text stays as it was built.
    btNewProfile->setToolTip(rsConnEdNewConnectionProfile);
    btLeftPanel->setToolTip(rsConnEdConnectionProfile);
}
