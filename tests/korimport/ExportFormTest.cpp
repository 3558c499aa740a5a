// The export form service: a table, and the rows of a query, written to CSV
// and JSON files through the flow controller.
#include "ImportFormTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace importtest;

// The export object's and an export file's numbers.
constexpr qint32 ExportHolderProp = 0, ExportQueryProp = 2, ExportFilesProp = 3, ExportedPathsProp = 54;
// The numbers serve twice: as property numbers on the objects, and cast to the enum that names the
// property to validate.
constexpr qint32 FilePathProp = 1, FileTableProp = 2, FileAllFieldsProp = 3, FileRowsProp = 5;

// SetUp gives each test a small SQLite table and an opened export service bound to its schema. A
// test then adds its files with addFile before runExport, which prepares, validates and starts the
// flow on the same export object.
class ExportFormTest : public ImportFormTest {
protected:
    void SetUp() override
    {
        ImportFormTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be looked up here before its state is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startImport(Sqlite)) << errorsText();
        // The comma and quotes of row 1 force CSV quoting, and row 2 brings a NULL.
        run("CREATE TABLE items (id INTEGER, name TEXT); INSERT INTO items VALUES (1, 'a, \"b\"'), (2, NULL)");
        exporter = facade.createFormService(FormTypeExport);
        ASSERT_NE(exporter, nullptr);
        facade.openFormService(exporter);
        services.push_back(exporter);
        exportObject = facade.exportFormObtainExportCMRef(exporter);
        ASSERT_NE(exportObject, nullptr);
        void *accessor = facade.beginReadWriteAccess(exportObject);
        kor::objectWriteObject(accessor, ExportHolderProp, schema, -1);
        facade.endAccess(accessor);
    }
    void *addFile(const QString &path, const std::string &table)
    {
        void *accessor = facade.beginReadWriteAccess(exportObject);
        void *file = kor::objectInsertNewObject(facade.FCCHandle, accessor, ExportFilesProp, ExportFile, -1);
        facade.endAccess(accessor);
        writeString(file, FilePathProp, path.toStdString());
        writeString(file, FileTableProp, table);
        writeBool(file, FileAllFieldsProp, true);
        return file;
    }
    void runExport(TCMObjectType profile)
    {
        facade.prepareExportForm(exporter, profile);
        // A refused path ends this helper before the flow starts.
        ASSERT_TRUE(facade.validateExportFilesProperty(exporter, TCMExportFileProperty(FilePathProp))) << errorsText();
        facade.startFlow(facade.exportFormObtainFlowControllerCSRef(exporter));
    }

    void *exporter = nullptr;
    void *exportObject = nullptr;
};

TEST_F(ExportFormTest, ATableGoesToCsvAndJsonFiles)
{
    // The two files differ only in their paths, so the ending decides the format, and the
    // upper-case one must still give JSON.
    const QString csv = documents.filePath("items.csv"), json = documents.filePath("items.JSON");
    void *csvFile = addFile(csv, "items");
    addFile(json, "items");
    runExport(ProfileTableExport);

    // Data rows only: 2 here, while the CSV below has 3 lines with its header.
    EXPECT_EQ(readInt64(csvFile, FileRowsProp), 2);
    // Trimming first drops the final line break, which would otherwise add an empty last line.
    const QList<QByteArray> lines = bytesOf(csv).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << bytesOf(csv).toStdString();
    EXPECT_EQ(lines[0].trimmed(), "id,name");
    // The value a, "b" is wrapped in quotes and each inner quote is doubled.
    EXPECT_EQ(lines[1].trimmed(), "1,\"a, \"\"b\"\"\"");
    const QJsonArray rows = QJsonDocument::fromJson(bytesOf(json)).array();
    ASSERT_EQ(rows.size(), 2) << bytesOf(json).toStdString();
    EXPECT_EQ(rows[0].toObject()["name"].toString(), "a, \"b\"");
    EXPECT_TRUE(rows[1].toObject()["name"].isNull());
    void *accessor = facade.beginReadAccess(exportObject);
    EXPECT_EQ(kor::objectReadListCount(accessor, ExportedPathsProp), 2);
    facade.endAccess(accessor);
}

TEST_F(ExportFormTest, TheRowsOfAQueryGoToAFileAndAMissingFolderIsRefused)
{
    writeString(exportObject, ExportQueryProp, "SELECT id FROM items WHERE id > 1");
    addFile(documents.filePath("no such folder/x.csv"), "");
    facade.prepareExportForm(exporter, ProfileQueryExport);
    EXPECT_TRUE(facade.validateExportProperty(exporter, TCMExportProperty(ExportQueryProp)));
    EXPECT_FALSE(facade.validateExportFilesProperty(exporter, TCMExportFileProperty(FilePathProp)));

    void *accessor = facade.beginReadWriteAccess(exportObject);
    // The refused file must go, since runExport validates the paths again and would stop on it.
    kor::objectRemoveObject(facade.FCCHandle, accessor, ExportFilesProp, kor::objectReadObject(accessor, ExportFilesProp, 0), 0);
    facade.endAccess(accessor);
    const QString path = documents.filePath("query.csv");
    addFile(path, "");
    runExport(ProfileQueryExport);
    // The header and the one row with id above 1, which is id 2.
    EXPECT_EQ(bytesOf(path).trimmed().split('\n').size(), 2) << bytesOf(path).toStdString();
}

} // namespace
