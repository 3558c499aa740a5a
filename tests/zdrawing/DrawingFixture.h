// The real libzdrawing, loaded through the program's loader, with the exports
// that the charts library uses bound beside it, a fresh page per test and a
// recorder of change notices.
#pragma once

#include "libzdrawing.h"

#include "ZDrawingApi.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

#define ZDRAWING_API_NAMES(X)                                                                                    \
    X(zdraw_api_setChangeSink) X(zdraw_api_createPage) X(zdraw_api_findPage) X(zdraw_api_deletePage)            \
    X(zdraw_api_pageSetSize) X(zdraw_api_createObject) X(zdraw_api_deleteObject)                                 \
    X(zdraw_api_objectObtainParent) X(zdraw_api_objectObtainIndex) X(zdraw_api_objectSetBounds)                  \
    X(zdraw_api_objectObtainBounds) X(zdraw_api_objectSetVisible) X(zdraw_api_objectSetSpotlighted)              \
    X(zdraw_api_objectSetPayload) X(zdraw_api_objectObtainPayload) X(zdraw_api_obtainSelectedCount)              \
    X(zdraw_api_obtainSelectedObject) X(zdraw_api_bringSelectedObjectsTo) X(zdraw_api_pageToJson)                \
    X(zdraw_api_pageLoadJson) X(zdraw_api_selectedObjectsToJson) X(zdraw_api_pasteObjectsJson)

struct DrawingApi {
#define ZDRAWING_API_MEMBER(name) decltype(&::name) name = nullptr;
    ZDRAWING_API_NAMES(ZDRAWING_API_MEMBER)
#undef ZDRAWING_API_MEMBER
    // Binds from the library the program's loader holds; false when one is missing.
    bool bind(void *handle);
};

struct Notice {
    void *page;
    std::uint32_t changes;
    void *object;
};

class DrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new object on top of `parent` (nil: the page).
    void *add(std::int32_t kind, void *parent = nullptr, std::int32_t subKind = 0);
    // The page or a parent as "A G(B C) E", display names in z-order.
    QString tree(void *parent = nullptr) const;
    QString displayName(void *object) const;
    // The handle whose display name is `name`, searched through the page.
    void *find(const QString &name, void *parent = nullptr) const;
    // Selects exactly these objects; each must be accepted.
    void select(std::initializer_list<void *> objects);
    QString pageJson() const;

    static DrawingApi api;
    void *page = nullptr;
    std::vector<Notice> notices;
};
