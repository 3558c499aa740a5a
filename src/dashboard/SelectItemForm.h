// TSelectItemForm: a borderless popup grid of 32-pixel icon buttons, four to
// a row, in groups parted by a thin line. A click reports the button's tag
// to SelectItemCallback and closes the popup; Escape closes it too. The
// dashboard designer picks the shape to add with it.
#pragma once

#include "PopupForm.h"

#include <QList>

#include <functional>

class QToolButton;
class TVirtualImageList;

class TSelectItemForm : public TPopupForm
{
public:
    explicit TSelectItemForm(QWidget *AOwner);

    // Sizes the empty popup (its paddings only) and keeps the pictures.
    void PrepareShow(TVirtualImageList *AImageList);
    // A button after the last one of the current group; the caption is its hint.
    void AddItem(const QString &ACaption, qint32 ATag, int AImageIndex);
    // Ends the current group with a line; the next button starts a new row.
    void AddItemSeparator();

    std::function<void(qint32 Tag)> SelectItemCallback;

    QWidget *ShapePanel() const { return FShapePanel; }
    const QList<QToolButton *> &Buttons() const { return FButtons; }
    const QList<QWidget *> &Separators() const { return FSeparators; }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void PlaceFrame();

    QWidget *FShapePanel = nullptr;
    TVirtualImageList *FImageList = nullptr;
    QList<QToolButton *> FButtons;
    QList<QWidget *> FSeparators;
    QWidget *FBorders[4] = {};

    int FShapePanelTopPadding = 8;
    int FShapePanelBottomPadding = 8;
    int FShapePanelLeftPadding = 12;
    int FShapePanelRightPadding = 12;
    int FNumberOfItemInRow = 4;
    int FItemWidth = 32;
    int FItemHeight = 32;
    int FItemHorizontalDistance = 8;
    int FItemVerticalDistance = 8;
    int FSeparatorHeight = 1;
    int FRowSeparatorTopPadding = 8;
    int FRowSeparatorBottomPadding = 8;
    int FCurrentNumberOfItems = 0;
    int FNumberOfItemSeparators = 0;
    int FCurrentGroupTop = 0;
    int FCurrentGroupEnd = 0;
};
