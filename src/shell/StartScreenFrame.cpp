/*
 * Builds the start screen as a widget and keeps its lists in step with the place being looked at.
 * Item models sit between the views and two lists that the frame owns, FObjectList and
 * FProjectList, and hold only plain pointers to them. RefreshObjectList is the centre: it takes
 * the lists away from the models, fetches new ones through the callbacks, shows the views that
 * fit, sorts, and hands the lists back. Column clicks, the list and grid buttons and change
 * reports all end there. A list must therefore be detached from the models before it is freed or
 * replaced, and the callbacks have to be set before a refresh can show anything.
 */
#include "StartScreenFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMFile.h"
#include "CMProject.h"
#include "CustomDrawGridViewFrame.h"
#include "DarkTheme.h"
#include "GroupNames.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ResourcePictures.h"
#include "StartScreenFrameHelpers.h"
#include "StartScreenSettings.h"
#include "URIShareDialog.h"
#include "ZelmoraRoutines_Controls.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraSyncActivityLog.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "CustomDrawGridViewFrame.h"
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <typeinfo>

// ---- The owner-data model behind one list view or tile view -------------------

class TStartScreenListModel : public QAbstractTableModel {
public:
    // The kind decides where a row's text comes from. Projects rows are filled from the caches of
    // the project itself, Objects rows in list form go through the frame's fillRow, and Objects
    // tiles show only the display name.
    enum Kind { Objects, Projects };
    // The tile views pass a null view. That works because data() handles projects and tiles before
    // it reaches fillRow, the one call that needs to know which list is asking.
    TStartScreenListModel(TStartupScreenFrame *frame, QTreeView *view, Kind kind, bool tiles, QObject *parent)
        : QAbstractTableModel(parent), FFrame(frame), FView(view), FKind(kind), FTiles(tiles)
    {
    }

    // Not owned: the list belongs to the frame. It has to be set to null through setList before
    // the frame frees it, or the next paint reads freed memory.
    TCMBaseList *FList = nullptr;
    TListColumns FColumns;
    // The size of the list when it was set, so the row count told to the view changes only
    // together with a model reset.
    int FCount = 0;

    // The reset also empties the selection of the attached views, and Qt sends no selectionChanged
    // for that. Whoever sets a list has to update the status bar and the information pane
    // afterwards.
    void setList(TCMBaseList *list)
    {
        beginResetModel();
        FList = list;
        FCount = list ? int(list->size()) : 0;
        endResetModel();
    }
    // A reset, because the number of columns may change with their captions. The widths in the
    // columns are not applied here; the callers set them on the view.
    void setColumns(const TListColumns &columns)
    {
        beginResetModel();
        FColumns = columns;
        endResetModel();
    }
    // Checks the row against both the live list and the count told to the view. If 5 rows were
    // reported and the list has since shrunk to 3, rows 3 and 4 give null and are drawn empty
    // instead of read past the end.
    TCMBase *objectAt(int row) const
    {
        return FList && row >= 0 && row < FList->size() && row < FCount ? FList->at(row) : nullptr;
    }

    // Captions are edited in place, except in the recent list; the new name
    // goes to the core library, and the list changes when it reports back.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        // The tiles have no view pointer to compare with lvObjectInfo, so for them the recent list
        // is recognised only by the missing view base. Both tests are needed to cover list and
        // tile form.
        if (index.column() == 0 && objectAt(index.row()) && FFrame->GetCurrentViewBase() &&
            FView != FFrame->lvObjectInfo)
            flags |= Qt::ItemIsEditable;
        return flags;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::EditRole && index.column() == 0)
            FFrame->ListViewEdited(objectAt(index.row()), value.toString());
        // False, because the model itself has stored nothing: the cell keeps its old caption until
        // a refresh brings the new one.
        return false;
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : FCount; }
    int columnCount(const QModelIndex &parent) const override
    {
        // At least one column even before any columns are set, since a table without columns shows
        // no rows. Tiles use only column 0, whatever FColumns holds.
        return parent.isValid() ? 0 : (FTiles ? 1 : std::max<int>(1, FColumns.size()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The section can lie beyond FColumns, because columnCount reports 1 while the columns are
        // still empty.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < FColumns.size())
            return FColumns.at(section).caption;
        return {};
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        TCMBase *object = objectAt(index.row());
        if (!object)
            return {};
        // The item is built anew for each role of each cell and nothing is kept, so the callback
        // behind fillRow runs many times during one paint and has to stay quick.
        TListItemData item;
        item.data = object;
        if (FKind == Projects) {
            item.caption = StartScreenDisplayName(object);
            item.imageStr = QStringLiteral("SS_PROJECT_16");
            if (auto *project = dynamic_cast<TCMProject *>(object)) {
                item.subItems << project->FCloudOwnerFullName_Cache << project->FCloudProjectRole_Cache;
                // Tiles have no owner column, so the owner text is added to the caption there; the
                // list form shows the owner in column 1.
                if (const QString owner = TCMProject::SharedOwnerText(project); FTiles && !owner.isEmpty())
                    item.caption += QLatin1Char(' ') + owner;
            }
        } else if (FTiles) {
            item.caption = StartScreenDisplayName(object);
        } else {
            FFrame->fillRow(FView, index.row(), item);
        }
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Column 0 is the caption and the columns after it are shifted by one: column 2 of a
            // project reads subItems 1, its role. value() gives an empty string when a row has
            // fewer sub-items than the list has columns.
            return index.column() == 0 ? item.caption : item.subItems.value(index.column() - 1);
        case Qt::DecorationRole:
            if (index.column() != 0)
                return {};
            if (FTiles)
                return tilePicture(object);
            // A picture from the shared collection goes first. Without an index, or when the
            // collection gives a null icon, the named picture is tried, and with no name either
            // the cell stays without one.
            if (item.imageIndex >= 0)
                if (const QIcon icon = CollectionIcon(ImageCollection16x16(), item.imageIndex); !icon.isNull())
                    return icon;
            return item.imageStr.isEmpty() ? QVariant() : QVariant(QIcon(FFrame->picture(item.imageStr)));
        case Qt::BackgroundRole:
            // The project or group that a drag hovers.
            if (object == FFrame->FDropHighlight)
                return FFrame->palette().highlight().color().lighter(160);
            return {};
        case Qt::ToolTipRole:
            // Tool tips are for tiles only. For a project tile the tip carries the owner and role
            // that the list form has as columns.
            if (!FTiles)
                return {};
            if (auto *project = dynamic_cast<TCMProject *>(object); project && FKind == Projects)
                return StartScreenDisplayName(object) + QStringLiteral("\r\n") + Localization::rsStartOwner +
                       QStringLiteral(": ") + project->FCloudOwnerFullName_Cache + QStringLiteral("\r\n") +
                       Localization::rsStartRole + QStringLiteral(": ") + project->FCloudProjectRole_Cache;
            if (FFrame->FObtainInfoTipCallback)
                return FFrame->FObtainInfoTipCallback(object);
            return item.caption;
        default: return {};
        }
    }

private:
    // A project tile depends on the cached member count: 1 member gives the plain picture, 2 or
    // more the shared one. Other objects ask the snapshot callback first and fall back to the
    // workspace picture when it is not set or returns a null pixmap. The scaling is done again on
    // every call.
    QVariant tilePicture(TCMBase *object) const
    {
        const int size = scaled(FFrame, 120);
        if (FKind == Projects) {
            auto *project = dynamic_cast<TCMProject *>(object);
            const QString name = project && project->FCloudProjectMembersCount_Cache >= 2
                                     ? QStringLiteral("ZELMORA_CLOUD_PROJECT_COLLABORATE200")
                                     : QStringLiteral("ZELMORA_CLOUD_PROJECT200");
            return QIcon(FFrame->picture(name).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        if (FFrame->FObtainSnapshotCallback) {
            const QPixmap snapshot = FFrame->FObtainSnapshotCallback(object, size, size);
            if (!snapshot.isNull())
                return QIcon(snapshot);
        }
        return QIcon(FFrame->picture(QStringLiteral("SS_WORKSPACE_TILE"))
                         .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    TStartupScreenFrame *FFrame;
    QTreeView *FView;
    Kind FKind;
    bool FTiles;
};

// ---- The drawing of the navigation entries -------------------------------------

class TViewTargetDelegate : public QStyledItemDelegate {
public:
    // The frame is the parent, so the delegate is deleted with it and its pointer to the frame
    // stays good for as long as the delegate can paint.
    TViewTargetDelegate(TStartupScreenFrame *frame) : QStyledItemDelegate(frame), FFrame(frame) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FFrame->drawViewTargetItem(painter, index.row(), option.rect, option.state & QStyle::State_Selected,
                                   option.state & QStyle::State_MouseOver);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Painting and height are both looked up by row number alone. The navigation list and the
        // pinned box use this same delegate, so a row number has to mean the same entry in both.
        return QSize(scaled(FFrame, 200), scaled(FFrame, FFrame->viewTargetItemHeight(index.row())));
    }

private:
    TStartupScreenFrame *FFrame;
};

// ---- Creation ------------------------------------------------------------------

TStartupScreenFrame::TStartupScreenFrame(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("StartupScreenFrame"));
    // The search text is read at each call, not when the filter is made, so one function serves
    // whatever is typed. beSearch does not exist yet at this point; the filter may run only after
    // createControls.
    FFilter = [this](TCMBase *object) {
        // Only the letters a-z are upper-cased, on both sides.
        auto upper = [](QString text) {
            // "Plan" and "PLAN" match, but a letter outside a-z is compared as it is: "ä" does not
            // find "Ä".
            for (QChar &c : text)
                if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    c = QChar(c.unicode() - 32);
            return text;
        };
        // An empty search text is contained in every name, so it lets all objects through.
        return upper(StartScreenDisplayName(object)).contains(upper(beSearch->text()));
    };
    // The controls come first: createDragDrop registers the lists as drop targets and puts event
    // filters on their viewports, and the sort entries below are keyed by the list pointers.
    createControls();
    createDragDrop();
    // Only these two lists get a sort entry. lvObjectInfo has none, so a click on its header does
    // nothing and the recent objects keep the order in which the callback delivered them.
    FListViewColumnSortInfoDict.insert(lvCloudObjectInfo, TListViewColumnSortInfo{});
    FListViewColumnSortInfoDict.insert(lvCloudAllProjectsInfo, TListViewColumnSortInfo{});
}

TStartupScreenFrame::~TStartupScreenFrame()
{
    // The views outlive the lists while the widget tree goes down.
    detachLists();
}

// Leaves all five models with no rows and their views without a selection. The lists may be freed
// or replaced only after this. In the destructor it is needed because the list members go before
// the QWidget base deletes the child views.
void TStartupScreenFrame::detachLists()
{
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(lvObjectInfo),
                                    static_cast<QAbstractItemView *>(lvCloudObjectInfo),
                                    static_cast<QAbstractItemView *>(lvCloudAllProjectsInfo),
                                    static_cast<QAbstractItemView *>(FGridViewFrame),
                                    static_cast<QAbstractItemView *>(FCloudAllProjectsGridViewFrame)})
        modelOf(view)->setList(nullptr);
}

void TStartupScreenFrame::createControls()
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    plMain = new QSplitter(Qt::Horizontal, this);
    plMain->setObjectName(QStringLiteral("plMain"));
    plMain->setChildrenCollapsible(false);
    mainLayout->addWidget(plMain, 1);

    // The order matters: arrangePanes needs all three panes, and createStatusBar connects its
    // buttons to the side panes and to the new project button of the toolbar.
    createNavigationPane();
    createObjectArea();
    createInformationPane();
    arrangePanes();
    mainLayout->addWidget(createStatusBar());
}

void TStartupScreenFrame::createNavigationPane()
{
    plLeft = new QWidget(plMain);
    plLeft->setObjectName(QStringLiteral("plLeft"));
    plLeft->setMinimumWidth(150);
    auto *leftLayout = new QVBoxLayout(plLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    lbViewTarget = new QListWidget(plLeft);
    lbViewTarget->setObjectName(QStringLiteral("lbViewTarget"));
    lbViewTarget->setFrameShape(QFrame::NoFrame);
    lbViewTarget->setMouseTracking(true);
    lbViewTarget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbViewTarget->setItemDelegate(new TViewTargetDelegate(this));
    leftLayout->addWidget(lbViewTarget);
    // Only a click reaches listBoxViewTargetClick. A current row that changes by keyboard or by
    // code goes to keepViewTargetBelowPins through the connection below.
    connect(lbViewTarget, &QListWidget::itemClicked, this, [this] { listBoxViewTargetClick(); });
    connect(lbViewTarget, &QListWidget::currentRowChanged, this, [this] { keepViewTargetBelowPins(); });
    lbViewTarget->installEventFilter(this);
    // The entries above "Recents" stay in place over the top of the list
    // while it scrolls: a second box on the list itself, not on the part
    // that scrolls.
    lbPinViewTarget = new QListWidget(lbViewTarget);
    lbPinViewTarget->setObjectName(QStringLiteral("lbPinViewTarget"));
    lbPinViewTarget->setFrameShape(QFrame::NoFrame);
    lbPinViewTarget->setMouseTracking(true);
    lbPinViewTarget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbPinViewTarget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on a pinned entry leaves the keyboard focus where it was, so the box never takes the
    // keys away from the list beneath it.
    lbPinViewTarget->setFocusPolicy(Qt::NoFocus);
    lbPinViewTarget->setItemDelegate(new TViewTargetDelegate(this));
    connect(lbPinViewTarget, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { pinnedViewTargetClick(lbPinViewTarget->row(item)); });
    lbPinViewTarget->viewport()->installEventFilter(this);
    // The list's scroll bar comes and goes with its entries, and the pinned
    // box follows the width of the part beside it.
    lbViewTarget->viewport()->installEventFilter(this);
}

// The introduction page and the main view: the toolbar, the path bar and
// the lists.
void TStartupScreenFrame::createObjectArea()
{
    plClient = new QWidget(plMain);
    plClient->setObjectName(QStringLiteral("plClient"));
    auto *clientLayout = new QVBoxLayout(plClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    // The object area clips what does not fit (the introduction page keeps
    // its size and stays centred); its content must not squeeze the side
    // panes below their widths.
    plClient->setMinimumSize(1, 1);

    plIntroView = new QWidget(plClient);
    plIntroView->setObjectName(QStringLiteral("plIntroView"));
    // RefreshObjectList later shows either this page or plMainView, never both; it derives the
    // second from the first.
    plIntroView->hide();
    auto *introLayout = new QGridLayout(plIntroView);
    plIntro = new QWidget(plIntroView);
    plIntro->setObjectName(QStringLiteral("plIntro"));
    introLayout->addWidget(plIntro, 0, 0, Qt::AlignCenter);
    clientLayout->addWidget(plIntroView);

    plMainView = new QWidget(plClient);
    plMainView->setObjectName(QStringLiteral("plMainView"));
    clientLayout->addWidget(plMainView);
    auto *mainViewLayout = new QVBoxLayout(plMainView);
    mainViewLayout->setContentsMargins(0, scaled(this, 10), 0, 0);
    mainViewLayout->setSpacing(0);

    mainViewLayout->addWidget(createToolbar());
    mainViewLayout->addWidget(createPathBar());

    // The timer is a child of beSearch, so createToolbar has to run before this. It is not started
    // here, and as it is not single-shot it ticks every 300 ms until it is stopped.
    FSearchTimer = new QTimer(beSearch);
    FSearchTimer->setInterval(300);
    connect(FSearchTimer, &QTimer::timeout, this, &TStartupScreenFrame::searchTimerTimer);

    auto *plObjectMainViewClient = new QWidget(plMainView);
    auto *objectClientLayout = new QVBoxLayout(plObjectMainViewClient);
    objectClientLayout->setContentsMargins(0, scaled(this, 8), 0, 0);
    mainViewLayout->addWidget(plObjectMainViewClient, 1);
    createLists(plObjectMainViewClient);
}

QWidget *TStartupScreenFrame::createToolbar()
{
    auto *plToolbar = new QWidget(plMainView);
    plToolbar->setFixedHeight(scaled(this, 35));
    auto *toolbarLayout = new QHBoxLayout(plToolbar);
    toolbarLayout->setContentsMargins(scaled(this, 20), 0, scaled(this, 8), 0);
    // The click is connected in createStatusBar, and RefreshObjectList shows the button only while
    // a cloud's projects are on view.
    FNewProjectBtn = new QPushButton(plToolbar);
    FNewProjectBtn->setObjectName(QStringLiteral("FNewProjectBtn"));
    FNewProjectBtn->setFlat(true);
    toolbarLayout->addWidget(FNewProjectBtn);
    toolbarLayout->addStretch(1);
    beSearch = new QLineEdit(plToolbar);
    beSearch->setObjectName(QStringLiteral("beSearch"));
    beSearch->setClearButtonEnabled(true);
    beSearch->setFixedWidth(scaled(this, 180));
    toolbarLayout->addWidget(beSearch);
    connect(beSearch, &QLineEdit::textChanged, this, &TStartupScreenFrame::searchTextChanged);
    beSearch->installEventFilter(this);
    return plToolbar;
}

QWidget *TStartupScreenFrame::createPathBar()
{
    plPath = new QWidget(plMainView);
    plPath->setObjectName(QStringLiteral("plPath"));
    plPath->setFixedHeight(scaled(this, 25));
    auto *pathLayout = new QHBoxLayout(plPath);
    pathLayout->setContentsMargins(scaled(this, 20), 0, 0, 0);
    pathLayout->setSpacing(0);
    btnPathLeft = new QToolButton(plPath);
    btnPathLeft->setText(QStringLiteral("<"));
    btnPathLeft->setAutoRaise(true);
    btnPathRight = new QToolButton(plPath);
    btnPathRight->setText(QStringLiteral(">"));
    btnPathRight->setAutoRaise(true);
    sbPath = new QScrollArea(plPath);
    sbPath->setObjectName(QStringLiteral("sbPath"));
    sbPath->setFrameShape(QFrame::NoFrame);
    sbPath->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbPath->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The path keeps its own width instead of being squeezed into the visible part; what does not
    // fit is reached with the two arrows, as both scroll bars are off.
    sbPath->setWidgetResizable(false);
    // Made without a parent because setWidget below makes the scroll area its owner.
    plPathClient = new QWidget;
    sbPath->setWidget(plPathClient);
    pathLayout->addWidget(btnPathLeft);
    pathLayout->addWidget(sbPath, 1);
    pathLayout->addWidget(btnPathRight);
    sbPath->installEventFilter(this);

    FScrollLeftTimer = new QTimer(plPath);
    FScrollLeftTimer->setInterval(50);
    FScrollRightTimer = new QTimer(plPath);
    FScrollRightTimer->setInterval(50);
    // Holding an arrow repeats after 300 ms, one line every 50 ms.
    auto tick = [this](QTimer *timer, int &count, int direction) {
        // The count starts at 0 with each press. Ticks 1 to 5 only count, and the sixth, after 6 x
        // 50 ms = 300 ms, is the first that scrolls; from then on each tick does.
        if (++count >= 6)
            scrollPath(direction);
        QScrollBar *bar = sbPath->horizontalScrollBar();
        // maximum plus pageStep is the full width of the path. With a path of 500 and a visible
        // width of 200 the maximum is 300; at value 300 the right edge reaches 300 + 200 = 500 and
        // the timer stops, even if the button is still held. The next press starts it again.
        if ((direction < 0 && bar->value() <= 0) ||
            (direction > 0 && bar->value() + sbPath->viewport()->width() >= bar->maximum() + bar->pageStep()))
            timer->stop();
    };
    connect(FScrollLeftTimer, &QTimer::timeout, this, [this, tick] { tick(FScrollLeftTimer, FScrollLeftCount, -1); });
    connect(FScrollRightTimer, &QTimer::timeout, this, [this, tick] { tick(FScrollRightTimer, FScrollRightCount, 1); });
    // The first step is made at the press itself, so a short click scrolls once even when the
    // button is released before the timer ticks.
    connect(btnPathLeft, &QToolButton::pressed, this, [this] { scrollPath(-1); FScrollLeftCount = 0; FScrollLeftTimer->start(); });
    connect(btnPathLeft, &QToolButton::released, FScrollLeftTimer, &QTimer::stop);
    connect(btnPathRight, &QToolButton::pressed, this, [this] { scrollPath(1); FScrollRightCount = 0; FScrollRightTimer->start(); });
    connect(btnPathRight, &QToolButton::released, FScrollRightTimer, &QTimer::stop);
    return plPath;
}

// One context menu for the lists, the empty views and the introduction
// page, built anew at every opening for what it is opened on.
void TStartupScreenFrame::addObjectMenu(QWidget *widget)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint &point) {
        QMenu menu(widget);
        PopupMainPopup(&menu);
        // PopupMainPopup adds nothing where no command fits; then no empty frame is opened.
        if (menu.isEmpty())
            return;
        auto *view = qobject_cast<QAbstractItemView *>(widget);
        // Qt reports the point in viewport coordinates for scrolling views and in widget
        // coordinates for all others. Mapping a list's point from the view itself would put the
        // menu off by the header and the frame.
        menu.exec((view ? view->viewport() : widget)->mapToGlobal(point));
    });
}

// What the list and the grid do alike: a double click enters a project or
// group and opens anything else, and a new selection updates the status bar
// and the information pane.
void TStartupScreenFrame::wireListView(QAbstractItemView *view)
{
    // Call this only after setModel: that call gives the view the selection model connected here,
    // and a model set later would bring another one without the connection.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { OpenSelectedObject(); });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, view](const QItemSelection &added, const QItemSelection &) {
                // This goes first so that the status bar and the pane describe the corrected
                // selection. A row deselected in there sends selectionChanged again, but with
                // nothing added, so the nested call changes no further rows and ends.
                keepSelectionHomogeneous(view, added);
                UpdateStatusBar();
                UpdateInformationPane();
            });
    view->installEventFilter(this);
}

// Keeps two rules: all selected objects have the same exact type, and a project or virtual group
// is selected only by itself. When a new row breaks a rule, that row is deselected and the older
// selection stays. If three projects are selected at once as rows 0 to 2, rows 0 and 1 are dropped
// in turn and row 2, by then alone, remains.
void TStartupScreenFrame::keepSelectionHomogeneous(QAbstractItemView *view, const QItemSelection &added)
{
    QItemSelectionModel *selection = view->selectionModel();
    // The selected rows in order, read again only once a row was deselected:
    // a Select All adds every row at once.
    QModelIndexList rows;
    bool rowsRead = false;
    for (const QModelIndex &index : added.indexes()) {
        // The added selection holds an index for each column; column 0 is enough to visit every
        // row once.
        TCMBase *item = index.column() == 0 ? modelObjectAt(view, index.row()) : nullptr;
        if (!item || !selection->isSelected(index))
            continue;
        if (!rowsRead) {
            rows = selection->selectedRows();
            std::sort(rows.begin(), rows.end(),
                      [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
            rowsRead = true;
        }
        const auto clashes = [&](TCMBase *other) {
            if (!other)
                return false;
            const bool alone = IsVirtualGroupObject(other) || dynamic_cast<TCMProject *>(other);
            // typeid looks at the objects themselves, not at the pointers, so a derived class does
            // not count as equal to its base class.
            return (alone && rows.size() > 1) || typeid(*item) != typeid(*other);
        };
        if (rows.isEmpty())
            continue;
        // Two rows are compared because the new row may itself be the first. With objects of one
        // type in rows 3 and 4 and one of another type added in row 1, the first row is the new
        // one and matches itself; only row 3, the second, shows the clash.
        if (clashes(modelObjectAt(view, rows.first().row())) ||
            (rows.size() > 1 && clashes(modelObjectAt(view, rows.at(1).row())))) {
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            rowsRead = false;
        }
    }
}

QTreeView *TStartupScreenFrame::createListTree(QWidget *parent, const char *name, bool projects)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    view->setFrameShape(QFrame::NoFrame);
    view->setRootIsDecorated(false);
    // All rows get the height of the first, which lets Qt lay out long lists without measuring
    // each row. A row that needs more height would be cut off.
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts with the edit key or from startCaptionEdit, not with a double click, because
    // a double click opens the object.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->header()->setSectionsClickable(true);
    // Qt does no sorting here. The list itself is sorted in RefreshListWithListView, and the arrow
    // is switched on by the code that changes the order.
    view->header()->setSortIndicatorShown(false);
    view->header()->setStretchLastSection(false);
    const auto kind = projects ? TStartScreenListModel::Projects : TStartScreenListModel::Objects;
    view->setModel(new TStartScreenListModel(this, view, kind, false, view));
    wireListView(view);
    return view;
}

QListView *TStartupScreenFrame::createListGrid(QWidget *parent, const char *name, bool projects)
{
    auto *view = new TCustomDrawGridView(parent);
    view->setObjectName(QLatin1String(name));
    view->setFrameShape(QFrame::NoFrame);
    view->setViewMode(QListView::IconMode);
    view->UseDefaultDraw = false;
    view->ShowExtraItems = false;
    view->setResizeMode(QListView::Adjust);
    // Qt must not move tiles or start drags of its own; dragging out of the view is done by the
    // frame's event filter.
    view->setMovement(QListView::Static);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setUniformItemSizes(true);
    view->setWordWrap(true);
    const auto kind = projects ? TStartScreenListModel::Projects : TStartScreenListModel::Objects;
    view->setModel(new TStartScreenListModel(this, nullptr, kind, true, view));
    // The same 120 that tilePicture uses for its pictures; change both together.
    view->SetDefaultImageSize(scaled(this, 120), scaled(this, 120));
    wireListView(view);
    return view;
}

// The empty views lie in front of their lists.
QWidget *TStartupScreenFrame::createEmptyView(QWidget *parent, const char *name, QLabel *&label)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto *image = new QLabel(view);
    // fillEmptyView finds the image by this name; with another name the view would show its text
    // but no picture.
    image->setObjectName(QStringLiteral("imgEmpty"));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    label = new QLabel(view);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(16);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addStretch(1);
    view->hide();
    // The view is a child of the parent but is in no layout, so it gets its size only from
    // layoutOverlays. The filter lets the frame follow the parent's events.
    parent->installEventFilter(this);
    return view;
}

void TStartupScreenFrame::createLists(QWidget *client)
{
    // The cast is unchecked: the client has to come with a QVBoxLayout already set, as
    // createObjectArea does.
    auto *objectClientLayout = static_cast<QVBoxLayout *>(client->layout());
    plObjectInfo = new QWidget(client);
    plObjectInfo->setObjectName(QStringLiteral("plObjectInfo"));
    auto *objectInfoLayout = new QVBoxLayout(plObjectInfo);
    objectInfoLayout->setContentsMargins(0, 0, 0, 0);
    // Three views share this area: lvObjectInfo for the recent list, lvCloudObjectInfo for the
    // other places, and the grid for both. They all read FObjectList, and RefreshObjectList shows
    // the one that fits.
    lvObjectInfo = createListTree(plObjectInfo, "lvObjectInfo", false);
    addObjectMenu(lvObjectInfo);
    lvCloudObjectInfo = createListTree(plObjectInfo, "lvCloudObjectInfo", false);
    addObjectMenu(lvCloudObjectInfo);
    FGridViewFrame = createListGrid(plObjectInfo, "FGridViewFrame", false);
    addObjectMenu(FGridViewFrame);
    objectInfoLayout->addWidget(lvObjectInfo);
    objectInfoLayout->addWidget(lvCloudObjectInfo);
    objectInfoLayout->addWidget(FGridViewFrame);
    objectClientLayout->addWidget(plObjectInfo);

    plCloudAllProjectsInfo = new QWidget(client);
    plCloudAllProjectsInfo->setObjectName(QStringLiteral("plCloudAllProjectsInfo"));
    auto *projectsLayout = new QVBoxLayout(plCloudAllProjectsInfo);
    projectsLayout->setContentsMargins(0, 0, 0, 0);
    lvCloudAllProjectsInfo = createListTree(plCloudAllProjectsInfo, "lvCloudAllProjectsInfo", true);
    FCloudAllProjectsGridViewFrame = createListGrid(plCloudAllProjectsInfo, "FCloudAllProjectsGridViewFrame", true);
    addObjectMenu(lvCloudAllProjectsInfo);
    addObjectMenu(FCloudAllProjectsGridViewFrame);
    projectsLayout->addWidget(lvCloudAllProjectsInfo);
    projectsLayout->addWidget(FCloudAllProjectsGridViewFrame);
    objectClientLayout->addWidget(plCloudAllProjectsInfo);
    // The project columns are fixed and are set here, while the columns of the object lists come
    // later through SetupInitColumn.
    modelOf(lvCloudAllProjectsInfo)->setColumns({{Localization::rsStartName, scaled(this, 200), ProjectColumnName},
                                                 {Localization::rsStartOwner, scaled(this, 130), ProjectColumnOwner},
                                                 {Localization::rsStartRole, scaled(this, 130), ProjectColumnRole}});
    for (QTreeView *view : {lvObjectInfo, lvCloudObjectInfo, lvCloudAllProjectsInfo}) {
        connect(view->header(), &QHeaderView::sectionClicked, this,
                [this, view](int column) { ListViewColumnClick(view, column); });
        // The end of a divider drag is the mouse release on the header.
        view->header()->viewport()->installEventFilter(this);
    }

    plObjectEmptyView = createEmptyView(plObjectInfo, "plObjectEmptyView", laObjectEmpty);
    plCloudProjectEmptyView = createEmptyView(plCloudAllProjectsInfo, "plCloudProjectEmptyView", laCloudProjectEmpty);
    for (QWidget *widget : {plObjectEmptyView, plCloudProjectEmptyView, plIntroView})
        addObjectMenu(widget);
}

// The tabs of the general and the project activity above their logs.
void TStartupScreenFrame::createInformationPane()
{
    plRight = new QWidget(plMain);
    plRight->setObjectName(QStringLiteral("plRight"));
    plRight->setMinimumWidth(150);
    auto *rightLayout = new QVBoxLayout(plRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto *plRightTop = new QWidget(plRight);
    plRightTop->setFixedHeight(scaled(this, 25));
    auto *rightTopLayout = new QHBoxLayout(plRightTop);
    rightTopLayout->setContentsMargins(0, 0, 0, 0);
    rightTopLayout->setSpacing(0);
    imInformationGeneral = new QLabel(plRightTop);
    imInformationProject = new QLabel(plRightTop);
    // Labels have no click signal, so the frame sees clicks on the tabs through its event filter.
    for (QLabel *tab : {imInformationGeneral, imInformationProject}) {
        tab->setFixedSize(scaled(this, 25), scaled(this, 25));
        tab->setAlignment(Qt::AlignCenter);
        tab->installEventFilter(this);
    }
    rightTopLayout->addStretch(1);
    rightTopLayout->addWidget(imInformationGeneral);
    rightTopLayout->addWidget(imInformationProject);
    rightTopLayout->addStretch(1);
    rightLayout->addWidget(plRightTop);
    plRightGeneral = new QWidget(plRight);
    plRightProject = new QWidget(plRight);
    rightLayout->addWidget(plRightGeneral, 1);
    rightLayout->addWidget(plRightProject, 1);
    plRightProject->hide();
    createActivityLogs();
}

void TStartupScreenFrame::createActivityLogs()
{
    FGeneralActivityLog = new TZelmoraSyncActivityLog(false, plRightGeneral);
    FProjectActivityLog = new TZelmoraSyncActivityLog(true, plRightProject);
    // The log passes a core handle, not an object. The handle is looked up when the command runs,
    // and the cast drops a null result or anything that is not a project.
    FProjectActivityLog->OnAddMember = [this](void *projectHandle) {
        if (auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(projectHandle, false)))
            manageMembersExecute(project, true);
    };
    FGeneralActivityLog->PendingSyncNow = [this](TCMCloud *cloud) { UploadPendingFiles(cloud); };
    FGeneralActivityLog->ShowLastUploadResult = [this](TCMCloud *cloud) { ShowLastUploadResult(cloud); };
    FGeneralActivityLog->ShowConflictDetails = [this](TCMCloud *cloud) { ShowConflictDetails(cloud); };
    for (TZelmoraSyncActivityLog *log : {FGeneralActivityLog, FProjectActivityLog}) {
        // Each log was created as a child of its pane, so the parent widget is the pane that the
        // log has to fill.
        auto *holder = new QVBoxLayout(log->parentWidget());
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(log);
        log->OnOpenChartsWorkspace = [this](const QString &cloud, const QString &project, const QString &workspace) {
            ActivityOpenChartsWorkspace(cloud, project, workspace);
        };
        log->OnOpenModel = [this](const QString &cloud, const QString &project, const QString &model) {
            ActivityOpenModel(cloud, project, model);
        };
        log->SetRevealObject([this](void *handle) { RevealInNavigationPane(handle); });
        log->OnShare = [log](TCMBase *target) { ShowURIShareDialog(log->window(), target); };
    }
}

void TStartupScreenFrame::arrangePanes()
{
    // The panes are already children of the splitter; adding them again in this order fixes the
    // indexes 0, 1 and 2 that the stretch factors below rely on.
    plMain->addWidget(plLeft);
    plMain->addWidget(plClient);
    plMain->addWidget(plRight);
    // The side panes keep their widths when the window is resized; only the
    // object area takes up the difference.
    plMain->setStretchFactor(0, 0);
    plMain->setStretchFactor(1, 1);
    plMain->setStretchFactor(2, 0);
    plMain->installEventFilter(this);
    // A changed pane width is saved once, a second after the last move.
    FLastLeftPanelWidth = scaled(this, 230);
    FLastRightPanelWidth = scaled(this, 200);
    FLeftPanelResizeTimer = new QTimer(this);
    FRightPanelResizeTimer = new QTimer(this);
    for (QTimer *timer : {FLeftPanelResizeTimer, FRightPanelResizeTimer}) {
        timer->setInterval(1000);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, timer] { paneResizeTimerTimer(timer); });
    }
    // Sent when a divider is moved, not when code sets the sizes. Each move starts both timers
    // afresh, whichever divider it was, so they run out one second after the last move.
    connect(plMain, &QSplitter::splitterMoved, this, [this] {
        FPaneWidthsMoved = true;
        FLeftPanelResizeTimer->start();
        FRightPanelResizeTimer->start();
    });
}

// The status text with the view and pane buttons.
QWidget *TStartupScreenFrame::createStatusBar()
{
    auto *plStatusBar = new QWidget(this);
    plStatusBar->setObjectName(QStringLiteral("plStatusBar"));
    plStatusBar->setFixedHeight(scaled(this, 22));
    auto *statusLayout = new QHBoxLayout(plStatusBar);
    statusLayout->setContentsMargins(scaled(this, 6), 0, 0, 0);
    statusLayout->setSpacing(0);
    laStatus = new QLabel(plStatusBar);
    statusLayout->addWidget(laStatus, 1);
    auto makeButton = [this, plStatusBar, statusLayout](const char *name, bool checked) {
        auto *button = new QToolButton(plStatusBar);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(checked);
        button->setFixedSize(scaled(this, 21), scaled(this, 21));
        statusLayout->addWidget(button);
        return button;
    };
    btListView = makeButton("btListView", false);
    btGridView = makeButton("btGridView", true);
    // Auto-exclusive buttons with the same parent act as one group: checking the list button
    // unchecks the grid button. The two pane buttons share the parent but do not have the
    // property, so they switch independently.
    btListView->setAutoExclusive(true);
    btGridView->setAutoExclusive(true);
    btShowViewTarget = makeButton("btShowViewTarget", true);
    btShowInfoPane = makeButton("btShowInfoPane", true);
    // clicked comes only from a real click, so a state restored with setChecked neither refreshes
    // nor saves anything. The panes below hang on toggled instead, which also follows a change
    // made by code.
    connect(btListView, &QToolButton::clicked, this, [this] { RefreshObjectList(); SaveViewStyle(); });
    connect(btGridView, &QToolButton::clicked, this, [this] { RefreshObjectList(); SaveViewStyle(); });
    connect(btShowViewTarget, &QToolButton::clicked, this, [this] { SavePaneVisibility(); });
    connect(btShowInfoPane, &QToolButton::clicked, this, [this] { SavePaneVisibility(); });
    connect(FNewProjectBtn, &QPushButton::clicked, this, [this] { newProjectExecute(); });
    connect(btShowViewTarget, &QToolButton::toggled, plLeft, &QWidget::setVisible);
    connect(btShowInfoPane, &QToolButton::toggled, plRight, &QWidget::setVisible);
    return plStatusBar;
}

void TStartupScreenFrame::SetupNewObjectCallback(const QString &caption, const QString &imageStr,
                                                 std::function<void()> newObjectCallback)
{
    FNewObjectCallback = std::move(newObjectCallback);
    // The menu item reads FNewObjectCallback when it is chosen, so a callback that is replaced
    // later is used at once, and an empty one makes the item do nothing.
    FNewObjectItem = {caption, imageStr, [this] {
                          if (FNewObjectCallback)
                              FNewObjectCallback();
                      }};
}

void TStartupScreenFrame::SetupOpenObjectCallback(const QString &caption, TOpenObjectCallback openObjectCallback)
{
    FDesignObjectCaption = caption;
    FOpenObjectCallback = std::move(openObjectCallback);
}

void TStartupScreenFrame::SetupObtainObjectListCallback(const QString &emptyImageStr, const QString &emptyCaption,
                                                        TObtainObjectListCallback obtainObjectListCallback)
{
    FObjectEmptyImgStr = emptyImageStr;
    FObjectEmptyCaption = emptyCaption;
    FObtainObjectListCallback = std::move(obtainObjectListCallback);
}

// The callback fills the columns twice: with true for the recent list, with false for the list of
// the other places. fillRow passes the same distinction, so the sub-items of a row have to follow
// the columns for the same flag. The object lists have no columns until this has run.
void TStartupScreenFrame::SetupInitColumn(const TInitColumnsCallback &initColumnsCallback)
{
    if (!initColumnsCallback)
        return;
    TListColumns columns;
    initColumnsCallback(columns, true, true);
    modelOf(lvObjectInfo)->setColumns(columns);
    // Both calls use the same list, so without this a callback that appends would add to the
    // columns of the recent list.
    columns.clear();
    initColumnsCallback(columns, false, true);
    modelOf(lvCloudObjectInfo)->setColumns(columns);
}

void TStartupScreenFrame::SetParentForm(QWidget *parentForm)
{
    if (!parentForm)
        return;
    FParentForm = parentForm;
    auto *form = qobject_cast<TBaseForm *>(parentForm);
    // 0 stands for a parent that is not a TBaseForm.
    FParentFormID = form ? form->FormID() : 0;
}

void TStartupScreenFrame::setLocalization()
{
    btShowViewTarget->setToolTip(Localization::rsStartHideShowNavigationPane);
    btShowInfoPane->setToolTip(Localization::rsStartHideShowInformationPane);
    btListView->setToolTip(Localization::rsStartDetail);
    btGridView->setToolTip(Localization::rsStartIcon);
    beSearch->setPlaceholderText(Localization::rsStartSearch);
    FNewProjectBtn->setText(QStringLiteral("+ ") + Localization::rsStartNewProject);
    // The new captions bring the default widths with them, so the project list falls back to 200,
    // 130 and 130 scaled. Other widths have to be set after this call.
    modelOf(lvCloudAllProjectsInfo)->setColumns({{Localization::rsStartName, scaled(this, 200), ProjectColumnName},
                                                 {Localization::rsStartOwner, scaled(this, 130), ProjectColumnOwner},
                                                 {Localization::rsStartRole, scaled(this, 130), ProjectColumnRole}});
    for (QTreeView *view : {lvObjectInfo, lvCloudObjectInfo, lvCloudAllProjectsInfo}) {
        const TListColumns &columns = modelOf(view)->FColumns;
        for (int i = 0; i < columns.size(); ++i)
            view->setColumnWidth(i, columns.at(i).width);
    }
}

// ---- Lists -----------------------------------------------------------------------

TStartScreenListModel *TStartupScreenFrame::modelOf(QAbstractItemView *view) const
{
    // The cast is unchecked and holds only for views from createListTree and createListGrid, which
    // both set this model. A null view gives null.
    return view ? static_cast<TStartScreenListModel *>(view->model()) : nullptr;
}

TCMBase *TStartupScreenFrame::modelObjectAt(QAbstractItemView *view, int row) const
{
    TStartScreenListModel *model = modelOf(view);
    return model ? model->objectAt(row) : nullptr;
}

// A reference into the model. A change made through it causes no reset, so the view learns of a
// new column or caption only with the next setColumns or setList; the view must not be null.
TListColumns &TStartupScreenFrame::columnsOf(QTreeView *view) const { return modelOf(view)->FColumns; }

void TStartupScreenFrame::fillRow(QTreeView *view, int row, TListItemData &item)
{
    // The row is looked up in FObjectList, not in the model's own list. The two agree because the
    // object lists in list form are given FObjectList and nothing else. Without a callback or a
    // matching row the item keeps its empty texts.
    if (!FInitObjectInfoItemCallback || !FObjectList || row < 0 || row >= FObjectList->size())
        return;
    FInitObjectInfoItemCallback(item, FObjectList->at(row), view == lvObjectInfo, true);
}

// Fetches, shows and sorts the list of the current place. The steps depend on their order: detach
// the models, replace the list, choose the visible views, then sort and attach, and only then fill
// the empty views and update the texts that depend on the list.
void TStartupScreenFrame::RefreshObjectList()
{
    // Override cursors are stacked, so each way out of this method has to restore this one exactly
    // once and switch the updates of plClient on again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    plClient->setUpdatesEnabled(false);
    TCMBase *base = GetCurrentViewBase();
    // No view base means the recent list; a cloud shows projects, and everything else shows
    // objects.
    const bool recent = base == nullptr;
    const bool cloud = dynamic_cast<TCMCloud *>(base) != nullptr;
    bool early = false;
    // No view may read a list while it is replaced.
    detachLists();

    if (recent) {
        FObjectList.reset();
        if (FObtainRecentObjectListCallback)
            FObjectList = FObtainRecentObjectListCallback(FApplyFilter);
        // The recent list has no place above it, so a null result simply counts as empty here.
        if (!FObjectList)
            FObjectList = std::make_unique<TCMBaseList>();
        FObjectCount = int(FObjectList->size());
    } else if (cloud) {
        FProjectList.reset();
        if (FObtainObjectListCallback) {
            FProjectList = FObtainObjectListCallback(FCurrentViewTarget, FApplyFilter);
            // A null list differs from an empty one: null means the place cannot be shown and
            // leads one level up, while an empty list stays and shows the empty view.
            early = !FProjectList;
        }
        if (!FProjectList)
            FProjectList = std::make_unique<TCMBaseList>();
    } else {
        FObjectList.reset();
        if (FObtainObjectListCallback) {
            FObjectList = FObtainObjectListCallback(base, FApplyFilter);
            early = !FObjectList;
        }
        if (!FObjectList)
            FObjectList = std::make_unique<TCMBaseList>();
        FObjectCount = dynamic_cast<TCMProject *>(base) && FObtainObjectCountCallback ? FObtainObjectCountCallback(base)
                                                                                      : int(FObjectList->size());
    }

    if (early) {
        // Undone before NavigateUp, because the lines at the end of the method are not reached on
        // this way out.
        plClient->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
        NavigateUp();
        return;
    }

    const bool listForm = btListView->isChecked();
    const bool gridForm = btGridView->isChecked();
    const bool filtered = bool(FApplyFilter);
    // The introduction appears only when there are no recent objects at all. A search that finds
    // nothing keeps the main view, where the search text can still be changed.
    plIntroView->setVisible(recent && FObjectList && FObjectList->isEmpty() && !filtered);
    // isVisibleTo asks whether the page would show together with plClient. isVisible would be
    // false while the window itself is still hidden, and both pages could then end up shown.
    plMainView->setVisible(!plIntroView->isVisibleTo(plClient));
    plObjectInfo->setVisible(!cloud);
    lvObjectInfo->setVisible(listForm && recent);
    lvCloudObjectInfo->setVisible(listForm && FCurrentViewTarget);
    // The grid is left visible for a cloud too; plObjectInfo around it is hidden then, so it does
    // not appear.
    FGridViewFrame->setVisible(gridForm);
    plCloudAllProjectsInfo->setVisible(cloud && FCurrentViewTarget);
    FNewProjectBtn->setVisible(cloud);
    lvCloudAllProjectsInfo->setVisible(listForm);
    FCloudAllProjectsGridViewFrame->setVisible(gridForm);
    plObjectEmptyView->setVisible(FObjectList && FObjectList->isEmpty());
    plCloudProjectEmptyView->setVisible(FProjectList && FProjectList->isEmpty());

    RefreshPathBar();

    if (!cloud) {
        // This is a tree view even while the grid is on show, because the columns and the sort
        // order belong to the tree view and apply to both forms.
        FCurrentObjectListView = recent ? lvObjectInfo : (FCurrentViewTarget ? lvCloudObjectInfo : nullptr);
        // Sorting is done in the list itself, so this has to come before the grid gets the same
        // list: otherwise the rows would change places under a model that already shows them.
        RefreshListWithListView(FCurrentObjectListView, FObjectList.get());
        modelOf(FGridViewFrame)->setList(FObjectList.get());
        if (plObjectEmptyView->isVisibleTo(plObjectInfo)) {
            QString text;
            if (!filtered) {
                // A text about a running operation goes before the general caption for an empty
                // place. With a filter neither is used, since the place may well hold objects that
                // just do not match.
                text = GetOperationText(base);
                if (text.isEmpty())
                    text = FObjectEmptyCaption;
            }
            else
                text = IsVirtualGroupObject(base) ? Localization::rsStartNoItemsFoundInGroup
                                                  : Localization::rsStartNoItemsFound;
            fillEmptyView(plObjectEmptyView, laObjectEmpty, text, FObjectEmptyImgStr);
        }
    } else {
        FCurrentObjectListView = lvCloudAllProjectsInfo;
        RefreshListWithListView(lvCloudAllProjectsInfo, FProjectList.get());
        modelOf(FCloudAllProjectsGridViewFrame)->setList(FProjectList.get());
        if (plCloudProjectEmptyView->isVisibleTo(plCloudAllProjectsInfo))
            fillEmptyView(plCloudProjectEmptyView, laCloudProjectEmpty,
                          filtered ? Localization::rsStartNoItemsFound : Localization::rsStartNoProjectYet,
                          QStringLiteral("ZELMORA_CLOUD_PROJECT_NO_ITEM") +
                              (darkTheme() ? QStringLiteral("_DARK") : QString()));
    }
    layoutOverlays();
    // Attaching the lists cleared the selections without a signal, so both are updated by hand
    // here.
    UpdateStatusBar();
    UpdateInformationPane();
    // The handle of an object whose name is to be edited as soon as it is in the list. It is
    // cleared only when its row was found, so a refresh that comes before the object keeps the
    // request for the next one.
    if (FCMBaseHandleToBeRename_Main && GetCurrentListControl()) {
        GetCurrentListControl()->clearSelection();
        if (startCaptionEdit(FCMBaseHandleToBeRename_Main))
            FCMBaseHandleToBeRename_Main = nullptr;
    }
    plClient->setUpdatesEnabled(true);
    plClient->update();
    QApplication::restoreOverrideCursor();
}

// Finds the row by the core handle, since objects in a new list need not have the addresses they
// had before. True means that the row was found, false that the handle is null, no list is on
// view, or the object is not in it.
bool TStartupScreenFrame::startCaptionEdit(void *handle)
{
    QAbstractItemView *view = GetCurrentListControl();
    if (!view || !handle)
        return false;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        TCMBase *object = modelObjectAt(view, row);
        if (!object || object->FCCHandle != handle)
            continue;
        // Column 0, the only one that flags() makes editable.
        const QModelIndex index = view->model()->index(row, 0);
        view->clearSelection();
        view->setCurrentIndex(index);
        view->setFocus();
        view->edit(index);
        return true;
    }
    return false;
}

void TStartupScreenFrame::fillEmptyView(QWidget *view, QLabel *label, const QString &text, const QString &imageStr)
{
    label->setText(text);
    if (auto *image = view->findChild<QLabel *>(QStringLiteral("imgEmpty"))) {
        const int size = scaled(this, 90);
        image->setPixmap(picture(imageStr).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The lists are siblings of the empty view, so it has to be brought to the front to cover
    // them.
    view->raise();
}

void TStartupScreenFrame::layoutOverlays()
{
    plObjectEmptyView->setGeometry(plObjectInfo->rect());
    plCloudProjectEmptyView->setGeometry(plCloudAllProjectsInfo->rect());
}

void TStartupScreenFrame::RefreshListWithListView(QTreeView *view, TCMBaseList *list)
{
    if (!view)
        return;
    auto found = FListViewColumnSortInfoDict.find(view);
    if (found != FListViewColumnSortInfoDict.end() && list) {
        const TCMBaseCompareFunc compare = found->CompareFunc;
        // Equal objects keep the order of the callback. A result below 0 puts a before b, and 0
        // counts as equal. With no compare function, as after the sorting was switched off, the
        // default order is used. The list itself is rearranged, which is how the grid comes by the
        // same order.
        std::stable_sort(list->begin(), list->end(), [&compare](TCMBase *a, TCMBase *b) {
            return (compare ? compare(a, b) : DefaultObjectListCompare(a, b)) < 0;
        });
        // A one-time request to set the header arrow from the stored order. It is cleared so that
        // later refreshes leave the header alone.
        if (found->UpdateIcon) {
            SetListViewSortArrow(view->header(), found->Index, found->Order);
            found->UpdateIcon = false;
        }
    }
    modelOf(view)->setList(list);
    // The widths come from FColumns at each refresh, so a width that was dragged but not written
    // back there is lost with the next one.
    for (int i = 0; i < modelOf(view)->FColumns.size(); ++i)
        view->setColumnWidth(i, modelOf(view)->FColumns.at(i).width);
}

// Projects are compared by the column's tag, other objects through the callback. An empty result,
// for a column out of range or a missing callback, means the default order.
TCMBaseCompareFunc TStartupScreenFrame::ObtainListViewColumnCompareFunc(QTreeView *view, int column, TSortOrder order)
{
    const TListColumns &columns = modelOf(view)->FColumns;
    if (column < 0 || column >= columns.size())
        return {};
    if (view == lvCloudAllProjectsInfo)
        return ProjectListCompareFunc(columns.at(column).tag, order);
    if (FObtainSortColumnCallback)
        return FObtainSortColumnCallback(columns.at(column), order == sortOrderDescending);
    return {};
}

void TStartupScreenFrame::ListViewColumnClick(QTreeView *view, int column)
{
    auto found = FListViewColumnSortInfoDict.find(view);
    if (found == FListViewColumnSortInfoDict.end())
        return;
    TListViewColumnSortInfo info = *found;
    QHeaderView *header = view->header();
    // A click on the sorted column, or on any column while nothing is sorted, moves on to the next
    // order. Another column starts afresh: sorted descending by column 0, a click on column 2
    // gives column 2 ascending.
    if (info.Index == -1 || info.Index == column)
        info.Order = NextSortOrder(info.Order);
    else
        info.Order = sortOrderAscending;
    header->setSortIndicatorShown(info.Order != sortOrderNone);
    header->setSortIndicator(info.Order == sortOrderNone ? -1 : column,
                             info.Order == sortOrderDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (info.Order == sortOrderNone) {
        // Index -1 and an empty function belong together: they mark the list as unsorted, and the
        // refresh then uses the default order.
        info.Index = -1;
        info.CompareFunc = nullptr;
    } else {
        info.Index = column;
        info.CompareFunc = ObtainListViewColumnCompareFunc(view, column, info.Order);
    }
    *found = info;
    // The changed entry has to be back in the dictionary by now, because the refresh reads the
    // compare function from there.
    RefreshObjectList();
    if (view == FCurrentObjectListView)
        SaveSortSettings(info);
}

const TListViewColumnSortInfo *TStartupScreenFrame::SortInfo(QTreeView *view) const
{
    auto found = FListViewColumnSortInfoDict.constFind(view);
    // The pointer leads into the dictionary: use it at once and do not keep it across a change of
    // the entries.
    return found == FListViewColumnSortInfoDict.constEnd() ? nullptr : &*found;
}

// Goes by isVisibleTo, so the answer is right while the window is hidden and already during a
// refresh. The result is null on the introduction page, because plMainView around the lists is
// hidden then. Callers have to expect that.
QAbstractItemView *TStartupScreenFrame::GetCurrentListControl() const
{
    if (plCloudAllProjectsInfo->isVisibleTo(this))
        return FCloudAllProjectsGridViewFrame->isVisibleTo(this) ? static_cast<QAbstractItemView *>(FCloudAllProjectsGridViewFrame)
                                                                 : lvCloudAllProjectsInfo;
    if (!plObjectInfo->isVisibleTo(this))
        return nullptr;
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(FGridViewFrame),
                                    static_cast<QAbstractItemView *>(lvObjectInfo),
                                    static_cast<QAbstractItemView *>(lvCloudObjectInfo)})
        if (view->isVisibleTo(this))
            return view;
    return nullptr;
}

void TStartupScreenFrame::ObtainSelectedObjects(TCMBaseList &list) const
{
    QAbstractItemView *view = GetCurrentListControl();
    // Without a list the caller's list stays as it was; it is cleared only below.
    if (!view)
        return;
    list.clear();
    QModelIndexList rows = view->selectionModel()->selectedRows();
    // Qt returns the rows in the order of the selection, so they are sorted to give the objects as
    // they stand on the screen.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : std::as_const(rows))
        if (TCMBase *object = modelOf(view)->objectAt(index.row()))
            list.append(object);
}

// Decides what a reported change touches. A changed list of clouds rebuilds only the navigation
// entries. The object list is fetched again only if it shows the changed holder: models and charts
// of the context concern the recent list, projects concern the cloud on view, and models and
// charts of a project concern the current project.
void TStartupScreenFrame::ObjectListChanged(TCMBase *holder, int groupName)
{
    if (!holder)
        return;
    const bool isContext = dynamic_cast<TCMContext *>(holder) != nullptr;
    if (isContext && groupName == gnCloud) {
        RefreshViewTarget();
        return;
    }
    const bool modelOrCharts = groupName == gnModel || groupName == gnCharts;
    if ((isContext && modelOrCharts && !GetCurrentViewBase()) ||
        (dynamic_cast<TCMCloud *>(holder) && groupName == gnProject && holder == GetCurrentViewBase()) ||
        (dynamic_cast<TCMProject *>(holder) && modelOrCharts && holder == GetCurrentProject()))
        RefreshObjectList();
}

// ---- Sorting of the current list ---------------------------------------------

bool TStartupScreenFrame::getCurrentObjectListSupportSort() const
{
    return FCurrentObjectListView && FListViewColumnSortInfoDict.contains(FCurrentObjectListView);
}

int TStartupScreenFrame::getCurrentSortColumn() const
{
    const TListViewColumnSortInfo *info = SortInfo(FCurrentObjectListView);
    // An index beyond the columns, such as 5 in a list with 3 columns, counts as unsorted. With no
    // current list SortInfo finds nothing, so the null model is not touched.
    if (!info || info->Index < 0 || info->Index >= modelOf(FCurrentObjectListView)->FColumns.size())
        return -1;
    return info->Index;
}

TSortOrder TStartupScreenFrame::getCurrentSortOrder() const
{
    const TListViewColumnSortInfo *info = SortInfo(FCurrentObjectListView);
    return info ? info->Order : sortOrderNone;
}

QVariantList TStartupScreenFrame::getCurrentSortColumns() const
{
    QVariantList columns;
    if (!FCurrentObjectListView)
        return columns;
    for (const TListColumn &column : modelOf(FCurrentObjectListView)->FColumns)
        columns.append(QVariant(QVariantList{column.caption, column.tag}));
    return columns;
}

int TStartupScreenFrame::getCurrentSortColumnTag() const
{
    const int index = getCurrentSortColumn();
    return index < 0 ? -1 : modelOf(FCurrentObjectListView)->FColumns.at(index).tag;
}

// Works like a click on the header of the first column with this tag, so calling it again with the
// same tag moves on to the next order. An unknown tag changes nothing.
void TStartupScreenFrame::flipCurrentSortColumn(int tag)
{
    if (!FCurrentObjectListView)
        return;
    const TListColumns &columns = modelOf(FCurrentObjectListView)->FColumns;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).tag == tag) {
            ListViewColumnClick(FCurrentObjectListView, i);
            return;
        }
    }
}

// Needs a sorted column and does nothing without one. Choosing the order that is already active
// switches the sorting off: descending while sorted descending ends in the default order, while
// ascending turns the same column round.
void TStartupScreenFrame::flipCurrentSortOrder(TSortOrder sortOrder)
{
    if (getCurrentSortColumn() < 0)
        return;
    // getCurrentSortColumn has already found the entry, so the brackets do not insert a new one.
    TListViewColumnSortInfo &info = FListViewColumnSortInfoDict[FCurrentObjectListView];
    QHeaderView *header = FCurrentObjectListView->header();
    if (sortOrder == info.Order) {
        info.Order = sortOrderNone;
        info.Index = -1;
        info.CompareFunc = nullptr;
        header->setSortIndicatorShown(false);
        header->setSortIndicator(-1, Qt::AscendingOrder);
    } else {
        info.Order = sortOrder;
        info.CompareFunc = ObtainListViewColumnCompareFunc(FCurrentObjectListView, info.Index, sortOrder);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(info.Index, sortOrder == sortOrderDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    // Copied before the refresh, so what gets saved is the order chosen here and does not depend
    // on the reference staying good while the lists are rebuilt.
    const TListViewColumnSortInfo saved = info;
    RefreshObjectList();
    SaveSortSettings(saved);
}
