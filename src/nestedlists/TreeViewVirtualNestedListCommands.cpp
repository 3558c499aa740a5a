// The document tree's editing commands (empty string, NULL, GUID, value
// type, delete, copy, paste, add and insert) and its two menus. Every change
// goes straight into the dataset node and ends with DoTreeViewChange.
#include "TreeViewVirtualNestedList.h"

#include "CCDataset.h"
#include "CCZelmora.h"
#include "Localization.h"
#include "TreeViewVirtualNestedListRow.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

using namespace libkorInterface;

namespace {
// Passed as a plain int through changeSelectedNodes and changeSingleNode down to applyNodeChange,
// which holds the switch. A new command needs a case there, because the default branch returns
// without touching the node, and a decision on whether it counts as "always" for the current find
// match.
enum Command { cmdEmptyString, cmdNull, cmdGuid, cmdGuidFormatted, cmdChangeType, cmdPaste };

// The caption is a pointer to the Localization string, not a copy, so the text is read when a menu
// is filled and not when the static lists below are first built.
struct TypeItem {
    TCMDatasetValueType type;
    const QString *caption;
};

// The order here is the order in the menu. These types stand directly in the type menu, in both
// its flat and its nested form.
const QList<TypeItem> &mainTypes()
{
    using namespace Localization;
    static const QList<TypeItem> items = {
        {DatasetValueTypeArray, &rsDEValueTypeArray},       {DatasetValueTypeBinary, &rsDEValueTypeBinary},
        {DatasetValueTypeBool, &rsDEValueTypeBoolean},      {DatasetValueTypeDateTime, &rsDEValueTypeDateTime},
        {DatasetValueTypeDocument, &rsDEValueTypeDocument}, {DatasetValueTypeDouble, &rsDEValueTypeDouble},
        {DatasetValueTypeInt32, &rsDEValueTypeInt32},       {DatasetValueTypeInt64, &rsDEValueTypeInt64},
        {DatasetValueTypeNull, &rsTVValueTypeNull},         {DatasetValueTypeOID, &rsDEValueTypeObjectID},
        {DatasetValueTypeString, &rsDEValueTypeString}};
    return items;
}

// The rarer types: fillTypeMenu puts them after a separator in a flat menu and in a submenu
// otherwise.
const QList<TypeItem> &otherTypes()
{
    using namespace Localization;
    static const QList<TypeItem> items = {{DatasetValueTypeCode, &rsDEValueTypeCode},
                                          {DatasetValueTypeCodeWScope, &rsDEValueTypeCodeWithScope},
                                          {DatasetValueTypeDecimal128, &rsDEValueTypeDecimal128},
                                          {DatasetValueTypeFunction, &rsDEValueTypeFunction},
                                          {DatasetValueTypeMaxKey, &rsDEValueTypeMaxKey},
                                          {DatasetValueTypeMD5, &rsDEValueTypeMD5},
                                          {DatasetValueTypeMinKey, &rsDEValueTypeMinKey},
                                          {DatasetValueTypeRegex, &rsDEValueTypeRegularExpression},
                                          {DatasetValueTypeUser, &rsDEValueTypeUser},
                                          {DatasetValueTypeUUID, &rsDEValueTypeUUID}};
    return items;
}
} // namespace

// ---- Public commands -----------------------------------------------------------------

void TTreeViewVirtualNestedList::SetEmptyString() { changeSelectedNodes(cmdEmptyString, DatasetValueTypeDefault, false, false); }
void TTreeViewVirtualNestedList::SetNull() { changeSelectedNodes(cmdNull, DatasetValueTypeDefault, false, false); }
void TTreeViewVirtualNestedList::SetGUID() { changeSelectedNodes(cmdGuid, DatasetValueTypeDefault, false, false); }
void TTreeViewVirtualNestedList::SetGUID(bool withHyphen, bool isUpperCase)
{
    changeSelectedNodes(cmdGuidFormatted, DatasetValueTypeDefault, withHyphen, isUpperCase);
}
void TTreeViewVirtualNestedList::ChangeType(TCMDatasetValueType valueType)
{
    changeSelectedNodes(cmdChangeType, valueType, false, false);
}
void TTreeViewVirtualNestedList::Paste() { changeSelectedNodes(cmdPaste, DatasetValueTypeDefault, false, false); }

// One selected row is deleted through DeleteRowInfoDataNode, and only if it is a data row; with
// any other number, none included, DeleteSelectedDataNodes decides what happens.
void TTreeViewVirtualNestedList::DeleteValue()
{
    EndEdit();
    FTabCreatedDataNode = nullptr;
    if (FSelectedRowIndexes.size() == 1) {
        if (auto *row = RowAt(FSelectedRowIndexes.first()); row && row->IsDataRow())
            DeleteRowInfoDataNode(row);
        return;
    }
    DeleteSelectedDataNodes();
}

// Texts are joined by CR LF in the order of FSelectedRowIndexes, so rows with the values a and b
// give "a\r\nb". Rows that are not data rows are skipped.
void TTreeViewVirtualNestedList::Copy()
{
    EndEdit();
    FTabCreatedDataNode = nullptr;
    QStringList texts;
    for (int index : std::as_const(FSelectedRowIndexes))
        if (auto *row = RowAt(index); row && row->IsDataRow() && row->Node())
            texts.append(copyText(row->Node()));
    // The test is on the number of texts, not their length: one selected empty string still sets
    // the clipboard to an empty text, while a selection without data rows leaves the clipboard as
    // it was.
    if (!FSelectedRowIndexes.isEmpty() && !texts.isEmpty())
        QApplication::clipboard()->setText(texts.join(QStringLiteral("\r\n")));
}

// A container is copied as the shell string the core library makes of it, which needs a dataset
// handle: CCDataset's if there is one, otherwise DatasetHandle. With neither, and for plain
// values, the node's Value is the text.
QString TTreeViewVirtualNestedList::copyText(TTreeViewVirtualNestedListDataNode *node) const
{
    void *dataset = CCDataset ? CCDataset->CCHandle() : DatasetHandle;
    if (node->IsContainer() && dataset)
        return CoreFacade->obtainDatasetNodeShellString(dataset, node->NodeHandle);
    return node->Value();
}

// Common entry of the public commands. A single row takes the path of changeSingleNode, with its
// question and its own refresh. Several rows must pass CanUpdateSelectedNodes as a whole; they are
// then changed without a question, and the rows are recalculated and the change reported once
// after the loop, not per node.
void TTreeViewVirtualNestedList::changeSelectedNodes(int command, TCMDatasetValueType type, bool withHyphen,
                                                     bool upperCase)
{
    EndEdit();
    FTabCreatedDataNode = nullptr;
    if (FSelectedRowIndexes.size() == 1) {
        auto *row = RowAt(FSelectedRowIndexes.first());
        if (row && row->IsDataRow())
            changeSingleNode(row->Node(), command, type, withHyphen, upperCase);
        return;
    }
    if (FSelectedRowIndexes.isEmpty() || !CanUpdateSelectedNodes())
        return;
    bool fullRebuild = false;
    for (int index : std::as_const(FSelectedRowIndexes))
        if (auto *row = RowAt(index))
            applyNodeChange(row->Node(), command, type, withHyphen, upperCase, fullRebuild);
    CalculateAllRowInfos();
    UpdateDisplayRows();
    DoTreeViewChange();
}

// Answers whether the change may go ahead. A node without children needs no question. With
// children, a missing OnConfirm counts as "No". On "Yes" the child rows are removed here, before
// the node itself is changed, so a caller that gets true must carry the change out.
bool TTreeViewVirtualNestedList::confirmContainerChange(TTreeViewVirtualNestedListDataNode *node)
{
    if (!node->IsContainer() || node->ChildNodesCount() == 0)
        return true;
    const QString message = node->ValueType() == DatasetValueTypeDocument ? Localization::rsTVChangeFromDocument
                                                                           : Localization::rsTVChangeFromArray;
    if (!OnConfirm || !OnConfirm(Localization::rsTVChangeType, message))
        return false;
    RemoveChildDataNodesRowInfos(node);
    return true;
}

// The step shared by the single and the multiple path: it changes the node and its find state but
// asks nothing, refreshes nothing and does not report the change. fullRebuild is only ever raised,
// so the caller sets its starting value and one variable can serve a whole loop.
void TTreeViewVirtualNestedList::applyNodeChange(TTreeViewVirtualNestedListDataNode *node, int command,
                                                 TCMDatasetValueType type, bool withHyphen, bool upperCase,
                                                 bool &fullRebuild)
{
    auto *row = DataRowOf(node);
    bool changed = true;
    switch (command) {
    case cmdEmptyString:
        // The type goes first, so that the empty text is set on a String node whatever the type
        // was before.
        node->SetValueType(DatasetValueTypeString);
        node->SetValue(QString());
        break;
    case cmdNull: node->SetValueType(DatasetValueTypeNull); break;
    case cmdGuid: node->SetGUID(); break;
    case cmdGuidFormatted: node->SetGUID(withHyphen, upperCase); break;
    case cmdChangeType:
        // Picking the type a node already has leaves it unmodified; in the multiple path this is
        // the only check, as changeSingleNode returns earlier for that case.
        changed = node->ValueType() != type;
        if (changed) {
            node->SetValueType(type);
            // Asked after the type was set, so it is about the new type. A node that has just
            // become a container is opened and its path remembered, and the row sequence has to be
            // built anew rather than just moved.
            if (node->IsContainer()) {
                node->SetExpanded(true);
                rememberExpanded(node);
                fullRebuild = true;
            }
        }
        break;
    case cmdPaste: node->SetValue(QApplication::clipboard()->text()); break;
    default: return;
    }
    if (changed) {
        // The row's value area was measured for the old text and must be calculated again. A node
        // need not have a row, hence the test.
        node->ValueModified = true;
        if (row)
            row->NeedCalcValueRect = true;
    }
    // These four commands replace the value outright, so a current match in it is dropped without
    // looking. After a type change or a paste the text is compared again: searching for "ab", a
    // String value pasted as "cab" keeps the match and "xyz" loses it.
    const bool always = command == cmdEmptyString || command == cmdNull || command == cmdGuid ||
                        command == cmdGuidFormatted;
    clearCurrentMatchIfGone(node, tpValue, always);
    ClearReplacedPosition(node, tpValue);
}

// Call this after the change, since it reads the node's present key or value. It acts only if the
// current match is in this very node and cell; matches elsewhere stay.
void TTreeViewVirtualNestedList::clearCurrentMatchIfGone(TTreeViewVirtualNestedListDataNode *node,
                                                         TTreeViewRowPosition position, bool always)
{
    if (FTextToFind.isEmpty() || !FCurrentFoundRowInfo || FCurrentFoundRowInfo->DataNode != node ||
        FCurrentFoundRowPosition != position)
        return;
    const QString text = position == tpKey ? node->Key() : node->Value();
    if (always || !ContainsFindText(text, FTextToFind, FFindInCaseSensitive)) {
        FCurrentFoundRowInfo = nullptr;
        FCurrentFoundRowPosition = tpNone;
    }
}

// Changes one node and refreshes as little as needed: the whole row sequence if children went or a
// container came, otherwise only the positions from this row on. An identifier that is still
// IsNewNode passes the check below and can be changed.
void TTreeViewVirtualNestedList::changeSingleNode(TTreeViewVirtualNestedListDataNode *node, int command,
                                                  TCMDatasetValueType type, bool withHyphen, bool upperCase)
{
    // The document's own identifier is never changed.
    if (!node || (node->IsIDField() && !node->IsNewNode))
        return;
    // Has to come before the confirmation: choosing Document for a document with three children
    // would otherwise ask, and then remove the child rows for nothing.
    if (command == cmdChangeType && node->ValueType() == type)
        return;
    bool fullRebuild = false;
    if (command != cmdPaste) {
        // Read before confirmContainerChange, which removes the children's rows on "Yes"; asked
        // afterwards, the count could no longer tell that a full rebuild is due.
        const bool hadChildren = node->IsContainer() && node->ChildNodesCount() > 0;
        if (!confirmContainerChange(node))
            return;
        fullRebuild = hadChildren;
    }
    applyNodeChange(node, command, type, withHyphen, upperCase, fullRebuild);
    if (fullRebuild) {
        RebuildRowInfos();
        UpdateDisplayRows();
    } else if (auto *row = DataRowOf(node)) {
        UpdateRowInfoPositions(row);
        UpdateDisplayRowPositions(row);
    }
    DoTreeViewChange();
}

// ---- Adding values ----------------------------------------------------------------------

TTreeViewVirtualNestedListDataNode *TTreeViewVirtualNestedList::createChildDataNode(
    TTreeViewVirtualNestedListDataNode *parentNode, int index)
{
    // The same index goes to the core library and to the tree node, which keeps both in the same
    // order; -1 appends. If the parent has no handle, no core node is inserted and the new node is
    // not given one.
    auto *node = new TTreeViewVirtualNestedListDataNode;
    if (parentNode->NodeHandle)
        node->NodeHandle = CoreFacade->insertChildNodeToDatasetNode(parentNode->NodeHandle, index);
    node->LoadDataFromNodeHandle();
    // A new value starts as an empty string, ready to be typed into.
    if (node->NodeHandle && node->ValueType() == DatasetValueTypeNull)
        node->SetValueType(DatasetValueTypeString);
    node->KeyModified = node->ValueModified = true;
    if (index == -1)
        parentNode->AddChildNode(node);
    else
        parentNode->InsertChildNodeAtIndex(node, index);
    return node;
}

// Adds a value under parent and opens the editor on it. The order matters: the dataset node is
// made first, then the parent is reloaded and the rows rebuilt, and only then can DataRowOf find a
// row to edit. Without a row no edit begins, but the change is still reported.
void TTreeViewVirtualNestedList::InsertChildDataNode(TVirtualNestedListDataNode *parent, int index, bool tabCreated)
{
    auto *parentNode = static_cast<TTreeViewVirtualNestedListDataNode *>(parent);
    if (!parentNode || ReadOnly())
        return;
    // A row without a document has no tree to insert into, so the owner is asked for one. It fills
    // the tree, row index and status through the references, and the root takes over the new
    // handle before the child is created under it.
    if (parentNode == FRootNode && !DatasetTree && TreeViewOnEmptyDatasetEdit) {
        TreeViewOnEmptyDatasetEdit(this, DatasetTree, DatasetRowIndex, DatasetRowStatus);
        parentNode->NodeHandle = DatasetTree;
        parentNode->LoadDataFromNodeHandle();
    }
    auto *node = createChildDataNode(parentNode, index);
    if (tabCreated)
        FTabCreatedDataNode = node;
    reloadNodeAndChildren(parentNode);
    RebuildRowInfos();
    auto *row = DataRowOf(node);
    if (row) {
        // The display rows are brought up to date before BeginEdit: by hand if ScrollToRowInfo
        // answers false.
        if (!ScrollToRowInfo(row))
            UpdateDisplayRows();
        const TTreeViewRowPosition first = row->ObtainFirstEditPosition();
        // The mark of a node created by Tab is put back after BeginEdit, so it holds whatever
        // starting an edit does to it.
        const auto keep = FTabCreatedDataNode;
        BeginEdit(row, first);
        FTabCreatedDataNode = keep;
    }
    DoTreeViewChange();
}

// The row's node is the parent here, not a sibling: -1 appends the new value as its last child.
void TTreeViewVirtualNestedList::AddValueToRow(TVirtualNestedListRowInfo *rowInfo)
{
    if (ReadOnly() || !rowInfo)
        return;
    InsertChildDataNode(rowInfo->DataNode, -1, false);
}

// ---- Menus ----------------------------------------------------------------------------------

void TTreeViewVirtualNestedList::fillTypeMenu(QMenu *menu, bool flat, bool enabled, TCMDatasetValueType checked,
                                              const std::function<void(int)> &handler)
{
    auto add = [&](QMenu *into, const TypeItem &item) {
        QAction *a = into->addAction(*item.caption);
        // ShowTypeMenu reads this number back to move the check mark, so a filled menu can be
        // shown again for another node without being rebuilt.
        a->setData(int(item.type));
        a->setCheckable(true);
        a->setChecked(item.type == checked);
        a->setEnabled(enabled);
        const int tag = int(item.type);
        // The handler is captured by copy, as it is called long after the reference passed to
        // fillTypeMenu may have ended.
        connect(a, &QAction::triggered, this, [handler, tag] { handler(tag); });
    };
    for (const auto &item : mainTypes())
        add(menu, item);
    QMenu *other = menu;
    if (flat) {
        menu->addSeparator();
    } else {
        other = menu->addMenu(Localization::rsTVOtherTypes);
        // The submenu's entry is no type of its own. ShowTypeMenu recognises it by its menu and
        // goes into it, so this number is not compared with a type there.
        other->menuAction()->setData(-1);
    }
    for (const auto &item : otherTypes())
        add(other, item);
}

// One menu serves every row, so the check marks are set anew each time. Nothing shows if the row
// has no display row, the list is read-only, or the node is an identifier that is not new.
void TTreeViewVirtualNestedList::ShowTypeMenu(TVirtualNestedListRowInfo *rowInfo)
{
    auto *panel = static_cast<TTreeViewVirtualNestedListRow *>(ObtainDisplayRow(rowInfo));
    auto *node = rowInfo ? static_cast<TTreeViewVirtualNestedListDataNode *>(rowInfo->DataNode) : nullptr;
    if (!panel || !node || (node->IsIDField() && !node->IsNewNode) || ReadOnly())
        return;
    // popup() returns at once and the choice comes later through TypeMenuItemClick, which finds
    // its target only through this field.
    FTriggerTypeMenuRowInfo = rowInfo;
    const int type = int(node->ValueType());
    std::function<void(QMenu *)> mark = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->menu())
                mark(a->menu());
            else if (a->isCheckable())
                a->setChecked(a->data().toInt() == type);
        }
    };
    mark(FTypeMenu);
    FTypeMenu->popup(panel->TypePopupPoint());
}

// Works on the row whose type menu was opened, whatever is selected. changeSingleNode does not end
// a running edit itself, so that is done here first.
void TTreeViewVirtualNestedList::TypeMenuItemClick(int tag)
{
    if (!FTriggerTypeMenuRowInfo || !FTriggerTypeMenuRowInfo->DataNode)
        return;
    EndEdit();
    changeSingleNode(static_cast<TTreeViewVirtualNestedListDataNode *>(FTriggerTypeMenuRowInfo->DataNode),
                     cmdChangeType, TCMDatasetValueType(tag), false, false);
}

// Tag 0 makes a GUID through SetGUID without format arguments; 1 to 4 index the two tables, whose
// first entries are mere fillers. Tag 3, for example, reads false and false: no hyphens, lower
// case. Other tags are ignored.
void TTreeViewVirtualNestedList::runGuidTag(int tag, bool single, TTreeViewVirtualNestedListDataNode *node)
{
    static const bool hyphen[] = {false, true, true, false, false};
    static const bool upper[] = {false, false, true, false, true};
    if (tag < 0 || tag > 4)
        return;
    if (single)
        changeSingleNode(node, tag == 0 ? cmdGuid : cmdGuidFormatted, DatasetValueTypeDefault, hyphen[tag], upper[tag]);
    else
        changeSelectedNodes(tag == 0 ? cmdGuid : cmdGuidFormatted, DatasetValueTypeDefault, hyphen[tag], upper[tag]);
}

// What is offered depends on the value type of the selection: a UUID gets one plain item, a String
// a submenu of formats, and other types get no item.
void TTreeViewVirtualNestedList::addUuidItem(QMenu *menu, bool enabled, const std::function<void(int)> &handler)
{
    const TCMDatasetValueType type = SelectedNodesValueType();
    if (type == DatasetValueTypeUUID) {
        QAction *a = menu->addAction(Localization::rsDEGenerateUUID);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [handler] { handler(0); });
    } else if (type == DatasetValueTypeString) {
        QMenu *sub = menu->addMenu(Localization::rsDEGenerateUUID);
        sub->setEnabled(enabled);
        // A disabled submenu cannot be opened, so it is left without entries.
        if (!enabled)
            return;
        // The order is tied to the tables in runGuidTag, since caption i sends tag i + 1: the
        // third caption has i = 2, sends 3 and gives no hyphens in lower case. Reorder both or
        // neither.
        const QString *captions[] = {&Localization::rsDEUUIDDefault, &Localization::rsDEUUIDHyphensUpperCase,
                                     &Localization::rsDEUUIDNoHyphensLowerCase,
                                     &Localization::rsDEUUIDNoHyphensUpperCase};
        for (int i = 0; i < 4; ++i) {
            QAction *a = sub->addAction(*captions[i]);
            connect(a, &QAction::triggered, this, [handler, i] { handler(i + 1); });
        }
    }
}

// Picks one of five menus: read-only, several rows selected, a data row, another kind of row, or
// no row under the point. The local lambdas each add a group of items so that the cases can share
// them.
QMenu *TTreeViewVirtualNestedList::BuildRightClickMenu(const QPoint &point)
{
    using namespace Localization;
    auto *menu = new QMenu(this);
    TVirtualNestedListRow *panel = ObtainDisplayRowAtPoint(point);
    // Kept in a field because the items run after this function has returned. Each item that needs
    // the row tests the field again when triggered, so clearing it in the meantime turns the click
    // into nothing.
    FPopupRowInfo = panel ? panel->RowInfo : nullptr;
    auto *popupRow = static_cast<TTreeViewVirtualNestedListRowInfo *>(FPopupRowInfo);
    auto *node = popupRow ? popupRow->Node() : nullptr;
    auto act = [this, menu](const QString &caption, bool enabled, bool needsRow, std::function<void()> run) {
        QAction *a = menu->addAction(caption);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [this, needsRow, run] {
            if (!needsRow || FPopupRowInfo)
                run();
        });
        return a;
    };
    auto expandItems = [&] {
        act(rsDEExpand, true, true, [this] { ExpandDataNode(FPopupRowInfo->DataNode, true); });
        act(rsDECollapse, true, true, [this] { CollapseDataNode(FPopupRowInfo->DataNode, true); });
        menu->addSeparator();
    };
    auto wholeTreeItems = [&] {
        act(rsExpandAll, true, false, [this] { ExpandDataNode(nullptr, true); });
        act(rsCollapseAll, true, false, [this] { CollapseDataNode(nullptr, true); });
    };
    // An empty selection counts as single too. In single mode the commands act on the row under
    // the mouse, otherwise on the whole selection.
    const bool single = FSelectedRowIndexes.size() < 2;
    auto onNode = [this, single](int command) {
        return [this, single, command] {
            auto *n = static_cast<TTreeViewVirtualNestedListDataNode *>(FPopupRowInfo->DataNode);
            if (single)
                changeSingleNode(n, command, DatasetValueTypeDefault, false, false);
            else
                changeSelectedNodes(command, DatasetValueTypeDefault, false, false);
        };
    };
    auto valueItems = [&](bool canUpdate, bool pasteEnabled) {
        act(rsDESetToEmptyString, canUpdate, true, onNode(cmdEmptyString));
        act(rsDESetToNull, canUpdate, true, onNode(cmdNull));
        addUuidItem(menu, canUpdate, [this, single](int tag) {
            if (FPopupRowInfo)
                runGuidTag(tag, single, static_cast<TTreeViewVirtualNestedListDataNode *>(FPopupRowInfo->DataNode));
        });
        QMenu *types = menu->addMenu(rsDEValueType);
        types->setEnabled(canUpdate);
        // In single mode the check mark follows the clicked node, in line with what the items will
        // change, and otherwise the type reported for the selection.
        const TCMDatasetValueType checked = single && node ? node->ValueType() : SelectedNodesValueType();
        fillTypeMenu(types, true, canUpdate, checked, [this, single](int tag) {
            if (!FPopupRowInfo)
                return;
            if (single)
                changeSingleNode(static_cast<TTreeViewVirtualNestedListDataNode *>(FPopupRowInfo->DataNode),
                                 cmdChangeType, TCMDatasetValueType(tag), false, false);
            else
                changeSelectedNodes(cmdChangeType, TCMDatasetValueType(tag), false, false);
        });
        menu->addSeparator();
        act(rsDECopy, true, true, [this, single] {
            if (single)
                QApplication::clipboard()->setText(
                    copyText(static_cast<TTreeViewVirtualNestedListDataNode *>(FPopupRowInfo->DataNode)));
            else
                Copy();
        });
        act(rsDEPaste, pasteEnabled, true, onNode(cmdPaste));
    };

    if (ReadOnly()) {
        // Expanding and collapsing a branch is offered only for a container with exactly one row
        // selected; the items for the whole tree are there in any case.
        if (popupRow && FSelectedRowIndexes.size() == 1 && node && node->IsContainer())
            expandItems();
        wholeTreeItems();
        menu->addSeparator();
        act(rsDECopy, true, false, [this] { Copy(); });
    } else if (popupRow && FSelectedRowIndexes.size() >= 2) {
        const bool canUpdate = CanUpdateSelectedNodes();
        act(rsTVDeleteSelectedValues, CanDeleteSelectedNodes(), false, [this] { DeleteSelectedDataNodes(); });
        menu->addSeparator();
        valueItems(canUpdate, canUpdate);
    } else if (popupRow && popupRow->IsDataRow() && node) {
        // The same rule that changeSingleNode applies, so the menu does not offer changes to an
        // identifier that would be refused.
        const bool canChange = !(node->IsIDField() && !node->IsNewNode);
        if (node->IsContainer())
            expandItems();
        // The new value goes in under the clicked node's parent at the clicked node's own index,
        // so it takes that place and the clicked node follows it.
        act(rsTVInsertValue, true, true, [this] {
            auto *n = FPopupRowInfo->DataNode;
            InsertChildDataNode(n->ParentNode(), n->NodeIndex(), false);
        });
        act(rsDEDeleteValue, canChange, true, [this] { DeleteRowInfoDataNode(FPopupRowInfo); });
        menu->addSeparator();
        // Pasting sets a text as the value and asks no question about children, so it is disabled
        // for a container.
        valueItems(canChange, canChange && !node->IsContainer());
    } else if (popupRow) {
        // A row that is not a data row stands for its container, so its node is the parent. The
        // row is not required when the item is triggered: if it has gone, the value is added to
        // the root.
        act(rsCFAddValue, true, false, [this] {
            InsertChildDataNode(FPopupRowInfo ? FPopupRowInfo->DataNode : FRootNode, -1, false);
        });
    } else {
        act(rsCFAddValue, true, false, [this] { InsertChildDataNode(FRootNode, -1, false); });
        menu->addSeparator();
        wholeTreeItems();
    }
    return menu;
}
