/*
 * Runs the online update check and the download behind one shared dialog. ShowUpdateDialog creates
 * the dialog when there is none and starts a check; the check and the download run through
 * runInBackground, and their answers return on the main thread to ApplyCheckAnswer and
 * ApplyDownloadAnswer. Each answer moves the dialog to a new stage through SetStage, and
 * UpdateControls derives the visible controls and their texts from that stage. The feed, the
 * skipped version and the time of the last successful check are kept in the user's settings.
 * Fields that the texts use must therefore be set before the stage changes.
 */
#include "UpdateDialog.h"

#include "DarkThemeControls.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PlotforgeMainForm.h"
#include "RuntimeLibrary.h"
#include "ProductInfo.h"
#include "ResourcePictures.h"
#include "SettingsStore.h"
#include "ThemeColors.h"
#include "ZelmoraThreadCenter.h"
#include "libpatchy.h"
#include "libpell.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <tuple>

namespace {

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

// The short product name of the headlines.
const QString ShortProductName = QStringLiteral("Zelmora");
// The automatic check waits this long after a successful check.
constexpr qint64 AutoCheckInterval = 82800;
constexpr int StockWarningIcon = 32515;
constexpr int DesignWidth = 474;
constexpr int DesignHeight = 221;
const QColor TitleColor(77, 131, 184);

// The only dialog, or null. ShowUpdateDialog sets it; the destructor and FreeUpdateDialog clear
// it, and background answers test it before they touch the form.
TUpdateDialogForm *instance = nullptr;
// Replacements for the library calls; a member left empty falls back to the library function in
// operations().
TUpdaterOperations replaced;

// Without the library or its entry point the answer is an error with version 0.0.0, so callers
// need no separate test for a missing library.
TUpdaterCheckAnswer libraryCheck(bool autoCheck)
{
    TUpdaterCheckAnswer answer;
    if (LibpatchyLoadStatus() != zplatform::LoadStatusLoaded || !patchy::updateCheck) {
        answer.Error = UpdaterHTTPInitializationError;
        return answer;
    }
    std::int32_t major = 0, minor = 0, revision = 0;
    const char *message = nullptr;
    const char *address = nullptr;
    answer.Error = patchy::updateCheck(autoCheck ? 1 : 0, &major, &minor, &revision, &message, &address);
    answer.Major = major;
    answer.Minor = minor;
    answer.Revision = revision;
    // The texts belong to the library: copied here.
    answer.Message = QString::fromUtf8(message ? message : "");
    answer.FileUrl = QString::fromUtf8(address ? address : "");
    return answer;
}

qint32 libraryDownload(const QByteArray &address)
{
    if (LibpatchyLoadStatus() != zplatform::LoadStatusLoaded || !patchy::updateDownload)
        return UpdaterHTTPInitializationError;
    return patchy::updateDownload(address.constData());
}

// The progress is a fraction: tmProgressTimer multiplies it by 100 for the label and by 1000 for
// the bar.
double libraryProgress()
{
    if (LibpatchyLoadStatus() != zplatform::LoadStatusLoaded || !patchy::updateProgress)
        return 0.0;
    return patchy::updateProgress();
}

// Each member is filled on its own, so a partial replacement works. The result is a copy, which a
// background job can keep while SetUpdaterOperations changes the original.
TUpdaterOperations operations()
{
    TUpdaterOperations ops = replaced;
    if (!ops.Check)
        ops.Check = libraryCheck;
    if (!ops.Download)
        ops.Download = libraryDownload;
    if (!ops.Progress)
        ops.Progress = libraryProgress;
    return ops;
}

std::optional<QString> readUpdateString(const QString &name)
{
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, UpdateSettingsKey, true))
        return std::nullopt;
    return key.readString(name);
}

void writeUpdateString(const QString &name, const QString &value)
{
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, UpdateSettingsKey, true))
        key.writeString(name, value);
}

// Trimmed, so a feed value of blanks alone counts as no feed in CheckUpdate.
QString feedAddress() { return readUpdateString(UpdateFeedURLValue).value_or(QString()).trimmed(); }

// text with its printf placeholders filled.
template <class... A> QString format(const QString &text, A... args)
{
    // The arguments go through C varargs: a placeholder must match its argument's type, and a
    // string must be passed as a UTF-8 char pointer, not as a QString.
    return QString::asprintf(text.toUtf8().constData(), args...);
}

// Runs work on a thread-centre thread; inline when there is no thread centre.
void runInBackground(std::function<void()> work)
{
    if (ThreadCenter)
        ThreadCenter->StartThread(std::move(work));
    else
        work();
}

// Runs step on the main thread and waits for it.
void runOnMainThread(const std::function<void()> &step)
{
    // The wait matters to callers: CheckUpdate lends its local answer to the step by reference.
    if (ThreadCenter)
        ThreadCenter->Synchronize(step);
    else
        step();
}

} // namespace

// This text is also what SaveSkipVersion stores and IsSkippedVersion compares, so a change of
// format would make a stored skip stop matching.
QString JoinReleaseVersion(qint32 major, qint32 minor, qint32 revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

// Only a later release of the running major version is offered: a release
// of another major version (an older one, or the next one, which is not an
// update of this one) is no update here.
bool IsNewerThanRunningVersion(qint32 major, qint32 minor, qint32 revision)
{
    // The pair is compared minor first, then revision. If the running version were minor 2,
    // revision 5, then 2.6 and 3.0 would be newer, but 2.5 and 1.9 would not.
    return major == ProductVersionMajor &&
           std::tie(minor, revision) > std::make_tuple(ProductVersionMinor, ProductVersionRelease);
}

// The UTC offset is added, so at UTC+2 the result is 7200 above the true Unix time. Compare it
// only with values made by this function, as the last check time is.
qint64 LocalTimeAsUnixSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

// A check or download already started keeps its own copy of the operations; the progress timer
// picks up the new ones at its next tick.
void SetUpdaterOperations(const TUpdaterOperations &operations) { replaced = operations; }

// Only builds and places the controls; FormCreate gives them their texts and the first stage.
// Several controls share one place, so UpdateControls must show no more than one of each such
// group.
TUpdateDialogForm::TUpdateDialogForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("UpdateDialogForm"));
    setFixedSize(DesignWidth, DesignHeight);
    // The system's window colour; the dark theme paints its own over it.
    setAutoFillBackground(true);
    SetControlColor(this, clWindow);

    imgAppIcon = new QLabel(this);
    // Both icons sit at top (221 - 48) / 2 - 20 = 66; the warning replaces the program icon in the
    // error stage.
    imgAppIcon->setGeometry(16, (DesignHeight - 48) / 2 - 20, 48, 48);
    imgWarning = new QLabel(this);
    imgWarning->setGeometry(16, (DesignHeight - 48) / 2 - 20, 48, 48);
    imgWarning->setAlignment(Qt::AlignCenter);

    laTitle = new TLabel(this);
    laTitle->setGeometry(80, 20, DesignWidth - 96, 28);
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(17);
    laTitle->setFont(titleFont);

    laMessage = new TLabel(this);
    laMessage->setGeometry(80, 56, DesignWidth - 96, 80);
    laMessage->setWordWrap(true);
    laMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pbDownload = new QProgressBar(this);
    pbDownload->setGeometry(80, 144, DesignWidth - 2 * 80, 16);
    // A thousand steps make one step 0.1 percent, the same precision as the label's one decimal.
    pbDownload->setRange(0, 1000);
    pbDownload->setTextVisible(false);

    laProgress = new TLabel(this);
    laProgress->setGeometry(DesignWidth - 80 + 4, 144, 60, 16);
    laProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int buttonTop = DesignHeight - 16 - 25;
    btSkip = new TButton(this);
    btSkip->setGeometry(16, buttonTop, 120, 25);
    // Two places at the right: the download or restart button beside the
    // remind, restart-later or close button.
    btDownload = new TButton(this);
    // Left edge 474 - 16 - 120 - 8 - 120 = 210, so the button ends at 330 and leaves a gap of 8
    // before the right-hand button at 338.
    btDownload->setGeometry(DesignWidth - 16 - 120 - 8 - 120, buttonTop, 120, 25);
    btRestart = new TButton(this);
    btRestart->setGeometry(btDownload->geometry());
    btRemind = new TButton(this);
    btRemind->setGeometry(DesignWidth - 16 - 120, buttonTop, 120, 25);
    btRestartLater = new TButton(this);
    btRestartLater->setGeometry(btRemind->geometry());
    btClose = new TButton(this);
    btClose->setGeometry(btRemind->geometry());

    tmProgress = new QTimer(this);
    tmProgress->setInterval(100);

    connect(btSkip, &QPushButton::clicked, this, [this] { btSkipClick(); });
    connect(btDownload, &QPushButton::clicked, this, [this] { btDownloadClick(); });
    connect(btRemind, &QPushButton::clicked, this, [this] { btRemindClick(); });
    connect(btRestart, &QPushButton::clicked, this, [this] { btRestartClick(); });
    connect(btRestartLater, &QPushButton::clicked, this, [this] { btRestartLaterClick(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    connect(tmProgress, &QTimer::timeout, this, [this] { tmProgressTimer(); });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// FreeUpdateDialog has already cleared the pointer; this covers a dialog destroyed in another way,
// so that the next ShowUpdateDialog creates a new one.
TUpdateDialogForm::~TUpdateDialogForm()
{
    if (instance == this)
        instance = nullptr;
}

// Sets the starting state directly rather than through SetStage. The check mode and the close
// callback get only defaults here; ShowUpdateDialog assigns the real ones afterwards.
void TUpdateDialogForm::FormCreate()
{
    FStage = usInitialized;
    FError = UpdaterNoError;
    FAutoCheck = false;
    FNoFeed = false;
    FReleaseMajorVersion = FReleaseMinorVersion = FReleaseRevisionVersion = 0;
    FReleaseMessage.clear();
    FReleaseFileUrl.clear();
    FCloseAppCallback = nullptr;

    setWindowTitle(ShortProductName + QLatin1Char(' ') + Localization::rsUpdater);
    btSkip->setText(Localization::rsUpdateSkipVersion);
    btDownload->setText(Localization::rsUpdateDownload);
    btRemind->setText(Localization::rsUpdateRemindLater);
    btRestart->setText(Localization::rsUpdateRestartApplication);
    btRestartLater->setText(Localization::rsUpdateRestartLater);
    btClose->setText(Localization::rsUpdateClose);

    laTitle->clear();
    laMessage->clear();
    laProgress->clear();
    pbDownload->setValue(pbDownload->minimum());
    tmProgress->stop();
    UpdateControls();
}

void TUpdateDialogForm::LoadAppIcon()
{
    const QIcon icon = ProgramIcon();
    imgAppIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(imgAppIcon->size()));
}

// Starts a check unless one is running, a download is running or a finished download waits for the
// restart. It expects FAutoCheck to be set already.
void TUpdateDialogForm::PrepareShow()
{
    LoadAppIcon();
    LoadStockIcon(this, imgWarning, StockWarningIcon, true);
    // An automatic call that comes too early ends here, with the stage unchanged.
    if (FAutoCheck && !IsAutoCheckDue())
        return;
    switch (FStage) {
    case usInitialized:
    case usNoUpdate:
    case usUpdateAvailable:
    case usError:
        CheckUpdate();
        break;
    default:
        // A check or a download runs, or a package waits: show where it is.
        UpdateControls();
        break;
    }
}

bool TUpdateDialogForm::IsAutoCheckDue() const
{
    if (!FAutoCheck)
        return true;
    const QString stored = readUpdateString(UpdateLastCheckTimeValue).value_or(QString());
    bool whole = false;
    const qint64 lastCheck = stored.toLongLong(&whole);
    // A missing, empty or non-numeric time counts as due, so a damaged value cannot block the
    // automatic check.
    if (!whole)
        return true;
    // With a stored time of 1000000 the next automatic check is due from 1082800 on, that second
    // included.
    return LocalTimeAsUnixSeconds() >= lastCheck + AutoCheckInterval;
}

// A skip holds for automatic checks only; a check the user starts still offers the skipped
// release.
bool TUpdateDialogForm::IsSkippedVersion() const
{
    if (!FAutoCheck)
        return false;
    const QString skipped = readUpdateString(UpdateAutoSkipVersionValue).value_or(QString());
    return JoinReleaseVersion(FReleaseMajorVersion, FReleaseMinorVersion, FReleaseRevisionVersion) == skipped;
}

// Only one version is remembered: a new skip overwrites the old one, and a later release no longer
// matches and is offered again.
void TUpdateDialogForm::SaveSkipVersion() const
{
    writeUpdateString(UpdateAutoSkipVersionValue,
                      JoinReleaseVersion(FReleaseMajorVersion, FReleaseMinorVersion, FReleaseRevisionVersion));
}

void TUpdateDialogForm::SaveLastCheckTime()
{
    writeUpdateString(UpdateLastCheckTimeValue, QString::number(LocalTimeAsUnixSeconds()));
}

void TUpdateDialogForm::CheckUpdate()
{
    // Nothing is asked without a feed the user set: there is no address of
    // the program's own to fall back on.
    FNoFeed = feedAddress().isEmpty();
    if (FNoFeed) {
        // Still a check the user started, and its answer is given at once.
        StatSendEvent(this, "Event:OnlineUpdater:OpenForm");
        // Clears an error left by an earlier check.
        FError = UpdaterNoError;
        SetStage(usNoUpdate);
        StatSendEvent(this, "Event:OnlineUpdater:CloseForm");
        return;
    }
    // The check operation takes no address, so the feed and key are handed over before the work
    // starts.
    UpdaterSetFeed(feedAddress(), readUpdateString(UpdatePublicKeyValue).value_or(QString()));
    StatSendEvent(this, "Event:OnlineUpdater:OpenForm");
    // Must come before the background call: without a thread centre the whole check runs inside
    // that call, and setting this stage afterwards would overwrite its result.
    SetStage(usCheckingUpdate);
    // The job keeps the form's ID instead of a pointer, because the dialog may be freed while the
    // check runs. The answer is applied only if the dialog that asked still exists.
    const quint32 formID = FormID();
    const bool autoCheck = FAutoCheck;
    const TUpdaterOperations ops = operations();
    runInBackground([formID, autoCheck, ops] {
        const TUpdaterCheckAnswer answer = ops.Check(autoCheck);
        runOnMainThread([formID, &answer] {
            if (IsFormAlive(formID) && instance && instance->FormID() == formID)
                instance->ApplyCheckAnswer(answer);
        });
    });
}

// Stores the whole answer before changing the stage, since UpdateControls reads the version and
// the message for its texts.
void TUpdateDialogForm::ApplyCheckAnswer(const TUpdaterCheckAnswer &AAnswer)
{
    FError = AAnswer.Error;
    FReleaseMajorVersion = AAnswer.Major;
    FReleaseMinorVersion = AAnswer.Minor;
    FReleaseRevisionVersion = AAnswer.Revision;
    FReleaseMessage = AAnswer.Message;
    FReleaseFileUrl = AAnswer.FileUrl;
    if (FError != UpdaterNoError) {
        // The check time is not saved after an error, so a failed check does not delay the next
        // automatic one.
        SetStage(usError);
    } else {
        SaveLastCheckTime();
        // A skipped release ends as "no update", which SetStage does not bring to the front, so an
        // automatic check stays quiet about it.
        if (!IsSkippedVersion() &&
            IsNewerThanRunningVersion(FReleaseMajorVersion, FReleaseMinorVersion, FReleaseRevisionVersion))
            SetStage(usUpdateAvailable);
        else
            SetStage(usNoUpdate);
    }
    StatSendEvent(this, "Event:OnlineUpdater:CloseForm");
}

void TUpdateDialogForm::DownloadUpdate()
{
    SetStage(usDownloadingUpdate);
    // Started before the work: if the download runs inline, ApplyDownloadAnswer has stopped the
    // timer by the time the call returns, and a later start would leave it running.
    tmProgress->start();
    const quint32 formID = FormID();
    const QByteArray address = FReleaseFileUrl.toUtf8();
    const TUpdaterOperations ops = operations();
    runInBackground([formID, address, ops] {
        const qint32 error = ops.Download(address);
        runOnMainThread([formID, error] {
            if (IsFormAlive(formID) && instance && instance->FormID() == formID)
                instance->ApplyDownloadAnswer(error);
        });
    });
}

void TUpdateDialogForm::ApplyDownloadAnswer(qint32 AError)
{
    tmProgress->stop();
    FError = AError;
    SetStage(AError != UpdaterNoError ? usError : usDownloadComplete);
}

// Stage changes after FormCreate go through here, so the controls follow the stage. A finished
// download, or an update found automatically, also brings the window up by itself; in a manual
// check ShowUpdateDialog shows it.
void TUpdateDialogForm::SetStage(TUpdateStage AStage)
{
    FStage = AStage;
    UpdateControls();
    if (FStage == usDownloadComplete || (FStage == usUpdateAvailable && FAutoCheck)) {
        show();
        raise();
        activateWindow();
    }
}

// Only a server error carries a text from the answer, FReleaseMessage; if that is empty, the
// general unknown-error text stands in, as it does for any unlisted code.
QString TUpdateDialogForm::ErrorMessage() const
{
    switch (FError) {
    case UpdaterConnectionError: return Localization::rsUpdateConnectionError;
    case UpdaterFileError: return Localization::rsUpdateFileError;
    case UpdaterHTTPInitializationError: return Localization::rsUpdateHTTPInitializationError;
    case UpdaterHTTPStartError: return Localization::rsUpdateHTTPStartError;
    case UpdaterSignatureError: return Localization::rsUpdateSignatureError;
    case UpdaterServerError:
        return Localization::rsUpdateServerError + QStringLiteral("\r\n") +
               (FReleaseMessage.isEmpty() ? Localization::rsUpdateUnknownError : FReleaseMessage);
    default: return Localization::rsUpdateUnknownError;
    }
}

void TUpdateDialogForm::UpdateControls()
{
    const TUpdateStage s = FStage;
    const bool autoCheck = FAutoCheck;
    // An available update shows skip, download and remind after an automatic check, but download
    // and close after a manual one. Remind and close share a place, so their conditions must
    // exclude each other.
    btSkip->setVisible(s == usUpdateAvailable && autoCheck);
    btDownload->setVisible(s == usUpdateAvailable);
    btRemind->setVisible(s == usUpdateAvailable && autoCheck);
    btRestart->setVisible(s == usDownloadComplete);
    btRestartLater->setVisible(s == usDownloadComplete);
    btClose->setVisible(s == usNoUpdate || s == usError || (s == usUpdateAvailable && !autoCheck));
    laProgress->setVisible(s == usDownloadingUpdate);
    imgAppIcon->setVisible(s != usError);
    imgWarning->setVisible(s == usError);
    pbDownload->setVisible(s == usCheckingUpdate || s == usDownloadingUpdate);

    // Read from the bar instead of the design value 80, so the widths below still fit if the form
    // has been scaled.
    const int barLeft = pbDownload->x();
    switch (s) {
    case usInitialized:
        laTitle->clear();
        laMessage->clear();
        break;
    case usCheckingUpdate:
        laTitle->setText(format(Localization::rsUpdateChecking, "Zelmora"));
        laMessage->clear();
        pbDownload->setRange(0, 0); // marquee
        pbDownload->resize(width() - 2 * barLeft, pbDownload->height());
        break;
    case usNoUpdate:
        if (FNoFeed) {
            laTitle->setText(Localization::rsUpdateNoFeed);
            laMessage->setText(Localization::rsUpdateNoFeedMessage);
        } else {
            laTitle->setText(format(Localization::rsUpdateUpToDate, "Zelmora"));
            laMessage->setText(Localization::rsUpdateUpToDateMessage);
        }
        break;
    case usUpdateAvailable:
        laTitle->setText(Localization::rsUpdateAvailable);
        // The arguments are the title, the three numbers offered and the three running; the
        // localized text must keep its placeholders in that order.
        laMessage->setText(format(Localization::rsUpdateAvailableMessage, ProductTitle.toUtf8().constData(),
                                  FReleaseMajorVersion, FReleaseMinorVersion, FReleaseRevisionVersion,
                                  ProductVersionMajor, ProductVersionMinor, ProductVersionRelease));
        break;
    case usDownloadingUpdate:
        laTitle->setText(Localization::rsUpdateDownloading);
        laMessage->setText(format(Localization::rsUpdateDownloadingMessage, ProductTitle.toUtf8().constData(),
                                  FReleaseMajorVersion, FReleaseMinorVersion, FReleaseRevisionVersion));
        // Ends the marquee that the check left on the bar.
        pbDownload->setRange(0, 1000);
        // Narrower than during the check to leave room for the percentage: unscaled, 474 - 160 -
        // 40 = 274 instead of 314.
        pbDownload->resize(width() - 2 * barLeft - ScaleValue(40), pbDownload->height());
        break;
    case usDownloadComplete:
        laTitle->setText(Localization::rsUpdateDownloadComplete);
        laMessage->setText(Localization::rsUpdateRestartQuestion);
        break;
    case usError:
        laTitle->setText(Localization::rsUpdateError);
        laMessage->setText(ErrorMessage());
        break;
    }
}

void TUpdateDialogForm::tmProgressTimer()
{
    // A progress of 0.4567 shows as 45.7% and sets the bar to 457.
    const double progress = operations().Progress();
    laProgress->setText(QString::number(progress * 100, 'f', 1) + QLatin1Char('%'));
    pbDownload->setValue(qRound(progress * 1000));
}

void TUpdateDialogForm::btSkipClick()
{
    SaveSkipVersion();
    close();
}

void TUpdateDialogForm::btDownloadClick() { DownloadUpdate(); }
// Stores nothing, so a later automatic check can offer the same release again.
void TUpdateDialogForm::btRemindClick() { close(); }
void TUpdateDialogForm::btRestartLaterClick() { close(); }
void TUpdateDialogForm::btCloseClick() { close(); }

void TUpdateDialogForm::btRestartClick()
{
    RequestRestart();
    close();
}

void TUpdateDialogForm::RequestRestart()
{
    // Set before the callback, which may already begin closing the program. Without a callback
    // only the request is recorded.
    UpdateRestartRequested = true;
    if (FCloseAppCallback)
        FCloseAppCallback();
}

void TUpdateDialogForm::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape closes the dialog, also with Shift; with Ctrl or Alt it goes to the base class like
    // any other key.
    if (AEvent->key() == Qt::Key_Escape && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        close();
        return;
    }
    TBaseForm::keyPressEvent(AEvent);
}

void TUpdateDialogForm::ApplyTheme()
{
    // The base class goes first, so that its theme colours cannot replace the title colour set
    // below.
    TBaseForm::ApplyTheme();
    QPalette palette = laTitle->palette();
    palette.setColor(QPalette::WindowText, TitleColor);
    laTitle->setPalette(palette);
}

void TUpdateDialogForm::DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    TBaseForm::DoAfterMonitorDpiChanged(AOldDPI, ANewDPI);
    LoadAppIcon();
}

// Each call replaces the check mode and the callback, even while a check is running. An automatic
// call does not show the window itself; SetStage does so if an update is found.
void ShowUpdateDialog(bool AutoCheck, TCloseApplicationCallback CloseAppCallback)
{
    if (!instance) {
        instance = TBaseForm::Create<TUpdateDialogForm>(nullptr);
        // The dialog is created without an owner, so it is freed when the application is about to
        // quit.
        if (QCoreApplication *application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, instance, [] { FreeUpdateDialog(); });
    }
    // Both are set before PrepareShow, since a check without a thread centre can finish inside it.
    instance->FAutoCheck = AutoCheck;
    instance->FCloseAppCallback = std::move(CloseAppCallback);
    instance->PrepareShow();
    if (!AutoCheck)
        instance->show();
}

// Null before the first ShowUpdateDialog and after the dialog has been freed.
TUpdateDialogForm *UpdateDialog() { return instance; }

void FreeUpdateDialog()
{
    if (TUpdateDialogForm *dialog = instance) {
        // Cleared before the form is freed, so an answer arriving from then on finds no dialog,
        // and a second call does nothing.
        instance = nullptr;
        dialog->Free();
    }
}
