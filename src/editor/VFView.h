// The zoomable diagram view: a window in which libmeru draws a diagram and
// takes its input. Qt's events reach the library as window messages
// (MeruAbi.h); what the library consumes Qt never sees.
#pragma once

#include "VFBase.h"

#include <QStringList>

#include <optional>

class TVFView;

using TVFControlHandler = std::function<void(TVFView *Sender)>;
using TVFZoomRatioChanged = std::function<void(TVFView *Sender)>;
// Answers an input request: the values, in field order, or nothing to send no
// reply.
using TVFOnInputValue = std::function<std::optional<QStringList>(
    const QString &Title, const QString &Message, const QStringList &Labels, const QStringList &DefaultValues,
    int FocusIndex)>;
// The single-line prompt asked when no OnInputValue is set: true with the
// text when the user confirmed.
using TVFInputQuery =
    std::function<bool(QWidget *Parent, const QString &Caption, const QString &Prompt, QString &Value)>;

enum TAlign { alNone, alClient };

class TVFView : public TVFControl
{
public:
    TVFView(QWidget *AOwner, TVFContext *AVFContext);
    ~TVFView() override;

    TVFControlHandler vfControlHandler;
    bool AllowFocus() const { return FAllowFocus; }
    void SetAllowFocus(bool AValue) { FAllowFocus = AValue; }
    TVFZoomRatioChanged OnZoomRatioChanged;
    TVFOnInputValue OnInputValue;
    // alClient keeps the view as large as its parent's client area.
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign AValue);
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    // Past the diagram's own extent the view shows its base colour, which
    // must be the background of the theme in use.
    void ApplyThemeBackground();

    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    void Zoom(double ZoomPercent);
    void SetZoomRatio(double zoomRatio);
    double GetZoomRatio() const;
    void BeginExternalDrag();
    void EndExternalDrag();
    void UpdateExternalDrag(const QPoint &pos, bool isDrop);

    void CreateControlHandle() override;
    void FreeControlHandle() override;
    // 0 default, 1 I-beam, 2 cross, 3 hand; other types through
    // OnVFCursorToCursor when set, else the default cursor.
    TCursor ConvertVFCursor(std::int32_t cursor) override;
    void HandleCallback(TVFMessage iMessage, quint64 wParam, qint64 lParam) override;

    // One window message: true when it was handled here or by the library,
    // false when the framework's own handling should follow. Result carries
    // the answer of VFWM_GETDLGCODE.
    struct TMessage {
        quint32 Msg = 0;
        quint64 WParam = 0;
        qint64 LParam = 0;
        qint64 Result = 0;
    };
    virtual bool WndProc(TMessage &Message);

    // The prompt of input requests without OnInputValue; QInputDialog unless
    // replaced.
    static void SetInputQuery(TVFInputQuery AQuery);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool HandleEvent(QEvent *e);
    void DeliverRightClick(const TVFDiagramRightClickParam &Param);
    void DeliverInput(const TVFInputRequest &Request, const QString &Title, const QString &Message,
                      const QStringList &Labels, const QStringList &Defaults);
    void Reply(quint64 Word1, const QStringList &Values, quint64 Word2);
    void FollowParent();

    // The keys and buttons of the event being handed to the library, which
    // asks for them while it handles it.
    bool FInEvent = false;
    Qt::KeyboardModifiers FEventModifiers;
    Qt::MouseButtons FEventButtons;

    bool FAllowFocus = true;
    TVFPrintDialogForm *FPrintDialogForm = nullptr;
    TAlign FAlign = alNone;
    QWidget *FWatchedParent = nullptr;
};
