/*
 * Holds column properties by name and renumbers them when document fields are collapsed. Lookups
 * are linear and ignore case, while Add relies on name order to find its place in sorted mode.
 * RemoveCollapsedColProps leaves that mode to walk the entries by column index and returns to it
 * at the end.
 */
#include "ColProps.h"

#include <functional>

#include <algorithm>

namespace {
bool nameLess(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }
} // namespace

int TColPropList::IndexOf(const QString &name) const
{
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (QString::compare(FEntries[i].Name, name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TColProp *TColPropList::Find(const QString &name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : Prop(index);
}

TColProp *TColPropList::Add(const QString &name, std::unique_ptr<TColProp> prop)
{
    // A known name leaves the list as it was: the new prop is freed on return and the caller gets
    // the existing one.
    if (TColProp *existing = Find(name))
        return existing;
    // Taken before the move empties prop. It stays valid when the vector shifts its entries, since
    // the object itself does not move.
    TColProp *raw = prop.get();
    if (FSorted) {
        auto at = std::upper_bound(FEntries.begin(), FEntries.end(), name,
                                   [](const QString &n, const Entry &e) { return nameLess(n, e.Name); });
        FEntries.insert(at, Entry{name, std::move(prop)});
    } else {
        FEntries.push_back(Entry{name, std::move(prop)});
    }
    return raw;
}

void TColPropList::Insert(int index, const QString &name, std::unique_ptr<TColProp> prop)
{
    // An index past the end appends: 9 in a list of three becomes 3. The given position counts
    // here, not the name order.
    index = std::clamp(index, 0, Count());
    FEntries.insert(FEntries.begin() + index, Entry{name, std::move(prop)});
}

void TColPropList::Delete(int index)
{
    if (index >= 0 && index < Count())
        FEntries.erase(FEntries.begin() + index);
}

void TColPropList::SetSorted(bool value)
{
    FSorted = value;
    if (value)
        std::stable_sort(FEntries.begin(), FEntries.end(),
                         [](const Entry &a, const Entry &b) { return nameLess(a.Name, b.Name); });
}

void TColPropList::SortByColIndex()
{
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const Entry &a, const Entry &b) {
        if (!a.Prop || !b.Prop)
            return false;
        return a.Prop->ColIndex < b.Prop->ColIndex;
    });
}

void RemoveCollapsedColProps(TColPropList *colProps, const TFieldExpansionInfos *expansionInfos,
                             const QString &fieldName, bool all)
{
    if (!colProps || !expansionInfos)
        return;
    QStringList removed;
    if (all) {
        for (const QStringList &names : *expansionInfos)
            removed += names;
    } else {
        // Depth first through the expansions below the collapsed field.
        std::function<void(const QString &)> collect = [&](const QString &name) {
            for (const QString &sub : expansionInfos->value(name)) {
                removed << sub;
                // The name was appended just above, so a count of 1 means a first meeting. A
                // repeated name is not followed again, which ends the recursion if expansions
                // refer to each other.
                if (!removed.count(sub) || removed.count(sub) == 1)
                    collect(sub);
            }
        };
        collect(fieldName);
    }
    colProps->SetSorted(false);
    // The walk needs ascending column indexes, so that count holds the number of removed columns
    // to the left of the current one.
    colProps->SortByColIndex();
    int count = 0;
    for (int i = 0; i < colProps->Count(); ++i) {
        TColProp *prop = colProps->Prop(i);
        if (!prop || prop->ColIndex == -1)
            continue;
        if (removed.contains(colProps->Name(i))) {
            prop->ColIndex = -1;
            ++count;
        } else {
            // Example: with a, b, c, d at 0 to 3 and b and c removed, both get -1, count reaches 2
            // and d moves from 3 to 1.
            prop->ColIndex -= count;
        }
    }
    // Restores the name order that Add's binary search depends on.
    colProps->SetSorted(true);
}
