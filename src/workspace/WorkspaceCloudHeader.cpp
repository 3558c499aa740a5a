/*
 * Lays a text label and an avatar label in a row, with a badge label as a child of the avatar, and
 * refills them from a cloud's cached names and avatar path. UpdateCloudUserInfo sets text, picture
 * and badge afresh, so it can be called whenever the cloud or the theme changes. A click is only
 * reported through the Clicked signal.
 */
#include "WorkspaceCloudHeader.h"

#include "CMCloud.h"
#include "Localization.h"
#include "WindowlessPictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {

constexpr int AvatarWidth = 25;

// The dark picture has the light one's name with "_DARK" added.
QString defaultUserPicture(bool dark)
{
    return QStringLiteral("ZELMORA_CLOUD_MAINMENU_DEFAULT_USER_ICON_36") + (dark ? QStringLiteral("_DARK") : QString());
}

} // namespace

TWorkspaceCloudHeader::TWorkspaceCloudHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plZSYUserInfo"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(6); // the two spacing panels beside the avatar
    laCloudDesc = new QLabel(this);
    laCloudDesc->setObjectName(QStringLiteral("laCloudDesc"));
    imgUserAvatar = new QLabel(this);
    imgUserAvatar->setObjectName(QStringLiteral("imgUserAvatar"));
    imgUserAvatar->setFixedSize(AvatarWidth, AvatarWidth);
    imgUserAvatar->setScaledContents(true);
    // The badge sits on the avatar's top right corner.
    imgUserAvatarBadge = new QLabel(imgUserAvatar);
    imgUserAvatarBadge->setObjectName(QStringLiteral("imgUserAvatarBadge"));
    imgUserAvatarBadge->setScaledContents(true);
    // In the avatar's own coordinates: 25 - 11 = 14, so the badge covers x 14 to 24 and y 0 to 10.
    imgUserAvatarBadge->setGeometry(AvatarWidth - 11, 0, 11, 11);
    imgUserAvatarBadge->hide();
    row->addWidget(laCloudDesc);
    row->addWidget(imgUserAvatar);
}

// For example 0 gives an empty name, 3 gives "ZELMORA_CLOUD_BADGE3" and 6 gives
// "ZELMORA_CLOUD_BADGE5P".
QString TWorkspaceCloudHeader::BadgePictureName(qint32 badgeNumber)
{
    if (badgeNumber <= 0)
        return {};
    if (badgeNumber > 5)
        return QStringLiteral("ZELMORA_CLOUD_BADGE5P");
    return QStringLiteral("ZELMORA_CLOUD_BADGE") + QString::number(badgeNumber);
}

void TWorkspaceCloudHeader::UpdateCloudUserInfo(TCMCloud *shownCloud, qint32 badgeNumber, bool dark)
{
    if (shownCloud) {
        laCloudDesc->setText(shownCloud->FUserFullName_Cache);
        const QPixmap avatar(shownCloud->FUserAvatarPath_Cache);
        // The pixmap is null when the path is empty or the file cannot be read; the default
        // picture then stands in.
        if (avatar.isNull())
            LoadPictureByName(this, imgUserAvatar, defaultUserPicture(dark), true);
        else
            imgUserAvatar->setPixmap(avatar);
        setToolTip(shownCloud->FUserFullName_Cache + QStringLiteral(" (") + shownCloud->FUsername_Cache +
                   QStringLiteral(")"));
    } else {
        // Without a cloud the hint is left as it was.
        laCloudDesc->setText(Localization::rsWelcomeManageCloud);
        LoadPictureByName(this, imgUserAvatar, defaultUserPicture(dark), true);
    }
    const QString badge = BadgePictureName(badgeNumber);
    imgUserAvatarBadge->setVisible(!badge.isEmpty());
    if (!badge.isEmpty())
        LoadPictureByName(this, imgUserAvatarBadge, badge, true);
    // The width depends on the length of the name just set.
    adjustSize();
}

void TWorkspaceCloudHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the header, after the pointer was dragged away, does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(event);
}
