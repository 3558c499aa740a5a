/*
 * Translates class-level property indexes of a database view into core property numbers and keeps
 * a snapshot of the values for display. A subclass constructor fills FBindings, where -1 marks a
 * property its system lacks. Status and the constraint type bypass that table and test binding
 * fields of their own. fetchProperties copies the live values into the caches, while the icon and
 * type text follow the forward-compatibility state.
 */
#include "CMView.h"

#include "Localization.h"

using namespace libkorInterface;

// A std::array of integers starts out indeterminate, so the fill has to run before a subclass
// constructor binds the properties its system has.
TCMView::TCMView() { FBindings.fill(-1); }

qint32 TCMView::GetPropertyIndex(qint32 index) const
{
    // Indexes 0 to 38 address FBindings. The test for negatives must come before the cast, which
    // would turn -1 into a huge size_t.
    if (index >= 0 && index < ViewIndexCount)
        return FBindings[std::size_t(index)];
    return TCMBase::GetPropertyIndex(index);
}

TCMOracleStatus TCMView::Status()
{
    return FStatusPropertyIndex < 0 ? OracleStatusNotAvailable
                                    : TCMOracleStatus(readInt(FStatusPropertyIndex, -1));
}

void TCMView::setStatus(TCMOracleStatus value)
{
    // A write to an unbound status is dropped silently; the caller gets no sign of it.
    if (FStatusPropertyIndex >= 0)
        writeInt(FStatusPropertyIndex, qint32(value), -1);
}

qint32 TCMView::ConstraintType()
{
    return FConstraintTypePropertyIndex < 0 ? 0 : readInt(FConstraintTypePropertyIndex, -1);
}

void TCMView::setConstraintType(qint32 value)
{
    if (FConstraintTypePropertyIndex >= 0)
        writeInt(FConstraintTypePropertyIndex, value, -1);
}

// The algorithm, security barrier, schema name, forced creation and constraint name get no cache
// here and can only be read live.
void TCMView::fetchProperties()
{
    TCMBase::fetchProperties();
    FDefinition_Cache = GetMappedStringProp(viDefinition);
    FComment_Cache = GetMappedStringProp(viComment);
    FSQLSecurity_Cache = GetMappedStringProp(viSQLSecurity);
    FDefiner_Cache = GetMappedStringProp(viDefiner);
    FCheckOption_Cache = GetMappedStringProp(viCheckOption);
    FIsUpdatable_Cache = GetMappedBoolProp(viIsUpdatable);
    FOwner_Cache = GetMappedStringProp(viOwner);
    // The low 32 bits: an object id never exceeds them.
    FOID_Cache = quint32(quint64(GetMappedInt64Prop(viOID)) & 0xffffffffu);
    FACL_Cache = GetMappedStringProp(viACL);
    FStatus_Cache = Status();
    FTextLength_Cache = GetMappedInt64Prop(viTextLength);
    F_Type_Cache = GetMappedStringProp(vi_Type);
    FTypeLength_Cache = GetMappedInt64Prop(viTypeLength);
    FOIDText_Cache = GetMappedStringProp(viOIDText);
    FOIDTextLength_Cache = GetMappedInt64Prop(viOIDTextLength);
    FViewType_Cache = GetMappedStringProp(viViewType);
    FViewTypeOwner_Cache = GetMappedStringProp(viViewTypeOwner);
    FSuperviewName_Cache = GetMappedStringProp(viSuperviewName);
    FCreateTime_Cache = GetMappedStringProp(viCreateTime);
    FModifyTime_Cache = GetMappedStringProp(viModifyTime);
    FEncrypted_Cache = GetMappedBoolProp(viEncrypted);
    FSchemaBound_Cache = GetMappedBoolProp(viSchemaBound);
    FViewMetadata_Cache = GetMappedBoolProp(viViewMetadata);
    FWithCheckOption_Cache = GetMappedBoolProp(viWithCheckOption);
    FHasIndex_Cache = GetMappedBoolProp(viHasIndex);
    FHasReplicationFilter_Cache = GetMappedBoolProp(viHasReplicationFilter);
    FIndexable_Cache = GetMappedBoolProp(viIndexable);
    FIsSystemView_Cache = GetMappedBoolProp(viIsSystemView);
    FIsEditioningView_Cache = GetMappedBoolProp(viIsEditioningView);
    FIsReadOnly_Cache = GetMappedBoolProp(viIsReadOnly);
    FReplicated_Cache = GetMappedBoolProp(viReplicated);
    FUsesAnsiNulls_Cache = GetMappedBoolProp(viUsesAnsiNulls);
    FUsesQuotedIdentifier_Cache = GetMappedBoolProp(viUsesQuotedIdentifier);
    FRows_Cache = GetMappedUInt64Prop(viRows);
    // The date arrives as text and is cached parsed, because TCMView_MYSQL::RowCountText tests its
    // validity before showing a row count.
    FRowsLastUpdate_Cache = StringToDateTime(GetMappedStringProp(viRowsLastUpdate));
}

qint32 TCMView::GetImageIndex()
{
    // Only the unknown state changes the icon; a fully incompatible view keeps 503, although
    // DefinitionUnreadable covers both.
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? 496 : 503;
}

QString TCMView::GetImage64Str()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? QStringLiteral("UNKNOWN_64")
                                                                       : QStringLiteral("VIEW_64");
}

QString TCMView::GetObjectTypeString()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? Localization::rsUnknown : Localization::rsView;
}

bool TCMView::DefinitionUnreadable() const
{
    return ForwardCompatibleState == JsonForwardCompatibleStateFullyIncompatible ||
           ForwardCompatibleState == JsonForwardCompatibleStateUnknown;
}

QString TCMView::GroupName() const { return GetCMBaseNameByHandle(FVirtualGroupHandle_Cache); }
