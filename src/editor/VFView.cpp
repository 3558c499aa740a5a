/*
 * Hosts a diagram control of the library in a Qt widget and translates in both directions. Qt
 * events enter through event, which records keys and buttons, and HandleEvent, which turns them
 * into window messages for WndProc; what the library does not consume goes on to the base class.
 * The library calls back through HandleCallback, which answers size and key queries at once but
 * queues menus and input prompts until its call has returned. Answers to prompts go back through
 * Reply. The library's functions are pointers that may be null, so each is tested before it is
 * called.
 */
#include "VFView.h"

#include "DarkTheme.h"
#include "ThemeColors.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QWheelEvent>

namespace {

// Flags of the Windows dialog-code answer: WndProc sets them and focusNextPrevChild tests the Tab
// one.
constexpr qint64 DLGC_WANTARROWS = 1;
constexpr qint64 DLGC_WANTTAB = 2;
constexpr qint64 DLGC_WANTCHARS = 128;

TVFInputQuery &inputQuery()
{
    // The default prompt writes value only on confirmation, so a cancelled prompt leaves the
    // caller's text as it was. The function is shared by all views.
    static TVFInputQuery query = [](QWidget *parent, const QString &caption, const QString &prompt, QString &value) {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = text;
        return ok;
    };
    return query;
}

quint32 mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    quint32 keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= VFMK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= VFMK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= VFMK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= VFMK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= VFMK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= VFMK_ALT;
    return keys;
}

// The virtual-key code of a Qt key; 0 for keys the library has no code for.
quint32 virtualKey(const QKeyEvent *e)
{
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return quint32(key); // the same codes
    // F1 to F24 are consecutive in both numberings, so F5 becomes 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + quint32(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return VFVK_ESCAPE;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return VFVK_PRIOR;
    case Qt::Key_PageDown: return VFVK_NEXT;
    case Qt::Key_End: return VFVK_END;
    case Qt::Key_Home: return VFVK_HOME;
    case Qt::Key_Left: return VFVK_LEFT;
    case Qt::Key_Up: return VFVK_UP;
    case Qt::Key_Right: return VFVK_RIGHT;
    case Qt::Key_Down: return VFVK_DOWN;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return VFVK_DELETE;
    // Plus and Equal usually share a key on the main block, so both give one code there; the
    // keypad modifier selects the separate keypad codes.
    case Qt::Key_Plus:
    case Qt::Key_Equal: return keypad ? VFVK_ADD : VFVK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VFVK_SUBTRACT : VFVK_OEM_MINUS;
    default: return 0;
    }
}

// Qt reports the second press of a double click as MouseButtonDblClick instead of a press. Only
// the left button has a message for it here, so for the right and middle buttons it is sent as a
// plain down; otherwise that press would be lost. Other buttons give 0, which makes HandleEvent
// leave the event to Qt.
quint32 buttonMessage(QEvent::Type type, Qt::MouseButton button)
{
    const bool down = type == QEvent::MouseButtonPress;
    switch (button) {
    case Qt::LeftButton:
        return type == QEvent::MouseButtonDblClick ? VFWM_LBUTTONDBLCLK : down ? VFWM_LBUTTONDOWN : VFWM_LBUTTONUP;
    case Qt::RightButton:
        return down || type == QEvent::MouseButtonDblClick ? VFWM_RBUTTONDOWN : VFWM_RBUTTONUP;
    case Qt::MiddleButton:
        return down || type == QEvent::MouseButtonDblClick ? VFWM_MBUTTONDOWN : VFWM_MBUTTONUP;
    default:
        return 0;
    }
}

QString fromUtf8OrEmpty(const char *text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace

TVFView::TVFView(QWidget *AOwner, TVFContext *AVFContext) : TVFControl(AOwner, AVFContext)
{
    CreateControl();
    vfControlHandler = nullptr;
    OnZoomRatioChanged = nullptr;
    OnInputValue = nullptr;
    FPrintDialogForm = nullptr;
    FAllowFocus = true;
    setFocusPolicy(Qt::TabFocus); // a click takes the focus through AllowFocus
    // Without tracking, Qt sends moves only while a button is held, and the library would miss
    // plain hovering.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint event, so the painting has to cover the
    // whole dirty area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetAlign(alClient);
}

TVFView::~TVFView()
{
    // The filter is taken off first, so that the parent's events no longer reach a view that is
    // being torn down.
    if (FWatchedParent)
        FWatchedParent->removeEventFilter(this);
    DestroyControl();
}

void TVFView::SetInputQuery(TVFInputQuery AQuery) { inputQuery() = std::move(AQuery); }

void TVFView::SetAlign(TAlign AValue)
{
    FAlign = AValue;
    FollowParent();
}

void TVFView::FollowParent()
{
    QWidget *parent = parentWidget();
    // The event filter moves along with the parent, so that resizes of a former parent no longer
    // affect the view. A null parent just ends the watching.
    if (FWatchedParent != parent) {
        if (FWatchedParent)
            FWatchedParent->removeEventFilter(this);
        FWatchedParent = parent;
        if (FWatchedParent)
            FWatchedParent->installEventFilter(this);
    }
    // Fitted at once, because the parent sends no resize event merely for gaining a child or for a
    // changed alignment.
    if (FAlign == alClient && parent)
        setGeometry(parent->contentsRect());
}

bool TVFView::eventFilter(QObject *watched, QEvent *e)
{
    // A widget already has its new size when its resize event is delivered, so contentsRect is up
    // to date here.
    if (watched == FWatchedParent && e->type() == QEvent::Resize && FAlign == alClient)
        setGeometry(FWatchedParent->contentsRect());
    return TVFControl::eventFilter(watched, e);
}

void TVFView::CreateControlHandle()
{
    if (meru::vf_viewCreate)
        FVFControlHandle = meru::vf_viewCreate();
}

void TVFView::FreeControlHandle()
{
    if (FVFControlHandle && meru::vf_viewFree)
        meru::vf_viewFree(FVFControlHandle);
    // Cleared even when the free function is absent, so a second call does nothing and WndProc
    // stops forwarding messages.
    FVFControlHandle = nullptr;
}

void TVFView::ZoomIn()
{
    if (meru::vf_viewZoomIn)
        meru::vf_viewZoomIn(FVFControlHandle);
}

void TVFView::ZoomOut()
{
    if (meru::vf_viewZoomOut)
        meru::vf_viewZoomOut(FVFControlHandle);
}

void TVFView::ZoomReset()
{
    if (meru::vf_viewZoomReset)
        meru::vf_viewZoomReset(FVFControlHandle);
}

// Takes percent where the library takes a factor: 150 becomes 1.5.
void TVFView::Zoom(double ZoomPercent) { SetZoomRatio(ZoomPercent / 100.0); }

void TVFView::SetZoomRatio(double zoomRatio)
{
    if (meru::vf_viewSetZoomRatio)
        meru::vf_viewSetZoomRatio(FVFControlHandle, zoomRatio);
}

double TVFView::GetZoomRatio() const
{
    // Answers 0.0 when the library function is absent, so a caller must not divide by the result
    // unchecked.
    return meru::vf_viewGetZoomRatio ? meru::vf_viewGetZoomRatio(FVFControlHandle) : 0.0;
}

void TVFView::BeginExternalDrag()
{
    if (meru::vf_viewBeginExternalDrag)
        meru::vf_viewBeginExternalDrag(FVFControlHandle);
}

void TVFView::EndExternalDrag()
{
    if (meru::vf_viewEndExternalDrag)
        meru::vf_viewEndExternalDrag(FVFControlHandle);
}

void TVFView::UpdateExternalDrag(const QPoint &pos, bool isDrop)
{
    TVFControlPoint point; // internal is true
    point.x = pos.x();
    point.y = pos.y();
    if (meru::vf_viewUpdateExternalDrag)
        meru::vf_viewUpdateExternalDrag(FVFControlHandle, &point, isDrop ? 1 : 0);
}

TCursor TVFView::ConvertVFCursor(std::int32_t cursor)
{
    switch (cursor) {
    case vfCursorDefault: return crDefault;
    case vfCursorIBeam: return crIBeam;
    case vfCursorCross: return crCross;
    case vfCursorHandPoint: return crHandPoint;
    default: return OnVFCursorToCursor ? OnVFCursorToCursor(cursor) : crDefault;
    }
}

void TVFView::HandleCallback(TVFMessage iMessage, quint64 wParam, qint64 lParam)
{
    switch (iMessage) {
    case vfMessageGetControlSize:
    case vfMessageGetDisplaySize: {
        // For the queries, wParam is the address of a result that has to be filled before
        // returning. A view without a parent reports 0 by 0.
        auto *size = reinterpret_cast<TVFControlSize *>(wParam);
        if (!size)
            return;
        const bool placed = parentWidget() != nullptr;
        size->width = placed ? width() : 0;
        size->height = placed ? height() : 0;
        return;
    }
    case vfMessageGetWin32Handle:
        // Despite the message's name, the handle given out is the QWidget pointer, the same one
        // WndProc passes along. The cast to QWidget comes before the conversion to void, because a
        // base class may lie at another address than the whole object.
        if (wParam && parentWidget())
            *reinterpret_cast<void **>(wParam) = static_cast<QWidget *>(this);
        return;
    case vfMessageGetKeyMask: {
        if (!wParam)
            return;
        // Inside an event the state recorded from that event is used, since the live state may
        // have moved on by the time it is handled. Outside one, the current state is queried.
        const Qt::KeyboardModifiers modifiers =
            FInEvent ? FEventModifiers : QGuiApplication::queryKeyboardModifiers();
        const Qt::MouseButtons buttons = FInEvent ? FEventButtons : QGuiApplication::mouseButtons();
        quint32 mask = 0;
        if (modifiers & Qt::ShiftModifier)
            mask |= vfKeyMaskShift;
        if (modifiers & Qt::ControlModifier)
            mask |= vfKeyMaskCtrl;
        if (modifiers & Qt::AltModifier)
            mask |= vfKeyMaskAlt;
        if (buttons & Qt::LeftButton)
            mask |= vfKeyMaskLeftButton;
        if (buttons & Qt::RightButton)
            mask |= vfKeyMaskRightButton;
        if (buttons & Qt::MiddleButton)
            mask |= vfKeyMaskMiddleButton;
        *reinterpret_cast<std::uint32_t *>(wParam) = mask;
        return;
    }
    case vfMessageNotifyCursorChanged:
        // Qt shows a widget's new cursor at once.
        setCursor(ConvertVFCursor(std::int32_t(lParam)));
        return;
    case vfMessageNotifyScaleChanged:
        if (OnZoomRatioChanged)
            OnZoomRatioChanged(this);
        return;
    case vfMessageNotifyRightClickMenu: {
        if (!OnRightClickMenu || !wParam)
            return;
        // Set only when a handler exists, and within the call itself, before the menu event is
        // queued.
        if (meru::vf_controlSetHasContextMenu)
            meru::vf_controlSetHasContextMenu(FVFControlHandle, 1);
        // Copied because the queued call runs later, when the memory behind wParam may no longer
        // be valid. With this as the context object, Qt drops the call if the view is destroyed
        // first.
        const TVFDiagramRightClickParam copy = *reinterpret_cast<const TVFDiagramRightClickParam *>(wParam);
        // Never inside the library's call: the event runs once it returned.
        QMetaObject::invokeMethod(this, [this, copy] { DeliverRightClick(copy); }, Qt::QueuedConnection);
        return;
    }
    case vfMessageNotifyInput: {
        if (!wParam)
            return;
        // The copy still holds the library's text pointers, which may be stale once the queued
        // call runs. The texts are therefore converted here, and DeliverInput uses only the
        // numbers and request words of the copy.
        const TVFInputRequest request = *reinterpret_cast<const TVFInputRequest *>(wParam);
        const QString title = fromUtf8OrEmpty(request.title);
        const QString message = fromUtf8OrEmpty(request.message);
        QStringList labels;
        QStringList defaults;
        // Limited to four fields, the most that Reply can send: a count of 6 reads four, and a
        // negative count reads none.
        for (int i = 0; i < qMin(request.fieldCount, 4); ++i) {
            labels << fromUtf8OrEmpty(request.labels[i]);
            defaults << fromUtf8OrEmpty(request.defaultValues[i]);
        }
        QMetaObject::invokeMethod(
            this, [this, request, title, message, labels, defaults] { DeliverInput(request, title, message, labels, defaults); },
            Qt::QueuedConnection);
        return;
    }
    default:
        return;
    }
}

void TVFView::DeliverRightClick(const TVFDiagramRightClickParam &Param)
{
    // Tested again because the handler may have been removed between queueing and delivery.
    if (OnRightClickMenu)
        OnRightClickMenu(this, Param);
}

void TVFView::DeliverInput(const TVFInputRequest &Request, const QString &Title, const QString &Message,
                           const QStringList &Labels, const QStringList &Defaults)
{
    // An installed handler has the last word: when it returns no values, nothing is sent and the
    // built-in prompt is not shown.
    if (OnInputValue) {
        const std::optional<QStringList> values = OnInputValue(Title, Message, Labels, Defaults, Request.focusIndex);
        if (values)
            Reply(Request.requestWord1, *values, Request.requestWord2);
        return;
    }
    if (Labels.isEmpty())
        return;
    // The built-in prompt asks for a single value, starting from the first default, or from an
    // empty text if there is none. Cancelling it sends no reply.
    QString value = Defaults.value(0);
    if (inputQuery()(this, Title, Message, value))
        Reply(Request.requestWord1, QStringList{value}, Request.requestWord2);
}

void TVFView::Reply(quint64 Word1, const QStringList &Values, quint64 Word2)
{
    // The byte arrays stay in this list until the function ends, because the library is handed
    // pointers into them.
    QList<QByteArray> utf8;
    for (const QString &value : Values)
        utf8 << value.toUtf8();
    // The number of values selects the library function, so two values go to
    // vf_controlReceiveInputValue2. Both request words are passed back unchanged with the answer.
    switch (utf8.size()) {
    case 1:
        if (meru::vf_controlReceiveInputValue)
            meru::vf_controlReceiveInputValue(FVFControlHandle, Word1, utf8[0].constData(), Word2);
        break;
    case 2:
        if (meru::vf_controlReceiveInputValue2)
            meru::vf_controlReceiveInputValue2(FVFControlHandle, Word1, utf8[0].constData(), utf8[1].constData(),
                                               Word2);
        break;
    case 3:
        if (meru::vf_controlReceiveInputValue3)
            meru::vf_controlReceiveInputValue3(FVFControlHandle, Word1, utf8[0].constData(), utf8[1].constData(),
                                               utf8[2].constData(), Word2);
        break;
    case 4:
        if (meru::vf_controlReceiveInputValue4)
            meru::vf_controlReceiveInputValue4(FVFControlHandle, Word1, utf8[0].constData(), utf8[1].constData(),
                                               utf8[2].constData(), utf8[3].constData(), Word2);
        break;
    default:
        break; // no reply for any other count
    }
}

bool TVFView::WndProc(TMessage &Message)
{
    // Answered here without asking the library. The flags are added to Result, so bits set
    // beforehand survive.
    if (Message.Msg == VFWM_GETDLGCODE) {
        Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return true;
    }
    // Focus is taken before the button message is forwarded. The focus policy excludes clicks, so
    // without this a click would never focus the view, which is what FAllowFocus false is for.
    if ((Message.Msg == VFWM_LBUTTONDOWN || Message.Msg == VFWM_RBUTTONDOWN || Message.Msg == VFWM_MBUTTONDOWN) &&
        FAllowFocus)
        setFocus(Qt::MouseFocusReason);
    if (!FVFControlHandle || FDestroying || !meru::vf_controlHandleMessage)
        return false;
    // The library answers 0 for a message it has consumed, which is turned into true here.
    return meru::vf_controlHandleMessage(FVFControlHandle, static_cast<QWidget *>(this), Message.Msg, Message.WParam,
                                         Message.LParam) == 0;
}

bool TVFView::focusNextPrevChild(bool next)
{
    // Asked through WndProc instead of assumed, so that a subclass overriding it can give Tab back
    // to the focus chain.
    TMessage query;
    query.Msg = VFWM_GETDLGCODE;
    WndProc(query);
    if (query.Result & DLGC_WANTTAB)
        return false; // Tab stays with the view
    return TVFControl::focusNextPrevChild(next);
}

bool TVFView::event(QEvent *e)
{
    // Pointer events carry their own button state, which replaces the application-wide one; key
    // events have none and keep it.
    if (auto *input = dynamic_cast<QInputEvent *>(e)) {
        FEventModifiers = input->modifiers();
        FEventButtons = QGuiApplication::mouseButtons();
        if (auto *pointer = dynamic_cast<QSinglePointEvent *>(e))
            FEventButtons = pointer->buttons();
        FInEvent = true;
    }
    const bool handled = HandleEvent(e);
    FInEvent = false;
    return handled;
}

bool TVFView::HandleEvent(QEvent *e)
{
    // Msg starts at 0, which means that there is nothing to forward; such events end up at the
    // base class below.
    TMessage message;
    switch (e->type()) {
    case QEvent::Paint: {
        QPainter painter(this);
        const QRect area = static_cast<QPaintEvent *>(e)->rect();
        TVFControlRect dirty;
        dirty.origin.x = area.x();
        dirty.origin.y = area.y();
        dirty.size.width = area.width();
        dirty.size.height = area.height();
        message.Msg = VFWM_PAINT;
        // The painter and the dirty rectangle live on this stack frame, so their addresses are
        // good only during the call.
        message.WParam = reinterpret_cast<quint64>(&painter);
        message.LParam = reinterpret_cast<qint64>(&dirty);
        if (WndProc(message))
            return true;
        // Closed before the base class handles the event, as Qt allows one active painter on a
        // widget at a time.
        painter.end();
        return TVFControl::event(e);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(e);
        message.Msg = buttonMessage(e->type(), mouse->button());
        if (!message.Msg)
            break;
        const QPoint pos = mouse->position().toPoint();
        // On a release, buttons no longer contains the released one: letting go of the left button
        // alone gives no VFMK_LBUTTON, and only the message tells which button it was.
        message.WParam = mouseKeys(mouse->buttons(), mouse->modifiers());
        message.LParam = vfPackPoint(pos.x(), pos.y());
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(e);
        const QPoint pos = mouse->position().toPoint();
        message.Msg = VFWM_MOUSEMOVE;
        message.WParam = mouseKeys(mouse->buttons(), mouse->modifiers());
        message.LParam = vfPackPoint(pos.x(), pos.y());
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(e);
        const QPoint delta = wheel->angleDelta();
        // Vertical movement wins when a wheel event has both, and its horizontal part is dropped.
        const bool horizontal = delta.y() == 0 && delta.x() != 0;
        const QPoint pos = wheel->position().toPoint();
        const int amount = horizontal ? delta.x() : delta.y();
        message.Msg = horizontal ? VFWM_MOUSEHWHEEL : VFWM_MOUSEWHEEL;
        // The signed amount goes into bits 16 to 31 above the key flags. The cast through quint16
        // stops the sign from spreading further up: -120 becomes 0xFF88 and then 0xFF880000.
        message.WParam = (quint64(quint16(qint16(amount))) << 16) | mouseKeys(wheel->buttons(), wheel->modifiers());
        message.LParam = vfPackPoint(pos.x(), pos.y());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(e);
        message.Msg = e->type() == QEvent::KeyPress ? VFWM_KEYDOWN : VFWM_KEYUP;
        // A key without a code sends no key message, but its character can still follow. Typing a
        // sends VFWM_KEYDOWN with 0x41 and then, if that was not consumed, VFWM_CHAR with 0x61.
        // Enter sends only the key message, because its text is not printable.
        message.WParam = virtualKey(key);
        if (!message.WParam)
            message.Msg = 0;
        if (message.Msg && WndProc(message))
            return true;
        // The typed character, as Windows follows a key with WM_CHAR.
        if (e->type() == QEvent::KeyPress && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            TMessage character;
            character.Msg = VFWM_CHAR;
            character.WParam = key->text().toUcs4().value(0);
            if (WndProc(character))
                return true;
        }
        return TVFControl::event(e);
    }
    case QEvent::Resize:
        message.Msg = VFWM_SIZE;
        // The new size travels packed like a point, with the width in place of x and the height in
        // place of y.
        message.LParam = vfPackPoint(width(), height());
        break;
    case QEvent::FocusIn:
        message.Msg = VFWM_SETFOCUS;
        break;
    case QEvent::FocusOut:
        message.Msg = VFWM_KILLFOCUS;
        break;
    case QEvent::Leave:
        message.Msg = VFWM_MOUSELEAVE;
        break;
    case QEvent::ParentChange:
        FollowParent();
        break;
    default:
        break;
    }
    if (message.Msg && WndProc(message)) {
        // Accepting keeps Qt from offering a consumed mouse or wheel event to the parent widget as
        // well.
        e->accept();
        return true;
    }
    return TVFControl::event(e);
}

void TVFView::ApplyThemeBackground()
{
    // Other themes keep the palette the widget already has.
    if (CurrentTheme() != themeDark)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ColorToQColor(DarkEditColor));
    setPalette(colours);
}
