// TStartupScreenFrame: the start screen of the workspace window. A
// navigation pane (new object, "Open...", "Recents" and one entry per
// signed-in cloud), the object area (the introduction page, or a tool bar
// with the search box, the path bar and the objects of the current target
// in a list or a tile form), the information pane and a status bar.
//
// The frame knows nothing of the kind of object it lists: its host gives
// captions, picture names and callbacks that obtain, count, fetch, open and
// describe the objects. Lists handed over by the host are new lists that
// the frame keeps; the objects in them belong to the object model.
#pragma once

#include "StartScreenPopup.h"
#include "StartScreenSorting.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QTreeView;
class TCMBase;
class TCMCloud;
class TCMProject;
class TCMContext;
class TCMHolder;
class TStartScreenListModel;
class TZelmoraSyncActivityLog;

struct TViewTargetItemInfo {
    QString caption; // empty marks the separator
    QString imageStr;
    std::function<void()> action;
};

// The property that ties an introduction picture with an action of its own
// to its entry of the introduction steps.
inline constexpr const char *IntroIndexProperty = "introIndex";

struct TIntroInfo {
    QString imgStr;
    std::function<void()> imgAction;
    QString msg;
    std::function<void()> action;
    QString actionCaption;
};

struct TInfoPaneTabInfo {
    QLabel *img = nullptr;
    QString imgStr;
    QString selectedImgStr;
    QWidget *panel = nullptr;
};

// One column of a list view; its tag is the host's sort-column number.
struct TListColumn {
    QString caption;
    int width = 100;
    int tag = 0;
};
using TListColumns = QList<TListColumn>;

// One row of a list view as the host fills it.
struct TListItemData {
    QString caption;
    QStringList subItems;
    QString imageStr; // picture name of the row's icon
    // An index of the 16x16 image list; when it names a picture it is the
    // row's icon in place of imageStr.
    qint32 imageIndex = -1;
    TCMBase *data = nullptr;
};

using TCMBaseList = QList<TCMBase *>;
using TCMBaseFilter = std::function<bool(TCMBase *)>;

class TStartupScreenFrame : public QWidget {
    Q_OBJECT
    // The view switches as properties, so that the workspace window's View
    // menu, which lives below this layer, reaches them by name.
    Q_PROPERTY(bool ShowViewTarget READ getShowViewTarget WRITE showViewTarget)
    Q_PROPERTY(bool ShowInfoPane READ getShowInfoPane WRITE showInfoPane)
    Q_PROPERTY(bool ShowGridView READ getShowGridView WRITE setShowGridView)
    // The current list's sort, for the View menu's Sort entries: the columns
    // as [caption, tag] pairs, whether the list sorts, the sorted column's
    // tag (-1 for none) and the order (a TSortOrder).
    Q_PROPERTY(QVariantList SortColumns READ getCurrentSortColumns)
    Q_PROPERTY(bool SortSupported READ getCurrentObjectListSupportSort)
    Q_PROPERTY(int SortColumnTag READ getCurrentSortColumnTag)
    Q_PROPERTY(int SortOrder READ getCurrentSortOrderValue)
public:
    using TObtainObjectListCallback = std::function<std::unique_ptr<TCMBaseList>(TCMBase *holder, const TCMBaseFilter &filter)>;
    using TObtainRecentObjectListCallback = std::function<std::unique_ptr<TCMBaseList>(const TCMBaseFilter &filter)>;
    using TObtainObjectCountCallback = std::function<int(TCMBase *)>;
    using TFetchObjectCallback = std::function<void(TCMBase *holder)>;
    using TOpenObjectCallback = std::function<void(TCMBase *)>;
    using TInitObjectInfoItemCallback = std::function<void(TListItemData &item, TCMBase *object, bool showPath, bool showUsers)>;
    using TInitColumnsCallback = std::function<void(TListColumns &columns, bool showPath, bool showUsers)>;
    using TObtainSortColumnCallback = std::function<TCMBaseCompareFunc(const TListColumn &column, bool descending)>;
    using TObtainInfoTipCallback = std::function<QString(TCMBase *)>;
    using TObtainSnapshotCallback = std::function<QPixmap(TCMBase *, int width, int height)>;
    using TObtainSortColumnKeyCallback = std::function<QString(int tag)>;
    using TObtainSortColumnTagCallback = std::function<int(const QString &key)>;

    explicit TStartupScreenFrame(QWidget *owner = nullptr);
    ~TStartupScreenFrame() override;

    // ---- Host configuration, before PrepareShow
    void SetCMContext(TCMContext *context) { FCMContext = context; }
    void SetupNewObjectCallback(const QString &caption, const QString &imageStr, std::function<void()> newObjectCallback);
    void SetSupportNewObject(bool supportNewObject) { FSupportNewObject = supportNewObject; }
    // The counted objects' name in the status bar ("3 BI Workspaces"); the
    // singular, when given, follows a count of one ("1 BI Workspace").
    void SetObjectCaption(const QString &caption, const QString &singular = QString())
    {
        FObjectCaption = caption;
        FObjectCaptionSingular = singular;
    }
    void SetDeleteObjectCaption(const QString &caption) { FDeleteObjectCaption = caption; }
    void SetupOpenObjectCallback(const QString &caption, TOpenObjectCallback openObjectCallback);
    void SetupObtainObjectListCallback(const QString &emptyImageStr, const QString &emptyCaption,
                                       TObtainObjectListCallback obtainObjectListCallback);
    void SetupObtainObjectCountCallback(TObtainObjectCountCallback callback) { FObtainObjectCountCallback = std::move(callback); }
    void SetupObtainRecentObjectListCallback(TObtainRecentObjectListCallback callback) { FObtainRecentObjectListCallback = std::move(callback); }
    void SetupFetchObjectCallback(TFetchObjectCallback callback) { FFetchObjectCallback = std::move(callback); }
    void SetupInitObjectInfoItemCallback(TInitObjectInfoItemCallback callback) { FInitObjectInfoItemCallback = std::move(callback); }
    // Called at once for the recent list (path and users shown), then for a
    // project's list (users shown).
    void SetupInitColumn(const TInitColumnsCallback &initColumnsCallback);
    void SetupObtainSortColumnCallback(TObtainSortColumnCallback callback) { FObtainSortColumnCallback = std::move(callback); }
    void SetupObtainInfoTipCallback(TObtainInfoTipCallback callback) { FObtainInfoTipCallback = std::move(callback); }
    void SetupObtainSnapshotCallback(TObtainSnapshotCallback callback) { FObtainSnapshotCallback = std::move(callback); }
    // The stored name of a workspace-list column and its reverse; without
    // them the widths of those lists and their sort are not kept.
    void SetupObtainSortColumnKeyCallback(TObtainSortColumnKeyCallback callback) { FObtainSortColumnKeyCallback = std::move(callback); }
    void SetupObtainSortColumnTagCallback(TObtainSortColumnTagCallback callback) { FObtainSortColumnTagCallback = std::move(callback); }
    void SetupListBoxViewTargetClickCallback(std::function<void()> callback) { FListBoxViewTargetClickCallback = std::move(callback); }
    // Replaces the introduction steps with copies of the given ones.
    void SetupIntroInfo(const QList<TIntroInfo> &introInfoList) { FIntroInfoList = introInfoList; }
    // A null form is ignored.
    void SetParentForm(QWidget *parentForm);

    // ---- Entry points of the host and the hub
    void PrepareShow();
    void ObjectListChanged(TCMBase *holder, int groupName);
    void SelectCloud();
    void ApplyTheme();
    void UpdateStatusBar();
    // What the core library is busy with on base (a project, its virtual
    // group or a cloud), followed by "..."; empty when nothing runs.
    QString GetOperationText(TCMBase *base) const;
    // Both activity logs follow the selection or the current target.
    void UpdateInformationPane();

    // ---- Navigation and path
    void RefreshViewTarget();
    void SetCurrentViewTarget(TCMBase *target);
    TCMBaseList *GetCurrentViewPath() const;
    TCMBase *GetCurrentViewBase() const;
    TCMBase *GetCurrentProject() const;
    void NavigateToObject(TCMBase *object);
    // A cloud or a project becomes the pane's current entry; anything inside
    // a project shows that project.
    void RevealInNavigationPane(void *handle);
    void NavigateUp();
    void RefreshPathBar();
    QString ObtainPathImageStr(TCMBase *object) const;
    void SwitchInformationTab(QLabel *img, const QString &imgStr, const QString &selectedImgStr, QWidget *panel);

    // ---- Object lists
    void RefreshObjectList();
    void RefreshListWithListView(QTreeView *view, TCMBaseList *list);
    TCMBaseCompareFunc ObtainListViewColumnCompareFunc(QTreeView *view, int column, TSortOrder order);
    void ListViewColumnClick(QTreeView *view, int column);
    QAbstractItemView *GetCurrentListControl() const;
    void ObtainSelectedObjects(TCMBaseList &list) const;

    // ---- View state
    bool getShowListView() const;
    bool getShowGridView() const;
    void showListView();
    bool getShowViewTarget() const;
    void showViewTarget(bool show);
    bool getShowInfoPane() const;
    void showInfoPane(bool show);
    // The grid view with true, the list view with false.
    void setShowGridView(bool grid) { grid ? showGridView() : showListView(); }
    void showGridView();
    bool getCurrentObjectListSupportSort() const;
    int getCurrentSortColumn() const; // -1 for none
    TSortOrder getCurrentSortOrder() const;
    Q_INVOKABLE void flipCurrentSortColumn(int tag);
    void flipCurrentSortOrder(TSortOrder sortOrder);
    Q_INVOKABLE void flipCurrentSortOrderValue(int sortOrder) { flipCurrentSortOrder(TSortOrder(sortOrder)); }
    QVariantList getCurrentSortColumns() const;
    int getCurrentSortColumnTag() const;
    int getCurrentSortOrderValue() const { return int(getCurrentSortOrder()); }

    // ---- Layout kept between runs (StartScreenSettings.cpp)
    void LoadStartupSettings();
    void SaveViewStyle();
    void SavePaneVisibility();
    void SaveNavigationPaneWidth();
    void SaveInformationPaneWidth();
    void SaveSortSettings(const TListViewColumnSortInfo &info);
    void SaveColumnWidth(QTreeView *view, int column);
    void ApplyStoredSort(QTreeView *view, const QString &key, const QString &orderText);

    // ---- Context menu and object commands (StartScreenCommands.cpp)
    // What the menu is opened on, and the menu built for it.
    TStartPopupSituation PopupSituation() const;
    void PopupMainPopup(class QMenu *menu);
    void OpenSelectedObject();
    void RefreshCurrentHolder();
    void newVirtualGroup();
    // The project dialog for a new project in the cloud shown; the new
    // project is selected afterwards.
    void newProjectExecute();
    void quitProjectMenuExecute();
    // The members dialog of a cloud project; withAdd goes on to inviting
    // once the members are loaded.
    void manageMembersExecute(TCMProject *project, bool withAdd);
    TCMProject *selectedCloudProject() const;
    void AddObjectToVirtualGroup(const QList<void *> &handles, void *group);
    void RemoveObjectFromVirtualGroup(const QList<void *> &handles);
    void clearAllRecentsMenuExecute();
    void renameMenuExecute();
    // The end of an in-place edit: true when a rename was handed to the
    // core library (not for the same name).
    bool ListViewEdited(TCMBase *object, const QString &newName);
    void openContainingFolderMenuExecute();
    // Takes the selected entries out of the recents.
    void removeFromRecentsMenuExecute();
    // Deletes the selected objects after the user confirmed; nothing in
    // "Recents".
    void deleteObject();

    // ---- Cloud commands (StartScreenCloudCommands.cpp)
    // Whether the cloud of the selected objects is signed in: its commands
    // are disabled otherwise.
    bool SelectionCloudSignedIn() const;
    // The resolve-conflict dialog for the selected objects in conflict.
    void resolveConflictMenuExecute();
    // Uploads the selected pending objects on a worker thread.
    void uploadNow();
    // The activity log's upload links: upload the cloud's pending files,
    // show the last upload result or the conflict details.
    void UploadPendingFiles(TCMCloud *cloud);
    // An activity's workspace or model link: the core library opens the
    // object it names, on a background thread; nothing else follows here.
    void ActivityOpenChartsWorkspace(const QString &cloudInstanceUUID, const QString &projectUUID,
                                     const QString &workspaceUUID);
    void ActivityOpenModel(const QString &cloudInstanceUUID, const QString &projectUUID, const QString &modelUUID);
    void ShowLastUploadResult(TCMCloud *cloud);
    void ShowConflictDetails(TCMCloud *cloud);

    // ---- Clipboard and drag and drop (StartScreenDragDrop.cpp)
    void copyMenuExecute();
    void pasteMenuExecute();
    bool CanPasteFromClipboard() const;
    // The selected objects as the drag source carries them: no projects
    // and no groups; names joined by CR LF; the files of file objects.
    void PrepareDropSource();
    void ListViewMouseDown(QAbstractItemView *view, const QPoint &point);
    // True when the move started a drag.
    bool ListViewMouseMove(QAbstractItemView *view, const QPoint &point, unsigned shift);
    void DragDropTargetDragOver(unsigned shift, const QPoint &point, qint32 &effect);
    // sender is the drop target for a real drop, nil for a paste.
    void DragDropTargetDrop(QObject *sender, const QPoint &point);
    void DragLeave();
    void DragScrollTimerTimer();
    void ClearDropHighlight();
    void DropObjects(bool move);
    class TCustomDropSource *DropSource() const { return FDropSource; }
    class TCustomDropTarget *DragDropTarget() const { return FDragDropTarget; }
    class QMenu *DragDropMenu() const { return FDragDropMenu; }
    TCMBase *DropHighlight() const { return FDropHighlight; }
    TCMBase *DropTargetPlace() const { return FDropTargetPlace; }
    const QList<void *> &DropItems() const { return FDropItems; }
    const QStringList &DropFiles() const { return FDropFiles; }
    QPoint DragPoint() const { return FDragPoint; }
    // Whether a drop may go to this frame at all; the host decides, and
    // without it nothing is dropped.
    void SetDropTargetIsValidCallback(std::function<bool(class TCustomDropTarget *)> callback)
    {
        FDropTargetIsValidCallback = std::move(callback);
    }

    // ---- Read by the host and the tests
    TCMBase *CurrentViewTarget() const { return FCurrentViewTarget; }
    int ViewTargetTopItemIndex() const { return FViewTargetTopItemIndex; }
    const QList<TViewTargetItemInfo> &ViewTargetItemList() const { return FViewTargetItemList; }
    TCMBaseList *ObjectList() const { return FObjectList.get(); }
    TCMBaseList *ProjectList() const { return FProjectList.get(); }
    QTimer *SearchTimer() const { return FSearchTimer; }
    bool FilterApplied() const { return bool(FApplyFilter); }
    QTreeView *CurrentObjectListView() const { return FCurrentObjectListView; }
    const TListViewColumnSortInfo *SortInfo(QTreeView *view) const;

    QListWidget *lbViewTarget = nullptr;
    // The entries above "Recents", over the top of lbViewTarget; never
    // keeps a selection.
    QListWidget *lbPinViewTarget = nullptr;
    QWidget *plIntroView = nullptr;
    QWidget *plMainView = nullptr;
    QLineEdit *beSearch = nullptr;
    QWidget *plPath = nullptr;
    QScrollArea *sbPath = nullptr;
    QToolButton *btnPathLeft = nullptr;
    QToolButton *btnPathRight = nullptr;
    QWidget *plObjectInfo = nullptr;
    QWidget *plCloudAllProjectsInfo = nullptr;
    QWidget *plObjectEmptyView = nullptr;
    QLabel *laObjectEmpty = nullptr;
    QWidget *plCloudProjectEmptyView = nullptr;
    QLabel *laCloudProjectEmpty = nullptr;
    QTreeView *lvObjectInfo = nullptr;
    QTreeView *lvCloudObjectInfo = nullptr;
    QTreeView *lvCloudAllProjectsInfo = nullptr;
    QListView *FGridViewFrame = nullptr;
    QListView *FCloudAllProjectsGridViewFrame = nullptr;
    QPushButton *FNewProjectBtn = nullptr;
    QToolButton *btListView = nullptr;
    QToolButton *btGridView = nullptr;
    QToolButton *btShowViewTarget = nullptr;
    QToolButton *btShowInfoPane = nullptr;
    QLabel *laStatus = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TStartScreenListModel;
    friend class TViewTargetDelegate;

    // The frame's controls, one step per pane.
    void createControls();
    void createNavigationPane();
    void createObjectArea();
    QWidget *createToolbar();
    QWidget *createPathBar();
    void createLists(QWidget *client);
    QTreeView *createListTree(QWidget *parent, const char *name, bool projects);
    QListView *createListGrid(QWidget *parent, const char *name, bool projects);
    void wireListView(QAbstractItemView *view);
    // Deselects again each newly selected item that would mix the selection:
    // against the first selected item and the one after it, a group or a
    // project allows no second item, and objects go only with their class.
    void keepSelectionHomogeneous(QAbstractItemView *view, const class QItemSelection &added);
    void addObjectMenu(QWidget *widget);
    QWidget *createEmptyView(QWidget *parent, const char *name, QLabel *&label);
    void createInformationPane();
    void createActivityLogs();
    void arrangePanes();
    QWidget *createStatusBar();
    void setLocalization();
    void prepareIntroInfo();
    void fillEmptyView(QWidget *view, QLabel *label, const QString &text, const QString &imageStr);
    void listBoxViewTargetClick();
    // The height of an entry at 96 DPI: 25 for the separator among the
    // fixed entries, 40 for every other one.
    int viewTargetItemHeight(int index) const;
    // Fills the pinned box with the entries above "Recents" and lays it
    // over the list's top, as wide as the list.
    void fillPinnedViewTargets();
    void placePinnedViewTargets();
    // Runs a pinned entry's command; the current target stays.
    void pinnedViewTargetClick(int index);
    // Scrolls the list so that its selected entry is neither behind the
    // pinned entries nor below the visible rows.
    void keepViewTargetBelowPins();
    // Home, the arrows on "Recents" and Ctrl+F in the navigation pane; true
    // when the key is used up.
    bool viewTargetKeyPress(class QKeyEvent *event);
    void searchTextChanged(const QString &text);
    void searchTimerTimer();
    void pathButtonClick();
    void scrollPath(int direction);
    void layoutOverlays();
    void applyPaneWidths();
    void paneResizeTimerTimer(QTimer *timer);
    // The stored name of a list view's column, empty when it has none.
    QString columnKey(QTreeView *view, int column) const;
    TListColumns &columnsOf(QTreeView *view) const;
    QString columnWidthWord(QTreeView *view) const;
    void columnDragEnded(QTreeView *view);
    void addPopupItems(class QMenu *menu, const TStartPopupItems &items);
    void runPopupCommand(const TStartPopupItem &item);
    bool popupCommandAvailable(TStartPopupCommand command) const;
    QList<void *> selectedHandles() const;
    // Runs a core-library call on a worker; a failure is reported with the
    // text once back on the main thread, while the frame still exists, and a
    // success runs succeeded there.
    void runCoreCommand(std::function<bool()> work, const QString &failure, std::function<void()> succeeded = {});
    // Selects and focuses the item of the object with that core handle in the
    // list shown and starts editing its caption; false when it is not listed.
    bool startCaptionEdit(void *handle);
    void createDragDrop();
    bool dragEventFilter(QObject *watched, QEvent *event);
    QAbstractItemView *viewOfViewport(QObject *watched) const;
    // The object of the item under a point of the current list control.
    TCMBase *objectAtPoint(const QPoint &point) const;
    bool currentListReadOnly() const;
    void detachLists();
    void fillRow(QTreeView *view, int row, TListItemData &item);
    TStartScreenListModel *modelOf(QAbstractItemView *view) const;
    TCMBase *modelObjectAt(QAbstractItemView *view, int row) const;
    QPixmap picture(const QString &name) const;
    void drawViewTargetItem(class QPainter *painter, int index, const QRect &rect, bool selected, bool hovered);

    TCMContext *FCMContext = nullptr;
    int FViewTargetItemPadding = 8;
    QString FObjectCaption;
    QString FObjectCaptionSingular;
    QString FDesignObjectCaption;
    QString FDeleteObjectCaption;
    QString FObjectEmptyImgStr;
    QString FObjectEmptyCaption;
    std::function<void()> FNewObjectCallback;
    TOpenObjectCallback FOpenObjectCallback;
    TObtainObjectListCallback FObtainObjectListCallback;
    TObtainObjectCountCallback FObtainObjectCountCallback;
    TObtainRecentObjectListCallback FObtainRecentObjectListCallback;
    TFetchObjectCallback FFetchObjectCallback;
    TInitObjectInfoItemCallback FInitObjectInfoItemCallback;
    TObtainSortColumnCallback FObtainSortColumnCallback;
    TObtainInfoTipCallback FObtainInfoTipCallback;
    TObtainSnapshotCallback FObtainSnapshotCallback;
    std::function<void()> FListBoxViewTargetClickCallback;
    TObtainSortColumnKeyCallback FObtainSortColumnKeyCallback;
    TObtainSortColumnTagCallback FObtainSortColumnTagCallback;
    int FLastLeftPanelWidth = 0;
    int FLastRightPanelWidth = 0;
    QTimer *FLeftPanelResizeTimer = nullptr;
    QTimer *FRightPanelResizeTimer = nullptr;
    int FViewTargetTopItemIndex = -1;
    bool FSupportNewObject = false;
    TViewTargetItemInfo FNewObjectItem;
    QList<TViewTargetItemInfo> FViewTargetItemList;
    std::unique_ptr<TCMBaseList> FProjectList;
    std::unique_ptr<TCMBaseList> FObjectList;
    int FObjectCount = 0;
    QPointer<QWidget> FParentForm;
    quint32 FParentFormID = 0;
    QTimer *FScrollLeftTimer = nullptr;
    QTimer *FScrollRightTimer = nullptr;
    QTimer *FSearchTimer = nullptr;
    int FScrollLeftCount = 0;
    int FScrollRightCount = 0;
    TCMBase *FCurrentViewTarget = nullptr;
    QHash<TCMBase *, std::shared_ptr<TCMBaseList>> FViewTargetPathDict;
    TCMBaseFilter FFilter;
    TCMBaseFilter FApplyFilter;
    QTreeView *FCurrentObjectListView = nullptr;
    QHash<QTreeView *, TListViewColumnSortInfo> FListViewColumnSortInfoDict;
    TInfoPaneTabInfo FCurrentTabInfo;
    QList<TIntroInfo> FIntroInfoList;
    mutable QHash<QString, QPixmap> FCloudImageDictionary;

    QPoint FDragPoint{-1, -1};
    // A new group not listed yet: the refresh that lists it starts its
    // caption edit.
    void *FCMBaseHandleToBeRename_Main = nullptr;
    // A plain press on one item of a multi-selection: applied on release
    // unless a drag carried the whole selection away.
    QPersistentModelIndex FDeferredPressIndex;
    class TCustomDropSource *FDropSource = nullptr;
    class TCustomDropTarget *FDragDropTarget = nullptr;
    QList<void *> FDropItems;
    QStringList FDropFiles;
    TCMBase *FDropTargetPlace = nullptr;
    TCMBase *FDropHighlight = nullptr;
    unsigned FDragShiftStates = 0;
    QTimer *FDragScrollTimer = nullptr;
    QPoint FLastDragPoint;
    QPoint FCurrentDragPoint;
    class QMenu *FDragDropMenu = nullptr;
    class QAction *FCopyObjectsMenuItem = nullptr;
    class QAction *FMoveObjectsMenuItem = nullptr;
    std::function<bool(class TCustomDropTarget *)> FDropTargetIsValidCallback;

    class QSplitter *plMain = nullptr;
    bool FPaneWidthsMoved = false; // the user dragged a splitter
    QWidget *plLeft = nullptr;
    QWidget *plRight = nullptr;
    QWidget *plClient = nullptr;
    QWidget *plIntro = nullptr;
    QWidget *plPathClient = nullptr;
    QLabel *imInformationGeneral = nullptr;
    QLabel *imInformationProject = nullptr;
    QWidget *plRightGeneral = nullptr;
    QWidget *plRightProject = nullptr;
    TZelmoraSyncActivityLog *FGeneralActivityLog = nullptr;
    TZelmoraSyncActivityLog *FProjectActivityLog = nullptr;
    QLabel *FGetStartedLabel = nullptr;
    QList<QLabel *> FIntroLabelList;
    QList<QPushButton *> FIntroButtonList;
};
