// Work saved automatically and offered back at the next start.
//
// Auto-saved work is kept as workspace files in the folder "AutoSave" of the
// program's folder under the user's documents folder (the folder the program
// names with setDocumentsFolder). Whatever saves work automatically writes
// its files there (autoSaveFolder); a file stays until the user recovers or
// discards it, so work is offered again after every start that ends badly.
//
// The recover form service (FormTypeRecoverForm) shows the files:
// - prepare lists one item per file (all checked) in the form object;
// - recover reads every checked file as a workspace, moves it into the
//   folder "Recovered" beside "AutoSave" and asks the program to open it
//   (the notification "JumpOpenFormForObject" with a jump record whose
//   follow-up info carries the moved file's path). A file that cannot be read
//   or moved stays where it is and is named in one error box; unchecked
//   files stay too;
// - cancel deletes the listed files: the user discarded them.
//
// Any thread; no lock of libkor is held while the program is called.
#pragma once

#include "KorInterface.h"
#include "forms/FormService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::recovery {

// The property numbers the program reads.
namespace RecoverFormProp {
constexpr std::int32_t Infos = 0; // the items, RecoverFormInfo objects
}
namespace RecoverInfoProp {
constexpr std::int32_t Checked = 0;    // Bool: to be recovered
constexpr std::int32_t Jump = 1;       // Handle of the item's Jump
constexpr std::int32_t FilePath = 100; // Text: the auto-saved file (libkor's own)
constexpr std::int32_t Held = 101;     // ObjectList: holds the jump (libkor's own)
} // namespace RecoverInfoProp
namespace JumpProp {
constexpr std::int32_t Name = 1;        // Text
constexpr std::int32_t Description = 2; // Text: the kind of object, in English
constexpr std::int32_t HolderPath = 3;  // Handle of a HolderPath
constexpr std::int32_t FormType = 4;    // Int32: TCMFormType of the window it opens
constexpr std::int32_t SerializedObjectType = 5; // Int32: TCMObjectType of the object
constexpr std::int32_t Held = 102;      // ObjectList: holds the holder path
} // namespace JumpProp
namespace HolderPathProp {
constexpr std::int32_t CloudProjectOwnerUserID = 3; // Text
constexpr std::int32_t CloudProjectName = 4;        // Text
} // namespace HolderPathProp
namespace FollowUpProp {
constexpr std::int32_t Path = 0; // Text: the file to open
}

// The record posted as the user info of "JumpOpenFormForObject".
using JumpRecord = libkorInterface::STJumpRecord;

inline constexpr const char *AutoSaveFolderName = "AutoSave";
inline constexpr const char *RecoveredFolderName = "Recovered";
// What an auto-saved item is, as its jump describes it.
inline constexpr const char *WorkspaceDescription = "BI Workspace";

// The folders of a live context; empty while its documents folder is not
// known.
std::string autoSaveFolder(const void *context);
std::string recoveredFolder(const void *context);
// The workspace files (.zbi, .zcharts) waiting in the auto-save folder, in
// name order.
std::vector<std::string> autoSavedFiles(const void *context);
bool requireRecover(const void *context);

void prepare(const void *context, forms::FormService &service);
void recover(const void *context, forms::FormService &service);
void cancel(const void *context, forms::FormService &service);

} // namespace korlib::recovery
