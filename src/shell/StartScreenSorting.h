// The sort state of the start screen's list views and the orders it knows
// itself: the default order of an object list, and the three columns of a
// cloud's project list (name, owner, role); and how an object is known
// (folder, on-premises server, a cloud's mark). Kept apart from the frame so
// that the orders can be checked without any window.
#pragma once

#include "SortOrder.h"

#include <QString>

#include <functional>

class TCMBase;
class TCMCloud;

// A comparison of two objects: negative, 0 or positive.
using TCMBaseCompareFunc = std::function<int(TCMBase *, TCMBase *)>;

struct TListViewColumnSortInfo {
    qint32 Index = -1;
    TSortOrder Order = sortOrderNone;
    TCMBaseCompareFunc CompareFunc;
    bool UpdateIcon = false;
};

// The tags of the project list's columns.
enum TProjectListColumnTag : int { ProjectColumnName = 1, ProjectColumnOwner = 2, ProjectColumnRole = 3 };

// What the start screen shows as an object's name: the cached display name,
// else the cached name.
QString StartScreenDisplayName(TCMBase *object);

// The rank of a project role, letter case ignored: owner 0, admin 1,
// member 2, guest 3, anything else 4.
int ProjectRoleRank(const QString &role);

// The built-in comparison of the project list for a column tag and order;
// empty for a tag it does not know.
TCMBaseCompareFunc ProjectListCompareFunc(int columnTag, TSortOrder order);

// The order of a list without a column sort: folders first, then the
// objects' own comparison where neither is a project, then the natural
// order of the names.
int DefaultObjectListCompare(TCMBase *left, TCMBase *right);

// The order of the clouds in the navigation pane: the hosted cloud first,
// then the natural order of the display names.
int CloudListCompare(TCMBase *left, TCMBase *right);

// Whether the object is a user-made folder of a project.
bool IsVirtualGroupObject(TCMBase *object);
// Whether the cloud is an on-premises server rather than the hosted one.
bool IsPrivateCloudObject(TCMBase *object);
// The mark drawn over a cloud's navigation entry: a warning while the
// service is under maintenance, an on-premises sign-in has expired or the
// last synchronisation failed; else conflicts; else changes waiting to
// upload; empty when nothing needs the user.
QString CloudNavigationOverlay(TCMCloud *cloud);
