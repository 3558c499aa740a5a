// TCloudPanel: the cloud manager's page for one cloud account. It stacks
// the sign-in frame and the usage frame over the same cloud and shows
// exactly one of them after every refresh: the usage frame while the
// account is signed in and usable, the sign-in frame otherwise (sign-in,
// sign in again, maintenance). Main thread only.
#pragma once

#include <QWidget>

#include <functional>

class TCMCloud;
class TCloudLoginFrame;
class TCloudUsageFrame;

enum class TCloudPanelFrame { Login, Usage };

// The frame a cloud's state shows. Maintenance and expiry count only while
// signed in; isUnderMaintenance and isExpired are asked only then.
TCloudPanelFrame ChooseCloudPanelFrame(bool signedIn, const std::function<bool()> &isUnderMaintenance,
                                       const std::function<bool()> &isExpired);

class TCloudPanel : public QWidget {
    Q_OBJECT

public:
    explicit TCloudPanel(QWidget *AOwner = nullptr);
    ~TCloudPanel() override;

    quint32 FormID() const { return FFormID; }
    void SetFormID(quint32 AValue) { FFormID = AValue; }
    TCMCloud *CMCloud() const { return FCMCloud; }
    void SetCMCloud(TCMCloud *AValue) { FCMCloud = AValue; }
    bool AuthActionInProgress() const;
    bool UsageActionInProgress() const;
    void SetOnSignInCancel(std::function<void(void *hCloud)> handler);
    // The signed-in account's user information arrived or changed.
    void SetOnUserInfoArrived(std::function<void(void *hCloud)> handler);

    void PrepareShow();
    void RefreshControls();
    void RefreshUsageWarning();
    void SetUsername(const QString &AUsername);
    QWidget *ObtainDefaultActiveControl();
    bool HandleKeyDown(int &Key, Qt::KeyboardModifiers Shift);

    TCloudLoginFrame *LoginFrame() const { return FLoginFrame; }
    TCloudUsageFrame *UsageFrame() const { return FUsageFrame; }

private:
    quint32 FFormID = 0;
    TCMCloud *FCMCloud = nullptr;
    TCloudLoginFrame *FLoginFrame = nullptr;
    TCloudUsageFrame *FUsageFrame = nullptr;
};
