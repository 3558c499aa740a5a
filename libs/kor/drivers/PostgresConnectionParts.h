// The pieces of a PostgreSQL connection that its source files share: the
// owner of one PGresult and the text parameters of one statement. Internal
// to the driver.
#pragma once

#include "PostgresDriver.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace korlib::drivers {

// Owns one PGresult.
class PostgresConnection::Result {
public:
    Result() = default;
    explicit Result(PGresult *result) : m_result(result) {}
    // PQclear ignores null, so an empty Result needs no check here or in reset().
    ~Result() { PQclear(m_result); }
    // A copy would clear the same PGresult twice.
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    // Frees the held result before taking the new one, so never pass the pointer already held.
    void reset(PGresult *result = nullptr)
    {
        PQclear(m_result);
        m_result = result;
    }
    PGresult *get() const { return m_result; }
    int rows() const { return PQntuples(m_result); }
    bool isNull(int row, int column) const { return PQgetisnull(m_result, row, column) != 0; }
    std::string text(int row, int column) const
    {
        // The length comes from libpq, so zero bytes inside a value survive; an SQL NULL reads as
        // an empty string, so ask isNull() to tell them apart.
        return std::string(PQgetvalue(m_result, row, column), std::size_t(PQgetlength(m_result, row, column)));
    }
    // Expects the text format, where true is "t"; NULL reads as false.
    bool flag(int row, int column) const { return PQgetvalue(m_result, row, column)[0] == 't'; }
    long long integer(int row, int column) const { return std::atoll(PQgetvalue(m_result, row, column)); }

private:
    PGresult *m_result = nullptr;
};

// The text parameters of one statement; binary values go as bytes.
struct PostgresConnection::Params {
    // Entry 0 is $1; nullopt is sent as NULL.
    std::vector<std::optional<std::string>> values;
    // Runs parallel to values, 0 for text and 1 for binary: each add() must push to both, as
    // execParams passes them under one count.
    std::vector<int> formats;

    void add(std::string text)
    {
        values.emplace_back(std::move(text));
        formats.push_back(0);
    }
    void add(const resultset::CellView &cell)
    {
        switch (cell.kind) {
        case resultset::CellKind::Integer: add(std::to_string(cell.integer)); return;
        case resultset::CellKind::Float: {
            // The shortest exact form of a double takes at most 24 characters, as in
            // -2.2250738585072014e-308; to_chars adds no terminator, hence the end pointer.
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, cell.real).ptr;
            add(std::string(buffer, end));
            return;
        }
        case resultset::CellKind::Text: add(std::string(cell.bytes)); return;
        case resultset::CellKind::Blob:
            // Only the binary format uses the length given; as text, the value would end at its
            // first zero byte.
            values.emplace_back(std::string(cell.bytes));
            formats.push_back(1);
            return;
        case resultset::CellKind::Null:
        case resultset::CellKind::Absent:
            values.emplace_back(std::nullopt);
            formats.push_back(0);
            return;
        }
    }
};

} // namespace korlib::drivers
