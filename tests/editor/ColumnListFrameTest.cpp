// The column list over a schema of the PostgreSQL test server: its tables,
// views and materialized views with their comments, a table's columns with
// types and comments, and the "table"."column" text that a double click puts
// into the editor and a drag carries. A Redis connection lists nothing, a
// MongoDB field is inserted raw, and a column result that arrives after the
// tree was reloaded is dropped.
#include "../common/KorFacadeTest.h"
#include "../common/TreeClicks.h"
#include "DesignerSampleFixture.h"
#include "CMBase.h"
#include "CMServer.h"
#include "CMTableField.h"
#include "BaseForm.h"
#include "CONotificationCenter.h"
#include "ColumnListFrame.h"
#include "DropSourceZelmora.h"
#include "EEMemo.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "SettingsStore.h"
#include "StringListTarget.h"
#include "VTFilterFrame.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libolm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using wysetest::runOnServer;
using designertest::waitUntil;

namespace {

// Positions of the fields that readObject(), objectInsertObject() and writeString() are given
// below.
constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 ServerName = 0;
constexpr qint32 ServerSettings = 10;

// Looks at direct children only and returns the first whose first column matches, or null. Callers
// poll it while a load is under way.
QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    return nullptr;
}

// Each test gets a schema of its own on the PostgreSQL server, a core library context with a
// connection to it, and a host window with the column list on the left and an editor on the right.
// The list loads in the background, so tests start an update or expand a node and then wait for
// the rows.
class ColumnListFrameTest : public ztest::KorFacadeTest {
protected:
    // libolm is loaded once for the suite, before its callbacks are registered, and unloaded
    // before the base fixture's teardown. The base functions are static and hidden by these, so
    // they are called by name.
    static void SetUpTestSuite()
    {
        ztest::KorFacadeTest::SetUpTestSuite();
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite()
    {
        UnloadLibolm();
        ztest::KorFacadeTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        // The options are stored under this folder, so changing them in a test leaves the user's
        // settings alone, and each test starts from the defaults.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        ZELMORA_REQUIRE_SERVER("PG", server);
        // The process id keeps parallel runs on one server apart.
        schemaName = "collist_" + std::to_string(getpid());
        std::string error;
        const std::string s = schemaName + ".";
        // The outcome is not checked, since the creation below reports its own error. made is set
        // before that creation, so TearDown() also drops a schema that was only partly filled.
        runOnServer(true, server, {"DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"}, error);
        made = true;
        // One table, one view and one materialized view make three roots in the list. The capital
        // in Orders and the blank in Note Text make quotes necessary around both names.
        ASSERT_TRUE(runOnServer(true, server,
                                {"CREATE SCHEMA " + schemaName,
                                 "CREATE TABLE " + s + "\"Orders\" (id INTEGER PRIMARY KEY, \"Note Text\" VARCHAR(20))",
                                 "COMMENT ON TABLE " + s + "\"Orders\" IS 'Placed orders'",
                                 "COMMENT ON COLUMN " + s + "\"Orders\".\"Note Text\" IS 'Free text'",
                                 "CREATE VIEW " + s + "open_orders AS SELECT id FROM " + s + "\"Orders\"",
                                 "CREATE MATERIALIZED VIEW " + s + "totals AS SELECT count(*) AS n FROM " + s +
                                     "\"Orders\""},
                                error))
            << error;
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        // The fetcher works on the same context as the facade; both are published through globals,
        // which TearDown() clears again before the context goes.
        fetcher.FCCHandle = facade.FCCHandle;
        CoreFacade = &facade;
        CoreObjectFetcher = &fetcher;
        NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
        if (!ThreadCenter)
            ThreadCenter = new TZelmoraThreadCenter;
        // From here on the globals are set and TearDown() has to undo them; if SetUp() stops
        // earlier, it leaves them alone.
        contextMade = true;

        void *connection = newConnection(ccPGSQL);
        void *settingsObject = readObject(connection, ServerSettings);
        ASSERT_NE(settingsObject, nullptr);
        // Numbers and values pair up in order: 18 takes the host, 19 the port, 21 the user, 22 the
        // password and 26 the database.
        writeServerAddress(settingsObject, {18, 19, 21, 22, 26, server.host, server.port, server.user,
                                            server.password, server.database});
        void *catalog = listed(connection, MiscCatalog, server.database);
        ASSERT_NE(catalog, nullptr);
        schema = listed(catalog, MiscSchema, schemaName);
        ASSERT_NE(schema, nullptr);
        pgServer = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(connection, true));
        ASSERT_NE(pgServer, nullptr);

        formID = FormIDRegistry().Register();
        host.resize(700, 500);
        frame = new TColumnListFrame(&host);
        frame->setGeometry(0, 0, 350, 500);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
        memo->setGeometry(350, 0, 350, 500);
        frame->SetOwnerFormID(formID);
        frame->SetEEMemo(memo);
        host.show();
        frame->PrepareShow();
    }

    void TearDown() override
    {
        // Lets the frame's threads hand back what they still carry.
        waitUntil([] { return false; }, 300);
        // The host window would delete its child frame only when the fixture itself is destroyed,
        // after the context is gone, so the frame is deleted here.
        delete frame;
        frame = nullptr;
        if (formID)
            FormIDRegistry().Remove(formID);
        if (contextMade) {
            // The notification center and the wrappers were made for this context, so they go
            // before it.
            delete NotificationCenter;
            NotificationCenter = nullptr;
            FreeAllCMBaseWrappers();
            CoreObjectFetcher = nullptr;
            CoreFacade = nullptr;
            kor::contextDestroy(facade.FCCHandle);
        }
        if (made) {
            std::string ignored;
            runOnServer(true, server, {"DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"}, ignored);
        }
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }

    // Creates a connection of the given type in the local project and names it. Inserting it
    // changes the project, so that step runs between beginReadWriteAccess() and endAccess(). No
    // server address is set; callers that need one write it afterwards.
    void *newConnection(TCCConnType connType)
    {
        void *project = readObject(facade.getZelmoraContext(), ContextLocalProject);
        void *made = kor::newServer(facade.FCCHandle, project, connType);
        void *accessor = facade.beginReadWriteAccess(project);
        kor::objectInsertObject(accessor, ProjectConnections, made, -1);
        facade.endAccess(accessor);
        writeString(made, ServerName, "columns");
        return made;
    }

    // Asks the library for the object's children of one group and returns the one with this name,
    // or null. It returns a value, so it can use only EXPECT; a failed listing is recorded and the
    // search then runs over what arrived.
    void *listed(void *object, TCMMiscInfoGroup group, const std::string &name)
    {
        StringObjectList items;
        EXPECT_TRUE(facade.obtainMiscListForEnumGroup(object, group, nullptr, true, false, &items));
        for (qsizetype i = 0; i < items.Count(); ++i) {
            if (items.Strings(i) == QString::fromStdString(name))
                return items.Objects(i);
        }
        return nullptr;
    }

    TVirtualStringTree *tree() const { return frame->vtColumnList->VTree; }
    QTreeWidgetItem *root(const QString &name) { return childNamed(tree()->invisibleRootItem(), name); }

    // The schema listed (roots objects), and the columns of Orders loaded.
    QTreeWidgetItem *ordersColumns(TCMServer *connection, int roots)
    {
        // The count of roots must be exact: 3 for PostgreSQL, 2 for MongoDB, which lists no
        // materialized views.
        frame->UpdateColumnListFrame(connection, schema);
        EXPECT_TRUE(waitUntil([&] { return tree()->topLevelItemCount() == roots; }));
        QTreeWidgetItem *orders = root(QStringLiteral("Orders"));
        if (!orders)
            return nullptr;
        orders->setExpanded(true);
        // Expanding only starts the load. On a timeout the failure is recorded and the node still
        // returned, so callers go on without its columns.
        EXPECT_TRUE(waitUntil([&] { return childNamed(orders, QStringLiteral("Note Text")) != nullptr; }));
        return orders;
    }

    // Each column of table (name, type) shows its type in the list's drawn
    // text and in the information line of its model object.
    void expectColumnTypes(QTreeWidgetItem *table, const std::vector<std::pair<const char *, const char *>> &cases)
    {
        for (const auto &[column, type] : cases) {
            SCOPED_TRACE(column);
            QTreeWidgetItem *node = childNamed(table, QString::fromLatin1(column));
            ASSERT_NE(node, nullptr);
            // The type follows the name after two blanks; with no comment on the column nothing
            // comes after it.
            EXPECT_EQ(frame->NodeExtraText(node), QStringLiteral("  ") + QString::fromLatin1(type));
            auto *field = dynamic_cast<TCMTableField *>(TColumnListFrame::NodeObject(node));
            ASSERT_NE(field, nullptr);
            {
                // The properties are fetched under a read bracket, whose scope ends before the
                // cached text is compared.
                TCMAccessBracket bracket(*field, TCMAccessBracket::Read);
                field->fetchProperties();
            }
            EXPECT_EQ(field->FFormattedFieldType_Cache, QString::fromLatin1(type));
        }
    }

    QTemporaryDir settings, documents;
    kordrivers_test::TestServer server;
    std::string schemaName;
    bool made = false;
    bool contextMade = false;
    void *schema = nullptr;
    TCMServer *pgServer = nullptr;
    quint32 formID = 0;
    QWidget host;
    TColumnListFrame *frame = nullptr;
    TEEMemo *memo = nullptr;
};

TEST_F(ColumnListFrameTest, ListsTheSchemaWithTypesAndCommentsAndInsertsQuotedNames)
{
    EXPECT_FALSE(frame->plEmpty->isHidden());
    QTreeWidgetItem *orders = ordersColumns(pgServer, 3);
    ASSERT_NE(orders, nullptr);
    QStringList names;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
        names << tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(names, (QStringList{"Orders", "open_orders", "totals"})) << "tables, views, materialized views";
    EXPECT_TRUE(frame->plEmpty->isHidden());
    EXPECT_EQ(frame->NodeExtraText(orders), QStringLiteral(" - Placed orders"));

    QTreeWidgetItem *note = childNamed(orders, QStringLiteral("Note Text"));
    ASSERT_NE(TColumnListFrame::NodeObject(note), nullptr) << "a PostgreSQL column is a model object";
    const QString extra = frame->NodeExtraText(note);
    EXPECT_EQ(extra, QStringLiteral("  character varying(20) - Free text"));

    const QString expected = QStringLiteral("\"Orders\".\"Note Text\"");
    treeclicks::DoubleClickItem(note);
    EXPECT_EQ(QString::fromUtf8(memo->GetTextPointer()), expected);

    // A press on the node and a move of ten pixels start the drag.
    bool dragging = false;
    QString carried;
    // Queued before the mouse events, so that it can run while the drag is in progress. It notes
    // what the drag carries and sends Escape to end it; if no drag starts, dragging stays false.
    QTimer::singleShot(0, [&] {
        dragging = TCustomDropSource::IsDragging();
        carried = frame->DropSource()->Text;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(tree()->viewport(), &escape);
    });
    const QPoint at = tree()->visualItemRect(note).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tree()->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &press);
    const QPoint to = at + QPoint(tree()->ScaleValue(10), 0);
    // A move reports no button of its own, only the left one still held, which is what makes it a
    // drag.
    QMouseEvent move(QEvent::MouseMove, to, tree()->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tree()->viewport(), &move);
    // The queued lambda refers to locals of this test, so it has to have run before they go.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dragging);
    EXPECT_EQ(carried, expected);
}

// A column's type reads as the core library formats it, with its length,
// precision and scale: in the drawn text of the list and in the
// information line of the column's model object.
TEST_F(ColumnListFrameTest, ColumnTypesShowWithTheirLengthAndPrecision)
{
    std::string error;
    ASSERT_TRUE(runOnServer(true, server,
                            {"CREATE TABLE " + schemaName + ".typed (name VARCHAR(40), price NUMERIC(10,2), "
                             "amount INTEGER, placed TIMESTAMP, code CHAR(3))"},
                            error))
        << error;
    frame->UpdateColumnListFrame(pgServer, schema);
    // The new table joins the three objects of SetUp(), hence four roots.
    ASSERT_TRUE(waitUntil([&] { return tree()->topLevelItemCount() == 4; }));
    QTreeWidgetItem *typed = root(QStringLiteral("typed"));
    ASSERT_NE(typed, nullptr);
    typed->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return typed->childCount() == 5; }));

    // The server reports its full type names: VARCHAR(40) comes back as character varying(40), a
    // plain TIMESTAMP as timestamp without time zone.
    expectColumnTypes(typed, {{"name", "character varying(40)"},
                              {"price", "numeric(10,2)"},
                              {"amount", "integer"},
                              {"placed", "timestamp without time zone"},
                              {"code", "character(3)"}});
}

TEST_F(ColumnListFrameTest, MariaDbColumnTypesShowWithTheirLengthAndPrecision)
{
    kordrivers_test::TestServer maria;
    ZELMORA_REQUIRE_SERVER("MARIADB", maria);
    std::string error;
    const std::string database = schemaName;
    // Drops the database when the test returns, also through a failed ASSERT. It is declared ahead
    // of the creation, so a partly built database goes too, and after maria, which it refers to
    // and which therefore outlives it.
    struct DropAfter {
        const kordrivers_test::TestServer &server;
        std::string database;
        ~DropAfter()
        {
            std::string ignored;
            runOnServer(false, server, {"DROP DATABASE IF EXISTS " + database}, ignored);
        }
    } dropAfter{maria, database};
    ASSERT_TRUE(runOnServer(false, maria,
                            {"DROP DATABASE IF EXISTS " + database, "CREATE DATABASE " + database,
                             "CREATE TABLE " + database + ".typed (name VARCHAR(40), price DECIMAL(10,2), "
                             "amount INT, placed TIMESTAMP NULL, code CHAR(3))"},
                            error))
        << error;
    void *connection = newConnection(ccMARIADB);
    writeServerAddress(readObject(connection, ServerSettings),
                       {18, 19, 20, 21, -1, maria.host, maria.port, maria.user, maria.password, maria.database});
    // The schema level is found directly under the connection; MariaDB has no catalogs, and its
    // databases stand for schemas.
    void *mariaSchema = listed(connection, MiscSchema, database);
    ASSERT_NE(mariaSchema, nullptr);
    auto *mariaServer = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(connection, true));
    ASSERT_NE(mariaServer, nullptr);

    frame->UpdateColumnListFrame(mariaServer, mariaSchema);
    ASSERT_TRUE(waitUntil([&] { return tree()->topLevelItemCount() == 1; }));
    QTreeWidgetItem *typed = root(QStringLiteral("typed"));
    ASSERT_NE(typed, nullptr);
    typed->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return typed->childCount() == 5; }));
    // INT was declared without a width and comes back as int(11).
    expectColumnTypes(typed, {{"name", "varchar(40)"},
                              {"price", "decimal(10,2)"},
                              {"amount", "int(11)"},
                              {"placed", "timestamp"},
                              {"code", "char(3)"}});
}

TEST_F(ColumnListFrameTest, ClearedOptionsAreStoredAsFalseAndLeavePlainNames)
{
    QTreeWidgetItem *orders = ordersColumns(pgServer, 3);
    ASSERT_NE(orders, nullptr);
    QTreeWidgetItem *note = childNamed(orders, QStringLiteral("Note Text"));
    const struct {
        QAction *item;
        const char *value;
    } options[] = {{frame->FShowTableCommentMenuItem, "QueryShowTableComment"},
                   {frame->FShowFieldTypeMenuItem, "QueryShowFieldType"},
                   {frame->FShowFieldCommentMenuItem, "QueryShowFieldComment"}};
    // The items start ticked, as the texts in the first test show, so each trigger clears one.
    for (const auto &option : options)
        option.item->trigger();
    EXPECT_EQ(frame->NodeExtraText(orders), QString());
    EXPECT_EQ(frame->NodeExtraText(note), QString());
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath)));
    // The 0 has to be present as a value; an absent value means the default, ticked.
    for (const auto &option : options)
        EXPECT_EQ(key.readDWord(QLatin1String(option.value)), std::optional<quint32>(0)) << option.value;

    // A second frame reads them back; ticking one again removes its value.
    TColumnListFrame other(&host);
    other.PrepareShow();
    EXPECT_FALSE(other.FShowFieldTypeMenuItem->isChecked());
    // Ticks the type option again; removing the value brings back the default.
    options[1].item->trigger();
    EXPECT_FALSE(key.valueExists(QStringLiteral("QueryShowFieldType")));
}

TEST_F(ColumnListFrameTest, RedisListsNothing)
{
    // The connection has no server address, and the schema passed along is the filled PostgreSQL
    // one, so an empty list comes from the connection type and not from a lack of objects.
    auto *redis = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(newConnection(ccREDIS), true));
    ASSERT_NE(redis, nullptr);
    frame->UpdateColumnListFrame(redis, schema);
    // The condition is never met, so this simply waits half a second, in which a late result would
    // appear.
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(frame->plEmpty->isHidden());
    EXPECT_EQ(frame->plEmpty->text(), QStringLiteral("No identifiers available."));
}

TEST_F(ColumnListFrameTest, MongoDBFieldsAreInsertedRaw)
{
    // The MongoDB connection type over the test schema (no materialized
    // views): its fields come as texts, and only the collection's name is
    // quoted, by the schema's dialect.
    auto *mongo = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(newConnection(ccMONGODB), true));
    ASSERT_NE(mongo, nullptr);
    QTreeWidgetItem *orders = ordersColumns(mongo, 2);
    ASSERT_NE(orders, nullptr);
    QTreeWidgetItem *note = childNamed(orders, QStringLiteral("Note Text"));
    EXPECT_EQ(TColumnListFrame::NodeObject(note), nullptr);
    EXPECT_EQ(frame->ObtainNodeIdentifierText(note), QStringLiteral("\"Orders\".Note Text"));
}

TEST_F(ColumnListFrameTest, AColumnResultAfterAReloadIsDropped)
{
    frame->UpdateColumnListFrame(pgServer, schema);
    ASSERT_TRUE(waitUntil([&] { return tree()->topLevelItemCount() == 3; }));
    // The expansion's result is queued behind this turn, which frees its node.
    root(QStringLiteral("Orders"))->setExpanded(true);
    // Reloading with no connection clears the tree while the column result is still on its way;
    // the result must find its node gone and change nothing.
    frame->UpdateColumnListFrame(nullptr, nullptr);
    waitUntil([] { return false; }, 3000);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(frame->plEmpty->isHidden());
}

} // namespace
