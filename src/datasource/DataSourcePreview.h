// The lower half of the data-source designer's general body: the rows the
// data source yields now, in an embedded data viewer, and what surrounds
// them - the header strip with the pending-apply state and the criteria
// toggles, paging, the loading animation, the grid decorations of custom
// fields and the two grid menus.
//
// The core library runs the data source on its own threads and posts
// "ChartsDataSourceEndOperation" with the result-set handle; the handler
// only queues, and the queued step checks that the designer still lives.
// Paging and refreshing are thread-centre jobs that only call the facade:
// the new rows come back through the same notification.
//
// Main thread only, except the jobs and the notification handlers.
#pragma once

#include "ChartsInfoStatus.h"
#include "DockableBaseForm.h"
#include "ThemeColors.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QVBoxLayout;
class QWidget;
class TChartsDataSourceDesignForm;
class TColumn;
class TDataEditFrame;

// One custom field among the preview's columns.
struct TCustomFieldRecord {
    void *customField = nullptr;
    bool isBroken = false;
    QString errorMsg;
    QString fieldName;
};

// The five kinds of custom field, in the order of the grid menu's pairs.
enum class TCustomFieldKind { ChangeType, Concat, Mapped, Sorted, Calculated };

class TDataSourcePreview : public QObject {
    Q_OBJECT
public:
    explicit TDataSourcePreview(TChartsDataSourceDesignForm *form);
    ~TDataSourcePreview() override;

    // Before the design opens: page 1, the rows per page and the use-limit
    // flag of the options, written to the data source.
    void PreparePreviewProperties();
    // The notifications of this part, with the data source as subject.
    void Subscribe();
    void Unsubscribe();

    // Notification handlers (any thread): they only queue.
    Q_INVOKABLE void OnChartsDataSourceEndOperation(QObject *observer, const QString &notificationName, void *subject,
                                                    void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsShowPreviewDataset(QObject *observer, const QString &notificationName, void *subject,
                                                void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectRefreshingStatusChanged(QObject *observer, const QString &notificationName,
                                                           void *subject, void *ccUserInfo, void *uiUserInfo);

    // ---- Main-thread steps
    // A run ended with result set H (null: a run without result).
    void ShowResult(void *H);
    // Another dataset in the viewer; nothing else changes.
    void ShowPreviewDataset(void *H);
    // The loading panel and its animation.
    void SetRefreshing(bool refreshing);
    // A run has ended and no other has begun since.
    bool IsRefreshEnded() const { return FRefreshEnded; }

    // ---- Commands (thread-centre jobs)
    void RefreshData();
    void ApplyChanges();
    void DiscardPendingChanges();
    void SetPagingPage();
    void SetPagingLimit();
    void SetPagingUseLimit();
    void FirstPage();
    void LastPage();
    void NextPage();
    void PreviousPage();
    qint64 ObtainPagingPage() const;
    qint64 ObtainPagingLimit() const;
    bool ObtainPagingUseLimit() const;

    // ---- Header strip
    void UpdateHeaderViewPendingApplyStatus();
    // The main-thread half, with the two answers of the core library.
    void ApplyPendingApplyStatus(bool toApply, bool toDiscard);
    void UpdateFilterSortProjectionToolBarStates();
    void SetFilterSortProjectionEnabled(bool enable);
    // Whether the header's Refresh Data button is enabled itself, whatever
    // the window around it is.
    bool IsRefreshEnabled() const;

    // ---- Layout
    void CheckGridSplitterPosition();
    // The height the bottom panel gets when a splitter whose top is
    // splitterTop lies outside a body mainHeight high; nothing when it lies
    // inside.
    static std::optional<int> RepairedBottomHeight(int splitterTop, int mainHeight);
    bool IsPreviewAreaShown() const;

    // ---- Loading animation
    void LoadingAnimateTick();
    // "", ".", ".." or "..." for a tick offset.
    static QString LoadingPendingText(int offset);
    static QString LoadingImageName(int offset);

    // ---- Grid decorations: the column's field number minus one indexes the
    // preview's field identifiers.
    bool ObtainCustomFieldTitleFontColor(TColumn *column, int row, TColor &color);
    bool ObtainCustomFieldTitleHint(TColumn *column, QString &hint);
    bool ObtainCustomFieldCellHint(TColumn *column, int row, QString &hint);

    // ---- Grid menus
    void UpdateGridCustomFieldActions();
    void PopupMenuGridPopup();
    void PopupGridHeaderPopup();

    // The columns pane's rebuild with a fetched field list; the list is
    // freed by the caller.
    std::function<void(const QList<void *> &fields)> OnRefreshColumnsTree;
    // "Hide Column" of the grid header, served by the columns pane.
    std::function<void()> OnHideColumn;
    // The columns pane's own toggle, which the grid menu offers as it is (its
    // caption and its check mark) once the pane is there.
    void SetToggleColumnsAction(QAction *action);

    // ---- State, for the designer and its tests
    TChartsInfoStatusPanel *InfoStatusPanel() const { return FInfoStatusPanel; }
    TChartsInfoStatusPanel *ModeStatusPanel() const { return FModeStatusPanel; }
    void SetModeStatusPanel(TChartsInfoStatusPanel *panel) { FModeStatusPanel = panel; }
    TDataEditFrame *DataEditFrame() const { return FDataEditFrame; }
    // The grid's column widths, kept per data source in the settings: the
    // changed ones are written, and a grid that opens on a result takes
    // them back.
    void SaveColumnWidths();
    void LoadColumnWidths();
    void *Dataset() const { return FDataset; }
    // Results shown so far: a new result may come under the old handle.
    int ShownResultCount() const { return FShownResultCount; }
    bool IsAllowedToAddCustomField() const { return FIsAllowedToAddCustomField; }
    const QHash<QString, TCustomFieldRecord> &CustomFieldDict() const { return FCustomFieldDict; }
    const QStringList &DatasetFieldUUIDs() const { return FDatasetFieldUUIDs; }
    void *CustomFieldSelecting() const { return FCustomFieldSelecting; }
    QString CustomFieldNameSelecting() const { return FCustomFieldNameSelecting; }
    bool IsCustomFieldSelectingBroken() const { return FIsCustomFieldSelectingBroken; }
    bool UseDiagramFirstHeight() const { return FUseDiagramFirstHeight; }
    int LoadingImgIndexOffset() const { return FLoadingImgIndexOffset; }
    QWidget *GridPanel() const { return plGrid; }
    QWidget *LoadingPanel() const { return plLoading; }
    // Where the grid and the loading panel lie, one over the other.
    QWidget *GridArea() const { return plGridArea; }
    QLabel *LoadingPendingLabel() const { return laLoadingPending; }
    QString LoadingImage() const { return FLoadingImage; }
    QTimer *LoadingTimer() const { return tiPreviewLoadingAnimate; }
    QMenu *GridMenu() const { return PopupMenuGrid; }
    QMenu *GridHeaderMenu() const { return PopupGridHeader; }
    QAction *RefreshDataAction() const { return acRefreshData; }
    // The identifier (UUID) of the field of the grid's selected column;
    // empty when none is selected.
    QString SelectedFieldUUID() const;
    // The fields a new concatenated or calculated field starts from: the
    // columns of the grid's cell range, else its whole columns in selection
    // order, else (no rows selected) the current column, else (whole rows)
    // every column, hidden ones too.
    QStringList DependingFieldsOfSelection() const;
    // Makes the custom field of uuid the target of the edit and remove
    // commands (none for another field) and answers its kind, -1 for none.
    int TargetCustomField(const QString &uuid);
    // A listed data-source field (a table's field or a custom field): its
    // display name and its identifier.
    static QPair<QString, QString> FieldIdentity(void *handle);
    // The kind of a custom field's handle; -1 for other objects.
    static int CustomFieldKindOf(void *field);
    QAction *AddCustomFieldAction(TCustomFieldKind kind) const;
    QAction *EditCustomFieldAction(TCustomFieldKind kind) const;
    QAction *RemoveCustomFieldAction(TCustomFieldKind kind) const;
    QAction *HideColumnAction() const { return acHideColumn; }

private:
    void BuildControls();
    void BuildHeaderStrip();
    QVBoxLayout *BuildBottomPanels();
    void BuildDataViewer(QVBoxLayout *gridLayout);
    void InstallFormHooks();
    void BuildMenus();
    void RebuildCustomFieldMap(void *H);
    void LayoutPreviewArea(bool show);
    void StartJob(const std::function<void(void *service, void *dataSource)> &job);
    TColumn *SelectedColumn() const;
    const TCustomFieldRecord *CustomFieldOfColumn(TColumn *column, QString *identifier = nullptr) const;

    TChartsDataSourceDesignForm *FForm;
    TChartsInfoStatusPanel *FInfoStatusPanel = nullptr;
    QPointer<TChartsInfoStatusPanel> FModeStatusPanel;
    TDataEditFrame *FDataEditFrame = nullptr;
    TGridColumnWidthDictionary FColumnWidths;
    QWidget *plGridArea = nullptr;
    QWidget *plGrid = nullptr;
    QWidget *plLoading = nullptr;
    QLabel *imgLoading = nullptr;
    QLabel *laLoading = nullptr;
    QLabel *laLoadingPending = nullptr;
    QTimer *tiPreviewLoadingAnimate = nullptr;
    QMenu *PopupMenuGrid = nullptr;
    QMenu *PopupGridHeader = nullptr;
    QAction *acRefreshData = nullptr;
    QAction *acHideColumn = nullptr;
    QAction *acToggleColumns = nullptr; // the columns pane's, when there is one
    QAction *acAdd[5] = {};
    QAction *acEdit[5] = {};
    QAction *acRemove[5] = {};
    QAction *GridN[10] = {}; // GridN1 .. GridN9; [0] unused

    void *FDataset = nullptr;
    void *FPreviewInfo = nullptr;
    bool FIsAllowedToAddCustomField = false;
    QHash<QString, TCustomFieldRecord> FCustomFieldDict;
    QStringList FDatasetFieldUUIDs;
    void *FCustomFieldSelecting = nullptr;
    QString FCustomFieldNameSelecting;
    bool FIsCustomFieldSelectingBroken = false;
    bool FUseDiagramFirstHeight = true;
    int FLoadingImgIndexOffset = 0;
    QString FLoadingImage;
    bool FSubscribed = false;
    int FShownResultCount = 0;
    bool FRefreshEnded = false;
};
