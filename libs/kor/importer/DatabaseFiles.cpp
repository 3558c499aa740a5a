// Table files of desktop databases as import sources: dBase tables through
// shapelib, Paradox tables through pxlib and Access databases through
// mdbtools, each read a record at a time. Also the choice of reader by
// import type for every source whose tables name their own fields.
#include "RecordFiles.h"

#include "IsolatedReader.h"
#include "ParquetFile.h"
#include "KorInterface.h"
#include "SourceText.h"
#include "Workbook.h"

#include <mdbtools.h>
// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}
#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace korlib::importer {

using namespace libkorInterface;

namespace {

// Strips spaces only, no tabs or line breaks. A text of nothing but spaces becomes empty at the
// first erase, and the second then has nothing to remove.
std::string trimmed(std::string text)
{
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    const std::size_t start = text.find_first_not_of(' ');
    text.erase(0, start == std::string::npos ? text.size() : start);
    return text;
}

// Pads to the standard form, so year 987, month 3, day 7 gives 0987-03-07.
std::string dateText(int year, int month, int day)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

// Takes milliseconds since midnight and drops the fraction of a second: 45296789 becomes 45296
// seconds and so 12:34:56.
std::string timeOfDayText(long milliseconds)
{
    const long seconds = milliseconds / 1000;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return buffer;
}

// ---- dBase -----------------------------------------------------------------------------------

class DbaseRows : public RowSource {
public:
    // Takes over the handle, which the destructor closes. Column names, native types and declared
    // kinds are gathered once and share one index, which next uses for the fields of a record.
    DbaseRows(DBFHandle handle, std::uint32_t codePage) : m_handle(handle), m_codePage(codePage)
    {
        const int count = DBFGetFieldCount(handle);
        for (int i = 0; i < count; ++i) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0, decimals = 0;
            DBFGetFieldInfo(handle, i, name, &width, &decimals);
            std::string error;
            // A name that cannot be converted is kept as stored, so that the column is not lost.
            m_columns.push_back(toUtf8(name, codePage, error).value_or(name));
            m_types.push_back(DBFGetNativeFieldType(handle, i));
            m_declaredKinds.push_back(kindOf(m_types.back(), width, decimals));
        }
        m_records = DBFGetRecordCount(handle);
    }
    ~DbaseRows() override { DBFClose(m_handle); }

    // Moves past deleted records to the next live one and turns its fields into text. On leaving
    // the loop m_next still points at that record, because break skips the increment; the field
    // reads below depend on it, and it moves on only at the end.
    bool next(Row &row) override
    {
        for (;; ++m_next) {
            if (m_next >= m_records)
                return false;
            // A record that cannot be read ends the table: what follows it
            // cannot be trusted either.
            const char *record = DBFReadTuple(m_handle, m_next);
            if (!record) {
                m_failure = "Record " + std::to_string(m_next + 1) + " of the dBase table cannot be read.";
                // Lowering the count to the current position makes later calls return false at
                // once, while m_failure keeps the reason.
                m_records = m_next;
                return false;
            }
            // Records marked deleted are not part of the table.
            if (record[0] != '*')
                break;
        }
        row.assign(m_columns.size(), std::nullopt);
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const int field = int(i);
            if (DBFIsAttributeNULL(m_handle, m_next, field))
                continue;
            const char *raw = DBFReadStringAttribute(m_handle, m_next, field);
            if (!raw)
                continue;
            // shapelib hands out a buffer of its own that a later read overwrites, so the value is
            // copied here. Numbers come padded with spaces to the field's width, which trimming
            // removes.
            std::string value = trimmed(raw);
            switch (m_types[i]) {
            case 'D':
                // dBase stores a date as eight digits: 20240307 becomes 2024-03-07. A value of
                // another length passes unchanged.
                if (value.size() == 8)
                    value = value.substr(0, 4) + "-" + value.substr(4, 2) + "-" + value.substr(6, 2);
                break;
            case 'L':
                // The letters for yes and no become true and false. The continue for anything else
                // belongs to the loop over the fields, so the column stays null.
                if (value == "T" || value == "t" || value == "Y" || value == "y")
                    value = "true";
                else if (value == "F" || value == "f" || value == "N" || value == "n")
                    value = "false";
                else
                    continue; // '?' is an unset logical
                break;
            case 'M':
                // The memo text lives in a separate file that is not read;
                // the field holds only its block number.
                continue;
            case 'C': {
                std::string error;
                // A text that cannot be converted is passed on as stored.
                if (std::optional<std::string> text = toUtf8(value, m_codePage, error))
                    value = std::move(*text);
                break;
            }
            default: break;
            }
            row[i] = std::move(value);
        }
        ++m_next;
        return true;
    }
    // The header's count includes records marked deleted, which next leaves out, so the number of
    // rows is not known beforehand.
    std::optional<std::uint64_t> rowCount() const override { return std::nullopt; }

private:
    // The kind a field's type and decimal count declare. A number without
    // decimals is whole, but one wider than a 64-bit integer's digits is kept
    // as text, which holds every digit.
    static korimport::ImportValueKind kindOf(char type, int width, int decimals)
    {
        // Decimals are tested before the width, so a field 20 wide with 2 decimals is still a
        // decimal. The limit is 18 because every 18-digit number fits in 64 bits, while a 19-digit
        // one may not. Logical fields count as text, holding true or false.
        switch (type) {
        case 'N': return decimals > 0 ? korimport::ValueDecimal : width <= 18 ? korimport::ValueInteger : korimport::ValueText;
        case 'F': return korimport::ValueDecimal;
        case 'D': return korimport::ValueDate;
        default: return korimport::ValueText;
        }
    }

    // Owned from construction on.
    DBFHandle m_handle;
    std::uint32_t m_codePage;
    std::vector<char> m_types;
    // The record count from the header, lowered by next when a record cannot be read.
    int m_records = 0;
    // The record to read next, counted from 0; messages add 1.
    int m_next = 0;
};

// Until the rows object exists, each failure after DBFOpen must close the handle itself.
std::unique_ptr<RowSource> openDbase(const std::string &path, const RecordReadSettings &settings,
                                     std::string &error)
{
    if (!sourceFileReadable(path, error))
        return nullptr;
    DBFHandle handle = DBFOpen(path.c_str(), "rb");
    if (!handle) {
        error = "\"" + path + "\" cannot be read as a dBase table.";
        return nullptr;
    }
    // The header's record count is checked against the file before any
    // record is read, so that a damaged header cannot make the reader run on
    // past the end of the file.
    std::error_code code;
    // On an error file_size returns the largest possible number, which would pass the comparison,
    // so code has to be tested as well.
    const std::uintmax_t fileSize = std::filesystem::file_size(path, code);
    // Header plus records times record length, in 64 bits so that the product cannot wrap, with
    // negative fields taken as 0. A header of 97 bytes and 10 records of 25 claim 347 bytes, and a
    // file of 300 is refused.
    const std::uint64_t claimed = std::uint64_t(std::max(handle->nHeaderLength, 0)) +
                                  std::uint64_t(std::max(handle->nRecords, 0)) *
                                      std::uint64_t(std::max(handle->nRecordLength, 0));
    if (code || handle->nRecords < 0 || (handle->nRecords > 0 && handle->nRecordLength < 1) || claimed > fileSize) {
        error = "\"" + path + "\" cannot be read as a dBase table: its header claims " +
                std::to_string(std::max(handle->nRecords, 0)) + " records, more than the file holds.";
        DBFClose(handle);
        return nullptr;
    }
    if (!canReadCodePage(settings.codePage)) {
        DBFClose(handle);
        error = "The code page " + std::to_string(settings.codePage) + " cannot be read here.";
        return nullptr;
    }
    return std::make_unique<DbaseRows>(handle, settings.codePage);
}

// ---- Paradox ---------------------------------------------------------------------------------

// Paradox counts days from the first of January of the year 1, which is
// this day number in the serial day count pxlib converts from.
constexpr long ParadoxDayOffset = 1721425;

// Rows of a Paradox table. pxlib allocates a fresh set of values for each record, which next turns
// into text and releases again through the document's own free function.
class ParadoxRows : public RowSource {
public:
    // Takes over a document that is already open. The types are copied because both textOf and the
    // release of the values depend on them.
    explicit ParadoxRows(pxdoc_t *doc) : m_doc(doc)
    {
        const int count = PX_get_num_fields(doc);
        pxfield_t *fields = PX_get_fields(doc);
        for (int i = 0; i < count; ++i) {
            // A field without a name gets one from its position, so the third becomes Field3.
            m_columns.emplace_back(fields[i].px_fname ? fields[i].px_fname : "Field" + std::to_string(i + 1));
            m_types.push_back(fields[i].px_ftype);
            m_declaredKinds.push_back(kindOf(fields[i].px_ftype));
        }
        m_records = PX_get_num_records(doc);
    }
    ~ParadoxRows() override
    {
        // Closing needs the document, so it comes before deleting it.
        PX_close(m_doc);
        PX_delete(m_doc);
    }

    bool next(Row &row) override
    {
        if (m_next >= m_records)
            return false;
        pxval_t **values = PX_retrieve_record(m_doc, m_next++);
        row.assign(m_columns.size(), std::nullopt);
        if (!values)
            return true;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            pxval_t *value = values[i];
            if (!value)
                continue;
            if (!value->isnull)
                row[i] = textOf(*value, m_types[i]);
            // The value is a union, and only these types hold a string pointer in it; for a number
            // the same bytes are the number itself, and freeing them would corrupt memory. The
            // text was copied by textOf before, and the string goes before the value that points
            // to it.
            if ((m_types[i] == pxfAlpha || m_types[i] == pxfBCD || isBlob(m_types[i])) && value->value.str.val)
                m_doc->free(m_doc, value->value.str.val);
            m_doc->free(m_doc, value);
        }
        m_doc->free(m_doc, values);
        return true;
    }
    // The count comes from the header, with a negative one taken as 0.
    std::optional<std::uint64_t> rowCount() const override { return std::uint64_t(std::max(m_records, 0)); }

private:
    // Types not listed count as text, among them logical fields, which textOf writes as true or
    // false.
    static korimport::ImportValueKind kindOf(char type)
    {
        switch (type) {
        case pxfShort:
        case pxfLong:
        case pxfAutoInc: return korimport::ValueInteger;
        case pxfNumber:
        case pxfCurrency:
        case pxfBCD: return korimport::ValueDecimal;
        case pxfDate: return korimport::ValueDate;
        case pxfTime: return korimport::ValueTime;
        case pxfTimestamp: return korimport::ValueDateTime;
        default: return korimport::ValueText;
        }
    }

    // Field types beyond alpha and BCD whose value is a string that next has to free, whether or
    // not textOf gives it out.
    static bool isBlob(char type)
    {
        return type == pxfMemoBLOb || type == pxfBLOb || type == pxfFmtMemoBLOb || type == pxfOLE ||
               type == pxfGraphic || type == pxfBytes;
    }

    // Called only for values that are not null. The type picks the union member to read, so it
    // must be the type of the same field.
    static std::optional<std::string> textOf(const pxval_t &value, char type)
    {
        switch (type) {
        case pxfAlpha:
        case pxfBCD:
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
            if (!value.value.str.val)
                return std::nullopt;
            // The length bounds the copy, as the stored bytes need not end in a NUL; c_str then
            // cuts at the first one. Four bytes holding AB and two NULs give AB.
            return std::string(value.value.str.val, std::size_t(std::max(value.value.str.len, 0)))
                .c_str(); // up to the first NUL: the field is padded
        case pxfShort:
        case pxfLong:
        case pxfAutoInc: return std::to_string(value.value.lval);
        case pxfLogical: return value.value.lval ? "true" : "false";
        case pxfNumber:
        case pxfCurrency: return Workbook::doubleText(value.value.dval);
        case pxfDate: {
            int year = 0, month = 0, day = 0;
            PX_SdnToGregorian(value.value.lval + ParadoxDayOffset, &year, &month, &day);
            return dateText(year, month, day);
        }
        case pxfTime: return timeOfDayText(value.value.lval);
        case pxfTimestamp: {
            const double milliseconds = value.value.dval;
            // Splits milliseconds into whole days and a rest: 176523000 is 2 days and 3723000
            // milliseconds, a time of 01:02:03. Rounding down, not toward zero, keeps the rest
            // from being negative for a value before the start of the count.
            const long days = long(std::floor(milliseconds / 86400000.0));
            int year = 0, month = 0, day = 0;
            PX_SdnToGregorian(days + ParadoxDayOffset, &year, &month, &day);
            return dateText(year, month, day) + " " +
                   timeOfDayText(long(milliseconds - double(days) * 86400000.0));
        }
        default:
            // Binary large objects are kept in a separate file that is not read.
            return std::nullopt;
        }
    }

    pxdoc_t *m_doc;
    std::vector<char> m_types;
    int m_records = 0;
    int m_next = 0;
};

// Whether the header of a Paradox table fits its file: its sizes, the chain
// of data blocks from the first (each inside the file, none twice) and a
// record count those blocks can hold. The Paradox reader trusts all of
// these, and runs on without end over a header that lies about them.
bool paradoxHeaderFits(const std::string &path)
{
    // The whole file is read into memory. One that cannot be opened gives no bytes and fails the
    // length check below.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads a 16-bit number with the low byte first. The casts to unsigned keep a byte above 127
    // from spreading its sign, and the caller must make sure that both bytes exist.
    const auto at16 = [&](std::size_t offset) {
        return std::uint32_t(std::uint8_t(bytes[offset])) | std::uint32_t(std::uint8_t(bytes[offset + 1])) << 8;
    };
    constexpr std::size_t MinHeaderBytes = 0x58;
    // Has to come before the first at16, since the fixed header offsets read below all lie within
    // these bytes.
    if (bytes.size() < MinHeaderBytes)
        return false;
    const std::uint32_t recordSize = at16(0), headerSize = at16(2), blockKilobytes = std::uint8_t(bytes[5]);
    const std::uint64_t records = at16(6) | std::uint64_t(at16(8)) << 16;
    // A header size beyond the file would make the subtraction below wrap to a huge number, and a
    // record size of 0 would be a division by zero at the end.
    if (recordSize == 0 || headerSize < MinHeaderBytes || headerSize > bytes.size() || blockKilobytes < 1 ||
        blockKilobytes > 32)
        return false;
    const std::size_t blockSize = std::size_t(blockKilobytes) * 1024;
    const std::size_t blocksInFile = (bytes.size() - headerSize) / blockSize;
    // Blocks are numbered from 1, so the list has one entry more and entry 0 is unused.
    std::vector<bool> seen(blocksInFile + 1, false);
    std::uint64_t chained = 0;
    // Each block starts with the number of the next, and 0 ends the chain. With a header of 2048
    // bytes and blocks of 4096, block 3 starts at 2048 + 2 * 4096 = 10240. The range check comes
    // first, as it guards both the lookup in seen and the read of the next link.
    for (std::uint32_t block = at16(0x0E); block != 0; block = at16(headerSize + (block - 1) * blockSize)) {
        if (block > blocksInFile || seen[block])
            return false;
        seen[block] = true;
        ++chained;
    }
    constexpr std::size_t BlockHeadBytes = 6;
    // An upper bound, one record per block more than the division gives. With blocks of 4096 and
    // records of 100 bytes, 4090 / 100 + 1 is 41, so a chain of 3 blocks allows at most 123
    // records.
    return records <= chained * ((blockSize - BlockHeadBytes) / recordSize + 1);
}

std::unique_ptr<RowSource> openParadox(const std::string &path, std::string &error)
{
    if (!sourceFileReadable(path, error))
        return nullptr;
    // Must come before PX_open_file, because that call already reads the header.
    if (!paradoxHeaderFits(path)) {
        error = "\"" + path + "\" cannot be read as a Paradox table: its header does not fit the file.";
        return nullptr;
    }
    pxdoc_t *doc = PX_new();
    if (!doc) {
        error = "The Paradox reader cannot be started.";
        return nullptr;
    }
    if (PX_open_file(doc, path.c_str()) < 0) {
        // A document that failed to open is only deleted; once opened, it passes to ParadoxRows,
        // which closes it too.
        PX_delete(doc);
        error = "\"" + path + "\" cannot be read as a Paradox table.";
        return nullptr;
    }
    // Texts in UTF-8 where this pxlib converts code pages; as stored otherwise.
    PX_set_targetencoding(doc, "UTF-8");
    return std::make_unique<ParadoxRows>(doc);
}

// ---- Access ----------------------------------------------------------------------------------

struct MdbCloser {
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
using MdbDatabase = std::unique_ptr<MdbHandle, MdbCloser>;

// Returns a database whose catalog is read, which mdbTableNames and the search for a table by name
// rely on.
MdbDatabase openMdb(const std::string &path, std::string &error)
{
    if (!sourceFileReadable(path, error))
        return nullptr;
    MdbHandle *mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!mdb) {
        error = "\"" + path + "\" cannot be read as an Access database.";
        return nullptr;
    }
    // Dates arrive as formatted text, so the format is set before any row is read; it gives
    // 2024-03-07 12:34:56, matching the date-time kind that AccessRows declares.
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        error = "The tables of the Access database \"" + path + "\" cannot be listed.";
        return nullptr;
    }
    return MdbDatabase(mdb);
}

// Lists the user's tables only and sorts them, so that the order does not depend on the catalog.
// The names are copied and outlive the database.
std::vector<std::string> mdbTableNames(MdbHandle *mdb)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names.emplace_back(entry->object_name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Rows of one Access table. mdbtools writes each fetched record into buffers bound once in the
// constructor, and next copies them out as text.
class AccessRows : public RowSource {
public:
    AccessRows(MdbDatabase mdb, MdbTableDef *table) : m_mdb(std::move(mdb)), m_table(table)
    {
        mdb_read_columns(table);
        mdb_rewind_table(table);
        // Both lists get their full size before the first bind, because mdbtools keeps the
        // addresses of their elements; resizing either later would leave it writing into freed
        // memory.
        m_buffers.resize(table->num_cols, std::vector<char>(MDB_BIND_SIZE + 1));
        m_lengths.resize(table->num_cols);
        for (unsigned int i = 0; i < table->num_cols; ++i) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            m_columns.emplace_back(column->name);
            m_kinds.push_back(column->col_type);
            m_declaredKinds.push_back(kindOf(column->col_type));
            // mdbtools counts columns from 1, unlike the lists here.
            mdb_bind_column(table, int(i) + 1, m_buffers[i].data(), &m_lengths[i]);
        }
    }
    // The body of a destructor runs before the members are destroyed, so the table definition is
    // freed while its database is still open.
    ~AccessRows() override { mdb_free_tabledef(m_table); }

    bool next(Row &row) override
    {
        if (!mdb_fetch_row(m_table))
            return false;
        row.assign(m_columns.size(), std::nullopt);
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_kinds[i] == MDB_OLE)
                continue; // binary objects are not imported as text
            const int length = m_lengths[i];
            // A length of 0 means null, so an empty text is null as well. A yes/no field is
            // exempt, since it has no null and an empty value reads as false below.
            if (length <= 0 && m_kinds[i] != MDB_BOOL)
                continue;
            // The length limits the copy to what belongs to this record, since the buffer may
            // still hold the end of a longer earlier value; the minimum keeps it within the
            // buffer.
            row[i] = std::string(m_buffers[i].data(), std::size_t(std::min(length, int(MDB_BIND_SIZE))));
            if (m_kinds[i] == MDB_BOOL)
                row[i] = (*row[i] == "1" || *row[i] == "-1") ? "true" : "false";
        }
        return true;
    }

private:
    // Types not listed count as text, including yes/no fields, which arrive as true or false.
    static korimport::ImportValueKind kindOf(int type)
    {
        switch (type) {
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT: return korimport::ValueInteger;
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC: return korimport::ValueDecimal;
        case MDB_DATETIME: return korimport::ValueDateTime;
        default: return korimport::ValueText;
        }
    }

    // Owns the database that m_table was read from, so it has to live as long as the table.
    MdbDatabase m_mdb;
    MdbTableDef *m_table;
    std::vector<std::vector<char>> m_buffers;
    std::vector<int> m_lengths;
    // The column types as mdbtools names them, which next needs to tell yes/no and binary fields
    // apart.
    std::vector<int> m_kinds;
};

std::unique_ptr<RowSource> openAccessTable(const std::string &path, const std::string &table, std::string &error)
{
    MdbDatabase mdb = openMdb(path, error);
    if (!mdb)
        return nullptr;
    const std::vector<std::string> names = mdbTableNames(mdb.get());
    // Checked against the list of user tables, so a system table cannot be opened by giving its
    // name.
    if (std::find(names.begin(), names.end(), table) == names.end()) {
        error = "The Access database has no table named \"" + table + "\".";
        return nullptr;
    }
    MdbCatalogEntry *entry = mdb_get_catalogentry_by_name(mdb.get(), table.c_str());
    MdbTableDef *definition = entry ? mdb_read_table(entry) : nullptr;
    if (!definition) {
        error = "The table \"" + table + "\" of the Access database cannot be read.";
        return nullptr;
    }
    // Hands the database to the rows object; on the returns above, the smart pointer closes it.
    return std::make_unique<AccessRows>(std::move(mdb), definition);
}

} // namespace

// Must name the same types as the switch in openRecordTable, which refuses any other.
bool recordFileType(std::int32_t importType)
{
    return importType == ImportTypeDBase || importType == ImportTypeParadox ||
           importType == ImportTypeMSAccessDatabase || importType == ImportTypeParquet ||
           importType == ImportTypeJSON || importType == ImportTypeXML;
}

std::optional<std::vector<std::string>> recordFileTables(const std::string &path, std::int32_t importType,
                                                         std::string &error)
{
    if (importType == ImportTypeMSAccessDatabase) {
        // The listing runs through the same isolation as reading a table, and the database is
        // closed again before the names are returned.
        return isolatedNames(
            [&path](std::string &why) -> std::optional<std::vector<std::string>> {
                MdbDatabase mdb = openMdb(path, why);
                if (!mdb)
                    return std::nullopt;
                std::vector<std::string> names = mdbTableNames(mdb.get());
                if (names.empty()) {
                    why = "The Access database \"" + path + "\" has no table.";
                    return std::nullopt;
                }
                return names;
            },
            error);
    }
    // A single-table file is read once here, so that a file that cannot be
    // read is refused when it is added.
    RecordReadSettings settings;
    // The opened table is thrown away at once; only success or the error matters.
    if (!openRecordTable(path, importType, {}, settings, error))
        return std::nullopt;
    // Such a file has a single table, named after the file without its last extension: orders.dbf
    // gives orders.
    return std::vector<std::string>{std::filesystem::path(path).stem().string()};
}

// Only Access uses the table name, as the other kinds hold a single table; recordFileTables
// therefore passes an empty one for them. Null comes back with the reason in error.
std::unique_ptr<RowSource> openRecordTable(const std::string &path, std::int32_t importType,
                                           const std::string &table, const RecordReadSettings &settings,
                                           std::string &error)
{
    switch (importType) {
    // The desktop databases are read by outside libraries, each in a child
    // process so that a damaged file cannot take the program down.
    case ImportTypeDBase:
        return openIsolatedTable(path, [&](std::string &why) { return openDbase(path, settings, why); }, error);
    case ImportTypeParadox:
        return openIsolatedTable(path, [&](std::string &why) { return openParadox(path, why); }, error);
    case ImportTypeMSAccessDatabase:
        return openIsolatedTable(path, [&](std::string &why) { return openAccessTable(path, table, why); }, error);
    case ImportTypeParquet: return openParquetFile(path, error);
    case ImportTypeJSON: {
        // JSON is read with the code page of the settings, whereas the XML case below passes none.
        const std::optional<std::string> text = fileText(path, settings.codePage, error);
        return text ? jsonRows(*text, settings.tag, error) : nullptr;
    }
    case ImportTypeXML: {
        const std::optional<std::string> text = readSourceFile(path, error);
        return text ? xmlRows(*text, settings.tag, settings.includeAttributes, error) : nullptr;
    }
    default: error = "This kind of file is not read as a table file."; return nullptr;
    }
}

} // namespace korlib::importer
