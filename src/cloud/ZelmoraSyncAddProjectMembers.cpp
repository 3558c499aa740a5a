#include "ZelmoraSyncAddProjectMembers.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ProjectMemberList.h"
#include "ThemeColors.h"
#include "CloudAvatar.h"
#include "VTFilterFrame.h"
#include "ZelmoraSyncManageProject.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

constexpr int AddMemberAvatarSide = 36;
constexpr int RowHeight = 56;
constexpr int IndexRole = Qt::UserRole + 1;

QString FullName(const STCloudProjectMemberCandidateInfo &candidate)
{
    return candidate.firstName.isEmpty() ? candidate.lastName : candidate.firstName + QLatin1Char(' ') + candidate.lastName;
}

// A candidate's row: the round avatar, the name above and the login id
// below, a line between rows.
class TCandidateDelegate : public QStyledItemDelegate
{
public:
    TCandidateDelegate(const QList<STCloudProjectMemberCandidateInfo> &candidates, const QList<QPixmap> &avatars,
                       QObject *parent)
        : QStyledItemDelegate(parent), FCandidates(candidates), FAvatars(avatars)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        plain.text.clear();
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index); // the check box
        const int at = index.data(IndexRole).toInt();
        if (at < 0 || at >= FCandidates.size())
            return;
        const STCloudProjectMemberCandidateInfo &candidate = FCandidates[at];
        const bool dark = AppDarkMode();
        painter->save();
        if (index.row() > 0) {
            painter->setPen(dark ? QColor(80, 80, 80) : QColor(236, 236, 236));
            painter->drawLine(option.rect.left() + 12, option.rect.top(), option.rect.right() - 12, option.rect.top());
        }
        const int left = option.rect.left() + 32;
        const QRect avatar(left, option.rect.center().y() - AddMemberAvatarSide / 2, AddMemberAvatarSide, AddMemberAvatarSide);
        if (at < FAvatars.size())
            painter->drawPixmap(avatar, FAvatars[at]);
        const int textLeft = avatar.right() + 15;
        const QRect upper(textLeft, option.rect.top(), option.rect.right() - textLeft, option.rect.height() / 2);
        const QRect lower(textLeft, upper.bottom() + 1, upper.width(), option.rect.height() - upper.height());
        QFont font = option.font;
        font.setPointSize(12);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(upper, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(FullName(candidate), Qt::ElideRight, upper.width()));
        painter->setFont(option.font);
        painter->setPen(dark ? QColor(176, 176, 176) : option.palette.color(QPalette::PlaceholderText));
        painter->drawText(lower, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(candidate.userID, Qt::ElideRight, lower.width()));
        painter->restore();
    }

private:
    const QList<STCloudProjectMemberCandidateInfo> &FCandidates;
    const QList<QPixmap> &FAvatars;
};

} // namespace

TZelmoraSyncAddProjectMembersForm::TZelmoraSyncAddProjectMembersForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    resize(ScaleValue(480), ScaleValue(360));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(ScaleValue(6), ScaleValue(8), ScaleValue(6), ScaleValue(8));
    laSelected = new QLabel(this);
    laSelected->setObjectName(QStringLiteral("laSelected"));
    layout->addWidget(laSelected);
    // The panel's own colour, showing in its 1-pixel margin, frames the list.
    plCandidate = new QWidget(this);
    plCandidate->setObjectName(QStringLiteral("plCandidate"));
    SetControlColor(plCandidate, clActiveBorder);
    auto *frame = plCandidate;
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->setSpacing(0);
    laCandidateLoading = new QLabel(frame);
    laCandidateLoading->setAlignment(Qt::AlignCenter);
    laCandidateLoading->setAutoFillBackground(true);
    vtCandidate = new TVTFilterFrame(frame);
    vtCandidate->VTree->setHeaderHidden(true);
    vtCandidate->VTree->setFrameShape(QFrame::NoFrame);
    // Rows are chosen by their check boxes; a selection is never shown.
    vtCandidate->VTree->setSelectionMode(QAbstractItemView::NoSelection);
    vtCandidate->VTree->setRootIsDecorated(false);
    vtCandidate->VTree->setIndentation(ScaleValue(12));
    vtCandidate->VTree->setItemDelegate(new TCandidateDelegate(FCandidateInfoList, FCandidateAvatarList, this));
    vtCandidate->VTree->setContextMenuPolicy(Qt::CustomContextMenu);
    vtCandidate->VTree->installEventFilter(this);
    frameLayout->addWidget(laCandidateLoading, 1);
    frameLayout->addWidget(vtCandidate, 1);
    layout->addWidget(frame, 1);
    auto *buttons = new QHBoxLayout;
    cbRights = new QComboBox(this);
    cbRights->setFixedWidth(ScaleValue(150));
    btAdd = new QPushButton(this);
    btCancel = new QPushButton(this);
    for (QPushButton *button : {btAdd, btCancel})
        button->setFixedSize(ScaleValue(100), ScaleValue(25));
    btAdd->setDefault(true);
    buttons->addWidget(cbRights);
    buttons->addStretch(1);
    buttons->addWidget(btAdd);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    PopupMenuCandidate = new QMenu(this);
    connect(btAdd, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(vtCandidate->VTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuCandidate->popup(vtCandidate->VTree->viewport()->mapToGlobal(at)); });
    // A click on a row outside its check box toggles it.
    connect(vtCandidate->VTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QPoint at = vtCandidate->VTree->viewport()->mapFromGlobal(QCursor::pos());
        if (vtCandidate->VTree->visualItemRect(item).contains(at) && at.x() < ScaleValue(28))
            return; // the check box itself
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(vtCandidate->VTree, &QTreeWidget::itemChanged, this, [this] { UpdateSelectedLabel(); });
    vtCandidate->OnTextFilterQueryVisible = [this](TVTFilterFrame *, QTreeWidgetItem *node, QString &filter) {
        const int at = node->data(0, IndexRole).toInt();
        if (at < 0 || at >= FCandidateInfoList.size())
            return tvfNotVisible;
        const STCloudProjectMemberCandidateInfo &candidate = FCandidateInfoList[at];
        const bool visible = filter.isEmpty() || candidate.userID.toUpper().contains(filter) ||
                             (candidate.firstName + QLatin1Char(' ') + candidate.lastName).toUpper().contains(filter);
        return visible ? tvfVisible : tvfNotVisible;
    };
    tiCandidateLoading.setInterval(500);
    connect(&tiCandidateLoading, &QTimer::timeout, this, &TZelmoraSyncAddProjectMembersForm::LoadingTick);
}

void TZelmoraSyncAddProjectMembersForm::FormCreate()
{
    setWindowTitle(Localization::rsProjAddMembers);
    laSelected->clear();
    laCandidateLoading->setText(Localization::rsProjLoading);
    PopupMenuCandidate->addAction(Localization::rsFilterSelectAll, this, [this] { SetAllChecked(true); });
    PopupMenuCandidate->addAction(Localization::rsDEUnselectAll, this, [this] { SetAllChecked(false); });
    btAdd->setText(Localization::rsProjAdd);
    btCancel->setText(Localization::rsCancel);
    vtCandidate->beTextFilter->setPlaceholderText(Localization::rsStartSearch);
    vtCandidate->SetUseTextFilter(true);
    vtCandidate->SetAlwaysShowTextFilter(true);
    for (TCMCloudProjectRights rights : {CloudProjectRightsManage, CloudProjectRightsWrite, CloudProjectRightsRead})
        cbRights->addItem(RightsToText(rights), int(rights));
    cbRights->setCurrentIndex(1);
    UpdateSelectedLabel();
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnZwsUserAvatarsFetched"),
                                        QStringLiteral("ZwsUserAvatarsFetched"), nullptr, nullptr);
}

void TZelmoraSyncAddProjectMembersForm::FormDestroy()
{
    tiCandidateLoading.stop();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

void TZelmoraSyncAddProjectMembersForm::PrepareShow()
{
    if (FCMProject) {
        // A project not named yet leaves the plain caption.
        const QString name = ReadNameInBracket(FCMProject);
        if (!name.isEmpty())
            setWindowTitle(name + QStringLiteral(" - ") + Localization::rsProjAddMembers);
        QIcon icon;
        TImageLoadFunctions::LoadImageFromImageList(il16x16, this, &icon, FCMProject->GetImageIndex(), false);
        setWindowIcon(icon);
        FCMCloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(FCMProject->CCCloud(), false));
    }
    FetchCandidateInfoList();
}

void TZelmoraSyncAddProjectMembersForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    if (AppDarkMode()) {
        const TColor grey = TColor(0x303030);
        for (QWidget *control : {static_cast<QWidget *>(vtCandidate->VTree), static_cast<QWidget *>(vtCandidate->beTextFilter),
                                 static_cast<QWidget *>(vtCandidate), static_cast<QWidget *>(vtCandidate->plFilterControl),
                                 vtCandidate->plLeft})
            SetControlColor(control, grey);
    }
    // Loading or failed, the label stands where the list will be, in its colour.
    SetControlColor(laCandidateLoading, QColorToColor(vtCandidate->VTree->palette().color(QPalette::Base)));
}

void TZelmoraSyncAddProjectMembersForm::FetchCandidateInfoList()
{
    tiCandidateLoading.start();
    laCandidateLoading->show();
    vtCandidate->hide();
    cbRights->setEnabled(false);
    btAdd->setEnabled(false);
    if (!FCMProject || !CoreFacade || !ThreadCenter)
        return;
    const quint32 formID = FormID();
    void *project = FCMProject->FCCHandle;
    QPointer<TZelmoraSyncAddProjectMembersForm> self = this;
    ThreadCenter->StartThread([=] {
        QList<STCloudProjectMemberCandidateInfo> candidates;
        const bool ok = CoreFacade->zelmoraSyncProjectMemberFetchCandidatesCached(project, 500, candidates);
        ThreadCenter->Queue([=] {
            if (IsFormAlive(formID) && self)
                self->CandidatesFetched(ok, candidates);
        });
    });
}

void TZelmoraSyncAddProjectMembersForm::CandidatesFetched(bool success,
                                                          const QList<STCloudProjectMemberCandidateInfo> &candidates)
{
    tiCandidateLoading.stop();
    if (!success) {
        laCandidateLoading->setText(Localization::rsProjFetchUsersFailed);
        return;
    }
    FCandidateInfoList.clear();
    for (const STCloudProjectMemberCandidateInfo &candidate : candidates)
        if (!FFilterUserUUIDList.contains(candidate.userUUID))
            FCandidateInfoList.append(candidate);
    std::stable_sort(FCandidateInfoList.begin(), FCandidateInfoList.end(),
                     [](const STCloudProjectMemberCandidateInfo &a, const STCloudProjectMemberCandidateInfo &b) {
                         if (const int c = NaturalCompareStr(a.firstName, b.firstName))
                             return c < 0;
                         if (const int c = NaturalCompareStr(a.lastName, b.lastName))
                             return c < 0;
                         return NaturalCompareStr(a.userID, b.userID) < 0;
                     });
    FCandidateAvatarList.clear();
    for (const STCloudProjectMemberCandidateInfo &candidate : std::as_const(FCandidateInfoList))
        FCandidateAvatarList.append(AvatarOf(candidate));
    FillTree();
    UpdateSelectedLabel();
    laCandidateLoading->hide();
    vtCandidate->show();
    if (vtCandidate->VTree->isVisible())
        vtCandidate->VTree->setFocus();
    cbRights->setEnabled(true);
    btAdd->setEnabled(true);
}

void TZelmoraSyncAddProjectMembersForm::FillTree()
{
    QTreeWidget *tree = vtCandidate->VTree;
    const QSignalBlocker quiet(tree);
    tree->clear();
    for (int i = 0; i < FCandidateInfoList.size(); ++i) {
        auto *item = new QTreeWidgetItem(tree);
        item->setText(0, QStringLiteral(" "));
        item->setData(0, IndexRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

QPixmap TZelmoraSyncAddProjectMembersForm::AvatarOf(const STCloudProjectMemberCandidateInfo &candidate) const
{
    const int side = ScaleValue(AddMemberAvatarSide);
    if (!CoreFacade || !FCMCloud || !IsWellFormedUUID(candidate.userUUID))
        return RoundAvatar(QImage(), side);
    const QString path =
        CoreFacade->zelmoraSyncObtainUserAvatarImagePathWithUUID(FCMCloud->FCloudInstanceUUID_Cache, candidate.userUUID);
    return RoundAvatar(QImage(path), side);
}

void TZelmoraSyncAddProjectMembersForm::SetAllChecked(bool checked)
{
    QTreeWidget *tree = vtCandidate->VTree;
    {
        const QSignalBlocker quiet(tree);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    tree->viewport()->update();
    UpdateSelectedLabel();
}

QList<STCloudProjectMemberCandidateInfo> TZelmoraSyncAddProjectMembersForm::SelectedCandidateInfoList() const
{
    QList<STCloudProjectMemberCandidateInfo> selected;
    const QTreeWidget *tree = vtCandidate->VTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        const int at = item->data(0, IndexRole).toInt();
        if (item->checkState(0) == Qt::Checked && at >= 0 && at < FCandidateInfoList.size())
            selected.append(FCandidateInfoList[at]);
    }
    return selected;
}

TCMCloudProjectRights TZelmoraSyncAddProjectMembersForm::SelectedRights() const
{
    return TCMCloudProjectRights(cbRights->currentData().toInt());
}

void TZelmoraSyncAddProjectMembersForm::UpdateSelectedLabel()
{
    // The two placeholders are filled in order.
    QString text = Localization::rsProjSelectedCount;
    for (const qsizetype value : {SelectedCandidateInfoList().size(), FCandidateInfoList.size()})
        if (const qsizetype at = text.indexOf(QLatin1String("%s")); at >= 0)
            text.replace(at, 2, QString::number(value));
    laSelected->setText(text);
}

void TZelmoraSyncAddProjectMembersForm::LoadingTick()
{
    laCandidateLoading->setText(Localization::rsProjLoading + QString(FLoadingTag & 3, QLatin1Char('.')));
    FLoadingTag = (FLoadingTag & 3) + 1;
}

void TZelmoraSyncAddProjectMembersForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // In the filter box Escape only empties it.
        if (vtCandidate->beTextFilter->hasFocus())
            vtCandidate->beTextFilter->clear();
        else
            SetModalResult(mrCancel);
        event->accept();
        return;
    }
    TBaseForm::keyPressEvent(event);
}

bool TZelmoraSyncAddProjectMembersForm::eventFilter(QObject *watched, QEvent *event)
{
    // The space key does not toggle rows; a click does.
    if (watched == vtCandidate->VTree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
        return true;
    return TBaseForm::eventFilter(watched, event);
}

void TZelmoraSyncAddProjectMembersForm::OnZwsUserAvatarsFetched(QObject *, const QString &, void *, void *ccUserInfo,
                                                                void *)
{
    QueueNotificationText(this, ccUserInfo, [this](const QString &json) {
        const QStringList uuids = ParseUserUUIDs(json);
        for (int i = 0; i < FCandidateInfoList.size() && i < FCandidateAvatarList.size(); ++i)
            if (uuids.contains(FCandidateInfoList[i].userUUID))
                FCandidateAvatarList[i] = AvatarOf(FCandidateInfoList[i]);
        vtCandidate->VTree->viewport()->update();
    });
}
