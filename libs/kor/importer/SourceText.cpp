#include "SourceText.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace korlib::importer {

namespace {

// The code pages users choose from, with the names they know them by.
struct KnownCodePage {
    std::uint32_t codePage;
    const char *name;
    const char *icuName;
};
constexpr KnownCodePage KnownCodePages[] = {
    {437, "OEM United States", "ibm-437"},
    {850, "Western European (DOS)", "ibm-850"},
    {866, "Cyrillic (DOS)", "ibm-866"},
    {874, "Thai (Windows)", "windows-874"},
    {932, "Japanese (Shift-JIS)", "windows-31j"},
    {936, "Chinese Simplified (GBK)", "windows-936"},
    {949, "Korean", "windows-949"},
    {950, "Chinese Traditional (Big5)", "windows-950"},
    {1200, "Unicode (UTF-16LE)", "UTF-16LE"},
    {1201, "Unicode (UTF-16BE)", "UTF-16BE"},
    {1250, "Central European (Windows)", "windows-1250"},
    {1251, "Cyrillic (Windows)", "windows-1251"},
    {1252, "Western European (Windows)", "windows-1252"},
    {1253, "Greek (Windows)", "windows-1253"},
    {1254, "Turkish (Windows)", "windows-1254"},
    {1255, "Hebrew (Windows)", "windows-1255"},
    {1256, "Arabic (Windows)", "windows-1256"},
    {1257, "Baltic (Windows)", "windows-1257"},
    {1258, "Vietnamese (Windows)", "windows-1258"},
    {20127, "US-ASCII", "US-ASCII"},
    {20866, "Cyrillic (KOI8-R)", "KOI8-R"},
    {28591, "Western European (ISO)", "ISO-8859-1"},
    {28592, "Central European (ISO)", "ISO-8859-2"},
    {28595, "Cyrillic (ISO)", "ISO-8859-5"},
    {28597, "Greek (ISO)", "ISO-8859-7"},
    {28605, "Latin 9 (ISO)", "ISO-8859-15"},
    {50220, "Japanese (JIS)", "ISO-2022-JP"},
    {51932, "Japanese (EUC)", "EUC-JP"},
    {54936, "Chinese Simplified (GB18030)", "GB18030"},
    {65001, "Unicode (UTF-8)", "UTF-8"},
};

IcuConverter openConverter(std::uint32_t codePage)
{
    const char *name = icuCodePageName(codePage);
    return name ? openIcuConverter(name) : nullptr;
}

// How many of bytes are well-formed UTF-8 from their start: up to the first
// ill-formed sequence, or (not last) to a sequence at their end that the
// bytes after them may complete.
std::size_t wellFormedUtf8Prefix(std::string_view bytes, bool last)
{
    const auto *units = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const std::int64_t length = std::int64_t(bytes.size());
    // A sequence that starts closer to the end than the longest one (four
    // bytes) may be completed by the bytes after them.
    const std::int64_t decided = last ? length : std::max<std::int64_t>(length - 3, 0);
    std::int64_t at = 0;
    while (at < decided) {
        // Most text is ASCII: eight bytes at a time while none has its high bit.
        while (at + 8 <= decided) {
            std::uint64_t word;
            std::memcpy(&word, units + at, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            at += 8;
        }
        if (at >= decided)
            break;
        // The letters beyond ASCII of most texts take two bytes: a lead from
        // C2 to DF and one continuation byte are always well formed.
        if (units[at] >= 0xC2 && units[at] <= 0xDF && at + 1 < length && (units[at + 1] & 0xC0) == 0x80) {
            at += 2;
            continue;
        }
        const std::int64_t begin = at;
        UChar32 c;
        U8_NEXT(units, at, length, c);
        if (c < 0)
            return std::size_t(begin);
    }
    return std::size_t(at);
}

// The text of UTF-8 bytes without a byte-order mark, each ill-formed
// sequence (stray or truncated bytes, encoded surrogates, overlong forms)
// as U+FFFD, as a byte invalid in any other code page is.
std::string wellFormedUtf8(const std::string &bytes)
{
    const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string out;
    appendWellFormedUtf8(std::string_view(bytes).substr(start), true, out);
    return out;
}

} // namespace

const char *icuCodePageName(std::uint32_t codePage)
{
    for (const KnownCodePage &known : KnownCodePages)
        if (known.codePage == codePage)
            return known.icuName;
    return nullptr;
}

void IcuConverterCloser::operator()(UConverter *converter) const { ucnv_close(converter); }

IcuConverter openIcuConverter(const char *icuName)
{
    UErrorCode status = U_ZERO_ERROR;
    IcuConverter converter(ucnv_open(icuName, &status));
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

void makeWellFormedUtf8(std::string &text, std::size_t from, bool last, std::string &heldBack)
{
    heldBack.clear();
    const std::size_t good = from + wellFormedUtf8Prefix(std::string_view(text).substr(from), last);
    if (good == text.size())
        return;
    // An ill-formed sequence, or one the next bytes may complete: the rest
    // is written again from there.
    heldBack.assign(text, good);
    text.resize(good);
    heldBack.erase(0, appendWellFormedUtf8(heldBack, last, text));
}

std::size_t appendWellFormedUtf8(std::string_view bytes, bool last, std::string &out)
{
    const auto *units = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const std::int64_t length = std::int64_t(bytes.size());
    // A sequence that starts closer to the end than the longest one (four
    // bytes) may be completed by the bytes after them.
    const std::int64_t decided = last ? length : std::max<std::int64_t>(length - 3, 0);
    std::int64_t copied = 0; // bytes before this are in out already
    std::int64_t at = 0;
    out.reserve(out.size() + bytes.size());
    while (at < decided) {
        const std::int64_t begin = at;
        UChar32 c;
        U8_NEXT(units, at, length, c);
        if (c >= 0)
            continue;
        out.append(bytes.data() + copied, std::size_t(begin - copied));
        out.append("\xEF\xBF\xBD");
        copied = at;
    }
    out.append(bytes.data() + copied, std::size_t(at - copied));
    return std::size_t(at);
}

bool sourceFileReadable(const std::string &path, std::string &error)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code || !std::filesystem::is_regular_file(path, code) || !std::ifstream(path, std::ios::binary)) {
        error = "The file \"" + path + "\" cannot be read.";
        return false;
    }
    if (size > MaxSourceFileBytes) {
        error = "The file \"" + path + "\" is larger than " + std::to_string(MaxSourceFileBytes / (1024 * 1024)) +
                " MB and cannot be imported.";
        return false;
    }
    return true;
}

std::string fileVersionKey(const std::string &path)
{
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    if (code)
        return {};
    const auto changed = std::filesystem::last_write_time(path, code);
    if (code)
        return {};
    return path + '\n' + std::to_string(size) + '\n' + std::to_string(changed.time_since_epoch().count());
}

std::optional<std::string> readSourceFile(const std::string &path, std::string &error)
{
    if (!sourceFileReadable(path, error))
        return std::nullopt;
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::size_t(size), '\0');
    if (!in || !in.read(bytes.data(), std::streamsize(size))) {
        error = "The file \"" + path + "\" cannot be read.";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint32_t> codePageOfByteOrderMark(const std::string &bytes)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return 65001;
    if (bytes.compare(0, 2, "\xFF\xFE") == 0)
        return 1200;
    if (bytes.compare(0, 2, "\xFE\xFF") == 0)
        return 1201;
    return std::nullopt;
}

std::optional<std::string> toUtf8(const std::string &bytes, std::uint32_t codePage, std::string &error)
{
    if (codePage == 65001)
        return wellFormedUtf8(bytes);
    IcuConverter from = openConverter(codePage);
    if (!from) {
        error = "The encoding " + std::to_string(codePage) + " cannot be read.";
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::string out(bytes.size() * 3 + 16, '\0');
    status = U_ZERO_ERROR;
    const std::int32_t length =
        ucnv_convert("UTF-8", ucnv_getName(from.get(), &status), out.data(), std::int32_t(out.size()), bytes.data(),
                     std::int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) {
        error = "The file could not be read in the encoding " + std::to_string(codePage) + ".";
        return std::nullopt;
    }
    out.resize(std::size_t(length));
    // A byte-order mark of the source is no part of the text.
    if (out.compare(0, 3, "\xEF\xBB\xBF") == 0)
        out.erase(0, 3);
    return out;
}

bool canReadCodePage(std::uint32_t codePage) { return codePage == 65001 || openConverter(codePage) != nullptr; }

const std::vector<CodePageItem> &readableCodePages()
{
    static const std::vector<CodePageItem> items = [] {
        std::vector<CodePageItem> made;
        for (const KnownCodePage &known : KnownCodePages)
            if (canReadCodePage(known.codePage))
                made.push_back({known.codePage, std::to_string(known.codePage) + " (" + known.name + ")"});
        return made;
    }();
    return items;
}

} // namespace korlib::importer
