// The popup window of every query-builder editor: a popup form with an
// OK/Cancel strip that hosts one editor frame. Losing the focus commits the
// edit, Escape abandons it (when cancelling is allowed), and a frame that
// refuses to close keeps the window open.
#pragma once

#include "PopupForm.h"

#include <QPointer>

#include <functional>

class QPushButton;
class QWidget;
class TQBPopupFrame;

class TQBPopupForm : public TPopupForm {
    Q_OBJECT
public:
    using TQBPopupKeyDownEvent = std::function<bool(QObject *, int &, Qt::KeyboardModifiers)>;
    using TQBPopupKeyPressEvent = std::function<bool(QObject *, int &)>;

    explicit TQBPopupForm(QWidget *AOwner);

    QWidget *PopupFrame() const { return FPopupFrame; }
    // Hosts the frame and sizes the window to it; nil leaves the strip alone.
    virtual void SetPopupFrame(QWidget *AFrame);
    bool ShowBottomPanel() const { return FShowBottomPanel; }
    void SetShowBottomPanel(bool AValue) { FShowBottomPanel = AValue; }
    bool AllowCancel() const { return FAllowCancel; }
    void SetAllowCancel(bool AValue) { FAllowCancel = AValue; }

    TQBPopupKeyDownEvent OnPopupKeyDown;
    TQBPopupKeyPressEvent OnPopupKeyPress;
    TNotifyEvent OnPopupShow;
    // The commit of the edit (Sender = the form).
    TNotifyEvent OnOKClick;
    // Fired once the popup is allowed to close.
    TNotifyEvent OnFinish;

    void PrepareShow();
    virtual void UpdateBottomPanel();

    QWidget *PanelTop() const { return FPanelTop; }
    QWidget *PanelBottom() const { return FPanelBottom; }
    QPushButton *btOK() const { return FbtOK; }
    QPushButton *btCancel() const { return FbtCancel; }
    void btOKClick();
    void btCancelClick();

protected:
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void LayoutBottomPanel();

    QWidget *FPanelTop = nullptr;
    QWidget *FPanelBottom = nullptr;
    QPushButton *FbtOK = nullptr;
    QPushButton *FbtCancel = nullptr;
    QPointer<QWidget> FPopupFrame;
    bool FAllowCancel = true;
    bool FShowBottomPanel = true;
    // While the refusal of an edit is shown, the popup does not close.
    bool FShowingRefusal = false;
};

// The layout both query-builder windows share: a top panel for the editor
// frame over a button bar of the given height with OK and Cancel. The
// buttons are made, named and sized; their places are the window's.
struct TQBButtonBar {
    QWidget *PanelTop;
    QWidget *PanelBottom;
    QPushButton *btOK;
    QPushButton *btCancel;
};
TQBButtonBar BuildQBButtonBar(TBaseForm *Form, int BarHeight);

// The editor frame of the popup window that sent an OK event, as the given
// frame class; nil for anything else.
template <class Frame> Frame *PopupFrameOf(QObject *Popup)
{
    auto *form = qobject_cast<TQBPopupForm *>(Popup);
    return form ? qobject_cast<Frame *>(form->PopupFrame()) : nullptr;
}
