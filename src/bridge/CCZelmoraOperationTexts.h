// What a holder is busy with: the core library's background operations of
// each kind of holder and the user-interface text of each, and the routine
// that asks the core library which of them runs on a holder.
//
// The tables are filled once, on first use, and never change afterwards;
// read them on the main thread.
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// Operation names and their texts; the names keep the order they were given
// in, which is the order in which a holder's operations are asked about.
class TOperationTextTable {
public:
    TOperationTextTable(std::initializer_list<std::pair<const char *, QString>> rows);

    // The text of the operation, or empty for a name the table does not hold.
    QString value(const QString &operationName) const;
    bool contains(const QString &operationName) const { return FNames.contains(operationName); }
    const QStringList &names() const { return FNames; }
    qsizetype count() const { return FNames.size(); }

private:
    QStringList FNames;
    QStringList FTexts;
};

const TOperationTextTable &TableOperationTexts();
const TOperationTextTable &SchemaOperationTexts();
const TOperationTextTable &CatalogOperationTexts();
const TOperationTextTable &ServerOperationTexts();
const TOperationTextTable &ProjectOperationTexts();
const TOperationTextTable &CloudOperationTexts();

// The text of the first operation of the table that runs on subject (asked
// through CoreFacade->queryNamedOperationID, in the table's order), followed
// by "..."; empty when none runs.
QString OperationTextOf(const TOperationTextTable &table, void *subject);

// The operation text of a project, of a virtual group (that of the project
// that contains it) or of a cloud; empty for any other handle.
QString GetHolderOperationText(void *hHolder);
