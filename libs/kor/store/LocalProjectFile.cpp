/*
 * Writes the connections of a context's local project to a JSON file and builds them again from
 * it; a single connection can also go to and from a text. Saving copies each connection into a
 * plain document, strips what is not kept and records inner handles as paths. Loading makes the
 * objects first, then sets facts and handles and lists the connections within one commit.
 * Connections, facts and links belong together by position alone, so an index must mean the same
 * connection in all three. The store's lock covers reads of the live tree, writeLock the file.
 */
#include "LocalProjectFile.h"

#include "KorInterface.h"
#include "forms/FormProfiles.h"
#include "forms/ObjectCopy.h"
#include "servers/ServerObjects.h"
#include "servers/SettingsMatrix.h"
#include "store/Context.h"
#include "store/ObjectPath.h"
#include "store/ObjectKinds.h"
#include "text/StringEncryption.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <vector>

namespace korlib::localfile {

using namespace libkorInterface;
namespace db = korlib::dbtree;
namespace fs = std::filesystem;

namespace {

constexpr const char *FileName = "LocalConnections.json";
constexpr const char *DocumentName = "My Connections";
// The file is no form's profile; it borrows the profile document's format.
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;

namespace FileProp {
enum : std::int32_t { Connections = 1, Facts = 2, Links = 3 };
}
// The connection type, the service provider and the server version, in the order in which
// documentOf writes them and linkUp reads them.
constexpr std::size_t FactsPerConnection = 3;

// One writer at a time, so two saves never rename over each other halfway.
std::mutex writeLock;

using Path = ObjectPath;

// Each step is "property:index", so the second element of property 5 inside the first element of
// property 3 is "3:0/5:1". The connection itself has an empty path and gives an empty text.
std::string pathText(const Path &path)
{
    std::ostringstream text;
    for (std::size_t level = 0; level < path.size(); ++level)
        text << (level ? "/" : "") << path[level].first << ':' << path[level].second;
    return text.str();
}

// Reads back what pathText wrote. An empty text holds no step and gives the empty path, which is
// the connection itself and no error; nullopt is kept for a step without a colon or with something
// behind its index, such as "3:0x".
std::optional<Path> pathOf(const std::string &text)
{
    Path path;
    std::istringstream in(text);
    std::string step;
    while (std::getline(in, step, '/')) {
        const auto colon = step.find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        char *end = nullptr;
        const long number = std::strtol(step.c_str(), &end, 10);
        const unsigned long index = std::strtoul(step.c_str() + colon + 1, &end, 10);
        if (*end != '\0')
            return std::nullopt;
        path.emplace_back(std::int32_t(number), std::size_t(index));
    }
    return path;
}

// Every object of the connection and its path (caller holds the store's lock).
void collect(KorObject &object, Path &at, std::map<const void *, Path> &paths)
{
    // One path serves the whole walk: a step is added before going down and taken off after, so at
    // is unchanged on return. Only object lists are followed, not handles, which could lead out of
    // the connection or round in a circle.
    paths[&object] = at;
    object.properties().forEach([&](std::int32_t number, const StoredValue &value) {
        if (auto *list = std::get_if<ObjectElements>(&value)) {
            for (std::size_t index = 0; index < list->size(); ++index) {
                at.emplace_back(number, index);
                collect(*(*list)[index], at, paths);
                at.pop_back();
            }
        }
    });
}

// "connection;owner path;property;target path" for every handle that stays
// inside the connection.
void linksOf(std::size_t connection, KorObject &root, std::vector<StoredText> &links)
{
    // The map must be complete before the first handle is looked up, because a handle may point to
    // an object that the walk reaches later. The caller holds the store's lock here too.
    std::map<const void *, Path> paths;
    Path at;
    collect(root, at, paths);
    for (const auto &entry : paths) {
        auto *owner = static_cast<KorObject *>(const_cast<void *>(entry.first));
        const auto &ownerPath = entry.second;
        owner->properties().forEach([&](std::int32_t number, const StoredValue &value) {
            const auto *handle = std::get_if<HandleRef>(&value);
            if (!handle || !handle->handle)
                return;
            const auto target = paths.find(handle->handle);
            if (target == paths.end())
                return;
            // In connection 0, property 4 of the object at 3:0 pointing to the object at 3:1 gives
            // "0;3:0;4;3:1". A handle to the connection itself gives a text that ends in the
            // semicolon, which linkUp has to allow for.
            links.push_back(StoredText{std::to_string(connection) + ';' + pathText(ownerPath) + ';' +
                                           std::to_string(number) + ';' + pathText(target->second),
                                       false});
        });
    }
}

// The catalogue a server answered with is fetched again, never kept.
void dropFetchedLists(forms::ObjectCopy &connection)
{
    std::erase_if(connection.properties, [](const forms::ObjectCopy::Property &property) {
        return property.number == db::ServerProp::Children || property.number == db::ServerProp::Users;
    });
}

// Gives nullptr both for a missing property and for one that holds another type. The pointer leads
// into copy and must not be used after its properties change.
template <class T> const T *valueOf(const forms::ObjectCopy &copy, std::int32_t number)
{
    for (const forms::ObjectCopy::Property &property : copy.properties)
        if (property.number == number)
            return std::get_if<T>(&property.value);
    return nullptr;
}

// A password that the user did not ask to keep serves this session only:
// every settings profile of the connection that does not keep its password
// is written without it.
void dropUnkeptPasswords(forms::ObjectCopy &copy, std::uint32_t settingsType, std::int32_t password,
                         std::int32_t savePassword)
{
    if (copy.type == settingsType) {
        // A missing flag counts as not kept. The flag is read before the erase, as keeps points
        // into the same vector.
        const bool *keeps = valueOf<bool>(copy, savePassword);
        if (!keeps || !*keeps)
            std::erase_if(copy.properties,
                          [password](const forms::ObjectCopy::Property &property) { return property.number == password; });
    }
    // Settings profiles can sit at any depth, so every inner object is visited, whatever the type
    // of the one around it.
    for (forms::ObjectCopy::Property &property : copy.properties)
        for (forms::ObjectCopy &inner : property.objects)
            dropUnkeptPasswords(inner, settingsType, password, savePassword);
}

void dropUnkeptPasswords(forms::ObjectCopy &connection)
{
    const std::optional<servers::System> system = servers::systemOfServerType(connection.type);
    if (!system)
        return;
    const std::int32_t password = servers::settingNumber(servers::Setting::Password, *system);
    const std::int32_t savePassword = servers::settingNumber(servers::Setting::SavePassword, *system);
    if (password >= 0 && savePassword >= 0)
        dropUnkeptPasswords(connection, servers::settingsTypeOf(*system), password, savePassword);
}

// The ObjectElements value only marks the property as a list; in a copy the elements themselves
// are in objects, beside the value.
const std::vector<forms::ObjectCopy> *objectsOf(const forms::ObjectCopy &copy, std::int32_t number)
{
    for (const forms::ObjectCopy::Property &property : copy.properties)
        if (property.number == number && std::holds_alternative<ObjectElements>(property.value))
            return &property.objects;
    return nullptr;
}

// Every secret of the copy written again under the cipher's current key, so
// that what an older key wrote moves to the user's own key at this save.
void reencryptSecrets(forms::ObjectCopy &copy)
{
    for (forms::ObjectCopy::Property &property : copy.properties) {
        if (auto *text = std::get_if<StoredText>(&property.value); text && text->encrypted && !text->bytes.empty()) {
            // When this gives nothing or an empty text, the old bytes stay, so a secret that
            // cannot be written anew is not lost. Only the copy changes, not the store.
            if (std::optional<std::string> again = reencryptString(text->bytes); again && !again->empty())
                text->bytes = std::move(*again);
        }
        for (forms::ObjectCopy &inner : property.objects)
            reencryptSecrets(inner);
    }
}

// No secret leaves this computer: every cipher text goes.
void dropSecrets(forms::ObjectCopy &copy)
{
    // The whole property goes, not just its text, so no empty cipher text stays behind in the
    // document.
    std::erase_if(copy.properties, [](const forms::ObjectCopy::Property &property) {
        const auto *text = std::get_if<StoredText>(&property.value);
        return text && text->encrypted;
    });
    for (forms::ObjectCopy::Property &property : copy.properties)
        for (forms::ObjectCopy &inner : property.objects)
            dropSecrets(inner);
}

} // namespace

KorObject *localProjectIfMade(const void *context)
{
    const Context *found = Context::find(context);
    KorObject *product = found ? found->productContext() : nullptr;
    if (!product)
        return nullptr;
    std::shared_lock locker(ObjectStore::instance().lock());
    return static_cast<KorObject *>(db::handleOf(*product, db::ContextProp::LocalProject));
}

std::string settingsFolder()
{
    fs::path folder;
    // The environment is read at each call, and a variable that is set but empty counts as not
    // set. With neither of the first two variables, the folder is below ~/.config, or below
    // .config in the working directory when HOME is missing as well.
    if (const char *settings = std::getenv("ZELMORA_SETTINGS_DIR"); settings && *settings) {
        folder = settings;
    } else {
        const char *config = std::getenv("XDG_CONFIG_HOME");
        const char *home = std::getenv("HOME");
        folder = config && *config ? fs::path(config) : fs::path(home ? home : ".") / ".config";
        folder /= "Zelmora Plotforge/registry";
    }
    return folder.string();
}

std::string filePath() { return (fs::path(settingsFolder()) / FileName).string(); }

namespace {

// The document of the given connections (nullopt when one of them changed
// while it was copied).
std::optional<forms::ObjectCopy> documentOf(const std::vector<void *> &servers)
{
    forms::ObjectCopy document;
    document.type = Project;
    forms::ObjectCopy::Property connections{FileProp::Connections, ObjectElements{}, {}};
    std::vector<std::int32_t> facts;
    std::vector<StoredText> links;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        for (std::size_t index = 0; index < servers.size(); ++index) {
            auto *server = static_cast<KorObject *>(servers[index]);
            // A connection without facts still gets its three entries, with default values;
            // leaving them out would give it the facts of the next one.
            const ConnectionFacts known = server->connectionFacts().value_or(ConnectionFacts{});
            facts.insert(facts.end(), {std::int32_t(known.connType), known.serviceProvider, known.serverVersion});
            // Taken from the live tree, before anything is dropped from the copies. The paths stay
            // right because dropping removes whole properties and never single list elements,
            // which would shift the indexes. A link into a dropped list may still be written;
            // linkUp passes over links whose ends it does not find.
            linksOf(index, *server, links);
        }
    }
    for (void *server : servers) {
        std::optional<forms::ObjectCopy> copy = forms::copyOf(server);
        if (!copy)
            continue;
        dropFetchedLists(*copy);
        dropUnkeptPasswords(*copy);
        connections.objects.push_back(std::move(*copy));
    }
    // One failed copy gives up the whole document. With two copies for three servers, the facts
    // and links of a later connection would fall to the wrong one.
    if (connections.objects.size() != servers.size())
        return std::nullopt;
    document.properties.push_back(std::move(connections));
    document.properties.push_back({FileProp::Facts, std::move(facts), {}});
    document.properties.push_back({FileProp::Links, std::move(links), {}});
    // Runs once the unkept passwords are gone, so that only secrets that stay in the document are
    // encrypted again.
    reencryptSecrets(document);
    return document;
}

// The connections of a document, made below project (nullptr for an entry
// that is none).
ObjectElements makeConnections(const forms::ObjectCopy &read, KorObject &project)
{
    ObjectElements made;
    if (const std::vector<forms::ObjectCopy> *copies = objectsOf(read, FileProp::Connections))
        for (const forms::ObjectCopy &copy : *copies)
            made.push_back(kinds::isServer(copy.type) ? forms::make(copy, &project) : nullptr);
    return made;
}

// Their facts and the handles inside each, as the document gives them; the
// caller commits.
void linkUp(const forms::ObjectCopy &read, ObjectElements &made)
{
    const auto *facts = valueOf<std::vector<std::int32_t>>(read, FileProp::Facts);
    const auto *links = valueOf<std::vector<StoredText>>(read, FileProp::Links);
    for (std::size_t index = 0; index < made.size(); ++index) {
        if (!made[index])
            continue;
        // Saves of older runs left the display name empty; it is the name.
        if (db::textOf(*made[index], db::ServerProp::DisplayName).empty())
            db::setText(*made[index], db::ServerProp::DisplayName, db::textOf(*made[index], db::ServerProp::Name));
        // Connection 1 needs (1 + 1) * 3 = 6 numbers and reads those at 3, 4 and 5. If the list is
        // too short for it, its facts are left unset.
        if (facts && facts->size() >= (index + 1) * FactsPerConnection) {
            const std::int32_t *at = facts->data() + index * FactsPerConnection;
            made[index]->setConnectionFacts({std::uint32_t(at[0]), at[1], at[2]});
        }
    }
    if (!links)
        return;
    for (const StoredText &link : *links) {
        std::vector<std::string> parts;
        std::istringstream in(link.bytes);
        for (std::string part; std::getline(in, part, ';');)
            parts.push_back(part);
        // getline yields nothing after a closing semicolon, so "0;;4;" splits into "0", an empty
        // part and "4". Filling up to four parts restores the empty target path, which means the
        // connection itself.
        while (parts.size() < 4)
            parts.emplace_back();
        const std::size_t connection = std::strtoul(parts[0].c_str(), nullptr, 10);
        const std::optional<Path> ownerPath = pathOf(parts[1]);
        const std::optional<Path> targetPath = pathOf(parts[3]);
        // A link that cannot be read or names no made connection is passed over alone; the others
        // are still set.
        if (connection >= made.size() || !made[connection] || !ownerPath || !targetPath)
            continue;
        KorObject *owner = followPath(*made[connection], *ownerPath);
        KorObject *target = followPath(*made[connection], *targetPath);
        StoredValue *value =
            owner ? owner->properties().change(std::int32_t(std::strtol(parts[2].c_str(), nullptr, 10))) : nullptr;
        // Set only where the made object already has a handle under that number; a value of
        // another type is left as it is.
        if (auto *handle = value ? std::get_if<HandleRef>(value) : nullptr; handle && target)
            handle->handle = target;
    }
}

} // namespace

bool save(const void *context, std::string &error)
{
    KorObject *project = localProjectIfMade(context);
    // Having no local project is no failure: the call succeeds and a file already there stays as
    // it is.
    if (!project)
        return true;
    std::vector<void *> servers;
    {
        // The lock covers only the choice of connections and ends with this block, as documentOf
        // takes it again for itself.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *children = db::listOf(*project, db::ProjectProp::Children))
            for (const std::shared_ptr<KorObject> &child : *children)
                if (kinds::isServer(child->type()) && !db::boolOf(*child, db::ServerProp::IsEmbeddedDefault) &&
                    !db::boolOf(*child, db::ServerProp::IsCloudObject))
                    servers.push_back(child.get());
    }
    std::optional<forms::ObjectCopy> document = documentOf(servers);
    // Returns before the file is touched, so the last saved state stays on disk.
    if (!document) {
        error = "A connection changed while the local project was being written; it is written again at the next "
                "save.";
        return false;
    }
    // Taken when the block above has let the store's lock go, so a slow disk does not keep the
    // store locked.
    std::lock_guard serial(writeLock);
    return forms::profiles::write(filePath(), DocumentFormType, DocumentName, *document, error,
                                  files::Privacy::Private);
}

std::optional<std::string> connectionText(void *server)
{
    // With a single server its index is 0, so its links start with "0;" and fit the list of one
    // that connectionFromText builds.
    std::optional<forms::ObjectCopy> document = documentOf({server});
    if (!document)
        return std::nullopt;
    // Takes out the passwords that the user asked to keep as well, which documentOf leaves in for
    // the file.
    dropSecrets(*document);
    std::string name;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        name = db::textOf(*static_cast<KorObject *>(server), db::ServerProp::Name);
    }
    return forms::profiles::textOf(DocumentFormType, name, *document);
}

std::shared_ptr<KorObject> connectionFromText(const void *context, const std::string &text, KorObject &project)
{
    const std::optional<forms::profiles::Profile> read = forms::profiles::fromText(text, DocumentFormType);
    if (!read)
        return nullptr;
    ObjectElements made = makeConnections(read->object, project);
    // Exactly one usable connection is accepted. For none, for several or for an entry that is no
    // server the answer is nullptr, and what was made goes with the list.
    if (made.size() != 1 || !made.front())
        return nullptr;
    db::commit(context, [&](ObjectElements &) { linkUp(read->object, made); });
    return made.front();
}

void load(const void *context, KorObject &project)
{
    const std::optional<forms::ObjectCopy> read = forms::profiles::readKept(filePath(), DocumentFormType);
    if (!read)
        return;
    // Made ahead of the commit, which then only has to link and list them.
    ObjectElements made = makeConnections(*read, project);
    db::commit(context, [&](ObjectElements &) {
        // Linked before they are listed, so a connection enters the project with its facts and
        // handles already set.
        linkUp(*read, made);
        // Appended behind the children already there, without a look for duplicates: a second load
        // into the same project would add the connections again. The nullptr places were needed
        // for the indexes up to here and are now left out.
        if (ObjectElements *children = db::listOf(project, db::ProjectProp::Children))
            for (const std::shared_ptr<KorObject> &server : made)
                if (server)
                    children->push_back(server);
    });
}

} // namespace korlib::localfile
