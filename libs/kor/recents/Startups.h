// The start-up items of a context: the objects the user wants opened when
// the program starts, each with the window kind (TCMFormType) and level to
// open it in, as JumpStartup objects in the product context's list
// property 9, in the order they were added.
//
// The list changes in memory; save writes it and load reads it back.
// Items that name a workspace file are kept in "Startups.json" beside the
// local project's file in the user's settings folder (written through a
// temporary file renamed into place) and read back when the context's local
// project is made; an item of an object that is no file lives for the run
// only, as its handle means nothing to the next one.
//
// Every change posts "ContextObjectListFetched" with JumpStartup as user
// information on the product context. Any thread; no lock of libkor is held
// while the program is called.
#pragma once

#include <cstdint>
#include <string>

namespace korlib::startups {

inline constexpr const char *FileName = "Startups.json";

// Appends an item for object (a workspace file object by its file, any
// other live object by its handle). An empty name takes the object's own.
// Nothing for nil or a handle that is not live.
void add(const void *context, const std::string &name, void *object, std::int32_t formType, std::int32_t formLevel);
// Appends an item that opens what jump opens (a live jump of any kind).
void addJump(const void *context, void *jump);
// Takes the item at index away; nothing for an index outside the list.
void remove(const void *context, std::int32_t index);

// Replaces the list with the one the file keeps (an empty list when there
// is none).
void load(const void *context);
// The same, quietly, for a context being made: called once, when the
// context's local project is made.
void restore(const void *context);
// Writes the list; false with the reason in error.
bool save(const void *context, std::string &error);

// Asks the program to open every item, in list order ("JumpOpenFormForObject"
// per item, as jumpTo does). The number of items asked for.
int openAll(const void *context);

// The file of the list for the current environment.
std::string filePath();

} // namespace korlib::startups
