// Child lists by group: for a holder wrapper (context, cloud, project,
// connection, database, schema, table) and a kind of list (TGroupName), which
// wrapper-side list it is and how its content is read from the core library,
// and SyncObjectChildList, which refills the lists of a group after the core
// library announced a fetched list.
//
// The count and item routines run inside an access bracket of the holder;
// the list routines need none. A holder that does not list a group gives
// count 0, nil items and no list.
#pragma once

#include "CMBase.h"
#include "GroupNames.h"
#include "KorInterface.h"
#include "ThreadList.h"

#include <QList>
#include <QRecursiveMutex>

#include <memory>

// Taken by SyncObjectChildList alone, so that one synchronisation runs at a
// time. Lock order: this, then a wrapper's bracket, then a list's lock, then
// the wrapper registry's lock.
extern QRecursiveMutex ChildListSyncLock;

qint32 ObtainObjectChildCount(TCMBase *holder, TGroupName group);
void *ObtainObjectChildAtIndex(TCMBase *holder, TGroupName group, qint32 index);
TThreadList<void *> *ObtainObjectChildList(TCMBase *holder, TGroupName group);
// A project's connections as the core library holds them now, each wrapped
// and with its properties read, in the project's order.
QList<class TCMServer *> ObtainProjectServers(TCMBase *project);

// The user-made folders of a group.
qint32 ObtainObjectVirtualGroupCount(TCMBase *holder, TGroupName group);
void *ObtainObjectVirtualGroupAtIndex(TCMBase *holder, TGroupName group, qint32 index);
TThreadList<void *> *ObtainObjectVirtualGroupList(TCMBase *holder, TGroupName group);

// The saved profiles of one profile type.
qint32 ObtainObjectProfileCount(TCMBase *holder, libkorInterface::TCMObjectType profileType);
void *ObtainObjectProfileAtIndex(TCMBase *holder, libkorInterface::TCMObjectType profileType, qint32 index);
TThreadList<void *> *ObtainObjectProfileList(TCMBase *holder, libkorInterface::TCMObjectType profileType);
// Appends the group's profile types, in their fixed order; nothing for a nil
// list or a group without profiles.
void AddProfileTypesOfChildListKind(QList<libkorInterface::TCMObjectType> *list, TGroupName group);

// The dropped tables of a schema (group gnTable only).
qint32 ObtainObjectDroppedTableCount(TCMBase *holder, TGroupName group);
void *ObtainObjectDroppedTableAtIndex(TCMBase *holder, TGroupName group, qint32 index);
TThreadList<void *> *ObtainObjectDroppedTableList(TCMBase *holder, TGroupName group);

// Refills the holder's lists of the group (folders, children, profiles,
// dropped tables) from the core library: each list then holds exactly the
// handles the core library lists, in its order; a handle still listed keeps
// its wrapper, a new one gets a registered wrapper, every listed wrapper is
// fetched again, and a handle no longer listed just leaves the list (its
// wrapper stays registered). Exceptions pass to the caller after every
// bracket and lock is released.
void SyncObjectChildList(TCMBase *holder, TGroupName group);

// The registered wrappers of the handles of a list, in list order (handles
// without one are left out), as a new list owned by the caller: sorting it
// for display never reorders the shared list. Nil for a nil list.
std::unique_ptr<QList<TCMBase *>> ObtainWrappersOfHandleList(TThreadList<void *> *list);

// The group whose lists hold objects of the type; gnTable for every type
// without a group of its own.
TGroupName ObtainChildListKindOfObjectType(libkorInterface::TCMObjectType objectType);
