// The local project's workspaces: the workspace files (.zbi, .zcharts) in
// the program's folder under the user's documents folder ("Zelmora
// Plotforge"), listed as ChartsWorkspace file objects in the project's list
// property 12, by name, with path, size and times. The list is read again
// from the folder at every fetch; a file that stays keeps its handle.
//
// On a fresh machine the folder holds no sample workspace: the context
// writes "Zelmora Sample.zbi" there once it knows the documents folder, and
// never over a file of that name.
#pragma once

#include "drivers/Driver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::recents {

inline constexpr const char *SampleWorkspaceFileName = "Zelmora Sample.zbi";
// A listed workspace file's format version, as decimal text (empty when
// its head names none).
inline constexpr std::int32_t WorkspaceVersionStr = 23;

// The program's folder under documentsFolder.
std::string workspaceFolder(const std::string &documentsFolder);

// The workspace files of folder, by file name; none for a missing folder.
std::vector<std::string> workspaceFiles(const std::string &folder);

// Brings project's workspace list in line with the folder, each file with
// its size, times and format version: only the local
// project of a context whose documents folder is known lists files, any
// other project's list stays as it is. False for no live project.
bool listWorkspaces(const void *context, void *project);

// Whether handle is a live workspace file object.
bool isWorkspaceObject(const void *handle);

// Copies (or moves) workspace files into target: a project or one of its
// workspace groups; the files are those of the workspace objects and the
// paths given. Into the local project each lands in the program's folder
// under its own name, or under the first free "<name> copy",
// "<name> copy 2" ... when that is taken; a file moved within the folder
// stays where it is. Into a cloud project each becomes a new file of the
// project, pending upload, named the same way; a cloud project's workspace
// is never moved out of its project. Into a group, the copies (or the moved
// files) join the group. The project's workspace list is announced.
// Anything that is no workspace file, or another target, is refused with
// the reason, and nothing is copied.
drivers::Status copyWorkspaceFiles(const void *context, const std::vector<void *> &objects,
                                   const std::vector<std::string> &paths, void *target, bool isMove);
// Deletes a workspace file of the local project from the disk; the
// project's workspace list is read again and announced.
drivers::Status deleteWorkspaceFile(const void *context, void *object);

// Writes the sample workspace into the program's folder under
// documentsFolder unless a file of its name is there; false with the reason
// in error when it could not be written.
bool ensureSampleWorkspace(const std::string &documentsFolder, std::string &error);

// Where the snapshot picture of a workspace file object lies: for
// FileSnapshotTypeThumbnail and FileSnapshotTypePreview, a PNG file named
// after the workspace's path in "Snapshots/Thumbnail" or
// "Snapshots/Preview" under the profiles folder of the context's options.
// Empty for anything but a live workspace file object of a live context,
// for FileSnapshotTypeNone and when the options name no profiles folder.
// The file need not be there.
std::string snapshotPath(const void *context, void *object, std::uint32_t snapshotType);

} // namespace korlib::recents
