/*
 * Registers the property layouts of filters, sorts, projections and their lists with the object
 * store, and keeps objects alive for callers that hold nothing but a raw pointer. Two process-wide
 * tables, each with its own mutex, carry the state: the layouts as registered, and the held
 * objects keyed by address. A list is made by describing the kinds first, creating the object and
 * parking its shared pointer under its address. That address is the handle, and releaseInstance
 * takes it back to drop the table's reference.
 */
#include "FilterKinds.h"

#include "KorInterface.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace korlib::filters {

namespace {

using namespace libkorInterface;
using K = PropertyKind;

std::map<std::uint32_t, ObjectKind> wantedKinds()
{
    std::map<std::uint32_t, ObjectKind> wanted;
    wanted.emplace(Filters, ObjectKind{{{FiltersPropertyFilters, K::ObjectList}}, {}, {}});
    ObjectKind filter{{{FilterPropertyValue1, K::Text},
                       {FilterPropertyValue2, K::Text},
                       {FilterPropertyCriteria, K::Int32},
                       {FilterPropertyFieldName, K::Text},
                       {FilterPropertyFieldType, K::Int32},
                       {FilterPropertyOperator, K::Int32},
                       {FilterPropertyEnable, K::Bool},
                       {FilterPropertyNegate, K::Bool},
                       {FilterPropertyValueType, K::Int32},
                       {FilterPropertyTagGroup, K::Text},
                       {FilterPropertyDynamicDateTime, K::Int32},
                       {FilterPropertyDynamicDateTimeUnit, K::Int32},
                       {FilterPropertyChildFilters, K::ObjectList}},
                      {},
                      {}};
    // A new condition is an enabled "equal" test on a text field.
    filter.newValues = {{FilterPropertyEnable, true},
                        {FilterPropertyCriteria, std::int32_t(FilterCriteriaEqual)},
                        {FilterPropertyFieldType, std::int32_t(DatasetFieldTypeString)},
                        {FilterPropertyValueType, std::int32_t(fvtString)}};
    wanted.emplace(Filter, std::move(filter));
    wanted.emplace(Sorts, ObjectKind{{{SortsPropertySorts, K::ObjectList}}, {}, {}});
    ObjectKind sort{{{SortPropertyFieldName, K::Text},
                     {SortPropertySortType, K::Int32},
                     {SortPropertyIsCustom, K::Bool},
                     {SortPropertyEnable, K::Bool},
                     {SortPropertySubInfo, K::Text}},
                    {},
                    {}};
    // Only the enabled flag gets a starting value here; the sort direction is left to whoever
    // fills the item in.
    sort.newValues = {{SortPropertyEnable, true}};
    wanted.emplace(Sort, std::move(sort));
    wanted.emplace(Projections, ObjectKind{{{ProjectionsPropertyProjections, K::ObjectList},
                                            {ProjectionsPropertyProjectionType, K::Int32},
                                            {ProjectionsPropertyExcludeUnderScoreID, K::Bool}},
                                           {},
                                           {}});
    ObjectKind projection{{{ProjectionPropertyFieldName, K::Text},
                           {ProjectionPropertyIsCustom, K::Bool},
                           {ProjectionPropertyEnable, K::Bool}},
                          {},
                          {}};
    projection.newValues = {{ProjectionPropertyEnable, true}};
    wanted.emplace(Projection, std::move(projection));
    return wanted;
}

// The layouts as the registry handed them back after define, not as wantedKinds built them.
// Keeping these exact pointers lets ensureKinds notice a foreign definition by comparing
// addresses.
struct Described {
    std::mutex lock;
    std::map<std::uint32_t, std::shared_ptr<const ObjectKind>> kinds;
};

Described &described()
{
    static Described made;
    return made;
}

struct Instances {
    std::mutex lock;
    std::unordered_map<const void *, std::shared_ptr<KorObject>> held;
};

Instances &instances()
{
    static Instances made;
    return made;
}

} // namespace

// The first call defines everything and remembers the resulting pointers; later calls only compare
// them with the registry. The lock is held throughout, so two threads cannot both find the table
// empty and define twice.
void ensureKinds()
{
    Described &made = described();
    std::lock_guard locker(made.lock);
    if (made.kinds.empty()) {
        for (auto &[type, kind] : wantedKinds()) {
            kinds::define(type, std::move(kind));
            made.kinds[type] = kinds::of(type);
        }
        return;
    }
    for (auto &[type, kind] : made.kinds) {
        if (kinds::of(type) != kind) {
            // The remembered layout is const and shared, so a copy is handed over. The new pointer
            // must then be stored, or the comparison would fail again on the next call and define
            // the type once more.
            kinds::define(type, ObjectKind(*kind));
            kind = kinds::of(type);
        }
    }
}

bool isListType(std::uint32_t type) { return type == Filters || type == Sorts || type == Projections; }

void *createInstance(std::uint32_t type)
{
    if (!isListType(type))
        return nullptr;
    ensureKinds();
    std::shared_ptr<KorObject> object = ObjectStore::create(type, nullptr);
    // The address is read before the shared pointer is moved into the table, as the moved-from
    // pointer is empty afterwards.
    void *handle = object.get();
    Instances &all = instances();
    std::lock_guard locker(all.lock);
    all.held.emplace(handle, std::move(object));
    return handle;
}

void *holdInstance(std::shared_ptr<KorObject> object)
{
    if (!object)
        return nullptr;
    void *handle = object.get();
    Instances &all = instances();
    std::lock_guard locker(all.lock);
    // An address already in the table is left as it is: holding the same object twice makes one
    // entry, and a single release ends it.
    all.held.emplace(handle, std::move(object));
    return handle;
}

void releaseInstance(void *instance)
{
    // Declared outside the locked block so that the last reference may die after the mutex is
    // free. Destroying an object can take a whole tree of children with it.
    std::shared_ptr<KorObject> released;
    {
        Instances &all = instances();
        std::lock_guard locker(all.lock);
        const auto found = all.held.find(instance);
        if (found == all.held.end())
            return;
        released = std::move(found->second);
        all.held.erase(found);
    }
    // The object (and every item in its lists) goes here, outside the lock.
}

} // namespace korlib::filters
