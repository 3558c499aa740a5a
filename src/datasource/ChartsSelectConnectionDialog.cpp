/*
 * Fills a picker with the connections that may replace one source server of a data source and
 * passes the chosen swap to the core library on a worker thread. PrepareShow stores the handles,
 * then SetupControls gathers the facts of the old connection and of each candidate and lets
 * IsEligible compare them. FormCreate has to run before PrepareShow, because it clears the handles
 * and installs the callbacks the picker draws with. OK copies what the worker needs into locals,
 * since the dialog closes without waiting for the answer.
 */
#include "ChartsSelectConnectionDialog.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "Localization.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Pickers.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace libkorInterface;
using namespace Localization;

namespace {

// The application's context with its facts read now: the local project's
// handle is what the connection list starts from.
TCMContext *applicationContext()
{
    // Without a core library, or when the wrapper is of another class, the result is null, so
    // callers have to test it.
    TCCZelmora *core = CoreFacade;
    auto *context = core ? dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(core->getZelmoraContext(), true)) : nullptr;
    if (context) {
        // The bracket holds the read access while the properties are fetched and gives it back at
        // the end of this block, before the context is returned.
        TCMAccessBracket bracket(*context, TCMAccessBracket::Read);
        context->fetchProperties();
    }
    return context;
}

void readProjectFacts(void *projectHandle, TChartsSelectConnectionDialog::TConnectionFacts &facts)
{
    // With no project the facts keep their defaults, type 0 and an empty UUID, so two connections
    // without a project match each other in IsEligible.
    if (auto *project = projectHandle ? dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(projectHandle, true)) : nullptr) {
        project->beginReadAccess();
        facts.ProjectType = project->ProjectType();
        facts.CloudProjectUUID = project->CloudProjectUUID();
        project->endAccess();
    }
}

// The facts of a connection; its project's come from the registered wrapper,
// made and read when there is none yet.
TChartsSelectConnectionDialog::TConnectionFacts factsOf(TCMBase *server)
{
    TChartsSelectConnectionDialog::TConnectionFacts facts;
    facts.Handle = server->FCCHandle;
    facts.ConnType = server->ConnType();
    facts.ServiceProvider = server->ServiceProvider();
    readProjectFacts(server->CCProject(), facts);
    return facts;
}

// The facts of a connection the project no longer has: its name is left,
// and the database system its tables were read with when the workspace
// file kept it; its place may go to a connection of the workspace's project
// of that system, of any system when none is known.
TChartsSelectConnectionDialog::TConnectionFacts lostConnectionFacts(void *service, void *server)
{
    // ServiceProvider stays 0 here, and IsEligible does not look at it for a lost connection.
    TChartsSelectConnectionDialog::TConnectionFacts facts;
    facts.Handle = server;
    facts.Lost = true;
    facts.ConnType = qint32(kor::objectGetConnType(server));
    if (void *owner = CoreFacade->chartsWorkspaceFormObtainWorkspaceOwner(service)) {
        // This wrapper is made for the one lookup and freed with the unique_ptr.
        std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(owner));
        if (wrapper)
            readProjectFacts(wrapper->CCProject(), facts);
    }
    return facts;
}

} // namespace

bool TChartsSelectConnectionDialog::IsEligible(const TConnectionFacts &old, const TConnectionFacts &candidate,
                                               const QSet<void *> &currentSourceServers)
{
    // The project type and cloud project must match in both cases; the rest depends on Lost. An
    // old connection of system 3 and provider 1 accepts a candidate with 3 and 1 but refuses 3 and
    // 2. If it is lost with system 3 it accepts both, and if it is lost with ccUnknown it accepts
    // a candidate of another system too.
    return candidate.Handle && !currentSourceServers.contains(candidate.Handle) && candidate.Handle != old.Handle &&
           (old.Lost ? old.ConnType == ccUnknown || candidate.ConnType == old.ConnType
                     : candidate.ConnType == old.ConnType && candidate.ServiceProvider == old.ServiceProvider) &&
           candidate.ProjectType == old.ProjectType && candidate.CloudProjectUUID == old.CloudProjectUUID;
}

TChartsSelectConnectionDialog::TChartsSelectConnectionDialog(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    laConnMessage = new QLabel(this);
    cbConn = new TZelmoraComboBox(this);
    cbConn->setObjectName(QStringLiteral("cbConn"));
    btOK = new QPushButton(this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOK, &QPushButton::clicked, this, &TChartsSelectConnectionDialog::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsSelectConnectionDialog::FormCreate()
{
    FWorkspaceDesignFormHandle = nullptr;
    FDataSourceHandle = nullptr;
    FServerHandle = nullptr;
    TCMContext *context = applicationContext();
    FZSYComboBoxNeedIndent = context && context->getCloudLoggedInCount() > 0;
    // Indentation follows the tree only while a cloud login exists: a cloud is at level 0, its
    // projects at 1 and their connections at 2, while a local project is at 0 and its connections
    // at 1. Without a login, level 0 applies throughout.
    cbConn->OnGetIndentLevel = [this](QObject *, TCMBase *object, int &level) {
        level = 0;
        if (!FZSYComboBoxNeedIndent || !object)
            return;
        if (auto *project = dynamic_cast<TCMProject *>(object))
            level = project->FProjectType_Cache == ProjectTypeCloud ? 1 : 0;
        else if (dynamic_cast<TCMServer *>(object))
            level = object->FIsCloudObject_Cache ? 2 : 1;
    };
    // Projects and clouds are headings and cannot be chosen. An entry without an object stays
    // selectable.
    cbConn->OnCanSelect = [](QObject *, TCMBase *object, bool &canSelect) {
        canSelect = !object || dynamic_cast<TCMServer *>(object);
    };
    // A connection shows its opened picture, a project or cloud its own.
    cbConn->Images = DefaultImageList16x16();
    cbConn->OnGetImageIndex = [](QObject *, TCMBase *object, int &imageIndex) {
        if (auto *server = dynamic_cast<TCMServer *>(object))
            imageIndex = server->ImageIndexOpened();
        else if (dynamic_cast<TCMProject *>(object) || dynamic_cast<TCMCloud *>(object))
            imageIndex = object->ImageIndex();
        else
            imageIndex = -1;
    };
    // A project another user shares names its owner.
    cbConn->OnGetCustomText = [](QObject *, TCMBase *object, QString &text) {
        text = TCMProject::SharedOwnerText(object);
    };
    SetLocalization();
}

void TChartsSelectConnectionDialog::SetLocalization()
{
    setWindowTitle(rsDSDSelectAnotherConnection);
    laConnMessage->setText(rsConnection + QStringLiteral(":"));
    // SetupControls places the picker below the label's height, so the label must have its final
    // size before that.
    laConnMessage->adjustSize();
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
}

void TChartsSelectConnectionDialog::PrepareShow(void *designFormService, void *dataSourceHandle, void *ServerHandle)
{
    // SetupControls reads these three members, so they are set first.
    FWorkspaceDesignFormHandle = designFormService;
    FDataSourceHandle = dataSourceHandle;
    FServerHandle = ServerHandle;
    SetupControls();
}

void TChartsSelectConnectionDialog::SetupControls()
{
    TCCZelmora *core = CoreFacade;
    // A lost server is recognised by its handle type, and no wrapper is requested for it; its
    // facts come from lostConnectionFacts instead.
    const bool lost = FServerHandle && ObtainObjectTypeOfHandle(FServerHandle) == Server_UNKNOWN;
    TCMBase *oldServer = FServerHandle && !lost ? ObtainCMBaseByHandle(FServerHandle, true) : nullptr;
    if (core && (oldServer || lost)) {
        const TConnectionFacts old =
            lost ? lostConnectionFacts(FWorkspaceDesignFormHandle, FServerHandle) : factsOf(oldServer);
        // IsEligible refuses servers the data source already uses, so one server cannot fill two
        // places.
        QSet<void *> current;
        const quint32 count = core->chartsWorkspaceFormObtainNumberOfSourceServers(FWorkspaceDesignFormHandle,
                                                                                   FDataSourceHandle);
        for (quint32 i = 0; i < count; ++i)
            current.insert(core->chartsWorkspaceFormObtainSourceServer(FWorkspaceDesignFormHandle, FDataSourceHandle,
                                                                      qint32(i)));
        // The filter borrows old and current by reference, so it must not be kept beyond this
        // call.
        ZelmoraComboBoxSetupCMServers(cbConn, applicationContext(), [&](TCMServer *server) {
            return IsEligible(old, factsOf(server), current);
        });
    }
    // Nothing is preselected, so pressing OK without a choice ends like Cancel.
    cbConn->setCurrentIndex(-1);

    // The height is added up from the top. At 96 DPI with a label 15 high and a picker 24 high,
    // the label is at 16, the picker at 33 to 57, the form is 114 high and the buttons start at
    // 73.
    int offset = ScaleValue(8);
    laConnMessage->move(ScaleValue(16), offset + ScaleValue(8));
    offset += ScaleValue(8) + laConnMessage->height();
    const int width = ScaleValue(400);
    cbConn->setGeometry(ScaleValue(16), offset + ScaleValue(2), width - ScaleValue(32), cbConn->sizeHint().height());
    offset += ScaleValue(2) + cbConn->height();
    const int buttonHeight = ScaleValue(25);
    const int height = ScaleValue(16) + offset + buttonHeight + ScaleValue(16);
    setFixedSize(width, height);
    // The buttons stand either side of the middle: at a width of 400, OK covers 123 to 198 and
    // Cancel starts at 203, a gap of 5.
    btOK->setGeometry(width / 2 - ScaleValue(75) - ScaleValue(2), height - buttonHeight - ScaleValue(16),
                      ScaleValue(75), buttonHeight);
    btCancel->setGeometry(width / 2 + ScaleValue(3), height - buttonHeight - ScaleValue(16), ScaleValue(75),
                          buttonHeight);
}

void TChartsSelectConnectionDialog::btOKClick()
{
    // The cast gives null both for no selection and for an object that is not a connection; either
    // way no replacement starts.
    auto *chosen = dynamic_cast<TCMServer *>(cbConn->SelectedObject());
    if (chosen) {
        // The worker gets copies of the handles because the dialog's members may be gone by the
        // time it runs.
        const quint32 formID = FormID();
        void *service = FWorkspaceDesignFormHandle;
        void *dataSource = FDataSourceHandle;
        void *oldServer = FServerHandle;
        void *newServer = chosen->FCCHandle;
        const QPointer<TChartsSelectConnectionDialog> self = this;
        ThreadCenter->StartThread([formID, service, dataSource, oldServer, newServer, self] {
            if (TCCZelmora *core = CoreFacade)
                core->chartsWorkspaceFormReplaceSourceServer(service, dataSource, oldServer, newServer);
            // The result is set on the dialog only if its form ID is still alive and the guarded
            // pointer still holds.
            ThreadCenter->Queue([formID, self] {
                if (IsFormAlive(formID) && self)
                    self->SetModalResult(mrOk);
            });
        });
    }
    // The dialog closes at once; the replacement runs on.
    SetModalResult(chosen ? mrOk : mrCancel);
}
