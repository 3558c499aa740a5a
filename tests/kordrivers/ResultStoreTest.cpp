// The result store on its own: values kept exactly in the compact rows,
// cell texts made on demand, cell flags, raw bytes without copies, the
// cached updates and what a post hands back.
#include "resultset/CellText.h"
#include "resultset/ResultStore.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace korlib::resultset;
using namespace libkorInterface;

namespace {

std::vector<ResultColumn> columns(int count, bool editable = false)
{
    std::vector<ResultColumn> out(std::size_t(count), ResultColumn{});
    for (int i = 0; i < count; ++i) {
        out[std::size_t(i)].name = out[std::size_t(i)].displayName = "c" + std::to_string(i);
        out[std::size_t(i)].editable = editable;
    }
    return out;
}

bool sameValue(const CellView &a, const CellView &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case CellKind::Integer: return a.integer == b.integer;
    case CellKind::Float: return std::isnan(a.real) ? std::isnan(b.real) : std::memcmp(&a.real, &b.real, 8) == 0;
    case CellKind::Text:
    case CellKind::Blob: return a.bytes == b.bytes;
    default: return true;
    }
}

const std::string ZeroBytes("\0\x01\xFF\0", 4);

} // namespace

TEST(ResultStore, KeepsEveryValueExactly)
{
    const std::string big(300 * 1024, 'x'); // larger than a quarter chunk: a chunk of its own
    const std::vector<CellView> values = {
        CellView::null(),
        CellView::ofInteger(0),
        CellView::ofInteger(1),
        CellView::ofInteger(-1),
        CellView::ofInteger(127),
        CellView::ofInteger(128),
        CellView::ofInteger(-128),
        CellView::ofInteger(-129),
        CellView::ofInteger(32767),
        CellView::ofInteger(-32769),
        CellView::ofInteger(std::int64_t(1) << 31),
        CellView::ofInteger(-(std::int64_t(1) << 40)),
        CellView::ofInteger(std::numeric_limits<std::int64_t>::min()),
        CellView::ofInteger(std::numeric_limits<std::int64_t>::max()),
        CellView::ofFloat(0.1),
        CellView::ofFloat(-0.0),
        CellView::ofFloat(-2.5e-300),
        CellView::ofFloat(std::numeric_limits<double>::infinity()),
        CellView::ofFloat(std::numeric_limits<double>::quiet_NaN()),
        CellView::ofText(""),
        CellView::ofText("Grüße, 世界"),
        CellView::ofText("fifteen bytes.."),  // the longest value whose code is one byte
        CellView::ofText("sixteen bytes..."), // the shortest whose code takes two
        CellView::ofText(big),
        CellView::ofBlob(""),
        CellView::ofBlob(ZeroBytes),
    };
    // Each value alone in a row of three, between two neighbours, so that a
    // wrong width or offset shows in the neighbours too.
    ResultStore store(columns(3), ccSQLITE);
    for (const CellView &value : values) {
        const CellView row[] = {CellView::ofInteger(-7), value, CellView::ofText("after")};
        store.appendRow(row);
    }
    ASSERT_EQ(store.rowCount(), std::int32_t(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.cell(std::int32_t(i), 0).integer, -7);
        EXPECT_TRUE(sameValue(store.cell(std::int32_t(i), 1), values[i]));
        EXPECT_EQ(store.cell(std::int32_t(i), 2).bytes, "after");
    }
}

TEST(ResultStore, MakesCellTextsOnDemand)
{
    struct Case {
        CellView cell;
        std::string display;
        std::string full;
        std::string minified;
    };
    const std::string longBlob(200, '\xAB');
    const Case cases[] = {
        {CellView::null(), "", "", ""},
        {CellView::ofInteger(-42), "-42", "-42", "-42"},
        {CellView::ofFloat(3.0), "3.0", "3.0", "3.0"},
        {CellView::ofFloat(0.1), "0.1", "0.1", "0.1"},
        {CellView::ofFloat(-1234.5), "-1234.5", "-1234.5", "-1234.5"},
        {CellView::ofFloat(1e20), "1e+20", "1e+20", "1e+20"},
        {CellView::ofFloat(-std::numeric_limits<double>::infinity()), "-Inf", "-Inf", "-Inf"},
        {CellView::ofText("a\r\nb\tc\nd\re"), "a\r\nb\tc\nd\re", "a\r\nb\tc\nd\re", "a b c d e"},
        {CellView::ofBlob(ZeroBytes), "0001FF00", "0001FF00", "0001FF00"},
    };
    ResultStore store(columns(1), ccSQLITE);
    for (const Case &c : cases) {
        const CellView row[] = {c.cell};
        store.appendRow(row);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.text(std::int32_t(i), 0, TextForm::Display), cases[i].display);
        EXPECT_EQ(store.text(std::int32_t(i), 0, TextForm::Full), cases[i].full);
        EXPECT_EQ(store.text(std::int32_t(i), 0, TextForm::Minified), cases[i].minified);
    }
    // A long binary value shows its first bytes; its full text has them all.
    std::string shown;
    for (std::size_t i = 0; i < DisplayBlobBytes; ++i)
        shown += "AB";
    const CellView blobRow[] = {CellView::ofBlob(longBlob)};
    store.appendRow(blobRow);
    const std::int32_t last = store.rowCount() - 1;
    EXPECT_EQ(store.text(last, 0, TextForm::Display), shown + "...");
    EXPECT_EQ(store.text(last, 0, TextForm::Full).size(), longBlob.size() * 2);
}

// A real's text is the shortest that reads back as it, as std::to_chars
// writes it (with ".0" after a whole number); the usual amounts are made
// without its search, and must come out the same, down to the choice
// between fixed and scientific.
TEST(ResultStore, ARealsTextIsTheShortestThatReadsBack)
{
    const auto expected = [](double value) {
        char buffer[64];
        std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        if (text.find_first_of(".e") == std::string::npos && text != "NaN")
            text += ".0";
        return text;
    };
    std::vector<double> values = {0.0,     -0.0,    1.0,     -1.0,      10.0,     100.0,   1000.0,   10000.0,
                                   100000.0, 1e6,    1234.5,  -1234.5,   0.1,      0.3,     0.1 + 0.2, 0.0001,
                                   0.00015, 0.001,   0.0012,  12.34,     99999.99, 1e14,    1e15 - 1,  999999999999999.9,
                                   123456789012.3456, 4503599627370495.0, 2.5e-5, 1e-4 * 3, 7.0e13, 120.0, 1200.5};
    // Prices with cents, ids, ratios, quarters: every size the search
    // shortcut takes, and its edges.
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    const auto next = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 200000; ++i) {
        const double scale[] = {1, 10, 100, 1000, 10000, 100000, 3, 7};
        const std::uint64_t digits = next() % (std::uint64_t(1) << (next() % 54));
        const double value = double(digits) / scale[next() % std::size(scale)];
        values.push_back(next() % 2 ? value : -value);
        double raw;
        const std::uint64_t bits = next();
        std::memcpy(&raw, &bits, sizeof raw);
        if (std::isfinite(raw))
            values.push_back(raw);
    }
    for (double value : values) {
        char out[NumberTextRoom];
        const std::string text(out, formatNumber(CellView::ofFloat(value), out));
        ASSERT_EQ(text, expected(value)) << "for the bits of " << std::hexfloat << value;
    }
}

// A real reads the same however a result's text is asked for: the display
// form that grids and previews show is the shortest text that reads back,
// as the full form, the raw data and the row's sizes are.
TEST(ResultStore, EveryFormOfARealIsItsShortestTextThatReadsBack)
{
    const std::pair<double, const char *> cases[] = {{3 * 0.99, "2.9699999999999998"},
                                                     {0.1 + 0.2, "0.30000000000000004"},
                                                     {2.97, "2.97"},
                                                     {123456789.123456789, "123456789.12345679"},
                                                     {-4.0, "-4.0"},
                                                     {1e-7, "1e-07"},
                                                     {1e300, "1e+300"}};
    ResultStore store(columns(1, true), ccMONGODB);
    for (const auto &[value, text] : cases) {
        const CellView row[] = {CellView::ofFloat(value)};
        store.appendRow(row);
    }
    for (std::int32_t i = 0; i < std::int32_t(std::size(cases)); ++i) {
        const char *full = cases[i].second;
        SCOPED_TRACE(full);
        EXPECT_EQ(store.text(i, 0, TextForm::Display), full);
        char buffer[64] = {};
        const std::size_t length = store.copyText(i, 0, TextForm::Display, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, length), full);
        std::string appended;
        store.appendText(i, 0, TextForm::Display, appended);
        EXPECT_EQ(appended, full);
        const std::uint8_t wanted[] = {1};
        std::int64_t ends[1] = {}, sizes[1] = {};
        const std::int64_t used = store.copyRowText(i, 1, wanted, buffer, sizeof buffer, ends, sizes);
        EXPECT_EQ(std::string(buffer, std::size_t(std::max<std::int64_t>(used, 0))), full);
        EXPECT_EQ(sizes[0], std::int64_t(std::strlen(full)));
        EXPECT_EQ(store.text(i, 0, TextForm::Full), full);
        EXPECT_EQ(store.rawData(i, 0), full);
    }
}

// The whole row in one call: numbers made as their cells' texts, texts
// straight from the store, a column not wanted only by its size; a changed
// cell answers its change.
TEST(ResultStore, CopiesARowsTextsInOneCall)
{
    ResultStore store(columns(5, true), ccSQLITE);
    const CellView row[] = {CellView::ofInteger(7), CellView::ofText("Zürich"), CellView::ofFloat(2.5),
                            CellView::null(), CellView::ofText("a long memo")};
    store.appendRow(row);
    const std::uint8_t wanted[] = {1, 1, 1, 1, 0};
    std::int64_t ends[5] = {}, sizes[5] = {};
    char buffer[64];
    const std::int64_t used = store.copyRowText(0, 5, wanted, buffer, sizeof buffer, ends, sizes);
    ASSERT_EQ(used, std::int64_t(std::string("7Zürich2.5").size()));
    EXPECT_EQ(std::string(buffer, std::size_t(used)), "7Zürich2.5");
    EXPECT_EQ(std::vector<std::int64_t>(ends, ends + 5), (std::vector<std::int64_t>{1, 8, 11, 11, 11}));
    EXPECT_EQ(std::vector<std::int64_t>(sizes, sizes + 5), (std::vector<std::int64_t>{1, 7, 3, 0, 11}));

    // A buffer too short gets what fits; the answer is still the whole.
    char four[4];
    EXPECT_EQ(store.copyRowText(0, 5, wanted, four, sizeof four, ends, sizes), used);
    EXPECT_EQ(std::string(four, 4), "7Z\xC3\xBC");

    const auto before = resultEdits().load();
    ASSERT_TRUE(store.updateCell(0, 1, CellView::ofText("Bern")));
    EXPECT_GT(resultEdits().load(), before);
    ASSERT_EQ(store.copyRowText(0, 5, wanted, buffer, sizeof buffer, ends, sizes), 8);
    EXPECT_EQ(std::string(buffer, 8), "7Bern2.5");

    EXPECT_EQ(store.copyRowText(1, 5, wanted, buffer, sizeof buffer, ends, sizes), -1);
    EXPECT_EQ(store.copyRowText(0, 6, wanted, buffer, sizeof buffer, ends, sizes), -1);
}

// Numbers are made straight in the buffer where a number's room is left:
// at every capacity the bytes given are the start of the row's texts and
// nothing past the capacity is written.
TEST(ResultStore, ARowsTextsFillEveryBufferSizeWithTheirStart)
{
    ResultStore store(columns(6), ccSQLITE);
    const CellView row[] = {CellView::ofInteger(-9223372036854775807LL - 1), CellView::ofFloat(1.0 / 3.0),
                            CellView::ofText("mittel"),   CellView::ofInteger(42),
                            CellView::ofFloat(-1e300),    CellView::ofInteger(0)};
    store.appendRow(row);
    const std::uint8_t wanted[] = {1, 1, 1, 0, 1, 1};
    const std::string whole = "-9223372036854775808" "0.3333333333333333" "mittel" "-1e+300" "0";
    const std::vector<std::int64_t> wholeEnds{20, 38, 44, 44, 51, 52}, wholeSizes{20, 18, 6, 2, 7, 1};
    for (std::size_t capacity = 0; capacity <= whole.size() + 40; ++capacity) {
        SCOPED_TRACE(capacity);
        std::string buffer(capacity + 8, '#');
        std::int64_t ends[6] = {}, sizes[6] = {};
        ASSERT_EQ(store.copyRowText(0, 6, wanted, buffer.data(), capacity, ends, sizes), std::int64_t(whole.size()));
        const std::size_t given = std::min(capacity, whole.size());
        EXPECT_EQ(buffer.substr(0, given), whole.substr(0, given));
        EXPECT_EQ(buffer.substr(capacity), std::string(8, '#'));
        EXPECT_EQ(std::vector<std::int64_t>(ends, ends + 6), wholeEnds);
        EXPECT_EQ(std::vector<std::int64_t>(sizes, sizes + 6), wholeSizes);
    }
}

TEST(ResultStore, CopiesTextsForTheTwoCallPattern)
{
    ResultStore store(columns(2), ccSQLITE);
    const CellView row[] = {CellView::ofText("Zürich"), CellView::ofText("")};
    store.appendRow(row);

    const std::size_t length = store.copyText(0, 0, TextForm::Display, nullptr, 0);
    ASSERT_EQ(length, std::string("Zürich").size());
    std::string buffer(length, '\0');
    EXPECT_EQ(store.copyText(0, 0, TextForm::Display, buffer.data(), buffer.size()), length);
    EXPECT_EQ(buffer, "Zürich");
    // A short buffer gets what fits, and the answer is still the full length.
    char two[2] = {'-', '-'};
    EXPECT_EQ(store.copyText(0, 0, TextForm::Display, two, 2), length);
    EXPECT_EQ(std::string(two, 2), "Z\xC3");

    EXPECT_EQ(store.copyText(0, 1, TextForm::Display, nullptr, 0), 0u);
}

TEST(ResultStore, ReportsCellFlagsAndValueTypes)
{
    ResultStore store(columns(6), ccSQLITE);
    const CellView row[] = {CellView::null(),       CellView::ofInteger(5), CellView::ofFloat(1.5),
                            CellView::ofText("ok"), CellView::ofBlob("b"),  CellView::ofText("bad \xC3\x28 utf-8")};
    store.appendRow(row);

    EXPECT_TRUE(store.isNull(0, 0));
    EXPECT_TRUE(store.exists(0, 0));
    EXPECT_FALSE(store.isNull(0, 1));
    const TCMDatasetValueType types[] = {ValueType::Null,   ValueType::Int64,  ValueType::Double,
                                         ValueType::String, ValueType::Binary, ValueType::String};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(store.valueType(0, column), types[column]) << column;

    EXPECT_TRUE(store.isValid(0, 3));
    EXPECT_FALSE(store.isValid(0, 5)); // not UTF-8, though the store's code page is

    // Outside the result nothing exists, and nothing is NULL either.
    for (const auto &[row, column] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 6}, std::pair{0, -1}}) {
        EXPECT_FALSE(store.exists(row, column));
        EXPECT_FALSE(store.isNull(row, column));
        EXPECT_EQ(store.valueType(row, column), ValueType::Default);
        EXPECT_TRUE(store.rawData(row, column).empty());
    }
}

TEST(ResultStore, HandsOutRawBytesWithoutCopying)
{
    ResultStore store(columns(4), ccSQLITE);
    const CellView row[] = {CellView::ofBlob(ZeroBytes), CellView::ofText("text"), CellView::ofInteger(-12),
                            CellView::ofFloat(2.0)};
    store.appendRow(row);

    const std::string_view blob = store.rawData(0, 0);
    EXPECT_EQ(blob, ZeroBytes);
    EXPECT_EQ(blob.data(), store.rawData(0, 0).data()); // the store's own bytes each time
    EXPECT_EQ(blob.data(), store.cell(0, 0).bytes.data());
    EXPECT_EQ(store.rawData(0, 1), "text");
    EXPECT_EQ(store.rawData(0, 2), "-12"); // numbers give their text
    EXPECT_EQ(store.rawData(0, 3), "2.0");
}

// The first bad byte is found wherever it stands against the runs of plain
// ASCII that are checked several bytes at once, and good text after such a
// run still passes.
TEST(ResultStore, FindsTheFirstInvalidUtf8ByteAfterPlainText)
{
    struct Case {
        std::string text;
        std::optional<std::size_t> bad;
    };
    const std::string run(16, 'a');
    const Case cases[] = {
        {run, std::nullopt},
        {run + "\xC3\xA9" + run + "\xE2\x82\xAC" + "z", std::nullopt},
        {std::string(7, 'a') + "\xFF", 7},
        {std::string(8, 'a') + "\xFF" + run, 8},
        {std::string(9, 'a') + "\xC3", 9},             // cut short at the end
        {run + "\xC3\xA9" + std::string(5, 'b') + "\xC0\xAF", 23}, // overlong
        {run + "\xED\xA0\x80", 16},                  // a surrogate
    };
    for (const Case &c : cases) {
        EXPECT_EQ(firstInvalidUtf8(c.text), c.bad) << c.text.size();
        EXPECT_EQ(isValidUtf8(c.text), !c.bad) << c.text.size();
    }
}

TEST(ResultStore, StaysCompactForManyRows)
{
    // 200,000 rows of ten small integers: a record of 21 bytes and a slot
    // of 12 each; one object per cell would cost several times that.
    constexpr int Rows = 200000;
    ResultStore store(columns(10), ccSQLITE);
    std::vector<CellView> row(10);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < 10; ++c)
            row[std::size_t(c)] = CellView::ofInteger((r + c) % 100);
        store.appendRow(row);
    }
    EXPECT_LT(store.memoryUsage() / Rows, 48u);
    EXPECT_EQ(store.cell(Rows - 1, 9).integer, (Rows - 1 + 9) % 100);
}

// --- Cached updates -----------------------------------------------------------------

class CachedUpdates : public ::testing::Test {
protected:
    // Three rows (id, name); id is the key and cannot be edited.
    CachedUpdates() : store(columns(2, true), ccSQLITE)
    {
        ResultColumn key = store.column(0);
        key.editable = false;
        store.setColumn(0, key);
        store.setEditTarget({"main", "t", {0}, true});
        for (int id = 1; id <= 3; ++id) {
            const std::string name = "name" + std::to_string(id);
            const CellView row[] = {CellView::ofInteger(id), CellView::ofText(name)};
            store.appendRow(row);
        }
    }
    ResultStore store;
};

TEST_F(CachedUpdates, AnUpdateMarksTheCellAndTheRowUntilCancelled)
{
    const std::string_view posted = store.cell(1, 1).bytes;
    ASSERT_TRUE(store.updateCell(1, 1, CellView::ofText("changed")));

    EXPECT_EQ(store.text(1, 1, TextForm::Display), "changed");
    EXPECT_EQ(store.rowStatus(1), drsUpdate);
    EXPECT_TRUE(store.cellChanged(1, 1));
    EXPECT_FALSE(store.cellChanged(1, 0));
    EXPECT_TRUE(store.columnChanged(1));
    EXPECT_FALSE(store.columnChanged(0));
    EXPECT_TRUE(store.changed());
    EXPECT_EQ(store.rowCount(drsUpdate), 1);
    EXPECT_EQ(store.rowCount(drsUnchange), 2);
    EXPECT_EQ(posted, "name2"); // a view handed out earlier still reads

    // A second write replaces the first; cancelling gives the posted value.
    ASSERT_TRUE(store.updateCell(1, 1, CellView::null()));
    EXPECT_TRUE(store.isNull(1, 1));
    store.cancelCell(1, 1);
    EXPECT_EQ(store.text(1, 1, TextForm::Display), "name2");
    EXPECT_EQ(store.rowStatus(1), drsUnchange);
    EXPECT_FALSE(store.changed());
}

TEST_F(CachedUpdates, RefusesCellsThatCannotBeEdited)
{
    EXPECT_FALSE(store.updateCell(0, 0, CellView::ofInteger(9))); // the key
    EXPECT_FALSE(store.updateCell(3, 1, CellView::ofText("x")));  // no such row
    EXPECT_FALSE(store.changed());

    ResultStore readOnly(columns(1), ccSQLITE);
    const CellView row[] = {CellView::ofInteger(1)};
    readOnly.appendRow(row);
    EXPECT_FALSE(readOnly.editable());
    EXPECT_FALSE(readOnly.updateCell(0, 0, CellView::ofInteger(2)));
    EXPECT_EQ(readOnly.appendEmptyRow(), -1);
    EXPECT_FALSE(readOnly.deleteRow(0));
}

TEST_F(CachedUpdates, AnAppendedRowIsAnInsertAndDeletingItRemovesIt)
{
    const std::int32_t row = store.appendEmptyRow();
    ASSERT_EQ(row, 3);
    EXPECT_EQ(store.rowStatus(row), drsInsert);
    EXPECT_TRUE(store.isNull(row, 1));
    EXPECT_FALSE(store.cellChanged(row, 1));

    ASSERT_TRUE(store.updateCell(row, 1, CellView::ofText("new")));
    EXPECT_EQ(store.rowStatus(row), drsInsert); // stays an insert
    store.cancelCell(row, 1);
    EXPECT_EQ(store.rowStatus(row), drsInsert);
    EXPECT_TRUE(store.isNull(row, 1));

    ASSERT_TRUE(store.deleteRow(row));
    EXPECT_EQ(store.rowCount(), 3);
    EXPECT_FALSE(store.changed());
}

TEST_F(CachedUpdates, ADeletedRowStaysListedUntilCancelAllRestoresEverything)
{
    ASSERT_TRUE(store.updateCell(0, 1, CellView::ofText("edited")));
    ASSERT_TRUE(store.updateCell(2, 1, CellView::ofText("edited too")));
    ASSERT_TRUE(store.deleteRow(2));
    const std::int32_t inserted = store.appendEmptyRow();
    ASSERT_TRUE(store.updateCell(inserted, 1, CellView::ofText("added")));

    EXPECT_EQ(store.rowCount(), 4);
    EXPECT_EQ(store.rowStatus(2), drsDelete);
    EXPECT_FALSE(store.cellEditable(2, 1));
    EXPECT_FALSE(store.updateCell(2, 1, CellView::ofText("no")));
    EXPECT_EQ(store.rowCount(drsUpdate), 1);
    EXPECT_EQ(store.rowCount(drsDelete), 1);
    EXPECT_EQ(store.rowCount(drsInsert), 1);

    store.cancelAll();
    EXPECT_EQ(store.rowCount(), 3);
    EXPECT_FALSE(store.changed());
    for (std::int32_t row = 0; row < 3; ++row) {
        EXPECT_EQ(store.rowStatus(row), drsUnchange);
        EXPECT_EQ(store.text(row, 1, TextForm::Display), "name" + std::to_string(row + 1));
    }
}

TEST_F(CachedUpdates, PendingRowsCarryThePostedKeyAndTheChanges)
{
    ResultColumn key = store.column(0);
    key.editable = true; // a primary key the user may change
    store.setColumn(0, key);
    ASSERT_TRUE(store.updateCell(1, 1, CellView::ofText("b")));
    ASSERT_TRUE(store.updateCell(1, 0, CellView::ofInteger(20)));
    ASSERT_TRUE(store.deleteRow(0));
    const std::int32_t inserted = store.appendEmptyRow();
    ASSERT_TRUE(store.updateCell(inserted, 1, CellView::ofText("c")));

    const std::vector<PendingRow> rows = store.pendingRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 0);
    EXPECT_EQ(rows[0].status, drsDelete);
    ASSERT_EQ(rows[0].keyValues.size(), 1u);
    EXPECT_EQ(rows[0].keyValues[0].integer, 1);

    EXPECT_EQ(rows[1].status, drsUpdate);
    EXPECT_EQ(rows[1].keyValues[0].integer, 2); // the posted key, not the edited one
    ASSERT_EQ(rows[1].changes.size(), 2u);
    EXPECT_EQ(rows[1].changes[0].first, 0); // in column order
    EXPECT_EQ(rows[1].changes[0].second.integer, 20);
    EXPECT_EQ(rows[1].changes[1].second.bytes, "b");

    EXPECT_EQ(rows[2].status, drsInsert);
    EXPECT_TRUE(rows[2].keyValues.empty());
    ASSERT_EQ(rows[2].changes.size(), 1u);
}

TEST_F(CachedUpdates, FinishingAPostKeepsOnlyTheFailedRowsPending)
{
    ASSERT_TRUE(store.updateCell(0, 1, CellView::ofText("applied")));
    ASSERT_TRUE(store.updateCell(1, 1, CellView::ofText("refused")));
    ASSERT_TRUE(store.deleteRow(2));
    const std::int32_t inserted = store.appendEmptyRow();
    ASSERT_TRUE(store.updateCell(inserted, 1, CellView::ofText("added")));
    const std::vector<PendingRow> rows = store.pendingRows();
    ASSERT_EQ(rows.size(), 4u);

    CellValue newId;
    newId.kind = CellKind::Integer;
    newId.integer = 99;
    std::vector<PostOutcome> outcomes = {
        {rows[0].id, true, {}, {}},
        {rows[1].id, false, "constraint failed", {}},
        {rows[2].id, true, {}, {}},
        {rows[3].id, true, {}, {newId, std::nullopt}}, // the database gave the row its id
    };
    store.finishPost(outcomes);

    ASSERT_EQ(store.rowCount(), 3); // the deleted row is gone
    EXPECT_EQ(store.rowStatus(0), drsUnchange);
    EXPECT_EQ(store.text(0, 1, TextForm::Display), "applied");
    EXPECT_EQ(store.rowStatus(1), drsUpdate);
    EXPECT_EQ(store.text(1, 1, TextForm::Display), "refused");
    EXPECT_EQ(store.rowError(1), "constraint failed");
    EXPECT_EQ(store.rowStatus(2), drsUnchange);
    EXPECT_EQ(store.cell(2, 0).integer, 99);
    EXPECT_EQ(store.text(2, 1, TextForm::Display), "added");

    // Cancelling now goes back to what was posted, not to the first load.
    ASSERT_TRUE(store.updateCell(0, 1, CellView::ofText("again")));
    store.cancelCell(0, 1);
    EXPECT_EQ(store.text(0, 1, TextForm::Display), "applied");
}
