// The rows of one source table: a delimited or fixed-width text file read
// (or a workbook's sheet)
// with the import's settings (its code page, layout, field-name row, first
// and last data rows), or a table or query of an ODBC data source reached
// through a connection string. Rows come one at a time as texts, NULL as
// nullopt. Any thread; one reader is used by one thread.
#pragma once

#include "DelimitedText.h"
#include "drivers/Driver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korlib::importer {

using Row = std::vector<std::optional<std::string>>;

class RowSource {
public:
    virtual ~RowSource() = default;
    const std::vector<std::string> &columns() const { return m_columns; }
    // The next row; false at the end.
    virtual bool next(Row &row) = 0;
    // Passes over the next row (to count the rows, say); false at the end.
    virtual bool skip()
    {
        Row row;
        return next(row);
    }
    // The number of rows, when known without reading them.
    virtual std::optional<std::uint64_t> rowCount() const { return std::nullopt; }
    // How far the rows have been read in a measure of the source's own (the
    // bytes of a file), for sources that know their whole length without
    // reading their rows; nullopt for the others.
    struct Reach {
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    };
    virtual std::optional<Reach> reach() const { return std::nullopt; }
    // Why next() answered false before the source's end (a record that
    // cannot be read, say), fit to show; empty when the rows came to their end.
    const std::string &failure() const { return m_failure; }
    // The kind of each column as the file declares it (a typed file's
    // column types), one per column; empty when the source declares none and
    // only its values can tell.
    const std::vector<korimport::ImportValueKind> &declaredKinds() const { return m_declaredKinds; }
    // The digits each decimal column declares, one per column; empty when
    // the source declares none, as a double's digits.
    const std::vector<DecimalDigits> &declaredDigits() const { return m_declaredDigits; }

protected:
    std::vector<std::string> m_columns;
    std::vector<korimport::ImportValueKind> m_declaredKinds;
    std::vector<DecimalDigits> m_declaredDigits;
    std::string m_failure;
};

struct FileReadSettings {
    std::uint32_t codePage = 65001;
    TextLayout layout;
    // Rows count from 1; fieldNameRow 0 for none, lastDataRow 0 for the end.
    std::uint32_t fieldNameRow = 1;
    std::uint32_t firstDataRow = 2;
    std::uint32_t lastDataRow = 0;
};

// The file's text in UTF-8; nullopt, with the reason, when it cannot be read.
std::optional<std::string> fileText(const std::string &path, std::uint32_t codePage, std::string &error);

std::unique_ptr<RowSource> openFileTable(const std::string &path, const FileReadSettings &settings,
                                         std::string &error);

// The rows of a sheet of a workbook (.xlsx).
std::unique_ptr<RowSource> openWorkbookSheet(const std::string &path, const std::string &sheet,
                                             const FileReadSettings &settings, std::string &error);

// ---- ODBC ---------------------------------------------------------------------

// A connection text split into the text without its password (the PWD or
// Password attribute, braced or not) and the password.
struct OdbcConnectionParts {
    std::string withoutPassword;
    std::string password;
};
OdbcConnectionParts splitOdbcPassword(const std::string &connectionString);
// The connection text with the password put back.
std::string withOdbcPassword(const std::string &withoutPassword, const std::string &password);

// A connection to the data source of connectionString; nullptr and why in
// error when it cannot be opened.
std::unique_ptr<drivers::DriverConnection> openOdbcSource(const std::string &connectionString, std::string &error);
// The tables and views of the data source.
std::optional<std::vector<std::string>> odbcTableNames(const std::string &connectionString, std::string &error);
// The rows of a table (query empty) or of a query that reads; a condition
// (with or without its leading WHERE) filters them on the source, as
// SELECT * FROM table WHERE (condition), the table's name quoted by the
// source's rule.
std::unique_ptr<RowSource> openOdbcTable(const std::string &connectionString, const std::string &table,
                                         const std::string &query, std::string &error,
                                         const std::string &condition = {});
// The same over a connection already open, keeping at most maxRows rows (0
// for all): what a preview of several tables of one source reads.
std::unique_ptr<RowSource> readOdbcTable(drivers::DriverConnection &connection, const std::string &table,
                                         const std::string &query, const std::string &condition,
                                         std::uint64_t maxRows, std::string &error);
// The condition without a leading WHERE and blanks; empty for none.
std::string conditionBody(const std::string &condition);

} // namespace korlib::importer
