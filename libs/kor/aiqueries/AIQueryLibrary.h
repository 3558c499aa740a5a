// The user's saved AI queries ("AI Actions") in the local project, kept on
// disk, beside the built-in actions that every project offers.
//
// A query is an object of type AIAssistantQuery in the AIAssistantQueries
// list of a project: the file facts every saved file has (name 1, path 8,
// ...), then 9 request, 10 pinned, 11 query type, 12 result type, 13 use
// cases and 14 input types (lists of Int32, one element per member), 15
// extra information (a variant reference).
//
// Built-in actions (query types 1 to 8) are made with the local project and
// never written; the user's own (type 9) live in "LocalAIActions.json"
// beside the connections file, in the form-profile document format, written
// after every save, rename, pin and delete. Every change announces the list
// with "ProjectObjectListCached" and the object type as user information.
//
// Any thread; failures come back as a Status fit to show.
#pragma once

#include "drivers/Driver.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korlib::aiqueries {

namespace QueryProp {
enum : std::int32_t {
    OldName = 0,
    Name = 1,
    DisplayName = 2,
    Path = 8,
    Request = 9,
    Pinned = 10,
    QueryType = 11,
    ResultType = 12,
    UseCases = 13,
    InputTypes = 14,
    ExtraInfo = 15,
    // The file's copy of the table-view choices of ExtraInfo, as JSON: the
    // variant itself lives only for one run.
    KeptExtraInfo = 16,
};
}

ObjectKind queryKind();

// The file of the local project's queries for the current environment.
std::string filePath();

// Adds the built-in actions and the saved queries of the file (if any) to
// project, the local project of context that was just made, and registers
// what designing a query needs. A file that cannot be read is left alone.
void load(const void *context, KorObject &project);

// Writes the user's queries of context's local project.
bool save(const void *context, std::string &error);

bool isQuery(const void *handle);

// The use cases of query (a saved query or a working copy); none for an
// object that is no query.
std::vector<std::int32_t> useCasesOf(const void *query);

// What a query of the use cases of query (a saved query or a working copy)
// can send along, caption and input type, in the order the request forms
// show them; every attachable kind for an object that is no query.
std::vector<std::pair<std::string, std::int32_t>> attachTypesOf(const void *query);

// Posts "ProjectObjectListCached" for project's queries.
void announce(const void *context, void *project);

drivers::Status remove(const void *context, void *query);
drivers::Status rename(const void *context, void *query, const std::string &newName);
drivers::Status markPinned(const void *context, void *query, bool pinned);

} // namespace korlib::aiqueries
