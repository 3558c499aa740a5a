/*
 * Lists the queries, pipelines and profiles saved as files in a profile folder, and writes a
 * pipeline back to its file. holderFolder gives the folder of a tree object, filesIn reads it, and
 * putFiles turns the files into objects in the holder's lists. Names pass through encodeName on
 * the way to disk and decodeName on the way back. Saving from the pipeline window runs through
 * hooks registered at load: one fills the working copy, another writes the file and announces the
 * list. Object properties are shared under the ObjectStore lock.
 */
#include "SavedFiles.h"

#include "KorInterface.h"
#include "files/AtomicFile.h"
#include "forms/FormJson.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "forms/FormTypes.h"
#include "options/OptionsObject.h"
#include "pipeline/AggregationPipelineForm.h"
#include "recents/Recents.h"
#include "store/Context.h"
#include "store/ObjectTree.h"
#include "tree/ListNotifications.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <shared_mutex>
#include <sstream>
#include <system_error>

namespace korlib::savedfiles {

using namespace libkorInterface;
namespace fs = std::filesystem;
namespace db = korlib::dbtree;
using K = PropertyKind;

namespace {

// Every file property, the cloud ones included, so that a cloud project's
// copy of a file reads the same numbers.
std::vector<PropertyDefinition> fileProperties()
{
    namespace F = recents::FileProp;
    return {{0, K::Text},
            {F::Name, K::Text},
            {F::DisplayName, K::Text},
            {F::VirtualGroup, K::Handle},
            {F::FileSize, K::Int64},
            {F::CreateTime, K::Text},
            {F::ModifyTime, K::Text},
            {F::AccessTime, K::Text},
            {F::Path, K::Text},
            {F::IsCloudObject, K::Bool},
            {10, K::Text},
            {F::CloudModifiedUser, K::Text},
            {12, K::Int64},
            {F::CloudModifiedTime, K::Int64},
            {F::CloudFileSize, K::Int64},
            {F::CloudObjectUUID, K::Text},
            {F::CloudModifiedUserUUID, K::Text},
            {F::CloudExistInServer, K::Bool},
            {F::CloudSyncStatus, K::Int32}};
}

ObjectKind fileKindWith(std::initializer_list<PropertyDefinition> extra)
{
    // The shared file properties come first and the kind's own are added behind them, so
    // describeFile and putFiles can treat every kind alike.
    std::vector<PropertyDefinition> properties = fileProperties();
    properties.insert(properties.end(), extra.begin(), extra.end());
    return {std::move(properties), {}};
}

// The options' profile folder of a database system, else their common one.
std::string systemProfileFolder(const void *context, std::uint32_t connType)
{
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return {};
    // Stays -1 for a system without a folder option of its own, which then uses the common folder.
    std::int32_t own = -1;
    switch (connType) {
    case ccMYSQL: own = korprops::ProfilePath_MYSQL; break;
    case ccPGSQL: own = korprops::ProfilePath_PGSQL; break;
    case ccORA: own = korprops::ProfilePath_ORA; break;
    case ccSQLITE: own = korprops::ProfilePath_SQLITE; break;
    case ccMSSQL: own = korprops::ProfilePath_MSSQL; break;
    case ccMARIADB: own = korprops::ProfilePath_MARIADB; break;
    case ccMONGODB: own = korprops::ProfilePath_MONGODB; break;
    case ccREDIS: own = korprops::ProfilePath_REDIS; break;
    case ccSNOWFLAKE: own = korprops::ProfilePath_SNOWFLAKE; break;
    case ccDAMENG: own = korprops::ProfilePath_DAMENG; break;
    default: break;
    }
    // Held until the return, since the bag belongs to the options object and is read in place.
    std::lock_guard locker(options->lock());
    PropertyBag *bag = options->propertiesOf(options.get());
    if (!bag)
        return {};
    // An option that is set but empty counts as not set and falls through to the common folder; if
    // that is missing too, the result is empty.
    if (own >= 0)
        if (std::optional<std::string> folder = bag->get<std::string>(own); folder && !folder->empty())
            return *folder;
    return bag->get<std::string>(korprops::ProductLineProfilePath).value_or(std::string());
}

// One file on disk before it becomes an object: name is the decoded file name without its
// extension, path the file as it is stored.
struct Listed {
    std::string path;
    std::string name;
    std::string content; // read for the kinds that list what a file holds
};

std::optional<std::string> readText(const std::string &path, std::uintmax_t limit);

// The files of folder with the extension, by name; with their content up to
// contentLimit bytes (a larger file is listed empty).
std::vector<Listed> filesIn(const std::string &folder, const char *extension, std::uintmax_t contentLimit = 0)
{
    std::vector<Listed> found;
    std::error_code error;
    // An unset or missing folder is no error: the holder simply has no files.
    if (folder.empty() || !fs::is_directory(folder, error))
        return found;
    // The calls with an error code do not throw. If the walk itself fails, it ends and the files
    // found so far are kept.
    for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
        // Kept apart from error, so that a single entry that cannot be examined is skipped without
        // ending the walk.
        std::error_code kind;
        // The comparison is exact, upper and lower case included. Only the last extension is taken
        // off for the name: "orders.v2.zimport" is listed as "orders.v2".
        if (at->is_regular_file(kind) && at->path().extension() == extension)
            found.push_back({at->path().string(), decodeName(at->path().stem().string())});
    }
    // The directory gives its entries in no fixed order; sorting by the decoded name keeps the
    // list steady from one call to the next.
    std::sort(found.begin(), found.end(), [](const Listed &a, const Listed &b) { return a.name < b.name; });
    // With the default limit of 0 no file is opened, which suits the kinds that need no more than
    // name and path.
    if (contentLimit > 0)
        for (Listed &file : found)
            file.content = readText(file.path, contentLimit).value_or(std::string());
    return found;
}

std::optional<std::string> readText(const std::string &path, std::uintmax_t limit)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    // The size is checked before the file is opened, so a huge file is not loaded. A file of
    // exactly limit bytes is still read.
    if (error || size > limit)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string nameOf(const void *handle)
{
    // Stays empty if the lookup writes nothing.
    std::string name;
    db::liveObjectWithText(handle, 0, name);
    return name;
}

// Puts one object of type per file into the holder's list, matched by path;
// fill adds what the file holds. Files that went go to the context's
// garbage. The caller announces the list.
bool putFiles(const void *context, void *holder, std::int32_t list, std::uint32_t type,
              const std::vector<Listed> &files, const std::function<void(KorObject &, const Listed &)> &fill)
{
    KorObject *owner = db::liveObject(holder);
    if (!owner)
        return false;
    {
        // Checks early that the holder has this list, before anything is matched. The lock ends
        // with the block, which is why the list is looked up again inside commit.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (!db::listOf(*owner, list))
            return false;
    }
    // In the order of files: further down matched.elements[index] is taken as the object of
    // files[index].
    std::vector<std::string> paths;
    for (const Listed &file : files)
        paths.push_back(file.path);
    db::ChangeScope scope(holder);
    // Matched by path and not by name, as the path tells a file apart within the list. A file
    // renamed on disk therefore counts as a new one.
    db::Matched matched = db::matchByName(*owner, list, type, paths, recents::FileProp::Path);
    db::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *elements = db::listOf(*owner, list);
        if (!elements)
            return;
        for (std::size_t index = 0; index < files.size(); ++index) {
            // Name and path are set anew on each listing, so a reused object follows its file;
            // fill comes last and may add to them.
            KorObject &file = *matched.elements[index];
            recents::describeFile(file, files[index].path);
            db::setText(file, recents::FileProp::Name, files[index].name);
            db::setText(file, recents::FileProp::DisplayName, files[index].name);
            if (fill)
                fill(file, files[index]);
        }
        // The objects no file answered to are handed to the garbage before the list is replaced by
        // the matched ones.
        garbage.insert(garbage.end(), matched.left.begin(), matched.left.end());
        *elements = matched.elements;
    });
    return true;
}

// The number of the queries list on a catalog of the systems queryListOf names; schemas and
// servers have constants of their own.
constexpr std::int32_t CatalogQueries = 4;

// The holder's list of saved queries; -1 where it keeps none.
std::int32_t queryListOf(std::uint32_t type)
{
    // The kind of object is asked before the exact type, so schemas and servers of all systems are
    // covered and the catalogs alone are named one by one.
    if (kinds::isSchema(type))
        return db::SchemaProp::Queries;
    if (kinds::isServer(type))
        return db::ServerProp::Queries;
    if (type == Catalog_PGSQL || type == Catalog_MSSQL || type == Catalog_SNOWFLAKE)
        return CatalogQueries;
    return -1;
}

// The list of pipelines in a MongoDB schema. Listing, the design rules and the search for shared
// paths in writePipelineFile all have to use this same number.
constexpr std::int32_t MongoPipelines = 22;
// A table profile above 1 MiB is still listed, but with nothing read from it.
constexpr std::uintmax_t MaxProfileBytes = 1024 * 1024;

void fillTableProfile(KorObject &profile, const Listed &file)
{
    namespace P = TableProfileProp;
    const std::optional<forms::json::Value> document = forms::json::parse(file.content);
    // A file that does not parse stays in the list with its name and path, which putFiles has set
    // before calling this.
    if (!document)
        return;
    using forms::json::boolMember;
    using forms::json::textMember;
    db::setText(profile, P::TableName, textMember(*document, "tableName"));
    db::setText(profile, P::Scopes, textMember(*document, "scopes"));
    db::setBool(profile, P::QuickMode, boolMember(*document, "quickMode"));
    db::setBool(profile, P::NoLockMode, boolMember(*document, "noLockMode"));
    db::setBool(profile, P::FilterSortTextMode, boolMember(*document, "filterSortTextMode"));
    db::setText(profile, P::FiltersScript, textMember(*document, "filtersScript"));
    db::setText(profile, P::SortsScript, textMember(*document, "sortsScript"));
}

// A kind of tool profile: its file extension, its type and the list of a
// database of each system that keeps it (-1 where none does), by
// TCCConnType.
struct SimpleProfileFiles {
    const char *extension;
    std::uint32_t type;
    std::array<std::int32_t, TCCConnTypeCount> lists;
    // A connection type beyond the table gives -1, like a system that does not keep the kind.
    std::int32_t listOf(std::uint32_t connType) const { return connType < lists.size() ? lists[connType] : -1; }
};

// The one table of these kinds: listing, the check for taken names and simpleProfileTypes all walk
// it, so a new kind needs just a new row. The numbers are list positions by connection type, in
// the order of the heading: ".zimport" has 32 under PGSQL and 28 under ORA. A number in the wrong
// column would put the files into another list of the schema.
const std::vector<SimpleProfileFiles> &simpleProfileFiles()
{
    //                            unknown MYSQL PGSQL ORA SQLITE MSSQL MARIADB ODBC MONGODB concept logical REDIS SNOWFLAKE DAMENG
    static const std::vector<SimpleProfileFiles> made = {
        {".zimport", ProfileTableImport, {-1, 19, 32, 28, 19, 21, 19, -1, 24, -1, -1, -1, 19, 22}},
        {".zexport", ProfileTableExport, {-1, 20, 33, 29, 20, 22, 20, -1, 25, -1, -1, -1, 20, 23}},
        {".zviewexport", ProfileViewExport, {-1, 21, 34, 30, 21, 23, 21, -1, 27, -1, -1, -1, -1, 24}},
        {".zqueryexport", ProfileQueryExport, {-1, 9, 9, 9, 9, 9, 9, -1, 9, -1, -1, 9, 9, 9}},
    };
    return made;
}

// ---- Saving a pipeline from its window

// The pipeline's script, collection and database go into the working copy,
// so that the save carries them into the saved object.
void pipelineBeforeSave(forms::FormService &service)
{
    // Filled in by the lookup, which asks for it; it is not used afterwards.
    void *holder = nullptr;
    const std::shared_ptr<pipeline::AggregationPipelineForm> form =
        pipeline::pipelineOfService(const_cast<void *>(service.context()), &service, &holder);
    // No form for this service, or a working copy that has gone, leaves nothing to carry over.
    KorObject *working = form ? db::liveObject(service.workingCopy()) : nullptr;
    if (!working)
        return;
    // The form is asked for all three before the store is locked, so none of its calls runs under
    // the exclusive lock.
    const std::string script = form->obtainMQL();
    const std::string collection = form->collection();
    const std::string database = form->database();
    std::unique_lock locker(ObjectStore::instance().lock());
    db::setText(*working, PipelineFileProp::Script, script);
    db::setText(*working, PipelineFileProp::Collection, collection);
    db::setText(*working, PipelineFileProp::Database, database);
}

bool pipelineAfterSave(const void *context, void *saved)
{
    std::string error;
    // False makes the save fail after the user has seen the reason. The list is announced just
    // when the file is really there.
    if (!writePipelineFile(context, saved, error)) {
        forms::showError(error);
        return false;
    }
    db::postListFetched(context, tree::parentOf(saved), AggregationPipelineFile_MONGODB);
    return true;
}

void registerPipelineSaving()
{
    // Tells the form service how a pipeline is saved: which property is its name, which list of
    // the parent takes it, what runs after the save and which names are taken on disk.
    forms::DesignRules rules;
    rules.nameProperty = recents::FileProp::Name;
    rules.listInParent = [](std::uint32_t parentType) {
        // A parent of any other type has no list for pipelines.
        return parentType == Schema_MONGODB ? MongoPipelines : std::int32_t(-1);
    };
    rules.afterSave = pipelineAfterSave;
    rules.nameTakenOutside = [](const void *context, const void *parent, const std::string &name) {
        return fileNameTaken(context, parent, name);
    };
    forms::defineDesignRules(AggregationPipelineFile_MONGODB, std::move(rules));

    std::optional<forms::FormTypeDefinition> definition = forms::definitionOf(FormTypeAggregationPipelineForm_MONGODB);
    // Without a definition of the form type there is nothing to extend; the design rules above
    // stay registered all the same.
    if (!definition)
        return;
    // The definition is fetched, changed in this one hook and put back, so its other settings stay
    // as they were.
    definition->beforeSave = pipelineBeforeSave;
    forms::defineFormType(FormTypeAggregationPipelineForm_MONGODB, std::move(*definition));
}

// The variable exists for its initializer: the comma runs the registration while the library
// loads, and the value is then true.
const bool registeredAtLoad = (registerPipelineSaving(), true);

} // namespace

// A query object can hold its text beside the file properties; listQueries sets none, since it
// passes no fill.
ObjectKind queryKind() { return fileKindWith({{QueryProp::IsExternalQuery, K::Bool}, {QueryProp::Text, K::Text}}); }

ObjectKind pipelineFileKind()
{
    namespace P = PipelineFileProp;
    return fileKindWith({{P::IsExternalPipeline, K::Bool},
                         {P::Collection, K::Text},
                         {P::Script, K::Text},
                         {P::Database, K::Text}});
}

ObjectKind tableProfileKind()
{
    namespace P = TableProfileProp;
    // The same properties that fillTableProfile sets; a new one has to be added in both places.
    return fileKindWith({{P::TableName, K::Text},
                         {P::Scopes, K::Text},
                         {P::QuickMode, K::Bool},
                         {P::NoLockMode, K::Bool},
                         {P::FilterSortTextMode, K::Bool},
                         {P::FiltersScript, K::Text},
                         {P::SortsScript, K::Text}});
}

// No properties of its own: these profiles are listed by name and path, and their content is not
// read here.
ObjectKind simpleProfileKind() { return fileKindWith({}); }

std::vector<std::uint32_t> simpleProfileTypes()
{
    std::vector<std::uint32_t> types;
    for (const SimpleProfileFiles &kind : simpleProfileFiles())
        types.push_back(kind.type);
    return types;
}

// Makes a name fit for a single file or folder name by writing some bytes as "%" and two hex
// digits: "a/b" becomes "a%2Fb". Without this a slash in a server's name would open another folder
// level.
std::string encodeName(const std::string &name)
{
    std::string segment;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Unsigned, or the bytes of non-ASCII letters could be negative and pass for control
        // characters; they are kept as they are.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // "%" itself is escaped so that decodeName gives back the exact name: "50%25" is stored as
        // "50%2525". A dot is escaped in first place alone, which rules out "." and ".." as folder
        // names.
        if (c == '%' || c == '/' || c == '\\' || c < 0x20 || (i == 0 && c == '.')) {
            // Room for "%", two digits and the closing zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            segment += escaped;
        } else {
            segment += char(c);
        }
    }
    return segment;
}

// Undoes encodeName in one pass, and also takes names that were not made by it: a "%" without two
// hex digits behind it is kept as it stands, so "50%" stays "50%".
std::string decodeName(const std::string &segment)
{
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    std::string name;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] == '%' && i + 2 < segment.size() && hex(segment[i + 1]) >= 0 && hex(segment[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is "/".
            name += char(hex(segment[i + 1]) * 16 + hex(segment[i + 2]));
            // Skips the two digits; the loop's own step then passes the "%".
            i += 2;
        } else {
            name += segment[i];
        }
    }
    return name;
}

// Puts the folder together from the options' base folder and the encoded names of server, catalog
// and schema, leaving out a level the holder does not have. With the base "/p", the server "local"
// and the schema "sales" but no catalog it is "/p/local/sales". Empty when the context or holder
// is gone, no base is set or no server encloses the holder. The folder is not made here and need
// not exist.
std::string holderFolder(const void *context, const void *holder)
{
    if (!Context::find(context) || !db::liveObject(holder))
        return {};
    const std::string base = systemProfileFolder(context, tree::connectionOf(holder).connType);
    const void *server = tree::enclosing(holder, tree::Enclosing::Server);
    if (base.empty() || !server)
        return {};
    fs::path folder = fs::path(base) / encodeName(nameOf(server));
    // The order matters: the outer level has to be added first.
    for (tree::Enclosing level : {tree::Enclosing::Catalog, tree::Enclosing::Schema})
        if (const void *part = tree::enclosing(holder, level))
            folder /= encodeName(nameOf(part));
    return folder.string();
}

bool listQueries(const void *context, void *holder)
{
    const std::optional<std::uint32_t> type = tree::typeOf(holder);
    const std::int32_t list = type ? queryListOf(*type) : -1;
    // Also ends the call for a handle whose type is not known.
    if (list < 0)
        return false;
    const std::string folder = holderFolder(context, holder);
    // The queries decide the result; the profile lists below are filled on the way, and what
    // putFiles says of them is not looked at.
    if (!putFiles(context, holder, list, Query, filesIn(folder, QueryExtension), nullptr))
        return false;
    // Servers and catalogs can keep queries, but the profiles are listed for schemas alone.
    if (kinds::isSchema(*type)) {
        putFiles(context, holder, db::SchemaProp::TableProfiles, ProfileTable,
                 filesIn(folder, TableProfileExtension, MaxProfileBytes), fillTableProfile);
        for (const SimpleProfileFiles &kind : simpleProfileFiles())
            if (const std::int32_t list = kind.listOf(tree::connectionOf(holder).connType); list >= 0)
                putFiles(context, holder, list, kind.type, filesIn(folder, kind.extension), nullptr);
    }
    return true;
}

bool listPipelines(const void *context, void *schema)
{
    // A handle without a type gives nullopt, which differs from the wanted type and ends here too.
    if (tree::typeOf(schema) != std::optional<std::uint32_t>(Schema_MONGODB))
        return false;
    // The file holds nothing but the script, so the database is taken from the schema it is listed
    // under. It is read once here, outside the commit in which fill runs.
    const std::string database = nameOf(schema);
    return putFiles(context, schema, MongoPipelines, AggregationPipelineFile_MONGODB,
                    filesIn(holderFolder(context, schema), PipelineExtension, pipeline::MaxScriptFileBytes),
                    [&](KorObject &file, const Listed &listed) {
                        db::setText(file, PipelineFileProp::Script, listed.content);
                        db::setText(file, PipelineFileProp::Database, database);
                    });
}

// A name counts as taken when a file of any kind listed here has it: "daily.zimport" blocks a
// pipeline called "daily" as well. Without a folder no name is taken, and writePipelineFile
// reports the missing folder later.
bool fileNameTaken(const void *context, const void *holder, const std::string &name)
{
    const std::string folder = holderFolder(context, holder);
    if (folder.empty())
        return false;
    std::vector<const char *> extensions = {QueryExtension, PipelineExtension, TableProfileExtension};
    for (const SimpleProfileFiles &kind : simpleProfileFiles())
        extensions.push_back(kind.extension);
    for (const char *extension : extensions) {
        std::error_code error;
        // The extension is joined to the encoded name as text first; a second "/" would make it a
        // folder level. A file that cannot be examined counts as absent.
        if (fs::exists(fs::path(folder) / (encodeName(name) + extension), error))
            return true;
    }
    return false;
}

// Saves in a fixed order: read the object under a shared lock, write the new file without a lock,
// remove the file of an old name, then bring the object up to date under an exclusive lock. A
// failure up to the write returns false with the reason in error and leaves both the object and
// its earlier file entry as they were.
bool writePipelineFile(const void *context, void *pipelineObject, std::string &error)
{
    void *holder = tree::parentOf(pipelineObject);
    const std::string folder = holderFolder(context, holder);
    if (folder.empty()) {
        error = "The pipeline cannot be saved: no profile folder is set in the options.";
        return false;
    }
    std::string name;
    std::string script;
    std::string oldPath;
    bool oldPathShared = false; // a copy made from another pipeline names that one's file
    KorObject *object = db::liveObject(pipelineObject);
    KorObject *owner = db::liveObject(holder);
    if (!object || !owner) {
        error = "The pipeline no longer exists.";
        return false;
    }
    {
        // Released before the disk is touched, so a slow disk does not hold up the store; what is
        // needed is copied into the strings above.
        std::shared_lock locker(ObjectStore::instance().lock());
        name = db::textOf(*object, recents::FileProp::Name);
        script = db::textOf(*object, PipelineFileProp::Script);
        oldPath = db::textOf(*object, recents::FileProp::Path);
        // Looks for another pipeline of the schema that names the same file. Removing that file
        // after a rename would take the other one's script with it.
        if (ObjectElements *listed = db::listOf(*owner, MongoPipelines))
            for (const std::shared_ptr<KorObject> &other : *listed)
                if (other.get() != object && db::textOf(*other, recents::FileProp::Path) == oldPath)
                    oldPathShared = true;
    }
    if (name.empty()) {
        error = "The pipeline cannot be saved without a name.";
        return false;
    }
    // Encoded like the names fileNameTaken asks for, and decoded again by filesIn, so the next
    // listing finds the pipeline by this path.
    const fs::path path = fs::path(folder) / (encodeName(name) + PipelineExtension);
    std::error_code made;
    // The folder may not exist yet, as holderFolder just works out its name.
    korlib::files::makeFolders(folder, made);
    if (made) {
        error = "The folder \"" + folder + "\" cannot be made: " + made.message() + ".";
        return false;
    }
    std::string why;
    if (!files::writeAtomically(path.string(), script, files::Privacy::Private, why)) {
        error = "The pipeline \"" + name + "\" cannot be saved: " + why;
        return false;
    }
    // Renamed in the window: the file of the old name goes.
    if (!oldPath.empty() && !oldPathShared && fs::path(oldPath) != path &&
        fs::path(oldPath).parent_path() == path.parent_path()) {
        std::error_code gone;
        // The result is not looked at: the new file is already in place, so the save counts as
        // done.
        fs::remove(oldPath, gone);
    }
    std::unique_lock locker(ObjectStore::instance().lock());
    // The object gets its new path after the write, which makes the next listing match it to this
    // file instead of making a second object.
    recents::describeFile(*object, path.string());
    db::setText(*object, recents::FileProp::Name, name);
    db::setText(*object, recents::FileProp::DisplayName, name);
    return true;
}

} // namespace korlib::savedfiles
