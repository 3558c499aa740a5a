/*
 * Turns sort and projection documents into list objects of the store and back again. Filling
 * parses the JSON, splits its keys into those the list can show and a rest, swaps the list's
 * elements under the store's lock and returns the rest. Writing collects the enabled entries under
 * a shared lock and appends the rest behind them. Nothing is remembered here between the two
 * directions, so the caller has to hand the rest of a fill back to the matching document function.
 */
#include "BuilderLists.h"

#include "KorInterface.h"
#include "drivers/BsonText.h"
#include "store/ObjectStore.h"

#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace korlib::pipeline::lists {

namespace {

using namespace libkorInterface;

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
    // The bytes are copied into a document of its own, because data points into wrapped, which is
    // freed on return.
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
    // json is a copy, so clearing rest cannot damage the input even if a caller passes the same
    // string for both.
    rest.clear();
    drivers::Bson document = documentOf(json);
    if (!document)
        return entries;
    drivers::Bson kept(bson_new());
    bson_iter_t it;
    bson_iter_init(&it, document.get());
    while (bson_iter_next(&it)) {
        const std::optional<std::int64_t> number = wholeNumber(it);
        // With isDirection, {"a": 1, "s": {"$meta": "textScore"}, "b": -1} gives the entries a 1
        // and b -1 and keeps s. Entries stay in document order, which decides the precedence of
        // sort keys.
        if (number && accepted(*number))
            entries.push_back({bson_iter_key(&it), *number});
        else
            bson_append_iter(kept.get(), bson_iter_key(&it), -1, &it);
    }
    // With nothing kept, rest stays an empty string instead of "{}", so callers can test it with
    // empty().
    if (!bson_empty(kept.get()))
        rest = drivers::relaxedJson(kept.get());
    return entries;
}

// The document of a list's entries followed by the kept rest; empty when
// there is neither.
std::string joined(const std::vector<ListEntry> &entries, const std::string &rest)
{
    drivers::Bson document(bson_new());
    // The numbers that reach this point are 1, 0 or -1, so narrowing them to 32 bits loses
    // nothing.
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
    // The new elements are made before the lock is taken, so the lock covers only writing their
    // properties and the swap. Readers holding the shared lock see either the old list or the
    // finished new one.
    ObjectElements made;
    for (std::size_t i = 0; i < count; ++i)
        made.push_back(ObjectStore::create(itemType, &list));
    ObjectElements dropped;
    std::unique_lock locker(ObjectStore::instance().lock());
    for (std::size_t i = 0; i < count; ++i)
        write(made[i]->properties(), i);
    // A list without this property, or with a value of another type in it, is left as it was, and
    // the new elements are dropped at the end. The old elements move to dropped so that those
    // nobody else holds are destroyed after the unlock.
    if (auto *elements = list.properties().change(listNumber); elements && std::holds_alternative<ObjectElements>(*elements)) {
        dropped = std::move(std::get<ObjectElements>(*elements));
        *elements = std::move(made);
    }
    locker.unlock();
}

bool isDirection(std::int64_t number) { return number == 1 || number == -1; }
bool isChoice(std::int64_t number) { return number == 0 || number == 1; }

} // namespace

// A missing property or one that is not text reads as an empty string. This takes no lock itself;
// the caller holds the store's lock.
std::string textOf(PropertySet &set, std::int32_t number)
{
    return valueOf<StoredText>(set, number, StoredText{}).bytes;
}

std::string fillSorts(KorObject &sorts, const std::string &json)
{
    std::string rest;
    const std::vector<ListEntry> entries = split(json, isDirection, rest);
    // Each entry has to be enabled here, since sortDocument skips those that are not.
    replaceItems(sorts, SortsPropertySorts, Sort, entries.size(), [&](PropertySet &set, std::size_t i) {
        *set.change(SortPropertyFieldName) = StoredText{entries[i].field, false};
        *set.change(SortPropertySortType) = std::int32_t(entries[i].number > 0 ? cstAscending : cstDescending);
        *set.change(SortPropertyIsCustom) = true;
        *set.change(SortPropertyEnable) = true;
    });
    return rest;
}

std::string sortDocument(KorObject &sorts, const std::string &rest)
{
    std::vector<ListEntry> entries;
    {
        // The lock is needed only while the entries are copied out; the JSON is built after it is
        // released.
        std::shared_lock locker(ObjectStore::instance().lock());
        for (const auto &item : valueOf<ObjectElements>(sorts.properties(), SortsPropertySorts, {})) {
            PropertySet &sort = item->properties();
            const std::string field = textOf(sort, SortPropertyFieldName);
            // Disabled entries and entries without a field name are left out. Any sort type other
            // than cstDescending is written as 1.
            if (valueOf<bool>(sort, SortPropertyEnable, false) && !field.empty())
                entries.push_back(
                    {field, valueOf<std::int32_t>(sort, SortPropertySortType, 0) == cstDescending ? -1 : 1});
        }
    }
    return joined(entries, rest);
}

std::string fillProjections(KorObject &projections, const std::string &json)
{
    std::string rest;
    std::vector<ListEntry> fields = split(json, isChoice, rest);
    bool hideId = false;
    // Takes "_id": 0 out before the mode is decided, because it may stand beside shown fields. In
    // {"_id": 0, "a": 1} the first remaining field is a with 1, so the list shows fields; left in,
    // _id would have made it a hiding list.
    std::erase_if(fields, [&](const ListEntry &entry) {
        const bool idHidden = entry.field == "_id" && entry.number == 0;
        hideId = hideId || idHidden;
        return idHidden;
    });
    // The first remaining field sets the mode. With none left, as for {"_id": 0} alone, the list
    // is an empty including one and only the _id switch is set.
    const bool exclude = !fields.empty() && fields.front().number == 0;
    std::vector<ListEntry> listed;
    std::vector<ListEntry> mixed;
    // Fields that go against the mode are set aside: {"a": 1, "b": 0} lists a and returns {"b": 0}
    // to the caller.
    for (const ListEntry &entry : fields)
        (entry.number == (exclude ? 0 : 1) ? listed : mixed).push_back(entry);
    // In a hiding list _id is an ordinary entry, so it goes back in, at the front: {"a": 0, "_id":
    // 0} lists _id, then a.
    if (exclude && hideId)
        listed.insert(listed.begin(), {"_id", 0});
    replaceItems(projections, ProjectionsPropertyProjections, Projection, listed.size(),
                 [&](PropertySet &set, std::size_t i) {
                     *set.change(ProjectionPropertyFieldName) = StoredText{listed[i].field, false};
                     *set.change(ProjectionPropertyIsCustom) = true;
                     *set.change(ProjectionPropertyEnable) = true;
                 });
    {
        // replaceItems takes this lock itself, so it is taken here only after that call has
        // returned.
        std::unique_lock locker(ObjectStore::instance().lock());
        PropertySet &set = projections.properties();
        if (StoredValue *type = set.change(ProjectionsPropertyProjectionType))
            *type = std::int32_t(exclude ? ProjectionTypeExclude : ProjectionTypeInclude);
        if (StoredValue *id = set.change(ProjectionsPropertyExcludeUnderScoreID))
            *id = !exclude && hideId;
    }
    return mixed.empty() ? rest : joined(mixed, rest);
}

std::string projectionDocument(KorObject &projections, const std::string &rest)
{
    std::vector<ListEntry> entries;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        PropertySet &list = projections.properties();
        const bool exclude =
            valueOf<std::int32_t>(list, ProjectionsPropertyProjectionType, 0) == std::int32_t(ProjectionTypeExclude);
        for (const auto &item : valueOf<ObjectElements>(list, ProjectionsPropertyProjections, {})) {
            PropertySet &projection = item->properties();
            const std::string field = textOf(projection, ProjectionPropertyFieldName);
            if (valueOf<bool>(projection, ProjectionPropertyEnable, false) && !field.empty())
                entries.push_back({field, exclude ? 0 : 1});
        }
        // The switch counts only for a list of shown fields: a shown with the switch on gives
        // {"a": 1, "_id": 0}.
        if (!exclude && valueOf<bool>(list, ProjectionsPropertyExcludeUnderScoreID, false))
            entries.push_back({"_id", 0});
    }
    return joined(entries, rest);
}

} // namespace korlib::pipeline::lists
