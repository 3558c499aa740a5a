// Script files in the code pages a user's editor may save them in.
#include "AggregationPipelineScriptFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AggregationPipelineScriptFile, UTF8AndBothUTF16OrdersReadAsTheSameScript)
{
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
        const QByteArray bytes = c.bom + QByteArray(QStringEncoder(c.encoding)(script));
        EXPECT_EQ(DetectBOM(bytes), c.detected) << c.name;
        QFile file(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QString error;
        EXPECT_EQ(ReadPipelineScriptFile(file.fileName(), error).value_or(QString()), script) << c.name;
    }
}

TEST(AggregationPipelineScriptFile, AFileOverTheCapOrMissingIsRefusedWithAReason)
{
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big.js")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(MaxPipelineScriptFileBytes + 1, ' '));
    big.close();
    QString error;
    EXPECT_FALSE(ReadPipelineScriptFile(big.fileName(), error).has_value());
    EXPECT_EQ(error, "The file is too large for a pipeline script.");
    error.clear();
    EXPECT_FALSE(ReadPipelineScriptFile(dir.filePath(QStringLiteral("none.js")), error).has_value());
    EXPECT_FALSE(error.isEmpty());
}
