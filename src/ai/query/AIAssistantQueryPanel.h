// TAIAssistantQueryPanel: the base of the panel that runs one AI query and
// shows what happens: the loading page while the core library works, the
// error page (with the configuration to retry with) when it failed or was
// stopped, and the flavour's result page. The run blocks a thread-centre
// worker; its completion and the failure notification come back to the
// main thread carrying the panel's number, and do nothing once the panel is
// gone (a late result is released then).
//
// Main thread only, except the workers and the notification handler, which
// touch no field.
#pragma once

#include "AIAssistantQueryWidgets.h"

#include <QFrame>

#include <functional>
#include <memory>

class QPushButton;

class TAIAssistantQueryDesignForm;
class TCMAIAssistantConfig;
class TCMAIAssistantQuery;
class TCMAIAssistantQueryResult;

enum TAIAssistantQueryState { aqsUnknown = 0, aqsError = 1, aqsLoading = 2, aqsQuery = 3, aqsResult = 4 };

using TAIAssistantQueryExecuteBeginEvent =
    std::function<void(QObject *Sender, TAIAssistantQueryUserInfo *UserInfo, bool &StopNow)>;
using TAIAssistantQueryExecuteEndEvent =
    std::function<void(QObject *Sender, bool Success, const QString &Error, bool &ApplyNow)>;

// Input kind (TCMAIAssistantQueryInputType) to a core-library variant; the
// run deletes the variants.
using TAIAssistantQueryInputs = QList<QPair<qint32, void *>>;

class TAIAssistantQueryPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryPanel(QWidget *AOwner = nullptr);
    ~TAIAssistantQueryPanel() override;

    TAIAssistantQueryExpandCollapseButton *btExpandCollapse;
    TAIAssistantQueryErrorPanel *plError;
    TAIAssistantQueryLoadingPanel *plLoading;

    quint32 PanelID() const { return FPanelID; }
    TAIAssistantQueryState State() const { return FState; }
    bool IsHistory() const { return FIsHistory; }
    bool Stopped() const { return FStopped; }
    TCMAIAssistantQuery *Query() const { return FQuery; }
    void SetQuery(TCMAIAssistantQuery *AValue) { FQuery = AValue; }
    TAIAssistantQueryDesignForm *QueryDesign() const { return FQueryDesign; }
    void SetQueryDesign(TAIAssistantQueryDesignForm *AValue) { FQueryDesign = AValue; }
    TAIAssistantQueryDesignForm *QueryDesignHidden() const { return FQueryDesignHidden; }
    void SetQueryDesignHidden(TAIAssistantQueryDesignForm *AValue) { FQueryDesignHidden = AValue; }
    void *QueryExecutingHandle() const { return FQueryExecutingHandle; }
    TCMAIAssistantQueryResult *QueryResult() const { return FQueryResult.get(); }
    TCMAIAssistantConfig *QueryResultConfig() const { return FQueryResultConfig.get(); }
    QString QueryResultError() const { return FQueryResultError; }
    TAIAssistantQueryUserInfo *UserInfo() const { return FUserInfo.get(); }
    QString ProgressLoadingTitle() const { return FProgressLoadingTitle; }
    QString ProgressLoadingMessage() const { return FProgressLoadingMessage; }

    std::function<void(QObject *)> OnApply, OnClose, OnEdit, OnStateChange, OnProgressUpdateLoadingTitle;
    TAIAssistantQueryExecuteBeginEvent OnExecuteBegin;
    TAIAssistantQueryExecuteEndEvent OnExecuteEnd;

    // ---- Virtual operations
    virtual bool IsFocusInside();
    virtual QSize GetDefaultSize();
    virtual QSize GetMaximumSize();
    virtual QSize GetMinimumSize();
    virtual void SetIsHistory(bool AValue);
    virtual void SetState(TAIAssistantQueryState AState);
    virtual void SetUserInfo(const TAIAssistantQueryUserInfo *AValue);
    virtual void IsHistoryChanged() {}
    virtual void StateChanged();
    virtual void UserInfoChanged() {}
    virtual void SetupErrorPanel();
    virtual void SetupLoadingPanel();
    virtual void Execute();
    virtual TCMAIAssistantConfig *ObtainExecuteConfig();
    // The inputs of the run; the base sends none.
    virtual TAIAssistantQueryInputs ObtainInputDict() { return {}; }
    virtual void Closing();
    virtual void ApplyAndClose();
    virtual void DoApply();
    virtual void DoEdit();
    virtual void SaveQuery();
    virtual void SaveQueryAs();
    virtual void Stop(bool CloseAfter);
    virtual void PrepareShow();
    virtual void Close();
    virtual bool CloseQuery();
    virtual void SetDefaultFocus() {}
    // The button Escape presses on the page now shown, or none.
    virtual QPushButton *CancelButton();
    virtual void ShowLoading();
    virtual void StopExecution();

    void cbErrorConfigChange();
    void btErrorRetryClick();
    void btErrorCancelClick();
    void btLoadingStopClick();
    Q_INVOKABLE void OnCSAIAssistantCenterExecuteQueryFailed(QObject *Observer, const QString &NotificationName,
                                                            void *Subject, void *CCUserInfo, void *UIUserInfo);

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

    quint32 FPanelID = 0;
    bool FCloseWithApply = false;
    bool FClosing = false;
    bool FIsHistory = false;
    TCMAIAssistantQuery *FQuery = nullptr;
    TAIAssistantQueryDesignForm *FQueryDesign = nullptr;
    TAIAssistantQueryDesignForm *FQueryDesignHidden = nullptr;
    void *FQueryExecutingHandle = nullptr;
    std::unique_ptr<TCMAIAssistantQueryResult> FQueryResult;
    std::unique_ptr<TCMAIAssistantConfig> FQueryResultConfig;
    QString FQueryResultError;
    TAIAssistantQueryState FState = aqsUnknown;
    bool FStopped = false;
    std::unique_ptr<TAIAssistantQueryUserInfo> FUserInfo;
    QString FProgressLoadingTitle;
    QString FProgressLoadingMessage;

private:
    void Completed(void *AResultHandle, const QString &AConfigUUID);
    void Failed(const QString &AMessage);
};
