// The last five dark-theme members of the standard controls: TPageControl
// and TTabSheet over QTabWidget and a page widget, TSpeedButton over the
// themed tool button, TListView over a report-style QTreeWidget with a
// header, and TSplitter over QSplitter.
//
// Like the rest of the family each paints exactly as its Qt class until its
// published DarkTheme is true (the splitter has no flag: only a splitter
// whose "Tag" is 101 paints itself). The theme dispatcher sets DarkTheme and
// the colours by name; writing a colour only stores it, the next paint uses
// it. Colours are 0x00BBGGRR values; sizes are 96-DPI units. Main thread
// only; nothing here reports errors.
#pragma once

#include "SpeedButtonFace.h"
#include "ThemeColors.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

class TPageControl;

// The tab row of a page control: in the dark theme each tab is a box of
// the active or inactive colours with a ColorBorder outline; the inactive
// tabs reach three pixels further down, to meet the line under the row.
class TPageControlTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TPageControlTabBar(TPageControl *pageControl);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    // The scroll arrows that appear when the tabs overflow.
    void PaintScrollArrow(QWidget *button, bool pointsLeft);

    TPageControl *FPageControl;
};

// A page control. A dark one paints its background in ColorInactiveBG, its
// tabs as above and, under the tabs, a ColorBorder line that is open below
// the active tab. One shown inside a window whose colour is 0x404040 turns
// dark by itself with the dark grey colours.
class TPageControl : public QTabWidget
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme READ DarkTheme WRITE SetDarkTheme)
    Q_PROPERTY(bool NoBorder MEMBER FNoBorder)
    Q_PROPERTY(double ScalingFactor MEMBER FScalingFactor)
    Q_PROPERTY(qint32 TopOffset MEMBER FTopOffset)
    Q_PROPERTY(TColor ColorActiveBG MEMBER FColorActiveBG)
    Q_PROPERTY(TColor ColorActiveText MEMBER FColorActiveText)
    Q_PROPERTY(TColor ColorInactiveBG MEMBER FColorInactiveBG)
    Q_PROPERTY(TColor ColorInactiveText MEMBER FColorInactiveText)
    Q_PROPERTY(TColor ColorBorder MEMBER FColorBorder)

public:
    explicit TPageControl(QWidget *parent = nullptr);

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);

    TColor ColorActiveBG() const { return FColorActiveBG; }
    TColor ColorActiveText() const { return FColorActiveText; }
    TColor ColorInactiveBG() const { return FColorInactiveBG; }
    TColor ColorInactiveText() const { return FColorInactiveText; }
    TColor ColorBorder() const { return FColorBorder; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab step only through the tabs that are shown
    // and enabled; a hidden page is never opened from the keyboard.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool FDarkTheme = false;
    bool FNoBorder = false;
    double FScalingFactor = 1.0;
    qint32 FTopOffset = 0;
    TColor FColorActiveBG = 0;
    TColor FColorActiveText = 0;
    TColor FColorInactiveBG = 0;
    TColor FColorInactiveText = 0;
    TColor FColorBorder = 0;
    bool FShownOnce = false;
};

// A page of a page control. A dark one shows a one-pixel ColorBorder line
// on its left, right and bottom around a ColorBG face.
class TTabSheet : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    Q_PROPERTY(TColor ColorBG MEMBER FColorBG)
    Q_PROPERTY(TColor ColorBorder MEMBER FColorBorder)

public:
    explicit TTabSheet(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FDarkTheme = false;
    TColor FColorBG = 0;
    TColor FColorBorder = 0;
};

// A speed button. Over the face the themed button already paints, a dark
// button that is not flat gets two rounded rings with 8 x 8 corners: the
// outer one in its border colour (ColorDisabledBorder when disabled), the
// inner one in the colour of its state (pressed in a group, held down,
// under the mouse, else ColorBG; a disabled button always ColorBG).
class TSpeedButton : public TThemedSpeedButton
{
    Q_OBJECT

public:
    using TThemedSpeedButton::TThemedSpeedButton;

    // The colour of the inner ring in the button's present state.
    TColor StateColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A report-style list with a header. A dark one paints its header itself:
// ColorBG cells, ColorBGHover for the column under the mouse and
// ColorBGClick while that column is held down, left-aligned captions, a
// chevron for the sort order and a ColorBorder separator after each column.
// A dark disabled list shows its texts in ColorTextDisabled and its icons
// dimmed by its own colour.
class TListView : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme READ DarkTheme WRITE SetDarkTheme)
    Q_PROPERTY(TColor ColorBG MEMBER FColorBG)
    Q_PROPERTY(TColor ColorBGHover MEMBER FColorBGHover)
    Q_PROPERTY(TColor ColorBGClick MEMBER FColorBGClick)
    Q_PROPERTY(TColor ColorText MEMBER FColorText)
    Q_PROPERTY(TColor ColorTextDisabled MEMBER FColorTextDisabled)
    Q_PROPERTY(TColor ColorBorder MEMBER FColorBorder)

public:
    explicit TListView(QWidget *parent = nullptr);

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);

    TColor ColorBG() const { return FColorBG; }
    TColor ColorBGHover() const { return FColorBGHover; }
    TColor ColorBGClick() const { return FColorBGClick; }
    TColor ColorText() const { return FColorText; }
    TColor ColorBorder() const { return FColorBorder; }

protected:
    void changeEvent(QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool FDarkTheme = false;
    TColor FColorBG = 0;
    TColor FColorBGHover = 0;
    TColor FColorBGClick = 0;
    TColor FColorText = 0;
    TColor FColorTextDisabled = 0x606060;
    TColor FColorBorder = 0;
};

// The header of a TListView.
class TListViewHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TListViewHeader(TListView *list);

    // The column whose header the mouse is held down on; -1 for none.
    int ClickedColumn() const { return FClickedColumn; }
    // The column whose header lies under a point of the header; -1 for none.
    int ColumnAt(const QPoint &position) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TListView *FList;
    int FClickedColumn = -1;
    int FHotColumn = -1;
};

// A splitter whose "Tag" property is 101 paints its bar as a one-pixel line
// of the bar's colour on the left over 0x303030 (dark theme option) or
// white; any other splitter paints as Qt's.
class TSplitter : public QSplitter
{
    Q_OBJECT

public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle *createHandle() override;
};
