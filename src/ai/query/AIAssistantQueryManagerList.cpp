// The list of the AI query manager: the saved custom queries of its use
// case in natural order of their names, with "Untitled" for a new query
// first; filtering, pinning, in-place rename, delete and "New AI Action";
// and the refresh that follows the core library's announcements without
// losing the selection or the request forms of the queries that stay.
#include "AIAssistantQueryManager.h"

#include "AIAssistantQueryDesignForm.h"
#include "AIAssistantQueryServices.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "CONotificationCenter.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "SettingsStore.h"
#include "VTFilterFrame.h"
#include "VirtualStringTree.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Item data slot of a row that holds its query's pointer as a quintptr. Zero marks the "Untitled"
// row, which has no query.
constexpr int QueryRole = Qt::UserRole + 1;
constexpr int NewQueryImage = 654;
constexpr int PinnedImage = 672;
constexpr int UnpinnedImage = 674;

// Returns a reference, so that SetAIAssistantQueryConfirmDelete can assign through it. The static
// is built at the first call, with the standard dialog as its start value.
std::function<int(const QString &)> &confirmDelete()
{
    static std::function<int(const QString &)> confirm = [](const QString &AMessage) {
        return ConfirmDelete(AMessage);
    };
    return confirm;
}

// The path does not contain the use case, so the managers of all use cases share one stored state
// of the list.
QString leftPanelKeyPath() { return QLatin1String(OptionsKeyPath) + QStringLiteral("\\AIAction"); }

// Gives null both for no row and for "Untitled"; code that must tell the two apart has to test the
// node itself. The row only refers to the query and does not own it.
TCMAIAssistantQuery *queryOf(const QTreeWidgetItem *ANode)
{
    return ANode ? reinterpret_cast<TCMAIAssistantQuery *>(ANode->data(0, QueryRole).value<quintptr>()) : nullptr;
}

QString textOf(const QTreeWidgetItem *ANode)
{
    const TCMAIAssistantQuery *query = queryOf(ANode);
    return query ? query->FName_Cache : QString(Localization::rsAIActionUntitled);
}

} // namespace

// An empty function brings the standard dialog back, so a test can undo its replacement.
void SetAIAssistantQueryConfirmDelete(std::function<int(const QString &AMessage)> AConfirm)
{
    confirmDelete() = AConfirm ? std::move(AConfirm) : [](const QString &AMessage) { return ConfirmDelete(AMessage); };
}

// The null handle of "Untitled" is also its key in FQueryDesignDict, so its request form is kept
// like that of a saved query.
void *TAIAssistantQueryManagerForm::NodeHandle(QTreeWidgetItem *ANode) const
{
    TCMAIAssistantQuery *query = queryOf(ANode);
    return query ? query->FCCHandle : nullptr;
}

void TAIAssistantQueryManagerForm::SetupList()
{
    vtQuery = new TVTFilterFrame(plLeft);
    vtQuery->beTextFilter->setPlaceholderText(Localization::rsAIActionSearch);
    vtQuery->SetAlwaysShowTextFilter(true);
    vtQuery->SetAlwaysShowClearButton(true);
    TVirtualStringTree *tree = vtQuery->VTree;
    SetupQueryTreeLook(tree);
    SetupPinButton(tree);
    SetupQueryFilterAndEdits(tree);
    BuildQueryMenu(tree);

    plNew = new QWidget(vtQuery->VTree);
    btNew = new QToolButton(plNew);
    btNew->setObjectName(QStringLiteral("btNew"));
    btNew->setAutoRaise(true);
    btNew->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    LoadImageFromImageList(il16x16, this, btNew, NewQueryImage, true);
    connect(btNew, &QToolButton::clicked, this, [this] { btNewClick(); });

    // The observer method is given by its name: renaming OnProjectObjectListCached, or dropping
    // its Q_INVOKABLE, means changing this registration too.
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnProjectObjectListCached"),
                                        QStringLiteral("ProjectObjectListCached"), nullptr, nullptr);
}

void TAIAssistantQueryManagerForm::SetupQueryTreeLook(TVirtualStringTree *tree)
{
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setIndentation(ScaleValue(14));
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    // No click or key starts an edit by itself; the only way into the editor here is editItem in
    // miQueryRenameClick.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->EmptyListMessage = Localization::rsAIActionNoItems;
    tree->SetEmptyMessageAlignCenter(true);
    tree->SetNoNodeVisibleMessage(Localization::rsAIActionNoItemsFound);
    tree->OnlyHotNodeShowCustomButton = false;
    tree->ShowFilterButton = false;
    tree->CustomButtonColumn = {0};
}

// The pin on a row: shown on pinned rows and the row under the mouse, a click pins or unpins.
void TAIAssistantQueryManagerForm::SetupPinButton(TVirtualStringTree *tree)
{
    // "Untitled" has no query to pin, so it gets no button even under the mouse.
    tree->OnCustomButtonShow = [tree](QTreeWidgetItem *Node) {
        const TCMAIAssistantQuery *query = queryOf(Node);
        return query && (query->Pinned_Cache() || tree->HotNode() == Node);
    };
    // Sets the icon's left edge: a 16 unit icon with a 4 unit gap to the right border. Unscaled, a
    // content rectangle ending at 199 gives 199 - 4 - 16 = 179.
    tree->OnCustomButtonAdjustPosition = [this](QTreeWidgetItem *, const QRect &ContentRect, int &XPos, int &) {
        XPos = ContentRect.right() - ScaleValue(4) - ScaleValue(16);
    };
    // The icon shows the state the query is in, whereas the hint below names what a click would
    // do: a pinned row has the pinned image and the "unpin" hint.
    tree->OnCustomButtonObtainIcon = [this](QTreeWidgetItem *Node, bool, bool) {
        const TCMAIAssistantQuery *query = queryOf(Node);
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, query && query->Pinned_Cache() ? PinnedImage : UnpinnedImage,
                               false);
        return icon.pixmap(ScaleValue(16), ScaleValue(16)).toImage();
    };
    tree->OnCustomButtonObtainHint = [](QTreeWidgetItem *Node) {
        const TCMAIAssistantQuery *query = queryOf(Node);
        return query && query->Pinned_Cache() ? QString(Localization::rsAIActionUnpin)
                                              : QString(Localization::rsAIActionPinHint);
    };
    tree->OnCustomButtonGetCursor = [](TVirtualStringTree *, Qt::CursorShape &Cursor) {
        Cursor = Qt::PointingHandCursor;
    };
    tree->OnCustomButtonClick = [this](TVirtualStringTree *, QTreeWidgetItem *Node) {
        if (TCMAIAssistantQuery *query = queryOf(Node))
            PinQuery(query->FCCHandle, !query->Pinned_Cache());
    };
}

// The text filter on the names, the current row, and the renames made in place.
void TAIAssistantQueryManagerForm::SetupQueryFilterAndEdits(TVirtualStringTree *tree)
{
    // Only the row's text is turned to upper case here, so the filter text must arrive in upper
    // case: "SUM" finds "Summary". "Untitled" is filtered by its displayed text like the other
    // rows, and an empty filter shows them all.
    vtQuery->OnTextFilterQueryVisible = [](TVTFilterFrame *, QTreeWidgetItem *Node, QString &FilterTextUpper) {
        return FilterTextUpper.isEmpty() || textOf(Node).toUpper().contains(FilterTextUpper) ? tvfVisible
                                                                                              : tvfNotVisible;
    };
    vtQuery->SetUseTextFilter(true);
    // This signal also comes from setCurrentItem calls in code, not just from the user. Code that
    // moves the current row without wanting a question or a change of form sets FChangingSelection
    // around the move.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious) { SelectionChanged(ACurrent, APrevious); });
    // The in-place rename follows the editor's commit only: the list's own
    // changes to its rows (a new row, its text, its tooltip) are no renames.
    // This runs after the view wrote the edited text into the row.
    connect(tree->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this, tree](QWidget *AEditor) {
        // Only the selected row is ever edited (Rename edits the current row).
        QTreeWidgetItem *node = AEditor ? tree->currentItem() : nullptr;
        // At this point the row has the new text and FName_Cache still the old name. With a cached
        // "Draft", committing "Draft 2" goes on to rename, while committing "Draft" again stops
        // here.
        TCMAIAssistantQuery *query = queryOf(node);
        if (!query || node->text(0) == query->FName_Cache)
            return;
        // Name and handle are copied instead of the node, because a refresh may delete the row
        // before the queued call runs.
        const QString name = node->text(0);
        void *handle = query->FCCHandle;
        const quint32 formID = FormID();
        // Queued, so that it runs after editing ended.
        ThreadCenter->Queue([this, formID, handle, name] {
            // The popover may have been destroyed while the call was queued, so no member is
            // touched before this test.
            if (IsFormAlive(formID))
                RenameQuery(handle, name);
        });
    });
}

// The rows' context menu (Pin, Delete, Rename) and the Delete key.
void TAIAssistantQueryManagerForm::BuildQueryMenu(TVirtualStringTree *tree)
{
    pmQuery = new QMenu(this);
    miQueryPin = pmQuery->addAction(QString());
    miQueryDelete = pmQuery->addAction(QString());
    miQueryRename = pmQuery->addAction(QString());
    connect(miQueryPin, &QAction::triggered, this, [this] { miQueryPinClick(); });
    connect(miQueryDelete, &QAction::triggered, this, [this] { miQueryDeleteClick(); });
    connect(miQueryRename, &QAction::triggered, this, [this] { miQueryRenameClick(); });
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint &APos) {
        QTreeWidgetItem *node = tree->itemAt(APos);
        // Neither the empty area below the rows nor "Untitled" has a menu.
        if (!queryOf(node))
            return;
        // The menu's commands work on the current row, not on the clicked one, so the clicked row
        // is made current first.
        tree->setCurrentItem(node);
        const TCMAIAssistantQuery *query = queryOf(node);
        miQueryPin->setText(query->Pinned_Cache() ? Localization::rsAIActionUnpin : Localization::rsAIActionPin);
        pmQuery->popup(tree->viewport()->mapToGlobal(APos));
    });
    auto *deleteKey = new QAction(tree);
    deleteKey->setShortcut(QKeySequence::Delete);
    // The key counts only while the tree itself has the focus. In the filter box or the rename
    // editor, Delete goes on erasing text.
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    tree->addAction(deleteKey);
    connect(deleteKey, &QAction::triggered, this, [this] { miQueryDeleteClick(); });
}

// Follows the order of the rows and includes those hidden by the filter. The pointers stay owned
// elsewhere.
QList<TCMAIAssistantQuery *> TAIAssistantQueryManagerForm::ListedQueries() const
{
    QList<TCMAIAssistantQuery *> listed;
    for (int i = 0; i < vtQuery->VTree->topLevelItemCount(); ++i)
        listed.append(queryOf(vtQuery->VTree->topLevelItem(i)));
    return listed;
}

TCMAIAssistantQuery *TAIAssistantQueryManagerForm::SelectedQuery() const
{
    return queryOf(vtQuery->VTree->currentItem());
}

// A null handle does not find "Untitled", as rows without a query are skipped; FindDefaultNode is
// there for that row.
QTreeWidgetItem *TAIAssistantQueryManagerForm::FindQueryNode(void *AHandle) const
{
    for (int i = 0; i < vtQuery->VTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtQuery->VTree->topLevelItem(i);
        if (const TCMAIAssistantQuery *query = queryOf(node); query && query->FCCHandle == AHandle)
            return node;
    }
    return nullptr;
}

// Unless FChangingSelection is set, this runs SelectionChanged, which may ask about unsaved
// changes and put the former row back. The result therefore says only that there was a row to
// select.
bool TAIAssistantQueryManagerForm::SelectQueryNode(QTreeWidgetItem *ANode)
{
    if (!ANode)
        return false;
    vtQuery->VTree->setCurrentItem(ANode);
    vtQuery->VTree->scrollToItem(ANode);
    vtQuery->ScrollToSelectedNode();
    return true;
}

bool TAIAssistantQueryManagerForm::SelectQueryByHandle(void *AHandle) { return SelectQueryNode(FindQueryNode(AHandle)); }

// Compares the rows with the current queries and changes only the difference, so a row that stays
// keeps its item, its request form and the selection. The order matters: forms of lost queries are
// freed, new rows added, lost rows deleted, all rows sorted, and only then is a requested
// selection made, when the new rows can be found.
void TAIAssistantQueryManagerForm::RefreshQueryList()
{
    // The list object belongs to this method and is freed at its end; the queries it points to are
    // not.
    std::unique_ptr<QList<TCMAIAssistantQuery *>> queries(ObtainAIAssistantQueries(FUseCase));
    queries->erase(std::remove_if(queries->begin(), queries->end(),
                                  [](const TCMAIAssistantQuery *query) {
                                      return query->QueryType_Cache() != AIAssistantQueryTypeCustom;
                                  }),
                   queries->end());
    // Without a saved query the "Untitled" row is forced on, so there is still an entry to work
    // with.
    if (queries->isEmpty())
        FShowDefaultNode = true;
    QList<TCMAIAssistantQuery *> wanted = *queries;
    if (FShowDefaultNode)
        wanted.append(nullptr);

    TVirtualStringTree *tree = vtQuery->VTree;
    // The former value is restored at the end instead of false, because a caller may already hold
    // the flag when it refreshes.
    const bool wasChanging = FChangingSelection;
    FChangingSelection = true;
    tree->setUpdatesEnabled(false);
    // Nodes whose query left the list go, with their request forms.
    QList<QTreeWidgetItem *> gone;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tree->topLevelItem(i);
        TCMAIAssistantQuery *query = queryOf(node);
        if (!wanted.contains(query)) {
            gone.append(node);
            if (query) {
                if (TAIAssistantQueryDesignForm *form = FQueryDesignDict.value(query->FCCHandle)) {
                    // Cleared so that the check at the end of the refresh sees that no form is
                    // shown and brings up that of the new current row.
                    if (form == FQueryDesign)
                        FQueryDesign = nullptr;
                    FreeQueryDesign(form);
                }
                FQueryDesignDict.remove(query->FCCHandle);
            }
        }
        // What is left in wanted after the loop are the entries without a row. With rows
        // "Untitled", A, B and wanted B, C, "Untitled", A goes to gone and only C is left to add.
        wanted.removeOne(query);
    }
    for (TCMAIAssistantQuery *query : std::as_const(wanted)) {
        auto *node = new QTreeWidgetItem(tree);
        node->setData(0, QueryRole, QVariant::fromValue(quintptr(query)));
        // Without the editable flag, editItem cannot open an editor on "Untitled".
        node->setFlags(query ? node->flags() | Qt::ItemIsEditable : node->flags() & ~Qt::ItemIsEditable);
        void *key = query ? query->FCCHandle : nullptr;
        // A null entry means that no form has been made yet. An entry that exists already is left
        // alone, since overwriting it would lose its form.
        if (!FQueryDesignDict.contains(key))
            FQueryDesignDict.insert(key, nullptr);
    }
    for (QTreeWidgetItem *node : std::as_const(gone)) {
        if (tree->currentItem() == node) {
            const int index = tree->indexOfTopLevelItem(node);
            // The selection moves to the row above. Lost rows are deleted from top to bottom, so
            // the row above is one that stays. For the top row nothing becomes current, and the
            // first visible row is chosen further down.
            tree->setCurrentItem(index > 0 ? tree->topLevelItem(index - 1) : nullptr);
        }
        delete node;
    }
    // "Untitled" first, then the names in natural order.
    QList<QTreeWidgetItem *> nodes;
    // Remembered because taking the rows out of the tree makes it lose its current item.
    QTreeWidgetItem *current = tree->currentItem();
    while (tree->topLevelItemCount() > 0)
        nodes.append(tree->takeTopLevelItem(0));
    std::stable_sort(nodes.begin(), nodes.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const TCMAIAssistantQuery *qa = queryOf(a), *qb = queryOf(b);
        // "Untitled" sorts before a query, a query never before "Untitled", and "Untitled" not
        // before itself, which keeps the strict ordering that the sort requires.
        if (!qa || !qb)
            return !qa && qb;
        return NaturalCompareStr(qa->FName_Cache, qb->FName_Cache) < 0;
    });
    for (QTreeWidgetItem *node : std::as_const(nodes)) {
        tree->addTopLevelItem(node);
        // Set on old rows too: this is how a finished rename reaches the list, and how a text
        // typed in place gives way to the cached name.
        node->setText(0, textOf(node));
        node->setToolTip(0, textOf(node));
        node->setSizeHint(0, QSize(0, ScaleValue(30)));
    }
    if (current)
        tree->setCurrentItem(current);
    tree->setUpdatesEnabled(true);
    // Released before the selections below, so that they pass through SelectionChanged and show
    // the request form, unless the caller holds the flag itself.
    FChangingSelection = wasChanging;

    if (FQueryHandleToBeSelected) {
        SelectQueryByHandle(FQueryHandleToBeSelected);
        // Dropped even when no row has this handle, so a request lasts for one refresh only. It
        // also takes precedence over a pending move to "Untitled", whose flag is cleared in either
        // case.
        FQueryHandleToBeSelected = nullptr;
    } else if (FSelectDefaultNodeAtRefresh) {
        // After a save that was asked for on the way to "Untitled".
        SelectQueryNode(FindDefaultNode());
    }
    FSelectDefaultNodeAtRefresh = false;
    if (!tree->currentItem()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden()) {
                // Takes the first row the filter lets through; if it hides them all, nothing is
                // selected.
                SelectQueryNode(tree->topLevelItem(i));
                break;
            }
    }
    if (QTreeWidgetItem *selected = tree->currentItem())
        tree->scrollToItem(selected);
    // The selection moved without the user (the selected query went): its
    // entry's form is shown, never the freed one's empty place.
    if (FPage == aqmpDesign && tree->currentItem() &&
        (!FQueryDesign || FQueryDesignDict.value(NodeHandle(tree->currentItem())) != FQueryDesign))
        ShowSelectedQueryDesign();
}

QTreeWidgetItem *TAIAssistantQueryManagerForm::FindDefaultNode() const
{
    for (int i = 0; i < vtQuery->VTree->topLevelItemCount(); ++i)
        if (!queryOf(vtQuery->VTree->topLevelItem(i)))
            return vtQuery->VTree->topLevelItem(i);
    return nullptr;
}

void TAIAssistantQueryManagerForm::KeepSelectionOn(QTreeWidgetItem *ANode)
{
    TVirtualStringTree *tree = vtQuery->VTree;
    // Both calls come from SelectionChanged while FChangingSelection is set; without it this line
    // would enter SelectionChanged again.
    tree->setCurrentItem(ANode);
    // A click that asked goes on to select the clicked row once this
    // handler returns: the entry whose form stays is selected again after it.
    void *handle = NodeHandle(ANode);
    const quint32 formID = FormID();
    QTimer::singleShot(0, this, [this, formID, handle] {
        if (!IsFormAlive(formID))
            return;
        // The row is looked up anew by its handle, as a refresh may have deleted the old item
        // before the timer fires. A null handle stands for "Untitled".
        QTreeWidgetItem *node = handle ? FindQueryNode(handle) : FindDefaultNode();
        // Nothing when the save asked for has ended and moved on meanwhile.
        if (!node || !FQueryDesign || FQueryDesignDict.value(handle) != FQueryDesign ||
            (vtQuery->VTree->currentItem() == node && vtQuery->VTree->selectedItems() == QList{node}))
            return;
        const bool wasChanging = FChangingSelection;
        // Keeps the correction silent; otherwise moving back would ask about the unsaved form a
        // second time.
        FChangingSelection = true;
        vtQuery->VTree->setCurrentItem(node);
        FChangingSelection = wasChanging;
    });
}

// Asks only on a move between two rows while the shown form has unsaved changes. Other moves, such
// as the first selection, show the form of the current row directly.
void TAIAssistantQueryManagerForm::SelectionChanged(QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious)
{
    if (FChangingSelection)
        return;
    if (ACurrent && APrevious && ACurrent != APrevious && FQueryDesign && FQueryDesign->NeedAskSave()) {
        FChangingSelection = true;
        // Clears the flag on every way out of the block, including an exception. False is the
        // right value to go back to, since the method returns at its top when the flag is set.
        struct Rehook {
            bool &flag;
            ~Rehook() { flag = false; }
        } rehook{FChangingSelection};
        TVirtualStringTree *tree = vtQuery->VTree;
        // Goes back before asking, so that the marked row and the visible form belong together
        // while the question is open.
        tree->setCurrentItem(APrevious);
        // 6 saves and notes the clicked row as the one to go to afterwards, 7 moves there without
        // saving, and any other answer stays with the current form.
        switch (FQueryDesign->AskSave()) {
        case 6:
            // A separate flag is needed because the noted handle is null when the clicked row is
            // "Untitled", so null cannot mean that no row was noted.
            FHasQueryNodeAfterSave = true;
            FQueryNodeAfterSave = NodeHandle(ACurrent);
            KeepSelectionOn(APrevious);
            SaveQuery();
            break;
        case 7:
            tree->setCurrentItem(ACurrent);
            // Called directly, because the flag set above keeps the line before from doing it
            // through SelectionChanged.
            ShowSelectedQueryDesign();
            break;
        default: KeepSelectionOn(APrevious); break;
        }
        return;
    }
    ShowSelectedQueryDesign();
    // The messages over the request form concerned the entry just left, so they do not stay for
    // the new one.
    nbError->hide();
    nbLoading->hide();
}

// ---- Commands of the list ------------------------------------------------------------

void TAIAssistantQueryManagerForm::btNewClick()
{
    // Must be set before the refresh, which adds the row only when it is on. If "Untitled" is
    // already listed, the refresh matches it and adds no second one.
    FShowDefaultNode = true;
    {
        plLeft->setUpdatesEnabled(false);
        RefreshQueryList();
        Layout();
        plLeft->setUpdatesEnabled(true);
    }
    // The refresh has sorted "Untitled" to the top, so row 0 is the new entry. Unsaved changes in
    // the form still lead to the question in SelectionChanged.
    SelectQueryNode(vtQuery->VTree->topLevelItem(0));
}

void TAIAssistantQueryManagerForm::miQueryPinClick()
{
    if (TCMAIAssistantQuery *query = SelectedQuery())
        PinQuery(query->FCCHandle, !query->Pinned_Cache());
}

// Only opens the editor; the rename itself starts from the commitData handler in
// SetupQueryFilterAndEdits.
void TAIAssistantQueryManagerForm::miQueryRenameClick()
{
    if (QTreeWidgetItem *node = vtQuery->VTree->currentItem(); queryOf(node))
        vtQuery->VTree->editItem(node, 0);
}

void TAIAssistantQueryManagerForm::miQueryDeleteClick()
{
    TCMAIAssistantQuery *query = SelectedQuery();
    if (!query)
        return;
    // The name goes in by plain replacement, so percent signs in it are kept as they are.
    const QString message = QString(Localization::rsAIActionConfirmDelete).replace(QStringLiteral("%s"),
                                                                                   query->FName_Cache);
    if (confirmDelete()(message) == 1)
        DeleteQuery(query->FCCHandle);
}

// ACall runs on a worker thread and goes on even if the popover is destroyed meanwhile, so it must
// not use the form or its widgets. It should capture copies of what it needs, as the three callers
// below do.
void TAIAssistantQueryManagerForm::RunInBackground(const std::function<void()> &ACall)
{
    DisableControls();
    const quint32 formID = FormID();
    ThreadCenter->StartThread([this, formID, ACall] {
        ACall();
        // Controls may only be touched on the main thread, so enabling them is queued, to match
        // the DisableControls made before the thread started.
        ThreadCenter->Queue([this, formID] {
            if (IsFormAlive(formID))
                EnableControls();
        });
    });
}

// Does not touch the tree: the row and its request form stay until RefreshQueryList finds that the
// query has left the list.
void TAIAssistantQueryManagerForm::DeleteQuery(void *AHandle)
{
    RunInBackground([AHandle] {
        if (CoreFacade)
            CoreFacade->deleteObject(AHandle, false, libkorInterface::TCMForeignKeyChecksType(0));
    });
}

// APin is the state wanted, not a toggle; callers pass the opposite of Pinned_Cache.
void TAIAssistantQueryManagerForm::PinQuery(void *AHandle, bool APin)
{
    RunInBackground([AHandle, APin] {
        if (CoreFacade)
            CoreFacade->aiAssistantMarkQueryAsPinned(AHandle, APin);
    });
}

// The capture copies the name, as the caller's string may be gone by the time the thread runs.
void TAIAssistantQueryManagerForm::RenameQuery(void *AHandle, const QString &ANewName)
{
    RunInBackground([AHandle, ANewName] {
        if (CoreFacade)
            CoreFacade->renameObject(AHandle, ANewName);
    });
}

void TAIAssistantQueryManagerForm::OnProjectObjectListCached(QObject *, const QString &, void *Subject,
                                                             void *CCUserInfo, void *)
{
    // The pointer parameter carries an object type as a number here and must not be dereferenced.
    // Announcements about other types are ignored.
    if (quintptr(CCUserInfo) != quintptr(AIAssistantQuery))
        return;
    // The wrappers follow on this thread; the list on the main thread.
    SyncAIAssistantQueryProject(Subject);
    // Queued only after the wrappers were brought up to date, since the refresh reads names and
    // pin states from them.
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID] {
        if (!IsFormAlive(formID))
            return;
        RefreshQueryList();
        Layout();
    });
}

// ---- The list's visibility -------------------------------------------------------------

void TAIAssistantQueryManagerForm::btLeftPanelClick()
{
    // Painting is held back until the new layout is complete, so no half-arranged state shows.
    // SaveLeftPanelState reads the button's checked state itself.
    setUpdatesEnabled(false);
    Layout();
    SaveLeftPanelState();
    setUpdatesEnabled(true);
    update();
}

// If the key or the value is missing, the button keeps the state it has. Any stored number other
// than 0 counts as shown.
void TAIAssistantQueryManagerForm::LoadLeftPanelState()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, leftPanelKeyPath()))
        return;
    if (const std::optional<quint32> shown = key.readDWord(QStringLiteral("ShowAIActionList")))
        btLeftPanel->setChecked(*shown != 0);
}

// If the key cannot be opened, the state is not stored and the user is not told; the list itself
// works on as before.
void TAIAssistantQueryManagerForm::SaveLeftPanelState()
{
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, leftPanelKeyPath(), true))
        key.writeDWord(QStringLiteral("ShowAIActionList"), btLeftPanel->isChecked() ? 1 : 0);
}
