#include "CMTable.h"

#include "CMListAccess.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

using namespace libkorInterface;

TCMTable::TCMTable() : FObjectTypeString(Localization::rsTable) {}

TCMTable::~TCMTable()
{
    for (auto *list : {&FFieldList, &FIndexList, &FForeignKeyList, &FUniqueList, &FCheckList, &FExcludeList,
                       &FRuleList, &FTriggerList, &FProfileList})
        delete list->load();
    delete FModelMethodInfoDict.load();
}

TThreadList<void *> *TCMTable::listOf(std::atomic<TThreadList<void *> *> &list)
{
    if (TThreadList<void *> *made = list.load(std::memory_order_acquire))
        return made;
    QMutexLocker locker(&FMakeLock);
    TThreadList<void *> *made = list.load(std::memory_order_relaxed);
    if (!made) {
        made = new TThreadList<void *>();
        list.store(made, std::memory_order_release);
    }
    return made;
}

QHash<qint32, void *> *TCMTable::ModelMethodInfoDict()
{
    if (QHash<qint32, void *> *made = FModelMethodInfoDict.load(std::memory_order_acquire))
        return made;
    QMutexLocker locker(&FMakeLock);
    QHash<qint32, void *> *made = FModelMethodInfoDict.load(std::memory_order_relaxed);
    if (!made) {
        made = new QHash<qint32, void *>();
        FModelMethodInfoDict.store(made, std::memory_order_release);
    }
    return made;
}

void TCMTable::bind(const TCMTableBindings &row)
{
    FBindings = &row;
    FNamePropertyIndex = row.Name;
    FOldNamePropertyIndex = row.OldName;
    FDisplayNamePropertyIndex = row.DisplayName;
    FVirtualGroupPropertyIndex = row.VirtualGroup;
}

TCMModelWorkspaceModelTableDimensionalRoleType TCMTable::DimensionalRoleType()
{
    const qint32 property = GetDimensionalRoleTypePropertyIndex();
    return property < 0 ? ModelWorkspaceModelTableDimensionalRoleTypeUnknown
                        : static_cast<TCMModelWorkspaceModelTableDimensionalRoleType>(readInt(property, -1));
}

void TCMTable::setDimensionalRoleType(TCMModelWorkspaceModelTableDimensionalRoleType value)
{
    writeInt(GetDimensionalRoleTypePropertyIndex(), qint32(value), -1);
}

TCMModelWorkspaceModelTableDataVaultComponentType TCMTable::DataVaultComponentType()
{
    const qint32 property = GetDataVaultComponentTypePropertyIndex();
    return property < 0 ? ModelWorkspaceModelTableDataVaultComponentTypeUnknown
                        : static_cast<TCMModelWorkspaceModelTableDataVaultComponentType>(readInt(property, -1));
}

void TCMTable::setDataVaultComponentType(TCMModelWorkspaceModelTableDataVaultComponentType value)
{
    writeInt(GetDataVaultComponentTypePropertyIndex(), qint32(value), -1);
}

qint32 TCMTable::GetPropertyIndex(qint32 index) const
{
    return index == 0 ? GetCommentPropertyIndex() : TCMBase::GetPropertyIndex(index);
}

qint32 TCMTable::GetCommentPropertyIndex() const { return FBindings ? FBindings->Comment : -1; }
qint32 TCMTable::GetFieldsPropertyIndex() const { return FBindings ? FBindings->Fields : -1; }
qint32 TCMTable::GetPrimaryKeyPropertyIndex() const { return FBindings ? FBindings->PrimaryKey : -1; }
qint32 TCMTable::GetIndexesPropertyIndex() const { return FBindings ? FBindings->Indexes : -1; }
qint32 TCMTable::GetTriggersPropertyIndex() const { return FBindings ? FBindings->Triggers : -1; }
qint32 TCMTable::GetForeignKeysPropertyIndex() const { return FBindings ? FBindings->ForeignKeys : -1; }
qint32 TCMTable::GetRulesPropertyIndex() const { return FBindings ? FBindings->Rules : -1; }
qint32 TCMTable::GetUniquesPropertyIndex() const { return FBindings ? FBindings->Uniques : -1; }
qint32 TCMTable::GetChecksPropertyIndex() const { return FBindings ? FBindings->Checks : -1; }
qint32 TCMTable::GetExcludesPropertyIndex() const { return FBindings ? FBindings->Excludes : -1; }
qint32 TCMTable::GetDimensionalRoleTypePropertyIndex() const
{
    return FBindings ? FBindings->DimensionalRoleType : -1;
}
qint32 TCMTable::GetDataVaultComponentTypePropertyIndex() const
{
    return FBindings ? FBindings->DataVaultComponentType : -1;
}
qint32 TCMTable::GetDefaultImageIndex() { return 455; }

quint32 TCMTable::getFieldsCount() { return CMListCount(*this, GetFieldsPropertyIndex()); }
void *TCMTable::getFieldAtIndex(qint32 index) { return CMListItem(*this, GetFieldsPropertyIndex(), index); }
void *TCMTable::getPrimaryKey() { return CMListItem(*this, GetPrimaryKeyPropertyIndex(), -1); }
quint32 TCMTable::getIndexesCount() { return CMListCount(*this, GetIndexesPropertyIndex()); }
void *TCMTable::getIndexAtIndex(qint32 index) { return CMListItem(*this, GetIndexesPropertyIndex(), index); }
quint32 TCMTable::getTriggersCount() { return CMListCount(*this, GetTriggersPropertyIndex()); }
void *TCMTable::getTriggerAtIndex(qint32 index) { return CMListItem(*this, GetTriggersPropertyIndex(), index); }
quint32 TCMTable::getForeignKeysCount() { return CMListCount(*this, GetForeignKeysPropertyIndex()); }
void *TCMTable::getForeignKeyAtIndex(qint32 index) { return CMListItem(*this, GetForeignKeysPropertyIndex(), index); }
quint32 TCMTable::getRulesCount() { return CMListCount(*this, GetRulesPropertyIndex()); }
void *TCMTable::getRuleAtIndex(qint32 index) { return CMListItem(*this, GetRulesPropertyIndex(), index); }
quint32 TCMTable::getUniquesCount() { return CMListCount(*this, GetUniquesPropertyIndex()); }
void *TCMTable::getUniqueAtIndex(qint32 index) { return CMListItem(*this, GetUniquesPropertyIndex(), index); }
quint32 TCMTable::getChecksCount() { return CMListCount(*this, GetChecksPropertyIndex()); }
void *TCMTable::getCheckAtIndex(qint32 index) { return CMListItem(*this, GetChecksPropertyIndex(), index); }
quint32 TCMTable::getExcludesCount() { return CMListCount(*this, GetExcludesPropertyIndex()); }
void *TCMTable::getExcludeAtIndex(qint32 index) { return CMListItem(*this, GetExcludesPropertyIndex(), index); }

QString TCMTable::enumToString(qint32 objectEnum, qint32 convertEnum)
{
    if (objectEnum == 1) {
        switch (convertEnum) {
        case 1: return Localization::rsDimension;
        case 2: return Localization::rsFact;
        case 3: return Localization::rsOutrigger;
        default: return {};
        }
    }
    if (objectEnum == 2) {
        switch (convertEnum) {
        case 1: return Localization::rsHub;
        case 2: return Localization::rsLink;
        case 3: return Localization::rsSatellite;
        case 4: return Localization::rsBridge;
        case 5: return Localization::rsPointInTime;
        case 6: return Localization::rsReference;
        default: return {};
        }
    }
    return {};
}

bool TCMTable::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMBase::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    return true;
}

qint32 TCMTable::GetImageIndex()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? 496 : GetDefaultImageIndex();
}

QString TCMTable::GetImage64Str()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? QStringLiteral("UNKNOWN_64")
                                                                       : QStringLiteral("TABLE_64");
}

QString TCMTable::GetImagePaneStr() { return QStringLiteral("INFO_PANE_TABLE"); }

QString TCMTable::GetObjectTypeString()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? Localization::rsUnknown : FObjectTypeString;
}


void TCMTable::addMemberOwnerLine(StringObjectList &AInfo)
{
    const QString picture = ImagePaneStr();
    if (picture.isEmpty())
        return;
    const QString typeText = ObjectTypeString();
    const QString caption = typeText.isEmpty() ? picture : picture + QLatin1Char('|') + typeText;
    AddObjectInfoLine(AInfo, caption, FName_Cache, FCCHandle);
}

bool TCMTable::DefinitionUnreadable() const
{
    return ForwardCompatibleState == JsonForwardCompatibleStateFullyIncompatible ||
           ForwardCompatibleState == JsonForwardCompatibleStateUnknown;
}

QString TCMTable::GroupName() const { return GetCMBaseNameByHandle(FVirtualGroupHandle_Cache); }

QVariant TCMTable::DetailSortValue(TLvMainColumn) { return {}; }

qint32 TCMTable::CompareDetails(TCMTable &other, TLvMainColumn column)
{
    const QVariant mine = DetailSortValue(column);
    const QVariant theirs = other.DetailSortValue(column);
    if (!mine.isValid() || !theirs.isValid())
        return 0;
    return CompareVariantValues(mine, theirs);
}
