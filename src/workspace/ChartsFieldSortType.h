// The order in which every designer lists the fields of a data source: one
// integer "ChartsFieldSortType" under the workspace window's settings key
// (0 default order, 1 ascending, 2 descending; missing reads as 0), shown by
// three checked actions in each designer, always passed here in the order
// default, ascending, descending.
//
// Main thread; only the core library's notice of a change runs on a
// thread-centre thread. Settings failures change nothing and show nothing.
#pragma once

#include <QtGlobal>

class QAction;

// Reads the order and checks the matching action. Without the settings key
// the answer is 0 and the actions stay as they are; a value outside 0..2 is
// returned as it is and leaves every action unchecked.
quint32 LoadColumnsSortTypeActions(QAction *actDefault, QAction *actAsc, QAction *actDesc);

// The three actions' handlers: store the order, check the own action only,
// and tell the core library (formHandle: the workspace form service), which
// answers with "ChartsFieldSortTypeChanged". Nothing at all when the key
// cannot be written.
void ColumnsSortByDefaultExecute(QAction *actDefault, QAction *actAsc, QAction *actDesc, void *formHandle);
void ColumnsSortByAscExecute(QAction *actDefault, QAction *actAsc, QAction *actDesc, void *formHandle);
void ColumnsSortByDescExecute(QAction *actDefault, QAction *actAsc, QAction *actDesc, void *formHandle);
