// Names and icons of connection types and their service providers (the
// hosted or compatible flavour of a database system), and the tests for the
// compatible products that the program treats specially. Fixed tables; no
// core-library call.
#pragma once

#include "KorInterface.h"

#include <QString>

// The product name of a type and provider ("MySQL", "Amazon RDS for MySQL",
// "Amazon Redshift", "Microsoft Garnet" ...) followed by suffix, in Simplified
// Chinese where the product has a Chinese name and the user interface is in
// Simplified Chinese. A provider the type does not list is taken as the
// type's plain product; empty for unknown types and the model types.
QString ObtainServerTypeDisplayName(libkorInterface::TCCConnType connType, qint32 serviceProvider,
                                    const QString &suffix);
// The Simplified Chinese name of a type and provider, whatever the
// interface language; empty where the product has none of its own.
QString ObtainServerTypeChineseName(libkorInterface::TCCConnType connType, qint32 serviceProvider);
// The database product behind a type and provider ("MySQL", "OceanBase",
// "openGauss", "Garnet" ...); a provider the type does not list is taken as
// the type's plain product; the UI text "N/A" for ccUnknown.
QString ObtainDatabaseProductName(libkorInterface::TCCConnType connType, qint32 serviceProvider);
// The connection icon in the shared object image list, one for an open and
// one for a closed connection; -1 for an unknown type.
qint32 ObtainServerImageIndex(libkorInterface::TCCConnType connType, qint32 serviceProvider, bool opened);

// Whether the connection type keeps schemas inside its databases
// (PostgreSQL, SQL Server, the logical model, Snowflake).
bool ConnTypeHasSchemas(libkorInterface::TCCConnType connType);

bool IsRedshift(libkorInterface::TCCConnType connType, qint32 serviceProvider);
bool IsGarnet(libkorInterface::TCCConnType connType, qint32 serviceProvider);
// openGauss included.
bool IsGaussDB(libkorInterface::TCCConnType connType, qint32 serviceProvider);
bool IsOceanBase(libkorInterface::TCCConnType connType, qint32 serviceProvider);
bool IsTiDB(libkorInterface::TCCConnType connType, qint32 serviceProvider);
bool IsKingbaseES(libkorInterface::TCCConnType connType, qint32 serviceProvider);
bool IsFujitsuEnterprisePostgres(libkorInterface::TCCConnType connType, qint32 serviceProvider);
bool IsIvorySQL(libkorInterface::TCCConnType connType, qint32 serviceProvider);
bool IsHighGoDatabase(libkorInterface::TCCConnType connType, qint32 serviceProvider);
