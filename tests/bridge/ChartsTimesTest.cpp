#include "ChartsTimes.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(ChartsTimes, NeverLoadedShowsTwoDashes) { EXPECT_EQ(FormatLastUpdateTime(0), QStringLiteral("--")); }

TEST(ChartsTimes, LoadedTimeReadsBackAsTheSameLocalSecond)
{
    for (qint64 seconds : {qint64(1), qint64(-86400), qint64(1765700000)}) {
        const QString text = FormatLastUpdateTime(seconds);
        ASSERT_EQ(text.size(), 19) << text.toStdString();
        const QDateTime back = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(back.isValid()) << text.toStdString();
        EXPECT_EQ(back.toSecsSinceEpoch(), seconds) << text.toStdString();
    }
}
