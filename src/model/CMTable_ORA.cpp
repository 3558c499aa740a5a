/*
 * Reads an Oracle table's properties into caches and turns these into the texts, pictures and sort
 * order that the object list and the information pane show. The fetch has to come first: it copies
 * the properties, reads the physical attributes through a temporary wrapper and registers the
 * caches' addresses under their numbers. After that the display works from the caches: pane lines
 * are worded by number, list cells by column, and sorting compares the cells' texts. The cached
 * status also decides the picture and the overlay.
 */
#include "CMTable_ORA.h"

#include "CMPhysicalAttributes.h"
#include "Localization.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

#include <memory>

using namespace libkorInterface;

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings OracleBindings{0, 1, 2, 3, 14, 4, 5, 6, 10, 7, -1, 8, 9, -1, 73, 74};

// The physical attributes' numbers the pane shows.
enum : qint32 {
    // These fixed numbers double as the keys of the attribute dictionary, so the gaps must stay
    // and the list must not be renumbered. They overlap the table's own numbers: 13 is the maximum
    // extent here and the status there.
    PAPercentageFree = 2, PAPercentageUsed = 3, PAPercentageIncrease = 4, PAInitialTransactions = 5,
    PAMaxTransactions = 6, PAInitialExtent = 7, PANextExtent = 9, PAMinExtent = 11, PAMaxExtent = 13,
    PAFreelists = 18, PAFreelistGroups = 19, PABufferPool = 23,
};

// Only an explicit yes counts. The default state and no both give false, so an option left at its
// default is shown as No or Disabled.
bool IsYes(TCMOracleTriStateBool value) { return value == OracleTriStateBoolYes; }

} // namespace

// Hands the base class the numbers of the parts that tables have in common, for example 14 for the
// comment, 4 for the fields and 5 for the primary key. The two -1 entries leave rules and excludes
// unbound.
TCMTable_ORA::TCMTable_ORA() { bind(OracleBindings); }

// Serves both the pane's line and the list's column, so the two use the same words. It takes a
// plain number and gives an empty text for one it does not know.
QString TCMTable_ORA::TableTypeText(qint32 type)
{
    switch (type) {
    case TableTypeNormal_ORA: return QStringLiteral("Normal");
    case TableTypeExternal_ORA: return QStringLiteral("External");
    case TableTypeIndexOrganized_ORA: return QStringLiteral("Index Organized");
    default: return {};
    }
}

// An empty text does not mean a valid table: IsFaulty() counts everything except valid, so a
// status unknown to this switch has no words but still makes the table look faulty.
QString TCMTable_ORA::StatusText(qint32 status)
{
    switch (status) {
    case OracleStatusValid: return QStringLiteral("Valid");
    case OracleStatusInvalid: return QStringLiteral("Invalid");
    case OracleStatusNotAvailable: return QStringLiteral("N/A");
    default: return {};
    }
}

// Needs an open bracket on the table, because the getters read from the core. The caches are
// filled first and registered afterwards.
void TCMTable_ORA::fetchProperties()
{
    // Naming TCMBase passes over any version in TCMTable, which is why the caches common to
    // tables, such as name, display name, group and comment, are filled by hand here.
    TCMBase::fetchProperties();
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FVirtualGroupHandle_Cache = GetVirtualGroup();
    FTableType_Cache = TableType();
    FStatus_Cache = Status();
    FNumRows_Cache = NumRows();
    FHasLogging_Cache = HasLogging();
    FHasTableLock_Cache = HasTableLock();
    FHasRowMovement_Cache = HasRowMovement();
    FCompression_Cache = Compression();
    FTablespaceName_Cache = TablespaceName();
    FClusterName_Cache = ClusterName();
    FIOTName_Cache = IOTName();
    FIsBackedup_Cache = IsBackedUp();
    FDegree_Cache = Degree();
    FInstances_Cache = Instances();
    FHasCache_Cache = HasCache();
    FLastAnalyzeTime_Cache = LastAnalyzeTime();
    FIsPartitioned_Cache = IsPartitioned();
    FIOTType_Cache = IOTType();
    FIsTemporary_Cache = IsTemporary();
    FIsGenerated_Cache = IsGenerated();
    FIsSecondary_Cache = IsSecondary();
    FIsNested_Cache = IsNested();
    // Has to run while the table's bracket is open, since it starts from the table's own
    // PhysicalAttributes() property.
    FetchPhysicalAttributes();
    FIsMonitoring_Cache = IsMonitoring();
    FClusterOwner_Cache = ClusterOwner();
    FHasDependencies_Cache = HasDependencies();
    FComment_Cache = Comment();
    FOwner_Cache = Owner();
    FBlocks_Cache = Blocks();
    FEmptyBlocks_Cache = EmptyBlocks();
    FAvgSpace_Cache = AvgSpace();
    FChainCnt_Cache = ChainCnt();
    FAvgRowLen_Cache = AvgRowLen();
    FAvgSpaceFreelistBlocks_Cache = AvgSpaceFreelistBlocks();
    FNumFreelistBlocks_Cache = NumFreelistBlocks();
    FSampleSize_Cache = SampleSize();
    FHaveUserStats_Cache = HasUserStats();
    FUseGlobalStats_Cache = UseGlobalStats();
    FDuration_Cache = Duration();
    FIsSkipCorrupt_Cache = IsSkipCorrupt();
    FDropStatus_Cache = DropStatus();
    FObjectIDType_Cache = ObjectIDType();
    FTableTypeOwner_Cache = TableTypeOwner();
    FTableTypeStr_Cache = TableTypeStr();
    FIsDropped_Cache = IsDropped();
    FCompressFor_Cache = CompressFor();

    // The pointers lose their type here, so the compiler cannot check them against their reader.
    // formatToStringHandle casts by number: whoever changes the type of FChainCnt_Cache, key 27,
    // must change the qint64 cast there too. Each key must also stay equal to the property number
    // its getter uses, as 23 is for the row count.
    const std::pair<qint32, void *> keys[] = {
        {11, &FOwner_Cache}, {3, &FVirtualGroupHandle_Cache}, {23, &FNumRows_Cache}, {15, &FTablespaceName_Cache},
        {12, &FTableType_Cache}, {13, &FStatus_Cache}, {53, &FIsGenerated_Cache}, {17, &FClusterOwner_Cache},
        {16, &FClusterName_Cache}, {18, &FIOTName_Cache}, {21, &FHasLogging_Cache}, {22, &FIsBackedup_Cache},
        {24, &FBlocks_Cache}, {25, &FEmptyBlocks_Cache}, {26, &FAvgSpace_Cache}, {27, &FChainCnt_Cache},
        {28, &FAvgRowLen_Cache}, {29, &FAvgSpaceFreelistBlocks_Cache}, {30, &FNumFreelistBlocks_Cache},
        {32, &FDegree_Cache}, {33, &FInstances_Cache}, {34, &FHasCache_Cache}, {35, &FHasTableLock_Cache},
        {36, &FSampleSize_Cache}, {37, &FLastAnalyzeTime_Cache}, {38, &FIsPartitioned_Cache},
        {19, &FIOTType_Cache}, {54, &FObjectIDType_Cache}, {55, &FTableTypeOwner_Cache},
        {56, &FTableTypeStr_Cache}, {39, &FIsTemporary_Cache}, {40, &FIsSecondary_Cache}, {41, &FIsNested_Cache},
        {47, &FHasRowMovement_Cache}, {43, &FUseGlobalStats_Cache}, {44, &FHaveUserStats_Cache},
        {45, &FDuration_Cache}, {46, &FIsSkipCorrupt_Cache}, {42, &FIsMonitoring_Cache},
        {48, &FHasDependencies_Cache}, {51, &FDropStatus_Cache}, {49, &FCompression_Cache},
        {52, &FIsDropped_Cache}, {50, &FCompressFor_Cache}, {14, &FComment_Cache},
    };
    // The caches are members, so their addresses stay the same and a repeated fetch registers the
    // same pointers again.
    for (const auto &[key, field] : keys)
        addObjectInfoDict(key, field);

    // All twelve fields are QString, which lets SubObjectPropertyHandle cast every entry in the
    // same way; a field of another type would be misread there.
    const std::pair<qint32, QString *> attributeKeys[] = {
        {PAPercentageFree, &FPercentageFree_Cache},       {PAPercentageUsed, &FPercentageUsed_Cache},
        {PAInitialTransactions, &FInitialTransactions_Cache}, {PAMaxTransactions, &FMaxTransactions_Cache},
        {PAInitialExtent, &FInitialExtent_Cache},         {PANextExtent, &FNextExtent_Cache},
        {PAMinExtent, &FMinExtent_Cache},                 {PAMaxExtent, &FMaxExtent_Cache},
        {PAPercentageIncrease, &FPercentageIncrease_Cache}, {PAFreelists, &FFreeLists_Cache},
        {PAFreelistGroups, &FFreeListGroups_Cache},       {PABufferPool, &FBufferPool_Cache},
    };
    // Goes into a dictionary of its own. Among the table's keys the used percentage, 3, would
    // collide with the group.
    for (const auto &[key, field] : attributeKeys)
        addObjectCustomInfoDict(key, field, FPhysicalAttributesInfoDict);
}

void TCMTable_ORA::FetchPhysicalAttributes()
{
    // Clears before the early returns below; otherwise a table that has lost its physical
    // attributes would go on showing the texts of the previous fetch.
    for (QString *text : {&FBufferPool_Cache, &FInitialTransactions_Cache, &FMaxTransactions_Cache,
                          &FInitialExtent_Cache, &FNextExtent_Cache, &FMinExtent_Cache, &FMaxExtent_Cache,
                          &FPercentageIncrease_Cache, &FFreeLists_Cache, &FFreeListGroups_Cache,
                          &FPercentageFree_Cache, &FPercentageUsed_Cache})
        text->clear();
    // A table without the sub-object (or with one of another kind) keeps
    // these lines empty rather than reading through a wrong wrapper.
    void *handle = PhysicalAttributes();
    if (!handle)
        return;
    // The unique_ptr owns the wrapper and deletes it on every way out, so only the copied texts
    // outlast this method.
    std::unique_ptr<TCMBase> made(CreateCMObjectForHandle(handle));
    // Gives null for a wrapper of another class and also when no wrapper was made, so the one test
    // below covers both cases.
    auto *attributes = dynamic_cast<TCMPhysicalAttributes_ORA *>(made.get());
    if (!attributes)
        return;
    // The sub-object needs a bracket of its own. Being declared after the wrapper, it is closed
    // before the wrapper is deleted; it must not outlive the object it refers to.
    TCMAccessBracket bracket(*attributes, TCMAccessBracket::Read);
    FBufferPool_Cache = attributes->BufferPool();
    // A stored zero becomes the text 0 and so stays distinct from missing attributes, whose text
    // is empty.
    FInitialTransactions_Cache = QString::number(attributes->InitialTransactions());
    FMaxTransactions_Cache = QString::number(attributes->MaxTransactions());
    FInitialExtent_Cache = QString::number(attributes->InitialExtent());
    FNextExtent_Cache = QString::number(attributes->NextExtent());
    FMinExtent_Cache = QString::number(attributes->MinExtent());
    FMaxExtent_Cache = QString::number(attributes->MaxExtent());
    FPercentageIncrease_Cache = QString::number(attributes->PercentageIncrease());
    FFreeLists_Cache = QString::number(attributes->Freelists());
    FFreeListGroups_Cache = QString::number(attributes->FreelistGroups());
    FPercentageFree_Cache = QString::number(attributes->PercentageFree());
    FPercentageUsed_Cache = QString::number(attributes->PercentageUsed());
}

// Handles only the numbers that need wording of their own. For the rest it returns false and
// leaves HandledString as it was.
bool TCMTable_ORA::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    // Each lambda casts only when it is called, so the case decides the type. It must match the
    // field registered under that number: a tri-state for 21, 34 and 47, a bool for 35, 46 and 48.
    const auto triState = [objectPointer] { return *static_cast<const TCMOracleTriStateBool *>(objectPointer); };
    const auto flag = [objectPointer] { return *static_cast<const bool *>(objectPointer); };
    switch (objectEnum) {
    // The cache itself holds a handle, so the pointer leads to a void pointer; one dereference
    // gives the group's handle, from which the name is looked up.
    case 3: HandledString = GetCMBaseNameByHandle(*static_cast<void **>(objectPointer)); return true;
    case 12: HandledString = TableTypeText(qint32(*static_cast<const TCMTableType_ORA *>(objectPointer))); return true;
    case 13: HandledString = StatusText(qint32(*static_cast<const TCMOracleStatus *>(objectPointer))); return true;
    case 21:
    case 34: HandledString = BoolToYesNoText(IsYes(triState())); return true;
    case 27: HandledString = QString::number(*static_cast<const qint64 *>(objectPointer)); return true;
    case 35:
    case 46:
    case 48: HandledString = BoolToEnabledDisabledText(flag()); return true;
    // Shares its wording with the cases above but not its type, so it cannot join them.
    case 47: HandledString = BoolToEnabledDisabledText(IsYes(triState())); return true;
    default: return false;
    }
}

bool TCMTable_ORA::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    // The base goes first and its result is dropped. Its text stands unless the lookup below finds
    // an attribute and overwrites it.
    TCMTable::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    if (SubObjectIdentifer == PhysicalAttributes_ORA) {
        // The number is an attribute number here: 7 finds the initial extent, while 8 is not
        // registered and leaves the text alone.
        if (const auto found = FPhysicalAttributesInfoDict.constFind(objectEnum);
            found != FPhysicalAttributesInfoDict.constEnd())
            HandledString = *static_cast<const QString *>(found.value());
    }
    return true;
}

void TCMTable_ORA::getObjectInfo(StringObjectList &AInfo)
{
    // With an unreadable definition AInfo is left as it came, so the pane gets no lines made of
    // first values.
    if (!DefinitionUnreadable())
        getObjectInfoGeneral(AInfo);
}

qint32 TCMTable_ORA::GetDefaultImageIndex()
{
    // Tested before the status, so an unreadable definition wins over a faulty one.
    if (DefinitionUnreadable())
        return 496;
    return IsFaulty() ? 461 : 455;
}

// Looks at the status alone, so an unreadable definition does not by itself bring an overlay.
QString TCMTable_ORA::GetImage64OverlayStr() { return IsFaulty() ? QStringLiteral("ERROR_OVERLAY_64") : QString(); }

// Works from the caches and needs no bracket. compareWith sorts by these same texts, so a change
// of wording here also changes the sort order.
QString TCMTable_ORA::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    switch (ALvMainColumn) {
    case loTableGroupORA: return GroupName();
    case loTableRowsORA: return QString::number(FNumRows_Cache);
    case loTableTypeORA: return TableTypeText(FTableType_Cache);
    case loTableOraStatusORA: return StatusText(FStatus_Cache);
    case loTableLoggingORA: return BoolToYesNoText(IsYes(FHasLogging_Cache));
    case loTableTableLockORA: return BoolToEnabledDisabledText(FHasTableLock_Cache);
    case loTableRowMovementORA: return BoolToEnabledDisabledText(IsYes(FHasRowMovement_Cache));
    case loTableCompressionORA: return FCompression_Cache;
    case loTableTablespaceNameORA: return FTablespaceName_Cache;
    case loTableClusterNameORA: return FClusterName_Cache;
    case loTableIOTNameORA: return FIOTName_Cache;
    case loTableBackedUpORA: return BoolToYesNoText(FIsBackedup_Cache);
    case loTableDegreeORA: return QString::number(FDegree_Cache);
    case loTableInstancesORA: return QString::number(FInstances_Cache);
    case loTableCacheORA: return BoolToYesNoText(IsYes(FHasCache_Cache));
    case loTableLastAnalyzedORA: return FLastAnalyzeTime_Cache;
    case loTablePartitionedORA: return BoolToYesNoText(FIsPartitioned_Cache);
    case loTableIOTTypeORA: return FIOTType_Cache;
    case loTableTemporaryORA: return BoolToYesNoText(FIsTemporary_Cache);
    case loTableGeneratedORA: return BoolToYesNoText(FIsGenerated_Cache);
    case loTableSecondaryORA: return BoolToYesNoText(FIsSecondary_Cache);
    case loTableNestedORA: return BoolToYesNoText(FIsNested_Cache);
    case loTableMonitoringORA: return BoolToYesNoText(FIsMonitoring_Cache);
    case loTableBufferPoolORA: return FBufferPool_Cache;
    case loTableClusterOwnerORA: return FClusterOwner_Cache;
    case loTableDependenciesORA: return BoolToEnabledDisabledText(FHasDependencies_Cache);
    case loTableCommentORA: return FComment_Cache;
    default: return {};
    }
}

qint32 TCMTable_ORA::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    auto *other = dynamic_cast<TCMTable_ORA *>(AObject);
    // The range test includes both ends and relies on the Oracle columns standing together in
    // TLvMainColumn, from group to comment. Outside it, or against another kind of object, the
    // result is 0, which counts as equal.
    if (!other || ASortColumn < loTableGroupORA || ASortColumn > loTableCommentORA)
        return 0;
    // Numbers arrive as text too, so it takes a natural comparison to put 9 before 10. Flags sort
    // by the words shown, not by their stored values.
    return CompareVariantValues(getDetailViewValue(ASortColumn), other->getDetailViewValue(ASortColumn));
}
