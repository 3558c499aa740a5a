#include "InvariantNumbers.h"

#include "DataSet.h"
#include "Localization.h"

#include <QLocale>

#include <cmath>
#include <limits>

double InvariantStrToFloat(const QString &text)
{
    const QString word = text.trimmed().toUpper();
    if (word == QLatin1String("NAN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (word == QLatin1String("INF"))
        return std::numeric_limits<double>::infinity();
    if (word == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok)
        throw EConvertError(Localization::rsNotAValidFloat.arg(text));
    return value;
}

QString InvariantFloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return QString::number(value, 'g', 15);
}
