/*
 * Shows one relation's conditions from a component vector in which each join is followed by the
 * conditions it owns. BuildDataNodes turns that vector into separator and condition rows and
 * records in FJoinOfCondition which join owns each condition. There is one layout for all joins,
 * so FJoinComponentHandle and the layout stand for whichever join was bound last; row edits look
 * up the owner and bind again before they touch a layout item. Changes come back through
 * HandleTopLevelQueryComponentElementModified, which refetches or patches the vector and then
 * rebuilds the rows.
 */
#include "QBJoinFieldConditionFrame.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "QBColumnSelectionFrame.h"
#include "QBPopupForm.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace {

// Copies the handles out first, so that a loop over them is not upset when the engine vector
// changes meanwhile. A null vector gives an empty result.
std::vector<void *> vectorItems(void *vector)
{
    std::vector<void *> all;
    const qint32 count = vector ? wyse::qb_getComponentVectorCount(vector) : 0;
    for (qint32 i = 0; i < count; ++i)
        all.push_back(wyse::qb_getComponentVectorItem(vector, i));
    return all;
}

} // namespace

// ---- Separator ------------------------------------------------------------------------------------------------

TQBNestedListJoinSeparatorDataNode::TQBNestedListJoinSeparatorDataNode(void *JoinComponentHandle)
    : FJoinHandle(JoinComponentHandle)
{
}

// The type is read only from a handle that really is a join; for a null handle or another kind
// FJoinType stays JoinTypeUNDEF.
void TQBNestedListJoinSeparatorDataNode::FetchProperties()
{
    TQBNestedListDataNode::FetchProperties();
    if (FJoinHandle && wyse::qb_getComponentType(FJoinHandle) == QBKindJoin) {
        TQBSQLJoinSourceNodeComponent record{};
        wyse::qb_getJoinInfo(FJoinHandle, &record);
        FJoinType = record.joinType;
    }
}

TQBNestedListJoinSeparatorRow::TQBNestedListJoinSeparatorRow(QWidget *AOwner) : TQBNestedListRow(AOwner)
{
    // A separator carries no condition, so it can neither be moved nor take a drop.
    FAllowDrag = false;
    FAllowDrop = false;
    FLine1 = new QWidget(this);
    FLine2 = new QWidget(this);
    for (QWidget *line : {FLine1, FLine2}) {
        // A plain QWidget paints its Window colour only with auto-fill on; the two lines are
        // nothing but such filled widgets.
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Mid));
        line->setPalette(palette);
    }
    FJoinImage = new QLabel(this);
    FJoinImage->setObjectName(QStringLiteral("JoinImage"));
}

void TQBNestedListJoinSeparatorRow::UpdateTexts()
{
    auto *node = dynamic_cast<TQBNestedListJoinSeparatorDataNode *>(DataNode());
    // The picture is loaded once per row. A join whose type changes gets its new picture because a
    // reload makes new nodes and rows, not through this method.
    if (!node || !FJoinImage->pixmap().isNull())
        return;
    // The size is fixed before loading because UpdateLayout takes the image's width to work out
    // the line lengths.
    FJoinImage->resize(Scale(16), Scale(16));
    TImageLoadFunctions::LoadImageFromResourceName(this, FJoinImage, ObtainJoinTypeImageName16(node->JoinType()), false,
                                                   true);
    FJoinImage->setToolTip(ObtainJoinTypeName(node->JoinType()));
}

void TQBNestedListJoinSeparatorRow::UpdateLayout()
{
    TQBNestedListRow::UpdateLayout();
    const int c = ObtainContentLeft();
    const int image = FJoinImage->width();
    // The 10 is the two gaps of 5 beside the picture. With a width of 360, a picture of 16 and c
    // at 20, each line gets (360 - 16 - 40 - 10) / 2 = 147; the picture then starts at 172 and the
    // second line runs from 193 to 340, 20 short of the edge. In a very narrow row the lines
    // shrink to 0.
    const int lineWidth = std::max(0, (width() - image - 2 * c - 10) / 2);
    FLine1->setGeometry(c, height() / 2, lineWidth, std::max(1, Scale(1)));
    // QRect::right() is the last pixel inside, hence the + 1 before the gap.
    FJoinImage->move(FLine1->geometry().right() + 1 + 5, (height() - FJoinImage->height()) / 2);
    FLine2->setGeometry(FJoinImage->geometry().right() + 1 + 5, height() / 2, lineWidth, FLine1->height());
}

void TQBNestedListJoinSeparatorRow::resizeEvent(QResizeEvent *event)
{
    TQBNestedListRow::resizeEvent(event);
    UpdateLayout();
}

// ---- List -----------------------------------------------------------------------------------------------------

TQBJoinFieldConditionNestedList::TQBJoinFieldConditionNestedList(QWidget *AOwner, void *QBEngineHandle,
                                                                 void *JoinComponentHandle,
                                                                 void *CompareConditionHandle)
    : TQBSQLWhereNestedList(AOwner, QBEngineHandle), FJoinComponentHandle(JoinComponentHandle),
      FCompareConditionHandle(CompareConditionHandle), FConditionVector(wyse::qb_createComponentVector())
{
    // Marked once the rows stand: a reload selects rows while it rebuilds.
    OnSelectionChange = [this](QObject *) {
        // With this as the timer's context, a call still pending when the list is destroyed is
        // dropped. The selection is read when the timer fires, not when the change was reported.
        QTimer::singleShot(0, this, [this] { HandleSelectionChange(); });
    };
}

TQBJoinFieldConditionNestedList::~TQBJoinFieldConditionNestedList()
{
    wyse::qb_freeComponentVector(FConditionVector);
}

void TQBJoinFieldConditionNestedList::BindLayout()
{
    // Binds whatever join FJoinComponentHandle names at the moment, so callers set that field
    // first.
    wyse::qb_setLayoutJoinCondition(FQBComponentsListLayoutHandle, FJoinComponentHandle);
}

void TQBJoinFieldConditionNestedList::RefreshInvalidReasonMap()
{
    // Without a join there is no map, and BuildDataNodes then sets no invalid reasons at all.
    wyse::qb_freeInvalidReasonMap(FComponentInvalidReasonMap);
    FComponentInvalidReasonMap = FJoinComponentHandle ? wyse::qb_createJoinConditionInvalidReasonMap(
                                                            FJoinComponentHandle, ObtainClauseKind(), FQBEngineHandle, this)
                                                      : nullptr;
}

void TQBJoinFieldConditionNestedList::FetchConditionVector()
{
    // Cleared before the test, so a list that has lost its compare condition ends up with an empty
    // vector instead of the previous conditions.
    wyse::qb_clearComponentVector(FConditionVector);
    if (FCompareConditionHandle)
        wyse::qb_getRelationConditions(FQBEngineHandle, FCompareConditionHandle, FConditionVector);
}

void TQBJoinFieldConditionNestedList::PrepareShow()
{
    // BuildDataNodes reads both the vector and the reason map, so they are brought up to date
    // before the base class goes on.
    FetchConditionVector();
    RefreshInvalidReasonMap();
    TQBSQLWhereNestedList::PrepareShow();
}

// Walks the vector in order: a join opens a group, and the conditions after it belong to it until
// the next join. J1, c1, c2, J2, c3 gives five nodes, with c1 and c2 mapped to J1 and c3 to J2.
void TQBJoinFieldConditionNestedList::BuildDataNodes()
{
    RootNode()->RemoveAllChildNodes(true);
    // Emptied ahead of the early return, so that no condition keeps a join once the relation is
    // gone.
    FJoinOfCondition.clear();
    if (!FCompareConditionHandle)
        return;
    const qint32 type = wyse::qb_getDatabaseType(FQBEngineHandle);
    const qint32 version = wyse::qb_getDatabaseVersion(FQBEngineHandle);
    const QString schema = TakeEngineString(wyse::qb_getCurrentSchema(FQBEngineHandle));
    // The loop borrows FJoinComponentHandle to bind each group's join; the list's own one is put
    // back at the end.
    void *keep = FJoinComponentHandle;
    void *join = nullptr;
    for (void *item : vectorItems(FConditionVector)) {
        const qint32 kind = item ? wyse::qb_getComponentType(item) : 0;
        if (kind == QBKindJoin) {
            join = item;
            auto *separator = new TQBNestedListJoinSeparatorDataNode(item);
            separator->FetchProperties();
            RootNode()->AddChildNode(separator);
            continue;
        }
        // Null items have kind 0 and are skipped here, as is a condition that comes before any
        // join, since it would have no layout to be looked up in.
        if ((kind != QBKindExpression && kind != QBKindCompareCondition) || !join)
            continue;
        // The condition's row of its own join's layout gives its properties.
        FJoinOfCondition.insert(item, join);
        FJoinComponentHandle = join;
        BindLayout();
        const qint32 row = FindLayoutRowOf(FQBComponentsListLayoutHandle, item);
        // A condition missing from its join's layout gets no row, though its entry in
        // FJoinOfCondition stays.
        if (row < 0)
            continue;
        auto *condition = new TQBNestedListConditionDataNode;
        condition->SetDBType(type);
        condition->SetDBVersion(version);
        condition->SetCurrentSchema(schema);
        condition->SetLayoutItemHandle(wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, row));
        condition->FetchProperties();
        if (FComponentInvalidReasonMap) {
            // Each side is looked up by its own component, so one value can be marked while the
            // other is not; reason is used only when the lookup succeeds.
            qint32 reason = -1;
            if (void *left = condition->LeftValueComponentHandle();
                left && wyse::qb_lookupInvalidReason(FComponentInvalidReasonMap, left, &reason))
                condition->SetLeftValueInvalidReason(reason);
            if (void *right = condition->RightValueComponentHandle();
                right && wyse::qb_lookupInvalidReason(FComponentInvalidReasonMap, right, &reason))
                condition->SetRightValueInvalidReason(reason);
        }
        RootNode()->AddChildNode(condition);
    }
    // Leaves the layout on the list's own join instead of the last one walked. The item handles in
    // the nodes were taken under other bindings, which is why BindLayoutToRowJoin fetches the item
    // anew before an edit.
    FJoinComponentHandle = keep;
    BindLayout();
}

void TQBJoinFieldConditionNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    if (!DataNode || DataNode->IsRootNode())
        return;
    // Separator nodes exist only in this list, so their row is made here and the remaining nodes
    // go to the base class.
    if (dynamic_cast<TQBNestedListJoinSeparatorDataNode *>(DataNode)) {
        AppendRow(new TQBNestedListJoinSeparatorRow(this), DataNode);
        return;
    }
    TQBSQLWhereNestedList::DrawDataNode(DataNode);
}

TQBNestedListConditionRow *TQBJoinFieldConditionNestedList::CreateConditionRow()
{
    auto *row = new TQBNestedListFieldConditionRow(this);
    // Wraps a click step so that the layout is on the clicked row's join before the step runs. The
    // sender reaches the step as a widget, or as null when it is none; the value steps place their
    // popup below it.
    const auto bound = [this, row](auto step) {
        return [this, row, step](QObject *sender) {
            BindLayoutToRowJoin(row);
            step(qobject_cast<QWidget *>(sender));
        };
    };
    row->SetOnNegatorClick(bound([this, row](QWidget *) { NegatorClick(row); }));
    row->SetOnLogicalOperatorClick(bound([this, row](QWidget *) { LogicalOperatorClick(row); }));
    row->SetOnCompareOperatorClick(bound([this, row](QWidget *label) { CompareOperatorClick(row, label); }));
    row->SetOnLeftValueClick(bound([this, row](QWidget *label) {
        auto *node = conditionNode(row);
        if (!node)
            return;
        ShowPopup(NewColumnFrame(row, expressionElement(node->LeftValueComponentHandle())),
                  [this, row](QObject *popup) {
                      auto *frame = PopupFrameOf<TQBColumnSelectionFrame>(popup);
                      // The popup answers later, and a reload in between may have replaced the
                      // rows, so the captured pointer is only compared with the displayed rows
                      // before it is used.
                      void *component = frame ? frame->ObtainComponent() : nullptr;
                      if (!component || !DisplayRows().contains(row))
                          return;
                      // Bound once more, because the layout may have moved to another join while
                      // the popup was open.
                      BindLayoutToRowJoin(row);
                      MaintainRowIndex(row->RowIndex());
                      UpdateRowLeftValue(row, component);
                  },
                  PopupPointBelow(label));
    }));
    row->SetOnRightValueClick(bound([this, row](QWidget *label) {
        auto *node = conditionNode(row);
        if (!node)
            return;
        // Between and list values are not edited here.
        const qint32 op = node->CompareOperator();
        // The test is a range over the operator constants, so an operator numbered between these
        // two is refused as well.
        if (op >= CompareOpBetween && op <= CompareOpNotInList)
            return;
        ShowPopup(NewColumnFrame(row, expressionElement(node->RightValueComponentHandle())),
                  [this, row](QObject *popup) {
                      auto *frame = PopupFrameOf<TQBColumnSelectionFrame>(popup);
                      if (!frame || !DisplayRows().contains(row))
                          return;
                      BindLayoutToRowJoin(row);
                      UpdateRowRightValue(row, frame->ObtainComponent());
                  },
                  PopupPointBelow(label));
    }));
    // Not wrapped in bound: the selection may span several joins, and RemoveCondition binds the
    // layout for each condition by itself.
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

TQBColumnSelectionFrame *TQBJoinFieldConditionNestedList::NewColumnFrame(TNestedListRow *Row, void *DefaultComponent)
{
    TQBColumnSelectionFrame *frame = TQBSQLWhereNestedList::NewColumnFrame(Row, DefaultComponent);
    // Only the source of the field chosen now is offered; the vector lives
    // as long as the frame.
    void *sources = wyse::qb_createComponentVector();
    // A value that is no field column, or a field without a parent source, leaves the vector
    // empty; the frame is given it all the same.
    if (DefaultComponent && wyse::qb_getComponentType(DefaultComponent) == QBKindFieldColumn) {
        TQBSQLFieldColumnComponent field{};
        wyse::qb_getFieldColumnInfo(DefaultComponent, &field);
        if (field.parentRef)
            wyse::qb_appendComponentVector(sources, field.parentRef);
    }
    frame->SetSourceComponentsVector(sources);
    // The connection has no receiver object, so the vector is freed with the frame even if this
    // list is destroyed earlier.
    QObject::connect(frame, &QObject::destroyed, [sources] { wyse::qb_freeComponentVector(sources); });
    return frame;
}

// Must run before a layout item of the row is used. It finds the owning join through
// FJoinOfCondition, binds the layout to it and gives the node the item the condition has under
// this binding.
void TQBJoinFieldConditionNestedList::BindLayoutToRowJoin(TNestedListRow *Row)
{
    auto *node = conditionNode(Row);
    void *component = node ? node->ComponentHandle() : nullptr;
    void *join = component ? FJoinOfCondition.value(component) : nullptr;
    if (!join)
        return; // a condition found in no join leaves the layout as it is
    FJoinComponentHandle = join;
    BindLayout();
    const qint32 row = FindLayoutRowOf(FQBComponentsListLayoutHandle, component);
    if (row >= 0)
        node->SetLayoutItemHandle(wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, row));
}

// Changes only the vector and the handle, not the query. With J1, c1, c2 and c1 as the compare
// condition, forgetting c1 moves the handle to c2, while forgetting c2 leaves it on c1.
void TQBJoinFieldConditionNestedList::ForgetCondition(void *Condition)
{
    wyse::qb_removeComponentVectorItem(FConditionVector, Condition);
    if (Condition != FCompareConditionHandle)
        return;
    FCompareConditionHandle = nullptr;
    // Only a comparison can take over; a plain expression left in the vector does not.
    for (void *item : vectorItems(FConditionVector))
        if (item && wyse::qb_getComponentType(item) == QBKindCompareCondition) {
            FCompareConditionHandle = item;
            return;
        }
    // With no comparison left the null handle makes BuildDataNodes stop early, so the list becomes
    // empty.
    wyse::qb_clearComponentVector(FConditionVector);
}

// Goes by the component, not by a row: the join comes from FJoinOfCondition, and the layout row is
// searched afresh after binding.
void TQBJoinFieldConditionNestedList::RemoveCondition(void *Condition)
{
    void *join = FJoinOfCondition.value(Condition);
    if (!join)
        return;
    FJoinComponentHandle = join;
    BindLayout();
    const qint32 row = FindLayoutRowOf(FQBComponentsListLayoutHandle, Condition);
    if (row >= 0)
        wyse::qb_removeLayoutItem(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                                  wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, row));
}

void TQBJoinFieldConditionNestedList::DeleteRowAtIndex(int Index)
{
    DeleteRowsAtIndexes({Index});
}

void TQBJoinFieldConditionNestedList::DeleteRowsAtIndexes(const QList<int> &Indexes)
{
    // The conditions are taken first and removed one by one by what they
    // are: each removal rebuilds the rows, so a row index taken before it
    // would name another condition after it.
    QList<void *> conditions;
    for (int index : Indexes)
        if (index >= 0 && index < DisplayRows().size())
            if (auto *node = conditionNode(DisplayRows()[index]))
                conditions << node->ComponentHandle();
    for (void *condition : conditions) {
        // Forgotten before it is removed: the event for a change sent by this list does not
        // refetch the vector, so a condition still in it would be used again in the rebuild.
        ForgetCondition(condition);
        RemoveCondition(condition);
    }
}

void TQBJoinFieldConditionNestedList::UpdateRowCompareOperator(TNestedListRow *Row, qint32 CompareOperator)
{
    BindLayoutToRowJoin(Row);
    // The old component and its layout row are noted before the base class makes the change,
    // because AdoptReplacement needs both when the engine's event arrives during that call.
    FReplaced = RowComponent(Row);
    FReplacedRow = FindLayoutRowOf(FQBComponentsListLayoutHandle, FReplaced);
    TQBSQLWhereNestedList::UpdateRowCompareOperator(Row, CompareOperator);
    // An operator change that keeps the component leaves FReplaced set; clearing it stops a later
    // edit from being taken for a replacement.
    FReplaced = nullptr;
}

void TQBJoinFieldConditionNestedList::AdoptReplacement()
{
    // An expression turned into a comparison (or back) is a new component
    // in the old one's row: it takes the old one's place in the relation,
    // and in the handle the relation is fetched from.
    if (!FReplaced || FReplacedRow < 0 || FReplacedRow >= wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle))
        return;
    TQBLayoutItemInfo info{};
    wyse::qb_getLayoutItemInfo(wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, FReplacedRow), &info);
    // The same component in the row means the condition was changed in place and nothing has to be
    // adopted.
    if (!info.component || info.component == FReplaced)
        return;
    const std::vector<void *> items = vectorItems(FConditionVector);
    // The layout row and the vector position differ, since the vector also holds the joins. In J1,
    // c1, c2 the condition c2 may be in layout row 1, but its place in the vector is 2.
    const auto at = std::find(items.begin(), items.end(), FReplaced);
    if (at == items.end())
        return;
    wyse::qb_setComponentVectorItem(FConditionVector, info.component, qint32(at - items.begin()));
    // A rebuild refills this map, but the handler puts the rebuild off while a popup is open, so
    // the new component gets its join here.
    FJoinOfCondition.insert(info.component, FJoinOfCondition.value(FReplaced));
    if (FCompareConditionHandle == FReplaced)
        FCompareConditionHandle = info.component;
    // Adopted once; a further event from the same edit finds nothing to do.
    FReplaced = nullptr;
}

void TQBJoinFieldConditionNestedList::RightClickMenuPopup()
{
    QList<int> selection = SortedSelection();
    FRightClickMenu->clear();
    QList<int> conditions;
    for (int index : selection)
        if (index >= 0 && index < DisplayRows().size() && conditionNode(DisplayRows()[index]))
            conditions << index;
    // With only separators selected the menu stays empty.
    if (conditions.isEmpty())
        return;
    TNestedListRow *first = DisplayRows()[selection.first()];
    QAction *toggle = FRightClickMenu->addAction(Localization::rsToggleNegator);
    // The first selected row can be a separator with conditions after it. It has no negator, so
    // the entry is disabled while removing still works.
    toggle->setEnabled(conditionNode(first) != nullptr);
    QObject::connect(toggle, &QAction::triggered, this, [this, first] {
        // The rows may have been rebuilt while the menu was open, so the row is looked up before
        // it is used.
        if (!DisplayRows().contains(first))
            return;
        BindLayoutToRowJoin(first);
        NegatorClick(first);
    });
    FRightClickMenu->addSeparator();
    QAction *remove = FRightClickMenu->addAction(Localization::rsConnEdRemove);
    QObject::connect(remove, &QAction::triggered, this, [this, conditions] { DeleteRowsAtIndexes(conditions); });
}

// A selection holding only a separator counts as none. For the rows separator, c1, c2, selecting
// row 2 marks c2 alone, and selecting row 0 marks both conditions.
void TQBJoinFieldConditionNestedList::HandleSelectionChange()
{
    bool none = true;
    for (int index : SortedSelection())
        if (index >= 0 && index < DisplayRows().size() && conditionNode(DisplayRows()[index]))
            none = false;
    const QList<int> selection = SortedSelection();
    for (int i = 0; i < DisplayRows().size(); ++i)
        if (auto *node = conditionNode(DisplayRows()[i]))
            wyse::qb_setComponentSelected(FQBEngineHandle, node->ComponentHandle(),
                                          none || selection.contains(i) ? 1 : 0, this);
}

void TQBJoinFieldConditionNestedList::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    // Calls TQBNestedList directly and so passes by the handler of the where list in between.
    TQBNestedList::HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
    if (!wyse::qb_elementSetContains(ElementEnumSet, QBClauseFROM))
        return;
    // A change made elsewhere can alter the relation, so it is fetched again. After an own edit
    // the vector is kept, because ForgetCondition or AdoptReplacement brings it up to date.
    if (Sender != this) {
        BindLayout();
        FetchConditionVector();
    } else {
        AdoptReplacement();
    }
    // The open popup's callback holds a row and drops the choice if that row is no longer
    // displayed, so the rows are left alone until a later event.
    if (IsShowingPopup())
        return;
    RefreshInvalidReasonMap();
    ReloadRows();
    RefreshState();
}

// Left empty on purpose of overriding: what the base class does on a layer change does not happen
// in this list.
void TQBJoinFieldConditionNestedList::HandleTopLevelQueryComponentLayerChanged(void *) {}

// ---- Frame ----------------------------------------------------------------------------------------------------

TQBJoinFieldConditionFrame::TQBJoinFieldConditionFrame(QWidget *AOwner, void *QBEngineHandle,
                                                       void *JoinComponentHandle, void *CompareConditionHandle)
    : TQBPopupFrame(AOwner)
{
    FList = new TQBJoinFieldConditionNestedList(this, QBEngineHandle, JoinComponentHandle, CompareConditionHandle);
    FList->setObjectName(QStringLiteral("JoinFieldConditionList"));
    FList->SetParentFrame(this);
    resize(360, 200);
}

void TQBJoinFieldConditionFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    // There is no Qt layout in the frame, so the list is fitted by hand at each resize.
    FList->setGeometry(rect());
}
