/*
 * Shows a cloud project's members as rows and lets the user change rights, remove or add members,
 * or leave. The first show fetches the members on a worker. FMemberInfoList holds the records and
 * FRows the widgets, matched by index, and UpdateMemberView brings the rows in line with the
 * records. Pending edits live only in the widgets until Apply compares them with the records and
 * sends the differences through SendChange, whose answer changes the records on the main thread.
 * FMode decides whether Apply and Close act on edits, on the invite panel or on neither.
 */
#include "ZelmoraSyncManageProjectMembers.h"


#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "CodeCompletion.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "ApplyEditorOptions.h"
#include "EEMemo.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "PanelButton.h"
#include "ProjectMemberList.h"
#include "ThemeColors.h"
#include "WindowlessPictures.h"
#include "CloudAvatar.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraSyncActivityLogMemberFrame.h"
#include "ZelmoraSyncManageProject.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace libkorInterface;

namespace {

constexpr int ManageMemberAvatarSide = 36;
constexpr int WheelStep = 40;

// The enum value travels as item data, and code reads currentData instead of the index or the
// text, so translations do not matter. The order does matter to PrepareShow, which picks its
// default by index.
void FillRightsCombo(QComboBox *combo)
{
    for (TCMCloudProjectRights rights : {CloudProjectRightsManage, CloudProjectRightsWrite, CloudProjectRightsRead})
        combo->addItem(RightsToText(rights), int(rights));
}

void SelectRights(QComboBox *combo, TCMCloudProjectRights rights)
{
    // findData gives -1 for rights the box does not offer, which leaves it without a selection.
    // Setting the index in code does not emit activated, so filling the rows never runs
    // cbRightsChange.
    combo->setCurrentIndex(combo->findData(int(rights)));
}

} // namespace

TZelmoraSyncManageProjectMembersForm::TZelmoraSyncManageProjectMembersForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog)
{
    resize(ScaleValue(600), ScaleValue(400));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, ScaleValue(12));
    layout->setSpacing(ScaleValue(6));

    MemberFormView = new QScrollArea(this);
    MemberFormView->setObjectName(QStringLiteral("MemberFormView"));
    MemberFormView->setFrameShape(QFrame::NoFrame);
    MemberFormView->setWidgetResizable(true);
    MemberFormView->setFocusPolicy(Qt::StrongFocus);
    FRowHost = new QWidget;
    FRowLayout = new QVBoxLayout(FRowHost);
    FRowLayout->setContentsMargins(ScaleValue(20), ScaleValue(10), ScaleValue(20), 0);
    FRowLayout->setSpacing(0);
    FTotalMemberLabel = new QLabel(FRowHost);
    FTotalMemberLabel->setObjectName(QStringLiteral("FTotalMemberLabel"));
    QFont big = FTotalMemberLabel->font();
    big.setPointSize(13);
    FTotalMemberLabel->setFont(big);
    FTotalMemberLabel->setContentsMargins(0, ScaleValue(5), 0, ScaleValue(15));
    FTotalMemberLabel->hide();
    FRowLayout->addWidget(FTotalMemberLabel);
    FLoadingLabel = new QLabel(FRowHost);
    FLoadingLabel->setObjectName(QStringLiteral("FLoadingLabel"));
    FLoadingLabel->setAlignment(Qt::AlignCenter);
    FLoadingLabel->setWordWrap(true);
    FLoadingLabel->setMinimumHeight(ScaleValue(300));
    FRowLayout->addWidget(FLoadingLabel);
    // The stretch must stay the last item: it keeps the rows at the top, and AddMemberRow inserts
    // each new row just before it.
    FRowLayout->addStretch(1);
    // The dialog and its list lie on the window colour.
    SetControlColor(this, clWindow);
    SetControlColor(FRowHost, clWindow);
    MemberFormView->setWidget(FRowHost);
    // The viewport, not the scroll area, receives the wheel events over the list, so the filter
    // has to sit there.
    MemberFormView->viewport()->installEventFilter(this);
    layout->addWidget(MemberFormView, 1);

    AddMembersLabel = new QLabel(this);
    AddMembersLabel->setContentsMargins(ScaleValue(8), 0, 0, 0);
    layout->addWidget(AddMembersLabel);
    FEEMembersInfoBorder = new QFrame(this);
    FEEMembersInfoBorder->setObjectName(QStringLiteral("FEEMembersInfoBorder"));
    FEEMembersInfoBorder->setFixedHeight(ScaleValue(135));
    auto *borderRow = new QHBoxLayout;
    borderRow->setContentsMargins(ScaleValue(8), 0, ScaleValue(8), 0);
    borderRow->addWidget(FEEMembersInfoBorder);
    layout->addLayout(borderRow);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(ScaleValue(8), 0, ScaleValue(8), 0);
    // The family's buttons: dark, a disabled one keeps its face and a
    // readable caption.
    btAddMembers = new TButton(this);
    btAddMembers->setObjectName(QStringLiteral("btAddMembers"));
    btAddMembers->setFixedWidth(ScaleValue(130));
    cbRights = new QComboBox(this);
    cbRights->setObjectName(QStringLiteral("cbRights"));
    cbRights->setFixedWidth(ScaleValue(150));
    cbRights->installEventFilter(this);
    btApply = new TButton(this);
    btApply->setObjectName(QStringLiteral("btApply"));
    btClose = new TButton(this);
    btClose->setObjectName(QStringLiteral("btClose"));
    for (QPushButton *button : {btApply, btClose})
        button->setFixedSize(ScaleValue(100), ScaleValue(25));
    buttons->addWidget(btAddMembers);
    buttons->addWidget(cbRights);
    buttons->addStretch(1);
    buttons->addWidget(btApply);
    buttons->addWidget(btClose);
    layout->addLayout(buttons);

    btApply->setDefault(true);
    btApply->setAutoDefault(true);
    btClose->setAutoDefault(false);
    // Escape is Close's key, so that it discards pending edits or closes the
    // invite panel as Close does, and closes the dialog only otherwise.
    SetCancelButton(btClose);
    btAddMembers->setAutoDefault(false);
    connect(btApply, &QPushButton::clicked, this, &TZelmoraSyncManageProjectMembersForm::btApplyClick);
    connect(btClose, &QPushButton::clicked, this, &TZelmoraSyncManageProjectMembersForm::btCloseClick);
    connect(btAddMembers, &QPushButton::clicked, this, &TZelmoraSyncManageProjectMembersForm::btAddMembersClick);

    FLoadingTimer.setInterval(500);
    connect(&FLoadingTimer, &QTimer::timeout, this, &TZelmoraSyncManageProjectMembersForm::LoadingTick);
    FProcessingTimer.setInterval(500);
    connect(&FProcessingTimer, &QTimer::timeout, this, &TZelmoraSyncManageProjectMembersForm::ProcessingTick);
    tiAddMembers.setInterval(8);
    connect(&tiAddMembers, &QTimer::timeout, this, &TZelmoraSyncManageProjectMembersForm::tiAddMembersTimer);
    // One label serves the whole dialog. It waits here, hidden, until UpdateMemberView moves it
    // into the row of the member with full rights.
    FOwnerLabel = new QLabel(this);
    FOwnerLabel->hide();
    // Made once from a null image; AvatarOf returns it whenever there is no usable picture.
    FDefaultAvatar = RoundAvatar(QImage(), ManageMemberAvatarSide);
}

void TZelmoraSyncManageProjectMembersForm::FormCreate()
{
    setMinimumSize(size());
    FMode = fmDefault;
    FFormIsInited = false;
    FScrollBoxCanScroll = true;
    FDestroying = false;
    CreateInviteEditor();
    for (QWidget *control : {static_cast<QWidget *>(cbRights), static_cast<QWidget *>(AddMembersLabel),
                             static_cast<QWidget *>(FEEMembersInfoBorder)})
        control->hide();
    SetLocalization();
    // No cloud handle is given here, unlike for the quota notification, so the handler picks the
    // rows concerned by the user UUIDs in the text.
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnZwsUserAvatarsFetched"),
                                        QStringLiteral("ZwsUserAvatarsFetched"), nullptr, nullptr);
}

void TZelmoraSyncManageProjectMembersForm::SetLocalization()
{
    btApply->setText(Localization::rsProjApply);
    btClose->setText(Localization::rsProjClose);
    btAddMembers->setText(Localization::rsProjAddMembers);
    AddMembersLabel->setText(Localization::rsProjAddMembersLabel);
    FLoadingLabel->setText(Localization::rsProjLoading);
    FTotalMemberLabel->clear();
    FOwnerLabel->setText(Localization::rsProjOwner);
}

void TZelmoraSyncManageProjectMembersForm::FormDestroy()
{
    // Timers and observers are shut down before the records are cleared, so no tick or
    // notification works on a half-emptied form. Steps queued by workers have their own checks
    // that the form is alive.
    FDestroying = true;
    FLoadingTimer.stop();
    FProcessingTimer.stop();
    tiAddMembers.stop();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FMemberInfoList.clear();
    FCandidateInfoList.clear();
}

void TZelmoraSyncManageProjectMembersForm::ApplyTheme()
{
    // The base class goes first, so that the colours set below have the last word.
    TBaseForm::ApplyTheme();
    const bool dark = CurrentTheme() == themeDark;
    if (dark) {
        // The list and the invite panel are panels of the dark theme.
        SetControlColor(this, DarkPanelColor);
        SetControlColor(FRowHost, DarkPanelColor);
        for (QLabel *label : {FLoadingLabel, FTotalMemberLabel, FOwnerLabel})
            SetControlFontColor(label, DarkTextColor);
    }
    FEEMembersInfoBorder->setStyleSheet(dark ? QStringLiteral("#FEEMembersInfoBorder { border: 1px solid #707070; }")
                                             : QStringLiteral("#FEEMembersInfoBorder { border: 1px solid palette(mid); }"));
    if (dark)
        ApplyEditorColorsToMemo(FEEMembersInfo);
}

bool TZelmoraSyncManageProjectMembersForm::IsPublicCloud() const
{
    // The cast of a null pointer is null, so a dialog without a cloud counts as not public and
    // opens no invite panel.
    return dynamic_cast<TCMPublicCloud *>(FCMCloud) != nullptr;
}

QString TZelmoraSyncManageProjectMembersForm::ManageCaption() const
{
    const QString name = ReadNameInBracket(FCMProject);
    return name.isEmpty() ? QString(Localization::rsProjManageMembers)
                          : Localization::rsProjManageMembers + QStringLiteral(" - ") + name;
}

void TZelmoraSyncManageProjectMembersForm::PrepareShow()
{
    // A project without a picture of its own, or no project at all, gives -1 and falls back to
    // image 396.
    const int imageIndex = FCMProject ? FCMProject->ImageIndex() : -1;
    setWindowIcon(ImageListIcon16(this, imageIndex == -1 ? 396 : imageIndex));
    if (FCMProject) {
        // The cloud is derived from the project, so the project has to be set before this call. If
        // the cloud is not found, FUserUUID is not filled here and FormActivate loads nothing.
        FCMCloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(FCMProject->CCCloud(), false));
        if (FCMCloud)
            FUserUUID = FCMCloud->FUserUUID_Cache;
    }
    cbRights->clear();
    FillRightsCombo(cbRights);
    // Index 1 is the write right, by the order in which FillRightsCombo adds the entries.
    cbRights->setCurrentIndex(1);
    if (FCMProject) {
        // Until the members load the caption names the project being added to.
        if (const QString name = ReadNameInBracket(FCMProject); !name.isEmpty())
            setWindowTitle(name + QStringLiteral(" - ") + Localization::rsProjAddMembers);
        if (NotificationCenter)
            NotificationCenter->addObserver(this, this, QStringLiteral("OnZelmoraCloudSaveProjectMemberQuotaExceeded"),
                                            QStringLiteral("ZelmoraCloudSaveProjectMemberQuotaExceeded"),
                                            FCMProject->FCCHandle, nullptr);
    }
}

void TZelmoraSyncManageProjectMembersForm::showEvent(QShowEvent *event)
{
    // A show event comes with every showing of the window; FormActivate itself makes sure that the
    // loading starts only once.
    TBaseForm::showEvent(event);
    FormActivate();
}

void TZelmoraSyncManageProjectMembersForm::FormActivate()
{
    if (FFormIsInited)
        return;
    // Set before the check for project and cloud, so a form first shown without them does not load
    // on a later show either. PrepareShow must therefore come before the first show.
    FFormIsInited = true;
    if (!FCMProject || !FCMCloud)
        return;
    const quint32 formID = FormID();
    void *project = FCMProject->FCCHandle;
    const QString userUUID = FUserUUID;
    const bool needFetchCandidate = IsPublicCloud();
    // Started before the session check because CloudSessionReady stops it again when it refuses.
    // UpdateMemberView also reads this timer to tell whether loading is still under way.
    FLoadingTimer.start();
    setWindowTitle(ManageCaption());
    // FinishLoadingMembers enables the controls again. A refused session or a failed member fetch
    // never gets there, so they stay disabled. Apply is also hidden, since nothing is there to
    // apply until EnterEditMode shows it.
    btApply->hide();
    btApply->setEnabled(false);
    btAddMembers->setEnabled(false);
    FEEMembersInfo->setEnabled(false);
    cbRights->setEnabled(false);
    if (!CloudSessionReady())
        return;
    StartFetchingMembers(formID, project, userUUID, needFetchCandidate);
}

// Without a signed-in session, under maintenance or with the session expired
// there is nothing to load: the loading line says why.
bool TZelmoraSyncManageProjectMembersForm::CloudSessionReady()
{
    const QString instance = FCMCloud->FCloudInstanceUUID_Cache;
    // The order counts: a missing library or thread centre ends here, before the calls below use
    // the library without a further check.
    if (!CoreFacade || !ThreadCenter || !CoreFacade->zelmoraSyncIsSignedIn(instance)) {
        FLoadingTimer.stop();
        FLoadingLabel->clear();
        return false;
    }
    if (CoreFacade->zelmoraSyncIsUnderMaintenance(instance)) {
        FLoadingTimer.stop();
        FLoadingLabel->setText(Localization::rsProjMaintenance);
        return false;
    }
    if (CoreFacade->zelmoraSyncIsExpired(instance)) {
        FLoadingTimer.stop();
        FLoadingLabel->setText(Localization::rsProjSessionExpired);
        return false;
    }
    return true;
}

// On a worker: the members, then (on a public cloud, for a member who may
// modify) the candidates; each result goes to the dialog while it exists.
void TZelmoraSyncManageProjectMembersForm::StartFetchingMembers(quint32 formID, void *project, const QString &userUUID,
                                                                 bool needFetchCandidate)
{
    QPointer<TZelmoraSyncManageProjectMembersForm> self = this;
    ThreadCenter->StartThread([=] {
        // The results reach the dialog as up to three queued steps: the members, the candidates,
        // then the end of loading. The rows thus appear before the candidate fetch, which may take
        // longer, has finished.
        QList<STCloudProjectMemberInfo> members;
        const bool fetched = CoreFacade->zelmoraSyncProjectMemberFetchMembersWithInfo(project, members);
        // Worked out from the fetched list because the dialog's own records belong to the main
        // thread and are not filled yet. A user who is not among the members keeps false.
        bool canModify = false;
        if (fetched) {
            for (const STCloudProjectMemberInfo &member : std::as_const(members))
                if (member.userUUID == userUUID)
                    canModify = CoreFacade->zelmoraSyncProjectMemberCanModifyMember(member.rights);
            SortMembers(members, userUUID);
        }
        ThreadCenter->Queue([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            self->ShowFetchedMembers(fetched, members);
        });
        // The failure text has been queued above; returning here skips the end step, so the
        // controls stay shut and the text stays visible.
        if (!fetched)
            return;
        if (needFetchCandidate && canModify)
            FetchCandidates(formID, self, project);
        // Queued last because it needs the members in place to decide what the user may do; it
        // relies on queued steps running in their order.
        ThreadCenter->Queue([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            self->FinishLoadingMembers();
        });
    });
}

void TZelmoraSyncManageProjectMembersForm::ShowFetchedMembers(bool fetched, const QList<STCloudProjectMemberInfo> &members)
{
    if (!fetched) {
        FLoadingTimer.stop();
        FLoadingLabel->setText(Localization::rsProjFetchMembersFailed);
        return;
    }
    for (const STCloudProjectMemberInfo &member : members)
        AddMemberInfo(member, true);
    // The loading timer is still running here, so this update leaves the add button alone and
    // FinishLoadingMembers settles it.
    UpdateMemberView();
}

// On the worker: the cached candidates in natural order of their IDs.
void TZelmoraSyncManageProjectMembersForm::FetchCandidates(quint32 formID,
                                                            const QPointer<TZelmoraSyncManageProjectMembersForm> &self,
                                                            void *project)
{
    QList<STCloudProjectMemberCandidateInfo> candidates;
    const bool ok = CoreFacade->zelmoraSyncProjectMemberFetchCandidatesCached(project, 500, candidates);
    // The sort runs here to keep it off the main thread. Natural order puts user2 before user10,
    // where a plain comparison would do the reverse; equal IDs keep the order they came in.
    if (ok)
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const STCloudProjectMemberCandidateInfo &a, const STCloudProjectMemberCandidateInfo &b) {
                             return NaturalCompareStr(a.userID, b.userID) < 0;
                         });
    // A failed fetch is handed over too, so that ShowCandidates can empty the earlier lists.
    ThreadCenter->Queue([=] {
        if (!IsFormAlive(formID) || !self)
            return;
        self->ShowCandidates(ok, candidates);
    });
}

void TZelmoraSyncManageProjectMembersForm::ShowCandidates(bool ok, const QList<STCloudProjectMemberCandidateInfo> &candidates)
{
    // The records and the completion box are emptied together, before the result is looked at, so
    // neither can keep entries that the other has lost.
    FCandidateInfoList.clear();
    if (FCodeCompleteListBox)
        FCodeCompleteListBox->ItemListClearAndFreeAll();
    if (!ok)
        return;
    for (const STCloudProjectMemberCandidateInfo &candidate : candidates)
        AddCandidateInfo(candidate.userUUID, candidate.userID, candidate.avatarImagePath);
    LoadUserAvatarsInCodeComplete(nullptr);
}

// The members are in: the controls open, and a pending add goes on.
void TZelmoraSyncManageProjectMembersForm::FinishLoadingMembers()
{
    // Must come before the check of a pending add below, which reads the button's state as the
    // answer to whether the user may add members.
    btAddMembers->setEnabled(CanModifyMembers());
    btApply->setEnabled(true);
    FEEMembersInfo->setEnabled(true);
    cbRights->setEnabled(true);
    if (FMode == fmLoadingThenAdd) {
        if (!btAddMembers->isEnabled()) {
            // Without the right to modify, the pending add is dropped and the dialog simply shows
            // the list.
            FMode = fmDefault;
        } else if (IsPublicCloud()) {
            FMode = fmAdd;
            ShowAddMembersPanel();
        } else {
            ShowAddProjectMembersDialog();
        }
    }
    FLoadingTimer.stop();
    FLoadingLabel->hide();
}

void TZelmoraSyncManageProjectMembersForm::LoadingTick()
{
    // The counter only grows and its remainder sets the full stops: 0, 1, 2, 3, then 4 % 4 gives
    // none again.
    FLoadingLabel->setText(Localization::rsProjLoading + QString(FLoadingDotLength % 4, QLatin1Char('.')));
    ++FLoadingDotLength;
}

// ---- The member records

int TZelmoraSyncManageProjectMembersForm::FindMemberInfo(const QString &userUUID) const
{
    // An empty UUID finds nothing, so an unknown own user is never matched with a record that has
    // no UUID.
    if (userUUID.isEmpty())
        return -1;
    for (int i = 0; i < FMemberInfoList.size(); ++i)
        if (FMemberInfoList[i].userUUID == userUUID)
            return i;
    return -1;
}

void TZelmoraSyncManageProjectMembersForm::AddMemberInfo(const STCloudProjectMemberInfo &record, bool ordered)
{
    PlaceMemberInfo(FMemberInfoList, record, ordered);
}

bool TZelmoraSyncManageProjectMembersForm::CanModifyMembers() const
{
    // The answer comes from the user's own record. Before the members are loaded, or once the user
    // is no longer among them, it is false.
    const int own = FindMemberInfo(FUserUUID);
    return own >= 0 && CoreFacade && CoreFacade->zelmoraSyncProjectMemberCanModifyMember(FMemberInfoList[own].rights);
}

QPixmap TZelmoraSyncManageProjectMembersForm::AvatarOf(const STCloudProjectMemberInfo &record) const
{
    // Only the core library's avatar cache is read; a path the service sent
    // is never opened.
    if (!CoreFacade || !FCMCloud || !IsWellFormedUUID(record.userUUID))
        return FDefaultAvatar;
    const QString path =
        CoreFacade->zelmoraSyncObtainUserAvatarImagePathWithUUID(FCMCloud->FCloudInstanceUUID_Cache, record.userUUID);
    // A missing or unreadable file gives a null image, which leads to the default avatar without
    // an error.
    const QImage picture(path);
    return picture.isNull() ? FDefaultAvatar : RoundAvatar(picture, ManageMemberAvatarSide);
}

// ---- Rows

void TZelmoraSyncManageProjectMembersForm::BeginUpdateView()
{
    // Brackets may nest, and only the outermost one freezes the view and notes the scroll
    // position. When UpdateMemberView adds a row the count goes 1, 2, 1, and the view thaws only
    // at 0.
    if (FUpdateViewCount++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        MemberFormView->setUpdatesEnabled(false);
        FUpdateViewVScrollBarPos = MemberFormView->verticalScrollBar()->value();
    }
}

void TZelmoraSyncManageProjectMembersForm::EndUpdateView()
{
    if (FUpdateViewCount == 0)
        return;
    if (--FUpdateViewCount == 0) {
        // The size is settled before the position is put back, because a scroll bar clamps its
        // value to the current range. Painting starts again only afterwards, so the jump is not
        // seen.
        FRowHost->adjustSize();
        MemberFormView->verticalScrollBar()->setValue(FUpdateViewVScrollBarPos);
        MemberFormView->setUpdatesEnabled(true);
        MemberFormView->update();
        QApplication::restoreOverrideCursor();
    }
}

void TZelmoraSyncManageProjectMembersForm::AddMemberRow()
{
    BeginUpdateView();
    // Index 0 is built differently: no separator, only the full right in its box, and a disabled
    // remove button. The records must therefore keep the member with full rights first.
    const int index = int(FRows.size());
    const bool dark = CurrentTheme() == themeDark;
    TMemberRow row;
    // A frame, so that the dark theme paints it as a panel.
    row.panel = new QFrame(FRowHost);
    auto *outer = new QVBoxLayout(row.panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (index > 0) {
        row.separator = new QFrame(row.panel);
        row.separator->setFixedHeight(1);
        outer->addSpacing(ScaleValue(10));
        outer->addWidget(row.separator);
        outer->addSpacing(ScaleValue(10));
    }
    // Avatar, 15 to the texts, 10 to the rights box, 10 to the remove
    // button at the right edge.
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    row.avatar = new QLabel(row.panel);
    row.avatar->setFixedSize(ScaleValue(ManageMemberAvatarSide), ScaleValue(ManageMemberAvatarSide));
    row.avatar->setScaledContents(true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    row.name = new QLabel(row.panel);
    QFont nameFont = row.name->font();
    nameFont.setPointSize(12);
    row.name->setFont(nameFont);
    row.name->setTextFormat(Qt::PlainText);
    row.userID = new QLabel(row.panel);
    row.userID->setTextFormat(Qt::PlainText);
    texts->addWidget(row.name);
    texts->addStretch(1);
    texts->addWidget(row.userID);
    row.rights = new QComboBox(row.panel);
    row.rights->setFixedWidth(ScaleValue(150));
    // StrongFocus, unlike WheelFocus, does not let the wheel give the box the focus while the user
    // scrolls the list.
    row.rights->setFocusPolicy(Qt::StrongFocus);
    row.rights->installEventFilter(this);
    if (index == 0)
        row.rights->addItem(QString(), int(CloudProjectRightsFull));
    else
        FillRightsCombo(row.rights);
    row.rights->setCurrentIndex(0);
    // The handlers capture the control and not the row number; RowOf looks the number up when the
    // user acts. The activated signal comes only from the user's choice, not from setCurrentIndex.
    QComboBox *combo = row.rights;
    connect(row.rights, &QComboBox::activated, this, [this, combo] { cbRightsChange(combo); });
    row.remove = new TPanelButton(row.panel);
    row.remove->SetPanelButtonType(pbtClose);
    row.remove->setFixedSize(ScaleValue(16), ScaleValue(16));
    row.remove->setFocusPolicy(Qt::StrongFocus);
    // The light pictures would stand faint on the dark list: there their
    // dark-theme twins, one index on.
    const int twin = dark ? 1 : 0;
    row.remove->SetButtonBitmap(DefaultImageList16x16(), 711 + twin);
    row.remove->SetButtonBitmapHot(DefaultImageList16x16(), 715 + twin);
    row.remove->SetButtonBitmapDown(DefaultImageList16x16(), 713 + twin);
    TPanelButton *button = row.remove;
    row.remove->OnButtonUp = [this, button](QObject *) { btRemoveClick(button); };
    if (index == 0)
        row.remove->setEnabled(false);
    line->addWidget(row.avatar);
    line->addSpacing(ScaleValue(15));
    line->addLayout(texts, 1);
    line->addSpacing(ScaleValue(10));
    line->addWidget(row.rights);
    line->addSpacing(ScaleValue(10));
    line->addWidget(row.remove);
    outer->addLayout(line);
    if (dark)
        ApplyDarkThemeToControl(row.panel);
    // These two colours are set after the dark theme has gone over the panel, so that they are not
    // painted over.
    SetControlFontColor(row.userID, dark ? TColor(0xB0B0B0) : clGrayText);
    if (row.separator)
        SetControlColor(row.separator, dark ? DarkSeparatorColor : TColor(0xECECEC));
    // Above the stretch at the end of the list.
    FRowLayout->insertWidget(FRowLayout->count() - 1, row.panel);
    FRows.append(row);
    EndUpdateView();
}

void TZelmoraSyncManageProjectMembersForm::DeleteLastMemberRow()
{
    if (FRows.isEmpty())
        return;
    BeginUpdateView();
    TMemberRow row = FRows.takeLast();
    // The shared owner label is moved out first: deleting the panel deletes its children, and
    // FOwnerLabel would be left pointing at a destroyed label.
    if (FOwnerLabel->parent() == row.panel) {
        FOwnerLabel->hide();
        FOwnerLabel->setParent(this);
    }
    delete row.panel;
    EndUpdateView();
}

void TZelmoraSyncManageProjectMembersForm::UpdateMemberView()
{
    if (!FCMProject)
        return;
    BeginUpdateView();
    // Ending edit mode is also how pending edits are discarded, since the loop below refills the
    // rows from the records. The invite mode is left as it is.
    if (FMode == fmEdit) {
        FMode = fmDefault;
        btApply->hide();
        btClose->setText(Localization::rsProjClose);
    }
    // The user's own rights may have changed with the list (after a change
    // sent, the processing state puts back what was enabled before it): who
    // may no longer modify the members cannot invite either. While the list
    // is still loading, its end decides.
    if (!FLoadingTimer.isActive())
        btAddMembers->setEnabled(CanModifyMembers());
    // Only the number of rows is matched here. If the second of five records has gone, it is the
    // last row that is deleted, and the loop below writes the shifted records into the remaining
    // four.
    while (FRows.size() < FMemberInfoList.size())
        AddMemberRow();
    while (FRows.size() > FMemberInfoList.size())
        DeleteLastMemberRow();
    const int count = int(FMemberInfoList.size());
    FTotalMemberLabel->setText(QString(count < 2 ? Localization::rsProjMemberCount : Localization::rsProjMembersCount)
                                   .replace(QStringLiteral("%s"), QString::number(count)));
    FTotalMemberLabel->show();
    const bool canModify = CanModifyMembers();
    for (int i = 0; i < count; ++i) {
        const STCloudProjectMemberInfo &record = FMemberInfoList[i];
        const TMemberRow &row = FRows[i];
        row.avatar->setPixmap(AvatarOf(record));
        // Enabling the labels and clearing the check below undo the marks that btRemoveClick
        // leaves on a row.
        row.avatar->setEnabled(true);
        QString name = record.firstName + QLatin1Char(' ') + record.lastName;
        // Missing details win over a missing registration: the flag for registration is only
        // looked at once the user's details have been fetched.
        if (!record.isUserInfoFetched)
            name = QStringLiteral("(") + Localization::rsProjUnknown + QStringLiteral(")");
        else if (!record.isRegistered)
            name = QStringLiteral("(") + Localization::rsProjInvitingUnregistered + QStringLiteral("...)");
        row.name->setText(name);
        row.name->setEnabled(true);
        row.userID->setText(record.isUserInfoFetched ? record.userID : record.userUUID);
        row.userID->setEnabled(true);
        SelectRights(row.rights, record.rights);
        row.remove->SetChecked(false);
        if (record.rights == CloudProjectRightsFull) {
            row.rights->setEnabled(false);
            row.rights->hide();
            // The label takes the place and the width of the hidden rights box. The check avoids
            // inserting it again when it already sits in this row.
            if (FOwnerLabel->parent() != row.panel) {
                FOwnerLabel->setParent(row.panel);
                // The line with the controls is the last item of the panel's layout: item 0 in the
                // first row, and item 3 in the others, after two spacings and the separator.
                if (auto *line = qobject_cast<QHBoxLayout *>(row.panel->layout()->itemAt(row.panel->layout()->count() - 1)->layout()))
                    line->insertWidget(line->indexOf(row.rights), FOwnerLabel);
            }
            FOwnerLabel->setFixedWidth(ScaleValue(150));
            FOwnerLabel->setAlignment(Qt::AlignCenter);
            FOwnerLabel->show();
            // Nobody removes the owner: the button is there, disabled.
            row.remove->setEnabled(false);
            row.remove->show();
        } else {
            row.rights->show();
            row.rights->setEnabled(canModify);
            row.remove->setEnabled(MayRemove(record));
            row.remove->show();
        }
    }
    // While the invite panel is open (a failed add leaves it open) the rows
    // stay locked.
    if (FMode == fmAdd)
        SetMemberRowsEnabled(false);
    EndUpdateView();
    if (MemberFormView->isVisible() && MemberFormView->isEnabled())
        MemberFormView->setFocus();
}

// A null list means that the avatars of all rows are reloaded; otherwise only the rows of the
// named users are.
void TZelmoraSyncManageProjectMembersForm::UpdateMemberAvatars(const QStringList *userUUIDs)
{
    BeginUpdateView();
    // Both sizes bound the loop because records and rows can differ in number until the next
    // UpdateMemberView.
    for (int i = 0; i < FRows.size() && i < FMemberInfoList.size(); ++i)
        if (!userUUIDs || userUUIDs->contains(FMemberInfoList[i].userUUID))
            FRows[i].avatar->setPixmap(AvatarOf(FMemberInfoList[i]));
    EndUpdateView();
}

void TZelmoraSyncManageProjectMembersForm::SetMemberRowsEnabled(bool enabled)
{
    // The user's rights are asked again, so unlocking the rows never opens more than
    // UpdateMemberView would. The loop starts at 1 because the first row, the owner's, has nothing
    // to unlock.
    const bool canModify = CanModifyMembers();
    for (int i = 1; i < FRows.size(); ++i) {
        FRows[i].rights->setEnabled(enabled && canModify);
        FRows[i].remove->setEnabled(enabled && i < FMemberInfoList.size() && MayRemove(FMemberInfoList[i]));
    }
}

bool TZelmoraSyncManageProjectMembersForm::MayRemove(const STCloudProjectMemberInfo &record) const
{
    // Others are removed by who may modify the members; everyone may leave.
    const bool own = !FUserUUID.isEmpty() && record.userUUID == FUserUUID;
    // A user who may not modify the members thus finds an active button in their own row only, and
    // the member with full rights finds none.
    return record.rights != CloudProjectRightsFull && (own || CanModifyMembers());
}

int TZelmoraSyncManageProjectMembersForm::RowOf(QObject *control) const
{
    // Takes either control of a row. Other objects give -1, and eventFilter uses that to tell the
    // boxes in the rows from cbRights.
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].rights == control || FRows[i].remove == control)
            return i;
    return -1;
}

// ---- Editing

void TZelmoraSyncManageProjectMembersForm::EnterEditMode()
{
    FMode = fmEdit;
    // Members cannot be added while edits are pending; UpdateMemberView, reached by Cancel or
    // after Apply, decides about the button again.
    btAddMembers->setEnabled(false);
    btApply->setText(Localization::rsProjApply);
    btApply->show();
    btApply->setEnabled(true);
    btClose->setText(Localization::rsCancel);
}

void TZelmoraSyncManageProjectMembersForm::cbRightsChange(QComboBox *sender)
{
    const int row = RowOf(sender);
    if (row < 0 || row >= FMemberInfoList.size())
        return;
    const auto rights = TCMCloudProjectRights(sender->currentData().toInt());
    const STCloudProjectMemberInfo &record = FMemberInfoList[row];
    // Choosing the recorded right again does not start edit mode. If other edits already did, the
    // mode stays, and Apply finds no difference for this row.
    if (rights == record.rights)
        return;
    // A change to the user's own rights does not wait for Apply: after confirmation it is sent at
    // once, and a refusal puts the box back to the recorded right.
    if (!FUserUUID.isEmpty() && record.userUUID == FUserUUID) {
        if (ConfirmWarning(Localization::rsProjConfirmChange, Localization::rsProjChange,
                           Localization::rsProjConfirmChangeRights, false) == mrOk)
            UpdateOwnRights(rights);
        else
            SelectRights(sender, record.rights);
        return;
    }
    if (FMode != fmEdit)
        EnterEditMode();
}

void TZelmoraSyncManageProjectMembersForm::btRemoveClick(TPanelButton *sender)
{
    const int row = RowOf(sender);
    if (row < 0 || row >= FMemberInfoList.size())
        return;
    // On the user's own row the button means leaving the project. It is unchecked before the
    // question, so the row does not stay marked if the answer is no.
    if (!FUserUUID.isEmpty() && FMemberInfoList[row].userUUID == FUserUUID) {
        sender->SetChecked(false);
        if (ConfirmWarning(Localization::rsProjConfirmQuit, Localization::rsProjQuit,
                           Localization::rsProjConfirmQuitProject, false) == mrOk)
            QuitProject();
        return;
    }
    // Marked until the view is updated (Cancel, or after Apply).
    const TMemberRow &marked = FRows[row];
    // The list takes the focus before the button is disabled: a focused
    // control that is disabled hands its focus to the next row, and the list
    // would scroll to show it, under the user's mouse.
    MemberFormView->setFocus();
    // The check mark is the only record of the removal until Apply, when GetRemoveUserUUIDList
    // reads it. The button is disabled with the rest of the row, so a single mark cannot be taken
    // back; Cancel drops them together.
    marked.remove->SetChecked(true);
    marked.remove->setEnabled(false);
    marked.avatar->setPixmap(QPixmap::fromImage(LightenImage(marked.avatar->pixmap().toImage())));
    marked.name->setEnabled(false);
    marked.userID->setEnabled(false);
    marked.rights->setEnabled(false);
    if (FMode != fmEdit)
        EnterEditMode();
}

QList<STCloudProjectMemberUpdateEntry> TZelmoraSyncManageProjectMembersForm::GetMemberUpdateEntryList() const
{
    QList<STCloudProjectMemberUpdateEntry> entries;
    for (int i = 0; i < FRows.size() && i < FMemberInfoList.size(); ++i) {
        const STCloudProjectMemberInfo &record = FMemberInfoList[i];
        // A member without details shows the UUID: it takes no part.
        if (FRows[i].userID->text() != record.userID)
            continue;
        const auto rights = TCMCloudProjectRights(FRows[i].rights->currentData().toInt());
        // A row recorded with the write right whose box now says read gives one entry. If the same
        // row is marked for removal it gives none, since the removal list covers it.
        if (rights != record.rights && record.rights != CloudProjectRightsFull && !FRows[i].remove->Checked())
            entries.append({record.userUUID, rights});
    }
    return entries;
}

QStringList TZelmoraSyncManageProjectMembersForm::GetRemoveUserUUIDList() const
{
    QStringList uuids;
    for (int i = 0; i < FRows.size() && i < FMemberInfoList.size(); ++i) {
        const STCloudProjectMemberInfo &record = FMemberInfoList[i];
        // The user's own row never turns up here, because btRemoveClick clears its check and
        // leaves by QuitProject.
        if (FRows[i].userID->text() == record.userID && FRows[i].remove->Checked() &&
            record.rights != CloudProjectRightsFull)
            uuids.append(record.userUUID);
    }
    return uuids;
}

void TZelmoraSyncManageProjectMembersForm::btApplyClick()
{
    // In invite mode the button sends the typed user IDs with the one right in cbRights, and
    // nothing if the check of the IDs fails. Outside the two modes it does nothing.
    if (FMode == fmAdd) {
        const QStringList userIDs = GetInviteUserIDList();
        if (IsPublicCloud() && CheckInviteUserIDList(userIDs))
            AddProjectMember(userIDs, TCMCloudProjectRights(cbRights->currentData().toInt()));
        return;
    }
    if (FMode == fmEdit)
        UpdateAndRemoveProjectMember(GetMemberUpdateEntryList(), GetRemoveUserUUIDList());
}

// Runs work on a worker and the function it returns on the main thread. work must keep to its
// captured copies and not touch the dialog; changes to the records belong in the returned
// function, which receives the form.
void TZelmoraSyncManageProjectMembersForm::SendChange(std::function<TApplyStep()> work)
{
    if (!ThreadCenter || !CoreFacade)
        return;
    const quint32 formID = FormID();
    QPointer<TZelmoraSyncManageProjectMembersForm> self = this;
    BeginProcessing();
    ThreadCenter->StartThread([=] {
        const TApplyStep apply = work();
        ThreadCenter->Queue([=] {
            // If the dialog has gone the answer is dropped, though the call to the cloud has
            // already been made.
            if (!IsFormAlive(formID) || !self)
                return;
            apply(*self);
            // EndProcessing first restores the control states from before the call;
            // UpdateMemberView then corrects them from the changed records. The other way round,
            // the old states would win.
            self->EndProcessing();
            self->UpdateMemberView();
        });
    });
}

void TZelmoraSyncManageProjectMembersForm::UpdateAndRemoveProjectMember(
    const QList<STCloudProjectMemberUpdateEntry> &updates, const QStringList &removals)
{
    const bool needUpdate = !updates.isEmpty();
    const bool needRemove = !removals.isEmpty();
    if ((!needUpdate && !needRemove) || !FCMProject)
        return;
    void *project = FCMProject->FCCHandle;
    SendChange([=]() -> TApplyStep {
        // Both calls are made, whatever the first answers.
        QList<STCloudProjectMemberUpdateEntry> updated;
        QStringList removed;
        if (needUpdate)
            CoreFacade->zelmoraSyncProjectMemberUpdate(project, updates, &updated, nullptr);
        if (needRemove)
            CoreFacade->zelmoraSyncProjectMemberRemove(project, removals, &removed, nullptr);
        return [=](TZelmoraSyncManageProjectMembersForm &form) {
            // Only what the cloud took is applied.
            for (const STCloudProjectMemberUpdateEntry &entry : updated)
                if (const int at = form.FindMemberInfo(entry.userUUID); at >= 0)
                    form.FMemberInfoList[at].rights = entry.rights;
            // Each index is looked up afresh, because a removal shifts those behind it: once
            // record 2 is gone, the former record 3 is record 2.
            for (const QString &uuid : removed)
                if (const int at = form.FindMemberInfo(uuid); at >= 0)
                    form.FMemberInfoList.removeAt(at);
        };
    });
}

void TZelmoraSyncManageProjectMembersForm::UpdateOwnRights(TCMCloudProjectRights rights)
{
    const int own = FindMemberInfo(FUserUUID);
    if (own < 0 || FMemberInfoList[own].rights == rights || !FCMProject)
        return;
    const QList<STCloudProjectMemberUpdateEntry> entries{{FMemberInfoList[own].userUUID, rights}};
    void *project = FCMProject->FCCHandle;
    const QString userUUID = FUserUUID;
    SendChange([=]() -> TApplyStep {
        const bool ok = CoreFacade->zelmoraSyncProjectMemberUpdate(project, entries, nullptr, nullptr);
        return [=](TZelmoraSyncManageProjectMembersForm &form) {
            // The position is looked up again instead of reusing own, since the call ran in
            // between. A refused change leaves the record alone, and the following view update
            // puts the box back.
            if (const int at = form.FindMemberInfo(userUUID); ok && at >= 0)
                form.FMemberInfoList[at].rights = rights;
        };
    });
}

void TZelmoraSyncManageProjectMembersForm::QuitProject()
{
    if (!FCMProject)
        return;
    void *project = FCMProject->FCCHandle;
    SendChange([=]() -> TApplyStep {
        const bool ok = CoreFacade->zelmoraSyncProjectQuit(project, nullptr);
        return [ok](TZelmoraSyncManageProjectMembersForm &form) {
            // The close is queued because SendChange still uses the form after this step, to end
            // the processing state and update the view. A failed call leaves the dialog open.
            if (ok)
                QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
        };
    });
}

void TZelmoraSyncManageProjectMembersForm::btCloseClick()
{
    // In edit mode the button reads Cancel, and refilling the rows from the unchanged records is
    // all that undoing takes, as nothing has been sent yet.
    if (FMode == fmEdit)
        UpdateMemberView();
    else if (FMode == fmAdd && IsPublicCloud())
        HideAddMembersPanel();
    else
        SetModalResult(mrCancel);
}

// ---- Processing

// Disabling and enabling the controls moves the focus from row to row; the
// view bracket keeps the list where the user scrolled it.
void TZelmoraSyncManageProjectMembersForm::BeginProcessing()
{
    BeginUpdateView();
    DisableUI();
    EndUpdateView();
    FProcessingTimer.start();
}

void TZelmoraSyncManageProjectMembersForm::EndProcessing()
{
    // The timer stops before the caption is restored, so that no later tick writes the progress
    // text over it; the loop count starts from none at the next call.
    FProcessingTimer.stop();
    FProcessingTimerLoop = 0;
    setWindowTitle(ManageCaption());
    BeginUpdateView();
    EnableUI();
    EndUpdateView();
}

void TZelmoraSyncManageProjectMembersForm::ProcessingTick()
{
    // The caption is built anew from ManageCaption at each tick, so the full stops never pile up:
    // the ticks show 0, 1, 2, 3 and then 0 again.
    setWindowTitle(ManageCaption() + QStringLiteral(" - ") + Localization::rsProjProcessing +
                   QString(FProcessingTimerLoop % 4, QLatin1Char('.')));
    ++FProcessingTimerLoop;
}

// ---- The mouse wheel never changes a rights box: over the list it scrolls
// 40 pixels a notch, or nothing while a rights box has the focus; elsewhere
// in the dialog it does nothing.

bool TZelmoraSyncManageProjectMembersForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        const bool rowCombo = qobject_cast<QComboBox *>(watched) && RowOf(watched) >= 0;
        if (rowCombo || watched == MemberFormView->viewport()) {
            // The window's focus, not focus events, which an inactive
            // window does not get.
            QWidget *focused = focusWidget();
            FScrollBoxCanScroll = !(qobject_cast<QComboBox *>(focused) && RowOf(focused) >= 0);
            if (FScrollBoxCanScroll) {
                const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
                QScrollBar *bar = MemberFormView->verticalScrollBar();
                // A negative delta means the wheel was turned towards the user: -120 moves the bar
                // 40 down the list and +120 moves it 40 up. The bar itself stops at its ends.
                bar->setValue(bar->value() + (delta < 0 ? WheelStep : -WheelStep));
            }
            // The event is consumed even when nothing scrolls; passed on, it would reach the
            // rights box and change its value.
            return true;
        }
        if (watched == cbRights)
            return true;
    }
    return TBaseForm::eventFilter(watched, event);
}

// ---- Notifications

void TZelmoraSyncManageProjectMembersForm::OnZwsUserAvatarsFetched(QObject *, const QString &, void *,
                                                                   void *ccUserInfo, void *)
{
    // The text is parsed in the queued step, on the main thread, and the same UUIDs then refresh
    // both places that show avatars: the rows and the completion list.
    QueueNotificationText(this, ccUserInfo, [this](const QString &json) {
        const QStringList uuids = ParseUserUUIDs(json);
        UpdateMemberAvatars(&uuids);
        LoadUserAvatarsInCodeComplete(&uuids);
    });
}

void TZelmoraSyncManageProjectMembersForm::OnZelmoraCloudSaveProjectMemberQuotaExceeded(QObject *, const QString &,
                                                                                       void *, void *ccUserInfo,
                                                                                       void *)
{
    QueueNotificationText(this, ccUserInfo, [this](const QString &text) {
        if (FCMCloud)
            ShowCloudQuotaMessage(text);
    });
}
