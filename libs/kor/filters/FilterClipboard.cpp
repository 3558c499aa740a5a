/*
 * Carries the items of a filter, sort or projection list through JSON text. clipboardText writes
 * the whole list under the store's shared lock, with child items nested in their parents.
 * pasteClipboardText first reads the text into plain ReadItem trees, checked against the
 * definitions of the object types, then has make turn them into objects, and last appends these to
 * the list under the exclusive lock. The list is looked up again at each stage, since it may
 * change or go while no lock is held. An item that fails the check ends the paste before any
 * object is made.
 */
#include "FilterClipboard.h"

#include "FilterKinds.h"
#include "KorInterface.h"
#include "forms/FormJson.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace korlib::filters {

namespace {

using namespace libkorInterface;
namespace json = korlib::forms::json;

// The member that marks our text and carries its format version.
constexpr std::string_view FormatKey = "zelmoraFilterSortItems";
// Pasting accepts exactly this number, so text written with another one is refused as a whole.
constexpr int FormatVersion = 1;

// The element type of an object list property, or 0 when the property holds
// no items that travel on the clipboard.
std::uint32_t elementTypeOf(std::uint32_t ownerType, std::int32_t property)
{
    // Writing and reading both ask this function, so they agree on which lists travel: one that
    // gives 0 is left out by writeItem and refused by readItem.
    if (ownerType == Filters && property == FiltersPropertyFilters)
        return Filter;
    if (ownerType == Filter && property == FilterPropertyChildFilters)
        return Filter;
    if (ownerType == Sorts && property == SortsPropertySorts)
        return Sort;
    if (ownerType == Projections && property == ProjectionsPropertyProjections)
        return Projection;
    return 0;
}

// Whatever is neither Filters nor Sorts counts as projections, so callers check isListType first.
std::int32_t itemListOf(std::uint32_t listType)
{
    switch (listType) {
    case Filters:
        return FiltersPropertyFilters;
    case Sorts:
        return SortsPropertySorts;
    default:
        return ProjectionsPropertyProjections;
    }
}

// ---- Writing (the store's lock held shared) ---------------------------------

json::Value writeItem(KorObject &item)
{
    json::Value properties = json::Value::object();
    const std::uint32_t type = item.type();
    item.properties().forEach([&](std::int32_t number, const StoredValue &value) {
        // The key is the property's number in decimal, which readItem turns back into a number and
        // looks up in the type's definition.
        const std::string key = std::to_string(number);
        if (const bool *flag = std::get_if<bool>(&value)) {
            properties.add(key, json::Value::of(*flag));
        } else if (const std::int32_t *integer = std::get_if<std::int32_t>(&value)) {
            properties.add(key, json::Value::number(std::to_string(*integer)));
        } else if (const StoredText *text = std::get_if<StoredText>(&value)) {
            // These lists never hold encrypted texts; a cipher text would
            // mean nothing elsewhere, so it would travel as empty.
            properties.add(key, json::Value::string(text->encrypted ? std::string() : text->bytes));
        } else if (const ObjectElements *elements = std::get_if<ObjectElements>(&value)) {
            // Skipping the list matters: readItem refuses an item with such a list, and with it
            // the whole paste.
            if (elementTypeOf(type, number) == 0)
                return;
            json::Value children = json::Value::array();
            // The recursion runs under the shared lock that clipboardText took, so writeItem must
            // not lock for itself.
            for (const std::shared_ptr<KorObject> &child : *elements)
                children.push(writeItem(*child));
            properties.add(key, std::move(children));
        }
    });
    json::Value out = json::Value::object();
    out.add("type", json::Value::number(std::to_string(type)));
    out.add("properties", std::move(properties));
    return out;
}

// ---- Reading (no lock held while items are made) -----------------------------

// One item read from its JSON: its type and its properties, children
// already made; nothing is attached to a list yet.
struct ReadItem {
    std::uint32_t type = 0;
    // Plain values, kept apart from the child lists because make can write them as they are, while
    // the lists must first become objects.
    std::vector<std::pair<std::int32_t, StoredValue>> values;
    std::vector<std::pair<std::int32_t, std::vector<ReadItem>>> lists;
};

// Checks one item and, through recursion, its children against the type's definition. On false,
// out may be partly filled; the callers then give up the whole tree, so nobody uses it.
bool readItem(const json::Value &in, std::uint32_t wantedType, ReadItem &out, int depth)
{
    // Deeper than any editor builds: damaged or hostile text.
    if (depth > 64 || in.type != json::Value::Type::Object)
        return false;
    const json::Value *type = in.member("type");
    const std::optional<std::int64_t> typeNumber = type ? json::integerOf<std::int64_t>(*type) : std::nullopt;
    // The type comes from the list that holds the item, and the text has to agree with it. A sort
    // inside a filter list is refused here.
    if (!typeNumber || *typeNumber != std::int64_t(wantedType))
        return false;
    out.type = wantedType;
    const std::shared_ptr<const ObjectKind> kind = kinds::of(wantedType);
    const json::Value *properties = in.member("properties");
    if (!kind || !properties || properties->type != json::Value::Type::Object)
        return false;
    for (std::size_t i = 0; i < properties->keys.size(); ++i) {
        const std::string &key = properties->keys[i];
        const json::Value &value = properties->items[i];
        std::int32_t number = 0;
        const auto [at, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        // The key must be a number to its last character, so "12x" does not pass as 12.
        if (error != std::errc() || at != key.data() + key.size())
            return false;
        const auto found = std::find_if(kind->properties.begin(), kind->properties.end(),
                                        [&](const PropertyDefinition &d) { return d.number == number; });
        // A number the type does not define is refused, not skipped, so a paste does not quietly
        // lose part of an item.
        if (found == kind->properties.end())
            return false;
        switch (found->kind) {
        case PropertyKind::Bool:
            if (value.type != json::Value::Type::Bool)
                return false;
            out.values.emplace_back(number, StoredValue(value.boolean));
            break;
        case PropertyKind::Int32: {
            const std::optional<std::int64_t> integer = json::integerOf<std::int64_t>(value);
            // Read as 64 bits first so that the range can be checked: 2147483648 is refused here,
            // where the cast below would change its value.
            if (!integer || *integer < std::numeric_limits<std::int32_t>::min() ||
                *integer > std::numeric_limits<std::int32_t>::max())
                return false;
            out.values.emplace_back(number, StoredValue(std::int32_t(*integer)));
            break;
        }
        case PropertyKind::Text:
            if (value.type != json::Value::Type::String)
                return false;
            // The false marks the text as not encrypted, which matches what writeItem puts out.
            out.values.emplace_back(number, StoredValue(StoredText{value.text, false}));
            break;
        case PropertyKind::ObjectList: {
            const std::uint32_t elementType = elementTypeOf(wantedType, number);
            if (elementType == 0 || value.type != json::Value::Type::Array)
                return false;
            std::vector<ReadItem> children(value.items.size());
            for (std::size_t c = 0; c < value.items.size(); ++c) {
                // Each child is read into its own place, so the order of the text is kept. Depth
                // starts at 0 for the items of the list itself, and 64 is the deepest level
                // accepted.
                if (!readItem(value.items[c], elementType, children[c], depth + 1))
                    return false;
            }
            out.lists.emplace_back(number, std::move(children));
            break;
        }
        // Other kinds of property have no form in this text.
        default:
            return false;
        }
    }
    return true;
}

// Makes the object of a read item (and its children) under parent. The
// store's lock is taken here only around the property writes.
std::shared_ptr<KorObject> make(const ReadItem &item, KorObject *parent)
{
    // Made before its children because they take it as their parent.
    std::shared_ptr<KorObject> object = ObjectStore::create(item.type, parent);
    std::vector<std::pair<std::int32_t, ObjectElements>> lists;
    for (const auto &[number, children] : item.lists) {
        ObjectElements made;
        // Each call of make takes the store's lock for itself. The children are therefore finished
        // before this call locks; recursing with the lock held would take it twice on one thread.
        for (const ReadItem &child : children)
            made.push_back(make(child, object.get()));
        lists.emplace_back(number, std::move(made));
    }
    std::unique_lock locker(ObjectStore::instance().lock());
    PropertySet &set = object->properties();
    for (const auto &[number, value] : item.values) {
        if (StoredValue *stored = set.change(number))
            *stored = value;
    }
    for (auto &[number, made] : lists) {
        // The children are added to the list the object already holds. A property that change
        // gives no value for is passed over.
        if (StoredValue *stored = set.change(number)) {
            if (ObjectElements *elements = std::get_if<ObjectElements>(stored))
                std::move(made.begin(), made.end(), std::back_inserter(*elements));
        }
    }
    return object;
}

} // namespace

std::string clipboardText(const void *instance)
{
    ensureKinds();
    ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *list = store.findLocked(instance);
    // Empty text tells the caller that the instance is no list that can be copied. A list without
    // items still gives a full document with an empty "items" array.
    if (!list || !isListType(list->type()))
        return {};
    json::Value items = json::Value::array();
    if (const StoredValue *value = list->properties().find(itemListOf(list->type()))) {
        if (const ObjectElements *elements = std::get_if<ObjectElements>(value)) {
            for (const std::shared_ptr<KorObject> &item : *elements)
                items.push(writeItem(*item));
        }
    }
    json::Value document = json::Value::object();
    document.add(std::string(FormatKey), json::Value::number(std::to_string(FormatVersion)));
    // Pasting compares this with the target's type, so copied sorts cannot land in a filter list.
    document.add("listType", json::Value::number(std::to_string(list->type())));
    document.add("items", std::move(items));
    return json::write(document);
}

bool pasteClipboardText(std::string_view text, void *instance)
{
    ensureKinds();
    ObjectStore &store = ObjectStore::instance();
    std::uint32_t listType = 0;
    {
        // Held just long enough to learn the list's type. Parsing and checking the text, which can
        // take a while, then keep no other thread waiting.
        std::shared_lock locker(store.lock());
        KorObject *list = store.findLocked(instance);
        if (!list || !isListType(list->type()))
            return false;
        listType = list->type();
    }
    const std::optional<json::Value> document = json::parse(text);
    if (!document || document->type != json::Value::Type::Object)
        return false;
    const json::Value *version = document->member(FormatKey);
    const json::Value *type = document->member("listType");
    const json::Value *items = document->member("items");
    const std::optional<std::int64_t> versionNumber = version ? json::integerOf<std::int64_t>(*version) : std::nullopt;
    const std::optional<std::int64_t> typeNumber = type ? json::integerOf<std::int64_t>(*type) : std::nullopt;
    // An empty optional equals no number, so a missing or non-integer version or type fails the
    // same comparisons as a wrong one.
    if (versionNumber != FormatVersion || typeNumber != std::int64_t(listType) || !items ||
        items->type != json::Value::Type::Array)
        return false;
    const std::int32_t property = itemListOf(listType);
    const std::uint32_t elementType = elementTypeOf(listType, property);
    // Every item is read before the first is made, so a bad last item does not leave half a paste
    // in the list.
    std::vector<ReadItem> read(items->items.size());
    for (std::size_t i = 0; i < items->items.size(); ++i) {
        if (!readItem(items->items[i], elementType, read[i], 0))
            return false;
    }

    // The first lock was released long before this, so the instance may be gone by now.
    KorObject *owner = store.find(instance);
    if (!owner)
        return false;
    ObjectElements made;
    for (const ReadItem &item : read)
        made.push_back(make(item, owner));
    bool added = false;
    {
        std::unique_lock locker(store.lock());
        // Checked again because the lock was free while the items were made. They have owner as
        // their parent, so they may join only that same object. The pointer is compared before it
        // is followed, as owner may no longer exist.
        if (store.findLocked(instance) == owner && owner->type() == listType) {
            if (StoredValue *value = owner->properties().change(property)) {
                if (ObjectElements *elements = std::get_if<ObjectElements>(value)) {
                    // The new items go after those already in the list, in the order of the text.
                    std::move(made.begin(), made.end(), std::back_inserter(*elements));
                    added = true;
                }
            }
        }
    }
    // Items that found no list go here, outside the lock.
    made.clear();
    // True means that the list was there to take the items; a text with no items gives true as
    // well.
    return added;
}

} // namespace korlib::filters
