// TCMIndexField: one column entry of an index: the field's name, its sort
// order and each system's options of that entry (key prefix length,
// collation, operator class, null ordering, alias, index kind ...). The
// per-system classes only bind their numbers; Oracle, SQL Server and SQLite
// publish their order as an enumeration (0 none or default, 1 ascending, 2
// descending) in place of the text. No pane lines, columns or sorting.
#pragma once

#include "CMBase.h"

#include <QString>

class TCMIndexField : public TCMBase {
public:
    TCMIndexField() = default;
    // The order as text; empty without a core-library call while unbound.
    QString Order();
    void setOrder(const QString &value);
    qint32 GetImageIndex() override { return 173; }

protected:
    void bindNames(qint32 name, qint32 oldName, qint32 displayName, qint32 order);
    qint32 FOrderPropertyIndex = -1;
};

class TCMIndexField_MYSQL : public TCMIndexField {
public:
    TCMIndexField_MYSQL() { bindNames(0, 1, 2, 4); }
    qint32 KeyLength() { return GetIntProp(3); }
    void setKeyLength(qint32 value) { SetIntProp(3, value); }
};

class TCMIndexField_MARIADB : public TCMIndexField_MYSQL {};

class TCMIndexField_PGSQL : public TCMIndexField {
public:
    TCMIndexField_PGSQL() { bindNames(0, 1, 2, 7); }
    QString Collation() { return GetStringProp(3); }
    void setCollation(const QString &value) { SetStringProp(3, value); }
    QString CollationSchema() { return GetStringProp(4); }
    void setCollationSchema(const QString &value) { SetStringProp(4, value); }
    QString OpClass() { return GetStringProp(5); }
    void setOpClass(const QString &value) { SetStringProp(5, value); }
    QString OpClassSchema() { return GetStringProp(6); }
    void setOpClassSchema(const QString &value) { SetStringProp(6, value); }
    QString NullSort() { return GetStringProp(8); }
    void setNullSort(const QString &value) { SetStringProp(8, value); }
};

class TCMIndexField_ORA : public TCMIndexField {
public:
    TCMIndexField_ORA() { bindNames(0, -1, 1, -1); }
    QString SchemaName() { return GetStringProp(2); }
    void setSchemaName(const QString &value) { SetStringProp(2, value); }
    QString TableName() { return GetStringProp(3); }
    void setTableName(const QString &value) { SetStringProp(3, value); }
    QString Alias() { return GetStringProp(4); }
    void setAlias(const QString &value) { SetStringProp(4, value); }
    qint32 Order() { return GetIntProp(5); }
    void setOrder(qint32 value) { SetIntProp(5, value); }
};

class TCMIndexField_MSSQL : public TCMIndexField {
public:
    TCMIndexField_MSSQL() { bindNames(0, 2, 1, -1); }
    qint32 Order() { return GetIntProp(3); }
    void setOrder(qint32 value) { SetIntProp(3, value); }
};

class TCMIndexField_SQLITE : public TCMIndexField {
public:
    TCMIndexField_SQLITE() { bindNames(0, 1, 2, -1); }
    QString Collate() { return GetStringProp(3); }
    void setCollate(const QString &value) { SetStringProp(3, value); }
    qint32 Order() { return GetIntProp(4); }
    void setOrder(qint32 value) { SetIntProp(4, value); }
};

class TCMIndexField_MONGODB : public TCMIndexField {
public:
    TCMIndexField_MONGODB() { bindNames(0, 1, 2, -1); }
    // TCMIndexFieldType_MONGODB: 0 none ... 7 hashed.
    qint32 IndexFieldType() { return GetIntProp(3); }
    void setIndexFieldType(qint32 value) { SetIntProp(3, value); }
};

class TCMIndexField_SNOWFLAKE : public TCMIndexField {
public:
    TCMIndexField_SNOWFLAKE() { bindNames(0, 1, 2, -1); }
    bool RawMode() { return GetBoolProp(3); }
    void setRawMode(bool value) { SetBoolProp(3, value); }
};
