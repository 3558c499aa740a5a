// The object list of the workspace window: the first tab, listing the data
// sources, charts, dashboards, parameters and unknown objects of the open
// workspace as a report list or a thumbnail grid, with the kind filter
// buttons, the refresh-all button, the search box and the status bar.
//
// The list owns its objects; item i of either view shows object i. It makes
// all its core-library calls on the main thread, through its object source.
// The operations on the listed objects are not its business: it reports
// double clicks, keys, finished renames and the refresh-all click.
#pragma once

#include <array>

#include "CustomDrawGridViewFrame.h"
#include "WorkspaceObjectColumns.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeView;
class QVBoxLayout;
class TWorkspaceObjectListModel;
class TWorkspaceObjectSource;

class TWorkspaceObjectListFrame : public QWidget {
    Q_OBJECT
public:
    explicit TWorkspaceObjectListFrame(QWidget *parent = nullptr);
    ~TWorkspaceObjectListFrame() override;

    // The open workspace's objects; nil while none is open. Not owned.
    void SetSource(TWorkspaceObjectSource *source) { FSource = source; }
    // The same, owned by the list from now on; nil drops it.
    void TakeSource(std::unique_ptr<TWorkspaceObjectSource> source);
    TWorkspaceObjectSource *Source() const { return FSource; }

    // Rebuilds the objects from the source under the filter and the search
    // text, sorts them and updates the status text.
    void RefreshObjectList();
    // Shows the getting-started steps of an empty workspace.
    void ShowGuideline();
    void ClearObjectList();
    // Takes the first object of that handle out of the list.
    void RemoveObjectFromList(void *handle);
    void RefetchObjectListProperties();

    void ShowListView(bool focus);
    void ShowGridView(bool focus);
    // Shows the grid or the list without filling it (a list about to be
    // filled anyway).
    void SetShownView(bool grid);
    bool IsListViewShown() const;
    bool IsGridViewShown() const;

    // A click on a filter button; the filter follows and the list refills
    // unless nothing changed.
    void HeaderViewButtonClick(TFilterButton button);
    const TObjectListFilter &Filter() const { return FFilter; }
    // Red captions for kinds with an invalid object.
    void UpdateHeaderViewButtonColors(bool darkTheme);
    void UpdateObjectListStatusText();
    QString StatusText() const;

    void SetSearchText(const QString &text);
    QString SearchText() const;
    // The search button gives way to the search box, which takes the focus.
    void OpenSearchBox();
    // The box's right button: clears a text (and refreshes at once), or
    // closes an empty box and goes back to the view.
    void SearchBoxButtonClick();

    // The columns of the report view after the filter, keeping widths the
    // user gave in 100 % form.
    void UpdateListViewColumns();
    QList<TChartsListViewColumn> ShownColumns() const { return FShownColumns; }
    TChartsLvMainColumnItems &ColumnItems() { return FColumnItems; }
    void SetScaleFactor(double factor) { FScaleFactor = factor; }
    // A click on a column header of the report view.
    void ColumnClick(TChartsListViewColumn column);
    void SetColumnSort(TChartsListViewColumn column, TSortOrder order);
    TChartsListViewColumn ColumnSort() const { return FColumnSort; }
    TSortOrder ColumnSortOrder() const { return FColumnSortOrder; }
    void ViewSort();

    const std::vector<std::unique_ptr<TChartsListObject>> &Objects() const { return FObjectList; }
    TChartsListObject *FindObject(void *handle) const;
    // Every data source's handle, whatever the filter.
    const QList<void *> &DataSourceList() const { return FDataSourceList; }

    // The visible view, nil with neither shown.
    QAbstractItemView *VisibleView() const;
    QTreeView *ListView() const { return FListView; }
    TCustomDrawGridView *GridView() const { return FGridView; }
    QToolButton *FilterButton(TFilterButton button) const;
    QToolButton *RefreshAllButton() const { return FRefreshAllButton; }
    QStatusBar *StatusBar() const { return FStatusBar; }
    // The pane right of the views, beside them in one splitter; its width
    // is the user's.
    void SetRightPane(QWidget *pane);
    QSplitter *BodySplitter() const { return FBody; }
    // The view-mode buttons and the right-pane button at the right end of
    // the status bar.
    QToolButton *ListViewButton() const { return FListViewButton; }
    QToolButton *GridViewButton() const { return FGridViewButton; }
    QToolButton *RightPanelButton() const { return FRightPanelButton; }
    QLineEdit *SearchBox() const { return FSearchBox; }
    QToolButton *SearchButton() const { return FSearchButton; }
    // The getting-started panel shown over an empty new workspace, and its
    // button that opens the sample workspace.
    QWidget *Guideline() const { return FGuideline; }
    QWidget *GuidelineOpenSampleButton() const { return FOpenSampleWorkspaceButton; }
    QAction *SearchBoxButton() const { return FSearchBoxButton; }

    TChartsListObject *GetSelectedObject() const;
    QList<TChartsListObject *> GetSelectedObjects() const;
    int SelectedCount() const;
    bool IsMultiSelected() const { return SelectedCount() > 1; }
    // Data sources, charts, dashboards and unknown objects; nil for a
    // parameter or no selection.
    void *GetSelectedObjectHandle() const;
    void *GetObjectHandleAt(int index) const;
    void SelectObjectByHandle(void *handle);
    void SelectAll();
    // Starts editing the caption of the selected item; nothing for several,
    // none or an unknown object.
    void RenameSelectedObject();
    bool IsEditing() const;

    // A data source's refresh began or ended.
    void SetDataSourceUpdating(void *handle, bool updating);
    // The thumbnails are made again when next shown.
    void RefreshThumbnails();
    QPixmap Thumbnail(const TChartsListObject &object);
    // Repaints the visible view.
    void RepaintView();

signals:
    void OpenRequested();
    void RefreshAllRequested();
    void OpenSampleRequested();
    void SearchRequested();
    // An item's caption was edited; the object already carries the new name.
    void ObjectRenamed(TChartsListObject *object, const QString &newName);
    void ViewKeyPressed(int key, Qt::KeyboardModifiers modifiers, bool editing);
    void SelectionChanged();
    // A right click on either view, at that global position.
    void ContextMenuRequested(const QPoint &globalPos);
    // A header click changed the sort.
    void SortChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildBody(QVBoxLayout *layout);
    void BuildGuideline();
    void BuildListView(QWidget *views, QVBoxLayout *viewsLayout);
    void BuildGridView(QWidget *views, QVBoxLayout *viewsLayout);
    void BuildStatusBar(QVBoxLayout *layout);
    void ConnectViews();
    friend class TWorkspaceObjectListModel;
    void createHeaderViewButtons();
    void resetViews();
    void switchView(bool grid, bool focus);
    void commitRename(int row, const QString &text);
    bool searchBoxKeyPress(int key);
    void setSearchBoxOpen(bool open);
    void focusVisibleView();
    void paintHeaderViewButtons();
    void showObjectList(std::vector<std::unique_ptr<TChartsListObject>> objects, bool sorted);

    TWorkspaceObjectSource *FSource = nullptr;
    std::unique_ptr<TWorkspaceObjectSource> FOwnedSource;
    std::vector<std::unique_ptr<TChartsListObject>> FObjectList;
    QList<void *> FDataSourceList;
    TObjectListFilter FFilter;
    TChartsLvMainColumnItems FColumnItems;
    QList<TChartsListViewColumn> FShownColumns;
    TChartsListViewColumn FColumnSort = lcNone;
    TSortOrder FColumnSortOrder = sortOrderNone;
    double FScaleFactor = 1.0;
    QHash<void *, QPixmap> FThumbnails;

    TWorkspaceObjectListModel *FModel = nullptr;
    QWidget *FHeaderView = nullptr;
    QToolButton *FFilterButtons[5] = {};
    // Whether each kind (data sources, charts, dashboards) has an invalid
    // object, as the last pass found; the pass that counts is the latest.
    std::array<bool, 3> FInvalidKinds = {};
    bool FDarkHeaderButtons = false;
    quint64 FValidityPass = 0;
    // The latest fill of the list; a fill on a worker that an earlier one
    // started is dropped when it comes.
    quint64 FListPass = 0;
    QToolButton *FRefreshAllButton = nullptr;
    QWidget *FSearchPanel = nullptr;
    QToolButton *FSearchButton = nullptr;
    QLineEdit *FSearchBox = nullptr;
    QAction *FSearchBoxButton = nullptr;
    QTimer *FSearchTimer = nullptr;
    QWidget *FListPanel = nullptr;
    QWidget *FGridPanel = nullptr;
    QWidget *FGuideline = nullptr;
    QWidget *FOpenSampleWorkspaceButton = nullptr;
    QTreeView *FListView = nullptr;
    TCustomDrawGridView *FGridView = nullptr;
    QStatusBar *FStatusBar = nullptr;
    QLabel *FStatusLabel = nullptr;
    QSplitter *FBody = nullptr;
    QToolButton *FListViewButton = nullptr;
    QToolButton *FGridViewButton = nullptr;
    QToolButton *FRightPanelButton = nullptr;
};
