/*
 * Copies a SQL Server table's figures into caches and serves the object list and the information
 * pane from them. fetchProperties must come first and within the caller's bracket. From then on
 * DetailSortValue picks the typed value of a column, and getDetailViewValue formats that same
 * value, so text and sort order come from one source.
 */
#include "CMTable_MSSQL.h"

#include "ZelmoraRoutines_Texts.h"

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings SQLServerBindings{0, 1, 2, 3, 12, 4, 5, 6, 10, 7, -1, 8, 9, -1, 25, 26};

} // namespace

TCMTable_MSSQL::TCMTable_MSSQL() { bind(SQLServerBindings); }

void TCMTable_MSSQL::fetchProperties()
{
    TCMBase::fetchProperties();
    // The shared system-item flag is filled from this class's own property, number 13.
    FIsSystemItem_Cache = IsSystemTable();
    FRows_Cache = NumberOfRows();
    FOID_Cache = ObjectID();
    FCreatedData_Cache = CreateTime();
    FModifiedData_Cache = ModifyTime();
    FDataLength_Cache = DataLength();
    FIndexLength_Cache = IndexLength();
    FTotalSpace_Cache = TotalSpace();
    FUnusedSpace_Cache = UnusedSpace();
    FComment_Cache = Comment();
    // The keys repeat the numbers the getters read, and formatToStringHandle switches on them too:
    // 27 is the total space in all three places.
    addObjectInfoDicts({
        {16, &FOID_Cache},
        {17, &FRows_Cache},
        {14, &FCreatedData_Cache},
        {15, &FModifiedData_Cache},
        {27, &FTotalSpace_Cache},
        {22, &FDataLength_Cache},
        {23, &FIndexLength_Cache},
        {28, &FUnusedSpace_Cache},
        {12, &FComment_Cache},
    });
}

bool TCMTable_MSSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // Must stay ahead of the switch, whose cases read through the pointer.
    if (!objectPointer)
        return false;
    switch (objectEnum) {
    // The caches behind the five numbers handled here are all qint64, as this cast requires. The
    // row count under 17 is a qint32 and must not be added to these cases. QString::number puts in
    // no group separators, so 1234567 stays "1234567".
    case 16: HandledString = QString::number(*static_cast<const qint64 *>(objectPointer)); return true;
    case 22:
    case 23:
    case 27:
    case 28: HandledString = FormatByteSizeWithBytes(*static_cast<const qint64 *>(objectPointer)); return true;
    default: return false;
    }
}

void TCMTable_MSSQL::getObjectInfo(StringObjectList &AInfo)
{
    if (!DefinitionUnreadable())
        getObjectInfoGeneral(AInfo);
}

QVariant TCMTable_MSSQL::DetailSortValue(TLvMainColumn column)
{
    switch (column) {
    case loTableGroupMSSQL: return GroupName();
    case loTableRowsMSSQL: return FRows_Cache;
    case loTableOIDMSSQL: return FOID_Cache;
    case loTableCreateDateMSSQL: return FCreatedData_Cache;
    case loTableModifyDateMSSQL: return FModifiedData_Cache;
    case loTableReservedSpaceMSSQL: return FTotalSpace_Cache;
    case loTableDataSpaceMSSQL: return FDataLength_Cache;
    case loTableIndexSpaceMSSQL: return FIndexLength_Cache;
    case loTableUnusedSpaceMSSQL: return FUnusedSpace_Cache;
    case loTableCommentMSSQL: return FComment_Cache;
    default: return {};
    }
}

QString TCMTable_MSSQL::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    const QVariant value = DetailSortValue(ALvMainColumn);
    switch (ALvMainColumn) {
    case loTableReservedSpaceMSSQL:
    case loTableDataSpaceMSSQL:
    case loTableIndexSpaceMSSQL:
    // The four spaces always hold a valid number, so they can be converted without the validity
    // test that the default needs.
    case loTableUnusedSpaceMSSQL: return FormatSizeInKB(value.toLongLong());
    default: return value.isValid() ? value.toString() : QString();
    }
}

qint32 TCMTable_MSSQL::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    // A null pointer or a table of another class ends as null here and compares as equal.
    auto *other = dynamic_cast<TCMTable_MSSQL *>(AObject);
    return other ? CompareDetails(*other, ASortColumn) : 0;
}
