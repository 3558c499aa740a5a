/*
 * Gives menus a dark style and palette and draws their items itself. SetDarkPopupMenus switches
 * the menus that exist and installs an application-wide watcher, which brings later ones to the
 * current look when they are polished or shown. applyToMenu records the state in one of two
 * properties on the menu, and TDarkMenuStyle reads the menu-bar one to decide whether it measures
 * items itself or leaves that to its base style. Measuring and drawing share the DarkMenuMetrics
 * helpers, so a changed width there must still fit the offsets in drawControl.
 */
#include "DarkThemePopupMenu.h"

#include "DarkPalette.h"
#include "DarkTheme.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace {

constexpr TColor MenuBackground = DarkWindowColor;
constexpr TColor MenuHot = DarkHotColor;
constexpr TColor MenuHotDisabled = DarkButtonFaceColor;
constexpr TColor MenuText = DarkTextColor;
constexpr TColor MenuTextDisabled = DarkDisabledTextColor;
constexpr TColor MenuOuterFrame = DarkBorderColor;
constexpr TColor MenuInnerFrame = DarkSeparatorColor;

const char *const DarkMenuMark = "ZelmoraDarkMenu";
const char *const DarkBarMenuMark = "ZelmoraDarkBarMenu";

QColor menuColor(TColor color) { return ColorToQColor(color); }

// maxIconWidth is the widest icon of the whole menu, so an item without an icon still reserves the
// image column and the captions line up.
bool hasImages(const QStyleOptionMenuItem *item) { return item->maxIconWidth > 0; }

int imageWidth(const QStyle *style, const QWidget *widget)
{
    return style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, widget);
}

// A menu that drops down from a menu bar, directly or through sub-menus.
bool isMenuBarMenu(const QMenu *menu)
{
    const QMenu *m = menu;
    // The walk climbs from a sub-menu to the menu that holds its action. The limit of 32 steps
    // ends it if menus refer to each other in a circle.
    for (int depth = 0; m && depth < 32; ++depth) {
        if (qobject_cast<const QMenuBar *>(m->parent()))
            return true;
        const QMenu *up = nullptr;
        if (const QAction *owner = m->menuAction())
            for (QObject *object : owner->associatedObjects()) {
                if (qobject_cast<QMenuBar *>(object))
                    return true;
                // If several menus hold the same sub-menu, the last one found is followed.
                if (auto *parentMenu = qobject_cast<QMenu *>(object); parentMenu && parentMenu != m)
                    up = parentMenu;
            }
        m = up;
    }
    return false;
}

QPalette darkMenuPalette(QPalette palette)
{
    SetPaletteRoles(palette, {QPalette::Window, QPalette::Base}, MenuBackground);
    SetPaletteRoles(palette, {QPalette::Highlight}, MenuHot);
    SetPaletteRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText},
                    MenuText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, menuColor(MenuTextDisabled));
    return palette;
}

TDarkMenuStyle *darkMenuStyle()
{
    // QWidget::setStyle leaves ownership with the caller, so one style owned by qApp serves the
    // dark menus together.
    static QPointer<TDarkMenuStyle> style;
    if (!style) {
        style = new TDarkMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

bool keepsOwnMeasuring(const QWidget *widget) { return widget && widget->property(DarkBarMenuMark).toBool(); }

// Switches a menu's look, recording it under the mark. A menu of a menu bar
// is marked apart: it keeps the measuring of the application's style (see
// keepsOwnMeasuring), but not its light colours, since a popup window does
// not inherit the bar's palette.
void applyToMenu(QMenu *menu, bool dark)
{
    // A menu already dark under DarkMenuMark keeps that mark even if it has since joined a menu
    // bar. Otherwise the light step would read the other mark, find it false and leave the menu
    // dark.
    const char *mark =
        !menu->property(DarkMenuMark).toBool() && isMenuBarMenu(menu) ? DarkBarMenuMark : DarkMenuMark;
    // An unset property reads as false, so a light call leaves a menu that was never dark with its
    // own style and palette.
    if (dark == menu->property(mark).toBool())
        return;
    // Written before setStyle, because the style consults the mark when it measures the menu.
    menu->setProperty(mark, dark);
    if (dark) {
        menu->setStyle(darkMenuStyle());
        menu->setPalette(darkMenuPalette(menu->palette()));
    } else {
        menu->setStyle(nullptr);
        menu->setPalette(QPalette());
        menu->setAttribute(Qt::WA_SetPalette, false);
    }
    // An open menu was laid out with the former metrics and needs its new size at once.
    if (menu->isVisible())
        menu->resize(menu->sizeHint());
}

// Gives each new menu the current look before it is first laid out.
class TMenuWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Show also catches a menu polished earlier, under the other theme; applyToMenu returns
        // early if nothing changed.
        if ((AEvent->type() == QEvent::Polish || AEvent->type() == QEvent::Show) && AWatched->isWidgetType())
            if (auto *menu = qobject_cast<QMenu *>(AWatched))
                applyToMenu(menu, AppDarkMode());
        return false;
    }
};

QPointer<TMenuWatcher> &menuWatcher()
{
    static QPointer<TMenuWatcher> watcher;
    return watcher;
}

// The line is drawn a second time one pixel lower, which makes the stroke two pixels high without
// a wider pen.
void drawThickPolyline(QPainter *painter, const QPoint &p1, const QPoint &p2, const QPoint &p3)
{
    const QPoint down(0, 1);
    const QPoint line[] = {p1, p2, p3};
    const QPoint lower[] = {p1 + down, p2 + down, p3 + down};
    painter->drawPolyline(line, 3);
    painter->drawPolyline(lower, 3);
}

void setupMenuPen(QPainter *painter, bool enabled)
{
    const QColor color = menuColor(enabled ? MenuText : MenuTextDisabled);
    painter->setPen(QPen(color, 1));
    // The brush fills the radio dot; polylines do not use it.
    painter->setBrush(color);
}

void drawCheckMark(QPainter *painter, const QRect &r, bool enabled, bool radio)
{
    setupMenuPen(painter, enabled);
    if (radio) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        // Centres a dot of 6 by 6: in a column 24 wide that starts at 0, its left is (24 - 1 - 6)
        // / 2 = 8.
        painter->drawEllipse(QRect(r.left() + (r.width() - 1 - 6) / 2, r.top() + (r.height() - 1 - 6) / 2, 6, 6));
        painter->setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    // The mark spans 10 pixels. In a column 24 wide from 0, x is (24 - 1 - 10) / 2 = 6, so the
    // short stroke ends at 9 and the long one at 16.
    const int x = r.left() + (r.width() - 1 - (9 + 1)) / 2;
    const int y = r.top() + (r.height() - 1 - 6) / 2;
    drawThickPolyline(painter, QPoint(x, y + 3), QPoint(x + 3, y + 6), QPoint(x + 9 + 1, y - 1));
}

void drawSubMenuArrow(QPainter *painter, const QRect &r, bool enabled)
{
    setupMenuPen(painter, enabled);
    // QRect::right() is the last pixel inside, so right() + 1 is the edge: an item 200 wide from 0
    // puts the arrow's left at 189.
    const int x = r.right() + 1 - 11;
    const int y = r.top() + (r.height() - 7) / 2;
    drawThickPolyline(painter, QPoint(x, y), QPoint(x + 3, y + 3), QPoint(x - 1, y + 6 + 1));
}

} // namespace

namespace DarkMenuMetrics {

int CheckColumnWidth(bool AHasImages, int AImageWidth)
{
    // With 16-pixel images the column is 26 wide, without images 24.
    return AHasImages ? 10 + AImageWidth : 24;
}

int SubMenuArrowWidth(bool AHasSubMenu)
{
    return AHasSubMenu ? 18 : 8;
}

QPair<QString, QString> SplitMenuCaption(const QString &ACaption, bool AHasSubMenu)
{
    const qsizetype tab = ACaption.indexOf(QLatin1Char('\t'));
    // The first tab parts caption and shortcut: "Open\tCtrl+O" gives "Open" and "Ctrl+O". An item
    // with a sub-menu keeps its tab in the caption, where drawControl expands it.
    if (tab < 0 || AHasSubMenu)
        return {ACaption, QString()};
    return {ACaption.left(tab), ACaption.mid(tab + 1)};
}

QSize ItemSize(const QSize &ATextSize, int AShortCutWidth, bool AHasImages, int AImageWidth, bool AHasSubMenu)
{
    // The 12 is the gap before a shortcut and counts when there is one. Text 100 wide with a
    // shortcut of 40, no images and no sub-menu gives 6 + 24 + 152 + 8 = 190.
    const int text = ATextSize.width() + (AShortCutWidth > 0 ? AShortCutWidth + 12 : 0);
    return QSize(6 + CheckColumnWidth(AHasImages, AImageWidth) + text + SubMenuArrowWidth(AHasSubMenu),
                 std::max(ATextSize.height() + 6, MinItemHeight));
}

QSize SeparatorSize(bool AHasImages, int AImageWidth)
{
    // The 40 is just a minimum, since QMenu stretches its items to the widest one.
    return QSize(40 + CheckColumnWidth(AHasImages, AImageWidth), SeparatorHeight);
}

} // namespace DarkMenuMetrics

TDarkMenuStyle::TDarkMenuStyle() : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()) {}

int TDarkMenuStyle::pixelMetric(PixelMetric AMetric, const QStyleOption *AOption, const QWidget *AWidget) const
{
    // Menus of a menu bar take the base style's metrics here and in sizeFromContents, though
    // drawing stays dark.
    if (keepsOwnMeasuring(AWidget))
        return QProxyStyle::pixelMetric(AMetric, AOption, AWidget);
    switch (AMetric) {
    case PM_MenuPanelWidth: return 2; // the outer and the inner frame line
    case PM_MenuHMargin:
    case PM_MenuVMargin: return 0;
    default: return QProxyStyle::pixelMetric(AMetric, AOption, AWidget);
    }
}

QSize TDarkMenuStyle::sizeFromContents(ContentsType AType, const QStyleOption *AOption, const QSize &ASize,
                                       const QWidget *AWidget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(AOption);
    if (AType != CT_MenuItem || !item || keepsOwnMeasuring(AWidget))
        return QProxyStyle::sizeFromContents(AType, AOption, ASize, AWidget);
    const int images = imageWidth(this, AWidget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return DarkMenuMetrics::SeparatorSize(hasImages(item), images);
    // The menu itself adds the widest shortcut (its tab width) to every
    // item; the gap before it is ours.
    const QFontMetrics metrics(item->font);
    const bool sub = item->menuItemType == QStyleOptionMenuItem::SubMenu;
    const bool shortcut = !DarkMenuMetrics::SplitMenuCaption(item->text, sub).second.isEmpty();
    const QSize text(ASize.width(), std::max(ASize.height(), metrics.height()));
    // The shortcut width goes in as 0 so that it is not counted twice. Text 100 wide without
    // images or sub-menu gives 6 + 24 + 100 + 8 = 138, or 150 with the gap.
    return DarkMenuMetrics::ItemSize(text, 0, hasImages(item), images, sub) + QSize(shortcut ? 12 : 0, 0);
}

void TDarkMenuStyle::drawPrimitive(PrimitiveElement AElement, const QStyleOption *AOption, QPainter *APainter,
                                   const QWidget *AWidget) const
{
    // The two lines fill the 2 pixels reserved by PM_MenuPanelWidth: on a menu 100 wide the outer
    // one spans 0 to 99, the inner one 1 to 98.
    if (AElement == PE_PanelMenu || AElement == PE_FrameMenu) {
        const QRect w = AOption->rect;
        if (AElement == PE_PanelMenu)
            APainter->fillRect(w, menuColor(MenuBackground));
        APainter->setBrush(Qt::NoBrush);
        APainter->setPen(menuColor(MenuOuterFrame));
        APainter->drawRect(w.adjusted(0, 0, -1, -1));
        APainter->setPen(menuColor(MenuInnerFrame));
        APainter->drawRect(w.adjusted(1, 1, -2, -2));
        return;
    }
    QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
}

void TDarkMenuStyle::drawControl(ControlElement AElement, const QStyleOption *AOption, QPainter *APainter,
                                 const QWidget *AWidget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(AOption);
    if (AElement == CE_MenuEmptyArea) {
        APainter->fillRect(AOption->rect, menuColor(MenuBackground));
        return;
    }
    if (AElement != CE_MenuItem || !item) {
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
        return;
    }
    // A way out below this point needs its restore(), as the separator branch has, or pen and font
    // would carry over into the next item.
    APainter->save();
    const QRect r = item->rect;
    const bool disabled = !(item->state & State_Enabled);
    const bool selected = item->state & State_Selected;
    APainter->fillRect(r, menuColor(selected ? (disabled ? MenuHotDisabled : MenuHot) : MenuBackground));
    const int images = imageWidth(this, AWidget);
    const int check = DarkMenuMetrics::CheckColumnWidth(hasImages(item), images);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        APainter->setPen(menuColor(DarkSeparatorColor));
        const int y = (r.top() + r.bottom() + 1) / 2;
        // The line keeps 4 pixels from the check column and from the right edge: for an item 200
        // wide with a column of 24 it runs from 28 to 195.
        APainter->drawLine(r.left() + check + 4, y, r.right() + 1 - 4 - 1, y);
        APainter->restore();
        return;
    }
    const QRect column(r.left(), r.top(), check, r.height());
    // Mark and icon share one column, so a checked item shows its mark in place of its icon.
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        drawCheckMark(APainter, column, !disabled, item->checkType == QStyleOptionMenuItem::Exclusive);
    } else if (!item->icon.isNull()) {
        const QPixmap image = item->icon.pixmap(QSize(images, images), disabled ? QIcon::Disabled : QIcon::Normal);
        // On a high-density screen the pixmap has more pixels than logical units, and centring
        // needs the latter: 32 pixels at ratio 2 count as 16.
        const QSize size = image.deviceIndependentSize().toSize();
        APainter->drawPixmap(column.left() + (column.width() - size.width()) / 2,
                             column.top() + (column.height() - size.height()) / 2, image);
    }
    const bool sub = item->menuItemType == QStyleOptionMenuItem::SubMenu;
    const auto [caption, shortcut] = DarkMenuMetrics::SplitMenuCaption(item->text, sub);
    QFont font = item->font;
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    APainter->setFont(font);
    APainter->setPen(menuColor(disabled ? MenuTextDisabled : MenuText));
    // The base style may want mnemonic underlines hidden. The ampersand itself is not drawn in
    // either case.
    const bool hidePrefix = !styleHint(SH_UnderlineShortcut, item, AWidget);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic
                      | (hidePrefix ? Qt::TextHideMnemonic : 0) | (sub ? Qt::TextExpandTabs : 0);
    const int arrow = DarkMenuMetrics::SubMenuArrowWidth(sub);
    // An item 200 wide with a column of 24 and no sub-menu has its caption start at 30 with 162
    // pixels of room. The shortcut is right-aligned and ends 8 pixels before the edge, matching
    // SubMenuArrowWidth.
    APainter->drawText(QRect(r.left() + check + 6, r.top(), r.width() - check - 6 - arrow, r.height()), flags,
                       caption);
    if (!shortcut.isEmpty())
        APainter->drawText(QRect(r.left() + check, r.top(), r.width() - check - 8, r.height()),
                           Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    if (sub) {
        // The arrow strip, lighter while the item is highlighted.
        APainter->fillRect(QRect(r.right() + 1 - 16, r.top(), 16, r.height()),
                           menuColor(selected ? MenuHot : MenuBackground));
        // The arrow lies inside the 16-pixel strip, so it has to be drawn after the fill.
        drawSubMenuArrow(APainter, r, !disabled);
    }
    APainter->restore();
}

// ADark has to agree with AppDarkMode(), which the watcher goes by; otherwise a menu switched here
// would change back when next shown.
void SetDarkPopupMenus(bool ADark)
{
    if (!qApp)
        return;
    // The watcher is installed by the first call, light or dark, and stays. It belongs to qApp, so
    // the QPointer turns null when that is destroyed and a later call can make another.
    if (!menuWatcher()) {
        menuWatcher() = new TMenuWatcher(qApp);
        qApp->installEventFilter(menuWatcher());
    }
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *menu = qobject_cast<QMenu *>(widget))
            applyToMenu(menu, ADark);
}

bool IsDarkPopupMenu(const QMenu *AMenu)
{
    // A menu of a menu bar is recorded under the other mark, so the answer for it is false even
    // while it is dark.
    return AMenu && AMenu->property(DarkMenuMark).toBool();
}
