#include "WorkspaceFile.h"

#include "KorInterface.h"
#include "WorkspaceKinds.h"
#include "WorkspaceFileChecks.h"
#include "WorkspaceKindTable.h"
#include "files/AtomicFile.h"
#include "filters/FilterKinds.h"
#include "forms/FormJson.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace korlib::workspace {

namespace json = forms::json;
using forms::ObjectCopy;
using namespace libkorInterface;

namespace {

constexpr const char *ConnectionsKey = "connections";
constexpr const char *SavePasswordKey = "savePassword";

const ObjectCopy::Property *propertyOf(const ObjectCopy &copy, std::int32_t number)
{
    for (const ObjectCopy::Property &property : copy.properties) {
        if (property.number == number)
            return &property;
    }
    return nullptr;
}

std::string textOf(const ObjectCopy &copy, std::int32_t number)
{
    const ObjectCopy::Property *property = propertyOf(copy, number);
    if (!property)
        return {};
    if (const auto *text = std::get_if<StoredText>(&property->value))
        return text->bytes;
    return {};
}

void putText(ObjectCopy &copy, std::int32_t number, std::string value)
{
    ObjectCopy::Property property;
    property.number = number;
    property.value = StoredText{std::move(value), false};
    copy.properties.push_back(std::move(property));
}

// What a workspace file keeps of a server connection's settings, and under
// which keys.
constexpr std::pair<servers::Setting, const char *> ServerAddressKeys[] = {
    {servers::Setting::Hostname, "host"},
    {servers::Setting::Port, "port"},
    {servers::Setting::Username, "user"},
    {servers::Setting::InitialDatabase, "database"},
};

void sortProperties(ObjectCopy &copy)
{
    const auto byNumber = [](const ObjectCopy::Property &a, const ObjectCopy::Property &b) {
        return a.number < b.number;
    };
    // Most objects of a file come in order already; a stable sort would
    // still take a buffer for each.
    if (std::is_sorted(copy.properties.begin(), copy.properties.end(), byNumber))
        return;
    std::stable_sort(copy.properties.begin(), copy.properties.end(), byNumber);
}

std::string doubleText(double value)
{
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

// ---- Writing ---------------------------------------------------------------------------------------

class Writer {
public:
    json::Value object(const ObjectCopy &copy, bool withKind)
    {
        const KindRow *row = kindRowOf(copy.type);
        if (!row)
            return generic(copy);
        json::Value out = json::Value::object();
        if (withKind && row->kindName)
            out.add("kind", json::Value::string(row->kindName));
        for (const PropertyRow &field : row->properties) {
            if (!field.key)
                continue;
            const ObjectCopy::Property *property = propertyOf(copy, field.number);
            if (!property)
                continue;
            std::optional<json::Value> value = this->value(*property, field.elementType);
            if (value)
                out.add(field.key, std::move(*value));
        }
        if (copy.type == ChartsDataSource) {
            if (const ObjectCopy::Property *servers = propertyOf(copy, DataSourceProp::WorkspaceServers)) {
                json::Value list = json::Value::array();
                for (const ObjectCopy &server : servers->objects)
                    list.push(this->server(server));
                out.add(ConnectionsKey, std::move(list));
            }
        }
        addExtra(out, textOf(copy, ExtraProperty));
        return out;
    }

    static void addExtra(json::Value &out, const std::string &extraText)
    {
        if (extraText.empty())
            return;
        const std::optional<json::Value> extra = json::parse(extraText);
        if (!extra || extra->type != json::Value::Type::Object)
            return;
        for (std::size_t i = 0; i < extra->keys.size(); ++i) {
            if (!out.member(extra->keys[i]))
                out.add(extra->keys[i], extra->items[i]);
        }
    }

private:
    std::optional<json::Value> value(const ObjectCopy::Property &property, std::uint32_t elementType)
    {
        return std::visit(
            [&](const auto &stored) -> std::optional<json::Value> {
                using T = std::decay_t<decltype(stored)>;
                if constexpr (std::is_same_v<T, bool>) {
                    return json::Value::of(stored);
                } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t> ||
                                     std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
                                     std::is_same_v<T, std::uint64_t>) {
                    return json::Value::number(std::to_string(stored));
                } else if constexpr (std::is_same_v<T, double>) {
                    return json::Value::number(doubleText(stored));
                } else if constexpr (std::is_same_v<T, StoredText>) {
                    return json::Value::string(stored.bytes);
                } else if constexpr (std::is_same_v<T, std::vector<StoredText>>) {
                    json::Value list = json::Value::array();
                    for (const StoredText &text : stored)
                        list.push(json::Value::string(text.bytes));
                    return list;
                } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                    json::Value list = json::Value::array();
                    for (std::int32_t item : stored)
                        list.push(json::Value::number(std::to_string(item)));
                    return list;
                } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                    json::Value list = json::Value::array();
                    for (double item : stored)
                        list.push(json::Value::number(doubleText(item)));
                    return list;
                } else if constexpr (std::is_same_v<T, ObjectElements>) {
                    json::Value list = json::Value::array();
                    for (const ObjectCopy &element : property.objects)
                        list.push(object(element, elementType == 0));
                    return list;
                } else {
                    return std::nullopt; // handles and pointers never reach a file
                }
            },
            property.value);
    }

    // An object whose kind the workspace does not describe itself (the
    // criteria lists): its properties by number.
    json::Value generic(const ObjectCopy &copy)
    {
        json::Value out = json::Value::object();
        out.add("type", json::Value::number(std::to_string(copy.type)));
        json::Value properties = json::Value::object();
        for (const ObjectCopy::Property &property : copy.properties) {
            if (std::optional<json::Value> value = this->value(property, 0))
                properties.add(std::to_string(property.number), std::move(*value));
        }
        out.add("properties", std::move(properties));
        return out;
    }

    json::Value server(const ObjectCopy &server)
    {
        json::Value out = json::Value::object();
        out.add("name", json::Value::string(textOf(server, dbtree::ServerProp::Name)));
        out.add("connType",
                json::Value::number(std::to_string(std::uint32_t(dbtree::connTypeOfServerType(server.type)))));
        if (server.type == ChartsFileServer) {
            // The connection of an imported file also names that file.
            json::Value file = json::Value::object();
            file.add("source", json::Value::string(textOf(server, dbtree::FileServerProp::SourceFile)));
            const auto *type = server.valueOf<std::int32_t>(dbtree::FileServerProp::FileType);
            file.add("type", json::Value::number(std::to_string(type ? *type : 0)));
            out.add("importedFile", std::move(file));
        }
        const ObjectCopy::Property *held = propertyOf(server, dbtree::ServerProp::HeldSettings);
        if (!held || held->objects.empty())
            return out;
        const ObjectCopy &settings = held->objects.front();
        if (dbtree::connTypeOfServerType(server.type) == ccSQLITE) {
            out.add("database", json::Value::string(textOf(settings, dbtree::SettingsProp::DatabaseFile)));
            const std::string user = textOf(settings, dbtree::SettingsProp::Username);
            if (!user.empty())
                out.add("user", json::Value::string(user));
            return out;
        }
        // A server's address, account and database, each by its system's own
        // numbers; never its password, which stays with the user.
        const std::optional<servers::System> system = servers::systemOfServerType(server.type);
        if (!system)
            return out;
        for (const auto &[setting, key] : ServerAddressKeys) {
            const std::int32_t number = servers::settingNumber(setting, *system);
            if (number < 0)
                continue;
            if (setting == servers::Setting::Port) {
                if (const auto *port = settings.valueOf<std::uint32_t>(number); port && *port != 0)
                    out.add(key, json::Value::number(std::to_string(*port)));
            } else if (std::string text = textOf(settings, number); !text.empty()) {
                out.add(key, json::Value::string(std::move(text)));
            }
        }
        // Whether the user keeps the password: the password itself is kept
        // in the user's own settings (KeptPasswords.h).
        const std::int32_t savePassword = servers::settingNumber(servers::Setting::SavePassword, *system);
        if (const bool *keeps = savePassword >= 0 ? settings.valueOf<bool>(savePassword) : nullptr; keeps && *keeps)
            out.add(SavePasswordKey, json::Value::of(true));
        return out;
    }
};

// ---- Reading ---------------------------------------------------------------------------------------

class Reader {
public:
    std::string error;

    bool fail(const std::string &message)
    {
        if (error.empty())
            error = message;
        return false;
    }

    // Members this version does not know move out of the parsed document
    // into the object's extra members, without a copy. Known texts are
    // copied: a copy is made at its exact size, and a large file leaves
    // less memory behind than with the parse's own buffers.
    bool object(json::Value &in, const KindRow &row, ObjectCopy &out)
    {
        if (in.type != json::Value::Type::Object)
            return fail(std::string("an entry of a list is not an object"));
        out.type = row.type;
        // One property for each member at most, and the extra members';
        // none for an empty object, of which a file may hold millions.
        if (!in.keys.empty())
            out.properties.reserve(in.keys.size() + 1);
        json::Value extra = json::Value::object();
        for (std::size_t i = 0; i < in.keys.size(); ++i) {
            const std::string &key = in.keys[i];
            json::Value &value = in.items[i];
            if (row.kindName && key == "kind")
                continue;
            const PropertyRow *field = nullptr;
            // Most names differ at their first letter: a whole comparison
            // only for those that do not.
            for (const PropertyRow &candidate : row.properties) {
                if (candidate.key && candidate.key[0] == key[0] && key == candidate.key) {
                    field = &candidate;
                    break;
                }
            }
            if (field) {
                ObjectCopy::Property property;
                property.number = field->number;
                if (!read(value, field->kind, field->elementType, property))
                    return fail("\"" + key + "\" has a value of the wrong kind");
                out.properties.push_back(std::move(property));
            } else if (row.type == ChartsDataSource && key == ConnectionsKey) {
                ObjectCopy::Property property;
                property.number = DataSourceProp::WorkspaceServers;
                property.value = ObjectElements();
                if (value.type != json::Value::Type::Array)
                    return fail("\"connections\" is not a list");
                for (const json::Value &item : value.items) {
                    ObjectCopy server;
                    if (!this->server(item, server))
                        return false;
                    property.objects.push_back(std::move(server));
                }
                out.properties.push_back(std::move(property));
            } else {
                extra.add(key, std::move(value));
            }
        }
        if (!extra.keys.empty())
            putText(out, ExtraProperty, json::write(extra));
        sortProperties(out);
        return true;
    }

    // An element of a list: of elementType, or of the kind it names.
    bool element(json::Value &in, std::uint32_t elementType, ObjectCopy &out)
    {
        if (in.type != json::Value::Type::Object)
            return fail("an entry of a list is not an object");
        if (elementType) {
            if (const KindRow *row = kindRowOf(elementType))
                return object(in, *row, out);
            return generic(in, out);
        }
        if (const json::Value *kind = in.member("kind")) {
            if (kind->type != json::Value::Type::String)
                return fail("a \"kind\" is not a text");
            const KindRow *row = kindRowNamed(kind->text);
            if (!row)
                return fail("an entry has the unknown kind \"" + kind->text + "\"");
            return object(in, *row, out);
        }
        return generic(in, out);
    }

private:
    static std::optional<std::int64_t> integer(const json::Value &value)
    {
        if (value.type != json::Value::Type::Number)
            return std::nullopt;
        std::int64_t number = 0;
        const char *begin = value.text.data();
        const char *end = begin + value.text.size();
        const auto [at, error] = std::from_chars(begin, end, number);
        if (error != std::errc() || at != end)
            return std::nullopt;
        return number;
    }
    static std::optional<std::uint64_t> unsignedInteger(const json::Value &value)
    {
        if (value.type != json::Value::Type::Number)
            return std::nullopt;
        std::uint64_t number = 0;
        const char *begin = value.text.data();
        const char *end = begin + value.text.size();
        const auto [at, error] = std::from_chars(begin, end, number);
        if (error != std::errc() || at != end)
            return std::nullopt;
        return number;
    }
    static std::optional<double> real(const json::Value &value)
    {
        if (value.type != json::Value::Type::Number)
            return std::nullopt;
        return std::strtod(value.text.c_str(), nullptr);
    }

    bool read(json::Value &in, PropertyKind kind, std::uint32_t elementType, ObjectCopy::Property &out)
    {
        using T = json::Value::Type;
        switch (kind) {
        case PropertyKind::Bool:
            if (in.type != T::Bool)
                return false;
            out.value = in.boolean;
            return true;
        case PropertyKind::UInt8: {
            const auto number = integer(in);
            if (!number || *number < 0 || *number > 255)
                return false;
            out.value = std::uint8_t(*number);
            return true;
        }
        case PropertyKind::Int32: {
            const auto number = integer(in);
            if (!number || *number < INT32_MIN || *number > INT32_MAX)
                return false;
            out.value = std::int32_t(*number);
            return true;
        }
        case PropertyKind::UInt32: {
            const auto number = integer(in);
            if (!number || *number < 0 || *number > UINT32_MAX)
                return false;
            out.value = std::uint32_t(*number);
            return true;
        }
        case PropertyKind::Int64: {
            const auto number = integer(in);
            if (!number)
                return false;
            out.value = *number;
            return true;
        }
        case PropertyKind::UInt64: {
            const auto number = unsignedInteger(in);
            if (!number)
                return false;
            out.value = *number;
            return true;
        }
        case PropertyKind::Double: {
            const auto number = real(in);
            if (!number)
                return false;
            out.value = *number;
            return true;
        }
        case PropertyKind::Text:
            if (in.type != T::String)
                return false;
            out.value = StoredText{in.text, false};
            return true;
        case PropertyKind::TextList: {
            if (in.type != T::Array)
                return false;
            std::vector<StoredText> texts;
            texts.reserve(in.items.size());
            for (json::Value &item : in.items) {
                if (item.type != T::String)
                    return false;
                texts.push_back({item.text, false});
            }
            out.value = std::move(texts);
            return true;
        }
        case PropertyKind::Int32List: {
            if (in.type != T::Array)
                return false;
            std::vector<std::int32_t> numbers;
            for (const json::Value &item : in.items) {
                const auto number = integer(item);
                if (!number)
                    return false;
                numbers.push_back(std::int32_t(*number));
            }
            out.value = std::move(numbers);
            return true;
        }
        case PropertyKind::DoubleList: {
            if (in.type != T::Array)
                return false;
            std::vector<double> numbers;
            for (const json::Value &item : in.items) {
                const auto number = real(item);
                if (!number)
                    return false;
                numbers.push_back(*number);
            }
            out.value = std::move(numbers);
            return true;
        }
        case PropertyKind::ObjectList: {
            if (in.type != T::Array)
                return false;
            out.value = ObjectElements();
            out.objects.reserve(in.items.size());
            for (json::Value &item : in.items) {
                ObjectCopy element;
                if (!this->element(item, elementType, element))
                    return false;
                out.objects.push_back(std::move(element));
            }
            return true;
        }
        default:
            return false;
        }
    }

    bool generic(json::Value &in, ObjectCopy &out)
    {
        const json::Value *type = in.member("type");
        const std::optional<std::int64_t> number = type ? integer(*type) : std::nullopt;
        if (!number || *number < 0 || *number >= std::int64_t(TCMObjectTypeCount))
            return fail("an entry has no known type");
        out.type = std::uint32_t(*number);
        if (filters::isListType(out.type) || out.type == Filter || out.type == Sort || out.type == Projection)
            filters::ensureKinds();
        const std::shared_ptr<const ObjectKind> kind = kinds::of(out.type);
        json::Value *properties = nullptr; // the first member of the name, as member() finds it
        for (std::size_t i = 0; i < in.keys.size() && !properties; ++i)
            if (in.keys[i] == "properties")
                properties = &in.items[i];
        if (!properties)
            return true;
        if (properties->type != json::Value::Type::Object)
            return fail("\"properties\" is not an object");
        for (std::size_t i = 0; i < properties->keys.size(); ++i) {
            std::int32_t propertyNumber = 0;
            const std::string &key = properties->keys[i];
            const auto [at, error] = std::from_chars(key.data(), key.data() + key.size(), propertyNumber);
            if (error != std::errc() || at != key.data() + key.size())
                return fail("a property is not named by its number");
            if (!kind)
                continue;
            const auto found = std::find_if(kind->properties.begin(), kind->properties.end(),
                                            [&](const PropertyDefinition &d) { return d.number == propertyNumber; });
            if (found == kind->properties.end())
                continue; // a property this version does not have
            ObjectCopy::Property property;
            property.number = propertyNumber;
            if (!read(properties->items[i], found->kind, 0, property))
                return fail("property " + key + " has a value of the wrong kind");
            out.properties.push_back(std::move(property));
        }
        sortProperties(out);
        return true;
    }

    bool server(const json::Value &in, ObjectCopy &out)
    {
        if (in.type != json::Value::Type::Object)
            return fail("a connection is not an object");
        const json::Value *name = in.member("name");
        const json::Value *connType = in.member("connType");
        const std::optional<std::int64_t> type = connType ? integer(*connType) : std::nullopt;
        if (!name || name->type != json::Value::Type::String || !type || *type < 0 ||
            *type >= std::int64_t(TCCConnTypeCount))
            return fail("a connection has no name or no known database system");
        out.type = dbtree::serverTypeOf(TCCConnType(*type));
        if (dbtree::connTypeOfServerType(out.type) != TCCConnType(*type))
            return fail("a connection names a database system this version does not know");
        out.connection = ConnectionFacts{std::uint32_t(*type), 0, 0};
        if (const json::Value *file = in.member("importedFile"); file && file->type == json::Value::Type::Object) {
            if (TCCConnType(*type) != ccSQLITE)
                return fail("an imported file's connection is not a SQLite connection");
            out.type = ChartsFileServer;
            const json::Value *source = file->member("source");
            putText(out, dbtree::FileServerProp::SourceFile,
                    source && source->type == json::Value::Type::String ? source->text : std::string());
            const json::Value *kind = file->member("type");
            const std::optional<std::int64_t> fileType = kind ? integer(*kind) : std::nullopt;
            ObjectCopy::Property property;
            property.number = dbtree::FileServerProp::FileType;
            property.value = std::int32_t(fileType && *fileType >= 0 && *fileType < 10 ? *fileType : 0);
            out.properties.push_back(std::move(property));
        }
        putText(out, dbtree::ServerProp::Name, name->text);
        putText(out, dbtree::ServerProp::DisplayName, name->text);
        auto member = [&](const char *key) {
            const json::Value *value = in.member(key);
            return value && value->type == json::Value::Type::String ? value->text : std::string();
        };
        const std::optional<servers::System> system = servers::systemOfConnType(TCCConnType(*type));
        if (system) {
            ObjectCopy settings;
            settings.type = servers::settingsTypeOf(*system);
            putText(settings, dbtree::SettingsProp::ProfileName, name->text);
            if (TCCConnType(*type) == ccSQLITE) {
                putText(settings, dbtree::SettingsProp::DatabaseFile, member("database"));
                if (out.type == ChartsFileServer)
                    putText(out, dbtree::FileServerProp::FileDatabaseName, member("database"));
                putText(settings, dbtree::SettingsProp::Username, member("user"));
            } else {
                for (const auto &[setting, key] : ServerAddressKeys) {
                    const std::int32_t number = servers::settingNumber(setting, *system);
                    if (number < 0)
                        continue;
                    if (setting != servers::Setting::Port) {
                        putText(settings, number, member(key));
                        continue;
                    }
                    const json::Value *port = in.member(key);
                    const std::optional<std::int64_t> value = port ? integer(*port) : std::nullopt;
                    if (value && *value > 0 && *value <= 65535) {
                        ObjectCopy::Property property;
                        property.number = number;
                        property.value = std::uint32_t(*value);
                        settings.properties.push_back(std::move(property));
                    }
                }
                const json::Value *keeps = in.member(SavePasswordKey);
                const std::int32_t savePassword = servers::settingNumber(servers::Setting::SavePassword, *system);
                if (keeps && keeps->type == json::Value::Type::Bool && keeps->boolean && savePassword >= 0) {
                    ObjectCopy::Property property;
                    property.number = savePassword;
                    property.value = true;
                    settings.properties.push_back(std::move(property));
                }
            }
            sortProperties(settings);
            ObjectCopy::Property held;
            held.number = dbtree::ServerProp::HeldSettings;
            held.value = ObjectElements();
            held.objects.push_back(std::move(settings));
            out.properties.push_back(std::move(held));
        }
        sortProperties(out);
        return true;
    }
};

ObjectCopy::Property listProperty(std::int32_t number)
{
    ObjectCopy::Property property;
    property.number = number;
    property.value = ObjectElements();
    return property;
}

} // namespace

std::optional<ObjectCopy> parseWorkspace(std::string_view text, std::string &error)
{
    dbtree::ensureKinds();
    ensureKinds();
    text = checks::withoutByteOrderMark(text);
    if (std::optional<std::string> problem = checks::encodingProblem(text)) {
        error = std::move(*problem);
        return std::nullopt;
    }
    json::ParseFailure failure;
    std::optional<json::Value> document = json::parse(text, failure);
    if (!document) {
        error = checks::syntaxProblem(failure);
        return std::nullopt;
    }
    if (document->type != json::Value::Type::Object) {
        error = "it is damaged: it is not a JSON document";
        return std::nullopt;
    }
    const json::Value *format = document->member("format");
    if (!format || format->type != json::Value::Type::String || format->text != FormatName) {
        error = "it is not a Zelmora BI workspace";
        return std::nullopt;
    }
    const json::Value *version = document->member("formatVersion");
    if (!version) {
        error = "it is damaged: it has no format version";
        return std::nullopt;
    }
    const std::optional<std::int64_t> readVersion = checks::formatVersionOf(*version);
    if (!readVersion) {
        error = "it is damaged: its format version " +
                (version->type == json::Value::Type::Number ? version->text : std::string("(not a number)")) +
                " is not a whole number of 1 or more";
        return std::nullopt;
    }
    const std::int64_t formatVersion = *readVersion;

    ObjectCopy charts;
    charts.type = libkorInterface::Charts;
    ObjectCopy::Property dataSources = listProperty(ChartsProp::DataSources);
    ObjectCopy::Property chartList = listProperty(ChartsProp::ChartList);
    ObjectCopy::Property dashboards = listProperty(ChartsProp::Dashboards);
    ObjectCopy::Property parameters = listProperty(ChartsProp::Parameters);
    ObjectCopy::Property unknown = listProperty(ChartsProp::UnknownObjects);
    json::Value extra = json::Value::object();
    Reader reader;

    for (std::size_t i = 0; i < document->keys.size(); ++i) {
        const std::string &key = document->keys[i];
        json::Value &value = document->items[i];
        if (key == "format" || key == "formatVersion")
            continue;
        if (key == "id" || key == "chartTheme") {
            if (value.type != json::Value::Type::String) {
                error = "it is damaged: \"" + key + "\" is not a text";
                return std::nullopt;
            }
            putText(charts, key == "id" ? ChartsProp::Id : ChartsProp::ChartTheme, value.text);
            continue;
        }
        if (key != "objects") {
            extra.add(key, value);
            continue;
        }
        if (value.type != json::Value::Type::Array) {
            error = "it is damaged: \"objects\" is not a list";
            return std::nullopt;
        }
        for (json::Value &item : value.items) {
            const json::Value *kind = item.type == json::Value::Type::Object ? item.member("kind") : nullptr;
            if (!kind || kind->type != json::Value::Type::String) {
                error = "it is damaged: an object has no kind";
                return std::nullopt;
            }
            const KindRow *row = kindRowNamed(kind->text);
            ObjectCopy::Property *target = nullptr;
            if (row) {
                switch (row->type) {
                case ChartsDataSource: target = &dataSources; break;
                case ChartsChart: target = &chartList; break;
                case ChartsDashboard: target = &dashboards; break;
                case ChartsParameter: target = &parameters; break;
                default: break;
                }
            }
            ObjectCopy object;
            if (!target) {
                // A kind of a later version: kept whole.
                object.type = ChartsUnknownObject;
                const json::Value *name = item.member("name");
                putText(object, UnknownProp::ObjectName,
                        name && name->type == json::Value::Type::String ? name->text : std::string());
                putText(object, UnknownProp::ObjectTypeDisplayName, kind->text);
                putText(object, UnknownProp::Json, json::write(item));
                unknown.objects.push_back(std::move(object));
                continue;
            }
            if (!reader.object(item, *row, object)) {
                error = "it is damaged: in a " + kind->text + ", " + reader.error;
                return std::nullopt;
            }
            target->objects.push_back(std::move(object));
        }
    }
    charts.properties.push_back(std::move(dataSources));
    charts.properties.push_back(std::move(chartList));
    charts.properties.push_back(std::move(dashboards));
    charts.properties.push_back(std::move(parameters));
    charts.properties.push_back(std::move(unknown));
    ObjectCopy::Property versionProperty;
    versionProperty.number = ChartsProp::FormatVersion;
    versionProperty.value = std::int32_t(std::min<std::int64_t>(formatVersion, INT32_MAX));
    charts.properties.push_back(std::move(versionProperty));
    if (!propertyOf(charts, ChartsProp::Id))
        putText(charts, ChartsProp::Id, std::string());
    if (!propertyOf(charts, ChartsProp::ChartTheme))
        putText(charts, ChartsProp::ChartTheme, std::string());
    putText(charts, ExtraProperty, extra.keys.empty() ? std::string() : json::write(extra));
    sortProperties(charts);
    return charts;
}

std::string peekFormatVersion(const std::string &path)
{
    constexpr std::size_t HeadBytes = 4096;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string head(HeadBytes, '\0');
    head.resize(std::fread(head.data(), 1, HeadBytes, file));
    std::fclose(file);
    if (head.find(std::string("\"") + FormatName + "\"") == std::string::npos)
        return {};
    const std::size_t key = head.find("\"formatVersion\"");
    if (key == std::string::npos)
        return {};
    std::size_t at = head.find_first_not_of(" \t\r\n", key + std::strlen("\"formatVersion\""));
    if (at == std::string::npos || head[at] != ':')
        return {};
    at = head.find_first_not_of(" \t\r\n", at + 1);
    const std::size_t end = at == std::string::npos ? at : head.find_first_not_of("0123456789", at);
    if (at == std::string::npos || end == std::string::npos || end == at)
        return {};
    return head.substr(at, end - at);
}

std::string writeWorkspace(const ObjectCopy &charts)
{
    Writer writer;
    json::Value root = json::Value::object();
    root.add("format", json::Value::string(FormatName));
    root.add("formatVersion", json::Value::number(std::to_string(FormatVersion)));
    root.add("id", json::Value::string(textOf(charts, ChartsProp::Id)));
    root.add("chartTheme", json::Value::string(textOf(charts, ChartsProp::ChartTheme)));
    json::Value objects = json::Value::array();
    for (std::int32_t list : {ChartsProp::DataSources, ChartsProp::ChartList, ChartsProp::Dashboards,
                              ChartsProp::Parameters}) {
        if (const ObjectCopy::Property *property = propertyOf(charts, list)) {
            for (const ObjectCopy &object : property->objects)
                objects.push(writer.object(object, true));
        }
    }
    if (const ObjectCopy::Property *property = propertyOf(charts, ChartsProp::UnknownObjects)) {
        for (const ObjectCopy &object : property->objects) {
            if (std::optional<json::Value> kept = json::parse(textOf(object, UnknownProp::Json)))
                objects.push(std::move(*kept));
        }
    }
    root.add("objects", std::move(objects));
    Writer::addExtra(root, textOf(charts, ExtraProperty));
    return json::write(root) + "\n";
}

std::string objectText(const ObjectCopy &object)
{
    Writer writer;
    return json::write(writer.object(object, true));
}

std::optional<ObjectCopy> readWorkspaceFile(const std::string &path, std::string &error)
{
    if (std::optional<std::string> problem = checks::fileProblem(path)) {
        error = "The workspace \"" + path + "\" cannot be opened: " + *problem + ".";
        return std::nullopt;
    }
    // What a save killed part way left beside the file goes now.
    files::removeStaleSavingFiles(path);
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) {
        error = "The workspace \"" + path + "\" cannot be opened: the file cannot be read.";
        return std::nullopt;
    }
    // Never more than the limit: a file that grew since it was looked at is
    // still refused, not read whole.
    std::string bytes;
    std::string reason;
    std::optional<ObjectCopy> charts;
    char chunk[64 * 1024];
    while (bytes.size() <= checks::MaximumFileBytes && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
        bytes.append(chunk, std::size_t(in.gcount()));
    if (bytes.size() > checks::MaximumFileBytes)
        reason = checks::tooLargeProblem();
    else
        charts = parseWorkspace(bytes, reason);
    if (!charts)
        error = "The workspace \"" + path + "\" cannot be opened: " + reason + ".";
    return charts;
}

void failNextWriteAfter(std::int64_t bytes) { files::failNextWriteAfter(bytes); }

bool writeFileAtomically(const std::string &path, std::string_view bytes, std::string &error)
{
    std::string why;
    if (files::writeAtomically(path, bytes, files::Privacy::Shared, why))
        return true;
    error = "The workspace \"" + path + "\" could not be saved: " + why + ".";
    return false;
}

} // namespace korlib::workspace
