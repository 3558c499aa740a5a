// The result store: the rows and columns of one result, the state of each
// cell and the cached updates made to it until they are posted or dropped.
// Datasets and grids read it in place.
//
// Storage. Every row is one record in an append-only arena of large
// chunks: a header of one small number per column (kind and byte length)
// followed by the values, integers in as few bytes as they need. Texts and
// binary values are kept as the database delivered them, so raw data is
// handed out without copying; display texts are made when asked for. A row
// costs its record plus a 12-byte slot. Bytes in the arena never move or
// go away while the store lives, so a view handed out stays readable even
// when the row is changed, posted or deleted afterwards. Edited values are
// records of their own in the same arena.
//
// Texts are in the store's code page (65001, UTF-8, for the databases that
// speak it); the driver that fills a store delivers them that way and reads
// them back that way when it posts.
//
// Cached updates. A row is unchanged, updated (a cell was written),
// inserted (added by appendEmptyRow) or deleted (marked, still listed until
// the post). Writing a cell marks the cell and its row; deleting an
// inserted row removes it at once; cancelling a cell gives back its posted
// value; cancelAll removes the inserted rows, unmarks the deleted ones and
// drops every change. A driver posts by taking pendingRows(), writing them
// to the database and handing the outcome of each back to finishPost():
// rows that went in become unchanged (deleted ones leave the store), rows
// that failed stay pending with their error.
//
// Threads. Every member locks the store, so a post may run on a worker
// thread while the grid reads; the column definitions are fixed once the
// filling driver hands the store out.
#pragma once

#include "Cell.h"
#include "CellText.h"
#include "FieldTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korlib::resultset {

struct ResultColumn {
    // The field's own name: its column in the table it comes from, else the
    // label the result gives it.
    std::string name;
    // The label the result gives the column.
    std::string displayName;
    // The type as the database declares it; may be empty.
    std::string declaredType;
    TCMDatasetFieldType fieldType = FieldType::Default;
    // Maximum length in characters or bytes, as far as the type tells.
    std::int64_t length = 0;
    // An exact decimal's digits in all and after the point; 0 where the
    // type tells none.
    int precision = 0;
    int scale = 0;
    bool editable = false;
    // Where the values come from; empty for computed columns.
    std::string originSchema;
    std::string originTable;
    std::string originColumn;

    TCMFieldTypeCategory category() const { return categoryOf(fieldType); }
};

// The table the edits of a result go to, and how a row is found there: by
// the posted values of the key columns (the row id, or every column of the
// primary key).
struct EditTarget {
    std::string schema;
    std::string table;
    std::vector<int> keyColumns;
    bool keyIsRowid = false;
};

// One row of cached changes as a driver posts it. The views point into the
// store and stay valid while it lives.
struct PendingRow {
    std::uint32_t id = 0; // names the row in finishPost()
    std::int32_t row = 0; // its index when the changes were taken
    TCCDatasetRowStatusFlag status = libkorInterface::drsUnchange;
    // Posted values of the key columns, in EditTarget::keyColumns order;
    // empty for an inserted row.
    std::vector<CellView> keyValues;
    // The written cells: column index and new value, in column order.
    std::vector<std::pair<int, CellView>> changes;
};

struct PostOutcome {
    std::uint32_t id = 0;
    bool applied = false;
    std::string error; // why it was not applied
    // The row as the database holds it now, one entry per column; an empty
    // entry (or an empty vector) keeps the value the store has.
    std::vector<std::optional<CellValue>> refreshed;
};

// Grows with every change to the cells, rows or columns of any result of
// the library, so that whoever keeps texts read from a result knows when to
// read them again. Rows added at the end by a fetch do not count: the rows
// before them stay as they were.
const std::atomic<std::uint64_t> &resultEdits();
void noteResultEdit();

class ResultStore {
public:
    ResultStore(std::vector<ResultColumn> columns, std::uint32_t connType, std::uint32_t codePage = 65001);
    ~ResultStore();
    ResultStore(const ResultStore &) = delete;
    ResultStore &operator=(const ResultStore &) = delete;

    // --- Filling, by the driver, before the store is handed out ------------
    // Appends one unchanged row; cells holds one value per column (missing
    // ones count as absent).
    void appendRow(std::span<const CellView> cells);
    void reserveRows(std::size_t rows);
    // Changes a column definition (a type learned from the data, say).
    void setColumn(int index, ResultColumn column);
    // Where edits go; columns keep their own editable flags.
    void setEditTarget(EditTarget target);
    // A copy of this store with column appended, absent in every row, and
    // with every row's cached changes, row states, errors and value types
    // as they are here: a document that gains a field no other document of
    // the result has gets its column this way.
    std::shared_ptr<ResultStore> withColumn(ResultColumn column) const;

    // --- Shape --------------------------------------------------------------
    std::uint32_t connType() const { return m_connType; }
    std::uint32_t codePage() const { return m_codePage; }
    int columnCount() const { return int(m_columns.size()); }
    // index must be in range.
    const ResultColumn &column(int index) const { return m_columns[std::size_t(index)]; }
    std::optional<EditTarget> editTarget() const;
    std::int32_t rowCount() const;
    std::int32_t rowCount(TCCDatasetRowStatusFlag status) const;

    // --- Cells (a cell outside the result is absent) -------------------------
    // The current value: the cached change when there is one. Text and Blob
    // bytes stay valid while the store lives.
    CellView cell(std::int32_t row, int column) const;
    bool isNull(std::int32_t row, int column) const;
    bool exists(std::int32_t row, int column) const;
    // False for a text that is not well formed in the store's code page.
    bool isValid(std::int32_t row, int column) const;
    TCMDatasetValueType valueType(std::int32_t row, int column) const;
    // The type of a value that its cell's kind does not tell (an embedded
    // document or array kept as its JSON text, say); set by whoever fills
    // or writes the cell. Default drops what was set. On a written cell the
    // type belongs to the change: cancelling the change gives back the
    // type of the posted value, posting it keeps the new one.
    void setValueType(std::int32_t row, int column, TCMDatasetValueType type);
    // The type set for the cell's current value (setValueType, or the type
    // of a change); Default when none was.
    TCMDatasetValueType keptValueType(std::int32_t row, int column) const;
    std::string text(std::int32_t row, int column, TextForm form) const;
    // Copies at most capacity bytes of the text into buffer (which may be
    // null) and answers the full byte length, for the two-call pattern.
    std::size_t copyText(std::int32_t row, int column, TextForm form, char *buffer, std::size_t capacity) const;
    // Appends the cell's text in that form to out.
    void appendText(std::int32_t row, int column, TextForm form, std::string &out) const;
    // Text and binary cells: their stored bytes, not copied. Numbers: their
    // text, valid on this thread until the next rawData call. Empty for
    // NULL and absent cells.
    std::string_view rawData(std::int32_t row, int column) const;
    // The display texts of the row's cells in columns [0, count), one after
    // another in buffer (at most capacity bytes in all, which may be null),
    // for the columns whose wanted flag is set; ends[i] is where column i's
    // text ends in them (a column not wanted adds none) and sizes[i] the
    // byte size that rawData answers for the cell. Answers the bytes that
    // the wanted texts need together, or -1 for a row or count outside the
    // result. One look-up and one walk over the record for the whole row.
    std::int64_t copyRowText(std::int32_t row, int count, const std::uint8_t *wanted, char *buffer,
                             std::size_t capacity, std::int64_t *ends, std::int64_t *sizes) const;

    // --- Cached updates -----------------------------------------------------
    // Some column can be edited (rows can then be added and deleted).
    bool editable() const;
    bool cellEditable(std::int32_t row, int column) const;
    // False (and nothing changes) for a cell that cannot be edited or a
    // deleted row. type, when not Default, is the value type of the change
    // (as setValueType); without it a text keeps the type the cell had.
    bool updateCell(std::int32_t row, int column, const CellView &value,
                    TCMDatasetValueType type = libkorInterface::DatasetValueTypeDefault);
    // Adds an inserted row with every cell NULL and unchanged at the end;
    // answers its index, or -1 when the store cannot be edited.
    std::int32_t appendEmptyRow();
    // An inserted row goes at once; another row is marked deleted.
    bool deleteRow(std::int32_t row);
    void cancelCell(std::int32_t row, int column);
    void cancelAll();

    TCCDatasetRowStatusFlag rowStatus(std::int32_t row) const;
    bool cellChanged(std::int32_t row, int column) const;
    bool columnChanged(int column) const;
    bool changed() const;
    // Why the last post of the row failed; empty otherwise.
    std::string rowError(std::int32_t row) const;

    // --- Notes on computed columns --------------------------------------------
    // Why a computed value (column key, usually a field identifier) of a row
    // could not be made; set once by whoever computed the rows.
    void setCellNotes(const std::string &key, std::unordered_map<std::int32_t, std::string> notes);
    std::optional<std::string> cellNote(const std::string &key, std::int32_t row) const;

    // --- Posting --------------------------------------------------------------
    // Every pending row, in row order.
    std::vector<PendingRow> pendingRows() const;
    void finishPost(const std::vector<PostOutcome> &outcomes);

    // Bytes held for rows and cells.
    std::size_t memoryUsage() const;

private:
    struct Location {
        std::uint32_t chunk = NoRecord;
        std::uint32_t offset = 0;
        bool valid() const { return chunk != NoRecord; }
    };
    struct RowSlot {
        Location record; // posted values; none for an inserted row
        std::uint32_t pending = 0;
    };
    struct Pending {
        TCCDatasetRowStatusFlag status = libkorInterface::drsUnchange;
        std::vector<Location> changed; // one per column; none = unchanged
        // One per column: the value type set for the change, if any.
        std::vector<std::optional<TCMDatasetValueType>> types;
        std::string error;
    };
    static constexpr std::uint32_t NoRecord = 0xFFFFFFFFu;

    Location writeRecord(std::span<const CellView> cells);
    const char *address(Location location) const;
    CellView recordCell(Location location, int column) const;
    CellView cellLocked(std::int32_t row, int column) const;
    bool rowInRange(std::int32_t row) const { return row >= 0 && std::size_t(row) < m_rows.size(); }
    bool columnInRange(int column) const { return column >= 0 && column < columnCount(); }
    Pending *pendingOf(std::int32_t row);
    const Pending *pendingOf(std::int32_t row) const;
    Pending &makePending(std::int32_t row, TCCDatasetRowStatusFlag status);
    void dropPending(std::int32_t row);
    bool editableLocked() const;
    TCMDatasetValueType keptTypeLocked(std::int32_t row, int column) const;
    // Moves the set value types along when rows leave: kept holds one flag
    // per row as it stood.
    void keepRowTypesLocked(const std::vector<bool> &kept);

    const std::uint32_t m_connType;
    const std::uint32_t m_codePage;
    std::vector<ResultColumn> m_columns;
    std::optional<EditTarget> m_editTarget;

    mutable std::mutex m_lock;
    // Where the last record read stopped (under m_lock): the next column of
    // the same record is read from there. Records never change once written.
    struct RecordCursor {
        Location at;
        int column = -1;
        std::uint32_t codeOffset = 0;
        std::uint32_t payloadOffset = 0;
    };
    mutable RecordCursor m_cursor;
    std::unordered_map<std::string, std::unordered_map<std::int32_t, std::string>> m_cellNotes;
    std::unordered_map<std::uint64_t, TCMDatasetValueType> m_valueTypes; // row << 32 | column
    struct FreeChunk {
        void operator()(char *chunk) const noexcept { std::free(chunk); }
    };
    std::vector<std::unique_ptr<char[], FreeChunk>> m_chunks;
    std::vector<std::uint32_t> m_chunkSizes;
    std::uint32_t m_current = NoRecord; // the chunk being filled
    std::uint32_t m_used = 0;           // bytes used in it
    std::size_t m_arenaBytes = 0;
    std::vector<RowSlot> m_rows;
    std::unordered_map<std::uint32_t, Pending> m_pending;
    std::uint32_t m_nextPendingId = 1;
};

} // namespace korlib::resultset
