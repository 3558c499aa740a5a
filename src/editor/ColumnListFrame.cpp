/*
 * Shows the tables, views and materialized views of one schema as a tree, loads the columns of a
 * node when it is expanded, and puts the chosen identifier into an editor by double-click or drag.
 * UpdateColumnListFrame picks the schema; a worker thread then fetches and lists the objects and
 * queues the result back, where ShowSchemaObjects builds the nodes. Expansion takes the same route
 * through VTreeExpanded and ShowColumns. Late results are dropped by comparing the schema handle
 * for a whole load and FTreeGeneration for columns. FOwnerFormID is read when a load starts, so it
 * has to be set before that.
 */
#include "ColumnListFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMBase.h"
#include "CMMaterializedView.h"
#include "CMObject.h"
#include "CMServer.h"
#include "CMTable.h"
#include "CMTableField.h"
#include "CMView.h"
#include "CONotificationCenter.h"
#include "DropSourceZelmora.h"
#include "EEMemo.h"
#include "GroupNames.h"
#include "ImageCollections.h"
#include "Localization.h"
#include "ScaledFont.h"
#include "SettingsStore.h"
#include "StringListTarget.h"
#include "ThemeColors.h"
#include "VTFilterFrame.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <chrono>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Holds the address of the node's TCMBase as a quintptr. Placeholders and columns known by name
// only don't set it, so NodeObject gives null for them.
constexpr int NodeObjectRole = Qt::UserRole + 40;
constexpr int PlaceholderRole = Qt::UserRole + 41;
// Icon index for columns that have only a name and so no object to ask for its ImageIndex.
constexpr int TextColumnImage = 173;
// Upper bound for the worker's wait on the three list notices: 10000 ms, after which the load goes
// on with what the lists then hold.
constexpr int CacheWaitMilliseconds = 10000;

// These strings are the value names under OptionsKeyPath. Renaming one makes ReadOption miss the
// stored choice and fall back to true.
const QString ShowTableCommentValue = QStringLiteral("QueryShowTableComment");
const QString ShowFieldTypeValue = QStringLiteral("QueryShowFieldType");
const QString ShowFieldCommentValue = QStringLiteral("QueryShowFieldComment");

QString LoadingText() { return Localization::rsDSDLoading + QStringLiteral("..."); }

// ShowSchema asks this twice, once to decide on the fetch and once on the listing. For the other
// connection types it sets the third cache event itself, or WaitAll would run to its timeout.
bool HasMaterializedViews(TCCConnType ConnType)
{
    return ConnType == ccPGSQL || ConnType == ccORA || ConnType == ccDAMENG;
}

// A null Object gives false, since dynamic_cast of null is null; VTreeExpanded relies on this for
// placeholder nodes.
bool IsRelation(const TCMBase *Object)
{
    return dynamic_cast<const TCMTable *>(Object) || dynamic_cast<const TCMView *>(Object) ||
           dynamic_cast<const TCMMaterializedView *>(Object);
}

// Null and objects of other types give an empty string, which NodeExtraText takes as no comment to
// show.
QString CommentOf(const TCMBase *Object)
{
    if (auto *table = dynamic_cast<const TCMTable *>(Object))
        return table->Comment_Cache();
    if (auto *view = dynamic_cast<const TCMView *>(Object))
        return view->Comment_Cache();
    if (auto *mview = dynamic_cast<const TCMMaterializedView *>(Object))
        return mview->Comment_Cache();
    if (auto *field = dynamic_cast<const TCMTableField *>(Object))
        return field->Comment_Cache();
    return {};
}

// The wrappers of the listed handles, their caches filled; on the worker.
QList<QPair<QString, TCMBase *>> ObjectsOf(const StringObjectList &List)
{
    QList<QPair<QString, TCMBase *>> objects;
    for (qsizetype i = 0; i < List.Count(); ++i) {
        // A handle without a wrapper is still appended, with a null object, so the list keeps its
        // length and order and ShowColumns can fall back to the name.
        TCMBase *object = ObtainCMBaseByHandle(List.Objects(i), true);
        if (object) {
            // The bracket lives only to the end of this block, so it covers the property fetch of
            // one object and is released before the next handle is looked up.
            TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
            object->fetchProperties();
        }
        objects.append({List.Strings(i), object});
    }
    return objects;
}

// True is the default in every doubtful case: no key, no value, or a value that can't be read as a
// DWORD. Only a stored 0 gives false, the one number WriteOption writes.
bool ReadOption(const QString &ValueName)
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath)) || !key.valueExists(ValueName))
        return true;
    return key.readDWord(ValueName).value_or(1) != 0;
}

// Only false is stored: the default removes the value.
void WriteOption(const QString &ValueName, bool Value)
{
    SettingsKey key;
    // When the key can't be opened the choice is not stored; the menu item keeps its new state
    // until PrepareShow reads the options again.
    if (!key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true))
        return;
    if (Value)
        key.deleteValue(ValueName);
    else
        key.writeDWord(ValueName, 0);
}

// Draws the tree's own cell (name with the filter highlight), then the
// node's type and comment after the name in grey.
class TColumnListDelegate : public QStyledItemDelegate
{
public:
    // Inner is the delegate the tree had before this one; it is used but not deleted here, so it
    // has to outlive this object.
    TColumnListDelegate(TColumnListFrame *Frame, QAbstractItemDelegate *Inner, QObject *Parent)
        : QStyledItemDelegate(Parent), FFrame(Frame), FInner(Inner)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FInner->paint(painter, option, index);
        auto *tree = qobject_cast<const QTreeWidget *>(option.widget);
        QTreeWidgetItem *node = tree ? tree->itemFromIndex(index) : nullptr;
        // Placeholders and name-only columns have no object and therefore nothing to add after the
        // name.
        if (!node || !TColumnListFrame::NodeObject(node))
            return;
        const QString extra = FFrame->NodeExtraText(node);
        if (extra.isEmpty())
            return;
        QStyleOptionViewItem opt = option;
        // Fills in the text and icon of the index, so that the style's text rectangle below starts
        // after the icon and the name can be measured.
        initStyleOption(&opt, index);
        const QStyle *style = tree->style();
        QRect cell = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, tree);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        // Moves the left edge past the name and pulls the right edge in by the margin. With a cell
        // 200 wide, a margin of 3 and a name 80 wide, the extra text starts at 83 and has 200 - 83
        // - 3 = 114 left.
        cell.adjust(margin + opt.fontMetrics.horizontalAdvance(opt.text), 0, -margin, 0);
        // A name that fills the cell leaves no room, and the extra text is then dropped
        // altogether.
        if (cell.width() <= 0)
            return;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(ColorToQColor(clBtnShadow));
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          opt.fontMetrics.elidedText(extra, Qt::ElideRight, cell.width()));
        painter->restore();
    }

    // The width is the inner delegate's and doesn't count the extra text, which is elided to fit;
    // the height is the same scaled 20 for all rows.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize hint = FInner->sizeHint(option, index);
        return {hint.width(), FFrame->vtColumnList->VTree->ScaleValue(20)};
    }

private:
    TColumnListFrame *FFrame;
    QAbstractItemDelegate *FInner;
};

} // namespace

// ---- Cache events ----------------------------------------------------------------------------

void TColumnListCacheEvents::Reset()
{
    // Called by the worker before its fetches, so that notices from an earlier load can't satisfy
    // the coming wait. The lock is needed because Set may run on another thread.
    std::lock_guard locker(FLock);
    FSet[0] = FSet[1] = FSet[2] = false;
}

// The flag changes under the lock and the waiter tests it under the same lock, so a Set that comes
// before WaitAll is not lost: the wait finds the flag already up.
void TColumnListCacheEvents::Set(TKind Kind)
{
    {
        std::lock_guard locker(FLock);
        FSet[Kind] = true;
    }
    FChanged.notify_all();
}

// Returns at once when all three flags are up, otherwise sleeps until they are or the time has run
// out; false means that at least one is still down. The predicate also covers spurious wakeups.
bool TColumnListCacheEvents::WaitAll(int Milliseconds)
{
    std::unique_lock locker(FLock);
    return FChanged.wait_for(locker, std::chrono::milliseconds(Milliseconds),
                             [this] { return FSet[0] && FSet[1] && FSet[2]; });
}

// ---- The frame -------------------------------------------------------------------------------

TColumnListFrame::TColumnListFrame(QWidget *AOwner)
    : QFrame(AOwner), FDropSource(new TCustomDropSource(this)),
      FCacheEvents(std::make_shared<TColumnListCacheEvents>()), FPopupMenu(new QMenu(this))
{
    resize(309, 256);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    plColumnList = new QFrame(this);
    auto *listLayout = new QVBoxLayout(plColumnList);
    listLayout->setContentsMargins(5, 5, 0, 0);
    vtColumnList = new TVTFilterFrame(plColumnList);
    listLayout->addWidget(vtColumnList);
    layout->addWidget(plColumnList);
    // This label is in no layout: it lies over the list, and its geometry is set by hand in
    // ShowEmptyPanel and on each resize of plColumnList.
    plEmpty = new QLabel(plColumnList);
    plEmpty->setAlignment(Qt::AlignCenter);
    plEmpty->setAutoFillBackground(true);
    // The filter reads vtColumnList and plEmpty as soon as an event arrives, so both have to exist
    // before it is installed.
    plColumnList->installEventFilter(this);

    const auto option = [this](const QString &text, const QString &valueName) {
        QAction *item = FPopupMenu->addAction(text);
        item->setCheckable(true);
        item->setChecked(true);
        // The triggered signal fires for the user's choice but not for setChecked, so loading the
        // saved states in PrepareShow doesn't write them back.
        connect(item, &QAction::triggered, this, [this, item, valueName] { OptionClick(item, valueName); });
        return item;
    };
    FShowTableCommentMenuItem = option(Localization::rsCLShowTableComments, ShowTableCommentValue);
    FShowFieldTypeMenuItem = option(Localization::rsCLShowFieldType, ShowFieldTypeValue);
    FShowFieldCommentMenuItem = option(Localization::rsCLShowFieldComments, ShowFieldCommentValue);

    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnSchemaObjectListCached"),
                                        QStringLiteral("SchemaObjectListCached"), nullptr, nullptr);

    TVirtualStringTree *tree = vtColumnList->VTree;
    tree->setFrameShape(QFrame::NoFrame);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // The tree's present delegate is fetched as an argument, before setItemDelegate replaces it,
    // and goes on drawing the cell itself.
    tree->setItemDelegate(new TColumnListDelegate(this, tree->itemDelegate(), tree));
    tree->viewport()->installEventFilter(this);
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { VTreeExpanded(node); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { VtreeDblClick(); });
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree](const QPoint &at) { FPopupMenu->popup(tree->viewport()->mapToGlobal(at)); });
    // With a filter text, nodes without an object are hidden, which covers the loading
    // placeholders and the name-only columns. The others match on any part of the cached name, so
    // "ord" finds both "Orders" and "record".
    vtColumnList->OnTextFilterQueryVisible = [](TVTFilterFrame *, QTreeWidgetItem *node, QString &filterTextUpper) {
        if (filterTextUpper.isEmpty())
            return tvfVisible;
        const TCMBase *object = NodeObject(node);
        return object && object->FName_Cache.contains(filterTextUpper, Qt::CaseInsensitive) ? tvfVisible
                                                                                           : tvfNotVisible;
    };
}

// The observer was registered with a raw pointer to this frame, so it has to be withdrawn before
// the frame goes.
TColumnListFrame::~TColumnListFrame()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

// Applies fonts, texts and saved options; it starts no load. It can be run again, as it only sets
// values.
void TColumnListFrame::PrepareShow()
{
    if (std::optional<QFont> font = ObtainScaledFont(this, nullptr)) {
        plColumnList->setFont(*font);
        plEmpty->setFont(*font);
    }
    // Taken after the scaled font was applied, so the label keeps that font's family and changes
    // only the size.
    QFont emptyFont = plEmpty->font();
    emptyFont.setPointSize(10);
    plEmpty->setFont(emptyFont);
    QPalette palette = plEmpty->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(0xACACAC));
    plEmpty->setPalette(palette);
    plEmpty->setText(Localization::rsCLNoIdentifiersAvailable);
    vtColumnList->beTextFilter->setPlaceholderText(Localization::rsStartSearch);
    vtColumnList->SetAlwaysShowTextFilter(true);
    vtColumnList->SetUseTextFilter(true);

    TVirtualStringTree *tree = vtColumnList->VTree;
    tree->setIndentation(tree->ScaleValue(14));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    FShowTableCommentMenuItem->setChecked(ReadOption(ShowTableCommentValue));
    FShowFieldTypeMenuItem->setChecked(ReadOption(ShowFieldTypeValue));
    FShowFieldCommentMenuItem->setChecked(ReadOption(ShowFieldCommentValue));
    // Without a TBaseForm as window, or without an image list on it, FImages stays as it was; the
    // tree is built without icons while it is null.
    if (auto *form = qobject_cast<TBaseForm *>(window())) {
        if (TVirtualImageList *images = form->DefaultImageList16x16())
            FImages = images;
    }
    plEmpty->raise();
}

void TColumnListFrame::UpdateColumnListFrame(TCMServer *Server, void *SchemaHandle)
{
    // The same pair again is no request to reload: the tree, its expanded nodes and a load under
    // way are all kept.
    if (Server == FCMServer && SchemaHandle == FCMSchemaHandle)
        return;
    FCMServer = Server;
    FCMSchemaHandle = SchemaHandle;
    FConnType = Server ? Server->ConnType() : ccUnknown;
    if (Server && SchemaHandle && FConnType != ccREDIS) {
        ShowSchema();
        return;
    }
    // Reached without a server or schema and for Redis. The members are already updated, so the
    // result of a load for another schema fails the check in ShowSchemaObjects.
    ClearTree();
    ShowEmptyPanel();
}

void TColumnListFrame::ShowEmptyPanel()
{
    plEmpty->setGeometry(plColumnList->rect());
    plEmpty->show();
    plEmpty->raise();
}

void TColumnListFrame::ClearTree()
{
    // Column loads carry a bare node pointer, and the new generation makes their results void
    // before the nodes are freed. Code that removes relation nodes has to come through here, or
    // ShowColumns could get a dangling pointer.
    ++FTreeGeneration;
    vtColumnList->VTree->clear();
}

// The old tree is not cleared yet; the panel hides it until ShowSchemaObjects replaces it.
void TColumnListFrame::ShowSchema()
{
    // The worker gets copies of the members, since the frame may change schema or be destroyed
    // while it runs. The frame pointer is used only in the queued part, and the shared pointer
    // keeps the events alive without the frame.
    const quint32 formID = FOwnerFormID;
    void *schema = FCMSchemaHandle;
    const TCCConnType connType = FConnType;
    plEmpty->setText(LoadingText());
    ShowEmptyPanel();
    QPointer<TColumnListFrame> frame(this);
    std::shared_ptr<TColumnListCacheEvents> events = FCacheEvents;
    ThreadCenter->StartThread([frame, formID, schema, connType, events] {
        // Must come before the fetches: a reset after them could wipe out a notice that had
        // already arrived and leave the wait to time out.
        events->Reset();
        CoreObjectFetcher->fetchTables(schema, true);
        CoreObjectFetcher->fetchViews(schema, true);
        if (HasMaterializedViews(connType))
            CoreObjectFetcher->fetchMaterializedViews(schema);
        else
            events->Set(TColumnListCacheEvents::ceMaterializedViews);
        // The result is not looked at: after a timeout the lists are read just the same and may be
        // incomplete.
        events->WaitAll(CacheWaitMilliseconds);

        // The parameter structures take only the raw pointer of this array, so it has to stay
        // alive and unchanged until the last listing call.
        const QByteArray schemaName = ObtainObjectName(schema, false).toUtf8();
        const quint8 showSystem = ZelmoraOptions.ShowSystemItem ? 1 : 0;
        StringObjectList tables, views, mviews;
        STMiscTableParams tableParams;
        InitMiscTableParams(tableParams);
        tableParams.schemaName = schemaName.constData();
        tableParams.showSystemItem = showSystem;
        CoreFacade->obtainMiscListForEnumGroup(schema, MiscTable, &tableParams, false, false, &tables);
        STMiscViewParams viewParams;
        InitMiscViewParams(viewParams);
        viewParams.schemaName = schemaName.constData();
        viewParams.showSystemItem = showSystem;
        CoreFacade->obtainMiscListForEnumGroup(schema, MiscView, &viewParams, false, false, &views);
        if (HasMaterializedViews(connType)) {
            STMiscMaterializedViewParams mviewParams;
            InitMiscMaterializedViewParams(mviewParams);
            mviewParams.schemaName = schemaName.constData();
            mviewParams.showSystemItem = showSystem;
            CoreFacade->obtainMiscListForEnumGroup(schema, MiscMaterializedView, &mviewParams, false, false, &mviews);
        }
        // The order of these appends is the order in the tree: tables, then views, then
        // materialized views.
        QList<QPair<QString, TCMBase *>> objects = ObjectsOf(tables);
        objects += ObjectsOf(views);
        objects += ObjectsOf(mviews);
        ThreadCenter->Queue([frame, formID, schema, objects] {
            if (frame && IsFormAlive(formID))
                frame->ShowSchemaObjects(schema, objects);
        });
    });
}

void TColumnListFrame::ShowSchemaObjects(void *SchemaHandle, const QList<QPair<QString, TCMBase *>> &Objects)
{
    // A load for a schema the user has left since must not replace the
    // tree of the current one.
    if (SchemaHandle != FCMSchemaHandle)
        return;
    TVirtualStringTree *tree = vtColumnList->VTree;
    tree->setUpdatesEnabled(false);
    ClearTree();
    TVirtualImageList *images = FImages;
    for (const auto &[name, object] : Objects) {
        auto *node = new QTreeWidgetItem(tree);
        node->setData(0, NodeObjectRole, QVariant::fromValue(quintptr(object)));
        node->setText(0, object ? object->FName_Cache : QString());
        if (images && object && object->ImageIndex() >= 0)
            node->setIcon(0, images->GetIcon(object->ImageIndex()));
        // A child makes the node expandable before its columns are known; expanding it is what
        // starts their load.
        AddPlaceholder(node);
    }
    tree->setUpdatesEnabled(true);
    tree->viewport()->update();
    vtColumnList->ScrollToSelectedNode();
    // Replaces the loading text even when the panel gets hidden, so that an empty schema reads as
    // having no identifiers.
    plEmpty->setText(Localization::rsCLNoIdentifiersAvailable);
    plEmpty->setVisible(tree->topLevelItemCount() == 0);
}

void TColumnListFrame::AddPlaceholder(QTreeWidgetItem *Node)
{
    auto *placeholder = new QTreeWidgetItem(Node, {LoadingText()});
    placeholder->setData(0, PlaceholderRole, true);
}

// Unset data converts to 0 and so to null, as does a null Node; callers can therefore pass the
// parent of a top-level node. The tree holds only the address and never deletes the object.
TCMBase *TColumnListFrame::NodeObject(const QTreeWidgetItem *Node)
{
    return Node ? reinterpret_cast<TCMBase *>(Node->data(0, NodeObjectRole).value<quintptr>()) : nullptr;
}

// The notice carries the schema handle as subject and the object type as a number inside the
// ccUserInfo pointer. Notices for other schemas or kinds of object raise no flag; a null subject
// is refused even while no schema is set, when it would equal FCMSchemaHandle.
void TColumnListFrame::OnSchemaObjectListCached(QObject *, const QString &, void *subject, void *ccUserInfo, void *)
{
    if (subject != FCMSchemaHandle || !subject)
        return;
    switch (ObtainChildListKindOfObjectType(TCMObjectType(quintptr(ccUserInfo)))) {
    case gnTable: FCacheEvents->Set(TColumnListCacheEvents::ceTables); break;
    case gnView: FCacheEvents->Set(TColumnListCacheEvents::ceViews); break;
    case gnMView: FCacheEvents->Set(TColumnListCacheEvents::ceMaterializedViews); break;
    default: break;
    }
}

// Runs on each expansion, also when the columns are already there; they are then listed again and
// replaced.
void TColumnListFrame::VTreeExpanded(QTreeWidgetItem *Node)
{
    // ShowColumns expands the node itself, and without the FFillingNode test that could start the
    // next load, and so on without end. Expansions made while the list is filtered load nothing
    // either.
    if (FFillingNode || vtColumnList->IsFiltering())
        return;
    TCMBase *object = NodeObject(Node);
    if (!IsRelation(object))
        return;
    const quint32 formID = FOwnerFormID;
    void *schema = FCMSchemaHandle;
    const TCCConnType connType = FConnType;
    const quint64 generation = FTreeGeneration;
    const bool table = dynamic_cast<TCMTable *>(object) != nullptr;
    const bool view = dynamic_cast<TCMView *>(object) != nullptr;
    const TCMObjectType objectType = object->ObjectType();
    // Decides whether columns come as objects, with type, comment and own icon, or as bare names.
    // A PostgreSQL table gives true, a PostgreSQL view false because it is no table. The two
    // Snowflake table types are told by the object type, not the connection type.
    const bool fieldObjects =
        table && (connType == ccMYSQL || connType == ccPGSQL || connType == ccORA || connType == ccSQLITE ||
                  connType == ccMSSQL || connType == ccMARIADB || connType == ccDAMENG ||
                  objectType == Table_SNOWFLAKE || objectType == TableHybrid_SNOWFLAKE);
    void *handle = object->FCCHandle;
    const QByteArray name = object->FName_Cache.toUtf8();
    QPointer<TColumnListFrame> frame(this);
    // Captures copies only. Naming a member directly in here would capture this as well, past the
    // check of the QPointer.
    ThreadCenter->StartThread([=] {
        if (fieldObjects) {
            CoreObjectFetcher->fetchFields(handle, false);
            CoreObjectFetcher->fetchPrimaryKeysComplete(handle, FetchScopeAtContainer, true);
        }
        const QByteArray schemaName = ObtainObjectName(schema, false).toUtf8();
        StringObjectList list;
        if (table) {
            STMiscTableFieldParams params;
            InitMiscTableFieldParams(params);
            params.schemaName = schemaName.constData();
            params.tableName = name.constData();
            CoreFacade->obtainMiscListForEnumGroup(schema, MiscTableField, &params, !fieldObjects, false, &list);
        } else {
            STMiscViewFieldParams params;
            InitMiscViewFieldParams(params);
            params.schemaName = schemaName.constData();
            params.viewName = name.constData();
            CoreFacade->obtainMiscListForEnumGroup(schema, view ? MiscViewField : MiscMaterializedViewField, &params,
                                                   true, false, &list);
        }
        QList<QPair<QString, TCMBase *>> columns;
        if (fieldObjects) {
            columns = ObjectsOf(list);
        } else {
            // The null object marks a name-only column; ShowColumns then uses the name and the
            // common icon.
            for (qsizetype i = 0; i < list.Count(); ++i)
                columns.append({list.Strings(i), nullptr});
        }
        ThreadCenter->Queue([frame, formID, generation, Node, columns] {
            // The tree may have been reloaded meanwhile, and Node freed with it.
            if (frame && IsFormAlive(formID) && frame->FTreeGeneration == generation)
                frame->ShowColumns(Node, columns);
        });
    });
}

// Swaps the node's children, the placeholder or the columns of an earlier expansion, for Columns.
// With an empty list the node ends up without children.
void TColumnListFrame::ShowColumns(QTreeWidgetItem *Node, const QList<QPair<QString, TCMBase *>> &Columns)
{
    TVirtualStringTree *tree = vtColumnList->VTree;
    TVirtualImageList *images = FImages;
    FFillingNode = true;
    tree->setUpdatesEnabled(false);
    qDeleteAll(Node->takeChildren());
    for (const auto &[name, object] : Columns) {
        auto *child = new QTreeWidgetItem(Node);
        if (object) {
            child->setData(0, NodeObjectRole, QVariant::fromValue(quintptr(object)));
            child->setText(0, object->FName_Cache);
            if (images && object->ImageIndex() >= 0)
                child->setIcon(0, images->GetIcon(object->ImageIndex()));
        } else {
            child->setText(0, name);
            if (images)
                child->setIcon(0, images->GetIcon(TextColumnImage));
        }
    }
    // Has to stay before FFillingNode is cleared, because expanding the node can emit itemExpanded
    // and so call VTreeExpanded.
    Node->setExpanded(true);
    tree->setUpdatesEnabled(true);
    FFillingNode = false;
}

// Gives the text to insert: the formatted name, after the holder's name and a dot when the parent
// node has an object. Column id under table orders gives orders.id if neither name needs special
// formatting; the table node alone gives orders. Placeholders and empty names give an empty
// string, on which double-click and drag do nothing.
QString TColumnListFrame::ObtainNodeIdentifierText(const QTreeWidgetItem *Node) const
{
    if (!Node || Node->data(0, PlaceholderRole).toBool())
        return {};
    const TCMBase *object = NodeObject(Node);
    const QString name = object ? object->FName_Cache : Node->text(0);
    if (name.isEmpty())
        return {};
    QString text;
    if (const TCMBase *parent = NodeObject(Node->parent()))
        text = CoreFacade->smartFormatIdentifierWithHolder(parent->FName_Cache, FCMSchemaHandle) + QLatin1Char('.');
    // For MongoDB the node's own name goes in unformatted; a parent's name before the dot is still
    // formatted.
    text += FConnType == ccMONGODB ? name : CoreFacade->smartFormatIdentifierWithHolder(name, FCMSchemaHandle);
    return text;
}

// Computed anew at each paint from the menu states. A column of type int with the comment key
// gives "  int - key"; with the type switched off, " - key". Tables and views can have only the
// comment part.
QString TColumnListFrame::NodeExtraText(const QTreeWidgetItem *Node) const
{
    TCMBase *object = NodeObject(Node);
    if (!object)
        return {};
    QString extra;
    const bool column = dynamic_cast<TCMTableField *>(object) != nullptr;
    if (column && FShowFieldTypeMenuItem->isChecked())
        extra += QStringLiteral("  ") + CoreFacade->obtainFormattedFieldTypeString(object->FCCHandle);
    const bool showComment = column ? FShowFieldCommentMenuItem->isChecked()
                                    : IsRelation(object) && FShowTableCommentMenuItem->isChecked();
    const QString comment = showComment ? CommentOf(object) : QString();
    if (!comment.isEmpty())
        extra += QStringLiteral(" - ") + comment;
    return extra;
}

void TColumnListFrame::VtreeDblClick()
{
    // Nothing is inserted unless the editor is present, enabled, visible and able to take the
    // focus.
    if (!FEEMemo || !FEEMemo->isEnabled() || !FEEMemo->isVisible() || FEEMemo->focusPolicy() == Qt::NoFocus)
        return;
    const QList<QTreeWidgetItem *> selected = vtColumnList->VTree->selectedItems();
    if (selected.isEmpty())
        return;
    const QString text = ObtainNodeIdentifierText(selected.first());
    if (text.isEmpty())
        return;
    // The text is passed as UTF-8 bytes and goes in at the current position; the focus then moves
    // to the editor so that typing can go on there.
    FEEMemo->InsertText(FEEMemo->GetCurrentPosition(), text.toUtf8());
    FEEMemo->setFocus();
}

void TColumnListFrame::OptionClick(QAction *Item, const QString &ValueName)
{
    WriteOption(ValueName, Item->isChecked());
    // A repaint is enough, as the delegate asks NodeExtraText for each row it draws; no data is
    // loaded again.
    vtColumnList->VTree->viewport()->update();
}

bool TColumnListFrame::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    TVirtualStringTree *tree = vtColumnList->VTree;
    // The empty panel covers the whole list.
    if (AWatched == plColumnList && AEvent->type() == QEvent::Resize)
        plEmpty->setGeometry(plColumnList->rect());
    if (AWatched == tree->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(AEvent);
            if (mouse->button() == Qt::LeftButton) {
                // The press is only noted and passed on, so the tree can still select the node,
                // and StartNodeDrag reads that selection later.
                FVtColumnListVTreeDragPoint = mouse->position().toPoint();
                IsNodeArea = tree->itemAt(FVtColumnListVTreeDragPoint) != nullptr;
            }
        } else if (AEvent->type() == QEvent::MouseMove) {
            // Only a move with the left button down starts a drag.
            auto *mouse = static_cast<QMouseEvent *>(AEvent);
            const QPoint delta = mouse->position().toPoint() - FVtColumnListVTreeDragPoint;
            const int threshold = tree->ScaleValue(10);
            // One axis over the threshold is enough. With a threshold of 10, a press at (50, 40)
            // and a move to (57, 51) give 7 and 11, which starts the drag. An x of -1 means that
            // the last press has already been used.
            if (FVtColumnListVTreeDragPoint.x() != -1 && IsNodeArea && (mouse->buttons() & Qt::LeftButton) &&
                (qAbs(delta.x()) >= threshold || qAbs(delta.y()) >= threshold)) {
                StartNodeDrag();
                // The move that started the drag is kept from the tree, which would otherwise
                // handle it too.
                return true;
            }
        }
    }
    return QFrame::eventFilter(AWatched, AEvent);
}

void TColumnListFrame::StartNodeDrag()
{
    const QList<QTreeWidgetItem *> selected = vtColumnList->VTree->selectedItems();
    FDropSource->Text = selected.isEmpty() ? QString() : ObtainNodeIdentifierText(selected.first());
    // Done before Execute and also when there is no text, so further moves of the same press can't
    // start another drag; the next left press sets a new point.
    FVtColumnListVTreeDragPoint = QPoint(-1, -1);
    if (!FDropSource->Text.isEmpty())
        FDropSource->Execute();
}
