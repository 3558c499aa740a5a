/*
 * Reads a PostgreSQL table's properties from the core library into cached members and turns those
 * caches into text and sort values for the information pane and the object list. fetchProperties
 * is the point where data enters: it copies the properties, settles the table's kind and registers
 * the cached members as information lines. formatToStringHandle, DetailSortValue and
 * getDetailViewValue then work from the caches, so they show the state of the last fetch. The kind
 * is one core type that picks the type text, the object type name and the sort value of the type
 * column.
 */
#include "CMTable_PGSQL.h"

#include "Localization.h"
#include "ZelmoraRoutines_Texts.h"

using namespace libkorInterface;

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings PostgreSQLBindings{0, 1, 3, 4, 9, 16, 17, 22, 23, 18, 24, 19, 20, 21, 52, 53};

// The kind the core records for a table (property 2).
constexpr qint32 KindProperty = 2;

// The short text for the type column and the information pane; GetObjectTypeString has its own,
// separate set of names. A plain table, like a type not listed here, reads as normal.
QString kindText(TCMObjectType type)
{
    switch (type) {
    case TableForeign_PGSQL: return Localization::rsTableKindForeign;
    case TablePartitioned_PGSQL: return Localization::rsTableKindPartitioned;
    case TableRedshiftExternal_PGSQL: return Localization::rsTableKindExternal;
    default: return Localization::rsNormal;
    }
}

// A table without a distribution matches no case and gives an empty string, so its line has no
// value to show.
QString distributionText(qint32 type)
{
    switch (type) {
    case TableDistributedTypeReplication: return Localization::rsDistributionReplication;
    case TableDistributedTypeHash: return Localization::rsDistributionHash;
    case TableDistributedTypeRange: return Localization::rsDistributionRange;
    case TableDistributedTypeList: return Localization::rsDistributionList;
    case TableDistributedTypeRoundRobin: return Localization::rsDistributionRoundRobin;
    default: return {};
    }
}

// Zero and negative values count as not set: 70 gives "70", while 0 and -1 both give an empty
// string.
QString fillFactorText(qint32 fillFactor) { return fillFactor > 0 ? QString::number(fillFactor) : QString(); }

} // namespace

TCMTable_PGSQL::TCMTable_PGSQL() { bind(PostgreSQLBindings); }

// The new object is not returned here, unlike in the two methods below; PrimaryKey() reads the
// same property 17.
void TCMTable_PGSQL::insertPrimaryKey() { insertNewObject(17, PrimaryKey_PGSQL, -1); }
void *TCMTable_PGSQL::addForeignOption() { return insertNewObject(26, KeyValuePair, -1); }
void *TCMTable_PGSQL::addPartition() { return insertNewObject(34, Partition_PGSQL, -1); }

// Works out the kind in two steps. An object whose own type is already specific, such as a
// Redshift external table, keeps that type. Only a Table_PGSQL object is looked up in property 2,
// where a foreign or partitioned entry replaces the plain type and anything else leaves it plain.
TCMObjectType TCMTable_PGSQL::KindType()
{
    const TCMObjectType type = ObjectType();
    if (type != Table_PGSQL)
        return type;
    switch (readInt(KindProperty, -1)) {
    case TableTypeForeignTable_PGSQL: return TableForeign_PGSQL;
    case TableTypePartitionedTable_PGSQL: return TablePartitioned_PGSQL;
    default: return type;
    }
}

// Until the first fetch the cached kind is just its default, so the object's own type is used
// instead. That type can still be the plain one for a table which later turns out to be foreign or
// partitioned.
TCMObjectType TCMTable_PGSQL::KindType_Cache() const { return FKindFetched ? FKindType_Cache : ObjectType(); }

// Calls the live accessors, so the caller must hold a bracket for the whole run.
void TCMTable_PGSQL::fetchProperties()
{
    TCMBase::fetchProperties();
    FOID_Cache = OID();
    FIsSystemItem_Cache = IsSystemItem();
    FOwner_Cache = Owner();
    FComment_Cache = Comment();
    FRows_Cache = quint64(Rows());
    FFillFactor_Cache = FillFactor();
    FHasOIDs_Cache = HasOIDs();
    FInheritFromTablesCount_Cache = InheritFromTablesCount();
    FIsInheritTables_Cache = IsInheritTables();
    FTablespace_Cache = Tablespace();
    FACL_Cache = ACL();
    // Orientation, storage type and column version are cached in upper case, so "column" is kept
    // and shown as "COLUMN"; the accessors still return the text as stored.
    FOrientation_Cache = Orientation().toUpper();
    FStorageType_Cache = StorageType().toUpper();
    FColVersion_Cache = ColVersion().toUpper();
    FCharset_Cache = Charset();
    FCollation_Cache = Collation();
    FForeignServer_Cache = ForeignServer();
    FForeignTableOptions_Cache = ForeignOptionDisplay();
    FPartitionOfSchema_Cache = PartitionOfSchema();
    FPartitionOfTable_Cache = PartitionOfTable();
    FIsPartition_Cache = IsPartition();
    FPartitioningStrategy_Cache = PartitioningStrategy();
    FDistributedType_Cache = DistributedType();
    FTableTypeStr_Cache.clear();
    // The kind has to be settled before its text, because kindText works from the cached value.
    FKindType_Cache = KindType();
    FKindFetched = true;
    FTableTypeStr_Cache = kindText(FKindType_Cache);
    // Builds one line from the list of parents: "a" and "b" become "a, b", and a table without
    // parents gets an empty string.
    QStringList parents;
    for (quint32 i = 0, count = InheritFromTablesCount(); i < count; ++i)
        parents << GetInheritFromTables(qint32(i));
    FInheritTable_Cache = parents.join(QStringLiteral(", "));

    // Pairs property numbers with the addresses of cached members, not with copies of their
    // values. The cases in formatToStringHandle use the same numbers, so a number changed here
    // must change there too.
    addObjectInfoDicts({
        {5, &FOID_Cache},
        {8, &FOwner_Cache},
        {10, &FRows_Cache},
        {KindProperty, &FTableTypeStr_Cache},
        {25, &FForeignServer_Cache},
        {27, &FForeignTableOptions_Cache},
        {41, &FOrientation_Cache},
        {42, &FStorageType_Cache},
        {49, &FColVersion_Cache},
        {50, &FCharset_Cache},
        {51, &FCollation_Cache},
        {45, &FDistributedType_Cache},
        {32, &FPartitionOfTable_Cache},
        {14, &FTablespace_Cache},
        {11, &FInheritTable_Cache},
        {7, &FHasOIDs_Cache},
        {12, &FFillFactor_Cache},
        {40, &FACL_Cache},
        {9, &FComment_Cache},
    });
}

// Ignores the pointer and reads the members directly. For a number without a case it returns false
// and leaves HandledString untouched.
bool TCMTable_PGSQL::formatToStringHandle(qint32 objectEnum, void *, QString &HandledString)
{
    switch (objectEnum) {
    case KindProperty: HandledString = FTableTypeStr_Cache; return true;
    case 5: HandledString = QString::number(FOID_Cache); return true;
    case 12: HandledString = fillFactorText(FFillFactor_Cache); return true;
    case 45: HandledString = distributionText(qint32(FDistributedType_Cache)); return true;
    default: return false;
    }
}

void TCMTable_PGSQL::getObjectInfo(StringObjectList &AInfo)
{
    // A table whose definition cannot be read adds no general lines to AInfo.
    if (!DefinitionUnreadable())
        getObjectInfoGeneral(AInfo);
}

QString TCMTable_PGSQL::GetObjectTypeString()
{
    if (DefinitionUnreadable())
        return Localization::rsUnknown;
    switch (KindType_Cache()) {
    case TableForeign_PGSQL: return Localization::rsForeignTable;
    case TablePartitioned_PGSQL: return Localization::rsPartitionedTable;
    case TableRedshiftExternal_PGSQL: return Localization::rsExternalTable;
    default: return FObjectTypeString;
    }
}

// Returns values in their own types rather than as display text, so a row count stays a number and
// a flag stays a bool. An unknown column gives an invalid QVariant, which getDetailViewValue tests
// for.
QVariant TCMTable_PGSQL::DetailSortValue(TLvMainColumn column)
{
    switch (column) {
    case loTableGroupPGSQL: return GroupName();
    case loTableRowsPGSQL: return FRows_Cache;
    case loTableInheritsTablesPGSQL: return FIsInheritTables_Cache;
    case loTableInheritedCountPGSQL: return FInheritFromTablesCount_Cache;
    case loTableHasOIDPGSQL: return FHasOIDs_Cache;
    case loTableSystemTablePGSQL: return FIsSystemItem_Cache;
    case loTableFillFactorPGSQL: return FFillFactor_Cache;
    case loTableOwnerPGSQL: return FOwner_Cache;
    case loTableOIDPGSQL: return FOID_Cache;
    // By the kind's core type, not by its text.
    case loTableTypePGSQL: return qint32(KindType_Cache());
    case loTablePartitionOfPGSQL: return FPartitionOfTable_Cache;
    case loTableCommentPGSQL: return FComment_Cache;
    default: return {};
    }
}

// Handles the columns whose text differs from their sort value: a bool in a QVariant would read
// "true" or "false", an unset fill factor "0", and the kind a bare enum number. The rest is the
// sort value turned into text.
QString TCMTable_PGSQL::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    switch (ALvMainColumn) {
    case loTableInheritsTablesPGSQL: return BoolToYesNoText(FIsInheritTables_Cache);
    case loTableHasOIDPGSQL: return BoolToYesNoText(FHasOIDs_Cache);
    case loTableSystemTablePGSQL: return BoolToYesNoText(FIsSystemItem_Cache);
    case loTableFillFactorPGSQL: return fillFactorText(FFillFactor_Cache);
    case loTableTypePGSQL: return kindText(KindType_Cache());
    default: {
        const QVariant value = DetailSortValue(ALvMainColumn);
        return value.isValid() ? value.toString() : QString();
    }
    }
}

qint32 TCMTable_PGSQL::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    auto *other = dynamic_cast<TCMTable_PGSQL *>(AObject);
    // A null pointer or an object of another class fails the cast and compares as equal.
    return other ? CompareDetails(*other, ASortColumn) : 0;
}
