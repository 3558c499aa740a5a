// The update dialog: asks the updater library whether a newer release of
// the program exists, offers to download it, shows the download's progress
// and finally offers to restart. The downloaded package is not installed
// here: the next start without parameters hands it to the updater library,
// which installs only a package whose checksum matches what its check
// announced.
//
// Two ways in, both through ShowUpdateDialog on the main thread:
// - the automatic check of the start-up sequence (AutoCheck true): at most
//   once per 23 hours, invisible unless it finds an update;
// - the check-for-updates command (AutoCheck false): shows at once and
//   reports every outcome.
//
// Updates come from the feed whose address the setting "FeedURL" of the key
// "Software\Brevandt\ZelmoraPlotforge\Update" names; the program has no
// address of its own. Without one the dialog checks nothing and says so.
// A downloaded package is kept only when its signature verifies with the
// PEM public key of the setting "PublicKey" of the same key; otherwise the
// dialog reports the failure.
//
// One instance serves the whole run; closing it only hides it, and it keeps
// its stage and release for the next ShowUpdateDialog.
#pragma once

#include "BaseForm.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QTimer;
class TButton;
class TLabel;

enum TUpdateStage : quint8 {
    usInitialized = 0,
    usCheckingUpdate = 1,
    usNoUpdate = 2,
    usUpdateAvailable = 3,
    usDownloadingUpdate = 4,
    usDownloadComplete = 5,
    usError = 6,
};

// Called when the user chooses to restart; the caller closes its windows so
// that the program ends.
using TCloseApplicationCallback = std::function<void()>;

// The settings key of the dialog and its values.
inline const QString UpdateSettingsKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\Update");
inline const QString UpdateLastCheckTimeValue = QStringLiteral("LastCheckTime");
inline const QString UpdateAutoSkipVersionValue = QStringLiteral("AutoSkipVersion");
inline const QString UpdateFeedURLValue = QStringLiteral("FeedURL");
inline const QString UpdatePublicKeyValue = QStringLiteral("PublicKey");

// A release as the settings and the messages write it: "3.0.9".
QString JoinReleaseVersion(qint32 major, qint32 minor, qint32 revision);
// Whether the release is later than the running program's version, any
// major version included.
bool IsNewerThanRunningVersion(qint32 major, qint32 minor, qint32 revision);
// The current local wall-clock time counted as if it were UTC, in seconds.
qint64 LocalTimeAsUnixSeconds();

// What one check of the updater library answered.
struct TUpdaterCheckAnswer {
    qint32 Error = 0; // a TUpdaterError code
    qint32 Major = 0;
    qint32 Minor = 0;
    qint32 Revision = 0;
    QString Message;
    QString FileUrl;
};

// The updater library's three operations as the dialog calls them. By
// default the entries of libpatchy; a test may put others in their place
// (an empty member restores that entry).
struct TUpdaterOperations {
    std::function<TUpdaterCheckAnswer(bool autoCheck)> Check;
    std::function<qint32(const QByteArray &packageAddress)> Download;
    std::function<double()> Progress;
};
void SetUpdaterOperations(const TUpdaterOperations &operations);

class TUpdateDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TUpdateDialogForm(QWidget *AOwner = nullptr);
    ~TUpdateDialogForm() override;

    void PrepareShow();
    void CheckUpdate();
    void DownloadUpdate();
    void SetStage(TUpdateStage AStage);
    void UpdateControls();

    bool IsAutoCheckDue() const;
    bool IsSkippedVersion() const;
    void SaveSkipVersion() const;
    static void SaveLastCheckTime();
    void RequestRestart();

    TUpdateStage Stage() const { return FStage; }
    qint32 Error() const { return FError; }
    bool AutoCheck() const { return FAutoCheck; }
    // Whether the last check found no feed address to ask.
    bool NoFeedConfigured() const { return FNoFeed; }

    QLabel *imgAppIcon = nullptr;
    QLabel *imgWarning = nullptr;
    TLabel *laTitle = nullptr;
    TLabel *laMessage = nullptr;
    QProgressBar *pbDownload = nullptr;
    TLabel *laProgress = nullptr;
    TButton *btSkip = nullptr;
    TButton *btDownload = nullptr;
    TButton *btRemind = nullptr;
    TButton *btRestart = nullptr;
    TButton *btRestartLater = nullptr;
    TButton *btClose = nullptr;
    QTimer *tmProgress = nullptr;

    void btSkipClick();
    void btDownloadClick();
    void btRemindClick();
    void btRestartClick();
    void btRestartLaterClick();
    void btCloseClick();
    void tmProgressTimer();

    void ApplyTheme() override;

protected:
    void FormCreate() override;
    void DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    friend void ShowUpdateDialog(bool AutoCheck, TCloseApplicationCallback CloseAppCallback);
    void ApplyCheckAnswer(const TUpdaterCheckAnswer &AAnswer);
    void ApplyDownloadAnswer(qint32 AError);
    void LoadAppIcon();
    QString ErrorMessage() const;

    TUpdateStage FStage = usInitialized;
    qint32 FError = 0;
    bool FAutoCheck = false;
    bool FNoFeed = false;
    qint32 FReleaseMajorVersion = 0;
    qint32 FReleaseMinorVersion = 0;
    qint32 FReleaseRevisionVersion = 0;
    QString FReleaseMessage;
    QString FReleaseFileUrl;
    TCloseApplicationCallback FCloseAppCallback;
};

// The one entry point; main thread.
void ShowUpdateDialog(bool AutoCheck, TCloseApplicationCallback CloseAppCallback);
// The dialog instance, nil until the first ShowUpdateDialog.
TUpdateDialogForm *UpdateDialog();
// Frees the instance (at the end of the program, and between tests).
void FreeUpdateDialog();
