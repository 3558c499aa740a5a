// PostgreSQL's own table members: exclusion constraints, each made of a
// list of elements (a column or expression with the operator it must not
// match), and rewrite rules. The bases give icons, pictures, type texts and
// the parent-table line; the PostgreSQL classes bind the core numbers,
// cache the name, display name and a few values, and register the keys of
// their pane lines. Nothing here raises.
#pragma once

#include "CMDetailValues.h"

#include <QString>

class TCMExclude : public TCMBase {
public:
    qint32 GetImageIndex() override { return 170; }
    QString GetImage64Str() override { return QStringLiteral("EXCLUDE_64"); }
    QString GetObjectTypeString() override;
    void getResourceIconInfo(StringObjectList &AInfo) override { AddMemberTableLine(*this, AInfo); }
};

class TCMExclude_PGSQL : public TCMExclude {
public:
    TCMExclude_PGSQL();
    QString FComment_Cache;

    qint32 ElementsCount() { return readListCount(3); }
    qint32 Method() { return GetIntProp(4); }
    QString Buffering() { return GetStringProp(5); }
    qint32 FillFactor() { return GetIntProp(6); }
    QString IndexTablespace() { return GetStringProp(7); }
    QString Predicate() { return GetStringProp(8); }
    bool IsDeferrable() { return GetBoolProp(9); }
    bool IsDeferred() { return GetBoolProp(10); }
    QString Comment() { return GetStringProp(11); }
    void setComment(const QString &value) { SetStringProp(11, value); }

    // The core handle of the element at Index.
    void *GetElement(qint32 Index) { return readObject(3, Index); }
    // Appends a new empty element (the last one afterwards).
    void addElement();
    void removeAllElements() { removeAllObjects(3, true); }

    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override { getObjectInfoGeneral(AInfo); }
};

class TCMExcludeElement : public TCMBase {
public:
    qint32 GetImageIndex() override { return 170; }
};

class TCMExcludeElement_PGSQL : public TCMExcludeElement {
public:
    TCMExcludeElement_PGSQL();
    QString ExcludeOperatorSchema() { return GetStringProp(3); }
    QString ExcludeOperator() { return GetStringProp(4); }
    QString ExcludeOperatorClassSchema() { return GetStringProp(5); }
    QString ExcludeOperatorClass() { return GetStringProp(6); }
    QString SortOrder() { return GetStringProp(7); }
    QString NullOrder() { return GetStringProp(8); }
    void fetchProperties() override;
};

class TCMRule : public TCMBase {
public:
    qint32 GetImageIndex() override { return 417; }
    QString GetImage64Str() override { return QStringLiteral("RULE_64"); }
    QString GetObjectTypeString() override;
    void getResourceIconInfo(StringObjectList &AInfo) override { AddMemberTableLine(*this, AInfo); }
};

class TCMRule_PGSQL : public TCMRule {
public:
    TCMRule_PGSQL();
    quint32 FOID_Cache = 0;
    bool FIsEnabled_Cache = false;
    QString FComment_Cache;

    QString TableName() { return GetStringProp(3); }
    QString Comment() { return GetStringProp(4); }
    QString Event() { return GetStringProp(5); }
    bool DoInstead() { return GetBoolProp(6); }
    QString Condition() { return GetStringProp(7); }
    QString Command() { return GetStringProp(8); }
    bool IsEnabled() { return GetBoolProp(9); }
    qint64 OID() { return GetInt64Prop(10); }

    void fetchProperties() override;
    // Key 10: the object id in decimal.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override { getObjectInfoGeneral(AInfo); }
};
