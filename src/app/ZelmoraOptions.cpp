/*
 * Builds the program's options in memory from defaults and the settings store, and writes back the
 * few values that are saved one at a time. LoadOptions sets the order: the source of the cipher
 * key, the defaults, the main key, the AI assistant's keys, the Oracle client, the machine-wide
 * policy, and last the folders derived from the rest. Reads go through ValueReader, which leaves a
 * default standing where no usable value is stored. The result lives in the global ZelmoraOptions,
 * from which two builders fill fresh settings structures for the statistics and the updater.
 */
#include "ZelmoraOptions.h"

#include "DialogServices.h"
#include "OracleClient.h"
#include "SettingsStore.h"
#include "ZelmoraCipher.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

// Holds the defaults as the last LoadOptions computed them. ZelmoraOptions starts as a copy of it,
// and readMainKey compares the two to tell whether the folders were changed.
TZelmoraOptions ZelmoraDefaultOptions;
TZelmoraOptions ZelmoraOptions;
QHash<QFont, QHash<int, QFont>> ScaledFontCache;

namespace {

// Both hooks stay null until their setters run. This one must be set before LoadOptions, or the
// configurations read there are dropped; the other is looked up each time settings are built, so
// it may come later.
AIAssistantConfigsReadHook aiAssistantConfigsReadHook = nullptr;
SideLibraryEncryptHook sideLibraryEncryptHook = nullptr;

const QString ProductFolderName = QStringLiteral("Zelmora Plotforge");

QString aiAssistantKeyPath()
{
    return QLatin1String(OptionsKeyPath) + QLatin1Char('\\') + QLatin1String(AIAssistantKeyName);
}

// ---- Names of stored enumeration members -------------------------------------

const QStringList ThemeNames = {QStringLiteral("themeWindows"), QStringLiteral("themeDark")};
// In these lists the position of a name is the numeric value of its member, because readEnum casts
// the index straight to the enumeration. Reordering a list or inserting in its middle changes what
// stored texts mean: "codeCompleteStyleSelect" stands at index 1 and reads as member 1.
const QStringList CodeCompleteStyleNames = {QStringLiteral("codeCompleteStyleEnter"),
                                            QStringLiteral("codeCompleteStyleSelect")};
const QStringList CodeInsightActionNames = {QStringLiteral("ciDesign"), QStringLiteral("ciView"),
                                            QStringLiteral("ciReveal"), QStringLiteral("ciJump")};
const QStringList RowShadingNames = {QStringLiteral("grsNone"), QStringLiteral("grsAltRows"),
                                     QStringLiteral("grsEveryThirdRow")};
const QStringList QueryLayoutNames = {QStringLiteral("qlNewTab"), QStringLiteral("qlBelowEditor"),
                                      QStringLiteral("qlNextToEditor")};
const QStringList ChartListSortNames = {QStringLiteral("SortByModifiedDate"), QStringLiteral("SortByName"),
                                        QStringLiteral("SortByChartType")};
// The positions follow libcurl's proxy type numbers, where SOCKS4 is 4 and SOCKS5 is 5. The two
// DUMMY names fill places 2 and 3 so that the later names keep their numbers, which the settings
// builders pass on as an int.
const QStringList ProxyTypeNames = {
    QStringLiteral("CURLPROXY_HTTP"),   QStringLiteral("CURLPROXY_HTTP_1_0"), QStringLiteral("CURLPROXY_DUMMY2"),
    QStringLiteral("CURLPROXY_DUMMY3"), QStringLiteral("CURLPROXY_SOCKS4"),   QStringLiteral("CURLPROXY_SOCKS5"),
    QStringLiteral("CURLPROXY_SOCKS4A"), QStringLiteral("CURLPROXY_SOCKS5_HOSTNAME")};
const QStringList EnterKeyActionNames = {QStringLiteral("mekaSubmit"), QStringLiteral("mekaNewLine")};
const QStringList AskAILanguageNames = {QStringLiteral("ailAuto"), QStringLiteral("ailProductLanguage"),
                                        QStringLiteral("ailEnglish")};
// Providers 1 to 11, in member order; index 0 stands for the unknown one.
const QStringList ProviderNames = {QString(),
                                   QStringLiteral("OpenAI"),
                                   QStringLiteral("Gemini"),
                                   QStringLiteral("DeepSeek"),
                                   QStringLiteral("Ollama"),
                                   QStringLiteral("X"),
                                   QStringLiteral("Anthropic"),
                                   QStringLiteral("Alibaba"),
                                   QStringLiteral("ByteDance"),
                                   QStringLiteral("Moonshot"),
                                   QStringLiteral("OpenAICompatible"),
                                   QStringLiteral("LMStudio")};

// ---- Reading values ----------------------------------------------------------

// Typed reads of one open key: each overwrites its target only when the value
// is there with the right type, and a text that names no member of the
// enumeration leaves the target as it was.
class ValueReader {
public:
    // Keeps a reference and not a copy, so the key must outlive the reader.
    explicit ValueReader(const SettingsKey &key) : m_key(key) {}

    // The type of the target field picks the overload, and with it the stored type: a DWORD for
    // bool and the integers, a string for QString, raw bytes for double. Changing a field's type
    // in the options therefore changes what the store must hold. The result says whether a value
    // was found, which callers use to apply a conversion or a fallback.
    bool read(const QString &name, bool &target) const
    {
        const auto value = m_key.readDWord(name);
        if (value)
            target = *value != 0;
        return value.has_value();
    }
    bool read(const QString &name, qint32 &target) const
    {
        const auto value = m_key.readDWord(name);
        // The 32 bits are taken over as they are, so a stored 0xFFFFFFFF reads as -1.
        if (value)
            target = qint32(*value);
        return value.has_value();
    }
    bool read(const QString &name, quint32 &target) const
    {
        const auto value = m_key.readDWord(name);
        if (value)
            target = *value;
        return value.has_value();
    }
    bool read(const QString &name, QString &target) const
    {
        const auto value = m_key.readString(name);
        if (value)
            target = *value;
        return value.has_value();
    }
    bool read(const QString &name, double &target) const
    {
        const auto value = m_key.readBinary(name);
        // A double is stored as its eight bytes in memory order, the form WriteAIAssistantConfig
        // writes. Any other length is refused, since the copy below would read past a shorter
        // value and take only part of a longer one.
        if (!value || value->size() != qsizetype(sizeof(double)))
            return false;
        std::memcpy(&target, value->constData(), sizeof(double));
        return true;
    }
    template <class Enum> bool readEnum(const QString &name, Enum &target, const QStringList &names) const
    {
        const auto value = m_key.readString(name);
        if (!value)
            return false;
        // The match is exact, case included. A text that is not in the list gives -1, so a
        // misspelt or newer name counts as no value.
        const qsizetype index = names.indexOf(*value);
        if (index < 0)
            return false;
        target = static_cast<Enum>(index);
        return true;
    }
    std::optional<quint32> dword(const QString &name) const { return m_key.readDWord(name); }

private:
    const SettingsKey &m_key;
};

QString withTrailingDelimiter(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString withoutTrailingDelimiter(QString path)
{
    // Removes repeated slashes but stops at one character: "/data//" gives "/data", and the root
    // "/" stays a path instead of becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString joinPath(const QString &folder, const QString &name) { return withTrailingDelimiter(folder) + name; }

bool samePath(const QString &a, const QString &b)
{
    // Compares the texts only, without looking at the disk. "/Docs/logs/" and "/docs/logs" count
    // as one folder, while two spellings that differ by a ".." do not.
    return withoutTrailingDelimiter(a).compare(withoutTrailingDelimiter(b), Qt::CaseInsensitive) == 0;
}

// The user's Documents folder as configured now; ZELMORA_DOCUMENTS_DIR, when
// set, stands in for it, as it does for the usage statistics.
QString documentsFolder()
{
    const QString folder = qEnvironmentVariable("ZELMORA_DOCUMENTS_DIR");
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

// The Documents folder where it is by default, whatever the configuration.
QString defaultDocumentsFolder() { return joinPath(QDir::homePath(), QStringLiteral("Documents")); }

QString productFolder(const QString &documents) { return joinPath(documents, ProductFolderName); }

// The font of a kind of widget (nil: the general font of the interface).
QFont systemFont(const char *className)
{
    // Fonts per widget class exist only in a widget application, so the class name counts only in
    // this branch. A plain GUI program has a single application font, and without either kind of
    // application a default QFont has to do.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return className ? QApplication::font(className) : QApplication::font();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::font();
    return QFont();
}

qint32 fontPointSize(const QFont &font)
{
    // Qt reports -1 as the point size of a font whose size was set in pixels; QFontInfo then gives
    // the size of the font actually matched.
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

void setDefaults(TZelmoraOptions &options)
{
    // Assigning a fresh object first also resets the fields that are not named below, so a second
    // load carries nothing over from the first.
    options = TZelmoraOptions();
    options.UILanguage = DefaultLanguageID();

    options.InterfaceFont = systemFont(nullptr);
    options.MenuFont = systemFont("QMenu");
    options.GridFontName = options.InterfaceFont.family();
    options.GridFontSize = fontPointSize(options.InterfaceFont);
    options.EditorFontName = QFontDatabase::families().contains(QStringLiteral("Consolas"))
                                 ? QStringLiteral("Consolas")
                                 : QStringLiteral("Courier New");
    options.EditorFontSize = 10;

    // The log and profile folders get a trailing slash and the root gets none. joinPath accepts
    // both forms and samePath ignores the difference, so code that combines or compares these
    // paths should go through them.
    const QString product = productFolder(documentsFolder());
    options.LogsPath = withTrailingDelimiter(joinPath(product, QStringLiteral("logs")));
    options.ProfilesPath = withTrailingDelimiter(joinPath(product, QStringLiteral("profiles")));
    options.RootPath = withoutTrailingDelimiter(product);
    // Each database system starts with the common profiles folder as its manual one. readMainKey
    // compares against these values when it has to decide whether the folders were set by hand.
    options.ManualProfilePaths.fill(options.ProfilesPath);

    // The field holds the stored form of the password, because proxyPassword passes it through
    // DecryptOptionString. The default is therefore made by the matching routine and not assigned
    // as plain text.
    options.ZelmoraProxyPassword = EncryptOptionString(QString());
    options.CABundlePath = joinPath(QCoreApplication::applicationDirPath(), QStringLiteral("cacert.pem"));
}

void readCipherKeys(const ValueReader &main)
{
    // Both numbers must be in force before any stored secret is decrypted, which is why
    // LoadOptions calls this ahead of readAIAssistant. A missing value leaves the number that is
    // already set.
    if (const auto key = main.dword(QStringLiteral("OptionCipherKey")))
        SetOptionCipherKey(*key);
    if (const auto key = main.dword(QStringLiteral("StringCipherKeyConstant")))
        SetStringCipherKeyConstant(*key);
}

QThread::Priority priorityOf(qint32 stored)
{
    // Stored numbers run from 1, the lowest priority, to 7, the highest. 4 has no case of its own
    // and means normal, as does a number out of range such as 0 or 9.
    switch (stored) {
    case 1:
        return QThread::IdlePriority;
    case 2:
        return QThread::LowestPriority;
    case 3:
        return QThread::LowPriority;
    case 5:
        return QThread::HighPriority;
    case 6:
        return QThread::HighestPriority;
    case 7:
        return QThread::TimeCriticalPriority;
    default:
        return QThread::NormalPriority;
    }
}

qint32 dockingStyleOf(qint32 stored)
{
    // Memory and store swap the numbers 1 and 2: a stored 2 gives 1 and a stored 1 gives 2. 3
    // stays 3 and anything else becomes 0. The swap is its own inverse, so the same mapping also
    // leads back from memory to the stored number.
    switch (stored) {
    case 2:
        return 1;
    case 1:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

// The values of the main key, in the order of its layout.
void readMainKey(const ValueReader &r, TZelmoraOptions &o, const TZelmoraOptions &defaults)
{
    // The options arrive as a copy of the defaults, so each read is an override and an ignored
    // result means the default stays. The quoted names are part of the stored format: a field can
    // be renamed freely, but a changed text no longer finds what users have saved.
    r.readEnum(QStringLiteral("ZelmoraTheme"), o.ZelmoraTheme, ThemeNames);
    r.read(QStringLiteral("OneZelmoraInstance"), o.OneZelmoraInstance);
    r.read(QStringLiteral("OnePopupFormInstance"), o.OnePopupFormInstance);
    r.read(QStringLiteral("ShowStoredProcWizard"), o.ShowStoredProcWizard);
    r.read(QStringLiteral("AskSaveNewQuery"), o.AskSaveNewQuery);
    r.read(QStringLiteral("AskSaveNewTableProfile"), o.AskSaveNewTableProfile);
    r.read(QStringLiteral("UseSafeConfirmDialogInMainWindow"), o.UseSafeConfirmDialogInMainWindow);
    QString languageCode;
    // The value name ends in the code of the default language, so a choice is kept apart for each
    // default. With a default code of "en" the name read is "UILanguageen". A stored code that
    // names no supported language falls back to the default language.
    if (r.read(QStringLiteral("UILanguage") + LanguageIDToCode(DefaultLanguageID()), languageCode)) {
        const TLanguageID language = LanguageCodeToID(languageCode);
        o.UILanguage = IsSupportedLanguage(language) ? language : DefaultLanguageID();
    }
    // A stored number that needs converting goes through a local, so the field changes only when
    // the value is there. Without it the default style stays, instead of whatever 0 would convert
    // to.
    qint32 docking = 0;
    if (r.read(QStringLiteral("DockingStyle2"), docking))
        o.DockingStyle = dockingStyleOf(docking);
    r.read(QStringLiteral("UseCodeCompletion"), o.UseCodeCompletion);
    r.read(QStringLiteral("AutoUpdateCodeCompletionInfo"), o.AutoUpdateCodeCompletionInfo);
    r.read(QStringLiteral("IdCacheFetchSystemObjects"), o.IdCacheFetchSystemObjects);
    r.readEnum(QStringLiteral("CodeCompletionStyle"), o.CodeCompletionStyle, CodeCompleteStyleNames);
    r.read(QStringLiteral("UseSyntaxHighlighting"), o.UseSyntaxHighlighting);
    r.read(QStringLiteral("SyntaxHighlightingSize"), o.SyntaxHighlightingSize);
    r.read(QStringLiteral("CodeInsightShowPanel"), o.CodeInsightShowPanel);
    r.read(QStringLiteral("CodeInsightPanelDelay"), o.CodeInsightPanelDelay);
    r.readEnum(QStringLiteral("CodeInsightSchemaAction"), o.CodeInsightSchemaAction, CodeInsightActionNames);
    r.readEnum(QStringLiteral("CodeInsightTableAction"), o.CodeInsightTableAction, CodeInsightActionNames);
    r.readEnum(QStringLiteral("CodeInsightFieldAction"), o.CodeInsightFieldAction, CodeInsightActionNames);
    r.read(QStringLiteral("CodeInsightResolveLocally"), o.CodeInsightResolveLocally);
    r.read(QStringLiteral("AutoSave"), o.AutoSave);
    r.read(QStringLiteral("AutoSaveInterval"), o.AutoSaveInterval);
    r.read(QStringLiteral("AutoSaveModel"), o.AutoSaveModel);
    r.read(QStringLiteral("AutoSaveModelInterval"), o.AutoSaveModelInterval);
    r.read(QStringLiteral("AutoSaveCharts"), o.AutoSaveCharts);
    r.read(QStringLiteral("AutoSaveChartsInterval"), o.AutoSaveChartsInterval);
    r.read(QStringLiteral("ShowSQLPreviewOnSave"), o.ShowSQLPreviewOnSave);
    r.read(QStringLiteral("StartupOption"), o.StartupOption);
    r.read(QStringLiteral("ShowToolbarCaption"), o.ShowToolbarCaption);
    r.read(QStringLiteral("GridFontName"), o.GridFontName);
    r.read(QStringLiteral("GridFontSize"), o.GridFontSize);
    r.read(QStringLiteral("EditorFontName"), o.EditorFontName);
    r.read(QStringLiteral("EditorFontSize"), o.EditorFontSize);
    r.read(QStringLiteral("GridEditColor"), o.GridEditColor);
    r.read(QStringLiteral("GridEditColorDark"), o.GridEditColorDark);
    r.read(QStringLiteral("EditorBackgroundColor"), o.EditorBackgroundColor);
    r.read(QStringLiteral("EditorCommonColor"), o.EditorCommonColor);
    r.read(QStringLiteral("EditorKeywordsColor"), o.EditorKeywordsColor);
    r.read(QStringLiteral("EditorCommentsColor"), o.EditorCommentsColor);
    r.read(QStringLiteral("EditorStringsColor"), o.EditorStringsColor);
    r.read(QStringLiteral("EditorNumbersColor"), o.EditorNumbersColor);
    r.read(QStringLiteral("EditorBackgroundColorDark"), o.EditorBackgroundColorDark);
    r.read(QStringLiteral("EditorCommonColorDark"), o.EditorCommonColorDark);
    r.read(QStringLiteral("EditorKeywordsColorDark"), o.EditorKeywordsColorDark);
    r.read(QStringLiteral("EditorCommentsColorDark"), o.EditorCommentsColorDark);
    r.read(QStringLiteral("EditorStringsColorDark"), o.EditorStringsColorDark);
    r.read(QStringLiteral("EditorNumbersColorDark"), o.EditorNumbersColorDark);
    r.read(QStringLiteral("DataProfilingBarColor"), o.DataProfilingBarColor);
    r.read(QStringLiteral("DataProfilingSpotlightColor"), o.DataProfilingSpotlightColor);
    r.read(QStringLiteral("DataProfilingDataQualityBarColor"), o.DataProfilingDataQualityBarColor);
    r.read(QStringLiteral("ShowTableTree"), o.ShowTableTree);
    r.read(QStringLiteral("ShowFieldTree"), o.ShowFieldTree);
    r.read(QStringLiteral("ShowSystemItem"), o.ShowSystemItem);
    r.read(QStringLiteral("ShowTableProfiles"), o.ShowTableProfiles);
    r.read(QStringLiteral("ShowBigAIButton"), o.ShowBigAIButton);
    r.read(QStringLiteral("KeepActualRowCount"), o.KeepActualRowCount);
    r.read(QStringLiteral("EditorShowLineNumber"), o.EditorShowLineNumber);
    r.read(QStringLiteral("EditorUseCodeFolding"), o.EditorUseCodeFolding);
    r.read(QStringLiteral("EditorUseBraceHighlighting"), o.EditorUseBraceHighlighting);
    r.read(QStringLiteral("EditorTabStops"), o.EditorTabStops);
    r.read(QStringLiteral("EditorUseWordWrap"), o.EditorUseWordWrap);
    r.read(QStringLiteral("EditorInsertSpaces"), o.EditorInsertSpaces);
    r.read(QStringLiteral("LimitRecord"), o.LimitRecord);
    r.read(QStringLiteral("NoOfRows"), o.NoOfRows);
    r.read(QStringLiteral("AutoBeginTransaction"), o.AutoBeginTransaction);
    r.read(QStringLiteral("AutoApplyChanges"), o.AutoApplyChanges);
    r.readEnum(QStringLiteral("RowShading"), o.RowShading, RowShadingNames);
    r.read(QStringLiteral("GridZoom"), o.GridZoom);
    r.read(QStringLiteral("FilterSortTextMode"), o.FilterSortTextMode);
    r.read(QStringLiteral("DateFormat"), o.DateFormat);
    r.read(QStringLiteral("TimeFormat"), o.TimeFormat);
    r.read(QStringLiteral("DateTimeFormat"), o.DateTimeFormat);
    r.read(QStringLiteral("DateTimeTimeZoneOffset"), o.DateTimeTimeZoneOffset);
    r.read(QStringLiteral("ShowThousandsSeparator"), o.ShowThousandsSeparator);
    r.read(QStringLiteral("UseLocaleNumberFormat"), o.UseLocaleNumberFormat);
    r.read(QStringLiteral("FormatBraceLength"), o.FormatBraceLength);
    r.read(QStringLiteral("FormatUpper"), o.FormatUpper);
    // A store without ManualPaths is judged by its folders: one that differs from its default
    // makes them all count as set by hand. A stored LogsPath of "/work/logs/" against a default
    // below Documents gives true, so deriveFolders keeps using it; with false it would build the
    // paths from RootPath instead.
    if (!r.read(QStringLiteral("ManualPaths"), o.ManualPaths)) {
        // Relies on LoadOptions having read LogsPath and ProfilesPath into o beforehand. The reads
        // further down come too late for this test, and without the early ones both paths would
        // still equal their defaults.
        bool differs = !samePath(o.LogsPath, defaults.LogsPath) || !samePath(o.ProfilesPath, defaults.ProfilesPath);
        for (int system = 0; system < OptionsDBSystemCount; ++system)
            differs = differs || !samePath(o.ManualProfilePaths[system], defaults.ManualProfilePaths[system]);
        o.ManualPaths = differs;
    }
    // For this path and the next one this repeats the early read in LoadOptions with the same
    // outcome. If ProfilesPath is not stored, the fallback folder chosen there stays.
    r.read(QStringLiteral("LogsPath"), o.LogsPath);
    r.read(QStringLiteral("ProfilesPath"), o.ProfilesPath);
    r.read(QStringLiteral("RootPath"), o.RootPath);
    r.read(QStringLiteral("ExportWizardPath"), o.ExportWizardPath);
    qint32 priority = 0;
    if (r.read(QStringLiteral("PPriority"), priority))
        o.PPriority = priorityOf(priority);
    r.read(QStringLiteral("ExternalEditor"), o.ExternalEditor);
    r.read(QStringLiteral("ShowSnippet"), o.ShowSnippet);
    // The store says hide where the options say show, so the value is inverted: a stored 1 gives
    // ShowPresetSnippets false. Both reads can share the local, because read returns true only
    // after it has overwritten it.
    bool hide = false;
    if (r.read(QStringLiteral("HidePresetSnippets"), hide))
        o.ShowPresetSnippets = !hide;
    if (r.read(QStringLiteral("HideDiffConnTypeSnippets"), hide))
        o.ShowDiffConnTypeSnippets = !hide;
    r.readEnum(QStringLiteral("QueryLayout"), o.QueryLayout, QueryLayoutNames);
    r.readEnum(QStringLiteral("DashboardChartListSortType"), o.DashboardChartListSortType, ChartListSortNames);
    r.read(QStringLiteral("AutoCheckUpdate"), o.AutoCheckUpdate);
    r.read(QStringLiteral("ZelmoraUseProxy"), o.ZelmoraUseProxy);
    r.readEnum(QStringLiteral("ZelmoraProxyType"), o.ZelmoraProxyType, ProxyTypeNames);
    r.read(QStringLiteral("ZelmoraProxyHost"), o.ZelmoraProxyHost);
    r.read(QStringLiteral("ZelmoraProxyPort"), o.ZelmoraProxyPort);
    r.read(QStringLiteral("ZelmoraProxyUsername"), o.ZelmoraProxyUsername);
    // Taken over as stored, still encrypted; proxyPassword decrypts it when a settings builder
    // needs it.
    r.read(QStringLiteral("ZelmoraProxyPassword"), o.ZelmoraProxyPassword);
    r.read(QStringLiteral("ZelmoraVerifyCA"), o.ZelmoraVerifyCA);
    r.read(QStringLiteral("ShareUsageData"), o.ShareUsageData);
    r.read(QStringLiteral("EnableHistoryLogging"), o.EnableHistoryLogging);
    r.read(QStringLiteral("EnableHistoryLogMaxBatchCount"), o.EnableHistoryLogMaxBatchCount);
    r.read(QStringLiteral("HistoryLogMaxBatchCount"), o.HistoryLogMaxBatchCount);
    r.read(QStringLiteral("EnableHistoryLogMaxSizeForEachBatch"), o.EnableHistoryLogMaxSizeForEachBatch);
    r.read(QStringLiteral("HistoryLogMaxSizeForEachBatch"), o.HistoryLogMaxSizeForEachBatch);
    r.read(QStringLiteral("EnableLoggingMode"), o.EnableLoggingMode);
    r.read(QStringLiteral("EnableDiagnosticLogMaxBatchCount"), o.EnableDiagnosticLogMaxBatchCount);
    r.read(QStringLiteral("DiagnosticLogMaxBatchCount"), o.DiagnosticLogMaxBatchCount);
    r.read(QStringLiteral("EnableDiagnosticLogMaxSizeForEachBatch"), o.EnableDiagnosticLogMaxSizeForEachBatch);
    r.read(QStringLiteral("DiagnosticLogMaxSizeForEachBatch"), o.DiagnosticLogMaxSizeForEachBatch);
}

void readAIAssistantKey(const ValueReader &r, TZelmoraOptions &o)
{
    // The show and enable values read here are not final, as applyMachinePolicy may still switch
    // both off. The default configuration is handed on to the hook together with the list.
    r.read(QStringLiteral("AIAssistantDefaultConfig"), o.AIAssistantDefaultConfig);
    r.read(QStringLiteral("AIAssistantShow"), o.AIAssistantShow);
    r.read(QStringLiteral("AIAssistantEnable"), o.AIAssistantEnable);
    r.readEnum(QStringLiteral("AIAssistantEnterKeyAction"), o.AIAssistantEnterKeyAction, EnterKeyActionNames);
    r.read(QStringLiteral("AIAssistantEnableCompareAI"), o.AIAssistantEnableCompareAI);
    r.read(QStringLiteral("AIAssistantChatZoom"), o.AIAssistantChatZoom);
    r.readEnum(QStringLiteral("AIAssistantAskAILanguage"), o.AIAssistantAskAILanguage, AskAILanguageNames);
}

// One configuration; none when its provider is missing or unknown.
std::optional<TAIAssistantConfigFields> readAIAssistantConfig(const ValueReader &r)
{
    TAIAssistantConfigFields config;
    // An entry without a UUID value gets a fresh identifier. Nothing here writes it back, so such
    // an entry has a different one after each load until it is saved.
    config.FUUID_Cache = NewGUIDString();
    r.read(QStringLiteral("UUID"), config.FUUID_Cache);
    r.read(QStringLiteral("Name"), config.FName_Cache);
    r.read(QStringLiteral("Hidden"), config.FIsHidden_Cache);
    // "Gemini" stands at index 2 and becomes member 2. "gemini" matches nothing and leaves the
    // provider at its initial value.
    r.readEnum(QStringLiteral("Provider"), config.FProvider_Cache, ProviderNames);
    r.read(QStringLiteral("APIHost"), config.FAPIHost_Cache);
    QString storedKey;
    // Decrypted as it is read, unlike the proxy password, so the configuration carries the key as
    // the user typed it. WriteAIAssistantConfig encrypts it again. This needs the key numbers set
    // by readCipherKeys.
    if (r.read(QStringLiteral("APIKey"), storedKey))
        config.FAPIKey_Cache = DecryptOptionString(storedKey);
    r.read(QStringLiteral("Model"), config.FModel_Cache);
    r.read(QStringLiteral("MaxTokens"), config.FMaxTokens_Cache);
    r.read(QStringLiteral("UseTemperature"), config.FUseTemperature_Cache);
    r.read(QStringLiteral("Temperature"), config.FTemperature_Cache);
    r.read(QStringLiteral("UserInstructions"), config.FUserInstructions_Cache);
    if (config.FProvider_Cache == libkorInterface::AIAssistantProviderUnknown)
        return std::nullopt;
    return config;
}

// The AI assistant's own values and its configurations; the configurations
// go to whoever keeps them.
void readAIAssistant(TZelmoraOptions &o)
{
    // Only the names are collected while the parent key is open; its block ends before the subkeys
    // are opened one by one by their full paths. Without a parent key the name list stays empty
    // and the loop does nothing.
    QList<TAIAssistantConfigFields> configs;
    QStringList configKeys;
    {
        SettingsKey key;
        if (key.openReadOnly(SettingsRoot::CurrentUser, aiAssistantKeyPath())) {
            readAIAssistantKey(ValueReader(key), o);
            configKeys = key.subKeyNames();
        }
    }
    for (const QString &name : configKeys) {
        SettingsKey key;
        // A configuration that cannot be opened is skipped, and the others still load.
        if (!key.openReadOnly(SettingsRoot::CurrentUser, aiAssistantKeyPath() + QLatin1Char('\\') + name))
            continue;
        if (std::optional<TAIAssistantConfigFields> config = readAIAssistantConfig(ValueReader(key)))
            configs.append(std::move(*config));
    }
    // Called for an empty list too, so the receiver also learns that there are no configurations.
    if (aiAssistantConfigsReadHook)
        aiAssistantConfigsReadHook(configs, o.AIAssistantDefaultConfig);
}

// The Oracle client: the copy beside the program, else the first candidate
// of a search, preferring one inside a full client's "lib" folder.
void findOracleClient()
{
    // Each source is tried only while the path is blank, so the first one to give a path wins. A
    // path set before this call, including one found by an earlier load, is not replaced.
    if (!OracleClientPath.trimmed().isEmpty())
        return;
    // The path the user chose in the options window.
    SettingsKey chosen;
    if (chosen.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OracleClientKeyPath)))
        OracleClientPath = chosen.readString(QStringLiteral("OCIDLL64")).value_or(QString());
    if (!OracleClientPath.trimmed().isEmpty())
        return;
    const QString besideProgram = joinPath(QCoreApplication::applicationDirPath(),
                                           QStringLiteral("instantclient_11_2/") + QLatin1String(OracleClientFileName));
    // Only an existing file counts; otherwise the path stays blank and the search below runs.
    if (QFileInfo(besideProgram).isFile())
        OracleClientPath = besideProgram;
    if (!OracleClientPath.trimmed().isEmpty())
        return;
    try {
        // Run for its effect on the global list OracleClientLibraries, which the loop then goes
        // through.
        FindOracleClientLibraries();
        // A candidate such as "/opt/oracle/lib/" followed by the client's file name matches and
        // ends the search at once. The first candidate of the list is taken only when none ends
        // this way, and an empty list leaves the path blank.
        const QString fullClientEnd = QStringLiteral("/lib/") + QLatin1String(OracleClientFileName);
        for (const QString &candidate : std::as_const(OracleClientLibraries)) {
            if (candidate.endsWith(fullClientEnd)) {
                OracleClientPath = candidate;
                return;
            }
        }
        if (!OracleClientLibraries.isEmpty())
            OracleClientPath = OracleClientLibraries.first();
    } catch (const std::exception &) {
        // A failed search leaves the path as it was.
    }
}

void applyMachinePolicy(TZelmoraOptions &o)
{
    SettingsKey key;
    // The policy comes from the LocalMachine root and is applied after the user's values, so that
    // it has the last word: with AIAssistantAllowed stored as 0, a user's AIAssistantEnable of 1
    // still ends as false. A missing key or value means no policy, and a value that allows the
    // assistant does not switch it on.
    if (!key.openReadOnly(SettingsRoot::LocalMachine, QLatin1String(OptionsKeyPath)))
        return;
    if (!ValueReader(key).read(QStringLiteral("AIAssistantAllowed"), o.AIAssistantAllowed))
        return;
    if (!o.AIAssistantAllowed) {
        o.AIAssistantShow = false;
        o.AIAssistantEnable = false;
    }
}

void deriveFolders(TZelmoraOptions &o)
{
    // Works only from fields already in the options, so it has to run after everything that
    // changes the root, the manual flag or the stored folders. It overwrites its results and
    // leaves its inputs alone, so it can be run again after a change.
    o.ApplicationDataPath = o.RootPath;
    if (o.ManualPaths) {
        o.EffectiveLogsPath = o.LogsPath;
        o.EffectiveProfilesPath = o.ProfilesPath;
        o.SystemProfilePaths = o.ManualProfilePaths;
    } else {
        // Everything hangs below the root here. With a RootPath of "/d/Z" the logs go to
        // "/d/Z/logs", the common profiles to "/d/Z/profiles" and those of MySQL to
        // "/d/Z/MySQL/profiles". The stored log and profile folders are ignored but keep their
        // values.
        o.EffectiveLogsPath = joinPath(o.RootPath, QStringLiteral("logs"));
        o.EffectiveProfilesPath = joinPath(o.RootPath, QStringLiteral("profiles"));
        for (int system = 0; system < OptionsDBSystemCount; ++system)
            o.SystemProfilePaths[system] = joinPath(
                joinPath(o.RootPath, OptionsDBSystemFolderName(TOptionsDBSystem(system))), QStringLiteral("profiles"));
    }
    // The effective folder ends in a slash or not depending on the branch taken above, so one is
    // added only where it is lacking. Both of these paths do end in a slash.
    o.AIActionsPath = withTrailingDelimiter(o.EffectiveProfilesPath) + QStringLiteral("AIActions/");
    o.SnippetsPath = withTrailingDelimiter(o.EffectiveProfilesPath) + QStringLiteral("Snippets/");
}

// Decrypts from the global options at each call, so a password saved by WriteProxyPasswordOption
// is used the next time settings are built.
QString proxyPassword() { return DecryptOptionString(ZelmoraOptions.ZelmoraProxyPassword); }

// The proxy password as the in-house libraries take it: in the clear as
// UTF-8, encrypted by the core library (an empty password too); empty while
// there is no facade.
QByteArray sideLibraryProxyPassword()
{
    return sideLibraryEncryptHook ? sideLibraryEncryptHook(proxyPassword().toUtf8()) : QByteArray();
}

} // namespace

QString OptionsDBSystemFolderName(TOptionsDBSystem system)
{
    // The value of the member is the index, so the order must match the enumeration. The texts
    // become folder names on disk in deriveFolders; changing one makes the program look for that
    // system's profiles in another folder. A number past the end gives an empty name.
    static const char *const names[OptionsDBSystemCount] = {"MySQL",   "PostgreSQL", "Oracle", "SQLite",
                                                            "SQL Server", "MariaDB", "MongoDB", "Redis",
                                                            "Snowflake", "Dameng"};
    return int(system) < OptionsDBSystemCount ? QLatin1String(names[system]) : QString();
}

namespace {

// A secret refused for want of the user's key is said on the main thread,
// whichever thread stored it, once a run for each reason: every secret
// typed or saved meets the same key file, and the box that names it says
// all there is to do.
void showCipherKeyProblem(const QString &problem)
{
    // Kept until the program ends and shared by the threads that may store a secret, hence the
    // lock around it.
    static std::mutex lock;
    static QSet<QString> told;
    TZelmoraThreadCenter *center = ThreadCenter;
    // Leaves before the reason is recorded, so a problem met while there is no thread center can
    // still be shown later.
    if (!center)
        return;
    {
        std::lock_guard locker(lock);
        if (told.contains(problem))
            return;
        // Recorded under the lock and before queueing, so two threads that meet the same reason at
        // once lead to one message. The lock is released before Queue is called.
        told.insert(problem);
    }
    // The text is captured by copy, because the caller's reference may be gone when the lambda
    // runs. The dialog service is looked up only at that moment, and without a handler nothing is
    // shown.
    center->Queue([problem] {
        if (const auto show = DialogServices().ShowErrorMessage)
            show(problem);
    });
}

} // namespace

// Each call rebuilds the defaults and replaces the options as a whole. The key file and the
// problem handler come first because setDefaults already calls EncryptOptionString.
void LoadOptions()
{
    // Secrets are kept under the user's own random key, made when the first
    // one is written; what the built-in key wrote still reads.
    SetUserCipherKeyFile(QDir(zplatform::SettingsStore::rootFolder(zplatform::SettingsRoot::CurrentUser))
                             .filePath(QLatin1String(UserKeyFileName)));
    SetUserCipherKeyProblemHandler(showCipherKeyProblem);
    setDefaults(ZelmoraDefaultOptions);
    // Gives the defaults derived folders of their own. Those of the working copy are computed
    // again at the end, from the values read in between.
    deriveFolders(ZelmoraDefaultOptions);
    ZelmoraOptions = ZelmoraDefaultOptions;
    TZelmoraOptions &o = ZelmoraOptions;

    {
        SettingsKey key;
        if (key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath))) {
            const ValueReader reader(key);
            readCipherKeys(reader);
            reader.read(QStringLiteral("LogsPath"), o.LogsPath);
            // Without a stored ProfilesPath, a profiles folder in the standard place below the
            // home folder is used if it exists. This matters when Documents is configured
            // elsewhere: the default then points to the new place, and profiles left in the old
            // one would not be found. As the fallback then differs from the default, a missing
            // ManualPaths comes out as true in readMainKey.
            if (!reader.read(QStringLiteral("ProfilesPath"), o.ProfilesPath)) {
                const QString fallback =
                    withTrailingDelimiter(joinPath(productFolder(defaultDocumentsFolder()), QStringLiteral("profiles")));
                if (QFileInfo(fallback).isDir())
                    o.ProfilesPath = fallback;
            }
            // The database makers' own products keep no settings here to
            // import per-system profile folders or client tools from.
            readMainKey(reader, o, ZelmoraDefaultOptions);
        }
    }

    readAIAssistant(o);
    findOracleClient();
    applyMachinePolicy(o);
    deriveFolders(o);

    // Passed on once per load, from the final values. A later change to either field does not
    // reach the number routines by itself.
    SetNumberTextOptions({o.UseLocaleNumberFormat, o.ShowThousandsSeparator});
}

void SetAIAssistantConfigsReadHook(AIAssistantConfigsReadHook hook) { aiAssistantConfigsReadHook = hook; }

void SetSideLibraryEncryptHook(SideLibraryEncryptHook hook) { sideLibraryEncryptHook = hook; }

StatSettings StatSettingsFromOptions()
{
    // The result is a snapshot: it needs LoadOptions to have run, and later changes to the options
    // do not reach a structure already returned.
    const TZelmoraOptions &o = ZelmoraOptions;
    StatSettings settings;
    settings.applicationDataFolder = o.ApplicationDataPath;
    settings.verifyCA = o.ZelmoraVerifyCA;
    settings.useProxy = o.ZelmoraUseProxy;
    settings.proxyType = int(o.ZelmoraProxyType);
    settings.proxyHost = o.ZelmoraProxyHost;
    settings.proxyPort = o.ZelmoraProxyPort;
    settings.proxyUserName = o.ZelmoraProxyUsername;
    settings.encryptedProxyPassword = sideLibraryProxyPassword();
    settings.uiLanguageCode = LanguageIDToCode(o.UILanguage);
    settings.darkTheme = o.ZelmoraTheme == themeDark;
    settings.startupOption = o.StartupOption;
    settings.aiAssistantShow = o.AIAssistantShow;
    settings.aiAssistantEnable = o.AIAssistantEnable;
    return settings;
}

UpdaterSettings UpdaterSettingsFromOptions()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    UpdaterSettings settings;
    settings.applicationDataFolder = o.ApplicationDataPath;
    SettingsKey update;
    // Without this key the three fields keep the initial values of the structure; a key that lacks
    // one of the values gives an empty text for it. They are read from the store at each call and
    // are not part of ZelmoraOptions.
    if (update.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath) + QStringLiteral("\\Update"))) {
        settings.autoSkipVersion = update.readString(QStringLiteral("AutoSkipVersion")).value_or(QString());
        settings.feedAddress = update.readString(QStringLiteral("FeedURL")).value_or(QString());
        settings.publicKey = update.readString(QStringLiteral("PublicKey")).value_or(QString());
    }
    settings.useProxy = o.ZelmoraUseProxy;
    settings.proxyType = int(o.ZelmoraProxyType);
    settings.proxyHost = o.ZelmoraProxyHost;
    settings.proxyPort = o.ZelmoraProxyPort;
    settings.proxyUserName = o.ZelmoraProxyUsername;
    settings.encryptedProxyPassword = sideLibraryProxyPassword();
    settings.verifyCA = o.ZelmoraVerifyCA;
    return settings;
}

bool WriteProxyPasswordOption(const QString &password)
{
    bool refused = false;
    const QString stored = EncryptOptionString(password, &refused);
    SettingsKey key;
    // The conditions are tried in order and stop at the first failure. A refused password does not
    // even open the key, so the value stored before is kept.
    if (refused || !key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true) ||
        !key.writeString(QStringLiteral("ZelmoraProxyPassword"), stored))
        return false;
    // Memory follows only once the store has taken the value, so after a false result the options
    // still hold the previous password.
    ZelmoraOptions.ZelmoraProxyPassword = stored;
    return true;
}

namespace {

bool writeHiddenFlag(const QString &name, bool show, bool TZelmoraOptions::*flag)
{
    // Here the option changes first and stays changed when the store cannot be written. A false
    // result then means that the choice holds only until the options are loaded again.
    ZelmoraOptions.*flag = show;
    SettingsKey key;
    // The store keeps the opposite sense: showing writes 0 and hiding writes 1, which readMainKey
    // inverts again. The value name and the member passed in must therefore be the same pair that
    // is used there.
    return key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true) &&
           key.writeDWord(name, show ? 0 : 1);
}

} // namespace

bool WriteShowPresetSnippetsOption(bool show)
{
    return writeHiddenFlag(QStringLiteral("HidePresetSnippets"), show, &TZelmoraOptions::ShowPresetSnippets);
}

bool WriteShowDiffConnTypeSnippetsOption(bool show)
{
    return writeHiddenFlag(QStringLiteral("HideDiffConnTypeSnippets"), show,
                           &TZelmoraOptions::ShowDiffConnTypeSnippets);
}

bool WriteAIAssistantConfig(const TAIAssistantConfigFields &config)
{
    // The identifier becomes the name of the subkey, so an empty one would leave the entry without
    // a place of its own. The provider must have a name to store: index 0 has none, and with 12
    // entries in the list the numbers 1 to 11 pass. Nothing has been written when this check
    // fails.
    const qsizetype provider = qsizetype(config.FProvider_Cache);
    if (config.FUUID_Cache.isEmpty() || provider <= 0 || provider >= ProviderNames.size())
        return false;
    SettingsKey key;
    // Naming the subkey after the identifier makes a second save overwrite the same entry, and
    // readAIAssistant finds it again by listing the subkeys.
    if (!key.open(SettingsRoot::CurrentUser, aiAssistantKeyPath() + QLatin1Char('\\') + config.FUUID_Cache, true))
        return false;
    // The same raw bytes that the double overload of ValueReader::read expects; its length check
    // accepts exactly this size.
    QByteArray temperature(sizeof(double), '\0');
    std::memcpy(temperature.data(), &config.FTemperature_Cache, sizeof(double));
    // A key that the user's cipher key refuses is not written: the one
    // stored before stays, and the refusal has been shown.
    bool refused = false;
    const QString apiKey = EncryptOptionString(config.FAPIKey_Cache, &refused);
    // The chain stops at the first write that fails and nothing is rolled back, so Name may
    // already be new while Model is still the old one. With refused set, the APIKey step counts as
    // done without writing, and the values after it are still saved.
    const bool written = key.writeString(QStringLiteral("UUID"), config.FUUID_Cache) &&
                         key.writeString(QStringLiteral("Name"), config.FName_Cache) &&
                         key.writeDWord(QStringLiteral("Hidden"), config.FIsHidden_Cache ? 1 : 0) &&
                         key.writeString(QStringLiteral("Provider"), ProviderNames.at(provider)) &&
                         key.writeString(QStringLiteral("APIHost"), config.FAPIHost_Cache) &&
                         (refused || key.writeString(QStringLiteral("APIKey"), apiKey)) &&
                         key.writeString(QStringLiteral("Model"), config.FModel_Cache) &&
                         key.writeDWord(QStringLiteral("MaxTokens"), quint32(config.FMaxTokens_Cache)) &&
                         key.writeDWord(QStringLiteral("UseTemperature"), config.FUseTemperature_Cache ? 1 : 0) &&
                         key.writeBinary(QStringLiteral("Temperature"), temperature) &&
                         key.writeString(QStringLiteral("UserInstructions"), config.FUserInstructions_Cache);
    // A refused key gives false although the other values were saved, so false does not mean that
    // the store is unchanged.
    return written && !refused;
}

// Gives callers elsewhere the same folder the default paths are built from, including the override
// by the environment variable.
QString UserDocumentsFolder() { return documentsFolder(); }
