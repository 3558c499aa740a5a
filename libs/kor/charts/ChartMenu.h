// The right-click menu of a chart's diagram, as the core library lists it:
// a menu context whose actions carry a caption, an indent (the nesting
// level), a check mark and a kind; a colour action carries the colour it
// edits, which the program writes before it runs the action.
//
// The entries: "Show Data Labels" and "Show Legend" (checked while on),
// "Color Palette" with the palettes below it (the chart's checked) and
// "Series Colors" with one colour action per colour of the chart's series.
// Running an action is one undoable edit of the chart, after which its
// diagram draws it again.
#pragma once

#include "workspace/WorkspaceService.h"

#include <memory>

namespace korlib::charts {

// A new menu context for chart (the one made before for ws goes); nil for
// anything that is not a chart of ws. The workspace keeps the context
// until the next one or until it goes.
void *chartRightClickMenu(const std::shared_ptr<workspace::WorkspaceService> &ws, void *chart);
// Runs an action of ws's current menu; false for anything else (an action
// of an older menu among them) or when it changed nothing.
bool runChartRightClickAction(workspace::WorkspaceService &ws, void *action);
// Runs an action of the current menu of whichever workspace showed it, for
// a caller that holds no form service; false for an action of no current
// menu, or of a workspace that has closed.
bool runRightClickAction(void *action);

} // namespace korlib::charts
