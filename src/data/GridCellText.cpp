#include "GridCellText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString GroupNumberText(const QString &text, QChar decimalSeparator, QChar thousandSeparator)
{
    const qsizetype p = text.indexOf(decimalSeparator) + 1; // 1-based, 0 when absent
    if (p == 1)
        return text;
    const qsizetype n = text.size();
    const qsizetype k = p - 1;
    const qsizetype integerLength = p >= 2 ? k : n;
    qsizetype first = (k > 0 ? k : n) % 3;
    if (first == 0)
        first = 3;
    first = std::min(first, integerLength);
    QString out = text.left(first);
    out.reserve(n + n / 3 + 1);
    for (qsizetype pos = first; pos < integerLength; pos += 3) {
        if (out != QLatin1String("-"))
            out += thousandSeparator;
        out += text.mid(pos, 3);
    }
    out += text.mid(integerLength);
    return out;
}

bool TryParseIsoDateTime(const QString &text, TDateTime &value)
{
    static const QRegularExpression dateTime(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3})\d*)?)?)?\s*$)"));
    static const QRegularExpression timeOnly(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3})\d*)?)?\s*$)"));
    auto milliseconds = [](const QString &digits) {
        if (digits.isEmpty())
            return 0;
        return QString(digits + QStringLiteral("00")).left(3).toInt();
    };
    if (const auto match = dateTime.match(text); match.hasMatch()) {
        TDateTime date = 0;
        if (!TryEncodeDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), date))
            return false;
        TDateTime time = 0;
        if (match.hasCaptured(4) &&
            !TryEncodeTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                           milliseconds(match.captured(7)), time))
            return false;
        value = date + (date < 0 ? -time : time);
        return true;
    }
    if (const auto match = timeOnly.match(text); match.hasMatch()) {
        return TryEncodeTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                             milliseconds(match.captured(4)), value);
    }
    return false;
}

QString FormatNumber(double value, const QString &format)
{
    static const QRegularExpression placeholders(QStringLiteral(R"([#0][#0,.]*)"));
    const auto match = placeholders.match(format);
    if (!match.hasMatch())
        return format;
    const QString pattern = match.captured(0);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1 - pattern.mid(point + 1).count(QLatin1Char(',')));
    QLocale locale = QLocale::c();
    const bool grouped = pattern.left(point < 0 ? pattern.size() : point).contains(QLatin1Char(','));
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return format.left(match.capturedStart(0)) + locale.toString(value, 'f', decimals) +
           format.mid(match.capturedEnd(0));
}

QRect FitImageRect(const QRect &cell, const QSize &pictureSize)
{
    QRect rect = cell;
    const int cellWidth = cell.width();
    const int cellHeight = cell.height();
    const int width = pictureSize.width();
    const int height = pictureSize.height();
    if (width <= 0 || height <= 0)
        return rect;
    if (cellWidth >= width && cellHeight >= height) {
        rect.moveLeft(cell.left() + int(std::ceil((cellWidth - width) / 2.0)));
        rect.moveTop(cell.top() + int(std::ceil((cellHeight - height) / 2.0)));
        rect.setSize(pictureSize);
        return rect;
    }
    const double ry = double(cellHeight) / height;
    const double rx = double(cellWidth) / width;
    if (rx > ry) {
        const int left = cell.left() + int(std::ceil((cellWidth - width * ry) / 2.0));
        rect.setLeft(left);
        rect.setWidth(int(std::ceil(width * ry)));
    } else {
        const int top = cell.top() + int(std::ceil((cellHeight - height * rx) / 2.0));
        rect.setTop(top);
        rect.setHeight(int(std::ceil(height * rx)));
    }
    return rect;
}

bool ContainsText(const QString &text, const QString &find, bool ignoreCase)
{
    if (!ignoreCase)
        return text.contains(find);
    auto lower = [](QString s) {
        for (QChar &c : s) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        }
        return s;
    };
    return lower(text).contains(lower(find));
}
