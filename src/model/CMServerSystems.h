// The connection classes of each database system. Each binds the property
// numbers of its system's connection object, refreshes the caches in the
// order that suits the system, names the connection's pictures for each
// service provider and answers the information-pane lines of its settings
// object. Snowflake and Dameng connections build on the ODBC class.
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

class TCMServer_MYSQL : public TCMServer {
public:
    TCMServer_MYSQL();
    ~TCMServer_MYSQL() override;
    // Whether the server supports NDB cluster tables (the caller holds a
    // bracket).
    bool IsSupportNDB() { return GetBoolProp(47); }
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_MARIADB : public TCMServer {
public:
    TCMServer_MARIADB();
    ~TCMServer_MARIADB() override;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_PGSQL : public TCMServer {
public:
    TCMServer_PGSQL();
    ~TCMServer_PGSQL() override;
    // The last object identifier of the server's system objects (the caller
    // holds a bracket).
    quint32 PGLastSystemOID() { return GetUIntProp(47); }
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_ORA : public TCMServer {
public:
    TCMServer_ORA();
    ~TCMServer_ORA() override;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;
    // The text of an enumerated setting value; empty for a key or value
    // without one.
    QString enumToString(libkorInterface::TCMServerSettingsProperty_ORA objectEnum, qint32 convertEnum);

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_MSSQL : public TCMServer {
public:
    TCMServer_MSSQL();
    ~TCMServer_MSSQL() override;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;
    QString enumToString(libkorInterface::TCMServerSettingsProperty_MSSQL objectEnum, qint32 convertEnum);

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_SQLITE : public TCMServer {
public:
    TCMServer_SQLITE();
    ~TCMServer_SQLITE() override;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_ODBC : public TCMServer {
public:
    TCMServer_ODBC();
    ~TCMServer_ODBC() override;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    // Only the holder's caches: names, path and key.
    void FetchHolderProperties();

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_MONGODB : public TCMServer {
public:
    TCMServer_MONGODB();
    ~TCMServer_MONGODB() override;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;
    QString enumToString(libkorInterface::TCMServerSettingsProperty_MONGODB objectEnum, qint32 convertEnum);

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_REDIS : public TCMServer {
public:
    TCMServer_REDIS();
    ~TCMServer_REDIS() override;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64Str() override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;
    QString enumToString(libkorInterface::TCMServerSettingsProperty_REDIS objectEnum, qint32 convertEnum);
    // Replaces RedisClusterNodeList with the nodes of an open cluster
    // connection; any other connection keeps its list. The caller holds a
    // bracket.
    void fetchClusterNodeInfo();

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_SNOWFLAKE : public TCMServer_ODBC {
public:
    TCMServer_SNOWFLAKE();
    ~TCMServer_SNOWFLAKE() override;
    QString FCurrentOrganizationName_Cache;
    QString FCurrentAccountName_Cache;
    QString FCurrentAccountLocator_Cache;
    const QString &CurrentAccountName_Cache() const { return FCurrentAccountName_Cache; }
    void fetchProperties() override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;
    // The warehouse and role lines below the connection's container line,
    // unless the connection belongs to a data model.
    void getResourceIconSubInfo(StringObjectList &AInfo) override;

protected:
    TServerSettingsLines FServerSettingDict;
};

class TCMServer_DAMENG : public TCMServer_ODBC {
public:
    TCMServer_DAMENG();
    ~TCMServer_DAMENG() override;
    libkorInterface::TCMDatabaseStatus_DAMENG FDatabaseStatus_Cache = libkorInterface::DatabaseStatusOpen_DAMENG;
    libkorInterface::TCMDatabaseRole_DAMENG FDatabaseRole_Cache = libkorInterface::DatabaseRoleNormal_DAMENG;
    bool FIsDatabaseArchiveMode_Cache = false;
    // Read from the connection (the caller holds a bracket).
    libkorInterface::TCMDatabaseStatus_DAMENG GetDatabaseStatus();
    libkorInterface::TCMDatabaseRole_DAMENG GetDatabaseRole();
    bool GetIsDatabaseArchiveMode();
    void fetchProperties() override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    QString GetImage64StrOpened() override;
    QString GetImage64StrClosed() override;
    QString GetImagePaneStr() override;
    QString GetImagePaneSubStr() override;

protected:
    TServerSettingsLines FServerSettingDict;
    QHash<qint32, void *> FServerPropertyDict;
};
