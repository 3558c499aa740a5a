// The candidate and relation providers over a real engine, with the core
// library's lists and keys given by the test.
#include "QBObjectTreeFrame.h"
#include "../common/TreeClicks.h"
#include "QueryBuilderCallbacks.h"
#include "QueryBuilderProviders.h"
#include "WyseTestSupport.h"

#include <QHash>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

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
            // Every fetch has a worker of its own, and two double-clicked
            // tables are fetched at once: what the fetches record and read
            // is shared between their threads.
            std::unique_lock lock(catalogMutex);
            if (group == MiscTableField)
                holdFieldFetch(lock);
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
        access.DefaultSchema = [](void *) { return QStringLiteral("s"); };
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

    // The first heldFieldFetches fetches of fields wait on their workers
    // until all of them are there, so that their answers overlap as those of
    // quick double-clicks on a busy machine do.
    void holdFieldFetch(std::unique_lock<std::mutex> &lock)
    {
        if (++fieldFetchesCome > heldFieldFetches)
            return;
        fieldFetchCame.notify_all();
        EXPECT_TRUE(fieldFetchCame.wait_for(lock, std::chrono::seconds(5),
                                            [this] { return fieldFetchesCome >= heldFieldFetches; }))
            << "the fetches held back never overlapped";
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
    // Set before the fetches start; counted under the lock.
    int heldFieldFetches = 0;
    int fieldFetchesCome = 0;
    std::mutex catalogMutex;
    std::condition_variable fieldFetchCame;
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

// The fetches started and not yet back from the catalog. A fetch is counted
// when it begins, on the main thread, so that it is counted before its
// worker runs.
std::atomic<int> fetchesOut{0};

void countedProvider(void *holder, ZBool showSystemItems, void *context, void *parent)
{
    QBIdentifierCandidateProvider(holder, showSystemItems, context, parent);
    --fetchesOut;
}

// The object tree pane over the same catalog: the engine's candidate events
// reach the pane as the window hands them on.
class ObjectTreeTest : public ProvidersTest {
protected:
    void SetUp() override
    {
        ProvidersTest::SetUp();
        lists[MiscSchema] = {QStringLiteral("public"), QStringLiteral("s")};
        lists[MiscTable] = {QStringLiteral("lines"), QStringLiteral("orders")};
        lists[MiscView] = {QStringLiteral("open_orders")};
        lists[MiscTableField] = {QStringLiteral("id")};
        tables.insert(QStringLiteral("s.lines"), 0);
        tables.insert(QStringLiteral("s.orders"), 0);
        keys[QStringLiteral("s.lines")] = {TQBForeignKeyInfo{
            {QStringLiteral("order_id")}, {QStringLiteral("id")}, QStringLiteral("s"), QStringLiteral("orders")}};
        wyse::qb_setEngineEventCallbacks(engine, nullptr, nullptr, &ObjectTreeTest::begun, &ObjectTreeTest::ended,
                                         nullptr, nullptr, nullptr, nullptr);
        wyse::qb_setIdentifierCandidateProvider(engine, Holder, 0, countedProvider);
        wyse::qb_setCurrentSchema(engine, "s");
        tree = std::make_unique<TQBObjectTreeFrame>(nullptr, engine);
        wyse::qb_createStatement(engine);
    }
    void TearDown() override
    {
        // The catalog of this fixture serves the fetches still out; an
        // answer that is let go raises no end of its update.
        EXPECT_TRUE(waitFor([] { return fetchesOut == 0; }));
        tree.reset();
        ProvidersTest::TearDown();
    }
    static void begun(void *context, void *candidate)
    {
        auto *self = static_cast<ObjectTreeTest *>(context);
        ++fetchesOut;
        if (self->forward)
            self->tree->HandleIdentifierCandidateChildrenUpdateBegun(candidate);
    }
    static void ended(void *context, void *candidate)
    {
        auto *self = static_cast<ObjectTreeTest *>(context);
        ++self->updatesEnded;
        if (self->forward)
            self->tree->HandleIdentifierCandidateChildrenUpdateEnded(candidate);
    }
    // Loads the roots; the pane then asks for the current schema's tables.
    void loadRoots()
    {
        load(nullptr);
        ASSERT_TRUE(waitFor([this] { return schemaNode() && schemaNode()->childCount() == 3; }));
    }
    QTreeWidgetItem *schemaNode() const { return tree->ObjectTree()->topLevelItem(1); }
    QStringList texts(QTreeWidgetItem *parent) const
    {
        QStringList out;
        for (int i = 0; i < parent->childCount(); ++i)
            out << tree->NodeText(parent->child(i));
        return out;
    }
    std::string sql() { return wyse::qb_obtainQuery(engine); }
    // A double click on the node where the tree shows it.
    void doubleClick(QTreeWidgetItem *node)
    {
        if (!tree->isVisible()) {
            tree->resize(400, 600);
            tree->show();
        }
        treeclicks::DoubleClickItem(node);
    }

    std::unique_ptr<TQBObjectTreeFrame> tree;
    bool forward = true;
};

TEST_F(ObjectTreeTest, ListsSchemasAndTheCurrentSchemasObjects)
{
    loadRoots();
    ASSERT_EQ(tree->ObjectTree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree->NodeText(tree->ObjectTree()->topLevelItem(0)), QStringLiteral("public"));
    EXPECT_TRUE(schemaNode()->isSelected());
    EXPECT_TRUE(schemaNode()->isExpanded());
    EXPECT_EQ(tree->NodeData(schemaNode())->FFetchStatus, fsFetched);
    EXPECT_EQ(texts(schemaNode()),
              (QStringList{QStringLiteral("lines"), QStringLiteral("orders"), QStringLiteral("open_orders")}));
    EXPECT_EQ(tree->NodeData(schemaNode()->child(2))->FIdentifierType, IdentifierTypeVIEW);
    EXPECT_TRUE(tree->ObjectTree()->isEnabled());
    // Fields are never listed here.
    EXPECT_EQ(schemaNode()->child(0)->childCount(), 0);

    // The filter matches the shown text; a schema stays while a child matches.
    tree->FilterEdit()->setText(QStringLiteral("ORD"));
    EXPECT_TRUE(schemaNode()->child(0)->isHidden());
    EXPECT_FALSE(schemaNode()->child(1)->isHidden());
    EXPECT_FALSE(schemaNode()->isHidden());
    EXPECT_TRUE(tree->ObjectTree()->topLevelItem(0)->isHidden());
}

// Typing in the tree types into its filter; the tree's own keys stay its own.
TEST_F(ObjectTreeTest, TypingInTheTreeTypesIntoTheFilter)
{
    loadRoots();
    tree->resize(400, 600);
    tree->show();
    QTreeWidget *view = tree->ObjectTree();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_TRUE(tree->FilterEdit()->text().isEmpty());
    QTest::keyClick(view, 'o');
    EXPECT_EQ(tree->FilterEdit()->text(), QStringLiteral("o"));
    QTest::keyClicks(tree->FilterEdit(), QStringLiteral("rd"));
    EXPECT_TRUE(schemaNode()->child(0)->isHidden());
    EXPECT_FALSE(schemaNode()->child(1)->isHidden());
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(tree->FilterEdit()->text(), QStringLiteral("or"));
}

TEST_F(ObjectTreeTest, AFetchingNodeSaysPreparingAndARefreshRebuildsIt)
{
    loadRoots();
    tree->HandleIdentifierCandidateChildrenUpdateBegun(tree->NodeData(schemaNode())->FIdentifierHandle);
    EXPECT_EQ(tree->NodeText(schemaNode()), QStringLiteral("s (Preparing)"));
    EXPECT_EQ(schemaNode()->childCount(), 0);
    lists[MiscTable] = {QStringLiteral("orders")};
    const int before = updatesEnded;
    schemaNode()->setSelected(true);
    tree->acRefreshClick();
    ASSERT_TRUE(waitFor([&] { return updatesEnded > before; }));
    EXPECT_EQ(tree->NodeText(schemaNode()), QStringLiteral("s"));
    EXPECT_EQ(texts(schemaNode()), (QStringList{QStringLiteral("orders"), QStringLiteral("open_orders")}));
}

// A node holds its data as a raw pointer, which Qt cannot serialize: a drag
// out of the tree carries the names and writes no warning about the pointer.
TEST_F(ObjectTreeTest, ADragCarriesTheNamesWithoutSerializingTheNodes)
{
    loadRoots();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { warnings.append(message); });
    QTreeWidget *view = tree->ObjectTree();
    const QModelIndex orders = view->model()->index(1, 0, view->model()->index(1, 0));
    std::unique_ptr<QMimeData> data(view->model()->mimeData({orders}));
    qInstallMessageHandler(previous);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("orders"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// Two tables related by a key, double-clicked one after the other, give an
// inner join on the key's columns once the second table's fields are known,
// also when the fields of both are being fetched at the same time.
TEST_F(ObjectTreeTest, DoubleClickedRelatedTablesAreJoinedOnTheirKey)
{
    loadRoots();
    heldFieldFetches = 2;
    doubleClick(schemaNode()->child(1)); // orders
    doubleClick(schemaNode()->child(0)); // lines
    void *lines = tree->NodeData(schemaNode()->child(0))->FIdentifierHandle;
    ASSERT_TRUE(waitFor([&] { return tree->PendingAdditions(lines).isEmpty(); }));
    EXPECT_NE(sql().find("FROM\n\t\"s\".\"orders\"\n\tINNER JOIN \"s\".\"lines\" ON \"s\".\"orders\".\"id\" = "
                         "\"s\".\"lines\".\"order_id\""),
              std::string::npos)
        << sql();
}

// A table of the statement written without its schema is one of the
// holder's schema: a related table double-clicked beside it joins it on the
// key, whichever of the two holds the key.
TEST_F(ObjectTreeTest, ATableWrittenWithoutItsSchemaIsJoinedOnItsKey)
{
    struct Case {
        const char *statement;
        int clicked; // the object tree's row: 0 lines, 1 orders
        const char *join;
    };
    const Case cases[] = {
        {"SELECT * FROM orders o", 0, "INNER JOIN \"s\".\"lines\" ON \"o\".\"id\" = \"s\".\"lines\".\"order_id\""},
        {"SELECT * FROM lines l", 1, "INNER JOIN \"s\".\"orders\" ON \"l\".\"order_id\" = \"s\".\"orders\".\"id\""},
        // Typed by hand, without an alias either.
        {"SELECT order_id FROM lines", 1,
         "INNER JOIN \"s\".\"orders\" ON \"lines\".\"order_id\" = \"s\".\"orders\".\"id\""},
    };
    loadRoots();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        static bool parsed;
        parsed = false;
        wyse::qb_parseQuery(engine, this, c.statement, [](void *, ZBool, std::int32_t, std::int32_t) { parsed = true; });
        ASSERT_TRUE(waitFor([] { return parsed; }));
        doubleClick(schemaNode()->child(c.clicked));
        void *clicked = tree->NodeData(schemaNode()->child(c.clicked))->FIdentifierHandle;
        ASSERT_TRUE(waitFor([&] { return tree->PendingAdditions(clicked).isEmpty(); }));
        EXPECT_NE(sql().find(c.join), std::string::npos) << sql();
    }
}

TEST_F(ObjectTreeTest, DoubleClicksOnATableNotFetchedQueueInOrderAndALayerChangeDropsThem)
{
    loadRoots();
    // The fields of the table stay out: the pane hears no end of their
    // update until the test says so.
    lists[MiscTableField].clear();
    forward = false;
    QTreeWidgetItem *ordersNode = schemaNode()->child(1);
    void *orders = tree->NodeData(ordersNode)->FIdentifierHandle;
    heldFieldFetches = 2; // each double-click fetches the fields again
    doubleClick(ordersNode);
    doubleClick(ordersNode);
    const QList<void *> pending = tree->PendingAdditions(orders);
    ASSERT_EQ(pending.size(), 2);
    EXPECT_NE(pending[0], pending[1]);
    EXPECT_NE(sql().find("FROM\n\t\"s\".\"orders\",\n\t\"s\".\"orders\""), std::string::npos) << sql();

    tree->HandleIdentifierCandidateChildrenUpdateBegun(orders);
    EXPECT_EQ(tree->NodeText(ordersNode), QStringLiteral("orders (Preparing)"));
    tree->HandleIdentifierCandidateChildrenUpdateEnded(orders);
    EXPECT_EQ(tree->NodeText(ordersNode), QStringLiteral("orders"));
    EXPECT_TRUE(tree->PendingAdditions(orders).isEmpty());

    doubleClick(ordersNode);
    ASSERT_EQ(tree->PendingAdditions(orders).size(), 1);
    tree->HandleTopLevelQueryComponentLayerChanged(nullptr);
    EXPECT_TRUE(tree->PendingAdditions(orders).isEmpty());
}

// A table that a reload of its schema drops while its fields are being
// fetched: the fetch still running on its worker reads nothing of the gone
// table, its answer is let go, and the next table is added as before.
TEST_F(ObjectTreeTest, AFieldFetchOutlivingItsTableIsLetGo)
{
    loadRoots();
    heldFieldFetches = 2;
    doubleClick(schemaNode()->child(1)); // orders, held on its worker
    lists[MiscTable] = {QStringLiteral("lines")};
    const int before = updatesEnded;
    load(tree->NodeData(schemaNode())->FIdentifierHandle);
    ASSERT_TRUE(waitFor([&] { return updatesEnded > before; }));
    ASSERT_EQ(texts(schemaNode()), (QStringList{QStringLiteral("lines"), QStringLiteral("open_orders")}));

    doubleClick(schemaNode()->child(0)); // lines, which lets orders' fetch go on
    void *lines = tree->NodeData(schemaNode()->child(0))->FIdentifierHandle;
    ASSERT_TRUE(waitFor([&] { return tree->PendingAdditions(lines).isEmpty(); }));
    EXPECT_EQ(tree->NodeText(schemaNode()->child(0)), QStringLiteral("lines"));
    EXPECT_NE(sql().find("\"s\".\"lines\""), std::string::npos) << sql();
}

// A double-click on a schema already fetched sends no request.
TEST_F(ObjectTreeTest, AFetchedSchemaIsNotAskedAgainByADoubleClick)
{
    loadRoots();
    const int before = updatesEnded;
    doubleClick(schemaNode());
    QTest::qWait(50);
    EXPECT_EQ(updatesEnded, before);
}

// The auto-join of a source added before its key was known: a comma join
// becomes an inner join on the key; a cross join, a source already joined
// and a source that is not in the query are left alone.
TEST_F(ObjectTreeTest, AutoJoinCompletesACommaJoinOnceTheKeyIsKnown)
{
    loadRoots();
    const auto savedKeys = keys;
    keys.clear();
    void *orders = wyse::qb_addSourceForIdentifier(engine, nullptr, tree->NodeData(schemaNode()->child(1))->FIdentifierHandle);
    void *lines = wyse::qb_addSourceForIdentifier(engine, nullptr, tree->NodeData(schemaNode()->child(0))->FIdentifierHandle);
    ASSERT_TRUE(orders && lines);
    EXPECT_NE(sql().find("\"s\".\"orders\",\n"), std::string::npos) << sql();

    keys = savedKeys;
    int stranger = 0;
    wyse::qb_makeAutoJoin(engine, nullptr, &stranger);
    wyse::qb_makeAutoJoin(engine, nullptr, orders); // the first source has no join
    EXPECT_NE(sql().find("\"s\".\"orders\",\n"), std::string::npos) << sql();
    wyse::qb_makeAutoJoin(engine, nullptr, lines);
    const std::string joined = sql();
    EXPECT_NE(joined.find("INNER JOIN \"s\".\"lines\" ON \"s\".\"orders\".\"id\" = \"s\".\"lines\".\"order_id\""),
              std::string::npos)
        << joined;
    // Once joined, a second call adds nothing.
    wyse::qb_makeAutoJoin(engine, nullptr, lines);
    EXPECT_EQ(sql(), joined);

    // A cross join takes no condition.
    TQBSQLJoinSourceNodeComponent join{};
    TQBFromItemJoinInfo item{};
    wyse::qb_getFromItemJoinInfo(lines, &item);
    void *joinHandle = item.join;
    ASSERT_NE(joinHandle, nullptr);
    wyse::qb_getJoinInfo(joinHandle, &join);
    join.joinCondition = nullptr; // the engine frees the old condition
    join.joinType = JoinTypeCROSS_JOIN;
    wyse::qb_setJoinInfo(joinHandle, &join);
    wyse::qb_makeAutoJoin(engine, nullptr, lines);
    EXPECT_NE(sql().find("CROSS JOIN \"s\".\"lines\""), std::string::npos) << sql();
    EXPECT_EQ(sql().find(" ON "), std::string::npos) << sql();
}

} // namespace
