// The crash-report dialog: when the core library meets an unexpected error,
// its report (product, version, system, then the library's text) is shown
// read-only with a button that copies all of it to the clipboard.
#pragma once

#include "BaseForm.h"

#include <QString>

class QAction;
class QLabel;
class TButton;
class TLabel;
class TMemo;

class TCrashErrorDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TCrashErrorDialogForm(QWidget *AOwner = nullptr);

    // The report: the product's name, "Version 3.0.8 (64-bit)", the
    // system's name and an empty line, each ended by CR LF, then the text.
    static QString BuildReport(const QString &AErrorText);
    void PrepareShow(const QString &AErrorText);

    QLabel *imgError = nullptr;
    TLabel *laMsgCrashReport = nullptr;
    TMemo *meError = nullptr;
    TButton *btCopy = nullptr;
    TButton *btClose = nullptr;
    QAction *acCopy = nullptr;

    void acCopyExecute();

protected:
    void FormCreate() override;
    void FormShow() override;
};

// Shows the dialog modally (through ExecModalDialog) for the error text and
// returns when it is closed. Main thread only.
void ShowCrashErrorDialog(const QString &AErrorText);
