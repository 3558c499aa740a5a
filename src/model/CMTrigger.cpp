#include "CMTrigger.h"

#include "CCZelmora.h"
#include "CMDetailValues.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

#include <typeinfo>

using namespace libkorInterface;

// ---- Base

TCMTrigger::TCMTrigger()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
}

QString TCMTrigger::GetObjectTypeString() { return Localization::rsTrigger; }

void TCMTrigger::getResourceIconInfo(StringObjectList &AInfo) { AddMemberTableLine(*this, AInfo); }

QString TCMTrigger::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    return DetailValueText(DetailValue(ALvMainColumn));
}

qint32 TCMTrigger::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    if (!AObject || typeid(*AObject) != typeid(*this))
        return 0;
    return CompareDetailValues(DetailValue(ASortColumn), static_cast<TCMTrigger *>(AObject)->DetailValue(ASortColumn));
}

// ---- MySQL and MariaDB

TCMTrigger_MYSQL::TCMTrigger_MYSQL() = default;

void TCMTrigger_MYSQL::fetchProperties()
{
    TCMBase::fetchProperties();
    FTriggerTime_Cache = TriggerTime();
    FTriggerEvent_Cache = TriggerEvent();
    addObjectInfoDict(9, &FTriggerTime_Cache);
    addObjectInfoDict(7, &FTriggerEvent_Cache);
}

TCMTrigger_MARIADB::TCMTrigger_MARIADB() = default;

void TCMTrigger_MARIADB::fetchProperties()
{
    TCMBase::fetchProperties();
    FTriggerTime_Cache = TriggerTime();
    FTriggerEvent_Cache = TriggerEvent();
    addObjectInfoDict(4, &FTriggerTime_Cache);
    addObjectInfoDict(5, &FTriggerEvent_Cache);
}

// ---- PostgreSQL

TCMTrigger_PGSQL::TCMTrigger_PGSQL() { FVirtualGroupPropertyIndex = 3; }

QString TCMTrigger_PGSQL::EventText(bool insert, bool del, bool update, bool truncate)
{
    QString text;
    if (insert)
        text += QStringLiteral("INSERT or ");
    if (del)
        text += QStringLiteral("DELETE or ");
    if (update)
        text += QStringLiteral("UPDATE or ");
    if (truncate)
        text += QStringLiteral("TRUNCATE or ");
    if (!text.isEmpty())
        text.chop(4);
    return text;
}

QString TCMTrigger_PGSQL::TypeText(qint32 type)
{
    switch (type) {
    case TableTypeNormalTable_PGSQL: return QStringLiteral("TABLE");
    case TableTypeForeignTable_PGSQL: return QStringLiteral("FOREIGN TABLE");
    case TableTypeView_PGSQL: return QStringLiteral("VIEW");
    default: return QString();
    }
}

void TCMTrigger_PGSQL::fetchProperties()
{
    TCMBase::fetchProperties();
    FOID_Cache = OID();
    FIsSystemItem_Cache = IsSystemItem();
    FTriggerType_Cache = TriggerType();
    FTableName_Cache = TableName();
    FFireTime_Cache = FireTime();
    FTriggerEvents_Cache = EventText(IsEventInsert(), IsEventDelete(), IsEventUpdate(), IsEventTruncate());
    FIsConstraint_Cache = IsConstraint();
    FFunctionName_Cache = TriggerFunction();
    FFunctionArgument_Cache = Arguments();
    FForeach_Cache = ForEach();
    FIsDeferrable_Cache = IsDeferrable();
    FComment_Cache = Comment();
    addObjectInfoDicts({
        {4, &FOID_Cache},
        {9, &FTriggerType_Cache},
        {10, &FTableName_Cache},
        {17, &FForeach_Cache},
        {11, &FFireTime_Cache},
        {27, &FTriggerEvents_Cache},
        {8, &FIsConstraint_Cache},
        {18, &FFunctionName_Cache},
        {20, &FFunctionArgument_Cache},
        {22, &FIsDeferrable_Cache},
        {6, &FComment_Cache},
    });
}

bool TCMTrigger_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    switch (objectEnum) {
    case 4: HandledString = QString::number(*static_cast<const quint32 *>(objectPointer)); return true;
    case 9: HandledString = TypeText(*static_cast<const qint32 *>(objectPointer)); return true;
    default: return false;
    }
}

QVariant TCMTrigger_PGSQL::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loTriggerTypePGSQL: return TypeText(FTriggerType_Cache);
    case loTriggerTableNamePGSQL: return FTableName_Cache;
    case loTriggerFirePGSQL: return FFireTime_Cache;
    case loTriggerIsConstraintPGSQL: return FIsConstraint_Cache;
    case loTriggerFunctionNamePGSQL: return FFunctionName_Cache;
    case loTriggerFunctionArgumentsPGSQL: return FFunctionArgument_Cache;
    case loTriggerForEachPGSQL: return FForeach_Cache;
    case loTriggerDeferrablePGSQL: return FIsDeferrable_Cache;
    case loTriggerCommentPGSQL: return FComment_Cache;
    default: return {};
    }
}

// ---- SQLite

TCMTrigger_SQLITE::TCMTrigger_SQLITE() { FVirtualGroupPropertyIndex = 3; }

QString TCMTrigger_SQLITE::Columns()
{
    return CoreFacade ? CoreFacade->designFormObtainConcatedPropertiesString(FCCHandle, 9, ServerVersion())
                      : QString();
}

void TCMTrigger_SQLITE::setColumns(const QString &value)
{
    if (CoreFacade)
        CoreFacade->designFormSetConcatedPropertiesString(FCCHandle, value, 9, ServerVersion());
}

QString TCMTrigger_SQLITE::enumToString(qint32 objectEnum, qint32 convertEnum)
{
    switch (objectEnum) {
    case TriggerType_SQLITE:
        switch (convertEnum) {
        case 0: return QStringLiteral("None");
        case 1: return QStringLiteral("Table");
        case 2: return QStringLiteral("View");
        default: return QString();
        }
    case TriggerFire_SQLITE:
        switch (convertEnum) {
        case 1: return QStringLiteral("BEFORE");
        case 2: return QStringLiteral("AFTER");
        case 3: return QStringLiteral("INSTEAD OF");
        default: return QString();
        }
    case TriggerEvent_SQLITE:
        switch (convertEnum) {
        case 1: return Localization::rsDelete;
        case 2: return Localization::rsTriggerInsert;
        case 3: return Localization::rsTriggerUpdate;
        default: return QString();
        }
    default: return QString();
    }
}

void TCMTrigger_SQLITE::fetchProperties()
{
    TCMBase::fetchProperties();
    FTriggerType_Cache = TriggerType();
    FObjectName_Cache = ObjectName();
    FTriggerFire_Cache = Fire();
    FTriggerEvent_Cache = Event();
    addObjectInfoDicts({
        {4, &FTriggerType_Cache},
        {5, &FObjectName_Cache},
        {6, &FTriggerFire_Cache},
        {7, &FTriggerEvent_Cache},
    });
}

bool TCMTrigger_SQLITE::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer || (objectEnum != 4 && objectEnum != 6 && objectEnum != 7))
        return false;
    HandledString = enumToString(objectEnum, *static_cast<const qint32 *>(objectPointer));
    return true;
}

QVariant TCMTrigger_SQLITE::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loTriggerTypeSQLITE: return enumToString(TriggerType_SQLITE, FTriggerType_Cache);
    case loTriggerTableNameSQLITE: return FObjectName_Cache;
    default: return {};
    }
}
