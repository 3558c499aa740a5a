// Files written so that a failed or interrupted save never leaves the old
// file damaged: the bytes go to a temporary file beside it (".<name>.saving-
// XXXXXX"), are flushed to the disk, and the temporary file is renamed over
// the old one; the folder is flushed after the rename, so the new name
// survives a power cut too. A save killed part way leaves only its
// temporary file, which the next save or open of that file removes once it
// is older than StaleSavingAge.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <string>
#include <string_view>

namespace korlib::files {

enum class Privacy {
    // A document the user saves at a place of their choosing (a workspace, an
    // export): the new file keeps the old one's permissions (0644 for a new
    // file), as the user's other documents there.
    Shared,
    // A file the program keeps for the user (settings, lists, profiles,
    // cloud copies, caches): 0600 (zabi::keepForOwnerOnly), in a folder only
    // the owner may enter (0700; a folder we make is made so, the file's own
    // folder is narrowed).
    Private,
};

// Makes folder and every folder missing above it for its owner only (0700,
// whatever the umask; UserFolders.h); false with the reason in error.
bool makeFolders(const std::filesystem::path &folder, std::error_code &error);

// Writes bytes to path as above; false with why (fit to show after "could
// not be saved: ") when it could not, the old file untouched.
bool writeAtomically(const std::string &path, std::string_view bytes, Privacy privacy, std::string &why);

// Where a producer hands its bytes, piece by piece, in order; false when a
// piece could not be written, and the producer stops then.
using ByteSink = std::function<bool(std::string_view bytes)>;
// The same for a file too large to be made in memory first: produce hands
// the bytes to the sink as it makes them and answers whether all went.
bool writeAtomically(const std::string &path, const std::function<bool(const ByteSink &)> &produce,
                     Privacy privacy, std::string &why);

// How old a temporary file must be before it counts as left behind: younger
// ones may belong to a save running in another copy of the program.
inline constexpr std::chrono::seconds StaleSavingAge{60};

// Removes the temporary files that saves of path left behind (older than
// olderThan); answers how many went.
int removeStaleSavingFiles(const std::string &path, std::chrono::seconds olderThan = StaleSavingAge);

// For tests: the next atomic write stops with an error after this many
// bytes of the temporary file, as if the disk had failed (-1: none).
void failNextWriteAfter(std::int64_t bytes);

} // namespace korlib::files
