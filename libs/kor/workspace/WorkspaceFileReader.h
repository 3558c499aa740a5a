// Reading the text of a workspace file (WorkspaceFile.h) into the copy of
// its charts container, once the text is known to be UTF-8.
#pragma once

#include "forms/ObjectCopy.h"

#include <optional>
#include <string>
#include <string_view>

namespace korlib::workspace {

// The copy the document describes; nullopt with a message fit to show when
// it is not a workspace or is damaged.
std::optional<forms::ObjectCopy> readWorkspaceText(std::string_view text, std::string &error);
// One connection as a data source's entry in the file describes it (the
// text WorkspaceFile.h's connectionTextLocked gives); nullopt when the text
// is no such entry.
std::optional<forms::ObjectCopy> readConnectionText(std::string_view text);

} // namespace korlib::workspace
