// The connection editor's preparing for a connection (its wrappers, the
// settings and dirty object it is bound to), its values to and from those
// settings, and saving them.
#include "Connection.h"

#include "CCZelmora.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "CONotificationCenter.h"
#include "ConnectionDialog.h"
#include "ConnectionPanels.h"
#include "DarkTheme.h"
#include "EditorOptionLists.h"
#include "ConnectionStatusDiagram.h"
#include "LocalClientLists.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// The one result of connFormSave that lets the editor close; btOKClick treats other values as a
// failed save.
constexpr qint32 SaveSuccess = 0;

// Maps a connection type to the core's form type. A type without a case falls back to MySQL, so a
// new system needs an entry here and in ServerTypeOf.
TCMFormType FormTypeOf(TCCConnType connType)
{
    switch (connType) {
    case ccPGSQL: return FormTypeConnForm_PGSQL;
    case ccORA: return FormTypeConnForm_ORA;
    case ccSQLITE: return FormTypeConnForm_SQLITE;
    case ccMSSQL: return FormTypeConnForm_MSSQL;
    case ccMARIADB: return FormTypeConnForm_MARIADB;
    case ccODBC: return FormTypeConnForm_ODBC;
    case ccMONGODB: return FormTypeConnForm_MONGODB;
    case ccREDIS: return FormTypeConnForm_REDIS;
    case ccSNOWFLAKE: return FormTypeConnForm_SNOWFLAKE;
    case ccDAMENG: return FormTypeConnForm_DAMENG;
    default: return FormTypeConnForm_MYSQL;
    }
}

// Gives the object type for a new connection. It has to agree with FormTypeOf, as
// CreateFormService uses both for the same form service.
TCMObjectType ServerTypeOf(TCCConnType connType)
{
    switch (connType) {
    case ccPGSQL: return Server_PGSQL;
    case ccORA: return Server_ORA;
    case ccSQLITE: return Server_SQLITE;
    case ccMSSQL: return Server_MSSQL;
    case ccMARIADB: return Server_MARIADB;
    case ccODBC: return Server_ODBC;
    case ccMONGODB: return Server_MONGODB;
    case ccREDIS: return Server_REDIS;
    case ccSNOWFLAKE: return Server_SNOWFLAKE;
    case ccDAMENG: return Server_DAMENG;
    default: return Server_MYSQL;
    }
}

// Moves a wrapper to another core object: the bracket of the old one is
// closed, one on the new one opened and kept while the wrapper stays bound.
void Rebind(TCMObject *AWrapper, void *AHandle)
{
    // The SSL and tunnel wrappers may be absent, and then there is nothing to move.
    if (!AWrapper)
        return;
    // The old bracket is closed while FCCHandle still refers to the old object. A null handle
    // opens no new one, so an unbound wrapper has a null FCCHandle and no open bracket, which is
    // what FreeWrappers relies on.
    if (AWrapper->FCCHandle)
        AWrapper->endAccess();
    AWrapper->FCCHandle = AHandle;
    if (AHandle)
        AWrapper->beginUnsafeAccess();
}

// The option lists, each handed to its boxes on the main thread before the
// next is asked for; the final step between the phases. Runs on the
// preparing thread.
void FetchOptionLists(quint32 AFormID, QPointer<TConnectionForm> ASelf, void *AService, TCCConnType AType)
{
    const quint32 formID = AFormID;
    const QPointer<TConnectionForm> self = ASelf;
    const TCCConnType type = AType;
    // The lists are asked for on behalf of the object being edited, so the working copy must be
    // complete before this runs.
    void *hObject = CoreFacade->designFormGetDirtyObjectRef(AService);
    const QList<TOptionListRequest> requests = OptionListRequests(type);
    // Called twice, with false and then true. Each pass handles the requests whose flag matches,
    // so every request is sent once and FinishOptionLists runs between the two groups.
    const auto fetch = [&](bool afterFinalStep) {
        for (const TOptionListRequest &request : requests) {
            if (request.afterFinalStep != afterFinalStep)
                continue;
            // A fresh list for each request, so entries of one do not end up in the boxes of the
            // next.
            StringObjectList items;
            const bool success =
                CoreFacade->obtainMiscList(hObject, request.kind, nullptr, request.refresh, false, &items);
            // items and request are captured by reference. That works because Synchronize waits
            // until the lambda has run; a queued call would find them gone.
            ThreadCenter->Synchronize([formID, self, &request, success, &items] {
                if (!IsFormAlive(formID) || !self)
                    return;
                // The targets are pointers to members of the form, so a request can name its boxes
                // without an instance, and one answer can fill several of them.
                for (QComboBox *TConnectionForm::*target : request.targets)
                    FillOptionCombo(self.data()->*target, success, items);
            });
        }
    };
    fetch(false);
    ThreadCenter->Synchronize([formID, self, type] {
        if (IsFormAlive(formID) && self)
            FinishOptionLists(self.data(), type);
    });
    fetch(true);
}

} // namespace

// Builds the wrappers for the form service's current dirty object and opens their access brackets.
// The settings, SSL and tunnel wrappers start without a handle and get theirs in BindToSettings.
// When the service has no dirty object they stay unbound, and loading and saving do nothing.
void TConnectionForm::CreateWrappers()
{
    // The method also runs when the editor is prepared again, so earlier wrappers are released
    // first.
    FreeWrappers();
    void *dirty = CoreFacade->designFormGetDirtyObjectRef(FCSFormHandle);
    FDirtyObject = dirty ? CreateCMObjectForHandle(dirty) : nullptr;
    // A second wrapper on the same handle, typed as a server. It has its own bracket and is
    // released separately from FDirtyObject.
    FCMServer = dirty ? dynamic_cast<TCMServer *>(CreateCMObjectForHandle(dirty)) : nullptr;
    FCMServerSettings = new TCMServerSettings;
    FCMSSL = new TCMSSL;
    FCMSSHTunnel = new TCMSSHTunnel;
    FCMHTTPTunnel = new TCMHTTPTunnel;
    if (FDirtyObject)
        FDirtyObject->beginUnsafeAccess();
    if (FCMServer) {
        FCMServer->beginUnsafeAccess();
        // The properties are fetched before the settings are asked for below.
        FCMServer->fetchProperties();
    }
    if (FCMServer)
        BindToSettings(FCMServer->getServerSettings());
}

void TConnectionForm::FreeWrappers()
{
    // The pointer is taken by reference so that it can be set to null, which makes a second
    // FreeWrappers call harmless. The bracket is closed before the wrapper is deleted, and only
    // when a handle is bound.
    const auto release = [](auto *&wrapper) {
        if (!wrapper)
            return;
        if (wrapper->FCCHandle)
            wrapper->endAccess();
        delete wrapper;
        wrapper = nullptr;
    };
    // Released in the reverse order of creation: the tunnels and SSL before the settings they came
    // from, and the settings before the server.
    release(FCMHTTPTunnel);
    release(FCMSSHTunnel);
    release(FCMSSL);
    release(FCMServerSettings);
    release(FCMServer);
    release(FDirtyObject);
}

// Points the settings wrapper, and the SSL and tunnel wrappers below it, at another profile. A
// null handle unbinds all four. The wrappers belong to the form, while the handles come from the
// core.
void TConnectionForm::BindToSettings(void *hSettings)
{
    if (!FCMServerSettings)
        return;
    // Kept for the comparison further down, because the wrapper may be replaced before then.
    void *previousSettings = FCMServerSettings->FCCHandle;
    // The settings wrapper's class must be the system's; a new handle of
    // another system gets a new wrapper.
    if (hSettings) {
        // The wrapper is created from the handle, so its class follows the object. If that class
        // is not a settings class, the present wrapper is kept and moved by Rebind.
        auto *typed = dynamic_cast<TCMServerSettings *>(CreateCMObjectForHandle(hSettings));
        if (typed) {
            // The old wrapper's bracket has to be closed before it is deleted; the new one gets
            // its own just after.
            if (FCMServerSettings->FCCHandle)
                FCMServerSettings->endAccess();
            delete FCMServerSettings;
            FCMServerSettings = typed;
            FCMServerSettings->beginUnsafeAccess();
        } else {
            Rebind(FCMServerSettings, hSettings);
        }
    } else {
        Rebind(FCMServerSettings, nullptr);
    }
    // Another profile shows its own custom database list.
    if (FCMServerSettings->FCCHandle != previousSettings)
        FCustomDatabaseList.Clear();
    // These handles are read from the settings wrapper, so this must come after it has been moved
    // to the new profile.
    Rebind(FCMSSL, hSettings ? FCMServerSettings->GetSSL() : nullptr);
    Rebind(FCMSSHTunnel, hSettings ? FCMServerSettings->GetSSHTunnel() : nullptr);
    Rebind(FCMHTTPTunnel, hSettings ? FCMServerSettings->GetHTTPTunnel() : nullptr);
}

// Moves the editor to another working copy. Both wrappers of the object change together, then the
// settings below it. A null object unbinds everything, after which LoadControlsFromSettings and
// SaveControlsToSettings return at once.
void TConnectionForm::BindToDirtyObject(void *hDirtyObject)
{
    Rebind(FDirtyObject, hDirtyObject);
    Rebind(FCMServer, hDirtyObject);
    // Fetched before getServerSettings is called on the new object.
    if (FCMServer && hDirtyObject)
        FCMServer->fetchProperties();
    BindToSettings(FCMServer && hDirtyObject ? FCMServer->getServerSettings() : nullptr);
}

// The callback registered in CreateFormService. It gets the form service but no editor, so it
// finds the editor by comparing FCSFormHandle. The work is queued, so the editor is rebound some
// time after the core made the call.
void TConnectionForm::DirtyObjectChange(void *hFormService, void *hNewDirtyObject)
{
    if (!ThreadCenter)
        return;
    // The window list belongs to the main thread: the editor is looked up
    // there, and only while it still exists.
    ThreadCenter->Queue([hFormService, hNewDirtyObject] {
        for (TWindowBaseForm *window : WindowList()) {
            auto *editor = dynamic_cast<TConnectionForm *>(window);
            if (editor && editor->FCSFormHandle == hFormService) {
                if (IsFormAlive(editor->FormID()))
                    editor->BindToDirtyObject(hNewDirtyObject);
                // One editor owns a given form service, so the search ends at the first match,
                // even if that editor is already closing.
                return;
            }
        }
    });
}

void *TConnectionForm::getDirtyServerHandle() const { return FCMServer ? FCMServer->FCCHandle : nullptr; }

void *TConnectionForm::GetContextObjectHandle()
{
    return FCSFormHandle ? CoreFacade->designFormGetContextObjectRef(FCSFormHandle) : nullptr;
}

// Keeps the pages, the test button and OK out of reach while the working copy is being prepared.
// UnlockCommitControls in FinishPrepare is the counterpart.
void TConnectionForm::LockCommitControls()
{
    PageControl1->setEnabled(false);
    btTestConnection->setEnabled(false);
    btOK->setEnabled(false);
}

void TConnectionForm::UnlockCommitControls()
{
    PageControl1->setEnabled(true);
    // For SQLite the test is offered only with the existing file choice; for other systems it is
    // always enabled here.
    btTestConnection->setEnabled(!(FConnType == ccSQLITE && !rbExisting->isChecked()));
    btOK->setEnabled(true);
}

// FStatusCap carries its own separator, as in "Preparing - " followed by the title, so clearing it
// leaves the plain title.
void TConnectionForm::UpdateCaption() { setWindowTitle(FStatusCap + FTitleCap); }

// Prepares the editor again on the form service it already has. New wrappers are made here because
// CreateFormService, which does that the first time, is skipped.
void TConnectionForm::ReprepareShowLibKor(TCCConnType connType, qint32 serviceProvider, void *objectHandle)
{
    CreateWrappers();
    PrepareShowLibKor(connType, serviceProvider, objectHandle, nullptr, false, true);
}

// Prepares the editor in two halves. This one sets up the form service, the title and locked
// controls on the main thread; a worker then opens the service, completes the working copy and
// fetches the option lists. FinishPrepare closes the process on the main thread by loading the
// values and unlocking the controls.
void TConnectionForm::PrepareShowLibKor(TCCConnType connType, qint32 serviceProvider, void *objectHandle,
                                        void *parentHandle, bool isDuplicate, bool isReprepare)
{
    FConnType = connType;
    FServiceProvider = serviceProvider;
    SetCCConnType(connType);
    if (!isReprepare)
        FServerHandle = objectHandle;
    // A caller that gives only the server gets the server's holder as parent.
    if (!parentHandle && FServerHandle)
        parentHandle = kor::objectGetHolder(FServerHandle);
    FTitleCap = Localization::rsConnEdNewConnection;
    if (!isReprepare)
        CreateFormService(connType, serviceProvider, objectHandle, parentHandle, isDuplicate);
    // Must follow CreateFormService, which sets FMode and FServerName.
    FTitleCap = ConnectionFormTitle(FMode, FServerName, ObtainServerTypeDisplayName(connType, serviceProvider, QString()));
    if (NotificationCenter) {
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCCConnFormTestConnectionMessageChanged"),
                                        QStringLiteral("CCConnFormTestConnectionMessageChanged"), FCSFormHandle,
                                        nullptr);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCCConnFormTestConnectionFailed"),
                                        QStringLiteral("CCConnFormTestConnectionFailed"), FCSFormHandle, nullptr);
    }
    // Locked before the worker starts, so the user cannot save or test a working copy that is
    // still incomplete.
    LockCommitControls();
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    UpdateCaption();
    SetupControls();

    // What the worker needs is copied here; it reaches the form only through the ID and the
    // QPointer, and checks both on the main thread.
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    const bool existing = objectHandle != nullptr;
    QPointer<TConnectionForm> self(this);
    const TCCConnType type = connType;
    const auto work = [formID, service, existing, isReprepare, self, type] {
        // When prepared again the service is already open and its object fetched, so only the
        // option lists are read anew.
        if (!isReprepare) {
            CoreFacade->openFormService(service);
            // The working copy is completed again only after a successful fetch, since a fetch can
            // bring in properties that were not there before.
            if (existing && CoreFacade->designFormFetch(service))
                CoreFacade->connFormCompleteWorkingCopy(service);
        }
        FetchOptionLists(formID, self, service, type);
        // Comes after all option lists, so that the boxes have their entries when FinishPrepare
        // selects values in them.
        ThreadCenter->Synchronize([formID, self] {
            if (IsFormAlive(formID) && self)
                self->FinishPrepare();
        });
    };
    if (ThreadCenter)
        ThreadCenter->StartThread(work);
    else
        work();
}

// Creates the core's form service and gives it the object to edit. An object handle means editing
// or, with isDuplicate, copying; no handle means a new connection. FMode records which, and
// btOKClick later uses it to choose between saving in place and saving as a new object.
void TConnectionForm::CreateFormService(TCCConnType connType, qint32 serviceProvider, void *objectHandle,
                                        void *parentHandle, bool isDuplicate)
{
    SetFormType(FormTypeOf(connType));
    FCSFormHandle = CoreFacade->createFormService(FormTypeOf(connType));
    CoreFacade->setFormServiceUsingHolder(FCSFormHandle, parentHandle);
    // Registered before an object is prepared, so that changes of the dirty object from here on
    // are reported.
    CoreFacade->connFormSetDirtyObjectUpdatedCallback(FCSFormHandle, &TConnectionForm::DirtyObjectChange);
    if (objectHandle) {
        CoreFacade->designFormPrepareExistingObject(FCSFormHandle, objectHandle);
        if (isDuplicate) {
            FMode = cfDuplicateConnection;
        } else {
            FMode = cfEditConnection;
            // The name is read within a read bracket. If no wrapper is found for the handle,
            // FServerName keeps its value.
            if (TCMBase *server = ObtainCMBaseByHandle(objectHandle, true)) {
                server->beginReadAccess();
                FServerName = server->GetName();
                server->endAccess();
            }
            FTitleCap = FServerName + QStringLiteral(" - ") + Localization::rsConnEdEditConnection;
        }
    } else {
        CoreFacade->designFormPrepareNewObject(FCSFormHandle, parentHandle, ServerTypeOf(connType));
        FMode = cfNewConnection;
    }
    // The working copy is completed before the wrappers are made, because CreateWrappers reads the
    // server's properties and settings from it.
    CoreFacade->connFormCompleteWorkingCopy(FCSFormHandle);
    CreateWrappers();
    // Only a new connection takes the provider from the caller; an edited or duplicated one keeps
    // the provider in its own settings.
    if (FMode == cfNewConnection) {
        if (FCMServerSettings && FCMServerSettings->FCCHandle)
            FCMServerSettings->setServiceProvider(serviceProvider);
        if (FCMServer)
            FCMServer->FServiceProvider_Cache = serviceProvider;
    }
}

// The last step of preparing, on the main thread. The order matters: the wrappers are bound first,
// then the controls are laid out and filled, and a link is imported after that so its values
// replace the loaded ones.
void TConnectionForm::FinishPrepare()
{
    // The worker may have replaced the dirty object since the wrappers were made, so they are
    // bound to the one the service holds now.
    BindToDirtyObject(CoreFacade->designFormGetDirtyObjectRef(FCSFormHandle));
    UnlockCommitControls();
    SetupControls();
    LoadControlsFromSettings();
    FillProfileTree();
    // Clearing the status part takes "Preparing" out of the title.
    FStatusCap.clear();
    UpdateCaption();
    if (edConnectionName->isVisible())
        edConnectionName->setFocus();
    // The caller's hook sees a filled editor, but runs before any link is imported.
    if (AfterPrepareEvent)
        AfterPrepareEvent(this);
    // A link handed over by the caller fills the edited profile.
    if (!FURI.isEmpty()) {
        void *profile = ShownProfile();
        const bool imported = FURIIsZelmora
                                  ? CoreFacade->connFormImportFromZelmoraURI(FCSFormHandle, profile, FURI)
                                  : CoreFacade->connFormImportFromURI(FCSFormHandle, profile, FURI);
        // The import changes the profile and not the controls, so they are loaded again. After a
        // failed import they keep the values they have.
        if (imported)
            LoadControlsFromSettings();
    }
}

// Changes the provider of the whole connection: the cached value, every profile and the bound
// settings wrapper. The page layout is then set up again for the new provider.
void TConnectionForm::UpdateServiceProvider(qint32 serviceProvider)
{
    if (serviceProvider == FServiceProvider)
        return;
    FServiceProvider = serviceProvider;
    if (FCMServer)
        FCMServer->FServiceProvider_Cache = serviceProvider;
    if (FCMServer) {
        const quint32 count = FCMServer->getServerSettingProfileCount();
        for (quint32 index = 0; index < count; ++index) {
            // Each profile gets a temporary wrapper of its own, used within one read-write bracket
            // and deleted in the same pass. A handle that does not yield a settings wrapper is
            // passed over.
            auto *profile = dynamic_cast<TCMServerSettings *>(
                CreateCMObjectForHandle(FCMServer->getServerSettingProfileAtIndex(qint32(index))));
            if (!profile)
                continue;
            profile->beginReadWriteAccess();
            profile->SetIntSetting(TCMServerSettings::siServiceProvider, serviceProvider);
            profile->endAccess();
            delete profile;
        }
        // The wrapper the editor is bound to is updated as well, apart from the temporary ones
        // used in the loop.
        if (FCMServerSettings && FCMServerSettings->FCCHandle)
            FCMServerSettings->setServiceProvider(serviceProvider);
    }
    // Remembered because SetupControls may hide the profile panel again. isHidden tells whether
    // the panel itself was hidden, even if the window is not on screen.
    const bool profilesShown = !plLeft->isHidden();
    SetupControls();
    if (profilesShown) {
        plLeft->show();
        btLeftPanel->setChecked(true);
    }
    PageControl1->setCurrentWidget(tsGeneral);
}

// ---- Values to and from the settings ------------------------------------------------

qint32 TConnectionForm::SQLiteFileChoice() const
{
    // Gives 1 for SQLite 2, 2 for SQLite 3 and 0 when neither button is checked, as with an
    // existing file.
    return rbSQLite2->isChecked() ? 1 : rbSQLite3->isChecked() ? 2 : 0;
}

// Stores the choice on the core's form object rather than in the settings, so it is not part of
// the profile. Without a form object nothing is written.
void TConnectionForm::SetSQLiteFileChoice(qint32 AChoice)
{
    void *form = CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle);
    if (!form)
        return;
    void *accessor = CoreFacade->beginReadWriteAccess(form);
    kor::objectWriteInt(accessor, 0, AChoice, -1);
    CoreFacade->endAccess(accessor);
}

// Copies the bound settings to the controls, one group at a time. SaveControlsToSettings is the
// counterpart, so a new field needs a line in both. Secrets are not put into the edits as text but
// shown as a mask.
void TConnectionForm::LoadControlsFromSettings()
{
    if (!FCMServer || !FCMServerSettings || !FCMServerSettings->FCCHandle)
        return;
    TCMServerSettings &s = *FCMServerSettings;
    // Read before SetupControls runs below, since that may change which pages are visible.
    const bool compatibilityShown = IsPageVisible(tsCompatibility->objectName());
    LoadGeneralControls(s);
    LoadMongoDBAndRedisControls(s);
    edDataSourceName->setText(s.DataSourceName());
    ckAutoConnect->setChecked(s.IsAutoConnect());
    LoadMemberList(s);
    LoadDatabaseLists(s);
    LoadAdvancedControls(s);
    LoadConfigMethodControls(s);
    ckSQLiteEncrypted->setChecked(s.IsEncrypted());
    ckEncryptedSavePassword->setChecked(s.SaveEncryptPassword());
    if (ShouldMaskSecret(FMode, s.SaveEncryptPassword(), s.GetEncryptPassword(TCMServerSettings::siEncryptPassword)))
        MaskPasswordEdit(edEncryptedPassword);
    rbExisting->setChecked(true);
    LoadSSLControls(s);
    LoadSSHControls(s);
    LoadHTTPControls(s);
    // Run after all values are in place, because which rows and pages apply depends on them.
    SetupControls();
    // A connection that uses its overrides shows their page at once; a page
    // the user already opened stays open.
    SetPageVisible(tsCompatibility,
                   compatibilityShown || (ckCompatibilityMode->isChecked() && IsRowVisible(btCompatibility)));
}

void TConnectionForm::LoadGeneralControls(TCMServerSettings &s)
{
    edConnectionName->setText(FCMServer->GetName());
    SelectAddToOfFormService();
    // A duplicate starts with an empty path, because the stored one belongs to the connection it
    // is copied from.
    edSettingSavePath->setText(FMode == cfDuplicateConnection ? QString() : FCMServer->SettingsSavePath());
    FRemarksMemo->setPlainText(FCMServer->Remarks());
    // For SQL Server the host text is put together from the host, the port and whether a port was
    // specified. SaveGeneralControls takes it apart again with HostPortForSave_MSSQL.
    if (FConnType == ccMSSQL)
        edHost->setText(HostTextForLoad_MSSQL(s.Hostname(), s.Port(), s.PortSpecified()));
    else
        edHost->setText(s.Hostname());
    edPort->setText(QString::number(s.Port()));
    edUserName->setText(s.Username());
    ckSavePassword->setChecked(s.SavePassword());
    // A password held for this session only is not shown either, and stays
    // as it is unless the user types another.
    if (ShouldMaskSecret(FMode, s.SavePassword(), s.Password()) || !s.Password().isEmpty())
        MaskPasswordEdit(edPassword);
    edDatabaseFile->setText(s.DatabaseFile());
    edInitialDatabase->setText(s.InitialDatabase());
    edServiceName->setText(s.ServiceName());
    // Any type other than SID shows as a service name.
    if (s.ServiceNameType() == ServiceNameTypeSID_ORA)
        rbSID->setChecked(true);
    else
        rbServiceName->setChecked(true);
    // Entry 1 stands for TNS and entry 0 for the basic mode; SaveGeneralControls relies on the
    // same positions.
    cbConnTypeOra->setCurrentIndex(s.ConnectionMode() == ConnModeTNS_ORA ? 1 : 0);
    cbTNS->setCurrentText(s.TNS());
    {
        // Windows Kerberos is shown as Windows Authentication; a value the
        // list lacks leaves nothing selected, so saving keeps it.
        qint32 type = qint32(s.AuthenticationType());
        if (type == 7)
            type = qint32(AuthTypeWindows_MSSQL);
        cbAuthentication->setCurrentIndex(cbAuthentication->findData(type));
    }
}

void TConnectionForm::LoadMongoDBAndRedisControls(TCMServerSettings &s)
{
    if (FConnType == ccMONGODB) {
        // The boxes are matched by stored value and not by position. A value without an entry
        // gives -1 and leaves the box unselected, and OptionToStore is given the stored value for
        // that case when saving.
        cbConnMethod_MONGODB->setCurrentIndex(cbConnMethod_MONGODB->findData(qint32(s.ConnMethod())));
        ckSRV_MONGODB->setChecked(s.UseSRVRecord());
        edReplicaSetName_MONGODB->setText(s.ReplicaSetName());
        cbAuthentication_MONGODB->setCurrentIndex(cbAuthentication_MONGODB->findData(qint32(s.AuthMechanism())));
        cbReadPreference_MONGODB->setCurrentIndex(cbReadPreference_MONGODB->findData(qint32(s.ReadPreference())));
        edKerberosServiceName->setText(s.KerberosServiceName());
        edKerberosPrincipal->setText(s.KerberosPrincipal());
        edX509SubjectName->setText(s.X509SubjectName());
    }
    edAuthSource_MONGODB->setText(s.AuthSource());
    if (FConnType == ccREDIS) {
        cbConnType_REDIS->setCurrentIndex(cbConnType_REDIS->findData(qint32(s.RedisConnectionType())));
        cbConnRole_REDIS->setCurrentIndex(cbConnRole_REDIS->findData(qint32(s.RedisConnectionRole())));
        cbAuthentication_REDIS->setCurrentIndex(cbAuthentication_REDIS->findData(qint32(s.AuthenticationMode())));
        cbSentinelAuthentication->setCurrentIndex(
            cbSentinelAuthentication->findData(qint32(s.SentinelAuthenticationMode())));
        // Setting a new host, port or group name fires textChanged, which unchecks the extra
        // Sentinels box. LoadSentinelControls therefore has to come after these three lines.
        edSentinelHost->setText(s.SentinelHostnameMain());
        edSentinelPort->setText(QString::number(s.SentinelPortMain()));
        edSentinelMasterName->setText(s.SentinelMasterName());
        LoadSentinelControls(s);
    }
}

void TConnectionForm::LoadSSLControls(TCMServerSettings &s)
{
    ckSSL->setChecked(s.UseSSL());
    // Without a bound SSL object only the check box above is loaded and the fields keep their
    // text.
    if (FCMSSL && FCMSSL->FCCHandle) {
        ckSSLAuthen->setChecked(FCMSSL->UseAuthentication());
        edClientKey->setText(FCMSSL->ClientKeyFile());
        edClientCert->setText(FCMSSL->ClientCertFile());
        edCACert->setText(FCMSSL->CA());
        ckSaveClientKeyPassword->setChecked(FCMSSL->SaveClientKeyPassword());
        if (ShouldMaskSecret(FMode, FCMSSL->SaveClientKeyPassword(), FCMSSL->ClientKeyPassword()))
            MaskPasswordEdit(edClientKeyPassword);
        LoadSSLPageRows(*FCMSSL);
    }
}

void TConnectionForm::LoadSSHControls(TCMServerSettings &s)
{
    ckSSH->setChecked(s.UseSSH());
    if (FCMSSHTunnel && FCMSSHTunnel->FCCHandle) {
        edSshHost->setText(FCMSSHTunnel->Host());
        edSshPort->setText(QString::number(FCMSSHTunnel->Port()));
        edSshUsername->setText(FCMSSHTunnel->Username());
        // The method's number is used directly as the position in the box, so the entries must
        // stay in the order of the enumeration. SaveSSHControls turns the position back into the
        // method.
        cbSshAuthenMethod->setCurrentIndex(qint32(FCMSSHTunnel->GetAuthenticationMethod()));
        ckSshSavePassword->setChecked(FCMSSHTunnel->SavePassword());
        // The mask appears only while the tunnel is in use, in addition to the conditions that
        // ShouldMaskSecret checks.
        if (s.UseSSH() && ShouldMaskSecret(FMode, FCMSSHTunnel->SavePassword(), FCMSSHTunnel->GetPassword()))
            MaskPasswordEdit(edSshPassword);
        edSshPrivateKey->setText(FCMSSHTunnel->PkeyPath());
        ckSshSavePassphrase->setChecked(FCMSSHTunnel->SavePassphrase());
        if (s.UseSSH() && ShouldMaskSecret(FMode, FCMSSHTunnel->SavePassphrase(), FCMSSHTunnel->GetPassphrase()))
            MaskPasswordEdit(edSshPassphrase);
    }
}

void TConnectionForm::LoadHTTPControls(TCMServerSettings &s)
{
    ckHTTP->setChecked(s.UseHTTP());
    if (FCMHTTPTunnel && FCMHTTPTunnel->FCCHandle) {
        TCMHTTPTunnel &t = *FCMHTTPTunnel;
        edHttpURL->setText(t.URL());
        ckEncodeBase64->setChecked(t.EncodeBase64());
        ckPasswordAuth->setChecked(t.UsePasswordAuth());
        edAuthenUsername->setText(t.Username());
        ckSaveAuthenPass->setChecked(t.SavePassword());
        // Three things must hold before a stored password is shown as a mask: the HTTP tunnel is
        // on, it uses password authentication, and ShouldMaskSecret agrees.
        if (s.UseHTTP() && t.UsePasswordAuth() && ShouldMaskSecret(FMode, t.SavePassword(), t.Password()))
            MaskPasswordEdit(edAuthenPassword);
        ckCertAuth->setChecked(t.UseCA());
        edHTTPClientKey->setText(t.ClientKey());
        edHTTPClientCert->setText(t.ClientCert());
        edHTTPCACert->setText(t.CACert());
        // No save flag guards this secret: it is masked whenever an edited
        // tunnel uses certificates.
        if (FMode != cfNewConnection && s.UseHTTP() && t.UseCA())
            MaskPasswordEdit(edHTTPPassphrase);
        // From here on the fields belong to the proxy in front of the tunnel; Host and Port are
        // the proxy's, as the tunnel itself is given by its URL.
        ckHTTPProxy->setChecked(t.UseProxy());
        edProxyHost->setText(t.Host());
        edProxyPort->setText(QString::number(t.Port()));
        edProxyUsername->setText(t.ProxyUsername());
        ckSaveProxyPass->setChecked(t.SaveProxyPassword());
        if (s.UseHTTP() && t.UseProxy() && ShouldMaskSecret(FMode, t.SaveProxyPassword(), t.ProxyPassword()))
            MaskPasswordEdit(edProxyPassword);
    }
}

// Writes the controls to the bound working copy, not yet to the stored connection; connFormSave
// does that. The Sentinel queries call it too, so it can run several times before the user presses
// OK.
void TConnectionForm::SaveControlsToSettings()
{
    if (!FCMServer || !FCMServerSettings || !FCMServerSettings->FCCHandle)
        return;
    TCMServerSettings &s = *FCMServerSettings;
    SaveGeneralControls(s);
    // Must follow SaveGeneralControls. For a Sentinel connection it replaces the user name,
    // password and save flag from the general fields with the group's, and for some MongoDB
    // mechanisms it sets the save flag.
    SaveMongoDBAndRedisControls(s);
    s.setDataSourceName(edDataSourceName->text());
    s.setIsAutoConnect(ckAutoConnect->isChecked());
    SaveMemberList(s);
    SaveDatabaseLists(s);
    SaveAdvancedControls(s);
    SaveConfigMethodControls(s);
    s.setIsEncrypted(ckSQLiteEncrypted->isChecked());
    s.setSaveEncryptPassword(ckEncryptedSavePassword->isChecked());
    // With no value returned the stored password stays as it is. The edit's modified flag is
    // passed along because a masked field holds text that the user did not type.
    if (const std::optional<QString> secret = SecretToStore(edEncryptedPassword->text(), edEncryptedPassword->isModified()))
        s.SetEncryptPassword(TCMServerSettings::siEncryptPassword, *secret);
    if (FConnType == ccSQLITE)
        SetSQLiteFileChoice(SQLiteFileChoice());
    SaveSSLControls(s);
    SaveSSHControls(s);
    SaveHTTPControls(s);
}

void TConnectionForm::SaveGeneralControls(TCMServerSettings &s)
{
    FCMServer->SetName(edConnectionName->text());
    FCMServer->setSettingsSavePath(edSettingSavePath->text());
    FCMServer->setRemarks(FRemarksMemo->toPlainText());
    if (FConnType == ccMSSQL) {
        // The host text may carry the port, so host, port and the specified flag are worked out
        // together from both edits.
        const THostPort hostPort = HostPortForSave_MSSQL(edHost->text(), edPort->text());
        s.setHostname(hostPort.hostname);
        s.setPort(hostPort.port);
        s.setPortSpecified(hostPort.portSpecified);
    } else {
        s.setHostname(edHost->text());
        // Text that gives no number is stored as port 0.
        s.setPort(NumberOrDefault(edPort->text(), 0));
    }
    s.setUsername(edUserName->text());
    s.setSavePassword(ckSavePassword->isChecked());
    // Skipped when there is nothing new to store, so saving an untouched mask does not overwrite
    // the real password.
    if (const std::optional<QString> secret = SecretToStore(edPassword->text(), edPassword->isModified()))
        s.setPassword(*secret);
    s.setDatabaseFile(edDatabaseFile->text());
    s.setInitialDatabase(edInitialDatabase->text());
    s.setServiceName(edServiceName->text());
    // The type has two values here, so an unchecked SID button means a service name.
    s.setServiceNameType(rbSID->isChecked() ? ServiceNameTypeSID_ORA : ServiceNameTypeServiceName_ORA);
    s.setConnectionMode(cbConnTypeOra->currentIndex() == 1 ? ConnModeTNS_ORA : ConnModeBasic_ORA);
    s.setTNS(cbTNS->currentText());
    // Limited to SQL Server, as the box has meaning only there. The stored type is handed over so
    // that it can be kept when the box has no selection.
    if (FConnType == ccMSSQL)
        s.setAuthenticationType(TCMAuthType_MSSQL(OptionToStore(cbAuthentication, qint32(s.AuthenticationType()))));
}

void TConnectionForm::SaveMongoDBAndRedisControls(TCMServerSettings &s)
{
    if (FConnType == ccMONGODB) {
        s.setConnMethod(TCMConnMethod_MONGODB(OptionToStore(cbConnMethod_MONGODB, qint32(s.ConnMethod()))));
        s.setUseSRVRecord(ckSRV_MONGODB->isChecked());
        s.setReplicaSetName(edReplicaSetName_MONGODB->text());
        s.setAuthMechanism(
            TCMAuthMechanism_MONGODB(OptionToStore(cbAuthentication_MONGODB, qint32(s.AuthMechanism()))));
        s.setReadPreference(
            TCMReadPreference_MONGODB(OptionToStore(cbReadPreference_MONGODB, qint32(s.ReadPreference()))));
        s.setKerberosServiceName(edKerberosServiceName->text());
        s.setKerberosPrincipal(edKerberosPrincipal->text());
        s.setX509SubjectName(edX509SubjectName->text());
        // Only the password mechanisms keep the choice of the box.
        const TCMAuthMechanism_MONGODB mechanism = s.AuthMechanism();
        // Read back after setAuthMechanism above, so the test uses the value just stored. For the
        // other mechanisms this overrides the flag that SaveGeneralControls wrote from the check
        // box.
        if (mechanism != AuthMechanismPassword_MONGODB && mechanism != AuthMechanismLDAP_MONGODB)
            s.setSavePassword(true);
    }
    s.setAuthSource(edAuthSource_MONGODB->text());
    if (FConnType == ccREDIS) {
        // Stored first because SaveSentinelControls reads the type back to decide whose
        // credentials to save.
        s.setRedisConnectionType(
            TCMConnectionType_REDIS(OptionToStore(cbConnType_REDIS, qint32(s.RedisConnectionType()))));
        s.setRedisConnectionRole(
            TCMConnectionRole_REDIS(OptionToStore(cbConnRole_REDIS, qint32(s.RedisConnectionRole()))));
        // For a Sentinel connection this mode is only provisional: SaveSentinelControls writes the
        // mode of the group's box over it.
        s.setAuthenticationMode(TCMServerAuthenticationMode_REDIS(
            OptionToStore(cbAuthentication_REDIS, qint32(s.AuthenticationMode()))));
        s.setSentinelAuthenticationMode(TCMServerAuthenticationMode_REDIS(
            OptionToStore(cbSentinelAuthentication, qint32(s.SentinelAuthenticationMode()))));
        s.setSentinelHostnameMain(edSentinelHost->text());
        s.setSentinelPortMain(NumberOrDefault(edSentinelPort->text(), 0));
        s.setSentinelMasterName(edSentinelMasterName->text());
        // Comes last, so that its credentials and its rebuilt address list are the ones that
        // remain.
        SaveSentinelControls(s);
    }
}

void TConnectionForm::SaveSSLControls(TCMServerSettings &s)
{
    s.setUseSSL(ckSSL->isChecked());
    if (FCMSSL && FCMSSL->FCCHandle) {
        // The fields are written through FCMSSL, whose bracket was opened when it was bound and
        // stays open, so none is needed here.
        FCMSSL->setUseAuthentication(ckSSLAuthen->isChecked());
        FCMSSL->setClientKeyFile(edClientKey->text());
        FCMSSL->setClientCertFile(edClientCert->text());
        FCMSSL->setCA(edCACert->text());
        FCMSSL->setSaveClientKeyPassword(ckSaveClientKeyPassword->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edClientKeyPassword->text(), edClientKeyPassword->isModified()))
            FCMSSL->setClientKeyPassword(*secret);
        SaveSSLPageRows(*FCMSSL);
    }
}

void TConnectionForm::SaveSSHControls(TCMServerSettings &s)
{
    s.setUseSSH(ckSSH->isChecked());
    if (FCMSSHTunnel && FCMSSHTunnel->FCCHandle) {
        FCMSSHTunnel->setHost(edSshHost->text());
        // Text that gives no number falls back to the default SSH port, whereas the other ports in
        // this editor fall back to 0.
        FCMSSHTunnel->setPort(NumberOrDefault(edSshPort->text(), DefaultPort_SSH));
        FCMSSHTunnel->setUsername(edSshUsername->text());
        FCMSSHTunnel->setSavePassword(ckSshSavePassword->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edSshPassword->text(), edSshPassword->isModified()))
            FCMSSHTunnel->SetPassword(*secret);
        // An empty selection has index -1; qMax turns it into 0, so the first method is stored
        // instead of a number outside the enumeration.
        FCMSSHTunnel->SetAuthenticationMethod(TCMSSHAuthMethod(qMax(0, cbSshAuthenMethod->currentIndex())));
        FCMSSHTunnel->setPkeyPath(edSshPrivateKey->text());
        FCMSSHTunnel->setSavePassphrase(ckSshSavePassphrase->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edSshPassphrase->text(), edSshPassphrase->isModified()))
            FCMSSHTunnel->SetPassphrase(*secret);
    }
}

void TConnectionForm::SaveHTTPControls(TCMServerSettings &s)
{
    s.setUseHTTP(ckHTTP->isChecked());
    if (FCMHTTPTunnel && FCMHTTPTunnel->FCCHandle) {
        TCMHTTPTunnel &t = *FCMHTTPTunnel;
        t.setURL(edHttpURL->text());
        t.setEncodeBase64(ckEncodeBase64->isChecked());
        t.setUsePasswordAuth(ckPasswordAuth->isChecked());
        t.setUsername(edAuthenUsername->text());
        t.setSavePassword(ckSaveAuthenPass->isChecked());
        // The tunnel holds three secrets, for authentication, certificate and proxy. Each is
        // written only when SecretToStore returns a value, so changing one leaves the other two
        // untouched.
        if (const std::optional<QString> secret = SecretToStore(edAuthenPassword->text(), edAuthenPassword->isModified()))
            t.SetPassword(*secret);
        t.setUseCA(ckCertAuth->isChecked());
        t.setClientKey(edHTTPClientKey->text());
        t.setClientCert(edHTTPClientCert->text());
        t.setCACert(edHTTPCACert->text());
        // No save flag is written with this passphrase, as the tunnel page has none for it.
        if (const std::optional<QString> secret = SecretToStore(edHTTPPassphrase->text(), edHTTPPassphrase->isModified()))
            t.SetPassphrase(*secret);
        t.setUseProxy(ckHTTPProxy->isChecked());
        t.setHost(edProxyHost->text());
        t.setPort(NumberOrDefault(edProxyPort->text(), 0));
        t.setProxyUsername(edProxyUsername->text());
        t.setSaveProxyPassword(ckSaveProxyPass->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edProxyPassword->text(), edProxyPassword->isModified()))
            t.SetProxyPassword(*secret);
    }
}

// ---- Saving -----------------------------------------------------------------------

bool TConnectionForm::ValidateSettings()
{
    // The values are collected as plain data from the controls, not from the settings, so the
    // check can run before anything is saved.
    TConnectionValidationInput in;
    // The port is checked only when the user can see and edit it. SQL Server is left out because
    // its port may be part of the host text.
    in.checkPort = IsRowVisible(edPort) && edPort->isEnabled() && FConnType != ccMSSQL;
    in.port = edPort->text();
    in.sqliteEncrypted = ckSQLiteEncrypted->isChecked();
    in.sqlite3NewFile = rbSQLite3->isChecked();
    in.encryptedPassword = edEncryptedPassword->text();
    in.encryptedPasswordConfirm = edEncryptedPasswordConfirm->text();
    in.useSSH = ckSSH->isChecked();
    in.sshHost = edSshHost->text();
    in.sshPort = edSshPort->text();
    in.sshUser = edSshUsername->text();
    in.useHTTP = ckHTTP->isChecked();
    in.tunnelURL = edHttpURL->text();
    in.useHTTPProxy = ckHTTPProxy->isChecked();
    in.proxyHost = edProxyHost->text();
    in.proxyPort = edProxyPort->text();
    in.useCertAuth = ckCertAuth->isChecked();
    in.clientKey = edHTTPClientKey->text();
    in.clientCert = edHTTPClientCert->text();
    const QString warning = ValidateConnectionSettings(in);
    // An empty warning means that the settings passed; any text is shown to the user and stops the
    // save.
    if (warning.isEmpty())
        return true;
    ShowMessageWithIcon(warning, IconWarning);
    return false;
}

// Saves in stages: the input is checked, the question about the active profile is settled, the
// controls are written to the working copy, and a worker has the core store it. The outcome
// returns to the main thread, where the editor closes or is enabled again for another try.
void TConnectionForm::btOKClick()
{
    if (!ValidateSettings())
        return;
    // Saving a profile that is not the active one may make it active.
    void *shown = ShownProfile();
    // Asked only when the profile on screen differs from the server's active one. Whatever the
    // answer, the save goes on.
    if (FCMServer && FCMServer->FCCHandle && shown && FCMServer->getServerSettings() != shown) {
        // Only the result 6 switches the profile; any other answer leaves the active one as it is.
        if (ShowDialogWithButtons(QString(), QString(Localization::rsConnEdSwitchActiveProfileQuestion)
                                      .replace(QLatin1String("%s"), ProfileName(shown)),
                                  Localization::rsConnEdSwitch, Localization::rsConnEdDontSwitch, false, true,
                                  IconQuestion) == 6)
            SetActiveProfile(shown);
    }
    SaveControlsToSettings();
    // Without a project chosen in Add To the connection goes where the
    // editor was opened for.
    void *parent = AddToParent();
    // Blocks further input, including a second press of OK, until the queued step below enables
    // the UI again.
    DisableUI();
    FStatusCap = Localization::rsSaving + QStringLiteral(" - ");
    UpdateCaption();
    // Everything the worker uses is copied into locals, because it must not read members of a form
    // that can be closed in the meantime.
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    const TConnectionFormMode mode = FMode;
    const TCanSaveEvent canSave = CanSaveEvent;
    TCMServer *server = FCMServer;
    void *virtualGroup = FVirtualGroup;
    QPointer<TConnectionForm> self(this);
    const auto work = [=] {
        bool ok = true;
        // The caller can refuse the save here. Nothing is then stored and the editor stays open.
        if (canSave)
            ok = canSave(self.data(), server);
        // Starts with a value other than SaveSuccess, so a refused save cannot be taken for a
        // successful one.
        qint32 result = 2;
        if (ok) {
            // A new or duplicated connection is stored as a new object; only an edited one is
            // saved in place.
            const bool saveAs = mode != cfEditConnection;
            // The parent has to be set before the save, as it decides where the new object goes.
            // An edited connection is not moved.
            if (saveAs && parent)
                CoreFacade->connFormUpdateParent(service, parent);
            result = CoreFacade->connFormSave(service, saveAs);
            // The group needs the stored object, which exists only after a successful save. An
            // edited connection keeps its present group membership.
            if (saveAs && result == SaveSuccess && virtualGroup)
                if (void *saved = CoreFacade->designFormGetContextObjectRef(service))
                    CoreFacade->addObjectToVirtualGroup(saved, virtualGroup);
        }
        // Queued rather than synchronized, since the worker has nothing left to do and need not
        // wait for the form.
        ThreadCenter->Queue([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            form->FStatusCap.clear();
            form->UpdateCaption();
            form->EnableUI();
            // The caller's hook runs before done(1), while the editor is still open. After a
            // failed save the name is read back from the working copy, so the edit shows what the
            // core holds.
            if (ok && result == SaveSuccess) {
                if (form->AfterOKEvent)
                    form->AfterOKEvent(form);
                form->done(1);
            } else if (form->FCMServer) {
                form->edConnectionName->setText(form->FCMServer->GetName());
            }
        });
    };
    ThreadCenter->StartThread(work);
}

void TConnectionForm::FormCloseQuery(bool &CanClose)
{
    Q_UNUSED(CanClose);
    // Result 1 comes from done(1) after a successful save, so the cancel hook runs for every other
    // way of closing. CanClose is left alone, and this method does not hold the window open.
    if (result() != 1 && AfterCancelEvent)
        AfterCancelEvent(this);
}
