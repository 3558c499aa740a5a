// TCloudManagerForm: the modal "Manage Cloud" window. The left side lists
// the cloud accounts the context knows, the hosted public cloud first, then
// the on-premises servers in natural order of their names (while there is
// none, an advertisement node for them), with a text filter. The right side
// shows the selected cloud's panel (sign-in or usage) or the advertisement.
//
// The window follows the account notifications: it animates the node of a
// cloud that is signing in or out and refreshes a cloud's node and panel
// when its state changes. Notification handlers run on the posting thread,
// capture the window's form ID and the cloud's handle and queue the rest;
// the queued part finds the node again by the cloud's handle, so it never
// touches a node that a list refresh has deleted meanwhile.
#pragma once

#include <functional>

#include "BaseForm.h"

#include <QHash>
#include <QList>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TCMCloud;
class TCMContext;
class TCloudPanel;

// Ranks of the list: the public cloud first, then everything else, nodes
// without data last. Equal ranks go by natural order of the node texts.
enum TCloudNodeKind { cnkPublicCloud, cnkPrivateCloud, cnkAdvertisement, cnkNone };
int CompareCloudNodes(TCloudNodeKind kindA, const QString &textA, TCloudNodeKind kindB, const QString &textB);

class TCloudManagerForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TCloudManagerForm(QWidget *AOwner = nullptr);
    ~TCloudManagerForm() override;

    // The caller sets these before PrepareShow.
    TCMContext *FCMContext = nullptr;
    void *FCMCloudHandleDefault = nullptr;
    QString FCloudUsernameDefault;

    void PrepareShow();
    // Brings the tree in line with the context's cloud list, changing only
    // what changed.
    void RefreshCloudList();

    QTreeWidget *Tree() const { return vtCloud; }
    QPushButton *CloseButton() const { return btClose; }
    QLineEdit *FilterEdit() const { return FFilter; }
    TCloudPanel *PanelOf(TCMCloud *cloud) const { return FCloudPanelDictionary.value(cloud); }
    QTreeWidgetItem *FindNodeByCloudHandle(void *handle) const;
    QTreeWidgetItem *FindNodeByCloudInstanceUUID(const QString &uuid) const;
    bool SelectNode(QTreeWidgetItem *node);
    bool SelectCloudByHandle(void *handle);
    void StartLoadingAnimation(QTreeWidgetItem *node);
    void StopLoadingAnimation(QTreeWidgetItem *node);
    bool IsAnimating(QTreeWidgetItem *node) const { return FLoadingAnimationNodeList.contains(node); }
    // The items the popup menu shows for a node (nil: the new-server links).
    QStringList VisibleMenuItems(QTreeWidgetItem *node);

    Q_INVOKABLE void OnContextObjectListCached(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsSigningIn(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsSignedIn(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsSignInFailed(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsSigningOut(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsSignedOut(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsSignOutCancelled(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsShowVerifyEmailRequired(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsShowFirstTimePasswordUpdateRequired(QObject *, const QString &, void *subject, void *,
                                                              void *);
    Q_INVOKABLE void OnZwsShowPasswordUpdateRequired(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsShowBrowserWithURLRequired(QObject *, const QString &, void *subject, void *, void *);
    Q_INVOKABLE void OnZwsSignInExpired(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsMaintenance(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZwsMaintenanceEnded(QObject *, const QString &, void *, void *ccUserInfo, void *);
    // Another part of the program asks for a cloud's page, with a user name
    // for its sign-in box.
    Q_INVOKABLE void OnRequestOpenCloudManager(QObject *, const QString &, void *subject, void *ccUserInfo, void *);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void FormClose(TCloseAction &Action) override;
    void ApplyTheme() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void BuildLeftPane(QHBoxLayout *row);
    void BuildPrivateCloudAd();
    void BuildPopupMenu();
    void SetLocalization();
    void LayoutPrivateCloudAd();
    void ShowCloudPanel(QTreeWidgetItem *node);
    // The panel's own starting control, else the tree.
    void FocusDefaultControl(TCloudPanel *panel);
    void RefreshNode(QTreeWidgetItem *node);
    void UpdateNodeAppearance(QTreeWidgetItem *node);
    void SortNodes();
    void ApplyTextFilter();
    void AnimationStep();
    void ShowPopupMenu(QTreeWidgetItem *node, const QPoint &globalPos);
    void PrepareMenu(QTreeWidgetItem *node, bool forNewServerLinks);
    bool HandleKey(QKeyEvent *event);
    void EditSelectedCloud();
    // The on-prem server window for cloud, or for a new server with nil; a
    // saved server is selected (a new one once the list brings it).
    void ShowPrivateCloudDesign(TCMCloud *cloud);
    // work on a thread-centre thread while the server's node animates.
    void RunOnServerNode(void *handle, std::function<void()> work);
    void RemoveSelectedCloud();
    void RenameSelectedCloud();
    void NewPrivateCloudWithURI();
    // The active control is set to none and back, after a dialog.
    void RefocusActiveControl();
    // The selected on-prem server's link (with its address, never a
    // password) on the clipboard.
    void CopySelectedCloudURI();
    void ClearCacheForSelectedCloud();
    void UpdatePushSyncForSelectedCloud();
    // The panel's cloud has an unread storage notice: the user saw it.
    void SetUsageExceedHistoryAsRead(TCloudPanel *panel);
    TCMCloud *SelectedCloud() const;
    // Queues step for the node of the cloud behind handle, looked up on the
    // main thread; nothing when the window is gone.
    void QueueForCloud(void *handle, std::function<void(QTreeWidgetItem *)> step);
    void QueueForSession(void *session, std::function<void(QTreeWidgetItem *)> step);

    QTreeWidget *vtCloud = nullptr;
    QPushButton *btClose = nullptr;
    QLineEdit *FFilter = nullptr;
    QWidget *plRight = nullptr;
    QWidget *plPrivateCloudAd = nullptr;
    QLabel *imgPrivateCloudAd = nullptr;
    QWidget *plNewOnPremServer = nullptr;
    QLabel *laNewOnPremServer = nullptr;
    QLabel *laPrivateCloudAdMessage = nullptr;
    QLabel *laPrivateCloudAdNewOnPremServer = nullptr;
    QLabel *laPrivateCloudAdLearnMore = nullptr;
    QWidget *plLine = nullptr;
    QMenu *PopupMenuCloud = nullptr;
    QHash<QString, QAction *> FActions;
    QTimer *tiLoadingAnimation = nullptr;
    int FAnimationCounter = 0;

    void *FCMCloudHandleToBeSelected = nullptr;
    QString FCloudUsernameToBeSet;
    QHash<TCMCloud *, TCloudPanel *> FCloudPanelDictionary;
    QList<QTreeWidgetItem *> FLoadingAnimationNodeList;
};

// Opens "Manage Cloud" modally over owner for the program's cloud accounts;
// cloudHandle selects a cloud first and username goes into its sign-in box.
void ShowCloudManager(QWidget *owner, void *cloudHandle = nullptr, const QString &username = QString());

// How the window asks for the link of a new on-prem server: the program's
// link dialog (owner, caption), registered at start-up. Without one, "New
// On-Prem Server with URI" stays disabled.
using TCloudManagerURIDialog = std::function<void(QWidget *owner, const QString &caption)>;
void SetCloudManagerURIDialog(TCloudManagerURIDialog dialog);

// Told on the main thread when the window has marked a cloud's storage
// notice read, so that the program's cloud user information follows;
// registered at start-up.
using TCloudManagerUserInfoChanged = std::function<void()>;
void SetCloudManagerUserInfoChanged(TCloudManagerUserInfoChanged changed);
