// The Auto Recovery, File Locations, Connectivity, Environment, Logging,
// Advanced and Model pages, their loaders, and the handlers that keep the
// controls of every page in step while the user works. None of the handlers
// writes an option: OK takes them all from the controls.
#include "OptionForm.h"
#include "UserFolders.h"

#include "CCZelmora.h"
#include "DarkThemeInputControls.h"
#include "ZelmoraRoutines_Controls.h"
#include "ColorPanel.h"
#include "DataSetFields.h"
#include "FilePicker.h"
#include "FileTypes.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "OracleClient.h"
#include "UsageDataForm.h"
#include "UsageDataTermsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString colonAfter(const QString &text) { return text + QLatin1Char(':'); }
QString intervalLabel()
{
    return Localization::rsOptAutoSaveInterval + QStringLiteral(" (") + Localization::rsOptSeconds +
           QStringLiteral("):");
}

// Typing into the proxy password while it shows the mask replaces the whole
// stored password; moving the caret or selecting does not.
class MaskedPasswordFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *edit = static_cast<QLineEdit *>(watched);
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            const bool changesText = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == QChar(8));
            if (changesText && edit->isEnabled() && edit->text() == QLatin1String("********"))
                edit->clear();
        }
        return false;
    }
};

} // namespace

void TOptionForm::BuildOtherPages()
{
    BuildAutoRecoveryPage();
    BuildFileLocationsPage();
    BuildConnectivityPage();
    BuildEnvironmentPage();
    BuildLoggingPage();
    BuildAdvancedPage();
    plModel = NewPage("plModel", Localization::rsModel);
}

void TOptionForm::BuildAutoRecoveryPage()
{
    plAutoRecovery = NewPage("plAutoRecovery", Localization::rsAutoRecovery);
    AddHeading(plAutoRecovery, Localization::rsAutoRecovery);
    AddCheckRow(plAutoRecovery, ckUseAutoSaveQuery, Localization::rsQuery, false);
    AddEditRow(plAutoRecovery, intervalLabel(), edAutoSaveQueryInterval, false);
    AddCheckRow(plAutoRecovery, ckUseAutoSaveModel, Localization::rsModel, false);
    AddEditRow(plAutoRecovery, intervalLabel(), edAutoSaveModelInterval, false);
    AddCheckRow(plAutoRecovery, ckUseAutoSaveCharts, Localization::rsBI);
    AddEditRow(plAutoRecovery, intervalLabel(), edAutoSaveChartsInterval);
    for (QCheckBox *box : {ckUseAutoSaveQuery, ckUseAutoSaveModel, ckUseAutoSaveCharts})
        connect(box, &QCheckBox::toggled, this, [this] { ckAutoSaveClick(); });
}

void TOptionForm::BuildFileLocationsPage()
{
    plFileLocations = NewPage("plFileLocations", Localization::rsFileLocations);
    AddHeading(plFileLocations, Localization::rsFileLocations + QStringLiteral("*"));
    AddPathRow(plFileLocations, colonAfter(Localization::rsOptProfileDataLocation), edRootSavePath, true, true);
    AddPathRow(plFileLocations, colonAfter(Localization::rsOptExportWizard), edExportWizardPath, true, false);
    AddCheckRow(plFileLocations, ckManualPaths, Localization::rsManuallyConfigureIndividualFolderLocations);
    connect(ckManualPaths, &QCheckBox::toggled, this, [this] { ckManualPathsClick(); });
    AddPathRow(plFileLocations, colonAfter(Localization::rsOptLogsLocation), edLogSavePath, true, false);
    AddPathRow(plFileLocations, colonAfter(Localization::rsOptProfilesLocation), edProfileSavePath, true, false);
    const char *systems[] = {"MySQL", "PostgreSQL", "Oracle", "SQLite", "SQL Server", "MariaDB", "MongoDB", "Redis",
                             "Snowflake"};
    for (const char *system : systems) {
        QLineEdit *edit = nullptr;
        AddPathRow(plFileLocations,
                   Localization::rsOptProfilesLocation + QStringLiteral(" (%1):").arg(QLatin1String(system)), edit,
                   true, false);
        edSystemProfilePaths << edit;
    }
}

void TOptionForm::BuildConnectivityPage()
{
    plConnectivity = NewPage("plConnectivity", Localization::rsConnectivity);
    auto *note = new QLabel(Localization::rsOnlineServicesSettingsNote);
    note->setWordWrap(true);
    // The note takes the width of the page rather than wrapping narrowly
    // beside the row's closing stretch.
    QWidget *noteRow = AddRow(plConnectivity, {note});
    static_cast<QHBoxLayout *>(noteRow->layout())->setStretchFactor(note, 100);
    AddHeading(plConnectivity, Localization::rsConnEdGeneral);
    AddCheckRow(plConnectivity, ckVerifyCA, Localization::rsConnEdVerifyCACertificate);
    // Turning the check off is the user's own choice, made knowingly.
    connect(ckVerifyCA, &QCheckBox::clicked, this, [](bool checked) {
        if (!checked)
            ShowWarningMessage(Localization::rsVerifyCAOffWarning);
    });
    AddHeading(plConnectivity, Localization::rsProxy);
    AddCheckRow(plConnectivity, ckZelmoraProxy, colonAfter(Localization::rsOptUseProxy));
    connect(ckZelmoraProxy, &QCheckBox::toggled, this, [this] { ckZelmoraProxyClick(); });
    cbProxyType = new QComboBox;
    cbProxyType->addItems({QStringLiteral("HTTP"), QStringLiteral("SOCKS5")});
    AddRow(plConnectivity, {new QLabel(colonAfter(Localization::rsOptProxyType)), cbProxyType});
    AddEditRow(plConnectivity, colonAfter(Localization::rsOptHost), edProxyHost);
    edProxyHost->setFixedWidth(240);
    AddEditRow(plConnectivity, colonAfter(Localization::rsOptPort), edProxyPort);
    AddEditRow(plConnectivity, colonAfter(Localization::rsOptUserName), edProxyUsername);
    edProxyUsername->setFixedWidth(240);
    auto *proxyPassword = new TButtonedEdit;
    edProxyPassword = proxyPassword;
    AddRow(plConnectivity, {new QLabel(colonAfter(Localization::rsPassword)), edProxyPassword});
    edProxyPassword->setObjectName(QStringLiteral("edProxyPassword"));
    edProxyPassword->setFixedWidth(240);
    edProxyPassword->setEchoMode(QLineEdit::Password);
    edProxyPassword->installEventFilter(new MaskedPasswordFilter(edProxyPassword));
    SetupPasswordRevealEdit(proxyPassword, DefaultImageList16x16());
    for (QWidget *control : FRowOf.keys()) {
        if (FRowOf.value(control)->parent() == plConnectivity && qobject_cast<QLabel *>(control))
            qobject_cast<QLabel *>(control)->setMinimumWidth(90);
    }
    btTestConnectivity = new QPushButton(Localization::rsTestConnectivity);
    btTestConnectivity->setObjectName(QStringLiteral("btTestConnectivity"));
    AddRow(plConnectivity, {new QLabel(Localization::rsConnectivityDiagnosis), btTestConnectivity});
    connect(btTestConnectivity, &QPushButton::clicked, this, &TOptionForm::TestConnectivity);
    const auto statusRow = [this](QLabel *&image, QLabel *&label) {
        image = new QLabel;
        image->setFixedWidth(16);
        image->hide();
        label = new QLabel;
        AddRow(plConnectivity, {image, label});
    };
    statusRow(imgPublicWebsiteStatus, laPublicWebsite);
    statusRow(imgZelmoraWebsiteStatus, laZelmoraWebsite);
    statusRow(imgZelmoraWebServiceStatus, laZelmoraWebService);
    // The running test's label stands beside the group being tested.
    laTesting = new QLabel(Localization::rsConnEdTesting);
    PlaceTestingLabel(laPublicWebsite);
    laTesting->hide();
    BuildDiagnosisRow();
}

// The diagnosis of the web service shows only after that group failed, so
// beside its icon: it starts under the group's label, 10 pixels below it,
// takes the rest of the page's width and the room down to the bottom row
// with Restore Defaults, leaving a gap of 16 pixels above it.
void TOptionForm::BuildDiagnosisRow()
{
    meDiagnosedIssues = new QPlainTextEdit;
    meDiagnosedIssues->setReadOnly(true);
    QWidget *row = AddRow(plConnectivity, {meDiagnosedIssues}, false);
    auto *rowLayout = static_cast<QHBoxLayout *>(row->layout());
    rowLayout->setStretchFactor(meDiagnosedIssues, 1);
    rowLayout->setStretch(rowLayout->count() - 1, 0);
    auto *pageLayout = static_cast<QVBoxLayout *>(plConnectivity->layout());
    const QWidget *serviceRow = FRowOf.value(laZelmoraWebService);
    const int labelLeft = imgZelmoraWebServiceStatus->minimumWidth() + serviceRow->layout()->spacing();
    const int belowLabel = (serviceRow->minimumHeight() - laZelmoraWebService->sizeHint().height()) / 2 +
                           pageLayout->spacing();
    const int aboveBottomRow = pageLayout->contentsMargins().bottom() + PanelRight->parentWidget()->layout()->spacing();
    rowLayout->setContentsMargins(labelLeft, std::max(0, 10 - belowLabel), 0, std::max(0, 16 - aboveBottomRow));
    // While the diagnosis shows it takes all the room the page has over;
    // the page's closing stretch then takes none.
    pageLayout->setStretchFactor(row, 1);
    pageLayout->setStretch(pageLayout->count() - 1, 0);
}

void TOptionForm::PlaceTestingLabel(QLabel *AGroupLabel)
{
    auto *layout = static_cast<QHBoxLayout *>(FRowOf.value(AGroupLabel)->layout());
    if (QLayout *from = FRowOf.contains(laTesting) ? FRowOf.value(laTesting)->layout() : nullptr)
        from->removeWidget(laTesting);
    laTesting->setParent(FRowOf.value(AGroupLabel));
    laTesting->setContentsMargins(std::max(0, 10 - layout->spacing()), 0, 0, 0);
    layout->insertWidget(layout->indexOf(AGroupLabel) + 1, laTesting);
    FRowOf.insert(laTesting, FRowOf.value(AGroupLabel));
}

void TOptionForm::BuildEnvironmentPage()
{
    plEnvironment = NewPage("plEnvironment", Localization::rsEnvironment);
    // The heading stays although every executable row under it is hidden in
    // this program: the page keeps its sections.
    AddHeading(plEnvironment, Localization::rsExecutables);
    AddPathRow(plEnvironment, QStringLiteral("SQL*Plus:"), edSQLPlus, false, false);
    AddPathRow(plEnvironment, colonAfter(Localization::rsOptMongoShellPath), edMongoShellPath, false, false);
    AddPathRow(plEnvironment, colonAfter(Localization::rsOptMongoDumpPath), edMongoDumpPath, false, false);
    AddPathRow(plEnvironment, colonAfter(Localization::rsOptMongoRestorePath), edMongoRestorePath, false, false);
    AddPathRow(plEnvironment, colonAfter(Localization::rsOptMongoImportPath), edMongoImportPath, false, false);
    AddPathRow(plEnvironment, colonAfter(Localization::rsOptMongoExportPath), edMongoExportPath, false, false);
    AddPathRow(plEnvironment, QStringLiteral("SnowSQL:"), edSnowSQL, false, false);
    AddPathRow(plEnvironment, QStringLiteral("DISQL:"), edDISQL, false, false);
    AddPathRow(plEnvironment, colonAfter(Localization::rsOptExternalEditor), edExternalEditor, false, false);
    AddHeading(plEnvironment, Localization::rsOCIEnvironment);
    cbOCIDLL = new QComboBox;
    cbOCIDLL->setObjectName(QStringLiteral("cbOCIDLL"));
    cbOCIDLL->setEditable(true);
    cbOCIDLL->setMinimumWidth(360);
    auto *ociButton = new QPushButton(QStringLiteral("..."));
    ociButton->setFixedWidth(32);
    connect(ociButton, &QPushButton::clicked, this, [this] {
        QString file = cbOCIDLL->currentText();
        if (PickFileInto(fpOpenFile, Localization::rsOracleClientFilter, QString(), file, this)) {
            cbOCIDLL->setCurrentText(file);
            FCBOCIDLLModified = true;
        }
    });
    OpenPickerOnDoubleClick(cbOCIDLL->lineEdit(), ociButton);
    AddRow(plEnvironment, {new QLabel(Localization::rsOCIClientLibrary), cbOCIDLL, ociButton});
    connect(cbOCIDLL, &QComboBox::currentTextChanged, this, [this] { FCBOCIDLLModified = true; });
}

void TOptionForm::BuildLoggingPage()
{
    plLogging = NewPage("plLogging", Localization::rsLogging);
    AddHeading(plLogging, Localization::rsLogging + QStringLiteral(" *"));
    const auto digits = [](QLineEdit *edit) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    };
    // The two logs have the same three rows.
    const auto logRows = [this](QCheckBox *&logging, const QString &caption, QCheckBox *&count, QLineEdit *&countEdit,
                                QCheckBox *&size, QLineEdit *&sizeEdit) {
        AddCheckRow(plLogging, logging, caption);
        AddCheckRow(plLogging, count, Localization::rsMaximumNumberOfFilesToKeep);
        countEdit = new QLineEdit;
        AddRow(plLogging, {countEdit});
        AddCheckRow(plLogging, size, Localization::rsMaximumSizeOfEachFile);
        sizeEdit = new QLineEdit;
        AddRow(plLogging, {sizeEdit, new QLabel(Localization::rsOptMB)});
    };
    logRows(ckEnableHistoryLogging, Localization::rsOptEnableHistoryLogging, ckEnableHistoryLogMaxBatchCount,
            edHistoryLogMaxBatchCount, ckEnableHistoryLogMaxSizeForEachBatch, edHistoryLogMaxSizeForEachBatch);
    logRows(ckEnableDiagnosticLogging, Localization::rsOptEnableDiagnosticLogging, ckEnableDiagnosticLogMaxBatchCount,
            edDiagnosticLogMaxBatchCount, ckEnableDiagnosticLogMaxSizeForEachBatch,
            edDiagnosticLogMaxSizeForEachBatch);
    for (QLineEdit *edit : {edHistoryLogMaxBatchCount, edHistoryLogMaxSizeForEachBatch, edDiagnosticLogMaxBatchCount,
                            edDiagnosticLogMaxSizeForEachBatch}) {
        digits(edit);
        edit->setFixedWidth(80);
    }
    // The limits sit under their boxes.
    for (QLineEdit *edit : {edHistoryLogMaxBatchCount, edHistoryLogMaxSizeForEachBatch, edDiagnosticLogMaxBatchCount,
                            edDiagnosticLogMaxSizeForEachBatch})
        FRowOf.value(edit)->layout()->setContentsMargins(22, 0, 0, 0);
    for (QCheckBox *box : {ckEnableHistoryLogging, ckEnableHistoryLogMaxBatchCount,
                           ckEnableHistoryLogMaxSizeForEachBatch, ckEnableDiagnosticLogging,
                           ckEnableDiagnosticLogMaxBatchCount, ckEnableDiagnosticLogMaxSizeForEachBatch})
        connect(box, &QCheckBox::toggled, this, [this] { LoggingLimitsClick(); });
    btOpenLogFolder = new QToolButton;
    btOpenLogFolder->setObjectName(QStringLiteral("btOpenLogFolder"));
    btOpenLogFolder->setText(Localization::rsDSDOpenContainingFolder + QStringLiteral("..."));
    btOpenLogFolder->setPopupMode(QToolButton::MenuButtonPopup);
    auto *logMenu = new QMenu(btOpenLogFolder);
    logMenu->setObjectName(QStringLiteral("PopupOpenLogFolder"));
    logMenu->addAction(Localization::rsDSDOpenContainingFolder + QStringLiteral("..."), this,
                       &TOptionForm::OpenLogFolder);
    QAction *exportLogs = logMenu->addAction(Localization::rsExportLogs, this, &TOptionForm::miExportLogsClick);
    exportLogs->setObjectName(QStringLiteral("miExportLogs"));
    btOpenLogFolder->setMenu(logMenu);
    connect(btOpenLogFolder, &QToolButton::clicked, this, &TOptionForm::OpenLogFolder);
    AddRow(plLogging, {btOpenLogFolder});
}

void TOptionForm::BuildAdvancedPage()
{
    plAdvanced = NewPage("plAdvanced", Localization::rsAdvanced);
    AddHeading(plAdvanced, Localization::rsAdvanced);
    AddCheckRow(plAdvanced, ckUseMultipleZelmoraInstances, Localization::rsAllowMultipleZelmoraInstances, false);
    btRegisterOnOpenWithList = new QPushButton(Localization::rsRegisterOnOpenWithList);
    btRegisterOnOpenWithList->setObjectName(QStringLiteral("btRegisterOnOpenWithList"));
    connect(btRegisterOnOpenWithList, &QPushButton::clicked, this, &TOptionForm::btRegisterOnOpenWithListClick);
    AddRow(plAdvanced, {btRegisterOnOpenWithList});
    btRegisterZelmoraURLProtocol = new QPushButton(Localization::rsRegisterZelmoraURIProtocol);
    btRegisterZelmoraURLProtocol->setObjectName(QStringLiteral("btRegisterZelmoraURLProtocol"));
    connect(btRegisterZelmoraURLProtocol, &QPushButton::clicked, this,
            &TOptionForm::btRegisterZelmoraURLProtocolClick);
    AddRow(plAdvanced, {btRegisterZelmoraURLProtocol}, false);
}

// ---- Loaders -----------------------------------------------------------------

void TOptionForm::LoadAutoRecoveryPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    ckUseAutoSaveQuery->setChecked(o.AutoSave);
    edAutoSaveQueryInterval->setText(QString::number(o.AutoSaveInterval));
    ckUseAutoSaveModel->setChecked(o.AutoSaveModel);
    edAutoSaveModelInterval->setText(QString::number(o.AutoSaveModelInterval));
    ckUseAutoSaveCharts->setChecked(o.AutoSaveCharts);
    edAutoSaveChartsInterval->setText(QString::number(o.AutoSaveChartsInterval));
    ckAutoSaveClick();
}

void TOptionForm::LoadFileLocationsPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    edRootSavePath->setText(o.RootPath);
    edExportWizardPath->setText(o.ExportWizardPath);
    edLogSavePath->setText(o.LogsPath);
    edProfileSavePath->setText(o.ProfilesPath);
    for (int system = 0; system < edSystemProfilePaths.size(); ++system)
        edSystemProfilePaths[system]->setText(o.ManualProfilePaths[system]);
    ckManualPaths->setChecked(o.ManualPaths);
    ckManualPathsClick();
}

void TOptionForm::LoadConnectivityPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    ckVerifyCA->setChecked(o.ZelmoraVerifyCA);
    ckZelmoraProxy->setChecked(o.ZelmoraUseProxy);
    cbProxyType->setCurrentIndex(o.ZelmoraProxyType == CURLPROXY_SOCKS5 ? 1 : 0);
    edProxyHost->setText(o.ZelmoraProxyHost);
    edProxyPort->setText(o.ZelmoraProxyPort == 0 ? QString() : QString::number(o.ZelmoraProxyPort));
    edProxyUsername->setText(o.ZelmoraProxyUsername);
    // Never the stored password: the mask stands for it until typed over.
    edProxyPassword->setText(QStringLiteral("********"));
    ckZelmoraProxyClick();
    LoadTestingGroupLabels();
}

void TOptionForm::LoadEnvironmentPage()
{
    FindOracleClientLibraries();
    cbOCIDLL->clear();
    cbOCIDLL->addItems(OracleClientLibraries);
    cbOCIDLL->setCurrentText(OracleClientPath);
    FCBOCIDLLModified = false;
    const TZelmoraOptions &o = ZelmoraOptions;
    edSQLPlus->setText(o.SQLPlusPath);
    edMongoShellPath->setText(o.MongoShellPath);
    edMongoDumpPath->setText(o.MongoDumpPath);
    edMongoRestorePath->setText(o.MongoRestorePath);
    edMongoImportPath->setText(o.MongoImportPath);
    edMongoExportPath->setText(o.MongoExportPath);
    edSnowSQL->setText(o.SnowSQLPath);
    edDISQL->setText(o.DISQLPath);
    edExternalEditor->setText(o.ExternalEditor);
}

void TOptionForm::LoadLoggingPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    ckEnableHistoryLogging->setChecked(o.EnableHistoryLogging);
    ckEnableHistoryLogMaxBatchCount->setChecked(o.EnableHistoryLogMaxBatchCount);
    edHistoryLogMaxBatchCount->setText(QString::number(o.HistoryLogMaxBatchCount));
    ckEnableHistoryLogMaxSizeForEachBatch->setChecked(o.EnableHistoryLogMaxSizeForEachBatch);
    edHistoryLogMaxSizeForEachBatch->setText(QString::number(o.HistoryLogMaxSizeForEachBatch));
    ckEnableDiagnosticLogging->setChecked(o.EnableLoggingMode);
    ckEnableDiagnosticLogMaxBatchCount->setChecked(o.EnableDiagnosticLogMaxBatchCount);
    edDiagnosticLogMaxBatchCount->setText(QString::number(o.DiagnosticLogMaxBatchCount));
    ckEnableDiagnosticLogMaxSizeForEachBatch->setChecked(o.EnableDiagnosticLogMaxSizeForEachBatch);
    edDiagnosticLogMaxSizeForEachBatch->setText(QString::number(o.DiagnosticLogMaxSizeForEachBatch));
    LoggingLimitsClick();
}

void TOptionForm::LoadAdvancedPage()
{
    SetRowVisible(btRegisterZelmoraURLProtocol, true);
    ckUseMultipleZelmoraInstances->setChecked(!ZelmoraOptions.OneZelmoraInstance);
}

// ---- Page events -------------------------------------------------------------

void TOptionForm::rbThemeClicked()
{
    const bool dark = rbDarkTheme->isChecked();
    const bool light = rbWindowsTheme->isChecked();
    for (TColorPanel *panel : {plBackgroundColorDark, plCommonColorDark, plKeywordColorDark, plCommentColorDark,
                               plStringColorDark, plNumberColorDark})
        panel->setVisible(dark);
    for (TColorPanel *panel :
         {plBackgroundColor, plCommonColor, plKeywordColor, plCommentColor, plStringColor, plNumberColor})
        panel->setVisible(light);
}

void TOptionForm::ckUseCodeCompletionClick()
{
    const bool on = ckUseCodeCompletion->isChecked();
    ckAutoUpdateCodeCompletionInfo->setEnabled(on);
    ckIdCacheFetchSystemObjects->setEnabled(on);
    ckAutoSelectFirstSuggestion->setEnabled(on);
}

void TOptionForm::ckShowHoverInfoClick()
{
    laHoverInfoDelay->setEnabled(ckShowHoverInfo->isChecked());
    edHoverInfoDelay->setEnabled(ckShowHoverInfo->isChecked());
}

void TOptionForm::ckUseSyntaxHighlightingClick()
{
    laSyntaxHighlightingSize->setEnabled(ckUseSyntaxHighlighting->isChecked());
    edSyntaxHighlightingSize->setEnabled(ckUseSyntaxHighlighting->isChecked());
}

void TOptionForm::ckLimitRecordClick() { edNoOfRows->setEnabled(ckLimitRecord->isChecked()); }

void TOptionForm::ckAutoSaveClick()
{
    const QPair<QCheckBox *, QLineEdit *> pairs[] = {{ckUseAutoSaveQuery, edAutoSaveQueryInterval},
                                                     {ckUseAutoSaveModel, edAutoSaveModelInterval},
                                                     {ckUseAutoSaveCharts, edAutoSaveChartsInterval}};
    for (const auto &pair : pairs) {
        if (QWidget *row = FRowOf.value(pair.second))
            row->setEnabled(pair.first->isChecked());
    }
}

void TOptionForm::ckManualPathsClick()
{
    SetRowVisible(edLogSavePath, ckManualPaths->isChecked());
    SetRowVisible(edProfileSavePath, ckManualPaths->isChecked());
}

void TOptionForm::ckZelmoraProxyClick()
{
    const bool on = ckZelmoraProxy->isChecked();
    for (QWidget *edit : {static_cast<QWidget *>(cbProxyType), static_cast<QWidget *>(edProxyHost),
                          static_cast<QWidget *>(edProxyPort), static_cast<QWidget *>(edProxyUsername),
                          static_cast<QWidget *>(edProxyPassword)}) {
        if (QWidget *row = FRowOf.value(edit))
            row->setEnabled(on);
    }
}

void TOptionForm::LoggingLimitsClick()
{
    const auto follow = [](QCheckBox *logging, QCheckBox *count, QLineEdit *countEdit, QCheckBox *size,
                           QLineEdit *sizeEdit) {
        count->setEnabled(logging->isChecked());
        size->setEnabled(logging->isChecked());
        countEdit->setEnabled(count->isEnabled() && count->isChecked());
        sizeEdit->setEnabled(size->isEnabled() && size->isChecked());
    };
    follow(ckEnableHistoryLogging, ckEnableHistoryLogMaxBatchCount, edHistoryLogMaxBatchCount,
           ckEnableHistoryLogMaxSizeForEachBatch, edHistoryLogMaxSizeForEachBatch);
    follow(ckEnableDiagnosticLogging, ckEnableDiagnosticLogMaxBatchCount, edDiagnosticLogMaxBatchCount,
           ckEnableDiagnosticLogMaxSizeForEachBatch, edDiagnosticLogMaxSizeForEachBatch);
}

void TOptionForm::FormatPreview(QLineEdit *AEdit)
{
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime sample = now;
    if (AEdit == edDateFormat)
        sample = QDateTime(now.date(), QTime(0, 0));
    else if (AEdit == edTimeFormat)
        sample = QDateTime(QDate(1899, 12, 30), now.time());
    const TDateTime value = DateTimeFromQDateTime(sample);
    laExample->setText(FormatDateTime(AEdit->placeholderText(), value));
    laOutput->setText(AEdit->text().isEmpty() ? laExample->text() : FormatDateTime(AEdit->text(), value));
}

void TOptionForm::OpenLogFolder()
{
    const QString folder = ZelmoraOptions.EffectiveLogsPath;
    zabi::makeUserFolders(QFile::encodeName(folder).toStdString());
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ---- Buttons that act at once --------------------------------------------------

void TOptionForm::btClearCodeCompletionInfoClick()
{
    if (!CoreFacade) {
        ShowErrorMessage(Localization::rsTheCoreLibraryIsNotLoaded);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CoreFacade->clearAllIdentifiersCache(CoreFacade->getContext());
    QApplication::restoreOverrideCursor();
    ShowMessageWithIcon(Localization::rsCodeCompletionInfoIsCleared, IconInformation);
}

// The registrations are files under the user's data folder; one that cannot
// be written is reported, never passed off as registered.
void TOptionForm::btRegisterOnOpenWithListClick()
{
    if (!RegisterOpenWithApplication(true)) {
        ShowErrorMessage(Localization::rsTheProgramCouldNotBeRegisteredTheFilesUnderNCo
                             .arg(QDir::toNativeSeparators(QFileInfo(OpenWithEntryPath()).absolutePath())));
        return;
    }
    // The desktop takes the workspace file types in only from its rebuilt
    // MIME database.
    if (!RefreshMimeDatabase()) {
        ShowErrorMessage(Localization::rsRegisteredButFileTypesNotUpdated);
        return;
    }
    ShowMessageWithIcon(Localization::rsRegisteredSuccessfully, IconInformation);
}

void TOptionForm::btRegisterZelmoraURLProtocolClick()
{
    if (!RegisterURLProtocols(true)) {
        ShowErrorMessage(Localization::rsLinkProtocolsNotRegistered
                             .arg(QDir::toNativeSeparators(
                                 QFileInfo(URLProtocolEntryPath(ZelmoraURLProtocols().constFirst())).absolutePath())));
        return;
    }
    ShowMessageWithIcon(Localization::rsRegisteredSuccessfully, IconInformation);
}

void TOptionForm::laShareUsageDataLearnMoreClick()
{
    if (UsageDataTermsURL().isEmpty())
        return;
    auto *form = TBaseForm::Create<TUsageDataTermsForm>();
    form->ShowModal();
    form->Free();
}

void TOptionForm::btUsageDataClick()
{
    auto *form = TBaseForm::Create<TUsageDataForm>();
    form->ShowModal();
    form->Free();
}
