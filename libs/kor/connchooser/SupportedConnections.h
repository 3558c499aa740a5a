// Which kinds of connection the library can make for which purpose: a kind is
// a connection type with one of its service providers (the hosted or
// compatible flavours of the database system, 0 being the system itself).
#pragma once

#include <cstdint>

namespace korlib::connchooser {

// Whether (connType, serviceProvider) is a kind the library knows and makes
// for the use case (a TCMAppFeatureConnUseCase ordinal). Every known kind
// serves the database client's own connections, except that a cloud project
// keeps no ODBC connection, which names a data source of one machine only.
// The data sources of the charts take only the systems whose SQL the charts
// can run here: a driver and a dialect of the system.
bool isConnectionSupported(std::uint32_t connType, std::int32_t serviceProvider, std::uint32_t useCase);

} // namespace korlib::connchooser
