// The run of usage events in progress, as the usage-data viewer reads it
// from the statistics library: its events by name and its counts.
#pragma once

#include "libpell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace usagerun {

inline QJsonObject readJson(const QByteArray &bytes) { return QJsonDocument::fromJson(bytes).object(); }

inline QStringList eventNames(const QJsonObject &run)
{
    QStringList names;
    for (const QJsonValue &event : run.value(QStringLiteral("events")).toArray())
        names << event.toObject().value(QStringLiteral("name")).toString();
    return names;
}

inline QJsonObject currentRun()
{
    void *records = pell::statObtainCurrentData();
    const char *label = nullptr;
    const char *data = nullptr;
    pell::statDataItem(records, 0, &label, &data);
    const QJsonObject run = readJson(QByteArray(data));
    pell::statFreeData(records);
    return run;
}

} // namespace usagerun
