// What the dataset tests share: the real libkor with a context, the facade
// the datasets call, and result sets made by libkor's test fixtures.
#pragma once

#include "CCZelmora.h"
#include "KorInterface.h"
#include "../common/LibkorTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

// Lends the global CoreFacade to one test at a time: SetUp points it at the fixture's own facade
// and TearDown puts the former one back. The helpers record the result sets they make, so tests do
// not free them.
class LibkorDataTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; the macro makes this
        // one stop as well.
        ASSERT_NO_FATAL_FAILURE(LibkorTest::SetUp());
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        savedFacade = CoreFacade;
        CoreFacade = &facade;
    }
    void TearDown() override
    {
        // The sets go first, while the libkor context still exists, and the global is restored
        // before that context is destroyed.
        for (void *set : made)
            fixtures->freeResultSet(set);
        CoreFacade = savedFacade;
        kor::contextDestroy(facade.FCCHandle);
    }

    // A result set from a table in memory; cells row after row, nil NULL.
    void *resultSet(libkorInterface::TCCConnType connType, const std::vector<KorFixtureColumn> &columns,
                    const std::vector<const char *> &cells, std::uint32_t codePage = 65001)
    {
        // Six cells in two columns make three rows. The check for no columns avoids a division by
        // zero.
        const auto rows = columns.empty() ? 0 : std::int32_t(cells.size() / columns.size());
        void *set = fixtures->createResultSet(connType, codePage, columns.data(), std::int32_t(columns.size()),
                                              cells.data(), rows);
        made.push_back(set);
        return set;
    }

    // A database file made by running sql.
    std::string database(const std::string &sql)
    {
        // The name is fixed, so a second call in the same test runs its sql on the same file.
        const std::string path = folder.filePath("data.db").toStdString();
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // This check does not end the function, so the message is freed and the file closed after
        // a failure too.
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        return path;
    }
    // Columns are joined by commas and rows by bars: the rows (1, a) and (2, NULL) give
    // "1,a|2,NULL".
    std::string query(const std::string &path, const std::string &sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string out;
        sqlite3_exec(
            db, sql.c_str(),
            [](void *target, int columns, char **values, char **) {
                auto &text = *static_cast<std::string *>(target);
                for (int i = 0; i < columns; ++i)
                    text += std::string(i ? "," : (text.empty() ? "" : "|")) + (values[i] ? values[i] : "NULL");
                // Any other result would make sqlite3_exec stop after this row.
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }
    void *sqliteTable(const std::string &path, const char *table)
    {
        char *error = nullptr;
        void *set = fixtures->openSqliteTable(path.c_str(), table, &error);
        EXPECT_NE(set, nullptr) << (error ? error : "");
        // The message comes from libkor's side, so it goes back through stringFree, not
        // sqlite3_free as in database().
        kor::stringFree(error);
        made.push_back(set);
        return set;
    }
    void *sqliteQuery(const std::string &path, const char *sql)
    {
        char *error = nullptr;
        void *set = fixtures->openSqliteQuery(path.c_str(), sql, &error);
        EXPECT_NE(set, nullptr) << (error ? error : "");
        kor::stringFree(error);
        made.push_back(set);
        return set;
    }

    TCCZelmora facade;
    TCCZelmora *savedFacade = nullptr;
    // Removed with its files when the fixture is destroyed, which is after TearDown has freed the
    // result sets.
    QTemporaryDir folder;
    std::vector<void *> made;
    int holder = 0; // any object stands for the holder of the edits
};
