// The names the connection editor offers from the local machine, not from
// the core library: the Oracle net service names of the client's
// tnsnames.ora, the installed SQL Server ODBC drivers and the ODBC data
// source names. None reports an error: what was found so far stays.
#pragma once

#include <QString>
#include <QStringList>

// Empties the list, then adds the net service names of the tnsnames.ora
// that belongs to the Oracle client library at AClientLibraryPath.
void FillTNSNameList(QStringList *AList, const QString &AClientLibraryPath);
// The names of one tnsnames.ora text, in order.
QStringList ParseTNSNames(const QString &AText);
// Empties the list, then adds the SQL Server drivers that ODBC knows.
void FillSQLServerDriverList(QStringList *AList);
// Whether a driver description names an SQL Server driver: Microsoft's
// (ODBC Driver 17 or 18, Native Client) or FreeTDS's.
bool IsSQLServerDriverName(const QString &ADescription);
// Adds the ODBC data source names (the caller empties and sorts the list).
void FillODBCDataSourceList(QStringList *AList);
