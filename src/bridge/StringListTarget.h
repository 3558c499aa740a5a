// The list that a list-filling call of the facade fills.
//
// The core library answers such a call by calling CCStringListAddCallback
// once per item with the list as an opaque value, so the facade needs one
// known type behind that value: StringListTarget, the two operations it uses.
// A caller's list keeps its own rules (sorting, duplicates) inside AddObject.
// The program's string lists implement this interface; StringObjectList is
// the plain one the bridge itself makes.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class StringListTarget {
public:
    virtual ~StringListTarget() = default;

    virtual void Clear() = 0;
    // object is any pointer-size value: a handle, an ordinal, or nil.
    virtual void AddObject(const QString &text, void *object) = 0;
};

// Items in the order added, each a text with its object.
class StringObjectList : public StringListTarget {
public:
    void Clear() override { m_items.clear(); }
    void AddObject(const QString &text, void *object) override { m_items.append({text, object}); }

    qsizetype Count() const { return m_items.size(); }
    const QString &Strings(qsizetype index) const { return m_items.at(index).first; }
    void *Objects(qsizetype index) const { return m_items.at(index).second; }

private:
    QList<QPair<QString, void *>> m_items;
};
