#include "TextStream.h"

#include "SourceText.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>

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
        if (!name)
            return nullptr;
        auto made = std::unique_ptr<Converter>(new Converter);
        UErrorCode status = U_ZERO_ERROR;
        made->m_from = ucnv_open(name, &status);
        made->m_to = ucnv_open("UTF-8", &status);
        return U_SUCCESS(status) && made->m_from && made->m_to ? std::move(made) : nullptr;
    }
    ~Converter()
    {
        ucnv_close(m_from);
        ucnv_close(m_to);
    }

    // Appends bytes as UTF-8 to out; last flushes what the converters hold.
    bool convert(const std::string &bytes, std::string &out, bool last)
    {
        const char *source = bytes.data();
        const char *const sourceEnd = bytes.data() + bytes.size();
        for (;;) {
            const std::size_t had = out.size();
            out.resize(had + (std::size_t(sourceEnd - source) + m_pivot.size()) * 3 + 64);
            char *target = out.data() + had;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_convertEx(m_to, m_from, &target, out.data() + out.size(), &source, sourceEnd, m_pivot.data(),
                           &m_pivotSource, &m_pivotTarget, m_pivot.data() + m_pivot.size(), m_reset, last, &status);
            m_reset = false;
            out.resize(std::size_t(target - out.data()));
            if (status == U_BUFFER_OVERFLOW_ERROR)
                continue;
            return U_SUCCESS(status);
        }
    }

private:
    Converter() = default;
    UConverter *m_from = nullptr;
    UConverter *m_to = nullptr;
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
    return stream;
}

TextStream::~TextStream()
{
    if (m_file)
        std::fclose(m_file);
}

bool TextStream::readBytes(std::string &bytes)
{
    bytes.resize(m_chunk);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), m_file);
    bytes.resize(got);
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
    std::string text;
    std::string bytes;
    // A piece may make no text (bytes held back, the byte-order mark): read
    // on until it does.
    while (!m_ended && text.empty()) {
        const bool got = readBytes(bytes);
        if (!m_failure.empty())
            return false;
        m_ended = !got;
        if (m_converter) {
            if (!m_converter->convert(bytes, text, m_ended)) {
                m_failure = "The file could not be read in the encoding " + std::to_string(m_codePage) + ".";
                return false;
            }
        } else {
            m_pending += bytes;
            m_pending.erase(0, appendWellFormedUtf8(m_pending, m_ended, text));
        }
        if (!m_started) {
            // A byte-order mark is no part of the text: it is known to be
            // there or not once three bytes of text are in.
            m_head += text;
            text.clear();
            if (m_head.size() < ByteOrderMark.size() && !m_ended)
                continue;
            m_started = true;
            text = m_head.compare(0, ByteOrderMark.size(), ByteOrderMark) == 0 ? m_head.substr(ByteOrderMark.size())
                                                                              : std::move(m_head);
            m_head = std::string();
        }
    }
    if (text.empty())
        return false;
    out += text;
    return true;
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
