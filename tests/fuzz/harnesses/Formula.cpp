// A calculated field's formula compiled into the SQL of every system a data
// source runs on: any text compiles or is refused with a message.
#include "FuzzTarget.h"

#include "KorInterface.h"
#include "sqldialect/SqlDialect.h"
#include "workspace/Formula.h"

#include <optional>
#include <span>
#include <string>

namespace {

using namespace libkorInterface;

constexpr std::uint32_t Systems[] = {ccSQLITE, ccPGSQL, ccMYSQL, ccMARIADB};

} // namespace

ZELMORA_FUZZ_TARGET(formula, 16384)
{
    namespace workspace = korlib::workspace;
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const std::uint32_t connType : zelmora::fuzz::waysFor(std::span<const std::uint32_t>(Systems), data, size)) {
        const korlib::sql::SqlDialect *system = korlib::sql::dialectFor(connType);
        if (!system)
            continue;
        // Every field the formula names is a column of the data source's
        // base table, as the data source's SQL has it.
        const workspace::FieldResolver column = [system](const std::string &name, std::string &error) {
            if (name.empty()) {
                error = "The formula names a field without a name.";
                return std::optional<workspace::SqlFragment>();
            }
            return std::optional(workspace::SqlFragment().text(system->quoteIdentifier(name)));
        };
        std::string error;
        const std::optional<workspace::SqlFragment> sql = workspace::compileFormula(text, column, error, *system);
        if (!sql)
            ZELMORA_FUZZ_CHECK(!error.empty(), "a refused formula gives no reason");
        else
            ZELMORA_FUZZ_CHECK(!sql->sql.empty(), "a formula compiles to no SQL");
    }
    return 0;
}
