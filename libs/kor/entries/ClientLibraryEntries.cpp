// Whether the database client libraries are on the machine.
#include "KorEntryDecls.h"

#include "drivers/ClientLibraries.h"

using korlib::ClientLibraries;
using korlib::ClientLibrary;

extern "C" ZBool kor_loadMySQLLibrary() { return ClientLibraries::load(ClientLibrary::MySQL); }
extern "C" void kor_unloadMySQLLibrary() { ClientLibraries::unload(ClientLibrary::MySQL); }
extern "C" ZBool kor_loadPostgreSQLLibrary() { return ClientLibraries::load(ClientLibrary::PostgreSQL); }
extern "C" void kor_unloadPostgreSQLLibrary() { ClientLibraries::unload(ClientLibrary::PostgreSQL); }
extern "C" ZBool kor_loadSQLiteLibrary() { return ClientLibraries::load(ClientLibrary::SQLite); }
extern "C" void kor_unloadSQLiteLibrary() { ClientLibraries::unload(ClientLibrary::SQLite); }
extern "C" ZBool kor_loadMongoDBLibrary() { return ClientLibraries::load(ClientLibrary::MongoDB); }
extern "C" void kor_unloadMongoDBLibrary() { ClientLibraries::unload(ClientLibrary::MongoDB); }
extern "C" ZBool kor_loadODBCLibrary() { return ClientLibraries::load(ClientLibrary::ODBC); }
extern "C" void kor_unloadODBCLibrary() { ClientLibraries::unload(ClientLibrary::ODBC); }
extern "C" ZBool kor_loadJavaScriptEngine() { return ClientLibraries::load(ClientLibrary::JavaScript); }
extern "C" void kor_unloadJavaScriptEngine() { ClientLibraries::unload(ClientLibrary::JavaScript); }

// Only the folder is kept; the Oracle client is loaded when a connection
// needs it.
extern "C" void kor_setOracleClientLibraryPath(const char *path)
{
    ClientLibraries::setOracleClientPath(path ? path : "");
}
extern "C" void kor_unloadOracleClientLibrary() { ClientLibraries::unload(ClientLibrary::Oracle); }
