// The source-file cell of the import's source tree: the link after a
// workbook's or database's name that says how many of its tables are
// chosen, out of how many (a click on it opens the table chooser again), and
// the "..." button at the cell's right end while the mouse is in the cell of
// a top-level row (a click on it changes the row's file).
#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QTreeWidgetItem;

class TSourceTreeCountLink : public QStyledItemDelegate {
public:
    // The item data role that holds the link's text; rows without it show
    // no link.
    static constexpr int LinkRole = Qt::UserRole + 41;

    explicit TSourceTreeCountLink(QObject *parent, int gap);

    // Where the link of a row's cell stands: right after its text, or at the
    // cell's right end when the text leaves no room (less the button's room
    // on the row under the mouse); empty for a row without a link.
    QRect LinkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The "..." button's square at the right end of a cell; empty unless the
    // mouse is inside that cell of the row under the mouse.
    QRect ButtonRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    // The row under the mouse, the mouse in viewport coordinates, whether
    // the left button is down and whether the link is under the mouse.
    void SetMouse(const QModelIndex &hover, QPoint mouse, bool pressed, bool linkHot);
    QModelIndex HoverIndex() const { return FHover; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void PaintButton(QPainter *painter, const QStyleOptionViewItem &option, const QRect &square) const;

    int FGap;
    QPersistentModelIndex FHover;
    QPoint FMouse;
    bool FPressed = false;
    bool FLinkHot = false;
};
