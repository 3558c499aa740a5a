// The import form service before a run, as the wizard drives it through the
// facade: sources in the chosen order, the delimiters found in real files,
// the option lists, the support flags, validation that says why it fails,
// and the field mappings and preview of the first rows.
#include "ImportFormTestSupport.h"

#include "StringListTarget.h"

#include <QFileInfo>

namespace {

using namespace importtest;

// Each test starts with an import already running against Sqlite, so the tests go straight to
// sources and settings. ImportDelimiterTest builds on the same set-up, adding a parameter.
class ImportFormSourcesTest : public ImportFormTest {
protected:
    void SetUp() override
    {
        ImportFormTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check startImport would run on a fixture that is half built.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startImport(Sqlite)) << errorsText();
    }
};

// One file and what must be found in it. The symbol is the field delimiter as text and must agree
// with the enum beside it, as "\t" does with FieldTab.
struct DelimiterCase {
    const char *file;
    const char *content;
    ImportFieldDelimiter field;
    const char *symbol;
    ImportRecordDelimiter record;
};

class ImportDelimiterTest : public ImportFormSourcesTest, public ::testing::WithParamInterface<DelimiterCase> {};

// The source must be added before the preparing call, which reads its content and writes its
// findings to the import object. The enum and the symbol are separate properties, so both are read
// back.
TEST_P(ImportDelimiterTest, FindsTheFileDelimitersOutsideQuotedFields)
{
    const DelimiterCase &c = GetParam();
    addSource(writeSource(c.file, c.content));
    ASSERT_TRUE(facade.importFormPreparePossibleRecordDelimiter(service)) << popupText();
    EXPECT_EQ(readInt(import, ImportProp::FieldDelimiter), c.field);
    EXPECT_EQ(readString(import, ImportProp::FieldDelimiterSymbol), c.symbol);
    EXPECT_EQ(readInt(import, ImportProp::RecordDelimiter), c.record);
}

// In semicolon.csv the decimal commas of 2,5 and 5,5 compete with the semicolons, but the header
// holds no comma. In quoted.csv each record has two semicolons inside quotes and one comma
// outside, and a CRLF inside quotes while the records end in LF. The lambda makes test names from
// the base names, so these must stay unique and hold only letters, digits or underscores. The
// upper case extensions must be taken like the lower case ones.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportDelimiterTest,
    ::testing::Values(
        DelimiterCase{"comma.csv", "a,b,c\n1,2,3\n4,5,6\n", FieldComma, ",", RecordLF},
        DelimiterCase{"semicolon.csv", "a;b;c\r\n1;2,5;3\r\n4;5,5;6\r\n", FieldSemicolon, ";", RecordCRLF},
        DelimiterCase{"tab.TSV", "a\tb\n1\t2\n3\t4\n", FieldTab, "\t", RecordLF},
        DelimiterCase{"pipe.txt", "a|b|c\r\n1|2|3\r\n", FieldPipe, "|", RecordCRLF},
        // The semicolons and the line break inside quotes split nothing.
        DelimiterCase{"quoted.csv", "\"x;y;z\",1\n\"p;q\r\nr;s\",2\n\"t;u;v\",3\n", FieldComma, ",", RecordLF},
        DelimiterCase{"old.CSV", "a,b\r1,2\r", FieldComma, ",", RecordCR}),
    [](const auto &info) { return std::string(QFileInfo(info.param.file).baseName().toStdString()); });

TEST_F(ImportFormSourcesTest, FilesInsertedAfterASelectedSourceKeepTheChosenOrder)
{
    void *chosen = addSource(writeSource("chosen.csv", "a\n1\n"));
    // The second argument of addSource is the source to insert after. This one gives the list a
    // tail, so that the files inserted next land in the middle and not at the end.
    void *later = addSource(writeSource("later.csv", "a\n1\n"), chosen);
    // The wizard inserts each new file after the one it inserted before.
    void *after = chosen;
    std::vector<void *> added;
    // The anchor moves on with each insertion: one goes after chosen, two after one, three after
    // two. Were the anchor left at chosen, the files would come out as three, two, one.
    for (const char *name : {"one.csv", "two.csv", "three.csv"})
        added.push_back(after = addSource(writeSource(name, "a\n1\n"), after));

    EXPECT_EQ(sources(), (std::vector<void *>{chosen, added[0], added[1], added[2], later}));
    std::vector<std::string> tables;
    // The table mappings must follow the order of the sources, and each takes its display name
    // from the file name without the extension.
    for (void *mapping : mappings())
        tables.push_back(readString(mapping, TableMappingProp::DisplayName));
    EXPECT_EQ(tables, (std::vector<std::string>{"chosen", "one", "two", "three", "later"}));
}

TEST_F(ImportFormSourcesTest, RemovingASourceTakesItsTableMappingsAndFile)
{
    void *first = addSource(writeSource("first.csv", "a\n1\n"));
    void *second = addSource(writeSource("second.csv", "a\n1\n"), first);
    // The first source goes, so the test shows that the one behind it moves up with its own
    // mapping and does not inherit the mapping of the removed file.
    facade.importFormRemoveImportSource(service, first);
    EXPECT_EQ(sources(), std::vector<void *>{second});
    ASSERT_EQ(mappings().size(), 1u);
    EXPECT_EQ(readString(mappings()[0], TableMappingProp::DisplayName), "second");
    // The current source must not be left pointing at the removed one.
    EXPECT_EQ(readObject(import, ImportProp::CurrentSource), second);
}

TEST_F(ImportFormSourcesTest, AMergedMappingGoesToItsTargetsTableAndMovesWithItsGroup)
{
    void *after = nullptr;
    for (const char *name : {"a.csv", "b.csv", "c.csv"})
        after = addSource(writeSource(name, "x\n1\n"), after);
    // The handles are kept in the order a, b, c. Later calls rearrange what mappings() returns,
    // but abc[0] still means the mapping of a.csv.
    const std::vector<void *> abc = mappings();
    ASSERT_EQ(abc.size(), 3u);
    // The mapping to merge comes first and the one it joins second: c now writes to table "a" and
    // shares its group number.
    facade.importFormMergeTableMapping(service, abc[2], abc[0]);
    EXPECT_EQ(readString(abc[2], TableMappingProp::TargetTableName), "a");
    EXPECT_EQ(readInt(abc[2], TableMappingProp::GroupID), readInt(abc[0], TableMappingProp::GroupID));

    // Only abc[0] is named, yet c travels with it because they share a group. With true the group
    // lands behind b, giving b, a, c.
    facade.importFormMoveTableMappingGroup(service, abc[0], abc[1], true);
    EXPECT_EQ(mappings(), (std::vector<void *>{abc[1], abc[0], abc[2]}));

    // Leaving the group gives c its own table name back, and a group number that differs from that
    // of a.
    facade.importFormExtractTableMapping(service, abc[2]);
    EXPECT_EQ(readString(abc[2], TableMappingProp::TargetTableName), "c");
    EXPECT_NE(readInt(abc[2], TableMappingProp::GroupID), readInt(abc[0], TableMappingProp::GroupID));
}

// One reason to refuse: arrange spoils the settings of a newly opened service, property is the one
// validated, and message is a part of the text the popup must hold.
struct RefusedCase {
    const char *what;
    std::function<void()> arrange;
    qint32 property;
    const char *message;
};

TEST_F(ImportFormSourcesTest, ValidationSaysWhyItFails)
{
    // The lambdas capture this and not the handle, so each writes to whatever import holds when it
    // runs, after openService has been called for its case.
    const std::vector<RefusedCase> cases = {
        {"no source", [] {}, ImportProp::ImportSources, "Add at least one source"},
        {"first data row not after the names",
         [this] {
             // The names are on the first line of rows.csv, so a first data row of 1 falls on
             // them.
             addSource(writeSource("rows.csv", "a\n1\n"));
             writeUInt(import, ImportProp::FirstDataRow, 1);
         },
         ImportProp::FirstDataRow, "must come after the field name row"},
        {"a mode not built", [this] { writeInt(import, ImportProp::ImportMode, ModeAppendNoUpdate); },
         ImportProp::ImportMode, "not available"},
        {"an encoding nobody reads", [this] { writeUInt(import, ImportProp::Encoding, 4242); }, ImportProp::Encoding,
         "4242"},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openService());
        c.arrange();
        // Posts made while arranging are dropped, so the single popup counted below belongs to the
        // validation.
        forgetImportPosts();
        // One property is validated at a time. The last two cases have no source either, yet they
        // must report their own reason and nothing about sources.
        EXPECT_FALSE(facade.importFormValidateImportConfigurations(service, TCMImportProperty(c.property)));
        ASSERT_EQ(popups().size(), 1u);
        EXPECT_NE(popups()[0].find(c.message), std::string::npos) << popups()[0];
    }
}

// The three files fail for different reasons: valid JSON with an empty array, a path that was
// never written, and an extension that is not known. Each refusal must leave the source handle
// null and the list of sources empty.
TEST_F(ImportFormSourcesTest, FilesThatCannotBeReadAreRefusedWithTheReason)
{
    void *source = nullptr;
    const std::pair<QString, const char *> refused[] = {
        {writeSource("table.json", "[]"), "holds no object to import"},
        {documents.filePath("missing.csv"), "cannot be read"},
        {writeSource("notes.unknown", "x"), "not a kind of file"},
    };
    for (const auto &[path, message] : refused) {
        forgetImportPosts();
        EXPECT_FALSE(facade.importFormInsertSourceWithTableMapping(service, nullptr, path, source));
        EXPECT_EQ(source, nullptr);
        EXPECT_NE(popupText().find(message), std::string::npos) << popupText();
    }
    EXPECT_TRUE(sources().empty());
}

TEST_F(ImportFormSourcesTest, TheOptionListsComeFromTheService)
{
    // Reads one option list as pairs of text and number. The number travels in the object pointer
    // of each string, so it is cast back and never dereferenced. The lambda returns a value, which
    // rules out ASSERT_TRUE, hence EXPECT_TRUE.
    const auto items = [&](qint32 list) {
        StringObjectList strings;
        EXPECT_TRUE(facade.obtainMiscList(nullptr, TCMMiscInfo(list), nullptr, true, false, &strings)) << list;
        std::vector<std::pair<std::string, qintptr>> made;
        for (qsizetype i = 0; i < strings.Count(); ++i)
            made.emplace_back(strings.Strings(i).toStdString(), reinterpret_cast<qintptr>(strings.Objects(i)));
        return made;
    };
    const auto records = items(639);
    EXPECT_EQ(records, (std::vector<std::pair<std::string, qintptr>>{{"CRLF", RecordCRLF}, {"CR", RecordCR}, {"LF", RecordLF}}));
    // Encodings are looked up by the code page stored with them, so the wording and order of the
    // entries may change freely.
    const auto encodings = items(626);
    const auto hasCodePage = [&](qintptr codePage) {
        return std::any_of(encodings.begin(), encodings.end(), [&](const auto &item) { return item.second == codePage; });
    };
    EXPECT_TRUE(hasCodePage(65001));
    EXPECT_TRUE(hasCodePage(1252));
    EXPECT_TRUE(hasCodePage(932));
    // Each entry here must have a '|' in its text, and ODBC must not be among the types offered.
    for (const auto &[text, type] : items(641)) {
        EXPECT_NE(text.find('|'), std::string::npos) << text;
        EXPECT_NE(type, ImportTypeODBC) << text;
    }
    EXPECT_EQ(items(627).back().second, FieldOther); // the symbol typed beside the list
    EXPECT_EQ(items(624).size(), TCMDateOrderCount);
    for (qint32 list = 628; list <= 637; ++list)
        EXPECT_FALSE(items(list).empty()) << list;
    const auto pg = items(634);
    EXPECT_TRUE(std::any_of(pg.begin(), pg.end(), [](const auto &item) { return item.first == "int8"; }));
}

TEST_F(ImportFormSourcesTest, SettingsWrittenByNumberReadBackAndDecideTheSupportFlags)
{
    // Text with fixed width is the first of two combinations. The flags depend on the import type
    // and the separation type together.
    writeUInt(import, ImportProp::Encoding, 1252);
    writeString(import, ImportProp::FieldDelimiterSymbol, ";");
    writeInt(import, ImportProp::FieldSeparationType, SeparationFixedWidth);
    writeInt(import, ImportProp::ImportType, ImportTypeText);
    EXPECT_EQ(readUInt(import, ImportProp::Encoding), 1252u);
    EXPECT_EQ(readString(import, ImportProp::FieldDelimiterSymbol), ";");

    // The call names one flag, but the ones read next are others: a single call works out the
    // whole set from the current settings.
    facade.importFormVerifyIsSupportProperty(service, TCMImportWizardFormProperty(FormProp::IsSupportEncoding));
    EXPECT_TRUE(readFlag(form, FormProp::IsSupportContentBreaking));
    EXPECT_TRUE(readFlag(form, FormProp::IsSupportFixedWidth));
    EXPECT_FALSE(readFlag(form, FormProp::IsSupportFieldDelimiter));
    EXPECT_TRUE(readFlag(form, FormProp::IsSupportImportModeUpdate));
    EXPECT_FALSE(readFlag(form, FormProp::IsSupportImportModeAppendNoUpdate));
    EXPECT_TRUE(readFlag(form, FormProp::IsSupportImportModeCopy));

    // The opposite combination must turn the flags round, which shows that the second call
    // replaces earlier results: fixed width goes from true to false, the field delimiter from
    // false to true.
    writeInt(import, ImportProp::ImportType, ImportTypeCSV);
    writeInt(import, ImportProp::FieldSeparationType, SeparationDelimited);
    facade.importFormVerifyIsSupportProperty(service, TCMImportWizardFormProperty(FormProp::IsSupportEncoding));
    EXPECT_FALSE(readFlag(form, FormProp::IsSupportFixedWidth));
    EXPECT_TRUE(readFlag(form, FormProp::IsSupportFieldDelimiter));
    EXPECT_FALSE(readFlag(form, FormProp::IsSupportTableSelection));
}

TEST_F(ImportFormSourcesTest, FieldMappingsAndPreviewComeFromTheFirstRows)
{
    addSource(writeSource("people.csv", "id,Name,price,born\n"
                                        "1,\"Smith, John\",12.5,31/12/1999\n"
                                        "2,,7,01/02/2000\n"));
    ASSERT_TRUE(prepareAll()) << popupText();
    ASSERT_EQ(mappings().size(), 1u);
    void *mapping = mappings()[0];
    std::vector<std::pair<std::string, std::string>> fields;
    // The type of a field has to fit both rows: price holds 12.5 and 7, so it is REAL and not
    // INTEGER.
    for (void *field : fieldsOf(mapping))
        fields.emplace_back(readString(field, FieldMappingProp::TargetFieldName),
                            readString(field, FieldMappingProp::FieldType));
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                          {"id", "INTEGER"}, {"Name", "TEXT"}, {"price", "REAL"}, {"born", "DATE"}}));
    // The days above 12 tell the day comes first.
    EXPECT_EQ(readInt(import, ImportProp::DateOrder), DateOrderDMY);

    void *preview = readObject(mapping, TableMappingProp::PreviewDataset);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(columns(preview), (std::vector<std::string>{"id", "Name", "price", "born"}));
    // The date order found from 31/12/1999 also settles 01/02/2000, which alone could be read
    // either way: it becomes the first of February. The empty name in the second row is read as
    // null, not as empty text.
    EXPECT_EQ(rows(preview), (Rows{{"1", "Smith, John", "12.5", "1999-12-31"}, {"2", "<null>", "7", "2000-02-01"}}));
}

TEST_F(ImportFormSourcesTest, AQuoteThatIsNeverClosedIsMarkedInThePreviewAndToldBeforeTheRun)
{
    // Describes one file twice over: as the raw text shown in the preview, with a marker line
    // where needed, and as the rows that are read from it.
    struct Case {
        const char *file;
        const char *content;
        // The preview as marked; the warning names the same line.
        const char *preview;
        int warnedLine; // 0 for no warning
        Rows rows;
    };
    // The marker's caret stands under the opening quote, here after two characters in each faulty
    // file. An open field swallows the rest of the file, line breaks included, so Bob's row ends
    // with a null note. The preview shows line breaks as \n, while the row values keep \r\n. In
    // stray.csv the quote before x is dropped, and x"y joins the field up to the next comma.
    const Case cases[] = {
        {"broken.csv", "id,name,note\n1,Ann,\"ok\"\n2,\"Bob,fine\n3,Cid,x\n",
         "id,name,note\n1,Ann,\"ok\"\n2,\"Bob,fine\n  ^ this quote is never closed: the lines after it are read into "
         "its field\n3,Cid,x\n",
         3, Rows{{"1", "Ann", "ok"}, {"2", "Bob,fine\n3,Cid,x\n", "<null>"}}},
        {"late.csv", "a;b\r\n1;2\r\n3;\"x\r\n", "a;b\n1;2\n3;\"x\n  ^ this quote is never closed: the lines after it "
         "are read into its field\n", 3, Rows{{"1", "2"}, {"3", "x\r\n"}}},
        // A stray quote lines later, with text right after it, is no close:
        // the lines between are read into the field all the same.
        {"stray.csv", "a,b,c\n1,\"unterminated,3\n4,5,6\n\"x\"y,7,8\n",
         "a,b,c\n1,\"unterminated,3\n  ^ this quote is never closed: the lines after it are read into its field\n"
         "4,5,6\n\"x\"y,7,8\n",
         2, Rows{{"1", "unterminated,3\n4,5,6\nx\"y", "7", "8"}}},
        // Quotes that close, over a line break and around a doubled quote,
        // are no fault: the preview stays the file as it is.
        {"sound.csv", "a,b\r\n\"two\r\nlines\",\"say \"\"hi\"\"\"\r\n", "a,b\n\"two\nlines\",\"say \"\"hi\"\"\"\n", 0,
         Rows{{"two\r\nlines", "say \"hi\""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(openService());
        // Posts are cleared before the source is added, so popupText() gathers what is told both
        // on adding the file and on preparing it.
        forgetImportPosts();
        addSource(writeSource(c.file, c.content));
        ASSERT_EQ(mappings().size(), 1u);
        EXPECT_EQ(readString(mappings()[0], TableMappingProp::FilePreview), c.preview);
        // The step to the mappings goes on after the warning, and the rows
        // stay as they are read.
        ASSERT_TRUE(prepareAll()) << popupText();
        const std::string warning = c.warnedLine ? "Line " + std::to_string(c.warnedLine) + " of \"" + c.file +
                                                       "\" opens a quoted field that no quote closes"
                                                 : std::string();
        if (c.warnedLine)
            EXPECT_NE(popupText().find(warning), std::string::npos) << popupText();
        else
            EXPECT_EQ(popupText(), "");
        EXPECT_EQ(rows(readObject(mappings()[0], TableMappingProp::PreviewDataset)), c.rows);
    }
}

TEST_F(ImportFormSourcesTest, TheWarningOfAQuoteNeverClosedFollowsALargeFileAsItChanges)
{
    // Larger than the head the delimiters are found in: the whole file is
    // read for the quote.
    QByteArray body = "id,note\n";
    // Each line holds a comma inside closed quotes, so the body is sound by itself and a fault can
    // come only from the tail.
    while (body.size() < 3 * 1024 * 1024)
        body += QByteArray::number(body.size()) + ",\"a note, quoted\"\n";
    // The count includes the header, and the body ends in a line break, so the first line of a
    // tail is lines + 1.
    const int lines = int(body.count('\n'));
    struct Turn {
        const char *tail;
        int warnedLine; // 0 for no warning
    };
    // The turns go from open to closed, to open one line further down, and back to the first tail.
    // A result kept from an earlier turn would give a wrong line, or a warning where none is due.
    const Turn turns[] = {
        {"x,\"never closed\n", lines + 1},
        {"x,\"closed\"\n", 0},
        {"x,y\nz,\"open again\n", lines + 2},
        {"x,\"never closed\n", lines + 1},
    };
    const QString path = writeSource("large.csv", body + turns[0].tail);
    addSource(path);
    for (const Turn &turn : turns) {
        SCOPED_TRACE(turn.tail);
        // The source is added once and the file is rewritten beneath it, so each preparing call
        // has to notice the new content by itself.
        writeFile(path, body + turn.tail);
        forgetImportPosts();
        ASSERT_TRUE(facade.importFormPreparePossibleRecordDelimiter(service));
        const std::string told = popupText();
        if (turn.warnedLine)
            EXPECT_NE(told.find("Line " + std::to_string(turn.warnedLine) +
                                " of \"large.csv\" opens a quoted field that no quote closes"),
                      std::string::npos)
                << told;
        else
            EXPECT_EQ(told, "");
    }
}

TEST_F(ImportFormSourcesTest, FixedWidthBreaksComeFromTheSampleLines)
{
    // In the three lines the second column starts at offset 4 and the third at offset 12, with
    // blanks before both. These offsets are the breaks expected below; the start of the line is
    // not listed.
    addSource(writeSource("fixed.txt", "id  name    qty\n1   apple   10\n22  pear    7\n"));
    // The separation type must be set before the preparing calls, since breaks are looked for in a
    // fixed width source.
    writeInt(import, ImportProp::FieldSeparationType, SeparationFixedWidth);
    ASSERT_TRUE(facade.importFormPreparePossibleRecordDelimiter(service)) << popupText();
    ASSERT_TRUE(facade.importFormPrepareFixedWidth(service)) << popupText();
    // List properties are read through an accessor, which must be given back with endAccess.
    // Nothing between the two calls can return early.
    void *accessor = facade.beginReadAccess(import);
    std::vector<qint32> breaks;
    for (qint32 i = 0; i < kor::objectReadListCount(accessor, ImportProp::BreakLines); ++i)
        breaks.push_back(kor::objectReadInt(accessor, ImportProp::BreakLines, i));
    facade.endAccess(accessor);
    EXPECT_EQ(breaks, (std::vector<qint32>{4, 12}));

    // The mappings are built from the breaks just found. The padding is cut from the values, so
    // "apple   " is read as "apple", and the header line gives no row.
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    EXPECT_EQ(rows(readObject(mappings()[0], TableMappingProp::PreviewDataset)),
              (Rows{{"1", "apple", "10"}, {"22", "pear", "7"}}));
}

} // namespace

namespace {

using namespace importtest;

// Unlike the fixture above, this one starts no import in its set-up, so the test has to do so
// itself before adding a source.
class ImportSourcePreviewTest : public ImportFormTest {};

TEST_F(ImportSourcePreviewTest, AnAddedFileKeepsItsPreviewOnTheSourceAndItsMapping)
{
    ASSERT_TRUE(startImport(Sqlite)) << errorsText();
    void *source = addSource(writeSource("preview.csv", "a,b\r\n1,2\r\n"));
    // The preview is there as soon as the file is added, with no preparing call, and its CRLF line
    // breaks are shown as LF. The source and its mapping must hold the same text.
    EXPECT_EQ(readString(source, SourceProp::FilePreview), "a,b\n1,2\n");
    EXPECT_EQ(readString(mappings().front(), TableMappingProp::FilePreview), "a,b\n1,2\n");
}

} // namespace
