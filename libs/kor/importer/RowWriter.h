// How one source row goes into the target table under the import mode:
// Append and Copy insert it; Update changes the target rows whose key fields
// hold the row's key values; Append/Update does the same and inserts the row
// when none matches; Delete removes the matching rows. Every identifier is
// quoted by the target system's rule and every value is bound, so nothing a
// file holds ever becomes part of a statement. A NULL key value matches no
// row (as "=" in SQL).
//
// Runs on the import's thread with the run's own connection; failures come
// back as the driver's status, fit to show to the user.
#pragma once

#include "drivers/Driver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::importer {

// Whether the mode finds target rows by key fields.
bool keyedMode(std::int32_t mode);

// The column names of a table, named as it stands in a statement; empty
// when the table does not exist or cannot be read.
std::vector<std::string> tableColumns(drivers::DriverConnection &connection, const std::string &quotedTable);

// One selected field of a table mapping as the key check sees it.
struct KeyedField {
    std::string target;
    bool key = false;
};

// Why a table cannot be written in a keyed mode: no key field, a key field
// that is not a column of the target table (columns empty when the table
// does not exist), or (Update, Append/Update) nothing left to change besides
// the key. Empty when it can, and always for the other modes.
std::string keyedModeProblem(std::int32_t mode, const std::string &table, const std::vector<KeyedField> &fields,
                             const std::vector<std::string> &columns, std::uint32_t connType);

enum class RowOutcome { Inserted, Updated, Deleted, Skipped };

struct RowWrite {
    drivers::Status status;
    RowOutcome outcome = RowOutcome::Skipped;
    // Target rows the statement changed (1 for an inserted row).
    std::uint64_t rows = 0;
};

class RowWriter {
public:
    // quotedTable is the target table's name as it stands in a statement;
    // fields are the selected fields in the order of the values of a row.
    RowWriter(drivers::DriverConnection &target, std::int32_t mode, const std::string &quotedTable,
              const std::vector<KeyedField> &fields);

    // The row's values are lent to the statement: they are as they were
    // when it returns, but for texts of whole numbers for a column of
    // integer affinity and of decimals for a column of any number affinity
    // (SQLite), which are bound (and left) as the numbers.
    RowWrite write(std::vector<drivers::BoundValue> &values);

    // How many rows one statement inserts at once for batches of batchSize
    // rows: a divisor of it, so that every full batch goes in by statements
    // of one text; 1 when rows go one at a time (a mode that does more than
    // insert, a system other than SQLite, a batch size with no such divisor).
    std::size_t rowsPerStatement(std::size_t batchSize) const;
    // Inserts rows rows with one statement, their values one row after the
    // other in values, lent as write lends them. A statement that fails
    // inserts none of them.
    drivers::Status insertMany(std::vector<drivers::BoundValue> &values, std::size_t rows);

private:
    // The fields whose target columns take numbers by SQLite's rule.
    void findWholeNumberColumns(const std::string &quotedTable, const std::vector<KeyedField> &fields);
    drivers::QueryResult run(const std::string &statement, std::vector<drivers::BoundValue> &parameters);

    drivers::DriverConnection &m_target;
    const std::int32_t m_mode;
    std::string m_insert, m_update, m_delete;
    // Positions in a row's values of the fields that are set and of the key.
    std::vector<std::size_t> m_set, m_key;
    // Positions of the fields whose columns have integer affinity (SQLite).
    std::vector<std::size_t> m_wholeNumbers;
    // Positions of the fields whose columns have integer, real or numeric
    // affinity (SQLite).
    std::vector<std::size_t> m_numbers;
    // The options of the statements, kept from row to row.
    drivers::QueryOptions m_options;
    std::size_t m_fieldCount = 0;
    std::string m_columns;
    // The insert of several rows, and how many.
    std::string m_insertMany;
    std::size_t m_manyRows = 0;
    // Whole numbers and decimals of one row's values (from offset) bound as
    // numbers.
    void bindNumbers(std::vector<drivers::BoundValue> &values, std::size_t offset) const;
};

} // namespace korlib::importer
