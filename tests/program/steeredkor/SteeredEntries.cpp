// The client-library checks and the context entries of a libkor built for
// the start-up tests. What they answer is steered by the environment, and
// every call is written to a log file, which outlives the library's unload:
//   ZELMORA_STEER_LOG          the log file (one entry name a line)
//   ZELMORA_STEER_MISSING      the client library that is missing
//                              (MySQL, PostgreSQL, SQLite, MongoDB,
//                              JavaScript, ODBC)
//   ZELMORA_STEER_UNCONFIRMED  "1": a made context is not confirmed
#include "KorEntryDecls.h"

#include "store/Context.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void note(const char *entry)
{
    const char *path = std::getenv("ZELMORA_STEER_LOG");
    if (!path || !*path)
        return;
    if (FILE *log = std::fopen(path, "a")) {
        std::fprintf(log, "%s\n", entry);
        std::fclose(log);
    }
}

ZBool present(const char *entry, const char *library)
{
    note(entry);
    const char *missing = std::getenv("ZELMORA_STEER_MISSING");
    return !(missing && std::strcmp(missing, library) == 0);
}

void released(const char *entry) { note(entry); }

} // namespace

extern "C" ZBool kor_loadMySQLLibrary() { return present("loadMySQLLibrary", "MySQL"); }
extern "C" void kor_unloadMySQLLibrary() { released("unloadMySQLLibrary"); }
extern "C" ZBool kor_loadPostgreSQLLibrary() { return present("loadPostgreSQLLibrary", "PostgreSQL"); }
extern "C" void kor_unloadPostgreSQLLibrary() { released("unloadPostgreSQLLibrary"); }
extern "C" ZBool kor_loadSQLiteLibrary() { return present("loadSQLiteLibrary", "SQLite"); }
extern "C" void kor_unloadSQLiteLibrary() { released("unloadSQLiteLibrary"); }
extern "C" ZBool kor_loadMongoDBLibrary() { return present("loadMongoDBLibrary", "MongoDB"); }
extern "C" void kor_unloadMongoDBLibrary() { released("unloadMongoDBLibrary"); }
extern "C" ZBool kor_loadODBCLibrary() { return present("loadODBCLibrary", "ODBC"); }
extern "C" void kor_unloadODBCLibrary() { released("unloadODBCLibrary"); }
extern "C" ZBool kor_loadJavaScriptEngine() { return present("loadJavaScriptEngine", "JavaScript"); }
extern "C" void kor_unloadJavaScriptEngine() { released("unloadJavaScriptEngine"); }
extern "C" void kor_setOracleClientLibraryPath(const char *) { note("setOracleClientLibraryPath"); }
extern "C" void kor_unloadOracleClientLibrary() { released("unloadOracleClientLibrary"); }

extern "C" void *kor_contextCreate(std::int32_t version)
{
    note("contextCreate");
    return korlib::Context::create(version);
}

extern "C" void kor_contextDestroy(void *context)
{
    note("contextDestroy");
    korlib::Context::destroy(korlib::Context::find(context));
}

extern "C" void *kor_contextGetRoot(void *context)
{
    const char *unconfirmed = std::getenv("ZELMORA_STEER_UNCONFIRMED");
    if (unconfirmed && std::strcmp(unconfirmed, "1") == 0)
        return nullptr;
    const korlib::Context *found = korlib::Context::find(context);
    return found ? found->root() : nullptr;
}

extern "C" std::uint32_t kor_objectGetType(void *object)
{
    const korlib::KorObject *found = korlib::ObjectStore::instance().find(object);
    return found ? found->type() : KorUnknownObjectType;
}
