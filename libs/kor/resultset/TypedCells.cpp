/*
 * Decides in which form a text is stored in a cell: as a native number or Boolean, as bytes, or as
 * text with a value type beside it. writeCell is the way into the store: it settles NULL, binary
 * and plain text itself and leaves the rest to typedCell. typedCell tries the strict parsers and
 * falls back to text when one fails or the column is of another kind. No state is kept here; the
 * store holds the result.
 */
#include "TypedCells.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace korlib::resultset {

using namespace libkorInterface;

namespace typedcells {

std::optional<std::int64_t> wholeNumberOf(std::string_view text)
{
    std::int64_t number = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
    // No spaces, no plus sign and nothing after the digits; a number beyond 64 bits fails as well.
    if (text.empty() || failed != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// Independent of the process's locale, which the program sets from the
// user's.
std::optional<double> numberOf(std::string_view text)
{
    double number = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "1.5" and "1e3" are taken whole; "1,5" stops at the comma and gives nullopt.
    if (text.empty() || failed != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// The texts a Boolean is read and written as: true and false, and the
// grid's 1, -1 and 0.
std::optional<bool> booleanOf(std::string_view text)
{
    // Compared letter by letter, so "True" is no Boolean here.
    if (text == "true" || text == "1" || text == "-1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

TypedCell textCell(std::string_view text, TCMDatasetValueType type)
{
    TypedCell out;
    out.cell = CellValue(CellView::ofText(text));
    out.type = type;
    return out;
}

// The type is left at Default, since the cell's own kind already says what the value is.
TypedCell nativeCell(const CellView &view)
{
    TypedCell out;
    out.cell = CellValue(view);
    return out;
}

} // namespace typedcells

TypedCell typedCell(const ResultColumn &column, std::string_view text, TCMDatasetValueType type)
{
    using namespace typedcells;
    const TCMDatasetFieldType kind = column.fieldType;
    switch (type) {
    case DatasetValueTypeNull: return nativeCell(CellView::null());
    case DatasetValueTypeBinary: return nativeCell(CellView::ofBlob(text));
    case DatasetValueTypeInt32:
    case DatasetValueTypeInt64:
        // Text and column both have to fit: "42" as Int32 becomes the integer 42 in an Int64
        // column, but in a text column it stays "42" with Int32 beside it.
        if (const std::optional<std::int64_t> number = wholeNumberOf(text); number && kind == FieldType::Int64)
            return nativeCell(CellView::ofInteger(*number));
        return textCell(text, type);
    case DatasetValueTypeDouble:
        if (const std::optional<double> number = numberOf(text); number && kind == FieldType::Double)
            return nativeCell(CellView::ofFloat(*number));
        return textCell(text, type);
    case DatasetValueTypeBool:
        if (const std::optional<bool> value = booleanOf(text)) {
            // "-1" is stored as 1 in a Boolean column and as "true" in any other.
            if (kind == FieldType::Bool)
                return nativeCell(CellView::ofInteger(*value ? 1 : 0));
            // A Boolean kept as text is spelt as the documents spell it.
            return textCell(*value ? "true" : "false", type);
        }
        return textCell(text, type);
    case DatasetValueTypeDefault:
        // Without a type the column decides. Its kind picks at most one parser, and a text that
        // does not parse goes on to the plain text at the end.
        if (kind == FieldType::Int64)
            if (const std::optional<std::int64_t> number = wholeNumberOf(text))
                return nativeCell(CellView::ofInteger(*number));
        if (kind == FieldType::Double)
            if (const std::optional<double> number = numberOf(text))
                return nativeCell(CellView::ofFloat(*number));
        if (kind == FieldType::Bool)
            if (const std::optional<bool> value = booleanOf(text))
                return nativeCell(CellView::ofInteger(*value ? 1 : 0));
        return textCell(text, ValueType::Default);
    default: return textCell(text, type);
    }
}

bool writeCell(ResultStore &store, std::int32_t row, int column, const char *data, std::int64_t length,
               TCMDatasetValueType type)
{
    // Null data alone is not enough for NULL: with a positive length it becomes an empty value
    // below. Data with length 0 is an empty value too.
    if (!data && length <= 0)
        return store.updateCell(row, column, CellView::null());
    if (column < 0 || column >= store.columnCount())
        return false;
    // A negative length counts as 0, so the view never reaches outside data.
    const std::string_view bytes(data ? data : "", data ? std::size_t(std::max<std::int64_t>(length, 0)) : 0);
    const TCMDatasetFieldType kind = store.column(column).fieldType;
    const bool binaryColumn = kind == FieldType::Blob || kind == FieldType::Binary;
    // A type given by the caller goes before the column's kind: Int32 into a blob column is not
    // written as bytes here but goes on to typedCell.
    if (type == ValueType::Binary || (type == ValueType::Default && binaryColumn))
        return store.updateCell(row, column, CellView::ofBlob(bytes));
    if (type == ValueType::Default && store.connType() != ccMONGODB)
        return store.updateCell(row, column, CellView::ofText(bytes));
    const TypedCell typed = typedCell(store.column(column), bytes, type);
    return store.updateCell(row, column, typed.cell.view(), typed.type);
}

} // namespace korlib::resultset
