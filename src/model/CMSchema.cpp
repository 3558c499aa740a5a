/*
 * Binds a schema object to the property numbers one database system uses and answers count, item,
 * picture and text requests from them. A system class passes its row of bindings to the protected
 * constructor, which copies the numbers into fields; the count and at-index methods hand the
 * matching field to the list helpers and so need no branch per system. The fetchProperties
 * overrides run the base refresh first, copy scalar properties into cache fields and, for some
 * systems, register those fields under information keys. Where a registered value needs its own
 * wording, formatToStringHandle turns it into text.
 */
#include "CMSchema.h"

#include "CMListAccess.h"
#include "CMSchemaBindings.h"
#include "Localization.h"

#include <QLocale>

#include <cmath>
#include <tuple>

using namespace libkorInterface;

// Leaves the child-list, character set and collation numbers at their -1 defaults, so an object
// built this way has only empty lists and texts. The picture numbers 422 and 421 come from the
// field defaults in the class.
TCMSchema::TCMSchema()
    : FImage64StrOpened(QStringLiteral("SCHEMA_ON_64")), FImage64StrClosed(QStringLiteral("SCHEMA_CLOSE_64")),
      FImagePaneStr(QStringLiteral("INFO_PANE_SCHEMA")), FObjectTypeString(Localization::rsSchema)
{
}

// The default constructor runs first, so the schema pictures and type text are in place before the
// row is applied. The numbers are copied and the row is not kept, so it only has to live until
// this constructor returns.
TCMSchema::TCMSchema(const TSchemaBindings &bindings) : TCMSchema()
{
    const TSchemaBindings::Holder &holder = bindings.holder;
    // The six holder fields are inherited rather than declared in TCMSchema, so the row also
    // configures the base part of the object: the three name properties and the three query lists.
    FNamePropertyIndex = holder.name;
    FOldNamePropertyIndex = holder.oldName;
    FDisplayNamePropertyIndex = holder.displayName;
    FQueriesPropertyIndex = holder.queries;
    FQueriesExportProfilesPropertyIndex = holder.queriesExportProfiles;
    FQueriesVGroupsPropertyIndex = holder.queriesVGroups;
    // A negative number here makes the getter return an empty text and the setter do nothing,
    // which is how a system without a character set or collation is expressed.
    FCharsetPropertyIndex = bindings.text.charset;
    FCollationPropertyIndex = bindings.text.collation;

    // The child lists, in the order of the row.
    const TSchemaBindings::Lists &l = bindings.lists;
    // The two ties pair up purely by position. The compiler rejects sides of different length, but
    // two entries swapped on one side still compile and make a count method read another kind's
    // list. Add or remove an entry at the same place on both sides.
    std::tie(FAggregatePropertyIndex, FAggregationPipelinePropertyIndex,
             FAggregationPipelineExportProfilePropertyIndex, FAggregationPipelineVirtualGroupPropertyIndex,
             FBackupPropertyIndex, FBackupProfilePropertyIndex, FBackupVGroupPropertyIndex, FConversionPropertyIndex,
             FDatabaseLinkPropertyIndex, FDomainPropertyIndex, FEventPropertyIndex, FEventVGroupPropertyIndex,
             FFunctionPropertyIndex, FFunctionVGroupPropertyIndex, FGridFSPropertyIndex, FGridFSVGroupPropertyIndex,
             FIndexPropertyIndex, FIndexVGroupPropertyIndex, FJavaPropertyIndex, FMapReducePropertyIndex,
             FMapReduceVGroupPropertyIndex, FMaterializedViewPropertyIndex,
             FMaterializedViewExportProfilePropertyIndex, FMaterializedViewVGroupPropertyIndex,
             FMaterializedViewLogPropertyIndex, FOperatorPropertyIndex, FOperatorClassPropertyIndex,
             FPackagePropertyIndex, FRecycleBinObjectPropertyIndex, FReportPropertyIndex, FReportVGroupPropertyIndex,
             FSchemaRolePropertyIndex, FSchemaUserPropertyIndex, FSequencePropertyIndex, FSynonymPropertyIndex,
             FTablePropertyIndex, FTableProfilePropertyIndex, FTableDefaultProfilePropertyIndex,
             FTableImportProfilePropertyIndex, FTableExportProfilePropertyIndex,
             FTableSchemaAnalysisProfilePropertyIndex, FTableVGroupPropertyIndex, FDroppedTablePropertyIndex,
             FTriggerPropertyIndex, FTriggerVGroupPropertyIndex, FTypePropertyIndex, FViewPropertyIndex,
             FViewExportProfilePropertyIndex, FViewSchemaAnalysisProfilePropertyIndex, FViewVGroupPropertyIndex,
             FXMLSchemaPropertyIndex) =
        std::tie(l.aggregate, l.aggregationPipeline, l.aggregationPipelineExportProfile, l.aggregationPipelineVGroup,
                 l.backup, l.backupProfile, l.backupVGroup, l.conversion, l.databaseLink, l.domain, l.event,
                 l.eventVGroup, l.function, l.functionVGroup, l.gridFS, l.gridFSVGroup, l.index, l.indexVGroup,
                 l.java, l.mapReduce, l.mapReduceVGroup, l.materializedView, l.materializedViewExportProfile,
                 l.materializedViewVGroup, l.materializedViewLog, l.operator_, l.operatorClass, l.package,
                 l.recycleBinObject, l.report, l.reportVGroup, l.schemaRole, l.schemaUser, l.sequence, l.synonym,
                 l.table, l.tableProfile, l.tableDefaultProfile, l.tableImportProfile, l.tableExportProfile,
                 l.tableSchemaAnalysisProfile, l.tableVGroup, l.droppedTable, l.trigger, l.triggerVGroup, l.type,
                 l.view, l.viewExportProfile, l.viewSchemaAnalysisProfile, l.viewVGroup, l.xmlSchema);
    // This has to follow the delegated constructor, which sets the schema pictures and text that
    // the call overwrites. The list numbers taken from the row are not affected.
    if (bindings.showsAsDatabase)
        ShowAsDatabase();
}

TCMSchema::~TCMSchema() = default;

// Replaces the complete set of pictures together with the type text, so an object never mixes the
// two looks. An open object then reports picture 139 instead of 422, and a closed one 137 instead
// of 421.
void TCMSchema::ShowAsDatabase()
{
    FImageIndexOpenedPropertyIndex = 139;
    FImageIndexClosedPropertyIndex = 137;
    FImage64StrOpened = QStringLiteral("DATABASE_64");
    FImage64StrClosed = QStringLiteral("DATABASE_CLOSE_64");
    FImagePaneStr = QStringLiteral("INFO_PANE_DATABASE");
    FObjectTypeString = Localization::rsDatabase;
}

// The first argument is the number taken from the row, so each system can keep its character set
// under a different property. The -1 is the list index and means the property itself, not an
// element of a list.
QString TCMSchema::Charset() { return readString(FCharsetPropertyIndex, -1); }
void TCMSchema::setCharset(const QString &value) { writeString(FCharsetPropertyIndex, value, -1); }
QString TCMSchema::Collation() { return readString(FCollationPropertyIndex, -1); }
// The value goes to the core object only. A collation cache in a system class keeps its earlier
// text until fetchProperties runs again.
void TCMSchema::setCollation(const QString &value) { writeString(FCollationPropertyIndex, value, -1); }

namespace {

// A holder that is closing still counts as open, so its picture changes only when the status moves
// on from ssClosing. Every status other than these two gives the closed pictures.
bool showsOpen(TCCHolderStatus status) { return status == ssOpened || status == ssClosing; }

} // namespace

// The status is looked up on each call and no chosen picture is stored, so a status change needs
// no update here.
qint32 TCMSchema::GetImageIndex()
{
    return showsOpen(Status()) ? FImageIndexOpenedPropertyIndex : FImageIndexClosedPropertyIndex;
}

// The same test as in GetImageIndex keeps the named picture and the numbered one in step. The pane
// picture and the type text below do not depend on the status.
QString TCMSchema::GetImage64Str() { return showsOpen(Status()) ? FImage64StrOpened : FImage64StrClosed; }
QString TCMSchema::GetImagePaneStr() { return FImagePaneStr; }
QString TCMSchema::GetObjectTypeString() { return FObjectTypeString; }

// The pairs from here on follow one pattern: both methods of a pair must use the same property
// field, since a count from one list says nothing about valid indexes in another. Passing the
// object itself lets the helper read through its accessor, and an unbound field of -1 ends in 0 or
// nil without a core call.
quint32 TCMSchema::getAggregateCount() { return CMListCount(*this, FAggregatePropertyIndex); }
void *TCMSchema::getAggregateAtIndex(qint32 index) { return CMListItem(*this, FAggregatePropertyIndex, index); }
quint32 TCMSchema::getAggregationPipelineCount() { return CMListCount(*this, FAggregationPipelinePropertyIndex); }
void *TCMSchema::getAggregationPipelineAtIndex(qint32 index) { return CMListItem(*this, FAggregationPipelinePropertyIndex, index); }
quint32 TCMSchema::getAggregationPipelineExportProfileCount() { return CMListCount(*this, FAggregationPipelineExportProfilePropertyIndex); }
void *TCMSchema::getAggregationPipelineExportProfileAtIndex(qint32 index) { return CMListItem(*this, FAggregationPipelineExportProfilePropertyIndex, index); }
quint32 TCMSchema::getAggregationPipelineVirtualGroupCount() { return CMListCount(*this, FAggregationPipelineVirtualGroupPropertyIndex); }
void *TCMSchema::getAggregationPipelineVirtualGroupAtIndex(qint32 index) { return CMListItem(*this, FAggregationPipelineVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getBackupCount() { return CMListCount(*this, FBackupPropertyIndex); }
void *TCMSchema::getBackupAtIndex(qint32 index) { return CMListItem(*this, FBackupPropertyIndex, index); }
// Profiles and virtual groups are lists under numbers of their own. The backup count does not
// include them, and an index into one of these lists has no meaning in the others.
quint32 TCMSchema::getBackupProfileCount() { return CMListCount(*this, FBackupProfilePropertyIndex); }
void *TCMSchema::getBackupProfileAtIndex(qint32 index) { return CMListItem(*this, FBackupProfilePropertyIndex, index); }
quint32 TCMSchema::getBackupVGroupCount() { return CMListCount(*this, FBackupVGroupPropertyIndex); }
void *TCMSchema::getBackupVGroupAtIndex(qint32 index) { return CMListItem(*this, FBackupVGroupPropertyIndex, index); }
quint32 TCMSchema::getConversionCount() { return CMListCount(*this, FConversionPropertyIndex); }
void *TCMSchema::getConversionAtIndex(qint32 index) { return CMListItem(*this, FConversionPropertyIndex, index); }
quint32 TCMSchema::getDatabaseLinkCount() { return CMListCount(*this, FDatabaseLinkPropertyIndex); }
void *TCMSchema::getDatabaseLinkAtIndex(qint32 index) { return CMListItem(*this, FDatabaseLinkPropertyIndex, index); }
quint32 TCMSchema::getDomainCount() { return CMListCount(*this, FDomainPropertyIndex); }
void *TCMSchema::getDomainAtIndex(qint32 index) { return CMListItem(*this, FDomainPropertyIndex, index); }
quint32 TCMSchema::getEventCount() { return CMListCount(*this, FEventPropertyIndex); }
void *TCMSchema::getEventAtIndex(qint32 index) { return CMListItem(*this, FEventPropertyIndex, index); }
quint32 TCMSchema::getEventVGroupCount() { return CMListCount(*this, FEventVGroupPropertyIndex); }
void *TCMSchema::getEventVGroupAtIndex(qint32 index) { return CMListItem(*this, FEventVGroupPropertyIndex, index); }
quint32 TCMSchema::getFunctionCount() { return CMListCount(*this, FFunctionPropertyIndex); }
void *TCMSchema::getFunctionAtIndex(qint32 index) { return CMListItem(*this, FFunctionPropertyIndex, index); }
quint32 TCMSchema::getFunctionVGroupCount() { return CMListCount(*this, FFunctionVGroupPropertyIndex); }
void *TCMSchema::getFunctionVGroupAtIndex(qint32 index) { return CMListItem(*this, FFunctionVGroupPropertyIndex, index); }
// The count method has an extra s in its name that its at-index partner and its property field
// lack, so a search for one name does not find the whole pair.
quint32 TCMSchema::getGridFSsCount() { return CMListCount(*this, FGridFSPropertyIndex); }
void *TCMSchema::getGridFSAtIndex(qint32 index) { return CMListItem(*this, FGridFSPropertyIndex, index); }
quint32 TCMSchema::getGridFSVGroupCount() { return CMListCount(*this, FGridFSVGroupPropertyIndex); }
void *TCMSchema::getGridFSVGroupAtIndex(qint32 index) { return CMListItem(*this, FGridFSVGroupPropertyIndex, index); }
quint32 TCMSchema::getIndexCount() { return CMListCount(*this, FIndexPropertyIndex); }
void *TCMSchema::getIndexAtIndex(qint32 index) { return CMListItem(*this, FIndexPropertyIndex, index); }
quint32 TCMSchema::getIndexVGroupCount() { return CMListCount(*this, FIndexVGroupPropertyIndex); }
void *TCMSchema::getIndexVGroupAtIndex(qint32 index) { return CMListItem(*this, FIndexVGroupPropertyIndex, index); }
quint32 TCMSchema::getJavaCount() { return CMListCount(*this, FJavaPropertyIndex); }
void *TCMSchema::getJavaAtIndex(qint32 index) { return CMListItem(*this, FJavaPropertyIndex, index); }
quint32 TCMSchema::getMapReduceCount() { return CMListCount(*this, FMapReducePropertyIndex); }
void *TCMSchema::getMapReduceAtIndex(qint32 index) { return CMListItem(*this, FMapReducePropertyIndex, index); }
quint32 TCMSchema::getMapReduceVGroupCount() { return CMListCount(*this, FMapReduceVGroupPropertyIndex); }
void *TCMSchema::getMapReduceVGroupAtIndex(qint32 index) { return CMListItem(*this, FMapReduceVGroupPropertyIndex, index); }
quint32 TCMSchema::getMaterializedViewCount() { return CMListCount(*this, FMaterializedViewPropertyIndex); }
void *TCMSchema::getMaterializedViewAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewPropertyIndex, index); }
// Materialized views have their own export profiles, virtual groups and logs, all read apart from
// the lists of ordinary views further down.
quint32 TCMSchema::getMaterializedViewExportProfileCount() { return CMListCount(*this, FMaterializedViewExportProfilePropertyIndex); }
void *TCMSchema::getMaterializedViewExportProfileAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewExportProfilePropertyIndex, index); }
quint32 TCMSchema::getMaterializedViewVGroupCount() { return CMListCount(*this, FMaterializedViewVGroupPropertyIndex); }
void *TCMSchema::getMaterializedViewVGroupAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewVGroupPropertyIndex, index); }
quint32 TCMSchema::getMaterializedViewLogCount() { return CMListCount(*this, FMaterializedViewLogPropertyIndex); }
void *TCMSchema::getMaterializedViewLogAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewLogPropertyIndex, index); }
quint32 TCMSchema::getOperatorCount() { return CMListCount(*this, FOperatorPropertyIndex); }
void *TCMSchema::getOperatorAtIndex(qint32 index) { return CMListItem(*this, FOperatorPropertyIndex, index); }
quint32 TCMSchema::getOperatorClassCount() { return CMListCount(*this, FOperatorClassPropertyIndex); }
void *TCMSchema::getOperatorClassAtIndex(qint32 index) { return CMListItem(*this, FOperatorClassPropertyIndex, index); }
quint32 TCMSchema::getPackageCount() { return CMListCount(*this, FPackagePropertyIndex); }
void *TCMSchema::getPackageAtIndex(qint32 index) { return CMListItem(*this, FPackagePropertyIndex, index); }
// Recycle-bin objects and dropped tables are two separate lists. A row can bind either of them,
// both or neither, and each pair reports only its own.
quint32 TCMSchema::getRecycleBinObjectCount() { return CMListCount(*this, FRecycleBinObjectPropertyIndex); }
void *TCMSchema::getRecycleBinObjectAtIndex(qint32 index) { return CMListItem(*this, FRecycleBinObjectPropertyIndex, index); }
quint32 TCMSchema::getReportCount() { return CMListCount(*this, FReportPropertyIndex); }
void *TCMSchema::getReportAtIndex(qint32 index) { return CMListItem(*this, FReportPropertyIndex, index); }
quint32 TCMSchema::getReportVGroupCount() { return CMListCount(*this, FReportVGroupPropertyIndex); }
void *TCMSchema::getReportVGroupAtIndex(qint32 index) { return CMListItem(*this, FReportVGroupPropertyIndex, index); }
quint32 TCMSchema::getSchemaRoleCount() { return CMListCount(*this, FSchemaRolePropertyIndex); }
void *TCMSchema::getSchemaRoleAtIndex(qint32 index) { return CMListItem(*this, FSchemaRolePropertyIndex, index); }
quint32 TCMSchema::getSchemaUserCount() { return CMListCount(*this, FSchemaUserPropertyIndex); }
void *TCMSchema::getSchemaUserAtIndex(qint32 index) { return CMListItem(*this, FSchemaUserPropertyIndex, index); }
quint32 TCMSchema::getSequenceCount() { return CMListCount(*this, FSequencePropertyIndex); }
void *TCMSchema::getSequenceAtIndex(qint32 index) { return CMListItem(*this, FSequencePropertyIndex, index); }
quint32 TCMSchema::getSynonymCount() { return CMListCount(*this, FSynonymPropertyIndex); }
void *TCMSchema::getSynonymAtIndex(qint32 index) { return CMListItem(*this, FSynonymPropertyIndex, index); }
quint32 TCMSchema::getTableCount() { return CMListCount(*this, FTablePropertyIndex); }
void *TCMSchema::getTableAtIndex(qint32 index) { return CMListItem(*this, FTablePropertyIndex, index); }
// Five kinds of table profile follow, each with its own field: plain, default, import, export and
// schema analysis. Their names are close, and a mixed-up field would compile and return handles of
// the wrong kind, so check both lines of a pair when editing.
quint32 TCMSchema::getTableProfileCount() { return CMListCount(*this, FTableProfilePropertyIndex); }
void *TCMSchema::getTableProfileAtIndex(qint32 index) { return CMListItem(*this, FTableProfilePropertyIndex, index); }
quint32 TCMSchema::getTableDefaultProfileCount() { return CMListCount(*this, FTableDefaultProfilePropertyIndex); }
void *TCMSchema::getTableDefaultProfileAtIndex(qint32 index) { return CMListItem(*this, FTableDefaultProfilePropertyIndex, index); }
quint32 TCMSchema::getTableImportProfileCount() { return CMListCount(*this, FTableImportProfilePropertyIndex); }
void *TCMSchema::getTableImportProfileAtIndex(qint32 index) { return CMListItem(*this, FTableImportProfilePropertyIndex, index); }
quint32 TCMSchema::getTableExportProfileCount() { return CMListCount(*this, FTableExportProfilePropertyIndex); }
void *TCMSchema::getTableExportProfileAtIndex(qint32 index) { return CMListItem(*this, FTableExportProfilePropertyIndex, index); }
quint32 TCMSchema::getTableSchemaAnalysisProfileCount() { return CMListCount(*this, FTableSchemaAnalysisProfilePropertyIndex); }
void *TCMSchema::getTableSchemaAnalysisProfileAtIndex(qint32 index) { return CMListItem(*this, FTableSchemaAnalysisProfilePropertyIndex, index); }
quint32 TCMSchema::getTableVGroupCount() { return CMListCount(*this, FTableVGroupPropertyIndex); }
void *TCMSchema::getTableVGroupAtIndex(qint32 index) { return CMListItem(*this, FTableVGroupPropertyIndex, index); }
quint32 TCMSchema::getDroppedTableCount() { return CMListCount(*this, FDroppedTablePropertyIndex); }
void *TCMSchema::getDroppedTableAtIndex(qint32 index) { return CMListItem(*this, FDroppedTablePropertyIndex, index); }
quint32 TCMSchema::getTriggerCount() { return CMListCount(*this, FTriggerPropertyIndex); }
void *TCMSchema::getTriggerAtIndex(qint32 index) { return CMListItem(*this, FTriggerPropertyIndex, index); }
quint32 TCMSchema::getTriggerVGroupCount() { return CMListCount(*this, FTriggerVGroupPropertyIndex); }
void *TCMSchema::getTriggerVGroupAtIndex(qint32 index) { return CMListItem(*this, FTriggerVGroupPropertyIndex, index); }
quint32 TCMSchema::getTypeCount() { return CMListCount(*this, FTypePropertyIndex); }
void *TCMSchema::getTypeAtIndex(qint32 index) { return CMListItem(*this, FTypePropertyIndex, index); }
quint32 TCMSchema::getViewCount() { return CMListCount(*this, FViewPropertyIndex); }
void *TCMSchema::getViewAtIndex(qint32 index) { return CMListItem(*this, FViewPropertyIndex, index); }
quint32 TCMSchema::getViewExportProfileCount() { return CMListCount(*this, FViewExportProfilePropertyIndex); }
void *TCMSchema::getViewExportProfileAtIndex(qint32 index) { return CMListItem(*this, FViewExportProfilePropertyIndex, index); }
// Schema-analysis profiles exist for tables and for views only; materialized views have no such
// pair.
quint32 TCMSchema::getViewSchemaAnalysisProfileCount() { return CMListCount(*this, FViewSchemaAnalysisProfilePropertyIndex); }
void *TCMSchema::getViewSchemaAnalysisProfileAtIndex(qint32 index) { return CMListItem(*this, FViewSchemaAnalysisProfilePropertyIndex, index); }
quint32 TCMSchema::getViewVGroupCount() { return CMListCount(*this, FViewVGroupPropertyIndex); }
void *TCMSchema::getViewVGroupAtIndex(qint32 index) { return CMListItem(*this, FViewVGroupPropertyIndex, index); }
// This pair matches the last entry of the ties in the constructor. A new kind of child needs a
// field defaulting to -1, an entry in both ties and in the row, and a pair like this one.
quint32 TCMSchema::getXMLSchemaCount() { return CMListCount(*this, FXMLSchemaPropertyIndex); }
void *TCMSchema::getXMLSchemaAtIndex(qint32 index) { return CMListItem(*this, FXMLSchemaPropertyIndex, index); }

// ---- The systems

TCMSchema_MARIADB::TCMSchema_MARIADB() : TCMSchema(SchemaBindingsOf(Schema_MARIADB)) {}

// The base refresh comes first, then the two texts are read through the numbers the row bound, and
// last the filled fields are registered for the information pane.
void TCMSchema_MARIADB::fetchProperties()
{
    TCMSchema::fetchProperties();
    FCharset_Cache = Charset();
    FCollation_Cache = Collation();
    // The key is a literal, separate from the property number in the row, so a change in one does
    // not carry over to the other. The address of the field is handed over, so the value has to
    // sit in a member that lives as long as the object, not in a local variable.
    addObjectInfoDict(12, &FCharset_Cache);
    addObjectInfoDict(13, &FCollation_Cache);
}

void TCMSchema_MARIADB::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

TCMSchema_MONGODB::TCMSchema_MONGODB() : TCMSchema(SchemaBindingsOf(Schema_MONGODB)) {}

// Registers no information keys, which is why the class has no getObjectInfo override either. The
// two flags are only kept in fields.
void TCMSchema_MONGODB::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsVirtual_Cache = IsVirtual();
    // The flag's field is inherited; only the property number it is read from is particular to
    // this system.
    FIsSystemItem_Cache = IsSystemItem();
}

TCMSchema_MYSQL::TCMSchema_MYSQL() : TCMSchema(SchemaBindingsOf(Schema_MYSQL)) {}

// Does the same steps with the same keys as the MariaDB class. The two differ in the row their
// constructors pass, so a change to the pane lines of one usually has to be weighed for the other.
void TCMSchema_MYSQL::fetchProperties()
{
    TCMSchema::fetchProperties();
    FCharset_Cache = Charset();
    FCollation_Cache = Collation();
    addObjectInfoDict(12, &FCharset_Cache);
    addObjectInfoDict(13, &FCollation_Cache);
}

void TCMSchema_MYSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

// The row is the whole difference to the base class: there are no extra properties to refresh, so
// the inherited fetchProperties is used as it stands.
TCMSchema_ODBC::TCMSchema_ODBC() : TCMSchema(SchemaBindingsOf(Schema_ODBC)) {}

TCMSchema_ORA::TCMSchema_ORA() : TCMSchema(SchemaBindingsOf(Schema_ORA)) {}

// Only the ownership flag is added to the base refresh, and nothing is registered for the pane.
void TCMSchema_ORA::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsCurrentUser_Cache = getIsCurrentUser();
}

TCMSchema_PGSQL::TCMSchema_PGSQL() : TCMSchema(SchemaBindingsOf(Schema_PGSQL)) {}

// All six values are read before any is registered. Owner, comment and OID use fixed property
// numbers, while character set and collation go through the numbers from the row.
void TCMSchema_PGSQL::fetchProperties()
{
    TCMSchema::fetchProperties();
    FOID_Cache = OID();
    FIsSystemItem_Cache = IsSystemItem();
    FComment_Cache = Comment();
    FOwner_Cache = Owner();
    FCharset_Cache = Charset();
    FCollation_Cache = Collation();
    // For the OID, the owner and the comment the key equals the property number: 15, 12 and 14.
    // Character set and collation use 43 and 44. Key 15 must match the test in
    // formatToStringHandle, which expects a quint32 behind it.
    addObjectInfoDict(15, &FOID_Cache);
    addObjectInfoDict(44, &FCollation_Cache);
    addObjectInfoDict(43, &FCharset_Cache);
    addObjectInfoDict(12, &FOwner_Cache);
    addObjectInfoDict(14, &FComment_Cache);
}

void TCMSchema_PGSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

// Claims only the OID. For another key or a null pointer it returns false and leaves HandledString
// as it was.
bool TCMSchema_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (objectEnum != 15 || !objectPointer)
        return false;
    // The cast must agree with the type of FOID_Cache, because the pointer carries no type. Being
    // unsigned, an OID of 3000000000 comes out as 3000000000 and not as a negative number.
    HandledString = QString::number(*static_cast<quint32 *>(objectPointer));
    return true;
}

TCMSchema_REDIS::TCMSchema_REDIS() : TCMSchema(SchemaBindingsOf(Schema_REDIS)) {}

// The three figures are read as 64-bit unsigned values directly by number, and the keys registered
// below repeat those numbers.
void TCMSchema_REDIS::fetchProperties()
{
    TCMSchema::fetchProperties();
    FKeysCount_Cache = readUInt64(12, -1);
    FExpiresCount_Cache = readUInt64(13, -1);
    FAvgTTL_Cache = readUInt64(14, -1);
    FIsSystemItem_Cache = IsSystemItem();
    addObjectInfoDict(12, &FKeysCount_Cache);
    addObjectInfoDict(13, &FExpiresCount_Cache);
    // Key 14 is the one that formatToStringHandle words itself; it declines the two counts under
    // 12 and 13.
    addObjectInfoDict(14, &FAvgTTL_Cache);
}

void TCMSchema_REDIS::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

// The thresholds lie at two of the next unit, so minutes, hours and days start at 2 and the
// singular is never needed for them. The larger units are cut off, not rounded: 7199 seconds give
// 119 mins, and 7200 give 2 hrs.
QString TCMSchema_REDIS::AverageTTLText(quint64 milliseconds)
{
    // Only an exact zero gives the empty text. A value such as 400 rounds down to zero seconds but
    // still produces "0 s" with 400 in the brackets.
    if (milliseconds == 0)
        return {};
    // Whole seconds, halves to the even neighbour.
    const double seconds = std::nearbyint(double(milliseconds) / 1000.0);
    // The unit is chosen from the rounded seconds, not from the milliseconds. So 119600 ms becomes
    // 120 seconds and shows as 2 mins, while 119400 ms becomes 119 and stays in seconds.
    QString text;
    if (seconds < 120)
        text = QString::number(qint64(seconds)) + QStringLiteral(" s");
    else if (seconds < 7200)
        text = QString::number(qint64(seconds / 60)) + QStringLiteral(" mins");
    else if (seconds < 172800)
        text = QString::number(qint64(seconds / 3600)) + QStringLiteral(" hrs");
    else
        text = QString::number(qint64(seconds / 86400)) + QStringLiteral(" days");
    // The exact figure is added because the rounding above loses detail. It uses the default
    // locale's digit grouping: 90500 ms gives "90 s (90,500)" under an English locale.
    return text + QStringLiteral(" (") + QLocale().toString(qulonglong(milliseconds)) + QLatin1Char(')');
}

bool TCMSchema_REDIS::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (objectEnum != 14 || !objectPointer)
        return false;
    // The pointer must lead to a quint64, the type of FAvgTTL_Cache. An average of zero still
    // counts as handled: the text is set to empty and the result is true.
    HandledString = AverageTTLText(*static_cast<quint64 *>(objectPointer));
    return true;
}

TCMSchema_SNOWFLAKE::TCMSchema_SNOWFLAKE() : TCMSchema(SchemaBindingsOf(Schema_SNOWFLAKE)) {}

// Of this system's many properties only the system flag and the comment are cached; the others are
// read from the core object when asked for.
void TCMSchema_SNOWFLAKE::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsSystemItem_Cache = IsSystemItem();
    FComment_Cache = Comment();
    addObjectInfoDict(39, &FComment_Cache);
}

void TCMSchema_SNOWFLAKE::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

TCMSchema_DAMENG::TCMSchema_DAMENG() : TCMSchema(SchemaBindingsOf(Schema_DAMENG)) {}

// The owner is the one addition to the base refresh, and it serves both as a cached field and as
// the pane value under key 12.
void TCMSchema_DAMENG::fetchProperties()
{
    TCMSchema::fetchProperties();
    FOwner_Cache = Owner();
    addObjectInfoDict(12, &FOwner_Cache);
}

void TCMSchema_DAMENG::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

TCMSchema_SQLITE::TCMSchema_SQLITE() : TCMSchema(SchemaBindingsOf(Schema_SQLITE)) {}

void TCMSchema_SQLITE::fetchProperties()
{
    TCMSchema::fetchProperties();
    // Property 12 is read directly because the class offers no accessor for it; the cache field is
    // the way to ask whether this is the main database.
    FIsMainDatabase_Cache = readBool(12, -1);
}

TCMSchema_MSSQL::TCMSchema_MSSQL() : TCMSchema(SchemaBindingsOf(Schema_MSSQL)) {}

// Owner and comment have accessors but no cache here, so after a refresh they still have to be
// read from the core object.
void TCMSchema_MSSQL::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsSystemItem_Cache = IsSystemItem();
}
