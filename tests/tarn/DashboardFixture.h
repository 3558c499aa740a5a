// A loaded libtarn with one workspace and one dashboard, for the dashboard
// tests: the entries by name, a libkor pointer-list stand-in and direct
// access to the libzdrawing pages behind the page diagrams.
#pragma once

#include "TarnAbi.h"
#include "ZDrawingApi.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

namespace dashtest {

// Loads three libraries from the program's own folder and lets tests reach their entries by name
// at run time. libraries() opens them once, on first use; tarn(), meru() and zdraw() look symbols
// up in them, and call() adds a check for a missing libtarn entry. Around each test, SetUp creates
// a workspace and obtains a dashboard from it, and TearDown frees the workspace. The page helpers
// work on these two handles, so they can be used only after SetUp has succeeded.
inline void *openFromProgramFolder(const char *name)
{
    const QByteArray path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)).toUtf8();
    return dlopen(path.constData(), RTLD_NOW | RTLD_GLOBAL);
}

// Members are initialised in the order they are declared, so reordering them changes the order in
// which the libraries are loaded.
struct Libraries {
    void *meru = openFromProgramFolder("libmeru.so"); // first: libtarn uses the loaded copy
    void *tarn = openFromProgramFolder("libtarn.so");
    void *zdrawing = openFromProgramFolder("libzdrawing.so");
};

inline const Libraries &libraries()
{
    static const Libraries loaded;
    return loaded;
}

// The cast is unchecked: F must match the entry's real signature, and an unknown name gives a null
// pointer that the caller would then call.
template <class F> F tarn(const char *name) { return reinterpret_cast<F>(dlsym(libraries().tarn, name)); }
template <class F> F meru(const char *name) { return reinterpret_cast<F>(dlsym(libraries().meru, name)); }
template <class F> F zdraw(const char *name) { return reinterpret_cast<F>(dlsym(libraries().zdrawing, name)); }

// Calls an entry by name with the arguments given.
template <class R = void, class... A> R call(const char *name, A... args)
{
    // The function type comes from the deduced argument types and no prototype converts them. That
    // is why callers cast to void *, ZBool or std::int32_t.
    auto f = tarn<R (*)(A...)>(name);
    EXPECT_NE(f, nullptr) << name;
    if constexpr (std::is_void_v<R>) {
        if (f)
            f(args...);
    } else {
        // A missing entry fails the test and yields a zero value, such as nullptr or 0, so that
        // the test can go on.
        return f ? f(args...) : R{};
    }
}

// A libkor pointer list stand-in.
using List = std::vector<void *>;
inline std::int32_t listCount(void *list) { return std::int32_t(static_cast<List *>(list)->size()); }
inline void *listItem(void *list, std::int32_t index) { return (*static_cast<List *>(list))[std::size_t(index)]; }

class DashboardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(libraries().meru, nullptr) << dlerror();
        ASSERT_NE(libraries().tarn, nullptr) << dlerror();
        ASSERT_NE(libraries().zdrawing, nullptr) << dlerror();
        // Members not listed here are zero, so this workspace is given no chartName service.
        TDVKorServices services{sizeof(TDVKorServices), &listCount, &listItem};
        workspace = call<void *>("dv_korWorkspaceCreate", static_cast<const TDVKorServices *>(&services));
        ASSERT_NE(workspace, nullptr);
        dashboard = call<void *>("dv_korDashboardObtain", workspace, static_cast<void *>(&coreDashboard));
        ASSERT_NE(dashboard, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped early, when there may be no workspace yet.
        if (workspace)
            call("dv_korWorkspaceFree", workspace);
    }

    std::int32_t pageCount() { return call<std::int32_t>("dv_obtainPageDiagramsCount", dashboard); }
    void *page(std::int32_t index) { return call<void *>("dv_obtainPageDiagramAtIndex", dashboard, index); }
    std::vector<void *> pages()
    {
        std::vector<void *> all;
        for (std::int32_t i = 0; i < pageCount(); ++i)
            all.push_back(page(i));
        return all;
    }
    void *currentPage() { return call<void *>("dv_korDashboardObtainDiagram", workspace, static_cast<void *>(&coreDashboard)); }
    std::int32_t indexOf(void *diagram) { return call<std::int32_t>("dv_indexOfDiagram", dashboard, diagram); }
    void addPage(std::int32_t index) { call("dv_addNewDashboardPageDiagram", dashboard, currentPage(), index); }
    // A dashboard of n pages.
    void makePages(std::int32_t n)
    {
        // Appends at the end until there are n pages; a dashboard that already has n or more is
        // left as it is.
        while (pageCount() < n)
            addPage(pageCount());
    }

    // A plain rectangle straight through libzdrawing.
    void *addRectangle(void *diagram, ZDrawRect bounds)
    {
        return zdraw<void *(*)(void *, void *, std::int32_t, std::int32_t, std::int32_t, const ZDrawRect *)>(
            "zdraw_api_createObject")(diagram, nullptr, -1, ZDrawKindRectangle, 0, &bounds);
    }
    std::int32_t objectCount(void *diagram)
    {
        return call<std::int32_t>("dv_getNumberOfDashboardObjectForDiagram", dashboard, diagram);
    }

    void *workspace = nullptr;
    void *dashboard = nullptr;
    int coreDashboard = 0; // its address stands in for the core handle
};

} // namespace dashtest
