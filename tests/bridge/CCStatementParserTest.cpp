// The statement parser of code completion through the facade and the real
// core library: what it offers after FROM, after "alias." and after
// "schema.", from the identifier cache of a connection's object tree (made
// by libkor's test fixture builder), and how it writes names that need
// quoting.
#include "CCStatementParser.h"
#include "CCZelmora.h"
#include "libkor.h"

#include "KorAbi.h"
#include "KorInterface.h"
#include "KorStatementParser.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

// PName and PChildren number the two properties in NodeProperties below, and Make uses the same
// numbers to write a name and to hang a child under its parent, so both places must change
// together.
enum : std::int32_t { PName = 0, PChildren = 1 };
const KorFixtureProperty NodeProperties[] = {{PName, KorPropertyText}, {PChildren, KorPropertyObjectList}};
// SetUp gives each of these kinds the same two properties; a kind that Make is to create has to be
// listed here.
const TCMObjectType TreeTypes[] = {Server_PGSQL, Catalog_PGSQL, Schema_PGSQL, Table_PGSQL, View_PGSQL,
                                   TableField_PGSQL};

// Needs libkor loaded first, because the fixture functions are reached through a symbol looked up
// in the library's handle at each call.
const KorTestFixtures &Fixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

// Each test gets its own tree: srv holds db, db holds the schemas public and audit, public holds
// orders (order_id, total), Customers (name) and the view v_sales, and audit holds log. The
// expectations below depend on these names and on which table has which field.
class StatementParserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test body, so no test calls into a library
        // that did not load.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        for (TCMObjectType type : TreeTypes)
            Fixtures().defineKind(type, NodeProperties, std::size(NodeProperties), nullptr, 0);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        // The zp2 functions take no facade argument, so the test's own one is put in the global
        // CoreFacade, and the old value is kept for TearDown.
        previousFacade = CoreFacade;
        CoreFacade = &facade;
        server = Make(Server_PGSQL, nullptr, "srv");
        // The tree's connection is given the same system, ccPGSQL, as the parser created at the
        // end of SetUp.
        Fixtures().setConnection(server, ccPGSQL, 0, 0);
        void *catalog = Make(Catalog_PGSQL, server, "db");
        schema = Make(Schema_PGSQL, catalog, "public");
        void *orders = Make(Table_PGSQL, schema, "orders");
        Make(TableField_PGSQL, orders, "order_id");
        Make(TableField_PGSQL, orders, "total");
        // The capital letter matters: PostgreSQL folds unquoted names to lower case, so this table
        // can only be reached as "Customers" in quotes.
        void *customers = Make(Table_PGSQL, schema, "Customers");
        Make(TableField_PGSQL, customers, "name");
        Make(View_PGSQL, schema, "v_sales");
        // A second schema beside the one handed to the parser lets a test tell "audit." from the
        // current schema's tables.
        void *audit = Make(Schema_PGSQL, catalog, "audit");
        Make(Table_PGSQL, audit, "log");
        // The identifiers are collected only once the whole tree stands, since the suggestions
        // come from that cache and not from later additions.
        facade.startCollectingIdentifiers();
        facade.idCacheFetchCacheObjectIdentifiers(schema, false);
        parser = zp2Create(ccPGSQL);
        ASSERT_NE(parser, nullptr);
    }

    // Undoes SetUp backwards: the parser goes first, then the tree it was given, then the context.
    // CoreFacade is restored last so that it still points at this facade during the calls before
    // it.
    void TearDown() override
    {
        zp2Delete(parser);
        Fixtures().destroyRoot(server);
        kor::contextDestroy(facade.FCCHandle);
        CoreFacade = previousFacade;
    }

    // A null parent makes a root, which sits in no list and so gets -1 in place of a property
    // number; otherwise the object joins the parent's PChildren list. The write access is ended
    // before the handle is returned, so the next Make can use the object as a parent with no
    // access left open.
    void *Make(TCMObjectType type, void *parent, const char *name)
    {
        void *object = Fixtures().createObject(type, parent, parent ? PChildren : -1);
        void *accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteString(accessor, PName, name, -1);
        facade.endAccess(accessor);
        return object;
    }

    // The three vectors run in parallel: index i in names, inserts and comments is one suggestion.
    // The defaults, nothing offered and not exclusive, also stand for a null list.
    struct Offered {
        std::vector<std::string> names;
        std::vector<std::string> inserts;
        std::vector<std::string> comments;
        bool exclusive = false;
    };

    // The suggestions at the "|" of text.
    Offered offer(std::string text)
    {
        // The caret is a byte offset taken before the marker is erased: in "SELECT o.| FROM orders
        // o" it is 9, just after the dot. The text must hold a "|", since erasing at npos throws.
        const std::size_t caret = text.find('|');
        text.erase(caret, 1);
        // The result is held in a local until the function returns, so the raw object passed to
        // the suggestion call below stays alive while it is used.
        const TSharedParseResult result = zp2ParseQuery(parser, text.c_str(), qint64(text.size()), schema, 0, {});
        Offered offered;
        void *list = zp2AutoCompleteSuggestionList(parser, text.c_str(), qint64(text.size()), qint64(caret), schema,
                                                   result.GetRawObjectWithCaution(), true);
        if (!list)
            return offered;
        const auto *suggestions = static_cast<const KorSuggestionList *>(list);
        offered.exclusive = suggestions->exclusive != 0;
        // The texts are copied into strings of their own because the list that holds them is freed
        // right after the loop.
        for (int i = 0; i < suggestions->count; ++i) {
            offered.names.emplace_back(suggestions->items[i].name);
            offered.inserts.emplace_back(suggestions->items[i].insertString);
            offered.comments.emplace_back(suggestions->items[i].comment);
        }
        zp2FreeSuggestionList(list);
        return offered;
    }

    // Compares exactly, case included, so "customers" would not match "Customers".
    static bool has(const std::vector<std::string> &names, const std::string &name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    TCCZelmora facade;
    TCCZelmora *previousFacade = nullptr;
    void *server = nullptr;
    void *schema = nullptr;
    void *parser = nullptr;
};

// The lists in a case are not complete: names in offered must appear, names in notOffered must
// not, and other suggestions are ignored.
TEST_F(StatementParserTest, PlacesOfferWhatBelongsThere)
{
    struct Case {
        const char *text;
        std::vector<std::string> offered;
        std::vector<std::string> notOffered;
        bool exclusive;
    };
    // Some rows fix finer points. "o.to|" still offers order_id, so the typed beginning does not
    // narrow the list. "x.|" with an unknown alias offers no field yet stays exclusive, while
    // "SELECT |" offers fields and the alias without being exclusive. A FROM inside quoted text
    // counts for nothing.
    const Case cases[] = {
        {"SELECT * FROM |", {"orders", "Customers", "v_sales"}, {"order_id"}, true},
        {"SELECT  FROM |", {"orders", "Customers"}, {"total"}, true},
        {"SELECT * FROM orders o JOIN |", {"Customers"}, {"order_id"}, true},
        {"SELECT * FROM orders, |", {"Customers"}, {"order_id"}, true},
        {"SELECT o.| FROM orders o", {"order_id", "total"}, {"name", "orders"}, true},
        {"SELECT o.to| FROM orders AS o", {"order_id", "total"}, {"name"}, true},
        {"SELECT c.| FROM orders o, \"Customers\" c", {"name"}, {"order_id"}, true},
        {"SELECT orders.| FROM orders", {"order_id", "total"}, {"name"}, true},
        {"SELECT * FROM audit.|", {"log"}, {"orders"}, true},
        {"SELECT | FROM orders o", {"order_id", "total", "o"}, {"name"}, false},
        {"SELECT 1; SELECT o.| FROM orders o", {"order_id"}, {"name"}, true},
        {"SELECT x.| FROM orders o", {}, {"order_id"}, true},
        {"SELECT * FROM orders WHERE name = 'FROM |'", {}, {"Customers"}, false},
    };
    for (const Case &c : cases) {
        const Offered offered = offer(c.text);
        for (const std::string &name : c.offered)
            EXPECT_TRUE(has(offered.names, name)) << c.text << " should offer " << name;
        for (const std::string &name : c.notOffered)
            EXPECT_FALSE(has(offered.names, name)) << c.text << " should not offer " << name;
        EXPECT_EQ(offered.exclusive, c.exclusive) << c.text;
    }
}

TEST_F(StatementParserTest, NamesThatTheSystemWouldFoldAreInsertedQuotedWithAComment)
{
    const Offered offered = offer("SELECT * FROM |");
    // The distance equals the size when the name is absent, which is why the index is asserted to
    // be in range before it is used.
    const auto at = std::find(offered.names.begin(), offered.names.end(), "Customers") - offered.names.begin();
    ASSERT_LT(std::size_t(at), offered.names.size());
    EXPECT_EQ(offered.inserts[std::size_t(at)], "\"Customers\"");
    EXPECT_EQ(offered.comments[std::size_t(at)], "Table public.Customers");
    // A name in lower case survives folding unchanged, so it is inserted without quotes.
    const auto plain = std::find(offered.names.begin(), offered.names.end(), "orders") - offered.names.begin();
    EXPECT_EQ(offered.inserts[std::size_t(plain)], "orders");
}

// Handing in the previous result lets the parser answer with that same one. The unchanged text is
// tried with both -1 and 0 as the argument before it, and either must give back an equal holder.
TEST_F(StatementParserTest, AnUnchangedTextKeepsItsResultAndAChangedOneGetsANewOne)
{
    const std::string text = "SELECT * FROM orders";
    const TSharedParseResult first = zp2ParseQuery(parser, text.c_str(), qint64(text.size()), schema, 0, {});
    ASSERT_TRUE(first);
    EXPECT_EQ(zp2ParseQuery(parser, text.c_str(), qint64(text.size()), schema, -1, first), first);
    EXPECT_EQ(zp2ParseQuery(parser, text.c_str(), qint64(text.size()), schema, 0, first), first);
    const std::string changed = text + " o";
    const TSharedParseResult second = zp2ParseQuery(parser, changed.c_str(), qint64(changed.size()), schema, 5, first);
    ASSERT_TRUE(second);
    // Compares the raw objects, so a new holder around the old object would not pass. Since first
    // is still held, its address cannot have been reused for the second result.
    EXPECT_NE(second.GetRawObjectWithCaution(), first.GetRawObjectWithCaution());
}


// What hover help reads of a parse result: the names the catalogue knows,
// each with its type and the path of objects that hold it.
TEST_F(StatementParserTest, AParseResultNamesTheCataloguesObjectsWithTheirPaths)
{
    // The unqualified "name" can only belong to Customers, the one joined table with such a field.
    // The second statement names nothing in the catalogue and must add neither an identifier nor
    // an issue.
    const std::string text = "SELECT o.total, name FROM orders o JOIN public.\"Customers\" c ON 1 = 1; SELECT nothing";
    const TSharedParseResult result = zp2ParseQuery(parser, text.c_str(), qint64(text.size()), schema, 0, {});
    ASSERT_TRUE(result);
    const auto *facts = static_cast<const KorParseFacts *>(result.GetRawObjectWithCaution());
    // The cast from a raw pointer checks nothing, so the tag is tested before other members are
    // read.
    ASSERT_EQ(facts->tag, KorParseFactsTag);
    EXPECT_EQ(facts->issueCount, 0);
    struct Expected {
        // This is what the start is searched by, and it is longer than the name where the name
        // alone would be found too early: "o JOIN" is found at 33, a plain "o" at 7.
        const char *word;
        const char *name;
        const char *type;
        std::vector<std::string> path;
    };
    const Expected expected[] = {
        {"o.", "o", "ALIAS", {"db", "public", "orders"}},
        {"total", "total", "COLUMN ID", {"db", "public", "orders", "total"}},
        {"name", "name", "COLUMN ID", {"db", "public", "Customers", "name"}},
        {"orders", "orders", "TABLE ID", {"db", "public", "orders"}},
        {"o JOIN", "o", "ALIAS", {"db", "public", "orders"}},
        {"public", "public", "SCHEMA ID", {"db", "public"}},
        {"\"Customers\"", "Customers", "TABLE ID", {"db", "public", "Customers"}},
        {"c ON", "c", "ALIAS", {"db", "public", "Customers"}},
    };
    // Stops the test on a different count, because the loop reads identifiers by the index of
    // expected, which follows the order of the text.
    ASSERT_EQ(facts->identifierCount, std::int64_t(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const KorParseIdentifier &identifier = facts->identifiers[i];
        const Expected &e = expected[i];
        // The start of a quoted name is its opening quote, 47 for "Customers" here, although the
        // reported name comes without quotes.
        EXPECT_EQ(identifier.start, std::int64_t(text.find(e.word))) << e.word;
        EXPECT_STREQ(identifier.name, e.name);
        EXPECT_STREQ(identifier.type, e.type);
        std::vector<std::string> path;
        // Paths run from the outside in and start at the catalog; the server srv is not part of
        // them.
        for (std::int64_t k = 0; k < identifier.pathCount; ++k)
            path.emplace_back(identifier.pathNames[k]);
        EXPECT_EQ(path, e.path) << e.word;
        ASSERT_GT(identifier.pathCount, 0);
        EXPECT_STREQ(identifier.pathTypes[0], "CATALOG ID");
        EXPECT_NE(identifier.pathRefs[identifier.pathCount - 1], nullptr);
    }
    // Entry 0 is the alias in "o.total" and entry 3 the table after FROM; index 2 of either path
    // (db, public, orders) must be the same object, not just the same name.
    EXPECT_EQ(facts->identifiers[0].pathRefs[2], facts->identifiers[3].pathRefs[2]) << "the alias stands for its table";
}

TEST_F(StatementParserTest, AParseResultReportsQuotesAndParenthesesThatDoNotClose)
{
    struct Case {
        const char *text;
        std::int64_t start; // -1: no issue
        const char *message;
    };
    // Starts are offsets of the offending character: in "SELECT 1) FROM orders" the ")" stands at
    // 8. The last row has no issue because the "(" inside quotes is not counted, '' within quotes
    // does not end the text, and the semicolon parts two complete statements.
    const Case cases[] = {
        {"SELECT 'abc", 7, "Unterminated quoted text"},
        {"SELECT \"abc", 7, "Unterminated quoted text"},
        {"SELECT (1 FROM orders", 7, "Missing \")\" for this \"(\""},
        {"SELECT 1) FROM orders", 8, "Unmatched \")\""},
        {"SELECT ('a(') FROM orders; SELECT 'it''s'", -1, ""},
    };
    for (const Case &c : cases) {
        const std::string text = c.text;
        const TSharedParseResult result = zp2ParseQuery(parser, text.c_str(), qint64(text.size()), schema, 0, {});
        ASSERT_TRUE(result);
        const auto *facts = static_cast<const KorParseFacts *>(result.GetRawObjectWithCaution());
        if (c.start < 0) {
            EXPECT_EQ(facts->issueCount, 0) << c.text;
            continue;
        }
        // Exactly one issue is required before the first is read, which also shows that one open
        // quote or parenthesis is not reported twice.
        ASSERT_EQ(facts->issueCount, 1) << c.text;
        EXPECT_EQ(facts->issues[0].level, 2);
        EXPECT_EQ(facts->issues[0].start, c.start) << c.text;
        EXPECT_STREQ(facts->issues[0].message, c.message);
        // Each text that reaches this point is a single statement, so the statement covers it from
        // 0 to its full length.
        EXPECT_EQ(facts->issues[0].statementStart, 0);
        EXPECT_EQ(facts->issues[0].statementLength, std::int64_t(text.size()));
    }
}

} // namespace

namespace {

// The holders of parse results, over stand-in entries that hand out
// addresses of their own and record what is deleted.
class ParseResultHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kor entries are function pointers shared by the whole process, so they are saved
        // here and put back in TearDown for the tests that need the real ones.
        savedParse = kor::zp2ParseQuery;
        savedDelete = kor::zp2ParseResultDelete;
        previousFacade = CoreFacade;
        CoreFacade = &facade;
        // Both are static because a lambda that becomes a plain function pointer cannot capture
        // the test. They therefore outlive it and must be reset each time.
        answer = nullptr;
        deleted.clear();
        kor::zp2ParseQuery = [](void *, void *, const char *, std::int64_t, void *, std::int64_t,
                                void *) -> void * { return answer; };
        kor::zp2ParseResultDelete = [](void *, void *result) { deleted.push_back(result); };
    }
    void TearDown() override
    {
        kor::zp2ParseQuery = savedParse;
        kor::zp2ParseResultDelete = savedDelete;
        CoreFacade = previousFacade;
    }

    TSharedParseResult parse(const TSharedParseResult &previous)
    {
        return zp2ParseQuery(nullptr, "x", 1, nullptr, 0, previous);
    }

    static inline void *answer = nullptr;
    static inline std::vector<void *> deleted;
    // Used only for their addresses, two distinct non-null values that pass for results.
    int first = 0, second = 0;
    kor::zp2ParseQuery_t savedParse = nullptr;
    kor::zp2ParseResultDelete_t savedDelete = nullptr;
    TCCZelmora facade;
    TCCZelmora *previousFacade = nullptr;
};

TEST_F(ParseResultHolderTest, AKeptResultKeepsItsHolderAndIsDeletedOnceAtTheLastRelease)
{
    answer = &first;
    TSharedParseResult result = parse(nullptr);
    ASSERT_TRUE(result);
    // The core library hands back the same address, which means the result was kept; a second
    // independent holder would delete it twice.
    TSharedParseResult again = parse(result);
    EXPECT_TRUE(again == result);
    result = nullptr;
    EXPECT_TRUE(deleted.empty());
    again = nullptr;
    EXPECT_EQ(deleted, std::vector<void *>{&first});
}

TEST_F(ParseResultHolderTest, ANewResultGetsANewHolderAndThePreviousOneLivesOnItsOwnReferences)
{
    answer = &first;
    TSharedParseResult previous = parse(nullptr);
    answer = &second;
    TSharedParseResult next = parse(previous);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next == previous);
    EXPECT_EQ(next.GetRawObjectWithCaution(), &second);
    // Handing in the previous result does not give it up: nothing is deleted until its last
    // reference is dropped.
    EXPECT_TRUE(deleted.empty());
    previous = nullptr;
    EXPECT_EQ(deleted, std::vector<void *>{&first});
    next = nullptr;
    EXPECT_EQ(deleted, (std::vector<void *>{&first, &second}));
}

// With a previous result, a null answer comes back as a holder that is itself non-null but holds
// nothing, so it can be told from the previous one.
TEST_F(ParseResultHolderTest, NoResultIsNilWithoutAPreviousOneAndAHolderAfterOne)
{
    answer = nullptr;
    EXPECT_FALSE(parse(nullptr));
    answer = &first;
    TSharedParseResult previous = parse(nullptr);
    answer = nullptr;
    TSharedParseResult none = parse(previous);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none == previous);
    EXPECT_EQ(none.GetRawObjectWithCaution(), nullptr);
}

} // namespace
