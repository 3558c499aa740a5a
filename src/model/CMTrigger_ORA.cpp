#include "CMTrigger_ORA.h"

#include "CCZelmora.h"
#include "CMServer.h"
#include "Localization.h"
#include "ZelmoraRoutines_Texts.h"

using namespace libkorInterface;

namespace {

QString concatenated(TCMBase &object, qint32 property)
{
    return CoreFacade ? CoreFacade->designFormObtainConcatedPropertiesString(object.FCCHandle, property,
                                                                             object.ServerVersion())
                      : QString();
}

void setConcatenated(TCMBase &object, qint32 property, const QString &value)
{
    if (CoreFacade)
        CoreFacade->designFormSetConcatedPropertiesString(object.FCCHandle, value, property, object.ServerVersion());
}

} // namespace

// ---- Ordering references

QString TCMTriggerOrderingReference::SchemaName()
{
    return FSchemaNamePropertyIndex < 0 ? QString() : readString(FSchemaNamePropertyIndex, -1);
}

void TCMTriggerOrderingReference::setSchemaName(const QString &value)
{
    if (FSchemaNamePropertyIndex >= 0)
        writeString(FSchemaNamePropertyIndex, value, -1);
}

QString TCMTriggerOrderingReference::TriggerName()
{
    return FTriggerNamePropertyIndex < 0 ? QString() : readString(FTriggerNamePropertyIndex, -1);
}

void TCMTriggerOrderingReference::setTriggerName(const QString &value)
{
    if (FTriggerNamePropertyIndex >= 0)
        writeString(FTriggerNamePropertyIndex, value, -1);
}

TCMTriggerOrderingReference_ORA::TCMTriggerOrderingReference_ORA()
{
    FSchemaNamePropertyIndex = 0;
    FTriggerNamePropertyIndex = 1;
}

QString TriggerTargetText(qint32 triggerType, const QString &owner, const QString &table)
{
    switch (triggerType) {
    case 0:
    case 1: return owner + QLatin1Char('.') + table;
    case 2: return owner;
    default: return QString();
    }
}

// ---- Oracle

TCMTrigger_ORA::TCMTrigger_ORA()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 2;
    FDisplayNamePropertyIndex = 1;
    FVirtualGroupPropertyIndex = 3;
}

QString TCMTrigger_ORA::UpdateColumnsString() { return concatenated(*this, 13); }
void TCMTrigger_ORA::setUpdateColumnsString(const QString &value) { setConcatenated(*this, 13, value); }
QString TCMTrigger_ORA::OrderingReferencesString() { return concatenated(*this, 29); }
void TCMTrigger_ORA::setOrderingReferencesString(const QString &value) { setConcatenated(*this, 29, value); }

void TCMTrigger_ORA::addOrderingReference(const QString &schemaName, const QString &triggerName)
{
    TCMTriggerOrderingReference_ORA reference;
    reference.FCCHandle = insertNewObject(TriggerOrderingReferences_ORA, TriggerOrderingReference_ORA, -1);
    if (!reference.FCCHandle)
        return;
    reference.beginUnsafeAccess();
    reference.setSchemaName(schemaName);
    reference.setTriggerName(triggerName);
    reference.endAccess();
}

QString TCMTrigger_ORA::enumToString(qint32 objectEnum, qint32 convertEnum)
{
    switch (objectEnum) {
    case TriggerStatus_ORA:
        switch (convertEnum) {
        case 0: return QStringLiteral("Valid");
        case 1: return QStringLiteral("Invalid");
        case 2: return QStringLiteral("N/A");
        default: return QString();
        }
    case TriggerType_ORA:
        switch (convertEnum) {
        case 0: return QStringLiteral("TABLE");
        case 1: return QStringLiteral("VIEW");
        case 2: return QStringLiteral("SCHEMA");
        case 3: return QStringLiteral("DATABASE");
        default: return QString();
        }
    case TriggerOrdering_ORA:
        switch (convertEnum) {
        case 1: return Localization::rsTriggerPrecedes;
        case 2: return Localization::rsTriggerFollows;
        default: return QString();
        }
    case 31:
        switch (convertEnum) {
        case 1: return Localization::rsTriggerForward;
        case 2: return Localization::rsTriggerReverse;
        default: return QString();
        }
    default: return QString();
    }
}

QString TCMTrigger_ORA::EventText(bool del, bool insert, bool update)
{
    QString text;
    if (del)
        text += QStringLiteral("DELETE OR ");
    if (insert)
        text += QStringLiteral("INSERT OR ");
    if (update)
        text += QStringLiteral("UPDATE OR ");
    if (!text.isEmpty())
        text.chop(4);
    return text;
}

void TCMTrigger_ORA::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FVirtualGroupHandle_Cache = GetVirtualGroup();
    FStatus_Cache = Status();
    FOwner_Cache = Owner();
    FDebug_Cache = Debug();
    FType_Cache = TriggerType();
    FFireTime_Cache = FireTime();
    FFireDisplay_Cache = FireDisplay();
    FIsDeleteEvent_Cache = IsDeleteEvent();
    FIsInsertEvent_Cache = IsInsertEvent();
    FIsUpdateEvent_Cache = IsUpdateEvent();
    FUpdateColumnsString_Cache = UpdateColumnsString();
    FTriggerEventsString_Cache = EventText(FIsDeleteEvent_Cache, FIsInsertEvent_Cache, FIsUpdateEvent_Cache);
    FDDLEventsString_Cache.clear();
    for (qint32 i = 0, count = DDLEventsCount(); i < count; ++i)
        FDDLEventsString_Cache += (i > 0 ? QStringLiteral(" OR ") : QString()) + getDDLEventAtIndex(i);
    FDatabaseEventsString_Cache.clear();
    for (qint32 i = 0, count = DatabaseEventsCount(); i < count; ++i)
        FDatabaseEventsString_Cache += (i > 0 ? QStringLiteral(" OR ") : QString()) + getDatabaseEventAtIndex(i);
    FTableOwner_Cache = TableOwner();
    FTableName_Cache = TableName();
    FNestedColumnName_Cache = NestedColumnName();
    FReferencingOld_Cache = ReferencingOld();
    FReferencingNew_Cache = ReferencingNew();
    FReferencingParent_Cache = ReferencingParent();
    FForEach_Cache = ForEach();
    FCondition_Cache = Condition();
    FDefinition_Cache = Definition();
    FActionType_Cache = ActionType();
    FDescription_Cache = Description();
    FIsCompound_Cache = IsCompound();
    FOrdering_Cache = Ordering();
    FOrderingReferencesString_Cache = OrderingReferencesString();
    FIsEnable_Cache = IsEnable();
    FEdition_Cache = Edition();

    addObjectInfoDicts({
        {5, &FOwner_Cache},
        {7, &FType_Cache},
        {4, &FStatus_Cache},
        {30, &FIsEnable_Cache},
        {TargetKey_ORA, &FType_Cache},
        {9, &FFireDisplay_Cache},
        {25, &FActionType_Cache},
        {14, &FTableOwner_Cache},
        {15, &FTableName_Cache},
        {16, &FNestedColumnName_Cache},
        {17, &FReferencingOld_Cache},
        {18, &FReferencingNew_Cache},
        {19, &FReferencingParent_Cache},
        {EventKey_ORA, &FTriggerEventsString_Cache},
        {21, &FDDLEventsString_Cache},
        {22, &FDatabaseEventsString_Cache},
        {13, &FUpdateColumnsString_Cache},
        {23, &FCondition_Cache},
        {26, &FDescription_Cache},
        {24, &FDefinition_Cache},
        {27, &FIsCompound_Cache},
        {28, &FOrdering_Cache},
        {29, &FOrderingReferencesString_Cache},
        {31, &FEdition_Cache},
    });
}

bool TCMTrigger_ORA::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    switch (objectEnum) {
    case 4:
    case 7:
    case 28:
    case 31: HandledString = enumToString(objectEnum, *static_cast<const qint32 *>(objectPointer)); return true;
    case 30: HandledString = BoolToEnabledDisabledText(*static_cast<const bool *>(objectPointer)); return true;
    case TargetKey_ORA:
        HandledString = TriggerTargetText(*static_cast<const qint32 *>(objectPointer), FTableOwner_Cache,
                                          FTableName_Cache);
        return true;
    default: return false;
    }
}

qint32 TCMTrigger_ORA::GetImageIndex() { return FStatus_Cache != OracleStatusValid ? 488 : 487; }

QString TCMTrigger_ORA::GetImage64OverlayStr()
{
    return FStatus_Cache != OracleStatusValid ? QStringLiteral("ERROR_OVERLAY_64") : QString();
}

bool TCMTrigger_ORA::GetCanRename()
{
    auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(CCServer(), false));
    if (!server)
        return true;
    return server->FServiceProvider_Cache != 3 && server->FServiceProvider_Cache != 4;
}

QVariant TCMTrigger_ORA::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loTriggerTypeORA: return enumToString(TriggerType_ORA, FType_Cache);
    case loTriggerOraStatusORA: return enumToString(TriggerStatus_ORA, FStatus_Cache);
    case loTriggerDebugORA: return BoolToYesNoText(FDebug_Cache);
    case loTriggerTargetORA: return TriggerTargetText(FType_Cache, FTableOwner_Cache, FTableName_Cache);
    case loTriggerFireORA: return FFireDisplay_Cache;
    case loTriggerActionTypeORA: return FActionType_Cache;
    case loTriggerEnabledORA: return BoolToEnabledDisabledText(FIsEnable_Cache);
    case loTriggerTableSchemaORA: return FTableOwner_Cache;
    case loTriggerTableNameORA: return FTableName_Cache;
    case loTriggerNestedColumnORA: return FNestedColumnName_Cache;
    case loTriggerRefOldORA: return FReferencingOld_Cache;
    case loTriggerRefNewORA: return FReferencingNew_Cache;
    case loTriggerRefParentORA: return FReferencingParent_Cache;
    default: return {};
    }
}

// ---- Dameng

TCMTrigger_DAMENG::TCMTrigger_DAMENG() { FVirtualGroupPropertyIndex = 3; }

QString TCMTrigger_DAMENG::UpdateColumnsString() { return concatenated(*this, 13); }
QString TCMTrigger_DAMENG::OrderingReferencesString() { return concatenated(*this, 20); }
void TCMTrigger_DAMENG::setUpdateColumnsString(const QString &value) { setConcatenated(*this, 13, value); }
void TCMTrigger_DAMENG::setOrderingReferencesString(const QString &value) { setConcatenated(*this, 20, value); }

QString TCMTrigger_DAMENG::enumToString(qint32 objectEnum, qint32 convertEnum)
{
    if (objectEnum == TriggerType_DAMENG)
        return TCMTrigger_ORA::enumToString(TCMTrigger_ORA::TriggerType_ORA, convertEnum);
    if (objectEnum == TriggerFireTime_DAMENG) {
        switch (convertEnum) {
        case 1: return QStringLiteral("BEFORE");
        case 2: return QStringLiteral("AFTER");
        case 3: return QStringLiteral("INSTEAD OF");
        default: return QString();
        }
    }
    return QString();
}

QString TCMTrigger_DAMENG::EventText(bool del, bool insert, bool update)
{
    QString text;
    if (del)
        text += QStringLiteral("DELETE,");
    if (insert)
        text += QStringLiteral("INSERT,");
    if (update)
        text += QStringLiteral("UPDATE,");
    if (text.isEmpty())
        text = QStringLiteral("NONE,");
    text.chop(1);
    return text;
}

void TCMTrigger_DAMENG::fetchProperties()
{
    TCMBase::fetchProperties();
    FTriggerType_Cache = TriggerType();
    FFireTime_Cache = FireTime();
    FTableOwner_Cache = TableOwner();
    FTableName_Cache = TableName();
    FReferencingOld_Cache = ReferencingOld();
    FReferencingNew_Cache = ReferencingNew();
    FIsDeleteEvent_Cache = IsDeleteEvent();
    FIsInsertEvent_Cache = IsInsertEvent();
    FIsUpdateEvent_Cache = IsUpdateEvent();
    addObjectInfoDicts({
        {5, &FTriggerType_Cache},
        {TargetKey_DAMENG, &FTriggerType_Cache},
        {8, &FFireTime_Cache},
        {EventKey_DAMENG, &FIsDeleteEvent_Cache},
        {14, &FTableOwner_Cache},
        {15, &FTableName_Cache},
        {16, &FReferencingOld_Cache},
        {17, &FReferencingNew_Cache},
    });
}

bool TCMTrigger_DAMENG::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    switch (objectEnum) {
    case 5:
    case 8: HandledString = enumToString(objectEnum, *static_cast<const qint32 *>(objectPointer)); return true;
    case TargetKey_DAMENG:
        HandledString = TriggerTargetText(*static_cast<const qint32 *>(objectPointer), FTableOwner_Cache,
                                          FTableName_Cache);
        return true;
    case EventKey_DAMENG:
        HandledString = EventText(FIsDeleteEvent_Cache, FIsInsertEvent_Cache, FIsUpdateEvent_Cache);
        return true;
    default: return false;
    }
}

QVariant TCMTrigger_DAMENG::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loTriggerTypeDAMENG: return enumToString(TriggerType_DAMENG, FTriggerType_Cache);
    case loTriggerTargetDAMENG: return TriggerTargetText(FTriggerType_Cache, FTableOwner_Cache, FTableName_Cache);
    case loTriggerFireTimeDAMENG: return enumToString(TriggerFireTime_DAMENG, FFireTime_Cache);
    case loTriggerTableSchemadameng: return FTableOwner_Cache;
    case loTriggerTableNameDAMENG: return FTableName_Cache;
    case loTriggerReferencingOldDAMENG: return FReferencingOld_Cache;
    case loTriggerReferencingNewDAMENG: return FReferencingNew_Cache;
    default: return {};
    }
}
