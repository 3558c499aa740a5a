// The function catalogue of the calculated field dialog: every function the
// core library offers for a formula, in its order, grouped as "All", the
// starred ones (kept in catalogue order) and one group per function type.
// The groups hold positions in the catalogue, so a type that happens to be
// named like one of the two fixed groups stays a group of its own.
//
// Plain data, no threads and no core-library calls: the dialog reads the
// functions on its loading thread and hands them over here.
#pragma once

#include "EEMemo.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TCalculatedFieldFunction {
    void *Handle = nullptr;
    QString Name;
    // The text inserted into a formula, for example "ROUND(number, digits)".
    QString FullName;
    QString ParamString;
    QString Description;
    QString FunctionType;
    bool IsStarred = false;
    // The position in the core library's list.
    qint32 FunctionIndex = 0;
    // The parts of FullName to be typed over, relative to its start.
    QList<TEEPlaceholder> Placeholders;
};

class TCalculatedFieldFunctionCatalogue {
public:
    enum TGroupKind { gkAll, gkStarred, gkType };
    struct TGroup {
        TGroupKind Kind = gkAll;
        QString Type;
    };

    void Assign(const QList<TCalculatedFieldFunction> &functions);
    const QList<TCalculatedFieldFunction> &Functions() const { return FFunctions; }
    const TCalculatedFieldFunction &Function(int index) const { return FFunctions.at(index); }
    // "All", "Starred", then the types in ordinal (case-sensitive) order.
    QList<TGroup> Groups() const;
    // Catalogue positions of a group's functions, in catalogue order.
    QList<int> Members(const TGroup &group) const;
    bool HasStarred() const;
    void SetStarred(int index, bool starred);
    void UnstarAll();

    // Whether a function shows under a filter text: an empty filter shows
    // all; otherwise the upper-cased text must occur in the upper-cased name,
    // full name or description.
    static bool Matches(const TCalculatedFieldFunction &function, const QString &filter);
    // The row to select after removing row from a list of rowCount rows: the
    // next row, else the previous one when other rows remain, else -1. The
    // result counts rows as they are before the removal.
    static int NeighbourAfterRemoval(int row, int rowCount);

private:
    QList<TCalculatedFieldFunction> FFunctions;
};
