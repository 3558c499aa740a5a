// TCMServerSettings: the model object over a connection's settings object in
// the core library, which keeps everything the user typed in the connection
// editor (host, port, user, password, time-outs, tunnels, SSL, members,
// custom database lists, attached databases, Sentinel addresses).
//
// It stores no values. Every named setting is read and written through the
// property number that the settings object's database system gives it; the
// per-system classes (CMServerSettingsSystems.h) assign those numbers. A
// setting a system does not have stays unbound (-1): it reads as the empty
// value of its type and ignores writes without a core-library call, so one
// class serves every system.
//
// Secrets (passwords, pass phrases, encryption and client-key passwords) are
// always written through the core library's encrypting writer and read back
// as plain text; the model keeps no copy of them.
//
// Also the small classes over the settings' sub-objects and list entries:
// the SSH and HTTP tunnels, the SSL options, the members of a replica set or
// multi-host connection, the custom database list and the attached
// databases. Their property numbers are fixed (the index of each published
// property is the core property number).
//
// Every operation here runs inside an access bracket that the caller holds
// on the object; none opens one itself.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

#include <QByteArray>
#include <QPair>
#include <QString>

// A read such as Port() goes through three numbers: the named accessor passes siPort (2) to
// GetUIntSetting, GetPropertyIndex turns 2 into the value of FPortPropertyIndex, and that value is
// the property number the core object knows. The accessors that reach the core object are not
// const, so through a const reference a caller can read just the cloud caches and the bindings.
class TCMServerSettings : public TCMBase {
public:
    // The index of each named setting, as the mapped accessors take it.
    enum SettingIndex : qint32 {
        // These numbers are positions in the binding order, not core property numbers. The order
        // must stay that of the FxxxPropertyIndex fields and of Bindings: siPort is 2 and
        // FPortPropertyIndex is the third binding field. An entry put in the middle shifts all
        // later ones and makes them reach the wrong field unless the other two places change with
        // it.
        siServiceProvider = 0,
        siHostname,
        siPort,
        siAuthenticationMode,
        siReplicaSetName,
        siUsername,
        siKerberosServiceName,
        siX509SubjectName,
        // A secret. Password() and setPassword() take it through GetPassword and SetPassword;
        // going through SetStringSetting with this index would miss the encrypting writer.
        siPassword,
        siKerberosPrincipal,
        siSavePassword,
        siIsAutoConnect,
        siClientDriverVersion,
        siClientCharacterSet,
        siClientDriverEncoding,
        siOracleCharsetID,
        siEncoding,
        siUseCompression,
        siUseKeepAlive,
        siKeepAliveInterval,
        // Each time-out is two settings, a switch and a value with its own index. The named
        // setters write one index each, so storing a value does not turn its switch on, and
        // turning the switch off leaves the value as it was.
        siUseConnectionTimeout,
        siConnectionTimeout,
        siUseReadTimeout,
        siReadTimeout,
        siUseWriteTimeout,
        siWriteTimeout,
        siUseExecutionTimeout,
        siExecutionTimeout,
        siUseServerSelectionTimeout,
        siServerSelectionTimeout,
        siUseSocketTimeout,
        siSocketTimeout,
        siTrustServerCertificate,
        siUseSocketFile,
        siSocketFile,
        siUseCustomDbList,
        siUseHTTP,
        siUseSSH,
        siUseSSL,
        siUseCompatibilityMode,
        siSessionLimit,
        siConnectionParameters,
        siInitialSessionQueries,
        siInitialDatabase,
        siDatabaseFile,
        siIsEncrypted,
        siSaveEncryptPassword,
        // A secret, like siPassword: use GetEncryptPassword and SetEncryptPassword with this
        // index, not the plain string accessors.
        siEncryptPassword,
        siConnectionMode,
        siServiceNameType,
        siServiceName,
        siTNS,
        // An Oracle enumeration value. siConnectionRole_SNOWFLAKE is a separate setting that holds
        // text, so the two need different accessors and cannot stand in for each other.
        siConnectionRole,
        siUseOSAuthentication,
        siAuthenticationType,
        siAuthSource,
        siAuthMechanism,
        siConnMethod,
        siUseSRVRecord,
        siRetryReads,
        siRetryWrites,
        siReadPreference,
        siDomain,
        siUseEncryption,
        siNativeClientDriver,
        // A flag of its own beside siPort. setPort does not touch it, so code that sets or clears
        // a port has to write both when the flag matters.
        siPortSpecified,
        siConfigMethod,
        siConnectionString,
        siDataSourceName,
        siConnectionRole_SNOWFLAKE,
        siWarehouseName,
        siNativeSSOUrl,
        siUseMFAPasscode,
        siRedisConnectionType,
        siRedisConnectionRole,
        siSentinelAuthenticationMode,
        siSentinelUsername,
        // The third secret among the mapped settings; it has its own accessor pair,
        // GetSentinelPassword and SetSentinelPassword.
        siSentinelPassword,
        siSentinelSavePassword,
        // This host and siSentinelPortMain are single settings, apart from the two parallel
        // address lists that AddSentinelAddress fills. Clearing those lists is not a way to reset
        // this pair.
        siSentinelHostnameMain,
        siSentinelPortMain,
        siSentinelUseSSL,
        siSentinelMasterName,
        siPGSQLHostTypePreference,
        siCipherName,
        // The last index, 85. A new setting goes after this one so that the existing numbers keep
        // their meaning; it also needs a field after FCipherLegacyPageSizePropertyIndex, a slot in
        // Bindings, and both counts raised by one.
        siCipherLegacyPageSize,
    };
    // One more than the last index (85 + 1), kept by hand because the enumeration has no closing
    // count entry. Valid setting indexes run from 0 to 85; from 86 on, the binding order holds the
    // sub-objects and lists, which are not settings.
    static constexpr qint32 SettingCount = 86;
    // Name, old name and display name bound to 0, 1 and 2, the cloud flag to 5
    // and the synchronisation state to 16; every setting unbound; the cloud
    // caches empty, except that the object counts as present on the server.
    TCMServerSettings();
    // The fields declared here are strings, numbers and a flag, with no pointer among them. The
    // handles given out by the sub-object and list accessors therefore have no copy in this class
    // that would need releasing here.
    ~TCMServerSettings() override;

    // ---- Cloud metadata, filled by fetchProperties
    const QString &CloudCreatedUser_Cache() const { return FCloudCreatedUser_Cache; }
    // The text accessors return references to the cache fields themselves. Take a copy to keep a
    // value, since fetchProperties can change the text behind the reference and the reference dies
    // with this object.
    const QString &CloudModifiedUser_Cache() const { return FCloudModifiedUser_Cache; }
    const QString &CloudModifiedUserUUID_Cache() const { return FCloudModifiedUserUUID_Cache; }
    // Reads 0 until fetchProperties has filled it, so 0 cannot be told from a fetched value of 0.
    // The same holds for the other time stamp and the file size.
    qint64 CloudCreatedUnixTimestamp_Cache() const { return FCloudCreatedUnixTimestamp_Cache; }
    qint64 CloudModifiedUnixTimestamp_Cache() const { return FCloudModifiedUnixTimestamp_Cache; }
    qint64 CloudFileSizeInByte_Cache() const { return FCloudFileSizeInByte_Cache; }
    // Starts as true, unlike the other caches, which start empty or 0. Before the first
    // fetchProperties the answer true is a default and not something the server has confirmed.
    bool CloudExistInServer_Cache() const { return FCloudExistInServer_Cache; }
    const QString &CloudObjectUUID_Cache() const { return FCloudObjectUUID_Cache; }

    // The bound property number of a setting index; -1 for an unbound
    // setting and for any other index.
    qint32 GetPropertyIndex(qint32 index) const override;

    // ---- Setting accessors by setting index
    QString GetStringSetting(qint32 index);
    // The index is a SettingIndex, not a core property number; both are plain 32-bit integers, so
    // the compiler accepts either. A write to an unbound setting is dropped without any sign to
    // the caller; call GetPropertyIndex first and look for -1 when that difference matters.
    void SetStringSetting(qint32 index, const QString &value);
    // An unbound setting gives 0, the same as a stored 0. GetPropertyIndex tells the two apart.
    qint32 GetIntSetting(qint32 index);
    void SetIntSetting(qint32 index, qint32 value);
    // False can mean switched off or not offered by this system. Code that shows or hides an
    // option should ask GetPropertyIndex instead of testing this value.
    bool GetBoolSetting(qint32 index);
    void SetBoolSetting(qint32 index, bool value);
    // For the unsigned settings, among them the ports, the time-outs, the session limit and
    // Oracle's character set number. The named accessors show which settings are signed and which
    // are not; keep to the same type when going by index.
    quint32 GetUIntSetting(qint32 index);
    void SetUIntSetting(qint32 index, quint32 value);
    // Despite its general name this reads one enumeration type, the Redis authentication mode. It
    // takes an index because two settings share that type: siAuthenticationMode and
    // siSentinelAuthenticationMode.
    libkorInterface::TCMServerAuthenticationMode_REDIS GetEnumSetting(qint32 index) { return enumSettingAs<libkorInterface::TCMServerAuthenticationMode_REDIS>(index); }
    // All the typed setters that follow do the same as this one: they turn the enumerator into a
    // qint32 and hand it to setEnumSetting. The type is checked at compile time, but nothing
    // checks that the index belongs to a setting of that type.
    void SetEnumSetting(qint32 index, libkorInterface::TCMServerAuthenticationMode_REDIS value) { setEnumSetting(index, qint32(value)); }
    // The typed getters differ in their return type alone. An index of another enumeration setting
    // compiles and gives that setting's number under the wrong type, so pair each getter with the
    // index its named accessor uses below.
    libkorInterface::TCMConnMode_ORA GetConnectionMode(qint32 index) { return enumSettingAs<libkorInterface::TCMConnMode_ORA>(index); }
    void SetConnectionMode(qint32 index, libkorInterface::TCMConnMode_ORA value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMServiceNameType_ORA GetServiceNameType(qint32 index) { return enumSettingAs<libkorInterface::TCMServiceNameType_ORA>(index); }
    void SetServiceNameType(qint32 index, libkorInterface::TCMServiceNameType_ORA value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMConnRole_ORA GetConnectionRole(qint32 index) { return enumSettingAs<libkorInterface::TCMConnRole_ORA>(index); }
    // For siConnectionRole, the Oracle one. The Redis role goes through SetRedisConnectionRole and
    // the Snowflake role is text, written with SetStringSetting.
    void SetConnectionRole(qint32 index, libkorInterface::TCMConnRole_ORA value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMAuthType_MSSQL GetAuthenticationType(qint32 index) { return enumSettingAs<libkorInterface::TCMAuthType_MSSQL>(index); }
    void SetAuthenticationType(qint32 index, libkorInterface::TCMAuthType_MSSQL value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMAuthMechanism_MONGODB GetAuthMechanism(qint32 index) { return enumSettingAs<libkorInterface::TCMAuthMechanism_MONGODB>(index); }
    void SetAuthMechanism(qint32 index, libkorInterface::TCMAuthMechanism_MONGODB value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMConnMethod_MONGODB GetConnMethod(qint32 index) { return enumSettingAs<libkorInterface::TCMConnMethod_MONGODB>(index); }
    // Not to be confused with SetAuthMechanism or SetConfigMethod: each takes its own enumeration
    // type, so a value of the wrong kind is rejected by the compiler if those types are scoped,
    // while a wrong index is not.
    void SetConnMethod(qint32 index, libkorInterface::TCMConnMethod_MONGODB value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMReadPreference_MONGODB GetReadPreference(qint32 index) { return enumSettingAs<libkorInterface::TCMReadPreference_MONGODB>(index); }
    void SetReadPreference(qint32 index, libkorInterface::TCMReadPreference_MONGODB value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMConfigMethod_ODBC GetConfigMethod(qint32 index) { return enumSettingAs<libkorInterface::TCMConfigMethod_ODBC>(index); }
    void SetConfigMethod(qint32 index, libkorInterface::TCMConfigMethod_ODBC value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMConnectionType_REDIS GetRedisConnectionType(qint32 index) { return enumSettingAs<libkorInterface::TCMConnectionType_REDIS>(index); }
    void SetRedisConnectionType(qint32 index, libkorInterface::TCMConnectionType_REDIS value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMConnectionRole_REDIS GetRedisConnectionRole(qint32 index) { return enumSettingAs<libkorInterface::TCMConnectionRole_REDIS>(index); }
    void SetRedisConnectionRole(qint32 index, libkorInterface::TCMConnectionRole_REDIS value) { setEnumSetting(index, qint32(value)); }
    libkorInterface::TCMHostTypePreference_PGSQL GetPGSQLHostTypePreference(qint32 index) { return enumSettingAs<libkorInterface::TCMHostTypePreference_PGSQL>(index); }
    void SetPGSQLHostTypePreference(qint32 index, libkorInterface::TCMHostTypePreference_PGSQL value) { setEnumSetting(index, qint32(value)); }
    // The secrets: read in the clear, written encrypted.
    virtual QString GetPassword(qint32 index);
    // Virtual together with GetPassword, so a derived class can store the password in its own way.
    // Password() and setPassword() call these two and follow such an override. The other two
    // secrets below have non-virtual accessors.
    virtual void SetPassword(qint32 index, const QString &value);
    // The text comes back in the clear, so the caller must keep it out of logs and messages. An
    // unbound setting gives an empty text, the same as a password that was not entered.
    QString GetEncryptPassword(qint32 index);
    void SetEncryptPassword(qint32 index, const QString &value);
    QString GetSentinelPassword(qint32 index);
    void SetSentinelPassword(qint32 index, const QString &value);

    // ---- The named settings
    qint32 ServiceProvider() { return GetIntSetting(siServiceProvider); }
    // The named setters from here on add no logic: each one fixes the index and the type and
    // leaves the binding lookup to the accessor it calls. A check placed in one of them would be
    // missed by code that writes by index.
    void setServiceProvider(qint32 value) { SetIntSetting(siServiceProvider, value); }
    QString Hostname() { return GetStringSetting(siHostname); }
    void setHostname(const QString &value) { SetStringSetting(siHostname, value); }
    quint32 Port() { return GetUIntSetting(siPort); }
    void setPort(quint32 value) { SetUIntSetting(siPort, value); }
    // Typed as the Redis mode. SQL Server's choice is AuthenticationType() and MongoDB's is
    // AuthMechanism(); these are three separate settings with three bindings.
    libkorInterface::TCMServerAuthenticationMode_REDIS AuthenticationMode() { return GetEnumSetting(siAuthenticationMode); }
    void setAuthenticationMode(libkorInterface::TCMServerAuthenticationMode_REDIS value) { SetEnumSetting(siAuthenticationMode, value); }
    QString ReplicaSetName() { return GetStringSetting(siReplicaSetName); }
    void setReplicaSetName(const QString &value) { SetStringSetting(siReplicaSetName, value); }
    QString Username() { return GetStringSetting(siUsername); }
    void setUsername(const QString &value) { SetStringSetting(siUsername, value); }
    QString KerberosServiceName() { return GetStringSetting(siKerberosServiceName); }
    void setKerberosServiceName(const QString &value) { SetStringSetting(siKerberosServiceName, value); }
    QString X509SubjectName() { return GetStringSetting(siX509SubjectName); }
    void setX509SubjectName(const QString &value) { SetStringSetting(siX509SubjectName, value); }
    QString Password() { return GetPassword(siPassword); }
    // Lower-case setPassword takes just the text, upper-case SetPassword takes an index first. The
    // call goes through the virtual method, so a derived class that overrides SetPassword also
    // changes what this does.
    void setPassword(const QString &value) { SetPassword(siPassword, value); }
    QString KerberosPrincipal() { return GetStringSetting(siKerberosPrincipal); }
    void setKerberosPrincipal(const QString &value) { SetStringSetting(siKerberosPrincipal, value); }
    bool SavePassword() { return GetBoolSetting(siSavePassword); }
    // Writes the flag and nothing else; a password already stored is not cleared here when the
    // flag becomes false.
    void setSavePassword(bool value) { SetBoolSetting(siSavePassword, value); }
    bool IsAutoConnect() { return GetBoolSetting(siIsAutoConnect); }
    void setIsAutoConnect(bool value) { SetBoolSetting(siIsAutoConnect, value); }
    qint32 ClientDriverVersion() { return GetIntSetting(siClientDriverVersion); }
    void setClientDriverVersion(qint32 value) { SetIntSetting(siClientDriverVersion, value); }
    QString ClientCharacterSet() { return GetStringSetting(siClientCharacterSet); }
    void setClientCharacterSet(const QString &value) { SetStringSetting(siClientCharacterSet, value); }
    QString ClientDriverEncoding() { return GetStringSetting(siClientDriverEncoding); }
    void setClientDriverEncoding(const QString &value) { SetStringSetting(siClientDriverEncoding, value); }
    // A number, whereas ClientCharacterSet and ClientDriverEncoding are texts. The three have
    // separate bindings and writing one does not bring the others into line.
    quint32 OracleCharsetID() { return GetUIntSetting(siOracleCharsetID); }
    void setOracleCharsetID(quint32 value) { SetUIntSetting(siOracleCharsetID, value); }
    quint32 Encoding() { return GetUIntSetting(siEncoding); }
    void setEncoding(quint32 value) { SetUIntSetting(siEncoding, value); }
    bool UseCompression() { return GetBoolSetting(siUseCompression); }
    void setUseCompression(bool value) { SetBoolSetting(siUseCompression, value); }
    bool UseKeepAlive() { return GetBoolSetting(siUseKeepAlive); }
    void setUseKeepAlive(bool value) { SetBoolSetting(siUseKeepAlive, value); }
    quint32 KeepAliveInterval() { return GetUIntSetting(siKeepAliveInterval); }
    void setKeepAliveInterval(quint32 value) { SetUIntSetting(siKeepAliveInterval, value); }
    bool UseConnectionTimeout() { return GetBoolSetting(siUseConnectionTimeout); }
    // This switch and ConnectionTimeout are written by separate calls. The order of the two does
    // not matter to this class, because neither call reads the other setting.
    void setUseConnectionTimeout(bool value) { SetBoolSetting(siUseConnectionTimeout, value); }
    quint32 ConnectionTimeout() { return GetUIntSetting(siConnectionTimeout); }
    void setConnectionTimeout(quint32 value) { SetUIntSetting(siConnectionTimeout, value); }
    bool UseReadTimeout() { return GetBoolSetting(siUseReadTimeout); }
    void setUseReadTimeout(bool value) { SetBoolSetting(siUseReadTimeout, value); }
    quint32 ReadTimeout() { return GetUIntSetting(siReadTimeout); }
    void setReadTimeout(quint32 value) { SetUIntSetting(siReadTimeout, value); }
    bool UseWriteTimeout() { return GetBoolSetting(siUseWriteTimeout); }
    void setUseWriteTimeout(bool value) { SetBoolSetting(siUseWriteTimeout, value); }
    quint32 WriteTimeout() { return GetUIntSetting(siWriteTimeout); }
    void setWriteTimeout(quint32 value) { SetUIntSetting(siWriteTimeout, value); }
    bool UseExecutionTimeout() { return GetBoolSetting(siUseExecutionTimeout); }
    void setUseExecutionTimeout(bool value) { SetBoolSetting(siUseExecutionTimeout, value); }
    quint32 ExecutionTimeout() { return GetUIntSetting(siExecutionTimeout); }
    void setExecutionTimeout(quint32 value) { SetUIntSetting(siExecutionTimeout, value); }
    bool UseServerSelectionTimeout() { return GetBoolSetting(siUseServerSelectionTimeout); }
    void setUseServerSelectionTimeout(bool value) { SetBoolSetting(siUseServerSelectionTimeout, value); }
    quint32 ServerSelectionTimeout() { return GetUIntSetting(siServerSelectionTimeout); }
    void setServerSelectionTimeout(quint32 value) { SetUIntSetting(siServerSelectionTimeout, value); }
    bool UseSocketTimeout() { return GetBoolSetting(siUseSocketTimeout); }
    void setUseSocketTimeout(bool value) { SetBoolSetting(siUseSocketTimeout, value); }
    quint32 SocketTimeout() { return GetUIntSetting(siSocketTimeout); }
    void setSocketTimeout(quint32 value) { SetUIntSetting(siSocketTimeout, value); }
    bool TrustServerCertificate() { return GetBoolSetting(siTrustServerCertificate); }
    void setTrustServerCertificate(bool value) { SetBoolSetting(siTrustServerCertificate, value); }
    bool UseSocketFile() { return GetBoolSetting(siUseSocketFile); }
    void setUseSocketFile(bool value) { SetBoolSetting(siUseSocketFile, value); }
    QString SocketFile() { return GetStringSetting(siSocketFile); }
    void setSocketFile(const QString &value) { SetStringSetting(siSocketFile, value); }
    bool UseCustomDbList() { return GetBoolSetting(siUseCustomDbList); }
    void setUseCustomDbList(bool value) { SetBoolSetting(siUseCustomDbList, value); }
    bool UseHTTP() { return GetBoolSetting(siUseHTTP); }
    // Turns use of the HTTP tunnel on or off. The tunnel's own options lie in the sub-object that
    // HTTPTunnel() gives and are not touched by this write; UseSSH and UseSSL stand in the same
    // relation to SSHTunnel() and SSL().
    void setUseHTTP(bool value) { SetBoolSetting(siUseHTTP, value); }
    bool UseSSH() { return GetBoolSetting(siUseSSH); }
    void setUseSSH(bool value) { SetBoolSetting(siUseSSH, value); }
    bool UseSSL() { return GetBoolSetting(siUseSSL); }
    void setUseSSL(bool value) { SetBoolSetting(siUseSSL, value); }
    bool UseCompatibilityMode() { return GetBoolSetting(siUseCompatibilityMode); }
    void setUseCompatibilityMode(bool value) { SetBoolSetting(siUseCompatibilityMode, value); }
    quint32 SessionLimit() { return GetUIntSetting(siSessionLimit); }
    void setSessionLimit(quint32 value) { SetUIntSetting(siSessionLimit, value); }
    QString ConnectionParameters() { return GetStringSetting(siConnectionParameters); }
    void setConnectionParameters(const QString &value) { SetStringSetting(siConnectionParameters, value); }
    QString InitialSessionQueries() { return GetStringSetting(siInitialSessionQueries); }
    void setInitialSessionQueries(const QString &value) { SetStringSetting(siInitialSessionQueries, value); }
    QString InitialDatabase() { return GetStringSetting(siInitialDatabase); }
    void setInitialDatabase(const QString &value) { SetStringSetting(siInitialDatabase, value); }
    QString DatabaseFile() { return GetStringSetting(siDatabaseFile); }
    void setDatabaseFile(const QString &value) { SetStringSetting(siDatabaseFile, value); }
    bool IsEncrypted() { return GetBoolSetting(siIsEncrypted); }
    void setIsEncrypted(bool value) { SetBoolSetting(siIsEncrypted, value); }
    bool SaveEncryptPassword() { return GetBoolSetting(siSaveEncryptPassword); }
    void setSaveEncryptPassword(bool value) { SetBoolSetting(siSaveEncryptPassword, value); }
    QString EncryptPassword() { return GetEncryptPassword(siEncryptPassword); }
    // Goes to the encrypting writer by way of SetEncryptPassword. IsEncrypted and
    // SaveEncryptPassword are separate flags that this call leaves alone.
    void setEncryptPassword(const QString &value) { SetEncryptPassword(siEncryptPassword, value); }
    libkorInterface::TCMConnMode_ORA ConnectionMode() { return GetConnectionMode(siConnectionMode); }
    // The two spellings differ in the case of the first letter: this one takes a value,
    // SetConnectionMode takes an index and a value. The same pairing is found for the other
    // enumeration settings whose indexed accessor bears the setting's name.
    void setConnectionMode(libkorInterface::TCMConnMode_ORA value) { SetConnectionMode(siConnectionMode, value); }
    libkorInterface::TCMServiceNameType_ORA ServiceNameType() { return GetServiceNameType(siServiceNameType); }
    void setServiceNameType(libkorInterface::TCMServiceNameType_ORA value) { SetServiceNameType(siServiceNameType, value); }
    QString ServiceName() { return GetStringSetting(siServiceName); }
    void setServiceName(const QString &value) { SetStringSetting(siServiceName, value); }
    QString TNS() { return GetStringSetting(siTNS); }
    void setTNS(const QString &value) { SetStringSetting(siTNS, value); }
    libkorInterface::TCMConnRole_ORA ConnectionRole() { return GetConnectionRole(siConnectionRole); }
    void setConnectionRole(libkorInterface::TCMConnRole_ORA value) { SetConnectionRole(siConnectionRole, value); }
    bool UseOSAuthentication() { return GetBoolSetting(siUseOSAuthentication); }
    void setUseOSAuthentication(bool value) { SetBoolSetting(siUseOSAuthentication, value); }
    libkorInterface::TCMAuthType_MSSQL AuthenticationType() { return GetAuthenticationType(siAuthenticationType); }
    void setAuthenticationType(libkorInterface::TCMAuthType_MSSQL value) { SetAuthenticationType(siAuthenticationType, value); }
    QString AuthSource() { return GetStringSetting(siAuthSource); }
    void setAuthSource(const QString &value) { SetStringSetting(siAuthSource, value); }
    libkorInterface::TCMAuthMechanism_MONGODB AuthMechanism() { return GetAuthMechanism(siAuthMechanism); }
    void setAuthMechanism(libkorInterface::TCMAuthMechanism_MONGODB value) { SetAuthMechanism(siAuthMechanism, value); }
    libkorInterface::TCMConnMethod_MONGODB ConnMethod() { return GetConnMethod(siConnMethod); }
    // Passes siConnMethod, MongoDB's setting. ConnectionMode, whose name is close, is Oracle's and
    // has another index and another enumeration.
    void setConnMethod(libkorInterface::TCMConnMethod_MONGODB value) { SetConnMethod(siConnMethod, value); }
    bool UseSRVRecord() { return GetBoolSetting(siUseSRVRecord); }
    void setUseSRVRecord(bool value) { SetBoolSetting(siUseSRVRecord, value); }
    bool RetryReads() { return GetBoolSetting(siRetryReads); }
    void setRetryReads(bool value) { SetBoolSetting(siRetryReads, value); }
    bool RetryWrites() { return GetBoolSetting(siRetryWrites); }
    void setRetryWrites(bool value) { SetBoolSetting(siRetryWrites, value); }
    libkorInterface::TCMReadPreference_MONGODB ReadPreference() { return GetReadPreference(siReadPreference); }
    void setReadPreference(libkorInterface::TCMReadPreference_MONGODB value) { SetReadPreference(siReadPreference, value); }
    QString Domain() { return GetStringSetting(siDomain); }
    void setDomain(const QString &value) { SetStringSetting(siDomain, value); }
    bool UseEncryption() { return GetBoolSetting(siUseEncryption); }
    void setUseEncryption(bool value) { SetBoolSetting(siUseEncryption, value); }
    QString NativeClientDriver() { return GetStringSetting(siNativeClientDriver); }
    void setNativeClientDriver(const QString &value) { SetStringSetting(siNativeClientDriver, value); }
    bool PortSpecified() { return GetBoolSetting(siPortSpecified); }
    // Has to be written on its own; setPort does not do it.
    void setPortSpecified(bool value) { SetBoolSetting(siPortSpecified, value); }
    libkorInterface::TCMConfigMethod_ODBC ConfigMethod() { return GetConfigMethod(siConfigMethod); }
    void setConfigMethod(libkorInterface::TCMConfigMethod_ODBC value) { SetConfigMethod(siConfigMethod, value); }
    QString ConnectionString() { return GetStringSetting(siConnectionString); }
    void setConnectionString(const QString &value) { SetStringSetting(siConnectionString, value); }
    QString DataSourceName() { return GetStringSetting(siDataSourceName); }
    void setDataSourceName(const QString &value) { SetStringSetting(siDataSourceName, value); }
    QString ConnectionRole_SNOWFLAKE() { return GetStringSetting(siConnectionRole_SNOWFLAKE); }
    // Takes the role as text under its own index, where setConnectionRole takes an Oracle
    // enumerator.
    void setConnectionRole_SNOWFLAKE(const QString &value) { SetStringSetting(siConnectionRole_SNOWFLAKE, value); }
    QString WarehouseName() { return GetStringSetting(siWarehouseName); }
    void setWarehouseName(const QString &value) { SetStringSetting(siWarehouseName, value); }
    QString NativeSSOUrl() { return GetStringSetting(siNativeSSOUrl); }
    void setNativeSSOUrl(const QString &value) { SetStringSetting(siNativeSSOUrl, value); }
    bool UseMFAPasscode() { return GetBoolSetting(siUseMFAPasscode); }
    void setUseMFAPasscode(bool value) { SetBoolSetting(siUseMFAPasscode, value); }
    libkorInterface::TCMConnectionType_REDIS RedisConnectionType() { return GetRedisConnectionType(siRedisConnectionType); }
    void setRedisConnectionType(libkorInterface::TCMConnectionType_REDIS value) { SetRedisConnectionType(siRedisConnectionType, value); }
    libkorInterface::TCMConnectionRole_REDIS RedisConnectionRole() { return GetRedisConnectionRole(siRedisConnectionRole); }
    void setRedisConnectionRole(libkorInterface::TCMConnectionRole_REDIS value) { SetRedisConnectionRole(siRedisConnectionRole, value); }
    // Shares GetEnumSetting with AuthenticationMode() and differs in the index alone, so the
    // sign-in to the Sentinels and the sign-in to the Redis server can have different modes.
    libkorInterface::TCMServerAuthenticationMode_REDIS SentinelAuthenticationMode() { return GetEnumSetting(siSentinelAuthenticationMode); }
    void setSentinelAuthenticationMode(libkorInterface::TCMServerAuthenticationMode_REDIS value) { SetEnumSetting(siSentinelAuthenticationMode, value); }
    QString SentinelUsername() { return GetStringSetting(siSentinelUsername); }
    void setSentinelUsername(const QString &value) { SetStringSetting(siSentinelUsername, value); }
    QString SentinelPassword() { return GetSentinelPassword(siSentinelPassword); }
    // Written encrypted through SetSentinelPassword. It is independent of setPassword: the two
    // secrets have different indexes and bindings.
    void setSentinelPassword(const QString &value) { SetSentinelPassword(siSentinelPassword, value); }
    bool SentinelSavePassword() { return GetBoolSetting(siSentinelSavePassword); }
    void setSentinelSavePassword(bool value) { SetBoolSetting(siSentinelSavePassword, value); }
    // The single main host, read as an ordinary setting. It is not an element of the list that
    // GetSentinelAddressAtIndex reads.
    QString SentinelHostnameMain() { return GetStringSetting(siSentinelHostnameMain); }
    void setSentinelHostnameMain(const QString &value) { SetStringSetting(siSentinelHostnameMain, value); }
    quint32 SentinelPortMain() { return GetUIntSetting(siSentinelPortMain); }
    void setSentinelPortMain(quint32 value) { SetUIntSetting(siSentinelPortMain, value); }
    bool SentinelUseSSL() { return GetBoolSetting(siSentinelUseSSL); }
    void setSentinelUseSSL(bool value) { SetBoolSetting(siSentinelUseSSL, value); }
    QString SentinelMasterName() { return GetStringSetting(siSentinelMasterName); }
    void setSentinelMasterName(const QString &value) { SetStringSetting(siSentinelMasterName, value); }
    libkorInterface::TCMHostTypePreference_PGSQL PGSQLHostTypePreference() { return GetPGSQLHostTypePreference(siPGSQLHostTypePreference); }
    void setPGSQLHostTypePreference(libkorInterface::TCMHostTypePreference_PGSQL value) { SetPGSQLHostTypePreference(siPGSQLHostTypePreference, value); }
    QString CipherName() { return GetStringSetting(siCipherName); }
    void setCipherName(const QString &value) { SetStringSetting(siCipherName, value); }
    // Signed, unlike most numeric settings here, so it goes through the int accessors; reading it
    // through the unsigned ones would turn a negative number into a very large one.
    qint32 CipherLegacyPageSize() { return GetIntSetting(siCipherLegacyPageSize); }
    void setCipherLegacyPageSize(qint32 value) { SetIntSetting(siCipherLegacyPageSize, value); }
    // ---- Sub-objects: core handles owned by the settings' core object; nil
    // when the system has none.
    void *GetHTTPTunnel();
    // The handle belongs to the settings' core object, so the caller must not free it and must not
    // use it after that object is gone. Test it for nil before use, since a system without SSH
    // tunnels has none. TCMSSHTunnel is the class that knows its property numbers.
    void *GetSSHTunnel();
    void *GetSSL();
    void *GetCompatibility();
    // The same kind of options as GetSSL gives, and TCMSSL serves for both, but a separate object:
    // a change to one does not reach the other.
    void *GetSentinelSSL();
    // The short names keep nothing: each call asks the Get method again. Fetch the handle once and
    // reuse it when several options are read in a row.
    void *HTTPTunnel() { return GetHTTPTunnel(); }
    void *SSHTunnel() { return GetSSHTunnel(); }
    void *SSL() { return GetSSL(); }
    void *Compatibility() { return GetCompatibility(); }
    void *SentinelSSL() { return GetSentinelSSL(); }

    // ---- Object lists: custom databases, members, attached databases. An
    // add makes a new entry at the end of the list and gives its handle; a
    // remove hands the entry to the core library for later disposal, so the
    // entries behind it move down one index. Nil, 0 or nothing while the
    // system has no such list.
    quint32 GetCustomDatabaseCount();
    // An index holds only until the next remove. Removing the entry at index 1 moves the one at 2
    // to 1, so a loop that removes entries while counting upward skips one each time; go from the
    // last index down instead.
    void *GetCustomDatabases(qint32 index);
    // The new entry is in the list as soon as this returns; there is no separate commit step in
    // this class, so fill in its name and options through the handle. Nil has to be checked first,
    // as it is the answer when the system has no such list.
    virtual void *AddCustomDatabase();
    // Takes the core handle that AddCustomDatabase or GetCustomDatabases gave, not a model object.
    // Treat the handle as finished after the call, because the core library may dispose of the
    // entry at any later time.
    virtual void RemoveCustomDatabase(void *AObject);
    quint32 GetMemberListCount();
    void *GetMemberEntry(qint32 index);
    // Works as AddCustomDatabase does, on the member list; the handle is for a
    // TCMServerSettingsMemberEntry. The add and remove methods are virtual, the counts and the
    // reads by index are not.
    virtual void *AddMemberEntry();
    virtual void RemoveMemberEntry(void *AObject);
    quint32 GetAttachedDatabaseCount();
    // The handle is for a TCMServerSettingsAttachedDbEntry. The parameter is signed while the
    // count is unsigned, so convert the count before comparing the two.
    void *GetAttachedDatabases(qint32 index);
    virtual void *AddAttachedDatabase();
    virtual void RemoveAttachedDatabase(void *AObject);
    // Unsigned, and 0 for an empty list or a system without one. Computing count - 1 on 0 wraps to
    // 4294967295, so a loop from the last index down must convert the count to a signed number
    // first.
    quint32 CustomDatabaseCount() { return GetCustomDatabaseCount(); }
    quint32 MemberListCount() { return GetMemberListCount(); }
    quint32 AttachedDatabaseCount() { return GetAttachedDatabaseCount(); }

    // ---- Redis Sentinel addresses: two parallel lists, host names and
    // ports, element i of both being one address. Saving is a clear followed
    // by one add per address; reading back gives them in the order added.
    quint32 GetSentinelAddressCount();
    // Counts addresses, not list elements: a host and its port make one. The count is 0 after
    // ClearSentinelAddressList and grows by one with each address added.
    quint32 SentinelAddressCount() { return GetSentinelAddressCount(); }
    // (host, port); ("", 0) when the host list is not bound, port 0 when the
    // port list is not.
    QPair<QString, quint32> GetSentinelAddressAtIndex(qint32 index);
    // Puts the host at the end of one list and the port at the end of the other. Adding (a, 1) and
    // then (b, 2) gives the hosts a, b and the ports 1, 2, so the second address reads back as (b,
    // 2). Writing to one of the lists alone would pair every later host with the wrong port.
    virtual void AddSentinelAddress(const QString &AHost, quint32 APort);
    // Empties the host names and the ports together, so that the i-th host
    // and the i-th port stay one address after the adds that follow.
    virtual void ClearSentinelAddressList();

    // The TCMBase caches, then the cloud metadata (the same numbers on every
    // system).
    void fetchProperties() override;
    // Settings objects in natural order of their names; 0 against any other
    // object.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

    // The UTF-8 bytes of a connection text and back.
    static QByteArray ConnInfoToAnsi(const QString &Value);
    // Both directions use UTF-8, whatever the Ansi in the names suggests, so bytes in a local code
    // page must not be passed in. Lengths differ between the two forms: é is one character in the
    // QString and two bytes in the array.
    static QString AnsiToConnInfo(const QByteArray &Value);

    // The binding fields in binding order: the named settings by setting
    // index, then the sub-objects and lists.
    using TBinding = qint32 TCMServerSettings::*;
    // 86 settings, 5 sub-objects, 3 object lists and the 2 Sentinel address lists make 96. It has
    // to grow with SettingCount: a new setting raises both.
    static constexpr qint32 BindingCount = 96;
    // Each element points to a member, not to a value, so one table serves every object: with
    // settings as a pointer to the object, settings->*Bindings[2] is its FPortPropertyIndex. Slots
    // 0 to 85 match SettingIndex, slot 86 is FHTTPTunnelPropertyIndex and slot 95
    // FSentinelPortsPropertyIndex. The table is public, so code that uses it can reach fields that
    // are otherwise protected.
    static const TBinding Bindings[BindingCount];

protected:
    // The cloud caches are plain copies taken by fetchProperties. They are unrelated to the
    // settings, which are not cached, so a setting read is current while a cloud value is as old
    // as the last fetch.
    QString FCloudCreatedUser_Cache;
    QString FCloudModifiedUser_Cache;
    QString FCloudModifiedUserUUID_Cache;
    qint64 FCloudCreatedUnixTimestamp_Cache = 0;
    qint64 FCloudModifiedUnixTimestamp_Cache = 0;
    qint64 FCloudFileSizeInByte_Cache = 0;
    // True from the start, so that an object whose metadata has not been fetched is not taken for
    // one deleted on the server.
    bool FCloudExistInServer_Cache = true;
    QString FCloudObjectUUID_Cache;

    // The first of the 86 setting bindings, in the order of SettingIndex. Each holds a core
    // property number or -1. The value 0 is a valid property number, so a test for unbound must
    // compare with -1 and not with 0.
    qint32 FServiceProviderPropertyIndex = -1;
    qint32 FHostnamePropertyIndex = -1;
    // If a system gives the port property number 7, this field holds 7, and Port() passes siPort
    // (2), finds 7 here and reads core property 7. On a system that leaves it at -1, Port() gives
    // 0 and setPort does nothing.
    qint32 FPortPropertyIndex = -1;
    qint32 FAuthenticationModePropertyIndex = -1;
    qint32 FReplicaSetNamePropertyIndex = -1;
    qint32 FUsernamePropertyIndex = -1;
    qint32 FKerberosServiceNamePropertyIndex = -1;
    qint32 FX509SubjectNamePropertyIndex = -1;
    // The binding is an ordinary property number; nothing in it marks the property as secret. What
    // keeps the value encrypted is that the password accessors write it, and not the plain string
    // ones.
    qint32 FPasswordPropertyIndex = -1;
    qint32 FKerberosPrincipalPropertyIndex = -1;
    qint32 FSavePasswordPropertyIndex = -1;
    qint32 FIsAutoConnectPropertyIndex = -1;
    qint32 FClientDriverVersionPropertyIndex = -1;
    qint32 FClientCharacterSetPropertyIndex = -1;
    qint32 FClientDriverEncodingPropertyIndex = -1;
    qint32 FOracleCharsetIDPropertyIndex = -1;
    qint32 FEncodingPropertyIndex = -1;
    qint32 FUseCompressionPropertyIndex = -1;
    qint32 FUseKeepAlivePropertyIndex = -1;
    qint32 FKeepAliveIntervalPropertyIndex = -1;
    qint32 FUseConnectionTimeoutPropertyIndex = -1;
    qint32 FConnectionTimeoutPropertyIndex = -1;
    qint32 FUseReadTimeoutPropertyIndex = -1;
    qint32 FReadTimeoutPropertyIndex = -1;
    qint32 FUseWriteTimeoutPropertyIndex = -1;
    qint32 FWriteTimeoutPropertyIndex = -1;
    qint32 FUseExecutionTimeoutPropertyIndex = -1;
    qint32 FExecutionTimeoutPropertyIndex = -1;
    qint32 FUseServerSelectionTimeoutPropertyIndex = -1;
    qint32 FServerSelectionTimeoutPropertyIndex = -1;
    qint32 FUseSocketTimeoutPropertyIndex = -1;
    qint32 FSocketTimeoutPropertyIndex = -1;
    qint32 FTrustServerCertificatePropertyIndex = -1;
    qint32 FUseSocketFilePropertyIndex = -1;
    qint32 FSocketFilePropertyIndex = -1;
    qint32 FUseCustomDbListPropertyIndex = -1;
    qint32 FUseHTTPPropertyIndex = -1;
    qint32 FUseSSHPropertyIndex = -1;
    qint32 FUseSSLPropertyIndex = -1;
    qint32 FUseCompatibilityModePropertyIndex = -1;
    qint32 FSessionLimitPropertyIndex = -1;
    qint32 FConnectionParametersPropertyIndex = -1;
    qint32 FInitialSessionQueriesPropertyIndex = -1;
    qint32 FInitialDatabasePropertyIndex = -1;
    qint32 FDatabaseFilePropertyIndex = -1;
    qint32 FIsEncryptedPropertyIndex = -1;
    qint32 FSaveEncryptPasswordPropertyIndex = -1;
    qint32 FEncryptPasswordPropertyIndex = -1;
    qint32 FConnectionModePropertyIndex = -1;
    qint32 FServiceNameTypePropertyIndex = -1;
    qint32 FServiceNamePropertyIndex = -1;
    qint32 FTNSPropertyIndex = -1;
    // Oracle's role. FConnectionRole_SNOWFLAKEPropertyIndex and FRedisConnectionRolePropertyIndex
    // are bound apart from it, and their values have other types.
    qint32 FConnectionRolePropertyIndex = -1;
    qint32 FUseOSAuthenticationPropertyIndex = -1;
    qint32 FAuthenticationTypePropertyIndex = -1;
    qint32 FAuthSourcePropertyIndex = -1;
    qint32 FAuthMechanismPropertyIndex = -1;
    qint32 FConnMethodPropertyIndex = -1;
    qint32 FUseSRVRecordPropertyIndex = -1;
    qint32 FRetryReadsPropertyIndex = -1;
    qint32 FRetryWritesPropertyIndex = -1;
    qint32 FReadPreferencePropertyIndex = -1;
    qint32 FDomainPropertyIndex = -1;
    qint32 FUseEncryptionPropertyIndex = -1;
    qint32 FNativeClientDriverPropertyIndex = -1;
    qint32 FPortSpecifiedPropertyIndex = -1;
    qint32 FConfigMethodPropertyIndex = -1;
    qint32 FConnectionStringPropertyIndex = -1;
    qint32 FDataSourceNamePropertyIndex = -1;
    qint32 FConnectionRole_SNOWFLAKEPropertyIndex = -1;
    qint32 FWarehouseNamePropertyIndex = -1;
    qint32 FNativeSSOUrlPropertyIndex = -1;
    qint32 FUseMFAPasscodePropertyIndex = -1;
    qint32 FRedisConnectionTypePropertyIndex = -1;
    qint32 FRedisConnectionRolePropertyIndex = -1;
    qint32 FSentinelAuthenticationModePropertyIndex = -1;
    qint32 FSentinelUsernamePropertyIndex = -1;
    qint32 FSentinelPasswordPropertyIndex = -1;
    qint32 FSentinelSavePasswordPropertyIndex = -1;
    qint32 FSentinelHostnameMainPropertyIndex = -1;
    qint32 FSentinelPortMainPropertyIndex = -1;
    qint32 FSentinelUseSSLPropertyIndex = -1;
    qint32 FSentinelMasterNamePropertyIndex = -1;
    qint32 FPGSQLHostTypePreferencePropertyIndex = -1;
    qint32 FCipherNamePropertyIndex = -1;
    // The last setting binding, at position 85. A new setting's field goes between this one and
    // the tunnel binding that follows, which moves the ten bindings below up by one slot in
    // Bindings.
    qint32 FCipherLegacyPageSizePropertyIndex = -1;
    // From here on the bindings have no SettingIndex, and GetPropertyIndex answers -1 for their
    // positions (86 and up). The class's own methods use these fields directly, as the property
    // that subObject, addEntry and removeEntry take.
    qint32 FHTTPTunnelPropertyIndex = -1;
    qint32 FSSHTunnelPropertyIndex = -1;
    qint32 FSSLPropertyIndex = -1;
    qint32 FCompatibilityPropertyIndex = -1;
    qint32 FSentinelSSLPropertyIndex = -1;
    // The three list bindings are independent, so a system can have one list and not the others.
    // While one is -1, its count is 0, reads and adds give nil, and removes do nothing.
    qint32 FCustomDbListPropertyIndex = -1;
    qint32 FMemberListPropertyIndex = -1;
    qint32 FAttachedDbListPropertyIndex = -1;
    // Bound together with FSentinelPortsPropertyIndex on a system with Sentinels. The host list
    // decides: if this is -1 an address reads as an empty host and port 0, whatever the port
    // binding holds.
    qint32 FSentinelHostnamesPropertyIndex = -1;
    // When this alone is -1 the hosts still read back, each with port 0.
    qint32 FSentinelPortsPropertyIndex = -1;
private:
    // The binding fields are protected and the helpers private; the friendship lets the binder
    // class reach them without public setters that other code could use to rebind a live object.
    friend class TCMServerSettingsBinder;
    // Gives the stored number of an enumeration setting before it has a type. All typed getters
    // come through here, so this is the one place where reading an enumeration can be changed for
    // all of them.
    qint32 enumSetting(qint32 index);
    // The cast checks nothing: a stored number that E has no enumerator for comes through as it
    // is. A switch over the result therefore needs a default branch. As a template used by the
    // inline getters above, it has to stay in the header.
    template <typename E> E enumSettingAs(qint32 index) { return static_cast<E>(enumSetting(index)); }
    // The one way in for all typed enumeration setters; it takes a setting index, as enumSetting
    // does.
    void setEnumSetting(qint32 index, qint32 value);
    // A secret by setting index: read in the clear, written encrypted.
    QString readSecret(qint32 index);
    // Takes a setting index, so it serves the three mapped secrets. The tunnels, the SSL options
    // and the attached databases have secrets too, but under fixed property numbers in their own
    // classes.
    void writeSecret(qint32 index, const QString &value);
    // Takes a property number, that is the content of a binding such as FSSLPropertyIndex, and not
    // a position in the binding order. Passing a SettingIndex here would compile and reach some
    // unrelated property.
    void *subObject(qint32 property);
    // The type says which kind of core object the new entry is and must suit the list that
    // property names. Like subObject, it takes the content of a binding field, here that of one of
    // the three object lists.
    void *addEntry(qint32 property, libkorInterface::TCMObjectType type);
    // Must be given the binding of the list that holds the entry; an entry handle does not show
    // which of the three lists it came from.
    void removeEntry(qint32 property, void *entry);
};

// ---- Sub-objects of the settings

class TCMSSHTunnel : public TCMBase {
public:
    // These are the core library's own numbers, the same on every system, so there is no binding
    // and no unbound case as in TCMServerSettings. The values are written out because they must
    // not move: a new property takes the next free number.
    enum Property : qint32 {
        HostProperty = 0,
        PortProperty = 1,
        UsernameProperty = 2,
        AuthenticationMethodProperty = 3,
        // A secret, as is PassphraseProperty. Write them through SetPassword and SetPassphrase and
        // not with SetStringProp and the number.
        PasswordProperty = 4,
        SavePasswordProperty = 5,
        PassphraseProperty = 6,
        SavePassphraseProperty = 7,
        PkeyPathProperty = 8,
    };
    QString Host() { return GetStringProp(HostProperty); }
    // The plain options go straight to the property number through the TCMBase accessors, with no
    // mapping step between. The object must therefore be working on the core handle of an SSH
    // tunnel before any of them is called.
    void setHost(const QString &value) { SetStringProp(HostProperty, value); }
    quint32 Port() { return GetUIntProp(PortProperty); }
    void setPort(quint32 value) { SetUIntProp(PortProperty, value); }
    QString Username() { return GetStringProp(UsernameProperty); }
    void setUsername(const QString &value) { SetStringProp(UsernameProperty, value); }
    libkorInterface::TCMSSHAuthMethod GetAuthenticationMethod();
    // Stores the method and leaves the password, the pass phrase and the key path as separate
    // properties, each with its own setter.
    void SetAuthenticationMethod(libkorInterface::TCMSSHAuthMethod value);
    QString GetPassword();
    void SetPassword(const QString &value);
    bool SavePassword() { return GetBoolProp(SavePasswordProperty); }
    // Separate from SavePassphrase: the password and the pass phrase each have their own flag, and
    // writing one flag does not alter the other.
    void setSavePassword(bool value) { SetBoolProp(SavePasswordProperty, value); }
    QString GetPassphrase();
    void SetPassphrase(const QString &value);
    bool SavePassphrase() { return GetBoolProp(SavePassphraseProperty); }
    void setSavePassphrase(bool value) { SetBoolProp(SavePassphraseProperty, value); }
    QString PkeyPath() { return GetStringProp(PkeyPathProperty); }
    void setPkeyPath(const QString &value) { SetStringProp(PkeyPathProperty, value); }
};

// Holds two sets of credentials, one for the tunnel (Username, Password) and one for the proxy
// (ProxyUsername, ProxyPassword), each with its own save flag. Three of its texts are secrets:
// Password, Passphrase and ProxyPassword.
class TCMHTTPTunnel : public TCMBase {
public:
    // The property names repeat those of TCMSSHTunnel but the numbers are this class's own:
    // UsernameProperty is 3 here and 2 there, PassphraseProperty 10 here and 6 there. Qualify them
    // with the right class when using them from outside.
    enum Property : qint32 {
        URLProperty = 0,
        EncodeBase64Property = 1,
        UsePasswordAuthProperty = 2,
        UsernameProperty = 3,
        PasswordProperty = 4,
        SavePasswordProperty = 5,
        UseCAProperty = 6,
        ClientKeyProperty = 7,
        ClientCertProperty = 8,
        CACertProperty = 9,
        PassphraseProperty = 10,
        UseProxyProperty = 11,
        HostProperty = 12,
        PortProperty = 13,
        ProxyUsernameProperty = 14,
        ProxyPasswordProperty = 15,
        SaveProxyPasswordProperty = 16,
    };
    QString URL() { return GetStringProp(URLProperty); }
    // Stored as given, with no check in this method that the text is a well-formed address.
    void setURL(const QString &value) { SetStringProp(URLProperty, value); }
    bool EncodeBase64() { return GetBoolProp(EncodeBase64Property); }
    void setEncodeBase64(bool value) { SetBoolProp(EncodeBase64Property, value); }
    bool UsePasswordAuth() { return GetBoolProp(UsePasswordAuthProperty); }
    void setUsePasswordAuth(bool value) { SetBoolProp(UsePasswordAuthProperty, value); }
    QString Username() { return GetStringProp(UsernameProperty); }
    void setUsername(const QString &value) { SetStringProp(UsernameProperty, value); }
    QString Password() { return GetStringProp(PasswordProperty); }
    // Reading needs no special step, so Password() is a plain string read, but the write has to go
    // through the encrypting writer and is kept apart from the one-line setters. SetPassphrase and
    // SetProxyPassword follow the same pattern.
    void SetPassword(const QString &value);
    bool SavePassword() { return GetBoolProp(SavePasswordProperty); }
    void setSavePassword(bool value) { SetBoolProp(SavePasswordProperty, value); }
    bool UseCA() { return GetBoolProp(UseCAProperty); }
    void setUseCA(bool value) { SetBoolProp(UseCAProperty, value); }
    QString ClientKey() { return GetStringProp(ClientKeyProperty); }
    void setClientKey(const QString &value) { SetStringProp(ClientKeyProperty, value); }
    QString ClientCert() { return GetStringProp(ClientCertProperty); }
    void setClientCert(const QString &value) { SetStringProp(ClientCertProperty, value); }
    QString CACert() { return GetStringProp(CACertProperty); }
    void setCACert(const QString &value) { SetStringProp(CACertProperty, value); }
    QString Passphrase() { return GetStringProp(PassphraseProperty); }
    void SetPassphrase(const QString &value);
    bool UseProxy() { return GetBoolProp(UseProxyProperty); }
    // Writes the switch alone; the proxy's host, port and credentials stay stored when it is
    // turned off and apply again when it is turned on.
    void setUseProxy(bool value) { SetBoolProp(UseProxyProperty, value); }
    QString Host() { return GetStringProp(HostProperty); }
    void setHost(const QString &value) { SetStringProp(HostProperty, value); }
    quint32 Port() { return GetUIntProp(PortProperty); }
    void setPort(quint32 value) { SetUIntProp(PortProperty, value); }
    QString ProxyUsername() { return GetStringProp(ProxyUsernameProperty); }
    void setProxyUsername(const QString &value) { SetStringProp(ProxyUsernameProperty, value); }
    QString ProxyPassword() { return GetStringProp(ProxyPasswordProperty); }
    // The proxy's own secret, at number 15. SetPassword writes number 4, so the two do not
    // overwrite each other.
    void SetProxyPassword(const QString &value);
    bool SaveProxyPassword() { return GetBoolProp(SaveProxyPasswordProperty); }
    void setSaveProxyPassword(bool value) { SetBoolProp(SaveProxyPasswordProperty, value); }
};

// The SSL options of a connection (and of the link to Redis Sentinels).
class TCMSSL : public TCMBase {
public:
    // Fixed core numbers, shared by the connection's SSL object and the Sentinel one. The
    // enumeration is local to the class: ClientKeyPasswordProperty is 3 here, a number that means
    // something else in the tunnel classes.
    enum Property : qint32 {
        UseAuthenticationProperty = 0,
        ClientKeyFileProperty = 1,
        ClientCertFileProperty = 2,
        ClientKeyPasswordProperty = 3,
        SaveClientKeyPasswordProperty = 4,
        CAProperty = 5,
        CipherProperty = 6,
        VerifyCANameProperty = 7,
        WeakCertValidationProperty = 8,
        AllowInvalidHostNameProperty = 9,
        RootCertProperty = 10,
        CRLFileProperty = 11,
        ModeProperty = 12,
        ServerNameIndicationProperty = 13,
    };
    bool UseAuthentication() { return GetBoolProp(UseAuthenticationProperty); }
    void setUseAuthentication(bool value) { SetBoolProp(UseAuthenticationProperty, value); }
    QString ClientKeyFile() { return GetStringProp(ClientKeyFileProperty); }
    void setClientKeyFile(const QString &value) { SetStringProp(ClientKeyFileProperty, value); }
    QString ClientCertFile() { return GetStringProp(ClientCertFileProperty); }
    void setClientCertFile(const QString &value) { SetStringProp(ClientCertFileProperty, value); }
    // A secret like the others: read in the clear, written encrypted.
    QString ClientKeyPassword() { return GetStringProp(ClientKeyPasswordProperty); }
    // Keeps the small first letter of a plain setter but is not one: it writes encrypted, which is
    // why its body is not a SetStringProp line like its neighbours.
    void setClientKeyPassword(const QString &value);
    bool SaveClientKeyPassword() { return GetBoolProp(SaveClientKeyPasswordProperty); }
    void setSaveClientKeyPassword(bool value) { SetBoolProp(SaveClientKeyPasswordProperty, value); }
    QString CA() { return GetStringProp(CAProperty); }
    void setCA(const QString &value) { SetStringProp(CAProperty, value); }
    QString Cipher() { return GetStringProp(CipherProperty); }
    void setCipher(const QString &value) { SetStringProp(CipherProperty, value); }
    // The certificate checks. A new settings object has them on (the core
    // library makes it so); only the user's own choice in the connection's
    // settings turns them off.
    bool VerifyCAName() { return GetBoolProp(VerifyCANameProperty); }
    // The three options here are separate flags, and writing one leaves the others unchanged. Code
    // that copies or resets SSL options has to handle each of them, or a check may end up in a
    // state the user did not choose.
    void setVerifyCAName(bool value) { SetBoolProp(VerifyCANameProperty, value); }
    bool WeakCertValidation() { return GetBoolProp(WeakCertValidationProperty); }
    void setWeakCertValidation(bool value) { SetBoolProp(WeakCertValidationProperty, value); }
    bool AllowInvalidHostName() { return GetBoolProp(AllowInvalidHostNameProperty); }
    void setAllowInvalidHostName(bool value) { SetBoolProp(AllowInvalidHostNameProperty, value); }
    QString RootCert() { return GetStringProp(RootCertProperty); }
    void setRootCert(const QString &value) { SetStringProp(RootCertProperty, value); }
    QString CRLFile() { return GetStringProp(CRLFileProperty); }
    void setCRLFile(const QString &value) { SetStringProp(CRLFileProperty, value); }
    QString Mode() { return GetStringProp(ModeProperty); }
    // Free text, not an enumeration, and passed on unchanged, so a misspelt mode is not caught by
    // the compiler or by this setter.
    void setMode(const QString &value) { SetStringProp(ModeProperty, value); }
    QString ServerNameIndication() { return GetStringProp(ServerNameIndicationProperty); }
    void setServerNameIndication(const QString &value) { SetStringProp(ServerNameIndicationProperty, value); }
};

// A member of a MongoDB replica set or sharded cluster, or a host of a
// multi-host PostgreSQL connection.
class TCMServerSettingsMemberEntry : public TCMBase {
public:
    // Status and State are two different properties: number 2 is an enumeration and number 3 a
    // text. Setting one does not bring the other up to date.
    enum Property : qint32 { HostnameProperty = 0, PortProperty = 1, StatusProperty = 2, StateProperty = 3 };
    QString Hostname() { return GetStringProp(HostnameProperty); }
    void setHostname(const QString &value) { SetStringProp(HostnameProperty, value); }
    quint32 Port() { return GetUIntProp(PortProperty); }
    void setPort(quint32 value) { SetUIntProp(PortProperty, value); }
    libkorInterface::TCMServerSettingsMemberStatus GetStatus();
    // Stores the status as its number under StatusProperty; the text in State has its own setter.
    void SetStatus(libkorInterface::TCMServerSettingsMemberStatus value);
    QString State() { return GetStringProp(StateProperty); }
    void setState(const QString &value) { SetStringProp(StateProperty, value); }
};

// A database of the custom database list; Name is the database's name.
class TCMServerSettingsCustomDbEntry : public TCMBase {
public:
    enum Property : qint32 { NameProperty = 0, AutoOpenProperty = 1 };
    // The entry's name sits at number 0 and has no accessor in this class; it is read and written
    // as the Name that TCMBase gives to every model object.
    TCMServerSettingsCustomDbEntry();
    // Open this database when the connection opens.
    bool AutoOpen() { return GetBoolProp(AutoOpenProperty); }
    void setAutoOpen(bool value) { SetBoolProp(AutoOpenProperty, value); }
};

// A database file attached to an SQLite connection; Name is the name it is
// attached under.
class TCMServerSettingsAttachedDbEntry : public TCMBase {
public:
    // Number 0 is the name in both entry classes, but the rest differ: 1 is the AutoOpen flag in a
    // custom database entry and the path here. An object of one class must not be put over a
    // handle of the other.
    enum Property : qint32 { NameProperty = 0, PathProperty = 1, IsEncryptedProperty = 2, EncryptPasswordProperty = 3 };
    TCMServerSettingsAttachedDbEntry();
    QString Path() { return GetStringProp(PathProperty); }
    void setPath(const QString &value) { SetStringProp(PathProperty, value); }
    bool IsEncrypted() { return GetBoolProp(IsEncryptedProperty); }
    // The flag and the password are separate properties. Clearing the flag does not erase a stored
    // password, so write an empty password as well when it should go.
    void setIsEncrypted(bool value) { SetBoolProp(IsEncryptedProperty, value); }
    // Read in the clear, written encrypted.
    QString EncryptPassword() { return GetStringProp(EncryptPasswordProperty); }
    // The password of this attached file, apart from the connection's own EncryptPassword, which
    // is a mapped setting of TCMServerSettings. It is written with the encrypting writer, so do
    // not replace it with a SetStringProp call.
    void setEncryptPassword(const QString &value);
};
