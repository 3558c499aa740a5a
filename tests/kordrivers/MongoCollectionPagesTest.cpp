// The table viewer over a MongoDB collection against the loopback
// stand-in: documents paged as rows, nested documents and arrays read as
// cells of their own kind, and changes posted back document by document,
// with what the server refuses kept pending.
#include "MongoStandIn.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MongoDriver.h"
#include "resultset/DatasetTree.h"
#include "resultset/DocumentColumns.h"
#include "resultset/Datasets.h"
#include "resultset/TypedCells.h"
#include "tableview/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace korlib;
using namespace korlib::drivers;
using namespace libkorInterface;
using resultset::ResultStore;
using resultset::TextForm;

namespace {

constexpr const char *Fixture = R"({"shop": {"orders": [
  {"_id": {"$oid": "650000000000000000000001"}, "customer": "Ann", "qty": 3,
   "address": {"city": "Oslo", "zip": "0150"}, "items": [{"sku": "A1", "n": 2}, {"sku": "B7", "n": 1}]},
  {"_id": {"$oid": "650000000000000000000002"}, "customer": "Bob", "qty": 1, "items": [], "paid": true, "note": null},
  {"_id": 3, "customer": "Cleo", "qty": 7, "note": "rush", "due": {"$date": "2024-05-06T07:08:09Z"}},
  {"_id": "four", "customer": "Dag", "qty": 2},
  {"_id": 5, "customer": "Eva", "qty": 5}
]}})";

class MongoCollectionPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server.port(), 0);
        ASSERT_TRUE(server.loadFixture(Fixture));
        ConnectionSettings settings;
        settings.connType = ccMONGODB;
        settings.host = "127.0.0.1";
        settings.port = server.port();
        settings.serverSelectionTimeoutMs = 3000;
        Status status;
        std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(connection) << status.message;
        ObjectRef orders;
        orders.schema = "shop";
        orders.name = "orders";
        view.prepareWith(std::move(connection), orders);
    }

    ResultStore &page() const
    {
        const auto dataset = resultset::findDataset(view.dataset());
        EXPECT_TRUE(dataset);
        return dataset->store();
    }
    int column(const std::string &name) const
    {
        for (int i = 0; i < page().columnCount(); ++i)
            if (page().column(i).name == name)
                return i;
        ADD_FAILURE() << "no column " << name;
        return -1;
    }
    std::string cell(std::int32_t row, const std::string &name) const
    {
        return page().text(row, column(name), TextForm::Full);
    }
    // The row of the page whose customer is name.
    std::int32_t rowOf(const std::string &customer) const
    {
        for (std::int32_t r = 0; r < page().rowCount(); ++r)
            if (cell(r, "customer") == customer)
                return r;
        ADD_FAILURE() << "no row of " << customer;
        return -1;
    }
    void edit(std::int32_t row, const std::string &name, const std::string &text)
    {
        view.updateCell(column(name), row, text.data(), std::int64_t(text.size()));
    }
    // The stand-in's documents of the collection, joined.
    std::string held() const
    {
        std::string all;
        for (const std::string &document : server.documentsJson("shop", "orders"))
            all += document + "\n";
        return all;
    }

    zelmora_test::MongoStandIn server;
    tableview::TableView view;
};

} // namespace

TEST_F(MongoCollectionPages, DocumentsArePagedLikeRows)
{
    view.setUseLimit(true, 2);
    ASSERT_TRUE(view.fetch()) << view.lastError();
    EXPECT_EQ(view.totalRows(), 5);
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_EQ(page().rowCount(), 2);
    EXPECT_EQ(page().column(0).name, "_id");
    EXPECT_EQ(cell(0, "customer"), "Ann");

    view.nextPage();
    EXPECT_EQ(view.page(), 2);
    EXPECT_EQ(cell(0, "customer"), "Cleo");
    EXPECT_EQ(cell(1, "customer"), "Dag");
    view.lastPage();
    EXPECT_EQ(view.page(), 3);
    ASSERT_EQ(page().rowCount(), 1);
    EXPECT_EQ(cell(0, "customer"), "Eva");
    view.setPage(99); // kept within the pages there are
    EXPECT_EQ(view.page(), 3);

    // Sorted by a field, the server orders the documents before paging.
    ASSERT_TRUE(view.sortField("qty", cstDescending));
    EXPECT_EQ(view.page(), 1);
    EXPECT_EQ(cell(0, "customer"), "Cleo");
    EXPECT_EQ(cell(1, "customer"), "Eva");

    view.setUseLimit(false, 2);
    EXPECT_EQ(page().rowCount(), 5);
    EXPECT_EQ(view.pageCount(), 1);
}

TEST_F(MongoCollectionPages, NestedDocumentsAndArraysAreCellsOfTheirOwnKind)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const std::int32_t ann = rowOf("Ann");
    EXPECT_EQ(page().valueType(ann, column("address")), DatasetValueTypeDocument);
    EXPECT_EQ(cell(ann, "address"), R"({ "city" : "Oslo", "zip" : "0150" })");
    EXPECT_EQ(page().valueType(ann, column("items")), DatasetValueTypeArray);
    EXPECT_NE(cell(ann, "items").find(R"("sku" : "B7")"), std::string::npos) << cell(ann, "items");
    EXPECT_EQ(page().valueType(ann, column("_id")), DatasetValueTypeOID);
    EXPECT_EQ(cell(ann, "_id"), "650000000000000000000001");
    // A field a document does not have is absent; a stored null is there.
    EXPECT_FALSE(page().exists(rowOf("Dag"), column("address")));
    EXPECT_TRUE(page().exists(rowOf("Bob"), column("note")));
    EXPECT_TRUE(page().isNull(rowOf("Bob"), column("note")));
    EXPECT_TRUE(page().editable());
}

// The JSON and tree views of a document show the fields it has, as they
// are stored: a stored null as null, a Boolean as a Boolean, and a field
// that only other documents have not at all.
TEST_F(MongoCollectionPages, TheDocumentViewsShowWhatTheDocumentHolds)
{
    using namespace resultset;
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const std::optional<std::string> bob = trees::rowJson(view.dataset(), rowOf("Bob"));
    const std::optional<std::string> dag = trees::rowJson(view.dataset(), rowOf("Dag"));
    ASSERT_TRUE(bob && dag);
    EXPECT_NE(bob->find(R"("paid": true)"), std::string::npos) << *bob;
    EXPECT_NE(bob->find(R"("note": null)"), std::string::npos) << *bob;
    for (const char *missing : {"\"paid\"", "\"note\"", "\"address\"", "\"items\""})
        EXPECT_EQ(dag->find(missing), std::string::npos) << missing << " in " << *dag;

    struct Field {
        const char *customer;
        std::vector<std::pair<std::string, TCMDatasetValueType>> nodes;
    };
    const Field cases[] = {
        {"Dag", {{"_id", DatasetValueTypeString}, {"customer", DatasetValueTypeString}, {"qty", DatasetValueTypeInt64}}},
        // Object ids and dates keep their own kinds.
        {"Bob",
         {{"_id", DatasetValueTypeOID},
          {"customer", DatasetValueTypeString},
          {"qty", DatasetValueTypeInt64},
          {"items", DatasetValueTypeArray},
          {"note", DatasetValueTypeNull},
          {"paid", DatasetValueTypeBool}}},
        {"Cleo",
         {{"_id", DatasetValueTypeInt32}, // a whole number among ids of other kinds
          {"customer", DatasetValueTypeString},
          {"qty", DatasetValueTypeInt64},
          {"note", DatasetValueTypeString},
          {"due", DatasetValueTypeDateTime}}},
    };
    for (const Field &expected : cases) {
        void *tree = trees::construct(view.dataset(), rowOf(expected.customer));
        ASSERT_NE(tree, nullptr);
        std::vector<std::pair<std::string, TCMDatasetValueType>> nodes;
        for (std::int32_t i = 0; i < trees::childCount(tree); ++i) {
            void *node = trees::child(tree, i);
            nodes.emplace_back(trees::key(node).value_or("?"), trees::valueType(node));
        }
        std::sort(nodes.begin(), nodes.end());
        std::vector<std::pair<std::string, TCMDatasetValueType>> wanted = expected.nodes;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(nodes, wanted) << expected.customer;
        trees::release(tree);
    }
}

TEST_F(MongoCollectionPages, InsertsUpdatesAndDeletesReachTheServer)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    edit(rowOf("Ann"), "qty", "30");               // an object id finds it
    edit(rowOf("Ann"), "address", R"({"city": "Bergen"})");
    edit(rowOf("Dag"), "customer", "Dagny");       // a text id
    view.deleteRow(rowOf("Cleo"));                 // a number id
    view.addRow();
    const std::int32_t added = page().rowCount() - 1;
    edit(added, "customer", "Finn");
    edit(added, "qty", "4");
    ASSERT_TRUE(view.postAll()) << view.lastError();

    const std::string after = held();
    EXPECT_NE(after.find(R"("_id" : { "$oid" : "650000000000000000000001" }, "customer" : "Ann", "qty" : 30, )"
                         R"("address" : { "city" : "Bergen" })"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find(R"({ "_id" : "four", "customer" : "Dagny", "qty" : 2 })"), std::string::npos) << after;
    EXPECT_EQ(after.find("Cleo"), std::string::npos) << after;
    // The new document has an object id made for it, which its row shows.
    EXPECT_NE(after.find(R"("customer" : "Finn", "qty" : 4 })"), std::string::npos) << after;
    EXPECT_EQ(page().rowCount(drsInsert) + page().rowCount(drsUpdate) + page().rowCount(drsDelete), 0);
    const std::string id = cell(rowOf("Finn"), "_id");
    EXPECT_EQ(id.size(), 24u);
    EXPECT_NE(after.find(R"({ "_id" : { "$oid" : ")" + id + R"(" }, "customer" : "Finn")"), std::string::npos) << after;

    // The new row is found again by its id: a second change updates it.
    edit(rowOf("Finn"), "qty", "5");
    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_NE(held().find(R"("customer" : "Finn", "qty" : 5 })"), std::string::npos) << held();
}

TEST_F(MongoCollectionPages, AWholeDocumentWrittenAsTextKeepsItsIdAndDropsWhatItLeavesOut)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const std::int32_t ann = rowOf("Ann");
    std::string error;
    // The document editor's text: the same id, a changed member, and no
    // address, items or qty any more.
    ASSERT_TRUE(resultset::trees::writeDocument(view.dataset(), ann,
                                                R"({"_id": "650000000000000000000001", "customer": "Anna"})", error))
        << error;
    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_NE(held().find(R"({ "_id" : { "$oid" : "650000000000000000000001" }, "customer" : "Anna" })"),
              std::string::npos)
        << held();

    // Another id would be another document: refused, nothing written.
    ASSERT_TRUE(resultset::trees::writeDocument(view.dataset(), rowOf("Bob"),
                                                R"({"_id": "650000000000000000000009", "customer": "Bo"})", error));
    EXPECT_FALSE(view.postAll());
    EXPECT_NE(view.lastError().find("cannot be changed"), std::string::npos) << view.lastError();
    EXPECT_EQ(held().find("Bo\""), std::string::npos) << held();
}

TEST_F(MongoCollectionPages, TopLevelKeysRenamedOrDeletedInTheTreeChangeTheDocumentsFields)
{
    namespace trees = resultset::trees;
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const auto nodeOf = [](void *tree, const std::string &key) -> void * {
        for (std::int32_t i = 0; i < trees::childCount(tree); ++i)
            if (trees::key(trees::child(tree, i)) == key)
                return trees::child(tree, i);
        return nullptr;
    };
    void *tree = trees::construct(view.dataset(), rowOf("Dag"));
    ASSERT_TRUE(tree);
    trees::setKey(nodeOf(tree, "customer"), "note"); // a field other documents have
    trees::deleteChild(tree, nodeOf(tree, "qty"));
    void *failed = nullptr;
    ASSERT_TRUE(trees::save(view.dataset(), rowOf("Dag"), tree, &failed));
    trees::release(tree);
    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_NE(held().find(R"({ "_id" : "four", "note" : "Dag" })"), std::string::npos) << held();

    // A name the document cannot take is refused, naming the node; the
    // node shows its stored name again and the document keeps its fields.
    const std::string before = held();
    for (const char *refused : {"qty", "_id", "$set", "a.b", ""}) {
        SCOPED_TRACE(refused);
        tree = trees::construct(view.dataset(), rowOf("Eva"));
        void *customer = nodeOf(tree, "customer");
        trees::setKey(customer, refused);
        failed = nullptr;
        EXPECT_FALSE(trees::save(view.dataset(), rowOf("Eva"), tree, &failed));
        EXPECT_EQ(failed, customer);
        EXPECT_EQ(trees::key(customer), "customer") << "the refused name is not kept";
        trees::release(tree);
    }
    EXPECT_EQ(page().rowCount(drsUpdate), 0);
    EXPECT_EQ(held(), before);
}

// A field that no document of the page has yet, added or renamed to in a
// document's tree, gets its column and reaches the server with the kind
// the node holds; the other documents do not have it.
TEST_F(MongoCollectionPages, ANewTopLevelFieldOfADocumentIsStored)
{
    namespace trees = resultset::trees;
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const int columns = page().columnCount();
    edit(rowOf("Bob"), "qty", "2"); // a change waiting in another row is kept
    void *tree = trees::construct(view.dataset(), rowOf("Eva"));
    ASSERT_TRUE(tree);
    void *tier = trees::addChild(tree);
    trees::setKey(tier, "tier");
    trees::setValue(tier, "gold");
    void *tags = trees::addChild(tree);
    trees::setKey(tags, "tags");
    trees::changeType(tags, DatasetValueTypeArray);
    trees::setValue(trees::addChild(tags), "new");
    void *failed = nullptr;
    ASSERT_TRUE(trees::save(view.dataset(), rowOf("Eva"), tree, &failed));
    trees::release(tree);
    EXPECT_EQ(page().columnCount(), columns + 2);
    EXPECT_EQ(cell(rowOf("Eva"), "tier"), "gold");
    EXPECT_FALSE(page().exists(rowOf("Dag"), column("tier")));
    EXPECT_EQ(page().rowCount(drsUpdate), 2);

    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_NE(held().find(R"({ "_id" : 5, "customer" : "Eva", "qty" : 5, "tier" : "gold", "tags" : [ "new" ] })"),
              std::string::npos)
        << held();
    EXPECT_NE(held().find(R"("customer" : "Bob", "qty" : 2, )"), std::string::npos) << held();

    // The new field is a field like the others now: the tree of the
    // document shows it, and a rename moves it.
    tree = trees::construct(view.dataset(), rowOf("Eva"));
    ASSERT_EQ(trees::childCount(tree), 5);
    trees::setKey(trees::child(tree, 3), "level");
    ASSERT_TRUE(trees::save(view.dataset(), rowOf("Eva"), tree, &failed));
    trees::release(tree);
    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_NE(held().find(R"({ "_id" : 5, "customer" : "Eva", "qty" : 5, "tags" : [ "new" ], "level" : "gold" })"),
              std::string::npos)
        << held();
}

TEST_F(MongoCollectionPages, ADocumentIsFoundByItsIdWhileAColumnIsExpanded)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    std::string error;
    ASSERT_TRUE(resultset::documents::expand(view.dataset(), column("address"), error)) << error;
    ASSERT_GE(column("address.city"), 0);
    edit(rowOf("Ann"), "qty", "4");
    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_NE(held().find(R"("customer" : "Ann", "qty" : 4, )"), std::string::npos) << held();
}

TEST_F(MongoCollectionPages, WhatTheServerRefusesStaysPendingWithItsMessage)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const std::string before = held();

    struct Case {
        const char *name;
        const char *refusal; // of the stand-in; nil lets writes through
        const char *field, *value;
        const char *message;
    };
    const Case cases[] = {
        {"a user without the right", "not authorized on shop to execute command", "customer", "Zed", "not authorized"},
        {"a number that is none", nullptr, "qty", "many", "\"many\" of the field \"qty\" is not a whole number"},
        {"an id taken by another document", nullptr, "_id", "four", "duplicate key"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.refuseWrites(c.refusal ? c.refusal : "");
        view.addRow();
        const std::int32_t added = page().rowCount() - 1;
        edit(added, "customer", "New");
        edit(added, c.field, c.value);
        EXPECT_FALSE(view.postAll());
        EXPECT_NE(view.lastError().find(c.message), std::string::npos) << view.lastError();
        // Nothing reached the server; the row waits with the user's values.
        EXPECT_EQ(held(), before);
        EXPECT_EQ(page().rowCount(drsInsert), 1);
        EXPECT_EQ(cell(added, c.field), c.value);
        view.cancelAll();
    }

    // A refused update keeps the change; the next post, allowed, writes it.
    server.refuseWrites("not authorized on shop to execute command");
    edit(rowOf("Eva"), "qty", "6");
    EXPECT_FALSE(view.postAll());
    EXPECT_EQ(page().rowCount(drsUpdate), 1);
    EXPECT_EQ(held(), before);
    server.refuseWrites("");
    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_NE(held().find(R"({ "_id" : 5, "customer" : "Eva", "qty" : 6 })"), std::string::npos) << held();
}

TEST_F(MongoCollectionPages, FiltersAndTransactionsAreRefusedWithAReason)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    EXPECT_FALSE(view.applyFilter());
    EXPECT_NE(view.lastError().find("aggregation pipeline"), std::string::npos) << view.lastError();
    EXPECT_FALSE(view.beginTransaction());
    EXPECT_FALSE(view.inTransaction());
    EXPECT_TRUE(view.sampleValues("customer").empty());
    // The page is still there to read.
    EXPECT_EQ(page().rowCount(), 5);
}

// A value written with the type it had where it was copied from: the page
// shows it as that type, and the server gets that type, whatever the rest
// of the target column holds.
TEST_F(MongoCollectionPages, AValueWrittenWithItsTypeKeepsItUpToTheServer)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    struct Case {
        const char *field; // qty: all whole numbers; note: texts and null
        const char *text;
        TCMDatasetValueType type;
        const char *json;   // in the document's JSON before the post
        const char *stored; // in the server's document after it
    };
    const Case cases[] = {
        {"qty", "8", DatasetValueTypeInt32, R"("qty": 8)", R"("qty" : 8 })"},
        {"qty", "8", DatasetValueTypeString, R"("qty": "8")", R"("qty" : "8" })"},
        {"note", "8", DatasetValueTypeInt64, R"("note": 8)", R"("note" : 8 })"},
        {"note", "9.5", DatasetValueTypeDouble, R"("note": 9.5)", R"("note" : 9.5 })"},
        {"note", "1", DatasetValueTypeBool, R"("note": true)", R"("note" : true })"},
        {"note", "", DatasetValueTypeNull, R"("note": null)", R"("note" : null })"},
        {"note", "650000000000000000000009", DatasetValueTypeOID, R"("note": "650000000000000000000009")",
         R"("note" : { "$oid" : "650000000000000000000009" } })"},
        {"note", "2024-05-06 07:08:09", DatasetValueTypeDateTime, R"("note": "2024-05-06 07:08:09")",
         R"("note" : { "$date" : "2024-05-06T07:08:09Z" } })"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " as " + c.text);
        const std::int32_t row = rowOf("Eva");
        ASSERT_TRUE(resultset::writeCell(page(), row, column(c.field), c.text, std::int64_t(std::strlen(c.text)),
                                         c.type));
        EXPECT_EQ(page().valueType(row, column(c.field)), c.type == DatasetValueTypeInt32 ? DatasetValueTypeInt64
                                                                                              : c.type)
            << "a whole number in a column of them is held as one";
        const std::optional<std::string> json = resultset::trees::rowJson(view.dataset(), row);
        ASSERT_TRUE(json);
        EXPECT_NE(json->find(c.json), std::string::npos) << *json;
        ASSERT_TRUE(view.postAll()) << view.lastError();
        EXPECT_NE(held().find(c.stored), std::string::npos) << held();
    }
}

// The type belongs to the change: cancelling it gives the cell back the
// type of the value it had, posting it keeps the new one.
TEST_F(MongoCollectionPages, AWrittenTypeLastsAsLongAsItsChange)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const std::int32_t cleo = rowOf("Cleo");
    const int note = column("note");
    ASSERT_EQ(page().valueType(cleo, note), DatasetValueTypeString);
    ASSERT_TRUE(resultset::writeCell(page(), cleo, note, "7", 1, DatasetValueTypeInt32));
    EXPECT_EQ(page().valueType(cleo, note), DatasetValueTypeInt32);
    page().cancelCell(cleo, note);
    EXPECT_EQ(page().valueType(cleo, note), DatasetValueTypeString);
    EXPECT_EQ(cell(cleo, "note"), "rush");

    ASSERT_TRUE(resultset::writeCell(page(), cleo, note, "7", 1, DatasetValueTypeInt32));
    ASSERT_TRUE(view.postAll()) << view.lastError();
    EXPECT_EQ(page().rowCount(drsUpdate), 0);
    EXPECT_EQ(page().valueType(cleo, note), DatasetValueTypeInt32);
}

// Typed-in text takes the kind of a column of numbers or Booleans when it
// spells one; other text stays text for the post to check.
TEST_F(MongoCollectionPages, TypedInTextTakesTheKindOfItsColumn)
{
    ASSERT_TRUE(view.fetch()) << view.lastError();
    const std::int32_t eva = rowOf("Eva");
    struct Case {
        const char *field, *text;
        TCMDatasetValueType type;
    };
    const Case cases[] = {
        {"qty", "12", DatasetValueTypeInt64},
        {"qty", "twelve", DatasetValueTypeString},
        {"paid", "false", DatasetValueTypeBool},
        {"customer", "12", DatasetValueTypeString},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        ASSERT_TRUE(resultset::writeCell(page(), eva, column(c.field), c.text, std::int64_t(std::strlen(c.text)),
                                         DatasetValueTypeDefault));
        EXPECT_EQ(page().valueType(eva, column(c.field)), c.type);
        EXPECT_EQ(cell(eva, c.field), c.text == std::string("false") ? "0" : c.text);
    }
}
