// SQLite database files as files: the checks made before SQLite touches
// one, opening one plain or with its key, and rewriting one encrypted or
// in the clear. Keys are passed as bytes to the cipher library and never
// appear in SQL text, in a message or in a log.
#pragma once

#include "Driver.h"
#include "SqliteApi.h"
#include "SqliteCipher.h"

#include <string>

namespace korlib::drivers::sqlite {

// The part of the message of a wrong password or a file that is no
// database at all: the cipher library cannot tell the two apart.
inline constexpr const char *WrongKeyMessage = "file is not a database or the password is wrong";

// Refuses, before SQLite opens it, a file that is missing, is a folder or
// (unless it is encrypted, which hides the header) does not start like an
// SQLite database. An empty file is a new, empty database to SQLite and is
// taken.
bool checkDatabaseFile(const std::string &path, bool encrypted, Status &status);

// SQLite gives a path starting with "file:" to its URI parser; an absolute
// path never does.
std::string absolutePath(const std::string &path);

// Opens path through api, with key when it is given (an encrypted file),
// and reads its schema, which is where SQLite finds out what the file is;
// without SQLite's own locks for a connection of one thread
// (ConnectionSettings::oneThread); an encrypted file is read in format.
// Null with status set when it cannot; nothing is left open then.
sqlite3 *openDatabaseFile(const SqliteApi &api, const std::string &path, bool readOnly, const std::string *key,
                          Status &status, bool oneThread = false, const CipherFileFormat &format = {});

// Rewrites the file at path encrypted with key, or in the clear with
// decryptDatabaseFile. The copy is written beside the file (".<name>.XXXXXX"),
// readable by the owner only, and takes the file's place only once it opens
// with its new key and checks sound; on any failure the file stays as it
// was, byte for byte, and the copy is removed. Nothing else may have the
// file open. A rewrite killed part way leaves its copy (in the clear, after
// a decrypt): the next rewrite or open of the file removes it.
// Removes the copies that killed rewrites of path left, unless a rewrite in
// that folder (in this or another copy of the program) is running; answers
// how many went.
int removeLeftoverCopies(const std::string &path);

Status encryptDatabaseFile(const std::string &path, const std::string &key);
Status decryptDatabaseFile(const std::string &path, const std::string &key);

// Makes an empty database at path, which must not exist, encrypted with key
// by the cipher library in format; it is kept only once it opens with the
// key, and nothing is left at path on failure.
Status createEncryptedDatabaseFile(const std::string &path, const std::string &key,
                                   const CipherFileFormat &format = {});

} // namespace korlib::drivers::sqlite
