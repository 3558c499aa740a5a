// The text of a source file: read whole (up to a size cap, so that a huge
// file cannot exhaust memory) and turned into UTF-8 from its code page
// through ICU. Also the code pages this machine can read. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

namespace korlib::importer {

// Files larger than this are refused.
inline constexpr std::uint64_t MaxSourceFileBytes = 512ull * 1024 * 1024;

// The file's bytes; nullopt, with the reason in error, when it cannot be read
// or is larger than MaxSourceFileBytes.
std::optional<std::string> readSourceFile(const std::string &path, std::string &error);

// The path with the file's size and last change, to know a file read before
// unchanged; empty when it cannot be looked at.
std::string fileVersionKey(const std::string &path);

// Whether the file can be read and is not too large; why not in error.
bool sourceFileReadable(const std::string &path, std::string &error);

// bytes in codePage (a Windows code page number; 65001 UTF-8) as UTF-8;
// nullopt, with the reason in error, for a code page ICU does not know.
// Bytes that are invalid in the code page become U+FFFD; a byte-order mark
// is dropped.
std::optional<std::string> toUtf8(const std::string &bytes, std::uint32_t codePage, std::string &error);

// ICU's name of codePage; nil for a code page it is not asked to read.
const char *icuCodePageName(std::uint32_t codePage);

// An ICU converter, closed when it goes.
struct IcuConverterCloser {
    void operator()(UConverter *converter) const;
};
using IcuConverter = std::unique_ptr<UConverter, IcuConverterCloser>;
// The converter ICU knows by icuName (icuCodePageName); nil when it cannot
// be opened.
IcuConverter openIcuConverter(const char *icuName);

// Appends UTF-8 bytes to out with each ill-formed sequence as U+FFFD;
// answers how many bytes it took: all of them when last, else all but a
// sequence at their end that the bytes after them may complete.
std::size_t appendWellFormedUtf8(std::string_view bytes, bool last, std::string &out);
// Makes text from offset from on well-formed UTF-8 where it stands, as
// appendWellFormedUtf8 would write it, and moves a sequence at its end that
// the bytes after it may complete (never when last) into heldBack. A text
// that is well-formed already is only read.
void makeWellFormedUtf8(std::string &text, std::size_t from, bool last, std::string &heldBack);

// Whether ICU can read codePage.
bool canReadCodePage(std::uint32_t codePage);

struct CodePageItem {
    std::uint32_t codePage;
    std::string name; // "65001 (UTF-8)"
};
// The code pages ICU can read here, in number order.
const std::vector<CodePageItem> &readableCodePages();

// The code page a byte-order mark at the start of bytes names; nullopt
// without one.
std::optional<std::uint32_t> codePageOfByteOrderMark(const std::string &bytes);

} // namespace korlib::importer
