#include "CMChartsDataSourceJoin.h"

void *TCMChartsDataSourceJoin::addJoinCondition(qint32 index)
{
    return insertNewObject(4, libkorInterface::ChartsDataSourceJoinCondition, index);
}

void TCMChartsDataSourceJoin::removeJoinConditionAtIndex(qint32 index) { removeObjectAtIndex(4, index, false); }

void TCMChartsDataSourceJoin::removeAllJoinCondition() { removeAllObjects(4, false); }
