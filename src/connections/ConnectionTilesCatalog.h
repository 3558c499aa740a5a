// What the new-connection windows offer: the connection types and the
// hosted or compatible services (service providers) that the core library
// supports for a use, grouped by vendor; the short type names, vendor names
// and pictures shown beside them; and the search keywords of a pair.
// Main-thread routines over fixed tables and one core-library question per
// pair (TCCZelmora::connectionIsSupported).
#pragma once

#include "ConnectionDialog.h"
#include "KorInterface.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One pair of a vendor.
struct TServiceProviderInfo {
    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    qint32 ServiceProvider = 0;
    TServiceVendor Vendor = svDefault;
    bool operator==(const TServiceProviderInfo &) const = default;
};

// "MySQL", "PostgreSQL", ... ; "N/A" (translated) for ccUnknown.
QString ObtainConnTypeName(libkorInterface::TCCConnType connType);
// The products that speak another system's protocol but are databases of
// their own: Garnet, the GaussDB family and openGauss, KingbaseES,
// OceanBase, Redshift, TiDB and HighGo Database.
bool IsCompatibleDatabaseProduct(libkorInterface::TCCConnType connType, qint32 serviceProvider);
// The resource name of the pair's 64-pixel picture ("MYSQL_ON_64",
// "AMAZONRDS_MYSQL_ON_64", ... or "_OFF_64" when opened is false); empty
// when the pair has none.
QString ObtainServerIconResourceName(libkorInterface::TCCConnType connType, qint32 serviceProvider, bool opened);
// The vendor's name in the interface language (Simplified Chinese or
// English); empty for svDefault.
QString ObtainServiceVendorDisplayName(TServiceVendor vendor);
// The vendor's picture in the shared 16 x 16 list; -1 for svDefault.
qint32 ObtainServiceVendorImageIndex(TServiceVendor vendor);

// The supported connection types for the use, in the order MySQL,
// PostgreSQL, SQL Server, Oracle, SQLite, MariaDB, MongoDB, Redis,
// Snowflake, Dameng, ODBC.
QList<libkorInterface::TCCConnType> ObtainSupportedConnTypes(libkorInterface::TCMAppFeatureConnUseCase useCase);
// The supported pairs of the vendors, grouped by vendor; an empty set
// restricts nothing.
QList<TServiceProviderInfo> ObtainSupportedServiceProviders(const QSet<libkorInterface::TCCConnType> &connTypes,
                                                            const QSet<TServiceVendor> &vendors,
                                                            libkorInterface::TCMAppFeatureConnUseCase useCase);
// The vendors, svAWS to svTencentCloud, with at least one supported pair of
// the types.
QList<TServiceVendor> ObtainSupportedServiceVendors(const QSet<libkorInterface::TCCConnType> &connTypes,
                                                    libkorInterface::TCMAppFeatureConnUseCase useCase);

// The search keywords of a pair and its vendor, in order, empty texts left
// out and repeats kept.
QStringList ObtainConnectionKeywords(libkorInterface::TCCConnType connType, qint32 serviceProvider,
                                     TServiceVendor vendor);
// The search form of a text: the ASCII letters a to z in upper case, every
// other character as it stands (so Chinese names match in any case).
QString ConnectionSearchKey(const QString &text);
// Whether one keyword, in search form, holds the key (already in search form).
bool KeywordsMatch(const QStringList &keywords, const QString &key);
