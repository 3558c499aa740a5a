// The Connectivity page's test and the Logging page's export. The test runs
// on a thread-centre thread with the settings the page shows now, saved or
// not; its display steps run on the main thread and are skipped once the
// window has gone.
#include "OptionForm.h"

#include "CCZelmora.h"
#include "CMZwsConnectivitySettings.h"
#include "Localization.h"
#include "MakerWebAddress.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

struct TestingGroup {
    QString name;
    QStringList urls;
    // False for a group of the maker's while no address of the maker is
    // configured: it is listed as not configured and not tested.
    bool configured = true;
};

// The three groups, in the order they are tested. The public websites are
// the core library's; the maker's website and web service are the pages of
// the maker's one configured address, and untested without one. Without the
// core library the groups have their names and the public one nothing to
// test.
QList<TestingGroup> testingGroups()
{
    QList<TestingGroup> groups = {{Localization::rsOptPublicWebsite, {}},
                                  {Localization::rsOptZelmoraWebsite, {}},
                                  {Localization::rsOptZelmoraWebService, {}}};
    if (TCCZelmora *facade = CoreFacade) {
        const libkorInterface::STZwsConnectivityTestingURLs answers[] = {
            facade->zwsObtainConnectivityTestingURLs_PublicWebsite(false),
            facade->zwsObtainConnectivityTestingURLs_ZelmoraWebsite(),
            facade->zwsObtainConnectivityTestingURLs_ZelmoraWebService()};
        for (int index = 0; index < groups.size(); ++index) {
            const libkorInterface::STZwsConnectivityTestingURLs &answer = answers[index];
            if (!answer.name.isEmpty())
                groups[index].name = answer.name;
            if (index == 0 && answer.urls)
                groups[index].urls = *answer.urls;
            delete answer.urls;
        }
    }
    const std::pair<int, TMakerPage> makerGroups[] = {{1, TMakerPage::Website}, {2, TMakerPage::WebService}};
    for (const auto &[index, page] : makerGroups) {
        const QUrl address = MakerWebPage(page).Page;
        groups[index].configured = address.isValid();
        if (address.isValid())
            groups[index].urls = {address.toString()};
    }
    return groups;
}

} // namespace

// "Name (url1 + url2 +\r\n  url3 + url4)": two addresses on each line.
QString FormatTestingURLGroup(const QString &AName, const QStringList &AURLs)
{
    if (AURLs.isEmpty())
        return AName;
    QString text = AName + QStringLiteral(" (");
    for (int index = 0; index < AURLs.size(); ++index) {
        if (index > 0)
            text += index % 2 == 0 ? QStringLiteral(" + \r\n  ") : QStringLiteral(" + ");
        text += AURLs.at(index);
    }
    return text + QLatin1Char(')');
}

void TOptionForm::LoadTestingGroupLabels()
{
    const QList<TestingGroup> groups = testingGroups();
    const auto notConfigured = [](const TestingGroup &group) {
        return group.configured ? QString()
                                : QStringLiteral(" (") + Localization::rsConnectivityNotConfigured + QLatin1Char(')');
    };
    laPublicWebsite->setText(FormatTestingURLGroup(groups[0].name, groups[0].urls));
    laZelmoraWebsite->setText(FormatTestingURLGroup(groups[1].name, groups[1].urls) + notConfigured(groups[1]));
    laZelmoraWebService->setText(groups[2].name + notConfigured(groups[2]));
}

void TOptionForm::SetConnectivityControlsEnabled(bool AEnabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{vtCategory, ckVerifyCA, ckZelmoraProxy, cbProxyType,
                                                             edProxyHost, edProxyPort, edProxyUsername,
                                                             edProxyPassword, btTestConnectivity, btDefault, btOK,
                                                             btCancel})
        control->setEnabled(AEnabled);
    if (AEnabled)
        ckZelmoraProxyClick();
}

void TOptionForm::TestConnectivity()
{
    if (FTestingConnectivity || !CoreFacade || !ThreadCenter)
        return;
    tmDiagnose->stop();
    laTesting->hide();
    SetRowVisible(meDiagnosedIssues, false);
    for (QLabel *image : {imgPublicWebsiteStatus, imgZelmoraWebsiteStatus, imgZelmoraWebServiceStatus})
        image->hide();

    // The settings object starts as the saved settings and takes what the
    // page shows now, saved or not.
    void *settings = CoreFacade->zwsCreateConnectivitySettings();
    if (!settings)
        return;
    FillConnectivitySettings(settings);

    LoadTestingGroupLabels();
    const QList<TestingGroup> groups = testingGroups();
    QLabel *images[] = {imgPublicWebsiteStatus, imgZelmoraWebsiteStatus, imgZelmoraWebServiceStatus};

    FTestingConnectivity = true;
    SetConnectivityControlsEnabled(false);
    laTesting->setText(Localization::rsConnEdTesting);
    PlaceTestingLabel(laPublicWebsite);
    laTesting->show();
    FTestingCount = 0;
    tmDiagnose->start();

    const quint32 formID = FormID();
    const QPointer<TOptionForm> self(this);
    QList<QPointer<QLabel>> imageRefs;
    for (QLabel *image : images)
        imageRefs << image;
    ThreadCenter->StartThread([self, formID, settings, groups, imageRefs] {
        for (int group = 0; group < groups.size(); ++group) {
            bool passed = true;
            QString diagnosis;
            const bool tested = groups[group].configured;
            for (const QString &url : groups[group].urls) {
                passed = CoreFacade->zwsTestConnectivity(settings, url, diagnosis);
                if (!passed)
                    break;
            }
            const bool last = group == groups.size() - 1;
            ThreadCenter->Synchronize([self, formID, group, tested, passed, diagnosis, last, imageRefs] {
                if (!IsFormAlive(formID) || !self)
                    return;
                QLabel *image = imageRefs.value(group);
                // A group not configured keeps its label's note and no icon.
                if (image && tested) {
                    const QStyle::StandardPixmap icon =
                        passed ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical;
                    image->setPixmap(self->style()->standardIcon(icon).pixmap(16, 16));
                    image->setToolTip(diagnosis);
                    image->show();
                }
                if (!last) {
                    QLabel *const next[] = {self->laZelmoraWebsite, self->laZelmoraWebService};
                    self->PlaceTestingLabel(next[group]);
                    return;
                }
                if (tested && !passed && !diagnosis.isEmpty()) {
                    self->meDiagnosedIssues->setPlainText(diagnosis);
                    self->SetRowVisible(self->meDiagnosedIssues, true);
                }
                self->tmDiagnose->stop();
                self->laTesting->hide();
                self->FTestingConnectivity = false;
                self->SetConnectivityControlsEnabled(true);
            });
        }
        CoreFacade->zwsFreeConnectivitySettings(settings);
    });
}

void TOptionForm::FillConnectivitySettings(void *AHandle)
{
    TCMZwsConnectivitySettings settings;
    settings.FCCHandle = AHandle;
    TCMAccessBracket bracket(settings, TCMAccessBracket::ReadWrite);
    settings.setUseProxy(ckZelmoraProxy->isChecked());
    settings.setProxyType(cbProxyType->currentIndex() == 1 ? 1 : 0);
    settings.setProxyHost(edProxyHost->text());
    bool isNumber = false;
    const uint port = edProxyPort->text().toUInt(&isNumber);
    settings.setProxyPort(isNumber ? port : 0);
    settings.setProxyUserName(edProxyUsername->text());
    // The mask stands for the saved password, which the settings object
    // holds already; only a password typed over it is written.
    if (edProxyPassword->text() != QLatin1String("********"))
        settings.SetProxyPassword(edProxyPassword->text());
    settings.setVerifyCA(ckVerifyCA->isChecked());
}

void TOptionForm::miExportLogsClick()
{
    QString path;
    if (AskLogExportPath) {
        path = AskLogExportPath();
    } else {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        path = QFileDialog::getSaveFileName(this, Localization::rsOptExportLogs,
                                            QDir(desktop).filePath(QStringLiteral("logs.tar")),
                                            Localization::rsAllFiles);
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".tar");
    }
    if (path.isEmpty() || !CoreFacade)
        return;
    QString error;
    if (CoreFacade->loggingExportLogs(path, error))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    else
        ShowErrorMessage(Localization::rsTheLogsCouldNotBeExported + error);
}
