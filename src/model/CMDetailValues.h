// What the model classes of a connection's objects share for their lists
// and panes: the text of a detail column from its typed value, the order of
// two such values, and the pane line that names a member's table.
#pragma once

#include "CMBase.h"

#include <QVariant>

// Empty for an invalid value, "Yes" or "No" for a flag, else its text.
QString DetailValueText(const QVariant &value);
// 0 when either value is invalid (a column the class does not answer); else
// the comparison of the two values (texts in natural order).
qint32 CompareDetailValues(const QVariant &mine, const QVariant &theirs);
// The container lines of member, then the line of its table, when its
// parent is a table with a pane picture.
void AddMemberTableLine(TCMBase &member, StringObjectList &AInfo);
