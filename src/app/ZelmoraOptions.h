// The options record: every option with its default and its current value,
// read from the settings store once at start-up and handed to the core
// library, the usage statistics and the updater.
//
// The settings live under the current user's key OptionsKeyPath; the layout
// (value names, types, enumeration names) is shared by this reader and every
// writer: a Boolean is a DWORD (any nonzero value is true), an integer or a
// colour a DWORD, a string, a path or an enumeration member's name a string,
// the one floating-point value 8 binary bytes. A missing value keeps the
// default, always. Secrets (the proxy password, the API key of an AI
// configuration) are stored only as the cipher text of EncryptOptionString.
//
// The current values are read from any thread without a lock and written
// only on the main thread.
#pragma once

#include "KorInterface.h"
#include "Localization.h"
#include "libpatchy.h"
#include "libpell.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <array>

// The key of the options and its sub-key of AI assistant settings.
inline constexpr char OptionsKeyPath[] = "Software\\Brevandt\\ZelmoraPlotforge";
inline constexpr char AIAssistantKeyName[] = "AIAssistant";

enum TZelmoraTheme : quint8 { themeWindows, themeDark };
enum TCodeCompleteStyle : quint8 { codeCompleteStyleEnter, codeCompleteStyleSelect };
enum TCodeInsightAction : quint8 { ciDesign, ciView, ciReveal, ciJump };
enum TGridRowShadingStyle : quint8 { grsNone, grsAltRows, grsEveryThirdRow };
enum TQueryLayout : quint8 { qlNewTab, qlBelowEditor, qlNextToEditor };
// What Enter does in the AI chat input.
enum TAIAssistantEnterKeyAction : quint8 { mekaSubmit, mekaNewLine };
// The language of AI answers.
enum TAskAILanguage : quint8 { ailAuto, ailProductLanguage, ailEnglish };
// Order of the dashboard designer's chart list.
enum class TDashboardChartListSortType : quint8 { SortByModifiedDate, SortByName, SortByChartType };
// libcurl's proxy types; members 2 and 3 are stored as "CURLPROXY_DUMMY2"
// and "CURLPROXY_DUMMY3".
using CURLPROXYTYPE = curl_proxytype;

// The database systems with a profile folder of their own, in this order.
enum TOptionsDBSystem : quint8 {
    dbsMySQL,
    dbsPostgreSQL,
    dbsOracle,
    dbsSQLite,
    dbsSQLServer,
    dbsMariaDB,
    dbsMongoDB,
    dbsRedis,
    dbsSnowflake,
    dbsDameng,
};
inline constexpr int OptionsDBSystemCount = 10;
// The folder name of a system under "RootPath" ("MySQL", "SQL Server" ...).
QString OptionsDBSystemFolderName(TOptionsDBSystem system);

using TOptionsDBSystemPaths = std::array<QString, OptionsDBSystemCount>;

struct TZelmoraOptions {
    // ---- Stored in the main key; each field is named after its value.
    TZelmoraTheme ZelmoraTheme = themeWindows;
    bool OneZelmoraInstance = true;
    bool OnePopupFormInstance = true;
    bool ShowStoredProcWizard = true;
    bool AskSaveNewQuery = true;
    bool AskSaveNewTableProfile = true;
    bool UseSafeConfirmDialogInMainWindow = true;
    // "UILanguage" followed by the default language's code ("UILanguageEN").
    TLanguageID UILanguage = langEnglish;
    // "DockingStyle2": stored 2 is style 1, 1 is 2, 3 is 3, anything else 0.
    qint32 DockingStyle = 0;
    bool UseCodeCompletion = true;
    bool AutoUpdateCodeCompletionInfo = true;
    bool IdCacheFetchSystemObjects = true;
    TCodeCompleteStyle CodeCompletionStyle = codeCompleteStyleEnter;
    bool UseSyntaxHighlighting = true;
    qint32 SyntaxHighlightingSize = 10;
    bool CodeInsightShowPanel = true;
    qint32 CodeInsightPanelDelay = 500; // milliseconds
    TCodeInsightAction CodeInsightSchemaAction = ciReveal;
    TCodeInsightAction CodeInsightTableAction = ciDesign;
    TCodeInsightAction CodeInsightFieldAction = ciJump;
    bool CodeInsightResolveLocally = true;
    bool AutoSave = true;
    qint32 AutoSaveInterval = 30; // seconds
    bool AutoSaveModel = true;
    qint32 AutoSaveModelInterval = 180;
    bool AutoSaveCharts = true;
    qint32 AutoSaveChartsInterval = 180;
    bool ShowSQLPreviewOnSave = true;
    qint32 StartupOption = 0;
    bool ShowToolbarCaption = true;
    QString GridFontName; // default: the system's message font
    qint32 GridFontSize = 9;
    QString EditorFontName; // "Consolas" when installed, else "Courier New"
    qint32 EditorFontSize = 10;
    // Colours, 0x00BBGGRR.
    quint32 GridEditColor = 0x26A7FF;
    quint32 GridEditColorDark = 0x006AD2;
    quint32 EditorBackgroundColor = 0xFFFFFF;
    quint32 EditorCommonColor = 0x424242;
    quint32 EditorKeywordsColor = 0xF77B09;
    quint32 EditorCommentsColor = 0x929292;
    quint32 EditorStringsColor = 0x4417FF;
    quint32 EditorNumbersColor = 0x53C800;
    quint32 EditorBackgroundColorDark = 0x282828;
    quint32 EditorCommonColorDark = 0xF0F0F0;
    quint32 EditorKeywordsColorDark = 0xF0C479;
    quint32 EditorCommentsColorDark = 0x686868;
    quint32 EditorStringsColorDark = 0x886AFF;
    quint32 EditorNumbersColorDark = 0x6AFFAA;
    quint32 DataProfilingBarColor = 0xC9A800;
    quint32 DataProfilingSpotlightColor = 0xE493E0;
    quint32 DataProfilingDataQualityBarColor = 0xFFD366;
    bool ShowTableTree = true;
    bool ShowFieldTree = true;
    bool ShowSystemItem = false;
    bool ShowTableProfiles = true;
    bool ShowBigAIButton = true;
    bool KeepActualRowCount = false;
    bool EditorShowLineNumber = true;
    bool EditorUseCodeFolding = true;
    bool EditorUseBraceHighlighting = true;
    qint32 EditorTabStops = 2;
    bool EditorUseWordWrap = true;
    bool EditorInsertSpaces = true;
    bool LimitRecord = true;
    qint32 NoOfRows = 1000;
    bool AutoBeginTransaction = false;
    bool AutoApplyChanges = true;
    TGridRowShadingStyle RowShading = grsEveryThirdRow;
    qint32 GridZoom = 100; // percent
    bool FilterSortTextMode = false;
    QString DateFormat; // empty: the system's format
    QString TimeFormat;
    QString DateTimeFormat;
    QString DateTimeTimeZoneOffset;
    bool ShowThousandsSeparator = false;
    bool UseLocaleNumberFormat = true;
    qint32 FormatBraceLength = 26;
    bool FormatUpper = true;
    // When absent, true exactly when a folder set by hand differs from its
    // default.
    bool ManualPaths = false;
    QString LogsPath;     // default: Documents/Zelmora Plotforge/logs/
    QString ProfilesPath; // default: Documents/Zelmora Plotforge/profiles/
    QString RootPath;     // default: Documents/Zelmora Plotforge
    QString ExportWizardPath;
    // "PPriority" 1 idle to 7 time-critical; any other number normal.
    QThread::Priority PPriority = QThread::NormalPriority;
    QString ExternalEditor;
    bool ShowSnippet = true;
    // Stored negated, as "HidePresetSnippets" and "HideDiffConnTypeSnippets".
    bool ShowPresetSnippets = true;
    bool ShowDiffConnTypeSnippets = false;
    TQueryLayout QueryLayout = qlBelowEditor;
    TDashboardChartListSortType DashboardChartListSortType = TDashboardChartListSortType::SortByModifiedDate;
    bool AutoCheckUpdate = true;
    bool ZelmoraUseProxy = false;
    CURLPROXYTYPE ZelmoraProxyType = CURLPROXY_HTTP;
    QString ZelmoraProxyHost;
    qint32 ZelmoraProxyPort = 0;
    QString ZelmoraProxyUsername;
    // Cipher text, as stored; DecryptOptionString gives the password.
    QString ZelmoraProxyPassword;
    bool ZelmoraVerifyCA = true;
    bool ShareUsageData = false;
    bool EnableHistoryLogging = true;
    bool EnableHistoryLogMaxBatchCount = true;
    qint32 HistoryLogMaxBatchCount = 10;
    bool EnableHistoryLogMaxSizeForEachBatch = true;
    qint32 HistoryLogMaxSizeForEachBatch = 50;
    bool EnableLoggingMode = false;
    bool EnableDiagnosticLogMaxBatchCount = true;
    qint32 DiagnosticLogMaxBatchCount = 10;
    bool EnableDiagnosticLogMaxSizeForEachBatch = true;
    qint32 DiagnosticLogMaxSizeForEachBatch = 50;

    // ---- Stored in the sub-key "AIAssistant".
    QString AIAssistantDefaultConfig; // UUID of the default configuration
    bool AIAssistantShow = true;
    bool AIAssistantEnable = false;
    TAIAssistantEnterKeyAction AIAssistantEnterKeyAction = mekaSubmit;
    bool AIAssistantEnableCompareAI = true;
    qint32 AIAssistantChatZoom = 100;
    TAskAILanguage AIAssistantAskAILanguage = ailAuto;

    // ---- Not stored.
    // False only by the machine-wide policy "AIAssistantAllowed".
    bool AIAssistantAllowed = true;
    QFont InterfaceFont; // the system's message font
    QFont MenuFont;      // the system's menu font
    qint32 DefaultRowHeight = 22;
    qint32 DefaultColumnWidth = 150;
    bool SyncCurrentRecord = true;
    QString CABundlePath; // the program's folder, then "cacert.pem"
    QString ApplicationDataPath; // "RootPath" as read
    // The per-system profile folders set by hand; their default is the
    // default "ProfilesPath".
    TOptionsDBSystemPaths ManualProfilePaths;
    // The folders in use: those set by hand with "ManualPaths", otherwise
    // derived from "RootPath".
    QString EffectiveLogsPath;
    QString EffectiveProfilesPath;
    TOptionsDBSystemPaths SystemProfilePaths;
    QString AIActionsPath; // the effective profile folder, then "AIActions/"
    QString SnippetsPath;  // the effective profile folder, then "Snippets/"
    // Client tools; empty unless imported.
    QString SQLPlusPath;
    QString MongoShellPath;
    QString MongoDumpPath;
    QString MongoRestorePath;
    QString MongoImportPath;
    QString MongoExportPath;
    QString SnowSQLPath;
    QString DISQLPath;
};

// The defaults, set by LoadOptions and never changed afterwards; the options
// dialog offers them.
extern TZelmoraOptions ZelmoraDefaultOptions;
// The current values.
extern TZelmoraOptions ZelmoraOptions;

inline bool DarkThemeChosen() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

// The eleven values of one AI configuration as the settings keep them; the
// wrapper of the core library's configuration object carries the same
// fields as its cache.
struct TAIAssistantConfigFields {
    QString FUUID_Cache;
    QString FName_Cache;
    bool FIsHidden_Cache = false;
    libkorInterface::TCMAIAssistantProvider FProvider_Cache = libkorInterface::AIAssistantProviderUnknown;
    QString FAPIHost_Cache;
    // The key in the clear, as the core library needs it; it is stored in
    // the settings only as cipher text.
    QString FAPIKey_Cache;
    QString FModel_Cache;
    qint32 FMaxTokens_Cache = 1024;
    bool FUseTemperature_Cache = true;
    double FTemperature_Cache = 1.0;
    QString FUserInstructions_Cache;
};

// Who keeps the AI configurations that LoadOptions reads: it is handed every
// one read (those of a missing or unknown provider are left out, an empty
// list when there are none) with the UUID of the default one. The program's
// list of configuration wrappers sets it up as the program starts; until
// then the configurations are not kept.
using AIAssistantConfigsReadHook = void (*)(const QList<TAIAssistantConfigFields> &configs,
                                            const QString &defaultUUID);
void SetAIAssistantConfigsReadHook(AIAssistantConfigsReadHook hook);

// How the proxy password is encrypted for the in-house libraries: by the
// core library's facade, set up as the program starts. Without it (or while
// there is no facade) the password goes empty.
using SideLibraryEncryptHook = QByteArray (*)(const QByteArray &plain);
void SetSideLibraryEncryptHook(SideLibraryEncryptHook hook);

// Copies of fonts scaled to a screen resolution (pixels per inch), filled by
// the form framework on the main thread.
extern QHash<QFont, QHash<int, QFont>> ScaledFontCache;

// The user's documents folder (ZELMORA_DOCUMENTS_DIR stands in for it when
// set); the program's files live in "Zelmora Plotforge" below it.
QString UserDocumentsFolder();

// Sets every default, copies the defaults into the current values and reads
// the current values from the settings store. Reads only: no key or value is
// ever created or written. A key that cannot be opened is skipped with all
// its values. The option cipher's key numbers are read first
// ("OptionCipherKey" and "StringCipherKeyConstant" of the main key) when
// present.
void LoadOptions();

// The statistics and updater settings taken from the options.
StatSettings StatSettingsFromOptions();
UpdaterSettings UpdaterSettingsFromOptions();

// Writers of the secret options: they store only the cipher text.
// The proxy password: stored as "ZelmoraProxyPassword", and the current value
// becomes the same cipher text. False when the key cannot be written.
bool WriteProxyPasswordOption(const QString &password);
// The snippet panels' two show flags: the options record keeps the shown
// state, the registry "HidePresetSnippets" and "HideDiffConnTypeSnippets"
// the hidden one. False when the key cannot be written.
bool WriteShowPresetSnippetsOption(bool show);
bool WriteShowDiffConnTypeSnippetsOption(bool show);
// An AI configuration as the sub-key of "AIAssistant" named by its UUID,
// with its eleven values; "APIKey" as cipher text. False for an empty UUID,
// an unknown provider or a failed write.
bool WriteAIAssistantConfig(const TAIAssistantConfigFields &config);
