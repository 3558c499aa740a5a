#include "WDialogForm.h"

#include "CopyToClipboardButton.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "LinkFilter.h"
#include "Localization.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

const char *const ModalResultMark = "ModalResult";

int primaryScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 800;
}

} // namespace

TWDialogForm::TWDialogForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    setObjectName(QStringLiteral("WDialogForm"));
    // A fixed dialog border: no resizing, no system menu items beyond close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(400, 267);

    // The icon sits left of the message and never overlaps it; it is made
    // first so that the message is the last label of a plain box.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 32, 32);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    laMessage = new TLabel(this);
    laMessage->setObjectName(QStringLiteral("laMessage"));
    laMessage->setGeometry(48, 16, 50, 13);
    laMessage->setTextFormat(Qt::PlainText);
    laMessage->setWordWrap(true);
    laMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // "&" marks an accelerator and "&&" shows one ampersand.
    laMessage->setBuddy(laMessage);
    SetControlColor(laMessage, clBtnFace);

    const auto makeButton = [this](const char *name, int left, int result) {
        auto *button = new TButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 136, 75, 25);
        button->setAutoDefault(true);
        SetButtonModalResult(button, result);
        connect(button, &QPushButton::clicked, this, [this, button] {
            const int result = ButtonModalResult(button);
            if (result != mrNone)
                done(result);
        });
        return button;
    };
    btOK = makeButton("btOK", 8, mrOk);
    btCancel = makeButton("btCancel", 248, mrCancel);
    SetCancelButton(btCancel, true);
    btYes = makeButton("btYes", 88, mrYes);
    btNo = makeButton("btNo", 168, mrNo);
    SetCancelButton(btNo, true);
    btOK->setDefault(true);

    edUserInput = new TEdit(this);
    edUserInput->setObjectName(QStringLiteral("edUserInput"));
    edUserInput->setGeometry(16, 72, 121, 21);

    ckMessage = new TCheckBox(this);
    ckMessage->setObjectName(QStringLiteral("ckMessage"));
    ckMessage->setGeometry(16, 104, 97, 17);
    ckMessage->hide();

    btAdvanced = makeButton("btAdvanced", 328, mrNone);
    btAdvanced->hide();

    gbAdvanced = new TGroupBox(this);
    gbAdvanced->setObjectName(QStringLiteral("gbAdvanced"));
    gbAdvanced->setGeometry(104, 176, 193, 73);
    gbAdvanced->hide();

    // Tab order: the edit, OK, Yes, No, Cancel, the check box, Advanced and
    // the advanced block.
    QWidget *const order[] = {edUserInput, btOK, btYes, btNo, btCancel, ckMessage, btAdvanced, gbAdvanced};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TWDialogForm::FormCreate()
{
    btOK->setText(Localization::rsOK);
    btYes->setText(Localization::rsYes);
    btNo->setText(Localization::rsNo);
    btCancel->setText(Localization::rsCancel);
    btAdvanced->setText(Localization::rsAdvanced);
}

void TWDialogForm::SetButtonModalResult(QPushButton *AButton, int AResult)
{
    AButton->setProperty(ModalResultMark, AResult);
}

int TWDialogForm::ButtonModalResult(const QPushButton *AButton)
{
    return AButton->property(ModalResultMark).toInt();
}

void TWDialogForm::SetActiveControl(QWidget *AControl)
{
    FActiveControl = AControl;
    if (isVisible() && AControl)
        AControl->setFocus(Qt::OtherFocusReason);
}

void TWDialogForm::CenterOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TWDialogForm::showEvent(QShowEvent *AEvent)
{
    TBaseForm::showEvent(AEvent);
    QWidget *target = FActiveControl;
    if (!target || !target->isVisible() || !target->isEnabled()) {
        target = nullptr;
        // The first control in tab order that can take the focus.
        QWidget *w = this;
        while ((w = w->nextInFocusChain()) != this) {
            if (w->window() == this && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                && w->objectName() != QLatin1String("FocusTrap")) {
                target = w;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::ActiveWindowFocusReason);
}

void TWDialogForm::keyPressEvent(QKeyEvent *AEvent)
{
    // A message dialog without a cancel button is not closed by Escape.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier && !CancelButton()) {
        AEvent->accept();
        return;
    }
    TBaseForm::keyPressEvent(AEvent);
}

bool TWDialogForm::IsSafeLink(const QString &AAddress) { return zplatform::IsSafeLink(AAddress); }

void TWDialogForm::laURLClick()
{
    // Only web and mail addresses leave the program from a dialog: an address
    // that names a file, a program or a script is refused with its reason.
    zplatform::OpenLink(FURL);
}

void TWDialogForm::laMessageCopyMouseEnter()
{
    if (!FMessageCopyButton)
        return;
    FMessageCopyButton->UpdatePosition();
    FMessageCopyButton->move(FMessageCopyButton->x(), FMessageCopyButton->y() - 1);
    FMessageCopyButton->show();
    FMessageCopyButton->raise();
}

void TWDialogForm::laMessageCopyMouseLeave()
{
    if (!FMessageCopyButton)
        return;
    // Leaving the message onto the button, which lies over it, keeps it.
    if (!laMessage->rect().contains(laMessage->mapFromGlobal(QCursor::pos())))
        FMessageCopyButton->hide();
}

bool TWDialogForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == laMessage && FMessageCopyButton) {
        if (AEvent->type() == QEvent::Enter)
            laMessageCopyMouseEnter();
        else if (AEvent->type() == QEvent::Leave)
            laMessageCopyMouseLeave();
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TWDialogForm::DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    TBaseForm::DoAfterMonitorDpiChanged(AOldDPI, ANewDPI);
    laMessage->resize(primaryScreenWidth() / 2, laMessage->heightForWidth(primaryScreenWidth() / 2));
    if (FMessageCopyButton)
        FMessageCopyButton->UpdatePosition();
}
