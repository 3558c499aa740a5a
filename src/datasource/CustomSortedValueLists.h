// The two value lists of the custom sort order field dialog: the values of
// the source field that the core library suggests, and the custom order the
// user lays down. Values move between them by the positions of the rows the
// user selected, never by looking a caption up, so values that differ only
// in letter case ("a" and "A") each move as themselves.
//
// A search text filters what a list shows: a value is shown when the search
// text, upper-cased in the ASCII letters only, occurs in the value
// upper-cased the same way. The rows a list shows are therefore a subset of
// its values; Shown maps rows back to value positions.
//
// Plain data, main thread; no core-library calls.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TCustomSortedValueLists {
public:
    QStringList Suggested;
    QStringList Sorted;

    // Upper-cases a-z only; every other character stays as it is.
    static QString AsciiUpper(const QString &text);
    static bool Matches(const QString &value, const QString &search);
    // The positions of the values a list shows under a search text.
    static QList<int> Shown(const QStringList &values, const QString &search);
    // Whether the list holds the value, ignoring letter case.
    static bool ContainsIgnoringCase(const QStringList &values, const QString &value);

    // Moves the values at the given positions (any order) from one list to
    // the end of the other, keeping their order; returns the moved values.
    static QStringList MoveTo(QStringList &from, QList<int> positions, QStringList &to);
    // The same, into the other list at insertAt (-1: the end), as a drop
    // on a row of the other list does.
    static QStringList MoveInto(QStringList &from, QList<int> positions, QStringList &to, int insertAt);
    // Moves every value, hidden ones included, to the end of the other list.
    static QStringList MoveAll(QStringList &from, QStringList &to);

    // Reorders the custom order by a drop of the selected rows (value
    // positions, the search being empty) on the row at target, or below the
    // last row when target is -1. Only an unbroken block moves; a drop on a
    // selected row or on the row just below the block changes nothing.
    // Returns the new position of the block's last value, or -1 when nothing
    // moved.
    static int DropWithin(QStringList &values, QList<int> selected, int target);

    // Moves each selected value one place up (or down) past an unselected
    // neighbour; a block at the edge stays. Returns the new positions.
    static QList<int> MoveUp(QStringList &values, QList<int> selected);
    static QList<int> MoveDown(QStringList &values, QList<int> selected);
};
