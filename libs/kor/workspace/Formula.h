// The formula language of calculated fields, turned into an expression in
// the SQL of the data source's system (SQLite, PostgreSQL, MySQL/MariaDB);
// every system gives the same value for the same fields.
//
//   formula  := or
//   or       := and { OR and }
//   and      := not { AND not }
//   not      := NOT not | compare
//   compare  := concat [ ( = | == | <> | != | < | <= | > | >= ) concat ]
//   concat   := sum { & sum }                 text concatenation
//   sum      := product { ( + | - ) product }
//   product  := unary { ( * | / | % ) unary }
//   unary    := - unary | primary
//   primary  := number | 'text' | "text" | [field name] | {{parameter}}
//             | NULL | TRUE | FALSE
//             | function ( [ formula { , formula } ] ) | ( formula )
//
// Names of functions and words are not case sensitive; "]]" inside a field
// name stands for "]", a doubled quote inside a text for the quote. Every
// number and text becomes a bound value, never SQL text. Division is done
// in floating point, and a division by zero gives NULL.
#pragma once

#include "SqliteQuery.h"
#include "sqldialect/SqlDialect.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::workspace {

// The SQL of a field named in a formula; nullopt with a message for a name
// that names no field.
using FieldResolver = std::function<std::optional<SqlFragment>(const std::string &name, std::string &error)>;

// The current value of the workspace parameter whose placeholder
// ("{{Year}}") a formula names; nullopt for a placeholder of no parameter.
using ParameterResolver = std::function<std::optional<SqlParameter>(const std::string &placeholder)>;

// nullopt with a message fit to show when the formula cannot be read.
std::optional<SqlFragment> compileFormula(std::string_view formula, const FieldResolver &resolve,
                                          std::string &error,
                                          const sql::SqlDialect &dialect = sql::sqliteDialect(),
                                          const ParameterResolver &parameters = {});

struct FormulaFunction {
    const char *name;
    const char *parameters; // as shown: "(condition, then, else)"
    const char *category;   // "Logical", "Text", "Number", "Date"
    const char *description;
    const char *example;
};
const std::vector<FormulaFunction> &formulaFunctions();

} // namespace korlib::workspace
