/*
 * Shows a message box with a title, text, optional error picture and optional button, centred on
 * an overlay that covers its parent widget. ShowDesignerOverlay makes the panel on first use, fits
 * it to the parent, fills it through SetupControls and Layout, then shows it. A click passes
 * through ButtonClick to the stored action, and HideDesignerOverlay only hides the panel, so the
 * same one serves the next message. An event filter on the parent keeps the overlay's size in
 * step.
 */
#include "OverlayDialog.h"

#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "WrappedText.h"
#include "ZelmoraColorButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr int BoxWidth = 330;
constexpr int BoxMinHeight = 140;
constexpr int ErrorImageIndex = 57; // the program's error picture, 32 x 32

// Changes only the Window role of a copy of the palette. A child widget doesn't paint that role by
// itself, so the auto-fill flag is needed for the colour to show.
void SetBackground(QWidget *widget, TColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorToQColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// The button is bound once, to ButtonClick, which looks up the current action at each click;
// SetupControls can therefore swap the action without rebinding.
TOverlayDialogPanel::TOverlayDialogPanel(QWidget *AOwner) : TOverlayPanel(AOwner)
{
    setObjectName(QStringLiteral("FOverlayDialog"));
    SetColor(clBtnFace);
    FPanel = new QWidget(this);
    FPanel->setObjectName(QStringLiteral("FPanel"));
    SetBackground(FPanel, clBtnFace);
    FImgError = new QLabel(FPanel);
    FImgError->setObjectName(QStringLiteral("FImgError"));
    FImgError->resize(32, 32);
    FImgError->setScaledContents(true);
    FTitle = new TLabel(FPanel);
    FTitle->setObjectName(QStringLiteral("FTitle"));
    FMsg = new TLabel(FPanel);
    FMsg->setObjectName(QStringLiteral("FMsg"));
    FButton = new TZelmoraColorButton(FPanel);
    FButton->setObjectName(QStringLiteral("FButton"));
    FButton->SetBackgroundColor(ButtonColor);
    FButton->SetMouseDownColor(ButtonDownColor);
    FButton->resize(75, 25);
    FButton->SetClickEvent([this](QObject *) { ButtonClick(); });
    FCanClose = true;
    FPanel->resize(BoxWidth, BoxMinHeight);
    resize(BoxWidth, height());
    hide();
}

void TOverlayDialogPanel::PrepareShowOnParent()
{
    QWidget *parent = parentWidget();
    if (parent) {
        // Anchored on all four sides: the overlay follows the parent's size.
        parent->removeEventFilter(this);
        // This runs at every show; removing first leaves one filter however often that happens.
        // The filter sees only later resizes, so the present size is set directly below.
        parent->installEventFilter(this);
        setGeometry(0, 0, parent->width(), parent->height());
    }
    raise();
}

bool TOverlayDialogPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    return TOverlayPanel::eventFilter(watched, event);
}

void TOverlayDialogPanel::resizeEvent(QResizeEvent *event)
{
    TOverlayPanel::resizeEvent(event);
    CentreBox();
}

// Whatever beneath is repainted repaints the dialog too: it shows the
// window as it stands now, never as it stood when the dialog first came up
// (a pane hidden or a bar moved since then).
void TOverlayDialogPanel::paintEvent(QPaintEvent *event)
{
    MarkPictureStale();
    TOverlayPanel::paintEvent(event);
}

void TOverlayDialogPanel::SetupControls(bool isError, const QString &title, const QString &msg,
                                        const QString &AButtonCaption, std::function<void()> AButtonOnClick)
{
    FIsError = isError;
    const bool dark = CurrentTheme() == themeDark;
    if (dark) {
        // The general theme goes first so that the overlay's and box's own greys, set next, are
        // the ones that stay.
        ApplyDarkThemeToControl(this);
        SetColor(0x404040);
        SetBackground(FPanel, 0x484848);
    } else {
        SetColor(clBtnFace);
        SetBackground(FPanel, clBtnFace);
    }
    const QColor text = dark ? ColorToQColor(0xF0F0F0) : ColorToQColor(clWindowText);
    for (QLabel *label : {static_cast<QLabel *>(FTitle), static_cast<QLabel *>(FMsg)}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    FButton->SetBackgroundColor(isError ? ErrorButtonColor : ButtonColor);
    FButton->SetMouseDownColor(isError ? ErrorButtonDownColor : ButtonDownColor);
    if (FImgError->pixmap().isNull())
        LoadImageFromImageList(il32x32, this, FImgError, ErrorImageIndex, true);
    FImgError->setVisible(isError);
    FButton->setVisible(!AButtonCaption.isEmpty());
    FButton->SetButtonCaption(AButtonCaption);
    // Must follow the setVisible call on the picture, because Layout reads that state to place the
    // text.
    Layout(title, msg);
    FButtonActionProc = std::move(AButtonOnClick);
    Invalidate();
}

void TOverlayDialogPanel::Layout(const QString &title, const QString &msg)
{
    QFont titleFont = FTitle->font();
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    FTitle->setFont(titleFont);
    QFont msgFont = FMsg->font();
    msgFont.setPointSize(10);
    FMsg->setFont(msgFont);
    FButton->SetFontSize(10);

    FPanel->resize(BoxWidth, FPanel->height());
    const int imageLeft = 15;
    const int titleTop = 20;
    // isHidden tells the picture's own flag, whereas isVisible would be false for every child
    // while the overlay is still hidden. With the picture the text starts at 15 + 32 + 5 = 52,
    // without it at 20.
    const int titleLeft = !FImgError->isHidden() ? imageLeft + FImgError->width() + 5 : 20;
    FTitle->setVisible(!title.isEmpty());
    FTitle->setText(title);
    FTitle->adjustSize();
    // The message wraps at the box's right margin, so that a long error
    // is read whole, a word wider than the box too (a host key's
    // fingerprint); the box grows with its lines.
    FMsg->setWordWrap(true);
    // Leaves 258 pixels beside the picture and 290 without it. The font has to be set before this
    // point, since breaking and height are both measured with it.
    const int msgWidth = BoxWidth - titleLeft - 20;
    FMsg->setText(BreakLongWords(msg, QFontMetrics(FMsg->font()), msgWidth));
    FMsg->resize(msgWidth, FMsg->heightForWidth(msgWidth));

    const int msgTop = !FTitle->isHidden() ? titleTop + FTitle->height() + 5 : titleTop + 10;
    FImgError->move(imageLeft, msgTop - 2);
    FTitle->move(titleLeft, titleTop);
    FMsg->move(titleLeft, msgTop);

    const int lineHeight = QFontMetrics(FMsg->font()).height();
    const int lines = lineHeight > 0 ? FMsg->height() / lineHeight : 0;
    // The minimum height has room for three lines and each further one adds its height: five lines
    // of 16 pixels give 140 + 2 * 16 = 172.
    const int boxHeight = BoxMinHeight + (lines > 3 ? lineHeight * (lines - 3) : 0);
    FPanel->resize(BoxWidth, boxHeight);
    // Anchored right and bottom: the button follows the box.
    FButton->move(BoxWidth - 20 - FButton->width(), boxHeight - 20 - FButton->height());
    CentreBox();
}

void TOverlayDialogPanel::CentreBox()
{
    // An 800 x 600 overlay puts a 330 x 140 box at 235, 230. In an overlay smaller than the box
    // the offsets turn negative and the box is cut on both sides.
    if (FPanel)
        FPanel->move((width() - FPanel->width()) / 2, (height() - FPanel->height()) / 2);
}

void TOverlayDialogPanel::ButtonClick()
{
    // Set before the action runs, so that a HideDesignerOverlay called from it isn't refused.
    FCanClose = true;
    // The action may hide or reuse the dialog; it runs from a copy.
    const std::function<void()> action = FButtonActionProc;
    if (action)
        action();
}

QString TOverlayDialogPanel::Title() const { return FTitle->text(); }

// Returns the text as laid out, after BreakLongWords, so it can differ from the message passed in.
QString TOverlayDialogPanel::Message() const { return FMsg->text(); }

void ShowDesignerOverlay(QWidget *ADesigner, TOverlayDialogPanel *&ADialog, const QString &title, const QString &msg,
                         int iconID, const QString &AButtonCaption, std::function<void()> AButtonOnClick,
                         std::function<void()> AClose)
{
    if (!ADialog)
        ADialog = new TOverlayDialogPanel(ADesigner);
    // Sizing comes before SetupControls, whose Layout centres the box by the overlay's current
    // size.
    ADialog->PrepareShowOnParent();
    ADialog->SetupControls(iconID == OverlayErrorIconID, title, msg, AButtonCaption,
                           [onClick = std::move(AButtonOnClick), close = std::move(AClose)] {
                               // The caller's click action runs before its close action, and
                               // either may be empty.
                               if (onClick)
                                   onClick();
                               if (close)
                                   close();
                           });
    ADialog->show();
    ADialog->raise();
}

// False means there is no dialog or it may not close now; a dialog that is already hidden still
// gives true.
bool HideDesignerOverlay(TOverlayDialogPanel *ADialog)
{
    if (!ADialog || !ADialog->CanClose())
        return false;
    ADialog->hide();
    return true;
}
