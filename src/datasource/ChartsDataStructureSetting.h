// TChartsDataStructureSettingForm: the modal editor of how the documents of
// a MongoDB collection become the columns of a join-tree node. It shows the
// setting's fields as a tree of dotted paths with check boxes (a.b.c is c
// under b under a; unticking a field leaves it out of the node), a menu of
// array actions for array fields, fields typed in or taken out, and a
// read-only preview of the rows as the setting shapes them. Every
// structural change asks the core library to recompute the setting on a
// thread-centre thread through the preview; the window cannot close while
// that runs. It answers only OK or Cancel: the designer then stores the
// setting in the join tree or dismisses it.
#pragma once

#include "WindowList.h"

#include "KorInterface.h"

#include <functional>

class QMenu;
class QAction;
class QPushButton;
class QTreeWidgetItem;
class TDataEditFrame;
class TVTFilterFrame;
class TCMChartsDataStructureSetting;
class TFilterSortFrame;
class THintPopoverManager;
class TNarrowHeightSplitter;
class QKeyEvent;

class TChartsDataStructureSettingForm : public TWindowBaseForm
{
    Q_OBJECT
public:
    explicit TChartsDataStructureSettingForm(QWidget *AOwner);
    ~TChartsDataStructureSettingForm() override;

    // Sets the editor up for a prepared setting and starts the first load,
    // which waits until the window is on screen.
    void PrepareShowLibKor(void *workspaceDesignFormHandle, void *dataSourceHandle, void *setting,
                           libkorInterface::TCMChartsDataSourceDatasetType datasetType);

    // Recomputes the setting in the core library and reloads tree and preview.
    void updateDataStructureSetting();
    // Stores the action of the selected field and recomputes.
    void SetFieldActionType(libkorInterface::TCMChartsDataStructureFieldActionType action);
    // Ticks or unticks the top-level fields; their descendants follow.
    void SetTopLevelFieldsChecked(bool tick);
    void AddField();
    void RemoveField();

    TVTFilterFrame *FieldTree() const { return vtFields; }
    TDataEditFrame *Frame() const { return FFrame; }
    TFilterSortFrame *FilterSortFrame() const { return FFilterSortFrame; }
    QPushButton *OKButton() const { return btOK; }
    QMenu *FieldMenu() const { return PopupMenu1; }
    QAction *ActionCommand(libkorInterface::TCMChartsDataStructureFieldActionType action) const;
    // The tree node of a field by its full dotted name, or nil.
    QTreeWidgetItem *FieldNode(const QString &fieldName) const;
    // Whether the preview's column of a field is shown.
    bool IsColumnShown(const QString &fieldName) const;
    QString TitleText() const { return FTitleCap; }
    TNarrowHeightSplitter *FilterSplitter() const { return spFilter; }

    // The designer's manager of one-time hints; set before PrepareShowLibKor.
    void SetHintPopoverManager(THintPopoverManager *manager) { FHintPopoverManager = manager; }
    // The window's keys, seen before the focused control takes them; true
    // when a key was used here.
    bool FormKeyDown(QKeyEvent *event);
    void ApplyTheme() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormClose(TCloseAction &Action) override;
    void BuildTitleCaption() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildFieldMenu();
    // The filter editor's questions: sample values, hints and the value
    // picker's "Show Parameters Only".
    void HookFilterQuestions();
    void LoadWindowIcon();
    void SetLocalization();
    void SetControlsEnabled(bool enabled);
    // Runs job on a worker through the preview, then done on the main
    // thread while the editor exists.
    void ThreadForRefreshDatasetAction(const std::function<void()> &job, const std::function<void()> &done);
    void AfterPrepareShow();
    void RefreshPreview();
    void RefreshFieldTree();
    void ShowHideFieldColumns();
    void ShowHideColumn(const QString &fieldName, bool show);
    void HideRowIDColumn();
    // Hands the filter list and the collection's field names to the filter.
    void PrepareFilterFieldList();
    // OK waits while a filter is edited and not yet applied.
    void FilterStatusChanged();
    void PopupMenu1Popup();
    void vtFieldsVTreeChecked(QTreeWidgetItem *node);
    void vtFieldsVTreeDblClick(QTreeWidgetItem *node);

    QWidget *plTop = nullptr;
    QWidget *plLeft = nullptr;
    TNarrowHeightSplitter *spFilter = nullptr;
    THintPopoverManager *FHintPopoverManager = nullptr;
    TFilterSortFrame *FFilterSortFrame = nullptr;
    bool FControlsEnabled = true;
    TVTFilterFrame *vtFields = nullptr;
    TDataEditFrame *FFrame = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *acAddField = nullptr;
    QAction *acRemoveField = nullptr;
    QAction *N1 = nullptr;
    QAction *FActionCommands[libkorInterface::TCMChartsDataStructureFieldActionTypeCount] = {};
    QAction *acSelectAll = nullptr;
    QAction *acUnselectAll = nullptr;
    QAction *acCollapseAll = nullptr;
    QAction *acExpandAll = nullptr;
    QAction *acRefresh = nullptr;

    libkorInterface::TCMChartsDataSourceDatasetType FDatasetType = libkorInterface::ChartsDataSourceDatasetTypeNone;
    void *FHolderHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    TCMChartsDataStructureSetting *FCMDataStructureSetting = nullptr;
    bool FBuildingTree = false;
};
