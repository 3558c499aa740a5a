// The modal dialog that manages the members of one cloud project: every
// member with avatar, name, login id and rights, the owner marked, and the
// member count. A member whose rights allow it changes other members'
// rights and marks members for removal; Apply sends these together. Each
// member can change their own rights (at once, after a confirmation) and
// quit the project from their own row. On the public cloud an invite panel
// below the list takes mail addresses with a completion list of known
// people; an on-premises cloud offers its users in the add-members dialog
// (ZelmoraSyncManageProjectMembersInvite.cpp).
//
// Every server call runs on a thread-centre thread with values captured
// before it starts; the results come back queued and are dropped when the
// dialog is gone. A change that the cloud took only in part is applied in
// part; no message of its own is shown for a failure (the core library
// reports its errors). Main thread only.
#pragma once

#include "BaseForm.h"
#include "libkorInterface.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class TPanelButton;
class QVBoxLayout;
class TCMCloud;
class TCMProject;
class TCodeCompleteListBox;
class TEEMemo;

enum TManageProjectMembersFormMode : quint8 { fmDefault = 0, fmAdd = 1, fmEdit = 2, fmLoadingThenAdd = 3 };

class TZelmoraSyncManageProjectMembersForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TZelmoraSyncManageProjectMembersForm(QWidget *AOwner = nullptr);

    TManageProjectMembersFormMode Mode() const { return FMode; }
    void SetMode(TManageProjectMembersFormMode AValue) { FMode = AValue; }
    TCMProject *CMProject() const { return FCMProject; }
    void SetCMProject(TCMProject *AValue) { FCMProject = AValue; }
    bool Destroying() const { return FDestroying; }

    void PrepareShow();

    // ---- The members
    const QList<libkorInterface::STCloudProjectMemberInfo> &MemberInfoList() const { return FMemberInfoList; }
    // The index of the member with that UUID; -1 for none or an empty UUID.
    int FindMemberInfo(const QString &userUUID) const;
    void AddMemberInfo(const libkorInterface::STCloudProjectMemberInfo &record, bool ordered);
    bool CanModifyMembers() const;
    // Whether the row of record offers its remove button: quitting for the
    // user's own row, removing for another's.
    bool MayRemove(const libkorInterface::STCloudProjectMemberInfo &record) const;
    // Brings the rows in line with the records; pending edits are dropped.
    void UpdateMemberView();
    void UpdateMemberAvatars(const QStringList *userUUIDs);
    QList<libkorInterface::STCloudProjectMemberUpdateEntry> GetMemberUpdateEntryList() const;
    QStringList GetRemoveUserUUIDList() const;
    void UpdateAndRemoveProjectMember(const QList<libkorInterface::STCloudProjectMemberUpdateEntry> &updates,
                                      const QStringList &removals);
    void UpdateOwnRights(libkorInterface::TCMCloudProjectRights rights);
    void QuitProject();
    void SetMemberRowsEnabled(bool enabled);

    // ---- Invitations
    QStringList GetInviteUserIDList() const;
    bool CheckInviteUserIDList(const QStringList &userIDs);
    void AddProjectMember(const QStringList &userIDs, libkorInterface::TCMCloudProjectRights rights);
    void ShowAddMembersPanel();
    // The on-premises road: the add-members dialog, then its choice added.
    void ShowAddProjectMembersDialog();
    void HideAddMembersPanel();
    void AddCandidateInfo(const QString &userUUID, const QString &userID, const QString &avatarImagePath);
    int CandidateCount() const { return int(FCandidateInfoList.size()); }

    // ---- Handlers
    void btApplyClick();
    void btCloseClick();
    void btAddMembersClick();
    void cbRightsChange(QComboBox *sender);
    void btRemoveClick(TPanelButton *sender);
    void tiAddMembersTimer();

    Q_INVOKABLE void OnZwsUserAvatarsFetched(QObject *, const QString &, void *, void *ccUserInfo, void *);
    Q_INVOKABLE void OnZelmoraCloudSaveProjectMemberQuotaExceeded(QObject *, const QString &, void *,
                                                                  void *ccUserInfo, void *);

    // ---- Rows, for the user and for tests
    int RowCount() const { return int(FRows.size()); }
    QComboBox *RowRights(int row) const { return FRows.at(row).rights; }
    TPanelButton *RowRemove(int row) const { return FRows.at(row).remove; }
    QLabel *RowName(int row) const { return FRows.at(row).name; }
    QLabel *RowUserID(int row) const { return FRows.at(row).userID; }

    QPushButton *btApply = nullptr;
    QPushButton *btClose = nullptr;
    QPushButton *btAddMembers = nullptr;
    QComboBox *cbRights = nullptr;
    QLabel *AddMembersLabel = nullptr;
    QScrollArea *MemberFormView = nullptr;
    QLabel *FLoadingLabel = nullptr;
    QLabel *FTotalMemberLabel = nullptr;
    QLabel *FOwnerLabel = nullptr;
    QFrame *FEEMembersInfoBorder = nullptr;
    TEEMemo *FEEMembersInfo = nullptr;
    TCodeCompleteListBox *FCodeCompleteListBox = nullptr;

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void ApplyTheme() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TMemberRow {
        QWidget *panel = nullptr;
        QFrame *separator = nullptr;
        QLabel *avatar = nullptr;
        QLabel *name = nullptr;
        QLabel *userID = nullptr;
        QComboBox *rights = nullptr;
        TPanelButton *remove = nullptr;
    };

    // A change sent on a thread-centre thread: work runs there and returns
    // the step that applies its result; that step runs on the main thread
    // only while the dialog exists, and processing ends after it.
    using TApplyStep = std::function<void(TZelmoraSyncManageProjectMembersForm &)>;
    void SendChange(std::function<TApplyStep()> work);
    void FormActivate();
    bool CloudSessionReady();
    void StartFetchingMembers(quint32 formID, void *project, const QString &userUUID, bool needFetchCandidate);
    void ShowFetchedMembers(bool fetched, const QList<libkorInterface::STCloudProjectMemberInfo> &members);
    static void FetchCandidates(quint32 formID, const QPointer<TZelmoraSyncManageProjectMembersForm> &self,
                                void *project);
    void ShowCandidates(bool ok, const QList<libkorInterface::STCloudProjectMemberCandidateInfo> &candidates);
    void FinishLoadingMembers();
    void SetLocalization();
    void AddMemberRow();
    void DeleteLastMemberRow();
    void BeginUpdateView();
    void EndUpdateView();
    void EnterEditMode();
    void BeginProcessing();
    void EndProcessing();
    void ProcessingTick();
    void LoadingTick();
    QString ManageCaption() const;
    QPixmap AvatarOf(const libkorInterface::STCloudProjectMemberInfo &record) const;
    int RowOf(QObject *control) const;
    bool IsPublicCloud() const;
    void CreateInviteEditor();
    void LoadUserAvatarsInCodeComplete(const QStringList *userUUIDs);

    TManageProjectMembersFormMode FMode = fmDefault;
    bool FFormIsInited = false;
    bool FScrollBoxCanScroll = true;
    bool FDestroying = false;
    TCMCloud *FCMCloud = nullptr;
    TCMProject *FCMProject = nullptr;
    QString FUserUUID;
    QList<libkorInterface::STCloudProjectMemberInfo> FMemberInfoList;
    QList<libkorInterface::STCloudProjectMemberCandidateInfo> FCandidateInfoList;
    quint32 FUpdateViewCount = 0;
    int FUpdateViewVScrollBarPos = 0;
    QTimer FLoadingTimer;
    int FLoadingDotLength = 0;
    int FAnimationCount = 0;
    QTimer FProcessingTimer;
    int FProcessingTimerLoop = 0;
    QTimer tiAddMembers;
    bool FLoadUserAvatarsThreadActive = false;
    QWidget *FRowHost = nullptr;
    QVBoxLayout *FRowLayout = nullptr;
    QList<TMemberRow> FRows;
    QPixmap FDefaultAvatar;
};
