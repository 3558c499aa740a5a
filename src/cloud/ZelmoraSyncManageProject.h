// The small modal dialog that creates a project in a cloud account, or
// gives a cloud project a new name. The cloud call runs on a thread-centre
// thread; meanwhile the controls are disabled and the caption shows the
// progress. The dialog closes with OK only when the core library reports
// success; a failure leaves it open with the name selected (the core
// library reports its own errors). Main thread only.
#pragma once

#include "BaseForm.h"

#include <QTimer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TCMCloud;
class TCMProject;

// A quota message of the core library, with the warning icon, in a box
// captioned with the cloud's name.
void ShowCloudQuotaMessage(const QString &text);
// The road of a notification's text to a cloud dialog (any thread): the
// UTF-8 user information is decoded at once, and step runs on the main
// thread only while form is alive. Nil user information does nothing.
void QueueNotificationText(TBaseForm *form, void *ccUserInfo, std::function<void(const QString &text)> step);

class TZelmoraSyncManageProjectForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TZelmoraSyncManageProjectForm(QWidget *AOwner = nullptr);

    TCMCloud *CMCloud() const { return FCMCloud; }
    void SetCMCloud(TCMCloud *AValue) { FCMCloud = AValue; }
    TCMProject *CMProject() const { return FCMProject; }
    void SetCMProject(TCMProject *AValue) { FCMProject = AValue; }
    bool NewProject() const { return FNewProject; }
    void SetNewProject(bool AValue) { FNewProject = AValue; }
    void *NewProjectCCHandle() const { return FNewProjectCCHandle; }

    void PrepareShow();
    void btOKClick();

    // The caption while the call runs: the text with the name, then 0 to 3
    // full stops, one more each tick.
    void ProgressTick();

    Q_INVOKABLE void OnZelmoraCloudSaveProjectQuotaExceeded(QObject *, const QString &, void *, void *ccUserInfo,
                                                            void *);

    QLabel *laProjectName = nullptr;
    QLineEdit *edProjectName = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void FormCreate() override;
    void FormDestroy() override;

private:
    void StartProgress();
    void StopProgress();

    TCMCloud *FCMCloud = nullptr;
    TCMProject *FCMProject = nullptr;
    void *FNewProjectCCHandle = nullptr;
    bool FNewProject = true;
    QString FOldProjectName;
    QTimer FProgressTimer;
    int FProgressLoopAddingProject = 0;
};
