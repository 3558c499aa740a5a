// The object tree of libzdrawing: pages, their objects in z-order, the rules
// for selection, locking, naming and restacking, and the live-handle registry
// that lets every entry refuse a stale handle instead of touching freed
// memory.
#pragma once

#include "ZDrawingApi.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zdraw {

// Names are short labels in a list; a longer one is refused, not cut.
constexpr qsizetype MaxNameLength = 256;

struct DrawPage;

struct DrawObject {
    DrawPage *page = nullptr;
    DrawObject *parent = nullptr; // nil at the page's top level
    std::int32_t kind = ZDrawKindNone;
    std::int32_t subKind = 0;
    QString name;        // unique on its page
    QString displayName; // empty: the name is shown
    ZDrawRect bounds{0, 0, 0, 0};
    bool locked = false;
    bool visible = true;
    bool spotlighted = false;
    bool selected = false;
    QByteArray payload;
    std::vector<std::unique_ptr<DrawObject>> children; // z-order, bottom first
};

using ObjectList = std::vector<std::unique_ptr<DrawObject>>;

struct DrawPage {
    const void *key = nullptr;
    double width = 0;
    double height = 0;
    ObjectList objects; // top level, bottom first
};

// What one call changed, posted to the sink once after the lock is released.
class Notice {
public:
    void add(void *page, std::uint32_t changes, void *object = nullptr);
    // Calls the sink when something changed; the sink is read under the lock
    // by the library and handed in here.
    void post(ZDrawChangeSink sink, void *userData) const;
    std::uint32_t changes() const { return m_changes; }

private:
    void *m_page = nullptr;
    void *m_object = nullptr;
    bool m_manyObjects = false;
    std::uint32_t m_changes = 0;
};

bool holdsObjects(std::int32_t kind);
bool validKind(std::int32_t kind, std::int32_t subKind);
// The name an object of this kind starts from ("Rectangle", "Right Triangle").
QString kindBaseName(std::int32_t kind, std::int32_t subKind);
// Strict UTF-8 (a nil text is refused).
bool decodeUtf8(const char *text, std::size_t length, QString &out);
// A copy of the text in memory that zdraw_freeString releases.
char *handOut(const QByteArray &text);
void freeHandedOut(char *text);

// The one store of the library. The exports hold mutex() around every use
// (EntryGuard.h) and post the collected notice after releasing it; only
// setSink and postNotice take the lock themselves.
class DrawStore {
public:
    static DrawStore &instance();

    void setSink(ZDrawChangeSink sink, void *userData);
    void postNotice(const Notice &notice);

    // ---- handles
    DrawPage *page(const void *pageOrKey);
    DrawObject *object(const void *handle);                      // any live object
    DrawObject *objectOn(DrawPage *page, const void *handle);    // live and on that page
    bool parentSlot(DrawPage *page, const void *parent, ObjectList *&list, DrawObject *&parentObject);

    // ---- pages
    DrawPage *createPage(const void *key);
    bool deletePage(void *pageOrKey);

    // ---- objects
    DrawObject *createObject(DrawPage *page, void *parent, std::int32_t index, std::int32_t kind,
                             std::int32_t subKind, const ZDrawRect *bounds, Notice &notice);
    void deleteObject(DrawObject *object, Notice &notice);
    static ObjectList &siblings(DrawObject *object);
    static std::int32_t indexOf(DrawObject *object);
    static bool effectivelyLocked(const DrawObject *object);
    static bool ancestorSelected(const DrawObject *object);
    static bool holdsLocked(const DrawObject *object); // a locked object inside
    static QString shownName(const DrawObject *object);

    // ---- rules behind the entries
    bool isRenamable(const DrawObject *object) const;
    bool isLockable(const DrawObject *object) const;
    bool setName(DrawObject *object, const QString &name, Notice &notice);
    bool setDisplayName(DrawObject *object, const QString &name, Notice &notice);
    bool setSelected(DrawObject *object, bool wanted, Notice &notice);
    bool setLocked(DrawObject *object, bool locked, Notice &notice);
    bool setSpotlighted(DrawObject *object, bool on, Notice &notice);
    void clearSpotlight(DrawPage *page, Notice &notice);
    void selectAll(DrawPage *page, Notice &notice);
    void unselectAll(DrawPage *page, Notice &notice);
    std::vector<DrawObject *> selectedObjects(DrawPage *page) const;
    bool selectedReorderable(DrawPage *page, const void *parent, std::int32_t index);
    bool externalReorderable(DrawPage *page, const void *parent, std::int32_t index);
    void moveSelected(DrawPage *page, const void *parent, std::int32_t index, Notice &notice);
    void bringSelectedTo(DrawPage *page, bool front, Notice &notice);
    void deleteSelected(DrawPage *page, bool force, Notice &notice);

    bool nameTaken(const DrawPage *page, const QString &name, const DrawObject *except = nullptr) const;
    QString freeName(const DrawPage *page, std::int32_t kind, std::int32_t subKind) const;

    // Registers (or forgets) an object and everything inside it.
    void adopt(DrawObject *object, DrawPage *page, DrawObject *parent);
    void forget(DrawObject *object);
    // Replaces the page's objects with `objects` (already checked).
    void replaceObjects(DrawPage *page, ObjectList objects);
    // Inserts `moved` into `list` before the first child at or after index
    // that is not in `moved`, keeping their order.
    static void insertAt(ObjectList &list, std::int32_t index, std::vector<std::unique_ptr<DrawObject>> moved,
                         DrawObject *parent);

    std::recursive_mutex &mutex() { return m_mutex; }

private:
    std::recursive_mutex m_mutex;
    std::unordered_set<const void *> m_objects;
    std::unordered_map<const void *, std::unique_ptr<DrawPage>> m_pages; // by page handle
    std::unordered_map<const void *, DrawPage *> m_keys;
    ZDrawChangeSink m_sink = nullptr;
    void *m_sinkData = nullptr;
};

// Calls fn(object) for every object of the list and below, in tree order.
template <class F> void walk(const ObjectList &list, F &&fn)
{
    for (const auto &child : list) {
        fn(child.get());
        walk(child->children, fn);
    }
}

} // namespace zdraw
