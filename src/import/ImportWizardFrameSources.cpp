// The sources of the file page: adding them after the selected one (on a
// worker), choosing the sheets and tables of containers, replacing and
// removing sources, and the import profiles.
#include "ImportWizardFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "ImportExcel.h"
#include "ImportWizardTexts.h"
#include "SourceTreeCountLink.h"
#include "TabbedPreviewText.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {

// The handle is put into a local wrapper, and the type is read inside a Read bracket. The bracket
// is declared after the wrapper, so it is destroyed before it.
TCMImportType sourceTypeOf(void *source)
{
    TCMImportSource wrapper;
    wrapper.FCCHandle = source;
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    return wrapper.GetFileType();
}

} // namespace

// Gives the source behind the first selected row, after which a new source is inserted. Null means
// that nothing is selected or that no node object belongs to the row.
void *TImportWizardFrame::AdditionAnchor() const
{
    // QList::value(0) gives null for an empty selection, where first() would not be allowed.
    QTreeWidgetItem *selected = vtSourceFile->selectedItems().value(0);
    if (!selected)
        return nullptr;
    // The tree is taken as two levels: a sheet or table row stands for its file, so one step up
    // reaches the row that carries the source.
    QTreeWidgetItem *top = selected->parent() ? selected->parent() : selected;
    for (const auto &object : FSourceNodes)
        if (object->node == top)
            return object->sourceHandle;
    for (const auto &object : FTableMappingNodes)
        if (object->node == top)
            return object->sourceHandle;
    return nullptr;
}

void TImportWizardFrame::RefreshSourceTree()
{
    // Set before the tree is loaded, as LoadProfile sets it before it shows the first step.
    FLoadTableMappingFullTree = true;
    LoadSourceFileTree();
    // The table list beside the tree lists the same table mappings.
    LoadTableCheckList();
}

void TImportWizardFrame::AddImportSourceWithTableMapping(const QString &sourcePath,
                                                         std::function<void(bool)> AfterThreadDone)
{
    // The handle, the anchor and the type are read here, before the worker starts, so the first
    // lambda needs neither the frame nor its tree.
    void *service = FCSFormHandle;
    void *anchor = AdditionAnchor();
    const bool isODBC = FBrowseSourceFileType == ImportTypeODBC;
    // Shared by both lambdas, because the result has to outlive this function: the worker writes
    // the handle and the closing lambda reads it. It stays null when the insertion gives no
    // source.
    auto made = std::make_shared<void *>(nullptr);
    PerformActionAsync(
        [service, anchor, sourcePath, isODBC, made] {
            void *handle = nullptr;
            if (isODBC)
                CoreFacade->importFormInsertODBCSourceWithTableMapping(service, anchor, sourcePath, handle);
            else
                CoreFacade->importFormInsertSourceWithTableMapping(service, anchor, sourcePath, handle);
            *made = handle;
        },
        [this, made, AfterThreadDone] {
            if (*made) {
                // A container is noted here but its sheets are not asked for; that is left to the
                // caller, as UpdateImportSourceWithTableMapping does once the old source is gone.
                if (IsContainerImportType(sourceTypeOf(*made)))
                    FInsertedExcelSourceList.append(*made);
                // The reload goes before the search below, since the new source needs a row before
                // that row can become the current one.
                RefreshSourceTree();
                for (const auto &object : FTableMappingNodes)
                    if (object->sourceHandle == *made && !object->node->parent())
                        vtSourceFile->setCurrentItem(object->node);
            }
            // Called after a failed insertion too, then with false, so the caller can restore its
            // display. The test is needed because calling an empty std::function throws.
            if (AfterThreadDone)
                AfterThreadDone(*made != nullptr);
        });
}

void TImportWizardFrame::AddImportSourceWithTableMappings(const QStringList &sourceList)
{
    if (sourceList.isEmpty())
        return;
    // Handles left from an earlier addition would otherwise be offered again in the choice at the
    // end.
    FInsertedExcelSourceList.clear();
    void *service = FCSFormHandle;
    void *anchor = AdditionAnchor();
    const bool isODBC = FBrowseSourceFileType == ImportTypeODBC;
    auto made = std::make_shared<QList<void *>>();
    PerformActionAsync(
        [service, anchor, sourceList, isODBC, made] {
            // Each source goes after the one before, so the paths keep their order.
            void *after = anchor;
            // With anchor A and three paths of which the second fails, the first goes after A, the
            // third after the first, and made holds a handle, null and a handle.
            for (const QString &path : sourceList) {
                void *handle = nullptr;
                if (isODBC)
                    CoreFacade->importFormInsertODBCSourceWithTableMapping(service, after, path, handle);
                else
                    CoreFacade->importFormInsertSourceWithTableMapping(service, after, path, handle);
                // A failed path is appended as null; the closing lambda skips it.
                made->append(handle);
                // A failed path leaves the anchor at the last source that was inserted, so the
                // chain goes on from there.
                if (handle)
                    after = handle;
            }
        },
        [this, made] {
            // Ends as the last inserted source that is not a container. For a text file, a
            // workbook and a second text file, the second text file becomes the current row.
            void *lastSingle = nullptr;
            for (void *handle : *made) {
                if (!handle)
                    continue;
                if (IsContainerImportType(sourceTypeOf(handle)))
                    FInsertedExcelSourceList.append(handle);
                else
                    lastSingle = handle;
            }
            // Needed before the row is searched, and also before the choice of sheets, so that the
            // tree shows the new sources while the user chooses.
            RefreshSourceTree();
            for (const auto &object : FTableMappingNodes)
                if (lastSingle && object->sourceHandle == lastSingle && !object->node->parent())
                    vtSourceFile->setCurrentItem(object->node);
            // One choice covers the containers of the whole batch, rather than one for each file.
            if (!FInsertedExcelSourceList.isEmpty())
                ChooseInsertedSheets();
        });
}

// Replaces a source by adding the new one first and removing the old one only after that has
// worked, so a file that can't be added leaves the old source in place.
void TImportWizardFrame::UpdateImportSourceWithTableMapping(const QString &newPath, void *replaceSourceHandle)
{
    // Afterwards the list can hold only the replacement, and only if that is a container.
    FInsertedExcelSourceList.clear();
    void *service = FCSFormHandle;
    AddImportSourceWithTableMapping(newPath, [this, service, replaceSourceHandle](bool success) {
        if (!success) {
            // The single-source line names the source that stays.
            ShowSingleSourcePath();
            return;
        }
        // A null handle means there is nothing to replace, and the call is then a plain addition.
        if (replaceSourceHandle)
            CoreFacade->importFormRemoveImportSource(service, replaceSourceHandle);
        CoreFacade->importFormNotifyPropertyChanged(service, TCMImportProperty(ImportProp::SourceFiles));
        // The addition has already reloaded the tree while both sources existed; this second
        // reload drops the row of the replaced one.
        RefreshSourceTree();
        if (!FInsertedExcelSourceList.isEmpty())
            ChooseInsertedSheets();
    });
}

void TImportWizardFrame::ChooseInsertedSheets()
{
    if (FInsertedExcelSourceList.isEmpty())
        return;
    // The list is emptied before the choice opens, so a further call finds nothing to ask about,
    // and sources added later start a list of their own.
    const QList<void *> inserted = std::exchange(FInsertedExcelSourceList, {});
    // FChooseTables, when it is set, is called in place of the dialog and has to give the same
    // answer: true for saved, false for cancelled. The null says that no particular table is
    // meant, unlike in ChangeSourceTables.
    const bool saved = FChooseTables ? FChooseTables(inserted, nullptr)
                                     : TImportExcel::Choose(this, FCSFormHandle, FCMImport.get(), inserted, nullptr);
    // A source left with no selected table is removed again; all of them
    // when the user cancelled.
    const QList<void *> mappings = TableMappingHandles();
    for (void *source : inserted) {
        // Decided for each source on its own. If the choice was saved with none of three sheets
        // selected in one workbook and one of four in another, the first is removed and the second
        // stays.
        bool anySelected = false;
        for (void *handle : mappings) {
            TCMImportTableMapping mapping;
            mapping.FCCHandle = handle;
            // The bracket ends with each pass of the inner loop, so none is open when a source is
            // removed below.
            TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
            if (mapping.readObject(TableMappingProp::ImportSource, -1) == source &&
                mapping.readBool(TableMappingProp::IsSelected, -1))
                anySelected = true;
        }
        if (!saved || !anySelected)
            CoreFacade->importFormRemoveImportSource(FCSFormHandle, source);
    }
    // Sent once after the removals, and before the tree is read again.
    CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(ImportProp::SourceFiles));
    RefreshSourceTree();
}

void TImportWizardFrame::ChangeSourceTables(void *SourceHandle, void *TableMappingHandle)
{
    const bool saved = FChooseTables ? FChooseTables({SourceHandle}, TableMappingHandle)
                                     : TImportExcel::Choose(this, FCSFormHandle, FCMImport.get(), {SourceHandle},
                                                            TableMappingHandle);
    // Cancelling leaves the source as it was, because it was already part of the import;
    // ChooseInsertedSheets removes a source in that case, as it has just been added.
    if (!saved)
        return;
    bool anySelected = false;
    for (void *handle : TableMappingHandles()) {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
        // Once a selected table of this source is found, the short circuit spares the reads for
        // the remaining mappings.
        anySelected = anySelected || (mapping.readObject(TableMappingProp::ImportSource, -1) == SourceHandle &&
                                      mapping.readBool(TableMappingProp::IsSelected, -1));
    }
    // Saving with nothing selected removes the source, the same rule as for newly inserted
    // containers.
    if (!anySelected)
        CoreFacade->importFormRemoveImportSource(FCSFormHandle, SourceHandle);
    CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(ImportProp::SourceFiles));
    RefreshSourceTree();
}

void TImportWizardFrame::RemoveSelectedSources()
{
    if (FIsEmbbedMode)
        return;
    QList<QTreeWidgetItem *> selected = vtSourceFile->selectedItems();
    // The current row counts even when it is not selected. The contains test keeps it from being
    // listed twice.
    if (QTreeWidgetItem *focused = vtSourceFile->currentItem(); focused && !selected.contains(focused))
        selected.append(focused);
    // Rows of one source can be selected together, such as a workbook and its sheets. Handles
    // noted here are skipped from then on, so a source is not removed a second time.
    QSet<void *> removedSources;
    for (QTreeWidgetItem *item : selected) {
        for (const auto &object : FTableMappingNodes) {
            if (object->node != item || removedSources.contains(object->sourceHandle))
                continue;
            if (item->parent()) {
                // One table of a container: unselected; the container goes
                // with its last selected table.
                TCMImportTableMapping mapping;
                mapping.FCCHandle = object->tableMappingHandle;
                {
                    // The inner block closes the ReadWrite bracket before the source of this
                    // mapping may be removed further down.
                    TCMAccessBracket bracket(mapping, TCMAccessBracket::ReadWrite);
                    mapping.writeBool(TableMappingProp::IsSelected, false, -1);
                }
                bool others = false;
                // Looks for a sibling that is not selected for removal. Of sheets A, B and C with
                // A and B selected, C keeps the container. With all three selected, the first one
                // already finds no others, the container goes, and the remaining two are skipped.
                for (int i = 0; i < item->parent()->childCount(); ++i)
                    others = others || (item->parent()->child(i) != item && !selected.contains(item->parent()->child(i)));
                if (!others) {
                    CoreFacade->importFormRemoveImportSource(FCSFormHandle, object->sourceHandle);
                    removedSources.insert(object->sourceHandle);
                }
            } else {
                // A mapping on a top-level row stands for its whole file, so the source is removed
                // without touching its IsSelected.
                CoreFacade->importFormRemoveImportSource(FCSFormHandle, object->sourceHandle);
                removedSources.insert(object->sourceHandle);
            }
        }
        for (const auto &object : FSourceNodes)
            if (object->node == item && !removedSources.contains(object->sourceHandle)) {
                CoreFacade->importFormRemoveImportSource(FCSFormHandle, object->sourceHandle);
                removedSources.insert(object->sourceHandle);
            }
    }
    // Notification and reload wait for the end of the loop, which still compares and walks the
    // rows of the present tree.
    CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(ImportProp::SourceFiles));
    RefreshSourceTree();
}

// ---- Profiles --------------------------------------------------------------------------------------------

void TImportWizardFrame::SaveProfile(bool SaveAs, const QString &suggestedName)
{
    void *profile = nullptr;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        profile = FCMImport->readObject(ImportProp::Profile, -1);
    }
    // An import without a profile has nothing to overwrite, so a plain save turns into a save
    // under a new name.
    const bool asNew = SaveAs || !profile;
    QString name = suggestedName;
    if (asNew) {
        const auto ask = FInputName ? FInputName : InputTextForSave;
        // An answer other than 1 ends the save here, before the busy state begins, so there is
        // nothing to undo.
        if (ask(Localization::rsIWSaveProfileAs, Localization::rsIWProfileName + QLatin1Char(':'), name) != 1)
            return;
    }
    void *service = FCSFormHandle;
    void *import = FCMImport->FCCHandle;
    const quint32 formID = FParentFormID;
    // Turns null when the frame is destroyed, which can happen while the worker is saving.
    QPointer<TImportWizardFrame> self(this);
    BeginBusyAction(false, true);
    FStartWorker([self, formID, service, import, name, asNew] {
        const bool success = asNew ? CoreFacade->formSaveAsNewProfile(service, name) : CoreFacade->formSaveProfile(service);
        ThreadCenter->Synchronize([=] {
            // Both tests come before the frame is touched. The worker itself uses only the values
            // copied above.
            if (!IsFormAlive(formID) || !self)
                return;
            self->EndBusyAction();
            if (success) {
                TCMImport wrapper;
                wrapper.FCCHandle = import;
                TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
                // The save reports only success or failure, so the profile's handle is read back
                // from the import.
                self->FCMProfileHandle = wrapper.readObject(ImportProp::Profile, -1);
                if (asNew)
                    self->FProfileName = name;
                self->UpdateParentFormCaption(false, false);
            } else if (asNew) {
                self->TakeErrorMessage();
                // A failed save under a new name asks again with the same name filled in, and this
                // repeats until it succeeds or the user gives up.
                self->SaveProfile(true, name);
            }
        });
    });
}

void TImportWizardFrame::LoadProfile(void *hProfile)
{
    if (!hProfile || !FCSFormHandle)
        return;
    void *service = FCSFormHandle;
    auto loaded = std::make_shared<bool>(false);
    PerformActionAsync([service, hProfile, loaded] { *loaded = CoreFacade->formLoadProfile(service, hProfile, QString()); },
                       [this, hProfile, loaded] {
                           if (!*loaded)
                               return;
                           // The frame's own state changes only after a successful load; a failed
                           // one leaves the handle, name and steps as they were.
                           FCMProfileHandle = hProfile;
                           // Without a wrapper for the handle the former name is kept.
                           if (TCMBase *wrapper = ObtainCMBaseByHandle(hProfile, false))
                               FProfileName = wrapper->GetName();
                           FLoadTableMappingFullTree = true;
                           CoreFacade->importFormVerifyIsSupportProperty(
                               FCSFormHandle, TCMImportWizardFormProperty(FormProp::IsSupportImportType));
                           // The step list is built from the IsSupport answers, so it is built
                           // again for the loaded profile before its first step is shown.
                           PrepareImportSteps();
                           if (!FImportSteps.isEmpty())
                               ShowStepAndLoad(FImportSteps.first());
                           UpdateParentFormCaption(false, false);
                       });
}

void TImportWizardFrame::UpdateFilePreview()
{
    const QList<QTreeWidgetItem *> selected = vtSourceFile->selectedItems();
    // A preview needs exactly one selected row; with none or several the node is null.
    QTreeWidgetItem *node = selected.size() == 1 ? selected.first() : nullptr;
    const TVTSourceTreeTableMappingObject *mapping = TableMappingObjectOf(node);
    const TVTSourceTreeSourceObject *source = SourceObjectOf(node);
    if (mapping || source) {
        // A sheet or table goes by its own name, a file by its name without
        // the folder.
        const QString path = mapping ? mapping->sourceFilePath : source->sourceFilePath;
        // A top-level path such as "data/orders.csv" is cut to "orders.csv". A child row's text is
        // taken whole, since a sheet name may contain a slash that fileName() would cut at.
        const QString name = node->parent() ? path : QFileInfo(path).fileName();
        SetTabbedPreviewText(FFilePreviewMemo, mapping ? mapping->filePreview : source->filePreview);
        laFilePreview->setText(Localization::rsIWFilePreview +
                               (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)) + QLatin1Char(':'));
    } else {
        FFilePreviewMemo->clear();
    }
    // The cover over the preview is lifted for a table mapping only. A container row leaves it up,
    // with a hint to pick a sheet or a table.
    plFilePreviewEmpty->setVisible(!mapping);
    laFilePreviewEmpty->clear();
    if (source)
        laFilePreviewEmpty->setText(source->sourceType == ImportTypeExcel ? Localization::rsIWSelectSheetToPreview
                                                                          : Localization::rsIWSelectTableToPreview);
}
