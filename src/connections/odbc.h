// The ODBC driver manager (unixODBC's libodbc.so.2), bound at run time: the
// connection editor lists the installed ODBC drivers and data sources with
// it. Also the list of hosts that announce an SQL Server service, which
// this platform has no service for: it is empty unless a test sets one.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include <sql.h>
#include <sqlext.h>

namespace odbc {

// The driver manager's file name, fixed by its ABI.
inline constexpr const char *OdbcLibraryName = "libodbc.so.2";

// The driver manager's entries the program binds, in the order they are
// bound; the wide-character variants where the name ends in W. The lists of
// drivers and data sources call SQLAllocHandle, SQLSetEnvAttr, SQLDriversW,
// SQLDataSourcesW and SQLFreeHandle; the others are bound with them.
#define ZELMORA_ODBC_ENTRIES(X)                                                                                       \
    X(SQLDriversW) X(SQLAllocHandle) X(SQLBindCol) X(SQLBindParameter) X(SQLCancel) X(SQLColAttributeW)              \
    X(SQLDisconnect) X(SQLDriverConnectW) X(SQLEndTran) X(SQLExecDirectW) X(SQLTablesW) X(SQLColumnsW)              \
    X(SQLPrimaryKeysW) X(SQLForeignKeysW) X(SQLExecute) X(SQLFetch) X(SQLFetchScroll) X(SQLFreeHandle)              \
    X(SQLFreeStmt) X(SQLGetData) X(SQLGetDiagRecW) X(SQLGetDiagFieldW) X(SQLGetInfoW) X(SQLMoreResults)             \
    X(SQLNumResultCols) X(SQLPrepareW) X(SQLRowCount) X(SQLSetConnectAttr) X(SQLSetEnvAttr) X(SQLSetPos)            \
    X(SQLSetStmtAttr) X(SQLGetStmtAttr) X(SQLSetDescField) X(SQLDataSourcesW)

// The entry points, each typed as the driver manager declares it and null
// until bound.
struct TOdbcEntries {
#define ZELMORA_ODBC_ENTRY_FIELD(name) decltype(&::name) name = nullptr;
    ZELMORA_ODBC_ENTRIES(ZELMORA_ODBC_ENTRY_FIELD)
#undef ZELMORA_ODBC_ENTRY_FIELD
};

// The bound entries; all null while the library is not loaded.
const TOdbcEntries &Entries();

// Unloads, then loads the driver manager and binds its entries. Answers an
// empty text on success, else why not: "Missing required library " with the
// file name and the loader's message, or "MSSQL function <name> cannot
// linked" (the program's own wording). The program goes on without the
// lists when it fails.
QString LoadOdbc();
void UnloadOdbc();
bool IsOdbcLoaded();

// The hosts known to run SQL Server: by default those of the user's own SQL
// Server connections (KnownSQLServerHosts). Main thread.
QStringList ServerHosts();
// Replaces where ServerHosts() reads from (null: the default).
void SetServerHostSource(std::function<QStringList()> ASource);

} // namespace odbc
