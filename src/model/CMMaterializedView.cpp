/*
 * Models a materialized view for PostgreSQL, Snowflake and Dameng, with the common behaviour in
 * one base class. fetchProperties copies the core properties into caches and registers their
 * addresses for the object information. After that, DetailValue maps a list column to its cached
 * value, and the base class uses that one value both for the text shown and for sorting. A fetch
 * therefore has to come first, and shown values are as old as the last one.
 */
#include "CMMaterializedView.h"

#include "CMDetailValues.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

#include <typeinfo>

using namespace libkorInterface;

// These three numbers serve all the systems here, as the derived constructors bind nothing
// further.
TCMMaterializedView::TCMMaterializedView()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
}

// An object in the unknown forward-compatible state gets a picture, large image and type name of
// its own; the three methods test the same state and should change together.
qint32 TCMMaterializedView::GetImageIndex()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? 496 : 268;
}

QString TCMMaterializedView::GetImage64Str()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? QStringLiteral("UNKNOWN_64")
                                                                       : QStringLiteral("MATERIALIZED_VIEW_64");
}

QString TCMMaterializedView::GetObjectTypeString()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? Localization::rsUnknown
                                                                       : Localization::rsMaterializedView;
}

// The common first step of each system's fetchProperties. It keeps the handle of the group, not
// its name.
void TCMMaterializedView::fetchNames()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FVirtualGroupHandle_Cache = GetVirtualGroup();
}

// The name is looked up from the cached handle at each call, unlike the other detail values, which
// come straight from caches.
QString TCMMaterializedView::GroupName() const { return GetCMBaseNameByHandle(FVirtualGroupHandle_Cache); }

QString TCMMaterializedView::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    return DetailValueText(DetailValue(ALvMainColumn));
}

qint32 TCMMaterializedView::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    // typeid on the dereferenced pointers compares the run-time classes, so a PostgreSQL view
    // against a Snowflake one counts as equal (0), as does a null object. Past this test both
    // sides understand the same columns and the static_cast holds.
    if (!AObject || typeid(*AObject) != typeid(*this))
        return 0;
    return CompareDetailValues(DetailValue(ASortColumn),
                               static_cast<TCMMaterializedView *>(AObject)->DetailValue(ASortColumn));
}

void TCMMaterializedView::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

// ---- PostgreSQL

TCMMaterializedView_PGSQL::TCMMaterializedView_PGSQL() = default;

void TCMMaterializedView_PGSQL::fetchProperties()
{
    fetchNames();
    FOID_Cache = OID();
    FIsSystemItem_Cache = IsSystemItem();
    FOwner_Cache = Owner();
    FComment_Cache = Comment();
    FTablespace_Cache = Tablespace();
    FFillFactor_Cache = FillFactor();
    FACL_Cache = ACL();
    FDefinition_Cache = Definition();
    FIsWithData = IsWithData();
    // Each pair ties a property number to the address of its cache, so the cache's type matters:
    // number 10 is the one formatToStringHandle reads back through a quint32 pointer. A change to
    // the type of FOID_Cache needs the same change in that cast.
    addObjectInfoDicts({
        {10, &FOID_Cache},
        {4, &FOwner_Cache},
        {8, &FDefinition_Cache},
        {5, &FTablespace_Cache},
        {6, &FFillFactor_Cache},
        {7, &FIsWithData},
        {12, &FACL_Cache},
        {9, &FComment_Cache},
    });
}

bool TCMMaterializedView_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // False leaves HandledString untouched and tells the caller that this class has no special
    // format for the value. The pointer has no type of its own, so the number must be tested
    // before the cast.
    if (objectEnum != 10 || !objectPointer)
        return false;
    HandledString = QString::number(*static_cast<const quint32 *>(objectPointer));
    return true;
}

// The fill factor bypasses DetailValue, which turns it into a number for sorting: an empty text
// stays empty here and does not show as 0.
QString TCMMaterializedView_PGSQL::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    return ALvMainColumn == loMViewFillFactorPGSQL ? FFillFactor_Cache
                                                   : TCMMaterializedView::getDetailViewValue(ALvMainColumn);
}

QVariant TCMMaterializedView_PGSQL::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loMViewGroupPGSQL: return GroupName();
    case loMViewOwnerPGSQL: return FOwner_Cache;
    case loMViewOIDPGSQL: return FOID_Cache;
    case loMViewTableSpacePGSQL: return FTablespace_Cache;
    // Shown as stored; sorted as a number, a text that is none counting 0.
    case loMViewFillFactorPGSQL: {
        bool ok = false;
        // As numbers 70 comes before 100, while as texts "100" would come before "70". An empty
        // text fails to convert and counts as 0.
        const qint64 number = FFillFactor_Cache.toLongLong(&ok);
        return ok ? number : qint64(0);
    }
    case loMViewCommentPGSQL: return FComment_Cache;
    // A column that is not one of this system's gives an invalid QVariant.
    default: return {};
    }
}

// ---- Snowflake

TCMMaterializedView_SNOWFLAKE::TCMMaterializedView_SNOWFLAKE() = default;

void TCMMaterializedView_SNOWFLAKE::addField(qint32 index) { insertNewObject(26, ViewField_SNOWFLAKE, index); }

void TCMMaterializedView_SNOWFLAKE::fetchProperties()
{
    fetchNames();
    FRows_Cache = GetUInt64Prop(24);
    FBytes_Cache = GetUInt64Prop(25);
    FIsSecure_Cache = GetBoolProp(6);
    FIsAutoClustering_Cache = GetBoolProp(23);
    FIsInvalid_Cache = GetBoolProp(22);
    FInvalidReason_Cache = GetStringProp(18);
    FOwner_Cache = GetStringProp(10);
    FOwnerRoleType_Cache = GetStringProp(11);
    FComment_Cache = GetComment();
    FCreatedOn_Cache = GetStringProp(8);
    FRefreshOn_Cache = GetStringProp(16);
    FCompactedOn_Cache = GetStringProp(17);
    // The numbers repeat those used in the reads above and have to stay in step with them. A new
    // property needs its read, its pair here and, if it has a list column, a case in DetailValue.
    addObjectInfoDicts({
        {24, &FRows_Cache},
        {25, &FBytes_Cache},
        {12, &FComment_Cache},
        {8, &FCreatedOn_Cache},
        {16, &FRefreshOn_Cache},
        {17, &FCompactedOn_Cache},
        {10, &FOwner_Cache},
        {11, &FOwnerRoleType_Cache},
        {6, &FIsSecure_Cache},
        {23, &FIsAutoClustering_Cache},
        {22, &FIsInvalid_Cache},
        {18, &FInvalidReason_Cache},
    });
}

bool TCMMaterializedView_SNOWFLAKE::formatToStringHandle(qint32 objectEnum, void *objectPointer,
                                                         QString &HandledString)
{
    // Rows (24) and bytes (25) are both read as quint64, so one cast serves them. The result is
    // plain digits without grouping: 1500000 gives "1500000".
    if ((objectEnum != 24 && objectEnum != 25) || !objectPointer)
        return false;
    HandledString = QString::number(*static_cast<const quint64 *>(objectPointer));
    return true;
}

// Counts stay numbers and flags stay booleans in the variant, so the comparison receives typed
// values and not their display texts.
QVariant TCMMaterializedView_SNOWFLAKE::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loMViewGroupSNOWFLAKE: return GroupName();
    case loMViewRowsSNOWFLAKE: return FRows_Cache;
    case loMViewBytesSNOWFLAKE: return FBytes_Cache;
    case loMViewIsSecureSNOWFLAKE: return FIsSecure_Cache;
    case loMViewIsAutoClusteringSNOWFLAKE: return FIsAutoClustering_Cache;
    case loMViewIsInvalidSNOWFLAKE: return FIsInvalid_Cache;
    case loMViewInvalidReasonSNOWFLAKE: return FInvalidReason_Cache;
    case loMViewOwnerSNOWFLAKE: return FOwner_Cache;
    case loMViewOwnerRoleTypeSNOWFLAKE: return FOwnerRoleType_Cache;
    case loMViewCommentSNOWFLAKE: return FComment_Cache;
    case loMViewCreateDateSNOWFLAKE: return FCreatedOn_Cache;
    case loMViewRefreshDateSNOWFLAKE: return FRefreshOn_Cache;
    case loMViewCompactedDateSNOWFLAKE: return FCompactedOn_Cache;
    default: return {};
    }
}

// ---- Dameng

TCMMaterializedView_DAMENG::TCMMaterializedView_DAMENG() = default;

void TCMMaterializedView_DAMENG::fetchProperties()
{
    fetchNames();
    FComment_Cache = GetComment();
    FText_Cache = Text();
    // The length is a property of its own, not measured from FText_Cache.
    FTextLength_Cache = TextLength();
    FLastRefreshType_Cache = GetStringProp(4);
    FStaleness_Cache = GetStringProp(5);
    FLastRefreshDate_Cache = GetStringProp(6);
    FLastRefreshEndDate_Cache = GetStringProp(7);
    addObjectInfoDicts({
        {5, &FStaleness_Cache},
        {4, &FLastRefreshType_Cache},
        {6, &FLastRefreshDate_Cache},
        {7, &FLastRefreshEndDate_Cache},
        {8, &FText_Cache},
        {9, &FTextLength_Cache},
        {22, &FComment_Cache},
    });
}

bool TCMMaterializedView_DAMENG::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // Property numbers belong to one system: 9 is the text length here but the comment in the
    // PostgreSQL class. This value is read as signed 64-bit, unlike Snowflake's unsigned counts.
    if (objectEnum != 9 || !objectPointer)
        return false;
    HandledString = QString::number(*static_cast<const qint64 *>(objectPointer));
    return true;
}

QVariant TCMMaterializedView_DAMENG::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loMViewGroupDAMENG: return GroupName();
    case loMViewStalenessDAMENG: return FStaleness_Cache;
    case loMViewLastRefreshTypeDAMENG: return FLastRefreshType_Cache;
    case loMViewLastRefreshDateDAMENG: return FLastRefreshDate_Cache;
    case loMViewLastRefreshEndDateDAMENG: return FLastRefreshEndDate_Cache;
    case loMViewTextDAMENG: return FText_Cache;
    case loMViewTextLengthDAMENG: return FTextLength_Cache;
    case loMViewCommentDAMENG: return FComment_Cache;
    default: return {};
    }
}
