/*
 * Shows the rows of a data source under the join diagram, with its header strip, paging, loading
 * panel and grid menus. Commands leave through StartJob, which makes the core call on a worker
 * thread. Results return as notifications, which are queued to the main thread and end in
 * ShowResult, ShowPreviewDataset or SetRefreshing. ShowResult rebuilds the list of column
 * identifiers and the dictionary of custom fields, from which title colours, hints and menus are
 * answered. PreparePreviewProperties has to run before refreshing notifications can be matched,
 * because it stores the preview information they are compared with.
 */
#include "DataSourcePreview.h"

#include "ChartsFieldSortType.h"

#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataEditFrame.h"
#include "DataSourceCriteria.h"
#include "DataSourceStatusBar.h"
#include "FilterNestedListFrame.h"
#include "JoinDiagram.h"
#include "ImageLoadFunctions.h"
#include "KorInterface.h"
#include "Localization.h"
#include "ProjectionEditorFrame.h"
#include "SettingsStore.h"
#include "SortEditorFrame.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

using namespace libkorInterface;
using namespace Localization;

namespace {

// Red goes into the low byte and blue into the third, so rgb(237, 28, 36) gives 0x241CED, not the
// 0xED1C24 of web notation.
constexpr TColor rgb(unsigned r, unsigned g, unsigned b)
{
    return TColor(r | (g << 8) | (b << 16));
}

constexpr TColor BrokenFieldColor = rgb(237, 28, 36);
constexpr TColor DarkCustomFieldColor = rgb(58, 173, 218);
// Used twice: as the least room left for the grid at the first split, and as the distance from the
// bottom edge at which a splitter position needs repair.
constexpr int GridSplitterMinSize = 120;
// In pixels at 96 PPI; LayoutPreviewArea scales it to the window's resolution.
constexpr int DiagramFirstHeight = 180;

// Class-level numbers of every custom field: identifier, display name,
// broken flag, error message. Each kind keeps them under numbers of its own.
class TCustomFieldWrapper : public TCMObject {
public:
    // Translates the four shared numbers into the object's own, by its type. The broken flag is
    // number 2 here, which is property 6 of a concatenated field, 9 of a mapped one, 7 of a sorted
    // one and 4 of a calculated one. A new kind of custom field needs a row and a case, or its
    // numbers go to the base class untranslated.
    qint32 GetPropertyIndex(qint32 index) const override
    {
        static const qint32 concat[] = {3, 4, 6, 7}, mapped[] = {6, 7, 9, 10}, sorted[] = {1, 2, 7, 8},
                            calculated[] = {1, 2, 4, 5};
        // Checked before the tables are used, as each has just four entries.
        if (index < 0 || index > 3)
            return TCMObject::GetPropertyIndex(index);
        switch (GetObjectType()) {
        case ChartsDataSourceCustomConcatField:
        case ChartsDataSourceCustomChangeTypeField: return concat[index];
        case ChartsDataSourceCustomMappedField: return mapped[index];
        case ChartsDataSourceCustomSortedField: return sorted[index];
        case ChartsDataSourceCustomCalculatedField: return calculated[index];
        default: return TCMObject::GetPropertyIndex(index);
        }
    }
};

QAction *separator(QObject *owner, const QString &name)
{
    auto *action = new QAction(owner);
    action->setSeparator(true);
    action->setObjectName(name);
    return action;
}

} // namespace

// The form is the Qt parent and so deletes this object with itself, which lets the queued steps
// below test the form's ID before using their pointer here. Controls come before menus, because
// BuildMenus attaches its menus to the viewer's grid.
TDataSourcePreview::TDataSourcePreview(TChartsDataSourceDesignForm *form) : QObject(form), FForm(form)
{
    setObjectName(QStringLiteral("DataSourcePreview"));
    BuildControls();
    BuildMenus();
}

TDataSourcePreview::~TDataSourcePreview()
{
    // Without this the notification center would still hold a pointer to the destroyed handler
    // object.
    Unsubscribe();
}

void TDataSourcePreview::BuildControls()
{
    // The strip and the viewer must exist before InstallFormHooks, whose hooks use both without a
    // null test.
    BuildHeaderStrip();
    QVBoxLayout *gridLayout = BuildBottomPanels();
    BuildDataViewer(gridLayout);

    tiPreviewLoadingAnimate = new QTimer(this);
    tiPreviewLoadingAnimate->setObjectName(QStringLiteral("tiPreviewLoadingAnimate"));
    // Twenty steps a second: the twelve pictures go round in 600 ms, and the dots under them
    // change every tenth step, each half second.
    tiPreviewLoadingAnimate->setInterval(50);
    connect(tiPreviewLoadingAnimate, &QTimer::timeout, this, [this] { LoadingAnimateTick(); });

    // No key of its own: Ctrl+R reaches the designer's key preview, which
    // refreshes only while the header strip offers a refresh or an apply.
    acRefreshData = new QAction(Localization::rsDSDRefreshData, FForm);
    acRefreshData->setObjectName(QStringLiteral("acRefreshData"));
    FForm->addAction(acRefreshData);
    connect(acRefreshData, &QAction::triggered, this, [this] { RefreshData(); });

    InstallFormHooks();

    // Before the first result the preview area is hidden.
    plLoading->hide();
    plGrid->hide();
    // Besides hiding the area this arms the first split, so the first shown result gives the
    // diagram its starting height.
    LayoutPreviewArea(false);
}

// The header strip above the general body.
void TDataSourcePreview::BuildHeaderStrip()
{
    FInfoStatusPanel = TChartsInfoStatusPanel::CreateInHeader(FForm->plGeneral);
    FInfoStatusPanel->SetApplyCaption(Localization::rsApplyAndRefreshData);
    FInfoStatusPanel->setFixedHeight(28);
    // The strip's buttons share the methods of the other commands; only the focus mode goes on to
    // the window, which owns it.
    FInfoStatusPanel->OnApply = [this](QObject *) { ApplyChanges(); };
    FInfoStatusPanel->OnDiscard = [this](QObject *) { DiscardPendingChanges(); };
    FInfoStatusPanel->OnRefresh = [this](QObject *) { RefreshData(); };
    FInfoStatusPanel->OnFocusMode = [this](QObject *sender) { FForm->FocusModeExecute(sender); };
    FInfoStatusPanel->UpdateUIControlsLayout();
    // Starts with no message and nothing to apply or discard; the real state arrives with the
    // first UpdateHeaderViewPendingApplyStatus.
    FInfoStatusPanel->UpdatePendingApplyStatus(QString(), false, false);
    // A line parts the strip from the diagram under it.
    auto *border = new QWidget(FForm->plGeneral);
    border->setObjectName(QStringLiteral("plHeaderViewBorder"));
    border->setFixedHeight(1);
    if (auto *layout = qobject_cast<QBoxLayout *>(FForm->plGeneral->layout()))
        layout->insertWidget(layout->indexOf(FInfoStatusPanel) + 1, border);
}

// The bottom panel: the grid, or the loading panel over it. Answers the
// grid panel's layout.
QVBoxLayout *TDataSourcePreview::BuildBottomPanels()
{
    QWidget *bottom = FForm->plBottom;
    // A layout that the bottom panel already has is kept and added to, since a widget can have
    // only one. One is made, without margins, only when there is none.
    auto *layout = qobject_cast<QVBoxLayout *>(bottom->layout());
    if (!layout) {
        layout = new QVBoxLayout(bottom);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // The grid and the loading panel share one place: while a refresh runs
    // the loading panel lies over the grid, under the tool bar.
    plGridArea = new QWidget(bottom);
    plGridArea->setObjectName(QStringLiteral("plGridArea"));
    auto *area = new QGridLayout(plGridArea);
    area->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plGridArea, 1);
    plGrid = new QWidget(plGridArea);
    plGrid->setObjectName(QStringLiteral("plGrid"));
    auto *gridLayout = new QVBoxLayout(plGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The grid and the loading panel go into the same cell, 0,0, which is what lets one cover the
    // other without moving it.
    area->addWidget(plGrid, 0, 0);

    plLoading = new QWidget(plGridArea);
    plLoading->setObjectName(QStringLiteral("plLoading"));
    // Without a filled background the grid's rows would show through the loading panel.
    plLoading->setAutoFillBackground(true);
    auto *loadingLayout = new QVBoxLayout(plLoading);
    // This stretch and the one at the end take equal shares, which keeps the picture and texts in
    // the middle.
    loadingLayout->addStretch(1);
    imgLoading = new QLabel(plLoading);
    imgLoading->setObjectName(QStringLiteral("imgLoading"));
    imgLoading->setAlignment(Qt::AlignCenter);
    laLoading = new QLabel(Localization::rsDSDLoading, plLoading);
    laLoading->setObjectName(QStringLiteral("laLoading"));
    laLoading->setAlignment(Qt::AlignCenter);
    laLoadingPending = new QLabel(plLoading);
    laLoadingPending->setObjectName(QStringLiteral("laLoadingPending"));
    laLoadingPending->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(imgLoading);
    loadingLayout->addWidget(laLoading);
    loadingLayout->addWidget(laLoadingPending);
    loadingLayout->addStretch(1);
    area->addWidget(plLoading, 0, 0);
    return gridLayout;
}

// The viewer with its paging, its status texts and its grid's custom titles
// and hints.
void TDataSourcePreview::BuildDataViewer(QVBoxLayout *gridLayout)
{
    FDataEditFrame = new TDataEditFrame(FForm, plGrid);
    FDataEditFrame->CreatePageControls = true;
    FDataEditFrame->CreatePageUseLimitControls = true;
    FDataEditFrame->ShowZoomButton = true;
    FDataEditFrame->ParentFormID = FForm->FormID();
    gridLayout->addWidget(FDataEditFrame);
    // The preview is read only and paged: no record-by-record navigation.
    FDataEditFrame->TovelDBNavigator1->hide();
    FDataEditFrame->DrawPageRecordViewControls();
    // The viewer's two flags are ignored. The setters read the entered value from the frame
    // themselves, and the four step commands need no value.
    FDataEditFrame->OnNoOfPagesEnterDone = [this](bool, bool) { SetPagingPage(); };
    FDataEditFrame->OnNoOfRowsEnterDone = [this](bool, bool) { SetPagingLimit(); };
    FDataEditFrame->OnNoOfRowsClickDone = [this](bool, bool) { SetPagingUseLimit(); };
    FDataEditFrame->OnFirstPageClickDone = [this](bool, bool) { FirstPage(); };
    FDataEditFrame->OnLastPageClickDone = [this](bool, bool) { LastPage(); };
    FDataEditFrame->OnNextPageClickDone = [this](bool, bool) { NextPage(); };
    FDataEditFrame->OnPreviousPageClickDone = [this](bool, bool) { PreviousPage(); };
    // The viewer asks the core for page, limit and limit use, so its controls show what the data
    // source holds and not what was last typed.
    FDataEditFrame->OnGetPagingPage = [this](TDataEditFrame *) { return ObtainPagingPage(); };
    FDataEditFrame->OnGetPagingLimit = [this](TDataEditFrame *) { return ObtainPagingLimit(); };
    FDataEditFrame->OnGetPagingUseLimit = [this](TDataEditFrame *) { return ObtainPagingUseLimit(); };

    // The record position of the viewer and the grid's own status texts go
    // to the designer's status bar. A record reached without the grid's
    // keys (the wheel, the navigator) asks the grid too, so that a
    // selection keeps its summary there and the position shows otherwise.
    FDataEditFrame->UpdateStatusBar = [this] { FDataEditFrame->NGrid->TriggerUpdateStatusBar(); };
    FDataEditFrame->NGrid->UpdateStatusBar = [this](const QString &text) {
        // Looked up at each text and not kept, as the window may have no status bar panels at that
        // moment.
        if (TDataSourceStatusBar *bar = FForm->StatusBarPanels())
            bar->ShowGridStatusText(text);
    };

    TZelmoraGrid *grid = FDataEditFrame->NGrid;
    grid->SetHeaderInfos(HeaderInfoBit(ghiFieldTypeIcon) | HeaderInfoBit(ghiFieldTypeString));
    // These three answers share one rule: true means that the last argument was filled in, false
    // leaves it to the grid.
    grid->OnObtainCustomTitleFontColor = [this](TColumn *column, int row, TColor &color) {
        return ObtainCustomFieldTitleFontColor(column, row, color);
    };
    grid->OnObtainCustomTitleHints = [this](TColumn *column, QString &hint) {
        return ObtainCustomFieldTitleHint(column, hint);
    };
    grid->OnObtainCustomCellHints = [this](TColumn *column, int row, QString &hint) {
        return ObtainCustomFieldCellHint(column, row, hint);
    };
}

// The window's commands reach the header strip and the viewer here.
void TDataSourcePreview::InstallFormHooks()
{
    FForm->Hooks.UpdateHeaderViewPendingApplyStatus = [this] { UpdateHeaderViewPendingApplyStatus(); };
    FForm->Hooks.CanRefreshData = [this] {
        // isHidden reads the button's own flag, so it holds even while a parent is out of sight.
        // isEnabled in contrast follows the parents, and the strip's own test also rules out an
        // apply while the strip is disabled.
        QToolButton *refresh = FInfoStatusPanel->RefreshButton();
        return FInfoStatusPanel->isEnabled() &&
               ((!refresh->isHidden() && refresh->isEnabled()) || !FInfoStatusPanel->ApplyButton()->isHidden());
    };
    // Shown in the designer's body: an embedded node editor in its place
    // keeps its own keys.
    FForm->Hooks.DataViewerVisible = [this] { return IsPreviewAreaShown() && plGrid->isVisibleTo(FForm); };
    FForm->Hooks.DataViewerGridFocused = [this] { return FDataEditFrame->NGrid->GridFocused(); };
}

void TDataSourcePreview::BuildMenus()
{
    PopupMenuGrid = new QMenu(FForm);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    PopupGridHeader = new QMenu(FForm);
    PopupGridHeader->setObjectName(QStringLiteral("PopupGridHeader"));
    // Numbered from 1. Numbers 1 to 5 follow the edit and remove pair of kind 0 to 4, 6 and 7
    // enclose the viewer's copy commands, 8 leads the menu and 9 marks where the zoom commands
    // begin.
    for (int i = 1; i <= 9; ++i)
        GridN[i] = separator(this, QStringLiteral("GridN%1").arg(i));

    // The order here and in the captions has to match the values of TCustomFieldKind, because the
    // actions are looked up by that number. Index 2, for example, yields acAddCustomMappedField.
    static const char *const kindNames[] = {"ChangeType", "Concat", "Mapped", "Sorted", "Calculated"};
    const QString captions[5][3] = {
        {rsDSDNewTypeChangedField, rsDSDEditTypeChangedField, rsDSDRemoveTypeChangedField},
        {rsDSDNewConcatenatedField, rsDSDEditConcatenatedField, rsDSDRemoveConcatenatedField},
        {rsDSDNewMappedField, rsDSDEditMappedField, rsDSDRemoveMappedField},
        {rsDSDNewCustomSortedField, rsDSDEditCustomSortedField, rsDSDRemoveCustomSortedField},
        {rsDSDNewCalculatedField, rsDSDEditCalculatedField, rsDSDRemoveCalculatedField}};
    const QString dots = QStringLiteral("...");
    for (int k = 0; k < 5; ++k) {
        acAdd[k] = new QAction(captions[k][0] + dots, this);
        acAdd[k]->setObjectName(QStringLiteral("acAddCustom%1Field").arg(QLatin1String(kindNames[k])));
        acEdit[k] = new QAction(captions[k][1] + dots, this);
        acEdit[k]->setObjectName(QStringLiteral("acEditCustom%1Field").arg(QLatin1String(kindNames[k])));
        acRemove[k] = new QAction(captions[k][2], this);
        acRemove[k]->setObjectName(QStringLiteral("acRemoveCustom%1Field").arg(QLatin1String(kindNames[k])));
        // Offered for the selected custom field of their kind, as the menu
        // opens over it.
        acEdit[k]->setVisible(false);
        acRemove[k]->setVisible(false);
    }
    acHideColumn = new QAction(Localization::rsDSDHideColumn, this);
    acHideColumn->setObjectName(QStringLiteral("acHideColumn"));
    // On while the grid has a field selected, as the header menu opens.
    acHideColumn->setEnabled(false);
    // A handler set from outside takes over the whole command. Without one the column is just made
    // invisible and the grid repainted.
    connect(acHideColumn, &QAction::triggered, this, [this] {
        if (OnHideColumn) {
            OnHideColumn();
        } else if (TColumn *column = SelectedColumn()) {
            column->Visible = false;
            FDataEditFrame->NGrid->viewport()->update();
        }
    });

    // The order built here is relied on later: PopupMenuGridPopup replaces what lies between
    // separators 6 and 7 and after 9, and the header menu takes what comes before 9.
    PopupMenuGrid->addAction(GridN[8]);
    for (int k = 0; k < 5; ++k) {
        PopupMenuGrid->addAction(acEdit[k]);
        PopupMenuGrid->addAction(acRemove[k]);
        PopupMenuGrid->addAction(GridN[k + 1]);
    }
    for (QAction *add : acAdd)
        PopupMenuGrid->addAction(add);
    PopupMenuGrid->addAction(GridN[6]);
    PopupMenuGrid->addAction(GridN[7]);
    PopupMenuGrid->addAction(GridN[9]);
    // Both menus are completed at each opening, since the copy commands and the offered custom
    // field actions depend on the selection of that moment.
    connect(PopupMenuGrid, &QMenu::aboutToShow, this, [this] { PopupMenuGridPopup(); });
    connect(PopupGridHeader, &QMenu::aboutToShow, this, [this] { PopupGridHeaderPopup(); });
    FDataEditFrame->NGrid->HeaderPopupMenu = PopupGridHeader;
    // This policy makes Qt emit the request signal, on which the menu is opened, instead of
    // calling the widget's own context menu handler.
    FDataEditFrame->NGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FDataEditFrame->NGrid, &QWidget::customContextMenuRequested, this,
            [this] { FDataEditFrame->NGrid->PopupMenuAtCursor(PopupMenuGrid); });
}

void TDataSourcePreview::SetToggleColumnsAction(QAction *action)
{
    // The former action only leaves the menu; it isn't deleted, as it belongs to its creator.
    // Passing null therefore just removes the entry.
    if (acToggleColumns)
        PopupMenuGrid->removeAction(acToggleColumns);
    acToggleColumns = action;
    // Placed before separator 9, so it survives the clearing of the zoom commands and is also
    // taken into the header menu.
    if (action)
        PopupMenuGrid->insertAction(GridN[9], action);
}

// Answers the display name first and the identifier second. A plain field keeps them as properties
// 1 and 3. A custom field is read through the shared numbers, where the identifier is 0 and the
// name 1, so the two calls stand in reverse order.
QPair<QString, QString> TDataSourcePreview::FieldIdentity(void *handle)
{
    TCMObject field;
    field.FCCHandle = handle;
    if (field.GetObjectType() == ChartsChartField) {
        TCMAccessBracket bracket(field, TCMAccessBracket::Read);
        return {field.GetStringProp(1), field.GetStringProp(3)};
    }
    TCustomFieldWrapper custom;
    custom.FCCHandle = handle;
    TCMAccessBracket bracket(custom, TCMAccessBracket::Read);
    return {custom.GetMappedStringProp(1), custom.GetMappedStringProp(0)};
}

QAction *TDataSourcePreview::AddCustomFieldAction(TCustomFieldKind kind) const
{
    // The enumerator's value is the index, with no range test; the same holds for the edit and
    // remove actions.
    return acAdd[int(kind)];
}

QAction *TDataSourcePreview::EditCustomFieldAction(TCustomFieldKind kind) const
{
    return acEdit[int(kind)];
}

QAction *TDataSourcePreview::RemoveCustomFieldAction(TCustomFieldKind kind) const
{
    return acRemove[int(kind)];
}

// ---- Preparation and notifications ---------------------------------------------------------------------

void TDataSourcePreview::PreparePreviewProperties()
{
    // With no data source nothing is set and FPreviewInfo keeps its former value.
    if (!FForm->FDataSourceHandle)
        return;
    TCMChartsDataSource dataSource;
    dataSource.FCCHandle = FForm->FDataSourceHandle;
    TCMAccessBracket bracket(dataSource, TCMAccessBracket::ReadWrite);
    // Each preparation starts at the first page, with the row limit and its use taken from the
    // program's options.
    dataSource.setPreviewPage(1);
    dataSource.setPreviewLimit(ZelmoraOptions.NoOfRows);
    dataSource.setPreviewUseLimit(ZelmoraOptions.LimitRecord);
    // Kept only to be compared: a refreshing notification with another preview information is
    // ignored.
    FPreviewInfo = dataSource.PreviewInfo();
}

void TDataSourcePreview::Subscribe()
{
    // The flag prevents a second registration, which would show each result twice. Leaving early
    // doesn't set it, so the call can be repeated once the data source handle is there.
    if (!NotificationCenter || FSubscribed || !FForm->FDataSourceHandle)
        return;
    FSubscribed = true;
    for (const char *name :
         {"ChartsDataSourceEndOperation", "ChartsShowPreviewDataset", "ChartsObjectRefreshingStatusChanged"})
        NotificationCenter->addObserver(FForm, this, QStringLiteral("On") + QString::fromLatin1(name),
                                        QString::fromLatin1(name), FForm->FDataSourceHandle, nullptr);
}

void TDataSourcePreview::Unsubscribe()
{
    // Removes by handler object, so the window's own registrations under the same observer stay.
    if (NotificationCenter && FSubscribed)
        NotificationCenter->removeAllObserverWithMethodInstance(this);
    FSubscribed = false;
}

void TDataSourcePreview::OnChartsDataSourceEndOperation(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo || !ThreadCenter)
        return;
    // The user information is a record whose first field is the dataset handle. It is copied now,
    // as the record is gone when the queued step runs. The handle itself may be null, and
    // ShowResult then shows that there is no result.
    void *dataset = nullptr;
    std::memcpy(&dataset, ccUserInfo, sizeof dataset);
    const quint32 formID = FForm->FormID();
    TDataSourcePreview *self = this;
    ThreadCenter->Queue([self, formID, dataset] {
        // Testing the window is enough for self as well, because this object is the window's
        // child.
        if (IsFormAlive(formID))
            self->ShowResult(dataset);
    });
}

void TDataSourcePreview::OnChartsShowPreviewDataset(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FForm->FormID();
    TDataSourcePreview *self = this;
    // Here the user information is the dataset handle itself, not a record around it, so the
    // pointer is passed on by value and null is let through.
    ThreadCenter->Queue([self, formID, ccUserInfo] {
        if (IsFormAlive(formID))
            self->ShowPreviewDataset(ccUserInfo);
    });
}

void TDataSourcePreview::OnChartsObjectRefreshingStatusChanged(QObject *, const QString &, void *, void *ccUserInfo,
                                                               void *)
{
    if (!ccUserInfo || !ThreadCenter)
        return;
    // The record has the flag in its first byte and the preview information's pointer at byte 16.
    // Both are read during delivery, and only the flag goes on to the main thread.
    const bool refreshing = *static_cast<const unsigned char *>(ccUserInfo) != 0;
    void *previewInfo = nullptr;
    std::memcpy(&previewInfo, static_cast<const char *>(ccUserInfo) + 16, sizeof previewInfo);
    // Refreshes of another preview end here; otherwise they would start or stop this one's loading
    // panel.
    if (previewInfo != FPreviewInfo)
        return;
    const quint32 formID = FForm->FormID();
    TDataSourcePreview *self = this;
    ThreadCenter->Queue([self, formID, refreshing] {
        if (IsFormAlive(formID))
            self->SetRefreshing(refreshing);
    });
}

// ---- Showing results -----------------------------------------------------------------------------------

void TDataSourcePreview::ShowResult(void *H)
{
    // The viewer gives its grid the focus for the new rows; a user at work
    // in a criteria list (whose every edit brings a new result) keeps it.
    if (TDataSourceCriteria *criteria = FForm->Criteria())
        criteria->KeepListFocusThroughReload();
    // Drawing stays off while the viewer switches datasets, so that the
    // grid is never painted half-built.
    FForm->plGeneral->setUpdatesEnabled(false);
    // The viewer's re-enabling below puts the grid back where it was last
    // disabled: the position is taken now, so that a refresh keeps the cell
    // the user is on instead of one left by an earlier run.
    if (FDataEditFrame->CCDatasetForDisplay())
        FDataEditFrame->DisableControls();
    FDataEditFrame->SetCCDataset(H);
    // Set after every switch, since the dataset on display may be a different one than before.
    if (TCCDataset *shown = FDataEditFrame->CCDatasetForDisplay())
        shown->SetReadOnly(true);
    FDataEditFrame->SetupControlsForQueryThreadDone(true);
    // Painting is allowed again before the layout below, which needs the finished grid but no
    // longer has to hide its construction.
    FForm->plGeneral->setUpdatesEnabled(true);

    // A new custom field needs both a result and a column to start from. The flag is kept, because
    // the grid menu reads it again at each opening.
    FIsAllowedToAddCustomField = H && SelectedColumn();
    FInfoStatusPanel->EnableNewCustomField(FIsAllowedToAddCustomField);

    // Works on the dataset that is really on display, and only when that has a handle of its own.
    if (TCCDataset *shown = FDataEditFrame->CCDatasetForDisplay(); shown && shown->CCHandle())
        RebuildCustomFieldMap(shown->CCHandle());

    // Kept for the cell hints, which ask the core about errors by dataset and row.
    FDataset = H;
    ++FShownResultCount;
    FForm->FollowRefreshResult(H != nullptr);
    if (TDataSourceStatusBar *bar = FForm->StatusBarPanels())
        bar->FollowShownResult();
    // Shown only for a result that gave the viewer at least one dataset. This precedes the
    // splitter check, which does nothing while the bottom panel is hidden.
    LayoutPreviewArea(H && !FDataEditFrame->CCDatasets().empty());
    CheckGridSplitterPosition();
    FForm->ExpandServerNodesInTree();
    if (TDataSourceCriteria *criteria = FForm->Criteria())
        criteria->RefreshAndValidateFilterSortProjectionFrame(false);
    // After the lists were reloaded, so that an editor which began a check there is already seen
    // as waiting and left disabled.
    SetFilterSortProjectionEnabled(H != nullptr);
}

void TDataSourcePreview::RebuildCustomFieldMap(void *H)
{
    // Leaves the dictionary and the identifiers as they are when there is no core.
    TCCZelmora *core = CoreFacade;
    if (!core)
        return;
    void *service = FForm->FWorkspaceDesignFormHandle;
    void *dataSource = FForm->FDataSourceHandle;
    // The columns carry display names; the field list gives each its
    // identifier.
    QList<void *> fields;
    // The sort type call gets three null arguments and is made for its returned value alone, so
    // the field list comes in the order chosen for the columns.
    const bool fetched = core->chartsWorkspaceFormFetchDataSourceFields(
        service, dataSource, TCMChartsFieldSortType(LoadColumnsSortTypeActions(nullptr, nullptr, nullptr)), fields);
    QHash<QString, QString> identifierOfName;
    for (void *field : std::as_const(fields)) {
        const auto [name, identifier] = FieldIdentity(field);
        // Of several fields with one display name the first is taken, so their columns all resolve
        // to its identifier.
        if (!name.isEmpty() && !identifierOfName.contains(name))
            identifierOfName.insert(name, identifier);
    }

    // Both are emptied together, since they describe the columns of the same dataset.
    FCustomFieldDict.clear();
    FDatasetFieldUUIDs.clear();
    const qint32 count = core->obtainNumberOfColumns(H);
    for (qint32 i = 0; i < count; ++i) {
        const QString name = core->obtainFieldDisplayNameAtIndex(H, i);
        // A name that isn't in the field list stands for its own identifier, which keeps a column
        // usable when the fetch failed.
        const QString identifier = identifierOfName.value(name, name);
        // Added for every column before anything can skip it, so entry FieldNo - 1 always belongs
        // to that column. Columns A, B, A give three entries here but at most one dictionary entry
        // for A.
        FDatasetFieldUUIDs.append(identifier);
        if (FCustomFieldDict.contains(identifier))
            continue; // the first column wins
        void *handle = core->chartsWorkspaceFormObtainCustomField(service, dataSource, identifier);
        if (!handle)
            continue;
        TCustomFieldWrapper custom;
        custom.FCCHandle = handle;
        TCustomFieldRecord record;
        record.customField = handle;
        {
            // The three values are copied while the field is open for reading; the grid later
            // paints from the record without going back to the core.
            TCMAccessBracket bracket(custom, TCMAccessBracket::Read);
            record.isBroken = custom.GetMappedBoolProp(2);
            record.errorMsg = custom.GetMappedStringProp(3);
            record.fieldName = custom.GetMappedStringProp(1);
        }
        FCustomFieldDict.insert(identifier, record);
    }
    // Qt then shows tips even in an inactive window. Both settings are switched off again when a
    // result has no custom fields.
    FDataEditFrame->NGrid->setAttribute(Qt::WA_AlwaysShowToolTips, !FCustomFieldDict.isEmpty());
    FDataEditFrame->NGrid->setProperty("ShowHint", !FCustomFieldDict.isEmpty());
    // After a failed fetch the tree isn't told, so it isn't filled from an incomplete list.
    if (fetched && OnRefreshColumnsTree)
        OnRefreshColumnsTree(fields);
}

void TDataSourcePreview::ShowPreviewDataset(void *H)
{
    FForm->plGeneral->setUpdatesEnabled(false);
    // The widths are taken before the switch, while the grid still has the old columns, and given
    // to the new ones after it. Swapping the steps would save the widths of the new dataset
    // instead.
    SaveColumnWidths();
    FDataEditFrame->SetCCDataset(H);
    LoadColumnWidths();
    FForm->plGeneral->setUpdatesEnabled(true);
}

void TDataSourcePreview::SaveColumnWidths()
{
    // Saving and loading build the same key from the data source and pass the grid's zoom, so that
    // a width is stored and found again under matching terms.
    if (TZelmoraGrid *grid = FDataEditFrame ? FDataEditFrame->NGrid : nullptr)
        FForm->SaveGridColumnWidths(FForm->ObtainGridColumnKey(FForm->DataSourceHandle()), grid, FColumnWidths,
                                    grid->ZoomRatio);
}

void TDataSourcePreview::LoadColumnWidths()
{
    if (TZelmoraGrid *grid = FDataEditFrame ? FDataEditFrame->NGrid : nullptr)
        FForm->LoadGridColumnWidths(FForm->ObtainGridColumnKey(FForm->DataSourceHandle()), grid, FColumnWidths,
                                    grid->ZoomRatio);
}

void TDataSourcePreview::LayoutPreviewArea(bool show)
{
    plGrid->setVisible(show);
    FForm->plBottom->setVisible(show);
    if (!show) {
        // The diagram fills the body.
        FUseDiagramFirstHeight = true;
        return;
    }
    if (FUseDiagramFirstHeight) {
        // At 144 PPI the diagram gets 180 * 144 / 96 = 270 pixels. With a splitter 800 high the
        // grid receives the other 530.
        const int first = int(std::lround(DiagramFirstHeight * FForm->CurrentPPI() / 96.0));
        // A splitter that has no useful height yet, as before the first layout, still gives the
        // grid 120; at 96 PPI the sizes are then 180 and 120.
        const int total = qMax(FForm->spGrid->height(), first + GridSplitterMinSize);
        FForm->spGrid->setSizes({first, total - first});
        // Later results keep the position the user chose, as long as the area stays shown.
        FUseDiagramFirstHeight = false;
    }
}

bool TDataSourcePreview::IsPreviewAreaShown() const
{
    // Reads the two widgets' own flags, so the answer holds even while the window itself isn't on
    // the screen.
    return !FForm->plBottom->isHidden() && !plGrid->isHidden();
}

std::optional<int> TDataSourcePreview::RepairedBottomHeight(int splitterTop, int mainHeight)
{
    // A position is kept when at least 120 pixels remain below it. With a height of 960 the last
    // good position is 840; at 900 the answer is half the height, 480. An empty answer means that
    // nothing needs repair.
    if (splitterTop >= 0 && splitterTop <= mainHeight - GridSplitterMinSize)
        return std::nullopt;
    return mainHeight / 2;
}

void TDataSourcePreview::CheckGridSplitterPosition()
{
    if (FForm->plBottom->isHidden())
        return;
    const QList<int> sizes = FForm->spGrid->sizes();
    // The repair counts on exactly two parts, diagram and bottom panel.
    if (sizes.size() != 2)
        return;
    const int total = sizes.at(0) + sizes.at(1);
    if (const std::optional<int> bottom = RepairedBottomHeight(sizes.at(0), total))
        FForm->spGrid->setSizes({total - *bottom, *bottom});
}

// ---- Loading animation ---------------------------------------------------------------------------------

QString TDataSourcePreview::LoadingImageName(int offset)
{
    // Offsets 0 to 11 give pictures 1 to 12, and 12 starts again at 1, so the offset may grow
    // freely.
    return QStringLiteral("CHARTS_SCHEMA_LOADING_%1").arg(offset % 12 + 1);
}

QString TDataSourcePreview::LoadingPendingText(int offset)
{
    // Integer division in a cycle of forty: 0 to 9 give no dot, 10 to 19 one, 30 to 39 three, and
    // 40 begins again with none.
    return QString(offset % 40 / 10, QLatin1Char('.'));
}

void TDataSourcePreview::SetRefreshing(bool refreshing)
{
    TDataSourceStatusBar *bar = FForm->StatusBarPanels();
    FRefreshEnded = !refreshing;
    if (refreshing) {
        // Held until the refresh ends, where EnableDesignControls is the counterpart; a start
        // without its end would leave the designer disabled.
        FForm->DisableDesignControls();
        if (bar)
            bar->StartProgress();
        FLoadingImgIndexOffset = 0;
        // One step is made by hand so that picture and text are right at once. Offset 0 also
        // clears the dots of an earlier run.
        LoadingAnimateTick();
        tiPreviewLoadingAnimate->start();
        // On the first run the bottom panel is still hidden, and the loading panel inside it
        // couldn't be seen without this.
        FForm->plBottom->show();
        plLoading->show();
        plLoading->raise();
        return;
    }
    if (bar)
        bar->StopProgress();
    plLoading->hide();
    tiPreviewLoadingAnimate->stop();
    // The panel was shown for the loading display alone. It stays only if a result has made the
    // grid visible, otherwise the diagram gets the room back.
    FForm->plBottom->setVisible(!plGrid->isHidden());
    FForm->EnableDesignControls();
}

void TDataSourcePreview::LoadingAnimateTick()
{
    FLoadingImage = LoadingImageName(FLoadingImgIndexOffset);
    imgLoading->setProperty("imageName", FLoadingImage);
    TImageLoadFunctions::LoadImageFromResourceName(FForm, imgLoading, FLoadingImage, false, true);
    // Tested before the offset is raised, so the text changes at offsets 0, 10, 20 and so on and
    // is left alone between them.
    if (FLoadingImgIndexOffset % 10 == 0)
        laLoadingPending->setText(LoadingPendingText(FLoadingImgIndexOffset));
    ++FLoadingImgIndexOffset;
}

// ---- Commands ------------------------------------------------------------------------------------------

void TDataSourcePreview::StartJob(const std::function<void(void *service, void *dataSource)> &job)
{
    // Without a thread center or core the command does nothing, and the jobs rely on this test
    // when they use CoreFacade directly.
    if (!ThreadCenter || !CoreFacade)
        return;
    // Both handles are read here, on the calling thread, so the job needs nothing from the window.
    // A job runs on a worker and must not touch controls; what it has to show goes through
    // ThreadCenter->Queue.
    void *service = FForm->FWorkspaceDesignFormHandle;
    void *dataSource = FForm->FDataSourceHandle;
    ThreadCenter->StartThread([job, service, dataSource] { job(service, dataSource); });
}

void TDataSourcePreview::RefreshData()
{
    // Nothing waits for the rows: they come back through the notifications that call ShowResult
    // and SetRefreshing.
    StartJob([](void *service, void *dataSource) { CoreFacade->chartsWorkspaceFormRefreshData(service, dataSource); });
}

void TDataSourcePreview::ApplyChanges()
{
    StartJob([](void *service, void *dataSource) { CoreFacade->chartsWorkspaceFormApplyChanges(service, dataSource); });
}

void TDataSourcePreview::DiscardPendingChanges()
{
    // The lists go back to what was applied: reload and validate them.
    const quint32 formID = FForm->FormID();
    TDataSourcePreview *self = this;
    StartJob([self, formID](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDiscardPendingChanges(service, dataSource);
        // Queued from inside the job, after the discard has returned, so the lists read the
        // restored criteria. Queuing it next to StartJob could reload them before the discard.
        ThreadCenter->Queue([self, formID] {
            if (!IsFormAlive(formID))
                return;
            if (TDataSourceCriteria *criteria = self->FForm->Criteria())
                criteria->RefreshAndValidateFilterSortProjectionFrame(false);
        });
    });
}

void TDataSourcePreview::SetPagingPage()
{
    // The frame is a control, so its value is copied on the main thread and only the number goes
    // to the worker. The limit setters do the same.
    const qint32 page = FDataEditFrame->Page;
    StartJob([page](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDataSourcePreviewUpdatePage(service, dataSource, page);
    });
}

void TDataSourcePreview::SetPagingLimit()
{
    const qint32 limit = FDataEditFrame->Limit;
    StartJob([limit](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDataSourcePreviewUpdateLimitNumber(service, dataSource, limit);
    });
}

void TDataSourcePreview::SetPagingUseLimit()
{
    const bool useLimit = FDataEditFrame->UseLimit;
    // The limit goes along with the switch, so that turning it on applies the number shown in the
    // viewer.
    const qint32 limit = FDataEditFrame->Limit;
    StartJob([useLimit, limit](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, useLimit, limit);
    });
}

void TDataSourcePreview::FirstPage()
{
    // The four step commands name only the direction; which page that is gets decided in the core,
    // and the viewer reads it back through ObtainPagingPage.
    StartJob([](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDataSourcePreviewFirstPage(service, dataSource);
    });
}

void TDataSourcePreview::LastPage()
{
    StartJob([](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDataSourcePreviewLastPage(service, dataSource);
    });
}

void TDataSourcePreview::NextPage()
{
    StartJob([](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDataSourcePreviewNextPage(service, dataSource);
    });
}

void TDataSourcePreview::PreviousPage()
{
    StartJob([](void *service, void *dataSource) {
        CoreFacade->chartsWorkspaceFormDataSourcePreviewPreviousPage(service, dataSource);
    });
}

qint64 TDataSourcePreview::ObtainPagingPage() const
{
    // The three getters call the core directly on the caller's thread, because the viewer needs
    // the answer at once. Without a core they give 0 or false.
    return CoreFacade ? CoreFacade->chartsWorkspaceFormDataSourcePreviewObtainPage(FForm->FWorkspaceDesignFormHandle,
                                                                                   FForm->FDataSourceHandle)
                      : 0;
}

qint64 TDataSourcePreview::ObtainPagingLimit() const
{
    return CoreFacade ? CoreFacade->chartsWorkspaceFormDataSourcePreviewObtainLimitNumber(
                            FForm->FWorkspaceDesignFormHandle, FForm->FDataSourceHandle)
                      : 0;
}

bool TDataSourcePreview::ObtainPagingUseLimit() const
{
    return CoreFacade && CoreFacade->chartsWorkspaceFormDataSourcePreviewObtainUseLimit(
                             FForm->FWorkspaceDesignFormHandle, FForm->FDataSourceHandle);
}

// ---- Header strip --------------------------------------------------------------------------------------

void TDataSourcePreview::UpdateHeaderViewPendingApplyStatus()
{
    if (!ThreadCenter || !CoreFacade)
        return;
    const quint32 formID = FForm->FormID();
    TDataSourcePreview *self = this;
    StartJob([self, formID](void *service, void *dataSource) {
        // Both questions are asked on the worker and their answers travel together, so the strip
        // never mixes the answers of two rounds.
        const bool toApply = CoreFacade->chartsWorkspaceFormHasPendingChangesToApply(service, dataSource);
        const bool toDiscard = CoreFacade->chartsWorkspaceFormHasPendingChangesToDiscard(service, dataSource);
        ThreadCenter->Queue([self, formID, toApply, toDiscard] {
            if (IsFormAlive(formID))
                self->ApplyPendingApplyStatus(toApply, toDiscard);
        });
    });
}

void TDataSourcePreview::ApplyPendingApplyStatus(bool toApply, bool toDiscard)
{
    // One message serves both cases, while the two flags go separately: there may be something to
    // discard but nothing to apply.
    const QString message = toApply || toDiscard ? Localization::rsDataSourcePendingChanges : QString();
    FInfoStatusPanel->UpdatePendingApplyStatus(message, toApply, toDiscard);
    // This panel and the join diagram may be absent, and the header strip is updated regardless.
    if (FModeStatusPanel)
        FModeStatusPanel->UpdatePendingApplyStatus(message, toApply, toDiscard);
    if (TJoinDiagramPane *diagram = FForm->JoinDiagram())
        diagram->ModeStrip()->UpdatePendingApplyStatus(toApply || toDiscard);
    // Pending changes keep the criteria usable even while no refresh is offered, as after a failed
    // run; otherwise the user couldn't correct them.
    SetFilterSortProjectionEnabled(toApply || IsRefreshEnabled());
    UpdateFilterSortProjectionToolBarStates();
}

bool TDataSourcePreview::IsRefreshEnabled() const
{
    // The button's own state: while the window's areas are disabled (an undo
    // runs) every button reads as disabled, and the criteria would stay off
    // after the areas come back.
    const QWidget *refresh = FInfoStatusPanel ? FInfoStatusPanel->RefreshButton() : nullptr;
    return refresh && !refresh->testAttribute(Qt::WA_ForceDisabled);
}

void TDataSourcePreview::UpdateFilterSortProjectionToolBarStates()
{
    TDataSourceCriteria *criteria = FForm->Criteria();
    if (!criteria)
        return;
    // True when nothing waits to be applied, which includes having no core. The edited state below
    // therefore needs it to be false.
    const bool P = !(CoreFacade && CoreFacade->chartsWorkspaceFormHasPendingChangesToApply(
                                      FForm->FWorkspaceDesignFormHandle, FForm->FDataSourceHandle));
    TChartsInfoToolBarStates states = 0;
    // At most one state per list, in this order: invalid, edited, applied. A valid filter that is
    // applied and then edited shows as edited while changes wait; once none wait it shows as
    // applied again. A list for which none holds sets no bit.
    const auto decide = [&](bool valid, bool pendingChanges, bool applied, TChartsInfoToolBarState invalidState,
                            TChartsInfoToolBarState editedState, TChartsInfoToolBarState appliedState) {
        if (!valid)
            states |= invalidState;
        else if (!P && pendingChanges)
            states |= editedState;
        else if (applied)
            states |= appliedState;
    };
    TFilterNestedListFrame *filter = criteria->FilterFrame();
    TSortNestedListFrame *sort = criteria->SortFrame();
    TProjectionNestedListFrame *projection = criteria->ProjectionFrame();
    // An empty list is never reported as applied, even if its switch is on.
    decide(criteria->FilterIsValid(), filter->PendingChanges(), !filter->IsEmpty() && filter->Filtered(),
           tbsInvalidFilter, tbsEditedFilter, tbsAppliedFilter);
    decide(criteria->SortIsValid(), sort->PendingChanges(), !sort->IsEmpty() && sort->Sorted(), tbsInvalidSort,
           tbsEditedSort, tbsAppliedSort);
    decide(criteria->ProjectionIsValid(), projection->PendingChanges(),
           !projection->IsEmpty() && projection->Projected(), tbsInvalidProjection, tbsEditedProjection,
           tbsAppliedProjection);
    FInfoStatusPanel->UpdateToolBarStates(states);
}

void TDataSourcePreview::SetFilterSortProjectionEnabled(bool enable)
{
    if (TDataSourceCriteria *criteria = FForm->Criteria()) {
        // An editor still waiting for its check stays disabled: the check
        // enables it when it ends, and enabling it earlier would lose the
        // next disable.
        const std::pair<QWidget *, bool> editors[] = {
            {criteria->FilterFrame(), criteria->FilterFrame()->IsDisabledByCount()},
            {criteria->SortFrame(), criteria->SortFrame()->IsDisabledByCount()},
            {criteria->ProjectionFrame(), criteria->ProjectionFrame()->IsDisabledByCount()},
        };
        for (const auto &[editor, waiting] : editors) {
            // The editor's own flag and not isEnabled, which would also read false when merely a
            // parent is disabled.
            const bool ownEnabled = !editor->testAttribute(Qt::WA_ForceDisabled);
            // Acts only on a real change, and a waiting editor is never enabled here, though it
            // may be disabled. An editor that is off and waiting stays off when enable is true.
            if (ownEnabled != enable && !(enable && waiting))
                editor->setEnabled(enable);
        }
    }
    // The strip's buttons follow the request directly, with or without criteria editors and
    // whatever those wait for.
    FInfoStatusPanel->EnableFilter(enable);
    FInfoStatusPanel->EnableSort(enable);
    FInfoStatusPanel->EnableProjection(enable);
}

// ---- Grid decorations ----------------------------------------------------------------------------------

TColumn *TDataSourcePreview::SelectedColumn() const
{
    TZelmoraGrid *grid = FDataEditFrame->NGrid;
    // The grid counts its indicator column, the list of columns doesn't: with an offset of 1, grid
    // column 3 is entry 2. On the indicator itself the result is negative and no column is
    // selected.
    const int index = grid->Col() - grid->IndicatorOffset();
    if (!FDataEditFrame->CCDatasetForDisplay() || index < 0 || index >= grid->ColumnCount())
        return nullptr;
    return grid->Column(index);
}

QString TDataSourcePreview::SelectedFieldUUID() const
{
    TColumn *column = SelectedColumn();
    if (!column || !column->Field)
        return {};
    // Field numbers start at 1 and the list at 0. A number outside the list gives an empty string,
    // which the callers treat as no field.
    return FDatasetFieldUUIDs.value(column->Field->FieldNo - 1);
}

const TCustomFieldRecord *TDataSourcePreview::CustomFieldOfColumn(TColumn *column, QString *identifier) const
{
    if (!column || !column->Field)
        return nullptr;
    const int index = column->Field->FieldNo - 1;
    // Tested because at() below, unlike value(), doesn't accept an index outside the list.
    if (index < 0 || index >= FDatasetFieldUUIDs.size())
        return nullptr;
    const auto found = FCustomFieldDict.constFind(FDatasetFieldUUIDs.at(index));
    if (found == FCustomFieldDict.constEnd())
        return nullptr;
    if (identifier)
        *identifier = found.key();
    // Points into the dictionary, so it holds only until the next RebuildCustomFieldMap and must
    // not be kept.
    return &found.value();
}

bool TDataSourcePreview::ObtainCustomFieldTitleFontColor(TColumn *column, int row, TColor &color)
{
    // Only title row 0 is coloured; other rows keep the grid's colour.
    if (row != 0)
        return false;
    const TCustomFieldRecord *record = CustomFieldOfColumn(column);
    if (!record)
        return false;
    // Broken comes first and looks the same in both themes; only a working custom field follows
    // the theme.
    if (record->isBroken)
        color = BrokenFieldColor;
    else
        color = FForm->IsDarkThemeActive() ? DarkCustomFieldColor : clHighlight;
    return true;
}

bool TDataSourcePreview::ObtainCustomFieldTitleHint(TColumn *column, QString &hint)
{
    const TCustomFieldRecord *record = CustomFieldOfColumn(column);
    // A working field has no title hint; its errors belong to single rows and are shown by the
    // cell hint.
    if (!record || !record->isBroken)
        return false;
    hint = record->errorMsg;
    return true;
}

bool TDataSourcePreview::ObtainCustomFieldCellHint(TColumn *column, int row, QString &hint)
{
    QString identifier;
    const TCustomFieldRecord *record = CustomFieldOfColumn(column, &identifier);
    // A broken field is left out, as its one message is on the title. For the others the core is
    // asked about this row and fills in the hint itself.
    if (!record || record->isBroken || !CoreFacade)
        return false;
    return CoreFacade->chartsWorkspaceFormObtainCustomFieldErrorAtRow(FDataset, identifier, row, hint);
}

// ---- Grid menus ----------------------------------------------------------------------------------------

int TDataSourcePreview::CustomFieldKindOf(void *field)
{
    if (!field)
        return -1;
    TCMObject object;
    object.FCCHandle = field;
    // The answer serves as an index into the action arrays, with -1 for null and for anything that
    // isn't a custom field.
    switch (object.GetObjectType()) {
    case ChartsDataSourceCustomChangeTypeField: return int(TCustomFieldKind::ChangeType);
    case ChartsDataSourceCustomConcatField: return int(TCustomFieldKind::Concat);
    case ChartsDataSourceCustomMappedField: return int(TCustomFieldKind::Mapped);
    case ChartsDataSourceCustomSortedField: return int(TCustomFieldKind::Sorted);
    case ChartsDataSourceCustomCalculatedField: return int(TCustomFieldKind::Calculated);
    default: return -1;
    }
}

int TDataSourcePreview::TargetCustomField(const QString &uuid)
{
    // Cleared first, so that a plain column after a custom one leaves no old target behind for the
    // edit and remove commands.
    FCustomFieldSelecting = nullptr;
    FIsCustomFieldSelectingBroken = false;
    // An empty identifier counts as not found without a search.
    const auto found = uuid.isEmpty() ? FCustomFieldDict.constEnd() : FCustomFieldDict.constFind(uuid);
    if (found == FCustomFieldDict.constEnd())
        return -1;
    FCustomFieldSelecting = found->customField;
    FCustomFieldNameSelecting = found->fieldName;
    FIsCustomFieldSelectingBroken = found->isBroken;
    return CustomFieldKindOf(found->customField);
}

void TDataSourcePreview::UpdateGridCustomFieldActions()
{
    // Everything is hidden first and one kind shown at the end, so no entry of the former
    // selection remains. For kind 2 that is the third edit and remove pair with separator 3.
    for (int k = 0; k < 5; ++k) {
        acEdit[k]->setVisible(false);
        acRemove[k]->setVisible(false);
        GridN[k + 1]->setVisible(false);
        acAdd[k]->setEnabled(FIsAllowedToAddCustomField);
    }
    const int kind = TargetCustomField(SelectedFieldUUID());
    // TargetCustomField has just set this flag, so the order of the two steps matters. No new
    // field can be started from a broken one, but it can still be edited or removed.
    if (FIsCustomFieldSelectingBroken) {
        for (QAction *add : acAdd)
            add->setEnabled(false);
    }
    if (kind < 0)
        return;
    acEdit[kind]->setVisible(true);
    acRemove[kind]->setVisible(true);
    GridN[kind + 1]->setVisible(true);
}

QStringList TDataSourcePreview::DependingFieldsOfSelection() const
{
    TZelmoraGrid *grid = FDataEditFrame->NGrid;
    const auto uuidOf = [this](TColumn *column) {
        return column && column->Field ? FDatasetFieldUUIDs.value(column->Field->FieldNo - 1) : QString();
    };
    QStringList depending;
    // The selections are tried in a fixed order: a block of cells, whole columns, the single
    // current cell, then rows. The first entry is -1 when there is no block.
    if (grid->SelectedCellsCoordinate[0] != -1) {
        // Entries 0 and 2 are the first and last grid column of the block, counted from 1. A block
        // from 2 to 3 adds the list's columns 1 and 2, and numbers outside the grid are passed
        // over.
        for (int c = grid->SelectedCellsCoordinate[0]; c <= grid->SelectedCellsCoordinate[2]; ++c)
            if (c - 1 >= 0 && c - 1 < grid->ColumnCount())
                depending << uuidOf(grid->Column(c - 1));
    } else if (!grid->SelectedCols().isEmpty()) {
        for (TColumn *column : grid->SelectedCols())
            depending << uuidOf(column);
    } else if (grid->SelectedRows().Count() == 0) {
        depending << uuidOf(SelectedColumn());
    } else {
        // Selected rows run through all columns, so every field counts. A column without a field
        // adds an empty string here as in the other cases.
        for (int c = 0; c < grid->ColumnCount(); ++c)
            depending << uuidOf(grid->Column(c));
    }
    return depending;
}

void TDataSourcePreview::PopupMenuGridPopup()
{
    // Done before the menu is shown, so that it opens with the entries of the present selection.
    UpdateGridCustomFieldActions();
    // The viewer's copy commands go between GridN6 and GridN7, its zoom
    // submenu after GridN9; the last opening's items go first.
    const QList<QAction *> actions = PopupMenuGrid->actions();
    // The positions refer to the copied list of actions, which doesn't change while entries are
    // removed from the menu itself.
    const qsizetype n6 = actions.indexOf(GridN[6]), n7 = actions.indexOf(GridN[7]), n9 = actions.indexOf(GridN[9]);
    auto drop = [this](QAction *action) {
        PopupMenuGrid->removeAction(action);
        // The action of a submenu belongs to that submenu and goes with it, so the submenu is
        // deleted and not the action. Deletion is deferred until control returns to the event
        // loop.
        if (QMenu *sub = action->menu())
            sub->deleteLater();
        else
            action->deleteLater();
    };
    for (qsizetype i = n6 + 1; i < n7; ++i)
        drop(actions.at(i));
    for (qsizetype i = n9 + 1; i < actions.size(); ++i)
        drop(actions.at(i));
    // The position is looked up anew, now that the old entries are gone, and one is added to land
    // just behind separator 6.
    FDataEditFrame->ObtainCopyActions(PopupMenuGrid, int(PopupMenuGrid->actions().indexOf(GridN[6])) + 1, false);
    FDataEditFrame->ObtainGridZoomActions(PopupMenuGrid, -1);
}

void TDataSourcePreview::PopupGridHeaderPopup()
{
    PopupGridHeader->clear();
    // Clearing takes out the actions but leaves submenus alive as children of the menu; without
    // this each opening would add more of them.
    qDeleteAll(PopupGridHeader->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    // Brings the grid menu up to date first, because its entries are borrowed below.
    PopupMenuGridPopup();
    for (QAction *action : PopupMenuGrid->actions()) {
        // The same action objects then stand in both menus. Stopping at separator 9 leaves out the
        // grid menu's zoom commands, as this menu gets its own at the end.
        if (action == GridN[9])
            break;
        PopupGridHeader->addAction(action);
    }
    // An empty identifier means that no column with a known field is selected, and there is
    // nothing to hide.
    acHideColumn->setEnabled(!SelectedFieldUUID().isEmpty());
    PopupGridHeader->addAction(acHideColumn);
    PopupGridHeader->addSeparator();
    FDataEditFrame->ObtainColumnWidthActions(PopupGridHeader, false);
    PopupGridHeader->addSeparator();
    FDataEditFrame->ObtainGridZoomActions(PopupGridHeader, -1);
    UpdateGridCustomFieldActions();
    GridN[8]->setVisible(false);
}
