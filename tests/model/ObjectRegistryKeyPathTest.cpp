// The settings key of objects: a holder's own key, or its parent's key, the
// segment of its kind and its name; names cannot step out of their segment.
#include "ModelTestSupport.h"

#include "CMHolder.h"
#include "ObjectRegistryKeyPath.h"

namespace {

using namespace modeltest;

// Builds small trees of core objects with model wrappers over them and compares the settings key
// computed for a handle with the expected text. The fixture registers a holder class for projects,
// connections, catalogs and schemas, and a plain class for what lies below them. Made writes an
// object's names into the core, has its wrapper created and fetched, and then puts a chosen key
// into a holder's cache. Parents have to be made before their children, because a child's key is
// built on the parent's cached one.
class TKeyHolder : public TCMHolder {
public:
    TKeyHolder()
    {
        // These numbers belong to the fixture's NodeProperties, so that a fetch reads the texts
        // Made wrote under PName and PDisplayName.
        FNamePropertyIndex = PName;
        FDisplayNamePropertyIndex = PDisplayName;
    }
};

class TKeyObject : public TCMBase {
public:
    TKeyObject()
    {
        FNamePropertyIndex = PName;
        FDisplayNamePropertyIndex = PDisplayName;
    }
};

const TCMObjectType ExtraTypes[] = {Package_ORA, PrivilegeCollection_MYSQL, Query, Table_ODBC, Server_ODBC};

class ObjectRegistryKeyPathTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone; going on here would
        // use fixtures or a context that may not exist.
        if (HasFatalFailure())
            return;
        // The base set-up describes the kinds in TreeTypes, and these types are not among them.
        for (TCMObjectType type : ExtraTypes)
            Fixtures().defineKind(type, NodeProperties, std::size(NodeProperties), nullptr, 0);
        // Register remembers the class each type had before, and the base tear-down puts it back.
        for (TCMObjectType type : {Project, Server_PGSQL, Server_MYSQL, Server_ODBC, Catalog_PGSQL, Schema_PGSQL})
            Register<TKeyHolder>(type);
        for (TCMObjectType type : {Table_PGSQL, Package_ORA, PrivilegeCollection_MYSQL, Query, Table_ODBC})
            Register<TKeyObject>(type);
    }

    // An object of type under parent with a name and a display name, and its
    // wrapper made (a holder's wrapper then given key).
    void *Made(void *parent, TCMObjectType type, const char *name, const char *displayName = nullptr,
               const char *key = nullptr)
    {
        // A root is noted for destruction at tear-down; a child is created in its parent's
        // PChildren list.
        void *handle = parent ? NewChild(parent, type) : NewRoot(type);
        DirectText(handle, PName, name);
        DirectText(handle, PDisplayName, displayName ? displayName : name);
        TCMBase *wrapper = ObtainCMBaseByHandle(handle, true);
        EXPECT_NE(wrapper, nullptr);
        if (!wrapper)
            return handle;
        {
            TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
            wrapper->fetchProperties();
        }
        // The key goes in after the fetch, so that the cache ends with the value given here. A
        // holder made without a key has an empty one.
        if (auto *holder = dynamic_cast<TCMHolder *>(wrapper); holder && key)
            holder->FKey_Cache = QString::fromUtf8(key);
        else if (holder)
            holder->FKey_Cache.clear();
        return handle;
    }
};

TEST_F(ObjectRegistryKeyPathTest, EachKindHangsBelowItsParentsKey)
{
    void *project = Made(nullptr, Project, "Local");
    void *pg = Made(project, Server_PGSQL, "pg", nullptr, "S\\pg");
    void *catalog = Made(pg, Catalog_PGSQL, "shop", nullptr, "S\\pg\\shop");
    // The key K shares nothing with the catalog's key, so an expected K\TableDesign\orders shows
    // that the schema's own key was taken and not one rebuilt from its ancestors.
    void *schema = Made(catalog, Schema_PGSQL, "public", nullptr, "K");
    void *mysql = Made(project, Server_MYSQL, "my", nullptr, "S\\my");
    void *odbc = Made(project, Server_ODBC, "dsn", nullptr, "S\\dsn");

    struct Case {
        const char *what;
        void *handle;
        QString expected;
    };
    // The privilege collection's key ends at its segment, without the name grants. The project's
    // empty key still gets its separator, hence the leading backslash in \Query\monthly. A percent
    // sign becomes %25 in the name that also has backslashes, while 100% alone stays as it is.
    const Case cases[] = {
        {"a table", Made(schema, Table_PGSQL, "orders"), QStringLiteral("K\\TableDesign\\orders")},
        {"a package by its display name", Made(schema, Package_ORA, "P1", "Billing"),
         QStringLiteral("K\\Package\\Billing")},
        {"a privilege collection", Made(mysql, PrivilegeCollection_MYSQL, "grants"),
         QStringLiteral("S\\my\\ObjectPrivileges")},
        {"a query of a project without key", Made(project, Query, "monthly"), QStringLiteral("\\Query\\monthly")},
        {"an ODBC table", Made(odbc, Table_ODBC, "t"), QString()},
        {"a schema: its own key", schema, QStringLiteral("K")},
        {"a connection: its own key", pg, QStringLiteral("S\\pg")},
        {"a name with backslashes", Made(schema, Table_PGSQL, "..\\..\\Run 100%"),
         QStringLiteral("K\\TableDesign\\..%5C..%5CRun 100%25")},
        {"a name with a percent sign only", Made(schema, Table_PGSQL, "100%"), QStringLiteral("K\\TableDesign\\100%")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObtainObjectRegistryKeyPath(c.handle), c.expected) << c.what;
}

TEST_F(ObjectRegistryKeyPathTest, AHandleWithoutWrapperHasNoKey)
{
    void *project = Made(nullptr, Project, "Local");
    void *pg = Made(project, Server_PGSQL, "pg", nullptr, "S\\pg");
    void *catalog = Made(pg, Catalog_PGSQL, "shop", nullptr, "S\\pg\\shop");
    void *schema = Made(catalog, Schema_PGSQL, "public", nullptr, "K");
    // Created without Made, so no wrapper is asked for, although its parent has one with the key
    // K.
    void *unwrapped = NewChild(schema, Table_PGSQL);
    DirectText(unwrapped, PName, "orders");
    EXPECT_EQ(ObtainObjectRegistryKeyPath(unwrapped), QString());
    EXPECT_EQ(ObtainObjectRegistryKeyPath(nullptr), QString());
}

} // namespace
