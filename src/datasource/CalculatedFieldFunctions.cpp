/*
 * Answers every question about groups, stars and filters by scanning one list afresh, so a changed
 * star shows in the next Members or HasStarred call. Positions in that list are the shared key
 * between the methods, and they hold until Assign replaces the list.
 */
#include "CalculatedFieldFunctions.h"

#include <algorithm>

void TCalculatedFieldFunctionCatalogue::Assign(const QList<TCalculatedFieldFunction> &functions)
{
    FFunctions = functions;
    // Overwrites any incoming FunctionIndex, so it equals the position that Members returns and
    // SetStarred takes.
    for (qsizetype i = 0; i < FFunctions.size(); ++i)
        FFunctions[i].FunctionIndex = qint32(i);
}

QList<TCalculatedFieldFunctionCatalogue::TGroup> TCalculatedFieldFunctionCatalogue::Groups() const
{
    QStringList types;
    for (const TCalculatedFieldFunction &function : FFunctions)
        if (!types.contains(function.FunctionType))
            types << function.FunctionType;
    // Compares by character code, so "Zeta" comes before "abs".
    std::sort(types.begin(), types.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    // The two fixed groups are listed even when they have no members.
    QList<TGroup> groups{{gkAll, {}}, {gkStarred, {}}};
    for (const QString &type : types)
        groups.append({gkType, type});
    return groups;
}

QList<int> TCalculatedFieldFunctionCatalogue::Members(const TGroup &group) const
{
    QList<int> members;
    for (qsizetype i = 0; i < FFunctions.size(); ++i) {
        const TCalculatedFieldFunction &function = FFunctions.at(i);
        if (group.Kind == gkAll || (group.Kind == gkStarred && function.IsStarred) ||
            (group.Kind == gkType && function.FunctionType == group.Type))
            members << int(i);
    }
    return members;
}

bool TCalculatedFieldFunctionCatalogue::HasStarred() const
{
    return std::any_of(FFunctions.begin(), FFunctions.end(),
                       [](const TCalculatedFieldFunction &function) { return function.IsStarred; });
}

void TCalculatedFieldFunctionCatalogue::SetStarred(int index, bool starred)
{
    // An index outside the list, such as -1 for no selection, changes nothing.
    if (index >= 0 && index < FFunctions.size())
        FFunctions[index].IsStarred = starred;
}

void TCalculatedFieldFunctionCatalogue::UnstarAll()
{
    for (TCalculatedFieldFunction &function : FFunctions)
        function.IsStarred = false;
}

bool TCalculatedFieldFunctionCatalogue::Matches(const TCalculatedFieldFunction &function, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    const QString wanted = filter.toUpper();
    return function.Name.toUpper().contains(wanted) || function.FullName.toUpper().contains(wanted) ||
           function.Description.toUpper().contains(wanted);
}

int TCalculatedFieldFunctionCatalogue::NeighbourAfterRemoval(int row, int rowCount)
{
    // Row 2 of 5 gives 3, row 4 of 5 gives 3, and row 0 of 1 gives -1.
    if (row + 1 < rowCount)
        return row + 1;
    if (rowCount > 1)
        return row - 1;
    return -1;
}
