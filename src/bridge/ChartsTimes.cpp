#include "ChartsTimes.h"

#include <QDateTime>

QString FormatLastUpdateTime(qint64 seconds)
{
    if (seconds == 0)
        return QStringLiteral("--");
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
