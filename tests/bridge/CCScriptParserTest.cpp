// The MongoDB script parsers through the facade and the real core library:
// what stands before a "." (database, collection, a find's cursor) and the
// database a script names, and the variables a script declares.
#include "CCStatementParser.h"
#include "CCZelmora.h"
#include "libkor.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

// The kinds after a collection: an aggregation's cursor and a find.
constexpr std::uint32_t Cursor = 3;
constexpr std::uint32_t Find = 4;

class ScriptParserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }
    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        previousFacade = CoreFacade;
        CoreFacade = &facade;
    }
    void TearDown() override { CoreFacade = previousFacade; }

    TCCZelmora facade;
    TCCZelmora *previousFacade = nullptr;
};

TEST_F(ScriptParserTest, TheKindBeforeTheDotAndTheDatabaseItNames)
{
    struct Case {
        const char *script; // the caret stands at "|"
        std::uint32_t type;
        const char *database;
        bool identified;
    };
    const Case cases[] = {
        {"db.|", JavaScriptParsedType_MONGODBDB, "", false},
        {"db.get|", JavaScriptParsedType_MONGODBDB, "", false},
        {"use sales\ndb.|", JavaScriptParsedType_MONGODBDB, "sales", true},
        {"db.getSiblingDB('hr').|", JavaScriptParsedType_MONGODBDB, "hr", true},
        {"db.orders.|", JavaScriptParsedType_MONGODBCollection, "", false},
        {"db.getCollection(\"a.b\").|", JavaScriptParsedType_MONGODBCollection, "", false},
        {"db['orders'].|", JavaScriptParsedType_MONGODBCollection, "", false},
        {"db.orders.find({a: {$gt: 1}}).|", Find, "", false},
        {"db.orders.find().sort({a: 1}).limit(5).|", Find, "", false},
        {"db.orders.aggregate([]).|", Cursor, "", false},
        {"var h = db.getSiblingDB('hr');\nh.|", JavaScriptParsedType_MONGODBDB, "hr", true},
        {"const c = db.orders\nc.find().|", Find, "", false},
        // What the parser cannot tell gives nothing.
        {"x.|", JavaScriptParsedType_MONGODBUnknown, "", false},
        {"db.orders.count().|", JavaScriptParsedType_MONGODBUnknown, "", false},
        {"db.orders.find().toArray().|", JavaScriptParsedType_MONGODBUnknown, "", false},
        {"a = b; b = a; a.|", JavaScriptParsedType_MONGODBUnknown, "", false},
        {"print('db.|", JavaScriptParsedType_MONGODBUnknown, "", false},
        {"// db.\n|", JavaScriptParsedType_MONGODBUnknown, "", false},
        {"|", JavaScriptParsedType_MONGODBUnknown, "", false},
        // Calls are read, never made: run, the first would never end.
        {"while (true) {}\ndb.orders.|", JavaScriptParsedType_MONGODBCollection, "", false},
    };
    for (const Case &c : cases) {
        QByteArray script(c.script);
        const qint64 caret = script.indexOf('|');
        script.remove(caret, 1);
        auto type = JavaScriptParsedType_MONGODBProperty;
        QByteArray database("stale");
        bool identified = true;
        const bool found = parseJavaScript(script, caret, type, database, identified);
        EXPECT_EQ(found, c.type != JavaScriptParsedType_MONGODBUnknown) << c.script;
        EXPECT_EQ(std::uint32_t(type), c.type) << c.script;
        EXPECT_EQ(database, QByteArray(c.database)) << c.script;
        EXPECT_EQ(identified, c.identified) << c.script;
    }
}

TEST_F(ScriptParserTest, TheDeclaredVariablesInOrderEachOnce)
{
    struct Case {
        const char *script;
        QList<QByteArray> names;
    };
    const Case cases[] = {
        {"var a = 1;\nlet b = db.x.find({c: 1, d: 2}), e = [f, g];\nconst a = 3", {"a", "b", "e"}},
        {"for (let i = 0; i < 3; i++) { var total = i }", {"i", "total"}},
        {"let x = 1\ny, z", {"x"}},
        {"// var hidden = 1\nprint('var quoted = 2'); obj.var = 3", {}},
        // Read as data: run, this would never end and never declare "after".
        {"while (true) {}\nvar after = quit()", {"after"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseScriptForVariableList(c.script), c.names) << c.script;
}

} // namespace
