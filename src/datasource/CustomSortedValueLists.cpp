/*
 * Moves values between two string lists and reorders them within one, all by position. A search
 * yields positions in the full list, not in the filtered rows, so they can go straight into the
 * moves. Moved values come back as text, reordered ones as new positions, from which a caller can
 * restore a selection.
 */
#include "CustomSortedValueLists.h"

#include <algorithm>

// Letters beyond a to z stay as they are, so a search for "É" does not match "é".
QString TCustomSortedValueLists::AsciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

bool TCustomSortedValueLists::Matches(const QString &value, const QString &search)
{
    return search.isEmpty() || AsciiUpper(value).contains(AsciiUpper(search));
}

QList<int> TCustomSortedValueLists::Shown(const QStringList &values, const QString &search)
{
    QList<int> shown;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (Matches(values.at(i), search))
            shown << int(i);
    return shown;
}

bool TCustomSortedValueLists::ContainsIgnoringCase(const QStringList &values, const QString &value)
{
    return std::any_of(values.begin(), values.end(),
                       [&](const QString &v) { return v.compare(value, Qt::CaseInsensitive) == 0; });
}

QStringList TCustomSortedValueLists::MoveTo(QStringList &from, QList<int> positions, QStringList &to)
{
    return MoveInto(from, std::move(positions), to, -1);
}

QStringList TCustomSortedValueLists::MoveInto(QStringList &from, QList<int> positions, QStringList &to, int insertAt)
{
    // Moved values keep their list order whatever the selection order, and a repeated position
    // moves once.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    QStringList moved;
    for (int position : positions)
        if (position >= 0 && position < from.size())
            moved << from.at(position);
    // Removing from the back keeps the smaller positions valid.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        if (*it >= 0 && *it < from.size())
            from.removeAt(*it);
    if (insertAt < 0 || insertAt > to.size())
        insertAt = int(to.size());
    for (qsizetype k = 0; k < moved.size(); ++k)
        to.insert(insertAt + k, moved.at(k));
    return moved;
}

QStringList TCustomSortedValueLists::MoveAll(QStringList &from, QStringList &to)
{
    const QStringList moved = from;
    to << moved;
    from.clear();
    return moved;
}

int TCustomSortedValueLists::DropWithin(QStringList &values, QList<int> selected, int target)
{
    std::sort(selected.begin(), selected.end());
    if (selected.isEmpty())
        return -1;
    const int first = selected.first();
    const int last = selected.last();
    // A selection with gaps, repeats or positions outside the list is refused with -1, before
    // anything changes.
    if (last - first + 1 != selected.size() || first < 0 || last >= values.size())
        return -1;
    // Dropping a block on itself or on the row right below it would change nothing.
    if (target >= 0 && (selected.contains(target) || target == last + 1))
        return -1;
    const QStringList block = values.mid(first, last - first + 1);
    values.remove(first, block.size());
    // The target was counted before the removal. In A B C D E, dropping rows 1 and 2 on 4 inserts
    // at 4 - 2 = 2, giving A D B C E and returning 3.
    int insertAt;
    if (target < 0)
        insertAt = int(values.size());
    else if (target > last)
        insertAt = target - int(block.size());
    else
        insertAt = target;
    for (qsizetype k = 0; k < block.size(); ++k)
        values.insert(insertAt + k, block.at(k));
    return insertAt + int(block.size()) - 1;
}

QList<int> TCustomSortedValueLists::MoveUp(QStringList &values, QList<int> selected)
{
    std::sort(selected.begin(), selected.end());
    QList<int> result = selected;
    // Going upwards, a row sees where its neighbour ended: 0, 1, 3 becomes 0, 1, 2, as the rows
    // stuck at the top are not swapped with each other.
    for (int &position : result) {
        if (position > 0 && !result.contains(position - 1)) {
            values.swapItemsAt(position, position - 1);
            --position;
        }
    }
    return result;
}

QList<int> TCustomSortedValueLists::MoveDown(QStringList &values, QList<int> selected)
{
    std::sort(selected.begin(), selected.end());
    QList<int> result = selected;
    // Runs from the bottom so that a selected block shifts down together.
    for (auto it = result.rbegin(); it != result.rend(); ++it) {
        int &position = *it;
        if (position + 1 < values.size() && !result.contains(position + 1)) {
            values.swapItemsAt(position, position + 1);
            ++position;
        }
    }
    return result;
}
