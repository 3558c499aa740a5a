/*
 * Runs a print job page by page behind a small modal window with a message and a Cancel button.
 * Start posts PrintPages to the event loop and then enters the modal loop, which lets the pages go
 * out while the window is up. PrintPages, btCancelClick and FormCloseQuery work together through
 * two flags: FCancel asks the loop to stop, and FPrinting tells the close query that the loop is
 * still busy. FormCreate clears the printer, painter, diagram and page count, so a job filled in
 * before it runs is lost.
 */
#include "VFPrintDialog.h"

#include "DarkThemeControls.h"
#include "Localization.h"
#include "libmeru.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QThread>
#include <QTimer>

#include <exception>
#include <stdexcept>

namespace {

std::function<void(TVFPrintDialogForm *)> &observer()
{
    // One observer shared by every dialog, built on first use and empty until SetProgressObserver
    // is called.
    static std::function<void(TVFPrintDialogForm *)> instance;
    return instance;
}

} // namespace

void TVFPrintDialogForm::SetProgressObserver(std::function<void(TVFPrintDialogForm *)> AObserver)
{
    observer() = std::move(AObserver);
}

TVFPrintDialogForm::TVFPrintDialogForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VFPrintDialogForm"));
    setFixedSize(400, 86);
    laMessage = new TLabel(this);
    laMessage->setObjectName(QStringLiteral("laMessage"));
    laMessage->setGeometry(16, 16, 368, 20);
    btCancel = new TButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(162, 45, 75, 25);
    btCancel->setAutoDefault(false);
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
}

void TVFPrintDialogForm::FormCreate()
{
    PrintDialog = nullptr;
    Painter = nullptr;
    VFPrinter = nullptr;
    VFDiagram = nullptr;
    JobName.clear();
    TotalPages = 0;
    CurrentPage = 0;
    FCancel = false;
    FPrinting = false;
    FProgress.clear();
    FError.clear();
}

int TVFPrintDialogForm::Start()
{
    AfterConstruction();
    setWindowTitle(Localization::rsPrinting + QStringLiteral("..."));
    laMessage->clear();
    btCancel->setText(Localization::rsCancel);
    // The loop runs once the modal loop has started, so that the window is
    // shown and Cancel is reachable while pages go out.
    FPrinting = true;
    QTimer::singleShot(0, this, [this] {
        PrintPages();
        // Goes down before the modal result is set, so that a close query from here on is no
        // longer refused. The result is mrOk for a cancelled or failed job as well; Canceled and
        // Error tell those apart.
        FPrinting = false;
        SetModalResult(mrOk);
    });
    return ShowModal();
}

void TVFPrintDialogForm::PrintPages()
{
    // Without a page range the job runs from 1 to TotalPages; with one, the printer's own bounds
    // replace both ends.
    int startPage = 1;
    int endPage = TotalPages;
    if (PrintDialog && PrintDialog->printRange() == QPrinter::PageRange) {
        startPage = PrintDialog->fromPage();
        endPage = PrintDialog->toPage();
    }
    int counter = startPage;
    ZBool more = 0;
    try {
        while (!FCancel && PrintDialog && PrintDialog->printerState() != QPrinter::Aborted && Painter &&
               Painter->isActive()) {
            CurrentPage = counter;
            // The numbers shown count within the range, not the document: for pages 3 to 5, page 4
            // shows as 2 of 3.
            PrintProgress(FormatUIText(Localization::rsSendingToPrinter,
                                        {JobName, QString::number(counter - startPage + 1),
                                         QString::number(endPage - startPage + 1)}));
            // Cleared for each page, so that the loop ends after this one if the library function
            // is absent.
            more = 0;
            if (VFPrinter && VFDiagram && meru::vf_printerPrintNext)
                meru::vf_printerPrintNext(VFPrinter, VFDiagram, &more);
            ++counter;
            // Tested after printing and before newPage, so the last page is followed by no blank
            // sheet: for pages 3 to 5, counter is 6 once page 5 is out. It also means that a
            // TotalPages of 0 still prints one page.
            if (!more || counter > endPage)
                break;
            // Cancel and the close box are handled between pages; a cancelled
            // job starts no empty sheet.
            QCoreApplication::processEvents();
            if (FCancel)
                break;
            // An aborted printer is not an error here: newPage is skipped and the loop condition
            // ends the job.
            if (PrintDialog->printerState() != QPrinter::Aborted && !PrintDialog->newPage())
                throw std::runtime_error(Localization::rsPrinterCouldNotStartPage.toStdString());
        }
    } catch (const std::exception &error) {
        // Nothing may leave this function as an exception, since it is called from a timer inside
        // Qt's event loop.
        FError = QString::fromUtf8(error.what());
        if (PrintDialog)
            PrintDialog->abort();
    } catch (...) {
        FError = Localization::rsPrintJobFailed;
        if (PrintDialog)
            PrintDialog->abort();
    }
}

void TVFPrintDialogForm::PrintProgress(const QString &AText)
{
    FProgress = AText;
    // The label may be touched only on its own thread. The blocking call is kept for other threads
    // because it would deadlock on this one.
    if (QThread::currentThread() == thread())
        laMessage->setText(AText);
    else
        QMetaObject::invokeMethod(laMessage, [this, AText] { laMessage->setText(AText); },
                                  Qt::BlockingQueuedConnection);
    // Called after FProgress is set, so the observer can read the new text through Progress.
    if (observer())
        observer()(this);
}

void TVFPrintDialogForm::btCancelClick()
{
    laMessage->setText(Localization::rsCanceling);
    FCancel = true;
}

void TVFPrintDialogForm::FormCloseQuery(bool &CanClose)
{
    // While pages go out the window has to stay, so closing becomes a cancel request; the window
    // then ends when PrintPages returns.
    if (!FPrinting)
        return;
    CanClose = false;
    btCancelClick();
}
