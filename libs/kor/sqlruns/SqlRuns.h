// SQL texts run straight on a connection object, or on a session that a
// caller borrows from the object's connection, and the results they keep.
//
// A run on an object uses the object's shared session (the one the tree
// uses, or that of the database the object is in). A borrowed session is a
// connection of its own: given back clean it waits for the next borrower of
// the same database; given back dirty (the borrower changed its state) it is
// closed, so that nobody gets it as a clean one.
//
// Every run in progress is known by the connection object it runs for, so
// that stopRunsOf can cancel it from another thread. Any thread.
#pragma once

#include "drivers/Driver.h"

#include <string>
#include <vector>

namespace korlib::sqlruns {

struct RunRequest {
    std::string sql;
    std::vector<std::string> initCommands;
    drivers::KeptResult kept = drivers::KeptResult::Last;
};

// Runs request on the shared session of object. On success, result receives
// a new result handle when a statement gave rows (nil otherwise).
drivers::Status runOnObject(void *object, const RunRequest &request, void **result = nullptr);

// A borrowed session of the database object is in; nil, and why in status,
// when none can be opened.
void *acquireSession(void *object, drivers::Status &status);
// Gives a session back; unknown handles are ignored.
void releaseSession(void *session, bool dirty);
drivers::Status runOnSession(void *session, const RunRequest &request, void **result = nullptr);
// Sessions waiting for a borrower (for tests and clean-up).
std::size_t idleSessionCount();

// The dataset of a result; nil for an unknown handle.
void *datasetOfResult(void *result);
void freeResult(void *result);

// Cancels every run in progress for the connection of object (runs on
// objects and on borrowed sessions alike).
void stopRunsOf(void *object);

} // namespace korlib::sqlruns
