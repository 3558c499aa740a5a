// The progress window of a diagram print job. Start shows it modally and
// runs the page loop on the main thread inside its modal loop: for each page
// of the chosen range it shows "Sending <job> to printer (n/m)", asks
// libmeru to print the page (vf_printerPrintNext) and starts a new sheet,
// until libmeru says no page follows, the range ends, the job is aborted or
// the user cancels. Cancel (and the close box while printing) shows
// "Canceling..." and stops before the next page. An error inside the loop
// aborts the job; its text is kept for the print flow to show.
#pragma once

#include "BaseForm.h"

#include <QString>

class QPainter;
class QPrinter;
class TButton;
class TLabel;

class TVFPrintDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TVFPrintDialogForm(QWidget *AOwner = nullptr);

    TButton *btCancel = nullptr;
    TLabel *laMessage = nullptr;

    // What the job prints on: the dialog's printer (its range) and the
    // painter open on it.
    QPrinter *PrintDialog = nullptr;
    QPainter *Painter = nullptr;
    void *VFPrinter = nullptr;
    void *VFDiagram = nullptr;
    QString JobName;
    int TotalPages = 0;
    int CurrentPage = 0;

    QString Progress() const { return FProgress; }
    bool Canceled() const { return FCancel; }
    // The error that aborted the job, empty when none did.
    QString Error() const { return FError; }

    // Shows the window and prints; answers the modal result.
    int Start();
    void PrintProgress(const QString &AText);
    void btCancelClick();

    // Called with every progress text; tests watch the job through it.
    static void SetProgressObserver(std::function<void(TVFPrintDialogForm *)> AObserver);

protected:
    void FormCreate() override;
    void FormCloseQuery(bool &CanClose) override;

private:
    void PrintPages();

    bool FCancel = false;
    bool FPrinting = false;
    QString FProgress;
    QString FError;
};
