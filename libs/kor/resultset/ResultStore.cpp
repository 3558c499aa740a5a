/*
 * Keeps a result's rows as compactly encoded records in an append-only arena, with edits held
 * beside them until they are posted or cancelled. Each row slot names its posted record and, by
 * id, a pending entry whose changed cells are one-cell records of their own; a read takes the
 * change first and the posted cell otherwise. writeRecord encodes and recordCell decodes, so the
 * two must agree on the layout. Posting goes through pendingRows and then finishPost, which merges
 * applied changes into a new record. Methods ending in Locked, and the record and pending helpers,
 * expect the caller to hold m_lock.
 */
#include "ResultStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace korlib::resultset {

using libkorInterface::drsDelete;
using libkorInterface::drsInsert;
using libkorInterface::drsUnchange;
using libkorInterface::drsUpdate;

namespace {

std::atomic<std::uint64_t> &editCounter()
{
    static std::atomic<std::uint64_t> edits{0};
    return edits;
}

// Records are packed into chunks. A store's first chunk holds 1 MB; a store
// that outgrows it takes chunks of 2 MB laid on huge-page bounds and marked
// for huge pages, so that the kernel maps a large result in a few hundred
// page faults instead of tens of thousands. A record larger than a quarter
// of the first chunk gets a chunk of its own. Chunks are not zeroed: every
// byte of a record is written before the record is handed out, and nothing
// reads past the records.
constexpr std::size_t ChunkSize = std::size_t(1) << 20;
constexpr std::size_t LargeChunkSize = std::size_t(2) << 20;

// size counts only for ordinary chunks; a large one is always LargeChunkSize. aligned_alloc takes
// a size that is a multiple of the alignment, which equal values satisfy, and memory from either
// branch is released by free, so both kinds can share one owner type.
char *newChunk(std::size_t size, bool large)
{
    void *chunk = large ? std::aligned_alloc(LargeChunkSize, LargeChunkSize) : std::malloc(size);
    if (!chunk)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (large)
        ::madvise(chunk, LargeChunkSize, MADV_HUGEPAGE);
#endif
    return static_cast<char *>(chunk);
}

// --- Record encoding ----------------------------------------------------
// record := varint(header bytes) header payload
// header := one varint per column: (payload length << 3) | kind
// An integer's payload is its little-endian two's complement in the
// fewest bytes that hold it (none for 0); a float's its 8 bytes.

std::size_t varintSize(std::uint64_t value)
{
    // Seven bits fit in a byte, and 0 still takes one: 127 needs 1 byte, 128 needs 2. The count
    // must match what putVarint writes, since writeRecord reserves space by it.
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// The low seven bits go first, and a set top bit says that more follow: 300 becomes the bytes AC
// 02. Returns the position after the last byte written.
char *putVarint(char *out, std::uint64_t value)
{
    while (value >= 0x80) {
        *out++ = char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out++ = char(value);
    return out;
}

// Undoes putVarint: AC 02 gives 44 + (2 << 7) = 300. It knows no end of the data and stops at the
// first byte without the top bit, so it must start on a varint that putVarint wrote.
const char *getVarint(const char *in, std::uint64_t &value)
{
    value = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(*in++);
        value |= std::uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return in;
        shift += 7;
    }
}

// The builtin counts the bits after the top one that merely repeat the sign. For 127 it gives 56,
// so 8 bits and 1 byte; 128 gives 55, so 9 bits and 2 bytes, because a single byte would read back
// as -128.
std::size_t integerWidth(std::int64_t value)
{
    if (value == 0)
        return 0;
    // The value's bits with one sign bit, in whole bytes.
    const int bits = 64 - __builtin_clrsbll(static_cast<long long>(value));
    return std::size_t(bits + 7) / 8;
}

std::size_t payloadSize(const CellView &cell)
{
    switch (cell.kind) {
    case CellKind::Integer: return integerWidth(cell.integer);
    case CellKind::Float: return sizeof(double);
    case CellKind::Text:
    case CellKind::Blob: return cell.bytes.size();
    case CellKind::Null:
    case CellKind::Absent: break;
    }
    return 0;
}

// The kind must fit in the low three bits, and the length takes the rest: a text of 5 bytes gives
// 5 << 3 = 40 plus its kind. NULL and absent cells have length 0 and exist in the header only.
std::uint64_t headerCode(const CellView &cell)
{
    return (std::uint64_t(payloadSize(cell)) << 3) | std::uint64_t(cell.kind);
}

// size is the cell's payload size, as its header code has it.
char *putPayload(char *out, const CellView &cell, std::size_t size)
{
    switch (cell.kind) {
    case CellKind::Integer: {
        auto value = static_cast<std::uint64_t>(cell.integer);
        for (std::size_t i = 0; i < size; ++i, value >>= 8)
            *out++ = char(value & 0xFF);
        return out;
    }
    case CellKind::Float: std::memcpy(out, &cell.real, sizeof(double)); return out + sizeof(double);
    case CellKind::Text:
    case CellKind::Blob:
        if (!cell.bytes.empty())
            std::memcpy(out, cell.bytes.data(), cell.bytes.size());
        return out + cell.bytes.size();
    case CellKind::Null:
    case CellKind::Absent: break;
    }
    return out;
}

// Text and binary views point into data itself, without a copy, so they last only as long as the
// arena chunk does.
inline CellView readPayload(CellKind kind, const char *data, std::size_t size)
{
    switch (kind) {
    case CellKind::Integer: {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(data[i])) << (8 * i);
        // The top bit of the last stored byte is the sign: a single byte 80 becomes
        // FFFFFFFFFFFFFF80, which is -128. Size 0 has no last byte, and size 8 needs no extension
        // and would shift by 64, which is undefined.
        if (size > 0 && size < 8 && (data[size - 1] & 0x80))
            value |= ~std::uint64_t(0) << (8 * size); // sign extension
        return CellView::ofInteger(static_cast<std::int64_t>(value));
    }
    case CellKind::Float: {
        double value;
        std::memcpy(&value, data, sizeof(double));
        return CellView::ofFloat(value);
    }
    case CellKind::Text: return CellView::ofText(std::string_view(data, size));
    case CellKind::Blob: return CellView::ofBlob(std::string_view(data, size));
    case CellKind::Null: break;
    case CellKind::Absent: return CellView{CellKind::Absent, 0, 0, {}};
    }
    return CellView::null();
}

TCMDatasetValueType valueTypeOf(CellKind kind)
{
    switch (kind) {
    case CellKind::Null: return ValueType::Null;
    case CellKind::Integer: return ValueType::Int64;
    case CellKind::Float: return ValueType::Double;
    case CellKind::Text: return ValueType::String;
    case CellKind::Blob: return ValueType::Binary;
    case CellKind::Absent: break;
    }
    return ValueType::Default;
}

} // namespace

ResultStore::ResultStore(std::vector<ResultColumn> columns, std::uint32_t connType, std::uint32_t codePage)
    : m_connType(connType), m_codePage(codePage), m_columns(std::move(columns))
{
}

ResultStore::~ResultStore() = default;

// --- Arena ------------------------------------------------------------------

ResultStore::Location ResultStore::writeRecord(std::span<const CellView> cells)
{
    // Each cell's code is worked out once: the record's size, its header
    // and its payload all come from it.
    constexpr std::size_t HeldCodes = 64;
    std::uint64_t held[HeldCodes];
    std::vector<std::uint64_t> more;
    std::uint64_t *codes = held;
    if (cells.size() > HeldCodes) {
        more.resize(cells.size());
        codes = more.data();
    }
    // Two cells, the integer 5 and the text "ab", have one-byte codes and payloads of 1 and 2
    // bytes: header 2, payload 3, and a size of 1 + 2 + 3 = 6.
    std::size_t header = 0;
    std::size_t payload = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        codes[i] = headerCode(cells[i]);
        header += varintSize(codes[i]);
        payload += std::size_t(codes[i] >> 3);
    }
    const std::size_t size = varintSize(header) + header + payload;

    Location location;
    // The limit is 262144 bytes; a record of exactly that size still goes into a shared chunk,
    // which has room for it when new.
    if (size > ChunkSize / 4) {
        // A chunk of its own; filling goes on in the current chunk.
        m_chunks.emplace_back(newChunk(size, false));
        m_chunkSizes.push_back(std::uint32_t(size));
        m_arenaBytes += size;
        location.chunk = std::uint32_t(m_chunks.size() - 1);
        location.offset = 0;
    } else {
        // A record never spans chunks: when it does not fit in what is left, the rest of the chunk
        // stays unused and a new one is begun. NoRecord in m_current means that no shared chunk
        // exists yet, which also makes the first one the small kind.
        if (m_current == NoRecord || m_used + size > m_chunkSizes[m_current]) {
            const bool large = m_current != NoRecord;
            const std::size_t chunkSize = large ? LargeChunkSize : ChunkSize;
            m_chunks.emplace_back(newChunk(chunkSize, large));
            m_chunkSizes.push_back(std::uint32_t(chunkSize));
            m_arenaBytes += chunkSize;
            m_current = std::uint32_t(m_chunks.size() - 1);
            m_used = 0;
        }
        location.chunk = m_current;
        location.offset = m_used;
        m_used += std::uint32_t(size);
    }

    char *out = m_chunks[location.chunk].get() + location.offset;
    out = putVarint(out, header);
    for (std::size_t i = 0; i < cells.size(); ++i)
        out = putVarint(out, codes[i]);
    for (std::size_t i = 0; i < cells.size(); ++i)
        out = putPayload(out, cells[i], std::size_t(codes[i] >> 3));
    return location;
}

const std::atomic<std::uint64_t> &resultEdits() { return editCounter(); }

// Edits call this under their store's lock and before their checks, so the count may move although
// nothing was changed. One count serves all stores; filling by appendRow does not move it.
void noteResultEdit() { editCounter().fetch_add(1, std::memory_order_acq_rel); }

// Chunks stay where they were allocated while m_chunks itself grows, so an address and the views
// made from it hold until the store is destroyed.
const char *ResultStore::address(Location location) const { return m_chunks[location.chunk].get() + location.offset; }

// Walks the codes up to column, adding up the lengths passed over to find the payload. column must
// lie within the record, as nothing here checks it; a pending change is a record of one cell and
// is read with column 0. It moves m_cursor although it is const, so even plain reads need m_lock.
CellView ResultStore::recordCell(Location location, int column) const
{
    const char *start = address(location);
    const char *p;
    const char *payload;
    int i = 0;
    // The cursor stands at the column after the last one read, so it serves that or a later column
    // of the same record; the same column again, or an earlier one, starts afresh. It needs no
    // reset when the store changes, because a record is never rewritten in place.
    if (m_cursor.column >= 0 && m_cursor.column <= column && m_cursor.at.chunk == location.chunk &&
        m_cursor.at.offset == location.offset) {
        // The cells of a row are read left to right: go on where the last
        // read stopped instead of walking the record from its start.
        p = start + m_cursor.codeOffset;
        payload = start + m_cursor.payloadOffset;
        i = m_cursor.column;
    } else {
        std::uint64_t header;
        p = getVarint(start, header);
        payload = p + header;
    }
    std::uint64_t code = 0;
    for (;; ++i) {
        p = getVarint(p, code);
        if (i == column)
            break;
        payload += code >> 3;
    }
    const std::size_t size = std::size_t(code >> 3);
    m_cursor = {location, column + 1, std::uint32_t(p - start), std::uint32_t(payload + size - start)};
    return readPayload(CellKind(code & 7), payload, size);
}

// --- Filling ------------------------------------------------------------------

void ResultStore::appendRow(std::span<const CellView> cells)
{
    std::lock_guard locker(m_lock);
    if (cells.size() == m_columns.size()) {
        m_rows.push_back({writeRecord(cells), 0});
        return;
    }
    // Every record has one value per column, so that reading never runs
    // past its end: missing values are absent, extra ones are dropped.
    const std::size_t kept = std::min(cells.size(), m_columns.size());
    std::vector<CellView> fitted(cells.begin(), cells.begin() + std::ptrdiff_t(kept));
    fitted.resize(m_columns.size(), CellView{CellKind::Absent, 0, 0, {}});
    m_rows.push_back({writeRecord(fitted), 0});
}

void ResultStore::reserveRows(std::size_t rows)
{
    std::lock_guard locker(m_lock);
    m_rows.reserve(rows);
}

void ResultStore::setColumn(int index, ResultColumn column)
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    if (columnInRange(index))
        m_columns[std::size_t(index)] = std::move(column);
}

void ResultStore::setEditTarget(EditTarget target)
{
    std::lock_guard locker(m_lock);
    m_editTarget = std::move(target);
}

// Builds a second store with column added at the end and leaves this one's data as it is. Records
// are decoded here and encoded anew there, since a location means something only within its own
// arena. Bytes of replaced or cancelled changes are not carried over.
std::shared_ptr<ResultStore> ResultStore::withColumn(ResultColumn column) const
{
    std::lock_guard locker(m_lock);
    std::vector<ResultColumn> columns = m_columns;
    columns.push_back(std::move(column));
    auto made = std::make_shared<ResultStore>(std::move(columns), m_connType, m_codePage);
    // The copy is not handed out yet: nobody else reads it.
    made->m_editTarget = m_editTarget;
    made->m_cellNotes = m_cellNotes;
    made->m_valueTypes = m_valueTypes; // cells keep their row and column
    // Pending ids are copied as they are, so the counter has to go on from the same number;
    // otherwise a new edit in the copy could reuse an id already in m_pending.
    made->m_nextPendingId = m_nextPendingId;
    made->m_rows.reserve(m_rows.size());
    const CellView absent{CellKind::Absent, 0, 0, {}};
    // The extra last cell is never assigned in the loop, so each copied record holds an absent
    // value in the new column.
    std::vector<CellView> cells(made->m_columns.size(), absent);
    for (const RowSlot &slot : m_rows) {
        RowSlot copied;
        copied.pending = slot.pending;
        if (slot.record.valid()) {
            for (int c = 0; c < columnCount(); ++c)
                cells[std::size_t(c)] = recordCell(slot.record, c);
            copied.record = made->writeRecord(cells);
        }
        made->m_rows.push_back(copied);
    }
    for (const auto &[id, pending] : m_pending) {
        Pending copied;
        copied.status = pending.status;
        copied.error = pending.error;
        copied.changed.assign(made->m_columns.size(), Location{});
        // A change keeps the value type it was written with.
        copied.types = pending.types;
        copied.types.resize(made->m_columns.size());
        for (std::size_t c = 0; c < pending.changed.size(); ++c)
            if (pending.changed[c].valid()) {
                const CellView value = recordCell(pending.changed[c], 0);
                copied.changed[c] = made->writeRecord(std::span<const CellView>(&value, 1));
            }
        made->m_pending.emplace(id, std::move(copied));
    }
    return made;
}

std::optional<EditTarget> ResultStore::editTarget() const
{
    std::lock_guard locker(m_lock);
    return m_editTarget;
}

// --- Shape and cells --------------------------------------------------------------

std::int32_t ResultStore::rowCount() const
{
    std::lock_guard locker(m_lock);
    return std::int32_t(m_rows.size());
}

// Each pending entry belongs to one row, so the unchanged rows are those left over: 10 rows with 3
// pending entries give 7.
std::int32_t ResultStore::rowCount(TCCDatasetRowStatusFlag status) const
{
    std::lock_guard locker(m_lock);
    std::int32_t count = 0;
    for (const auto &entry : m_pending)
        count += entry.second.status == status;
    return status == drsUnchange ? std::int32_t(m_rows.size() - m_pending.size()) : count;
}

ResultStore::Pending *ResultStore::pendingOf(std::int32_t row)
{
    const std::uint32_t id = m_rows[std::size_t(row)].pending;
    return id ? &m_pending.at(id) : nullptr;
}

const ResultStore::Pending *ResultStore::pendingOf(std::int32_t row) const
{
    const std::uint32_t id = m_rows[std::size_t(row)].pending;
    return id ? &m_pending.at(id) : nullptr;
}

// A changed cell hides the posted one while the rest of the row still comes from its record. A row
// added but not yet posted has no record, so its untouched cells read as NULL, while an index out
// of range reads as absent.
CellView ResultStore::cellLocked(std::int32_t row, int column) const
{
    if (!rowInRange(row) || !columnInRange(column))
        return CellView{CellKind::Absent, 0, 0, {}};
    const RowSlot &slot = m_rows[std::size_t(row)];
    if (const Pending *pending = pendingOf(row)) {
        const Location change = pending->changed[std::size_t(column)];
        if (change.valid())
            return recordCell(change, 0);
    }
    return slot.record.valid() ? recordCell(slot.record, column) : CellView::null();
}

CellView ResultStore::cell(std::int32_t row, int column) const
{
    std::lock_guard locker(m_lock);
    return cellLocked(row, column);
}

bool ResultStore::isNull(std::int32_t row, int column) const { return cell(row, column).kind == CellKind::Null; }

bool ResultStore::exists(std::int32_t row, int column) const { return cell(row, column).kind != CellKind::Absent; }

bool ResultStore::isValid(std::int32_t row, int column) const
{
    const CellView value = cell(row, column);
    return value.kind != CellKind::Text || m_codePage != 65001 || isValidUtf8(value.bytes);
}

namespace {

// The row takes the upper 32 bits, the column the lower: row 2, column 3 is 0x0000000200000003.
// The casts to unsigned keep a negative number from spreading into the other half.
std::uint64_t cellKey(std::int32_t row, int column) { return std::uint64_t(std::uint32_t(row)) << 32 | std::uint32_t(column); }

} // namespace

// A type kept for the pending change wins over the one stored for the posted cell. A change
// without a type of its own falls through to the stored one, whereas one set to Default hides it.
TCMDatasetValueType ResultStore::keptTypeLocked(std::int32_t row, int column) const
{
    if (!rowInRange(row) || !columnInRange(column))
        return ValueType::Default;
    if (const Pending *pending = pendingOf(row); pending && pending->changed[std::size_t(column)].valid()) {
        if (const std::optional<TCMDatasetValueType> &type = pending->types[std::size_t(column)])
            return *type;
    }
    const auto set = m_valueTypes.find(cellKey(row, column));
    return set != m_valueTypes.end() ? set->second : ValueType::Default;
}

TCMDatasetValueType ResultStore::keptValueType(std::int32_t row, int column) const
{
    std::lock_guard locker(m_lock);
    return keptTypeLocked(row, column);
}

TCMDatasetValueType ResultStore::valueType(std::int32_t row, int column) const
{
    std::lock_guard locker(m_lock);
    const CellView value = cellLocked(row, column);
    if (value.kind == CellKind::Text) {
        if (const TCMDatasetValueType kept = keptTypeLocked(row, column); kept != ValueType::Default)
            return kept;
    }
    // Bytes keep what they were read as (a UUID, a function's code), and a
    // missing value that it was undefined.
    if (value.kind == CellKind::Blob) {
        switch (const TCMDatasetValueType kept = keptTypeLocked(row, column)) {
        case libkorInterface::DatasetValueTypeFunction:
        case libkorInterface::DatasetValueTypeUUID:
        case libkorInterface::DatasetValueTypeMD5:
        case libkorInterface::DatasetValueTypeUser: return kept;
        default: break;
        }
    }
    if (value.kind == CellKind::Null && keptTypeLocked(row, column) == libkorInterface::DatasetValueTypeUndefined)
        return libkorInterface::DatasetValueTypeUndefined;
    // A column of Booleans holds them as the numbers 0 and 1.
    if (value.kind == CellKind::Integer && m_columns[std::size_t(column)].fieldType == FieldType::Bool)
        return libkorInterface::DatasetValueTypeBool;
    return valueTypeOf(value.kind);
}

// Takes one flag per old row and must run before any later use of the new row numbers. Flags true,
// false, true give moved 0, -1, 1: a type kept for row 2 moves to row 1, and those of the old row
// 1 are dropped.
void ResultStore::keepRowTypesLocked(const std::vector<bool> &kept)
{
    if (m_valueTypes.empty())
        return;
    std::vector<std::int32_t> moved(kept.size(), -1);
    std::int32_t next = 0;
    for (std::size_t row = 0; row < kept.size(); ++row)
        if (kept[row])
            moved[row] = next++;
    std::unordered_map<std::uint64_t, TCMDatasetValueType> remapped;
    for (const auto &[key, type] : m_valueTypes) {
        const std::size_t row = std::size_t(key >> 32);
        if (row < moved.size() && moved[row] >= 0)
            remapped[cellKey(moved[row], int(key & 0xFFFFFFFFu))] = type;
    }
    m_valueTypes = std::move(remapped);
}

// While the cell has a pending change the type goes with the change, so cancelling brings the
// stored one back. Otherwise Default removes the entry, which keeps m_valueTypes to cells that
// have a type to remember.
void ResultStore::setValueType(std::int32_t row, int column, TCMDatasetValueType type)
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    if (!rowInRange(row) || !columnInRange(column))
        return;
    if (Pending *pending = pendingOf(row); pending && pending->changed[std::size_t(column)].valid()) {
        pending->types[std::size_t(column)] = type;
        return;
    }
    if (type == ValueType::Default)
        m_valueTypes.erase(cellKey(row, column));
    else
        m_valueTypes[cellKey(row, column)] = type;
}

std::string ResultStore::text(std::int32_t row, int column, TextForm form) const
{
    return cellText(cell(row, column), form);
}

namespace {

// A cell's text in that form: a text cell's bytes straight from the arena,
// anything else made in scratch (reused by the caller, so that a number's
// text costs no allocation per cell).
std::string_view textOf(const CellView &value, TextForm form, std::string &scratch)
{
    if (value.kind == CellKind::Text && form != TextForm::Minified)
        return value.bytes;
    scratch.clear();
    appendCellText(value, form, scratch);
    return scratch;
}

} // namespace

// Returns the full size of the text even when the buffer is smaller or null, so a caller can ask
// first and copy afterwards; no terminating zero is added. made keeps its memory between calls on
// the same thread.
std::size_t ResultStore::copyText(std::int32_t row, int column, TextForm form, char *buffer, std::size_t capacity) const
{
    thread_local std::string made;
    const std::string_view text = textOf(cell(row, column), form, made);
    if (buffer && capacity > 0 && !text.empty())
        std::memcpy(buffer, text.data(), std::min(capacity, text.size()));
    return text.size();
}

std::int64_t ResultStore::copyRowText(std::int32_t row, int count, const std::uint8_t *wanted, char *buffer,
                                      std::size_t capacity, std::int64_t *ends, std::int64_t *sizes) const
{
    std::lock_guard locker(m_lock);
    // A refused call returns -1 before anything is written; with a count of 0 the three arrays may
    // be null.
    if (!rowInRange(row) || count < 0 || count > columnCount() || (count > 0 && (!wanted || !ends || !sizes)))
        return -1;
    const RowSlot &slot = m_rows[std::size_t(row)];
    // A posted row without changes is read in one walk over its record;
    // any other cell by cell.
    const bool walk = slot.record.valid() && !slot.pending;
    const char *code = nullptr;
    const char *payload = nullptr;
    if (walk) {
        std::uint64_t header;
        code = getVarint(address(slot.record), header);
        payload = code + header;
    }
    // used goes on counting past capacity, so the total returned is the room that would be needed.
    // A wanted "ab", an unwanted 123 and a wanted "x" give ends 2, 2, 3, sizes 2, 3, 1 and a
    // result of 3.
    std::size_t used = 0;
    char number[NumberTextRoom];
    std::string blobText;
    for (int column = 0; column < count; ++column) {
        CellView value;
        if (walk) {
            std::uint64_t cellCode;
            code = getVarint(code, cellCode);
            const std::size_t size = std::size_t(cellCode >> 3);
            value = readPayload(CellKind(cellCode & 7), payload, size);
            payload += size;
        } else {
            value = cellLocked(row, column);
        }
        // A number's size is its text's, made here in any case; a text or
        // binary cell's size is its bytes', and its text is made only when
        // wanted.
        const bool bytes = value.kind == CellKind::Text || value.kind == CellKind::Blob;
        // Where the buffer has room for any number, a wanted number's text is
        // made where it goes instead of beside it and copied.
        const bool inPlace =
            !bytes && wanted[column] && buffer && used <= capacity && capacity - used >= NumberTextRoom;
        std::string_view text;
        if (!bytes) {
            char *to = inPlace ? buffer + used : number;
            text = std::string_view(to, formatNumber(value, to));
        } else if (wanted[column]) {
            text = textOf(value, TextForm::Display, blobText);
        }
        sizes[column] = std::int64_t(bytes ? value.bytes.size() : text.size());
        if (!wanted[column])
            text = {};
        // A text that reaches the buffer's end is cut off there; comparing used with capacity
        // first keeps the subtraction from wrapping.
        if (!inPlace && buffer && used < capacity && !text.empty())
            std::memcpy(buffer + used, text.data(), std::min(capacity - used, text.size()));
        used += text.size();
        ends[column] = std::int64_t(used);
    }
    return std::int64_t(used);
}

void ResultStore::appendText(std::int32_t row, int column, TextForm form, std::string &out) const
{
    appendCellText(cell(row, column), form, out);
}

// For text and bytes the view points into the arena. A number has no stored text, so it is written
// into a string that belongs to the calling thread: that view holds only until the same thread
// asks for another number here.
std::string_view ResultStore::rawData(std::int32_t row, int column) const
{
    const CellView value = cell(row, column);
    switch (value.kind) {
    case CellKind::Text:
    case CellKind::Blob: return value.bytes;
    case CellKind::Integer:
    case CellKind::Float: {
        thread_local std::string numberText;
        numberText.clear();
        appendCellText(value, TextForm::Full, numberText);
        return numberText;
    }
    case CellKind::Null:
    case CellKind::Absent: break;
    }
    return {};
}

// --- Cached updates -----------------------------------------------------------

bool ResultStore::editableLocked() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const ResultColumn &c) { return c.editable; });
}

bool ResultStore::editable() const
{
    std::lock_guard locker(m_lock);
    return editableLocked();
}

bool ResultStore::cellEditable(std::int32_t row, int column) const
{
    std::lock_guard locker(m_lock);
    if (!rowInRange(row) || !columnInRange(column) || !m_columns[std::size_t(column)].editable)
        return false;
    const Pending *pending = pendingOf(row);
    return !pending || pending->status != drsDelete;
}

// Finds the row's pending entry or makes one. status counts only for a new entry, so a cell edit
// in an added row leaves it an insert. Both vectors get one element per column, which the other
// methods rely on when they index by column.
ResultStore::Pending &ResultStore::makePending(std::int32_t row, TCCDatasetRowStatusFlag status)
{
    RowSlot &slot = m_rows[std::size_t(row)];
    if (!slot.pending) {
        slot.pending = m_nextPendingId++;
        Pending &pending = m_pending[slot.pending];
        pending.status = status;
        pending.changed.assign(m_columns.size(), Location{});
        pending.types.assign(m_columns.size(), std::nullopt);
    }
    return m_pending.at(slot.pending);
}

// Forgets the row's changes but leaves its posted record. References to the entry are dead
// afterwards; the bytes of its changes stay in the arena.
void ResultStore::dropPending(std::int32_t row)
{
    RowSlot &slot = m_rows[std::size_t(row)];
    if (slot.pending)
        m_pending.erase(slot.pending);
    slot.pending = 0;
}

bool ResultStore::updateCell(std::int32_t row, int column, const CellView &value, TCMDatasetValueType type)
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    // Only a document can lose a field: elsewhere every cell of a row exists.
    if (!rowInRange(row) || !columnInRange(column) || !m_columns[std::size_t(column)].editable ||
        (value.kind == CellKind::Absent && m_connType != libkorInterface::ccMONGODB))
        return false;
    if (const Pending *pending = pendingOf(row); pending && pending->status == drsDelete)
        return false;
    const Location location = writeRecord(std::span<const CellView>(&value, 1));
    Pending &pending = makePending(row, drsUpdate);
    pending.changed[std::size_t(column)] = location;
    // No value means that the stored type goes on applying; an explicit Default, as setValueType
    // may put here, would hide it.
    pending.types[std::size_t(column)] =
        type == ValueType::Default ? std::nullopt : std::optional<TCMDatasetValueType>(type);
    return true;
}

// The new row has no record, only an insert entry, and reads as NULL until its cells are changed.
// The answer is its index, or -1 where no column is editable.
std::int32_t ResultStore::appendEmptyRow()
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    if (!editableLocked())
        return -1;
    m_rows.push_back({Location{}, 0});
    const auto row = std::int32_t(m_rows.size() - 1);
    makePending(row, drsInsert);
    return row;
}

bool ResultStore::deleteRow(std::int32_t row)
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    if (!rowInRange(row) || !editableLocked())
        return false;
    // A row that was never posted needs no later deletion: its slot goes at once, and the rows
    // behind it move up by one. The kept types are renumbered with flags sized for the old rows,
    // so the flags are made before the erase.
    if (const Pending *pending = pendingOf(row); pending && pending->status == drsInsert) {
        dropPending(row);
        std::vector<bool> kept(m_rows.size(), true);
        kept[std::size_t(row)] = false;
        keepRowTypesLocked(kept);
        m_rows.erase(m_rows.begin() + row);
        return true;
    }
    // makePending keeps the status of an existing entry, so an updated row has to be turned into a
    // deleted one explicitly.
    makePending(row, drsDelete).status = drsDelete;
    return true;
}

void ResultStore::cancelCell(std::int32_t row, int column)
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    if (!rowInRange(row) || !columnInRange(column))
        return;
    Pending *pending = pendingOf(row);
    if (!pending)
        return;
    pending->changed[std::size_t(column)] = Location{};
    pending->types[std::size_t(column)] = std::nullopt;
    const bool anyChange =
        std::any_of(pending->changed.begin(), pending->changed.end(), [](Location l) { return l.valid(); });
    // An updated row with no change left is unchanged again. An added row stays even when it is
    // empty, and a deleted one stays marked for deletion.
    if (pending->status == drsUpdate && !anyChange)
        dropPending(row);
}

// Rows without a record are those that appendEmptyRow added, and they vanish here; the others keep
// their record and lose their pending id. keeping has one flag for each old row, from which the
// kept types learn their new row numbers.
void ResultStore::cancelAll()
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    std::vector<RowSlot> kept;
    kept.reserve(m_rows.size());
    std::vector<bool> keeping;
    keeping.reserve(m_rows.size());
    for (const RowSlot &slot : m_rows) {
        keeping.push_back(slot.record.valid());
        if (slot.record.valid())
            kept.push_back({slot.record, 0});
    }
    keepRowTypesLocked(keeping);
    m_rows = std::move(kept);
    m_pending.clear();
}

TCCDatasetRowStatusFlag ResultStore::rowStatus(std::int32_t row) const
{
    std::lock_guard locker(m_lock);
    if (!rowInRange(row))
        return drsUnchange;
    const Pending *pending = pendingOf(row);
    return pending ? pending->status : drsUnchange;
}

bool ResultStore::cellChanged(std::int32_t row, int column) const
{
    std::lock_guard locker(m_lock);
    if (!rowInRange(row) || !columnInRange(column))
        return false;
    const Pending *pending = pendingOf(row);
    return pending && pending->changed[std::size_t(column)].valid();
}

bool ResultStore::columnChanged(int column) const
{
    std::lock_guard locker(m_lock);
    if (!columnInRange(column))
        return false;
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [column](const auto &entry) { return entry.second.changed[std::size_t(column)].valid(); });
}

bool ResultStore::changed() const
{
    std::lock_guard locker(m_lock);
    return !m_pending.empty();
}

void ResultStore::setCellNotes(const std::string &key, std::unordered_map<std::int32_t, std::string> notes)
{
    std::lock_guard locker(m_lock);
    m_cellNotes[key] = std::move(notes);
}

std::optional<std::string> ResultStore::cellNote(const std::string &key, std::int32_t row) const
{
    std::lock_guard locker(m_lock);
    const auto column = m_cellNotes.find(key);
    if (column == m_cellNotes.end())
        return std::nullopt;
    const auto note = column->second.find(row);
    if (note == column->second.end())
        return std::nullopt;
    return note->second;
}

// The text that finishPost stored when posting the row failed; empty for a row that has no pending
// changes or has not failed.
std::string ResultStore::rowError(std::int32_t row) const
{
    std::lock_guard locker(m_lock);
    if (!rowInRange(row))
        return {};
    const Pending *pending = pendingOf(row);
    return pending ? pending->error : std::string();
}

// --- Posting ------------------------------------------------------------------

std::vector<PendingRow> ResultStore::pendingRows() const
{
    std::lock_guard locker(m_lock);
    std::vector<PendingRow> rows;
    if (m_pending.empty())
        return rows;
    // Walking the slots instead of m_pending gives the rows in their order in the result and
    // supplies each index.
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const RowSlot &slot = m_rows[index];
        if (!slot.pending)
            continue;
        const Pending &pending = m_pending.at(slot.pending);
        PendingRow out;
        out.id = slot.pending;
        out.row = std::int32_t(index);
        out.status = pending.status;
        if (slot.record.valid() && m_editTarget) {
            // Keys come from the posted record, not from the pending change, so that a row whose
            // key was edited can still be found under its old key. An added row has no record and
            // gets no key values.
            for (int key : m_editTarget->keyColumns)
                out.keyValues.push_back(columnInRange(key) ? recordCell(slot.record, key) : CellView::null());
        }
        for (std::size_t column = 0; column < pending.changed.size(); ++column) {
            if (pending.changed[column].valid())
                out.changes.emplace_back(int(column), recordCell(pending.changed[column], 0));
        }
        rows.push_back(std::move(out));
    }
    return rows;
}

// Matches outcomes by pending id, not by row, because rows may have moved since pendingRows listed
// them. A row that failed keeps its changes and gets the error text; an applied one gets a new
// record or, if it was deleted, leaves the result.
void ResultStore::finishPost(const std::vector<PostOutcome> &outcomes)
{
    std::lock_guard locker(m_lock);
    noteResultEdit();
    std::unordered_map<std::uint32_t, std::size_t> rowOf;
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        if (m_rows[index].pending)
            rowOf.emplace(m_rows[index].pending, index);
    }

    bool removed = false;
    std::vector<CellView> merged(m_columns.size());
    for (const PostOutcome &outcome : outcomes) {
        const auto found = rowOf.find(outcome.id);
        if (found == rowOf.end())
            continue; // cancelled meanwhile
        const auto row = std::int32_t(found->second);
        RowSlot &slot = m_rows[found->second];
        Pending &pending = m_pending.at(slot.pending);
        if (!outcome.applied) {
            pending.error = outcome.error;
            continue;
        }
        if (pending.status == drsDelete) {
            // The slot itself stays until the loop ends, because rowOf holds indexes that an erase
            // at this point would shift.
            dropPending(row);
            slot.record = Location{};
            slot.pending = NoRecord; // marks the slot for removal below
            removed = true;
            continue;
        }
        // A value that came back with the outcome wins over the pending change, and the change
        // over the posted cell. The loop sets every element for each row, so merged can be reused.
        for (int column = 0; column < columnCount(); ++column) {
            const std::size_t c = std::size_t(column);
            if (c < outcome.refreshed.size() && outcome.refreshed[c])
                merged[c] = outcome.refreshed[c]->view();
            else
                merged[c] = cellLocked(row, column);
        }
        // The merged views point into the arena or into outcome; the new
        // record copies them before anything else is written.
        const Location record = writeRecord(merged);
        // The types set for the changes now belong to the posted values.
        for (std::size_t c = 0; c < pending.types.size(); ++c) {
            if (!pending.changed[c].valid() || !pending.types[c])
                continue;
            // Default set on purpose clears the stored type, while a change without a type,
            // skipped above, leaves it.
            if (*pending.types[c] == ValueType::Default)
                m_valueTypes.erase(cellKey(row, int(c)));
            else
                m_valueTypes[cellKey(row, int(c))] = *pending.types[c];
        }
        // The entry can go only now: the merged values and the types were looked up through it,
        // and pending refers to it.
        dropPending(row);
        slot.record = record;
    }
    if (removed) {
        std::vector<bool> keeping;
        keeping.reserve(m_rows.size());
        for (const RowSlot &slot : m_rows)
            keeping.push_back(slot.pending != NoRecord);
        keepRowTypesLocked(keeping);
        std::erase_if(m_rows, [](const RowSlot &slot) { return slot.pending == NoRecord; });
    }
}

// An estimate: chunks count in full, however little of them is filled, while kept value types,
// notes and columns are left out.
std::size_t ResultStore::memoryUsage() const
{
    std::lock_guard locker(m_lock);
    std::size_t bytes = m_arenaBytes + m_rows.capacity() * sizeof(RowSlot) + m_chunks.capacity() * sizeof(void *);
    for (const auto &entry : m_pending)
        bytes += sizeof(entry) + entry.second.changed.capacity() * sizeof(Location) +
                 entry.second.types.capacity() * sizeof(std::optional<TCMDatasetValueType>) +
                 entry.second.error.capacity();
    return bytes;
}

} // namespace korlib::resultset
