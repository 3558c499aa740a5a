// The hosts the SQL Server instance discovery asks directly, besides its
// broadcast: on this platform no network service lists the hosts that run
// SQL Server, so the hosts of the user's own SQL Server connections stand in
// for that list.
#pragma once

#include <QStringList>

// The host names of the local project's SQL Server connections, each once,
// in the order of the project's list; empty without the core library.
// Main thread.
QStringList KnownSQLServerHosts();
