// TCMChartsDataSourceJoinCondition: one condition of a join of a data
// source's join tree: a field (or a custom condition) on each side and the
// operator that compares them. Every property is a string bound to the core
// library's number; the caller holds an access bracket.
#pragma once

#include "CMBase.h"

class TCMChartsDataSourceJoinCondition : public TCMBase {
public:
    QString LeftTableName() { return GetStringProp(0); }
    void setLeftTableName(const QString &value) { SetStringProp(0, value); }
    QString LeftFieldName() { return GetStringProp(1); }
    void setLeftFieldName(const QString &value) { SetStringProp(1, value); }
    QString LeftCustomCondition() { return GetStringProp(2); }
    void setLeftCustomCondition(const QString &value) { SetStringProp(2, value); }
    QString CompareOperator() { return GetStringProp(3); }
    void setCompareOperator(const QString &value) { SetStringProp(3, value); }
    QString RightTableName() { return GetStringProp(4); }
    void setRightTableName(const QString &value) { SetStringProp(4, value); }
    QString RightFieldName() { return GetStringProp(5); }
    void setRightFieldName(const QString &value) { SetStringProp(5, value); }
    QString RightCustomCondition() { return GetStringProp(6); }
    void setRightCustomCondition(const QString &value) { SetStringProp(6, value); }
};
