// One AI chat session: a scrolling column of message panels, sample
// questions while the chat is empty, and the input area (text box,
// configuration combo box, attachment bubbles, Attach, Send and Stop). A
// read-only query session shows the answers without the input area.
//
// The handle list is the model and the message panels follow it: a nil
// entry is the placeholder of an answer being awaited, and a handle leaves
// the list only together with an entry in the to-delete list, so each
// rebuild reuses or frees every existing panel.
//
// Requests, cancels and retries run their core-library calls on
// thread-centre threads; the AI assistant centre's notifications come back
// through a blocking synchronize (the message handles stay valid meanwhile)
// and touch the panel only while its identifier is still registered. Main
// thread for everything else.
#pragma once

#include "BaseForm.h"
#include "CMAIAssistantChatSession.h"
#include "DarkThemeControls.h"
#include "ZelmoraOptions.h"

#include <QList>
#include <QWidget>

#include <functional>

class QMenu;
class QAction;
class QTimer;
class QToolButton;
class TAIAssistantChatAttachmentPanel;
class TAIAssistantChatComparePanel;
class TAIAssistantChatInputPanel;
class TAIAssistantChatMessagePanel;
class TAIAssistantChatOptionPanel;
class TAIAssistantChatOverlayButton;
class TAIAssistantChatScrollBox;
class TAIAssistantComboBox;
class TAIAssistantFrame;
class TBaseForm;
class TCMBase;
class TCMAIAssistantConfig;
class TLabel;
class QLabel;
class TTextHintMemo;

class TAIAssistantChatSessionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TAIAssistantChatSessionPanel(QWidget *AOwner = nullptr);
    ~TAIAssistantChatSessionPanel() override;

    TAIAssistantFrame *ParentFrame = nullptr;
    TCMAIAssistantChatSession *Session = nullptr;
    bool IsQuerySession = false;
    TNotifyEvent OnAttachmentchange;

    quint32 PanelID() const { return FPanelID; }
    TCMAIAssistantConfig *Config() const { return FConfig; }
    bool Waiting() const { return FWaiting; }

    void ApplyTheme();
    // The first-show sequence; later calls do nothing.
    void PrepareShow();
    void RefreshControls();
    void RefreshSessionState();
    void RefreshConfigList();
    void RefreshAttachments();
    void RefreshElapsedTime();
    void RemoveAttachedForm(TBaseForm *AForm);
    void SendRequest();
    void CancelRequest();
    void Retry(void *AErrorHandle, void *AConfigHandle);
    void ShowInstructionsDialog();
    void ShowAttachSchemaDialog();
    void ShowAttachFormsDialog();
    // Shows Attach Tabs only while an open window can be attached.
    void UpdateAttachMenu();
    // Find in chat: the next match of AText in the messages' text, in the
    // search direction, restarting from the first (or last) message with
    // ARestart; past the last match the walk turns round. An empty text
    // drops the marks.
    bool FindText(const QString &AText, bool AForward, bool ARestart);
    // Shows the message with that raw text and time, fetching older history
    // while needed: every match of ASearchText in the chat is marked, and in
    // that message the match after ASearchTextIndex others is selected.
    // False when no such message exists.
    bool FindMessage(const QString &ARawMessage, qint64 AUnixTimestamp, const QString &ASearchText,
                     int ASearchTextIndex);
    void ScrollToScreenRect(const QRect &ARect);
    TAIAssistantChatMessagePanel *ActiveMessagePanel() const { return FActiveMessagePanel; }
    int ObtainChatHistoryHeight();

    // What the Enter key does for a modifier set under an Enter-key option:
    // 1 send, 2 line break, 0 nothing.
    static int EnterKeyAction(Qt::KeyboardModifiers AModifiers, TAIAssistantEnterKeyAction AOption);

    // Read by tests and the side panel.
    TTextHintMemo *InputMemo() const { return meInput; }
    const QList<void *> &MessageHandles() const { return FMessageHandleList; }
    const QList<TAIAssistantChatMessagePanel *> &MessagePanels() const { return FMessagePanelList; }
    const QList<TAIAssistantChatOptionPanel *> &SamplePanels() const { return FSamplePanelList; }
    QWidget *SamplePanel() const { return plSample; }
    QWidget *InputPanel() const;
    QToolButton *SendButton() const { return btSendRequest; }
    QToolButton *CancelButton() const { return btCancelRequest; }
    QToolButton *AttachButton() const { return btAttachSchema; }
    QMenu *AttachMenu() const { return pmAttach; }
    // Replaces the open windows a chat can attach (tests).
    std::function<QList<TBaseForm *>()> ObtainAttachableForms;
    // The extra actions of the chat's code blocks; asked when a code block
    // is hovered and when its "More" button is clicked.
    std::function<QList<STAICodeBlockAction>(TAIAssistantChatSessionPanel *Sender)> OnGetCodeBlockActions;
    TAIAssistantChatScrollBox *ScrollBox() const { return sbOutput; }
    TAIAssistantChatOverlayButton *ScrollToBottomButton() const { return btOutputScrollToBottom; }
    TAIAssistantChatOverlayButton *ScrollToAboveButton() const { return btOutputScrollToAboveMessage; }
    TAIAssistantChatAttachmentPanel *AttachmentPanel() const { return plAttachment; }
    TAIAssistantComboBox *ConfigComboBox() const { return cbAIAssistant; }
    bool ChatHistoryFetched() const { return FChatHistoryFetched; }
    // Replaces the dialog that picks objects to attach (tests).
    std::function<bool(QList<TCMBase *> &, bool &, bool &, bool &)> PickObjectsToAttach;

    // Notification handlers, called by name by the notification centre.
    Q_INVOKABLE void OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterMessageDeleted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterMessageUpdated(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRequestStarted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRequestCompleted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRetryStarted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRetryCompleted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterSessionDisabled(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterSessionForked(QObject *, const QString &, void *, void *, void *);

    // The effects of the notifications on the main thread.
    void MessageDeleted(void *AHandle);
    void MessageUpdated(void *AHandle);
    void RequestStarted(void *AHandle, bool ARetry);
    void RequestCompleted(void *AHandle, bool ARetry);
    void SessionForked(void *APrevHandle, void *ANewHandle);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The window and schema the host says the user works in become the
    // attachment panel's suggestions.
    void TakeFrameSuggestions();
    struct TMessageLayout;

    int S(int AValue) const;
    void RefreshInputControls();
    void RefreshOutputControls();
    // The notification bar and the scroll box fill the output area.
    void PlaceOutputBox();
    void RefreshMessagePanels();
    QList<TAIAssistantChatMessagePanel *> TakeMessagePanels();
    int PlaceMessagePanels(const QList<TAIAssistantChatMessagePanel *> &AOld, TMessageLayout &ALayout);
    TAIAssistantChatMessagePanel *MakeMessagePanel(void *AHandle, int AWidth);
    void LayOutMessagePanel(TAIAssistantChatMessagePanel *APanel, bool ASetup, int AWidth);
    void RelayOutShownPanels(TMessageLayout &ALayout);
    void RefreshComparePanel(TMessageLayout &ALayout);
    void LayOutComparePanel(int AWidth);
    void RefreshScrollButtons();
    void RefreshSampleControls();
    void RefreshMessagesNeedShow();
    void ScrollToLastMessage(bool AInView, bool ARevealPrevious);
    void ScrollToAboveMessage();
    void ScrollToTop();
    void AfterScroll();
    void LoadChatHistory();
    void FetchChatHistory();
    void InputHistoryPrevious();
    void InputHistoryNext();
    bool InputKeyDown(QKeyEvent *AEvent);
    void SendRequestClick(bool AFromButton);
    void MessagePanelRetry(TAIAssistantChatMessagePanel *APanel);
    void MessagePanelFork(TAIAssistantChatMessagePanel *APanel);
    void ConfigChange();
    void PopupAttachMenu();
    void Deliver(std::function<void(TAIAssistantChatSessionPanel *)> AWork);
    bool FindTextStep(const QString &AText, bool AForward, bool ARestart, bool AMayTurn);
    bool FindInMessage(TAIAssistantChatMessagePanel *APanel, bool AForward, bool AFromEdge);
    // Marks every match of AText in the message's values; an empty text
    // drops the marks. True when a value holds the text.
    TAIAssistantChatMessagePanel *MessagePanelOf(const QString &ARawMessage, qint64 AUnixTimestamp) const;
    static bool HighlightFindText(TAIAssistantChatMessagePanel *APanel, const QString &AText);

    quint32 FPanelID = 0;
    TCMAIAssistantConfig *FConfig = nullptr;
    QList<void *> FMessageHandleList;
    QList<void *> FMessageHandleToDeleteList;
    QList<TAIAssistantChatMessagePanel *> FMessagePanelList;
    QList<TAIAssistantChatOptionPanel *> FSamplePanelList;
    TAIAssistantChatComparePanel *FCompareAIPanel = nullptr;
    // Says that the session's configuration was deleted.
    QLabel *FNotificationBar = nullptr;
    QString FInputHistoryCache;
    qint32 FInputHistoryCursor = -1;
    QString FRequestConfigName;
    qint32 FRequestConfigProvider = 0;
    QString FRequestConfigModel;
    TAIAssistantChatMessagePanel *FActiveMessagePanel = nullptr;
    bool FChatHistoryFetched = false;
    bool FChatHistoryFetching = false;
    QString FFindText;
    bool FFindTextFound = false;
    qint32 FLastZoom = 100;
    qint32 FOldScrollBoxClientWidth = 0;
    bool FPrepareShowDone = false;
    bool FSessionStateChanged = false;
    bool FWaiting = false;
    bool FDestroying = false;
    bool FRefreshingNeedShow = false;

    QWidget *plSample = nullptr;
    TLabel *laSample = nullptr;
    QWidget *plOutput = nullptr;
    TAIAssistantChatScrollBox *sbOutput = nullptr;
    QWidget *FContent = nullptr;
    TAIAssistantChatOverlayButton *btOutputScrollToAboveMessage = nullptr;
    TAIAssistantChatOverlayButton *btOutputScrollToBottom = nullptr;
    TAIAssistantChatInputPanel *plInput = nullptr;
    QWidget *plInputClient = nullptr;
    TTextHintMemo *meInput = nullptr;
    QWidget *plInputBottom = nullptr;
    TAIAssistantChatAttachmentPanel *plAttachment = nullptr;
    TAIAssistantComboBox *cbAIAssistant = nullptr;
    QWidget *plInputBottomButtons = nullptr;
    QToolButton *btAttachSchema = nullptr;
    QToolButton *btSendRequest = nullptr;
    QToolButton *btCancelRequest = nullptr;
    QMenu *pmAttach = nullptr;
    QAction *miAttachSchemas = nullptr;
    QAction *miAttachSeparator = nullptr;
    QAction *miAttachForms = nullptr;
    QTimer *tiResize = nullptr;
};
