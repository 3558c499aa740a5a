// The Parquet files a real engine wrote, kept under tests/korimport/parquet
// (its make-*.mjs scripts made them), and the cells that engine reads back
// from them, kept beside them as JSON.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importtest {

inline const QString FixtureFolder = QStringLiteral(ZELMORA_PARQUET_FIXTURES);

// The cells by row, "<null>" for NULL as the preview gives it; a long table
// keeps only its first rows, with its row count and a digest of each column.
struct EngineCells {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    long long rowCount = 0;
    std::vector<std::string> digests;
};

inline EngineCells engineCells(const QString &name)
{
    QFile file(FixtureFolder + "/" + name + ".json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
    EngineCells cells;
    for (const QJsonValue &column : top["columns"].toArray())
        cells.columns.push_back(column.toString().toStdString());
    for (const QJsonValue &row : top["rows"].toArray()) {
        cells.rows.emplace_back();
        for (const QJsonValue &cell : row.toArray())
            cells.rows.back().push_back(cell.isNull() ? "<null>" : cell.toString().toStdString());
    }
    cells.rowCount = top.contains("rowCount") ? top["rowCount"].toInteger() : qint64(cells.rows.size());
    for (const QJsonValue &digest : top["digests"].toArray())
        cells.digests.push_back(digest.toString().toStdString());
    return cells;
}

} // namespace importtest
