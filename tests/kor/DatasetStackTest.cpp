// Stacked datasets over an in-memory document result: array and document
// cells opened as datasets of their own, the stack they build and the way
// back down.
#include "KorInterface.h"
#include "../common/LibkorTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

// Row 0 holds nested values of every kind; row 1 the cells that open nothing.
const char *const Orders = R"([{"sku":"p1","qty":2,"items":[{"n":1},{"n":2}]},{"qty":1.5,"sku":"p2","note":null}])";
// The field order is not alphabetical and tag holds an escaped quote; both have to survive when
// the cell is opened.
const char *const Address = R"({"zip":"0150","city":"Oslo","geo":{"lat":59.9,"tag":"a\"b"}})";

// The fixture releases root alone. The levels that open() returns belong to root's stack: they end
// when a level below them is opened anew, collapsed to or freed, and their handles then answer
// like unknown ones.
class DatasetStackTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibkorTest::SetUp());
        // The nested columns are declared as strings; whether a cell opens depends on its content.
        const KorFixtureColumn columns[] = {{"_id", DatasetFieldTypeString, 24, 0},
                                            {"orders", DatasetFieldTypeString, 0, 0},
                                            {"address", DatasetFieldTypeString, 0, 0},
                                            {"tags", DatasetFieldTypeString, 0, 0}};
        const char *cells[] = {"a1", Orders, Address, R"(["x",3,true])", //
                               "a2", "[]", "plain text", nullptr};
        root = fixtures->createResultSet(ccMONGODB, 65001, columns, 4, cells, 2);
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        if (root)
            fixtures->freeResultSet(root);
    }

    static std::string display(void *set, int column, int row)
    {
        std::string out(std::size_t(kor::obtainDisplayData(nullptr, set, column, row, nullptr)), '\0');
        kor::obtainDisplayData(nullptr, set, column, row, out.data());
        return out;
    }
    static std::vector<std::string> names(void *set)
    {
        std::vector<std::string> out;
        for (int i = 0; i < kor::obtainNumberOfColumns(nullptr, set); ++i) {
            std::string name(std::size_t(kor::obtainFieldDisplayNameAtIndex(nullptr, set, i, nullptr)), '\0');
            kor::obtainFieldDisplayNameAtIndex(nullptr, set, i, name.data());
            out.push_back(name);
        }
        return out;
    }
    // The rows of a dataset, each cell's display text joined with "|".
    static std::vector<std::string> rows(void *set)
    {
        std::vector<std::string> out;
        for (int r = 0; r < kor::obtainNumberOfRows(nullptr, set); ++r) {
            std::string line;
            // NULL and missing cells both show as empty, so "p2|1.5||" is an element without items
            // and with a null note.
            for (int c = 0; c < kor::obtainNumberOfColumns(nullptr, set); ++c)
                line += (c ? "|" : "") + display(set, c, r);
            out.push_back(line);
        }
        return out;
    }
    static std::string description(void *set)
    {
        char *text = nullptr;
        kor::obtainStackedDatasetDescription(nullptr, set, &text);
        // The "<nil>" keeps a missing description apart from the empty one that the root has.
        std::string out = text ? text : "<nil>";
        kor::stringFree(text);
        return out;
    }
    static std::string path(void *set, int column, int row)
    {
        std::string out(std::size_t(kor::obtainFullPathForArrayDataset(nullptr, set, column, row, nullptr)), '\0');
        kor::obtainFullPathForArrayDataset(nullptr, set, column, row, out.data());
        return out;
    }
    static void *open(void *set, int column, int row)
    {
        return kor::expandArrayCellAsArrayDataset(nullptr, set, column, row, 1);
    }

    void *root = nullptr;
};

} // namespace

TEST_F(DatasetStackTest, ACellOpensAsADatasetOfItsOwn)
{
    struct Case {
        const char *name;
        int column;
        std::vector<std::string> names;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // Every field of any element, in the order first met; nested values
        // as their JSON text.
        {"array of documents", 1, {"sku", "qty", "items", "note"},
         {R"(p1|2|[{"n":1},{"n":2}]|)", "p2|1.5||"}},
        // The fields keep the document's order, not the alphabet's.
        {"document", 2, {"zip", "city", "geo"}, {R"(0150|Oslo|{"lat":59.9,"tag":"a\"b"})"}},
        {"array of plain values", 3, {"tags"}, {"x", "3", "true"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case must be done with its level before the next pass, because opening from root again
        // closes it.
        void *level = open(root, c.column, 0);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(names(level), c.names);
        EXPECT_EQ(rows(level), c.rows);
        EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, level), 2) << "opening the root again replaces its level";
        // Index 0 is the bottom of the stack, and an index past the top gives null.
        EXPECT_EQ(kor::obtainStackedDatasetAtIndex(nullptr, level, 0), root);
        EXPECT_EQ(kor::obtainStackedDatasetAtIndex(nullptr, level, 1), level);
        EXPECT_EQ(kor::obtainStackedDatasetAtIndex(nullptr, level, 2), nullptr);
        EXPECT_EQ(description(level), names(root)[std::size_t(c.column)]);
        EXPECT_FALSE(kor::obtainStackedDatasetIsRoot(nullptr, level));
        EXPECT_FALSE(kor::obtainDatasetIsEditable(nullptr, level));
    }
    // Opened again because the last case left tags on the stack.
    void *orders = open(root, 1, 0);
    // Both notes would display as empty; only these two calls tell a field that is missing from
    // one that is null.
    EXPECT_FALSE(kor::obtainDataIsExist(nullptr, orders, 3, 0)) << "the first element has no note";
    EXPECT_TRUE(kor::obtainDataIsNull(nullptr, orders, 3, 1));
    EXPECT_TRUE(kor::obtainStackedDatasetIsRoot(nullptr, root));
    EXPECT_EQ(description(root), "");
}

TEST_F(DatasetStackTest, CellsThatHoldNoArrayOrDocumentOpenNothing)
{
    struct Case {
        const char *name;
        int column, row;
    };
    // A refused open must also leave the stack alone, hence the count of 1 after each case. Column
    // 4 and row 2 are one past the last.
    for (const Case &c : {Case{"text", 0, 0}, Case{"text that is no JSON", 2, 1}, Case{"NULL", 3, 1},
                          Case{"column outside", 4, 0}, Case{"row outside", 1, 2}, Case{"negative", -1, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(root, c.column, c.row), nullptr);
        EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, root), 1);
    }
    // The address of a plain int serves as a handle the library never gave out; the entries must
    // answer null or 0 for it.
    int unknown = 0;
    EXPECT_EQ(open(&unknown, 1, 0), nullptr);
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, &unknown), 0);
    EXPECT_EQ(kor::restoreAsRootDataset(nullptr, &unknown), nullptr);
    void *empty = open(root, 1, 1);
    ASSERT_NE(empty, nullptr) << "an empty array is a dataset without rows";
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, empty), 0);
}

TEST_F(DatasetStackTest, NestedLevelsKnowWhereTheyCameFromAndCloseDownToATarget)
{
    void *orders = open(root, 1, 0);
    void *items = open(orders, 2, 0);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(rows(items), (std::vector<std::string>{"1", "2"}));
    // The stack can be counted from any of its levels: asked of root, it includes the two above.
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, root), 3);
    EXPECT_EQ(kor::obtainStackedDatasetAtIndex(nullptr, root, 2), items);

    // A path joins field names and element indexes with dots. The root's row is left out, so (1,0)
    // is just "orders", while row 1 of items adds "1.n".
    EXPECT_EQ(path(root, 1, 0), "orders");
    EXPECT_EQ(path(orders, 2, 0), "orders.0.items");
    EXPECT_EQ(path(items, 0, 1), "orders.0.items.1.n");
    // A plain value has no field name, so its path ends in the index. Opening tags from root
    // closes orders and items, so both are opened anew before the next checks.
    EXPECT_EQ(path(open(root, 3, 0), 0, 2), "tags.2");
    orders = open(root, 1, 0);
    items = open(orders, 2, 0);

    // Where the chain up to the top was opened, in each level below it.
    EXPECT_EQ(kor::obtainColumnAtDatasetFromStackedDataset(nullptr, items, root), 1);
    EXPECT_EQ(kor::obtainRowAtDatasetFromStackedDataset(nullptr, items, root), 0);
    EXPECT_EQ(kor::obtainColumnAtDatasetFromStackedDataset(nullptr, items, orders), 2);
    EXPECT_EQ(kor::obtainColumnAtDatasetFromStackedDataset(nullptr, orders, items), -1) << "items lies above";
    // The column passed in counts only when the root itself is asked, which gives it back; from
    // items the answer is the root's column 1.
    EXPECT_EQ(kor::obtainRootColumnFromStackedDataset(nullptr, items, 0), 1);
    EXPECT_EQ(kor::obtainRootRowFromStackedDataset(nullptr, items, 1), 0);
    EXPECT_EQ(kor::obtainRootColumnFromStackedDataset(nullptr, root, 3), 3);

    int unknown = 0;
    kor::collapseArrayDatasetAt(nullptr, items, &unknown);
    kor::collapseArrayDatasetAt(nullptr, items, items);
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, root), 3) << "nothing lies above the top or an unknown level";

    // The second handle names the level that stays; those above it close, here items.
    kor::collapseArrayDatasetAt(nullptr, items, orders);
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, root), 2);
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, items), 0) << "a closed level is gone";

    // Puts a third level back, so that the way to the root has two to close.
    open(orders, 2, 0);
    EXPECT_EQ(kor::restoreAsRootDataset(nullptr, orders), root);
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, root), 1);
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, orders), 0);
}

TEST_F(DatasetStackTest, ReleasingTheRootReleasesItsLevels)
{
    void *orders = open(root, 1, 0);
    ASSERT_EQ(kor::obtainStackedDatasetsCount(nullptr, orders), 2);
    fixtures->freeResultSet(root);
    // Keeps TearDown from freeing the root a second time.
    root = nullptr;
    // The level is gone by now and its handle serves only as a key: the entries must answer 0 for
    // it, as for an unknown one.
    EXPECT_EQ(kor::obtainStackedDatasetsCount(nullptr, orders), 0);
    EXPECT_EQ(kor::obtainNumberOfColumns(nullptr, orders), 0);
}
