// Find and replace over the keys and values of the document tree. The search
// covers the whole document, also inside collapsed containers, and reveals
// a match by expanding its ancestors. A replace-all stays pending until
// ReplaceDone accepts it or undoes it.
#include "TreeViewVirtualNestedList.h"

#include "TreeViewVirtualNestedListRow.h"

using namespace libkorInterface;

namespace {
// Keys of array elements and values of containers are passed over, so a match is never reported in
// either.
bool searchable(const TTreeViewVirtualNestedListDataNode *node, TTreeViewRowPosition pos, bool findKey, bool findValue)
{
    if (pos == tpKey)
        return findKey && !(node->Parent() && node->Parent()->ValueType() == DatasetValueTypeArray);
    if (pos == tpValue)
        return findValue && !node->IsContainer();
    return false;
}

// An empty cell never matches.
bool matches(const TTreeViewVirtualNestedListDataNode *node, TTreeViewRowPosition pos, const QString &text,
             bool matchCase)
{
    const QString &cell = pos == tpKey ? node->Key() : node->Value();
    return !cell.isEmpty() && ContainsFindText(cell, text, matchCase);
}

// The order within a node is tpStart, tpKey, tpValue, tpEnd, and the reverse when going backward.
// tpStart and tpEnd are only the edges and hold no text.
TTreeViewRowPosition step(TTreeViewRowPosition pos, bool forward)
{
    if (forward)
        return pos == tpStart ? tpKey : pos == tpKey ? tpValue : tpEnd;
    return pos == tpEnd ? tpValue : pos == tpValue ? tpKey : tpStart;
}
} // namespace

// Walks the cells in a circle from the start cell and returns the first match, with its position
// in foundPosition. Without a match it returns null and tpNone. A start node that is null or not
// in the tree means starting at the first node.
TTreeViewVirtualNestedListDataNode *TTreeViewVirtualNestedList::searchDataNode(
    TVirtualNestedListDataNode *startNode, TTreeViewRowPosition startPosition, const QString &text, bool forward,
    bool includeStart, bool findKey, bool findValue, bool matchCase, TTreeViewRowPosition &foundPosition) const
{
    foundPosition = tpNone;
    if (text.isEmpty() || !FRootNode || FRootNode->ChildNodesCount() == 0)
        return nullptr;
    QList<TVirtualNestedListDataNode *> all;
    FRootNode->ObtainAllChildNodes(all);
    QHash<TVirtualNestedListDataNode *, TTreeViewRowPositionSet> visited;
    int index = 0;
    TTreeViewRowPosition pos = tpStart;
    if (startNode && all.contains(startNode)) {
        index = all.indexOf(startNode);
        // Without includeStart the search begins one cell further: after a match in a key, going
        // forward, with the value of the same node.
        pos = includeStart ? startPosition : step(startPosition, forward);
    }
    for (;;) {
        auto *node = static_cast<TTreeViewVirtualNestedListDataNode *>(all[index]);
        if (pos == tpKey || pos == tpValue) {
            // Each cell is recorded, searchable or not, so the walk ends after one full round. The
            // start cell comes last in that round, and a document with a single match therefore
            // finds it again.
            auto &seen = visited[node];
            if (seen.contains(pos))
                return nullptr;
            seen.insert(pos);
            if (searchable(node, pos, findKey, findValue) && matches(node, pos, text, matchCase)) {
                foundPosition = pos;
                return node;
            }
        }
        // Finishes the cells of this node before moving on to the next one.
        if ((forward && (pos == tpStart || pos == tpKey)) || (!forward && (pos == tpEnd || pos == tpValue))) {
            pos = step(pos, forward);
            continue;
        }
        if (forward) {
            index = (index + 1) % all.size();
            pos = tpStart;
        } else {
            // Adding the size keeps the index from going negative: with 5 nodes, going back from 0
            // gives (0 - 1 + 5) % 5 = 4.
            index = (index - 1 + all.size()) % all.size();
            pos = tpEnd;
        }
    }
}

// Searches from the given row to the end in the chosen direction, then wraps round, leaving out
// the row itself. With 6 rows, going backward from row 2 tries 1, 0, 5, 4, 3. A null row counts as
// index -1, so both directions cover the whole list.
TVirtualNestedListRowInfo *TTreeViewVirtualNestedList::obtainNearestDataRow(TVirtualNestedListRowInfo *rowInfo,
                                                                            bool forward) const
{
    const int at = rowInfo ? rowInfo->RowIndex : -1;
    const int count = FRowInfos.size();
    if (forward) {
        for (int i = at + 1; i < count; ++i)
            if (FRowInfos[i]->IsDataRow())
                return FRowInfos[i];
        for (int i = 0; i < at; ++i)
            if (FRowInfos[i]->IsDataRow())
                return FRowInfos[i];
    } else {
        for (int i = at - 1; i >= 0; --i)
            if (FRowInfos[i]->IsDataRow())
                return FRowInfos[i];
        for (int i = count - 1; i > at; --i)
            if (FRowInfos[i]->IsDataRow())
                return FRowInfos[i];
    }
    return nullptr;
}

// Continues from where the last match was, or from the first row. The options are stored as well,
// so they outlast the call. A failed search clears the current match but keeps the start position
// for the next one.
bool TTreeViewVirtualNestedList::FindText(const QString &searchText, bool isSearchNext, bool includeCurrentFindPos,
                                          bool findKey, bool findValue, bool matchCase, bool highlightAll)
{
    if (searchText.isEmpty() || !FRootNode || FRootNode->ChildNodesCount() == 0)
        return false;
    EndEdit();
    FTabCreatedDataNode = nullptr;
    FTextToFind = searchText;
    FFindInCaseSensitive = matchCase;
    FHighlightFindText = highlightAll;
    FFindWithKey = findKey;
    FFindWithValue = findValue;

    TVirtualNestedListRowInfo *start = FFindStartRowInfo;
    TTreeViewRowPosition position = FFindStartRowPosition;
    if (!start) {
        start = FRowInfos.value(0);
        position = tpStart;
    }
    // Only data rows can start a search. The position is set to the edge on the side the search
    // comes from, so stepping off it lands on the row's first cell in that direction and none is
    // skipped.
    if (start && !start->IsDataRow()) {
        start = obtainNearestDataRow(start, isSearchNext);
        position = isSearchNext ? tpStart : tpEnd;
    }
    if (!start)
        return false;
    TTreeViewRowPosition found = tpNone;
    auto *node = searchDataNode(start->DataNode, position, searchText, isSearchNext, includeCurrentFindPos, findKey,
                                findValue, matchCase, found);
    if (!node) {
        FCurrentFoundRowInfo = nullptr;
        FCurrentFoundRowPosition = tpNone;
        UpdateRowsBackground();
        return false;
    }
    auto *row = DataRowOf(node);
    // A match inside a collapsed container has no displayed row. Its ancestors are expanded and
    // the rows rebuilt, after which the row must be looked up again.
    if (!row || !row->Displaying) {
        expandAncestors(node);
        RebuildRowInfos();
        row = DataRowOf(node);
    }
    FCurrentFoundRowInfo = row;
    FCurrentFoundRowPosition = found;
    scrollIntoViewAndSelect(row);
    // The next search starts here. With includeCurrentFindPos this same cell is tested again,
    // otherwise the search moves past it.
    FFindStartRowInfo = row;
    FFindStartRowPosition = found;
    UpdateRowsBackground();
    return true;
}

// Changes only the highlighting; the search text and the current match stay.
void TTreeViewVirtualNestedList::RefreshFindHighlight(bool highlightAll)
{
    if (ReadOnly())
        return;
    FHighlightFindText = highlightAll;
    UpdateRowsBackground();
}

// Leaves the start position alone, so a later FindText goes on from the last match.
void TTreeViewVirtualNestedList::EndFind()
{
    if (ReadOnly())
        return;
    FTextToFind.clear();
    FHighlightFindText = false;
    FCurrentFoundRowInfo = nullptr;
    FCurrentFoundRowPosition = tpNone;
    UpdateRowsBackground();
}

// Replaces every occurrence within the cell: with X replaced by Y, "aXbX" becomes "aYbY". Returns
// false and changes nothing when the node does not allow this cell to be edited.
bool TTreeViewVirtualNestedList::replaceInDataNode(TTreeViewVirtualNestedListDataNode *node,
                                                   TTreeViewRowPosition position, const QString &searchText,
                                                   const QString &replaceText, bool matchCase)
{
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (position == tpKey && node->CanEditKey()) {
        node->SetKey(QString(node->Key()).replace(searchText, replaceText, cs));
        node->KeyModified = true;
        return true;
    }
    if (position == tpValue && node->CanEditValue()) {
        node->SetValue(QString(node->Value()).replace(searchText, replaceText, cs));
        node->ValueModified = true;
        return true;
    }
    return false;
}

void TTreeViewVirtualNestedList::ReplaceText(const QString &searchText, const QString &replaceText, bool replaceKey,
                                             bool replaceValue, bool matchCase, bool replaceAll,
                                             STTreeViewReplaceResultInfo &result)
{
    // Reset first, so each early return reports zero matches and zero replacements.
    result = STTreeViewReplaceResultInfo{};
    if (ReadOnly() || !FRootNode || FRootNode->ChildNodesCount() == 0)
        return;
    EndEdit();
    FTabCreatedDataNode = nullptr;
    // A single replace works on the match FindText left behind, and only if its kind of cell was
    // asked for. It is not entered in FReplacedDataInfoDict, so ReplaceDone cannot undo it.
    if (!replaceAll) {
        auto *row = static_cast<TTreeViewVirtualNestedListRowInfo *>(FCurrentFoundRowInfo);
        if (!row || !row->Node() ||
            !((FCurrentFoundRowPosition == tpKey && replaceKey) || (FCurrentFoundRowPosition == tpValue && replaceValue)))
            return;
        result.MatchedCount = 1;
        const bool changed = replaceInDataNode(row->Node(), FCurrentFoundRowPosition, searchText, replaceText, matchCase);
        if (changed) {
            (FCurrentFoundRowPosition == tpKey ? row->NeedCalcKeyRect : row->NeedCalcValueRect) = true;
            result.ReplacedCount = 1;
        }
        // If the scroll returns false, the changed row still has to be laid out here.
        if (!ScrollToRowInfo(row) && changed) {
            UpdateRowInfoPositions(row);
            UpdateDisplayRowPositions(row);
        }
        SetCurrentRowInfo(row);
        if (changed)
            DoTreeViewChange();
        return;
    }

    // Starting a new replace-all gives up the undo record of the one before, which thereby counts
    // as accepted.
    FReplacedDataInfoDict.clear();
    // The search goes in circles, and a replacement can contain the search text, as when "a"
    // becomes "aa". Stopping at the first cell seen twice ensures that no cell is replaced more
    // than once.
    QHash<TVirtualNestedListDataNode *, TTreeViewRowPositionSet> visited;
    TTreeViewRowPosition position = tpNone;
    auto *node = searchDataNode(nullptr, tpStart, searchText, true, false, replaceKey, replaceValue, matchCase, position);
    auto *first = node;
    while (node) {
        auto &seen = visited[node];
        if (seen.contains(position))
            break;
        seen.insert(position);
        ++result.MatchedCount;
        expandAncestors(node);
        // Text and flags are copied before the replacement, since they are what a cancel restores.
        const QString key = node->Key(), value = node->Value();
        const bool keyModified = node->KeyModified, valueModified = node->ValueModified;
        if (replaceInDataNode(node, position, searchText, replaceText, matchCase)) {
            if (auto *row = DataRowOf(node))
                (position == tpKey ? row->NeedCalcKeyRect : row->NeedCalcValueRect) = true;
            // One entry serves both cells of a node. ReplacedPositionSet tells which of the saved
            // fields are filled.
            STTreeViewReplaceDataInfo &info = FReplacedDataInfoDict[node];
            info.ReplacedPositionSet.insert(position);
            if (position == tpKey) {
                info.KeyBeforeReplace = key;
                info.KeyModifiedBeforeReplace = keyModified;
            } else {
                info.ValueBeforeReplace = value;
                info.ValueModifiedBeforeReplace = valueModified;
            }
            ++result.ReplacedCount;
        }
        // Continues after the current cell. Matches that could not be edited were counted in
        // MatchedCount but not in ReplacedCount.
        node = searchDataNode(node, position, searchText, true, false, replaceKey, replaceValue, matchCase, position);
    }
    if (!first)
        return;
    auto *row = DataRowOf(first);
    // Replaced text can change the row sizes and expanded ancestors add rows, so the rows are
    // rebuilt and the first match is looked up anew.
    if (result.ReplacedCount > 0 || !row || !row->Displaying) {
        RebuildRowInfos();
        row = DataRowOf(first);
    }
    scrollIntoViewAndSelect(row);
    // One change event covers the whole run.
    if (result.ReplacedCount > 0)
        DoTreeViewChange();
}

// Accepting only drops the undo record, as the new texts are already in the nodes. Cancelling
// writes the saved texts and modified flags back. The record holds plain node pointers, so its
// nodes must still exist at this point.
void TTreeViewVirtualNestedList::ReplaceDone(bool cancelReplace)
{
    if (FReplacedDataInfoDict.isEmpty())
        return;
    if (cancelReplace) {
        // A cancelled replace-all leaves the changed flag as it is.
        const bool changed = FNestedListChanged;
        for (auto it = FReplacedDataInfoDict.cbegin(); it != FReplacedDataInfoDict.cend(); ++it) {
            auto *node = static_cast<TTreeViewVirtualNestedListDataNode *>(it.key());
            auto *row = DataRowOf(node);
            // Only positions still in the set are restored; a cell edited by hand since then has
            // been taken out by ClearReplacedPosition and keeps its new text.
            if (it->ReplacedPositionSet.contains(tpKey)) {
                node->SetKey(it->KeyBeforeReplace);
                node->KeyModified = it->KeyModifiedBeforeReplace;
                if (row)
                    row->NeedCalcKeyRect = true;
            }
            if (it->ReplacedPositionSet.contains(tpValue)) {
                node->SetValue(it->ValueBeforeReplace);
                node->ValueModified = it->ValueModifiedBeforeReplace;
                if (row)
                    row->NeedCalcValueRect = true;
            }
        }
        FNestedListChanged = changed;
        RebuildRowInfos();
        UpdateDisplayRows();
    }
    FReplacedDataInfoDict.clear();
}

// Called by CommitEdit for a changed cell. If key and value were both replaced and the value is
// then edited, a cancel restores the key alone. An entry without positions is removed, so an empty
// dictionary means nothing is pending.
void TTreeViewVirtualNestedList::ClearReplacedPosition(TVirtualNestedListDataNode *node, TTreeViewRowPosition position)
{
    auto it = FReplacedDataInfoDict.find(node);
    if (it == FReplacedDataInfoDict.end())
        return;
    it->ReplacedPositionSet.remove(position);
    if (it->ReplacedPositionSet.isEmpty())
        FReplacedDataInfoDict.erase(it);
}
