// The start screen's layout as it is kept per user below the application's
// key, in "\Startup" and its sub-keys: the view style, the two panes (shown,
// and their widths), the sort of the project and object lists, and the
// column widths of the three list views. Every width is kept twice, in
// pixels and in milli-points ("...MilliPt"); the milli-points win on reading
// so that a pane keeps its physical size on a screen of another DPI.
//
// The frame's own routines (loading once before the first list refresh,
// saving value by value as the user changes something) live in
// StartScreenSettings.cpp; the mappings below need no window. Store errors
// are ignored: reading keeps what was read so far, writing writes nothing.
// Main thread only.
#pragma once

#include "SortOrder.h"

#include <QString>

// The key of the start screen's settings, or of one of its sub-keys
// ("Project", "Object\ColumnWidth", ...).
QString StartupSettingsKey(const QString &subKey = QString());

// The stored name of a project-list column: "Name", "Owner", "Role" for the
// tags 1 to 3, else "None". The reverse gives 0 for any other text
// (compared exactly, with letter case).
QString ObtainProjectColumnKey(int tag);
int ObtainProjectColumnTag(const QString &key);

// The stored text of a sort order: "None", "Ascending" or "Descending".
QString StartupSortOrderText(TSortOrder order);
