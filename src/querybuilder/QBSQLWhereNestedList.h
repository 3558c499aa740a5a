// The WHERE and HAVING clause lists: condition lists with the row wiring of
// every click, the right-click menu and the popup each click opens. The
// HAVING list is the WHERE list on its own clause, whose column popups offer
// the aggregate functions.
#pragma once

#include "QBConditionNestedList.h"

class TQBColumnSelectionFrame;

class TQBSQLWhereNestedList : public TQBConditionNestedList {
public:
    TQBSQLWhereNestedList(QWidget *AOwner, void *QBEngineHandle);

    qint32 ObtainClauseKind() const override { return QBClauseWHERE; }
    void BindLayout() override;
    TQBNestedListDummyRow *CreateDummyRow() override;
    TQBNestedListConditionRow *CreateConditionRow() override;
    TQBNestedListOpenBracketRow *CreateOpenBracketRow() override;
    TQBNestedListCloseBracketRow *CreateCloseBracketRow() override;
    void RightClickMenuPopup() override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;
    void ReloadAfterPopup() override;

    // The row events.
    void NegatorClick(TNestedListRow *Row);
    void LogicalOperatorClick(TNestedListRow *Row);
    void CompareOperatorClick(TNestedListRow *Row, QWidget *Label);
    void LeftValueClick(TNestedListRow *Row, QWidget *Label);
    void RightValueClick(TNestedListRow *Row, QWidget *Label);
    void AddConditionClick(TNestedListRow *Row);
    void AddBracketClick(TNestedListRow *Row);

    // The menu actions on the selection.
    void ToggleNegatorAction();
    void InsertAction();
    void InsertCustomAction();
    void InsertBracketAction();

protected:
    // The condition node of a row, or nil.
    static TQBNestedListConditionDataNode *conditionNode(const TNestedListRow *Row);
    // The element of a value expression, the default of its column popup.
    static void *expressionElement(void *value);
    virtual bool ShowsAggregate() const { return false; }
    // Whether an element-modified set recomputes the invalid marks.
    virtual bool Invalidates(void *Sender, void *ElementEnumSet) const;
    virtual TQBColumnSelectionFrame *NewColumnFrame(TNestedListRow *Row, void *DefaultComponent);
};

class TQBSQLHavingNestedList : public TQBSQLWhereNestedList {
public:
    using TQBSQLWhereNestedList::TQBSQLWhereNestedList;
    qint32 ObtainClauseKind() const override { return QBClauseHAVING; }
    void BindLayout() override;

protected:
    bool ShowsAggregate() const override { return true; }
    bool Invalidates(void *Sender, void *ElementEnumSet) const override;
};

class TQBSQLWhereNestedListFrame : public TQBConditionNestedListFrame {
    Q_OBJECT
public:
    TQBSQLWhereNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
};

class TQBSQLHavingNestedListFrame : public TQBConditionNestedListFrame {
    Q_OBJECT
public:
    TQBSQLHavingNestedListFrame(QWidget *AOwner, void *QBEngineHandle);
};
