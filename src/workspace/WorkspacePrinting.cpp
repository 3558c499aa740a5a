/*
 * Takes the object of the active designer tab to a printer or a file in three hops. The main
 * thread reads the handles and the caption from the window, a worker asks the core whether the
 * object can be printed, and the main thread then asks for a path unless the target is the
 * printer. A further worker makes the output. The format is turned into the core's print kind,
 * extension and dialog filter by one table, and the dialog can be exchanged through a chooser held
 * for the whole process.
 */
#include "WorkspacePrinting.h"

#include "CCZelmora.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DialogServices.h"
#include "Localization.h"
#include "WorkspaceDesignerTabs.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QFileDialog>
#include <QPointer>

using namespace libkorInterface;

namespace {

struct TFormatRow {
    TCMChartsPrintType Kind;
    const char *Extension;
    const char *Filter; // nil for the catalogue's PDF filter
};

// The printer, and a value outside the enum, reach the last return: its strings are empty rather
// than null, so they can be converted without a check.
TFormatRow RowOf(TPrintOutputFormat format)
{
    switch (format) {
    case TPrintOutputFormat::pfJPG: return {ChartsPrintTypeJPG, "jpg", "JPG (*.jpg)"};
    case TPrintOutputFormat::pfPDF: return {ChartsPrintTypePDF, "pdf", nullptr};
    case TPrintOutputFormat::pfPNG: return {ChartsPrintTypePNG, "png", "PNG (*.png)"};
    case TPrintOutputFormat::pfSVG: return {ChartsPrintTypeSVG, "svg", "SVG (*.svg)"};
    case TPrintOutputFormat::pfPrinter: break;
    }
    return {ChartsPrintTypePrinter, "", ""};
}

QString ChooseFileDefault(QWidget *owner, const QString &filter, const QString &extension, const QString &proposedName)
{
    // A bare name would put the file in whatever folder the program was
    // started from; exports go to the user's documents unless they choose.
    QFileDialog dialog(owner, QString(), UserDocumentsFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one, so "Sales" becomes "Sales.png" in a PNG
    // export.
    dialog.setDefaultSuffix(extension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(proposedName);
    // Cancel and an accepted dialog without a file both answer an empty string, which
    // InternalPrint takes as "write nothing".
    if (ExecKeepingKeyboard(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

TPrintFileChooser &FileChooser()
{
    // Built on first use, so it is ready whenever SetPrintFileChooser or an export first asks for
    // it.
    static TPrintFileChooser chooser = ChooseFileDefault;
    return chooser;
}

// The lambda holds its own copy of the path, which keeps constData valid for the whole core call;
// for the printer it points to an empty string, not to null.
void PrintOnWorker(void *service, void *object, TCMChartsPrintType kind, const QByteArray &path)
{
    ThreadCenter->StartThread([service, object, kind, path] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormPrintObject(service, object, kind, path.constData());
    });
}

} // namespace

void SetPrintFileChooser(TPrintFileChooser chooser)
{
    // An empty chooser brings the file dialog back, so the stored function can always be called.
    FileChooser() = chooser ? std::move(chooser) : TPrintFileChooser(ChooseFileDefault);
}

void InternalPrint(TChartsWorkspaceDesignForm *window, TPrintOutputFormat format)
{
    if (!window || !ThreadCenter || !window->DesignerTabs())
        return;
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab());
    if (!designer || (designer->DesignerKind() != TChartsObjectKind::Chart &&
                      designer->DesignerKind() != TChartsObjectKind::Dashboard))
        return;
    void *object = designer->ObjectHandle();
    void *service = window->FormServiceHandle();
    if (!object || !service)
        return;
    // The window is a main window of its own: it is followed by a guarded
    // pointer while the check runs.
    const QPointer<TChartsWorkspaceDesignForm> alive(window);
    // Copied while the designer is at hand, as the later steps no longer go through the tab.
    const QString caption = designer->Caption();
    ThreadCenter->StartThread([alive, service, object, format, caption] {
        TCCZelmora *core = CoreFacade;
        if (!core || !core->chartsWorkspaceFormCanPrintObject(service, object))
            return;
        ThreadCenter->Synchronize([alive, service, object, format, caption] {
            // A window closed during the check ends the export here, before a dialog could be
            // given a dead owner.
            TChartsWorkspaceDesignForm *window = alive.data();
            if (!window)
                return;
            const TFormatRow row = RowOf(format);
            // The printer needs no file name, so it skips the dialog and passes an empty path.
            if (format == TPrintOutputFormat::pfPrinter) {
                PrintOnWorker(service, object, row.Kind, QByteArray());
                return;
            }
            const QString extension = QString::fromLatin1(row.Extension);
            // The PDF filter is the one that names its files in words.
            const QString filter = row.Filter ? QString::fromLatin1(row.Filter) : Localization::rsPDFFilesFilter;
            const QString path = FileChooser()(window, filter, extension, caption + QLatin1Char('.') + extension);
            if (!path.isEmpty())
                PrintOnWorker(service, object, row.Kind, path.toUtf8());
        });
    });
}
