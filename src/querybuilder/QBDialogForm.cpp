/*
 * Hosts one editor frame above an OK / Cancel bar and turns clicks and keys into the dialog's
 * result. SetDialogFrame binds the popup handlers to the frame, PrepareShow places the buttons and
 * lets the frame prepare itself, and FormShow runs the frame's show handler after OK has the
 * focus. Keys reach PreviewKey by two ways: the application-wide event filter for the child
 * controls and keyPressEvent for the dialog itself. Confirming or cancelling by key clicks the
 * button, so it takes the same path as the mouse and ends in CloseWith.
 */
#include "QBDialogForm.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "QBPopupForm.h"
#include "QBPopupFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ButtonBarHeight = 41;

} // namespace

TQBDialogForm::TQBDialogForm(QWidget *AOwner) : TBaseForm(AOwner)
{
    Position = poScreenCenter;
    setWindowTitle(Localization::rsQueryBuilder);
    TImageLoadFunctions::LoadImageFromResourceName(this, this, QStringLiteral("ZICON_QUERYBUILDER"), false, false);
    const TQBButtonBar bar = BuildQBButtonBar(this, ButtonBarHeight);
    layout()->setContentsMargins(0, 0, 0, 0);
    FPanelTop = bar.PanelTop;
    FPanelBottom = bar.PanelBottom;
    FbtOK = bar.btOK;
    FbtCancel = bar.btCancel;
    // Enter is handled in PreviewKey, after the hosted editor has had its turn, so neither button
    // takes it as a default button.
    FbtOK->setDefault(false);
    FbtCancel->setDefault(false);
    connect(FbtOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(FbtCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    resize(ScaleValue(484), ScaleValue(361));
    // Keys are previewed: the dialog sees them before the focused control.
    qApp->installEventFilter(this);
}

TQBDialogForm::~TQBDialogForm() { qApp->removeEventFilter(this); }

// The three popup handlers are dropped first, so none of them can still point at an earlier frame;
// a handler set by a caller has to be set after this call.
void TQBDialogForm::SetDialogFrame(QWidget *AFrame)
{
    FDialogFrame = AFrame;
    OnPopupKeyDown = nullptr;
    OnPopupKeyPress = nullptr;
    OnPopupShow = nullptr;
    if (!AFrame) {
        resize(ScaleValue(300), FPanelBottom->height());
        return;
    }
    // Read before the frame enters the layout of the top panel, which gives it another size.
    const QSize designed = AFrame->size();
    AFrame->setParent(FPanelTop);
    FPanelTop->layout()->addWidget(AFrame);
    AFrame->show();
    resize(ScaleValue(designed.width()), ScaleValue(designed.height()) + FPanelBottom->height());
    // The handlers hold the bare frame pointer. FormShow and PreviewKey test FDialogFrame, a
    // QPointer that turns null when the frame dies, before they call them. A frame of another
    // class leaves all three empty.
    if (auto *frame = qobject_cast<TQBPopupFrame *>(AFrame)) {
        OnPopupKeyDown = [frame](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
            return frame->HandleKeyDown(sender, key, shift);
        };
        OnPopupKeyPress = [frame](QObject *sender, int &key) { return frame->HandleKeyPress(sender, key); };
        OnPopupShow = [frame](QObject *sender) { frame->HandleShow(sender); };
    }
}

void TQBDialogForm::LayoutButtons()
{
    FPanelBottom->setFixedHeight(ScaleValue(ButtonBarHeight));
    FbtCancel->setVisible(FAllowCancel);
    const int gap = ScaleValue(6);
    const int top = ScaleValue(8);
    // Places the buttons from the right edge inwards. At scale 1, with a bar 484 wide and buttons
    // 75 wide, Cancel starts at 403 and OK at 322; without Cancel, OK moves to 403.
    int right = FPanelBottom->width() - gap;
    if (FAllowCancel) {
        FbtCancel->move(right - FbtCancel->width(), top);
        right = FbtCancel->x() - gap;
    }
    FbtOK->move(right - FbtOK->width(), top);
    FbtOK->update();
    FbtCancel->update();
}

void TQBDialogForm::PrepareShow()
{
    LayoutButtons();
    if (auto *frame = qobject_cast<TQBPopupFrame *>(FDialogFrame.data()))
        frame->PrepareShow();
}

void TQBDialogForm::resizeEvent(QResizeEvent *AEvent)
{
    TBaseForm::resizeEvent(AEvent);
    LayoutButtons();
}

void TQBDialogForm::FormShow()
{
    FbtOK->setFocus();
    if (FDialogFrame && OnPopupShow)
        OnPopupShow(this);
}

void TQBDialogForm::FormClose(TCloseAction &Action) { Action = caFree; }

void TQBDialogForm::btOKClick()
{
    // An edit the frame refuses keeps the dialog open, and says why.
    QString error;
    // OnOKClick runs only after the frame has accepted its input, and while the dialog is still
    // open.
    if (auto *frame = qobject_cast<TQBPopupFrame *>(FDialogFrame.data()); frame && !frame->CheckInput(error)) {
        ShowErrorMessage(error);
        return;
    }
    if (OnOKClick)
        OnOKClick(this);
    CloseWith(mrOk);
}

void TQBDialogForm::btCancelClick()
{
    CloseWith(mrCancel);
}

void TQBDialogForm::CloseWith(int Result)
{
    // A modal dialog closes on its result; one shown without a modal loop
    // is closed here.
    QPointer<TQBDialogForm> self(this);
    // Setting the result may already close and free the dialog, as FormClose asks for caFree, so
    // the guarded pointer is tested before any member is used again.
    SetModalResult(Result);
    if (self && self->isVisible())
        self->close();
}

bool TQBDialogForm::PreviewKey(int Key, Qt::KeyboardModifiers Shift)
{
    // A key the hosted editor takes is its own: the dialog does nothing more
    // and the focused control still gets it.
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    // The handlers take Key by reference: a value they change is what the later steps see, while
    // enter was settled from the original key.
    if (FDialogFrame && OnPopupKeyDown && OnPopupKeyDown(this, Key, Shift))
        return false;
    // Stands between the two handlers, so Ctrl+Enter confirms even where the editor would take a
    // plain Enter in its key-press handler.
    if (enter && Shift == Qt::ControlModifier) {
        FbtOK->click();
        return true;
    }
    if (FDialogFrame && OnPopupKeyPress && OnPopupKeyPress(this, Key))
        return false;
    if (Key == Qt::Key_Escape) {
        // Escape counts as handled even when cancelling is not allowed, so it goes no further.
        if (FAllowCancel)
            FbtCancel->click();
        return true;
    }
    if (enter) {
        FbtOK->click();
        return true;
    }
    return false;
}

bool TQBDialogForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress || !isVisible())
        return TBaseForm::eventFilter(Watched, Event);
    auto *widget = qobject_cast<QWidget *>(Watched);
    // Only keys of this dialog's own controls; the dialog itself takes its
    // keys in keyPressEvent.
    if (!widget || widget == this || widget->window() != this)
        return TBaseForm::eventFilter(Watched, Event);
    auto *key = static_cast<QKeyEvent *>(Event);
    // The keypad flag is removed so that Ctrl with the keypad's Enter equals Qt::ControlModifier
    // exactly. Returning true keeps the key from the control.
    return PreviewKey(key->key(), key->modifiers() & ~Qt::KeypadModifier);
}

void TQBDialogForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (PreviewKey(AEvent->key(), AEvent->modifiers() & ~Qt::KeypadModifier)) {
        AEvent->accept();
        return;
    }
    TBaseForm::keyPressEvent(AEvent);
}
