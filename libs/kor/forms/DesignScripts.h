// The texts the design forms derive from objects: the query of an object's
// property (or its plan), a first expression for a MongoDB pipeline stage,
// the statement that runs a stored routine and the clipboard text of
// objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::forms {

// The query text that property of object holds; with explain, the system's
// statement that shows its plan instead. nullopt when the property holds no
// text or the system has no plan statement.
std::optional<std::string> queryScript(const void *object, std::int32_t property, bool explain);

// A first expression for a stage of a MongoDB aggregation pipeline
// ("$match", "$limit" ...); nullopt for any other system or an unknown stage.
std::optional<std::string> stageExpression(std::string_view stageOperator, std::uint32_t connType);

// The statement that runs the stored routine call (a name with its
// argument list, "name(1, 'a')") in the schema or database holder is, on
// holder's system: PostgreSQL selects from it, MySQL and MariaDB call it.
// The routine's name is quoted by the system's rule; the arguments stay as
// written. nullopt for other systems, a holder that is no schema, database
// or connection, or an empty call.
std::optional<std::string> execRoutineScript(const void *holder, std::string_view call);

// The text copied for objects: the definition of each one that has one
// (tables, views, indexes, triggers ...), else its name; one after the
// other, a blank line between. nullopt when none of them is a live object.
std::optional<std::string> clipboardText(const std::vector<void *> &objects);

} // namespace korlib::forms
