/*
 * Asks for a project name and hands it to the core library on a worker thread. btOKClick trims and
 * checks the name, copies what the worker needs into locals, starts the progress state and queues
 * an end step that closes the dialog or gives the name back for editing. FormCreate clears the
 * cloud and the project, so the setters must run after it and before PrepareShow, which reads
 * both. The two free functions also serve the members dialog: one shows a quota text, the other
 * carries a notification's text to the main thread.
 */
#include "ZelmoraSyncManageProject.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

void ShowCloudQuotaMessage(const QString &text)
{
    ShowMessageWithLink(Localization::rsProjZelmoraCloud, text, QString(), QString(), 32515);
}

void QueueNotificationText(TBaseForm *form, void *ccUserInfo, std::function<void(const QString &text)> step)
{
    if (!ccUserInfo || !ThreadCenter || !form)
        return;
    // The queued step captures this decoded copy and not the pointer, so it does not depend on how
    // long the sender keeps its buffer.
    const QString text = QString::fromUtf8(static_cast<const char *>(ccUserInfo));
    const quint32 formID = form->FormID();
    QPointer<TBaseForm> alive = form;
    ThreadCenter->Queue([=] {
        // Callers pass steps that hold a raw this, so the form must pass both checks at the moment
        // the step runs, not when it was queued.
        if (IsFormAlive(formID) && alive)
            step(text);
    });
}

TZelmoraSyncManageProjectForm::TZelmoraSyncManageProjectForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    laProjectName = new QLabel(this);
    laProjectName->move(ScaleValue(16), ScaleValue(24));
    edProjectName = new QLineEdit(this);
    edProjectName->setObjectName(QStringLiteral("edProjectName"));
    edProjectName->setGeometry(ScaleValue(16), ScaleValue(36), ScaleValue(313), ScaleValue(21));
    btOK = new QPushButton(this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *button : {btOK, btCancel})
        button->resize(ScaleValue(75), ScaleValue(25));
    setTabOrder(edProjectName, btOK);
    setTabOrder(btOK, btCancel);
    connect(btOK, &QPushButton::clicked, this, &TZelmoraSyncManageProjectForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    FProgressTimer.setInterval(500);
    connect(&FProgressTimer, &QTimer::timeout, this, &TZelmoraSyncManageProjectForm::ProgressTick);
}

void TZelmoraSyncManageProjectForm::FormCreate()
{
    FCMCloud = nullptr;
    FCMProject = nullptr;
    FNewProjectCCHandle = nullptr;
    FNewProject = true;
    setWindowTitle(Localization::rsProject);
    laProjectName->setText(Localization::rsProjProjectName + QStringLiteral(":"));
    laProjectName->adjustSize();
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
    FProgressLoopAddingProject = 0;
}

void TZelmoraSyncManageProjectForm::FormDestroy()
{
    FProgressTimer.stop();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

void TZelmoraSyncManageProjectForm::PrepareShow()
{
    setWindowTitle(Localization::rsProjNewProject);
    if (FCMProject) {
        FOldProjectName = FCMProject->Name();
        edProjectName->setText(FOldProjectName);
    }
    // A long translation of the label widens the dialog: unscaled, a label 500 wide at x 16 has
    // its right edge at 515 and gives 515 + 1 + 16 = 532 instead of 400.
    const int width = std::max(ScaleValue(400), laProjectName->geometry().right() + 1 + ScaleValue(16));
    const int height = laProjectName->y() + laProjectName->height() + ScaleValue(8) + edProjectName->height() +
                       ScaleValue(8) + btOK->height() + ScaleValue(16);
    setFixedSize(width, height);
    edProjectName->setGeometry(edProjectName->x(), laProjectName->y() + laProjectName->height() + ScaleValue(2),
                               width - ScaleValue(32), edProjectName->height());
    const int buttonTop = height - btOK->height() - ScaleValue(16);
    // The pair is centred with a gap of 5: at width 400 OK spans 123 to 198 and Cancel starts at
    // 203.
    btOK->move(width / 2 - btOK->width() - ScaleValue(2), buttonTop);
    btCancel->move(width / 2 + ScaleValue(3), buttonTop);
    if (NotificationCenter && FCMCloud)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnZelmoraCloudSaveProjectQuotaExceeded"),
                                        QStringLiteral("ZelmoraCloudSaveProjectQuotaExceeded"), FCMCloud->FCCHandle,
                                        nullptr);
}

void TZelmoraSyncManageProjectForm::btOKClick()
{
    // The trimmed text goes back into the box, so the user sees the name that is sent; a name of
    // spaces only becomes empty and stops at the check below.
    edProjectName->setText(edProjectName->text().trimmed());
    const QString name = edProjectName->text();
    if (name.isEmpty()) {
        ShowMessageWithIcon(Localization::rsProjNameEmpty, 32515);
        return;
    }
    if (!FCMCloud || !ThreadCenter)
        return;
    // The worker gets copies, since the form may be destroyed while the call runs; its members are
    // touched only in steps that check it first.
    const quint32 formID = FormID();
    void *cloud = FCMCloud->FCCHandle;
    void *project = FCMProject ? FCMProject->FCCHandle : nullptr;
    const bool newProject = FNewProject;
    QPointer<TZelmoraSyncManageProjectForm> self = this;
    StartProgress();
    ThreadCenter->StartThread([=] {
        bool success = false;
        if (newProject) {
            // The step below writes from a reference to this local, so it has to finish before the
            // worker leaves the block. That is why it goes through Synchronize and not Queue.
            void *created = nullptr;
            success = CoreFacade && CoreFacade->zelmoraSyncProjectAdd(cloud, name, created, nullptr);
            // The handle is in place before the queued end step closes the
            // dialog.
            if (success)
                ThreadCenter->Synchronize([&] {
                    if (IsFormAlive(formID) && self)
                        self->FNewProjectCCHandle = created;
                });
        } else {
            success = CoreFacade && CoreFacade->renameObject(project, name);
        }
        ThreadCenter->Queue([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            // The controls must be enabled again before the focus is set below, because a disabled
            // edit box cannot take it.
            self->StopProgress();
            if (success) {
                self->SetModalResult(mrOk);
                return;
            }
            self->edProjectName->selectAll();
            if (self->edProjectName->isVisible())
                self->edProjectName->setFocus();
        });
    });
}

void TZelmoraSyncManageProjectForm::StartProgress()
{
    DisableUI();
    FProgressTimer.start();
}

void TZelmoraSyncManageProjectForm::StopProgress()
{
    FProgressTimer.stop();
    setWindowTitle(Localization::rsProject);
    EnableUI();
}

void TZelmoraSyncManageProjectForm::ProgressTick()
{
    setWindowTitle(QString(Localization::rsProjAddingProject).replace(QStringLiteral("%s"), edProjectName->text()) +
                   QString(FProgressLoopAddingProject, QLatin1Char('.')));
    // The counter is raised after use and wraps past 3, so the first tick shows no full stop, the
    // fourth shows three and the fifth none again.
    if (++FProgressLoopAddingProject > 3)
        FProgressLoopAddingProject = 0;
}

void TZelmoraSyncManageProjectForm::OnZelmoraCloudSaveProjectQuotaExceeded(QObject *, const QString &, void *,
                                                                           void *ccUserInfo, void *)
{
    QueueNotificationText(this, ccUserInfo, [this](const QString &text) {
        if (FCMCloud)
            ShowCloudQuotaMessage(text);
    });
}
