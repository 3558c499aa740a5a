// The find builder's script round trip through the facade and the real
// core library: a script is read into the builder's parts and written back
// in one form that reads back to itself; aggregate scripts are told apart,
// and scripts with code in them are refused without anything being run.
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
