// The GROUP BY and ORDER BY clause lists: column lists whose every click
// opens the column popup. The ORDER BY list adds the sort direction of each
// item, a label that cycles through default, ascending and descending; new
// items start with the default direction and a replaced item keeps its own.
#pragma once

#include "QBColumnSelectionNestedList.h"

class TQBSQLGroupByNestedList : public TQBColumnSelectionNestedList {
public:
    TQBSQLGroupByNestedList(QWidget *AOwner, void *QBEngineHandle);

    qint32 ObtainClauseKind() const override { return QBClauseGROUPBY; }
    void BindLayout() override;
    TQBNestedListDummyRow *CreateDummyRow() override;
    TQBNestedListFieldRow *CreateFieldRow() override;
    TQBNestedListAnyExpressionRow *CreateAnyExpressionRow() override;
    void RightClickMenuPopup() override;

    void AddItem(QWidget *ClickedControl);
    void InsertItem();
    void ReplaceItem(TNestedListRow *Row, QWidget *ClickedControl, bool RefreshMarks);
    // The OK steps of the popups, with the component the popup gave.
    void CommitAddItem(void *Component);
    void CommitInsertItem(void *Component, int Index);
    void CommitReplaceItem(TNestedListRow *Row, void *Component, bool RefreshMarks);

protected:
    QList<qint32> ReloadingElements() const override { return {QBClauseGROUPBY, QBClauseSELECT, QBClauseFROM}; }
    QList<qint32> InvalidatingElements() const override { return {QBClauseFROM}; }
    // The ORDER BY list's steps: the direction label, the alias columns in
    // the popup, and the direction of new and replaced items.
    virtual bool ShowsOrder() const { return false; }
    virtual void PrepareNewItem(void *Component) { Q_UNUSED(Component); }
    virtual void PrepareReplacingItem(TNestedListRow *Row, void *Component)
    {
        Q_UNUSED(Row);
        Q_UNUSED(Component);
    }
    virtual void OrderValueClick(TNestedListRow *Row) { Q_UNUSED(Row); }
    void ConfigurePopup(class TQBColumnSelectionFrame *Frame);
};

class TQBSQLGroupByNestedListFrame : public TQBColumnSelectionNestedListFrame {
    Q_OBJECT
public:
    TQBSQLGroupByNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
};
