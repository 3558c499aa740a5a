#include "ImportWizardSaveRules.h"

namespace {

std::optional<qint64> numberOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

quint32 clamped(qint64 value) { return quint32(std::min<qint64>(value, 0xFFFFFFFFLL)); }

} // namespace

namespace ImportWizardSaveRules {

quint32 EncodingFromText(const QString &text)
{
    const std::optional<qint64> value = numberOf(text);
    return value && *value >= 0 && *value <= 0xFFFFFFFFLL ? quint32(*value) : 65001;
}

quint32 FieldNameRowFromText(const QString &text, bool checked)
{
    const qint64 value = numberOf(text).value_or(1);
    if (value < 0 || !checked)
        return 0;
    return clamped(value);
}

quint32 FirstDataRowFromText(const QString &text)
{
    const qint64 value = numberOf(text).value_or(2);
    return value < 0 ? 1 : clamped(value);
}

quint32 LastDataRowFromText(const QString &text)
{
    const qint64 value = numberOf(text).value_or(0);
    return value < 0 ? 0 : clamped(value);
}

QList<std::optional<QString>> SuggestedNames(const QList<bool> &selected, const QStringList &suggestions)
{
    QList<std::optional<QString>> names;
    qsizetype next = 0;
    for (const bool isSelected : selected) {
        if (isSelected && next < suggestions.size())
            names.append(suggestions.at(next++));
        else
            names.append(std::nullopt);
    }
    return names;
}

quint32 StatementSizeKB(quint64 storedBytes) { return quint32(qMin<quint64>(storedBytes / 1024, 0xFFFFFFFFu)); }

quint64 StatementSizeToStore(const QString &typed, quint32 shownKB)
{
    bool ok = false;
    const quint64 kilobytes =
        typed.startsWith(QLatin1Char('$')) ? typed.mid(1).toULongLong(&ok, 16) : typed.toULongLong(&ok, 10);
    // toULongLong takes a sign; a size never has one.
    if (!ok || typed.contains(QLatin1Char('-')) || typed.contains(QLatin1Char('+')) || kilobytes > (~0ull >> 10))
        return quint64(shownKB) * 1024;
    return kilobytes * 1024;
}

} // namespace ImportWizardSaveRules
