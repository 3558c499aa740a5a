/*
 * Writes a connection's settings as a text link and reads such a link back into a profile. Both
 * directions first resolve the form service and profile to a system and a settings object, then
 * open an access scope on that object and move values through it as text. The program's own link
 * is driven by one table of keys, used for export and import alike, so a key added there works
 * both ways. The MongoDB string is built and parsed by hand. Imports parse and check the link's
 * form before they open the settings for writing. No state is kept between calls.
 */
#include "ConnectionLinks.h"

#include "ConnectionFormService.h"
#include "KorInterface.h"
#include "access/AccessScopes.h"
#include "callbacks/Callbacks.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "servers/ServerObjects.h"
#include "store/ObjectStore.h"
#include "store/PropertyAccess.h"

#include <cctype>
#include <shared_mutex>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace korlib::connform {

using namespace libkorInterface;
using servers::Setting;
using servers::System;

namespace {

constexpr std::string_view ZelmoraScheme = "zelmora://connection?";

// The system names a link uses, in the order of servers::System.
constexpr std::string_view systemKeys[servers::SystemCount] = {
    "mysql", "mariadb", "postgresql", "oracle", "sqlserver", "sqlite",
    "mongodb", "redis", "odbc", "snowflake", "dameng",
};

// The settings a link carries, by their key in it. No secret is here.
struct LinkSetting {
    std::string_view key;
    Setting setting;
};
// The order here is the order of the items in an exported link. Import looks keys up by exact,
// case-sensitive match, so renaming a key makes links already shared lose that setting without an
// error.
constexpr LinkSetting linkSettings[] = {
    {"provider", Setting::ServiceProvider},
    {"host", Setting::Hostname},
    {"port", Setting::Port},
    {"user", Setting::Username},
    {"database", Setting::InitialDatabase},
    {"file", Setting::DatabaseFile},
    {"service", Setting::ServiceName},
    {"tns", Setting::TNS},
    {"dsn", Setting::DataSourceName},
    {"warehouse", Setting::WarehouseName},
    {"connmethod", Setting::ConnMethod},
    {"srv", Setting::UseSRVRecord},
    {"replicaset", Setting::ReplicaSetName},
    {"authsource", Setting::AuthSource},
    {"redistype", Setting::RedisConnectionType},
    {"sentinelhost", Setting::SentinelHostnameMain},
    {"sentinelport", Setting::SentinelPortMain},
    {"mastername", Setting::SentinelMasterName},
    {"ssl", Setting::UseSSL},
    {"params", Setting::ConnectionParameters},
    {"queries", Setting::InitialSessionQueries},
};

// Where the connection lives: left out of a link shared without hosts.
bool isHostSetting(Setting setting)
{
    return setting == Setting::Hostname || setting == Setting::Port || setting == Setting::SentinelHostnameMain ||
           setting == Setting::SentinelPortMain;
}

// Property number of the connection's name, used on the working copy and on a saved connection
// alike.
constexpr std::int32_t ServerName = 0;

// An open access scope, ended with the object.
class Scope {
public:
    // A nil object opens nothing and leaves the accessor nil, as does an access that cannot begin.
    // Users of the class therefore test accessor() before they read or write.
    Scope(void *object, access::ScopeKind kind) : m_accessor(object ? access::beginAccess(object, kind) : nullptr) {}
    // Runs on every way out of the block, early returns included, and is also reached with a nil
    // accessor.
    ~Scope() { access::endAccess(m_accessor); }
    // A copy would end the same access twice.
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
    void *accessor() const { return m_accessor; }

private:
    void *m_accessor;
};

// What a link is read from or written to. The settings object is borrowed from the working copy,
// not owned.
struct Target {
    System system;
    void *settings = nullptr;
};

// Resolves the form's connection type to a system and the profile to a settings object. Gives
// nullopt when either is missing, which the exports turn into an empty link and the imports into
// false.
std::optional<Target> targetOf(forms::FormService &service, void *profile)
{
    const std::optional<System> system =
        servers::systemOfConnType(TCCConnType(connTypeOfFormType(service.formType())));
    void *settings = settingsHandleOf(service, profile);
    if (!system || !settings)
        return std::nullopt;
    return Target{*system, settings};
}

// The table is indexed by the value of the Setting, so its rows must stand in the order of that
// enumeration.
PropertyKind kindOf(Setting setting) { return servers::settingRows[std::size_t(setting)].kind; }

// The setting as the text a link holds; nullopt when the system lacks it.
std::optional<std::string> readSetting(void *accessor, Setting setting, System system)
{
    // The same setting can have a different property number in each system, so the number is
    // looked up per call. A negative one means the system has no such setting.
    const std::int32_t number = servers::settingNumber(setting, system);
    if (number < 0)
        return std::nullopt;
    switch (kindOf(setting)) {
    // A text that is not there reads as "", which composeLink treats as no value and leaves out.
    case PropertyKind::Text: return properties::readText(accessor, number, -1).value_or(std::string());
    case PropertyKind::Bool: return properties::read<bool>(accessor, number, -1) ? "1" : "0";
    case PropertyKind::Int32: return std::to_string(properties::read<std::int32_t>(accessor, number, -1));
    case PropertyKind::UInt32: return std::to_string(properties::read<std::uint32_t>(accessor, number, -1));
    // Settings of other kinds have no text form here, so they are left out of a link.
    default: return std::nullopt;
    }
}

// Parses decimal digits with an optional leading minus; blanks, "+5" and "12a" give nullopt. The
// limit of 12 characters keeps the result far inside long long, so std::stoll cannot throw for
// overflow.
std::optional<long long> wholeNumber(const std::string &text)
{
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::size_t at = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and would make std::stoll throw.
    if (at == text.size())
        return std::nullopt;
    for (std::size_t index = at; index < text.size(); ++index)
        if (!std::isdigit(static_cast<unsigned char>(text[index])))
            return std::nullopt;
    return std::stoll(text);
}

// False when the value does not fit the setting.
bool writeSetting(void *accessor, Setting setting, System system, const std::string &value)
{
    const std::int32_t number = servers::settingNumber(setting, system);
    // A setting that this system lacks counts as fitting, so its item is passed over instead of
    // failing the whole import.
    if (number < 0)
        return true;
    switch (kindOf(setting)) {
    case PropertyKind::Text: properties::writeText(accessor, number, value, -1); return true;
    case PropertyKind::Bool:
        // Just the two forms that readSetting writes are accepted; "true" or an empty value is
        // refused.
        if (value != "0" && value != "1")
            return false;
        properties::write<bool>(accessor, number, value == "1", -1);
        return true;
    case PropertyKind::Int32:
    case PropertyKind::UInt32: {
        const std::optional<long long> parsed = wholeNumber(value);
        if (!parsed)
            return false;
        if (kindOf(setting) == PropertyKind::Int32)
            properties::write<std::int32_t>(accessor, number, std::int32_t(*parsed), -1);
        else if (*parsed >= 0 && *parsed <= 0xFFFFFFFFLL)
            properties::write<std::uint32_t>(accessor, number, std::uint32_t(*parsed), -1);
        else
            return false;
        return true;
    }
    default: return true;
    }
}

// A link without "v" is of the first version.
bool linkVersionIsKnown(const std::vector<std::pair<std::string, std::string>> &items)
{
    // The first "v" item decides, and it is compared as text: with LinkVersion 1, "1" is known,
    // but "2", "01" and an empty value are not.
    for (const auto &[key, value] : items)
        if (key == "v")
            return value == std::to_string(LinkVersion);
    return true;
}

std::string lowered(std::string text)
{
    // The cast matters because std::tolower is undefined for negative values, which bytes above
    // 127 have where char is signed.
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Cuts the query at each "&" and decodes every piece. "a=1&&b" gives (a, 1) and (b, empty): empty
// pieces are skipped and a key without "=" gets an empty value. Repeated keys are all kept, in
// order, so the caller decides which one counts.
std::vector<std::pair<std::string, std::string>> queryItems(std::string_view query, bool &ok)
{
    std::vector<std::pair<std::string, std::string>> items;
    ok = true;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (item.empty())
            continue;
        // The split at the first "=" comes before decoding, so an encoded "%26" or "%3D" inside a
        // value cannot be taken for a separator. "a=b=c" gives the key a and the value "b=c".
        const std::size_t equals = item.find('=');
        std::string key, value;
        if (!percentDecode(std::string(item.substr(0, equals)), key) ||
            !percentDecode(equals == std::string_view::npos ? std::string() : std::string(item.substr(equals + 1)),
                           value)) {
            // Items decoded so far are dropped as well, so a caller never sees part of a damaged
            // query.
            ok = false;
            return {};
        }
        items.emplace_back(std::move(key), std::move(value));
    }
    return items;
}

std::string percentEncode(const std::string &text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Goes byte by byte as unsigned char, so a UTF-8 letter becomes several escapes and the index
    // into hex cannot be negative. The bytes C3 A9 become "%C3%A9": C3 >> 4 is 12, giving "C", and
    // C3 & 15 is 3.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

// On failure decoded holds the part before the broken escape, so use it only after true. It is
// cleared first and must not be the same string as text.
bool percentDecode(const std::string &text, std::string &decoded)
{
    decoded.clear();
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            // A plus sign stands for a blank, as in web forms. percentEncode writes a blank as
            // "%20" and a plus as "%2B", so its own output comes back unchanged.
            decoded += text[index] == '+' ? ' ' : text[index];
            continue;
        }
        // An escape needs two hex digits after the "%": "%4" at the end fails, since index + 2
        // reaches the size. The digit test also keeps std::stoi from throwing or from accepting a
        // sign or blank.
        if (index + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[index + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[index + 2])))
            return false;
        decoded += char(std::stoi(text.substr(index + 1, 2), nullptr, 16));
        index += 2;
    }
    return true;
}

namespace {

// The link of one connection: its system, the format's version, its name and
// the settings of settings (an object of that system) that have a value.
std::string composeLink(System system, const std::string &name, void *settings, bool showHostInfo,
                        bool showPassword)
{
    // Read access lasts for the whole composition. If it cannot be opened the result is empty,
    // which callers pass on as no link.
    Scope scope(settings, access::ScopeKind::Read);
    if (!scope.accessor())
        return {};
    std::string uri(ZelmoraScheme);
    uri += "type=" + std::string(systemKeys[std::size_t(system)]);
    uri += "&v=" + std::to_string(LinkVersion);
    uri += "&name=" + percentEncode(name);
    for (const LinkSetting &item : linkSettings) {
        if (!showHostInfo && isHostSetting(item.setting))
            continue;
        const std::optional<std::string> value = readSetting(scope.accessor(), item.setting, system);
        // Empty texts are left out, but numbers and switches are never empty: a port of 0 still
        // gives "&port=0" and a switch that is off gives "0".
        if (value && !value->empty())
            uri += "&" + std::string(item.key) + "=" + percentEncode(*value);
    }
    // Only a place for the receiver to type the password into.
    if (showPassword)
        uri += "&password=" + percentEncode(PasswordPlaceholder);
    return uri;
}

} // namespace

// Exports with hosts and without the password placeholder. The name comes from the connection and
// the rest from the chosen profile, so two objects are opened, one after the other.
std::string exportToZelmoraURI(forms::FormService &service, void *profile)
{
    const std::optional<Target> target = targetOf(service, profile);
    if (!target)
        return {};
    std::string name;
    {
        Scope server(service.workingCopy(), access::ScopeKind::Read);
        if (server.accessor())
            name = properties::readText(server.accessor(), ServerName, -1).value_or("");
    }
    return composeLink(target->system, name, target->settings, true, false);
}

// Works in two steps: the store's lock covers the check that the handle is a live connection and
// the copying of its system, then an access scope reads the name and active settings. The object
// pointer is not used after the lock is released.
std::string serverLink(void *server, bool showHostInfo, bool showPassword)
{
    std::optional<System> system;
    std::string name;
    void *settings = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *object = ObjectStore::instance().findLocked(server);
        if (!object || !object->connectionFacts())
            return {};
        system = servers::systemOfConnType(TCCConnType(object->connectionFacts()->connType));
    }
    {
        Scope scope(server, access::ScopeKind::Read);
        if (!scope.accessor())
            return {};
        name = properties::readText(scope.accessor(), ServerName, -1).value_or("");
        settings = properties::readObject(scope.accessor(), servers::ServerProp::ActiveSettings, -1);
    }
    if (!system || !settings)
        return {};
    return composeLink(*system, name, settings, showHostInfo, showPassword);
}

// Checks encoding, version and system, in that order, before it opens the settings. Settings that
// the link has no item for keep their values.
bool importFromZelmoraURI(forms::FormService &service, void *profile, const std::string &uri)
{
    const std::optional<Target> target = targetOf(service, profile);
    if (!target)
        return false;
    const std::string text = [&] {
        std::string trimmed = uri;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
            trimmed.pop_back();
        const std::size_t first = trimmed.find_first_not_of(" \t\r\n");
        return first == std::string::npos ? std::string() : trimmed.substr(first);
    }();
    // A text shorter than the scheme simply fails this comparison, so the substr below, which
    // starts after the scheme, is always within the text.
    if (lowered(text.substr(0, ZelmoraScheme.size())) != ZelmoraScheme) {
        forms::showError("This is not a Zelmora connection link. It begins with \"zelmora://connection?\".");
        return false;
    }
    bool ok = true;
    const auto items = queryItems(std::string_view(text).substr(ZelmoraScheme.size()), ok);
    const std::string wanted(systemKeys[std::size_t(target->system)]);
    std::string type, name;
    // Tells a link without a name, which leaves the connection's name alone, from one with an
    // empty "name=", which clears it.
    bool named = false;
    // For a repeated type or name the last one counts. After a decoding error items is empty, so
    // this loop does nothing and the check below reports the error.
    for (const auto &[key, value] : items) {
        if (key == "type")
            type = lowered(value);
        else if (key == "name") {
            name = value;
            named = true;
        }
    }
    if (!ok) {
        forms::showError("The connection link is damaged: a value in it is not correctly encoded.");
        return false;
    }
    if (!linkVersionIsKnown(items)) {
        forms::showError("The connection link was made by a newer version of the program and cannot be read here.");
        return false;
    }
    if (type != wanted) {
        forms::showError("The connection link is for %s connections, not for %s connections.",
                         {type.empty() ? uiText("an unknown system") : type, wanted});
        return false;
    }
    {
        Scope settings(target->settings, access::ScopeKind::ReadWrite);
        if (!settings.accessor())
            return false;
        // Keys outside the table, such as "type", "v", "name" and "password", match no row and are
        // ignored. That is how the password placeholder stays out of the settings.
        for (const auto &[key, value] : items)
            for (const LinkSetting &item : linkSettings)
                if (key == item.key && !writeSetting(settings.accessor(), item.setting, target->system, value)) {
                    forms::showError("The connection link has a value that does not fit \"%s\".", {key});
                    return false;
                }
    }
    if (named) {
        Scope server(service.workingCopy(), access::ScopeKind::ReadWrite);
        if (server.accessor())
            properties::writeText(server.accessor(), ServerName, name, -1);
    }
    return true;
}

std::string exportToURI(forms::FormService &service, void *profile)
{
    const std::optional<Target> target = targetOf(service, profile);
    if (!target || target->system != System::MONGODB)
        return {};
    Scope settings(target->settings, access::ScopeKind::Read);
    if (!settings.accessor())
        return {};
    const auto value = [&](Setting setting) {
        return readSetting(settings.accessor(), setting, target->system).value_or(std::string());
    };
    const bool srv = value(Setting::UseSRVRecord) == "1";
    std::string uri = srv ? "mongodb+srv://" : "mongodb://";
    if (const std::string user = value(Setting::Username); !user.empty())
        uri += percentEncode(user) + "@";
    uri += value(Setting::Hostname);
    // The mongodb+srv form takes no port, because the DNS record supplies it. A port of 0 counts
    // as not set.
    if (const std::string port = value(Setting::Port); !srv && !port.empty() && port != "0")
        uri += ":" + port;
    std::string query;
    const auto add = [&](std::string_view key, Setting setting) {
        // The first item that has a value brings the "?", later ones the "&", so an empty
        // authSource does not leave a stray separator.
        if (const std::string text = value(setting); !text.empty())
            query += (query.empty() ? "?" : "&") + std::string(key) + "=" + percentEncode(text);
    };
    add("authSource", Setting::AuthSource);
    add("replicaSet", Setting::ReplicaSetName);
    return uri + "/" + query;
}

bool importFromURI(forms::FormService &service, void *profile, const std::string &uri)
{
    const std::optional<Target> target = targetOf(service, profile);
    if (!target || target->system != System::MONGODB) {
        forms::showError("Only MongoDB connections take a database connection string.");
        return false;
    }
    std::string_view rest(uri);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    bool srv = false;
    if (lowered(std::string(rest.substr(0, 14))) == "mongodb+srv://") {
        srv = true;
        rest.remove_prefix(14);
    } else if (lowered(std::string(rest.substr(0, 10))) == "mongodb://") {
        rest.remove_prefix(10);
    } else {
        forms::showError("A MongoDB connection string begins with \"mongodb://\" or \"mongodb+srv://\".");
        return false;
    }
    // A query may follow the hosts directly, without a "/", so either character ends them.
    const std::size_t hostsEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, hostsEnd);
    std::string_view tail = hostsEnd == std::string_view::npos ? std::string_view() : rest.substr(hostsEnd);
    std::string user, password;
    bool hasPassword = false;
    bool ok = true;
    // The last "@" separates the credentials from the hosts, so a password with an unencoded "@"
    // is still read whole.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = authority.substr(0, at);
        authority.remove_prefix(at + 1);
        const std::size_t colon = credentials.find(':');
        ok = percentDecode(std::string(credentials.substr(0, colon)), user);
        if (colon != std::string_view::npos) {
            // Keeps "app@", which leaves the stored password alone, apart from "app:@", which
            // stores an empty one.
            hasPassword = true;
            ok = ok && percentDecode(std::string(credentials.substr(colon + 1)), password);
        }
    }
    // The first of several hosts is the one the settings keep.
    std::string_view host = authority.substr(0, authority.find(','));
    std::string port;
    if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos && host.find(']') == host.npos) {
        port = std::string(host.substr(colon + 1));
        host = host.substr(0, colon);
    }
    if (host.empty() || (!port.empty() && !wholeNumber(port))) {
        forms::showError("The MongoDB connection string names no valid host and port.");
        return false;
    }
    std::string query;
    if (const std::size_t question = tail.find('?'); question != std::string_view::npos)
        query = std::string(tail.substr(question + 1));
    const auto items = queryItems(query, ok);
    if (!ok) {
        forms::showError("The MongoDB connection string is damaged: a value in it is not correctly encoded.");
        return false;
    }
    // The settings are opened after the error boxes above, so a string refused there has changed
    // nothing.
    Scope settings(target->settings, access::ScopeKind::ReadWrite);
    void *accessor = settings.accessor();
    if (!accessor)
        return false;
    const System system = target->system;
    writeSetting(accessor, Setting::Hostname, system, std::string(host));
    // A string without a port gets MongoDB's default port, replacing whatever the profile had.
    writeSetting(accessor, Setting::Port, system, port.empty() ? "27017" : port);
    writeSetting(accessor, Setting::UseSRVRecord, system, srv ? "1" : "0");
    // Written even when empty: a string without credentials clears the user name.
    writeSetting(accessor, Setting::Username, system, user);
    if (hasPassword) {
        const std::int32_t number = servers::settingNumber(Setting::Password, system);
        // The password takes its own path because it must be encrypted with the service's context;
        // writeSetting would store it as plain text. Saving is switched on with it.
        properties::writeEncryptedText(service.context(), accessor, number, password, -1);
        writeSetting(accessor, Setting::SavePassword, system, "1");
    }
    // Other options in the string are passed over without a message. The names are matched with
    // exact case.
    for (const auto &[key, value] : items) {
        if (key == "authSource")
            writeSetting(accessor, Setting::AuthSource, system, value);
        else if (key == "replicaSet")
            writeSetting(accessor, Setting::ReplicaSetName, system, value);
    }
    return true;
}

} // namespace korlib::connform
