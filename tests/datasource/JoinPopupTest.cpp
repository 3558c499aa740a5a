// The join editor of the data-source designer against the real core,
// charts and diagram libraries: two tables made by the test, which no key
// links, dropped on the diagram of a data source over them; their join
// starts without conditions. The editor opened from the join's tag in the
// diagram, its kind chosen from the kind list and its fields picked from
// the grid's drop-down lists; the preview against the same join run on
// the fixture; a removed row, Cancel, and the join read back after the
// workspace was saved and opened again. Also the editor's own rules: the
// rows it loads, adding, deleting and moving rows, and the field columns
// following the window's width.
#include "ChartsJoinPopup.h"

#include "JoinDiagramTestSupport.h"

#include "ClientDataSet.h"
#include "DataSourcePreview.h"
#include "InplaceEditList.h"
#include "JoinTypeList.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "ZelmoraGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

using namespace libkorInterface;
using designertest::waitUntil;
using jointreetest::readTree;

namespace {

using Rows = std::vector<std::vector<QString>>;

// Each row is there to tell joins apart. On author_id = author_ref, Ada matches books 10 and 11
// and Bo matches 12, which makes 3 inner rows. Cy has no book, so only a left join shows him, as a
// fourth row. Book 13 points to author 9, who does not exist, and appears in neither. The region
// columns agree for books 10 and 12 but not for 11, so a second condition on region drops one row.
const char *const LibrarySql = "CREATE TABLE authors (author_id INTEGER, region TEXT, name TEXT);"
                               "CREATE TABLE books (book_id INTEGER, author_ref INTEGER, region TEXT, title TEXT);"
                               "INSERT INTO authors VALUES (1, 'north', 'Ada'), (2, 'south', 'Bo'), (3, 'north', 'Cy');"
                               "INSERT INTO books VALUES (10, 1, 'north', 'A1'), (11, 1, 'south', 'A2'),"
                               "  (12, 2, 'south', 'B1'), (13, 9, 'east', 'Orphan');";
// Selecting a.* before b.* gives each row 7 cells, the 3 of authors and then the 4 of books. The
// preview is compared cell by cell, so it has to deliver its columns in this same order.
const char *const InnerSql = "SELECT a.*, b.* FROM authors a JOIN books b ON a.author_id = b.author_ref";
// This gives the 3 inner rows and one more for Cy, whose four book cells are null.
const char *const LeftSql = "SELECT a.*, b.* FROM authors a LEFT JOIN books b ON a.author_id = b.author_ref";

// The function is checked on plain numbers, without a window or the core library. The flag
// remembers which column took the last odd pixel, so that repeated one-pixel changes do not all
// land on the same side.
TEST(JoinFieldColumns, WidthChangesGoToBothFieldColumnsEvenly)
{
    // lastLeft is the flag handed in and lastLeftAfter the flag expected back. For 11 more pixels
    // on {202, 202}, both columns get 5 and the left one the odd pixel, giving {208, 207} and
    // true; another 11 then favours the right and ends level at {213, 213}. For 20 fewer on {8,
    // 100}, the left can give only 3 before it reaches 5, so the right gives 17 and ends at 83.
    const struct {
        const char *what;
        TJoinFieldColumnWidths before;
        int delta;
        bool lastLeft;
        TJoinFieldColumnWidths after;
        bool lastLeftAfter;
    } cases[] = {
        {"even growth", {202, 202}, 10, false, {207, 207}, false},
        {"odd growth, the pixel to the left", {202, 202}, 11, false, {208, 207}, true},
        {"odd growth, then to the right", {208, 207}, 11, true, {213, 213}, false},
        {"even shrink", {202, 202}, -10, false, {197, 197}, false},
        {"odd shrink, the pixel from the left", {202, 202}, -11, false, {196, 197}, true},
        {"odd shrink, then from the right", {196, 197}, -11, true, {191, 191}, false},
        {"one column stops at 5, the other gives the rest", {8, 100}, -20, false, {5, 83}, false},
        {"both stop at 5", {8, 9}, -20, false, {5, 5}, false},
    };
    // The flag is passed by reference and overwritten, so each case works on its own copy and the
    // table can stay const.
    for (const auto &c : cases) {
        bool lastLeft = c.lastLeft;
        EXPECT_EQ(RedistributeJoinFieldColumns(c.before, c.delta, lastLeft), c.after) << c.what;
        EXPECT_EQ(lastLeft, c.lastLeftAfter) << c.what;
    }
}

// Every test starts with "authors" and "books" on the diagram and a join between them that has no
// conditions. A test either opens the editor itself through openPopup and drives it directly, or
// lets the designer open it modally and acts through playInEditor. Results are checked twice: in
// the join tree read back from the core library, and in the preview's rows against the same SQL
// run on the database file.
class JoinPopupTest : public jointreetest::JoinDiagramTest {
protected:
    // The order matters: makeLibrary needs the service of an open workspace, and the designer can
    // only be opened on the data source that makeLibrary adds. The ASSERT_NO_FATAL_FAILURE
    // wrappers are needed because a failed ASSERT inside a helper returns from that helper alone.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true, .objectFetcher = true}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        ASSERT_NO_FATAL_FAILURE(makeLibrary());
        ASSERT_NO_FATAL_FAILURE(openDesigner(dataSourceNamed(QStringLiteral("Library"))));
        schema = openSchema(serverNode(QStringLiteral("Library")));
        ASSERT_NE(schema, nullptr);
        // This waits for two tree changes as well as two nodes, so the designer has taken in both
        // tables before a test begins to count changes or results.
        ASSERT_TRUE(dropAndWait({"authors", "books"}));
        const QList<jointreetest::TReadNode> nodes = readTree(dataSource);
        ASSERT_EQ(nodes.size(), 2);
        // Tests that expect an empty grid or exactly the rows they add depend on this.
        ASSERT_TRUE(nodes[1].Conditions.isEmpty()) << "no key links the two tables";
    }
    void TearDown() override
    {
        // A test may have installed a chooser that refers to its own local variables, so it is
        // taken out before anything else is torn down.
        SetWorkspaceSaveFileChooser({});
        // The editor was created on the designer, so it goes first, before the base class deletes
        // the designer. The pointer is null if the test has already deleted the editor, and
        // deleting null does nothing.
        delete popup.data();
        JoinDiagramTest::TearDown();
    }

    // The fixture's database and a data source over it, which keeps its
    // connection in the workspace.
    void makeLibrary()
    {
        // The file lies in the test's documents folder, and the path is kept because handRows
        // opens the same file later.
        path = documents.filePath(QStringLiteral("library.db"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, LibrarySql, nullptr, nullptr, &error);
        // The message is copied before SQLite's buffer is freed. On success the pointer is null,
        // which a std::string cannot be built from, hence the empty text.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        // The result is checked only after the buffer is freed and the database closed, so a
        // failing statement does not leave the file open.
        ASSERT_EQ(rc, SQLITE_OK) << message;

        void *server = nullptr;
        facade.chartsWorkspaceFormPrepareImportServer(service, ccSQLITE, 0, server);
        ASSERT_NE(server, nullptr);
        TCMObject connection;
        connection.FCCHandle = server;
        {
            // The access bracket lasts as long as its block. The extra braces end the write access
            // here, before the same connection is opened for reading below.
            TCMAccessBracket bracket(connection, TCMAccessBracket::ReadWrite);
            connection.SetStringProp(0, QStringLiteral("Library"));
            connection.SetStringProp(2, QStringLiteral("Library"));
        }
        TCMObject settings;
        {
            TCMAccessBracket bracket(connection, TCMAccessBracket::Read);
            // The settings are an object of their own, reached through the connection. They get
            // their own write bracket below, where the database path is set.
            settings.FCCHandle = connection.GetObjectProp(10);
        }
        {
            TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
            settings.SetStringProp(22, path);
        }
        ASSERT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(service, nullptr, server));
        void *made = nullptr;
        void *diagram = nullptr;
        // The two handles returned here are not used further. SetUp looks the data source up again
        // by its name, which also shows that the workspace lists it.
        ASSERT_TRUE(
            facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("Library"), server, made, diagram));
    }

    // The tree holds the base table at index 0 and the joined table at index 1, and the join hangs
    // on the latter. It is read anew on each call, and value(1) yields an empty node, hence a null
    // join, if there is no second table.
    void *join() { return readTree(dataSource).value(1).Join; }

    // An editor on the data source's join, shown, its load done.
    TChartsJoinPopupForm *openPopup()
    {
        // The editor is shown without a modal loop, so the test goes on in a straight line. A
        // caller that opens a second editor deletes the first one itself. The load is checked with
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        popup = TBaseForm::Create<TChartsJoinPopupForm>(form.data());
        popup->PrepareShow(join(), service, dataSource);
        popup->show();
        EXPECT_TRUE(waitUntil([&] { return !popup->IsLoading(); }));
        return popup;
    }
    // OK, and the core library's answer.
    bool confirm(TChartsJoinPopupForm *editor)
    {
        editor->OKButton()->click();
        // The click only starts the confirmation; the modal result means something only once that
        // has ended.
        waitUntil([&] { return !editor->IsConfirming(); });
        return editor->ModalResult() == mrOk;
    }

    // Chooses a kind from the kind list, as a click on its row does.
    static void chooseKind(TChartsJoinPopupForm *editor, TCMChartsDataSourceJoinType kind)
    {
        // The list exists only after this click has opened it, so it must come before JoinTypeList
        // is asked for.
        editor->plClickableClick();
        TJoinTypeList *list = editor->JoinTypeList();
        ASSERT_NE(list, nullptr);
        // The rows follow the numbers of the kinds, starting at 1: the left join is kind 2 and
        // sits in row 1. The kind None has no row and must not be passed in.
        QWidget *row = list->Panels().at(int(kind) - 1);
        const QPointF at(row->width() / 2.0, row->height() / 2.0);
        // A release alone is sent, without a press before it. The button list is empty because no
        // button is held any more once the left one is up.
        QMouseEvent release(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(row, &release);
    }
    // Picks an entry of a field or operator column in the current row from
    // the cell's drop-down list.
    static void pick(TChartsJoinPopupForm *editor, int column, const QString &entry)
    {
        // Columns count from 0: the left field, the operator, the right field. The pick goes into
        // the current row, so a row has to be added or selected first.
        ASSERT_TRUE(designerinput::PickInJoinCell(editor, column, entry)) << entry.toStdString();
    }
    // Types text into a field column of the current row and presses Enter,
    // as the keyboard does.
    static void type(TChartsJoinPopupForm *editor, int column, const QString &text)
    {
        TZelmoraGrid *grid = editor->ConditionGrid();
        grid->setFocus();
        // The grid counts its indicator column too, if it has one, so the data column is shifted
        // by that offset.
        grid->SetCol(grid->IndicatorOffset() + column);
        grid->ShowEditor();
        auto *cell = qobject_cast<TInplaceEditList *>(grid->InplaceEditor());
        ASSERT_NE(cell, nullptr);
        // With the old text selected, the first key replaces it instead of adding to it.
        cell->selectAll();
        QTest::keyClicks(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
    }
    // The rows of the table, as texts.
    static QStringList tableRows(TChartsJoinPopupForm *editor)
    {
        TClientDataSet *data = editor->Conditions();
        QStringList rows;
        // Walking through the rows moves the current one, which the delete and move buttons act
        // on. The bookmark puts it back afterwards; an empty table has no row to mark.
        const TBookmark at = data->IsEmpty() ? TBookmark() : data->GetBookmark();
        // The three fields are joined by single blanks, so an empty right field leaves a trailing
        // blank, as in "a = ".
        for (data->First(); !data->Eof(); data->Next())
            rows << data->Fields(0)->AsString() + QLatin1Char(' ') + data->Fields(1)->AsString() + QLatin1Char(' ') +
                        data->Fields(2)->AsString();
        if (!at.isEmpty())
            data->GotoBookmark(at);
        return rows;
    }

    // Expects the preview to show the expected rows in a result after
    // shownBefore, waiting for them until the wait ends: on a busy machine
    // the result of a refresh started before (the tables the fixture put
    // on the diagram, an edit made on the way) may come first.
    void expectPreview(int shownBefore, const Rows &expected)
    {
        // The rows live outside the lambda so that, if the wait runs out, the comparison below
        // still prints the last ones that were seen.
        Rows shown;
        EXPECT_TRUE(waitUntil([&] {
            // A newer result counts only when the loading panel is gone as well. Otherwise the
            // wait simply tries again.
            if (form->Preview()->ShownResultCount() <= shownBefore || !form->Preview()->LoadingPanel()->isHidden())
                return false;
            void *dataset = form->Preview()->Dataset();
            shown = dataset ? sorted(rowsOf(dataset)) : Rows();
            return shown == expected;
        })) << "the preview showed no result after the edit, or other rows";
        EXPECT_EQ(shown, expected);
    }
    // The rows of sql run on the fixture itself.
    Rows handRows(const char *sql)
    {
        // The fixture function is looked up in the library that is already loaded. It runs the SQL
        // straight on the file, so the expected rows do not depend on the join tree or the editor.
        auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
        char *error = nullptr;
        void *dataset = get()->openSqliteQuery(path.toUtf8().constData(), sql, &error);
        EXPECT_NE(dataset, nullptr) << (error ? error : "");
        kor::stringFree(error);
        // The failure has been recorded above. Callers get no rows, which is why some of them
        // check that the expected rows are not empty.
        if (!dataset)
            return {};
        // The cells are copied into strings here, before the result set they come from is freed.
        Rows result = sorted(rowsOf(dataset));
        get()->freeResultSet(dataset);
        return result;
    }
    Rows rowsOf(void *dataset)
    {
        // Both sides of a comparison pass through this function, so they are formatted alike.
        // Nulls get a text of their own, which keeps Cy's missing book apart from an empty string.
        Rows result;
        for (qint32 row = 0; row < facade.obtainNumberOfRows(dataset); ++row) {
            std::vector<QString> cells;
            for (qint32 column = 0; column < facade.obtainNumberOfColumns(dataset); ++column)
                cells.push_back(facade.obtainDataIsNull(dataset, column, row)
                                    ? QStringLiteral("<null>")
                                    : facade.obtainDisplayData(dataset, column, row));
            result.push_back(std::move(cells));
        }
        return result;
    }
    // None of the queries orders its rows, so both sides are sorted before they are compared. The
    // argument is a copy and the caller's rows stay as they were.
    static Rows sorted(Rows rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Plays the user's part inside the editor's modal loop, once the
    // editor is shown and loaded; played says whether it ran.
    void playInEditor(std::function<void(TChartsJoinPopupForm *)> part)
    {
        // This has to be called before the editor is opened: the modal loop holds up the test's
        // own code, and only a timer still gets a turn inside it.
        played = false;
        // A part left from an earlier call would otherwise run again alongside the new one.
        user.disconnect();
        user.setInterval(50);
        QObject::connect(&user, &QTimer::timeout, [this, part] {
            // While no editor is the active modal window, or it is still loading, this tick does
            // nothing and the next one, 50 ms later, looks again.
            auto *editor = qobject_cast<TChartsJoinPopupForm *>(QApplication::activeModalWidget());
            if (played || !editor || editor->IsLoading())
                return;
            // Both are set before the part runs, because the part may process events itself and
            // the timer must not start it a second time.
            played = true;
            user.stop();
            part(editor);
        });
        user.start();
    }

    QString path;
    // It becomes null by itself when a test deletes the editor, so TearDown cannot delete it
    // twice.
    QPointer<TChartsJoinPopupForm> popup;
    QTimer user;
    bool played = false;
};

TEST_F(JoinPopupTest, AClickOnTheJoinTagOpensTheEditorWhosePickedFieldsGiveTheJoinedRows)
{
    // The count is taken before the edit, so that only results shown afterwards are accepted.
    const int shownBefore = form->Preview()->ShownResultCount();
    playInEditor([](TChartsJoinPopupForm *editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Configure Join"));
        EXPECT_EQ(editor->LeftTableLabel()->text(), QStringLiteral("authors"));
        EXPECT_EQ(editor->RightTableLabel()->text(), QStringLiteral("books"));
        EXPECT_EQ(editor->Conditions()->RecordCount(), 0);
        chooseKind(editor, ChartsDataSourceJoinTypeInner);
        EXPECT_EQ(editor->JoinType(), ChartsDataSourceJoinTypeInner);
        EXPECT_EQ(editor->JoinTypeImageName(), QStringLiteral("EDIT_JOIN_INNER"));
        // A row must exist before anything can be picked, since the picks go into the current row.
        editor->AddButton()->click();
        pick(editor, 0, QStringLiteral("authors.author_id"));
        pick(editor, 2, QStringLiteral("books.author_ref"));
        EXPECT_EQ(tableRows(editor), QStringList{QStringLiteral("authors.author_id = books.author_ref")});
        editor->OKButton()->click();
    });
    // For depth 1 and row 0 the point is (30 + 270 - 45, 30 + 24) = (255, 54), on the tag left of
    // the "books" box.
    click(joinAt(1, 0), Qt::LeftButton);
    // The view may pass the click on only after the call has returned, so the test waits until the
    // part has run and the designer has let go of the editor.
    ASSERT_TRUE(waitUntil([&] { return played && !form->JoinPopup(); }));

    EXPECT_EQ(readTree(dataSource).value(1).JoinType, qint32(ChartsDataSourceJoinTypeInner));
    EXPECT_EQ(readTree(dataSource).value(1).Conditions, QStringList{QStringLiteral("authors.author_id = books.author_ref")});
    const Rows expected = handRows(InnerSql);
    // Two empty results would also be equal, so the 3 expected rows must really be there.
    ASSERT_FALSE(expected.empty());
    expectPreview(shownBefore, expected);
}

TEST_F(JoinPopupTest, ChangingTheKindFromInnerToLeftGivesTheRowsOfTheLeftJoin)
{
    TChartsJoinPopupForm *editor = openPopup();
    // A join whose kind the core library left open shows the kind it has.
    EXPECT_EQ(editor->JoinType(), ChartsDataSourceJoinTypeLeft);
    chooseKind(editor, ChartsDataSourceJoinTypeInner);
    editor->AddButton()->click();
    pick(editor, 0, QStringLiteral("authors.author_id"));
    pick(editor, 2, QStringLiteral("books.author_ref"));
    // The count is read right before OK, which leaves out results shown while the editor was being
    // filled in.
    int shown = form->Preview()->ShownResultCount();
    ASSERT_TRUE(confirm(editor));
    expectPreview(shown, handRows(InnerSql));
    // A fresh editor has to load the join from the core library, so what it shows next cannot be
    // left over from this one.
    delete editor;

    // Opened again, it shows the join as it was written.
    editor = openPopup();
    EXPECT_EQ(editor->JoinType(), ChartsDataSourceJoinTypeInner);
    EXPECT_TRUE(editor->KindAction(ChartsDataSourceJoinTypeInner)->isChecked());
    EXPECT_EQ(tableRows(editor), QStringList{QStringLiteral("authors.author_id = books.author_ref")});
    chooseKind(editor, ChartsDataSourceJoinTypeLeft);
    EXPECT_EQ(editor->JoinTypeImageName(), QStringLiteral("EDIT_JOIN_LEFT"));
    shown = form->Preview()->ShownResultCount();
    ASSERT_TRUE(confirm(editor));
    EXPECT_EQ(readTree(dataSource).value(1).JoinType, qint32(ChartsDataSourceJoinTypeLeft));
    const Rows left = handRows(LeftSql);
    // This makes sure the data can tell the two kinds apart: Cy's row is in the left join only.
    EXPECT_NE(left, handRows(InnerSql));
    expectPreview(shown, left);
}

TEST_F(JoinPopupTest, ARemovedRowLeavesTheJoinOnTheOthers)
{
    TChartsJoinPopupForm *editor = openPopup();
    chooseKind(editor, ChartsDataSourceJoinTypeInner);
    // With both conditions only books 10 and 12 match, 2 rows in all. Taking the region condition
    // away brings book 11 back, so the preview changes visibly to 3 rows.
    const std::pair<QString, QString> rows[] = {{QStringLiteral("authors.author_id"), QStringLiteral("books.author_ref")},
                                                {QStringLiteral("authors.region"), QStringLiteral("books.region")}};
    for (const auto &[left, right] : rows) {
        editor->AddButton()->click();
        pick(editor, 0, left);
        pick(editor, 2, right);
    }
    ASSERT_TRUE(confirm(editor));
    ASSERT_EQ(readTree(dataSource).value(1).Conditions.size(), 2);
    delete editor;

    editor = openPopup();
    ASSERT_EQ(editor->Conditions()->RecordCount(), 2);
    // Delete takes the current row, so the region condition, added second, is made current first.
    editor->Conditions()->Last();
    editor->DeleteButton()->click();
    EXPECT_EQ(tableRows(editor), QStringList{QStringLiteral("authors.author_id = books.author_ref")});
    const int shown = form->Preview()->ShownResultCount();
    ASSERT_TRUE(confirm(editor));
    EXPECT_EQ(readTree(dataSource).value(1).Conditions, QStringList{QStringLiteral("authors.author_id = books.author_ref")});
    expectPreview(shown, handRows(InnerSql));
}

TEST_F(JoinPopupTest, CancelChangesNothing)
{
    const QList<jointreetest::TReadNode> before = readTree(dataSource);
    // Besides the join itself, the number of tree changes is compared, which would also reveal a
    // write that put the same values back.
    const int changes = treeChanges;
    playInEditor([](TChartsJoinPopupForm *editor) {
        chooseKind(editor, ChartsDataSourceJoinTypeFull);
        editor->AddButton()->click();
        pick(editor, 0, QStringLiteral("authors.author_id"));
        pick(editor, 2, QStringLiteral("books.author_ref"));
        editor->CancelButton()->click();
    });
    // The call returns only when the editor is closed, so the outcome can be checked at once,
    // without a wait.
    form->ShowJoinPopup(join());
    ASSERT_TRUE(played);
    EXPECT_EQ(form->JoinPopup(), nullptr) << "the designer freed the editor";
    // A change still on its way from a thread is given the chance to arrive before the counts are
    // compared; otherwise it could be missed.
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(treeChanges, changes);
    const QList<jointreetest::TReadNode> after = readTree(dataSource);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[1].JoinType, before[1].JoinType);
    EXPECT_EQ(after[1].Conditions, before[1].Conditions);
}

TEST_F(JoinPopupTest, TheEditedJoinComesBackWhenTheSavedWorkspaceIsOpenedAgain)
{
    TChartsJoinPopupForm *editor = openPopup();
    chooseKind(editor, ChartsDataSourceJoinTypeInner);
    editor->AddButton()->click();
    pick(editor, 0, QStringLiteral("authors.author_id"));
    pick(editor, 2, QStringLiteral("books.author_ref"));
    ASSERT_TRUE(confirm(editor));
    delete editor;

    const QString file = documents.filePath(QStringLiteral("Library.zbi"));
    // The chooser answers with the file directly, so saving opens no dialog that would wait for a
    // user.
    SetWorkspaceSaveFileChooser([&](QWidget *, const QString &, const QString &) { return file; });
    workspace->SaveCharts(false, true, false);
    // The file may exist before the save is complete, so the workspace must also have taken over
    // its new path.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(file) && workspace->ExternalFilePath() == file; }));
    // The designer works on the workspace's data source and goes before the workspace is closed.
    delete form.data();
    closeWorkspace();

    workspace = OpenWorkspaceStartupScreen(nullptr);
    workspace->OpenWorkspaceFile(file, nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
    // The handle comes from the new workspace. The helpers use this member, so it must be replaced
    // before the data source is looked up; openDesigner then replaces the data source handle as
    // well.
    service = workspace->FormServiceHandle();
    ASSERT_NO_FATAL_FAILURE(openDesigner(dataSourceNamed(QStringLiteral("Library"))));
    const QList<jointreetest::TReadNode> nodes = readTree(dataSource);
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[1].JoinType, qint32(ChartsDataSourceJoinTypeInner));
    EXPECT_EQ(nodes[1].Conditions, QStringList{QStringLiteral("authors.author_id = books.author_ref")});
    editor = openPopup();
    EXPECT_EQ(editor->JoinType(), ChartsDataSourceJoinTypeInner);
    EXPECT_EQ(tableRows(editor), QStringList{QStringLiteral("authors.author_id = books.author_ref")});
    delete editor;
    const int shown = form->Preview()->ShownResultCount();
    // The editor was closed without OK, so nothing has asked for new rows. The refresh produces
    // the newer result that expectPreview waits for.
    form->Preview()->RefreshData();
    expectPreview(shown, handRows(InnerSql));
}

// A value typed where a field goes compares with that value: it is kept,
// shown as typed when the editor opens again, and written back unchanged.
TEST_F(JoinPopupTest, AValueTypedBesideAFieldIsKeptShownAgainAndRun)
{
    // Of the 3 inner rows, books 11 and 12 are in the south, so 2 remain.
    const char *sql = "SELECT a.*, b.* FROM authors a JOIN books b ON a.author_id = b.author_ref AND b.region = 'south'";
    TChartsJoinPopupForm *editor = openPopup();
    chooseKind(editor, ChartsDataSourceJoinTypeInner);
    editor->AddButton()->click();
    pick(editor, 0, QStringLiteral("authors.author_id"));
    pick(editor, 2, QStringLiteral("books.author_ref"));
    editor->AddButton()->click();
    // The left column offers the fields of both tables, so a condition may begin with a field of
    // the right one.
    pick(editor, 0, QStringLiteral("books.region"));
    // The quotes are typed too: the text stands in the condition as an SQL string.
    ASSERT_NO_FATAL_FAILURE(type(editor, 2, QStringLiteral("'south'")));
    const QStringList shown{QStringLiteral("authors.author_id = books.author_ref"),
                            QStringLiteral("books.region = 'south'")};
    EXPECT_EQ(tableRows(editor), shown);
    int before = form->Preview()->ShownResultCount();
    ASSERT_TRUE(confirm(editor));
    const Rows expected = handRows(sql);
    ASSERT_EQ(expected.size(), 2u);
    expectPreview(before, expected);
    delete editor;

    editor = openPopup();
    EXPECT_EQ(tableRows(editor), shown);
    before = form->Preview()->ShownResultCount();
    // Nothing was edited this time. OK must still succeed and write the typed value back so that
    // the same 2 rows come out.
    ASSERT_TRUE(confirm(editor));
    expectPreview(before, expected);
}

TEST_F(JoinPopupTest, RowsAreAddedWithTheFirstOperatorAndMovedWithinTheTable)
{
    TChartsJoinPopupForm *editor = openPopup();
    TClientDataSet *data = editor->Conditions();
    const TColumn *operators = editor->ConditionGrid()->Column(1);
    ASSERT_NE(operators, nullptr);
    // The order counts, because a new row takes the first entry, "=".
    EXPECT_EQ(operators->PickList, (QStringList{"=", "<>", "<", "<=", ">", ">="}));
    EXPECT_TRUE(editor->ConditionGrid()->Column(0)->PickList.contains(QStringLiteral("books.title")));
    EXPECT_EQ(editor->ConditionGrid()->Column(0)->PickList, editor->ConditionGrid()->Column(2)->PickList);

    // The fields are set through the data set with short made-up names, since only the order of
    // the rows matters here and the join is never confirmed.
    for (const char *field : {"a", "b", "c"}) {
        editor->AddButton()->click();
        data->Edit();
        data->Fields(0)->SetAsString(QString::fromLatin1(field));
        data->Post();
    }
    EXPECT_EQ(tableRows(editor), (QStringList{"a = ", "b = ", "c = "}));

    // The top row does not move up, nor the bottom one down.
    data->First();
    editor->UpButton()->click();
    data->Last();
    editor->DownButton()->click();
    EXPECT_EQ(tableRows(editor), (QStringList{"a = ", "b = ", "c = "}));
    // A middle row swaps with its neighbour and stays the current row.
    data->SetRecNo(2);
    // Row "a, b, c" with b current becomes "b, a, c", and b is now record 1. Two steps down then
    // take it past a and c to record 3, which works only if the current row moves along with its
    // contents.
    editor->UpButton()->click();
    EXPECT_EQ(tableRows(editor), (QStringList{"b = ", "a = ", "c = "}));
    EXPECT_EQ(data->RecNo(), 1);
    editor->DownButton()->click();
    editor->DownButton()->click();
    EXPECT_EQ(tableRows(editor), (QStringList{"a = ", "c = ", "b = "}));
    EXPECT_EQ(data->RecNo(), 3);
    // Delete takes the current row; on an empty table it does nothing.
    editor->DeleteButton()->click();
    editor->DeleteButton()->click();
    editor->DeleteButton()->click();
    editor->DeleteButton()->click();
    // Four deletes were made on three rows; the last one found the table empty.
    EXPECT_EQ(data->RecordCount(), 0);
    // Without operators from the core library a new row compares with "=".
    editor->ConditionGrid()->Column(1)->PickList.clear();
    // Both fields are empty, so the row reads as a blank, the operator and a blank.
    editor->AddButton()->click();
    EXPECT_EQ(tableRows(editor), QStringList{QStringLiteral(" = ")});
}

TEST_F(JoinPopupTest, AJoinOfNoKindOpensAsInnerAndOKWritesInner)
{
    // Removing the join leaves it of no kind.
    rightClick(joinAt(1, 0));
    // The count is taken before the action so that the wait below sees the change it causes.
    const int before = treeChanges;
    form->JoinTree()->acRemoveJoin->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    ASSERT_EQ(readTree(dataSource).value(1).JoinType, qint32(ChartsDataSourceJoinTypeNone));

    // No kind is chosen in this test, so the inner join found at the end comes from the editor's
    // own default.
    TChartsJoinPopupForm *editor = openPopup();
    EXPECT_EQ(editor->JoinType(), ChartsDataSourceJoinTypeInner);
    EXPECT_TRUE(editor->KindAction(ChartsDataSourceJoinTypeInner)->isChecked());
    EXPECT_EQ(editor->JoinTypeImageName(), QStringLiteral("EDIT_JOIN_INNER"));
    editor->AddButton()->click();
    pick(editor, 0, QStringLiteral("authors.author_id"));
    pick(editor, 2, QStringLiteral("books.author_ref"));
    ASSERT_TRUE(confirm(editor));
    EXPECT_EQ(readTree(dataSource).value(1).JoinType, qint32(ChartsDataSourceJoinTypeInner));
}

TEST_F(JoinPopupTest, ARefusedJoinKeepsTheEditorOpenWithItsRows)
{
    TChartsJoinPopupForm *editor = openPopup();
    editor->AddButton()->click();
    pick(editor, 0, QStringLiteral("authors.author_id"));
    // The right field is left empty.
    EXPECT_FALSE(confirm(editor));
    // A refusal must lose nothing: the window stays, the half-filled row stays, and the core
    // library's join still has no condition.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(tableRows(editor), QStringList{QStringLiteral("authors.author_id = ")});
    EXPECT_TRUE(readTree(dataSource).value(1).Conditions.isEmpty());
}

TEST_F(JoinPopupTest, TheKindListMarksTheCurrentKindAndHighlightsTheRowUnderTheMouse)
{
    TChartsJoinPopupForm *editor = openPopup();
    editor->plClickableClick();
    TJoinTypeList *list = editor->JoinTypeList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Panels().size(), 4);
    const QColor selected = list->SelectedColor();
    // Kind 2, the left join, is at index 1, the same mapping that chooseKind uses.
    EXPECT_EQ(TJoinTypeList::RowColor(list->Panels().at(1)), selected) << "the join is a left join";
    EXPECT_EQ(TJoinTypeList::RowColor(list->Panels().at(0)), list->NormalColor());
    // The enter and leave events are sent to the rows directly, so the result does not depend on
    // where the real mouse pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(list->Panels().at(3), &enter);
    EXPECT_EQ(TJoinTypeList::RowColor(list->Panels().at(3)), list->HighLightColor());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list->Panels().at(3), &leave);
    EXPECT_EQ(TJoinTypeList::RowColor(list->Panels().at(3)), list->NormalColor());
    QApplication::sendEvent(list->Panels().at(1), &enter);
    EXPECT_EQ(TJoinTypeList::RowColor(list->Panels().at(1)), selected) << "the marked row stays marked";
    // Rows whose description needs three lines carry picture and title higher.
    for (int i = 0; i < 4; ++i) {
        // A lifted row has its picture at 5 - 7 = -2 and its title at 10 - 7 = 3; the others keep
        // 5 and 10.
        const int lift = list->RowLifted(i) ? 7 : 0;
        EXPECT_EQ(list->RowImage(i)->y(), 5 - lift) << i;
        EXPECT_EQ(list->RowTitle(i)->y(), 10 - lift) << i;
    }
    // The guarded pointer turns null when the list is destroyed, which may happen some time after
    // the choice, so the test waits for it.
    const QPointer<TJoinTypeList> open = list;
    list->ChooseKind(ChartsDataSourceJoinTypeRight);
    EXPECT_EQ(editor->JoinType(), ChartsDataSourceJoinTypeRight);
    ASSERT_TRUE(waitUntil([&] { return !open; })) << "the list closes";
    EXPECT_EQ(editor->JoinTypeList(), nullptr);
}

TEST_F(JoinPopupTest, WideningTheWindowWidensTheFieldColumnsAlone)
{
    TChartsJoinPopupForm *editor = openPopup();
    TZelmoraGrid *grid = editor->ConditionGrid();
    const int left = grid->Column(0)->Width;
    const int op = grid->Column(1)->Width;
    const int right = grid->Column(2)->Width;
    // An odd number is used on purpose: 11 splits into 5 and 6. Which column gets the 6 is left
    // open, so the checks below ask for a total gain of 11 and at least 5 on each side.
    editor->resize(editor->width() + 11, editor->height());
    QApplication::processEvents();
    EXPECT_EQ(grid->Column(1)->Width, op);
    EXPECT_EQ(grid->Column(0)->Width + grid->Column(2)->Width, left + right + 11);
    EXPECT_GE(std::min(grid->Column(0)->Width - left, grid->Column(2)->Width - right), 5);
    EXPECT_EQ(editor->LastWindowWidth(), editor->width());
}

} // namespace
