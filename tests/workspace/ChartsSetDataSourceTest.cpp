// The set-data-source dialog over the real core library: the list offers
// every data source without an empty entry and falls back to the first one,
// OK gives all the added charts the chosen data source, in the order they
// were added, and closes, and a dialog freed while the call runs leaves the
// call to finish.
#include "ChartsParameterTree.h"
#include "ChartsSetDataSource.h"
#include "WorkspaceActions.h"
#include "WorkspaceInfoPane.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceRelationTrees.h"
#include "WorkspaceWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstring>
#include <mutex>

namespace {

// The charts whose data source the core library changed, in the order it
// announced them (on whatever thread it posts).
class DataSourceChanges : public QObject {
    Q_OBJECT
public:
    // Returns a copy made under the lock, so the test can poll and compare it while another thread
    // is still appending.
    QList<void *> Charts()
    {
        std::lock_guard locker(FLock);
        return FCharts;
    }
    // The observer is registered with this method's name as a string, so the name here and the one
    // passed to ObserveWorkspaceCharts have to change together.
    Q_INVOKABLE void OnChartsChartDataSourceChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
    {
        // The user info points at storage that holds the chart's handle, which is copied out as
        // raw bytes. Without user info a null is recorded, so the announcement still counts and
        // spoils the comparison with the expected charts.
        void *chart = nullptr;
        if (ccUserInfo)
            std::memcpy(&chart, ccUserInfo, sizeof chart);
        std::lock_guard locker(FLock);
        FCharts << chart;
    }

private:
    std::mutex FLock;
    QList<void *> FCharts;
};

class SetDataSourceTest : public WorkspaceWindowFixture {
protected:
    TChartsWorkspaceDesignForm *openSample()
    {
        TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
        window->OpenWorkspaceFile(QString(), nullptr, true);
        // Opening goes on after the call returns, so the tests may use the service and the lists
        // only once preparing has ended and the start screen is gone. This is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
        return window;
    }
    // The sample's charts, last first, so that the order handed over differs
    // from the workspace's own.
    QList<void *> chartsReversed(void *service)
    {
        QList<void *> charts;
        const qint32 count = facade.chartsWorkspaceFormObtainNumberOfCharts(service);
        // The index is signed so that the loop can end below zero. Three charts are taken as 2, 1,
        // 0, and a count of zero starts at -1 and gives an empty list.
        for (qint32 index = count - 1; index >= 0; --index)
            charts << facade.chartsWorkspaceFormObtainChart(service, index);
        return charts;
    }
};

TEST_F(SetDataSourceTest, TheListHasNoEmptyEntryAndAnUnlistedDataSourceSelectsTheFirst)
{
    TChartsWorkspaceDesignForm *window = openSample();
    void *service = window->FormServiceHandle();
    std::unique_ptr<TChartsSetDataSourceForm> dialog(TBaseForm::Create<TChartsSetDataSourceForm>(window));
    // The address of a local variable serves as a handle that cannot belong to any data source.
    int unknown = 0;
    // The same dialog is prepared twice, so the count of 3 in both rounds also shows that
    // preparing again replaces the entries instead of adding to them.
    for (void *selected : {static_cast<void *>(nullptr), static_cast<void *>(&unknown)}) {
        dialog->PrepareShow(service, selected);
        ASSERT_EQ(dialog->cbDataSource->count(), 3);
        EXPECT_EQ(dialog->cbDataSource->currentIndex(), 0);
        EXPECT_FALSE(dialog->cbDataSource->itemText(0).isEmpty());
        // The first two entries must be in ascending order of their text.
        EXPECT_LE(dialog->cbDataSource->itemText(0), dialog->cbDataSource->itemText(1));
    }
    // Each entry carries its data source's handle as item data. Index 2 exists because the count
    // was asserted to be 3 above.
    void *last = dialog->cbDataSource->itemData(2).value<void *>();
    dialog->PrepareShow(service, last);
    EXPECT_EQ(dialog->cbDataSource->currentIndex(), 2);
}

TEST_F(SetDataSourceTest, OkGivesEveryAddedChartTheChosenDataSourceAndCloses)
{
    TChartsWorkspaceDesignForm *window = openSample();
    void *service = window->FormServiceHandle();
    // The reversed order matters for the last check: if the dialog used the workspace's order
    // instead of its own list, the announcements would come in a different order.
    const QList<void *> charts = chartsReversed(service);
    ASSERT_GE(charts.size(), 2);
    std::unique_ptr<TChartsSetDataSourceForm> dialog(TBaseForm::Create<TChartsSetDataSourceForm>(window));
    dialog->PrepareShow(service, nullptr);
    for (void *chart : charts)
        dialog->AddChart(chart);
    EXPECT_EQ(dialog->Charts(), charts) << "kept in the order they were added";
    // A data source that no chart uses yet, so that every one of them
    // changes.
    QList<void *> current;
    for (void *chart : charts)
        current << facade.chartsWorkspaceFormObtainChartDataSource(service, chart);
    int choice = 0;
    // Stops at the first entry whose handle no chart uses. If all are in use, choice ends up equal
    // to the count and the assertion below ends the test, since the wait for one announcement per
    // chart would have no basis.
    while (choice < dialog->cbDataSource->count() &&
           current.contains(dialog->cbDataSource->itemData(choice).value<void *>()))
        ++choice;
    ASSERT_LT(choice, dialog->cbDataSource->count());
    dialog->cbDataSource->setCurrentIndex(choice);
    void *chosen = dialog->cbDataSource->currentData().value<void *>();
    DataSourceChanges changes;
    // Registered before OK is pressed, so that the first change is not missed.
    ASSERT_TRUE(ObserveWorkspaceCharts(&changes, "OnChartsChartDataSourceChanged", "ChartsChartDataSourceChanged",
                                       service));

    // ShowModal does not return until the dialog closes, so the click has to be queued beforehand
    // and runs inside the modal loop.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->btOKClick(); });
    // Keeps a dialog that does not close from hanging the test: after three seconds it is
    // cancelled, and the mrOk check fails instead. With the dialog as context object, the timer
    // does nothing once the dialog is destroyed.
    QTimer::singleShot(3000, dialog.get(), [&] { dialog->SetModalResult(mrCancel); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // The core library announces edits on its own notifying thread, which may
    // still be at it when the dialog closes.
    waitUntil([&] { return changes.Charts().size() >= charts.size(); });
    // The recorder is a local object, so it must be taken off the notification center before it
    // goes out of scope.
    NotificationCenter->removeAllObserver(&changes);
    for (void *chart : charts)
        EXPECT_EQ(facade.chartsWorkspaceFormObtainChartDataSource(service, chart), chosen);
    // Comparing whole lists also catches a chart that is announced twice or not at all, besides a
    // wrong order.
    EXPECT_EQ(changes.Charts(), charts) << "changed in the order they were added";
}

TEST_F(SetDataSourceTest, CancelAfterOkStillSetsTheDataSourceAndTouchesNoFreedDialog)
{
    TChartsWorkspaceDesignForm *window = openSample();
    void *service = window->FormServiceHandle();
    const QList<void *> charts = chartsReversed(service);
    ASSERT_GE(charts.size(), 2);
    // A plain pointer, because the test itself deletes the dialog while its work may still be
    // running.
    auto *dialog = TBaseForm::Create<TChartsSetDataSourceForm>(window);
    dialog->PrepareShow(service, nullptr);
    dialog->AddChart(charts.at(0));
    dialog->AddChart(charts.at(1));
    dialog->cbDataSource->setCurrentIndex(dialog->cbDataSource->count() - 1);
    // Read now, because the combo box is gone once the dialog is deleted.
    void *chosen = dialog->cbDataSource->currentData().value<void *>();
    dialog->btOKClick();
    // No event is processed between the click and this delete, so whatever the click queued for
    // the main thread is still undelivered when the dialog goes.
    delete dialog;
    // First the worker threads finish, then the events they left for the main thread are
    // delivered. In this order a late delivery that still used the dialog would happen inside the
    // test, and the data sources are read only after the work is done.
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartDataSource(service, charts.at(0)), chosen);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartDataSource(service, charts.at(1)), chosen);
}

TEST_F(SetDataSourceTest, TheWindowCommandOffersTheSelectedChartsAndTheFirstOnesDataSource)
{
    TChartsWorkspaceDesignForm *window = openSample();
    void *service = window->FormServiceHandle();
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    ASSERT_TRUE(waitUntil([&] { return !list->Objects().empty(); }));
    QTreeView *view = list->ListView();
    QList<void *> selected;
    // Row numbers of the view and indexes of Objects() are used interchangeably, which holds as
    // long as the view shows the objects in that same order.
    for (int row = 0; row < int(list->Objects().size()); ++row) {
        // At most one data source gets selected, and only if it is in row 0. It is not added to
        // the expected charts.
        const TChartsListObject &object = *list->Objects()[size_t(row)];
        // A data source among the charts is left out of the dialog.
        if (object.Kind != TChartsObjectKind::Chart && !(object.Kind == TChartsObjectKind::DataSource && row == 0))
            continue;
        // Select without Clear adds each row to the selection, so the charts pile up in row order,
        // the order expected from the dialog.
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (object.Kind == TChartsObjectKind::Chart)
            selected << object.Handle;
    }
    ASSERT_GE(selected.size(), 2);
    QAction *command = window->WorkspaceActions()->Action(QStringLiteral("acSetDataSource"));
    ASSERT_TRUE(command->isEnabled());

    QList<void *> offered;
    void *preselected = nullptr;
    bool shown = false;
    // Queued before the command is triggered, because trigger() returns only after the modal
    // dialog has closed. The lambda notes what the dialog offers and cancels it, so nothing is
    // changed. If no such dialog is active, shown stays false and the test fails.
    QTimer::singleShot(0, window, [&] {
        if (auto *dialog = qobject_cast<TChartsSetDataSourceForm *>(QApplication::activeModalWidget())) {
            shown = true;
            offered = dialog->Charts();
            preselected = dialog->cbDataSource->currentData().value<void *>();
            dialog->SetModalResult(mrCancel);
        }
    });
    command->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(offered, selected);
    EXPECT_EQ(preselected, facade.chartsWorkspaceFormObtainChartDataSource(service, selected.first()));
}

TEST_F(SetDataSourceTest, TheListsUsesFollowANewDataSourceWhileSeveralChartsAreSelected)
{
    TChartsWorkspaceDesignForm *window = openSample();
    void *service = window->FormServiceHandle();
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    ASSERT_TRUE(waitUntil([&] { return !list->Objects().empty(); }));
    // These point at the list's own objects and are read again after the change, so the test
    // depends on the list updating its objects in place rather than building new ones.
    QList<const TChartsListObject *> charts, dataSources;
    QTreeView *view = list->ListView();
    // Starts from an empty selection, so that the selected count at the end can be compared with
    // the number of charts.
    view->selectionModel()->clearSelection();
    for (int row = 0; row < int(list->Objects().size()); ++row) {
        const TChartsListObject *object = list->Objects()[size_t(row)].get();
        if (object->Kind == TChartsObjectKind::DataSource)
            dataSources << object;
        if (object->Kind != TChartsObjectKind::Chart)
            continue;
        charts << object;
        // Several selected: the window asks for no relations of its own.
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ASSERT_GE(charts.size(), 2);
    ASSERT_GE(dataSources.size(), 2);
    const TChartsListObject *chart = charts.first();
    void *current = facade.chartsWorkspaceFormObtainChartDataSource(service, chart->Handle);
    const TChartsListObject *target = nullptr, *previous = nullptr;
    // The conditional picks the variable that is assigned. With sources A, B and C and the chart
    // using A, previous becomes A and target becomes C, the last of the others.
    for (const TChartsListObject *source : dataSources)
        (source->Handle == current ? previous : target) = source;
    ASSERT_TRUE(previous && target);
    // The texts must show the old state first; otherwise the checks after the change could pass
    // without any update.
    ASSERT_TRUE(previous->UsedByText.contains(chart->Name)) << previous->UsedByText.toStdString();
    ASSERT_FALSE(target->UsedByText.contains(chart->Name));
    ASSERT_NE(chart->UsingText, target->Name);

    // The change goes straight to the core library, without the dialog, so the list can learn of
    // it only through the notification.
    const QList<void *> changed{chart->Handle};
    facade.chartsWorkspaceFormSetChartsDataSource(service, &changed, target->Handle);
    // Only this text is waited for. The checks after it read at once, so the old data source and
    // the chart must be up to date by the time the new data source names the chart.
    EXPECT_TRUE(waitUntil([&] { return target->UsedByText.contains(chart->Name); }))
        << target->UsedByText.toStdString();
    EXPECT_FALSE(previous->UsedByText.contains(chart->Name)) << previous->UsedByText.toStdString();
    EXPECT_EQ(chart->UsingText, target->Name);
    EXPECT_EQ(list->SelectedCount(), charts.size()) << "the rows and the selection stay";
}

TEST_F(SetDataSourceTest, TheSelectedChartsUsingPageShowsItsNewDataSource)
{
    TChartsWorkspaceDesignForm *window = openSample();
    void *service = window->FormServiceHandle();
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    ASSERT_TRUE(waitUntil([&] { return !list->Objects().empty(); }));
    const TChartsListObject *chart = nullptr;
    int chartRow = -1;
    // The loop ends at the first chart, and chartRow then belongs to that same object.
    for (int row = 0; row < int(list->Objects().size()) && !chart; ++row)
        if (list->Objects()[size_t(row)]->Kind == TChartsObjectKind::Chart) {
            chart = list->Objects()[size_t(row)].get();
            chartRow = row;
        }
    ASSERT_TRUE(chart);
    QTreeView *view = list->ListView();
    // ClearAndSelect leaves exactly this one chart selected, in contrast to the test above with
    // several.
    view->selectionModel()->select(view->model()->index(chartRow, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    TWorkspaceInfoPane *pane = window->InfoPane();
    void *current = facade.chartsWorkspaceFormObtainChartDataSource(service, chart->Handle);
    // Looks at the tree anew on each call, since its items may be replaced between two polls. An
    // empty tree gives null, which simply keeps the wait going.
    auto usingFirst = [&]() -> void * {
        QTreeWidget *tree = pane->UsingTree();
        return tree->topLevelItemCount() > 0 ? RelationTreeItemObject(tree->topLevelItem(0)) : nullptr;
    };
    // The page has to show the old data source before the change, so that the later wait proves an
    // update and not a first fill.
    ASSERT_TRUE(waitUntil([&] { return usingFirst() == current; }));
    void *target = nullptr;
    // Takes the last data source that the chart does not use; the assertion below covers a
    // workspace that has no other.
    for (void *source : list->DataSourceList())
        if (source != current)
            target = source;
    ASSERT_TRUE(target);

    const QList<void *> changed{chart->Handle};
    facade.chartsWorkspaceFormSetChartsDataSource(service, &changed, target);
    EXPECT_TRUE(waitUntil([&] { return usingFirst() == target; }));
}

} // namespace

#include "ChartsSetDataSourceTest.moc"
