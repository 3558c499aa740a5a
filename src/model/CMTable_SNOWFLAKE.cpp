/*
 * Caches a Snowflake table's properties and renders them for the information pane, the detail
 * columns and the tree. fetchProperties fills the members and registers their addresses by
 * property number; formatToStringHandle later gets such an address back and casts it to the
 * member's type. The dropped flag runs through the rest: it affects type equality, the default
 * order and the pictures.
 */
#include "CMTable_SNOWFLAKE.h"

#include "Localization.h"
#include "ZelmoraRoutines_Texts.h"

using namespace libkorInterface;

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings SnowflakeBindings{0, 1, 2, 3, 9, 4, 5, 8, -1, 6, -1, 7, -1, -1, 37, 38};

} // namespace

// The entries of -1 in the bindings stand for the kinds of child this table does not have:
// triggers, rules, checks and excludes.
TCMTable_SNOWFLAKE::TCMTable_SNOWFLAKE() { bind(SnowflakeBindings); }

// Serves both the cached column text and the information line. A value outside the four cases
// gives an empty string.
QString TCMTable_SNOWFLAKE::DurationText(qint32 duration)
{
    switch (duration) {
    case TableDurationDefault_SNOWFLAKE: return Localization::rsTableDurationDefault;
    case TableDurationPermanent_SNOWFLAKE: return Localization::rsTableDurationPermanent;
    case TableDurationTransient_SNOWFLAKE: return Localization::rsTableDurationTransient;
    case TableDurationTemporary_SNOWFLAKE: return Localization::rsTableDurationTemporary;
    default: return {};
    }
}

// A dropped table and a live one are never equal in type, even if the rest matches. Null or an
// object of another class gives false.
bool TCMTable_SNOWFLAKE::typeEquals(const TCMBase *AObject) const
{
    const auto *other = dynamic_cast<const TCMTable_SNOWFLAKE *>(AObject);
    return other && other->FIsDropped_Cache == FIsDropped_Cache;
}

void TCMTable_SNOWFLAKE::fetchProperties()
{
    TCMTable_ODBC::fetchProperties();
    FVirtualGroupHandle_Cache = GetVirtualGroup();
    FComment_Cache = Comment();
    // Cleared first because the switch has no text for other types; without this, a text from an
    // earlier fetch could remain.
    FTableType_Cache.clear();
    switch (ObjectType()) {
    case Table_SNOWFLAKE: FTableType_Cache = Localization::rsStandard; break;
    case TableHybrid_SNOWFLAKE: FTableType_Cache = Localization::rsTableKindHybrid; break;
    case TableDynamic_SNOWFLAKE: FTableType_Cache = Localization::rsTableKindDynamic; break;
    default: break;
    }
    // Kept twice: the number goes to the information line, the text to the detail column.
    FDuration_Cache = TableDuration();
    FDurationStr_Cache = DurationText(FDuration_Cache);
    FClusterBy_Cache = ClusterBy();
    FCreatedOn_Cache = CreatedOn();
    FRows_Cache = Rows();
    FBytes_Cache = Bytes();
    FOwner_Cache = Owner();
    FRetentionTime_Cache = RetentionTime();
    FAutomaticClustering_Cache = AutomaticClustering();
    FChangeTracking_Cache = ChangeTracking();
    FEnableSchemaEvolution_Cache = EnableSchemaEvolution();
    FOwnerRoleType_Cache = OwnerRoleType();
    FSearchOptimizationEnabled_Cache = SearchOptimizationEnabled();
    FSearchOptimizationProgress_Cache = SearchOptimizationProgress();
    FSearchOptimizationBytes_Cache = SearchOptimizationBytes();
    FIsDropped_Cache = IsDropped();
    FDroppedOn_Cache = DroppedOn();
    // The addresses lose their type in void *, so formatToStringHandle must cast each one back to
    // the exact type of its member. When a member's type changes, check its case there.
    const std::pair<qint32, void *> keys[] = {
        {36, &FDroppedOn_Cache}, {11, &FDuration_Cache}, {19, &FRows_Cache}, {20, &FBytes_Cache},
        {22, &FRetentionTime_Cache}, {9, &FComment_Cache}, {18, &FCreatedOn_Cache}, {21, &FOwner_Cache},
        {24, &FOwnerRoleType_Cache}, {17, &FClusterBy_Cache}, {23, &FAutomaticClustering_Cache},
        {15, &FChangeTracking_Cache}, {12, &FEnableSchemaEvolution_Cache}, {25, &FSearchOptimizationEnabled_Cache},
        {26, &FSearchOptimizationProgress_Cache}, {27, &FSearchOptimizationBytes_Cache},
    };
    for (const auto &[key, field] : keys)
        addObjectInfoDict(key, field);
}

// Formats the properties that need more than their plain value. Other numbers, and a null pointer,
// return false with HandledString unchanged.
bool TCMTable_SNOWFLAKE::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    // Reads the pointer as a bool, so use it only for the cases whose member is one; number below
    // does the same for quint64. Being lambdas, they read nothing until a case calls them.
    const auto onOff = [&] {
        return *static_cast<const bool *>(objectPointer) ? Localization::rsOn : Localization::rsOff;
    };
    const auto number = [&] { return *static_cast<const quint64 *>(objectPointer); };
    switch (objectEnum) {
    case 11: HandledString = DurationText(*static_cast<const qint32 *>(objectPointer)); return true;
    case 15:
    case 23:
    case 25: HandledString = onOff(); return true;
    case 20:
    case 27: HandledString = FormatByteSizeWithBytes(qint64(number())); return true;
    // The progress is a whole number of percent: 75 becomes "75%".
    case 26: HandledString = QString::number(number()) + QLatin1Char('%'); return true;
    default: return false;
    }
}

void TCMTable_SNOWFLAKE::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

QVariant TCMTable_SNOWFLAKE::DetailSortValue(TLvMainColumn column)
{
    switch (column) {
    case loTableRowsSNOWFLAKE: return FRows_Cache;
    case loTableBytesSNOWFLAKE: return FBytes_Cache;
    case loTableTypeSNOWFLAKE: return FTableType_Cache;
    // The duration sorts by its displayed text, not by its enum number, so the order depends on
    // the language of the texts.
    case loTableDurationSNOWFLAKE: return FDurationStr_Cache;
    case loTableRetentionTimeSNOWFLAKE: return FRetentionTime_Cache;
    case loTableCommentSNOWFLAKE: return FComment_Cache;
    default: return {};
    }
}

QString TCMTable_SNOWFLAKE::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    // The sort value is the raw byte count, so the column needs its own text. The information pane
    // uses the longer form with the byte count instead.
    if (ALvMainColumn == loTableBytesSNOWFLAKE)
        return FormatByteSize(qint64(FBytes_Cache));
    const QVariant value = DetailSortValue(ALvMainColumn);
    return value.isValid() ? value.toString() : QString();
}

qint32 TCMTable_SNOWFLAKE::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    auto *other = dynamic_cast<TCMTable_SNOWFLAKE *>(AObject);
    if (!other)
        return 0;
    // With no sort column, live tables come before dropped ones: a dropped table against a live
    // one gives 1, the reverse -1, and two of the same state 0.
    if (ASortColumn == loNone) {
        if (FIsDropped_Cache == other->FIsDropped_Cache)
            return 0;
        return FIsDropped_Cache ? 1 : -1;
    }
    return CompareDetails(*other, ASortColumn);
}

// Uses the cached flag, so a dropped table has the normal table icon until its first fetch.
qint32 TCMTable_SNOWFLAKE::GetDefaultImageIndex() { return FIsDropped_Cache ? 460 : 455; }

QString TCMTable_SNOWFLAKE::GetImage64Str()
{
    return FIsDropped_Cache ? QStringLiteral("TABLE_DROPPED_64") : TCMTable_ODBC::GetImage64Str();
}

QString TCMTable_SNOWFLAKE::GetObjectTypeString()
{
    // Checked before the type, so an unreadable table is reported as unknown whichever kind it is.
    if (DefinitionUnreadable())
        return Localization::rsUnknown;
    switch (ObjectType()) {
    case Table_SNOWFLAKE: return Localization::rsStandardTable;
    case TableHybrid_SNOWFLAKE: return Localization::rsHybridTable;
    case TableDynamic_SNOWFLAKE: return Localization::rsDynamicTable;
    default: return FObjectTypeString;
    }
}
