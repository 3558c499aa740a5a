// The top of a context's database-client tree: the product context holds the
// local project ("My Connections"), whose connections are the user's own;
// the first of them is the embedded default connection to the sample
// database in the user's documents folder, once the program has said where
// that folder is.
#pragma once

#include "store/ObjectStore.h"

#include <string>

namespace korlib::dbtree {

// The folder under the documents folder that holds the program's files.
inline constexpr const char *ProductFolderName = "Zelmora Plotforge";
inline constexpr const char *DefaultConnectionName = "Zelmora Sample";
inline constexpr const char *LocalProjectName = "My Connections";

// The product context of context, with the properties of the tree's top
// objects; nil without a live context.
KorObject *productContextOf(const void *context);
// The local project of a live context (made on the first ask, with the
// embedded default connection when the documents folder is known); nil for
// anything but a live context.
KorObject *localProjectOf(const void *context);

// Keeps the documents folder, makes the sample database in its product
// folder unless one is there, and adds the embedded default connection to
// the local project unless it has it. False for an unknown context or an
// empty folder; a sample database that cannot be made is reported in
// message (the connection is added all the same and reports it when used).
bool setDocumentsFolder(const void *context, const std::string &folder, std::string &message);

// The program's folder under the user's documents folder; empty before the
// documents folder is known.
std::string productFolderOf(const void *context);

// The sample database's path for a documents folder.
std::string sampleDatabasePath(const std::string &documentsFolder);

// Gives the local project its embedded default connection again when the
// user deleted it (the next start would); false while the documents folder
// is not known, when there is no sample database to connect to.
bool restoreEmbeddedDefault(const void *context);

// Before a connection opens: the embedded default connection makes its
// sample database again when the file has gone.
void prepareEmbeddedDefault(KorObject *server);

} // namespace korlib::dbtree
