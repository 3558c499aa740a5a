// The table viewer's model behind a form service of FormTypeTableView: it
// pages through the rows of a table or view, keeps the current row, a row
// limit, the sort order and the filters, edits cells and rows as cached
// updates of the page it shows, and posts or cancels them, inside a
// transaction of its own when one was begun.
//
// The statements: the table's name and every field name are quoted by the
// system's rule; filter values, the limit and the offset travel as bound
// values. A filter is a list of conditions (filters/FilterSql.h), never SQL
// typed by the user. The viewer reads through a connection of its own, so
// that its transaction is not shared with the object tree.
//
// What fails is told to the user through the error routine, with the
// database's own message, and kept as the last error; a row that fails to
// post stays pending with its edit.
//
// A MongoDB collection pages the same way: its documents are the rows
// (CollectionPages.h), sorted by a sort document, posted document by
// document through the driver; filters, sample values and transactions
// are refused for it with a clear message.
//
// Every member may be called from any thread; calls are serialised.
#pragma once

#include "KorInterface.h"
#include "drivers/Driver.h"
#include "filters/FilterScript.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korlib::tableview {

inline constexpr std::int32_t DefaultLimit = 1000;
// The label of the row id that SQLite tables are read with, first.
inline constexpr const char *RowidColumn = "ZELMORA_ROWID";

class TableView {
public:
    TableView();
    ~TableView();
    TableView(const TableView &) = delete;
    TableView &operator=(const TableView &) = delete;

    // The form object the viewer takes its first paging from and keeps its
    // paging and dataset in (TableViewFormRecord.h); nil for none.
    void attachFormObject(void *formObject);

    // The table, view or collection object of the tree; false (after
    // telling the user) for any other object. The paging starts as the
    // form object says.
    bool prepare(void *object);
    // The same over a connection the caller opened (the tests', say).
    void prepareWith(std::unique_ptr<drivers::DriverConnection> connection, drivers::ObjectRef table);

    // Reads the current page; false after telling the user why.
    bool fetch();
    bool refresh() { return fetch(); }
    // Stops a fetch running on another thread.
    void stop();

    bool allowPagination() const;
    void firstPage();
    void lastPage();
    void nextPage();
    void previousPage();
    // page counts from 1; it is kept within the pages there are.
    void setPage(std::int32_t page);
    void setUseLimit(bool useLimit, std::int32_t limit);
    void setLimit(std::int32_t limit);

    void firstRow();
    void lastRow();
    void nextRow();
    void previousRow();
    void setRow(std::int32_t row);

    // The page's dataset (a handle of the dataset-cell entries); nil before
    // the first fetch. It is replaced by each fetch.
    void *dataset() const;
    std::int32_t page() const;
    std::int32_t pageCount() const;
    std::int64_t totalRows() const;
    std::int32_t limit() const;
    bool useLimit() const;
    std::int32_t currentRow() const;
    std::string lastError() const;
    bool inTransaction() const;

    // --- Sorting and filtering: each one reads the first page again -------
    // sortType: cstDefault takes the field out of the order. False for a
    // field the table does not have.
    bool sortField(const std::string &field, libkorInterface::TCMTableColumnSortType sortType);
    bool isSortApplied() const;
    bool isFieldSortApplied(const std::string &field) const;
    libkorInterface::TCMTableColumnSortType fieldSortType(const std::string &field) const;

    // One condition at the end of the filter list: criteria a
    // TCMFilterCriteria, valueType the TCMFilterValueType of value (a list
    // criterion's values separated by ","), filterOperator the
    // TCMFilterOperator to the next condition. Takes effect with
    // applyFilter. False for a field the table does not have.
    bool appendFilter(const std::string &field, std::int32_t criteria, std::int32_t valueType,
                      const std::string &value, std::int32_t filterOperator, bool negate);
    bool removeFilter(const std::string &field);
    bool applyFilter();
    void clearFilter();
    bool isFilterApplied() const;
    bool isFieldFilterApplied(const std::string &field) const;
    // The filter list (a Filters object the filter editor may fill).
    void *filters() const;

    // --- Filter profiles: named filter lists, saved as profile files of
    // the table viewer (forms/FormProfiles.h) and shared by its tables.
    // Saving with saveAs false writes to the profile in use, when there is
    // one, else to name. Loading replaces the filter list and applies it;
    // a profile that names a field the table does not have is refused with
    // the list unchanged. Each failure is told to the user.
    bool saveFilterProfile(const void *context, bool saveAs, const std::string &name);
    bool loadFilterProfile(const void *context, const std::string &name);
    bool deleteFilterProfile(const void *context, const std::string &name);
    // Lets go of the profile in use; the filter stays.
    void closeProfile();
    // The name of the profile in use; empty for none.
    std::string currentProfile() const;

    // --- Filter scripts: the filter as a line of text (filters/FilterScript.h),
    // read against the table's columns, never taken as SQL. Each failure is
    // told to the user.
    // The script of a Filter or Filters object; empty after telling why.
    std::string filterScript(const void *filterOrList);
    // A new Filter instance (released with freeFilterSortInstance) read from
    // script; nil after telling why.
    void *filterFromScript(const std::string &script);
    // The script form of the filter list: made from the list, edited as text,
    // and read back into the list (which then applies it). Reading back a
    // script that does not parse leaves the list as it was.
    bool restructureFilterToScript();
    bool restructureFilterFromScript();
    std::string filterScriptText() const;
    void setFilterScriptText(const std::string &script);

    // The sort order's script form (filters/FilterScript.h), in the same
    // manner: made from the order, edited as text, and read back into the
    // order, which then reads the first page; a script that does not parse
    // leaves the order as it was.
    void restructureSortToScript();
    bool restructureSortFromScript();
    std::string sortScriptText() const;
    void setSortScriptText(const std::string &script);

    // Forgets every sort and filter, their script forms and the profile in
    // use, and reads the first page again.
    bool clearAllHistory();

    // Tells the user why a request cannot be served and keeps it as the
    // last error; false.
    bool refuse(const std::string &message) { return failUnlocked(message); }

    // The distinct values of field in the rows the filter lets through, at
    // most limit, in ascending order (NULL left out).
    std::vector<std::string> sampleValues(const std::string &field, std::int32_t limit = 1000);

    // --- Editing the page -----------------------------------------------
    bool beginTransaction();
    bool commit();
    bool rollback();
    void addRow();
    void deleteRow(std::int32_t row);
    // The cell's new value as bytes in the page's code page (binary columns:
    // the bytes themselves); data nil makes the cell NULL.
    void updateCell(std::int32_t column, std::int32_t row, const char *data, std::int64_t length);
    void cancelCell(std::int32_t column, std::int32_t row);
    void cancelAll();
    // False, after telling the user why, when a row could not be posted.
    // Given the context of the viewer's window, the rows are told to it
    // instead, each refused one as "CSDatasetPosterError" and the rows that
    // went in as "CSDatasetPosterExecuted", with the dataset as subject, so
    // that the window shows them beside the rows rather than in a box.
    bool postAll(const void *context = nullptr);
    // Posts every pending row or none: the rows go in together, in one
    // transaction (a savepoint of the view's own transaction when one is
    // open). When a row fails, all of them are undone, the page is read
    // again as the database holds it, and the last error names the first
    // row that failed (its number on the page, from 1); nothing is told to
    // the user, the caller does that. written receives the number of rows
    // that went in.
    bool postAllOrNone(std::size_t &written);

private:
    struct State;
    bool fetchLocked(std::unique_lock<std::mutex> &lock);
    bool fetchDocumentsLocked(std::unique_lock<std::mutex> &lock);
    // Makes store the page on show (the lock held): its columns, its
    // dataset and the first row as the current one.
    void keepPage(std::unique_ptr<resultset::ResultStore> store);
    // Writes the paging and the dataset into the form object (the lock held).
    void publishLocked();
    bool fail(std::unique_lock<std::mutex> &lock, const std::string &message);
    bool ensureConnection(std::unique_lock<std::mutex> &lock);
    bool hasField(const std::string &field) const;
    bool failUnlocked(const std::string &message);
    std::vector<filters::ScriptColumn> scriptColumns() const;

    mutable std::mutex m_lock;
    std::unique_ptr<State> m_state;
    void *m_formObject = nullptr;
    // The user stopped the running read: its failure is his own doing and
    // is kept as the last error without a message box.
    std::atomic<bool> m_stopped{false};
};

// The table view behind a form service of a context; made on first use,
// gone with the service.
std::shared_ptr<TableView> of(const void *context, const void *formService, bool make = false);

} // namespace korlib::tableview
