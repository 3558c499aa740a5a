#include "WrappedText.h"

#include <QFontMetrics>

QString BreakLongWords(const QString &text, const QFontMetrics &metrics, int width)
{
    if (width <= 0)
        return text;
    constexpr QChar Break(0x200B);
    QString shown;
    shown.reserve(text.size());
    int line = 0; // the width of the word so far on its line
    for (const QChar c : text) {
        if (c.isSpace()) {
            line = 0;
            shown += c;
            continue;
        }
        const int advance = metrics.horizontalAdvance(c);
        if (line > 0 && line + advance > width) {
            shown += Break;
            line = 0;
        }
        shown += c;
        line += advance;
    }
    return shown;
}
