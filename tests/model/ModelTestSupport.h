// What the model tests share: the real libkor with object trees from its test
// fixture builder, a facade over a fresh context, and one object kind whose
// properties the test classes bind.
#pragma once

#include "../common/EntrySwap.h"

#include "../common/ModelInfoLines.h"
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMBase.h"
#include "CMSchema.h"
#include "KorAbi.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <memory>

#include <utility>
#include <vector>

#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace modeltest {

// Child lists of the sample tree the model tests walk.
constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 ServerSchemas = 42;

using namespace libkorInterface;

// The kind every test object has (whatever its type).
enum : qint32 {
    PName = 0,
    PDisplayName = 1,
    POldName = 2,
    PGroup = 3,
    PIsCloud = 4,
    PSyncStatus = 5,
    PChildren = 6,
    PQueries = 7,
    PInt = 8,
    PBool = 9,
    PUInt8 = 10,
    PUInt = 11,
    PInt64 = 12,
    PUInt64 = 13,
    PDouble = 14,
    PTexts = 15,
    PInts = 16,
    PVariant = 17,
};

inline const KorFixtureProperty NodeProperties[] = {
    {PName, KorPropertyText},        {PDisplayName, KorPropertyText}, {POldName, KorPropertyText},
    {PGroup, KorPropertyHandle},     {PIsCloud, KorPropertyBool},     {PSyncStatus, KorPropertyInt32},
    {PChildren, KorPropertyObjectList}, {PQueries, KorPropertyObjectList}, {PInt, KorPropertyInt32},
    {PBool, KorPropertyBool},        {PUInt8, KorPropertyUInt8},      {PUInt, KorPropertyUInt32},
    {PInt64, KorPropertyInt64},      {PUInt64, KorPropertyUInt64},    {PDouble, KorPropertyDouble},
    {PTexts, KorPropertyTextList},   {PInts, KorPropertyInt32List},   {PVariant, KorPropertyVariantRef},
};

// The types the tests build trees of.
inline const TCMObjectType TreeTypes[] = {Unknown, Project, PublicCloud, Server_PGSQL, Server_MYSQL,
                                          Catalog_PGSQL, Schema_PGSQL, Table_PGSQL, View_PGSQL};

// Writes a database file with SQLite itself, as any other program would.
inline bool MakeDatabase(const QString &path, const char *sql)
{
    void *library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Open = int (*)(const char *, void **);
    using Exec = int (*)(void *, const char *, void *, void *, char **);
    using Close = int (*)(void *);
    auto open = reinterpret_cast<Open>(dlsym(library, "sqlite3_open"));
    auto exec = reinterpret_cast<Exec>(dlsym(library, "sqlite3_exec"));
    auto close = reinterpret_cast<Close>(dlsym(library, "sqlite3_close"));
    void *db = nullptr;
    bool made = open && exec && close && open(path.toUtf8().constData(), &db) == 0 &&
                exec(db, sql, nullptr, nullptr, nullptr) == 0;
    if (close && db)
        close(db);
    dlclose(library);
    return made;
}

inline const KorTestFixtures &Fixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

// Fills object's caches inside a read bracket.
inline void FetchInBracket(TCMBase &object)
{
    TCMAccessBracket bracket(object, TCMAccessBracket::Read);
    object.fetchProperties();
}


class ModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibkor();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_NE(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL), nullptr);
        for (TCMObjectType type : TreeTypes)
            Fixtures().defineKind(type, NodeProperties, std::size(NodeProperties), nullptr, 0);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
        // Wrappers that the program's earlier tests left behind are keyed by
        // handles of objects gone since: a new object made at the same
        // address would find one, with another object's caches and lists.
        if (ThreadCenter)
            ThreadCenter->WaitThreadsTerminate();
        FreeAllCMBaseWrappers();
    }

    void TearDown() override
    {
        FreeAllCMBaseWrappers();
        // Latest first, so that a type registered twice gets back the row it
        // had before the test (the model's own class, or none).
        for (auto row = replacedRows.rbegin(); row != replacedRows.rend(); ++row)
            RegisterCMClassOfObjectType(row->first, row->second);
        for (void *root : roots)
            Fixtures().destroyRoot(root);
        // The library may stay loaded for the program's later tests, whose
        // real clouds and projects must have their own kinds again.
        Fixtures().restoreKinds();
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
    }

    void *NewRoot(TCMObjectType type = Unknown)
    {
        void *root = Fixtures().createObject(type, nullptr, -1);
        roots.push_back(root);
        return root;
    }
    void *NewChild(void *parent, TCMObjectType type = Unknown, qint32 list = PChildren)
    {
        return Fixtures().createObject(type, parent, list);
    }

    // A new root of type whose kind has the given properties and pane rows.
    void *NewRootOfKind(TCMObjectType type, std::initializer_list<KorFixtureProperty> properties,
                        std::initializer_list<KorFixtureInfoRow> rows = {})
    {
        Fixtures().defineKind(type, properties.begin(), qint32(properties.size()), rows.begin(), qint32(rows.size()));
        return NewRoot(type);
    }

    // A wrapper of class T over a new root object of type, fetched after
    // write (if any) set its core values.
    template <class T>
    std::unique_ptr<T> FetchedObject(TCMObjectType type, const std::function<void(T &)> &write = {})
    {
        auto object = std::make_unique<T>();
        object->FCCHandle = NewRoot(type);
        TCMAccessBracket bracket(*object, TCMAccessBracket::ReadWrite);
        if (write)
            write(*object);
        object->fetchProperties();
        return object;
    }

    template <class T> void Register(TCMObjectType type)
    {
        replacedRows.emplace_back(type, ObtainCMClassOfObjectType(type));
        RegisterCMClassOfObjectType(type, CMClassOf<T>());
    }

    // Runs work(accessor) inside a read-write scope on handle, past the model.
    template <class Work> void Direct(void *handle, Work work)
    {
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, handle);
        work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
    }
    void DirectText(void *handle, qint32 property, const char *text)
    {
        Direct(handle, [&](void *a) { kor::objectWriteString(a, property, text, -1); });
    }

    TCCZelmora facade;
    std::vector<void *> roots;
    // The rows Register replaced: each type with the class it had before.
    std::vector<std::pair<TCMObjectType, TCMBaseClass>> replacedRows;
};

// A documents folder whose sample database holds the tables of a script,
// listed as the object tree lists them: OpenSample leaves the schema's
// wrapper in `schema`, with its tables synchronised.
class SqliteSampleTest : public ModelTest {
protected:
    void OpenSample(const char *sql)
    {
        ASSERT_TRUE(documents.isValid());
        const QString folder = documents.path() + QStringLiteral("/Zelmora Plotforge");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(MakeDatabase(folder + QStringLiteral("/Zelmora Sample.db"), sql));
        fetcher.FCCHandle = facade.FCCHandle;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        void *project = First(facade.getZelmoraContext(), ContextLocalProject, -1);
        void *server = First(project, ProjectConnections, 0);
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(fetcher.fetchSchemasComplete(server, FetchScopeAtContainer));
        void *schemaHandle = First(server, ServerSchemas, 0);
        ASSERT_TRUE(fetcher.fetchTablesComplete(schemaHandle, FetchScopeAtContainer));
        schema = dynamic_cast<TCMSchema *>(ObtainCMBaseByHandle(schemaHandle, true));
        ASSERT_NE(schema, nullptr);
        SyncObjectChildList(schema, gnTable);
    }

    void *First(void *handle, qint32 property, qint32 index)
    {
        void *found = nullptr;
        Direct(handle, [&](void *a) { found = kor::objectReadObject(a, property, index); });
        return found;
    }

    QTemporaryDir documents;
    TCCZelmoraFetchObjects fetcher;
    TCMSchema *schema = nullptr;
};

} // namespace modeltest
