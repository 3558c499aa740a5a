// Views and materialized views: the class each core view type gets, their
// pictures and type texts by the definition's state, and a view of the
// sample database read over the real libkor (its name without a registered
// wrapper, its definition after a fetch).
#include "CCZelmoraFetchObjects.h"
#include "CMMaterializedView.h"
#include "CMViewSystems.h"
#include "ModelTestSupport.h"

#include <QTemporaryDir>

#include <memory>

namespace {

using namespace modeltest;

struct ViewTypeRow {
    TCMObjectType type;
    bool materialized;
};

const ViewTypeRow viewTypeRows[] = {
    {View_DAMENG, false},    {View_MARIADB, false},   {View_MYSQL, false},     {View_MONGODB, false},
    {View_ODBC, false},      {View_PGSQL, false},     {View_SNOWFLAKE, false},
    {View_SQLITE, false},    {View_MSSQL, false},     {MaterializedView_DAMENG, true},
    {MaterializedView_PGSQL, true}, {MaterializedView_SNOWFLAKE, true},
};
// Oracle views take their picture from their status (CMViewSystemsTest).

TEST(CMViewClasses, EveryViewTypeHasItsClassWithThePictureAndTypeTextOfItsKind)
{
    for (const ViewTypeRow &row : viewTypeRows) {
        SCOPED_TRACE(row.type);
        // The object comes back as its base class, and the unique_ptr frees it at the end of each
        // row. The two casts tell the kinds apart: a plain view gives null for
        // TCMMaterializedView, a materialized one gives null for TCMView.
        const std::unique_ptr<TCMBase> made(CreateCMObjectOfType(row.type));
        auto *view = dynamic_cast<TCMView *>(made.get());
        auto *mview = dynamic_cast<TCMMaterializedView *>(made.get());
        ASSERT_NE(made, nullptr);
        // Both checks must stop the test on failure, because the choice of state below
        // dereferences the pointer that the row's flag picks.
        ASSERT_EQ(mview != nullptr, row.materialized);
        ASSERT_EQ(view != nullptr, !row.materialized);
        // A reference to the object's own field, so the assignments to state further down change
        // what the getters of made answer.
        auto &state = row.materialized ? mview->ForwardCompatibleState : view->ForwardCompatibleState;
        EXPECT_EQ(made->ImageIndex(), row.materialized ? 268 : 503);
        EXPECT_EQ(made->Image64Str(), row.materialized ? QStringLiteral("MATERIALIZED_VIEW_64") : QStringLiteral("VIEW_64"));
        EXPECT_EQ(made->ObjectTypeString(), row.materialized ? QStringLiteral("Materialized View") : QStringLiteral("View"));
        // A definition this program cannot read shows as unknown.
        state = JsonForwardCompatibleStateUnknown;
        EXPECT_EQ(made->ImageIndex(), 496);
        EXPECT_EQ(made->Image64Str(), QStringLiteral("UNKNOWN_64"));
        EXPECT_EQ(made->ObjectTypeString(), QStringLiteral("Unknown"));
        // A fully incompatible definition keeps the picture of its kind, 268 or 503, where the
        // unknown state gave 496 to both kinds.
        state = JsonForwardCompatibleStateFullyIncompatible;
        EXPECT_EQ(made->ImageIndex(), row.materialized ? 268 : 503);
    }
}

constexpr qint32 SchemaViews = 16;

class SampleViewTest : public ModelTest {
protected:
    // The documents folder is set before the local project is read from the context, and the
    // server is that project's first connection. The fetcher takes the facade's handle so that
    // both work on the same core.
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(documents.isValid());
        fetcher.FCCHandle = facade.FCCHandle;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        void *project = ReadObject(facade.getZelmoraContext(), ContextLocalProject, -1);
        server = ReadObject(project, ProjectConnections, 0);
        ASSERT_NE(server, nullptr);
    }
    // Index -1 reads a property that holds one object, 0 and up an entry of a list. Null means
    // nothing stands there, which the loops below take as the end of the list.
    void *ReadObject(void *handle, qint32 property, qint32 index)
    {
        void *found = nullptr;
        Direct(handle, [&](void *a) { found = kor::objectReadObject(a, property, index); });
        return found;
    }
    // The views of the sample's schema "main", listed from its catalogue.
    QList<void *> SampleViews()
    {
        EXPECT_TRUE(fetcher.fetchSchemasComplete(server, FetchScopeAtContainer));
        void *main = nullptr;
        for (qint32 i = 0; !main; ++i) {
            void *schema = ReadObject(server, ServerSchemas, i);
            if (!schema)
                break;
            if (ObtainObjectName(schema, false) == QStringLiteral("main"))
                main = schema;
        }
        // EXPECT instead of ASSERT, since the fatal macros need a function that returns void and
        // this one returns the list.
        EXPECT_NE(main, nullptr);
        EXPECT_TRUE(fetcher.fetchViewsComplete(main, FetchScopeAtContainer));
        QList<void *> views;
        for (qint32 i = 0;; ++i) {
            void *view = ReadObject(main, SchemaViews, i);
            if (!view)
                break;
            views.append(view);
        }
        return views;
    }

    QTemporaryDir documents;
    TCCZelmoraFetchObjects fetcher;
    void *server = nullptr;
};

TEST_F(SampleViewTest, ASampleViewHasItsNameIconAndDefinition)
{
    QStringList names;
    for (void *handle : SampleViews()) {
        // Named through a short-lived wrapper, before any is registered.
        names.append(ObtainObjectName(handle, false));
        // A bare handle has icon 5, a different number from the 503 that ImageIndex gives for a
        // view's wrapper.
        EXPECT_EQ(ObtainObjectImageIndex(handle), 5);
    }
    names.sort();
    ASSERT_EQ(names, (QStringList{QStringLiteral("monthly_sales"), QStringLiteral("order_totals")}));

    // This lists the views a second time and registers a wrapper for the first handle. Either view
    // may come first, so the checks below compare with the view's own name and not with a fixed
    // one.
    auto *view = dynamic_cast<TCMView_SQLITE *>(ObtainCMBaseByHandle(SampleViews().front(), true));
    ASSERT_NE(view, nullptr);
    RefetchObjectProperties(view);
    EXPECT_TRUE(view->Definition_Cache().startsWith(QStringLiteral("CREATE VIEW ") + view->FName_Cache))
        << view->Definition_Cache().toStdString();
    EXPECT_EQ(view->FDisplayName_Cache, view->FName_Cache);
    EXPECT_EQ(view->ObjectTypeString(), QStringLiteral("View"));
}

} // namespace
