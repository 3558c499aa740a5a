// The strip of member avatars at the top of a project's activity log: one
// round picture per member, owner first, then the signed-in user, then by
// rights, unregistered members last, wrapped into rows and followed by an
// add-member button. Resting the pointer on an avatar shows the member's
// name, login id and rights. Main thread only.
#pragma once

#include "libkorInterface.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The place of a member in the strip: 0 owner, 1 the signed-in user, then
// 2 manage, 3 edit, 4 view, 5 anything else; 10 more when not registered.
int MemberSortRank(const libkorInterface::STCloudProjectMemberInfo &member, const QString &ownUserUUID);
// Sorts by rank, then first name, last name and login id in natural order.
void SortMembers(QList<libkorInterface::STCloudProjectMemberInfo> &members, const QString &ownUserUUID);
// The pointer hint of a member's avatar.
QString MemberHint(const libkorInterface::STCloudProjectMemberInfo &member);

class TZelmoraSyncActivityLogMemberFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TZelmoraSyncActivityLogMemberFrame(QWidget *parent = nullptr);

    // Replaces the avatars; the list is sorted in place.
    void LoadMemberList(QList<libkorInterface::STCloudProjectMemberInfo> &members, const QString &ownUserUUID);
    void Clear();
    void ReloadAvatars();
    int AvatarCount() const { return int(FAvatars.size()); }
    QString AvatarHint(int index) const;
    // The surface in the colours of the current theme.
    void ApplyTheme();

    // The owner's avatar pool.
    std::function<QPixmap(const QString &userUUID)> OnObtainAvatar;
    // The add-member button was clicked; unassigned, it does nothing.
    std::function<void()> OnAddMember;
    QToolButton *AddMemberButton() const { return btAddMember; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeAvatars();

    QToolButton *btAddMember = nullptr;
    QList<QLabel *> FAvatars;
    QStringList FUserUUIDs;
};
