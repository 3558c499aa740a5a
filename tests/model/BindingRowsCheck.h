// The check the binding-table tests share: a table of binding numbers, one
// column per system, against the numbers each system's row gives in the
// same order.
#pragma once

#include "KorInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

template <std::size_t Systems> struct TBindingNumbers {
    const char *binding;
    std::array<qint32, Systems> numbers;
};

// The row of table whose key is type; nil for none.
template <typename Row, std::size_t N>
const Row *BindingRowOf(const Row (&table)[N], libkorInterface::TCMObjectType Row::*key,
                        libkorInterface::TCMObjectType type)
{
    for (const Row &row : table)
        if (row.*key == type)
            return &row;
    return nullptr;
}

// numbersOf gives a system's numbers in the order of bindings, or none when
// the system has no row.
template <std::size_t Systems, std::size_t Bindings, typename NumbersOf>
void ExpectBindingColumns(const libkorInterface::TCMObjectType (&systems)[Systems],
                          const TBindingNumbers<Systems> (&bindings)[Bindings], NumbersOf numbersOf)
{
    for (std::size_t column = 0; column < Systems; ++column) {
        const std::vector<qint32> numbers = numbersOf(systems[column]);
        ASSERT_EQ(numbers.size(), Bindings) << systems[column];
        for (std::size_t i = 0; i < Bindings; ++i)
            EXPECT_EQ(numbers[i], bindings[i].numbers[column]) << bindings[i].binding << " of " << systems[column];
    }
}
