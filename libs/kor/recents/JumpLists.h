// The user's lists of places that are kept per user: favourites, the
// continue list (the designer windows that were open when the program last
// closed) and the start-up items (objects opened when the program starts).
// Each is a list of jump objects of its own type in a list property of the
// product context, in list order, each naming an object with the window
// kind (TCMFormType) and level to open it in.
//
// A list changes in memory; save writes it and load reads it back. Items
// that name a workspace file, or a data source, chart or dashboard of a
// workspace read from or saved to a file (kept as that file with the
// object's id inside it), are kept in the list's own file beside the
// local project's file in the user's settings folder (written through a
// temporary file renamed into place) and read back when the context's local
// project is made; an item of an object that is no file lives for the run
// only, as its handle means nothing to the next one.
//
// Every change posts "ContextObjectListFetched" with the list's jump type as
// user information on the product context. Any thread; no lock of libkor is
// held while the program is called.
#pragma once

#include <cstdint>
#include <string>

namespace korlib::jumplists {

struct ListKind {
    std::int32_t property;    // list property of the product context
    std::uint32_t jumpType;   // TCMObjectType of its items
    const char *fileName;     // beside the local project's file
    const char *documentName; // the name the file's document carries
};

extern const ListKind Favorites;
extern const ListKind Continues;
extern const ListKind Startups;

// Puts an item for object (a workspace file object by its file, any other
// live object by its handle) at index, or at the end for an index outside
// the list. An empty name takes the object's own. False, with nothing
// changed, for nil or a handle that is not live.
bool insert(const ListKind &kind, const void *context, std::int32_t index, const std::string &name, void *object,
            std::int32_t formType, std::int32_t formLevel);
// Appends an item that opens what jump opens (a live jump of any kind).
void addJump(const ListKind &kind, const void *context, void *jump);
// Takes the item at index away; false for an index outside the list.
bool remove(const ListKind &kind, const void *context, std::int32_t index);
// Empties the list in memory.
void clear(const ListKind &kind, const void *context);
// The number of items.
int count(const ListKind &kind, const void *context);

// Replaces the list with the one the file keeps (an empty list when there
// is none).
void load(const ListKind &kind, const void *context);
// The same, quietly, for a context being made.
void restore(const ListKind &kind, const void *context);
// Writes the list; false with the reason in error.
bool save(const ListKind &kind, const void *context, std::string &error);

// Asks the program to open every item, in list order ("JumpOpenFormForObject"
// per item, as jumpTo does). The number of items asked for.
int openAll(const ListKind &kind, const void *context);

// The list's file for the current environment.
std::string filePath(const ListKind &kind);

// The name a favourite of object takes when none is given: the object's own
// name; empty for nil or a handle that is not live.
std::string defaultName(void *object);

// The name of a jump action (TCMJumpType) for an object of objectType
// opened in a window of formType; empty when one of the three lies outside
// its enumeration.
std::string actionName(std::uint32_t objectType, std::uint32_t formType, std::uint32_t jumpType);

} // namespace korlib::jumplists
