/*
 * Loads the real drawing library once per suite, binds the test-side exports into one shared table
 * and gives each test its own page, with change notices collected in a vector. Order matters: the
 * table must be bound before a test's setup creates its page through it, and the page goes before
 * the library is unloaded. The helpers build, walk, search and select objects through library
 * calls alone, so the strings the tests compare are the library's own answers.
 */
#include "DrawingFixture.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <dlfcn.h>

using namespace zplatform;

DrawingApi DrawingTest::api;

bool DrawingApi::bind(void *handle)
{
    // Lookup carries on after a missing name, so the other pointers still get bound; a null handle
    // leaves them null and gives false.
    bool all = handle != nullptr;
#define ZDRAWING_API_BIND(name)                                                                     \
    name = handle ? reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)) : nullptr;            \
    all = all && name != nullptr;
    ZDRAWING_API_NAMES(ZDRAWING_API_BIND)
#undef ZDRAWING_API_BIND
    return all;
}

namespace {

void record(void *userData, void *page, std::uint32_t changes, void *object)
{
    static_cast<std::vector<Notice> *>(userData)->push_back({page, changes, object});
}

} // namespace

void DrawingTest::SetUpTestSuite()
{
    QStringList boxes;
    // Texts are collected so that a failed load explains itself in the assertion below. The hook
    // refers to a local, so it has to be removed before this function returns.
    SetMessageDialogHook([&](MessageType, const QString &text, unsigned) {
        boxes << text;
        return int(mrOk);
    });
    LoadLibzdrawing();
    SetMessageDialogHook({});
    ASSERT_EQ(LibzdrawingLoadStatus(), zplatform::LoadStatusLoaded) << boxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(api.bind(LibzdrawingHandle()));
}

void DrawingTest::TearDownTestSuite()
{
    // The pointers lead into the library, so they are reset before it is unloaded.
    api = {};
    UnloadLibzdrawing();
}

void DrawingTest::SetUp()
{
    ASSERT_NE(api.zdraw_api_createPage, nullptr);
    page = api.zdraw_api_createPage(nullptr);
    ASSERT_NE(page, nullptr);
    api.zdraw_api_setChangeSink(record, &notices);
}

void DrawingTest::TearDown()
{
    // GoogleTest runs this even when SetUp stopped at its first assertion, and then the table may
    // be empty.
    if (api.zdraw_api_setChangeSink) {
        api.zdraw_api_setChangeSink(nullptr, nullptr);
        api.zdraw_api_deletePage(page);
    }
}

void *DrawingTest::add(std::int32_t kind, void *parent, std::int32_t subKind)
{
    void *object = api.zdraw_api_createObject(page, parent, -1, kind, subKind, nullptr);
    EXPECT_NE(object, nullptr) << "kind " << kind;
    return object;
}

QString DrawingTest::displayName(void *object) const
{
    char *text = nullptr;
    zdrawing::zdraw_objectObtainDisplayName(object, &text);
    const QString name = text ? QString::fromUtf8(text) : QStringLiteral("<nil>");
    zdrawing::zdraw_freeString(text);
    return name;
}

QString DrawingTest::tree(void *parent) const
{
    QStringList parts;
    const std::int32_t count = zdrawing::zdraw_obtainObjectListCount(page, parent);
    for (std::int32_t i = 0; i < count; ++i) {
        void *object = zdrawing::zdraw_obtainObjectListObject(page, parent, i);
        QString part = displayName(object);
        const std::int32_t kind = zdrawing::zdraw_objectObtainObjectType(object);
        if (kind == ZDrawKindGroup || kind == ZDrawKindContainer || kind == ZDrawKindTileLayer)
            part += QLatin1Char('(') + tree(object) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Searches depth first from the bottom, so with repeated display names the first one met wins, a
// parent before its children.
void *DrawingTest::find(const QString &name, void *parent) const
{
    const std::int32_t count = zdrawing::zdraw_obtainObjectListCount(page, parent);
    for (std::int32_t i = 0; i < count; ++i) {
        void *object = zdrawing::zdraw_obtainObjectListObject(page, parent, i);
        if (displayName(object) == name)
            return object;
        if (void *inside = find(name, object))
            return inside;
    }
    return nullptr;
}

void DrawingTest::select(std::initializer_list<void *> objects)
{
    zdrawing::zdraw_unselectAllObjects(page);
    for (void *object : objects) {
        ZBool wanted = 1;
        zdrawing::zdraw_objectSetSelected(page, object, &wanted);
        EXPECT_EQ(wanted, 1) << displayName(object).toStdString();
    }
}

QString DrawingTest::pageJson() const
{
    char *text = nullptr;
    EXPECT_EQ(api.zdraw_api_pageToJson(page, &text), 1);
    const QString json = QString::fromUtf8(text);
    zdrawing::zdraw_freeString(text);
    return json;
}
