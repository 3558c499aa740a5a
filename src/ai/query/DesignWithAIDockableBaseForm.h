// TDesignWithAIDockableBaseForm: the base of designer windows that edit one
// object through a design form service and can ask AI about it. It turns a
// tool button into the "Ask AI" drop-down ("Ask AI" with Ctrl+I, the
// "Change AI Assistant" sub-menu, the pinned custom AI actions of the
// general-design use case), opens its AI query manager with the object's
// definition as context and makes an applied answer the object's new
// definition (the caption gains its modified mark).
//
// A hooked memo gets a "Fill with AI" button that runs the object-comment
// query; the answer describes the object, so it goes into every hooked
// memo. Each answer is kept as a version of a memo's text, and from two
// versions on arrows step through them. While a manager of the designer is open, the designer's
// controls are disabled. Main thread only; the notification handlers queue their
// work and check that the window is still alive.
#pragma once

#include "AIAssistantQueryGeneralDesign.h"
#include "AIAssistantQueryManager.h"
#include "DesignDockableBaseForm.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TCMAIAssistantQuery;

// One hooked memo: its buttons and the versions of its text.
struct TAskAIMemoHookInfo {
    QPushButton *FillWithAIButton = nullptr;
    QWidget *VersionNavigator = nullptr;
    QToolButton *PrevArrow = nullptr;
    QToolButton *NextArrow = nullptr;
    QLabel *Counter = nullptr;
    QStringList VersionHistory; // the text before the first answer, then every answer
    int CurrentVersionIndex = 0;
    bool PendingShowAskAIOverlayAfterApply = false;
};

class TDesignWithAIDockableBaseForm : public TDesignDockableBaseForm
{
    Q_OBJECT
public:
    explicit TDesignWithAIDockableBaseForm(QWidget *AOwner = nullptr);
    ~TDesignWithAIDockableBaseForm() override;

    // Makes AButton the Ask-AI drop-down and hooks AMemo (nil for none).
    virtual void SetupAskAI(QToolButton *AButton, QPlainTextEdit *AMemo);
    void AddAskAIButtonToMemo(QPlainTextEdit *AMemo);
    TAskAIMemoHookInfo *FindAskAIMemoHook(QPlainTextEdit *AMemo) const;

    void SetupAIQueryActions();
    QMenu *AskAIMenu() const { return FAskAIMenu; }
    QString AIConfigUUID() const { return FAIConfigUUID; }
    TAIAssistantQueryManagerForm *AIQueryManager() const { return FAIQueryManager; }
    bool ForceAskAICreateMode() const { return FForceAskAICreateMode; }
    void SetForceAskAICreateMode(bool AValue) { FForceAskAICreateMode = AValue; }

    void AskAI();
    void RequestOpenAskAI();
    void TryOpenPendingAskAI();
    // Runs a saved query at once.
    void OpenAIQuery(TCMAIAssistantQuery *AQuery);
    // "Fill with AI" of a hooked memo: the first object-comment query.
    void FillWithAI();
    void ChooseConfig(const QString &AUUID);
    virtual TAIAssistantQueryUserInfo_GeneralDesign *ObtainGeneralDesignUserInfo();

    // What a manager's OnApply and OnClosing do.
    void ApplyGeneralDesignResult(TAIAssistantQueryManagerForm *AManager, const QString &AAnswer);
    void AIQueryManagerClosed(TAIAssistantQueryManagerForm *AManager);

    // The versions of a hooked memo.
    void AddVersion(TAskAIMemoHookInfo *AHook, const QString &AOldText, const QString &ANewText);
    void NavigateVersion(QPlainTextEdit *AMemo, int ADelta);
    void UpdateVersionNavigator(TAskAIMemoHookInfo *AHook);
    void ShowPendingAskAIOverlays();

    Q_INVOKABLE void OnProjectObjectListCached(QObject *Observer, const QString &NotificationName, void *Subject,
                                               void *CCUserInfo, void *UIUserInfo);
    Q_INVOKABLE void OnAIFeatureVisibleChanged(QObject *Observer, const QString &NotificationName, void *Subject,
                                               void *CCUserInfo, void *UIUserInfo);
    Q_INVOKABLE void OnCMOptionsChanged(QObject *Observer, const QString &NotificationName, void *Subject,
                                        void *CCUserInfo, void *UIUserInfo);

protected:
    void DoPrepareShowDone() override;
    void DoCloseQuery(bool &CanClose) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TAIAssistantQueryManagerForm *PrepareAIQueryManager(bool ASeparate, bool &AIsNew);
    void DisableWhileManagerOpen();
    void PositionAskAIHookControls(QPlainTextEdit *AMemo, TAskAIMemoHookInfo *AHook);
    void ShowAskAIHookControls(QPlainTextEdit *AMemo, TAskAIMemoHookInfo *AHook);
    void HideAskAIHookControlsUnlessHovered(QPlainTextEdit *AMemo, TAskAIMemoHookInfo *AHook);
    void UpdateFillWithAICaption(TAskAIMemoHookInfo *AHook);
    QPlainTextEdit *MemoOfHookControl(QObject *AControl) const;

    QPointer<QToolButton> FAskAIButton;
    QMenu *FAskAIMenu = nullptr;
    QHash<QPlainTextEdit *, std::shared_ptr<TAskAIMemoHookInfo>> FAskAIMemoHookDict;
    QString FAIConfigUUID;
    QPointer<TAIAssistantQueryManagerForm> FAIQueryManager;
    std::unique_ptr<TAIAssistantQueryUserInfo_GeneralDesign> FAIQueryUserInfo;
    // The designer's controls as they were before its first open manager.
    std::unique_ptr<TEnableDisableBookmark> FAIDisabled;
    bool FPendingOpenAskAIOnShow = false;
    bool FForceAskAICreateMode = false;
    bool FPrepareShowFinished = false;
};
