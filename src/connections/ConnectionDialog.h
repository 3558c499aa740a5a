// Fixed lookup tables over the pair (connection type, service provider): the
// language-independent codes under which the new-connection chooser keeps its
// recent choices, and the English and Simplified-Chinese names of every pair
// and of every vendor, offered as search keywords whatever the interface
// language is. No state; none of the routines fails.
#pragma once

#include "KorInterface.h"

#include <QString>
#include <cstdint>

// The company behind a hosted or compatible flavour of a database system.
enum TServiceVendor : std::uint8_t {
    svDefault = 0,
    svAWS,
    svFujitsu,
    svGoogleCloud,
    svMicrosoft,
    svMongoDBAtlas,
    svOracle,
    svRedisEnterpriseCloud,
    svAlibabaCloud,
    svDameng,
    svHighGo,
    svHuawei,
    svKingbase,
    svOceanBase,
    svPingCAP,
    svTencentCloud,
};

// Provider indexes that the editor's rules name.
namespace ServiceProviders {
constexpr qint32 spDefault = 0;
constexpr qint32 spRDS = 1;
// MySQL
constexpr qint32 spAurora_MYSQL = 2;
// PostgreSQL
constexpr qint32 spRedshift = 2;
constexpr qint32 spAurora_PGSQL = 3;
constexpr qint32 spHuaweiCloudGaussDB = 9;
constexpr qint32 spHuaweiCloudGaussDBDistributed = 10;
constexpr qint32 spHuaweiCloudGaussDBDWS = 12;
constexpr qint32 spHuaweiOpenGauss = 13;
// Oracle
constexpr qint32 spOceanBaseEnterprise_ORA = 3;
constexpr qint32 spAliyunOceanBase_ORA = 4;
// MongoDB
constexpr qint32 spDocumentDB = 5;
// Redis
constexpr qint32 spMicrosoftGarnet = 8;
} // namespace ServiceProviders

QString ObtainConnTypeCode(libkorInterface::TCCConnType connType);
libkorInterface::TCCConnType ObtainConnTypeFromCode(const QString &code);
QString ObtainServiceProviderCode(libkorInterface::TCCConnType connType, qint32 serviceProvider);
qint32 ObtainServiceProviderFromCode(libkorInterface::TCCConnType connType, const QString &code);
QString ObtainServiceProviderEnglishName(libkorInterface::TCCConnType connType, qint32 serviceProvider);
QString ObtainServiceProviderChineseName(libkorInterface::TCCConnType connType, qint32 serviceProvider);
QString ObtainServiceVendorEnglishName(TServiceVendor vendor);
QString ObtainServiceVendorChineseName(TServiceVendor vendor);
// The vendor of a pair; svDefault outside the tables.
TServiceVendor ObtainServiceVendor(libkorInterface::TCCConnType connType, qint32 serviceProvider);
