// Form services and design forms through the facade and the real core
// library, on object trees from libkor's fixture builder: services of every
// form type, working copies saved or dropped, the dirty-object callback,
// property sets and concatenated properties, fetches that fail, and profiles
// kept as files. A few members are checked against stand-in entries where
// the marshalling itself is the point.
#include "CCMarshal.h"
#include "LibkorTestSupport.h"
#include "CCZelmora.h"
#include "libkor.h"

#include "KorAbi.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace libkorInterface;

namespace {

// ---- Object kinds of the tests ---------------------------------------------------

// Holders (projects, connections, databases) keep their objects in one list.
constexpr std::int32_t FormPChildren = 6;
// The designed objects: a kind the core library itself neither describes
// nor has design rules for.
constexpr TCMObjectType DesignedType = SQLServerBackupFile_MSSQL;
enum : std::int32_t { FormPName = 0, FormPCount = 1, FormPTags = 2, FormPItems = 3, FormPLink = 4 };
// The objects in a designed object's item list.
constexpr TCMObjectType ItemType = Unknown;
constexpr std::int32_t PItemText = 0;
// Form object properties and those of a listed profile.
constexpr std::int32_t PFormProfiles = 900;
constexpr std::int32_t PFormCurrentProfile = 901;
constexpr std::int32_t PProfileName = 0;
constexpr std::int32_t PProfileFilePath = 1;
// designFormSave's answers.
constexpr qint32 Saved = Success;
constexpr qint32 SaveFailed = Fail;
// The option that names the folder of profiles.
constexpr qint32 ProductLineProfilePath = 3;

const KorFixtureProperty holderProperties[] = {{FormPChildren, KorPropertyObjectList}};
const KorFixtureProperty designedProperties[] = {{FormPName, KorPropertyText},
                                                 {FormPCount, KorPropertyInt32},
                                                 {FormPTags, KorPropertyTextList},
                                                 {FormPItems, KorPropertyObjectList},
                                                 {FormPLink, KorPropertyHandle}};
const KorFixtureProperty itemProperties[] = {{PItemText, KorPropertyText}};

const KorTestFixtures &fixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

bool alive(void *object) { return kor::objectGetType(object) != KorUnknownObjectType; }

// ---- The dirty-object callback ------------------------------------------------------

struct DirtyCall {
    void *service;
    void *dirty;
    std::thread::id thread;
};

struct DirtyCalls {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<DirtyCall> calls;

    void clear()
    {
        std::lock_guard locker(lock);
        calls.clear();
    }
    // Waits until count calls have come; the calls so far.
    std::vector<DirtyCall> waitFor(std::size_t count)
    {
        std::unique_lock locker(lock);
        arrived.wait_for(locker, std::chrono::seconds(5), [&] { return calls.size() >= count; });
        return calls;
    }
};
DirtyCalls dirtyCalls;

void recordDirty(void *service, void *dirty)
{
    std::lock_guard locker(dirtyCalls.lock);
    dirtyCalls.calls.push_back({service, dirty, std::this_thread::get_id()});
    dirtyCalls.arrived.notify_all();
}

// ---- Messages the core library shows --------------------------------------------------

std::vector<std::string> shownErrors;

void recordError(void *, std::intptr_t, const char *text) { shownErrors.emplace_back(text ? text : ""); }

void registerErrorBox(KorPopErrorFn popError)
{
    kor::registerCallbacks(nullptr, popError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
}

// ---- The fixture ------------------------------------------------------------------------

class FormServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        for (const TCMObjectType type : {Project, Server_PGSQL, Catalog_PGSQL})
            fixtures().defineKind(type, holderProperties, std::size(holderProperties), nullptr, 0);
        fixtures().defineKind(DesignedType, designedProperties, std::size(designedProperties), nullptr, 0);
        fixtures().defineKind(ItemType, itemProperties, std::size(itemProperties), nullptr, 0);
        context = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(context, nullptr);
        facade.FCCHandle = context;
        dirtyCalls.clear();
        shownErrors.clear();

        project = fixtures().createObject(Project, nullptr, -1);
        server = fixtures().createObject(Server_PGSQL, project, FormPChildren);
        catalog = fixtures().createObject(Catalog_PGSQL, server, FormPChildren);
        original = fixtures().createObject(DesignedType, project, FormPChildren);
        ASSERT_NE(original, nullptr);
        write(original, FormPName, "Orders");
        write(original, FormPCount, 3);
        writeTexts(original, FormPTags, {"a", "b"});
        void *item = addItem(original);
        write(item, PItemText, "first");
    }
    void TearDown() override
    {
        registerErrorBox(nullptr);
        fixtures().destroyRoot(project);
        kor::contextDestroy(context);
    }

    // ---- Reading and writing objects through access scopes

    struct Scope {
        Scope(void *context, void *object, bool write)
            : context(context),
              accessor(write ? kor::beginReadWriteAccess(context, object) : kor::beginReadAccess(context, object))
        {
        }
        ~Scope() { kor::endAccess(context, accessor); }
        operator void *() const { return accessor; }
        void *context;
        void *accessor;
    };

    void write(void *object, std::int32_t property, const char *value)
    {
        kor::objectWriteString(Scope(context, object, true), property, value, -1);
    }
    void write(void *object, std::int32_t property, std::int32_t value)
    {
        kor::objectWriteInt(Scope(context, object, true), property, value, -1);
    }
    void writeTexts(void *object, std::int32_t property, const std::vector<std::string> &items)
    {
        Scope scope(context, object, true);
        kor::objectRemoveAllStrings(scope, property);
        for (const std::string &item : items)
            kor::objectInsertString(scope, property, item.c_str(), -1);
    }
    void *addItem(void *object)
    {
        return kor::objectInsertNewObject(context, Scope(context, object, true), FormPItems, ItemType, -1);
    }

    std::string text(void *object, std::int32_t property, std::int32_t index = -1)
    {
        char *value = nullptr;
        kor::objectReadString(Scope(context, object, false), property, index, &value);
        std::string read = value ? value : "<nil>";
        kor::stringFree(value);
        return read;
    }
    std::int32_t number(void *object, std::int32_t property)
    {
        return kor::objectReadInt(Scope(context, object, false), property, -1);
    }
    std::vector<std::string> texts(void *object, std::int32_t property)
    {
        std::vector<std::string> items;
        const std::int32_t count = kor::objectReadListCount(Scope(context, object, false), property);
        for (std::int32_t i = 0; i < count; ++i)
            items.push_back(text(object, property, i));
        return items;
    }
    std::vector<void *> objects(void *object, std::int32_t property)
    {
        Scope scope(context, object, false);
        std::vector<void *> items;
        const std::int32_t count = kor::objectReadListCount(scope, property);
        for (std::int32_t i = 0; i < count; ++i)
            items.push_back(kor::objectReadObject(scope, property, i));
        return items;
    }

    // A service of the designed objects' form type, prepared for object and
    // opened.
    void *openService(void *object)
    {
        void *service = facade.createFormService(FormTypeSnippetForm);
        facade.designFormPrepareExistingObject(service, object);
        facade.openFormService(service);
        return service;
    }

    void *context = nullptr;
    TCCZelmora facade;
    void *project = nullptr;
    void *server = nullptr;
    void *catalog = nullptr;
    void *original = nullptr;
};

// ---- Services ---------------------------------------------------------------------------

TEST_F(FormServicesTest, EveryFormTypeMakesAServiceWithItsFormObjectUntilDeleted)
{
    std::vector<void *> services;
    for (std::uint32_t type = FormTypeUnknown + 1; type < TCMFormTypeCount; ++type) {
        SCOPED_TRACE(type);
        void *service = facade.createFormService(TCMFormType(type));
        void *form = facade.obtainFormServiceCMFormRef(service);
        ASSERT_NE(service, nullptr);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(kor::objectGetType(service), std::uint32_t(FormServices));
        EXPECT_EQ(kor::objectGetParent(form), service);
        EXPECT_EQ(std::count(services.begin(), services.end(), service), 0);
        services.push_back(service);
    }
    // Windows that wrap their form object find it of their own type.
    const std::pair<TCMFormType, TCMObjectType> formObjects[] = {{FormTypeChartsWorkspace, ChartsWorkspaceForm},
                                                                 {FormTypeRecoverForm, RecoverForm},
                                                                 {FormTypeImport, ImportWizardForm},
                                                                 {FormTypeDesignForm, DesignForm}};
    for (const auto &[formType, objectType] : formObjects)
        EXPECT_EQ(kor::objectGetType(facade.obtainFormServiceCMFormRef(services[formType - 1])),
                  std::uint32_t(objectType));

    // Another context does not reach them.
    TCCZelmora other;
    other.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    EXPECT_EQ(other.obtainFormServiceCMFormRef(services.front()), nullptr);
    other.deleteFormService(services.front());
    EXPECT_TRUE(alive(services.front()));
    kor::contextDestroy(other.FCCHandle);

    for (void *service : services) {
        void *form = facade.obtainFormServiceCMFormRef(service);
        facade.openFormService(service);
        facade.closeFormService(service);
        facade.deleteFormService(service);
        EXPECT_FALSE(alive(service));
        EXPECT_FALSE(alive(form));
        EXPECT_EQ(facade.obtainFormServiceCMFormRef(service), nullptr);
    }

    EXPECT_EQ(facade.createFormService(FormTypeUnknown), nullptr);
    EXPECT_EQ(facade.createFormService(TCMFormType(TCMFormTypeCount)), nullptr);
    TCCZelmora noContext;
    EXPECT_EQ(noContext.createFormService(FormTypeImport), nullptr);
}

TEST_F(FormServicesTest, TheUsingHolderIsRememberedWithoutHoldingIt)
{
    void *service = facade.createFormService(FormTypeTableView);
    EXPECT_EQ(facade.getFormServiceUsingHolder(service), nullptr);
    facade.setFormServiceUsingHolder(service, catalog);
    EXPECT_EQ(facade.getFormServiceUsingHolder(service), catalog);

    void *elsewhere = fixtures().createObject(Project, nullptr, -1);
    const std::pair<void *, bool> holders[] = {
        {catalog, true}, {server, true}, {project, true}, {elsewhere, false}, {nullptr, false}};
    for (const auto &[holder, under] : holders)
        EXPECT_EQ(facade.obtainFormServiceIsUsingUnderHolder(service, holder), under);
    fixtures().destroyRoot(elsewhere);

    // The holder goes with its tree; the service does not keep it.
    fixtures().destroyRoot(project);
    project = nullptr;
    EXPECT_FALSE(alive(catalog));
    EXPECT_EQ(facade.getFormServiceUsingHolder(service), nullptr);
    EXPECT_FALSE(facade.obtainFormServiceIsUsingUnderHolder(service, server));
    facade.deleteFormService(service);
}

// ---- Working copies ------------------------------------------------------------------------

TEST_F(FormServicesTest, SavingWritesTheWorkingCopyBackAndClosingWithoutSavingDropsIt)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "close without saving");
        void *service = openService(original);
        void *dirty = facade.designFormGetDirtyObjectRef(service);
        ASSERT_NE(dirty, nullptr);
        ASSERT_NE(dirty, original);
        EXPECT_EQ(kor::objectGetType(dirty), std::uint32_t(DesignedType));
        EXPECT_EQ(kor::objectGetParent(dirty), project);
        EXPECT_EQ(facade.designFormGetContextObjectRef(service), original);
        EXPECT_FALSE(facade.designFormIsNew(service));
        EXPECT_EQ(facade.designFormObtainDesignFormMode(service), DesignFormModeEditObject);

        // The copy starts with the object's values, its item list copied too.
        EXPECT_EQ(text(dirty, FormPName), "Orders");
        EXPECT_EQ(texts(dirty, FormPTags), (std::vector<std::string>{"a", "b"}));
        const std::vector<void *> copiedItems = objects(dirty, FormPItems);
        ASSERT_EQ(copiedItems.size(), 1u);
        EXPECT_NE(copiedItems[0], objects(original, FormPItems)[0]);
        EXPECT_EQ(text(copiedItems[0], PItemText), "first");

        write(dirty, FormPName, "Invoices");
        write(dirty, FormPCount, 9);
        writeTexts(dirty, FormPTags, {"z"});
        write(copiedItems[0], PItemText, "changed");
        write(addItem(dirty), PItemText, "second");
        EXPECT_EQ(text(original, FormPName), "Orders"); // the original waits for the save

        if (save) {
            EXPECT_EQ(facade.designFormSave(service, false), Saved);
            EXPECT_EQ(text(original, FormPName), "Invoices");
            EXPECT_EQ(number(original, FormPCount), 9);
            EXPECT_EQ(texts(original, FormPTags), (std::vector<std::string>{"z"}));
            std::vector<std::string> itemTexts;
            for (void *item : objects(original, FormPItems))
                itemTexts.push_back(text(item, PItemText));
            EXPECT_EQ(itemTexts, (std::vector<std::string>{"changed", "second"}));
            // Still the same object, and still a separate working copy.
            EXPECT_EQ(facade.designFormGetContextObjectRef(service), original);
            EXPECT_EQ(facade.designFormGetDirtyObjectRef(service), dirty);
        } else {
            facade.closeFormService(service);
            EXPECT_FALSE(alive(dirty));
            EXPECT_EQ(facade.designFormSave(service, false), SaveFailed);
            EXPECT_EQ(text(original, FormPName), "Orders");
            EXPECT_EQ(number(original, FormPCount), 3);
            EXPECT_EQ(texts(original, FormPTags), (std::vector<std::string>{"a", "b"}));
            ASSERT_EQ(objects(original, FormPItems).size(), 1u);
            EXPECT_EQ(text(objects(original, FormPItems)[0], PItemText), "first");
        }
        facade.deleteFormService(service);
        EXPECT_FALSE(alive(dirty));
    }
}

TEST_F(FormServicesTest, NewAndDuplicatedObjectsAreSavedBesideTheirSiblings)
{
    // A copy of an object: new until saved, then the object it designs.
    void *service = facade.createFormService(FormTypeSnippetForm);
    facade.designFormPrepareDuplicateObject(service, original);
    facade.openFormService(service);
    EXPECT_TRUE(facade.designFormIsNew(service));
    EXPECT_EQ(facade.designFormObtainDesignFormMode(service), DesignFormModeDuplicateObject);
    EXPECT_EQ(facade.designFormGetContextObjectRef(service), nullptr);
    write(facade.designFormGetDirtyObjectRef(service), FormPName, "Orders copy");
    EXPECT_EQ(facade.designFormSave(service, false), Saved);

    std::vector<void *> children = objects(project, FormPChildren);
    ASSERT_EQ(children.size(), 3u); // the connection, the original and the copy
    void *copy = facade.designFormGetContextObjectRef(service);
    EXPECT_EQ(children.back(), copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(text(copy, FormPName), "Orders copy");
    ASSERT_EQ(objects(copy, FormPItems).size(), 1u);
    EXPECT_EQ(text(objects(copy, FormPItems)[0], PItemText), "first");
    EXPECT_EQ(text(original, FormPName), "Orders");
    EXPECT_FALSE(facade.designFormIsNew(service));
    EXPECT_EQ(facade.designFormObtainDesignFormMode(service), DesignFormModeEditObject);
    facade.deleteFormService(service);

    // A new object: every property empty, under the parent it was made for.
    service = facade.createFormService(FormTypeSnippetForm);
    facade.designFormPrepareNewObject(service, project, DesignedType);
    facade.openFormService(service);
    void *dirty = facade.designFormGetDirtyObjectRef(service);
    EXPECT_EQ(kor::objectGetParent(dirty), project);
    EXPECT_EQ(text(dirty, FormPName), "");
    EXPECT_TRUE(objects(dirty, FormPItems).empty());
    EXPECT_EQ(facade.designFormObtainDesignFormMode(service), DesignFormModeNewObject);
    EXPECT_TRUE(facade.designFormFetch(service)); // nothing to load
    write(dirty, FormPName, "Fresh");
    EXPECT_EQ(facade.designFormSave(service, false), Saved);
    EXPECT_EQ(objects(project, FormPChildren).size(), 4u);
    EXPECT_EQ(text(facade.designFormGetContextObjectRef(service), FormPName), "Fresh");
    facade.deleteFormService(service);

    // A parent without a list for such objects has no place for it.
    registerErrorBox(&recordError);
    service = facade.createFormService(FormTypeSnippetForm);
    facade.designFormPrepareNewObject(service, objects(original, FormPItems)[0], DesignedType);
    facade.openFormService(service);
    EXPECT_EQ(facade.designFormSave(service, false), SaveFailed);
    EXPECT_EQ(shownErrors.size(), 1u);
    facade.deleteFormService(service);
}

TEST_F(FormServicesTest, TheDirtyCallbackComesOnAThreadOfTheLibraryForEachNewWorkingCopyOnly)
{
    void *service = facade.createFormService(FormTypeSnippetForm);
    facade.designFormSetDirtyObjectUpdatedCallback(service, &recordDirty);
    facade.designFormPrepareExistingObject(service, original);
    std::vector<DirtyCall> calls = dirtyCalls.waitFor(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].service, service);
    EXPECT_EQ(calls[0].dirty, facade.designFormGetDirtyObjectRef(service));
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());

    // None of these makes a new working copy. The library calls back in
    // order, so the next call seen must be the fetch's.
    facade.openFormService(service);
    write(calls[0].dirty, FormPName, "edited");
    facade.designFormIsNew(service);
    facade.designFormObtainProperties_ObjectRelated(service, calls[0].dirty);
    facade.setFormServiceUsingHolder(service, server);
    EXPECT_EQ(facade.designFormSave(service, false), Saved);
    EXPECT_TRUE(facade.designFormFetch(service));
    calls = dirtyCalls.waitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].dirty, facade.designFormGetDirtyObjectRef(service));
    EXPECT_NE(calls[1].dirty, calls[0].dirty);
    EXPECT_NE(calls[1].thread, std::this_thread::get_id());

    // A new parent makes a new copy under it.
    facade.designFormChangeDirtyObjectParentHolder(service, server);
    calls = dirtyCalls.waitFor(3);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(kor::objectGetParent(calls[2].dirty), server);
    EXPECT_EQ(text(calls[2].dirty, FormPName), "edited");

    // Without a routine nothing is announced.
    facade.designFormSetDirtyObjectUpdatedCallback(service, nullptr);
    EXPECT_TRUE(facade.designFormFetch(service));
    facade.designFormSetDirtyObjectUpdatedCallback(service, &recordDirty);
    facade.designFormPrepareDuplicateObject(service, original);
    calls = dirtyCalls.waitFor(4);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].dirty, facade.designFormGetDirtyObjectRef(service));
    facade.deleteFormService(service);
}

TEST_F(FormServicesTest, AFetchFailsAndSaysWhyWhenThereIsNothingToLoad)
{
    registerErrorBox(&recordError);
    void *gone = fixtures().createObject(DesignedType, nullptr, -1);
    struct Case {
        const char *name;
        void (*prepare)(TCCZelmora &facade, void *service, void *object);
        bool goneBeforeFetch;
    };
    const Case cases[] = {
        {"not opened", [](TCCZelmora &f, void *s, void *o) { f.designFormPrepareExistingObject(s, o); }, false},
        {"nothing prepared", [](TCCZelmora &f, void *s, void *) { f.openFormService(s); }, false},
        {"object gone",
         [](TCCZelmora &f, void *s, void *o) {
             f.designFormPrepareExistingObject(s, o);
             f.openFormService(s);
         },
         true},
        {"closed",
         [](TCCZelmora &f, void *s, void *o) {
             f.designFormPrepareExistingObject(s, o);
             f.openFormService(s);
             f.closeFormService(s);
         },
         false},
        {"a file no window reads",
         [](TCCZelmora &f, void *s, void *) {
             f.designFormPrepareExternalFileSource(s, QStringLiteral("/nowhere/workspace.zbi"), nullptr);
             f.openFormService(s);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shownErrors.clear();
        void *service = facade.createFormService(FormTypeSnippetForm);
        c.prepare(facade, service, c.goneBeforeFetch ? gone : original);
        if (c.goneBeforeFetch)
            fixtures().destroyRoot(gone);
        EXPECT_FALSE(facade.designFormFetch(service));
        EXPECT_EQ(shownErrors.size(), 1u);
        facade.deleteFormService(service);
    }

    // A fetch that succeeds loads the object anew: edits of the copy go.
    void *service = openService(original);
    EXPECT_FALSE(facade.designFormIsUsingExternalFileSource(service));
    write(facade.designFormGetDirtyObjectRef(service), FormPName, "edited");
    EXPECT_TRUE(facade.designFormFetch(service));
    EXPECT_EQ(text(facade.designFormGetDirtyObjectRef(service), FormPName), "Orders");
    facade.deleteFormService(service);
}

// ---- Property sets and texts ------------------------------------------------------------------

TEST_F(FormServicesTest, PropertySetsHoldThePropertyNumbersUpTo255)
{
    constexpr TCMObjectType ProbeType = Query;
    const KorFixtureProperty probe[] = {
        {400, KorPropertyText}, {3, KorPropertyInt32}, {1, KorPropertyBool}};
    fixtures().defineKind(ProbeType, probe, std::size(probe), nullptr, 0);
    void *object = fixtures().createObject(ProbeType, project, FormPChildren);
    void *service = facade.createFormService(FormTypeDesignForm);

    TCCZelmora::TPropertySet expected;
    expected.set(1).set(3);
    EXPECT_EQ(facade.designFormObtainProperties_General(service, ProbeType), expected);
    EXPECT_EQ(facade.designFormObtainProperties_ObjectRelated(service, object), expected);
    EXPECT_TRUE(facade.designFormObtainProperties_ObjectRelated(service, nullptr).none());
    EXPECT_TRUE(facade.designFormObtainProperties_General(service, Table_ORA).none()); // no kind
    facade.deleteFormService(service);
    EXPECT_TRUE(facade.designFormObtainProperties_General(service, ProbeType).none());
}

TEST_F(FormServicesTest, ConcatenatedPropertiesAreCommaTexts)
{
    struct Case {
        std::int32_t property;
        QString input;
        std::vector<std::string> items; // as the list then holds them
        QString output;
    };
    const Case cases[] = {
        {FormPTags, QStringLiteral("a, \"b c\",,\"q\"\"x\""), {"a", "b c", "", "q\"x"},
         QStringLiteral("a,\"b c\",\"\",\"q\"\"x\"")},
        {FormPTags, QString(), {}, QString()},
        {FormPName, QStringLiteral("one, two"), {}, QStringLiteral("one, two")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        facade.designFormSetConcatedPropertiesString(original, c.input, c.property, 0);
        if (c.property == FormPTags) {
            EXPECT_EQ(texts(original, FormPTags), c.items);
        }
        EXPECT_EQ(facade.designFormObtainConcatedPropertiesString(original, c.property, 0), c.output);
    }
    // Handles have no such text.
    EXPECT_EQ(facade.designFormObtainConcatedPropertiesString(original, FormPLink, 0), QString());
}

TEST_F(FormServicesTest, DesignsWithoutRulesForTheirKindGiveNoSqlAndNoNameCheck)
{
    void *service = openService(original);
    EXPECT_TRUE(facade.designFormObtainSQL(service, false, QString()).isEmpty());
    for (const qint32 previewType : {0, 1, 2})
        EXPECT_TRUE(facade.designFormObtainSQLForPreviewType(service, previewType).isEmpty());
    EXPECT_FALSE(facade.designFormSQLtoDirtyObject(service, QStringLiteral("CREATE VIEW v AS SELECT 1"), false));
    EXPECT_FALSE(facade.designFormIsNameAvailable(service, QStringLiteral("Anything")));

    const std::pair<const char *, bool> json[] = {
        {"{\"a\": [1, 2.5, null, true]}", true}, {"\"text\"", true}, {"{\"a\": }", false}, {"", false}};
    for (const auto &[text, valid] : json)
        EXPECT_EQ(facade.designFormValidateJSON(service, QString::fromUtf8(text)), valid) << text;
    facade.deleteFormService(service);
}

// ---- Profiles ------------------------------------------------------------------------------

TEST_F(FormServicesTest, ProfilesAreSavedListedLoadedAndDeletedAsFiles)
{
    registerErrorBox(&recordError);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    void *options = facade.getOptions();

    // Without a profile path nothing can be saved.
    void *service = openService(original);
    EXPECT_FALSE(facade.formSaveAsNewProfile(service, QStringLiteral("Nightly")));
    ASSERT_TRUE(facade.optionsSetStringProperty(options, ProductLineProfilePath, folder.path()));
    EXPECT_FALSE(facade.formSaveProfile(service)); // none in use yet
    EXPECT_EQ(shownErrors.size(), 2u);

    void *form = facade.obtainFormServiceCMFormRef(service);
    void *dirty = facade.designFormGetDirtyObjectRef(service);
    write(dirty, FormPCount, 7);
    ASSERT_TRUE(facade.formSaveAsNewProfile(service, QStringLiteral("Nightly")));
    const QDir profileDir(folder.filePath(QStringLiteral("SnippetForm")));
    EXPECT_EQ(profileDir.entryList(QDir::Files), QStringList{QStringLiteral("Nightly.json")}); // no temporary left
    const QString path = profileDir.filePath(QStringLiteral("Nightly.json"));

    // Listed on the form object, and in use.
    std::vector<void *> listed = objects(form, PFormProfiles);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(text(listed[0], PProfileName), "Nightly");
    EXPECT_EQ(QString::fromStdString(text(listed[0], PProfileFilePath)), path);
    EXPECT_EQ(kor::objectReadObject(Scope(context, form, false), PFormCurrentProfile, -1), listed[0]);

    // Saving again rewrites the file in use.
    write(dirty, FormPCount, 8);
    EXPECT_TRUE(facade.formSaveProfile(service));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(saved.value(QStringLiteral("name")).toString(), QStringLiteral("Nightly"));
    EXPECT_EQ(saved.value(QStringLiteral("formType")).toString(), QStringLiteral("SnippetForm"));
    file.close();
    bool countSaved = false;
    for (const QJsonValue property :
         saved.value(QStringLiteral("object")).toObject().value(QStringLiteral("properties")).toArray()) {
        const QJsonObject entry = property.toObject();
        if (entry.value(QStringLiteral("number")).toInt() == FormPCount)
            countSaved = entry.value(QStringLiteral("value")).toInt() == 8;
    }
    EXPECT_TRUE(countSaved);
    facade.deleteFormService(service);

    // Another window of the form type lists it and loads it into its copy.
    void *other = fixtures().createObject(DesignedType, project, FormPChildren);
    write(other, FormPName, "Other");
    service = openService(other);
    form = facade.obtainFormServiceCMFormRef(service);
    listed = objects(form, PFormProfiles);
    ASSERT_EQ(listed.size(), 1u);
    dirtyCalls.clear();
    facade.designFormSetDirtyObjectUpdatedCallback(service, &recordDirty);
    ASSERT_TRUE(facade.formLoadProfile(service, listed[0], QString()));
    dirty = facade.designFormGetDirtyObjectRef(service);
    EXPECT_EQ(number(dirty, FormPCount), 8);
    EXPECT_EQ(text(dirty, FormPName), "Orders");
    EXPECT_EQ(kor::objectGetParent(dirty), project);
    ASSERT_EQ(dirtyCalls.waitFor(1).size(), 1u);
    EXPECT_EQ(dirtyCalls.waitFor(1)[0].dirty, dirty);
    // ... or straight from its file.
    write(dirty, FormPCount, 0);
    ASSERT_TRUE(facade.formLoadProfile(service, nullptr, path));
    EXPECT_EQ(number(facade.designFormGetDirtyObjectRef(service), FormPCount), 8);

    // Deleting takes the file and the listing.
    void *action = facade.variantMapCreate();
    facade.variantMapSet(action, QStringLiteral("Action"), facade.variantCreateString(QStringLiteral("DeleteProfile")));
    facade.variantMapSet(action, QStringLiteral("Profile"),
                         facade.variantCreateWeakPointer(objects(form, PFormProfiles)[0]));
    facade.formPerformActionWithMap(service, action, QString());
    facade.variantMapDelete(action);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(objects(form, PFormProfiles).empty());
    EXPECT_EQ(kor::objectReadObject(Scope(context, form, false), PFormCurrentProfile, -1), nullptr);
    shownErrors.clear();
    EXPECT_FALSE(facade.formLoadProfile(service, nullptr, path));
    EXPECT_FALSE(facade.formSaveProfile(service));
    EXPECT_EQ(shownErrors.size(), 2u);
    facade.deleteFormService(service);
}

TEST_F(FormServicesTest, AProfileOfAnotherFormTypeOrKindIsNotLoaded)
{
    registerErrorBox(&recordError);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    facade.optionsSetStringProperty(facade.getOptions(), ProductLineProfilePath, folder.path());

    void *service = openService(original);
    ASSERT_TRUE(facade.formSaveAsNewProfile(service, QStringLiteral("A/B: C")));
    const QString path = QDir(folder.filePath(QStringLiteral("SnippetForm"))).filePath(QStringLiteral("A_B_ C.json"));
    ASSERT_TRUE(QFile::exists(path));
    facade.deleteFormService(service);

    // Another form type neither lists nor loads it.
    service = facade.createFormService(FormTypeImport);
    facade.designFormPrepareExistingObject(service, original);
    facade.openFormService(service);
    EXPECT_TRUE(objects(facade.obtainFormServiceCMFormRef(service), PFormProfiles).empty());
    EXPECT_FALSE(facade.formLoadProfile(service, nullptr, path));
    facade.deleteFormService(service);

    // A working copy of another kind does not take it.
    service = facade.createFormService(FormTypeSnippetForm);
    facade.designFormPrepareNewObject(service, project, ItemType);
    facade.openFormService(service);
    shownErrors.clear();
    EXPECT_FALSE(facade.formLoadProfile(service, nullptr, path));
    EXPECT_EQ(shownErrors.size(), 1u);
    facade.deleteFormService(service);
}

// ---- Marshalling --------------------------------------------------------------------------------

struct FormsSeen {
    const char *nextText = nullptr;
    const char *nameAddress = nullptr;
    std::vector<char *> freed;
};
FormsSeen formsSeen;

char *formsHandOut(const char *text)
{
    if (!text)
        return nullptr;
    auto *copy = static_cast<char *>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

void formsRecordFree(char *text)
{
    formsSeen.freed.push_back(text);
    std::free(text);
}

class FormMarshallingTest : public ::testing::Test {
protected:
    void SetUp() override { formsSeen = FormsSeen(); }
    TCCZelmora facade;
    EntrySwap<kor::stringFree_t> freeSwap{kor::stringFree, &formsRecordFree};
};

TEST_F(FormMarshallingTest, PropertySetsKeepOrdinals0To255AndFreeTheText)
{
    EntrySwap<kor::designFormObtainProperties_General_t> swap(
        kor::designFormObtainProperties_General,
        [](void *, void *, std::uint32_t, char **numbers) { *numbers = formsHandOut(formsSeen.nextText); });
    formsSeen.nextText = "1,3,400";
    TCCZelmora::TPropertySet expected;
    expected.set(1).set(3);
    EXPECT_EQ(facade.designFormObtainProperties_General(nullptr, Query), expected);
    formsSeen.nextText = nullptr;
    EXPECT_TRUE(facade.designFormObtainProperties_General(nullptr, Query).none());
    EXPECT_EQ(formsSeen.freed.size(), 2u);
    EXPECT_EQ(formsSeen.freed.back(), nullptr);
}

TEST_F(FormMarshallingTest, ObtainSqlPassesAZeroByteForAnEmptyNameAndKeepsTheBytes)
{
    EntrySwap<kor::designFormObtainSQL_t> swap(
        kor::designFormObtainSQL, [](void *, void *, ZBool, const char *newName, char **sql) {
            formsSeen.nameAddress = newName;
            *sql = formsHandOut("SELECT '\xE9\xFF'");
        });
    const QByteArray sql = facade.designFormObtainSQL(nullptr, false, QString());
    ASSERT_NE(formsSeen.nameAddress, nullptr);
    EXPECT_EQ(*formsSeen.nameAddress, '\0');
    EXPECT_EQ(sql, QByteArray("SELECT '\xE9\xFF'"));
    EXPECT_EQ(formsSeen.freed.size(), 1u);
}

TEST_F(FormMarshallingTest, AConcatenatedTextThatDoesNotComeIsEmptyAndNilIsFreed)
{
    EntrySwap<kor::designFormObtainConcatedPropertiesString_t> swap(
        kor::designFormObtainConcatedPropertiesString, [](void *, std::int32_t, std::int32_t, char **) {});
    EXPECT_EQ(facade.designFormObtainConcatedPropertiesString(nullptr, 2, 1), QString());
    ASSERT_EQ(formsSeen.freed.size(), 1u);
    EXPECT_EQ(formsSeen.freed[0], nullptr);
}

TEST_F(FormMarshallingTest, HandedOverTextsReachTheCallerUnconvertedAndUnfreed)
{
    EntrySwap<kor::designFormObtainQueryScript_t> swap(
        kor::designFormObtainQueryScript,
        [](void *, void *, std::int32_t, ZBool, char **script) { *script = formsHandOut("db.c.find()"); });
    char *script = facade.designFormObtainQueryScript(nullptr, 0, true);
    ASSERT_NE(script, nullptr);
    EXPECT_STREQ(script, "db.c.find()");
    EXPECT_TRUE(formsSeen.freed.empty());
    std::free(script);
}

} // namespace
