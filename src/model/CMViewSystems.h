// The views of each database system: each class binds the view properties
// of TCMView to its system's core property numbers, adds the properties only
// its system has, registers the information keys of its pane lines (the key
// is the core property number of the value), answers the detail columns of
// its system and compares two views of its own class for sorting.
//
// A view whose definition this program cannot read (fully incompatible or
// unknown) shows no information lines. Nothing here raises.
#pragma once

#include "CMView.h"

#include <QVariant>

// What the per-system views share: the detail text of a column from its
// typed value, and the comparison of two views of one class by it.
class TCMSystemView : public TCMView {
public:
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // 0 unless AObject is of this object's own class and the column is one
    // of the class's.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    // The lines of the registered keys, unless the definition is unreadable.
    void getObjectInfo(StringObjectList &AInfo) override;

protected:
    // The value of a detail column: a text, a flag (shown "Yes" or "No"), or
    // a number; invalid for a column the class does not answer.
    virtual QVariant DetailValue(TLvMainColumn) { return {}; }
    // "Valid", "Invalid" or "N/A".
    static QString StatusText(qint32 status);
};

class TCMView_MYSQL : public TCMSystemView {
public:
    TCMView_MYSQL();
    void fetchProperties() override;
    // Key 11: the row count and the time of its last update.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }
    // The row count line: "1,234 (Last Update: 2024-05-01 09:30:00)", empty
    // while no update time is known.
    QString RowCountText() const;

protected:
    QVariant DetailValue(TLvMainColumn column) override;
    // The MariaDB twin shows the same values in columns of its own.
    virtual bool IsMariaDB() const { return false; }
};

class TCMView_MARIADB : public TCMView_MYSQL {
protected:
    bool IsMariaDB() const override { return true; }
};

class TCMView_PGSQL : public TCMSystemView {
public:
    TCMView_PGSQL();
    bool IsSystemItem() { return GetBoolProp(11); }
    qint32 RulesCount() { return readListCount(9); }
    // The core handle of the view's rule at an element index.
    void *GetRule(qint32 Index) { return readObject(9, Index); }
    void fetchProperties() override;
    // Key 10: the object id in decimal.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMView_ORA : public TCMSystemView {
public:
    TCMView_ORA();
    void fetchProperties() override;
    // Key 4: the status text.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // 503 when valid, else 505 with the error overlay; always "VIEW_64".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override { return QStringLiteral("VIEW_64"); }
    QString GetImage64OverlayStr() override;
    // Only in the signed-in user's own schema; False while the schema has
    // no wrapper.
    bool GetCanRename() override;

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMView_MSSQL : public TCMSystemView {
public:
    TCMView_MSSQL();
    void fetchProperties() override;
    // Key 6: the object id in decimal.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }
    bool GetIsSystemItem() override { return FIsSystemView_Cache; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMView_SQLITE : public TCMSystemView {
public:
    TCMView_SQLITE();
    // SQLite renames views from version 3.0 on.
    bool GetCanRename() override;
    void getObjectInfo(StringObjectList &) override {}
};

class TCMView_ODBC : public TCMSystemView {
public:
    TCMView_ODBC();
    bool GetCanRename() override { return false; }
    void getObjectInfo(StringObjectList &) override {}
};

class TCMView_MONGODB : public TCMSystemView {
public:
    TCMView_MONGODB();
    QString FViewOn_Cache;
    QString ViewOn() { return GetStringProp(4); }
    void setViewOn(const QString &value) { SetStringProp(4, value); }
    qint32 PipelineStagesCount() { return readListCount(5); }
    void *GetPipelineStage(qint32 Index) { return readObject(5, Index); }
    // Inserts the stage handle at index; the stages behind it move on.
    void setPipelineStageAtIndex(void *value, qint32 index) { insertObject(5, value, index); }
    void *AggregationPipeline() { return GetObjectProp(7); }
    // The collation; the switches are Default 0, Off 1 and On 2.
    QString Locale() { return GetStringProp(8); }
    void setLocale(const QString &value) { SetStringProp(8, value); }
    qint32 CaseLevel() { return GetIntProp(9); }
    void setCaseLevel(qint32 value) { SetIntProp(9, value); }
    QString CaseFirst() { return GetStringProp(10); }
    void setCaseFirst(const QString &value) { SetStringProp(10, value); }
    qint32 Strength() { return GetIntProp(11); }
    void setStrength(qint32 value) { SetIntProp(11, value); }
    qint32 NumericOrdering() { return GetIntProp(12); }
    void setNumericOrdering(qint32 value) { SetIntProp(12, value); }
    QString Alternate() { return GetStringProp(13); }
    void setAlternate(const QString &value) { SetStringProp(13, value); }
    QString MaxVariable() { return GetStringProp(14); }
    void setMaxVariable(const QString &value) { SetStringProp(14, value); }
    qint32 Backwards() { return GetIntProp(15); }
    void setBackwards(qint32 value) { SetIntProp(15, value); }
    qint32 Normalization() { return GetIntProp(16); }
    void setNormalization(qint32 value) { SetIntProp(16, value); }
    void fetchProperties() override;
    bool GetCanRename() override { return true; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMView_SNOWFLAKE : public TCMSystemView {
public:
    TCMView_SNOWFLAKE();
    bool FIsSecure_Cache = false, FIsRecursive_Cache = false, FChangeTracking_Cache = false;
    QString FOwnerRoleType_Cache, FCreatedOn_Cache;
    bool IsSecure() { return GetBoolProp(6); }
    bool IsRecursive() { return GetBoolProp(7); }
    bool ChangeTracking() { return GetBoolProp(8); }
    QString CreatedOn() { return GetStringProp(9); }
    QString OwnerRoleType() { return GetStringProp(12); }
    qint32 FieldsCount() { return readListCount(14); }
    void *GetField(qint32 Index) { return readObject(14, Index); }
    virtual void removeFieldAtIndex(qint32 index) { removeObjectAtIndex(14, index, true); }
    virtual void removeAllField() { removeAllObjects(14, true); }
    // A new column of the view at index; its handle is not returned.
    virtual void addField(qint32 index);
    void fetchProperties() override;
    bool GetCanRename() override { return true; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMView_DAMENG : public TCMSystemView {
public:
    TCMView_DAMENG();
    libkorInterface::TCMDamengStatus FDamengStatus_Cache = libkorInterface::DamengStatusNotAvailable;
    qint32 FConstraintType_Cache = 0; // TCMViewConstraintType_DAMENG
    libkorInterface::TCMDamengStatus DamengStatus_Cache() const { return FDamengStatus_Cache; }
    qint32 ConstraintType_Cache() const { return FConstraintType_Cache; }
    libkorInterface::TCMDamengStatus DamengStatus() { return libkorInterface::TCMDamengStatus(GetIntProp(4)); }
    qint32 DamengConstraintType() { return GetIntProp(9); }
    void fetchProperties() override;
    // Key 4 the status text, 7 the text length, 9 "Yes" for a read-only view.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};
