// A row with a JSON document cell as a tree of nodes: read, edited node by
// node and written back into the row; its JSON and shell texts, and the
// check of a shell text.
#include "KorInterface.h"
#include "../common/LibkorTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace libkorInterface;

namespace {

std::string taken(char *text)
{
    const std::string out = text ? text : "<nil>";
    kor::stringFree(text);
    return out;
}

class DatasetTreeTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ztest::LibkorTest::SetUp());
        const KorFixtureColumn columns[] = {{"name", DatasetFieldTypeString, 40, 1},
                                            {"doc", DatasetFieldTypeString, 400, 1},
                                            {"fixed", DatasetFieldTypeString, 40, 0}};
        const char *cells[] = {"Ann", R"({"age": 41, "tags": ["a", "b"], "home": {"city": "Oslo"}})", nullptr};
        set = fixtures->createResultSet(ccSQLITE, 65001, columns, 3, cells, 1);
        ASSERT_NE(set, nullptr);
    }
    void TearDown() override { fixtures->freeResultSet(set); }

    void *childNamed(void *parent, const std::string &key)
    {
        for (int i = 0; i < kor::obtainChildNodesCountFromDatasetNode(nullptr, parent); ++i) {
            void *node = kor::obtainChildNodeFromDatasetNode(nullptr, parent, i);
            char *text = nullptr;
            kor::obtainKeyFromDatasetNode(nullptr, node, &text);
            if (taken(text) == key)
                return node;
        }
        return nullptr;
    }
    std::string cell(int column)
    {
        std::string out(std::size_t(kor::obtainStringData(nullptr, set, column, 0, nullptr)), '\0');
        kor::obtainStringData(nullptr, set, column, 0, out.data());
        return out;
    }

    void *set = nullptr;
};

TEST_F(DatasetTreeTest, ADocumentCellOpensIntoNodesAndIsWrittenBack)
{
    void *tree = kor::constructDatasetTreeFromRow(nullptr, set, 0);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(kor::constructDatasetTreeFromRow(nullptr, set, 1), nullptr); // no such row
    void *doc = childNamed(tree, "doc");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(kor::obtainValueTypeFromDatasetNode(nullptr, doc), DatasetValueTypeDocument);
    void *age = childNamed(doc, "age");
    EXPECT_EQ(kor::obtainValueTypeFromDatasetNode(nullptr, age), DatasetValueTypeInt64);
    void *tags = childNamed(doc, "tags");
    EXPECT_EQ(kor::obtainChildNodesCountFromDatasetNode(nullptr, tags), 2);
    EXPECT_EQ(kor::obtainParentNodeFromDatasetNode(nullptr, age), doc);
    EXPECT_EQ(kor::obtainIndexFromDatasetNode(nullptr, tags), 1);
    EXPECT_EQ(kor::obtainValueTypeFromDatasetNode(nullptr, childNamed(tree, "fixed")), DatasetValueTypeNull);

    char *shell = nullptr;
    kor::obtainDatasetNodeShellString(nullptr, set, doc, &shell);
    const std::string shellText = taken(shell);
    EXPECT_EQ(shellText, R"({ age: NumberLong(41), tags: ["a", "b"], home: { city: "Oslo" } })");
    EXPECT_TRUE(kor::validateShellString(nullptr, shellText.c_str(), 0));

    // Edits: a value, a new array item, a deleted member.
    kor::setValueToDatasetNode(nullptr, age, "42");
    void *added = kor::addChildNodeToDatasetNode(nullptr, tags);
    kor::setValueToDatasetNode(nullptr, added, "c");
    kor::deleteChildNodeAtDatasetNode(nullptr, doc, childNamed(doc, "home"));
    void *errorNode = &errorNode;
    ASSERT_TRUE(kor::saveDatasetTreeToRow(nullptr, set, 0, tree, &errorNode, nullptr));
    EXPECT_EQ(errorNode, nullptr);
    EXPECT_TRUE(kor::obtainCellIsChanged(nullptr, set, 1, 0));
    EXPECT_FALSE(kor::obtainCellIsChanged(nullptr, set, 0, 0)); // untouched columns stay as they are
    char *json = nullptr;
    kor::obtainJsonStringFromDatasetRow(nullptr, set, 0, &json);
    EXPECT_EQ(taken(json), "{\r\n  \"name\": \"Ann\",\r\n  \"doc\": {\r\n    \"age\": 42,\r\n    \"tags\": [\r\n"
                           "      \"a\",\r\n      \"b\",\r\n      \"c\"\r\n    ]\r\n  },\r\n  \"fixed\": null\r\n}");

    // A column that cannot be edited is named as the node that failed.
    void *fixed = childNamed(tree, "fixed");
    kor::setValueToDatasetNode(nullptr, fixed, "x");
    EXPECT_FALSE(kor::saveDatasetTreeToRow(nullptr, set, 0, tree, &errorNode, nullptr));
    EXPECT_EQ(errorNode, fixed);

    // Freed, its nodes answer nothing.
    kor::freeDatasetTree(nullptr, tree);
    EXPECT_EQ(kor::obtainChildNodesCountFromDatasetNode(nullptr, doc), 0);
    char *key = nullptr;
    kor::obtainKeyFromDatasetNode(nullptr, doc, &key);
    EXPECT_EQ(key, nullptr);
}

TEST_F(DatasetTreeTest, ShellTexts)
{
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

} // namespace
