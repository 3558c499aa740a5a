/*
 * Turns nested documents into a table with fixed columns, and values into JSON or cell text.
 * flattenDocuments sends the documents one by one through a single Flattener, whose place method
 * walks down the fields, hands plain values to set and the elements of shaped arrays to element.
 * These pass a list of partly filled rows along, so that an unwound array can return more rows
 * than it was given. The field list is shared by all documents and its types widen as values turn
 * up, so declared types and ordered cells are made only after the last document.
 */
#include "DocumentStructure.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

namespace korlib::workspace {

using namespace libkorInterface;
using drivers::DocumentValue;
using Kind = DocumentValue::Kind;

namespace {

// Deeper documents than this are kept as JSON text.
constexpr int MaxDepth = 32;

std::uint32_t valueTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::Null: return DatasetValueTypeNull;
    case Kind::Bool: return DatasetValueTypeBool;
    case Kind::Integer: return DatasetValueTypeInt64;
    case Kind::Double: return DatasetValueTypeDouble;
    case Kind::ObjectId: return DatasetValueTypeOID;
    case Kind::DateTime: return DatasetValueTypeDateTime;
    case Kind::Document: return DatasetValueTypeDocument;
    case Kind::Array: return DatasetValueTypeArray;
    case Kind::Text:
    case Kind::Other: return DatasetValueTypeString;
    }
    // Reached only by a kind outside the enumerators, which then counts as text.
    return DatasetValueTypeString;
}

} // namespace

const char *declaredTypeOfValue(std::uint32_t valueType)
{
    switch (valueType) {
    case DatasetValueTypeInt64: return "INTEGER";
    case DatasetValueTypeDouble: return "REAL";
    // A Boolean has no field type of its own in a data source: it is the
    // text true or false, not a number.
    case DatasetValueTypeBool: return "TEXT";
    case DatasetValueTypeDateTime: return "DATETIME";
    // Also takes in object ids and fields for which nothing but null was found.
    default: return "TEXT";
    }
}

bool hasColumnOfValue(std::uint32_t valueType)
{
    return valueType != DatasetValueTypeDocument && valueType != DatasetValueTypeArray;
}

namespace {

void appendQuoted(std::string &out, const std::string &text)
{
    out += '"';
    // The bytes must be unsigned: as signed chars, the bytes of a UTF-8 character would be
    // negative, fall below 0x20 and be escaped one by one.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

void appendJson(std::string &out, const DocumentValue &value)
{
    switch (value.kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += value.boolean ? "true" : "false"; break;
    case Kind::Integer: out += std::to_string(value.integer); break;
    case Kind::Double: {
        // The shortest text that reads back: every digit kept, none added.
        char text[32];
        // to_chars writes no closing NUL, so the text ends at the pointer it returns. 0.1 comes
        // out as 0.1 and 2.0 as 2.
        out.append(text, std::to_chars(text, text + sizeof text, value.number).ptr);
        break;
    }
    case Kind::Other: out += value.text; break; // already JSON
    case Kind::Text:
    case Kind::ObjectId:
    case Kind::DateTime: appendQuoted(out, value.text); break;
    case Kind::Document: {
        out += '{';
        for (std::size_t i = 0; i < value.fields.size(); ++i) {
            if (i)
                out += ", ";
            appendQuoted(out, value.fields[i].first);
            out += ": ";
            appendJson(out, value.fields[i].second);
        }
        out += '}';
        break;
    }
    case Kind::Array: {
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                out += ", ";
            appendJson(out, value.items[i]);
        }
        out += ']';
        break;
    }
    }
}

using Row = std::map<std::string, DocumentValue>;

// One walk over the documents: finds the fields and fills the rows.
class Flattener {
public:
    explicit Flattener(const StructureChoices &choices) : m_choices(choices) {}

    std::vector<Row> document(const DocumentValue &document)
    {
        // Starts with one empty row, so a document without fields still gives a row. No later step
        // drops a row, so the list never becomes empty.
        std::vector<Row> rows(1);
        for (const auto &[key, value] : document.fields)
            rows = place(std::move(rows), key, value, 0);
        return rows;
    }

    std::vector<StructureField> fields() const { return m_fields; }

private:
    const StructureField *chosen(const std::string &path) const
    {
        // The first choice for a path wins. The pointer leads into the caller's choices.
        for (const StructureField &field : m_choices.fields) {
            if (field.path == path)
                return &field;
        }
        return nullptr;
    }

    bool isRemoved(const std::string &path) const
    {
        // The added dot makes the prefix end at a whole name: removing "a" takes out "a" and "a.b"
        // but leaves "ab".
        return std::any_of(m_choices.removed.begin(), m_choices.removed.end(), [&](const std::string &gone) {
            return path == gone || path.rfind(gone + ".", 0) == 0;
        });
    }

    // Notes the field at path: a kind found for it the first time, or a
    // second kind that makes its column text.
    StructureField &note(const std::string &path, Kind original, Kind placed, bool hasColumn)
    {
        for (StructureField &field : m_fields) {
            if (field.path != path)
                continue;
            merge(field.originalType, valueTypeOf(original));
            if (hasColumn) {
                // The path was only an embedded document so far and now holds a value, so its
                // column starts with this value's type. The reverse does not happen: a document
                // found later leaves an existing column in place.
                if (!field.hasColumn) {
                    field.hasColumn = true;
                    field.valueType = valueTypeOf(placed);
                } else {
                    merge(field.valueType, valueTypeOf(placed));
                }
            }
            return field;
        }
        StructureField field;
        field.path = path;
        field.originalType = valueTypeOf(original);
        field.valueType = hasColumn ? valueTypeOf(placed) : valueTypeOf(original);
        field.hasColumn = hasColumn;
        // Only the user's decisions come from the choice; the types are found anew from the
        // documents.
        if (const StructureField *choice = chosen(path)) {
            field.action = choice->action;
            field.enabled = choice->enabled;
            field.added = choice->added;
        }
        m_fields.push_back(field);
        return m_fields.back();
    }

    // Widens type so that it covers found. Null changes nothing and gives way to any other type;
    // integer and double make double in either order; any other mix makes string, which then
    // stays. Integer, null, double ends as double; integer, then a date, as string.
    static void merge(std::uint32_t &type, std::uint32_t found)
    {
        if (found == DatasetValueTypeNull || found == type)
            return;
        if (type == DatasetValueTypeNull)
            type = found;
        else if ((type == DatasetValueTypeInt64 && found == DatasetValueTypeDouble) ||
                 (type == DatasetValueTypeDouble && found == DatasetValueTypeInt64))
            type = DatasetValueTypeDouble;
        else
            type = DatasetValueTypeString;
    }

    // Writes one value into all the rows at hand. original is the kind in the document, which
    // differs from the value's own kind when an array is replaced by its size, an index or an
    // element. A path met twice in one document keeps the later value.
    std::vector<Row> set(std::vector<Row> rows, const std::string &path, const DocumentValue &value, Kind original)
    {
        note(path, original, value.kind, true);
        for (Row &row : rows)
            row[path] = value;
        return rows;
    }

    // Puts the value of key into the rows and returns them, multiplied where an array is unwound.
    // With a = [1, 2] and b = [3, 4] both unwound, a turns one row into two and b each of these
    // into two, giving (1, 3), (1, 4), (2, 3), (2, 4).
    std::vector<Row> place(std::vector<Row> rows, const std::string &key, const DocumentValue &value, int depth,
                           const std::string &prefix = {})
    {
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        if (isRemoved(path))
            return rows;
        if (value.kind == Kind::Document) {
            // Ends the recursion: documents at depths 0 to 31 are opened, one at depth 32 becomes
            // a text cell.
            if (depth >= MaxDepth)
                return set(std::move(rows), path, DocumentValue::ofText(documentJson(value)), Kind::Document);
            // Noted before its children, so that a document stands ahead of its fields in the
            // field list.
            note(path, Kind::Document, Kind::Document, false);
            for (const auto &[child, inner] : value.fields)
                rows = place(std::move(rows), child, inner, depth + 1, path);
            return rows;
        }
        if (value.kind != Kind::Array)
            return set(std::move(rows), path, value, value.kind);
        const StructureField *choice = chosen(path);
        const std::uint32_t action = choice ? choice->action : ChartsDataStructureFieldActionTypeNone;
        switch (action) {
        case ChartsDataStructureFieldActionTypeArrayToSize:
            return set(std::move(rows), path, DocumentValue::ofInteger(std::int64_t(value.items.size())), Kind::Array);
        case ChartsDataStructureFieldActionTypeFirstElementInArray:
        case ChartsDataStructureFieldActionTypeLastElementInArray:
            // There is no element to take, and front or back of an empty list would be undefined.
            // The path still gets a column, of null type until another document settles it.
            if (value.items.empty()) {
                note(path, Kind::Array, Kind::Null, true);
                return rows;
            }
            return element(std::move(rows), path,
                           action == ChartsDataStructureFieldActionTypeFirstElementInArray ? value.items.front()
                                                                                            : value.items.back(),
                           depth);
        case ChartsDataStructureFieldActionTypeUnwindArray:
        case ChartsDataStructureFieldActionTypeArrayToIndex: {
            if (value.items.empty()) {
                // A document with an empty array keeps its row, as one
                // without the field would.
                note(path, Kind::Array, Kind::Null, true);
                return rows;
            }
            std::vector<Row> out;
            for (Row &row : rows) {
                for (std::size_t i = 0; i < value.items.size(); ++i) {
                    // Each element works on its own copy of the row, since the fields it adds must
                    // not reach its siblings, and it may itself grow into several rows through
                    // arrays inside it.
                    std::vector<Row> one{row};
                    if (action == ChartsDataStructureFieldActionTypeArrayToIndex) {
                        // The position takes the array's own column and a document's fields go
                        // beside it: a = [{b: 5}, {b: 6}] gives (a 0, a.b 5) and (a 1, a.b 6). Of
                        // a scalar only the position is kept.
                        one = set(std::move(one), path, DocumentValue::ofInteger(std::int64_t(i)), Kind::Array);
                        if (value.items[i].kind == Kind::Document)
                            one = element(std::move(one), path, value.items[i], depth, false);
                    } else {
                        one = element(std::move(one), path, value.items[i], depth);
                    }
                    for (Row &made : one)
                        out.push_back(std::move(made));
                }
            }
            return out;
        }
        default:
            return set(std::move(rows), path, DocumentValue::ofText(documentJson(value)), Kind::Array);
        }
    }

    // One element of the array at path standing for the array: a document
    // lends its fields, a nested array stays JSON text, a scalar is the value.
    std::vector<Row> element(std::vector<Row> rows, const std::string &path, const DocumentValue &item, int depth,
                             bool noteArray = true)
    {
        if (item.kind == Kind::Document && depth < MaxDepth) {
            if (noteArray)
                note(path, Kind::Array, Kind::Document, false);
            // The fields follow the array's path without an index, so the elements share their
            // columns, and an array inside an element is shaped by the choice for its own path.
            for (const auto &[child, inner] : item.fields)
                rows = place(std::move(rows), child, inner, depth + 1, path);
            return rows;
        }
        // Unwinding [[1, 2], [3]] therefore gives the texts [1, 2] and [3]; a further level is not
        // unwound.
        const DocumentValue placed =
            item.kind == Kind::Array || item.kind == Kind::Document ? DocumentValue::ofText(documentJson(item)) : item;
        return set(std::move(rows), path, placed, Kind::Array);
    }

    // Held by reference: the choices must outlive the Flattener.
    const StructureChoices &m_choices;
    // In the order first met over all documents, with each path once, as note looks a path up
    // before it adds one.
    std::vector<StructureField> m_fields;
};

} // namespace

FlatTable flattenDocuments(const std::vector<DocumentValue> &documents, const StructureChoices &choices)
{
    // One Flattener for all documents, so that a field found in several of them is one column with
    // one merged type.
    Flattener flattener(choices);
    std::vector<Row> rows;
    for (const DocumentValue &document : documents) {
        for (Row &row : flattener.document(document))
            rows.push_back(std::move(row));
    }
    FlatTable table;
    table.fields = flattener.fields();
    for (const StructureField &choice : choices.fields) {
        if (!choice.added)
            continue;
        // The search also sees fields appended by this loop, so a path typed in twice gets a
        // single column.
        const bool found = std::any_of(table.fields.begin(), table.fields.end(),
                                       [&](const StructureField &field) { return field.path == choice.path; });
        if (!found) {
            StructureField field = choice;
            field.originalType = field.valueType = DatasetValueTypeNull;
            field.hasColumn = true;
            table.fields.push_back(field);
        }
    }
    // Has to wait for the last document, which may still turn an integer column into text.
    for (StructureField &field : table.fields)
        field.declaredType = field.hasColumn ? declaredTypeOfValue(field.valueType) : "";
    for (Row &row : rows) {
        std::vector<DocumentValue> cells;
        for (const StructureField &field : table.fields) {
            if (!field.hasColumn)
                continue;
            const auto found = row.find(field.path);
            // Moving is fine because paths are unique in the field list. A cell keeps its own kind
            // even where the column was widened: an integer in a text column is still an integer
            // here.
            cells.push_back(found == row.end() ? DocumentValue() : std::move(found->second));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

bool isValidFieldPath(const std::string &path, std::string &error)
{
    // Must come first, as front and back below need a character to look at.
    if (path.empty()) {
        error = "A field name cannot be empty.";
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        error = "A field name cannot hold a NUL character.";
        return false;
    }
    if (path.front() == '$') {
        error = "A field name cannot begin with \"$\".";
        return false;
    }
    if (path.front() == '.' || path.back() == '.' || path.find("..") != std::string::npos) {
        error = "Each part of a dotted field name must have a name.";
        return false;
    }
    return true;
}

// Differs from documentJson for texts, which get no quotes or escapes here, and for null, which is
// an empty text and not the word null. Numbers and Booleans read the same in both.
std::string documentCellText(const DocumentValue &value)
{
    switch (value.kind) {
    case Kind::Null: return {};
    case Kind::Text:
    case Kind::ObjectId:
    case Kind::DateTime:
    case Kind::Other: return value.text;
    default: return documentJson(value);
    }
}

std::string documentJson(const DocumentValue &value)
{
    std::string out;
    appendJson(out, value);
    return out;
}

} // namespace korlib::workspace
