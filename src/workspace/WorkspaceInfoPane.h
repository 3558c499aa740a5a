// The information pane right of the workspace window's object list
// (plRight): a page control with a title block and three pages, "General"
// (the information lines of the selection), "Using" and "Used By" (what
// the selected object uses and what uses it).
//
// What it shows follows the selection of the list: several objects (a count
// in the title, no relation pages), one object (its title, picture, lines
// and, once the core library has fetched them, its relations), or nothing
// (the workspace itself). A relation fetch runs on a thread-centre thread;
// its result is shown only while the same single object is still selected,
// and released otherwise. Main thread only, except the fetch and the graph
// walk, which make core-library calls only.
#pragma once

#include "WorkspaceObjectColumns.h"
#include "libkorInterface.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QTreeWidget;
class TCMBase;
class TCMChartsWorkspace;
class TChartsObjectInfoFrame;
class TInfoPage;
class TInfoPageControlFrame;
class TWorkspaceObjectListFrame;

// Which relation pages an object of that kind shows: a data source uses
// nothing, and nothing uses a dashboard.
struct TRelationPagesShown {
    bool Using = false;
    bool UsedBy = false;
};
TRelationPagesShown RelationPagesFor(TChartsObjectKind kind);

// The pictures of the title block for one object: the 64-pixel picture of
// its kind (of its chart type for a chart; "UNKNOWN_64" for an unknown or
// fully incompatible object) and the overlay of its display status (1 error,
// 2 pending).
struct TObjectIconNames {
    bool FromResvista = true;
    QString Title = QStringLiteral("CHARTS_64");
    QString Overlay;
};
TObjectIconNames ObtainObjectIconNames(TChartsObjectKind kind, qint32 displayStatus, qint32 compatibleState,
                                       qint32 chartType);

// The title of the workspace when nothing is selected: its name for a
// sample or a workspace that is no external file, else the file name of
// its path without extension (its name without a path); "Untitled" when
// that is empty.
QString WorkspaceTitleFor(bool isSample, bool isExternal, const QString &name, const QString &path);

struct TWorkspaceInfoPaneHost {
    std::function<void *()> FormService;
    std::function<TCMChartsWorkspace *()> Workspace;
    // The window's title caption; empty shows "Workspace".
    std::function<QString()> TitleCap;
    // A new workspace never saved offers no share link.
    std::function<bool()> IsNewDesign;
    std::function<void()> ShareWorkspace;
    // Opens the designer of a related object.
    std::function<void(TChartsObjectKind kind, void *handle)> Design;
};

class TWorkspaceInfoPane : public QWidget {
    Q_OBJECT
public:
    TWorkspaceInfoPane(TWorkspaceObjectListFrame *list, TWorkspaceInfoPaneHost host, QWidget *parent = nullptr);
    ~TWorkspaceInfoPane() override;

    // The selection changed: title, pages, lines, and a relation fetch for
    // one object.
    void ViewSelectItem();
    // The same without a relation fetch and without touching the pages.
    void UpdateInfoPane();
    // Asks for the selected object's Using and Used By again, as they are now.
    void RefreshRelations();
    // The core library reports the relations of object; relation is its
    // node in the relation graph.
    void RelationFetched(void *relation, void *object);
    // Drops the relation records and the trees (the workspace goes).
    void ResetRelations();
    // Drops the shown object and its lines (the workspace goes).
    void ObjectInfoFrameReset();
    // Both relation pages hidden with the text "No item" (an empty list).
    void ShowNoItem();

    bool IsFlattenTree() const { return FIsFlattenTree; }
    // Rebuilds the trees when the value changes.
    void SetIsFlattenTree(bool value);
    void BuildRelationTrees();
    void ApplyTheme();

    TInfoPageControlFrame *PageControl() const { return plInfoPageControl; }
    TChartsObjectInfoFrame *ObjectInfoFrame() const { return FObjectInfoFrame; }
    QTreeWidget *UsingTree() const { return FVTUsing; }
    QTreeWidget *UsedByTree() const { return FVTUsedBy; }
    TInfoPage *GeneralPage() const { return FGeneralInfoPane; }
    TInfoPage *UsingPage() const { return FVTUsingInfoPane; }
    TInfoPage *UsedByPage() const { return FVTUsedByInfoPane; }
    QMenu *DependencyMenu() const { return FDependencyTreeRightClickMenu; }
    // Rebuilds the trees' popup for the selected node of the active page.
    void DependencyTreeRightClickMenuPopup();
    // Stores the records of a completed fetch when object is still the one
    // selected; releases them otherwise. True when stored.
    bool TakeRelations(void *object, libkorInterface::STChartsObjectRelationNode usingNode,
                       libkorInterface::STChartsObjectRelationNode usedByNode);

private:
    QTreeWidget *MakeTree(const char *name);
    QTreeWidget *ActiveTree() const;
    void *SelectedRelationObject() const;
    void DesignSelectedRelationObject();
    void ShowSingle(const TChartsListObject &object, bool selectionChanged);
    void ShowWorkspace(bool selectionChanged);
    void ShowSeveral(int count, bool selectionChanged);
    void ShowNoRelations(bool selectionChanged);
    void FetchRelations(void *handle);
    void ReleaseRecords();
    void *SelectedSingleHandle() const;

    TWorkspaceObjectListFrame *FList;
    TWorkspaceInfoPaneHost FHost;
    TInfoPageControlFrame *plInfoPageControl = nullptr;
    TChartsObjectInfoFrame *FObjectInfoFrame = nullptr;
    QTreeWidget *FVTUsing = nullptr;
    QTreeWidget *FVTUsedBy = nullptr;
    TInfoPage *FGeneralInfoPane = nullptr;
    TInfoPage *FVTUsingInfoPane = nullptr;
    TInfoPage *FVTUsedByInfoPane = nullptr;
    TInfoPage *FOldActiveInfoPane = nullptr;
    QMenu *FDependencyTreeRightClickMenu = nullptr;
    std::unique_ptr<TCMBase> FShownObject;
    libkorInterface::STChartsObjectRelationNode FObjectRelationUsingNode{};
    libkorInterface::STChartsObjectRelationNode FObjectRelationUsedByNode{};
    bool FIsFlattenTree = true;
};
