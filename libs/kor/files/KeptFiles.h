// Reading the small files the library keeps for itself in the user's
// settings folder (connections, recents, groups, kept passwords, cloud
// states). Whatever stands at such a path is outside input: only a regular
// file is read (a FIFO, a device or a link to one is never opened for
// reading, so nothing can hold the reader up), and never more than a cap
// (the largest real file is far below it; a larger one is damage or foul
// play, and reading it would hold up the start and take memory many times
// its size).
//
// Any thread, under any lock: a file set aside is told to the user on a
// thread of the library's own (Callbacks.h).
#pragma once

#include "AtomicFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::files {

// The largest kept file that is read (and written).
inline constexpr std::uint64_t MaxKeptFileBytes = 4ull * 1024 * 1024;

enum class FileReadOutcome {
    Read,
    Missing,  // nothing at the path
    NotAFile, // a folder, a FIFO, a device, a socket
    TooLarge, // more than the cap
    Failed,   // it could not be opened or read
};

struct FileRead {
    FileReadOutcome outcome = FileReadOutcome::Failed;
    std::string bytes; // the whole file when Read, nothing otherwise
};

// Reads the regular file at path when it holds at most cap bytes.
FileRead readRegularFile(const std::string &path, std::uint64_t cap);

// A kept file's bytes; nullopt when there is none that can be read, which
// its reader takes as nothing kept. A file past MaxKeptFileBytes is moved
// aside under a new name beside it (nothing is deleted) and the user is
// told; what stands there that is no file is left alone.
std::optional<std::string> readKeptFile(const std::string &path);

// The message for a kept file that would be written past the cap; empty
// when bytes fit.
std::string keptFileTooLarge(const std::string &path, std::uint64_t bytes);

// Writes a kept file whole (AtomicFile.h), for its owner alone (0600, its
// folder 0700), its folders made when missing; bytes past the cap are
// refused, since they could not be read back. False with the reason in
// error, the old file untouched.
bool writeKeptFile(const std::string &path, std::string_view bytes, std::string &error);

} // namespace korlib::files
