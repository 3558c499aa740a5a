#include "ZelmoraRoutines_ServerTypes.h"

#include "Localization.h"
#include "ServerProducts.h"

using namespace libkorInterface;

QString ObtainServerTypeDisplayName(TCCConnType connType, qint32 serviceProvider, const QString &suffix)
{
    const zabi::ServerProductRow *row = zabi::serverProductRow(connType, serviceProvider);
    return (row ? QString::fromUtf8(row->displayName) : QString()) + suffix;
}

QString ObtainDatabaseProductName(TCCConnType connType, qint32 serviceProvider)
{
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

bool IsRedshift(TCCConnType connType, qint32 serviceProvider) { return connType == ccPGSQL && serviceProvider == 2; }

bool IsGarnet(TCCConnType connType, qint32 serviceProvider) { return connType == ccREDIS && serviceProvider == 8; }

bool IsGaussDB(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL &&
           (serviceProvider == 9 || serviceProvider == 10 || serviceProvider == 12 || serviceProvider == 13);
}

bool IsOceanBase(TCCConnType connType, qint32 serviceProvider)
{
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
