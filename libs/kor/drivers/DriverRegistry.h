// The driver of each database system, by connection type. Systems without
// a driver yet answer that they are not supported.
#pragma once

#include "Driver.h"

namespace korlib::drivers {

class DriverRegistry {
public:
    // The driver for connType, or nullptr when there is none yet.
    static Driver *driverFor(libkorInterface::TCCConnType connType);
    // Opens a connection with the driver of settings.connType; without one,
    // answers nullptr and "<System> connections are not supported yet."
    static std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status);
};

} // namespace korlib::drivers
