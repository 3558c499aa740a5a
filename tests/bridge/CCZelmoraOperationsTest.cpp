// Operations, the SQL splitter, the parser cache, the identifier cache and the
// operation texts, through the facade and the real core library. Object
// trees come from libkor's test fixture builder.
#include "CCZelmora.h"
#include "CCZelmoraOperationTexts.h"
#include "libkor.h"

#include "KorAbi.h"
#include "KorIdentifierCache.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace libkorInterface;

namespace {

void *const unknownHandle = reinterpret_cast<void *>(std::intptr_t(0x1000));

// Every object of the trees here: its name and one list of the objects it
// holds.
enum : std::int32_t { NodePName = 0, NodePChildren = 1 };
const KorFixtureProperty OperationNodeProperties[] = {{NodePName, KorPropertyText}, {NodePChildren, KorPropertyObjectList}};

const TCMObjectType OperationTreeTypes[] = {Project,       VirtualGroup,   PublicCloud,     Server_PGSQL,  Catalog_PGSQL,
                                   Schema_PGSQL,  Table_PGSQL,    View_PGSQL,      TableField_PGSQL,
                                   Server_SQLITE, Schema_SQLITE,  Table_SQLITE,    TableField_SQLITE};

const KorTestFixtures &OperationFixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

class OperationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_NE(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL), nullptr);
        for (TCMObjectType type : OperationTreeTypes)
            OperationFixtures().defineKind(type, OperationNodeProperties, std::size(OperationNodeProperties), nullptr, 0);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
    }

    void TearDown() override
    {
        for (void *root : roots)
            OperationFixtures().destroyRoot(root);
        kor::contextDestroy(facade.FCCHandle);
    }

    // A named object of type under parent (nil: a new root).
    void *Make(TCMObjectType type, void *parent, const char *name = nullptr)
    {
        void *object = OperationFixtures().createObject(type, parent, parent ? NodePChildren : -1);
        if (!parent)
            roots.push_back(object);
        if (name) {
            void *accessor = facade.beginReadWriteAccess(object);
            kor::objectWriteString(accessor, NodePName, name, -1);
            facade.endAccess(accessor);
        }
        return object;
    }

    TCCZelmora facade;
    std::vector<void *> roots;
};

// ---- SQL splitter -----------------------------------------------------------

// A script with "^" where the caret stands, and the statement the editor runs
// there: the splitter's answer with the leading bytes below 33 skipped, or
// nothing.
struct SplitCase {
    const char *name;
    TCCConnType connType;
    const char *script;
    std::optional<std::string> statement;
};

void PrintTo(const SplitCase &splitCase, std::ostream *out) { *out << splitCase.name; }

const SplitCase splitCases[] = {
    {"caret inside the first statement", ccPGSQL, "SEL^ECT 1; SELECT 2;", "SELECT 1"},
    {"caret inside the second statement", ccPGSQL, "SELECT 1; SEL^ECT 2;", "SELECT 2"},
    {"caret right before the delimiter", ccPGSQL, "SELECT 1^; SELECT 2", "SELECT 1"},
    {"caret right after the delimiter, the line going on blank", ccPGSQL, "SELECT 1;^ \nSELECT 2", "SELECT 1"},
    {"caret touching the next statement", ccPGSQL, "SELECT 1;^SELECT 2", "SELECT 2"},
    {"caret at the end of the text after the last delimiter", ccPGSQL, "SELECT 1;^", "SELECT 1"},
    {"caret behind a comment on the last statement's line", ccPGSQL, "SELECT 1; -- done^\n", "SELECT 1"},
    {"last statement without a delimiter", ccPGSQL, "SELECT 1;\nSELECT^ 2", "SELECT 2"},
    {"caret on a blank line between two statements", ccPGSQL, "SELECT 1;\n\n^\nSELECT 2;", "SELECT 2"},
    {"caret on a blank line after the last statement", ccPGSQL, "SELECT 1;\n^\n", std::nullopt},
    {"caret on the blank lines before the first statement", ccPGSQL, "\n^\n  SELECT 1;", "SELECT 1"},
    {"blanks and comments only", ccPGSQL, "  -- nothing; here\n^ /* nor; here */", std::nullopt},
    {"empty text", ccPGSQL, "^", std::nullopt},
    {"a comment before the statement belongs to it", ccPGSQL, "SELECT 1;\n-- c; d\nSELECT ^2;",
     "-- c; d\nSELECT 2"},
    {"';' in single quotes, doubled quote inside", ccPGSQL, "SELECT 'a;''b^'; SELECT 2", "SELECT 'a;''b'"},
    {"';' in double quotes", ccPGSQL, "SELECT \"x;y\" FROM t^; X", "SELECT \"x;y\" FROM t"},
    {"';' in backticks (MySQL)", ccMYSQL, "SELECT `a;b` FROM t^; SELECT 2", "SELECT `a;b` FROM t"},
    {"';' in a line comment", ccPGSQL, "SELECT 1 -- not; here\n+ 1^; SELECT 2", "SELECT 1 -- not; here\n+ 1"},
    {"';' in a block comment", ccPGSQL, "SELECT 1 /* ; */ + 1^; SELECT 2", "SELECT 1 /* ; */ + 1"},
    {"';' in dollar quotes (PostgreSQL)", ccPGSQL,
     "CREATE FUNCTION f() RETURNS int AS $b$ SELECT 1;^ $b$ LANGUAGE sql; SELECT 2",
     "CREATE FUNCTION f() RETURNS int AS $b$ SELECT 1; $b$ LANGUAGE sql"},
    {"DELIMITER changes the delimiter (MySQL)", ccMYSQL,
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1;^ END//\nDELIMITER ;\nSELECT 2;",
     "CREATE PROCEDURE p() BEGIN SELECT 1; END"},
    {"after DELIMITER sets ';' again (MySQL)", ccMYSQL,
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\nSELECT ^2;", "SELECT 2"},
    {"'#' opens a comment in MySQL", ccMYSQL, "SELECT 1 # x; y\n+ 1; SELECT ^2", "SELECT 2"},
    {"'#' is an operator in PostgreSQL", ccPGSQL, "SELECT 5 # 3; SELECT ^2", "SELECT 2"},
    {"'#' comment hides a ';' in MySQL", ccMYSQL, "SELECT 1 # x; SELECT ^2\n;", "SELECT 1 # x; SELECT 2"},
    {"a backslash escapes a quote in MySQL", ccMYSQL, "SELECT 'it\\'s;^'; SELECT 2", "SELECT 'it\\'s;'"},
    {"a backslash is ordinary in PostgreSQL", ccPGSQL, "SELECT 'C:\\'; SELECT ^2", "SELECT 2"},
    {"brackets quote in SQL Server", ccMSSQL, "SELECT [a;b] FROM t^; SELECT 2", "SELECT [a;b] FROM t"},
};

class SplitterTest : public OperationsTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitterTest, FindsTheStatementUnderTheCaret)
{
    const SplitCase &splitCase = GetParam();
    QByteArray text(splitCase.script);
    const qint64 caret = text.indexOf('^');
    ASSERT_GE(caret, 0);
    text.remove(caret, 1);

    void *splitter = facade.beginSplitter(splitCase.connType, text.constData(), text.size());
    ASSERT_NE(splitter, nullptr);
    qint64 start = 99, length = 99;
    facade.getSQLInPosition(splitter, caret, start, length);
    facade.endSplitter(splitter);

    if (!splitCase.statement) {
        EXPECT_EQ(start, -1);
        EXPECT_EQ(length, 0);
        return;
    }
    ASSERT_GE(start, 0);
    ASSERT_GT(length, 0);
    ASSERT_LE(start + length, text.size());
    // What the editor does with the answer: skip the leading bytes below 33.
    while (length > 0 && quint8(text[start]) < 33) {
        ++start;
        --length;
    }
    EXPECT_EQ(text.mid(start, length).toStdString(), *splitCase.statement);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitterTest, ::testing::ValuesIn(splitCases));

TEST_F(OperationsTest, SplitterStartsRightAfterThePreviousDelimiterSoTheEditorSkipsTheBlankLines)
{
    const QByteArray text("SELECT 1;\n\n\n  SELECT 2 ;\n");
    void *splitter = facade.beginSplitter(ccSQLITE, text.constData(), text.size());
    qint64 start = 0, length = 0;
    facade.getSQLInPosition(splitter, 11, start, length); // the empty line
    EXPECT_EQ(start, 9);
    EXPECT_EQ(text.mid(start, length), QByteArray("\n\n\n  SELECT 2"));
    facade.endSplitter(splitter);
}

TEST_F(OperationsTest, SplitterAnswersNoStatementOutsideTheTextAndForUnknownSplitters)
{
    const QByteArray text("SELECT 1");
    void *splitter = facade.beginSplitter(ccPGSQL, text.constData(), text.size());
    for (qint64 position : {qint64(-1), qint64(9)}) {
        qint64 start = 5, length = 5;
        facade.getSQLInPosition(splitter, position, start, length);
        EXPECT_EQ(std::tuple(start, length), std::tuple(qint64(-1), qint64(0))) << position;
    }
    // The text is copied: changing the caller's bytes changes nothing.
    QByteArray live = text;
    void *copied = facade.beginSplitter(ccPGSQL, live.constData(), live.size());
    live.fill(';');
    qint64 start = 0, length = 0;
    facade.getSQLInPosition(copied, 3, start, length);
    EXPECT_EQ(std::tuple(start, length), std::tuple(qint64(0), qint64(8)));
    facade.endSplitter(copied);

    facade.endSplitter(splitter);
    TCCZelmora other;
    other.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    void *foreign = other.beginSplitter(ccPGSQL, text.constData(), text.size());
    for (void *unknown : {splitter, static_cast<void *>(nullptr), unknownHandle, foreign}) {
        start = 5, length = 5;
        facade.getSQLInPosition(unknown, 3, start, length);
        EXPECT_EQ(std::tuple(start, length), std::tuple(qint64(-1), qint64(0)));
    }
    other.endSplitter(foreign);
    kor::contextDestroy(other.FCCHandle);

    // No context, no splitter.
    other.FCCHandle = unknownHandle;
    EXPECT_EQ(other.beginSplitter(ccPGSQL, text.constData(), text.size()), nullptr);
}

// ---- Parser cache -----------------------------------------------------------

TEST_F(OperationsTest, ParserCacheHandsOutOneResultPerStatementUntilTheNextParse)
{
    void *parser = facade.beginParserCache(ccPGSQL);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(facade.parserCacheObtainParserResult(parser, 0), nullptr); // nothing parsed yet

    const QByteArray text("SELECT 1;\nSELECT 'x;y' FROM t;\n\n");
    facade.parserCacheParseMultipleSQL(parser, text.constData(), text.size());
    void *first = facade.parserCacheObtainParserResult(parser, 2);
    void *second = facade.parserCacheObtainParserResult(parser, 20);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(facade.parserCacheObtainParserResult(parser, 0), first);
    EXPECT_EQ(facade.parserCacheObtainParserResult(parser, 19), second); // the ";" inside the quotes
    EXPECT_EQ(facade.parserCacheObtainParserResult(parser, text.size()), nullptr); // after a blank line
    EXPECT_EQ(facade.parserCacheObtainParserResult(parser, -1), nullptr);

    // A new parse replaces the statements of the old one.
    const QByteArray one("\n\nSELECT 1");
    facade.parserCacheParseMultipleSQL(parser, one.constData(), one.size());
    EXPECT_NE(facade.parserCacheObtainParserResult(parser, 0), nullptr);
    EXPECT_EQ(facade.parserCacheObtainParserResult(parser, 20), nullptr);

    facade.endParserCache(parser);
    EXPECT_EQ(facade.parserCacheObtainParserResult(parser, 0), nullptr);
    EXPECT_EQ(facade.parserCacheObtainParserResult(unknownHandle, 0), nullptr);
}

// ---- Operations -------------------------------------------------------------

TEST_F(OperationsTest, NamedOperationIsFoundByNameAndSubjectWhileItRuns)
{
    void *cloud = Make(PublicCloud, nullptr, "cloud");
    void *project = Make(Project, nullptr, "project");

    const qint32 upload = facade.beginNamedOperation(QStringLiteral("UploadPending"), cloud);
    const qint32 unnamed = facade.beginOperation();
    EXPECT_GE(upload, 1);
    EXPECT_GT(unnamed, upload);

    EXPECT_EQ(facade.queryNamedOperationID(QStringLiteral("UploadPending"), cloud), upload);
    EXPECT_LT(facade.queryNamedOperationID(QStringLiteral("UploadPending"), project), 1);
    EXPECT_LT(facade.queryNamedOperationID(QStringLiteral("UploadPending"), nullptr), 1);
    EXPECT_LT(facade.queryNamedOperationID(QStringLiteral("SyncCloudProjectList"), cloud), 1);
    EXPECT_LT(facade.queryNamedOperationID(QString(), nullptr), 1); // the unnamed one has no name

    facade.endOperation(upload);
    EXPECT_LT(facade.queryNamedOperationID(QStringLiteral("UploadPending"), cloud), 1);
    // IDs are not given again.
    EXPECT_GT(facade.beginNamedOperation(QStringLiteral("UploadPending"), cloud), unnamed);

    // Operations belong to their context.
    TCCZelmora other;
    other.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    EXPECT_LT(other.queryNamedOperationID(QStringLiteral("UploadPending"), cloud), 1);
    kor::contextDestroy(other.FCCHandle);
    other.FCCHandle = unknownHandle;
    EXPECT_EQ(other.beginOperation(), 0);
}

TEST_F(OperationsTest, CancellingReachesTheOperationOrEveryOperationOnTheSubject)
{
    void *subject = Make(Project, nullptr, "p");
    const qint32 first = facade.beginNamedOperation(QStringLiteral("FetchModelList"), subject);
    const qint32 second = facade.beginNamedOperation(QStringLiteral("SyncCloudServerList"), subject);
    const qint32 elsewhere = facade.beginNamedOperation(QStringLiteral("FetchModelList"), nullptr);
    EXPECT_FALSE(facade.isOperationCancelled(first));

    facade.cancelOperation(first);
    EXPECT_TRUE(facade.isOperationCancelled(first));
    EXPECT_FALSE(facade.isOperationCancelled(second));

    facade.cancelAllOperation(subject);
    EXPECT_TRUE(facade.isOperationCancelled(second));
    EXPECT_FALSE(facade.isOperationCancelled(elsewhere));
    // A cancelled operation runs until it ends.
    EXPECT_EQ(facade.queryNamedOperationID(QStringLiteral("SyncCloudServerList"), subject), second);

    facade.endOperation(first);
    EXPECT_FALSE(facade.isOperationCancelled(first));
}

// ---- Identifier cache -------------------------------------------------------

struct Received {
    qint32 kind;
    std::string name;
    std::string parent;
    auto operator<=>(const Received &) const = default;
};

void PrintTo(const Received &item, std::ostream *out)
{
    *out << "{" << item.kind << ", " << item.name << ", " << item.parent << "}";
}

using ReceivedSet = std::set<Received>;

void collect(void *userCallbackInfo, qint32 kind, const char *name, const char *parentName)
{
    static_cast<ReceivedSet *>(userCallbackInfo)->insert({kind, name, parentName});
}

// srv (PostgreSQL) > db > public > orders (id, total), v_orders (id);
//                         audit > log (at)
class IdentifierCacheTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        server = Make(Server_PGSQL, nullptr, "srv");
        OperationFixtures().setConnection(server, ccPGSQL, 0, 0);
        catalog = Make(Catalog_PGSQL, server, "db");
        publicSchema = Make(Schema_PGSQL, catalog, "public");
        orders = Make(Table_PGSQL, publicSchema, "orders");
        Make(TableField_PGSQL, orders, "id");
        Make(TableField_PGSQL, orders, "total");
        void *view = Make(View_PGSQL, publicSchema, "v_orders");
        Make(TableField_PGSQL, view, "id");
        audit = Make(Schema_PGSQL, catalog, "audit");
        void *log = Make(Table_PGSQL, audit, "log");
        Make(TableField_PGSQL, log, "at");
        Make(Table_PGSQL, audit, nullptr); // no name: no identifier
    }

    ReceivedSet obtain(void *holder, quint32 typeFlags = 0)
    {
        ReceivedSet received;
        const qint32 handedOut = facade.idCacheObtainIdentifiers(holder, typeFlags, &collect, &received);
        EXPECT_EQ(handedOut, qint32(received.size()));
        return received;
    }
    ReceivedSet obtain(void *holder, const char *parent, const char *grandParent, const char *greatGrandParent = "")
    {
        ReceivedSet received;
        const qint32 handedOut =
            facade.idCacheObtainIdentifiers(holder, parent, grandParent, greatGrandParent, 0, &collect, &received);
        EXPECT_EQ(handedOut, qint32(received.size()));
        return received;
    }

    void *server = nullptr, *catalog = nullptr, *publicSchema = nullptr, *orders = nullptr, *audit = nullptr;
};

const ReceivedSet publicNames = {{KorIdentifierTable, "orders", "public"},
                                 {KorIdentifierView, "v_orders", "public"},
                                 {KorIdentifierField, "id", "orders"},
                                 {KorIdentifierField, "total", "orders"},
                                 {KorIdentifierField, "id", "v_orders"}};

TEST_F(IdentifierCacheTest, FetchHolderIsTheNearestSchemaOrDatabaseAndTheConnectionOnlyWhenAccepted)
{
    EXPECT_EQ(facade.idCacheObtainFetchHolder(orders, false), publicSchema);
    EXPECT_EQ(facade.idCacheObtainFetchHolder(publicSchema, false), publicSchema);
    EXPECT_EQ(facade.idCacheObtainFetchHolder(catalog, false), catalog);
    EXPECT_EQ(facade.idCacheObtainFetchHolder(server, false), nullptr);
    EXPECT_EQ(facade.idCacheObtainFetchHolder(server, true), server);
    EXPECT_EQ(facade.idCacheObtainFetchHolder(Make(Project, nullptr, "p"), true), nullptr);
    EXPECT_EQ(facade.idCacheObtainFetchHolder(unknownHandle, true), nullptr);
}

TEST_F(IdentifierCacheTest, FullFetchFillsTheHolderWithTheNamesBelowIt)
{
    facade.startCollectingIdentifiers();
    EXPECT_EQ(facade.idCacheObtainLastUpdateTime(publicSchema), -1);
    const qint64 before = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    facade.idCacheFetchCacheObjectIdentifiers(publicSchema, false);

    EXPECT_EQ(obtain(publicSchema), publicNames);
    EXPECT_EQ(obtain(orders), publicNames); // any object stands for its fetch holder
    EXPECT_GE(facade.idCacheObtainLastUpdateTime(publicSchema), before);
    EXPECT_EQ(obtain(audit), ReceivedSet{});
    EXPECT_EQ(facade.idCacheObtainLastUpdateTime(audit), -1);

    // The connection's cache holds its databases and schemas too.
    facade.idCacheFetchCacheObjectIdentifiers(server, false);
    const ReceivedSet all = obtain(server);
    EXPECT_EQ(all.size(), publicNames.size() + 5);
    EXPECT_TRUE(all.count({KorIdentifierCatalog, "db", ""}));
    EXPECT_TRUE(all.count({KorIdentifierSchema, "audit", "db"}));
    EXPECT_TRUE(all.count({KorIdentifierField, "at", "log"}));
}

TEST_F(IdentifierCacheTest, NamesAndKindsNarrowTheIdentifiersHandedOut)
{
    facade.startCollectingIdentifiers();
    facade.idCacheFetchCacheObjectIdentifiers(publicSchema, false);

    EXPECT_EQ(obtain(publicSchema, "orders", ""),
              (ReceivedSet{{KorIdentifierField, "id", "orders"}, {KorIdentifierField, "total", "orders"}}));
    EXPECT_EQ(obtain(publicSchema, "ORDERS", "Public", "db").size(), 2u); // letters in any case
    EXPECT_EQ(obtain(publicSchema, "orders", "audit"), ReceivedSet{});
    EXPECT_EQ(obtain(publicSchema, "", "public").size(), 3u); // the fields of public's tables and views
    EXPECT_EQ(obtain(publicSchema, "", "", ""), publicNames);
    EXPECT_EQ(obtain(publicSchema, "nothing", ""), ReceivedSet{});

    EXPECT_EQ(obtain(publicSchema, 1u << KorIdentifierTable), (ReceivedSet{{KorIdentifierTable, "orders", "public"}}));
    EXPECT_EQ(obtain(publicSchema, (1u << KorIdentifierTable) | (1u << KorIdentifierView)).size(), 2u);
}

TEST_F(IdentifierCacheTest, DotFetchesAddTheSchemaOrTheFieldsTheEditorNames)
{
    facade.startCollectingIdentifiers();
    // "audit." in an editor on public: the schema of that name.
    facade.idCacheFetchSchemaIdentifiers(publicSchema, QByteArray("audit"));
    EXPECT_EQ(obtain(publicSchema, "audit", ""), (ReceivedSet{{KorIdentifierTable, "log", "audit"}}));
    EXPECT_EQ(obtain(publicSchema, "log", "audit"), (ReceivedSet{{KorIdentifierField, "at", "log"}}));
    // A dot fetch is no full fetch.
    EXPECT_EQ(facade.idCacheObtainLastUpdateTime(publicSchema), -1);

    // "orders." with the editor's schema empty: the holder's own schema.
    facade.idCacheFetchFields(publicSchema, QByteArray(), QByteArray("orders"));
    EXPECT_EQ(obtain(publicSchema, "orders", "public").size(), 2u);
    // "audit.log." and names that lead nowhere.
    facade.clearIdentifiersCache(publicSchema);
    facade.idCacheFetchFields(publicSchema, QByteArray("audit"), QByteArray("log"));
    facade.idCacheFetchSchemaIdentifiers(publicSchema, QByteArray("nowhere"));
    facade.idCacheFetchFields(publicSchema, QByteArray("public"), QByteArray("nowhere"));
    EXPECT_EQ(obtain(publicSchema), (ReceivedSet{{KorIdentifierField, "at", "log"}}));
}

TEST_F(IdentifierCacheTest, CacheIsClearedPerHolderForTheWholeContextAndWhenCollectingStops)
{
    facade.idCacheFetchCacheObjectIdentifiers(publicSchema, false);
    EXPECT_EQ(obtain(publicSchema), ReceivedSet{}) << "nothing is cached before collecting starts";

    facade.startCollectingIdentifiers();
    facade.idCacheFetchCacheObjectIdentifiers(publicSchema, false);
    facade.idCacheFetchCacheObjectIdentifiers(audit, false);
    facade.clearIdentifiersCache(orders);
    EXPECT_EQ(obtain(publicSchema), ReceivedSet{});
    EXPECT_EQ(facade.idCacheObtainLastUpdateTime(publicSchema), -1);
    EXPECT_EQ(obtain(audit).size(), 2u);

    // Another context has caches of its own.
    TCCZelmora other;
    other.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    other.startCollectingIdentifiers();
    other.idCacheFetchCacheObjectIdentifiers(publicSchema, false);
    ReceivedSet inOther;
    EXPECT_EQ(other.idCacheObtainIdentifiers(publicSchema, 0, &collect, &inOther), 5);

    // Only a context object of the context clears the whole context.
    facade.clearAllIdentifiersCache(orders);
    facade.clearAllIdentifiersCache(other.getContext());
    EXPECT_EQ(obtain(audit).size(), 2u);
    facade.clearAllIdentifiersCache(facade.getContext());
    EXPECT_EQ(obtain(audit), ReceivedSet{});
    EXPECT_EQ(other.idCacheObtainIdentifiers(publicSchema, 0, &collect, &inOther), 5);
    kor::contextDestroy(other.FCCHandle);

    facade.idCacheFetchCacheObjectIdentifiers(audit, false);
    facade.stopCollectingIdentifiers();
    EXPECT_EQ(obtain(audit), ReceivedSet{});
    facade.idCacheFetchCacheObjectIdentifiers(audit, false);
    EXPECT_EQ(obtain(audit), ReceivedSet{});
}

TEST_F(IdentifierCacheTest, SQLiteSystemTablesOnlyWithSystemObjects)
{
    void *file = Make(Server_SQLITE, nullptr, "file");
    OperationFixtures().setConnection(file, ccSQLITE, 0, 0);
    void *mainSchema = Make(Schema_SQLITE, file, "main");
    Make(TableField_SQLITE, Make(Table_SQLITE, mainSchema, "t"), "a");
    Make(TableField_SQLITE, Make(Table_SQLITE, mainSchema, "sqlite_sequence"), "seq");

    facade.startCollectingIdentifiers();
    facade.idCacheFetchCacheObjectIdentifiers(mainSchema, false);
    EXPECT_EQ(obtain(mainSchema),
              (ReceivedSet{{KorIdentifierTable, "t", "main"}, {KorIdentifierField, "a", "t"}}));
    facade.idCacheFetchCacheObjectIdentifiers(mainSchema, true);
    EXPECT_EQ(obtain(mainSchema).size(), 4u);

    // Elsewhere the prefix means nothing.
    Make(Table_PGSQL, publicSchema, "sqlite_sequence");
    facade.idCacheFetchCacheObjectIdentifiers(publicSchema, false);
    EXPECT_EQ(obtain(publicSchema).size(), publicNames.size() + 1);
}

TEST_F(IdentifierCacheTest, TooManyIdentifiersAboveTheAutomaticLimit)
{
    EXPECT_FALSE(facade.idCacheHolderHasTooManyIdentifiers(publicSchema));
    EXPECT_FALSE(facade.idCacheHolderHasTooManyIdentifiers(nullptr));
    void *wide = Make(Table_PGSQL, audit, "wide");
    const QByteArray name("f");
    for (int i = 0; i < 20000; ++i)
        Make(TableField_PGSQL, wide, name.constData());
    EXPECT_TRUE(facade.idCacheHolderHasTooManyIdentifiers(audit));
    EXPECT_FALSE(facade.idCacheHolderHasTooManyIdentifiers(publicSchema));
}

// ---- Operation texts --------------------------------------------------------

struct TextCase {
    const TOperationTextTable &(*table)();
    const char *operationName;
    const char *text;
};

const TextCase textCases[] = {
    {&TableOperationTexts, "FetchFieldList", "Getting Fields"},
    {&TableOperationTexts, "FetchIndexList", "Getting Indexes"},
    {&TableOperationTexts, "FetchIndexes", "Getting Indexes"},
    {&TableOperationTexts, "FetchTriggerList", "Getting Triggers"},
    {&SchemaOperationTexts, "ConnectSchema", "Connecting"},
    {&SchemaOperationTexts, "OpenSchema", "Connecting"},
    {&SchemaOperationTexts, "FetchRecycleBinList", "Getting Recycle Bin Objects"},
    {&SchemaOperationTexts, "SyncCloudAggregationPipelineList", "Syncing Aggregation Pipelines"},
    {&CatalogOperationTexts, "FetchCatalogChildList", "Getting Schemas"},
    {&CatalogOperationTexts, "FetchSQLServerBackupList", "Getting SQL Server Backups"},
    {&ServerOperationTexts, "OpenConnection", "Connecting"},
    {&ServerOperationTexts, "FetchServerChildList", "Getting Databases"},
    {&ServerOperationTexts, "FetchDataPumpList", "Getting Data Pump"},
    {&ProjectOperationTexts, "FetchChartsWorkspaceList", "Getting BI Workspaces"},
    {&ProjectOperationTexts, "SyncCloudServerList", "Syncing Connections"},
    {&CloudOperationTexts, "UploadCloudPendingList", "Upload Pending Files"},
    {&CloudOperationTexts, "SyncCloudMemberList", "Syncing Members"},
};

TEST(OperationTextsTest, TablesGiveTheTextOfEachOperation)
{
    for (const TextCase &textCase : textCases)
        EXPECT_EQ(textCase.table().value(QString::fromUtf8(textCase.operationName)), QString::fromUtf8(textCase.text))
            << textCase.operationName;
    // Each table has its own vocabulary.
    EXPECT_TRUE(TableOperationTexts().value(QStringLiteral("FetchTableList")).isEmpty());
    EXPECT_TRUE(CloudOperationTexts().value(QStringLiteral("SyncCloudModelList")).isEmpty());
    for (const auto *table : {&TableOperationTexts(), &SchemaOperationTexts(), &CatalogOperationTexts(),
                              &ServerOperationTexts(), &ProjectOperationTexts(), &CloudOperationTexts()})
        for (const QString &name : table->names())
            EXPECT_FALSE(table->value(name).isEmpty()) << name.toStdString();
}

class OperationTextTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        CoreFacade = &facade;
    }
    void TearDown() override
    {
        CoreFacade = nullptr;
        OperationsTest::TearDown();
    }
};

TEST_F(OperationTextTest, HolderShowsItsFirstRunningOperationFollowedByDots)
{
    void *project = Make(Project, nullptr, "p");
    void *group = Make(VirtualGroup, project, "g");
    void *cloud = Make(PublicCloud, nullptr, "c");
    EXPECT_EQ(GetHolderOperationText(project), QString());

    const qint32 sync = facade.beginNamedOperation(QStringLiteral("SyncCloudServerList"), project);
    EXPECT_EQ(GetHolderOperationText(project), QStringLiteral("Syncing Connections..."));
    EXPECT_EQ(GetHolderOperationText(group), QStringLiteral("Syncing Connections..."));
    EXPECT_EQ(GetHolderOperationText(cloud), QString()); // the project's operation is not the cloud's

    // The table's order decides between two running operations.
    const qint32 schedules = facade.beginNamedOperation(QStringLiteral("FetchScheduleList"), project);
    EXPECT_EQ(GetHolderOperationText(project), QStringLiteral("Getting Schedules..."));
    facade.endOperation(schedules);
    facade.endOperation(sync);
    EXPECT_EQ(GetHolderOperationText(project), QString());

    // A cloud asks its own table; names of the project table mean nothing.
    facade.beginNamedOperation(QStringLiteral("FetchModelList"), cloud);
    EXPECT_EQ(GetHolderOperationText(cloud), QString());
    facade.beginNamedOperation(QStringLiteral("UploadCloudPendingList"), cloud);
    EXPECT_EQ(GetHolderOperationText(cloud), QStringLiteral("Upload Pending Files..."));

    // Other holders have no operation texts.
    void *server = Make(Server_PGSQL, nullptr, "s");
    facade.beginNamedOperation(QStringLiteral("SyncCloudServerList"), server);
    EXPECT_EQ(GetHolderOperationText(server), QString());
    EXPECT_EQ(GetHolderOperationText(nullptr), QString());

    CoreFacade = nullptr;
    EXPECT_EQ(GetHolderOperationText(cloud), QString());
}

} // namespace
