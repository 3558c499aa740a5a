// The workspace file (.zbi, and .zcharts read the same way): one UTF-8 JSON
// document.
//
//   {
//     "format": "Zelmora BI workspace",
//     "formatVersion": 1,
//     "id": "...", "chartTheme": "light",
//     "objects": [ {"kind": "dataSource", ...}, {"kind": "chart", ...},
//                  {"kind": "dashboard", "pages": [{"objects": [...]}]},
//                  {"kind": "parameter", ...}, ... ]
//   }
//
// Each object keeps its members by the names of the kind table
// (WorkspaceKindTable.h); a member that holds nothing (an empty text, a
// zero, false, an empty list) is left out, and the reading takes it as
// such. Members this version does not know are checked but not read, kept
// with the object as their text and written back; an object of a kind this
// version does not know is kept whole, as an unknown object, and written
// back where it stood among the unknown ones. References between objects
// are by "id". The text has no blanks but a line for each object of the
// workspace, so that a file saved unchanged is no larger than it was.
//
// A file is written to a temporary file in the same folder, flushed, and
// then renamed over the old one, so a save that fails part way leaves the
// old file as it was (files/AtomicFile.h). A text larger than a file that
// opens is not written.
//
// Reading refuses, each with its own message: a folder, a file larger than
// checks::MaximumFileBytes (32 MB, before any of it is read), bytes that are
// not UTF-8 (with the offset of the first), contents nested deeper than
// json::MaximumDepth, more objects than checks::MaximumObjects (with their
// count) or more values than checks::MaximumValues (as soon as the reading
// passes either), and a format version that is not a whole number. A
// UTF-8 byte-order mark at the start is skipped.
#pragma once

#include "forms/ObjectCopy.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::workspace {

inline constexpr const char *FormatName = "Zelmora BI workspace";

// The copy of a charts container that the text describes; nullopt with a
// message fit to show when the text is not a workspace or is damaged.
std::optional<forms::ObjectCopy> parseWorkspace(std::string_view text, std::string &error);
// The text of a charts container's copy.
std::string writeWorkspace(const forms::ObjectCopy &charts);
// Writes the text of the live charts container to path, as writeWorkspace
// gives it for a copy of the container, through a temporary file renamed
// into place; the text goes to the file in pieces as it is made, so a large
// workspace is never held twice. The caller holds the store's lock, shared
// at least. False with a message naming the file, the old file untouched.
bool writeWorkspaceFileLocked(const std::string &path, const KorObject &charts, std::string &error);

// A connection as a data source's entry in the file keeps it: its system,
// name and settings, never a secret of them. The caller holds the store's
// lock, shared at least.
std::string connectionTextLocked(const KorObject &server);

// One object as the file would hold it (to compare two states of it).
std::string objectText(const forms::ObjectCopy &object);

// parseWorkspace of the file at path; the message names the file.
std::optional<forms::ObjectCopy> readWorkspaceFile(const std::string &path, std::string &error);
// The format version of the workspace file at path as decimal text, read
// from the head of the file alone (where every writer puts it, after the
// format's name), so that a list of files learns it without parsing them;
// empty when the head names none.
std::string peekFormatVersion(const std::string &path);
// Writes a file the program keeps (a cloud copy, the sample, an avatar) to
// path through a temporary file renamed into place, for its owner alone;
// false with a message naming the file when it could not, the old file
// untouched.
bool writeFileAtomically(const std::string &path, std::string_view bytes, std::string &error);

// For tests: the next atomic write stops with an error after this many
// bytes of the temporary file, as if the disk had failed (-1: none).
void failNextWriteAfter(std::int64_t bytes);

} // namespace korlib::workspace
