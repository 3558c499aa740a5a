// The typing pass of a source without declared column types: every value
// of every row is read to find the narrowest kind that holds each column.
#pragma once

#include "SourceTables.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korlib::importer {

struct ColumnGuess {
    korimport::ImportValueKind kind = korimport::ValueText;
    bool seen = false;
    // The digits of a decimal column's numbers.
    DecimalDigits digits;
};

// Told now and then how far the pass has read the rows, in the source's
// own measure (total 0 when the source cannot say how far it reaches);
// answers whether the pass goes on.
using TypingProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

enum class TypingOutcome {
    Typed,
    // The rows cannot be read; the source's failure says why.
    Failed,
    // The progress answered that the pass is not to go on.
    Stopped,
};

// The kinds of the source's columns. A file that declares its columns'
// types (Parquet, dBase, Paradox, Access) is typed from the declaration;
// any other is typed from every value of every row, as one fraction far
// down a column of whole numbers would be cut by an integer column. That
// pass holds only a kind per column, whatever the file's size. The dates of
// the first PreviewRows rows go to dateSamples, by column, when given, and
// so does a later date that rules out an order no later date had ruled out
// (six at the most), so that the order the samples give reads every date of
// the file. guesses are whole only when the outcome is Typed.
TypingOutcome guessColumnKinds(RowSource &rows, char decimalSymbol, std::vector<ColumnGuess> &guesses,
                               std::vector<std::vector<std::string>> *dateSamples,
                               const TypingProgress &progress = {});

} // namespace korlib::importer
