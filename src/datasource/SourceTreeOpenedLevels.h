// The levels of the data-source designers' connection tree (connections,
// databases, schemas) that are open, kept per workspace for as long as one
// of its data-source designers is open. A designer opened later opens the
// same levels again, so that opening a designer never folds away what the
// user had opened in another one. Levels are known by the core-library
// object they stand for.
//
// Main thread only.
#pragma once

namespace SourceTreeOpenedLevels {

// A designer of the workspace begins or ends; when the last one ends the
// workspace's levels are forgotten, before its objects can go.
void Join(void *workspace);
void Leave(void *workspace);

void Opened(void *workspace, void *object);
void Closed(void *workspace, void *object);
bool IsOpened(void *workspace, void *object);

} // namespace SourceTreeOpenedLevels
