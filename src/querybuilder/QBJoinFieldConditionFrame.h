// The editor of a field-relation line: the conditions that link the same two
// sources, grouped by the join that owns each (a separator row with the
// join's picture, then its conditions). Existing conditions can be negated,
// given other fields or another operator, or removed; nothing is added here.
// Before each edit the list binds its layout to the join of the edited
// condition, so every change is an ordinary edit of that join's ON chain.
// Main thread only.
#pragma once

#include "QBPopupFrame.h"
#include "QBSQLWhereNestedList.h"

#include <QHash>

class QLabel;
class QWidget;

class TQBNestedListJoinSeparatorDataNode : public TQBNestedListDataNode {
public:
    explicit TQBNestedListJoinSeparatorDataNode(void *JoinComponentHandle);
    quint8 JoinType() const { return FJoinType; }
    void *JoinComponentHandle() const { return FJoinHandle; }
    void FetchProperties() override;

private:
    void *FJoinHandle;
    quint8 FJoinType = JoinTypeUNDEF;
};

class TQBNestedListJoinSeparatorRow : public TQBNestedListRow {
public:
    explicit TQBNestedListJoinSeparatorRow(QWidget *AOwner);
    void UpdateTexts() override;
    void UpdateLayout() override;
    QLabel *JoinImage() const { return FJoinImage; }

protected:
    // The rule lines follow the row's width.
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *FLine1;
    QWidget *FLine2;
    QLabel *FJoinImage;
};

class TQBJoinFieldConditionNestedList : public TQBSQLWhereNestedList {
public:
    TQBJoinFieldConditionNestedList(QWidget *AOwner, void *QBEngineHandle, void *JoinComponentHandle,
                                    void *CompareConditionHandle);
    ~TQBJoinFieldConditionNestedList() override;

    qint32 ObtainClauseKind() const override { return QBClauseFROM; }
    void BindLayout() override;
    void BuildDataNodes() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void RefreshInvalidReasonMap() override;
    void PrepareShow() override;
    void DeleteRowAtIndex(int Index) override;
    void DeleteRowsAtIndexes(const QList<int> &Indexes) override;
    void UpdateRowCompareOperator(TNestedListRow *Row, qint32 CompareOperator) override;
    void RightClickMenuPopup() override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;
    TQBNestedListDummyRow *CreateDummyRow() override { return nullptr; }
    TQBNestedListConditionRow *CreateConditionRow() override;
    TQBNestedListOpenBracketRow *CreateOpenBracketRow() override { return nullptr; }
    TQBNestedListCloseBracketRow *CreateCloseBracketRow() override { return nullptr; }

    void FetchConditionVector();
    // Points the list's layout at the join of the row's condition.
    void BindLayoutToRowJoin(TNestedListRow *Row);
    void *CompareConditionHandle() const { return FCompareConditionHandle; }
    void *ConditionVector() const { return FConditionVector; }
    // Marks the selected conditions in the engine, all of them when none is.
    void HandleSelectionChange();

protected:
    TQBColumnSelectionFrame *NewColumnFrame(TNestedListRow *Row, void *DefaultComponent) override;

private:
    // Takes a condition out of the relation; the compare condition the list
    // stands for moves to the next one when it goes.
    void ForgetCondition(void *Condition);
    void RemoveCondition(void *Condition);
    void AdoptReplacement();

    void *FJoinComponentHandle;
    void *FCompareConditionHandle;
    void *FConditionVector;
    // The join of every condition shown.
    QHash<void *, void *> FJoinOfCondition;
    // The condition whose operator change is under way, and its row.
    void *FReplaced = nullptr;
    qint32 FReplacedRow = -1;
};

class TQBJoinFieldConditionFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    TQBJoinFieldConditionFrame(QWidget *AOwner, void *QBEngineHandle, void *JoinComponentHandle,
                               void *CompareConditionHandle);

    TQBJoinFieldConditionNestedList *ConditionList() const { return FList; }
    bool GetCanClose() const override { return !FList->IsShowingPopup(); }
    void PrepareShow() override { FList->PrepareShow(); }
    void HandleShow(QObject *) override { FList->FocusNestedList(); }
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override
    {
        FList->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
    }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBJoinFieldConditionNestedList *FList;
};
