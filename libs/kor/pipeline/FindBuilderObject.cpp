/*
 * Keeps a find statement as a builder object whose collection, limit and skip are plain properties
 * and whose projection, filter and sort are child lists. The kinds must be defined before such
 * objects are made, because their completion steps create and link the children. fill spreads a
 * script over the builder and leaves in the script what the lists cannot hold; composed needs that
 * same script back to put the statement together again. Store access goes through the store's
 * lock, which is released before the list functions that lock for themselves are called.
 */
#include "FindBuilderObject.h"

#include "BuilderLists.h"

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

// Does nothing when the object has no such property. The caller holds the exclusive lock.
void setInt64(PropertySet &set, std::int32_t number, std::int64_t value)
{
    if (StoredValue *stored = set.change(number))
        *stored = value;
}

// A missing property or one of another type reads as -1, which countOf turns into none.
std::int64_t int64Of(PropertySet &set, std::int32_t number)
{
    const StoredValue *stored = set.find(number);
    return stored && std::holds_alternative<std::int64_t>(*stored) ? std::get<std::int64_t>(*stored) : -1;
}

// A number of the model: what the script gave, or -1 for none; anything
// below zero that the window stored means none as well.
std::optional<std::int64_t> countOf(std::int64_t value)
{
    // Zero is a real value, not none: a stored 0 is written as .limit(0), a stored -1 leaves the
    // call out.
    return value >= 0 ? std::optional<std::int64_t>(value) : std::nullopt;
}

using lists::textOf;
using lists::valueOf;

// The object that property number of owner names; the caller holds the lock.
KorObject *namedObject(KorObject &owner, std::int32_t number)
{
    // The handle is looked up in the store, not cast, and an unset one gives nullptr, so callers
    // must check the result.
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
    // The held list stores a shared pointer, while the handle below is a bare address. The list
    // entry is therefore what keeps the child alive once made goes out of scope.
    if (auto *held = set.change(heldNumber); held && std::holds_alternative<ObjectElements>(*held))
        std::get<ObjectElements>(*held).push_back(made);
    if (auto *handle = set.change(number); handle && std::holds_alternative<HandleRef>(*handle))
        std::get<HandleRef>(*handle).handle = made.get();
}

} // namespace

void ensureKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The filter kinds come first, because completing a builder creates a Filters object.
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
        // All three lists share HeldLists as their owner and differ only in the handle that names
        // them. The lock is taken after they are made, since makeNamedChild locks for itself.
        builder.completeNew = [](KorObject &object) {
            makeNamedChild(object, Projections, Property::Projection, Property::HeldLists);
            makeNamedChild(object, Filters, Property::Filter, Property::HeldLists);
            makeNamedChild(object, Sorts, Property::Sort, Property::HeldLists);
            std::unique_lock locker(ObjectStore::instance().lock());
            setInt64(object.properties(), Property::Limit, -1);
            setInt64(object.properties(), Property::Skip, -1);
        };
        kinds::define(FindBuilder, std::move(builder));

        // The form starts from the properties common to form objects and adds the handle of its
        // builder and the list that holds it.
        ObjectKind form{forms::formObjectProperties(), {}, {}};
        form.properties.push_back({Property::Builder, K::Handle});
        form.properties.push_back({Property::HeldBuilder, K::ObjectList});
        form.completeNew = [](KorObject &object) {
            makeNamedChild(object, FindBuilder, Property::Builder, Property::HeldBuilder);
        };
        kinds::define(FindBuilderForm, std::move(form));
    });
}

// Answers nullptr for no form object, an unset handle or an object of another type. The pointer is
// used after the lock is released, so the form object has to stay alive, as its held list keeps
// the builder.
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
    // composed falls back to the script's filter when the list gives none. Clearing it here means
    // that a filter read as {"a": 1} does not come back after the user has emptied the list.
    if (conditions && script.filter != "{}")
        script.filter.clear();
    {
        std::unique_lock locker(ObjectStore::instance().lock());
        PropertySet &set = builder.properties();
        if (StoredValue *stored = set.change(Property::Collection))
            *stored = StoredText{script.collection, false};
        setInt64(set, Property::Limit, script.limit.value_or(-1));
        setInt64(set, Property::Skip, script.skip.value_or(-1));
        // Being empty or not is the mark composed reads to tell a listed filter from a kept one,
        // so it is written on each fill, also to clear an earlier text.
        if (StoredValue *stored = set.change(Property::KeptFilter))
            *stored = StoredText{kept, false};
        // The lists are only looked up here and filled after the block, since fillSorts and
        // fillProjections take the lock themselves.
        sorts = namedObject(builder, Property::Sort);
        projections = namedObject(builder, Property::Projection);
        filterList = namedObject(builder, Property::Filter);
    }
    // A filter that could not be listed gives an empty list, so no conditions of an earlier script
    // stay behind.
    if (filterList)
        filters::replaceFilterList(filterList, conditions.value_or(std::vector<filters::FilterCondition>{}));
    // The sort goes in whole and only its rest comes back: {"a": 1, "s": {"$meta": "textScore"}}
    // leaves {"s": {"$meta": "textScore"}} in the script. Without a list it stays whole, and
    // composed then returns it as it is.
    if (sorts)
        script.sort = lists::fillSorts(*sorts, script.sort);
    if (projections)
        script.projection = lists::fillProjections(*projections, script.projection);
}

std::optional<FindScript> composed(KorObject &builder, const FindScript &held, std::string &error)
{
    // Starting from held carries over the kept filter, which is not read from the builder's own
    // text.
    FindScript script = held;
    std::vector<filters::FilterCondition> conditions;
    KorObject *sorts = nullptr;
    KorObject *projections = nullptr;
    bool listed = true;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        PropertySet &set = builder.properties();
        script.collection = textOf(set, Property::Collection);
        script.limit = countOf(int64Of(set, Property::Limit));
        script.skip = countOf(int64Of(set, Property::Skip));
        sorts = namedObject(builder, Property::Sort);
        projections = namedObject(builder, Property::Projection);
        listed = textOf(set, Property::KeptFilter).empty();
        if (KorObject *filterList = namedObject(builder, Property::Filter); filterList && listed)
            conditions = filters::readFilterList(*filterList);
    }
    if (listed) {
        // Runs on the copied conditions, outside the lock. On failure error says why and no partly
        // built script is returned.
        std::optional<std::string> filter = filterDocumentOf(conditions, error);
        if (!filter)
            return std::nullopt;
        // An empty result leaves what fill left: "{}" if it was typed so, which is written as
        // find({}), otherwise an empty filter.
        if (!filter->empty())
            script.filter = std::move(*filter);
    }
    // The builder holds its lists as long as it lives.
    script.sort = sorts ? lists::sortDocument(*sorts, held.sort) : held.sort;
    // held.projection has to be the rest from fill, not the full document, or the listed fields
    // would be written twice.
    script.projection = projections ? lists::projectionDocument(*projections, held.projection) : held.projection;
    return script;
}

} // namespace korlib::pipeline::findbuilder
