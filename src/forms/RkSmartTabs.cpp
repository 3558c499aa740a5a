/*
 * Implements a tab strip on QTabBar that does its own painting, hover tracking and closing. The
 * object, colour and pinned flag of a tab live in one map in Qt's tab data and so travel with the
 * tab when Qt reorders the row. The mouse handlers keep the hot tab, the pressed tab and the
 * pressed close button as indices, and painting and CloseButtonRect read them. Fill and text
 * colours are derived from the tab's base colour at each paint. The functions at the end keep a
 * form's own icon, which AddTab shows on its tab.
 */
#include "RkSmartTabs.h"

#include "ThemeColors.h"
#include "UIRoutines.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariant>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Keys into one shared map, so a setter has to read the map, change its own key and write the map
// back; a fresh map would lose the other values.
const char *const ObjectKey = "object";
const char *const ColorKey = "color";
const char *const PinnedKey = "pinned";

// A rule that names a system colour matches the constant and the value it
// stands for now.
bool sameColor(TColor colour, TColor systemColour)
{
    return colour == systemColour || ColorToRGB(colour) == ColorToRGB(systemColour);
}

double lightnessOf(TColor colour)
{
    return ColorToQColor(ColorToRGB(colour)).lightnessF();
}

} // namespace

TColor ShiftColorLightness(TColor AColor, double AX)
{
    // A positive AX goes that share of the way to white, a negative one to black: lightness 0.4
    // becomes 0.7 with 0.5, and 0.2 with -0.5.
    const QColor rgb = ColorToQColor(ColorToRGB(AColor));
    float h, s, l, a;
    rgb.getHslF(&h, &s, &l, &a);
    double lightness = l;
    if (AX >= 0)
        lightness += (1 - lightness) * AX;
    else
        lightness += lightness * AX;
    lightness = std::clamp(lightness, 0.0, 1.0);
    QColor result;
    // Qt reports hue -1 for a grey; its saturation is 0, so hue 0 gives the same grey.
    result.setHslF(h < 0 ? 0 : h, s, float(lightness));
    const TColor r = TColor(std::lround(result.redF() * 255));
    const TColor g = TColor(std::lround(result.greenF() * 255));
    const TColor b = TColor(std::lround(result.blueF() * 255));
    return r | (g << 8) | (b << 16);
}

// Adds a fixed step, unlike the relative shift above: lightness 0.5 is 120 on the scale, and an
// ALuma of -50 takes it to 70, about 0.29.
TColor ShiftColorLuminance(TColor AColor, int ALuma)
{
    const QColor rgb = ColorToQColor(ColorToRGB(AColor));
    float h, s, l, a;
    rgb.getHslF(&h, &s, &l, &a);
    // The luminance scale runs 0..240.
    const double luma = std::clamp(l * 240.0 + ALuma, 0.0, 240.0);
    QColor result;
    result.setHslF(h < 0 ? 0 : h, s, float(luma / 240.0));
    return QColorToColor(result);
}

TColor ObtainSmartTabsShadeColor(TColor AColor, bool ADark)
{
    if (ADark) {
        const TColor rgb = ColorToRGB(AColor);
        // The two plain dark greys swap, so that an inactive tab contrasts with an active one of
        // either colour.
        if (rgb == 0x404040)
            return 0x282828;
        if (rgb == 0x282828)
            return 0x404040;
        // Too dark to darken visibly, such a colour gets slightly lighter: 0x202020 has lightness
        // 0.125 and moves to about 0.17.
        if (lightnessOf(rgb) < 0.2)
            return ShiftColorLightness(rgb, 0.05);
        return BlendColors(rgb, 0x282828, 0.2);
    }
    if (sameColor(AColor, clBtnFace))
        return clWindow;
    if (sameColor(AColor, clWindow))
        return clBtnFace;
    // Near white there is hardly room to lighten, so the shade goes darker: 0.98 becomes about
    // 0.95, while 0.6 becomes 0.8.
    return ShiftColorLightness(AColor, lightnessOf(AColor) > 0.95 ? -0.035 : 0.5);
}

// Follows the cases of the inactive shade with smaller steps, which puts a hot tab between active
// and inactive. In the light theme a lightness of 0.6 becomes 0.68 here and 0.8 there.
TColor ObtainSmartTabsHotShadeColor(TColor AColor, bool ADark)
{
    if (ADark) {
        const TColor rgb = ColorToRGB(AColor);
        if (rgb == 0x404040 || rgb == 0x282828)
            return 0x383838;
        if (lightnessOf(rgb) < 0.2)
            return ShiftColorLightness(rgb, 0.03);
        return BlendColors(rgb, 0x282828, 0.1);
    }
    if (sameColor(AColor, clBtnFace) || sameColor(AColor, clWindow))
        return 0xF4F4F4;
    return ShiftColorLightness(AColor, lightnessOf(AColor) > 0.95 ? -0.015 : 0.2);
}

TrkSmartTabs::TrkSmartTabs(QWidget *AParent) : QTabBar(AParent)
{
    // These sizes are fixed in pixels when the strip is constructed; later changes of the screen's
    // DPI do not alter them.
    FMinWidth = ScaleValue(100);
    FMaxWidth = ScaleValue(250);
    FPinnedWidth = ScaleValue(70);
    FScrollBtnWidth = ScaleValue(18);
    FScrollBtnHeight = ScaleValue(18);
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setMovable(true);
    // Without tracking, moves would arrive only while a button is down and no tab would turn hot.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

int TrkSmartTabs::ScaleValue(int AValue) const
{
    // Integer division cuts off the fraction: at 120 DPI, 100 becomes 125 and 18 becomes 22.
    return AValue * logicalDpiX() / 96;
}

void TrkSmartTabs::SetColorTabActive(TColor AValue)
{
    FColorTabActive = AValue;
    update();
}

void TrkSmartTabs::SetColorBrdActive(TColor AValue)
{
    FColorBrdActive = AValue;
    update();
}

void TrkSmartTabs::SetColorBrdHot(TColor AValue)
{
    FColorBrdHot = AValue;
    update();
}

void TrkSmartTabs::SetColorBrdInActive(TColor AValue)
{
    FColorBrdInActive = AValue;
    update();
}

void TrkSmartTabs::SetShowClose(bool AValue)
{
    FShowClose = AValue;
    update();
}

QObject *TrkSmartTabs::TabObject(int AIndex) const
{
    // A bad index or a tab without an object gives null. The pointer is neither owned nor cleared
    // when the object is destroyed.
    return tabData(AIndex).toMap().value(QLatin1String(ObjectKey)).value<QObject *>();
}

void TrkSmartTabs::SetTabObject(int AIndex, QObject *AObject)
{
    if (AIndex < 0 || AIndex >= count())
        return;
    QVariantMap data = tabData(AIndex).toMap();
    data.insert(QLatin1String(ObjectKey), QVariant::fromValue(AObject));
    setTabData(AIndex, data);
}

TColor TrkSmartTabs::TabColor(int AIndex) const
{
    const QVariant colour = tabData(AIndex).toMap().value(QLatin1String(ColorKey));
    // A tab without its own colour follows FColorTabActive as it is at the time of the call.
    return colour.isValid() ? colour.value<TColor>() : ColorToRGB(FColorTabActive);
}

void TrkSmartTabs::SetTabColor(int AIndex, TColor AColor)
{
    if (AIndex < 0 || AIndex >= count())
        return;
    // The value 0 means no own colour, the same as clNone, so black cannot be given to a tab by
    // passing 0.
    QVariantMap data = tabData(AIndex).toMap();
    // Stored as RGB: a tab keeps its colour when the palette changes.
    if (AColor == 0 || AColor == clNone)
        data.remove(QLatin1String(ColorKey));
    else
        data.insert(QLatin1String(ColorKey), QVariant::fromValue(ColorToRGB(AColor)));
    setTabData(AIndex, data);
    update();
}

bool TrkSmartTabs::TabPinned(int AIndex) const
{
    return tabData(AIndex).toMap().value(QLatin1String(PinnedKey)).toBool();
}

void TrkSmartTabs::SetTabPinned(int AIndex, bool APinned)
{
    if (AIndex < 0 || AIndex >= count())
        return;
    QVariantMap data = tabData(AIndex).toMap();
    data.insert(QLatin1String(PinnedKey), APinned);
    setTabData(AIndex, data);
    relayoutTab(AIndex);
}

void TrkSmartTabs::relayoutTab(int AIndex)
{
    // Qt measures a tab again only when its text changes.
    setTabText(AIndex, tabText(AIndex) + QLatin1Char(' '));
    // Taking the space off again restores the caption: "Form1" goes to "Form1 " and back.
    setTabText(AIndex, tabText(AIndex).chopped(1));
}

int TrkSmartTabs::IndexOfObject(const QObject *AObject) const
{
    // A null object never matches; otherwise it would find the first tab that has none.
    for (int i = 0; AObject && i < count(); ++i)
        if (TabObject(i) == AObject)
            return i;
    return -1;
}

int TrkSmartTabs::AddTab(const QString &ACaption, QObject *AObject, TColor AColor, int AIndex)
{
    // An index outside the row, such as -1, appends. In an empty strip Qt makes the new tab
    // current within this call, so a currentChanged handler runs before the object and colour are
    // stored.
    const int index = AIndex >= 0 && AIndex < count() ? insertTab(AIndex, ACaption) : addTab(ACaption);
    SetTabObject(index, AObject);
    SetTabColor(index, AColor);
    // A form's tab shows the picture the form carries, in whichever strip
    // it comes to (docked back, dragged, torn off).
    setTabIcon(index, OwnWindowIcon(AObject));
    return index;
}

void TrkSmartTabs::DeleteTab(int AIndex)
{
    if (AIndex < 0 || AIndex >= count())
        return;
    // Indices are settled before removeTab, which may lay out the row and emit signals. Of four
    // tabs, hot index 3 will no longer exist and is dropped; lower ones stay in range.
    if (FHotTab >= count() - 1)
        FHotTab = -1;
    FClosePressedTab = -1;
    removeTab(AIndex);
}

TColor TrkSmartTabs::ObtainSmartTabsInactiveTextColor(TColor AColor) const
{
    TColor colour = ColorToRGB(AColor);
    if (FDarkTheme) {
        // The same swaps as in the inactive shade, so the text is blended with the colour the
        // inactive tab is really filled with.
        if (colour == 0x404040)
            colour = 0x282828;
        else if (colour == 0x282828)
            colour = 0x404040;
        return BlendColors(0xF0F0F0, colour, 0.45);
    }
    if (sameColor(AColor, clBtnFace))
        colour = ColorToRGB(clWindow);
    else if (sameColor(AColor, clWindow))
        colour = ColorToRGB(clBtnFace);
    return BlendColors(ColorToRGB(clWindowText), colour, 0.45);
}

TColor TrkSmartTabs::ObtainSmartTabsContrastTextColor(TColor AColor) const
{
    const TColor rgb = ColorToRGB(AColor);
    // Red is the lowest byte of a TColor. Pure red, 0x0000FF, gives about 76 and gets light text;
    // yellow, 0x00FFFF, gives about 226 and gets the window text colour.
    const double luminance = 0.299 * (rgb & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * ((rgb >> 16) & 0xFF);
    return luminance > 127 ? clWindowText : TColor(0xF0F0F0);
}

TColor TrkSmartTabs::TabFillColor(int AIndex) const
{
    const TColor colour = TabColor(AIndex);
    // The current tab is tested first, so hovering it does not change its fill.
    if (AIndex == currentIndex())
        return colour;
    if (AIndex == FHotTab)
        return ObtainSmartTabsHotShadeColor(colour, FDarkTheme);
    return ObtainSmartTabsShadeColor(colour, FDarkTheme);
}

TColor TrkSmartTabs::TabTextColor(int AIndex) const
{
    const TColor colour = TabColor(AIndex);
    if (AIndex == currentIndex() || AIndex == FHotTab)
        return ObtainSmartTabsContrastTextColor(colour);
    return ObtainSmartTabsInactiveTextColor(colour);
}

TColor TrkSmartTabs::CloseButtonColor(TColor ATabColor, bool APressed) const
{
    // A plain tab in the dark theme lightens its button; a coloured tab, or
    // any tab in the light theme, darkens it.
    const bool lighten = FDarkTheme && ColorToRGB(ATabColor) == ColorToRGB(FColorTabActive);
    const int luma = lighten ? (APressed ? 15 : 30) : (APressed ? -100 : -50);
    return ShiftColorLuminance(ATabColor, luma);
}

QRect TrkSmartTabs::CloseButtonRect(int AIndex) const
{
    // Only the hot tab has a button. For other tabs the empty rectangle contains no point, so the
    // mouse handlers need no check of their own.
    if (!FShowClose || AIndex < 0 || AIndex != FHotTab || TabPinned(AIndex) ||
        (AIndex == currentIndex() && TabDragging()))
        return QRect();
    const QRect tab = tabRect(AIndex);
    // right() is the last pixel inside, hence the + 1. At 96 DPI a 100 × 28 tab at (0, 0) gives x
    // = 88, y = 18 and a button at (85, 9), 12 pixels square.
    const int x = tab.right() + 1 - ScaleValue(12);
    const int y = tab.top() + tab.height() / 2 + ScaleValue(4);
    return QRect(x - ScaleValue(3), y - ScaleValue(9), ScaleValue(12), ScaleValue(12));
}

void TrkSmartTabs::SetPinnedWidth(int AWidth)
{
    FPinnedWidth = ScaleValue(AWidth);
    for (int i = 0; i < count(); ++i)
        if (TabPinned(i))
            relayoutTab(i);
}

QSize TrkSmartTabs::tabSizeHint(int AIndex) const
{
    const int height = std::max(ScaleValue(28), fontMetrics().height() + ScaleValue(10));
    if (TabPinned(AIndex))
        return QSize(FPinnedWidth, height);
    // The padding of 8 and 4 matches the text margins in paintTab; the rest makes room for the
    // button. At 96 DPI with close buttons, a caption of 120 pixels gives 152, one of 40 is raised
    // to 100 and one of 300 cut to 250.
    const int text = fontMetrics().horizontalAdvance(tabText(AIndex)) + ScaleValue(8) + ScaleValue(4) +
                     (FShowClose ? ScaleValue(12) + ScaleValue(8) : 0);
    return QSize(std::clamp(text, FMinWidth, FMaxWidth), height);
}

QSize TrkSmartTabs::minimumTabSizeHint(int AIndex) const
{
    // With the minimum equal to the hint, Qt cannot squeeze the tabs; a row that does not fit
    // scrolls instead.
    return tabSizeHint(AIndex);
}

QToolButton *TrkSmartTabs::scrollButton(bool ARight) const
{
    // QTabBar does not expose its scroll buttons, so they are recognised by their arrows. The
    // result may be null, and callers check for it.
    for (QToolButton *button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (button->arrowType() == (ARight ? Qt::RightArrow : Qt::LeftArrow))
            return button;
    return nullptr;
}

bool TrkSmartTabs::InScrollMode() const
{
    const QToolButton *left = scrollButton(false);
    const QToolButton *right = scrollButton(true);
    // isVisibleTo asks whether a button would show with the strip, so the answer also holds while
    // the window is hidden.
    return (left && left->isVisibleTo(this)) || (right && right->isVisibleTo(this));
}

void TrkSmartTabs::ScrollTabs(int ASteps)
{
    QToolButton *button = scrollButton(ASteps > 0);
    // Enabled is tested before each click, because reaching the end of the row switches the button
    // off.
    for (int i = 0; button && i < std::abs(ASteps); ++i)
        if (button->isEnabled())
            button->click();
}

void TrkSmartTabs::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    for (bool right : {false, true})
        if (QToolButton *button = scrollButton(right))
            button->setFixedWidth(FScrollBtnWidth);
}

void TrkSmartTabs::wheelEvent(QWheelEvent *AEvent)
{
    // Only a row that scrolls moves; a wheel over a row that fits does
    // nothing, and the current tab never changes by the wheel.
    AEvent->accept();
    if (!InScrollMode())
        return;
    const int delta = AEvent->angleDelta().y() != 0 ? AEvent->angleDelta().y() : AEvent->angleDelta().x();
    // A delta of 240 is two notches. One of 60 divides to 0 and still counts as one, so
    // fine-grained wheels move the row.
    const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : delta < 0 ? -1 : 0);
    // Turning the wheel up gives a positive delta and scrolls left, hence the sign.
    ScrollTabs(-notches);
}

void TrkSmartTabs::setHotTab(int AIndex)
{
    if (FHotTab == AIndex)
        return;
    FHotTab = AIndex;
    update();
}

void TrkSmartTabs::mousePressEvent(QMouseEvent *AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    if (AEvent->button() == Qt::LeftButton) {
        // The hot tab has to be set first, since CloseButtonRect answers only for it. A press on
        // the button then returns before QTabBar sees it, so closing a tab neither selects nor
        // drags it.
        setHotTab(tabAt(pos));
        if (CloseButtonRect(FHotTab).contains(pos)) {
            FClosePressedTab = FHotTab;
            update();
            AEvent->accept();
            return;
        }
        FPressedTab = tabAt(pos);
        FTabMoved = false;
        // A pinned tab stays where it is.
        setMovable(FPressedTab >= 0 && !TabPinned(FPressedTab));
    }
    QTabBar::mousePressEvent(AEvent);
}

void TrkSmartTabs::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    if (FClosePressedTab >= 0) {
        // The pressed look depends on where the cursor is now, so each move repaints; the hot tab
        // stays fixed until the release.
        update();
        return;
    }
    if (FPressedTab >= 0 && (AEvent->buttons() & Qt::LeftButton))
        FTabMoved = true;
    else
        setHotTab(tabAt(pos));
    QTabBar::mouseMoveEvent(AEvent);
}

void TrkSmartTabs::mouseReleaseEvent(QMouseEvent *AEvent)
{
    const QPoint pos = AEvent->position().toPoint();
    if (FClosePressedTab >= 0 && AEvent->button() == Qt::LeftButton) {
        const int index = FClosePressedTab;
        // Cleared before the signal, whose receiver may delete the tab. Releasing away from the
        // button cancels, and nothing here removes the tab itself.
        FClosePressedTab = -1;
        update();
        if (CloseButtonRect(index).contains(pos))
            emit tabCloseRequested(index);
        return;
    }
    FPressedTab = -1;
    FTabMoved = false;
    QTabBar::mouseReleaseEvent(AEvent);
    // Undoes the lock of a pinned tab, but only after QTabBar has finished the release under the
    // setting the press began with.
    setMovable(true);
    setHotTab(rect().contains(pos) ? tabAt(pos) : -1);
}

void TrkSmartTabs::leaveEvent(QEvent *AEvent)
{
    // During a press on the button the tab must stay hot: otherwise its button rectangle would be
    // empty, and coming back to release there would not close it.
    if (FClosePressedTab < 0)
        setHotTab(-1);
    QTabBar::leaveEvent(AEvent);
}

void TrkSmartTabs::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(ObtainSmartTabsShadeColor(FColorTabActive, FDarkTheme)));
    // The active tab last, so that a dragged one lies on top.
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            paintTab(painter, i);
    if (currentIndex() >= 0)
        paintTab(painter, currentIndex());
}

void TrkSmartTabs::paintTab(QPainter &APainter, int AIndex)
{
    QRect tab = tabRect(AIndex);
    if (!tab.isValid())
        return;
    const bool active = AIndex == currentIndex();
    const bool hot = AIndex == FHotTab;
    const bool pinned = TabPinned(AIndex);
    const bool scrolling = InScrollMode();
    // The dragged tab follows the mouse.
    if (active && TabDragging()) {
        // Centres the tab on the cursor within the strip. For a tab from 100 to 199, a strip 300
        // wide and a cursor at 400, the offset 251 is cut to 100 and the tab ends at 299.
        const int offset = mapFromGlobal(QCursor::pos()).x() - tab.center().x();
        tab.translate(std::clamp(offset, -tab.left(), std::max(0, width() - tab.right() - 1)), 0);
    }
    QRect fill = tab.adjusted(0, -1, 0, 0);
    if (!active || AIndex == 0)
        fill.setLeft(fill.left() - 1);
    APainter.fillRect(fill, ColorToQColor(TabFillColor(AIndex)));

    // Edges and separators.
    const QColor activeBorder = ColorToQColor(FColorBrdActive);
    const QColor border = ColorToQColor(hot ? FColorBrdHot : FColorBrdInActive);
    if (active) {
        APainter.setPen(activeBorder);
        APainter.drawLine(tab.right(), tab.top(), tab.right(), tab.bottom());
        if (AIndex > 0 || TabDragging())
            APainter.drawLine(tab.left() - (AIndex == 0 ? 1 : 0), tab.top(), tab.left() - (AIndex == 0 ? 1 : 0),
                              tab.bottom());
    } else if (pinned) {
        APainter.setPen(scrolling ? activeBorder : border);
        APainter.drawLine(tab.right(), tab.top(), tab.right(), tab.bottom());
    } else {
        APainter.setPen(border);
        // Full-height lines frame the hot tab on both sides, the left one being drawn by its
        // neighbour. Other separators stop 4 pixels short at either end.
        const bool full = hot || (AIndex + 1 == FHotTab && !TabDragging());
        if (full)
            APainter.drawLine(tab.right(), tab.top(), tab.right(), tab.bottom());
        else if (!(scrolling && AIndex == count() - 1))
            APainter.drawLine(tab.right(), tab.top() + 4, tab.right(), tab.bottom() - 4);
        if (TabDragging() && AIndex == currentIndex() + 1)
            APainter.drawLine(tab.left(), tab.top() + 4, tab.left(), tab.bottom() - 4);
    }

    // Close button.
    const QRect closeRect = active && TabDragging() ? QRect() : CloseButtonRect(AIndex);
    QRect text = tab;
    if (!pinned)
        text.adjust(ScaleValue(8), 0, -ScaleValue(4), 0);
    if (!closeRect.isEmpty()) {
        text.setRight(text.right() - ScaleValue(12));
        // Read from the cursor at paint time, so the look is right only if a repaint follows the
        // mouse.
        const bool underMouse = closeRect.contains(mapFromGlobal(QCursor::pos()));
        const bool pressed = FClosePressedTab == AIndex && underMouse;
        // The same x and y as in CloseButtonRect; both places must change together or the cross
        // leaves its button.
        const int x = tab.right() + 1 - ScaleValue(12);
        const int y = tab.top() + tab.height() / 2 + ScaleValue(4);
        QColor cross(175, 175, 175);
        if (underMouse) {
            const QColor back = ColorToQColor(CloseButtonColor(TabColor(AIndex), pressed));
            APainter.fillRect(closeRect, back);
            APainter.setPen(back);
            APainter.drawRect(closeRect.adjusted(0, 0, -1, -1));
            cross = Qt::white;
        }
        // Saved so that the antialiasing and the thick pen do not carry over to the text and the
        // tabs painted next.
        APainter.save();
        APainter.setRenderHint(QPainter::Antialiasing);
        APainter.setPen(QPen(cross, 1.6));
        APainter.drawLine(QPointF(x, y), QPointF(x + ScaleValue(6), y - ScaleValue(6)));
        APainter.drawLine(QPointF(x + ScaleValue(6), y), QPointF(x, y - ScaleValue(6)));
        APainter.restore();
    }

    // Text.
    APainter.setPen(ColorToQColor(TabTextColor(AIndex)));
    if (!tabIcon(AIndex).isNull()) {
        const int size = ScaleValue(16);
        tabIcon(AIndex).paint(&APainter, text.left() + ScaleValue(-3), tab.top() + tab.height() / 2 - ScaleValue(8),
                              size, size);
        // The icon starts 3 pixels left of the text margin but the text moves by its full size,
        // which leaves a 3-pixel gap at 96 DPI.
        text.setLeft(text.left() + size);
    }
    const QString caption = APainter.fontMetrics().elidedText(tabText(AIndex), Qt::ElideRight, text.width());
    APainter.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine | (pinned ? Qt::AlignHCenter : Qt::AlignLeft),
                      caption);
}

namespace {
const char *const OwnIconProperty = "ZelmoraOwnWindowIcon";
}

QIcon OwnWindowIcon(const QObject *AForm)
{
    auto *form = qobject_cast<const QWidget *>(AForm);
    if (!form)
        return QIcon();
    const QVariant kept = form->property(OwnIconProperty);
    // A kept icon wins even when it is null, so a form can be given no picture on purpose.
    if (kept.canConvert<QIcon>())
        return kept.value<QIcon>();
    // Without its own icon, windowIcon() would return an inherited one, and the tab would show
    // that.
    return form->testAttribute(Qt::WA_SetWindowIcon) ? form->windowIcon() : QIcon();
}

void SetOwnWindowIcon(QWidget *AForm, const QIcon &AIcon)
{
    if (!AForm)
        return;
    AForm->setProperty(OwnIconProperty, AIcon);
    AForm->setWindowIcon(AIcon);
}
