#include "ChartsDataSourcePreviewDataForm.h"

#include "AIAssistantQueryDesignFormTableView.h"
#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryPanelTableView.h"
#include "AIAssistantQueryServices.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "NotificationBar.h"
#include "ResourcePictures.h"
#include "ZelmoraGrid.h"
#include "ZelmoraThreadCenter.h"
#include "CCDataset.h"
#include "CMBase.h"
#include "CMTableViewForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataEditFrame.h"
#include "Localization.h"
#include "WindowPlacement.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QMenu>
#include <QVBoxLayout>

using namespace libkorInterface;

TChartsDataSourcePreviewDataForm::TChartsDataSourcePreviewDataForm(QWidget *AOwner) : TWindowBaseForm(AOwner)
{
    SetFormType(FormTypeTableView);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    resize(640, 480);
}

TChartsDataSourcePreviewDataForm::~TChartsDataSourcePreviewDataForm() = default;

QString TChartsDataSourcePreviewDataForm::PlacementKey()
{
    return TChartsDataSourceDesignForm::ObtainPaneSizeRegistryKey() + QStringLiteral("\\DataSourcePreviewData_Pos");
}

void TChartsDataSourcePreviewDataForm::FormCreate()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TDataEditFrame(this, this);
    FFrame->ParentFormID = FormID();
    FFrame->TovelDBNavigator1->hide();
    layout->addWidget(FFrame);
    FFrame->CreatePageControls = true;
    FFrame->CreatePageUseLimitControls = true;
    FFrame->CreateRecordControls = true;
    FFrame->CreateViewControls = true;
    FFrame->ShowZoomButton = true;
    // Stop on the fetching card cancels the running statement.
    FFrame->OnNavigatorStop = [this] {
        if (FCSFormHandle)
            CoreFacade->stopTableViewForm(FCSFormHandle);
    };
    FFrame->OnNavigatorRefresh = [this] { RefreshPage(); };
    FFrame->OnNoOfPagesEnterDone = [this](bool success, bool) { if (success) SetPagingPage(); };
    FFrame->OnNoOfRowsEnterDone = [this](bool success, bool) { if (success) SetPagingLimit(); };
    FFrame->OnNoOfRowsClickDone = [this](bool success, bool) { if (success) SetPagingUseLimit(); };
    FFrame->OnFirstPageClickDone = [this](bool success, bool) { if (success) FirstPage(); };
    FFrame->OnLastPageClickDone = [this](bool success, bool) { if (success) LastPage(); };
    FFrame->OnNextPageClickDone = [this](bool success, bool) { if (success) NextPage(); };
    FFrame->OnPreviousPageClickDone = [this](bool success, bool) { if (success) PreviousPage(); };
    // The record buttons and "go to record" move within the page on screen.
    const auto move = [this](const std::function<void(TCCDataset *)> &step) {
        return [this, step](bool success, bool) {
            TCCDataset *dataset = FFrame->CCDatasetForDisplay();
            if (success && dataset && dataset->Active())
                step(dataset);
        };
    };
    FFrame->OnFirstRecordClickDone = move([](TCCDataset *d) { d->First(); });
    FFrame->OnPreviousRecordClickDone = move([](TCCDataset *d) { d->Prior(); });
    FFrame->OnNextRecordClickDone = move([](TCCDataset *d) { d->Next(); });
    FFrame->OnLastRecordClickDone = move([](TCCDataset *d) { d->Last(); });
    FFrame->OnGoToRecordEventDone = move([this](TCCDataset *d) { d->MoveBy(FFrame->CurrentGoToRecord() - d->RecNo()); });
    FFrame->OnGetPagingPage = [this](TDataEditFrame *) -> qint64 { return readForm(&TCMTableViewForm::Page, 1); };
    FFrame->OnGetPagingLimit = [this](TDataEditFrame *) -> qint64 {
        return readForm(&TCMTableViewForm::Limit, qint32(ZelmoraOptions.NoOfRows));
    };
    FFrame->OnGetPagingUseLimit = [this](TDataEditFrame *) {
        return readForm(&TCMTableViewForm::UseLimit, bool(ZelmoraOptions.LimitRecord));
    };
    // The changes to a collection's documents go to the server through the
    // service, on the viewer's worker thread; a refusal is told by libkor
    // and leaves the change pending.
    FFrame->OnActionPostAll = [this] {
        void *service = FCSFormHandle;
        if (!service || !IsCollection())
            return false;
        CoreFacade->postAllTableViewForm(service, false);
        return CoreFacade->tableViewFormObtainLastError(service).isEmpty();
    };
    // A refused write is said above the rows, where it stays readable while
    // the change waits to be tried again; a write that goes in clears it.
    FFrame->OnActionUpdateStatusBar = [this](TCCDataset *, const QString &message, bool isError) {
        if (isError) {
            ShowResultBar(false, message);
            FResultBarShowsRefusal = true;
        } else if (FResultBarShowsRefusal && FFillResultBar) {
            FFillResultBar->hide();
            FResultBarShowsRefusal = false;
        }
    };
    // A collection's edits wait on the apply bar until the user applies
    // them, whatever the option for single records says: nothing reaches
    // the server from a preview unasked.
    FFrame->AutoApplySingleChanges = false;
    FFrame->DrawPageRecordViewControls();
    FFrame->UpdatePageRecordViewControls();
    BuildGridMenus();
    // The window's own keys come first, wherever the focus is inside it;
    // the grid's keys and clicks (a selection is made with the mouse or the
    // keys) are seen on the same way.
    qApp->installEventFilter(this);
}

bool TChartsDataSourcePreviewDataForm::IsFormKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_F: return modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
    case Qt::Key_F3: return true;
    default: return false;
    }
}

bool TChartsDataSourcePreviewDataForm::FormKeyDown(QKeyEvent *event)
{
    if (!IsFormKey(event))
        return false;
    // Ctrl+F with or without Shift; F3 with any modifiers goes forward.
    if (event->key() == Qt::Key_F)
        FFrame->ShowFind();
    else
        FFrame->FindNext();
    return true;
}

bool TChartsDataSourcePreviewDataForm::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the focused control (the window itself when none has
    // the focus) and then its parents: only that first delivery inside this
    // window is previewed. The window's keys are held back from the
    // viewer's shortcuts, so that they act the same under any modifiers.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && watched->isWidgetType() &&
        isVisible()) {
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        if ((widget == focus && isAncestorOf(widget)) || (widget == this && (!focus || focus == this))) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                if (IsFormKey(key)) {
                    event->accept();
                    return true;
                }
            } else if (FormKeyDown(key)) {
                return true;
            }
        }
    }
    // Escape on the grid outside its cell editor would drop a single pending
    // change unasked and then leave the window: it leaves the window the way
    // that asks.
    if (watched == FFrame->NGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && !FFrame->NGrid->EditorMode() &&
        FFrame->HasPendingChanges()) {
        close();
        return true;
    }
    if ((watched == FFrame->NGrid || watched == FFrame->NGrid->viewport()) &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
        FollowGridSelection();
    return TWindowBaseForm::eventFilter(watched, event);
}

void TChartsDataSourcePreviewDataForm::FollowGridSelection()
{
    if (!FFillManager || !FFillManager->isVisible())
        return;
    auto *form = qobject_cast<TAIAssistantQueryDesignForm_TableView *>(FFillManager->QueryDesign());
    if (form && form->isVisible() && form->RecordsType() == artSelection)
        AnswerSelectedColsRows(form, false);
}

bool TChartsDataSourcePreviewDataForm::IsCollection() const
{
    return FCCConnType == ccMONGODB && FNode.ItemType == itTable;
}

void TChartsDataSourcePreviewDataForm::PreviewSourceNode(QWidget *designer, const TSourceTreeNode *node)
{
    if (!node)
        return;
    const TItemType type = node->Data.ItemType;
    if (type != itTable && type != itView && type != itMView)
        return;
    const auto *parent = dynamic_cast<const TSourceTreeNode *>(node->parent());
    if (!parent || !node->Data.CCObject)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *form = TBaseForm::Create<TChartsDataSourcePreviewDataForm>(designer);
    form->PrepareShowLibKor(parent->Data.ConnType, node->Data.CCObject, parent->Data.CCObject, node->Data);
    QApplication::restoreOverrideCursor();
    form->ShowModal();
    form->Free();
}

void TChartsDataSourcePreviewDataForm::PrepareShowLibKor(TCCConnType connType, void *objectHandle,
                                                         void *parentHandle, const TVTItemNodeObjectEx &node)
{
    const TItemType itemType = node.ItemType;
    FCCConnType = connType;
    FObjectHandle = objectHandle;
    FParentHandle = parentHandle ? parentHandle : node.CCSchema ? node.CCSchema : node.CCCatalog ? node.CCCatalog : node.CCServer;
    FNode = node;
    // The viewer's own column rules (ROWID of tables) follow the object it shows.
    // A collection's documents are edited here, and the viewer writes its
    // edits into the page through the object's holder: without a wrapper of
    // the collection they would be dropped unseen, so one is made for it.
    FFrame->CMBase = ObtainCMBaseByHandle(objectHandle, connType == ccMONGODB && itemType == itTable);
    FFrame->HideRowIdColumn = itemType == itTable;
    SetCSFormHandle(CoreFacade->createFormService(FormTypeTableView));
    CoreFacade->setFormServiceUsingHolder(FCSFormHandle, FParentHandle);
    // The viewer starts on the first page with the rows per page of the
    // options, and a preview is no visit of the table for the recent list.
    FCMForm = std::make_unique<TCMTableViewForm>();
    FCMForm->FCCHandle = CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle);
    FCMForm->beginReadWriteAccess();
    FCMForm->setAddToRecent(false);
    FCMForm->setPage(1);
    FCMForm->setLimit(ZelmoraOptions.NoOfRows);
    FCMForm->setUseLimit(ZelmoraOptions.LimitRecord);
    FCMForm->endAccess();
    SetIconIndex(itemType == itView ? 503 : itemType == itMView ? 268 : 455);
    setWindowIcon(ResourceIcon(itemType == itView    ? QStringLiteral("ZICON_VIEW")
                               : itemType == itMView ? QStringLiteral("ZICON_MVIEW")
                                                     : QStringLiteral("ZICON_TABLE")));
    BuildTitleCaption();
    UpdateCaption();
    FPrepareShowEvent->Reset();
    const std::shared_ptr<TAutoResetEvent> shown = FPrepareShowEvent;
    void *service = FCSFormHandle;
    threadForRefreshDatasetAction(
        [shown, service, objectHandle] {
            shown->Wait();
            CoreFacade->prepareTableViewForm(service, objectHandle);
            CoreFacade->openFormService(service);
            CoreFacade->fetchTableViewForm(service, false);
        },
        [this] {
            BuildTitleCaption();
            DoPrepareShowDone();
        });
    // The first opening stands in the middle of the screen; later ones
    // where the user left the window.
    if (!LoadFormPlacement(PlacementKey(), this, true)) {
        resize(640, 480);
        Position = poScreenCenter;
    }
}

void TChartsDataSourcePreviewDataForm::threadForRefreshDatasetAction(const std::function<void()> &job,
                                                                     const std::function<void()> &completion)
{
    FStatusCap = Localization::rsDSDLoading + QStringLiteral(" -- ");
    UpdateCaption();
    FThreadOpened = true;
    const quint32 formID = FormID();
    // The service posts no notification of its own: the page it left is
    // read as soon as the job is done, before the viewer enables its
    // controls again, which puts the user back on the record and column
    // where the reading began.
    FFrame->QueryThreadForDataset(job, [this, formID](bool) {
        if (IsFormAlive(formID))
            showFetchedDataset();
    }, [this, formID, completion](bool) {
        if (!IsFormAlive(formID))
            return;
        // The completion may leave a status of its own in the caption.
        FStatusCap.clear();
        if (completion)
            completion();
        UpdateCaption();
        FThreadOpened = false;
    });
}

template <class T> T TChartsDataSourcePreviewDataForm::readForm(T (TCMTableViewForm::*read)(), T fallback) const
{
    if (!FCMForm || !FCMForm->FCCHandle)
        return fallback;
    FCMForm->beginReadAccess();
    const T value = (FCMForm.get()->*read)();
    FCMForm->endAccess();
    return value;
}

void *TChartsDataSourcePreviewDataForm::shownDataset() const
{
    return readForm(&TCMTableViewForm::Dataset, static_cast<void *>(nullptr));
}

void TChartsDataSourcePreviewDataForm::showFetchedDataset()
{
    void *dataset = shownDataset();
    // A fetch that ended without rows leaves the previous page on screen.
    if (!dataset)
        return;
    FFrame->Refresh(dataset);
    // Every page keeps the columns the user hid and the widths given; a
    // hidden column takes no room on the new page's layout.
    FFrame->RestoreCurrentColProps();
    TZelmoraGrid *grid = FFrame->NGrid;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (!grid->Column(i)->Visible)
            grid->SetColWidths(i + grid->IndicatorOffset(), 0);
    FFrame->SetClColumns();
    // A table's rows are only read here; a collection's documents are
    // written one by one through the service (the document editor, the
    // document tree), so they stay as editable as the service made them.
    if (TCCDataset *shown = FFrame->CCDatasetForDisplay(); shown && !IsCollection())
        shown->SetReadOnly(true);
    FFrame->TovelDBNavigator1->setVisible(IsCollection());
    FFrame->UpdatePageRecordViewControls();
}

void TChartsDataSourcePreviewDataForm::FirstPage()
{
    void *service = FCSFormHandle;
    threadForRefreshDatasetAction([service] { CoreFacade->firstPageTableViewForm(service); }, [this] { DoPrepareShowDone(); });
}

void TChartsDataSourcePreviewDataForm::LastPage()
{
    void *service = FCSFormHandle;
    threadForRefreshDatasetAction([service] { CoreFacade->lastPageTableViewForm(service); }, [this] { DoPrepareShowDone(); });
}

void TChartsDataSourcePreviewDataForm::NextPage()
{
    void *service = FCSFormHandle;
    threadForRefreshDatasetAction([service] { CoreFacade->nextPageTableViewForm(service); }, [this] { DoPrepareShowDone(); });
}

void TChartsDataSourcePreviewDataForm::PreviousPage()
{
    void *service = FCSFormHandle;
    threadForRefreshDatasetAction([service] { CoreFacade->previousPageTableViewForm(service); },
                                  [this] { DoPrepareShowDone(); });
}

void TChartsDataSourcePreviewDataForm::RefreshPage()
{
    if (!FCSFormHandle || ThreadOpened())
        return;
    // Reading again replaces the rows on screen: an edit not yet applied
    // would be lost, or written, without the user's word.
    FFrame->NGrid->CUAfterDatasetDoneEvent = [this](bool success, bool) {
        TChartsDataSourcePreviewDataForm *self = this;
        self->endSaveContinuation();
        if (!success || !self->FCSFormHandle)
            return;
        void *service = self->FCSFormHandle;
        self->threadForRefreshDatasetAction([service] { CoreFacade->fetchTableViewForm(service, false); },
                                            [self] { self->DoPrepareShowDone(); });
    };
    FFrame->SaveDataset(false, true);
}

void TChartsDataSourcePreviewDataForm::SetPagingPage()
{
    void *service = FCSFormHandle;
    const qint32 page = FFrame->Page;
    threadForRefreshDatasetAction([service, page] { CoreFacade->updatePageTableViewForm(service, page); }, nullptr);
}

void TChartsDataSourcePreviewDataForm::SetPagingLimit()
{
    void *service = FCSFormHandle;
    const qint32 limit = FFrame->Limit;
    threadForRefreshDatasetAction([service, limit] { CoreFacade->updateLimitNumberTableViewForm(service, limit); },
                                  nullptr);
}

void TChartsDataSourcePreviewDataForm::SetPagingUseLimit()
{
    void *service = FCSFormHandle;
    const bool useLimit = FFrame->UseLimit;
    const qint32 limit = FFrame->Limit;
    threadForRefreshDatasetAction(
        [service, useLimit, limit] { CoreFacade->updateUseLimitTableViewForm(service, useLimit, limit); }, nullptr);
}

void TChartsDataSourcePreviewDataForm::DoPrepareShowDone()
{
    // The row identifier of SQLite and Oracle tables is no data of the
    // table, nor is a column of the table under that name in any case.
    const TCCConnType connType = FFrame->CCDatasetForDisplay() ? FFrame->CCConnType() : FCCConnType;
    if ((connType != ccORA && connType != ccSQLITE) || FNode.ItemType != itTable)
        return;
    // In the grid and in the record view's navigation grid. A hidden column
    // keeps its width in the grid's layout until the layout is rebuilt; a
    // width of 0 takes it off the screen now.
    for (TZelmoraGrid *grid : {FFrame->NGrid, FFrame->NavigationGrid})
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (TDataEditFrame::IsRowIdColumn(grid->Column(i))) {
                grid->Column(i)->Visible = false;
                grid->SetColWidths(i + grid->IndicatorOffset(), 0);
            }
}

void TChartsDataSourcePreviewDataForm::BuildTitleCaption()
{
    const auto name = [](void *handle) { return handle ? ObtainObjectName(handle, false) : QString(); };
    QString title = FNode.Name.isEmpty() ? name(FObjectHandle) : FNode.Name;
    const QString catalog = name(FNode.CCCatalog);
    const QString schema = name(FNode.CCSchema);
    if (!catalog.isEmpty() && !schema.isEmpty() && catalog != schema)
        title += QStringLiteral(" @") + catalog + QLatin1Char('.') + schema;
    else if (!catalog.isEmpty() || !schema.isEmpty())
        title += QStringLiteral(" @") + (catalog.isEmpty() ? schema : catalog);
    const QString server = name(FNode.CCServer);
    if (!server.isEmpty())
        title += QStringLiteral(" (") + server + QLatin1Char(')');
    FFormTypeName = FNode.ItemType == itView              ? Localization::rsDSPVView
                    : FNode.ItemType == itMView           ? Localization::rsDSPVMaterializedView
                    : FCCConnType == ccMONGODB       ? Localization::rsDSPVCollection
                                                     : Localization::rsDSPVTable;
    FTitleCap = title + QStringLiteral(" - ") + FFormTypeName;
}

void TChartsDataSourcePreviewDataForm::FormShow()
{
    if (FFrame->NGrid->isEnabled())
        FFrame->NGrid->setFocus();
}

void TChartsDataSourcePreviewDataForm::FormCloseQuery(bool &CanClose)
{
    CanClose = !FThreadOpened && !FFrame->PostRunning();
    if (!CanClose || FClosingAfterSave || !FFrame->HasPendingChanges())
        return;
    CanClose = false;
    CloseAfterPendingChanges();
}

void TChartsDataSourcePreviewDataForm::CloseAfterPendingChanges()
{
    const quint32 formID = FormID();
    FFrame->NGrid->CUAfterDatasetDoneEvent = [this, formID](bool success, bool) {
        if (!IsFormAlive(formID))
            return;
        TChartsDataSourcePreviewDataForm *self = this;
        self->endSaveContinuation();
        if (!success)
            return;
        // After the save's own steps have run to their end.
        QTimer::singleShot(0, self, [self] {
            if (self->FFrame->HasPendingChanges())
                return;
            self->FClosingAfterSave = true;
            self->close();
            self->FClosingAfterSave = false;
        });
    };
    FFrame->SaveDataset(false, true);
}

void TChartsDataSourcePreviewDataForm::endSaveContinuation()
{
    // The grid keeps its continuation until another replaces it: a later
    // save (the bar's Apply) would run it again, and close the window or
    // read the page for a question answered long before.
    FFrame->NGrid->CUAfterDatasetDoneEvent = nullptr;
}

void TChartsDataSourcePreviewDataForm::FormClose(TCloseAction &Action)
{
    SaveFormPlacement(PlacementKey(), this);
    Action = caHide;
}

void TChartsDataSourcePreviewDataForm::ApplyTheme()
{
    TWindowBaseForm::ApplyTheme();
    if (FFrame && IsDarkThemeActive())
        FFrame->ApplyTheme();
}

void TChartsDataSourcePreviewDataForm::BuildGridMenus()
{
    // The cell menu: the viewer's copy commands and its zoom. The header and
    // row-indicator menus are the viewer's own; over these read-only rows
    // their edit commands show disabled.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto *header = new QMenu(this);
    header->setObjectName(QStringLiteral("PopupGridHeader"));
    auto *indicator = new QMenu(this);
    indicator->setObjectName(QStringLiteral("PopupGridIndicator"));
    auto rebuild = [](QMenu *menu) {
        menu->clear();
        qDeleteAll(menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    };
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, rebuild] {
        rebuild(PopupMenu1);
        // A collection's documents open, expand and are written from here.
        if (IsCollection())
            FFrame->ObtainCellActions(PopupMenu1, false);
        else
            FFrame->ObtainCopyActions(PopupMenu1, -1, false);
        PopupMenu1->addSeparator();
        FFrame->ObtainGridZoomActions(PopupMenu1, -1);
        PopupMenu1->addSeparator();
        QAction *fill = PopupMenu1->addAction(Localization::rsAIFillMenu);
        fill->setObjectName(QStringLiteral("miFillWithAI"));
        fill->setEnabled(CanFillWithAI());
        connect(fill, &QAction::triggered, this, [this] { FillWithAIClick(); });
    });
    connect(header, &QMenu::aboutToShow, this, [this, header, rebuild] {
        rebuild(header);
        FFrame->ObtainColumnActions(header, false);
        // The viewer's column list, where the user ticks the columns to show.
        header->addSeparator();
        QAction *columns = header->addAction(Localization::rsDEShowHideColumns);
        columns->setObjectName(QStringLiteral("miShowHideColumns"));
        columns->setCheckable(true);
        columns->setChecked(FFrame->ShowColumnsChecklist());
        connect(columns, &QAction::toggled, this, [this](bool shown) { FFrame->SetShowColumnsChecklist(shown); });
    });
    connect(indicator, &QMenu::aboutToShow, this, [this, indicator, rebuild] {
        rebuild(indicator);
        FFrame->ObtainIndicatorActions(indicator, false);
    });
    TZelmoraGrid *grid = FFrame->NGrid;
    grid->HeaderPopupMenu = header;
    grid->IndicatorPopupMenu = indicator;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid] { grid->PopupMenuAtCursor(PopupMenu1); });
    FFrame->SetCellPopupMenu(PopupMenu1);
}

// ---- Fill with AI -------------------------------------------------------------------------

bool TChartsDataSourcePreviewDataForm::CanFillWithAI() const
{
    // Only a table's rows can be written back by it; a collection's
    // documents are written whole, through the document editor.
    return FNode.ItemType == itTable && !IsCollection() && FCSFormHandle && !FThreadOpened && CoreFacade &&
           shownDataset();
}

void TChartsDataSourcePreviewDataForm::AnswerSelectedColsRows(QObject *Sender, bool AManualSync)
{
    auto *form = qobject_cast<TAIAssistantQueryDesignForm_TableView *>(Sender);
    TZelmoraGrid *grid = FFrame->NGrid;
    TCCDataset *dataset = FFrame->CCDatasetForDisplay();
    if (!form || !dataset)
        return;
    QStringList fields;
    int first = dataset->RecNo(), last = dataset->RecNo();
    const int offset = grid->IndicatorOffset();
    if (grid->SelectedCellsCoordinate[0] != -1) {
        first = grid->SelectedCellsCoordinate[1];
        last = grid->SelectedCellsCoordinate[3];
        for (int g = grid->SelectedCellsCoordinate[0]; g <= grid->SelectedCellsCoordinate[2]; ++g)
            if (TColumn *column = grid->Column(g - offset); column && column->Visible)
                fields << column->FieldName;
    } else if (TColumn *column = grid->Column(grid->Col() - offset); column && column->Visible) {
        // The hidden row id the viewer reads along is never a reference.
        fields << column->FieldName;
    }
    form->UpdateSelectedColsRows(fields, std::min(first, last), std::max(first, last), false, {}, AManualSync);
}

void TChartsDataSourcePreviewDataForm::FillWithAIClick()
{
    if (!CanFillWithAI())
        return;
    RegisterAIAssistantQueryFlavourTableView();
    void *dataset = shownDataset();
    TAIAssistantQueryUserInfo_TableView info;
    info.ConfigUUID = ZelmoraOptions.AIAssistantDefaultConfig;
    info.CMDataset = dataset;
    info.CMSchema = FParentHandle;
    const qint32 count = CoreFacade->obtainNumberOfColumns(dataset);
    for (qint32 i = 0; i < count; ++i) {
        // The row id the viewer reads along is no field of the table.
        if (CoreFacade->obtainFieldDisplayNameAtIndex(dataset, i) != QLatin1String("ZELMORA_ROWID"))
            info.FieldList << CoreFacade->obtainFieldNameAtIndex(dataset, i);
    }
    if (TCCDataset *shown = FFrame->CCDatasetForDisplay(); shown && shown->RecNo() > 0)
        info.CustomRowsStr = QString::number(shown->RecNo());
    info.OnUpdateSelectedColsRows = [this](QObject *Sender, bool AManualSync) { AnswerSelectedColsRows(Sender, AManualSync); };

    if (!FFillManager) {
        FFillManager = TBaseForm::Create<TAIAssistantQueryManagerForm>(this);
        FFillManager->SetPopupParent(this);
        FFillManager->SetUseCase(AIAssistantQueryUseCaseTableView);
        FFillManager->OnExecuteBegin = [this](QObject *, TAIAssistantQueryUserInfo *, bool &StopNow) {
            // Nothing goes to the AI until the form's inputs are complete.
            auto *form = FFillManager ? qobject_cast<TAIAssistantQueryDesignForm_TableView *>(FFillManager->QueryDesign())
                                      : nullptr;
            StopNow = form && !form->CheckAllowAskAI();
        };
        FFillManager->OnApply = [this](QObject *) { ApplyAIFill(); };
    }
    FFillManager->SetTarget(FFrame->NGrid);
    FFillManager->SetUserInfo(&info);
    FetchAIAssistantQueriesAsync();
    FFillManager->PrepareShow();
    FFillManager->ResetLastResult();
    FFillManager->show();
    FFillManager->Popup();
}

void TChartsDataSourcePreviewDataForm::ApplyAIFill()
{
    TAIAssistantQueryPanel *panel = FFillManager ? FFillManager->QueryPanel() : nullptr;
    TCMAIAssistantQueryResult *result = panel ? panel->QueryResult() : nullptr;
    if (!result || !result->FCCHandle)
        return;
    void *filled = nullptr;
    {
        TCMAccessBracket bracket(*result, TCMAccessBracket::Read);
        filled = result->ResultDataset();
    }
    if (!filled)
        return;
    // Every ticked row is written, or none is.
    auto *tableView = qobject_cast<TAIAssistantQueryPanel_TableView *>(panel);
    const int ticked = tableView ? tableView->TickedCount() : 0;
    void *service = FCSFormHandle;
    auto error = std::make_shared<QString>();
    auto posted = std::make_shared<bool>(false);
    // The ticked rows are posted through the viewer's own service, then the
    // page is read again; the result stays alive with the manager's last
    // result until then.
    threadForRefreshDatasetAction(
        [service, filled, error, posted] {
            *posted = CoreFacade->aiAssistantFillTableView(filled, service, *error);
            CoreFacade->fetchTableViewForm(service, false);
        },
        [this, error, posted, ticked] {
            DoPrepareShowDone(); // the page read again hides its row id again
            if (*posted) {
                // The written values may be wider than the page's columns
                // were: a column widens to show them, and never narrows.
                TZelmoraGrid *grid = FFrame->NGrid;
                for (int i = 0; i < grid->ColumnCount(); ++i) {
                    const int at = i + grid->IndicatorOffset();
                    const int fit = std::min(grid->CalcColWidth(i), FFrame->DefaultColumnWidth());
                    if (grid->Column(i)->Visible && fit > grid->ColWidths(at))
                        grid->SetColWidths(at, fit);
                }
            }
            ShowAIFillResult(*posted, ticked, *error);
        });
}

void TChartsDataSourcePreviewDataForm::ShowAIFillResult(bool posted, int ticked, const QString &error)
{
    if (!posted && error.isEmpty())
        return;
    const QString written = ticked == 1 ? QString(Localization::rsAIFillOneRowWritten)
                                        : QString(Localization::rsAIFillRowsWritten).arg(ticked);
    if (posted) {
        FStatusCap = written + QStringLiteral(" -- ");
        UpdateCaption();
    }
    // Said above the rows, where the user looks: the caption alone goes
    // unseen, and a refusal must stay readable after its box would be gone.
    ShowResultBar(posted, posted ? written : error);
    FResultBarShowsRefusal = false;
}

void TChartsDataSourcePreviewDataForm::ShowResultBar(bool ok, const QString &message)
{
    if (!FFillResultBar) {
        FFillResultBar = new TNotificationBar(this);
        FFillResultBar->setObjectName(QStringLiteral("nbFillResult"));
        FFillResultBar->SetShowDismissButton(true);
        FFillResultBar->SetWordWrap(true);
        FFillResultBar->SetOnDismiss([this] { FFillResultBar->hide(); });
        if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
            box->insertWidget(0, FFillResultBar);
    }
    FFillResultBar->SetStyle(ok ? nbsReady : nbsError);
    FFillResultBar->SetShowCopyButton(!ok);
    FFillResultBar->SetMessage(message);
    FFillResultBar->show();
    FFillResultBar->UpdateLayout();
}
