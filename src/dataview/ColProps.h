// Remembered position, width and visibility of grid columns, by field
// name. The list keeps its entries sorted by name without regard to case
// (a second entry of the same name is not added) unless it is taken out of
// sorted mode to be ordered by column index.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TField;

class TColProp {
public:
    qint32 ColIndex = 0; // -1: position unknown
    qint32 Width = 0;    // pixels at the zoom ratio of the time it was taken
    bool Visible = true;
    TField *Field = nullptr; // bound at the last restore; not owned
};

class TColPropList {
public:
    struct Entry {
        QString Name;
        std::unique_ptr<TColProp> Prop;
    };

    int Count() const { return int(FEntries.size()); }
    const QString &Name(int index) const { return FEntries[std::size_t(index)].Name; }
    TColProp *Prop(int index) const { return FEntries[std::size_t(index)].Prop.get(); }
    // The entry of that name, compared without regard to case; nil when none.
    TColProp *Find(const QString &name) const;
    int IndexOf(const QString &name) const;
    // Adds an entry (in name order while sorted, else at the end) and answers
    // it; an existing entry of that name is answered instead.
    TColProp *Add(const QString &name, std::unique_ptr<TColProp> prop);
    void Insert(int index, const QString &name, std::unique_ptr<TColProp> prop);
    void Delete(int index);
    void Clear() { FEntries.clear(); }

    bool Sorted() const { return FSorted; }
    // Switching sorted mode on sorts by name again.
    void SetSorted(bool value);
    // Stable sort by ColIndex, ascending.
    void SortByColIndex();

private:
    std::vector<Entry> FEntries;
    bool FSorted = true;
};

// Per stack level: expanded document field -> the names of the sub-fields
// (columns) that its expansion added.
using TFieldExpansionInfos = QHash<QString, QStringList>;

// Collapsing document fields: the entries of the collapsed sub-fields (all
// expansions with all, else those under fieldName and, depth first, under
// each of them) get ColIndex -1, and every later entry moves left by the
// number removed before it. Entries already at -1 are not counted again.
// The list stays sorted by name afterwards. Nothing for a nil list.
void RemoveCollapsedColProps(TColPropList *colProps, const TFieldExpansionInfos *expansionInfos,
                             const QString &fieldName, bool all);
