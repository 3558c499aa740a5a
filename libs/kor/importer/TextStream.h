// The text of a source file read a piece at a time and turned into UTF-8 as
// it goes, so that a large file is never held whole: the same text as
// readSourceFile and toUtf8 give (ill-formed bytes as U+FFFD, a leading
// byte-order mark dropped, the same size cap), in pieces of about the
// chunk size. One stream is used by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace korlib::importer {

class TextStream {
public:
    static constexpr std::size_t DefaultChunkBytes = 1 << 20;

    // The file at path in codePage; nullptr, with the reason in error, when
    // it cannot be read, is larger than MaxSourceFileBytes, or its code page
    // cannot be read.
    static std::unique_ptr<TextStream> open(const std::string &path, std::uint32_t codePage, std::string &error,
                                            std::size_t chunkBytes = DefaultChunkBytes);
    ~TextStream();
    TextStream(const TextStream &) = delete;
    TextStream &operator=(const TextStream &) = delete;

    // Appends the next piece of text to out; false, with nothing appended,
    // at the end of the file or when it cannot be read on (failure() says
    // why).
    bool read(std::string &out);
    const std::string &failure() const { return m_failure; }
    // The bytes of the file read so far, and its size when it was opened.
    std::uint64_t bytesRead() const { return m_total; }
    std::uint64_t fileSize() const { return m_size; }

private:
    class Converter;
    TextStream() = default;
    // Appends the next bytes of the file to into; false at its end or when
    // it cannot be read on (m_failure says why).
    bool readBytes(std::string &into);

    std::FILE *m_file = nullptr;
    std::string m_path;
    std::size_t m_chunk = DefaultChunkBytes;
    std::uint32_t m_codePage = 65001;
    std::unique_ptr<Converter> m_converter; // nil for UTF-8
    std::string m_bytes;   // the piece read for the converter
    std::string m_pending; // bytes of a sequence the next piece completes
    std::uint64_t m_total = 0;
    std::uint64_t m_size = 0;
    bool m_started = false;
    bool m_ended = false;
    std::string m_failure;
};

// The first bytes of the text of path in codePage (at least limit bytes
// when the text has them, ending at a line break when the text goes on),
// for finding delimiters and sample lines; whether the whole text came in
// complete. nullopt, with the reason, when it cannot be read.
std::optional<std::string> readTextHead(const std::string &path, std::uint32_t codePage, std::size_t limit,
                                        std::string &error, bool *complete = nullptr);

// The code page a byte-order mark at the start of the file names; nullopt
// without one or when the file cannot be read.
std::optional<std::uint32_t> codePageOfFileMark(const std::string &path);

} // namespace korlib::importer
