// A row with a JSON document cell (also one made from BSON) as a tree of
// nodes: read, edited node by node and written back into the row; its JSON
// and shell texts, and the check of a shell text; a whole dataset as a tree
// of key folders and rows.
#include "KorInterface.h"
#include "../common/LibkorTest.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace libkorInterface;

namespace {

// Turns a text handed over by the library into a std::string and gives the original back with
// stringFree. A null pointer becomes "<nil>", so a test can tell a missing text from an empty one.
std::string taken(char *text)
{
    // The copy has to exist before stringFree runs; after that the pointer may no longer be read.
    const std::string out = text ? text : "<nil>";
    kor::stringFree(text);
    return out;
}

// Holds a result set of one row: a plain text, a JSON document and a null in a column that refuses
// edits. The tests reach nodes by key with childNamed and check cells with cell().
class DatasetTreeTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone. The wrapper ends
        // this one too, so fixtures is not used half prepared.
        ASSERT_NO_FATAL_FAILURE(ztest::LibkorTest::SetUp());
        // The last number of a column says whether it can be edited. It is 0 for "fixed", which
        // the tests below use to provoke a refusal.
        const KorFixtureColumn columns[] = {{"name", DatasetFieldTypeString, 40, 1},
                                            {"doc", DatasetFieldTypeString, 400, 1},
                                            {"fixed", DatasetFieldTypeString, 40, 0}};
        // Cells are listed row by row, as many per row as there are columns; nullptr makes a null
        // cell.
        const char *cells[] = {"Ann", R"({"age": 41, "tags": ["a", "b"], "home": {"city": "Oslo"}})", nullptr};
        set = fixtures->createResultSet(ccSQLITE, 65001, columns, 3, cells, 1);
        ASSERT_NE(set, nullptr);
    }
    // Frees whatever set holds at the end. In DatasetTreeBsonTest that is the set its own SetUp
    // put in place of this one.
    void TearDown() override { fixtures->freeResultSet(set); }

    // Walks the direct children in order and returns the first whose key matches, or nullptr.
    // Deeper levels need one call per level, as in childNamed(childNamed(doc, "sub"), "x").
    void *childNamed(void *parent, const std::string &key)
    {
        for (int i = 0; i < kor::obtainChildNodesCountFromDatasetNode(nullptr, parent); ++i) {
            void *node = kor::obtainChildNodeFromDatasetNode(nullptr, parent, i);
            char *text = nullptr;
            kor::obtainKeyFromDatasetNode(nullptr, node, &text);
            // The key text is released here for nodes that do not match as well, so the search
            // leaves nothing behind.
            if (taken(text) == key)
                return node;
        }
        return nullptr;
    }
    std::string cell(int column)
    {
        // Reads a cell of row 0 in two calls: with a null buffer the library returns the length,
        // then it fills a string of that size. The length must not count a terminator, or a
        // comparison such as cell(3) with "41" would fail on an extra '\0'.
        std::string out(std::size_t(kor::obtainStringData(nullptr, set, column, 0, nullptr)), '\0');
        kor::obtainStringData(nullptr, set, column, 0, out.data());
        return out;
    }

    void *set = nullptr;
};

// Follows one row through its life as a tree: open, look around, edit, save, fail to save, free.
// The steps build on each other, so a new check has to respect the state left by those above it.
TEST_F(DatasetTreeTest, ADocumentCellOpensIntoNodesAndIsWrittenBack)
{
    void *tree = kor::constructDatasetTreeFromRow(nullptr, set, 0);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(kor::constructDatasetTreeFromRow(nullptr, set, 1), nullptr); // no such row
    void *doc = childNamed(tree, "doc");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(kor::obtainValueTypeFromDatasetNode(nullptr, doc), DatasetValueTypeDocument);
    void *age = childNamed(doc, "age");
    // A whole number in the JSON is read as a 64-bit integer, which is why the shell text below
    // writes NumberLong(41) and not a bare 41.
    EXPECT_EQ(kor::obtainValueTypeFromDatasetNode(nullptr, age), DatasetValueTypeInt64);
    void *tags = childNamed(doc, "tags");
    EXPECT_EQ(kor::obtainChildNodesCountFromDatasetNode(nullptr, tags), 2);
    EXPECT_EQ(kor::obtainParentNodeFromDatasetNode(nullptr, age), doc);
    // Indexes count from 0 among the siblings: age is 0, tags 1, home 2.
    EXPECT_EQ(kor::obtainIndexFromDatasetNode(nullptr, tags), 1);
    EXPECT_EQ(kor::obtainValueTypeFromDatasetNode(nullptr, childNamed(tree, "fixed")), DatasetValueTypeNull);

    char *shell = nullptr;
    kor::obtainDatasetNodeShellString(nullptr, set, doc, &shell);
    const std::string shellText = taken(shell);
    EXPECT_EQ(shellText, R"({ age: NumberLong(41), tags: ["a", "b"], home: { city: "Oslo" } })");
    // The text the library writes itself has to pass its own check.
    EXPECT_TRUE(kor::validateShellString(nullptr, shellText.c_str(), 0));

    // Edits: a value, a new array item, a deleted member.
    kor::setValueToDatasetNode(nullptr, age, "42");
    void *added = kor::insertChildNodeToDatasetNode(nullptr, tags, -1); // -1 appends
    // No type is set on the new item, and "c" is saved as a string.
    kor::setValueToDatasetNode(nullptr, added, "c");
    kor::deleteChildNodeAtDatasetNode(nullptr, doc, childNamed(doc, "home"));
    // Starts as its own address, a value that is surely not null, so the check after the save
    // proves that a successful save sets it to null.
    void *errorNode = &errorNode;
    ASSERT_TRUE(kor::saveDatasetTreeToRow(nullptr, set, 0, tree, &errorNode, nullptr));
    EXPECT_EQ(errorNode, nullptr);
    EXPECT_TRUE(kor::obtainCellIsChanged(nullptr, set, 1, 0));
    EXPECT_FALSE(kor::obtainCellIsChanged(nullptr, set, 0, 0)); // untouched columns stay as they are
    char *json = nullptr;
    // Reads the row back as JSON, with CRLF line ends and two spaces per level. The edits show in
    // it: 42, the third tag "c" and no "home".
    kor::obtainJsonStringFromDatasetRow(nullptr, set, 0, &json);
    EXPECT_EQ(taken(json), "{\r\n  \"name\": \"Ann\",\r\n  \"doc\": {\r\n    \"age\": 42,\r\n    \"tags\": [\r\n"
                           "      \"a\",\r\n      \"b\",\r\n      \"c\"\r\n    ]\r\n  },\r\n  \"fixed\": null\r\n}");

    // A column that cannot be edited is named as the node that failed.
    void *fixed = childNamed(tree, "fixed");
    // Setting the value changes the node alone. The refusal is expected from the save, which then
    // points errorNode at this very node.
    kor::setValueToDatasetNode(nullptr, fixed, "x");
    EXPECT_FALSE(kor::saveDatasetTreeToRow(nullptr, set, 0, tree, &errorNode, nullptr));
    EXPECT_EQ(errorNode, fixed);

    // Freed, its nodes answer nothing.
    kor::freeDatasetTree(nullptr, tree);
    // doc belonged to the freed tree and is passed on purpose: the library has to notice that the
    // node is gone and answer 0 and no key.
    EXPECT_EQ(kor::obtainChildNodesCountFromDatasetNode(nullptr, doc), 0);
    char *key = nullptr;
    kor::obtainKeyFromDatasetNode(nullptr, doc, &key);
    EXPECT_EQ(key, nullptr);
}

// A MongoDB document made with libbson, in the relaxed JSON the driver hands
// the result set: edits made node by node change the document and its shell
// text exactly as made, and saving writes them back.
class DatasetTreeBsonTest : public DatasetTreeTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DatasetTreeTest::SetUp());
        // The base SetUp has already made a set. TearDown frees just the one that set points to at
        // the end, so the first has to go before it is replaced.
        fixtures->freeResultSet(set);
        // BCON_NEW reads keys and values in turn; the strings "[" and "]", "{" and "}" open and
        // close a nested array and document.
        bson_t *doc = BCON_NEW("name", BCON_UTF8("Ann"), "n", BCON_INT64(5), "tags", "[", BCON_UTF8("a"), "]",
                               "sub", "{", "x", BCON_DOUBLE(1.5), "}");
        // Relaxed extended JSON writes the 64-bit 5 and the double 1.5 as plain numbers, so the
        // tree has to tell their types from the text.
        char *json = bson_as_relaxed_extended_json(doc, nullptr);
        // The text is copied into the member first, as bson_free releases the buffer libbson
        // allocated. The bson_t itself needs its own bson_destroy.
        document = json;
        bson_free(json);
        bson_destroy(doc);
        const KorFixtureColumn columns[] = {{"_id", DatasetFieldTypeString, 24, 1},
                                            {"doc", DatasetFieldTypeString, 400, 1}};
        // c_str() points into the member document, which must not change while createResultSet
        // reads the cells.
        const char *cells[] = {"65a000000000000000000001", document.c_str()};
        set = fixtures->createResultSet(ccMONGODB, 65001, columns, 2, cells, 1);
        ASSERT_NE(set, nullptr);
    }
    // Gives the shell text of a node as it stands in the tree, with edits that are not saved yet.
    std::string shell(void *node)
    {
        char *text = nullptr;
        kor::obtainDatasetNodeShellString(nullptr, set, node, &text);
        return taken(text);
    }

    std::string document;
};

// Edits the nodes of one document in several ways, compares the shell text before saving, then
// saves, frees the tree and reads the cell again.
TEST_F(DatasetTreeBsonTest, EditsChangeTheDocumentAndItsShellTextAsMade)
{
    void *tree = kor::constructDatasetTreeFromRow(nullptr, set, 0);
    ASSERT_NE(tree, nullptr);
    void *doc = childNamed(tree, "doc");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(shell(doc), R"({ name: "Ann", n: NumberLong(5), tags: ["a"], sub: { x: 1.5 } })");

    kor::setValueToDatasetNode(nullptr, childNamed(doc, "name"), "Bo");
    void *tags = childNamed(doc, "tags");
    void *added = kor::insertChildNodeToDatasetNode(nullptr, tags, -1); // -1 appends
    // A new or retyped node gets its type first and then its value as text. The result shows that
    // the type counts: "2" comes out as NumberInt(2) and "true" as a bare true, while "b" is
    // quoted.
    kor::changeTypeForDatasetNode(nullptr, added, DatasetValueTypeString);
    kor::setValueToDatasetNode(nullptr, added, "b");
    void *x = childNamed(childNamed(doc, "sub"), "x");
    kor::changeTypeForDatasetNode(nullptr, x, DatasetValueTypeInt32);
    kor::setValueToDatasetNode(nullptr, x, "2");
    kor::deleteChildNodeAtDatasetNode(nullptr, doc, childNamed(doc, "n"));
    // Inserting at 0 moves the others up: "a" goes from index 0 to 1 and "b" from 1 to 2, which
    // gives [true, "a", "b"].
    void *inserted = kor::insertChildNodeToDatasetNode(nullptr, tags, 0);
    kor::changeTypeForDatasetNode(nullptr, inserted, DatasetValueTypeBool);
    kor::setValueToDatasetNode(nullptr, inserted, "true");

    EXPECT_EQ(shell(doc), R"({ name: "Bo", tags: [true, "a", "b"], sub: { x: NumberInt(2) } })");
    // Array items are keyed by their index, renumbered after an insert.
    char *key = nullptr;
    // The pointer got before the insert still stands for the same item; just its key has changed,
    // from "1" to "2".
    kor::obtainKeyFromDatasetNode(nullptr, added, &key);
    EXPECT_EQ(taken(key), "2");

    void *errorNode = nullptr;
    ASSERT_TRUE(kor::saveDatasetTreeToRow(nullptr, set, 0, tree, &errorNode, nullptr));
    kor::freeDatasetTree(nullptr, tree);
    // A new tree is built from the cell, so the text below comes from what was saved and not from
    // the nodes edited above.
    tree = kor::constructDatasetTreeFromRow(nullptr, set, 0);
    // The cell holds JSON: the number comes back as a number of its value.
    const std::string reread = shell(childNamed(tree, "doc"));
    // rfind from position 0 that returns 0 means "starts with". The expected text stops right
    // before the number, since the wrapper around the 2 may differ from the NumberInt seen before
    // saving.
    EXPECT_EQ(reread.rfind(R"({ name: "Bo", tags: [true, "a", "b"], sub: { x: )", 0), 0u) << reread;
    EXPECT_NE(reread.find("(2)"), std::string::npos) << reread;
    kor::freeDatasetTree(nullptr, tree);
}

TEST_F(DatasetTreeTest, ShellTexts)
{
    // The accepted texts cover calls such as ObjectId, bare and single-quoted keys, exponents,
    // nesting and a trailing comma. The refused ones lack a value, go on after the document, call
    // an unknown function, leave a string open or are empty.
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {R"({ _id: ObjectId("5f1d7f3e9b1e8a3d4c2b1a00"), n: NumberInt(3), 'q': 'x', d: ISODate("2024-01-01") })", true},
        {R"([1, 2.5, -3e2, true, null, { a: [] }])", true},
        {R"({ a: 1, })", true},
        {R"({ a: })", false},
        {R"({ a: 1 } extra)", false},
        {R"({ a: Unknown(1) })", false},
        {R"("unterminated)", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kor::validateShellString(nullptr, c.text, 0) != 0, c.valid);
    }
}


// Adds rows from JSON texts and then replaces row 0. The set grows from 1 row to 2, stays at 2
// through the refusals and ends at 3.
TEST_F(DatasetTreeTest, ADocumentTextIsAddedAsARowOrReplacesOne)
{
    // "fixed" is left out, so the new row holds null there, as the JSON below shows.
    const std::string added = R"({"name": "Cy", "doc": {"age": 7, "tags": []}})";
    ASSERT_TRUE(kor::insertDocumentToDataset(nullptr, set, nullptr, added.data(), std::int64_t(added.size()), nullptr));
    ASSERT_EQ(kor::obtainNumberOfRows(nullptr, set), 2);
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 1), drsInsert);
    char *json = nullptr;
    kor::obtainJsonStringFromDatasetRow(nullptr, set, 1, &json);
    EXPECT_EQ(taken(json), "{\r\n  \"name\": \"Cy\",\r\n  \"doc\": {\r\n    \"age\": 7,\r\n    \"tags\": []\r\n  },\r\n"
                           "  \"fixed\": null\r\n}");

    // What cannot be stored changes nothing; the length bounds the text.
    const char *const refused[] = {R"({"name": "Di", "nosuch": 1})", R"(["not", "a", "document"])", "{\"name\": ",
                                   R"({"fixed": "x"})"};
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(kor::insertDocumentToDataset(nullptr, set, nullptr, text, std::int64_t(std::strlen(text)), nullptr));
        EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 2);
    }
    const std::string cut = R"({"name": "Di"} and more)";
    // 14 is the length of {"name": "Di"}, so the text after the closing brace is not read and the
    // row is accepted.
    EXPECT_TRUE(kor::insertDocumentToDataset(nullptr, set, nullptr, cut.data(), 14, nullptr));
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 3);

    // A replaced row keeps what it names unchanged, loses what it leaves out,
    // and a field that cannot be edited may stand in it as it is.
    const std::string replaced = R"({"name": "Ann", "fixed": null})";
    ASSERT_TRUE(kor::updateDocumentInDataset(nullptr, set, nullptr, 0, replaced.data(), std::int64_t(replaced.size()),
                                             nullptr));
    // "Ann" equals the old name, so column 0 does not count as changed. The text has no "doc", so
    // column 1 becomes null and does.
    EXPECT_FALSE(kor::obtainCellIsChanged(nullptr, set, 0, 0));
    EXPECT_TRUE(kor::obtainCellIsChanged(nullptr, set, 1, 0));
    EXPECT_TRUE(kor::obtainDataIsNull(nullptr, set, 1, 0));
    // Row 9 does not exist, as the set has three rows by now; the call has to refuse and not add
    // one.
    const std::string tooFar = R"({"name": "X"})";
    EXPECT_FALSE(kor::updateDocumentInDataset(nullptr, set, nullptr, 9, tooFar.data(), std::int64_t(tooFar.size()),
                                              nullptr));
}

TEST_F(DatasetTreeTest, ADocumentFieldOpensIntoMemberColumnsAndClosesAgain)
{
    // Asks for the length with a null buffer first and then reads the name, in the same two steps
    // as cell().
    const auto nameAt = [this](int index) {
        std::string out(std::size_t(kor::obtainFieldNameAtIndex(nullptr, set, index, nullptr)), '\0');
        kor::obtainFieldNameAtIndex(nullptr, set, index, out.data());
        return out;
    };
    // The three members of doc become columns after the existing ones: 3 + 3 = 6, with doc.age at
    // 3, doc.tags at 4 and doc.home at 5. The doc column keeps its place at 1, so the same index
    // closes it later.
    kor::expandDocumentField(nullptr, set, 1);
    ASSERT_TRUE(kor::obtainDocumentFieldIsExpanded(nullptr, set, 1));
    ASSERT_EQ(kor::obtainNumberOfColumns(nullptr, set), 6);
    EXPECT_EQ(nameAt(3), "doc.age");
    EXPECT_EQ(nameAt(5), "doc.home");
    EXPECT_EQ(cell(3), "41");
    EXPECT_EQ(kor::obtainValueTypeAtIndex(nullptr, set, 4, 0), DatasetValueTypeArray);
    EXPECT_EQ(kor::obtainValueTypeAtIndex(nullptr, set, 5, 0), DatasetValueTypeDocument);

    // An inner document opens in turn; closing the outer one closes both.
    kor::expandDocumentField(nullptr, set, 5);
    ASSERT_EQ(kor::obtainNumberOfColumns(nullptr, set), 7);
    EXPECT_EQ(nameAt(6), "doc.home.city");
    // Pending edits are never dropped by a rebuild: the close is refused.
    kor::updateCellInDataset(nullptr, set, nullptr, 0, 0, "Bo", 2);
    kor::collapseDocumentField(nullptr, set, 1);
    EXPECT_EQ(kor::obtainNumberOfColumns(nullptr, set), 7);
    EXPECT_EQ(cell(0), "Bo");
    // With the pending edit cancelled, the same close succeeds: both doc.home.city and the three
    // doc members go, 7 - 4 = 3 columns, and the name is "Ann" again.
    kor::cancelAllInDataset(nullptr, set, nullptr);
    kor::collapseDocumentField(nullptr, set, 1);
    EXPECT_EQ(kor::obtainNumberOfColumns(nullptr, set), 3);
    EXPECT_FALSE(kor::obtainDocumentFieldIsExpanded(nullptr, set, 1));
    EXPECT_EQ(cell(0), "Ann");
}

TEST_F(DatasetTreeTest, BFilesAreEmpty)
{
    // Both start at -1 so that the zeros expected below must have been written by the call. The
    // two text results are not asked for.
    std::int64_t directory = -1, file = -1;
    kor::obtainBFileDirectoryAndFileName(nullptr, set, 0, 0, nullptr, &directory, nullptr, &file);
    EXPECT_EQ(directory, 0);
    EXPECT_EQ(file, 0);
}

// ---- A whole dataset as a tree ---------------------------------------------------------

class TreeDatasetTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ztest::LibkorTest::SetUp());
        const KorFixtureColumn columns[] = {{"key", DatasetFieldTypeString, 40, 1}, {"value", DatasetFieldTypeString, 40, 1}};
        // Five rows of key and value, deliberately out of order: "user:2" comes before "user:1"
        // and "order" last, so the tree's order can be told from the row order.
        const char *cells[] = {"user:2:name", "Bo", "plain", "p", "user:1:name", "Ann", "user:1:age", "41",
                               "order:9", nullptr};
        set = fixtures->createResultSet(ccSQLITE, 65001, columns, 2, cells, 5);
        ASSERT_NE(set, nullptr);
    }
    void TearDown() override { fixtures->freeResultSet(set); }

    // Column 0 gives a row's key or a folder's name; column 1 gives a row's value or, for a
    // folder, the number of rows under it.
    std::string textOf(void *node, std::int32_t column)
    {
        char *text = nullptr;
        kor::obtainStringDataFromTreeDatasetNode(nullptr, set, node, column, &text);
        return taken(text);
    }
    // The tree as "name(child, child)" with rows by their key.
    std::string outline(void *node)
    {
        // The root's own text is empty, so its outline starts right with the bracket.
        std::string out = textOf(node, 0);
        const std::int32_t count = kor::obtainChildNodesCountFromTreeDatasetNode(nullptr, set, node);
        if (count == 0)
            return out;
        out += "(";
        for (std::int32_t i = 0; i < count; ++i) {
            void *child = kor::obtainChildNodeFromTreeDatasetNode(nullptr, set, node, i);
            // Walking the tree also checks that index and parent agree with the way each child was
            // reached. These are EXPECTs because an ASSERT cannot be used in a function that
            // returns a value.
            EXPECT_EQ(kor::obtainIndexOfNodeFromTreeDatasetNode(nullptr, set, child), i);
            EXPECT_EQ(kor::obtainParentNodeFromTreeDatasetNode(nullptr, set, child), node);
            out += (i ? ", " : "") + outline(child);
        }
        return out + ")";
    }
    void *childAt(void *node, std::int32_t index) { return kor::obtainChildNodeFromTreeDatasetNode(nullptr, set, node, index); }

    void *set = nullptr;
};

TEST_F(TreeDatasetTest, RowsStandUnderTheFoldersOfTheirKeysOrFlatUnderTheRoot)
{
    void *root = kor::obtainRootNodeFromTreeDataset(nullptr, set);
    ASSERT_NE(root, nullptr);
    // Folders stand before plain rows and in the order of their names: order before user, 1 before
    // 2. Rows within a folder keep their order in the set, so name comes before age.
    EXPECT_EQ(outline(root), "(order(order:9), user(1(user:1:name, user:1:age), 2(user:2:name)), plain)");
    EXPECT_EQ(kor::obtainIndexOfNodeFromTreeDatasetNode(nullptr, set, root), -1);
    void *user = childAt(root, 1);
    EXPECT_EQ(textOf(user, 1), "3"); // rows under it

    // Changing the mode replaces the tree, so the root has to be asked for again. Flat, the rows
    // stand in the order of the set and folders are gone.
    kor::setFlattenModeForTreeDataset(nullptr, set, 1);
    void *flat = kor::obtainRootNodeFromTreeDataset(nullptr, set);
    EXPECT_EQ(outline(flat), "(user:2:name, plain, user:1:name, user:1:age, order:9)");
    // Nodes of the tree before the change answer nothing.
    EXPECT_EQ(kor::obtainChildNodesCountFromTreeDatasetNode(nullptr, set, user), 0);
    EXPECT_EQ(kor::obtainParentNodeFromTreeDatasetNode(nullptr, set, user), nullptr);
}

TEST_F(TreeDatasetTest, WhatCannotBeReadComesBackMarkedAsAnError)
{
    void *root = kor::obtainRootNodeFromTreeDataset(nullptr, set);
    void *plain = childAt(root, 2);
    EXPECT_EQ(textOf(plain, 1), "p");
    // The address of a local variable is a pointer that is no node; column 2 is one past the last
    // column. Both have to come back as an error text.
    int notANode = 0;
    for (const std::string &text : {textOf(plain, 2), textOf(&notANode, 0)}) {
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(0, 3), "\xBA\xDB\xAD");
        EXPECT_GT(text.size(), 3u); // with the reason
    }
}

TEST_F(TreeDatasetTest, NodesAreAddedChangedAndDeletedAsCachedEdits)
{
    void *root = kor::obtainRootNodeFromTreeDataset(nullptr, set);
    // Child 1 of the root is user, after order; its child 0 is the folder 1.
    void *one = childAt(childAt(root, 1), 0); // user:1
    // A row added to a folder starts with the folder's path as its key and goes to the end of the
    // set, here at row 5.
    void *added = kor::addNodeToTreeDataset(nullptr, set, one);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 6);
    EXPECT_EQ(textOf(added, 0), "user:1:");

    void *map = kor::variantMapCreate(nullptr);
    // The map names columns and their new values: nullptr stores a null, and a name the set does
    // not have does not stop the other two from being stored.
    kor::variantMapSet(nullptr, map, "key", kor::variantCreateString(nullptr, "user:1:city"));
    kor::variantMapSet(nullptr, map, "value", nullptr);
    kor::variantMapSet(nullptr, map, "no such column", kor::variantCreateString(nullptr, "x"));
    kor::updateNodeInTreeDataset(nullptr, set, added, map);
    kor::variantMapDelete(nullptr, map);
    EXPECT_TRUE(kor::obtainDataIsNull(nullptr, set, 1, 5));

    root = kor::obtainRootNodeFromTreeDataset(nullptr, set);
    void *user = childAt(root, 1);
    EXPECT_EQ(outline(user), "user(1(user:1:name, user:1:age, user:1:city), 2(user:2:name))");
    // Folder 1 holds name, age and city in row order, so its child 1 is user:1:age. The map is
    // handed to the caller, who deletes it below.
    void *values = kor::obtainVariantMapDataFromTreeDatasetNode(nullptr, set, childAt(childAt(user, 0), 1), 0);
    char *text = nullptr;
    kor::variantAsString(nullptr, kor::variantMapGet(nullptr, values, "value"), &text);
    EXPECT_EQ(taken(text), "41");
    kor::variantMapDelete(nullptr, values);

    // A folder goes with every row under it; the rows it held are deleted,
    // the one just added is gone at once.
    kor::deleteNodeInTreeDataset(nullptr, set, childAt(user, 0));
    // Three rows stood in the folder. The added row 5 is dropped, 6 - 1 = 5, while rows 2 and 3
    // stay in the count, marked as deleted, and no longer show in the tree.
    EXPECT_EQ(kor::obtainNumberOfRows(nullptr, set), 5);
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 2), drsDelete);
    EXPECT_EQ(kor::obtainRowStatus(nullptr, set, 3), drsDelete);
    root = kor::obtainRootNodeFromTreeDataset(nullptr, set);
    EXPECT_EQ(outline(root), "(order(order:9), user(2(user:2:name)), plain)");
}

} // namespace
