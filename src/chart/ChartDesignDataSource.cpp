// The left column of the chart designer: the data-source combo and the tree
// of the chosen data source's fields.
#include "ChartsChartDesign.h"

#include "CCZelmora.h"
#include "CMObject.h"
#include "ChartFieldProperties.h"
#include "ChartFieldsTree.h"
#include "ChartsFieldSortType.h"
#include "KorInterface.h"
#include "SearchBoxImages.h"
#include "SettingsStore.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

// With "pending" as the mark, "Sales (2)" becomes "Sales (2, pending)" and "Sales" becomes "Sales
// (pending)". Only the last character is tested, so the opening bracket is not looked for.
QString PendingDataSourceText(const QString &name)
{
    // A name that ends in a bracketed note takes the mark inside it; any
    // other name keeps all its characters and gets the mark in brackets.
    const QString pending = Localization::rsPending;
    if (name.endsWith(QLatin1Char(')')))
        return name.chopped(1) + QStringLiteral(", ") + pending + QStringLiteral(")");
    return name + QStringLiteral(" (") + pending + QStringLiteral(")");
}

// The sort is stable, so data sources with equal names keep the order in which the core library
// listed them and do not change places between refills.
void SortDataSourceItems(QList<TDataSourceItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const TDataSourceItem &a, const TDataSourceItem &b) {
        return NaturalCompareStr(a.Text, b.Text) < 0;
    });
}

// The handle comes from the row's item data, never from the row number, because skipping and
// sorting break any link with the core library's index. Null means that nothing is chosen.
void *TChartsChartDesignForm::ObtainDataSourceHandle() const
{
    const int index = cbDataSource->currentIndex();
    return index < 0 ? nullptr : cbDataSource->itemData(index).value<void *>();
}

// Refills the combo and leaves it without a choice; each caller has to select the chart's data
// source again afterwards.
void TChartsChartDesignForm::fillDataSourceCombo(bool withPendingMarks)
{
    TCCZelmora *core = CoreFacade;
    // Clearing and filling change the current row. Unblocked, those changes would look like a
    // user's choice and could set another data source on the chart.
    const QSignalBlocker quiet(cbDataSource);
    cbDataSource->clear();
    if (!core)
        return;
    QList<TDataSourceItem> items;
    const qint32 count = core->chartsWorkspaceFormObtainNumberOfDataSources(FWorkspaceDesignFormHandle, false);
    for (qint32 i = 0; i < count; ++i) {
        void *handle = core->chartsWorkspaceFormObtainDataSource(FWorkspaceDesignFormHandle, i, false);
        if (!handle)
            continue;
        QString text = ObtainObjectDisplayName(handle);
        if (withPendingMarks && core->chartsWorkspaceFormHasPendingChangesToApply(FWorkspaceDesignFormHandle, handle))
            text = PendingDataSourceText(text);
        items.append({text, handle});
    }
    SortDataSourceItems(items);
    for (const TDataSourceItem &item : std::as_const(items))
        cbDataSource->addItem(item.Text, QVariant::fromValue(item.Handle));
    // Qt makes the first item added to an empty combo current by itself; this takes that back, so
    // a source the chart does not use is not shown as its own.
    cbDataSource->setCurrentIndex(-1);
}

void TChartsChartDesignForm::RefreshDataSourceList()
{
    fillDataSourceCombo(false);
    TCCZelmora *core = CoreFacade;
    void *chartDataSource = core ? core->chartsWorkspaceFormObtainChartDataSource(FWorkspaceDesignFormHandle,
                                                                                 FChartHandle)
                                 : nullptr;
    if (!chartDataSource)
        return;
    const int index = cbDataSource->findData(QVariant::fromValue(chartDataSource));
    // The chart's source is not among the listed ones. The combo stays empty, and
    // UpdateDataSourceControls then disables the design button, as there is no handle.
    if (index < 0) {
        UpdateDataSourceControls();
        return;
    }
    // The selection only shows what the chart already has, so it must not start the work of
    // cbDataSourceChange.
    const QSignalBlocker quiet(cbDataSource);
    cbDataSource->setCurrentIndex(index);
    btDesignDataSource->setEnabled(true);
    UpdateInvalidDataSourceIndicator(chartDataSource);
}

// Like RefreshDataSourceList but with pending marks, and without touching the design button or the
// invalid indicator.
void TChartsChartDesignForm::RefreshDataSourcePendingStatus()
{
    TCCZelmora *core = CoreFacade;
    void *chartDataSource = core ? core->chartsWorkspaceFormObtainChartDataSource(FWorkspaceDesignFormHandle,
                                                                                 FChartHandle)
                                 : nullptr;
    // The refill drops the combo's choice, which is why the source to select is asked from the
    // core library and not remembered from the combo.
    fillDataSourceCombo(true);
    const int index = chartDataSource ? cbDataSource->findData(QVariant::fromValue(chartDataSource)) : -1;
    if (index >= 0) {
        const QSignalBlocker quiet(cbDataSource);
        cbDataSource->setCurrentIndex(index);
    }
}

void TChartsChartDesignForm::UpdateDataSourceControls()
{
    btDesignDataSource->setEnabled(ObtainDataSourceHandle() != nullptr);
    RefreshDataFilterFieldList();
    RefreshDisplayFilterFieldList();
    RefreshSortFieldList();
    // A list may name fields the new data source lacks, or has again.
    UpdateSQLCriteriaValidStatusAndPendingStatus(true, true, true, {});
}

// A null data source leaves the indicator as it was. The error text is asked for only when the
// source is invalid; a valid one clears the tooltip.
void TChartsChartDesignForm::UpdateInvalidDataSourceIndicator(void *dataSource)
{
    TCCZelmora *core = CoreFacade;
    if (!dataSource || !core)
        return;
    const bool valid = core->chartsWorkspaceFormObtainIsValid(FWorkspaceDesignFormHandle, dataSource);
    imInvalidDataSource->setVisible(!valid);
    imInvalidDataSource->setToolTip(
        valid ? QString() : core->chartsWorkspaceFormObtainInvalidObjectErrorMessage(FWorkspaceDesignFormHandle,
                                                                                     dataSource));
}

void TChartsChartDesignForm::ShowFieldTreeLoading() { ShowLoadingNode(vtFields); }

// Empties the tree at once, sets the data source in a worker thread, and returns to the form's
// thread through Queue for everything that touches controls.
void TChartsChartDesignForm::cbDataSourceChange()
{
    void *dataSource = ObtainDataSourceHandle();
    if (!dataSource)
        return;
    RefreshFieldTree(nullptr);
    ShowFieldTreeLoading();
    // The handles are copied here so that the worker reads no field of the form, which may be
    // closed while the worker runs. The form's number lets the queued part find that out.
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    ThreadCenter->StartThread([this, formID, formService, chart, dataSource] {
        TCCZelmora *core = CoreFacade;
        // The core library tells of a change only; choosing the data source
        // the chart has changes nothing, and its fields are read here.
        const bool unchanged = !core || core->chartsWorkspaceFormObtainChartDataSource(formService, chart) == dataSource;
        // Has to follow the comparison above: once the source is set, the two would be equal and a
        // real change would pass for none.
        if (core)
            core->chartsWorkspaceFormSetChartDataSource(formService, chart, dataSource);
        ThreadCenter->Queue([this, formID, unchanged] {
            if (!IsFormAlive(formID))
                return;
            // Must come before the fetch, which takes its data source from the combo: this call
            // refills the combo and selects the chart's source again.
            RefreshDataSourcePendingStatus();
            if (unchanged)
                FetchAndRefreshFieldTreeInThread(false, false);
        });
    });
}

// Passes no actions, so only the number of the order is obtained and no menu entry is checked. The
// leading :: picks the free function over the member of the same name.
quint32 TChartsChartDesignForm::LoadColumnsSortType()
{
    return ::LoadColumnsSortTypeActions(nullptr, nullptr, nullptr);
}

// The two flags each open a pair, DisableControls with EnableControls and action begin with action
// done. Without a data source it returns before either is opened.
void TChartsChartDesignForm::FetchAndRefreshFieldTreeInThread(bool EnableDisableControls, bool NotifyActionBeginEnd)
{
    void *dataSource = ObtainDataSourceHandle();
    if (!dataSource) {
        RefreshFieldTree(nullptr);
        return;
    }
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    if (EnableDisableControls)
        DisableControls();
    if (NotifyActionBeginEnd)
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormNotifyActionBegin(formService);
    const auto order = libkorInterface::TCMChartsFieldSortType(LoadColumnsSortType());
    ThreadCenter->StartThread([this, formID, formService, dataSource, order, EnableDisableControls,
                               NotifyActionBeginEnd] {
        // Shared ownership keeps the list alive after the worker's function has returned, until
        // the queued part has filled the tree.
        auto fields = std::make_shared<QList<void *>>();
        TCCZelmora *core = CoreFacade;
        const bool success = core && core->chartsWorkspaceFormFetchDataSourceFields(formService, dataSource, order,
                                                                                   *fields);
        ThreadCenter->Queue([this, formID, formService, fields, success, EnableDisableControls,
                             NotifyActionBeginEnd] {
            if (!IsFormAlive(formID))
                return;
            if (success)
                RefreshFieldTree(fields.get());
            // Not tied to success: the begin sent before the thread started needs its done after a
            // failed read too, and the same goes for the controls below.
            if (NotifyActionBeginEnd)
                if (TCCZelmora *core = CoreFacade)
                    core->chartsWorkspaceFormNotifyActionDone(formService);
            if (EnableDisableControls)
                EnableControls();
        });
    });
}

// Null just empties the tree. Otherwise each field handle is read into a node, and the tree is
// rebuilt from these nodes.
void TChartsChartDesignForm::RefreshFieldTree(const QList<void *> *fields)
{
    vtFields->clear();
    if (!fields)
        return;
    QList<TChartsFieldNode> nodes;
    nodes.reserve(fields->size());
    for (void *handle : *fields)
        // --- GA: field wells ---
        nodes.append(ReadChartsFieldNode(FWorkspaceDesignFormHandle, ObtainDataSourceHandle(), handle));
    // --- end GA: field wells ---
    FillFieldTree(vtFields, nodes);
    // The new nodes know nothing of the text in the search box, so the filter is applied to them
    // again.
    ApplyFieldsTextFilter();
}

// ---- order and text filter of the fields tree ---------------------------------

void TChartsChartDesignForm::SetupFieldsTreeExtras()
{
    PopupMenuFields = new QMenu(this);
    PopupMenuFields->setObjectName(QStringLiteral("PopupMenuFields"));
    QMenu *order = PopupMenuFields->addMenu(Localization::rsDSDItemOrder);
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const std::pair<QAction **, const QString *> entries[] = {{&acColumnsSortByDefault, &Localization::rsDSDDefault},
                                                              {&acColumnsSortByAsc, &Localization::rsDSDAscending},
                                                              {&acColumnsSortByDesc, &Localization::rsDSDDescending}};
    // Counts 0 default, 1 ascending, 2 descending along the entries. ColumnsSortByAction and
    // ColumnsSortByExecute use the same numbers, so the entries cannot be reordered alone.
    quint32 value = 0;
    for (const auto &[action, caption] : entries) {
        *action = order->addAction(*caption);
        (*action)->setCheckable(true);
        group->addAction(*action);
        connect(*action, &QAction::triggered, this, [this, value] { ColumnsSortByExecute(value); });
        ++value;
    }
    vtFields->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree reports the position in its viewport's coordinates, so it is the viewport that maps
    // it to the screen.
    connect(vtFields, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuFields->popup(vtFields->viewport()->mapToGlobal(at)); });

    beTextFilter = new QLineEdit(plLeft);
    beTextFilter->setObjectName(QStringLiteral("beTextFilter"));
    beTextFilter->setPlaceholderText(Localization::rsStartSearch);
    beTextFilter->setToolTip(Localization::rsStartSearch);
    beTextFilter->setClearButtonEnabled(true);
    AddSearchBoxImage(beTextFilter);
    SetSearchBoxClearPictures(SearchBoxOwnClearAction(beTextFilter));
    beTextFilter->hide();
    plLeft->layout()->addWidget(beTextFilter);
    connect(beTextFilter, &QLineEdit::textChanged, this, [this] { ApplyFieldsTextFilter(); });
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), vtFields);
    // Ctrl+F works only while the tree itself has the focus, so other controls of the window keep
    // that key.
    find->setContext(Qt::WidgetShortcut);
    connect(find, &QShortcut::activated, this, [this] { ShowFieldsTextFilter(); });
    // The default order is checked until a stored order says otherwise.
    acColumnsSortByDefault->setChecked(true);
    LoadColumnsSortTypeActions();
}

// Any number other than 1 and 2 counts as the default order, as in ColumnsSortByExecute.
QAction *TChartsChartDesignForm::ColumnsSortByAction(quint32 order) const
{
    switch (order) {
    case 1:
        return acColumnsSortByAsc;
    case 2:
        return acColumnsSortByDesc;
    default:
        return acColumnsSortByDefault;
    }
}

quint32 TChartsChartDesignForm::LoadColumnsSortTypeActions()
{
    return ::LoadColumnsSortTypeActions(acColumnsSortByDefault, acColumnsSortByAsc, acColumnsSortByDesc);
}

void TChartsChartDesignForm::ColumnsSortByExecute(quint32 order)
{
    const auto execute = order == 1   ? &ColumnsSortByAscExecute
                         : order == 2 ? &ColumnsSortByDescExecute
                                      : &ColumnsSortByDefaultExecute;
    execute(acColumnsSortByDefault, acColumnsSortByAsc, acColumnsSortByDesc, FWorkspaceDesignFormHandle);
}

void TChartsChartDesignForm::ShowFieldsTextFilter()
{
    beTextFilter->show();
    beTextFilter->setFocus();
    // The old text is selected so that typing replaces it.
    beTextFilter->selectAll();
}

// Called when the text changes and after each refill of the tree.
void TChartsChartDesignForm::ApplyFieldsTextFilter()
{
    ApplyFieldTreeTextFilter(vtFields, beTextFilter->text());
}
