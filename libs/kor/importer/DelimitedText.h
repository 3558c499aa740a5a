// Reading delimited and fixed-width text: finding a file's record and field
// delimiters, splitting it into records and fields (a qualified field keeps
// delimiters and line breaks of its own), and guessing what kind of value
// each column holds. Functions over UTF-8 text, held whole or read from a
// stream; any thread.
#pragma once

#include "KorImportProperties.h"
#include "TextStream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::importer {

// No source gives more columns than this: a table that wide is no table a
// database takes, and a source that claims it (a line of a million
// delimiters, say) is refused before it takes memory for them.
inline constexpr std::size_t MaxImportColumns = 4096;

// One field as read: its text with the qualifiers taken off, and whether it
// was qualified (an unqualified empty field is a NULL).
struct Field {
    std::string text;
    bool qualified = false;
    bool isNull() const { return !qualified && text.empty(); }
};
using Record = std::vector<Field>;

// Whether a record is a blank line: one unqualified empty field.
inline bool isBlank(const Record &record) { return record.size() == 1 && record[0].isNull(); }

// Delimiters, sample lines and fixed-width breaks are found in the first
// this many bytes of a text (readTextHead), however large the file.
inline constexpr std::size_t SampleTextBytes = 1 << 20;

struct TextLayout {
    std::string recordDelimiter = "\r\n";
    // 0 for fixed width.
    char fieldDelimiter = ',';
    // 0 for none.
    char qualifier = '"';
    // Fixed width: the positions (characters from the line start) where a
    // field ends, rising.
    std::vector<int> breaks;
};

// The first record delimiter outside a qualified field: "\r\n", "\n" or
// "\r"; "\r\n" for a text without one.
std::string detectRecordDelimiter(std::string_view text, char qualifier);
korimport::ImportRecordDelimiter recordDelimiterItem(std::string_view delimiter);
std::string recordDelimiterText(std::int32_t item);

// The delimiter among tab, semicolon, comma and pipe that splits the first
// records of text most evenly into the most fields (outside qualified
// fields); fallback when none splits them.
char detectFieldDelimiter(std::string_view text, std::string_view recordDelimiter, char qualifier, char fallback);
korimport::ImportFieldDelimiter fieldDelimiterItem(char delimiter);
// The character of a field-delimiter item; symbol for FieldOther (its first
// character, 0 when empty).
char fieldDelimiterChar(std::int32_t item, std::string_view symbol);

// Where a qualifier opens that no qualifier closes.
struct OpenQualifier {
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // in characters, from 1
};

// Splits text into records one at a time: a text held whole, or the text
// of a stream, of which it holds only the records it is in (a qualified
// field that spans lines is read on to its close however far that is).
class RecordReader {
public:
    // Whether a reader of a stream tells the line of a qualifier that no
    // qualifier closes (openQualifier()): it then counts the lines of the
    // text it forgets, which a reader that only wants the records need not.
    enum class OpenQualifierSpot { Untold, Told };

    RecordReader(std::string_view text, TextLayout layout);
    RecordReader(std::unique_ptr<TextStream> stream, TextLayout layout,
                 OpenQualifierSpot spot = OpenQualifierSpot::Told);
    ~RecordReader();
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;
    // The next record; false at the end of the text, or at a record that
    // cannot be read (failure() says why).
    bool next(Record &record);
    // Passes over the next record as next() reads it, without keeping its
    // fields; blank says whether it is a blank line (one unqualified empty
    // field).
    bool skip(bool &blank);
    // The raw line text of the record last read, until the next call.
    std::string_view lastLine() const { return m_lastLine; }
    // Why next() answered false before the end of the text (a record with
    // more than MaxImportColumns fields, a stream that cannot be read on),
    // fit to show; empty otherwise.
    const std::string &failure() const { return m_failure; }
    // Where a qualifier opened that no qualifier closes, so that its field
    // ran on to the end of the text and swallowed the lines after it (or
    // that only a stray qualifier lines later, with text right after it,
    // seemed to close);
    // nullopt while every qualified field is closed, and always for a
    // reader of a stream made with OpenQualifierSpot::Untold.
    const std::optional<OpenQualifier> &openQualifier() const { return m_openQualifier; }
    // How many bytes of the stream's file the records read so far took: the
    // text's own count for UTF-8, in proportion for other code pages.
    std::uint64_t sourceBytesRead() const;

private:
    bool read(Record *record, bool &blank);
    bool nextDelimited(Record *record, bool &blank);
    bool nextFixed(Record &record);
    bool tooWide(std::size_t fields);
    void markRunStops();
    OpenQualifier spotAt(std::size_t offset) const;
    // Reads the next piece of the stream onto the text; false at its end.
    bool more();
    // Whether the text reaches end, reading on as needed.
    bool reaches(std::size_t end);
    // Forgets the text before the next record, once there is enough of it.
    void forgetRead();

    std::string_view m_text;
    TextLayout m_layout;
    std::size_t m_pos = 0;
    std::string_view m_lastLine;
    std::string m_failure;
    std::optional<OpenQualifier> m_openQualifier;
    std::size_t m_records = 0;
    // The characters that end a run of a field's text outside qualifiers:
    // the field delimiter, the first of the record delimiter, the qualifier.
    std::array<bool, 256> m_runStops{};
    // Stream: the text from the record being read on, the bytes of text
    // forgotten before it, and (when told) the record delimiters in them.
    std::unique_ptr<TextStream> m_stream;
    std::string m_buffer;
    std::uint64_t m_forgotten = 0;
    bool m_spotsOpenQualifier = true;
    std::size_t m_linesForgotten = 0;
    // The file's bytes the stream had read when it ended.
    std::uint64_t m_streamBytes = 0;
};

// Where text, read with layout to its end, opens a qualifier that no
// qualifier closes; nullopt when every qualified field is closed.
std::optional<OpenQualifier> openQualifierIn(std::string_view text, const TextLayout &layout);
std::optional<OpenQualifier> openQualifierIn(std::unique_ptr<TextStream> stream, const TextLayout &layout);
// The same for the file at path in codePage, whose text starts with head
// (the whole text when complete); nullopt too when it cannot be read.
std::optional<OpenQualifier> openQualifierInFile(const std::string &path, std::uint32_t codePage,
                                                 std::string_view head, bool complete, const TextLayout &layout);
// What the user is told of such a qualifier in the file named fileName.
std::string openQualifierWarning(const OpenQualifier &spot, const std::string &fileName);
// sample (lines of the text from its first) with a line under the line of
// spot that points at the qualifier, or a last line that names its line
// when the sample does not reach it.
std::string markedSample(const std::vector<std::string> &sample, const OpenQualifier &spot);

// The first count lines (records of the layout's record delimiter, not
// split into fields).
std::vector<std::string> sampleLines(std::string_view text, std::string_view recordDelimiter, std::size_t count);

// Where the fields of fixed-width lines end: the columns at which every
// sample line has a blank and the next character is not a blank, rising.
std::vector<int> detectFixedWidthBreaks(const std::vector<std::string> &lines);

// The kind of value a text holds: integer, decimal (with decimalSymbol),
// date, date and time, time, or text.
korimport::ImportValueKind valueKindOf(std::string_view text, char decimalSymbol);

// The digits of the numbers of a column: precision digits in all, scale of
// them after the point. Floating numbers (with a power of ten, or a binary
// float's own) count their significant digits and have no fixed scale.
// doubleKeeps says whether a double reads back as each value: a double
// holds any 15 significant digits, and some numbers of 16 and 17.
struct DecimalDigits {
    int precision = 0;
    int scale = 0;
    bool floating = true;
    bool doubleKeeps = true;
};
// The digits of a number's text (an integer, or a decimal as valueKindOf
// takes it, with decimalSymbol).
DecimalDigits decimalDigitsOf(std::string_view text, char decimalSymbol);
// The digits that hold the numbers of both. Inline: the typing pass widens
// a column's digits by every number in it.
inline DecimalDigits widerDigits(const DecimalDigits &a, const DecimalDigits &b)
{
    DecimalDigits wider;
    wider.floating = a.floating || b.floating;
    wider.doubleKeeps = a.doubleKeeps && b.doubleKeeps;
    wider.scale = std::max(a.scale, b.scale);
    wider.precision = std::max(a.precision - a.scale, b.precision - b.scale) + wider.scale;
    return wider;
}
// The kind that holds every value of a column: kinds that differ widen
// (integer to decimal, date to date-time) or fall back to text.
korimport::ImportValueKind widenKind(korimport::ImportValueKind a, korimport::ImportValueKind b);

// The date order (TCMDateOrder) that reads every sample date, preferring
// year first, then month first; nullopt when no date is among them.
std::optional<std::int32_t> detectDateOrder(const std::vector<std::string> &values);

// A date (or date and time) written in dateOrder with any of '-', '/', '.'
// between its parts, as "YYYY-MM-DD" (with " HH:MM:SS" when it has a time);
// nullopt when it is no valid date in that order. Two-digit years are
// 19xx from 50 up, else 20xx.
std::optional<std::string> isoDate(std::string_view text, std::int32_t dateOrder);
// Whether isoDate(text, dateOrder) gives text itself or nothing, so that a
// date read for the target can stand as it is: a year-first order and text
// of exactly "YYYY-MM-DD", with " HH:MM:SS" or not, as most files write
// their dates. False says nothing: isoDate tells.
bool standsAsIsoDate(std::string_view text, std::int32_t dateOrder);
// Whether text is a valid date in that standard form, "YYYY-MM-DD" with
// " HH:MM:SS" or not: what standsAsIsoDate says of its shape, and a day the
// month has and a time of the day. Read a digit at a time, for a pass over
// every value of a file.
bool validStandardDate(std::string_view text);

} // namespace korlib::importer
