#include "Workbook.h"

#include "text/CivilDates.h"
#include "text/Utf8.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace korlib::importer {

namespace {

// ---- The package ----------------------------------------------------------------------------------

struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

ZipArchive openArchive(const std::string &path, std::string &error)
{
    int code = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        error = "\"" + path + "\" cannot be read as a workbook: " + zip_error_strerror(&reason);
        zip_error_fini(&reason);
    }
    return ZipArchive(archive);
}

// Parts other than the sheets are read whole; one larger than this is
// refused before anything is allocated for it.
constexpr zip_uint64_t MaxPartBytes = 256u * 1024 * 1024;
// The sheets are read a piece at a time; one row may not be larger than this.
constexpr std::size_t MaxRowBytes = 32u * 1024 * 1024;
constexpr std::size_t SheetChunkBytes = 1024 * 1024;
// The last row and column a sheet can have.
constexpr long MaxSheetRow = 1048576;
constexpr int MaxSheetColumn = 16384;

// Whether the sizes the package's directory declares for the part can be
// true: deflate makes at most 1032 bytes of one, a stored part is as large
// as it is stored. The damage named in error when not.
bool plausibleSizes(const zip_stat_t &stat, const std::string &name, std::string &error)
{
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD)) {
        error = "the package does not tell the size of its part \"" + name + "\"";
        return false;
    }
    const bool possible = stat.comp_method == ZIP_CM_STORE     ? stat.size == stat.comp_size
                          : stat.comp_method == ZIP_CM_DEFLATE ? stat.size / 1032 <= stat.comp_size
                                                               : true;
    if (!possible)
        error = "its part \"" + name + "\" claims a size it cannot have";
    return possible;
}

// The part's bytes; nullopt with error empty when the package has no such
// part, with the reason in error when it cannot be read.
std::optional<std::string> readPart(zip_t *archive, const std::string &name, std::string &error)
{
    error.clear();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), ZIP_FL_NOCASE, &stat) != 0)
        return std::nullopt;
    if (!plausibleSizes(stat, name, error))
        return std::nullopt;
    if (stat.size > MaxPartBytes) {
        error = "its part \"" + name + "\" is larger than " + std::to_string(MaxPartBytes / (1024 * 1024)) + " MB";
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen(archive, name.c_str(), ZIP_FL_NOCASE);
    if (!file) {
        error = "its part \"" + name + "\" cannot be opened";
        return std::nullopt;
    }
    std::string bytes(std::size_t(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read < 0 || zip_uint64_t(read) != stat.size) {
        error = "its part \"" + name + "\" is damaged";
        return std::nullopt;
    }
    return bytes;
}

// ---- A scanner for the package's XML ------------------------------------------------------------------

struct Tag {
    std::string_view name; // without its namespace prefix
    std::string_view attributes;
    bool closing = false;
    bool empty = false; // <name/>
};

// The next tag from pos (comments, declarations and processing instructions
// are skipped); pos is left after it.
bool nextTag(std::string_view xml, std::size_t &pos, Tag &tag)
{
    for (;;) {
        const std::size_t open = xml.find('<', pos);
        if (open == std::string_view::npos)
            return false;
        if (xml.compare(open, 4, "<!--") == 0) {
            const std::size_t end = xml.find("-->", open);
            pos = end == std::string_view::npos ? xml.size() : end + 3;
            continue;
        }
        const std::size_t close = xml.find('>', open);
        if (close == std::string_view::npos)
            return false;
        pos = close + 1;
        if (xml[open + 1] == '?' || xml[open + 1] == '!')
            continue;
        std::string_view body = xml.substr(open + 1, close - open - 1);
        tag.closing = !body.empty() && body.front() == '/';
        if (tag.closing)
            body.remove_prefix(1);
        tag.empty = !body.empty() && body.back() == '/';
        if (tag.empty)
            body.remove_suffix(1);
        const std::size_t nameEnd = std::min(body.find_first_of(" \t\r\n"), body.size());
        std::string_view name = body.substr(0, nameEnd);
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        tag.name = name;
        tag.attributes = body.substr(nameEnd);
        return true;
    }
}

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "amp")
            out += '&';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (!entity.empty() && entity[0] == '#') {
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            const unsigned long code = std::strtoul(std::string(entity.substr(hex ? 2 : 1)).c_str(), nullptr,
                                                    hex ? 16 : 10);
            text::appendUtf8(out, std::uint32_t(code));
        } else {
            out.append(text.substr(i, end - i + 1));
        }
        i = end;
    }
    return out;
}

// The value of the attribute named name (prefix ignored), unescaped.
std::optional<std::string> attribute(std::string_view attributes, std::string_view name)
{
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t equals = attributes.find('=', pos);
        if (equals == std::string_view::npos)
            return std::nullopt;
        std::string_view key = attributes.substr(pos, equals - pos);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.front())))
            key.remove_prefix(1);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
            key.remove_suffix(1);
        if (const std::size_t colon = key.find(':'); colon != std::string_view::npos)
            key.remove_prefix(colon + 1);
        const std::size_t quote = attributes.find_first_of("\"'", equals);
        if (quote == std::string_view::npos)
            return std::nullopt;
        const std::size_t end = attributes.find(attributes[quote], quote + 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        if (key == name)
            return unescape(attributes.substr(quote + 1, end - quote - 1));
        pos = end + 1;
    }
    return std::nullopt;
}

// The text up to the next tag.
std::string_view textAt(std::string_view xml, std::size_t pos)
{
    const std::size_t end = xml.find('<', pos);
    return xml.substr(pos, (end == std::string_view::npos ? xml.size() : end) - pos);
}

// ---- The workbook's parts -------------------------------------------------------------------------------

// The texts of the <t> elements inside the element just opened, up to its
// end tag named until (phonetic runs left out).
std::string collectText(std::string_view xml, std::size_t &pos, std::string_view until)
{
    std::string text;
    Tag tag;
    int phonetic = 0;
    while (nextTag(xml, pos, tag)) {
        if (tag.name == until && tag.closing)
            break;
        if (tag.name == "rPh" && !tag.empty)
            phonetic += tag.closing ? -1 : 1;
        else if (tag.name == "t" && !tag.closing && !tag.empty && phonetic == 0)
            text += unescape(textAt(xml, pos));
    }
    return text;
}

std::vector<std::string> sharedStrings(std::string_view xml)
{
    std::vector<std::string> strings;
    std::size_t pos = 0;
    Tag tag;
    while (nextTag(xml, pos, tag))
        if (tag.name == "si" && !tag.closing)
            strings.push_back(tag.empty ? std::string() : collectText(xml, pos, "si"));
    return strings;
}

bool builtInDate(int id) { return (id >= 14 && id <= 17) || id == 22; }
bool builtInTime(int id) { return (id >= 18 && id <= 21) || (id >= 45 && id <= 47); }

// 0 plain, 1 date, 2 date and time, 3 time, by a format code's letters
// outside quotes and brackets.
int kindOfFormatCode(std::string_view code)
{
    bool date = false, time = false, quoted = false;
    int bracket = 0;
    for (char c : code) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '[')
            ++bracket;
        else if (!quoted && c == ']')
            bracket = std::max(0, bracket - 1);
        else if (!quoted && bracket == 0) {
            const char lower = char(std::tolower(static_cast<unsigned char>(c)));
            date = date || lower == 'y' || lower == 'd';
            time = time || lower == 'h' || lower == 's';
        }
    }
    return date ? (time ? 2 : 1) : (time ? 3 : 0);
}

std::vector<int> styleKinds(std::string_view xml)
{
    std::vector<std::pair<int, int>> custom; // format id, kind
    std::vector<int> kinds;
    std::size_t pos = 0;
    Tag tag;
    bool inCellXfs = false;
    while (nextTag(xml, pos, tag)) {
        if (tag.name == "numFmt" && !tag.closing) {
            const auto id = attribute(tag.attributes, "numFmtId");
            const auto code = attribute(tag.attributes, "formatCode");
            if (id && code)
                custom.emplace_back(std::atoi(id->c_str()), kindOfFormatCode(*code));
        } else if (tag.name == "cellXfs") {
            inCellXfs = !tag.closing && !tag.empty;
        } else if (tag.name == "xf" && !tag.closing && inCellXfs) {
            const int id = std::atoi(attribute(tag.attributes, "numFmtId").value_or("0").c_str());
            int kind = builtInDate(id) ? (id == 22 ? 2 : 1) : builtInTime(id) ? 3 : 0;
            for (const auto &[customId, customKind] : custom)
                if (customId == id)
                    kind = customKind;
            kinds.push_back(kind);
        }
    }
    return kinds;
}

// The zero-based column of a cell reference such as "AB12"; -1 without one,
// MaxSheetColumn for one past the last column a sheet can have.
int columnOf(std::string_view reference)
{
    int column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && std::isalpha(static_cast<unsigned char>(reference[i])); ++i) {
        column = column * 26 + (std::toupper(static_cast<unsigned char>(reference[i])) - 'A' + 1);
        if (column > MaxSheetColumn)
            return MaxSheetColumn;
    }
    return i == 0 ? -1 : column - 1;
}

std::string numberText(std::string_view value)
{
    // A stored number is a double, which writers put down with as many as 17
    // digits (99.900000000000006 for 99.9): it reads as the shortest text
    // that gives the same double back, so no digit is lost and none is
    // invented. A text that is no finite double stays as written.
    double number = 0;
    const char *end = value.data() + value.size();
    const auto [stop, failed] = std::from_chars(value.data(), end, number);
    if (failed != std::errc() || stop != end || !std::isfinite(number))
        return std::string(value);
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

std::string timeText(double fraction)
{
    long seconds = std::lround((fraction - std::floor(fraction)) * 86400.0);
    if (seconds >= 86400)
        seconds = 86399;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return buffer;
}

} // namespace

std::string Workbook::serialDateText(double serial, bool withTime, DateSystem system)
{
    // The format counts 1900 as a leap year: day 1 is the 1st of January
    // 1900 and day 60 the 29th of February 1900 that never was, so days
    // before it count from the last day of 1899 and the others from the 30th
    // of December. Day 60 reads as the format names it. A workbook of the
    // 1904 system counts from the 1st of January 1904 instead, as day 0,
    // without the slip.
    // Past the 31st of December 9999 (or before day 0) no date is meant;
    // the number stays as it is.
    const bool from1904 = system == DateSystem::From1904;
    if (!(serial >= 0 && serial < (from1904 ? 2957004 : 2958466)))
        return doubleText(serial);
    long days = long(std::floor(serial));
    long seconds = std::lround((serial - std::floor(serial)) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    CivilDate date{1900, 2, 29};
    if (from1904)
        date = civilFromDays(days - 24107);
    else if (days != 60)
        date = civilFromDays(days < 60 ? days - 25568 : days - 25569);
    const long year = long(date.year);
    char buffer[48];
    if (withTime)
        std::snprintf(buffer, sizeof buffer, "%04ld-%02d-%02d %02ld:%02ld:%02ld", year, date.month, date.day,
                      seconds / 3600, (seconds / 60) % 60, seconds % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%04ld-%02d-%02d", year, date.month, date.day);
    return buffer;
}

std::unique_ptr<Workbook> Workbook::open(const std::string &path, std::string &error)
{
    // A compound file (the container of Excel 97-2003 workbooks) starts with
    // its own signature; everything else is taken for a zip package.
    static const char compoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        char head[8] = {};
        const std::size_t read = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        if (read == sizeof head && std::memcmp(head, compoundSignature, sizeof head) == 0)
            return openXls(path, error);
    }
    ZipArchive archive = openArchive(path, error);
    if (!archive)
        return nullptr;
    std::string damage;
    const auto part = [&](const char *name) {
        std::optional<std::string> bytes = damage.empty() ? readPart(archive.get(), name, damage) : std::nullopt;
        return bytes;
    };
    const std::optional<std::string> workbook = part("xl/workbook.xml");
    const std::optional<std::string> relations = part("xl/_rels/workbook.xml.rels");
    const std::optional<std::string> strings = part("xl/sharedStrings.xml");
    const std::optional<std::string> styles = part("xl/styles.xml");
    if (!damage.empty()) {
        error = "\"" + path + "\" cannot be read as a workbook: " + damage + ".";
        return nullptr;
    }
    if (!workbook || !relations) {
        error = "\"" + path + "\" is no Excel workbook: it has no workbook part.";
        return nullptr;
    }
    auto book = std::make_unique<Workbook>();
    book->m_path = path;
    std::vector<std::pair<std::string, std::string>> targets; // id, part
    std::size_t pos = 0;
    Tag tag;
    while (nextTag(*relations, pos, tag)) {
        if (tag.name != "Relationship" || tag.closing)
            continue;
        const auto id = attribute(tag.attributes, "Id");
        auto target = attribute(tag.attributes, "Target");
        if (!id || !target)
            continue;
        if (!target->empty() && target->front() == '/')
            target->erase(0, 1);
        else
            target->insert(0, "xl/");
        targets.emplace_back(*id, *target);
    }
    pos = 0;
    while (nextTag(*workbook, pos, tag)) {
        if (tag.name == "workbookPr" && !tag.closing) {
            // An XML Boolean: "1" or "true" set it.
            const std::string flag = attribute(tag.attributes, "date1904").value_or(std::string());
            book->m_dateSystem = flag == "1" || flag == "true" ? DateSystem::From1904 : DateSystem::From1900;
            continue;
        }
        if (tag.name != "sheet" || tag.closing)
            continue;
        const auto name = attribute(tag.attributes, "name");
        const auto id = attribute(tag.attributes, "id");
        if (!name || !id)
            continue;
        for (const auto &[relation, target] : targets)
            if (relation == *id) {
                book->m_sheetNames.push_back(*name);
                book->m_sheetParts.push_back(target);
            }
    }
    if (strings)
        book->m_sharedStrings = sharedStrings(*strings);
    if (styles)
        book->m_styleKinds = styleKinds(*styles);
    return book;
}

namespace {

// The rows of a sheet that was read whole when its workbook was opened.
class LoadedSheetReader : public Workbook::SheetReader {
public:
    LoadedSheetReader(std::shared_ptr<const std::vector<std::vector<Workbook::Cells>>> sheets, std::size_t index)
        : m_sheets(std::move(sheets)), m_rows((*m_sheets)[index])
    {
    }
    bool next(Workbook::Cells &row, std::string &) override
    {
        if (m_next >= m_rows.size())
            return false;
        row = m_rows[m_next++];
        return true;
    }

private:
    std::shared_ptr<const std::vector<std::vector<Workbook::Cells>>> m_sheets;
    const std::vector<Workbook::Cells> &m_rows;
    std::size_t m_next = 0;
};

struct ZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// The rows of a sheet part, read from the package a chunk at a time: the
// buffer holds at most one row's element and a chunk, so a sheet of any
// length (or a package that unpacks to far more than it holds) takes little
// memory.
class PackageSheetReader : public Workbook::SheetReader {
public:
    using CellValue = std::function<std::optional<std::string>(std::string_view type, int style,
                                                                std::optional<std::string> value)>;

    PackageSheetReader(ZipArchive archive, zip_file_t *file, CellValue cellValue)
        : m_archive(std::move(archive)), m_file(file), m_cellValue(std::move(cellValue))
    {
        // Room for a few chunks, which most sheets' rows fit in: opening a
        // sheet costs little however many times the wizard opens it.
        m_buffer.reserve(2 * SheetChunkBytes);
    }

    void skipValues() override { m_skipValues = true; }

    bool next(Workbook::Cells &row, std::string &error) override
    {
        row.clear();
        if (m_blanks > 0) {
            --m_blanks;
            ++m_row;
            return true;
        }
        if (m_holding) {
            row = std::move(m_held);
            m_holding = false;
            ++m_row;
            return true;
        }
        for (;;) {
            const std::size_t open = m_buffer.find('<', m_pos);
            if (open == std::string::npos) {
                m_pos = m_buffer.size();
                if (!fill(error))
                    return false;
                continue;
            }
            m_pos = open;
            const bool comment = m_buffer.compare(open, 4, "<!--") == 0;
            const std::size_t close =
                comment ? m_buffer.find("-->", resumeFrom(open, 3)) : m_buffer.find('>', resumeFrom(open, 1));
            if (close == std::string::npos || (!comment && m_buffer.size() - open < 4)) {
                if (!fill(error))
                    return false;
                continue;
            }
            if (comment) {
                advance(close + 3);
                continue;
            }
            std::size_t after = open;
            Tag tag;
            if (!nextTag(m_buffer, after, tag) || tag.name != "row" || tag.closing) {
                advance(close + 1);
                continue;
            }
            std::size_t end = after;
            std::string closing;
            if (!tag.empty) {
                // The element's qualified name, prefix and all, ends it.
                const std::string_view body = std::string_view(m_buffer).substr(open + 1, close - open - 1);
                const std::size_t nameEnd = std::min(body.find_first_of(" \t\r\n/"), body.size());
                closing = "</" + std::string(body.substr(0, nameEnd)) + ">";
                end = m_buffer.find(closing, resumeFrom(after, closing.size()));
                if (end == std::string::npos) {
                    if (!fill(error))
                        return false;
                    continue;
                }
            }
            const long number = std::atol(attribute(tag.attributes, "r").value_or("0").c_str());
            if (number > MaxSheetRow) {
                error = "it names row " + std::to_string(number) + ", past the last row a sheet can have (" +
                        std::to_string(MaxSheetRow) + ")";
                return false;
            }
            if (!cellsOf(std::string_view(m_buffer).substr(after, end - after), row, error))
                return false;
            advance(end + closing.size());
            if (number > 0 && std::uint64_t(number) > m_row + 1) {
                // A row number past the rows before it: the rows between are
                // blank, and this one comes after them.
                m_blanks = std::uint64_t(number) - m_row - 2;
                m_held = std::move(row);
                m_holding = true;
                row.clear();
            }
            ++m_row;
            return true;
        }
    }

private:
    // Where a search for an end of length bytes that began at from goes on
    // after more of the part came in: the bytes searched before are not
    // searched again, so that a long element is read in linear time.
    std::size_t resumeFrom(std::size_t from, std::size_t length) const
    {
        return std::max(from, m_searched > length ? m_searched - length : 0);
    }
    void advance(std::size_t to)
    {
        m_pos = to;
        m_searched = 0;
    }

    // Reads the next chunk behind what is left of the buffer; false at the
    // end of the part, or with the reason in error.
    bool fill(std::string &error)
    {
        if (m_done)
            return false;
        m_buffer.erase(0, m_pos);
        m_pos = 0;
        m_searched = m_buffer.size();
        if (m_buffer.size() > MaxRowBytes) {
            error = "a row is larger than " + std::to_string(MaxRowBytes / (1024 * 1024)) + " MB";
            return false;
        }
        const std::size_t kept = m_buffer.size();
        // A row longer than that gets room for the largest row at once, so
        // that the buffer moves to a larger copy of itself only this once.
        if (kept + SheetChunkBytes > m_buffer.capacity())
            m_buffer.reserve(MaxRowBytes + SheetChunkBytes);
        m_buffer.resize(kept + SheetChunkBytes);
        const zip_int64_t read = zip_fread(m_file.get(), m_buffer.data() + kept, SheetChunkBytes);
        if (read < 0) {
            m_buffer.resize(kept);
            error = "it is damaged (" + std::string(zip_file_strerror(m_file.get())) + ")";
            return false;
        }
        m_buffer.resize(kept + std::size_t(read));
        m_done = read == 0;
        return !m_done;
    }

    // The cells of one row element's content.
    bool cellsOf(std::string_view xml, Workbook::Cells &row, std::string &error)
    {
        std::size_t pos = 0;
        int column = -1;
        Tag tag;
        while (nextTag(xml, pos, tag)) {
            if (tag.name != "c" || tag.closing)
                continue;
            const auto reference = attribute(tag.attributes, "r");
            const int at = reference ? columnOf(*reference) : -1;
            column = at >= 0 ? at : column + 1;
            if (column >= MaxSheetColumn) {
                error = "it has a cell past the last column a sheet can have (" +
                        std::to_string(MaxSheetColumn) + ")";
                return false;
            }
            if (tag.empty)
                continue;
            if (m_skipValues) {
                if (row.size() <= std::size_t(column))
                    row.resize(std::size_t(column) + 1);
                continue;
            }
            const std::string type = attribute(tag.attributes, "t").value_or("n");
            const int style = std::atoi(attribute(tag.attributes, "s").value_or("0").c_str());
            std::optional<std::string> value;
            if (type == "inlineStr") {
                value = collectText(xml, pos, "c");
            } else {
                Tag inner;
                while (nextTag(xml, pos, inner)) {
                    if (inner.name == "c" && inner.closing)
                        break;
                    if (inner.name == "v" && !inner.closing && !inner.empty)
                        value = unescape(textAt(xml, pos));
                }
                value = m_cellValue(type, style, std::move(value));
            }
            if (row.size() <= std::size_t(column))
                row.resize(std::size_t(column) + 1);
            row[std::size_t(column)] = std::move(value);
        }
        return true;
    }

    ZipArchive m_archive;
    std::unique_ptr<zip_file_t, ZipFileCloser> m_file;
    CellValue m_cellValue;
    std::string m_buffer;
    std::size_t m_pos = 0;
    // How much of the buffer the search under way has seen.
    std::size_t m_searched = 0;
    bool m_done = false;
    std::uint64_t m_row = 0;
    // Blank rows still to give before the row held.
    std::uint64_t m_blanks = 0;
    Workbook::Cells m_held;
    bool m_holding = false;
    bool m_skipValues = false;
};

} // namespace

std::unique_ptr<Workbook::SheetReader> Workbook::openSheet(const std::string &name, std::string &error) const
{
    const auto found = std::find(m_sheetNames.begin(), m_sheetNames.end(), name);
    if (found == m_sheetNames.end()) {
        error = "The workbook has no sheet named \"" + name + "\".";
        return nullptr;
    }
    const std::size_t index = std::size_t(found - m_sheetNames.begin());
    if (m_loaded)
        return std::make_unique<LoadedSheetReader>(m_loadedSheets, index);
    ZipArchive archive = openArchive(m_path, error);
    if (!archive)
        return nullptr;
    const std::string &part = m_sheetParts[index];
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::string damage;
    zip_file_t *file = nullptr;
    if (zip_stat(archive.get(), part.c_str(), ZIP_FL_NOCASE, &stat) == 0 && plausibleSizes(stat, part, damage))
        file = zip_fopen(archive.get(), part.c_str(), ZIP_FL_NOCASE);
    if (!file) {
        error = "The sheet \"" + name + "\" cannot be read from the workbook" + (damage.empty() ? "" : ": " + damage) +
                ".";
        return nullptr;
    }
    return std::make_unique<PackageSheetReader>(
        std::move(archive), file,
        [this](std::string_view type, int style, std::optional<std::string> value) -> std::optional<std::string> {
            if (value && type == "s") {
                const std::size_t index = std::size_t(std::atol(value->c_str()));
                return index < m_sharedStrings.size() ? m_sharedStrings[index] : std::string();
            }
            if (value && type == "b")
                return *value == "1" ? "true" : "false";
            if (value && (type == "n" || type.empty())) {
                const int kind =
                    style >= 0 && std::size_t(style) < m_styleKinds.size() ? m_styleKinds[std::size_t(style)] : 0;
                const double number = std::strtod(value->c_str(), nullptr);
                if (kind == 1 || kind == 2)
                    return serialDateText(number, kind == 2, m_dateSystem);
                if (kind == 3)
                    return timeText(number);
                return numberText(*value);
            }
            return value;
        });
}

std::optional<std::vector<Workbook::Cells>> Workbook::rows(const std::string &name, std::size_t maxRows,
                                                           std::string &error) const
{
    const std::unique_ptr<SheetReader> reader = openSheet(name, error);
    if (!reader)
        return std::nullopt;
    std::vector<Cells> rows;
    std::size_t width = 0;
    Cells row;
    error.clear();
    while ((!maxRows || rows.size() < maxRows) && reader->next(row, error)) {
        width = std::max(width, row.size());
        rows.push_back(std::move(row));
    }
    if (!error.empty()) {
        error = "The sheet \"" + name + "\" cannot be read: " + error + ".";
        return std::nullopt;
    }
    for (Cells &cells : rows)
        cells.resize(width);
    return rows;
}

} // namespace korlib::importer
