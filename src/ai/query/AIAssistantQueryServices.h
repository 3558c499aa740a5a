// The routines that the AI query manager, its request forms and result
// panels share: the gate every "ask AI" path passes (the assistant switched
// on with at least one visible configuration, else the user is offered the
// Options dialog on its AI page), the look-up and choice of AI
// configurations, the fetch and listing of the saved AI queries, and the
// registry of live result panels by number.
//
// Main thread, except FetchAIAssistantQueriesAsync's worker and
// SyncAIAssistantQueryProject, which a notification handler may call on any
// thread. Nothing here raises.
#pragma once

#include "KorInterface.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TCMAIAssistantConfig;
class TCMAIAssistantQuery;
class TCMProject;

// The dialogs of the gate, replaceable for tests. ConfirmOptions answers
// whether the user chose "Options"; OpenOptions shows the Options dialog on
// its AI page, owned by AOwner, and returns when it has closed.
struct TAIAssistantQueryGateDialogs {
    std::function<bool(const QString &AMessage)> ConfirmOptions;
    std::function<void(QWidget *AOwner)> OpenOptions;
};
void SetAIAssistantQueryGateDialogs(const TAIAssistantQueryGateDialogs &ADialogs);

bool CheckAIAssistantConfigured(QWidget *AOwner);
// The visible configuration of that UUID; nil for an empty or unknown one.
TCMAIAssistantConfig *FindAIAssistantConfig(const QString &AUUID);
// The configuration of that UUID, else the first visible one, becomes the
// default and is written to "AIAssistantDefaultConfig" (deleted when there
// is none).
TCMAIAssistantConfig *SelectDefaultAIAssistantConfig(const QString &AUUID);

// The project that holds the AI queries: the one the last
// "ProjectObjectListCached" for AI queries named. Its wrapper's list is
// brought up to date by SyncAIAssistantQueryProject.
void *AIAssistantQueryProjectHandle();
void SyncAIAssistantQueryProject(void *AProjectHandle);

void FetchAIAssistantQueriesAsync();
// The queries of the project with that use case (every query for Unknown),
// in the project's order; the caller frees the list, never the queries.
QList<TCMAIAssistantQuery *> *ObtainAIAssistantQueries(libkorInterface::TCMAIAssistantQueryUseCase AUseCase);

quint32 RegisterAIAssistantQueryPanel();
void UnregisterAIAssistantQueryPanel(quint32 ANumber);
bool IsAIAssistantQueryPanelAlive(quint32 ANumber);
