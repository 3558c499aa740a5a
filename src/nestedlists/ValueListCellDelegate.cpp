/*
 * Draws the cells of the name-value grid and makes their editors. paint() lets the style draw the
 * background first, then adds a check box or colour swatch in column 1 where the row's type asks
 * for one, and last writes the text in the room that is left. createEditor() chooses between the
 * base class's editor and the in-place editor by edit style. Both ask the grid through FGrid for
 * types, styles, theme and pick lists, so no cell state is kept here.
 */
#include "ValueListCellDelegate.h"

#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "ZelmoraInplaceEditList.h"
#include "ZelmoraValueListEditor.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <cmath>

int CentredBoxOffset(int ASquare, int ABox)
{
    // A square of 18 and a box of 13 give 2.5, which becomes 2; a square of 20 gives 3.5, which
    // becomes 4.
    return int(std::nearbyint((ASquare - ABox) * 0.5));
}

TValueListCellDelegate::TValueListCellDelegate(TZelmoraValueListEditor *AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid) {}

void TValueListCellDelegate::PaintCheckBox(QPainter *APainter, const QRect &ASquare, bool AChecked,
                                           const QStyleOptionViewItem &AOption) const
{
    if (FGrid->DarkTheme()) {
        const QString name = AChecked ? QStringLiteral("CHECKBOX_ON") : QStringLiteral("CHECKBOX_OFF");
        const double scale = ControlScaleFactor(FGrid);
        const QPixmap box = LoadScaledResourcePixmap(name, scale);
        // The pixmap may hold more device pixels than it covers on screen, so centring uses its
        // logical size, the unit of the painter's coordinates.
        const QSize size = box.deviceIndependentSize().toSize();
        APainter->drawPixmap(ASquare.left() + CentredBoxOffset(ASquare.width(), size.width()),
                             ASquare.top() + CentredBoxOffset(ASquare.height(), size.height()), box);
        return;
    }
    QStyle *style = FGrid->style();
    QStyleOptionButton box;
    box.initFrom(FGrid);
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &box, FGrid);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &box, FGrid);
    box.rect = QRect(ASquare.left() + CentredBoxOffset(ASquare.width(), width),
                     ASquare.top() + CentredBoxOffset(ASquare.height(), height), width, height);
    // Only the enabled flag is taken over from the cell, so selecting or hovering over the cell
    // does not change the look of the box.
    box.state = (AOption.state & QStyle::State_Enabled) | (AChecked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, APainter, FGrid);
}

void TValueListCellDelegate::PaintSwatch(QPainter *APainter, const QRect &ASquare, const QString &AText,
                                         bool AWithAlpha) const
{
    const TColor color = AWithAlpha ? TColor(TZelmoraValueListEditor::HexTextToAlphaColor(AText, true))
                                    : TZelmoraValueListEditor::HexTextToColor(AText);
    const QRect frame = ASquare.adjusted(3, 3, -3, -3);
    APainter->fillRect(frame, ColorToQColor(0x808080));
    APainter->fillRect(frame.adjusted(1, 1, -1, -1), ColorToQColor(color));
}

void TValueListCellDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
                                   const QModelIndex &AIndex) const
{
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    // Kept before option.text is cleared: the text is drawn by hand below and also gives the check
    // state or the colour.
    const QString text = option.text;
    // The background and selection as the style draws them, without text
    // or check mark.
    option.text.clear();
    option.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    option.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = FGrid;
    widget->style()->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);

    APainter->save();
    QRect textArea = option.rect;
    const int row = AIndex.row();
    // The row type is asked for only when the row has a line in Strings(); other rows get plain
    // text.
    if (AIndex.column() == 1 && row < FGrid->Strings().Count()) {
        const QString typeName = FGrid->GetRowType(row).Name;
        const QRect square(option.rect.left(), option.rect.top(), FGrid->rowHeight(row), option.rect.height());
        if (typeName == QLatin1String("Boolean")) {
            PaintCheckBox(APainter, square, text == QLatin1String("True"), option);
            // QRect::right() is the last pixel column inside the square: one from 100 with width
            // 20 ends at 119, so the text area begins at 120.
            textArea.setLeft(square.right() + 1);
        } else if ((typeName == QLatin1String("TColor") || typeName == QLatin1String("TColorAlpha")) &&
                   !text.isEmpty()) {
            PaintSwatch(APainter, square, text, typeName == QLatin1String("TColorAlpha"));
            textArea.setLeft(square.right() + 1);
        }
    }
    const bool selected = option.state & QStyle::State_Selected;
    QColor pen = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (FGrid->DarkTheme())
        pen = ColorToQColor(FGrid->ColorText());
    APainter->setPen(pen);
    APainter->setFont(option.font);
    APainter->setClipRect(option.rect);
    APainter->drawText(textArea.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    APainter->restore();
}

QWidget *TValueListCellDelegate::createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                                              const QModelIndex &AIndex) const
{
    const TEditStyle style = FGrid->EditStyleOf(AIndex.column(), AIndex.row());
    if (style == esSimple)
        return QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
    auto *editor = new TZelmoraInplaceEditList(AParent);
    editor->setObjectName(QStringLiteral("EditList"));
    editor->SetEditStyle(style);
    editor->DarkTheme = FGrid->DarkTheme();
    editor->DropDownRows = FGrid->DropDownRows;
    const int row = AIndex.row();
    // The lambda holds the row number, not the list, so the pick list is read when the editor asks
    // for it.
    editor->OnGetPickListItems = [grid = FGrid, row] { return grid->PickListValues(row); };
    editor->OnEditButtonClick = [grid = FGrid] {
        if (grid->OnEditButtonClick)
            grid->OnEditButtonClick();
    };
    // A taken entry is the cell's edit, applied at once.
    editor->OnCloseUp = [this, editor] {
        // The signals are not const but createEditor() is, hence the cast. commitData goes first
        // because the value is read from the editor, which closeEditor then dismisses.
        auto *self = const_cast<TValueListCellDelegate *>(this);
        emit self->commitData(editor);
        emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
    };
    return editor;
}
