// The add-data-source dialog's connection made in the workspace: the
// embedded connection editor is prepared on a worker for a new connection of
// the chosen type or for the working copy of an existing one, and its OK,
// Cancel and Back end the dialog's step. Each core call runs on a worker and
// comes back only while the dialog lives.
#include "AddDataSourceDialog.h"

#include "CCZelmora.h"
#include "CMServer.h"
#include "Connection.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <iterator>

using namespace libkorInterface;

namespace {

// The connection type and service provider of a server handle, read under a
// bracket; both left as they are when no wrapper can be made for the handle.
void ReadServerKind(void *AServer, TCCConnType &AType, qint32 &AProvider)
{
    TCMBase *server = CreateCMObjectForHandle(AServer);
    if (!server)
        return;
    server->beginReadAccess();
    server->fetchProperties();
    AType = server->ConnType();
    if (auto *connection = dynamic_cast<TCMServer *>(server))
        AProvider = connection->FServiceProvider_Cache;
    server->endAccess();
    delete server;
}

} // namespace

void TChartsAddDataSourceConnectionForm::PrepareConnectionForm()
{
    if (!FConnectionForm) {
        TCCConnType type = FPreparedConnType;
        qint32 provider = FPreparedServiceProvider;
        if (FServerHandle) {
            ReadServerKind(FServerHandle, type, provider);
            FPreparedConnType = type;
            FPreparedServiceProvider = provider;
        }
        FillLinkServersTree(type, provider);
        rbLinkServer->setEnabled(true);

        FConnectionForm = new TConnectionForm(nullptr);
        FConnectionForm->setParent(plImportServer, Qt::Widget);
        plImportServer->layout()->addWidget(FConnectionForm);
        FConnectionForm->SetVirtualGroup(nullptr);
        FConnectionForm->AfterOKEvent = [this](QObject *) { FinishImportServer(); };
        FConnectionForm->AfterPrepareEvent = [this](QObject *) { ConnectionFormAfterPrepare(); };
        FConnectionForm->CanSaveEvent = [this](QObject *, TCMServer *server) { return ConnectionFormCanSave(server); };
        // The embedded editor's Cancel is the dialog's: it closes the dialog,
        // whose close drops a connection prepared here, instead of leaving
        // an empty page behind.
        connect(FConnectionForm->btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
        // A cancelled edit of an existing connection also gives its working
        // copy back: the connection returns to how it was, and the workspace
        // is not left holding a copy that nobody confirms.
        FConnectionForm->AfterCancelEvent = [this](QObject *) { CancelImportServer(); };
        if (!FServerHandle)
            FConnectionForm->SetBackEvent([this](QObject *) { ConnectionFormBack(); });
        static const TCCConnType settingsTypes[] = {ccMYSQL,   ccPGSQL,   ccORA,     ccSQLITE,
                                                    ccMSSQL,   ccMARIADB, ccMONGODB, ccSNOWFLAKE};
        if (OnPickConnection && std::find(std::begin(settingsTypes), std::end(settingsTypes), type) != std::end(settingsTypes))
            FConnectionForm->SetLoadSettingsEvent([this](QObject *) { ImportFromZelmora(); });

        const quint32 formID = FormID();
        QPointer<TChartsAddDataSourceConnectionForm> self(this);
        void *service = FWorkspaceDesignFormHandle;
        void *existing = FServerHandle;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ThreadCenter->StartThread([formID, self, service, existing, type, provider] {
            void *server = existing;
            if (existing)
                CoreFacade->chartsWorkspaceFormPrepareImportServer(service, existing);
            else
                CoreFacade->chartsWorkspaceFormPrepareImportServer(service, type, provider, server);
            ThreadCenter->Queue([formID, self, server, type, provider] {
                QApplication::restoreOverrideCursor();
                if (!IsFormAlive(formID) || !self || !self->FConnectionForm)
                    return;
                TConnectionForm *editor = self->FConnectionForm;
                editor->PrepareShowLibKor(type, provider, server, nullptr, false, false);
                editor->edSettingSavePath->setEnabled(false);
                editor->show();
            });
        });
    }
    bool inCloud = false;
    if (void *holder = CoreFacade->getFormServiceUsingHolder(FWorkspaceDesignFormHandle))
        if (TCMBase *wrapper = ObtainCMBaseByHandle(holder, true))
            inCloud = wrapper->CCCloud() != nullptr;
    if (FIsLinkServerListEmpty && !inCloud)
        rbLinkServer->setEnabled(false);
    const bool linkChosen = !FIsLinkServerListEmpty && rbLinkServer->isEnabled();
    rbLinkServer->setChecked(linkChosen);
    rbNewServer->setChecked(!linkChosen);
    ShowServersPage(true);
}

void TChartsAddDataSourceConnectionForm::ConnectionFormAfterPrepare()
{
    if (!FConnectionForm)
        return;
    if (!FServerHandle)
        FConnectionForm->edPassword->clear();
    UpdateCaption();
}

bool TChartsAddDataSourceConnectionForm::ConnectionFormCanSave(TCMServer *AServer)
{
    // Runs on the editor's saving thread: only the core library is asked.
    // The editor edits a copy of the workspace's connection; the check
    // looks at the connection itself, so it first takes over what was typed
    // (a new connection gets its name from the copy).
    void *importServer = FConnectionForm ? FConnectionForm->ServerHandle() : nullptr;
    if (AServer && AServer->FCCHandle && importServer)
        CoreFacade->chartsWorkspaceFormReprepareImportServer(FWorkspaceDesignFormHandle, AServer->FCCHandle,
                                                             importServer);
    return CoreFacade->chartsWorkspaceFormValidateAndAssignImportServerUUID(FWorkspaceDesignFormHandle,
                                                                           FDataSourceHandle, importServer);
}

void TChartsAddDataSourceConnectionForm::FinishImportServer()
{
    if (!FConnectionForm)
        return;
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    void *server = FConnectionForm->ServerHandle();
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    const QString name = edDataSourceName->text();
    const bool isEdit = FServerHandle != nullptr;
    ThreadCenter->StartThread([=] {
        void *made = dataSource;
        bool done = false;
        if (dataSource && isEdit) {
            done = CoreFacade->chartsWorkspaceFormEditImportServer(service, dataSource);
        } else if (dataSource) {
            done = CoreFacade->chartsWorkspaceFormAddImportServerToDataSource(service, dataSource, server);
        } else {
            void *diagram = nullptr;
            done = CoreFacade->chartsWorkspaceFormAddDataSourceWithImportServer(service, name, server, made, diagram);
        }
        ThreadCenter->Queue([formID, self, done, made] {
            if (!IsFormAlive(formID) || !self)
                return;
            if (done) {
                self->FDataSourceHandle = made;
                self->SetModalResult(mrOk);
            } else {
                self->FocusDataSourceName();
            }
        });
    });
}

void TChartsAddDataSourceConnectionForm::CancelImportServer()
{
    if (!FConnectionForm)
        return;
    void *server = FConnectionForm->ServerHandle();
    void *service = FWorkspaceDesignFormHandle;
    if (!server)
        return;
    // An existing connection is put back before the dialog ends, so that
    // whoever opened the dialog may open the connection again at once.
    if (FServerHandle)
        CoreFacade->chartsWorkspaceFormCancelImportServer(service, server);
    else if (ThreadCenter)
        ThreadCenter->StartThread([service, server] { CoreFacade->chartsWorkspaceFormCancelImportServer(service, server); });
}

void TChartsAddDataSourceConnectionForm::ConnectionFormBack() { ShowServersPage(false); }

void TChartsAddDataSourceConnectionForm::ImportFromZelmora()
{
    if (!FConnectionForm || !OnPickConnection)
        return;
    void *picked = OnPickConnection(FConnectionForm->ConnType(), FConnectionForm->ServiceProvider());
    // From now on a new preparation keeps the password that came with the
    // copied settings.
    FConnectionForm->AfterPrepareEvent = nullptr;
    void *importServer = FConnectionForm->ServerHandle();
    void *editorService = FConnectionForm->CSFormHandle();
    if (!picked || !importServer || !editorService || !FConnectionForm->getDirtyServerHandle())
        return;
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    void *service = FWorkspaceDesignFormHandle;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ThreadCenter->StartThread([formID, self, service, picked, importServer, editorService] {
        // The picked connection's settings go into the workspace's connection,
        // and the editor's working copy is made from it again: the copy is
        // what the editor shows and saves.
        CoreFacade->chartsWorkspaceFormReprepareImportServer(service, picked, importServer);
        if (CoreFacade->designFormFetch(editorService))
            CoreFacade->connFormCompleteWorkingCopy(editorService);
        void *dirty = CoreFacade->designFormGetDirtyObjectRef(editorService);
        TCCConnType type = ccUnknown;
        qint32 provider = 0;
        ReadServerKind(dirty, type, provider);
        ThreadCenter->Queue([formID, self, type, provider, dirty] {
            QApplication::restoreOverrideCursor();
            if (!IsFormAlive(formID) || !self || !self->FConnectionForm)
                return;
            TConnectionForm *editor = self->FConnectionForm;
            editor->setUpdatesEnabled(false);
            editor->ReprepareShowLibKor(type, provider, dirty);
            editor->edSettingSavePath->setEnabled(false);
            editor->setUpdatesEnabled(true);
            editor->update();
        });
    });
}
