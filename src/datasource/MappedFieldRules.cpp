/*
 * Keeps the ordered rules of a mapped field and makes the display text for them. Rows are
 * appended, replaced and removed here, and whenever the last row changes, Remember copies what the
 * next row should start with; Reset does the same for an empty list. Append reads that pre-fill,
 * so a new range begins where the last one ended. The text functions are static and need no list.
 */
#include "MappedFieldRules.h"

#include "Localization.h"

using namespace libkorInterface;

QString TMappedFieldRules::MethodText(qint32 method)
{
    switch (method) {
    case ChartsDataSourceCustomFieldMappingMethodSet: return Localization::rsMFManyToOne;
    case ChartsDataSourceCustomFieldMappingMethodRange: return Localization::rsMFRange;
    default: return Localization::rsMFOneToOne;
    }
}

// Compares with the localized texts that MethodText gives, so a text made in another language
// comes back as One-to-One.
qint32 TMappedFieldRules::MethodOfText(const QString &text)
{
    for (qint32 method : {ChartsDataSourceCustomFieldMappingMethodSet, ChartsDataSourceCustomFieldMappingMethodRange})
        if (text == MethodText(method))
            return method;
    return ChartsDataSourceCustomFieldMappingMethodSingle;
}

QString TMappedFieldRules::SourceValuesText(qint32 method, const QStringList &values, bool includeLower,
                                            bool includeUpper)
{
    switch (method) {
    case ChartsDataSourceCustomFieldMappingMethodSet:
        return values.join(QStringLiteral(", "));
    case ChartsDataSourceCustomFieldMappingMethodRange: {
        // value() answers an empty string for an index past the end, so a list that is too short
        // reads as open bounds.
        const QString lower = values.value(0), upper = values.value(1);
        const QString value = Localization::rsCFValue;
        const QString below = includeUpper ? QStringLiteral(" <= ") : QStringLiteral(" < ");
        if (!lower.isEmpty() && !upper.isEmpty())
            return lower + (includeLower ? QStringLiteral(" <= ") : QStringLiteral(" < ")) + value + below + upper;
        if (!lower.isEmpty())
            return value + (includeLower ? QStringLiteral(" >= ") : QStringLiteral(" > ")) + lower;
        if (!upper.isEmpty())
            return value + below + upper;
        return {};
    }
    default:
        return values.value(0);
    }
}

QString TMappedFieldRules::SourceValuesText(const TMappedFieldRule &rule)
{
    return SourceValuesText(rule.method, rule.values, rule.includeLower, rule.includeUpper);
}

void TMappedFieldRules::Load(const QList<TMappedFieldRule> &rules)
{
    FRules = rules;
    FRules.isEmpty() ? Reset() : Remember(FRules.last());
}

qsizetype TMappedFieldRules::Append()
{
    TMappedFieldRule rule;
    rule.method = TCMChartsDataSourceCustomFieldMappingMethod(FPreFilledMappingMethod);
    if (rule.method == ChartsDataSourceCustomFieldMappingMethodRange) {
        // Without a remembered bound the list stays empty instead of holding two empty strings.
        if (!FPreFilledLowerBound.isEmpty())
            rule.values = {FPreFilledLowerBound, QString()};
        rule.includeLower = FPreFilledLowerBoundInclusive;
    }
    FRules.append(rule);
    // The new row counts as the last one at once. After 10 <= Value < 20 the first Append gives
    // {"20", ""}; its open upper bound then clears the pre-fill, so a second Append gives a range
    // without bounds.
    Remember(rule);
    return FRules.size() - 1;
}

void TMappedFieldRules::AppendRule(const TMappedFieldRule &rule)
{
    FRules.append(rule);
    Remember(rule);
}

void TMappedFieldRules::Update(qsizetype row, const TMappedFieldRule &rule)
{
    if (row < 0 || row >= FRules.size())
        return;
    FRules[row] = rule;
    if (row == FRules.size() - 1)
        Remember(rule);
}

void TMappedFieldRules::Remove(qsizetype row)
{
    if (row < 0 || row >= FRules.size())
        return;
    FRules.removeAt(row);
    // The row after a deleted last row is the new last one.
    if (FRules.isEmpty())
        Reset();
    else if (row == FRules.size())
        Remember(FRules.last());
}

void TMappedFieldRules::Remember(const TMappedFieldRule &rule)
{
    FPreFilledMappingMethod = rule.method;
    if (rule.method == ChartsDataSourceCustomFieldMappingMethodRange) {
        FPreFilledLowerBound = rule.values.size() >= 2 ? rule.values.at(1) : QString();
        // The next range includes the shared bound exactly when this one leaves it out, so 20
        // falls into only one of the two.
        FPreFilledLowerBoundInclusive = !rule.includeUpper;
    } else {
        FPreFilledLowerBound.clear();
        FPreFilledLowerBoundInclusive = false;
    }
}

void TMappedFieldRules::Reset()
{
    FPreFilledMappingMethod = ChartsDataSourceCustomFieldMappingMethodSingle;
    FPreFilledLowerBound.clear();
    FPreFilledLowerBoundInclusive = true;
}
