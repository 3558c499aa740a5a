/*
 * Works out where the hover window goes, sizes it to its content panels and closes it when the
 * mouse leaves. Panels are stacked as they are added, while a timer compares the mouse with a
 * rectangle around the window; once the mouse is outside, the editor is told first and then the
 * window hides. The timer starts in the constructor, and a tick that finds the window hidden stops
 * it with nothing here to restart it, so the window has to be shown before the event loop reaches
 * the first tick.
 */
#include "EEHoverInfoMainPanel.h"

#include "EEAutoCompleteMemo.h"
#include "ThemeColors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

QPoint HoverWindowPlace(const QRect &WorkArea, int MouseX, int Top, const QSize &Size, int LineHeight, int Margin)
{
    int x = MouseX;
    int y = Top;
    // QRect::right() is the last pixel inside, hence the + 1. With a work area 1920 wide, the
    // mouse at 1800, a width of 462 and a margin of 8, x becomes 1450. The left check comes
    // second, so a window too wide for the area keeps its left edge in view.
    if (x + Size.width() + Margin > WorkArea.right() + 1)
        x = WorkArea.right() + 1 - Size.width() - Margin;
    if (x < WorkArea.left() + Margin)
        x = WorkArea.left() + Margin;
    // Going up takes the window's height and the hovered line's: a top of 1000, a height of 200
    // and a line of 20 give 780.
    if (y + Size.height() + Margin > WorkArea.bottom() + 1)
        y -= LineHeight + Size.height();
    if (y < WorkArea.top() + Margin)
        y = WorkArea.top() + Margin;
    return {x, y};
}

QPoint HoverKeepInside(const QRect &WorkArea, const QRect &Window, int Margin)
{
    QPoint place = Window.topLeft();
    if (Window.right() + 1 + Margin > WorkArea.right() + 1)
        place.rx() = WorkArea.right() + 1 - Margin - Window.width();
    if (place.x() < WorkArea.left() + Margin)
        place.rx() = WorkArea.left() + Margin;
    if (place.y() + Window.height() + Margin > WorkArea.bottom() + 1)
        place.ry() = WorkArea.bottom() + 1 - Margin - Window.height();
    if (place.y() < WorkArea.top() + Margin)
        place.ry() = WorkArea.top() + Margin;
    return place;
}

QRect HoverWorkArea(const QWidget *Near)
{
    QScreen *screen = Near ? Near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect HoverKeepRect(const QRect &Window, int LineHeight, int Left, int More)
{
    return Window.adjusted(-Left, -LineHeight, More, More);
}

TEEHoverInfoMainPanel::TEEHoverInfoMainPanel(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus)
{
    // Clicks in the window never take the focus from the editor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setContentsMargins(1, 1, 1, 1);
    SetBorderColor(FBorderColor);
    FMouseTimer = new QTimer(this);
    FMouseTimer->setInterval(20);
    connect(FMouseTimer, &QTimer::timeout, this, &TEEHoverInfoMainPanel::OnMouseTimer);
    FMouseTimer->start();
}

TEEHoverInfoMainPanel::~TEEHoverInfoMainPanel() { FMouseTimer->stop(); }

void TEEHoverInfoMainPanel::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    SetControlColor(this, Value);
}

void TEEHoverInfoMainPanel::AddContentPanel(QWidget *Panel)
{
    // A panel that opens expanded fits the window while it sets itself up,
    // before it is added: only added panels are stacked, each once.
    FContentPanels.append(Panel);
    FitToPanels();
}

void TEEHoverInfoMainPanel::FitToPanels()
{
    int y = 0;
    int width = 0;
    for (const QPointer<QWidget> &panel : std::as_const(FContentPanels)) {
        if (!panel)
            continue;
        // Panels of 460 by 120 and 460 by 80 land at y 1 and 121, and the window becomes 462 by
        // 202.
        panel->move(1, 1 + y);
        y += panel->height();
        width = qMax(width, panel->width());
    }
    FContentSize = QSize(width, y);
    resize(width + 2, y + 2);
}

bool TEEHoverInfoMainPanel::MouseInPanel() const
{
    // While a menu is open the mouse may be anywhere.
    if (FIsMenuOpen)
        return true;
    auto *memo = qobject_cast<TEEAutoCompleteMemo *>(parentWidget());
    const int lineHeight = memo ? memo->GetLinePixelHeight(memo->GetLineOfPos(FTextPos)) : ScaleValue(20);
    const QRect window(pos(), size());
    return HoverKeepRect(window, lineHeight, ScaleValue(20), ScaleValue(60)).contains(QCursor::pos());
}

void TEEHoverInfoMainPanel::OnMouseTimer()
{
    // Hidden already, the window has given way (new information came while
    // the mouse was elsewhere): what the editor waits to show next is not
    // this window's to cancel.
    if (!isVisible()) {
        FMouseTimer->stop();
        return;
    }
    auto *memo = qobject_cast<TEEAutoCompleteMemo *>(parentWidget());
    // Without an editor as parent the window stays open and the timer keeps ticking.
    if (!memo || MouseInPanel())
        return;
    FMouseTimer->stop();
    memo->HideHoveredInfoPanel();
    hide();
}
