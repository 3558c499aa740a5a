// On-prem servers: their addresses, the connection test of their window,
// their accounts as the window saves, renames or removes them, and what
// saving one does beyond the generic design rules.
#include "CloudAccounts.h"
#include "CloudAccountState.h"

#include "KorInterface.h"
#include "connform/ConnectionLinks.h"
#include "forms/FormMessages.h"
#include "forms/FormTypes.h"
#include "store/ObjectKinds.h"
#include "text/Guid.h"
#include "tree/ListNotifications.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

namespace korlib::cloud {

using namespace libkorInterface;
using namespace detail;

namespace {

const std::string AddressStatement = "address ";
constexpr char MissingServerHost[] = "Enter the host of the on-prem server.";

} // namespace

std::string privateCloudBaseURL(const std::string &host, std::uint32_t port)
{
    std::string text = host;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.erase(text.begin());
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == '/'))
        text.pop_back();
    if (text.empty())
        return {};
    std::size_t scheme = text.find("://");
    if (scheme == std::string::npos) {
        text = "https://" + text;
        scheme = 5;
    }
    const std::size_t hostStart = scheme + 3;
    const std::size_t pathStart = std::min(text.find('/', hostStart), text.size());
    const std::string authority = text.substr(hostStart, pathStart - hostStart);
    // A port written into the host wins; an IPv6 address keeps its colons
    // inside its brackets.
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // In [::1] the last colon is at 2 and the bracket at 4, so no port is written yet; in [::1]:90
    // the colon at 5 follows the bracket and counts.
    const bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (port != 0 && !hasPort)
        text.insert(pathStart, ":" + std::to_string(port));
    return text;
}

std::string privateCloudName(KorObject &product, const std::string &host, std::uint32_t port, const void *except)
{
    std::string base = host;
    if (const std::size_t scheme = base.find("://"); scheme != std::string::npos)
        base = base.substr(scheme + 3);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (port != 0 && base.find(':') == std::string::npos)
        base += ":" + std::to_string(port);
    if (base.empty())
        base = "On-Prem Server";
    std::set<std::string> taken;
    if (ObjectElements *clouds = dbtree::listOf(product, dbtree::ContextProp::Clouds))
        for (const std::shared_ptr<KorObject> &cloud : *clouds)
            if (cloud.get() != except)
                taken.insert(dbtree::textOf(*cloud, CloudProp::Name));
    std::string name = base;
    for (int n = 2; taken.count(name); ++n)
        name = base + " (" + std::to_string(n) + ")";
    return name;
}

// Asks the server for /instance and changes neither the store nor the accounts. An answer without
// an error is not enough: its body must have a name member, so that some other web server at that
// address does not pass for a cloud server.
bool testPrivateCloud(const void *context, const std::string &host, std::uint32_t port, bool verifyCertificate,
                      std::string &error)
{
    CloudEndpoint endpoint;
    endpoint.baseURL = privateCloudBaseURL(host, port);
    if (endpoint.baseURL.empty()) {
        error = MissingServerHost;
        return false;
    }
    endpoint.verifyCertificate = verifyCertificate;
    endpoint.network = aicenter::networkSettingsOf(context);
    endpoint.timeoutSeconds = 15;
    const CloudReply reply = cloudCall(endpoint, "GET", "/instance");
    if (reply.ok() && reply.body.member("name"))
        return true;
    error = "Could not connect to the on-prem server at " + endpoint.baseURL + ": " +
            (reply.ok() ? std::string("the answer is not that of a cloud server.") : reply.error);
    return false;
}

// Brings the account of an on-prem server in line with its object in the store, and makes the
// account if there is none. Both the design window's afterSave and addPrivateCloudFromLink end
// here. It returns false only before an account is made or changed, so a caller has no account to
// undo.
bool keepPrivateCloud(const void *context, void *hCloud, std::string &error)
{
    KorObject *product = dbtree::productContextOf(context);
    ensureClouds(context);
    std::string instance, host;
    std::uint32_t port = 0;
    bool verify = true;
    std::shared_ptr<KorObject> cloud;
    {
        // The read lock ends with this block, before stateLock is taken. Further down stateLock
        // comes first and the store's lock second; keep to that order, since two threads taking
        // them in opposite orders can block each other.
        auto read = reading();
        KorObject *object = ObjectStore::instance().findLocked(hCloud);
        if (!product || !object || object->type() != PrivateCloud || object->parent() != product) {
            error = "The on-prem server is no longer in the cloud list.";
            return false;
        }
        // The shared pointer keeps the object alive once the read lock is gone.
        cloud = dbtree::sharedOf(object);
        instance = dbtree::textOf(*object, CloudProp::InstanceUUID);
        host = dbtree::textOf(*object, CloudProp::Host);
        if (const StoredValue *value = object->properties().find(CloudProp::Port))
            port = std::get<std::uint32_t>(*value);
        verify = dbtree::boolOf(*object, CloudProp::VerifyServerCertificate);
    }
    const std::string baseURL = privateCloudBaseURL(host, port);
    if (baseURL.empty() || !isSafeBase(baseURL)) {
        error = UnsafeServerAddress;
        return false;
    }
    std::lock_guard locker(stateLock);
    ContextClouds &state = states[context];
    Account *account = instance.empty() ? nullptr : accountLocked(context, instance);
    if (!account) {
        Account made;
        // An object that already carries an instance id keeps it as the account's key; otherwise a
        // new id is made and written to the object in the commit below.
        made.instance = instance.empty() ? newGuid(true, false) : instance;
        made.isPrivate = true;
        made.cloud = cloud;
        made.userData = ObjectStore::create(ZelmoraCloudAccountInfo, cloud.get());
        made.profileSettings = ObjectStore::create(CloudPersonalProfileSettings, cloud.get());
        Ref ref;
        ref.context = context;
        ref.instance = made.instance;
        made.ref = newRef(state, ref);
        const std::string key = made.instance;
        // A name is made only when the object has none, so one that was typed or came with a link
        // stays. The account holds the settings object itself, the property only its handle.
        dbtree::commit(context, [&](ObjectElements &) {
            dbtree::setText(*cloud, CloudProp::InstanceUUID, key);
            if (dbtree::textOf(*cloud, CloudProp::Name).empty())
                dbtree::setText(*cloud, CloudProp::Name, privateCloudName(*product, host, port, cloud.get()));
            dbtree::setBool(*cloud, CloudProp::UsageExceedHistoryRead, true);
            dbtree::setHandle(*cloud, CloudProp::PersonalProfileSettings, made.profileSettings.get());
        });
        account = &(state.accounts[key] = std::move(made));
    }
    // This runs for new and existing accounts alike, so it is here that an edited host, port or
    // certificate setting reaches the account.
    account->host = host;
    account->port = port;
    account->verifyCertificate = verify;
    account->baseURL = baseURL;
    {
        // The name is read only now because the commit above may just have made it.
        auto read = reading();
        account->name = dbtree::textOf(*cloud, CloudProp::Name);
    }
    writeSavedLocked(state);
    return true;
}

bool isPrivateCloudObject(const void *object)
{
    auto read = reading();
    KorObject *found = ObjectStore::instance().findLocked(object);
    return found && found->type() == PrivateCloud;
}

namespace {

// The account of the on-prem server hCloud that a remove or rename may
// change: not while it is signed in. The caller holds stateLock.
Account *changeableServerLocked(const void *context, const void *hCloud, const char *signedInText,
                                std::string &error)
{
    Account *account = accountOfCloudLocked(context, hCloud);
    if (!account || !account->isPrivate) {
        error = "The on-prem server is no longer in the cloud list.";
        return nullptr;
    }
    // An expired sign-in blocks the change as well, even with no token left; the user has to sign
    // out first.
    if (account->expired || !tokenLocked(*account).empty()) {
        error = signedInText;
        return nullptr;
    }
    return account;
}

} // namespace

// Takes the server out of the product's list, then out of the accounts, and writes the saved
// accounts last, so that they no longer hold it. All of it runs under one hold of stateLock, so
// what the sign-in check found still stands at the removal. The notice to the tree goes out after
// the lock is released.
bool removePrivateCloud(const void *context, void *hCloud, std::string &error)
{
    KorObject *product = dbtree::productContextOf(context);
    {
        std::lock_guard locker(stateLock);
        Account *account = changeableServerLocked(context, hCloud, "Please sign out before deleting cloud.", error);
        if (!account || !product)
            return false;
        dbtree::commit(context, [&](ObjectElements &garbage) {
            if (ObjectElements *clouds = dbtree::listOf(*product, dbtree::ContextProp::Clouds)) {
                auto found = std::find_if(clouds->begin(), clouds->end(),
                                          [&](const std::shared_ptr<KorObject> &cloud) { return cloud.get() == hCloud; });
                if (found != clouds->end()) {
                    // Handles the program still holds stay valid until the
                    // context goes.
                    garbage.push_back(*found);
                    clouds->erase(found);
                }
            }
        });
        ContextClouds &state = states[context];
        state.accounts.erase(account->instance);
        writeSavedLocked(state);
    }
    dbtree::postListFetched(context, product, PrivateCloud);
    return true;
}

// Refuses a name that another cloud in the list has in exactly the same letters; the server's own
// present name is allowed. The object and the account each hold the name, so both are changed
// under one hold of stateLock.
bool renamePrivateCloud(const void *context, void *hCloud, const std::string &newName, std::string &error)
{
    KorObject *product = dbtree::productContextOf(context);
    if (newName.empty()) {
        error = "The new name is empty.";
        return false;
    }
    {
        std::lock_guard locker(stateLock);
        Account *account = changeableServerLocked(context, hCloud, "Please sign out before renaming cloud.", error);
        if (!account || !product)
            return false;
        bool taken = false;
        // The search and the write share one commit, so that no other change to the list comes
        // between them.
        dbtree::commit(context, [&](ObjectElements &) {
            if (ObjectElements *clouds = dbtree::listOf(*product, dbtree::ContextProp::Clouds))
                for (const std::shared_ptr<KorObject> &cloud : *clouds)
                    taken = taken || (cloud.get() != hCloud && dbtree::textOf(*cloud, CloudProp::Name) == newName);
            if (!taken)
                dbtree::setText(*account->cloud, CloudProp::Name, newName);
        });
        if (taken) {
            error = "The on-prem server name is either invalid or already exists.";
            return false;
        }
        account->name = newName;
        writeSavedLocked(states[context]);
    }
    dbtree::postListFetched(context, product, PrivateCloud);
    return true;
}

// True when a save would move a server with a sign-in to another address. keepPrivateCloud
// replaces the address but leaves the token alone, so without this check the token of the old
// server would stay with the new address. Addresses are compared as text, and a server without an
// account gives false.
bool signInHoldsAddress(const void *hCloud, const std::string &baseURL)
{
    std::lock_guard locker(stateLock);
    for (auto &[context, state] : states)
        for (auto &[instance, account] : state.accounts)
            if (account.cloud.get() == hCloud)
                return (account.expired || !tokenLocked(account).empty()) && account.baseURL != baseURL;
    return false;
}

// Writes the link that addPrivateCloudFromLink reads. Texts are percent-encoded so that an & in a
// name does not split the query. Without showHostInfo only the version and the name go in, and
// adding a server from such a link ends with the message about the missing host.
std::string privateCloudLink(const void *object, bool showHostInfo)
{
    auto read = reading();
    KorObject *cloud = ObjectStore::instance().findLocked(object);
    if (!cloud || cloud->type() != PrivateCloud)
        return {};
    std::string link = std::string(PrivateCloudLinkPrefix) + "v=" + std::to_string(connform::LinkVersion) +
                       "&name=" + connform::percentEncode(dbtree::textOf(*cloud, CloudProp::Name));
    if (showHostInfo) {
        std::uint32_t port = 0;
        if (const StoredValue *value = cloud->properties().find(CloudProp::Port))
            if (const std::uint32_t *number = std::get_if<std::uint32_t>(value))
                port = *number;
        link += "&host=" + connform::percentEncode(dbtree::textOf(*cloud, CloudProp::Host));
        if (port != 0)
            link += "&port=" + std::to_string(port);
        link += std::string("&verifyServerCertificate=") +
                (dbtree::boolOf(*cloud, CloudProp::VerifyServerCertificate) ? "1" : "0");
    }
    return link;
}

// Checks the version, port and address before the store changes, then lists the object and has
// keepPrivateCloud make its account. Unknown names in the query are passed over, and the last of
// repeated names counts.
bool addPrivateCloudFromLink(const void *context, const std::string &link, std::string &error)
{
    const std::size_t question = link.find('?');
    bool ok = question != std::string::npos;
    const auto items = ok ? connform::queryItems(std::string_view(link).substr(question + 1), ok)
                          : std::vector<std::pair<std::string, std::string>>{};
    // Certificates are verified unless the link says 0; a missing value keeps this 1.
    std::string version, name, host, portText, verifyText = "1";
    for (const auto &[key, value] : items) {
        std::string *target = key == "v" ? &version : key == "name" ? &name : key == "host" ? &host
                              : key == "port"                       ? &portText
                              : key == "verifyServerCertificate"   ? &verifyText
                                                                    : nullptr;
        if (target)
            *target = value;
    }
    if (!ok) {
        error = "The link to the on-prem server cannot be read.";
        return false;
    }
    if (!version.empty() && version != std::to_string(connform::LinkVersion)) {
        error = "This link was made by a newer version of the program and cannot be opened here.";
        return false;
    }
    std::uint32_t port = 0;
    if (!portText.empty()) {
        // The limit of five digits keeps std::stoul from overflowing: 70000 gets as far as the
        // range check and is refused there, while 123456 already fails on its length.
        const bool digits = portText.size() <= 5 && std::all_of(portText.begin(), portText.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        if (!digits || std::stoul(portText) > 65535) {
            error = "The port of the on-prem server in the link is not a port number.";
            return false;
        }
        port = std::uint32_t(std::stoul(portText));
    }
    const std::string baseURL = privateCloudBaseURL(host, port);
    if (baseURL.empty()) {
        error = MissingServerHost;
        return false;
    }
    if (!isSafeBase(baseURL)) {
        error = UnsafeServerAddress;
        return false;
    }
    KorObject *product = dbtree::productContextOf(context);
    ensureClouds(context);
    if (!product) {
        error = "There is no cloud list to add the on-prem server to.";
        return false;
    }
    {
        std::lock_guard locker(stateLock);
        for (const auto &[instance, account] : states[context].accounts)
            if (account.isPrivate && account.baseURL == baseURL) {
                error = "The on-prem server \"" + account.name + "\" has this address already.";
                return false;
            }
    }
    const std::shared_ptr<KorObject> cloud = ObjectStore::create(PrivateCloud, product);
    dbtree::commit(context, [&](ObjectElements &) {
        dbtree::setText(*cloud, CloudProp::Host, host);
        dbtree::setUInt(*cloud, CloudProp::Port, port);
        dbtree::setBool(*cloud, CloudProp::VerifyServerCertificate, verifyText != "0");
        // The link's name when it is free, else one made from the address.
        std::string chosen = privateCloudName(*product, host, port, cloud.get());
        // privateCloudName serves as the test here: it hands a free name back unchanged, while a
        // taken Office comes back as Office (2) and differs. A name it would shorten, such as one
        // ending in a slash, is passed over too.
        if (!name.empty() && name.size() <= 255 && privateCloudName(*product, name, 0, cloud.get()) == name)
            chosen = name;
        dbtree::setText(*cloud, CloudProp::Name, chosen);
        if (ObjectElements *clouds = dbtree::listOf(*product, dbtree::ContextProp::Clouds))
            clouds->push_back(cloud);
    });
    // No account exists yet when this fails, so taking the object out of the list again undoes the
    // addition.
    if (!keepPrivateCloud(context, cloud.get(), error)) {
        dbtree::commit(context, [&](ObjectElements &) {
            if (ObjectElements *clouds = dbtree::listOf(*product, dbtree::ContextProp::Clouds))
                clouds->erase(std::remove(clouds->begin(), clouds->end(), cloud), clouds->end());
        });
        return false;
    }
    dbtree::postListFetched(context, product, PrivateCloud);
    return true;
}

// Hooks on-prem servers into the generic design windows: saveStatement writes the address as a
// text, execute may refuse it, and afterSave brings the account up to date. However often this is
// called, the rules are defined once.
void registerPrivateCloudDesign()
{
    static std::once_flag once;
    std::call_once(once, [] {
        forms::DesignRules rules;
        rules.listInParent = [](std::uint32_t parentType) {
            return parentType == libkorInterface::Context ? std::int32_t(dbtree::ContextProp::Clouds) : -1;
        };
        // What a save "runs" is a look at the server's address, checked
        // before the store takes the working copy, so that a refused address
        // leaves the cloud list as it was. The statement is never empty (an
        // empty one would skip the check).
        rules.saveStatement = [](const forms::ObjectCopy *, const forms::ObjectCopy &working, bool,
                                 const std::string &) -> std::optional<std::string> {
            std::string host;
            std::uint32_t port = 0;
            for (const forms::ObjectCopy::Property &property : working.properties) {
                if (property.number == CloudProp::Host)
                    if (const StoredText *text = std::get_if<StoredText>(&property.value))
                        host = text->bytes;
                if (property.number == CloudProp::Port)
                    if (const std::uint32_t *number = std::get_if<std::uint32_t>(&property.value))
                        port = *number;
            }
            return AddressStatement + privateCloudBaseURL(host, port);
        };
        rules.execute = [](void *place, const std::string &statement) {
            // A missing host arrives as the bare prefix, which leaves an empty rest with a message
            // of its own. The minimum keeps substr from throwing on a text shorter than the
            // prefix.
            const std::string baseURL = statement.substr(std::min(statement.size(), AddressStatement.size()));
            if (baseURL.empty()) {
                forms::showError(MissingServerHost);
                return false;
            }
            if (!isSafeBase(baseURL)) {
                forms::showError(UnsafeServerAddress);
                return false;
            }
            // A place that is not the cloud of any account, such as a server not yet kept, is not
            // held back here.
            if (signInHoldsAddress(place, baseURL)) {
                forms::showError("Please sign out before editing cloud.");
                return false;
            }
            return true;
        };
        rules.afterSave = [](const void *context, void *saved) {
            std::string error;
            if (!keepPrivateCloud(context, saved, error)) {
                forms::showError(error);
                return false;
            }
            dbtree::postListFetched(context, dbtree::productContextOf(context), PrivateCloud);
            return true;
        };
        forms::defineDesignRules(PrivateCloud, std::move(rules));
    });
}

} // namespace korlib::cloud
