// The query builder's small modal dialog: an OK / Cancel window hosting one
// editor frame, for the editors the diagram opens in the middle of the
// screen. The window previews keys: the hosted editor sees them first, then
// Ctrl+Enter or Enter confirm and Escape cancels (when cancelling is
// allowed). OK runs the caller's handler before the dialog closes; a closed
// dialog frees itself. Main thread only.
#pragma once

#include "BaseForm.h"

#include <QPointer>

#include <functional>

class QPushButton;
class QWidget;

class TQBDialogForm : public TBaseForm {
    Q_OBJECT
public:
    using TQBDialogKeyDownEvent = std::function<bool(QObject *, int &, Qt::KeyboardModifiers)>;
    using TQBDialogKeyPressEvent = std::function<bool(QObject *, int &)>;

    explicit TQBDialogForm(QWidget *AOwner);
    ~TQBDialogForm() override;

    QWidget *DialogFrame() const { return FDialogFrame; }
    // Hosts the frame and sizes the dialog to it (scaled); nil leaves a
    // dialog as wide as 300 pixels and as high as its button bar.
    virtual void SetDialogFrame(QWidget *AFrame);
    virtual void LayoutButtons();
    bool AllowCancel() const { return FAllowCancel; }
    void SetAllowCancel(bool AValue) { FAllowCancel = AValue; }

    TQBDialogKeyDownEvent OnPopupKeyDown;
    TQBDialogKeyPressEvent OnPopupKeyPress;
    std::function<void(QObject *)> OnPopupShow;
    std::function<void(QObject *)> OnOKClick;

    void PrepareShow();
    QWidget *PanelTop() const { return FPanelTop; }
    QWidget *PanelBottom() const { return FPanelBottom; }
    QPushButton *btOK() const { return FbtOK; }
    QPushButton *btCancel() const { return FbtCancel; }
    void btOKClick();
    void btCancelClick();
    // One key as the window sees it before its controls; true when the
    // dialog acted on it (the control does not get it then).
    bool PreviewKey(int Key, Qt::KeyboardModifiers Shift);

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CloseWith(int Result);

    QWidget *FPanelTop = nullptr;
    QWidget *FPanelBottom = nullptr;
    QPushButton *FbtOK = nullptr;
    QPushButton *FbtCancel = nullptr;
    QPointer<QWidget> FDialogFrame;
    bool FAllowCancel = true;
};
