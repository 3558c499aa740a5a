#include "WorkspaceFileReader.h"

#include "KorInterface.h"
#include "WorkspaceFile.h"
#include "WorkspaceFileChecks.h"
#include "WorkspaceFileShared.h"
#include "WorkspaceKindTable.h"
#include "WorkspaceKinds.h"
#include "filters/FilterKinds.h"
#include "forms/FormJson.h"
#include "forms/JsonCursor.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "store/WorkerThreads.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace korlib::workspace {

namespace json = forms::json;
using forms::ObjectCopy;
using namespace libkorInterface;
using namespace filetext;

namespace {

// Puts the place of the object holding copy's handles, as (list, position)
// from the one above it, in front of the places the handles name.
void placeHandlesUnder(ObjectCopy &copy, std::int32_t list, std::int32_t position)
{
    for (ObjectCopy::Property &property : copy.properties) {
        if (property.target)
            property.target->insert(property.target->begin(), {list, position});
        for (ObjectCopy &inner : property.objects)
            placeHandlesUnder(inner, list, position);
    }
}

// The data source's list of connections that the file names key; 0 for a
// key that names none.
std::int32_t serverListNamed(const KindRow &row, std::string_view key)
{
    if (row.type != ChartsDataSource)
        return 0;
    if (key == ConnectionsKey)
        return DataSourceProp::WorkspaceServers;
    return key == LinkedSettingsKey ? DataSourceProp::LinkedServerSettings : 0;
}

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
    // into the object's extra members, and texts into their properties,
    // without a copy: the copy read lives only until the workspace's
    // objects are made from it, which copy each text at its exact size.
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
            if (const PropertyRow *field = fieldNamed(row, key)) {
                ObjectCopy::Property property;
                property.number = field->number;
                if (!read(value, field->kind, field->elementType, property))
                    return fail("\"" + key + "\" has a value of the wrong kind");
                out.properties.push_back(std::move(property));
            } else if (const std::int32_t list = serverListNamed(row, key)) {
                if (!connections(value, list, out))
                    return false;
            } else {
                extra.add(key, std::move(value));
            }
        }
        if (!extra.keys.empty())
            putText(out, ExtraProperty, json::writeCompact(extra));
        sortProperties(out);
        return true;
    }

    // A data source's connections, or what it keeps of its linked ones,
    // into its list number.
    bool connections(const json::Value &in, std::int32_t number, ObjectCopy &out)
    {
        ObjectCopy::Property property;
        property.number = number;
        property.value = ObjectElements();
        if (in.type != json::Value::Type::Array)
            return fail(std::string("\"") +
                        (number == DataSourceProp::WorkspaceServers ? ConnectionsKey : LinkedSettingsKey) +
                        "\" is not a list");
        for (const json::Value &item : in.items) {
            ObjectCopy server;
            if (!this->server(item, server))
                return false;
            placeHandlesUnder(server, property.number, std::int32_t(property.objects.size()));
            property.objects.push_back(std::move(server));
        }
        out.properties.push_back(std::move(property));
        return true;
    }

    // The member of row named key; nullptr for one the row does not have.
    static const PropertyRow *fieldNamed(const KindRow &row, std::string_view key)
    {
        // Most names differ at their first letter: a whole comparison only
        // for those that do not.
        for (const PropertyRow &candidate : row.properties)
            if (candidate.key && !key.empty() && candidate.key[0] == key[0] && key == candidate.key)
                return &candidate;
        return nullptr;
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

    // One entry of a data source's connections.
    bool connection(const json::Value &in, ObjectCopy &out) { return server(in, out); }

private:
    static std::optional<std::int64_t> integer(const json::Value &value)
    {
        return json::integerOf<std::int64_t>(value);
    }
    static std::optional<double> real(const json::Value &value)
    {
        if (value.type != json::Value::Type::Number)
            return std::nullopt;
        return std::strtod(value.text.c_str(), nullptr);
    }

public:
    // Whether kind is one of the kinds numberOf reads.
    static bool isNumberKind(PropertyKind kind)
    {
        return kind >= PropertyKind::UInt8 && kind <= PropertyKind::Double;
    }

    // A number's literal as a value of kind, one of the number kinds;
    // false when it is not a number of that kind.
    static bool numberOf(const std::string &literal, PropertyKind kind, StoredValue &out)
    {
        const auto integer = [&] { return json::integerOfLiteral<std::int64_t>(literal); };
        switch (kind) {
        case PropertyKind::UInt8: {
            const auto number = integer();
            if (!number || *number < 0 || *number > 255)
                return false;
            out = std::uint8_t(*number);
            return true;
        }
        case PropertyKind::Int32: {
            const auto number = integer();
            if (!number || *number < INT32_MIN || *number > INT32_MAX)
                return false;
            out = std::int32_t(*number);
            return true;
        }
        case PropertyKind::UInt32: {
            const auto number = integer();
            if (!number || *number < 0 || *number > UINT32_MAX)
                return false;
            out = std::uint32_t(*number);
            return true;
        }
        case PropertyKind::Int64: {
            const auto number = integer();
            if (!number)
                return false;
            out = *number;
            return true;
        }
        case PropertyKind::UInt64: {
            const auto number = json::integerOfLiteral<std::uint64_t>(literal);
            if (!number)
                return false;
            out = *number;
            return true;
        }
        case PropertyKind::Double:
            out = std::strtod(literal.c_str(), nullptr);
            return true;
        default:
            return false;
        }
    }

private:
    bool read(json::Value &in, PropertyKind kind, std::uint32_t elementType, ObjectCopy::Property &out)
    {
        using T = json::Value::Type;
        if (isNumberKind(kind))
            return in.type == T::Number && numberOf(in.text, kind, out.value);
        switch (kind) {
        case PropertyKind::Bool:
            if (in.type != T::Bool)
                return false;
            out.value = in.boolean;
            return true;
        case PropertyKind::Text:
            if (in.type != T::String)
                return false;
            out.value = StoredText{std::move(in.text), false};
            return true;
        case PropertyKind::TextList: {
            if (in.type != T::Array)
                return false;
            std::vector<StoredText> texts;
            texts.reserve(in.items.size());
            for (json::Value &item : in.items) {
                if (item.type != T::String)
                    return false;
                texts.push_back({std::move(item.text), false});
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
                const json::Value *encrypted = in.member(EncryptedKey);
                if (encrypted && encrypted->type == json::Value::Type::Bool && encrypted->boolean) {
                    ObjectCopy::Property property;
                    property.number = servers::settingNumber(servers::Setting::IsEncrypted, servers::System::SQLITE);
                    property.value = true;
                    settings.properties.push_back(std::move(property));
                }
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
                tunnels(in, *system, settings);
            }
            if (const json::Value *kept = in.member(SettingsKey); kept && !otherSettings(*kept, *system, settings))
                return false;
            // The settings carry the connection's name, or the profile's
            // they were kept of, and no other.
            const std::string profile = member(ProfileKey);
            std::erase_if(settings.properties, [](const ObjectCopy::Property &property) {
                return property.number == dbtree::SettingsProp::ProfileName;
            });
            putText(settings, dbtree::SettingsProp::ProfileName, profile.empty() ? name->text : profile);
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

    // The settings that the named members leave out, over those they
    // gave: never a secret or a named member, the parts and entries only of
    // the kinds their places hold, each part once.
    bool otherSettings(const json::Value &in, servers::System system, ObjectCopy &settings)
    {
        if (in.type != json::Value::Type::Object)
            return fail("a connection's \"settings\" is not an object");
        json::Value text = in;
        ObjectCopy read;
        if (!generic(text, read))
            return false;
        if (read.type != settings.type)
            return fail("a connection's settings are not those of its database system");
        const std::uint32_t tunnelType = sshTunnelPartType(system);
        const bool tunnelNamed = propertyOf(settings, servers::SettingsProp::HeldParts) != nullptr;
        const auto dropSecrets = [](ObjectCopy &object) {
            std::erase_if(object.properties, [&](const ObjectCopy::Property &property) {
                return isSecretSetting(object.type, property.number);
            });
        };
        for (ObjectCopy::Property &property : read.properties) {
            if (isSecretSetting(read.type, property.number) || isNamedSetting(system, property.number))
                continue;
            if (!std::holds_alternative<ObjectElements>(property.value)) {
                settings.properties.push_back(std::move(property));
                continue;
            }
            if (property.number == servers::SettingsProp::HeldParts) {
                const std::vector<servers::SettingsPart> known = servers::settingsParts(system);
                for (std::size_t index = 0; index < property.objects.size(); ++index) {
                    ObjectCopy &part = property.objects[index];
                    if (index >= known.size() || known[index].type != part.type)
                        return fail("a connection's settings hold a part that is not theirs");
                    dropSecrets(part);
                    ObjectCopy &made = heldParts(system, settings).objects[index];
                    for (ObjectCopy::Property &value : part.properties) {
                        if (tunnelNamed && part.type == tunnelType && isNamedTunnelMember(value.number))
                            continue;
                        if (!std::holds_alternative<ObjectElements>(value.value))
                            made.properties.push_back(std::move(value));
                    }
                    sortProperties(made);
                }
                continue;
            }
            const std::uint32_t entryType = entryTypeOf(system, property.number);
            for (ObjectCopy &entry : property.objects) {
                if (entryType == 0 || entry.type != entryType)
                    return fail("a connection's list of settings holds an entry of another kind");
                dropSecrets(entry);
            }
            settings.properties.push_back(std::move(property));
        }
        return true;
    }

    // The type of the entries of a list of system's settings; 0 for a
    // number that names no such list.
    static std::uint32_t entryTypeOf(servers::System system, std::int32_t number)
    {
        using servers::Setting;
        for (const auto &[list, type] : {std::pair{Setting::CustomDbList, ServerSettingsCustomDbEntry},
                                         std::pair{Setting::MemberList, ServerSettingsMemberEntry},
                                         std::pair{Setting::AttachedDbList, ServerSettingsAttachedDbEntry}})
            if (servers::settingNumber(list, system) == number)
                return std::uint32_t(type);
        return 0;
    }

    // The parts of the settings, each handle naming its part by its place
    // from the connection; made the first time they are asked for.
    static ObjectCopy::Property &heldParts(servers::System system, ObjectCopy &settings)
    {
        for (ObjectCopy::Property &property : settings.properties)
            if (property.number == servers::SettingsProp::HeldParts)
                return property;
        ObjectCopy::Property parts;
        parts.number = servers::SettingsProp::HeldParts;
        parts.value = ObjectElements();
        for (const servers::SettingsPart &part : servers::settingsParts(system)) {
            ObjectCopy made;
            made.type = part.type;
            ObjectCopy::Property handle;
            handle.number = part.handle;
            handle.value = HandleRef{};
            handle.target = std::vector<std::int32_t>{dbtree::ServerProp::HeldSettings, 0, parts.number,
                                                      std::int32_t(parts.objects.size())};
            settings.properties.push_back(std::move(handle));
            parts.objects.push_back(std::move(made));
        }
        settings.properties.push_back(std::move(parts));
        return settings.properties.back();
    }

    static ObjectCopy &partOf(ObjectCopy &settings, servers::System system, std::uint32_t type)
    {
        ObjectCopy::Property &parts = heldParts(system, settings);
        return *std::find_if(parts.objects.begin(), parts.objects.end(),
                             [type](const ObjectCopy &part) { return part.type == type; });
    }

    // A connection's tunnels as the file keeps them: values of the wrong
    // kind are left at their defaults, as for the connection's own members.
    // The settings then hold parts of their own, the SSH tunnel's filled
    // in, each handle naming its part by its place from the connection.
    static void tunnels(const json::Value &in, servers::System system, ObjectCopy &settings)
    {
        const auto isTrue = [](const json::Value *value) {
            return value && value->type == json::Value::Type::Bool && value->boolean;
        };
        const auto putValue = [](ObjectCopy &copy, std::int32_t number, StoredValue value) {
            ObjectCopy::Property property;
            property.number = number;
            property.value = std::move(value);
            copy.properties.push_back(std::move(property));
        };
        if (const std::int32_t useHttp = servers::settingNumber(servers::Setting::UseHTTP, system);
            useHttp >= 0 && isTrue(in.member(UseHttpKey)))
            putValue(settings, useHttp, true);
        const json::Value *ssh = in.member(SshTunnelKey);
        const std::int32_t useSsh = servers::settingNumber(servers::Setting::UseSSH, system);
        if (!ssh || ssh->type != json::Value::Type::Object || useSsh < 0)
            return;
        putValue(settings, useSsh, true);
        ObjectCopy &made = partOf(settings, system, sshTunnelPartType(system));
        for (const auto &[number, key] : SshTunnelTextKeys)
            if (const json::Value *text = ssh->member(key); text && text->type == json::Value::Type::String)
                putText(made, number, text->text);
        const json::Value *port = ssh->member(SshTunnelPortKey);
        if (const std::optional<std::int64_t> value = port ? integer(*port) : std::nullopt;
            value && *value > 0 && *value <= 65535)
            putValue(made, servers::SshTunnelProp::Port, std::uint32_t(*value));
        const json::Value *method = ssh->member(SshTunnelMethodKey);
        if (const std::optional<std::int64_t> value = method ? integer(*method) : std::nullopt;
            value && *value >= 0 && *value < std::int64_t(TCMSSHAuthMethodCount))
            putValue(made, servers::SshTunnelProp::AuthenticationMethod, std::int32_t(*value));
        for (const auto &[number, key] : SshTunnelFlagKeys)
            if (isTrue(ssh->member(key)))
                putValue(made, number, true);
        sortProperties(made);
    }
};

// Reads an object of the workspace straight from its text into its copy,
// with no parsed form in between, for the shapes this version writes: the
// kind first, members the kind table names, objects kept by number as
// their type and properties. It counts what it reads as a whole reading
// would. Whatever else it meets (a value of the wrong kind, a kind it does
// not know, bad JSON) makes it give up, and the object is then read
// through its parsed form, which finds and tells what is wrong: it never
// tells that itself.
class TextReader {
public:
    TextReader(json::Cursor &cursor, const json::Limits &limits, Reader &reader)
        : m_in(cursor), m_limits(limits), m_reader(reader)
    {
    }

    // The object whose text the cursor stands at, a top-level one (two
    // levels in), and the kind row it names.
    bool object(ObjectCopy &out, const KindRow *&row)
    {
        if (!m_in.open('{', TopDepth) || m_in.next() != '"')
            return false;
        const std::optional<std::string_view> name = m_in.name();
        if (!name || *name != "kind" || !m_in.text(m_kind, TopDepth + 1))
            return false;
        row = kindRowNamed(m_kind);
        return row && members(*row, out, TopDepth, true) && m_in.next() == '\0' && m_in.atEnd();
    }

private:
    static constexpr int TopDepth = 2;

    // After a value, the ',' before the next member or item, or the closing
    // bracket; false for anything else.
    bool more(char close)
    {
        const char after = m_in.next();
        if (after != ',' && after != close)
            return false;
        m_in.step();
        return after == ',';
    }
    // After an opening bracket: whether anything comes before its close.
    bool any(char close)
    {
        if (m_in.next() != close)
            return true;
        m_in.step();
        return false;
    }

    // The members of an object of row at depth, from just after its '{'
    // (or after its kind, when kindRead) to just after its '}'.
    bool members(const KindRow &row, ObjectCopy &out, int depth, bool kindRead)
    {
        out.type = row.type;
        std::string extra; // the members this version does not know, as one object's text
        for (bool going = kindRead ? more('}') : any('}'); going; going = more('}')) {
            const std::optional<std::string_view> name = m_in.name();
            if (!name)
                return false;
            if (row.kindName && *name == "kind") {
                if (!m_in.value(depth + 1))
                    return false;
            } else if (const PropertyRow *field = Reader::fieldNamed(row, *name)) {
                ObjectCopy::Property property;
                property.number = field->number;
                if (!value(field->kind, field->elementType, property, depth + 1))
                    return false;
                out.properties.push_back(std::move(property));
            } else if (const std::int32_t list = serverListNamed(row, *name)) {
                const std::optional<json::Value> connections = m_in.value(depth + 1);
                if (!connections || !m_reader.connections(*connections, list, out))
                    return false;
            } else {
                extra += extra.empty() ? '{' : ',';
                json::writeQuoted(extra, *name);
                extra += ':';
                if (m_limits.known && !m_limits.known(*name)) {
                    const std::optional<std::string> kept = m_in.passedOver(depth + 1);
                    if (!kept)
                        return false;
                    extra += *kept;
                } else {
                    const std::optional<json::Value> read = m_in.value(depth + 1);
                    if (!read)
                        return false;
                    json::writeCompactTo(extra, *read);
                }
            }
        }
        if (!extra.empty()) {
            extra += '}';
            putText(out, ExtraProperty, std::move(extra));
        }
        sortProperties(out);
        return true;
    }

    bool value(PropertyKind kind, std::uint32_t elementType, ObjectCopy::Property &out, int depth)
    {
        if (Reader::isNumberKind(kind)) {
            const std::optional<std::string_view> literal = m_in.number(depth);
            if (!literal)
                return false;
            m_literal.assign(*literal);
            return Reader::numberOf(m_literal, kind, out.value);
        }
        switch (kind) {
        case PropertyKind::Bool: {
            const std::optional<bool> flag = m_in.flag(depth);
            if (!flag)
                return false;
            out.value = *flag;
            return true;
        }
        case PropertyKind::Text: {
            std::string text;
            if (!m_in.text(text, depth))
                return false;
            out.value = StoredText{std::move(text), false};
            return true;
        }
        case PropertyKind::TextList: {
            if (!m_in.open('[', depth))
                return false;
            std::vector<StoredText> texts;
            for (bool going = any(']'); going; going = more(']')) {
                std::string text;
                if (!m_in.text(text, depth + 1))
                    return false;
                texts.push_back({std::move(text), false});
            }
            texts.shrink_to_fit();
            out.value = std::move(texts);
            return true;
        }
        case PropertyKind::Int32List:
        case PropertyKind::DoubleList: {
            if (!m_in.open('[', depth))
                return false;
            const bool whole = kind == PropertyKind::Int32List;
            std::vector<std::int32_t> integers;
            std::vector<double> reals;
            for (bool going = any(']'); going; going = more(']')) {
                StoredValue number;
                const std::optional<std::string_view> literal = m_in.number(depth + 1);
                if (!literal)
                    return false;
                m_literal.assign(*literal);
                if (!Reader::numberOf(m_literal, whole ? PropertyKind::Int64 : PropertyKind::Double, number))
                    return false;
                if (whole)
                    integers.push_back(std::int32_t(std::get<std::int64_t>(number)));
                else
                    reals.push_back(std::get<double>(number));
            }
            integers.shrink_to_fit();
            reals.shrink_to_fit();
            if (whole)
                out.value = std::move(integers);
            else
                out.value = std::move(reals);
            return true;
        }
        case PropertyKind::ObjectList: {
            if (!m_in.open('[', depth))
                return false;
            out.value = ObjectElements();
            for (bool going = any(']'); going; going = more(']')) {
                ObjectCopy element;
                if (!this->element(elementType, element, depth + 1))
                    return false;
                out.objects.push_back(std::move(element));
            }
            return true;
        }
        default:
            return false;
        }
    }

    // An element of a list: of elementType, or of the kind it names first,
    // or kept by number (its type, then its properties).
    bool element(std::uint32_t elementType, ObjectCopy &out, int depth)
    {
        if (!m_in.open('{', depth))
            return false;
        const KindRow *row = elementType ? kindRowOf(elementType) : nullptr;
        if (row)
            return members(*row, out, depth, false);
        if (m_in.next() != '"')
            return false;
        const std::optional<std::string_view> name = m_in.name();
        if (!name)
            return false;
        if (!elementType && *name == "kind") {
            if (!m_in.text(m_kind, depth + 1))
                return false;
            row = kindRowNamed(m_kind);
            return row && members(*row, out, depth, true);
        }
        return *name == "type" && generic(out, depth);
    }

    // An object kept by number, from just after the name of its first
    // member, its type.
    bool generic(ObjectCopy &out, int depth)
    {
        const std::optional<std::string_view> literal = m_in.number(depth + 1);
        if (!literal)
            return false;
        const std::optional<std::int64_t> number = json::integerOfLiteral<std::int64_t>(*literal);
        if (!number || *number < 0 || *number >= std::int64_t(TCMObjectTypeCount))
            return false;
        out.type = std::uint32_t(*number);
        if (filters::isListType(out.type) || out.type == Filter || out.type == Sort || out.type == Projection)
            filters::ensureKinds();
        if (!more('}'))
            return true;
        const std::optional<std::string_view> name = m_in.name();
        if (!name || *name != "properties" || !m_in.open('{', depth + 1))
            return false;
        const std::shared_ptr<const ObjectKind> kind = kinds::of(out.type);
        for (bool going = any('}'); going; going = more('}')) {
            const std::optional<std::string_view> key = m_in.name();
            if (!key)
                return false;
            std::int32_t propertyNumber = 0;
            const auto [at, error] = std::from_chars(key->data(), key->data() + key->size(), propertyNumber);
            if (error != std::errc() || at != key->data() + key->size() || !kind)
                return false;
            const auto found = std::find_if(kind->properties.begin(), kind->properties.end(),
                                            [&](const PropertyDefinition &d) { return d.number == propertyNumber; });
            if (found == kind->properties.end())
                return false;
            ObjectCopy::Property property;
            property.number = propertyNumber;
            if (!value(found->kind, 0, property, depth + 2))
                return false;
            out.properties.push_back(std::move(property));
        }
        if (m_in.next() != '}')
            return false;
        m_in.step();
        sortProperties(out);
        return true;
    }

    json::Cursor &m_in;
    const json::Limits &m_limits;
    Reader &m_reader;
    // Room used again from one read to the next.
    std::string m_kind;
    std::string m_literal;
};

ObjectCopy::Property listProperty(std::int32_t number)
{
    ObjectCopy::Property property;
    property.number = number;
    property.value = ObjectElements();
    return property;
}

} // namespace

namespace {

// Reads the document's outer object member by member and the workspace's
// objects one at a time, each turned into its copy as soon as it is read,
// so that a large file's parsed form is never held whole. What goes wrong
// is told as a reading of the whole document would tell it: a text that is
// not JSON first, then a document that is not a workspace, then the first
// damage in the order of the file.
class DocumentReader {
public:
    explicit DocumentReader(std::string_view text) : m_text(text), m_cursor(text, m_limits) {}

    std::optional<ObjectCopy> read(std::string &error)
    {
        if (!walk()) {
            const json::ParseFailure failure = m_itemFailure ? *m_itemFailure : m_cursor.failure();
            // The count of a file refused for its objects is told whole: a
            // count made without reading it.
            error = failure.kind == json::ParseFailure::Kind::TooManyObjects
                        ? checks::tooManyObjectsProblem(json::countObjects(m_text))
                        : checks::syntaxProblem(failure);
            return std::nullopt;
        }
        if (!m_isObject) {
            error = "it is damaged: it is not a JSON document";
            return std::nullopt;
        }
        const json::Value *format = m_head.member("format");
        if (!format || format->type != json::Value::Type::String || format->text != FormatName) {
            error = "it is not a Zelmora BI workspace";
            return std::nullopt;
        }
        const json::Value *version = m_head.member("formatVersion");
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
        if (!m_damage.empty()) {
            error = std::move(m_damage);
            return std::nullopt;
        }
        return document(*readVersion);
    }

private:
    // Syntax alone decides whether this is false; damage in what is read is
    // kept for later, and reading only checks the syntax from there on.
    bool walk()
    {
        if (m_cursor.next() != '{') {
            // Not an object: read whole only to tell bad JSON from a
            // document of another shape.
            if (!m_cursor.value(0))
                return false;
            return m_cursor.next() == '\0' && m_cursor.atEnd();
        }
        m_isObject = true;
        m_cursor.step();
        if (m_cursor.next() == '}') {
            m_cursor.step();
        } else {
            for (;;) {
                if (m_cursor.next() != '"')
                    return false;
                std::optional<json::Value> key = m_cursor.value(1);
                if (!key || m_cursor.next() != ':')
                    return false;
                m_cursor.step();
                if (!member(key->text))
                    return false;
                const char after = m_cursor.next();
                m_cursor.step();
                if (after == '}')
                    break;
                if (after != ',')
                    return false;
            }
        }
        return m_cursor.next() == '\0' && m_cursor.atEnd();
    }

    bool member(const std::string &key)
    {
        if (key == "objects" && m_cursor.next() == '[') {
            m_cursor.step();
            if (m_cursor.next() == ']') {
                m_cursor.step();
                return true;
            }
            std::vector<Item> batch;
            std::size_t batchBytes = 0;
            for (;;) {
                const std::string_view text = m_cursor.skip();
                batch.emplace_back();
                batch.back().text = text;
                batchBytes += text.size();
                const char after = m_cursor.next();
                if (after != ',' && after != ']') {
                    read(batch); // what is wrong inside an object comes first
                    return false;
                }
                m_cursor.step();
                if (after == ']' || batchBytes >= BatchBytes || batch.size() >= BatchItems) {
                    if (!read(batch))
                        return false;
                    batch.clear();
                    batchBytes = 0;
                }
                if (after == ']')
                    return true;
            }
        }
        if (key != "objects" && key != "format" && key != "formatVersion" && key != "id" && key != "chartTheme") {
            // A member this version does not know: checked, and kept as its
            // text.
            std::optional<std::string> text = m_cursor.compact(1);
            if (!text)
                return false;
            if (m_damage.empty())
                m_extra.add(key, json::Value::raw(std::move(*text)));
            return true;
        }
        std::optional<json::Value> value = m_cursor.value(1);
        if (!value)
            return false;
        if (!m_damage.empty())
            return true;
        if (key == "objects") {
            m_damage = "it is damaged: \"objects\" is not a list";
        } else if (key == "format" || key == "formatVersion") {
            m_head.add(key, std::move(*value));
        } else if (key == "id" || key == "chartTheme") {
            if (value->type != json::Value::Type::String)
                m_damage = "it is damaged: \"" + key + "\" is not a text";
            else
                putText(m_charts, key == "id" ? ChartsProp::Id : ChartsProp::ChartTheme, value->text);
        }
        return true;
    }

    // The workspace's lists, in the order the document has them.
    enum List { DataSources, Charts, Dashboards, Parameters, Unknown, ListCount };

    // One object of the workspace: its text, and what reading it gave.
    struct Item {
        std::string_view text;
        bool badSyntax = false;
        json::ParseFailure failure;
        std::string damage;
        List list = Unknown;
        ObjectCopy object;
    };

    // Objects are read a batch at a time, each batch on as many threads as
    // it is worth: a batch's parsed forms are let go before the next, and
    // the objects of a large file are read side by side. What went wrong is
    // taken in the order of the file. Objects read on other threads are
    // copied on this one: memory freed on a short-lived thread stays with
    // that thread's allocator pool (the C library does not give it back),
    // so only a batch's worth is ever left there, not the whole document.
    static constexpr std::size_t BatchBytes = std::size_t(1) << 20;
    static constexpr std::size_t BatchItems = 4096;
    // Fewer objects than this a thread are read on the calling thread alone.
    static constexpr std::size_t ItemsPerThread = 64;

    bool read(std::vector<Item> &batch)
    {
        const bool convert = m_damage.empty();
        const bool sideBySide = forEachSideBySide(batch.size(), ItemsPerThread, [&] {
            return [&, reader = std::make_shared<Reader>()](std::size_t i) {
                readItem(batch[i], convert, m_limits, *reader);
            };
        }) > 1;
        for (Item &item : batch) {
            if (item.badSyntax) {
                m_itemFailure = item.failure;
                return false;
            }
            if (!m_damage.empty())
                continue;
            if (!item.damage.empty()) {
                m_damage = std::move(item.damage);
                continue;
            }
            // Only a data source's connections hold handles of their own parts.
            if (item.object.type == ChartsDataSource)
                placeHandlesUnder(item.object, m_lists[item.list].number,
                                  std::int32_t(m_lists[item.list].objects.size()));
            if (!sideBySide)
                m_lists[item.list].objects.push_back(std::move(item.object));
            else
                m_lists[item.list].objects.push_back(item.object); // a copy: see below
        }
        return true;
    }

    // A thread's reading of one object; touches nothing but the item.
    static void readItem(Item &item, bool convert, const json::Limits &limits, Reader &reader)
    {
        if (convert) {
            json::Cursor cursor(item.text, limits);
            TextReader in(cursor, limits, reader);
            const KindRow *row = nullptr;
            if (in.object(item.object, row) && cursor.settle()) {
                item.list = listOf(row->type);
                if (item.list != Unknown)
                    return;
            }
            if (cursor.spent()) {
                item.badSyntax = true;
                item.failure = cursor.failure();
                return;
            }
            // Read again through its parsed form, which tells what is wrong.
            cursor.giveBack();
            item.object = ObjectCopy();
        }
        json::Cursor cursor(item.text, limits);
        std::optional<json::Value> value = cursor.value(2);
        if (!value || cursor.next() != '\0' || !cursor.atEnd()) {
            item.badSyntax = true;
            item.failure = cursor.failure();
            return;
        }
        if (convert)
            object(*value, item, reader);
    }

    static void object(json::Value &in, Item &out, Reader &reader)
    {
        const json::Value *kind = in.type == json::Value::Type::Object ? in.member("kind") : nullptr;
        if (!kind || kind->type != json::Value::Type::String) {
            out.damage = "it is damaged: an object has no kind";
            return;
        }
        const KindRow *row = kindRowNamed(kind->text);
        out.list = row ? listOf(row->type) : Unknown;
        if (out.list == Unknown) {
            // A kind of a later version: kept whole, as its text.
            out.object.type = ChartsUnknownObject;
            const json::Value *name = in.member("name");
            putText(out.object, UnknownProp::ObjectName,
                    name && name->type == json::Value::Type::String ? name->text : std::string());
            putText(out.object, UnknownProp::ObjectTypeDisplayName, kind->text);
            putText(out.object, UnknownProp::Json, json::writeCompact(in));
            return;
        }
        reader.error.clear();
        if (!reader.object(in, *row, out.object))
            out.damage = "it is damaged: in a " + kind->text + ", " + reader.error;
    }

    // The list of the workspace that holds objects of type.
    static List listOf(std::uint32_t type)
    {
        switch (type) {
        case ChartsDataSource: return DataSources;
        case ChartsChart: return Charts;
        case ChartsDashboard: return Dashboards;
        case ChartsParameter: return Parameters;
        default: return Unknown;
        }
    }

    ObjectCopy document(std::int64_t formatVersion)
    {
        m_charts.type = libkorInterface::Charts;
        for (ObjectCopy::Property &list : m_lists)
            m_charts.properties.push_back(std::move(list));
        ObjectCopy::Property versionProperty;
        versionProperty.number = ChartsProp::FormatVersion;
        versionProperty.value = std::int32_t(std::min<std::int64_t>(formatVersion, INT32_MAX));
        m_charts.properties.push_back(std::move(versionProperty));
        if (!propertyOf(m_charts, ChartsProp::Id))
            putText(m_charts, ChartsProp::Id, std::string());
        if (!propertyOf(m_charts, ChartsProp::ChartTheme))
            putText(m_charts, ChartsProp::ChartTheme, std::string());
        putText(m_charts, ExtraProperty, m_extra.keys.empty() ? std::string() : json::writeCompact(m_extra));
        sortProperties(m_charts);
        return std::move(m_charts);
    }

    const std::string_view m_text;
    // What the reading of the whole file may build, the objects read side
    // by side included; the members the format does not read are passed
    // over.
    json::Budget m_budget{checks::readingBudget()};
    const json::Limits m_limits{&m_budget, &checks::readsMember};
    json::Cursor m_cursor;
    bool m_isObject = false;
    // The first damage found, in the order of the file.
    std::string m_damage;
    // The format's name and version, as the file has them.
    json::Value m_head = json::Value::object();
    // The members this version does not know, kept to be written back.
    json::Value m_extra = json::Value::object();
    ObjectCopy m_charts;
    ObjectCopy::Property m_lists[ListCount] = {
        listProperty(ChartsProp::DataSources), listProperty(ChartsProp::ChartList),
        listProperty(ChartsProp::Dashboards),  listProperty(ChartsProp::Parameters),
        listProperty(ChartsProp::UnknownObjects)};
    // Where the first object whose text is not JSON went wrong.
    std::optional<json::ParseFailure> m_itemFailure;
};

} // namespace

std::optional<ObjectCopy> readWorkspaceText(std::string_view text, std::string &error)
{
    return DocumentReader(text).read(error);
}

std::optional<ObjectCopy> readConnectionText(std::string_view text)
{
    dbtree::ensureKinds();
    ensureKinds();
    json::ParseFailure failure;
    const std::optional<json::Value> value = json::parse(text, json::Limits{nullptr, &checks::readsMember}, failure);
    ObjectCopy server;
    Reader reader;
    if (!value || !reader.connection(*value, server))
        return std::nullopt;
    return server;
}

} // namespace korlib::workspace
