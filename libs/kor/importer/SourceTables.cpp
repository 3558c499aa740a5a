#include "SourceTables.h"

#include "SourceText.h"
#include "TextStream.h"
#include "Workbook.h"
#include "drivers/OdbcDriver.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace korlib::importer {

namespace {

// The rows of a text file, read from it as they are asked for.
class FileRows : public RowSource {
public:
    FileRows(std::unique_ptr<TextStream> stream, const FileReadSettings &settings)
        : m_size(stream->fileSize()),
          m_reader(std::move(stream), settings.layout, RecordReader::OpenQualifierSpot::Untold), m_settings(settings)
    {
        const std::uint32_t first = std::max<std::uint32_t>(settings.firstDataRow, 1);
        Record record;
        // Rows before the first data row are skipped; the field-name row
        // among them names the columns.
        while (m_line + 1 < first && m_reader.next(record)) {
            ++m_line;
            if (m_line == settings.fieldNameRow)
                for (const Field &field : record)
                    m_columns.push_back(field.text);
        }
        // The first data row gives the width.
        if (m_reader.next(record)) {
            ++m_line;
            m_first = std::move(record);
        }
        const std::size_t width = m_first ? m_first->size() : 0;
        for (std::size_t i = m_columns.size(); i < width; ++i)
            m_columns.push_back("Field" + std::to_string(i + 1));
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].empty())
                m_columns[i] = "Field" + std::to_string(i + 1);
    }

    bool next(Row &row) override
    {
        while (take(&m_record)) {
            // A blank line (the last line break of a file, say) is no row.
            if (blank(isBlank(m_record)))
                continue;
            row.resize(m_columns.size());
            // The texts move into the row: a long one hands its memory
            // over and takes the row's old memory back, a short one is
            // copied where it stands (swapping short texts costs more).
            // Either way the row's and the record's texts keep their memory
            // from row to row.
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i < m_record.size() && !m_record[i].isNull()) {
                    if (!row[i])
                        row[i].emplace();
                    *row[i] = std::move(m_record[i].text);
                } else {
                    row[i].reset();
                }
            }
            return true;
        }
        return false;
    }

    bool skip() override
    {
        while (take(nullptr))
            if (!blank(m_skippedBlank))
                return true;
        return false;
    }

    std::optional<Reach> reach() const override
    {
        return Reach{std::min(m_reader.sourceBytesRead(), m_size), m_size};
    }

private:
    // The next record of the data rows, into record (nil: passed over);
    // false after the last.
    bool take(Record *record)
    {
        if (m_done)
            return false;
        if (m_first) {
            if (record)
                *record = std::move(*m_first);
            else
                m_skippedBlank = isBlank(*m_first);
            m_first.reset();
        } else {
            const bool read = record ? m_reader.next(*record) : m_reader.skip(m_skippedBlank);
            if (!read) {
                m_failure = m_reader.failure();
                m_done = true;
                return false;
            }
            ++m_line;
        }
        if (m_settings.lastDataRow && m_line > m_settings.lastDataRow) {
            m_done = true;
            return false;
        }
        return true;
    }
    bool blank(bool oneEmptyField) const { return oneEmptyField && m_columns.size() != 1; }

    std::uint64_t m_size;
    RecordReader m_reader;
    FileReadSettings m_settings;
    std::uint32_t m_line = 0;
    std::optional<Record> m_first;
    Record m_record;
    bool m_skippedBlank = false;
    bool m_done = false;
};

// The kind of value a database column of this type holds; nullopt when the
// type tells nothing.
std::optional<korimport::ImportValueKind> declaredKindOf(libkorInterface::TCMDatasetFieldType type)
{
    namespace F = resultset::FieldType;
    switch (type) {
    case F::Default: return std::nullopt;
    case F::Int:
    case F::UInt:
    case F::Int64:
    case F::UInt64: return korimport::ValueInteger;
    case F::Double:
    case F::Float: return korimport::ValueDecimal;
    case F::Date: return korimport::ValueDate;
    case F::Time:
    case F::TimeWithTimeZone: return korimport::ValueTime;
    case F::DateTime:
    case F::DateTimeWithTimeZone: return korimport::ValueDateTime;
    default: return korimport::ValueText;
    }
}

class StoreRows : public RowSource {
public:
    explicit StoreRows(std::unique_ptr<resultset::ResultStore> store) : m_store(std::move(store))
    {
        for (int c = 0; c < m_store->columnCount(); ++c)
            m_columns.push_back(m_store->column(c).name);
        // A database declares its columns' types; they decide, as a typed
        // file's do. A column of a type that tells nothing (a computed one)
        // leaves every column to its values.
        std::vector<korimport::ImportValueKind> kinds;
        std::vector<DecimalDigits> digits(std::size_t(m_store->columnCount()));
        for (int c = 0; c < m_store->columnCount(); ++c) {
            const resultset::ResultColumn &column = m_store->column(c);
            const std::optional<korimport::ImportValueKind> kind = declaredKindOf(column.fieldType);
            if (!kind)
                return;
            kinds.push_back(*kind);
            // An exact decimal of the digits it declares, as a typed file's,
            // widened to its values' own: a driver may declare digits the
            // column does not keep to (PostgreSQL's gives a numeric of no
            // declared digits as numeric(28,6)).
            if (*kind != korimport::ValueDecimal || column.precision <= 0)
                continue;
            DecimalDigits &held = digits[std::size_t(c)];
            held = {column.precision, column.scale, false, column.precision <= 15};
            for (std::int32_t r = 0; r < m_store->rowCount(); ++r) {
                if (m_store->isNull(r, c))
                    continue;
                const std::string text = m_store->text(r, c, resultset::TextForm::Display);
                const korimport::ImportValueKind valueKind = valueKindOf(text, '.');
                if (valueKind == korimport::ValueInteger || valueKind == korimport::ValueDecimal)
                    held = widerDigits(held, decimalDigitsOf(text, '.'));
            }
        }
        m_declaredKinds = std::move(kinds);
        m_declaredDigits = std::move(digits);
    }
    bool next(Row &row) override
    {
        if (m_row >= m_store->rowCount())
            return false;
        row.assign(m_columns.size(), std::nullopt);
        for (int c = 0; c < m_store->columnCount(); ++c)
            if (!m_store->isNull(m_row, c))
                row[std::size_t(c)] = m_store->text(m_row, c, resultset::TextForm::Display);
        ++m_row;
        return true;
    }
    std::optional<std::uint64_t> rowCount() const override { return std::uint64_t(m_store->rowCount()); }

private:
    std::unique_ptr<resultset::ResultStore> m_store;
    std::int32_t m_row = 0;
};

// The rows of a sheet, with the same rows for names and data as a text file,
// read from the workbook as they are asked for.
class SheetRows : public RowSource {
public:
    SheetRows(std::unique_ptr<Workbook> book, std::unique_ptr<Workbook::SheetReader> reader, std::string sheet,
              const Workbook::Cells &names, std::size_t width, const FileReadSettings &settings)
        : m_book(std::move(book)), m_reader(std::move(reader)), m_sheet(std::move(sheet)), m_settings(settings)
    {
        for (const auto &cell : names)
            m_columns.push_back(cell.value_or(std::string()));
        m_columns.resize(width);
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].empty())
                m_columns[i] = "Field" + std::to_string(i + 1);
    }

    bool next(Row &row) override
    {
        const std::uint64_t first = std::max<std::uint32_t>(m_settings.firstDataRow, 1);
        Workbook::Cells cells;
        std::string error;
        while (!m_settings.lastDataRow || m_number < m_settings.lastDataRow) {
            if (!m_reader->next(cells, error)) {
                if (!error.empty())
                    m_failure = "The sheet \"" + m_sheet + "\" cannot be read: " + error + ".";
                return false;
            }
            ++m_number;
            // A row without a value is no row.
            if (m_number < first ||
                std::none_of(cells.begin(), cells.end(), [](const auto &cell) { return cell.has_value(); }))
                continue;
            row.assign(std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
            row.resize(m_columns.size());
            return true;
        }
        return false;
    }

private:
    std::unique_ptr<Workbook> m_book;
    std::unique_ptr<Workbook::SheetReader> m_reader;
    std::string m_sheet;
    FileReadSettings m_settings;
    std::uint64_t m_number = 0;
};

// What the first pass over a sheet finds.
struct SheetScan {
    std::size_t width = 0;
    Workbook::Cells names;
};

std::optional<SheetScan> scanSheet(const Workbook &book, const std::string &sheet, std::uint32_t fieldNameRow,
                                   std::string &error)
{
    std::unique_ptr<Workbook::SheetReader> reader = book.openSheet(sheet, error);
    if (!reader)
        return std::nullopt;
    SheetScan scan;
    Workbook::Cells cells;
    std::uint64_t number = 0;
    error.clear();
    if (fieldNameRow == 0)
        reader->skipValues();
    while (reader->next(cells, error)) {
        ++number;
        scan.width = std::max(scan.width, cells.size());
        if (scan.width > MaxImportColumns) {
            error = "it has more than " + std::to_string(MaxImportColumns) + " columns, more than can be imported";
            break;
        }
        if (number == fieldNameRow) {
            scan.names = std::move(cells);
            reader->skipValues();
        }
    }
    if (!error.empty()) {
        error = "The sheet \"" + sheet + "\" cannot be read: " + error + ".";
        return std::nullopt;
    }
    return scan;
}

// The file as it is now (its size and time of change), the sheet and the
// field-name row; empty when the file cannot be looked at.
std::string sheetScanKey(const std::string &path, const std::string &sheet, std::uint32_t fieldNameRow)
{
    const std::string version = fileVersionKey(path);
    return version.empty() ? version : version + '\n' + sheet + '\n' + std::to_string(fieldNameRow);
}

// The last few first passes, for any thread.
class SheetScans {
public:
    std::optional<SheetScan> find(const std::string &key)
    {
        std::lock_guard locker(m_lock);
        for (const auto &[kept, scan] : m_kept)
            if (kept == key)
                return scan;
        return std::nullopt;
    }
    void keep(const std::string &key, const SheetScan &scan)
    {
        std::lock_guard locker(m_lock);
        if (m_kept.size() >= 4)
            m_kept.erase(m_kept.begin());
        m_kept.emplace_back(key, scan);
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<std::string, SheetScan>> m_kept;
};

SheetScans &sheetScans()
{
    static SheetScans scans;
    return scans;
}

} // namespace

std::unique_ptr<RowSource> openWorkbookSheet(const std::string &path, const std::string &sheet,
                                             const FileReadSettings &settings, std::string &error)
{
    std::unique_ptr<Workbook> book = Workbook::open(path, error);
    if (!book)
        return nullptr;
    // A first pass finds the widest row and the field names; the rows come
    // from a second, as they are asked for. The first pass is kept for the
    // same file as it is, since the pages of the wizard open a sheet again
    // and again.
    const std::string key = sheetScanKey(path, sheet, settings.fieldNameRow);
    std::optional<SheetScan> scanned = key.empty() ? std::nullopt : sheetScans().find(key);
    if (!scanned) {
        scanned = scanSheet(*book, sheet, settings.fieldNameRow, error);
        if (!scanned)
            return nullptr;
        if (!key.empty())
            sheetScans().keep(key, *scanned);
    }
    std::unique_ptr<Workbook::SheetReader> reader = book->openSheet(sheet, error);
    if (!reader)
        return nullptr;
    return std::make_unique<SheetRows>(std::move(book), std::move(reader), sheet, scanned->names, scanned->width,
                                       settings);
}

std::optional<std::string> fileText(const std::string &path, std::uint32_t codePage, std::string &error)
{
    const std::optional<std::string> bytes = readSourceFile(path, error);
    if (!bytes)
        return std::nullopt;
    return toUtf8(*bytes, codePage, error);
}

std::unique_ptr<RowSource> openFileTable(const std::string &path, const FileReadSettings &settings, std::string &error)
{
    std::unique_ptr<TextStream> stream = TextStream::open(path, settings.codePage, error);
    if (!stream)
        return nullptr;
    return std::make_unique<FileRows>(std::move(stream), settings);
}

OdbcConnectionParts splitOdbcPassword(const std::string &connectionString)
{
    OdbcConnectionParts parts;
    std::size_t at = 0;
    while (at < connectionString.size()) {
        // One attribute: key=value or key={value with ;}, up to its ';'.
        const std::size_t equals = connectionString.find('=', at);
        std::size_t end = connectionString.find(';', at);
        if (equals != std::string::npos && (end == std::string::npos || equals < end) &&
            connectionString.compare(equals + 1, 1, "{") == 0) {
            std::size_t close = equals + 1;
            for (;;) {
                close = connectionString.find('}', close + 1);
                if (close == std::string::npos || connectionString.compare(close + 1, 1, "}") != 0)
                    break;
                ++close; // "}}" stands for a brace
            }
            end = close == std::string::npos ? std::string::npos : connectionString.find(';', close);
        }
        const std::string attribute =
            connectionString.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? connectionString.size() : end + 1;
        std::string key = attribute.substr(0, attribute.find('='));
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        if ((key == "PWD" || key == "PASSWORD") && attribute.find('=') != std::string::npos) {
            std::string value = attribute.substr(attribute.find('=') + 1);
            if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
                value = value.substr(1, value.size() - 2);
                for (std::size_t brace = value.find("}}"); brace != std::string::npos; brace = value.find("}}", brace + 1))
                    value.erase(brace, 1);
            }
            parts.password = value;
            continue;
        }
        if (attribute.empty())
            continue;
        if (!parts.withoutPassword.empty())
            parts.withoutPassword += ';';
        parts.withoutPassword += attribute;
    }
    return parts;
}

std::string withOdbcPassword(const std::string &withoutPassword, const std::string &password)
{
    if (password.empty())
        return withoutPassword;
    std::string braced = "{";
    for (char c : password)
        braced += c == '}' ? std::string("}}") : std::string(1, c);
    braced += '}';
    return withoutPassword + (withoutPassword.empty() ? "" : ";") + "PWD=" + braced;
}

std::unique_ptr<drivers::DriverConnection> openOdbcSource(const std::string &connectionString, std::string &error)
{
    drivers::Status status;
    std::unique_ptr<drivers::DriverConnection> connection = drivers::openOdbcConnectionString(connectionString, status);
    if (!connection)
        error = status.message;
    return connection;
}

std::optional<std::vector<std::string>> odbcTableNames(const std::string &connectionString, std::string &error)
{
    std::unique_ptr<drivers::DriverConnection> connection = openOdbcSource(connectionString, error);
    if (!connection)
        return std::nullopt;
    std::vector<std::string> names;
    std::vector<drivers::SchemaInfo> schemas;
    if (drivers::Status status = connection->listSchemas(schemas); !status) {
        error = status.message;
        return std::nullopt;
    }
    for (const drivers::SchemaInfo &schema : schemas) {
        drivers::SchemaContents contents;
        if (drivers::Status status = connection->listSchema(schema.name, contents); !status) {
            error = status.message;
            return std::nullopt;
        }
        for (const drivers::TableInfo &table : contents.tables)
            names.push_back(table.name);
        for (const drivers::ViewInfo &view : contents.views)
            names.push_back(view.name);
    }
    return names;
}

std::string conditionBody(const std::string &condition)
{
    std::string body = condition;
    const auto trim = [](std::string &text) {
        text.erase(0, text.find_first_not_of(" \t\r\n"));
        text.erase(text.find_last_not_of(" \t\r\n") + 1);
    };
    trim(body);
    if (body.size() >= 5) {
        std::string head = body.substr(0, 5);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        if (head == "WHERE" && (body.size() == 5 || std::isspace(static_cast<unsigned char>(body[5])) || body[5] == '('))
            body.erase(0, 5);
    }
    trim(body);
    return body;
}

std::unique_ptr<RowSource> openOdbcTable(const std::string &connectionString, const std::string &table,
                                         const std::string &query, std::string &error, const std::string &condition)
{
    std::unique_ptr<drivers::DriverConnection> connection = openOdbcSource(connectionString, error);
    return connection ? readOdbcTable(*connection, table, query, condition, 0, error) : nullptr;
}

std::unique_ptr<RowSource> readOdbcTable(drivers::DriverConnection &connection, const std::string &table,
                                         const std::string &query, const std::string &condition,
                                         std::uint64_t maxRows, std::string &error)
{
    drivers::QueryResult result;
    const std::string filter = conditionBody(condition);
    drivers::QueryOptions options;
    options.maxRows = maxRows;
    if (!filter.empty()) {
        auto *odbc = dynamic_cast<drivers::OdbcConnection *>(&connection);
        const std::string from = query.empty() ? (odbc ? odbc->quotedName(table) : table) : "(" + query + ") filtered";
        // The condition filters what is read; it never changes the source.
        options.readOnly = true;
        result = connection.run("SELECT * FROM " + from + " WHERE (" + filter + ")", options);
    } else if (query.empty()) {
        result = connection.openTable(drivers::ObjectRef{drivers::ObjectKind::Table, {}, table, {}}, options);
    } else {
        // A query of the user reads; it never changes the source.
        options.readOnly = true;
        result = connection.run(query, options);
    }
    if (!result.status) {
        error = result.status.message;
        return nullptr;
    }
    if (!result.store) {
        error = "The query gives no rows.";
        return nullptr;
    }
    return std::make_unique<StoreRows>(std::move(result.store));
}

} // namespace korlib::importer
