// Encrypting and decrypting the database file of a SQLite connection. The
// connection is closed first, since nothing may have the file open while
// it is rewritten, and its settings follow the file: encrypted with the new
// password (kept only when the connection saves its password), or plain.
#pragma once

#include "drivers/Driver.h"

#include <string>

namespace korlib::dbtree {

drivers::Status encryptConnectionDatabase(const void *context, void *object, const std::string &password);
drivers::Status decryptConnectionDatabase(void *object);

} // namespace korlib::dbtree
