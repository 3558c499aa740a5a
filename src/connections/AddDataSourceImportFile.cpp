// The add-data-source dialog's import of a file or an ODBC source: the
// wizard asks for the source, the core library opens an import-file session
// whose import form service the embedded wizard edits, and the wizard's OK
// hands the session to the data source. Each core call runs on a worker and
// comes back only while the dialog lives.
#include "AddDataSourceDialog.h"

#include "CCZelmora.h"
#include "CMObject.h"
#include "ImportWizardFrame.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

using namespace libkorInterface;

namespace {

// The import form service the session carries.
constexpr qint32 ImportFileSessionFormService = 1;

} // namespace

void TChartsAddDataSourceConnectionForm::ChooseImportFile(TCMImportType AImportType)
{
    const QString path = FImportWizardFrame->AskForFilePath(AImportType);
    if (path.isEmpty())
        return;
    FImportFileType = AImportType;
    if (FImportFileSessionHandle) {
        ShowImportFileEmbed(true);
        FImportWizardFrame->UpdateImportType(AImportType, path);
        return;
    }
    PrepareForImportFile(AImportType, path);
}

void TChartsAddDataSourceConnectionForm::PrepareForImportFile(TCMImportType AImportType, const QString &AFilePath)
{
    if (FImportFileSessionHandle)
        return;
    DisableDialogInput();
    const quint32 formID = FormID();
    void *service = FWorkspaceDesignFormHandle;
    void *fileServer = FServerHandle;
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    ThreadCenter->StartThread([=] {
        void *session = nullptr;
        const bool success = CoreFacade->chartsWorkspaceFormPrepareImportFile(service, fileServer, session);
        ThreadCenter->Queue([=] {
            if (!IsFormAlive(formID) || !self) {
                if (success && session)
                    CoreFacade->chartsWorkspaceFormCancelImportFile(service, session);
                return;
            }
            self->EnableDialogInput();
            if (success && session) {
                self->FImportFileSessionHandle = session;
                TCMObject wrapper;
                wrapper.FCCHandle = session;
                void *importService = nullptr;
                {
                    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
                    importService = wrapper.readInterface(ImportFileSessionFormService, -1);
                }
                self->ShowImportFileEmbed(true);
                self->FImportWizardFrame->PrepareShow_EmbbedMode(importService, AImportType, AFilePath, !fileServer);
            }
            self->UpdateCaption();
        });
    });
}

void TChartsAddDataSourceConnectionForm::ImportWizardImportBack() { ShowImportFileEmbed(false); }

void TChartsAddDataSourceConnectionForm::ImportWizardImportDone() { FinishImportFile(); }

void TChartsAddDataSourceConnectionForm::FinishImportFile()
{
    if ((plImportFileEmbed->isHidden() && !FImportWizardFrame->isVisible()) || !FImportWizardFrame->FImportDone ||
        FImportFileRunning)
        return;
    FImportFileRunning = true;
    // The run shows its progress and can be paused or stopped meanwhile.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    LockForImportRun(true);
    const quint32 formID = FormID();
    void *service = FWorkspaceDesignFormHandle;
    void *session = FImportFileSessionHandle;
    void *dataSource = FDataSourceHandle;
    void *server = FServerHandle;
    const QString name = edDataSourceName->text();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    ThreadCenter->StartThread([=] {
        bool success = false;
        if (!dataSource) {
            void *made = nullptr, *diagram = nullptr;
            success = CoreFacade->chartsWorkspaceFormAddDataSourceWithImportFile(service, name, session, made, diagram);
        } else if (server) {
            success = CoreFacade->chartsWorkspaceFormUpdateImportFileInDataSource(service, dataSource, server, session);
        } else {
            success = CoreFacade->chartsWorkspaceFormAddImportFileToDataSource(service, dataSource, session);
        }
        ThreadCenter->Queue([=] {
            QApplication::restoreOverrideCursor();
            if (!IsFormAlive(formID) || !self)
                return;
            self->FImportFileRunning = false;
            self->LockForImportRun(false);
            if (!success) {
                // The wizard stays; its OK can be given again.
                self->FImportWizardFrame->FImportDone = false;
                return;
            }
            self->FImportFileFinished = true;
            if (self->isModal())
                self->SetModalResult(mrOk);
            else
                self->close();
        });
    });
}
