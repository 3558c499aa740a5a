// What the import does with a source file once it is added: its tables
// listed, then each table's fields and every one of its rows read. Each
// routine answers nullptr when the reader behaved, or what it broke.
#pragma once

#include "FuzzTarget.h"
#include "KorInterface.h"
#include "importer/IsolatedReader.h"
#include "importer/RecordFiles.h"
#include "importer/SourceTables.h"
#include "importer/Workbook.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelmora::fuzz {

// The fuzzer gives an input 2 s and a workbook is opened twice below: a
// reader hung inside an outside library is stopped well before, as the
// program stops it after its own longer limit.
inline void limitIsolatedReaders()
{
    korlib::importer::setIsolatedReaderTimeLimit(500);
}

// The import reads each row into as many fields as the table has; each row
// is handed to each when given.
inline const char *readWholeTable(korlib::importer::RowSource &rows,
                                  const std::function<void(const korlib::importer::Row &)> &each = {})
{
    korlib::importer::Row row;
    while (rows.next(row)) {
        if (row.size() != rows.columns().size())
            return "a row came with another number of values than the table has fields";
        if (each)
            each(row);
    }
    return nullptr;
}

// A reader that opens nothing must say why.
inline const char *openedOrRefused(const void *opened, const std::string &error)
{
    return opened || !error.empty() ? nullptr : "the file was refused without a message";
}

// A table the import opened (or refused with a message), read through.
inline const char *readOpened(const std::unique_ptr<korlib::importer::RowSource> &rows, const std::string &error)
{
    if (const char *broken = openedOrRefused(rows.get(), error))
        return broken;
    return rows ? readWholeTable(*rows) : nullptr;
}

// A file whose import type reads its own field names: listed as a source,
// then each of its tables (a few at most: each is read whole) read.
inline const char *readRecordFile(const std::string &path, std::int32_t type,
                                  const korlib::importer::RecordReadSettings &settings)
{
    using namespace korlib::importer;
    limitIsolatedReaders();
    std::string error;
    const std::optional<std::vector<std::string>> tables = recordFileTables(path, type, error);
    if (!tables)
        return openedOrRefused(nullptr, error);
    for (std::size_t i = 0; i < std::min<std::size_t>(tables->size(), 4); ++i) {
        error.clear();
        if (const char *broken = readOpened(openRecordTable(path, type, (*tables)[i], settings, error), error))
            return broken;
    }
    return nullptr;
}

// A workbook (.xlsx or .xls): its sheets listed, each sheet's preview rows,
// and the first sheet's table read with the first row as field names (the
// import opens the file again for it; every sheet is read the same way).
inline const char *readWorkbook(const std::string &path)
{
    using namespace korlib::importer;
    limitIsolatedReaders();
    std::string error;
    const std::unique_ptr<Workbook> book = Workbook::open(path, error);
    if (!book)
        return openedOrRefused(nullptr, error);
    const std::vector<std::string> &sheets = book->sheetNames();
    for (std::size_t i = 0; i < std::min<std::size_t>(sheets.size(), 4); ++i) {
        error.clear();
        const auto preview = book->rows(sheets[i], 20, error);
        if (!preview)
            return openedOrRefused(nullptr, error);
        for (const Workbook::Cells &cells : *preview)
            if (cells.size() != preview->front().size())
                return "the preview's rows are not all as wide as the widest";
        if (i > 0)
            continue;
        error.clear();
        if (const char *broken = readOpened(openWorkbookSheet(path, sheets[i], FileReadSettings(), error), error))
            return broken;
    }
    return nullptr;
}

} // namespace zelmora::fuzz
