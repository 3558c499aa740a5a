/*
 * Turns property numbers and property values into comma-separated text, and such text back into
 * values. The functions that read an object find it and build their answer under the store's
 * shared lock, and give nullopt when it is gone; the one that writes takes the lock exclusively.
 * The stored value's own type decides how text is formed or parsed, so a write never changes a
 * property's type.
 */
#include "PropertyTexts.h"

#include "CommaText.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace korlib::forms {

namespace {

// Sorts as numbers, not as text: 10, 2, 33 becomes "2,10,33". No numbers give an empty text, which
// callers keep distinct from nullopt.
std::string numbersText(std::vector<std::int32_t> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    for (const std::int32_t number : numbers) {
        if (!text.empty())
            text += ',';
        text += std::to_string(number);
    }
    return text;
}

// to_chars ignores the locale, so a double never gets a decimal comma that would clash with the
// separator. It writes the shortest form that reads back as the same value, well within 64
// characters.
template <class T> std::string numberText(T value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The whole item must parse: "12" gives 12, while "12x", " 12", an empty item or a number out of
// range gives 0.
template <class T> T numberOf(const std::string &item)
{
    T value{};
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    return error == std::errc() && end == item.data() + item.size() ? value : T{};
}

} // namespace

std::optional<std::string> kindPropertyNumbers(std::uint32_t objectType)
{
    const std::shared_ptr<const ObjectKind> kind = kinds::of(objectType);
    if (!kind)
        return std::nullopt;
    std::vector<std::int32_t> numbers;
    // A number the kind defines more than once is listed once.
    for (const PropertyDefinition &definition : kind->properties)
        if (std::find(numbers.begin(), numbers.end(), definition.number) == numbers.end())
            numbers.push_back(definition.number);
    return numbersText(std::move(numbers));
}

std::optional<std::string> objectPropertyNumbers(const void *object)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *found = store.findLocked(object);
    if (!found)
        return std::nullopt;
    std::vector<std::int32_t> numbers;
    found->properties().forEach([&](std::int32_t number, const StoredValue &) { numbers.push_back(number); });
    return numbersText(std::move(numbers));
}

std::optional<std::string> jsonSchemaPropertyNumbers(const void *object, bool includeLists)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *found = store.findLocked(object);
    if (!found)
        return std::nullopt;
    std::vector<std::int32_t> numbers;
    found->properties().forEach([&](std::int32_t number, const StoredValue &value) {
        // The variant's index is read as a PropertyKind, so the order of StoredValue's
        // alternatives and of the enum must agree; the comparison below relies on that order too.
        const auto kind = PropertyKind(value.index());
        bool described = kind <= PropertyKind::Double;
        // For a single text this overrules the comparison above: only an unencrypted one is
        // listed.
        if (const auto *text = std::get_if<StoredText>(&value))
            described = !text->encrypted;
        if (includeLists &&
            (kind == PropertyKind::Int32List || kind == PropertyKind::DoubleList || kind == PropertyKind::TextList))
            described = true;
        if (described)
            numbers.push_back(number);
    });
    return numbersText(std::move(numbers));
}

std::optional<std::string> concatenatedProperty(const void *object, std::int32_t property)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *found = store.findLocked(object);
    const StoredValue *value = found ? found->properties().find(property) : nullptr;
    if (!value)
        return std::nullopt;
    std::vector<std::string> items;
    // A single text is returned as it stands, without joining or quoting, and an encrypted one
    // counts as no value.
    if (const auto *text = std::get_if<StoredText>(value))
        return text->encrypted ? std::nullopt : std::optional(text->bytes);
    if (const auto *texts = std::get_if<std::vector<StoredText>>(value)) {
        // Encrypted items are left out without a gap, so positions in the result may differ from
        // those in the list.
        for (const StoredText &item : *texts)
            if (!item.encrypted)
                items.push_back(item.bytes);
    } else if (const auto *ints = std::get_if<std::vector<std::int32_t>>(value)) {
        for (const std::int32_t item : *ints)
            items.push_back(numberText(item));
    } else if (const auto *doubles = std::get_if<std::vector<double>>(value)) {
        for (const double item : *doubles)
            items.push_back(numberText(item));
    } else {
        return std::nullopt;
    }
    return joinCommaText(items);
}

void setConcatenatedProperty(const void *object, std::int32_t property, std::string_view text)
{
    // Splitting needs nothing from the store, so it is done before the exclusive lock is taken.
    const std::vector<std::string> items = splitCommaText(text);
    ObjectStore &store = ObjectStore::instance();
    std::unique_lock locker(store.lock());
    KorObject *found = store.findLocked(object);
    StoredValue *value = found ? found->properties().change(property) : nullptr;
    if (!value)
        return;
    // A single text takes the whole input, commas included: "a,b" stays one value. The new value
    // is marked unencrypted whatever the old one was.
    if (auto *single = std::get_if<StoredText>(value)) {
        *single = StoredText{std::string(text), false};
    } else if (auto *texts = std::get_if<std::vector<StoredText>>(value)) {
        texts->clear();
        for (const std::string &item : items)
            texts->push_back(StoredText{item, false});
    } else if (auto *ints = std::get_if<std::vector<std::int32_t>>(value)) {
        // The old items are replaced, not added to. An item that is no number still keeps its
        // place as 0, so items 1, x, 3 are stored as 1, 0, 3.
        ints->clear();
        for (const std::string &item : items)
            ints->push_back(numberOf<std::int32_t>(item));
    } else if (auto *doubles = std::get_if<std::vector<double>>(value)) {
        doubles->clear();
        for (const std::string &item : items)
            doubles->push_back(numberOf<double>(item));
    }
}

} // namespace korlib::forms
