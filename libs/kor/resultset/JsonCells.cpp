/*
 * Turns parsed JSON values into cells and picks types for them. cellOfJson gives the stored value,
 * nestedTypeOf the finer type that the cell's text alone does not tell, and columnTypeOf settles
 * one type for a whole column once its cells are made.
 */
#include "JsonCells.h"

#include <charconv>
#include <cstdlib>

namespace korlib::resultset {

namespace json = korlib::forms::json;

namespace {

// A literal with a point or exponent is floating even when its value is whole, as 1.0 is. One too
// large for 64 bits, such as 9223372036854775808, fails in from_chars and is kept as a double
// instead.
bool isIntegerLiteral(const std::string &literal, std::int64_t &number)
{
    if (literal.find_first_of(".eE") != std::string::npos)
        return false;
    const char *end = literal.data() + literal.size();
    const auto [stop, error] = std::from_chars(literal.data(), end, number);
    return error == std::errc() && stop == end;
}

} // namespace

CellValue cellOfJson(const json::Value *value)
{
    CellValue cell;
    if (!value) {
        cell.kind = CellKind::Absent;
        return cell;
    }
    switch (value->type) {
    case json::Value::Type::Null: cell.kind = CellKind::Null; break;
    case json::Value::Type::Bool:
        cell.kind = CellKind::Text;
        cell.bytes = value->boolean ? "true" : "false";
        break;
    case json::Value::Type::Number:
        if (isIntegerLiteral(value->text, cell.integer)) {
            cell.kind = CellKind::Integer;
        } else {
            cell.kind = CellKind::Float;
            cell.real = std::strtod(value->text.c_str(), nullptr);
        }
        break;
    case json::Value::Type::String:
    case json::Value::Type::Raw:
        cell.kind = CellKind::Text;
        cell.bytes = value->text;
        break;
    case json::Value::Type::Array:
    case json::Value::Type::Object:
        cell.kind = CellKind::Text;
        cell.bytes += json::writeCompact(*value);
        break;
    }
    return cell;
}

TCMDatasetValueType nestedTypeOf(const json::Value *value)
{
    if (!value)
        return ValueType::Default;
    if (value->type == json::Value::Type::Object)
        return ValueType::Document;
    return value->type == json::Value::Type::Array ? ValueType::Array : ValueType::Default;
}

// NULL and absent cells have no say: 1, NULL and 2.5 give Double, while 1 and "a" give String.
// Without any present cell the answer is String, which is what the any flag is for.
TCMDatasetFieldType columnTypeOf(const std::vector<const CellValue *> &cells)
{
    bool integers = true, numbers = true, any = false;
    for (const CellValue *cell : cells) {
        const CellKind kind = cell->kind;
        if (kind == CellKind::Null || kind == CellKind::Absent)
            continue;
        any = true;
        integers = integers && kind == CellKind::Integer;
        numbers = numbers && (kind == CellKind::Integer || kind == CellKind::Float);
    }
    if (any && integers)
        return FieldType::Int64;
    if (any && numbers)
        return FieldType::Double;
    return FieldType::String;
}

} // namespace korlib::resultset
