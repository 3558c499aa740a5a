/*
 * Keeps the rows of the FROM clause in step with the engine and turns clicks, the delete key path
 * and the right-click menu into edits of that clause. A click opens an editor popup, whose OK
 * handler calls one of the edit methods if the row is still in the list. The edit methods work on
 * component handles owned by the engine, most of them inside ModifySource, and the engine's events
 * then bring the rows up to date. Handlers that keep a row position call MaintainRowIndex before
 * the edit, since the rows can be rebuilt by it. A source that is first in its list has no join,
 * so inserting, deleting and removing joins all have to respect that rule.
 */
#include "QBSQLFromNestedList.h"

#include "Localization.h"
#include "QBFunctionObjects.h"
#include "QBJoinConditionFrame.h"
#include "QBJoinSourceSelectionFrame.h"
#include "QBMemoEditFrame.h"
#include "QBPopupForm.h"
#include "QBTextEditFrame.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Gives every line feed a carriage return, for text that may mix both kinds of line end.
QString crlf(QString text)
{
    // Pairs are folded first, or the second step would turn an existing pair into two carriage
    // returns and a line feed. "a\r\nb\nc" becomes "a\nb\nc" here and "a\r\nb\r\nc" below.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The alias a source row shows, whatever its kind.
QString rowAlias(const TNestedListRow *Row)
{
    // A null row gives a null node; the casts below then all fail and the alias comes back empty,
    // as it does for joins and brackets.
    TNestedListDataNode *node = Row ? Row->DataNode() : nullptr;
    if (auto *object = dynamic_cast<TQBNestedListObjectDataNode *>(node))
        return object->ObjectAlias();
    if (auto *expression = dynamic_cast<TQBNestedListAnyExpressionDataNode *>(node))
        return expression->Alias();
    if (auto *subquery = dynamic_cast<TQBNestedListSubqueryDataNode *>(node))
        return subquery->Alias();
    return {};
}

// Serves both as a test and as access to the join's data: null for a null row and for a row of
// another kind.
TQBNestedListJoinDataNode *joinNode(const TNestedListRow *Row)
{
    return Row ? dynamic_cast<TQBNestedListJoinDataNode *>(Row->DataNode()) : nullptr;
}

bool isJoinRow(const TNestedListRow *Row) { return joinNode(Row) != nullptr; }

// Opens an editor popup for a row; its OK runs only while the row is still
// one of the list's rows.
template <class Frame>
void showRowPopup(TQBSQLFromNestedList *List, Frame *Editor, TNestedListRow *Row, const QPoint &At,
                  const std::function<void(Frame *, TNestedListRow *)> &OK)
{
    // The guarded pointer turns null if the row object is destroyed while the popup is open, which
    // a reload can cause.
    QPointer<TNestedListRow> row = Row;
    List->ShowPopup(
        Editor,
        [List, row, OK](QObject *popup) {
            auto *frame = PopupFrameOf<Frame>(popup);
            // A live pointer is not enough: the row may still exist but have left the list, and
            // then its index and component must not be used.
            if (frame && row && List->DisplayRows().contains(row))
                OK(frame, row);
        },
        At);
}

// Leaves a join without its condition; the engine frees the old one when
// the record is written back.
void dropJoinCondition(TQBSQLJoinSourceNodeComponent &join) { join.joinCondition = nullptr; }

} // namespace

TQBSQLFromNestedList::TQBSQLFromNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBSourceSelectionNestedList(AOwner, QBEngineHandle)
{
    // The list is the menu's parent, so Qt destroys the two together.
    FRightClickMenu = new QMenu(this);
    FRightClickMenu->setObjectName(QStringLiteral("RightClickMenu"));
}

void TQBSQLFromNestedList::BindLayout()
{
    // Points the layout at the engine's present FROM expression. It has to be repeated when the
    // layer changes, because another subquery has another FROM.
    wyse::qb_setLayoutSources(FQBComponentsListLayoutHandle, wyse::qb_getFromExpression(FQBEngineHandle));
}

// ---- Deleting -------------------------------------------------------------------------------------------------

void TQBSQLFromNestedList::DeleteRowAtIndex(int Index)
{
    if (Index < 0 || Index >= DisplayRows().size())
        return;
    // The component is looked up through the row, so this has to come before the row is deleted.
    FNewSubqueryDictionary.remove(RowComponent(DisplayRows()[Index]));
    TQBNestedList::DeleteRowAtIndex(Index);
    // Whatever follows the deleted source now stands at Index and may have become the first of its
    // list, where it can have no join.
    wyse::qb_normalizeJoinAt(FQBEngineHandle, this, FQBComponentsListLayoutHandle, Index);
}

void TQBSQLFromNestedList::DeleteRowsAtIndexes(const QList<int> &Indexes)
{
    // Every selected source goes, with the joins that bring them in; a
    // selected join row among them has nothing left to join.
    QList<int> sources;
    // Indexes out of range and dummy rows, which stand for no source, are left out too. With a
    // source, a join and a source selected at 0, 1 and 2, sources ends up as 0 and 2.
    for (int index : Indexes)
        if (index >= 0 && index < DisplayRows().size() && !isJoinRow(DisplayRows()[index]) &&
            !dynamic_cast<TQBNestedListDummyRow *>(DisplayRows()[index])) {
            FNewSubqueryDictionary.remove(RowComponent(DisplayRows()[index]));
            sources << index;
        }
    if (sources.isEmpty())
        return;
    // A single source takes the simple path, where only one position needs its join checked
    // afterwards.
    if (sources.size() == 1) {
        DeleteRowAtIndex(sources.first());
        return;
    }
    // The base gets the filtered indexes, not the caller's. After several deletions the affected
    // positions are no longer known, so the loop below goes over the whole layout, from the end so
    // that a change at one position does not shift those still to come.
    TQBNestedList::DeleteRowsAtIndexes(sources);
    // A source that became the first of its list loses its join.
    for (qint32 i = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle) - 1; i >= 0; --i)
        wyse::qb_normalizeJoinAt(FQBEngineHandle, this, FQBComponentsListLayoutHandle, i);
}

// Common end of the delete button and the delete key. The topmost selected row decides: if it is a
// join, that join alone is removed and the rest of the selection is left as it is; otherwise the
// selected rows are deleted.
void TQBSQLFromNestedList::DeleteFirstSelected()
{
    const QList<int> selection = SortedSelection();
    // The selection can be empty or point past the rows, and neither may reach the row access
    // below.
    if (selection.isEmpty() || selection.first() >= DisplayRows().size())
        return;
    TNestedListRow *first = DisplayRows()[selection.first()];
    if (isJoinRow(first)) {
        RemoveRowJoin(first);
        return;
    }
    MaintainRowIndex(selection.first());
    DeleteSelectedRows();
}

void TQBSQLFromNestedList::DeleteButtonClick() { DeleteFirstSelected(); }

void TQBSQLFromNestedList::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    // Key 46 is handled here and not by the base, so that it treats a join row the same way as the
    // delete button does. Other keys keep the base behaviour.
    if (Key != 46) {
        TQBNestedList::HandleKeyDown(Sender, Key, Shift);
        return;
    }
    DeleteFirstSelected();
}

// ---- Engine events --------------------------------------------------------------------------------------------

void TQBSQLFromNestedList::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    TQBNestedList::HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
    // Changes to other clauses do not alter these rows, so the reload is spared.
    if (!wyse::qb_elementSetContains(ElementEnumSet, QBClauseFROM))
        return;
    ReloadForModification(Sender, true);
}

void TQBSQLFromNestedList::HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer)
{
    TQBSourceSelectionNestedList::HandleTopLevelQueryComponentLayerChanged(PoppedLayer);
    // The map is refreshed ahead of the rows, the same order as in ReloadAfterPopup.
    RefreshInvalidReasonMap();
    // The layout must be bound to the new layer's FROM before the reload, or the rows would be
    // built from the layer just left.
    BindLayout();
    ReloadRows();
    RefreshState();
}

void TQBSQLFromNestedList::ReloadAfterPopup()
{
    RefreshInvalidReasonMap();
    TQBSourceSelectionNestedList::ReloadAfterPopup();
}

// ---- Row factories --------------------------------------------------------------------------------------------

TQBNestedListDummyRow *TQBSQLFromNestedList::CreateDummyRow()
{
    // The handlers capture the row as a plain pointer; they are stored in that same row, so they
    // cannot be called after it is gone.
    auto *row = new TQBNestedListDummyRow(this);
    row->ShowAddButton = true;
    row->ShowAddBracketButton = true;
    row->SetOnAddButtonClick([this, row](QObject *s) { AddSourceClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAddBracketButtonClick([this, row](QObject *s) { AddBracketClick(row, qobject_cast<QWidget *>(s)); });
    return row;
}

TQBNestedListObjectRow *TQBSQLFromNestedList::CreateObjectRow()
{
    auto *row = new TQBNestedListObjectRow(this);
    row->SetOnObjectValueClick([this, row](QObject *s) { SourceValueClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAliasValueClick([this, row](QObject *s) { AliasValueClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAddButtonClick([this, row](QObject *s) { AddSourceClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAddBracketButtonClick([this, row](QObject *s) { AddBracketClick(row, qobject_cast<QWidget *>(s)); });
    // This handler takes no row, unlike the others: DeleteButtonClick works from the selection, so
    // the selection decides what goes.
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteButtonClick(); });
    return row;
}

TQBNestedListAnyExpressionRow *TQBSQLFromNestedList::CreateAnyExpressionRow()
{
    auto *row = new TQBNestedListAnyExpressionRow(this);
    row->ShowAliasLabel = true;
    row->ShowOrderLabel = false;
    row->ShowAddButton = true;
    row->ShowAddBracketButton = true;
    // The expression opens the same chooser as an object's name, so it can be exchanged for a
    // source of another kind.
    row->SetOnExpressionValueClick([this, row](QObject *s) { SourceValueClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAliasValueClick([this, row](QObject *s) { AliasValueClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAddButtonClick([this, row](QObject *s) { AddSourceClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteButtonClick(); });
    return row;
}

TQBNestedListJoinRow *TQBSQLFromNestedList::CreateJoinRow()
{
    auto *row = new TQBNestedListJoinRow(this);
    row->SetOnJoinValueClick([this, row](QObject *s) { JoinValueClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnJoinConditionValueClick(
        [this, row](QObject *s) { JoinConditionValueClick(row, qobject_cast<QWidget *>(s)); });
    // With the join row as the topmost selected one this ends in RemoveRowJoin, which keeps the
    // source below it.
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteButtonClick(); });
    return row;
}

TQBNestedListSubqueryRow *TQBSQLFromNestedList::CreateSubqueryRow()
{
    auto *row = new TQBNestedListSubqueryRow(this);
    // A subquery's value opens no popup: the click moves the whole builder into the subquery's own
    // layer.
    row->SetOnSubqueryValueClick([this, row](QObject *) { EnterSubquery(row); });
    row->SetOnAliasValueClick([this, row](QObject *s) { AliasValueClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAddButtonClick([this, row](QObject *s) { AddSourceClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAddBracketButtonClick([this, row](QObject *s) { AddBracketClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteButtonClick(); });
    return row;
}

TQBNestedListOpenBracketRow *TQBSQLFromNestedList::CreateOpenBracketRow()
{
    auto *row = new TQBNestedListOpenBracketRow(this);
    // Brackets in FROM group sources, not conditions, so there is nothing to negate.
    row->ShowNegatorLabel = false;
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteButtonClick(); });
    return row;
}

TQBNestedListCloseBracketRow *TQBSQLFromNestedList::CreateCloseBracketRow()
{
    auto *row = new TQBNestedListCloseBracketRow(this);
    // What links a bracket to the next source is a join row of its own, not a logical operator on
    // the bracket.
    row->ShowLogicalOperatorLabel = false;
    row->SetOnAddButtonClick([this, row](QObject *s) { AddSourceClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnAddBracketButtonClick([this, row](QObject *s) { AddBracketClick(row, qobject_cast<QWidget *>(s)); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteButtonClick(); });
    return row;
}

// ---- Edits ----------------------------------------------------------------------------------------------------

void TQBSQLFromNestedList::RememberSubquery(void *Component)
{
    // Notes subquery sources put in by this list; null and other kinds are ignored. The entries
    // are raw component pointers, so the delete and replace paths take out the component they act
    // on.
    if (Component && wyse::qb_getComponentType(Component) == QBKindSubquerySource)
        FNewSubqueryDictionary.insert(Component);
}

// Wraps an edit so that the engine runs it as a modification of this clause, with this list named
// as its origin. The edits below use it instead of writing records directly, which lets the other
// panes hear of the change.
void TQBSQLFromNestedList::ModifySource(const std::function<bool()> &Modifier)
{
    // The first function is the edit itself; the second passes it on to the engine in the opaque
    // form the engine's call expects.
    QBRunModifier([Modifier](void *) { return Modifier(); },
                  [this](void *modifier) {
                      wyse::qb_modifySourceComponent(FQBEngineHandle, ObtainClauseKind(), this, modifier);
                  });
}

// Adds a source without asking for a join, so it suits the first place of a list. InsertJoined is
// the way for the others.
void TQBSQLFromNestedList::InsertSourceAfterRow(void *Component, int Index)
{
    RememberSubquery(Component);
    // The call hands back a vector that the caller has to free. Freeing it does not touch the
    // component, which is still used below.
    if (void *inserted = InsertComponentAfter(Component, Index))
        wyse::qb_freeComponentVector(inserted);
    RequestComponentIdentifierChildren(FQBEngineHandle, Component, false);
}

void TQBSQLFromNestedList::InsertSourceBeforeRow(void *Component, int Index)
{
    RememberSubquery(Component);
    if (void *inserted = InsertComponentBefore(Component, Index))
        wyse::qb_freeComponentVector(inserted);
    RequestComponentIdentifierChildren(FQBEngineHandle, Component, false);
}

// Inserts first and sets the join second: the engine creates the join record during the insertion,
// and only then is there something to write the type to.
void TQBSQLFromNestedList::InsertJoined(void *Component, quint8 JoinType, const QString &CustomJoinString, int Index,
                                        bool Before)
{
    RememberSubquery(Component);
    void *inserted = Before ? InsertComponentBefore(Component, Index) : InsertComponentAfter(Component, Index);
    // Without a result nothing was inserted, so there is no join to look up.
    if (!inserted)
        return;
    wyse::qb_freeComponentVector(inserted);
    // The join type is its own edit, so that every pane hears of it.
    TQBFromItemJoinInfo item{};
    wyse::qb_getFromItemJoinInfo(Component, &item);
    // A source may come without a join, for instance as the first of its list; the chosen type is
    // then not written.
    if (void *join = item.join; join && wyse::qb_getComponentType(join) == QBKindJoin) {
        // The lambda keeps its own copy of these bytes, so they are there whenever the edit runs.
        const QByteArray custom = CustomJoinString.toUtf8();
        ModifySource([join, JoinType, custom] { return WriteJoinType(join, JoinType, custom); });
    }
    // An automatic condition makes sense for joins that take one, so comma and cross joins are
    // passed over, as are subqueries, expressions and brackets. An inner join to a table gets one;
    // an inner join to a new bracket gets just its type.
    if (JoinType != JoinTypeCOMMA_SEPERATED && JoinType != JoinTypeCROSS_JOIN &&
        wyse::qb_getComponentType(Component) == QBKindObjectSource)
        wyse::qb_makeAutoJoin(FQBEngineHandle, this, Component);
    RequestComponentIdentifierChildren(FQBEngineHandle, Component, false);
}

void TQBSQLFromNestedList::InsertJoinedSourceAfterRow(void *Component, quint8 JoinType,
                                                      const QString &CustomJoinString, int Index)
{
    InsertJoined(Component, JoinType, CustomJoinString, Index, false);
}

void TQBSQLFromNestedList::InsertJoinedSourceBeforeRow(void *Component, quint8 JoinType,
                                                       const QString &CustomJoinString, int Index)
{
    InsertJoined(Component, JoinType, CustomJoinString, Index, true);
}

// Puts another component in the row's place and carries the row's alias over to it, so that
// references by alias elsewhere in the query keep their name.
void TQBSQLFromNestedList::ReplaceRowSource(TNestedListRow *Row, void *Component)
{
    void *old = RowComponent(Row);
    // Without a choice, or on a row that stands for no component, nothing is changed.
    if (!Component || !old)
        return;
    // The record below holds a bare pointer into this array, so the array has to stay in scope
    // until the record is written.
    const QByteArray alias = rowAlias(Row).toUtf8();
    TQBSQLAbstractSourceComponent record{};
    // The record is read before it is written, so that fields other than the alias keep their
    // values.
    wyse::qb_getSourceInfo(Component, &record);
    record.alias = alias.constData();
    wyse::qb_setSourceInfo(Component, &record);
    FNewSubqueryDictionary.remove(old);
    RememberSubquery(Component);
    ModifyRowComponent(RowLayoutItem(Row), Component, 0);
    RequestComponentIdentifierChildren(FQBEngineHandle, Component, false);
    // Released only after the new component has taken its place. If the same component was passed
    // back, it is still in use and must not be released.
    if (old != Component)
        wyse::qb_releaseReplacedSource(FQBEngineHandle, old, this);
}

void TQBSQLFromNestedList::UpdateRowAlias(TNestedListRow *Row, const QString &NewAlias)
{
    void *component = RowComponent(Row);
    if (!component)
        return;
    // Captured by value below, because the record points into these bytes while the edit runs.
    const QByteArray alias = NewAlias.toUtf8();
    ModifySource([component, alias] {
        TQBSQLAbstractSourceComponent record{};
        wyse::qb_getSourceInfo(component, &record);
        record.alias = alias.constData();
        wyse::qb_setSourceInfo(component, &record);
        return true;
    });
}

void TQBSQLFromNestedList::UpdateRowJoinValue(TNestedListRow *Row, quint8 NewJoinType,
                                              const QString &NewCustomJoinString)
{
    void *component = RowComponent(Row);
    if (!component)
        return;
    const QByteArray custom = NewCustomJoinString.toUtf8();
    // InsertJoined writes the type through the same helper, so a new join and a changed one are
    // treated alike.
    ModifySource([component, NewJoinType, custom] { return WriteJoinType(component, NewJoinType, custom); });
}

// Stores the text of a USING clause. It sits three levels deep: the join holds a condition, the
// condition an expression element, and the element the text. Levels that already have the right
// kind are reused and the others are built. For a join without condition and the text "id, name",
// an expression and a free-text column are created, and the column receives "id, name".
void TQBSQLFromNestedList::UpdateRowUsingCondition(TNestedListRow *Row, const QString &UsingCondition)
{
    void *component = RowComponent(Row);
    if (!component)
        return;
    const QByteArray text = UsingCondition.toUtf8();
    ModifySource([component, text] {
        TQBSQLJoinSourceNodeComponent record{};
        wyse::qb_getJoinInfo(component, &record);
        void *condition = record.joinCondition;
        // A condition that is no expression is replaced; the engine frees
        // it when the record is written back.
        if (!condition || wyse::qb_getComponentType(condition) != QBKindExpression)
            condition = wyse::qb_createExpression();
        void *element = wyse::qb_getExpressionElement(condition);
        // An element of another kind, such as one left from an ON comparison, cannot hold free
        // text. It is cleared out of the condition before the new one goes in.
        if (!element || wyse::qb_getComponentType(element) != QBKindAnyExpressionColumn) {
            if (element)
                wyse::qb_clearExpression(condition);
            element = wyse::qb_createAnyExpressionColumn();
            wyse::qb_setExpressionElement(condition, element);
        }
        TQBSQLAnyExpressionColumnComponent column{};
        wyse::qb_getAnyExpressionColumnInfo(element, &column);
        column.expression = text.constData();
        wyse::qb_setAnyExpressionColumnInfo(element, &column);
        // Written back last, when the condition is complete. The mode goes with it in the same
        // record, so the text is not taken for an ON condition.
        record.joinCondition = condition;
        record.isUsingMode = 1;
        wyse::qb_setJoinInfo(component, &record);
        return true;
    });
}

// Drops the condition but leaves the join type and the ON or USING mode as they are.
void TQBSQLFromNestedList::ResetRowJoinCondition(TNestedListRow *Row)
{
    void *component = RowComponent(Row);
    if (!component)
        return;
    ModifySource([component] {
        TQBSQLJoinSourceNodeComponent record{};
        wyse::qb_getJoinInfo(component, &record);
        dropJoinCondition(record);
        wyse::qb_setJoinInfo(component, &record);
        return true;
    });
}

void TQBSQLFromNestedList::ConvertRowJoinCondition(TNestedListRow *Row, bool ToUsing)
{
    void *component = RowComponent(Row);
    if (!component || !isJoinRow(Row))
        return;
    // The old condition cannot be carried over: ON holds an expression and USING a column list.
    // Mode and condition therefore change in one write, and the join is left with an empty
    // condition of the new mode.
    ModifySource([component, ToUsing] {
        TQBSQLJoinSourceNodeComponent record{};
        wyse::qb_getJoinInfo(component, &record);
        record.isUsingMode = ToUsing ? 1 : 0;
        dropJoinCondition(record);
        wyse::qb_setJoinInfo(component, &record);
        return true;
    });
}

void TQBSQLFromNestedList::RemoveRowJoin(TNestedListRow *Row)
{
    // The join becomes a comma without condition; the source stays.
    void *component = RowComponent(Row);
    if (!component || !isJoinRow(Row))
        return;
    // Read before the edit, since the edit can rebuild the rows and with them this one.
    const int index = Row->RowIndex();
    ModifySource([component] {
        TQBSQLJoinSourceNodeComponent record{};
        wyse::qb_getJoinInfo(component, &record);
        dropJoinCondition(record);
        // The mode is reset together with the condition, as a comma has neither ON nor USING.
        record.isUsingMode = 0;
        record.joinType = JoinTypeCOMMA_SEPERATED;
        record.joinTypeStr = "";
        wyse::qb_setJoinInfo(component, &record);
        return true;
    });
    // A join row stands directly above the source it brings in, so for a join at row 3 this checks
    // the source at 4.
    wyse::qb_normalizeJoinAt(FQBEngineHandle, this, FQBComponentsListLayoutHandle, index + 1);
}

QString TQBSQLFromNestedList::ObtainUsingConditionText(void *JoinComponent)
{
    // Null and components that are no join give an empty text, so the caller needs no test of its
    // own.
    if (!JoinComponent || wyse::qb_getComponentType(JoinComponent) != QBKindJoin)
        return {};
    TQBSQLJoinSourceNodeComponent record{};
    wyse::qb_getJoinInfo(JoinComponent, &record);
    return ObtainUsingColumnsText(record.joinCondition);
}

// Replaces a subquery's SQL. Text that parses becomes the new statement of the same source
// component; other text turns the row into an expression source, so what was typed is not lost.
// The alias survives in both cases.
void TQBSQLFromNestedList::UpdateRowSubquerySQL(TNestedListRow *Row, const QString &Text)
{
    auto *node = Row ? dynamic_cast<TQBNestedListSubqueryDataNode *>(Row->DataNode()) : nullptr;
    if (!node)
        return;
    // All that is needed from the node is taken now, because the row and its node may not outlive
    // the change.
    void *item = node->LayoutItemHandle();
    void *source = node->ComponentHandle();
    const QByteArray alias = node->Alias().toUtf8();
    if (void *statement = ParseSubqueryStatement(FQBEngineHandle, Text, false)) {
        TQBSQLSubquerySourceComponent record{};
        wyse::qb_getSubquerySourceInfo(source, &record);
        // The engine frees the old statement when the record is written back.
        record.statement = statement;
        // Set again from the saved copy, which stays alive until the record is written.
        record.alias = alias.constData();
        wyse::qb_setSubquerySourceInfo(source, &record);
        ModifyRowComponent(item, source, 1);
        return;
    }
    // Text that is no statement stays as it was typed, as an expression.
    void *expression = wyse::qb_createAnyExpressionSource();
    TQBSQLAnyExpressionSourceComponent record{};
    wyse::qb_getAnyExpressionSourceInfo(expression, &record);
    // The brackets a subquery source would have are added to the text itself: "select a from" is
    // stored as "(select a from)".
    const QByteArray text = (QLatin1Char('(') + Text + QLatin1Char(')')).toUtf8();
    record.expression = text.constData();
    record.alias = alias.constData();
    wyse::qb_setAnyExpressionSourceInfo(expression, &record);
    // The subquery component leaves the query here, so its entry must go as well.
    FNewSubqueryDictionary.remove(source);
    ModifyRowComponent(item, expression, 1);
}

// Opens the row's subquery as the layer being edited.
void TQBSQLFromNestedList::EnterSubquery(TNestedListRow *Row)
{
    auto *node = Row ? dynamic_cast<TQBNestedListSubqueryDataNode *>(Row->DataNode()) : nullptr;
    if (!node)
        return;
    const qint32 depth = wyse::qb_getLayerDepth(FQBEngineHandle);
    void *statement = node->SubqueryComponentHandle();
    // A subquery that has no statement yet gets a new one, stored in its source first. Otherwise
    // the layer would edit a statement that is not part of the query.
    if (!statement) {
        statement = wyse::qb_createStatement(FQBEngineHandle);
        TQBSQLSubquerySourceComponent record{};
        wyse::qb_getSubquerySourceInfo(node->ComponentHandle(), &record);
        record.statement = statement;
        wyse::qb_setSubquerySourceInfo(node->ComponentHandle(), &record);
    }
    QString layerName = node->Alias();
    // A subquery without alias is named by its depth, in brackets: at depth 1 the %d of the
    // localized caption becomes 2.
    if (layerName.isEmpty())
        layerName = QLatin1Char('(') + QString(Localization::rsQBSubqueryLayer).replace(QStringLiteral("%d"), QString::number(depth + 1)) +
                    QLatin1Char(')');
    const QByteArray name = layerName.toUtf8();
    // A local copy lets the lambda capture the handle alone, without the list.
    void *engine = FQBEngineHandle;
    ModifySource([engine, statement, name] {
        wyse::qb_enterSubqueryLayer(engine, statement, name.constData());
        return true;
    });
}

// ---- Row events -----------------------------------------------------------------------------------------------

bool TQBSQLFromNestedList::StartsSourceList(int Index) const
{
    // True for a position where a source stands without a join: the top of the list, or the first
    // row inside a bracket. Index must belong to an existing row unless it is 0 or less.
    if (Index <= 0)
        return true;
    auto *above = dynamic_cast<TQBNestedListDataNode *>(DisplayRows().value(Index - 1)->DataNode());
    auto *here = dynamic_cast<TQBNestedListDataNode *>(DisplayRows().value(Index)->DataNode());
    // A step inwards means the row above opens the bracket. A bracket at level 0 with this row at
    // level 1 gives true; two rows at level 1 give false, and a source put there needs a join.
    return above && here && above->IndentLevel() < here->IndentLevel();
}

void TQBSQLFromNestedList::SourceValueClick(TNestedListRow *Row, QWidget *Label)
{
    auto *frame = new TQBSourceSelectionFrame(Row, FQBEngineHandle);
    // The popup starts from the row's present source.
    frame->SetDefaultComponentHandle(RowComponent(Row));
    showRowPopup<TQBSourceSelectionFrame>(this, frame, Row, PopupPointBelow(Label), [this](auto *f, auto *row) {
        // A popup closed without a usable choice gives null, and the row stays as it was.
        if (void *component = f->ObtainComponent()) {
            MaintainRowIndex(row->RowIndex());
            ReplaceRowSource(row, component);
        }
    });
}

void TQBSQLFromNestedList::AliasValueClick(TNestedListRow *Row, QWidget *Label)
{
    auto *frame = new TQBTextEditFrame(Row);
    frame->SetDefaultText(rowAlias(Row));
    showRowPopup<TQBTextEditFrame>(this, frame, Row, PopupPointBelow(Label), [this](auto *f, auto *row) {
        MaintainRowIndex(row->RowIndex());
        UpdateRowAlias(row, f->ObtainText());
    });
}

// Builds the join type chooser for changing a join, with the row's own values, and for adding a
// bracket, where the callers pass an inner join.
TQBJoinTypeListFrame *TQBSQLFromNestedList::NewJoinTypeFrame(TNestedListRow *Row, quint8 JoinType,
                                                             const QString &CustomJoinString) const
{
    auto *frame = new TQBJoinTypeListFrame(Row);
    frame->SetDefaultJoinType(JoinType);
    frame->SetDefaultCustomJoinString(CustomJoinString);
    frame->SetDatabaseType(wyse::qb_getDatabaseType(FQBEngineHandle));
    return frame;
}

TQBJoinSourceSelectionFrame *TQBSQLFromNestedList::NewJoinSourceFrame(TNestedListRow *Row) const
{
    auto *frame = new TQBJoinSourceSelectionFrame(Row, FQBEngineHandle);
    frame->SetDatabaseType(wyse::qb_getDatabaseType(FQBEngineHandle));
    // A newly added source is joined by an inner join unless the user picks another type.
    frame->SetDefaultJoinType(JoinTypeINNER_JOIN);
    return frame;
}

void TQBSQLFromNestedList::JoinValueClick(TNestedListRow *Row, QWidget *Label)
{
    auto *node = joinNode(Row);
    // A row without join data opens the chooser with the undefined type and no custom text.
    TQBJoinTypeListFrame *frame = NewJoinTypeFrame(Row, node ? node->JoinType() : quint8(JoinTypeUNDEF),
                                                   node ? node->CustomJoinString() : QString());
    showRowPopup<TQBJoinTypeListFrame>(this, frame, Row, PopupPointBelow(Label), [this](auto *f, auto *row) {
        MaintainRowIndex(row->RowIndex());
        UpdateRowJoinValue(row, f->ObtainJoinType(), f->ObtainCustomJoinString());
    });
}

void TQBSQLFromNestedList::JoinConditionValueClick(TNestedListRow *Row, QWidget *Label)
{
    auto *node = joinNode(Row);
    if (!node)
        return;
    if (!node->IsUsingMode()) {
        // The ON condition is edited in place: the popup's list changes the
        // engine itself, and the rows follow once it closes.
        auto *frame = new TQBJoinConditionFrame(Row, FQBEngineHandle, node->ComponentHandle());
        // The row's index in the layout tells the engine which sources the condition may refer to.
        // The vector belongs to the caller and is freed right after it is handed over, so the
        // frame must not hold on to it.
        void *related = wyse::qb_getRelatedSourceComponents(FQBComponentsListLayoutHandle, Row->RowIndex());
        frame->SetRelatedSourceComponentsVector(related);
        wyse::qb_freeComponentVector(related);
        // The frame is not read here, because its changes are already in the engine; what remains
        // is to show them.
        showRowPopup<TQBJoinConditionFrame>(this, frame, Row, PopupPointBelow(Label), [this](auto *, auto *row) {
            MaintainRowIndex(row->RowIndex());
            ReloadRows();
            RefreshState();
        });
        return;
    }
    // A USING clause is plain text, edited in a memo that checks it as a column list and written
    // back on OK.
    auto *frame = new TQBMemoEditFrame(Row);
    frame->SetDefaultText(ObtainUsingConditionText(node->ComponentHandle()));
    frame->SetChecksColumnList(true);
    showRowPopup<TQBMemoEditFrame>(this, frame, Row, PopupPointBelow(Label), [this](auto *f, auto *row) {
        MaintainRowIndex(row->RowIndex());
        UpdateRowUsingCondition(row, f->ObtainText());
    });
}

void TQBSQLFromNestedList::AddSourceClick(TNestedListRow *Row, QWidget *Button)
{
    // A dummy row marks an empty list, so the source chosen is its first and the popup offers no
    // join.
    if (dynamic_cast<TQBNestedListDummyRow *>(Row)) {
        auto *frame = new TQBSourceSelectionFrame(Row, FQBEngineHandle);
        showRowPopup<TQBSourceSelectionFrame>(this, frame, Row, PopupPointBelow(Button), [this](auto *f, auto *row) {
            if (void *component = f->ObtainComponent()) {
                MaintainRowIndex(row->RowIndex());
                InsertSourceAfterRow(component, row->RowIndex());
            }
        });
        return;
    }
    showRowPopup<TQBJoinSourceSelectionFrame>(
        this, NewJoinSourceFrame(Row), Row, PopupPointBelow(Button), [this](auto *f, auto *row) {
            if (void *component = f->ObtainComponent()) {
                // Two rows are added below this one, the join and then the source. From row 4 the
                // join lands at 5 and the new source at 6, which is the row to keep.
                MaintainRowIndex(row->RowIndex() + 2);
                InsertJoinedSourceAfterRow(component, f->ObtainJoinType(), f->ObtainCustomJoinString(),
                                           row->RowIndex());
            }
        });
}

void TQBSQLFromNestedList::AddBracketClick(TNestedListRow *Row, QWidget *Button)
{
    if (dynamic_cast<TQBNestedListDummyRow *>(Row)) {
        // The bracket takes the dummy's place, so the row after it is the first one inside. No
        // popup is needed, as there is no join to choose.
        MaintainRowIndex(Row->RowIndex() + 1);
        InsertSourceAfterRow(wyse::qb_createSourceBracket(), Row->RowIndex());
        return;
    }
    showRowPopup<TQBJoinTypeListFrame>(
        this, NewJoinTypeFrame(Row, JoinTypeINNER_JOIN, QString()), Row, PopupPointBelow(Button),
        [this](auto *f, auto *row) {
            // One row further than for a plain source: from row 4 the join is at 5, the opening
            // bracket at 6 and its first inner row at 7.
            MaintainRowIndex(row->RowIndex() + 3);
            InsertJoinedSourceAfterRow(wyse::qb_createSourceBracket(), f->ObtainJoinType(),
                                       f->ObtainCustomJoinString(), row->RowIndex());
        });
}

// ---- Right-click menu -----------------------------------------------------------------------------------------

TNestedListRow *TQBSQLFromNestedList::FirstSelectedRow() const
{
    const QList<int> selection = SortedSelection();
    // The selection is sorted, so its first entry is the topmost row; an index past the end gives
    // null.
    return selection.isEmpty() ? nullptr : DisplayRows().value(selection.first());
}

QPoint TQBSQLFromNestedList::MenuPoint() const
{
    TNestedListRow *row = FirstSelectedRow();
    // Popups opened from the menu have no clicked label to hang from, so they go below the row, or
    // to the mouse when nothing is selected.
    return row ? PopupPointBelow(row) : QCursor::pos();
}

void TQBSQLFromNestedList::RightClickMenuPopup()
{
    const QList<int> selection = SortedSelection();
    TNestedListRow *first = FirstSelectedRow();
    // The menu is built anew each time it opens, because its entries depend on the selected row.
    // Clearing it also deletes the old actions and with them their connections.
    FRightClickMenu->clear();
    auto add = [this](const QString &caption, bool enabled, void (TQBSQLFromNestedList::*action)()) {
        QAction *item = FRightClickMenu->addAction(caption);
        item->setEnabled(enabled);
        // The action is a pointer to a member function, which lets methods of the base class, such
        // as GroupAction, be passed as well.
        QObject::connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
    };
    const bool any = first != nullptr;
    // Inserting puts the new source before the selected row, which is not offered on a closing
    // bracket.
    add(Localization::rsTriggerInsert, any && !dynamic_cast<TQBNestedListCloseBracketRow *>(first), &TQBSQLFromNestedList::InsertAction);
    add(Localization::rsFilterInsertBracket, any && !dynamic_cast<TQBNestedListCloseBracketRow *>(first),
        &TQBSQLFromNestedList::InsertBracketAction);
    // A dummy row has nothing to remove, and a join is taken away with the delete button or key
    // instead.
    add(Localization::rsConnEdRemove, any && !dynamic_cast<TQBNestedListDummyRow *>(first) && !isJoinRow(first),
        &TQBSQLFromNestedList::RemoveAction);
    // The next entries depend on the kind of the topmost row. With nothing selected the casts give
    // null and none of them is added.
    if (dynamic_cast<TQBNestedListSubqueryRow *>(first)) {
        FRightClickMenu->addSeparator();
        add(Localization::rsQBEditSQL, true, &TQBSQLFromNestedList::EditSQLAction);
    } else if (dynamic_cast<TQBNestedListAnyExpressionRow *>(first)) {
        FRightClickMenu->addSeparator();
        add(Localization::rsQBConvertToSubquery, true, &TQBSQLFromNestedList::ConvertToSubqueryAction);
    } else if (auto *join = joinNode(first)) {
        FRightClickMenu->addSeparator();
        // The caption names the mode the join will change to, not the one it has: a USING join
        // offers ON.
        add(QString(Localization::rsQBClearAndConvertToClause)
                .replace(QStringLiteral("%s"), join->IsUsingMode() ? QStringLiteral("ON") : QStringLiteral("USING")),
            true, &TQBSQLFromNestedList::ConvertJoinConditionAction);
    }
    FRightClickMenu->addSeparator();
    // Grouping looks at the whole selection, not just at the topmost row as the entries above do.
    add(Localization::rsGroupWithBracket, CanGroupRows(selection), &TQBNestedList::GroupAction);
    add(Localization::rsUngroup, CanUngroupRows(selection), &TQBNestedList::UngroupAction);
    UpdateRowsUI();
}

// Inserts before the selected row, where AddSourceClick inserts after it.
void TQBSQLFromNestedList::InsertAction()
{
    TNestedListRow *row = FirstSelectedRow();
    if (!row)
        return;
    // The first place of a list takes a source without a join; elsewhere the popup asks for the
    // join type too.
    if (StartsSourceList(row->RowIndex())) {
        auto *frame = new TQBSourceSelectionFrame(row, FQBEngineHandle);
        showRowPopup<TQBSourceSelectionFrame>(this, frame, row, MenuPoint(), [this](auto *f, auto *target) {
            if (void *component = f->ObtainComponent()) {
                // The new source takes over the target's index and pushes the target down.
                MaintainRowIndex(target->RowIndex());
                InsertSourceBeforeRow(component, target->RowIndex());
            }
        });
        return;
    }
    showRowPopup<TQBJoinSourceSelectionFrame>(this, NewJoinSourceFrame(row), row, MenuPoint(),
                                              [this](auto *f, auto *target) {
                                                  if (void *component = f->ObtainComponent()) {
                                                      MaintainRowIndex(target->RowIndex() + 2);
                                                      InsertJoinedSourceBeforeRow(component, f->ObtainJoinType(),
                                                                                  f->ObtainCustomJoinString(),
                                                                                  target->RowIndex());
                                                  }
                                              });
}

void TQBSQLFromNestedList::InsertBracketAction()
{
    TNestedListRow *row = FirstSelectedRow();
    if (!row)
        return;
    const int index = row->RowIndex();
    if (StartsSourceList(index)) {
        // The bracket lands at index, so the row kept is the one right after it.
        MaintainRowIndex(index + 1);
        InsertSourceBeforeRow(wyse::qb_createSourceBracket(), index);
        return;
    }
    showRowPopup<TQBJoinTypeListFrame>(this, NewJoinTypeFrame(row, JoinTypeINNER_JOIN, QString()), row, MenuPoint(),
                                       [this](auto *f, auto *target) {
                                           MaintainRowIndex(target->RowIndex() + 3);
                                           // The bracket is created only on OK, so a cancelled
                                           // popup leaves no unused component behind.
                                           InsertJoinedSourceBeforeRow(wyse::qb_createSourceBracket(),
                                                                       f->ObtainJoinType(),
                                                                       f->ObtainCustomJoinString(), target->RowIndex());
                                       });
}

void TQBSQLFromNestedList::RemoveAction()
{
    TNestedListRow *row = FirstSelectedRow();
    if (!row)
        return;
    // A join row is removed as a join, so that its source stays, just as in DeleteFirstSelected.
    if (isJoinRow(row)) {
        SelectRow(row);
        RemoveRowJoin(row);
        return;
    }
    MaintainRowIndex(row->RowIndex());
    DeleteSelectedRows();
}

void TQBSQLFromNestedList::EditSQLAction()
{
    TNestedListRow *row = FirstSelectedRow();
    auto *node = row ? dynamic_cast<TQBNestedListSubqueryDataNode *>(row->DataNode()) : nullptr;
    if (!node)
        return;
    auto *frame = new TQBMemoEditFrame(row);
    // Line ends are made uniform on the way into the editor and again on the way out, since the
    // text may come back with either kind.
    frame->SetDefaultText(crlf(node->SubqueryString()));
    showRowPopup<TQBMemoEditFrame>(this, frame, row, MenuPoint(), [this](auto *f, auto *target) {
        MaintainRowIndex(target->RowIndex());
        UpdateRowSubquerySQL(target, crlf(f->ObtainText()));
    });
}

void TQBSQLFromNestedList::ConvertToSubqueryAction()
{
    TNestedListRow *row = FirstSelectedRow();
    auto *node = row ? dynamic_cast<TQBNestedListAnyExpressionDataNode *>(row->DataNode()) : nullptr;
    if (!node)
        return;
    // If no subquery can be made from the expression's text, the result is null and the row
    // remains an expression. Otherwise ReplaceRowSource also takes over the alias.
    if (void *source = CreateSubquerySourceFromSQL(FQBEngineHandle, node->Expression(), true)) {
        MaintainRowIndex(row->RowIndex());
        ReplaceRowSource(row, source);
    }
}

void TQBSQLFromNestedList::ConvertJoinConditionAction()
{
    TNestedListRow *row = FirstSelectedRow();
    auto *node = joinNode(row);
    if (!node)
        return;
    MaintainRowIndex(row->RowIndex());
    // Switches to the other mode, the one the menu caption named; the present condition is lost in
    // the process.
    ConvertRowJoinCondition(row, !node->IsUsingMode());
}

// ---- Pane -----------------------------------------------------------------------------------------------------

TQBSQLFromNestedListFrame::TQBSQLFromNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBSourceSelectionNestedListFrame(AOwner, QBEngineHandle)
{
    // The frame supplies the surroundings and the list does the work; both use the same engine
    // handle.
    SetList(new TQBSQLFromNestedList(this, QBEngineHandle));
}
