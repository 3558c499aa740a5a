// The notification handlers of the workspace window.
//
// Every handler runs on the thread that posted the notification and touches
// no control: it copies what it needs, and the copy goes to the main thread
// through the thread centre, where it acts only while the handler set's
// form identifier is alive. Handlers whose reaction the core library waits
// for open the core library's action bracket before queuing and close it
// at the end of the main-thread step.
//
// Subscribe makes the window's 25 subscriptions of an open workspace;
// RemoveAll takes back every one of them, so that after a workspace is
// reset or reopened no handler runs twice or without a form service.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class TWorkspaceDesignerTabs;
class TWorkspaceObjectListFrame;
class QPushButton;
class TCustomWDialogForm;

// A question of the core library, read on the notifying thread.
struct TUIResponseInfo {
    // -1: nothing read, nothing to show.
    qint32 Type = 0;
    QString Title;
    void *ChartObject = nullptr;
    QString Message;
    QString CheckBoxText;
    bool CheckBoxDefault = false;
    QString URL;
    qint32 DefaultActionIndex = -1;
    // Description and core handle of each answer, in order.
    QList<QPair<QString, void *>> Actions;
};
// Reads a UI response object; type -1 for nil or one already gone.
TUIResponseInfo ReadUIResponse(void *response);

// The answer buttons of a message-dialog question. A question without
// answers still gets a "Close" button (without action), so that it can
// always be closed.
QList<QPair<QString, void *>> UIResponseButtons(const TUIResponseInfo &info);

// Whether a link from a workspace may be opened: http, https or mailto.
bool IsSafeWorkspaceURL(const QString &url);
// Opens such a link a moment later from the main thread; false (and
// nothing opened) for any other.
bool OpenWorkspaceURL(const QByteArray &utf8Url);

// What the handlers act on. Unset members are skipped.
struct TWorkspaceNotificationHost {
    TWorkspaceObjectListFrame *ObjectList = nullptr;
    TWorkspaceDesignerTabs *Tabs = nullptr;
    std::function<void *()> FormService;
    // The caption ("* " while modified) and the tab strip.
    std::function<void()> RefreshCaption;
    std::function<void(bool canClose)> SetCanClose;
    std::function<void(bool undoEnabled, bool redoEnabled)> SetUndoRedoEnabled;
    // The menu bar, tool bar, tabs and bottom areas during an undo run.
    std::function<void(bool enabled)> SetAreasEnabled;
    std::function<void(const QString &statusCap)> SetStatusCap;
    std::function<void()> UpdateInfoPane;
    std::function<void()> RefreshRelations;
    std::function<void(bool darkTheme)> UpdateHeaderViewButtonColors;
    // Activates or opens the designer of an object (kind 0 data source, 1
    // chart, 2 dashboard), then the page when one came.
    std::function<void(void *handle, qint32 kind, void *page)> ShowObjectContent;
    std::function<void(void *dataSource)> QueryApplyRequired;
    std::function<void(void *parameter)> EditParameterCurrentValue;
    // Types 1, 5, 7 and 9 (overlays and notification bars of designers).
    std::function<void(const TUIResponseInfo &info)> ShowDesignerResponse;
    std::function<void(void *object, qint32 flags)> DesignerResponseCompleted;
    std::function<void()> RecoveryRecovered;
    std::function<void()> CloudSaveFileConflict;
    std::function<void()> CloudFileUpdated;
    std::function<void()> CompatibleStateChanged;
    // The relation node of a fetched object and that object, read under the
    // relation lock where the notification arrived.
    std::function<void(void *relation, void *object)> RelationFetched;
    std::function<void(void *project, qint32 objectType)> ProjectObjectListCached;
    // The parent of the question dialogs.
    QWidget *Window = nullptr;
};

class TWorkspaceNotificationHandlers : public QObject {
    Q_OBJECT
public:
    explicit TWorkspaceNotificationHandlers(TWorkspaceNotificationHost host, QObject *parent = nullptr);
    ~TWorkspaceNotificationHandlers() override;

    // The 25 subscriptions of an open workspace: most name the charts
    // container, some the form object or form service, four none.
    void Subscribe(void *chartsHandle, void *formObject, void *formService);
    // The same in the two steps of an open: the three made before the
    // document is read (charts changes, validity, recovery), and the other
    // 22 once it has been read.
    void SubscribeBeforeFetch(void *chartsHandle, void *formService);
    void SubscribeAfterFetch(void *chartsHandle, void *formObject);
    void RemoveAll();
    // A new identifier: steps queued for the old one do nothing.
    void Renew();
    quint32 FormID() const { return FFormID; }

    // The core library's action bracket; by default the facade's.
    std::function<void(void *formService)> NotifyActionBegin;
    std::function<void(void *formService)> NotifyActionDone;
    // Runs an answer of a question on a thread; by default the facade's.
    std::function<void(void *formService, void *action)> RunUIResponseAction;
    // The answer of a message-dialog question, with its check box's state.
    std::function<void(void *formService, void *action, bool checked)> RunUIResponseActionWithResult;

    qint32 UndoCount() const { return FUndoCount; }
    qint32 RedoCount() const { return FRedoCount; }
    bool UndoBegun() const { return FUndoBegun; }
    TCustomWDialogForm *CustomDialog() const { return FCustomDialog; }
    void CloseCustomDialog();
    // Presents a question by its kind (main thread): in the designer of its
    // object (kinds 1, 5, 7 and 9), in a dialog that leaves the window
    // disabled until the question is completed (0, 2 and 4), or in a modal
    // dialog (any other kind).
    void ShowResponse(const TUIResponseInfo &info);

#define Z_HANDLER(name)                                                                                          \
    Q_INVOKABLE void name(QObject *observer, const QString &notificationName, void *subject, void *ccUserInfo, \
                          void *uiUserInfo);
    Z_HANDLER(OnChartsChanged)
    Z_HANDLER(OnChartsObjectValidityChanged)
    Z_HANDLER(OnRecoveryCenterRecovered)
    Z_HANDLER(OnUndoInfoChanged)
    Z_HANDLER(OnUndoBegin)
    Z_HANDLER(OnUndoEnd)
    Z_HANDLER(OnChartsObjectAdded)
    Z_HANDLER(OnChartsObjectDeleted)
    Z_HANDLER(OnChartsObjectClosed)
    Z_HANDLER(OnChartsObjectListFetched)
    Z_HANDLER(OnChartsObjectContentUpdated)
    Z_HANDLER(OnChartsObjectSnapshotted)
    Z_HANDLER(OnChartsObjectNameChanged)
    Z_HANDLER(OnChartsChartDataSourceChanged)
    Z_HANDLER(OnChartsChartTypeChanged)
    Z_HANDLER(OnChartsUIResponseRequired)
    Z_HANDLER(OnChartsUIResponseCompleted)
    Z_HANDLER(OnChartsDataSourceBeginOperation)
    Z_HANDLER(OnChartsDataSourceEndOperation)
    Z_HANDLER(OnChartsDataSourceQueryApplyRequired)
    Z_HANDLER(OnChartsObjectRelationFetched)
    Z_HANDLER(OnChartsEditParameterCurrentValue)
    Z_HANDLER(OnZelmoraCloudSaveFileConflict)
    Z_HANDLER(OnZelmoraCloudFileUpdated)
    Z_HANDLER(OnChartsWorkspaceCompatibleStateChanged)
    Z_HANDLER(OnProjectObjectListCached)
#undef Z_HANDLER

private:
    void subscribe(std::size_t from, std::size_t to, void *chartsHandle, void *formObject, void *formService);
    // Queues step for the main thread; it runs only while this set's
    // identifier is alive. bracketed: the core library's action bracket
    // around it.
    void queue(std::function<void(TWorkspaceNotificationHandlers *self)> step, bool bracketed = false,
               bool busyCursor = false);
    void *formService() const;
    void undoInfoChanged(qint32 undoCount, qint32 redoCount, bool modified);
    void responseCompleted(void *object, qint32 flags);

    TWorkspaceNotificationHost FHost;
    quint32 FFormID = 0;
    qint32 FUndoCount = 0;
    qint32 FRedoCount = 0;
    bool FUndoBegun = false;
    TCustomWDialogForm *FCustomDialog = nullptr;
    bool FCustomDialogModal = false;
    // The object the open dialog's question is about (nil for none).
    void *FCustomDialogObject = nullptr;
};
