#include "FindBuilderObject.h"

#include "KorInterface.h"
#include "MongoFilter.h"
#include "drivers/BsonText.h"
#include "filters/FilterKinds.h"
#include "filters/FilterScript.h"
#include "forms/FormTypes.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <mutex>
#include <shared_mutex>
#include <variant>

namespace korlib::pipeline::findbuilder {

namespace {

using namespace libkorInterface;
using K = PropertyKind;

void setInt64(PropertySet &set, std::int32_t number, std::int64_t value)
{
    if (StoredValue *stored = set.find(number))
        *stored = value;
}

std::int64_t int64Of(PropertySet &set, std::int32_t number)
{
    const StoredValue *stored = set.find(number);
    return stored && std::holds_alternative<std::int64_t>(*stored) ? std::get<std::int64_t>(*stored) : -1;
}

// A number of the model: what the script gave, or -1 for none; anything
// below zero that the window stored means none as well.
std::optional<std::int64_t> countOf(std::int64_t value)
{
    return value >= 0 ? std::optional<std::int64_t>(value) : std::nullopt;
}

template <class T> T valueOf(PropertySet &set, std::int32_t number, T empty)
{
    const StoredValue *stored = set.find(number);
    return stored && std::holds_alternative<T>(*stored) ? std::get<T>(*stored) : empty;
}

std::string textOf(PropertySet &set, std::int32_t number)
{
    return valueOf<StoredText>(set, number, StoredText{}).bytes;
}

// The object that property number of owner names; the caller holds the lock.
KorObject *namedObject(KorObject &owner, std::int32_t number)
{
    void *handle = valueOf<HandleRef>(owner.properties(), number, HandleRef{}).handle;
    return handle ? ObjectStore::instance().findLocked(handle) : nullptr;
}

// Makes a child of type under owner, held by the owner's list heldNumber and
// named by its handle property number.
void makeNamedChild(KorObject &owner, std::uint32_t type, std::int32_t number, std::int32_t heldNumber)
{
    std::shared_ptr<KorObject> made = ObjectStore::create(type, &owner);
    std::unique_lock locker(ObjectStore::instance().lock());
    PropertySet &set = owner.properties();
    if (auto *held = set.find(heldNumber); held && std::holds_alternative<ObjectElements>(*held))
        std::get<ObjectElements>(*held).push_back(made);
    if (auto *handle = set.find(number); handle && std::holds_alternative<HandleRef>(*handle))
        std::get<HandleRef>(*handle).handle = made.get();
}

// The JSON document of a part, or nullptr for an empty part.
drivers::Bson documentOf(const std::string &json)
{
    if (json.empty())
        return nullptr;
    std::string error;
    drivers::Bson wrapped = drivers::wrappedJsonValue(json, error);
    bson_iter_t it;
    if (!wrapped || !bson_iter_init_find(&it, wrapped.get(), "v") || !BSON_ITER_HOLDS_DOCUMENT(&it))
        return nullptr;
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    bson_iter_document(&it, &length, &data);
    return drivers::Bson(bson_new_from_data(data, length));
}

std::optional<std::int64_t> wholeNumber(const bson_iter_t &it)
{
    if (BSON_ITER_HOLDS_INT32(&it))
        return bson_iter_int32(&it);
    if (BSON_ITER_HOLDS_INT64(&it))
        return bson_iter_int64(&it);
    if (BSON_ITER_HOLDS_DOUBLE(&it)) {
        const double value = bson_iter_double(&it);
        if (value == double(std::int64_t(value)))
            return std::int64_t(value);
    }
    return std::nullopt;
}

// One key of a sort or projection the list can hold: its field name and
// the number it stands with.
struct ListEntry {
    std::string field;
    std::int64_t number;
};

// Splits a part into what a list holds (keys with the numbers accepted) and
// the rest, kept as a document of its own.
std::vector<ListEntry> split(std::string json, bool (*accepted)(std::int64_t), std::string &rest)
{
    std::vector<ListEntry> entries;
    rest.clear();
    drivers::Bson document = documentOf(json);
    if (!document)
        return entries;
    drivers::Bson kept(bson_new());
    bson_iter_t it;
    bson_iter_init(&it, document.get());
    while (bson_iter_next(&it)) {
        const std::optional<std::int64_t> number = wholeNumber(it);
        if (number && accepted(*number))
            entries.push_back({bson_iter_key(&it), *number});
        else
            bson_append_iter(kept.get(), bson_iter_key(&it), -1, &it);
    }
    if (!bson_empty(kept.get()))
        rest = drivers::relaxedJson(kept.get());
    return entries;
}

// The document of a list's entries followed by the kept rest; empty when
// there is neither.
std::string joined(const std::vector<ListEntry> &entries, const std::string &rest)
{
    drivers::Bson document(bson_new());
    for (const ListEntry &entry : entries)
        BSON_APPEND_INT32(document.get(), entry.field.c_str(), std::int32_t(entry.number));
    if (drivers::Bson kept = documentOf(rest)) {
        bson_iter_t it;
        bson_iter_init(&it, kept.get());
        while (bson_iter_next(&it))
            bson_append_iter(document.get(), bson_iter_key(&it), -1, &it);
    }
    return bson_empty(document.get()) ? std::string() : drivers::relaxedJson(document.get());
}

// Replaces the elements of a list (Sorts or Projections) with new ones of
// itemType, each written by write; the caller holds no lock.
template <class Write>
void replaceItems(KorObject &list, std::int32_t listNumber, std::uint32_t itemType, std::size_t count, Write write)
{
    ObjectElements made;
    for (std::size_t i = 0; i < count; ++i)
        made.push_back(ObjectStore::create(itemType, &list));
    ObjectElements dropped;
    std::unique_lock locker(ObjectStore::instance().lock());
    for (std::size_t i = 0; i < count; ++i)
        write(made[i]->properties(), i);
    if (auto *elements = list.properties().find(listNumber); elements && std::holds_alternative<ObjectElements>(*elements)) {
        dropped = std::move(std::get<ObjectElements>(*elements));
        *elements = std::move(made);
    }
    locker.unlock();
}

bool isDirection(std::int64_t number) { return number == 1 || number == -1; }
bool isChoice(std::int64_t number) { return number == 0 || number == 1; }

} // namespace

void ensureKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        filters::ensureKinds();
        ObjectKind builder{{{Property::Collection, K::Text},
                            {Property::Projection, K::Handle},
                            {Property::Filter, K::Handle},
                            {Property::Sort, K::Handle},
                            {Property::KeptFilter, K::Text},
                            {Property::Limit, K::Int64},
                            {Property::Skip, K::Int64},
                            {Property::HeldLists, K::ObjectList}},
                           {},
                           {}};
        builder.completeNew = [](KorObject &object) {
            makeNamedChild(object, Projections, Property::Projection, Property::HeldLists);
            makeNamedChild(object, Filters, Property::Filter, Property::HeldLists);
            makeNamedChild(object, Sorts, Property::Sort, Property::HeldLists);
            std::unique_lock locker(ObjectStore::instance().lock());
            setInt64(object.properties(), Property::Limit, -1);
            setInt64(object.properties(), Property::Skip, -1);
        };
        kinds::define(FindBuilder, std::move(builder));

        ObjectKind form{forms::formObjectProperties(), {}, {}};
        form.properties.push_back({Property::Builder, K::Handle});
        form.properties.push_back({Property::HeldBuilder, K::ObjectList});
        form.completeNew = [](KorObject &object) {
            makeNamedChild(object, FindBuilder, Property::Builder, Property::HeldBuilder);
        };
        kinds::define(FindBuilderForm, std::move(form));
    });
}

KorObject *builderOf(KorObject *formObject)
{
    if (!formObject)
        return nullptr;
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *builder = namedObject(*formObject, Property::Builder);
    return builder && builder->type() == FindBuilder ? builder : nullptr;
}

void fill(KorObject &builder, FindScript &script)
{
    KorObject *sorts = nullptr;
    KorObject *projections = nullptr;
    KorObject *filterList = nullptr;
    const std::optional<std::vector<filters::FilterCondition>> conditions =
        filterConditionsOfDocument(script.filter);
    // A listed filter is written from its list; only an empty one typed as
    // {} stays, so that find({}) is written back as it was typed.
    const std::string kept = conditions ? std::string() : script.filter;
    if (conditions && script.filter != "{}")
        script.filter.clear();
    {
        std::unique_lock locker(ObjectStore::instance().lock());
        PropertySet &set = builder.properties();
        if (StoredValue *stored = set.find(Property::Collection))
            *stored = StoredText{script.collection, false};
        setInt64(set, Property::Limit, script.limit.value_or(-1));
        setInt64(set, Property::Skip, script.skip.value_or(-1));
        if (StoredValue *stored = set.find(Property::KeptFilter))
            *stored = StoredText{kept, false};
        sorts = namedObject(builder, Property::Sort);
        projections = namedObject(builder, Property::Projection);
        filterList = namedObject(builder, Property::Filter);
    }
    if (filterList)
        filters::replaceFilterList(filterList, conditions.value_or(std::vector<filters::FilterCondition>{}));
    const std::vector<ListEntry> sortEntries = split(script.sort, isDirection, script.sort);
    if (sorts)
        replaceItems(*sorts, SortsPropertySorts, Sort, sortEntries.size(), [&](PropertySet &set, std::size_t i) {
            *set.find(SortPropertyFieldName) = StoredText{sortEntries[i].field, false};
            *set.find(SortPropertySortType) = std::int32_t(sortEntries[i].number > 0 ? cstAscending : cstDescending);
            *set.find(SortPropertyIsCustom) = true;
            *set.find(SortPropertyEnable) = true;
        });

    // A projection either names the fields it shows or those it hides; "_id"
    // hidden beside shown fields is the one mix, and has a switch of its own.
    std::vector<ListEntry> fields = split(script.projection, isChoice, script.projection);
    bool hideId = false;
    std::erase_if(fields, [&](const ListEntry &entry) {
        const bool idHidden = entry.field == "_id" && entry.number == 0;
        hideId = hideId || idHidden;
        return idHidden;
    });
    const bool exclude = !fields.empty() && fields.front().number == 0;
    std::vector<ListEntry> listed;
    std::vector<ListEntry> mixed;
    for (const ListEntry &entry : fields)
        (entry.number == (exclude ? 0 : 1) ? listed : mixed).push_back(entry);
    if (exclude && hideId)
        listed.insert(listed.begin(), {"_id", 0});
    if (!mixed.empty())
        script.projection = joined(mixed, script.projection);
    if (projections) {
        replaceItems(*projections, ProjectionsPropertyProjections, Projection, listed.size(),
                     [&](PropertySet &set, std::size_t i) {
                         *set.find(ProjectionPropertyFieldName) = StoredText{listed[i].field, false};
                         *set.find(ProjectionPropertyIsCustom) = true;
                         *set.find(ProjectionPropertyEnable) = true;
                     });
        std::unique_lock locker(ObjectStore::instance().lock());
        PropertySet &set = projections->properties();
        if (StoredValue *type = set.find(ProjectionsPropertyProjectionType))
            *type = std::int32_t(exclude ? ProjectionTypeExclude : ProjectionTypeInclude);
        if (StoredValue *id = set.find(ProjectionsPropertyExcludeUnderScoreID))
            *id = !exclude && hideId;
    }
}

std::optional<FindScript> composed(KorObject &builder, const FindScript &held, std::string &error)
{
    FindScript script = held;
    std::vector<ListEntry> sortEntries;
    std::vector<ListEntry> projectionEntries;
    std::vector<filters::FilterCondition> conditions;
    bool listed = true;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        PropertySet &set = builder.properties();
        script.collection = textOf(set, Property::Collection);
        script.limit = countOf(int64Of(set, Property::Limit));
        script.skip = countOf(int64Of(set, Property::Skip));
        if (KorObject *sorts = namedObject(builder, Property::Sort)) {
            for (const auto &item : valueOf<ObjectElements>(sorts->properties(), SortsPropertySorts, {})) {
                PropertySet &sort = item->properties();
                const std::string field = textOf(sort, SortPropertyFieldName);
                if (valueOf<bool>(sort, SortPropertyEnable, false) && !field.empty())
                    sortEntries.push_back(
                        {field, valueOf<std::int32_t>(sort, SortPropertySortType, 0) == cstDescending ? -1 : 1});
            }
        }
        if (KorObject *projections = namedObject(builder, Property::Projection)) {
            PropertySet &list = projections->properties();
            const bool exclude = valueOf<std::int32_t>(list, ProjectionsPropertyProjectionType, 0) ==
                                 std::int32_t(ProjectionTypeExclude);
            for (const auto &item : valueOf<ObjectElements>(list, ProjectionsPropertyProjections, {})) {
                PropertySet &projection = item->properties();
                const std::string field = textOf(projection, ProjectionPropertyFieldName);
                if (valueOf<bool>(projection, ProjectionPropertyEnable, false) && !field.empty())
                    projectionEntries.push_back({field, exclude ? 0 : 1});
            }
            if (!exclude && valueOf<bool>(list, ProjectionsPropertyExcludeUnderScoreID, false))
                projectionEntries.push_back({"_id", 0});
        }
        listed = textOf(set, Property::KeptFilter).empty();
        if (KorObject *filterList = namedObject(builder, Property::Filter); filterList && listed)
            conditions = filters::readFilterList(*filterList);
    }
    if (listed) {
        std::optional<std::string> filter = filterDocumentOf(conditions, error);
        if (!filter)
            return std::nullopt;
        if (!filter->empty())
            script.filter = std::move(*filter);
    }
    script.sort = joined(sortEntries, held.sort);
    script.projection = joined(projectionEntries, held.projection);
    return script;
}

} // namespace korlib::pipeline::findbuilder
