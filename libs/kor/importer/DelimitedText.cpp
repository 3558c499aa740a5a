#include "DelimitedText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>

namespace korlib::importer {

using namespace korimport;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasLineBreak(std::string_view text)
{
    return std::memchr(text.data(), '\n', text.size()) || std::memchr(text.data(), '\r', text.size());
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The field counts of the first records of text split by delimiter.
std::vector<std::size_t> fieldCounts(std::string_view text, std::string_view recordDelimiter, char delimiter,
                                     char qualifier, std::size_t records)
{
    TextLayout layout;
    layout.recordDelimiter = std::string(recordDelimiter);
    layout.fieldDelimiter = delimiter;
    layout.qualifier = qualifier;
    RecordReader reader(text, layout);
    std::vector<std::size_t> counts;
    Record record;
    while (counts.size() < records && reader.next(record)) {
        if (isBlank(record))
            continue;
        counts.push_back(record.size());
    }
    return counts;
}

// The field at of a record being read, empty: the record's fields are
// written over the ones of the record before, so that their texts keep the
// memory they have. at is at most the record's size. Every field of every
// record opens here: a record wider than the one before is the rare case.
inline Field *openField(Record &record, std::size_t at)
{
    if (at == record.size()) [[unlikely]]
        record.emplace_back();
    Field &opened = record[at];
    opened.text.clear();
    return &opened;
}

// Where the reader's text opens a qualifier that no qualifier closes.
std::optional<OpenQualifier> firstOpenQualifier(RecordReader &reader)
{
    bool blank = false;
    while (!reader.openQualifier() && reader.skip(blank)) {
    }
    return reader.openQualifier();
}

} // namespace

std::string detectRecordDelimiter(std::string_view text, char qualifier)
{
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (qualifier && c == qualifier) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
        if (c == '\n')
            return "\n";
    }
    return "\r\n";
}

ImportRecordDelimiter recordDelimiterItem(std::string_view delimiter)
{
    if (delimiter == "\n")
        return RecordLF;
    if (delimiter == "\r")
        return RecordCR;
    return RecordCRLF;
}

std::string recordDelimiterText(std::int32_t item)
{
    switch (item) {
    case RecordLF: return "\n";
    case RecordCR: return "\r";
    default: return "\r\n";
    }
}

char detectFieldDelimiter(std::string_view text, std::string_view recordDelimiter, char qualifier, char fallback)
{
    constexpr std::size_t SampleRecords = 50;
    char best = fallback;
    // The most records that agree on one field count, then the most fields.
    std::size_t bestAgreeing = 0, bestFields = 1;
    for (const char candidate : {',', ';', '\t', '|'}) {
        const std::vector<std::size_t> counts = fieldCounts(text, recordDelimiter, candidate, qualifier, SampleRecords);
        std::map<std::size_t, std::size_t> tally;
        for (const std::size_t count : counts)
            ++tally[count];
        std::size_t agreeing = 0, fields = 1;
        for (const auto &[count, times] : tally) {
            if (count > 1 && (times > agreeing || (times == agreeing && count > fields))) {
                agreeing = times;
                fields = count;
            }
        }
        if (agreeing > bestAgreeing || (agreeing == bestAgreeing && agreeing > 0 && fields > bestFields)) {
            best = candidate;
            bestAgreeing = agreeing;
            bestFields = fields;
        }
    }
    return best;
}

ImportFieldDelimiter fieldDelimiterItem(char delimiter)
{
    switch (delimiter) {
    case '\t': return FieldTab;
    case ';': return FieldSemicolon;
    case ',': return FieldComma;
    case ' ': return FieldSpace;
    case '|': return FieldPipe;
    default: return FieldOther;
    }
}

char fieldDelimiterChar(std::int32_t item, std::string_view symbol)
{
    switch (item) {
    case FieldTab: return '\t';
    case FieldSemicolon: return ';';
    case FieldComma: return ',';
    case FieldSpace: return ' ';
    case FieldPipe: return '|';
    default: return symbol.empty() ? 0 : symbol.front();
    }
}

RecordReader::RecordReader(std::string_view text, TextLayout layout) : m_text(text), m_layout(std::move(layout))
{
    if (m_layout.recordDelimiter.empty())
        m_layout.recordDelimiter = "\r\n";
    markRunStops();
    // A byte-order mark is no part of the first field.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_text.remove_prefix(3);
}

RecordReader::RecordReader(std::unique_ptr<TextStream> stream, TextLayout layout, OpenQualifierSpot spot)
    : m_layout(std::move(layout)), m_stream(std::move(stream)), m_spotsOpenQualifier(spot == OpenQualifierSpot::Told)
{
    if (m_layout.recordDelimiter.empty())
        m_layout.recordDelimiter = "\r\n";
    markRunStops();
    if (reaches(3) && m_text.substr(0, 3) == "\xEF\xBB\xBF") {
        m_buffer.erase(0, 3);
        m_text = m_buffer;
    }
}

RecordReader::~RecordReader() = default;

void RecordReader::markRunStops()
{
    m_runStops.fill(false);
    for (const char stop : {m_layout.fieldDelimiter, m_layout.recordDelimiter.front(), m_layout.qualifier})
        m_runStops[static_cast<unsigned char>(stop)] = true;
}

bool RecordReader::more()
{
    if (!m_stream || !m_failure.empty())
        return false;
    if (!m_stream->read(m_buffer)) {
        m_failure = m_stream->failure();
        m_streamBytes = m_stream->bytesRead();
        m_stream.reset();
        return false;
    }
    m_text = m_buffer;
    return true;
}

bool RecordReader::reaches(std::size_t end)
{
    while (m_text.size() < end)
        if (!more())
            return false;
    return true;
}

void RecordReader::forgetRead()
{
    // Forgetting moves what is left to the front: only once the part read
    // is at least as large, so that each byte moves about once.
    constexpr std::size_t Enough = 64 * 1024;
    if (!m_stream || m_pos < Enough || m_pos * 2 < m_buffer.size())
        return;
    // Where an unclosed qualifier opened is told by its line, counted from
    // the start of the text.
    if (m_spotsOpenQualifier && m_layout.fieldDelimiter && m_layout.qualifier && !m_openQualifier) {
        const std::string_view delimiter = m_layout.recordDelimiter;
        for (std::size_t at = m_text.find(delimiter); at < m_pos; at = m_text.find(delimiter, at + delimiter.size()))
            ++m_linesForgotten;
    }
    m_buffer.erase(0, m_pos);
    m_forgotten += m_pos;
    m_text = m_buffer;
    m_pos = 0;
    m_lastLine = {};
}

bool RecordReader::read(Record *record, bool &blank)
{
    blank = false;
    forgetRead();
    if ((m_pos >= m_text.size() && !reaches(m_pos + 1)) || !m_failure.empty()) {
        if (record)
            record->clear();
        return false;
    }
    ++m_records;
    bool read = false;
    if (m_layout.fieldDelimiter) {
        read = nextDelimited(record, blank);
    } else {
        Record scratch;
        Record &fields = record ? *record : scratch;
        fields.clear();
        read = nextFixed(fields);
        blank = isBlank(fields);
    }
    // A stream that cannot be read on leaves no record half read.
    if (read && !m_failure.empty()) {
        if (record)
            record->clear();
        return false;
    }
    return read;
}

bool RecordReader::next(Record &record)
{
    bool blank = false;
    return read(&record, blank);
}

bool RecordReader::skip(bool &blank) { return read(nullptr, blank); }

std::uint64_t RecordReader::sourceBytesRead() const
{
    const std::uint64_t fileBytes = m_stream ? m_stream->bytesRead() : m_streamBytes;
    const std::uint64_t textRead = m_forgotten + m_pos, textHeld = m_forgotten + m_text.size();
    if (textHeld == 0)
        return 0;
    // The file's bytes not yet read out as records are about as many, in
    // proportion, as the text's.
    return fileBytes - std::uint64_t(double(fileBytes) * double(textHeld - std::min(textRead, textHeld)) /
                                     double(textHeld));
}

bool RecordReader::tooWide(std::size_t fields)
{
    if (fields <= MaxImportColumns)
        return false;
    m_failure = "Record " + std::to_string(m_records) + " has more than " + std::to_string(MaxImportColumns) +
                " fields, more than can be imported.";
    m_pos = m_text.size();
    return true;
}

OpenQualifier RecordReader::spotAt(std::size_t offset) const
{
    const std::string_view delimiter = m_layout.recordDelimiter;
    OpenQualifier spot{1, 1};
    std::size_t lineStart = 0;
    spot.line += m_linesForgotten;
    for (std::size_t at = m_text.find(delimiter); at < offset; at = m_text.find(delimiter, at + delimiter.size())) {
        ++spot.line;
        lineStart = at + delimiter.size();
    }
    for (std::size_t b = lineStart; b < offset; ++b)
        if ((static_cast<unsigned char>(m_text[b]) & 0xC0) != 0x80)
            ++spot.column;
    return spot;
}

std::optional<OpenQualifier> openQualifierIn(std::string_view text, const TextLayout &layout)
{
    if (!layout.fieldDelimiter || !layout.qualifier)
        return std::nullopt;
    RecordReader reader(text, layout);
    return firstOpenQualifier(reader);
}

std::optional<OpenQualifier> openQualifierIn(std::unique_ptr<TextStream> stream, const TextLayout &layout)
{
    if (!layout.fieldDelimiter || !layout.qualifier)
        return std::nullopt;
    RecordReader reader(std::move(stream), layout);
    return firstOpenQualifier(reader);
}

std::optional<OpenQualifier> openQualifierInFile(const std::string &path, std::uint32_t codePage,
                                                 std::string_view head, bool complete, const TextLayout &layout)
{
    if (complete || !layout.fieldDelimiter || !layout.qualifier)
        return openQualifierIn(head, layout);
    std::string error;
    std::unique_ptr<TextStream> stream = TextStream::open(path, codePage, error);
    return stream ? openQualifierIn(std::move(stream), layout) : std::nullopt;
}

std::string openQualifierWarning(const OpenQualifier &spot, const std::string &fileName)
{
    return "Line " + std::to_string(spot.line) + " of \"" + fileName +
           "\" opens a quoted field that no quote closes: every line after it is read into that one field. "
           "Correct the file, or go on to import it as it is read.";
}

std::string markedSample(const std::vector<std::string> &sample, const OpenQualifier &spot)
{
    std::string marked;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        marked += sample[i] + "\n";
        if (i + 1 == spot.line)
            marked += std::string(spot.column - 1, ' ') + "^ this quote is never closed: the lines after it are read "
                      "into its field\n";
    }
    if (spot.line > sample.size())
        marked += "(line " + std::to_string(spot.line) + " opens a quote that is never closed)\n";
    return marked;
}

bool RecordReader::nextDelimited(Record *record, bool &blank)
{
    const std::string_view delimiter = m_layout.recordDelimiter;
    const char lineEnd = delimiter.front();
    const char separator = m_layout.fieldDelimiter;
    const char qualifier = m_layout.qualifier;
    const std::size_t start = m_pos;
    std::size_t fields = 1; // the open one among them
    Field *field = record ? openField(*record, 0) : nullptr;
    bool qualified = false;  // the open field is
    bool empty = true;       // the open field has no text
    bool blanksOnly = true;  // ... or only blanks
    bool inQuotes = false;
    bool afterQuotes = false;
    bool closedOnALaterLine = false; // the last qualified part ran over a line break
    std::size_t quoteOpened = 0;
    const auto keep = [&](std::size_t from, std::size_t to) {
        if (to <= from)
            return;
        if (field)
            field->text.append(m_text.data() + from, to - from);
        empty = false;
    };
    std::size_t i = m_pos;
    for (;;) {
        if (i >= m_text.size() && !more())
            break;
        if (inQuotes) {
            const std::size_t quote = m_text.find(qualifier, i);
            if (quote == std::string_view::npos) {
                keep(i, m_text.size());
                i = m_text.size();
                continue;
            }
            keep(i, quote);
            i = quote;
            if (reaches(i + 2) && m_text[i + 1] == qualifier) {
                keep(i, i + 1);
                i += 2;
            } else {
                inQuotes = false;
                afterQuotes = true;
                // Any line break: a file whose only breaks are inside the
                // quote may not even show its record delimiter elsewhere.
                // Only the quoted part is looked through, and only when a
                // stray close would still be told.
                closedOnALaterLine = m_spotsOpenQualifier && !m_openQualifier &&
                                     hasLineBreak(m_text.substr(quoteOpened + 1, i - quoteOpened - 1));
                ++i;
            }
            continue;
        }
        const char c = m_text[i];
        if (c == lineEnd && (delimiter.size() == 1 || (reaches(i + delimiter.size()) &&
                                                         m_text.compare(i, delimiter.size(), delimiter) == 0)))
            break;
        if (c == separator) {
            if (fields >= MaxImportColumns && tooWide(fields + 1)) {
                if (record)
                    record->clear();
                return false;
            }
            if (field) {
                field->qualified = qualified;
                field = openField(*record, fields);
            }
            ++fields;
            qualified = false;
            empty = blanksOnly = true;
            afterQuotes = false;
            ++i;
            continue;
        }
        if (qualifier && c == qualifier && !afterQuotes && blanksOnly) {
            // Blanks before an opening qualifier are no part of the value.
            if (field)
                field->text.clear();
            qualified = true;
            empty = true;
            inQuotes = true;
            quoteOpened = i++;
            continue;
        }
        if (afterQuotes) {
            // Blanks between the closing qualifier and the delimiter go.
            if (c != ' ' && c != '\t') {
                keep(i, i + 1);
                // Text right after a qualifier that closed lines later: that
                // qualifier was no close but a stray one inside the field,
                // and the one that opened it swallowed the lines between.
                if (closedOnALaterLine && !m_openQualifier && m_spotsOpenQualifier)
                    m_openQualifier = spotAt(quoteOpened);
            }
            ++i;
            continue;
        }
        // A run of characters that neither end the field nor open a
        // qualifier.
        std::size_t end = i + 1;
        while (end < m_text.size() && !m_runStops[static_cast<unsigned char>(m_text[end])])
            ++end;
        for (std::size_t b = i; blanksOnly && b < end; ++b)
            blanksOnly = m_text[b] == ' ' || m_text[b] == '\t';
        keep(i, end);
        i = end;
    }
    blank = fields == 1 && !qualified && empty;
    if (field)
        field->qualified = qualified;
    if (record)
        record->resize(fields);
    if (inQuotes && !m_openQualifier && m_spotsOpenQualifier)
        m_openQualifier = spotAt(quoteOpened);
    m_lastLine = m_text.substr(start, i - start);
    m_pos = i >= m_text.size() ? m_text.size() : i + delimiter.size();
    return true;
}

bool RecordReader::nextFixed(Record &record)
{
    const std::string_view delimiter = m_layout.recordDelimiter;
    std::size_t end = m_text.find(delimiter, m_pos);
    while (end == std::string_view::npos) {
        const std::size_t searched = std::max(m_pos, m_text.size() - std::min(m_text.size(), delimiter.size() - 1));
        if (!more()) {
            end = m_text.size();
            break;
        }
        end = m_text.find(delimiter, searched);
    }
    const std::string_view line = m_text.substr(m_pos, end - m_pos);
    m_lastLine = line;
    m_pos = end >= m_text.size() ? m_text.size() : end + delimiter.size();
    // Breaks count characters, not bytes.
    std::vector<std::size_t> starts; // byte offset of each character
    for (std::size_t b = 0; b < line.size(); ++b)
        if ((static_cast<unsigned char>(line[b]) & 0xC0) != 0x80)
            starts.push_back(b);
    const auto byteAt = [&](int character) {
        return character < 0 ? 0 : std::size_t(character) >= starts.size() ? line.size() : starts[std::size_t(character)];
    };
    if (tooWide(m_layout.breaks.size() + 1))
        return false;
    int from = 0;
    std::vector<int> ends = m_layout.breaks;
    ends.push_back(int(starts.size()) > (ends.empty() ? 0 : ends.back()) ? int(starts.size())
                                                                          : (ends.empty() ? 0 : ends.back()));
    for (const int to : ends) {
        const std::size_t a = byteAt(from), b = byteAt(to);
        Field field;
        field.text = std::string(trimmed(line.substr(a, b > a ? b - a : 0)));
        record.push_back(std::move(field));
        from = to;
    }
    return true;
}

std::vector<std::string> sampleLines(std::string_view text, std::string_view recordDelimiter, std::size_t count)
{
    std::vector<std::string> lines;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (recordDelimiter.empty())
        recordDelimiter = "\r\n";
    std::size_t pos = 0;
    while (lines.size() < count && pos < text.size()) {
        std::size_t end = text.find(recordDelimiter, pos);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + recordDelimiter.size();
    }
    return lines;
}

std::vector<int> detectFixedWidthBreaks(const std::vector<std::string> &lines)
{
    std::size_t width = 0;
    for (const std::string &line : lines)
        width = std::max(width, line.size());
    std::vector<int> breaks;
    if (lines.empty())
        return breaks;
    for (std::size_t column = 1; column < width; ++column) {
        bool blankThenText = true;
        bool anyText = false;
        for (const std::string &line : lines) {
            const char here = column - 1 < line.size() ? line[column - 1] : ' ';
            const char next = column < line.size() ? line[column] : ' ';
            if (here != ' ') {
                blankThenText = false;
                break;
            }
            anyText = anyText || next != ' ';
        }
        if (blankThenText && anyText)
            breaks.push_back(int(column));
    }
    return breaks;
}

namespace {

// The numbers of a date or time written with delimiters: up to three parts
// of digits.
std::optional<std::array<int, 3>> parts(std::string_view text, const char *delimiters, int &count,
                                        std::array<int, 3> &digits)
{
    std::array<int, 3> values{0, 0, 0};
    count = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        if (count == 3)
            return std::nullopt;
        std::size_t end = text.find_first_of(delimiters, pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view part = text.substr(pos, end - pos);
        if (part.empty() || part.size() > 4 || !std::all_of(part.begin(), part.end(), isDigit))
            return std::nullopt;
        std::from_chars(part.data(), part.data() + part.size(), values[std::size_t(count)]);
        digits[std::size_t(count)] = int(part.size());
        ++count;
        if (end == text.size())
            break;
        pos = end + 1;
    }
    return values;
}

// Appends value (from 0 to 9999) with at least width digits, zeros first.
// Every imported date goes through here: printf's formatting cost more
// than the rest of the date's reading.
void appendDigits(std::string &out, int value, int width)
{
    char digits[4];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 4);
    for (int pad = count; pad < width; ++pad)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

bool validDay(int year, int month, int day)
{
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

// The order of year, month and day in each TCMDateOrder.
constexpr std::array<std::array<char, 3>, 6> DateOrders = {{
    {'M', 'D', 'Y'},
    {'D', 'M', 'Y'},
    {'Y', 'M', 'D'},
    {'Y', 'D', 'M'},
    {'D', 'Y', 'M'},
    {'M', 'Y', 'D'},
}};
// The year-first order, in which dates are written as the program writes them.
constexpr std::int32_t YearMonthDay = 2;
static_assert(DateOrders[YearMonthDay] == std::array<char, 3>{'Y', 'M', 'D'});

std::optional<std::string> isoTime(std::string_view text)
{
    int count = 0;
    std::array<int, 3> digits{};
    std::string_view clock = text;
    std::string fraction;
    if (const std::size_t dot = clock.find('.'); dot != std::string_view::npos) {
        fraction = std::string(clock.substr(dot));
        clock = clock.substr(0, dot);
        if (fraction.size() < 2 || !std::all_of(fraction.begin() + 1, fraction.end(), isDigit))
            return std::nullopt;
    }
    const auto values = parts(clock, ":", count, digits);
    if (!values || count < 2 || (*values)[0] > 23 || (*values)[1] > 59 || (count == 3 && (*values)[2] > 59))
        return std::nullopt;
    std::string time;
    appendDigits(time, (*values)[0], 2);
    appendDigits(time += ':', (*values)[1], 2);
    appendDigits(time += ':', count == 3 ? (*values)[2] : 0, 2);
    return time + fraction;
}

} // namespace

std::optional<std::string> isoDate(std::string_view text, std::int32_t dateOrder)
{
    if (dateOrder < 0 || dateOrder >= std::int32_t(DateOrders.size()))
        return std::nullopt;
    text = trimmed(text);
    std::string_view datePart = text, timePart;
    if (const std::size_t gap = text.find_first_of(" T"); gap != std::string_view::npos) {
        datePart = text.substr(0, gap);
        timePart = trimmed(text.substr(gap + 1));
    }
    int count = 0;
    std::array<int, 3> digits{};
    const auto values = parts(datePart, "-/.", count, digits);
    if (!values || count != 3)
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        switch (DateOrders[std::size_t(dateOrder)][i]) {
        case 'Y':
            if (digits[i] != 4 && digits[i] != 2)
                return std::nullopt;
            year = digits[i] == 2 ? ((*values)[i] >= 50 ? 1900 : 2000) + (*values)[i] : (*values)[i];
            break;
        case 'M':
            if (digits[i] > 2)
                return std::nullopt;
            month = (*values)[i];
            break;
        default:
            if (digits[i] > 2)
                return std::nullopt;
            day = (*values)[i];
        }
    }
    if (!validDay(year, month, day))
        return std::nullopt;
    std::string iso;
    appendDigits(iso, year, 4);
    appendDigits(iso += '-', month, 2);
    appendDigits(iso += '-', day, 2);
    if (!timePart.empty()) {
        const std::optional<std::string> time = isoTime(timePart);
        if (!time)
            return std::nullopt;
        iso += " " + *time;
    }
    return iso;
}

bool standsAsIsoDate(std::string_view text, std::int32_t dateOrder)
{
    // Year, month and day as wide as isoDate writes them come back as they
    // stand when valid, and not at all when not; so does a time of two-digit
    // hours, minutes and seconds after one blank.
    // Every imported date and time comes here: the shape "0000-00-00" or
    // "0000-00-00 00:00:00" is checked a part at a time rather than against
    // a pattern character by character.
    constexpr std::size_t DateLength = 10, DateTimeLength = 19;
    if (dateOrder != YearMonthDay || (text.size() != DateLength && text.size() != DateTimeLength))
        return false;
    const auto digits = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (!isDigit(text[i]))
                return false;
        return true;
    };
    const auto pair = [&](std::size_t at, char before) { return text[at] == before && digits(at + 1, at + 3); };
    if (!digits(0, 4) || !pair(4, '-') || !pair(7, '-'))
        return false;
    return text.size() == DateLength || (pair(10, ' ') && pair(13, ':') && pair(16, ':'));
}

bool validStandardDate(std::string_view text)
{
    if (!standsAsIsoDate(text, YearMonthDay))
        return false;
    const auto number = [&](std::size_t at, std::size_t width) {
        int value = 0;
        for (std::size_t k = at; k < at + width; ++k)
            value = value * 10 + (text[k] - '0');
        return value;
    };
    if (!validDay(number(0, 4), number(5, 2), number(8, 2)))
        return false;
    return text.size() == 10 || (number(11, 2) <= 23 && number(14, 2) <= 59 && number(17, 2) <= 59);
}

std::optional<std::int32_t> detectDateOrder(const std::vector<std::string> &values)
{
    // Year first is the written standard; then month first, then day first.
    static constexpr std::int32_t preference[] = {2, 0, 1, 3, 4, 5};
    bool anyDate = false;
    for (const std::int32_t order : preference) {
        bool readsAll = true;
        for (const std::string &value : values) {
            if (trimmed(value).empty())
                continue;
            if (!isoDate(value, order)) {
                readsAll = false;
                break;
            }
            anyDate = true;
        }
        if (readsAll && anyDate)
            return order;
    }
    return std::nullopt;
}

ImportValueKind valueKindOf(std::string_view text, char decimalSymbol)
{
    text = trimmed(text);
    if (text.empty())
        return ValueText;
    std::string_view digits = text;
    if (digits.front() == '-' || digits.front() == '+')
        digits.remove_prefix(1);
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit))
        return digits.size() <= 18 && !(digits.size() > 1 && digits.front() == '0') ? ValueInteger : ValueText;
    // A number with a power of ten (1e5, 2.5E-3), as JSON and scientific
    // tools write them, is a decimal whatever its digits.
    std::string_view mantissa = digits;
    if (const std::size_t e = digits.find_first_of("eE"); e != std::string_view::npos && e > 0) {
        std::string_view power = digits.substr(e + 1);
        if (!power.empty() && (power.front() == '-' || power.front() == '+'))
            power.remove_prefix(1);
        if (!power.empty() && power.size() <= 4 && std::all_of(power.begin(), power.end(), isDigit))
            mantissa = digits.substr(0, e);
    }
    if (mantissa.size() != digits.size() && std::all_of(mantissa.begin(), mantissa.end(), isDigit))
        return ValueDecimal;
    const std::size_t symbol = mantissa.find(decimalSymbol);
    if (symbol != std::string_view::npos && mantissa.size() > 1) {
        const std::string_view whole = mantissa.substr(0, symbol), fraction = mantissa.substr(symbol + 1);
        if (std::all_of(whole.begin(), whole.end(), isDigit) && std::all_of(fraction.begin(), fraction.end(), isDigit) &&
            !(whole.empty() && fraction.empty()))
            return ValueDecimal;
    }
    for (std::int32_t order = 0; order < std::int32_t(DateOrders.size()); ++order) {
        if (const auto iso = isoDate(text, order))
            return iso->size() > 10 ? ValueDateTime : ValueDate;
    }
    if (isoTime(text))
        return ValueTime;
    return ValueText;
}

namespace {

// A number's significant digits, without the zeros before and after them,
// and the power of ten of the last of them; parts as decimalDigitsOf splits
// a text. Nothing for zero.
struct Significant {
    std::string digits;
    long long power = 0;
};

Significant significantOf(std::string_view whole, std::string_view fraction, long long power)
{
    Significant out;
    out.digits.reserve(whole.size() + fraction.size());
    out.digits.append(whole).append(fraction);
    out.power = power - (long long)(fraction.size());
    const std::size_t first = out.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    const std::size_t last = out.digits.find_last_not_of('0');
    out.power += (long long)(out.digits.size() - 1 - last);
    out.digits = out.digits.substr(first, last - first + 1);
    return out;
}

struct NumberParts {
    std::string_view whole, fraction;
    long long power = 0;
    bool floating = false;
};

// A number's text (sign and blanks already off) split at its decimal
// symbol and its power of ten.
NumberParts partsOf(std::string_view text, char decimalSymbol)
{
    NumberParts parts;
    std::string_view mantissa = text;
    if (const std::size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
        parts.floating = true;
        mantissa = text.substr(0, e);
        std::string_view power = text.substr(e + 1);
        const bool negative = !power.empty() && power.front() == '-';
        if (!power.empty() && (power.front() == '-' || power.front() == '+'))
            power.remove_prefix(1);
        long long value = 0;
        std::from_chars(power.data(), power.data() + power.size(), value);
        parts.power = negative ? -value : value;
    }
    const std::size_t point = mantissa.find(decimalSymbol);
    parts.whole = mantissa.substr(0, point);
    if (point != std::string_view::npos)
        parts.fraction = mantissa.substr(point + 1);
    return parts;
}

// Whether the double nearest the number reads back as the same number.
bool doubleKeeps(std::string_view text, const NumberParts &parts, const Significant &significant)
{
    std::string plain;
    plain.reserve(text.size());
    plain.append(parts.whole).append(".").append(parts.fraction);
    if (parts.floating)
        plain.append("e").append(std::to_string(parts.power));
    double value = 0;
    const auto [end, failed] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (failed != std::errc() || end != plain.data() + plain.size())
        return false;
    char buffer[64];
    const auto [written, fault] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (fault != std::errc())
        return false;
    const NumberParts back = partsOf(std::string_view(buffer, std::size_t(written - buffer)), '.');
    const Significant again = significantOf(back.whole, back.fraction, back.power);
    return again.digits == significant.digits && again.power == significant.power;
}

} // namespace

DecimalDigits decimalDigitsOf(std::string_view text, char decimalSymbol)
{
    text = trimmed(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // The typing pass comes here for every number of a file, most of them
    // plain digits with at most one decimal symbol and few enough digits for
    // a double: those are counted in one look, as the general way below
    // would count them.
    if (!isDigit(decimalSymbol) && decimalSymbol != 'e' && decimalSymbol != 'E') {
        std::size_t point = std::string_view::npos, at = 0;
        for (; at < text.size(); ++at) {
            if (isDigit(text[at]))
                continue;
            if (text[at] != decimalSymbol || point != std::string_view::npos)
                break;
            point = at;
        }
        if (at == text.size()) {
            std::string_view whole = text.substr(0, point);
            const std::size_t fraction = point == std::string_view::npos ? 0 : text.size() - point - 1;
            while (!whole.empty() && whole.front() == '0')
                whole.remove_prefix(1);
            if (whole.size() + fraction <= 15) {
                DecimalDigits digits;
                digits.floating = false;
                digits.scale = int(fraction);
                digits.precision = std::max(1, int(whole.size() + fraction));
                return digits;
            }
        }
    }
    const NumberParts parts = partsOf(text, decimalSymbol);
    std::string_view whole = parts.whole;
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    // Far more digits than any column type holds: a bound on the sums.
    constexpr std::size_t MostDigits = 1 << 20;
    DecimalDigits digits;
    digits.floating = parts.floating;
    digits.scale = parts.floating ? 0 : int(std::min(parts.fraction.size(), MostDigits));
    digits.precision = std::max(1, int(std::min(whole.size(), MostDigits)) + digits.scale);
    // Fifteen significant digits always come back from a double: most
    // numbers are looked at no closer.
    if (!parts.floating && whole.size() + parts.fraction.size() <= 15)
        return digits;
    const Significant significant = significantOf(whole, parts.fraction, parts.power);
    if (parts.floating)
        digits.precision = int(std::clamp<std::size_t>(significant.digits.size(), 1, MostDigits));
    digits.doubleKeeps = significant.digits.size() <= 15 || doubleKeeps(text, parts, significant);
    return digits;
}

ImportValueKind widenKind(ImportValueKind a, ImportValueKind b)
{
    if (a == b)
        return a;
    const auto pair = [&](ImportValueKind x, ImportValueKind y) { return (a == x && b == y) || (a == y && b == x); };
    if (pair(ValueInteger, ValueDecimal))
        return ValueDecimal;
    if (pair(ValueDate, ValueDateTime))
        return ValueDateTime;
    return ValueText;
}

} // namespace korlib::importer
