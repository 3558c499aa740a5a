/*
 * Builds a question dialog on the controls inherited from its base form: SetupControls hides the
 * stock buttons and the input field, stacks message, link and check box downwards, and makes a row
 * of answer buttons from the options. ButtonClick turns a button's modal result back into an index
 * into ButtonActionPointers. FCanClose ties the parts together: SetupControls resets it,
 * ButtonClick and CloseByOwner set it, and FormCloseQuery reports it.
 */
#include "CustomWDialogForm.h"

#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "ImageLoadFunctions.h"
#include "WDialogAdvOptions.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace {

// Stock icons (IDI_...).
constexpr int DialogIconError = 32513;
constexpr int DialogIconQuestion = 32514;
constexpr int DialogIconWarning = 32515;
constexpr int DialogIconInformation = 32516;

// The buttons this dialog made, told apart from the message dialog's own.
constexpr char AnswerButtonMark[] = "answerButton";

// One past the last pixel, unlike QRect::right() and bottom(), so a gap can be added directly.
int right(const QWidget *control) { return control->x() + control->width(); }
int bottom(const QWidget *control) { return control->y() + control->height(); }

} // namespace

TCustomWDialogForm::TCustomWDialogForm(QWidget *AOwner) : TWDialogForm(AOwner)
{
    setObjectName(QStringLiteral("CustomWDialogForm"));
}

int TCustomWDialogForm::IconForResponseType(qint32 type)
{
    // Kinds other than 3, 6 and 7 get the information icon, so an unknown one still shows
    // something.
    switch (type) {
    case 3: return DialogIconQuestion;
    case 6: return DialogIconWarning;
    case 7: return DialogIconError;
    default: return DialogIconInformation;
    }
}

void TCustomWDialogForm::SetupControls(const QString &title, const QString &msg, const QString &checkBoxMsg,
                                       bool checkBoxDefault, int iconId, const TWDialogAdvOptions &ButtonOptions,
                                       const QString &url)
{
    for (QWidget *control : {static_cast<QWidget *>(edUserInput), static_cast<QWidget *>(btOK),
                             static_cast<QWidget *>(btNo), static_cast<QWidget *>(btYes),
                             static_cast<QWidget *>(btCancel)})
        control->hide();
    // FDefaultButton points to one of these buttons, so it has to be cleared together with them.
    qDeleteAll(FButtons);
    FButtons.clear();
    FDefaultButton = nullptr;
    delete FLinkLabel;
    FLinkLabel = nullptr;

    TImageLoadFunctions::LoadStockIcon(this, Image1, iconId, true);
    Image1->resize(32, 32);

    // The message wraps at half the monitor's width.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // A screen 1920 wide gives 960; with no screen at all it is 400.
    const int half = (screen ? screen->geometry().width() : 800) / 2;
    laMessage->setText(QString());
    laMessage->setText(msg);
    laMessage->resize(half, laMessage->heightForWidth(half));
    int clientWidth = std::max(right(laMessage) + 16, 200);
    int below = bottom(laMessage);

    // A link, when the question has a web or mail address.
    if (!url.isEmpty() && IsSafeLink(url)) {
        FURL = url;
        FLinkLabel = new TLabel(this);
        FLinkLabel->setObjectName(QStringLiteral("laURL"));
        FLinkLabel->setTextFormat(Qt::RichText);
        // Escaping keeps characters such as & and < in the address from being read as markup by
        // the rich text label.
        FLinkLabel->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(url.toHtmlEscaped()));
        FLinkLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        FLinkLabel->setOpenExternalLinks(false);
        FLinkLabel->setCursor(Qt::PointingHandCursor);
        FLinkLabel->adjustSize();
        FLinkLabel->move(laMessage->x(), below + 4);
        FLinkLabel->show();
        // FURL is what opens, never what the label reports.
        connect(FLinkLabel, &QLabel::linkActivated, this, [this] { laURLClick(); });
        below = bottom(FLinkLabel);
    }
    // 0 without a link, otherwise the label's height plus the gap of 4.
    const int linkHeight = below - bottom(laMessage);

    int clientHeight = 0;
    // Old connections go before setChecked, so that setting the default state calls no earlier
    // handler.
    disconnect(ckMessage, nullptr, nullptr, nullptr);
    if (!checkBoxMsg.isEmpty()) {
        ckMessage->setVisible(true);
        ckMessage->setText(checkBoxMsg);
        ckMessage->setGeometry(laMessage->x(), below + 8, laMessage->width(), ckMessage->sizeHint().height());
        ckMessage->setChecked(checkBoxDefault);
        // A message 60 high, no link, a box 20 high and an OK button 25 high give 60 + 0 + 20 + 25
        // + 56 = 161; a short message still gets 100.
        clientHeight = std::max(laMessage->height() + linkHeight + ckMessage->height() + btOK->height() + 56, 100);
    } else {
        ckMessage->setVisible(false);
        clientHeight = std::max(laMessage->height() + linkHeight + btOK->height() + 40, 100);
    }
    setWindowTitle(title);

    int x = 25;
    for (int i = 0; i < ButtonOptions.Count(); ++i) {
        const TWDialogAdvOption *option = ButtonOptions.GetItem(i);
        auto *button = new TButton(this);
        button->setProperty(AnswerButtonMark, true);
        button->setText(option->Caption);
        const int width = std::max(QFontMetrics(font()).horizontalAdvance(option->Caption) + 16, 75);
        button->setGeometry(x, clientHeight - btCancel->height() - 16, width, btCancel->height());
        // Answers count from 1 because 0 is QDialog's Rejected code.
        SetButtonModalResult(button, i + 1);
        button->setAutoDefault(true);
        button->setDefault(option->Default);
        if (option->Default)
            FDefaultButton = button;
        connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
        button->show();
        FButtons << button;
        x += width + 8;
    }
    // With two or more answers Esc presses the last one.
    if (FButtons.size() >= 2)
        SetCancelButton(FButtons.last(), true);
    // The buttons were placed from the full height, so it may shrink only when there are none.
    if (FButtons.isEmpty())
        clientHeight -= btOK->height();
    // Without an answer to give, nothing keeps the dialog open.
    FCanClose = FButtons.isEmpty();

    clientWidth = std::max(clientWidth, x + 25);
    // Centres the row in a wider dialog. Two buttons 75 wide leave x at 191; with a width of 616
    // each moves (616 - 25 - 191) / 2 = 200 to the right.
    if (x + 25 < clientWidth)
        for (QPushButton *button : FButtons)
            button->move(button->x() + (clientWidth - 25 - x) / 2, button->y());
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
    if (AppDarkMode())
        ApplyDarkThemeToForm(this);
    CenterOnScreen();
}

void TCustomWDialogForm::ButtonClick(QPushButton *button)
{
    // Set first, so that FormCloseQuery permits closing from here on.
    FCanClose = true;
    const int index = ButtonModalResult(button) - 1;
    // A null action or an index past the list runs nothing, but the dialog still ends. The button
    // is read again after RunAction, so the action must not call SetupControls, which deletes it.
    if (index >= 0 && index < ButtonActionPointers.size() && ButtonActionPointers.at(index) && RunAction)
        RunAction(ButtonActionPointers.at(index), ckMessage->isChecked());
    done(ButtonModalResult(button));
}

void TCustomWDialogForm::CloseByOwner()
{
    // Permission comes before reject(); no answer's action runs on this path.
    FCanClose = true;
    reject();
}

void TCustomWDialogForm::FormCloseQuery(bool &CanClose)
{
    CanClose = FCanClose;
}

void TCustomWDialogForm::showEvent(QShowEvent *AEvent)
{
    // The default answer is made active before the base class handles the show; a disabled one is
    // passed over.
    if (FDefaultButton && FDefaultButton->isEnabled())
        SetActiveControl(FDefaultButton);
    TWDialogForm::showEvent(AEvent);
}
