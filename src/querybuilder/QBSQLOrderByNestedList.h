// The ORDER BY clause list: the GROUP BY list's family with the sort
// direction of every item.
#pragma once

#include "QBSQLGroupByNestedList.h"

class TQBSQLOrderByNestedList : public TQBSQLGroupByNestedList {
public:
    TQBSQLOrderByNestedList(QWidget *AOwner, void *QBEngineHandle);

    qint32 ObtainClauseKind() const override { return QBClauseORDERBY; }
    void BindLayout() override;

    // Puts the direction into the column's extra data (made when missing);
    // extra data of another kind is left alone.
    static void SetComponentOrder(void *Component, quint8 Direction);
    void UpdateRowOrder(TNestedListRow *Row, quint8 NewOrder);
    // Default, ascending, descending, default.
    static quint8 NextOrder(quint8 Current);

protected:
    QList<qint32> ReloadingElements() const override { return {QBClauseORDERBY, QBClauseSELECT, QBClauseFROM}; }
    QList<qint32> InvalidatingElements() const override { return {QBClauseSELECT, QBClauseFROM}; }
    bool ShowsOrder() const override { return true; }
    void PrepareNewItem(void *Component) override;
    void PrepareReplacingItem(TNestedListRow *Row, void *Component) override;
    void OrderValueClick(TNestedListRow *Row) override;
};

class TQBSQLOrderByNestedListFrame : public TQBColumnSelectionNestedListFrame {
    Q_OBJECT
public:
    TQBSQLOrderByNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
};
