/*
 * Builds the small SQLite sales database that the road's first start connects to, replacing
 * whatever file stood at the path, and reports failure through the error text.
 */
#include "RoadScript.h"

#include <QFile>

#include <sqlite3.h>

namespace road {

bool MakeSalesDatabase(const QString &path, QString &error)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        error = QStringLiteral("cannot make %1").arg(path);
        // SQLite usually hands out a handle even when opening fails, so it is closed here too;
        // closing a null handle does nothing.
        sqlite3_close(db);
        return false;
    }
    // North has sales of 120.5, 80, 9 and 64: above ten they sum to 264.5. East has no sale, so an
    // inner join leaves it out.
    const char *sql = R"(
        CREATE TABLE regions (region_id INTEGER PRIMARY KEY, region TEXT NOT NULL);
        CREATE TABLE sales (sale_id INTEGER PRIMARY KEY, region_id INTEGER NOT NULL, amount REAL NOT NULL,
                            sold_on TEXT NOT NULL);
        INSERT INTO regions VALUES (1, 'North'), (2, 'South'), (3, 'West'), (4, 'East');
        INSERT INTO sales VALUES
            (1, 1, 120.5, '2024-01-03'), (2, 1, 80, '2024-01-09'), (3, 2, 200, '2024-01-11'),
            (4, 2, 5, '2024-02-01'), (5, 3, 42.25, '2024-02-07'), (6, 3, 310, '2024-02-19'),
            (7, 1, 9, '2024-03-02'), (8, 2, 150, '2024-03-15'), (9, 3, 7.5, '2024-03-21'),
            (10, 1, 64, '2024-03-30');
    )";
    char *message = nullptr;
    const bool made = sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    if (!made)
        error = QString::fromUtf8(message ? message : "cannot fill the database");
    sqlite3_free(message);
    sqlite3_close(db);
    return made;
}

} // namespace road
