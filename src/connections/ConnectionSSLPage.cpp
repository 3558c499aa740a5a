// The SSL page's rows beyond the key, certificate and authority files: the
// PostgreSQL SSL mode, the certificate checks (verify against the
// authority, MongoDB's weak validation and invalid host names), the cipher,
// PostgreSQL's root certificate and revocation list and Redis's server
// name indication; and the operating-system authentication switch, which
// greys the user name and password rows out.
#include "Connection.h"

#include "CMServerSettings.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

#include <QFormLayout>

using namespace libkorInterface;

namespace {

// The modes the PostgreSQL client knows, by their own names.
const char *const PostgresSSLModes[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

} // namespace

// Adds its rows to the form layout that tsSSL already has. The widgets used as anchors, ckSSL,
// edCACert and ckSaveClientKeyPassword, must be in that layout before this runs, and
// ckOSAuthentication must exist to be connected.
void TConnectionForm::BuildSSLPageRows()
{
    auto *form = static_cast<QFormLayout *>(tsSSL->layout());
    const auto check = [this](const char *name, const QString &caption) {
        auto *box = new TCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const auto edit = [this](const char *name) {
        auto *field = new TEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };
    const auto label = [this](const char *name, const QString &caption) {
        auto *text = new TLabel(Colon(caption), this);
        text->setObjectName(QString::fromLatin1(name));
        return text;
    };
    // Inserts a row directly below the one that holds the anchor: an anchor in row 4 puts the new
    // row at 5. The position is looked up on each call because earlier insertions shift the rows.
    const auto rowAfter = [form](QWidget *anchor, QWidget *labelOrBox, QWidget *field) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(anchor, &row, &role);
        if (field)
            form->insertRow(row + 1, labelOrBox, field);
        else
            form->insertRow(row + 1, QString(), labelOrBox);
    };

    cbPGSSLMode = new TComboBox(this);
    cbPGSSLMode->setObjectName(QStringLiteral("cbPGSSLMode"));
    for (const char *mode : PostgresSSLModes)
        cbPGSSLMode->addItem(QString::fromLatin1(mode));
    // Index 2 is "prefer", the mode shown until LoadSSLPageRows finds another one in the list.
    cbPGSSLMode->setCurrentIndex(2);
    rowAfter(ckSSL, label("laPGSSLMode", Localization::rsConnEdSSLMode), cbPGSSLMode);

    ckVerifyCACert = check("ckVerifyCACert", Localization::rsConnEdVerifyCACertificate);
    rowAfter(edCACert, ckVerifyCACert, nullptr);
    ckWeakCertValidation = check("ckWeakCertValidation", Localization::rsConnEdWeakCertValidation);
    rowAfter(ckSaveClientKeyPassword, ckWeakCertValidation, nullptr);
    edCipher = edit("edCipher");
    // From here the rows form a chain in which most are anchored to one added just before:
    // authority check, cipher, root certificate, revocation list, invalid host names, server name.
    // Changing the order of creation would use an anchor that does not exist yet.
    rowAfter(ckVerifyCACert, label("laCipher", Localization::rsConnEdSpecifiedCipher), edCipher);
    edRootCertificate = edit("edRootCertificate");
    rowAfter(edCipher, label("laRootCertificate", Localization::rsConnEdRootCertificate), edRootCertificate);
    edPGSSLCRL = edit("edPGSSLCRL");
    rowAfter(edRootCertificate, label("laPGSSLCRL", Localization::rsConnEdCertificateRevocationList), edPGSSLCRL);
    ckAllowInvalidHostNames = check("ckAllowInvalidHostNames", Localization::rsConnEdAllowInvalidHostNames);
    rowAfter(edPGSSLCRL, ckAllowInvalidHostNames, nullptr);
    edServerNameIndication = edit("edServerNameIndication");
    rowAfter(ckAllowInvalidHostNames, label("laServerNameIndication", Localization::rsConnEdServerNameIndication),
             edServerNameIndication);

    // These two listen to toggled, which also fires when code sets the box, so the dependent
    // fields follow while settings are loaded.
    connect(ckWeakCertValidation, &QCheckBox::toggled, this, [this] { ckWeakCertValidationClick(); });
    connect(ckOSAuthentication, &QCheckBox::toggled, this, [this] { ckOSAuthenticationClick(); });
    // clicked comes only from the user, so filling these boxes in LoadSSLPageRows does not reset
    // the connection status through them. The same holds for activated on the mode list below.
    for (QCheckBox *box : {ckVerifyCACert, ckAllowInvalidHostNames})
        connect(box, &QCheckBox::clicked, this, [this] { resetConnStatus(); });
    connect(cbPGSSLMode, &QComboBox::activated, this, [this] { resetConnStatus(); });
}

// Shows the rows that the connection type uses. A hidden row keeps its value, and LoadSSLPageRows
// and SaveSSLPageRows handle it like a visible one.
void TConnectionForm::SetupSSLPageRows(TCCConnType AType)
{
    SetRowVisible(cbPGSSLMode, AType == ccPGSQL);
    SetRowVisible(ckVerifyCACert, In(AType, {ccMYSQL, ccMSSQL, ccMARIADB, ccREDIS}));
    SetRowVisible(ckWeakCertValidation, AType == ccMONGODB);
    SetRowVisible(ckAllowInvalidHostNames, AType == ccMONGODB);
    SetRowVisible(edCipher, In(AType, {ccMYSQL, ccMARIADB}));
    SetRowVisible(edRootCertificate, AType == ccPGSQL);
    // Shared by two types: PostgreSQL and MongoDB both use the revocation list field.
    SetRowVisible(edPGSSLCRL, In(AType, {ccPGSQL, ccMONGODB}));
    SetRowVisible(edServerNameIndication, AType == ccREDIS);
}

void TConnectionForm::LoadSSLPageRows(TCMSSL &ASSL)
{
    // The last entry of that text; a mode the list lacks keeps the shown one.
    const QString mode = ASSL.Mode();
    for (int index = cbPGSSLMode->count() - 1; index >= 0; --index)
        if (cbPGSSLMode->itemText(index) == mode) {
            cbPGSSLMode->setCurrentIndex(index);
            break;
        }
    // Setting ckWeakCertValidation below can run ckWeakCertValidationClick at once, because that
    // box is connected through toggled.
    ckVerifyCACert->setChecked(ASSL.VerifyCAName());
    ckWeakCertValidation->setChecked(ASSL.WeakCertValidation());
    ckAllowInvalidHostNames->setChecked(ASSL.AllowInvalidHostName());
    edCipher->setText(ASSL.Cipher());
    edRootCertificate->setText(ASSL.RootCert());
    edPGSSLCRL->setText(ASSL.CRLFile());
    edServerNameIndication->setText(ASSL.ServerNameIndication());
}

// Writes back every row that LoadSSLPageRows fills, whatever the connection type. A setting added
// to one of the two methods needs its counterpart in the other; otherwise it would be shown but
// not saved, or overwritten with the control's initial value.
void TConnectionForm::SaveSSLPageRows(TCMSSL &ASSL)
{
    ASSL.setMode(cbPGSSLMode->currentText());
    ASSL.setVerifyCAName(ckVerifyCACert->isChecked());
    ASSL.setWeakCertValidation(ckWeakCertValidation->isChecked());
    ASSL.setAllowInvalidHostName(ckAllowInvalidHostNames->isChecked());
    ASSL.setCipher(edCipher->text());
    ASSL.setRootCert(edRootCertificate->text());
    ASSL.setCRLFile(edPGSSLCRL->text());
    ASSL.setServerNameIndication(edServerNameIndication->text());
}

// The checks and files that follow the authority's switch: for MongoDB the
// SSL box itself, for the others the authentication switch.
void TConnectionForm::FollowSSLCertificateRows(bool AChecked)
{
    // The casts give the list a single element type, which the compiler cannot deduce from a mix
    // of widget classes.
    for (QWidget *field : {static_cast<QWidget *>(edClientCert), static_cast<QWidget *>(edCipher),
                           static_cast<QWidget *>(edRootCertificate), static_cast<QWidget *>(edPGSSLCRL),
                           static_cast<QWidget *>(edServerNameIndication)})
        SetFieldEnabled(field, AChecked);
    for (QCheckBox *box : {ckVerifyCACert, ckWeakCertValidation, ckAllowInvalidHostNames})
        box->setEnabled(AChecked);
    // The mode follows the SSL box itself and not AChecked, so it stays available when SSL is on
    // but the certificate rows are off.
    cbPGSSLMode->setEnabled(ckSSL->isChecked());
}

void TConnectionForm::ckWeakCertValidationClick()
{
    // Any certificate is taken, so no authority is asked for.
    if (FConnType != ccMONGODB)
        return;
    resetConnStatus();
    // The authority file can be entered only with SSL on and weak validation off; clearing the
    // weak box while SSL is off leaves the field disabled.
    SetFieldEnabled(edCACert, ckSSL->isChecked() && !ckWeakCertValidation->isChecked());
}

void TConnectionForm::ckOSAuthenticationClick()
{
    resetConnStatus();
    const bool os = ckOSAuthentication->isChecked();
    // The greyed-out colour is the starting value; only when a user name and password are needed
    // is it replaced by the input colour of the current theme.
    TColor color = clBtnFace;
    if (!os)
        color = ZelmoraOptions.ZelmoraTheme == themeDark ? TColor(0x282828) : clWindow;
    SetControlColor(edUserName, color);
    SetControlColor(edPassword, color);
    SetFieldEnabled(edUserName, !os);
    // With operating-system authentication there is no password to keep, so the save box is
    // disabled together with the two fields.
    ckSavePassword->setEnabled(!os);
    SetFieldEnabled(edPassword, !os);
    // Called last, once the password field and its save box have the state that the switch gives
    // them.
    FollowSavePassword();
}
