// ODBC sources of the import: the password of a connection text is kept out
// of the source's path and the import's file list, stored encrypted, and put
// back only to read the rows; connection texts are split by ODBC's rules.
#include "ImportFormTestSupport.h"

#include <sqlite3.h>

#include <cstring>

namespace {

using namespace importtest;

// A visible stand-in for the program's cipher: "enc:" and the text reversed.
void testEncrypt(const char *plain, char *buffer, std::int32_t capacity)
{
    std::string text(plain);
    const std::string cipher = "enc:" + std::string(text.rbegin(), text.rend());
    std::strncpy(buffer, cipher.c_str(), std::size_t(capacity - 1));
    buffer[capacity - 1] = 0;
}
void testDecrypt(const char *cipher, char *buffer, std::int32_t capacity)
{
    std::string text(cipher);
    text = text.rfind("enc:", 0) == 0 ? text.substr(4) : std::string();
    const std::string plain(text.rbegin(), text.rend());
    std::strncpy(buffer, plain.c_str(), std::size_t(capacity - 1));
    buffer[capacity - 1] = 0;
}

class ImportOdbcSourceTest : public ImportFormTest {
protected:
    void SetUp() override
    {
        ImportFormTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startImport(Sqlite)) << errorsText();
    }
};

TEST_F(ImportOdbcSourceTest, APasswordIsKeptOutOfTheConnectionTextAndStoredEncrypted)
{
    const std::string driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    if (!QFileInfo::exists(QString::fromStdString(driver)))
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string database = documents.filePath(QStringLiteral("shop.db")).toStdString();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE fruit(id INTEGER, name TEXT); INSERT INTO fruit VALUES(1, 'apple');", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    const std::string connection = "Driver=" + driver + ";Database=" + database + ";PWD={se;c}}ret}";

    void *source = nullptr;
    // Without a cipher the password has nowhere safe to go.
    EXPECT_FALSE(facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, QString::fromStdString(connection),
                                                                   source));
    EXPECT_NE(popupText().find("cannot be stored safely"), std::string::npos) << popupText();

    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, testEncrypt,
                           testDecrypt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_TRUE(facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, QString::fromStdString(connection),
                                                                  source))
        << popupText();
    const std::string shown = readString(source, SourceProp::Path);
    EXPECT_EQ(shown, "Driver=" + driver + ";Database=" + database);
    EXPECT_EQ(readString(source, SourceProp::Credential), "se;c}ret") << "read back through the cipher";
    EXPECT_EQ(shown.find("se;c"), std::string::npos);

    // The rows are read with the password put back.
    ASSERT_EQ(mappings().size(), 1u);
    void *accessorMapping = facade.beginReadWriteAccess(mappings()[0]);
    kor::objectWriteBool(accessorMapping, TableMappingProp::IsSelected, 1, -1);
    facade.endAccess(accessorMapping);
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    void *preview = readObject(mappings()[0], TableMappingProp::PreviewDataset);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(rows(preview), (Rows{{"1", "apple"}}));

    // Without the decryption routine the stored cipher text gives nothing:
    // the password was never kept in the clear.
    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, testEncrypt,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    EXPECT_EQ(readString(source, SourceProp::Credential), "");
}

} // namespace
