// TCMPrimaryKey: a short-lived view of a table's primary key, made by the
// caller for one question (which fields does the key hold?) and freed again.
// The registry never keeps one: the object lists show no primary keys.
#pragma once

#include "CMBase.h"

#include <memory>

class TCMPrimaryKey : public TCMBase {
public:
    // The number of the key's fields and the name of the field at an index,
    // in key order; 0 and empty while the class binds no field list. The
    // caller holds a bracket.
    virtual quint32 getFieldsCount();
    virtual QString getFieldNameAtIndex(qint32 index);

protected:
    // A list of the field names, one text each.
    qint32 FFieldNamesPropertyIndex = -1;
};

class TCMPrimaryKey_SQLITE : public TCMPrimaryKey {
public:
    TCMPrimaryKey_SQLITE();
};

// A fresh view over a primary key's handle, owned by the caller and never
// registered; nothing for a nil handle or a system whose keys have no view.
std::unique_ptr<TCMPrimaryKey> CreatePrimaryKeyView(void *handle);
