#include "TabbedPreviewText.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QStringView>
#include <QTextOption>

void SetTabbedPreviewText(QPlainTextEdit *memo, const QString &text)
{
    const QFontMetricsF metrics(memo->font());
    // Each column is as wide as its widest cell; a cell is measured up to a
    // length that still reads well, so that one long value cannot push the
    // columns after it out of sight.
    constexpr qsizetype longestMeasured = 200;
    QList<qreal> widths;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const auto cells = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i + 1 < cells.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = qMax(widths[i], metrics.horizontalAdvance(cells[i].left(longestMeasured).toString()));
        }
    }
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("   "));
    QList<QTextOption::Tab> stops;
    qreal at = 0;
    for (qreal width : widths) {
        at += width + gap;
        stops.append(QTextOption::Tab(at, QTextOption::LeftTab));
    }
    QTextOption option = memo->document()->defaultTextOption();
    option.setTabs(stops);
    memo->document()->setDefaultTextOption(option);
    memo->setPlainText(text);
}
