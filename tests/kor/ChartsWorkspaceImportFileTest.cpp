// Data sources built on an imported file: the import wizard's form service
// of an import-file session writes a CSV file into a SQLite database of its
// own, whose connection (a file server) becomes the data source's, with the
// first imported table as its node. The connection travels with the
// workspace file; a cancelled session leaves no database behind.
#include "ChartsWorkspaceTestSupport.h"

#include "KorImportProperties.h"

#include <QDir>

namespace {

using namespace chartstest;

// These are property ids handed to the read helpers: the first is read from a session object as an
// interface, the other three from the file server as a string, an integer and an object. They are
// plain numbers, so they have to agree with the ids the library uses for those objects.
constexpr qint32 SessionFormService = 1;
constexpr qint32 FileServerSourceFile = 46;
constexpr qint32 FileServerFileType = 47;
constexpr qint32 FileServerImport = 45;

// The fixture keeps one CSV file and the import service of the last opened session. A test may use
// importService only after openSession has returned non-null. GoogleTest builds a new fixture for
// each test, so neither member carries over.
class ChartsImportFileTest : public ChartsWorkspaceTest {
protected:
    // A session on a new file server, with sales.csv added to its import
    // and its field mappings prepared as the wizard's pages would.
    void *openSession(void *service)
    {
        // The null second argument asks for a session without an existing connection;
        // editAndRunAgain passes a file server there instead. The checks are EXPECTs because
        // GoogleTest's ASSERT macros can't be used in a function that returns a value, hence the
        // separate null test that ends the method early.
        void *session = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormPrepareImportFile(service, nullptr, session)) << errorsText();
        if (!session)
            return nullptr;
        // The service pointer is read between the begin and the end of the access, but used long
        // after it. It belongs to the session, so the fixture only borrows it and must not release
        // it.
        void *accessor = facade.beginReadAccess(session);
        importService = kor::objectReadInterface(accessor, SessionFormService, -1);
        facade.endAccess(accessor);
        EXPECT_NE(importService, nullptr);
        void *source = nullptr;
        // The source has to go in first: the three calls after it get only the service and no
        // path, so they work on what this call has put there. A failing step is recorded, but the
        // remaining ones still run.
        EXPECT_TRUE(facade.importFormInsertSourceWithTableMapping(importService, nullptr, csv, source)) << errorsText();
        EXPECT_TRUE(facade.importFormPreparePossibleRecordDelimiter(importService)) << errorsText();
        EXPECT_TRUE(facade.importFormPrepareTableMappings(importService)) << errorsText();
        EXPECT_TRUE(facade.importFormPrepareFieldMappings(importService)) << errorsText();
        return session;
    }
    // Counts of this list show what a session left on disk. QDir gives an empty list for a folder
    // that does not exist, so the method also works before anything has been imported.
    QStringList importedDatabases() const
    {
        return QDir(documents.filePath(QStringLiteral("Zelmora Plotforge/Imported Files")))
            .entryList({QStringLiteral("*.db")}, QDir::Files);
    }
    // The base set-up runs before the fixture writes its own file. The CSV has a header and two
    // rows, which is what the row checks expect unless a test rewrites the file first.
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        csv = documents.filePath(QStringLiteral("sales.csv"));
        writeFile(csv, "region,amount\r\nNorth,12\r\nSouth,7\r\n");
    }

    // This returns void so that it may use ASSERT macros. A fatal failure leaves only this method,
    // so the loop that calls it still goes on to its next case.
    void editAndRunAgain(bool readBack);

    QString csv;
    // Each call of openSession replaces this pointer, so it stands for the newest session only.
    void *importService = nullptr;
};

TEST_F(ChartsImportFileTest, AnImportedCsvBecomesADataSourceThatReadsItsRowsFromSqlite)
{
    // The workspace is opened from a minimal file so that the later save writes to a known path,
    // from which a second service can read it back.
    const QString file = documents.filePath(QStringLiteral("imported.zbi"));
    writeFile(file, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, file));
    void *session = openSession(service);
    ASSERT_NE(session, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Sales"), session,
                                                                     dataSource, diagram))
        << errorsText();
    ASSERT_NE(dataSource, nullptr);
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource), 1u);
    void *server = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    EXPECT_EQ(kor::objectGetType(server), ChartsFileServer);
    // The connection is called "sales" like the CSV's base name, and not "Sales" like the data
    // source. The difference in case keeps the two names apart in this check.
    EXPECT_EQ(objectName(server), "sales");
    EXPECT_EQ(readString(server, FileServerSourceFile), csv.toStdString());
    EXPECT_EQ(readInt(server, FileServerFileType), ImportTypeCSV);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(service, dataSource, server),
              ChartsDataSourceServerOwnershipWorkspace);
    EXPECT_EQ(importedDatabases().size(), 1);
    // The import's settings stay with the connection, for a new import of
    // the file, without the wizard's previews of the file's text.
    void *settings = readObject(server, FileServerImport);
    ASSERT_NE(settings, nullptr);
    const std::vector<void *> mappings = list(settings, korimport::ImportProp::TableMappings);
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(readString(mappings[0], korimport::TableMappingProp::TargetTableName), "sales");
    // The preview is empty here because the kept settings drop the text. Opening the import again
    // for editing fills it anew, which editAndRunAgain checks.
    EXPECT_EQ(readString(mappings[0], korimport::TableMappingProp::FilePreview), "");
    const std::vector<void *> sources = list(settings, korimport::ImportProp::ImportSources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(readString(sources[0], korimport::SourceProp::Path), csv.toStdString());
    EXPECT_EQ(readString(sources[0], korimport::SourceProp::FilePreview), "");

    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    // Column names carry the imported table's name as a prefix, so a changed table name would show
    // up here. Rows are compared as texts, so the amount 12 is expected as "12".
    EXPECT_EQ(columns(dataset), (std::vector<std::string>{"sales.region", "sales.amount"}));
    EXPECT_EQ(rows(dataset), (Rows{{"North", "12"}, {"South", "7"}}));

    // The file's connection travels with the workspace file.
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    // Saving reports success with 0, unlike the form calls around it, which return true.
    void *reopened = newService();
    // The second service gets its data source from the saved file, so the checks below cover what
    // was written and not the objects of the first service.
    ASSERT_TRUE(openFile(reopened, file));
    void *again = facade.chartsWorkspaceFormObtainDataSource(reopened, 0, false);
    void *kept = facade.chartsWorkspaceFormObtainSourceServer(reopened, again, 0);
    EXPECT_EQ(kor::objectGetType(kept), ChartsFileServer);
    EXPECT_EQ(readString(kept, FileServerSourceFile), csv.toStdString());
    void *reread = refreshed(reopened, again);
    ASSERT_NE(reread, nullptr) << errorsText();
    EXPECT_EQ(rows(reread), (Rows{{"North", "12"}, {"South", "7"}}));
}

TEST_F(ChartsImportFileTest, AFailedImportKeepsTheSessionAndACancelLeavesNoDatabase)
{
    void *service = newService();
    void *session = openSession(service);
    ASSERT_NE(session, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    // A name that is taken is refused before anything is imported.
    void *first = nullptr;
    // This data source has no servers and is never used; it exists only to occupy the name. Errors
    // are then cleared, so that the text searched for below can only come from the refused call.
    facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Taken"), {}, first, diagram);
    forgetErrors();
    // The CSV is still in place at this point, so the taken name is the only reason to refuse. The
    // same session is passed again below, which relies on a refusal leaving it open.
    EXPECT_FALSE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Taken"), session,
                                                                      dataSource, diagram));
    EXPECT_NE(errorsText().find("exists already"), std::string::npos) << errorsText();
    // The file went away meanwhile: the import fails and says why.
    QFile::remove(csv);
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Sales"), session,
                                                                      dataSource, diagram));
    EXPECT_NE(errorsText().find("could not be imported"), std::string::npos) << errorsText();
    // The session has its database before any import succeeds. After two failed attempts there is
    // still exactly one: none was deleted and none was added.
    EXPECT_EQ(importedDatabases().size(), 1) << "the session stays open";

    facade.chartsWorkspaceFormCancelImportFile(service, session);
    EXPECT_TRUE(importedDatabases().isEmpty());
    EXPECT_FALSE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Sales"), session,
                                                                      dataSource, diagram));
}

// The file goes into a database made for it, where no row can be found by
// key: only the modes that write every row are offered and accepted.
TEST_F(ChartsImportFileTest, AnImportedFileOffersOnlyTheModesThatWriteEveryRow)
{
    void *service = newService();
    // The session itself isn't kept, as everything below goes through importService, which
    // openSession sets as a side effect.
    ASSERT_NE(openSession(service), nullptr);
    void *form = facade.obtainFormServiceCMFormRef(importService);
    facade.importFormVerifyIsSupportProperty(importService,
                                             TCMImportWizardFormProperty(korimport::FormProp::IsSupportEncoding));
    void *import = readObject(form, korimport::FormProp::Import);
    // Each mode carries one expectation that is checked twice: against the flag the form shows,
    // and against the validation of the configuration.
    for (const auto &[mode, offered] : std::vector<std::pair<std::int32_t, bool>>{
             {korimport::ModeAppend, true},
             {korimport::ModeUpdate, false},
             {korimport::ModeAppendUpdate, false},
             {korimport::ModeDelete, false},
             {korimport::ModeCopy, true}}) {
        SCOPED_TRACE(mode);
        void *accessor = facade.beginReadAccess(form);
        // The flag's id is the append flag's id plus the mode. This holds only while append is
        // mode 0 and the flags follow one another in the order of the mode values, so renumbering
        // either side breaks the lookup.
        EXPECT_EQ(kor::objectReadBool(accessor, korimport::FormProp::IsSupportImportModeAppend + mode, -1) != 0,
                  offered);
        facade.endAccess(accessor);
        // The mode is written straight into the import, even when the form does not offer it. That
        // way validation has to refuse it by itself.
        writeInt(import, korimport::ImportProp::ImportMode, mode);
        EXPECT_EQ(facade.importFormValidateImportConfigurations(
                      importService, TCMImportProperty(korimport::ImportProp::ImportMode)),
                  offered);
    }
}

// Pointed at another file, the file's connection imports it under the same
// table, so the data source reads the new rows; what cannot take the old
// file's place is refused with its reason and changes nothing.
// Editing a file connection's settings opens its import again: its source,
// its mapping and its fields as they were, with the previews read from the
// file again; the run replaces the data with what the file now holds. A
// workspace read back from its file keeps only the imported file and its
// kind, so there the import is read from the file again.
TEST_F(ChartsImportFileTest, EditingAFileConnectionReopensItsImportAndItsRunReplacesTheData)
{
    using namespace korimport;
    // Both passes run in one fixture and so share the same folder, CSV path and workspace path.
    // The helper therefore writes both files anew at its start.
    for (const bool readBack : {false, true}) {
        SCOPED_TRACE(readBack ? "read back from the workspace file" : "kept in this run");
        editAndRunAgain(readBack);
    }
}

// The method imports the CSV, optionally saves and reopens the workspace, changes the CSV, opens
// an edit session on the connection, checks what that session holds and finally runs it.
void ChartsImportFileTest::editAndRunAgain(bool readBack)
{
    using namespace korimport;
    // The previous pass left East and West in the file. Without this reset the second pass would
    // import the new rows from the beginning, and the later rewrite would change nothing.
    writeFile(csv, "region,amount\r\nNorth,12\r\nSouth,7\r\n");
    const QString file = documents.filePath(QStringLiteral("edited.zbi"));
    writeFile(file, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, file));
    void *session = openSession(service);
    ASSERT_NE(session, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Sales"), session,
                                                                     dataSource, diagram))
        << errorsText();
    // Service and data source are both replaced here, so that no pointer from the first service is
    // used with the second.
    if (readBack) {
        ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
        service = newService();
        ASSERT_TRUE(openFile(service, file));
        dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
        ASSERT_NE(dataSource, nullptr);
    }
    // The server is looked up after the branch, so it belongs to whichever service is now current.
    void *server = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    ASSERT_NE(server, nullptr);
    // The file changes before the edit session opens. A preview kept from the first import would
    // show North and South, so finding East and West proves a new read. The header stays the same,
    // which keeps the field names comparable.
    writeFile(csv, "region,amount\r\nEast,3\r\nWest,5\r\n");

    void *again = nullptr;
    // Passing the server makes this an edit of its import. None of the prepare calls from
    // openSession follow, so the source, mapping, fields and previews checked below must all come
    // from this one call.
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareImportFile(service, server, again)) << errorsText();
    ASSERT_NE(again, nullptr);
    void *accessor = facade.beginReadAccess(again);
    void *editing = kor::objectReadInterface(accessor, SessionFormService, -1);
    facade.endAccess(accessor);
    ASSERT_NE(editing, nullptr);
    void *import = readObject(facade.obtainFormServiceCMFormRef(editing), FormProp::Import);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(readInt(import, ImportProp::ImportType), ImportTypeCSV);
    const std::vector<void *> sources = list(import, ImportProp::ImportSources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(readString(sources[0], SourceProp::Path), csv.toStdString());
    EXPECT_NE(readString(sources[0], SourceProp::FilePreview).find("East,3"), std::string::npos);
    const std::vector<void *> mappings = list(import, ImportProp::TableMappings);
    ASSERT_EQ(mappings.size(), 1u);
    // The pointers are compared, not the contents: the mapping has to refer to the very source
    // object in the import's list, not to an equal copy.
    EXPECT_EQ(readObject(mappings[0], TableMappingProp::ImportSource), sources[0]);
    EXPECT_EQ(readString(mappings[0], TableMappingProp::TargetTableName), "sales");
    EXPECT_NE(readString(mappings[0], TableMappingProp::FilePreview).find("West,5"), std::string::npos);
    std::vector<std::string> fields;
    for (void *field : list(mappings[0], TableMappingProp::FieldMappings))
        fields.push_back(readString(field, FieldMappingProp::TargetFieldName));
    EXPECT_EQ(fields, (std::vector<std::string>{"region", "amount"}));
    void *preview = readObject(mappings[0], TableMappingProp::PreviewDataset);
    ASSERT_NE(preview, nullptr);
    // The preview dataset is already split into fields, and the header line is not among its rows.
    EXPECT_EQ(rows(preview), (Rows{{"East", "3"}, {"West", "5"}}));

    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateImportFileInDataSource(service, dataSource, server, again))
        << errorsText();
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(columns(dataset), (std::vector<std::string>{"sales.region", "sales.amount"}));
    // Two rows prove a replacement. Had the run appended to the old data, North and South would be
    // here as well, making four.
    EXPECT_EQ(rows(dataset), (Rows{{"East", "3"}, {"West", "5"}}));
}

TEST_F(ChartsImportFileTest, ChangingTheFilePathReimportsTheNewFileUnderTheSameTable)
{
    void *service = newService();
    void *session = openSession(service);
    ASSERT_NE(session, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Sales"), session,
                                                                     dataSource, diagram))
        << errorsText();
    void *server = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    ASSERT_NE(server, nullptr);

    // The new file has another base name and three rows instead of two. A table named after it
    // would change the column prefix, and old data would show in the row count.
    const QString other = documents.filePath(QStringLiteral("sales 2025.csv"));
    writeFile(other, "region,amount\r\nEast,3\r\nWest,5\r\nNorth,1\r\n");
    ASSERT_TRUE(facade.chartsWorkspaceFormChangeLinkedFilePath(service, dataSource, server, other)) << errorsText();
    EXPECT_EQ(readString(server, FileServerSourceFile), other.toStdString());
    EXPECT_EQ(objectName(server), "sales");
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(columns(dataset), (std::vector<std::string>{"sales.region", "sales.amount"}));
    EXPECT_EQ(rows(dataset), (Rows{{"East", "3"}, {"West", "5"}, {"North", "1"}}));

    // Each case spoils one thing: an empty path, a path where no file was written, or a null
    // server with a path that worked before. The error is a fragment to look for, and the label
    // only names the case in the test output.
    const struct {
        const char *what;
        void *fileServer;
        QString path;
        const char *error;
    } refusals[] = {
        {"no file", server, QString(), "No file is given."},
        {"a file that is not there", server, documents.filePath(QStringLiteral("gone.csv")), "cannot be imported"},
        {"no file connection", nullptr, other, "Only the connection of a file imported"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.what);
        forgetErrors();
        EXPECT_FALSE(facade.chartsWorkspaceFormChangeLinkedFilePath(service, dataSource, r.fileServer, r.path));
        EXPECT_NE(errorsText().find(r.error), std::string::npos) << errorsText();
        // After each refusal the connection must still name the last accepted file, so a change
        // that fails halfway would be caught in the case that caused it.
        EXPECT_EQ(readString(server, FileServerSourceFile), other.toStdString());
    }
    EXPECT_EQ(rows(refreshed(service, dataSource)), (Rows{{"East", "3"}, {"West", "5"}, {"North", "1"}}));
    // The first file's database stays for an undo; a refused change leaves none behind.
    EXPECT_EQ(importedDatabases().size(), 2);
}

} // namespace

// Decimals wider than a double arrive as their texts; the data source's
// filters and sorts over them still take them as the numbers they are
// (as texts, "10.…" is less than "5" and greater than "-2.…" only by its
// first character).
TEST_F(ChartsImportFileTest, FiltersAndSortsOfImportedWideDecimalsCompareNumbers)
{
    // The amounts have more digits than a double can hold; 9.00000000000000001 would become plain
    // 9. They are also chosen so that number order and text order differ.
    writeFile(csv, "id,amount\r\n"
                   "1,9.00000000000000001\r\n"
                   "2,10.00000000000000001\r\n"
                   "3,-2.00000000000000001\r\n"
                   "4,100.00000000000000001\r\n"
                   "5,-10.00000000000000001\r\n");
    const QString file = documents.filePath(QStringLiteral("wide.zbi"));
    writeFile(file, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, file));
    void *session = openSession(service);
    ASSERT_NE(session, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Sales"), session,
                                                                     dataSource, diagram))
        << errorsText();
    ASSERT_NE(dataSource, nullptr);
    // A run without sort or filter has to work first, so that a failure further down points to the
    // sort or the filter.
    ASSERT_NE(refreshed(service, dataSource), nullptr) << errorsText();

    constexpr qint32 DataSourceFilters = 3, DataSourceSorts = 4;
    // Write access is opened on the list inside the data source, and the new item's pointer is
    // used after that access has ended.
    const auto insert = [&](qint32 list, TCMObjectType type) {
        void *accessor = facade.beginReadWriteAccess(readObject(dataSource, list));
        void *item = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, type, 0);
        facade.endAccess(accessor);
        return item;
    };
    // Earlier posts are dropped before saving, so the dataset taken afterwards comes from the run
    // this save started. A missing dataset becomes "<failed>", which matches no expected list and
    // shows up as a readable mismatch.
    const auto ids = [&](const std::function<void()> &save) {
        forgetPosts();
        save();
        void *dataset = lastRunOnceQuiet(dataSource);
        return dataset ? column(dataset, "sales.id") : std::vector<std::string>{"<failed>"};
    };
    void *sort = insert(DataSourceSorts, Sort);
    ASSERT_NE(sort, nullptr);
    writeString(sort, SortPropertyFieldName, "sales.amount");
    writeInt(sort, SortPropertySortType, cstAscending);
    writeBool(sort, SortPropertyEnable, true);
    // As numbers the amounts run -10, -2, 9, 10, 100, which gives the ids 5, 3, 1, 2, 4. Compared
    // as texts, "10." and "100" would come before "9", giving 5, 3, 2, 4, 1.
    EXPECT_EQ(ids([&] { saveAndApply(service, dataSource, &TCCZelmora::chartsWorkspaceFormDataSourceSaveSorts); }),
              (std::vector<std::string>{"5", "3", "1", "2", "4"}));

    // A number field's condition, as the filter editor writes it.
    void *filter = insert(DataSourceFilters, Filter);
    ASSERT_NE(filter, nullptr);
    writeString(filter, FilterPropertyFieldName, "sales.amount");
    // The condition declares a double field although the column's values arrive as texts, which is
    // the combination under test.
    writeInt(filter, FilterPropertyFieldType, DatasetFieldTypeDouble);
    writeInt(filter, FilterPropertyValueType, fvtNumber);
    writeBool(filter, FilterPropertyEnable, true);
    // For "greater than 5.0" the amounts 9, 10 and 100 remain, so ids 1, 2, 4; as texts only "9…"
    // would pass. Between -5 and 50 keeps -2, 9 and 10, so 3, 1, 2. The two list cases hold both
    // values in one comma-separated text and split the five ids between them.
    const struct {
        TCMFilterCriteria criteria;
        const char *value1, *value2;
        std::vector<std::string> ids; // in the sort's order
    } cases[] = {
        {FilterCriteriaGreaterThan, "5.0", "", {"1", "2", "4"}},
        {FilterCriteriaLessThanOrEqual, "9.5", "", {"5", "3", "1"}},
        {FilterCriteriaBetween, "-5", "50", {"3", "1", "2"}},
        {FilterCriteriaInList, "10.00000000000000001, -2.00000000000000001", "", {"3", "2"}},
        {FilterCriteriaNotInList, "10.00000000000000001, -2.00000000000000001", "", {"5", "1", "4"}},
    };
    // One filter object serves all cases, so all three settings are written each time. Otherwise
    // the "50" of the between case would still be set in the list cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.criteria) + " " + c.value1);
        writeInt(filter, FilterPropertyCriteria, c.criteria);
        writeString(filter, FilterPropertyValue1, c.value1);
        writeString(filter, FilterPropertyValue2, c.value2);
        // Only the filters are saved here; the ascending sort from above stays in force, which is
        // why the expected ids follow the amounts and not the file's order.
        EXPECT_EQ(ids([&] { saveAndApply(service, dataSource, &TCCZelmora::chartsWorkspaceFormDataSourceSaveFilters); }), c.ids);
    }
}
