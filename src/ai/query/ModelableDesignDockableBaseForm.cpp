/*
 * Ties a designer window to one object of a data model. Preparing stores the workspace and model
 * handles and registers for two notifications about the object: its rename and its
 * forward-compatible state. Each handler notes the form's ID at once and queues a step that checks
 * this ID before it touches the form. A compatible state reaches DoCompatibleStateChanged from the
 * queued step or from the direct query in CheckForwardCompatibleState; both use the workspace and
 * object handles, so preparing has to come first.
 */
#include "ModelableDesignDockableBaseForm.h"

#include "CMBase.h"
#include "CONotificationCenter.h"
#include "SQLPreviewPage.h"
#include "ZelmoraThreadCenter.h"

#include <QTabWidget>

namespace {

const QString NameChanged = QStringLiteral("ModelWorkspaceModelObjectNameChanged");
const QString CompatibleStateChanged = QStringLiteral("ModelWorkspaceCompatibleStateChanged");

// Climbs the parents because a page is not a direct child of its QTabWidget: Qt puts a stacked
// widget in between. The nearest tab widget ends the search; a null page, or one with no tab
// widget above it, changes nothing.
void hidePageTab(QWidget *APage)
{
    for (QWidget *up = APage ? APage->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(up)) {
            const int index = pages->indexOf(APage);
            if (index >= 0)
                pages->setTabVisible(index, false);
            return;
        }
}

} // namespace

TModelableDesignDockableBaseForm::TModelableDesignDockableBaseForm(QWidget *AOwner)
    : TDesignWithAIDockableBaseForm(AOwner)
{
}

void TModelableDesignDockableBaseForm::PrepareModelWorkspaceForm(void *modelWorkspaceHandle, void *modelHandle,
                                                                 libkorInterface::TCMObjectType objectType)
{
    Q_UNUSED(objectType);
    FModelWorkspaceDesignHandle = modelWorkspaceHandle;
    FModelHandle = modelHandle;
    // Serves as the subject of the observers below and as the object key of the later
    // compatibility queries.
    FOldContextObjectHandle = GetContextObjectHandle();
    if (NotificationCenter) {
        NotificationCenter->addObserver(this, this, QStringLiteral("OnModelWorkspaceModelObjectNameChanged"),
                                        NameChanged, FOldContextObjectHandle, nullptr);
        // Dropping an earlier registration first keeps a repeated call from reporting each state
        // twice.
        NotificationCenter->removeAllObserver(this, CompatibleStateChanged);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnModelWorkspaceCompatibleStateChanged"),
                                        CompatibleStateChanged, FOldContextObjectHandle, nullptr);
    }
    if (FSQLPreviewTabSheet)
        hidePageTab(FSQLPreviewTabSheet);
}

// The close runs on asynchronously while the handle is cleared at once, so nothing reached through
// the form can use a service that is being closed.
void TModelableDesignDockableBaseForm::resetCSFormHandle()
{
    if (FCSFormHandle)
        CloseDeleteFormServiceAsync(FCSFormHandle);
    SetCSFormHandle(nullptr);
}

void TModelableDesignDockableBaseForm::CheckForwardCompatibleState()
{
    if (!CoreFacade)
        return;
    const libkorInterface::TCMJsonForwardCompatibleState state =
        CoreFacade->modelWorkspaceFormObtainForwardCompatibleState(FModelWorkspaceDesignHandle,
                                                                   FOldContextObjectHandle);
    const QString text = CoreFacade->modelWorkspaceFormObtainIncompatibleObjectErrorMessage(
        FModelWorkspaceDesignHandle, FOldContextObjectHandle);
    DoCompatibleStateChanged(state, text);
}

void TModelableDesignDockableBaseForm::UpdateCaption()
{
    FSaveCap = FCanClose ? QString() : QStringLiteral("* ");
    // A designer of a model leaves the modified mark to its model.
    setWindowTitle(FModelHandle ? FStatusCap + FTitleCap : FSaveCap + FStatusCap + FTitleCap);
}

void TModelableDesignDockableBaseForm::OnModelWorkspaceModelObjectNameChanged(QObject *, const QString &, void *,
                                                                              void *ccUserInfo, void *)
{
    TModelableDesignDockableBaseForm *form = this;
    // Taken now because the queued step may run after the window is destroyed; the captured
    // pointer is used only once the ID proves alive.
    const quint32 formID = FormID();
    if (TZelmoraThreadCenter *center = ThreadCenter)
        center->Queue([form, formID, ccUserInfo] {
            if (!IsFormAlive(formID))
                return;
            TCMBase *renamed = ObtainCMBaseByHandle(ccUserInfo, false);
            if (!renamed)
                return;
            {
                // The block ends the read access before the form is updated.
                TCMAccessBracket bracket(*renamed, TCMAccessBracket::Read);
                renamed->fetchProperties();
            }
            if (form->FDirtyObject)
                form->FDirtyObject->SetName(renamed->FName_Cache);
            form->BuildTitleCaption();
            form->UpdateCaption();
        });
}

void TModelableDesignDockableBaseForm::OnModelWorkspaceCompatibleStateChanged(QObject *, const QString &, void *,
                                                                              void *ccUserInfo, void *)
{
    TModelableDesignDockableBaseForm *form = this;
    const quint32 formID = FormID();
    // The state travels as the pointer's own value, not as an address, so it is converted and
    // never dereferenced.
    const auto state = libkorInterface::TCMJsonForwardCompatibleState(reinterpret_cast<quintptr>(ccUserInfo));
    if (TZelmoraThreadCenter *center = ThreadCenter)
        center->Queue([form, formID, state] {
            if (!IsFormAlive(formID))
                return;
            const QString text = CoreFacade ? CoreFacade->modelWorkspaceFormObtainIncompatibleObjectErrorMessage(
                                                  form->FModelWorkspaceDesignHandle, form->FOldContextObjectHandle)
                                            : QString();
            form->DoCompatibleStateChanged(state, text);
        });
}
