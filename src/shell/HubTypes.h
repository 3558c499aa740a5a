// The vocabulary the hub main form shares with the windows it serves: the
// callbacks that windows register, the filters and comparisons of its object
// lists, the columns of the workspace list and the cached thumbnails.
#pragma once

#include "GroupNames.h"

#include <QList>
#include <QPixmap>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class TCMBase;

// What a window registers with the hub, one of each kind per window.
using TObjectListChangeCallback = std::function<void(TCMBase *object, TGroupName group)>;
using TObjectPropertiesChangeCallback = std::function<void(TCMBase *object)>;
using TUpdateStatusBarCallback = std::function<void()>;
using TUpdateInformationPaneCallback = std::function<void()>;

// A list filter: true keeps the object. An empty filter keeps every object.
using TCMBaseFilter = std::function<bool(TCMBase *object)>;
// The order of two objects: negative, zero or positive.
using TCMBaseCompareFunc = std::function<int(TCMBase *a, TCMBase *b)>;

// A list handed out by the hub: the caller owns the list, never its
// elements (they are the model's shared wrappers). Null stands for "none".
using TCMBaseList = QList<TCMBase *>;
using TCMBaseListPtr = std::unique_ptr<TCMBaseList>;

// The columns of the workspace list; the key text of each is how the
// column is stored in the registry.
enum TWorkspaceColumn : quint8 {
    workspaceNone = 0,
    workspaceName = 1,
    workspacePath = 2,
    workspaceCreatedDate = 3,
    workspaceModifiedDate = 4,
    workspaceCreatedUser = 5,
    workspaceModifiedUser = 6,
};

// One cached thumbnail: the size asked for and the picture, owned by the
// cache.
struct TSnapshotItem {
    qint32 width = 0;
    qint32 height = 0;
    std::unique_ptr<QPixmap> bitmap;
};
using TSnapshotItemList = std::vector<TSnapshotItem>;
