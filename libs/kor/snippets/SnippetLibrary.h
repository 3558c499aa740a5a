// The user's code snippets in the local project, kept on disk.
//
// A snippet is an object of type Snippet in the Snippets list of a project:
// the file facts every saved file has (name 1, path 8, ...), then
//   21 preset, 22 database type (TCCConnType), 23 label, 24 remarks,
//   25 text, 26 placeholders: Range objects with Location (0) and
//   Length (1), byte offsets into the UTF-8 text.
//
// The local project's snippets live in "LocalSnippets.json" beside the
// connections file (store/LocalProjectFile.h), in the form-profile document
// format; they are read when the local project is made and written after
// every save, delete, copy or move that changes them. Writes go to a
// temporary file renamed over the old one.
#pragma once

#include "drivers/Driver.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <string>

namespace korlib::snippets {

namespace SnippetProp {
enum : std::int32_t {
    Name = 1,
    DisplayName = 2,
    Path = 8,
    IsPreset = 21,
    ConnType = 22,
    Label = 23,
    Comment = 24,
    Text = 25,
    Placeholders = 26,
};
}
namespace RangeProp {
enum : std::int32_t { Location = 0, Length = 1 };
}

// The kinds of snippets and of their placeholder ranges, as the object
// store knows them.
ObjectKind snippetKind();
ObjectKind rangeKind();

// The file of the local project's snippets for the current environment.
std::string filePath();

// Adds the snippets of the file (if any) to project, the local project of
// context that was just made, and registers what designing a snippet needs.
// A file that cannot be read is left alone and never overwritten by this
// call.
void load(const void *context, KorObject &project);

// Writes the snippets of context's local project; false with the reason in
// error.
bool save(const void *context, std::string &error);

bool isSnippet(const void *handle);

// Takes the snippet out of its project and writes the file.
drivers::Status remove(const void *context, void *snippet);

// A copy of the snippet (placeholders and all) at the end of the target
// project's snippets; a move also takes it out of its own project. A target
// that already holds it, or a project that is no place for snippets, is a
// failure.
drivers::Status copyTo(const void *context, void *snippet, void *targetProject, bool isMove);

} // namespace korlib::snippets
