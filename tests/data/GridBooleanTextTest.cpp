// How a Boolean column reads in the grid: a MongoDB result holds its
// top-level Booleans as 0 and 1 and shows them as the documents spell
// them; other connections keep the text they had.
#include "GridTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace libkorInterface;

TEST_F(GridTest, MongoBooleansReadAsTrueAndFalseWhereOtherConnectionsKeepTheirText)
{
    struct Case {
        const char *name;
        TCCConnType conn;
        TCMDatasetFieldType type;
        QStringList shown; // the column's texts, record by record
    } const cases[] = {
        {"a MongoDB Boolean column", ccMONGODB, DatasetFieldTypeBool, {"true", "false", "true"}},
        {"a MongoDB number column", ccMONGODB, DatasetFieldTypeInt64, {"1", "0", "1"}},
        {"a PostgreSQL Boolean column", ccPGSQL, DatasetFieldTypeBool, {"1", "0", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(resultSet(c.conn, {column("flag", c.type), column("name", DatasetFieldTypeString, 20)},
                       {"1", "a", "0", "b", "1", "c"}));
        const int flag = gridCol("flag");
        QStringList shown;
        for (dataset->First(); !dataset->Eof(); dataset->Next())
            shown << dataset->FieldByName(QStringLiteral("flag"))->DisplayText();
        EXPECT_EQ(shown, c.shown);
        // What the user copies is what the grid shows.
        grid->SelectedCellsCoordinate = {flag, 1, flag, 3};
        grid->CUCopy(true, false, false);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.shown.join(QStringLiteral("\r\n")));
        grid->SetDataSet(nullptr);
    }
}
