/*
 * Holds what the AI query panels share: the check that an assistant is set up, the default
 * configuration, the project whose queries are listed, and the numbers of the live panels.
 * SyncAIAssistantQueryProject has to name a project before ObtainAIAssistantQueries can return
 * anything. The project handle is atomic and the panel numbers are guarded by a mutex, while the
 * configurations and options are read without a lock here.
 */
#include "AIAssistantQueryServices.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMAIAssistantQuery.h"
#include "CMOptions.h"
#include "CMProject.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "OptionForm.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMutex>

#include <atomic>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

constexpr int InformationIcon = 32516;

// Only a result of 1 counts as a yes, so any other way of closing the dialog declines.
bool confirmOptions(const QString &AMessage)
{
    return ShowConfirmDialog(AMessage, nullptr, QString(), Localization::rsAIActionOptions, false, InformationIcon,
                             false) == 1;
}

void openOptions(QWidget *AOwner)
{
    // The hourglass while the dialog builds its pages.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto *form = TBaseForm::Create<TOptionForm>(AOwner);
    form->SetNode(form->plAIAssistant);
    // The cursor is restored before the modal loop starts, otherwise the hourglass would stay over
    // the application for as long as the dialog is open.
    QGuiApplication::restoreOverrideCursor();
    form->ShowModal();
    form->Free();
}

// The dialogs live in a function static, created on first use, and are returned by reference so
// that SetAIAssistantQueryGateDialogs can replace them in place.
TAIAssistantQueryGateDialogs &gateDialogs()
{
    static TAIAssistantQueryGateDialogs dialogs{confirmOptions, openOptions};
    return dialogs;
}

bool assistantReady() { return ZelmoraOptions.AIAssistantEnable && !VisibleAIAssistantConfigs.isEmpty(); }

std::atomic<void *> queryProject{nullptr};

QMutex panelLock;
QList<quint32> livePanels;
quint32 panelCounter = 0;

} // namespace

void SetAIAssistantQueryGateDialogs(const TAIAssistantQueryGateDialogs &ADialogs)
{
    gateDialogs() = ADialogs;
    // A callback left empty gets the built-in dialog back, so the gate can call both without a
    // check. Passing an empty record therefore restores the defaults.
    if (!gateDialogs().ConfirmOptions)
        gateDialogs().ConfirmOptions = confirmOptions;
    if (!gateDialogs().OpenOptions)
        gateDialogs().OpenOptions = openOptions;
}

bool CheckAIAssistantConfigured(QWidget *AOwner)
{
    if (assistantReady())
        return true;
    const QString message =
        QString(Localization::rsAIActionNeedAssistant).replace(QStringLiteral("%s"), Localization::rsAIActionOptions);
    if (gateDialogs().ConfirmOptions(message))
        gateDialogs().OpenOptions(AOwner);
    // Asked again because the user may have closed the options without enabling an assistant or
    // adding a configuration. Declining the question also ends here and gives false.
    return assistantReady();
}

TCMAIAssistantConfig *FindAIAssistantConfig(const QString &AUUID)
{
    if (AUUID.isEmpty())
        return nullptr;
    for (TCMAIAssistantConfig *config : std::as_const(VisibleAIAssistantConfigs))
        if (config->FUUID_Cache == AUUID)
            return config;
    return nullptr;
}

// Takes the configuration with this UUID, or the first visible one if it is empty or unknown, and
// makes it the default both in memory and in the settings. With no visible configuration the
// result is null, and the stored value is deleted so that no stale UUID remains.
TCMAIAssistantConfig *SelectDefaultAIAssistantConfig(const QString &AUUID)
{
    TCMAIAssistantConfig *chosen = nullptr;
    if (!VisibleAIAssistantConfigs.isEmpty()) {
        chosen = FindAIAssistantConfig(AUUID);
        if (!chosen)
            chosen = VisibleAIAssistantConfigs.first();
    }
    DefaultAIAssistantConfig = chosen;
    ZelmoraOptions.AIAssistantDefaultConfig = chosen ? chosen->FUUID_Cache : QString();
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser,
                 QLatin1String(OptionsKeyPath) + QLatin1Char('\\') + QLatin1String(AIAssistantKeyName), true)) {
        if (chosen)
            key.writeString(QStringLiteral("AIAssistantDefaultConfig"), chosen->FUUID_Cache);
        else
            key.deleteValue(QStringLiteral("AIAssistantDefaultConfig"));
    }
    return chosen;
}

void *AIAssistantQueryProjectHandle() { return queryProject.load(); }

void SyncAIAssistantQueryProject(void *AProjectHandle)
{
    // Null is ignored, so the last known project stays in place.
    if (!AProjectHandle)
        return;
    queryProject.store(AProjectHandle);
    if (TCMBase *project = ObtainCMBaseByHandle(AProjectHandle, true))
        SyncObjectChildList(project, gnAIAssistantQuery);
}

void FetchAIAssistantQueriesAsync()
{
    if (!ZelmoraOptions.AIAssistantShow || !ThreadCenter)
        return;
    ThreadCenter->StartThread([] {
        // Checked inside the thread, at the moment of use, because the fetcher may have gone
        // between the start and the run.
        if (CoreObjectFetcher)
            CoreObjectFetcher->fetchAIAssistantQueries(nullptr);
    });
}

// The caller owns the returned list and must delete it, but not the queries in it. The list is
// never null: with the assistant hidden or no project found it is simply empty.
QList<TCMAIAssistantQuery *> *ObtainAIAssistantQueries(TCMAIAssistantQueryUseCase AUseCase)
{
    auto *queries = new QList<TCMAIAssistantQuery *>();
    if (!ZelmoraOptions.AIAssistantShow)
        return queries;
    auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(queryProject.load(), false));
    if (!project)
        return queries;
    TThreadList<void *> &list = project->AIAssistantQueryList();
    const QList<void *> &handles = list.LockList();
    // The handles are read by reference from the locked list, so the lock is held over the whole
    // loop. The destructor releases it on every way out.
    struct Unlock {
        TThreadList<void *> &list;
        ~Unlock() { list.UnlockList(); }
    } unlock{list};
    for (void *handle : handles) {
        auto *query = dynamic_cast<TCMAIAssistantQuery *>(ObtainCMBaseByHandle(handle, false));
        if (!query)
            continue;
        // The unknown use case matches every query. Otherwise use case n is bit n of the query's
        // set, so 3 tests 0b1000. The limit of 7 comes first and keeps larger values out of the
        // shift.
        if (AUseCase == AIAssistantQueryUseCaseUnknown ||
            (quint32(AUseCase) <= 7 && (query->UseCases_Cache() & (1u << quint32(AUseCase)))))
            queries->append(query);
    }
    return queries;
}

quint32 RegisterAIAssistantQueryPanel()
{
    QMutexLocker locker(&panelLock);
    // The counter grows under the same lock as the list, so two panels cannot get the same number.
    // The first panel gets 1, and numbers are not reused when a panel goes, which lets late work
    // tell an old panel from a new one.
    livePanels.append(++panelCounter);
    return panelCounter;
}

void UnregisterAIAssistantQueryPanel(quint32 ANumber)
{
    QMutexLocker locker(&panelLock);
    livePanels.removeOne(ANumber);
}

bool IsAIAssistantQueryPanelAlive(quint32 ANumber)
{
    QMutexLocker locker(&panelLock);
    return livePanels.contains(ANumber);
}
