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
    // answers nullptr and unsupportedMessage.
    static std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status);
    // Why a system without a driver cannot connect: "<System> connections
    // are not supported yet.", and for Oracle what a user would need and
    // where it is had.
    static std::string unsupportedMessage(libkorInterface::TCCConnType connType);
};

} // namespace korlib::drivers
