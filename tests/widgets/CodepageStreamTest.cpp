/*
 * Checks a read-only stream that turns text in some source encoding into UTF-8 while it is read.
 * Each test puts encoded bytes in a memory stream, lays a TCPStream over it and compares what
 * comes out with the expected UTF-8 bytes. The source stream is declared first, so it outlives the
 * one reading from it. Positions count bytes of the converted output, not of the source.
 */
#include "CodepageStream.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Some lines of text with characters outside Latin-1, long enough for several
// blocks.
QString sampleText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("db.orders.find({ line: %1, name: \"Zoë – €\" })\r\n").arg(i);
    return text;
}

// Writes the byte order mark and then each 16-bit unit by hand, so the bytes do not depend on the
// order of the machine running the test.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

// Reads up to the first result of 0 or less. The chunk size varies between callers, so that reads
// end at different places, also inside a character.
QByteArray readAll(TCPStream &stream, qint64 chunk = 1000)
{
    QByteArray result;
    QByteArray buffer(chunk, '\0');
    for (;;) {
        const qint64 read = stream.Read(buffer.data(), chunk);
        if (read <= 0)
            break;
        result.append(buffer.constData(), read);
    }
    return result;
}

TEST(CodepageStream, LittleAndBigEndianGiveTheSameUtf8WithoutTheMark)
{
    // A line has 45 characters plus the digits of its number, 145890 in all: two full blocks and
    // part of a third.
    const QString text = sampleText(3000); // more than one block of 64 Ki characters
    TMemoryStream little(utf16(text, false));
    TMemoryStream big(utf16(text, true));
    TCPStream fromLittle(&little, 0, 65001);
    TCPStream fromBig(&big, 0, 65001);
    EXPECT_EQ(fromLittle.StreamEncoding(), seUnicode);
    EXPECT_EQ(fromBig.StreamEncoding(), seUnicodeBigEndian);
    const QByteArray expected = text.toUtf8();
    EXPECT_EQ(readAll(fromLittle), expected);
    EXPECT_EQ(readAll(fromBig), expected);
    EXPECT_GT(fromLittle.MappingCount(), 2) << "the text went through in several blocks";
}

TEST(CodepageStream, SeekingBackReadsTheSameBytesAgain)
{
    const QString text = sampleText(3000);
    TMemoryStream source(utf16(text, false));
    TCPStream stream(&source, 0, 65001);
    const QByteArray first = readAll(stream, 4096);
    // A seek by 0 from the current position moves nothing and reports where the stream is, here
    // the end of the output.
    EXPECT_EQ(stream.Seek(0, soCurrent), first.size());
    EXPECT_EQ(stream.Seek(0, soBeginning), 0);
    EXPECT_EQ(readAll(stream, 777), first);
    // Back into the middle: the nearest block start is used.
    EXPECT_EQ(stream.Seek(100000, soBeginning), 100000);
    EXPECT_EQ(readAll(stream, 333), first.mid(100000));
    // The read before ended at the end of the text, so this steps back to its last 10 bytes.
    EXPECT_EQ(stream.Seek(-10, soCurrent), first.size() - 10);
    EXPECT_EQ(readAll(stream), first.right(10));
}

TEST(CodepageStream, AnsiAndUtf8SourcesWithoutALineBreak)
{
    TMemoryStream latin(QByteArray("caf\xE9 cr\xE8me"));
    TCPStream fromLatin(&latin, 28591, 65001); // ISO 8859-1, through iconv
    EXPECT_EQ(fromLatin.StreamEncoding(), seAnsi);
    EXPECT_EQ(QString::fromUtf8(readAll(fromLatin)), QStringLiteral("café crème"));

    // The three bytes in front are the UTF-8 mark. They decide the encoding and must not appear in
    // the output.
    TMemoryStream utf8(QByteArray("\xEF\xBB\xBFZo\xC3\xAB"));
    TCPStream fromUtf8(&utf8, 0, 65001);
    EXPECT_EQ(fromUtf8.StreamEncoding(), seUTF8);
    EXPECT_EQ(readAll(fromUtf8), QByteArray("Zo\xC3\xAB"));
}

TEST(CodepageStream, ForwardSeeksEndSeeksAndWritesAreRefused)
{
    TMemoryStream source(utf16(QStringLiteral("0123456789abcdef"), false));
    TCPStream stream(&source, 0, 65001);
    char buffer[5];
    ASSERT_EQ(stream.Read(buffer, 5), 5);
    // Gives the text of the error, or "no error" when the call went through, so a missing
    // exception fails the comparison too.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const std::runtime_error &error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // The stream is at 5 after the read, so both 10 from the start and 1 from here lie ahead.
    EXPECT_EQ(message([&] { stream.Seek(10, soBeginning); }), "TCPStream does not support Seek forward");
    EXPECT_EQ(message([&] { stream.Seek(1, soCurrent); }), "TCPStream does not support Seek forward");
    EXPECT_EQ(message([&] { stream.Seek(0, soEnd); }), "TCPStream does not support Seek with Origin soEnd");
    EXPECT_EQ(message([&] { stream.Write("x", 1); }), "TCPStream is readonly");
    // 5 - 50 would be -45. The seeks refused above must not have broken the stream for this one.
    EXPECT_EQ(stream.Seek(-50, soCurrent), 0) << "a position below 0 becomes 0";
}

} // namespace
