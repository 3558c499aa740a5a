// ODBC data sources for tests: temporary odbc.ini and odbcinst.ini that the
// driver manager reads while the object lives, Debian's drivers by file, and
// the data source of the PostgreSQL test server.
#pragma once

#include "ServerTestSupport.h"

#include "drivers/Driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace odbctest {

inline const char *const DriverFolder = "/usr/lib/x86_64-linux-gnu/odbc/";

class OdbcIniFiles
{
public:
    explicit OdbcIniFiles(const std::string &dataSources)
    {
        // A folder of its own each time: the driver manager keeps what it
        // read of a file it has seen.
        static int made = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("zelmora-odbc-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_dir / "odbcinst.ini") << "";
        std::ofstream(m_dir / "odbc.ini") << dataSources;
        setenv("ODBCSYSINI", m_dir.c_str(), 1);
        setenv("ODBCINI", (m_dir / "odbc.ini").c_str(), 1);
    }
    ~OdbcIniFiles()
    {
        unsetenv("ODBCSYSINI");
        unsetenv("ODBCINI");
        std::filesystem::remove_all(m_dir);
    }
    OdbcIniFiles(const OdbcIniFiles &) = delete;
    OdbcIniFiles &operator=(const OdbcIniFiles &) = delete;
    std::filesystem::path dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

inline bool driverInstalled(const char *file) { return std::filesystem::exists(std::string(DriverFolder) + file); }

// The data source "zelmora_pg": PostgreSQL's driver on the test server.
inline std::string postgresSource(const kordrivers_test::TestServer &server)
{
    return "[zelmora_pg]\nDriver=" + std::string(DriverFolder) + "psqlodbcw.so\nServername=" + server.host +
           "\nPort=" + std::to_string(server.port) + "\nDatabase=" + server.database + "\n";
}

// The data source "zelmora_sqlite": SQLite's driver on the database file.
inline std::string sqliteSource(const std::string &file)
{
    return "[zelmora_sqlite]\nDriver=" + std::string(DriverFolder) + "libsqlite3odbc.so\nDatabase=" + file + "\n";
}

// A connection string made from settings, as a case expects it: refused
// with a message that holds refusal, or holding each of holds and none of
// lacks.
inline void expectConnectionString(const char *what, const korlib::drivers::Status &status, const std::string &text,
                                   const std::vector<std::string> &holds, const std::vector<std::string> &lacks,
                                   const char *refusal)
{
    if (refusal) {
        EXPECT_FALSE(status.ok) << what << ": " << text;
        EXPECT_NE(status.message.find(refusal), std::string::npos) << what << ": " << status.message;
        return;
    }
    ASSERT_TRUE(status.ok) << what << ": " << status.message;
    for (const std::string &part : holds)
        EXPECT_NE(text.find(part), std::string::npos) << what << ": " << part << " in " << text;
    for (const std::string &part : lacks)
        EXPECT_EQ(text.find(part), std::string::npos) << what << ": " << part << " in " << text;
}

} // namespace odbctest
