/*
 * Ties the lifetime of Qt-side wrapper objects to handles of the meru library and routes the
 * library's callbacks back to them. Contexts and controls enter a registry of live addresses when
 * they are set up and leave it before their handles are freed; the two callback functions consult
 * it before touching the user data. Controls and diagrams create their handle first and then join
 * a context, and leave the context before the handle goes. The library functions are reached
 * through pointers that are tested before each call, so a missing one skips that step. The printer
 * control adds a complete print job, during which it answers the library's questions about page
 * geometry.
 */
#include "VFBase.h"

#include "Localization.h"
#include "MessageDialogs.h"
#include "VFPrintDialog.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>

#include <exception>

namespace {

// Holds addresses only and owns nothing. Being a local static, the set is created on first use,
// whichever wrapper comes first.
QSet<const void *> &liveContexts()
{
    static QSet<const void *> contexts;
    return contexts;
}

QSet<const void *> &liveControls()
{
    static QSet<const void *> controls;
    return controls;
}

// Empty until SetPrintDialogRunner fills it; while it is empty, StartPrintFlow runs the dialog
// itself.
TVFPrinter::TPrintDialogRunner &printDialogRunner()
{
    static TVFPrinter::TPrintDialogRunner runner;
    return runner;
}

constexpr double MillimetresPerInch = 25.4;

} // namespace

void VFContextCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    // The pointer is only compared with the registry before the cast, never dereferenced, so a
    // message that arrives after the wrapper has gone is dropped.
    if (TVFContext::IsLive(userData))
        static_cast<TVFContext *>(userData)->HandleCallback(TVFMessage(message), wParam, lParam);
}

void VFControlCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    if (TVFControl::IsLive(userData))
        static_cast<TVFControl *>(userData)->HandleCallback(TVFMessage(message), wParam, lParam);
}

// TVFContext

TVFContext::TVFContext(QObject *AOwner) : QObject(AOwner) { Initialize(); }

TVFContext::TVFContext(QObject *AOwner, void *AdoptedContextHandle)
    : QObject(AOwner), FVFContextHandle(AdoptedContextHandle), FAdopted(AdoptedContextHandle != nullptr)
{
    Initialize();
}

// Runs from the constructors, so CreateContextHandle resolves to the version of this class even if
// a descendant overrides it. The handle has to exist before the callback can be registered on it.
// An adopted null handle does not count as adopted, and a context is created as usual.
void TVFContext::Initialize()
{
    CreateContextHandle();
    // The registry and the library receive the same TVFContext pointer as void*; the lookup and
    // the cast back in VFContextCallback depend on that.
    liveContexts().insert(static_cast<TVFContext *>(this));
    if (FVFContextHandle && meru::vf_contextRegisterCallback)
        meru::vf_contextRegisterCallback(FVFContextHandle, static_cast<TVFContext *>(this), &VFContextCallback);
    OnActiveDiagramChange = nullptr;
}

TVFContext::~TVFContext()
{
    // Leaving the registry first means that a callback raised while the library frees the context
    // no longer reaches this half-destroyed object.
    liveContexts().remove(static_cast<TVFContext *>(this));
    FreeContextHandle();
}

bool TVFContext::IsLive(const void *AObject) { return AObject && liveContexts().contains(AObject); }

void TVFContext::CreateContextHandle()
{
    if (!FAdopted && meru::vf_contextCreate)
        FVFContextHandle = meru::vf_contextCreate();
}

void TVFContext::FreeContextHandle()
{
    if (FAdopted)
        return;
    if (FVFContextHandle && meru::vf_contextFree)
        meru::vf_contextFree(FVFContextHandle);
    FVFContextHandle = nullptr;
}

void TVFContext::HandleCallback(TVFMessage iMessage, quint64, qint64)
{
    if (iMessage == vfMessageNotifyActiveDiagramChanged && OnActiveDiagramChange)
        OnActiveDiagramChange();
}

void TVFContext::AddControl(TVFControl *Control)
{
    if (!Control)
        return;
    if (meru::vf_contextAddControl)
        meru::vf_contextAddControl(FVFContextHandle, Control->VFControlHandle());
    // The wrapper's link is set even when the library function is missing, so the control can
    // still find its context.
    Control->SetVFContext(this);
}

void TVFContext::RemoveControl(TVFControl *Control)
{
    if (!Control)
        return;
    if (meru::vf_contextRemoveControl)
        meru::vf_contextRemoveControl(FVFContextHandle, Control->VFControlHandle());
    Control->SetVFContext(nullptr);
}

void TVFContext::AddDiagram(TVFDiagram *Diagram)
{
    if (!Diagram)
        return;
    if (meru::vf_contextAddDiagram)
        meru::vf_contextAddDiagram(FVFContextHandle, Diagram->VFDiagramHandle());
    Diagram->SetVFContext(this);
}

void TVFContext::RemoveDiagram(TVFDiagram *Diagram)
{
    if (!Diagram)
        return;
    if (meru::vf_contextRemoveDiagram)
        meru::vf_contextRemoveDiagram(FVFContextHandle, Diagram->VFDiagramHandle());
    Diagram->SetVFContext(nullptr);
}

void TVFContext::setActiveDiagram(TVFControl *Control, TVFDiagram *Diagram)
{
    // A null control or diagram is passed on as a null handle instead of being ignored, unlike in
    // the add and remove methods.
    if (meru::vf_contextSetActiveDiagram)
        meru::vf_contextSetActiveDiagram(FVFContextHandle, Control ? Control->VFControlHandle() : nullptr,
                                         Diagram ? Diagram->VFDiagramHandle() : nullptr);
}

// TVFControl

TVFControl::TVFControl(QWidget *AOwner, TVFContext *AVFContext) : QWidget(AOwner), FVFContext(AVFContext)
{
    OnRightClickMenu = nullptr;
    OnVFCursorToCursor = nullptr;
}

// The order matters: AddControl passes the control's handle to the library, so the handle must
// exist by then. The registry entry precedes the callback registration, so a message sent during
// registration is already delivered.
void TVFControl::CreateControl()
{
    CreateControlHandle();
    liveControls().insert(static_cast<TVFControl *>(this));
    if (FVFControlHandle && meru::vf_controlRegisterCallback)
        meru::vf_controlRegisterCallback(FVFControlHandle, static_cast<TVFControl *>(this), &VFControlCallback);
    if (FVFContext)
        FVFContext->AddControl(this);
    if (FVFControlHandle && meru::vf_controlSetScalingFactor)
        meru::vf_controlSetScalingFactor(FVFControlHandle, ScaleFactor());
}

void TVFControl::DestroyControl()
{
    FDestroying = true;
    liveControls().remove(static_cast<TVFControl *>(this));
    // The context is a raw pointer and may have been destroyed before the control, so it is looked
    // up in the registry before use.
    if (FVFContext && TVFContext::IsLive(FVFContext))
        FVFContext->RemoveControl(this);
    FVFContext = nullptr;
    if (FVFControlHandle)
        FreeControlHandle();
    // With the context and the handle both null, a second call finds nothing left to leave or
    // free.
    FVFControlHandle = nullptr;
}

TVFControl::~TVFControl()
{
    // The descendant has freed the library half; only the registry is left.
    liveControls().remove(static_cast<TVFControl *>(this));
}

bool TVFControl::IsLive(const void *AObject) { return AObject && liveControls().contains(AObject); }

// Returns 0.0 when there is no handle or no library function, so callers must not divide by the
// result unchecked.
double TVFControl::ScalingFactor() const
{
    return FVFControlHandle && meru::vf_controlGetScalingFactor ? meru::vf_controlGetScalingFactor(FVFControlHandle)
                                                                : 0.0;
}

TCursor TVFControl::ConvertVFCursor(std::int32_t cursor) { return QCursor(static_cast<Qt::CursorShape>(cursor)); }

void TVFControl::HandleCallback(TVFMessage, quint64, qint64) {}

void TVFControl::ChangeScale(int M, int D, bool isDpiChange)
{
    if (D == 0)
        return;
    // Evaluated from left to right in double, so no integer division occurs: 1.0 * 144 / 96 gives
    // 1.5, whereas M / D alone would give 1.
    FScaleFactor = FScaleFactor * M / D;
    if (!isDpiChange || !FVFControlHandle || !meru::vf_controlGetScalingFactor || !meru::vf_controlSetScalingFactor)
        return;
    // The library's factor is scaled from its own current value, not replaced by FScaleFactor, so
    // the two may differ.
    const double factor = meru::vf_controlGetScalingFactor(FVFControlHandle);
    meru::vf_controlSetScalingFactor(FVFControlHandle, factor * M / D);
}

void TVFControl::ActivateUseCase(std::int32_t useCase)
{
    if (meru::vf_controlActivateUseCase)
        meru::vf_controlActivateUseCase(FVFControlHandle, useCase);
}

void TVFControl::DeactivateUseCase(std::int32_t useCase)
{
    if (meru::vf_controlDeactivateUseCase)
        meru::vf_controlDeactivateUseCase(FVFControlHandle, useCase);
}

void TVFControl::ResetUseCases()
{
    if (meru::vf_controlResetUseCases)
        meru::vf_controlResetUseCases(FVFControlHandle);
}

// TVFDiagram

TVFDiagram::TVFDiagram(TVFContext *AVFContext) : FVFContext(AVFContext) {}

// The handle comes first because AddDiagram passes it to the library. Diagrams register no
// callback and have no registry of their own.
void TVFDiagram::CreateDiagram()
{
    CreateDiagramHandle();
    if (FVFContext)
        FVFContext->AddDiagram(this);
}

void TVFDiagram::DestroyDiagram()
{
    // A diagram may outlive its context; the registry tells whether the stored pointer can still
    // be used.
    if (FVFContext && TVFContext::IsLive(FVFContext))
        FVFContext->RemoveDiagram(this);
    FVFContext = nullptr;
    if (FVFDiagramHandle)
        FreeDiagramHandle();
    FVFDiagramHandle = nullptr;
}

// Frees nothing itself. The descendant must have called DestroyDiagram by now, because
// FreeDiagramHandle is pure virtual in this class.
TVFDiagram::~TVFDiagram() = default;

// TVFPrinter

TVFPrinter::TVFPrinter() : TVFControl(nullptr, nullptr)
{
    FPrintDialogForm = nullptr;
    // There is no context to join and no parent widget to delete this object; after a print flow,
    // deleteLater does that.
    CreateControl();
}

TVFPrinter::~TVFPrinter() { DestroyControl(); }

void TVFPrinter::CreateControlHandle()
{
    if (meru::vf_printerCreate)
        FVFControlHandle = meru::vf_printerCreate();
}

void TVFPrinter::FreeControlHandle()
{
    if (FVFControlHandle && meru::vf_printerFree)
        meru::vf_printerFree(FVFControlHandle);
    FVFControlHandle = nullptr;
}

// One runner serves all printers in the process. Passing an empty function brings back the normal
// dialog.
void TVFPrinter::SetPrintDialogRunner(TPrintDialogRunner ARunner) { printDialogRunner() = std::move(ARunner); }

// Margins are the gaps between the full page and its printable area, converted from pixels to
// millimetres. At 600 dpi, a page 5100 wide with a printable area 4650 wide starting at 150 has a
// left margin of 150 / 600 * 25.4 = 6.35 and a right margin of (5100 - 4800) / 600 * 25.4 = 12.7.
// If a resolution is 0, the margins in that direction stay 0.
TVFPrintConfig TVFPrinter::PrintConfig(QPrinter &printer, QPainter *painter, std::int32_t currentPage)
{
    TVFPrintConfig config{};
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    config.dpi = dpiX;
    config.deviceContext = painter;
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    config.pageWidth = paint.width();
    config.pageHeight = paint.height();
    const int offsetX = paint.left() - paper.left();
    const int offsetY = paint.top() - paper.top();
    if (dpiX > 0) {
        config.leftMargin = double(offsetX) / dpiX * MillimetresPerInch;
        config.rightMargin = double(paper.width() - (config.pageWidth + offsetX)) / dpiX * MillimetresPerInch;
    }
    // The vertical margins are measured in the vertical resolution.
    if (dpiY > 0) {
        config.topMargin = double(offsetY) / dpiY * MillimetresPerInch;
        config.bottomMargin = double(paper.height() - (config.pageHeight + offsetY)) / dpiY * MillimetresPerInch;
    }
    config.currentPage = currentPage;
    return config;
}

void TVFPrinter::HandleCallback(TVFMessage iMessage, quint64 wParam, qint64 lParam)
{
    if (iMessage == vfMessageGetPrintConfig) {
        // The meaning of the parameters depends on the message: here wParam is the address of the
        // record to fill, while for the start of printing it is the library's printer and lParam
        // points to the job's details.
        auto *config = reinterpret_cast<TVFPrintConfig *>(wParam);
        if (!config)
            return;
        // Outside a running job there is no printer to measure, so the library gets a zeroed
        // record.
        if (!FPrinter) {
            *config = TVFPrintConfig{};
            return;
        }
        *config = PrintConfig(*FPrinter, FPainter, FPrintDialogForm ? FPrintDialogForm->CurrentPage : 0);
    } else if (iMessage == vfMessageNotifyStartPrint) {
        const auto *info = reinterpret_cast<const TVFPrintInfo *>(lParam);
        if (info)
            StartPrintFlow(reinterpret_cast<void *>(wParam), *info);
    }
}

void TVFPrinter::StartPrintFlow(void *VFPrinter, const TVFPrintInfo &info)
{
    QString failure;
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(info.paperOrientation == vfLandscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
        QPrintDialog dialog(&printer);
        // A reported total of 0 pages still gives the valid range 1 to 1.
        dialog.setMinMax(1, std::max(1, info.totalNumOfPage));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        const bool accepted = printDialogRunner() ? printDialogRunner()(dialog) : dialog.exec() == QDialog::Accepted;
        // Cancelling skips the job and leaves failure empty, so the user sees no message.
        if (accepted) {
            printer.setDocName(Localization::rsDiagram);
            QPainter painter;
            if (!painter.begin(&printer))
                throw std::runtime_error(Localization::rsPrinterCouldNotStartJob.toStdString());
            // From here until the job ends, requests for the print configuration are answered from
            // these locals, so both pointers must be set before the form starts driving the
            // library.
            FPrinter = &printer;
            FPainter = &painter;
            auto *form = new TVFPrintDialogForm();
            FPrintDialogForm = form;
            form->AfterConstruction();
            form->PrintDialog = &printer;
            form->Painter = &painter;
            form->VFPrinter = VFPrinter;
            form->VFDiagram = info.diagram;
            form->JobName = Localization::rsDiagram;
            form->TotalPages = info.totalNumOfPage;
            // Caught here and not only by the outer handler, so that the form is still freed and
            // the painter ended after a failed Start.
            try {
                form->Start();
            } catch (...) {
                failure = Localization::rsPrintJobFailed;
            }
            // An exception from Start takes precedence over the error the form recorded.
            failure = failure.isEmpty() ? form->Error() : failure;
            // Cleared before Free, so that a configuration request arriving meanwhile does not
            // read the page number from a form being freed.
            FPrintDialogForm = nullptr;
            form->Free();
            painter.end();
            FPainter = nullptr;
            FPrinter = nullptr;
        }
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = Localization::rsPrintJobFailed;
    }
    // Repeated for the paths that left the block by an exception: the printer and the painter were
    // locals in it and no longer exist.
    FPrinter = nullptr;
    FPainter = nullptr;
    // The library frees its printer when this flow returns: the wrapper lets
    // go of the handle and goes once the library is done with the event.
    FDestroying = true;
    // With the handle null, the DestroyControl call in the destructor does not free the library's
    // printer a second time.
    FVFControlHandle = nullptr;
    deleteLater();
    if (!failure.isEmpty())
        ShowErrorMessage(failure);
}
