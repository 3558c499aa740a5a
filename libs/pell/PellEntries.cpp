// The entries of libpell and its exported entry table. Each entry checks its
// handles and hands the work to the usage store; nothing is thrown out.
#include "UsageStore.h"

#include "ZAbi.h"

#include <memory>
#include <mutex>
#include <set>

// Declares the listed entries with C linkage ahead of their definitions; the same list is included
// again below to fill the table.
#define ZENTRY(position, ordinal, result, name, params) extern "C" result pell_##name params;
#include "PellEntries.inc"
#undef ZENTRY

namespace {

struct PropertySet {
    pell::PropertyMap values;
};

struct RecordList {
    QList<pell::RunRecord> records;
};

// The handles handed out and not yet returned; anything else is ignored.
std::mutex handleLock;
// Holds addresses only and is guarded by handleLock. Handles are compared here before they are
// cast or read, so a stale or foreign pointer is not dereferenced to find out.
std::set<const void *> liveHandles;

template <class T> T *adopt(T *object)
{
    std::lock_guard locker(handleLock);
    liveHandles.insert(object);
    return object;
}

// The lock covers the lookup alone, not the use of the object that follows, so a caller must not
// give a handle back while another thread still works with it.
template <class T> T *lookUp(void *handle)
{
    std::lock_guard locker(handleLock);
    return liveHandles.count(handle) ? static_cast<T *>(handle) : nullptr;
}

// Takes the handle back from the caller; nil when it is not a live one.
template <class T> T *release(void *handle)
{
    // erase answers 1 the first time and 0 after that, so returning the same handle twice frees it
    // once.
    std::lock_guard locker(handleLock);
    return liveHandles.erase(handle) ? static_cast<T *>(handle) : nullptr;
}

// An exception must not cross the C boundary. Results are declared outside the work with a neutral
// value, which is what the caller gets when the work throws.
template <class Work> void guarded(Work work)
{
    try {
        work();
    } catch (...) {
    }
}

pell::UsageStore &store() { return pell::UsageStore::instance(); }

void *newRecordList(QList<pell::RunRecord> records)
{
    void *list = nullptr;
    guarded([&] { list = adopt(new RecordList{std::move(records)}); });
    return list;
}

} // namespace

extern "C" {

void *pell_statObtainPropertySet()
{
    void *set = nullptr;
    guarded([&] { set = adopt(new PropertySet); });
    return set;
}

void pell_statSetProperty(void *propertySet, const char *key, const char *value)
{
    guarded([&] {
        // A null value is stored as an empty text, a null key is ignored, and a repeated key
        // replaces the earlier value.
        if (PropertySet *set = lookUp<PropertySet>(propertySet); set && key)
            set->values.insert(QByteArray(key), QByteArray(value ? value : ""));
    });
}

void pell_statReserved2() {}
void pell_statReserved3() {}
void pell_statReserved4() {}
void pell_statReserved5() {}
void pell_statReserved13() {}

void pell_statInitialize()
{
    guarded([] { store().beginRun(); });
}

void pell_statApplySettings(void *propertySet)
{
    guarded([&] {
        // The entry takes the property set over: the handle is dead from here on, and unique_ptr
        // frees the set even if the store throws. The caller must not use or free it afterwards.
        std::unique_ptr<PropertySet> set(release<PropertySet>(propertySet));
        if (set)
            store().applySettings(set->values);
    });
}

void pell_statSetShareUsageData(ZBool share)
{
    guarded([&] { store().setShareUsageData(share != 0); });
}

void pell_statFinalize(std::int32_t)
{
    guarded([] { store().finishRun(); });
}

void pell_statFormOpened(void *)
{
    guarded([] { store().formOpened(); });
}

void pell_statFormClosed(void *)
{
    guarded([] { store().formClosed(); });
}

void pell_statSetApplicationProperties(void *, void *propertySet, std::int32_t)
{
    guarded([&] {
        std::unique_ptr<PropertySet> set(release<PropertySet>(propertySet));
        if (set)
            store().setApplicationProperties(set->values);
    });
}

void pell_statSendEvent(void *, const char *eventName, std::int32_t, std::int32_t)
{
    guarded([&] {
        // Null and empty names are dropped here, before the store would open a run for them.
        if (eventName && *eventName)
            store().recordEvent(QByteArray(eventName));
    });
}

void *pell_statObtainCurrentData()
{
    void *list = nullptr;
    // The list is a snapshot; events recorded later do not show in it, and the caller returns it
    // through pell_statFreeData.
    guarded([&] { list = newRecordList(store().currentRun()); });
    return list;
}

void *pell_statObtainHistory()
{
    void *list = nullptr;
    guarded([&] { list = newRecordList(store().history()); });
    return list;
}

std::int32_t pell_statDataCount(void *records)
{
    std::int32_t count = 0;
    guarded([&] {
        if (RecordList *list = lookUp<RecordList>(records))
            count = static_cast<std::int32_t>(list->records.size());
    });
    return count;
}

void pell_statDataItem(void *records, std::int32_t index, const char **label, const char **data)
{
    // Both outputs are cleared first, so a bad handle or index leaves null rather than an old
    // pointer. Either output may itself be null.
    if (label)
        *label = nullptr;
    if (data)
        *data = nullptr;
    guarded([&] {
        RecordList *list = lookUp<RecordList>(records);
        if (!list || index < 0 || index >= list->records.size())
            return;
        const pell::RunRecord &record = list->records.at(index);
        if (label)
            *label = record.label.constData();
        // The pointers lead into the list's own byte arrays and end with pell_statFreeData.
        if (data)
            *data = record.data.constData();
    });
}

void pell_statFreeData(void *records)
{
    // An unknown handle gives null, which delete accepts.
    guarded([&] { delete release<RecordList>(records); });
}

} // extern "C"

namespace {

const ZEntryRow rows[] = {
#define ZENTRY(position, ordinal, result, name, params) \
    ZABI_TABLE_ROW(pell_, position, ordinal, result, name, params)
#include "PellEntries.inc"
#undef ZENTRY
};

} // namespace

ZABI_EXPORT_ENTRY_TABLE(rows)
