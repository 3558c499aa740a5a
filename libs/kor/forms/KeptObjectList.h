// A project's list of objects that the user keeps in a file of their own
// (snippets, AI actions): reading the file's objects back, writing the
// list's members out, and taking one member out of the list.
#pragma once

#include "forms/ObjectCopy.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace korlib::forms::kept {

// Whether project is the local project, the only one whose list is kept in
// the file.
bool isLocalProject(const void *context, const void *project);

// The objects of the given type that the file's list property holds; none
// when the file cannot be read or holds no such list.
std::vector<ObjectCopy> read(const std::string &path, std::uint32_t formType, std::int32_t fileList,
                             std::uint32_t type);

// Adds made to the end of the project's list in one change.
void append(const void *context, KorObject &project, std::int32_t list, const ObjectElements &made);

// Writes the members of the project's list that keep accepts (trim may drop
// what means nothing in another run) as the file's list property, one writer
// at a time through serial. False with error when a member could not be
// copied (it changed halfway) or the file could not be written.
bool write(KorObject &project, std::int32_t list, const std::function<bool(KorObject &member)> &keep,
           const std::function<void(ObjectCopy &copy)> &trim, const std::string &path, std::uint32_t formType,
           const std::string &documentName, std::int32_t fileList, const std::string &changedError,
           std::mutex &serial, std::string &error);

// Takes member out of the owner's list; what was taken stays alive until the
// context goes. False when the list does not hold it.
bool takeOut(const void *context, KorObject &owner, std::int32_t list, void *member);

} // namespace korlib::forms::kept
