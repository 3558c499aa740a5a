/*
 * Turns rows of a result store into text to paste elsewhere: SQL INSERT and UPDATE statements,
 * MongoDB shell statements, JSON, or lines separated by tabs or commas. The statement functions
 * branch to the shell's form first when the connection is MongoDB; otherwise they take a dialect
 * for quoting names and a table shape derived from the store, then write cells as SQL literals. A
 * nullopt passes up from a single cell to the whole statement, so that no partial statement comes
 * out. The store is only read, and nothing is kept between calls.
 */
#include "CopyAsText.h"

#include "FieldTypes.h"
#include "SpelledKinds.h"
#include "KorInterface.h"
#include "cloud/CloudHttp.h"
#include "forms/FormJson.h"
#include "sqldialect/SqlDialect.h"
#include "text/Escaping.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

namespace korlib::resultset {

namespace {

// The row id column that SQLite tables opened whole carry first.
constexpr const char *SqliteRowidColumn = "ZELMORA_ROWID";

// What an SQL statement needs to know about the one table it addresses. The ints are column
// indexes in the store, used to read cells; the strings are names in the table, which can differ
// from the names the result displays.
struct TableShape {
    std::string schema;
    std::string table;
    // The table's own columns, by store index, with their names there.
    std::vector<std::pair<int, std::string>> columns;
    // The columns that identify a row, in the same index and name form. Empty when the store has
    // no edit target or the target lists no key columns; updateStatement then falls back to the
    // columns above.
    std::vector<std::pair<int, std::string>> key;
    // When set, the key's name is the bare word rowid, which updateStatement writes without
    // quoting.
    bool keyIsRowid = false;
};

// Works out the table and its writable columns. The store's edit target decides when there is one;
// otherwise the table comes from the columns' origins. Gives nullopt when no table is found or
// none of its columns remains, so callers can count on at least one column.
std::optional<TableShape> shapeOf(const ResultStore &store)
{
    TableShape shape;
    const std::optional<EditTarget> target = store.editTarget();
    if (target) {
        shape.schema = target->schema;
        shape.table = target->table;
        shape.keyIsRowid = target->keyIsRowid;
    } else {
        // The first column that has an origin table decides, and the loop stops there. In a join
        // whose columns come from a, b, a, the shape is that of a, and the filter below drops the
        // column of b.
        for (int i = 0; i < store.columnCount() && shape.table.empty(); ++i) {
            shape.schema = store.column(i).originSchema;
            shape.table = store.column(i).originTable;
        }
    }
    if (shape.table.empty())
        return std::nullopt;
    std::set<std::string> seen;
    // An expression such as a count has no origin column and cannot be assigned to, so it is
    // skipped along with columns of other tables and the row id.
    for (int i = 0; i < store.columnCount(); ++i) {
        const ResultColumn &column = store.column(i);
        if (column.originTable != shape.table || column.originSchema != shape.schema ||
            column.displayName == SqliteRowidColumn || column.originColumn.empty())
            continue;
        // With a target, the columns a post writes; the others are row ids
        // or generated.
        if (target && !column.editable)
            continue;
        // A table column selected twice is kept at its first place: for the origins id, name, id
        // the shape holds indexes 0 and 1. Naming a column twice in an INSERT list or a SET clause
        // is an error in SQL.
        if (seen.insert(column.originColumn).second)
            shape.columns.emplace_back(i, column.originColumn);
    }
    // Key columns are taken as the target lists them, without the filters above. A row id or a
    // generated column can therefore identify the row in a WHERE clause although it is not among
    // the columns written.
    if (target) {
        for (int k : target->keyColumns)
            shape.key.emplace_back(k, target->keyIsRowid ? std::string("rowid") : store.column(k).originColumn);
    }
    if (shape.columns.empty())
        return std::nullopt;
    return shape;
}

// One cell as an SQL literal for the store's connection type. Absent cells are written as NULL,
// since a column in the list needs a value. Numbers use the full text, so a real with the value 2
// is written 2.0.
std::optional<std::string> literal(const ResultStore &store, std::int32_t row, int column)
{
    const CellView cell = store.cell(row, column);
    switch (cell.kind) {
    case CellKind::Null:
    case CellKind::Absent: return std::string("NULL");
    case CellKind::Integer:
    case CellKind::Float: return cellText(cell, TextForm::Full);
    case CellKind::Blob: return byteArrayLiteral(cell.bytes, store.connType());
    case CellKind::Text: {
        const std::optional<std::string> escaped = escapeString(cell.bytes, store.connType());
        // Text that cannot be escaped for this connection must not go between quotes as it is;
        // nullopt makes the callers give up the whole statement.
        if (!escaped)
            return std::nullopt;
        return "'" + *escaped + "'";
    }
    }
    return std::nullopt;
}

// Schema and table are quoted separately. Quoted as one string, the dot would become part of the
// name.
std::string tableName(const sql::SqlDialect &dialect, const TableShape &shape)
{
    const std::string table = dialect.quoteIdentifier(shape.table);
    return shape.schema.empty() ? table : dialect.quoteIdentifier(shape.schema) + "." + table;
}

// The parenthesised values of one row. It walks the shape's columns in the same order as
// columnList, and the two must stay in step: an INSERT matches names and values by position alone.
std::optional<std::string> valuesOf(const ResultStore &store, const TableShape &shape, std::int32_t row)
{
    std::string out = "(";
    for (std::size_t i = 0; i < shape.columns.size(); ++i) {
        const std::optional<std::string> value = literal(store, row, shape.columns[i].first);
        if (!value)
            return std::nullopt;
        out += (i ? ", " : "") + *value;
    }
    return out + ")";
}

std::string columnList(const sql::SqlDialect &dialect, const TableShape &shape)
{
    std::string out = "(";
    for (std::size_t i = 0; i < shape.columns.size(); ++i)
        out += (i ? ", " : "") + dialect.quoteIdentifier(shape.columns[i].second);
    return out + ")";
}

bool rowInRange(const ResultStore &store, std::int32_t row) { return row >= 0 && row < store.rowCount(); }

// Quotes a value for a separated line when it contains the separator, a double quote or a line
// break. Inner quotes are doubled: a"b becomes "a""b". With tabs as separator a comma needs no
// quotes, so 1,5 stays as it is.
std::string separated(const std::string &value, char separator)
{
    if (value.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// A quoted string for JSON and for the shell alike, using the MongoDB escaping. A text that cannot
// be escaped becomes the empty string "", so unlike literal this does not report failure to its
// caller.
std::string jsonString(std::string_view text)
{
    return "\"" + escapeString(text, libkorInterface::ccMONGODB).value_or(std::string()) + "\"";
}

std::string jsonValue(const ResultStore &store, std::int32_t row, int column)
{
    const CellView cell = store.cell(row, column);
    switch (cell.kind) {
    case CellKind::Null:
    case CellKind::Absent: return "null";
    case CellKind::Integer: return cellText(cell, TextForm::Full);
    case CellKind::Float: {
        const std::string text = cellText(cell, TextForm::Full);
        // JSON has no number for infinity or NaN, so these three texts are written as strings to
        // keep the output parseable.
        return (text == "Inf" || text == "-Inf" || text == "NaN") ? jsonString(text) : text;
    }
    case CellKind::Text:
    case CellKind::Blob: return jsonString(cellText(cell, TextForm::Full));
    }
    return "null";
}

// --- MongoDB: the shell's statements for the collection the rows come from ---

bool isNumberText(std::string_view text)
{
    double number = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: 12 and -1.5e3 pass, while 12a, +12 and 12 followed by a
    // blank do not. A value outside the range of a double, such as 1e999, fails as well.
    return !text.empty() && failed == std::errc() && end == text.data() + text.size();
}

} // namespace

// Recognises an extended JSON object by its first key and writes the shell's constructor or
// literal for it. Apart from code with a scope the object must have exactly one member, so an
// ordinary document that happens to contain such a key is not mistaken for one. Members of the
// wrong type give nullopt, and the caller then chooses another spelling.
std::optional<std::string> extendedShellSpelling(const forms::json::Value &extended)
{
    const forms::json::Value *value = &extended;
    using Type = forms::json::Value::Type;
    if (value->type != Type::Object || value->keys.empty())
        return std::nullopt;
    // Keys and items are parallel lists, so the index of a key is the index of its value. The
    // first match counts if a key is repeated.
    const auto member = [](const forms::json::Value &object, std::string_view key) -> const forms::json::Value * {
        for (std::size_t i = 0; i < object.keys.size(); ++i)
            if (object.keys[i] == key)
                return &object.items[i];
        return nullptr;
    };
    const auto stringOf = [&](const forms::json::Value &object, std::string_view key) -> std::optional<std::string> {
        const forms::json::Value *found = member(object, key);
        if (!found || found->type != Type::String)
            return std::nullopt;
        return found->text;
    };
    const std::string &kind = value->keys.front();
    const std::size_t members = value->keys.size();
    // The scope is accepted only as the second member, which is why it can be read by position
    // below.
    if (kind == "$code" && (members == 1 || (members == 2 && value->keys[1] == "$scope"))) {
        const std::optional<std::string> code = stringOf(*value, "$code");
        if (!code)
            return std::nullopt;
        if (members == 1)
            return "Code(" + jsonString(*code) + ")";
        const forms::json::Value &scope = value->items[1];
        if (scope.type != Type::Object)
            return std::nullopt;
        return "Code(" + jsonString(*code) + ", " + forms::json::writeCompact(scope) + ")";
    }
    if (members != 1)
        return std::nullopt;
    const forms::json::Value &body = value->items.front();
    if (kind == "$regularExpression" && body.type == Type::Object) {
        const std::optional<std::string> pattern = stringOf(body, "pattern"), options = stringOf(body, "options");
        if (!pattern || !options)
            return std::nullopt;
        // A literal between slashes: a slash of the pattern is escaped
        // where it is not already, a line break written as its escape, and
        // the empty pattern as the one that matches everything alike.
        std::string literal = "/";
        // True while the previous character is a backslash that itself escapes the next one. The
        // pattern a/b gives /a\/b/, and a\/b gives the same because its slash is escaped already.
        // After two backslashes the flag is false again, so a slash following them does get its
        // own.
        bool escaped = false;
        for (const char c : *pattern) {
            if (c == '\n' || c == '\r') {
                // If a backslash was just written, it serves as the start of this escape. Adding
                // another would make an escaped backslash followed by a plain n or r.
                literal += escaped ? "" : "\\";
                literal += c == '\n' ? 'n' : 'r';
                escaped = false;
                continue;
            }
            if (c == '/' && !escaped)
                literal += '\\';
            literal += c;
            escaped = c == '\\' && !escaped;
        }
        // Two slashes with nothing between them would start a comment in JavaScript.
        if (pattern->empty())
            literal += "(?:)";
        return literal + "/" + *options;
    }
    if (kind == "$timestamp" && body.type == Type::Object) {
        const forms::json::Value *t = member(body, "t"), *i = member(body, "i");
        if (!t || !i || t->type != Type::Number || i->type != Type::Number)
            return std::nullopt;
        // The numbers go out as they were spelled in the JSON, without a conversion: t 5 and i 1
        // give Timestamp(5, 1).
        return "Timestamp(" + t->text + ", " + i->text + ")";
    }
    if (kind == "$numberDecimal" && body.type == Type::String)
        return "NumberDecimal(" + jsonString(body.text) + ")";
    if (kind == "$symbol" && body.type == Type::String)
        return jsonString(body.text); // the shell has no symbols: their text
    if (kind == "$dbPointer" && body.type == Type::Object) {
        const std::optional<std::string> ref = stringOf(body, "$ref");
        const forms::json::Value *id = member(body, "$id");
        const std::optional<std::string> oid = id && id->type == Type::Object ? stringOf(*id, "$oid") : std::nullopt;
        if (!ref || !oid)
            return std::nullopt;
        return "DBPointer(" + jsonString(*ref) + ", ObjectId(" + jsonString(*oid) + "))";
    }
    return std::nullopt;
}

namespace {

// The shell's spelling of a value the driver reads as the extended JSON of
// its kind (code with a scope, a symbol, a DB pointer); nullopt for any
// other text. Only the driver's own spelling counts ("{ \"$" opens it), so
// that a string typed like one stays a string.
std::optional<std::string> extendedShellValue(const std::string &text)
{
    // This cheap prefix test spares ordinary strings the JSON parser, which matters because
    // shellValue can come here for each plain text cell.
    if (text.rfind("{ \"$", 0) != 0)
        return std::nullopt;
    const std::optional<forms::json::Value> value = forms::json::parse(text);
    return value ? extendedShellSpelling(*value) : std::nullopt;
}

// A value in the shell's spelling, which keeps its kind: ObjectId, ISODate,
// BinData, UUID, MinKey and MaxKey for what JSON has no literal for.
std::string shellValue(const ResultStore &store, std::int32_t row, int column)
{
    const CellView cell = store.cell(row, column);
    const TCMDatasetValueType type = store.valueType(row, column);
    const std::string text(cell.bytes);
    switch (cell.kind) {
    case CellKind::Null:
    case CellKind::Absent: return "null";
    case CellKind::Integer:
        if (store.column(column).fieldType == FieldType::Bool)
            return cell.integer != 0 ? "true" : "false";
        // The shell reads a bare number as a double, which is exact only up to 2^53. Beyond 32
        // bits the number is therefore passed as a string: 3000000000 becomes
        // NumberLong("3000000000").
        if (cell.integer < INT32_MIN || cell.integer > INT32_MAX)
            return "NumberLong(\"" + std::to_string(cell.integer) + "\")";
        return std::to_string(cell.integer);
    case CellKind::Float: {
        const std::string number = cellText(cell, TextForm::Full);
        return isNumberText(number) ? number : (number == "-Inf" ? "-Infinity" : number == "Inf" ? "Infinity" : "NaN");
    }
    case CellKind::Blob: {
        // UUID() takes 16 bytes in hexadecimal; the hyphens go before bytes 4, 6, 8 and 10, which
        // gives groups of 8, 4, 4, 4 and 12 digits. A value of this type with another length is
        // written as BinData below.
        if (type == libkorInterface::DatasetValueTypeUUID && text.size() == 16) {
            static const char *hex = "0123456789abcdef";
            std::string uuid;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (i == 4 || i == 6 || i == 8 || i == 10)
                    uuid += '-';
                uuid += hex[std::uint8_t(text[i]) >> 4];
                uuid += hex[std::uint8_t(text[i]) & 15];
            }
            return "UUID(\"" + uuid + "\")";
        }
        // The BSON binary subtype that belongs to the value type, so that pasting the statement
        // stores the same kind of binary data; 0 is the generic one.
        const int subtype = type == libkorInterface::DatasetValueTypeFunction ? 1
                            : type == libkorInterface::DatasetValueTypeUUID   ? 4
                            : type == libkorInterface::DatasetValueTypeMD5    ? 5
                            : type == libkorInterface::DatasetValueTypeUser   ? 128
                                                                              : 0;
        return "BinData(" + std::to_string(subtype) + ", \"" + cloud::toBase64(text) + "\")";
    }
    case CellKind::Text: break;
    }
    // From here on the cell is text, and the value type tells what it stands for. A case whose
    // text does not fit its type breaks out instead of returning, and ends as a date or a quoted
    // string below.
    switch (type) {
    case libkorInterface::DatasetValueTypeDocument:
    case libkorInterface::DatasetValueTypeArray: return text; // JSON already
    case libkorInterface::DatasetValueTypeOID: return "ObjectId(" + jsonString(text) + ")";
    case libkorInterface::DatasetValueTypeMinKey: return "MinKey()";
    case libkorInterface::DatasetValueTypeMaxKey: return "MaxKey()";
    case libkorInterface::DatasetValueTypeBool:
        if (text == "true" || text == "false")
            return text;
        break;
    case libkorInterface::DatasetValueTypeInt64:
        // A bare number would be the shell's double.
        if (isNumberText(text))
            return "NumberLong(" + jsonString(text) + ")";
        break;
    case libkorInterface::DatasetValueTypeInt32:
    case libkorInterface::DatasetValueTypeDouble:
        if (isNumberText(text))
            return text;
        break;
    case libkorInterface::DatasetValueTypeCode:
    case libkorInterface::DatasetValueTypeRegex:
    case libkorInterface::DatasetValueTypeTimestamp:
    case libkorInterface::DatasetValueTypeDecimal128:
        if (const std::optional<forms::json::Value> extended = spelled::extendedJson(type, text))
            if (std::optional<std::string> shell = extendedShellSpelling(*extended))
                return *shell;
        break;
    case libkorInterface::DatasetValueTypeDefault:
    case libkorInterface::DatasetValueTypeString:
        // Not one the user wrote as a string.
        if (store.keptValueType(row, column) != libkorInterface::DatasetValueTypeString)
            if (std::optional<std::string> shell = extendedShellValue(text))
                return *shell;
        break;
    default: break;
    }
    // A date is known by its value type or, failing that, by the type of its column. The second
    // test leaves out a value kept as a string, which would otherwise change its kind when pasted.
    if (type == libkorInterface::DatasetValueTypeDateTime ||
        (store.column(column).fieldType == FieldType::DateTime && store.keptValueType(row, column) != libkorInterface::DatasetValueTypeString)) {
        std::string iso = text;
        // 2024-01-02 03:04:05 becomes 2024-01-02T03:04:05Z. A bare date has ten characters, so
        // neither the T nor the Z is added to it.
        if (iso.size() > 10 && iso[10] == ' ')
            iso[10] = 'T';
        return "ISODate(" + jsonString(iso + (iso.size() > 10 && iso.back() != 'Z' ? "Z" : "")) + ")";
    }
    return jsonString(text);
}

// The document of a row: its fields but the ones it lacks; the key field
// left out with withoutKey.
std::string shellDocument(const ResultStore &store, std::int32_t row, int withoutKey)
{
    std::string out;
    for (int column = 0; column < store.columnCount(); ++column) {
        if (column == withoutKey || store.cell(row, column).kind == CellKind::Absent)
            continue;
        out += (out.empty() ? "" : ", ") + jsonString(store.column(column).name) + ": " + shellValue(store, row, column);
    }
    return out.empty() ? "{}" : "{ " + out + " }";
}

// The shell expression for the collection. The name goes in as a string argument rather than after
// a dot, so names with blanks, hyphens or dots work too. Needs an edit target with a table name;
// column origins are not consulted as they are in shapeOf.
std::optional<std::string> collectionOf(const ResultStore &store)
{
    const std::optional<EditTarget> target = store.editTarget();
    if (!target || target->table.empty())
        return std::nullopt;
    return "db.getCollection(" + jsonString(target->table) + ")";
}

// The index of the first key column, or -1 when there is no target or no key.
int keyColumnOf(const ResultStore &store)
{
    const std::optional<EditTarget> target = store.editTarget();
    return target && !target->keyColumns.empty() ? target->keyColumns.front() : -1;
}

std::optional<std::string> mongoInserts(const ResultStore &store, const std::vector<std::int32_t> &rows, bool many)
{
    const std::optional<std::string> collection = collectionOf(store);
    if (!collection)
        return std::nullopt;
    std::vector<std::string> documents;
    for (std::int32_t row : rows)
        if (rowInRange(store, row))
            documents.push_back(shellDocument(store, row, -1));
    // The single form uses the first row in range. With no such row the result is an empty string,
    // while nullopt is reserved for a missing collection.
    if (!many)
        return documents.empty() ? std::string() : *collection + ".insertOne(" + documents.front() + ");";
    std::string out = *collection + ".insertMany([";
    for (std::size_t i = 0; i < documents.size(); ++i)
        out += (i ? ", " : "") + documents[i];
    return out + "]);";
}

std::optional<std::string> mongoUpdate(const ResultStore &store, std::int32_t row)
{
    const std::optional<std::string> collection = collectionOf(store);
    const int key = keyColumnOf(store);
    if (!collection || key < 0 || !rowInRange(store, row))
        return std::nullopt;
    // The key goes into the filter and is left out of the $set document, so the statement finds
    // the document by its key without assigning that field. Without a key there is no statement,
    // unlike the SQL form, which can compare the other columns.
    const std::string filter = "{ " + jsonString(store.column(key).name) + ": " + shellValue(store, row, key) + " }";
    return *collection + ".updateOne(" + filter + ", { $set: " + shellDocument(store, row, key) + " });";
}

} // namespace

std::optional<std::string> insertStatement(const ResultStore &store, std::int32_t row)
{
    if (store.connType() == libkorInterface::ccMONGODB)
        return mongoInserts(store, {row}, false);
    // A batch of one gives a single statement. A row out of range yields an empty string here, not
    // nullopt.
    return insertStatements(store, {row}, 1);
}

// Rows out of range are dropped before batching, so they leave no gaps in a batch. One cell
// without a literal fails the whole call, even if other rows could be written.
std::optional<std::string> insertStatements(const ResultStore &store, const std::vector<std::int32_t> &rows,
                                            std::int64_t batchSize)
{
    if (store.connType() == libkorInterface::ccMONGODB)
        return mongoInserts(store, rows, true);
    const sql::SqlDialect *dialect = sql::dialectFor(store.connType());
    const std::optional<TableShape> shape = shapeOf(store);
    if (!dialect || !shape)
        return std::nullopt;
    std::vector<std::string> values;
    for (std::int32_t row : rows) {
        if (!rowInRange(store, row))
            continue;
        std::optional<std::string> one = valuesOf(store, *shape, row);
        if (!one)
            return std::nullopt;
        values.push_back(std::move(*one));
    }
    // A batch size of zero or less puts the rows into one statement. Five rows with a size of 2
    // give three statements, holding 2, 2 and 1 rows, separated by line breaks.
    const std::size_t batch = batchSize > 0 ? std::size_t(batchSize) : std::max<std::size_t>(values.size(), 1);
    const std::string head = "INSERT INTO " + tableName(*dialect, *shape) + " " + columnList(*dialect, *shape) + " VALUES ";
    std::string out;
    for (std::size_t i = 0; i < values.size(); i += batch) {
        if (!out.empty())
            out += "\n";
        out += head;
        for (std::size_t k = i; k < std::min(values.size(), i + batch); ++k)
            out += (k > i ? ", " : "") + values[k];
        out += ";";
    }
    return out;
}

std::optional<std::string> updateStatement(const ResultStore &store, std::int32_t row)
{
    if (store.connType() == libkorInterface::ccMONGODB)
        return mongoUpdate(store, row);
    const sql::SqlDialect *dialect = sql::dialectFor(store.connType());
    const std::optional<TableShape> shape = shapeOf(store);
    // A row out of range gives nullopt, where insertStatements would skip it: an update has
    // nothing to say without its row.
    if (!dialect || !shape || !rowInRange(store, row))
        return std::nullopt;
    std::string set;
    // SET and WHERE take their values from the same cells, so the statement describes the row as
    // the store shows it and is a starting point for editing.
    for (const auto &[column, name] : shape->columns) {
        const std::optional<std::string> value = literal(store, row, column);
        if (!value)
            return std::nullopt;
        set += (set.empty() ? "" : ", ") + dialect->quoteIdentifier(name) + " = " + *value;
    }
    // Without a key the row is found by every value it has.
    const auto &where = shape->key.empty() ? shape->columns : shape->key;
    std::string condition;
    for (const auto &[column, name] : where) {
        const std::optional<std::string> value = literal(store, row, column);
        if (!value)
            return std::nullopt;
        const std::string target = shape->keyIsRowid ? name : dialect->quoteIdentifier(name);
        // In SQL a comparison with = NULL is not true for any row, hence IS NULL. The test cannot
        // confuse a text cell that reads NULL, because literal puts that one in quotes.
        condition += (condition.empty() ? "" : " AND ") + target +
                     (*value == "NULL" ? std::string(" IS NULL") : " = " + *value);
    }
    return "UPDATE " + tableName(*dialect, *shape) + " SET " + set + " WHERE " + condition + ";";
}

// Writes the chosen cells as JSON or as separated lines. Indexes out of range are dropped first;
// the rest keep the caller's order, and one given twice appears twice.
std::string copyAsData(const ResultStore &store, CopyFormat format, const std::vector<int> &columns,
                       const std::vector<std::int32_t> &records, bool includeFieldName, bool includeData)
{
    std::vector<int> used;
    for (int column : columns)
        if (column >= 0 && column < store.columnCount())
            used.push_back(column);
    std::vector<std::int32_t> rows;
    for (std::int32_t row : records)
        if (rowInRange(store, row))
            rows.push_back(row);

    if (format == CopyFormat::Json) {
        // Without names a row is a list of values, not an object.
        const char *open = includeFieldName ? "{" : "[";
        const char *close = includeFieldName ? "}" : "]";
        std::string out = "[";
        // Two rows of one column a give a list with one object per line, such as {"a": 1}. Names
        // without data give a flat list of the names, and neither of them gives [].
        if (includeData) {
            for (std::size_t r = 0; r < rows.size(); ++r) {
                out += std::string(r ? ",\n  " : "\n  ") + open;
                for (std::size_t c = 0; c < used.size(); ++c) {
                    out += c ? ", " : "";
                    if (includeFieldName)
                        out += jsonString(store.column(used[c]).displayName) + ": ";
                    out += jsonValue(store, rows[r], used[c]);
                }
                out += close;
            }
            if (!rows.empty())
                out += "\n";
        } else if (includeFieldName) {
            for (std::size_t c = 0; c < used.size(); ++c)
                out += (c ? ", " : "") + jsonString(store.column(used[c]).displayName);
        }
        return out + "]";
    }

    // Every format other than Json and Tabs is separated by commas.
    const char separator = format == CopyFormat::Tabs ? '\t' : ',';
    std::string out;
    // Each line ends in CR LF, the last one too. The header and the data rows share this function,
    // so a column name containing the separator is quoted like a value.
    const auto line = [&](const std::vector<std::string> &values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            out += (i ? std::string(1, separator) : std::string()) + separated(values[i], separator);
        out += "\r\n";
    };
    if (includeFieldName && !used.empty()) {
        std::vector<std::string> names;
        for (int column : used)
            names.push_back(store.column(column).displayName);
        line(names);
    }
    // Without a usable column nothing is written; otherwise every row would add an empty line.
    if (includeData && !used.empty())
        for (std::int32_t row : rows) {
            std::vector<std::string> values;
            for (int column : used)
                values.push_back(store.text(row, column, TextForm::Full));
            line(values);
        }
    return out;
}

} // namespace korlib::resultset
