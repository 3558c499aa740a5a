// A script of the SQL editor cut into the statements it runs, by the rules
// of every dialect: the pieces follow each other without gaps from the
// first byte to the last, and the statement found at a place lies inside
// the script.
#include "FuzzTarget.h"

#include "KorInterface.h"
#include "operations/SqlStatements.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace libkorInterface;

constexpr std::uint32_t ConnTypes[] = {ccUnknown, ccMYSQL, ccPGSQL, ccORA, ccSQLITE, ccMSSQL};

// The places the editor asks about: every piece's edges, and places spread
// over the text.
std::vector<std::int64_t> probedPlaces(const korlib::SqlScript &script)
{
    std::vector<std::int64_t> places = {-1, 0};
    const std::int64_t size = std::int64_t(script.text().size());
    for (std::int64_t at = 0; at <= size + 1; at += std::max<std::int64_t>(1, size / 32))
        places.push_back(at);
    std::size_t count = 0;
    for (const zsql::StatementRange &piece : script.pieces()) {
        if (++count > 64)
            break;
        for (const zsql::Size at : {piece.start, piece.contentStart, piece.end, piece.delimiterEnd})
            places.push_back(std::int64_t(at));
    }
    return places;
}

} // namespace

ZELMORA_FUZZ_TARGET(sql_splitter, 65536)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const std::uint32_t connType : ConnTypes) {
        const korlib::SqlScript script(connType, text);
        const std::vector<zsql::StatementRange> &pieces = script.pieces();
        ZELMORA_FUZZ_CHECK(!pieces.empty(), "a script has no piece");
        if (pieces.empty())
            continue;
        ZELMORA_FUZZ_CHECK(pieces.front().start == 0, "the first piece does not start the script");
        ZELMORA_FUZZ_CHECK(pieces.back().delimiterEnd == size, "the last piece does not end the script");
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const zsql::StatementRange &piece = pieces[i];
            ZELMORA_FUZZ_CHECK(piece.start <= piece.end && piece.end <= piece.delimiterEnd,
                               "a piece's edges are out of order");
            if (i > 0)
                ZELMORA_FUZZ_CHECK(piece.start == pieces[i - 1].delimiterEnd, "two pieces leave a gap or overlap");
        }
        for (const std::int64_t place : probedPlaces(script)) {
            const std::optional<korlib::SqlScript::Statement> statement = script.statementAt(place);
            if (statement)
                ZELMORA_FUZZ_CHECK(statement->start >= 0 && statement->length >= 0 &&
                                       std::uint64_t(statement->start + statement->length) <= size,
                                   "a statement lies outside the script");
        }
    }
    return 0;
}
