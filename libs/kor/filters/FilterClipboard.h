// The clipboard text of the items of a filter, sort or projection list: a
// small versioned JSON document, so that items copied in one editor can be
// pasted into the same kind of list elsewhere (or in another window).
#pragma once

#include <string>
#include <string_view>

namespace korlib::filters {

// The items of the list behind instance (a live Filters, Sorts or
// Projections object) as clipboard text; empty for anything else.
std::string clipboardText(const void *instance);

// Adds the items of text to the end of the list behind instance. Only text
// made by clipboardText for the same kind of list is taken; for anything
// else (another format, another kind of list, damaged content) the list is
// left as it was and the answer is false.
bool pasteClipboardText(std::string_view text, void *instance);

} // namespace korlib::filters
