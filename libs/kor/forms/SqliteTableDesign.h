// Designing a table of a SQLite database: its definition, the statements
// that saving a working copy runs, and running them on the database before
// the tree takes the copy.
//
// The definition is built from the table's columns (name, declared type,
// NOT NULL, DEFAULT, primary key), so that the definitions before and after
// an edit compare column by column. Saving a new table creates it; saving an
// existing one renames it, adds, renames (a column that carries its former
// name in OldName) and drops columns with ALTER TABLE. SQLite cannot change
// the type, nullability, default or key of a column in place: such a change
// shows as a comment in the statement and saving it fails with a message,
// so that no data is ever rebuilt away. A declared type that is no type
// name, or a default that is more than one expression, is refused the same
// way, so that the text of a column never adds a statement of its own.
//
// Statements run in one transaction on a session of the table's database;
// a failure rolls them back and is shown to the user.
#pragma once

#include "FormTypes.h"

namespace korlib::forms {

DesignRules sqliteTableDesignRules();

} // namespace korlib::forms
