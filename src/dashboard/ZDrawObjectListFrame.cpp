/*
 * Mirrors the objects of a zdrawing diagram as a tree and passes selection, lock, rename, delete
 * and reorder requests back to the library. PrepareShow sets the diagram; RefreshObjectList
 * rebuilds the rows through AddObjectNodes, where UpdateNodeObject caches what the library reports
 * and ShowNode writes it to the row. The tree hands its key, double-click, menu and drag events to
 * the frame, which acts on FActiveDiagram. The library keeps the real state, and rows hold only a
 * cached name, type and icon. FBuilding and the selection hooks mark writes made by code, so that
 * they are not sent back as the user's.
 */
#include "ZDrawObjectListFrame.h"

#include "DropSourceZelmora.h"
#include "ImageCollections.h"
#include "Localization.h"
#include "libzdrawing.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "ZelmoraPopupMenu.h"
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

using namespace zdrawing;

namespace {

const QColor GreyText(0xAC, 0xAC, 0xAC);
const QColor SpotlightFill(11, 204, 180, 77);

// Tells rows that carry an object from the plain placeholder row; NodeObject relies on it before
// it casts.
constexpr int ObjectItemType = QTreeWidgetItem::UserType + 1;
constexpr int LockColumn = 1;

// A row of the tree; it owns its node data.
class TObjectListItem : public QTreeWidgetItem
{
public:
    explicit TObjectListItem(std::unique_ptr<TZDrawItemNodeObject> AData)
        : QTreeWidgetItem(ObjectItemType), Data(std::move(AData))
    {
    }
    std::unique_ptr<TZDrawItemNodeObject> Data;
};

// A missing library entry or a null object counts as no, so callers need no tests of their own.
bool flag(ZBool (*entry)(void *), void *object) { return entry && object && entry(object) != 0; }

// A missing entry gives -1, which matches no sub-kind listed in UpdateNodeObject and so leaves the
// icon alone.
qint32 subKind(std::int32_t (*entry)(void *), void *object) { return entry ? entry(object) : -1; }

// Every row below a parent (the whole tree for nil), in tree order.
void collect(QTreeWidget *tree, QTreeWidgetItem *parent, std::vector<QTreeWidgetItem *> &rows)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *row = parent ? parent->child(i) : tree->topLevelItem(i);
        rows.push_back(row);
        collect(tree, row, rows);
    }
}

// Takes a snapshot that includes collapsed and hidden rows. The pointers hold only until
// AddObjectNodes deletes the rows, so a list taken before a rebuild must not be used after it.
std::vector<QTreeWidgetItem *> allRows(QTreeWidget *tree)
{
    std::vector<QTreeWidgetItem *> rows;
    collect(tree, nullptr, rows);
    return rows;
}

// Rows of one height, 20 at 100 %, and the names in one column: a row
// without a picture keeps the picture's room.
class TObjectRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QWidget *view = option.widget;
        // Scales with the screen of the view: 120 dpi gives 25 pixels and 144 dpi gives 30.
        size.setHeight(int(std::lround(20.0 * (view ? view->logicalDpiY() : 96) / 96)));
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 0 && !(option->features & QStyleOptionViewItem::HasDecoration))
            if (const auto *view = qobject_cast<const QAbstractItemView *>(option->widget)) {
                // Claiming a picture of the view's icon size makes the style leave its room free,
                // though there is no icon to draw.
                option->features |= QStyleOptionViewItem::HasDecoration;
                option->decorationSize = view->iconSize();
            }
    }
};

} // namespace

// ---------------------------------------------------------------- the tree

TZDrawObjectListTree::TZDrawObjectListTree(TZDrawObjectListFrame *AFrame) : QTreeWidget(AFrame), FFrame(AFrame) {}

void TZDrawObjectListTree::keyPressEvent(QKeyEvent *event)
{
    // The frame sees the key first; true means it has dealt with it and the tree must not act on
    // it too.
    if (!FFrame->TreeKeyDown(event))
        QTreeWidget::keyPressEvent(event);
}

void TZDrawObjectListTree::keyReleaseEvent(QKeyEvent *event)
{
    if (!FFrame->TreeKeyUp(event))
        QTreeWidget::keyReleaseEvent(event);
}

void TZDrawObjectListTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Set before the base handler runs, because the handlers for expanding and collapsing read it
    // to know that a double click is under way.
    FFrame->FInDoubleClick = event->button() == Qt::LeftButton;
    QTreeWidget::mouseDoubleClickEvent(event);
    if (FFrame->FInDoubleClick)
        FFrame->TreeDoubleClick(itemAt(event->position().toPoint()));
    FFrame->FInDoubleClick = false;
}

void TZDrawObjectListTree::contextMenuEvent(QContextMenuEvent *event) { FFrame->TreePopup(event->globalPos()); }

void TZDrawObjectListTree::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    bool anyShown = false;
    // Testing the top rows is enough: ApplyTextFilter shows every group above a match, so a
    // visible row deeper down always has a visible top row.
    for (int i = 0; i < topLevelItemCount() && !anyShown; ++i)
        anyShown = !topLevelItem(i)->isHidden();
    if (anyShown)
        return;
    // An empty tree and a tree whose rows are all filtered out get different messages.
    const QString message = topLevelItemCount() == 0 ? Localization::rsNoObjects : Localization::rsNoObjectsFound;
    QPainter painter(viewport());
    QFont font = QApplication::font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(GreyText);
    painter.drawText(viewport()->rect(), Qt::AlignCenter, message);
}

void TZDrawObjectListTree::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem shown = option;
    const QTreeWidgetItem *row = itemFromIndex(index);
    // Qt's own drop indicator is off, so the row that would take the drop is drawn as if the
    // pointer were over it.
    if (row && row == FFrame->FDropTargetItem)
        shown.state |= QStyle::State_MouseOver;
    QTreeWidget::drawRow(painter, shown, index);
    const TZDrawItemNodeObject *data = TZDrawObjectListFrame::NodeObject(row);
    // Painted after the row and mostly transparent, so the name stays readable beneath it.
    if (data && flag(zdraw_objectObtainSpotlighted, data->objectHandle))
        painter->fillRect(option.rect, SpotlightFill);
}

void TZDrawObjectListTree::startDrag(Qt::DropActions) { FFrame->TreeStartDrag(); }

// ---------------------------------------------------------------- the frame

TZDrawObjectListFrame::TZDrawObjectListFrame(QWidget *AOwner) : QFrame(AOwner)
{
    QFont frameFont(QStringLiteral("Segoe UI"));
    frameFont.setPixelSize(12);
    setFont(frameFont);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    beTextFilter = new QLineEdit(this);
    beTextFilter->setPlaceholderText(Localization::rsPopupSearch);
    beTextFilter->setClearButtonEnabled(true);
    layout->addWidget(beTextFilter);
    FTree = new TZDrawObjectListTree(this);
    layout->addWidget(FTree, 1);

    FTree->setColumnCount(2);
    FTree->setHeaderHidden(true);
    // Otherwise the last column, the narrow lock column, would take the spare width that belongs
    // to the names.
    FTree->header()->setStretchLastSection(false);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTree->header()->setSectionResizeMode(LockColumn, QHeaderView::Fixed);
    FTree->header()->resizeSection(LockColumn, 22);
    FTree->setIndentation(18);
    FTree->setItemDelegate(new TObjectRowDelegate(FTree));
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked);
    FTree->setExpandsOnDoubleClick(false);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, itemEntered would come only while a mouse button is held, and the lock
    // button could not appear on hovering.
    FTree->setMouseTracking(true);
    FTree->setDragEnabled(true);
    FTree->setDropIndicatorShown(false);
    // Rows are dragged by the program's own drop source, the marker of the
    // drag being the source itself; the drop target takes those and drops
    // from other programs.
    FObjectListTreeDropSource = new TCustomDropSource(this);
    FObjectListTreeDropSource->Dragtypes = dtSet(dtMove);
    FObjectListTreeDragDropTarget = new TCustomDropTarget(this);
    FObjectListTreeDragDropTarget->GetDataOnEnter = true;
    FObjectListTreeDragDropTarget->Register(FTree);
    FObjectListTreeDragDropTarget->OnDragOver = [this](QObject *, TShiftState, QPoint point, qint32 &effect) {
        effect = TreeDragOver(point);
        FTree->viewport()->update();
    };
    FObjectListTreeDragDropTarget->OnEnter = FObjectListTreeDragDropTarget->OnDragOver;
    FObjectListTreeDragDropTarget->OnLeave = [this](QObject *) {
        TreeDragLeave();
        FTree->viewport()->update();
    };
    FObjectListTreeDragDropTarget->OnDrop = [this](QObject *, TShiftState, QPoint point, qint32 &effect) {
        TreeDrop(point, effect);
        FTree->viewport()->update();
    };
    // eventFilter watches the viewport for the pointer leaving the rows, and the scroll bar for
    // being shown or hidden.
    FTree->viewport()->installEventFilter(this);
    FTree->verticalScrollBar()->installEventFilter(this);

    // The shared popup menu: it takes the dark look while the dark theme is on.
    FPopupMenu = new TZelmoraPopupMenu(nullptr);
    FObjectListTreeHoveringTimer = new QTimer(this);
    FObjectListTreeHoveringTimer->setInterval(1000);
    FObjectListTreeHoveringTimer->setSingleShot(true);
    connect(FObjectListTreeHoveringTimer, &QTimer::timeout, this, [this] { HoverTimerFired(); });

    connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                SelectionChanged(selected, deselected);
            });
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) { ItemEdited(item, column); });
    connect(FTree, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *item, int) {
        // The hot row is changed before either row is shown again, since LockButtonShown reads it:
        // the old row loses its button unless its object is locked, and the new one gains it.
        QTreeWidgetItem *was = FHotItem;
        FHotItem = item;
        if (was && was != item)
            ShowNode(was);
        if (item)
            ShowNode(item);
    });
    connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        // The lock column belongs to every row, so a click there counts only while the button is
        // really shown.
        if (column == LockColumn && LockButtonShown(item))
            LockButtonClick(item);
    });
    connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        // A double click focuses the object; it does not open the group.
        if (FInDoubleClick && NodeObject(item))
            FTree->collapseItem(item);
    });
    connect(FTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (FInDoubleClick && NodeObject(item))
            FTree->expandItem(item);
    });
    connect(beTextFilter, &QLineEdit::textChanged, this, [this] { ApplyTextFilter(); });
}

TZDrawObjectListFrame::~TZDrawObjectListFrame()
{
    // No selection change of the tear-down may reach the library.
    FObjectListTreeDragDropTarget->Unregister(nullptr);
    UnhookSelectionEvents();
    FTree->clear();
    HookSelectionEvents();
    // The menu was made without a parent, so the frame has to delete it.
    delete FPopupMenu;
}

// The result still belongs to the row and dies with it. A null item and the placeholder row give
// null, which callers take as "no object here".
TZDrawItemNodeObject *TZDrawObjectListFrame::NodeObject(const QTreeWidgetItem *Item)
{
    if (!Item || Item->type() != ObjectItemType)
        return nullptr;
    return static_cast<const TObjectListItem *>(Item)->Data.get();
}

QTreeWidgetItem *TZDrawObjectListFrame::ItemOfObject(void *ObjectHandle) const
{
    for (QTreeWidgetItem *row : allRows(FTree))
        if (const TZDrawItemNodeObject *data = NodeObject(row); data && data->objectHandle == ObjectHandle)
            return row;
    return nullptr;
}

bool TZDrawObjectListFrame::isValidImageFile(const QString &Path)
{
    // Only the part after the last dot counts, in any case: "photo.PNG" gives ".png" and passes,
    // while a name without a suffix gives "." and does not.
    const QString extension = QStringLiteral(".") + QFileInfo(Path).suffix().toLower();
    return extension == QLatin1String(".png") || extension == QLatin1String(".bmp") ||
           extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg");
}

void TZDrawObjectListFrame::PrepareShow(void *ADiagram, TVirtualImageList *AImageList, TVirtualImageList *)
{
    // The expand state is stored under the active diagram, so the old rows must be saved before
    // FActiveDiagram changes. For the same reason the refresh at the end is called with false: a
    // second save would file the old rows under the new diagram.
    if (FActiveDiagram)
        SaveObjectsExpandState();
    FActiveDiagram = ADiagram;
    FImageList = AImageList;
    if (FImageList)
        FTree->setIconSize(QSize(FImageList->Width(), FImageList->Height()));
    // The search picture at the filter's left.
    if (!FSearchAction)
        FSearchAction = beTextFilter->addAction(QIcon(), QLineEdit::LeadingPosition);
    // The action is added once and only gets its picture again on later calls; adding it each time
    // would pile up pictures in the field.
    FSearchAction->setIcon(FImageList ? FImageList->GetIcon(708) : QIcon());
    RefreshObjectList(false);
}

// Rebuilds the rows below one node, or the whole tree for null, and calls itself for each new row.
// The old rows are deleted, so pointers to them that were taken earlier are no longer valid.
void TZDrawObjectListFrame::AddObjectNodes(QTreeWidgetItem *Node)
{
    const TZDrawItemNodeObject *nodeData = NodeObject(Node);
    void *parent = nodeData ? nodeData->objectHandle : nullptr;
    const int count = zdraw_obtainObjectListCount ? zdraw_obtainObjectListCount(FActiveDiagram, parent) : 0;
    if (Node)
        qDeleteAll(Node->takeChildren());
    else
        FTree->clear();
    // These may point to rows just deleted. They are cleared before ShowNode runs below, which
    // compares rows with FHotItem.
    FHotItem = nullptr;
    FDropTargetItem = nullptr;
    FObjectListTreeHoveringNodeWithInitialExpanded.clear();
    if (count <= 0) {
        const int type = zdraw_objectObtainObjectType ? zdraw_objectObtainObjectType(parent) : 0;
        // An empty object of type 20 or 21 gets a grey placeholder row. It carries no object and
        // is only enabled, so it cannot be selected, dragged or renamed.
        if (Node && (type == 20 || type == 21)) {
            auto *placeholder = new QTreeWidgetItem;
            Node->addChild(placeholder);
            placeholder->setFlags(Qt::ItemIsEnabled);
            ShowNode(placeholder);
        }
        return;
    }
    // The library gives the objects as they are stacked; the rows follow
    // the order chosen for the list, ties staying as stacked.
    std::vector<TObjectListItem *> rows;
    for (int i = 0; i < count; ++i) {
        void *object = zdraw_obtainObjectListObject(FActiveDiagram, parent, i);
        if (!object)
            continue;
        auto data = std::make_unique<TZDrawItemNodeObject>();
        data->Init();
        data->objectHandle = object;
        // The name and the type must be cached before the sorting below, which compares them.
        UpdateNodeObject(data.get());
        rows.push_back(new TObjectListItem(std::move(data)));
    }
    // Only siblings are sorted here; each level is ordered by its own call.
    if (FSortBy == SortByName)
        std::stable_sort(rows.begin(), rows.end(), [](const TObjectListItem *a, const TObjectListItem *b) {
            return a->Data->displayName.localeAwareCompare(b->Data->displayName) < 0;
        });
    else if (FSortBy == SortByType)
        std::stable_sort(rows.begin(), rows.end(), [](const TObjectListItem *a, const TObjectListItem *b) {
            return a->Data->objectType < b->Data->objectType;
        });
    for (TObjectListItem *row : rows) {
        if (Node)
            Node->addChild(row);
        else
            FTree->addTopLevelItem(row);
        // The row has to be in the tree by now, since spanning the first column has no effect on
        // an item outside one.
        ShowNode(row);
        ReadSelection(row);
        AddObjectNodes(row);
    }
}

// Reads name, type and icon from the library into the row's cache. It does not touch the row
// itself; ShowNode must follow before the change can be seen.
void TZDrawObjectListFrame::UpdateNodeObject(TZDrawItemNodeObject *Data)
{
    void *object = Data->objectHandle;
    char *name = nullptr;
    if (zdraw_objectObtainDisplayName)
        zdraw_objectObtainDisplayName(object, &name);
    // The library hands out a UTF-8 string which the caller gives back: it is copied into the
    // QString first and freed after. No name at all becomes an empty one.
    Data->displayName = name ? QString::fromUtf8(name) : QString();
    if (name && zdraw_freeString)
        zdraw_freeString(name);

    const int type = zdraw_objectObtainObjectType ? zdraw_objectObtainObjectType(object) : 0;
    Data->objectType = type;
    // A sub-kind outside the known ones leaves the icon as it was.
    auto bySubKind = [&](qint32 kind, std::initializer_list<std::pair<qint32, int>> icons) {
        for (const auto &[value, icon] : icons)
            if (value == kind)
                Data->ImageIndex = icon;
    };
    // Chooses the icon by type, and for types 3, 9, 19 and 21 by sub-kind as well: type 9 with
    // style 1 gets 438, while a style of 5 would keep the icon the data had before.
    switch (type) {
    case 0: Data->ImageIndex = 496; break;
    case 1: Data->ImageIndex = 292; break;
    case 2: Data->ImageIndex = 294; break;
    case 3: bySubKind(subKind(zdraw_objectConnectorObtainConnectorType, object), {{0, 431}, {1, 428}}); break;
    case 4: Data->ImageIndex = 434; break;
    case 5: Data->ImageIndex = 425; break;
    case 6: Data->ImageIndex = 427; break;
    case 7: Data->ImageIndex = 432; break;
    case 8: Data->ImageIndex = 436; break;
    case 9: bySubKind(subKind(zdraw_obtainTriangleStyle, object), {{0, 440}, {1, 438}}); break;
    case 10: Data->ImageIndex = 437; break;
    case 11: Data->ImageIndex = 426; break;
    case 12: Data->ImageIndex = 429; break;
    case 13: Data->ImageIndex = 430; break;
    case 15: Data->ImageIndex = 433; break;
    case 16: Data->ImageIndex = 435; break;
    case 17: Data->ImageIndex = 439; break;
    case 18: Data->ImageIndex = 441; break;
    case 19: bySubKind(subKind(zdraw_obtainUserShapeStyle, object), {{0, 442}, {1, 443}, {2, 444}}); break;
    case 20: Data->ImageIndex = 295; break;
    case 21: bySubKind(subKind(zdraw_obtainTileLayerLayout, object), {{0, 483}, {1, 484}, {2, 482}}); break;
    case 22: Data->ImageIndex = 289; break;
    default:
        // Type 14 and numbers outside 0 to 22 end here. The callback may name an icon for them;
        // without one they share the icon of type 0.
        Data->ImageIndex = NodeObjectImageIndexCallback ? NodeObjectImageIndexCallback(object, qint8(type)) : 496;
        break;
    }
}

void TZDrawObjectListFrame::ShowNode(QTreeWidgetItem *Item)
{
    // Setting text, icon or flags fires itemChanged, which ItemEdited would take for a rename. The
    // earlier value is put back and not simply false, because a rebuild calls this while FBuilding
    // is already on and must stay guarded afterwards.
    const bool wasBuilding = FBuilding;
    FBuilding = true;
    const TZDrawItemNodeObject *data = NodeObject(Item);
    if (!data) {
        Item->setText(0, QStringLiteral("(") + Localization::rsNoObjects + QStringLiteral(")"));
        Item->setToolTip(0, Item->text(0));
        Item->setForeground(0, GreyText);
        Item->setFirstColumnSpanned(true);
        FBuilding = wasBuilding;
        return;
    }
    void *object = data->objectHandle;
    const bool visible = flag(zdraw_objectObtainIsVisible, object);
    Item->setText(0, data->displayName);
    Item->setToolTip(0, data->displayName);
    // A shown object's row takes the tree's text colour as it draws: a row
    // read while the window was held (an undo running) is not left grey.
    if (visible)
        Item->setData(0, Qt::ForegroundRole, QVariant());
    else
        Item->setForeground(0, GreyText);
    QIcon icon;
    if (FImageList && data->ImageIndex >= 0) {
        const QPixmap picture = FImageList->GetPixmap(data->ImageIndex);
        // The row of a hidden object gets the greyed form of its picture to go with the grey text.
        if (!picture.isNull())
            icon = visible ? QIcon(picture) : QIcon(QIcon(picture).pixmap(picture.size(), QIcon::Disabled));
    }
    Item->setIcon(0, icon);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // RenameItemClick and the F2 key read this flag, so the library's answer decides here which
    // names can be edited.
    if (flag(zdraw_objectObtainIsRenamable, object))
        flags |= Qt::ItemIsEditable;
    Item->setFlags(flags);
    // The lock button.
    if (LockButtonShown(Item)) {
        const bool locked = flag(zdraw_objectObtainIsLocked, object);
        Item->setIcon(LockColumn, FImageList ? FImageList->GetIcon(locked ? 619 : 756) : QIcon());
        Item->setToolTip(LockColumn, LockButtonHint(Item));
        Item->setData(LockColumn, Qt::UserRole, true);
    } else {
        Item->setIcon(LockColumn, QIcon());
        Item->setToolTip(LockColumn, QString());
        Item->setData(LockColumn, Qt::UserRole, false);
    }
    // The lock button's place is the row's only while the button shows: the
    // name has the whole row otherwise.
    Item->setFirstColumnSpanned(!LockButtonShown(Item));
    FBuilding = wasBuilding;
}

// A lockable object shows the button while its row is hot, and a locked one shows it all the time,
// so that the lock can be seen without hovering. An object that is not lockable has none.
bool TZDrawObjectListFrame::LockButtonShown(const QTreeWidgetItem *Item) const
{
    const TZDrawItemNodeObject *data = NodeObject(Item);
    if (!data || !flag(zdraw_objectObtainIsLockable, data->objectHandle))
        return false;
    return Item == FHotItem || flag(zdraw_objectObtainIsLocked, data->objectHandle);
}

QString TZDrawObjectListFrame::LockButtonHint(const QTreeWidgetItem *Item) const
{
    const TZDrawItemNodeObject *data = NodeObject(Item);
    // The hint names what a click will do, not the present state.
    return data && flag(zdraw_objectObtainIsLocked, data->objectHandle) ? Localization::rsUnlock : Localization::rsLock;
}

void TZDrawObjectListFrame::LockButtonClick(QTreeWidgetItem *Item)
{
    const TZDrawItemNodeObject *data = NodeObject(Item);
    if (!data || !zdraw_objectSetIsLocked)
        return;
    // Asks for the opposite of the present state. ShowNode then reads the state from the library,
    // so a request it refuses leaves the button as it was.
    zdraw_objectSetIsLocked(FActiveDiagram, data->objectHandle,
                            ZBool(flag(zdraw_objectObtainIsLocked, data->objectHandle) ? 0 : 1));
    ShowNode(Item);
}

void TZDrawObjectListFrame::ApplyTextFilter()
{
    // Both sides are put in upper case, so the search ignores case. The rows are hidden first and
    // their groups shown after: for "ax", a group "Main" holding "Axis" is hidden by the first
    // loop and shown again by the second. Placeholder rows have no name and hide under any filter.
    const QString filter = beTextFilter->text().toUpper();
    const std::vector<QTreeWidgetItem *> rows = allRows(FTree);
    for (QTreeWidgetItem *row : rows) {
        const TZDrawItemNodeObject *data = NodeObject(row);
        const bool shown = filter.isEmpty() ? true : data && data->displayName.toUpper().contains(filter);
        row->setHidden(!shown);
    }
    // A match stays reachable: the groups above it show too.
    if (!filter.isEmpty())
        for (QTreeWidgetItem *row : rows)
            if (!row->isHidden())
                for (QTreeWidgetItem *up = row->parent(); up; up = up->parent())
                    up->setHidden(false);
    FTree->viewport()->update();
}

void TZDrawObjectListFrame::ReadSelection(QTreeWidgetItem *Item)
{
    const TZDrawItemNodeObject *data = NodeObject(Item);
    // The state comes from the library, so it must not be sent back there as a choice of the user.
    // The pair is used inside others: RefreshObjectList has unhooked the events before it gets
    // here.
    UnhookSelectionEvents();
    Item->setSelected(data && flag(zdraw_objectObtainSelected, data->objectHandle));
    HookSelectionEvents();
}

void TZDrawObjectListFrame::SelectionChanged(const QItemSelection &Selected, const QItemSelection &Deselected)
{
    if (FSelectionUnhooked > 0 || FBuilding)
        return;
    // The rows are gathered before any is handled, because SyncSelection may change the selection
    // again. Whole rows are selected and give an index for each column, so only column 0 is taken,
    // or a row would be handled twice.
    std::vector<QTreeWidgetItem *> changed;
    for (const QItemSelection *part : {&Selected, &Deselected})
        for (const QModelIndex &index : part->indexes())
            if (index.column() == 0)
                if (QTreeWidgetItem *row = FTree->itemFromIndex(index))
                    changed.push_back(row);
    for (QTreeWidgetItem *row : changed)
        SyncSelection(row);
}

// Asks the library for the row's new state and puts the row right if the answer differs. A row
// without an object, or a missing entry, counts as refused, so selecting it is undone.
void TZDrawObjectListFrame::SyncSelection(QTreeWidgetItem *Item)
{
    const TZDrawItemNodeObject *data = NodeObject(Item);
    // The model knows the new state before the row does.
    const bool asked = FTree->selectionModel()->isSelected(FTree->indexFromItem(Item));
    bool granted = false;
    if (data && zdraw_objectSetSelected) {
        // The value goes both ways: it holds the wish on entry and the library's decision on
        // return. A wish of 1 that comes back as 0 means the object cannot be selected now.
        ZBool wanted = asked ? 1 : 0;
        zdraw_objectSetSelected(FActiveDiagram, data->objectHandle, &wanted);
        granted = wanted != 0;
    }
    if (granted == asked)
        return;
    UnhookSelectionEvents();
    Item->setSelected(granted);
    HookSelectionEvents();
    // A selection made through the row itself records the asked state after
    // this handler returns; the library's answer is put back once it has.
    const QPersistentModelIndex index(FTree->indexFromItem(Item));
    QMetaObject::invokeMethod(
        this,
        [this, index, granted] {
            // The rows may have been rebuilt before this queued call runs. The persistent index
            // then turns invalid, where a kept row pointer would point to a deleted row.
            QTreeWidgetItem *row = index.isValid() ? FTree->itemFromIndex(index) : nullptr;
            if (!row || row->isSelected() == granted)
                return;
            UnhookSelectionEvents();
            row->setSelected(granted);
            HookSelectionEvents();
        },
        Qt::QueuedConnection);
}

// Brings the rows in line with a selection changed outside the list. The events stay unhooked for
// the whole loop, and the callback hears the number of selected rows once, at the end.
void TZDrawObjectListFrame::RefreshObjectListNodeSelected()
{
    UnhookSelectionEvents();
    for (QTreeWidgetItem *row : allRows(FTree)) {
        if (TZDrawItemNodeObject *data = NodeObject(row); data)
            ShowNode(row);
        ReadSelection(row);
    }
    HookSelectionEvents();
    FTree->viewport()->update();
    if (RefreshSelectedCallback)
        RefreshSelectedCallback(int(FTree->selectedItems().size()));
}

void TZDrawObjectListFrame::ItemEdited(QTreeWidgetItem *Item, int Column)
{
    // The tree reports every change of a row, also those ShowNode makes. Only a change of the name
    // column outside a rebuild is an edit by the user.
    if (FBuilding || Column != 0)
        return;
    TZDrawItemNodeObject *data = NodeObject(Item);
    if (!data)
        return;
    const QString text = Item->text(0);
    // An unchanged name is not sent, so opening and closing the editor makes no change in the
    // diagram.
    if (text != data->displayName && zdraw_objectSetDisplayName)
        zdraw_objectSetDisplayName(FActiveDiagram, data->objectHandle, text.toUtf8().constData());
    // The row shows the new name once the list is read again.
    FBuilding = true;
    Item->setText(0, data->displayName);
    // FBuilding was false on entry, or the handler would have returned, so plain false puts it
    // back.
    FBuilding = false;
}

// Reads the whole list again from the library. With Keep the expand state, the scroll position and
// the current row are carried over; without it only a state saved earlier for the diagram is used.
void TZDrawObjectListFrame::RefreshObjectList(bool Keep)
{
    UnhookSelectionEvents();
    int top = -1;
    if (QTreeWidgetItem *topRow = FTree->itemAt(0, 0)) {
        const std::vector<QTreeWidgetItem *> rows = allRows(FTree);
        // The top row is remembered by its position, since the rows themselves are deleted by the
        // rebuild. An empty list leaves -1, and nothing is scrolled later.
        top = int(std::find(rows.begin(), rows.end(), topRow) - rows.begin());
    }
    FTree->setUpdatesEnabled(false);
    FBuilding = true;
    if (Keep)
        SaveObjectsExpandState();
    // This deletes the old rows, so the expand state has to be saved before it and can be restored
    // only after it.
    AddObjectNodes(nullptr);
    ApplyTextFilter();
    RestoreObjectsExpandState();
    FBuilding = false;
    FTree->setUpdatesEnabled(true);
    HookSelectionEvents();
    if (Keep) {
        const std::vector<QTreeWidgetItem *> rows = allRows(FTree);
        // The position is held within the new list: a top of 12 in a list that now has 9 rows
        // gives row 8, the last.
        if (top >= 0 && !rows.empty())
            FTree->scrollToItem(rows[std::min<std::size_t>(std::size_t(top), rows.size() - 1)],
                                QAbstractItemView::PositionAtTop);
        const QList<QTreeWidgetItem *> selected = FTree->selectedItems();
        if (!selected.isEmpty()) {
            std::vector<QTreeWidgetItem *> ordered = rows;
            for (QTreeWidgetItem *row : ordered)
                if (row->isSelected()) {
                    // The first selected row becomes the current one, where the arrow keys go on
                    // from. NoUpdate leaves the selection itself as the library gave it.
                    FTree->selectionModel()->setCurrentIndex(FTree->indexFromItem(row),
                                                             QItemSelectionModel::NoUpdate);
                    break;
                }
        }
    }
    UpdateVerticalScrollbar();
}

void TZDrawObjectListFrame::SaveObjectsExpandState()
{
    if (!FActiveDiagram)
        return;
    QHash<void *, bool> &states = FDiagramObjectsExpandStates[FActiveDiagram];
    // Starting empty drops objects that are no longer in the diagram. Only rows with children are
    // kept, as the others have nothing to open.
    states.clear();
    for (QTreeWidgetItem *row : allRows(FTree))
        if (const TZDrawItemNodeObject *data = NodeObject(row); data && data->objectHandle && row->childCount() > 0)
            states.insert(data->objectHandle, row->isExpanded());
}

void TZDrawObjectListFrame::RestoreObjectsExpandState()
{
    if (!FActiveDiagram)
        return;
    const QHash<void *, bool> states = FDiagramObjectsExpandStates.value(FActiveDiagram);
    // An object with no saved state opens, so new groups and diagrams shown for the first time
    // appear expanded.
    for (QTreeWidgetItem *row : allRows(FTree))
        if (const TZDrawItemNodeObject *data = NodeObject(row))
            row->setExpanded(states.value(data->objectHandle, true));
}

void TZDrawObjectListFrame::ObjectListFullExpand() { FTree->expandAll(); }

void TZDrawObjectListFrame::ObjectListFullCollapse() { FTree->collapseAll(); }

void TZDrawObjectListFrame::ObjectListInvalidate() { FTree->viewport()->update(); }

// Reads names, types and icons again while keeping the rows. It does not sort: under sorting by
// name a renamed object stays in its place until RefreshObjectList. The filter is applied again
// because a new name may match differently.
void TZDrawObjectListFrame::ObjectListInvalidateWithUpdateCache()
{
    for (QTreeWidgetItem *row : allRows(FTree))
        if (TZDrawItemNodeObject *data = NodeObject(row)) {
            UpdateNodeObject(data);
            ShowNode(row);
        }
    ApplyTextFilter();
    FTree->viewport()->update();
}

void TZDrawObjectListFrame::ObjectListShowFilter()
{
    beTextFilter->show();
    beTextFilter->setFocus();
}

void TZDrawObjectListFrame::RenameItemClick()
{
    const QList<QTreeWidgetItem *> selected = FTree->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *first = nullptr;
    // The tree is walked from the top because selectedItems() promises no order. With several rows
    // selected the uppermost is renamed, whereas F2 needs exactly one.
    for (QTreeWidgetItem *row : allRows(FTree))
        if (row->isSelected()) {
            first = row;
            break;
        }
    if (first && (first->flags() & Qt::ItemIsEditable))
        FTree->editItem(first, 0);
}

void TZDrawObjectListFrame::FocusOn(QTreeWidgetItem *Item)
{
    const TZDrawItemNodeObject *data = NodeObject(Item);
    if (data && zdraw_focusOnObject)
        zdraw_focusOnObject(FActiveDiagram, data->objectHandle, 0);
}

bool TZDrawObjectListFrame::TreeKeyDown(QKeyEvent *Event)
{
    // While a name is being edited the keys belong to the editor; Delete must not remove the
    // object then.
    if (FTree->IsEditing())
        return false;
    int key = Event->key();
    const Qt::KeyboardModifiers shift = Event->modifiers();
    // The callback can take a key over by returning false; the list then does nothing more with
    // it.
    if (ObjectListTreeKeydownCallback && !ObjectListTreeKeydownCallback(FTree, key, shift))
        return true;
    const bool ctrl = shift & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts on release. TreeKeyUp focuses the object only if the press was noted here, so
        // the release of an Enter that ended a name edit does nothing.
        FEnterKeyDowned = true;
        return true;
    case Qt::Key_Delete:
        // The Shift key is passed on to the library as 1. The key counts as used even when the
        // entry is missing.
        if (zdraw_deleteSelectedObjects)
            zdraw_deleteSelectedObjects(FActiveDiagram, ZBool((shift & Qt::ShiftModifier) ? 1 : 0));
        return true;
    case Qt::Key_A:
        // Without Ctrl the letter goes on to the tree, whose search by typing uses it.
        if (!ctrl)
            return false;
        if (zdraw_selectAllObjects)
            zdraw_selectAllObjects(FActiveDiagram);
        return true;
    case Qt::Key_F:
        if (!ctrl)
            return false;
        ObjectListShowFilter();
        return true;
    case Qt::Key_F2: {
        const QList<QTreeWidgetItem *> selected = FTree->selectedItems();
        if (selected.size() == 1 && (selected.first()->flags() & Qt::ItemIsEditable))
            FTree->editItem(selected.first(), 0);
        return true;
    }
    default:
        return false;
    }
}

bool TZDrawObjectListFrame::TreeKeyUp(QKeyEvent *Event)
{
    if ((Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter) || !FEnterKeyDowned)
        return false;
    FEnterKeyDowned = false;
    const QList<QTreeWidgetItem *> selected = FTree->selectedItems();
    if (selected.size() == 1 && NodeObject(selected.first()))
        FocusOn(selected.first());
    return true;
}

void TZDrawObjectListFrame::TreeDoubleClick(QTreeWidgetItem *Item)
{
    if (Item && Item->isSelected() && NodeObject(Item))
        FocusOn(Item);
}

void TZDrawObjectListFrame::TreePopup(const QPoint &GlobalPos)
{
    void *object = nullptr;
    // The menu is for the first selected row in tree order, not for the row under the pointer.
    // With nothing selected the callback gets a null object.
    for (QTreeWidgetItem *row : allRows(FTree))
        if (row->isSelected()) {
            if (const TZDrawItemNodeObject *data = NodeObject(row))
                object = data->objectHandle;
            break;
        }
    if (RightClickMenuCallback)
        RightClickMenuCallback(FPopupMenu, object);
    // The callback fills the menu; one left empty is not opened.
    if (!FPopupMenu->isEmpty())
        FPopupMenu->popup(GlobalPos);
}

// Turns a row into a place in the diagram: the third row of a group gives the group's object and
// index 2, and a top row gives a null parent. No row gives null and -1. The index fits the
// library's order only while the list is sorted by stacking, which TreeDragOver insists on.
void TZDrawObjectListFrame::DropPlace(QTreeWidgetItem *Hit, void *&Parent, int &Index) const
{
    Parent = nullptr;
    Index = -1;
    if (!Hit)
        return;
    if (const TZDrawItemNodeObject *data = NodeObject(Hit->parent()))
        Parent = data->objectHandle;
    Index = Hit->parent() ? Hit->parent()->indexOfChild(Hit) : FTree->indexOfTopLevelItem(Hit);
}

void TZDrawObjectListFrame::TreeStartDrag()
{
    bool any = false;
    for (QTreeWidgetItem *row : FTree->selectedItems())
        any = any || NodeObject(row);
    if (!any || TCustomDropSource::IsDragging())
        return;
    // The drag carries no objects, only the source itself, by which TreeDragOver knows a drag from
    // this very list. On the drop the library moves the objects it holds as selected.
    FObjectListTreeDropSource->Items = {TDragObject::FromObject(FObjectListTreeDropSource)};
    FObjectListTreeDropSource->Execute();
    FObjectListTreeDropSource->Items.clear();
}

qint32 TZDrawObjectListFrame::TreeDragOver(const QPoint &Point)
{
    if (DragDropTargetDragOverCallback && !DragDropTargetDragOverCallback(FObjectListTreeDragDropTarget))
        return DROPEFFECT_NONE;
    // Under a filter some rows are hidden, and the rows in sight do not show an object's real
    // neighbours.
    if (!beTextFilter->text().isEmpty())
        return DROPEFFECT_NONE;
    // A drop lands at a row's place in the stacking: rows listed by name or
    // by type do not show it.
    if (FSortBy != SortByZOrder)
        return DROPEFFECT_NONE;
    const TCustomDropTarget *target = FObjectListTreeDragDropTarget;
    const bool internal = !target->Items.isEmpty();
    bool external = false;
    if (!internal) {
        if (DragDropTargetDropFilesCallback && !target->Files.isEmpty()) {
            bool anyFile = false;
            // One acceptable file is enough for the drag to be allowed; TreeDrop leaves the others
            // out.
            for (const QString &file : target->Files)
                anyFile = anyFile || (DragDropTargetAllowDropFileCallback && DragDropTargetAllowDropFileCallback(file));
            if (!anyFile)
                return DROPEFFECT_NONE;
            external = true;
        } else if (DragDropTargetDropTextCallback && !target->Text.trimmed().isEmpty()) {
            external = true;
        } else {
            return DROPEFFECT_NONE;
        }
    }
    // An item from any other drop source is refused, even from another list of the same kind.
    if (internal && target->Items.first().Object() != FObjectListTreeDropSource)
        return DROPEFFECT_NONE;

    QTreeWidgetItem *hit = FTree->itemAt(Point);
    void *parent = nullptr;
    int index = -1;
    DropPlace(hit, parent, index);

    // Groups opened by hovering close again once the pointer leaves them.
    for (auto it = FObjectListTreeHoveringNodeWithInitialExpanded.begin();
         it != FObjectListTreeHoveringNodeWithInitialExpanded.end();) {
        // A group stays open while the pointer is on it or on any row below it. Otherwise it
        // returns to the state it had before the drag reached it.
        bool keep = false;
        for (QTreeWidgetItem *up = hit; up && !keep; up = up->parent())
            keep = up == it.key();
        if (keep) {
            ++it;
        } else {
            it.key()->setExpanded(it.value());
            it = FObjectListTreeHoveringNodeWithInitialExpanded.erase(it);
        }
    }
    if (!hit || !FObjectListTreeHoveringNodeWithInitialExpanded.contains(hit))
        FObjectListTreeHoveringTimer->stop();
    if (hit && hit->childCount() > 0 && !FObjectListTreeHoveringNodeWithInitialExpanded.contains(hit)) {
        // The state before hovering is noted once per visit, as the contains test keeps later
        // moves from overwriting it. Then the one-second timer starts; when it fires, the groups
        // noted here open.
        FObjectListTreeHoveringNodeWithInitialExpanded.insert(hit, hit->isExpanded());
        FObjectListTreeHoveringTimer->start();
    }

    // The library has the last word on the place, for objects from outside and for its own
    // selected ones. A missing entry means no.
    const bool allowed = external ? (zdraw_externalObjectsObtainIsReorderable &&
                                     zdraw_externalObjectsObtainIsReorderable(FActiveDiagram, parent, index) != 0)
                                  : (zdraw_selectedObjectsObtainIsReorderable &&
                                     zdraw_selectedObjectsObtainIsReorderable(FActiveDiagram, parent, index) != 0);
    // Kept for drawRow, which marks the row, and for TreeDrop, which uses it as the place of the
    // drop.
    FDropTargetItem = allowed ? hit : nullptr;
    if (!allowed)
        return DROPEFFECT_NONE;
    return external ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void TZDrawObjectListFrame::HoverTimerFired()
{
    for (auto it = FObjectListTreeHoveringNodeWithInitialExpanded.begin();
         it != FObjectListTreeHoveringNodeWithInitialExpanded.end(); ++it)
        it.key()->setExpanded(true);
}

void TZDrawObjectListFrame::RestoreHoveringNodesExpandState()
{
    for (auto it = FObjectListTreeHoveringNodeWithInitialExpanded.begin();
         it != FObjectListTreeHoveringNodeWithInitialExpanded.end(); ++it)
        it.key()->setExpanded(it.value());
    FObjectListTreeHoveringNodeWithInitialExpanded.clear();
    // Stopped so that a timer started just before the pointer left cannot fire after the drag.
    FObjectListTreeHoveringTimer->stop();
}

void TZDrawObjectListFrame::TreeDragLeave()
{
    FDropTargetItem = nullptr;
    RestoreHoveringNodesExpandState();
}

void TZDrawObjectListFrame::TreeDrop(const QPoint &Point, qint32 &Effect)
{
    if (DragDropTargetDropCallback && !DragDropTargetDropCallback(FObjectListTreeDragDropTarget)) {
        Effect = DROPEFFECT_NONE;
        return;
    }
    void *parent = nullptr;
    int index = -1;
    // The place comes from the row the last drag-over allowed, not from the drop point, so the
    // drop goes where the mark was shown.
    DropPlace(FDropTargetItem, parent, index);
    const TCustomDropTarget *target = FObjectListTreeDragDropTarget;
    bool handled = false;
    if (DragDropTargetDropFilesCallback && !target->Files.isEmpty()) {
        QStringList files;
        // Files are tested one by one again, and only the accepted ones are handed on.
        for (const QString &file : target->Files)
            if (DragDropTargetAllowDropFileCallback && DragDropTargetAllowDropFileCallback(file))
                files << file;
        if (!files.isEmpty()) {
            DragDropTargetDropFilesCallback(files, parent, index);
            handled = true;
        }
    } else if (DragDropTargetDropTextCallback && !target->Text.trimmed().isEmpty()) {
        Effect = DROPEFFECT_COPY;
        DragDropTargetDropTextCallback(target->Text, parent, index);
        handled = true;
    }
    if (!handled) {
        // A drag from this list moves the library's selected objects to the place found above.
        if (zdraw_updateSelectedObjectsZOrder)
            zdraw_updateSelectedObjectsZOrder(FActiveDiagram, parent, index);
        if (ReorderMenuCallback) {
            // The callback may fill the menu with choices about the move; it opens at the drop
            // point.
            ReorderMenuCallback(FPopupMenu);
            if (!FPopupMenu->isEmpty())
                FPopupMenu->popup(FTree->viewport()->mapToGlobal(Point));
        }
    }
    FDropTargetItem = nullptr;
    // If the drop has made the list rebuild, AddObjectNodes has emptied the hover table already,
    // so no deleted row is touched here.
    RestoreHoveringNodesExpandState();
}

void TZDrawObjectListFrame::UpdateVerticalScrollbar()
{
    const bool shown = FTree->verticalScrollBar()->isVisible();
    // The callback hears only real changes, though this is called after every refresh and every
    // event of the scroll bar.
    if (shown == FScrollBarShown)
        return;
    FScrollBarShown = shown;
    if (ShowVerticalScrollbarCallback)
        ShowVerticalScrollbarCallback(shown);
}

bool TZDrawObjectListFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The check waits until the event has been dealt with, when the scroll bar's visibility has
    // settled.
    if (watched == FTree->verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QTimer::singleShot(0, this, [this] { UpdateVerticalScrollbar(); });
    // The hot row stops being hot once the pointer leaves the rows, into the
    // list's empty part as well as out of the list.
    const bool offTheRows =
        event->type() == QEvent::Leave ||
        (event->type() == QEvent::MouseMove &&
         !FTree->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
    if (watched == FTree->viewport() && offTheRows && FHotItem) {
        QTreeWidgetItem *was = FHotItem;
        // Cleared before the row is shown again, so LockButtonShown no longer takes it for hot and
        // the button goes unless the object is locked.
        FHotItem = nullptr;
        ShowNode(was);
    }
    return QFrame::eventFilter(watched, event);
}
