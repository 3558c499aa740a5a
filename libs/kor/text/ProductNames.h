// The names the core library gives database systems, their hosted and
// compatible flavours (brands) and their server versions, for texts a user
// reads. Names come from the one table of connection types and service
// providers (ServerProducts.h).
//
// A version number is the one a connection's driver reports: MySQL and
// MariaDB write major * 10000 + minor * 100 + patch, PostgreSQL from 10 on
// major * 10000 + minor (before 10 as MySQL does), SQLite major * 1000000 +
// minor * 1000 + patch; the other systems are read as MySQL's. A number of 0
// or less is no version.
#pragma once

#include <cstdint>
#include <string>

namespace korlib::text {

// The system's name ("MySQL", "PostgreSQL"); "N/A" for an unknown type.
std::string databaseTypeName(std::uint32_t connType);
// The name of the flavour ("Amazon RDS for MySQL", "TiDB"); a provider the
// type does not know is the plain product. Empty for the model types and an
// unknown type.
std::string databaseBrandName(std::uint32_t connType, std::int32_t serviceProvider);
// The product a flavour runs ("MySQL" for Amazon RDS for MySQL, "TiDB",
// "Redshift").
std::string productName(std::uint32_t connType, std::int32_t serviceProvider);
// "8.0.23", "15.2", "3.45.1"; empty for no version.
std::string versionText(std::uint32_t connType, std::int32_t versionNumber);
// The product and its version, "MySQL 8.0.23"; the product alone for no
// version.
std::string productVersionText(std::uint32_t connType, std::int32_t serviceProvider, std::int32_t versionNumber);
// "Relational", "Dimensional", "Data Vault"; empty for anything else.
std::string modelingMethodName(std::int32_t modelingMethod);

} // namespace korlib::text
