// TAskAIEditorHost: the Ask-AI features of a window that edits SQL in a
// code editor. It turns a tool button into the "Ask AI" drop-down ("Ask AI"
// with Ctrl+I, the "Change AI Assistant" sub-menu with a check on the
// configuration in use, and the pinned AI actions of the SQL editor after a
// separator), opens the window's AI query manager with the editor's text and
// selection as context, runs a pinned action at once, and writes an applied
// answer into the editor in one of the four ways.
//
// The drop-down is rebuilt whenever the saved AI actions are announced, the
// options change or the AI feature is switched on or off. Main thread only;
// the notification handlers queue their work and check that the window is
// still alive.
#pragma once

#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryPanelSQLEditor.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QToolButton;
class TBaseForm;
class TCMAIAssistantConfig;
class TCMAIAssistantQuery;
class TEEMemo;
class TEnableDisableBookmark;

// Writes the answer into the editor as the apply type says and selects it;
// the line where the change starts becomes the fourth visible line. For
// replace-selected, a final ";" of the answer is dropped when the selected
// text has none; with nothing selected the answer replaces the whole text.
// Unknown leaves the editor as it is.
void ApplySQLEditorResult(TEEMemo *AEditor, TAIAssistantQueryApplyType AType, const QString &AAnswer);
// What the Apply button does for the editor: the answer takes the place of
// the selection, or of the whole text when nothing is selected (the text the
// AI was given then).
TAIAssistantQueryApplyType DefaultSQLEditorApplyType(TEEMemo *AEditor);

// One entry of the Ask-AI drop-down, as built from the configurations and
// the saved queries (for tests and the menu).
struct TAskAIMenuEntry {
    enum Kind { AskAI, ChangeAssistant, Config, Separator, Action };
    Kind EntryKind = AskAI;
    QString Caption;
    bool Checked = false;
    bool Pinned = false;
    QString ConfigUUID;
    TCMAIAssistantQuery *Query = nullptr;
};
// What the drop-down needs of a saved query.
struct TAskAIQueryFacts {
    QString Name;
    libkorInterface::TCMAIAssistantQueryType QueryType = libkorInterface::AIAssistantQueryTypeUnknown;
    bool Pinned = false;
    TCMAIAssistantQuery *Query = nullptr;
};
// The top level of the drop-down: Ask AI, the editor's built-in actions
// (not those that start from an error; none without ABuiltInActions), the assistant sub-menu entry
// (with the chosen configuration's name in brackets; left out without
// configurations) followed by its Config entries, then the pinned custom
// actions sorted by name in natural order after a separator.
QList<TAskAIMenuEntry> BuildAskAIMenuEntries(const QList<TCMAIAssistantConfig *> &AConfigs,
                                             const QString &AConfigUUID,
                                             const QList<TAskAIQueryFacts> &AQueries, bool ABuiltInActions = true);
// Fills AMenu with the entries: Ask AI (Ctrl+I), the assistant sub-menu with
// its checked configuration, separators and actions (pinned ones with the
// pin picture taken for AIconOwner).
void FillAskAIMenu(QMenu *AMenu, QWidget *AIconOwner, const QList<TAskAIMenuEntry> &AEntries,
                   const std::function<void()> &AAskAI, const std::function<void(const QString &)> &AChooseConfig,
                   const std::function<void(TCMAIAssistantQuery *)> &ARunQuery);

// Shared by the windows that offer Ask AI.
// Ctrl+I exactly (a key press or its shortcut override).
bool IsAskAIKeyEvent(QEvent *AEvent);
// Shows the manager, placed over AForm the first time, with the keyboard.
void PopupAIQueryManager(QWidget *AForm, TAIAssistantQueryManagerForm *AManager, bool AIsNew);
// The Ask-AI button opens the manager (by a click or Ctrl+I) only while it
// shows and is enabled: it is disabled while a manager of its window is open.
bool AskAIButtonUsable(const QToolButton *AButton);
// While a manager of AForm is open, AForm's controls are disabled; the first
// opening records their states in ABookmark.
void DisableWhileAIQueryManagerOpen(TBaseForm *AForm, std::unique_ptr<TEnableDisableBookmark> &ABookmark);
// AClosing, a manager of AForm, closes. Another open manager of AForm takes
// the focus and keeps AForm disabled (false); otherwise AForm's controls
// come back (true).
bool RestoreAfterAIQueryManagerClosed(TBaseForm *AForm, TAIAssistantQueryManagerForm *AClosing,
                                      std::unique_ptr<TEnableDisableBookmark> &ABookmark);
// The keyboard comes back to ATarget in AForm's window as a manager closes;
// the window is made the active one again, for the closing popover held the
// keyboard and no window manager may be there to hand it back.
void FocusAfterAIQueryManagerClosed(QWidget *ATarget);
// After an options change: a configuration that is gone is dropped for the
// default one.
void ReconcileAIConfigUUID(QString &AUUID);
// Queues AStep to the main thread; it runs only while AOwner and the form
// AFormID still live.
void QueueWhileFormAlive(QObject *AOwner, quint32 AFormID, const std::function<void()> &AStep);
// Makes AButton the "Ask AI" drop-down over AMenu: its caption, tooltip and
// picture (taken for AIconOwner); a click runs AAskAI for AContext; shown
// only with the AI feature.
void SetupAskAIButton(QToolButton *AButton, QMenu *AMenu, QWidget *AIconOwner, QObject *AContext,
                      const std::function<void()> &AAskAI);
// Has AObserver (a window offering Ask AI) follow the saved AI actions, the
// AI feature's switch and the options through its handlers of those names.
void FollowAskAINotifications(QObject *AObserver);
// Clears AMenu and shows AButton as the AI feature says; true when the
// drop-down is to be filled.
bool ClearAskAIMenu(QMenu *AMenu, QToolButton *AButton);
// What the drop-down needs of the saved queries of AUseCase.
QList<TAskAIQueryFacts> SavedAskAIQueryFacts(libkorInterface::TCMAIAssistantQueryUseCase AUseCase);
// The work of those notifications, queued while AOwner and the form AFormID
// live: ARebuild rebuilds the drop-down, after an options change once
// AConfigUUID (kept by AOwner) is reconciled.
void AskAIOnProjectObjectListCached(QObject *AOwner, quint32 AFormID, void *ASubject, void *ACCUserInfo,
                                    const std::function<void()> &ARebuild);
void AskAIOnFeatureVisibleChanged(QObject *AOwner, quint32 AFormID, const std::function<void()> &ARebuild);
void AskAIOnOptionsChanged(QObject *AOwner, quint32 AFormID, QString *AConfigUUID,
                           const std::function<void()> &ARebuild);

class TAskAIEditorHost : public QObject
{
    Q_OBJECT
public:
    // AForm owns the host; AEditor is the form's code editor.
    TAskAIEditorHost(TBaseForm *AForm, TEEMemo *AEditor);
    ~TAskAIEditorHost() override;

    // Fills what only the window knows: the server, its version, the schema.
    std::function<void(TAIAssistantQueryUserInfo_SQLEditor &AInfo)> OnFillUserInfo;

    // Makes AButton the Ask-AI drop-down and starts following the actions.
    void SetupAskAI(QToolButton *AButton);
    void SetupAIQueryActions();
    QMenu *Menu() const { return FMenu; }
    QToolButton *Button() const { return FButton; }
    QString ConfigUUID() const { return FAIConfigUUID; }
    TAIAssistantQueryManagerForm *Manager() const { return FAIQueryManager; }

    // Ctrl+I exactly, while the drop-down is visible: opens the manager.
    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers);
    void AskAI();
    // Runs a saved query at once, without its request form.
    void OpenAIQuery(TCMAIAssistantQuery *AQuery);
    // The hover window's "Fix with AI": selects the statement that holds
    // the issue and runs the editor's Fix SQL action with the issue's
    // message as its error (without that action, opens the request with
    // it). Answers whether anything opened.
    bool FixWithAI(const QString &AError, qint64 APosition, qint64 ALength);
    TAIAssistantQueryUserInfo_SQLEditor *ObtainSQLEditorUserInfo();
    void ChooseConfig(const QString &AUUID);

    Q_INVOKABLE void OnProjectObjectListCached(QObject *Observer, const QString &NotificationName, void *Subject,
                                               void *CCUserInfo, void *UIUserInfo);
    Q_INVOKABLE void OnAIFeatureVisibleChanged(QObject *Observer, const QString &NotificationName, void *Subject,
                                               void *CCUserInfo, void *UIUserInfo);
    Q_INVOKABLE void OnCMOptionsChanged(QObject *Observer, const QString &NotificationName, void *Subject,
                                        void *CCUserInfo, void *UIUserInfo);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TAIAssistantQueryManagerForm *PrepareManager(bool ASeparate, bool &AIsNew);
    void ShowManager(TAIAssistantQueryManagerForm *AManager, bool AIsNew);
    void ManagerApply(TAIAssistantQueryManagerForm *AManager);
    void ManagerClosing(TAIAssistantQueryManagerForm *AManager);
    // The request form, or a saved query run at once, carrying AError.
    void OpenRequest(const QString &AError);
    void RunAIQuery(TCMAIAssistantQuery *AQuery, const QString &AError);

    TBaseForm *FForm;
    TEEMemo *FEditor;
    QPointer<QToolButton> FButton;
    QMenu *FMenu = nullptr;
    QString FAIConfigUUID;
    QPointer<TAIAssistantQueryManagerForm> FAIQueryManager;
    std::unique_ptr<TAIAssistantQueryUserInfo_SQLEditor> FUserInfo;
    // The window's controls, disabled while a manager of it is open.
    std::unique_ptr<TEnableDisableBookmark> FAIDisabled;
    // The error the next request carries (Fix with AI); empty otherwise.
    QString FPendingError;
};
