// TImportAccessSecurityForm: the credentials of a protected Access database
// (workgroup file, database password, logon name and password). Stored
// passwords never reach the dialog: a password the import holds shows as
// the mask, and the mask coming back untouched means "unchanged". Main
// thread.
#pragma once

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TButtonedEdit;
class TCMImport;

class TImportAccessSecurityForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TImportAccessSecurityForm(QWidget *AOwner = nullptr);

    inline static const QString PasswordMask = QStringLiteral("********");

    // Fills the dialog from the import (inside its access bracket).
    void LoadFrom(TCMImport &import);
    // Writes what the user changed back (inside its access bracket): a
    // password is written unless its edit still holds the untouched mask.
    void SaveTo(TCMImport &import) const;
    void btFileNameClick();
    // Whether a password edit's text replaces the stored password: always
    // once the user typed in it, else unless it is the mask shown for it.
    static bool PasswordReplaced(const QString &text, bool edited);

    QLabel *laSystemDBFile = nullptr, *laDBPassword = nullptr, *laLogonName = nullptr, *laLogonPassword = nullptr;
    QLineEdit *edSystemDBFile = nullptr, *edLogonName = nullptr;
    TButtonedEdit *edDBPassword = nullptr, *edLogonPassword = nullptr;
    QPushButton *btFileName = nullptr, *btOk = nullptr, *btCancel = nullptr;
    // The file dialog as the tests answer it: the start path in, the chosen
    // path out (empty for cancel).
    std::function<QString(const QString &start)> FChooseFile;

protected:
    void FormCreate() override;

private:
    // Whether the user edited the password since LoadFrom: a typed mask is a
    // new password, the mask left alone is none.
    bool FDBPasswordEdited = false;
    bool FLogonPasswordEdited = false;
};
