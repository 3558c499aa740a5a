/*
 * Turns notifications about options and one chat session into changes of the panel's message list.
 * The session handlers other than the empty one pack their handles into a closure and pass it to
 * Deliver, which runs it through ThreadCenter if the panel's ID is still registered. The private
 * methods at the end then edit FMessageHandleList and FMessageHandleToDeleteList and call
 * RefreshControls, which brings the message panels in line with both lists. A null handle in the
 * list stands for the answer being waited for: RequestStarted appends it and RequestCompleted
 * takes it out.
 */
#include "AIAssistantChatSessionPanel.h"

#include "AIAssistantChatComparePanel.h"
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatOverlayButton.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantComboBox.h"
#include "CCZelmora.h"
#include "CMOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libpell.h"

using namespace libkorInterface;

// ---------------------------------------------------------- notifications

void TAIAssistantChatSessionPanel::Deliver(std::function<void(TAIAssistantChatSessionPanel *)> AWork)
{
    const quint32 id = FPanelID;
    TAIAssistantChatSessionPanel *self = this;
    // The ID is captured by value and looked up before self is used, because the panel may be
    // destroyed before the closure runs. The destructor unregisters the ID, so late work is
    // dropped without touching the old pointer.
    ThreadCenter->Synchronize([id, self, AWork] {
        if (IsSessionPanelIDRegistered(id))
            AWork(self);
    });
}

void TAIAssistantChatSessionPanel::OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *)
{
    const quint32 id = FPanelID;
    TAIAssistantChatSessionPanel *self = this;
    ThreadCenter->Queue([id, self] {
        if (!IsSessionPanelIDRegistered(id))
            return;
        // Error messages are set up again, while the others are just repainted. A hidden panel
        // skips this loop but still refreshes its configuration list and input area.
        if (self->isVisible())
            for (TAIAssistantChatMessagePanel *panel : std::as_const(self->FMessagePanelList)) {
                if (panel->MessageHandle() &&
                    CoreFacade->aiAssistantMessageObtainType(panel->MessageHandle()) == AIAssistantChatMessageTypeError)
                    panel->SetupControls(false);
                panel->update();
            }
        self->RefreshConfigList();
        self->RefreshInputControls();
        if (self->FCompareAIPanel)
            self->FCompareAIPanel->SetupControls();
    });
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterMessageDeleted(QObject *, const QString &, void *,
                                                                       void *AUserInfo, void *)
{
    Deliver([AUserInfo](TAIAssistantChatSessionPanel *panel) { panel->MessageDeleted(AUserInfo); });
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterMessageUpdated(QObject *, const QString &, void *,
                                                                       void *AUserInfo, void *)
{
    Deliver([AUserInfo](TAIAssistantChatSessionPanel *panel) { panel->MessageUpdated(AUserInfo); });
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterRequestStarted(QObject *, const QString &, void *,
                                                                       void *AUserInfo, void *)
{
    // The flag tells a first request (false) from a retry (true); both kinds share RequestStarted
    // and RequestCompleted.
    Deliver([AUserInfo](TAIAssistantChatSessionPanel *panel) { panel->RequestStarted(AUserInfo, false); });
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterRequestCompleted(QObject *, const QString &, void *,
                                                                         void *AUserInfo, void *)
{
    Deliver([AUserInfo](TAIAssistantChatSessionPanel *panel) { panel->RequestCompleted(AUserInfo, false); });
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterRetryStarted(QObject *, const QString &, void *,
                                                                     void *AUserInfo, void *)
{
    Deliver([AUserInfo](TAIAssistantChatSessionPanel *panel) { panel->RequestStarted(AUserInfo, true); });
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterRetryCompleted(QObject *, const QString &, void *,
                                                                       void *AUserInfo, void *)
{
    Deliver([AUserInfo](TAIAssistantChatSessionPanel *panel) { panel->RequestCompleted(AUserInfo, true); });
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterSessionDisabled(QObject *, const QString &, void *, void *,
                                                                        void *)
{
}

void TAIAssistantChatSessionPanel::OnCSAIAssistantCenterSessionForked(QObject *, const QString &, void *,
                                                                      void *AUserInfo, void *)
{
    // Both handles are taken out of the map here, before the closure is made, so the closure
    // carries two plain pointers and not the map. With no user info both stay null, and
    // SessionForked then does nothing.
    void *prev = nullptr;
    void *made = nullptr;
    if (AUserInfo) {
        prev = CoreFacade->variantAsWeakPointer(CoreFacade->variantMapGet(AUserInfo, QStringLiteral("prev")));
        made = CoreFacade->variantAsWeakPointer(CoreFacade->variantMapGet(AUserInfo, QStringLiteral("new")));
    }
    Deliver([prev, made](TAIAssistantChatSessionPanel *panel) { panel->SessionForked(prev, made); });
}

void TAIAssistantChatSessionPanel::MessageDeleted(void *AHandle)
{
    const qsizetype index = FMessageHandleList.lastIndexOf(AHandle);
    if (index >= 0)
        FMessageHandleList.removeAt(index);
    // The handle is noted even if it was not in the list; TakeMessagePanels later deletes the
    // panel that carries it and ignores a handle without one.
    FMessageHandleToDeleteList << AHandle;
    RefreshControls();
}

void TAIAssistantChatSessionPanel::MessageUpdated(void *AHandle)
{
    for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList)) {
        if (panel->MessageHandle() == AHandle) {
            panel->SetupControls(true);
            return;
        }
    }
    // A streamed answer whose first piece is in: it replaces the placeholder
    // at the end of the chat only once the request completes.
}

void TAIAssistantChatSessionPanel::RequestStarted(void *AHandle, bool ARetry)
{
    // Set before RefreshControls, which reads it to swap Send for Stop and to drop the compare
    // panel.
    FWaiting = true;
    if (AHandle) {
        TCMAIAssistantChatMessage message;
        message.FCCHandle = AHandle;
        // The configuration's name, provider and model are copied between begin and end of access,
        // since MakeMessagePanel needs them later for the placeholder's panel.
        message.beginUnsafeAccess();
        FRequestConfigName = message.ConfigName();
        FRequestConfigProvider = message.ConfigProvider();
        FRequestConfigModel = message.ConfigModel();
        const bool adhoc = message.IsAdhoc();
        message.endAccess();
        // A retry or an ad hoc message adds no request of its own to the chat, just the
        // placeholder below.
        if (!ARetry && !adhoc && !FMessageHandleList.contains(AHandle))
            FMessageHandleList << AHandle;
    }
    // With A in the chat and a new request B, the list becomes A, B, null.
    FMessageHandleList << nullptr;
    RefreshControls();
    ScrollToLastMessage(true, false);
}

void TAIAssistantChatSessionPanel::RequestCompleted(void *AHandle, bool ARetry)
{
    FWaiting = false;
    // Undoes the placeholder: A, B, null becomes A, B, and the answer C is then appended to give
    // A, B, C. The null also goes to the delete list so that its panel is removed.
    if (!FMessageHandleList.isEmpty() && !FMessageHandleList.last()) {
        FMessageHandleList.removeAt(FMessageHandleList.lastIndexOf(nullptr));
        FMessageHandleToDeleteList << nullptr;
    }
    if (AHandle && !FMessageHandleList.contains(AHandle))
        FMessageHandleList << AHandle;
    // Read before RefreshControls, which may show or hide this button. A hidden button means the
    // view was at the end, so it follows the answer; a user who had scrolled up stays put unless
    // this was a retry.
    const bool followed = btOutputScrollToBottom->isHidden();
    RefreshControls();
    if (followed || ARetry)
        ScrollToLastMessage(true, true);
}

void TAIAssistantChatSessionPanel::SessionForked(void *APrevHandle, void *ANewHandle)
{
    if (!ANewHandle)
        return;
    // The new message goes right after the one it was forked from: A, B, C forked at A gives A,
    // new, B, C. A null, unknown or last predecessor puts it at the end.
    const qsizetype index = APrevHandle ? FMessageHandleList.indexOf(APrevHandle) : -1;
    if (index < 0 || index == FMessageHandleList.size() - 1)
        FMessageHandleList << ANewHandle;
    else
        FMessageHandleList.insert(index + 1, ANewHandle);
    RefreshControls();
}
