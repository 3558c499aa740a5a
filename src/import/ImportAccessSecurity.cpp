/*
 * Builds a fixed-size dialog for a system database file, a logon name and two passwords, and moves
 * them between its fields and a TCMImport. FormCreate makes the controls that the other methods
 * use, so it must run before them. LoadFrom then fills the fields and SaveTo writes them back; the
 * OK button only sets the modal result and does not save. A stored password appears only as
 * PasswordMask, and an edited flag for each password box tells SaveTo whether the user typed in
 * it.
 */
#include "ImportAccessSecurity.h"

#include "DarkThemeInputControls.h"
#include "ImportModel.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "ZelmoraRoutines_Controls.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace korimport;

TImportAccessSecurityForm::TImportAccessSecurityForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TImportAccessSecurityForm::FormCreate()
{
    setFixedSize(440, 145);
    SetHelpKeyword(QStringLiteral("204"));
    setWindowTitle(Localization::rsIASAccessSecurity);
    const auto label = [this](const QString &text, int top) {
        auto *made = new QLabel(text + QLatin1Char(':'), this);
        made->move(8, top);
        return made;
    };
    laSystemDBFile = label(Localization::rsIASSystemDatabaseFile, 12);
    edSystemDBFile = new QLineEdit(this);
    edSystemDBFile->setGeometry(136, 8, 270, 21);
    btFileName = new QPushButton(QStringLiteral("..."), this);
    btFileName->setGeometry(411, 8, 21, 21);
    laDBPassword = label(Localization::rsIASDatabasePassword, 38);
    edDBPassword = new TButtonedEdit(this);
    edDBPassword->setGeometry(136, 34, 296, 21);
    laLogonName = label(Localization::rsIASLogonName, 64);
    edLogonName = new QLineEdit(this);
    edLogonName->setGeometry(136, 60, 296, 21);
    laLogonPassword = label(Localization::rsIASLogonPassword, 90);
    edLogonPassword = new TButtonedEdit(this);
    edLogonPassword->setGeometry(136, 86, 296, 21);
    btOk = new QPushButton(Localization::rsOK, this);
    btOk->setGeometry(276, 112, 75, 25);
    btOk->setDefault(true);
    btCancel = new QPushButton(Localization::rsCancel, this);
    btCancel->setGeometry(357, 112, 75, 25);
    for (TButtonedEdit *edit : {edDBPassword, edLogonPassword})
        SetupPasswordRevealEdit(edit, DefaultImageList16x16());
    // textEdited fires for the user's typing but not for setText, so the mask that LoadFrom puts
    // in does not count as an edit.
    connect(edDBPassword, &QLineEdit::textEdited, this, [this] { FDBPasswordEdited = true; });
    connect(edLogonPassword, &QLineEdit::textEdited, this, [this] { FLogonPasswordEdited = true; });
    connect(btFileName, &QPushButton::clicked, this, [this] { btFileNameClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TImportAccessSecurityForm::btFileNameClick()
{
    const QString start = edSystemDBFile->text();
    // FChooseFile, when set, takes the place of the file dialog. The filter keeps the catalogue
    // text up to its first "(" and adds its own pattern, so "Files (x)" would become "Files
    // (*.mdw)"; without a "(", left(-1) keeps the whole text.
    const QString chosen =
        FChooseFile ? FChooseFile(start)
                    : QFileDialog::getOpenFileName(this, QString(), start,
                                                   Localization::rsIASSystemDatabaseFilter.left(
                                                       Localization::rsIASSystemDatabaseFilter.indexOf(QLatin1Char('('))) +
                                                       QStringLiteral("(*.mdw)"));
    // An empty result means that nothing was chosen, so the path already entered stays.
    if (!chosen.isEmpty())
        edSystemDBFile->setText(chosen);
}

void TImportAccessSecurityForm::LoadFrom(TCMImport &import)
{
    edSystemDBFile->setText(import.readString(ImportProp::AccessSystemDBFile, -1));
    edLogonName->setText(import.readString(ImportProp::AccessLogonName, -1));
    edDBPassword->setText(import.readString(ImportProp::AccessDBPassword, -1).isEmpty() ? QString() : PasswordMask);
    edLogonPassword->setText(import.readString(ImportProp::AccessLogonPassword, -1).isEmpty() ? QString()
                                                                                               : PasswordMask);
    // Cleared on each load; a flag left from earlier typing would make SaveTo store the mask as
    // the password.
    FDBPasswordEdited = FLogonPasswordEdited = false;
}

void TImportAccessSecurityForm::SaveTo(TCMImport &import) const
{
    import.writeString(ImportProp::AccessSystemDBFile, edSystemDBFile->text(), -1);
    import.writeString(ImportProp::AccessLogonName, edLogonName->text(), -1);
    // The mask left alone keeps the stored password; anything typed, even
    // the mask itself, replaces it.
    if (PasswordReplaced(edDBPassword->text(), FDBPasswordEdited))
        import.SetAccessDBPassword(edDBPassword->text());
    // Each password has its own flag, so changing one leaves the other as stored.
    if (PasswordReplaced(edLogonPassword->text(), FLogonPasswordEdited))
        import.SetAccessLogonPassword(edLogonPassword->text());
}

bool TImportAccessSecurityForm::PasswordReplaced(const QString &text, bool edited)
{
    // Only an untouched mask gives false. With no stored password the box starts empty, which
    // differs from the mask, so SaveTo writes the empty text again.
    return edited || text != PasswordMask;
}
