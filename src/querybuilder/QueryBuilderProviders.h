// The two providers the engine asks for database knowledge: the identifier
// candidate provider lists the schemas (or databases), tables, views,
// materialized views and fields of the window's connection into the engine's
// candidate tree; the relation provider proposes joins from the foreign keys
// between a source just added and the sources already there. Both run on the
// engine's worker threads and touch no control.
#pragma once

#include "KorInterface.h"
#include "WyseAbi.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One item of a core-library option list: its text and its object.
struct TQBListedObject {
    QString Name;
    void *Object = nullptr;
};

// A foreign key of a table: its fields and the fields of the referenced
// table they point at, position by position.
struct TQBForeignKeyInfo {
    QStringList Fields;
    QStringList ReferencedFields;
    QString ReferencedSchema;
    QString ReferencedTable;
};

// What the providers read of the core library. The program's defaults go
// through the facade and the object model.
struct TQBCatalogAccess {
    // The object whose lists are asked: the database of the holder for
    // systems whose databases hold schemas, else the connection.
    std::function<void *(void *holder)> ObtainObjectListScope;
    std::function<quint32(void *object)> ConnType;
    std::function<QString(void *object)> ObjectName;
    // Whether the object is a connection itself rather than one of its
    // databases or schemas.
    std::function<bool(void *object)> IsConnection;
    // An option list of a group; false when the core library cannot give it.
    std::function<bool(void *object, libkorInterface::TCMMiscInfoGroup group, void *params,
                        QList<TQBListedObject> &items)>
        ObtainMiscList;
    // The schema (object empty) or the table, view or materialized view of
    // that schema in the scope; nil when none.
    std::function<void *(void *scope, const QString &schema, const QString &object)> FindSchemaObject;
    std::function<bool(void *object)> IsTable;
    // Fetches the table's foreign keys so that the relation provider knows them.
    std::function<void(void *table, quint32 connType)> FetchForeignKeys;
    std::function<QList<TQBForeignKeyInfo>(void *table)> ForeignKeys;
    // The schema that a name written without one means under the holder:
    // the holder's own schema, else the scope's only schema; empty when
    // there is no such schema.
    std::function<QString(void *holder)> DefaultSchema;
};

TQBCatalogAccess &QBCatalogAccess();
// Puts the program's defaults back.
void ResetQBCatalogAccess();

void QBIdentifierCandidateProvider(void *holder, ZBool showSystemItems, void *providerContext,
                                   void *parentCandidate);
void *QBRelationProvider(void *holder, void *newSource, void *sourceList);

// Installs both providers on the engine for the holder the window executes
// under, with the user's "ShowSystemItem" option.
void InstallQueryBuilderProviders(void *engine, void *holder);
