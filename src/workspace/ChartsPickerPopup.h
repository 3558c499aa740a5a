// A borderless popup holding a grid of pictures on flat buttons. The caller
// sets the cell size, margin and number of columns, adds the pictures, lets
// the popup lay itself out, gives it a callback and pops it up at a screen
// point. A click on a picture reports its index and closes the popup; losing
// activation closes it too, and closing frees it. Main thread only.
#pragma once

#include "PopupForm.h"

#include <QList>
#include <QPoint>
#include <QSize>

#include <functional>

class QPixmap;
class QToolButton;

// Where the buttons of a picker go and how large the popup is: cells of
// AItemSize with AMargin around and between them, AColumns to a row; each
// button is centred in its cell, a half pixel rounded up.
struct TChartsPickerLayout {
    QList<QPoint> Positions;
    QSize Size;
};
TChartsPickerLayout ChartsPickerLayout(const QList<QSize> &AButtonSizes, QSize AItemSize, int AMargin, int AColumns);

class TChartsPickerPopup : public TPopupForm
{
    Q_OBJECT

public:
    using TItemClickCallback = std::function<void(int index)>;

    explicit TChartsPickerPopup(QWidget *AOwner);

    int ItemWidth() const { return FItemWidth; }
    void SetItemWidth(int AValue) { FItemWidth = AValue; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue) { FItemHeight = AValue; }
    int ItemMargin() const { return FItemMargin; }
    void SetItemMargin(int AValue) { FItemMargin = AValue; }
    int NumOfColumn() const { return FNumOfColumn; }
    void SetNumOfColumn(int AValue) { FNumOfColumn = qMax(1, AValue); }
    void SetOnItemClickCallback(TItemClickCallback ACallback) { FItemClickCallback = std::move(ACallback); }

    // One picture button: the picture's own size with UseGraphicSize and a
    // picture, else the cell size. The caller keeps its picture.
    void AddItem(const QPixmap *AGraphic, bool UseGraphicSize);
    // Lays out the buttons and sizes the popup; after the last AddItem.
    void UpdateControlPosition();
    // Cell sizes and margin follow a new scale; the column count stays.
    void ChangeScale(int M, int D);

    const QList<QToolButton *> &Items() const { return FItems; }

private:
    void ItemClick(QToolButton *AButton);

    int FItemWidth = 300;
    int FItemHeight = 500;
    int FItemMargin = 40;
    int FNumOfColumn = 2;
    QList<QToolButton *> FItems;
    TItemClickCallback FItemClickCallback;
    QWidget *plClient = nullptr;
};
