// TCMMaterializedView: the model object of a materialized view (a view
// whose result the database stores and refreshes). The base class declares
// a fixed set of properties, modelled on the richest system's, each through
// a virtual read and write accessor that answer the empty value and ignore
// writes; the subclasses of PostgreSQL, Snowflake and Dameng override the
// accessors of what they support and add their own properties, caches,
// information keys, detail columns and sorting. Nothing here raises.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

#include <QString>
#include <QVariant>

class TCMMaterializedView : public TCMBase {
public:
    // Caches empty, every enumeration at its first value, compatible; binds
    // the three names.
    TCMMaterializedView();

    libkorInterface::TCMJsonForwardCompatibleState ForwardCompatibleState =
        libkorInterface::JsonForwardCompatibleStateCompatible;

    QString FDefinition_Cache;
    QString FComment_Cache;
    const QString &Comment_Cache() const { return FComment_Cache; }

    // 496, "UNKNOWN_64" and "Unknown" while the state is Unknown; else 268,
    // "MATERIALIZED_VIEW_64" and "Materialized View".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetObjectTypeString() override;
    // No group here.
    void *GetVirtualGroup() override { return nullptr; }
    virtual void SetVirtualGroup(void *) {}

    // The accessors of the shared property set: empty and ignored here.
#define ZELMORA_MVIEW_PROPERTY(Type, Name, Empty)                                                                    \
    virtual Type Get##Name() { return Empty; }                                                                       \
    virtual void Set##Name(Type) {}
    ZELMORA_MVIEW_PROPERTY(QString, Definition, QString())
    ZELMORA_MVIEW_PROPERTY(QString, Comment, QString())
    ZELMORA_MVIEW_PROPERTY(qint32, AfterFastRefresh, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, Staleness, 0)
    ZELMORA_MVIEW_PROPERTY(QString, StaleSince, QString())
    ZELMORA_MVIEW_PROPERTY(qint32, IsFastRefreshable, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, CompileState, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, RewriteCapability, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, LastRefreshType, 0)
    ZELMORA_MVIEW_PROPERTY(QString, UpdateLog, QString())
    ZELMORA_MVIEW_PROPERTY(QString, MasterLink, QString())
    ZELMORA_MVIEW_PROPERTY(bool, EnableRowMovement, false)
    ZELMORA_MVIEW_PROPERTY(bool, IsSegmentCreated, false)
    ZELMORA_MVIEW_PROPERTY(QString, EvaluationEdition, QString())
    ZELMORA_MVIEW_PROPERTY(QString, UnusableBefore, QString())
    ZELMORA_MVIEW_PROPERTY(QString, UnusableBeginning, QString())
    ZELMORA_MVIEW_PROPERTY(qint32, BuildType, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, PrebuiltWithReducedPrecision, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, UseCompression, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, IsParallel, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, HasLogging, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, HasCache, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, Degree, 0)
    ZELMORA_MVIEW_PROPERTY(QString, Tablespace, QString())
    ZELMORA_MVIEW_PROPERTY(bool, IsUpdatable, false)
    ZELMORA_MVIEW_PROPERTY(bool, EnableQueryRewrite, false)
    ZELMORA_MVIEW_PROPERTY(void *, PhysicalAttributes, nullptr)
    ZELMORA_MVIEW_PROPERTY(QString, LastRefreshTime, QString())
    ZELMORA_MVIEW_PROPERTY(qint32, RefreshMode, 0)
    ZELMORA_MVIEW_PROPERTY(QString, AutoRefreshStartWith, QString())
    ZELMORA_MVIEW_PROPERTY(QString, AutoRefreshNext, QString())
    ZELMORA_MVIEW_PROPERTY(qint32, RefreshMethod, 0)
    ZELMORA_MVIEW_PROPERTY(qint32, RefreshType, 0)
    ZELMORA_MVIEW_PROPERTY(bool, IsMasterRollbackSegment, false)
    ZELMORA_MVIEW_PROPERTY(QString, MasterRollbackSegmentValue, QString())
    ZELMORA_MVIEW_PROPERTY(bool, IsLocalRollbackSegment, false)
    ZELMORA_MVIEW_PROPERTY(QString, LocalRollbackSegmentValue, QString())
    ZELMORA_MVIEW_PROPERTY(qint32, RefreshConstraint, 0)
    ZELMORA_MVIEW_PROPERTY(bool, UseNoIndex, false)
    ZELMORA_MVIEW_PROPERTY(QString, IndexTablespace, QString())
    ZELMORA_MVIEW_PROPERTY(void *, IndexPhysicalAttributes, nullptr)
#undef ZELMORA_MVIEW_PROPERTY

    // What the subclasses share: the text of a detail column from its typed
    // value, sorting by it among objects of one class, and the lines of the
    // registered keys whatever the compatibility state.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    void getObjectInfo(StringObjectList &AInfo) override;

protected:
    // The names and the group, as every subclass's fetch begins.
    void fetchNames();
    virtual QVariant DetailValue(TLvMainColumn) { return {}; }
    QString GroupName() const;
};

class TCMMaterializedView_PGSQL : public TCMMaterializedView {
public:
    TCMMaterializedView_PGSQL();
    quint32 FOID_Cache = 0;
    QString FOwner_Cache, FTablespace_Cache, FFillFactor_Cache, FACL_Cache;
    bool FIsWithData = false;

    void *GetVirtualGroup() override { return readObject(3, -1); }
    void SetVirtualGroup(void *value) override { writeObject(3, value, -1); }
    QString Owner() { return GetStringProp(4); }
    QString Tablespace() { return GetStringProp(5); }
    QString FillFactor() { return GetStringProp(6); }
    void setFillFactor(const QString &value) { SetStringProp(6, value); }
    bool IsWithData() { return GetBoolProp(7); }
    QString Definition() { return GetStringProp(8); }
    QString Comment() { return GetStringProp(9); }
    quint32 OID() { return GetUIntProp(10); }
    bool IsSystemItem() { return GetBoolProp(11); }
    QString ACL() { return GetStringProp(12); }

    void fetchProperties() override;
    // Key 10: the object id in decimal.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }
    // The fill factor as stored.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMMaterializedView_SNOWFLAKE : public TCMMaterializedView {
public:
    TCMMaterializedView_SNOWFLAKE();
    quint64 FRows_Cache = 0, FBytes_Cache = 0;
    bool FIsSecure_Cache = false, FIsAutoClustering_Cache = false, FIsInvalid_Cache = false;
    QString FInvalidReason_Cache, FOwner_Cache, FOwnerRoleType_Cache, FCreatedOn_Cache, FRefreshOn_Cache,
        FCompactedOn_Cache;

    void *GetVirtualGroup() override { return readObject(3, -1); }
    void SetVirtualGroup(void *value) override { writeObject(3, value, -1); }
    QString GetDefinition() override { return GetStringProp(4); }
    void SetDefinition(QString value) override { SetStringProp(4, value); }
    QString GetComment() override { return GetStringProp(12); }
    void SetComment(QString value) override { SetStringProp(12, value); }
    qint32 FieldsCount() { return readListCount(26); }
    void *GetField(qint32 Index) { return readObject(26, Index); }
    virtual void removeFieldAtIndex(qint32 index) { removeObjectAtIndex(26, index, true); }
    virtual void removeAllField() { removeAllObjects(26, true); }
    // A new column at index; its handle is not returned.
    virtual void addField(qint32 index);

    void fetchProperties() override;
    // Keys 24 and 25: the row and byte counts without separators.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMMaterializedView_DAMENG : public TCMMaterializedView {
public:
    TCMMaterializedView_DAMENG();
    QString FText_Cache;
    qint64 FTextLength_Cache = 0;
    QString FLastRefreshType_Cache, FStaleness_Cache, FLastRefreshDate_Cache, FLastRefreshEndDate_Cache;

    void *GetVirtualGroup() override { return readObject(3, -1); }
    void SetVirtualGroup(void *value) override { writeObject(3, value, -1); }
    // The definition is the view's text.
    QString GetDefinition() override { return GetStringProp(8); }
    void SetDefinition(QString value) override { SetStringProp(8, value); }
    QString GetComment() override { return GetStringProp(22); }
    void SetComment(QString value) override { SetStringProp(22, value); }
    QString Text() { return GetStringProp(8); }
    qint64 TextLength() { return GetInt64Prop(9); }

    void fetchProperties() override;
    // Key 9: the text length in decimal.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return false; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};
