// TCMChartsDataSourceJoin: the join between two nodes of a data source's
// join tree: the display names of the two sides, the kind of join and its
// list of conditions. It binds each property to the core library's number
// and keeps no caches; the caller holds an access bracket (read-write for
// the writes and the list operations).
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class TCMChartsDataSourceJoin : public TCMBase {
public:
    QString LeftObjectDisplayName() { return GetStringProp(1); }
    void setLeftObjectDisplayName(const QString &value) { SetStringProp(1, value); }
    QString RightObjectDisplayName() { return GetStringProp(2); }
    void setRightObjectDisplayName(const QString &value) { SetStringProp(2, value); }
    libkorInterface::TCMChartsDataSourceJoinType JoinType()
    {
        return libkorInterface::TCMChartsDataSourceJoinType(GetEnumProp(3));
    }
    void setJoinType(libkorInterface::TCMChartsDataSourceJoinType value) { SetEnumProp(3, qint32(value)); }
    qint32 JoinConditionsCount() { return GetListCountProp(4); }
    // The handle of the condition at index.
    void *GetJoinCondition(qint32 index) { return readObject(4, index); }

    // A new condition at index (-1 appends); its handle.
    void *addJoinCondition(qint32 index);
    void removeJoinConditionAtIndex(qint32 index);
    void removeAllJoinCondition();
};
