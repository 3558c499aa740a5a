// The cell painter of the range dialog's stop column: for dates and times
// each stop cell carries a small "..." button at its right edge, which opens
// the date/time editor for its row. The rest of the cell edits as text.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class TRangeStopCellDelegate : public QStyledItemDelegate {
public:
    explicit TRangeStopCellDelegate(QObject *parent = nullptr);

    // Whether the cells show the button (dates and times) or are plain text.
    bool EllipsisShown() const { return FEllipsisShown; }
    void SetEllipsisShown(bool shown) { FEllipsisShown = shown; }
    // The button inside a cell of the given rectangle.
    static QRect EllipsisRect(const QRect &cell);

    // A click on a row's button.
    std::function<void(int row)> OnEllipsisClick;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool FEllipsisShown = false;
};
