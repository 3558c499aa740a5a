#include "VFBase.h"

#include <QSet>

namespace {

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

} // namespace

void VFContextCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam)
{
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

void TVFContext::Initialize()
{
    CreateContextHandle();
    liveContexts().insert(static_cast<TVFContext *>(this));
    if (FVFContextHandle && meru::vf_contextRegisterCallback)
        meru::vf_contextRegisterCallback(FVFContextHandle, static_cast<TVFContext *>(this), &VFContextCallback);
    OnActiveDiagramChange = nullptr;
}

TVFContext::~TVFContext()
{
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
    if (FVFContext && TVFContext::IsLive(FVFContext))
        FVFContext->RemoveControl(this);
    FVFContext = nullptr;
    if (FVFControlHandle)
        FreeControlHandle();
    FVFControlHandle = nullptr;
}

TVFControl::~TVFControl()
{
    // The descendant has freed the library half; only the registry is left.
    liveControls().remove(static_cast<TVFControl *>(this));
}

bool TVFControl::IsLive(const void *AObject) { return AObject && liveControls().contains(AObject); }

double TVFControl::ScalingFactor() const
{
    return FVFControlHandle && meru::vf_controlGetScalingFactor ? meru::vf_controlGetScalingFactor(FVFControlHandle)
                                                                : 0.0;
}

TCursor TVFControl::ConvertVFCursor(std::int32_t cursor) { return static_cast<TCursor>(cursor); }

void TVFControl::HandleCallback(TVFMessage, quint64, qint64) {}

void TVFControl::ChangeScale(int M, int D, bool isDpiChange)
{
    if (D == 0)
        return;
    FScaleFactor = FScaleFactor * M / D;
    if (!isDpiChange || !FVFControlHandle || !meru::vf_controlGetScalingFactor || !meru::vf_controlSetScalingFactor)
        return;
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

void TVFDiagram::CreateDiagram()
{
    CreateDiagramHandle();
    if (FVFContext)
        FVFContext->AddDiagram(this);
}

void TVFDiagram::DestroyDiagram()
{
    if (FVFContext && TVFContext::IsLive(FVFContext))
        FVFContext->RemoveDiagram(this);
    FVFContext = nullptr;
    if (FVFDiagramHandle)
        FreeDiagramHandle();
    FVFDiagramHandle = nullptr;
}

TVFDiagram::~TVFDiagram() = default;

// TVFPrinter

TVFPrinter::TVFPrinter() : TVFControl(nullptr, nullptr)
{
    FPrintDialogForm = nullptr;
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
