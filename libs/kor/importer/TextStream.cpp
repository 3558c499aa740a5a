#include "TextStream.h"

#include "SourceText.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace korlib::importer {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// A code page other than UTF-8 turned into UTF-8 by ICU a piece at a time,
// with the converters' state (a character split between pieces) kept
// between the pieces.
class TextStream::Converter {
public:
    static std::unique_ptr<Converter> open(std::uint32_t codePage)
    {
        const char *name = icuCodePageName(codePage);
        IcuConverter from = name ? openIcuConverter(name) : nullptr;
        IcuConverter to = from ? openIcuConverter("UTF-8") : nullptr;
        if (!to)
            return nullptr;
        auto made = std::unique_ptr<Converter>(new Converter);
        made->m_from = std::move(from);
        made->m_to = std::move(to);
        return made;
    }

    // Appends bytes as UTF-8 to out; last flushes what the converters hold.
    bool convert(std::string_view bytes, std::string &out, bool last)
    {
        const char *source = bytes.data();
        const char *const sourceEnd = bytes.data() + bytes.size();
        for (;;) {
            const std::size_t had = out.size();
            out.resize(had + (std::size_t(sourceEnd - source) + m_pivot.size()) * 3 + 64);
            char *target = out.data() + had;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_convertEx(m_to.get(), m_from.get(), &target, out.data() + out.size(), &source, sourceEnd,
                           m_pivot.data(), &m_pivotSource, &m_pivotTarget, m_pivot.data() + m_pivot.size(), m_reset,
                           last, &status);
            m_reset = false;
            out.resize(std::size_t(target - out.data()));
            if (status == U_BUFFER_OVERFLOW_ERROR)
                continue;
            return U_SUCCESS(status);
        }
    }

private:
    Converter() = default;
    IcuConverter m_from;
    IcuConverter m_to;
    std::array<UChar, 4096> m_pivot{};
    UChar *m_pivotSource = m_pivot.data();
    UChar *m_pivotTarget = m_pivot.data();
    bool m_reset = true;
};

std::unique_ptr<TextStream> TextStream::open(const std::string &path, std::uint32_t codePage, std::string &error,
                                             std::size_t chunkBytes)
{
    if (!sourceFileReadable(path, error))
        return nullptr;
    std::unique_ptr<TextStream> stream(new TextStream);
    stream->m_path = path;
    stream->m_chunk = std::max<std::size_t>(chunkBytes, 1);
    stream->m_codePage = codePage;
    if (codePage != 65001) {
        stream->m_converter = Converter::open(codePage);
        if (!stream->m_converter) {
            error = "The encoding " + std::to_string(codePage) + " cannot be read.";
            return nullptr;
        }
    }
    stream->m_file = std::fopen(path.c_str(), "rb");
    if (!stream->m_file) {
        error = "The file \"" + path + "\" cannot be read.";
        return nullptr;
    }
    std::error_code code;
    stream->m_size = std::filesystem::file_size(path, code);
    return stream;
}

TextStream::~TextStream()
{
    if (m_file)
        std::fclose(m_file);
}

bool TextStream::readBytes(std::string &into)
{
    const std::size_t had = into.size();
    into.resize(had + m_chunk);
    const std::size_t got = std::fread(into.data() + had, 1, m_chunk, m_file);
    into.resize(had + got);
    if (std::ferror(m_file)) {
        m_failure = "The file \"" + m_path + "\" cannot be read.";
        return false;
    }
    m_total += got;
    // The file may have grown since it was looked at.
    if (m_total > MaxSourceFileBytes) {
        m_failure = "The file \"" + m_path + "\" is larger than " + std::to_string(MaxSourceFileBytes / (1024 * 1024)) +
                    " MB and cannot be imported.";
        return false;
    }
    return got > 0;
}

bool TextStream::read(std::string &out)
{
    const std::size_t had = out.size();
    // A piece may make no text (bytes held back, a byte-order mark that was
    // all of it), and the text's first bytes say whether it starts with a
    // byte-order mark: read on until there is text, and text enough to know.
    while (!m_ended && (out.size() == had || !m_started)) {
        bool got = false;
        if (m_converter) {
            m_bytes.clear();
            got = readBytes(m_bytes);
            m_ended = m_failure.empty() && !got;
            if (m_failure.empty() && !m_converter->convert(m_bytes, out, m_ended))
                m_failure = "The file could not be read in the encoding " + std::to_string(m_codePage) + ".";
        } else {
            // UTF-8 is read straight into out and checked where it stands;
            // the bytes of a sequence the piece before cut go first.
            const std::size_t from = out.size();
            out += m_pending;
            got = readBytes(out);
            m_ended = m_failure.empty() && !got;
            if (m_failure.empty())
                makeWellFormedUtf8(out, from, m_ended, m_pending);
        }
        if (!m_failure.empty()) {
            out.resize(had);
            return false;
        }
        if (!m_started && (out.size() - had >= ByteOrderMark.size() || m_ended)) {
            m_started = true;
            // A byte-order mark is no part of the text.
            if (std::string_view(out).substr(had, ByteOrderMark.size()) == ByteOrderMark)
                out.erase(had, ByteOrderMark.size());
        }
    }
    return out.size() > had;
}

std::optional<std::string> readTextHead(const std::string &path, std::uint32_t codePage, std::size_t limit,
                                        std::string &error, bool *complete)
{
    const std::unique_ptr<TextStream> stream = TextStream::open(path, codePage, error);
    if (!stream)
        return std::nullopt;
    std::string text;
    bool more = true;
    while (text.size() < limit && (more = stream->read(text))) {
    }
    if (!stream->failure().empty()) {
        error = stream->failure();
        return std::nullopt;
    }
    if (more) {
        // The text goes on: the head ends with its last whole line.
        if (const std::size_t feed = text.rfind('\n'); feed != std::string::npos)
            text.resize(feed + 1);
        else if (const std::size_t ret = text.rfind('\r'); ret != std::string::npos && ret + 1 < text.size())
            text.resize(ret + 1);
    }
    if (complete)
        *complete = !more;
    return text;
}

std::optional<std::uint32_t> codePageOfFileMark(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string start(3, '\0');
    start.resize(std::fread(start.data(), 1, start.size(), file));
    std::fclose(file);
    return codePageOfByteOrderMark(start);
}

} // namespace korlib::importer
