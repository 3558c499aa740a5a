/*
 * Turns a copy of an object's properties into a JSON profile document and back, and finds, names,
 * writes and deletes the files holding such documents. On the way out, objectValue and
 * propertyValue call each other down through object lists, and a header is put around the result.
 * On the way in, headerOf must accept the document before objectOf and propertyOf rebuild the same
 * tree. A property entry that does not read is dropped, while a wrong header or a broken top
 * object refuses the whole document. Nothing is remembered between calls, so each listing opens
 * the files again.
 */
#include "FormProfiles.h"

#include "FormJson.h"
#include "FormTypes.h"
#include "files/KeptFiles.h"
#include "options/OptionsObject.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <tuple>
#include <thread>

namespace korlib::forms::profiles {

namespace {

namespace fs = std::filesystem;
using json::Value;

constexpr std::string_view FormatName = "Zelmora BI form profile";
// Written into each document; headerOf accepts 1 up to this number, so raising it keeps older
// files readable, and a file with a higher number is refused.
constexpr int FormatVersion = 1;
constexpr std::string_view Extension = ".json";

// The kinds a profile keeps, by the index of their StoredValue alternative;
// empty for the pointers that mean nothing in a file. A handle is kept only
// as the place of an object inside the profile ("link").
constexpr std::string_view kindNames[PropertyKindCount] = {
    "bool", "uint8", "int32", "uint32", "int64", "uint64", "double", "text",
    "link", "",      "",      "int32List", "doubleList", "textList", "objectList",
};

// The result is cast to PropertyKind by propertyOf, so the table must keep the order of both that
// enum and the StoredValue alternatives. Unnamed slots are skipped, so an empty kind in a file
// matches none of them.
std::optional<std::size_t> kindIndex(std::string_view name)
{
    for (std::size_t i = 0; i < PropertyKindCount; ++i)
        if (!kindNames[i].empty() && kindNames[i] == name)
            return i;
    return std::nullopt;
}

// ---- Writing ------------------------------------------------------------------

template <class T> Value integer(T value)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room and its error code need not be looked at.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return Value::number(std::string(buffer, end));
}

Value floating(double value)
{
    // JSON numbers cannot spell these three values, so they go out as strings, which floatingOf
    // turns back into doubles.
    if (std::isnan(value))
        return Value::string("NaN");
    if (std::isinf(value))
        return Value::string(value > 0 ? "Infinity" : "-Infinity");
    char buffer[64];
    // Without a format or precision, to_chars gives the shortest spelling that from_chars reads
    // back as the same double: 0.1 becomes "0.1", with no rounding loss on a round trip.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return Value::number(std::string(buffer, end));
}

// The shape carries the encrypted flag: a plain text is a JSON string, an encrypted one an object
// with the single member "encrypted". The bytes are written as they are stored; nothing is
// encrypted or decrypted here.
Value text(const StoredText &stored)
{
    if (!stored.encrypted)
        return Value::string(stored.bytes);
    Value cipher = Value::object();
    cipher.add("encrypted", Value::string(stored.bytes));
    return cipher;
}

Value objectValue(const ObjectCopy &object);

std::optional<Value> propertyValue(const ObjectCopy::Property &property)
{
    // Must come before the visit, which has no written form for a handle. A handle with a target
    // is written as its steps, such as [3, 0]; one without falls through to the last branch and is
    // left out of the file.
    if (property.target) {
        Value place = Value::array();
        for (const std::int32_t step : *property.target)
            place.push(integer(step));
        return place;
    }
    return std::visit(
        [&](const auto &stored) -> std::optional<Value> {
            using T = std::decay_t<decltype(stored)>;
            // bool is an integral type as well, so this branch has to stand before the integral
            // one.
            if constexpr (std::is_same_v<T, bool>) {
                return Value::of(stored);
            } else if constexpr (std::is_same_v<T, double>) {
                return floating(stored);
            } else if constexpr (std::is_integral_v<T>) {
                return integer(stored);
            } else if constexpr (std::is_same_v<T, StoredText>) {
                return text(stored);
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                Value list = Value::array();
                for (const std::int32_t item : stored)
                    list.push(integer(item));
                return list;
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                Value list = Value::array();
                for (const double item : stored)
                    list.push(floating(item));
                return list;
            } else if constexpr (std::is_same_v<T, std::vector<StoredText>>) {
                Value list = Value::array();
                for (const StoredText &item : stored)
                    list.push(text(item));
                return list;
            } else if constexpr (std::is_same_v<T, ObjectElements>) {
                // The variant only marks the property as an object list; the elements themselves
                // are in property.objects, which is why stored is not used here.
                Value list = Value::array();
                for (const ObjectCopy &element : property.objects)
                    list.push(objectValue(element));
                return list;
            } else {
                return std::nullopt; // handles, variants, interfaces
            }
        },
        property.value);
}

Value objectValue(const ObjectCopy &object)
{
    Value properties = Value::array();
    for (const ObjectCopy::Property &property : object.properties) {
        std::optional<Value> value = propertyValue(property);
        // Covers handles without a target as well as the pointer kinds, so an entry is not written
        // with an empty kind name.
        if (!value)
            continue;
        Value entry = Value::object();
        entry.add("number", integer(property.number));
        // The kind is needed because the value alone is ambiguous: 5 could be a uint8, an int64 or
        // a double. Reading uses this name to choose both the check and the stored type.
        entry.add("kind", Value::string(std::string(kindNames[property.value.index()])));
        entry.add("value", std::move(*value));
        properties.push(std::move(entry));
    }
    Value made = Value::object();
    made.add("type", integer(object.type));
    made.add("properties", std::move(properties));
    return made;
}

// ---- Reading ------------------------------------------------------------------

std::optional<double> floatingOf(const Value &value)
{
    if (value.type == Value::Type::String) {
        if (value.text == "NaN")
            return std::nan("");
        if (value.text == "Infinity")
            return HUGE_VAL;
        if (value.text == "-Infinity")
            return -HUGE_VAL;
        return std::nullopt;
    }
    if (value.type != Value::Type::Number)
        return std::nullopt;
    double result = 0;
    const char *first = value.text.data();
    const char *last = first + value.text.size();
    const auto [end, error] = std::from_chars(first, last, result);
    // The whole literal must be used up, and one beyond the range of a double, such as 1e999, is
    // refused rather than turned into infinity.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return result;
}

std::optional<StoredText> textOf(const Value &value)
{
    if (value.type == Value::Type::String)
        return StoredText{value.text, false};
    const Value *cipher = value.member("encrypted");
    if (cipher && cipher->type == Value::Type::String)
        return StoredText{cipher->text, true};
    return std::nullopt;
}

// All or nothing: a single item that read refuses discards the list, so [1, "x", 3] gives nullopt
// and not a shorter list with shifted positions. An empty array gives an empty list, which is a
// success.
template <class T, class Read> std::optional<std::vector<T>> listOf(const Value &value, Read read)
{
    if (value.type != Value::Type::Array)
        return std::nullopt;
    std::vector<T> list;
    for (const Value &item : value.items) {
        std::optional<T> element = read(item);
        if (!element)
            return std::nullopt;
        list.push_back(std::move(*element));
    }
    return list;
}

// Counts objects within objects, not JSON brackets: each step down adds four bracket levels to the
// text (the object, its properties, the entry and the entry's value list).
constexpr int MaximumDepth = 512;

std::optional<ObjectCopy> objectOf(const Value &value, int depth);

// The property an entry of a file describes; nullopt for an entry that does
// not read as one (it is left out).
std::optional<ObjectCopy::Property> propertyOf(const Value &entry, int depth)
{
    const Value *number = entry.member("number");
    const Value *kind = entry.member("kind");
    const Value *value = entry.member("value");
    const std::optional<std::int32_t> propertyNumber = number ? json::integerOf<std::int32_t>(*number) : std::nullopt;
    const std::optional<std::size_t> index =
        kind && kind->type == Value::Type::String ? kindIndex(kind->text) : std::nullopt;
    // Number, known kind and value are all required, whatever their order in the file; other
    // members of the entry are ignored.
    if (!propertyNumber || !index || !value)
        return std::nullopt;

    ObjectCopy::Property property;
    property.number = *propertyNumber;
    // The type that read returns selects the variant alternative, so each case must pass a reader
    // of exactly its kind's type; otherwise value.index() would name another kind when the
    // property is written again. A refused value leaves the property unchanged.
    auto set = [&](auto read) {
        auto readValue = read(*value);
        if (!readValue)
            return false;
        property.value = std::move(*readValue);
        return true;
    };
    bool ok = false;
    switch (PropertyKind(*index)) {
    case PropertyKind::Bool:
        ok = set([](const Value &v) { return v.type == Value::Type::Bool ? std::optional(v.boolean) : std::nullopt; });
        break;
    case PropertyKind::UInt8:
        // The integer readers check the range instead of wrapping: 300 is refused here, not stored
        // as 44. A literal such as 5.0 fails too, as ".0" is left over.
        ok = set(json::integerOf<std::uint8_t>);
        break;
    case PropertyKind::Int32:
        ok = set(json::integerOf<std::int32_t>);
        break;
    case PropertyKind::UInt32:
        ok = set(json::integerOf<std::uint32_t>);
        break;
    case PropertyKind::Int64:
        ok = set(json::integerOf<std::int64_t>);
        break;
    case PropertyKind::UInt64:
        ok = set(json::integerOf<std::uint64_t>);
        break;
    case PropertyKind::Double:
        ok = set(floatingOf);
        break;
    case PropertyKind::Text:
        ok = set(textOf);
        break;
    case PropertyKind::Handle: {
        std::optional<std::vector<std::int32_t>> place = listOf<std::int32_t>(*value, json::integerOf<std::int32_t>);
        // Steps come in pairs, so [3, 0] is taken and [3] refused; an empty list passes with no
        // pairs. The handle itself stays empty, and the place is kept in target, where
        // propertyValue looks for it when writing.
        if (place && place->size() % 2 == 0) {
            property.value = HandleRef{};
            property.target = std::move(place);
            ok = true;
        }
        break;
    }
    case PropertyKind::Int32List:
        ok = set([](const Value &v) { return listOf<std::int32_t>(v, json::integerOf<std::int32_t>); });
        break;
    case PropertyKind::DoubleList:
        ok = set([](const Value &v) { return listOf<double>(v, floatingOf); });
        break;
    case PropertyKind::TextList:
        ok = set([](const Value &v) { return listOf<StoredText>(v, textOf); });
        break;
    case PropertyKind::ObjectList: {
        if (value->type != Value::Type::Array)
            break;
        // Set even for an empty array, so that an empty object list keeps its kind and is not
        // mistaken for a missing value.
        property.value = ObjectElements();
        ok = true;
        for (const Value &item : value->items) {
            std::optional<ObjectCopy> element = objectOf(item, depth + 1);
            // Stricter than objectOf is with its entries: one element that does not read drops the
            // whole property, because leaving it out would move the later elements to other
            // positions. This break leaves only the loop; the one after it leaves the switch.
            if (!element) {
                ok = false;
                break;
            }
            property.objects.push_back(std::move(*element));
        }
        break;
    }
    // Reached by no name from a file, since kindIndex does not return the unnamed kinds; ok stays
    // false.
    default:
        break;
    }
    return ok ? std::optional(std::move(property)) : std::nullopt;
}

std::optional<ObjectCopy> objectOf(const Value &value, int depth)
{
    // Tested before any member is read, which bounds the recursion through propertyOf; the top
    // object is at depth 0.
    if (depth > MaximumDepth)
        return std::nullopt;
    const Value *type = value.member("type");
    const Value *properties = value.member("properties");
    const std::optional<std::uint32_t> objectType = type ? json::integerOf<std::uint32_t>(*type) : std::nullopt;
    if (!objectType || !properties || properties->type != Value::Type::Array)
        return std::nullopt;
    ObjectCopy object;
    object.type = *objectType;
    // Entries that do not read are passed over, so an object may come back with fewer properties
    // than its file lists, or with none, and still count as read.
    for (const Value &entry : properties->items)
        if (std::optional<ObjectCopy::Property> property = propertyOf(entry, depth))
            object.properties.push_back(std::move(*property));
    // Gives ascending numbers whatever the order in the file. Entries that share a number are not
    // merged.
    std::sort(object.properties.begin(), object.properties.end(),
              [](const auto &a, const auto &b) { return a.number < b.number; });
    return object;
}

// ---- Files ----------------------------------------------------------------------

// A profile, or a file the library keeps in the profile format, is read
// only when it is a regular file within the kept files' cap.
std::optional<std::string> readFile(const fs::path &path)
{
    files::FileRead read = files::readRegularFile(path.string(), files::MaxKeptFileBytes);
    if (read.outcome != files::FileReadOutcome::Read)
        return std::nullopt;
    return std::move(read.bytes);
}

struct Header {
    std::string name;
    // Points into the parsed document and owns nothing, so it is valid only as long as that Value
    // lives unchanged; name is a copy.
    const Value *object = nullptr;
};

// The name and object of a profile document of formType; nullopt for a
// document that is no such profile.
std::optional<Header> headerOf(const Value &document, std::uint32_t formType)
{
    const Value *format = document.member("format");
    const Value *version = document.member("version");
    const Value *type = document.member("formType");
    const Value *name = document.member("name");
    const Value *object = document.member("object");
    const std::optional<int> formatVersion = version ? json::integerOf<int>(*version) : std::nullopt;
    // The type of format is checked besides its text because a Value keeps number literals and raw
    // text in the same field. Comparing the form type's name keeps a profile of one form from
    // being loaded into another.
    if (!format || format->text != FormatName || format->type != Value::Type::String || !formatVersion ||
        *formatVersion < 1 || *formatVersion > FormatVersion || !type || type->type != Value::Type::String ||
        type->text != formTypeName(formType) || !name || name->type != Value::Type::String || !object)
        return std::nullopt;
    return Header{name->text, object};
}

// The profile of formType that a document's text holds; nullopt for text
// that is no such profile.
std::optional<Profile> profileOf(const std::string &content, std::uint32_t formType)
{
    // The document has to stay in a local until objectOf is done, because the header points into
    // it; the Profile returned holds copies.
    const std::optional<Value> document = json::parse(content);
    const std::optional<Header> header = document ? headerOf(*document, formType) : std::nullopt;
    std::optional<ObjectCopy> object = header ? objectOf(*header->object, 0) : std::nullopt;
    if (!object)
        return std::nullopt;
    return Profile{header->name, std::move(*object)};
}

// A file name for a profile name: characters that no file name may hold
// become "_", and blanks and dots at either end go.
std::string fileNameOf(const std::string &name)
{
    std::string file;
    for (const char c : name) {
        // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would pass
        // as below 32, each becoming "_"; the cast keeps them.
        const auto byte = static_cast<unsigned char>(c);
        const bool forbidden = byte < 32 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        file += forbidden ? '_' : c;
    }
    const auto first = file.find_first_not_of(" .");
    const auto last = file.find_last_not_of(" .");
    file = first == std::string::npos ? std::string() : file.substr(first, last - first + 1);
    // For example, " Q1/Q2. " becomes "Q1_Q2", while "..." is trimmed to nothing and gets the
    // fallback name.
    return file.empty() ? std::string("Profile") : file;
}

} // namespace

std::string profilesFolder(const void *context)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return {};
    std::optional<std::string> base;
    {
        // The lock covers only the lookup; get's result is kept in base, which is used after the
        // lock is released. A missing bag or property leaves base empty, and the caller gets an
        // empty string.
        std::lock_guard locker(options->lock());
        if (PropertyBag *bag = options->propertiesOf(options.get()))
            base = bag->get<std::string>(OptionsProperty::ProductLineProfilePath);
    }
    return base.value_or(std::string());
}

std::string folderOf(const void *context, std::uint32_t formType)
{
    const std::string_view name = formTypeName(formType);
    const std::string base = profilesFolder(context);
    // Without this test an empty base would yield a path relative to the current directory. The
    // empty result is one that list accepts as a folder with no profiles.
    if (name.empty() || base.empty())
        return {};
    return (fs::path(base) / std::string(name)).string();
}

std::vector<ProfileFile> list(const std::string &folder, std::uint32_t formType)
{
    std::vector<ProfileFile> found;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return found;
    // Uses the error_code forms so that a folder that cannot be read ends the loop, with what was
    // found so far, instead of throwing. Each increment sets error anew, so a failed
    // is_regular_file skips just that one file.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path &path = it->path();
        if (path.extension() != Extension || !it->is_regular_file(error))
            continue;
        const std::optional<std::string> content = readFile(path);
        const std::optional<Value> document = content ? json::parse(*content) : std::nullopt;
        const std::optional<Header> header = document ? headerOf(*document, formType) : std::nullopt;
        // The name shown comes from inside the document, not from the file name, which may have
        // been altered by fileNameOf or numbered by pathFor.
        if (header)
            found.push_back({header->name, path.string()});
    }
    // Directory order is unspecified; the path decides between equal names, so pathFor settles on
    // the same file each time.
    std::sort(found.begin(), found.end(), [](const ProfileFile &a, const ProfileFile &b) {
        return std::tie(a.name, a.path) < std::tie(b.name, b.path);
    });
    return found;
}

std::string pathFor(const std::string &folder, std::uint32_t formType, const std::string &name)
{
    // An existing profile of that name keeps its file, whatever the file is called, so saving
    // again replaces it instead of adding a second one.
    for (const ProfileFile &listed : list(folder, formType))
        if (listed.name == name)
            return listed.path;
    const std::string base = fileNameOf(name);
    std::error_code error;
    fs::path path = fs::path(folder) / (base + std::string(Extension));
    // Different names can lead to one file name: "A/B" and "A:B" both give "A_B". The second then
    // gets "A_B (2).json", the next "A_B (3).json".
    for (int n = 2; fs::exists(path, error); ++n)
        path = fs::path(folder) / (base + " (" + std::to_string(n) + ")" + std::string(Extension));
    return path.string();
}

std::string textOf(std::uint32_t formType, const std::string &name, const ObjectCopy &object)
{
    Value document = Value::object();
    document.add("format", Value::string(std::string(FormatName)));
    document.add("version", integer(FormatVersion));
    document.add("formType", Value::string(std::string(formTypeName(formType))));
    document.add("name", Value::string(name));
    document.add("object", objectValue(object));
    return json::write(document);
}

std::optional<Profile> fromText(const std::string &text, std::uint32_t formType) { return profileOf(text, formType); }

bool write(const std::string &path, std::uint32_t formType, const std::string &name, const ObjectCopy &object,
           std::string &error, files::Privacy privacy)
{
    const std::string text = textOf(formType, name, object);
    // An empty answer means the size is accepted. Checking before the write means that a refusal
    // leaves a file already at path as it was.
    if (const std::string tooLarge = files::keptFileTooLarge(path, text.size()); !tooLarge.empty()) {
        error = "The profile could not be written: " + tooLarge + ".";
        return false;
    }
    std::string why;
    if (!files::writeAtomically(path, text, privacy, why)) {
        error = "The profile could not be written to \"" + path + "\": " + why + ".";
        return false;
    }
    return true;
}

std::optional<Profile> read(const std::string &path, std::uint32_t formType, std::string &error)
{
    const std::optional<std::string> content = readFile(path);
    if (!content) {
        error = "The profile \"" + path + "\" could not be read.";
        return std::nullopt;
    }
    std::optional<Profile> profile = profileOf(*content, formType);
    // profileOf gives no reason, so broken JSON, another form's profile and a newer version all
    // end in this one message. error is not touched on success.
    if (!profile)
        error = "\"" + path + "\" is not a profile of this window.";
    return profile;
}

// For callers that need only the object: no error text is made, and the stored name is dropped,
// though headerOf still requires it to be there.
std::optional<ObjectCopy> readKept(const std::string &path, std::uint32_t formType)
{
    const std::optional<std::string> content = files::readKeptFile(path);
    std::optional<Profile> profile = content ? profileOf(*content, formType) : std::nullopt;
    if (!profile)
        return std::nullopt;
    return std::move(profile->object);
}

bool remove(const std::string &path, std::string &error)
{
    std::error_code failure;
    // remove returns false with no error code when nothing exists at path, so deleting a profile
    // that is already gone is reported as a failure as well.
    if (!fs::remove(path, failure) || failure) {
        error = "The profile \"" + path + "\" could not be deleted.";
        return false;
    }
    return true;
}

} // namespace korlib::forms::profiles
