// The AI chat side panel: the chat sessions that the core library's AI
// assistant centre stores, one shown at a time in its own session panel,
// with the chat bar (session chooser, new chat, more actions), the find bar
// of the shown chat, and an empty state while there is nothing to show.
//
// A host window creates it, sets FormID to the identifier of a window that
// lives at least as long as the frame, calls ApplyTheme and then PrepareShow,
// keeps ActiveForm and ActiveHolder pointing at what the user works in, and
// calls RemoveAttachedForm when a window closes.
//
// Session operations run their core-library calls on thread-centre threads
// and come back through the thread centre's queue; a completion whose frame
// is gone does nothing. Main thread for everything else.
#pragma once

#include "HintPopover.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TAIAssistantChatListPanel;
class TAIAssistantChatSessionPanel;
class TAIAssistantComboBox;
class TBaseForm;
class TCMAIAssistantChatSession;
class TCMAIAssistantConfig;
class TCMHolder;


enum TAIAssistantFrameMode { afmChat, afmChatFind, afmChatList, afmChatListManage, afmChatSearch };

class TAIAssistantFrame : public QWidget
{
    Q_OBJECT
    // The list and search views drive the frame's mode and controls.
    friend class TAIAssistantChatListPanel;

public:
    explicit TAIAssistantFrame(QWidget *AOwner = nullptr);
    ~TAIAssistantFrame() override;

    quint32 FormID = 0;
    TBaseForm *ActiveForm() const;
    void SetActiveForm(TBaseForm *AForm);
    TCMHolder *ActiveHolder() const { return FActiveHolder; }
    void SetActiveHolder(TCMHolder *AHolder);
    // Opens the options dialog on its AI assistant page; true after OK. The
    // host supplies it, as the dialog belongs to a window above this one.
    std::function<bool()> ShowOptionsDialog;

    void ApplyTheme();
    void PrepareShow();
    void AddDefaultSession();
    void JumpToSession(void *ASessionHandle);
    void RemoveAttachedForm(TBaseForm *AForm);

    // Operations of the panels.
    void EditSession(TCMAIAssistantChatSession *ASession, const QString &AName, TCMAIAssistantConfig *AConfig);
    void ForkSession(TCMAIAssistantChatSession *ASession, void *AMessageHandle);
    // The frame's shortcuts; true when the key was used.
    bool FrameKeyDown(QKeyEvent *AEvent);

    // Session operations.
    void NewChat();
    void AddSession(const QString &AName, TCMAIAssistantConfig *AConfig);
    void RenameSession(TCMAIAssistantChatSession *ASession);
    void ClearSession(TCMAIAssistantChatSession *ASession);
    void DeleteSession(TCMAIAssistantChatSession *ASession);
    void DeleteSessions(const QList<TCMAIAssistantChatSession *> &ASessions);
    void UpdateSessionList();
    void SelectSession(TCMAIAssistantChatSession *ASession);
    void SetChatZoom(int AValue);
    void ZoomIn();
    void ZoomOut();

    // The first "Chat n" whose text no name in ANames takes, ignoring case.
    static QString NextChatName(const QStringList &ANames);
    // The zoom steps of the menu: the next one up or down from AValue.
    static int ZoomStepUp(int AValue);
    static int ZoomStepDown(int AValue);

    // Read by tests and the host.
    const QList<TCMAIAssistantChatSession *> &SessionList() const { return FSessionList; }
    TCMAIAssistantChatSession *Session() const { return FSession; }
    TAIAssistantChatSessionPanel *SessionPanel() const { return FSessionPanel; }
    TAIAssistantFrameMode Mode() const { return FMode; }
    bool Preparing() const { return FPreparing; }
    QWidget *EmptyPanel() const { return plEmpty; }
    QLabel *EmptyLabel() const { return laEmpty; }
    TAIAssistantComboBox *ChatListComboBox() const { return cbChatList; }
    QToolButton *NewChatButton() const { return btChatBarNew; }
    QToolButton *ManageChatsButton() const { return btChatBarManage; }
    QWidget *ChatBarSeparator() const { return plChatBarSeparator; }
    QMenu *MoreMenu() const { return pmChatMore; }
    QLineEdit *FindEdit() const { return edChatFindBar; }
    TAIAssistantChatListPanel *ChatListPanel() const { return plChatList; }
    // The one fork hint of the side panel until the user closes it or forks
    // a chat; the message panels point it at their fork button.
    THintPopover *ForkHint() const { return FForkHint; }
    // The button whose click the host gives its meaning; its picture and
    // hint say Expand while the panel is narrow and Collapse once wide.
    QToolButton *ExpandCollapseButton() const { return btExpandCollapse; }
    // Narrower than 600 design pixels: the button offers Expand.
    bool Narrow() const;
    // The width from which on the panel counts as wide.
    int WideWidth() const;
    // The text of a session's latest message, once fetched.
    QString SessionPreview(TCMAIAssistantChatSession *ASession) const { return FSessionPreviewDict.value(ASession); }
    // The listed session with that core-library handle, or none.
    TCMAIAssistantChatSession *SessionByHandle(void *AHandle) const;
    // Opens the list of all chats, as the chooser's last item does.
    void OpenChatList();
    void UpdateMoreMenu();
    void OpenFindBar();
    void FindNext(bool AForward);
    void CloseFindBar();

    Q_INVOKABLE void OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRequestStarted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRetryStarted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRequestCompleted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterRetryCompleted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterSaveLoadError(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCSAIAssistantCenterContinueQuerySessionInNewChat(QObject *, const QString &, void *, void *,
                                                                        void *);
    Q_INVOKABLE void OnCSAIAssistantCenterChatSessionTitleChanged(QObject *, const QString &, void *, void *, void *);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void hideEvent(QHideEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    // Ctrl with the wheel over the shown chat: a zoom step, whatever control
    // of the chat is under the mouse. True when it zoomed.
    bool ChatZoomWheel(QObject *AReceiver, QWheelEvent *AEvent);

private:
    void BuildTopBar(QVBoxLayout *layout);
    void BuildChatBar();
    void BuildFindBar();
    void BuildClient(QVBoxLayout *layout);
    void BuildMoreMenu();
    bool FindEditKey(QKeyEvent *AEvent);
    int S(int AValue) const;
    bool Enabled() const;
    void UpdateControls();
    void UpdateChatBar();
    void LoadManagePicture(bool ASearchKept);
    void UpdateEmptyPanel();
    void UpdateExpandCollapse();
    void CreateForkHint();
    void FillChatListComboBox();
    void ChatListChange();
    void ClearChatSearch();
    void FetchPreviews();
    TAIAssistantChatSessionPanel *CreateSessionPanel(TCMAIAssistantChatSession *ASession);
    void LoadLastSession();
    void SaveLastSession();
    void ShowSessionByHandle(void *AHandle);
    // The end of an add or a fork: the new session is shown.
    void SessionMade(void *AHandle);
    void ShowAIAssistantOptions();
    // Runs AWork on a thread-centre thread and ADone on the main thread
    // afterwards, only while the frame lives.
    void RunAsync(std::function<void()> AWork, std::function<void()> ADone);
    void QueueAlive(std::function<void()> AWork);

    TAIAssistantComboBox *cbChatList = nullptr;
    QPointer<TBaseForm> FActiveForm;
    TCMHolder *FActiveHolder = nullptr;
    TCMAIAssistantChatSession *FSession = nullptr;
    QList<TCMAIAssistantChatSession *> FSessionList;
    QHash<TCMAIAssistantChatSession *, QString> FSessionPreviewDict;
    TAIAssistantChatSessionPanel *FSessionPanel = nullptr;
    QList<TAIAssistantChatSessionPanel *> FSessionPanelList;
    QString FFindText;
    bool FFindTextFound = false;
    TAIAssistantFrameMode FMode = afmChat;
    bool FPrepareShowDone = false;
    bool FPreparing = false;
    // The manage button shows the kept search's picture (it leads back to
    // the search) rather than the plain menu.
    bool FManageShowsSearch = false;
    // Tells queued completions whether the frame still lives.
    std::shared_ptr<bool> FAlive;
    QPointer<THintPopover> FForkHint;

    QWidget *plTop = nullptr;
    QWidget *plChatBar = nullptr;
    QWidget *plChatBarSeparator = nullptr;
    QWidget *plChatFindBar = nullptr;
    QWidget *plClient = nullptr;
    QWidget *plChat = nullptr;
    QWidget *plEmpty = nullptr;
    TAIAssistantChatListPanel *plChatList = nullptr;
    QLabel *imgEmpty = nullptr;
    QLabel *laEmpty = nullptr;
    QToolButton *btEmpty = nullptr;
    QToolButton *btChatBarNew = nullptr;
    QToolButton *btChatBarMore = nullptr;
    QToolButton *btChatBarManage = nullptr;
    QToolButton *btExpandCollapse = nullptr;
    QLineEdit *edChatFindBar = nullptr;
    QToolButton *btChatFindBarPrevious = nullptr;
    QToolButton *btChatFindBarNext = nullptr;
    QToolButton *btChatFindBarClose = nullptr;
    QMenu *pmChatMore = nullptr;
    QAction *miViewInstructions = nullptr;
    QAction *miFind = nullptr;
    QMenu *miZoom = nullptr;
    QList<QAction *> FZoomItems;
    QAction *miRenameChat = nullptr;
    QAction *miClearChat = nullptr;
    QAction *miDeleteChat = nullptr;
    QAction *miOptions = nullptr;
    QTimer *tiElapsed = nullptr;
    QTimer *tiChatFind = nullptr;
};
