// PostgreSQL's own table members: exclusion constraints, each made of a
// list of elements (a column or expression with the operator it must not
// match), and rewrite rules. The bases give icons, pictures, type texts and
// the parent-table line; the PostgreSQL classes bind the core numbers,
// cache the name, display name and a few values, and register the keys of
// their pane lines. Nothing here raises.
#pragma once

#include "CMDetailValues.h"

#include <QString>

// Holds what does not depend on the core's numbering. It binds no property numbers; the derived
// class does so in its constructor.
class TCMExclude : public TCMBase {
public:
    qint32 GetImageIndex() override { return 170; }
    QString GetImage64Str() override { return QStringLiteral("EXCLUDE_64"); }
    QString GetObjectTypeString() override;
    // AddMemberTableLine already adds the base class's lines, so calling the base version here as
    // well would list them twice.
    void getResourceIconInfo(StringObjectList &AInfo) override { AddMemberTableLine(*this, AInfo); }
};

// The accessors pass core property numbers directly, without the mapping a cloud uses. They go to
// the core on each call; only the names and the comment are cached.
class TCMExclude_PGSQL : public TCMExclude {
public:
    TCMExclude_PGSQL();
    // Filled by fetchProperties. setComment writes only the core property, so a new comment
    // appears here after the next fetch.
    QString FComment_Cache;

    // Number 3 is the element list, shared by all the element methods below.
    qint32 ElementsCount() { return readListCount(3); }
    qint32 Method() { return GetIntProp(4); }
    void setMethod(qint32 value) { SetIntProp(4, value); }
    QString Buffering() { return GetStringProp(5); }
    void setBuffering(const QString &value) { SetStringProp(5, value); }
    qint32 FillFactor() { return GetIntProp(6); }
    void setFillFactor(qint32 value) { SetIntProp(6, value); }
    QString IndexTablespace() { return GetStringProp(7); }
    void setIndexTablespace(const QString &value) { SetStringProp(7, value); }
    // The condition that limits the constraint to part of the table's rows.
    QString Predicate() { return GetStringProp(8); }
    void setPredicate(const QString &value) { SetStringProp(8, value); }
    // In PostgreSQL a constraint can start out deferred only if it is deferrable. The two setters
    // write one flag each, so a caller that wants deferred checking sets both.
    bool IsDeferrable() { return GetBoolProp(9); }
    void setIsDeferrable(bool value) { SetBoolProp(9, value); }
    bool IsDeferred() { return GetBoolProp(10); }
    void setIsDeferred(bool value) { SetBoolProp(10, value); }
    QString Comment() { return GetStringProp(11); }
    void setComment(const QString &value) { SetStringProp(11, value); }

    // The core handle of the element at Index.
    void *GetElement(qint32 Index) { return readObject(3, Index); }
    // Appends a new empty element (the last one afterwards).
    void addElement();
    // As with the table viewer's columns, true hands the removed objects to the core library to
    // dispose of later.
    void removeAllElements() { removeAllObjects(3, true); }

    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override { getObjectInfoGeneral(AInfo); }
};

// An element shares its constraint's image. It adds no table line, since its parent is the
// constraint and not a table.
class TCMExcludeElement : public TCMBase {
public:
    qint32 GetImageIndex() override { return 170; }
};

class TCMExcludeElement_PGSQL : public TCMExcludeElement {
public:
    TCMExcludeElement_PGSQL();
    // Operator and operator class are each split into schema and name, so "pg_catalog" and "&&"
    // are two properties; choosing an operator from another schema means setting both.
    QString ExcludeOperatorSchema() { return GetStringProp(3); }
    void setExcludeOperatorSchema(const QString &value) { SetStringProp(3, value); }
    QString ExcludeOperator() { return GetStringProp(4); }
    void setExcludeOperator(const QString &value) { SetStringProp(4, value); }
    QString ExcludeOperatorClassSchema() { return GetStringProp(5); }
    void setExcludeOperatorClassSchema(const QString &value) { SetStringProp(5, value); }
    QString ExcludeOperatorClass() { return GetStringProp(6); }
    void setExcludeOperatorClass(const QString &value) { SetStringProp(6, value); }
    QString SortOrder() { return GetStringProp(7); }
    void setSortOrder(const QString &value) { SetStringProp(7, value); }
    QString NullOrder() { return GetStringProp(8); }
    void setNullOrder(const QString &value) { SetStringProp(8, value); }
    // Caches the two names only; the operator and order values are read from the core when asked
    // for.
    void fetchProperties() override;
};

class TCMRule : public TCMBase {
public:
    qint32 GetImageIndex() override { return 417; }
    QString GetImage64Str() override { return QStringLiteral("RULE_64"); }
    QString GetObjectTypeString() override;
    // Takes the same route as TCMExclude: the base lines first, then the table's.
    void getResourceIconInfo(StringObjectList &AInfo) override { AddMemberTableLine(*this, AInfo); }
};

class TCMRule_PGSQL : public TCMRule {
public:
    TCMRule_PGSQL();
    // Unsigned, since ids above 2147483647 are valid. formatToStringHandle casts the row's pointer
    // back to quint32, so the type has to change in both places.
    quint32 FOID_Cache = 0;
    bool FIsEnabled_Cache = false;
    QString FComment_Cache;

    QString TableName() { return GetStringProp(3); }
    void setTableName(const QString &value) { SetStringProp(3, value); }
    QString Comment() { return GetStringProp(4); }
    void setComment(const QString &value) { SetStringProp(4, value); }
    QString Event() { return GetStringProp(5); }
    void setEvent(const QString &value) { SetStringProp(5, value); }
    // True makes the rule's command replace the original statement; false runs it in addition.
    bool DoInstead() { return GetBoolProp(6); }
    void setDoInstead(bool value) { SetBoolProp(6, value); }
    QString Condition() { return GetStringProp(7); }
    void setCondition(const QString &value) { SetStringProp(7, value); }
    QString Command() { return GetStringProp(8); }
    void setCommand(const QString &value) { SetStringProp(8, value); }
    bool IsEnabled() { return GetBoolProp(9); }
    void setIsEnabled(bool value) { SetBoolProp(9, value); }
    // The core value is 64 bits wide; fetchProperties narrows it for FOID_Cache.
    qint64 OID() { return GetInt64Prop(10); }
    void setOID(qint64 value) { SetInt64Prop(10, value); }

    // Registers its rows under 10, 9 and 4, the numbers the accessors above use for the object id,
    // the enabled flag and the comment. A renumbered property needs its row key changed too.
    void fetchProperties() override;
    // Key 10: the object id in decimal.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override { getObjectInfoGeneral(AInfo); }
};
