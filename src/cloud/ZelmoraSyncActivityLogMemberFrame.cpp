/*
 * Shows members as rows of avatars with the add button after the last one, and ranks the members
 * and words their hints. LoadMemberList sorts the caller's list and makes a label for each member;
 * ArrangeAvatars then places labels and button and sets the frame's height from the number of
 * rows. No Qt layout is involved, so a change to the labels must be followed by ArrangeAvatars.
 * Labels and user UUIDs are parallel lists, which lets ReloadAvatars fetch pictures again without
 * the member data.
 */
#include "ZelmoraSyncActivityLogMemberFrame.h"

#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraSyncActivityLogColours.h"

#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

using namespace libkorInterface;

namespace {

constexpr int AvatarSide = 28;
constexpr int Margin = 8;

QString RightsText(TCMCloudProjectRights rights)
{
    switch (rights) {
    case CloudProjectRightsRead: return Localization::rsActivityCanView;
    case CloudProjectRightsWrite: return Localization::rsActivityCanEdit;
    case CloudProjectRightsManage: return Localization::rsActivityCanManageEdit;
    case CloudProjectRightsFull: return Localization::rsActivityOwner;
    default: return QString();
    }
}

} // namespace

// Full rights are tested first, so a signed-in owner gets 0 and not 1. An empty own UUID is ruled
// out, as it would match members that have none. The 10 added for unregistered members exceeds the
// highest rank, 5, so the two groups cannot mix: an editor gets 3 or 13.
int MemberSortRank(const STCloudProjectMemberInfo &member, const QString &ownUserUUID)
{
    int rank;
    if (member.rights == CloudProjectRightsFull)
        rank = 0;
    else if (!ownUserUUID.isEmpty() && member.userUUID == ownUserUUID)
        rank = 1;
    else if (member.rights == CloudProjectRightsManage)
        rank = 2;
    else if (member.rights == CloudProjectRightsWrite)
        rank = 3;
    else if (member.rights == CloudProjectRightsRead)
        rank = 4;
    else
        rank = 5;
    return member.isRegistered ? rank : rank + 10;
}

void SortMembers(QList<STCloudProjectMemberInfo> &members, const QString &ownUserUUID)
{
    // A stable sort keeps members that compare equal in the order they came in.
    std::stable_sort(members.begin(), members.end(),
                     [&ownUserUUID](const STCloudProjectMemberInfo &a, const STCloudProjectMemberInfo &b) {
                         const int rankA = MemberSortRank(a, ownUserUUID), rankB = MemberSortRank(b, ownUserUUID);
                         if (rankA != rankB)
                             return rankA < rankB;
                         // Zero means equal and falls through to the next key; another value
                         // decides the order here.
                         if (const int c = NaturalCompareStr(a.firstName, b.firstName))
                             return c < 0;
                         if (const int c = NaturalCompareStr(a.lastName, b.lastName))
                             return c < 0;
                         return NaturalCompareStr(a.userID, b.userID) < 0;
                     });
}

QString MemberHint(const STCloudProjectMemberInfo &member)
{
    const QString rights = RightsText(member.rights);
    // One name part is enough for this form, as in "A B (id)" with the rights on a second line.
    // Without both parts the login id stands alone.
    if (!member.firstName.isEmpty() || !member.lastName.isEmpty())
        return member.firstName + QLatin1Char(' ') + member.lastName + QStringLiteral(" (") + member.userID +
               QStringLiteral(")\r\n") + rights;
    return member.userID + QStringLiteral("\r\n") + rights;
}

TZelmoraSyncActivityLogMemberFrame::TZelmoraSyncActivityLogMemberFrame(QWidget *parent) : QWidget(parent)
{
    ApplyTheme();
    setAutoFillBackground(true);
    btAddMember = new QToolButton(this);
    btAddMember->setObjectName(QStringLiteral("btAddMember"));
    btAddMember->setFixedSize(AvatarSide, AvatarSide);
    btAddMember->setText(QStringLiteral("+"));
    btAddMember->setToolTip(Localization::rsProjAddMembers);
    btAddMember->setStyleSheet(QStringLiteral("QToolButton { border: 1px dashed palette(mid); border-radius: %1px; }")
                                   .arg(AvatarSide / 2));
    connect(btAddMember, &QToolButton::clicked, this, [this] {
        if (OnAddMember)
            OnAddMember();
    });
    // Gives the frame its height of one row, 8 + 36 = 44 pixels, before members are loaded.
    ArrangeAvatars();
}

void TZelmoraSyncActivityLogMemberFrame::LoadMemberList(QList<STCloudProjectMemberInfo> &members,
                                                        const QString &ownUserUUID)
{
    Clear();
    SortMembers(members, ownUserUUID);
    for (const STCloudProjectMemberInfo &member : members) {
        auto *avatar = new QLabel(this);
        avatar->setFixedSize(AvatarSide, AvatarSide);
        avatar->setToolTip(MemberHint(member));
        if (OnObtainAvatar)
            avatar->setPixmap(OnObtainAvatar(member.userUUID));
        // A child made after its parent is on screen stays hidden until it is shown.
        avatar->show();
        FAvatars.append(avatar);
        FUserUUIDs.append(member.userUUID);
    }
    ArrangeAvatars();
}

void TZelmoraSyncActivityLogMemberFrame::Clear()
{
    qDeleteAll(FAvatars);
    FAvatars.clear();
    FUserUUIDs.clear();
    ArrangeAvatars();
}

void TZelmoraSyncActivityLogMemberFrame::ReloadAvatars()
{
    if (!OnObtainAvatar)
        return;
    for (int i = 0; i < FAvatars.size(); ++i)
        FAvatars.at(i)->setPixmap(OnObtainAvatar(FUserUUIDs.at(i)));
}

// The index must lie between 0 and AvatarCount() - 1; it is not checked here.
QString TZelmoraSyncActivityLogMemberFrame::AvatarHint(int index) const { return FAvatars.at(index)->toolTip(); }

void TZelmoraSyncActivityLogMemberFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // ArrangeAvatars changes the height, which brings another resize event. The width test keeps
    // that event from arranging again.
    if (event->size().width() != event->oldSize().width())
        ArrangeAvatars();
}

void TZelmoraSyncActivityLogMemberFrame::ArrangeAvatars()
{
    // The add-member button takes the slot after the last avatar; the wrap
    // test looks one slot ahead, so it always has room on the last row.
    int row = 0, x = Margin;
    // Runs one step past the last avatar, and that step places the button.
    for (int i = 0; i <= FAvatars.size(); ++i) {
        QWidget *slot = i < FAvatars.size() ? static_cast<QWidget *>(FAvatars.at(i)) : btAddMember;
        slot->move(x, Margin + row * (AvatarSide + Margin));
        x += AvatarSide + Margin;
        // At a width of 120 the slots start at 8, 44 and 80. After the third, x is 116 and 116 +
        // 36 reaches past 120, so the next slot opens a row. The button itself is exempt, or an
        // empty row could be counted after it.
        if (i < FAvatars.size() && x + AvatarSide + Margin >= width()) {
            ++row;
            x = Margin;
        }
    }
    // Two rows give 8 + 36 * 2 = 80 pixels.
    setFixedHeight(Margin + (AvatarSide + Margin) * (row + 1));
}

void TZelmoraSyncActivityLogMemberFrame::ApplyTheme()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ActivityLogBackColour());
    setPalette(colours);
}
