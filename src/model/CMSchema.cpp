#include "CMSchema.h"

#include "CMListAccess.h"
#include "Localization.h"

#include <QLocale>

#include <cmath>

using namespace libkorInterface;

TCMSchema::TCMSchema()
    : FImage64StrOpened(QStringLiteral("SCHEMA_ON_64")), FImage64StrClosed(QStringLiteral("SCHEMA_CLOSE_64")),
      FImagePaneStr(QStringLiteral("INFO_PANE_SCHEMA")), FObjectTypeString(Localization::rsSchema)
{
}

TCMSchema::~TCMSchema() = default;

void TCMSchema::ShowAsDatabase()
{
    FImageIndexOpenedPropertyIndex = 139;
    FImageIndexClosedPropertyIndex = 137;
    FImage64StrOpened = QStringLiteral("DATABASE_64");
    FImage64StrClosed = QStringLiteral("DATABASE_CLOSE_64");
    FImagePaneStr = QStringLiteral("INFO_PANE_DATABASE");
    FObjectTypeString = Localization::rsDatabase;
}

QString TCMSchema::Charset() { return readString(FCharsetPropertyIndex, -1); }
void TCMSchema::setCharset(const QString &value) { writeString(FCharsetPropertyIndex, value, -1); }
QString TCMSchema::Collation() { return readString(FCollationPropertyIndex, -1); }
void TCMSchema::setCollation(const QString &value) { writeString(FCollationPropertyIndex, value, -1); }

namespace {

bool showsOpen(TCCHolderStatus status) { return status == ssOpened || status == ssClosing; }

} // namespace

qint32 TCMSchema::GetImageIndex()
{
    return showsOpen(Status()) ? FImageIndexOpenedPropertyIndex : FImageIndexClosedPropertyIndex;
}

QString TCMSchema::GetImage64Str() { return showsOpen(Status()) ? FImage64StrOpened : FImage64StrClosed; }
QString TCMSchema::GetImagePaneStr() { return FImagePaneStr; }
QString TCMSchema::GetObjectTypeString() { return FObjectTypeString; }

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
quint32 TCMSchema::getViewSchemaAnalysisProfileCount() { return CMListCount(*this, FViewSchemaAnalysisProfilePropertyIndex); }
void *TCMSchema::getViewSchemaAnalysisProfileAtIndex(qint32 index) { return CMListItem(*this, FViewSchemaAnalysisProfilePropertyIndex, index); }
quint32 TCMSchema::getViewVGroupCount() { return CMListCount(*this, FViewVGroupPropertyIndex); }
void *TCMSchema::getViewVGroupAtIndex(qint32 index) { return CMListItem(*this, FViewVGroupPropertyIndex, index); }
quint32 TCMSchema::getXMLSchemaCount() { return CMListCount(*this, FXMLSchemaPropertyIndex); }
void *TCMSchema::getXMLSchemaAtIndex(qint32 index) { return CMListItem(*this, FXMLSchemaPropertyIndex, index); }

// ---- The systems

TCMSchema_MARIADB::TCMSchema_MARIADB()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FCharsetPropertyIndex = 12;
    FCollationPropertyIndex = 13;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 22;
    FBackupVGroupPropertyIndex = 7;
    FEventPropertyIndex = 17;
    FEventVGroupPropertyIndex = 26;
    FFunctionPropertyIndex = 16;
    FFunctionVGroupPropertyIndex = 25;
    FReportPropertyIndex = 5;
    FReportVGroupPropertyIndex = 8;
    FSequencePropertyIndex = 18;
    FTablePropertyIndex = 14;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 19;
    FTableExportProfilePropertyIndex = 20;
    FTableVGroupPropertyIndex = 23;
    FViewPropertyIndex = 15;
    FViewExportProfilePropertyIndex = 21;
    FViewVGroupPropertyIndex = 24;
    ShowAsDatabase();
}

void TCMSchema_MARIADB::fetchProperties()
{
    TCMSchema::fetchProperties();
    FCharset_Cache = Charset();
    FCollation_Cache = Collation();
    addObjectInfoDict(12, &FCharset_Cache);
    addObjectInfoDict(13, &FCollation_Cache);
}

void TCMSchema_MARIADB::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

TCMSchema_MONGODB::TCMSchema_MONGODB()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FAggregationPipelinePropertyIndex = 22;
    FAggregationPipelineExportProfilePropertyIndex = 23;
    FAggregationPipelineVirtualGroupPropertyIndex = 34;
    FFunctionPropertyIndex = 17;
    FFunctionVGroupPropertyIndex = 31;
    FGridFSPropertyIndex = 20;
    FGridFSVGroupPropertyIndex = 35;
    FIndexPropertyIndex = 15;
    FIndexVGroupPropertyIndex = 32;
    FMapReducePropertyIndex = 21;
    FMapReduceVGroupPropertyIndex = 33;
    FSchemaRolePropertyIndex = 19;
    FSchemaUserPropertyIndex = 18;
    FTablePropertyIndex = 14;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 24;
    FTableExportProfilePropertyIndex = 25;
    FTableSchemaAnalysisProfilePropertyIndex = 26;
    FTableVGroupPropertyIndex = 29;
    FViewPropertyIndex = 16;
    FViewExportProfilePropertyIndex = 27;
    FViewSchemaAnalysisProfilePropertyIndex = 28;
    FViewVGroupPropertyIndex = 30;
    ShowAsDatabase();
}

void TCMSchema_MONGODB::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsVirtual_Cache = IsVirtual();
    FIsSystemItem_Cache = IsSystemItem();
}

TCMSchema_MYSQL::TCMSchema_MYSQL()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FCharsetPropertyIndex = 12;
    FCollationPropertyIndex = 13;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 22;
    FBackupVGroupPropertyIndex = 7;
    FEventPropertyIndex = 18;
    FEventVGroupPropertyIndex = 26;
    FFunctionPropertyIndex = 17;
    FFunctionVGroupPropertyIndex = 25;
    FReportPropertyIndex = 5;
    FReportVGroupPropertyIndex = 8;
    FSequencePropertyIndex = 14;
    FTablePropertyIndex = 15;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 19;
    FTableExportProfilePropertyIndex = 20;
    FTableVGroupPropertyIndex = 23;
    FViewPropertyIndex = 16;
    FViewExportProfilePropertyIndex = 21;
    FViewVGroupPropertyIndex = 24;
    ShowAsDatabase();
}

void TCMSchema_MYSQL::fetchProperties()
{
    TCMSchema::fetchProperties();
    FCharset_Cache = Charset();
    FCollation_Cache = Collation();
    addObjectInfoDict(12, &FCharset_Cache);
    addObjectInfoDict(13, &FCollation_Cache);
}

void TCMSchema_MYSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

TCMSchema_ODBC::TCMSchema_ODBC()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FTablePropertyIndex = 14;
    FViewPropertyIndex = 15;
}

TCMSchema_ORA::TCMSchema_ORA()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FDatabaseLinkPropertyIndex = 16;
    FFunctionPropertyIndex = 15;
    FFunctionVGroupPropertyIndex = 34;
    FIndexPropertyIndex = 17;
    FIndexVGroupPropertyIndex = 35;
    FJavaPropertyIndex = 18;
    FMaterializedViewPropertyIndex = 19;
    FMaterializedViewExportProfilePropertyIndex = 31;
    FMaterializedViewVGroupPropertyIndex = 37;
    FMaterializedViewLogPropertyIndex = 20;
    FPackagePropertyIndex = 21;
    FRecycleBinObjectPropertyIndex = 27;
    FReportPropertyIndex = 5;
    FReportVGroupPropertyIndex = 8;
    FSequencePropertyIndex = 22;
    FSynonymPropertyIndex = 23;
    FTablePropertyIndex = 13;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 28;
    FTableExportProfilePropertyIndex = 29;
    FTableVGroupPropertyIndex = 32;
    FTriggerPropertyIndex = 24;
    FTriggerVGroupPropertyIndex = 36;
    FTypePropertyIndex = 25;
    FViewPropertyIndex = 14;
    FViewExportProfilePropertyIndex = 30;
    FViewVGroupPropertyIndex = 33;
    FXMLSchemaPropertyIndex = 26;
}

void TCMSchema_ORA::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsCurrentUser_Cache = getIsCurrentUser();
}

TCMSchema_PGSQL::TCMSchema_PGSQL()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FCharsetPropertyIndex = 43;
    FCollationPropertyIndex = 44;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FAggregatePropertyIndex = 21;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 36;
    FBackupVGroupPropertyIndex = 7;
    FConversionPropertyIndex = 22;
    FDomainPropertyIndex = 23;
    FFunctionPropertyIndex = 20;
    FFunctionVGroupPropertyIndex = 40;
    FIndexPropertyIndex = 24;
    FIndexVGroupPropertyIndex = 41;
    FMaterializedViewPropertyIndex = 19;
    FMaterializedViewExportProfilePropertyIndex = 35;
    FMaterializedViewVGroupPropertyIndex = 39;
    FOperatorPropertyIndex = 25;
    FOperatorClassPropertyIndex = 26;
    FPackagePropertyIndex = 27;
    FReportPropertyIndex = 5;
    FReportVGroupPropertyIndex = 8;
    FSequencePropertyIndex = 28;
    FSynonymPropertyIndex = 29;
    FTablePropertyIndex = 17;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 32;
    FTableExportProfilePropertyIndex = 33;
    FTableVGroupPropertyIndex = 37;
    FTriggerPropertyIndex = 30;
    FTriggerVGroupPropertyIndex = 42;
    FTypePropertyIndex = 31;
    FViewPropertyIndex = 18;
    FViewExportProfilePropertyIndex = 34;
    FViewVGroupPropertyIndex = 38;
}

void TCMSchema_PGSQL::fetchProperties()
{
    TCMSchema::fetchProperties();
    FOID_Cache = OID();
    FIsSystemItem_Cache = IsSystemItem();
    FComment_Cache = Comment();
    FOwner_Cache = Owner();
    FCharset_Cache = Charset();
    FCollation_Cache = Collation();
    addObjectInfoDict(15, &FOID_Cache);
    addObjectInfoDict(44, &FCollation_Cache);
    addObjectInfoDict(43, &FCharset_Cache);
    addObjectInfoDict(12, &FOwner_Cache);
    addObjectInfoDict(14, &FComment_Cache);
}

void TCMSchema_PGSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMSchema_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (objectEnum != 15 || !objectPointer)
        return false;
    HandledString = QString::number(*static_cast<quint32 *>(objectPointer));
    return true;
}

TCMSchema_REDIS::TCMSchema_REDIS()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 17;
    FBackupVGroupPropertyIndex = 7;
    FTablePropertyIndex = 16;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableVGroupPropertyIndex = 18;
    ShowAsDatabase();
}

void TCMSchema_REDIS::fetchProperties()
{
    TCMSchema::fetchProperties();
    FKeysCount_Cache = readUInt64(12, -1);
    FExpiresCount_Cache = readUInt64(13, -1);
    FAvgTTL_Cache = readUInt64(14, -1);
    FIsSystemItem_Cache = IsSystemItem();
    addObjectInfoDict(12, &FKeysCount_Cache);
    addObjectInfoDict(13, &FExpiresCount_Cache);
    addObjectInfoDict(14, &FAvgTTL_Cache);
}

void TCMSchema_REDIS::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

QString TCMSchema_REDIS::AverageTTLText(quint64 milliseconds)
{
    if (milliseconds == 0)
        return {};
    // Whole seconds, halves to the even neighbour.
    const double seconds = std::nearbyint(double(milliseconds) / 1000.0);
    QString text;
    if (seconds < 120)
        text = QString::number(qint64(seconds)) + QStringLiteral(" s");
    else if (seconds < 7200)
        text = QString::number(qint64(seconds / 60)) + QStringLiteral(" mins");
    else if (seconds < 172800)
        text = QString::number(qint64(seconds / 3600)) + QStringLiteral(" hrs");
    else
        text = QString::number(qint64(seconds / 86400)) + QStringLiteral(" days");
    return text + QStringLiteral(" (") + QLocale().toString(qulonglong(milliseconds)) + QLatin1Char(')');
}

bool TCMSchema_REDIS::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (objectEnum != 14 || !objectPointer)
        return false;
    HandledString = AverageTTLText(*static_cast<quint64 *>(objectPointer));
    return true;
}

TCMSchema_SNOWFLAKE::TCMSchema_SNOWFLAKE()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 23;
    FBackupVGroupPropertyIndex = 7;
    FFunctionPropertyIndex = 18;
    FFunctionVGroupPropertyIndex = 27;
    FMaterializedViewPropertyIndex = 14;
    FMaterializedViewVGroupPropertyIndex = 26;
    FSequencePropertyIndex = 16;
    FTablePropertyIndex = 13;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 19;
    FTableExportProfilePropertyIndex = 20;
    FTableVGroupPropertyIndex = 24;
    FDroppedTablePropertyIndex = 17;
    FViewPropertyIndex = 15;
    FViewVGroupPropertyIndex = 25;
}

void TCMSchema_SNOWFLAKE::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsSystemItem_Cache = IsSystemItem();
    FComment_Cache = Comment();
    addObjectInfoDict(39, &FComment_Cache);
}

void TCMSchema_SNOWFLAKE::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

TCMSchema_DAMENG::TCMSchema_DAMENG()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 26;
    FBackupVGroupPropertyIndex = 7;
    FFunctionPropertyIndex = 15;
    FFunctionVGroupPropertyIndex = 27;
    FIndexPropertyIndex = 16;
    FIndexVGroupPropertyIndex = 28;
    FMaterializedViewPropertyIndex = 17;
    FMaterializedViewExportProfilePropertyIndex = 25;
    FMaterializedViewVGroupPropertyIndex = 31;
    FMaterializedViewLogPropertyIndex = 18;
    FPackagePropertyIndex = 19;
    FSequencePropertyIndex = 20;
    FTablePropertyIndex = 13;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 22;
    FTableExportProfilePropertyIndex = 23;
    FTableVGroupPropertyIndex = 29;
    FTriggerPropertyIndex = 21;
    FTriggerVGroupPropertyIndex = 32;
    FViewPropertyIndex = 14;
    FViewExportProfilePropertyIndex = 24;
    FViewVGroupPropertyIndex = 30;
}

void TCMSchema_DAMENG::fetchProperties()
{
    TCMSchema::fetchProperties();
    FOwner_Cache = Owner();
    addObjectInfoDict(12, &FOwner_Cache);
}

void TCMSchema_DAMENG::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

TCMSchema_SQLITE::TCMSchema_SQLITE()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 22;
    FBackupVGroupPropertyIndex = 7;
    FIndexPropertyIndex = 17;
    FIndexVGroupPropertyIndex = 25;
    FReportPropertyIndex = 5;
    FReportVGroupPropertyIndex = 8;
    FTablePropertyIndex = 15;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 19;
    FTableExportProfilePropertyIndex = 20;
    FTableVGroupPropertyIndex = 23;
    FTriggerPropertyIndex = 18;
    FTriggerVGroupPropertyIndex = 26;
    FViewPropertyIndex = 16;
    FViewExportProfilePropertyIndex = 21;
    FViewVGroupPropertyIndex = 24;
    ShowAsDatabase();
}

void TCMSchema_SQLITE::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsMainDatabase_Cache = readBool(12, -1);
}

TCMSchema_MSSQL::TCMSchema_MSSQL()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FFunctionPropertyIndex = 17;
    FFunctionVGroupPropertyIndex = 26;
    FIndexPropertyIndex = 18;
    FIndexVGroupPropertyIndex = 27;
    FReportPropertyIndex = 5;
    FReportVGroupPropertyIndex = 8;
    FSynonymPropertyIndex = 20;
    FTablePropertyIndex = 15;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 21;
    FTableExportProfilePropertyIndex = 22;
    FTableVGroupPropertyIndex = 24;
    FTriggerPropertyIndex = 19;
    FTriggerVGroupPropertyIndex = 28;
    FViewPropertyIndex = 16;
    FViewExportProfilePropertyIndex = 23;
    FViewVGroupPropertyIndex = 25;
}

void TCMSchema_MSSQL::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsSystemItem_Cache = IsSystemItem();
}
