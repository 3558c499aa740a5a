// ODBC data sources for tests: temporary odbc.ini and odbcinst.ini that the
// driver manager reads while the object lives, Debian's drivers by file, and
// the data source of the PostgreSQL test server.
#pragma once

#include "ServerTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace odbctest
