// The engine's seven process-wide callbacks: worker threads, deferred
// main-thread work, identifier formatting, the theme, error messages and the
// two invokers of the program's own function objects. Registered once, at
// start-up, and only when libwyse is usable.
#pragma once

#include "WyseAbi.h"

#include <QByteArray>

#include <functional>

// Registers the callbacks with qb_setGlobalCallbacks when libwyse is loaded
// with every entry bound (status 3); answers whether it did. A library that is
// missing or incomplete is never called.
bool RegisterQueryBuilderCallbacks();

void QBThreadOperationCallback(void *operation);
void QBMainThreadOperationCallback(void *operation);
// The identifier formatted for the database through the core library's
// smartFormatIdentifier. The text stays valid until the next call on the same
// thread; the engine copies it at once.
void QBFormatIdentifierCallback(const char *identifier, std::int32_t databaseType, std::int32_t serverVersion,
                                const char **result);
ZBool QBIsDarkThemeCallback();
void QBShowErrorCallback(void *unused, const char *message);
ZBool QBInvokeFunctionCallback(void *functionObject, void *argument);
void QBInvokeProcedureCallback(void *procedureObject, ZBool argument);

// The engine's database type as the core library's connection type: the
// known systems keep their number, any other becomes 0.
std::uint32_t QBConnTypeOfDatabaseType(std::int32_t databaseType);

// The identifier as the query builder writes it: smartFormatIdentifier for a
// known system. Empty for any other system or without the core library: the
// engine then quotes the name itself, embedded quotes doubled, so that a name
// never ends up unquoted where the core library has no rule for it.
QByteArray QBFormatIdentifier(const QByteArray &identifier, std::int32_t databaseType, std::int32_t serverVersion);

// Work of the query builder on a worker thread of the thread centre (a plain
// thread where there is none, as in tests), and its way back: Synchronize
// runs the procedure on the main thread and waits for it; on the main thread
// it runs at once.
void QBStartThread(const std::function<void()> &work);
void QBSynchronize(const std::function<void()> &procedure);
