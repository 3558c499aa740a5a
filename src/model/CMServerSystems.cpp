#include "CMServerSystems.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "StringListTarget.h"

using namespace libkorInterface;

void TServerSettingsLines::add(qint32 key, void *field, Format format)
{
    FFields.insert(key, field);
    FFormats.insert(key, format);
}

namespace {

// ---- Pictures by service provider

struct TProviderPictures {
    qint32 serviceProvider;
    const char *opened;
    const char *closed;
    const char *pane;
};

const TProviderPictures MySQLPictures[] = {
    {0, "MYSQL_ON_64", "MYSQL_OFF_64", "INFO_PANE_CONN_MYSQL"},
    {1, "AMAZONRDS_MYSQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "AMAZON_AURORA_MYSQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {3, "GOOGLE_CLOUD_MYSQL_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},
    {4, "ORACLE_CLOUD_MYSQL_ON_64", "ORACLE_CLOUD_OFF_64", "INFO_PANE_CONN_ORACLE_CLOUD"},
    {5, "ALIBABA_CLOUD_MYSQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {6, "TENCENT_CLOUD_MYSQL_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {7, "MICROSOFT_AZURE_MYSQL_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
    {8, "HUAWEI_CLOUD_MYSQL_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {9, "OCEANBASE_ON_64", "OCEANBASE_OFF_64", "INFO_PANE_CONN_OCEANBASE"},
    {10, "OCEANBASE_ON_64", "OCEANBASE_OFF_64", "INFO_PANE_CONN_OCEANBASE"},
    {11, "ALIBABA_CLOUD_OCEANBASE_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {12, "ALIBABA_CLOUD_MYSQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {13, "ALIBABA_CLOUD_MYSQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {14, "TIDB_ON_64", "TIDB_OFF_64", "INFO_PANE_CONN_TIDB"},
};

const TProviderPictures MariaDBPictures[] = {
    {0, "MARIADB_ON_64", "MARIADB_OFF_64", "INFO_PANE_CONN_MARIADB"},
    {1, "AMAZONRDS_MARIADB_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "TENCENT_CLOUD_MARIADB_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {3, "MICROSOFT_AZURE_MARIADB_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
};

const TProviderPictures PostgreSQLPictures[] = {
    {0, "POSTGRE_SQL_ON_64", "POSTGRE_SQL_OFF_64", "INFO_PANE_CONN_POSTGRESQL"},
    {1, "AMAZONRDS_POSTGRE_SQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "AMAZON_REDSHIFT_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {3, "AMAZON_AURORA_POSTGRE_SQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {4, "ALIBABA_CLOUD_POSTGRE_SQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {5, "TENCENT_CLOUD_POSTGRESQL_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {6, "MICROSOFT_AZURE_POSTGRESQL_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
    {7, "GOOGLE_CLOUD_POSTGRESQL_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},
    {8, "HUAWEI_CLOUD_POSTGRESQL_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {9, "HUAWEI_CLOUD_GAUSSDB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {10, "HUAWEI_CLOUD_GAUSSDB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {11, "ALIBABA_CLOUD_POSTGRE_SQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {12, "HUAWEI_CLOUD_GAUSSDB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {13, "OPENGAUSS_ON_64", "OPENGAUSS_OFF_64", "INFO_PANE_CONN_OPENGAUSS"},
    {14, "KINGBASE_ON_64", "KINGBASE_OFF_64", "INFO_PANE_CONN_KINGBASE"},
    {15, "FUJITSU_ON_64", "FUJITSU_OFF_64", "INFO_PANE_CONN_FUJITSU"},
    {16, "IVORYSQL_ON_64", "IVORYSQL_OFF_64", "INFO_PANE_CONN_IVORYSQL"},
    {17, "HIGHGODB_ON_64", "HIGHGODB_OFF_64", "INFO_PANE_CONN_HIGHGODB"},
};

const TProviderPictures OraclePictures[] = {
    {0, "ORACLE_ON_64", "ORACLE_OFF_64", "INFO_PANE_CONN_ORACLE"},
    {1, "AMAZONRDS_ORACLE_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "ORACLE_CLOUD_ON_64", "ORACLE_CLOUD_OFF_64", "INFO_PANE_CONN_ORACLE_CLOUD"},
    {3, "OCEANBASE_ON_64", "OCEANBASE_OFF_64", "INFO_PANE_CONN_OCEANBASE"},
    {4, "ALIBABA_CLOUD_OCEANBASE_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
};

const TProviderPictures SQLServerPictures[] = {
    {0, "SQL_SERVER_ON_64", "SQL_SERVER_OFF_64", "INFO_PANE_CONN_SQLSERVER"},
    {1, "AMAZONRDS_SQL_SERVER_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "MICROSOFT_AZURE_SQL_SERVER_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
    {3, "ALIBABA_CLOUD_SQL_SERVER_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {4, "TENCENT_CLOUD_SQL_SERVER_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {5, "HUAWEI_CLOUD_SQL_SERVER_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {6, "GOOGLE_CLOUD_SQL_SERVER_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},
};

const TProviderPictures MongoDBPictures[] = {
    {0, "MONGODB_ON_64", "MONGODB_OFF_64", "INFO_PANE_CONN_MONGODB"},
    {1, "MONGODB_ON_64", "MONGODB_OFF_64", "INFO_PANE_CONN_MONGODB"},
    {2, "ALIBABA_CLOUD_MONGODB_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {3, "TENCENT_CLOUD_MONGODB_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {4, "HUAWEI_CLOUD_MONGODB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {5, "AMAZON_DOCUMENTDB_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {6, "MICROSOFT_AZURE_MONGODB_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
};

const TProviderPictures RedisPictures[] = {
    {0, "REDIS_ON_64", "REDIS_OFF_64", "INFO_PANE_CONN_REDIS"},
    {1, "AMAZON_REDIS_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "GOOGLE_CLOUD_REDIS_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},
    {3, "MICROSOFT_AZURE_REDIS_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
    {4, "REDIS_ON_64", "REDIS_OFF_64", "INFO_PANE_CONN_REDIS"},
    {5, "ALIBABA_CLOUD_REDIS_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {6, "TENCENT_CLOUD_REDIS_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {7, "HUAWEI_CLOUD_REDIS_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {8, "MICROSOFT_GARNET_ON_64", "MICROSOFT_GARNET_OFF_64", "INFO_PANE_CONN_GARNET"},
};

enum class TPicture { Opened, Closed, Pane };

// A provider the table does not list has no pictures.
template <std::size_t N>
QString PictureOf(const TProviderPictures (&table)[N], qint32 serviceProvider, TPicture picture)
{
    for (const TProviderPictures &row : table) {
        if (row.serviceProvider != serviceProvider)
            continue;
        switch (picture) {
        case TPicture::Opened: return QString::fromLatin1(row.opened);
        case TPicture::Closed: return QString::fromLatin1(row.closed);
        case TPicture::Pane: return QString::fromLatin1(row.pane);
        }
    }
    return {};
}

bool ShowsOpened(TCCHolderStatus status) { return status == ssOpened || status == ssClosing; }

// ---- Information-pane lines of the settings object

// The text of one settings line; enumText turns an enumerated value into
// its text.
template <class EnumText>
void AnswerSettingsLine(TCMServer &server, const TServerSettingsLines &lines, qint32 ownIdentifier,
                        qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString, EnumText enumText)
{
    if (SubObjectIdentifer != ownIdentifier || !lines.contains(objectEnum))
        return;
    void *field = lines.field(objectEnum);
    switch (lines.format(objectEnum)) {
    case TServerSettingsLines::lfText: HandledString = *static_cast<const QString *>(field); break;
    case TServerSettingsLines::lfNumber: HandledString = QString::number(*static_cast<const quint32 *>(field)); break;
    case TServerSettingsLines::lfEnum: HandledString = enumText(objectEnum, *static_cast<const qint32 *>(field)); break;
    case TServerSettingsLines::lfYesNo:
        HandledString = *static_cast<const bool *>(field) ? Localization::rsYes : Localization::rsNo;
        break;
    case TServerSettingsLines::lfCharset: {
        const QString &charset = *static_cast<const QString *>(field);
        HandledString = charset.isEmpty() ? Localization::rsAuto : charset;
        break;
    }
    case TServerSettingsLines::lfCodePage: {
        const quint32 codePage = *static_cast<const quint32 *>(field);
        HandledString = codePage == 0 ? QStringLiteral("--") : GetCodePageDisplayName(qint32(codePage));
        break;
    }
    case TServerSettingsLines::lfHostPort:
        HandledString = server.FPortSpecified_Cache || server.FPort_Cache != 1433
                            ? server.FHostname_Cache + QLatin1Char(',') + QString::number(server.FPort_Cache)
                            : server.FHostname_Cache;
        break;
    }
}

QString NoEnumText(qint32, qint32) { return {}; }

// The enumerations are stored in caches of 32 bits, which the lines read as
// Integer.
static_assert(sizeof(TCMConnMode_ORA) == sizeof(qint32) && sizeof(TCMAuthType_MSSQL) == sizeof(qint32) &&
              sizeof(TCMConnMethod_MONGODB) == sizeof(qint32) && sizeof(TCMConnectionType_REDIS) == sizeof(qint32));

} // namespace

// ---- MySQL

TCMServer_MYSQL::TCMServer_MYSQL()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 42;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_MYSQL;
    FPrivilegeCollectionPropertyIndex = 40;
    FTablespacePropertyIndex = 43;
    FUserPropertyIndex = 41;
    FEditionPropertyIndex = 44;
    FServerVersionStrPropertyIndex = 5;
    FHTTPTunnelVersionStrPropertyIndex = 7;
    FLowerCaseTableNamesPropertyIndex = 45;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_MYSQL::~TCMServer_MYSQL() = default;

void TCMServer_MYSQL::fetchProperties()
{
    FetchServerProperties(true);
    FServerSettingDict.add(0, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(18, &FHostname_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(19, &FPort_Cache, TServerSettingsLines::lfNumber);
    FServerSettingDict.add(20, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(25, &FClientCharacterSet_Cache, TServerSettingsLines::lfCharset);
    FServerSettingDict.add(26, &FEncoding_Cache, TServerSettingsLines::lfCodePage);
}

void TCMServer_MYSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_MYSQL::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_MYSQL, objectEnum, SubObjectIdentifer, HandledString,
                       NoEnumText);
    return true;
}

QString TCMServer_MYSQL::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_MYSQL::GetImage64StrOpened() { return PictureOf(MySQLPictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServer_MYSQL::GetImage64StrClosed() { return PictureOf(MySQLPictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServer_MYSQL::GetImagePaneStr()
{
    const QString name = PictureOf(MySQLPictures, FServiceProvider_Cache, TPicture::Pane);
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_MYSQL::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- MariaDB

TCMServer_MARIADB::TCMServer_MARIADB()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 43;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_MARIADB;
    FPrivilegeCollectionPropertyIndex = 40;
    FRolePropertyIndex = 42;
    FUserPropertyIndex = 41;
    FEditionPropertyIndex = 44;
    FServerVersionStrPropertyIndex = 5;
    FHTTPTunnelVersionStrPropertyIndex = 7;
    FLowerCaseTableNamesPropertyIndex = 45;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_MARIADB::~TCMServer_MARIADB() = default;

void TCMServer_MARIADB::fetchProperties()
{
    FetchServerProperties(true);
    FServerSettingDict.add(0, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(18, &FHostname_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(19, &FPort_Cache, TServerSettingsLines::lfNumber);
    FServerSettingDict.add(20, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(25, &FClientCharacterSet_Cache, TServerSettingsLines::lfCharset);
    FServerSettingDict.add(26, &FEncoding_Cache, TServerSettingsLines::lfCodePage);
}

void TCMServer_MARIADB::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_MARIADB::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_MARIADB, objectEnum, SubObjectIdentifer,
                       HandledString, NoEnumText);
    return true;
}

QString TCMServer_MARIADB::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_MARIADB::GetImage64StrOpened() { return PictureOf(MariaDBPictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServer_MARIADB::GetImage64StrClosed() { return PictureOf(MariaDBPictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServer_MARIADB::GetImagePaneStr()
{
    const QString name = PictureOf(MariaDBPictures, FServiceProvider_Cache, TPicture::Pane);
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_MARIADB::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- PostgreSQL

TCMServer_PGSQL::TCMServer_PGSQL()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 45;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_PGSQL;
    FPrivilegeCollectionPropertyIndex = 46;
    FGroupPropertyIndex = 43;
    FTablespacePropertyIndex = 44;
    FRolePropertyIndex = 42;
    FUserPropertyIndex = 41;
    FEditionPropertyIndex = 40;
    FDatabaseModePropertyIndex = 49;
    FServerVersionStrPropertyIndex = 5;
    FHTTPTunnelVersionStrPropertyIndex = 7;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_PGSQL::~TCMServer_PGSQL() = default;

void TCMServer_PGSQL::fetchProperties()
{
    FetchServerProperties(true);
    FServerSettingDict.add(0, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(18, &FHostname_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(19, &FPort_Cache, TServerSettingsLines::lfNumber);
    FServerSettingDict.add(20, &FMemberList_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(21, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(26, &FInitialDatabase_Cache, TServerSettingsLines::lfText);
}

void TCMServer_PGSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_PGSQL::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_PGSQL, objectEnum, SubObjectIdentifer, HandledString,
                       NoEnumText);
    return true;
}

QString TCMServer_PGSQL::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_PGSQL::GetImage64StrOpened() { return PictureOf(PostgreSQLPictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServer_PGSQL::GetImage64StrClosed() { return PictureOf(PostgreSQLPictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServer_PGSQL::GetImagePaneStr()
{
    const QString name = PictureOf(PostgreSQLPictures, FServiceProvider_Cache, TPicture::Pane);
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_PGSQL::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- Oracle

TCMServer_ORA::TCMServer_ORA()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 50;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_ORA;
    FPrivilegeCollectionPropertyIndex = 46;
    FDataPumpExportProfilePropertyIndex = 51;
    FDirectoryPropertyIndex = 45;
    FPublicDatabaseLinkPropertyIndex = 47;
    FPublicSynonymPropertyIndex = 48;
    FTablespacePropertyIndex = 49;
    FRolePropertyIndex = 44;
    FUserPropertyIndex = 43;
    FEditionPropertyIndex = 40;
    FServerVersionStrPropertyIndex = 5;
    FDefaultDirectoryPropertyIndex = 42;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_ORA::~TCMServer_ORA() = default;

void TCMServer_ORA::fetchProperties()
{
    FetchServerProperties(true);
    FServerSettingDict.add(ServerSettingsName_ORA, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsHostname_ORA, &FHostname_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsPort_ORA, &FPort_Cache, TServerSettingsLines::lfNumber);
    FServerSettingDict.add(ServerSettingsUsername_ORA, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsConnectionMode_ORA, &FConnectionMode_Cache, TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsServiceName_ORA, &FServiceName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsConnectionRole_ORA, &FConnectionRole_Cache, TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsUseOSAuthentication_ORA, &FUseOSAuthentication_Cache,
                           TServerSettingsLines::lfYesNo);
}

void TCMServer_ORA::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_ORA::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_ORA, objectEnum, SubObjectIdentifer, HandledString,
                       [this](qint32 key, qint32 value) {
                           return enumToString(static_cast<TCMServerSettingsProperty_ORA>(key), value);
                       });
    return true;
}

QString TCMServer_ORA::enumToString(TCMServerSettingsProperty_ORA objectEnum, qint32 convertEnum)
{
    if (objectEnum == ServerSettingsConnectionMode_ORA) {
        switch (convertEnum) {
        case ConnModeBasic_ORA: return QStringLiteral("Basic");
        case ConnModeTNS_ORA: return QStringLiteral("TNS");
        default: return {};
        }
    }
    if (objectEnum == ServerSettingsConnectionRole_ORA) {
        switch (convertEnum) {
        case ConnRoleDefault_ORA: return QStringLiteral("DEFAULT");
        case ConnRoleSYSDBA_ORA: return QStringLiteral("SYSDBA");
        case ConnRoleSYSOPER_ORA: return QStringLiteral("SYSOPER");
        default: return {};
        }
    }
    return {};
}

QString TCMServer_ORA::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_ORA::GetImage64StrOpened() { return PictureOf(OraclePictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServer_ORA::GetImage64StrClosed() { return PictureOf(OraclePictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServer_ORA::GetImagePaneStr()
{
    const QString name = PictureOf(OraclePictures, FServiceProvider_Cache, TPicture::Pane);
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_ORA::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- SQL Server

TCMServer_MSSQL::TCMServer_MSSQL()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 51;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_MSSQL;
    FPrivilegeCollectionPropertyIndex = 52;
    FBackupDevicePropertyIndex = 50;
    FFirewallRulePropertyIndex = 45;
    FLinkedServerPropertyIndex = 46;
    FLoginPropertyIndex = 47;
    FRolePropertyIndex = 48;
    FServerTriggerPropertyIndex = 49;
    FEditionPropertyIndex = 40;
    FEngineEditionPropertyIndex = 41;
    FServerVersionStrPropertyIndex = 5;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_MSSQL::~TCMServer_MSSQL() = default;

void TCMServer_MSSQL::fetchProperties()
{
    FetchServerProperties(true);
    FServerSettingDict.add(ServerSettingsName_MSSQL, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsHostname_MSSQL, &FHostname_Cache, TServerSettingsLines::lfHostPort);
    FServerSettingDict.add(ServerSettingsUsername_MSSQL, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsAuthenticationType_MSSQL, &FAuthenticationType_Cache,
                           TServerSettingsLines::lfEnum);
}

void TCMServer_MSSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_MSSQL::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_MSSQL, objectEnum, SubObjectIdentifer, HandledString,
                       [this](qint32 key, qint32 value) {
                           return enumToString(static_cast<TCMServerSettingsProperty_MSSQL>(key), value);
                       });
    return true;
}

QString TCMServer_MSSQL::enumToString(TCMServerSettingsProperty_MSSQL objectEnum, qint32 convertEnum)
{
    if (objectEnum != ServerSettingsAuthenticationType_MSSQL)
        return {};
    switch (convertEnum) {
    case AuthTypeDefault_MSSQL: return QStringLiteral("SQL Server Authentication");
    case AuthTypeWindows_MSSQL: return QStringLiteral("Windows Authentication");
    case AuthTypeActiveDirectoryPassword_MSSQL: return QStringLiteral("Active Directory - Password");
    case AuthTypeActiveDirectoryIntegrated_MSSQL: return QStringLiteral("Active Directory - Integrated");
    case AuthTypeActiveDirectoryInteractive_MSSQL: return QStringLiteral("Active Directory - MFA");
    default: return {};
    }
}

QString TCMServer_MSSQL::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_MSSQL::GetImage64StrOpened() { return PictureOf(SQLServerPictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServer_MSSQL::GetImage64StrClosed() { return PictureOf(SQLServerPictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServer_MSSQL::GetImagePaneStr()
{
    const QString name = PictureOf(SQLServerPictures, FServiceProvider_Cache, TPicture::Pane);
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_MSSQL::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- SQLite

TCMServer_SQLITE::TCMServer_SQLITE()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 42;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_SQLITE;
    FUserPropertyIndex = 41;
    FEditionPropertyIndex = 40;
    FServerVersionStrPropertyIndex = 5;
    FHTTPTunnelVersionStrPropertyIndex = 7;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_SQLITE::~TCMServer_SQLITE() = default;

void TCMServer_SQLITE::fetchProperties()
{
    FetchServerProperties(true);
    FServerSettingDict.add(0, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(18, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(22, &FDatabaseFile_Cache, TServerSettingsLines::lfText);
}

void TCMServer_SQLITE::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_SQLITE::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_SQLITE, objectEnum, SubObjectIdentifer,
                       HandledString, NoEnumText);
    return true;
}

QString TCMServer_SQLITE::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_SQLITE::GetImage64StrOpened() { return QStringLiteral("SQLITE_ON_64"); }
QString TCMServer_SQLITE::GetImage64StrClosed() { return QStringLiteral("SQLITE_OFF_64"); }
QString TCMServer_SQLITE::GetImagePaneStr()
{
    const QString name = QStringLiteral("INFO_PANE_CONN_SQLITE");
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_SQLITE::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- ODBC

TCMServer_ODBC::TCMServer_ODBC()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FChildrenPropertyIndex = 40;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FDefaultCatalogPropertyIndex = 41;
    // The driver manager names the database system and its version behind
    // the data source; the test result and the details pane show them.
    FServerVersionStrPropertyIndex = 5;
}

TCMServer_ODBC::~TCMServer_ODBC() = default;

void TCMServer_ODBC::FetchHolderProperties() { TCMHolder::fetchProperties(); }

void TCMServer_ODBC::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FetchServerSettingsCache();
    FEdition_Cache = Edition();
    FServerVersionStr_Cache = ServerVersionStr();
    FRemarks_Cache = Remarks();
    FServerSettingDict.add(19, &FDataSourceName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(20, &FUsername_Cache, TServerSettingsLines::lfText);
}

void TCMServer_ODBC::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_ODBC::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_ODBC, objectEnum, SubObjectIdentifer, HandledString,
                       NoEnumText);
    return true;
}

QString TCMServer_ODBC::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_ODBC::GetImage64StrOpened() { return QStringLiteral("ODBC_ON_64"); }
QString TCMServer_ODBC::GetImage64StrClosed() { return QStringLiteral("ODBC_OFF_64"); }

// ---- MongoDB

TCMServer_MONGODB::TCMServer_MONGODB()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 40;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_MONGODB;
    FPrivilegeCollectionPropertyIndex = 41;
    FDocumentPropertyIndex = 42;
    FServerVersionStrPropertyIndex = 5;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_MONGODB::~TCMServer_MONGODB() = default;

void TCMServer_MONGODB::fetchProperties()
{
    FetchServerProperties(true);
    FServerSettingDict.add(ServerSettingsName_MONGODB, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsAuthMechanism_MONGODB, &FMongoAuthMechanism_Cache,
                           TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsAuthKerberosServiceName_MONGODB, &FKerberosServiceName_Cache,
                           TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsConnMethod_MONGODB, &FMongoConnMethod_Cache, TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsHostname_MONGODB, &FHostname_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsPort_MONGODB, &FPort_Cache, TServerSettingsLines::lfNumber);
    FServerSettingDict.add(ServerSettingsMemberList_MONGODB, &FMemberList_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsUsername_MONGODB, &FUsername_Cache, TServerSettingsLines::lfText);
}

void TCMServer_MONGODB::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_MONGODB::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_MONGODB, objectEnum, SubObjectIdentifer,
                       HandledString, [this](qint32 key, qint32 value) {
                           return enumToString(static_cast<TCMServerSettingsProperty_MONGODB>(key), value);
                       });
    return true;
}

QString TCMServer_MONGODB::enumToString(TCMServerSettingsProperty_MONGODB objectEnum, qint32 convertEnum)
{
    if (objectEnum == ServerSettingsAuthMechanism_MONGODB) {
        switch (convertEnum) {
        case AuthMechanismNone_MONGODB: return Localization::rsNone;
        case AuthMechanismPassword_MONGODB: return Localization::rsPassword;
        case AuthMechanismKerberos_MONGODB: return QStringLiteral("Kerberos");
        case AuthMechanismLDAP_MONGODB: return QStringLiteral("LDAP");
        case AuthMechanismX509_MONGODB: return QStringLiteral("X.509");
        default: return {};
        }
    }
    if (objectEnum == ServerSettingsConnMethod_MONGODB) {
        QString text;
        switch (convertEnum) {
        case ConnMethodStandalone_MONGODB: text = QStringLiteral("Standalone"); break;
        case ConnMethodShardCluster_MONGODB: text = QStringLiteral("Shard Cluster"); break;
        case ConnMethodReplicaSet_MONGODB: text = QStringLiteral("Replica Set"); break;
        default: return {};
        }
        if (FUseSRVRecord_Cache)
            text += QStringLiteral(" (SRV)");
        return text;
    }
    return {};
}

QString TCMServer_MONGODB::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_MONGODB::GetImage64StrOpened() { return PictureOf(MongoDBPictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServer_MONGODB::GetImage64StrClosed() { return PictureOf(MongoDBPictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServer_MONGODB::GetImagePaneStr()
{
    const QString name = PictureOf(MongoDBPictures, FServiceProvider_Cache, TPicture::Pane);
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_MONGODB::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- Redis

TCMServer_REDIS::TCMServer_REDIS()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 40;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingsPropertyIndex = 10;
    FDefaultServerSettingsPropertyIndex = 11;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_REDIS;
    FRedisPubSubProfilePropertyIndex = 42;
    FRedisPubSubArchivePropertyIndex = 43;
    FRedisPubSubVGroupPropertyIndex = 44;
    FUserPropertyIndex = 45;
    FServerVersionStrPropertyIndex = 5;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_REDIS::~TCMServer_REDIS() = default;

void TCMServer_REDIS::fetchProperties()
{
    FetchServerProperties(false);
    FServerSettingDict.add(ServerSettingsName_REDIS, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsType_REDIS, &FRedisConnectionType_Cache, TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsRole_REDIS, &FRedisConnectionRole_Cache, TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsHostname_REDIS, &FHostname_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsPort_REDIS, &FPort_Cache, TServerSettingsLines::lfNumber);
    FServerSettingDict.add(ServerSettingsAuthenticationMode_REDIS, &FRedisAuthenticationMode_Cache,
                           TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsUsername_REDIS, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsSentinelAuthenticationMode_REDIS, &FRedisSentinelAuthenticationMode_Cache,
                           TServerSettingsLines::lfEnum);
    FServerSettingDict.add(ServerSettingsSentinelUsername_REDIS, &FRedisSentinelUsername_Cache,
                           TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsSentinelHostnameMain_REDIS, &FRedisSentinelHostnameMain_Cache,
                           TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsSentinelPortMain_REDIS, &FRedisSentinelPortMain_Cache,
                           TServerSettingsLines::lfNumber);
    FServerSettingDict.add(ServerSettingsSentinelHostnames_REDIS, &FRedisSentinelAddressList_Cache,
                           TServerSettingsLines::lfText);
    FServerSettingDict.add(ServerSettingsSentinelMasterName_REDIS, &FRedisSentinelMasterName_Cache,
                           TServerSettingsLines::lfText);
}

void TCMServer_REDIS::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMServer_REDIS::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_REDIS, objectEnum, SubObjectIdentifer, HandledString,
                       [this](qint32 key, qint32 value) {
                           return enumToString(static_cast<TCMServerSettingsProperty_REDIS>(key), value);
                       });
    return true;
}

QString TCMServer_REDIS::enumToString(TCMServerSettingsProperty_REDIS objectEnum, qint32 convertEnum)
{
    switch (objectEnum) {
    case ServerSettingsType_REDIS:
        switch (convertEnum) {
        case ConnectionTypeStandalone_REDIS: return Localization::rsStandalone;
        case ConnectionTypeCluster_REDIS: return Localization::rsCluster;
        case ConnectionTypeSentinel_REDIS: return Localization::rsSentinel;
        default: return {};
        }
    case ServerSettingsRole_REDIS:
        switch (convertEnum) {
        case ConnectionRoleMaster_REDIS: return Localization::rsMaster;
        case ConnectionRoleReplica_REDIS: return Localization::rsReplica;
        default: return {};
        }
    case ServerSettingsAuthenticationMode_REDIS:
    case ServerSettingsSentinelAuthenticationMode_REDIS:
        switch (convertEnum) {
        case ServerAuthenticationModeNone_REDIS: return Localization::rsNone;
        case ServerAuthenticationModePassword_REDIS: return Localization::rsPassword;
        case ServerAuthenticationModeUsernamePassword_REDIS: return Localization::rsUsernameAndPassword;
        default: return {};
        }
    default: return {};
    }
}

void TCMServer_REDIS::fetchClusterNodeInfo()
{
    if (FRedisConnectionType_Cache != ConnectionTypeCluster_REDIS || GetStatus() != ssOpened)
        return;
    StringObjectList nodes;
    if (CoreFacade)
        CoreFacade->obtainMiscList(FCCHandle, MiscClusterServerNodeInfo_REDIS, nullptr, false, false, &nodes);
    QList<QPair<QString, void *>> &list = FRedisClusterNodeList.LockList();
    list.clear();
    for (qsizetype i = 0; i < nodes.Count(); ++i)
        list.append({nodes.Strings(i), nodes.Objects(i)});
    FRedisClusterNodeList.UnlockList();
}

QString TCMServer_REDIS::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServer_REDIS::GetImage64StrOpened() { return PictureOf(RedisPictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServer_REDIS::GetImage64StrClosed() { return PictureOf(RedisPictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServer_REDIS::GetImagePaneStr()
{
    const QString name = PictureOf(RedisPictures, FServiceProvider_Cache, TPicture::Pane);
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_REDIS::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- Snowflake

TCMServer_SNOWFLAKE::TCMServer_SNOWFLAKE()
{
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 40;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_SNOWFLAKE;
    FDefaultCatalogPropertyIndex = 41;
    FPrivilegeCollectionPropertyIndex = 48;
    FRolePropertyIndex = 50;
    FUserPropertyIndex = 51;
    FServerVersionStrPropertyIndex = 5;
    FCurrentWarehousePropertyIndex = 46;
    FCurrentRolePropertyIndex = 47;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_SNOWFLAKE::~TCMServer_SNOWFLAKE() = default;

// The refresh that Snowflake and Dameng connections share; their service
// provider stays as it was given.
#define ODBC_FAMILY_REFRESH()                                                                        \
    FetchHolderProperties();                                                                         \
    FetchLabelColor();                                                                               \
    FVirtualGroupHandle_Cache = readObject(VirtualGroupProperty, -1);                                \
    FetchServerSettingsCache();                                                                      \
    FetchModel();                                                                                    \
    FEdition_Cache = Edition();                                                                      \
    FServerVersionStr_Cache = ServerVersionStr();                                                    \
    FCurrentWarehouse_Cache = CurrentWarehouse();                                                    \
    FCurrentRole_Cache = CurrentRole();                                                              \
    FCloudObjectUUID_Cache = CloudObjectUUID();                                                      \
    FCreateTime_Cache = StringToDateTime(readString(CreateTimeProperty, -1));                        \
    FModifyTime_Cache = StringToDateTime(readString(ModifyTimeProperty, -1));                        \
    FAccessTime_Cache = StringToDateTime(readString(AccessTimeProperty, -1));                        \
    FIsCloudObject_Cache = IsCloudObject();                                                          \
    FCloudCreatedUser_Cache = readString(CloudCreatedUserProperty, -1);                              \
    FCloudModifiedUser_Cache = readString(CloudModifiedUserProperty, -1);                            \
    FCloudModifiedUserUUID_Cache = readString(CloudModifiedUserUUIDProperty, -1);                    \
    FCloudCreatedUnixTimestamp_Cache = readInt64(CloudCreatedUnixTimestampProperty, -1);             \
    FCloudModifiedUnixTimestamp_Cache = readInt64(CloudModifiedUnixTimestampProperty, -1);           \
    FCloudFileSizeInByte_Cache = readInt64(CloudFileSizeInByteProperty, -1);                         \
    FCloudExistInServer_Cache = CloudExistInServer();                                                \
    FCloudObjectUUID_Cache = CloudObjectUUID();                                                      \
    FCloudSyncStatus_Cache = CloudSyncStatus();                                                      \
    FSettingsLocation_Cache = SettingsSavePath();                                                    \
    FIsStarred_Cache = IsStarred();                                                                  \
    FIsHidden_Cache = IsHidden();                                                                    \
    FRemarks_Cache = Remarks()

void TCMServer_SNOWFLAKE::fetchProperties()
{
    ODBC_FAMILY_REFRESH();
    FCurrentAccountName_Cache = readString(44, -1);
    FCurrentOrganizationName_Cache = readString(43, -1);
    FCurrentAccountLocator_Cache = readString(45, -1);
    FServerSettingDict.add(0, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(20, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(25, &FHostname_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(30, &FSnowflakeConnectionRole_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(31, &FWarehouseName_Cache, TServerSettingsLines::lfText);
}

bool TCMServer_SNOWFLAKE::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer,
                                                  QString &HandledString)
{
    TCMServer_ODBC::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_SNOWFLAKE, objectEnum, SubObjectIdentifer,
                       HandledString, NoEnumText);
    return true;
}

QString TCMServer_SNOWFLAKE::GetImage64StrOpened() { return QStringLiteral("SNOWFLAKE_ON_64"); }
QString TCMServer_SNOWFLAKE::GetImage64StrClosed() { return QStringLiteral("SNOWFLAKE_OFF_64"); }
QString TCMServer_SNOWFLAKE::GetImagePaneStr()
{
    const QString name = QStringLiteral("INFO_PANE_CONN_SNOWFLAKE");
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_SNOWFLAKE::GetImagePaneSubStr() { return GetImagePaneStr(); }

void TCMServer_SNOWFLAKE::getResourceIconSubInfo(StringObjectList &AInfo)
{
    if (IsStructureObjectInModel())
        return;
    AddObjectInfoLine(AInfo, QStringLiteral("-INFO_PANE_WAREHOUSE|") + Localization::rsWarehouse,
                      FCurrentWarehouse_Cache, nullptr);
    AddObjectInfoLine(AInfo, QStringLiteral("-INFO_PANE_ROLE|") + Localization::rsRole, FCurrentRole_Cache, nullptr);
}

// ---- Dameng

TCMServer_DAMENG::TCMServer_DAMENG()
{
    FIsCloudObjectPropertyIndex = 16;
    FCloudSyncStatusPropertyIndex = 27;
    FChildrenPropertyIndex = 40;
    FQueriesPropertyIndex = 13;
    FQueriesExportProfilesPropertyIndex = 15;
    FQueriesVGroupsPropertyIndex = 14;
    FServerSettingProfilePropertyIndex = 12;
    FServerSettingIndex = ServerSettings_DAMENG;
    FDefaultCatalogPropertyIndex = 41;
    FPrivilegeCollectionPropertyIndex = 48;
    FTablespacePropertyIndex = 51;
    FRolePropertyIndex = 49;
    FUserPropertyIndex = 52;
    FServerVersionStrPropertyIndex = 5;
    FCloudExistInServerPropertyIndex = 26;
    FCloudObjectUUIDPropertyIndex = 24;
    FSettingsSavePathPropertyIndex = 32;
    FIsStarredPropertyIndex = 33;
    FIsHiddenPropertyIndex = 34;
}

TCMServer_DAMENG::~TCMServer_DAMENG() = default;

TCMDatabaseStatus_DAMENG TCMServer_DAMENG::GetDatabaseStatus()
{
    return static_cast<TCMDatabaseStatus_DAMENG>(readInt(43, -1));
}

TCMDatabaseRole_DAMENG TCMServer_DAMENG::GetDatabaseRole() { return static_cast<TCMDatabaseRole_DAMENG>(readInt(44, -1)); }

bool TCMServer_DAMENG::GetIsDatabaseArchiveMode() { return readBool(45, -1); }

void TCMServer_DAMENG::fetchProperties()
{
    ODBC_FAMILY_REFRESH();
    FDatabaseStatus_Cache = GetDatabaseStatus();
    FDatabaseRole_Cache = GetDatabaseRole();
    FIsDatabaseArchiveMode_Cache = GetIsDatabaseArchiveMode();
    FServerSettingDict.add(0, &FProfileName_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(20, &FUsername_Cache, TServerSettingsLines::lfText);
    FServerSettingDict.add(25, &FHostname_Cache, TServerSettingsLines::lfText);
    addObjectCustomInfoDict(43, &FDatabaseStatus_Cache, FServerPropertyDict);
}

#undef ODBC_FAMILY_REFRESH

bool TCMServer_DAMENG::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServer_ODBC::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    AnswerSettingsLine(*this, FServerSettingDict, ServerSettings_DAMENG, objectEnum, SubObjectIdentifer,
                       HandledString, NoEnumText);
    if (SubObjectIdentifer == qint32(Server_DAMENG) && FServerPropertyDict.contains(objectEnum) && objectEnum == 43) {
        if (GetStatus() != ssOpened) {
            HandledString = QStringLiteral("--");
            return true;
        }
        QString text;
        switch (FDatabaseStatus_Cache) {
        case DatabaseStatusMount_DAMENG: text += Localization::rsMount + QStringLiteral(", "); break;
        case DatabaseStatusOpen_DAMENG: text += Localization::rsOpen + QStringLiteral(", "); break;
        case DatabaseStatusSuspend_DAMENG: text += Localization::rsSuspend + QStringLiteral(", "); break;
        default: break;
        }
        switch (FDatabaseRole_Cache) {
        case DatabaseRoleNormal_DAMENG: text += Localization::rsNormal + QStringLiteral(", "); break;
        case DatabaseRolePrimary_DAMENG: text += Localization::rsPrimary + QStringLiteral(", "); break;
        case DatabaseRoleStandby_DAMENG: text += Localization::rsStandby + QStringLiteral(", "); break;
        default: break;
        }
        text += (FIsDatabaseArchiveMode_Cache ? Localization::rsArchiveLog : Localization::rsNoArchiveLog) +
                QStringLiteral(", ");
        text.chop(2);
        HandledString = text;
    }
    return true;
}

QString TCMServer_DAMENG::GetImage64StrOpened() { return QStringLiteral("DAMENG_ON_64"); }
QString TCMServer_DAMENG::GetImage64StrClosed() { return QStringLiteral("DAMENG_OFF_64"); }
QString TCMServer_DAMENG::GetImagePaneStr()
{
    const QString name = QStringLiteral("INFO_PANE_CONN_DAMENG");
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServer_DAMENG::GetImagePaneSubStr() { return GetImagePaneStr(); }
