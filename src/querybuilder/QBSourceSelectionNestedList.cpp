/*
 * Turns the layout items of the edited FROM clause into typed data nodes, maps each node type to a
 * row that a subclass creates, and derives the list's error state from the nodes. BuildDataNodes
 * reads the subquery reasons from FComponentInvalidReasonMap, so PrepareShow and ForceRefreshState
 * rebuild that map before they hand over to the base class. FNewSubqueryDictionary is shared
 * between building, which hides the mark of a subquery in it, and RefreshState, which skips such a
 * subquery.
 */
#include "QBSourceSelectionNestedList.h"

#include "Localization.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

TQBSourceSelectionNestedList::TQBSourceSelectionNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBNestedList(AOwner, QBEngineHandle)
{
    FAllowMoveRow = false;
    FAllowDrop = false;
}

void TQBSourceSelectionNestedList::BuildDataNodes()
{
    // The old nodes go first, so that a second call does not list the same items twice.
    RootNode()->RemoveAllChildNodes(true);
    const qint32 type = wyse::qb_getDatabaseType(FQBEngineHandle);
    const qint32 version = wyse::qb_getDatabaseVersion(FQBEngineHandle);
    const QString schema = TakeEngineString(wyse::qb_getCurrentSchema(FQBEngineHandle));
    // Joins and subqueries are the two kinds that get the database type, version and schema; these
    // are in place before their FetchProperties runs.
    const auto dialect = [&](TQBNestedListDialectDataNode *node) {
        node->SetDBType(type);
        node->SetDBVersion(version);
        node->SetCurrentSchema(schema);
    };
    const qint32 count = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    for (qint32 i = 0; i < count; ++i) {
        void *item = wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, i);
        TQBLayoutItemInfo info{};
        wyse::qb_getLayoutItemInfo(item, &info);
        // An item may carry no component; it then gets kind 0 and the engine is not asked about a
        // null component.
        const qint32 kind = info.component ? wyse::qb_getComponentType(info.component) : 0;
        TQBNestedListDataNode *node = nullptr;
        if (info.isPlaceholder) {
            auto *dummy = new TQBNestedListDummyDataNode;
            // The hint shows when the placeholder is the sole item. With one table and the
            // placeholder, count is 2 and the remark stays off.
            if (count == 1)
                dummy->SetRemark(Localization::rsQBClickPlusToAddTable);
            node = dummy;
        } else if (kind == QBKindObjectSource) {
            node = new TQBNestedListObjectDataNode;
        } else if (kind == QBKindJoin) {
            auto *join = new TQBNestedListJoinDataNode;
            dialect(join);
            join->SetLayoutItemHandle(item);
            join->FetchProperties();
            // An undefined join type is an error only while there is no custom join text either; a
            // join written as free text passes.
            if (join->JoinType() == JoinTypeUNDEF && join->CustomJoinString().isEmpty()) {
                join->SetInvalidReason(InvalidReasonEmptyJoinType);
                join->SetShowInvalidReason(true);
            }
            // A USING join gets no condition map here, which is why RefreshState tests the map for
            // null before it counts.
            if (!join->IsUsingMode()) {
                join->SetJoinConditionInvalidReasonMap(wyse::qb_createJoinConditionInvalidReasonMap(
                    info.component, ObtainClauseKind(), FQBEngineHandle, this));
                if (wyse::qb_getInvalidReasonMapCount(join->JoinConditionInvalidReasonMap()) > 0)
                    join->SetShowInvalidReason(true);
            }
            // Joins and subqueries are added here and skip the common tail, which would set the
            // handle and fetch the properties a second time.
            RootNode()->AddChildNode(join);
            continue;
        } else if (kind == QBKindSubquerySource) {
            auto *subquery = new TQBNestedListSubqueryDataNode;
            dialect(subquery);
            subquery->SetLayoutItemHandle(item);
            subquery->FetchProperties();
            // The value -1 means no reason, the same value RefreshState compares with.
            qint32 reason = -1;
            if (FComponentInvalidReasonMap &&
                wyse::qb_lookupInvalidReason(FComponentInvalidReasonMap, info.component, &reason))
                subquery->SetInvalidReason(reason);
            // A new subquery keeps its reason but does not show it, so the mark can appear later
            // without the reason being lost.
            subquery->SetShowInvalidReason(!FNewSubqueryDictionary.contains(info.component));
            RootNode()->AddChildNode(subquery);
            continue;
        } else if (kind == QBKindSourceBracket) {
            node = new TQBNestedListOpenBracketDataNode;
        } else if (kind == QBKindAnyExpressionSource) {
            node = new TQBNestedListAnyExpressionDataNode;
        } else if (ClosesBracket(info, QBKindSourceBracket)) {
            node = new TQBNestedListCloseBracketDataNode;
        }
        // An item of a kind not handled above gets no node, so the root can have fewer children
        // than the layout has items.
        if (!node)
            continue;
        node->SetLayoutItemHandle(item);
        node->FetchProperties();
        RootNode()->AddChildNode(node);
    }
}

// Picks the row by the node's dynamic type. The root, a null node and a node of an unlisted type
// add no row.
void TQBSourceSelectionNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    if (!DataNode || DataNode->IsRootNode())
        return;
    TQBNestedListRow *row = nullptr;
    if (dynamic_cast<TQBNestedListDummyDataNode *>(DataNode))
        row = CreateDummyRow();
    else if (dynamic_cast<TQBNestedListObjectDataNode *>(DataNode))
        row = CreateObjectRow();
    else if (dynamic_cast<TQBNestedListAnyExpressionDataNode *>(DataNode))
        row = CreateAnyExpressionRow();
    else if (dynamic_cast<TQBNestedListJoinDataNode *>(DataNode))
        row = CreateJoinRow();
    else if (dynamic_cast<TQBNestedListSubqueryDataNode *>(DataNode))
        row = CreateSubqueryRow();
    else if (dynamic_cast<TQBNestedListOpenBracketDataNode *>(DataNode))
        row = CreateOpenBracketRow();
    else if (dynamic_cast<TQBNestedListCloseBracketDataNode *>(DataNode))
        row = CreateCloseBracketRow();
    if (row)
        AppendRow(row, DataNode);
}

// The loop stops at the first invalid node, since one is enough to put the whole list into the
// error state.
void TQBSourceSelectionNestedList::RefreshState()
{
    bool invalid = false;
    for (int i = 0; i < RootNode()->ChildNodesCount() && !invalid; ++i) {
        auto *node = static_cast<TQBNestedListDataNode *>(RootNode()->GetChildNodeAtIndex(i));
        if (dynamic_cast<TQBNestedListSubqueryDataNode *>(node) &&
            FNewSubqueryDictionary.contains(node->ComponentHandle()))
            continue;
        invalid = node->InvalidReason() != -1;
        // A join without a reason of its own can still fail through its conditions: InvalidReason
        // is -1, but one entry in the map makes the list nlsError.
        if (auto *join = dynamic_cast<TQBNestedListJoinDataNode *>(node); join && !invalid)
            invalid = join->JoinConditionInvalidReasonMap() &&
                      wyse::qb_getInvalidReasonMapCount(join->JoinConditionInvalidReasonMap()) > 0;
    }
    SetState(invalid ? nlsError : nlsNormal);
}

// The old map is freed before its pointer is overwritten. Subquery nodes hold their reason as a
// plain number, so they show the new map's answers only after BuildDataNodes has run again.
void TQBSourceSelectionNestedList::RefreshInvalidReasonMap()
{
    wyse::qb_freeInvalidReasonMap(FComponentInvalidReasonMap);
    FComponentInvalidReasonMap = wyse::qb_createSourceInvalidReasonMap(FQBEngineHandle, this);
}

void TQBSourceSelectionNestedList::PrepareShow()
{
    FNewSubqueryDictionary.clear();
    RefreshInvalidReasonMap();
    TQBNestedList::PrepareShow();
}

void TQBSourceSelectionNestedList::ForceRefreshState()
{
    FNewSubqueryDictionary.clear();
    RefreshInvalidReasonMap();
    TQBNestedList::ForceRefreshState();
}

// The set holds bare component pointers of the layer just left; emptying it keeps a later
// component at a reused address from passing as new.
void TQBSourceSelectionNestedList::HandleTopLevelQueryComponentLayerChanged(void *) { FNewSubqueryDictionary.clear(); }

TQBSourceSelectionNestedListFrame::TQBSourceSelectionNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBNestedListFrame(AOwner, QBEngineHandle)
{
    // A change of the active state thus ends the leniency for new subqueries and judges the list
    // again.
    OnActiveStateChange = [this](TQBBaseFrame *) { ForceRefreshState(); };
}
