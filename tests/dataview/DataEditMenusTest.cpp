// The viewer's right-click menus (contents by row type, selection, mode and
// connection type), its cell value commands and deletions, and the texts
// of the pending-changes bar, over real SQLite tables and in-memory
// MongoDB results.
#include "DataEditFrameFixture.h"
#include "UIRoutines.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// Ids 1 to 3 match the record numbers that the tests pass to at() and GotoMyBookmark(), and the
// text holds the same digit: record 2 has "a2" and 20.
const char *MenuCells = "CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, n INTEGER);"
                    "INSERT INTO t VALUES (1, 'a1', 10), (2, 'a2', 20), (3, 'a3', 30);";

// Visible top-level captions; "~" marks a disabled item, "-" a separator.
QStringList captions(QMenu &menu)
{
    QStringList out;
    for (QAction *menuItem : menu.actions()) {
        // Hidden entries are left out, so the list compares with what a user would see.
        if (!menuItem->isVisible())
            continue;
        if (menuItem->isSeparator())
            out << "-";
        else
            out << (menuItem->isEnabled() ? "" : "~") + menuItem->text();
    }
    return out;
}

// Returns null both when the caption is absent and when its entry has no menu behind it. Tests use
// this to tell the "Generate UUID" submenu of formats from a plain entry of that name.
QMenu *submenu(QMenu &menu, const QString &caption)
{
    for (QAction *menuItem : menu.actions())
        if (menuItem->text() == caption && menuItem->menu())
            return menuItem->menu();
    return nullptr;
}

// Finds the first entry with exactly this caption, without the "~" that captions() adds, and also
// when the entry is disabled or hidden. Null means there is none, so callers that are not sure
// check the result before they use it.
QAction *menuItem(QMenu &menu, const QString &caption)
{
    for (QAction *action : menu.actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Adds to the frame fixture a small SQLite table, helpers to place the cursor and select rows, and
// care for the AutoApplyChanges option. That option is global and several tests change it, so it
// is read in SetUp and written back in TearDown.
class DataEditMenusTest : public DataEditFrameTest {
protected:
    void SetUp() override
    {
        DataEditFrameTest::SetUp();
        savedAutoApply = ZelmoraOptions.AutoApplyChanges;
    }
    // GoogleTest runs TearDown after a failed ASSERT too, so the option comes back even when a
    // test stops halfway.
    void TearDown() override
    {
        ZelmoraOptions.AutoApplyChanges = savedAutoApply;
        DataEditFrameTest::TearDown();
    }
    // Builds the table anew and shows it in the frame. The DROP lets the script run again where t
    // already exists, as in the loops that call open() once for each case. The path is kept, so a
    // test can later ask the database itself what was really stored.
    TCCDataset *open(const std::string &sql = MenuCells, const char *table = "t")
    {
        path = database("DROP TABLE IF EXISTS t;" + sql);
        return show(sqliteTable(path, table));
    }
    // Makes one cell current: first the record, then the column with this field name. Column(i)
    // counts data columns from 0 while SetCol also counts the indicator in front, hence the
    // offset. An unknown name leaves the column where it was.
    void at(int record, const char *name)
    {
        frame->CCDatasetForDisplay()->GotoMyBookmark(record);
        for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
            if (frame->NGrid->Column(i)->FieldName == QLatin1String(name))
                frame->NGrid->SetCol(i + frame->NGrid->IndicatorOffset());
    }
    // SetCurrentRowSelected works on the current row, so the dataset has to move to each record
    // first. The last record of the list stays current; an empty list selects nothing and moves
    // nothing.
    void selectRows(std::initializer_list<int> records)
    {
        for (int record : records) {
            frame->CCDatasetForDisplay()->GotoMyBookmark(record);
            frame->NGrid->SelectedRows().SetCurrentRowSelected(true);
        }
    }
    // isHidden() tells whether the bar itself was hidden, so the answer holds in tests that never
    // show the frame. There isVisible() would be false for the bar in either state.
    bool barShown() const { return !frame->PanelPostAll->isHidden(); }

    std::string path;
    bool savedAutoApply = true;
};

} // namespace

// --- Menus --------------------------------------------------------------------------------

TEST_F(DataEditMenusTest, CellMenuOfAnEditableAndAReadOnlyTable)
{
    TCCDataset *dataset = open();
    at(1, "a");
    QMenu editable;
    // The second argument decides what happens to commands that cannot run: true leaves them out,
    // false keeps them disabled. The read-only table below is asked both ways to show the
    // difference.
    frame->ObtainCellActions(&editable, true);
    EXPECT_EQ(captions(editable), (QStringList{"Set to Empty String", "Set to NULL", "Generate UUID",
                                               "Edit in Cell Editor", "-", "Add Record", "Delete Record", "-", "Copy",
                                               "Copy Field Name", "Copy As", "Paste", "Save Data As..."}));
    // A non-null result means that the entry carries the formats and does not run a command
    // directly.
    QMenu *uuid = submenu(editable, "Generate UUID");
    ASSERT_NE(uuid, nullptr) << "a text column offers the UUID formats";
    EXPECT_EQ(captions(*uuid), (QStringList{"Default (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx)", "With Hyphens, Upper Case",
                                            "No Hyphens, Lower Case", "No Hyphens, Upper Case"}));

    // Read-only disables the commands that write to the cell and "Delete Record", while "Add
    // Record" and the copy commands stay enabled.
    dataset->SetReadOnly(true);
    QMenu shown, hidden;
    frame->ObtainCellActions(&shown, false);
    EXPECT_EQ(captions(shown), (QStringList{"~Set to Empty String", "~Set to NULL", "~Generate UUID",
                                            "Edit in Cell Editor", "-", "Add Record", "~Delete Record", "-", "Copy",
                                            "Copy Field Name", "Copy As", "~Paste", "Save Data As..."}));
    frame->ObtainCellActions(&hidden, true);
    EXPECT_EQ(captions(hidden), (QStringList{"Edit in Cell Editor", "-", "Add Record", "-", "Copy", "Copy Field Name",
                                             "Copy As", "Save Data As..."}))
        << "no two separators follow each other";

    // A read-only table takes no new row: the user is told, nothing changes.
    QStringList told;
    // The hook answers in place of the message box, which would otherwise wait for a user. It
    // captures told by reference, so the previous hook has to be back before this test ends.
    const auto saved = zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
        told << text;
        return int(zplatform::mrOk);
    });
    menuItem(hidden, "Add Record")->trigger();
    zplatform::SetMessageDialogHook(saved);
    // The checks that may stop the test come after the hook has been restored.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("read-only")) << told[0].toStdString();
    // The refused command must leave neither an extra row nor an insert still in progress.
    EXPECT_EQ(dataset->RecordCount(), 3);
    EXPECT_EQ(dataset->State(), dsBrowse);
}

TEST_F(DataEditMenusTest, CopyAsOffersStatementsOnlyOverRecords)
{
    // The table has no rows, which is what disables the statement entries and the "Copy As" entry
    // itself.
    open("CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT);");
    QMenu menu;
    frame->AddCopyPasteActions(&menu);
    QMenu *copyAs = submenu(menu, "Copy As");
    ASSERT_NE(copyAs, nullptr);
    EXPECT_FALSE(copyAs->menuAction()->isEnabled());
    EXPECT_EQ(captions(*copyAs),
              (QStringList{"~Insert Statement", "~Insert Statement (Batch)", "~Update Statement", "-",
                           "Tab Separated Values (Data only)", "Tab Separated Values (Field Name only)",
                           "Tab Separated Values (Field Name and Data)", "-", "Comma Separated Values (Data only)",
                           "Comma Separated Values (Field Name only)", "Comma Separated Values (Field Name and Data)",
                           "-", "JSON"}));
    EXPECT_TRUE(menuItem(menu, "Copy")->isEnabled());
    EXPECT_TRUE(menuItem(menu, "Copy Field Name")->isEnabled());

    // The menu already holds an entry, to show that position 0 puts the copy commands in front of
    // it.
    QMenu inserted;
    inserted.addAction("first");
    frame->ObtainCopyActions(&inserted, 0, false);
    EXPECT_EQ(captions(inserted), (QStringList{"Copy", "Copy Field Name", "Copy As", "first"}));
    // The full submenu above has 13 entries. Without the three statements and the separator after
    // them, 13 - 4 = 9 remain.
    EXPECT_EQ(captions(*submenu(inserted, "Copy As")).size(), 9) << "no statements and no Paste";
}

TEST_F(DataEditMenusTest, IndicatorDeleteCaptionFollowsRowsAndConnection)
{
    // An empty list of rows stands for no selection, in which case the current record alone counts
    // and the caption uses the singular.
    struct Case {
        const char *name;
        bool mongo;
        std::initializer_list<int> rows;
        const char *caption;
    } const cases[] = {
        {"one record", false, {}, "Delete a Record"},
        {"three records", false, {1, 2, 3}, "Delete 3 Records"},
        {"one document", true, {}, "Delete a Document"},
        {"two documents", true, {1, 2}, "Delete 2 Documents"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cells of the in-memory result are given row by row, so six values over two columns
        // make three documents.
        if (c.mongo)
            show(resultSet(ccMONGODB, {{"_id", DatasetFieldTypeString, 24, 1}, {"v", DatasetFieldTypeString, 8, 1}},
                           {"1", "x", "2", "y", "3", "z"}));
        else
            open();
        // The cases share one frame, so a selection made by the case before must not count here.
        frame->NGrid->SelectedRows().Clear();
        selectRows(c.rows);
        QMenu menu;
        frame->ObtainIndicatorActions(&menu, false);
        const QStringList got = captions(menu);
        // Enabled and disabled captions are both accepted, because this case is about the wording
        // and not about whether the deletion is possible.
        EXPECT_TRUE(got.contains(c.caption) || got.contains(QString("~") + c.caption)) << got.join('|').toStdString();
        // Comparing with c.mongo checks both directions: the entry is there for MongoDB and absent
        // for SQLite.
        EXPECT_EQ(got.contains("Delete Value") || got.contains("~Delete Value"), c.mongo);
        EXPECT_EQ(got.contains("Collapse All Embedded Documents"), c.mongo) << "offered over records";
    }
}

TEST_F(DataEditMenusTest, MongoCellMenuHasValueTypesAndDocumentCommands)
{
    show(resultSet(ccMONGODB, {{"_id", DatasetFieldTypeString, 24, 1}, {"v", DatasetFieldTypeString, 8, 1}},
                   {"1", "x", "2", "y"}));
    at(1, "v");
    // With hiding turned off, an entry that cannot run would appear with "~" in front. The plain
    // captions looked for below therefore mean that the commands are also enabled.
    QMenu menu;
    frame->ObtainCellActions(&menu, false);
    const QStringList got = captions(menu);
    // The documents of an editable dataset open in the document editor.
    for (const char *caption : {"Value Type", "Delete Value", "Collapse All Embedded Documents", "Add Document...",
                                "Edit Document...", "Delete Document"})
        EXPECT_TRUE(got.contains(caption)) << caption << " in " << got.join('|').toStdString();
    // For a MongoDB result "Add Document..." takes the place of "Add Record", so the two must not
    // appear together.
    EXPECT_FALSE(got.contains("Add Record"));
    QMenu *types = submenu(menu, "Value Type");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(captions(*types).size(), 21) << "twenty value types and a separator";
}

// MongoDB cells selected with the mouse: the UUID command follows the
// value type the cells share; cells of no common type take no UUID.
TEST_F(DataEditMenusTest, MongoCellsOfMixedTypesTakeNoUuid)
{
    const std::vector<KorFixtureColumn> columns{{"_id", DatasetFieldTypeString, 24, 1},
                                                {"orders", DatasetFieldTypeString, 0, 1}};
    // The only document holds an array with one object, whose fields sku (a text) and ship (a
    // document) become neighbouring columns once the array is expanded.
    show(resultSet(ccMONGODB, columns, {"a1", R"([{"sku":"p1","ship":{"to":"Oslo"}}])"}));
    at(1, "orders");
    // Expanding the array puts a second dataset on top of the collection's own, and the grid then
    // shows the array's elements. The count of two proves that the step was taken before the
    // columns are used.
    frame->ExpandArrayCellAsArrayDataset();
    ASSERT_EQ(frame->CCDatasets().size(), 2u);
    frame->resize(900, 400);
    frame->show();
    QApplication::processEvents();
    TZelmoraGrid *grid = frame->NGrid;
    // Returns whether the entry appears at all, enabled or not, and sets formats when it has the
    // submenu of formats. The menu is built anew for each call, so it reflects the selection at
    // that time.
    const auto uuidOffered = [&](bool &formats) {
        QMenu menu;
        frame->ObtainCellActions(&menu, false);
        const QStringList got = captions(menu);
        formats = submenu(menu, "Generate UUID") != nullptr;
        return got.contains("Generate UUID") || got.contains("~Generate UUID");
    };
    bool formats = false;
    at(1, "sku");
    EXPECT_TRUE(uuidOffered(formats)) << "a text cell";
    EXPECT_TRUE(formats);

    // The title rows come first, so TitleOffset() is the grid row of the first record.
    const int row = grid->TitleOffset();
    // The plain click sets one corner of the selection and the click with Shift extends it to the
    // other column in the same row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(gridCol("sku"), row).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->CellRect(gridCol("ship"), row).center());
    // The coordinates run left, top, right, bottom, so elements 0 and 2 are the two columns. The
    // ASSERTs make sure that both cells are selected; otherwise the last check would say nothing
    // about mixed types.
    ASSERT_EQ(grid->SelectedCellsCoordinate[0], gridCol("sku"));
    ASSERT_EQ(grid->SelectedCellsCoordinate[2], gridCol("ship"));
    EXPECT_FALSE(uuidOffered(formats)) << "a text cell and a document";
}

// "Edit in Cell Editor" with the value pane closed opens the pane and
// puts the focus in its editor.
TEST_F(DataEditMenusTest, EditInCellEditorOpensTheClosedValuePane)
{
    open();
    frame->resize(900, 600);
    frame->show();
    // Keyboard focus needs an active window, which showing the frame alone does not guarantee.
    QApplication::setActiveWindow(frame);
    QApplication::processEvents();
    at(2, "a");
    // The pane has to start closed, or finding it open afterwards would prove nothing.
    ASSERT_FALSE(frame->PanelEditor->isVisibleTo(frame));
    QMenu menu;
    frame->ObtainCellActions(&menu, false);
    QAction *edit = menuItem(menu, "Edit in Cell Editor");
    ASSERT_NE(edit, nullptr) << captions(menu).join('|').toStdString();
    edit->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(frame->PanelEditor->isVisibleTo(frame)) << "no value pane opened";
    EXPECT_TRUE(frame->PanelEditorMemo->isVisibleTo(frame));
    // The button that toggles the pane has to follow when the menu command opens it.
    EXPECT_TRUE(frame->btShowEditorPanel->isChecked());
}

TEST_F(DataEditMenusTest, HeaderMenuOverAFrozenColumnOnlyUnfreezes)
{
    open();
    at(1, "a");
    QMenu plain;
    // The test sets by hand the column that a right click on the header would record: -1 stands
    // for a title outside the frozen part, 1 for one inside it.
    frame->NGrid->PopupFreezedCol = -1;
    frame->ObtainColumnActions(&plain, false);
    EXPECT_TRUE(captions(plain).contains("Freeze Column"));
    EXPECT_FALSE(captions(plain).contains("Unfreeze All Columns"));
    // The command freezes the current column, which at() has set to "a", and FixedCols() goes from
    // 0 to 1.
    menuItem(plain, "Freeze Column")->trigger();
    EXPECT_EQ(frame->NGrid->FixedCols(), 1);

    QMenu frozen;
    frame->NGrid->PopupFreezedCol = 1;
    frame->ObtainColumnActions(&frozen, false);
    EXPECT_FALSE(captions(frozen).contains("Freeze Column"));
    EXPECT_TRUE(captions(frozen).contains("Unfreeze All Columns"));
    // Takes the last three entries, whatever stands before them, to show that the width commands
    // stay available over a frozen column.
    EXPECT_EQ(captions(frozen).mid(captions(frozen).size() - 3),
              (QStringList{"Set Column Width...", "Size Column to Fit", "Size All Columns to Fit"}));
    menuItem(frozen, "Unfreeze All Columns")->trigger();
    EXPECT_EQ(frame->NGrid->FixedCols(), 0);
}

TEST_F(DataEditMenusTest, ZoomSubmenuChecksTheCurrentStepInGridViewOnly)
{
    open();
    // The ratio 1.25 corresponds to the step "125%". The loop below compares all steps, so a
    // second checked entry fails as well.
    frame->NGrid->SetZoomRatio(1.25);
    QMenu menu;
    frame->ObtainGridZoomActions(&menu, -1);
    QMenu *zoom = submenu(menu, "Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(captions(*zoom), (QStringList{"50%", "75%", "90%", "100%", "110%", "125%", "150%", "200%"}));
    for (QAction *step : zoom->actions())
        EXPECT_EQ(step->isChecked(), step->text() == "125%") << step->text().toStdString();
    // Triggering a step must change the grid's ratio itself, here to 2.0 for "200%".
    menuItem(*zoom, "200%")->trigger();
    EXPECT_EQ(frame->NGrid->ZoomRatio, 2.0);

    // The form view has no grid to zoom, so the same call has to leave the menu empty, without
    // even a "Zoom" entry.
    frame->SetViewMode(vmForm);
    QMenu form;
    frame->ObtainGridZoomActions(&form, -1);
    EXPECT_TRUE(form.actions().isEmpty());
}

TEST_F(DataEditMenusTest, AMenuItemRunsItsCommand)
{
    TCCDataset *dataset = open();
    at(2, "a");
    QMenu menu;
    frame->ObtainCellActions(&menu, false);
    // The menu entry acts on the current cell, so this is the same as calling SetNull() with the
    // cursor on record 2.
    menuItem(menu, "Set to NULL")->trigger();
    dataset->GotoMyBookmark(2);
    EXPECT_TRUE(dataset->FieldByName("a")->IsNull());
    // Posting reports the number of records it handled: one, as the command changed a single row.
    EXPECT_EQ(frame->PostAllUnsavedRecords(), 1);
}

// --- Cell commands --------------------------------------------------------------------------

TEST_F(DataEditMenusTest, CellCommandsSkipCellsTheyCannotTake)
{
    // The table pairs a command with the value it must leave behind. A null pointer and "" are
    // different results here, since a cell set to NULL and a cell set to an empty string both read
    // as empty text.
    struct Case {
        const char *name;
        const char *field;
        bool required;
        std::function<void(TDataEditFrame *)> command;
        const char *expected; // the cell after the command; nullptr: NULL
    } const cases[] = {
        {"empty string on an integer does nothing", "n", false, [](TDataEditFrame *f) { f->SetEmptyString(); }, "20"},
        {"empty string on text", "a", false, [](TDataEditFrame *f) { f->SetEmptyString(); }, ""},
        {"NULL skips a required field", "a", true, [](TDataEditFrame *f) { f->SetNull(); }, "a2"},
        {"NULL on text", "a", false, [](TDataEditFrame *f) { f->SetNull(); }, nullptr},
        {"UUID skips a required field", "a", true, [](TDataEditFrame *f) { f->SetGUID(true, true); }, "a2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SQLite types its cells by value: an integer column comes from a
        // typed result here.
        TCCDataset *dataset = show(resultSet(
            ccPGSQL, {{"id", DatasetFieldTypeInt, 8, 1}, {"a", DatasetFieldTypeString, 20, 1}, {"n", DatasetFieldTypeInt, 8, 1}},
            {"1", "a1", "10", "2", "a2", "20"}));
        at(2, c.field);
        // Required is set on the shown dataset before the command runs, because the command looks
        // at the field at that moment. A required field must come out with its old value.
        dataset->FieldByName(c.field)->Required = c.required;
        c.command(frame);
        dataset->GotoMyBookmark(2);
        TField *field = dataset->FieldByName(c.field);
        // The null pointer has to be tested first: the text comparison would not tell NULL from an
        // empty string.
        if (c.expected)
            EXPECT_EQ(field->AsString(), QString(c.expected));
        else
            EXPECT_TRUE(field->IsNull());
    }
}

TEST_F(DataEditMenusTest, UuidFormatsAndNoRowToWrite)
{
    // With hyphens the text has groups of 8, 4, 4, 4 and 12 digits, 36 characters in all; without
    // them it is 32. The anchors in the patterns reject anything before or after, and the letter
    // ranges reject the wrong case.
    struct Case {
        bool hyphen, upper;
        const char *pattern;
    } const cases[] = {
        {true, false, "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"},
        {true, true, "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"},
        {false, false, "^[0-9a-f]{32}$"},
        {false, true, "^[0-9A-F]{32}$"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        TCCDataset *dataset = open();
        at(3, "a");
        frame->SetGUID(c.hyphen, c.upper);
        dataset->GotoMyBookmark(3);
        EXPECT_TRUE(QRegularExpression(c.pattern).match(dataset->FieldByName("a")->AsString()).hasMatch())
            << dataset->FieldByName("a")->AsString().toStdString();
        // Record 1 was not current, so its value shows whether the command kept to one row.
        dataset->GotoMyBookmark(1);
        EXPECT_EQ(dataset->FieldByName("a")->AsString(), "a1") << "no other row is written";
    }
    // An empty table gives the command no row to write to. It must neither append one nor leave a
    // cached change that would raise the bar.
    TCCDataset *empty = open("CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT);");
    at(1, "a");
    frame->SetGUID(true, false);
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_FALSE(empty->GetCachedUpdateContentChanged()) << "without a row the command refuses";
}

TEST_F(DataEditMenusTest, DeletingOneRecordAsksOnlyWhenItWouldPostAtOnce)
{
    struct Case {
        bool autoApply;
        // The number of questions expected for this setting; it also selects the branch of checks
        // below. With automatic applying the deletion would reach the database at once, so the
        // user is asked first. Without it the deletion waits in the bar and can still be taken
        // back.
        std::size_t questions;
    } const cases[] = {{true, 1}, {false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.autoApply);
        ZelmoraOptions.AutoApplyChanges = c.autoApply;
        // The fixture collects the questions over the whole test, so the list is emptied before
        // each case.
        questions.clear();
        TCCDataset *dataset = open();
        at(2, "a");
        answer = 2; // cancel
        frame->DeleteRecords();
        // An ASSERT, because the branch below reads questions[0].
        ASSERT_EQ(questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(questions[0].title, "Confirm Delete");
            EXPECT_TRUE(questions[0].texts.contains("Are you sure you want to delete a record?"));
            EXPECT_TRUE(questions[0].texts.contains("Delete a Record"));
            EXPECT_FALSE(dataset->GetCachedUpdateContentChanged()) << "a declined question changes nothing";
        } else {
            // Without a question the record is only marked as deleted, and the bar names it.
            EXPECT_EQ(dataset->GetRecordStatus(2), drsDelete);
            EXPECT_TRUE(barShown());
            EXPECT_EQ(frame->FPostAllMsgLabel->text(), "1 pending record (Delete: 1)");
        }
        // The count comes from the database: all three rows are still there, in one case because
        // the user declined, in the other because nothing has been posted.
        EXPECT_EQ(query(path, "SELECT count(*) FROM t"), "3");
    }
}

TEST_F(DataEditMenusTest, DeletingCellsShowsThemAsPendingChanges)
{
    TCCDataset *dataset = open();
    at(1, "a");
    const int a = frame->NGrid->Col();
    // Left, top, right and bottom of the selection: column "a" over grid rows 1 and 2. Two cells
    // in two records change, which gives the "Update: 2" below.
    frame->NGrid->SelectedCellsCoordinate = {a, 1, a, 2};
    frame->DeleteCells();
    dataset->GotoMyBookmark(1);
    // The test accepts either form of an emptied cell; what it pins down is that the old text is
    // gone and both records wait in the bar.
    EXPECT_TRUE(dataset->FieldByName("a")->IsNull() || dataset->FieldByName("a")->AsString().isEmpty());
    EXPECT_TRUE(barShown());
    EXPECT_EQ(frame->FPostAllMsgLabel->text(), "2 pending records (Update: 2)");
}

// --- Pending-changes bar ------------------------------------------------------------------------

TEST(PostAllMessage, NamesTheNonZeroCountsInOrder)
{
    // The first number is the sum of the three counts: 1 updated and 2 inserted give "3 pending
    // records". A zero count is left out together with its comma, a sum of one uses the singular,
    // and no changes at all give an empty text.
    struct Case {
        int updated, inserted, deleted;
        const char *text;
    } const cases[] = {
        {0, 0, 0, ""},
        {1, 0, 0, "1 pending record (Update: 1)"},
        {1, 2, 0, "3 pending records (Update: 1, Insert: 2)"},
        {0, 1, 4, "5 pending records (Insert: 1, Delete: 4)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDataEditFrame::PostAllMessage(c.updated, c.inserted, c.deleted), QString(c.text));
}

TEST_F(DataEditMenusTest, TheBarWaitsForTheUserFromTheSecondRecordOrInATransaction)
{
    ZelmoraOptions.AutoApplyChanges = true;
    TCCDataset *dataset = open();
    // With automatic applying, a single changed record needs no decision from the user, so the bar
    // stays away until a second record changes.
    editCell(dataset, 1, "a", "x");
    EXPECT_FALSE(barShown()) << "one record may be posted without asking";
    EXPECT_FALSE(frame->IsWaitingForApplyCancel());
    editCell(dataset, 2, "a", "y");
    EXPECT_TRUE(barShown());
    EXPECT_EQ(frame->FPostAllMsgLabel->text(), "2 pending records (Update: 2)");
    EXPECT_TRUE(frame->IsWaitingForApplyCancel());
    // Both records are still pending here. The bar is hidden because of the view alone, and asking
    // for it to be updated must not bring it back.
    frame->SwitchToJsonView();
    frame->ShowHidePostAllPanel(false);
    EXPECT_FALSE(barShown()) << "the JSON view has no bar";

    frame->SetViewMode(vmGrid);
    TCCDataset *second = open();
    // Stands in for a host that reports an open transaction. It is set before the edit, because
    // the edit is what makes the frame decide about the bar. Now a single record is enough to show
    // it, and the buttons speak of the transaction.
    frame->ObtainNeedCommitRollback = [] { return true; };
    editCell(second, 1, "a", "x");
    EXPECT_TRUE(barShown());
    EXPECT_EQ(frame->FPostAllApplyButton->text(), "Commit");
    EXPECT_EQ(frame->FPostAllCancelButton->text(), "Rollback");
    EXPECT_TRUE(frame->IsWaitingForApplyCancel());
}

// The bar as the user meets it over a MongoDB collection: 40 high, its
// message and buttons 8 from its edges and each other, centred, in the
// colour of the changed cells; the JSON view's button takes it away and
// the grid view's brings it back.
TEST_F(DataEditMenusTest, TheBarHasItsSizeAndColourAndLeavesWithTheJsonView)
{
    // With automatic applying off, one change is enough to keep the bar in view.
    ZelmoraOptions.AutoApplyChanges = false;
    // The flag is set before the controls are drawn; the test later clicks the JSON view and grid
    // view buttons among them.
    frame->CreateViewControls = true;
    frame->DrawPageRecordViewControls();
    TCCDataset *dataset = show(resultSet(ccMONGODB, {{"_id", DatasetFieldTypeString, 24, 1}, {"v", DatasetFieldTypeString, 8, 1}},
                                         {"1", "x", "2", "y"}));
    frame->UpdatePageRecordViewControls();
    frame->show();
    editCell(dataset, 2, "v", "zz");
    QApplication::processEvents();
    ASSERT_TRUE(frame->PanelPostAll->isVisible());
    QWidget *bar = frame->PanelPostAll;
    // The expected distances go through the grid's own scaling, so they also hold on a screen with
    // another resolution.
    const int eight = frame->NGrid->ScaleValue(8);
    EXPECT_EQ(bar->height(), frame->NGrid->ScaleValue(40));
    const QRect label = frame->FPostAllMsgLabel->geometry();
    const QRect apply = frame->FPostAllApplyButton->geometry();
    const QRect discard = frame->FPostAllCancelButton->geometry();
    EXPECT_EQ(label.left(), eight);
    // QRect::right() is the last pixel inside the rectangle, so the free space behind it is the
    // width minus 1 minus right(). In a bar 200 wide with right() at 191 that is 200 - 1 - 191 =
    // 8. The gap between the two buttons is counted the same way.
    EXPECT_EQ(bar->width() - 1 - discard.right(), eight);
    EXPECT_EQ(discard.left() - 1 - apply.right(), eight);
    // One pixel of tolerance covers the rounding when an odd height is halved.
    for (const QRect &part : {label, apply, discard})
        EXPECT_LE(std::abs(part.center().y() - bar->height() / 2), 1) << "centred";
    EXPECT_EQ(bar->palette().color(QPalette::Window),
              ColorToQColor(BlendColors(frame->NGrid->Color1, frame->NGrid->EditColor, 0.4)));
    // A plain child widget paints its palette's window colour only when it fills its own
    // background, so the colour check alone would not prove that the bar shows it.
    EXPECT_TRUE(bar->autoFillBackground());

    QTest::mouseClick(frame->btJsonView, Qt::LeftButton);
    ASSERT_EQ(frame->ViewMode(), vmJson);
    EXPECT_FALSE(bar->isVisible()) << "the JSON view has no bar";
    QTest::mouseClick(frame->btGridView, Qt::LeftButton);
    ASSERT_EQ(frame->ViewMode(), vmGrid);
    EXPECT_TRUE(bar->isVisible()) << "the change still waits";

    // A second edit in the grid reaches the JSON view shown before it.
    editCell(dataset, 1, "v", "second");
    // The JSON view was already filled once, so this checks that it picks up changes made since.
    // Neither edit has been posted, and both must appear in the text.
    QTest::mouseClick(frame->btJsonView, Qt::LeftButton);
    TEEMemo *memo = frame->JsonViewMemo();
    // The memo hands out a pointer and a length; the bytes are copied into an array of their own
    // before they are searched.
    const QByteArray json(memo->GetTextPointer(), memo->GetTextLength());
    EXPECT_TRUE(json.contains("\"second\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"zz\"")) << json.toStdString();
}

// --- Grid keys -------------------------------------------------------------------------------------

TEST_F(DataEditMenusTest, GridKeysReachTheCommands)
{
    // Typed into the grid, as the user types them.
    auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(frame->NGrid, key, modifiers);
    };
    // Changes must pile up unposted here, because the bar's text at the end counts what the keys
    // have done.
    ZelmoraOptions.AutoApplyChanges = false;
    TCCDataset *dataset = open();
    frame->show();
    at(2, "a");
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a2");
    // The clipboard now holds "a2" from the copy in record 2, so a working paste is visible as
    // that text in record 3.
    at(3, "a");
    press(Qt::Key_V, Qt::ControlModifier);
    dataset->GotoMyBookmark(3);
    EXPECT_EQ(dataset->FieldByName("a")->AsString(), "a2");
    at(1, "a");
    dataset->GotoMyBookmark(1);
    const QString first = dataset->FieldByName("a")->AsString();
    // If the cell already held the clipboard's text, an unwanted paste would go unnoticed.
    ASSERT_NE(first, "a2");
    press(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("a")->AsString(), first) << "Ctrl+Alt+V is not paste";

    at(1, "a");
    press(Qt::Key_Delete, Qt::NoModifier);
    dataset->GotoMyBookmark(1);
    EXPECT_TRUE(dataset->FieldByName("a")->IsNull()) << "Delete on one cell deletes its value";

    at(2, "a");
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dataset->GetRecordStatus(2), drsDelete) << "Ctrl+Delete deletes the record";
    // Record 3 was pasted into and record 1 had its value deleted, which makes two updates; record
    // 2 is the deletion. That gives three pending records.
    EXPECT_EQ(frame->FPostAllMsgLabel->text(), "3 pending records (Update: 2, Delete: 1)");

    // The frame leaves adding the row to a handler, which the test supplies: it asks the core
    // library to append a row to the shown dataset.
    frame->CCDatasetForDisplay()->OnInsert = [this] {
        CoreFacade->addRowToDataset(frame->CCDatasetForDisplay()->CCHandle(), &holder);
    };
    press(Qt::Key_Insert, Qt::NoModifier);
    EXPECT_EQ(dataset->State(), dsInsert) << "Insert appends a new record";
}

// The Delete key on one MongoDB cell deletes its value, and the grid shows
// that at once, without waiting for anything else to repaint it.
TEST_F(DataEditMenusTest, TheDeleteKeyShowsTheDeletedValueAtOnce)
{
    ZelmoraOptions.AutoApplyChanges = false;
    show(resultSet(ccMONGODB, {{"_id", DatasetFieldTypeString, 24, 1}, {"code", DatasetFieldTypeString, 8, 1}},
                   {"1", "c1", "2", "c2", "3", "c3"}));
    frame->show();
    // The bar already shows: its coming adds no repaint of its own.
    editCell(frame->CCDatasetForDisplay(), 1, "code", "first");
    at(2, "code");
    frame->NGrid->setFocus();
    // Lets repaints caused by showing, editing and focusing run out, so that the watch started
    // below sees only those that follow the key.
    QTest::qWait(100);
    // Collects the area of each paint event that reaches the viewport. Returning false passes the
    // event on, so the grid still paints as usual.
    struct PaintWatch : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } watch;
    frame->NGrid->viewport()->installEventFilter(&watch);
    // The rectangle is taken in the viewport's coordinates, the same ones in which paint events
    // report their regions.
    const QRect cell = frame->NGrid->CellRect(frame->NGrid->Col(), frame->NGrid->Row());
    QTest::keyClick(frame->NGrid, Qt::Key_Delete);
    QTest::qWait(100);
    // The filter object lives on this function's stack, so it is taken off as soon as the
    // measuring ends.
    frame->NGrid->viewport()->removeEventFilter(&watch);

    EXPECT_FALSE(frame->CCDatasetForDisplay()->GetCellDataIsExist(2, 2)) << "the value is gone";
    EXPECT_TRUE(watch.painted.contains(cell)) << "the cell was drawn again";
    // Renders the grid into a recorder of the drawn strings. This checks what is painted, where
    // the repainted area alone would not show that the old text is gone.
    TextRecorder drawn(frame->NGrid->size());
    frame->NGrid->render(&drawn);
    EXPECT_FALSE(drawn.strings().contains(QStringLiteral("c2"))) << drawn.strings().join('|').toStdString();
}

// --- Tree view and header ---------------------------------------------------------------------------

// In the tree view of a MongoDB collection the value commands act on the
// selected nodes: they are offered by what those nodes allow, and the
// menu's entries change the node.
TEST_F(DataEditMenusTest, TreeViewEntriesFollowTheSelectedNodes)
{
    // One row describes a selected node and what the menu must offer for it. A caption with "~" in
    // the list means that the entry is shown but disabled, as in the menus above.
    struct Case {
        const char *name;
        const char *path;
        bool readOnly;
        QStringList present;
        const char *checkedType; // the checked entry of "Value Type"; nullptr: none
        bool uuidFormats;        // "Generate UUID" is the submenu of formats
    } const cases[] = {
        {"a text node",
         "v",
         false,
         {"Set to Empty String", "Set to NULL", "Value Type", "Delete Value", "Edit in Cell Editor",
          "Collapse All Embedded Documents", "Delete Document", "Save Data As..."},
         "String",
         true},
        {"a number inside a document",
         "doc.n",
         false,
         {"Set to Empty String", "Set to NULL", "Value Type", "Delete Value", "Save Data As..."},
         "Int64",
         false},
        {"the existing identifier",
         "_id",
         false,
         {"~Set to Empty String", "~Set to NULL", "~Value Type", "~Delete Value", "Save Data As..."},
         "String",
         true},
        {"a read-only collection",
         "v",
         true,
         {"~Set to Empty String", "~Set to NULL", "~Value Type", "~Delete Value", "~Delete Document",
          "Save Data As..."},
         "String",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCCDataset *dataset = show(resultSet(ccMONGODB,
                                             {{"_id", DatasetFieldTypeString, 24, 1},
                                              {"v", DatasetFieldTypeString, 8, 1},
                                              {"doc", DatasetFieldTypeString, 100, 1}},
                                             {"1", "x", R"({"n":5})", "2", "y", R"({"n":6})"}));
        // Set before the switch to the tree, so the view opens over a dataset that is already
        // read-only.
        dataset->SetReadOnly(c.readOnly);
        frame->SetViewMode(vmTree);
        ASSERT_EQ(frame->ViewMode(), vmTree);
        // A path names nested values with dots: "doc.n" is the field n inside the document doc. A
        // path that leads nowhere returns false and stops the test here.
        ASSERT_TRUE(frame->TreeViewFrame()->SelectDataRowByNodePath(c.path));
        QMenu menu;
        frame->ObtainCellActions(&menu, false);
        const QStringList got = captions(menu);
        for (const QString &caption : c.present)
            EXPECT_TRUE(got.contains(caption)) << caption.toStdString() << " in " << got.join('|').toStdString();
        QMenu *types = submenu(menu, "Value Type");
        ASSERT_NE(types, nullptr);
        // All checked types are collected and compared as a list, so a second checked type fails
        // the test just as a missing one does. The submenu is read even when its entry is
        // disabled, because it still tells the type of the node.
        QStringList checked;
        for (QAction *type : types->actions())
            if (type->isChecked())
                checked << type->text();
        EXPECT_EQ(checked, c.checkedType ? QStringList{c.checkedType} : QStringList{});
        EXPECT_EQ(submenu(menu, "Generate UUID") != nullptr, c.uuidFormats) << got.join('|').toStdString();
        // For a number the entry must be absent altogether, disabled form included.
        EXPECT_EQ(got.contains("Generate UUID") || got.contains("~Generate UUID"), c.uuidFormats)
            << "a number takes no UUID";

        QMenu indicator;
        frame->ObtainIndicatorActions(&indicator, false);
        // The menu over the row indicator has to agree with the cell menu. The expected form is
        // derived from the case: an enabled "Delete Value" there means an enabled one here.
        EXPECT_TRUE(captions(indicator).contains(c.present.contains("Delete Value") ? "Delete Value" : "~Delete Value"))
            << captions(indicator).join('|').toStdString();
        // Each case starts again from the grid view before it loads its own data.
        frame->SetViewMode(vmGrid);
    }
}

// A right-click in the tree view or the JSON view of a MongoDB collection
// shows the host's cell menu, filled for that view, as over the grid.
TEST_F(DataEditMenusTest, TheTreeAndJsonViewsShowTheHostsCellMenuOnARightClick)
{
    show(resultSet(ccMONGODB, {{"_id", DatasetFieldTypeString, 24, 1}, {"v", DatasetFieldTypeString, 8, 1}},
                   {"1", "x", "2", "y"}));
    QMenu cell;
    // The menu is emptied and filled each time it is about to show, so its entries match the view
    // and node that are current then.
    QObject::connect(&cell, &QMenu::aboutToShow, &cell, [&] {
        cell.clear();
        frame->ObtainCellActions(&cell, false);
    });
    frame->SetCellPopupMenu(&cell);
    frame->resize(900, 600);
    frame->show();
    QApplication::processEvents();
    // Sends the context-menu event directly to the widget. If the view opened a modal menu of its
    // own, the call would not return until that closed; the timer fires inside the menu's event
    // loop and closes it. The host's menu is left open, since the test goes on to look at it.
    const auto rightClick = [&cell](QWidget *target) {
        // A menu of the view's own runs modally: it is closed again.
        QTimer::singleShot(300, &cell, [&cell] {
            if (QWidget *popup = QApplication::activePopupWidget(); popup && popup != &cell)
                popup->close();
        });
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    };

    frame->SetViewMode(vmTree);
    ASSERT_EQ(frame->ViewMode(), vmTree);
    ASSERT_TRUE(frame->TreeViewFrame()->SelectDataRowByNodePath("v"));
    rightClick(frame->TreeViewFrame()->List()->viewport());
    EXPECT_TRUE(cell.isVisible()) << "the tree showed a menu of its own";
    EXPECT_TRUE(captions(cell).contains("Value Type")) << captions(cell).join('|').toStdString();
    // Closed here so that the next visibility check cannot be met by the menu from the tree.
    cell.close();

    frame->SetViewMode(vmJson);
    ASSERT_EQ(frame->ViewMode(), vmJson);
    QWidget *json = frame->JsonViewMemo()->EditingWindow();
    ASSERT_NE(json, nullptr);
    // A right-click reaches a scrolled editor through its viewport.
    auto *area = qobject_cast<QAbstractScrollArea *>(json);
    // When the editor is a scroll area the event goes to its viewport, otherwise to the widget
    // itself.
    rightClick(area ? area->viewport() : json);
    EXPECT_TRUE(cell.isVisible()) << "the JSON view showed a menu of its own";
    EXPECT_TRUE(captions(cell).contains("Add Document...")) << captions(cell).join('|').toStdString();
    cell.close();
}

TEST_F(DataEditMenusTest, TreeViewEntriesChangeTheSelectedNode)
{
    show(resultSet(ccMONGODB,
                   {{"_id", DatasetFieldTypeString, 24, 1},
                    {"v", DatasetFieldTypeString, 8, 1},
                    {"doc", DatasetFieldTypeString, 100, 1}},
                   {"1", "x", R"({"n":5,"m":7})"}));
    frame->SetViewMode(vmTree);
    TDatasetTreeViewFrame *tree = frame->TreeViewFrame();
    // The order of the steps matters. The second turns doc.n from a number into a string, and only
    // then does the third find a "Generate UUID" entry, because a number is offered none.
    struct Step {
        const char *path;
        const char *entry;
        const char *sub; // an entry of the submenu entry; nullptr: entry itself
        std::function<void(TTreeViewVirtualNestedListDataNode *)> check;
    } const steps[] = {
        {"v", "Set to NULL", nullptr,
         [](TTreeViewVirtualNestedListDataNode *node) { EXPECT_EQ(node->ValueType(), DatasetValueTypeNull); }},
        {"doc.n", "Value Type", "String",
         [](TTreeViewVirtualNestedListDataNode *node) { EXPECT_EQ(node->ValueType(), DatasetValueTypeString); }},
        {"doc.n", "Generate UUID", "No Hyphens, Upper Case",
         [](TTreeViewVirtualNestedListDataNode *node) {
             EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(node->Value()).hasMatch())
                 << node->Value().toStdString();
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.entry);
        ASSERT_TRUE(tree->SelectDataRowByNodePath(step.path));
        QMenu menu;
        frame->ObtainCellActions(&menu, false);
        QAction *entry = menuItem(menu, step.entry);
        ASSERT_NE(entry, nullptr) << captions(menu).join('|').toStdString();
        ASSERT_TRUE(entry->isEnabled());
        // With sub set, the entry is only the way into its submenu and the command is the entry
        // found there.
        if (step.sub) {
            ASSERT_NE(entry->menu(), nullptr);
            QAction *sub = menuItem(*entry->menu(), step.sub);
            ASSERT_NE(sub, nullptr);
            sub->trigger();
        } else {
            entry->trigger();
        }
        // The node is looked up again by its path, so the check reads the tree as it stands after
        // the command and does not rely on a node from before.
        ASSERT_TRUE(tree->SelectDataRowByNodePath(step.path));
        step.check(tree->SelectedDataNode());
    }
    EXPECT_TRUE(tree->Modified()) << "the edits wait in the tree for the row";

    // Delete Value takes the node away.
    ASSERT_TRUE(tree->SelectDataRowByNodePath("doc.m"));
    QMenu menu;
    frame->ObtainCellActions(&menu, false);
    menuItem(menu, "Delete Value")->trigger();
    // Selecting by path fails once the node no longer exists, which makes the failure itself the
    // proof of the deletion.
    EXPECT_FALSE(tree->SelectDataRowByNodePath("doc.m"));
}

TEST_F(DataEditMenusTest, CollapseAllIsOfferedOverRecordsOnly)
{
    // The same result is built once with a single document and once with no rows. Both the cell
    // menu and the indicator menu must show the entry each time, and only its enabled state may
    // differ.
    for (const bool rows : {true, false}) {
        SCOPED_TRACE(rows);
        show(resultSet(ccMONGODB, {{"_id", DatasetFieldTypeString, 24, 1}, {"doc", DatasetFieldTypeString, 100, 1}},
                       rows ? std::vector<const char *>{"1", R"({"a":1})"} : std::vector<const char *>{}));
        for (bool cellMenu : {true, false}) {
            QMenu menu;
            if (cellMenu)
                frame->ObtainCellActions(&menu, false);
            else
                frame->ObtainIndicatorActions(&menu, false);
            EXPECT_TRUE(captions(menu).contains(rows ? "Collapse All Embedded Documents"
                                                     : "~Collapse All Embedded Documents"))
                << captions(menu).join('|').toStdString();
        }
    }
}

// Right-click on a column title, "Freeze Column", then "Unfreeze All
// Columns": in a window wide enough for every column (no scroll bar), the
// column that was frozen stays in view where it stood.
TEST_F(DataEditMenusTest, UnfreezingFromTheHeaderMenuKeepsTheColumnInView)
{
    open();
    frame->resize(1000, 500);
    frame->show();
    QMenu header;
    // The host fills its header menu as it opens, so after the freeze the same menu object offers
    // the other set of entries.
    QObject::connect(&header, &QMenu::aboutToShow, &header, [&] {
        header.clear();
        frame->ObtainColumnActions(&header, false);
    });
    frame->NGrid->HeaderPopupMenu = &header;
    TZelmoraGrid *grid = frame->NGrid;
    QApplication::processEvents();
    // Grid positions as they are before the freeze. The "a" column has to stand behind "id", or
    // moving it to the front would not be noticeable.
    const int idCol = gridCol("id");
    const int aCol = gridCol("a");
    ASSERT_LT(idCol, aCol);
    // Row 0 is the title row, so this is the point where a user would click the header.
    auto titleCentre = [&](int col) { return grid->CellRect(col, 0).center(); };
    // Goes the way a user does: right click on the title, then a real click on the entry at its
    // place in the open menu. The ASSERTs leave only this lambda, after which the test continues
    // with its own checks.
    auto choose = [&](int col, const QString &caption) {
        const QPoint at = titleCentre(col);
        // A right-click reaches the grid through its viewport.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        ASSERT_TRUE(header.isVisible());
        QAction *item = menuItem(header, caption);
        ASSERT_NE(item, nullptr) << captions(header).join('|').toStdString();
        QTest::mouseClick(&header, Qt::LeftButton, {}, header.actionGeometry(item).center());
        QApplication::processEvents();
    };
    // Makes "a" the current column before its title is clicked.
    frame->NGrid->SetCol(aCol);
    choose(aCol, "Freeze Column");
    ASSERT_EQ(grid->FixedCols(), 1);
    // Freezing moves the column to the first data position, so its grid index is now the indicator
    // offset and no longer aCol.
    const int frozen = grid->IndicatorOffset(); // "a" moved in front
    EXPECT_EQ(grid->Column(frozen - grid->IndicatorOffset())->FieldName, "a");
    choose(frozen, "Unfreeze All Columns");
    EXPECT_EQ(grid->FixedCols(), 0);
    // Looks at all columns, not just the one that was frozen: each title must have a size and its
    // centre must lie inside the viewport.
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const QRect cell = grid->CellRect(i + grid->IndicatorOffset(), 0);
        EXPECT_FALSE(cell.isEmpty()) << grid->Column(i)->FieldName.toStdString() << " is out of view";
        EXPECT_TRUE(grid->viewport()->rect().contains(cell.center()))
            << grid->Column(i)->FieldName.toStdString() << " is out of view";
    }
    // The menu is a local of this test while the grid belongs to the fixture's frame, so the grid
    // must not keep pointing to it.
    frame->NGrid->HeaderPopupMenu = nullptr;
}

// The host's cell menu opens from the grid's context-menu request; the
// right click that asks for it first makes the clicked cell current, so the
// menu's command writes there and not to the cell that was current before.
TEST_F(DataEditMenusTest, ARightClickMakesTheClickedCellTheOneTheCellMenuActsOn)
{
    TCCDataset *dataset = open();
    QMenu cell;
    QObject::connect(&cell, &QMenu::aboutToShow, &cell, [&] {
        cell.clear();
        frame->ObtainCellActions(&cell, false);
    });
    TZelmoraGrid *grid = frame->NGrid;
    // With this policy Qt turns the context-menu event into the customContextMenuRequested signal,
    // which is where the host opens its menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Naming the menu as the receiver ends the connection when the menu is destroyed at the end of
    // the test.
    QObject::connect(grid, &QWidget::customContextMenuRequested, &cell, [&] { grid->PopupMenuAtCursor(&cell); });
    frame->show();
    QApplication::processEvents();
    // Starts on another row and another column than the click below, so a command that went to the
    // old cell would be caught.
    at(1, "a");

    // TitleOffset() is the row of record 1, so two more give record 3.
    const QPoint point = grid->CellRect(gridCol("n"), grid->TitleOffset() + 2).center();
    // The menu opens at the cursor, and simulated clicks do not have to move the real one, so it
    // is placed there first.
    QCursor::setPos(grid->viewport()->mapToGlobal(point));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, point);
    // QTest sends only the press and release of the button. The context-menu request, which the
    // window system normally adds, is sent by hand after them, in the order the grid would see.
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, grid->viewport()->mapToGlobal(point));
    QApplication::sendEvent(grid->viewport(), &request);
    QApplication::processEvents();
    EXPECT_EQ(dataset->RecNo(), 3);
    EXPECT_EQ(grid->Column(grid->Col() - grid->IndicatorOffset())->FieldName, QStringLiteral("n"));
    ASSERT_TRUE(cell.isVisible());
    QAction *setNull = menuItem(cell, QStringLiteral("Set to NULL"));
    ASSERT_NE(setNull, nullptr) << captions(cell).join('|').toStdString();
    setNull->trigger();
    cell.close();

    dataset->GotoMyBookmark(3);
    EXPECT_TRUE(dataset->FieldByName("n")->IsNull());
    // The cell that was current before the click must still hold its original text.
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("a")->AsString(), QStringLiteral("a1"));
}

// Text typed into a cell's editor is kept when a right click moves to
// another cell, in the same column or in the same row.
TEST_F(DataEditMenusTest, ARightClickAwayFromAnOpenEditorKeepsWhatWasTyped)
{
    struct Case {
        const char *name;
        int record;
        const char *field;
    };
    // The first case leaves the record but keeps the column, the second keeps the record and
    // changes only the column. Typed text has to survive both ways of leaving the cell.
    for (const Case c : {Case{"another row", 3, "a"}, Case{"another column", 1, "n"}}) {
        SCOPED_TRACE(c.name);
        TCCDataset *dataset = open();
        ZelmoraOptions.AutoApplyChanges = false;
        TZelmoraGrid *grid = frame->NGrid;
        frame->show();
        QApplication::processEvents();
        at(1, "a");
        const QPoint typed = grid->CellRect(gridCol("a"), grid->TitleOffset()).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, typed);
        // The first click may only make the cell current; in that case a second one opens the
        // editor.
        if (!grid->EditorMode())
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, typed);
        ASSERT_TRUE(grid->EditorMode() && grid->InplaceEditorW());
        QWidget *editor = grid->InplaceEditorW();
        // Selects the old text so that the typed text replaces "a1" and is not added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("typed"));

        // Record 1 lies at TitleOffset(), hence the minus 1: record 3 is two rows below it.
        const QPoint other = grid->CellRect(gridCol(c.field), grid->TitleOffset() + c.record - 1).center();
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, other);
        QApplication::processEvents();
        EXPECT_EQ(dataset->RecNo(), c.record);
        // An editor still open shows the clicked cell, not the typed text.
        if (grid->EditorMode())
            EXPECT_EQ(grid->InplaceEditorW()->text(), dataset->FieldByName(c.field)->AsString());
        // After a move within the same row the record may still be in edit mode. Posting it makes
        // the dataset take over the value before it is read back.
        if (dataset->State() == dsEdit)
            dataset->Post();
        dataset->GotoMyBookmark(1);
        EXPECT_EQ(dataset->FieldByName("a")->AsString(), QStringLiteral("typed"));
    }
}

// Once the cell menu's "Discard Changes" has taken the last cached change
// back, the navigator offers neither to apply nor to discard.
TEST_F(DataEditMenusTest, DiscardingEveryChangeLeavesTheNavigatorNothingToApply)
{
    TCCDataset *dataset = open();
    ZelmoraOptions.AutoApplyChanges = false;
    frame->show();
    QApplication::processEvents();
    TTovelDBNavigator *navigator = frame->TovelDBNavigator1;
    at(2, "a");
    editCell(dataset, 2, "a", "changed");
    at(2, "a");
    // The button must be enabled before the discard, or finding it disabled afterwards would show
    // nothing.
    ASSERT_TRUE(navigator->Button(nbPost)->isEnabled());
    QMenu cell;
    frame->ObtainCellActions(&cell, false);
    QAction *discard = menuItem(cell, QStringLiteral("Discard Changes"));
    ASSERT_NE(discard, nullptr) << captions(cell).join('|').toStdString();
    discard->trigger();
    QApplication::processEvents();
    // An ASSERT, because the state of the bar and the navigator below means something only once
    // the cache is really empty.
    ASSERT_FALSE(dataset->GetCachedUpdateContentChanged());
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(navigator->Button(nbPost)->isEnabled());
    EXPECT_FALSE(navigator->Button(nbCancel)->isEnabled());
    dataset->GotoMyBookmark(2);
    // Discarding also has to bring back the value from the table, not just clear the marks of the
    // change.
    EXPECT_EQ(dataset->FieldByName("a")->AsString(), QStringLiteral("a2"));
}
