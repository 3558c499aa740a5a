/*
 * Builds the program's message, question and input boxes, all on the same TWDialogForm. Each
 * routine creates a form owned by the user's work window, fills and sizes the message, sets the
 * client size, places the buttons and hands the form to runDialog, whose result goes back to the
 * caller unless the routine returns nothing. That order matters: positions are worked out from the
 * label's and the client area's final sizes. The short routines at the end of each group only
 * choose captions, icon and default button, and ShowMessageDlgBox maps a set of button flags onto
 * these boxes.
 */
#include "MessageDialogs.h"

#include "CopyToClipboardButton.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "DialogServices.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ProductInfo.h"
#include "WDialogAdvOptions.h"
#include "WDialogForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>

// Sizes below are 96-DPI units, in which Qt lays the dialog out.

namespace {

using zplatform::MessageType;

// A box is freed by its routine, unless the window that owns it went
// while it was open and took it along.
struct FreeDialog {
    QPointer<TWDialogForm> Guard;
    // The pointer argument is left unused because it may dangle once the owner has deleted the
    // form; the QPointer turns null in that case and nothing is freed twice.
    void operator()(TWDialogForm *) const
    {
        if (Guard)
            Guard->Free();
    }
};
using DialogPtr = std::unique_ptr<TWDialogForm, FreeDialog>;

// A box belongs to the window the user works in, so that it stands above
// that window instead of behind it.
DialogPtr createDialog()
{
    TWDialogForm *dialog = TBaseForm::Create<TWDialogForm>(UserWorkWindow());
    // The deleter must be given the form here. One built by default has a null Guard and would
    // free nothing.
    return DialogPtr(dialog, FreeDialog{dialog});
}

// Rounds towards zero, so a centred button lands on a whole unit: (200 - 75) / 2.0 is 62.5 and
// gives 62.
int truncated(double value)
{
    return int(std::trunc(value));
}

int screenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen to ask, 800 stands in, which makes the message label 400 wide.
    return screen ? screen->geometry().width() : 800;
}

// The message label takes half the screen's width and the height of its
// wrapped text.
void halfScreenMessage(TWDialogForm &dialog, const QString &text)
{
    const int width = screenWidth() / 2;
    // The text goes in before the resize, because heightForWidth measures the text the label holds
    // at that moment.
    dialog.laMessage->setText(text);
    dialog.laMessage->resize(width, dialog.laMessage->heightForWidth(width));
}

// Puts the button 16 units above the client area's lower edge, keeps its x and shows it. The
// client height and the button's own height must be final by then: with 100 and 25 the button's y
// is 59.
void bottomRow(TWDialogForm &dialog, QWidget *button)
{
    button->move(button->x(), dialog.ClientHeight() - button->height() - 16);
    button->show();
}

int textWidth(const TWDialogForm &dialog, const QString &text)
{
    return QFontMetrics(dialog.font()).horizontalAdvance(text);
}

// Leaves 16 units around the caption in the dialog's font but goes no narrower than 75: a caption
// 50 wide gives 75, one 80 wide gives 96.
void widthFromCaption(TWDialogForm &dialog, QWidget *button, const QString &caption)
{
    button->resize(std::max(75, textWidth(dialog, caption) + 16), button->height());
}

void loadIcon(TWDialogForm &dialog, int icon)
{
    TImageLoadFunctions::LoadStockIcon(&dialog, dialog.Image1, icon, true);
}

// The first column beyond the control, one more than QRect::right() reports, so a gap can be added
// to it directly.
int right(const QWidget *control)
{
    return control->x() + control->width();
}

int bottom(const QWidget *control)
{
    return control->y() + control->height();
}

void makeDefault(QPushButton *button)
{
    button->setDefault(true);
}

// A box always has a title: a routine given none takes the one of its
// icon, or the product's name when it shows none.
QString messageTitle(int icon)
{
    switch (icon) {
    case IconError: return Localization::rsError;
    case IconWarning: return Localization::rsWarning;
    case IconInformation: return Localization::rsInformation;
    case IconQuestion: return Localization::rsConfirm;
    default: return ProductTitle;
    }
}

// The last step of each box. It fills in a title only when none is set, so a routine with its own
// title must set it earlier, and it centres the form here because the size has to be settled
// first.
int runDialog(TWDialogForm &dialog, int icon)
{
    if (dialog.windowTitle().isEmpty())
        dialog.setWindowTitle(messageTitle(icon));
    dialog.CenterOnScreen();
    return ExecModalDialog(dialog);
}

MessageType messageTypeOf(int icon)
{
    switch (icon) {
    case IconInformation: return MessageType::Information;
    case IconWarning: return MessageType::Warning;
    case IconError: return MessageType::Error;
    case IconQuestion: return MessageType::Confirmation;
    default: return MessageType::Custom;
    }
}

// The reverse of messageTypeOf. Custom gives 0, which ShowConfirmDialog takes as a box without an
// icon.
int iconOf(MessageType type)
{
    switch (type) {
    case MessageType::Information: return IconInformation;
    case MessageType::Warning: return IconWarning;
    case MessageType::Error: return IconError;
    case MessageType::Confirmation: return IconQuestion;
    case MessageType::Custom: break;
    }
    return 0;
}

int showMessageBox(const QString &text, int icon)
{
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    loadIcon(d, icon);
    halfScreenMessage(d, text);

    // The button is made after the label has its text and size, and starts hidden. The event
    // filter lets the form see the label's events before the label does.
    auto *copy = new TCopyToClipboardButton(&d);
    d.FMessageCopyButton = copy;
    copy->setObjectName(QStringLiteral("MessageCopyButton"));
    copy->SetRefControl(d.laMessage);
    copy->UpdatePosition();
    copy->hide();
    copy->SetNormalColor(ControlColor(&d));
    d.laMessage->installEventFilter(&d);

    // The label's right edge plus a margin of 16 sets the width, but not below 200. Both client
    // sizes come before the button is centred and put on the bottom row, since those steps read
    // them.
    d.SetClientWidth(std::max(200, right(d.laMessage) + 16));
    d.SetClientHeight(std::max(100, d.laMessage->height() + d.btOK->height() + 40));
    d.edUserInput->hide();
    d.btOK->move(truncated((d.ClientWidth() - d.btOK->width()) / 2.0), d.btOK->y());
    bottomRow(d, d.btOK);
    // OK is the only button, so it is both the cancel button and the default one.
    TWDialogForm::SetCancelButton(d.btOK, true);
    makeDefault(d.btOK);
    d.btYes->hide();
    d.btNo->hide();
    d.btCancel->hide();
    return runDialog(d, icon);
}

void showMessageAnswerable(const QString &text, int icon)
{
    int answer = 0;
    // The hook is asked first, and if it answers, no box is built. The answer itself is dropped,
    // as OK is the only button offered.
    if (zplatform::AnswerByMessageDialogHook(messageTypeOf(icon), text, zplatform::ButtonOK, answer))
        return;
    showMessageBox(text, icon);
}

// Steps shared by the three-button questions: the question icon, the
// message, the title, then No, Yes and Cancel on the bottom row and a client
// width that holds them.
void arrangeYesNoCancel(TWDialogForm &d, const QString &title, const QString &message, const QString &yesCaption,
                        const QString &noCaption)
{
    loadIcon(d, IconQuestion);
    halfScreenMessage(d, message);
    d.SetClientWidth(std::max(300, right(d.laMessage) + 16));
    // btOK is hidden below, but its height still stands for the height of the button row.
    d.SetClientHeight(std::max(100, d.laMessage->height() + d.btOK->height() + 40));
    d.setWindowTitle(title);
    d.edUserInput->hide();
    d.btOK->hide();
    d.btNo->setText(noCaption);
    widthFromCaption(d, d.btNo, noCaption);
    bottomRow(d, d.btNo);
    d.btYes->setText(yesCaption);
    widthFromCaption(d, d.btYes, yesCaption);
    bottomRow(d, d.btYes);
    bottomRow(d, d.btCancel);
    // Widens the form only if the row needs it: three buttons of 75 take 25 + 75 + 5 + 75 + 5 + 75
    // + 25 = 285, which fits the minimum of 300. Callers set the buttons' x afterwards, as the
    // width is not final until here.
    d.SetClientWidth(std::max(d.ClientWidth(), 25 + d.btYes->width() + 5 + d.btNo->width() + 5
                                                   + d.btCancel->width() + 25));
    makeDefault(d.btYes);
}

int confirmWithIcon(const QString &title, const QString &okCaption, const QString &message, bool defaultCancel,
                    int icon)
{
    return ShowConfirmDialog(message, nullptr, title, okCaption, false, icon, defaultCancel);
}

// Plain message boxes of MessageDlg come here once the program runs.
[[maybe_unused]] const bool presenterInstalled = [] {
    zplatform::SetMessageDialogPresenter(&ShowMessageDlgBox);
    return true;
}();

} // namespace

void ShowMessageWithIcon(const QString &text, int icon)
{
    showMessageAnswerable(text, icon);
}

void ShowErrorMessage(const QString &text)
{
    showMessageAnswerable(text, IconError);
}

void ShowWarningMessage(const QString &text)
{
    showMessageAnswerable(text, IconWarning);
}

void ShowMessageWithLink(const QString &title, const QString &message, const QString &linkCaption,
                         const QString &url, int icon)
{
    // No answer hook is asked on this path, and the box's result is not returned; its buttons are
    // set up as in showMessageBox.
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    loadIcon(d, icon);
    halfScreenMessage(d, message);
    d.setWindowTitle(title);

    auto *link = new TLabel(&d);
    link->setObjectName(QStringLiteral("link"));
    // The caption is shown as it stands; the anchor only makes it clickable.
    link->setTextFormat(Qt::RichText);
    // The caption is escaped because the label reads rich text: a "<" or "&" in it would otherwise
    // be taken as markup.
    link->setText(QStringLiteral("<a href=\"#\" style=\"color: #0000ff; text-decoration: underline\">%1</a>")
                      .arg(linkCaption.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links off, a click emits linkActivated instead of letting Qt open the "#"
    // itself, and the connection below depends on that signal.
    link->setOpenExternalLinks(false);
    link->setCursor(Qt::PointingHandCursor);
    link->adjustSize();
    // The link starts right under the message, so the message must already have its text and
    // height.
    link->move(d.laMessage->x(), bottom(d.laMessage));
    link->show();
    // FURL is what opens, never what the label reports.
    QObject::connect(link, &QLabel::linkActivated, &d, [&d] { d.laURLClick(); });
    d.Image1->move(d.Image1->x(), d.laMessage->y());
    d.FURL = url;

    d.SetClientWidth(std::max(200, right(d.laMessage) + 16));
    // The link's height is added to the usual sum, because it stands between the message and the
    // button row.
    d.SetClientHeight(std::max(105, d.laMessage->height() + link->height() + d.btOK->height() + 40));
    d.edUserInput->hide();
    d.btOK->move(truncated((d.ClientWidth() - d.btOK->width()) / 2.0), d.btOK->y());
    bottomRow(d, d.btOK);
    TWDialogForm::SetCancelButton(d.btOK, true);
    makeDefault(d.btOK);
    d.btYes->hide();
    d.btNo->hide();
    d.btCancel->hide();
    runDialog(d, icon);
}

int AskYesNoCancel(const QString &message, const QString &yesCaption, const QString &noCaption)
{
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    // Sets sizes, captions and the row's y but no x for the buttons; the lines after it must do
    // that.
    arrangeYesNoCancel(d, Localization::rsConfirm, message, yesCaption, noCaption);
    // No in the middle, Yes left of it, Cancel right of it.
    const int noLeft = truncated((d.ClientWidth() - d.btNo->width()) / 2.0);
    // No itself is centred, and not the row as a whole. In a client area 400 wide with buttons of
    // 75, No starts at 162, Yes at 82 and Cancel at 242.
    d.btNo->move(noLeft, d.btNo->y());
    d.btYes->move(noLeft - d.btYes->width() - 5, d.btYes->y());
    d.btCancel->move(noLeft + d.btNo->width() + 5, d.btCancel->y());
    return runDialog(d, IconQuestion);
}

int AskSaveChanges(const QString &message)
{
    // A Yes result means save and No means don't save; Cancel stays on the row as the third
    // answer.
    return AskYesNoCancel(message, Localization::rsSave, Localization::rsDontSave);
}

int ShowQuestionDialog(const QString &title, const QString &message, const QString &yesCaption,
                       const QString &noCaption, bool yesEnabled, bool noEnabled, bool focusCancel)
{
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    arrangeYesNoCancel(d, title, message, yesCaption, noCaption);
    d.btNo->setEnabled(noEnabled);
    d.btYes->setEnabled(yesEnabled);
    // focusCancel changes only which control starts active; arrangeYesNoCancel has already made
    // Yes the default button. The cast gives both branches of the conditional one pointer type.
    d.SetActiveControl(focusCancel ? static_cast<QWidget *>(d.btCancel) : d.btYes);
    // Here the row is centred as a whole, unlike in AskYesNoCancel. With 400 units and widths of
    // 115, 75 and 75 the row takes 275, so Yes starts at 62, No at 182 and Cancel at 262.
    const int yesLeft = truncated(
        (d.ClientWidth() - (d.btYes->width() + 5 + d.btNo->width() + 5 + d.btCancel->width())) / 2.0);
    d.btYes->move(yesLeft, d.btYes->y());
    d.btNo->move(right(d.btYes) + 5, d.btNo->y());
    d.btCancel->move(right(d.btNo) + 5, d.btCancel->y());
    return runDialog(d, IconQuestion);
}

int AskWithTwoButtons(const QString &message, const QString &yesCaption, const QString &noCaption, bool yesEnabled,
                      bool noEnabled)
{
    // The two captions are for Yes and No; the box still has its Cancel button, so callers must
    // expect that result too.
    return ShowQuestionDialog(Localization::rsConfirm, message, yesCaption, noCaption, yesEnabled, noEnabled, false);
}

int ShowDialogWithButtons(const QString &title, const QString &message, const QString &yesCaption,
                          const QString &noCaption, bool yesCancels, bool yesIsDefault, int icon)
{
    // Yes and No only, with Cancel hidden, so yesCancels decides which of the two takes the cancel
    // role. The two SetCancelButton calls get opposite values, and exactly one button ends up with
    // it.
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    loadIcon(d, icon);
    halfScreenMessage(d, message);
    d.SetClientWidth(std::max(300, right(d.laMessage) + 16));
    d.SetClientHeight(std::max(100, d.laMessage->height() + d.btOK->height() + 40));
    d.setWindowTitle(title);
    d.edUserInput->hide();
    d.btOK->hide();
    d.btCancel->hide();

    d.btNo->setText(noCaption);
    widthFromCaption(d, d.btNo, noCaption);
    bottomRow(d, d.btNo);
    TWDialogForm::SetCancelButton(d.btNo, !yesCancels);
    d.btYes->setText(yesCaption);
    widthFromCaption(d, d.btYes, yesCaption);
    bottomRow(d, d.btYes);
    TWDialogForm::SetCancelButton(d.btYes, yesCancels);
    // The default button is also the active one, so the key focus starts on the button that Enter
    // is meant for.
    QPushButton *defaultButton = yesIsDefault ? static_cast<QPushButton *>(d.btYes) : d.btNo;
    makeDefault(defaultButton);
    d.SetActiveControl(defaultButton);

    // The final width has to stand before the pair is centred. With 300 units and two buttons of
    // 75, Yes starts at 72 (72.5 cut off) and No at 152.
    d.SetClientWidth(std::max(d.ClientWidth(), 25 + d.btYes->width() + 5 + d.btNo->width() + 25));
    d.btYes->move(truncated(d.ClientWidth() / 2.0 - (d.btYes->width() + d.btNo->width() + 5) / 2.0), d.btYes->y());
    d.btNo->move(right(d.btYes) + 5, d.btNo->y());
    return runDialog(d, icon);
}

int ShowConfirmDialog(const QString &message, TWDialogAdvOptions *options, const QString &title,
                      const QString &okCaption, bool showAdvanced, int icon, bool defaultCancel)
{
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    d.setWindowTitle(title);
    if (icon != 0) {
        loadIcon(d, icon);
    } else {
        // Without an icon the message moves left into its place. This comes before the width is
        // worked out, because the label's right edge goes into it.
        d.Image1->hide();
        d.laMessage->move(16, d.laMessage->y());
    }
    // The height found here drives the centring that follows: a label 16 high gets y = 8 + (32 -
    // 16) / 2 = 16, while one 60 high would get -6 and is held at 0.
    halfScreenMessage(d, message);
    // A short message is centred on the icon's height.
    d.laMessage->move(d.laMessage->x(), std::max(0, 8 + (32 - d.laMessage->height()) / 2));

    const QString ok = okCaption.isEmpty() ? Localization::rsOK : okCaption;
    d.btOK->setText(ok);
    // The button only grows. The form's width and the centring below use the new width, so this
    // has to happen before both.
    if (textWidth(d, ok) + 16 > d.btOK->width())
        d.btOK->resize(textWidth(d, ok) + 16, d.btOK->height());

    // The form fits the message or the button row, whichever is wider, with a minimum of 300 when
    // the Advanced button is on the row and 200 when it is not.
    const int messageWidth = right(d.laMessage) + 16;
    if (showAdvanced)
        d.SetClientWidth(std::max({300, messageWidth,
                                   d.btOK->width() + d.btCancel->width() + d.btAdvanced->width() + 26}));
    else
        d.SetClientWidth(std::max({200, messageWidth, d.btOK->width() + d.btCancel->width() + 21}));
    // With a confirmation caption the height is left to SetUpConfirmation; otherwise it is set
    // here. Either way it must stand before the bottomRow calls below, which read the client
    // height.
    if (options && !options->ConfirmCaption.isEmpty())
        d.SetUpConfirmation(options->ConfirmCaption);
    else
        d.SetClientHeight(std::max(100, d.laMessage->height() + d.btOK->height() + 40));
    d.edUserInput->hide();
    d.btYes->hide();
    d.btNo->hide();

    // Only x is set in these branches for OK and Cancel; their y comes from the shared bottomRow
    // calls after them. Advanced is hidden in the first branch and placed on the row in the
    // second.
    if (!showAdvanced) {
        d.btOK->move(truncated(d.ClientWidth() / 2.0 - (d.btOK->width() + d.btCancel->width() + 5) / 2.0), d.btOK->y());
        d.btCancel->move(right(d.btOK) + 5, d.btCancel->y());
        d.btAdvanced->hide();
    } else {
        d.btOK->move(truncated(d.ClientWidth() / 2.0
                           - (d.btOK->width() + d.btCancel->width() + d.btAdvanced->width() + 10) / 2.0),
                     d.btOK->y());
        d.btCancel->move(right(d.btOK) + 5, d.btCancel->y());
        d.btAdvanced->move(right(d.btCancel) + 5, d.btAdvanced->y());
        bottomRow(d, d.btAdvanced);
    }
    bottomRow(d, d.btCancel);
    bottomRow(d, d.btOK);
    // The check box stands 8 units above OK, so OK must already be on the bottom row.
    d.ckMessage->move(d.ckMessage->x(), d.btOK->y() - d.ckMessage->height() - 8);
    // The block is built whenever there are options, even without the Advanced button;
    // showAdvanced is passed on to the form.
    if (options && options->Count() > 0)
        d.BuildAdvancedBlock(*options, showAdvanced);

    if (defaultCancel) {
        // OK gives up the default role before Cancel takes it, and the key focus moves to Cancel
        // as well.
        d.btOK->setDefault(false);
        makeDefault(d.btCancel);
        d.SetActiveControl(d.btCancel);
    } else {
        makeDefault(d.btOK);
    }
    const int result = runDialog(d, icon);
    // A cancelled dialog leaves the caller's choices as they were.
    if (options && result == zplatform::mrOk)
        d.StoreOptionResults();
    return result;
}

int ConfirmQuestion(const QString &message)
{
    // The title is left empty on purpose: runDialog fills in the one that belongs to the question
    // icon.
    return ShowConfirmDialog(message, nullptr, QString(), Localization::rsOK, false, IconQuestion, false);
}

int ConfirmDelete(const QString &message)
{
    // Cancel is the default here, so pressing Enter without reading does not confirm the deletion.
    return ShowConfirmDialog(message, nullptr, Localization::rsConfirmDelete, Localization::rsDelete, false,
                             IconWarning, true);
}

int ConfirmWarning(const QString &title, const QString &okCaption, const QString &message, bool defaultCancel)
{
    return confirmWithIcon(title, okCaption, message, defaultCancel, IconWarning);
}

int ConfirmQuestionWithCaptions(const QString &title, const QString &okCaption, const QString &message,
                                bool defaultCancel)
{
    return confirmWithIcon(title, okCaption, message, defaultCancel, IconQuestion);
}

int AskWithCheckBox(const QString &message, const QString &okCaption, const QString &checkBoxCaption, bool &checked,
                    bool defaultCancel)
{
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    loadIcon(d, IconQuestion);
    halfScreenMessage(d, message);
    d.ckMessage->show();
    d.ckMessage->setText(checkBoxCaption);
    // The check box goes 8 units below the wrapped message and takes its width, so the message has
    // to be laid out first.
    d.ckMessage->setGeometry(d.laMessage->x(), bottom(d.laMessage) + 8, d.laMessage->width(), d.ckMessage->height());
    d.ckMessage->setChecked(checked);

    d.SetClientWidth(std::max(300, right(d.laMessage) + 16));
    d.SetClientHeight(
        std::max(100, d.laMessage->height() + d.ckMessage->height() + d.btOK->height() + 56));
    d.setWindowTitle(Localization::rsConfirm);
    d.edUserInput->hide();
    d.btYes->hide();
    d.btNo->hide();
    d.btAdvanced->hide();
    d.btOK->setText(okCaption);
    d.btOK->move(truncated(d.ClientWidth() / 2.0 - (d.btOK->width() + d.btCancel->width() + 5) / 2.0), d.btOK->y());
    d.btCancel->move(right(d.btOK) + 5, d.btCancel->y());
    bottomRow(d, d.btOK);
    bottomRow(d, d.btCancel);
    if (defaultCancel) {
        makeDefault(d.btCancel);
        d.SetActiveControl(d.btCancel);
    } else {
        makeDefault(d.btOK);
    }
    const int result = runDialog(d, IconQuestion);
    // Written back whatever the answer was, unlike the options of ShowConfirmDialog; a caller that
    // must ignore the box after Cancel has to check the result.
    checked = d.ckMessage->isChecked();
    return result;
}

int InputTextDialog(const QString &title, const QString &prompt, const QString &okCaption, QChar passwordChar,
                    QString &value)
{
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    d.Image1->hide();
    d.setWindowTitle(title);
    d.laMessage->move(16, d.laMessage->y());
    halfScreenMessage(d, prompt);

    d.SetClientWidth(std::max(400, right(d.laMessage) + 16));
    // The parts are stacked from the top: with the message ending at 40, a field 21 high and a
    // button 25 high, the height is 40 + 8 + 21 + 8 + 25 + 16 = 118.
    d.SetClientHeight(bottom(d.laMessage) + 8 + d.edUserInput->height() + 8 + d.btOK->height() + 16);
    d.edUserInput->setGeometry(d.edUserInput->x(), bottom(d.laMessage) + 2, d.ClientWidth() - 32,
                               d.edUserInput->height());
    d.edUserInput->setText(value);
    // Only whether passwordChar is null counts. Another character hides the input with Qt's own
    // mask and is not itself shown.
    d.edUserInput->setEchoMode(passwordChar.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    d.edUserInput->show();

    // OK ends 2 units left of the centre and Cancel starts 3 units right of it, a gap of 5. In a
    // client area 400 wide, an OK button of 75 covers 123 to 198 and Cancel starts at 203.
    d.btOK->move(truncated(d.ClientWidth() / 2.0 - d.btOK->width() - 2), d.btOK->y());
    bottomRow(d, d.btOK);
    if (!okCaption.isEmpty())
        d.btOK->setText(okCaption);
    makeDefault(d.btOK);
    d.btYes->hide();
    d.btNo->hide();
    d.btCancel->move(truncated(d.ClientWidth() / 2.0 + 3), d.btCancel->y());
    bottomRow(d, d.btCancel);

    const int result = runDialog(d, 0);
    // The field's text goes back to the caller after Cancel too, so value must be used only when
    // the result is OK.
    value = d.edUserInput->text();
    return result;
}

int InputText(const QString &title, const QString &prompt, QString &value)
{
    // An empty caption keeps the text the OK button already has, and a null character means the
    // input is shown in clear.
    return InputTextDialog(title, prompt, QString(), QChar(), value);
}

int InputTextForSave(const QString &title, const QString &prompt, QString &value)
{
    return InputTextDialog(title, prompt, Localization::rsSave, QChar(), value);
}

int InputValueFromList(const QString &title, const QString &prompt, const QStringList *captions, QStringList *values,
                       int focusIndex)
{
    // Without both lists there is nothing to ask or nowhere to put the answers, so the call counts
    // as cancelled and no box is opened.
    if (!captions || !values)
        return mrCancel;
    DialogPtr dialog = createDialog();
    TWDialogForm &d = *dialog;
    d.Image1->hide();
    d.setWindowTitle(title);
    // The prompt keeps the label's own width; the field rows set the
    // dialog's width.
    const bool hasPrompt = !prompt.isEmpty();
    d.laMessage->setVisible(hasPrompt);
    d.laMessage->setText(prompt);
    d.laMessage->move(16, d.laMessage->y());
    if (hasPrompt)
        d.laMessage->resize(d.laMessage->width(), d.laMessage->heightForWidth(d.laMessage->width()));
    // Where the rows start: 10 units under the prompt, or 0 without one. The rows are 28 apart, so
    // without a prompt the third label is at y = 66 and its field at 64.
    const int base = hasPrompt ? bottom(d.laMessage) + 10 : 0;

    // The captions need a pass of their own, because the fields all start right of the widest one
    // and its width is known only at the end.
    int widest = 0;
    for (int i = 0; i < captions->size(); ++i) {
        auto *label = new TLabel(captions->at(i), &d);
        label->adjustSize();
        label->move(d.laMessage->x(), 28 * i + base + 10);
        label->show();
        widest = std::max(widest, label->width());
    }
    // The field fills a row of 400 units but keeps at least 121. A widest caption of 100 leaves
    // 260 and a client width of 416; one of 300 leaves 60, so the field takes 121 and the form
    // grows to 477.
    const int editWidth = std::max(121, 400 - 16 - 24 - widest);
    QList<TEdit *> edits;
    QWidget *previous = nullptr;
    for (int i = 0; i < captions->size(); ++i) {
        auto *edit = new TEdit(&d);
        edit->setObjectName(QStringLiteral("edValue%1").arg(i));
        edit->setGeometry(40 + widest, 28 * i + base + 8, editWidth, d.edUserInput->height());
        // Captions set the number of fields. If values is shorter, the remaining fields start
        // empty.
        if (i < values->size())
            edit->setText(values->at(i));
        edit->show();
        if (previous)
            QWidget::setTabOrder(previous, edit);
        previous = edit;
        edits << edit;
    }
    // An index past the last field or below 0 falls back to the first one. With three fields, both
    // 5 and -1 choose field 0.
    if (!edits.isEmpty())
        d.SetActiveControl(focusIndex <= edits.size() - 1 ? edits[std::max(0, focusIndex)] : edits.first());

    d.SetClientWidth(d.laMessage->x() + widest + 16 + 24 + editWidth);
    d.SetClientHeight((edits.isEmpty() ? base : bottom(edits.last())) + 8 + d.btOK->height() + 16);
    d.edUserInput->hide();
    d.btOK->move(truncated(d.ClientWidth() / 2.0 - d.btOK->width() - 2), d.btOK->y());
    bottomRow(d, d.btOK);
    makeDefault(d.btOK);
    d.btYes->hide();
    d.btNo->hide();
    d.btCancel->move(truncated(d.ClientWidth() / 2.0 + 3), d.btCancel->y());
    bottomRow(d, d.btCancel);
    // Tab goes from the last field to OK and then to Cancel. With no captions there is no field to
    // link from, and the form's own order stays.
    if (previous) {
        QWidget::setTabOrder(previous, d.btOK);
        QWidget::setTabOrder(d.btOK, d.btCancel);
    }
    // The fields made here take the current theme too.
    d.ApplyTheme();

    const int result = runDialog(d, 0);
    // The list is rebuilt with one entry per caption, in row order and after Cancel too. Entries
    // beyond the number of captions are gone, so callers need the result before they use it.
    values->clear();
    for (const TEdit *edit : edits)
        values->append(edit->text());
    return result;
}

int ShowMessageDlgBox(zplatform::MessageType type, const QString &text, unsigned buttons)
{
    using namespace zplatform;
    const int icon = iconOf(type);
    // Yes together with No is tested first, so these win over an OK flag in the same set.
    if ((buttons & ButtonYes) && (buttons & ButtonNo)) {
        // The title follows the message type, but the three-button box loads the question icon
        // whatever the type is.
        if (buttons & ButtonCancel)
            return ShowQuestionDialog(messageTitle(icon), text, Localization::rsYes, Localization::rsNo, true, true,
                                      false);
        // No takes the cancel role and Yes is the default button and starts active.
        return ShowDialogWithButtons(messageTitle(icon), text, Localization::rsYes, Localization::rsNo, false, true,
                                     icon);
    }
    if ((buttons & ButtonOK) && (buttons & ButtonCancel))
        return ShowConfirmDialog(text, nullptr, messageTitle(icon), Localization::rsOK, false, icon, false);
    // What is left gets a box with OK alone, whose own result is not used. The return value comes
    // from the flags: Cancel asked for without OK gives mrCancel, and other sets, such as Yes
    // alone, give mrOk.
    showMessageBox(text, icon);
    return (buttons & ButtonCancel) && !(buttons & ButtonOK) ? int(zplatform::mrCancel) : int(zplatform::mrOk);
}
