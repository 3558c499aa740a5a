#include "CMTrigger_MSSQL.h"

#include "CMTable.h"
#include "Localization.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

namespace {

QString typeText(qint32 type)
{
    switch (type) {
    case 0: return Localization::rsTable;
    case 1: return Localization::rsView;
    default: return QString();
    }
}

QString firesText(qint32 fires)
{
    switch (fires) {
    case 0: return QStringLiteral("AFTER");
    case 1: return QStringLiteral("INSTEAD OF");
    default: return QString();
    }
}

QString definitionTypeText(qint32 type)
{
    switch (type) {
    case 0: return Localization::rsTriggerSQLStatement;
    case 1: return Localization::rsTriggerAssembly;
    default: return QString();
    }
}

// Empty for no time.
QString timeText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

TCMTrigger_MSSQL::TCMTrigger_MSSQL()
{
    FNamePropertyIndex = 0;
    FDisplayNamePropertyIndex = 1;
    FOldNamePropertyIndex = 2;
    FVirtualGroupPropertyIndex = 23;
}

QString TCMTrigger_MSSQL::EventText(bool insert, bool update, bool del)
{
    QString text;
    if (insert)
        text += QStringLiteral("INSERT OR ");
    if (update)
        text += QStringLiteral("UDPATE OR ");
    if (del)
        text += QStringLiteral("DELETE OR ");
    if (!text.isEmpty())
        text.chop(4);
    return text;
}

QString TCMTrigger_MSSQL::ExecuteAsText(qint32 executeAs, const QString &user)
{
    switch (executeAs) {
    case 1: return Localization::rsTriggerCaller;
    case 2: return Localization::rsTriggerOwner;
    case 3: return Localization::rsTriggerSelf;
    case 4: return user;
    default: return QString();
    }
}

void TCMTrigger_MSSQL::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FVirtualGroupHandle_Cache = GetVirtualGroup();
    FTriggerType_Cache = TriggerType();
    // A trigger of a table shows its schema through the table.
    if (dynamic_cast<TCMTable *>(ObtainCMBaseByHandle(CCParent(), false)))
        FSchemaName_Cache.clear();
    else
        FSchemaName_Cache = ObtainCachedObjectName(CCSchema()); // no fetch of the parent inside this bracket
    FObjectName_Cache = ObjectName();
    FFires_Cache = Fires();
    FExecuteAs_Cache = ExecuteAs();
    FExecuteAsUser_Cache = ExecuteAsUser();
    FDefinitionType_Cache = DefinitionType();
    FDefinition_Cache = Definition();
    FAssemblyMethod_Cache = AssemblyMethod();
    FCreateTime_Cache = StringToDateTime(CreateTime());
    FModifyTime_Cache = StringToDateTime(ModifyTime());
    FComment_Cache = Comment();
    FOID_Cache = OID();
    FIsEnabled_Cache = IsEnabled();
    FIsEventInsert_Cache = IsEventInsert();
    FIsEventUpdate_Cache = IsEventUpdate();
    FIsEventDelete_Cache = IsEventDelete();
    FEventsString_Cache = EventText(FIsEventInsert_Cache, FIsEventUpdate_Cache, FIsEventDelete_Cache);
    FIsEncrypted_Cache = IsEncrypted();
    FIsNotForReplication_Cache = IsNotForReplication();
    FIsWithAppend_Cache = IsWithAppend();

    addObjectCustomInfoDict(0, &FSchemaName_Cache, FSchemaPropertyDict);
    addObjectInfoDicts({
        {14, &FOID_Cache},
        {3, &FTriggerType_Cache},
        {4, &FObjectName_Cache},
        {5, &FFires_Cache},
        {EventKey_MSSQL, &FEventsString_Cache},
        {6, &FExecuteAs_Cache},
        {16, &FIsEnabled_Cache},
        {20, &FIsEncrypted_Cache},
        {21, &FIsNotForReplication_Cache},
        {22, &FIsWithAppend_Cache},
        {11, &FCreateTime_Cache},
        {12, &FModifyTime_Cache},
        {8, &FDefinitionType_Cache},
        {9, &FDefinition_Cache},
        {10, &FAssemblyMethod_Cache},
        {13, &FComment_Cache},
    });
}

bool TCMTrigger_MSSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    const auto number = [objectPointer] { return *static_cast<const qint32 *>(objectPointer); };
    switch (objectEnum) {
    case 3: HandledString = typeText(number()); return true;
    case 5: HandledString = firesText(number()); return true;
    case 6: HandledString = ExecuteAsText(number(), FExecuteAsUser_Cache); return true;
    case 8: HandledString = definitionTypeText(number()); return true;
    case 11:
    case 12: HandledString = timeText(*static_cast<const QDateTime *>(objectPointer)); return true;
    case 14: HandledString = QString::number(*static_cast<const quint32 *>(objectPointer)); return true;
    case 16: HandledString = BoolToEnabledDisabledText(*static_cast<const bool *>(objectPointer)); return true;
    default: return false;
    }
}

bool TCMTrigger_MSSQL::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMTrigger::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    if (SubObjectIdentifer == SchemaSubObject_MSSQL && objectEnum == 0 && FSchemaPropertyDict.contains(0))
        HandledString = *static_cast<const QString *>(FSchemaPropertyDict.value(0));
    return true;
}

QVariant TCMTrigger_MSSQL::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loNone:
    case loName: return FName_Cache;
    case loTriggerTypeMSSQL: return FTriggerType_Cache;
    case loTriggerTableSchemaMSSQL: return QString(); // asked of the schema at each call
    case loTriggerTableNameMSSQL: return FObjectName_Cache;
    case loTriggerFireMSSQL: return FFires_Cache;
    case loTriggerDefinitionTypeMSSQL: return FDefinitionType_Cache;
    case loTriggerExecuteAsMSSQL: return FExecuteAs_Cache;
    case loTriggerEncryptedMSSQL: return FIsEncrypted_Cache;
    case loTriggerNotForReplMSSQL: return FIsNotForReplication_Cache;
    case loTriggerWithAppendMSSQL: return FIsWithAppend_Cache;
    case loTriggerEnabledMSSQL: return FIsEnabled_Cache;
    case loTriggerCreateTimeMSSQL: return FCreateTime_Cache;
    case loTriggerModifyTimeMSSQL: return FModifyTime_Cache;
    case loTriggerCommentMSSQL: return FComment_Cache;
    default: return {};
    }
}

QString TCMTrigger_MSSQL::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    switch (ALvMainColumn) {
    case loNone:
    case loName: return QString();
    case loTriggerTypeMSSQL: return typeText(FTriggerType_Cache);
    case loTriggerTableSchemaMSSQL: return ObtainObjectName(CCSchema(), false);
    case loTriggerFireMSSQL: return firesText(FFires_Cache);
    case loTriggerDefinitionTypeMSSQL: return definitionTypeText(FDefinitionType_Cache);
    case loTriggerExecuteAsMSSQL: return ExecuteAsText(FExecuteAs_Cache, FExecuteAsUser_Cache);
    case loTriggerEnabledMSSQL: return BoolToEnabledDisabledText(FIsEnabled_Cache);
    case loTriggerCreateTimeMSSQL: return timeText(FCreateTime_Cache);
    case loTriggerModifyTimeMSSQL: return timeText(FModifyTime_Cache);
    default: return TCMTrigger::getDetailViewValue(ALvMainColumn);
    }
}

qint32 TCMTrigger_MSSQL::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    auto *other = dynamic_cast<TCMTrigger_MSSQL *>(AObject);
    if (!other)
        return 0;
    if (ASortColumn == loTriggerExecuteAsMSSQL && FExecuteAs_Cache == other->FExecuteAs_Cache)
        return CompareVariantValues(FExecuteAsUser_Cache, other->FExecuteAsUser_Cache);
    return TCMTrigger::compareWith(AObject, ASortColumn);
}
