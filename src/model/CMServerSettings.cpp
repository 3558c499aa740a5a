/*
 * Connection settings of all systems go through one class that knows each setting by an index and
 * looks up the property number bound to it. Scalar settings pass from the index through
 * GetPropertyIndex to a read or write call, while sub-objects and lists use their bound number
 * directly. A negative number marks a property as not bound, and several methods test for it
 * before they touch the core. Secrets have their own path, which writes with writeEncryptedString.
 * The small classes at the end do the same work for tunnels, SSL and list entries on fixed
 * numbers.
 */
#include "CMServerSettings.h"

#include "CodePage.h"
#include "ZelmoraRoutines_Strings.h"

// Maps a setting index to the field that holds its property number, so the order here must match
// the order of the index constants. Position 2, for example, holds the port's field, and asking
// for index 2 returns whatever number that field contains. Swapping two rows still compiles but
// makes two settings trade places. Too many rows do not compile, whereas too few leave null member
// pointers at the end, which must not be dereferenced.
const TCMServerSettings::TBinding TCMServerSettings::Bindings[TCMServerSettings::BindingCount] = {
    &TCMServerSettings::FServiceProviderPropertyIndex,
    &TCMServerSettings::FHostnamePropertyIndex,
    &TCMServerSettings::FPortPropertyIndex,
    &TCMServerSettings::FAuthenticationModePropertyIndex,
    &TCMServerSettings::FReplicaSetNamePropertyIndex,
    &TCMServerSettings::FUsernamePropertyIndex,
    &TCMServerSettings::FKerberosServiceNamePropertyIndex,
    &TCMServerSettings::FX509SubjectNamePropertyIndex,
    &TCMServerSettings::FPasswordPropertyIndex,
    &TCMServerSettings::FKerberosPrincipalPropertyIndex,
    &TCMServerSettings::FSavePasswordPropertyIndex,
    &TCMServerSettings::FIsAutoConnectPropertyIndex,
    &TCMServerSettings::FClientDriverVersionPropertyIndex,
    &TCMServerSettings::FClientCharacterSetPropertyIndex,
    &TCMServerSettings::FClientDriverEncodingPropertyIndex,
    &TCMServerSettings::FOracleCharsetIDPropertyIndex,
    &TCMServerSettings::FEncodingPropertyIndex,
    &TCMServerSettings::FUseCompressionPropertyIndex,
    &TCMServerSettings::FUseKeepAlivePropertyIndex,
    &TCMServerSettings::FKeepAliveIntervalPropertyIndex,
    &TCMServerSettings::FUseConnectionTimeoutPropertyIndex,
    &TCMServerSettings::FConnectionTimeoutPropertyIndex,
    &TCMServerSettings::FUseReadTimeoutPropertyIndex,
    &TCMServerSettings::FReadTimeoutPropertyIndex,
    &TCMServerSettings::FUseWriteTimeoutPropertyIndex,
    &TCMServerSettings::FWriteTimeoutPropertyIndex,
    &TCMServerSettings::FUseExecutionTimeoutPropertyIndex,
    &TCMServerSettings::FExecutionTimeoutPropertyIndex,
    &TCMServerSettings::FUseServerSelectionTimeoutPropertyIndex,
    &TCMServerSettings::FServerSelectionTimeoutPropertyIndex,
    &TCMServerSettings::FUseSocketTimeoutPropertyIndex,
    &TCMServerSettings::FSocketTimeoutPropertyIndex,
    &TCMServerSettings::FTrustServerCertificatePropertyIndex,
    &TCMServerSettings::FUseSocketFilePropertyIndex,
    &TCMServerSettings::FSocketFilePropertyIndex,
    &TCMServerSettings::FUseCustomDbListPropertyIndex,
    &TCMServerSettings::FUseHTTPPropertyIndex,
    &TCMServerSettings::FUseSSHPropertyIndex,
    &TCMServerSettings::FUseSSLPropertyIndex,
    &TCMServerSettings::FUseCompatibilityModePropertyIndex,
    &TCMServerSettings::FSessionLimitPropertyIndex,
    &TCMServerSettings::FConnectionParametersPropertyIndex,
    &TCMServerSettings::FInitialSessionQueriesPropertyIndex,
    &TCMServerSettings::FInitialDatabasePropertyIndex,
    &TCMServerSettings::FDatabaseFilePropertyIndex,
    &TCMServerSettings::FIsEncryptedPropertyIndex,
    &TCMServerSettings::FSaveEncryptPasswordPropertyIndex,
    &TCMServerSettings::FEncryptPasswordPropertyIndex,
    &TCMServerSettings::FConnectionModePropertyIndex,
    &TCMServerSettings::FServiceNameTypePropertyIndex,
    &TCMServerSettings::FServiceNamePropertyIndex,
    &TCMServerSettings::FTNSPropertyIndex,
    &TCMServerSettings::FConnectionRolePropertyIndex,
    &TCMServerSettings::FUseOSAuthenticationPropertyIndex,
    &TCMServerSettings::FAuthenticationTypePropertyIndex,
    &TCMServerSettings::FAuthSourcePropertyIndex,
    &TCMServerSettings::FAuthMechanismPropertyIndex,
    &TCMServerSettings::FConnMethodPropertyIndex,
    &TCMServerSettings::FUseSRVRecordPropertyIndex,
    &TCMServerSettings::FRetryReadsPropertyIndex,
    &TCMServerSettings::FRetryWritesPropertyIndex,
    &TCMServerSettings::FReadPreferencePropertyIndex,
    &TCMServerSettings::FDomainPropertyIndex,
    &TCMServerSettings::FUseEncryptionPropertyIndex,
    &TCMServerSettings::FNativeClientDriverPropertyIndex,
    &TCMServerSettings::FPortSpecifiedPropertyIndex,
    &TCMServerSettings::FConfigMethodPropertyIndex,
    &TCMServerSettings::FConnectionStringPropertyIndex,
    &TCMServerSettings::FDataSourceNamePropertyIndex,
    &TCMServerSettings::FConnectionRole_SNOWFLAKEPropertyIndex,
    &TCMServerSettings::FWarehouseNamePropertyIndex,
    &TCMServerSettings::FNativeSSOUrlPropertyIndex,
    &TCMServerSettings::FUseMFAPasscodePropertyIndex,
    &TCMServerSettings::FRedisConnectionTypePropertyIndex,
    &TCMServerSettings::FRedisConnectionRolePropertyIndex,
    &TCMServerSettings::FSentinelAuthenticationModePropertyIndex,
    &TCMServerSettings::FSentinelUsernamePropertyIndex,
    &TCMServerSettings::FSentinelPasswordPropertyIndex,
    &TCMServerSettings::FSentinelSavePasswordPropertyIndex,
    &TCMServerSettings::FSentinelHostnameMainPropertyIndex,
    &TCMServerSettings::FSentinelPortMainPropertyIndex,
    &TCMServerSettings::FSentinelUseSSLPropertyIndex,
    &TCMServerSettings::FSentinelMasterNamePropertyIndex,
    &TCMServerSettings::FPGSQLHostTypePreferencePropertyIndex,
    &TCMServerSettings::FCipherNamePropertyIndex,
    &TCMServerSettings::FCipherLegacyPageSizePropertyIndex,
    &TCMServerSettings::FHTTPTunnelPropertyIndex,
    &TCMServerSettings::FSSHTunnelPropertyIndex,
    &TCMServerSettings::FSSLPropertyIndex,
    &TCMServerSettings::FCompatibilityPropertyIndex,
    &TCMServerSettings::FSentinelSSLPropertyIndex,
    &TCMServerSettings::FCustomDbListPropertyIndex,
    &TCMServerSettings::FMemberListPropertyIndex,
    &TCMServerSettings::FAttachedDbListPropertyIndex,
    &TCMServerSettings::FSentinelHostnamesPropertyIndex,
    &TCMServerSettings::FSentinelPortsPropertyIndex,
};

// Binds only the numbers for names and cloud state; the fields listed in Bindings are not touched
// here. The numbers belong to settings objects and differ from those of a connection: 16 is the
// cloud sync state here, while in most rows of ServerBindingsTable it is the cloud flag and 27 the
// sync state.
TCMServerSettings::TCMServerSettings()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FIsCloudObjectPropertyIndex = 5;
    FCloudSyncStatusPropertyIndex = 16;
}

TCMServerSettings::~TCMServerSettings() = default;

// Turns a setting index into the property number of this object's system. The entry is a pointer
// to a member, so the one static table serves every object while the number comes from the
// object's own field.
qint32 TCMServerSettings::GetPropertyIndex(qint32 index) const
{
    // The test uses SettingCount although the array is sized by BindingCount, so SettingCount must
    // never exceed BindingCount. The lower bound matters too, because a negative index would read
    // before the array.
    if (index >= 0 && index < SettingCount)
        return this->*Bindings[index];
    // An index outside the settings range, negative ones included, is left to the base class to
    // resolve.
    return TCMBase::GetPropertyIndex(index);
}

// ---- Settings by index

QString TCMServerSettings::GetStringSetting(qint32 index) { return GetMappedStringProp(index); }
// These accessors hand over the setting index itself, not a property number. Passing an already
// translated number would select a different setting.
void TCMServerSettings::SetStringSetting(qint32 index, const QString &value) { SetMappedStringProp(index, value); }
qint32 TCMServerSettings::GetIntSetting(qint32 index) { return GetMappedIntProp(index); }
void TCMServerSettings::SetIntSetting(qint32 index, qint32 value) { SetMappedIntProp(index, value); }
bool TCMServerSettings::GetBoolSetting(qint32 index) { return GetMappedBoolProp(index); }
void TCMServerSettings::SetBoolSetting(qint32 index, bool value) { SetMappedBoolProp(index, value); }
quint32 TCMServerSettings::GetUIntSetting(qint32 index) { return GetMappedUIntProp(index); }
void TCMServerSettings::SetUIntSetting(qint32 index, quint32 value) { SetMappedUIntProp(index, value); }

// GetEnumProp and SetEnumProp are given a property number, so the index is translated here first.
// The value travels as a plain integer, and the caller casts it to the enum that belongs to the
// setting.
qint32 TCMServerSettings::enumSetting(qint32 index) { return GetEnumProp(GetPropertyIndex(index)); }
void TCMServerSettings::setEnumSetting(qint32 index, qint32 value) { SetEnumProp(GetPropertyIndex(index), value); }

QString TCMServerSettings::readSecret(qint32 index) { return readString(GetPropertyIndex(index), -1); }
void TCMServerSettings::writeSecret(qint32 index, const QString &value)
{
    // Secrets must be written with this call and not through SetStringSetting, which would take
    // the ordinary string path. The read side uses plain readString.
    writeEncryptedString(GetPropertyIndex(index), value, -1);
}

// The index alone decides which secret is read or written. The three pairs share the same two
// helpers, so the method name does not restrict the index to its own setting.
QString TCMServerSettings::GetPassword(qint32 index) { return readSecret(index); }
void TCMServerSettings::SetPassword(qint32 index, const QString &value) { writeSecret(index, value); }
QString TCMServerSettings::GetEncryptPassword(qint32 index) { return readSecret(index); }
void TCMServerSettings::SetEncryptPassword(qint32 index, const QString &value) { writeSecret(index, value); }
QString TCMServerSettings::GetSentinelPassword(qint32 index) { return readSecret(index); }
void TCMServerSettings::SetSentinelPassword(qint32 index, const QString &value) { writeSecret(index, value); }

// ---- Sub-objects and lists

void *TCMServerSettings::subObject(qint32 property) { return property < 0 ? nullptr : readObject(property, -1); }

// subObject returns null when the system binds no such property, so a caller must test the result
// before giving the handle to a wrapper such as TCMSSHTunnel or TCMSSL.
void *TCMServerSettings::GetHTTPTunnel() { return subObject(FHTTPTunnelPropertyIndex); }
void *TCMServerSettings::GetSSHTunnel() { return subObject(FSSHTunnelPropertyIndex); }
void *TCMServerSettings::GetSSL() { return subObject(FSSLPropertyIndex); }
void *TCMServerSettings::GetCompatibility() { return subObject(FCompatibilityPropertyIndex); }
void *TCMServerSettings::GetSentinelSSL() { return subObject(FSentinelSSLPropertyIndex); }

// Creates a new entry of the given core type in a list and returns its handle, or null when the
// list is not bound. The type must be the one the list holds, which is why each public Add method
// pairs a fixed list with a fixed type.
void *TCMServerSettings::addEntry(qint32 property, libkorInterface::TCMObjectType type)
{
    return property < 0 ? nullptr : insertNewObject(property, type, -1);
}

void TCMServerSettings::removeEntry(qint32 property, void *entry)
{
    // On a system without this list the call does nothing, which matches addEntry never having
    // made an entry there.
    if (property >= 0)
        removeObject(property, entry, true);
}

quint32 TCMServerSettings::GetCustomDatabaseCount() { return quint32(readListCount(FCustomDbListPropertyIndex)); }
// Here the second argument is a position in the list, unlike the -1 that subObject passes for a
// property holding one object.
void *TCMServerSettings::GetCustomDatabases(qint32 index) { return readObject(FCustomDbListPropertyIndex, index); }
void *TCMServerSettings::AddCustomDatabase()
{
    return addEntry(FCustomDbListPropertyIndex, libkorInterface::ServerSettingsCustomDbEntry);
}
void TCMServerSettings::RemoveCustomDatabase(void *AObject) { removeEntry(FCustomDbListPropertyIndex, AObject); }

quint32 TCMServerSettings::GetMemberListCount() { return quint32(readListCount(FMemberListPropertyIndex)); }
void *TCMServerSettings::GetMemberEntry(qint32 index) { return readObject(FMemberListPropertyIndex, index); }
void *TCMServerSettings::AddMemberEntry()
{
    return addEntry(FMemberListPropertyIndex, libkorInterface::ServerSettingsMemberEntry);
}
void TCMServerSettings::RemoveMemberEntry(void *AObject) { removeEntry(FMemberListPropertyIndex, AObject); }

quint32 TCMServerSettings::GetAttachedDatabaseCount() { return quint32(readListCount(FAttachedDbListPropertyIndex)); }
void *TCMServerSettings::GetAttachedDatabases(qint32 index) { return readObject(FAttachedDbListPropertyIndex, index); }
void *TCMServerSettings::AddAttachedDatabase()
{
    return addEntry(FAttachedDbListPropertyIndex, libkorInterface::ServerSettingsAttachedDbEntry);
}
void TCMServerSettings::RemoveAttachedDatabase(void *AObject) { removeEntry(FAttachedDbListPropertyIndex, AObject); }

// ---- Sentinel addresses

quint32 TCMServerSettings::GetSentinelAddressCount() { return quint32(readListCount(FSentinelHostnamesPropertyIndex)); }

// Joins two parallel lists, hosts and ports, by position. With hosts h1, h2 and ports 7001, 7002,
// index 1 gives the pair h2 and 7002. The host list is the leading one: GetSentinelAddressCount
// counts it alone, and without it the result is an empty host with port 0.
QPair<QString, quint32> TCMServerSettings::GetSentinelAddressAtIndex(qint32 index)
{
    QPair<QString, quint32> address(QString(), 0);
    if (FSentinelHostnamesPropertyIndex < 0)
        return address;
    address.first = readString(FSentinelHostnamesPropertyIndex, index);
    // A system may bind hosts without ports; the port then stays 0, which tells the caller that
    // none was read.
    if (FSentinelPortsPropertyIndex >= 0)
        address.second = readUInt(FSentinelPortsPropertyIndex, index);
    return address;
}

void TCMServerSettings::AddSentinelAddress(const QString &AHost, quint32 APort)
{
    if (FSentinelHostnamesPropertyIndex < 0)
        return;
    // Element index -1 adds one element at the end of each list.
    writeString(FSentinelHostnamesPropertyIndex, AHost, -1);
    // Each added host needs its port written in the same call, even a port of 0. Skipping one
    // would shift every later port onto the wrong host.
    if (FSentinelPortsPropertyIndex >= 0)
        writeUInt(FSentinelPortsPropertyIndex, APort, -1);
}

void TCMServerSettings::ClearSentinelAddressList()
{
    if (FSentinelHostnamesPropertyIndex < 0)
        return;
    removeAllStrings(FSentinelHostnamesPropertyIndex);
    // Left alone, old ports would pair with the hosts added next.
    if (FSentinelPortsPropertyIndex >= 0)
        removeAllInts(FSentinelPortsPropertyIndex);
}

// ---- Caches and order

void TCMServerSettings::fetchProperties()
{
    // Fills the cache fields with a snapshot of the cloud data, after the base class has fetched
    // its own. The setters in these bodies do not refresh the snapshot, so a later change shows up
    // in it only after another fetch.
    TCMBase::fetchProperties();
    FIsCloudObject_Cache = IsCloudObject();
    // The literal numbers from here on are property numbers of a settings object and are the same
    // for every system, unlike the numbers reached through Bindings.
    FCloudCreatedUser_Cache = readString(6, -1);
    FCloudModifiedUser_Cache = readString(7, -1);
    FCloudModifiedUserUUID_Cache = readString(8, -1);
    FCloudCreatedUnixTimestamp_Cache = readInt64(9, -1);
    FCloudModifiedUnixTimestamp_Cache = readInt64(10, -1);
    FCloudFileSizeInByte_Cache = readInt64(11, -1);
    FCloudExistInServer_Cache = readBool(15, -1);
    FCloudObjectUUID_Cache = readString(13, -1);
    FCloudSyncStatus_Cache = CloudSyncStatus();
}

// Orders settings by name whatever column is asked for, since the column argument is unused.
qint32 TCMServerSettings::compareWith(TCMBase *AObject, TLvMainColumn)
{
    auto *other = dynamic_cast<TCMServerSettings *>(AObject);
    // A null object or one of another class fails the cast and compares as equal, so a mixed list
    // gets no defined order between the classes.
    if (!other)
        return 0;
    return NaturalCompareStr(GetName(), other->GetName());
}

// The bytes are UTF-8 despite the method's name, so text outside the system's code page survives.
// The letter é, for instance, becomes the two bytes C3 A9, and AnsiToConnInfo must decode with the
// same code page to get it back.
QByteArray TCMServerSettings::ConnInfoToAnsi(const QString &Value) { return EncodeToCodePage(Value, CodePageUTF8); }

QString TCMServerSettings::AnsiToConnInfo(const QByteArray &Value) { return DecodeFromCodePage(Value, CodePageUTF8); }

// ---- Sub-objects of the settings

libkorInterface::TCMSSHAuthMethod TCMSSHTunnel::GetAuthenticationMethod()
{
    // Casts the stored number without checking it, so a switch over the result should also cope
    // with a number that has no enumerator.
    return static_cast<libkorInterface::TCMSSHAuthMethod>(readInt(AuthenticationMethodProperty, -1));
}

void TCMSSHTunnel::SetAuthenticationMethod(libkorInterface::TCMSSHAuthMethod value)
{
    writeInt(AuthenticationMethodProperty, qint32(value), -1);
}

QString TCMSSHTunnel::GetPassword() { return readString(PasswordProperty, -1); }
// The password and the passphrase are separate properties, and writing one does not clear the
// other. Both need the encrypted write, as the secrets of the main settings do.
void TCMSSHTunnel::SetPassword(const QString &value) { writeEncryptedString(PasswordProperty, value, -1); }
QString TCMSSHTunnel::GetPassphrase() { return readString(PassphraseProperty, -1); }
void TCMSSHTunnel::SetPassphrase(const QString &value) { writeEncryptedString(PassphraseProperty, value, -1); }

void TCMHTTPTunnel::SetPassword(const QString &value) { writeEncryptedString(PasswordProperty, value, -1); }
void TCMHTTPTunnel::SetPassphrase(const QString &value) { writeEncryptedString(PassphraseProperty, value, -1); }
// The proxy has a password of its own, apart from the tunnel's, so changing one leaves the other
// in place.
void TCMHTTPTunnel::SetProxyPassword(const QString &value) { writeEncryptedString(ProxyPasswordProperty, value, -1); }

void TCMSSL::setClientKeyPassword(const QString &value) { writeEncryptedString(ClientKeyPasswordProperty, value, -1); }

libkorInterface::TCMServerSettingsMemberStatus TCMServerSettingsMemberEntry::GetStatus()
{
    return static_cast<libkorInterface::TCMServerSettingsMemberStatus>(readInt(StatusProperty, -1));
}

void TCMServerSettingsMemberEntry::SetStatus(libkorInterface::TCMServerSettingsMemberStatus value)
{
    // Writes the enumerator's number, the same form that GetStatus casts back.
    writeInt(StatusProperty, qint32(value), -1);
}

// Points the base class's name binding at this entry's own name property, so that inherited code
// working through FNamePropertyIndex reaches the right number. The attached database entry does
// the same with its own NameProperty.
TCMServerSettingsCustomDbEntry::TCMServerSettingsCustomDbEntry() { FNamePropertyIndex = NameProperty; }

TCMServerSettingsAttachedDbEntry::TCMServerSettingsAttachedDbEntry() { FNamePropertyIndex = NameProperty; }

void TCMServerSettingsAttachedDbEntry::setEncryptPassword(const QString &value)
{
    // Each attached database keeps its own encryption password, separate from the one that
    // SetEncryptPassword writes on the settings object.
    writeEncryptedString(EncryptPasswordProperty, value, -1);
}
