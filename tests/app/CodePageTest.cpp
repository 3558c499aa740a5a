/*
 * Checks the encoding, decoding, conversion, byte-order-mark detection and byte swapping declared
 * in CodePage.h against fixed expected values. Small helpers turn literals into QByteArray and
 * QString, and the tests then feed table rows through the functions and compare the results.
 * Results of encoding and conversion mostly pass through one helper that also checks the
 * terminating zero. The tests share no data; the one process-wide setting they change is the
 * locale, which a fixture saves before and puts back after its test.
 */
#include "CodePage.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <atomic>
#include <clocale>
#include <cstdint>
#include <initializer_list>
#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace std::string_view_literals;

// Readable failure output: bytes and units in hex.
void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << "bytes[" << bytes.size() << "]";
    // The cast to uchar matters where char is signed: without it 0xE9 would become a negative int
    // and print as ffffffe9. The width applies to the next output only, so it is set again for
    // each byte.
    for (char c : bytes)
        *os << ' ' << std::hex << std::setw(2) << std::setfill('0') << int(uchar(c));
}

// Both overloads have to stay in the global namespace beside QByteArray and QString. GoogleTest
// finds PrintTo through the namespace of the argument, so it would not see them inside the unnamed
// namespace below.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << "units[" << text.size() << "]";
    for (QChar c : text)
        *os << ' ' << std::hex << std::setw(4) << std::setfill('0') << int(c.unicode());
}

namespace {

// Taking std::uint8_t lets the tables write values such as 0xFF in braces, which would be a
// narrowing error for a signed char. Bytes are appended one at a time, so zeros are kept as
// content.
QByteArray bytes(std::initializer_list<std::uint8_t> values)
{
    QByteArray result;
    for (std::uint8_t v : values)
        result.append(char(v));
    return result;
}

// The length comes from the view, not from a search for a terminator, so U+0000 inside the text
// survives. That works only if the view itself was built with its full length, hence the sv suffix
// on literals that contain \0.
QString text(std::u16string_view units)
{
    return QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
}

// Results are handed to libraries as zero-terminated texts.
void expectBytes(const QByteArray &actual, const QByteArray &expected)
{
    EXPECT_EQ(actual, expected);
    // A null pointer ends this helper here, before the next line reads through it. The calling
    // test carries on with its next row.
    ASSERT_NE(actual.constData(), nullptr);
    // Reads the byte just past the content through the raw pointer, because index size() is
    // outside the range that QByteArray's own element access allows.
    EXPECT_EQ(actual.constData()[actual.size()], '\0');
}

// Stands for a code page the functions do not support. The tests expect an empty result for it,
// except when source and target are equal.
constexpr qint32 UnknownCodePage = 12345;

TEST(CodePageTest, EmptyInputGivesEmptyResultForEveryCodePage)
{
    // The list mixes the locale-dependent page, the Unicode forms, single-byte, multi-byte and
    // stateful pages and an unsupported one, so empty input is tried for each kind.
    for (qint32 codePage : {CodePageAnsi, CodePageUTF8, CodePageUTF16LE, CodePageUTF16BE, 1252, 936, 50220,
                            UnknownCodePage}) {
        SCOPED_TRACE(codePage);
        expectBytes(EncodeToCodePage(QString(), codePage), QByteArray());
        expectBytes(EncodeToCodePageCore(QString(), codePage), QByteArray());
        EXPECT_TRUE(DecodeFromCodePage(QByteArray(), codePage).isEmpty());
        EXPECT_TRUE(DecodeFromCodePageCore(QByteArray(), codePage).isEmpty());
        // The page is tried as source and then as target. For CodePageUTF8 both calls have equal
        // source and target.
        EXPECT_TRUE(ConvertCodePage(QByteArray(), codePage, CodePageUTF8).isEmpty());
        EXPECT_TRUE(ConvertCodePage(QByteArray(), CodePageUTF8, codePage).isEmpty());
    }
}

TEST(CodePageTest, EncodesToExpectedBytes)
{
    struct Case {
        const char *name;
        std::u16string_view text;
        qint32 codePage;
        QByteArray expected;
    };
    // Literals such as u"a\xD800" u"b" are split because a hex escape takes in every hex digit
    // that follows, and b is one. An unpaired surrogate becomes EF BF BD (U+FFFD) in UTF-8 but 3F,
    // a question mark, in 1252. The pair D83D DE00 is U+1F600, so 1252 gives a single 3F for it,
    // not two. In the 50220 row, 1B 24 42 switches to the two-byte set, 46 7C is the character and
    // 1B 28 42 switches back to ASCII.
    const Case cases[] = {
        {"UTF-16LE, low byte first", u"ab", 1200, bytes({0x61, 0x00, 0x62, 0x00})},
        {"UTF-16BE, high byte first", u"ab", 1201, bytes({0x00, 0x61, 0x00, 0x62})},
        {"UTF-16BE beyond Latin-1", u"é€", 1201, bytes({0x00, 0xE9, 0x20, 0xAC})},
        {"UTF-16LE keeps U+0000", u"a\0b"sv, 1200, bytes({0x61, 0x00, 0x00, 0x00, 0x62, 0x00})},
        {"UTF-8 keeps U+0000 and what follows", u"a\0b"sv, 65001, bytes({0x61, 0x00, 0x62})},
        {"UTF-8 two- and three-byte forms", u"é€", 65001, bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
        {"UTF-8 surrogate pair", u"\xD83D\xDE00", 65001, bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"UTF-8 unpaired high surrogate", u"a\xD800" u"b", 65001, bytes({0x61, 0xEF, 0xBF, 0xBD, 0x62})},
        {"UTF-8 unpaired low surrogate", u"\xDC00", 65001, bytes({0xEF, 0xBF, 0xBD})},
        {"UTF-8 high surrogate at the end", u"a\xD800", 65001, bytes({0x61, 0xEF, 0xBF, 0xBD})},
        {"UTF-8 high surrogate before a pair", u"\xD800\xD800\xDC00", 65001,
         bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x90, 0x80, 0x80})},
        {"1252", u"é€", 1252, bytes({0xE9, 0x80})},
        {"1252 lacks a CJK character", u"a中b", 1252, bytes({0x61, 0x3F, 0x62})},
        {"1252 unpaired surrogate", u"a\xDC00" u"b", 1252, bytes({0x61, 0x3F, 0x62})},
        {"1252 surrogate pair is one character", u"\xD83D\xDE00", 1252, bytes({0x3F})},
        {"936", u"中", 936, bytes({0xD6, 0xD0})},
        {"932", u"日本", 932, bytes({0x93, 0xFA, 0x96, 0x7B})},
        {"20127 US-ASCII", u"aé", 20127, bytes({0x61, 0x3F})},
        {"28591 Latin-1", u"é", 28591, bytes({0xE9})},
        {"28605 Latin-9", u"€", 28605, bytes({0xA4})},
        {"20866 KOI8-R", u"Ж", 20866, bytes({0xF6})},
        {"54936 GB18030", u"€", 54936, bytes({0xA2, 0xE3})},
        {"50220 ends in the initial shift state", u"日", 50220,
         bytes({0x1B, 0x24, 0x42, 0x46, 0x7C, 0x1B, 0x28, 0x42})},
        {"unknown code page", u"ab", UnknownCodePage, QByteArray()},
        {"negative code page", u"ab", -1, QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectBytes(EncodeToCodePage(text(c.text), c.codePage), c.expected);
    }
}

TEST(CodePageTest, DecodesToExpectedText)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        qint32 codePage;
        std::u16string_view expected;
    };
    // The number of U+FFFD units is part of the expectation. E4 B8 62 gives one, because E4 B8 is
    // a valid start cut short, and the 62 is still read as b. ED A0 80 gives three, because A0 may
    // not follow ED, so each byte fails by itself; F4 90 80 80 gives four in the same way. A
    // leading EF BB BF is ordinary content and comes out as U+FEFF.
    const Case cases[] = {
        {"UTF-16LE", bytes({0x61, 0x00, 0x62, 0x00}), 1200, u"ab"},
        {"UTF-16LE drops an odd last byte", bytes({0x61, 0x00, 0x62}), 1200, u"a"},
        {"UTF-16BE drops an odd last byte", bytes({0x00, 0x61, 0x00}), 1201, u"a"},
        {"UTF-16LE keeps U+0000", bytes({0x00, 0x00, 0x41, 0x00}), 1200, u"\0A"sv},
        {"UTF-16BE surrogate pair", bytes({0xD8, 0x3D, 0xDE, 0x00}), 1201, u"\xD83D\xDE00"},
        {"UTF-8 keeps a leading BOM", bytes({0xEF, 0xBB, 0xBF, 0x61}), 65001, u"\xFEFF" u"a"},
        {"UTF-8 BOM alone", bytes({0xEF, 0xBB, 0xBF}), 65001, u"\xFEFF"},
        {"UTF-8 reads past a zero byte", bytes({0x61, 0x00, 0x62}), 65001, u"a\0b"sv},
        {"UTF-8 four-byte form", bytes({0xF0, 0x9F, 0x98, 0x80}), 65001, u"\xD83D\xDE00"},
        {"UTF-8 invalid byte", bytes({0x61, 0xFF, 0x62}), 65001, u"a\xFFFD" u"b"},
        {"UTF-8 truncated character", bytes({0xE4, 0xB8, 0x62}), 65001, u"\xFFFD" u"b"},
        {"UTF-8 truncated at the end", bytes({0x61, 0xE4, 0xB8}), 65001, u"a\xFFFD"},
        {"UTF-8 overlong form", bytes({0xC0, 0xAF}), 65001, u"\xFFFD\xFFFD"},
        {"UTF-8 encoded surrogate", bytes({0xED, 0xA0, 0x80}), 65001, u"\xFFFD\xFFFD\xFFFD"},
        {"UTF-8 above U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), 65001, u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"1252", bytes({0xE9, 0x80}), 1252, u"é€"},
        {"936", bytes({0xD6, 0xD0}), 936, u"中"},
        {"936 invalid byte, then ASCII again", bytes({0xD6, 0xD0, 0xFF, 0x41}), 936, u"中\xFFFD" u"A"},
        {"936 lead byte at the end", bytes({0x41, 0xD6}), 936, u"A\xFFFD"},
        {"50220 stateful", bytes({0x1B, 0x24, 0x42, 0x46, 0x7C, 0x1B, 0x28, 0x42}), 50220, u"日"},
        {"unknown code page", bytes({0x61, 0x62}), UnknownCodePage, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeFromCodePage(c.bytes, c.codePage), text(c.expected));
    }
}

TEST(CodePageTest, RoundTripsTextTheCodePageCanHold)
{
    struct Case {
        qint32 codePage;
        std::u16string_view text;
    };
    // Holds a zero unit, characters of two and three UTF-8 bytes and a surrogate pair. Only pages
    // that cover all of Unicode can return it unchanged, so the 1252, 936 and 932 rows have texts
    // of their own.
    const std::u16string_view everything = u"a\0é€中\xD83D\xDE00"sv;
    const Case cases[] = {
        {1252, u"Café € 100"}, {936, u"中文 abc"}, {932, u"日本語 ｶﾀｶﾅ"}, {54936, everything},
        {65001, everything},   {1200, everything},  {1201, everything},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codePage);
        const QString original = text(c.text);
        // Each direction pairs a Core function with its counterpart without the suffix, so the two
        // variants must agree on the bytes as well as restore the text.
        EXPECT_EQ(DecodeFromCodePageCore(EncodeToCodePage(original, c.codePage), c.codePage), original);
        EXPECT_EQ(DecodeFromCodePage(EncodeToCodePageCore(original, c.codePage), c.codePage), original);
    }
}

TEST(CodePageTest, ConvertsBetweenCodePages)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        qint32 source;
        qint32 target;
        QByteArray expected;
    };
    // None of this is well-formed UTF-8 apart from the zero byte. Getting it back unchanged shows
    // that equal pages bypass decoding, which would have put U+FFFD in place of the bad bytes.
    const QByteArray invalidUtf8 = bytes({0xFF, 0xFE, 0xC0, 0x00, 0x80});
    // Different pages go through text: E9 80 in 1252 is é€, which UTF-8 writes as C3 A9 E2 82 AC.
    // An unknown page on either side then gives an empty result, whereas the same unknown page on
    // both sides returns the input.
    const Case cases[] = {
        {"equal pages keep invalid UTF-8", invalidUtf8, 65001, 65001, invalidUtf8},
        {"equal pages keep invalid GBK", bytes({0xD6, 0xFF}), 936, 936, bytes({0xD6, 0xFF})},
        {"equal unknown pages are not checked", bytes({0x61}), UnknownCodePage, UnknownCodePage, bytes({0x61})},
        {"1252 to UTF-8", bytes({0xE9, 0x80}), 1252, 65001, bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
        {"UTF-8 to UTF-16LE", bytes({0xC3, 0xA9}), 65001, 1200, bytes({0xE9, 0x00})},
        {"UTF-16LE to UTF-16BE", bytes({0x61, 0x00, 0x62, 0x00}), 1200, 1201, bytes({0x00, 0x61, 0x00, 0x62})},
        {"936 to 1252 uses the default character", bytes({0xD6, 0xD0}), 936, 1252, bytes({0x3F})},
        {"unknown source", bytes({0x61}), UnknownCodePage, 65001, QByteArray()},
        {"unknown target", bytes({0x61}), 65001, UnknownCodePage, QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectBytes(ConvertCodePage(c.bytes, c.source, c.target), c.expected);
    }
}

// Code page 0 follows the charset of the current locale; the fixture restores
// the locale the test found.
class AnsiCodePageTest : public ::testing::Test
{
protected:
    // A null locale argument only queries the setting. The returned string may be overwritten by a
    // later setlocale call, so it is copied.
    void SetUp() override { m_saved = std::setlocale(LC_ALL, nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(AnsiCodePageTest, FollowsTheLocaleCharset)
{
    struct Case {
        const char *locale;
        std::u16string_view text;
        QByteArray encoded;
        // Holds an a followed by a byte the charset cannot decode: E9 is outside ASCII, and C3
        // lacks its second byte in UTF-8. Every row can therefore share one expected text.
        QByteArray undecodable;
    };
    const Case cases[] = {
        {"C", u"aé", bytes({0x61, 0x3F}), bytes({0x61, 0xE9})},
        // A UTF-8 locale behaves like 65001, unpaired surrogates included.
        {"C.UTF-8", u"é\xD800", bytes({0xC3, 0xA9, 0xEF, 0xBF, 0xBD}), bytes({0x61, 0xC3})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // setlocale returns null and changes nothing if the locale is missing. The skip leaves the
        // whole test, so rows after a missing locale do not run; TearDown still does.
        if (!std::setlocale(LC_ALL, c.locale))
            GTEST_SKIP() << "locale " << c.locale << " is not installed";
        expectBytes(EncodeToCodePage(text(c.text), CodePageAnsi), c.encoded);
        EXPECT_EQ(DecodeFromCodePage(c.undecodable, CodePageAnsi), QStringLiteral(u"a\xFFFD"));
    }
}

TEST(CodePageTest, DetectsByteOrderMarkWithoutMovingTheStream)
{
    struct Case {
        const char *name;
        QByteArray content;
        qint64 start;
        quint8 expected;
    };
    // The start column shows that detection looks at the bytes from the current position, not from
    // the beginning of the stream: FF FE 61 read from 1 has no mark. FF FE followed by 00 00 is
    // still reported as UTF-16LE.
    const Case cases[] = {
        {"empty stream", QByteArray(), 0, StreamBOMNone},
        {"one byte", bytes({0xFF}), 0, StreamBOMNone},
        {"UTF-16LE mark alone", bytes({0xFF, 0xFE}), 0, StreamBOMUTF16LE},
        {"UTF-32LE mark reads as UTF-16LE", bytes({0xFF, 0xFE, 0x00, 0x00}), 0, StreamBOMUTF16LE},
        {"UTF-16BE mark", bytes({0xFE, 0xFF, 0x00, 0x41}), 0, StreamBOMUTF16BE},
        {"UTF-8 mark alone", bytes({0xEF, 0xBB, 0xBF}), 0, StreamBOMUTF8},
        {"UTF-8 mark before text", bytes({0xEF, 0xBB, 0xBF, 0x61}), 0, StreamBOMUTF8},
        {"two bytes of the UTF-8 mark", bytes({0xEF, 0xBB}), 0, StreamBOMNone},
        {"no mark", bytes({0x61, 0x62, 0x63}), 0, StreamBOMNone},
        {"UTF-16LE mark after the start", bytes({0x61, 0x62, 0xFF, 0xFE}), 2, StreamBOMUTF16LE},
        {"UTF-8 mark after the start", bytes({0x61, 0xEF, 0xBB, 0xBF}), 1, StreamBOMUTF8},
        {"only EF BB remain", bytes({0x61, 0x62, 0xEF, 0xBB}), 2, StreamBOMNone},
        {"mark behind the position", bytes({0xFF, 0xFE, 0x61}), 1, StreamBOMNone},
        {"at the end", bytes({0xFF, 0xFE}), 2, StreamBOMNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer needs a non-const array and keeps a pointer to it, so the copy is declared first
        // and outlives the stream.
        QByteArray content = c.content;
        QBuffer stream(&content);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        ASSERT_TRUE(stream.seek(c.start));
        EXPECT_EQ(DetectStreamBOM(stream), c.expected);
        // The position must be unchanged whatever was found, including when fewer bytes remain
        // than a mark needs.
        EXPECT_EQ(stream.pos(), c.start);
    }
}

TEST(CodePageTest, SwapsUnitsUpToTheFirstZero)
{
    struct Case {
        std::vector<char16_t> units;
        std::vector<char16_t> expected;
    };
    // Every row needs a zero unit, since the function gets only a pointer and stops there. In the
    // first row 0041 becomes 4100, while 0042 after the zero stays as it was.
    const Case cases[] = {
        {{0x0041, 0x0000, 0x0042}, {0x4100, 0x0000, 0x0042}},
        {{0x1234, 0xFEFF, 0x00FF, 0x0000}, {0x3412, 0xFFFE, 0xFF00, 0x0000}},
        {{0x0000, 0x0041}, {0x0000, 0x0041}},
    };
    for (const Case &c : cases) {
        std::vector<char16_t> units = c.units;
        SwapUTF16ByteOrder(units.data());
        EXPECT_EQ(units, c.expected);
    }
}

TEST(CodePageTest, ConvertsConcurrentlyWithoutSharedState)
{
    const QString chinese = QStringLiteral(u"中文 abc");
    const QString japanese = QStringLiteral(u"日本");
    const QString mixed = text(u"a\0é\xD83D\xDE00"sv);
    // Atomic because all the threads may increment it at once.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The threads use the strings and the counter by reference, so they must be joined before
        // these locals go out of scope.
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // An iteration adds at most one mismatch, as the first failing round trip skips
                // the others. Page 50220 is included because its encoding carries a shift state,
                // which would mix up results if calls shared it.
                if (DecodeFromCodePage(EncodeToCodePage(chinese, 936), 936) != chinese
                    || DecodeFromCodePage(EncodeToCodePage(japanese, 50220), 50220) != japanese
                    || DecodeFromCodePage(EncodeToCodePage(mixed, 65001), 65001) != mixed)
                    ++mismatches;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
