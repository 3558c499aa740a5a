/*
 * Finds and replaces text in the cells or column labels of a result store. A request copied out of
 * the caller's record goes to a Walk, which picks the visible columns and hands out searchable
 * text, and find then treats the cells as one numbered line that it follows from the current
 * place, once around. Replacing writes changed cells back through the store before the next match
 * is looked for. Offsets and lengths are bytes throughout, and the answer is finally written over
 * the record the request came from.
 */
#include "DatasetSearch.h"

#include "KorInterface.h"

#include <algorithm>
#include <cstring>

namespace korlib::resultset {

namespace {

// Changes single ASCII bytes only, so multi-byte characters compare byte for byte and a text never
// changes length. That is why offsets found in folded text hold for the original.
char folded(char c, bool caseSensitive)
{
    return (!caseSensitive && c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Byte offset of the first match at or after from; npos when none.
std::size_t findFrom(std::string_view hay, std::string_view needle, std::size_t from, bool caseSensitive)
{
    // An empty needle must stop here: it would match with length 0, and allMatches, which moves on
    // by the needle's length, would never advance.
    if (needle.empty() || hay.size() < needle.size())
        return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && folded(hay[i + k], caseSensitive) == folded(needle[k], caseSensitive))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// Matches come in ascending order and never overlap: "aa" in "aaaa" is found at 0 and 2, not at 1.
// replaced depends on both properties.
std::vector<std::size_t> allMatches(std::string_view hay, std::string_view needle, bool caseSensitive)
{
    std::vector<std::size_t> found;
    for (std::size_t at = findFrom(hay, needle, 0, caseSensitive); at != std::string_view::npos;
         at = findFrom(hay, needle, at + needle.size(), caseSensitive))
        found.push_back(at);
    return found;
}

// Keeps references to the store and the request, so both must outlive it. The column list is built
// once, in store order; a position in that list is not a store column index as soon as a column is
// hidden.
class Walk {
public:
    Walk(ResultStore &store, const SearchRequest &request) : m_store(store), m_request(request)
    {
        // The program knows a column by the label the result gives it (its
        // fields are named so), which need not be the column's own name.
        for (int c = 0; c < store.columnCount(); ++c) {
            const ResultColumn &column = store.column(c);
            const auto &hidden = request.hiddenColumns;
            if (std::find(hidden.begin(), hidden.end(), column.displayName) == hidden.end())
                m_columns.push_back(c);
        }
    }

    const std::vector<int> &columns() const { return m_columns; }

    // The searchable text of a cell; false for NULL, absent and binary cells.
    bool cellText(std::int32_t row, int column, std::string &out) const
    {
        const CellView cell = m_store.cell(row, column);
        if (cell.kind == CellKind::Null || cell.kind == CellKind::Absent || cell.kind == CellKind::Blob)
            return false;
        out = m_store.text(row, column, TextForm::Full);
        return true;
    }
    std::string columnText(int column) const { return m_store.column(column).displayName; }
    // In a column search the row is ignored and the label is always searchable, which lets
    // countAll and find treat the labels as a grid of one row.
    std::string text(std::int32_t row, int column, bool &searchable) const
    {
        if (m_request.columnsOnly) {
            searchable = true;
            return columnText(column);
        }
        std::string out;
        searchable = cellText(row, column, out);
        return out;
    }

    // Position of the current column among the searched ones; -1 for none.
    int currentColumnPosition() const
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_store.column(m_columns[i]).displayName == m_request.currentColumn)
                return int(i);
        return -1;
    }

    // Counts over the whole grid wherever the current cell is, with the same allMatches that find
    // uses, so both agree on what one match is.
    std::int64_t countAll() const
    {
        std::int64_t count = 0;
        const std::int32_t rows = m_request.columnsOnly ? 1 : m_store.rowCount();
        for (std::int32_t r = 0; r < rows; ++r)
            for (int c : m_columns) {
                bool searchable = false;
                const std::string hay = text(r, c, searchable);
                if (searchable)
                    count += std::int64_t(allMatches(hay, m_request.text, m_request.caseSensitive).size());
            }
        return count;
    }

private:
    ResultStore &m_store;
    const SearchRequest &m_request;
    std::vector<int> m_columns;
};

SearchAnswer find(ResultStore &store, const SearchRequest &request)
{
    SearchAnswer answer;
    Walk walk(store, request);
    const std::vector<int> &columns = walk.columns();
    // Besides sparing a pointless walk, this keeps width above zero for the divisions below.
    if (request.text.empty() || columns.empty())
        return answer;
    if (request.countMatches)
        answer.matched = walk.countAll();

    // Cells are numbered row * width + position. With 3 visible columns, row 2 and position 1 make
    // cell 7, and 7 / 3 = 2 and 7 % 3 = 1 lead back.
    const std::int64_t width = std::int64_t(columns.size());
    const std::int64_t rows = request.columnsOnly ? 1 : store.rowCount();
    const std::int64_t cells = rows * width;
    if (cells == 0)
        return answer;

    // Where the walk starts: the current cell, or just before the first
    // (after the last, going back) when there is none.
    const int position = walk.currentColumnPosition();
    const std::int32_t row = request.columnsOnly ? 0 : request.currentRow;
    // A hidden or unknown current column, or a row outside the result, counts as no place at all,
    // and its selection is then ignored too.
    const bool placed = position >= 0 && row >= 0 && row < rows;
    // Without a place, the first real step is step 1: forward it goes from -1 to cell 0, backward
    // from cells to cells - 1.
    const std::int64_t start = placed ? row * width + position : (request.forward ? -1 : cells);
    const bool hasSelection = placed && request.selectionStart >= 0;
    const std::int64_t selStart = hasSelection ? request.selectionStart : -1;
    const std::int64_t selEnd = hasSelection ? request.selectionStart + std::max<std::int64_t>(request.selectionLength, 0)
                                             : -1;

    // A column search reports the request's own row, since the row 0 used for walking means
    // nothing to the caller.
    const auto accept = [&](std::int64_t linear, std::size_t at) {
        const std::int32_t r = std::int32_t(linear / width);
        answer.found = true;
        answer.column = columns[std::size_t(linear % width)];
        answer.row = request.columnsOnly ? request.currentRow : r;
        answer.start = std::int64_t(at);
        answer.length = std::int64_t(request.text.size());
    };

    // Steps 0 and cells both land on the starting cell, so a placed walk sees it twice, each time
    // for a different part of its text. An unplaced walk skips step 0 and sees each cell once.
    for (std::int64_t step = 0; step <= cells; ++step) {
        std::int64_t linear = request.forward ? start + step : start - step;
        if (!placed && step == 0)
            continue;
        // The remainder of a negative number is negative in C++, hence the added cells: with 6
        // cells, going back 3 from cell 1 gives -2, which becomes 4.
        linear = ((linear % cells) + cells) % cells;
        bool searchable = false;
        const std::string hay = walk.text(std::int32_t(linear / width), columns[std::size_t(linear % width)], searchable);
        if (!searchable)
            continue;
        const std::vector<std::size_t> matches = allMatches(hay, request.text, request.caseSensitive);
        const bool current = placed && linear == start;
        if (request.forward) {
            for (std::size_t at : matches) {
                // In the starting cell: past the selection first; once the
                // walk has come round again, before it and at it, so that
                // the only match is found again.
                if (current && step == 0 && std::int64_t(at) < (hasSelection ? selEnd : 0))
                    continue;
                // For "abab" with the "ab" at 2 selected, step 0 passes over both matches, as they
                // start before byte 4. On coming round, the one at 0 is taken. Without a
                // selection, step 0 has already offered all matches.
                if (current && step == cells && (!hasSelection || std::int64_t(at) > selStart))
                    continue;
                accept(linear, at);
                return answer;
            }
        } else {
            for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
                const std::int64_t at = std::int64_t(*it);
                // Going back, the starting cell first offers only matches before the selection,
                // nearest first. The rest, including the selected one, wait until the walk has
                // come round.
                if (current && step == 0 && hasSelection && at >= selStart)
                    continue;
                if (current && step == cells && (!hasSelection || at < selStart))
                    continue;
                accept(linear, *it);
                return answer;
            }
        }
    }
    return answer;
}

// Expects the matches ascending and not overlapping; otherwise at - from would wrap around.
// "a-b-c" with matches 1 and 3, length 1 and "+" becomes "a+b+c".
std::string replaced(const std::string &text, const std::vector<std::size_t> &matches, std::size_t length,
                     const std::string &replacement)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at : matches) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + length;
    }
    out.append(text, from, std::string::npos);
    return out;
}

} // namespace

SearchAnswer searchStore(ResultStore &store, const SearchRequest &request) { return find(store, request); }

// Column labels cannot be replaced, so such a request is answered as a plain search.
SearchAnswer replaceInStore(ResultStore &store, const SearchRequest &request, bool replaceAll)
{
    if (request.columnsOnly || request.text.empty())
        return find(store, request);
    Walk walk(store, request);
    std::int64_t count = 0;
    if (replaceAll) {
        // Matches are counted before any is replaced: afterwards only the
        // ones that could not be replaced would be left to count.
        SearchAnswer answer;
        if (request.countMatches)
            answer.matched = walk.countAll();
        for (std::int32_t r = 0; r < store.rowCount(); ++r)
            for (int c : walk.columns()) {
                std::string text;
                // countAll does not ask whether a cell is editable, so matched can be larger than
                // replaced.
                if (!store.cellEditable(r, c) || !walk.cellText(r, c, text))
                    continue;
                const auto matches = allMatches(text, request.text, request.caseSensitive);
                if (matches.empty())
                    continue;
                // Each cell is rebuilt once from its old text, so a replacement that contains the
                // search text is not replaced again.
                const std::string value = replaced(text, matches, request.text.size(), request.replacement);
                if (store.updateCell(r, c, CellView::ofText(value)))
                    count += std::int64_t(matches.size());
            }
        answer.replaced = count;
        return answer;
    }

    // One replacement: the selection, when it still holds the text.
    SearchRequest next = request;
    const int position = walk.currentColumnPosition();
    // The length must equal the search text's, so a longer or shorter selection is left alone and
    // only the search runs.
    if (position >= 0 && request.currentRow >= 0 && request.selectionStart >= 0 &&
        request.selectionLength == std::int64_t(request.text.size())) {
        const int column = walk.columns()[std::size_t(position)];
        std::string text;
        if (store.cellEditable(request.currentRow, column) && walk.cellText(request.currentRow, column, text) &&
            findFrom(text, request.text, std::size_t(request.selectionStart), request.caseSensitive) ==
                std::size_t(request.selectionStart)) {
            const std::string value =
                replaced(text, {std::size_t(request.selectionStart)}, request.text.size(), request.replacement);
            if (store.updateCell(request.currentRow, column, CellView::ofText(value))) {
                count = 1;
                // The selection now covers the new text, so a forward search goes on behind it:
                // after "a" at 0 became "aa", it continues at byte 2 instead of hitting the
                // replacement at once.
                next.selectionLength = std::int64_t(request.replacement.size());
            }
        }
    }
    // Runs after the update, so a requested count covers the text as it now stands, unlike the
    // count for replaceAll.
    SearchAnswer answer = find(store, next);
    answer.replaced = count;
    return answer;
}

// Copies the texts, so the record may be overwritten later; null pointers become empty strings.
// hiddenColumns stays empty here, and every column is searched unless the caller fills it.
SearchRequest requestFrom(const libkorInterface::STSearchDatasetInfo &info)
{
    SearchRequest request;
    request.text = info.searchStr ? info.searchStr : "";
    request.replacement = info.replaceStr ? info.replaceStr : "";
    request.forward = info.isSearchNext != 0;
    request.columnsOnly = info.searchOption == libkorInterface::sdoColumn;
    request.caseSensitive = info.isCaseSensitive != 0;
    request.countMatches = info.needMatchedCount != 0;
    request.currentColumn = info.currentColumnName ? info.currentColumnName : "";
    request.currentRow = info.currentRowIndex;
    request.selectionStart = info.selectStartInByte;
    request.selectionLength = info.selectLengthInByte;
    return request;
}

void writeAnswer(const ResultStore &store, const SearchAnswer &answer, libkorInterface::STSearchDatasetInfo &info)
{
    if (answer.found) {
        info.currentColumnName = store.column(answer.column).displayName.c_str();
        info.currentRowIndex = answer.row;
        info.selectStartInByte = answer.start;
        info.selectLengthInByte = answer.length;
    } else {
        // No hit names no place: a reader that tests the column or the row
        // must not take the request's own place for an answer.
        info.currentColumnName = "";
        info.currentRowIndex = -1;
        info.selectStartInByte = -1;
        info.selectLengthInByte = 0;
    }
    // Written with or without a hit, because replaceAll returns counts but no place.
    info.matchedCount = answer.matched;
    info.replacedCount = answer.replaced;
}

} // namespace korlib::resultset
