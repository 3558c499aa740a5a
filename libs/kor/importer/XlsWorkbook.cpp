// Excel 97-2003 workbooks (.xls) through libfreexl: every sheet is read whole
// when the workbook is opened, since the library answers cells one at a time
// from a file it keeps open.
#include "Workbook.h"

#include "IsolatedReader.h"
#include "SourceText.h"

#include <freexl.h>

#include <charconv>
#include <limits>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace korlib::importer {

namespace {

// The most rows a sheet of the format holds.
constexpr std::size_t MaxXlsSheetRows = 65536;

// The last workbook read, by its file's path, size and last change: the
// import's wizard opens a workbook for its sheet list, each sheet's preview
// and fields and then its rows, and a workbook can only be read whole.
struct LastXls {
    std::mutex lock;
    std::string key;
    std::vector<std::string> sheetNames;
    std::shared_ptr<const std::vector<std::vector<Workbook::Cells>>> sheets;
};

LastXls &lastXls()
{
    static LastXls last;
    return last;
}

struct XlsCloser {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

std::string freexlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "the file does not exist";
    case FREEXL_INSUFFICIENT_MEMORY: return "there is not enough memory";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "it holds no Excel workbook";
    default: return "it is damaged or not an Excel workbook (error " + std::to_string(code) + ")";
    }
}

// A date cell as the workbook means it. libfreexl writes a date by a
// calendar in which every fourth year leaps (so from March 2100 on its
// dates run behind by a day for each leap day it adds): its text is turned
// back into the day count it came from, which the workbook's own calendar
// then names. (Only the 1904 system's day 0, which libfreexl writes as its
// day 1, cannot be told apart.) A text of any other shape stays as it is.
std::string xlsDateText(const char *text, Workbook::DateSystem system)
{
    int year = 0, month = 0, day = 0, consumed = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 || consumed != 10 ||
        year < 1900 || month < 1 || month > 12 || day < 1 || day > 31)
        return text;
    const bool from1904 = system == Workbook::DateSystem::From1904;
    const int first = from1904 ? 1904 : 1900;
    if (year < first)
        return text;
    static const int monthStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Every fourth year from the first one leaps.
    long days = 365L * (year - first) + (year - first + 3) / 4 + monthStarts[month - 1] + day;
    if (year % 4 == 0 && month > 2)
        ++days;
    // Day 1 is the 1st of January 1900, or the 2nd of January 1904.
    if (from1904)
        --days;
    const std::string time = text + consumed;
    return Workbook::serialDateText(double(days), false, system) + time;
}

} // namespace

std::string Workbook::doubleText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    // The shortest text that reads back as the same double.
    char buffer[40];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::unique_ptr<Workbook> Workbook::readXls(const std::string &path, std::string &error)
{
    const void *raw = nullptr;
    const int opened = freexl_open(path.c_str(), &raw);
    XlsHandle handle(raw);
    if (opened != FREEXL_OK) {
        error = "\"" + path + "\" cannot be read as an Excel 97-2003 workbook: " + freexlReason(opened) + ".";
        return nullptr;
    }
    unsigned int protection = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK && protection == FREEXL_BIFF_OBFUSCATED) {
        error = "\"" + path + "\" cannot be read: the workbook is protected by a password.";
        return nullptr;
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
        error = "\"" + path + "\" cannot be read as an Excel 97-2003 workbook: its sheets cannot be listed.";
        return nullptr;
    }
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(raw, FREEXL_BIFF_DATEMODE, &dateMode);
    const DateSystem dateSystem = dateMode == FREEXL_BIFF_DATEMODE_1904 ? DateSystem::From1904 : DateSystem::From1900;
    std::vector<std::string> names;
    LoadedSheets sheets;
    for (unsigned short sheet = 0; sheet < sheetCount; ++sheet) {
        const char *name = nullptr;
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        if (freexl_get_worksheet_name(raw, sheet, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(raw, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(raw, &rowCount, &columnCount) != FREEXL_OK) {
            error = "The sheet " + std::to_string(sheet + 1) + " of \"" + path + "\" cannot be read.";
            return nullptr;
        }
        // The sheet's declared size may be far larger than what it holds
        // (a cell at each far corner, or a header that lies): a row keeps
        // its cells up to its last value and the sheet its rows up to its
        // last row with one, as a sheet of the newer format is read.
        std::vector<Cells> rows;
        Cells row;
        for (unsigned int r = 0; r < rowCount; ++r) {
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(raw, r, c, &cell) != FREEXL_OK || cell.type == FREEXL_CELL_NULL)
                    continue;
                std::optional<std::string> value;
                switch (cell.type) {
                case FREEXL_CELL_INT: value = std::to_string(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: value = doubleText(cell.value.double_value); break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    if (cell.value.text_value)
                        value = xlsDateText(cell.value.text_value, dateSystem);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    if (cell.value.text_value)
                        value = std::string(cell.value.text_value);
                    break;
                default: break;
                }
                if (value) {
                    row.resize(c + 1);
                    row[c] = std::move(value);
                }
            }
            if (!row.empty()) {
                rows.resize(r);
                rows.push_back(std::move(row));
                row = Cells();
            }
        }
        names.push_back(name ? name : "Sheet" + std::to_string(sheet + 1));
        sheets.push_back(std::move(rows));
    }
    return loaded(path, std::move(names), std::make_shared<const LoadedSheets>(std::move(sheets)));
}

std::unique_ptr<Workbook> Workbook::loaded(const std::string &path, std::vector<std::string> sheetNames,
                                           std::shared_ptr<const LoadedSheets> sheets)
{
    auto book = std::make_unique<Workbook>();
    book->m_path = path;
    book->m_loaded = true;
    book->m_sheetParts.resize(sheetNames.size());
    book->m_sheetNames = std::move(sheetNames);
    book->m_loadedSheets = std::move(sheets);
    return book;
}

std::unique_ptr<Workbook> Workbook::openXls(const std::string &path, std::string &error)
{
    const std::string key = fileVersionKey(path);
    LastXls &last = lastXls();
    if (!key.empty()) {
        const std::lock_guard guard(last.lock);
        if (last.key == key)
            return loaded(path, last.sheetNames, last.sheets);
    }
    // The child sends the sheet names, then each sheet's name and rows.
    std::unique_ptr<IsolatedChild> child = IsolatedChild::start(
        [&path](IsolatedSender &sender) {
            std::string why;
            const std::unique_ptr<Workbook> book = readXls(path, why);
            if (!book) {
                sender.sendText(isolated::Error, why);
                return;
            }
            if (!sender.send(isolated::Names, Row(book->m_sheetNames.begin(), book->m_sheetNames.end())))
                return;
            for (std::size_t sheet = 0; sheet < book->m_loadedSheets->size(); ++sheet) {
                if (!sender.sendText(isolated::Sheet, book->m_sheetNames[sheet]))
                    return;
                for (const Cells &row : (*book->m_loadedSheets)[sheet])
                    if (!sender.send(isolated::RowValues, row))
                        return;
            }
            sender.sendText(isolated::End, {});
        },
        // Rows without cells take no room in the file: a sheet's rows are
        // bounded by the format's 65,536 a sheet instead, below.
        std::numeric_limits<std::uint64_t>::max(), error, isolatedFileBytes(path));
    if (!child)
        return nullptr;
    const std::string unexpected =
        "\"" + path + "\" cannot be read as an Excel 97-2003 workbook: its reader sent something unexpected.";
    IsolatedMessage message;
    if (!child->receive(message, error))
        return nullptr;
    if (message.kind == isolated::Error) {
        error = message.values.empty() || !message.values.front() ? std::string() : *message.values.front();
        return nullptr;
    }
    if (message.kind != isolated::Names) {
        error = unexpected;
        return nullptr;
    }
    std::vector<std::string> names;
    for (const std::optional<std::string> &name : message.values)
        names.push_back(name.value_or(std::string()));
    LoadedSheets sheets;
    std::size_t sheet = 0;
    while (true) {
        if (!child->receive(message, error)) {
            error = "\"" + path + "\" cannot be read as an Excel 97-2003 workbook. " + error;
            return nullptr;
        }
        if (message.kind == isolated::End)
            break;
        if (message.kind == isolated::Sheet && sheet < names.size()) {
            sheets.emplace_back();
            ++sheet;
        } else if (message.kind == isolated::RowValues && !sheets.empty()) {
            if (sheets.back().size() >= MaxXlsSheetRows) {
                error = "\"" + path + "\" cannot be read as an Excel 97-2003 workbook: its sheet \"" +
                        names[sheet - 1] + "\" has more than " + std::to_string(MaxXlsSheetRows) +
                        " rows, more than such a sheet can hold.";
                return nullptr;
            }
            sheets.back().push_back(std::move(message.values));
        } else {
            error = unexpected;
            return nullptr;
        }
    }
    sheets.resize(names.size());
    std::unique_ptr<Workbook> book =
        loaded(path, std::move(names), std::make_shared<const LoadedSheets>(std::move(sheets)));
    if (!key.empty()) {
        const std::lock_guard guard(last.lock);
        last.key = key;
        last.sheetNames = book->m_sheetNames;
        last.sheets = book->m_loadedSheets;
    }
    return book;
}

} // namespace korlib::importer
