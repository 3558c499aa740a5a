/*
 * Turns a connection type and a service provider number into display names, icons and product
 * tests. Names and icons come from the row that zabi::serverProductRow returns for the pair, and a
 * second table here lays Chinese names over those rows. The display name asks the Chinese table
 * first when the interface is in Simplified Chinese, then falls back to the row's own name. The
 * product tests further down use no table: they compare the raw type and provider numbers, so
 * those numbers must stay in step with the rows.
 */
#include "ZelmoraRoutines_ServerTypes.h"

#include "Languages.h"
#include "Localization.h"
#include "ServerProducts.h"
#include "ZelmoraOptions.h"

using namespace libkorInterface;

namespace {

// One Chinese name for a type and provider. The name points to a string literal, which lets the
// table be constexpr; a QString is made only for the entry that matches.
struct ChineseName {
    TCCConnType connType;
    qint32 serviceProvider; // -1: every provider of the type
    const char16_t *name;
};

// The products sold under a Chinese name of their own; every other product
// keeps its English name in a Chinese interface.
constexpr ChineseName ChineseNames[] = {
    {ccMYSQL, 5, u"阿里云 云数据库RDS MySQL 版"},
    {ccMYSQL, 6, u"腾讯云 云数据库 MySQL"},
    {ccMYSQL, 8, u"华为云 云数据库 MySQL"},
    {ccMYSQL, 9, u"OceanBase 社区版"},
    {ccMYSQL, 10, u"OceanBase 企业版 （MySQL 模式）"},
    {ccMYSQL, 11, u"阿里云 云数据库 OceanBase 版 （MySQL 模式）"},
    {ccMYSQL, 12, u"阿里云 云原生数据库PolarDB MySQL 版"},
    {ccMYSQL, 13, u"阿里云 云原生数据库PolarDB 分布式版"},
    {ccPGSQL, 4, u"阿里云 云数据库RDS PostgreSQL 版"},
    {ccPGSQL, 5, u"腾讯云 云数据库 PostgreSQL"},
    {ccPGSQL, 8, u"华为云 云数据库 PostgreSQL"},
    {ccPGSQL, 9, u"华为云 云数据库 GaussDB主备版"},
    {ccPGSQL, 10, u"华为云 云数据库 GaussDB分布式"},
    {ccPGSQL, 11, u"阿里云 云原生数据库PolarDB PostgreSQL 版"},
    {ccPGSQL, 12, u"华为云 云数据仓库 GaussDB(DWS)"},
    {ccPGSQL, 17, u"瀚高数据库"},
    {ccORA, 3, u"OceanBase 企业版 （Oracle 模式）"},
    {ccORA, 4, u"阿里云 云数据库 OceanBase 版 （Oracle 模式）"},
    {ccMSSQL, 3, u"阿里云 云数据库RDS SQL Server 版"},
    {ccMSSQL, 4, u"腾讯云 云数据库 SQL Server"},
    {ccMSSQL, 5, u"华为云 云数据库 SQL Server"},
    {ccMARIADB, 2, u"腾讯云 云数据库 MariaDB"},
    {ccMONGODB, 2, u"阿里云 云数据库 MongoDB 版"},
    {ccMONGODB, 3, u"腾讯云 云数据库 MongoDB"},
    {ccMONGODB, 4, u"华为云 文档数据库服务 DDS"},
    {ccREDIS, 5, u"阿里云 云数据库 Redis 版"},
    {ccREDIS, 6, u"腾讯云 云数据库 Redis"},
    {ccREDIS, 7, u"华为云 分布式缓存服务 Redis 版"},
    {ccDAMENG, -1, u"达梦"},
};

} // namespace

QString ObtainServerTypeChineseName(TCCConnType connType, qint32 serviceProvider)
{
    // A provider the type does not list counts as its plain product.
    const zabi::ServerProductRow *row = zabi::serverProductRow(connType, serviceProvider);
    if (!row)
        return {};
    // The comparison uses the row's type and provider, not the arguments, so a provider that fell
    // back to the plain product is judged as that product. The first match wins. The ccDAMENG
    // entry has provider -1 and so fits whatever provider the row carries.
    for (const ChineseName &name : ChineseNames)
        if (name.connType == row->connType &&
            (name.serviceProvider < 0 || row->serviceProvider < 0 || name.serviceProvider == row->serviceProvider))
            return QString::fromUtf16(name.name);
    return {};
}

QString ObtainServerTypeDisplayName(TCCConnType connType, qint32 serviceProvider, const QString &suffix)
{
    const zabi::ServerProductRow *row = zabi::serverProductRow(connType, serviceProvider);
    // Without a row the suffix comes back alone, so the result is empty only when the suffix is.
    if (!row)
        return suffix;
    if (ZelmoraOptions.UILanguage == langChineseSimplified)
        if (const QString chinese = ObtainServerTypeChineseName(connType, serviceProvider); !chinese.isEmpty())
            return chinese + suffix;
    return QString::fromUtf8(row->displayName) + suffix;
}

QString ObtainDatabaseProductName(TCCConnType connType, qint32 serviceProvider)
{
    // Tested ahead of the lookup, because ccUnknown gives the N/A text while another type without
    // a row gives an empty string.
    if (connType == ccUnknown)
        return Localization::rsNA;
    const zabi::ServerProductRow *row = zabi::serverProductRow(connType, serviceProvider);
    return row ? QString::fromUtf8(row->productName) : QString();
}

qint32 ObtainServerImageIndex(TCCConnType connType, qint32 serviceProvider, bool opened)
{
    const zabi::ServerProductRow *row = zabi::serverProductRow(connType, serviceProvider);
    if (!row)
        return -1;
    return opened ? row->imageOpened : row->imageClosed;
}

// Compares the number as given. Unlike the lookups above there is no fallback to the plain
// product, so an unlisted provider gives false.
bool IsRedshift(TCCConnType connType, qint32 serviceProvider) { return connType == ccPGSQL && serviceProvider == 2; }

bool IsGarnet(TCCConnType connType, qint32 serviceProvider) { return connType == ccREDIS && serviceProvider == 8; }

bool IsGaussDB(TCCConnType connType, qint32 serviceProvider)
{
    // Not a plain range: provider 11 is PolarDB in the names above, so testing 9 to 13 would take
    // in a different product.
    return connType == ccPGSQL &&
           (serviceProvider == 9 || serviceProvider == 10 || serviceProvider == 12 || serviceProvider == 13);
}

bool IsOceanBase(TCCConnType connType, qint32 serviceProvider)
{
    // Provider numbers count separately for each type, so the type must be tested with them: 3 is
    // OceanBase under ccORA but RDS SQL Server under ccMSSQL.
    return (connType == ccMYSQL && serviceProvider >= 9 && serviceProvider <= 11) ||
           (connType == ccORA && (serviceProvider == 3 || serviceProvider == 4));
}

bool IsTiDB(TCCConnType connType, qint32 serviceProvider) { return connType == ccMYSQL && serviceProvider == 14; }

bool IsKingbaseES(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL && serviceProvider == 14;
}

bool IsFujitsuEnterprisePostgres(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL && serviceProvider == 15;
}

bool IsIvorySQL(TCCConnType connType, qint32 serviceProvider) { return connType == ccPGSQL && serviceProvider == 16; }

bool IsHighGoDatabase(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL && serviceProvider == 17;
}

bool ConnTypeHasSchemas(libkorInterface::TCCConnType connType)
{
    using namespace libkorInterface;
    return connType == ccPGSQL || connType == ccMSSQL || connType == ccLogical || connType == ccSNOWFLAKE;
}
