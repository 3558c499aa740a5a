#include "ParquetFile.h"

#include "ParquetFormat.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace korlib::importer {

using namespace parquet;

namespace {

// The footer is read whole and held as a tree while the file is planned, so
// its size is capped; real footers take kilobytes.
constexpr std::uint32_t MaxFooterBytes = 32u * 1024 * 1024;
// A page header is read through a window that grows as far as this (its
// statistics may hold long texts).
constexpr std::size_t FirstHeaderWindow = 64 * 1024;
constexpr std::size_t MaxHeaderBytes = 16u * 1024 * 1024;
// The header window follows the size of the pages before it up to this;
// larger pages are read on their own.
constexpr std::size_t MaxReadAhead = 8u * 1024 * 1024;

// The file, read where the pages lie.
class ParquetInput {
public:
    ParquetInput() = default;
    ParquetInput(const ParquetInput &) = delete;
    ParquetInput &operator=(const ParquetInput &) = delete;
    ~ParquetInput()
    {
        if (m_file)
            std::fclose(m_file);
    }

    bool open(const std::string &path, std::string &error)
    {
        m_file = std::fopen(path.c_str(), "rb");
        if (!m_file || fseeko(m_file, 0, SEEK_END) != 0) {
            error = "The file \"" + path + "\" cannot be opened.";
            return false;
        }
        const off_t size = ftello(m_file);
        if (size < 0) {
            error = "The file \"" + path + "\" cannot be opened.";
            return false;
        }
        m_size = std::uint64_t(size);
        return true;
    }
    std::uint64_t size() const { return m_size; }

    // n bytes from offset into out, which keeps its memory from read to read.
    void read(std::uint64_t offset, std::size_t n, std::string &out)
    {
        if (offset > m_size || n > m_size - offset)
            throw ParquetError("a page lies outside the file");
        out.resize(n);
        if (n == 0)
            return;
        if (fseeko(m_file, off_t(offset), SEEK_SET) != 0 || std::fread(out.data(), 1, n, m_file) != n)
            throw ParquetError("the file cannot be read on disk");
    }

private:
    std::FILE *m_file = nullptr;
    std::uint64_t m_size = 0;
};

// Where a column chunk lies, all checked against the file before any page
// is read.
struct ChunkPlan {
    std::uint64_t start = 0, end = 0;
    std::int64_t codec = 0;
};

struct GroupPlan {
    std::uint64_t rows = 0;
    std::vector<ChunkPlan> chunks;
};

const unsigned char *bytesOf(const std::string &s) { return reinterpret_cast<const unsigned char *>(s.data()); }

// One column of the row group being read: its page now, read value by value.
class ChunkCursor {
public:
    void start(const ChunkPlan &plan, std::uint64_t rows)
    {
        m_plan = plan;
        m_at = plan.start;
        m_chunkLeft = rows;
        m_pageLeft = 0;
        m_dictionary.clear();
        m_hasDictionary = false;
        m_values.reset();
    }

    void next(ParquetInput &input, const Column &column, std::optional<std::string> &cell)
    {
        while (m_pageLeft == 0)
            readPage(input, column);
        --m_pageLeft;
        --m_chunkLeft;
        if (column.optional) {
            const std::uint32_t level = m_levels.next();
            if (level > 1)
                throw ParquetError("a data page is damaged");
            if (!level) {
                cell.reset();
                return;
            }
        }
        if (!cell)
            cell.emplace();
        m_values->next(*cell);
    }

    // Reads every page of the chunk that its rows need and checks each
    // level and value on them without giving any; start() again reads it
    // from its first page. The work follows the pages' bytes: a run of a
    // billion NULLs is passed at once.
    void check(ParquetInput &input, const Column &column)
    {
        while (m_chunkLeft > 0) {
            while (m_pageLeft == 0)
                readPage(input, column);
            if (column.optional && m_levels.largest(m_pageLeft) > 1)
                throw ParquetError("a data page is damaged");
            m_values->checkRest();
            m_chunkLeft -= m_pageLeft;
            m_pageLeft = 0;
        }
    }

private:
    // The page header at m_at, read through a window as large as the page
    // before it, so that a page usually comes in the same read as its header.
    TStruct readHeader(ParquetInput &input)
    {
        std::size_t window = std::size_t(std::min<std::uint64_t>(m_plan.end - m_at, m_windowHint));
        for (;;) {
            input.read(m_at, window, m_header);
            m_headerAt = m_at;
            try {
                CompactReader reader(bytesOf(m_header), m_header.size());
                TStruct header = reader.readStruct();
                m_at += reader.position();
                return header;
            } catch (const ParquetError &) {
                const std::uint64_t left = m_plan.end - m_at;
                if (window >= left || window >= MaxHeaderBytes)
                    throw ParquetError("a page header is damaged");
                window = std::size_t(std::min<std::uint64_t>({left, MaxHeaderBytes, std::uint64_t(window) * 8}));
            }
        }
    }

    void readPage(ParquetInput &input, const Column &column)
    {
        if (m_at >= m_plan.end)
            throw ParquetError("the column \"" + column.name + "\" has fewer values than its row group");
        const TStruct header = readHeader(input);
        const std::int64_t type = integerField(header, 1);
        const std::int64_t uncompressed = integerField(header, 2);
        const std::int64_t compressed = integerField(header, 3);
        if (compressed < 0 || uncompressed < 0 || std::uint64_t(compressed) > m_plan.end - m_at)
            throw ParquetError("a page lies outside its column chunk");
        if (std::uint64_t(uncompressed) > MaxPageBytes || std::uint64_t(compressed) > MaxPageBytes)
            throw ParquetError("a page is larger than " + std::to_string(MaxPageBytes / (1024 * 1024)) +
                               " MB, which cannot be read here");
        const std::size_t inWindow = std::size_t(m_at - m_headerAt);
        if (m_header.size() - inWindow >= std::size_t(compressed))
            m_stored.assign(m_header, inWindow, std::size_t(compressed));
        else
            input.read(m_at, std::size_t(compressed), m_stored);
        m_windowHint = std::clamp<std::size_t>(inWindow + std::size_t(compressed) + 1024, FirstHeaderWindow,
                                               MaxReadAhead);
        m_at += std::uint64_t(compressed);
        switch (type) {
        case 2: readDictionary(header, column, std::size_t(uncompressed)); return;
        case 0: readDataPage(header, column, std::size_t(uncompressed)); return;
        case 3: readDataPageV2(header, column, std::size_t(uncompressed)); return;
        case 1: return; // an index page, which says nothing the rows need
        default: throw ParquetError("a page of an unknown kind was found");
        }
    }

    // The page's bytes uncompressed: the stored ones themselves when the
    // chunk is not compressed.
    Bytes body(std::size_t skip, std::size_t uncompressed, bool isCompressed)
    {
        if (uncompressed < skip)
            throw ParquetError("a data page is damaged");
        if (m_plan.codec == 0 || !isCompressed) {
            if (m_stored.size() - skip != uncompressed - skip)
                throw ParquetError("a data page is damaged");
            return Bytes{bytesOf(m_stored) + skip, m_stored.size() - skip};
        }
        decompress(m_plan.codec, bytesOf(m_stored) + skip, m_stored.size() - skip, uncompressed - skip, m_plain);
        return Bytes{bytesOf(m_plain), m_plain.size()};
    }

    void readDictionary(const TStruct &header, const Column &column, std::size_t uncompressed)
    {
        const TValue *info = field(header, 7);
        const std::int64_t count = info ? integerField(info->fields(), 1) : -1;
        const std::int64_t encoding = info ? integerField(info->fields(), 2) : 0;
        if (count < 0)
            throw ParquetError("a dictionary page is damaged");
        if (encoding != 0 && encoding != 2)
            throw ParquetError("the dictionary of the column \"" + column.name + "\" is written with the " +
                               encodingName(encoding) + " encoding, which cannot be read here");
        Bytes in = body(0, uncompressed, true);
        m_dictionary = plainTexts(in, column, std::size_t(count));
        m_hasDictionary = true;
    }

    // How many of count levels say a value is there; the levels of a flat
    // column are 0 (NULL) or 1.
    static std::size_t presentOf(HybridReader levels, std::size_t count)
    {
        return std::size_t(levels.countNonZero(count));
    }

    std::size_t pageCount(const TStruct &info)
    {
        const std::int64_t declared = integerField(info, 1, -1);
        // A page holds no more values than its column chunk has left.
        if (declared < 0 || std::uint64_t(declared) > m_chunkLeft)
            throw ParquetError("a data page is damaged");
        return std::size_t(declared);
    }

    void startValues(const Column &column, std::int64_t encoding, Bytes values, std::size_t count,
                     std::optional<Bytes> levels)
    {
        std::size_t present = count;
        if (column.optional) {
            if (!levels)
                throw ParquetError("a data page is damaged");
            m_levels = HybridReader(*levels, 1);
            present = presentOf(m_levels, count);
        }
        m_values.emplace(column, encoding, values, present, m_hasDictionary ? &m_dictionary : nullptr);
        m_pageLeft = count;
    }

    void readDataPage(const TStruct &header, const Column &column, std::size_t uncompressed)
    {
        const TValue *info = field(header, 5);
        if (!info)
            throw ParquetError("a data page has no header");
        const TStruct &h = info->fields();
        const std::size_t count = pageCount(h);
        Bytes in = body(0, uncompressed, true);
        std::optional<Bytes> levels;
        if (column.optional) {
            if (integerField(h, 3, 3) != 3)
                throw ParquetError("the column \"" + column.name + "\" writes its NULLs in the " +
                                   encodingName(integerField(h, 3)) + " encoding, which cannot be read here");
            const std::uint32_t length = in.u32();
            levels = Bytes{in.take(length), length};
        }
        startValues(column, integerField(h, 2), Bytes{in.data + in.at, in.left()}, count, levels);
    }

    void readDataPageV2(const TStruct &header, const Column &column, std::size_t uncompressed)
    {
        const TValue *info = field(header, 8);
        if (!info)
            throw ParquetError("a data page has no header");
        const TStruct &h = info->fields();
        const std::size_t count = pageCount(h);
        // The levels come first and are never compressed.
        const std::int64_t defLength = integerField(h, 5);
        const std::int64_t repLength = integerField(h, 6);
        const std::size_t stored = m_stored.size();
        if (defLength < 0 || repLength < 0 || std::uint64_t(repLength) > stored ||
            std::uint64_t(defLength) > stored - std::size_t(repLength))
            throw ParquetError("a data page is damaged");
        const std::size_t skip = std::size_t(repLength + defLength);
        const std::optional<Bytes> levels = Bytes{bytesOf(m_stored) + repLength, std::size_t(defLength)};
        const Bytes values = body(skip, uncompressed, integerField(h, 7, 1) != 0);
        startValues(column, integerField(h, 4), values, count, levels);
    }

    ChunkPlan m_plan;
    std::uint64_t m_at = 0;
    // Where the header window was read from, and how much the next reads.
    std::uint64_t m_headerAt = 0;
    std::size_t m_windowHint = FirstHeaderWindow;
    std::uint64_t m_chunkLeft = 0;
    std::uint64_t m_pageLeft = 0;
    // The page's bytes as stored, then uncompressed; both keep their memory.
    std::string m_header, m_stored, m_plain;
    std::vector<std::string> m_dictionary;
    bool m_hasDictionary = false;
    HybridReader m_levels;
    std::optional<ValueReader> m_values;
};

// The rows of the file, read row group by row group and page by page as
// they are asked for: a page at a time of each column is held, never the file.
class ParquetRows : public RowSource {
public:
    ParquetRows(std::unique_ptr<ParquetInput> input, std::vector<Column> schema, std::vector<GroupPlan> groups,
                std::uint64_t rows, std::string prefix)
        : m_input(std::move(input)), m_schema(std::move(schema)), m_groups(std::move(groups)), m_rows(rows),
          m_prefix(std::move(prefix)), m_cursors(m_schema.size())
    {
        for (const Column &column : m_schema) {
            m_columns.push_back(column.name);
            m_declaredKinds.push_back(korimport::ImportValueKind(declaredKindOf(column)));
            m_declaredDigits.push_back(declaredDigitsOf(column));
        }
    }

    bool next(Row &row) override
    {
        if (!m_failure.empty())
            return false;
        try {
            while (m_inGroup == m_groupRows) {
                if (m_group == m_groups.size())
                    return false;
                startGroup(m_groups[m_group++]);
            }
            row.resize(m_schema.size());
            for (std::size_t c = 0; c < m_schema.size(); ++c)
                m_cursors[c].next(*m_input, m_schema[c], row[c]);
            ++m_inGroup;
            return true;
        } catch (const ParquetError &failure) {
            m_failure = m_prefix + failure.what() + ".";
        } catch (const std::bad_alloc &) {
            m_failure = m_prefix + "it needs more memory than there is.";
        }
        return false;
    }
    std::optional<std::uint64_t> rowCount() const override { return m_rows; }

private:
    // A row group's pages are all checked before its first row is given: a
    // page found damaged halfway would otherwise leave the rows before it
    // imported, with the values of a page read wrongly among them.
    void startGroup(const GroupPlan &group)
    {
        for (std::size_t c = 0; c < m_schema.size(); ++c) {
            m_cursors[c].start(group.chunks[c], group.rows);
            m_cursors[c].check(*m_input, m_schema[c]);
            m_cursors[c].start(group.chunks[c], group.rows);
        }
        m_inGroup = 0;
        m_groupRows = group.rows;
    }

    std::unique_ptr<ParquetInput> m_input;
    std::vector<Column> m_schema;
    std::vector<GroupPlan> m_groups;
    std::uint64_t m_rows;
    std::string m_prefix;
    std::vector<ChunkCursor> m_cursors;
    std::size_t m_group = 0;
    std::uint64_t m_inGroup = 0, m_groupRows = 0;
};

std::vector<Column> schemaOf(const TStruct &meta)
{
    const TValue *schema = field(meta, 2);
    if (!schema || schema->list().empty())
        throw ParquetError("it has no schema");
    const TList &elements = schema->list();
    const std::int64_t children = integerField(elements[0].fields(), 5);
    if (children != std::int64_t(elements.size()) - 1)
        throw ParquetError("it has nested columns, which cannot be read here");
    if (elements.size() - 1 > MaxImportColumns)
        throw ParquetError("it has more than " + std::to_string(MaxImportColumns) +
                           " columns, more than can be imported");
    std::vector<Column> columns;
    for (std::size_t i = 1; i < elements.size(); ++i) {
        if (integerField(elements[i].fields(), 5) > 0)
            throw ParquetError("it has nested columns, which cannot be read here");
        columns.push_back(columnOf(elements[i].fields()));
    }
    return columns;
}

// Every row group's chunks, each checked to lie inside the file's data and
// to hold one value a row, in a codec read here.
std::vector<GroupPlan> groupsOf(const TStruct &meta, const std::vector<Column> &columns, std::uint64_t dataEnd,
                                std::uint64_t &rows)
{
    std::vector<GroupPlan> groups;
    rows = 0;
    const TValue *list = field(meta, 4);
    if (!list)
        return groups;
    for (const TValue &item : list->list()) {
        const TStruct &group = item.fields();
        const std::int64_t declared = integerField(group, 3, -1);
        if (declared < 0 || std::uint64_t(declared) > std::uint64_t(std::numeric_limits<std::int64_t>::max()) - rows)
            throw ParquetError("a row group is damaged");
        const TValue *chunks = field(group, 1);
        if (!chunks || chunks->list().size() != columns.size())
            throw ParquetError("a row group does not hold every column");
        GroupPlan plan;
        plan.rows = std::uint64_t(declared);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const TValue *metaValue = field(chunks->list()[c].fields(), 3);
            if (!metaValue)
                throw ParquetError("a column chunk is kept in another file, which cannot be read here");
            const TStruct &chunk = metaValue->fields();
            ChunkPlan cp;
            cp.codec = integerField(chunk, 4);
            if (!codecReadable(cp.codec))
                throw ParquetError(std::string("its pages are compressed with ") + codecName(cp.codec) +
                                   ", which cannot be read here");
            const std::int64_t values = integerField(chunk, 5, -1);
            if (values < 0 || std::uint64_t(values) != plan.rows)
                throw ParquetError("the column \"" + columns[c].name + "\" has " +
                                   (std::uint64_t(values) > plan.rows ? "more" : "fewer") +
                                   " values than its row group");
            std::int64_t start = integerField(chunk, 9, -1);
            if (const TValue *dictionary = field(chunk, 11); dictionary && dictionary->integer() > 0)
                start = std::min(start, dictionary->integer());
            const std::int64_t size = integerField(chunk, 7, -1);
            if (start < 4 || size < 0 || std::uint64_t(start) > dataEnd || std::uint64_t(size) > dataEnd - std::uint64_t(start))
                throw ParquetError("a column chunk lies outside the file");
            cp.start = std::uint64_t(start);
            cp.end = cp.start + std::uint64_t(size);
            plan.chunks.push_back(cp);
        }
        rows += plan.rows;
        groups.push_back(std::move(plan));
    }
    const std::int64_t fileRows = integerField(meta, 3, -1);
    if (fileRows < 0 || std::uint64_t(fileRows) != rows)
        throw ParquetError("its row groups hold another number of rows than its footer says");
    return groups;
}

} // namespace

std::unique_ptr<RowSource> openParquetFile(const std::string &path, std::string &error)
{
    auto input = std::make_unique<ParquetInput>();
    if (!input->open(path, error))
        return nullptr;
    std::string prefix = "\"" + path + "\" cannot be read as a Parquet file: ";
    try {
        const std::uint64_t size = input->size();
        std::string head, tail;
        if (size >= 12) {
            input->read(0, 4, head);
            input->read(size - 8, 8, tail);
        }
        if (size < 12 || head != "PAR1" || tail.compare(4, 4, "PAR1") != 0) {
            if (size >= 8 && tail.size() == 8 && tail.compare(4, 4, "PARE") == 0)
                throw ParquetError("its footer is encrypted");
            throw ParquetError("it is no Parquet file");
        }
        std::uint32_t footerLength;
        std::memcpy(&footerLength, tail.data(), 4);
        if (footerLength > size - 12)
            throw ParquetError("its footer is damaged");
        if (footerLength > MaxFooterBytes)
            throw ParquetError("its footer is larger than " + std::to_string(MaxFooterBytes / (1024 * 1024)) +
                               " MB, which cannot be read here");
        std::string footer;
        const std::uint64_t dataEnd = size - 8 - footerLength;
        input->read(dataEnd, footerLength, footer);
        CompactReader reader(bytesOf(footer), footer.size());
        const TStruct meta = reader.readStruct();
        std::vector<Column> columns = schemaOf(meta);
        std::uint64_t rows = 0;
        std::vector<GroupPlan> groups = groupsOf(meta, columns, dataEnd, rows);
        return std::make_unique<ParquetRows>(std::move(input), std::move(columns), std::move(groups), rows,
                                             std::move(prefix));
    } catch (const ParquetError &failure) {
        error = prefix + failure.what() + ".";
        return nullptr;
    } catch (const std::bad_alloc &) {
        error = prefix + "it needs more memory than there is.";
        return nullptr;
    } catch (const std::exception &failure) {
        error = prefix + "it cannot be read (" + failure.what() + ").";
        return nullptr;
    }
}

} // namespace korlib::importer
