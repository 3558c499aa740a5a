// The candidate and relation providers over a real engine, with the core
// library's lists and keys given by the test.
#include "QueryBuilderCallbacks.h"
#include "QueryBuilderProviders.h"
#include "WyseTestSupport.h"

#include <QHash>
#include <QTest>

using namespace wysetest;
using namespace libkorInterface;

namespace {

int HolderTag, ScopeTag;
void *const Holder = &HolderTag;
void *const Scope = &ScopeTag;

class ProvidersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureLibwyse());
        ASSERT_TRUE(RegisterQueryBuilderCallbacks());
        TQBCatalogAccess &access = QBCatalogAccess();
        access.ObtainObjectListScope = [](void *holder) { return holder == Holder ? Scope : nullptr; };
        access.ConnType = [this](void *) { return connType; };
        access.ObjectName = [](void *object) { return object == Scope ? QStringLiteral("shop") : QString(); };
        access.IsConnection = [this](void *) { return scopeIsConnection; };
        access.ObtainMiscList = [this](void *, TCMMiscInfoGroup group, void *params, QList<TQBListedObject> &items) {
            asked << group;
            if (group == MiscSchema)
                askedCatalog = QString::fromUtf8(static_cast<STMiscSchemaParams *>(params)->catalogName);
            for (const QString &name : lists.value(group))
                items.append({name, nullptr});
            return true;
        };
        access.FindSchemaObject = [this](void *, const QString &schema, const QString &object) -> void * {
            return tables.contains(schema + QLatin1Char('.') + object) ? &tables[schema + QLatin1Char('.') + object]
                                                                        : nullptr;
        };
        access.IsTable = [](void *) { return true; };
        access.FetchForeignKeys = [](void *, quint32) {};
        access.ForeignKeys = [this](void *table) {
            for (auto it = tables.begin(); it != tables.end(); ++it)
                if (&it.value() == table)
                    return keys.value(it.key());
            return QList<TQBForeignKeyInfo>();
        };
        makeEngine();
    }
    void makeEngine()
    {
        engine = wyse::qb_createEngine(this);
        wyse::qb_setEngineEventCallbacks(engine, nullptr, nullptr, nullptr, &ProvidersTest::ended, nullptr, nullptr,
                                         nullptr, nullptr);
        wyse::qb_setDatabaseType(engine, QBDatabasePostgreSQL, 150000);
        wyse::qb_setIdentifierCandidateProvider(engine, Holder, 0, QBIdentifierCandidateProvider);
        wyse::qb_setRelationProvider(engine, Holder, QBRelationProvider);
    }
    static void ended(void *context, void *) { ++static_cast<ProvidersTest *>(context)->updatesEnded; }
    void TearDown() override
    {
        wyse::qb_freeEngine(engine);
        ResetQBCatalogAccess();
    }

    QStringList load(void *candidate)
    {
        return loadCandidates(engine, candidate, [this] { return updatesEnded; });
    }
    static void *child(void *candidate, int index) { return candidateChild(candidate, index); }

    void *engine = nullptr;
    int updatesEnded = 0;
    quint32 connType = ccPGSQL;
    QHash<TCMMiscInfoGroup, QStringList> lists;
    QList<TCMMiscInfoGroup> asked;
    bool scopeIsConnection = false;
    QString askedCatalog;
    QHash<QString, int> tables;
    QHash<QString, QList<TQBForeignKeyInfo>> keys;
};

TEST_F(ProvidersTest, RootsAreSchemasThenTablesViewsAndFields)
{
    lists[MiscSchema] = {QStringLiteral("public"), QStringLiteral("sales")};
    lists[MiscTable] = {QStringLiteral("orders")};
    lists[MiscView] = {QStringLiteral("open_orders")};
    lists[MiscMaterializedView] = {QStringLiteral("totals")};
    lists[MiscTableField] = {QStringLiteral("id"), QStringLiteral("amount")};
    EXPECT_EQ(load(nullptr), (QStringList{QStringLiteral("1:public"), QStringLiteral("1:sales")}));
    void *root = wyse::qb_getRootIdentifierCandidate(engine, nullptr);
    void *sales = child(root, 1);
    EXPECT_EQ(load(sales), (QStringList{QStringLiteral("2:orders"), QStringLiteral("3:open_orders"),
                                        QStringLiteral("4:totals")}));
    void *orders = child(sales, 0);
    EXPECT_EQ(load(orders), (QStringList{QStringLiteral("6:id"), QStringLiteral("6:amount")}));
    const QString schema = QString::fromStdString(takeText(wyse::qb_getCandidateAncestorName(orders, 1)));
    EXPECT_EQ(schema, QStringLiteral("sales"));
}

// Materialized views are asked only of the systems that have them.
TEST_F(ProvidersTest, AConnectionsOwnScopeNamesNoDatabase)
{
    // A connection's name is not one of its databases: asking for the
    // schemas of a database of that name would fail.
    lists[MiscSchema] = {QStringLiteral("main")};
    for (const bool connection : {false, true}) {
        scopeIsConnection = connection;
        load(nullptr);
        EXPECT_EQ(askedCatalog, connection ? QString() : QStringLiteral("shop"));
    }
}

TEST_F(ProvidersTest, MaterializedViewsOnlyForPostgreSQLOracleAndDameng)
{
    lists[MiscSchema] = {QStringLiteral("s")};
    lists[MiscTable] = {QStringLiteral("t")};
    for (const quint32 type : {ccMYSQL, ccPGSQL, ccORA, ccSQLITE, ccMSSQL, ccMARIADB, ccSNOWFLAKE, ccDAMENG}) {
        SCOPED_TRACE(type);
        connType = type;
        load(nullptr);
        void *schema = child(wyse::qb_getRootIdentifierCandidate(engine, nullptr), 0);
        asked.clear();
        load(schema);
        const bool expected = type == ccPGSQL || type == ccORA || type == ccDAMENG;
        EXPECT_EQ(asked.contains(MiscMaterializedView), expected);
        EXPECT_TRUE(asked.contains(MiscTable));
        EXPECT_TRUE(asked.contains(MiscView));
    }
}

// A source added beside one its table's key points at is joined on every
// column pair of the key.
TEST_F(ProvidersTest, TwoColumnForeignKeyGivesTwoRelations)
{
    lists[MiscSchema] = {QStringLiteral("s")};
    lists[MiscTable] = {QStringLiteral("lines"), QStringLiteral("orders")};
    tables.insert(QStringLiteral("s.lines"), 0);
    tables.insert(QStringLiteral("s.orders"), 0);
    keys[QStringLiteral("s.lines")] = {TQBForeignKeyInfo{{QStringLiteral("order_no"), QStringLiteral("shop_id")},
                                                         {QStringLiteral("no"), QStringLiteral("shop"),
                                                          QStringLiteral("extra")},
                                                         QStringLiteral("s"),
                                                         QStringLiteral("orders")}};
    load(nullptr);
    void *schema = child(wyse::qb_getRootIdentifierCandidate(engine, nullptr), 0);
    load(schema);
    wyse::qb_createStatement(engine);
    ASSERT_NE(wyse::qb_addSourceForIdentifier(engine, nullptr, child(schema, 1)), nullptr); // orders
    ASSERT_NE(wyse::qb_addSourceForIdentifier(engine, nullptr, child(schema, 0)), nullptr); // lines
    const std::string sql = wyse::qb_obtainQuery(engine);
    EXPECT_NE(sql.find("INNER JOIN \"s\".\"lines\" ON \"s\".\"orders\".\"no\" = \"s\".\"lines\".\"order_no\" AND\n"
                       "\t\"s\".\"orders\".\"shop\" = \"s\".\"lines\".\"shop_id\""),
              std::string::npos)
        << sql;

    // The other way round: the key's table is there first.
    wyse::qb_freeEngine(engine);
    makeEngine();
    load(nullptr);
    schema = child(wyse::qb_getRootIdentifierCandidate(engine, nullptr), 0);
    load(schema);
    wyse::qb_createStatement(engine);
    wyse::qb_addSourceForIdentifier(engine, nullptr, child(schema, 0)); // lines
    wyse::qb_addSourceForIdentifier(engine, nullptr, child(schema, 1)); // orders
    const std::string reverse = wyse::qb_obtainQuery(engine);
    EXPECT_NE(reverse.find("INNER JOIN \"s\".\"orders\" ON \"s\".\"lines\".\"order_no\" = \"s\".\"orders\".\"no\" AND"),
              std::string::npos)
        << reverse;
}

TEST_F(ProvidersTest, WithoutAScopeNothingIsListedAndNoRelationProposed)
{
    lists[MiscSchema] = {QStringLiteral("s")};
    wyse::qb_setIdentifierCandidateProvider(engine, nullptr, 0, QBIdentifierCandidateProvider);
    EXPECT_TRUE(load(nullptr).isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
