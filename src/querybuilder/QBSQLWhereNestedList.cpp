/*
 * Turns clicks, menu choices and popup results on WHERE and HAVING conditions into engine edits,
 * and decides which engine changes reload the rows. The row factories attach lambdas that call the
 * click handlers; a handler reads the row's data node, then either edits at once or opens a popup
 * whose callback edits later. Inserts hand MaintainRowIndex the index to keep before they touch
 * the engine, and condition and value edits end by refreshing the invalid marks. HAVING runs the
 * same code and swaps in its own clause kind, condition root, aggregate setting and invalidation
 * rule through virtual methods.
 */
#include "QBSQLWhereNestedList.h"

#include "Localization.h"
#include "QBBetweenConditionFrame.h"
#include "QBColumnSelectionFrame.h"
#include "QBMemoEditFrame.h"
#include "QBPopupForm.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QMenu>

// Gives null for a null row and for rows whose node is not a condition, such as brackets and the
// placeholder, so callers test the result and not the row type.
TQBNestedListConditionDataNode *TQBSQLWhereNestedList::conditionNode(const TNestedListRow *Row)
{
    return Row ? dynamic_cast<TQBNestedListConditionDataNode *>(Row->DataNode()) : nullptr;
}

// The null test must come first, so that qb_getComponentType is not asked about a missing value. A
// value that is not an expression also gives null, and the column popup then opens without a
// default.
void *TQBSQLWhereNestedList::expressionElement(void *value)
{
    return value && wyse::qb_getComponentType(value) == QBKindExpression ? wyse::qb_getExpressionElement(value)
                                                                           : nullptr;
}

TQBSQLWhereNestedList::TQBSQLWhereNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBConditionNestedList(AOwner, QBEngineHandle)
{
    // The menu is created once and stays empty here; RightClickMenuPopup clears and refills it for
    // the current selection.
    FRightClickMenu = new QMenu(this);
    FRightClickMenu->setObjectName(QStringLiteral("RightClickMenu"));
}

void TQBSQLWhereNestedList::BindLayout()
{
    // The root is asked from the engine on each call, because
    // HandleTopLevelQueryComponentLayerChanged binds again when another layer is edited.
    wyse::qb_setLayoutConditions(FQBComponentsListLayoutHandle, wyse::qb_getWhereRoot(FQBEngineHandle));
}

void TQBSQLHavingNestedList::BindLayout()
{
    wyse::qb_setLayoutConditions(FQBComponentsListLayoutHandle, wyse::qb_getHavingRoot(FQBEngineHandle));
}

// ---- Row factories --------------------------------------------------------------------------------------------

TQBNestedListDummyRow *TQBSQLWhereNestedList::CreateDummyRow()
{
    // The placeholder has no condition behind it, so only the two add buttons are wired.
    auto *row = new TQBNestedListDummyRow(this);
    row->ShowAddButton = true;
    row->ShowAddBracketButton = true;
    row->SetOnAddButtonClick([this, row](QObject *) { AddConditionClick(row); });
    row->SetOnAddBracketButtonClick([this, row](QObject *) { AddBracketClick(row); });
    return row;
}

TQBNestedListConditionRow *TQBSQLWhereNestedList::CreateConditionRow()
{
    // Handlers that open a popup or menu also take the clicked widget, since the popup is placed
    // below it; the others need just the row. The delete button ignores its own row and removes
    // the whole selection.
    auto *row = new TQBNestedListConditionRow(this);
    row->SetOnNegatorClick([this, row](QObject *) { NegatorClick(row); });
    row->SetOnLeftValueClick([this, row](QObject *sender) { LeftValueClick(row, qobject_cast<QWidget *>(sender)); });
    row->SetOnRightValueClick([this, row](QObject *sender) { RightValueClick(row, qobject_cast<QWidget *>(sender)); });
    row->SetOnCompareOperatorClick(
        [this, row](QObject *sender) { CompareOperatorClick(row, qobject_cast<QWidget *>(sender)); });
    row->SetOnLogicalOperatorClick([this, row](QObject *) { LogicalOperatorClick(row); });
    row->SetOnAddButtonClick([this, row](QObject *) { AddConditionClick(row); });
    row->SetOnAddBracketButtonClick([this, row](QObject *) { AddBracketClick(row); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

TQBNestedListOpenBracketRow *TQBSQLWhereNestedList::CreateOpenBracketRow()
{
    // An open bracket carries the negation of its group. The logical operator and the add buttons
    // sit on the matching close bracket, where the group ends and the next condition follows.
    auto *row = new TQBNestedListOpenBracketRow(this);
    row->ShowNegatorLabel = true;
    row->SetOnNegatorClick([this, row](QObject *) { NegatorClick(row); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

TQBNestedListCloseBracketRow *TQBSQLWhereNestedList::CreateCloseBracketRow()
{
    auto *row = new TQBNestedListCloseBracketRow(this);
    row->ShowLogicalOperatorLabel = true;
    row->SetOnLogicalOperatorClick([this, row](QObject *) { LogicalOperatorClick(row); });
    row->SetOnAddButtonClick([this, row](QObject *) { AddConditionClick(row); });
    row->SetOnAddBracketButtonClick([this, row](QObject *) { AddBracketClick(row); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

// ---- Right-click menu -----------------------------------------------------------------------------------------

void TQBSQLWhereNestedList::RightClickMenuPopup()
{
    // The first selected index is checked against the displayed rows before it is used. If it is
    // out of range, `first` stays null and the entries that depend on `any` are disabled.
    const QList<int> selection = SortedSelection();
    const bool any = !selection.isEmpty() && selection.first() < DisplayRows().size();
    TNestedListRow *first = any ? DisplayRows()[selection.first()] : nullptr;
    FRightClickMenu->clear();
    // Takes a pointer to a member of this class; GroupAction and UngroupAction of the base list
    // fit too, because a base member pointer converts implicitly to the derived type. The actions
    // belong to the menu, so the next clear() deletes them together with their connections.
    auto add = [this](const QString &caption, bool enabled, void (TQBSQLWhereNestedList::*action)()) {
        QAction *item = FRightClickMenu->addAction(caption);
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
    };
    // Only conditions and open brackets can be negated, so other rows get no such entry at all
    // instead of a disabled one.
    if (first && (dynamic_cast<TQBNestedListConditionRow *>(first) || dynamic_cast<TQBNestedListOpenBracketRow *>(first))) {
        add(Localization::rsToggleNegator, true, &TQBSQLWhereNestedList::ToggleNegatorAction);
        FRightClickMenu->addSeparator();
    }
    add(Localization::rsTriggerInsert, any, &TQBSQLWhereNestedList::InsertAction);
    add(Localization::rsInsertCustom, any, &TQBSQLWhereNestedList::InsertCustomAction);
    add(Localization::rsFilterInsertBracket, any, &TQBSQLWhereNestedList::InsertBracketAction);
    QAction *remove = FRightClickMenu->addAction(Localization::rsConnEdRemove);
    // The placeholder row stands for no component, so there is nothing to remove when it is the
    // first selected row.
    remove->setEnabled(any && !dynamic_cast<TQBNestedListDummyRow *>(first));
    QObject::connect(remove, &QAction::triggered, this, [this] { DeleteSelectedRows(); });
    FRightClickMenu->addSeparator();
    add(Localization::rsGroupWithBracket, CanGroupRows(selection), &TQBNestedList::GroupAction);
    add(Localization::rsUngroup, CanUngroupRows(selection), &TQBNestedList::UngroupAction);
    UpdateRowsUI();
}

void TQBSQLWhereNestedList::ToggleNegatorAction()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    // value() gives null for an index beyond the rows, and NegatorClick ignores a null row.
    NegatorClick(DisplayRows().value(selection.first()));
}

void TQBSQLWhereNestedList::InsertAction()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    // The new condition goes before the first selected row and takes over its index: with 3 as the
    // first selected index, the condition lands at 3 and 3 is the index kept.
    void *condition = NewCondition();
    MaintainRowIndex(selection.first());
    InsertComponentBeforeRow(condition, selection.first());
    RefreshInvalidReasonMap();
}

void TQBSQLWhereNestedList::InsertCustomAction()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    void *condition = NewCustomCondition();
    MaintainRowIndex(selection.first());
    InsertComponentBeforeRow(condition, selection.first());
    RefreshInvalidReasonMap();
}

void TQBSQLWhereNestedList::InsertBracketAction()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    void *bracket = NewBracket();
    // The open bracket takes the index of the first selected row, so the index kept is the one
    // after it: with 3 selected, the bracket opens at 3 and row 4 is kept.
    MaintainRowIndex(selection.first() + 1);
    InsertComponentBeforeRow(bracket, selection.first());
}


// ---- Row events -----------------------------------------------------------------------------------------------

void TQBSQLWhereNestedList::NegatorClick(TNestedListRow *Row)
{
    if (!Row)
        return;
    MaintainRowIndex(Row->RowIndex());
    ToggleRowNegator(Row);
}

void TQBSQLWhereNestedList::LogicalOperatorClick(TNestedListRow *Row)
{
    // -1 means no operator. Condition rows and close bracket rows keep theirs in different node
    // classes, so both are tried; Row is dereferenced here and must not be null.
    qint32 current = -1;
    if (auto *condition = conditionNode(Row))
        current = condition->LogicalOperator();
    else if (auto *bracket = dynamic_cast<TQBNestedListCloseBracketDataNode *>(Row->DataNode()))
        current = bracket->LogicalOperator();
    // No operator becomes AND, AND becomes OR and OR becomes AND again, so repeated clicks
    // alternate between the two. Only a value outside these three falls through to -1.
    const qint32 next = current == -1 || current == LogicRelationOR ? LogicRelationAND
                        : current == LogicRelationAND                ? LogicRelationOR
                                                                     : -1;
    MaintainRowIndex(Row->RowIndex());
    UpdateRowLogicalOperator(Row, next);
}

void TQBSQLWhereNestedList::CompareOperatorClick(TNestedListRow *Row, QWidget *Label)
{
    auto *node = conditionNode(Row);
    // -1 tells the menu that there is no current operator.
    ShowCompareOperatorMenu(node ? node->CompareOperator() : -1, Row, PopupPointBelow(Label));
}

TQBColumnSelectionFrame *TQBSQLWhereNestedList::NewColumnFrame(TNestedListRow *Row, void *DefaultComponent)
{
    // Shared by the left and right value popups. ShowsAggregate is virtual, which is how the
    // HAVING list gets aggregate functions in both without code of its own.
    auto *frame = new TQBColumnSelectionFrame(Row, FQBEngineHandle);
    frame->SetDefaultComponentHandle(DefaultComponent);
    frame->SetShowAggregate(ShowsAggregate());
    frame->SetChecksTypedExpression(true);
    return frame;
}

void TQBSQLWhereNestedList::LeftValueClick(TNestedListRow *Row, QWidget *Label)
{
    auto *node = conditionNode(Row);
    if (!node)
        return;
    TQBColumnSelectionFrame *frame = NewColumnFrame(Row, expressionElement(node->LeftValueComponentHandle()));
    ShowPopup(
        frame,
        [this, Row](QObject *popup) {
            // This runs when the popup hands back its result, and the rows may have been rebuilt
            // since it opened. Row is therefore looked up by pointer among the displayed rows
            // before it is dereferenced; a null component leaves the condition as it was.
            auto *f = PopupFrameOf<TQBColumnSelectionFrame>(popup);
            void *component = f ? f->ObtainComponent() : nullptr;
            if (!component || !DisplayRows().contains(Row))
                return;
            MaintainRowIndex(Row->RowIndex());
            UpdateRowLeftValue(Row, component);
            RefreshInvalidReasonMap();
        },
        PopupPointBelow(Label));
}

void TQBSQLWhereNestedList::RightValueClick(TNestedListRow *Row, QWidget *Label)
{
    // The compare operator chooses the popup: two value fields for BETWEEN, a text memo for IN
    // lists, and the column popup for the rest, including a missing node, where the operator is
    // -1.
    auto *node = conditionNode(Row);
    const qint32 op = node ? node->CompareOperator() : -1;
    void *right = node ? node->RightValueComponentHandle() : nullptr;
    QWidget *frame = nullptr;
    if (op == CompareOpBetween || op == CompareOpNotBetween) {
        auto *between = new TQBBetweenConditionFrame(Row, FQBEngineHandle);
        if (right && wyse::qb_getComponentType(right) == QBKindExpression) {
            TQBSQLExpressionComponent expression{};
            wyse::qb_getExpressionInfo(right, &expression);
            // The bounds are the first two elements of the expression: for 1 and 5, element 0
            // fills the first field and element 1 the second. Each is tested on its own, so a
            // half-filled condition still shows the bound it has.
            const qint32 count = wyse::qb_getComponentVectorCount(expression.elements);
            if (count >= 1)
                between->SetDefaultComponentHandle1(wyse::qb_getComponentVectorItem(expression.elements, 0));
            if (count >= 2)
                between->SetDefaultComponentHandle2(wyse::qb_getComponentVectorItem(expression.elements, 1));
        }
        frame = between;
    } else if (op == CompareOpInList || op == CompareOpNotInList) {
        auto *memo = new TQBMemoEditFrame(Row);
        // The memo starts from the SQL text of the current list, so the user edits the existing
        // items instead of typing them again.
        memo->SetDefaultText(ObtainComponentSQL(FQBEngineHandle, right));
        memo->SetRemark(Localization::rsExample + QStringLiteral(": ") + Localization::rsItem + QStringLiteral("1, ") + Localization::rsItem +
                        QStringLiteral("2, ..."));
        memo->SetChecksValueList(FQBEngineHandle);
        frame = memo;
    } else {
        TQBColumnSelectionFrame *column = NewColumnFrame(Row, expressionElement(right));
        column->SetDefaultPage(cspCustom);
        frame = column;
    }
    ShowPopup(
        frame,
        [this, Row](QObject *popup) {
            // One callback serves all three popups and tells them apart by frame class, so it need
            // not read the operator again. As with the left value, Row must still be displayed
            // before it is used.
            if (!DisplayRows().contains(Row))
                return;
            if (auto *between = PopupFrameOf<TQBBetweenConditionFrame>(popup))
                UpdateRowRightValues(Row, between->ObtainComponentHandle1(), between->ObtainComponentHandle2());
            else if (auto *memo = PopupFrameOf<TQBMemoEditFrame>(popup))
                UpdateRowRightValueList(Row, memo->ObtainText());
            else if (auto *column = PopupFrameOf<TQBColumnSelectionFrame>(popup))
                UpdateRowRightValue(Row, column->ObtainComponent());
            RefreshInvalidReasonMap();
        },
        PopupPointBelow(Label));
}

void TQBSQLWhereNestedList::AddConditionClick(TNestedListRow *Row)
{
    const int index = Row->RowIndex();
    const bool placeholder = dynamic_cast<TQBNestedListDummyRow *>(Row) != nullptr;
    void *condition = NewCondition();
    // A condition added from row 4 lands at 5, so 5 is kept; added from a placeholder at 4, it
    // takes the placeholder's place and 4 is kept.
    MaintainRowIndex(placeholder ? index : index + 1);
    InsertComponentAfterRow(condition, index);
    RefreshInvalidReasonMap();
}

void TQBSQLWhereNestedList::AddBracketClick(TNestedListRow *Row)
{
    const int index = Row->RowIndex();
    const bool placeholder = dynamic_cast<TQBNestedListDummyRow *>(Row) != nullptr;
    void *bracket = NewBracket();
    // One further than for a condition, to get past the open bracket: from row 4 the bracket opens
    // at 5 and 6 is kept, while from a placeholder at 4 it opens at 4 and 5 is kept.
    MaintainRowIndex(placeholder ? index + 1 : index + 2);
    InsertComponentAfterRow(bracket, index);
}

// ---- Engine events --------------------------------------------------------------------------------------------

bool TQBSQLWhereNestedList::Invalidates(void *Sender, void *ElementEnumSet) const
{
    // A changed FROM clause can make any column reference invalid, whoever changed it. A changed
    // WHERE clause counts only when it comes from elsewhere, since this list's own condition and
    // value edits refresh the marks themselves.
    return wyse::qb_elementSetContains(ElementEnumSet, QBClauseFROM) ||
           (wyse::qb_elementSetContains(ElementEnumSet, QBClauseWHERE) && Sender != this);
}

bool TQBSQLHavingNestedList::Invalidates(void *, void *ElementEnumSet) const
{
    return wyse::qb_elementSetContains(ElementEnumSet, QBClauseFROM);
}

void TQBSQLWhereNestedList::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    TQBConditionNestedList::HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
    // ObtainClauseKind is virtual, so the same test lets WHERE changes through for one list and
    // HAVING changes for the other. Changes to other clauses leave the rows alone.
    if (!wyse::qb_elementSetContains(ElementEnumSet, ObtainClauseKind()) &&
        !wyse::qb_elementSetContains(ElementEnumSet, QBClauseFROM))
        return;
    ReloadForModification(Sender, Invalidates(Sender, ElementEnumSet));
}

void TQBSQLWhereNestedList::HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer)
{
    TQBConditionNestedList::HandleTopLevelQueryComponentLayerChanged(PoppedLayer);
    // The layout must be bound to the new layer's condition root before ReloadRows, or the rows
    // would still be built from the layer just left. The marks are refreshed ahead of the reload.
    RefreshInvalidReasonMap();
    BindLayout();
    ReloadRows();
    RefreshState();
}

void TQBSQLWhereNestedList::ReloadAfterPopup()
{
    // Comes before the base reload, so that the rows are rebuilt with current invalid marks.
    RefreshInvalidReasonMap();
    TQBConditionNestedList::ReloadAfterPopup();
}

// ---- Panes ----------------------------------------------------------------------------------------------------

TQBSQLWhereNestedListFrame::TQBSQLWhereNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBConditionNestedListFrame(AOwner, QBEngineHandle)
{
    // The pane's part is to choose the list class; everything that differs between the two clauses
    // lives in the list.
    SetList(new TQBSQLWhereNestedList(this, QBEngineHandle));
}

TQBSQLHavingNestedListFrame::TQBSQLHavingNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBConditionNestedListFrame(AOwner, QBEngineHandle)
{
    SetList(new TQBSQLHavingNestedList(this, QBEngineHandle));
}
