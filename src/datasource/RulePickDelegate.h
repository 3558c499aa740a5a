// The pick list of a cell of the mapped field's grids (the rules grid and the
// value grid of the source-values popup): a fixed choice, or a text that may
// also be typed. The items are asked for each time an editor opens, so that
// they follow the source field's samples once these arrive.
//
// Main thread only.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QKeyEvent;
class QTableWidget;

// The rows of a grid one text line high: the height of "Wp" and the margin.
void SetOneTextLineRows(QTableWidget *grid, int margin);

// Ctrl+Delete on a grid that confirms its deletions: with a current row it
// asks "Delete record?" and runs remove when the user agrees. True when the
// key was Ctrl+Delete, which the grid then does not see.
bool ConfirmedDeleteKey(const QKeyEvent *key, bool hasCurrentRow, const std::function<void()> &remove);

class TRulePickDelegate : public QStyledItemDelegate {
public:
    TRulePickDelegate(QObject *parent, std::function<QStringList()> items, bool editable);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::function<QStringList()> FItems;
    bool FEditable;
};
