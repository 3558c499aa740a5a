// A picture button with an optional drop-down arrow zone at its right end:
// a click on the face is an ordinary click, a press and release in the arrow
// zone opens the button's menu below it instead. Main thread only.
#pragma once

#include <QToolButton>

class QMenu;

class TPngDropDownSpeedButton : public QToolButton
{
public:
    explicit TPngDropDownSpeedButton(QWidget *AOwner = nullptr);

    bool ShowDownArrow() const { return FShowDownArrow; }
    // Takes effect on the next Caption and paint; the stored text stays.
    void SetShowDownArrow(bool AValue) { FShowDownArrow = AValue; }
    // The text as stored; with the arrow shown it ends in four blanks that
    // keep the text clear of the arrow zone.
    QString Caption() const { return text(); }
    void SetCaption(const QString &AValue);
    // The menu the arrow zone opens.
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *AMenu) { FPopupMenu = AMenu; }
    bool SelectingArrow() const { return FSelectingArrow; }
    // The left edge of the arrow zone in client coordinates.
    int ArrowZoneLeft() const;

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    // The arrow's unit, 4 pixels at 96 DPI.
    int ArrowUnit() const;
    bool InArrowZone(int X) const { return X >= ArrowZoneLeft(); }

    bool FShowDownArrow = false;
    bool FSelectingArrow = false;
    QMenu *FPopupMenu = nullptr;
};
