#include "TabbedPreviewText.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QStringView>

void SetTabbedPreviewText(QPlainTextEdit *memo, const QString &text)
{
    const QFontMetricsF metrics(memo->font());
    // A preview holds a few lines only; a cell is measured up to a length
    // that still fits a screen, so that one huge value cannot push every
    // other column out of sight.
    constexpr qsizetype longestMeasured = 200;
    qreal widest = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const auto cells = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i + 1 < cells.size(); ++i)
            widest = qMax(widest, metrics.horizontalAdvance(cells[i].left(longestMeasured).toString()));
    }
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("  "));
    memo->setTabStopDistance(widest > 0 ? widest + gap : metrics.horizontalAdvance(QLatin1Char(' ')) * 8);
    memo->setPlainText(text);
}
