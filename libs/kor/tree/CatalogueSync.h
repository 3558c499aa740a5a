// Brings a connection's part of the object tree in line with the database's
// own catalogue. Objects are matched by name and kind: an object still listed
// keeps its handle (and so the program keeps its wrapper), a new one is made,
// and one no longer listed leaves its lists but stays alive, with its
// handle, until the context goes.
#pragma once

#include "drivers/Driver.h"

namespace korlib::dbtree {

// The schemas of a connection (SQLite: the main database and the attached
// ones), opening the connection when it is not open.
drivers::Status syncServer(const void *context, void *server);
// Everything in one schema: tables and views with their fields, indexes
// (and their fields), foreign keys and triggers.
drivers::Status syncSchema(const void *context, void *schema);

} // namespace korlib::dbtree
