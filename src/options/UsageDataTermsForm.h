// TUsageDataTermsForm: the terms of the usage-data collection. The window
// fetches the maker's terms document on a thread of its own, with the
// certificate check and proxy of the options, animates "Loading" meanwhile
// and then shows the document's text, or says that it could not be had.
// Closing the window during the fetch does not wait: the thread runs out on
// its own and never touches the window again.
#pragma once

#include "BaseForm.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The maker's document with the terms of the usage-data collection; empty
// when no address of the maker is configured.
QString UsageDataTermsURL();

// One GET of the terms document over libcurl.
class TDownloadUsageDataTermsThread : public QThread
{
    Q_OBJECT

public:
    // Takes the address and the network options as they are now.
    explicit TDownloadUsageDataTermsThread(const QString &AURL);

    bool Success() const { return FSuccess; }
    const QByteArray &Output() const { return FOutputStream; }

protected:
    void run() override;

private:
    QByteArray FURL;
    QByteArray FCABundle;
    bool FUseProxy = false;
    bool FSocks5 = false;
    QByteArray FProxyHost, FProxyUser, FProxyPassword;
    long FProxyPort = 0;
    QByteArray FOutputStream;
    bool FSuccess = false;
    // Set when the program quits: the transfer stops so that the network
    // library is not unloaded under it.
    std::atomic<bool> FAbort{false};
};

class TUsageDataTermsForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TUsageDataTermsForm(QWidget *AOwner = nullptr);

    // Where the document is fetched from; the maker's address unless set
    // before the window is shown.
    QString FTermsURL;

    QLabel *laGetting = nullptr;
    QWidget *plTerms = nullptr;
    QPlainTextEdit *reTerms = nullptr;
    QPushButton *btClose = nullptr;
    QTimer *tiGetTerms = nullptr;

    bool Downloading() const { return FDownloadUsageDataTermsThreadActive; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void ApplyTheme() override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void StartDownloadTerms();
    void DownloadTermsTerminate();
    void tiGetTermsTimer();

    int FTimeCount = 0;
    TDownloadUsageDataTermsThread *FDownloadUsageDataTermsThread = nullptr;
    bool FDownloadUsageDataTermsThreadActive = false;
    bool FGotUsageDataTerms = false;
};
