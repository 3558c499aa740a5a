// How the name-value grid draws its cells: Boolean rows as a check box in a
// square of the row's height at the value cell's left (the platform's box in
// the light theme, the program's CHECKBOX_ON and CHECKBOX_OFF pictures in
// the dark theme), non-empty colour rows as a swatch in that square (grey
// frame, the colour 1 pixel further in, 3 pixels inside the square), every
// text 2 pixels inside its area, after the square where there is one, and
// in the grid's ColorText while its DarkTheme is set. Value cells are
// edited with the button of their edit style. Main thread only.
#pragma once

#include <QStyledItemDelegate>

class TZelmoraValueListEditor;

// Offset that centres a box in a square: (square - box) / 2, halves rounded
// to even.
int CentredBoxOffset(int ASquare, int ABox);

class TValueListCellDelegate : public QStyledItemDelegate
{
public:
    explicit TValueListCellDelegate(TZelmoraValueListEditor *AGrid);
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;
    // A value cell is edited in the grid's in-place editor with the button
    // of its row's edit style.
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                          const QModelIndex &AIndex) const override;

private:
    void PaintCheckBox(QPainter *APainter, const QRect &ASquare, bool AChecked, const QStyleOptionViewItem &AOption) const;
    void PaintSwatch(QPainter *APainter, const QRect &ASquare, const QString &AText, bool AWithAlpha) const;

    TZelmoraValueListEditor *FGrid;
};
