// A delimited or fixed-width text file given to the import: its code page
// from a byte-order mark, its record and field delimiters found, its sample
// lines and an unclosed qualifier marked, then its rows read as delimited
// fields and again at the fixed-width breaks its sample lines show, with
// the kind of value each field holds guessed.
#include "ImportReading.h"
#include "importer/SourceText.h"

namespace {

using namespace korlib::importer;

const char *readAndGuess(const std::string &path, const FileReadSettings &settings)
{
    std::string error;
    const std::unique_ptr<RowSource> rows = openFileTable(path, settings, error);
    if (!rows)
        return zelmora::fuzz::openedOrRefused(nullptr, error);
    std::vector<std::string> dates;
    const auto guess = [&](const Row &row) {
        for (const std::optional<std::string> &value : row)
            if (value) {
                const korimport::ImportValueKind kind = valueKindOf(*value, '.');
                widenKind(kind, korimport::ValueInteger);
                if (kind == korimport::ValueDate || kind == korimport::ValueDateTime)
                    dates.push_back(*value);
            }
    };
    if (const char *broken = zelmora::fuzz::readWholeTable(*rows, guess))
        return broken;
    if (const std::optional<std::int32_t> order = detectDateOrder(dates))
        for (const std::string &date : dates)
            isoDate(date, *order);
    return nullptr;
}

} // namespace

ZELMORA_FUZZ_TARGET(import_delimited, 65536)
{
    const std::string path = zelmora::fuzz::writeScratchFile(".csv", data, size).toStdString();
    std::string error;
    const std::optional<std::string> bytes = readSourceFile(path, error);
    ZELMORA_FUZZ_CHECK(bytes, "a small file could not be read");
    FileReadSettings settings;
    settings.codePage = codePageOfByteOrderMark(*bytes).value_or(65001);
    const std::optional<std::string> text = toUtf8(*bytes, settings.codePage, error);
    ZELMORA_FUZZ_CHECK(text, "a text in a code page its byte-order mark names could not be read");

    TextLayout &layout = settings.layout;
    layout.recordDelimiter = detectRecordDelimiter(*text, layout.qualifier);
    layout.fieldDelimiter = detectFieldDelimiter(*text, layout.recordDelimiter, layout.qualifier, ',');
    const std::vector<std::string> sample = sampleLines(*text, layout.recordDelimiter, 20);
    if (const std::optional<OpenQualifier> spot = openQualifierIn(*text, layout)) {
        openQualifierWarning(*spot, "source.csv");
        markedSample(sample, *spot);
    }
    const char *broken = readAndGuess(path, settings);
    ZELMORA_FUZZ_CHECK(!broken, broken);

    layout.fieldDelimiter = 0;
    layout.breaks = detectFixedWidthBreaks(sample);
    settings.fieldNameRow = 0;
    settings.firstDataRow = 1;
    broken = readAndGuess(path, settings);
    ZELMORA_FUZZ_CHECK(!broken, broken);
    return 0;
}
