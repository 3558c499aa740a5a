// Links into the database vendors' online manuals: a help key names a topic
// and the database system and server version it is about
// ("TABLEDESIGN_INDEX_PGSQL_92"); the table turns it into the address of
// that page, and a key that is not in it falls back to the start page of the
// vendor's documentation.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

struct TDocURL {
    QString ID;
    QString URL;
};

// The key order of the table: code unit by code unit with a to z taken as
// A to Z; a key that is a prefix of another sorts first.
int CompareOfficialDocKeys(const QString &ALeft, const QString &ARight);

// The table, built and sorted on first use; read only afterwards.
const std::vector<TDocURL> &OfficialDocURLs();
// Appends a row while the table is being filled.
void AddOfficialDocURL(std::vector<TDocURL> &ATable, const QString &AID, const QString &AURL);
// Registers every row (the order does not matter; the table is sorted).
void FillOfficialDocList(std::vector<TDocURL> &ATable);

// The system-and-version part of a help key for a connection type, a server
// version number (major × 10000 + minor × 100 + release), the SQL Server
// variant code (14: Azure SQL Database) and the service-provider code; may
// be empty.
QString ObtainOfficialDocVersionSuffix(qint32 AConnType, qint32 AServerVersion, qint32 AMSSQLVariant,
                                       qint32 AServiceProvider);
// The page of a help key (any letter case); the vendor's start page for a
// key not in the table; empty when the key names no known system.
QString ObtainOfficialDocURL(const QString &AKey, qint32 AMSSQLVariant);
