/*
 * Draws a coloured bar with a style icon, pictures, a title, a message, a link and buttons, and a
 * variant that holds back changes for a while. Setters that alter text or visible controls end in
 * UpdateLayout, which places controls from both edges and gives the message what is left. The full
 * message lives in FMessage, since the label may show a shortened or broken form of it. Timers
 * drive the loading icon and the automatic hiding. In TBufferNotificationBar the running buffer
 * timer diverts property changes into pending fields, which are applied once the time is over and
 * the owner has allowed it.
 */
#include "NotificationBar.h"

#include "BaseForm.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "LinkFilter.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "WrappedText.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// One turn of the loading arc takes 20 frames of 40 ms, which is 800 ms.
constexpr int LoadingFrameCount = 20;
constexpr int LoadingFrameMilliseconds = 40;
// TColor keeps blue in the high byte and red in the low one: the info title 0xF9791C below is the
// same blue as QColor(0x1C, 0x79, 0xF9) in styleIcon.
constexpr TColor LinkColor = 0xDAAD3A;
constexpr TColor DarkText = 0xF0F0F0;

bool isDark() { return CurrentTheme() == themeDark; }

// lookOf fills these fields by position, so their order must not change without its initialisers.
struct StyleLook {
    TColor barDark, barLight, titleDark, titleLight;
};

StyleLook lookOf(TNotificationBarStyle style)
{
    switch (style) {
    case nbsError: return {0x504B66, 0xE5E0FF, 0x5E40FF, 0x3300FF};
    case nbsInfo:
    case nbsLoading: return {0x776040, 0xFDEBD5, 0xFFC27E, 0xF9791C};
    case nbsReady: return {0x486048, 0xD8FAD7, 0x49D641, 0x3BB434};
    case nbsWarning:
    case nbsUnknown: break;
    }
    // Warning and unknown share this look, whose title has the plain text colour. The constructor
    // paints the bar with the same two background colours.
    return {0x6D8181, 0xE1FFFF, DarkText, clWindowText};
}

// The style icons, drawn at 16 by 16: a disc with a mark, or for loading one
// frame of a turning arc.
QPixmap styleIcon(TNotificationBarStyle style, int frame, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, size - 2, size - 2);
    if (style == nbsLoading) {
        painter.setPen(QPen(QColor(0x1C, 0x79, 0xF9), size / 8.0, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so
        // the minus turns the arc clockwise. One frame is 360 / 20 = 18 degrees: frame 5 starts at
        // -90 degrees, which is six o'clock. The span of 270 degrees leaves a quarter open. Frame
        // 20 looks like frame 0, which closes the circle.
        painter.drawArc(box.adjusted(1, 1, -1, -1), -(frame * 360 / LoadingFrameCount) * 16, 270 * 16);
        return pixmap;
    }
    QColor disc;
    QString mark;
    switch (style) {
    case nbsError: disc = QColor(0xE0, 0x30, 0x30); mark = QStringLiteral("!"); break;
    case nbsInfo: disc = QColor(0x1C, 0x79, 0xF9); mark = QStringLiteral("i"); break;
    case nbsReady: disc = QColor(0x34, 0xB4, 0x3B); mark = QStringLiteral("\u2713"); break;
    case nbsWarning: disc = QColor(0xF0, 0xA0, 0x20); mark = QStringLiteral("!"); break;
    default: disc = QColor(0x80, 0x80, 0x80); mark = QStringLiteral("?"); break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(box);
    QFont font = painter.font();
    font.setBold(true);
    // The mark takes three quarters of the icon, 12 pixels for an icon of 16, and never falls
    // below 6 pixels.
    font.setPixelSize(qMax(6, size * 3 / 4));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, mark);
    return pixmap;
}

// Rounds half pixels up, so a control of 25 in a bar of 32 sits at 4 (3.5 rounded up). A control
// taller than the bar gets a negative top.
int centredTop(int barHeight, int controlHeight)
{
    return int(std::ceil((barHeight - controlHeight) / 2.0));
}

} // namespace

TNotificationBar::TNotificationBar(QWidget *AParent) : TOverlayPanel(AParent)
{
    setObjectName(QStringLiteral("NotificationBar"));
    SetColor(isDark() ? 0x6D8181 : 0xE1FFFF);
    SetAlpha(255);
    const TColor text = isDark() ? DarkText : clWindowText;

    FAutoHideTimer = new QTimer(this);
    // With an interval of 0 the bar would hide on the next pass of the event loop, so an interval
    // should be set before automatic hiding is enabled.
    FAutoHideTimer->setInterval(0);
    connect(FAutoHideTimer, &QTimer::timeout, this, [this] { AutoHideTick(); });
    FDefaultImage = new QLabel(this);
    FDefaultImage->setObjectName(QStringLiteral("NotificationBarIcon"));
    FDefaultImageTimer = new QTimer(this);
    // Only SetStyle starts this timer, and only for the loading style.
    FDefaultImageTimer->setInterval(LoadingFrameMilliseconds);
    connect(FDefaultImageTimer, &QTimer::timeout, this, [this] { LoadingTick(); });
    FDefaultTitleLabel = new QLabel(this);
    QFont bold = FDefaultTitleLabel->font();
    bold.setBold(true);
    FDefaultTitleLabel->setFont(bold);
    SetControlFontColor(FDefaultTitleLabel, text);
    FMessageLabel = new QLabel(this);
    FMessageLabel->setObjectName(QStringLiteral("NotificationBarMessage"));
    // Plain text keeps markup in a message from being interpreted; it is shown as typed.
    FMessageLabel->setTextFormat(Qt::PlainText);
    FMessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetControlFontColor(FMessageLabel, text);
    // The filter watches the mouse on the message to show and hide the copy button.
    FMessageLabel->installEventFilter(this);
    FURLLinkLabel = new QLabel(this);
    FURLLinkLabel->setObjectName(QStringLiteral("NotificationBarLink"));
    FURLLinkLabel->setTextFormat(Qt::PlainText);
    SetControlFontColor(FURLLinkLabel, LinkColor);
    FURLLinkLabel->installEventFilter(this);
    FURLLinkLabel->hide();
    FDefaultCopyButton = new QToolButton(this);
    FDefaultCopyButton->setText(Localization::rsConnEdCopy);
    FDefaultCopyButton->hide();
    // Copies the stored message, not the label's text, which may be cut with an ellipsis.
    connect(FDefaultCopyButton, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Message()); });
    FDefaultCopyButton->installEventFilter(this);
    FDismissButton = new QToolButton(this);
    FDismissButton->setObjectName(QStringLiteral("NotificationBarDismiss"));
    FDismissButton->setAutoRaise(true);
    FDismissButton->setToolTip(Localization::rsDSDDismiss);
    FDismissButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FDismissButton->hide();
    // A click only runs the handler; hiding or freeing the bar is left to it. The handler is
    // looked up at the click, so it can be set after construction.
    connect(FDismissButton, &QToolButton::clicked, this, [this] {
        if (FOnDismiss)
            FOnDismiss();
    });
    // Set directly, because SetStyle returns at once when asked for the style the bar already has.
    FDefaultImage->setPixmap(styleIcon(FStyle, 0, ScaleValue(16)));
    UpdateLayout();
}

// Unbinds the pictures while the controls still exist: Qt deletes child widgets only after this
// body has run.
TNotificationBar::~TNotificationBar()
{
    if (TBaseForm *form = ParentBaseForm()) {
        for (QToolButton *button : std::as_const(FPngSpeedButtons))
            TImageLoadFunctions::UnbindImageFromControl(form, button);
        for (QLabel *image : std::as_const(FImages))
            TImageLoadFunctions::UnbindImageFromControl(form, image);
    }
}

// Returns null for a bar without a parent, so callers must test the result.
TBaseForm *TNotificationBar::ParentBaseForm() const
{
    return parentWidget() ? TImageLoadFunctions::GetParentBaseForm(parentWidget()) : nullptr;
}

// ---- Buttons and pictures ------------------------------------------------------------

void TNotificationBar::SizeButton(QPushButton *AButton, const QString &ACaption)
{
    // At a scale of 100 percent the width is the caption plus 24, but at least 75: a caption of 40
    // gives 75, one of 80 gives 104.
    AButton->setText(ACaption);
    const int captionWidth = QFontMetrics(AButton->font()).horizontalAdvance(ACaption);
    AButton->resize(qMax(ScaleValue(75), captionWidth + ScaleValue(24)), ScaleValue(25));
}

// Returns the index by which the SetButton methods address the button. It stays valid until
// ClearAllButtons, after which numbering starts at 0 again.
int TNotificationBar::AddButton(const QString &ACaption, std::function<void()> AOnClick)
{
    auto *button = new QPushButton(this);
    connect(button, &QPushButton::clicked, this, [AOnClick] {
        if (AOnClick)
            AOnClick();
    });
    if (isDark())
        ApplyDarkThemeToControl(button);
    FButtons.append(button);
    SizeButton(button, ACaption);
    // A new child widget counts as hidden until it is shown, and UpdateLayout skips hidden ones,
    // so the show has to come first.
    button->show();
    UpdateLayout();
    return int(FButtons.size()) - 1;
}

void TNotificationBar::SetButtonCaption(int AIndex, const QString &ACaption)
{
    // An index outside the list is ignored, here and in the other indexed setters.
    if (AIndex < 0 || AIndex >= FButtons.size())
        return;
    SizeButton(FButtons.at(AIndex), ACaption);
    UpdateLayout();
}

void TNotificationBar::SetButtonEnabled(int AIndex, bool AEnabled)
{
    if (AIndex < 0 || AIndex >= FButtons.size())
        return;
    FButtons.at(AIndex)->setEnabled(AEnabled);
    UpdateLayout();
}

void TNotificationBar::SetButtonVisible(int AIndex, bool AVisible)
{
    if (AIndex < 0 || AIndex >= FButtons.size())
        return;
    FButtons.at(AIndex)->setVisible(AVisible);
    UpdateLayout();
}

// Does not lay out again: the other controls keep their places until something else calls
// UpdateLayout.
void TNotificationBar::ClearAllButtons()
{
    qDeleteAll(FButtons);
    FButtons.clear();
}

void TNotificationBar::LoadPicture(QToolButton *AButton, int AImageIndex)
{
    if (TBaseForm *form = ParentBaseForm()) {
        // The button is 4 pixels larger than its picture, 20 for 16 at a scale of 100 percent.
        // Without a base form there is no picture, and the size stays as it was.
        AButton->resize(ScaleValue(16) + 4, ScaleValue(16) + 4);
        TImageLoadFunctions::LoadImageFromImageList(il16x16, form, AButton, AImageIndex, true);
    } else {
        AButton->setIcon(QIcon());
    }
}

void TNotificationBar::LoadPicture(QLabel *AImage, int AImageIndex)
{
    if (TBaseForm *form = ParentBaseForm()) {
        AImage->resize(ScaleValue(16), ScaleValue(16));
        TImageLoadFunctions::LoadImageFromImageList(il16x16, form, AImage, AImageIndex, true);
    } else {
        AImage->clear();
    }
}

// Works like AddButton, but its index counts in a list of its own, so index 0 here and index 0
// there are different buttons.
int TNotificationBar::AddPngSpeedButton(int AImageIndex, const QString &AHint, std::function<void()> AOnClick)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    if (!AHint.isEmpty())
        button->setToolTip(AHint);
    connect(button, &QToolButton::clicked, this, [AOnClick] {
        if (AOnClick)
            AOnClick();
    });
    if (isDark())
        ApplyDarkThemeToControl(button);
    FPngSpeedButtons.append(button);
    // Loading the picture also sets the button's size, which UpdateLayout reads, so it must come
    // first.
    LoadPicture(button, AImageIndex);
    button->show();
    UpdateLayout();
    return int(FPngSpeedButtons.size()) - 1;
}

void TNotificationBar::SetPngSpeedButtonEnabled(int AIndex, bool AEnabled)
{
    if (AIndex < 0 || AIndex >= FPngSpeedButtons.size())
        return;
    FPngSpeedButtons.at(AIndex)->setEnabled(AEnabled);
    UpdateLayout();
}

void TNotificationBar::SetPngSpeedButtonVisible(int AIndex, bool AVisible)
{
    if (AIndex < 0 || AIndex >= FPngSpeedButtons.size())
        return;
    FPngSpeedButtons.at(AIndex)->setVisible(AVisible);
    UpdateLayout();
}

// Each picture is unbound before its control is deleted, so the form keeps no binding to a freed
// control. As in ClearAllButtons, no new layout follows.
void TNotificationBar::ClearAllPngSpeedButtons()
{
    TBaseForm *form = ParentBaseForm();
    for (QToolButton *button : std::as_const(FPngSpeedButtons)) {
        if (form)
            TImageLoadFunctions::UnbindImageFromControl(form, button);
        delete button;
    }
    FPngSpeedButtons.clear();
}

// The picture joins the row right after the style icon, in the order of adding. The index is again
// separate from those of the buttons.
int TNotificationBar::AddImage(int AImageIndex)
{
    auto *image = new QLabel(this);
    FImages.append(image);
    LoadPicture(image, AImageIndex);
    image->show();
    UpdateLayout();
    return int(FImages.size()) - 1;
}

void TNotificationBar::SetImageVisible(int AIndex, bool AVisible)
{
    if (AIndex < 0 || AIndex >= FImages.size())
        return;
    FImages.at(AIndex)->setVisible(AVisible);
    UpdateLayout();
}

void TNotificationBar::ClearAllImages()
{
    TBaseForm *form = ParentBaseForm();
    for (QLabel *image : std::as_const(FImages)) {
        if (form)
            TImageLoadFunctions::UnbindImageFromControl(form, image);
        delete image;
    }
    FImages.clear();
}

// ---- Properties ------------------------------------------------------------------------

void TNotificationBar::SetStyle(TNotificationBarStyle AStyle)
{
    // Asking for the current style changes nothing, so a running loading icon does not jump back
    // to its start. A real change gives title and message the new style's colours and replaces
    // those set before, so own colours have to be set after the style.
    if (AStyle == FStyle)
        return;
    FDefaultImageTimer->stop();
    FStyle = AStyle;
    const StyleLook look = lookOf(AStyle);
    const bool dark = isDark();
    SetColor(dark ? look.barDark : look.barLight);
    SetControlFontColor(FDefaultTitleLabel, dark ? look.titleDark : look.titleLight);
    SetControlFontColor(FMessageLabel, dark ? DarkText : clWindowText);
    if (AStyle == nbsLoading) {
        FLoadingCounter = 0;
        FDefaultImageTimer->start();
        // Draws the first frame at once instead of after the first 40 ms.
        LoadingTick();
    } else {
        FDefaultImage->setPixmap(styleIcon(AStyle, 0, ScaleValue(16)));
    }
}

// The first frame shown is the second: the counter grows before it is read.
void TNotificationBar::LoadingTick()
{
    if (FStyle != nbsLoading)
        return;
    ++FLoadingCounter;
    // Frames run from 1 to 20: counter 1 gives 2, counter 19 gives 20 and counter 20 gives 1.
    FLoadingFrame = FLoadingCounter % LoadingFrameCount + 1;
    FDefaultImage->setPixmap(styleIcon(nbsLoading, FLoadingFrame, ScaleValue(16)));
}

// The title's width decides where the message begins, hence the new layout.
void TNotificationBar::SetTitle(const QString &ATitle)
{
    FDefaultTitleLabel->setText(ATitle);
    UpdateLayout();
}

QString TNotificationBar::Title() const
{
    return FDefaultTitleLabel->text();
}

void TNotificationBar::SetTitleColor(TColor AColor)
{
    SetControlFontColor(FDefaultTitleLabel, AColor);
}

TColor TNotificationBar::TitleColor() const
{
    return ControlFontColor(FDefaultTitleLabel);
}

void TNotificationBar::SetMessage(const QString &AMessage)
{
    // This copy is the source for every later layout, because UpdateLayout overwrites the label's
    // text with a cut or broken form. The hint gets the whole text.
    FMessage = AMessage;
    FMessageLabel->setText(AMessage);
    FMessageLabel->setToolTip(AMessage);
    UpdateLayout();
}

QString TNotificationBar::Message() const
{
    return FMessage;
}

void TNotificationBar::SetMessageColor(TColor AColor)
{
    SetControlFontColor(FMessageLabel, AColor);
}

TColor TNotificationBar::MessageColor() const
{
    return ControlFontColor(FMessageLabel);
}

// Does not lay out: the link appears or disappears at the next UpdateLayout, for example through a
// SetURLCaption that follows.
void TNotificationBar::SetURL(const QString &AURL)
{
    FURL = AURL;
    FURLLinkLabel->setToolTip(AURL);
}

void TNotificationBar::SetURLCaption(const QString &ACaption)
{
    FURLLinkLabel->setText(ACaption);
    UpdateLayout();
}

void TNotificationBar::SetShowCopyButton(bool AShow)
{
    FShowCopyButton = AShow;
    // Switching on shows nothing yet; the button appears when the mouse enters a message that is
    // not empty.
    if (!AShow)
        FDefaultCopyButton->hide();
}

void TNotificationBar::SetShowDismissButton(bool AShow)
{
    if (AShow == ShowDismissButton())
        return;
    FDismissButton->setVisible(AShow);
    UpdateLayout();
}

bool TNotificationBar::ShowDismissButton() const
{
    // Reads the button's own flag, which holds even while the bar itself is not on screen.
    // isVisible would then answer false.
    return !FDismissButton->isHidden();
}

void TNotificationBar::SetAutoHideEnabled(bool AEnabled)
{
    // Starting a timer that already runs restarts it, so enabling again gives the bar its full
    // time once more.
    if (AEnabled)
        FAutoHideTimer->start();
    else
        FAutoHideTimer->stop();
}

bool TNotificationBar::AutoHideEnabled() const
{
    return FAutoHideTimer->isActive();
}

void TNotificationBar::SetAutoHideInterval(int AMilliseconds)
{
    FAutoHideTimer->setInterval(AMilliseconds);
}

int TNotificationBar::AutoHideInterval() const
{
    return FAutoHideTimer->interval();
}

void TNotificationBar::SetWordWrap(bool AWordWrap)
{
    if (AWordWrap == WordWrap())
        return;
    FMessageLabel->setWordWrap(AWordWrap);
    UpdateLayout();
}

bool TNotificationBar::WordWrap() const
{
    return FMessageLabel->wordWrap();
}

// The timer stops first and the bar is freed once the tick has returned, so
// the tick never runs on a freed bar.
void TNotificationBar::AutoHideTick()
{
    // Since the timer is stopped, AutoHideEnabled answers false afterwards, and a bar shown again
    // needs automatic hiding enabled anew.
    FAutoHideTimer->stop();
    hide();
    // The handler runs on a hidden but living bar and must not delete it directly, because a
    // member is read after it returns.
    if (FOnAutoHide)
        FOnAutoHide();
    if (FAutoHideAndFree)
        deleteLater();
}

// ---- Layout --------------------------------------------------------------------------

void TNotificationBar::UpdateLayout()
{
    // L is the right edge of what has been placed from the left, R the left edge of what has been
    // placed from the right. At a scale of 100 percent the icon spans 8 to 24, so L starts at 24.
    // A title 60 wide then sits at 32 and moves L to 92. In a bar 400 wide, a button of 75 sits at
    // 317, which becomes R.
    const int H = ScaleValue(32);
    const int M = ScaleValue(8);
    FDefaultImage->resize(ScaleValue(16), ScaleValue(16));
    FDefaultImage->move(M, centredTop(H, FDefaultImage->height()));
    int L = FDefaultImage->x() + FDefaultImage->width();
    for (QLabel *image : std::as_const(FImages)) {
        // isHidden asks for the control's own flag, so the layout also works before the bar is
        // shown.
        if (image->isHidden())
            continue;
        image->move(L + M, centredTop(H, image->height()));
        L = image->x() + image->width();
    }
    int R = width();
    // Gathered from the right edge inwards: dismiss button, speed buttons, then push buttons. Both
    // lists are walked backwards, so within a group the controls read from left to right in the
    // order they were added.
    QList<QWidget *> rightSide;
    if (!FDismissButton->isHidden())
        rightSide << FDismissButton;
    for (auto it = FPngSpeedButtons.crbegin(); it != FPngSpeedButtons.crend(); ++it)
        if (!(*it)->isHidden())
            rightSide << *it;
    for (auto it = FButtons.crbegin(); it != FButtons.crend(); ++it)
        if (!(*it)->isHidden())
            rightSide << *it;
    for (QWidget *control : std::as_const(rightSide)) {
        control->move(R - control->width() - M, centredTop(H, control->height()));
        R = control->x();
    }
    // The link shows only with a URL and stands to the left of all buttons.
    FURLLinkLabel->setVisible(!FURL.isEmpty());
    if (!FURL.isEmpty()) {
        // The size must fit the caption before the move, which uses the width.
        FURLLinkLabel->adjustSize();
        FURLLinkLabel->move(R - FURLLinkLabel->width() - M, centredTop(H, FURLLinkLabel->height()));
        R = FURLLinkLabel->x();
    }
    FDefaultTitleLabel->setVisible(!Title().isEmpty());
    if (!Title().isEmpty()) {
        FDefaultTitleLabel->adjustSize();
        FDefaultTitleLabel->move(L + M, centredTop(H, FDefaultTitleLabel->height()));
        L = FDefaultTitleLabel->x() + FDefaultTitleLabel->width();
    }
    // The message takes the free width; one line is cut with an ellipsis,
    // the whole text stays in the hint.
    const bool left = FMessageAlignment & Qt::AlignLeft;
    // With L = 92 and R = 317, a left-aligned message gets 317 - 92 - 16 = 209 and starts at 100.
    // Otherwise it gets 217 and starts at 92. Both end at 309, one margin before the button. The
    // lower bound of 0 covers a bar too narrow for its controls.
    const int free = qMax(0, left ? R - L - 2 * M : R - L - M);
    const QFontMetrics metrics(FMessageLabel->font());
    int messageHeight = metrics.height();
    if (WordWrap()) {
        // Only the label receives the broken text. FMessage stays whole, so each layout breaks it
        // afresh for the current width.
        const QString shown = BreakLongWords(FMessage, metrics, free);
        FMessageLabel->setText(shown);
        messageHeight = FMessage.isEmpty() ? metrics.height() : FMessageLabel->heightForWidth(free);
        // A negative answer means the label offers no height for this width, so the text is
        // measured directly; 10000 is merely a generous height limit.
        if (messageHeight < 0)
            messageHeight = metrics.boundingRect(QRect(0, 0, free, 10000), Qt::TextWordWrap, shown).height();
    } else {
        FMessageLabel->setText(metrics.elidedText(FMessage, Qt::ElideRight, free));
    }
    FMessageLabel->setGeometry(left ? L + M : R - free - M, centredTop(H, messageHeight), free, messageHeight);
    // Three lines of 16 make a message of 48 and a bar of 48 + 16 = 64. Centring in 32 had put the
    // message at -8, so the loop moves each child widget to the top margin; timers are children
    // too, but fail the cast. Setting the height may bring a resize event and with it another
    // layout, which ends there because the height depends on the width alone.
    if (parentWidget() && !FMessage.isEmpty() && messageHeight > metrics.height()) {
        setFixedHeight(messageHeight + ScaleValue(16));
        for (QObject *child : children())
            if (auto *control = qobject_cast<QWidget *>(child))
                control->move(control->x(), M);
    } else {
        // Also brings a bar back to one line after a long message was replaced by a short one.
        setFixedHeight(H);
    }
}

void TNotificationBar::resizeEvent(QResizeEvent *AEvent)
{
    // The message's share depends on the bar's width, so each resize needs a new layout.
    TOverlayPanel::resizeEvent(AEvent);
    UpdateLayout();
}

void TNotificationBar::showEvent(QShowEvent *AEvent)
{
    TOverlayPanel::showEvent(AEvent);
    UpdateLayout();
}

void TNotificationBar::changeEvent(QEvent *AEvent)
{
    TOverlayPanel::changeEvent(AEvent);
    // Draws the icon again at the size ScaleValue gives now. Styles other than loading ignore the
    // frame number.
    if (AEvent->type() == QEvent::ParentChange && ParentBaseForm())
        FDefaultImage->setPixmap(styleIcon(FStyle, FLoadingFrame, ScaleValue(16)));
}

// ---- Link and copy button ------------------------------------------------------------

void TNotificationBar::OpenLink()
{
    // The zero timer fires only when control is back in the event loop, so the wait cursor stays
    // for as long as the call below takes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only web and mail links reach the desktop's handler.
    QTimer::singleShot(0, this, [] { QApplication::restoreOverrideCursor(); });
    zplatform::OpenLink(FURL);
}

// Serves three watched controls: the link's hover look and click, and the appearance of the copy
// button over the message.
bool TNotificationBar::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FURLLinkLabel) {
        if (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave) {
            QFont font = FURLLinkLabel->font();
            font.setUnderline(AEvent->type() == QEvent::Enter);
            FURLLinkLabel->setFont(font);
            if (AEvent->type() == QEvent::Enter)
                setCursor(Qt::PointingHandCursor);
            else
                unsetCursor();
            FURLLinkLabel->setCursor(cursor());
        } else if (AEvent->type() == QEvent::MouseButtonRelease) {
            OpenLink();
            // The release is used up here and does not reach the label.
            return true;
        }
    } else if (AWatched == FMessageLabel) {
        if (AEvent->type() == QEvent::Enter && FShowCopyButton && !FMessage.isEmpty()) {
            FDefaultCopyButton->adjustSize();
            // Lies over the right end of the message: with a message at 100 and 209 wide, right()
            // is 308, and a button 40 wide goes to 268.
            FDefaultCopyButton->move(FMessageLabel->geometry().right() - FDefaultCopyButton->width(),
                                     FMessageLabel->y());
            FDefaultCopyButton->show();
            FDefaultCopyButton->raise();
        } else if (AEvent->type() == QEvent::Leave &&
                   !FDefaultCopyButton->rect().contains(FDefaultCopyButton->mapFromGlobal(QCursor::pos()))) {
            FDefaultCopyButton->hide();
        }
    } else if (AWatched == FDefaultCopyButton && AEvent->type() == QEvent::Leave &&
               !FMessageLabel->rect().contains(FMessageLabel->mapFromGlobal(QCursor::pos()))) {
        FDefaultCopyButton->hide();
    }
    return TOverlayPanel::eventFilter(AWatched, AEvent);
}

// ---- Buffered bar --------------------------------------------------------------------

TBufferNotificationBar::TBufferNotificationBar(QWidget *AParent)
    : TNotificationBar(AParent), FPendingMessageColor(clWindowText), FPendingTitleColor(clWindowText)
{
    FBufferTimer = new QTimer(this);
    FBufferTimer->setInterval(0);
    connect(FBufferTimer, &QTimer::timeout, this, [this] { BufferTick(); });
}

bool TBufferNotificationBar::Buffering() const
{
    // The running timer is the only mark of buffering; there is no separate flag. Stopping it
    // therefore also makes the setters act directly again.
    return FBufferTimer->isActive();
}

bool TBufferNotificationBar::BufferEnabled() const
{
    return Buffering();
}

void TBufferNotificationBar::SetBufferEnabled(bool AValue)
{
    if (AValue == Buffering())
        return;
    if (AValue) {
        // Each round needs a new permission. The snapshot fills the pending fields with the bar's
        // present values, so properties nobody touches during the round come out unchanged.
        FCanEndBuffer = false;
        StorePendingState();
        FBufferTimer->start();
    } else {
        // The timer must stop before EndBuffer: while it runs, the setters called by
        // ApplyPendingState would write back into the pending fields and the bar would not change.
        FBufferTimer->stop();
        EndBuffer();
    }
}

int TBufferNotificationBar::BufferInterval() const
{
    return FBufferTimer->interval();
}

void TBufferNotificationBar::SetBufferInterval(int AMilliseconds)
{
    FBufferTimer->setInterval(AMilliseconds);
}

// A round ends when both the time is over and the permission is given, whichever comes last. With
// an interval of 300 ms, a permission after 100 ms waits for BufferTick at 300, while one after
// 500 ms ends the round right here.
void TBufferNotificationBar::SetCanEndBuffer(bool AValue)
{
    if (AValue == FCanEndBuffer)
        return;
    FCanEndBuffer = AValue;
    if (AValue && !Buffering())
        EndBuffer();
}

void TBufferNotificationBar::BufferTick()
{
    // Stopping makes the repeating timer fire once per round and lets the setters reach the bar.
    FBufferTimer->stop();
    if (FCanEndBuffer)
        EndBuffer();
}

// Must cover the same ten properties as ApplyPendingState; one missing here would be applied with
// a stale value.
void TBufferNotificationBar::StorePendingState()
{
    FPendingAlpha = Alpha();
    FPendingAutoHideEnabled = AutoHideEnabled();
    FPendingMessage = Message();
    FPendingMessageColor = MessageColor();
    FPendingShowCopyButton = ShowCopyButton();
    FPendingShowDismissButton = ShowDismissButton();
    FPendingStyle = GetStyle();
    FPendingTitle = Title();
    FPendingTitleColor = TitleColor();
    FPendingWordWrap = WordWrap();
}

void TBufferNotificationBar::ApplyPendingState()
{
    // Without the permission the pending values are kept, and a later SetCanEndBuffer(true)
    // applies them.
    if (!FCanEndBuffer)
        return;
    SetAlpha(FPendingAlpha);
    // Enabling starts the countdown at this moment, so the bar gets its full time from the end of
    // the round.
    SetAutoHideEnabled(FPendingAutoHideEnabled);
    SetMessage(FPendingMessage);
    SetMessageColor(FPendingMessageColor);
    SetShowCopyButton(FPendingShowCopyButton);
    SetShowDismissButton(FPendingShowDismissButton);
    SetStyle(FPendingStyle);
    SetTitle(FPendingTitle);
    // Comes after SetStyle, which gives the title the colour of a new style and would replace this
    // one.
    SetTitleColor(FPendingTitleColor);
    SetWordWrap(FPendingWordWrap);
}

void TBufferNotificationBar::EndBuffer()
{
    ApplyPendingState();
    // Runs whether or not the pending values were applied.
    if (FOnBufferEnded)
        FOnBufferEnded();
}

// This and the setters below share one pattern: during a round only the pending field changes, so
// the last of several calls wins and the bar does not flicker. Otherwise the call goes to the base
// class by its qualified name, which keeps the method from calling itself.
void TBufferNotificationBar::SetAlpha(quint8 AValue)
{
    if (Buffering())
        FPendingAlpha = AValue;
    else
        TNotificationBar::SetAlpha(AValue);
}

void TBufferNotificationBar::SetAutoHideEnabled(bool AEnabled)
{
    if (Buffering())
        FPendingAutoHideEnabled = AEnabled;
    else
        TNotificationBar::SetAutoHideEnabled(AEnabled);
}

void TBufferNotificationBar::SetMessage(const QString &AMessage)
{
    if (Buffering())
        FPendingMessage = AMessage;
    else
        TNotificationBar::SetMessage(AMessage);
}

void TBufferNotificationBar::SetMessageColor(TColor AColor)
{
    if (Buffering())
        FPendingMessageColor = AColor;
    else
        TNotificationBar::SetMessageColor(AColor);
}

void TBufferNotificationBar::SetShowCopyButton(bool AShow)
{
    if (Buffering())
        FPendingShowCopyButton = AShow;
    else
        TNotificationBar::SetShowCopyButton(AShow);
}

void TBufferNotificationBar::SetShowDismissButton(bool AShow)
{
    if (Buffering())
        FPendingShowDismissButton = AShow;
    else
        TNotificationBar::SetShowDismissButton(AShow);
}

void TBufferNotificationBar::SetStyle(TNotificationBarStyle AStyle)
{
    if (Buffering())
        FPendingStyle = AStyle;
    else
        TNotificationBar::SetStyle(AStyle);
}

void TBufferNotificationBar::SetTitle(const QString &ATitle)
{
    if (Buffering())
        FPendingTitle = ATitle;
    else
        TNotificationBar::SetTitle(ATitle);
}

void TBufferNotificationBar::SetTitleColor(TColor AColor)
{
    if (Buffering())
        FPendingTitleColor = AColor;
    else
        TNotificationBar::SetTitleColor(AColor);
}

void TBufferNotificationBar::SetWordWrap(bool AWordWrap)
{
    if (Buffering())
        FPendingWordWrap = AWordWrap;
    else
        TNotificationBar::SetWordWrap(AWordWrap);
}

// ---- Creation helpers ----------------------------------------------------------------

TNotificationBar *CreateNotificationBar(QWidget *AParent)
{
    // A given parent owns the bar, as usual in Qt; without one the caller has to free it.
    return new TNotificationBar(AParent);
}

// The bar does not close by itself on a click, so AOnDismiss has to hide or free it.
TNotificationBar *CreateDismissibleNotificationBar(QWidget *AParent, std::function<void()> AOnDismiss)
{
    TNotificationBar *bar = CreateNotificationBar(AParent);
    bar->SetShowDismissButton(true);
    bar->SetOnDismiss(std::move(AOnDismiss));
    return bar;
}

TNotificationBar *CreateNotificationBarWithButton(QWidget *AParent, std::function<void()> AOnClick,
                                                  std::function<void()> AOnDismiss)
{
    TNotificationBar *bar = CreateDismissibleNotificationBar(AParent, std::move(AOnDismiss));
    // The first button of a new bar, so index 0 addresses it later, for example to disable it
    // while a reload runs.
    bar->AddButton(Localization::rsWSReload, std::move(AOnClick));
    return bar;
}
