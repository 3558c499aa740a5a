// What the core library tells the chart designer and the bars that show it.
//
// Every handler runs on the thread that posts the notification: it reads
// there what it needs (from the user info and through the facade) and queues
// the rest to the main thread, where the window is changed only while it is
// still alive. What a handler built for the queued step (field lists,
// validity lists) is freed also when the window is gone.
#include "ChartsChartDesign.h"
#include "DesignerWorkspaceCommands.h"
#include "ChartsWorkspaceDesignForm.h"

#include "OverlayDialog.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "ChartsInfoStatus.h"
#include "FilterNestedListFrame.h"
#include "ErrorNotificationBar.h"
#include "NotificationBar.h"
#include "SortEditorFrame.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <atomic>
#include <cstring>
#include <memory>

using namespace libkorInterface;

namespace {

// The charts object kinds that notifications carry.
constexpr qint32 DataSourceObject = 0;
// Kinds 8, 9 and 10 are the criteria kinds, and only for them does the validity handler gather
// field names, messages and warnings. A kind without a constant here still refreshes the header
// there and then ends in the default case.
constexpr qint32 ChartFieldObject = 7;
constexpr qint32 DataFilterObject = 8;
constexpr qint32 DisplayFilterObject = 9;
constexpr qint32 SortObject = 10;

// Counts queued steps that found the window gone while they held shared lists; steps that carry
// plain handles are not counted. There is one counter for all windows, and it is atomic because a
// step and a reader need not be on the same thread.
std::atomic<int> droppedPackedSteps{0};

// The record of an added, deleted or renamed object: its handle, then its
// kind at byte 8.
std::pair<void *, qint32> objectRecord(const void *ccUserInfo)
{
    // Copying with memcpy asks nothing of the record's alignment. Callers must have ruled out
    // null, because both copies read through the pointer without a check.
    void *object = nullptr;
    qint32 kind = -1;
    std::memcpy(&object, ccUserInfo, sizeof object);
    std::memcpy(&kind, static_cast<const char *>(ccUserInfo) + 8, sizeof kind);
    return {object, kind};
}

// What the data source's notifications are heard for, as they are
// registered and moved with the data source.
const char *const DataSourceNotifications[] = {"ChartsDataSourceBeginOperation", "ChartsDataSourceEndOperation",
                                               "ChartsDataSourceModeChanged"};

// The panel starts hidden, and it is the panel, not the bar inside, that is shown and hidden
// later. Its layout must exist on return, since the bar is added through layout().
QWidget *barPanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel->hide();
    return panel;
}

} // namespace

// The total covers every window and nothing here resets it, so a caller that wants the drops of
// one action has to compare two readings.
int TChartsChartDesignForm::DroppedPackedSteps() { return droppedPackedSteps.load(); }

// FHeard is written on whichever thread posts, so reading it takes the same lock. A name that was
// never heard gives 0 and is not inserted.
int TChartsChartDesignForm::DataSourceNotificationsHeard(const QString &notificationName) const
{
    std::lock_guard locker(FHeardLock);
    return FHeard.value(notificationName);
}

// Handlers call this before they test the user info, so a notification that is then ignored still
// counts. A new name enters the map at 0 and leaves here as 1.
void TChartsChartDesignForm::DataSourceNotificationHeard(const char *notificationName)
{
    std::lock_guard locker(FHeardLock);
    ++FHeard[QString::fromLatin1(notificationName)];
}

// ---- notification bars -----------------------------------------------------------

void TChartsChartDesignForm::SetupNotificationBars()
{
    // The notes on what the chart shows (no rows, a partly read chart) stand
    // above the column; the error bar stays under the chart.
    const auto barStack = [this](const char *name) {
        auto *stack = new QWidget(plClient);
        stack->setObjectName(QString::fromLatin1(name));
        auto *bars = new QVBoxLayout(stack);
        bars->setContentsMargins(0, 0, 0, 0);
        bars->setSpacing(1);
        return stack;
    };
    plNotificationBarsTop = barStack("plNotificationBarsTop");
    // QLayout has no insertWidget, hence the cast, which is not checked: plClient must carry a
    // QVBoxLayout before this runs.
    static_cast<QVBoxLayout *>(plClient->layout())->insertWidget(0, plNotificationBarsTop);
    plNotificationBars = barStack("plNotificationBars");
    // This appends, so the error stack is the last entry only as long as nothing is added to the
    // layout of plClient afterwards.
    plClient->layout()->addWidget(plNotificationBars);

    // The order of these additions is the order at the start: the compatible panel, then the
    // no-data panel in the top stack, and the error panel alone in the bottom one.
    // ShowNotificationBar changes it later within a stack.
    plNotificationBarError = barPanel(plNotificationBars, "plNotificationBarError");
    plNotificationBars->layout()->addWidget(plNotificationBarError);
    plNotificationBarCompatible = barPanel(plNotificationBarsTop, "plNotificationBarCompatible");
    plNotificationBarNoData = barPanel(plNotificationBarsTop, "plNotificationBarNoData");
    for (QWidget *panel : {plNotificationBarCompatible, plNotificationBarNoData})
        plNotificationBarsTop->layout()->addWidget(panel);

    FNotificationBarNoData = new TNotificationBar(plNotificationBarNoData);
    FNotificationBarNoData->SetStyle(nbsInfo);
    FNotificationBarNoData->SetMessage(Localization::rsThereIsNoDataForThisChart);
    FNotificationBarNoData->SetShowDismissButton(true);
    // Dismissing hides the panel and remembers nothing, so the next fetch that returns zero rows
    // shows it again.
    FNotificationBarNoData->SetOnDismiss([this] { plNotificationBarNoData->hide(); });
    plNotificationBarNoData->layout()->addWidget(FNotificationBarNoData);

    FNotificationBarCompatible = new TNotificationBar(plNotificationBarCompatible);
    FNotificationBarCompatible->SetStyle(nbsInfo);
    FNotificationBarCompatible->SetWordWrap(true);
    FNotificationBarCompatible->SetShowDismissButton(true);
    FNotificationBarCompatible->SetOnDismiss([this] { plNotificationBarCompatible->hide(); });
    plNotificationBarCompatible->layout()->addWidget(FNotificationBarCompatible);

    FNotificationBarError = new TNotificationBar(plNotificationBarError);
    FNotificationBarError->SetStyle(nbsError);
    FNotificationBarError->SetWordWrap(true);
    // This bar gets no dismiss handler here. The way to close it, CloseNotificationBarError, is
    // passed along each time UpdateNotificationBarError rebuilds it.
    FNotificationBarError->SetShowDismissButton(false);
    plNotificationBarError->layout()->addWidget(FNotificationBarError);
}

// Lists the panels from top to bottom, hidden ones too, because a layout keeps its hidden widgets.
// After setup the result is compatible, no data, error; once the no-data bar has been shown it is
// no data, compatible, error.
QList<QWidget *> TChartsChartDesignForm::NotificationBarOrder() const
{
    QList<QWidget *> order;
    for (QWidget *stack : {plNotificationBarsTop, plNotificationBars})
        for (int i = 0; i < stack->layout()->count(); ++i)
            order << stack->layout()->itemAt(i)->widget();
    return order;
}

// The panel must sit in one of the two stacks, because its parent's layout is cast to a
// QVBoxLayout without a check. Hiding leaves the order alone, and showing a panel that is already
// visible still moves it to the front.
void TChartsChartDesignForm::ShowNotificationBar(QWidget *Panel, bool Show)
{
    if (Show) {
        // The bar that shows last stands first.
        auto *bars = static_cast<QVBoxLayout *>(Panel->parentWidget()->layout());
        // Taking the panel out first keeps a single layout entry for it. removeWidget does not
        // change the parent, so the panel stays in its stack.
        bars->removeWidget(Panel);
        bars->insertWidget(0, Panel);
    }
    Panel->setVisible(Show);
}

void TChartsChartDesignForm::UpdateNotificationBarError(const QString &AMessage, const QString &AUrl,
                                                        const QString &AUrlCaption,
                                                        const TNotificationBarActionList *AActionList)
{
    // The helper may hand back another bar than it was given, so the field takes its result and no
    // copy of the old pointer should be kept across this call. A null action list is passed on as
    // an empty one. Only a message with text brings the panel to the front.
    FNotificationBarError = RebuildErrorNotificationBar(
        plNotificationBarError, FNotificationBarError, AMessage, AUrl, AUrlCaption,
        AActionList ? *AActionList : TNotificationBarActionList(), FWorkspaceDesignFormHandle, FormID(),
        [this] { CloseNotificationBarError(); });
    if (!AMessage.isEmpty())
        ShowNotificationBar(plNotificationBarError, true);
}

void TChartsChartDesignForm::CloseNotificationBarError() { plNotificationBarError->hide(); }

// ---- the overlay dialog ---------------------------------------------------------------

void TChartsChartDesignForm::ShowOverlayDialog(const QString &title, const QString &msg, int iconID,
                                               const QString &AButtonCaption, std::function<void()> AButtonOnClick)
{
    // The close callback goes through CloseOverlayDialog rather than hiding the dialog directly,
    // so that the focus is given back as well.
    ShowDesignerOverlay(this, FOverlayDialog, title, msg, iconID, AButtonCaption, std::move(AButtonOnClick),
                        [this] { CloseOverlayDialog(); });
}

// The focus moves back only when the helper reports that it hid a dialog. A second close therefore
// leaves the active control where the user has put it since.
void TChartsChartDesignForm::CloseOverlayDialog()
{
    if (!HideDesignerOverlay(FOverlayDialog))
        return;
    if (QWidget *last = LastActiveControl())
        SetActiveControl(last);
}

bool TChartsChartDesignForm::IsShowingOverlayDialog() const
{
    // isHidden is true only for a widget that was hidden itself, so an overlay inside a window
    // that is not on screen still counts as showing. The pointer is null while there is no
    // overlay.
    return FOverlayDialog && !FOverlayDialog->isHidden();
}

// ---- the data source's subscriptions --------------------------------------------------

void TChartsChartDesignForm::ObserveDataSource(void *DataSource)
{
    // Without a center nothing is registered and FObservedDataSource keeps its old value.
    if (!NotificationCenter)
        return;
    // The subscriptions that stand go first, also those without a subject
    // (made while the chart had no data source), so that one of each is
    // left.
    for (const char *name : DataSourceNotifications)
        NotificationCenter->removeAllObserver(this, QString::fromLatin1(name));
    // The handler is named by text, "On" plus the notification: ChartsDataSourceModeChanged leads
    // to OnChartsDataSourceModeChanged. The compiler does not see this link, so a rename on either
    // side has to be carried over by hand.
    for (const char *name : DataSourceNotifications) {
        const QString notification = QString::fromLatin1(name);
        NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification, DataSource,
                                        nullptr);
    }
    FObservedDataSource = DataSource;
}

void TChartsChartDesignForm::OnChartsControlFrameShowColorPalette(QObject *, const QString &, void *,
                                                                  void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    void *control = nullptr;
    // The handle is copied out now, so the queued step does not depend on how long the poster
    // keeps the user info.
    std::memcpy(&control, ccUserInfo, sizeof control);
    // The form ID travels by value because the window may be destroyed before the step runs. The
    // step must ask IsFormAlive before it touches any member through the captured pointer; every
    // queued step in this group of handlers keeps to that.
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, control] {
        if (!IsFormAlive(formID))
            return;
        // The window is looked up when the step runs, not when it is queued, and without a
        // workspace window the request is dropped.
        if (TChartsWorkspaceDesignForm *window = WorkspaceWindowOf(this))
            window->CreateColorPalettePicker(FChartHandle, control, FControlFrame);
    });
}

void TChartsChartDesignForm::OnChartsControlFrameShowEditor(QObject *, const QString &, void *, void *ccUserInfo,
                                                            void *)
{
    if (!ccUserInfo)
        return;
    void *control = nullptr;
    std::memcpy(&control, ccUserInfo, sizeof control);
    // The flag is the single byte behind the handle, at offset 8. Any value other than zero allows
    // several lines.
    const bool allowMultiLine = static_cast<const unsigned char *>(ccUserInfo)[8] != 0;
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, control, allowMultiLine] {
        if (!IsFormAlive(formID))
            return;
        if (TChartsWorkspaceDesignForm *window = WorkspaceWindowOf(this))
            window->createEEMemoWithParameters(FChartHandle, control, allowMultiLine, FControlFrame);
    });
}

void TChartsChartDesignForm::OnChartsChartDataSourceChanged(QObject *, const QString &, void *, void *ccUserInfo,
                                                            void *)
{
    // Two nulls differ here. Null user info is ignored, while user info that holds a null handle
    // means the chart now has no data source and is passed on.
    if (!ccUserInfo)
        return;
    void *dataSource = nullptr;
    std::memcpy(&dataSource, ccUserInfo, sizeof dataSource);
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, dataSource] {
        if (IsFormAlive(formID))
            ChartDataSourceChanged(dataSource);
    });
}

// Brings the whole window in line with a new data source, or with none when the handle is null. It
// has to run on the main thread, as it changes widgets directly.
void TChartsChartDesignForm::ChartDataSourceChanged(void *dataSourceRef)
{
    {
        // Changing the index would otherwise send the combo box's change signals as if the user
        // had picked the entry. The block ends with this scope, before the rest of the window is
        // updated. A handle that is not in the list gives -1, which clears the selection.
        const QSignalBlocker quiet(cbDataSource);
        cbDataSource->setCurrentIndex(dataSourceRef ? cbDataSource->findData(QVariant::fromValue(dataSourceRef)) : -1);
    }
    // The handle is stored and the subscriptions are moved before the controls and the field tree
    // follow, so from here on the window stands for the new data source.
    FDataSourceHandle = dataSourceRef;
    ObserveDataSource(dataSourceRef);
    UpdateInvalidDataSourceIndicator(dataSourceRef);
    UpdateDataSourceControls();
    FetchAndRefreshFieldTreeInThread(false, false);
    // What the chart uses changed with it.
    FetchObjectRelations();
}

// ---- the data source's operations and mode ---------------------------------------------

void TChartsChartDesignForm::OnChartsDataSourceBeginOperation(QObject *, const QString &, void *, void *, void *)
{
    // The start of an operation is only counted; the refresh waits for its end.
    DataSourceNotificationHeard("ChartsDataSourceBeginOperation");
}

// Works in three hops: the main thread checks that the data source still matters, a worker thread
// fetches its fields, and the main thread shows them. The user info is only tested for null and
// its content is not read.
void TChartsChartDesignForm::OnChartsDataSourceEndOperation(QObject *, const QString &, void *subject,
                                                            void *ccUserInfo, void *)
{
    DataSourceNotificationHeard("ChartsDataSourceEndOperation");
    if (!ccUserInfo)
        return;
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const dataSource = subject;
    ThreadCenter->Queue([this, formID, formService, dataSource] {
        // By the time this runs the user may have picked another data source, and the end of an
        // operation on the earlier one must not refill the tree.
        if (!IsFormAlive(formID) || !dataSource || ObtainDataSourceHandle() != dataSource)
            return;
        // The order comes from the window's sort actions, so it is read here on the main thread
        // before the worker starts.
        const auto order = TCMChartsFieldSortType(LoadColumnsSortTypeActions());
        ThreadCenter->StartThread([this, formID, formService, dataSource, order] {
            // The list is shared by the worker and the step it queues, and whichever lets go last
            // frees it. That holds as well when the step finds the window closed.
            auto fields = std::make_shared<QList<void *>>();
            TCCZelmora *core = CoreFacade;
            const bool success =
                core && core->chartsWorkspaceFormFetchDataSourceFields(formService, dataSource, order, *fields);
            ThreadCenter->Queue([this, formID, fields, success] {
                // The window is checked a second time because it can close while the fetch is
                // running.
                if (!IsFormAlive(formID)) {
                    ++droppedPackedSteps;
                    return;
                }
                // A failed fetch leaves the tree with the fields it had.
                if (success)
                    RefreshFieldTree(fields.get());
            });
        });
        // This runs right after the worker is started and does not wait for the fetched fields.
        RefreshAndValidateFilterSortFrame();
    });
}

void TChartsChartDesignForm::OnChartsDataSourceModeChanged(QObject *, const QString &, void *, void *, void *)
{
    DataSourceNotificationHeard("ChartsDataSourceModeChanged");
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID] {
        if (IsFormAlive(formID))
            RefreshDataSourceList();
    });
}

// ---- the workspace's objects ------------------------------------------------------------

void TChartsChartDesignForm::OnChartsObjectAdded(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // Other kinds are turned away on the posting thread, so they cost the main thread nothing.
    if (!ccUserInfo || objectRecord(ccUserInfo).second != DataSourceObject)
        return;
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID] {
        if (IsFormAlive(formID))
            RefreshDataSourceList();
    });
}

void TChartsChartDesignForm::OnChartsObjectDeleted(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const auto [object, kind] = objectRecord(ccUserInfo);
    if (kind != DataSourceObject)
        return;
    const quint32 formID = FormID();
    // The deleted object's handle is only compared as an address and must not be used to reach the
    // object, which may be gone by now.
    ThreadCenter->Queue([this, formID, object] {
        if (!IsFormAlive(formID))
            return;
        RefreshDataSourceList();
        // Read after the list was rebuilt, as that can change the selection. The tree is emptied
        // when nothing is selected or the deleted source still is; if another source was deleted,
        // the tree stays.
        void *selected = ObtainDataSourceHandle();
        if (!selected || selected == object)
            RefreshFieldTree(nullptr);
    });
}

void TChartsChartDesignForm::OnChartsObjectValidityChanged(QObject *, const QString &, void *, void *ccUserInfo,
                                                           void *)
{
    if (!ccUserInfo)
        return;
    STChartsObjectValidityChangedInfo info{};
    // The copy is shallow: the arrays behind objects and fieldNames still belong to the poster.
    // That is why their content is copied into lists below, before anything is queued.
    std::memcpy(&info, ccUserInfo, sizeof info);
    const qint32 objectType = info.objectKind;
    const bool criteria = objectType == DataFilterObject || objectType == DisplayFilterObject ||
                          objectType == SortObject;
    TCCZelmora *core = CoreFacade;
    void *const formService = FWorkspaceDesignFormHandle;

    void *criteriaObject = nullptr;
    if (criteria && FChartHandle) {
        TCMChartsChart chart;
        chart.FCCHandle = FChartHandle;
        // Read access is held just while the criteria object is looked up and ends with this
        // scope, before the core is asked about its validity.
        TCMAccessBracket bracket(chart, TCMAccessBracket::Read);
        criteriaObject = objectType == DataFilterObject      ? chart.Filters()
                         : objectType == DisplayFilterObject ? chart.HavingFilters()
                                                             : chart.Sorts();
    }
    // Without a facade, a chart or a criteria object this is false. For kinds other than the three
    // criteria the value is not used.
    const bool criteriaValid = core && criteriaObject && core->chartsWorkspaceFormObtainIsValid(formService, criteriaObject);

    // Messages and warnings run parallel to the objects: entry i of each belongs to object i. The
    // field names have a count of their own, and a null name is stored as empty text so that later
    // names keep their positions.
    auto affectedObjects = std::make_shared<QList<void *>>();
    auto affectedWarnings = std::make_shared<QList<bool>>();
    auto affectedMessages = std::make_shared<QStringList>();
    auto affectedFieldNames = std::make_shared<QStringList>();
    if (criteria && info.fieldNames)
        for (qint32 i = 0; i < info.fieldNameCount; ++i)
            affectedFieldNames->append(QString::fromUtf8(info.fieldNames[i] ? info.fieldNames[i] : ""));
    if (info.objects)
        for (qint32 i = 0; i < info.objectCount; ++i) {
            void *object = info.objects[i];
            affectedObjects->append(object);
            // For a data source or a chart field these two lists stay empty. A warning is the
            // reverse of validity, so true marks an invalid object.
            if (criteria && core) {
                affectedMessages->append(core->chartsWorkspaceFormObtainInvalidObjectErrorMessage(formService, object));
                affectedWarnings->append(!core->chartsWorkspaceFormObtainIsValid(formService, object));
            }
        }

    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, objectType, criteriaValid, affectedObjects, affectedWarnings,
                         affectedMessages, affectedFieldNames] {
        // The lists are released together with the queued closure, so a closed window needs only
        // the count.
        if (!IsFormAlive(formID)) {
            ++droppedPackedSteps;
            return;
        }
        RefreshChartHeaderInfo();
        switch (objectType) {
        case DataSourceObject:
            // Only the first object matters for a data source, and first() needs a list that is
            // not empty.
            if (!affectedObjects->isEmpty())
                UpdateInvalidDataSourceIndicator(affectedObjects->first());
            break;
        case ChartFieldObject:
            RefreshMetricFrameItems();
            break;
        case DataFilterObject:
            // The flag is stored before UpdatePendingStatus runs, so that the status can reflect
            // the new validity. The other two criteria cases keep the same order.
            FDataFilterIsValid = criteriaValid;
            UpdatePendingStatus();
            FDataFilterNestedListFrame->UpdateFieldWarnings(*affectedFieldNames, *affectedMessages,
                                                            *affectedWarnings);
            break;
        case DisplayFilterObject:
            FDisplayFilterIsValid = criteriaValid;
            UpdatePendingStatus();
            FDisplayFilterNestedListFrame->UpdateFieldWarnings(*affectedFieldNames, *affectedMessages,
                                                               *affectedWarnings);
            break;
        case SortObject:
            FSortIsValid = criteriaValid;
            UpdatePendingStatus();
            FSortNestedListFrame->UpdateFieldWarnings(*affectedFieldNames, *affectedMessages, *affectedWarnings);
            break;
        default:
            break;
        }
    });
}

// ---- the chart's data and compatibility ----------------------------------------------------

void TChartsChartDesignForm::OnChartsChartDataFetched(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // The user info is the row count itself, not a pointer.
    const auto fetchedCount = qint32(quint32(reinterpret_cast<quintptr>(ccUserInfo) & 0xFFFFFFFFu));
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, fetchedCount] {
        if (!IsFormAlive(formID))
            return;
        ++FChartDataFetchedCount;
        // Only a count of exactly 0 shows the bar; any other value hides it. A low word of
        // 0xFFFFFFFF, for example, becomes -1 and hides it. Null user info is a count of 0 and not
        // a missing value, so there is no null check.
        ShowNotificationBar(plNotificationBarNoData, fetchedCount == 0);
    });
}

void TChartsChartDesignForm::OnChartsChartCompatibleStateChanged(QObject *, const QString &, void *,
                                                                 void *ccUserInfo, void *)
{
    // The state too is carried in the pointer's own value, so null means state 0 and has to be
    // handled like any other. Each state but the partly incompatible one hides the bar.
    const auto compatibleState = quint32(reinterpret_cast<quintptr>(ccUserInfo));
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, compatibleState] {
        if (IsFormAlive(formID))
            ShowNotificationBar(plNotificationBarCompatible,
                                compatibleState == JsonForwardCompatibleStatePartiallyIncompatible);
    });
}

// ---- the fields' order -------------------------------------------------------------------

void TChartsChartDesignForm::OnChartsFieldSortTypeChanged(QObject *, const QString &, void *, void *, void *)
{
    const quint32 formID = FormID();
    // Unlike the end of an operation, this fetches inside the queued step on the main thread. The
    // field list can therefore live on the stack, and one check of the window is enough.
    ThreadCenter->Queue([this, formID] {
        if (!IsFormAlive(formID))
            return;
        void *dataSource = ObtainDataSourceHandle();
        TCCZelmora *core = CoreFacade;
        if (!dataSource || !core)
            return;
        // The order is read when the step runs, so after several quick changes each step fetches
        // with the order that stands at that moment.
        const auto order = TCMChartsFieldSortType(LoadColumnsSortTypeActions());
        QList<void *> fields;
        if (core->chartsWorkspaceFormFetchDataSourceFields(FWorkspaceDesignFormHandle, dataSource, order, fields))
            RefreshFieldTree(&fields);
    });
}
