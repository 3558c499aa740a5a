#include "OptionsRegistryWriter.h"

#include "CMOptions.h"
#include "Localization.h"
#include "OracleClient.h"
#include "SettingsStore.h"
#include "ZelmoraCipher.h"

#include <cstring>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using namespace libkorInterface;

namespace {

const char *const ProviderNames[TCMAIAssistantProviderCount] = {
    "", "OpenAI", "Gemini", "DeepSeek", "Ollama", "X", "Anthropic", "Alibaba", "ByteDance", "Moonshot",
    "OpenAICompatible", "LMStudio"};
const char *const CodeInsightActionNames[] = {"ciDesign", "ciView", "ciReveal", "ciJump"};
const char *const RowShadingNames[] = {"grsNone", "grsAltRows", "grsEveryThirdRow"};
const char *const EnterKeyActionNames[] = {"mekaSubmit", "mekaNewLine"};
const char *const AskAILanguageNames[] = {"ailAuto", "ailProductLanguage", "ailEnglish"};

QString mainKeyPath() { return QLatin1String(OptionsKeyPath); }
QString aiKeyPath() { return mainKeyPath() + QLatin1Char('\\') + QLatin1String(AIAssistantKeyName); }
QString configKeyPath(const QString &uuid) { return aiKeyPath() + QLatin1Char('\\') + uuid; }

// The stored number of a docking style: the store swaps styles 1 and 2.
quint32 storedDockingStyle(qint32 style)
{
    switch (style) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 3;
    default:
        return 0;
    }
}

// One open key with the three write rules; the first failure is kept and
// every later write is skipped.
class KeyWriter {
public:
    KeyWriter(const QString &path, QString &error) : m_path(path), m_error(error)
    {
        if (!m_key.open(SettingsRoot::CurrentUser, path, true))
            fail(QString());
    }
    bool ok() const { return m_ok; }
    SettingsKey &key() { return m_key; }

    void string(const char *name, const QString &value)
    {
        if (m_ok && !m_key.writeString(QLatin1String(name), value))
            fail(QLatin1String(name));
    }
    void dword(const char *name, quint32 value)
    {
        if (m_ok && !m_key.writeDWord(QLatin1String(name), value))
            fail(QLatin1String(name));
    }
    void boolean(const char *name, bool value) { dword(name, value ? 1 : 0); }
    void binary(const char *name, const QByteArray &value)
    {
        if (m_ok && !m_key.writeBinary(QLatin1String(name), value))
            fail(QLatin1String(name));
    }
    void remove(const char *name)
    {
        if (m_ok && m_key.valueExists(QLatin1String(name)) && !m_key.deleteValue(QLatin1String(name)))
            fail(QLatin1String(name));
    }

    // The rules "unless default": the value at its default is deleted.
    void stringOrDelete(const char *name, const QString &value, const QString &fallback)
    {
        value == fallback ? remove(name) : string(name, value);
    }
    template <class T> void integerOrDelete(const char *name, T value, T fallback)
    {
        value == fallback ? remove(name) : dword(name, quint32(value));
    }
    void boolOrDelete(const char *name, bool value, bool fallback)
    {
        value == fallback ? remove(name) : boolean(name, value);
    }

private:
    void fail(const QString &valueName)
    {
        m_ok = false;
        if (!m_error.isEmpty())
            return;
        m_error = valueName.isEmpty()
                      ? Localization::rsOptSettingsKeyCannotBeOpened.arg(m_path)
                      : Localization::rsOptSettingCannotBeWritten.arg(valueName, m_path);
    }

    QString m_path;
    QString &m_error;
    SettingsKey m_key;
    bool m_ok = true;
};

void writeMainValues(KeyWriter &w, const TOptionsRegistryInput &in)
{
    const TZelmoraOptions &o = *in.options;
    const TZelmoraOptions &d = *in.defaults;
    w.string("ZelmoraTheme", in.theme == themeDark ? QStringLiteral("themeDark") : QStringLiteral("themeWindows"));
    w.boolOrDelete("OneZelmoraInstance", o.OneZelmoraInstance, true);
    w.boolOrDelete("OnePopupFormInstance", o.OnePopupFormInstance, true);
    w.boolOrDelete("ShowStoredProcWizard", o.ShowStoredProcWizard, true);
    w.boolOrDelete("AskSaveNewQuery", o.AskSaveNewQuery, true);
    w.boolOrDelete("AskSaveNewTableProfile", o.AskSaveNewTableProfile, true);
    w.boolOrDelete("UseSafeConfirmDialogInMainWindow", o.UseSafeConfirmDialogInMainWindow, true);
    const QByteArray languageName = (QStringLiteral("UILanguage") + LanguageIDToCode(DefaultLanguageID())).toLatin1();
    w.stringOrDelete(languageName.constData(), LanguageIDToCode(in.language), LanguageIDToCode(DefaultLanguageID()));
    w.integerOrDelete("DockingStyle2", storedDockingStyle(o.DockingStyle), quint32(0));
    w.boolOrDelete("UseCodeCompletion", o.UseCodeCompletion, true);
    w.boolOrDelete("AutoUpdateCodeCompletionInfo", o.AutoUpdateCodeCompletionInfo, true);
    w.boolOrDelete("IdCacheFetchSystemObjects", o.IdCacheFetchSystemObjects, true);
    w.stringOrDelete("CodeCompletionStyle",
                     o.CodeCompletionStyle == codeCompleteStyleEnter ? QStringLiteral("codeCompleteStyleEnter")
                                                                     : QStringLiteral("codeCompleteStyleSelect"),
                     QStringLiteral("codeCompleteStyleEnter"));
    w.boolOrDelete("UseSyntaxHighlighting", o.UseSyntaxHighlighting, true);
    w.integerOrDelete("SyntaxHighlightingSize", o.SyntaxHighlightingSize, 10);
    w.boolOrDelete("CodeInsightShowPanel", o.CodeInsightShowPanel, true);
    w.integerOrDelete("CodeInsightPanelDelay", o.CodeInsightPanelDelay, 500);
    w.stringOrDelete("CodeInsightSchemaAction", QLatin1String(CodeInsightActionNames[o.CodeInsightSchemaAction]),
                     QStringLiteral("ciReveal"));
    w.stringOrDelete("CodeInsightTableAction", QLatin1String(CodeInsightActionNames[o.CodeInsightTableAction]),
                     QStringLiteral("ciDesign"));
    w.stringOrDelete("CodeInsightFieldAction", QLatin1String(CodeInsightActionNames[o.CodeInsightFieldAction]),
                     QStringLiteral("ciJump"));
    w.boolOrDelete("CodeInsightResolveLocally", o.CodeInsightResolveLocally, true);
    w.boolOrDelete("AutoSave", o.AutoSave, true);
    w.integerOrDelete("AutoSaveInterval", o.AutoSaveInterval, 30);
    w.boolOrDelete("AutoSaveModel", o.AutoSaveModel, true);
    w.integerOrDelete("AutoSaveModelInterval", o.AutoSaveModelInterval, 180);
    w.boolOrDelete("AutoSaveCharts", o.AutoSaveCharts, true);
    w.integerOrDelete("AutoSaveChartsInterval", o.AutoSaveChartsInterval, 180);
    w.boolOrDelete("ShowSQLPreviewOnSave", o.ShowSQLPreviewOnSave, true);
    w.integerOrDelete("StartupOption", o.StartupOption, 0);
    w.boolOrDelete("ShowToolbarCaption", o.ShowToolbarCaption, true);
    w.integerOrDelete("GridEditColor", o.GridEditColor, d.GridEditColor);
    w.integerOrDelete("GridEditColorDark", o.GridEditColorDark, d.GridEditColorDark);
    w.stringOrDelete("DefaultFontName", o.InterfaceFont.family(), d.InterfaceFont.family());
    w.integerOrDelete("DefaultFontSize", o.InterfaceFont.pointSize(), d.InterfaceFont.pointSize());
    w.stringOrDelete("GridFontName", o.GridFontName, d.GridFontName);
    w.integerOrDelete("GridFontSize", o.GridFontSize, d.GridFontSize);
    w.stringOrDelete("EditorFontName", o.EditorFontName, d.EditorFontName);
    w.integerOrDelete("EditorFontSize", o.EditorFontSize, d.EditorFontSize);
    w.integerOrDelete("EditorBackgroundColorDark", o.EditorBackgroundColorDark, d.EditorBackgroundColorDark);
    w.integerOrDelete("EditorCommonColorDark", o.EditorCommonColorDark, d.EditorCommonColorDark);
    w.integerOrDelete("EditorKeywordsColorDark", o.EditorKeywordsColorDark, d.EditorKeywordsColorDark);
    w.integerOrDelete("EditorCommentsColorDark", o.EditorCommentsColorDark, d.EditorCommentsColorDark);
    w.integerOrDelete("EditorStringsColorDark", o.EditorStringsColorDark, d.EditorStringsColorDark);
    w.integerOrDelete("EditorNumbersColorDark", o.EditorNumbersColorDark, d.EditorNumbersColorDark);
    w.integerOrDelete("EditorBackgroundColor", o.EditorBackgroundColor, d.EditorBackgroundColor);
    w.integerOrDelete("EditorCommonColor", o.EditorCommonColor, d.EditorCommonColor);
    w.integerOrDelete("EditorKeywordsColor", o.EditorKeywordsColor, d.EditorKeywordsColor);
    w.integerOrDelete("EditorCommentsColor", o.EditorCommentsColor, d.EditorCommentsColor);
    w.integerOrDelete("EditorStringsColor", o.EditorStringsColor, d.EditorStringsColor);
    w.integerOrDelete("EditorNumbersColor", o.EditorNumbersColor, d.EditorNumbersColor);
    w.integerOrDelete("DataProfilingBarColor", o.DataProfilingBarColor, d.DataProfilingBarColor);
    w.integerOrDelete("DataProfilingSpotlightColor", o.DataProfilingSpotlightColor, d.DataProfilingSpotlightColor);
    w.integerOrDelete("DataProfilingDataQualityBarColor", o.DataProfilingDataQualityBarColor,
                      d.DataProfilingDataQualityBarColor);
    w.boolOrDelete("EditorShowLineNumber", o.EditorShowLineNumber, true);
    w.boolOrDelete("EditorUseCodeFolding", o.EditorUseCodeFolding, true);
    w.boolOrDelete("EditorUseBraceHighlighting", o.EditorUseBraceHighlighting, true);
    w.integerOrDelete("EditorTabStops", o.EditorTabStops, 2);
    w.boolOrDelete("EditorUseWordWrap", o.EditorUseWordWrap, true);
    w.boolOrDelete("EditorInsertSpaces", o.EditorInsertSpaces, true);
    w.boolOrDelete("ShowTableTree", o.ShowTableTree, true);
    w.boolOrDelete("ShowFieldTree", o.ShowFieldTree, true);
    w.boolOrDelete("ShowSystemItem", o.ShowSystemItem, false);
    w.boolOrDelete("ShowTableProfiles", o.ShowTableProfiles, true);
    w.boolOrDelete("LimitRecord", o.LimitRecord, true);
    w.integerOrDelete("NoOfRows", o.NoOfRows, 1000);
    w.boolOrDelete("AutoBeginTransaction", o.AutoBeginTransaction, false);
    w.boolOrDelete("AutoApplyChanges", o.AutoApplyChanges, true);
    w.stringOrDelete("RowShading", QLatin1String(RowShadingNames[o.RowShading]), QStringLiteral("grsEveryThirdRow"));
    w.integerOrDelete("GridZoom", o.GridZoom, 100);
    w.stringOrDelete("DateFormat", o.DateFormat, QString());
    w.stringOrDelete("TimeFormat", o.TimeFormat, QString());
    w.stringOrDelete("DateTimeFormat", o.DateTimeFormat, QString());
    w.stringOrDelete("DateTimeTimeZoneOffset", o.DateTimeTimeZoneOffset, QString());
    w.boolOrDelete("ShowThousandsSeparator", o.ShowThousandsSeparator, false);
    w.boolOrDelete("UseLocaleNumberFormat", o.UseLocaleNumberFormat, true);
    w.stringOrDelete("ExternalEditor", o.ExternalEditor, QString());
    w.string("RootPath", o.RootPath);
    w.string("ExportWizardPath", o.ExportWizardPath);
    w.boolean("ManualPaths", o.ManualPaths);
    if (o.ManualPaths)
        w.string("LogsPath", o.LogsPath);
    w.boolean("AutoCheckUpdate", o.AutoCheckUpdate);
    w.boolOrDelete("ZelmoraUseProxy", o.ZelmoraUseProxy, false);
    w.stringOrDelete("ZelmoraProxyType",
                     o.ZelmoraProxyType == CURLPROXY_SOCKS5 ? QStringLiteral("CURLPROXY_SOCKS5")
                                                            : QStringLiteral("CURLPROXY_HTTP"),
                     QStringLiteral("CURLPROXY_HTTP"));
    w.stringOrDelete("ZelmoraProxyHost", o.ZelmoraProxyHost, QString());
    w.integerOrDelete("ZelmoraProxyPort", o.ZelmoraProxyPort, 0);
    w.stringOrDelete("ZelmoraProxyUsername", o.ZelmoraProxyUsername, QString());
    // Cipher text only; the empty password's cipher text is the default.
    w.stringOrDelete("ZelmoraProxyPassword", o.ZelmoraProxyPassword, EncryptOptionString(QString()));
    w.boolOrDelete("ZelmoraVerifyCA", o.ZelmoraVerifyCA, true);
    w.boolean("ShareUsageData", o.ShareUsageData);
    w.boolean("EnableHistoryLogging", o.EnableHistoryLogging);
    w.boolean("EnableHistoryLogMaxBatchCount", o.EnableHistoryLogMaxBatchCount);
    w.dword("HistoryLogMaxBatchCount", quint32(o.HistoryLogMaxBatchCount));
    w.boolean("EnableHistoryLogMaxSizeForEachBatch", o.EnableHistoryLogMaxSizeForEachBatch);
    w.dword("HistoryLogMaxSizeForEachBatch", quint32(o.HistoryLogMaxSizeForEachBatch));
    w.boolean("EnableLoggingMode", o.EnableLoggingMode);
    w.boolean("EnableDiagnosticLogMaxBatchCount", o.EnableDiagnosticLogMaxBatchCount);
    w.dword("DiagnosticLogMaxBatchCount", quint32(o.DiagnosticLogMaxBatchCount));
    w.boolean("EnableDiagnosticLogMaxSizeForEachBatch", o.EnableDiagnosticLogMaxSizeForEachBatch);
    w.dword("DiagnosticLogMaxSizeForEachBatch", quint32(o.DiagnosticLogMaxSizeForEachBatch));
}

void writeAIValues(KeyWriter &w, const TOptionsRegistryInput &in)
{
    const TZelmoraOptions &o = *in.options;
    if (in.defaultConfig)
        w.string("AIAssistantDefaultConfig", in.defaultConfig->FUUID_Cache);
    else
        w.remove("AIAssistantDefaultConfig");
    w.boolean("AIAssistantShow", o.AIAssistantShow);
    w.boolean("AIAssistantEnable", o.AIAssistantEnable);
    if (o.AIAssistantEnterKeyAction <= mekaNewLine)
        w.string("AIAssistantEnterKeyAction", QLatin1String(EnterKeyActionNames[o.AIAssistantEnterKeyAction]));
    w.boolean("AIAssistantEnableCompareAI", o.AIAssistantEnableCompareAI);
    if (o.AIAssistantAskAILanguage <= ailEnglish)
        w.string("AIAssistantAskAILanguage", QLatin1String(AskAILanguageNames[o.AIAssistantAskAILanguage]));
}

void writeConfig(KeyWriter &w, const TCMAIAssistantConfig &c)
{
    w.string("UUID", c.FUUID_Cache);
    w.string("Name", c.FName_Cache);
    w.boolean("Hidden", c.FIsHidden_Cache);
    const bool known = c.FProvider_Cache > AIAssistantProviderUnknown && c.FProvider_Cache < TCMAIAssistantProviderCount;
    if (known) {
        w.string("Provider", QLatin1String(ProviderNames[c.FProvider_Cache]));
        w.string("APIHost", c.FAPIHost_Cache);
        if (c.FProvider_Cache != AIAssistantProviderOllama && c.FProvider_Cache != AIAssistantProviderLMStudio) {
            // A key that the user's cipher key refuses keeps the stored one.
            bool refused = false;
            const QString stored = EncryptOptionString(c.FAPIKey_Cache, &refused);
            if (!refused)
                w.string("APIKey", stored);
        } else
            w.remove("APIKey");
    }
    if (c.FProvider_Cache == AIAssistantProviderAnthropic)
        w.dword("MaxTokens", quint32(c.FMaxTokens_Cache));
    w.string("Model", c.FModel_Cache);
    w.boolean("UseTemperature", c.FUseTemperature_Cache);
    QByteArray temperature(sizeof(double), '\0');
    std::memcpy(temperature.data(), &c.FTemperature_Cache, sizeof(double));
    w.binary("Temperature", temperature);
    w.string("UserInstructions", c.FUserInstructions_Cache);
}

// Copies every value and sub-key of one key to another, then deletes the
// source.
bool moveKey(const QString &from, const QString &to)
{
    SettingsKey source;
    SettingsKey target;
    if (!source.openReadOnly(SettingsRoot::CurrentUser, from) || !target.open(SettingsRoot::CurrentUser, to, true))
        return false;
    for (const QString &name : source.valueNames()) {
        bool written = true;
        if (const auto dword = source.readDWord(name))
            written = target.writeDWord(name, *dword);
        else if (const auto text = source.readString(name))
            written = target.writeString(name, *text);
        else if (const auto bytes = source.readBinary(name))
            written = target.writeBinary(name, *bytes);
        if (!written)
            return false;
    }
    for (const QString &child : source.subKeyNames()) {
        if (!moveKey(from + QLatin1Char('\\') + child, to + QLatin1Char('\\') + child))
            return false;
    }
    source.close();
    return zplatform::SettingsStore::deleteKey(SettingsRoot::CurrentUser, from);
}

// A sub-key named otherwise than the UUID it holds is renamed after it, when
// the program held that configuration.
bool renameMisnamedConfigKeys(const QStringList &subKeys, const QStringList &formerUUIDs, QString &error)
{
    for (const QString &name : subKeys) {
        QString uuid;
        {
            SettingsKey key;
            if (!key.open(SettingsRoot::CurrentUser, configKeyPath(name), false))
                continue;
            uuid = key.readString(QStringLiteral("UUID")).value_or(QString());
        }
        if (uuid.isEmpty() || uuid == name || !formerUUIDs.contains(uuid))
            continue;
        if (zplatform::SettingsStore::keyExists(SettingsRoot::CurrentUser, configKeyPath(uuid)))
            zplatform::SettingsStore::deleteKey(SettingsRoot::CurrentUser, configKeyPath(uuid));
        if (!moveKey(configKeyPath(name), configKeyPath(uuid))) {
            error = Localization::rsOptAIAssistantSettingsCannotBeMoved.arg(name);
            return false;
        }
    }
    return true;
}

} // namespace

bool WriteOptionsToRegistry(const TOptionsRegistryInput &in, QString &error)
{
    error.clear();
    {
        KeyWriter main(mainKeyPath(), error);
        writeMainValues(main, in);
        if (!main.ok())
            return false;
    }
    QStringList subKeys;
    {
        KeyWriter ai(aiKeyPath(), error);
        writeAIValues(ai, in);
        if (!ai.ok())
            return false;
        subKeys = ai.key().subKeyNames();
    }
    if (!renameMisnamedConfigKeys(subKeys, in.formerUUIDs, error))
        return false;
    QStringList deleted = in.formerUUIDs;
    for (const TCMAIAssistantConfig *config : in.configs) {
        deleted.removeAll(config->FUUID_Cache);
        KeyWriter key(configKeyPath(config->FUUID_Cache), error);
        writeConfig(key, *config);
        if (!key.ok())
            return false;
    }
    for (const QString &uuid : std::as_const(deleted)) {
        if (!uuid.isEmpty() && zplatform::SettingsStore::keyExists(SettingsRoot::CurrentUser, configKeyPath(uuid)) &&
            !zplatform::SettingsStore::deleteKey(SettingsRoot::CurrentUser, configKeyPath(uuid))) {
            error = Localization::rsOptAIAssistantSettingsCannotBeDeleted.arg(uuid);
            return false;
        }
    }
    if (in.options->ManualPaths) {
        KeyWriter main(mainKeyPath(), error);
        main.string("ProfilesPath", in.options->ProfilesPath);
        if (!main.ok())
            return false;
    }
    KeyWriter oracle(QLatin1String(OracleClientKeyPath), error);
    oracle.stringOrDelete("OCIDLL64", in.oracleClientPath, QString());
    return oracle.ok();
}
