// One message of a chat, as a rounded frame around its values: a request is
// a right-aligned bubble in a blue tint, a response or an error a full-width
// frame under a header with the provider picture, configuration name and
// time, a system note a centred grey bubble, and a request still waiting for
// its answer (no message handle) three animated dots.
//
// Under a request or response, copy (and for a response, fork) buttons
// appear while the mouse is over the panel; a request that carried
// attachments keeps a button that shows them. The buttons come from the
// chat's control pool and go back when hidden. Main thread only.
#pragma once

#include "AIAssistantChatMessageValuePanel.h"
#include "BaseForm.h"
#include "CMAIAssistantChatSession.h"
#include "DarkThemeControls.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class THintPopover;

class TThemedSpeedButton;

class TAIAssistantChatMessagePanel : public QWidget
{
    Q_OBJECT

public:
    explicit TAIAssistantChatMessagePanel(QWidget *AOwner = nullptr);
    ~TAIAssistantChatMessagePanel() override;

    void *MessageHandle() const { return FMessage.FCCHandle; }
    // The kind of the message as its own object says; unknown without one.
    libkorInterface::TCMAIAssistantChatMessageType MessageType();
    void SetMessageHandle(void *AHandle);
    TAIAssistantChatMessagePanel *PreviousMessagePanel = nullptr;

    // What the session panel says about its session: a query session has no
    // header and no fork; a missing or hidden configuration greys requests.
    bool QuerySession = false;
    bool ConfigMissingOrHidden = false;
    // While waiting, the configuration the request is being sent with.
    QString PendingConfigName;
    qint32 PendingConfigProvider = 0;
    QString PendingConfigModel;

    // Rebuilds and lays the panel out for its current width.
    void SetupControls(bool AForceUpdate);
    // Value panels that meet the screen rectangle hold their controls.
    void UpdateNeedShow(const QRect &AScreenRect);
    void RefreshElapsedTime() { update(); }
    const QList<TAIAssistantChatMessageValuePanel *> &ValuePanels() const { return FMessageValuePanelList; }
    // The text control that holds the find selection, else that of the
    // active value; nil when neither is shown.
    QWidget *ActiveValueControl() const;
    // What is selected in the active value; empty without one.
    QString ObtainSelectedText() const;
    QRect MessageFrameRect() const { return FMessageFrameRect; }
    QRect HeaderRect() const { return FHeaderRect; }
    bool Waiting() const { return FWaiting; }
    // The dots of the pending animation, 1 to 3.
    int WaitingDots() const { return FWaitingTick; }
    QWidget *CopyRawMessageButton() const;
    QWidget *ForkButton() const;
    QWidget *AttachmentButton() const;
    // The hint of the attachment button: each group with its names.
    QString ObtainAttachmentHint();
    void CopyRawMessage();
    // Mouse over the panel, as the buttons see it; tests set it.
    void SetHovered(bool AValue);

    TNotifyEvent OnRetry;
    TNotifyEvent OnMessageEnter;
    // Fork the chat at this message; without a handler there is no fork.
    std::function<void(TAIAssistantChatMessagePanel *)> OnFork;
    // The extra actions of the message's code blocks (the session panel's).
    std::function<QList<STAICodeBlockAction>()> ObtainCodeBlockActions;
    // The side panel's one fork hint, pointed at this panel's fork button
    // while it shows; nil or answering nil when there is none. The hint
    // stays inside ForkHintContainer.
    std::function<THintPopover *()> ObtainForkHint;
    QPointer<QWidget> ForkHintContainer;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

private:
    int S(int AValue) const;
    bool Dark() const;
    void UpdateMessageValuePanels();
    void UpdateWaitingTimer();
    void LayoutError();
    void LayoutBubble(bool ARequest);
    void LayoutSystemMessage();
    void LayoutPending();
    int FrameTop();
    void UpdateButtons();
    void ShowForkHint();
    void HideForkHint();
    void ShowAttachments();

    TCMAIAssistantChatMessage FMessage;
    TCMAIAssistantChatMessageValue FMessageAttachment;
    bool FMessageAccess = false;
    bool FAttachmentAccess = false;
    QList<TAIAssistantChatMessageValuePanel *> FMessageValuePanelList;
    TAIAssistantChatMessageValuePanel *FActiveMessageValuePanel = nullptr;
    QPointer<TThemedSpeedButton> btAttachment;
    QPointer<TThemedSpeedButton> btCopyRawMessage;
    QPointer<TThemedSpeedButton> btFork;
    QTimer *tiWaiting = nullptr;
    int FWaitingTick = 1;
    QString FConfigName;
    qint32 FConfigProvider = 0;
    QString FConfigModel;
    QRect FHeaderRect;
    QRect FMessageFrameRect;
    TColor FMessageFrameBackgroundColor = 0;
    TColor FMessageFrameBorderColor = 0;
    TColor FColor = 0;
    QFont FFont;
    bool FNeedUpdate = false;
    bool FWaiting = false;
    int FHovered = -1; // -1: ask the mouse
};
