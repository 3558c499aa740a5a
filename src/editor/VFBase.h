// The program's wrappers of libmeru's objects: a context (TVFContext), a
// window control (TVFControl), a diagram (TVFDiagram) and the printer control
// (TVFPrinter). Each registers itself as the user data of its library
// object's callback; the dispatchers below hand a message on only to a live
// wrapper of the expected kind.
//
// C++ calls no override from a constructor or destructor, so the steps that
// make and free the library object run from the most derived class:
// TVFControl descendants call CreateControl at the end of their constructor
// and DestroyControl at the start of their destructor (TVFView and TVFPrinter
// do), TVFDiagram descendants CreateDiagram and DestroyDiagram.
#pragma once

#include "libmeru.h"

#include <QObject>
#include <QWidget>

#include <functional>

class QPainter;
class QPrintDialog;
class QPrinter;
class TVFControl;
class TVFDiagram;
class TVFPrintDialogForm;

// A screen cursor: a stock shape or one of the program's own pictures.
using TCursor = QCursor;
inline constexpr Qt::CursorShape crDefault = Qt::ArrowCursor;
inline constexpr Qt::CursorShape crIBeam = Qt::IBeamCursor;
inline constexpr Qt::CursorShape crCross = Qt::CrossCursor;
inline constexpr Qt::CursorShape crHandPoint = Qt::PointingHandCursor;

using TActiveDiagramChange = std::function<void()>;
using TRightClickMenu = std::function<void(TVFControl *vfControl, const TVFDiagramRightClickParam &Param)>;
using TVFCursorToCursor = std::function<TCursor(std::int32_t cursor)>;

class TVFContext : public QObject
{
public:
    explicit TVFContext(QObject *AOwner = nullptr);
    ~TVFContext() override;

    void *VFContextHandle() const { return FVFContextHandle; }
    TActiveDiagramChange OnActiveDiagramChange;

    // Makes the library context, unless one was adopted (AdoptContextHandle).
    virtual void CreateContextHandle();
    // Frees the library context, unless it was adopted.
    virtual void FreeContextHandle();
    // vfMessageNotifyActiveDiagramChanged calls OnActiveDiagramChange; every
    // other message is ignored.
    virtual void HandleCallback(TVFMessage iMessage, quint64 wParam, qint64 lParam);
    // Library membership, with the wrapper's VFContext kept in step.
    virtual void AddControl(TVFControl *Control);
    virtual void RemoveControl(TVFControl *Control);
    virtual void AddDiagram(TVFDiagram *Diagram);
    virtual void RemoveDiagram(TVFDiagram *Diagram);
    virtual void setActiveDiagram(TVFControl *Control, TVFDiagram *Diagram);

    // Whether a pointer is a live context wrapper.
    static bool IsLive(const void *AObject);

protected:
    // For a context that another library made and keeps: the handle is used
    // as it is, never replaced and never freed here.
    TVFContext(QObject *AOwner, void *AdoptedContextHandle);

    void *FVFContextHandle = nullptr;

private:
    void Initialize();
    bool FAdopted = false;
};

class TVFControl : public QWidget
{
public:
    ~TVFControl() override;

    void *VFControlHandle() const { return FVFControlHandle; }
    TVFContext *VFContext() const { return FVFContext; }
    void SetVFContext(TVFContext *AContext) { FVFContext = AContext; }
    // Asked from the library.
    double ScalingFactor() const;
    TRightClickMenu OnRightClickMenu;
    TVFCursorToCursor OnVFCursorToCursor;

    virtual void CreateControlHandle() = 0;
    virtual void FreeControlHandle() = 0;
    // The library's cursor type as a cursor; here the number unchanged.
    virtual TCursor ConvertVFCursor(std::int32_t cursor);
    // Does nothing here.
    virtual void HandleCallback(TVFMessage iMessage, quint64 wParam, qint64 lParam);
    // The framework's rescaling: on a DPI change the library's scaling factor
    // is multiplied by M / D.
    virtual void ChangeScale(int M, int D, bool isDpiChange);

    void ActivateUseCase(std::int32_t useCase);
    void DeactivateUseCase(std::int32_t useCase);
    void ResetUseCases();

    // The control's scale as the framework keeps it: Qt paints in
    // device-independent pixels, so 1 unless ChangeScale moved it.
    double ScaleFactor() const { return FScaleFactor; }

    static bool IsLive(const void *AObject);

protected:
    TVFControl(QWidget *AOwner, TVFContext *AVFContext);
    // The library half: CreateControlHandle, the callback, joining the
    // context and the scaling factor.
    void CreateControl();
    // Leaves the context and frees the library half; safe to call twice.
    void DestroyControl();

    void *FVFControlHandle = nullptr;
    TVFContext *FVFContext = nullptr;
    bool FDestroying = false;

private:
    double FScaleFactor = 1.0;
};

class TVFDiagram
{
public:
    virtual ~TVFDiagram();

    void *VFDiagramHandle() const { return FVFDiagramHandle; }
    void SetVFDiagramHandle(void *AHandle) { FVFDiagramHandle = AHandle; }
    TVFContext *VFContext() const { return FVFContext; }
    void SetVFContext(TVFContext *AContext) { FVFContext = AContext; }

    virtual void CreateDiagramHandle() = 0;
    virtual void FreeDiagramHandle() = 0;

protected:
    explicit TVFDiagram(TVFContext *AVFContext);
    // CreateDiagramHandle, then joining the context.
    void CreateDiagram();
    // Leaves the context and frees the library diagram; safe to call twice.
    void DestroyDiagram();

    void *FVFDiagramHandle = nullptr;
    TVFContext *FVFContext = nullptr;
};

// The control the library prints through; made when the library asks for
// one. vfMessageGetPrintConfig is answered from the job's printer (its
// resolution, the painter open on it, the printable area and the margins in
// millimetres); vfMessageNotifyStartPrint runs the print flow: the print
// dialog (page range, copies), then the progress window, which drives the
// library page by page. A failure is shown to the user. The library frees
// its printer after the flow; this wrapper lets go of it then and is freed
// once the event is done.
class TVFPrinter : public TVFControl
{
public:
    TVFPrinter();
    ~TVFPrinter() override;

    void CreateControlHandle() override;
    void FreeControlHandle() override;
    void HandleCallback(TVFMessage iMessage, quint64 wParam, qint64 lParam) override;
    void StartPrintFlow(void *VFPrinter, const TVFPrintInfo &info);

    // Runs the print dialog; true for OK. By default QPrintDialog::exec;
    // tests choose the range and the output file instead.
    using TPrintDialogRunner = std::function<bool(QPrintDialog &dialog)>;
    static void SetPrintDialogRunner(TPrintDialogRunner ARunner);

    // The configuration record for a printer with a painter open on it.
    static TVFPrintConfig PrintConfig(QPrinter &printer, QPainter *painter, std::int32_t currentPage);

protected:
    TVFPrintDialogForm *FPrintDialogForm = nullptr;

private:
    QPrinter *FPrinter = nullptr;
    QPainter *FPainter = nullptr;
};

// The procedures handed to the library with a wrapper as user data.
void VFContextCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam);
void VFControlCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam);
