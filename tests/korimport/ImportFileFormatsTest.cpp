// Import sources of the formats whose tables name their own fields: dBase
// (written by shapelib), Paradox (pxlib), Parquet (our test writer, every
// codec), JSON and XML. Each gives its detected type, its table mappings and
// the field names and rows of its preview; files that cannot be read are
// refused with the reason. Sources named by a web address are fetched from a
// loopback server into a private copy that goes with the source.
#include "ImportFormTestSupport.h"
#include "ParquetTestWriter.h"
#include "../common/LoopbackHttpServer.h"

// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}
#include <shapefil.h>

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

namespace {

using namespace importtest;

// Sample files are written into the test's documents folder in their real binary or text form,
// imported through the facade, and read back through tableOf() as field names and preview rows.
// The writers and the expected rows in the tests belong together: a changed value in one needs the
// same change in the other.
class ImportFileFormatsTest : public SqliteImportFormTest {
protected:
    // Writes three records, of which the second is marked deleted, so an import must show Ann and
    // Bob only. Between them the two cover text, a number, a NULL number, dates and both logical
    // values.
    QString writeDbase(const QString &name)
    {
        const QString path = documents.filePath(name);
        DBFHandle dbf = DBFCreate(path.toUtf8().constData());
        EXPECT_NE(dbf, nullptr);
        DBFAddField(dbf, "NAME", FTString, 20, 0);
        DBFAddField(dbf, "QTY", FTInteger, 6, 0);
        // The date and logical fields are added by their native type letters, with the widths
        // their raw text takes: eight characters for a date, one for a logical.
        DBFAddNativeFieldType(dbf, "BORN", 'D', 8, 0);
        DBFAddNativeFieldType(dbf, "ACTIVE", 'L', 1, 0);
        DBFWriteStringAttribute(dbf, 0, 0, "Ann");
        DBFWriteIntegerAttribute(dbf, 0, 1, 12);
        // The date goes in as its eight raw characters, year first, and must come back as
        // 2024-02-29. The const_cast is only there because shapelib takes a pointer that is not
        // const.
        DBFWriteAttributeDirectly(dbf, 0, 2, const_cast<char *>("20240229"));
        DBFWriteLogicalAttribute(dbf, 0, 3, 'T');
        DBFWriteStringAttribute(dbf, 1, 0, "Gone");
        DBFWriteIntegerAttribute(dbf, 1, 1, 1);
        DBFWriteNULLAttribute(dbf, 1, 2);
        DBFWriteLogicalAttribute(dbf, 1, 3, 'F');
        // Deleting in dBase only marks the record and leaves its values in the file, so a reader
        // that ignores the mark would show "Gone" as a row.
        DBFMarkRecordDeleted(dbf, 1, 1);
        DBFWriteStringAttribute(dbf, 2, 0, "Bob");
        DBFWriteNULLAttribute(dbf, 2, 1);
        DBFWriteAttributeDirectly(dbf, 2, 2, const_cast<char *>("19991231"));
        DBFWriteLogicalAttribute(dbf, 2, 3, 'F');
        // Closing writes out what shapelib still holds in memory; the file is complete only after
        // this.
        DBFClose(dbf);
        return path;
    }

    // Writes two records of 18 bytes: the name in bytes 0 to 9, the count in 10 to 13 and the day
    // in 14 to 17. The offsets used below follow from the field lengths 10, 4 and 4.
    QString writeParadox(const QString &name)
    {
        const QString path = documents.filePath(name);
        pxdoc_t *doc = PX_new();
        pxfield_t fields[3];
        fields[0] = {const_cast<char *>("Name"), pxfAlpha, 10, 0};
        fields[1] = {const_cast<char *>("Count"), pxfLong, 4, 0};
        fields[2] = {const_cast<char *>("Day"), pxfDate, 4, 0};
        // pxlib keeps and frees the field array and names it is given.
        auto *owned = static_cast<pxfield_t *>(doc->malloc(doc, sizeof fields, "test"));
        for (int i = 0; i < 3; ++i) {
            owned[i] = fields[i];
            // The extra byte is for the terminating zero that strcpy writes along with the name.
            owned[i].px_fname = static_cast<char *>(doc->malloc(doc, std::strlen(fields[i].px_fname) + 1, "test"));
            std::strcpy(owned[i].px_fname, fields[i].px_fname);
        }
        EXPECT_GE(PX_create_file(doc, owned, 3, path.toUtf8().constData(), pxfFileTypNonIndexDB), 0);
        const struct {
            const char *name;
            int count;
            int year, month, day;
        } records[] = {{"Ann", 3, 2024, 2, 29}, {"Bob", -7, 1970, 1, 1}};
        for (const auto &record : records) {
            // The record size is known only once the file has been created with its fields. The
            // buffer starts as zeros, so no stray bytes follow a short name.
            std::vector<char> data(std::size_t(PX_get_recordsize(doc)), '\0');
            PX_put_data_alpha(doc, data.data(), 10, const_cast<char *>(record.name));
            PX_put_data_long(doc, data.data() + 10, 4, record.count);
            // A day is stored as a long counted from a fixed start: the serial day number less
            // 1721425. For 1970-01-01 that is 2440588 - 1721425 = 719163.
            PX_put_data_long(doc, data.data() + 14, 4,
                             int(PX_GregorianToSdn(record.year, record.month, record.day) - 1721425));
            PX_put_record(doc, data.data());
        }
        // The document is closed before it is deleted, since deleting it frees the structure that
        // closing still works on.
        PX_close(doc);
        PX_delete(doc);
        return path;
    }

    // Writes the same five columns whatever the codec, so one set of expected rows serves all the
    // Parquet cases. The columns holding nullopt, "name" and "day", pass true as their third
    // value. A day is a count from 1970-01-01: 19782 is 2024-02-29 and 0 is the first day itself.
    QString writeParquet(const QString &name, parquettest::Codec codec)
    {
        using namespace parquettest;
        const std::vector<Column> columns = {
            {"id", Int64, false, -1, false, {int64Bytes(1), int64Bytes(2), int64Bytes(3)}},
            {"name", ByteArray, true, 0, true, {std::string("Ann"), std::nullopt, std::string("Ann")}},
            {"price", Double, false, -1, false, {doubleBytes(2.5), doubleBytes(10), doubleBytes(-0.125)}},
            {"day", Int32, true, 6, false, {int32Bytes(19782), int32Bytes(0), std::nullopt}},
            {"paid", Boolean, false, -1, false, {std::string("1"), std::string("0"), std::string("1")}},
        };
        return writeSource(name, QByteArray::fromStdString(write(columns, codec)));
    }

    // The field names and preview rows of the source's only table mapping.
    std::pair<std::vector<std::string>, Rows> tableOf(void *mapping)
    {
        // These are the target names, the ones a new table would get, in the order of the
        // mapping's fields.
        std::vector<std::string> fields;
        for (void *field : fieldsOf(mapping))
            fields.push_back(readString(field, FieldMappingProp::TargetFieldName));
        // A mapping without a preview gives no rows, so the caller's comparison fails with a
        // readable difference instead of reading through null.
        void *preview = readObject(mapping, TableMappingProp::PreviewDataset);
        return {fields, preview ? rows(preview) : Rows{}};
    }
};

// Takes one source per case through the same steps: add it, check the detected type, prepare the
// field mappings, then compare fields and preview rows.
TEST_F(ImportFileFormatsTest, EachFormatGivesItsTypeFieldsAndRows)
{
    struct Case {
        QString path;
        std::int32_t type;
        std::vector<std::string> fields;
        Rows rows;
    };
    // The rows writeParquet() must give under each codec: 10 shows without a fraction, and the
    // missing name and day show as "<null>".
    const Rows parquetRows = {{"1", "Ann", "2.5", "2024-02-29", "true"},
                              {"2", "<null>", "10", "1970-01-01", "false"},
                              {"3", "Ann", "-0.125", "<null>", "true"}};
    const std::vector<std::string> parquetFields = {"id", "name", "price", "day", "paid"};
    // The files are written while this array is built, before the loop opens a service. In JSON, a
    // nested object becomes dotted fields, an array of plain values stays JSON text, and "note",
    // first met in the second record, comes last. In XML, the repeated order element is the
    // record; its id attribute is left out, as attributes are not asked for here.
    const Case cases[] = {
        {writeDbase("people.dbf"),
         ImportTypeDBase,
         {"NAME", "QTY", "BORN", "ACTIVE"},
         {{"Ann", "12", "2024-02-29", "true"}, {"Bob", "<null>", "1999-12-31", "false"}}},
        {writeParadox("counts.db"), ImportTypeParadox, {"Name", "Count", "Day"},
         {{"Ann", "3", "2024-02-29"}, {"Bob", "-7", "1970-01-01"}}},
        {writeParquet("plain.parquet", parquettest::Uncompressed), ImportTypeParquet, parquetFields, parquetRows},
        {writeParquet("snappy.parquet", parquettest::Snappy), ImportTypeParquet, parquetFields, parquetRows},
        {writeParquet("gzip.parquet", parquettest::Gzip), ImportTypeParquet, parquetFields, parquetRows},
        {writeParquet("zstd.parquet", parquettest::Zstd), ImportTypeParquet, parquetFields, parquetRows},
        {writeSource("orders.json", R"({"meta": {"v": 1}, "orders": [
            {"id": 1, "customer": {"name": "Ann", "city": "Oslo"}, "tags": ["a", "b"], "paid": true},
            {"id": 2, "customer": {"name": "Bob"}, "note": null, "paid": false}]})"),
         ImportTypeJSON,
         {"id", "customer.name", "customer.city", "tags", "paid", "note"},
         {{"1", "Ann", "Oslo", R"(["a","b"])", "true", "<null>"}, {"2", "Bob", "<null>", "<null>", "false", "<null>"}}},
        {writeSource("orders.xml", R"(<?xml version="1.0"?>
            <shop><name>Corner</name>
              <order id="7"><item>Tea</item><qty>2</qty><ship><city>Oslo</city></ship></order>
              <order id="8"><item>Jam &amp; Bread</item><qty>1</qty></order>
            </shop>)"),
         ImportTypeXML,
         {"item", "qty", "ship.city"},
         {{"Tea", "2", "Oslo"}, {"Jam & Bread", "1", "<null>"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A newly opened service leaves the previous case's source behind, which the check for
        // exactly one mapping relies on.
        ASSERT_TRUE(openService());
        void *source = addSource(c.path);
        ASSERT_NE(source, nullptr) << popupText();
        EXPECT_EQ(readInt(source, SourceProp::FileType), c.type);
        ASSERT_EQ(mappings().size(), 1u);
        EXPECT_TRUE(readFlag(mappings()[0], TableMappingProp::IsSelected)) << "a single table is taken";
        // This call fills in the fields and the preview that tableOf() reads, so it has to come
        // first.
        ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
        const auto [fields, rows] = tableOf(mappings()[0]);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(rows, c.rows);
    }
}

// A JSON document is read whole, so its types come from every record, not
// only from those a preview shows: a fraction far down a column of whole
// numbers makes it REAL, on the first guess and on a guess made again.
TEST_F(ImportFileFormatsTest, AJsonColumnIsTypedFromEveryRecord)
{
    // One column of the test document: its name, the JSON text of its value in a given record and
    // the type expected for it.
    struct Column {
        const char *name;
        std::function<QByteArray(int)> value; // the value of record i, 1 to 300
        const char *type;
    };
    // Whole numbers from 0 to 39, over and over: record 39 gives 39 and record 40 gives 0.
    const auto whole = [](int i) { return QByteArray::number(i % 40); };
    // The odd value sits in the first record, far down or in the very last, so a guess from any
    // leading part of the document would miss some of them. In the last column two records of
    // three are null, and the first value, 3.5, comes in record 3; nulls must not change the type.
    const Column columns[] = {
        {"wholeThroughout", whole, "INTEGER"},
        {"fractionFarDown", [&](int i) { return i == 250 ? QByteArray("17.5") : whole(i); }, "REAL"},
        {"fractionInTheLast", [&](int i) { return i == 300 ? QByteArray("-0.25") : whole(i); }, "REAL"},
        {"fractionFirst", [&](int i) { return i == 1 ? QByteArray("0.5") : whole(i); }, "REAL"},
        {"textFarDown", [&](int i) { return i == 280 ? QByteArray("\"n/a\"") : whole(i); }, "TEXT"},
        {"fractionsAndNulls", [&](int i) { return i % 3 ? QByteArray("null") : QByteArray::number(i) + ".5"; },
         "REAL"},
    };
    // The document is put together as text so that the numbers keep the spelling given above.
    QByteArray document = "[";
    for (int i = 1; i <= 300; ++i) {
        document += i > 1 ? ",{" : "{";
        for (std::size_t c = 0; c < std::size(columns); ++c)
            document += (c ? ",\"" : "\"") + QByteArray(columns[c].name) + "\":" + columns[c].value(i);
        document += "}";
    }
    document += "]";
    ASSERT_TRUE(openService());
    ASSERT_NE(addSource(writeSource("cars.json", document)), nullptr) << popupText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    // Reads the mappings afresh on each call, so the second use sees the types of the second
    // guess. Keying by source name keeps the order of the fields out of the comparison.
    const auto types = [&] {
        std::map<std::string, std::string> made;
        for (void *field : fieldsOf(mappings()[0]))
            made[readString(field, FieldMappingProp::SourceFieldName)] = readString(field, FieldMappingProp::FieldType);
        return made;
    };
    std::map<std::string, std::string> expected;
    for (const Column &column : columns)
        expected[column.name] = column.type;
    EXPECT_EQ(types(), expected);
    ASSERT_TRUE(facade.importFormReassignFieldTypes(service, true, mappings()[0], nullptr)) << popupText();
    EXPECT_EQ(types(), expected) << "a guess made again reads every record too";
}

// Both formats go through the same steps: list the candidate tags, check the one chosen at first,
// change a setting, then read the records it gives. The JSON half uses the service of the
// fixture's setup, the XML half a new one.
TEST_F(ImportFileFormatsTest, JsonAndXmlOfferTheirRecordTagsAndReadTheChosenOne)
{
    ASSERT_NE(addSource(writeSource("shop.json", R"({"orders": [{"id": 1, "lines": [{"sku": "A"}, {"sku": "B"}]},
        {"id": 2, "lines": [{"sku": "C"}]}], "staff": [{"name": "Ann"}]})")),
              nullptr)
        << popupText();
    ASSERT_TRUE(facade.importFormPreparePossibleTagIdentifiers(service)) << popupText();
    std::vector<std::string> tags;
    for (void *tag : list(import, ImportProp::PossibleJsonTags))
        tags.push_back(readString(tag, JsonTagProp::Tag));
    // Candidates are the arrays of objects, in document order, written as paths; "[]" stands for
    // the elements of an array on the way to a nested one.
    EXPECT_EQ(tags, (std::vector<std::string>{"$.orders", "$.orders[].lines", "$.staff"}));

    // The first candidate is chosen until the user picks another.
    void *chosen = readObject(import, ImportProp::JsonTagIdentifierObj);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(readString(chosen, JsonTagProp::Tag), "$.orders");
    // The change is made through an accessor, which is given back before the validation below
    // reads the tag.
    void *accessor = facade.beginReadWriteAccess(chosen);
    kor::objectWriteString(accessor, JsonTagProp::Tag, "$.orders[].lines", -1);
    facade.endAccess(accessor);
    EXPECT_TRUE(facade.importFormValidateImportConfigurations(service, TCMImportProperty(ImportProp::JsonTagIdentifierObj)))
        << popupText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    // The records of a nested tag are gathered across all their parents: A and B come from the
    // first order, C from the second.
    EXPECT_EQ(tableOf(mappings()[0]), (std::pair<std::vector<std::string>, Rows>{{"sku"}, {{"A"}, {"B"}, {"C"}}}));

    // A tag that marks nothing is refused when the page is left.
    accessor = facade.beginReadWriteAccess(chosen);
    kor::objectWriteString(accessor, JsonTagProp::Tag, "$.nothing", -1);
    facade.endAccess(accessor);
    // Drops the earlier posts, so that the text checked below can only come from this refusal.
    forgetImportPosts();
    EXPECT_FALSE(facade.importFormValidateImportConfigurations(service, TCMImportProperty(ImportProp::JsonTagIdentifierObj)));
    EXPECT_NE(popupText().find("nothing at the tag"), std::string::npos) << popupText();

    // The XML part starts over, without the JSON source and its chosen tag.
    ASSERT_TRUE(openService());
    ASSERT_NE(addSource(writeSource("feed.xml", R"(<feed><entry n="1"><t>x</t></entry><entry n="2"><t>y</t></entry>
        <links><a>1</a><a>2</a></links></feed>)")),
              nullptr)
        << popupText();
    ASSERT_TRUE(facade.importFormPreparePossibleTagIdentifiers(service)) << popupText();
    // XML candidates are plain element names, not paths. "entry" and "a" each repeat within one
    // parent; "links" occurs once and "t" once per entry, so neither is offered.
    EXPECT_EQ(readTexts(import, ImportProp::PossibleXMLTags), (std::vector<std::string>{"entry", "a"}));
    EXPECT_EQ(readString(import, ImportProp::XMLTagIdentifier), "entry");
    accessor = facade.beginReadWriteAccess(import);
    // With attributes taken as fields, the attribute n of an entry becomes a column ahead of its
    // child element t.
    kor::objectWriteBool(accessor, ImportProp::IncludeTagAttributesAsTableField, 1, -1);
    facade.endAccess(accessor);
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    EXPECT_EQ(tableOf(mappings()[0]),
              (std::pair<std::vector<std::string>, Rows>{{"n", "t"}, {{"1", "x"}, {"2", "y"}}}));
}

// One service takes all the refusals in turn, so a source left behind by any of them would show in
// the check at the end.
TEST_F(ImportFileFormatsTest, FilesThatCannotBeReadAreRefusedWithTheReason)
{
    using namespace parquettest;
    // A valid one-column file, from which the cut file below is made.
    const std::string whole = write({{"id", Int64, false, -1, false, {int64Bytes(1)}}}, Uncompressed);
    void *source = nullptr;
    // The cut Parquet file loses its last 20 bytes but gets the closing "PAR1" back. It therefore
    // passes as Parquet by its ends and fails only when its contents are read, with another
    // message than the garbage file.
    const std::pair<QString, const char *> refused[] = {
        {writeSource("table.dbf", "\x03"), "cannot be read as a dBase table"},
        {writeSource("table.db", "not paradox"), "cannot be read as a Paradox table"},
        {writeSource("base.mdb", "not access"), "cannot be read as an Access database"},
        {writeSource("data.parquet", "PAR1garbage"), "it is no Parquet file"},
        {writeSource("cut.parquet", QByteArray::fromStdString(whole.substr(0, whole.size() - 20) + "PAR1")),
         "cannot be read as a Parquet file"},
        {writeSource("bad.json", "{\"a\": [1, 2"), "The JSON document is not valid"},
        {writeSource("bad.xml", "<a><b></a>"), "The XML document cannot be read"},
        {writeSource("old.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1garbage"),
         "cannot be read as an Excel 97-2003 workbook"},
    };
    for (const auto &[path, message] : refused) {
        SCOPED_TRACE(path.toStdString());
        // Without this, a message from the previous file could satisfy the search below.
        forgetImportPosts();
        EXPECT_FALSE(facade.importFormInsertSourceWithTableMapping(service, nullptr, path, source));
        EXPECT_NE(popupText().find(message), std::string::npos) << popupText();
    }
    EXPECT_TRUE(sources().empty());
}

TEST_F(ImportFileFormatsTest, XmlEntitiesAreNeitherFetchedNorExpanded)
{
    // An external entity naming a local file must not bring its text in.
    const QString secret = writeSource("secret.txt", "TOPSECRET");
    // The document is well formed and its entity names a file that does exist, so a reader that
    // followed it would have text to bring in.
    const QString xml = QString(R"(<?xml version="1.0"?>
        <!DOCTYPE r [<!ENTITY leak SYSTEM "file://%1">]>
        <r><row><v>&leak;</v></row><row><v>plain</v></row></r>)")
                            .arg(secret);
    // The document is refused, and nothing of the file reaches the message.
    void *source = nullptr;
    EXPECT_FALSE(facade.importFormInsertSourceWithTableMapping(service, nullptr, writeSource("leak.xml", xml.toUtf8()),
                                                               source));
    const std::string message = popupText();
    // The reason is checked too: a refusal for some other fault in the document would not show how
    // entities are treated.
    EXPECT_NE(message.find("declares or uses entities"), std::string::npos) << message;
    EXPECT_EQ(message.find("TOPSECRET"), std::string::npos);
}

// Follows one fetched file from its address to the removal of its copy, then an address without a
// file extension, then the addresses that are refused.
TEST_F(ImportFileFormatsTest, AWebAddressIsFetchedIntoAPrivateCopyThatGoesWithTheSource)
{
    LoopbackHttpServer server;
    // The query is part of the key, so the answer comes only if the address is requested with its
    // "?day=1".
    server.answer("/data/orders.csv?day=1", {200, "id,item\n1,Tea\n2,Jam\n"});
    server.answer("/feed", {200, R"([{"n": 1}, {"n": 2}])"});
    server.answer("/missing.csv", {404, "gone"});

    void *source = addSource(QString::fromStdString(server.url("/data/orders.csv?day=1")));
    ASSERT_NE(source, nullptr) << popupText();
    EXPECT_EQ(readInt(source, SourceProp::FileType), ImportTypeCSV);
    EXPECT_EQ(readString(source, SourceProp::Path), server.url("/data/orders.csv?day=1")) << "the user sees the address";
    // The path is kept as a string here because the source is gone by the time the copy is looked
    // for again.
    const std::string copy = readString(source, SourceProp::LocalCopy);
    ASSERT_FALSE(copy.empty());
    // The mask picks the group's read bit and the others' read and execute bits of the folder
    // holding the copy; the result must be empty.
    EXPECT_EQ(QFile::permissions(QFileInfo(QString::fromStdString(copy)).path()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions{})
        << "the copy's folder is this user's alone";
    // For a delimited source the record delimiter is found before the fields are prepared.
    ASSERT_TRUE(facade.importFormPreparePossibleRecordDelimiter(service)) << popupText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    EXPECT_EQ(tableOf(mappings()[0]),
              (std::pair<std::vector<std::string>, Rows>{{"id", "item"}, {{"1", "Tea"}, {"2", "Jam"}}}));
    facade.importFormRemoveImportSource(service, source);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(copy)));

    // An address that names no known file takes the kind of the import's
    // sources so far.
    ASSERT_TRUE(openService());
    // The local JSON file comes first: "/feed" has no extension, so its kind is taken from this
    // source.
    ASSERT_NE(addSource(writeSource("first.json", R"([{"n": 0}])")), nullptr) << popupText();
    void *feed = addSource(QString::fromStdString(server.url("/feed")));
    ASSERT_NE(feed, nullptr) << popupText();
    EXPECT_EQ(readInt(feed, SourceProp::FileType), ImportTypeJSON);

    void *refused = nullptr;
    // Three different failures: an address without a host, a scheme that is not supported, and a
    // request that reaches the server but finds no file.
    const std::pair<std::string, const char *> failures[] = {
        {"https://", "Type the address of the file"},
        {"ftp://127.0.0.1/file.csv", "Only http and https addresses"},
        {server.url("/missing.csv"), "the server answered 404"},
    };
    for (const auto &[url, message] : failures) {
        forgetImportPosts();
        EXPECT_FALSE(facade.importFormInsertSourceWithTableMapping(service, nullptr, QString::fromStdString(url), refused));
        EXPECT_NE(popupText().find(message), std::string::npos) << url << ": " << popupText();
    }
}

} // namespace
