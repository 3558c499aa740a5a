// The decisions of the delete confirmation: which option rows it offers,
// what it asks and how its window and confirm button are titled. They work
// on plain facts about each object (TAskDeleteObjectFacts), gathered once
// on the main thread, so that they touch no widget and no core object and a
// test can hand them any mix of objects. Failure-free: unknown kinds and
// missing facts simply do not match.
#pragma once

#include "KorInterface.h"

#include <QList>
#include <QString>

class TCMBase;

// The kind of irreversible operation the user is asked to confirm.
enum TAskDeleteType : quint8 {
    adtDeleteObject = 0,
    adtDeleteObjectBody = 1,
    adtEmptyTable = 2,
    adtPurgeDBARecycleBin = 3,
    adtPurgeRecycleBin = 4,
    adtPurgeRecycleBinObject = 5,
    adtTruncateTable = 6,
};

// What the rules read of one object.
struct TAskDeleteObjectFacts {
    QString Name;
    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    libkorInterface::TCMObjectType ObjectType = libkorInterface::Unknown;
    qint32 ServiceProvider = 0;
    // The enclosing schema, when it has a wrapper.
    bool HasSchema = false;
    QString SchemaName;
    bool SchemaIsSystem = false;
    // A connection, and the type of its enclosing cloud (Unknown outside one).
    bool IsServer = false;
    libkorInterface::TCMObjectType CloudType = libkorInterface::Unknown;
};

// The facts of a model object, read through its wrapper and the wrappers of
// its schema and cloud (none are made). Main thread.
TAskDeleteObjectFacts ObtainAskDeleteObjectFacts(TCMBase *object);

// An object lies in a schema of the system (only asked when deleting).
bool ContainsSystemSchemaObject(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects);
// Some object can be dropped with its dependants.
bool SupportsDropCascade(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects);
// Some object is an Amazon Redshift role, whose drop types come from the core library.
bool IsRestrictCascade(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects);
// Some object is a MySQL or MariaDB table, where foreign-key checks can be switched.
bool NeedsForeignKeyChecks(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects);

// The question: names the single object or counts them.
QString ObtainAskDeleteMessage(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects);
// The window title and the confirm button's text.
QString ObtainAskDeleteTitle(TAskDeleteType kind);
QString ObtainAskDeleteConfirmText(TAskDeleteType kind);
