// The import run of the wizard: libkor's flow controller runs it on a
// worker; the wizard starts, pauses, resumes and stops it, and follows it
// through libkor's notifications and the progress counters.
#include "ImportWizardFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "ImportWizardTexts.h"
#include "MessageDialogs.h"
#include "ZelmoraRoutines_Texts.h"
#include "ZelmoraThreadCenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace libkorInterface;
using namespace korimport;
using namespace Localization;

namespace {

// A progress message longer than this is cut; the log file keeps it whole.
constexpr qsizetype MaxProgressMessage = 4096;

} // namespace

int TImportWizardFrame::ProgressBarPosition(quint64 done, quint64 total)
{
    if (total == 0)
        return 0;
    return int(qMin<long double>(1000, (long double)(done) / (long double)(total) * 1000));
}

QString TImportWizardFrame::ProgressCaptionOf(quint64 done, quint64 total)
{
    if (done == total || total == 0)
        return {};
    return QString::number(qint64((long double)(done) / (long double)(total) * 100)) + QLatin1Char('%');
}

void TImportWizardFrame::SubscribeRunNotifications()
{
    if (!NotificationCenter || !FCMImport || !FCMImport->FCCHandle)
        return;
    NotificationCenter->addObserver(this, this, QStringLiteral("OnImportFormStarted"),
                                    QStringLiteral("CSImportFormStarted"), FCMImport->FCCHandle, nullptr);
    NotificationCenter->addObserver(this, this, QStringLiteral("OnImportFormCompleted"),
                                    QStringLiteral("CSImportFormCompleted"), FCMImport->FCCHandle, nullptr);
    FCMProgressInfo = std::make_unique<TCMImportProgressInfo>();
    {
        TCMAccessBracket bracket(*FCMForm, TCMAccessBracket::Read);
        FCMProgressInfo->FCCHandle = FCMForm->ProgressInfoHandle();
    }
    FCSFlowController = CoreFacade->importFormObtainFlowControllerCSRef(FCSFormHandle);
}

void TImportWizardFrame::ImportStart()
{
    if (FThreadActive || !FCSFlowController)
        return;
    meProgressMsg->clear();
    void *service = FCSFormHandle;
    void *flow = FCSFlowController;
    // What the user sees comes back through the run's notifications.
    FStartWorker([service, flow] {
        CoreFacade->importFormPrepareStart(service);
        CoreFacade->startFlow(flow);
    });
}

void TImportWizardFrame::ImportPause()
{
    if (FPaused || !FThreadActive)
        return;
    FPaused = true;
    CoreFacade->pauseFlow(FCSFlowController);
    btPause->hide();
    btResume->show();
    if (!btResume->hasFocus() && btResume->isEnabled())
        btResume->setFocus();
}

void TImportWizardFrame::ImportResume()
{
    if (!FPaused)
        return;
    FPaused = false;
    CoreFacade->resumeFlow(FCSFlowController);
    btResume->hide();
    btPause->show();
    if (!btPause->hasFocus() && btPause->isEnabled())
        btPause->setFocus();
}

void TImportWizardFrame::ImportStop()
{
    // A run, or the reading of a source's rows for a page.
    if (!FThreadActive && !FPreparationStopShown)
        return;
    // The work waits while the user decides.
    CoreFacade->pauseFlow(FCSFlowController);
    if (ConfirmQuestion(rsIWStopConfirm) == mrOk)
        CoreFacade->stopFlow(FCSFlowController);
    else if (!FPaused)
        CoreFacade->resumeFlow(FCSFlowController);
}

void TImportWizardFrame::RefreshProgress()
{
    if (!FCMProgressInfo || !FCMProgressInfo->FCCHandle)
        return;
    quint64 counters[8] = {};
    QStringList messages;
    {
        TCMAccessBracket bracket(*FCMProgressInfo, TCMAccessBracket::ReadWrite);
        for (qint32 i = ProgressProp::Tables; i <= ProgressProp::WorkDone; ++i)
            counters[i] = FCMProgressInfo->readUInt64(i, -1);
        const qint32 count = FCMProgressInfo->readListCount(ProgressProp::Messages);
        for (qint32 i = 0; i < count; ++i)
            messages.append(FCMProgressInfo->GetProgressMessage(i).left(MaxProgressMessage));
        // Each message is shown once.
        FCMProgressInfo->removeAllProgressMessages();
    }
    const QLocale locale;
    for (int i = ProgressProp::Tables; i <= ProgressProp::Deleted; ++i)
        edProgress[i]->setText(locale.toString(qulonglong(counters[i])));
    if (FProgressStartTime.isValid())
        edProgress[6]->setText(FormatDuration(double(FProgressStartTime.elapsed()) / 86400000.0));
    for (const QString &message : messages)
        meProgressMsg->appendPlainText(message);
    const quint64 total = counters[ProgressProp::TotalWork], done = counters[ProgressProp::WorkDone];
    ProgressBarImport->setValue(ProgressBarPosition(done, total));
    FProgressCaption = ProgressCaptionOf(done, total);
    UpdateParentFormCaption(false, false);
}

void TImportWizardFrame::RefreshPreparationProgress()
{
    if (FThreadActive || !FCMProgressInfo || !FCMProgressInfo->FCCHandle)
        return;
    const auto [done, total] = WorkReach();
    const bool reading = done != FPreparationDoneBefore || total != FPreparationTotalBefore;
    ShowPreparationStop(reading);
    if (!reading)
        return;
    FProgressCaption = ProgressCaptionOf(done, total);
    UpdateParentFormCaption(FProgressCaption.isEmpty(), false);
}

std::pair<quint64, quint64> TImportWizardFrame::WorkReach() const
{
    TCMAccessBracket bracket(*FCMProgressInfo, TCMAccessBracket::Read);
    return {FCMProgressInfo->readUInt64(ProgressProp::WorkDone, -1),
            FCMProgressInfo->readUInt64(ProgressProp::TotalWork, -1)};
}

void TImportWizardFrame::ShowPreparationStop(bool shown)
{
    if (shown == FPreparationStopShown)
        return;
    FPreparationStopShown = shown;
    // Stop takes Cancel's place, as it does in a run; the lock keeps every
    // other control of the wizard.
    if (shown) {
        FCancelShownBeforeStop = !btCancelClose->isHidden();
        btCancelClose->hide();
        // The lock disabled each control on its own, so the panels that hold
        // Stop can be enabled without enabling what else they hold; the
        // restore gives them their own states back.
        for (QWidget *control = btStop; control && control != this; control = control->parentWidget())
            control->setEnabled(true);
        btStop->show();
    } else {
        btStop->hide();
        btCancelClose->setVisible(FCancelShownBeforeStop);
    }
}

void TImportWizardFrame::OnImportFormStarted(QObject *, const QString &, void *, void *, void *)
{
    const quint32 formID = FParentFormID;
    QPointer<TImportWizardFrame> self(this);
    ThreadCenter->Synchronize([self, formID] {
        if (!IsFormAlive(formID) || !self)
            return;
        self->RunStarted();
    });
}

void TImportWizardFrame::RunStarted()
{
    // An embedded run has no progress step in the list: it shows the page
    // while it runs, with its counters, time and Stop.
    if (FIsEmbbedMode && FCurrentStep != isProgress) {
        FStepBeforeRun = FCurrentStep;
        ShowStepAndLoad(isProgress);
    }
    FImportDone = false;
    FThreadActive = true;
    FProgressStartTime.start();
    laProgressResult->clear();
    meProgressMsg->clear();
    RefreshProgress();
    for (QPushButton *back : {btFirst, btPrev}) {
        back->setVisible(!FIsEmbbedMode);
        back->setEnabled(false);
    }
    for (QPushButton *hidden : {btLast, btNext, btStart, btOK, btRestart, btCancelClose, btResume})
        hidden->hide();
    btPause->show();
    btStop->show();
    btSave->setEnabled(false);
    ttProgress->start();
}

void TImportWizardFrame::LockPagesForRun(bool locked)
{
    FPagesLockedForRun = locked;
    plSteps->setEnabled(!locked);
    for (QPushButton *step : {btFirst, btPrev, btNext, btLast, btOK, btCancelClose, btSave})
        step->setEnabled(!locked);
}

void TImportWizardFrame::OnImportFormCompleted(QObject *, const QString &, void *, void *, void *)
{
    bool succeeded = false;
    if (FCMProgressInfo) {
        TCMAccessBracket bracket(*FCMProgressInfo, TCMAccessBracket::Read);
        succeeded = FCMProgressInfo->readBool(ProgressProp::Succeeded, -1);
    }
    const quint32 formID = FParentFormID;
    QPointer<TImportWizardFrame> self(this);
    ThreadCenter->Synchronize([self, formID, succeeded] {
        if (!IsFormAlive(formID) || !self)
            return;
        self->RunCompleted(succeeded);
    });
}

void TImportWizardFrame::RunCompleted(bool succeeded)
{
    ttProgress->stop();
    FThreadActive = false;
    FPaused = false;
    RefreshProgress();
    const bool embedded = FIsEmbbedMode;
    for (QPushButton *back : {btFirst, btPrev}) {
        back->setVisible(!(embedded && succeeded));
        back->setEnabled(true);
    }
    for (QPushButton *hidden : {btPause, btResume, btStop})
        hidden->hide();
    btRestart->setVisible(!embedded);
    btOK->setVisible(embedded);
    btCancelClose->setVisible(!(embedded && succeeded));
    if (!embedded)
        btCancelClose->setText(rsIWClose);
    btSave->setEnabled(true);
    // The run is over but the hosting window may not be done with it yet.
    if (FPagesLockedForRun)
        LockPagesForRun(true);
    laProgressResult->setText(succeeded ? rsIWImportSucceeded : rsIWImportFailed);
    if (embedded)
        FImportDone = succeeded;
    // Every error of the run was kept; they are shown together, once.
    if (const QString errors = TakeErrorMessage(); !errors.isEmpty())
        ShowErrorMessage(errors);
    // A failed embedded run goes back to its page, whose OK runs it again.
    if (embedded && !succeeded && FCurrentStep == isProgress)
        ShowStepAndLoad(FStepBeforeRun);
}

void TImportWizardFrame::SetupRunControls()
{
    ttProgress = new QTimer(this);
    ttProgress->setInterval(50);
    connect(ttProgress, &QTimer::timeout, this,
            [this] { FThreadActive ? RefreshProgress() : RefreshPreparationProgress(); });
    for (QPushButton *start : {btStart, btRestart})
        connect(start, &QPushButton::clicked, this, [this] { ImportStart(); });
    connect(btPause, &QPushButton::clicked, this, [this] { ImportPause(); });
    connect(btResume, &QPushButton::clicked, this, [this] { ImportResume(); });
    connect(btStop, &QPushButton::clicked, this, [this] { ImportStop(); });
    connect(btAdvanced, &QPushButton::clicked, this, [this] { btAdvancedClick(); });
    connect(btMessageLog, &QPushButton::clicked, this,
            [this] { plProgressMsg->setVisible(!plProgressMsg->isVisible()); });
}
