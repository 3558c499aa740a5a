/*
 * Shows a WHERE or HAVING condition tree as a flat list of condition, bracket and placeholder rows
 * and carries the user's edits back to the engine. BuildDataNodes reads the layout and the invalid
 * reasons into nodes, and the Update methods change the component behind a row through
 * ModifyCondition or ModifyRowComponent. FNewConditions holds the handles of conditions just
 * added, whose errors stay hidden until PrepareShow, ForceRefreshState or a layer change clears
 * the set. Code that replaces or deletes a condition must keep that set in step.
 */
#include "QBConditionNestedList.h"

#include "Localization.h"
#include "QBFunctionObjects.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QMenu>

#include <algorithm>

namespace {

// Gives -1, the mark for "valid", when the map or component is null or the lookup fails. Callers
// can thus pass a missing value expression without a check.
qint32 lookupReason(void *map, void *component)
{
    qint32 reason = -1;
    if (map && component && !wyse::qb_lookupInvalidReason(map, component, &reason))
        reason = -1;
    return reason;
}

// The expression a condition's value is kept in, made when the condition has
// none; nil for a component that is no compare condition.
void *valueExpression(void *condition, bool right)
{
    if (!condition || wyse::qb_getComponentType(condition) != QBKindCompareCondition)
        return nullptr;
    TQBSQLCompareConditionComponent record{};
    wyse::qb_getCompareConditionInfo(condition, &record);
    // The reference points into the record, so the assignment below fills the chosen side and the
    // write-back stores it in the condition.
    void *&value = right ? record.rightValue : record.leftValue;
    if (!value) {
        value = wyse::qb_createExpression();
        wyse::qb_setCompareConditionInfo(condition, &record);
    }
    return value;
}

} // namespace

TQBConditionNestedList::TQBConditionNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBNestedList(AOwner, QBEngineHandle)
{
    FAllowMoveRow = true;
    FAllowDrop = true;
    // The menu is built once and shared by the rows. ShowCompareOperatorMenu records which row it
    // was opened for.
    FCompareOperatorMenu = new QMenu(this);
    FCompareOperatorMenu->setObjectName(QStringLiteral("CompareOperatorMenu"));
    QList<qint32> operators;
    FillCompareOpList(operators);
    for (qint32 op : operators) {
        QAction *action = FCompareOperatorMenu->addAction(ObtainCompareOpText(op));
        action->setCheckable(true);
        action->setData(op);
        QObject::connect(action, &QAction::triggered, this, [this, op] {
            TNestedListRow *row = FCompareOperatorMenuRow;
            // The rows may have been rebuilt while the menu was open. The search compares
            // addresses without touching the row, so it has to come before the first use of the
            // pointer.
            if (!row || !DisplayRows().contains(row))
                return;
            MaintainRowIndex(row->RowIndex());
            UpdateRowCompareOperator(row, op);
        });
    }
}

// ---- Components -----------------------------------------------------------------------------------------------

void *TQBConditionNestedList::NewCondition()
{
    // The record is read first so that fields not set here keep the engine's values. Both sides
    // get an empty expression at once, which gives later value updates something to fill. The
    // caller has to insert the returned condition.
    void *condition = wyse::qb_createCompareCondition();
    TQBSQLCompareConditionComponent record{};
    wyse::qb_getCompareConditionInfo(condition, &record);
    record.logicRelationToPrevNode = LogicRelationAND;
    record.leftValue = wyse::qb_createExpression();
    record.rightValue = wyse::qb_createExpression();
    record.compareOp = CompareOpEqual;
    wyse::qb_setCompareConditionInfo(condition, &record);
    return condition;
}

void *TQBConditionNestedList::NewCustomCondition()
{
    // A custom condition is a bare expression around one free-text column, with no operator or
    // right side. UpdateRowCompareOperator can later wrap it into a compare condition.
    void *expression = wyse::qb_createExpression();
    TQBSQLExpressionComponent record{};
    wyse::qb_getExpressionInfo(expression, &record);
    record.logicRelationToPrevNode = LogicRelationAND;
    wyse::qb_setExpressionElement(expression, wyse::qb_createAnyExpressionColumn());
    wyse::qb_setExpressionInfo(expression, &record);
    return expression;
}

void *TQBConditionNestedList::NewBracket()
{
    void *bracket = wyse::qb_createConditionBracket();
    TQBSQLConditionBracketComponent record{};
    wyse::qb_getConditionBracketInfo(bracket, &record);
    record.logicRelationToPrevNode = LogicRelationAND;
    wyse::qb_setConditionBracketInfo(bracket, &record);
    return bracket;
}


// ---- Rows -----------------------------------------------------------------------------------------------------

void TQBConditionNestedList::BuildDataNodes()
{
    RootNode()->RemoveAllChildNodes(true);
    // Type, version and schema are the same for the whole query, so they are read once and handed
    // to each condition node.
    const qint32 type = wyse::qb_getDatabaseType(FQBEngineHandle);
    const qint32 version = wyse::qb_getDatabaseVersion(FQBEngineHandle);
    const QString schema = TakeEngineString(wyse::qb_getCurrentSchema(FQBEngineHandle));
    const qint32 count = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    for (qint32 i = 0; i < count; ++i) {
        void *item = wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, i);
        TQBLayoutItemInfo info{};
        wyse::qb_getLayoutItemInfo(item, &info);
        // An item may have no component; kind 0 then lets it fall through to the later branches.
        const qint32 kind = info.component ? wyse::qb_getComponentType(info.component) : 0;
        TQBNestedListDataNode *node = nullptr;
        if (info.isPlaceholder) {
            auto *dummy = new TQBNestedListDummyDataNode;
            dummy->SetLayoutItemHandle(item);
            dummy->FetchProperties();
            if (count == 1)
                dummy->SetRemark(Localization::rsClickToAddCondition);
            node = dummy;
        } else if (kind == QBKindExpression || kind == QBKindCompareCondition) {
            auto *condition = new TQBNestedListConditionDataNode;
            // These values are set before FetchProperties so that they are in place when the node
            // reads its content.
            condition->SetDBType(type);
            condition->SetDBVersion(version);
            condition->SetCurrentSchema(schema);
            condition->SetLayoutItemHandle(item);
            condition->FetchProperties();
            if (FComponentInvalidReasonMap) {
                condition->SetLeftValueInvalidReason(
                    lookupReason(FComponentInvalidReasonMap, condition->LeftValueComponentHandle()));
                condition->SetRightValueInvalidReason(
                    lookupReason(FComponentInvalidReasonMap, condition->RightValueComponentHandle()));
                // A condition without its values is marked on the left side.
                if (condition->LeftValueInvalidReason() == -1 && kind == QBKindCompareCondition)
                    condition->SetLeftValueInvalidReason(lookupReason(FComponentInvalidReasonMap, info.component));
            }
            // A condition the user has just added is still incomplete, so its marks are held back
            // while its handle is in FNewConditions.
            condition->SetShowInvalidReason(!FNewConditions.contains(info.component));
            node = condition;
        } else if (kind == QBKindConditionBracket) {
            node = new TQBNestedListOpenBracketDataNode;
            node->SetLayoutItemHandle(item);
            node->FetchProperties();
            // No check of the map is needed here, since lookupReason answers -1 for a null map.
            node->SetInvalidReason(lookupReason(FComponentInvalidReasonMap, info.component));
        } else if (ClosesBracket(info, QBKindConditionBracket)) {
            // The closing bracket gets no reason from the map; an invalid bracket is marked on its
            // opening row.
            node = new TQBNestedListCloseBracketDataNode;
            node->SetLayoutItemHandle(item);
            node->FetchProperties();
        }
        if (node)
            RootNode()->AddChildNode(node);
    }
}

// The placeholder, condition and two bracket node types have their own factories; a node of
// another type gets no row.
void TQBConditionNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    if (!DataNode || DataNode->IsRootNode())
        return;
    TQBNestedListRow *row = nullptr;
    if (dynamic_cast<TQBNestedListDummyDataNode *>(DataNode))
        row = CreateDummyRow();
    else if (dynamic_cast<TQBNestedListConditionDataNode *>(DataNode))
        row = CreateConditionRow();
    else if (dynamic_cast<TQBNestedListOpenBracketDataNode *>(DataNode))
        row = CreateOpenBracketRow();
    else if (dynamic_cast<TQBNestedListCloseBracketDataNode *>(DataNode))
        row = CreateCloseBracketRow();
    if (row)
        AppendRow(row, DataNode);
}

// One invalid node is enough for nlsError. A condition counts as invalid through either side,
// other nodes through their single reason. With a new, half-filled condition beside a valid one
// the list stays nlsNormal, because the new one is skipped.
void TQBConditionNestedList::RefreshState()
{
    bool invalid = false;
    for (int i = 0; i < RootNode()->ChildNodesCount() && !invalid; ++i) {
        auto *node = static_cast<TQBNestedListDataNode *>(RootNode()->GetChildNodeAtIndex(i));
        if (FNewConditions.contains(node->ComponentHandle()))
            continue;
        if (auto *condition = dynamic_cast<TQBNestedListConditionDataNode *>(node))
            invalid = condition->LeftValueInvalidReason() != -1 || condition->RightValueInvalidReason() != -1;
        else
            invalid = node->InvalidReason() != -1;
    }
    SetState(invalid ? nlsError : nlsNormal);
}

void TQBConditionNestedList::DeleteRowAtIndex(int Index)
{
    // The handle is taken from the row, so this must happen before the base class deletes it. A
    // handle left in the set could later match a new component at the same address and hide its
    // errors.
    if (Index >= 0 && Index < DisplayRows().size())
        FNewConditions.remove(RowComponent(DisplayRows()[Index]));
    TQBNestedList::DeleteRowAtIndex(Index);
}

void TQBConditionNestedList::DeleteRowsAtIndexes(const QList<int> &Indexes)
{
    // The handles are all dropped before the first deletion, while the indexes still fit the
    // displayed rows.
    for (int index : Indexes)
        if (index >= 0 && index < DisplayRows().size())
            FNewConditions.remove(RowComponent(DisplayRows()[index]));
    TQBNestedList::DeleteRowsAtIndexes(Indexes);
}

bool TQBConditionNestedList::AcceptsDragSource(QObject *Source) const
{
    auto *row = dynamic_cast<TQBNestedListConditionRowBase *>(Source);
    return row && row->NestedList() == this;
}

void TQBConditionNestedList::PrepareShow()
{
    // Opening the list ends the grace period: conditions left incomplete earlier are now marked.
    // The set and the map are settled before the base class prepares the rows.
    FNewConditions.clear();
    RefreshInvalidReasonMap();
    TQBNestedList::PrepareShow();
}

// Makes errors in newly added conditions visible. TQBConditionNestedListFrame calls it when its
// active state changes.
void TQBConditionNestedList::ForceRefreshState()
{
    FNewConditions.clear();
    RefreshInvalidReasonMap();
    TQBNestedList::ForceRefreshState();
}

// The remembered handles belong to the layer that was being edited, so they are forgotten.
void TQBConditionNestedList::HandleTopLevelQueryComponentLayerChanged(void *) { FNewConditions.clear(); }

void TQBConditionNestedList::HandleNewlyAddedComponent(void *Component)
{
    // The handle is entered before the reload, because BuildDataNodes looks it up to decide
    // whether to show the marks.
    FNewConditions.insert(Component);
    ReloadRows();
}

// ---- Operations -----------------------------------------------------------------------------------------------





void TQBConditionNestedList::InsertComponentAfterRow(void *Component, int Index)
{
    // Conditions are remembered as new, brackets are not, so an invalid bracket is marked from the
    // start. The handle goes into the set before the insertion so that a reload it causes already
    // finds it.
    const qint32 kind = wyse::qb_getComponentType(Component);
    if (kind == QBKindExpression || kind == QBKindCompareCondition)
        FNewConditions.insert(Component);
    // The insertion hands back a vector that has to be freed here; null means there is nothing to
    // free.
    if (void *inserted = InsertComponentAfter(Component, Index))
        wyse::qb_freeComponentVector(inserted);
}

void TQBConditionNestedList::InsertComponentBeforeRow(void *Component, int Index)
{
    const qint32 kind = wyse::qb_getComponentType(Component);
    if (kind == QBKindExpression || kind == QBKindCompareCondition)
        FNewConditions.insert(Component);
    // As in InsertComponentAfterRow, the returned vector is freed by the caller.
    if (void *inserted = InsertComponentBefore(Component, Index))
        wyse::qb_freeComponentVector(inserted);
}

// Runs an edit inside the engine's modify call for this clause. QBRunModifier turns the function
// into the handle the engine takes, and the function's result is passed on as the modifier's
// result. Edits of the condition tree that keep the component itself, such as negation, go this
// way.
void TQBConditionNestedList::ModifyCondition(const std::function<bool()> &Modifier)
{
    QBRunModifier([Modifier](void *) { return Modifier(); },
                  [this](void *modifier) {
                      wyse::qb_modifyConditionComponent(FQBEngineHandle, ObtainClauseKind(), this, modifier);
                  });
}

// The current state comes from the node as last fetched, not from the engine, so the row must be
// up to date.
void TQBConditionNestedList::ToggleRowNegator(TNestedListRow *Row)
{
    bool negated = false;
    if (auto *condition = dynamic_cast<TQBNestedListConditionDataNode *>(Row->DataNode()))
        negated = condition->IsNegated();
    else if (auto *bracket = dynamic_cast<TQBNestedListOpenBracketDataNode *>(Row->DataNode()))
        negated = bracket->IsNegated();
    UpdateRowNegator(Row, !negated);
}

void TQBConditionNestedList::UpdateRowNegator(TNestedListRow *Row, bool IsNegated)
{
    void *component = RowComponent(Row);
    if (!component)
        return;
    // The record common to conditions and brackets is used, so one path serves both. It is read
    // inside the modifier, which keeps the other fields as they are at that moment.
    ModifyCondition([component, IsNegated] {
        TQBSQLAbstractConditionComponent node{};
        wyse::qb_getConditionNodeInfo(component, &node);
        node.isNegated = IsNegated ? 1 : 0;
        wyse::qb_setConditionNodeInfo(component, &node);
        return true;
    });
}

// The operator shown on a row is stored in the following node, as its relation to the previous
// one. In "A AND B", choosing OR on row A writes OR into B. The last node has no follower, so
// nothing changes there.
void TQBConditionNestedList::UpdateRowLogicalOperator(TNestedListRow *Row, qint32 LogicalOperator)
{
    auto *node = dynamic_cast<TQBNestedListDataNode *>(Row->DataNode());
    if (!node)
        return;
    // The operator after a closing bracket joins the whole bracket to what follows. In "(A AND B)
    // AND C" the row of ")" must therefore start from the bracket, whose next node is C, and not
    // from B.
    void *component =
        dynamic_cast<TQBNestedListCloseBracketDataNode *>(node) ? node->PartnerComponentHandle() : node->ComponentHandle();
    if (!component)
        return;
    TQBSQLAbstractConditionComponent info{};
    wyse::qb_getConditionNodeInfo(component, &info);
    void *next = info.nextNode;
    if (!next)
        return;
    ModifyCondition([next, LogicalOperator] {
        TQBSQLAbstractConditionComponent following{};
        wyse::qb_getConditionNodeInfo(next, &following);
        following.logicRelationToPrevNode = LogicalOperator;
        wyse::qb_setConditionNodeInfo(next, &following);
        return true;
    });
}

void TQBConditionNestedList::UpdateRowLeftValue(TNestedListRow *Row, void *Component)
{
    void *condition = RowComponent(Row);
    if (!condition)
        return;
    const qint32 kind = wyse::qb_getComponentType(condition);
    // A custom condition is itself the expression to fill; a compare condition keeps it as its
    // left value, which is made if missing.
    void *target = kind == QBKindExpression        ? condition
                   : kind == QBKindCompareCondition ? valueExpression(condition, false)
                                                    : nullptr;
    if (!target || wyse::qb_getComponentType(target) != QBKindExpression)
        return;
    // The same handle means the element was edited in place, and freeing it would destroy the
    // value just entered. ModifyRowComponent still runs below, so that such an edit is reported
    // too.
    if (void *old = wyse::qb_getExpressionElement(target); old != Component) {
        if (old)
            wyse::qb_freeComponent(old);
        wyse::qb_setExpressionElement(target, Component);
    }
    ModifyRowComponent(RowLayoutItem(Row), condition, 1);
}

void TQBConditionNestedList::UpdateRowRightValue(TNestedListRow *Row, void *Component)
{
    void *condition = RowComponent(Row);
    // valueExpression gives null for a missing or custom condition, so a row without a right side
    // is left alone.
    void *target = valueExpression(condition, true);
    if (!target || wyse::qb_getComponentType(target) != QBKindExpression)
        return;
    if (void *old = wyse::qb_getExpressionElement(target); old != Component) {
        if (old)
            wyse::qb_freeComponent(old);
        wyse::qb_setExpressionElement(target, Component);
    }
    ModifyRowComponent(RowLayoutItem(Row), condition, 1);
}

// Replaces the whole content of the right value. Old elements are freed unless they are in Keep,
// which must name each old element that also appears in Elements. With old elements a and b, and
// both lists holding a and c, b is freed and the vector ends up as a, c.
void TQBConditionNestedList::SetRightValueElements(TNestedListRow *Row, const QList<void *> &Elements,
                                                   const QList<void *> &Keep)
{
    void *condition = RowComponent(Row);
    void *target = valueExpression(condition, true);
    if (!target || wyse::qb_getComponentType(target) != QBKindExpression)
        return;
    TQBSQLExpressionComponent expression{};
    wyse::qb_getExpressionInfo(target, &expression);
    const qint32 count = wyse::qb_getComponentVectorCount(expression.elements);
    for (qint32 i = 0; i < count; ++i)
        if (void *element = wyse::qb_getComponentVectorItem(expression.elements, i); !Keep.contains(element))
            wyse::qb_freeComponent(element);
    // The vector still holds the freed handles, so it is emptied before the new elements go in.
    // Null elements are skipped: a missing second value leaves one element.
    wyse::qb_clearComponentVector(expression.elements);
    for (void *element : Elements)
        if (element)
            wyse::qb_appendComponentVector(expression.elements, element);
    ModifyRowComponent(RowLayoutItem(Row), condition, 1);
}

void TQBConditionNestedList::UpdateRowRightValues(TNestedListRow *Row, void *Component1, void *Component2)
{
    if (wyse::qb_getComponentType(RowComponent(Row)) != QBKindCompareCondition)
        return;
    // Either value may be an element the row already has, edited in place, so both are also passed
    // as Keep.
    SetRightValueElements(Row, {Component1, Component2}, {Component1, Component2});
}

void TQBConditionNestedList::UpdateRowRightValueList(TNestedListRow *Row, const QString &Text)
{
    // The row is checked before the text is parsed, so no elements are made that would have no
    // taker.
    if (wyse::qb_getComponentType(RowComponent(Row)) != QBKindCompareCondition)
        return;
    void *parsed = ParseValueListText(FQBEngineHandle, Text);
    // The handles are copied out while the vector still exists, as it is freed before they are
    // used.
    QList<void *> elements;
    const qint32 count = wyse::qb_getComponentVectorCount(parsed);
    for (qint32 i = 0; i < count; ++i)
        elements << wyse::qb_getComponentVectorItem(parsed, i);
    wyse::qb_freeComponentVector(parsed);
    // The elements come fresh from the parser, so none of the old ones has to be kept.
    SetRightValueElements(Row, elements, {});
}

// Changes the operator and, where needed, the kind of component: a custom condition is a bare
// expression, anything else a compare condition. From custom to "=", the expression "x" becomes
// the left side of "x = " with an empty right side; going back to custom leaves "x" alone.
// Choosing the present operator does nothing.
void TQBConditionNestedList::UpdateRowCompareOperator(TNestedListRow *Row, qint32 CompareOperator)
{
    void *component = RowComponent(Row);
    if (!component)
        return;
    const qint32 kind = wyse::qb_getComponentType(component);
    if (kind == QBKindExpression) {
        if (CompareOperator == CompareOpCustom)
            return;
        // The custom condition becomes the left value of a compare condition.
        TQBSQLExpressionComponent expression{};
        wyse::qb_getExpressionInfo(component, &expression);
        void *condition = wyse::qb_createCompareCondition();
        TQBSQLCompareConditionComponent record{};
        wyse::qb_getCompareConditionInfo(condition, &record);
        record.compareOp = CompareOperator;
        record.leftValue = component;
        record.rightValue = wyse::qb_createExpression();
        // The link to the previous node moves to the outer condition, because the expression is
        // now a value inside it. An "OR x" becomes an OR on the new condition and none on x.
        record.logicRelationToPrevNode = expression.logicRelationToPrevNode;
        expression.logicRelationToPrevNode = LogicRelationNone;
        wyse::qb_setExpressionInfo(component, &expression);
        wyse::qb_setCompareConditionInfo(condition, &record);
        // The grace period passes to the new handle, otherwise the still empty right side would be
        // marked at once.
        if (FNewConditions.remove(component))
            FNewConditions.insert(condition);
        // The last argument is 0 here, unlike in the other calls, because the row's old component
        // lives on inside the new condition.
        ModifyRowComponent(RowLayoutItem(Row), condition, 0);
    } else if (kind == QBKindCompareCondition) {
        TQBSQLCompareConditionComponent record{};
        wyse::qb_getCompareConditionInfo(component, &record);
        if (CompareOperator == record.compareOp)
            return;
        if (CompareOperator == CompareOpCustom) {
            // Back to a custom condition: the left value alone.
            void *expression = record.leftValue ? record.leftValue : wyse::qb_createExpression();
            TQBSQLExpressionComponent info{};
            wyse::qb_getExpressionInfo(expression, &info);
            info.logicRelationToPrevNode = record.logicRelationToPrevNode;
            // The expression is taken out of the old condition before it replaces it in the row,
            // so that the two no longer share it.
            record.leftValue = nullptr;
            record.logicRelationToPrevNode = LogicRelationNone;
            wyse::qb_setExpressionInfo(expression, &info);
            wyse::qb_setCompareConditionInfo(component, &record);
            if (FNewConditions.remove(component))
                FNewConditions.insert(expression);
            ModifyRowComponent(RowLayoutItem(Row), expression, 1);
            return;
        }
        record.compareOp = CompareOperator;
        wyse::qb_setCompareConditionInfo(component, &record);
        ModifyRowComponent(RowLayoutItem(Row), component, 1);
    }
}

void TQBConditionNestedList::RefreshInvalidReasonMap()
{
    wyse::qb_freeInvalidReasonMap(FComponentInvalidReasonMap);
    // The handle is cleared because a new map is made only if the clause has a root.
    // BuildDataNodes and lookupReason accept the null.
    FComponentInvalidReasonMap = nullptr;
    const qint32 clause = ObtainClauseKind();
    void *root = clause == QBClauseWHERE    ? wyse::qb_getWhereRoot(FQBEngineHandle)
                 : clause == QBClauseHAVING ? wyse::qb_getHavingRoot(FQBEngineHandle)
                                            : nullptr;
    if (root)
        FComponentInvalidReasonMap = wyse::qb_createConditionInvalidReasonMap(root, clause, FQBEngineHandle, this);
}

void TQBConditionNestedList::ShowCompareOperatorMenu(qint32 Current, TNestedListRow *Row, const QPoint &ScreenPoint)
{
    // Setting the check marks by code does not emit triggered, so the row's operator is not
    // changed here.
    UpdateRowsUI();
    for (QAction *action : FCompareOperatorMenu->actions())
        action->setChecked(action->data().toInt() == Current);
    // popup returns at once and the choice arrives later, so the row is kept in a member for the
    // action's handler.
    FCompareOperatorMenuRow = Row;
    FCompareOperatorMenu->popup(ScreenPoint);
}

// ---- Frame ----------------------------------------------------------------------------------------------------

TQBConditionNestedListFrame::TQBConditionNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBNestedListFrame(AOwner, QBEngineHandle)
{
    // The callback does not look at the new state, so the errors are refreshed on each change it
    // is called for.
    OnActiveStateChange = [this](TQBBaseFrame *) { ForceRefreshState(); };
}

// Passes the component to the list; without a condition list behind the frame the call does
// nothing.
void TQBConditionNestedListFrame::HandleNewlyAddedComponent(void *Component)
{
    if (auto *list = dynamic_cast<TQBConditionNestedList *>(FQBNestedList))
        list->HandleNewlyAddedComponent(Component);
}
