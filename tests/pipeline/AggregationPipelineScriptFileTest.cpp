// Script files in the code pages a user's editor may save them in.
#include "AggregationPipelineScriptFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Each row writes the same script with its mark, then checks both steps: DetectBOM must name the
// mark (0 none, 1 little-endian, 2 big-endian, 3 UTF-8), and the reader must return the script
// without it.
TEST(AggregationPipelineScriptFile, UTF8AndBothUTF16OrdersReadAsTheSameScript)
{
    // The "ø" makes the encodings differ in more than zero bytes: it is C3 B8 in UTF-8 and the
    // single unit 00F8 in UTF-16.
    const QString script = QStringLiteral("db.orders.aggregate([{$match: {city: 'Tromsø'}}, {$limit: 2}])");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *name;
        QByteArray bom;
        QStringConverter::Encoding encoding;
        int detected;
    } cases[] = {
        {"plain.js", {}, QStringConverter::Utf8, 0},
        {"bom8.js", QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8, 3},
        {"le.js", QByteArray("\xFF\xFE"), QStringConverter::Utf16LE, 1},
        {"be.js", QByteArray("\xFE\xFF"), QStringConverter::Utf16BE, 2},
    };
    for (const auto &c : cases) {
        // QStringEncoder writes no byte-order mark unless asked to, so the row's own bytes are the
        // only mark in the file.
        const QByteArray bytes = c.bom + QByteArray(QStringEncoder(c.encoding)(script));
        EXPECT_EQ(DetectBOM(bytes), c.detected) << c.name;
        QFile file(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QString error;
        // A refusal becomes an empty string here, which cannot equal the script, so it fails as a
        // mismatch instead of reading an empty optional.
        EXPECT_EQ(ReadPipelineScriptFile(file.fileName(), error).value_or(QString()), script) << c.name;
    }
}

TEST(AggregationPipelineScriptFile, AFileOverTheCapOrMissingIsRefusedWithAReason)
{
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big.js")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the cap is the smallest size that must be refused. Spaces are valid text, so
    // only the size can be the reason.
    big.write(QByteArray(MaxPipelineScriptFileBytes + 1, ' '));
    big.close();
    QString error;
    EXPECT_FALSE(ReadPipelineScriptFile(big.fileName(), error).has_value());
    EXPECT_EQ(error, "The file is too large for a pipeline script.");
    // The message left from the large file would otherwise satisfy the last check by itself.
    error.clear();
    EXPECT_FALSE(ReadPipelineScriptFile(dir.filePath(QStringLiteral("none.js")), error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// Bytes that are no text in the file's code page are refused with a reason,
// whatever byte-order mark leads them.
TEST(AggregationPipelineScriptFile, BytesThatAreNoTextAreRefused)
{
    QTemporaryDir dir;
    // The rows break in different ways: a byte that cannot start a UTF-8 sequence, a lead byte cut
    // off at the end, half a surrogate pair in either byte order, an odd byte count in UTF-16, a
    // surrogate encoded as UTF-8, and a "/" encoded in two bytes instead of one.
    const struct {
        const char *name;
        // The UTF-16 rows pass their length because they hold zero bytes; without it QByteArray
        // would stop at the first one.
        QByteArray bytes;
    } cases[] = {
        {"latin1.js", QByteArray("db.orders.aggregate([{$match: {city: 'Troms\xF8'}}])")},
        {"bom8-broken.js", QByteArray("\xEF\xBB\xBF[{$limit: 1}]\xC3")},
        {"le-lone-surrogate.js", QByteArray("\xFF\xFE[\x00\x00\xD8]\x00", 8)},
        {"be-lone-low-surrogate.js", QByteArray("\xFE\xFF\x00[\xDC\x00\x00]", 8)},
        {"le-odd-last-byte.js", QByteArray("\xFF\xFE[\x00]\x00\x20", 7)},
        {"utf8-encoded-surrogate.js", QByteArray("[{$limit: 1}]\xED\xA0\x80")},
        {"utf8-overlong-slash.js", QByteArray("[{$limit: 1}]\xC0\xAF")},
    };
    for (const auto &c : cases) {
        QFile file(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QString error;
        EXPECT_FALSE(ReadPipelineScriptFile(file.fileName(), error).has_value()) << c.name;
        // The reason must name the accepted encodings, which tells this refusal from the one for
        // size.
        EXPECT_TRUE(error.contains(QStringLiteral("UTF-8 or UTF-16"))) << c.name << " " << error.toStdString();
    }
}

// U+FFFD is a character like any other: a script that holds it, in any of the
// encodings, is read as it stands.
TEST(AggregationPipelineScriptFile, AReplacementCharacterWrittenInTheScriptIsText)
{
    // Qt's decoders also put U+FFFD in place of bytes they cannot decode, so looking for it in the
    // decoded text would wrongly refuse this script; bad input has to be told from the decoder's
    // state or the bytes.
    const QString script = QStringLiteral("db.orders.aggregate([{$match: {name: '\uFFFD'}}])");
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bom;
        QStringConverter::Encoding encoding;
    } cases[] = {
        {"plain.js", {}, QStringConverter::Utf8},
        {"bom8.js", QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8},
        {"le.js", QByteArray("\xFF\xFE"), QStringConverter::Utf16LE},
        {"be.js", QByteArray("\xFE\xFF"), QStringConverter::Utf16BE},
    };
    for (const auto &c : cases) {
        QFile file(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bom + QByteArray(QStringEncoder(c.encoding)(script)));
        file.close();
        QString error;
        EXPECT_EQ(ReadPipelineScriptFile(file.fileName(), error).value_or(QString()), script)
            << c.name << " " << error.toStdString();
        // Success must leave the error untouched or empty, not only return the text.
        EXPECT_TRUE(error.isEmpty()) << c.name;
    }
}
