// The column list beside the grid: unticking hides a column and ticking
// brings its width back, the filter narrows or rebuilds the list, the menu
// and the bulk commands, the host's ShowField and HideField, frozen
// columns, going to a column, and the keys of the list and its box.
#include "DataEditFrameFixture.h"
#include "TreeClicks.h"
#include "DeadCommandJudge.h"


#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each entry becomes its text plus "+" when ticked and "-" otherwise, in list order, so one
// comparison covers presence, order and tick state together.
QStringList listed(QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
    return names;
}

// The match is exact and case-sensitive. An entry the filter has removed gives null, so callers
// that use the result directly rely on the name being listed at that moment.
QListWidgetItem *entry(QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name)
            return list->item(i);
    return nullptr;
}

// Looks the column up by field name, hidden columns included, so tests can read Visible on a
// column that takes no room. An unknown name gives null.
TColumn *gridColumn(TZelmoraGrid *grid, const char *name)
{
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == QLatin1String(name))
            return grid->Column(i);
    return nullptr;
}

// A column's Index() counts only the fields, while ColWidths counts grid columns from the left
// edge. The indicator offset bridges the two: with an offset of 1, field 2 is grid column 3.
int width(TZelmoraGrid *grid, TColumn *column) { return grid->ColWidths(column->Index() + grid->IndicatorOffset()); }

} // namespace

class DataEditColumnListTest : public DataEditFrameTest {
protected:
    // The rows are shown before the checklist is turned on, and the callback is set before that
    // too, so a report sent merely by showing the list would end up in reports and upset the tests
    // that compare it whole.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataEditFrameTest::SetUp());
        // The names are chosen for the filter tests: "n" finds name, nameplate and note, "na"
        // finds name and nameplate, and "namep" finds nameplate alone.
        path = database("CREATE TABLE t(id INTEGER, name TEXT, nameplate TEXT, note TEXT);"
                        "INSERT INTO t VALUES (1, 'Ann', 'A-1', 'x');");
        show(sqliteQuery(path, "SELECT rowid, id, name, nameplate, note FROM t"));
        frame->OnColumnsCheckedChange = [this](bool all) { reports << all; };
        frame->SetShowColumnsChecklist(true);
    }
    std::string path;
    // One value for each call of OnColumnsCheckedChange, in order: true when no column was left
    // unticked.
    QList<bool> reports;
};

TEST_F(DataEditColumnListTest, UntickingHidesAColumnAndTickingBringsItsWidthBack)
{
    TZelmoraGrid *grid = frame->NGrid;
    EXPECT_TRUE(frame->PanelColumns->isVisibleTo(frame));
    EXPECT_EQ(listed(frame->clColumns), (QStringList{"rowid+", "id+", "name+", "nameplate+", "note+"}));
    TColumn *name = gridColumn(grid, "name");
    // The width is set by hand before hiding, so that 83 coming back shows it was remembered and
    // not replaced by a default.
    grid->SetColWidths(name->Index() + grid->IndicatorOffset(), 83);

    entry(frame->clColumns, "name")->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(name->Visible);
    EXPECT_EQ(width(grid, name), 0) << "a hidden column takes no room";
    EXPECT_EQ(reports, QList<bool>{false});
    EXPECT_FALSE(frame->IsColumnsAllChecked());

    entry(frame->clColumns, "name")->setCheckState(Qt::Checked);
    EXPECT_TRUE(name->Visible);
    EXPECT_EQ(width(grid, name), 83);
    EXPECT_EQ(reports, (QList<bool>{false, true}));

    // A new result keeps the choice in the list as in the grid.
    entry(frame->clColumns, "note")->setCheckState(Qt::Unchecked);
    // Refills the list directly. The ticks have to be read from the columns' Visible, or note
    // would come back ticked while the grid still hides it.
    frame->SetClColumns();
    EXPECT_EQ(listed(frame->clColumns), (QStringList{"rowid+", "id+", "name+", "nameplate+", "note-"}));
}

TEST_F(DataEditColumnListTest, TheFilterNarrowsByRemovingAndWideningRebuilds)
{
    QListWidget *list = frame->clColumns;
    frame->beFilter->setText("na");
    EXPECT_EQ(listed(list), (QStringList{"name+", "nameplate+"}));
    // Held only to compare identity: after narrowing, the very same item must stand in row 0.
    // Widening rebuilds the list, so the pointer must not be used after that.
    QListWidgetItem *kept = entry(list, "nameplate");
    frame->beFilter->setText("namep");
    EXPECT_EQ(listed(list), QStringList{"nameplate+"});
    EXPECT_EQ(list->item(0), kept) << "narrowing only removes entries";
    frame->beFilter->setText("na");
    EXPECT_EQ(listed(list), (QStringList{"name+", "nameplate+"})) << "widening rebuilds from the grid";

    frame->beFilter->setText("  ");
    EXPECT_EQ(frame->beFilter->text(), "") << "blanks alone are dropped";
    EXPECT_EQ(list->count(), 5);
    frame->beFilter->setText("  row");
    EXPECT_EQ(frame->beFilter->text(), "row");
    EXPECT_TRUE(listed(list).isEmpty()) << "a typed filter never lists ROWID of SQLite";
}

TEST_F(DataEditColumnListTest, TheMenuWorksOnTheSelectedOrTheListedEntries)
{
    QListWidget *list = frame->clColumns;
    frame->PopupColumnsPopup();
    EXPECT_FALSE(frame->acSelectItems->isVisible());
    EXPECT_FALSE(frame->N5->isVisible());
    for (const char *name : {"id", "name", "note"})
        entry(list, name)->setSelected(true);
    frame->PopupColumnsPopup();
    EXPECT_EQ(frame->acSelectItems->text(), "Select 3 Items");
    EXPECT_EQ(frame->acUnselectItems->text(), "Unselect 3 Items");

    frame->acUnselectItems->trigger();
    EXPECT_EQ(listed(list), (QStringList{"rowid+", "id-", "name-", "nameplate+", "note-"}));
    EXPECT_FALSE(gridColumn(frame->NGrid, "id")->Visible);
    EXPECT_TRUE(gridColumn(frame->NGrid, "nameplate")->Visible);

    // Only name and nameplate are listed now, so ticking all of them leaves id and note as the
    // earlier command set them. That is why the last report is still false.
    frame->beFilter->setText("na");
    frame->acSelectAllItems->trigger();
    EXPECT_TRUE(gridColumn(frame->NGrid, "name")->Visible);
    EXPECT_FALSE(gridColumn(frame->NGrid, "note")->Visible) << "a filtered-out column stays hidden";
    EXPECT_FALSE(reports.last());
}

// A right click in the list opens its menu as the user opens it; each entry
// it offers over a selection of a hidden and a shown column, run by the
// dead-command judge, changes which columns show.
TEST_F(DataEditColumnListTest, EveryEntryOfTheListsRightClickMenuChangesWhichColumnsShow)
{
    // The click below is aimed at an entry's rectangle, which needs a list that has been shown and
    // laid out at a usable size.
    frame->resize(900, 500);
    frame->show();
    QListWidget *list = frame->clColumns;
    // Brings back one fixed start: id hidden, name shown, both selected, and the menu opened over
    // them. With one of each, ticking the selection changes id and unticking it changes name. It
    // serves as the judge's Restore too, so it must set both ticks itself and not rely on what a
    // command left behind.
    const auto open = [&] {
        entry(list, "id")->setCheckState(Qt::Unchecked);
        entry(list, "name")->setCheckState(Qt::Checked);
        list->clearSelection();
        entry(list, "id")->setSelected(true);
        entry(list, "name")->setSelected(true);
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the list.
        treeclicks::SendRightClick(list->viewport(), list->visualItemRect(entry(list, "id")).center());
        if (frame->PopupColumns->isVisible())
            frame->PopupColumns->close();
    };
    open();
    EXPECT_EQ(frame->acSelectItems->text(), QStringLiteral("Select 2 Items")) << "the menu was prepared for the selection";
    // The seam hands the judge the state of the list as one string, such as "rowid+ id- name+
    // nameplate+ note+", in which a change of any single tick can be seen.
    const deadcommands::CommandFindings findings = deadcommands::judgeCommands(
        frame->PopupColumns, {},
        {.RunCommands = true,
         .RunUnnamedEntries = true,
         .Seams = [list] { return listed(list).join(QLatin1Char(' ')); },
         .Restore = open});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    // This pins the number of acting entries: a command added to the menu fails here until the
    // count is raised with it.
    EXPECT_EQ(findings.Acting.size(), 4) << findings.Acting.join(QStringLiteral("\n")).toStdString();
}

TEST_F(DataEditColumnListTest, ShowFieldAndHideFieldFollowTheListAndSkipBadIndexes)
{
    TColumn *note = gridColumn(frame->NGrid, "note");
    frame->HideField(note->Index());
    EXPECT_FALSE(note->Visible);
    EXPECT_EQ(entry(frame->clColumns, "note")->checkState(), Qt::Unchecked);
    frame->ShowField(note->Index());
    EXPECT_TRUE(note->Visible);
    EXPECT_EQ(entry(frame->clColumns, "note")->checkState(), Qt::Checked);
    // ColumnCount() is one past the last valid index, the nearest index that must be skipped.
    frame->HideField(frame->NGrid->ColumnCount());
    frame->ShowHideColumn("NOTE", false);
    EXPECT_TRUE(note->Visible) << "names are matched exactly";
    // The hide and the show give false and true. The two calls after them change no column, yet
    // one more report is expected, and it says true because everything still shows.
    EXPECT_EQ(reports, (QList<bool>{false, true, true}));
}

TEST_F(DataEditColumnListTest, HidingAFrozenColumnKeepsTheFrozenCount)
{
    TZelmoraGrid *grid = frame->NGrid;
    grid->SetFixedCols(3);
    // Makes sure the grid really took the count of three. Otherwise the check after hiding would
    // compare against a value that was never set.
    ASSERT_EQ(grid->FixedCols(), 3);
    frame->ShowHideColumn("id", false);
    EXPECT_EQ(grid->FixedCols(), 3);
    EXPECT_FALSE(gridColumn(grid, "id")->Visible);
}

TEST_F(DataEditColumnListTest, GoingToAColumnSelectsItOnlyWhenItShows)
{
    TZelmoraGrid *grid = frame->NGrid;
    frame->GoToColumn("nameplate");
    EXPECT_EQ(grid->Col(), gridColumn(grid, "nameplate")->Index() + grid->IndicatorOffset());
    // The two refused moves, to a hidden column and to index 99 among five fields, must leave Col
    // where the first move put it. So the same position is expected three times.
    frame->ShowHideColumn("note", false);
    frame->GoToColumn("note");
    EXPECT_EQ(grid->Col(), gridColumn(grid, "nameplate")->Index() + grid->IndicatorOffset());
    frame->GoToColumn(99);
    EXPECT_EQ(grid->Col(), gridColumn(grid, "nameplate")->Index() + grid->IndicatorOffset());
}

TEST_F(DataEditColumnListTest, KeysMoveBetweenTheListAndItsFilterBox)
{
    QListWidget *list = frame->clColumns;
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_N);
    EXPECT_EQ(frame->beFilter->text(), "n") << "a character goes on in the filter box";
    EXPECT_EQ(listed(list), (QStringList{"name+", "nameplate+", "note+"}));
    // The filter has left name, nameplate and note. Starting from name in row 0, Down reaches
    // nameplate in row 1, and Return in the list then takes the grid to that column.
    list->setCurrentRow(0);
    QTest::keyClick(frame->beFilter, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1) << "Down moves the list's selection while typing";
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(frame->NGrid->Col(), gridColumn(frame->NGrid, "nameplate")->Index() + frame->NGrid->IndicatorOffset());
    QTest::keyClick(frame->beFilter, Qt::Key_Escape);
    EXPECT_EQ(frame->beFilter->text(), "");
    EXPECT_EQ(list->count(), 5);
}

TEST_F(DataEditColumnListTest, TheListStandsLeftOfTheViewsAndLeavesWithTheTreeView)
{
    EXPECT_EQ(frame->spNavigation->indexOf(frame->PanelColumns), 1) << "between the record view's grid and the views";
    frame->SetViewMode(vmTree);
    // SetUp turned the checklist on, so false here comes from the change of view alone.
    EXPECT_FALSE(frame->ShowColumnsChecklist());
}

TEST_F(DataEditColumnListTest, ATablesHiddenColumnStaysHiddenOnTheNextPage)
{
    // A host that shows a table's rows without its model, page by page.
    frame->HideRowIdColumn = true;
    // The column is hidden before the controls are disabled and the next result is shown between
    // the two calls, as a paging host does. The column is then looked up again by name, because a
    // pointer from the first page need not outlive it.
    frame->ShowHideColumn("note", false);
    frame->DisableControls();
    show(sqliteQuery(path, "SELECT rowid, id, name, nameplate, note FROM t"));
    frame->EnableControls();
    EXPECT_FALSE(gridColumn(frame->NGrid, "note")->Visible);
    EXPECT_EQ(entry(frame->clColumns, "note")->checkState(), Qt::Unchecked);
    EXPECT_EQ(entry(frame->clColumns, "rowid"), nullptr) << "a table's ROWID is not offered";
}

// Hidden columns of a table come back hidden when the same table is shown
// again in a new viewer; another table keeps all its columns.
TEST_F(DataEditColumnListTest, HiddenColumnsStayHiddenWhenTheTableIsShownAgain)
{
    // Viewers store the hidden columns in the settings, so the folder is redirected before the
    // first viewer exists. The test then neither reads nor changes the settings of the user
    // running it.
    QTemporaryDir settings;
    const QByteArray saved = qgetenv("ZELMORA_SETTINGS_DIR");
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
    TCMTable table;
    table.FName_Cache = QStringLiteral("t");
    // The hidden columns; ROWID has rules of its own.
    auto hidden = [](TDataEditFrame &viewer) {
        // The names are joined in grid order, not in the order of hiding, so "name,note" is
        // expected whichever was hidden first.
        QStringList names;
        for (int i = 0; i < viewer.NGrid->ColumnCount(); ++i)
            if (!viewer.NGrid->Column(i)->Visible && viewer.NGrid->Column(i)->FieldName != "ROWID")
                names << viewer.NGrid->Column(i)->FieldName;
        return names.join(',').toStdString();
    };
    {
        // This viewer lives only in the inner block. Once it is destroyed, the next one can learn
        // of the hidden columns only from what was stored. One column is hidden by index and one
        // by name, so both ways have to store their change.
        TDataEditFrame first(nullptr, nullptr);
        first.CMBase = &table;
        first.SetCCDataset(sqliteTable(path, "t"));
        first.SetShowColumnsChecklist(true);
        first.HideField(gridColumn(first.NGrid, "name")->Index());
        first.ShowHideColumn(QStringLiteral("note"), false);
        EXPECT_EQ(hidden(first), "name,note");
    }
    // Both cases show the rows of t; only the cached table name differs. The outcome therefore
    // depends on the name the choice is stored under and not on the columns.
    struct Case {
        const char *name, *table, *hidden;
    } const cases[] = {
        {"the same table shown again", "t", "name,note"},
        {"another table keeps its columns", "u", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCMTable again;
        again.FName_Cache = QString::fromLatin1(c.table);
        TDataEditFrame second(nullptr, nullptr);
        // The table is set before the dataset, so that the viewer knows whose hidden columns to
        // bring back when the columns arrive. The table is declared before the viewer and so
        // outlives it.
        second.CMBase = &again;
        second.SetCCDataset(sqliteTable(path, "t"));
        EXPECT_EQ(hidden(second), c.hidden);
    }
    // qgetenv gives an empty array for a variable that was not set. Removing it then restores that
    // state, where writing the empty value back would leave it set.
    if (saved.isEmpty())
        qunsetenv("ZELMORA_SETTINGS_DIR");
    else
        qputenv("ZELMORA_SETTINGS_DIR", saved);
}
