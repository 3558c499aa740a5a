// The result-set dataset over real libkor result sets: opening, field
// definitions, reading and writing with the grid's separators, blobs, and
// the cached updates with their post triggers.
#include "DataTestSupport.h"

#include "CCDataset.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace libkorInterface;

namespace {

// Columns are editable and have length 0 unless a test says otherwise. The length matters where
// the field type is derived from it, as in the table of field definitions below.
KorFixtureColumn column(const char *name, TCMDatasetFieldType type, std::int32_t length = 0, bool editable = true)
{
    return {name, std::uint32_t(type), length, std::uint8_t(editable)};
}

// Tests look at a result set from two sides: through the dataset, and through the core's facade.
// Comparing the two shows whether an edit reached the store or stayed in the dataset.
class CCDatasetTest : public LibkorDataTest {
protected:
    // The holder has to be there for edits to reach the result set; without it the dataset reads
    // but its writes change nothing. The test keeps the raw set pointer to read the store behind
    // the dataset.
    std::unique_ptr<TCCDataset> open(void *set, bool withHolder = true)
    {
        auto dataset = std::make_unique<TCCDataset>();
        dataset->SetCCHandle(set);
        if (withHolder)
            dataset->CMHolder = &holder;
        dataset->Open();
        return dataset;
    }
    // Column comes first, then row, both counted from zero, while the dataset's record numbers
    // count from one: record 2 is row 1 here.
    QString cell(void *set, int column, int row) { return facade.obtainDisplayData(set, column, row); }
};

} // namespace

// The field type depends on more than the core type. A MySQL Int64 is text of size 100 in the grid
// but ftInteger for a report, and a SQLite date is ftWideMemo normally but ftBlob when quick is
// set.
TEST(CCDatasetFieldDefs, TypeByConnectionAndCoreType)
{
    // For text, length decides between string and memo: SQL Server's 40 gives ftWideString with
    // the fixed size 65536, its 70000 gives ftWideMemo. An ENUM or a bit column keeps its own
    // length as the size instead.
    struct Case {
        TCCConnType conn;
        TCMDatasetFieldType core;
        qint32 length;
        bool forReport, quick;
        bool hasType;
        TFieldType type;
        int size;
    } const cases[] = {
        {ccMYSQL, DatasetFieldTypeDefault, 10, false, false, true, ftWideString, 65536},
        {ccUnknown, DatasetFieldTypeBool, 1, false, false, true, ftBoolean, 0},
        {ccMARIADB, DatasetFieldTypeBool, 1, false, false, true, ftWideString, 65536},
        {ccMYSQL, DatasetFieldTypeGUID, 36, false, false, true, ftWideString, 65536},
        {ccPGSQL, DatasetFieldTypeBool, 1, false, false, true, ftWideString, 65536},
        {ccMYSQL, DatasetFieldTypeInt64, 20, false, false, true, ftWideString, 100},
        {ccMYSQL, DatasetFieldTypeInt64, 20, true, false, true, ftInteger, 0},
        {ccORA, DatasetFieldTypeDouble, 20, true, false, true, ftFloat, 0},
        {ccMSSQL, DatasetFieldTypeString, 70000, false, false, true, ftWideMemo, 0},
        {ccMSSQL, DatasetFieldTypeString, 40, false, false, true, ftWideString, 65536},
        {ccMSSQL, DatasetFieldTypeEnum, 40, false, false, true, ftWideString, 40},
        {ccORA, DatasetFieldTypeStringBlob, 0, false, true, true, ftBlob, 0},
        {ccPGSQL, DatasetFieldTypeStringBlob, 0, false, true, true, ftWideMemo, 0},
        {ccMYSQL, DatasetFieldTypeTimeWithTimeZone, 0, false, false, true, ftDateTime, 0},
        {ccPGSQL, DatasetFieldTypeTimeWithTimeZone, 0, false, false, true, ftTime, 0},
        {ccMYSQL, DatasetFieldTypeBit, 8, false, false, true, ftWideString, 8},
        {ccMYSQL, DatasetFieldTypeBinary, 8, false, false, true, ftBlob, 0},
        {ccSNOWFLAKE, DatasetFieldTypeBinary, 8, false, false, true, ftWideString, 65536},
        {ccMSSQL, DatasetFieldTypeGUID, 36, false, false, true, ftWideString, 65536},
        {ccSQLITE, DatasetFieldTypeInt, 20, false, false, true, ftWideString, 100},
        {ccSQLITE, DatasetFieldTypeDate, 10, false, false, true, ftWideMemo, 0},
        {ccSQLITE, DatasetFieldTypeDate, 10, false, true, true, ftBlob, 0},
        {ccSQLITE, DatasetFieldTypeString, 65536, true, false, true, ftWideMemo, 0},
        {ccSQLITE, DatasetFieldTypeString, 40, true, false, true, ftWideString, 65536},
        {ccSQLITE, DatasetFieldTypeFloat, 24, true, false, true, ftFloat, 0},
        {ccMONGODB, DatasetFieldTypeBlob, 0, false, false, true, ftWideString, 65536},
        {ccODBC, DatasetFieldTypeString, 10, false, false, true, ftWideString, 65536},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "conn " << c.conn << " core " << c.core << " report " << c.forReport);
        const TCCFieldDefType got = CCDatasetFieldDefType(c.conn, c.core, c.length, c.forReport, c.quick);
        EXPECT_EQ(got.HasType, c.hasType);
        if (c.hasType) {
            EXPECT_EQ(got.DataType, c.type);
            EXPECT_EQ(got.Size, c.size);
        }
    }
}

// An open dataset without rows is active and at its end at once, with record number -1. Next()
// must leave it there and not step onto a record that does not exist.
TEST_F(CCDatasetTest, EmptyResultOpensBeforeTheFirstRow)
{
    auto dataset = open(resultSet(ccMYSQL, {column("a", DatasetFieldTypeString)}, {}));
    EXPECT_TRUE(dataset->Active());
    EXPECT_EQ(dataset->RecordCount(), 0);
    EXPECT_EQ(dataset->RecNo(), -1);
    EXPECT_TRUE(dataset->Eof());
    dataset->Next();
    EXPECT_EQ(dataset->RecNo(), -1);
}

TEST_F(CCDatasetTest, ColumnsWithoutATypeOfTheirOwnStillShowTheirRows)
{
    // A MySQL or MariaDB BOOLEAN arrives as a Boolean column of TINYINT(1)
    // numbers; an ODBC source's columns have no type of their own.
    struct Case {
        TCCConnType conn;
        TCMDatasetFieldType core;
    } const cases[] = {{ccMARIADB, DatasetFieldTypeBool}, {ccMYSQL, DatasetFieldTypeBool},
                       {ccODBC, DatasetFieldTypeInt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "conn " << c.conn << " core " << c.core);
        // Cells are given row by row, so these four make two rows: id 1 with b "1", and id 2 with
        // b "0". The second column must come back as these numbers, not as words for true and
        // false.
        auto dataset = open(resultSet(c.conn, {column("id", DatasetFieldTypeInt, 11), column("b", c.core, 1)},
                                      {"1", "1", "2", "0"}));
        ASSERT_TRUE(dataset->Active());
        EXPECT_EQ(dataset->RecordCount(), 2);
        ASSERT_EQ(dataset->FieldCount(), 2);
        EXPECT_EQ(dataset->Fields(1)->AsString(), "1");
        dataset->Next();
        EXPECT_EQ(dataset->Fields(1)->AsString(), "0");
    }
}

// Two renamings are checked: the row id column gets a shorter name on SQLite, and a repeated
// column name gets a number so that FieldByName can tell the fields apart.
TEST_F(CCDatasetTest, DuplicateNamesAndTheRowIdColumn)
{
    const std::vector<KorFixtureColumn> columns = {column("ZELMORA_ROWID", DatasetFieldTypeInt, 20),
                                                   column("a", DatasetFieldTypeString),
                                                   column("a", DatasetFieldTypeString)};
    auto sqlite = open(resultSet(ccSQLITE, columns, {"1", "x", "y"}));
    ASSERT_EQ(sqlite->FieldCount(), 3);
    EXPECT_EQ(sqlite->Fields(0)->FieldName, "ROWID");
    EXPECT_EQ(sqlite->Fields(1)->FieldName, "a");
    EXPECT_EQ(sqlite->Fields(2)->FieldName, "a1");
    // Only the field name gets the number; the label shown to the user stays as the query
    // delivered it. Reading "y" below proves that the renamed field still points at its own
    // column.
    EXPECT_EQ(sqlite->Fields(2)->DisplayLabel(), "a");
    EXPECT_EQ(sqlite->Fields(2)->AsString(), "y");

    // The same columns from MySQL keep the name, because there ZELMORA_ROWID is an ordinary
    // column.
    auto mysql = open(resultSet(ccMYSQL, columns, {"1", "x", "y"}));
    EXPECT_EQ(mysql->Fields(0)->FieldName, "ZELMORA_ROWID");
}

TEST_F(CCDatasetTest, NumbersFollowTheGridSeparators)
{
    void *set = resultSet(ccMYSQL, {column("d", DatasetFieldTypeDouble, 22), column("s", DatasetFieldTypeString)},
                          {"3.5", "1.5", "7", ""});
    auto dataset = open(set);
    // Set after opening and still in force for the reads below, so the separators are applied when
    // a cell is read or written, not when the set is opened.
    dataset->DecimalSeparator = ',';
    dataset->ThousandSeparator = '.';
    TField *number = dataset->Fields(0);
    TField *text = dataset->Fields(1);
    EXPECT_EQ(number->AsString(), "3,5");
    // Only numeric columns are converted.
    EXPECT_EQ(text->AsString(), "1.5");

    dataset->Edit();
    // On the way in the thousands point is dropped and the decimal comma becomes a point:
    // "1.234,5" is stored as "1234.5". The store keeps that form whatever the grid shows.
    number->SetAsString("1.234,5");
    dataset->Post();
    EXPECT_EQ(cell(set, 0, 0), "1234.5");
    // Counts from one, so this is the cell that cell(set, 0, 0) reads.
    EXPECT_TRUE(dataset->GetCellIsChanged(1, 1));

    // Writes to record 2 while record 1 is still the current one, and without a call to Edit().
    // The separators are converted here too: "2.000,25" becomes "2000.25".
    dataset->SetFieldDataForMultiEdit(2, 1, 1, "2.000,25", false);
    EXPECT_EQ(cell(set, 0, 1), "2000.25");
    EXPECT_TRUE(dataset->IsRecordEditing(2));
    // An empty display text reads as NULL.
    dataset->Last();
    QByteArray buffer(text->DataSize(), '\0');
    qint32 length = 0;
    EXPECT_FALSE(dataset->GetFieldData(text, buffer, length));
}

TEST_F(CCDatasetTest, TextFieldsReadTheStoreAsTheRecordBufferWould)
{
    // A SQL Server ENUM column of length 4 is a wide-string field of size 4.
    void *set = resultSet(ccMSSQL, {column("e", DatasetFieldTypeEnum, 4), column("s", DatasetFieldTypeString)},
                          {"abcdefgh", "Zürich €", nullptr, "", "ab", "x"});
    auto dataset = open(set);
    TField *cut = dataset->Fields(0);
    TField *text = dataset->Fields(1);
    // The first expected text depends on this size: "abcdefgh" is cut to "abcd".
    ASSERT_EQ(cut->Size, 4);
    struct Case {
        const char *shortText;
        const char *longText;
    } const rows[] = {{"abcd", "Zürich €"}, {"", ""}, {"ab", "x"}};
    // The second row holds a NULL and an empty text. AsString() gives an empty string for both, so
    // this loop does not tell them apart.
    for (const Case &row : rows) {
        SCOPED_TRACE(row.shortText);
        // Cut to the field's size without a closing zero, as from the buffer.
        EXPECT_EQ(cut->AsString(), QString::fromUtf8(row.shortText));
        // A closing zero taken into the text would make "abcd" five characters long. The byte
        // count of strlen can stand for the length because the short texts are plain ASCII.
        EXPECT_EQ(cut->AsString().size(), qsizetype(std::strlen(row.shortText)));
        EXPECT_EQ(text->AsString(), QString::fromUtf8(row.longText));
        EXPECT_EQ(cut->DisplayText(), cut->AsString());
        dataset->Next();
    }
}

// A field reads each cell into the storage of the text it gave before, once
// nobody holds that text: a text still held keeps its value, however the
// next cell's text is made (plain ASCII in place, other letters decoded),
// and a NULL cell still reads as no string at all.
TEST_F(CCDatasetTest, ATextStillHeldKeepsItsValueWhenTheFieldReadsTheNextCell)
{
    // The lengths go down and up again, with a NULL between, so reusing storage that is still held
    // would leave a visible mark in one of the earlier texts.
    void *set = resultSet(ccMYSQL, {column("s", DatasetFieldTypeString)},
                          {"first text", "2nd", "Zürich €", nullptr, "last one, longer than the others"});
    auto dataset = open(set);
    TField *field = dataset->Fields(0);
    const char *const expected[] = {"first text", "2nd", "Zürich €", nullptr, "last one, longer than the others"};
    // Keeping a QString here shares its data with whatever the field still holds, which is what
    // must stop the field from writing into it.
    std::vector<QString> held;
    for (const char *text : expected) {
        held.push_back(field->DisplayText());
        // Checked by isNull() because QString's comparison treats a null string and an empty one
        // as equal; the loop below could not see the difference.
        EXPECT_EQ(held.back().isNull(), text == nullptr) << (text ? text : "NULL");
        dataset->Next();
    }
    // Compared only after the last cell was read, since an overwritten text would still have been
    // right at the moment it was fetched.
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(held[i], QString::fromUtf8(expected[i])) << i;
}

// A grid reads a row's cells one after another, and the row's texts then
// come in one call: each cell still shows its own text, a memo its label
// (in lower case when empty), a NULL no string; a change to the result made
// past the dataset shows at once; one column read down the rows reads each
// cell.
TEST_F(CCDatasetTest, CellsReadRowByRowShowTheResultAsItIsNow)
{
    const std::string path = database(
        "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, price REAL, note TEXT);"
        "INSERT INTO t VALUES (1, 'Zürich', 12.5, 'a long note'), (2, NULL, 0.1, ''), (3, 'Bern', NULL, NULL),"
        " (4, 'Genève', 1e20, 'x');");
    void *set = sqliteTable(path, "t");
    auto dataset = open(set);
    dataset->DecimalSeparator = '.';
    // The table's own columns; the row id column is read along with them.
    std::vector<TField *> fields;
    // Looked up by name, because the row id column takes a place among the fields and shifts the
    // positions of the others.
    for (const char *name : {"id", "name", "price", "note"})
        fields.push_back(dataset->FieldByName(name));
    ASSERT_TRUE(fields[1]->IsBlob());
    ASSERT_FALSE(fields[2]->IsBlob());
    // Reads every field of the row in order, as a grid does, the row id column too, but leaves
    // that one out of the result. A NULL is written as "<null>" so that it differs from an empty
    // text.
    const auto gridRow = [&] {
        QStringList texts;
        for (int i = 0; i < dataset->FieldCount(); ++i) {
            const QString text = dataset->Fields(i)->DisplayText();
            if (std::find(fields.begin(), fields.end(), dataset->Fields(i)) != fields.end())
                texts << (text.isNull() ? QStringLiteral("<null>") : text);
        }
        return texts.join('|');
    };
    // The label is taken from a filled note and not written down here. The assertion below makes
    // sure it has a capital letter; without one, filled and empty memos would look the same and
    // the test would prove little.
    const QString memo = fields[3]->DisplayText();
    const QString empty = memo.toLower();
    ASSERT_NE(memo, empty);
    // In row 2 the name is NULL and the note is an empty text, and both show the lower-case label.
    // The price is no memo, so its NULL in row 3 gives no string instead.
    const QString expected[] = {
        "1|" + memo + "|12.5|" + memo,
        "2|" + empty + "|0.1|" + empty,
        "3|" + memo + "|<null>|" + empty,
        "4|" + memo + "|1e+20|" + memo,
    };
    for (const QString &row : expected) {
        EXPECT_EQ(gridRow(), row);
        dataset->Next();
    }
    // Back up the rows, with changes made straight in the result meanwhile.
    dataset->Last();
    EXPECT_EQ(gridRow(), expected[3]);
    dataset->Prior();
    EXPECT_EQ(gridRow(), expected[2]);
    // Changes the row that is current and whose texts have just been read. Texts fetched together
    // for a row must not be reused after this. FieldNo counts from one and the store's columns
    // from zero, hence the - 1; row 2 is record 3.
    facade.updateCellInDataset(set, &holder, fields[2]->FieldNo - 1, 2, QStringLiteral("7.25"));
    facade.updateCellInDataset(set, &holder, fields[3]->FieldNo - 1, 2, QStringLiteral("n"));
    // The note went from NULL to "n", so its label changes from lower case to the usual form,
    // although the dataset itself was never edited.
    EXPECT_EQ(gridRow(), "3|" + memo + "|7.25|" + memo);
    dataset->Prior();
    EXPECT_EQ(gridRow(), expected[1]);

    dataset->First();
    QStringList prices;
    // Reads one column without the rest of its row. The third price is the 7.25 written above.
    while (!dataset->Eof()) {
        prices << fields[2]->DisplayText();
        dataset->Next();
    }
    EXPECT_EQ(prices, QStringList({"12.5", "0.1", "7.25", "1e+20"}));
}

TEST_F(CCDatasetTest, AJsonColumnOfSqliteKeepsItsCommasWhenEdited)
{
    const std::string path = database("CREATE TABLE docs (details JSON); INSERT INTO docs VALUES ('{}');");
    void *set = sqliteTable(path, "docs");
    auto dataset = open(set);
    dataset->DecimalSeparator = '.';
    dataset->ThousandSeparator = ',';
    const int details = dataset->FieldByName("details")->FieldNo - 1;
    // With these separators a conversion meant for numbers would drop the commas and leave "[1
    // 2]", which is no longer valid JSON.
    const std::string json = R"({"a": 1.5, "b": [1, 2]})";
    dataset->Edit();
    dataset->FieldByName("details")->SetAsString(QString::fromStdString(json));
    dataset->Post();
    EXPECT_EQ(cell(set, details, 0), QString::fromStdString(json));
}

TEST_F(CCDatasetTest, WritesWithoutHolderOrWithWritesOffChangeNothing)
{
    void *set = resultSet(ccMYSQL, {column("s", DatasetFieldTypeString)}, {"old"});
    auto dataset = open(set, false);
    dataset->Edit();
    dataset->Fields(0)->SetAsString("new");
    // Checked before any Post(): with a holder and writes allowed, the value would go into the
    // result set as soon as it is set. Cancel() then ends the edit before the second case begins.
    EXPECT_EQ(cell(set, 0, 0), "old");
    dataset->Cancel();

    dataset->CMHolder = &holder;
    dataset->AllowToSetFieldData = false;
    dataset->Edit();
    dataset->Fields(0)->SetAsString("new");
    EXPECT_EQ(cell(set, 0, 0), "old");
    // Besides keeping its old text, the result set must not count as changed, or a later post
    // would find something to do.
    EXPECT_FALSE(facade.obtainDatasetIsChanged(set));
}

TEST_F(CCDatasetTest, DatesReadByTheirText)
{
    // The values are days since 1899-12-30: 2024-01-01 is 45292, so 2024-02-29 is 45292 + 31 + 28
    // = 45351. The value -693594 stands both for the zero date and for an impossible one, such as
    // 29 February 2023, so only the valid flag tells them apart.
    struct Case {
        const char *text;
        bool valid;
        double value;
    } const cases[] = {
        {"0000-00-00", true, -693594},
        {"2023-02-29", false, -693594},
        {"2024-02-29", true, 45351},
        {"2024/1/2", true, 45293},
    };
    std::vector<const char *> cells;
    for (const Case &c : cases)
        cells.push_back(c.text);
    auto dataset = open(resultSet(ccPGSQL, {column("d", DatasetFieldTypeDate)}, cells));
    auto *field = dynamic_cast<TTovelDateField *>(dataset->Fields(0));
    ASSERT_NE(field, nullptr);
    // A format unlike the stored text, so that a date which cannot be read is seen to be shown as
    // it came and not formatted.
    field->DisplayFormat = "dd.mm.yyyy";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime value = 0;
        QString text;
        bool valid = false;
        // The result is true for the impossible date as well, since there is a text to give;
        // whether it is a date is told by valid.
        ASSERT_TRUE(field->ReadDateTime(value, text, valid));
        EXPECT_EQ(valid, c.valid);
        EXPECT_DOUBLE_EQ(field->AsDateTime(), c.value);
        if (!c.valid) {
            EXPECT_EQ(field->DisplayText(), c.text); // shown as delivered
        }
        dataset->Next();
    }
}

TEST_F(CCDatasetTest, TimesAndOracleTimeZoneWrites)
{
    void *set = resultSet(ccORA,
                          {column("t", DatasetFieldTypeTime), column("ts", DatasetFieldTypeDateTimeWithTimeZone)},
                          {"10:11", "2024-01-02 10:11:12", "10:11:12.345", nullptr});
    auto dataset = open(set);
    // Oracle's time column and its time stamp use the same field class; they differ in HasTimeZone
    // and DateTimeType.
    auto *time = dynamic_cast<TTovelDateTimeField_ORA *>(dataset->Fields(0));
    auto *stamp = dynamic_cast<TTovelDateTimeField_ORA *>(dataset->Fields(1));
    ASSERT_TRUE(time && stamp);
    EXPECT_TRUE(stamp->HasTimeZone);
    EXPECT_EQ(stamp->DateTimeType, dttTimestampTZ);
    EXPECT_TRUE(time->AsVariant().isNull()); // no seconds: not valid
    dataset->Next();
    // The second row's time is "10:11:12.345"; its fraction must not keep it from being read, as
    // the lack of seconds did with "10:11".
    int h, m, s, ms;
    DecodeTime(time->AsDateTime(), h, m, s, ms);
    EXPECT_EQ(QString("%1:%2:%3").arg(h).arg(m).arg(s), "10:11:12");

    dataset->First();
    TDateTime value = 0;
    TryEncodeDate(2024, 1, 2, value);
    TDateTime part = 0;
    TryEncodeTime(10, 11, 12, 0, part);
    dataset->Edit();
    // A TDateTime holds the day in its whole part and the time in its fraction, so date and time
    // are encoded apart and added.
    stamp->SetAsDateTime(value + part);
    dataset->Post();
    // The text written is not quite the one that was read: it has ":0" after the seconds.
    EXPECT_EQ(cell(set, 1, 0), "2024-01-02 10:11:12:0");
}

TEST_F(CCDatasetTest, BlobStreamWritesAppend)
{
    void *set = resultSet(ccMYSQL, {column("b", DatasetFieldTypeBlob)}, {"\xFF\xFF"});
    auto dataset = open(set);
    auto *blob = dynamic_cast<TCCBlobField *>(dataset->Fields(0));
    ASSERT_NE(blob, nullptr);
    // The two bytes 0xFF 0xFF read as a signed number, so -1 and not 65535.
    EXPECT_EQ(blob->AsInteger(), -1);

    dataset->Edit();
    {
        // The inner block destroys the stream before Post(). The first write replaces the old
        // bytes and the second goes on behind it, giving "abcd" and not "cd".
        std::unique_ptr<TStream> stream = dataset->CreateBlobStream(blob, bmWrite);
        stream->Write("ab", 2);
        stream->Write("cd", 2);
    }
    dataset->Post();
    const char *data = nullptr;
    qint64 size = 0;
    // Blob bytes come with their size and may contain zeros, so the comparison uses the size and
    // not a closing zero.
    facade.obtainRawData(set, 0, 0, data, size);
    EXPECT_EQ(QByteArray(data, size), "abcd");
}

TEST_F(CCDatasetTest, PostTriggersWhenLeavingEditedRows)
{
    void *set = resultSet(ccMYSQL, {column("s", DatasetFieldTypeString)}, {"r1", "r2", "r3", "r4"});
    auto dataset = open(set);
    int posts = 0;
    // The callback counts and applies nothing, so the two edits below stay pending for the whole
    // test and every later move can trigger again.
    dataset->OnPostAll = [&] { ++posts; };

    // Rows 1 and 2 edited: moving between them keeps the cache.
    facade.updateCellInDataset(set, &holder, 0, 0, QStringLiteral("x"));
    facade.updateCellInDataset(set, &holder, 0, 1, QStringLiteral("y"));
    dataset->Next();
    dataset->Prior();
    EXPECT_EQ(posts, 0);
    // Goes from record 1 to record 3 in one step. What counts is where the move ends, not the
    // edited record 2 it passes.
    dataset->MoveBy(2); // onto unchanged row 3
    EXPECT_EQ(posts, 1);

    // Nested disabling: two sets, one clear still blocks.
    dataset->SetDisablePostAll(true);
    dataset->SetDisablePostAll(true);
    // The calls are counted: two sets and one clear leave one, so the move to record 4 must not
    // post.
    dataset->SetDisablePostAll(false);
    dataset->Next();
    EXPECT_EQ(posts, 1);
    dataset->SetDisablePostAll(false);
    // The count is already zero. If it went to -1, the next disabling would only bring it back to
    // zero and block nothing.
    dataset->SetDisablePostAll(false); // never below zero
    dataset->Prior();
    EXPECT_EQ(posts, 2);
}

TEST_F(CCDatasetTest, AStackedSetThatIsNotTheRootNeverPosts)
{
    void *set = resultSet(ccMONGODB, {column("s", DatasetFieldTypeString)}, {"r1", "r2"});
    auto dataset = open(set);
    int posts = 0;
    dataset->OnPostAll = [&] { ++posts; };
    const auto saved = kor::obtainStackedDatasetIsRoot;
    // The core's function is reached through a pointer, so the test can put in an answer of "not
    // the root". It is put back before the expectation, so later tests get the real one again.
    kor::obtainStackedDatasetIsRoot = [](void *, void *) -> ZBool { return 0; };
    dataset->Next();
    dataset->Last();
    dataset->First();
    dataset->Next();
    kor::obtainStackedDatasetIsRoot = saved;
    EXPECT_EQ(posts, 0);
}

TEST_F(CCDatasetTest, DeletingAnInsertedRowRemovesItAndAnOlderRowIsMarked)
{
    void *set = resultSet(ccMYSQL, {column("s", DatasetFieldTypeString)}, {"r1", "r2"});
    auto dataset = open(set);
    // The dataset leaves adding the row in the result set to this callback; without it an appended
    // record would have no row to write to.
    dataset->OnInsert = [&] { facade.addRowToDataset(set, &holder); };
    dataset->DisableAppend = false;

    dataset->Append();
    dataset->Fields(0)->SetAsString("new");
    dataset->Post();
    ASSERT_EQ(dataset->RecordCount(), 3);
    // RecordInfos() and the row status count from zero, so index 2 is the record that SetRecNo(3)
    // selects below.
    EXPECT_TRUE(dataset->RecordInfos()[2].Inserted);
    EXPECT_EQ(facade.obtainRowStatus(set, 2), drsInsert);
    EXPECT_EQ(dataset->Fields(0)->AsString(), "new");

    dataset->SetRecNo(3);
    dataset->Delete();
    // The database never knew this row, so deleting it leaves nothing to post: it goes from the
    // dataset and from the store, three rows down to two.
    EXPECT_EQ(dataset->RecordCount(), 2);
    EXPECT_EQ(facade.obtainNumberOfRows(set), 2);

    dataset->SetRecNo(1);
    dataset->Delete();
    // A row that came from the database stays in the count and is marked, because the deletion
    // still has to be posted and can be taken back until then.
    EXPECT_EQ(dataset->RecordCount(), 2);
    EXPECT_TRUE(dataset->RecordInfos()[0].Deleted);
    EXPECT_EQ(facade.obtainRowStatus(set, 0), drsDelete);

    // Sets up all three kinds of pending change at once: record 1 deleted, record 2 changed and a
    // new record 3.
    dataset->Append();
    dataset->Fields(0)->SetAsString("again");
    dataset->Post();
    dataset->SetRecNo(2);
    dataset->Edit();
    dataset->Fields(0)->SetAsString("changed");
    dataset->Post();

    dataset->CancelAll();
    // The new record is gone, the mark on the first is lifted and the second reads "r2" again. The
    // result set then has no change left.
    EXPECT_EQ(dataset->RecordCount(), 2);
    EXPECT_FALSE(dataset->RecordInfos()[0].Deleted);
    EXPECT_FALSE(facade.obtainDatasetIsChanged(set));
    EXPECT_EQ(cell(set, 0, 1), "r2");
}

TEST_F(CCDatasetTest, CancellingAnAppendedRecordRemovesItsRow)
{
    void *set = resultSet(ccMYSQL, {column("s", DatasetFieldTypeString)}, {"r1"});
    auto dataset = open(set);
    dataset->OnInsert = [&] { facade.addRowToDataset(set, &holder); };
    dataset->Append();
    // The row is in the result set from Append() on, before any Post(), so Cancel() has to remove
    // it there and not just leave the edit.
    EXPECT_EQ(facade.obtainNumberOfRows(set), 2);
    dataset->Cancel();
    EXPECT_EQ(facade.obtainNumberOfRows(set), 1);
    EXPECT_EQ(dataset->RecordCount(), 1);
    EXPECT_EQ(dataset->RecNo(), 1);
}

TEST_F(CCDatasetTest, AConstraintViolationKeepsItsRowPendingAndTheOthersGoIn)
{
    const std::string path = database(R"(
        CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, qty INTEGER CHECK (qty >= 0));
        INSERT INTO items VALUES (1, 'apple', 3), (2, 'pear', 4), (3, 'plum', 5);)");
    void *set = sqliteTable(path, "items");
    ASSERT_NE(set, nullptr);
    auto dataset = open(set);
    // The table has three columns, and the row id column comes in front of them. This makes qty
    // column 3 when the store is read below.
    ASSERT_EQ(dataset->FieldCount(), 4); // ROWID, id, name, qty
    EXPECT_EQ(dataset->Fields(0)->FieldName, "ROWID");
    EXPECT_TRUE(dataset->Fields(0)->ReadOnly);
    dataset->OnInsert = [&] { facade.addRowToDataset(set, &holder); };

    auto *qty = dataset->FieldByName("qty");
    auto *name = dataset->FieldByName("name");
    EXPECT_EQ(name->AsString(), "apple");
    dataset->Edit();
    qty->SetAsString("-1"); // breaks the check
    dataset->Post();
    dataset->Next();
    dataset->Edit();
    name->SetAsString("green pear");
    dataset->Post();
    // The id is left empty: SQLite gives an INTEGER PRIMARY KEY the next number itself, here 4.
    dataset->Append();
    name->SetAsString("kiwi");
    qty->SetAsString("9");
    dataset->Post();

    char *report = nullptr;
    EXPECT_EQ(fixtures->postResultSet(set, &report), 1);
    // The line names the row, counted from zero, with SQLite's own message. The text belongs to
    // the caller and is handed back with stringFree.
    EXPECT_STREQ(report, "0: CHECK constraint failed: qty >= 0\n");
    kor::stringFree(report);
    // Brings the dataset's records in line with the result set after the post, so it has to run
    // before RecordInfos() and the counts are looked at.
    dataset->AfterPostAll(false);

    // Read from the database file itself: the apple keeps its 3, while the renamed pear and the
    // new kiwi went in although the row before them failed.
    EXPECT_EQ(query(path, "SELECT id, name, qty FROM items ORDER BY id"),
              "1,apple,3|2,green pear,4|3,plum,5|4,kiwi,9");
    // The refused row stays an update and keeps the "-1" that was typed, so the user can correct
    // it and post again. It is the one change still counted as modified; the kiwi no longer counts
    // as inserted.
    EXPECT_EQ(facade.obtainRowStatus(set, 0), drsUpdate);
    EXPECT_EQ(cell(set, 3, 0), "-1");
    EXPECT_EQ(dataset->GetModifiedRecordCount(), 1);
    ASSERT_EQ(dataset->RecordCount(), 4);
    EXPECT_FALSE(dataset->RecordInfos()[3].Inserted);
}
