// The table viewer's column list (the Columns object of its form record)
// and its columns: name, position and whether the column shows. Short-lived
// views: their user wraps the handle, opens a bracket (read-write for the
// changes), reads or writes and frees the wrapper.
#pragma once

#include "CMBase.h"

class TCMColumns : public TCMBase {
public:
    quint32 ColumnsCount() { return quint32(qMax(0, GetListCountProp(0))); }
    void *GetColumn(qint32 Index) { return readObject(0, Index); }
    // A new column object at index; its handle.
    void *insertColumn(qint32 index) { return insertNewObject(0, libkorInterface::TableColumn, index); }
    // Removed columns go to the core library's objects to dispose of later.
    void removeColumnAtIndex(qint32 index) { removeObjectAtIndex(0, index, true); }
    void removeColumn(void *pColumn) { removeObject(0, pColumn, true); }
    void removeAllColumn() { removeAllObjects(0, true); }
};

class TCMColumn : public TCMBase {
public:
    QString ColumnName() { return GetStringProp(0); }
    void setColumnName(const QString &value) { SetStringProp(0, value); }
    qint32 Index() { return GetIntProp(2); }
    void setIndex(qint32 value) { SetIntProp(2, value); }
    bool Visible() { return GetBoolProp(3); }
    void setVisible(bool value) { SetBoolProp(3, value); }
};
