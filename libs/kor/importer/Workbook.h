// A workbook read as an import source: the names of its sheets, in the
// workbook's order, and the cells of a sheet as texts. An Office Open XML
// workbook (.xlsx) is read a sheet at a time; an Excel 97-2003 workbook
// (.xls, a compound file) is read whole through libfreexl when opened.
//
// An .xlsx package is opened through libzip; its parts are small, machine-written
// XML that a plain scanner reads: the workbook and its relationships, the
// shared strings, the number formats of the cell styles (a number whose
// style shows a date or a time becomes an ISO date or date-time text), and
// the sheets' rows. Formulas give their cached value.
//
// Failures come back as false or nullopt with a reason fit to show. Any
// thread; one object is used by one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korlib::importer {

class Workbook {
public:
    using Cells = std::vector<std::optional<std::string>>;

    // The workbook at path; nullptr and why in error when it cannot be read.
    static std::unique_ptr<Workbook> open(const std::string &path, std::string &error);

    const std::vector<std::string> &sheetNames() const { return m_sheetNames; }

    // The rows of one sheet one at a time, read from the package a piece at
    // a time, so that a sheet of any length takes little memory.
    class SheetReader {
    public:
        virtual ~SheetReader() = default;
        // The next row from the sheet's first, blank rows included so that
        // row numbers stay the sheet's; a missing cell is nullopt. False at
        // the end, or with the reason in error (a clause such as "it is
        // damaged") when the sheet cannot be read on.
        virtual bool next(Cells &row, std::string &error) = 0;
        // From now on rows come as wide as they are but without their
        // values, which is quicker where only their width counts.
        virtual void skipValues() {}
    };
    std::unique_ptr<SheetReader> openSheet(const std::string &name, std::string &error) const;

    // Up to maxRows rows (0 for all) of the sheet named name, from its first
    // row; a missing cell is nullopt, and every row is as wide as the widest.
    std::optional<std::vector<Cells>> rows(const std::string &name, std::size_t maxRows, std::string &error) const;

    // The number as the text a plain cell shows: integral values without a
    // fraction, others with up to 15 significant digits.
    static std::string doubleText(double value);

    // Where a workbook's day count starts: day 1 is 1900-01-01 (with the
    // format's leap-day slip), or day 0 is 1904-01-01.
    enum class DateSystem { From1900, From1904 };

    // The number as the text a date or date-time style shows, from the
    // spreadsheet's day count in the given system.
    static std::string serialDateText(double serial, bool withTime, DateSystem system);

private:
    // An .xls workbook is read by libfreexl in a child process (a damaged
    // file cannot take the program down); readXls is what the child runs.
    static std::unique_ptr<Workbook> openXls(const std::string &path, std::string &error);
    static std::unique_ptr<Workbook> readXls(const std::string &path, std::string &error);

    std::string m_path;
    // The sheets of an .xls workbook, read when it was opened; shared with
    // the last workbook opened, since the import opens one again and again.
    using LoadedSheets = std::vector<std::vector<Cells>>;
    std::shared_ptr<const LoadedSheets> m_loadedSheets;
    // A workbook of sheets read whole, one per name.
    static std::unique_ptr<Workbook> loaded(const std::string &path, std::vector<std::string> sheetNames,
                                            std::shared_ptr<const LoadedSheets> sheets);
    bool m_loaded = false;
    std::vector<std::string> m_sheetNames;
    std::vector<std::string> m_sheetParts;
    std::vector<std::string> m_sharedStrings;
    // For each cell style: 0 plain, 1 date, 2 date and time.
    std::vector<int> m_styleKinds;
    DateSystem m_dateSystem = DateSystem::From1900;
};

} // namespace korlib::importer
