/*
 * Checks the builder of the JSON text view and its two position lookups against fixed strings.
 * BuildJsonViewText asks a callback for each row's JSON and returns the joined text with one end
 * offset per row. The lookups turn a record number, counted from 1, into a caret position and a
 * position back into a record, both from those offsets.
 */
#include "JsonViewText.h"

#include <gtest/gtest.h>

namespace {

TJsonViewText threeRows()
{
    return BuildJsonViewText(3, [](int i) { return QByteArray("{\"n\": ") + QByteArray::number(i * 10) + "}"; });
}

TEST(JsonViewText, NoRowsIsTheNoDocumentLine)
{
    const TJsonViewText built = BuildJsonViewText(0, [](int) { return QByteArray("never"); });
    EXPECT_EQ(built.Text, QByteArray("// No Document"));
    EXPECT_TRUE(built.Positions.isEmpty());
    // With no rows the caret goes to the end of the text, and a position belongs to record 0.
    EXPECT_EQ(JsonViewCaretForRecord(built.Positions, 1, built.Text.size()), built.Text.size());
    EXPECT_EQ(JsonViewRecordAtPosition(built.Positions, 3), 0);
}

TEST(JsonViewText, RowsJoinWithOneEmptyLineAndEndOffsets)
{
    const TJsonViewText built = threeRows();
    EXPECT_EQ(built.Text, QByteArray("// 1\r\n{\"n\": 0}\r\n"
                                     "\r\n// 2\r\n{\"n\": 10}\r\n"
                                     "\r\n// 3\r\n{\"n\": 20}\r\n"));
    // Row 1 takes 6 bytes for its heading line, 8 for the JSON and 2 for the line end: 16. Rows 2
    // and 3 add 19 each, with 2 more for the empty line and 1 for the second digit.
    EXPECT_EQ(built.Positions, (QList<qint64>{16, 35, 54}));
}

TEST(JsonViewText, CaretOfEachRecordIsTheStartOfItsJson)
{
    const TJsonViewText built = threeRows();
    for (int record = 1; record <= 3; ++record) {
        const qint64 caret = JsonViewCaretForRecord(built.Positions, record, built.Text.size());
        EXPECT_TRUE(built.Text.mid(caret).startsWith("{\"n\": " + QByteArray::number((record - 1) * 10)))
            << "record " << record;
    }
}

TEST(JsonViewText, PositionsMapToRecordsAcrossTheBlankLines)
{
    const TJsonViewText built = threeRows();
    struct Case {
        qint64 position;
        int record;
    };
    // 15 ends row 1's text; 16 and 17 are the blank line before "// 2",
    // which belongs to row 2; 54 and beyond lie past the last row.
    const Case cases[] = {{0, 1}, {15, 1}, {16, 2}, {17, 2}, {34, 2}, {35, 3}, {53, 3}, {54, 3}, {500, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(JsonViewRecordAtPosition(built.Positions, c.position), c.record) << "position " << c.position;
}

} // namespace
