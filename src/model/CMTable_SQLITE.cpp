#include "CMTable_SQLITE.h"

#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Texts.h"

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings SQLiteBindings{0, 1, 2, 3, -1, 5, 6, 7, 11, 8, -1, 9, 10, -1, 19, 20};

} // namespace

TCMTable_SQLITE::TCMTable_SQLITE() { bind(SQLiteBindings); }

void TCMTable_SQLITE::fetchProperties()
{
    TCMBase::fetchProperties();
    FDBName_Cache = ObtainObjectName(CCParent(), false);
    FRootPage_Cache = RootPage();
    FHasIndexes_Cache = HasIndexes();
    FHasTriggers_Cache = HasTriggers();
    FIsSystemItem_Cache = IsSystemItem();
    addObjectInfoDict(21, &FDBName_Cache);
    addObjectInfoDict(3, &FVirtualGroupHandle_Cache);
    addObjectInfoDict(14, &FHasIndexes_Cache);
    addObjectInfoDict(15, &FHasTriggers_Cache);
    addObjectInfoDict(12, &FRootPage_Cache);
}

bool TCMTable_SQLITE::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (objectEnum != 3 || !objectPointer)
        return false;
    HandledString = GetCMBaseNameByHandle(*static_cast<void **>(objectPointer));
    return true;
}

void TCMTable_SQLITE::getObjectInfo(StringObjectList &AInfo)
{
    if (!DefinitionUnreadable())
        getObjectInfoGeneral(AInfo);
}

bool TCMTable_SQLITE::GetCanRename() { return ServerVersion() > 29999; }

QVariant TCMTable_SQLITE::DetailSortValue(TLvMainColumn column)
{
    switch (column) {
    case loTableGroupSQLITE: return GroupName();
    // The flags sort by their texts.
    case loTableHasIndexesSQLITE: return BoolToYesNoText(FHasIndexes_Cache);
    case loTableHasTriggersSQLITE: return BoolToYesNoText(FHasTriggers_Cache);
    case loTableRootPageSQLITE: return FRootPage_Cache;
    default: return {};
    }
}

QString TCMTable_SQLITE::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    const QVariant value = DetailSortValue(ALvMainColumn);
    return value.isValid() ? value.toString() : QString();
}

qint32 TCMTable_SQLITE::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    auto *other = dynamic_cast<TCMTable_SQLITE *>(AObject);
    return other ? CompareDetails(*other, ASortColumn) : 0;
}
