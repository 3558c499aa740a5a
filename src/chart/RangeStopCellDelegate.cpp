/*
 * Draws an optional push button at the right end of a cell and reports clicks on it with the
 * cell's row. Painting, editor placement and hit testing all take the button's place from
 * EllipsisRect, so they agree on where the text ends and the button begins. With the button
 * switched off, each falls back to the plain styled delegate.
 */
#include "RangeStopCellDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TRangeStopCellDelegate::TRangeStopCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QRect TRangeStopCellDelegate::EllipsisRect(const QRect &cell)
{
    // Square, as high as the cell, but never wider than half of it.
    const int side = qMin(cell.height(), cell.width() / 2);
    // QRect::right() is left + width - 1, hence the + 1. A cell at x 0, 100 wide and 20 high, gets
    // a button from 80 to 99; one only 30 wide gets a side of 15.
    return QRect(cell.right() - side + 1, cell.top(), side, cell.height());
}

void TRangeStopCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (!FEllipsisShown) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect button = EllipsisRect(option.rect);
    QStyleOptionViewItem text(option);
    // The base class paints into a narrowed copy of the option, so long text ends before the
    // button instead of running under it.
    text.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);

    QStyleOptionButton look;
    look.rect = button;
    look.text = QStringLiteral("...");
    look.state = QStyle::State_Raised;
    if (option.state & QStyle::State_Enabled)
        look.state |= QStyle::State_Enabled;
    look.palette = option.palette;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &look, painter, option.widget);
}

void TRangeStopCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The text editor leaves the button free to click.
    if (FEllipsisShown) {
        QRect area = editor->geometry();
        area.setRight(EllipsisRect(option.rect).left() - 1);
        editor->setGeometry(area);
    }
}

bool TRangeStopCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                         const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (FEllipsisShown && (press || release)) {
        // The cast holds because the type tests above admit mouse button events only.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            EllipsisRect(option.rect).contains(mouse->position().toPoint())) {
            // The press is taken too, so the click neither starts the text
            // editor nor reaches the grid's double-click.
            if (release && OnEllipsisClick)
                OnEllipsisClick(index.row());
            // Also reached when no handler is set: the click on the button still counts as
            // handled.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
