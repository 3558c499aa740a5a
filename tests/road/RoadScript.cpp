// The two starts of the road. The script acts only as a user can: it runs
// the windows' actions, fills in and confirms their dialogs, drags tables
// and fields where a user drops them. It reads the core library only to
// check what the user's steps made.
#include "FeatureTourHost.h"
#include "RoadScript.h"

#include "RoadConnectionSteps.h"
#include "RoadDriver.h"
#include "RoadGridSteps.h"

#include "../../libs/kor/charts/ChartDataTestHook.h"
#include "AddDataSourceDialog.h"
#include "CCZelmora.h"
#include "CMObject.h"
#include "ChartFieldWells.h"
#include "ChartsChartDesign.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsJoinPopup.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsDataSourceDesignTypes.h"
#include "ChartsNewChart.h"
#include "ChartsNewDashboard.h"
#include "ChartsUpdateTheme.h"
#include "../common/DesignerInput.h"
#include "ChartsWorkspaceDesignForm.h"
#include "Connection.h"
#include "DataSourceCriteria.h"
#include "FilterItem.h"
#include "ChartsInfoStatus.h"
#include "DataSourcePreview.h"
#include "FilterNestedListFrame.h"
#include "InplaceEditList.h"
#include "JoinDiagram.h"
#include "JoinTypeList.h"
#include "VFView.h"
#include "WDialogForm.h"
#include "WhatsNew.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraGrid.h"
#include "libmeru.h"
#include "ZelmoraProgram.h"
#include "libkor.h"
#include "libtarn.h"
#include "PasswordPrompt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <sqlite3.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <variant>

using namespace libkorInterface;

namespace road {

namespace {

// The first start types these names and the second start looks for them again, so both phases must
// share one set.
const QString DataSourceName = QStringLiteral("Sales");
const QString ChartName = QStringLiteral("Sales by Region");
const QString RenamedChartName = QStringLiteral("Revenue by Region");
const QString DashboardName = QStringLiteral("Road Board");
const QString ChartTitle = QStringLiteral("Sales above ten, by region");
// The chart's title, as the core library keeps it.
constexpr qint32 ChartTitleProperty = 20;
// The test in RoadMain.cpp spells this path out for itself, and saveAs expects the window title to
// begin with "Road"; a new name has to change in all three places.
const QString FileName = QStringLiteral("Road.zbi");
// What the chart must show: the filtered sales summed by region.
const char *const ExpectedSql = "SELECT r.region, SUM(s.amount) FROM sales s JOIN regions r ON r.region_id = s.region_id "
                                "WHERE s.amount > 10 GROUP BY r.region ORDER BY r.region";
// The chart type numbers, as ChartTypeItemClick takes them and CurrentChartType gives them back.
constexpr qint32 BarChart = 0;
constexpr qint32 LineChart = 4;
constexpr qint32 PieChart = 11;

// The temporary folder that the parent test passes in; it holds the database, the documents and
// the reports.
QString roadFolder() { return qEnvironmentVariable("ZELMORA_ROAD_DIR"); }
QString savedFile() { return roadFolder() + QStringLiteral("/documents/") + FileName; }

// The first visible workspace window, or null while the program is still starting or already
// closing. Callers therefore ask again instead of taking null for a failure at once.
TChartsWorkspaceDesignForm *workspaceWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TChartsWorkspaceDesignForm *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// Callers use the result without a check, so the name must be one of the window's actions.
QAction *action(TChartsWorkspaceDesignForm *window, const char *name)
{
    return window->WorkspaceActions()->Action(QString::fromLatin1(name));
}

// Null both when the active tab has no designer and when its designer is of another type. New
// designers open with a delay, so most callers poll this inside WaitUntil.
template <class T> T *activeDesigner(TChartsWorkspaceDesignForm *window)
{
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab());
    return designer ? qobject_cast<T *>(designer->DesignerWidget()) : nullptr;
}

// Rows as "a|b" lines, numbers written as the chart keeps them.
QStringList handRows(const QString &database, const char *sql)
{
    QStringList rows;
    sqlite3 *db = nullptr;
    // Opened read-only and directly through SQLite, so the expected rows do not depend on the core
    // library that is being checked.
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        // The error goes back as a row: the comparison with the chart then fails and its message
        // shows the reason.
        return {QStringLiteral("cannot open ") + database};
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList cells;
            // Text is taken as it is and everything else as a double with up to 15 significant
            // digits, so a whole 350 and a real 350.0 both read "350". A NULL would read "0".
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                cells << (sqlite3_column_type(statement, c) == SQLITE_TEXT
                              ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)))
                              : QString::number(sqlite3_column_double(statement, c), 'g', 15));
            rows << cells.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Uses the same number format as handRows, so that equal values give equal text on both sides. A
// value that is neither number nor text becomes an empty string.
QString cellText(const korlib::charts::ChartValue &value)
{
    if (const auto *whole = std::get_if<std::int64_t>(&value))
        return QString::number(double(*whole), 'g', 15);
    if (const auto *real = std::get_if<double>(&value))
        return QString::number(*real, 'g', 15);
    if (const auto *text = std::get_if<std::string>(&value))
        return QString::fromStdString(*text);
    return {};
}

// The chart's rows from its last fetch, sorted; empty before the first.
QStringList chartRows(void *chart)
{
    using HooksFunction = KorChartDataTestHooksFunction;
    // Looked up in libkor once, on the first call. If the library does not export the symbol,
    // hooks stays null and every call gives no rows, so the chart checks time out and fail.
    static const KorChartDataTestHooks *const hooks = [] {
        auto function = reinterpret_cast<HooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
        return function ? function() : nullptr;
    }();
    korlib::charts::ChartResult result;
    // A chart that has not fetched yet, or whose fetch failed, gives an empty list; callers keep
    // asking until the rows are right.
    if (!hooks || !hooks->chartData(chart, &result) || !result.ok)
        return {};
    QStringList rows;
    for (const auto &row : result.rows) {
        QStringList cells;
        for (const auto &value : row)
            cells << cellText(value);
        rows << cells.join(QLatin1Char('|'));
    }
    // The chart's row order is not part of the check, so the expected rows must be sorted the same
    // way before they are compared.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The road makes one data source, one chart and one dashboard, so the first of each is the one
// meant. The count is asked first, and an empty workspace gives null; that null is what WaitUntil
// waits on after the data source is made.
void *theDataSource(void *service)
{
    return CoreFacade->chartsWorkspaceFormObtainNumberOfDataSources(service, false) > 0
               ? CoreFacade->chartsWorkspaceFormObtainDataSource(service, 0, false)
               : nullptr;
}

void *theChart(void *service)
{
    return CoreFacade->chartsWorkspaceFormObtainNumberOfCharts(service) > 0
               ? CoreFacade->chartsWorkspaceFormObtainChart(service, 0)
               : nullptr;
}

void *theDashboard(void *service)
{
    return CoreFacade->chartsWorkspaceFormObtainNumberOfDashboards(service) > 0
               ? CoreFacade->chartsWorkspaceFormObtainDashboard(service, 0)
               : nullptr;
}

// Types text into a box key by key, as a user does.
void typeText(QWidget *box, const QString &text)
{
    for (const QChar character : text) {
        // The key code is 0 and only the text counts: a line edit inserts the text of a key press.
        // Unlike setText, this makes the box report the change as the user's edit.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(box, &release);
    }
}

QString chartTitle(void *chart)
{
    TCMObject object;
    object.FCCHandle = chart;
    // The read access lasts as long as this bracket, so the property is read while it is open and
    // it closes on return.
    TCMAccessBracket bracket(object, TCMAccessBracket::Read);
    return object.GetStringProp(ChartTitleProperty);
}

// ---- The steps of the first start

bool newWorkspace(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("File > New Workspace"));
    action(window, "acNewWorkspace")->trigger();
    // The start screen goes away before the workspace has to be ready, so both conditions are
    // needed before the next step acts on the window.
    ROAD_REQUIRE(WaitUntil([&] { return !window->IsStartScreenShown() && !window->PreparingWorkspace(); }),
                 QStringLiteral("the new workspace did not open"));
    ROAD_CHECK(window->TitleCap().startsWith(QStringLiteral("Untitled")), window->TitleCap());
    Screenshot(window, QStringLiteral("build-new-workspace"));

    // A new user meets the window's feature tour a moment later, and closes
    // it the way the keyboard does: Escape card after card. Finished, it
    // stays away, also when the file is opened again.
    Report::Instance().Step(QStringLiteral("the feature tour shows; Escape takes it away"));
    TFeatureTourHost *tours = window->FeatureTourHost();
    // Asked anew each time, because the host or the tour may not be there yet, or no longer.
    const auto tourShown = [tours] { return tours && tours->Tour() && tours->Tour()->isVisible(); };
    ROAD_CHECK(WaitUntil(tourShown, 5000), QStringLiteral("no feature tour over a first workspace"));
    // One Escape may only take away one card. Each press gets up to 200 ms to end the tour, and 12
    // presses bound the loop to about 2.4 seconds.
    for (int card = 0; card < 12 && tourShown(); ++card) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window->ObjectListFrame(), &escape);
        WaitUntil([&] { return !tourShown(); }, 200);
    }
    ROAD_CHECK(!tourShown(), QStringLiteral("Escape did not take the feature tour away"));
    return true;
}

// Goes through the add-data-source dialog: server type, then a new connection, then its editor.
// All of it happens in the answer, which runs while the trigger below is still waiting for the
// dialog to close.
bool newDataSourceOnANewConnection(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("New Data Source on a new SQLite connection"));
    const QString database = roadFolder() + QStringLiteral("/sales.db");
    WhenModal<TChartsAddDataSourceConnectionForm>([database](TChartsAddDataSourceConnectionForm *dialog) {
        if (!WaitUntil([dialog] { return dialog->plMainContainer->isEnabled(); })) {
            // ROAD_REQUIRE cannot be used in the answer, as it returns false from a function that
            // returns nothing. The failure is recorded by hand, and the dialog is cancelled so
            // that the waiting trigger returns.
            ROAD_CHECK(false, QStringLiteral("the dialog stayed busy"));
            dialog->SetModalResult(mrCancel);
            return;
        }
        dialog->edDataSourceName->setText(DataSourceName);
        for (QTreeWidgetItemIterator it(dialog->vtServerTypes); *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 1).toInt() == int(ccSQLITE) &&
                (*it)->data(0, Qt::UserRole + 2).toInt() == 0 && !(*it)->parent()) {
                dialog->vtServerTypes->setCurrentItem(*it);
                break;
            }
        Screenshot(dialog, QStringLiteral("build-connection-type"));
        dialog->btNextClick();
        // The next page is built after the click, so the connection form must exist and the server
        // page must be unhidden before its button is pressed.
        if (!WaitUntil([dialog] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); })) {
            ROAD_CHECK(false, QStringLiteral("no connection choice"));
            dialog->SetModalResult(mrCancel);
            return;
        }
        dialog->rbNewServer->click();
        TConnectionForm *editor = nullptr;
        if (!WaitUntil([&] {
                // Read again on each look, because choosing a new server can put another form in
                // place.
                editor = dialog->ConnectionForm();
                // Ready once its caption is its own.
                return editor && !dialog->plImportServer->isHidden() && editor->isVisible() &&
                       editor->windowTitle() == editor->TitleCap();
            })) {
            ROAD_CHECK(false, QStringLiteral("no connection editor"));
            dialog->SetModalResult(mrCancel);
            return;
        }
        editor->edConnectionName->setText(QStringLiteral("Road sales"));
        editor->rbExisting->click();
        // The database that MakeSalesDatabase filled before this process was started.
        editor->edDatabaseFile->setText(database);
        Screenshot(dialog, QStringLiteral("build-connection-editor"));
        editor->btOK->click();
        // OK may work for a while before the dialog goes. If it never does, a picture shows what
        // it complained about and Cancel ends it.
        if (!WaitUntil([dialog] { return dialog->isHidden(); })) {
            Screenshot(dialog, QStringLiteral("build-dialog-stayed-open"));
            ROAD_CHECK(false, QStringLiteral("the dialog stayed open"));
            dialog->SetModalResult(mrCancel);
        }
    });
    action(window, "acNewDataSource")->trigger();
    // Checked right after the trigger, which returns only when the dialog is done. Asking also
    // clears the record for later dialogs of this class.
    ROAD_REQUIRE(ModalWasShown("TChartsAddDataSourceConnectionForm"), QStringLiteral("no add-data-source dialog"));
    void *service = window->FormServiceHandle();
    // The data source can appear after the dialog has closed, hence the wait before its name is
    // read.
    ROAD_REQUIRE(WaitUntil([&] { return theDataSource(service) != nullptr; }), QStringLiteral("no data source made"));
    ROAD_CHECK(CoreFacade->chartsWorkspaceFormObtainDataSourceName(service, theDataSource(service)) == DataSourceName,
               QStringLiteral("the data source's name"));
    return true;
}

TSourceTreeNode *childNamed(TSourceTreeNode *parent, const QString &name, TItemType type)
{
    // A null parent gives null, so a failed lookup higher up carries through to one check.
    return parent ? TChartsDataSourceDesignForm::FindChildNodeByNameAndType(parent, name, type) : nullptr;
}

// Drags source-tree tables onto the diagram and drops them there.
bool dropTables(TChartsDataSourceDesignForm *form, const QList<TSourceTreeNode *> &tables)
{
    QList<void *> handles;
    for (TSourceTreeNode *table : tables)
        handles << table->Data.CCObject;
    // All tables go in a single drop at one point of the diagram view; the result tells whether
    // the diagram took them.
    return designerinput::DropSourceObjects(form->JoinDiagram()->View(), handles, QPointF(60, 60));
}

bool tablesOnTheDiagram(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("both tables dragged onto the data source's diagram"));
    TChartsDataSourceDesignForm *form = nullptr;
    // The tab can be active before its designer has finished preparing, and only a prepared one
    // has a usable source tree.
    ROAD_REQUIRE(WaitUntil([&] {
                     form = activeDesigner<TChartsDataSourceDesignForm>(window);
                     return form && !form->IsPreparing();
                 }),
                 QStringLiteral("the new data source did not open in its designer"));
    QString notesError;
    // The column is added before the connection is opened in the tree, so the table is first read
    // with its note column in place.
    ROAD_REQUIRE(GiveTheSalesNotes(roadFolder() + QStringLiteral("/sales.db"), notesError), notesError);
    TSourceTreeNode *connection = nullptr;
    ROAD_REQUIRE(WaitUntil([&] {
                     TSourceTreeNode *section = form->WorkspaceSectionNode();
                     // The road has made one connection so far, so the first child of the section
                     // is the right one.
                     connection = section && section->childCount() > 0 ? static_cast<TSourceTreeNode *>(section->child(0))
                                                                       : nullptr;
                     return connection != nullptr;
                 }),
                 QStringLiteral("the workspace connection is not in the source tree"));
    form->SourceTree()->setCurrentItem(connection);
    form->SourceTreeDoubleClicked(connection);
    // Opening fetches the children in the background; FetchedChild alone is not enough, as the
    // node can still be animating.
    ROAD_REQUIRE(WaitUntil([&] { return connection->Data.FetchedChild && !form->IsNodeAnimating(connection); }),
                 QStringLiteral("the connection did not open"));
    // SQLite calls the schema of the opened file "main".
    TSourceTreeNode *schema = childNamed(connection, QStringLiteral("main"), itSchema);
    ROAD_REQUIRE(schema, QStringLiteral("no schema main"));
    form->ExpandTreeNode(schema);
    ROAD_REQUIRE(WaitUntil([&] { return schema->Data.FetchedChild && !form->IsNodeAnimating(schema); }),
                 QStringLiteral("the schema did not open"));
    TSourceTreeNode *sales = childNamed(schema, QStringLiteral("sales"), itTable);
    TSourceTreeNode *regions = childNamed(schema, QStringLiteral("regions"), itTable);
    ROAD_REQUIRE(sales && regions, QStringLiteral("the tables are not listed"));
    void *service = window->FormServiceHandle();
    void *dataSource = form->DataSourceHandle();
    // Sales is dropped alone first, because the preview of a single table is checked before a join
    // exists.
    ROAD_REQUIRE(dropTables(form, {sales}), QStringLiteral("the diagram refused the sales table"));
    // The drop only starts the work; the node count of the core library tells when the table has
    // really arrived.
    ROAD_REQUIRE(WaitUntil([&] { return CoreFacade->chartsWorkspaceFormObtainJoinTreeNodeCount(service, dataSource) == 1; }),
                 QStringLiteral("sales is not on the diagram"));
    // The table has the ten rows of MakeSalesDatabase. The results of both grid steps are not
    // used: their failures are in the report, and the join can still be tested.
    SingleTablePreviewShowsItsRows(form, 10);
    EmptyNoteBesideANullNote(form);
    // With two tables and no condition yet, the diagram is left with the empty join that the next
    // step fills in.
    ROAD_REQUIRE(dropTables(form, {regions}), QStringLiteral("the diagram refused the regions table"));
    ROAD_REQUIRE(WaitUntil([&] { return CoreFacade->chartsWorkspaceFormObtainJoinTreeNodeCount(service, dataSource) == 2; }),
                 QStringLiteral("regions is not on the diagram"));
    Screenshot(window, QStringLiteral("build-tables-dropped"));
    return true;
}

bool joinFilledInThePopup(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("the empty join filled in its popup: inner, on the region"));
    TChartsDataSourceDesignForm *form = activeDesigner<TChartsDataSourceDesignForm>(window);
    ROAD_REQUIRE(form, QStringLiteral("the data-source designer is not the active tab"));
    WhenModal<TChartsJoinPopupForm>([](TChartsJoinPopupForm *editor) {
        // The popup fills its lists after it shows; a choice made earlier would meet an unfinished
        // editor.
        if (!WaitUntil([editor] { return !editor->IsLoading(); })) {
            ROAD_CHECK(false, QStringLiteral("the join popup stays loading"));
            editor->SetModalResult(mrCancel);
            return;
        }
        // The kind is chosen from the kind list, as a click on its row does.
        editor->plClickableClick();
        TJoinTypeList *kinds = editor->JoinTypeList();
        if (kinds) {
            // The rows start at 0 and the kinds at 1, so kind 1 is row 0.
            QWidget *row = kinds->Panels().at(int(ChartsDataSourceJoinTypeInner) - 1);
            const QPointF at(row->width() / 2.0, row->height() / 2.0);
            // Only the release is sent, at the middle of the row: that is the part of a click the
            // row acts on, as the check below confirms.
            QMouseEvent release(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(row, &release);
        }
        ROAD_CHECK(editor->JoinType() == ChartsDataSourceJoinTypeInner, QStringLiteral("the kind is not inner"));
        editor->AddButton()->click();
        // Cells 0 and 2 of the new condition are its two fields; the cell between them keeps what
        // it was given.
        ROAD_CHECK(designerinput::PickInJoinCell(editor, 0, QStringLiteral("sales.region_id")), QStringLiteral("sales.region_id"));
        ROAD_CHECK(designerinput::PickInJoinCell(editor, 2, QStringLiteral("regions.region_id")), QStringLiteral("regions.region_id"));
        Screenshot(editor, QStringLiteral("build-join-popup"));
        editor->OKButton()->click();
    });
    // The join's tag sits between the two tables once the diagram shows the
    // second one; until then a click finds nothing, and the user clicks
    // again.
    bool shown = false;
    for (int tries = 0; tries < 40 && !shown; ++tries) {
        // The point works out to (255, 54) in the diagram view, where the tag is expected. A
        // change to the diagram's layout has to be followed here.
        designerinput::ClickDiagram(form->JoinDiagram()->View(), QPoint(30 + 270 - 45, 30 + 24));
        // Asking clears the record, so the result is kept in shown. Forty tries of half a second
        // make about 20 seconds, within the 30 seconds the watch for the popup lasts.
        shown = WaitUntil([] { return ModalWasShown("TChartsJoinPopupForm"); }, 500);
    }
    ROAD_REQUIRE(shown, QStringLiteral("no join popup"));
    // The popup counts as shown before its answer has run, so the step waits here until it has
    // been filled in and closed.
    ROAD_REQUIRE(WaitUntil([&] { return !form->JoinPopup(); }), QStringLiteral("the join popup stayed open"));
    Screenshot(window, QStringLiteral("build-joined"));
    return true;
}

bool filterOnAmount(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("a filter on the amount"));
    TChartsDataSourceDesignForm *form = activeDesigner<TChartsDataSourceDesignForm>(window);
    ROAD_REQUIRE(form, QStringLiteral("the data-source designer is not the active tab"));
    // The filter item is made in code instead of through the editor's boxes; from there on it
    // takes the same way as a user's edit.
    TFilterNestedListFrame *filters = form->Criteria()->FilterFrame();
    // The list copies the item into a node of its own.
    TFilterItem amountOverTen(QStringLiteral("sales.amount"), DatasetFieldTypeDouble, FilterCriteriaGreaterThan,
                              QStringLiteral("10"), fvtNumber);
    filters->AddFilterItem(&amountOverTen);
    // Adding an item from code does not pass through the frame's boxes, so the change is announced
    // by hand to bring up the header's Apply.
    filters->OnFilterFrameChanged(filters);
    // The edit waits for the header's Apply.
    TChartsInfoStatusPanel *header = form->Preview()->InfoStatusPanel();
    // isVisibleTo asks whether the button would show within its header, whatever the state of the
    // windows around it.
    ROAD_REQUIRE(WaitUntil([&] { return header->ApplyButton()->isVisibleTo(header); }),
                 QStringLiteral("the header offers no Apply for the filter"));
    header->ApplyButton()->click();
    // Nothing pending means that the filter has been applied. It is "greater than", like the
    // condition in ExpectedSql, so an amount of exactly 10 would be left out.
    ROAD_CHECK(WaitUntil([&] { return !filters->PendingChanges(); }), QStringLiteral("the filter stayed pending"));
    Screenshot(window, QStringLiteral("build-filtered-data-source"));
    return true;
}

bool newBarChart(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("New Chart: a bar of the amount summed by region"));
    WhenModal<TChartsNewChartForm>([](TChartsNewChartForm *dialog) {
        dialog->edChartName->setText(ChartName);
        // Matched by its beginning, as the entry may carry more text after the name. The offered
        // entries are collected only for the failure message.
        const int index = dialog->cbDataSource->findText(DataSourceName, Qt::MatchStartsWith);
        QStringList offered;
        for (int i = 0; i < dialog->cbDataSource->count(); ++i)
            offered << dialog->cbDataSource->itemText(i);
        ROAD_CHECK(index >= 0, QStringLiteral("the data source is not offered: ") + offered.join(QStringLiteral(", ")));
        dialog->cbDataSource->setCurrentIndex(index);
        dialog->btOK->click();
    });
    action(window, "acNewChart")->trigger();
    ROAD_REQUIRE(ModalWasShown("TChartsNewChartForm"), QStringLiteral("no new-chart dialog"));
    TChartsChartDesignForm *designer = nullptr;
    // The new chart opens in a tab of its own, and the fields and wells are used only once its
    // designer says it is ready.
    ROAD_REQUIRE(WaitUntil([&] {
                     designer = activeDesigner<TChartsChartDesignForm>(window);
                     return designer && designer->IsReady();
                 }),
                 QStringLiteral("the new chart did not open in its designer"));
    void *service = window->FormServiceHandle();
    void *chart = designer->ObjectHandle();
    // Set before any field is dropped, so that the wells are those of a bar chart.
    designer->ChartTypeItemClick(BarChart);
    ROAD_REQUIRE(WaitUntil([&] { return designer->CurrentChartType() == BarChart; }), QStringLiteral("not a bar chart"));

    // The fields are dropped into the wells where the user drops them.
    void *dataSource = designer->ObtainDataSourceHandle();
    QList<void *> fields;
    CoreFacade->chartsWorkspaceFormFetchDataSourceFields(service, dataSource, ChartsFieldSortTypeDefault, fields);
    // Finds a field by its "table.column" name and gives null when the data source does not offer
    // it. Both tables have a region_id, so the column name alone would not always do.
    const auto field = [&](const QString &name) -> void * {
        for (void *f : std::as_const(fields))
            if (CoreFacade->chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, f) == name)
                return f;
        return nullptr;
    };
    void *region = field(QStringLiteral("regions.region"));
    void *amount = field(QStringLiteral("sales.amount"));
    ROAD_REQUIRE(region && amount, QStringLiteral("the data source's fields are missing"));
    TZelmoraCollectionFrame *wells = designer->FieldWells()->MetricFrame();
    // The second argument picks the well: 0 is the axis here, and 1 further down takes the values.
    wells->OnInsertCollectionItem(region, 0, 0);
    // The first field has to be in the chart before the second is dropped, so each drop is
    // confirmed in the core library and not on the screen.
    ROAD_REQUIRE(WaitUntil([&] { return CoreFacade->chartsWorkspaceFormObtainMetricChartFieldsSize(service, chart, 0) == 1; }),
                 QStringLiteral("region did not reach the axis"));
    wells->OnInsertCollectionItem(amount, 1, 0);
    ROAD_REQUIRE(WaitUntil([&] { return CoreFacade->chartsWorkspaceFormObtainMetricChartFieldsSize(service, chart, 1) == 1; }),
                 QStringLiteral("amount did not reach the values"));

    // From the database of the road this gives North|264.5, South|350 and West|352.25. East has no
    // sales, and the amounts 9, 5 and 7.5 fall to the filter.
    QStringList expected = handRows(roadFolder() + QStringLiteral("/sales.db"), ExpectedSql);
    std::sort(expected.begin(), expected.end());
    // The chart fetches in the background, so its rows are compared until they match. The message
    // is put together only after a failure and then shows the rows of that moment.
    ROAD_CHECK(WaitUntil([&] { return chartRows(chart) == expected; }),
               QStringLiteral("the chart shows %1, SQL says %2").arg(chartRows(chart).join(QLatin1Char(',')),
                                                                     expected.join(QLatin1Char(','))));
    Screenshot(window, QStringLiteral("build-bar-chart"));

    // Bar comes last on purpose: the chart is saved in this state, and the second start expects a
    // bar chart.
    for (const qint32 type : {LineChart, PieChart, BarChart}) {
        designer->ChartTypeItemClick(type);
        ROAD_CHECK(WaitUntil([&] { return designer->CurrentChartType() == type; }),
                   QStringLiteral("the chart did not switch to type %1").arg(type));
        Screenshot(window, QStringLiteral("build-chart-type-%1").arg(type));
    }
    // Switching the type must leave the fields and the filter alone, so the same rows are expected
    // again.
    ROAD_CHECK(WaitUntil([&] { return chartRows(chart) == expected; }), QStringLiteral("the bars changed"));

    Report::Instance().Step(QStringLiteral("a chart title typed in the property pane"));
    QLineEdit *titleBox = nullptr;
    ROAD_REQUIRE(WaitUntil([&] {
                     // The property pane's first box on screen is the title's.
                     titleBox = nullptr;
                     // Invisible boxes are skipped, since the pane can hold boxes that are not on
                     // screen.
                     for (QLineEdit *box : designer->RightPane()->findChildren<QLineEdit *>())
                         if (box->isVisible()) {
                             titleBox = box;
                             break;
                         }
                     return titleBox != nullptr;
                 }),
                 QStringLiteral("no title box in the property pane"));
    // The box gets the focus first, so that typing and leaving it work as an edit by the user.
    titleBox->setFocus();
    typeText(titleBox, ChartTitle);
    // Leaving the box commits the edit, as the next click elsewhere does.
    designer->PostPendingChanges();
    // The title is read back from the core library; that it shows in the box would not prove that
    // it was committed.
    ROAD_CHECK(WaitUntil([&] { return chartTitle(chart) == ChartTitle; }), QStringLiteral("the title did not reach the chart"));
    Screenshot(window, QStringLiteral("build-chart-title"));
    return true;
}

bool newDashboardWithTheChart(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("New Dashboard with the chart placed"));
    WhenModal<TChartsNewDashboardForm>([](TChartsNewDashboardForm *dialog) {
        dialog->edDashboardName->setText(DashboardName);
        dialog->btOK->click();
    });
    action(window, "acNewDashboard")->trigger();
    ROAD_REQUIRE(ModalWasShown("TChartsNewDashboardForm"), QStringLiteral("no new-dashboard dialog"));
    TChartsDashboardDesignForm *designer = nullptr;
    // A designer without its canvas cannot take a drop, so the canvas is part of the condition.
    ROAD_REQUIRE(WaitUntil([&] {
                     designer = activeDesigner<TChartsDashboardDesignForm>(window);
                     return designer && designer->CanvasView();
                 }),
                 QStringLiteral("the new dashboard did not open in its designer"));
    void *chart = theChart(window->FormServiceHandle());
    // The list is filled after the designer opens, and the chart is dragged only once it is
    // offered there.
    ROAD_REQUIRE(WaitUntil([&] { return !designer->DashboardChartList().isEmpty(); }),
                 QStringLiteral("the chart list stays empty"));
    const QPoint at(120, 100);
    // Enter, over and drop come in the order of a real drag, with the same handle and the same
    // point, so the canvas goes through its usual states.
    designer->CanvasDragEnter({chart});
    designer->CanvasDragOver(at);
    designer->CanvasDrop({chart}, at);
    Screenshot(window, QStringLiteral("build-dashboard"));
    return true;
}

bool darkChartTheme(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("Switch Theme to dark"));
    WhenModal<TChartsUpdateThemeForm>([](TChartsUpdateThemeForm *dialog) {
        Screenshot(dialog, QStringLiteral("build-theme-dialog"));
        dialog->rbDarkTheme->click();
        dialog->btOK->click();
    });
    // The dialog is answered while this call waits, so the theme can be read directly afterwards
    // without another wait.
    action(window, "acSwitchTheme")->trigger();
    ROAD_REQUIRE(ModalWasShown("TChartsUpdateThemeForm"), QStringLiteral("no theme dialog"));
    // Read from the workspace and not from the dialog, because this is the value that is saved;
    // the second start makes the same check.
    ROAD_CHECK(tarn::dv_workspaceObtainChartTheme(window->DVContextHandle()) == DVChartThemeStyleDark,
               QStringLiteral("the chart theme is not dark"));
    Screenshot(window, QStringLiteral("build-dark-charts"));
    return true;
}

// Answers the next file dialog with a file, as a user picks it.
void chooseFile(const QString &path)
{
    WhenModal("QFileDialog", [path](QWidget *widget) {
        // Typed into the name box, the way a user gives a full path.
        if (auto *name = widget->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            static_cast<QFileDialog *>(widget)->selectFile(path);
        // Called by name, because accept is a protected slot of QFileDialog.
        QMetaObject::invokeMethod(widget, "accept");
    });
}

bool saveAs(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("Save As"));
    // The watch must be in place first, since the trigger does not come back before the file
    // dialog is answered.
    chooseFile(savedFile());
    QAction *saveAs = action(window, "acSaveAs");
    // Triggering a disabled action does nothing, and the failure would then read as a missing file
    // dialog.
    ROAD_REQUIRE(saveAs->isEnabled(), QStringLiteral("Save As is disabled"));
    saveAs->trigger();
    ROAD_REQUIRE(ModalWasShown("QFileDialog"), QStringLiteral("no file dialog"));
    // The file is written before the window takes in the save's end; the
    // new name in the title shows that it has.
    ROAD_REQUIRE(WaitUntil([&] {
                     return QFile::exists(savedFile()) && window->CanClose() &&
                            window->TitleCap().startsWith(QStringLiteral("Road"));
                 }),
                 QStringLiteral("the workspace was not saved: file %1, can close %2, caption \"%3\", in the folder: %4")
                     .arg(QFile::exists(savedFile()))
                     .arg(window->CanClose())
                     .arg(window->windowTitle(), QDir(roadFolder() + QStringLiteral("/documents")).entryList().join(QLatin1Char(','))));
    ROAD_CHECK(window->TitleCap().startsWith(QStringLiteral("Road")), window->TitleCap());
    return true;
}

// A question that must not come: answered Cancel, and recorded.
void noSaveQuestion()
{
    // Not required, so the expected case, in which no dialog comes, passes quietly. The watch
    // lasts three seconds, or until the next step begins.
    WhenModal(
        "TWDialogForm",
        [](QWidget *widget) {
            ROAD_CHECK(false, QStringLiteral("a question came: ") + widget->windowTitle());
            // Cancel keeps the workspace open, so nothing is saved or lost through a question that
            // should not have come; the step that follows then fails as well.
            static_cast<TWDialogForm *>(widget)->btCancel->click();
        },
        3000, false);
}

bool closeSavedWorkspace(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("Close Workspace: saved, so nothing is asked"));
    noSaveQuestion();
    action(window, "acCloseWorkspace")->trigger();
    // The return of the start screen is the sign that the workspace has closed.
    ROAD_REQUIRE(WaitUntil([&] { return window->IsStartScreenShown(); }), QStringLiteral("the workspace stayed open"));
    Screenshot(window, QStringLiteral("build-closed"));
    return true;
}

bool reopenAndRename(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("the saved file opened again and its chart renamed"));
    chooseFile(savedFile());
    action(window, "acOpenLocalWorkspace")->trigger();
    ROAD_REQUIRE(WaitUntil([&] { return !window->IsStartScreenShown() && !window->PreparingWorkspace(); }),
                 QStringLiteral("the file did not open"));
    // The handles of the closed workspace are no longer used: both the service and the chart are
    // asked for again after the file has been opened.
    void *service = window->FormServiceHandle();
    void *chart = theChart(service);
    ROAD_REQUIRE(chart, QStringLiteral("the chart is gone"));
    // The name is edited in place in the object list, as F2 does.
    // The designers come back as tabs; the object list is the first tab.
    window->DesignerTabs()->SetActiveTab(0);
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    ROAD_REQUIRE(WaitUntil([&] {
                     // The list may not hold the chart yet, so the selection is tried again on
                     // every look until it stays.
                     list->SelectObjectByHandle(chart);
                     return list->GetSelectedObjectHandle() == chart;
                 }),
                 QStringLiteral("the chart is not in the object list"));
    list->RenameSelectedObject();
    QLineEdit *editor = nullptr;
    ROAD_REQUIRE(WaitUntil([&] {
                     if (list->IsEditing())
                         for (QLineEdit *edit : list->findChildren<QLineEdit *>())
                             if (edit->isVisible() && edit->parentWidget() &&
                                 edit->parentWidget()->objectName() == QStringLiteral("qt_scrollarea_viewport"))
                                 editor = edit;
                     return editor != nullptr;
                 }),
                 QStringLiteral("no name editor in the object list"));
    editor->setText(RenamedChartName);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return commits the edit; setting the text alone would leave the editor open and the chart
    // with its old name.
    QApplication::sendEvent(editor, &enter);
    ROAD_REQUIRE(WaitUntil([&] { return CoreFacade->chartsWorkspaceFormObtainChartName(service, chart) == RenamedChartName; }),
                 QStringLiteral("the chart was not renamed"));
    // The rename's work holds the window until it ends, and a window so held
    // refuses to close: Exit is chosen once it has ended.
    ROAD_REQUIRE(WaitUntil([&] { return !IsCriticalThreadOpen(window); }), QStringLiteral("the rename did not end"));
    // The window must now hold an unsaved change, or the Exit of the next step would have nothing
    // to ask.
    ROAD_CHECK(WaitUntil([&] { return !window->CanClose(); }), QStringLiteral("the rename is not a change to save"));
    return true;
}

bool exitAskingToSave(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("Exit: the save question, Cancel keeps everything"));
    WhenModal<TWDialogForm>([](TWDialogForm *question) {
        Screenshot(question, QStringLiteral("build-save-question"));
        question->btCancel->click();
    });
    // Noted before Exit, because a later look would not tell whether work in progress was the
    // reason that no question came.
    const bool busyAtExit = IsCriticalThreadOpen(window);
    action(window, "acClose")->trigger();
    // Waits instead of checking once, as the question can come up after the trigger has returned.
    ROAD_REQUIRE(WaitUntil([] { return ModalWasShown("TWDialogForm"); }),
                 QStringLiteral("Exit asked nothing; the window was %1 at Exit")
                     .arg(busyAtExit ? QStringLiteral("busy") : QStringLiteral("free")));
    // The condition is never true, so this is a plain pause of half a second. The question counts
    // as shown some 50 ms before it is answered, and Cancel needs time to take effect.
    WaitUntil([] { return false; }, 500);
    ROAD_REQUIRE(workspaceWindow() == window && !window->IsStartScreenShown(),
                 QStringLiteral("Cancel did not keep the workspace open"));

    Report::Instance().Step(QStringLiteral("Exit again: Save writes the file and the program ends"));
    // The first watch has been used up by the first question; a second Exit needs one of its own,
    // this time answering Yes.
    WhenModal<TWDialogForm>([](TWDialogForm *question) { question->btYes->click(); });
    action(window, "acClose")->trigger();
    // The program ends once the window has closed; the checks of the file
    // run after the message loop.
    return true;
}

bool buildRoad()
{
    Report::Instance().Step(QStringLiteral("the program starts on its start screen"));
    TChartsWorkspaceDesignForm *window = nullptr;
    // Starting can take longer than the usual 30 seconds. An open dialog also holds the road back,
    // because it would block the window's actions.
    ROAD_REQUIRE(WaitUntil(
                     [&] {
                         window = workspaceWindow();
                         return window && window->IsStartScreenShown() && !QApplication::activeModalWidget();
                     },
                     60000),
                 QStringLiteral("no start screen"));
    // A window of a usual size, for the pictures.
    window->resize(1400, 900);
    Screenshot(window, QStringLiteral("build-start-screen"));
    // Each step builds on what the one before it left, and the first that returns false ends the
    // chain. The session-password connection comes before Save As, so that it is in the file the
    // second start reads.
    return newWorkspace(window) && newDataSourceOnANewConnection(window) && tablesOnTheDiagram(window) &&
           joinFilledInThePopup(window) && filterOnAmount(window) && newBarChart(window) && newDashboardWithTheChart(window) &&
           darkChartTheme(window) && SessionPasswordConnection(window) && saveAs(window) && closeSavedWorkspace(window) && reopenAndRename(window) &&
           exitAskingToSave(window);
}

// ---- The second start: everything as it was left

bool checkReopened()
{
    Report::Instance().Step(QStringLiteral("the saved file opens from the command line"));
    TChartsWorkspaceDesignForm *window = nullptr;
    // No dialog is answered here: the path came on the command line, and the road waits until the
    // workspace is open and no question stands over it.
    ROAD_REQUIRE(WaitUntil(
                     [&] {
                         window = workspaceWindow();
                         return window && !window->IsStartScreenShown() && !window->PreparingWorkspace() &&
                                !QApplication::activeModalWidget();
                     },
                     60000),
                 QStringLiteral("the file did not open"));
    window->resize(1400, 900);
    Screenshot(window, QStringLiteral("reopen-workspace"));
    void *service = window->FormServiceHandle();
    TCCZelmora *facade = CoreFacade;

    Report::Instance().Step(QStringLiteral("every object is back"));
    void *dataSource = theDataSource(service);
    void *chart = theChart(service);
    void *dashboard = theDashboard(service);
    // Fatal, unlike the checks below, because every later call uses one of these handles.
    ROAD_REQUIRE(dataSource && chart && dashboard, QStringLiteral("an object is missing"));
    ROAD_CHECK(facade->chartsWorkspaceFormObtainDataSourceName(service, dataSource) == DataSourceName,
               QStringLiteral("the data source's name"));
    // The new name was written only by the Save at Exit, so this also proves that the second save
    // reached the file.
    ROAD_CHECK(facade->chartsWorkspaceFormObtainChartName(service, chart) == RenamedChartName,
               QStringLiteral("the chart's new name was not saved"));
    ROAD_CHECK(facade->chartsWorkspaceFormObtainJoinTreeNodeCount(service, dataSource) == 2,
               QStringLiteral("the joined tables"));
    ROAD_CHECK(tarn::dv_workspaceObtainChartTheme(window->DVContextHandle()) == DVChartThemeStyleDark,
               QStringLiteral("the chart theme is not dark"));

    Report::Instance().Step(QStringLiteral("the chart opens with its type and data"));
    // A double click on the chart in the object list opens its designer.
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    // The request to open names no object, so the chart has to be selected beforehand.
    list->SelectObjectByHandle(chart);
    emit list->OpenRequested();
    TChartsChartDesignForm *designer = nullptr;
    ROAD_REQUIRE(WaitUntil([&] {
                     designer = activeDesigner<TChartsChartDesignForm>(window);
                     return designer && designer->IsReady();
                 }),
                 QStringLiteral("the chart did not open"));
    ROAD_CHECK(designer->CurrentChartType() == BarChart, QStringLiteral("the chart type"));
    ROAD_CHECK(chartTitle(chart) == ChartTitle, QStringLiteral("the chart's title is lost: ") + chartTitle(chart));
    // Calculated from the same database. If the filter were lost, the chart would show 273.5, 355
    // and 359.75 in place of 264.5, 350 and 352.25.
    QStringList expected = handRows(roadFolder() + QStringLiteral("/sales.db"), ExpectedSql);
    std::sort(expected.begin(), expected.end());
    ROAD_CHECK(WaitUntil([&] { return chartRows(chart) == expected; }),
               QStringLiteral("the chart shows %1, SQL says %2 (the join or the filter is lost)")
                   .arg(chartRows(chart).join(QLatin1Char(',')), expected.join(QLatin1Char(','))));
    Screenshot(window, QStringLiteral("reopen-chart"));

    // The results of both steps are not used: a failure is in the report, and the program still
    // has to be led to its Exit.
    SessionPasswordNotKept(window);
    CancelledConnectionEdit(window);

    Report::Instance().Step(QStringLiteral("Exit: nothing changed, nothing asked"));
    noSaveQuestion();
    // Returns at once: if a question does come, the watch set above records it and cancels.
    action(window, "acClose")->trigger();
    return true;
}

} // namespace

int RunProgramWithScript(int argc, char **argv, const QString &phase)
{
    // Made before any timer below, since timers need an application object.
    QApplication app(argc, argv);
    Report &report = Report::Instance();
    bool scriptDone = false;
    // A first start's welcome wizard comes over the window once the window
    // is on the screen; the user does nothing before it is through.
    bool welcomed = phase != QStringLiteral("build");
    // The script starts once the program shows its window and asks nothing:
    // from inside the message loop, never from a loop the start-up runs.
    QTimer start;
    start.setInterval(100);
    QObject::connect(&start, &QTimer::timeout, [&] {
        // Looked at every 100 ms until the wizard is through, the window is visible and no modal
        // dialog is open.
        if (!welcomed || !workspaceWindow() || QApplication::activeModalWidget())
            return;
        // Stopped before the road begins: the road runs event loops of its own, in which this
        // timer would otherwise start it a second time.
        start.stop();
        const bool walked = phase == QStringLiteral("build") ? buildRoad() : checkReopened();
        // Set for a broken-off road as well. It only tells that the road came back before the
        // program ended; the failure itself is already recorded.
        scriptDone = true;
        // A road that broke off still ends the program, through its own
        // exit, dropping what it made.
        if (!walked)
            if (TChartsWorkspaceDesignForm *window = workspaceWindow()) {
                // Beginning a step also ends the watches of the one that broke off, so they cannot
                // answer the question at this Exit.
                Report::Instance().Step(QStringLiteral("the road broke off: Exit without saving"));
                // Not required, because Exit asks nothing when there is no change to save.
                WhenModal<TWDialogForm>([](TWDialogForm *question) { question->btNo->click(); }, 30000, false);
                action(window, "acClose")->trigger();
            }
    });
    // A first start greets the user with the welcome wizard before anything
    // else: through it as a user goes, keeping the light theme and sharing
    // no usage data once its countdown lets the buttons be pressed.
    if (phase == QStringLiteral("build")) {
        report.Step(QStringLiteral("the welcome wizard of a first start"));
        WhenModal<TWhatsNew>([&welcomed](TWhatsNew *wizard) {
            wizard->GoNextStep();
            wizard->GoNextStep();
            // The usage-data page is handled only if the wizard shows it; on another page its
            // button would have no meaning.
            if (wizard->CurrentStep() == wsUsageData) {
                WaitUntil([wizard] { return wizard->UsageDataStepCountdown() == 0; });
                wizard->laDontShareButtonClick();
            }
            wizard->laGetStartedButtonClick();
            // This lets the start timer begin the road. If the wizard does not come, the flag
            // stays false, the road does not start, and the three-minute limit below ends the
            // process.
            welcomed = true;
        });
    }
    start.start();
    // A road that hangs (a dialog nobody answers) is a failure, and the
    // report of it is still written.
    QTimer::singleShot(std::chrono::minutes(3), [&report, phase] {
        // Recorded under the current step, so the report tells where the road stood.
        report.Fail(QStringLiteral("the road hangs"), __FILE__, __LINE__);
        report.Write(roadFolder() + QLatin1Char('/') + phase + QStringLiteral(".log"));
        // Ends the process on the spot, without destructors or exit handlers, so the report has to
        // be written before. The parent sees the exit code 5.
        std::_Exit(5);
    });
    // Runs the program and its message loop until it closes. The timers above fire in here, and
    // the local variables they refer to stay alive meanwhile.
    const int exitCode = RunZelmoraProgram();
    // The parent test looks for exactly this step to tell a program that ended from one that hung
    // or crashed.
    report.Step(QStringLiteral("the program ends"));
    // Catches a program that closed by itself while the road was still waiting to start or was in
    // the middle of a step.
    if (!scriptDone)
        report.Fail(QStringLiteral("the program ended before the road did"), __FILE__, __LINE__);
    if (exitCode != 0)
        report.Fail(QStringLiteral("exit code %1").arg(exitCode), __FILE__, __LINE__);
    if (phase == QStringLiteral("build")) {
        QFile file(savedFile());
        const bool read = file.open(QIODevice::ReadOnly);
        // A file that cannot be read counts as empty text, so it fails the same check as a file
        // without the new name.
        const QByteArray text = read ? file.readAll() : QByteArray();
        if (!text.contains(RenamedChartName.toUtf8()))
            report.Fail(QStringLiteral("Save at Exit did not write the new name"), __FILE__, __LINE__);
    }
    // Written last, so that the failures found after the message loop are in it too.
    report.Write(roadFolder() + QLatin1Char('/') + phase + QStringLiteral(".log"));
    // Only the program's own exit code goes back. Failures of the road do not change it; the
    // parent finds them in the report.
    return exitCode;
}

} // namespace road
