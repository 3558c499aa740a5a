// One value of a result: what kind it is and its data. A CellView points at
// bytes owned by someone else (the result store, or the database client
// while a row is being read); a CellValue owns its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korlib::resultset {

enum class CellKind : std::uint8_t {
    Null,    // SQL NULL
    Integer, // 64-bit signed
    Float,   // 64-bit IEEE
    Text,    // bytes in the result's code page
    Blob,    // bytes
    Absent,  // the row has no such field (documents); also a cell outside the result
};

struct CellView {
    CellKind kind = CellKind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes; // Text and Blob

    static CellView null() { return {}; }
    static CellView ofInteger(std::int64_t v) { return {CellKind::Integer, v, 0, {}}; }
    static CellView ofFloat(double v) { return {CellKind::Float, 0, v, {}}; }
    static CellView ofText(std::string_view v) { return {CellKind::Text, 0, 0, v}; }
    static CellView ofBlob(std::string_view v) { return {CellKind::Blob, 0, 0, v}; }
};

struct CellValue {
    CellKind kind = CellKind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;

    CellValue() = default;
    explicit CellValue(const CellView &view)
        : kind(view.kind), integer(view.integer), real(view.real), bytes(view.bytes)
    {
    }
    CellView view() const { return {kind, integer, real, bytes}; }
};

} // namespace korlib::resultset
