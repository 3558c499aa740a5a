/*
 * Runs a popup editor from hosting its frame to committing or abandoning the edit. SetPopupFrame
 * adopts the editor and wires the form's key, show and click hooks to it; PrepareShow settles the
 * button strip before the window appears. The buttons, and the keys that stand for them, record a
 * modal result, and FormCloseQuery reads it to decide whether to check the input, commit through
 * OnOKClick or stay open. A close with no result recorded counts as a commit.
 */
#include "QBPopupForm.h"

#include "Localization.h"
#include "MessageDialogs.h"
#include "QBPopupFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int BottomPanelHeight = 41;

} // namespace

// Form owns all the widgets through Qt parenting; the struct only lends pointers. The top panel
// has the stretch, so extra height goes to the editor.
TQBButtonBar BuildQBButtonBar(TBaseForm *Form, int BarHeight)
{
    auto *layout = new QVBoxLayout(Form);
    layout->setSpacing(0);
    TQBButtonBar bar{};
    bar.PanelTop = new QWidget(Form);
    bar.PanelTop->setObjectName(QStringLiteral("PanelTop"));
    auto *topLayout = new QVBoxLayout(bar.PanelTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar.PanelTop, 1);
    bar.PanelBottom = new QWidget(Form);
    bar.PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    bar.PanelBottom->setFixedHeight(Form->ScaleValue(BarHeight));
    layout->addWidget(bar.PanelBottom);
    bar.btOK = new QPushButton(Localization::rsOK, bar.PanelBottom);
    bar.btOK->setObjectName(QStringLiteral("btOK"));
    bar.btCancel = new QPushButton(Localization::rsCancel, bar.PanelBottom);
    bar.btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *button : {bar.btOK, bar.btCancel}) {
        button->resize(Form->ScaleValue(75), Form->ScaleValue(25));
        // Auto-default would let a focused button click itself on Enter before keyPressEvent can
        // offer the key to the editor frame.
        button->setAutoDefault(false);
    }
    return bar;
}

TQBPopupForm::TQBPopupForm(QWidget *AOwner) : TPopupForm(AOwner)
{
    FResizable = true;
    const TQBButtonBar bar = BuildQBButtonBar(this, BottomPanelHeight);
    layout()->setContentsMargins(contentsMargins());
    FPanelTop = bar.PanelTop;
    FPanelBottom = bar.PanelBottom;
    FbtOK = bar.btOK;
    FbtCancel = bar.btCancel;
    connect(FbtOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(FbtCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    resize(ScaleValue(300), ScaleValue(80));
}

void TQBPopupForm::SetPopupFrame(QWidget *AFrame)
{
    FPopupFrame = AFrame;
    const QMargins m = contentsMargins();
    if (!AFrame) {
        resize(ScaleValue(300) + m.left() + m.right(), FPanelBottom->height() + m.top() + m.bottom());
        return;
    }
    // Read before the layout takes the frame over and resizes it. At scale 1 without margins, a
    // 320 x 240 frame over the 41 pixel strip gives a 320 x 281 window.
    const QSize frameSize = AFrame->size();
    AFrame->setParent(FPanelTop);
    FPanelTop->layout()->addWidget(AFrame);
    resize(frameSize.width() + m.left() + m.right(),
           frameSize.height() + (FPanelBottom->isHidden() ? 0 : FPanelBottom->height()) + m.top() + m.bottom());
    if (auto *frame = qobject_cast<TQBPopupFrame *>(AFrame)) {
        OnPopupKeyDown = [frame](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
            return frame->HandleKeyDown(sender, key, shift);
        };
        OnPopupKeyPress = [frame](QObject *sender, int &key) { return frame->HandleKeyPress(sender, key); };
        OnPopupShow = [frame](QObject *sender) { frame->HandleShow(sender); };
        const auto commit = [this](QObject *) { FbtOK->click(); };
        frame->OnFrameContentClick = commit;
        frame->OnFrameContentDblClick = commit;
    }
}

void TQBPopupForm::UpdateBottomPanel()
{
    // isHidden() is the strip's own flag; isVisible() would be false as long as the window is not
    // shown. The window changes by the strip's height, so the editor keeps its size, and a
    // repeated call changes nothing.
    const bool visible = !FPanelBottom->isHidden();
    if (visible && !FShowBottomPanel)
        resize(width(), height() - FPanelBottom->height());
    else if (!visible && FShowBottomPanel)
        resize(width(), height() + FPanelBottom->height());
    FPanelBottom->setVisible(FShowBottomPanel);
    if (FShowBottomPanel) {
        FbtCancel->setVisible(FAllowCancel);
        LayoutBottomPanel();
    }
}

// Places the buttons from the right edge. In a strip 300 wide at scale 1, Cancel lands at x 219
// and OK at 138; without Cancel, OK takes 219.
void TQBPopupForm::LayoutBottomPanel()
{
    const int gap = ScaleValue(6);
    const int top = (FPanelBottom->height() - FbtOK->height()) / 2;
    int right = FPanelBottom->width() - gap;
    if (FAllowCancel) {
        FbtCancel->move(right - FbtCancel->width(), top);
        right -= FbtCancel->width() + gap;
    }
    FbtOK->move(right - FbtOK->width(), top);
}

void TQBPopupForm::resizeEvent(QResizeEvent *AEvent)
{
    TPopupForm::resizeEvent(AEvent);
    LayoutBottomPanel();
}

void TQBPopupForm::PrepareShow()
{
    UpdateBottomPanel();
    if (auto *frame = qobject_cast<TQBPopupFrame *>(FPopupFrame.data()))
        frame->PrepareShow();
}

void TQBPopupForm::FormShow()
{
    // Focus is set before the frame's show hook, so the hook can move it to a control of its own.
    FPanelTop->setFocus();
    if (FPopupFrame && OnPopupShow)
        OnPopupShow(this);
}

void TQBPopupForm::keyPressEvent(QKeyEvent *AEvent)
{
    int key = AEvent->key();
    // Enter on the numeric pad carries the keypad flag, which would spoil the exact comparison
    // with Ctrl below.
    const Qt::KeyboardModifiers shift = AEvent->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The hooks hold the frame as a raw pointer; FPopupFrame turns null when the frame is
    // destroyed and so keeps them from being called.
    if (FPopupFrame && OnPopupKeyDown && OnPopupKeyDown(this, key, shift)) {
        AEvent->accept();
        return;
    }
    // Tested before the key press hook, so an editor that consumes plain Enter there can still be
    // confirmed with Ctrl+Enter.
    if (enter && shift == Qt::ControlModifier) {
        FbtOK->click();
        return;
    }
    if (FPopupFrame && OnPopupKeyPress && OnPopupKeyPress(this, key)) {
        AEvent->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (FAllowCancel)
            FbtCancel->click();
        AEvent->accept();
        return;
    }
    if (enter) {
        FbtOK->click();
        return;
    }
    TPopupForm::keyPressEvent(AEvent);
}

void TQBPopupForm::btOKClick()
{
    SetModalResult(mrOk);
    if (!IsShowModal())
        close();
}

void TQBPopupForm::btCancelClick()
{
    SetModalResult(mrCancel);
    if (!IsShowModal())
        close();
}

void TQBPopupForm::FormCloseQuery(bool &CanClose)
{
    // Each early return below thus leaves the popup open.
    CanClose = false;
    auto *frame = qobject_cast<TQBPopupFrame *>(FPopupFrame.data());
    if (frame && !frame->CanClose())
        return;
    const int result = ModalResult();
    // The error box can take the focus and so bring a nested close request, which is turned down
    // here.
    if (FShowingRefusal)
        return;
    if (result == mrCancel) {
        CanClose = FAllowCancel;
    } else if (result == mrNone || result == mrOk) {
        QString error;
        if (frame && !frame->CheckInput(error)) {
            if (result == mrOk) {
                // Confirmed: the popup stays open on the text it refuses.
                FShowingRefusal = true;
                ShowErrorMessage(error);
                FShowingRefusal = false;
                // Without the reset, a later click elsewhere would still count as OK and be
                // refused again instead of dropping the edit.
                SetModalResult(mrNone);
                return;
            }
            // Left by a click elsewhere: the edit is dropped, and said so.
            QTimer::singleShot(0, qApp, [error] { ShowErrorMessage(error); });
        } else if (OnOKClick) {
            OnOKClick(this);
        }
        CanClose = true;
    }
    // Also reached after a cancel or a dropped edit, so OnFinish does not mean that anything was
    // committed.
    if (CanClose && OnFinish)
        OnFinish(this);
}
