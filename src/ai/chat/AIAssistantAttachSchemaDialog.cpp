/*
 * Shows a tree of connections, databases, schemas and their objects, and hands the ticked ones to
 * the caller as TCMBase objects. LoadTree builds the upper rows at once; deeper levels load when a
 * row is expanded, through NodeExpanding, OpenNode on a worker thread, and FillNode with the
 * result. The data roles on a row drive all of this: its kind picks the request, its handles say
 * what to ask, and its flags stop a second load. FAlive lets late results notice that the dialog
 * is gone, and FServerHandleInUseList remembers which connections the destructor must release.
 */
#include "AIAssistantAttachSchemaDialog.h"

#include "AIAssistantChatRoutines.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "CMContext.h"
#include "CMHolder.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "CMCloud.h"
#include "CMServer.h"
#include "CMCatalog.h"
#include "CMSchema.h"
#include "DarkTheme.h"
#include "DarkThemeContainerControls.h"
#include "DarkThemeControls.h"
#include "GroupNames.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "VTFilterFrame.h"
#include "PasswordPrompt.h"
#include "SettingsStore.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraThreadCenter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// What a node stands for.
enum TNodeKind { nkServer = 1, nkCatalog, nkSchema, nkTables, nkViews, nkMaterializedViews, nkObject, nkCloud, nkProject };
// The roles sit on column 0. KindRole holds a TNodeKind, HandleRole the row's own handle,
// ServerRole the handle of its connection; LoadedRole means the children are in place and
// LoadingRole that a request for them is running. Both flags read as false until set.
constexpr int KindRole = Qt::UserRole;
constexpr int HandleRole = Qt::UserRole + 1;
constexpr int ServerRole = Qt::UserRole + 2;
constexpr int LoadedRole = Qt::UserRole + 3;
constexpr int LoadingRole = Qt::UserRole + 4;

// The handles of a shared list, copied under its lock.
QList<void *> LockedCopy(TThreadList<void *> &AList)
{
    // Callers loop over this copy with the lock already released, so the work done for each handle
    // does not hold up other users of the list.
    const QList<void *> copy = AList.LockList();
    AList.UnlockList();
    return copy;
}

void *HandleOf(const QTreeWidgetItem *ANode)
{
    return reinterpret_cast<void *>(ANode->data(0, HandleRole).value<quintptr>());
}

void *ServerOf(const QTreeWidgetItem *ANode)
{
    return reinterpret_cast<void *>(ANode->data(0, ServerRole).value<quintptr>());
}

TCCConnType ConnTypeOf(void *AServer)
{
    TCMBase *server = ObtainCMBaseByHandle(AServer, true);
    // A handle that no longer resolves gives ccUnknown, so callers need no null check.
    return server ? server->ConnType() : ccUnknown;
}

QTreeWidgetItem *NewNode(QTreeWidgetItem *AParent, TNodeKind AKind, const QString &AText, void *AHandle, void *AServer)
{
    // Read before the node joins its parent: a tri-state parent answers
    // from its children, and a child without a state yet makes it answer
    // unchecked.
    const bool parentChecked =
        AParent && (AParent->flags() & Qt::ItemIsUserCheckable) && AParent->checkState(0) == Qt::Checked;
    auto *node = new QTreeWidgetItem(AParent);
    node->setText(0, AText);
    node->setData(0, KindRole, int(AKind));
    node->setData(0, HandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(AHandle)));
    node->setData(0, ServerRole, QVariant::fromValue(reinterpret_cast<quintptr>(AServer)));
    // The children are not known yet, so the expand arrow is forced on; without it the user could
    // not open the row and start its load. Objects are leaves and get none.
    if (AKind != nkObject)
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (AKind == nkSchema || AKind == nkTables || AKind == nkViews || AKind == nkMaterializedViews ||
        AKind == nkObject) {
        // Schemas and groups are tri-state: ticking one ticks its children, and a mix of ticked
        // and unticked children shows as partly checked. An object has a plain box.
        Qt::ItemFlags flags = node->flags() | Qt::ItemIsUserCheckable;
        if (AKind != nkObject)
            flags |= Qt::ItemIsAutoTristate;
        node->setFlags(flags);
        // A new row takes over its parent's tick. If the user ticks the tables group while its
        // list is still loading, and 40 tables then arrive, all 40 come in ticked. Setting a state
        // is also what makes the box appear.
        node->setCheckState(0, parentChecked ? Qt::Checked : Qt::Unchecked);
    } else {
        // Connections and databases carry no check box.
        node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
    }
    return node;
}

} // namespace

TAIAssistantAttachSchemaDialog::TAIAssistantAttachSchemaDialog(QWidget *AOwner)
    : QDialog(AOwner), FAlive(std::make_shared<bool>(true))
{
    setWindowTitle(Localization::rsAIChatAttachSchemaCaption);
    resize(600, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *pages = new TPageControl(this);
    fmSchema = new TVTFilterFrame();
    fmSchema->beTextFilter->setPlaceholderText(Localization::rsAIChatSearch);
    fmSchema->SetAlwaysShowTextFilter(true);
    // A group is found through its objects, never by its own name.
    fmSchema->OnTextFilterQueryVisible = [](TVTFilterFrame *, QTreeWidgetItem *ANode, QString &AFilterTextUpper) {
        const int kind = ANode->data(0, KindRole).toInt();
        if (kind == nkTables || kind == nkViews || kind == nkMaterializedViews)
            return tvfNotVisible;
        // An empty filter accepts every row other than the three groups, which have already
        // returned above.
        return AFilterTextUpper.isEmpty() || ANode->text(0).toUpper().contains(AFilterTextUpper) ? tvfVisible
                                                                                                : tvfNotVisible;
    };
    fmSchema->SetUseTextFilter(true);
    fmSchema->VTree->EmptyListMessage = Localization::rsAIChatNoOpenedSchema;
    fmSchema->VTree->SetNoNodeVisibleMessage(Localization::rsAIChatNoItemsFound);
    fmSchema->VTree->SetEmptyMessageAlignCenter(true);
    vtSchema = fmSchema->VTree;
    vtSchema->setHeaderHidden(true);
    vtSchema->setIndentation(18);
    fmSchema->VTree->DefaultNodeHeight = 20;
    // Clouds and the local project head their levels with taller rows.
    fmSchema->VTree->OnMeasureItem = [](QTreeWidgetItem *ANode) {
        const int kind = ANode->data(0, KindRole).toInt();
        // A project under a cloud has a parent and so gets 0 like the other rows; a project at the
        // root gets 30.
        return kind == nkCloud || (kind == nkProject && !ANode->parent()) ? 30 : 0;
    };
    auto *general = new TTabSheet();
    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(0, 0, 0, 0);
    generalLayout->addWidget(fmSchema);
    pages->addTab(general, Localization::rsAIChatGeneral);
    auto *advanced = new TTabSheet();
    // One option a row of 28 pixels, each centred in its row.
    auto *advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->setContentsMargins(8, 8, 8, 8);
    advancedLayout->setSpacing(0);
    ckIncludeFieldTypes = new TCheckBox(Localization::rsAIChatIncludeFieldTypes, advanced);
    ckIncludeForeignKeys = new TCheckBox(Localization::rsAIChatIncludeForeignKeys, advanced);
    ckIncludePrimaryKeys = new TCheckBox(Localization::rsAIChatIncludePrimaryKeys, advanced);
    for (QCheckBox *box : {ckIncludeFieldTypes, ckIncludeForeignKeys, ckIncludePrimaryKeys}) {
        box->setFixedHeight(28);
        advancedLayout->addWidget(box);
    }
    advancedLayout->addStretch(1);
    pages->addTab(advanced, Localization::rsAIChatAdvanced);
    layout->addWidget(pages, 1);
    AddAttachDialogFoot(this, layout, btAttach, btCancel);
    // The options are stored on Attach alone, so cancelling leaves the saved ones as they were.
    connect(btAttach, &QPushButton::clicked, this, [this] {
        SaveIncludeOptions();
        accept();
    });
    connect(vtSchema, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { NodeExpanding(node); });
    // Changes made while a QSignalBlocker is on the tree do not arrive here, so the methods that
    // use one call UpdateAttachButton themselves.
    connect(vtSchema, &QTreeWidget::itemChanged, this, [this] { UpdateAttachButton(); });

    // The boxes start ticked, and LoadIncludeOptions then changes those that have a stored value.
    // In the reverse order the stored choices would be lost.
    for (QCheckBox *box : {ckIncludeFieldTypes, ckIncludeForeignKeys, ckIncludePrimaryKeys})
        box->setChecked(true);
    LoadIncludeOptions();
    LoadTree();
    UpdateAttachButton();
    if (CurrentTheme() == themeDark) {
        ApplyDarkThemeToForm(this);
        // A line of the page's frame shows beside and below the tree.
        generalLayout->setContentsMargins(1, 0, 1, 1);
    }
}

TAIAssistantAttachSchemaDialog::~TAIAssistantAttachSchemaDialog()
{
    *FAlive = false;
    // The worker gets copies of the list and of the facade pointer, never this, because the dialog
    // is destroyed while the thread may still run. The list holds a connection once, which matches
    // the single beginUseConnection that OpenNode makes when it adds it.
    const QList<void *> servers = FServerHandleInUseList;
    if (!servers.isEmpty() && ThreadCenter) {
        TCCZelmora *facade = CoreFacade;
        ThreadCenter->StartThread([facade, servers] {
            for (void *server : servers)
                facade->endUseConnection(server);
        });
    }
}

// Notes which row should be selected at the start and makes a first attempt with the rows LoadTree
// has made. The handles run from the deepest level up, for example schema, database, connection.
void TAIAssistantAttachSchemaDialog::PrepareShow()
{
    vtSchema->setFocus();
    FPendingHolderPath.clear();
    if (!ActiveHolder)
        return;
    // The holder's own handle first, then its database and connection.
    for (void *handle : {ActiveHolder->FCCHandle, ActiveHolder->CCCatalog(), ActiveHolder->CCServer()})
        if (handle && !FPendingHolderPath.contains(handle))
            FPendingHolderPath << handle;
    RevealActiveHolder(nullptr);
}

// Moves towards the row of the active holder and returns true once it is selected. Handles are
// tried from the deepest up: with schema, database and connection pending and only connections
// listed, the first two match nothing and the connection is expanded. When its children arrive,
// FillNode calls again with that row, and the search covers just those children.
bool TAIAssistantAttachSchemaDialog::RevealActiveHolder(QTreeWidgetItem *ANode)
{
    if (FPendingHolderPath.isEmpty())
        return false;
    // A filled node's new children, or every node listed when showing.
    QList<QTreeWidgetItem *> nodes;
    if (ANode)
        for (int i = 0; i < ANode->childCount(); ++i)
            nodes << ANode->child(i);
    else
        for (QTreeWidgetItemIterator it(vtSchema); *it; ++it)
            nodes << *it;
    // The deepest level listed so far wins.
    for (void *handle : std::as_const(FPendingHolderPath)) {
        for (QTreeWidgetItem *node : std::as_const(nodes)) {
            if (HandleOf(node) != handle)
                continue;
            // The first entry is the target. The path is cleared so that later loads no longer
            // move the user's selection.
            if (handle == FPendingHolderPath.first()) {
                FPendingHolderPath.clear();
                // The rows above must be open, or the selected row could not be scrolled into
                // view.
                for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
                    up->setExpanded(true);
                vtSchema->setCurrentItem(node);
                vtSchema->scrollToItem(node, QAbstractItemView::PositionAtCenter);
                return true;
            }
            // This is a level above the target. The path is kept, so a later call can go on from
            // here.
            node->setExpanded(true);
            return false;
        }
    }
    return false;
}

void TAIAssistantAttachSchemaDialog::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape in the search box has cleared the search there already.
    if (AEvent->key() == Qt::Key_F && AEvent->modifiers() == Qt::ControlModifier) {
        // The search box is out of sight while the advanced page is shown; Ctrl+F then does
        // nothing but is still consumed.
        if (fmSchema->beTextFilter->isEnabled() && fmSchema->beTextFilter->isVisible())
            fmSchema->beTextFilter->setFocus();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

bool TAIAssistantAttachSchemaDialog::IncludeFieldTypes() const { return ckIncludeFieldTypes->isChecked(); }
bool TAIAssistantAttachSchemaDialog::IncludeForeignKeys() const { return ckIncludeForeignKeys->isChecked(); }
bool TAIAssistantAttachSchemaDialog::IncludePrimaryKeys() const { return ckIncludePrimaryKeys->isChecked(); }

// Overrides the check boxes with the stored options. If the key does not open, or a value is
// absent, the box keeps the state the constructor gave it.
void TAIAssistantAttachSchemaDialog::LoadIncludeOptions()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey()))
        return;
    const std::pair<QCheckBox *, const char *> values[] = {{ckIncludeFieldTypes, "IncludeFieldTypes"},
                                                           {ckIncludeForeignKeys, "IncludeForeignKeys"},
                                                           {ckIncludePrimaryKeys, "IncludePrimaryKeys"}};
    for (const auto &[box, name] : values)
        if (const std::optional<quint32> value = key.readDWord(QLatin1String(name)))
            box->setChecked(*value != 0);
}

void TAIAssistantAttachSchemaDialog::SaveIncludeOptions()
{
    SettingsKey key;
    // If the key cannot be opened nothing is stored, and the Attach handler still accepts the
    // dialog with the boxes as they stand.
    if (!key.open(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey(), true))
        return;
    key.writeDWord(QStringLiteral("IncludeFieldTypes"), ckIncludeFieldTypes->isChecked() ? 1 : 0);
    key.writeDWord(QStringLiteral("IncludeForeignKeys"), ckIncludeForeignKeys->isChecked() ? 1 : 0);
    key.writeDWord(QStringLiteral("IncludePrimaryKeys"), ckIncludePrimaryKeys->isChecked() ? 1 : 0);
}

// Builds the rows that need no request to a connection. With no signed-in cloud, the local
// connections are the roots; otherwise the clouds come first, with their projects and connections
// below them, and the local project follows.
void TAIAssistantAttachSchemaDialog::LoadTree()
{
    vtSchema->clear();
    if (!CoreFacade)
        return;
    auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true));
    if (!context)
        return;
    // Read access covers just the fetching of the handle; the project itself is resolved after it
    // has ended.
    context->beginReadAccess();
    void *local = context->LocalProject();
    context->endAccess();
    TCMBase *project = ObtainFilledCMBaseByHandle(local);
    if (!HasSignedInCloud(context)) {
        // Without a cloud the local connections are the root.
        if (project)
            AddProjectServers(nullptr, project);
        // AddProjectServers does not sort when it adds to the root, so the order is set here.
        vtSchema->sortItems(0, Qt::AscendingOrder);
        return;
    }
    for (void *cloudHandle : LockedCopy(context->CloudList())) {
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainFilledCMBaseByHandle(cloudHandle));
        // A cloud whose account is not signed in is left out together with its projects.
        if (!cloud || !CloudAccountIsSignedIn(cloud->FCloudInstanceUUID_Cache))
            continue;
        QTreeWidgetItem *cloudNode = NewHolderNode(nullptr, nkCloud, cloud);
        // A cloud project's connections show when the user opens it.
        for (void *projectHandle : LockedCopy(cloud->ChildList()))
            if (TCMBase *cloudProject = ObtainFilledCMBaseByHandle(projectHandle))
                AddProjectServers(NewHolderNode(cloudNode, nkProject, cloudProject), cloudProject);
        cloudNode->sortChildren(0, Qt::AscendingOrder);
    }
    // Sorting comes before the local project is added. It is appended afterwards and so stays
    // below the clouds whatever its name is.
    vtSchema->sortItems(0, Qt::AscendingOrder);
    // Expanding sends itemExpanded, but holder rows already carry LoadedRole, so NodeExpanding
    // returns without a request.
    for (int i = 0; i < vtSchema->topLevelItemCount(); ++i)
        vtSchema->topLevelItem(i)->setExpanded(true);
    if (project) {
        QTreeWidgetItem *localNode = NewHolderNode(nullptr, nkProject, project);
        AddProjectServers(localNode, project);
        localNode->setExpanded(true);
    }
}

// Makes the row for a cloud or project. Its connection handle is null, which is fine because
// LoadedRole keeps such a row from reaching OpenNode.
QTreeWidgetItem *TAIAssistantAttachSchemaDialog::NewHolderNode(QTreeWidgetItem *AParent, int AKind, TCMBase *AHolder)
{
    const QString name = AHolder->FDisplayName_Cache.isEmpty() ? AHolder->FName_Cache : AHolder->FDisplayName_Cache;
    QTreeWidgetItem *node = NewNode(AParent, TNodeKind(AKind), name, AHolder->FCCHandle, nullptr);
    // Its children are there from the start: expanding loads nothing.
    node->setData(0, LoadedRole, true);
    // A node made without a parent belongs to no tree until it is added here.
    if (!AParent)
        vtSchema->addTopLevelItem(node);
    SetNodePicture(node);
    return node;
}

// Adds the project's connections whose type the assistant supports, below AParent or at the root
// when that is null. LoadedRole stays unset, so the first expanding of a connection asks for its
// content.
void TAIAssistantAttachSchemaDialog::AddProjectServers(QTreeWidgetItem *AParent, TCMBase *AProject)
{
    for (TCMServer *server : ObtainProjectServers(AProject)) {
        void *handle = server->FCCHandle;
        if (!AIAssistantSupportsConnType(server->ConnType()))
            continue;
        const QString name = server->FDisplayName_Cache.isEmpty() ? server->FName_Cache : server->FDisplayName_Cache;
        // A connection row is its own server: the same handle goes into both roles, and the rows
        // below it inherit the second one.
        QTreeWidgetItem *node = NewNode(AParent, nkServer, name, handle, handle);
        if (!AParent)
            vtSchema->addTopLevelItem(node);
        SetNodePicture(node);
    }
    if (AParent)
        AParent->sortChildren(0, Qt::AscendingOrder);
}

// Decides what expanding a row has to load. A schema gets its groups right here, without a
// request; every other row that is not loaded yet goes to OpenNode.
void TAIAssistantAttachSchemaDialog::NodeExpanding(QTreeWidgetItem *ANode)
{
    // The loading flag matters when the user closes and reopens a row before its answer is in:
    // without it a second request would start.
    if (ANode->data(0, LoadedRole).toBool() || ANode->data(0, LoadingRole).toBool())
        return;
    const auto kind = TNodeKind(ANode->data(0, KindRole).toInt());
    if (kind == nkSchema) {
        ANode->setData(0, LoadedRole, true);
        AddSchemaGroups(ANode);
        // The groups ask for their objects at once, without opening: a
        // group the user ticks then holds what Attach takes.
        for (int i = 0; i < ANode->childCount(); ++i) {
            SetNodePicture(ANode->child(i));
            // False keeps the group closed when its objects arrive.
            OpenNode(ANode->child(i), false);
        }
        return;
    }
    OpenNode(ANode, true);
}

// Asks for the children of a row in the background. Everything needed from the tree is read here
// first, since the worker must not touch tree items; the result goes back through Queue, which
// sets the flags and calls FillNode. AExpand says whether the row is opened once it is filled.
void TAIAssistantAttachSchemaDialog::OpenNode(QTreeWidgetItem *ANode, bool AExpand)
{
    const auto kind = TNodeKind(ANode->data(0, KindRole).toInt());
    void *server = ServerOf(ANode);
    void *handle = HandleOf(ANode);
    const TCCConnType connType = ConnTypeOf(server);
    // The first request on a connection takes a use of it that lasts as long as the dialog; the
    // destructor gives it back. The worker's own begin and end pair below is separate and covers
    // one request.
    if (!FServerHandleInUseList.contains(server)) {
        CoreFacade->beginUseConnection(server, false, nullptr);
        FServerHandleInUseList << server;
    }
    // The names the lists of a schema's objects are asked with.
    QString catalogName;
    QString schemaName;
    // A group has no handle of its own, so the request goes to the schema above it, together with
    // that schema's name. The database name is added when the connection type has schemas and the
    // schema sits under a database row; otherwise it stays empty.
    if (kind == nkTables || kind == nkViews || kind == nkMaterializedViews) {
        QTreeWidgetItem *schema = ANode->parent();
        handle = HandleOf(schema);
        schemaName = schema->text(0);
        if (ConnTypeHasSchemas(connType) && schema->parent() &&
            TNodeKind(schema->parent()->data(0, KindRole).toInt()) == nkCatalog)
            catalogName = schema->parent()->text(0);
    }
    ANode->setData(0, LoadingRole, true);
    // The worker copies this shared pointer, so the flag can still be read after the dialog has
    // been destroyed.
    std::shared_ptr<bool> alive = FAlive;
    TCCZelmora *facade = CoreFacade;
    TAIAssistantAttachSchemaDialog *self = this;
    ThreadCenter->StartThread([=] {
        QList<QPair<QString, void *>> items;
        // If the connection cannot be opened, success stays false, the lists are skipped and no
        // endUseConnection is due.
        bool success = facade->beginUseConnection(server, true, AskPasswordCallback);
        if (success) {
            StringObjectList list;
            // The parameters below keep bare pointers into these two byte arrays, so both must
            // live until the request returns.
            const QByteArray catalog = catalogName.toUtf8();
            const QByteArray schema = schemaName.toUtf8();
            // The kind of row and the connection type choose the list. A connection with schemas
            // is asked for its databases; one without goes straight to the schema list, the same
            // one a database row asks for. The last branch serves the materialized views group.
            // FillNode must pick the kind of the new rows by the same test.
            if (kind == nkServer && ConnTypeHasSchemas(connType)) {
                STMiscCatalogParams params;
                params.Init();
                success = facade->obtainMiscListForEnumGroup(handle, MiscCatalog, &params, true, false, &list);
            } else if (kind == nkServer || kind == nkCatalog) {
                STMiscSchemaParams params;
                params.Init();
                success = facade->obtainMiscListForEnumGroup(handle, MiscSchema, &params, true, false, &list);
            } else if (kind == nkTables) {
                STMiscTableParams params;
                InitMiscTableParams(params);
                params.catalogName = catalog.constData();
                params.schemaName = schema.constData();
                success = facade->obtainMiscListForEnumGroup(handle, MiscTable, &params, true, false, &list);
            } else if (kind == nkViews) {
                STMiscViewParams params;
                InitMiscViewParams(params);
                params.catalogName = catalog.constData();
                params.schemaName = schema.constData();
                success = facade->obtainMiscListForEnumGroup(handle, MiscView, &params, true, false, &list);
            } else {
                STMiscMaterializedViewParams params;
                InitMiscMaterializedViewParams(params);
                params.catalogName = catalog.constData();
                params.schemaName = schema.constData();
                success =
                    facade->obtainMiscListForEnumGroup(handle, MiscMaterializedView, &params, true, false, &list);
            }
            // An entry without an object has no handle to attach or open later, so it is dropped.
            for (qsizetype i = 0; i < list.Count(); ++i)
                if (list.Objects(i))
                    items.append(qMakePair(list.Strings(i), list.Objects(i)));
            facade->endUseConnection(server);
        }
        // The flag is tested before self or ANode is used, because both are gone once the dialog
        // has been destroyed.
        ThreadCenter->Queue([=] {
            if (!*alive)
                return;
            // Loading ends on success and failure alike, but LoadedRole is set on success alone.
            // That is what lets a failed row be asked again.
            ANode->setData(0, LoadingRole, false);
            if (success) {
                ANode->setData(0, LoadedRole, true);
                self->FillNode(ANode, items, AExpand);
            } else {
                // Expanding once more tries again.
                ANode->setExpanded(false);
            }
        });
    });
}

// Replaces a row's children with the loaded items. Below a connection with schemas come databases,
// below one without come schemas, below a database come schemas, and below a group come objects.
void TAIAssistantAttachSchemaDialog::FillNode(QTreeWidgetItem *ANode, const QList<QPair<QString, void *>> &AItems,
                                              bool AExpand)
{
    // Blocks the tree widget's own signals, so a list of 500 tables does not recompute the Attach
    // button for every row. The button is brought up to date once at the end.
    const QSignalBlocker blocker(vtSchema);
    qDeleteAll(ANode->takeChildren());
    const auto kind = TNodeKind(ANode->data(0, KindRole).toInt());
    void *server = ServerOf(ANode);
    const bool catalogs = kind == nkServer && ConnTypeHasSchemas(ConnTypeOf(server));
    const TNodeKind childKind = catalogs ? nkCatalog : (kind == nkServer || kind == nkCatalog) ? nkSchema : nkObject;
    for (const auto &[text, handle] : AItems) {
        SetNodePicture(NewNode(ANode, childKind, text, handle, server));
    }
    ANode->sortChildren(0, Qt::AscendingOrder);
    // NewNode forced the expand arrow on; an empty row gives it up here.
    if (AItems.isEmpty())
        ANode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (AExpand)
        ANode->setExpanded(true);
    // The new children may include the active holder or a level above it.
    RevealActiveHolder(ANode);
    UpdateAttachButton();
}

// Groups have no object behind them, so their picture follows from the kind. Every other row is
// resolved from its handle and asked for its own picture.
void TAIAssistantAttachSchemaDialog::SetNodePicture(QTreeWidgetItem *ANode)
{
    const auto kind = TNodeKind(ANode->data(0, KindRole).toInt());
    int index = -1;
    if (kind == nkTables)
        index = 455; // OV_Table
    else if (kind == nkViews)
        index = 503; // OV_View
    else if (kind == nkMaterializedViews)
        index = 268; // OV_Materialized_View
    else if (TCMBase *object = ObtainCMBaseByHandle(HandleOf(ANode), true)) {
        // Connections, databases and schemas show as open: their levels are
        // what the user opens here.
        if (auto *server = dynamic_cast<TCMServer *>(object))
            index = server->ImageIndexOpened();
        else if (auto *catalog = dynamic_cast<TCMCatalog *>(object))
            index = catalog->ImageIndexOpened();
        else if (auto *schema = dynamic_cast<TCMSchema *>(object))
            index = schema->ImageIndexOpened();
        else
            index = object->ImageIndex();
    }
    // The index is still -1 when the handle does not resolve; the row then keeps no icon.
    if (index < 0)
        return;
    // The dialog is a window of its own: its pictures come through the
    // window that opened it.
    QIcon icon;
    TImageLoadFunctions::LoadImageFromImageList(il16x16, parentWidget(), &icon, index, false);
    ANode->setIcon(0, icon);
}

// Puts the fixed groups below a schema. They take over the schema's tick through NewNode and have
// a null handle, which is why OpenNode goes to their parent. The materialized views group is added
// for three connection types.
void TAIAssistantAttachSchemaDialog::AddSchemaGroups(QTreeWidgetItem *ASchemaNode)
{
    const QSignalBlocker blocker(vtSchema);
    void *server = ServerOf(ASchemaNode);
    const TCCConnType connType = ConnTypeOf(server);
    NewNode(ASchemaNode, nkTables, Localization::rsAIChatTables, nullptr, server);
    NewNode(ASchemaNode, nkViews, Localization::rsAIChatViews, nullptr, server);
    if (connType == ccPGSQL || connType == ccORA || connType == ccDAMENG)
        NewNode(ASchemaNode, nkMaterializedViews, Localization::rsAIChatMaterializedViews, nullptr, server);
    UpdateAttachButton();
}

// A ticked group whose objects are not known yet, or that has none, holds
// nothing to attach: Attach waits for what it would really take.
void TAIAssistantAttachSchemaDialog::UpdateAttachButton()
{
    btAttach->setEnabled(!SelectedObjects().isEmpty());
}

// Collects what Attach takes, in tree order. Rows are visited whether shown or not, so a ticked
// row stays in the result while the search hides it. Handles that no longer resolve are left out.
QList<TCMBase *> TAIAssistantAttachSchemaDialog::SelectedObjects() const
{
    QList<TCMBase *> objects;
    QTreeWidgetItemIterator it(vtSchema);
    while (*it) {
        QTreeWidgetItem *node = *it;
        const auto kind = TNodeKind(node->data(0, KindRole).toInt());
        const bool checked = (node->flags() & Qt::ItemIsUserCheckable) && node->checkState(0) == Qt::Checked;
        // This needs a fully ticked schema. A partly ticked one falls through, and the walk goes
        // on into its groups to take the ticked objects singly.
        if (checked && kind == nkSchema) {
            // A whole schema goes as one; its tables are not listed.
            if (TCMBase *object = ObtainCMBaseByHandle(HandleOf(node), true))
                objects << object;
            // Finds the next row outside this schema's subtree by climbing until a level has a
            // following sibling. For the last of 3 schemas in a database, index 2 + 1 is not below
            // 3, so the climb moves to the database and takes the row after it.
            QTreeWidgetItem *next = nullptr;
            for (QTreeWidgetItem *up = node; up && !next; up = up->parent()) {
                QTreeWidgetItem *parent = up->parent();
                const int index = parent ? parent->indexOfChild(up) : vtSchema->indexOfTopLevelItem(up);
                const int count = parent ? parent->childCount() : vtSchema->topLevelItemCount();
                if (index + 1 < count)
                    next = parent ? parent->child(index + 1) : vtSchema->topLevelItem(index + 1);
            }
            // No level up to the root has a following row, so the schema's subtree was the end of
            // the tree.
            if (!next)
                break;
            // The walk starts again at that row; the plain step would have gone into the schema's
            // groups and listed its objects a second time.
            it = QTreeWidgetItemIterator(next);
            continue;
        }
        // A ticked group adds nothing by itself; its objects are reached further on in the walk.
        if (checked && kind == nkObject)
            if (TCMBase *object = ObtainCMBaseByHandle(HandleOf(node), true))
                objects << object;
        ++it;
    }
    return objects;
}
