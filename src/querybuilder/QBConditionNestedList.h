// The common base of the clause lists whose rows are conditions (WHERE,
// HAVING): it turns a condition layout into condition, bracket and
// placeholder rows, knows which rows are in error, and offers the operations
// the concrete lists bind to their rows and menus: insert before or after a
// row, group and ungroup rows, negate a row, change its AND/OR and its
// compare operator, and set its values. Every change is one engine edit; the
// list rebuilds its rows when the engine reports it.
//
// Conditions the user has just made are kept apart until the list is shown
// again, refreshed or the layer changes: their rows show no invalid marks
// and they never put the list into the error state.
#pragma once

#include "QBNestedListConditionRow.h"

#include <QSet>

class QMenu;

class TQBConditionNestedList : public TQBNestedList {
public:
    TQBConditionNestedList(QWidget *AOwner, void *QBEngineHandle);

    virtual TQBNestedListDummyRow *CreateDummyRow() = 0;
    virtual TQBNestedListConditionRow *CreateConditionRow() = 0;
    virtual TQBNestedListOpenBracketRow *CreateOpenBracketRow() = 0;
    virtual TQBNestedListCloseBracketRow *CreateCloseBracketRow() = 0;

    void BuildDataNodes() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void RefreshState() override;
    void DeleteRowAtIndex(int Index) override;
    void DeleteRowsAtIndexes(const QList<int> &Indexes) override;
    bool AcceptsDragSource(QObject *Source) const override;
    void PrepareShow() override;
    void ForceRefreshState() override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;

    // A condition the diagram has just added: kept apart as the user's own.
    void HandleNewlyAddedComponent(void *Component);
    bool IsNewCondition(void *Component) const { return FNewConditions.contains(Component); }

    void InsertComponentAfterRow(void *Component, int Index);
    void InsertComponentBeforeRow(void *Component, int Index);
    void ToggleRowNegator(TNestedListRow *Row);
    void UpdateRowNegator(TNestedListRow *Row, bool IsNegated);
    void UpdateRowLogicalOperator(TNestedListRow *Row, qint32 LogicalOperator);
    void UpdateRowLeftValue(TNestedListRow *Row, void *Component);
    void UpdateRowRightValue(TNestedListRow *Row, void *Component);
    void UpdateRowRightValues(TNestedListRow *Row, void *Component1, void *Component2);
    void UpdateRowRightValueList(TNestedListRow *Row, const QString &Text);
    virtual void UpdateRowCompareOperator(TNestedListRow *Row, qint32 CompareOperator);
    void RefreshInvalidReasonMap() override;
    void ShowCompareOperatorMenu(qint32 Current, TNestedListRow *Row, const QPoint &ScreenPoint);
    QMenu *CompareOperatorMenu() const { return FCompareOperatorMenu; }

    // New components, each joined to the condition before it with AND.
    static void *NewCondition();
    static void *NewCustomCondition();
    static void *NewBracket();

protected:
    // Hands one edit of the row's condition to the engine.
    void ModifyCondition(const std::function<bool()> &Modifier);
    void SetRightValueElements(TNestedListRow *Row, const QList<void *> &Elements, const QList<void *> &Keep);

    QSet<void *> FNewConditions;
    QMenu *FCompareOperatorMenu;
    TNestedListRow *FCompareOperatorMenuRow = nullptr;
};

class TQBConditionNestedListFrame : public TQBNestedListFrame {
    Q_OBJECT
public:
    TQBConditionNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
    void HandleNewlyAddedComponent(void *Component);
};
