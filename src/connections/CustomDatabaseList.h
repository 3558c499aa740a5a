// The custom database list of one settings profile: the database names the
// object tree is restricted to, in natural order, each with its state. Names
// are the same only when identical, letter case included.
#pragma once

#include "ZelmoraRoutines_Strings.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCustomDatabaseList
{
public:
    enum TState : int {
        dsListed = 0,   // shown (fetched or kept), not chosen
        dsChosen = 1,   // chosen
        dsAutoOpen = 2, // chosen and opened when the connection opens
    };

    int Count() const { return FNames.count(); }
    const QString &Name(int AIndex) const { return FNames.at(AIndex); }
    TState State(int AIndex) const { return FStates.at(AIndex); }
    bool IsChosen(int AIndex) const { return FStates.at(AIndex) != dsListed; }
    // The position of the name, or -1.
    int IndexOf(const QString &AName) const;
    // Adds the name with the state unless it is listed; a listed name keeps
    // its state. The name's position either way.
    int Add(const QString &AName, TState AState);
    // Adds every name not listed yet as listed but not chosen.
    void Merge(const QStringList &ANames);
    void Remove(int AIndex);
    void Clear();
    // The database box: a chosen name (with or without Auto Open) becomes
    // listed, a listed one chosen.
    void ToggleChosen(int AIndex);
    // The Auto Open box: Auto Open becomes only chosen, anything else Auto
    // Open (which chooses the database too).
    void ToggleAutoOpen(int AIndex);
    // Chooses every listed name; Auto Open stays.
    void SelectAll();
    void UnselectAll();

private:
    TStringList2 FNames = [] {
        TStringList2 names;
        names.setSorted(true);
        return names;
    }();
    QList<TState> FStates;
};
