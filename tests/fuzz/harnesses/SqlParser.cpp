// SQL text taken into the query builder and written back, in every dialect
// the builder speaks: any text parses or is refused with a message, and a
// statement that parses is written as a text that parses again and is
// written the same.
#include "FuzzTarget.h"

#include "QueryFormatter.h"
#include "QueryParser.h"
#include "WyseAbi.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

struct Dialect {
    std::int32_t type;
    // Oracle and SQL Server write a row limit only from a version on: both
    // sides of it.
    std::vector<std::int32_t> versions;
};

const Dialect Dialects[] = {
    {QBDatabaseOther, {0}},          {QBDatabaseMySQL, {80000}},           {QBDatabasePostgreSQL, {160000}},
    {QBDatabaseOracle, {110000, 190000}}, {QBDatabaseSQLite, {3045000}},   {QBDatabaseSQLServer, {10000000, 16000000}},
    {QBDatabaseMariaDB, {110000}},   {QBDatabaseSnowflake, {0}},           {QBDatabaseDameng, {0}},
};

} // namespace

ZELMORA_FUZZ_TARGET(sql_parser, 16384)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const Dialect &dialect : zelmora::fuzz::waysFor(std::span<const Dialect>(Dialects), data, size)) {
        wyse::Statement statement;
        const wyse::ParseResult parsed = wyse::ParseSelect(text, dialect.type, statement);
        if (parsed.failure != wyse::ParseFailure::None) {
            ZELMORA_FUZZ_CHECK(!wyse::ParseFailureText(parsed).empty(), "a refused statement gives no reason");
            continue;
        }
        for (const std::int32_t version : dialect.versions) {
            const std::string first = wyse::QueryFormatterText(&statement, dialect.type, version, "");
            wyse::Statement again;
            const wyse::ParseResult reparsed = wyse::ParseSelect(first, dialect.type, again);
            ZELMORA_FUZZ_CHECK(reparsed.failure == wyse::ParseFailure::None,
                               "a written statement does not parse again");
            if (reparsed.failure == wyse::ParseFailure::None)
                ZELMORA_FUZZ_CHECK(wyse::QueryFormatterText(&again, dialect.type, version, "") == first,
                                   "a written statement parsed again is written differently");
        }
    }
    return 0;
}
