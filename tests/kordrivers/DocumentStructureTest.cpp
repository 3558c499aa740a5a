#include "workspace/DocumentStructure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korlib::workspace;
using namespace libkorInterface;
using korlib::drivers::DocumentValue;

namespace {

// Fields are kept as a list of pairs, so they stay in the order written; the expected path lists
// below rely on that order.
DocumentValue doc(std::vector<std::pair<std::string, DocumentValue>> fields)
{
    DocumentValue v;
    v.kind = DocumentValue::Kind::Document;
    v.fields = std::move(fields);
    return v;
}
DocumentValue arr(std::vector<DocumentValue> items)
{
    DocumentValue v;
    v.kind = DocumentValue::Kind::Array;
    v.items = std::move(items);
    return v;
}
DocumentValue num(std::int64_t n) { return DocumentValue::ofInteger(n); }
DocumentValue txt(std::string t) { return DocumentValue::ofText(std::move(t)); }

// Two orders: one nested customer, lines as an array of documents, tags as
// an array of texts.
std::vector<DocumentValue> orders()
{
    // The two orders differ on purpose: the second has an empty lines array and a single tag, so
    // each array action also meets an array without items and one whose first and last items are
    // the same.
    return {doc({{"_id", num(1)},
                 {"a", doc({{"b", doc({{"c", txt("deep")}})}})},
                 {"lines", arr({doc({{"sku", txt("x")}, {"qty", num(2)}}), doc({{"sku", txt("y")}, {"qty", num(5)}})})},
                 {"tags", arr({txt("red"), txt("blue"), txt("green")})}}),
            doc({{"_id", num(2)}, {"a", doc({{"b", doc({{"c", txt("other")}})}})}, {"lines", arr({})},
                 {"tags", arr({txt("solo")})}})};
}

// Choices with one field entry and an empty second list, the one that names the paths to remove.
StructureChoices withAction(const std::string &path, std::uint32_t action)
{
    StructureField field;
    field.path = path;
    field.action = action;
    return {{field}, {}};
}

// The field paths in table order, with a slash after each one that has no column of its own, so
// "a/" is a parent and "a.b.c" holds cells.
std::vector<std::string> paths(const FlatTable &table)
{
    std::vector<std::string> out;
    for (const StructureField &field : table.fields)
        out.push_back(field.path + (field.hasColumn ? "" : "/"));
    return out;
}

// The cells of one column, as texts.
std::vector<std::string> column(const FlatTable &table, const std::string &path)
{
    // Rows hold cells only for fields that have a column, so a field's position in the list is not
    // its cell's position. In the plain flattening of the orders a.b.c is field 3 but cell 1,
    // because a and a.b are not counted. The path must name a field that has a column.
    std::size_t index = 0;
    for (const StructureField &field : table.fields) {
        if (field.path == path)
            break;
        index += field.hasColumn ? 1 : 0;
    }
    std::vector<std::string> out;
    // A null cell reads as "-", which keeps it apart from an empty text.
    for (const auto &row : table.rows)
        out.push_back(row[index].kind == DocumentValue::Kind::Null ? "-" : documentCellText(row[index]));
    return out;
}

} // namespace

TEST(DocumentStructureTest, NestedDocumentsBecomeDottedPathsUnderTheirParents)
{
    const FlatTable table = flattenDocuments(orders(), {});
    EXPECT_EQ(paths(table), (std::vector<std::string>{"_id", "a/", "a.b/", "a.b.c", "lines", "tags"}));
    EXPECT_EQ(column(table, "a.b.c"), (std::vector<std::string>{"deep", "other"}));
    // Without an action an array stays whole, as JSON text.
    EXPECT_EQ(column(table, "tags"), (std::vector<std::string>{R"(["red", "blue", "green"])", R"(["solo"])"}));
    // Field 4 is lines, after _id, a, a.b and a.b.c. Its original type stays array although its
    // cells are given out as strings.
    EXPECT_EQ(table.fields[4].originalType, DatasetValueTypeArray);
    EXPECT_EQ(table.fields[4].valueType, DatasetValueTypeString);
}

// One action on one array path. The column checked can differ from that path: unwinding lines is
// seen in lines.qty.
struct ActionCase {
    const char *name;
    std::string path;
    std::uint32_t action;
    std::vector<std::string> ids;   // _id of each row
    std::vector<std::string> cells; // the column checked
    std::string checked;
};

TEST(DocumentStructureTest, ArrayActionsShapeRows)
{
    const std::vector<ActionCase> cases = {
        {"unwound texts give a row each", "tags", ChartsDataStructureFieldActionTypeUnwindArray,
         {"1", "1", "1", "2"}, {"red", "blue", "green", "solo"}, "tags"},
        {"unwound documents lend their fields; an empty array keeps its row", "lines",
         ChartsDataStructureFieldActionTypeUnwindArray, {"1", "1", "2"}, {"2", "5", "-"}, "lines.qty"},
        {"size", "tags", ChartsDataStructureFieldActionTypeArrayToSize, {"1", "2"}, {"3", "1"}, "tags"},
        {"index", "tags", ChartsDataStructureFieldActionTypeArrayToIndex, {"1", "1", "1", "2"}, {"0", "1", "2", "0"},
         "tags"},
        {"first", "tags", ChartsDataStructureFieldActionTypeFirstElementInArray, {"1", "2"}, {"red", "solo"}, "tags"},
        {"last", "tags", ChartsDataStructureFieldActionTypeLastElementInArray, {"1", "2"}, {"green", "solo"}, "tags"},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FlatTable table = flattenDocuments(orders(), withAction(c.path, c.action));
        // The ids show both the number of rows and which document each came from, as _id is
        // repeated on every row its document yields.
        EXPECT_EQ(column(table, "_id"), c.ids);
        EXPECT_EQ(column(table, c.checked), c.cells);
    }
}

TEST(DocumentStructureTest, TwoUnwoundArraysMultiplyAndChoicesAreKept)
{
    StructureChoices choices = withAction("tags", ChartsDataStructureFieldActionTypeUnwindArray);
    StructureField lines;
    lines.path = "lines";
    lines.action = ChartsDataStructureFieldActionTypeUnwindArray;
    StructureField hidden;
    hidden.path = "a.b.c";
    hidden.enabled = false;
    choices.fields.push_back(lines);
    choices.fields.push_back(hidden);
    const FlatTable table = flattenDocuments(orders(), choices);
    // The first order gives 3 tags times 2 lines, six rows. The second gives one, since its single
    // tag is paired with an empty array that still keeps its row.
    EXPECT_EQ(column(table, "_id"), (std::vector<std::string>{"1", "1", "1", "1", "1", "1", "2"}));
    for (const StructureField &field : table.fields) {
        if (field.path == "a.b.c")
            EXPECT_FALSE(field.enabled);
    }
}

TEST(DocumentStructureTest, AddedAndRemovedFields)
{
    StructureField typed;
    typed.path = "missing.field";
    typed.added = true;
    // Removing a also takes a.b and a.b.c with it. The added path comes last, without a parent
    // entry for "missing", and is null in each row because neither order holds it.
    const FlatTable table = flattenDocuments(orders(), {{typed}, {"a", "lines"}});
    EXPECT_EQ(paths(table), (std::vector<std::string>{"_id", "tags", "missing.field"}));
    EXPECT_EQ(column(table, "missing.field"), (std::vector<std::string>{"-", "-"}));
}

TEST(DocumentStructureTest, TypedFieldPathsAreChecked)
{
    // A dollar sign is refused at the start of a path but accepted at the end of a name. The path
    // with a NUL is built with its length, 3, since a bare literal would end at the NUL and test
    // just "a".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.b.c", true}, {"name", true},        {"$where", false}, {"$", false},
        {"", false},     {std::string("a\0b", 3), false}, {"a..b", false}, {".a", false}, {"a.", false},
        {"price$", true},
    };
    for (const auto &[path, valid] : cases) {
        std::string error;
        EXPECT_EQ(isValidFieldPath(path, error), valid) << path;
        // The error text must be filled exactly when the path is refused; it is declared inside
        // the loop so that no message carries over from an earlier case.
        EXPECT_EQ(error.empty(), valid) << path;
    }
}

// Documents read from the stand-in keep their nesting and their values'
// kinds, so that the setting can flatten them.
#include "MongoStandIn.h"
#include "drivers/DriverRegistry.h"
#include "drivers/MongoDriver.h"

TEST(DocumentStructureTest, DocumentsReadFromTheServerFlattenIntoTheirFields)
{
    zelmora_test::MongoStandIn server;
    ASSERT_NE(server.port(), 0);
    ASSERT_TRUE(server.loadFixture(R"({"shop": {"orders": [
        {"_id": 1, "customer": {"name": "Ann", "address": {"city": "Oslo"}}, "items": [{"sku": "x", "qty": 2}, {"sku": "y", "qty": 1}]},
        {"_id": 2, "customer": {"name": "Bob", "address": {"city": "Bergen"}}, "items": [{"sku": "z", "qty": 4}]}]}})"));
    korlib::drivers::ConnectionSettings settings;
    settings.connType = ccMONGODB;
    settings.host = "127.0.0.1";
    settings.port = server.port();
    settings.serverSelectionTimeoutMs = 3000;
    korlib::drivers::Status status;
    auto connection = korlib::drivers::DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    // The registry hands back a general connection, while documents() is called on the MongoDB
    // one, hence the cast and the check that it succeeded.
    auto *mongo = dynamic_cast<korlib::drivers::MongoConnection *>(connection.get());
    ASSERT_TRUE(mongo);
    std::vector<DocumentValue> documents;
    ASSERT_TRUE(mongo->documents("shop", "orders", {}, 0, documents));
    ASSERT_EQ(documents.size(), 2u);
    const FlatTable table =
        flattenDocuments(documents, withAction("items", ChartsDataStructureFieldActionTypeUnwindArray));
    // Unwound items are documents, so items itself has no column and its fields follow it; unwound
    // texts such as tags keep a column under their own path.
    EXPECT_EQ(paths(table), (std::vector<std::string>{"_id", "customer/", "customer.name", "customer.address/",
                                                      "customer.address.city", "items/", "items.sku", "items.qty"}));
    // Oslo comes twice because the first order has two items and its customer is repeated beside
    // each.
    EXPECT_EQ(column(table, "customer.address.city"), (std::vector<std::string>{"Oslo", "Oslo", "Bergen"}));
    EXPECT_EQ(column(table, "items.qty"), (std::vector<std::string>{"2", "1", "4"}));
    connection->close();
}
