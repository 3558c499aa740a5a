// The link after a workbook's or database's name in the import's source
// tree: how many of its tables are chosen, out of how many; a click on it
// opens the table chooser again.
#pragma once

#include <QStyledItemDelegate>

class QTreeWidgetItem;

class TSourceTreeCountLink : public QStyledItemDelegate {
public:
    // The item data role that holds the link's text; rows without it show
    // no link.
    static constexpr int LinkRole = Qt::UserRole + 41;

    explicit TSourceTreeCountLink(QObject *parent, int gap);

    // Where the link of a row's cell stands: right after its text, or at the
    // cell's right end when the text leaves no room; empty for a row without
    // a link.
    QRect LinkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int FGap;
};
