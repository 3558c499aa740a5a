// "Restore Defaults": the default of every option of the page on screen goes
// back into that page's controls. Nothing is saved until OK.
#include "OptionForm.h"

#include "ColorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

void SelectByData(QComboBox *ABox, int AValue) { ABox->setCurrentIndex(ABox->findData(AValue)); }

} // namespace

void TOptionForm::RestorePageDefaults(int APageCode)
{
    const TZelmoraOptions &d = ZelmoraDefaultOptions;
    switch (APageCode) {
    case 0:
        rbWindowsTheme->setChecked(true);
        ckUseMultipleFormInstances->setChecked(!d.OnePopupFormInstance);
        for (QCheckBox *box : {ckShowTableTree, ckShowFieldTree, ckShowStoredProcWizard, ckAskSaveNewQuery,
                               ckAskSaveNewTableProfile, ckShowSQLPreviewOnSave, ckUseSafeConfirmDialogInMainWindow,
                               ckAutoCheckUpdate})
            box->setChecked(true);
        SelectByData(cbLanguage, int(DefaultLanguageID()));
        break;
    case 1:
        ckShowToolbarCaption->setChecked(true);
        plPendingColor->SetColor(0x26A7FF);
        plPendingColorDark->SetColor(0x006AD2);
        break;
    case 2:
        rbDockingStyleMain->setChecked(true);
        rbOnStartupMainWindowOnly->setChecked(true);
        break;
    case 3:
        RestoreCodeInsightDefaults();
        break;
    case 4:
        RestoreEditorDefaults();
        break;
    case 5:
        RestoreRecordsDefaults();
        break;
    case 6:
        for (QLineEdit *edit : {edDateFormat, edTimeFormat, edDateTimeFormat, edDateTimeTimeZoneOffset})
            edit->clear();
        ckShowThousandsSeparator->setChecked(false);
        ckUseLocaleNumberFormat->setChecked(true);
        break;
    case 8:
        for (QCheckBox *box : {ckUseAutoSaveQuery, ckUseAutoSaveModel, ckUseAutoSaveCharts})
            box->setChecked(true);
        ckAutoSaveClick();
        edAutoSaveQueryInterval->setText(QStringLiteral("30"));
        edAutoSaveModelInterval->setText(QStringLiteral("180"));
        edAutoSaveChartsInterval->setText(QStringLiteral("180"));
        break;
    case 9:
        edRootSavePath->setText(d.RootPath);
        edLogSavePath->setText(d.LogsPath);
        for (int system = 0; system < edSystemProfilePaths.size(); ++system)
            edSystemProfilePaths[system]->setText(d.ManualProfilePaths[system]);
        edProfileSavePath->setText(d.ProfilesPath);
        edExportWizardPath->setText(d.ExportWizardPath);
        ckManualPaths->setChecked(false);
        ckManualPathsClick();
        break;
    case 10:
        ckVerifyCA->setChecked(true);
        ckZelmoraProxy->setChecked(false);
        cbProxyType->setCurrentIndex(0);
        edProxyHost->clear();
        edProxyPort->clear();
        edProxyUsername->clear();
        // The mask keeps the stored password.
        edProxyPassword->setText(QStringLiteral("********"));
        ckZelmoraProxyClick();
        break;
    case 13:
        ckUseMultipleZelmoraInstances->setChecked(!d.OneZelmoraInstance);
        break;
    case 14:
        RestoreLoggingDefaults();
        break;
    default:
        // The Model page and unknown codes have nothing to restore.
        break;
    }
}

void TOptionForm::RestoreCodeInsightDefaults()
{
    const TZelmoraOptions &d = ZelmoraDefaultOptions;
    ckUseCodeCompletion->setChecked(true);
    ckAutoUpdateCodeCompletionInfo->setChecked(true);
    ckIdCacheFetchSystemObjects->setChecked(true);
    ckAutoSelectFirstSuggestion->setChecked(d.CodeCompletionStyle == codeCompleteStyleEnter);
    ckShowHoverInfo->setChecked(true);
    edHoverInfoDelay->setText(QStringLiteral("500"));
    SelectByData(cbCodeInsightDASchema, ciReveal);
    SelectByData(cbCodeInsightDATable, ciDesign);
    SelectByData(cbCodeInsightDAField, ciJump);
    ckCodeInsightResolveLocally->setChecked(true);
}

void TOptionForm::RestoreEditorDefaults()
{
    const TZelmoraOptions &d = ZelmoraDefaultOptions;
    ckEditorShowLineNumber->setChecked(true);
    ckEditorUseCodeFolding->setChecked(true);
    ckEditorUseBraceHighlighting->setChecked(true);
    ckUseSyntaxHighlighting->setChecked(true);
    ckUseSyntaxHighlightingClick();
    edSyntaxHighlightingSize->setText(QStringLiteral("10"));
    ckUseWordWrap->setChecked(true);
    edEditorTabStops->setText(QStringLiteral("2"));
    ckEditorInsertSpaces->setChecked(true);
    cbCodeFontName->setCurrentText(d.EditorFontName);
    cbCodeFontSize->setCurrentText(QString::number(d.EditorFontSize));
    plBackgroundColor->SetColor(0xFFFFFF);
    plCommonColor->SetColor(0x424242);
    plKeywordColor->SetColor(0xF77B09);
    plCommentColor->SetColor(0x929292);
    plStringColor->SetColor(0x4417FF);
    plNumberColor->SetColor(0x53C800);
    plBackgroundColorDark->SetColor(0x282828);
    plCommonColorDark->SetColor(0xF0F0F0);
    plKeywordColorDark->SetColor(0xF0C479);
    plCommentColorDark->SetColor(0x686868);
    plStringColorDark->SetColor(0x886AFF);
    plNumberColorDark->SetColor(0x6AFFAA);
}

void TOptionForm::RestoreRecordsDefaults()
{
    const TZelmoraOptions &d = ZelmoraDefaultOptions;
    ckLimitRecord->setChecked(true);
    ckLimitRecordClick();
    edNoOfRows->setText(QStringLiteral("1000"));
    ckAutoBeginTransaction->setChecked(false);
    ckAutoApplyChanges->setChecked(true);
    cbDataFontName->setCurrentText(d.GridFontName);
    cbDataFontSize->setCurrentText(QString::number(d.GridFontSize));
    SelectByData(cbRowShading, grsEveryThirdRow);
    SelectByData(cbGridZoom, 100);
    plBarColor->SetColor(0xC9A800);
    plSpotlightColor->SetColor(0xE493E0);
    plDataQualityBarColor->SetColor(0xFFD366);
}

void TOptionForm::RestoreLoggingDefaults()
{
    ckEnableHistoryLogging->setChecked(true);
    ckEnableHistoryLogMaxBatchCount->setChecked(true);
    edHistoryLogMaxBatchCount->setText(QStringLiteral("10"));
    ckEnableHistoryLogMaxSizeForEachBatch->setChecked(true);
    edHistoryLogMaxSizeForEachBatch->setText(QStringLiteral("50"));
    ckEnableDiagnosticLogging->setChecked(false);
    ckEnableDiagnosticLogMaxBatchCount->setChecked(true);
    edDiagnosticLogMaxBatchCount->setText(QStringLiteral("10"));
    ckEnableDiagnosticLogMaxSizeForEachBatch->setChecked(true);
    edDiagnosticLogMaxSizeForEachBatch->setText(QStringLiteral("50"));
    LoggingLimitsClick();
}
