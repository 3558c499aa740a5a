// The recents of a context: the objects the user opened lately, newest
// first, as JumpRecent objects in the product context's list property 7.
// The recents that name a workspace file have that file, as a
// ChartsWorkspace file object, in the same order in list property 10 (the
// recent workspaces the start screen and the File menu show).
//
// Recents of files outlive the program: they are kept in "Recents.json"
// beside the local project's file in the user's settings folder
// (localfile::filePath), written through a temporary file renamed into
// place, and read back when the context's local project is made. A recent
// of an object that is no file lives for the run only.
//
// Every change posts "ContextObjectListFetched" with JumpRecent as user
// information on the product context, so that the program syncs its lists.
// Any thread; no lock of libkor is held while the program is called.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::recents {

// The most recents kept; adding one more drops the oldest.
inline constexpr std::size_t MaxRecents = 20;
inline constexpr const char *FileName = "Recents.json";

// Properties of a jump (the numbers the program's jump class binds, and
// libkor's own from 100 on).
namespace JumpProp {
enum : std::int32_t {
    Name = 1,                 // Text: the object's name
    Description = 2,          // Text: the window kind, in English
    FormType = 4,             // Int32: TCMFormType
    SerializedObjectType = 5, // Int32: TCMObjectType of the object
    JumpFollowUpInfo = 8,     // Handle
    Object = 100,             // Handle: the object the jump opens
    FormLevel = 101,          // Int32
    Path = 102,               // Text: the file, empty for an object that is none
    ObjectId = 103,           // Text: the id of an object inside the file, empty for the file itself
};
}

// A file object (ChartsWorkspace): the numbers of the program's file class.
namespace FileProp {
enum : std::int32_t {
    Name = 1,
    DisplayName = 2,
    VirtualGroup = 3,
    FileSize = 4,   // Int64, bytes
    CreateTime = 5, // Text, "yyyy-MM-dd HH:mm:ss" local time
    ModifyTime = 6,
    AccessTime = 7,
    Path = 8,
    IsCloudObject = 9,
    // A cloud project's file: the server copy as last seen (author, Unix
    // time, size in bytes), whether the server still has it, and its sync
    // state (TCMCloudSyncStatus).
    CloudModifiedUser = 11,
    CloudModifiedTime = 13,
    CloudFileSize = 14,
    CloudObjectUUID = 16, // a cloud project's file: its id on the server
    CloudModifiedUserUUID = 17,
    CloudExistInServer = 19,
    CloudSyncStatus = 20,
};
}

// Follow-up information of a jump to a file: property 0 names the file; a
// jump to an object inside the file adds the object's id and the window kind
// (TCMFormType) to open it in.
namespace FollowUpProp {
constexpr std::int32_t Path = 0;
constexpr std::int32_t ObjectId = 1;
constexpr std::int32_t FormType = 2;
}

// Gives a jump object (a recent or a start-up item) the properties above
// when its kind lacks them. The caller holds the store's lock exclusively.
void adoptJump(KorObject &jump);
// The window kind of formType in English, as a jump describes itself.
std::string formTypeDescription(std::uint32_t formType);

// Gives a file object the properties above (when its kind lacks them) and
// fills them from the file at path (name without extension, size, times).
// name, when given, is the one the user knows the file by (a cloud copy is
// named by identifiers only). The caller holds the store's lock exclusively.
void describeFile(KorObject &file, const std::string &path, const std::string &name = {});
// Only the size and times of the file at path, onto the file object.
void describeFileFacts(KorObject &file, const std::string &path);

// Puts a recent for the file at path at the front (a recent of the same
// file moves there), opened in formType, and writes the recents file.
void addFile(const void *context, const std::string &path, std::uint32_t formType);
// reportAddToRecents: a file object (one with a path) is added by its file;
// any other live object by its handle, for this run. Nothing for nil or a
// handle that is not live.
void addObject(const void *context, void *object, std::uint32_t formType);
// Takes one recent (a jump of the list) away; false when it is not listed.
bool remove(const void *context, void *jump);
// Takes one recent away, named by its jump or by its recent file object
// (every recent of that file goes); false when neither is listed.
bool removeObject(const void *context, void *object);
void removeAll(const void *context);

// Reads the recents file into the context's lists; called once, when the
// context's local project is made.
void restore(const void *context);

// The recents' paths, newest first (files only).
std::vector<std::string> paths(const void *context);

// jumpTo: asks the program to open the jump's object ("JumpOpenFormForObject"
// with a jump record); a jump to a file carries follow-up information that
// names the file. False for a handle that is no live jump.
bool jumpTo(const void *context, void *jump);
// Asks the program to open a workspace file that is not (or not yet) one of
// the recents: "JumpOpenFormForObject" with no object and follow-up
// information that names the file. False without a live context or a path.
bool jumpToFile(const void *context, const std::string &path);
// Lets go of follow-up information handed out by jumpTo and jumpToFile.
void freeFollowUp(void *followUpInfo);

// The window kind of a jump in English ("BI Workspace" for a workspace);
// empty for anything else.
std::string formDescription(void *jump);

// The recents file for the current environment.
std::string filePath();

} // namespace korlib::recents
