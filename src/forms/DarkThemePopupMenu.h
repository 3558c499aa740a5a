// The dark theme of popup menus: every popup and context menu of the
// program (QMenu) draws and measures its items itself while the
// process-wide dark mode is set. Menus opened from a menu bar are drawn the
// same way but keep the measuring of the application's style.
//
// Item layout, in 96-DPI units: a check/image column of 24 (10 + the image
// width when the menu shows images), the caption 6 after it, the shortcut
// right-aligned ending 8 before the item's right edge, and an arrow column
// of 18 for an item with a sub-menu (8 otherwise). A separator is 9 high
// with one 0x505050 line; other items are at least 22 high. Colours:
// 0x404040 background, 0x585858 highlighted (0x484848 when disabled),
// 0xF0F0F0 text (0x606060 disabled), a frame of 0x707070 outside and
// 0x505050 inside. Main thread only.
#pragma once

#include <QPair>
#include <QProxyStyle>
#include <QSize>
#include <QString>

class QMenu;

namespace DarkMenuMetrics {
inline constexpr int SeparatorHeight = 9;
inline constexpr int MinItemHeight = 22;
int CheckColumnWidth(bool AHasImages, int AImageWidth);
int SubMenuArrowWidth(bool AHasSubMenu);
// The caption and the shortcut text of an item: "text\tkey" is split at
// its first tab only when the item has no sub-menu.
QPair<QString, QString> SplitMenuCaption(const QString &ACaption, bool AHasSubMenu);
// The size of an item whose caption (without shortcut) measures ATextSize.
QSize ItemSize(const QSize &ATextSize, int AShortCutWidth, bool AHasImages, int AImageWidth, bool AHasSubMenu);
QSize SeparatorSize(bool AHasImages, int AImageWidth);
} // namespace DarkMenuMetrics

class TDarkMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    TDarkMenuStyle();

    QSize sizeFromContents(ContentsType AType, const QStyleOption *AOption, const QSize &ASize,
                           const QWidget *AWidget) const override;
    void drawControl(ControlElement AElement, const QStyleOption *AOption, QPainter *APainter,
                     const QWidget *AWidget) const override;
    void drawPrimitive(PrimitiveElement AElement, const QStyleOption *AOption, QPainter *APainter,
                       const QWidget *AWidget) const override;
    int pixelMetric(PixelMetric AMetric, const QStyleOption *AOption, const QWidget *AWidget) const override;
};

// Switches the dark menus on or off for the menus that exist and for every
// menu made later; the light theme gives each menu its own look back.
void SetDarkPopupMenus(bool ADark);
// Whether a menu currently has the dark look.
bool IsDarkPopupMenu(const QMenu *AMenu);
