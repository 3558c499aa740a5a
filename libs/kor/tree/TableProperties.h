// What a table of a server system carries besides its members: the status
// MySQL and MariaDB report (engine, row format, sizes, rows, times,
// partitions) and what PostgreSQL's catalogue says (kind, owner, storage,
// inheritance, partitioning), as typed properties and information rows of
// the table's kind, and the filling of those properties from a catalogue
// listing.
#pragma once

#include "KorInterface.h"
#include "drivers/Catalogue.h"
#include "store/ObjectKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::dbtree {

// The list of a table's partitions and the object type of each; the list
// of a PostgreSQL table's partition keys.
inline constexpr std::int32_t MySqlTablePartitions = 9;
inline constexpr std::int32_t PostgresTablePartitionKeys = 33;
inline constexpr std::int32_t PostgresTablePartitions = 34;
std::int32_t partitionListOf(libkorInterface::TCCConnType connType);
std::uint32_t partitionTypeOf(libkorInterface::TCCConnType connType);

// The properties and information rows a table of the system adds to those
// the tree already gives it; nothing for other systems.
void addTableProperties(libkorInterface::TCCConnType connType, std::vector<PropertyDefinition> &properties);
std::vector<InfoRow> tableInfoRows(libkorInterface::TCCConnType connType);

// Sets the table's own properties from the listing. The caller holds the
// store's lock exclusively.
void fillTableProperties(KorObject &table, const drivers::TableInfo &info, libkorInterface::TCCConnType connType);

// A PostgreSQL table's kind as TCMTableType_PGSQL: normal, foreign or
// partitioned (a view is TableTypeView_PGSQL).
libkorInterface::TCMTableType_PGSQL postgresTableType(const drivers::PostgresTableFacts &facts);

// The names of the table's partitions, in order.
std::vector<std::string> partitionNames(const drivers::TableInfo &info, libkorInterface::TCCConnType connType);

} // namespace korlib::dbtree
