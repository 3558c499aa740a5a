#include "CodePage.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <strings.h>

#include <iconv.h>
#include <langinfo.h>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// QString keeps its units in host order; iconv must be told which that is, and
// the plain "UTF-16" name would add a byte-order mark.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char *HostUTF16 = "UTF-16LE";
#else
constexpr const char *HostUTF16 = "UTF-16BE";
#endif

const char16_t *unitsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.constData());
}

// ---- UTF-8 -----------------------------------------------------------------
// QString::toUtf8 writes '?' for an unpaired surrogate and QString::fromUtf8
// drops a leading byte-order mark, so UTF-8 is converted here.

// Calls visit(code point) for every character of the units; an unpaired
// surrogate counts as U+FFFD.
template <typename Visit>
void forEachUTF16CodePoint(const char16_t *units, qsizetype count, Visit visit)
{
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < count && QChar::isLowSurrogate(units[i + 1])) {
            visit(QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            visit(ReplacementCharacter);
        } else {
            visit(char32_t(unit));
        }
    }
}

// Calls visit(code point) for every character of the UTF-8 bytes. Ill-formed
// input gives one U+FFFD per maximal subpart (the longest start of a
// well-formed sequence): a truncated character costs one replacement, and the
// byte that broke it is read again as the start of the next character.
template <typename Visit>
void forEachUTF8CodePoint(const uchar *bytes, qsizetype count, Visit visit)
{
    qsizetype i = 0;
    while (i < count) {
        const uchar lead = bytes[i++];
        if (lead < 0x80) {
            visit(char32_t(lead));
            continue;
        }
        int trailCount;
        char32_t codePoint;
        // The first trail byte's range excludes overlong forms, surrogates
        // and values above U+10FFFF.
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailCount = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailCount = 2;
            codePoint = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailCount = 3;
            codePoint = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            visit(ReplacementCharacter);
            continue;
        }
        bool complete = true;
        for (int k = 0; k < trailCount; ++k) {
            if (i >= count || bytes[i] < low || bytes[i] > high) {
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
            ++i;
            low = 0x80;
            high = 0xBF;
        }
        visit(complete ? codePoint : ReplacementCharacter);
    }
}

qsizetype utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

char *putUTF8(char32_t codePoint, char *out)
{
    if (codePoint < 0x80) {
        *out++ = char(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = char(0xC0 | (codePoint >> 6));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = char(0xE0 | (codePoint >> 12));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = char(0xF0 | (codePoint >> 18));
        *out++ = char(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = char(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = char(0x80 | (codePoint & 0x3F));
    }
    return out;
}

QByteArray encodeUTF8(const QString &text)
{
    const char16_t *units = unitsOf(text);
    qsizetype size = 0;
    forEachUTF16CodePoint(units, text.size(), [&](char32_t cp) { size += utf8Length(cp); });
    QByteArray result(size, Qt::Uninitialized);
    char *out = result.data();
    forEachUTF16CodePoint(units, text.size(), [&](char32_t cp) { out = putUTF8(cp, out); });
    return result;
}

QString decodeUTF8(const QByteArray &bytes)
{
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    // Plain ASCII, the usual cell text, widens in one pass.
    if (std::all_of(in, in + bytes.size(), [](uchar c) { return c < 0x80; }))
        return QString::fromLatin1(bytes);
    qsizetype size = 0;
    forEachUTF8CodePoint(in, bytes.size(), [&](char32_t cp) { size += QChar::requiresSurrogates(cp) ? 2 : 1; });
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    forEachUTF8CodePoint(in, bytes.size(), [&](char32_t cp) {
        if (QChar::requiresSurrogates(cp)) {
            *out++ = QChar(QChar::highSurrogate(cp));
            *out++ = QChar(QChar::lowSurrogate(cp));
        } else {
            *out++ = QChar(char16_t(cp));
        }
    });
    return result;
}

// ---- Other code pages: iconv -------------------------------------------------

bool localeCharsetIsUTF8()
{
    const char *codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

// Code page 0 stands for the locale's charset; a UTF-8 locale takes the
// UTF-8 branch so that both behave alike.
qint32 effectiveCodePage(qint32 codePage)
{
    return codePage == CodePageAnsi && localeCharsetIsUTF8() ? CodePageUTF8 : codePage;
}

// The iconv name of a platform code page. Most are "CP<n>" in glibc; these
// are the ones it knows under another name.
struct IconvName {
    char text[32];
};

IconvName iconvName(qint32 codePage)
{
    IconvName name{};
    const char *fixed = nullptr;
    switch (codePage) {
    case CodePageAnsi: fixed = nl_langinfo(CODESET); break;
    case 10000: fixed = "MACINTOSH"; break;
    case 20127: fixed = "ASCII"; break;
    case 20866: fixed = "KOI8-R"; break;
    case 20932: fixed = "EUC-JP"; break;
    case 20936: fixed = "GB2312"; break;
    case 21866: fixed = "KOI8-U"; break;
    case 50220: fixed = "ISO-2022-JP"; break;
    case 50225: fixed = "ISO-2022-KR"; break;
    case 51932: fixed = "EUC-JP"; break;
    case 51949: fixed = "EUC-KR"; break;
    case 54936: fixed = "GB18030"; break;
    case 65000: fixed = "UTF-7"; break;
    default: break;
    }
    if (fixed)
        std::snprintf(name.text, sizeof name.text, "%s", fixed);
    else if (codePage >= 28591 && codePage <= 28606)
        std::snprintf(name.text, sizeof name.text, "ISO-8859-%d", int(codePage - 28590));
    else
        std::snprintf(name.text, sizeof name.text, "CP%d", int(codePage));
    return name;
}

class IconvHandle
{
public:
    IconvHandle(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (isValid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;

    bool isValid() const { return m_cd != iconv_t(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Takes iconv's output. Without a destination it only counts, through a small
// scratch buffer, which is how a conversion is sized before its result is
// allocated; with one it fills exactly the counted capacity.
class IconvOutput
{
public:
    IconvOutput(iconv_t cd, char *dest, size_t capacity) : m_cd(cd), m_dest(dest), m_capacity(capacity)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial shift state
    }

    // Converts what it can. Returns 0 when all input is used, otherwise the
    // errno iconv stopped with, the input then pointing at the offending bytes.
    int convert(const char **in, size_t *inLeft) { return run(const_cast<char **>(in), inLeft); }

    // Writes what a stateful encoding needs to return to its initial state.
    int finish() { return run(nullptr, nullptr); }

    // Output that does not come from iconv (a replacement character).
    bool put(const void *bytes, size_t count)
    {
        if (m_dest) {
            if (m_capacity - m_size < count)
                return false;
            std::memcpy(m_dest + m_size, bytes, count);
        }
        m_size += count;
        return true;
    }

    size_t size() const { return m_size; }

private:
    int run(char **in, size_t *inLeft)
    {
        for (;;) {
            char *out = m_dest ? m_dest + m_size : m_scratch;
            size_t outLeft = m_dest ? m_capacity - m_size : sizeof m_scratch;
            const size_t before = outLeft;
            const size_t status = iconv(m_cd, in, inLeft, &out, &outLeft);
            const int error = status == size_t(-1) ? errno : 0;
            m_size += before - outLeft;
            if (error == E2BIG && !m_dest)
                continue; // scratch full: counted, go on
            return error;
        }
    }

    iconv_t m_cd;
    char *m_dest;
    size_t m_capacity;
    size_t m_size = 0;
    char m_scratch[256];
};

bool isSkippableError(int error)
{
    // EILSEQ: invalid or unmappable input; EINVAL: incomplete input at the end.
    return error == EILSEQ || error == EINVAL;
}

// Encodes the units; a character the target lacks becomes the target's
// default character, produced by converting '?' through the same descriptor
// so that stateful encodings stay consistent. No value means iconv failed.
std::optional<size_t> encodeWithIconv(iconv_t cd, const char16_t *units, size_t count, char *dest, size_t capacity)
{
    IconvOutput output(cd, dest, capacity);
    const char *in = reinterpret_cast<const char *>(units);
    size_t inLeft = count * sizeof(char16_t);
    while (inLeft > 0) {
        const int error = output.convert(&in, &inLeft);
        if (error == 0)
            break;
        if (!isSkippableError(error))
            return std::nullopt;
        // One character is skipped: a surrogate pair as a whole, anything else
        // (including an unpaired surrogate) as one unit.
        const auto *at = reinterpret_cast<const char16_t *>(in);
        const size_t unitsLeft = inLeft / sizeof(char16_t);
        const size_t skip = unitsLeft >= 2 && QChar::isHighSurrogate(at[0]) && QChar::isLowSurrogate(at[1]) ? 2 : 1;
        in += skip * sizeof(char16_t);
        inLeft -= std::min(inLeft, skip * sizeof(char16_t));
        const char16_t defaultCharacter = u'?';
        const char *replacement = reinterpret_cast<const char *>(&defaultCharacter);
        size_t replacementLeft = sizeof defaultCharacter;
        // A code page without '?' simply drops the character.
        const int replacementError = output.convert(&replacement, &replacementLeft);
        if (replacementError != 0 && !isSkippableError(replacementError))
            return std::nullopt;
    }
    if (output.finish() != 0)
        return std::nullopt;
    return output.size();
}

// Decodes bytes into host-order UTF-16; every byte iconv cannot take becomes
// U+FFFD and decoding goes on with the next byte. No value means iconv failed.
std::optional<size_t> decodeWithIconv(iconv_t cd, const char *bytes, size_t count, char *dest, size_t capacity)
{
    IconvOutput output(cd, dest, capacity);
    const char *in = bytes;
    size_t inLeft = count;
    while (inLeft > 0) {
        const int error = output.convert(&in, &inLeft);
        if (error == 0)
            break;
        if (!isSkippableError(error))
            return std::nullopt;
        const char16_t replacement = char16_t(ReplacementCharacter);
        if (!output.put(&replacement, sizeof replacement))
            return std::nullopt;
        ++in;
        --inLeft;
    }
    if (output.finish() != 0)
        return std::nullopt;
    return output.size();
}

QByteArray encodeWithIconv(const QString &text, qint32 codePage)
{
    const IconvHandle cd(iconvName(codePage).text, HostUTF16);
    if (!cd.isValid())
        return {};
    const char16_t *units = unitsOf(text);
    const size_t count = size_t(text.size());
    const std::optional<size_t> size = encodeWithIconv(cd.get(), units, count, nullptr, 0);
    if (!size || *size == 0)
        return {};
    QByteArray result(qsizetype(*size), Qt::Uninitialized);
    const std::optional<size_t> written = encodeWithIconv(cd.get(), units, count, result.data(), *size);
    if (!written)
        return {};
    result.truncate(qsizetype(*written));
    return result;
}

QString decodeWithIconv(const QByteArray &bytes, qint32 codePage)
{
    const IconvHandle cd(HostUTF16, iconvName(codePage).text);
    if (!cd.isValid())
        return {};
    const size_t count = size_t(bytes.size());
    const std::optional<size_t> size = decodeWithIconv(cd.get(), bytes.constData(), count, nullptr, 0);
    if (!size || *size == 0)
        return {};
    QString result(qsizetype(*size / sizeof(char16_t)), Qt::Uninitialized);
    const std::optional<size_t> written =
            decodeWithIconv(cd.get(), bytes.constData(), count, reinterpret_cast<char *>(result.data()), *size);
    if (!written)
        return {};
    result.truncate(qsizetype(*written / sizeof(char16_t)));
    return result;
}

// Reads up to count bytes and seeks back by the number actually read.
qint64 peekBytes(QIODevice &stream, uchar *buffer, qint64 count)
{
    const qint64 got = stream.read(reinterpret_cast<char *>(buffer), count);
    if (got > 0)
        stream.seek(stream.pos() - got);
    return got;
}

} // namespace

QByteArray EncodeToCodePage(const QString &text, qint32 codePage)
{
    return EncodeToCodePageCore(text, codePage);
}

QByteArray EncodeToCodePageCore(const QString &text, qint32 codePage)
{
    if (text.isEmpty())
        return {};
    const qsizetype count = text.size();
    switch (effectiveCodePage(codePage)) {
    case CodePageUTF8:
        return encodeUTF8(text);
    case CodePageUTF16LE: {
        QByteArray result(count * 2, Qt::Uninitialized);
        qToLittleEndian<quint16>(text.constData(), count, result.data());
        return result;
    }
    case CodePageUTF16BE: {
        QByteArray result(count * 2, Qt::Uninitialized);
        qToBigEndian<quint16>(text.constData(), count, result.data());
        return result;
    }
    default:
        return encodeWithIconv(text, codePage);
    }
}

QString DecodeFromCodePage(const QByteArray &bytes, qint32 codePage)
{
    return DecodeFromCodePageCore(bytes, codePage);
}

QString DecodeFromCodePageCore(const QByteArray &bytes, qint32 codePage)
{
    if (bytes.isEmpty())
        return {};
    const qsizetype count = bytes.size() / 2; // an odd last byte is dropped
    switch (effectiveCodePage(codePage)) {
    case CodePageUTF8:
        return decodeUTF8(bytes);
    case CodePageUTF16LE: {
        QString result(count, Qt::Uninitialized);
        qFromLittleEndian<quint16>(bytes.constData(), count, result.data());
        return result;
    }
    case CodePageUTF16BE: {
        QString result(count, Qt::Uninitialized);
        qFromBigEndian<quint16>(bytes.constData(), count, result.data());
        return result;
    }
    default:
        return decodeWithIconv(bytes, codePage);
    }
}

QByteArray ConvertCodePage(const QByteArray &bytes, qint32 sourceCodePage, qint32 targetCodePage)
{
    if (sourceCodePage == targetCodePage)
        return bytes;
    return EncodeToCodePage(DecodeFromCodePage(bytes, sourceCodePage), targetCodePage);
}

quint8 DetectStreamBOM(QIODevice &stream)
{
    const qint64 remaining = stream.size() - stream.pos();
    if (remaining < 2)
        return StreamBOMNone;
    uchar head[3];
    if (peekBytes(stream, head, 2) == 2) {
        if (head[0] == 0xFF && head[1] == 0xFE)
            return StreamBOMUTF16LE;
        if (head[0] == 0xFE && head[1] == 0xFF)
            return StreamBOMUTF16BE;
    }
    if (remaining >= 3 && peekBytes(stream, head, 3) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return StreamBOMUTF8;
    return StreamBOMNone;
}

void SwapUTF16ByteOrder(char16_t *units)
{
    if (!units)
        return;
    for (; *units != 0; ++units)
        *units = char16_t((*units << 8) | (*units >> 8));
}
