// What the server drivers' bound-value tests share: a value bound to a
// statement, the kind of cell it should come back as, and the check that
// the cell read back holds exactly that value.
#pragma once

#include "drivers/Driver.h"
#include "resultset/Cell.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace kordrivers_test {

struct BoundCase {
    const char *name;
    korlib::drivers::BoundValue value;
    korlib::resultset::CellKind kind;
};

// The cell's kind is checked by the caller (a wrong kind stops the case).
inline void ExpectCellHoldsBoundValue(const korlib::resultset::CellView &cell, const korlib::drivers::BoundValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value)) {
        EXPECT_EQ(cell.integer, *integer);
    } else if (const auto *real = std::get_if<double>(&value)) {
        EXPECT_EQ(cell.real, *real);
    } else if (const auto *text = std::get_if<std::string>(&value)) {
        EXPECT_EQ(std::string(cell.bytes), *text);
    }
}

} // namespace kordrivers_test
