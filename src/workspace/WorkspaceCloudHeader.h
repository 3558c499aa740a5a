// The cloud user header in the top right corner of a workspace window: the
// signed-in user of the cloud the start screen shows (name and avatar), or
// "Manage Cloud" with the default user picture, and a badge with the number
// of clouds that need the user's attention. A click opens the cloud manager.
#pragma once

#include <QWidget>

class QLabel;
class TCMCloud;

class TWorkspaceCloudHeader : public QWidget
{
    Q_OBJECT

public:
    explicit TWorkspaceCloudHeader(QWidget *parent = nullptr);

    // Shows the cloud's user, or the way to the cloud manager without one;
    // a badge number of 0 or less hides the badge.
    void UpdateCloudUserInfo(TCMCloud *shownCloud, qint32 badgeNumber, bool dark);

    QLabel *laCloudDesc = nullptr;
    QLabel *imgUserAvatar = nullptr;
    QLabel *imgUserAvatarBadge = nullptr;

    // The badge picture of a number: 1 to 5, then "5P"; empty for none.
    static QString BadgePictureName(qint32 badgeNumber);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
