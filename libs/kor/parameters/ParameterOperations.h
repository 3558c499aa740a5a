// The parameters of a charts workspace: listing, working copies, names,
// identifiers and support levels, over the workspace of a form service
// (workspace/WorkspaceService.h). A nil or foreign handle changes nothing and
// answers false, nil or an empty text.
//
// Identifiers. A text refers to a parameter as its name between double
// braces: the parameter "Year" is {{Year}}. A name is therefore non-empty and
// holds no brace; a text is an identifier exactly when it is "{{", a name,
// "}}" (nothing around it, no trimming), so IsParameterIdentifier holds for
// every identifier that ObtainParameterIdentifier gives and for no other text.
// Whether a parameter of that name exists is not part of the question.
//
// Support levels. A parameter says on which levels of the workspace it may
// be used, as a set of ParameterSupportLevel bits; its display text names the
// levels in bit order, joined by ", " ("Data Source, Chart"), "None" for the
// empty set. Bits beyond the three are ignored. A new parameter is supported
// on every level.
//
// Working copies. AddParameter and EditParameter hand out a copy that is not
// part of the workspace; the parameter dialog edits it through the panel of
// ObtainParameterControlService and ends it with exactly one successful
// UpdateParameter (one undo step: the new parameter added, or the edited one
// changed) or one CancelUpdateParameter. A failed update leaves the copy
// open; a second end, or an end of a copy never handed out, is refused with a
// message.
#pragma once

#include "workspace/WorkspaceService.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::workspace::parameters {

using Service = WorkspaceService;

enum ParameterSupportLevel : std::int32_t {
    SupportLevelDataSource = 1,
    SupportLevelChart = 2,
    SupportLevelDashboard = 4,
};
inline constexpr std::int32_t AllSupportLevels = SupportLevelDataSource | SupportLevelChart | SupportLevelDashboard;

// The field types a parameter's value may have (the codes the workspace's
// fields use), with the text the parameter panel shows for each.
struct ParameterDataType {
    std::int32_t code;
    const char *text;
};
const std::vector<ParameterDataType> &parameterDataTypes();
inline constexpr std::int32_t TextDataType = 7;

// ---- Names and identifiers
bool isValidName(const std::string &name);
// Empty for a name that is not valid.
std::string identifierOf(const std::string &name);
bool isIdentifier(const std::string &text);
// text with each placeholder of a parameter of ws ({{Name}}) replaced by the
// parameter's current value; unknown placeholders stay as written. For texts
// shown to a user (a chart's title), never for SQL.
std::string withCurrentValues(Service &ws, std::string_view text);
std::string supportLevelsText(std::int32_t levels);

// ---- The collection
KorObject *collection(Service &ws);
std::vector<KorObject *> parametersOf(Service &ws);
KorObject *parameter(Service &ws, const void *handle);
// False (the name kept) when the name is not valid or another parameter has it.
bool rename(Service &ws, void *parameter, const std::string &name);
bool duplicate(Service &ws, void *parameter);

// ---- Working copies
void *addCopy(Service &ws);
void *editCopy(Service &ws, void *parameter);
// The root description of the panel over the open copy; nil when copy is not
// one. forPresentation: the current value alone.
void *controlRoot(Service &ws, void *copy, void *original, bool forPresentation);
// False when copy is not open for original, or its name is not valid or is
// another parameter's (the copy then stays open). forPresentation takes the
// copy's current value alone.
bool update(Service &ws, void *copy, void *original, bool forPresentation);
bool cancel(Service &ws, void *copy);
std::int32_t openCopies(Service &ws);

} // namespace korlib::workspace::parameters
