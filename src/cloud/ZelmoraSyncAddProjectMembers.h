// The modal dialog in which the user picks people to add to a project of
// an on-premises cloud: the cloud's candidate users (present members left
// out) with avatar, full name and login id, each with a check box, above a
// filter box, and one right for all chosen people. Add closes with OK; the
// members dialog then reads the chosen candidates and the right and does
// the adding. The candidates are fetched on a thread-centre thread; a
// failed fetch shows its text in place of the list. Avatars come only from
// the core library's avatar cache, by well-formed user UUID. Main thread
// only.
#pragma once

#include "BaseForm.h"
#include "libkorInterface.h"

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class TCMCloud;
class TCMProject;
class TVTFilterFrame;

class TZelmoraSyncAddProjectMembersForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TZelmoraSyncAddProjectMembersForm(QWidget *AOwner = nullptr);

    TCMProject *CMProject() const { return FCMProject; }
    void SetCMProject(TCMProject *AValue) { FCMProject = AValue; }
    // The user UUIDs not to offer (the present members).
    void SetFilterUserUUIDList(const QStringList &AValue) { FFilterUserUUIDList = AValue; }

    void PrepareShow();
    // The checked candidates in list order, hidden ones included.
    QList<libkorInterface::STCloudProjectMemberCandidateInfo> SelectedCandidateInfoList() const;
    libkorInterface::TCMCloudProjectRights SelectedRights() const;

    // The fetched candidates, as the fetch hands them over; failed: the
    // failure text takes the list's place.
    void CandidatesFetched(bool success, const QList<libkorInterface::STCloudProjectMemberCandidateInfo> &candidates);
    void SetAllChecked(bool checked);
    void UpdateSelectedLabel();
    void LoadingTick();
    int CandidateCount() const { return int(FCandidateInfoList.size()); }

    Q_INVOKABLE void OnZwsUserAvatarsFetched(QObject *, const QString &, void *, void *ccUserInfo, void *);

    QLabel *laSelected = nullptr;
    QWidget *plCandidate = nullptr;
    QLabel *laCandidateLoading = nullptr;
    TVTFilterFrame *vtCandidate = nullptr;
    QComboBox *cbRights = nullptr;
    QPushButton *btAdd = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void ApplyTheme() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FetchCandidateInfoList();
    void FillTree();
    QPixmap AvatarOf(const libkorInterface::STCloudProjectMemberCandidateInfo &candidate) const;

    TCMCloud *FCMCloud = nullptr;
    TCMProject *FCMProject = nullptr;
    QList<libkorInterface::STCloudProjectMemberCandidateInfo> FCandidateInfoList;
    QList<QPixmap> FCandidateAvatarList;
    QStringList FFilterUserUUIDList;
    QTimer tiCandidateLoading;
    int FLoadingTag = 0;
    QMenu *PopupMenuCandidate = nullptr;
};
