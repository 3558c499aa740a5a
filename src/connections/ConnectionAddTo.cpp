// The Add To row of a new or duplicated connection, offered while a cloud
// account is signed in: the signed-in clouds' projects, one of which the
// connection is saved into. Beside it, the remark that a cloud connection's
// passwords stay on this machine. Main thread only; the two list-fetched
// observers hand their work to the main thread.
#include "Connection.h"

#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "CMHolder.h"
#include "CONotificationCenter.h"
#include "ConnectionPageGrid.h"
#include "CCZelmora.h"
#include "DarkThemeControls.h"
#include "Localization.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraSyncManageProject.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_Pickers.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QtGlobal>

#include <exception>

using namespace libkorInterface;

void TConnectionForm::BuildAddToRows()
{
    auto *general = static_cast<QFormLayout *>(tsGeneral->layout());
    cbAddTo = new TZelmoraComboBox(this);
    cbAddTo->setObjectName(QStringLiteral("cbAddTo"));
    laAddTo = new TLabel(Colon(Localization::rsConnEdAddTo), this);
    laAddTo->setObjectName(QStringLiteral("laAddTo"));
    int nameRow = -1;
    QFormLayout::ItemRole role;
    general->getWidgetPosition(edConnectionName, &nameRow, &role);
    general->insertRow(nameRow + 1, laAddTo, cbAddTo);
    // Where Add To is not offered its row stays empty, so the rows below
    // stand where they do when it is.
    plAddToGap = new QWidget(this);
    plAddToGap->setObjectName(QStringLiteral("plAddToGap"));
    plAddToGap->setFixedHeight(ScaleValue(ConnectionPageGrid::RowPitch) - general->verticalSpacing());
    general->insertRow(nameRow + 2, QString(), plAddToGap);
    cbAddTo->OnChange = [this](QObject *) { cbAddToChange(); };
    cbAddTo->OnChangeImmediate = [this](QObject *) { cbAddToChangeImmediate(); };
    cbAddTo->Images = DefaultImageList16x16();
    cbAddTo->OnGetImageIndex = [](QObject *, TCMBase *AObject, int &AImageIndex) {
        AImageIndex = dynamic_cast<TCMHolder *>(AObject) ? AObject->ImageIndex() : -1;
    };
    // A project shared by another user shows its owner.
    cbAddTo->OnGetEditCustomText = [](QObject *, TCMBase *AObject, QString &AText) {
        AText = TCMProject::SharedOwnerText(AObject);
    };

    laSavePasswordRemark = new TLabel(this);
    laSavePasswordRemark->setObjectName(QStringLiteral("laSavePasswordRemark"));
    // One line: a wrapping label makes the page lay its rows out by
    // height-for-width, which stacks visible rows over the hidden ones.
    general->addRow(QString(), laSavePasswordRemark);
    SetRowVisible(laSavePasswordRemark, false);

    if (NotificationCenter) {
        NotificationCenter->addObserver(this, this, QStringLiteral("OnContextObjectListFetched"),
                                        QStringLiteral("ContextObjectListFetched"), nullptr, nullptr);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCloudObjectListFetched"),
                                        QStringLiteral("CloudObjectListFetched"), nullptr, nullptr);
    }
}

void TConnectionForm::SetupAddTo(TCCConnType AType)
{
    TCMContext *context = ApplicationContext();
    const bool offered = context && context->getCloudLoggedInCount() >= 1 &&
                         (FMode == cfNewConnection || FMode == cfDuplicateConnection) && AType != ccODBC;
    cbAddTo->setEnabled(offered);
    SetRowVisible(cbAddTo, offered);
    SetRowVisible(plAddToGap, !offered);
    if (offered)
        RefillAddTo();
}

void TConnectionForm::RefillAddTo()
{
    TCMContext *context = ApplicationContext();
    if (!context)
        return;
    TCMBase *kept = dynamic_cast<TCMProject *>(cbAddTo->SelectedObject());
    const QSignalBlocker quiet(cbAddTo);
    FRefillingAddTo = true;
    ZelmoraComboBoxSetupCMProjects(cbAddTo, context, false);
    // Each cloud ends with an entry that creates a project in it: one
    // before every cloud but the first, and one at the very end.
    QList<int> clouds;
    for (int item = 0; item < cbAddTo->count(); ++item)
        if (dynamic_cast<TCMCloud *>(cbAddTo->ItemObject(item)))
            clouds.append(item);
    const QString newProject = Localization::rsProjNewProject + QStringLiteral("...");
    if (!clouds.isEmpty()) {
        for (qsizetype index = clouds.size() - 1; index >= 1; --index)
            cbAddTo->InsertItem(clouds[index], newProject, nullptr);
        cbAddTo->AddItem(newProject, nullptr);
    }
    FNewProjectHandle = nullptr;
    int index = -1;
    for (int item = 0; kept && item < cbAddTo->count() && index < 0; ++item)
        if (cbAddTo->ItemObject(item) == kept)
            index = item;
    cbAddTo->setCurrentIndex(index);
    FRefillingAddTo = false;
}

void TConnectionForm::cbAddToChangeImmediate()
{
    if (FRefillingAddTo || cbAddTo->currentIndex() < 0 || cbAddTo->SelectedObject())
        return;
    // The new-project entry belongs to the nearest cloud above it.
    TCMCloud *cloud = nullptr;
    for (int item = cbAddTo->currentIndex(); item >= 0 && !cloud; --item)
        cloud = dynamic_cast<TCMCloud *>(cbAddTo->ItemObject(item));
    NewProjectForAddTo(cloud);
}

bool TConnectionForm::NewProjectForAddTo(TCMCloud *ACloud)
{
    if (!ACloud)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *dialog = TBaseForm::Create<TZelmoraSyncManageProjectForm>(this);
    dialog->SetCMCloud(ACloud);
    dialog->SetNewProject(true);
    dialog->PrepareShow();
    QApplication::restoreOverrideCursor();
    const bool confirmed = dialog->ShowModal() == mrOk;
    void *created = confirmed ? dialog->NewProjectCCHandle() : nullptr;
    dialog->Free();
    if (!confirmed) {
        cbAddTo->setCurrentIndex(0);
        return false;
    }
    // The new project joins its cloud's list first, then is chosen.
    try {
        SyncObjectChildList(ACloud, gnProject);
    } catch (const std::exception &error) {
        qWarning("Add To: the projects of the cloud were not brought in line: %s", error.what());
    }
    RefillAddTo();
    FNewProjectHandle = created;
    for (int item = 0; item < cbAddTo->count(); ++item)
        if (auto *project = dynamic_cast<TCMProject *>(cbAddTo->ItemObject(item));
            project && project->FCCHandle == created) {
            cbAddTo->setCurrentIndex(item);
            break;
        }
    return true;
}

void TConnectionForm::SelectAddToOfFormService()
{
    if (cbAddTo->currentIndex() >= 0 || !CoreFacade || !FCSFormHandle)
        return;
    for (int item = 0; item < cbAddTo->count(); ++item) {
        auto *project = dynamic_cast<TCMProject *>(cbAddTo->ItemObject(item));
        if (project && CoreFacade->obtainFormServiceIsUsingUnderHolder(FCSFormHandle, project->FCCHandle)) {
            cbAddTo->setCurrentIndex(item);
            return;
        }
    }
}

void *TConnectionForm::AddToParent() const
{
    // The last entry creates a project; it is no parent itself.
    const int index = cbAddTo->currentIndex();
    if (index < 0 || index == cbAddTo->count() - 1 || FMode == cfEditConnection || !cbAddTo->isEnabled())
        return nullptr;
    TCMBase *chosen = cbAddTo->SelectedObject();
    return chosen ? chosen->FCCHandle : nullptr;
}

void TConnectionForm::cbAddToChange()
{
    if (cbAddTo->SelectedObject() && vtProfile)
        vtProfile->viewport()->update();
    UpdateSavePasswordRemark();
}

void TConnectionForm::UpdateSavePasswordRemark()
{
    void *cloud = nullptr;
    if (FMode != cfEditConnection) {
        if (auto *project = dynamic_cast<TCMProject *>(cbAddTo->SelectedObject()); project && cbAddTo->isEnabled())
            cloud = project->CCCloud();
    } else if (FCMServer && FCMServer->FCCHandle) {
        cloud = FCMServer->CCCloud();
    }
    const bool shown = cloud && FConnType != ccODBC;
    if (shown) {
        const bool zelmoraCloud = dynamic_cast<TCMPublicCloud *>(ObtainCMBaseByHandle(cloud, true)) != nullptr;
        laSavePasswordRemark->setText(QStringLiteral("* ") +
                                      (zelmoraCloud ? Localization::rsConnEdPasswordsNotSavedToZelmoraCloud
                                                    : Localization::rsConnEdPasswordsNotSavedToCloudService));
    }
    SetRowVisible(laSavePasswordRemark, shown);
}

void TConnectionForm::OnContextObjectListFetched(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // Only a new list of clouds changes what Add To offers.
    const auto type = TCMObjectType(std::uint32_t(reinterpret_cast<std::uintptr_t>(ccUserInfo)));
    if (ObtainChildListKindOfObjectType(type) == gnCloud)
        SyncAndRefillAddTo(ApplicationContext(), gnCloud);
}

void TConnectionForm::OnCloudObjectListFetched(QObject *, const QString &, void *subject, void *ccUserInfo, void *)
{
    // The projects are listed by the cloud that fetched them.
    const auto type = TCMObjectType(std::uint32_t(reinterpret_cast<std::uintptr_t>(ccUserInfo)));
    if (ObtainChildListKindOfObjectType(type) == gnProject && subject)
        SyncAndRefillAddTo(dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(subject, true)), gnProject);
}

void TConnectionForm::SyncAndRefillAddTo(TCMBase *AHolder, TGroupName AKind)
{
    if (!AHolder || !ThreadCenter)
        return;
    const quint32 formID = FormID();
    QPointer<TConnectionForm> self(this);
    ThreadCenter->StartThread([AHolder, AKind, formID, self] {
        try {
            SyncObjectChildList(AHolder, AKind);
        } catch (const std::exception &error) {
            qWarning("Add To: the list of kind %d was not brought in line: %s", int(AKind), error.what());
        } catch (...) {
            qWarning("Add To: the list of kind %d was not brought in line", int(AKind));
        }
        ThreadCenter->Queue([formID, self] {
            if (!IsFormAlive(formID) || !self || !self->cbAddTo->isEnabled())
                return;
            self->RefillAddTo();
            self->UpdateSavePasswordRemark();
        });
    });
}
