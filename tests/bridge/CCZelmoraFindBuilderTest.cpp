// The find builder's script round trip through the facade and the real
// core library: a script is read into the builder's parts and written back
// in one form that reads back to itself; aggregate scripts are told apart,
// and scripts with code in them are refused without anything being run.
#include "../common/KorFacadeTest.h"
#include "LibkorTestSupport.h"

using namespace libkorInterface;

namespace {

class FindBuilderScriptTest : public LibkorFacadeTest {
protected:
    void SetUp() override
    {
        LibkorFacadeTest::SetUp();
        service = facade.createFormService(FormTypeFindBuilderForm_MONGODB);
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override
    {
        facade.deleteFormService(service);
        LibkorFacadeTest::TearDown();
    }
    void *service = nullptr;
};

} // namespace

TEST_F(FindBuilderScriptTest, AScriptReadsIntoTheBuilderAndBackInOneForm)
{
    struct Case {
        const char *script;
        const char *written;
    };
    const Case cases[] = {
        {"db.getCollection(\"orders\").find({\"qty\": {\"$gt\": 5}}, {\"name\": 1}).sort({\"qty\": -1}).limit(5)"
         ".skip(10);",
         "db.getCollection(\"orders\").find({ \"qty\" : { \"$gt\" : 5 } }, { \"name\" : 1 }).sort({ \"qty\" : -1 })"
         ".limit(5).skip(10)"},
        {"db.orders.find()", "db.getCollection(\"orders\").find()"},
        {"db['caf\xC3\xA9 \"x\"'].find({}).skip(0).limit(0)",
         "db.getCollection(\"caf\xC3\xA9 \\\"x\\\"\").find({}).limit(0).skip(0)"},
        {"db.orders.find({}, {\"_id\": 0})", "db.getCollection(\"orders\").find({}, { \"_id\" : 0 })"},
        // As the shell lets it be typed: bare member names, single quotes.
        {"db.orders.find({status: \"A\"}).sort({qty: -1}).limit(5)",
         "db.getCollection(\"orders\").find({ \"status\" : \"A\" }).sort({ \"qty\" : -1 }).limit(5)"},
        {"db.orders.find({name: 'O\\'Brien \"x\"', $or: [{a: 1}, {b: true}]})",
         "db.getCollection(\"orders\").find({ \"name\" : \"O'Brien \\\"x\\\"\", \"$or\" : [ { \"a\" : 1 }, { \"b\" : true } ] })"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(facade.findBuilderFormAssignFindInfo(service, QString::fromUtf8(c.script)),
                  FindBuilderAssignStatusSuccess)
            << c.script;
        const QByteArray written = facade.findBuilderFormObtainFindScript(service);
        EXPECT_EQ(written.toStdString(), c.written) << c.script;
        // What the builder writes reads back to itself.
        EXPECT_EQ(facade.findBuilderFormAssignFindInfoForCharts(service, QString::fromUtf8(written)),
                  FindBuilderAssignStatusSuccess);
        EXPECT_EQ(facade.findBuilderFormObtainFindScript(service).toStdString(), written.toStdString());
    }
}

TEST_F(FindBuilderScriptTest, AggregatesAreToldApartAndCodeIsRefusedNotRun)
{
    ASSERT_EQ(facade.findBuilderFormAssignFindInfo(service, QStringLiteral("db.orders.find({\"a\": 1})")),
              FindBuilderAssignStatusSuccess);
    struct Case {
        const char *script;
        TCMFindBuilderAssignStatus status;
    };
    const Case cases[] = {
        {"db.orders.aggregate([{\"$match\": {}}])", FindBuilderAssignStatusAggregateDetected},
        {"db.orders.find({\"a\": 1}).forEach(function (d) { quit() })", FindBuilderAssignStatusFail},
        {"db.orders.find((function () { while (true) {} })())", FindBuilderAssignStatusFail},
        {"db.orders.find({a: b})", FindBuilderAssignStatusFail}, // a bare value: nothing is guessed
        {"db.orders.find({a: 1, [b]: 2})", FindBuilderAssignStatusFail},
        {"db.orders.find({\"a\": 1}).limit(-1)", FindBuilderAssignStatusFail},
        {"db.orders.find({\"a\": 1}).sort({\"a\": 1}).sort({\"b\": 1})", FindBuilderAssignStatusFail},
        {"db.orders.find({\"a\": 1}); db.dropDatabase()", FindBuilderAssignStatusFail},
        {"db.orders.count()", FindBuilderAssignStatusFail},
        {"orders.find()", FindBuilderAssignStatusFail},
        {"", FindBuilderAssignStatusFail},
    };
    for (const Case &c : cases)
        EXPECT_EQ(facade.findBuilderFormAssignFindInfo(service, QString::fromUtf8(c.script)), c.status) << c.script;
    // A refused script leaves the builder's script as it was.
    EXPECT_EQ(facade.findBuilderFormObtainFindScript(service).toStdString(),
              "db.getCollection(\"orders\").find({ \"a\" : 1 })");
}

TEST_F(FindBuilderScriptTest, OtherServicesHaveNoFindScript)
{
    void *other = facade.createFormService(FormTypeTableView);
    EXPECT_EQ(facade.findBuilderFormAssignFindInfo(other, QStringLiteral("db.orders.find()")),
              FindBuilderAssignStatusFail);
    EXPECT_TRUE(facade.findBuilderFormObtainFindScript(other).isEmpty());
    facade.deleteFormService(other);
}

namespace {

// The builder's filter: the number of conditions in its list and the text
// kept when the list cannot show it.
struct BuilderFilter {
    std::size_t conditions;
    std::string kept;
};

BuilderFilter builderFilter(TCCZelmora &facade, void *service)
{
    constexpr qint32 FormBuilder = 0, Filter = 3, KeptFilter = 7, FiltersList = 0;
    ztest::KorTreeAccess tree{facade};
    void *builder = tree.readObject(facade.obtainFormServiceCMFormRef(service), FormBuilder);
    return {tree.list(tree.readObject(builder, Filter), FiltersList).size(), tree.readString(builder, KeptFilter)};
}

} // namespace

TEST_F(FindBuilderScriptTest, FiltersReadIntoConditionsAndAreWrittenBackFromThem)
{
    struct Case {
        const char *filter;
        std::size_t conditions; // top-level rows of the filter list
        const char *written;
    };
    const Case cases[] = {
        {"{status: \"A\", qty: {$gte: 2, $lte: 9}}", 2, "{ \"status\" : \"A\", \"qty\" : { \"$gte\" : 2, \"$lte\" : 9 } }"},
        {"{qty: {$eq: 5}}", 1, "{ \"qty\" : 5 }"},
        {"{qty: {$gt: 1.5, $lt: 3}}", 1, "{ \"qty\" : { \"$gt\" : 1.5, \"$lt\" : 3 } }"},
        {"{qty: {$gt: 1, $ne: 4}}", 2, "{ \"$and\" : [ { \"qty\" : { \"$gt\" : 1 } }, { \"qty\" : { \"$ne\" : 4 } } ] }"},
        {"{qty: {$not: {$gte: 1, $lte: 3}}}", 1, "{ \"qty\" : { \"$not\" : { \"$gte\" : 1, \"$lte\" : 3 } } }"},
        {"{city: {$in: [\"Oslo\", \"Bergen, West\"]}, qty: {$nin: [1, 2]}}", 2,
         "{ \"city\" : { \"$in\" : [ \"Oslo\", \"Bergen, West\" ] }, \"qty\" : { \"$nin\" : [ 1, 2 ] } }"},
        {"{name: {$regex: \"^a.b\\\\(\"}}", 0,
         "{ \"name\" : { \"$regularExpression\" : { \"pattern\" : \"^a.b\\\\(\", \"options\" : \"\" } } }"},
        {"{name: {$regex: \"^a\\\\.b\"}, note: {$not: {$regex: \"x$\"}}, tag: {$regex: \"mid\"}}", 3,
         "{ \"name\" : { \"$regex\" : \"^a\\\\.b\" }, \"note\" : { \"$not\" : { \"$regex\" : \"x$\" } }, \"tag\" : "
         "{ \"$regex\" : \"mid\" } }"},
        {"{city: null, note: {$ne: null}, gift: true, name: \"\"}", 4,
         "{ \"city\" : null, \"note\" : { \"$ne\" : null }, \"gift\" : true, \"name\" : \"\" }"},
        {"{_id: {$oid: \"650000000000000000000001\"}, since: {$lt: {$date: \"2021-03-04T05:06:07Z\"}}}", 2,
         "{ \"_id\" : { \"$oid\" : \"650000000000000000000001\" }, \"since\" : { \"$lt\" : { \"$date\" : "
         "\"2021-03-04T05:06:07Z\" } } }"},
        // OR binds after AND: the $or inside an AND is a group of its own.
        {"{a: 1, $or: [{b: 2}, {c: 3, d: 4}]}", 2, "{ \"a\" : 1, \"$or\" : [ { \"b\" : 2 }, { \"c\" : 3, \"d\" : 4 } ] }"},
        {"{$or: [{a: 1}, {b: 2}]}", 2, "{ \"$or\" : [ { \"a\" : 1 }, { \"b\" : 2 } ] }"},
        {"{$nor: [{a: 1}], b: 2}", 2, "{ \"$nor\" : [ { \"a\" : 1 } ], \"b\" : 2 }"},
        // Type tests go by the type's name, the one form the reader takes back.
        {"{status: {$type: \"string\"}, qty: {$not: {$type: \"int\"}}}", 2,
         "{ \"status\" : { \"$type\" : \"string\" }, \"qty\" : { \"$not\" : { \"$type\" : \"int\" } } }"},
        // What the list cannot show is kept and written back as it was read.
        {"{tags: {$elemMatch: {$eq: \"a\"}}}", 0, "{ \"tags\" : { \"$elemMatch\" : { \"$eq\" : \"a\" } } }"},
        {"{note: {gift: true}}", 0, "{ \"note\" : { \"gift\" : true } }"},
        {"{note: {$type: \"text\"}}", 0, "{ \"note\" : { \"$type\" : \"text\" } }"},
        {"{name: {$regex: \"ab\", $options: \"i\"}}", 0,
         "{ \"name\" : { \"$regularExpression\" : { \"pattern\" : \"ab\", \"options\" : \"i\" } } }"},
    };
    for (const Case &c : cases) {
        const QString script = QStringLiteral("db.orders.find(%1)").arg(QString::fromUtf8(c.filter));
        ASSERT_EQ(facade.findBuilderFormAssignFindInfo(service, script), FindBuilderAssignStatusSuccess) << c.filter;
        const BuilderFilter filter = builderFilter(facade, service);
        EXPECT_EQ(filter.conditions, c.conditions) << c.filter;
        EXPECT_EQ(filter.kept.empty(), c.conditions > 0) << c.filter;
        const std::string written = facade.findBuilderFormObtainFindScript(service).toStdString();
        EXPECT_EQ(written, std::string("db.getCollection(\"orders\").find(") + c.written + ")") << c.filter;
        // What was written reads back into the same list and text.
        ASSERT_EQ(facade.findBuilderFormAssignFindInfo(service, QString::fromStdString(written)),
                  FindBuilderAssignStatusSuccess);
        EXPECT_EQ(builderFilter(facade, service).conditions, c.conditions) << c.filter;
        EXPECT_EQ(facade.findBuilderFormObtainFindScript(service).toStdString(), written);
    }
    // A filter that would run code on the server is refused, not kept.
    EXPECT_EQ(facade.findBuilderFormAssignFindInfo(service, QStringLiteral("db.orders.find({a: 1, $where: \"sleep(1)\"})")),
              FindBuilderAssignStatusFail);
}
