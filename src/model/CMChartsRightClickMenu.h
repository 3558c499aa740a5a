// The menu the charts library builds when the user right-clicks a chart:
// its entries with their text, nesting level, check mark and kind, and the
// colour of a colour entry as red, green and blue (0 to 255). The chart
// windows wrap the handle the charts library gives, reuse one entry wrapper
// for every entry and bracket each read; a colour is written back inside a
// read-write bracket before the charts library runs the entry.
#pragma once

#include "CMObject.h"

class TCMChartsRightClickMenuContext : public TCMObject {
public:
    quint32 ActionsCount() { return quint32(qMax(0, readListCount(0))); }
    void *GetAction(qint32 Index) { return readObject(0, Index); }
};

class TCMChartsRightClickMenuAction : public TCMObject {
public:
    QString Description() { return GetStringProp(0); }
    qint32 Indent() { return GetIntProp(1); }
    bool Checked() { return GetBoolProp(2); }
    libkorInterface::TCMChartsRightClickMenuActionType ActionType()
    {
        return static_cast<libkorInterface::TCMChartsRightClickMenuActionType>(GetIntProp(3));
    }
    // A TCMChartsRightClickMenuActionColorInfo object of a colour entry.
    void *Info() { return GetObjectProp(4); }
};

class TCMChartsRightClickMenuActionColorInfo : public TCMObject {
public:
    qint32 Red() { return GetIntProp(0); }
    void setRed(qint32 value) { SetIntProp(0, value); }
    qint32 Green() { return GetIntProp(1); }
    void setGreen(qint32 value) { SetIntProp(1, value); }
    qint32 Blue() { return GetIntProp(2); }
    void setBlue(qint32 value) { SetIntProp(2, value); }
};
