#include "ColumnTyping.h"

#include "ImportSession.h"

#include <algorithm>
#include <array>

namespace korlib::importer {

using namespace libkorInterface;
using namespace korimport;

namespace {

// The rows read between two reports of the pass: few enough that a stop
// is felt at once, enough that a report costs nothing beside the reading.
constexpr std::size_t ProgressRows = 1024;

// Whether text is of kind, by a quick look at the forms most files write
// (plain whole numbers, decimals with the symbol, standard dates): the
// typing pass reads every value of a file. False says nothing.
bool plainlyOfKind(ImportValueKind kind, std::string_view text, char decimalSymbol)
{
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Without its minus sign, a whole number as valueKindOf takes it.
    const auto whole = [&](std::string_view number) {
        if (!number.empty() && number.front() == '-')
            number.remove_prefix(1);
        return digits(number) && number.size() <= 18 && !(number.size() > 1 && number.front() == '0');
    };
    switch (kind) {
    case ValueInteger: return whole(text);
    case ValueDecimal: {
        const std::size_t symbol = text.find(decimalSymbol);
        if (symbol == std::string_view::npos)
            return whole(text);
        const std::string_view unsigned_ = !text.empty() && text.front() == '-' ? text.substr(1) : text;
        const std::size_t at = unsigned_.find(decimalSymbol);
        return digits(unsigned_.substr(0, at)) && digits(unsigned_.substr(at + 1));
    }
    case ValueDate:
    case ValueDateTime:
        // A date and time widens a date column; a date keeps a date-time one.
        return (kind == ValueDateTime || text.size() == 10) && validStandardDate(text);
    default: return false;
    }
}

// Whether the date is one that an order of readsAll cannot read; those
// orders read it no more. A valid date in the standard form reads year
// first; with the day's place holding a month it reads the other way too.
bool narrowsOrders(const std::string &date, std::array<bool, TCMDateOrderCount> &readsAll)
{
    const bool standard = validStandardDate(date);
    const bool monthLast = standard && (date[8] == '0' || (date[8] == '1' && date[9] <= '2'));
    bool narrows = false;
    for (std::int32_t order = 0; order < std::int32_t(TCMDateOrderCount); ++order) {
        if (!readsAll[std::size_t(order)])
            continue;
        const bool reads = !standard                 ? bool(isoDate(date, order))
                           : order == DateOrderYMD ? true
                           : order == DateOrderYDM ? monthLast
                                                   : false;
        if (!reads) {
            readsAll[std::size_t(order)] = false;
            narrows = true;
        }
    }
    return narrows;
}

} // namespace

TypingOutcome guessColumnKinds(RowSource &rows, char decimalSymbol, std::vector<ColumnGuess> &guesses,
                               std::vector<std::vector<std::string>> *dateSamples, const TypingProgress &progress)
{
    const std::size_t columns = rows.columns().size();
    guesses.assign(columns, {});
    if (dateSamples)
        dateSamples->assign(columns, {});
    const bool declared = rows.declaredKinds().size() == columns;
    if (declared)
        for (std::size_t c = 0; c < columns; ++c)
            guesses[c] = {rows.declaredKinds()[c], true,
                          c < rows.declaredDigits().size() ? rows.declaredDigits()[c] : DecimalDigits()};
    if (declared && !dateSamples)
        return TypingOutcome::Typed;
    // Text holds any value: once every column is text, no row can change
    // a kind, and only the date samples are left to read.
    const auto settled = [&] {
        return std::all_of(guesses.begin(), guesses.end(),
                           [](const ColumnGuess &guess) { return guess.seen && guess.kind == ValueText; });
    };
    std::array<bool, TCMDateOrderCount> readsAll;
    readsAll.fill(true);
    Row row;
    const std::optional<std::uint64_t> count = rows.rowCount();
    for (std::size_t n = 0; (n < PreviewRows || (!declared && !settled())) && rows.next(row); ++n) {
        if (progress && n % ProgressRows == ProgressRows - 1) {
            const std::optional<RowSource::Reach> reach = rows.reach();
            if (!progress(reach ? reach->done : n + 1, reach ? reach->total : count.value_or(0)))
                return TypingOutcome::Stopped;
        }
        for (std::size_t c = 0; c < columns && c < row.size(); ++c) {
            if (!row[c] || row[c]->empty())
                continue;
            if (declared) {
                if (guesses[c].kind == ValueDate || guesses[c].kind == ValueDateTime)
                    (*dateSamples)[c].push_back(*row[c]);
                continue;
            }
            if (guesses[c].seen && guesses[c].kind == ValueText)
                continue;
            const ImportValueKind kind =
                guesses[c].seen && plainlyOfKind(guesses[c].kind, *row[c], decimalSymbol)
                    ? guesses[c].kind
                    : valueKindOf(*row[c], decimalSymbol);
            if (kind == ValueInteger || kind == ValueDecimal) {
                const DecimalDigits digits = decimalDigitsOf(*row[c], decimalSymbol);
                const bool counted = guesses[c].seen && (guesses[c].kind == ValueInteger || guesses[c].kind == ValueDecimal);
                guesses[c].digits = counted ? widerDigits(guesses[c].digits, digits) : digits;
            }
            guesses[c].kind = guesses[c].seen ? widenKind(guesses[c].kind, kind) : kind;
            guesses[c].seen = true;
            if (dateSamples && (kind == ValueDate || kind == ValueDateTime) &&
                (n < PreviewRows || narrowsOrders(*row[c], readsAll)))
                (*dateSamples)[c].push_back(*row[c]);
        }
    }
    return rows.failure().empty() ? TypingOutcome::Typed : TypingOutcome::Failed;
}

} // namespace korlib::importer
