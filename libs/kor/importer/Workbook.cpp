#include "Workbook.h"

#include "text/CivilDates.h"
#include "text/Utf8.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The part's bytes; nullopt when the package has no such part.
std::optional<std::string> readPart(zip_t *archive, const std::string &name)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), ZIP_FL_NOCASE, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    zip_file_t *file = zip_fopen(archive, name.c_str(), ZIP_FL_NOCASE);
    if (!file)
        return std::nullopt;
    std::string bytes(std::size_t(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read < 0 || zip_uint64_t(read) != stat.size)
        return std::nullopt;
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

// The zero-based column of a cell reference such as "AB12"; -1 without one.
int columnOf(std::string_view reference)
{
    int column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && std::isalpha(static_cast<unsigned char>(reference[i])); ++i)
        column = column * 26 + (std::toupper(static_cast<unsigned char>(reference[i])) - 'A' + 1);
    return i == 0 ? -1 : column - 1;
}

std::string numberText(std::string_view value)
{
    // Stored numbers are kept as written, so no digits are lost or invented.
    return std::string(value);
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

std::string Workbook::serialDateText(double serial, bool withTime)
{
    // Day 60 is the 29th of February 1900 that never was; days before it
    // count from the last day of 1899, the others from the 30th of December.
    long days = long(std::floor(serial));
    long fromEpoch = days < 60 ? days - 25568 - 1 : days - 25569;
    long seconds = std::lround((serial - std::floor(serial)) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++fromEpoch;
    }
    const CivilDate date = civilFromDays(fromEpoch);
    const long year = long(date.year);
    char buffer[32];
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
    const std::optional<std::string> workbook = readPart(archive.get(), "xl/workbook.xml");
    const std::optional<std::string> relations = readPart(archive.get(), "xl/_rels/workbook.xml.rels");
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
        if (tag.name != "sheet" || tag.closing)
            continue;
        const auto name = attribute(tag.attributes, "name");
        const auto id = attribute(tag.attributes, "id");
        if (!name || !id)
            continue;
        for (const auto &[relation, part] : targets)
            if (relation == *id) {
                book->m_sheetNames.push_back(*name);
                book->m_sheetParts.push_back(part);
            }
    }
    if (const auto strings = readPart(archive.get(), "xl/sharedStrings.xml"))
        book->m_sharedStrings = sharedStrings(*strings);
    if (const auto styles = readPart(archive.get(), "xl/styles.xml"))
        book->m_styleKinds = styleKinds(*styles);
    return book;
}

std::optional<std::vector<Workbook::Cells>> Workbook::rows(const std::string &name, std::size_t maxRows,
                                                                   std::string &error) const
{
    const auto found = std::find(m_sheetNames.begin(), m_sheetNames.end(), name);
    if (found == m_sheetNames.end()) {
        error = "The workbook has no sheet named \"" + name + "\".";
        return std::nullopt;
    }
    if (m_loaded) {
        const std::vector<Cells> &all = m_loadedSheets[std::size_t(found - m_sheetNames.begin())];
        return std::vector<Cells>(all.begin(), all.begin() + std::ptrdiff_t(maxRows ? std::min(maxRows, all.size())
                                                                                    : all.size()));
    }
    ZipArchive archive = openArchive(m_path, error);
    if (!archive)
        return std::nullopt;
    const std::string part = m_sheetParts[std::size_t(found - m_sheetNames.begin())];
    const std::optional<std::string> sheet = readPart(archive.get(), part);
    if (!sheet) {
        error = "The sheet \"" + name + "\" cannot be read from the workbook.";
        return std::nullopt;
    }
    const std::string_view xml = *sheet;
    std::vector<Cells> rows;
    std::size_t width = 0;
    std::size_t pos = 0;
    Tag tag;
    Cells *row = nullptr;
    int column = -1;
    std::string type;
    int style = 0;
    while (nextTag(xml, pos, tag)) {
        if (tag.name == "row" && !tag.closing) {
            if (maxRows && rows.size() >= maxRows)
                break;
            // Blank rows keep their place, so row numbers stay the sheet's.
            const long number = std::atol(attribute(tag.attributes, "r").value_or("0").c_str());
            while (number > 0 && rows.size() + 1 < std::size_t(number) && (!maxRows || rows.size() < maxRows))
                rows.emplace_back();
            if (maxRows && rows.size() >= maxRows)
                break;
            rows.emplace_back();
            row = &rows.back();
            column = -1;
            if (tag.empty)
                row = nullptr;
        } else if (tag.name == "row" && tag.closing) {
            row = nullptr;
        } else if (tag.name == "c" && !tag.closing && row) {
            const auto reference = attribute(tag.attributes, "r");
            const int at = reference ? columnOf(*reference) : -1;
            column = at >= 0 ? at : column + 1;
            type = attribute(tag.attributes, "t").value_or("n");
            style = std::atoi(attribute(tag.attributes, "s").value_or("0").c_str());
            if (tag.empty)
                continue;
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
                if (value && type == "s") {
                    const std::size_t index = std::size_t(std::atol(value->c_str()));
                    value = index < m_sharedStrings.size() ? m_sharedStrings[index] : std::string();
                } else if (value && type == "b") {
                    value = *value == "1" ? "true" : "false";
                } else if (value && (type == "n" || type.empty())) {
                    const int kind = style >= 0 && std::size_t(style) < m_styleKinds.size()
                                         ? m_styleKinds[std::size_t(style)]
                                         : 0;
                    const double number = std::strtod(value->c_str(), nullptr);
                    if (kind == 1 || kind == 2)
                        value = serialDateText(number, kind == 2);
                    else if (kind == 3)
                        value = timeText(number);
                    else
                        value = numberText(*value);
                }
            }
            if (row->size() <= std::size_t(column))
                row->resize(std::size_t(column) + 1);
            (*row)[std::size_t(column)] = std::move(value);
            width = std::max(width, row->size());
        }
    }
    for (Cells &cells : rows)
        cells.resize(width);
    return rows;
}

} // namespace korlib::importer
