// The SSL page's rows per system, MongoDB's weak certificate validation,
// the operating-system authentication switch and the SSL settings written
// and read back, over the real libkor.
#include "Connection.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "ConnectionWindowFixture.h"

#include <gtest/gtest.h>

namespace connections_ConnectionSSLPageTest {

using namespace libkorInterface;

// Builds real connection editors for several database systems, flips their check boxes and looks
// at which SSL and account rows are shown, enabled, coloured or reloaded. Each test gets its
// editor from Prepared, which destroys the previous one, so a pointer from an earlier call is dead
// after the next. The form is held in a QPointer and deleted before the base fixture is torn down.
// The rules are checked through the controls themselves, by setting a box and then reading the
// state of its dependents.
class ConnectionSSLPageTest : public ConnectionWindowTest {
protected:
    void TearDown() override
    {
        // A QPointer turns null when its object is destroyed, so this neither deletes twice nor
        // fails when a test made no editor.
        delete form.data();
        ConnectionWindowTest::TearDown();
    }

    TConnectionForm *Prepared(TCCConnType type)
    {
        delete form.data();
        form = NewPreparedEditor(type, nullptr, localProject());
        return form;
    }

    QPointer<TConnectionForm> form;
};

TEST_F(ConnectionSSLPageTest, EachSystemShowsItsOwnSSLRows)
{
    const struct {
        TCCConnType type;
        // Names are joined by one blank and must follow the order of the widget list in the loop
        // below, not the order on the page.
        const char *shown; // the rows among the table's, by name
    } cases[] = {
        {ccPGSQL, "cbPGSSLMode edRootCertificate edPGSSLCRL"},
        {ccMONGODB, "ckWeakCertValidation ckAllowInvalidHostNames edPGSSLCRL"},
        {ccREDIS, "ckVerifyCACert edServerNameIndication"},
        {ccMARIADB, "ckVerifyCACert edCipher"},
    };
    for (const auto &c : cases) {
        TConnectionForm *editor = Prepared(c.type);
        QStringList shown;
        for (QWidget *row : std::initializer_list<QWidget *>{
                 editor->cbPGSSLMode, editor->ckVerifyCACert, editor->ckWeakCertValidation,
                 editor->ckAllowInvalidHostNames, editor->edCipher, editor->edRootCertificate, editor->edPGSSLCRL,
                 editor->edServerNameIndication})
            if (editor->IsRowVisible(row))
                shown << row->objectName();
        // The whole string is compared, so a row shown in excess fails the case just as a missing
        // one does.
        EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), c.shown) << c.type;
    }
}

TEST_F(ConnectionSSLPageTest, WeakCertificateValidationLocksTheAuthorityForMongoDBOnly)
{
    TConnectionForm *mongo = Prepared(ccMONGODB);
    mongo->ckSSL->setChecked(true);
    EXPECT_TRUE(mongo->edCACert->isEnabled());
    EXPECT_TRUE(mongo->ckWeakCertValidation->isEnabled());
    mongo->ckWeakCertValidation->setChecked(true);
    EXPECT_FALSE(mongo->edCACert->isEnabled());
    mongo->ckWeakCertValidation->setChecked(false);
    EXPECT_TRUE(mongo->edCACert->isEnabled());
    // The checks follow SSL itself.
    mongo->ckSSL->setChecked(false);
    EXPECT_FALSE(mongo->ckWeakCertValidation->isEnabled());
    EXPECT_FALSE(mongo->edPGSSLCRL->isEnabled());

    // Elsewhere the authority follows the authentication switch alone.
    TConnectionForm *maria = Prepared(ccMARIADB);
    maria->ckSSL->setChecked(true);
    maria->ckSSLAuthen->setChecked(true);
    // MariaDB does not show this row, yet the box can still be set from code; the authority must
    // stay enabled all the same.
    maria->ckWeakCertValidation->setChecked(true);
    EXPECT_TRUE(maria->edCACert->isEnabled());
    EXPECT_TRUE(maria->edCipher->isEnabled());
    maria->ckSSLAuthen->setChecked(false);
    EXPECT_FALSE(maria->edCACert->isEnabled());
    EXPECT_FALSE(maria->edCipher->isEnabled());
}

TEST_F(ConnectionSSLPageTest, OSAuthenticationGreysTheAccountRowsOut)
{
    // The theme is a global that outlives the test. The checks below are EXPECTs, which carry on
    // after a failure, so the restoring line at the end is still reached.
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    TConnectionForm *editor = Prepared(ccORA);
    editor->ckSavePassword->setChecked(true);
    const struct {
        TZelmoraTheme theme;
        bool os;
        TColor color;
        bool enabled;
    } cases[] = {
        {themeDark, true, clBtnFace, false},
        {themeDark, false, 0x282828, true},
        {themeWindows, true, clBtnFace, false},
        {themeWindows, false, clWindow, true},
    };
    for (const auto &c : cases) {
        ZelmoraOptions.ZelmoraTheme = c.theme;
        // A check box signals only a real change. Setting the opposite first makes the next line a
        // true toggle under the new theme, whatever state the previous case left.
        editor->ckOSAuthentication->setChecked(!c.os);
        editor->ckOSAuthentication->setChecked(c.os);
        EXPECT_EQ(ColorToRGB(ControlColor(editor->edUserName)), ColorToRGB(c.color)) << c.theme << c.os;
        EXPECT_EQ(ColorToRGB(ControlColor(editor->edPassword)), ColorToRGB(c.color)) << c.theme << c.os;
        EXPECT_EQ(editor->edUserName->isEnabled(), c.enabled);
        EXPECT_EQ(editor->edPassword->isEnabled(), c.enabled);
        EXPECT_EQ(editor->ckSavePassword->isEnabled(), c.enabled);
    }
    // A password that is not kept is not typed either.
    editor->ckSavePassword->setChecked(false);
    EXPECT_FALSE(editor->edPassword->isEnabled());
    // Switching the system authentication on and off again must not enable the password while
    // saving it is still off.
    editor->ckOSAuthentication->setChecked(true);
    editor->ckOSAuthentication->setChecked(false);
    EXPECT_FALSE(editor->edPassword->isEnabled());
    ZelmoraOptions.ZelmoraTheme = saved;
}

TEST_F(ConnectionSSLPageTest, TheSSLRowsAreWrittenAndReadBack)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->ckSSL->setChecked(true);
    // Were the text not in the list, findText would give -1, the box would be left without a
    // choice and the comparison after loading would fail.
    editor->cbPGSSLMode->setCurrentIndex(editor->cbPGSSLMode->findText(QStringLiteral("verify-full")));
    editor->edRootCertificate->setText(QStringLiteral("/certs/root.pem"));
    editor->edPGSSLCRL->setText(QStringLiteral("/certs/revoked.crl"));
    editor->SaveControlsToSettings();

    // The controls are emptied first, so the values found after loading can only come from the
    // settings.
    editor->cbPGSSLMode->setCurrentIndex(0);
    editor->edRootCertificate->clear();
    editor->edPGSSLCRL->clear();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(editor->cbPGSSLMode->currentText(), QStringLiteral("verify-full"));
    EXPECT_EQ(editor->edRootCertificate->text(), QStringLiteral("/certs/root.pem"));
    EXPECT_EQ(editor->edPGSSLCRL->text(), QStringLiteral("/certs/revoked.crl"));
}

} // namespace connections_ConnectionSSLPageTest
