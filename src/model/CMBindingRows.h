// What the per-system binding tables share: the number of a binding a
// system does not have, and the lookup of a type's row while compiling, so
// that a class whose type has no row in its table does not compile.
#pragma once

#include "KorInterface.h"

#include <QtGlobal>

#include <cstddef>

// A binding the system does not have.
inline constexpr qint32 no = -1;

// Never defined and not constexpr: reaching it while compiling stops the
// build with its name.
void NoBindingsForThisObjectType();

// The row of table whose key is type.
template <typename Row, std::size_t N>
consteval const Row &BindingsRowOf(const Row (&table)[N], libkorInterface::TCMObjectType Row::*key,
                                   libkorInterface::TCMObjectType type)
{
    for (const Row &row : table)
        if (row.*key == type)
            return row;
    NoBindingsForThisObjectType();
    return table[0];
}
