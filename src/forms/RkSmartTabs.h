// TrkSmartTabs: the flat document tab row of the program. Each tab carries a
// caption, an object and its own colour; pinned tabs sit narrow at the left
// and cannot be closed. Tabs are between 100 and 250 px wide (pinned 70),
// flush against each other; the close button shows on the tab under the
// mouse only; when the tabs do not fit, 18 px arrow buttons scroll the row
// and the wheel over the row scrolls it by one tab per notch. Tabs can be
// dragged to another place in the row.
//
// Colours are derived on every paint from the tab's own colour and the
// DarkTheme flag (the free functions below), so a theme switch only needs
// the flag and the colour properties set again.
//
// Main thread only.
#pragma once

#include "ColorTypes.h"

#include <QIcon>
#include <QTabBar>

#include <functional>

// The fill of an inactive tab that is not under the mouse, and the colour of
// the hosts' tab-row panels.
TColor ObtainSmartTabsShadeColor(TColor AColor, bool ADark);
// The fill of an inactive tab under the mouse.
TColor ObtainSmartTabsHotShadeColor(TColor AColor, bool ADark);
// Moves the HSL lightness the fraction AX toward 1 (positive) or takes the
// fraction AX of it away (negative).
TColor ShiftColorLightness(TColor AColor, double AX);
// The colour with ALuma added to its luminance on the 0..240 scale.
TColor ShiftColorLuminance(TColor AColor, int ALuma);

// The icon a form set for itself (a designer carries its object's); null
// for a form that carries none and would show the program's.
QIcon OwnWindowIcon(const QObject *AForm);
// Gives a form its own icon, kept beside the window's: a window made a
// child again (docked back from focus mode or a tear-off) drops the icon
// Qt kept for it, and its tab would then show its new window's.
void SetOwnWindowIcon(QWidget *AForm, const QIcon &AIcon);

class TrkSmartTabs : public QTabBar
{
    Q_OBJECT

public:
    explicit TrkSmartTabs(QWidget *AParent = nullptr);

    int ScaleValue(int AValue) const;

    bool DarkTheme() const { return FDarkTheme; }
    // Does not repaint: the colour setters that follow do.
    void SetDarkTheme(bool AValue) { FDarkTheme = AValue; }
    TColor ColorTabActive() const { return FColorTabActive; }
    void SetColorTabActive(TColor AValue);
    TColor ColorBrdActive() const { return FColorBrdActive; }
    void SetColorBrdActive(TColor AValue);
    TColor ColorBrdHot() const { return FColorBrdHot; }
    void SetColorBrdHot(TColor AValue);
    TColor ColorBrdInActive() const { return FColorBrdInActive; }
    void SetColorBrdInActive(TColor AValue);
    bool ShowClose() const { return FShowClose; }
    void SetShowClose(bool AValue);

    int TabCount() const { return count(); }
    int ActiveTab() const { return currentIndex(); }
    void SetActiveTab(int AIndex) { setCurrentIndex(AIndex); }
    QObject *TabObject(int AIndex) const;
    void SetTabObject(int AIndex, QObject *AObject);
    // The tab's colour as an RGB value; a tab added without one has
    // ColorTabActive.
    TColor TabColor(int AIndex) const;
    void SetTabColor(int AIndex, TColor AColor);
    bool TabPinned(int AIndex) const;
    void SetTabPinned(int AIndex, bool APinned);
    // The width of every pinned tab, in pixels at 96 pixels per inch (70
    // unless a window asks for another); scaled like the other widths.
    void SetPinnedWidth(int AWidth);
    int IndexOfObject(const QObject *AObject) const;
    // Appends a tab, or inserts it at AIndex when that is a tab position.
    int AddTab(const QString &ACaption, QObject *AObject, TColor AColor, int AIndex = -1);
    virtual void DeleteTab(int AIndex);

    // The text colour of an inactive tab that is not under the mouse.
    TColor ObtainSmartTabsInactiveTextColor(TColor AColor) const;
    // The text colour of the active tab and of a tab under the mouse.
    TColor ObtainSmartTabsContrastTextColor(TColor AColor) const;
    // The fill and text colour of a tab as it would be painted now.
    TColor TabFillColor(int AIndex) const;
    TColor TabTextColor(int AIndex) const;
    // The close button's background for a tab colour: under the mouse, or
    // pressed.
    TColor CloseButtonColor(TColor ATabColor, bool APressed) const;

    // The tab under the mouse; -1 for none.
    int HotTab() const { return FHotTab; }
    // Whether the row scrolls between arrow buttons.
    bool InScrollMode() const;
    // Scrolls the row one tab toward the end (positive) or the start.
    void ScrollTabs(int ASteps);
    // The close button's square of a tab; empty when it shows none.
    QRect CloseButtonRect(int AIndex) const;

protected:
    QSize tabSizeHint(int AIndex) const override;
    QSize minimumTabSizeHint(int AIndex) const override;
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void tabLayoutChange() override;

    // Whether a tab of the pack is being dragged along the row.
    bool TabDragging() const { return FPressedTab >= 0 && FTabMoved; }

private:
    void paintTab(class QPainter &APainter, int AIndex);
    void setHotTab(int AIndex);
    void relayoutTab(int AIndex);
    class QToolButton *scrollButton(bool ARight) const;

    bool FDarkTheme = false;
    TColor FColorTabActive = 0xEFEFEF;
    TColor FColorBrdActive = 0x808080;
    TColor FColorBrdHot = 0x808080;
    TColor FColorBrdInActive = 0x808080;
    bool FShowClose = false;
    int FHotTab = -1;
    int FClosePressedTab = -1;
    int FPressedTab = -1;
    bool FTabMoved = false;
    int FMinWidth, FMaxWidth, FPinnedWidth, FScrollBtnWidth, FScrollBtnHeight;
};
