// Virtual groups: folders that the user makes to sort connections and other
// objects, apart from the structure of the databases. A folder is a
// VirtualGroup object in a folder list of its holder (a project: folders of
// connections, of model files and of workspaces; a schema: folders of
// tables, views, indexes, triggers and queries); an object that sits in a
// folder points at it with its own folder property (a connection's
// property 8, the others' property 3), and stays in its holder's list.
//
// The folders of the local project and the connections in them outlive the
// program: they are kept in "VirtualGroups.json" beside the local project's
// file in the user's settings folder (written through a temporary file
// renamed into place), a connection by its name, and read back when the
// context's local project is made, after its connections.
//
// The folders of workspaces in a cloud project outlive the program as well:
// they are kept in "CloudVirtualGroups.json" beside that file, under the
// project's identifier, each folder with its name and the server's
// identifiers of the files in it, and put back each time the project's files
// have been brought in step with the server.
//
// A change posts the holder's list notification with the type of the
// objects the folder holds, so that the program refills both the folders
// and the objects of that list. Any thread; no lock of libkor is held while
// the program is called.
#pragma once

#include "drivers/Driver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::vgroups {

inline constexpr const char *FileName = "VirtualGroups.json";
inline constexpr const char *DefaultName = "New Group";

// A folder's properties, numbered as the program's file objects are (old
// name, name, display name), then its kind and the list of what it holds:
// the object type of each member, one element per member.
namespace GroupProp {
enum : std::int32_t { OldName = 0, Name = 1, DisplayName = 2, GroupType = 21, MemberTypes = 22 };
}

// A new folder of vgroupType (TCMVirtualGroupType) under holder, named
// "New Group" or, when that is taken there, "New Group 2" and so on; nil
// when holder is not live or keeps no folders of that kind.
void *add(const void *context, void *holder, std::uint32_t vgroupType);
// Puts every object into group; nothing is changed and false is answered
// when one of them is not live or is no object of the kind and holder that
// the folder sorts.
bool addObjects(const void *context, const std::vector<void *> &objects, void *group);
// Takes every object out of whatever folder holds it; false when one of
// them is not live or has no folder property (the others are still taken
// out).
bool removeObjects(const void *context, const std::vector<void *> &objects);

// Whether handle is a live folder.
bool isGroup(const void *handle);
// Deletes a folder; what was in it moves up to the folder's holder.
drivers::Status removeGroup(const void *context, void *group);
drivers::Status renameGroup(const void *context, void *group, const std::string &name);

// Reads the kept folders into project (the local project of context, its
// connections loaded); quietly, as the context is being made.
void restore(const void *context, void *project);
// Writes the local project's folders; false with the reason in error.
bool save(const void *context, std::string &error);

// The folders' file for the current environment.
std::string filePath();

inline constexpr const char *CloudFileName = "CloudVirtualGroups.json";
// The cloud projects' folders file for the current environment.
std::string cloudFilePath();
// Puts back the kept folders of a cloud project and its files in them: a
// folder missing from the project is made, and a file that sits in no folder
// goes into the folder that kept it. Quietly: a missing or damaged file
// changes nothing. Any thread.
void restoreCloudProject(const void *context, void *project);

} // namespace korlib::vgroups
