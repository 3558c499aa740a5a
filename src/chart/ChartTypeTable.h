// The chart types a chart may take: Int32 codes 0 .. 22, each with the
// picture of its button in the chart-type strip and its caption, which the
// button shows as its hint.
#pragma once

#include <QString>
#include <QtGlobal>

struct TChartTypeEntry {
    qint32 Code;
    const char *Picture;
    // The localized caption.
    QString Caption() const;
    const QString *CaptionText;
};

inline constexpr qint32 ChartTypeCount = 23;
inline constexpr qint32 ChartTypeTreemap = 15;

// nil for a code outside 0 .. 22.
const TChartTypeEntry *FindChartTypeEntry(qint32 code);
