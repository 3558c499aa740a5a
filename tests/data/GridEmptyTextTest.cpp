// An empty text is a value, not NULL: the grid shows it empty and keeps the
// NULL marker for NULL alone, and every copy keeps the two apart, for a
// SQLite table (whose text columns are memos) as for a server's strings.
#include "GridTestSupport.h"

#include "../common/PaintedTextRecorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

using namespace libkorInterface;

class GridEmptyTextTest : public GridTest {
protected:
    // Three records of one text column: an empty text, NULL, "x".
    void *notes(bool sqlite)
    {
        if (!sqlite)
            return resultSet(ccMYSQL, {column("note", DatasetFieldTypeString, 40)}, {"", nullptr, "x"});
        const std::string path = database("CREATE TABLE t (note TEXT);"
                                          "INSERT INTO t VALUES (''), (NULL), ('x');");
        return sqliteTable(path, "t");
    }
    QStringList painted()
    {
        TextRecorder recorder(grid->size());
        grid->render(&recorder);
        return recorder.strings();
    }
};

namespace {

struct Kind {
    const char *name;
    bool sqlite;
};
const Kind Kinds[] = {{"a SQLite memo column", true}, {"a server's string column", false}};

} // namespace

TEST_F(GridEmptyTextTest, OnlyNullShowsTheNullMarker)
{
    for (const Kind &kind : Kinds) {
        SCOPED_TRACE(kind.name);
        link(notes(kind.sqlite));
        grid->ShowMemo = true;
        TField *note = dataset->FieldByName(QStringLiteral("note"));
        ASSERT_NE(note, nullptr);
        const bool nulls[] = {false, true, false};
        for (bool isNull : nulls) {
            EXPECT_EQ(note->IsNull(), isNull) << "record " << dataset->RecNo();
            dataset->Next();
        }
        dataset->First();
        const QStringList strings = painted();
        EXPECT_EQ(strings.count(QStringLiteral("(NULL)")), 1) << strings.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(strings.contains(QStringLiteral("x")));
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridEmptyTextTest, TheCopyKeepsAnEmptyTextApartFromNull)
{
    for (const Kind &kind : Kinds) {
        SCOPED_TRACE(kind.name);
        link(notes(kind.sqlite));
        const int note = gridCol(QStringLiteral("note"));
        grid->SelectedCellsCoordinate = {note, 1, note, 3};
        grid->Copy(true, false, false);
        // In text both are empty; the private block has the empty text and
        // NULL as the word (NULL), marked as NULL beside it.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\r\n\r\nx"));
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(mime->data(TZelmoraGrid::GridClipboardFormat()),
                  TZelmoraGrid::GridCopyBlock({{QString()}, {QString()}, {QStringLiteral("x")}},
                                              {{false}, {true}, {false}}));
        TZelmoraGrid::TGridCopyBlockCells cells;
        ASSERT_TRUE(TZelmoraGrid::ReadGridCopyBlock(mime->data(TZelmoraGrid::GridClipboardFormat()), cells,
                                                    mime->data(TZelmoraGrid::GridClipboardNullsFormat())));
        ASSERT_EQ(cells.Cells.size(), 3);
        EXPECT_EQ(cells.Cells[0][0], std::optional<QString>(QString()));
        EXPECT_EQ(cells.Cells[1][0], std::nullopt);
        grid->SetDataSet(nullptr);
    }
}

// Copy As reads the result itself: JSON and the statements name an empty
// text as one and NULL as null.
TEST_F(GridEmptyTextTest, CopyAsNamesAnEmptyTextAndNullEachAsItIs)
{
    TCCDataset *set = link(notes(true));
    const QList<qint32> columns = {set->FieldByName(QStringLiteral("note"))->FieldNo - 1};
    const QString json = facade.obtainCopyAsData(set->CCHandle(), DatasetCopyAsFormatJSON, columns, {0, 1}, true, true);
    EXPECT_EQ(json, QStringLiteral("[\n  {\"note\": \"\"},\n  {\"note\": null}\n]"));
    EXPECT_TRUE(facade.obtainInsertStatementAtIndex(set->CCHandle(), nullptr, 0).contains(QStringLiteral("('')")));
    EXPECT_TRUE(facade.obtainInsertStatementAtIndex(set->CCHandle(), nullptr, 1).contains(QStringLiteral("(NULL)")));
}
