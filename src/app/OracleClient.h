// The Oracle client locator: finds candidate copies of Oracle's client
// library (the Instant Client's libclntsh.so) and holds the one handed to the
// core library.
//
// Only folders of an absolute search list are looked at: ORACLE_HOME's lib
// folder, the absolute entries of LD_LIBRARY_PATH in their order, then the
// system's Oracle folders (/usr/lib/oracle/*/client64/lib and
// /opt/oracle/instantclient*). The working folder and relative entries are
// never looked at, so a library dropped beside a document the user opens is
// never picked up.
#pragma once

#include <QString>
#include <QStringList>

// The key of the path the user chose ("OCIDLL64"), beside the application key.
inline constexpr char OracleClientKeyPath[] = "Software\\Brevandt\\OracleClient";

// The full path of the client library handed to the core library; empty when
// none is known. Set by start-up (first candidate), by the option reader and
// by the options dialog.
extern QString OracleClientPath;
// The candidates of the last search, in the order found; a file reached
// through two folders of the list is in it twice.
extern QStringList OracleClientLibraries;

// The file name of Oracle's client library.
extern const char *const OracleClientFileName;

// The value of the library search path variable (LD_LIBRARY_PATH); empty
// when it is not set.
QString ReadPathVariable();

// The folders of the search list, in order: ORACLE_HOME's lib folder when
// ORACLE_HOME is an absolute path, then each piece of ReadPathVariable, cut at
// ":", trimmed of blanks and control characters, without one trailing "/",
// when it is absolute. Empty and relative pieces are skipped.
QStringList OracleClientSearchFolders();

// Refills OracleClientLibraries: each folder of OracleClientSearchFolders that
// holds the client library contributes that path (at most one per folder);
// then each of the system's Oracle folders that exists, in name order, is
// searched with SearchOracleClientFiles.
void FindOracleClientLibraries();

// Adds every file named exactly "libclntsh.so" (a link to the real file
// counts) in the folder and, depth first in the order the system lists them,
// its plain subfolders. Hidden folders and links to folders are not entered;
// folders that cannot be listed are passed over.
void SearchOracleClientFiles(const QString &folder);

// Whether the program itself holds a loaded Oracle client. The core library
// loads it, never the program, so the answer is always false.
bool IsOracleClientLibraryLoaded();
