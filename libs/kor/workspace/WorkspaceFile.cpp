#include "WorkspaceFile.h"

#include "KorInterface.h"
#include "WorkspaceKinds.h"
#include "WorkspaceFileChecks.h"
#include "WorkspaceFileReader.h"
#include "WorkspaceFileShared.h"
#include "WorkspaceKindTable.h"
#include "files/AtomicFile.h"
#include "forms/FormJson.h"
#include "forms/JsonCursor.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace korlib::workspace {

namespace json = forms::json;
using forms::ObjectCopy;
using namespace libkorInterface;
using namespace filetext;

namespace {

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

// Where the writer finds an object's values: in a detached copy, or in the
// live objects of the store (read under its lock), so that saving a large
// workspace never holds a second copy of it.
struct CopySource {
    using Object = ObjectCopy;
    static std::uint32_t type(const ObjectCopy &copy) { return copy.type; }
    static const StoredValue *find(const ObjectCopy &copy, std::int32_t number)
    {
        const ObjectCopy::Property *property = propertyOf(copy, number);
        return property ? &property->value : nullptr;
    }
    template <class Visit> static void forEachElement(const ObjectCopy &copy, std::int32_t number, Visit visit)
    {
        if (const ObjectCopy::Property *property = propertyOf(copy, number))
            for (const ObjectCopy &element : property->objects)
                visit(element);
    }
    template <class Visit> static void forEachProperty(const ObjectCopy &copy, Visit visit)
    {
        for (const ObjectCopy::Property &property : copy.properties)
            visit(property.number, property.value);
    }
    // A copy holds its settings, never a handle to the ones in use.
    static const ObjectCopy *activeSettings(const ObjectCopy &) { return nullptr; }
    static const ObjectCopy *defaultSettings(const ObjectCopy &) { return nullptr; }
};

struct LiveSource {
    using Object = KorObject;
    static std::uint32_t type(const KorObject &object) { return object.type(); }
    static const StoredValue *find(const KorObject &object, std::int32_t number)
    {
        return object.properties().find(number);
    }
    template <class Visit> static void forEachElement(const KorObject &object, std::int32_t number, Visit visit)
    {
        if (const auto *list = object.properties().findAs<ObjectElements>(number))
            for (const std::shared_ptr<KorObject> &element : *list)
                if (element)
                    visit(*element);
    }
    template <class Visit> static void forEachProperty(const KorObject &object, Visit visit)
    {
        object.properties().forEach(visit);
    }
    static const KorObject *activeSettings(const KorObject &server)
    {
        return settingsAt(server, dbtree::ServerProp::Settings);
    }
    static const KorObject *defaultSettings(const KorObject &server)
    {
        return settingsAt(server, dbtree::ServerProp::DefaultSettings);
    }
    static const KorObject *settingsAt(const KorObject &server, std::int32_t number)
    {
        const auto *handle = server.properties().findAs<HandleRef>(number);
        return handle ? static_cast<const KorObject *>(handle->handle) : nullptr;
    }
};

// The text goes out in pieces of about this size while it is written.
constexpr std::size_t PieceBytes = std::size_t(1) << 20;

// Deeper than any real object: bounds the recursion whatever the tree.
constexpr int MaximumObjectDepth = 512;

// Writes the text as json::write lays it out, straight into the pieces
// handed to the sink, instead of building the document first.
template <class Source> class Writer {
    using Object = typename Source::Object;

public:
    explicit Writer(const files::ByteSink *sink = nullptr) : m_sink(sink) {}

    std::string &text() { return m_text; }
    // Hands the text made so far to the sink once it is a piece (or when
    // whole); false once the sink refused a piece, and what follows is
    // dropped as it is made.
    bool flush(bool whole)
    {
        if (!m_sink)
            return true;
        if (!m_failed && (whole || m_text.size() >= PieceBytes))
            m_failed = !(*m_sink)(m_text);
        if (m_failed || whole || m_text.size() >= PieceBytes)
            m_text.clear();
        return !m_failed;
    }

    void document(const Object &charts)
    {
        Members root(*this);
        root.key("format");
        json::writeQuoted(m_text, FormatName);
        // A file of a later version keeps its version: what this version
        // does not know of it is written back as it was, and is still the
        // later version's to read.
        root.key("formatVersion");
        const StoredValue *read = Source::find(charts, ChartsProp::FormatVersion);
        const auto *readVersion = read ? std::get_if<std::int32_t>(read) : nullptr;
        m_text += std::to_string(std::max(FormatVersion, readVersion ? *readVersion : 0));
        root.key("id");
        json::writeQuoted(m_text, textOf(charts, ChartsProp::Id));
        root.key("chartTheme");
        json::writeQuoted(m_text, textOf(charts, ChartsProp::ChartTheme));
        root.key("objects");
        Members objects(*this, '[', true);
        for (std::int32_t list : {ChartsProp::DataSources, ChartsProp::ChartList, ChartsProp::Dashboards,
                                  ChartsProp::Parameters}) {
            Source::forEachElement(charts, list, [&](const Object &object) {
                objects.item();
                this->object(object, true, 2);
            });
        }
        Source::forEachElement(charts, ChartsProp::UnknownObjects, [&](const Object &object) {
            // Written back only while it is one value of JSON still.
            const std::string kept = textOf(object, UnknownProp::Json);
            json::Cursor cursor(kept);
            if (std::optional<std::string> text = cursor.compact(2); text && cursor.next() == '\0') {
                objects.item();
                m_text += *text;
            }
        });
        objects.close();
        root.extra(textOf(charts, ExtraProperty));
        root.close();
        m_text += '\n';
    }

    void object(const Object &object, bool withKind, int depth)
    {
        const std::uint32_t type = Source::type(object);
        const KindRow *row = kindRowOf(type);
        if (!row)
            return generic(object, depth);
        Members out(*this);
        if (withKind && row->kindName) {
            out.key("kind");
            json::writeQuoted(m_text, row->kindName);
        }
        // A data source whose list edits wait keeps its lists as applied
        // under "criteria", which is what its rows show, and the edited
        // ones under "pendingCriteria".
        const StoredValue *waiting = type == ChartsDataSource ? Source::find(object, DataSourceProp::CriteriaPending)
                                                              : nullptr;
        const bool pending = waiting && std::holds_alternative<bool>(*waiting) && std::get<bool>(*waiting);
        for (const PropertyRow &field : row->properties) {
            std::int32_t number = field.number;
            // Edited lists without a criterion are edits too.
            const bool edited = pending && number == DataSourceProp::PendingCriteria;
            if (pending && number == DataSourceProp::HeldCriteria)
                number = DataSourceProp::AppliedCriteria;
            else if (edited)
                number = DataSourceProp::HeldCriteria;
            const StoredValue *value = field.key ? Source::find(object, number) : nullptr;
            if (!value || !written(*value) || empty(object, number, *value) ||
                (std::holds_alternative<ObjectElements>(*value) && !edited && onlyBlankLists(object, number)))
                continue; // what the reading takes for a member left out
            out.key(field.key);
            this->value(object, number, *value, field.elementType, depth + 1);
        }
        if (type == ChartsDataSource) {
            for (const auto &[number, key] : {std::pair{DataSourceProp::WorkspaceServers, ConnectionsKey},
                                              std::pair{DataSourceProp::LinkedServerSettings, LinkedSettingsKey}}) {
                const StoredValue *servers = Source::find(object, number);
                if (!servers || empty(object, number, *servers))
                    continue;
                out.key(key);
                Members list(*this, '[');
                const bool linked = number == DataSourceProp::LinkedServerSettings;
                Source::forEachElement(object, number, [&](const Object &server) {
                    list.item();
                    this->server(server, depth + 2, false, linked);
                });
                list.close();
            }
        }
        out.extra(textOf(object, ExtraProperty));
        out.close();
        flush(false);
    }

    // What a data source keeps of a connection of the project is what the
    // connection ran on: the settings of its active profile, that profile's
    // name with them.
    void connection(const Object &server) { this->server(server, 1, true); }

private:
    // The members of an object or the items of a list being written, with
    // the names written so far (the kind table's and a few fixed ones), so
    // that extra members never repeat one. The text has no blanks: a file
    // written by hand in a short form saves to no more than its own size.
    // Only the workspace's objects stand on lines of their own.
    class Members {
    public:
        explicit Members(Writer &writer, char open = '{', bool lines = false)
            : m_writer(writer), m_open(open), m_lines(lines)
        {
            m_writer.m_text += open;
        }
        void key(std::string_view name)
        {
            item();
            json::writeQuoted(m_writer.m_text, name);
            m_writer.m_text += ':';
            m_names.push_back(name);
        }
        void item()
        {
            if (m_count++ > 0)
                m_writer.m_text += ',';
            if (m_lines)
                m_writer.m_text += '\n';
        }
        // The members of the object that extraText holds, after these and
        // without the names these have; the last members written. Their
        // values go out as the text they are, checked but never read.
        void extra(const std::string &extraText)
        {
            if (extraText.empty())
                return;
            json::ParseFailure failure;
            const std::optional<json::Value> extra =
                json::parse(extraText, json::Limits{nullptr, [](std::string_view) { return false; }}, failure);
            if (!extra || extra->type != json::Value::Type::Object)
                return;
            for (std::size_t i = 0; i < extra->keys.size(); ++i) {
                if (std::find(m_names.begin(), m_names.end(), extra->keys[i]) != m_names.end())
                    continue;
                key(extra->keys[i]); // the name is looked at only while extra lives
                json::writeCompactTo(m_writer.m_text, extra->items[i]);
            }
        }
        void close()
        {
            if (m_lines && m_count > 0)
                m_writer.m_text += '\n';
            m_writer.m_text += m_open == '{' ? '}' : ']';
        }

    private:
        Writer &m_writer;
        const char m_open;
        const bool m_lines;
        std::size_t m_count = 0;
        std::vector<std::string_view> m_names;
    };

    // Whether the property holds what the reading takes for a member left
    // out: its empty value, or a list without elements.
    static bool empty(const Object &owner, std::int32_t number, const StoredValue &value)
    {
        if (!std::holds_alternative<ObjectElements>(value))
            return isEmptyValue(value);
        bool none = true;
        Source::forEachElement(owner, number, [&](const Object &) { none = false; });
        return none;
    }

    // Whether the list holds nothing but criteria lists without a criterion
    // (objects kept by number whose properties are all empty): opening
    // makes those again for an object that has none.
    static bool onlyBlankLists(const Object &owner, std::int32_t number)
    {
        bool blank = true;
        Source::forEachElement(owner, number, [&](const Object &element) {
            if (kindRowOf(Source::type(element)))
                blank = false;
            else
                Source::forEachProperty(element, [&](std::int32_t property, const StoredValue &value) {
                    if (written(value) && !empty(element, property, value))
                        blank = false;
                });
        });
        return blank;
    }

    // Handles and pointers never reach a file.
    static bool written(const StoredValue &value)
    {
        return !std::holds_alternative<HandleRef>(value) && !std::holds_alternative<VariantRefValue>(value) &&
               !std::holds_alternative<InterfaceRef>(value);
    }

    static std::string textOf(const Object &object, std::int32_t number)
    {
        const StoredValue *value = Source::find(object, number);
        const auto *text = value ? std::get_if<StoredText>(value) : nullptr;
        return text ? text->bytes : std::string();
    }

    void value(const Object &owner, std::int32_t number, const StoredValue &value, std::uint32_t elementType,
               int depth)
    {
        std::visit(
            [&](const auto &stored) {
                using T = std::decay_t<decltype(stored)>;
                if constexpr (std::is_same_v<T, bool>) {
                    m_text += stored ? "true" : "false";
                } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t> ||
                                     std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
                                     std::is_same_v<T, std::uint64_t>) {
                    m_text += std::to_string(stored);
                } else if constexpr (std::is_same_v<T, double>) {
                    m_text += doubleText(stored);
                } else if constexpr (std::is_same_v<T, StoredText>) {
                    json::writeQuoted(m_text, stored.bytes);
                } else if constexpr (std::is_same_v<T, std::vector<StoredText>>) {
                    Members list(*this, '[');
                    for (const StoredText &text : stored) {
                        list.item();
                        json::writeQuoted(m_text, text.bytes);
                    }
                    list.close();
                } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                    Members list(*this, '[');
                    for (std::int32_t item : stored) {
                        list.item();
                        m_text += std::to_string(item);
                    }
                    list.close();
                } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                    Members list(*this, '[');
                    for (double item : stored) {
                        list.item();
                        m_text += doubleText(item);
                    }
                    list.close();
                } else if constexpr (std::is_same_v<T, ObjectElements>) {
                    Members list(*this, '[');
                    if (depth < MaximumObjectDepth)
                        Source::forEachElement(owner, number, [&](const Object &element) {
                            list.item();
                            object(element, elementType == 0, depth + 1);
                        });
                    list.close();
                }
            },
            value);
    }

    // An object whose kind the workspace does not describe itself (the
    // criteria lists): its properties by number. A value is left out only
    // when the object read back would get it anyway: an empty one, unless a
    // new object of the kind starts otherwise (a condition unticked is
    // written, since a new one is ticked), and one equal to that first value.
    void generic(const Object &object, int depth)
    {
        Members out(*this);
        out.key("type");
        m_text += std::to_string(Source::type(object));
        out.key("properties");
        Members properties(*this);
        const std::shared_ptr<const ObjectKind> kind = kinds::of(Source::type(object));
        Source::forEachProperty(object, [&](std::int32_t number, const StoredValue &value) {
            if (!written(value))
                return;
            const StoredValue *first = kind ? kinds::newValueOf(*kind, number) : nullptr;
            if (first ? kinds::sameValue(*first, value) : empty(object, number, value))
                return;
            properties.item();
            json::writeQuoted(m_text, std::to_string(number));
            m_text += ':';
            this->value(object, number, value, 0, depth + 2);
        });
        properties.close();
        out.close();
    }

    // active: the settings the connection runs on (its active profile)
    // instead of its default ones. linked: what a data source keeps of a
    // connection of the project, which names the profile it ran on.
    void server(const Object &server, int depth, bool active = false, bool linked = false)
    {
        const std::uint32_t type = Source::type(server);
        Members out(*this);
        out.key("name");
        json::writeQuoted(m_text, textOf(server, dbtree::ServerProp::Name));
        out.key("connType");
        m_text += std::to_string(std::uint32_t(dbtree::connTypeOfServerType(type)));
        if (type == ChartsFileServer) {
            // The connection of an imported file also names that file.
            out.key("importedFile");
            Members file(*this);
            file.key("source");
            json::writeQuoted(m_text, textOf(server, dbtree::FileServerProp::SourceFile));
            file.key("type");
            const StoredValue *fileType = Source::find(server, dbtree::FileServerProp::FileType);
            const auto *number = fileType ? std::get_if<std::int32_t>(fileType) : nullptr;
            m_text += std::to_string(number ? *number : 0);
            file.close();
        }
        const Object *settings = active ? Source::activeSettings(server) : nullptr;
        Source::forEachElement(server, dbtree::ServerProp::HeldSettings, [&](const Object &held) {
            if (!settings)
                settings = &held;
        });
        if (settings && (active || linked)) {
            const std::string profile = textOf(*settings, dbtree::SettingsProp::ProfileName);
            // Live, the connection's own default settings are no profile
            // whatever their name; kept, the settings are named after the
            // connection unless they were a profile's.
            const bool onProfile = active ? settings != Source::defaultSettings(server)
                                          : profile != textOf(server, dbtree::ServerProp::Name);
            if (onProfile && !profile.empty()) {
                out.key(ProfileKey);
                json::writeQuoted(m_text, profile);
            }
        }
        if (settings)
            this->settings(out, type, *settings);
        out.close();
    }

    void settings(Members &out, std::uint32_t serverType, const Object &settings)
    {
        namedSettings(out, serverType, settings);
        if (const std::optional<servers::System> system = servers::systemOfServerType(serverType))
            otherSettings(out, *system, settings);
    }

    // What the named members leave of a connection's settings, under
    // SettingsKey: every setting the user may change, none of its secrets.
    void otherSettings(Members &out, servers::System system, const Object &settings)
    {
        const bool tunnelNamed = system != servers::System::SQLITE &&
                                 isOn(settings, servers::settingNumber(servers::Setting::UseSSH, system));
        const std::uint32_t settingsType = Source::type(settings);
        const std::uint32_t tunnelType = sshTunnelPartType(system);
        const auto skip = [&](std::uint32_t type, std::int32_t number) {
            if (isSecretSetting(type, number))
                return true;
            if (type == settingsType)
                return isNamedSetting(system, number);
            return tunnelNamed && type == tunnelType && isNamedTunnelMember(number);
        };
        Writer kept;
        if (!kept.byNumber(settings, 0, skip))
            return;
        out.key(SettingsKey);
        m_text += kept.m_text;
    }

    // The object as its type and its properties by number, without those
    // skip names and those a new object of its kind starts with; whether
    // any property was written. The parts of a settings object go, all in
    // their order, when one of them holds something; the entries of its
    // lists always.
    template <class Skip> bool byNumber(const Object &object, int depth, const Skip &skip)
    {
        const std::uint32_t type = Source::type(object);
        bool any = false;
        Members out(*this);
        out.key("type");
        m_text += std::to_string(type);
        out.key("properties");
        Members properties(*this);
        const std::shared_ptr<const ObjectKind> kind = kinds::of(type);
        Source::forEachProperty(object, [&](std::int32_t number, const StoredValue &value) {
            if (!written(value) || skip(type, number) || depth >= MaximumObjectDepth)
                return;
            if (const auto *text = std::get_if<StoredText>(&value); text && text->encrypted)
                return;
            if (std::holds_alternative<ObjectElements>(value)) {
                const bool parts = number == servers::SettingsProp::HeldParts;
                Writer list;
                Members items(list, '[');
                bool kept = false;
                Source::forEachElement(object, number, [&](const Object &element) {
                    Writer one;
                    kept = one.byNumber(element, depth + 1, skip) || !parts || kept;
                    items.item();
                    list.m_text += one.m_text;
                });
                items.close();
                if (!kept)
                    return;
                properties.item();
                json::writeQuoted(m_text, std::to_string(number));
                m_text += ':';
                m_text += list.m_text;
                any = true;
                return;
            }
            const StoredValue *first = kind ? kinds::newValueOf(*kind, number) : nullptr;
            if (first ? kinds::sameValue(*first, value) : isEmptyValue(value))
                return;
            properties.item();
            json::writeQuoted(m_text, std::to_string(number));
            m_text += ':';
            this->value(object, number, value, 0, depth + 2);
            any = true;
        });
        properties.close();
        out.close();
        return any;
    }

    void namedSettings(Members &out, std::uint32_t serverType, const Object &settings)
    {
        if (dbtree::connTypeOfServerType(serverType) == ccSQLITE) {
            out.key("database");
            json::writeQuoted(m_text, textOf(settings, dbtree::SettingsProp::DatabaseFile));
            if (const std::string user = textOf(settings, dbtree::SettingsProp::Username); !user.empty()) {
                out.key("user");
                json::writeQuoted(m_text, user);
            }
            // Read back unmarked, the file would be opened without its key.
            if (isOn(settings, servers::settingNumber(servers::Setting::IsEncrypted, servers::System::SQLITE))) {
                out.key(EncryptedKey);
                m_text += "true";
            }
            return;
        }
        // A server's address, account and database, each by its system's own
        // numbers; never its password, which stays with the user.
        const std::optional<servers::System> system = servers::systemOfServerType(serverType);
        if (!system)
            return;
        for (const auto &[setting, key] : ServerAddressKeys) {
            const std::int32_t number = servers::settingNumber(setting, *system);
            if (number < 0)
                continue;
            if (setting == servers::Setting::Port) {
                const StoredValue *value = Source::find(settings, number);
                const auto *port = value ? std::get_if<std::uint32_t>(value) : nullptr;
                if (port && *port != 0) {
                    out.key(key);
                    m_text += std::to_string(*port);
                }
            } else if (const std::string text = textOf(settings, number); !text.empty()) {
                out.key(key);
                json::writeQuoted(m_text, text);
            }
        }
        // Whether the user keeps the password: the password itself is kept
        // in the user's own settings (KeptPasswords.h).
        if (isOn(settings, servers::settingNumber(servers::Setting::SavePassword, *system))) {
            out.key(SavePasswordKey);
            m_text += "true";
        }
        tunnels(out, *system, settings);
    }

    static bool isOn(const Object &object, std::int32_t number)
    {
        const StoredValue *value = number >= 0 ? Source::find(object, number) : nullptr;
        const bool *flag = value ? std::get_if<bool>(value) : nullptr;
        return flag && *flag;
    }

    // Read back without them, a tunnelled connection would go straight to
    // the server's own address from wherever the workspace is opened. The
    // tunnel's password and pass phrase stay with the kept passwords.
    void tunnels(Members &out, servers::System system, const Object &settings)
    {
        if (isOn(settings, servers::settingNumber(servers::Setting::UseHTTP, system))) {
            out.key(UseHttpKey);
            m_text += "true";
        }
        if (!isOn(settings, servers::settingNumber(servers::Setting::UseSSH, system)))
            return;
        const Object *tunnel = nullptr;
        const std::uint32_t tunnelType = sshTunnelPartType(system);
        Source::forEachElement(settings, servers::SettingsProp::HeldParts, [&](const Object &part) {
            if (!tunnel && Source::type(part) == tunnelType)
                tunnel = &part;
        });
        out.key(SshTunnelKey);
        Members members(*this);
        if (tunnel) {
            for (const auto &[number, key] : SshTunnelTextKeys) {
                if (const std::string text = textOf(*tunnel, number); !text.empty()) {
                    members.key(key);
                    json::writeQuoted(m_text, text);
                }
            }
            if (const StoredValue *value = Source::find(*tunnel, servers::SshTunnelProp::Port))
                if (const auto *port = std::get_if<std::uint32_t>(value); port && *port != 0) {
                    members.key(SshTunnelPortKey);
                    m_text += std::to_string(*port);
                }
            if (const StoredValue *value = Source::find(*tunnel, servers::SshTunnelProp::AuthenticationMethod))
                if (const auto *method = std::get_if<std::int32_t>(value)) {
                    members.key(SshTunnelMethodKey);
                    m_text += std::to_string(*method);
                }
            for (const auto &[number, key] : SshTunnelFlagKeys) {
                if (isOn(*tunnel, number)) {
                    members.key(key);
                    m_text += "true";
                }
            }
        }
        members.close();
    }

    const files::ByteSink *const m_sink;
    std::string m_text;
    bool m_failed = false;
};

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
    return readWorkspaceText(text, error);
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
    Writer<CopySource> writer;
    writer.document(charts);
    return std::move(writer.text());
}

bool writeWorkspaceFileLocked(const std::string &path, const KorObject &charts, std::string &error)
{
    std::string why;
    // A text past the limit that opening holds to would replace a file that
    // opens with one that never does: the save stops there and the old file
    // stays.
    std::uint64_t total = 0;
    bool tooLarge = false;
    const bool written = files::writeAtomically(
        path,
        [&](const files::ByteSink &sink) {
            const files::ByteSink counted = [&](std::string_view bytes) {
                total += bytes.size();
                if (total > checks::MaximumFileBytes) {
                    tooLarge = true;
                    return false;
                }
                return sink(bytes);
            };
            Writer<LiveSource> writer(&counted);
            writer.document(charts);
            return writer.flush(true);
        },
        files::Privacy::Shared, why);
    if (tooLarge)
        why = "its text would be larger than " + std::to_string(checks::MaximumFileBytes / (1024 * 1024)) +
              " MB, the largest workspace file that can be opened";
    if (!written)
        error = "The workspace \"" + path + "\" could not be saved: " + why + ".";
    return written;
}

std::string connectionTextLocked(const KorObject &server)
{
    Writer<LiveSource> writer;
    writer.connection(server);
    return std::move(writer.text());
}

std::string objectText(const ObjectCopy &object)
{
    Writer<CopySource> writer;
    writer.object(object, true, 0);
    writer.text() += '\n';
    return std::move(writer.text());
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
    // Room for the whole file at once: a large file read in growing steps
    // would be copied at every step.
    std::error_code sizeUnknown;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), sizeUnknown);
    if (!sizeUnknown)
        bytes.reserve(std::size_t(std::min<std::uintmax_t>(size, checks::MaximumFileBytes)) + 1);
    std::string reason;
    std::optional<ObjectCopy> charts;
    char chunk[64 * 1024];
    while (bytes.size() <= checks::MaximumFileBytes && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
        bytes.append(chunk, std::size_t(in.gcount()));
    if (bytes.size() > checks::MaximumFileBytes) {
        reason = checks::tooLargeProblem();
    } else {
        try {
            charts = parseWorkspace(bytes, reason);
        } catch (const std::bad_alloc &) {
            // The limits keep a reading far below what a working machine
            // has; one that has less left gets a message, not a crash.
            charts.reset();
            reason = "there is not enough memory to read it";
        }
    }
    if (!charts)
        error = "The workspace \"" + path + "\" cannot be opened: " + reason + ".";
    return charts;
}

void failNextWriteAfter(std::int64_t bytes) { files::failNextWriteAfter(bytes); }

bool writeFileAtomically(const std::string &path, std::string_view bytes, std::string &error)
{
    std::string why;
    if (files::writeAtomically(path, bytes, files::Privacy::Private, why))
        return true;
    error = "The workspace \"" + path + "\" could not be saved: " + why + ".";
    return false;
}

} // namespace korlib::workspace
