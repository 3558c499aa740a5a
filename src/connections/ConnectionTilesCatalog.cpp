/*
 * Works out what the new-connection windows can offer by walking two fixed tables, one of plain
 * types and one of vendor pairs, and asking the core library about each entry through Supported.
 * Table order becomes result order. The vendor list is derived from the filtered pair list, which
 * keeps the two in agreement. The other routines turn a type, provider or vendor into names,
 * pictures and search words, and ConnectionSearchKey and KeywordsMatch compare those words with a
 * key. Nothing is kept between calls.
 */
#include "ConnectionTilesCatalog.h"

#include "CCZelmora.h"
#include "CMServerSystems.h"
#include "Localization.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <memory>

using namespace libkorInterface;

namespace {

// The pairs offered under each vendor, vendor by vendor in enumeration
// order; within a vendor in the order the vendor's services are shown.
const TServiceProviderInfo VendorPairs[] = {
    {ccMYSQL, 1, svAWS}, {ccPGSQL, 1, svAWS}, {ccMSSQL, 1, svAWS}, {ccORA, 1, svAWS}, {ccMARIADB, 1, svAWS},
    {ccMYSQL, 2, svAWS}, {ccPGSQL, 3, svAWS}, {ccPGSQL, 2, svAWS}, {ccMONGODB, 5, svAWS}, {ccREDIS, 1, svAWS},
    {ccPGSQL, 15, svFujitsu},
    {ccMYSQL, 3, svGoogleCloud}, {ccPGSQL, 7, svGoogleCloud}, {ccMSSQL, 6, svGoogleCloud},
    {ccREDIS, 2, svGoogleCloud},
    {ccMSSQL, 2, svMicrosoft}, {ccMYSQL, 7, svMicrosoft}, {ccPGSQL, 6, svMicrosoft}, {ccMARIADB, 3, svMicrosoft},
    {ccMONGODB, 6, svMicrosoft}, {ccREDIS, 3, svMicrosoft}, {ccREDIS, 8, svMicrosoft},
    {ccMONGODB, 1, svMongoDBAtlas},
    {ccORA, 2, svOracle}, {ccMYSQL, 4, svOracle},
    {ccREDIS, 4, svRedisEnterpriseCloud},
    {ccMYSQL, 5, svAlibabaCloud}, {ccPGSQL, 4, svAlibabaCloud}, {ccMSSQL, 3, svAlibabaCloud},
    {ccMONGODB, 2, svAlibabaCloud}, {ccREDIS, 5, svAlibabaCloud}, {ccMYSQL, 11, svAlibabaCloud},
    {ccORA, 4, svAlibabaCloud}, {ccMYSQL, 12, svAlibabaCloud}, {ccPGSQL, 11, svAlibabaCloud},
    {ccMYSQL, 13, svAlibabaCloud},
    {ccDAMENG, 0, svDameng},
    {ccPGSQL, 16, svHighGo}, {ccPGSQL, 17, svHighGo},
    {ccPGSQL, 9, svHuawei}, {ccPGSQL, 10, svHuawei}, {ccPGSQL, 12, svHuawei}, {ccMYSQL, 8, svHuawei},
    {ccPGSQL, 8, svHuawei}, {ccMSSQL, 5, svHuawei}, {ccMONGODB, 4, svHuawei}, {ccREDIS, 7, svHuawei},
    {ccPGSQL, 13, svHuawei},
    {ccPGSQL, 14, svKingbase},
    {ccMYSQL, 9, svOceanBase}, {ccMYSQL, 10, svOceanBase}, {ccORA, 3, svOceanBase},
    {ccMYSQL, 14, svPingCAP},
    {ccMYSQL, 6, svTencentCloud}, {ccPGSQL, 5, svTencentCloud}, {ccMSSQL, 4, svTencentCloud},
    {ccMARIADB, 2, svTencentCloud}, {ccMONGODB, 3, svTencentCloud}, {ccREDIS, 6, svTencentCloud},
};

// ObtainSupportedConnTypes returns the types in this order, so moving an entry moves it in the
// result. ccConceptual and ccLogical have names below but are not offered here.
const TCCConnType OfferedTypes[] = {ccMYSQL,  ccPGSQL,   ccMSSQL, ccORA,       ccSQLITE, ccMARIADB,
                                    ccMONGODB, ccREDIS, ccSNOWFLAKE, ccDAMENG, ccODBC};

// Without the core library nothing counts as supported, so the lists built on this come out empty
// instead of failing.
bool Supported(TCCConnType connType, qint32 serviceProvider, TCMAppFeatureConnUseCase useCase)
{
    return CoreFacade && CoreFacade->connectionIsSupported(connType, serviceProvider, useCase);
}

bool ChineseInterface() { return ZelmoraOptions.UILanguage == langChineseSimplified; }

} // namespace

// The product names are literals and stay the same in every interface language; only the fallback
// for a type without a case is translated.
QString ObtainConnTypeName(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL: return QStringLiteral("MySQL");
    case ccPGSQL: return QStringLiteral("PostgreSQL");
    case ccORA: return QStringLiteral("Oracle");
    case ccSQLITE: return QStringLiteral("SQLite");
    case ccMSSQL: return QStringLiteral("SQL Server");
    case ccMARIADB: return QStringLiteral("MariaDB");
    case ccODBC: return QStringLiteral("ODBC");
    case ccMONGODB: return QStringLiteral("MongoDB");
    case ccConceptual: return QStringLiteral("Conceptual");
    case ccLogical: return QStringLiteral("Logical");
    case ccREDIS: return QStringLiteral("Redis");
    case ccSNOWFLAKE: return QStringLiteral("Snowflake");
    case ccDAMENG: return QStringLiteral("Dameng");
    default: return Localization::rsNA;
    }
}

// PostgreSQL with provider 17 is tested by number, the other products by a helper each. That
// number test does not match provider 16, the other svHighGo row of VendorPairs.
// ObtainConnectionKeywords relies on the answer to leave out the type's own name.
bool IsCompatibleDatabaseProduct(TCCConnType connType, qint32 serviceProvider)
{
    return IsGarnet(connType, serviceProvider) || IsGaussDB(connType, serviceProvider) ||
           IsKingbaseES(connType, serviceProvider) || IsOceanBase(connType, serviceProvider) ||
           IsRedshift(connType, serviceProvider) || IsTiDB(connType, serviceProvider) ||
           (connType == ccPGSQL && serviceProvider == 17);
}

QString ObtainServerIconResourceName(TCCConnType connType, qint32 serviceProvider, bool opened)
{
    // The connection wrappers know their pictures; a bare one of the type,
    // given the provider, answers without any core-library object.
    std::unique_ptr<TCMServer> server;
    // Every case has to create a wrapper, because server is dereferenced after the switch; a type
    // without a case returns an empty name before that.
    switch (connType) {
    case ccMYSQL: server = std::make_unique<TCMServer_MYSQL>(); break;
    case ccPGSQL: server = std::make_unique<TCMServer_PGSQL>(); break;
    case ccORA: server = std::make_unique<TCMServer_ORA>(); break;
    case ccSQLITE: server = std::make_unique<TCMServer_SQLITE>(); break;
    case ccMSSQL: server = std::make_unique<TCMServer_MSSQL>(); break;
    case ccMARIADB: server = std::make_unique<TCMServer_MARIADB>(); break;
    case ccODBC: server = std::make_unique<TCMServer_ODBC>(); break;
    case ccMONGODB: server = std::make_unique<TCMServer_MONGODB>(); break;
    case ccREDIS: server = std::make_unique<TCMServer_REDIS>(); break;
    case ccSNOWFLAKE: server = std::make_unique<TCMServer_SNOWFLAKE>(); break;
    case ccDAMENG: server = std::make_unique<TCMServer_DAMENG>(); break;
    default: return QString();
    }
    // The provider must be stored before the picture is asked for, since the wrapper was made from
    // the type alone.
    server->FServiceProvider_Cache = serviceProvider;
    return opened ? server->Image64StrOpened() : server->Image64StrClosed();
}

QString ObtainServiceVendorDisplayName(TServiceVendor vendor)
{
    return ChineseInterface() ? ObtainServiceVendorChineseName(vendor) : ObtainServiceVendorEnglishName(vendor);
}

// The indexes cannot be computed from the order of the vendors: svAWS gives 188, svAlibabaCloud
// 187. A new vendor needs a case of its own, or it falls to -1.
qint32 ObtainServiceVendorImageIndex(TServiceVendor vendor)
{
    switch (vendor) {
    case svAWS: return 188;
    case svFujitsu: return 190;
    case svGoogleCloud: return 191;
    case svMicrosoft: return 196;
    case svMongoDBAtlas: return 197;
    case svOracle: return 199;
    case svRedisEnterpriseCloud: return 201;
    case svAlibabaCloud: return 187;
    case svDameng: return 189;
    case svHighGo: return 192;
    case svHuawei: return 193;
    case svKingbase: return 194;
    case svOceanBase: return 198;
    case svPingCAP: return 200;
    case svTencentCloud: return 202;
    default: return -1;
    }
}

QList<TCCConnType> ObtainSupportedConnTypes(TCMAppFeatureConnUseCase useCase)
{
    QList<TCCConnType> result;
    // Each type is asked about with provider 0, its plain form. The providers in VendorPairs are
    // asked about separately, so a type can be supported here while none of its hosted services
    // is.
    for (const TCCConnType type : OfferedTypes)
        if (Supported(type, 0, useCase))
            result.append(type);
    return result;
}

QList<TServiceProviderInfo> ObtainSupportedServiceProviders(const QSet<TCCConnType> &connTypes,
                                                            const QSet<TServiceVendor> &vendors,
                                                            TCMAppFeatureConnUseCase useCase)
{
    QList<TServiceProviderInfo> result;
    // Both filters run first, so the core library is asked only about pairs that could be
    // returned. With {ccREDIS} and {svMicrosoft}, just Redis providers 3 and 8 reach Supported.
    for (const TServiceProviderInfo &pair : VendorPairs) {
        if (!connTypes.isEmpty() && !connTypes.contains(pair.ConnType))
            continue;
        if (!vendors.isEmpty() && !vendors.contains(pair.Vendor))
            continue;
        // The filter above reads the vendor in the table, while the returned one comes from
        // ObtainServiceVendor, so a new row has to agree with that function.
        if (Supported(pair.ConnType, pair.ServiceProvider, useCase))
            result.append({pair.ConnType, pair.ServiceProvider, ObtainServiceVendor(pair.ConnType, pair.ServiceProvider)});
    }
    return result;
}

QList<TServiceVendor> ObtainSupportedServiceVendors(const QSet<TCCConnType> &connTypes,
                                                    TCMAppFeatureConnUseCase useCase)
{
    QList<TServiceVendor> result;
    // Several pairs share a vendor, so a vendor is added at its first supported pair only: the ten
    // svAWS rows give at most one entry.
    for (const TServiceProviderInfo &pair : ObtainSupportedServiceProviders(connTypes, {}, useCase))
        if (!result.contains(pair.Vendor))
            result.append(pair.Vendor);
    return result;
}

QStringList ObtainConnectionKeywords(TCCConnType connType, qint32 serviceProvider, TServiceVendor vendor)
{
    QStringList words;
    const auto add = [&words](const QString &word) {
        if (!word.isEmpty())
            words.append(word);
    };
    const bool compatible = IsCompatibleDatabaseProduct(connType, serviceProvider);
    // A compatible product is not listed under the system whose protocol it speaks: ccPGSQL with
    // provider 17 gets neither "PostgreSQL" here nor "PGSQL" below, only the provider and vendor
    // names.
    if (!compatible)
        add(ObtainConnTypeName(connType));
    add(ObtainServiceProviderEnglishName(connType, serviceProvider));
    add(ObtainServiceProviderChineseName(connType, serviceProvider));
    // Plain MySQL belongs to Oracle, but a search for Oracle should not
    // bring it up.
    if (!(connType == ccMYSQL && serviceProvider == 0)) {
        add(ObtainServiceVendorEnglishName(vendor));
        add(ObtainServiceVendorChineseName(vendor));
        // Further names for these vendors, so that a search for "GCP" or "Aliyun" finds them as
        // well.
        switch (vendor) {
        case svAWS: add(QStringLiteral("Amazon Web Services")); add(QStringLiteral("AWS")); break;
        case svGoogleCloud: add(QStringLiteral("Google Cloud Platform")); add(QStringLiteral("GCP")); break;
        case svOracle: add(QStringLiteral("Oracle Cloud Infrastructure")); add(QStringLiteral("OCI")); break;
        case svAlibabaCloud: add(QStringLiteral("Aliyun")); break;
        default: break;
        }
    }
    // "PGSQL" is not a part of "PostgreSQL", nor "MSSQL" of "SQL Server", so without these extra
    // words KeywordsMatch would not find the types by their abbreviations.
    if (connType == ccPGSQL && !compatible)
        add(QStringLiteral("PGSQL"));
    if (connType == ccMSSQL && !compatible)
        add(QStringLiteral("MSSQL"));
    return words;
}

QString ConnectionSearchKey(const QString &text)
{
    QString key = text;
    // Each letter moves by the same distance: 'm' is 109, and 109 - 97 + 65 = 77, which is 'M'.
    for (QChar &c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

// The key may stand anywhere in a keyword: "SQL" is found in "MYSQL". The keywords are folded here
// but the key is not, so a key that still holds a letter a to z matches nothing. An empty key
// matches as soon as there is one keyword; an empty list never matches.
bool KeywordsMatch(const QStringList &keywords, const QString &key)
{
    for (const QString &word : keywords)
        if (ConnectionSearchKey(word).contains(key))
            return true;
    return false;
}
