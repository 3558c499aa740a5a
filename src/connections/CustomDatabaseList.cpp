/*
 * Keeps two parallel lists, the sorted names and their states, so that one index addresses both.
 * Adding, removing and clearing must therefore change both lists together. The toggles and Remove
 * ignore an index out of range.
 */
#include "CustomDatabaseList.h"

int TCustomDatabaseList::IndexOf(const QString &AName) const
{
    int index = -1;
    return FNames.find(AName, index) ? index : -1;
}

int TCustomDatabaseList::Add(const QString &AName, TState AState)
{
    int index = -1;
    if (FNames.find(AName, index))
        return index;
    // The sorted list picks the position, so the state goes in at the returned index, not at the
    // end; the states after it shift along with their names.
    index = FNames.add(AName);
    FStates.insert(index, AState);
    return index;
}

void TCustomDatabaseList::Merge(const QStringList &ANames)
{
    for (const QString &name : ANames)
        Add(name, dsListed);
}

void TCustomDatabaseList::Remove(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    FNames.removeAt(AIndex);
    FStates.removeAt(AIndex);
}

void TCustomDatabaseList::Clear()
{
    FNames.clear();
    FStates.clear();
}

void TCustomDatabaseList::ToggleChosen(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FStates[AIndex] = FStates[AIndex] == dsListed ? dsChosen : dsListed;
}

void TCustomDatabaseList::ToggleAutoOpen(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FStates[AIndex] = FStates[AIndex] == dsAutoOpen ? dsChosen : dsAutoOpen;
}

void TCustomDatabaseList::SelectAll()
{
    for (TState &state : FStates)
        if (state == dsListed)
            state = dsChosen;
}

void TCustomDatabaseList::UnselectAll()
{
    for (TState &state : FStates)
        state = dsListed;
}
