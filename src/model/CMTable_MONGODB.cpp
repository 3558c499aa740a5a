/*
 * Caches a MongoDB collection's statistics and renders them for the object list and the
 * information pane. fetchProperties fills the copies inside the caller's bracket; after that
 * DetailSortValue yields the raw numbers for sorting, and getDetailViewValue and
 * formatToStringHandle make texts of them. In the raw numbers -1 stays as it is, and the text side
 * turns it into a blank.
 */
#include "CMTable_MONGODB.h"

#include "Localization.h"
#include "ZelmoraRoutines_Texts.h"

using namespace libkorInterface;

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings MongoDBBindings{0, 1, 2, 3, -1, 5, 7, 8, -1, 9, -1, -1, -1, -1, 52, 53};

} // namespace

TCMTable_MONGODB::TCMTable_MONGODB() { bind(MongoDBBindings); }

void TCMTable_MONGODB::fetchProperties()
{
    TCMBase::fetchProperties();
    FIsSystemItem_Cache = IsSystemItem();
    FCount_Cache = Count();
    FSize_Cache = Size();
    FAvgObjSize_Cache = AvgObjSize();
    FStorageSize_Cache = StorageSize();
    FNIndexes_Cache = NIndexes();
    FTotalIndexSize_Cache = TotalIndexSize();
    FCapped_Cache = Capped();
    addObjectInfoDicts({
        {11, &FCount_Cache},
        {17, &FCapped_Cache},
        {12, &FSize_Cache},
        {13, &FAvgObjSize_Cache},
        {14, &FStorageSize_Cache},
        {15, &FNIndexes_Cache},
        {16, &FTotalIndexSize_Cache},
    });
}

bool TCMTable_MONGODB::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    const qint64 value = *static_cast<const qint64 *>(objectPointer);
    switch (objectEnum) {
    case 11:
    case 15:
        // A real count is left to the caller's own formatting: 250 returns false, while -1 returns
        // true with an empty text.
        if (value != -1)
            return false;
        HandledString.clear();
        return true;
    case 12:
    case 14:
    // Sizes are handled in both cases, because a real value needs the size format and -1 needs the
    // blank.
    case 16: HandledString = value == -1 ? QString() : FormatByteSizeWithBytes(value); return true;
    default: return false;
    }
}

// Runs for an unreadable definition too; GetObjectTypeString has a text ready for that case.
void TCMTable_MONGODB::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

QString TCMTable_MONGODB::GetObjectTypeString()
{
    // Comes before the type test, which would otherwise name an unreadable definition a plain
    // collection whenever the type is not time-series.
    if (DefinitionUnreadable())
        return Localization::rsUnknown;
    return ObjectType() == TableTimeSeries_MONGODB ? Localization::rsTimeSeriesCollection
                                                   : Localization::rsCollection;
}

QVariant TCMTable_MONGODB::DetailSortValue(TLvMainColumn column)
{
    switch (column) {
    case loTableCountMONGODB: return FCount_Cache;
    case loTableCappedMONGODB: return FCapped_Cache;
    case loTableSizeMONGODB: return FSize_Cache;
    case loTableAvgObjSizeMONGODB: return FAvgObjSize_Cache;
    case loTableStorageSizeMONGODB: return FStorageSize_Cache;
    case loTableNIndexesMONGODB: return FNIndexes_Cache;
    case loTableTotalIndexSizeMONGODB: return FTotalIndexSize_Cache;
    default: return {};
    }
}

QString TCMTable_MONGODB::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    const QVariant value = DetailSortValue(ALvMainColumn);
    // Without this exit an unknown column would reach the default below, where an invalid QVariant
    // converts to 0 and shows as a size of zero.
    if (!value.isValid())
        return {};
    switch (ALvMainColumn) {
    // A bool has no room for -1, so the size stands in as the sign of missing statistics: with
    // size -1 the column is blank instead of claiming "No".
    case loTableCappedMONGODB: return FSize_Cache == -1 ? QString() : BoolToYesNoText(FCapped_Cache);
    case loTableCountMONGODB:
    case loTableNIndexesMONGODB: return value.toLongLong() == -1 ? QString() : value.toString();
    // The four size columns end here, the average object size among them.
    default: return value.toLongLong() == -1 ? QString() : FormatSizeInKB(value.toLongLong());
    }
}

qint32 TCMTable_MONGODB::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    // Null or an object of another class gives 0, so the sort treats the two as equal.
    auto *other = dynamic_cast<TCMTable_MONGODB *>(AObject);
    return other ? CompareDetails(*other, ASortColumn) : 0;
}
