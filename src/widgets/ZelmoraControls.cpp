/*
 * Draws a row of text tabs, the chosen one underlined, and the hint windows that explain a
 * control. In the tab control, painting, hit testing and the fixed width walk the visible tabs
 * with the same margins and gaps, so a change to one must be made in the others. A hint's ShowHint
 * measures the text and creates a window, a timer shows it after the delay, and HideHint fades it
 * out. The window holds a plain pointer back to its hint and calls it for each paint, so the hint
 * must outlive its windows. TZelmoraHint replaces measuring and painting with word-wrapped text
 * but keeps the timing and the window handling.
 */
#include "ZelmoraControls.h"

#include "ImageLoadFunctions.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <cmath>

// Read at each paint, so a change while a hint is on screen shows once that hint repaints.
bool DarkHintsEnabled = false;

namespace {

// A tab added with exactly this name is a separator: it is drawn as a thin line and can be neither
// hovered nor chosen with the mouse.
const QString SeparatorCaption = QStringLiteral("-");

// Ties go to the even number under the default rounding mode: 12.5 gives 12 and 13.5 gives 14.
// TabAt and paintEvent both halve the gap with it, so the clickable zone and the hover shape start
// at the same pixel.
int roundHalfEven(double AValue)
{
    return int(std::nearbyint(AValue));
}

// The rectangle is far larger than a caption needs, so the result is the full width of the text on
// one line.
int textWidth(const QFontMetrics &AMetrics, const QString &AText)
{
    return AMetrics.boundingRect(QRect(0, 0, 100000, 10000), Qt::TextSingleLine, AText).width();
}

} // namespace

// ---- TUnderlineTabControl

TUnderlineTabControl::TUnderlineTabControl(QWidget *AOwner) : QWidget(AOwner)
{
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // not highlight a tab.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Scales a length given for 96 ppi. The integer division cuts off fractions: at 120 ppi 16 becomes
// 20, and 2 becomes 2, not 2.5.
int TUnderlineTabControl::S(int AValue) const
{
    return AValue * ControlPixelsPerInch(this) / 96;
}

// AIndex must be valid, because at() does not tolerate an index out of range; callers check it
// first.
bool TUnderlineTabControl::IsSeparator(int AIndex) const
{
    return FTabNames.at(AIndex).first == SeparatorCaption;
}

QString TUnderlineTabControl::TabCaption(int AIndex) const
{
    return AIndex >= 0 && AIndex < FTabNames.size() ? FTabNames.at(AIndex).first : QString();
}

void TUnderlineTabControl::AddTab(const QString &AName)
{
    FTabNames.append({AName, true});
    setFixedWidth(GetMinWidth());
}

// Tells whether a tab takes part in layout, which for a separator depends on its neighbours as
// well as its own flag. With "A", "-", "B", hiding B also drops the separator.
bool TUnderlineTabControl::GetTabVisible(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FTabNames.size() || !FTabNames.at(AIndex).second)
        return false;
    if (!IsSeparator(AIndex))
        return true;
    // A separator stands between a visible caption before it (with no other
    // separator in between) and a visible caption anywhere after it.
    bool before = false;
    for (int i = AIndex - 1; i >= 0; --i) {
        if (!FTabNames.at(i).second)
            continue;
        // Of several separators in a row only the first can show: in "A", "-", "-", "B" the second
        // one meets the first here and is dropped.
        if (IsSeparator(i))
            break;
        before = true;
        break;
    }
    if (!before)
        return false;
    for (int i = AIndex + 1; i < FTabNames.size(); ++i)
        if (FTabNames.at(i).second && !IsSeparator(i))
            return true;
    return false;
}

void TUnderlineTabControl::SetTabVisible(int AIndex, bool AVisible)
{
    if (AIndex < 0 || AIndex >= FTabNames.size())
        return;
    // FTabIndex stays as it is, so hiding the chosen tab leaves no tab underlined until another is
    // chosen.
    FTabNames[AIndex].second = AVisible;
    setFixedWidth(GetMinWidth());
    update();
}

int TUnderlineTabControl::TabWidth(int AIndex) const
{
    if (IsSeparator(AIndex))
        return 1;
    return textWidth(QFontMetrics(font()), FTabNames.at(AIndex).first);
}

// Margin, tabs with a gap between them, margin. At 96 ppi, captions 30 and 50 pixels wide give 16
// + 54 + 74 = 144; taking off the one gap too many and adding the right margin gives 136.
int TUnderlineTabControl::GetMinWidth() const
{
    int width = S(16);
    for (int i = 0; i < FTabNames.size(); ++i)
        if (GetTabVisible(i))
            width += S(24) + TabWidth(i);
    return width - S(24) + S(16);
}

// Each tab's zone reaches half a gap beyond its text on both sides, so neighbouring zones touch.
// At 96 ppi a first caption 30 pixels wide has its text from 16 and its zone from 4 up to, but not
// including, 58. A separator's index is returned too; the mouse handlers filter it out. Left or
// right of the tabs the result is -1.
int TUnderlineTabControl::TabAt(int X) const
{
    int edge = S(16) - roundHalfEven(S(24) / 2.0);
    if (X < edge)
        return -1;
    for (int i = 0; i < FTabNames.size(); ++i) {
        if (!GetTabVisible(i))
            continue;
        edge += S(24) + TabWidth(i);
        if (edge > X)
            return i;
    }
    return -1;
}

// Setting the index from code calls neither OnChanging nor OnChange; those belong to mouse
// presses.
void TUnderlineTabControl::SetTabIndex(int AValue)
{
    if (AValue == FTabIndex)
        return;
    FTabIndex = AValue;
    update();
}

void TUnderlineTabControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const QColor background = ColorToQColor(Color);
    painter.fillRect(rect(), background);
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    // Centres the text together with the gap and the line below it. With a height of 40, text 16
    // high and S(2) = 2, the text starts at 10 and the underline covers rows 28 and 29, leaving 10
    // rows free below.
    const int top = int(std::lround((height() - h - 2 * S(2)) / 2.0));
    const QRect client = rect();
    int x = S(16);
    for (int i = 0; i < FTabNames.size(); ++i) {
        if (!GetTabVisible(i))
            continue;
        if (IsSeparator(i)) {
            painter.setPen(ColorToQColor(SeparatorColor));
            // QRect's bottom() is the last row inside the rectangle, hence the + 1 to get the
            // edge.
            painter.drawLine(x, client.top() + S(2), x, client.bottom() + 1 - S(2));
            x += S(24) + 1;
            continue;
        }
        const QString &caption = FTabNames.at(i).first;
        const int w = TabWidth(i);
        const int th = h;
        // The chosen tab lights up under the mouse only when ActiveHoverEnabled is set.
        const bool hovered = i == FHoverTabIndex && (i != FTabIndex || ActiveHoverEnabled);
        const int half = roundHalfEven(S(24) / 2.0);
        if (hovered) {
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(x - half, client.top() + S(2)),
                                       QPointF(x + w + half, client.bottom() + 1 - S(2) + 1)),
                                S(2) / 2.0, S(2) / 2.0);
            painter.fillPath(path, ColorToQColor(HoverColor));
        }
        const QRect textRect(x, top, w, th);
        painter.fillRect(textRect, hovered ? ColorToQColor(HoverColor) : background);
        painter.setPen(ColorToQColor(i == FTabIndex ? FontColor : InactiveFontColor));
        painter.drawText(textRect, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, caption);
        if (i == FTabIndex) {
            const QColor underline = ColorToQColor(UnderlineColor);
            painter.fillRect(QRect(QPoint(x - S(4), top + th + S(2)), QPoint(x + w + S(4) - 1, top + th + 2 * S(2) - 1)),
                             underline);
        }
        if (!Images.isEmpty() && OnGetOverlayImageIndex) {
            // A handler that leaves the -1 alone, or sets an index outside the list, gets no
            // picture for this tab.
            int imageIndex = -1;
            OnGetOverlayImageIndex(this, i, imageIndex);
            if (imageIndex >= 0 && imageIndex < Images.size()) {
                const QImage &picture = Images.at(imageIndex);
                // The picture lies over the caption's right end, its lower edge S(4) above the
                // bottom of the text.
                painter.drawImage(QPoint(x + w - picture.width(), top + th - picture.height() - S(4)), picture);
            }
        }
        x += S(24) + w;
    }
}

void TUnderlineTabControl::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton) {
        const int hit = TabAt(int(AEvent->position().x()));
        if (hit >= 0 && hit != FTabIndex && !IsSeparator(hit)) {
            if (OnChanging) {
                bool allow = true;
                // The handler is asked while FTabIndex still holds the old tab. A refusal ends the
                // press here, without passing it to the base class.
                OnChanging(this, hit, allow);
                if (!allow)
                    return;
            }
            // Set before OnChange, so that the handler already reads the new index.
            FTabIndex = hit;
            if (OnChange)
                OnChange(this);
            update();
        }
    }
    QWidget::mousePressEvent(AEvent);
}

void TUnderlineTabControl::mouseMoveEvent(QMouseEvent *AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    int hit = TabAt(int(AEvent->position().x()));
    if (hit >= 0 && IsSeparator(hit))
        hit = -1;
    // Repaints only when the hovered tab changes, not on every mouse move.
    if (hit != FHoverTabIndex) {
        FHoverTabIndex = hit;
        update();
    }
}

void TUnderlineTabControl::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    // No move event comes once the mouse is outside, so the highlight has to be cleared here.
    FHoverTabIndex = -1;
    update();
}

// ---- Hint windows

namespace {

// The window a hint paints into; it pops above its point when the screen has
// no room below. A hint only explains: a click where it stands is for the
// control beneath.
class THintWindow : public QWidget
{
public:
    THintWindow(const TZelmoraBalloonHint *AHint, bool APopsAbove)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::WindowTransparentForInput),
          FHint(AHint), FPopsAbove(APopsAbove)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Closing thus also frees the window; HideHint relies on this.
        setAttribute(Qt::WA_DeleteOnClose);
    }

    void Pop()
    {
        show();
        // X takes the window's empty input region only once the window is
        // on screen: set before, the hint still catches the clicks meant
        // for the control beneath. So it is set again now.
        if (QWindow *handle = windowHandle()) {
            // The flag is already set from the constructor, so it is turned off first to make the
            // second call a real change.
            handle->setFlag(Qt::WindowTransparentForInput, false);
            handle->setFlag(Qt::WindowTransparentForInput, true);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        FHint->PaintHint(painter, rect(), ControlPixelsPerInch(this), FPopsAbove);
    }

    // Where a press still lands on the hint, it goes on to the control
    // beneath, and so does the rest of its click; the hint then steps aside.
    void mousePressEvent(QMouseEvent *AEvent) override
    {
        // The first press fixes the target. A second button pressed meanwhile goes to the same
        // control, even if the mouse has moved off it.
        if (FBeneath.isNull())
            FBeneath = WidgetBeneath(AEvent->globalPosition().toPoint());
        PassOn(AEvent);
    }
    void mouseMoveEvent(QMouseEvent *AEvent) override { PassOn(AEvent); }
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override { PassOn(AEvent); }
    void mouseReleaseEvent(QMouseEvent *AEvent) override
    {
        PassOn(AEvent);
        // With several buttons down, the click ends when the last one is released.
        if (AEvent->buttons() != Qt::NoButton)
            return;
        // Cleared before close(), because closeEvent refuses as long as a target is set.
        FBeneath = nullptr;
        hide();
        if (FCloseAfterClick)
            close();
    }
    // The rest of a click passed on comes through this window: a hint that
    // fades out meanwhile stays until the click is over.
    void closeEvent(QCloseEvent *AEvent) override
    {
        FCloseAfterClick = !FBeneath.isNull();
        if (FCloseAfterClick)
            AEvent->ignore();
    }

private:
    // The control of the uppermost other window at a screen point.
    QWidget *WidgetBeneath(const QPoint &AGlobal) const
    {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
            QWindow *window = *it;
            // Passes over this window, hidden windows and those that take no input, such as other
            // hints.
            if (window == windowHandle() || !window->isVisible() ||
                window->flags().testFlag(Qt::WindowTransparentForInput) || !window->geometry().contains(AGlobal))
                continue;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->windowHandle() != window)
                    continue;
                QWidget *child = top->childAt(top->mapFromGlobal(AGlobal));
                // Where no child lies at the point, the window itself takes the click.
                return child ? child : top;
            }
        }
        return nullptr;
    }

    void PassOn(QMouseEvent *AEvent)
    {
        // The QPointer empties itself when the target is destroyed in mid-click; the remaining
        // events are then dropped.
        if (FBeneath.isNull())
            return;
        const QPointF global = AEvent->globalPosition();
        // The positions must be worked out anew for the target and its window, since the event's
        // own are relative to the hint.
        QMouseEvent passed(AEvent->type(), FBeneath->mapFromGlobal(global), FBeneath->window()->mapFromGlobal(global),
                           global, AEvent->button(), AEvent->buttons(), AEvent->modifiers(),
                           AEvent->pointingDevice());
        QApplication::sendEvent(FBeneath, &passed);
    }

    const TZelmoraBalloonHint *FHint;
    bool FPopsAbove;
    QPointer<QWidget> FBeneath;
    bool FCloseAfterClick = false;
};

// A point on no screen uses the primary screen's resolution, and 96 when there is no screen at
// all.
int screenPpi(const QPoint &APoint)
{
    QScreen *screen = QGuiApplication::screenAt(APoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
}

} // namespace

TZelmoraBalloonHint::TZelmoraBalloonHint(QObject *AOwner) : QObject(AOwner)
{
    FShowTimer.setSingleShot(true);
    FHideTimer.setSingleShot(true);
    connect(&FShowTimer, &QTimer::timeout, this, [this] {
        if (!FWindow)
            return;
        static_cast<THintWindow *>(FWindow.data())->Pop();
        // A negative HideAfter leaves the hint up until HideHint is called.
        if (HideAfter >= 0)
            FHideTimer.start(HideAfter);
    });
    connect(&FHideTimer, &QTimer::timeout, this, &TZelmoraBalloonHint::HideHint);
}

TZelmoraBalloonHint::~TZelmoraBalloonHint()
{
    // Deleted rather than closed: closeEvent can refuse while a click is being passed on, and the
    // window would then be left with a pointer to a destroyed hint.
    delete FWindow.data();
    // A fading window paints with the hint's texts: it goes with the hint.
    for (const QPointer<QWidget> &window : FFading)
        delete window.data();
}

QFont TZelmoraBalloonHint::HintFont(int APpi, bool ABold) const
{
    QFont font = QToolTip::font();
    // A font sized in pixels reports no point size and stays unscaled. Otherwise the size follows
    // the ratio of the resolutions: 9 points for 144 ppi against 96 become 13.5.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * APpi / std::max(1, screenPpi(QPoint())));
    font.setBold(ABold);
    return font;
}

// The 8 added to each text is a padding of 4 on every side, which PaintHint expects. Title and
// description with fonts 16 high give 24 + 24, and the balloon style adds 10 at 96 ppi: 58 in all.
// An empty text takes no room.
QSize TZelmoraBalloonHint::HintSize(int APpi) const
{
    int width = 0;
    int height = 0;
    if (!Title.isEmpty()) {
        const QFontMetrics bold(HintFont(APpi, true));
        width = textWidth(bold, Title) + 8;
        height = bold.height() + 8;
    }
    if (!Description.isEmpty()) {
        const QFontMetrics normal(HintFont(APpi, false));
        width = std::max(width, textWidth(normal, Description) + 8);
        height += normal.height() + 8;
    }
    if (Style == bhsBalloon)
        height += 10 * APpi / 96;
    return {width, height};
}

void TZelmoraBalloonHint::PaintHint(QPainter &APainter, const QRect &AClient, int APpi, bool APopsAbove) const
{
    const bool dark = DarkHintsEnabled;
    QRect text = AClient;
    if (Style == bhsBalloon) {
        const int arrow = 10 * APpi / 96;
        // The strip kept free of text lies on the side facing the point: at the bottom when the
        // hint stands above it, otherwise at the top.
        if (APopsAbove)
            text.setBottom(text.bottom() - arrow);
        else
            text.setTop(text.top() + arrow);
    }
    APainter.fillRect(AClient, dark ? ColorToQColor(0x404040) : QToolTip::palette().color(QPalette::ToolTipBase));
    APainter.setPen(ColorToQColor(dark ? 0x707070 : 0xCCCCCC));
    APainter.drawRect(AClient.adjusted(0, 0, -1, -1));
    APainter.setPen(dark ? ColorToQColor(0xF0F0F0) : QToolTip::palette().color(QPalette::ToolTipText));
    const QRect inset = text.adjusted(4, 0, -4, 0);
    if (!Title.isEmpty()) {
        const QFont bold = HintFont(APpi, true);
        APainter.setFont(bold);
        const QRect band(inset.left(), text.top(), inset.width(), QFontMetrics(bold).height() + 8);
        APainter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Title);
    }
    if (!Description.isEmpty()) {
        const QFont normal = HintFont(APpi, false);
        APainter.setFont(normal);
        const int bandHeight = QFontMetrics(normal).height() + 8;
        // The title hangs from the top and the description stands on the bottom. They meet without
        // overlapping because HintSize adds up the same band heights.
        const QRect band(inset.left(), text.bottom() + 1 - bandHeight, inset.width(), bandHeight);
        APainter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Description);
    }
}

void TZelmoraBalloonHint::ShowHint(const QPoint &APoint)
{
    // Stops both timers and lets go of an earlier window, so that FWindow is free for the new one.
    HideHint();
    FPoint = APoint;
    const int ppi = screenPpi(APoint);
    const QSize size = HintSize(ppi);
    QScreen *screen = QGuiApplication::screenAt(APoint);
    const int screenHeight = screen ? screen->geometry().bottom() + 1 : 100000;
    const int margin = 20 * ppi / 96; // the cursor's height
    const bool above = screenHeight - size.height() - margin < APoint.y();
    auto *window = new THintWindow(this, above);
    window->resize(size);
    const int left = APoint.x() - size.width() / 2;
    window->move(left, above ? APoint.y() - size.height() : APoint.y() + margin);
    FWindow = window;
    // The window exists from here on but is shown by the timer; a negative Delay counts as 0.
    FShowTimer.start(std::max(0, Delay));
}

void TZelmoraBalloonHint::HideHint()
{
    FShowTimer.stop();
    FHideTimer.stop();
    QWidget *window = FWindow.data();
    // Let go before the fade starts, so that a ShowHint during the fade can set its own window.
    FWindow = nullptr;
    if (!window)
        return;
    // Covers a hint whose delay has not run out and one already hidden after passing on a click:
    // there is nothing to fade.
    if (!window->isVisible()) {
        window->close();
        return;
    }
    // A shown hint fades out in ten steps of 20 ms and then closes; a new
    // hint may show meanwhile.
    FFading.removeIf([](const QPointer<QWidget> &gone) { return gone.isNull(); });
    // Keeps the fading window within reach of the destructor, as FWindow no longer points to it.
    FFading.append(window);
    // As a child of the window the timer dies with it, so the pointers captured below stay valid
    // whenever it fires.
    auto *fade = new QTimer(window);
    fade->setInterval(20);
    connect(fade, &QTimer::timeout, window, [window, fade, step = 10]() mutable {
        --step;
        window->setWindowOpacity(step / 10.0);
        if (step <= 0) {
            fade->stop();
            // Refused while a click is being passed on; the window is then fully transparent and
            // closes itself on the release.
            window->close();
        }
    });
    fade->start();
}

// ---- TZelmoraHint

TZelmoraHint::TZelmoraHint(QObject *AOwner) : TZelmoraBalloonHint(AOwner)
{
    Style = bhsStandard;
    ZelmoraCustomHint = true;
}

// The width at which texts wrap: half the screen, such as 960 on a screen 1920 wide.
int TZelmoraHint::WidestLine() const
{
    QScreen *screen = HintWindow() ? HintWindow()->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() / 2 : 600;
}

// Lays the texts out below each other for both HintSize and PaintHint. At 96 ppi a title 16 high
// covers rows 12 to 27 and the description starts at 40. An empty text leaves its rectangle null,
// which the callers take as absent.
QPair<QRect, QRect> TZelmoraHint::TextRects(int APpi) const
{
    const int m = 12 * APpi / 96;
    const int widest = WidestLine();
    QRect title;
    QRect description;
    int y = m;
    if (!Title.isEmpty()) {
        title = QFontMetrics(HintFont(APpi, false))
                    .boundingRect(QRect(m, y, widest, 100000), Qt::TextWordWrap, Title);
        y = title.bottom() + 1 + m;
    }
    if (!Description.isEmpty())
        description = QFontMetrics(HintFont(APpi, false))
                          .boundingRect(QRect(m, y, widest, 100000), Qt::TextWordWrap, Description);
    return {title, description};
}

// One margin on top and one after each text: two texts 16 high at 96 ppi give 12 + 28 + 28 = 68.
// The wider text sets the width.
QSize TZelmoraHint::HintSize(int APpi) const
{
    const int m = 12 * APpi / 96;
    int width = 0;
    int height = m;
    const auto [title, description] = TextRects(APpi);
    for (const QRect &r : {title, description}) {
        if (r.isNull())
            continue;
        width = std::max(width, r.width() + 2 * m);
        height += r.height() + m;
    }
    return {width, height};
}

// The side on which the hint opens is ignored, since this layout is the same above and below the
// point.
void TZelmoraHint::PaintHint(QPainter &APainter, const QRect &AClient, int APpi, bool) const
{
    const bool dark = DarkHintsEnabled;
    const int m = 12 * APpi / 96;
    APainter.fillRect(AClient, dark ? ColorToQColor(0x404040) : QToolTip::palette().color(QPalette::ToolTipBase));
    APainter.setPen(ColorToQColor(dark ? 0x707070 : 0xCCCCCC));
    APainter.drawRect(AClient.adjusted(0, 0, -1, -1));
    APainter.setPen(dark ? ColorToQColor(0xF0F0F0) : QToolTip::palette().color(QPalette::ToolTipText));
    APainter.setFont(HintFont(APpi, false));
    auto [title, description] = TextRects(APpi);
    if (!title.isNull()) {
        // Gives the narrower text the full room between the margins. With a text width of 200 and
        // a margin of 12 the client is 224 wide, and columns 12 to 211 are again 200 pixels.
        title.setRight(AClient.right() - m);
        APainter.drawText(title, Qt::TextWordWrap, Title);
    }
    if (!description.isNull()) {
        description.setRight(AClient.right() - m);
        APainter.drawText(description, Qt::TextWordWrap, Description);
    }
}
