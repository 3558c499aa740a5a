// OK: every page is checked first; only when all are sound are the pages
// taken into the options record, the AI configurations rebuilt, the settings
// store written and the options handed to the core library.
#include "OptionForm.h"

#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "ColorPanel.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "OptionsRegistryWriter.h"
#include "OptionsToLibKor.h"
#include "OracleClient.h"
#include "ZelmoraCipher.h"
#include "ZelmoraRoutines_Strings.h"
#include "libpatchy.h"
#include "Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

int intOr(const QLineEdit *edit, int fallback)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void takePath(QString &option, const QLineEdit *edit)
{
    if (!edit->text().trimmed().isEmpty())
        option = edit->text();
}

} // namespace

// The checks, before anything changes: false after showing what is wrong.
bool TOptionForm::CheckOptionPages(int &hoverDelay)
{
    if (!ValidateAIAssistantConfigs())
        return false;
    bool delayOk = false;
    hoverDelay = edHoverInfoDelay->text().trimmed().toInt(&delayOk);
    if (!delayOk) {
        SetNode(plCodeCompletion);
        ShowErrorNotification(Localization::rsError,
                              Localization::rsNIsNotAValidIntegerValue.arg(edHoverInfoDelay->text()));
        edHoverInfoDelay->setFocus();
        return false;
    }
    return true;
}

// General, Appearance, Tabs and the fonts.
void TOptionForm::TakeGeneralPages(TZelmoraOptions &o)
{
    o.DockingStyle = rbDockingStyleNew->isChecked()              ? 1
                     : rbDockingStyleTab->isChecked()            ? 2
                     : rbDockingStyleTabIncludeMain->isChecked() ? 3
                                                                 : 0;
    o.ShowTableTree = ckShowTableTree->isChecked();
    o.ShowFieldTree = ckShowFieldTree->isChecked();
    o.ShowStoredProcWizard = ckShowStoredProcWizard->isChecked();
    o.AskSaveNewQuery = ckAskSaveNewQuery->isChecked();
    o.AskSaveNewTableProfile = ckAskSaveNewTableProfile->isChecked();
    o.ShowSQLPreviewOnSave = ckShowSQLPreviewOnSave->isChecked();
    o.UseSafeConfirmDialogInMainWindow = ckUseSafeConfirmDialogInMainWindow->isChecked();
    o.ShowToolbarCaption = ckShowToolbarCaption->isChecked();
    o.OneZelmoraInstance = !ckUseMultipleZelmoraInstances->isChecked();
    o.OnePopupFormInstance = !ckUseMultipleFormInstances->isChecked();
    o.GridEditColor = plPendingColor->Color();
    o.GridEditColorDark = plPendingColorDark->Color();

    // Fonts; every window scales them anew.
    if (!cbDataFontName->currentText().isEmpty())
        o.GridFontName = cbDataFontName->currentText();
    o.GridFontSize = intOr(cbDataFontSize->lineEdit(), o.GridFontSize);
    if (!cbCodeFontName->currentText().isEmpty())
        o.EditorFontName = cbCodeFontName->currentText();
    o.EditorFontSize = intOr(cbCodeFontSize->lineEdit(), o.EditorFontSize);
    ScaledFontCache.clear();
}

// Paths: an empty edit never clears a stored folder.
void TOptionForm::TakePathsPage(TZelmoraOptions &o)
{
    o.ExternalEditor = edExternalEditor->text();
    o.MongoShellPath = edMongoShellPath->text();
    o.MongoDumpPath = edMongoDumpPath->text();
    o.MongoRestorePath = edMongoRestorePath->text();
    o.MongoImportPath = edMongoImportPath->text();
    o.MongoExportPath = edMongoExportPath->text();
    takePath(o.RootPath, edRootSavePath);
    o.ExportWizardPath = edExportWizardPath->text();
    o.ManualPaths = ckManualPaths->isChecked();
    if (o.ManualPaths) {
        takePath(o.LogsPath, edLogSavePath);
        for (int system = 0; system < edSystemProfilePaths.size(); ++system)
            takePath(o.ManualProfilePaths[system], edSystemProfilePaths[system]);
        takePath(o.ProfilesPath, edProfileSavePath);
    }
}

// Records and Format.
void TOptionForm::TakeRecordsPages(TZelmoraOptions &o)
{
    o.AutoBeginTransaction = ckAutoBeginTransaction->isChecked();
    o.AutoApplyChanges = ckAutoApplyChanges->isChecked();
    o.LimitRecord = ckLimitRecord->isChecked();
    const int rows = intOr(edNoOfRows, 0);
    o.NoOfRows = rows > 0 ? rows : 1000;
    if (cbRowShading->currentIndex() >= 0)
        o.RowShading = TGridRowShadingStyle(cbRowShading->currentData().toInt());
    if (cbGridZoom->currentIndex() >= 0)
        o.GridZoom = cbGridZoom->currentData().toInt();
    o.DateFormat = edDateFormat->text();
    o.TimeFormat = edTimeFormat->text();
    o.DateTimeFormat = edDateTimeFormat->text();
    o.DateTimeTimeZoneOffset = edDateTimeTimeZoneOffset->text();
    o.ShowThousandsSeparator = ckShowThousandsSeparator->isChecked();
    o.UseLocaleNumberFormat = ckUseLocaleNumberFormat->isChecked();
    SetNumberTextOptions({o.UseLocaleNumberFormat, o.ShowThousandsSeparator});
}

// Editor and Code Insight.
void TOptionForm::TakeEditorPages(TZelmoraOptions &o, int hoverDelay)
{
    o.EditorCommonColor = plCommonColor->Color();
    o.EditorKeywordsColor = plKeywordColor->Color();
    o.EditorStringsColor = plStringColor->Color();
    o.EditorNumbersColor = plNumberColor->Color();
    o.EditorCommentsColor = plCommentColor->Color();
    o.EditorBackgroundColor = plBackgroundColor->Color();
    o.EditorCommonColorDark = plCommonColorDark->Color();
    o.EditorKeywordsColorDark = plKeywordColorDark->Color();
    o.EditorStringsColorDark = plStringColorDark->Color();
    o.EditorNumbersColorDark = plNumberColorDark->Color();
    o.EditorCommentsColorDark = plCommentColorDark->Color();
    o.EditorBackgroundColorDark = plBackgroundColorDark->Color();
    o.UseCodeCompletion = ckUseCodeCompletion->isChecked();
    o.AutoUpdateCodeCompletionInfo = ckAutoUpdateCodeCompletionInfo->isChecked();
    o.IdCacheFetchSystemObjects = ckIdCacheFetchSystemObjects->isChecked();
    o.CodeCompletionStyle = ckAutoSelectFirstSuggestion->isChecked() ? codeCompleteStyleEnter : codeCompleteStyleSelect;
    o.UseSyntaxHighlighting = ckUseSyntaxHighlighting->isChecked();
    o.EditorUseWordWrap = ckUseWordWrap->isChecked();
    o.SyntaxHighlightingSize = intOr(edSyntaxHighlightingSize, 10);
    o.EditorInsertSpaces = ckEditorInsertSpaces->isChecked();
    o.CodeInsightShowPanel = ckShowHoverInfo->isChecked();
    o.CodeInsightPanelDelay = hoverDelay;
    if (cbCodeInsightDASchema->currentIndex() >= 0)
        o.CodeInsightSchemaAction = TCodeInsightAction(cbCodeInsightDASchema->currentData().toInt());
    if (cbCodeInsightDATable->currentIndex() >= 0)
        o.CodeInsightTableAction = TCodeInsightAction(cbCodeInsightDATable->currentData().toInt());
    if (cbCodeInsightDAField->currentIndex() >= 0)
        o.CodeInsightFieldAction = TCodeInsightAction(cbCodeInsightDAField->currentData().toInt());
    o.CodeInsightResolveLocally = ckCodeInsightResolveLocally->isChecked();
}

// The AI page and the configuration lists, rebuilt from the page's; the
// identifiers of the former configurations come back.
QStringList TOptionForm::TakeAIPage(TZelmoraOptions &o, const QString &formerDefault)
{
    o.AIAssistantShow = ckAIAssistantShow->isChecked();
    o.AIAssistantEnable = ckAIAssistantEnable->isChecked();
    if (cbAIAssistantEnterKeyAction->currentIndex() >= 0)
        o.AIAssistantEnterKeyAction = TAIAssistantEnterKeyAction(cbAIAssistantEnterKeyAction->currentData().toInt());
    o.AIAssistantEnableCompareAI = ckAIAssistantEnableCompareAI->isChecked();
    if (cbAIAssistantAskAILanguage->currentIndex() >= 0)
        o.AIAssistantAskAILanguage = TAskAILanguage(cbAIAssistantAskAILanguage->currentData().toInt());
    QStringList formerUUIDs;
    for (const TCMAIAssistantConfig *config : std::as_const(AIAssistantConfigs))
        formerUUIDs << config->FUUID_Cache;
    DefaultAIAssistantConfig = nullptr;
    VisibleAIAssistantConfigs.clear();
    // The core library may still hold the former configurations during a
    // run; it keeps its own counted copies, so freeing ours is safe.
    qDeleteAll(AIAssistantConfigs);
    AIAssistantConfigs.clear();
    WriteBackAIAssistantConfig(vtAIAssistantConfig->currentItem());
    for (const TCMAIAssistantConfig *source : PageConfigs()) {
        TCMAIAssistantConfig *config = CopyAIAssistantConfig(*source);
        if (config->FUUID_Cache.isEmpty())
            config->FUUID_Cache = NewGUIDString();
        AIAssistantConfigs.append(config);
        if (!config->FIsHidden_Cache) {
            VisibleAIAssistantConfigs.append(config);
            if (config->FUUID_Cache == formerDefault)
                DefaultAIAssistantConfig = config;
        }
    }
    if (!DefaultAIAssistantConfig && !VisibleAIAssistantConfigs.isEmpty())
        DefaultAIAssistantConfig = VisibleAIAssistantConfigs.first();
    o.AIAssistantDefaultConfig = DefaultAIAssistantConfig ? DefaultAIAssistantConfig->FUUID_Cache : QString();
    return formerUUIDs;
}

// Start-up, update, connectivity and logging.
void TOptionForm::TakeOtherPages(TZelmoraOptions &o)
{
    o.AutoSave = ckUseAutoSaveQuery->isChecked();
    o.AutoSaveInterval = intOr(edAutoSaveQueryInterval, o.AutoSaveInterval);
    o.AutoSaveModel = ckUseAutoSaveModel->isChecked();
    o.AutoSaveModelInterval = intOr(edAutoSaveModelInterval, o.AutoSaveModelInterval);
    o.AutoSaveCharts = ckUseAutoSaveCharts->isChecked();
    o.AutoSaveChartsInterval = intOr(edAutoSaveChartsInterval, o.AutoSaveChartsInterval);
    if (rbOnStartupMainWindowOnly->isChecked())
        o.StartupOption = 0;
    else if (rbOnStartupContinueWhereYouLeftOff->isChecked())
        o.StartupOption = 1;
    else if (rbOnStartupOpenSpecificTabs->isChecked())
        o.StartupOption = 2;
    o.EditorShowLineNumber = ckEditorShowLineNumber->isChecked();
    o.EditorUseCodeFolding = ckEditorUseCodeFolding->isChecked();
    o.EditorUseBraceHighlighting = ckEditorUseBraceHighlighting->isChecked();
    o.EditorTabStops = intOr(edEditorTabStops, 2);
    o.AutoCheckUpdate = ckAutoCheckUpdate->isChecked();
    o.ZelmoraUseProxy = ckZelmoraProxy->isChecked();
    o.ZelmoraProxyType = cbProxyType->currentIndex() == 1 ? CURLPROXY_SOCKS5 : CURLPROXY_HTTP;
    o.ZelmoraProxyHost = edProxyHost->text();
    o.ZelmoraProxyPort = intOr(edProxyPort, 0);
    o.ZelmoraProxyUsername = edProxyUsername->text();
    if (edProxyPassword->text() != QLatin1String("********")) {
        // A password that the user's cipher key refuses keeps the stored one.
        bool refused = false;
        const QString stored = EncryptOptionString(edProxyPassword->text(), &refused);
        if (!refused)
            o.ZelmoraProxyPassword = stored;
    }
    o.ZelmoraVerifyCA = ckVerifyCA->isChecked();
    o.ShareUsageData = ckShareUsageData->isChecked();
    o.EnableHistoryLogging = ckEnableHistoryLogging->isChecked();
    o.EnableHistoryLogMaxBatchCount = ckEnableHistoryLogMaxBatchCount->isChecked();
    o.HistoryLogMaxBatchCount = intOr(edHistoryLogMaxBatchCount, 0);
    o.EnableHistoryLogMaxSizeForEachBatch = ckEnableHistoryLogMaxSizeForEachBatch->isChecked();
    o.HistoryLogMaxSizeForEachBatch = intOr(edHistoryLogMaxSizeForEachBatch, 0);
    o.EnableLoggingMode = ckEnableDiagnosticLogging->isChecked();
    o.EnableDiagnosticLogMaxBatchCount = ckEnableDiagnosticLogMaxBatchCount->isChecked();
    o.DiagnosticLogMaxBatchCount = intOr(edDiagnosticLogMaxBatchCount, 0);
    o.EnableDiagnosticLogMaxSizeForEachBatch = ckEnableDiagnosticLogMaxSizeForEachBatch->isChecked();
    o.DiagnosticLogMaxSizeForEachBatch = intOr(edDiagnosticLogMaxSizeForEachBatch, 0);
    o.SQLPlusPath = edSQLPlus->text();
    o.SnowSQLPath = edSnowSQL->text();
    o.DISQLPath = edDISQL->text();
    o.DataProfilingSpotlightColor = plSpotlightColor->Color();
    o.DataProfilingBarColor = plBarColor->Color();
    o.DataProfilingDataQualityBarColor = plDataQualityBarColor->Color();
}

void TOptionForm::btOKClick()
{
    if (FTestingConnectivity)
        return;
    int hoverDelay = 0;
    if (!CheckOptionPages(hoverDelay))
        return;

    TZelmoraOptions &o = ZelmoraOptions;
    const bool formerAIShow = o.AIAssistantShow;
    const QString formerDefault = DefaultAIAssistantConfig ? DefaultAIAssistantConfig->FUUID_Cache : QString();
    TakeGeneralPages(o);
    const TZelmoraTheme theme = rbDarkTheme->isChecked() ? themeDark : themeWindows;
    const TLanguageID language =
        cbLanguage->currentIndex() >= 0 ? TLanguageID(cbLanguage->currentData().toInt()) : o.UILanguage;
    TakePathsPage(o);
    TakeRecordsPages(o);
    TakeEditorPages(o, hoverDelay);
    const QStringList formerUUIDs = TakeAIPage(o, formerDefault);
    TakeOtherPages(o);

    // The settings store; a failed write is reported, and what was saved
    // in memory still applies to this run.
    TOptionsRegistryInput input;
    input.options = &o;
    input.defaults = &ZelmoraDefaultOptions;
    input.theme = theme;
    input.language = language;
    input.configs = AIAssistantConfigs;
    input.defaultConfig = DefaultAIAssistantConfig;
    input.formerUUIDs = formerUUIDs;
    input.oracleClientPath = cbOCIDLL->currentText();
    QString error;
    if (!WriteOptionsToRegistry(input, error))
        ShowErrorMessage(Localization::rsTheOptionsCouldNotAllBeSaved + error);

    // The Oracle client: a library already loaded keeps its path until
    // the next start.
    if (!IsOracleClientLibraryLoaded())
        OracleClientPath = cbOCIDLL->currentText();
    else if (FCBOCIDLLModified)
        ShowMessageWithIcon(Localization::rsYouMustRestartZelmoraForTheChangeOfOCISettingT,
                            32516);

    // The updater and the core library.
    UpdaterApplyProxySettings(UpdaterSettingsFromOptions());
    UpdateOptionsToLibKor();

    // The windows hear when the AI features come or go.
    if (NotificationCenter && o.AIAssistantShow != formerAIShow)
        NotificationCenter->postNotification(QStringLiteral("AIFeatureVisibleChanged"), nullptr, nullptr);

    SetModalResult(mrOk);
}
