// The selection as delimited lines (GetData) and the statement copies: which
// rows they ask the owner for, how the statements are put together on the
// clipboard, the text the core library gives for a real SQLite table, and
// the text copy of a selection over an in-memory dataset.
#include "ClientDataSet.h"
#include "GridTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace libkorInterface;

namespace {

// What a case selects before the copy. None leaves just the current cell, for which GetData writes
// nothing while the statement copies fall back to its row.
enum class Selection { None, Rows, Columns, Rectangle };

// Marks records (1-based) as selected rows.
void markRows(TZelmoraGrid &grid, TDataSet &dataset, const QList<int> &recNos)
{
    // Each jump starts again from the first record, so a number means the same record wherever the
    // last mark left the cursor: 4 is First() and then three steps. The list's order is the order
    // of marking.
    for (int recNo : recNos) {
        dataset.First();
        dataset.MoveBy(recNo - 1);
        grid.SelectedRows().SetCurrentRowSelected(true);
    }
    dataset.First();
}

} // namespace

TEST_F(GridTest, GetDataWritesEachSelectionKindAsDelimitedLines)
{
    struct Case {
        const char *name;
        Selection selection;
        // Whether to write the line of field names and the lines of values. GetData takes the two
        // in the opposite order, data before names.
        bool names, data;
        QStringList lines;
    } const cases[] = {
        {"the current cell alone gives nothing", Selection::None, true, true, {}},
        {"selected rows take every visible column", Selection::Rows, true, true,
         {"'name','pic'", "'say \"hi\"',''", "'o'k','(BLOB)'"}},
        {"a selected column takes every record", Selection::Columns, false, true,
         {"'a'", "'say \"hi\"'", "'o'k'"}},
        {"a rectangle of the last two records, names only", Selection::Rectangle, true, false, {"'name','pic'"}},
        {"a rectangle of the last two records", Selection::Rectangle, false, true,
         {"'say \"hi\"',''", "'o'k','(BLOB)'"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Record by record the blob is empty, NULL and "xy", so (BLOB) can appear just for the
        // third.
        link(resultSet(ccMYSQL, {column("name", DatasetFieldTypeString, 40), column("pic", DatasetFieldTypeBlob)},
                       {"a", "", "say \"hi\"", nullptr, "o'k", "xy"}));
        const int offset = grid->IndicatorOffset();
        switch (c.selection) {
        case Selection::None: break;
        case Selection::Rows: markRows(*grid, *dataset, {2, 3}); break;
        case Selection::Columns: click(offset, 0); break;
        case Selection::Rectangle: grid->SelectedCellsCoordinate = {offset, 2, offset + 1, 3}; break;
        }
        dataset->First();
        QStringList records{QStringLiteral("kept")};
        grid->GetData(records, QStringLiteral("'"), QStringLiteral(","), c.data, c.names, true);
        EXPECT_EQ(records, QStringList{QStringLiteral("kept")} + c.lines)
            << "appended, values unescaped, only a non-empty blob as (BLOB)";
        EXPECT_EQ(dataset->RecNo(), 1) << "the walk comes back to the current record";
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, StatementCopiesAskForTheSelectedRows)
{
    struct Case {
        const char *name;
        Selection selection;
        QList<int> marked;              // records for Selection::Rows
        std::array<int, 2> topBottom;   // records for Selection::Rectangle
        bool inserting;
        // Zero-based indexes, while the records above count from 1: marking 4 and then 2 gives {1,
        // 3}. A rectangle from row 0, the title, to row 9 becomes 0 to 4 over five records, and
        // the row being inserted gets 5, the index after the last.
        QList<int> rows;
        // Expected where there is no selection and the current or new row alone is used.
        bool single;
    } const cases[] = {
        {"no selection: the current row", Selection::None, {}, {}, false, {1}, true},
        {"no selection while inserting: the new row", Selection::None, {}, {}, true, {5}, true},
        {"marked rows in record order, whatever order they were marked in", Selection::Rows, {4, 2}, {}, false,
         {1, 3}, false},
        {"a selected column: every row", Selection::Columns, {}, {}, false, {0, 1, 2, 3, 4}, false},
        {"a rectangle", Selection::Rectangle, {}, {2, 4}, false, {1, 2, 3}, false},
        {"a rectangle from the title row is clamped", Selection::Rectangle, {}, {0, 9}, false, {0, 1, 2, 3, 4},
         false},
        {"the new row follows a selection", Selection::Rectangle, {}, {1, 1}, true, {0, 5}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(table(3, 5));
        const int offset = grid->IndicatorOffset();
        switch (c.selection) {
        case Selection::None: break;
        case Selection::Rows: markRows(*grid, *dataset, c.marked); break;
        case Selection::Columns: click(offset + 1, 0); break;
        case Selection::Rectangle:
            grid->SelectedCellsCoordinate = {offset, c.topBottom[0], offset + 1, c.topBottom[1]};
            break;
        }
        dataset->First();
        // The current row is moved to record 2, so the case without a selection expects index 1
        // and cannot pass by a default of 0.
        dataset->Next();
        // The insert has to be pending while the rows are asked for; it is cancelled before the
        // dataset is detached, so the new record is not posted.
        if (c.inserting)
            dataset->Append();
        bool single = false;
        EXPECT_EQ(grid->StatementRowIndexes(single), c.rows);
        EXPECT_EQ(single, c.single);
        if (c.inserting)
            dataset->Cancel();
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, StatementCopiesJoinTheOwnersTextOrLeaveTheClipboardAlone)
{
    link(table(2, 4));
    QList<QList<int>> batches;
    // Asked once for each row, with its zero-based index. The batch event below takes the whole
    // list in one call instead, and the recorded lists show how often it was asked and for which
    // rows.
    grid->OnObtainInsertStatment = [](int row) { return QStringLiteral("INSERT %1;").arg(row); };
    grid->OnObtainInsertBatchStatement = [&](const QList<int> &rows) {
        batches << rows;
        return QStringLiteral("BATCH");
    };

    grid->CopyAsInsertStatement();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "INSERT 0;") << "one row's statement comes as it is";

    // Rows 2 to 3 of the grid are the records with indexes 1 and 2, as row 0 is the title.
    grid->SelectedCellsCoordinate = {grid->IndicatorOffset(), 2, grid->IndicatorOffset(), 3};
    grid->CopyAsInsertStatement();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "INSERT 1;\r\nINSERT 2;\r\n") << "each line ends with CR LF";

    grid->CopyAsInsertBatchStatement();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "BATCH");
    EXPECT_EQ(batches, (QList<QList<int>>{{1, 2}})) << "the batch asks once for all rows";

    // Known text is put there first; no update event is set in this test, so the copy has no
    // statement to write and this text must survive.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    grid->CopyAsUpdateStatement();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "without its event a copy changes nothing";
}

TEST_F(GridTest, StatementsOfASqliteTableQuoteTheirNamesAndValues)
{
    // The table brings together a name with a space, a text with an apostrophe, and a NULL that
    // must come out as the bare keyword.
    const std::string path = database("CREATE TABLE \"my items\" (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER);"
                                      "INSERT INTO \"my items\" VALUES (1, 'O''Reilly', 3), (2, NULL, 4);");
    link(sqliteTable(path, "my items"));
    grid->OnObtainInsertStatment = [this](int row) {
        return facade.obtainInsertStatementAtIndex(dataset->CCHandle(), nullptr, row);
    };
    grid->OnObtainUpdateStatment = [this](int row) {
        return facade.obtainUpdateStatementAtIndex(dataset->CCHandle(), nullptr, row);
    };
    grid->OnObtainInsertBatchStatement = [this](const QList<int> &rows) {
        return facade.obtainInsertStatementInBatch(dataset->CCHandle(), nullptr, rows, rows.size());
    };
    struct Case {
        const char *name;
        void (TZelmoraGrid::*copy)(void *);
        QStringList contains;
    } const cases[] = {
        {"insert", &TZelmoraGrid::CopyAsInsertStatement,
         {"INSERT INTO \"main\".\"my items\"", "'O''Reilly'", "NULL", ");\r\n"}},
        {"update", &TZelmoraGrid::CopyAsUpdateStatement,
         {"UPDATE \"main\".\"my items\"", "'O''Reilly'", "WHERE rowid = 2;\r\n"}},
        {"batch insert", &TZelmoraGrid::CopyAsInsertBatchStatement,
         {"INSERT INTO \"main\".\"my items\"", "'O''Reilly'", "(2, NULL, 4)"}},
    };
    // Two of the three columns are selected, yet the batch case expects (2, NULL, 4) with qty in
    // it: the rectangle chooses the rows, and the statements cover whole records.
    grid->SelectedCellsCoordinate = {grid->IndicatorOffset(), 1, grid->IndicatorOffset() + 1, 2};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing keeps a copy that writes nothing from passing on the text of the case before.
        QGuiApplication::clipboard()->clear();
        (grid.get()->*c.copy)(nullptr);
        const QString text = QGuiApplication::clipboard()->text();
        for (const QString &part : c.contains)
            EXPECT_TRUE(text.contains(part)) << text.toStdString() << " lacks " << part.toStdString();
    }
}

TEST_F(GridTest, CopyOverAnInMemoryDatasetWritesTheSelectionAsTabSeparatedText)
{
    TClientDataSet memory;
    memory.FieldDefs().Add(QStringLiteral("name"), ftWideString, 40);
    memory.FieldDefs().Add(QStringLiteral("qty"), ftInteger);
    // The field definitions must be complete before this call, as it builds the dataset from them;
    // records can be appended after that.
    memory.CreateDataSet();
    for (const auto &[name, qty] : {std::pair{"a", 1}, std::pair{"b", 2}, std::pair{"c", 3}}) {
        memory.Append();
        memory.FieldByName(QStringLiteral("name"))->SetAsString(QString::fromLatin1(name));
        memory.FieldByName(QStringLiteral("qty"))->SetAsInteger(qty);
        memory.Post();
    }
    grid->SetDataSet(&memory);
    memory.First();
    const int offset = grid->IndicatorOffset();
    grid->SelectedCellsCoordinate = {offset, 2, offset + 1, 3};
    grid->Copy(true, true, false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "name\tqty\r\nb\t2\r\nc\t3") << "no line break after the last";
    EXPECT_EQ(memory.RecNo(), 1);

    // Without the rectangle the copy falls back to the current cell, which is in the first column.
    grid->ResetCellRectangle();
    grid->Copy(false, true, false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "name") << "the current cell's field name alone";
    // The dataset is local and the grid belongs to the fixture, so the grid must let go of it
    // before the test ends.
    grid->SetDataSet(nullptr);
}
