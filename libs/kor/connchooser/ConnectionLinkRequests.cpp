/*
 * Turns a link handed to the program into an action, after asking the user for connection and
 * workspace links. handleLink trims the text, checks the link version and picks a handler by
 * prefix; whatever matches neither the workspace nor the on-premises prefix goes through
 * parseConnectionLink. A connection link ends in a posted notification that opens the editor, a
 * workspace link in a jump to a local file. After either one succeeds, tellUIAction calls the
 * routine registered for the context. Those routines are the shared state: one map keyed by
 * context, guarded by uiActionsLock and cleared through a hook when a context is destroyed.
 */
#include "ConnectionLinkRequests.h"

#include "cloud/CloudAccounts.h"
#include "cloud/CloudSync.h"

#include "KorInterface.h"
#include "callbacks/Callbacks.h"
#include "connform/ConnectionLinks.h"
#include "recents/Recents.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "store/Context.h"
#include "variants/VariantStore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <string_view>

using namespace libkorInterface;

namespace korlib::connchooser {

namespace {

// Prefixes are written in lower case because links are lowered before the comparison. The question
// mark belongs to the prefix, so cutting off its length leaves exactly the query.
constexpr std::string_view ConnectionLinkPrefix = "zelmora://connection?";

// One row of the lookup from a link's "type" value to a connection type. Keys must be lower case,
// since the value is lowered before it is compared.
struct SystemKey {
    std::string_view key;
    TCCConnType connType;
};
// The system names the program's links use.
constexpr SystemKey SystemKeys[] = {
    {"mysql", ccMYSQL},      {"mariadb", ccMARIADB}, {"postgresql", ccPGSQL}, {"oracle", ccORA},
    {"sqlserver", ccMSSQL},  {"sqlite", ccSQLITE},   {"mongodb", ccMONGODB},  {"redis", ccREDIS},
    {"odbc", ccODBC},        {"snowflake", ccSNOWFLAKE}, {"dameng", ccDAMENG},
};

std::string lowered(std::string_view text)
{
    std::string result(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char holding a non-ASCII byte can have.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

// The decoded value of one query item; nothing when absent or broken.
std::optional<std::string> queryValue(std::string_view query, std::string_view name)
{
    // Walks the items between ampersands. For "type=mysql&host=a" the first pass sees
    // "type=mysql", then the prefix up to and including the ampersand is removed and "host=a"
    // remains.
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        const std::size_t equals = item.find('=');
        // The key is lowered but the name is not, so callers must pass names in lower case. An
        // item without an equals sign is skipped, and the first item with the key decides: a later
        // duplicate is not looked at, even when the first one cannot be decoded.
        if (equals != std::string_view::npos && lowered(item.substr(0, equals)) == name) {
            std::string decoded;
            if (!connform::percentDecode(std::string(item.substr(equals + 1)), decoded))
                return std::nullopt;
            return decoded;
        }
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<ConnectionLinkRequest> parseConnectionLink(const std::string &uri)
{
    // Taking a substring from position 0 is valid for a link shorter than the prefix; the shorter
    // text then simply compares unequal.
    const std::string head = lowered(std::string_view(uri).substr(0, ConnectionLinkPrefix.size()));
    if (head == ConnectionLinkPrefix) {
        const std::string_view query = std::string_view(uri).substr(ConnectionLinkPrefix.size());
        const std::optional<std::string> system = queryValue(query, "type");
        if (!system)
            return std::nullopt;
        const auto found = std::find_if(std::begin(SystemKeys), std::end(SystemKeys),
                                        [&](const SystemKey &row) { return row.key == lowered(*system); });
        if (found == std::end(SystemKeys))
            return std::nullopt;
        // Provider 0 stands when the link names none; a provider that is present but malformed
        // refuses the whole link instead of falling back to 0.
        ConnectionLinkRequest request{found->connType, 0, true};
        if (const std::optional<std::string> provider = queryValue(query, "provider")) {
            try {
                std::size_t used = 0;
                request.serviceProvider = std::stoi(*provider, &used);
                // std::stoi stops at the first character that is no digit, so the consumed length
                // is compared as well: "12abc" gives 12 with 2 of 5 characters used and is
                // refused. Empty text and numbers too large for an int throw and end in the catch
                // below.
                if (used != provider->size() || request.serviceProvider < 0)
                    return std::nullopt;
            } catch (...) {
                return std::nullopt;
            }
        }
        return request;
    }
    // Without "://" find returns npos and the scheme becomes the whole text, which is why the next
    // condition tests for the separator again: a bare "mongodb" is no link.
    const std::string scheme = lowered(std::string_view(uri).substr(0, uri.find("://")));
    if (uri.find("://") != std::string::npos && (scheme == "mongodb" || scheme == "mongodb+srv"))
        return ConnectionLinkRequest{ccMONGODB, 0, false};
    return std::nullopt;
}

namespace {

constexpr std::string_view WorkspaceLinkPrefix = "zelmora://workspace?";
constexpr std::string_view OnPremServerLinkPrefix = "zelmora://onpremserver?";
// Keys under which a link might carry a secret; none is ever passed on.
constexpr std::string_view SecretKeys[] = {"password", "pwd", "pass", "passphrase", "sentinelpassword",
                                           "sshpassword", "keypassword", "token"};

// Compares without regard to the case of text; prefix itself must be lower case. A text shorter
// than the prefix does not match.
bool startsWith(const std::string &text, std::string_view prefix)
{
    return lowered(std::string_view(text).substr(0, prefix.size())) == prefix;
}

// Text of nothing but blanks gives an empty string. Otherwise the length is last minus first plus
// one: " ab " has first 1 and last 2, so two characters are kept.
std::string trimmedCopy(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The link without the query items that might hold a secret.
std::string withoutSecrets(const std::string &uri)
{
    const std::size_t question = uri.find('?');
    if (question == std::string::npos)
        return uri;
    // Everything up to and including the question mark is kept as it was, so a caller can still
    // cut the result at the length of the link's prefix.
    std::string kept = uri.substr(0, question + 1);
    std::string_view query = std::string_view(uri).substr(question + 1);
    bool first = true;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view item = query.substr(0, end);
        // For an item without an equals sign find returns npos and the whole item counts as the
        // key, so a bare "token" is dropped too.
        const std::string key = lowered(item.substr(0, item.find('=')));
        if (!item.empty() && std::find(std::begin(SecretKeys), std::end(SecretKeys), key) == std::end(SecretKeys)) {
            // The separator goes in front of each kept item but the first, so a dropped or empty
            // item leaves no stray ampersand: "a=1&password=x&b=2" becomes "a=1&b=2". Values are
            // copied still encoded.
            kept += (first ? "" : "&") + std::string(item);
            first = false;
        }
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return kept;
}

bool versionIsKnown(std::string_view query)
{
    // A link that names no version is accepted. One that does must match LinkVersion as text, so a
    // differently written number such as "01" for 1 is refused.
    const std::optional<std::string> version = queryValue(query, "v");
    return !version || *version == std::to_string(connform::LinkVersion);
}

// Asks the user through the program's warning dialog; no dialog, no yes.
bool confirmed(const std::string &title, const std::string &message, const std::string &okCaption)
{
    const KorPopWarningDialogFn ask = registeredCallbacks().popWarningDialog;
    return ask && ask(nullptr, title.c_str(), message.c_str(), okCaption.c_str(), "Cancel", 1) != 0;
}

// Missing, empty and undecodable values all become "(none)", the text that handleConnectionLink
// compares with to choose what to show as the host.
std::string shownValue(std::string_view query, std::string_view key)
{
    const std::optional<std::string> value = queryValue(query, key);
    return value && !value->empty() ? *value : std::string("(none)");
}

// Guards the map that uiActions returns; every use of the map takes this lock first.
std::mutex uiActionsLock;
std::unordered_map<const void *, KorHandleURIUIActionFn> &uiActions()
{
    static std::unordered_map<const void *, KorHandleURIUIActionFn> routines;
    return routines;
}

// Runs as the destroy hook that setUIAction registers, so that no entry outlives its context and a
// later context at the same address does not inherit its routine.
void forgetUIAction(const void *context)
{
    std::lock_guard locker(uiActionsLock);
    uiActions().erase(context);
}

// Tells the context's routine, if it has one, what a link did; the lock is
// not held while the program runs.
void tellUIAction(const void *context, const char *action, const std::string &uri, void *userInfo)
{
    KorHandleURIUIActionFn routine = nullptr;
    {
        std::lock_guard locker(uiActionsLock);
        const auto found = uiActions().find(context);
        if (found != uiActions().end())
            routine = found->second;
    }
    if (routine)
        routine(action, uri.c_str(), userInfo);
}

// Builds the question from the link, asks it, and only on yes posts the request and tells the
// context's routine. Both receive the text in shown, which for the program's own links is the one
// without the secret items.
bool handleConnectionLink(const void *context, const std::string &uri, const ConnectionLinkRequest &request,
                          void *userInfo)
{
    std::string shown = uri;
    std::string host, queries = "(none)";
    if (request.isZelmoraURI) {
        shown = withoutSecrets(uri);
        const std::string_view query = std::string_view(shown).substr(ConnectionLinkPrefix.size());
        host = shownValue(query, "host");
        // The port is added only to a real host: host "db1" with port "3306" shows "db1:3306",
        // while a port alone is ignored.
        if (const std::optional<std::string> port = queryValue(query, "port"); port && !port->empty() && host != "(none)")
            host += ":" + *port;
        // A link without a host may describe a file or a data source name; the file is preferred
        // when both are present.
        if (host == "(none)")
            host = shownValue(query, "file") != "(none)" ? shownValue(query, "file") : shownValue(query, "dsn");
        queries = shownValue(query, "queries");
    } else {
        // mongodb://[user[:password]@]host...: only the hosts are shown.
        std::string_view rest = std::string_view(uri).substr(uri.find("://") + 3);
        // The path and options are cut off first, so that an at sign in them is not mistaken for
        // the end of the user information.
        rest = rest.substr(0, rest.find_first_of("/?"));
        // The last at sign ends the user information: "ann:x@h1,h2" is shown as "h1,h2".
        if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
            rest.remove_prefix(at + 1);
        host = rest.empty() ? "(none)" : std::string(rest);
    }
    const std::string message =
        "This link fills in a new connection in the connection editor. Nothing connects and nothing is saved "
        "until you test or save it there. Passwords are never taken from a link.\n\nHost: " +
        host + "\nInitial queries: " + queries + "\n\nOpen the connection editor with these settings?";
    if (!confirmed("Open Connection Link", message, "Open"))
        return false;
    void *subject = variants::asWeakPointer(variants::mapGet(userInfo, "subject"));
    // The map belongs to this function and is deleted as soon as post returns, so an observer must
    // not hold on to it.
    void *info = variants::mapCreate();
    variants::mapSet(info, "connType", variants::createInt(std::int32_t(request.connType)));
    variants::mapSet(info, "serviceProvider", variants::createInt(request.serviceProvider));
    variants::mapSet(info, "uri", variants::createString(shown));
    variants::mapSet(info, "isZelmoraURI", variants::createBool(request.isZelmoraURI));
    NotificationHub::post(context, "RequestOpenConnectionForm", subject, info);
    variants::mapDelete(info);
    tellUIAction(context, "OpenConnectionForm", shown, userInfo);
    return true;
}

// Takes two kinds of link: one with "file" names a cloud workspace by its identifiers, one with
// "path" names a file directly. "file" wins when both are present. In either case the file must
// exist before the user is asked.
bool handleWorkspaceLink(const void *context, const std::string &uri, void *userInfo)
{
    const std::string_view query = std::string_view(uri).substr(WorkspaceLinkPrefix.size());
    if (const std::optional<std::string> file = queryValue(query, "file")) {
        // A cloud project's workspace: its copy on this computer, kept where
        // its identifiers say.
        const cloud::CloudCopyPlace place{queryValue(query, "cloud").value_or(std::string()),
                                          queryValue(query, "project").value_or(std::string()), *file};
        const std::string local = cloud::cloudCopyPath(place);
        std::error_code error;
        // The local path is turned back into its place and must give the same file identifier
        // again, so a value that does not survive the round trip is refused like a missing copy.
        if (local.empty() || cloud::cloudCopyPlace(local).file != *file ||
            !std::filesystem::is_regular_file(local, error)) {
            forms::showError("The workspace of this link is in a cloud project that is not on this computer. Sign "
                             "in to its cloud with an account that is a member of the project, then open the link "
                             "again.");
            return false;
        }
        const std::string name = queryValue(query, "name").value_or(*file);
        if (!confirmed("Open Workspace Link", "Open the workspace \"" + name + "\"?", "Open"))
            return false;
        // When the jump does not succeed the routine is told nothing, since it hears only of links
        // that were carried out.
        if (!recents::jumpToFile(context, local))
            return false;
        tellUIAction(context, "OpenWorkspace", uri, userInfo);
        return true;
    }
    const std::optional<std::string> path = queryValue(query, "path");
    std::error_code error;
    // An absent path becomes an empty one here, which lets the extension be taken before the test
    // below refuses it.
    const std::filesystem::path file(path.value_or(std::string()));
    const std::string extension = lowered(file.extension().string());
    if (!path || path->empty() || (extension != ".zbi" && extension != ".zcharts")) {
        forms::showError("This workspace link names no workspace file.");
        return false;
    }
    // The overload with an error code reports a path that cannot be examined as false instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        forms::showError("The workspace file \"%s\" of this link is not on this computer.", {*path});
        return false;
    }
    if (!confirmed("Open Workspace Link", "Open the workspace file \"" + *path + "\"?", "Open"))
        return false;
    if (!recents::jumpToFile(context, *path))
        return false;
    tellUIAction(context, "OpenWorkspace", uri, userInfo);
    return true;
}

// Compares whole lines without regard to their case; name must be lower case.
bool hasFeature(const std::string &features, std::string_view name)
{
    std::string_view rest(features);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (lowered(rest.substr(0, end)) == name)
            return true;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

bool handleLink(const void *context, const std::string &link, const std::string &features, void *userInfo)
{
    const std::string uri = trimmedCopy(link);
    // Without a question mark npos plus one wraps to 0 and the query is the whole text. That is
    // harmless because the version is examined only after a prefix that contains the question mark
    // has matched.
    const std::string_view query = std::string_view(uri).substr(std::min(uri.size(), uri.find('?') + 1));
    // Checked before anything else is read from the link, as another version may give the same
    // items another meaning. MongoDB strings are not checked, since they carry no version of this
    // program.
    if ((startsWith(uri, ConnectionLinkPrefix) || startsWith(uri, WorkspaceLinkPrefix)) && !versionIsKnown(query)) {
        forms::showError("This link was made by a newer version of the program and cannot be opened here.");
        return false;
    }
    if (startsWith(uri, WorkspaceLinkPrefix))
        return handleWorkspaceLink(context, uri, userInfo);
    if (startsWith(uri, OnPremServerLinkPrefix)) {
        if (!hasFeature(features, "onpremserver")) {
            forms::showError("A link to an on-premises server cannot be opened here.");
            return false;
        }
        std::string error;
        if (!cloud::addPrivateCloudFromLink(context, uri, error)) {
            forms::showError(error);
            return false;
        }
        return true;
    }
    // Reached by the program's connection links and by MongoDB strings alike; an unknown type or a
    // malformed provider ends in the message below.
    const std::optional<ConnectionLinkRequest> request = parseConnectionLink(uri);
    if (!request) {
        forms::showError("This link does not describe a connection or a workspace that can be opened here.");
        return false;
    }
    return handleConnectionLink(context, uri, *request, userInfo);
}

// A second call for the same context replaces its routine. The destroy hook is registered once for
// the whole process, before the lock is taken.
void setUIAction(const void *context, KorHandleURIUIActionFn routine)
{
    static std::once_flag hooked;
    std::call_once(hooked, [] { Context::addDestroyHook(&forgetUIAction); });
    std::lock_guard locker(uiActionsLock);
    if (routine)
        uiActions()[context] = routine;
    else
        uiActions().erase(context);
}

} // namespace korlib::connchooser
