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

// The entry points, each null until bound; the wide-character variants
// where the name ends in W.
struct TOdbcEntries {
    SQLRETURN (*SQLDriversW)(SQLHENV, SQLUSMALLINT, SQLWCHAR *, SQLSMALLINT, SQLSMALLINT *, SQLWCHAR *, SQLSMALLINT,
                             SQLSMALLINT *) = nullptr;
    SQLRETURN (*SQLAllocHandle)(SQLSMALLINT, SQLHANDLE, SQLHANDLE *) = nullptr;
    SQLRETURN (*SQLFreeHandle)(SQLSMALLINT, SQLHANDLE) = nullptr;
    SQLRETURN (*SQLSetEnvAttr)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*SQLDataSourcesW)(SQLHENV, SQLUSMALLINT, SQLWCHAR *, SQLSMALLINT, SQLSMALLINT *, SQLWCHAR *,
                                 SQLSMALLINT, SQLSMALLINT *) = nullptr;
};

// The bound entries; all null while the library is not loaded.
const TOdbcEntries &Entries();

// Unloads, then loads the driver manager and binds its entries. Answers an
// empty text on success, else why not: "Missing required library " with the
// file name and the loader's message, or "ODBC function <name> cannot be
// linked". The program goes on without the lists when it fails.
QString LoadOdbc();
void UnloadOdbc();
bool IsOdbcLoaded();

// The hosts that announce an SQL Server service on the network.
QStringList ServerHosts();
// Replaces where ServerHosts() reads from (null: the empty default).
void SetServerHostSource(std::function<QStringList()> ASource);

} // namespace odbc
