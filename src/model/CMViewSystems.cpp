/*
 * Binds the view properties to each database system's own core numbers and turns the cached values
 * into information lines, detail columns and sort results. A constructor copies its system's
 * number table into the bindings; fetchProperties then fills the caches through TCMView, adds
 * values only that system has, and registers the addresses of caches under their core numbers.
 * formatToStringHandle gets such a number and address back and must read it as the type that was
 * registered. Column text and sorting both go through DetailValue, so they work on cached values
 * and change only after a fetch.
 */
#include "CMViewSystems.h"

#include "CMDetailValues.h"
#include "CMSchema.h"
#include "Localization.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraRoutines_Texts.h"

#include <QLocale>

#include <typeinfo>

using namespace libkorInterface;

namespace {

// One system's numbers of the properties every system may have; -1 where it
// has none.
struct CommonNumbers {
    // The tables below are filled by position, so a field added or moved here has to be added or
    // moved in each of them; otherwise numbers silently land on the wrong property.
    qint32 group, definition, sqlSecurity, definer, algorithm, checkOption, isUpdatable, comment, owner,
        securityBarrier, oid, acl, schemaName, status, textLength, rows, rowsLastUpdate;
};

//                                   grp def sec dfn alg chk upd cmt own bar oid acl sch sta len row upd
constexpr CommonNumbers MySql{        3, 8,  4,  5,  6,  7,  9,  -1, -1, -1, -1, -1, -1, -1, -1, 11, 12};
// The same property has a different number in each system: the comment is 4 here, 5 for Oracle and
// 13 for Snowflake. A number therefore means nothing without its system.
constexpr CommonNumbers Postgres{     3, 5,  -1, -1, -1, 8,  -1, 4,  6,  7,  10, 12, 13, -1, -1, -1, -1};
constexpr CommonNumbers Oracle{       3, 6,  -1, -1, -1, -1, -1, 5,  -1, -1, -1, -1, -1, 4,  7,  -1, -1};
constexpr CommonNumbers SqlServer{    3, 5,  -1, -1, -1, -1, -1, 4,  -1, -1, 6,  -1, -1, -1, -1, -1, -1};
constexpr CommonNumbers Sqlite{       3, 4,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr CommonNumbers MongoDb{      3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Number 3, the virtual group in the other tables, is the comment here, and the group itself is
// unbound.
constexpr CommonNumbers Odbc{         -1, -1, -1, -1, -1, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr CommonNumbers Snowflake{    3, 4,  -1, -1, -1, -1, -1, 13, 11, -1, -1, -1, -1, -1, -1, -1, -1};
// The status column stays -1 although the system has a status: it is of another enum type, and
// TCMView_DAMENG reads it directly as property 4.
constexpr CommonNumbers Dameng{       3, 6,  -1, -1, -1, -1, -1, 5,  -1, -1, -1, -1, -1, -1, 7,  -1, -1};

QString decimal(quint64 value) { return QString::number(value); }

} // namespace

// ---- Shared

namespace {

// Copies 15 of the 17 numbers. The group and the status have no ViewIndex and are set by
// ZELMORA_BIND_VIEW. Entries not named here keep the -1 from the TCMView constructor until a
// subclass sets them.
void bindCommon(std::array<qint32, TCMView::ViewIndexCount> &b, const CommonNumbers &n)
{
    b[TCMView::viDefinition] = n.definition;
    b[TCMView::viSQLSecurity] = n.sqlSecurity;
    b[TCMView::viDefiner] = n.definer;
    b[TCMView::viViewAlgorithm] = n.algorithm;
    b[TCMView::viCheckOption] = n.checkOption;
    b[TCMView::viIsUpdatable] = n.isUpdatable;
    b[TCMView::viComment] = n.comment;
    b[TCMView::viOwner] = n.owner;
    b[TCMView::viSecurityBarrier] = n.securityBarrier;
    b[TCMView::viOID] = n.oid;
    b[TCMView::viACL] = n.acl;
    b[TCMView::viSchemaName] = n.schemaName;
    b[TCMView::viTextLength] = n.textLength;
    b[TCMView::viRows] = n.rows;
    b[TCMView::viRowsLastUpdate] = n.rowsLastUpdate;
}

} // namespace

// Expands to several statements that assign protected members, so it belongs in the body of a
// constructor and never under an if without braces. The last statement lacks its semicolon, which
// the place of use supplies. The three name properties are 0, 1 and 2 in every system.
#define ZELMORA_BIND_VIEW(numbers)                                                                                   \
    FNamePropertyIndex = 0;                                                                                          \
    FOldNamePropertyIndex = 1;                                                                                       \
    FDisplayNamePropertyIndex = 2;                                                                                   \
    FVirtualGroupPropertyIndex = (numbers).group;                                                                    \
    FStatusPropertyIndex = (numbers).status;                                                                         \
    bindCommon(FBindings, numbers)

QString TCMSystemView::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    return DetailValueText(DetailValue(ALvMainColumn));
}

qint32 TCMSystemView::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    // The null test must come first, since typeid on a dereferenced null pointer throws. Comparing
    // the exact dynamic types also makes the static_cast below valid. A MySQL view and a MariaDB
    // view count as different classes here and compare as 0.
    if (!AObject || typeid(*AObject) != typeid(*this))
        return 0;
    return CompareDetailValues(DetailValue(ASortColumn), static_cast<TCMSystemView *>(AObject)->DetailValue(ASortColumn));
}

void TCMSystemView::getObjectInfo(StringObjectList &AInfo)
{
    if (!DefinitionUnreadable())
        getObjectInfoGeneral(AInfo);
}

QString TCMSystemView::StatusText(qint32 status)
{
    // Takes a plain number because both the Oracle and the Dameng status enums are cast to it. A
    // value outside 0 to 2 gives an empty text.
    switch (status) {
    case 0: return QStringLiteral("Valid");
    case 1: return QStringLiteral("Invalid");
    case 2: return QStringLiteral("N/A");
    default: return QString();
    }
}

// ---- MySQL and MariaDB

TCMView_MYSQL::TCMView_MYSQL() { ZELMORA_BIND_VIEW(MySql); }

void TCMView_MYSQL::fetchProperties()
{
    // The base fetch comes first so that the registered caches already hold this view's current
    // values. The keys repeat the numbers of the MySql table and have to change with it.
    TCMView::fetchProperties();
    addObjectInfoDicts({
        {11, &FRows_Cache},
        {9, &FIsUpdatable_Cache},
        {5, &FDefiner_Cache},
        {4, &FSQLSecurity_Cache},
        {7, &FCheckOption_Cache},
    });
}

QString TCMView_MYSQL::RowCountText() const
{
    // Without a valid update time the count is withheld too, so the UInt64 maximum that
    // FRows_Cache starts with is not shown as a row count before the first fetch.
    if (!FRowsLastUpdate_Cache.isValid())
        return QString();
    // QLocale groups the digits by the user's default locale, while the date keeps a fixed
    // pattern.
    return QLocale().toString(FRows_Cache) + QStringLiteral(" (") + Localization::rsLastUpdate +
           QStringLiteral(": ") + FRowsLastUpdate_Cache.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QLatin1Char(')');
}

bool TCMView_MYSQL::formatToStringHandle(qint32 objectEnum, void *, QString &HandledString)
{
    // Key 11 is the row count, but its line also needs the update time, so the text is built from
    // both members and the pointer is ignored. For other keys the result is false and
    // HandledString stays untouched.
    if (objectEnum != 11)
        return false;
    HandledString = RowCountText();
    return true;
}

QVariant TCMView_MYSQL::DetailValue(TLvMainColumn column)
{
    // The column constants depend on the product, which is known only at run time, so a chain of
    // tests stands in for the switch the other classes use.
    const bool maria = IsMariaDB();
    if (column == (maria ? loViewGroupMARIADB : loViewGroupMYSQL))
        return GroupName();
    if (column == (maria ? loViewCheckOptionMARIADB : loViewCheckOptionMYSQL))
        return FCheckOption_Cache;
    if (column == (maria ? loViewDefinerMARIADB : loViewDefinerMYSQL))
        return FDefiner_Cache;
    if (column == (maria ? loViewSecurityTypeMARIADB : loViewSecurityTypeMYSQL))
        return FSQLSecurity_Cache;
    if (column == (maria ? loViewIsUpdatableMARIADB : loViewIsUpdatableMYSQL))
        return FIsUpdatable_Cache;
    return {};
}

// ---- PostgreSQL

TCMView_PGSQL::TCMView_PGSQL() { ZELMORA_BIND_VIEW(Postgres); }

void TCMView_PGSQL::fetchProperties()
{
    TCMView::fetchProperties();
    // Key 10 hands over the address of a quint32; formatToStringHandle casts it back to exactly
    // that type, so a change of the field's type has to be made in both places.
    addObjectInfoDicts({
        {10, &FOID_Cache},
        {6, &FOwner_Cache},
        {5, &FDefinition_Cache},
        {12, &FACL_Cache},
        {4, &FComment_Cache},
    });
}

bool TCMView_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (objectEnum != 10 || !objectPointer)
        return false;
    // Reading the id as unsigned keeps large ones positive: 4294967295 is shown as such and not as
    // -1.
    HandledString = decimal(*static_cast<const quint32 *>(objectPointer));
    return true;
}

QVariant TCMView_PGSQL::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loViewGroupPGSQL: return GroupName();
    case loViewOwnerPGSQL: return FOwner_Cache;
    // The id goes out as a number, not as text, so CompareDetailValues receives a typed value to
    // sort by.
    case loViewOIDPGSQL: return FOID_Cache;
    case loViewCommentPGSQL: return FComment_Cache;
    default: return {};
    }
}

// ---- Oracle

TCMView_ORA::TCMView_ORA()
{
    ZELMORA_BIND_VIEW(Oracle);
    // The type and constraint properties follow the text length in order.
    const ViewIndex following[] = {viTextLength, vi_Type,          viTypeLength,    viOIDText,
                                   viOIDTextLength, viViewType,    viViewTypeOwner, viSuperviewName,
                                   viIsEditioningView, viIsReadOnly, viIsForceOnCreate, viConstraintName};
    // The list is numbered from 7 in its written order: the text length gets 7 again, as in the
    // Oracle table, the type text 8, and so on to the constraint name with 18. Inserting or moving
    // an entry shifts each number after it, and the keys in fetchProperties would no longer match.
    qint32 number = 7;
    for (ViewIndex index : following)
        FBindings[index] = number++;
    // After twelve entries the counter stands at 19. The constraint type has its own field because
    // it is not a ViewIndex property.
    FConstraintTypePropertyIndex = number; // 19
}

void TCMView_ORA::fetchProperties()
{
    TCMView::fetchProperties();
    addObjectInfoDicts({
        {4, &FStatus_Cache},
        {5, &FComment_Cache},
        {7, &FTextLength_Cache},
        {6, &FDefinition_Cache},
        {9, &FTypeLength_Cache},
        {8, &F_Type_Cache},
        {11, &FOIDTextLength_Cache},
        {10, &FOIDText_Cache},
        {13, &FViewTypeOwner_Cache},
        {12, &FViewType_Cache},
        {14, &FSuperviewName_Cache},
        {15, &FIsEditioningView_Cache},
        {16, &FIsReadOnly_Cache},
    });
}

bool TCMView_ORA::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // The address registered under key 4 is that of FStatus_Cache, hence the cast to
    // TCMOracleStatus. The other keys are declined.
    if (objectEnum != 4 || !objectPointer)
        return false;
    HandledString = StatusText(qint32(*static_cast<const TCMOracleStatus *>(objectPointer)));
    return true;
}

// Looks at the status alone, not at the forward-compatibility state as TCMView does. "Not
// available" counts as not valid, so a view shows 505 and the error overlay until a fetch finds it
// valid.
qint32 TCMView_ORA::GetImageIndex() { return FStatus_Cache == OracleStatusValid ? 503 : 505; }

QString TCMView_ORA::GetImage64OverlayStr()
{
    return FStatus_Cache == OracleStatusValid ? QString() : QStringLiteral("ERROR_OVERLAY_64");
}

bool TCMView_ORA::GetCanRename()
{
    // dynamic_cast yields null both for a missing schema object and for one of another class, and
    // either case forbids renaming.
    auto *schema = dynamic_cast<TCMSchema_ORA *>(ObtainCMBaseByHandle(CCSchema(), false));
    return schema && schema->FIsCurrentUser_Cache;
}

QVariant TCMView_ORA::DetailValue(TLvMainColumn column)
{
    switch (column) {
    // The status is handed over as its text, so sorting this column compares the words and not the
    // enum numbers.
    case loViewOraStatusORA: return StatusText(qint32(FStatus_Cache));
    case loViewSuperviewNameORA: return FSuperviewName_Cache;
    case loViewTypeTextLengthORA: return FTypeLength_Cache;
    case loViewTypeTextORA: return F_Type_Cache;
    case loViewOIDTextLengthORA: return FOIDTextLength_Cache;
    case loViewOIDTextORA: return FOIDText_Cache;
    case loViewViewTypeOwnerORA: return FViewTypeOwner_Cache;
    case loViewViewTypeORA: return FViewType_Cache;
    case loViewCommentORA: return FComment_Cache;
    default: return {};
    }
}

// ---- SQL Server

TCMView_MSSQL::TCMView_MSSQL()
{
    ZELMORA_BIND_VIEW(SqlServer);
    const ViewIndex following[] = {viCreateTime,     viModifyTime,       viEncrypted,          viSchemaBound,
                                   viViewMetadata,   viWithCheckOption,  viHasIndex,           viHasReplicationFilter,
                                   viIndexable,      viIsSystemView,     viReplicated,         viUsesAnsiNulls,
                                   viUsesQuotedIdentifier};
    // Numbers run from 7 for the creation time to 19 for the quoted-identifier flag, in the
    // written order. The list starts after the object id, which the SqlServer table binds to 6.
    qint32 number = 7;
    for (ViewIndex index : following)
        FBindings[index] = number++;
}

void TCMView_MSSQL::fetchProperties()
{
    TCMView::fetchProperties();
    // The keys follow the numbering in the constructor, for example 13 for the index flag and 16
    // for the system view flag. The order of the entries here has no bearing on that numbering.
    addObjectInfoDicts({
        {6, &FOID_Cache},
        {7, &FCreateTime_Cache},
        {8, &FModifyTime_Cache},
        {16, &FIsSystemView_Cache},
        {9, &FEncrypted_Cache},
        {10, &FSchemaBound_Cache},
        {19, &FUsesQuotedIdentifier_Cache},
        {18, &FUsesAnsiNulls_Cache},
        {13, &FHasIndex_Cache},
        {15, &FIndexable_Cache},
        {17, &FReplicated_Cache},
        {14, &FHasReplicationFilter_Cache},
        {11, &FViewMetadata_Cache},
        {12, &FWithCheckOption_Cache},
        {4, &FComment_Cache},
    });
}

bool TCMView_MSSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // Only the object id needs formatting here. Its pointer leads to the quint32 FOID_Cache, so
    // the cast must keep that type.
    if (objectEnum != 6 || !objectPointer)
        return false;
    HandledString = decimal(*static_cast<const quint32 *>(objectPointer));
    return true;
}

QVariant TCMView_MSSQL::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loViewOIDMSSQL: return FOID_Cache;
    case loViewSystemViewMSSQL: return FIsSystemView_Cache;
    case loViewEncryptedMSSQL: return FEncrypted_Cache;
    case loViewHasIndexMSSQL: return FHasIndex_Cache;
    case loViewIndexableMSSQL: return FIndexable_Cache;
    case loViewCreateDateMSSQL: return FCreateTime_Cache;
    case loViewModifyDateMSSQL: return FModifyTime_Cache;
    case loViewSchemaBoundMSSQL: return FSchemaBound_Cache;
    case loViewUsesQuotedIdentifierMSSQL: return FUsesQuotedIdentifier_Cache;
    case loViewUsesAnsiNullsMSSQL: return FUsesAnsiNulls_Cache;
    case loViewReplicatedMSSQL: return FReplicated_Cache;
    case loViewHasReplicationFilterMSSQL: return FHasReplicationFilter_Cache;
    case loViewViewMetadataMSSQL: return FViewMetadata_Cache;
    case loViewWithCheckOptionMSSQL: return FWithCheckOption_Cache;
    case loViewCommentMSSQL: return FComment_Cache;
    default: return {};
    }
}

// ---- SQLite and ODBC

TCMView_SQLITE::TCMView_SQLITE() { ZELMORA_BIND_VIEW(Sqlite); }

bool TCMView_SQLITE::GetCanRename() { return ServerVersion() >= 30000; }

// The comment is the only property bound besides the three names; the other mapped properties read
// as empty.
TCMView_ODBC::TCMView_ODBC() { ZELMORA_BIND_VIEW(Odbc); }

// ---- MongoDB

TCMView_MONGODB::TCMView_MONGODB() { ZELMORA_BIND_VIEW(MongoDb); }

void TCMView_MONGODB::fetchProperties()
{
    TCMView::fetchProperties();
    // The source of the view has no ViewIndex, so the base fetch does not cover it; it is read
    // directly as property 4 and cached before its address is registered.
    FViewOn_Cache = ViewOn();
    addObjectInfoDict(4, &FViewOn_Cache);
}

QVariant TCMView_MONGODB::DetailValue(TLvMainColumn column)
{
    // Both branches are spelled out as QVariant because the conditional operator needs one common
    // type; the empty one marks a column this class does not answer.
    return column == loViewViewOnMONGODB ? QVariant(FViewOn_Cache) : QVariant();
}

// ---- Snowflake

TCMView_SNOWFLAKE::TCMView_SNOWFLAKE() { ZELMORA_BIND_VIEW(Snowflake); }

// List 14 is the one FieldsCount, GetField and the remove methods work on, so the number must stay
// the same in all of them.
void TCMView_SNOWFLAKE::addField(qint32 index) { insertNewObject(14, ViewField_SNOWFLAKE, index); }

void TCMView_SNOWFLAKE::fetchProperties()
{
    TCMView::fetchProperties();
    // These five values exist only for this system and are read by fixed number, not through
    // FBindings. The owner and the comment registered below come from the base fetch.
    FIsSecure_Cache = IsSecure();
    FIsRecursive_Cache = IsRecursive();
    FChangeTracking_Cache = ChangeTracking();
    FOwnerRoleType_Cache = OwnerRoleType();
    FCreatedOn_Cache = CreatedOn();
    addObjectInfoDicts({
        {6, &FIsSecure_Cache},
        {7, &FIsRecursive_Cache},
        {8, &FChangeTracking_Cache},
        {11, &FOwner_Cache},
        {12, &FOwnerRoleType_Cache},
        {9, &FCreatedOn_Cache},
        {13, &FComment_Cache},
    });
}

QVariant TCMView_SNOWFLAKE::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loViewGroupSNOWFLAKE: return GroupName();
    case loViewIsSecureSNOWFLAKE: return FIsSecure_Cache;
    case loViewIsRecursiveSNOWFLAKE: return FIsRecursive_Cache;
    case loViewChangeTrackingSNOWFLAKE: return FChangeTracking_Cache;
    case loViewOwnerSNOWFLAKE: return FOwner_Cache;
    case loViewOwnerRoleTypeSNOWFLAKE: return FOwnerRoleType_Cache;
    case loViewCreateDateSNOWFLAKE: return FCreatedOn_Cache;
    case loViewCommentSNOWFLAKE: return FComment_Cache;
    default: return {};
    }
}

// ---- Dameng

TCMView_DAMENG::TCMView_DAMENG() { ZELMORA_BIND_VIEW(Dameng); }

void TCMView_DAMENG::fetchProperties()
{
    TCMView::fetchProperties();
    // Both values are read past the bindings. The inherited Status() and ConstraintType() stay
    // unbound for this system and answer "not available" and 0, so callers need the Dameng
    // versions.
    FDamengStatus_Cache = DamengStatus();
    FConstraintType_Cache = DamengConstraintType();
    addObjectInfoDicts({
        {4, &FDamengStatus_Cache},
        {9, &FConstraintType_Cache},
        {6, &FDefinition_Cache},
        {7, &FTextLength_Cache},
        {5, &FComment_Cache},
    });
}

bool TCMView_DAMENG::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // The null test covers every key, since each case below dereferences the pointer.
    if (!objectPointer)
        return false;
    switch (objectEnum) {
    case 4: HandledString = StatusText(qint32(*static_cast<const TCMDamengStatus *>(objectPointer))); return true;
    // The text length is cached as a qint64, so a narrower cast would read only part of it.
    case 7: HandledString = QString::number(*static_cast<const qint64 *>(objectPointer)); return true;
    // The cache is declared as a plain qint32 and not as the enum, and the cast follows the
    // declaration. Any other constraint kind gives the "no" text.
    case 9:
        // Only a read-only view counts as such.
        HandledString = BoolToYesNoText(*static_cast<const qint32 *>(objectPointer) == ViewConstraintTypeWithReadOnly_DAMENG);
        return true;
    default: return false;
    }
}

QVariant TCMView_DAMENG::DetailValue(TLvMainColumn column)
{
    switch (column) {
    case loViewGroupDAMENG: return GroupName();
    // The column and the information line for key 4 share StatusText, so both show the same word.
    case loViewDamengStatusDAMENG: return StatusText(qint32(FDamengStatus_Cache));
    case loViewCommentDAMENG: return FComment_Cache;
    default: return {};
    }
}
