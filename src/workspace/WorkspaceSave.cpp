// Saving the workspace of a workspace window: the target of a plain save,
// the file or cloud question of a save as new, and the write itself, which
// the core library does on a thread-centre thread while the caption says
// "Saving".
#include "ChartsWorkspaceDesignForm.h"

#include "Localization.h"

#include "CCZelmora.h"
#include "CMChartsWorkspace.h"
#include "CMProject.h"
#include "ChartsSaveDialog.h"
#include "DialogServices.h"
#include "LibkorBaseForm.h"
#include "MessageDialogs.h"
#include "PasswordPrompt.h"
#include "ZelmoraRoutines_LibKor.h"
#include "WorkspaceDesignerTabs.h"
#include "ZelmoraThreadCenter.h"
#include "WorkspaceInfoPane.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Builds pairs of text and patterns divided by "|", with the patterns of one pair divided by ";".
// DialogFilter relies on both separators to take the string apart again.
const QString WorkspaceFileFilter()
{
    const QString patterns = QStringLiteral("*.zbi;") + QStringLiteral("*") + QStringLiteral(".zcharts");
    return Localization::rsWorkspaceFileType + QStringLiteral(" (") + patterns + QStringLiteral(")|") +
           patterns + QStringLiteral("|") + Localization::rsAllFilesFilter;
}

// The filter above in the form the file dialog reads: "Text (a b);;...".
QString DialogFilter(const QString &filter)
{
    // The parts alternate between text and patterns, so the loop steps by two, and a last part
    // without a partner is dropped. "Text (*.zbi;*.zcharts)|*.zbi;*.zcharts" becomes "Text (*.zbi
    // *.zcharts)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Cuts off the patterns already written in the text, which would otherwise show twice.
        // Searching from the end keeps an earlier parenthesis that belongs to the text itself.
        const qsizetype open = text.lastIndexOf(QLatin1String(" ("));
        if (open >= 0)
            text.truncate(open);
        entries << text + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

// The file question used while no chooser is set. An empty result means that the user cancelled,
// and ChooseSaveFile then leaves the document as it was.
QString chooseFileDefault(QWidget *parent, const QString &folder, const QString &fileName)
{
    QFileDialog dialog(parent, QString(), folder, WorkspaceFileDialogFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("zbi"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(fileName);
    if (ExecKeepingKeyboard(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString WorkspaceFileDialogFilter() { return DialogFilter(WorkspaceFileFilter()); }

namespace {

// Returns a reference to a static made on the first call, so the setter below assigns through the
// same function that a save reads. An empty chooser selects chooseFileDefault.
TWorkspaceSaveFileChooser &fileChooser()
{
    static TWorkspaceSaveFileChooser chooser;
    return chooser;
}

TWorkspaceSaveToCloudAsker &cloudAsker()
{
    static TWorkspaceSaveToCloudAsker asker;
    return asker;
}

// Both arguments go in as the proposal and come back as the answer, which lets ChooseCloudLocation
// ask again from the last answer. A result of 1 means accepted.
int askCloud(void *&location, QString &name)
{
    return cloudAsker() ? cloudAsker()(location, name) : ShowChartsSaveDialog(location, name);
}

// A read of the document's properties inside one read bracket.
template <class Work> auto readDocument(TCMChartsWorkspace *document, Work work)
{
    // The bracket stays open until the result of work has been built. The auto return type makes
    // that result a value, never a reference into the document.
    TCMAccessBracket bracket(*document, TCMAccessBracket::Read);
    return work();
}

} // namespace

void SetWorkspaceSaveFileChooser(TWorkspaceSaveFileChooser chooser) { fileChooser() = std::move(chooser); }

void SetWorkspaceSaveToCloudAsker(TWorkspaceSaveToCloudAsker asker) { cloudAsker() = std::move(asker); }

void TChartsWorkspaceDesignForm::SetupSaveMessages()
{
    FSaveCancelMessage = Localization::rsSaveWorkspaceChanges;
    FAskNameTitle = Localization::rsDSDSaveAs;
    FAskNameMessage = Localization::rsWorkspaceName + QStringLiteral(":");
    FDuplicateNameMessage = Localization::rsWorkspaceNameInvalid;
}

// Replaces the handle inside the existing wrapper and not the wrapper itself, so a pointer to the
// document taken earlier in a save stays usable after the working copy is moved.
void TChartsWorkspaceDesignForm::updateDirtyObjectHandle(void *handle)
{
    if (FDirtyObject)
        FDirtyObject->FCCHandle = handle;
}

// Gives the owner of the workspace as the place to propose for a cloud save, or null when there is
// no owner or a new workspace belongs to a local project. Callers take null as a cue to try
// FDefaultSaveToCloudLocation.
void *TChartsWorkspaceDesignForm::GetDefaultSaveLocation()
{
    TCCZelmora *facade = CoreFacade;
    if (!FCSFormHandle || !facade)
        return nullptr;
    void *owner = facade->chartsWorkspaceFormObtainWorkspaceOwner(FCSFormHandle);
    if (!owner)
        return nullptr;
    if (facade->designFormIsNew(FCSFormHandle)) {
        // Looks for a wrapper that exists before asking for one to be made. One obtained by the
        // second call gets its properties fetched first, because the project type tested below is
        // a cached field.
        TCMBase *wrapper = ObtainCMBaseByHandle(owner, false);
        if (!wrapper) {
            wrapper = ObtainCMBaseByHandle(owner, true);
            if (wrapper)
                RefetchObjectProperties(wrapper);
        }
        if (auto *project = dynamic_cast<TCMProject *>(wrapper);
            project && project->FProjectType_Cache == libkorInterface::ProjectTypeLocal)
            return nullptr;
    }
    return owner;
}

// Overwrites both flags whatever they held. A document with a handle decides by its own kind;
// without a handle, or when it is neither external nor a cloud object, exactly one flag is set
// from the default location.
void TChartsWorkspaceDesignForm::DetermineSaveTarget(bool &ToFile, bool &ToCloud)
{
    ToFile = false;
    ToCloud = false;
    if (FDirtyObject && FDirtyObject->FCCHandle) {
        TCMAccessBracket bracket(*FDirtyObject, TCMAccessBracket::Read);
        ToFile = FDirtyObject->IsExternalWorkspace();
        ToCloud = FDirtyObject->IsCloudObject();
    }
    if (!ToFile && !ToCloud) {
        // A new workspace begun from a cloud project goes to that project.
        if (GetDefaultSaveLocation() || FDefaultSaveToCloudLocation)
            ToCloud = true;
        else
            ToFile = true;
    }
}

// Runs the checks and questions of a save on the calling thread, then hands the write to
// StartSaveThread; finishSave completes it. The two target flags matter only when the save is as
// new, and ToFile wins if both are set.
void TChartsWorkspaceDesignForm::SaveCharts(bool SaveAsNew, bool ToFile, bool ToCloud)
{
    // A save that ends without writing must not leave a request to close
    // behind: the next ordinary save would otherwise close the workspace.
    struct TClearCloseRequestUnlessSaving {
        TChartsWorkspaceDesignForm *window;
        bool saving = false;
        ~TClearCloseRequestUnlessSaving()
        {
            if (!saving)
                window->FCloseAfterSave = false;
        }
    } closeRequest{this};

    // The guard object above is declared before this first check, so each early return below also
    // drops the close request.
    TCCZelmora *facade = CoreFacade;
    if (IsCriticalThreadOpen(this) || !facade || !FCSFormHandle || !ThreadCenter)
        return;
    if (!FDirtyObject)
        return;
    // The designer of the active tab commits the edit in progress first.
    const int active = FDesignerTabs->ActiveTab();
    if (active >= 0 && active < FDesignerTabs->TabCount())
        if (IWorkspaceDesigner *designer = FDesignerTabs->TabDesigner(active))
            if (auto *form = dynamic_cast<TLibkorBaseForm *>(designer->DesignerWidget()))
                form->PostPendingChanges();
    if (!FDirtyObject->FCCHandle)
        updateDirtyObjectHandle(facade->designFormGetDirtyObjectRef(FCSFormHandle));
    if (!FDirtyObject->FCCHandle)
        return;
    TCMChartsWorkspace *document = FDirtyObject;
    // Read before any question is asked, because choosing a cloud location can move the working
    // copy, and a cancel has to move it back to this parent.
    void *rememberedParent = document->CCParent();

    struct TDocumentFacts {
        QString path, name;
        bool external, sample;
    };
    // Copies the properties out in one bracket, so no read bracket is held open while a dialog
    // waits for the user.
    const TDocumentFacts facts = readDocument(document, [document] {
        return TDocumentFacts{document->GetPath(), document->Name(), document->IsExternalWorkspace(),
                              document->IsSample()};
    });

    // A plain save needs a path to write to. Without one it turns into a save as new, which asks
    // for the place.
    if ((!SaveAsNew && facts.path.isEmpty()) || IsSampleWorkspace())
        SaveAsNew = true;

    // An external workspace is proposed under its file name less the last suffix: "Sales.v2.zbi"
    // gives "Sales.v2". A sample keeps its own name even when it is external.
    QString proposed = facts.sample     ? facts.name
                       : facts.external ? QFileInfo(facts.path).completeBaseName()
                                        : facts.name;
    if (proposed.isEmpty())
        proposed = Localization::rsUntitled;

    if (SaveAsNew) {
        if (ToFile) {
            if (!ChooseSaveFile(document, facts.path, facts.external, facts.sample, proposed))
                return;
        } else if (ToCloud) {
            if (!ChooseCloudLocation(document, rememberedParent, proposed))
                return;
        } else {
            return;
        }
    }

    // The write is now certain to be started, so the close request must survive this method:
    // finishSave reads it and then clears it.
    closeRequest.saving = true;
    FStatusCap = Localization::rsSaving + QStringLiteral(" - ");
    RefreshCaption();
    // Must come before the thread starts, since the worker ends this section and could otherwise
    // do so before it was begun. While it is open, the check at the top refuses another save.
    BeginCriticalThreadOpen(this);
    StartSaveThread(SaveAsNew);
}

// Save As to a file: the chosen path goes into the document, which becomes an
// external workspace; false when no file was chosen.
bool TChartsWorkspaceDesignForm::ChooseSaveFile(TCMChartsWorkspace *document, const QString &path, bool external,
                                                bool sample, const QString &proposed)
{
    // Starts in the folder of the current file only for an external workspace that is not a
    // sample; the others start on the desktop.
    const QString folder = !path.isEmpty() && external && !sample
                               ? QFileInfo(path).absolutePath()
                               : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString chosen = fileChooser() ? fileChooser()(this, folder, proposed)
                                         : chooseFileDefault(this, folder, proposed);
    if (chosen.isEmpty())
        return false;
    // Opened only after the dialog has closed, so the document is not held for writing while the
    // user chooses.
    TCMAccessBracket bracket(*document, TCMAccessBracket::ReadWrite);
    document->SetPath(chosen);
    document->setIsExternalWorkspace(true);
    // Records the folder with native separators and a closing one: on Windows, "C:/Docs/Plan.zbi"
    // is recorded as "C:\Docs\".
    if (sample)
        document->setSavedSampleFolder(QDir::toNativeSeparators(QFileInfo(chosen).absolutePath()) +
                                       QDir::separator());
    return true;
}

// Save As to the cloud: asks for the place and a free name, moving the working
// copy to the place asked; false when cancelled, the copy moved back.
bool TChartsWorkspaceDesignForm::ChooseCloudLocation(TCMChartsWorkspace *document, void *rememberedParent,
                                                     const QString &proposed)
{
    TCCZelmora *facade = CoreFacade;
    FEnteredObjectName = proposed;
    void *location = GetDefaultSaveLocation();
    if (!location)
        location = FDefaultSaveToCloudLocation;
    // Tells a cancel whether there is anything to undo. Cancelling the first question leaves the
    // working copy untouched; cancelling after a refused name moves it back.
    bool moved = false;
    // Moving the working copy replaces it; the name goes into the
    // new one, whose handle the core library announces only later.
    const auto moveTo = [&](void *holder) {
        facade->designFormChangeDirtyObjectParentHolder(FCSFormHandle, holder);
        updateDirtyObjectHandle(facade->designFormGetDirtyObjectRef(FCSFormHandle));
    };
    for (;;) {
        if (askCloud(location, FEnteredObjectName) != 1 /* mrOk */) {
            if (moved)
                moveTo(rememberedParent);
            return false;
        }
        // The move comes before the name check, which is given only the form and the name and no
        // location. After a refusal the next question starts from the place and name just entered.
        moveTo(location);
        moved = true;
        if (facade->designFormIsNameAvailable(FCSFormHandle, FEnteredObjectName))
            break;
        ShowWarningMessage(FDuplicateNameMessage);
    }
    // The bracket opens after the last move, when the wrapper already carries the handle of the
    // new working copy, so the name is written there.
    TCMAccessBracket bracket(*document, TCMAccessBracket::ReadWrite);
    document->setName(FEnteredObjectName);
    document->setIsExternalWorkspace(false);
    return true;
}

// The save runs on a worker; the window hears its result.
void TChartsWorkspaceDesignForm::StartSaveThread(bool SaveAsNew)
{
    const QPointer<TChartsWorkspaceDesignForm> window(this);
    // The handle is copied here so that the worker does not read it from the window.
    void *formService = FCSFormHandle;
    TChartsWorkspaceDesignForm *owner = this;
    ThreadCenter->StartThread([window, owner, formService, SaveAsNew] {
        TCCZelmora *core = CoreFacade;
        // Without the core library the result is -1, which finishSave treats like any other result
        // than 0: it does not allow closing.
        const qint32 result = core ? core->designFormSave(formService, SaveAsNew) : -1;
        // Ended before the result is handed over, so the section is already closed when finishSave
        // closes this workspace or opens another.
        EndCriticalThreadOpen(owner);
        // The guarded pointer is tested inside the synchronized call, so a window destroyed during
        // the save is not called.
        ThreadCenter->Synchronize([window, result] {
            if (window)
                window->finishSave(result);
        });
    });
}

void TChartsWorkspaceDesignForm::finishSave(qint32 result)
{
    if (result == 0)
        FCanClose = true;
    UpdateTitleCap();
    FStatusCap.clear();
    RefreshCaption();
    // The requests are copied to locals and their fields cleared before anything is closed or
    // opened, so none is left for a later save. Closing takes precedence over reopening.
    const bool closeNow = FCanClose && FCloseAfterSave;
    const bool reopen = !closeNow && FReopenAfterSave && FReopenObject;
    void *reopenObject = FReopenObject;
    FCloseAfterSave = false;
    FReopenAfterSave = false;
    FReopenObject = nullptr;
    if (FInfoPane && !closeNow)
        FInfoPane->UpdateInfoPane();
    if (closeNow) {
        // The close is allowed first, then carried out with the protocol's own choice between this
        // workspace and all of them.
        FCloseProtocol->AllowClose();
        CloseWorkspace(FCloseProtocol->CloseAll());
    } else if (reopen) {
        OpenWorkspace(reopenObject, nullptr);
    }
}
