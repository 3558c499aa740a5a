// The query builder's trees pass what the user types in them on to their
// text filter box.
#pragma once

class QLineEdit;
class QTreeWidget;

void ForwardTypingToFilter(QTreeWidget *Tree, QLineEdit *Filter);
