// The connection classes of each database system. Each is bound by its
// system's rows: the property numbers of its connection object
// (CMServerBindings.h), the lines of its settings object and its pictures for
// each service provider (CMServerSystems.cpp). TCMServerFamily answers from
// those rows; a class keeps only what its system alone has. Snowflake and
// Dameng connections build on the ODBC class.
#pragma once

#include "CMServer.h"

#include <QHash>

// The lines of the settings object that a connection class answers: each
// info key with the cache field that holds its value and how to write it.
class TServerSettingsLines {
public:
    enum Format {
        lfText,      // the text itself
        lfNumber,    // a Cardinal in decimal digits
        lfEnum,      // the class's text of an enumerated value
        lfYesNo,     // "Yes" or "No"
        lfCharset,   // the text, "Auto" when empty
        lfCodePage,  // "--" for 0, else the code page's display name
        lfHostPort,  // host alone, or host, "," and port
    };
    // Registers (or replaces) the line of key.
    void add(qint32 key, void *field, Format format);
    bool contains(qint32 key) const { return FFields.contains(key); }
    void *field(qint32 key) const { return FFields.value(key); }
    Format format(qint32 key) const { return FFormats.value(key, lfText); }

private:
    QHash<qint32, void *> FFields;
    QHash<qint32, Format> FFormats;
};

struct TServerBindings;
struct TServerSystem;

// What every connection class of this family shares, answered from its
// system's rows (CMServerSystems.cpp): the information lines the core
// library names, the lines of its settings object and its pictures by
// service provider.
class TCMServerFamily : public TCMServer {
public:
    // The full refresh of the caches, then the settings lines.
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // The base class's lines first (the tunnel lines), then those of the
    // settings object.
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;

protected:
    TCMServerFamily(const TServerBindings &bindings, const TServerSystem &system);
    // Registers the lines of the system's settings object; the last step
    // of a refresh.
    void addSettingsLines();
    // The text of an enumerated setting value; empty for a system without
    // such settings.
    virtual QString settingsEnumText(qint32 key, qint32 value);

    TServerSettingsLines FServerSettingDict;

private:
    const TServerSystem &FSystem;
};

class TCMServer_MYSQL : public TCMServerFamily {
public:
    TCMServer_MYSQL();
    // Whether the server supports NDB cluster tables (the caller holds a
    // bracket).
    bool IsSupportNDB() { return GetBoolProp(47); }
};

class TCMServer_MARIADB : public TCMServerFamily {
public:
    TCMServer_MARIADB();
};

class TCMServer_PGSQL : public TCMServerFamily {
public:
    TCMServer_PGSQL();
    // The last object identifier of the server's system objects (the caller
    // holds a bracket).
    quint32 PGLastSystemOID() { return GetUIntProp(47); }
};

class TCMServer_ORA : public TCMServerFamily {
public:
    TCMServer_ORA();
    // The text of an enumerated setting value; empty for a key or value
    // without one.
    QString enumToString(libkorInterface::TCMServerSettingsProperty_ORA objectEnum, qint32 convertEnum);

protected:
    QString settingsEnumText(qint32 key, qint32 value) override;
};

class TCMServer_MSSQL : public TCMServerFamily {
public:
    TCMServer_MSSQL();
    QString enumToString(libkorInterface::TCMServerSettingsProperty_MSSQL objectEnum, qint32 convertEnum);

protected:
    QString settingsEnumText(qint32 key, qint32 value) override;
};

class TCMServer_SQLITE : public TCMServerFamily {
public:
    TCMServer_SQLITE();
};

// ODBC has no pane pictures.
class TCMServer_ODBC : public TCMServerFamily {
public:
    TCMServer_ODBC();
    void fetchProperties() override;
    // Only the holder's caches: names, path and key.
    void FetchHolderProperties();

protected:
    // For the systems that build on ODBC: bound by their own rows.
    TCMServer_ODBC(const TServerBindings &bindings, const TServerSystem &system);
    // The refresh that Snowflake and Dameng connections share; their service
    // provider stays as it was given.
    void fetchODBCFamilyProperties();
};

class TCMServer_MONGODB : public TCMServerFamily {
public:
    TCMServer_MONGODB();
    QString enumToString(libkorInterface::TCMServerSettingsProperty_MONGODB objectEnum, qint32 convertEnum);

protected:
    QString settingsEnumText(qint32 key, qint32 value) override;
};

class TCMServer_REDIS : public TCMServerFamily {
public:
    TCMServer_REDIS();
    QString enumToString(libkorInterface::TCMServerSettingsProperty_REDIS objectEnum, qint32 convertEnum);
    // Replaces RedisClusterNodeList with the nodes of an open cluster
    // connection; any other connection keeps its list. The caller holds a
    // bracket.
    void fetchClusterNodeInfo();

protected:
    QString settingsEnumText(qint32 key, qint32 value) override;
};

class TCMServer_SNOWFLAKE : public TCMServer_ODBC {
public:
    TCMServer_SNOWFLAKE();
    QString FCurrentOrganizationName_Cache;
    QString FCurrentAccountName_Cache;
    QString FCurrentAccountLocator_Cache;
    const QString &CurrentAccountName_Cache() const { return FCurrentAccountName_Cache; }
    void fetchProperties() override;
    // The warehouse and role lines below the connection's container line,
    // unless the connection belongs to a data model.
    void getResourceIconSubInfo(StringObjectList &AInfo) override;
};

class TCMServer_DAMENG : public TCMServer_ODBC {
public:
    TCMServer_DAMENG();
    libkorInterface::TCMDatabaseStatus_DAMENG FDatabaseStatus_Cache = libkorInterface::DatabaseStatusOpen_DAMENG;
    libkorInterface::TCMDatabaseRole_DAMENG FDatabaseRole_Cache = libkorInterface::DatabaseRoleNormal_DAMENG;
    bool FIsDatabaseArchiveMode_Cache = false;
    // Read from the connection (the caller holds a bracket).
    libkorInterface::TCMDatabaseStatus_DAMENG GetDatabaseStatus();
    libkorInterface::TCMDatabaseRole_DAMENG GetDatabaseRole();
    bool GetIsDatabaseArchiveMode();
    void fetchProperties() override;
    // Also the line of the database's state.
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;

protected:
    QHash<qint32, void *> FServerPropertyDict;
};
