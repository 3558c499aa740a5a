// Whether the first leg of a connection can be reached at all, before the
// user is asked for any secret it needs: a password typed for a server that
// is not there, or for a tunnel this version refuses, would be typed for
// nothing. The leg is the SSH server when the connection goes through a
// tunnel, else the database server itself; only a plain host and port are
// tried (no socket file, no list of hosts, no SRV name, no SQL Server
// instance name, no ODBC data source: the client library finds those
// itself, and the open then says why it could not).
//
// Any thread; blocks for at most the connection's connect timeout (15
// seconds when it sets none). Failures are messages fit to show; none is a
// refusal of the credentials.
#pragma once

#include "Driver.h"

namespace korlib::drivers {

// The port a server system listens on when the settings give none; 0 for
// a system that has no port.
int defaultPort(libkorInterface::TCCConnType connType);

// Success when the first leg of settings accepts a TCP connection (which is
// closed at once), or when it is none that can be tried here.
Status reachFirstLeg(const ConnectionSettings &settings);

} // namespace korlib::drivers
