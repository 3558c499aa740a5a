#include "UsageDataTermsForm.h"

#include "RtfText.h"
#include "RuntimeLibrary.h"
#include "ZelmoraCipher.h"
#include "UsageDataForm.h"
#include "ZelmoraOptions.h"
#include "cURL.h"
#include "Localization.h"
#include "MakerWebAddress.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The terms are a few pages; an answer bigger than this is not them, and the
// transfer stops rather than fill the memory.
constexpr qsizetype MaxTermsSize = 1 << 20;

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<QByteArray *>(target);
    if (body->size() + qsizetype(size * count) > MaxTermsSize)
        return 0;
    body->append(data, qsizetype(size * count));
    return size * count;
}

int abortOnQuit(void *abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool> *>(abort)->load() ? 1 : 0;
}

} // namespace

QString UsageDataTermsURL() { return MakerWebPage(TMakerPage::UsageDataTerms).Page.toString(); }

// ---- The download ---------------------------------------------------------------

TDownloadUsageDataTermsThread::TDownloadUsageDataTermsThread(const QString &AURL) : FURL(AURL.toUtf8())
{
    const TZelmoraOptions &o = ZelmoraOptions;
    if (!o.CABundlePath.isEmpty() && QFile::exists(o.CABundlePath))
        FCABundle = QFile::encodeName(o.CABundlePath);
    FUseProxy = o.ZelmoraUseProxy && !o.ZelmoraProxyHost.isEmpty();
    FSocks5 = o.ZelmoraProxyType == CURLPROXY_SOCKS5;
    FProxyHost = o.ZelmoraProxyHost.toUtf8();
    FProxyPort = long(o.ZelmoraProxyPort);
    FProxyUser = o.ZelmoraProxyUsername.toUtf8();
    FProxyPassword = DecryptOptionString(o.ZelmoraProxyPassword).toUtf8();
    // A window closed during the fetch leaves the thread running; at the
    // program's end it stops and is waited for, before libcurl goes.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        FAbort = true;
        wait();
    });
}

void TDownloadUsageDataTermsThread::run()
{
    FSuccess = false;
    if (LibcurlLoadStatus() != zplatform::LoadStatusLoaded)
        return;
    CURL *request = curl::curl_easy_init();
    if (!request)
        return;
    QByteArray body;
    curl::curl_easy_setopt(request, CURLOPT_URL, FURL.constData());
    curl::curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L);
    curl::curl_easy_setopt(request, CURLOPT_CONNECTTIMEOUT, 15L);
    curl::curl_easy_setopt(request, CURLOPT_TIMEOUT, 60L);
    curl::curl_easy_setopt(request, CURLOPT_FOLLOWLOCATION, 1L);
    curl::curl_easy_setopt(request, CURLOPT_MAXREDIRS, 5L);
    curl::curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http,https");
    curl::curl_easy_setopt(request, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The server's certificate is always checked; the options may only add
    // a bundle of authorities.
    curl::curl_easy_setopt(request, CURLOPT_SSL_VERIFYPEER, 1L);
    curl::curl_easy_setopt(request, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!FCABundle.isEmpty())
        curl::curl_easy_setopt(request, CURLOPT_CAINFO, FCABundle.constData());
    if (FUseProxy) {
        curl::curl_easy_setopt(request, CURLOPT_PROXY, FProxyHost.constData());
        if (FProxyPort > 0)
            curl::curl_easy_setopt(request, CURLOPT_PROXYPORT, FProxyPort);
        curl::curl_easy_setopt(request, CURLOPT_PROXYTYPE, long(FSocks5 ? CURLPROXY_SOCKS5_HOSTNAME : CURLPROXY_HTTP));
        if (!FProxyUser.isEmpty()) {
            curl::curl_easy_setopt(request, CURLOPT_PROXYUSERNAME, FProxyUser.constData());
            curl::curl_easy_setopt(request, CURLOPT_PROXYPASSWORD, FProxyPassword.constData());
        }
    } else {
        // Only the program's own settings decide on a proxy.
        curl::curl_easy_setopt(request, CURLOPT_PROXY, "");
    }
    curl::curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, appendBody);
    curl::curl_easy_setopt(request, CURLOPT_WRITEDATA, &body);
    curl::curl_easy_setopt(request, CURLOPT_NOPROGRESS, 0L);
    curl::curl_easy_setopt(request, CURLOPT_XFERINFOFUNCTION, abortOnQuit);
    curl::curl_easy_setopt(request, CURLOPT_XFERINFODATA, &FAbort);
    long status = 0;
    if (curl::curl_easy_perform(request) == CURLE_OK) {
        curl::curl_easy_getinfo(request, CURLINFO_RESPONSE_CODE, &status);
        FSuccess = status > 0 && status < 400;
    }
    curl::curl_easy_cleanup(request);
    if (FSuccess)
        FOutputStream = body;
}

// ---- The window -------------------------------------------------------------------

TUsageDataTermsForm::TUsageDataTermsForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog), FTermsURL(UsageDataTermsURL())
{
    setObjectName(QStringLiteral("UsageDataTermsForm"));
    setFixedSize(480, 480);
}

void TUsageDataTermsForm::FormCreate()
{
    setWindowTitle(Localization::rsZelmoraUsageData);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    laGetting = new QLabel(Localization::rsDSDLoading, this);
    laGetting->setObjectName(QStringLiteral("laGetting"));
    laGetting->setAlignment(Qt::AlignCenter);
    layout->addWidget(laGetting, 1);
    const TUsageTextView view = AddUsageTextView(this, layout, "plTerms", "reTerms", 100);
    plTerms = view.Frame;
    reTerms = view.Text;
    btClose = view.Close;
    plTerms->hide();
    btClose->hide();
    tiGetTerms = new QTimer(this);
    tiGetTerms->setInterval(200);
    connect(tiGetTerms, &QTimer::timeout, this, [this] { tiGetTermsTimer(); });
}

void TUsageDataTermsForm::FormShow()
{
    if (FGotUsageDataTerms)
        return;
    tiGetTerms->start();
    StartDownloadTerms();
}

void TUsageDataTermsForm::tiGetTermsTimer()
{
    laGetting->setText(Localization::rsDSDLoading + QString(FTimeCount % 3 + 1, QLatin1Char('.')));
    if (++FTimeCount > 100)
        tiGetTerms->stop();
}

void TUsageDataTermsForm::StartDownloadTerms()
{
    if (FDownloadUsageDataTermsThreadActive)
        return;
    delete FDownloadUsageDataTermsThread;
    FDownloadUsageDataTermsThread = new TDownloadUsageDataTermsThread(FTermsURL);
    FDownloadUsageDataTermsThreadActive = true;
    FGotUsageDataTerms = true;
    setCursor(Qt::WaitCursor);
    connect(FDownloadUsageDataTermsThread, &QThread::finished, this, [this] { DownloadTermsTerminate(); });
    FDownloadUsageDataTermsThread->start();
}

void TUsageDataTermsForm::DownloadTermsTerminate()
{
    laGetting->hide();
    tiGetTerms->stop();
    FDownloadUsageDataTermsThreadActive = false;
    unsetCursor();
    plTerms->show();
    btClose->show();
    if (FDownloadUsageDataTermsThread->Success())
        reTerms->setPlainText(zplatform::RtfToPlainText(FDownloadUsageDataTermsThread->Output()));
    else
        reTerms->setPlainText(Localization::rsUsageDataTermsDownloadFailed);
    reTerms->moveCursor(QTextCursor::Start);
}

void TUsageDataTermsForm::FormDestroy()
{
    if (!FDownloadUsageDataTermsThread)
        return;
    if (FDownloadUsageDataTermsThreadActive) {
        // The transfer is not cut short: the thread ends with it and then
        // frees itself.
        FDownloadUsageDataTermsThread->disconnect(this);
        connect(FDownloadUsageDataTermsThread, &QThread::finished, FDownloadUsageDataTermsThread,
                &QObject::deleteLater);
        if (FDownloadUsageDataTermsThread->isFinished())
            FDownloadUsageDataTermsThread->deleteLater();
    } else {
        delete FDownloadUsageDataTermsThread;
    }
    FDownloadUsageDataTermsThread = nullptr;
}

void TUsageDataTermsForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        SetModalResult(mrClose);
        return;
    }
    TBaseForm::keyPressEvent(AEvent);
}

void TUsageDataTermsForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    if (!plTerms)
        return;
    const bool dark = IsDarkThemeActive();
    plTerms->setStyleSheet(dark ? QStringLiteral("#plTerms { background-color: #707070; }")
                                : QStringLiteral("#plTerms { background-color: palette(mid); }"));
    reTerms->setStyleSheet(dark ? QStringLiteral("color: #F0F0F0;") : QString());
}
