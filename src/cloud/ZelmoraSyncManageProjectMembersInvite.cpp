// The members dialog's invitations: the invite panel that slides open
// below the member list on the public cloud, its editor with the
// completion list of known people, the checks of the typed addresses and
// the add request.
#include "ZelmoraSyncManageProjectMembers.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CodeCompletion.h"
#include "DarkTheme.h"
#include "EEMemo.h"
#include "Localization.h"
#include "MemberInvitations.h"
#include "MessageDialogs.h"
#include "CloudAvatar.h"
#include "ZelmoraOptions.h"
#include "ZelmoraSyncAddProjectMembers.h"
#include "ZelmoraSyncActivityLogMemberFrame.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// The slide takes 8 timer ticks of 20 unscaled pixels, so the dialog grows or shrinks by 160
// pixels in all, before ScaleValue. Opening and closing share both numbers, which brings the
// height back to where it started.
constexpr int AnimationSteps = 8;
constexpr int AnimationStep = 20;
constexpr int CompletionAvatarSide = 36;

} // namespace

// Builds the editor inside the border frame first and the completion list second, because SetMemo
// needs the finished editor.
void TZelmoraSyncManageProjectMembersForm::CreateInviteEditor()
{
    auto *frameLayout = new QVBoxLayout(FEEMembersInfoBorder);
    // The one-pixel margin keeps the editor from covering the frame's own line.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    auto *host = new QWidget(FEEMembersInfoBorder);
    frameLayout->addWidget(host);
    FEEMembersInfo = new TEEMemo;
    FEEMembersInfo->InitEditor(host);
    FEEMembersInfo->setObjectName(QStringLiteral("FEEMembersInfo"));
    FEEMembersInfo->SetShowLineNumber(false);
    FEEMembersInfo->SetUseFolding(false);
    FEEMembersInfo->SetWordWrap(true);
    if (!ZelmoraOptions.EditorFontName.isEmpty())
        FEEMembersInfo->SetFontName(ZelmoraOptions.EditorFontName);
    FEEMembersInfo->SetFontSize(ZelmoraOptions.EditorFontSize);
    // The key arrives by reference, so setting it to 0 takes Escape away from whatever handles it
    // afterwards. The key is swallowed even while the panel is sliding, when HideAddMembersPanel
    // ignores the call.
    FEEMembersInfo->OnKeyDown = [this](QObject *, quint16 &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape || key == 27) {
            key = 0;
            HideAddMembersPanel();
        }
    };
    FCodeCompleteListBox = new TCodeCompleteListBox(this);
    FCodeCompleteListBox->SetItemHeight(ScaleValue(CompletionAvatarSide));
    FCodeCompleteListBox->SetPopupDelay(200);
    FCodeCompleteListBox->SetTextDelimiters(QStringLiteral(" ,;\t\r\n"));
    FCodeCompleteListBox->CaseSensitive = false;
    FCodeCompleteListBox->MatchContain = true;
    FCodeCompleteListBox->SetMemo(FEEMembersInfo);
    FCodeCompleteListBox->PrepareShow();
    if (CurrentTheme() == themeDark) {
        QPalette colours = FCodeCompleteListBox->palette();
        colours.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
        FCodeCompleteListBox->setPalette(colours);
    }
}

void TZelmoraSyncManageProjectMembersForm::btAddMembersClick()
{
    // The public cloud takes invitations by address; an on-premises cloud
    // offers its own users.
    if (!FCMCloud)
        return;
    if (!IsPublicCloud()) {
        ShowAddProjectMembersDialog();
        return;
    }
    // The mode must be set before the call, since ShowAddMembersPanel returns at once in any other
    // mode and the timer reads it for the direction of the slide.
    FMode = fmAdd;
    ShowAddMembersPanel();
}

void TZelmoraSyncManageProjectMembersForm::ShowAddProjectMembersDialog()
{
    // The UUIDs of the current members go to the dialog as its filter list.
    QStringList present;
    for (const STCloudProjectMemberInfo &member : std::as_const(FMemberInfoList))
        present.append(member.userUUID);
    auto *dialog = TBaseForm::Create<TZelmoraSyncAddProjectMembersForm>(this);
    dialog->SetCMProject(FCMProject);
    dialog->SetFilterUserUUIDList(present);
    dialog->PrepareShow();
    // After a cancel this list stays empty and AddProjectMember returns without a request, so the
    // preset rights matter only until an accepted dialog replaces them.
    QStringList userIDs;
    TCMCloudProjectRights rights = CloudProjectRightsWrite;
    if (dialog->ShowModal() == mrOk) {
        for (const STCloudProjectMemberCandidateInfo &candidate : dialog->SelectedCandidateInfoList())
            userIDs.append(candidate.userID);
        rights = dialog->SelectedRights();
    }
    // The selection and the rights are copied out above, because the dialog must not be read after
    // Free.
    dialog->Free();
    AddProjectMember(userIDs, rights);
}

void TZelmoraSyncManageProjectMembersForm::ShowAddMembersPanel()
{
    if (tiAddMembers.isActive() || FMode != fmAdd)
        return;
    btAddMembers->hide();
    // The member rows stay disabled for as long as the panel is open; the last tick of the closing
    // slide enables them again.
    SetMemberRowsEnabled(false);
    tiAddMembers.start();
}

// Call this only with the panel fully open. It does not check the mode itself, and a call on a
// closed panel would shrink the dialog by another 160 unscaled pixels.
void TZelmoraSyncManageProjectMembersForm::HideAddMembersPanel()
{
    if (tiAddMembers.isActive())
        return;
    // Any mode other than fmAdd makes the timer shrink the dialog. The panel's controls are hidden
    // before the first tick so that they are not squeezed during the slide.
    FMode = fmDefault;
    for (QWidget *control : {static_cast<QWidget *>(btApply), static_cast<QWidget *>(FEEMembersInfoBorder),
                             static_cast<QWidget *>(AddMembersLabel), static_cast<QWidget *>(cbRights)})
        control->hide();
    tiAddMembers.start();
}

void TZelmoraSyncManageProjectMembersForm::tiAddMembersTimer()
{
    const int step = ScaleValue(AnimationStep);
    if (FMode == fmAdd) {
        // The order differs by direction. When growing, raising the minimum first could already
        // enlarge the window, and the resize would then add a second step. When shrinking, the
        // minimum must drop first or it would block the smaller height.
        resize(width(), height() + step);
        setMinimumHeight(minimumHeight() + step);
    } else {
        setMinimumHeight(minimumHeight() - step);
        resize(width(), height() - step);
    }
    if (++FAnimationCount < AnimationSteps)
        return;
    // The count goes back to 0 so that the next slide, in either direction, runs its full number
    // of ticks.
    FAnimationCount = 0;
    tiAddMembers.stop();
    if (FMode == fmAdd) {
        cbRights->show();
        btApply->setText(Localization::rsProjAdd);
        btApply->show();
        btApply->setEnabled(true);
        btClose->setText(Localization::rsCancel);
        // Each opening starts with an empty editor; addresses typed before an earlier Escape are
        // gone.
        FEEMembersInfo->Clear();
        FEEMembersInfoBorder->show();
        AddMembersLabel->show();
        if (FEEMembersInfo->isEnabled())
            FEEMembersInfo->setFocus();
    } else {
        btClose->setText(Localization::rsProjClose);
        btAddMembers->show();
        SetMemberRowsEnabled(true);
    }
}

QStringList TZelmoraSyncManageProjectMembersForm::GetInviteUserIDList() const
{
    return SplitInviteText(FEEMembersInfo->EEMemoText());
}

bool TZelmoraSyncManageProjectMembersForm::CheckInviteUserIDList(const QStringList &userIDs)
{
    switch (CheckInviteUserIDs(userIDs)) {
    case TInviteCheck::Accepted: return true;
    case TInviteCheck::InvalidAddress:
        FEEMembersInfo->setFocus();
        ShowWarningMessage(Localization::rsProjInvalidEmail);
        return false;
    case TInviteCheck::TooMany:
        FEEMembersInfo->setFocus();
        ShowWarningMessage(QString(Localization::rsProjTooManyMembers)
                               .replace(QStringLiteral("%s"), QString::number(MaxProjectMembersAddedAtOnce)));
        return false;
    }
    // Reached only by a value outside the three cases, which counts as not accepted.
    return false;
}

void TZelmoraSyncManageProjectMembersForm::AddProjectMember(const QStringList &userIDs, TCMCloudProjectRights rights)
{
    if (userIDs.isEmpty() || !FCMProject)
        return;
    QList<STCloudProjectMemberAddEntry> entries;
    for (const QString &userID : userIDs)
        entries.append({userID, rights});
    // The handle and the UUID are copied into locals on the main thread. Naming the members inside
    // the lambda would capture the form itself and let the worker thread read it.
    void *project = FCMProject->FCCHandle;
    const QString userUUID = FUserUUID;
    SendChange([=]() -> TApplyStep {
        QList<STCloudProjectMemberInfo> added;
        const bool ok = CoreFacade->zelmoraSyncProjectMemberAdd(project, entries, added, nullptr);
        if (ok)
            SortMembers(added, userUUID);
        return [=](TZelmoraSyncManageProjectMembersForm &form) {
            if (ok) {
                ShowMessageWithIcon(QString(Localization::rsProjMembersAdded)
                                        .replace(QStringLiteral("%s"), QString::number(added.size())),
                                    32516);
                // The mode check also covers a panel that was closed while the request ran, which
                // must not be shrunk twice.
                if (form.FMode == fmAdd && form.IsPublicCloud())
                    form.HideAddMembersPanel();
            }
            // This loop runs even when ok is false, so members the cloud did accept still appear
            // in the list.
            for (const STCloudProjectMemberInfo &member : added)
                form.AddMemberInfo(member, true);
        };
    });
}

// ---- Candidates of the completion list

void TZelmoraSyncManageProjectMembersForm::AddCandidateInfo(const QString &userUUID, const QString &userID,
                                                            const QString &avatarImagePath)
{
    // The completion entry starts without a picture; LoadUserAvatarsInCodeComplete sets it later,
    // finding the entry by userID.
    FCandidateInfoList.append({userUUID, userID, QString(), QString(), avatarImagePath});
    if (FCodeCompleteListBox)
        FCodeCompleteListBox->AddCustomItem(userID, nullptr, QPixmap());
}

void TZelmoraSyncManageProjectMembersForm::LoadUserAvatarsInCodeComplete(const QStringList *userUUIDs)
{
    // One load runs at a time, and a call during a running load returns without effect. A null
    // userUUIDs means every candidate.
    if (!FCodeCompleteListBox || FLoadUserAvatarsThreadActive || !FCMCloud || !CoreFacade || !ThreadCenter)
        return;
    FLoadUserAvatarsThreadActive = true;
    // Pictures come only from the core library's avatar cache, by well-formed
    // user UUID; a path the service sent is never opened.
    QHash<QString, QString> paths; // user id -> picture file
    for (const STCloudProjectMemberCandidateInfo &candidate : std::as_const(FCandidateInfoList))
        if ((!userUUIDs || userUUIDs->contains(candidate.userUUID)) && IsWellFormedUUID(candidate.userUUID))
            paths.insert(candidate.userID, CoreFacade->zelmoraSyncObtainUserAvatarImagePathWithUUID(
                                               FCMCloud->FCloudInstanceUUID_Cache, candidate.userUUID));
    const quint32 formID = FormID();
    const int side = ScaleValue(CompletionAvatarSide);
    QPointer<TZelmoraSyncManageProjectMembersForm> self = this;
    ThreadCenter->StartThread([=] {
        for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
            // The file is decoded on the worker as a QImage, because a QPixmap belongs to the main
            // thread.
            const QImage picture(it.value());
            bool stop = false;
            ThreadCenter->Synchronize([&] {
                // The form can go away between two pictures, so this is checked anew for each one,
                // and stop ends the loop early.
                if (!IsFormAlive(formID) || !self) {
                    stop = true;
                    return;
                }
                if (self->FCodeCompleteListBox)
                    self->FCodeCompleteListBox->SetCustomItemImage(it.key(), RoundAvatar(picture, side));
            });
            if (stop)
                break;
        }
        // The flag is cleared on the main thread, where it is also tested and set, so it needs no
        // lock.
        ThreadCenter->Queue([=] {
            if (IsFormAlive(formID) && self)
                self->FLoadUserAvatarsThreadActive = false;
        });
    });
}
