/*
 * Serves a connection to the rest of the program: its pictures and type text, its place in a
 * sorted list, its settings profiles, its server-wide lists and its refresh. The constructor
 * copies one system's row of property numbers into fields, and the accessors hand those fields to
 * the core library; the guards treat a negative number as a property the system does not have.
 * FetchServerProperties reads the core object into the fields ending in _Cache. The overlay
 * picture, the type text and the sort order draw on those caches, so they are only as current as
 * the last refresh.
 */
#include "CMServer.h"

#include "CMListAccess.h"
#include "CMServerBindings.h"
#include "CMServerSettings.h"
#include "CodePageList.h"
#include "Localization.h"
#include "ObjectRegistryKeyPath.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Colors.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraRoutines_Strings.h"

#include <array>
#include <climits>
#include <optional>
#include <tuple>

using namespace libkorInterface;

namespace {

// The red part sits in the lowest byte and the blue part in the third, as clRed (0x0000FF) and
// clBlue (0xFF0000) show, so web-style red-first values must be swapped before they are added
// here.
struct TNamedColor {
    const char *name;
    TColor color;
};

// StringToColor searches this table from the top and ignores case, so a name needs only one
// spelling here.
const TNamedColor NamedColors[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080},  {"clGreen", 0x008000},     {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080},  {"clTeal", 0x808000},      {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},     {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},      {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0},
    {"clNone", clNone}, {"clDefault", 0x20000000},
};

// A colour written as a colour name ("clRed") or a number (decimal, or
// hexadecimal after "$" or "0x"); nothing for any other text.
std::optional<TColor> StringToColor(const QString &text)
{
    // Blanks around the text are dropped first, so " clRed " matches as well. Empty text matches
    // no name, fails the number parse below and gives nothing.
    const QString trimmed = text.trimmed();
    for (const TNamedColor &named : NamedColors) {
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.color;
    }
    // The value is parsed into 64 bits so that the range check below sees the real number before
    // it is narrowed. "$0000FF" becomes 255, the same colour as clRed.
    bool ok = false;
    qint64 value = 0;
    if (trimmed.startsWith(QLatin1Char('$')))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    // The range spans both the signed and the unsigned 32-bit numbers, because a colour with its
    // top bit set may be written either way: -1 and 4294967295 both end as 0xFFFFFFFF. Anything
    // wider is refused instead of being cut to its low 32 bits.
    if (!ok || value < INT_MIN || value > UINT_MAX)
        return std::nullopt;
    return TColor(quint32(value));
}

// The label colours of the palette, each shown in a lighter shade in the
// light theme and a darker one in the dark theme.
struct TLabelColorRow {
    // The colours that pick this row. Only the first selectorCount entries count; the rest is
    // padding.
    std::array<TColor, 3> selectors;
    // Keeps the padding out of the search: without it the 0 that fills the last row would match
    // black and turn a black label into that row's colour.
    qsizetype selectorCount;
    TColor light;
    TColor dark;
};

// Each row lists its own light and dark shades among its selectors. A colour that was already
// themed therefore finds its row again and can move to the other shade; a new row has to keep
// this.
const TLabelColorRow LabelColorRows[] = {
    {{0x9D9DFF, 0xB4B4FF, 0x464B96}, 3, 0xB4B4FF, 0x464B96},
    {{0x93D6FF, 0x87DCFF, 0x1E7DA0}, 3, 0x87DCFF, 0x1E7DA0},
    {{0x84FFFF, 0x91F5FA, 0x32828C}, 3, 0x91F5FA, 0x32828C},
    {{0xA0FFC8, 0xC8EBB4, 0x73964B}, 3, 0xC8EBB4, 0x73964B},
    {{0xFFDCBE, 0xFFE1B4, 0xA57D41}, 3, 0xFFE1B4, 0xA57D41},
    {{0xFFC8FF, 0xFFCDD7, 0x9B5564}, 3, 0xFFCDD7, 0x9B5564},
    {{0xE1D7C8, 0x8C7364, 0}, 2, 0xE1D7C8, 0x8C7364},
};

// Maps a palette colour to the shade for the current theme: 0x9D9DFF gives 0xB4B4FF in the light
// theme and 0x464B96 in the dark one. A colour that no row selects, clNone included, comes back
// unchanged.
TColor ThemedLabelColor(TColor color)
{
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    for (const TLabelColorRow &row : LabelColorRows) {
        for (qsizetype i = 0; i < row.selectorCount; ++i) {
            if (row.selectors[std::size_t(i)] == color)
                return dark ? row.dark : row.light;
        }
    }
    return color;
}

// "host:port" lines joined with CR LF.
void AppendAddressLine(QString &text, const QString &host, quint32 port)
{
    // Every line gets its break, the last one too, so a caller that has added all its lines
    // finishes with CutFinalLineBreak.
    text += host + QLatin1Char(':') + QString::number(port) + QStringLiteral("\r\n");
}

// Expects text built by AppendAddressLine, or empty text.
void CutFinalLineBreak(QString &text)
{
    // The break is two characters long. The size test leaves the empty text of an empty list
    // alone.
    if (text.size() > 1)
        text.chop(2);
}

} // namespace

// Every kind of connection names its folder in property 8.
TCMServer::TCMServer() { FVirtualGroupPropertyIndex = 8; }

// Runs the default constructor first, which sets the folder's property number; the row has no say
// in that one.
TCMServer::TCMServer(const TServerBindings &bindings) : TCMServer()
{
    const TServerBindings::Holder &holder = bindings.holder;
    FNamePropertyIndex = holder.name;
    FOldNamePropertyIndex = holder.oldName;
    FDisplayNamePropertyIndex = holder.displayName;
    FIsCloudObjectPropertyIndex = holder.isCloudObject;
    FCloudSyncStatusPropertyIndex = holder.cloudSyncStatus;
    FChildrenPropertyIndex = holder.children;
    FQueriesPropertyIndex = holder.queries;
    FQueriesExportProfilesPropertyIndex = holder.queriesExportProfiles;
    FQueriesVGroupsPropertyIndex = holder.queriesVGroups;

    FServerSettingsPropertyIndex = bindings.settings.active;
    FDefaultServerSettingsPropertyIndex = bindings.settings.defaults;
    FServerSettingProfilePropertyIndex = bindings.settings.profiles;
    // Unlike its neighbours this is not used as a property number: addServerSettingProfile passes
    // it to insertNewObject as the second argument, next to the number of the profile list.
    FServerSettingIndex = bindings.settings.settingsType;

    // The server-wide lists and the mapped properties, each in the order of
    // its group of the row.
    const TServerBindings::Lists &l = bindings.lists;
    // Fields and row members are paired by position alone. A new entry must go to the same place
    // on both sides; a missing one stops the build, but two swapped numbers would compile and send
    // reads to the wrong property.
    std::tie(FDefaultCatalogPropertyIndex, FPrivilegeCollectionPropertyIndex, FBackupDevicePropertyIndex,
             FDataPumpExportProfilePropertyIndex, FDirectoryPropertyIndex, FDocumentPropertyIndex,
             FFirewallRulePropertyIndex, FGroupPropertyIndex, FLinkedServerPropertyIndex, FLoginPropertyIndex,
             FPublicDatabaseLinkPropertyIndex, FPublicSynonymPropertyIndex, FTablespacePropertyIndex,
             FRedisPubSubProfilePropertyIndex, FRedisPubSubArchivePropertyIndex, FRedisPubSubVGroupPropertyIndex,
             FRolePropertyIndex, FServerTriggerPropertyIndex, FUserPropertyIndex) =
        std::tie(l.defaultCatalog, l.privilegeCollection, l.backupDevice, l.dataPumpExportProfile, l.directory,
                 l.document, l.firewallRule, l.group, l.linkedServer, l.login, l.publicDatabaseLink, l.publicSynonym,
                 l.tablespace, l.redisPubSubProfile, l.redisPubSubArchive, l.redisPubSubVGroup, l.role,
                 l.serverTrigger, l.user);
    const TServerBindings::Mapped &m = bindings.mapped;
    // The same pairing by position as above; GetPropertyIndex hands these numbers out again.
    std::tie(FEditionPropertyIndex, FEngineEditionPropertyIndex, FDatabaseModePropertyIndex,
             FServerVersionStrPropertyIndex, FCurrentWarehousePropertyIndex, FCurrentRolePropertyIndex,
             FHTTPTunnelVersionStrPropertyIndex, FDefaultDirectoryPropertyIndex, FLowerCaseTableNamesPropertyIndex,
             FCloudExistInServerPropertyIndex, FCloudObjectUUIDPropertyIndex, FSettingsSavePathPropertyIndex,
             FIsStarredPropertyIndex, FIsHiddenPropertyIndex) =
        std::tie(m.edition, m.engineEdition, m.databaseMode, m.serverVersionStr, m.currentWarehouse, m.currentRole,
                 m.httpTunnelVersionStr, m.defaultDirectory, m.lowerCaseTableNames, m.cloudExistInServer,
                 m.cloudObjectUUID, m.settingsSavePath, m.isStarred, m.isHidden);
}
TCMServer::~TCMServer() = default;

// Translates a system-independent pi number into the property number of this connection's system.
// A negative result means the system lacks the property, and numbers not listed here are left to
// the holder class.
qint32 TCMServer::GetPropertyIndex(qint32 index) const
{
    switch (index) {
    case piEdition: return FEditionPropertyIndex;
    case piEngineEdition: return FEngineEditionPropertyIndex;
    case piDatabaseMode: return FDatabaseModePropertyIndex;
    case piServerVersionStr: return FServerVersionStrPropertyIndex;
    case piCurrentWarehouse: return FCurrentWarehousePropertyIndex;
    case piCurrentRole: return FCurrentRolePropertyIndex;
    case piHTTPTunnelVersionStr: return FHTTPTunnelVersionStrPropertyIndex;
    case piDefaultDirectory: return FDefaultDirectoryPropertyIndex;
    case piLowerCaseTableNames: return FLowerCaseTableNamesPropertyIndex;
    case piCloudExistInServer: return FCloudExistInServerPropertyIndex;
    case piCloudObjectUUID: return FCloudObjectUUIDPropertyIndex;
    case piSettingsSavePath: return FSettingsSavePathPropertyIndex;
    case piIsStarred: return FIsStarredPropertyIndex;
    case piIsHidden: return FIsHiddenPropertyIndex;
    default: return TCMHolder::GetPropertyIndex(index);
    }
}

// ---- Pictures and texts

qint32 TCMServer::ImageIndexOpened() { return ObtainServerImageIndex(ConnType(), FServiceProvider_Cache, true); }
qint32 TCMServer::ImageIndexClosed() { return ObtainServerImageIndex(ConnType(), FServiceProvider_Cache, false); }

qint32 TCMServer::GetImageIndex()
{
    const TCCHolderStatus status = GetStatus();
    // A connection that is still closing keeps its opened picture until the status moves on.
    return status == ssOpened || status == ssClosing ? ImageIndexOpened() : ImageIndexClosed();
}

// Returns -1, no overlay, for a connection that is not a cloud object. The other numbers are
// picture indexes.
qint32 TCMServer::GetImageOverlayIndex()
{
    if (!FIsCloudObject_Cache)
        return -1;
    TCMCloudSyncStatus status = FCloudSyncStatus_Cache;
    // The saved profiles get a say only when the connection itself is ready. A ready connection
    // with a conflicting profile shows 127, while a pending connection shows 372 whatever its
    // profiles say.
    if (status == CloudSyncStatusReady)
        status = FCloudProfileSyncStatus_Cache;
    switch (status) {
    case CloudSyncStatusPending: return 372;
    case CloudSyncStatusConflict: return 127;
    default: return 411;
    }
}

QString TCMServer::GetObjectTypeString()
{
    QString text = ObtainServerTypeDisplayName(ConnType(), FServiceProvider_Cache, QString());
    // Looks at the connection's own status alone, so a conflict in a saved profile changes the
    // overlay picture but not this text.
    if (FIsCloudObject_Cache) {
        if (FCloudSyncStatus_Cache == CloudSyncStatusConflict)
            text += QStringLiteral(" (") + Localization::rsConflict + QLatin1Char(')');
        else if (FCloudSyncStatus_Cache == CloudSyncStatusPending)
            text += QStringLiteral(" (") + Localization::rsPending + QLatin1Char(')');
    }
    return text;
}

QString TCMServer::GetImage64StrOpened() { return {}; }
QString TCMServer::GetImage64StrClosed() { return {}; }
QString TCMServer::getImagePaneStrForModel(const QString &name) { return name; }
QString TCMServer::getOutlineImagePaneStrForModel() { return {}; }

// ---- Settings objects

void *TCMServer::getServerSettings() { return CMListItem(*this, FServerSettingsPropertyIndex, -1); }

// On a system without the property the call does nothing.
void TCMServer::setActiveServerSettings(void *value)
{
    if (FServerSettingsPropertyIndex >= 0)
        writeObject(FServerSettingsPropertyIndex, value, -1);
}

// The index -1 goes with a property that holds a single object; the list getters pass a position
// instead.
void *TCMServer::getDefaultServerSettings() { return CMListItem(*this, FDefaultServerSettingsPropertyIndex, -1); }
quint32 TCMServer::getServerSettingProfileCount() { return CMListCount(*this, FServerSettingProfilePropertyIndex); }

void *TCMServer::getServerSettingProfileAtIndex(qint32 index)
{
    return CMListItem(*this, FServerSettingProfilePropertyIndex, index);
}

// Gives null when the system has no profile list, so callers must test the result.
void *TCMServer::addServerSettingProfile()
{
    if (FServerSettingProfilePropertyIndex < 0)
        return nullptr;
    return insertNewObject(FServerSettingProfilePropertyIndex, FServerSettingIndex, -1);
}

void TCMServer::removeServerSettingProfile(void *AObject)
{
    if (FServerSettingProfilePropertyIndex >= 0)
        removeObject(FServerSettingProfilePropertyIndex, AObject, true);
}

// ---- Server-wide lists

#define SERVER_LIST(Name, Binding)                                                                     \
    quint32 TCMServer::get##Name##Count() { return CMListCount(*this, Binding); }                      \
    void *TCMServer::get##Name##AtIndex(qint32 index) { return CMListItem(*this, Binding, index); }
// Each line below defines a pair of methods, a count and an item getter, that read through the
// same field. Both must use one field, or the count would not fit the items.
SERVER_LIST(BackupDevice, FBackupDevicePropertyIndex)
SERVER_LIST(DataPumpExportProfile, FDataPumpExportProfilePropertyIndex)
SERVER_LIST(Directory, FDirectoryPropertyIndex)
SERVER_LIST(Document, FDocumentPropertyIndex)
SERVER_LIST(FirewallRule, FFirewallRulePropertyIndex)
SERVER_LIST(Group, FGroupPropertyIndex)
SERVER_LIST(LinkedServer, FLinkedServerPropertyIndex)
SERVER_LIST(Login, FLoginPropertyIndex)
SERVER_LIST(PublicDatabaseLink, FPublicDatabaseLinkPropertyIndex)
SERVER_LIST(PublicSynonym, FPublicSynonymPropertyIndex)
SERVER_LIST(Tablespace, FTablespacePropertyIndex)
SERVER_LIST(RedisPubSubProfile, FRedisPubSubProfilePropertyIndex)
SERVER_LIST(RedisPubSubArchive, FRedisPubSubArchivePropertyIndex)
SERVER_LIST(RedisPubSubVGroup, FRedisPubSubVGroupPropertyIndex)
SERVER_LIST(Role, FRolePropertyIndex)
SERVER_LIST(ServerTrigger, FServerTriggerPropertyIndex)
SERVER_LIST(User, FUserPropertyIndex)
#undef SERVER_LIST

void *TCMServer::getPrivilegeCollection() { return CMListItem(*this, FPrivilegeCollectionPropertyIndex, -1); }
void *TCMServer::getDefaultCatalog() { return CMListItem(*this, FDefaultCatalogPropertyIndex, -1); }

// ---- Information pane

bool TCMServer::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // Only the session count is turned into text here. For everything else the false result tells
    // the caller that the text was not set.
    if (objectEnum != ikSessionsCount || !objectPointer)
        return false;
    // The pointer has to lead to a 32-bit unsigned number; FetchServerSettingsCache registers the
    // address of FSessionsCount_Cache under this key.
    HandledString = QString::number(*static_cast<quint32 *>(objectPointer));
    return true;
}

// Lets the holder class fill the text first, then replaces it for the two tunnel kinds. The result
// is true even when no tunnel entry was found, and the text then stays as the holder class left
// it.
bool TCMServer::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMHolder::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    if (objectEnum == 0) {
        const QHash<qint32, void *> *tunnel = nullptr;
        if (SubObjectIdentifer == qint32(libkorInterface::SSHTunnel))
            tunnel = &FConnSSHTunnelDict;
        else if (SubObjectIdentifer == qint32(libkorInterface::HTTPTunnel))
            tunnel = &FHTTPTunnelDict;
        // Key 0 is the one FetchServerSettingsCache registers the tunnel's host or URL under.
        // Before the first refresh the entry can be absent, hence the test before the pointer is
        // followed.
        if (tunnel && tunnel->contains(0))
            HandledString = *static_cast<const QString *>(tunnel->value(0));
    }
    return true;
}

// ---- Order

qint32 TCMServer::ConnectionSortRank(TCCConnType connType, qint32 serviceProvider)
{
    // The rank is set in two passes: first from the connection type, then overwritten for products
    // that share a type with another system. A Redshift connection of type ccPGSQL starts with 2
    // and ends with 14.
    qint32 rank = 0;
    switch (connType) {
    case ccUnknown: rank = 0; break;
    case ccMYSQL: rank = 1; break;
    case ccPGSQL: rank = 2; break;
    case ccMSSQL: rank = 3; break;
    case ccORA: rank = 4; break;
    case ccSQLITE: rank = 5; break;
    case ccMARIADB: rank = 6; break;
    case ccODBC: rank = 7; break;
    case ccMONGODB: rank = 8; break;
    case ccConceptual: rank = 9; break;
    case ccLogical: rank = 10; break;
    case ccREDIS: rank = 11; break;
    case ccSNOWFLAKE: rank = 12; break;
    // A type without a case ranks by its own enum number. ccDAMENG passes through here too and
    // receives its 19 further down.
    default: rank = qint32(connType); break;
    }
    // The compatible products follow the plain systems; the last test that
    // holds decides.
    if (IsRedshift(connType, serviceProvider))
        rank = 14;
    if (IsGarnet(connType, serviceProvider))
        rank = 15;
    if (IsGaussDB(connType, serviceProvider))
        rank = connType == ccPGSQL && serviceProvider == 13 ? 17 : 16;
    if (IsOceanBase(connType, serviceProvider))
        rank = 18;
    if (connType == ccDAMENG)
        rank = 19;
    if (IsTiDB(connType, serviceProvider))
        rank = 20;
    if (IsKingbaseES(connType, serviceProvider))
        rank = 21;
    if (IsFujitsuEnterprisePostgres(connType, serviceProvider))
        rank = 22;
    if (IsIvorySQL(connType, serviceProvider))
        rank = 23;
    if (IsHighGoDatabase(connType, serviceProvider))
        rank = 24;
    return rank;
}

// Orders by the rank of the system, then by display name within one rank. A negative result puts
// this connection first: ccMYSQL against ccPGSQL gives 1 - 2 = -1.
qint32 TCMServer::compareWith(TCMBase *AObject, TLvMainColumn)
{
    auto *other = dynamic_cast<TCMServer *>(AObject);
    // An object that is not a server counts as equal, since there is nothing to compare it by.
    if (!other)
        return 0;
    const qint32 difference = ConnectionSortRank(ConnType(), FServiceProvider_Cache) -
                              ConnectionSortRank(other->ConnType(), other->FServiceProvider_Cache);
    if (difference != 0)
        return difference;
    return NaturalCompareStr(FDisplayName_Cache, other->FDisplayName_Cache);
}

// ---- Refresh routines

void TCMServer::FetchLabelColor()
{
    // Cleared before anything is read, so each early return below leaves the connection without a
    // label colour instead of with an outdated one.
    FLabelColor_Cache = clNone;
    const QString keyPath = ObtainObjectRegistryKeyPath(FCCHandle);
    if (keyPath.isEmpty())
        return;
    zplatform::SettingsKey key;
    if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser, keyPath))
        return;
    const QString valueName = QStringLiteral("LabelColor");
    // The stored value decides whether there is a label colour at all; without it the property
    // below is not even read.
    if (!key.valueExists(valueName))
        return;
    TColor color = clNone;
    // The packed property has precedence, and 0 in it means that nothing is set. The stored text
    // is parsed only when the property gives no colour.
    if (const quint32 packed = readUInt(LabelColorProperty, -1))
        color = RGBAToColor(packed);
    if (color == clNone) {
        const std::optional<QString> named = key.readString(valueName);
        const std::optional<TColor> parsed = named ? StringToColor(*named) : std::nullopt;
        if (!parsed)
            return;
        color = *parsed;
    }
    // The shade is chosen now and cached, so a change of theme shows only after the next fetch.
    FLabelColor_Cache = ThemedLabelColor(color);
}

// Without a settings object the provider read last stays.
void TCMServer::FetchServiceProvider()
{
    void *handle = getServerSettings();
    auto *settings = dynamic_cast<TCMServerSettings *>(handle ? ObtainCMBaseByHandle(handle, true) : nullptr);
    if (!settings)
        return;
    // The bracket opens the settings for reading and closes them at the end of the method.
    TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
    FServiceProvider_Cache = settings->ServiceProvider();
}

// The index -1 marks these as single values, not list entries.
void TCMServer::FetchCloudFileCaches()
{
    FCloudCreatedUser_Cache = readString(CloudCreatedUserProperty, -1);
    FCloudModifiedUser_Cache = readString(CloudModifiedUserProperty, -1);
    FCloudModifiedUserUUID_Cache = readString(CloudModifiedUserUUIDProperty, -1);
    FCloudCreatedUnixTimestamp_Cache = readInt64(CloudCreatedUnixTimestampProperty, -1);
    FCloudModifiedUnixTimestamp_Cache = readInt64(CloudModifiedUnixTimestampProperty, -1);
    FCloudFileSizeInByte_Cache = readInt64(CloudFileSizeInByteProperty, -1);
}

void TCMServer::FetchServerSettingsCache()
{
    // A missing or foreign settings object, and a tunnel that is not there,
    // leave the values read last: they stay shown until settings come back.
    void *sshTunnel = nullptr;
    // Both tunnel handles stay null unless ReadSettingsCache fills them, which makes the two
    // tunnel blocks below skip themselves.
    void *httpTunnel = nullptr;
    void *handle = getServerSettings();
    auto *settings = dynamic_cast<TCMServerSettings *>(handle ? ObtainCMBaseByHandle(handle, true) : nullptr);
    if (settings)
        ReadSettingsCache(settings, handle, sshTunnel, httpTunnel);

    // The tunnels are opened only after ReadSettingsCache has returned and closed its bracket on
    // the settings. The host is read whenever a tunnel object exists, whether or not FUseSSH_Cache
    // is set.
    if (auto *ssh = dynamic_cast<TCMSSHTunnel *>(sshTunnel ? ObtainCMBaseByHandle(sshTunnel, true) : nullptr)) {
        TCMAccessBracket bracket(*ssh, TCMAccessBracket::Read);
        FSSHHost_Cache = ssh->Host();
    }
    if (auto *http = dynamic_cast<TCMHTTPTunnel *>(httpTunnel ? ObtainCMBaseByHandle(httpTunnel, true) : nullptr)) {
        TCMAccessBracket bracket(*http, TCMAccessBracket::Read);
        FHTTPURL_Cache = http->URL();
    }

    ReadCloudProfileSyncStatus();

    // These calls pass the addresses of the caches, not their values. Several of them, such as
    // FServerVersionStr_Cache and FRemarks_Cache, are filled by FetchServerProperties only after
    // this method has returned.
    addObjectInfoDict(ikServerVersionStr, &FServerVersionStr_Cache);
    addObjectInfoDict(ikSessionsCount, &FSessionsCount_Cache);
    addObjectInfoDict(ikHTTPTunnelVersionStr, &FHTTPTunnelVersionStr_Cache);
    addObjectInfoDict(ikCloudObjectUUID, &FCloudObjectUUID_Cache);
    addObjectInfoDict(ikRemarks, &FRemarks_Cache);
    addObjectInfoDict(ikSettingsLocation, &FSettingsLocation_Cache);

    // The two tunnel texts go into dictionaries of their own, under the key 0 that
    // SubObjectPropertyHandle looks up.
    addObjectCustomInfoDict(0, &FSSHHost_Cache, FConnSSHTunnelDict);
    addObjectCustomInfoDict(0, &FHTTPURL_Cache, FHTTPTunnelDict);
}

// The caches taken from the active settings themselves; gives their tunnels.
void TCMServer::ReadSettingsCache(TCMServerSettings *settings, void *handle, void *&sshTunnel, void *&httpTunnel)
{
    // Stays open to the end of the method, so it also covers the reads that ReadMemberListCache
    // makes.
    TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
    // The main profile is recognised by comparing handles, and it is shown under a translated
    // name; any other profile shows its own.
    if (getDefaultServerSettings() == handle) {
        FProfileName_Cache = Localization::rsMainProfile;
        FDefaultProfileActive_Cache = true;
    } else {
        FProfileName_Cache = settings->Name();
        FDefaultProfileActive_Cache = false;
    }
    FHostname_Cache = settings->Hostname();
    FPort_Cache = settings->Port();
    FPortSpecified_Cache = settings->PortSpecified();
    FInitialDatabase_Cache = settings->InitialDatabase();
    FUsername_Cache = settings->Username();
    FClientCharacterSet_Cache = settings->ClientCharacterSet();
    FEncoding_Cache = settings->Encoding();
    FUseSSH_Cache = settings->UseSSH();
    FUseHTTP_Cache = settings->UseHTTP();
    sshTunnel = settings->GetSSHTunnel();
    httpTunnel = settings->GetHTTPTunnel();
    FConnectionRole_Cache = settings->ConnectionRole();
    FConnectionMode_Cache = settings->ConnectionMode();
    FServiceName_Cache = settings->ServiceName();
    FUseOSAuthentication_Cache = settings->UseOSAuthentication();
    FAuthenticationType_Cache = settings->AuthenticationType();
    FDatabaseFile_Cache = settings->DatabaseFile();
    // Must be read before the call of ReadMemberListCache, which decides by this cache whether a
    // MongoDB connection has members to list.
    FMongoConnMethod_Cache = settings->ConnMethod();
    FMongoAuthMechanism_Cache = settings->AuthMechanism();
    FKerberosServiceName_Cache = settings->KerberosServiceName();
    FUseSRVRecord_Cache = settings->UseSRVRecord();
    FRedisAuthenticationMode_Cache = settings->AuthenticationMode();
    FRedisConnectionType_Cache = settings->RedisConnectionType();
    FRedisConnectionRole_Cache = settings->RedisConnectionRole();
    FRedisSentinelHostnameMain_Cache = settings->SentinelHostnameMain();
    FRedisSentinelPortMain_Cache = settings->SentinelPortMain();
    FRedisSentinelAuthenticationMode_Cache = settings->SentinelAuthenticationMode();
    FRedisSentinelUsername_Cache = settings->SentinelUsername();
    FRedisSentinelMasterName_Cache = settings->SentinelMasterName();
    FRedisSentinelAddressCount_Cache = settings->SentinelAddressCount();

    // Emptied first because the lines are appended; otherwise each refresh would repeat the
    // addresses. Two sentinels "a" and "b" on port 26379 give "a:26379", a line break and
    // "b:26379".
    FRedisSentinelAddressList_Cache.clear();
    for (quint32 i = 0; i < FRedisSentinelAddressCount_Cache; ++i) {
        const QPair<QString, quint32> address = settings->GetSentinelAddressAtIndex(qint32(i));
        AppendAddressLine(FRedisSentinelAddressList_Cache, address.first, address.second);
    }
    CutFinalLineBreak(FRedisSentinelAddressList_Cache);

    FWarehouseName_Cache = settings->WarehouseName();
    FSnowflakeConnectionRole_Cache = settings->ConnectionRole_SNOWFLAKE();

    ReadMemberListCache(settings);

    FConnectionString_Cache = settings->ConnectionString();
    FDataSourceName_Cache = settings->DataSourceName();
}

// A replica set's or shard cluster's members, or a GaussDB connection's, one
// address a line; any other connection keeps the list read last. The
// settings' bracket is open.
void TCMServer::ReadMemberListCache(TCMServerSettings *settings)
{
    const TCCConnType connType = ConnType();
    // A MongoDB connection made by any other method does not count, so its member list is not
    // touched.
    const bool mongoMembers = connType == ccMONGODB && (FMongoConnMethod_Cache == ConnMethodShardCluster_MONGODB ||
                                                        FMongoConnMethod_Cache == ConnMethodReplicaSet_MONGODB);
    if (mongoMembers || IsGaussDB(connType, FServiceProvider_Cache)) {
        FMemberList_Cache.clear();
        const quint32 count = settings->MemberListCount();
        for (quint32 i = 0; i < count; ++i) {
            // A temporary wrapper made for one entry: it is given the entry's core handle directly
            // instead of being looked up with ObtainCMBaseByHandle.
            TCMServerSettingsMemberEntry member;
            member.FCCHandle = settings->GetMemberEntry(qint32(i));
            // Declared after the wrapper, so at the end of each pass the bracket closes before the
            // wrapper is destroyed.
            TCMAccessBracket memberBracket(member, TCMAccessBracket::Unsafe);
            AppendAddressLine(FMemberList_Cache, member.Hostname(), member.Port());
        }
        CutFinalLineBreak(FMemberList_Cache);
    }
}

// The saved profiles of a cloud connection: a conflict in any of them wins,
// then a pending change.
void TCMServer::ReadCloudProfileSyncStatus()
{
    // Starts from ready on every call, so a conflict solved since the last refresh disappears, and
    // a connection outside the cloud ends as ready.
    FCloudProfileSyncStatus_Cache = CloudSyncStatusReady;
    // Asks the core and not FIsCloudObject_Cache, because FetchServerProperties fills that cache
    // only after this step.
    if (IsCloudObject()) {
        const quint32 count = getServerSettingProfileCount();
        for (quint32 i = 0; i < count; ++i) {
            void *profileHandle = getServerSettingProfileAtIndex(qint32(i));
            auto *profile =
                dynamic_cast<TCMServerSettings *>(profileHandle ? ObtainCMBaseByHandle(profileHandle, true) : nullptr);
            if (!profile)
                continue;
            TCMCloudSyncStatus status;
            {
                TCMAccessBracket bracket(*profile, TCMAccessBracket::Read);
                status = profile->CloudSyncStatus();
            }
            if (status == CloudSyncStatusConflict) {
                FCloudProfileSyncStatus_Cache = CloudSyncStatusConflict;
                // Nothing outranks a conflict, so the search can stop. A pending profile does not
                // stop it, since a later one may conflict: pending, conflict, ready ends as
                // conflict.
                break;
            }
            if (status == CloudSyncStatusPending)
                FCloudProfileSyncStatus_Cache = CloudSyncStatusPending;
        }
    }
}

void TCMServer::FetchModel() { FModel_Cache = GetObjectProp(ModelProperty); }

// Refreshes the caches in an order that matters: the service provider comes before the settings,
// because ReadMemberListCache tests the cached provider to recognise GaussDB. With withModel false
// the model cache keeps its earlier value.
void TCMServer::FetchServerProperties(bool withModel)
{
    TCMHolder::fetchProperties();
    FetchLabelColor();
    FVirtualGroupHandle_Cache = readObject(VirtualGroupProperty, -1);
    FetchServiceProvider();
    FetchServerSettingsCache();
    if (withModel)
        FetchModel();
    FEdition_Cache = Edition();
    // The properties tested like this are read only where the system has them; elsewhere the cache
    // keeps the value it had.
    if (FDatabaseModePropertyIndex >= 0)
        FDatabaseMode_Cache = DatabaseMode();
    if (FEngineEditionPropertyIndex >= 0)
        FEngineEdition_Cache = EngineEdition();
    FServerVersionStr_Cache = ServerVersionStr();
    if (FHTTPTunnelVersionStrPropertyIndex >= 0)
        FHTTPTunnelVersionStr_Cache = HTTPTunnelVersionStr();
    FLowerCaseTableNames_Cache = LowerCaseTableNames();
    // The three times arrive as text and are converted once here.
    FCreateTime_Cache = StringToDateTime(readString(CreateTimeProperty, -1));
    FModifyTime_Cache = StringToDateTime(readString(ModifyTimeProperty, -1));
    FAccessTime_Cache = StringToDateTime(readString(AccessTimeProperty, -1));
    FSettingsLocation_Cache = SettingsSavePath();
    // From here on the overlay picture and the type text see the new cloud state; the profiles'
    // part of it was already set by FetchServerSettingsCache.
    FIsCloudObject_Cache = IsCloudObject();
    FetchCloudFileCaches();
    if (FDefaultDirectoryPropertyIndex >= 0)
        FDefaultDirectory_Cache = DefaultDirectory();
    FCloudExistInServer_Cache = CloudExistInServer();
    FCloudObjectUUID_Cache = CloudObjectUUID();
    FCloudSyncStatus_Cache = CloudSyncStatus();
    FIsStarred_Cache = IsStarred();
    FIsHidden_Cache = IsHidden();
    FRemarks_Cache = Remarks();
}

// ---- Code pages

QString GetCodePageDisplayName(qint32 codePage)
{
    // Code page 0 stands for automatic choice and gets a translated label instead of a lookup by
    // number.
    if (codePage == 0)
        return Localization::rsAuto;
    return ObtainCodePageName(codePage);
}
