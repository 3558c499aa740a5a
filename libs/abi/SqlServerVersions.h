// How the query builder and its engine read a SQL Server version number.
// A connection reports the program's number, major * 10000 + minor * 100
// (SQL Server 10.50 is 105000, 2012 is 110000); the builder has also been
// handed major * 1000000 and more (2012 as 11000000). No real server has a
// major version of 100, so the two scales cannot be confused.
#pragma once

#include <cstdint>

namespace zabi {

// The major version (11 for SQL Server 2012); 0 when the number is unknown.
inline std::int32_t sqlServerMajorVersion(std::int32_t version)
{
    if (version <= 0)
        return 0;
    return version >= 1000000 ? version / 1000000 : version / 10000;
}

// OFFSET ... FETCH came with SQL Server 2012 (11), ROW_NUMBER() with 2005 (9).
inline constexpr std::int32_t SqlServerOffsetFetchMajor = 11;
inline constexpr std::int32_t SqlServerRowNumberMajor = 9;

} // namespace zabi
