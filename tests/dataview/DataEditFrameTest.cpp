// The data viewer over real libkor result sets: SQLite tables and queries
// opened by libkor's test fixtures, and in-memory MongoDB results for the
// dataset stack.
#include "DataEditFrameFixture.h"
#include "../common/PseudoTranslation.h"
#include "TreeViewVirtualNestedListFrame.h"
#include "TreeViewVirtualNestedListRow.h"
#include "DataEditImageView.h"
#include "ZelmoraControls.h"

#include <QLineEdit>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWheelEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace {


// The tests drive a real data viewer frame the way its host would and check what comes out of it:
// cell values, painted text, view state and rows read back from the SQLite file. Most bind a
// result set with SetCCDataset, Refresh or the fixture's show, act on the frame or its dataset,
// then read the grid, a view or the database. Host callbacks have to be in place before the action
// that fires them, and posts are awaited through an optional Outcome that waitFor polls while it
// runs events. Dialogs end up in a hook that answers from a variable, so the answer has to be set
// first. Tests that change the global ZelmoraOptions copy it beforehand, build a viewer of their
// own and put the copy back at the end.
const char *PeopleTable = "CREATE TABLE people(id INTEGER PRIMARY KEY, name TEXT, city TEXT);"
                          "INSERT INTO people VALUES (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome'), (3, 'Cy', 'Lima');";

// --- Save then act ------------------------------------------------------------------

TEST_F(DataEditFrameTest, SaveThenActOutcomes)
{
    struct Case {
        const char *name;
        bool edit;
        int answer; // the question's answer: 6 apply, 7 discard, 2 cancel
        Outcome outcome;
        const char *nameInDatabase; // of row 1 afterwards
        // Cancel and discard both leave Ann in the database, so this flag is what tells them
        // apart: after cancel the cached edit is still there, after discard it is gone.
        bool stillPending;
    };
    // Outcome holds success first and use of the dataset second. Cancel fails without touching the
    // dataset, {false, false}; having nothing to save and discarding both succeed without a post,
    // {true, false}; of these cases, applying alone gives {true, true} and writes Anna.
    const Case cases[] = {
        {"no changes", false, 2, {true, false}, "Ann", false},
        {"cancel", true, 2, {false, false}, "Ann", true},
        {"discard", true, 7, {true, false}, "Ann", false},
        {"applied", true, 6, {true, true}, "Anna", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The DROP lets the script run again over a database that already holds the table, where a
        // bare CREATE TABLE would fail. Each case therefore starts with Ann in row 1, whatever the
        // case before it wrote.
        const std::string path = database(std::string("DROP TABLE IF EXISTS people;") + PeopleTable);
        TCCDataset *dataset = show(sqliteTable(path, "people"));
        // The callback looks up the displayed dataset's handle when the post runs, not here, so it
        // writes whichever result set is shown at that moment.
        postThroughLibkor();
        if (c.edit)
            editCell(dataset, 1, "name", "Anna");
        // The fixture's hook returns this member when the dialog comes up, so it must be set
        // before the click. The question list is emptied for a similar reason: it grows across the
        // loop, and the count below is meant for one case.
        answer = c.answer;
        questions.clear();
        std::optional<Outcome> outcome;
        // Set before the click because the outcome may come during NextPageClick or later from the
        // event loop. waitFor covers both: it returns at once if the value is already there and
        // otherwise runs events until it is.
        frame->OnNextPageClickDone = [&](bool success, bool used) { outcome = Outcome{success, used}; };
        frame->NextPageClick();
        waitFor(outcome);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(*outcome, c.outcome);
        EXPECT_EQ(questions.size(), c.edit ? 1u : 0u);
        // The value is read from the file, not from the dataset, because a cached edit would show
        // Anna in the dataset even when nothing was posted.
        EXPECT_EQ(query(path, "SELECT name FROM people WHERE id = 1"), c.nameInDatabase);
        EXPECT_EQ(frame->CCDatasetForDisplay()->GetCachedUpdateContentChanged(), c.stillPending);
    }
}

TEST_F(DataEditFrameTest, TheQuestionNamesTheNumberOfPendingRecords)
{
    const std::string path = database(PeopleTable);
    TCCDataset *dataset = show(sqliteTable(path, "people"));
    // One cell in each of the three records is changed, so the question has to speak of 3 records.
    // No post callback is needed, since the answer 2 cancels before anything is written.
    for (int record = 1; record <= 3; ++record)
        editCell(dataset, record, "city", "X");
    answer = 2;
    // The second argument decides whether the user is asked. Tests that pass false get their post
    // carried out although the answer still stands at 2, which would have cancelled it; with true
    // the question appears once.
    frame->SaveDataset(false, true);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Pending Records");
    // The hook gathers label and button texts in one list, so the sentence and both button
    // captions are looked up in the same place, whatever their order in the dialog.
    EXPECT_TRUE(questions[0].texts.contains(
        "There are 3 pending records. Do you want to apply these changes to the database?"));
    EXPECT_TRUE(questions[0].texts.contains("Apply Changes to 3 Records"));
    EXPECT_TRUE(questions[0].texts.contains("Discard"));
}

// Under a translation that brackets every catalogue entry, the paging,
// record and view bars and the question about pending records show no word
// of their own.
TEST_F(DataEditFrameTest, ThePagingBarAndItsQuestionShowOnlyCatalogueTexts)
{
    // Declared before the new frame and alive until the test body ends, so it covers the bars
    // drawn at the start as well as the question raised further down.
    TPseudoTranslation translation;
    // The frame reads its texts when it is made.
    delete frame;
    // The dialog hook from SetUp still works with this frame, because it refers to the fixture and
    // not to the frame deleted above. TearDown deletes the replacement, so the member must point
    // at a live frame or null when the test ends.
    frame = new TDataEditFrame(nullptr, nullptr);
    frame->resize(900, 500);
    // The Create flags have to be set before DrawPageRecordViewControls, which builds the bars
    // they ask for. A flag left out would leave that part of the bars unchecked.
    frame->CreatePageControls = true;
    frame->CreatePageUseLimitControls = true;
    frame->CreateRecordControls = true;
    frame->CreateViewControls = true;
    frame->DrawPageRecordViewControls();
    QStringList found;
    for (QWidget *bar : {frame->PanelBottom2, frame->PanelPageControls, frame->PanelRecordControls})
        found += TPseudoTranslation::UntranslatedTexts(bar);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();

    const std::string path = database(PeopleTable);
    TCCDataset *dataset = show(sqliteTable(path, "people"));
    for (int record = 1; record <= 2; ++record)
        editCell(dataset, record, "city", "1");
    answer = 2;
    frame->SaveDataset(false, true);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(TPseudoTranslation::IsTranslated(questions[0].title)) << questions[0].title.toStdString();
    for (const QString &text : questions[0].texts)
        EXPECT_TRUE(TPseudoTranslation::IsTranslated(text)) << text.toStdString();
}

// --- Posting ------------------------------------------------------------------------

TEST_F(DataEditFrameTest, APostThatWritesNothingIsAFailureAndKeepsTheEdits)
{
    struct Case {
        const char *name;
        bool setAction;
    };
    for (const Case c : {Case{"no action", false}, Case{"failing action", true}}) {
        SCOPED_TRACE(c.name);
        const std::string path = database(std::string("DROP TABLE IF EXISTS people;") + PeopleTable);
        TCCDataset *dataset = show(sqliteTable(path, "people"));
        // The frame outlives the loop pass, so the callback is cleared each time before the case
        // decides whether to set one. The first case thus runs with no callback at all, the second
        // with one that reports failure.
        frame->OnActionPostAll = nullptr;
        if (c.setAction)
            frame->OnActionPostAll = [] { return false; };
        editCell(dataset, 2, "name", "Bobby");
        std::optional<Outcome> outcome;
        frame->NGrid->CUAfterDatasetDoneEvent = [&](bool success, bool used) { outcome = Outcome{success, used}; };
        frame->SaveDataset(false, false);
        waitFor(outcome);
        ASSERT_TRUE(outcome.has_value());
        // A failed post gives {false, true}, unlike a cancelled question, which gives {false,
        // false}. The second flag therefore says that the dataset was put to use, not that
        // anything was written.
        EXPECT_EQ(*outcome, (Outcome{false, true}));
        // Once the failure is reported the frame must no longer count itself as posting, although
        // the edits are still pending.
        EXPECT_FALSE(frame->PostRunning());
        EXPECT_TRUE(frame->CCDatasetForDisplay()->GetCachedUpdateContentChanged());
        // The dataset is fetched again from the frame, so the check holds for what the user sees
        // after the failure. Bobby in the dataset and Bob in the file together show that the edit
        // was kept and not written.
        TCCDataset *shown = frame->CCDatasetForDisplay();
        shown->GotoMyBookmark(2);
        EXPECT_EQ(shown->FieldByName("name")->AsString(), "Bobby");
        EXPECT_EQ(query(path, "SELECT name FROM people WHERE id = 2"), "Bob");
    }
}

TEST_F(DataEditFrameTest, EditedCellsAndAnAddedRowSurviveSaveAndReopen)
{
    const std::string path = database(PeopleTable);
    void *handle = sqliteTable(path, "people");
    TCCDataset *dataset = show(handle);
    // No model object here: the row is added with the test's holder.
    dataset->OnInsert = [&] { CoreFacade->addRowToDataset(handle, &holder); };
    postThroughLibkor();
    editCell(dataset, 1, "city", "Bergen");
    editCell(dataset, 3, "name", "Cyd");
    dataset->Append();
    dataset->FieldByName("id")->SetAsString("4");
    dataset->FieldByName("name")->SetAsString("Dee");
    dataset->FieldByName("city")->SetAsString("Kyiv");
    dataset->Post();
    // The count is of records, not cells: two edited rows and one added row make 3, although five
    // cells were set. The changes must still be cached afterwards, because the save below is
    // expected to use the dataset and write them.
    EXPECT_EQ(frame->PostAllUnsavedRecords(), 3);
    std::optional<Outcome> outcome;
    frame->NGrid->CUAfterDatasetDoneEvent = [&](bool success, bool used) { outcome = Outcome{success, used}; };
    frame->SaveDataset(false, false);
    waitFor(outcome);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, (Outcome{true, true}));

    // A second result set is opened over the same file, so the four rows counted here come from
    // the database and not from the cache of the first one.
    TCCDataset *reopened = show(sqliteTable(path, "people"));
    ASSERT_EQ(reopened->RecordCount(), 4);
    // The helper joins columns with commas and rows with bars, so one comparison covers both
    // edits, the new row and the untouched Bob.
    EXPECT_EQ(query(path, "SELECT id, name, city FROM people ORDER BY id"),
              "1,Ann,Bergen|2,Bob,Rome|3,Cyd,Lima|4,Dee,Kyiv");
}

// --- Paging -------------------------------------------------------------------------

// The host makes the paging bar before its query runs; the page-setting
// hint follows the dataset the run brings.
TEST_F(DataEditFrameTest, PageSettingHintNamesWhatTheShownDatasetHolds)
{
    // The bar is drawn and updated while no dataset is bound, so both calls have to cope with
    // that, and the hint cannot be settled at this point.
    frame->CreatePageControls = true;
    frame->DrawPageRecordViewControls();
    frame->UpdatePageRecordViewControls();
    // The type goes from collection to table and back. The third case shows that the hint is
    // worked out afresh each time and does not stick at the value of the last change.
    struct Case {
        const char *name;
        TCCConnType type;
        const char *hint;
    } const cases[] = {
        {"a collection", ccMONGODB, "Limit Document Setting"},
        {"a table", ccPGSQL, "Limit Record Setting"},
        {"a collection again", ccMONGODB, "Limit Document Setting"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With a single column the flat value list is split into rows of one, so this result has
        // two records.
        show(resultSet(c.type, {{"_id", DatasetFieldTypeString, 24, 1}}, {"1", "2"}));
        // This stands for the end of a successful query run in the host, the moment when the hint
        // has to catch up with the dataset just bound.
        frame->SetupControlsForQueryThreadDone(true);
        EXPECT_EQ(frame->btPageSetting->toolTip(), c.hint);
    }
}

TEST_F(DataEditFrameTest, PageEditTakesTheNumberAndAsksTheHostOnce)
{
    frame->CreatePageControls = true;
    frame->DrawPageRecordViewControls();
    // A known starting page makes 007 a real change. If the page already were 7, Return would
    // count as an unchanged number and the host would not be called.
    frame->Page = 1;
    int calls = 0;
    frame->OnNoOfPagesEnterDone = [&](bool success, bool used) {
        ++calls;
        EXPECT_TRUE(success);
        EXPECT_FALSE(used);
    };
    frame->show();
    QLineEdit *edit = frame->edNoOfPages;
    edit->setText("007");
    // Return reads the text as a number and writes it back in plain form: 007 becomes page 7 and
    // the text 7. The host hears of it once, with success true and the dataset unused, as there
    // was nothing to save.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(frame->Page, 7);
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(calls, 1);
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(calls, 1) << "an unchanged number saves nothing and calls nobody";
    // setText goes around the key filter, which is how letters get into the field here. On Return
    // they fall back to page 1 instead of leaving the page at 7.
    edit->setText("abc");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(frame->Page, 1) << "text that is not a number counts as 1";

    // Only digits and Backspace are typed into the field.
    edit->setText("1");
    // end(false) puts the cursor behind the 1 without selecting it. A selection would be replaced
    // by the next digit, giving 5 instead of 15, and the Backspace step would then prove nothing.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("a- "));
    EXPECT_EQ(edit->text(), "1") << "letters, signs and spaces are dropped";
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(edit->text(), "15");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "1");
}

// --- Column settings -------------------------------------------------------------------

TEST_F(DataEditFrameTest, NewColumnsGetTheCappedFitAndRowIdHidesOnTablesOnly)
{
    // The body value of 200 letters is there to make its natural fit wider than the default column
    // width, so that the cap decides for one column while the short ones keep their own fit.
    const std::string path = database(
        "CREATE TABLE notes(id INTEGER, body TEXT);"
        "INSERT INTO notes VALUES (1, '" + std::string(200, 'w') + "');");
    // The frame gets only a pointer to this local table model, and the fixture deletes the frame
    // after the test body has ended. That is why CMBase is set back to null on the last line.
    TCMTable table;
    for (bool isTable : {true, false}) {
        SCOPED_TRACE(isTable ? "table" : "query result");
        // Both passes open the same table, so the row id column is in the result both times. What
        // differs is CMBase: with a table model the column is hidden, without one it stays
        // visible.
        frame->CMBase = isTable ? &table : nullptr;
        // Settings kept from the first pass would be restored in the second, and the columns would
        // no longer be new. Clearing the list makes RestoreCurrentColProps give them their initial
        // width again.
        frame->ColProps().Clear();
        frame->SetCCDataset(sqliteTable(path, "notes"));
        frame->RestoreCurrentColProps();
        TZelmoraGrid *grid = frame->NGrid;
        ASSERT_GE(grid->ColumnCount(), 3);
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            TColumn *column = grid->Column(i);
            const bool rowId = column->FieldName.toUpper() == "ROWID";
            EXPECT_EQ(column->Visible, !(rowId && isTable)) << column->FieldName.toStdString();
            // A hidden column takes no room and keeps its width for later.
            const int width = grid->ColWidths(i + grid->IndicatorOffset());
            // A visible column is measured in the grid. A hidden one takes 0 there, so its
            // remembered Width is compared instead; in both cases the value is the smaller of the
            // content's fit and the default width.
            EXPECT_EQ(column->Visible ? width : column->Width,
                      std::min(grid->CalcColWidth(i), frame->DefaultColumnWidth()))
                << column->FieldName.toStdString();
            if (!column->Visible)
                EXPECT_EQ(width, 0) << column->FieldName.toStdString();
        }
    }
    frame->CMBase = nullptr;
}

TEST_F(DataEditFrameTest, RecordViewKeepsItsNavigationGridNarrowAndATablesRowIdOffIt)
{
    const std::string path = database("CREATE TABLE notes(id INTEGER, body TEXT);"
                                      "INSERT INTO notes VALUES (1, 'one'), (2, 'two');");
    // A host that knows the rows are a table's without a table model.
    frame->HideRowIdColumn = true;
    frame->SetCCDataset(sqliteTable(path, "notes"));
    frame->resize(1000, 500);
    frame->show();
    QCoreApplication::processEvents();
    frame->SetViewMode(vmForm);
    QCoreApplication::processEvents();
    TZelmoraGrid *navigation = frame->NavigationGrid;
    // Without this flag the loop would pass just as well if the result had no row id column, and
    // the hiding would go untested.
    bool sawRowId = false;
    for (int i = 0; i < navigation->ColumnCount(); ++i)
        if (navigation->Column(i)->FieldName.toUpper() == "ROWID") {
            sawRowId = true;
            EXPECT_FALSE(navigation->Column(i)->Visible);
            EXPECT_EQ(navigation->ColWidths(i + navigation->IndicatorOffset()), 0);
        }
    EXPECT_TRUE(sawRowId);
    // The limit follows the frame's width: at 1000 it is 333 by integer division. The next line
    // keeps the panel from being squeezed below its own minimum to meet it.
    EXPECT_LE(frame->PanelFormViewLeft->width(), frame->width() / 3);
    EXPECT_GE(frame->PanelFormViewLeft->width(), frame->PanelFormViewLeft->minimumWidth());
}

TEST_F(DataEditFrameTest, NavigationGridChoiceIsKeptOnlyFromTheRecordView)
{
    const std::string path = database("CREATE TABLE notes(id INTEGER, body TEXT);"
                                      "INSERT INTO notes VALUES (1, 'one');");
    frame->SetCCDataset(sqliteTable(path, "notes"));
    frame->show();
    ASSERT_TRUE(TDataEditFrame::StoredShowNavigationGrid()); // nothing stored: shown
    // Outside the record view the choice is ignored and not stored.
    frame->SetShowNavigationGrid(false);
    EXPECT_TRUE(TDataEditFrame::StoredShowNavigationGrid());
    frame->SetViewMode(vmForm);
    EXPECT_TRUE(frame->ShowNavigationGrid());
    frame->SetShowNavigationGrid(false);
    EXPECT_FALSE(frame->ShowNavigationGrid());
    EXPECT_FALSE(TDataEditFrame::StoredShowNavigationGrid());
    // The record view opens the next time as the user left it.
    frame->SetViewMode(vmGrid);
    frame->SetViewMode(vmForm);
    EXPECT_FALSE(frame->ShowNavigationGrid());
    // Besides checking the way back, this leaves the stored choice as the test found it, with the
    // navigation grid shown.
    frame->SetShowNavigationGrid(true);
    EXPECT_TRUE(TDataEditFrame::StoredShowNavigationGrid());
}

TEST_F(DataEditFrameTest, TextCellsOfAnSqliteResultShowTheirValues)
{
    // SQLite hands text columns over as memos; the grid must show the text,
    // not a "(WIDEMEMO)" marker in every cell.
    const std::string path = database(
        "CREATE TABLE people(id INTEGER, name TEXT);"
        "INSERT INTO people VALUES (1, 'Ann Lee'), (2, 'Bob Stone');");
    for (const bool query : {false, true}) {
        SCOPED_TRACE(query ? "query" : "table");
        // The query returns the name alone, the table every column, so both ways of opening a
        // result are checked for text that arrives as a memo.
        frame->SetCCDataset(query ? sqliteQuery(path, "SELECT name FROM people ORDER BY id")
                                  : sqliteTable(path, "people"));
        frame->NGrid->resize(600, 200);
        // The recorder stands in for a screen and notes the strings drawn on it. It takes the
        // grid's size after the resize, and the check is on what the user would see, not on the
        // field's value, which could be right while the cell shows the marker.
        TextRecorder drawn(frame->NGrid->size());
        frame->NGrid->render(&drawn);
        EXPECT_TRUE(drawn.strings().contains(QStringLiteral("Ann Lee"))) << drawn.strings().join('|').toStdString();
        EXPECT_FALSE(drawn.strings().contains(QStringLiteral("(WIDEMEMO)")));
    }
}

TEST_F(DataEditFrameTest, ColumnSettingsComeBackWithTheNextResult)
{
    const std::string path = database(PeopleTable);
    frame->SetCCDataset(sqliteQuery(path, "SELECT id, name, city FROM people"));
    TZelmoraGrid *grid = frame->NGrid;
    // Columns are numbered from 0, while the grid's width methods also count the indicator in
    // front of them. Column(i) therefore goes with ColWidths(i + offset), and mixing the two would
    // measure the neighbour.
    const int offset = grid->IndicatorOffset();
    grid->SetColWidths(1 + offset, 222);
    // Moving column 2 to the front turns id, name, city into city, id, name. The width of 222 was
    // given to name before the move, so it has to travel with the column and not stay with
    // position 1.
    grid->MoveColumn(2, 0); // city first
    frame->SaveCurrentColProps();
    // Binding a second result stands for running the query again. Saving must come before it and
    // restoring after it, since the settings are read from the columns shown and applied to the
    // new ones.
    frame->SetCCDataset(sqliteQuery(path, "SELECT id, name, city FROM people"));
    frame->RestoreCurrentColProps();
    EXPECT_EQ(grid->Column(0)->FieldName, "city");
    // The column is searched by field name, so a wrong order and a lost width show up as separate
    // failures.
    int nameColumn = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == "name")
            nameColumn = i;
    ASSERT_GE(nameColumn, 0);
    EXPECT_EQ(grid->ColWidths(nameColumn + offset), 222);
}

TEST_F(DataEditFrameTest, SizeAllColumnsToFitWithoutShrinkOnlyGrows)
{
    const std::string path = database(PeopleTable);
    frame->SetCCDataset(sqliteQuery(path, "SELECT id, name, city FROM people"));
    TZelmoraGrid *grid = frame->NGrid;
    const int offset = grid->IndicatorOffset();
    // One column starts far wider than its content and one far narrower. With false the 400 stays
    // and the 3 grows to the fit; with true the 400 comes down to the fit as well.
    grid->SetColWidths(0 + offset, 400);
    grid->SetColWidths(1 + offset, 3);
    frame->SizeAllColumnsToFit(false);
    EXPECT_EQ(grid->ColWidths(0 + offset), 400);
    EXPECT_EQ(grid->ColWidths(1 + offset), grid->CalcColWidth(1));
    frame->SizeAllColumnsToFit(true);
    EXPECT_EQ(grid->ColWidths(0 + offset), grid->CalcColWidth(0));
}

TEST_F(DataEditFrameTest, SetColumnWidthTakesOnlyAWholeWidthAboveZero)
{
    const std::string path = database(PeopleTable);
    frame->SetCCDataset(sqliteQuery(path, "SELECT id, name, city FROM people"));
    TZelmoraGrid *grid = frame->NGrid;
    const int offset = grid->IndicatorOffset();
    grid->SetCol(1 + offset);
    const int before = grid->ColWidths(1 + offset);
    const int other = grid->ColWidths(0 + offset);
    struct Case {
        const char *name;
        int result; // 1 OK, 2 Cancel
        const char *typed;
        int width;
    };
    // Of the six cases one changes the width: OK with 120. Cancel drops the same number, and text,
    // nothing, 0 and -5 are refused even with OK, so the earlier width stays.
    const Case cases[] = {{"cancelled", 2, "120", before}, {"letters", 1, "wide", before}, {"empty", 1, "", before},
                          {"zero", 1, "0", before},        {"negative", 1, "-5", before},  {"a width", 1, "120", 120}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same width, so the initial text expected in the dialog is the
        // same and no case leans on the result of the one before.
        grid->SetColWidths(1 + offset, before);
        QString initial, title;
        // This takes the place of the fixture's hook until TearDown restores the saved one. It
        // plays the user: it notes the title and the initial text, types the case's text and
        // closes the dialog with the case's result.
        SetModalDialogHook([&](QDialog &dialog) {
            title = dialog.windowTitle();
            // Line edits hidden on their own account are passed over, so the text goes into the
            // one on offer. isHidden is the right question here, since isVisible is also false for
            // every child of a dialog that has not been shown yet.
            for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
                if (!edit->isHidden()) {
                    initial = edit->text();
                    edit->setText(QString::fromUtf8(c.typed));
                }
            return c.result;
        });
        frame->SetColumnWidth();
        EXPECT_EQ(title, "Set Column Width");
        EXPECT_EQ(initial, QString::number(before)) << "the dialog starts from the current column's width";
        EXPECT_EQ(grid->ColWidths(1 + offset), c.width);
        EXPECT_EQ(grid->ColWidths(0 + offset), other) << "only the current column is a target";
    }
}

// --- Poster notifications and the navigator --------------------------------------------

// The record a running post hands its two notifications: two 32-bit numbers
// and the statement's UTF-8 text at offset 8.
struct PosterRecord {
    // The meaning of the pair depends on the notification. For an executed statement it is the
    // number finished and the total; for an error the second number is the failing row counted
    // from 0, so 2 stands for record 3.
    qint32 first;
    qint32 second;
    const char *query;
};
// The frame receives the record as an untyped pointer and reads it by layout. Two 32-bit numbers
// take 8 bytes, and the pointer has to follow without a gap.
static_assert(offsetof(PosterRecord, query) == 8);

TEST_F(DataEditFrameTest, PosterNotificationsReportShareStatementAndFailingRow)
{
    const std::string path = database(PeopleTable);
    show(sqliteTable(path, "people"));
    QStringList captions, messages;
    QList<bool> errors;
    frame->OnActionUpdateCaption = [&](TCCDataset *, const QString &caption) { captions << caption; };
    frame->OnActionUpdateStatusBar = [&](TCCDataset *, const QString &message, bool isError) {
        messages << message;
        errors << isError;
    };
    // The host callbacks may come through the event queue instead of straight from the
    // notification. Several passes also deliver events that were queued by an earlier pass, so the
    // checks come after this call.
    auto drain = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    struct Case {
        qint32 finished, total;
        const char *caption;
    };
    // The caption is the share finished, rounded down: 2 of 5 gives 40, 1 of 3 gives 33. A total
    // of 0 must not be divided by and counts as 100%.
    for (const Case &c : {Case{2, 5, "40% -- "}, Case{1, 3, "33% -- "}, Case{5, 5, "100% -- "}, Case{0, 0, "100% -- "}}) {
        captions.clear();
        messages.clear();
        errors.clear();
        // Å takes two bytes in UTF-8, so a message decoded one byte at a time would differ from
        // the expected text. Plain ASCII could not show that.
        const PosterRecord record{c.finished, c.total, "UPDATE people SET name = 'Å' WHERE id = 1"};
        frame->OnCSDatasetPosterExecuted(frame, QStringLiteral("CSDatasetPosterExecuted"), nullptr,
                                         const_cast<PosterRecord *>(&record), nullptr);
        drain();
        EXPECT_EQ(captions, QStringList{c.caption}) << c.finished << "/" << c.total;
        EXPECT_EQ(messages, QStringList{QString::fromUtf8("UPDATE people SET name = 'Å' WHERE id = 1")});
        EXPECT_EQ(errors, QList<bool>{false});
    }

    messages.clear();
    errors.clear();
    // The dataset is put on record 1 first, so standing on record 3 afterwards can only come from
    // the error notification.
    frame->CCDatasetForDisplay()->GotoMyBookmark(1);
    const PosterRecord failed{0, 2, "DELETE FROM people WHERE id = 3"};
    frame->OnCSDatasetPosterError(frame, QStringLiteral("CSDatasetPosterError"), nullptr,
                                  const_cast<PosterRecord *>(&failed), nullptr);
    drain();
    EXPECT_EQ(messages, QStringList{"DELETE FROM people WHERE id = 3"});
    EXPECT_EQ(errors, QList<bool>{true});
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 3) << "the dataset stands on the failing row";
}

TEST_F(DataEditFrameTest, NavigatorRefreshAsksTheHostAndLeavesTheDatasetAlone)
{
    const std::string path = database(PeopleTable);
    TCCDataset *dataset = show(sqliteTable(path, "people"));
    // Record 2 is neither the first nor the last, so a refresh that reopened or rewound the
    // dataset would be seen in RecNo below.
    dataset->GotoMyBookmark(2);
    int refreshes = 0;
    frame->OnNavigatorRefresh = [&] { ++refreshes; };
    TTovelDBNavigator *navigator = frame->TovelDBNavigator1;
    EXPECT_TRUE(navigator->Button(nbRefresh)->isEnabled());
    // BtnClick returns false when the button's own action is held back. The host is called in its
    // place, which is why the dataset object and its current record are the same afterwards.
    EXPECT_FALSE(navigator->BtnClick(nbRefresh)) << "the navigator's own action is stopped";
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(frame->CCDatasetForDisplay(), dataset);
    EXPECT_EQ(dataset->RecNo(), 2);
    frame->OnNavigatorRefresh = nullptr;
    EXPECT_FALSE(navigator->BtnClick(nbRefresh)) << "without a host callback nothing happens";
    EXPECT_EQ(refreshes, 1);

    // Without a dataset the host can still be asked for one.
    frame->OnNavigatorRefresh = [&] { ++refreshes; };
    delete frame;
    // This frame is not given a dataset, yet the refresh button has to be enabled and reach the
    // callback. The counter runs on from the first frame, so the expected total is 2.
    frame = new TDataEditFrame(nullptr, nullptr);
    frame->OnNavigatorRefresh = [&] { ++refreshes; };
    EXPECT_TRUE(frame->TovelDBNavigator1->Button(nbRefresh)->isEnabled());
    frame->TovelDBNavigator1->BtnClick(nbRefresh);
    EXPECT_EQ(refreshes, 2);
}

// Over a real SQLite table: delete asks first, and one Post writes every
// cached change to the database.
TEST_F(DataEditFrameTest, NavigatorDeleteAsksAndPostWritesEveryCachedEdit)
{
    const std::string path = database(PeopleTable);
    TCCDataset *dataset = show(sqliteTable(path, "people"));
    postThroughLibkor();
    TTovelDBNavigator *navigator = frame->TovelDBNavigator1;
    // Post is disabled until something is cached; the two edits that follow enable it together
    // with Cancel.
    EXPECT_FALSE(navigator->Button(nbPost)->isEnabled());
    editCell(dataset, 1, "city", "Bergen");
    editCell(dataset, 3, "name", "Cyd");
    EXPECT_TRUE(navigator->Button(nbPost)->isEnabled());
    EXPECT_TRUE(navigator->Button(nbCancel)->isEnabled());

    QStringList asked;
    // This local hides the fixture's member of the same name. The delete question goes through the
    // message dialog hook, not the modal dialog hook, and the lambda holds the variable by
    // reference, so changing it further down changes the next reply.
    int answer = zplatform::mrCancel;
    const auto saved = zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
        asked << text;
        return answer;
    });
    dataset->GotoMyBookmark(2);
    navigator->BtnClick(nbDelete);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Delete record?")});
    answer = zplatform::mrOk;
    // The position is set again before the second try, so the row to delete does not depend on
    // where the cancelled try left the dataset.
    dataset->GotoMyBookmark(2);
    navigator->BtnClick(nbDelete);
    zplatform::SetMessageDialogHook(saved);
    EXPECT_EQ(asked.size(), 2);

    std::optional<Outcome> outcome;
    frame->NGrid->CUAfterDatasetDoneEvent = [&](bool success, bool used) { outcome = Outcome{success, used}; };
    // One click sends three cached changes: the edits of rows 1 and 3 and the deletion of row 2.
    // The query at the end finds Ann with Bergen and Cyd, and Bob is gone.
    EXPECT_TRUE(navigator->BtnClick(nbPost));
    waitFor(outcome);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->success);
    EXPECT_EQ(query(path, "SELECT id, name, city FROM people ORDER BY id"), "1,Ann,Bergen|3,Cyd,Lima");
}

// --- Views ----------------------------------------------------------------------------

TEST_F(DataEditFrameTest, JsonViewShowsEveryRowAndFollowsTheCaret)
{
    const std::string path = database(PeopleTable);
    frame->SetCCDataset(sqliteQuery(path, "SELECT id, name FROM people ORDER BY id"));
    frame->SetViewMode(vmJson);
    EXPECT_EQ(frame->ViewMode(), vmJson);
    TEEMemo *memo = frame->JsonViewMemo();
    // The memo's text is taken by pointer and length, so the comparison covers every byte,
    // including the CRLF line ends and the blank line between documents.
    const QByteArray text(memo->GetTextPointer(), memo->GetTextLength());
    EXPECT_EQ(text, QByteArray("// 1\r\n{\r\n  \"id\": 1,\r\n  \"name\": \"Ann\"\r\n}\r\n"
                               "\r\n// 2\r\n{\r\n  \"id\": 2,\r\n  \"name\": \"Bob\"\r\n}\r\n"
                               "\r\n// 3\r\n{\r\n  \"id\": 3,\r\n  \"name\": \"Cy\"\r\n}\r\n"));
    const QList<qint64> &positions = frame->JsonViewDocumentPositionList();
    ASSERT_EQ(positions.size(), 3);
    // Entry 1 of the list belongs to the second document, and a caret one position beyond it
    // already counts as being in the third. Moving the caret therefore moves the dataset to record
    // 3.
    frame->JsonViewMemoSelectionChanged(positions[1] + 1, 0);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 3);
    // The other direction: moving the record has to carry the caret along. The expected place
    // comes from the same position list, with the text's length as its limit.
    frame->GoToRecord(2);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 2);
    EXPECT_EQ(memo->GetCurrentPosition(), JsonViewCaretForRecord(positions, 2, text.size()));
}

TEST_F(DataEditFrameTest, AnEmptyResultReadsNoDocument)
{
    const std::string path = database(PeopleTable);
    // The ids run from 1 to 3, so the condition matches no row, but the result still has its
    // column. The view has to write its placeholder instead of reading a record that is not there.
    frame->SetCCDataset(sqliteQuery(path, "SELECT id FROM people WHERE id > 99"));
    frame->SetViewMode(vmJson);
    TEEMemo *memo = frame->JsonViewMemo();
    EXPECT_EQ(QByteArray(memo->GetTextPointer(), memo->GetTextLength()), QByteArray("// No Document"));
}

// The rows-per-page panel, opened with its button: read from the right,
// the caption against the page buttons, the edit just left of it, the
// "Limit records" box just left of the edit.
TEST_F(DataEditFrameTest, TheRowsPerPagePanelReadsBoxEditCaption)
{
    frame->CreatePageControls = true;
    frame->CreatePageUseLimitControls = true;
    frame->DrawPageRecordViewControls();
    frame->SetCCDataset(sqliteTable(database(PeopleTable), "people"));
    frame->UpdatePageRecordViewControls();
    frame->show();
    // The panel is opened by a real click, so the frame must be shown and the bar updated
    // beforehand.
    QTest::mouseClick(frame->btPageSetting, Qt::LeftButton);
    QWidget *panel = frame->PanelNoOfRows;
    ASSERT_TRUE(panel->isVisible());
    QLabel *caption = nullptr;
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->text().startsWith(QStringLiteral("records per page")))
            caption = label;
    ASSERT_NE(caption, nullptr);
    const QRect box = frame->cbNoOfRows->geometry(), edit = frame->edNoOfRows->geometry(),
                text = caption->geometry();
    // QRect::right() is left plus width minus 1, the last pixel inside. The panel's last pixel is
    // therefore width() - 1, and two neighbours touch when right() + 1 of one equals left() of the
    // other.
    EXPECT_EQ(text.right(), panel->width() - 1) << "the caption ends at the panel's right edge";
    EXPECT_TRUE(caption->alignment() & Qt::AlignRight);
    EXPECT_EQ(edit.right() + 1, text.left()) << "the edit just left of the caption";
    EXPECT_EQ(box.right() + 1, edit.left()) << "the box just left of the edit";
}

// The dark theme as the user sees the panes: the side panes' tab captions
// readable on their strip, the record view's chooser bar, the picture pane
// and its button strip, the tree view and the JSON view all dark; the
// picture's size in aqua in either theme.
TEST_F(DataEditFrameTest, TheDarkThemeDarkensEveryPaneAndThePictureSizeIsAqua)
{
    const TZelmoraOptions saved = ZelmoraOptions;
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        const bool dark = theme == themeDark;
        SCOPED_TRACE(dark ? "dark" : "light");
        // The option is set before the viewer is built, because the viewer takes its theme from
        // it. The fixture's frame was already made in SetUp, so each pass creates a viewer of its
        // own.
        ZelmoraOptions.ZelmoraTheme = theme;
        TDataEditFrame viewer(nullptr, nullptr);
        viewer.resize(900, 600);
        // A host's window gives its controls the theme's colours too.
        if (dark)
            ApplyDarkThemeToControl(&viewer);
        viewer.show();
        QLabel *size = viewer.PanelEditorImage->laImageSize;
        TextRecorder label(size->size());
        size->render(&label);
        EXPECT_EQ(label.colorOf(size->text()), QColor(0, 255, 255)) << "aqua";
        if (!dark)
            continue;
        TextRecorder strip(viewer.FTabControl->size());
        viewer.FTabControl->render(&strip);
        // The strip is rendered into a recorder and the colour is looked up by the caption drawn.
        // JSON is not the active tab, and a lightness of at least 160 out of 255 keeps it readable
        // on the dark strip.
        const QColor caption = strip.colorOf(QStringLiteral("JSON"));
        EXPECT_GE(caption.lightness(), 0xA0) << "an inactive tab reads on the dark strip: " << caption.name().toStdString();

        viewer.SetShowActiveEditor(5);
        QApplication::processEvents();
        const QImage picture = viewer.PanelEditorImage->grab().toImage();
        const QWidget *left = viewer.PanelEditorImage->PanelEditorImageLeft;
        // Both samples lie 3 pixels above the bottom edge, one in the middle of the button strip
        // and one near the right edge of the picture pane. The two areas have different greys,
        // 0x38 and 0x28, so a strip painted like the pane would fail.
        EXPECT_EQ(picture.pixelColor(left->width() / 2, picture.height() - 3), QColor(0x38, 0x38, 0x38));
        EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() - 3), QColor(0x28, 0x28, 0x28));

        viewer.SetCCDataset(sqliteTable(database(PeopleTable), "people"));
        viewer.SetViewMode(vmForm);
        QApplication::processEvents();
        QWidget *top = viewer.PanelFormViewGridTop;
        const QImage bar = top->grab().toImage();
        EXPECT_EQ(bar.pixelColor(bar.width() - 3, bar.height() / 2), QColor(0x28, 0x28, 0x28)) << "the chooser's bar";

        // The tree and the JSON view are checked over a document result, bound after the record
        // view has been checked on the table.
        viewer.SetCCDataset(resultSet(ccMONGODB, {{"_id", DatasetFieldTypeString, 24, 1}, {"v", DatasetFieldTypeString, 8, 1}},
                                      {"1", "x"}));
        for (const TViewMode view : {vmTree, vmJson}) {
            SCOPED_TRACE(int(view));
            viewer.SetViewMode(view);
            QApplication::processEvents();
            QWidget *pane = view == vmTree ? viewer.PanelTreeView : viewer.PanelJsonView;
            const QImage shown = pane->grab().toImage();
            // One pixel from the middle of the pane is held to an upper bound of 80 out of 255, so
            // any dark ground passes and a light one fails.
            const QColor ground = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            EXPECT_LT(ground.lightness(), 0x50) << ground.name().toStdString();
        }
    }
    // The options are global to the process, so leaving the dark theme in place would change what
    // later tests build.
    ZelmoraOptions = saved;
}

// The wheel over a memo of the record view scrolls it by one line a turn,
// down or up with the wheel, and the record around it stays put; over a
// memo with nothing to scroll the record moves by the wheel's distance.
TEST_F(DataEditFrameTest, TheWheelOverARecordMemoScrollsItOneLineATurn)
{
    // Sixty lines are far more than the memo can show, so it has something to scroll. The many
    // other text fields in the table make the record itself taller than the 300 pixel frame.
    QString lines;
    for (int i = 0; i < 60; ++i)
        lines += QStringLiteral("line %1\n").arg(i);
    const std::string path = database("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT, a TEXT, b TEXT, c TEXT, "
                                      "d TEXT, e TEXT, f TEXT, g TEXT, h TEXT);"
                                      "INSERT INTO notes(id, body, a) VALUES (1, '" + lines.toStdString() + "', 'x');");
    frame->resize(700, 300);
    frame->show();
    frame->SetCCDataset(sqliteTable(path, "notes"));
    frame->SetViewMode(vmForm);
    QTest::qWait(50);
    std::vector<TDBMemo *> memos;
    for (QWidget *editor : frame->EditArray)
        if (auto *memo = dynamic_cast<TDBMemo *>(editor))
            memos.push_back(memo);
    ASSERT_GE(memos.size(), 2u) << "text fields are memos";
    TDBMemo *long_ = nullptr, *empty = nullptr;
    for (TDBMemo *memo : memos)
        (memo->toPlainText().startsWith("line 0") ? long_ : empty) = memo;
    ASSERT_NE(long_, nullptr);
    ASSERT_NE(empty, nullptr);
    QScrollBar *box = frame->PanelFormView->verticalScrollBar();
    // The record's layout comes through the event loop, later on a busy machine.
    QTest::qWaitFor([&] { return box->maximum() > 0 && long_->verticalScrollBar()->maximum() > 0; }, 10000);
    ASSERT_GT(box->maximum(), 0) << "the record is taller than its view";
    // In Qt a wheel notch is an angle delta of 120, negative for scrolling down. Wheel events of a
    // scroll area belong to its viewport, so that is the target, and sendEvent delivers at once,
    // so the scroll bars can be read right after the call.
    const auto turn = [](QWidget *target, int delta) {
        QWidget *at = target;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
            at = area->viewport();
        const QPointF local(at->width() / 2.0, at->height() / 2.0);
        QWheelEvent wheel(local, at->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(at, &wheel);
    };
    frame->PanelFormView->ensureWidgetVisible(long_);
    // Taken after ensureWidgetVisible, which may itself scroll the record. An earlier reading
    // would make that movement look like an effect of the wheel.
    const int boxAt = box->value();
    QScrollBar *memoBar = long_->verticalScrollBar();
    ASSERT_GT(memoBar->maximum(), 0);
    // The memo's bar goes from 0 to 1 here, then to 2 and back to 1 with the next two turns. A
    // memo that moved several lines a notch, or ignored the direction, would miss one of the two
    // checks.
    turn(long_, -120);
    EXPECT_EQ(memoBar->value(), 1) << "one line down";
    turn(long_, -120);
    turn(long_, 120);
    EXPECT_EQ(memoBar->value(), 1) << "one line down twice, one up";
    EXPECT_EQ(box->value(), boxAt) << "the record stays put";

    box->setValue(0);
    frame->PanelFormView->ensureWidgetVisible(empty);
    const int before = box->value();
    // There must be room left below. At the maximum the expected value would equal the current
    // one, and the last check would pass without any movement.
    ASSERT_LT(before, box->maximum());
    turn(empty, -120);
    EXPECT_EQ(box->value(), std::min(box->maximum(), before + 120)) << "the record moves by the wheel's distance";
}

TEST_F(DataEditFrameTest, ViewModesSwitchPanelsAndBars)
{
    frame->CreatePageControls = true;
    frame->CreateRecordControls = true;
    frame->DrawPageRecordViewControls();
    // isVisible is true only when the parents are shown as well, so without this each bar would
    // count as hidden in every mode.
    frame->show();
    const std::string path = database(PeopleTable);
    frame->SetCCDataset(sqliteTable(path, "people"));
    struct Case {
        TViewMode mode;
        bool pageBar, recordBar;
    };
    // The paging bar goes with the grid and JSON views, the record bar with the form and tree
    // views. The grid comes last, so its bars are checked as a return from another view and not as
    // the starting state.
    for (const Case &c : {Case{vmForm, false, true}, Case{vmTree, false, true}, Case{vmJson, true, false},
                          Case{vmGrid, true, false}}) {
        frame->SetViewMode(c.mode);
        EXPECT_EQ(frame->ViewMode(), c.mode);
        EXPECT_EQ(frame->PanelPage->isVisible(), c.pageBar) << int(c.mode);
        EXPECT_EQ(frame->PanelRecordControls->isVisible(), c.recordBar) << int(c.mode);
    }
    frame->SetViewMode(vmForm);
    EXPECT_EQ(frame->EditArray.size(), 4u) << "rowid, id, name, city";
}

// --- The MongoDB dataset stack ----------------------------------------------------------

TEST_F(DataEditFrameTest, TheStackShowsLevelsAndClosesAboveOnly)
{
    const std::vector<KorFixtureColumn> documents{{"_id", DatasetFieldTypeString, 24, 1},
                                                  {"tags", DatasetFieldTypeString, 50, 1}};
    // Values are listed row by row: document a1 with a two-element array and a2 with an empty one.
    // The two further result sets play the levels opened from such cells.
    void *root = resultSet(ccMONGODB, documents, {"a1", "[\"x\",\"y\"]", "a2", "[]"});
    const std::vector<KorFixtureColumn> elements{{"tags", DatasetFieldTypeString, 10, 1}};
    void *level1 = resultSet(ccMONGODB, elements, {"x", "y"});
    void *level2 = resultSet(ccMONGODB, elements, {"z"});
    frame->Refresh(root);
    ASSERT_EQ(frame->CCDatasets().size(), 1u);
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), root);
    EXPECT_EQ(frame->ObtainCurrentColProps(), &frame->ColProps()) << "the root's settings are the main list";

    frame->PushStackedDataset(level1);
    frame->PushStackedDataset(level2);
    ASSERT_EQ(frame->CCDatasets().size(), 3u);
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), level2);

    // The address of a local serves as a handle that no dataset in the stack has. Showing it falls
    // back to the root, while closing above it must leave the stack alone.
    int unknown = 0;
    frame->ShowStackedDataset(&unknown);
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), root) << "an unknown handle shows the root";

    frame->CloseStackedDatasetsAbove(level2);
    EXPECT_EQ(frame->CCDatasets().size(), 3u) << "nothing lies above the top";
    frame->CloseStackedDatasetsAbove(&unknown);
    EXPECT_EQ(frame->CCDatasets().size(), 3u);

    frame->ShowStackedDataset(level1);
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), level1);
    // Level 2 lies above level 1 and is closed; level 1 itself stays, so the stack goes from 3 to
    // 2 and ends with the handle that was named.
    frame->CloseStackedDatasetsAbove(level1);
    ASSERT_EQ(frame->CCDatasets().size(), 2u);
    EXPECT_EQ(frame->CCDatasets().back()->CCHandle(), level1);

    // Switching to JSON changes what is displayed but not the stack. Level 1 must survive it,
    // since the grid shows it again on the way back.
    frame->SetViewMode(vmJson);
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), root) << "the JSON view shows whole documents";
    frame->SetViewMode(vmGrid);
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), level1) << "the grid goes back to the top level";
}

// A top-level field added to a document in the tree is a new column of the
// result: the grid shows it as soon as the view goes back to the grid.
TEST_F(DataEditFrameTest, AFieldAddedInTheTreeIsAGridColumnBackInTheGrid)
{
    const std::vector<KorFixtureColumn> documents{{"_id", DatasetFieldTypeString, 24, 1},
                                                  {"k", DatasetFieldTypeString, 10, 1}};
    frame->show();
    show(resultSet(ccMONGODB, documents, {"65a000000000000000000001", "1", "65a000000000000000000002", "2"}));
    ASSERT_EQ(frame->NGrid->ColumnCount(), 2);
    frame->SetViewMode(vmTree);
    TTreeViewVirtualNestedList *list = frame->TreeViewFrame()->List();
    ASSERT_NE(list->Root(), nullptr);
    const int fields = list->Root()->ChildNodesCount();
    // With -1 the new node goes to the end, so it is found at the index that equalled the number
    // of children before.
    list->InsertChildDataNode(list->Root(), -1, false);
    list->EndEdit();
    ASSERT_EQ(list->Root()->ChildNodesCount(), fields + 1);
    auto *added = static_cast<TTreeViewVirtualNestedListDataNode *>(list->Root()->GetChildNodeAtIndex(fields));
    added->SetKey(QStringLiteral("tier"));
    added->SetValue(QStringLiteral("gold"));
    // Key and value were set from code, so the tree's change is announced by hand. It has to
    // happen before the switch to the grid, which is where the new column must turn up.
    list->DoTreeViewChange();

    frame->SetViewMode(vmGrid);
    ASSERT_EQ(frame->NGrid->ColumnCount(), 3);
    // Fetched after the switch, when the result has grown from 2 columns to 3. Record 1 carries
    // the new value, and record 2 gives empty text for a field its document does not have.
    TCCDataset *dataset = frame->CCDatasetForDisplay();
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("tier")->AsString(), QStringLiteral("gold"));
    dataset->GotoMyBookmark(2);
    EXPECT_TRUE(dataset->FieldByName("tier")->AsString().isEmpty()) << "the other document lacks the field";
}

// The tree shows the current document, wherever the record was moved: in
// the grid before the switch, or by the record buttons in the tree view.
TEST_F(DataEditFrameTest, TheDocumentTreeFollowsTheCurrentRecord)
{
    const std::vector<KorFixtureColumn> documents{{"_id", DatasetFieldTypeString, 24, 1},
                                                  {"k", DatasetFieldTypeString, 10, 1}};
    frame->show();
    TCCDataset *dataset = show(resultSet(ccMONGODB, documents, {"d1", "1", "d2", "2", "d3", "3"}));
    // The id is read from the tree's own nodes, not from the dataset, so it tells which document
    // the tree shows. The two placeholder texts let a failure say whether the tree or just the
    // field was absent.
    const auto shownId = [&]() -> QString {
        TTreeViewVirtualNestedListDataNode *root = frame->TreeViewFrame()->List()->Root();
        if (!root)
            return QStringLiteral("<no tree>");
        for (int i = 0; i < root->ChildNodesCount(); ++i)
            if (root->Child(i)->Key() == QLatin1String("_id"))
                return root->Child(i)->Value();
        return QStringLiteral("<no _id>");
    };
    frame->SetViewMode(vmTree);
    EXPECT_EQ(shownId(), QStringLiteral("d1"));

    struct Case {
        const char *move;
        TViewMode during;
        std::function<void()> act;
        const char *id;
    };
    // The moves run on from one another: record 3, then first, last and previous, which ends on 2,
    // and finally record 2 picked in the grid.
    for (const Case &c : {Case{"third row picked in the grid", vmGrid, [&] { dataset->GotoMyBookmark(3); }, "d3"},
                          Case{"first record button", vmTree, [&] { dataset->First(); }, "d1"},
                          Case{"last record button", vmTree, [&] { dataset->Last(); }, "d3"},
                          Case{"previous record button", vmTree, [&] { dataset->Prior(); }, "d2"},
                          Case{"second row picked in the grid", vmGrid, [&] { dataset->GotoMyBookmark(2); }, "d2"}}) {
        SCOPED_TRACE(c.move);
        // The view changes only when the case needs another one. The button cases thus stay in the
        // tree throughout, and the tree has to follow the record without a switch to rebuild it.
        if (frame->ViewMode() != c.during)
            frame->SetViewMode(c.during);
        c.act();
        if (frame->ViewMode() != vmTree)
            frame->SetViewMode(vmTree);
        EXPECT_EQ(shownId(), QString::fromLatin1(c.id));
        // RowIndex counts from 0 and RecNo from 1.
        EXPECT_EQ(frame->TreeViewFrame()->RowIndex(), dataset->RecNo() - 1);
    }
}

TEST_F(DataEditFrameTest, AnArrayCellOpensAsALevelAndTheBreadcrumbLeadsBack)
{
    const std::vector<KorFixtureColumn> documents{{"_id", DatasetFieldTypeString, 24, 0},
                                                  {"orders", DatasetFieldTypeString, 0, 0}};
    // The first array has two elements and the second has one, so the number of rows in an opened
    // level tells which document it came from.
    void *root = resultSet(ccMONGODB, documents,
                           {"a1", R"([{"sku":"p1","qty":2},{"sku":"p2","qty":5}])", "a2", R"([{"sku":"p3"}])"});
    frame->Refresh(root);
    TZelmoraGrid *grid = frame->NGrid;
    const int offset = grid->IndicatorOffset();
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_TRUE(frame->PanelBreadCrumbView->isHidden()) << "one level needs no breadcrumbs";
    frame->CCDatasetForDisplay()->GotoMyBookmark(1);
    // Opening works on the current cell, so both the record and the column have to be set first.
    // Column 1 is orders, and the grid's numbering adds the indicator.
    grid->SetCol(1 + offset);
    frame->ExpandArrayCellAsArrayDataset();

    ASSERT_EQ(frame->CCDatasets().size(), 2u);
    TCCDataset *level = frame->CCDatasetForDisplay();
    EXPECT_EQ(level, frame->CCDatasets().back());
    ASSERT_EQ(level->RecordCount(), 2);
    QStringList rows;
    // Each object in the array becomes a record and its keys become fields, so the two elements
    // read as p1=2 and p2=5.
    for (int record = 1; record <= 2; ++record) {
        level->GotoMyBookmark(record);
        rows << level->FieldByName("sku")->AsString() + "=" + level->FieldByName("qty")->AsString();
    }
    EXPECT_EQ(rows, (QStringList{"p1=2", "p2=5"}));
    EXPECT_EQ(frame->ObtainStackedDatasetsKey(), "orders");
    ASSERT_NE(frame->ObtainCurrentColProps(), nullptr) << "the level gets column settings of its own";
    EXPECT_NE(frame->ObtainCurrentColProps(), &frame->ColProps());

    EXPECT_FALSE(frame->PanelBreadCrumbView->isHidden());
    QStringList crumbs;
    for (QToolButton *button : frame->FBreadCrumbButtonList)
        crumbs << button->text();
    EXPECT_EQ(crumbs, (QStringList{"Result", "orders"}));

    // A refresh with the top level's handle rebuilds the whole stack.
    frame->Refresh(level->CCHandle());
    // The handle passed was the top level's, yet the stack begins with the root and has both
    // levels again. A stack restarted from that handle would have a single entry.
    ASSERT_EQ(frame->CCDatasets().size(), 2u);
    EXPECT_EQ(frame->CCDatasets().front()->CCHandle(), root);

    frame->FBreadCrumbButtonList.front()->click();
    ASSERT_EQ(frame->CCDatasets().size(), 1u);
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), root);
    // The levels exist in the frame and in libkor alike. Closing them in the frame alone would
    // leave libkor with a level that no longer has a view.
    EXPECT_EQ(CoreFacade->obtainStackedDatasetsCount(root), 1) << "libkor closed the level too";
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 1);
    EXPECT_EQ(grid->Column(grid->Col() - offset)->FieldName, "orders") << "back on the cell it was opened from";
    EXPECT_FALSE(frame->PanelBreadCrumbView->isHidden()) << "the bar stays once an array was opened";
    ASSERT_EQ(frame->FBreadCrumbButtonList.size(), 1u);
    EXPECT_EQ(frame->FBreadCrumbButtonList.front()->text(), "Result");
    // The remaining button stands for the level already shown, so a click on it has nothing to
    // close. Both the handle and the current record must stay as they were.
    QTest::mouseClick(frame->FBreadCrumbButtonList.front(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frame->CCDatasetForDisplay()->CCHandle(), root) << "the level shown stays";
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 1);

    // The second document's array: the grid shows its single element.
    frame->CCDatasetForDisplay()->GotoMyBookmark(2);
    grid->SetCol(1 + offset);
    frame->ExpandArrayCellAsArrayDataset();
    ASSERT_EQ(frame->CCDatasets().size(), 2u);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 1);
    frame->CollapseArrayDatasetAtRoot();
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 2);
}

// A new viewer's grid shows numbers and takes edits as the options say:
// thousands grouped or not, the separators of the user's choice, and the
// chosen colour for edited cells even in the light theme.
TEST_F(DataEditFrameTest, ANewViewersGridFollowsTheGridOptions)
{
    const std::string path = database("CREATE TABLE sums(total REAL); INSERT INTO sums VALUES (1234567.5);");
    const TZelmoraOptions saved = ZelmoraOptions;
    const struct {
        bool grouped;
        const char *shown;
    } cases[] = {{false, "1234567.5"}, {true, "1,234,567.5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        ZelmoraOptions.ShowThousandsSeparator = c.grouped;
        // With the locale's format off, the expected strings can name a comma and a point without
        // depending on the machine that runs the test.
        ZelmoraOptions.UseLocaleNumberFormat = false;
        ZelmoraOptions.GridEditColor = 0x00FF00;
        // The options are read by a new viewer, so one is built after they are set in each pass.
        // The fixture's frame dates from before the change.
        TDataEditFrame viewer(nullptr, nullptr);
        viewer.resize(600, 300);
        viewer.SetCCDataset(sqliteQuery(path, "SELECT total FROM sums"));
        viewer.NGrid->resize(500, 200);
        TextRecorder drawn(viewer.NGrid->size());
        viewer.NGrid->render(&drawn);
        EXPECT_TRUE(drawn.strings().contains(QString::fromLatin1(c.shown))) << drawn.strings().join('|').toStdString();
        EXPECT_EQ(viewer.NGrid->EditColor, TColor(0x00FF00));
    }
    ZelmoraOptions = saved;
}

// Both grids of a new viewer draw their rows at the options' row height, or
// higher where the data font needs more.
TEST_F(DataEditFrameTest, BothGridsTakeTheOptionsRowHeightOrWhatTheFontNeeds)
{
    const std::string path = database("CREATE TABLE t(a TEXT); INSERT INTO t VALUES ('x'), ('y');");
    const TZelmoraOptions saved = ZelmoraOptions;
    const struct {
        // The first two cases let the option decide, with 22 and 30. The third keeps 22 but asks
        // for a font of 40, so that the font decides.
        int rowHeight;
        int fontSize; // 0: the grid's own
    } cases[] = {{22, 0}, {30, 0}, {22, 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowHeight << " / " << c.fontSize);
        ZelmoraOptions.DefaultRowHeight = c.rowHeight;
        ZelmoraOptions.GridFontSize = c.fontSize;
        TDataEditFrame viewer(nullptr, nullptr);
        viewer.resize(600, 300);
        viewer.SetCCDataset(sqliteQuery(path, "SELECT a FROM t"));
        // At a zoom of 1 the row heights are unscaled and can be compared directly with the
        // option.
        ASSERT_DOUBLE_EQ(viewer.NGrid->ZoomRatio, 1.0);
        // A row needs the font's height plus 4 pixels. The larger of that and the option is
        // expected in both grids, so they stay alike.
        const int needed = QFontMetrics(viewer.NavigationGrid->font()).height() + 4;
        const int expected = std::max(c.rowHeight, needed);
        if (c.fontSize > 0)
            EXPECT_GT(expected, c.rowHeight) << "the large font needs more than the option";
        EXPECT_EQ(viewer.NGrid->RowHeights(1), expected);
        EXPECT_EQ(viewer.NGrid->RowHeights(2), expected);
        EXPECT_EQ(viewer.NavigationGrid->RowHeight(), expected);
    }
    ZelmoraOptions = saved;
}

// The record view's grid picks whole records by a click, without an
// indicator, and keeps its record marked while a value of the record has
// the focus; a control outside the viewer takes the mark away.
TEST_F(DataEditFrameTest, TheRecordViewsGridPicksWholeRecordsAndKeepsTheirMarkWhileAValueHasTheFocus)
{
    const std::string path = database("CREATE TABLE t(a TEXT, b TEXT); INSERT INTO t VALUES ('x', '1'), ('y', '2'), ('z', '3');");
    show(sqliteQuery(path, "SELECT a, b FROM t"));
    frame->show();
    frame->activateWindow();
    // Keyboard focus goes only to widgets of the active window, so the focus checks below mean
    // nothing until the window system has activated the frame.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    frame->SetViewMode(vmForm);
    QApplication::processEvents();
    TZelmoraGrid *grid = frame->NavigationGrid;
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->IndicatorOffset(), 0);
    // Record n is in grid row n, with row 0 above the records, so a click in row 2 has to give
    // RecNo 2. There is no indicator here, so column 1 is already the second field.
    const QRect cell = grid->CellRect(1, 2);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), 2);
    EXPECT_TRUE(grid->Options() & dgRowSelect);
    EXPECT_FALSE(grid->Options() & dgEditing);

    // Takes the first visible child that accepts focus, whatever kind of editor it is, so the test
    // does not depend on the control used for a text field.
    QWidget *value = nullptr;
    for (QWidget *editor : frame->PanelFormView->widget()->findChildren<QWidget *>())
        if (!value && editor->isVisible() && editor->focusPolicy() != Qt::NoFocus)
            value = editor;
    ASSERT_NE(value, nullptr) << "a value of the record";
    value->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), value);
    // The grid itself does not have the focus, as the check above shows. It reports itself focused
    // because the focus is on a value of its record, and that keeps the record marked.
    EXPECT_TRUE(grid->LogicallyFocused());

    // A line edit without a parent is a window of its own, outside the viewer. Activating and
    // focusing it takes the focus away from the whole viewer, and the mark has to go with it.
    QLineEdit outside;
    outside.show();
    outside.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outside));
    outside.setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(grid->LogicallyFocused());
}

// The grid paints its cells from its row colours: the theme step must set
// them, or a dark window shows light text on white cells.
TEST(DataGridTheme, TheThemeStepSetsTheRowColoursBothWays)
{
    // The grid stands alone without a frame or a dataset, so the colours can come only from the
    // theme step and not from a viewer that sets them afterwards.
    TZelmoraGrid grid;
    ApplyThemeToControl(&grid, true);
    EXPECT_EQ(grid.Color1, TColor(0x282828));
    EXPECT_EQ(grid.Color2, TColor(0x2E2E2E));
    EXPECT_EQ(grid.Color3, TColor(0x2C2C2C));
    // The colour of edited cells comes from the options and not from a fixed value, with separate
    // entries for the dark and the light theme.
    EXPECT_EQ(grid.EditColor, TColor(ZelmoraOptions.GridEditColorDark));
    EXPECT_EQ(grid.Color(), TColor(0x282828));
    EXPECT_EQ(grid.FontColor(), TColor(0xF0F0F0));
    EXPECT_TRUE(grid.DarkTheme());

    // The same grid goes back to light, so each colour checked here still held its dark value and
    // has to be set again. A step that acted only when turning dark would fail.
    ApplyThemeToControl(&grid, false);
    EXPECT_EQ(grid.Color1, clWindow);
    EXPECT_EQ(grid.Color2, clWindow);
    EXPECT_EQ(grid.EditColor, TColor(ZelmoraOptions.GridEditColor));
    EXPECT_EQ(grid.FontColor(), clWindowText);
    EXPECT_FALSE(grid.DarkTheme());
}

} // namespace
