// The rules of a mapped field while its dialog edits them: an ordered list
// (the order of the field's rules; the first rule that matches wins), each
// rule with its kind, its value list (One-to-One: one value; Many-to-One:
// the set; Range: lower and upper bound, an empty bound open), the include
// flags of a range and the mapped value. A row's display text is always
// made from its list and flags.
//
// A new row starts pre-filled from the last row the user finished, so that
// ranges chain: after 10 <= Value < 20 the next row is Value >= 20.
#pragma once

#include "KorInterface.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TMappedFieldRule {
    libkorInterface::TCMChartsDataSourceCustomFieldMappingMethod method =
        libkorInterface::ChartsDataSourceCustomFieldMappingMethodSingle;
    QStringList values;
    bool includeLower = true;
    bool includeUpper = false;
    QString mapped;
};

class TMappedFieldRules {
public:
    // "One-to-One", "Many-to-One", "Range".
    static QString MethodText(qint32 method);
    // The kind a text names; One-to-One for a text that names none.
    static qint32 MethodOfText(const QString &text);
    // The display text of a value list for a kind: One-to-One its first
    // value, Many-to-One the values joined with ", ", Range the bounds
    // around "Value" ("10 <= Value < 20", "Value >= 20", "Value < 5").
    static QString SourceValuesText(qint32 method, const QStringList &values, bool includeLower, bool includeUpper);
    static QString SourceValuesText(const TMappedFieldRule &rule);

    const QList<TMappedFieldRule> &Rules() const { return FRules; }
    qsizetype Count() const { return FRules.size(); }
    const TMappedFieldRule &At(qsizetype row) const { return FRules.at(row); }

    // Replaces every rule (loading a field); the pre-fill follows the last.
    void Load(const QList<TMappedFieldRule> &rules);
    // Appends a row as the pre-fill makes it; answers its index.
    qsizetype Append();
    // Appends a finished rule (the add-rule dialog), kept exactly as given.
    void AppendRule(const TMappedFieldRule &rule);
    // Changes a row; the kind's text change keeps the list as it is.
    void Update(qsizetype row, const TMappedFieldRule &rule);
    // Deletes a row; an emptied list resets the pre-fill.
    void Remove(qsizetype row);

private:
    void Remember(const TMappedFieldRule &rule);
    void Reset();

    QList<TMappedFieldRule> FRules;
    qint32 FPreFilledMappingMethod = libkorInterface::ChartsDataSourceCustomFieldMappingMethodSingle;
    QString FPreFilledLowerBound;
    bool FPreFilledLowerBoundInclusive = true;
};
