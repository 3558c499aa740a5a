// Saved queries, saved aggregation pipelines and table profiles: files that
// belong to a connection, a database or a schema, kept in that holder's
// folder below the profile folder of its database system:
//   <profile folder of the system>/<connection>[/<database>][/<schema>]/
// The profile folder of a system is the options' folder for that system,
// else the options' profile folder. Each name is one path segment, written
// with '%', '/', '\' and a leading '.' escaped as %XX, so no name of the
// user's ever reaches outside its holder's folder.
//
// In that folder a saved query is "<name>.sql" (its text), a saved pipeline
// "<name>.js" (its script, as the pipeline window exports it), a table
// profile "<name>.zprofile" (a small JSON document) and the profiles of the
// import, export and query-export tools "<name>.zimport", ".zexport",
// ".zviewexport" and ".zqueryexport". Fetching a holder's queries, or a
// MongoDB database's pipelines, reads the folder again and lists one file
// object per file in the holder's list, by name, with the file's path, size
// and times; a file that stays keeps its handle. A database's profiles are
// listed with its queries, each kind in the list its system keeps it in.
//
// Saving a pipeline in the pipeline window writes its file (through a
// temporary file renamed into place) under the name the user gave; a
// pipeline renamed in the window leaves its old file behind no more. A name
// that any file of the folder has is taken, listed or not.
#pragma once

#include "drivers/Driver.h"
#include "store/ObjectKinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::savedfiles {

// The properties beyond those of every file (recents::FileProp).
namespace QueryProp {
enum : std::int32_t { IsExternalQuery = 21, Text = 22 };
}
namespace PipelineFileProp {
enum : std::int32_t { IsExternalPipeline = 21, Collection = 22, Script = 23, Database = 24 };
}
namespace TableProfileProp {
enum : std::int32_t {
    TableName = 21,
    Scopes = 22,
    QuickMode = 23,
    NoLockMode = 24,
    FilterSortTextMode = 25,
    FiltersScript = 26,
    SortsScript = 27,
};
}

inline constexpr const char *QueryExtension = ".sql";
inline constexpr const char *PipelineExtension = ".js";
inline constexpr const char *TableProfileExtension = ".zprofile";

// What a table profile file holds; a member missing or of another type
// reads as empty or false.
struct TableProfile {
    std::string tableName;
    std::string scopes;
    bool quickMode = false;
    bool noLockMode = false;
    bool filterSortTextMode = false;
    std::string filtersScript;
    std::string sortsScript;
};
// nullopt for a text that is no JSON document.
std::optional<TableProfile> readTableProfile(std::string_view content);

ObjectKind queryKind();
ObjectKind pipelineFileKind();
ObjectKind tableProfileKind();
// The profiles of the other tools keep their file facts alone.
ObjectKind simpleProfileKind();
// The types of those profiles.
std::vector<std::uint32_t> simpleProfileTypes();

// A name as one path segment, and back; "" stays "".
std::string encodeName(const std::string &name);
std::string decodeName(const std::string &segment);

// The folder of a holder (a connection, database or schema); empty when the
// options name no profile folder or the holder is not live.
std::string holderFolder(const void *context, const void *holder);

// Brings the holder's saved-query list (and a schema's table profiles) in
// line with its folder; false for a holder that keeps no queries.
bool listQueries(const void *context, void *holder);
// The same for a MongoDB database's pipelines.
bool listPipelines(const void *context, void *schema);

// Writes a saved pipeline object's file; the object's path, size and times
// follow. A file the object had under another name goes. False with the
// reason in error.
bool writePipelineFile(const void *context, void *pipeline, std::string &error);
// Whether a file of that name (in any of the kinds above) is in the folder.
bool fileNameTaken(const void *context, const void *holder, const std::string &name);

} // namespace korlib::savedfiles
