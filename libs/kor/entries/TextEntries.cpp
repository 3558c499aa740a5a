// Text services: JSON beautifying, escaping, identifier quoting and string
// encryption. They keep no state, so the context is not consulted.
#include "KorEntryDecls.h"

#include "store/KorText.h"
#include "store/ObjectTree.h"
#include "text/Escaping.h"
#include "text/Identifiers.h"
#include "text/JsonBeautifier.h"
#include "text/StringEncryption.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// The counted bytes the program passed; nullopt for a negative count or a
// nil address with bytes to read.
std::optional<std::string_view> bytesOf(const char *data, std::int64_t length)
{
    if (length < 0 || (!data && length > 0))
        return std::nullopt;
    return data ? std::string_view(data, static_cast<std::size_t>(length)) : std::string_view();
}

// Hands the answer out through out: a text of the library, or nil.
void answer(char **out, const std::optional<std::string> &text)
{
    if (out)
        *out = text ? korlib::handOutText(*text) : nullptr;
}

template <class Work> void answerFor(const char *data, std::int64_t length, char **out, Work work)
{
    const std::optional<std::string_view> bytes = bytesOf(data, length);
    answer(out, bytes ? std::optional<std::string>(work(*bytes)) : std::nullopt);
}

} // namespace

extern "C" ZBool kor_jsonBeautify(void *, const char *data, std::int64_t length, char **beautified)
{
    const std::optional<std::string_view> bytes = bytesOf(data, length);
    const std::optional<std::string> text = bytes ? korlib::beautifyJson(*bytes) : std::nullopt;
    answer(beautified, text);
    return text.has_value();
}

extern "C" void kor_escapeStr(void *, const char *text, std::int64_t length, std::uint32_t connType, char **escaped)
{
    answerFor(text, length, escaped, [&](std::string_view t) { return korlib::escapeString(t, connType); });
}

extern "C" void kor_unescapeStr(void *, const char *text, std::int64_t length, std::uint32_t connType,
                                char **unescaped)
{
    answerFor(text, length, unescaped, [&](std::string_view t) { return korlib::unescapeString(t, connType); });
}

// The literal does not depend on a session's settings, so connSession is
// not consulted.
extern "C" void kor_escapeBytea(void *, const char *data, std::int64_t length, void *, std::uint32_t connType,
                                char **literal)
{
    answerFor(data, length, literal, [&](std::string_view d) { return korlib::byteArrayLiteral(d, connType); });
}

extern "C" void kor_formatIdentifier(void *, const char *identifier, std::int64_t length, std::uint32_t connType,
                                     std::int32_t serverVersion, char **formatted)
{
    answerFor(identifier, length, formatted,
              [&](std::string_view i) { return korlib::formatIdentifier(i, connType, serverVersion); });
}

extern "C" void kor_smartFormatIdentifier(void *, const char *identifier, std::int64_t length,
                                          std::uint32_t connType, std::int32_t serverVersion, char **formatted)
{
    answerFor(identifier, length, formatted,
              [&](std::string_view i) { return korlib::smartFormatIdentifier(i, connType, serverVersion); });
}

// A holder tells the connection type and server version to quote for: those
// of the connection at or above it. The answer is nil for a holder under no
// connection.
extern "C" void kor_smartFormatIdentifierWithHolder(void *, const char *identifier, std::int64_t length,
                                                    void *holder, char **formatted)
{
    const korlib::ConnectionFacts facts = holder ? korlib::tree::connectionOf(holder)
                                                       : korlib::ConnectionFacts{};
    if (facts.connType == 0) {
        answer(formatted, std::nullopt);
        return;
    }
    answerFor(identifier, length, formatted, [&](std::string_view i) {
        return korlib::smartFormatIdentifier(i, facts.connType, facts.serverVersion);
    });
}

extern "C" void kor_unformatIdentifier(void *, const char *identifier, std::int64_t length, std::uint32_t connType,
                                       std::int32_t serverVersion, char **unformatted)
{
    answerFor(identifier, length, unformatted,
              [&](std::string_view i) { return korlib::unformatIdentifier(i, connType, serverVersion); });
}

extern "C" void kor_encryptStr(void *, const char *plain, char **encrypted)
{
    answer(encrypted, plain ? korlib::encryptString(plain) : std::nullopt);
}
