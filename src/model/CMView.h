// TCMView: the model object of a database view. One class holds the union
// of the view properties of every system the program serves (MySQL's
// security and algorithm, PostgreSQL's owner and access list, Oracle's
// status and type texts, SQL Server's flags, MySQL's row count ...); each
// property is bound to a core property number only by the subclass of the
// view's system (CMViewSystems.h), and an unbound property reads as its
// empty value without a core-library call.
//
// The class-level indexes of the mapped properties are the ViewIndex
// values below; Status and ConstraintType use their bindings directly.
// Nothing here raises or reports an error.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <limits>

class TCMView : public TCMBase {
public:
    // The class-level indexes of the mapped properties.
    enum ViewIndex : qint32 {
        viDefinition = 0,
        viSQLSecurity,
        viDefiner,
        viViewAlgorithm,
        viCheckOption,
        viIsUpdatable,
        viComment,
        viOwner,
        viSecurityBarrier,
        viOID,
        viACL,
        viSchemaName,
        viTextLength,
        vi_Type,
        viTypeLength,
        viOIDText,
        viOIDTextLength,
        viViewType,
        viViewTypeOwner,
        viSuperviewName,
        viIsEditioningView,
        viIsReadOnly,
        viIsForceOnCreate,
        viConstraintName,
        viCreateTime,
        viModifyTime,
        viEncrypted,
        viSchemaBound,
        viViewMetadata,
        viWithCheckOption,
        viHasIndex,
        viHasReplicationFilter,
        viIndexable,
        viIsSystemView,
        viReplicated,
        viUsesAnsiNulls,
        viUsesQuotedIdentifier,
        viRows,
        viRowsLastUpdate,
        ViewIndexCount,
    };

    // Compatible; caches empty, Status "not available", Rows at the UInt64
    // maximum until the first fetch; every binding -1.
    TCMView();

    libkorInterface::TCMJsonForwardCompatibleState ForwardCompatibleState =
        libkorInterface::JsonForwardCompatibleStateCompatible;

    // ---- Caches, filled by fetchProperties
    QString FDefinition_Cache, FComment_Cache, FSQLSecurity_Cache, FDefiner_Cache, FCheckOption_Cache;
    bool FIsUpdatable_Cache = false;
    QString FOwner_Cache;
    quint32 FOID_Cache = 0;
    QString FACL_Cache;
    libkorInterface::TCMOracleStatus FStatus_Cache = libkorInterface::OracleStatusNotAvailable;
    qint64 FTextLength_Cache = 0;
    QString F_Type_Cache;
    qint64 FTypeLength_Cache = 0;
    QString FOIDText_Cache;
    qint64 FOIDTextLength_Cache = 0;
    QString FViewType_Cache, FViewTypeOwner_Cache, FSuperviewName_Cache, FCreateTime_Cache, FModifyTime_Cache;
    bool FEncrypted_Cache = false, FSchemaBound_Cache = false, FViewMetadata_Cache = false,
         FWithCheckOption_Cache = false, FHasIndex_Cache = false, FHasReplicationFilter_Cache = false,
         FIndexable_Cache = false, FIsSystemView_Cache = false, FIsEditioningView_Cache = false,
         FIsReadOnly_Cache = false, FReplicated_Cache = false, FUsesAnsiNulls_Cache = false,
         FUsesQuotedIdentifier_Cache = false;
    quint64 FRows_Cache = std::numeric_limits<quint64>::max();
    QDateTime FRowsLastUpdate_Cache;

    const QString &Definition_Cache() const { return FDefinition_Cache; }
    const QString &Comment_Cache() const { return FComment_Cache; }
    const QString &SQLSecurity_Cache() const { return FSQLSecurity_Cache; }
    const QString &Definer_Cache() const { return FDefiner_Cache; }
    const QString &CheckOption_Cache() const { return FCheckOption_Cache; }
    bool IsUpdatable_Cache() const { return FIsUpdatable_Cache; }
    const QString &Owner_Cache() const { return FOwner_Cache; }
    // The view's own field; GetOID of TCMBase still answers 0.
    quint32 ViewOID_Cache() const { return FOID_Cache; }
    const QString &ACL_Cache() const { return FACL_Cache; }
    libkorInterface::TCMOracleStatus Status_Cache() const { return FStatus_Cache; }
    quint64 Rows_Cache() const { return FRows_Cache; }
    const QDateTime &RowsLastUpdate_Cache() const { return FRowsLastUpdate_Cache; }

    // ---- Properties (the caller holds a bracket; writes a read-write one)
    QString Definition() { return GetMappedStringProp(viDefinition); }
    void setDefinition(const QString &value) { SetMappedStringProp(viDefinition, value); }
    QString SQLSecurity() { return GetMappedStringProp(viSQLSecurity); }
    QString Definer() { return GetMappedStringProp(viDefiner); }
    QString ViewAlgorithm() { return GetMappedStringProp(viViewAlgorithm); }
    void setViewAlgorithm(const QString &value) { SetMappedStringProp(viViewAlgorithm, value); }
    QString CheckOption() { return GetMappedStringProp(viCheckOption); }
    bool IsUpdatable() { return GetMappedBoolProp(viIsUpdatable); }
    QString Comment() { return GetMappedStringProp(viComment); }
    void setComment(const QString &value) { SetMappedStringProp(viComment, value); }
    QString Owner() { return GetMappedStringProp(viOwner); }
    bool SecurityBarrier() { return GetMappedBoolProp(viSecurityBarrier); }
    qint64 OID() { return GetMappedInt64Prop(viOID); }
    QString ACL() { return GetMappedStringProp(viACL); }
    QString SchemaName() { return GetMappedStringProp(viSchemaName); }
    qint64 TextLength() { return GetMappedInt64Prop(viTextLength); }
    QString ConstraintName() { return GetMappedStringProp(viConstraintName); }
    bool IsForceOnCreate() { return GetMappedBoolProp(viIsForceOnCreate); }
    quint64 Rows() { return GetMappedUInt64Prop(viRows); }
    QString RowsLastUpdate() { return GetMappedStringProp(viRowsLastUpdate); }
    // "Not available" while unbound.
    libkorInterface::TCMOracleStatus Status();
    void setStatus(libkorInterface::TCMOracleStatus value);
    // 0 while unbound.
    qint32 ConstraintType();
    void setConstraintType(qint32 value);

    // The binding of a class-level index 0 to 38; -1 for any other.
    qint32 GetPropertyIndex(qint32 index) const override;
    // The names (TCMBase), then every cache; a property the system does not
    // bind overwrites its cache with the empty value. The caller holds a
    // bracket.
    void fetchProperties() override;

    // 496, "UNKNOWN_64" and the UI text "Unknown" while the state is
    // Unknown; else 503, "VIEW_64" and the UI text "View".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetObjectTypeString() override;

    // Views carry no rules here; PostgreSQL's are read through its own class.
    virtual qint32 getRulesCount() { return 0; }
    virtual void *getRuleAtIndex(qint32) { return nullptr; }

protected:
    // The name bindings of TCMBase and the view's own, by class-level index.
    std::array<qint32, ViewIndexCount> FBindings;
    qint32 FStatusPropertyIndex = -1;
    qint32 FConstraintTypePropertyIndex = -1;

    // Whether the information lines are withheld for a definition this
    // program cannot read.
    bool DefinitionUnreadable() const;
    // The name of the view's virtual group, empty for none.
    QString GroupName() const;
};
