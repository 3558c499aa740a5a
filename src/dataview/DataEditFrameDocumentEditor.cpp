// The MongoDB document editor as the data viewer runs it: the modal editor
// opens for a new document or the current one, its text is prepared on a
// worker thread, and a save writes the document into the displayed
// dataset. At the root of the stack the change is posted at once through
// the host; in an opened level it stays pending with the level. The JSON
// view follows in place: the new document's block is appended, an edited
// one's block replaced.
#include "DataEditFrame.h"

#include "CCZelmora.h"
#include "CMRange.h"
#include "CMTable_MONGODB.h"
#include "EEMemo.h"
#include "JsonViewText.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "ManipulateDocumentMONGODB.h"
#include "MessageDialogs.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>

using namespace libkorInterface;

bool TDataEditFrame::CanManipulateDocument() const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    return dataset && dataset->Active() && dataset->ConnType() == ccMONGODB && CanEditDisplayedDataset() &&
           !dataset->PostAllThreadActive && !FPostRunning;
}

void TDataEditFrame::InsertDocument() { ManipulateDocument(mdmInsert); }

namespace {

// The fill-in ranges of a collection's sample document, in order. Worker
// thread; each read is bracketed.
QList<STPlaceholder> SampleDocumentPlaceholders(void *collection)
{
    QList<STPlaceholder> placeholders;
    TCMTable_MONGODB table;
    table.FCCHandle = collection;
    TCMRange range;
    table.beginReadAccess();
    const quint32 count = table.SampleDocumentPlaceholderRangesCount();
    for (quint32 i = 0; i < count; ++i) {
        range.FCCHandle = table.GetSampleDocumentPlaceholderRange(qint32(i));
        if (!range.FCCHandle)
            continue;
        range.beginReadAccess();
        placeholders.append({range.Location(), range.Length()});
        range.endAccess();
    }
    table.endAccess();
    range.FCCHandle = nullptr;
    table.FCCHandle = nullptr;
    return placeholders;
}

} // namespace

void TDataEditFrame::EditDocument()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->RecNo() < 1) {
        ShowErrorMessage(Localization::rsDEDocNothingToEdit);
        return;
    }
    ManipulateDocument(mdmEdit);
}

void TDataEditFrame::ManipulateDocument(TManipulateDocumentMode mode)
{
    if (!CanManipulateDocument() || FManipulateDocumentForm)
        return;
    TCCDataset *dataset = FCCDatasetForDisplay;
    const bool root = dataset->ObtainStackedDatasetIsRoot();
    const int rowIndex = mode == mdmInsert ? -1 : dataset->RecNo() - 1;
    QString title;
    if (mode == mdmInsert)
        title = root ? Localization::rsDEAddDocument : Localization::rsDEAddElement;
    else
        title = root ? Localization::rsDEEditDocument : Localization::rsDEEditElement;

    auto *form = TBaseForm::Create<TManipulateDocumentMONGODBForm>(this);
    FManipulateDocumentForm = form;
    form->SetupForm(rowIndex, title, mode, [this, mode] { ManipulateDocumentSave(mode); });
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const quint32 formID = form->FormID();
    void *hDataset = dataset->CCHandle();
    // A new document of a collection opened from its table object starts as
    // the collection's sample document.
    void *collection = root && displaysTable() && CMBase ? CMBase->FCCHandle : nullptr;
    form->FPreparing = true;
    form->FStatusCap = Localization::rsPreparing;
    form->RefreshCaption();
    form->DisableControls();
    const QPointer<TDataEditFrame> self(this);
    ThreadCenter->StartThread([self, formID, hDataset, collection, mode, rowIndex] {
        QByteArray text;
        if (mode == mdmInsert && collection)
            ObtainMiscListForThread(collection, libkorInterface::MiscTableValidatorSampleDocument_MONGODB, nullptr,
                                    false, false, formID, [&text](bool, const StringObjectList &list) {
                                        if (list.Count() > 0)
                                            text = list.Strings(0).toUtf8();
                                    });
        else if (mode == mdmEdit && hDataset && CoreFacade)
            text = CoreFacade->obtainJsonStringFromDatasetRow_Ansi(hDataset, rowIndex);
        const QList<STPlaceholder> placeholders =
            collection ? SampleDocumentPlaceholders(collection) : QList<STPlaceholder>();
        ThreadCenter->Synchronize([self, formID, text, placeholders] {
            if (self && IsFormAlive(formID) && self->FManipulateDocumentForm) {
                TManipulateDocumentMONGODBForm *shown = self->FManipulateDocumentForm;
                shown->FPreparing = false;
                shown->EnableControls();
                shown->FStatusCap.clear();
                shown->RefreshCaption();
                shown->SetupTextAndPlaceholders(text, placeholders);
                shown->unsetCursor();
            }
            QApplication::restoreOverrideCursor();
        });
    });

    form->ShowModal();
    // The frame may have been told to go while the editor ran.
    if (!self)
        return;
    FManipulateDocumentForm = nullptr;
    form->deleteLater();
    if (NGrid->isVisible() && NGrid->isEnabled())
        NGrid->setFocus();
    if (FJsonViewMemo->isVisible())
        FJsonViewMemo->setFocus();
}

void TDataEditFrame::rebuildDisplayAfterDocumentSave(bool moveToLast, bool restoreOrder)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset)
        return;
    setUpdatesEnabled(false);
    SaveGridPosition();
    try {
        SetCCDataset(dataset->CCHandle());
    } catch (const std::exception &) {
    }
    try {
        RestoreGridPosition(restoreOrder);
    } catch (const std::exception &) {
    }
    TCCDataset *shown = FCCDatasetForDisplay;
    if (moveToLast && shown && shown->Active()) {
        shown->SetDisablePostAll(true);
        shown->MoveBy(shown->RecordCount() - shown->RecNo());
        shown->SetDisablePostAll(false);
    }
    setUpdatesEnabled(true);
}

void TDataEditFrame::ManipulateDocumentSave(TManipulateDocumentMode mode)
{
    TManipulateDocumentMONGODBForm *form = FManipulateDocumentForm;
    if (!form || !CanManipulateDocument())
        return;
    TCCDataset *dataset = FCCDatasetForDisplay;
    form->FSavingDocument = true;
    form->DisableControls();
    const QByteArray text = form->DocumentText();
    auto giveBack = [form] {
        form->FSavingDocument = false;
        form->EnableControls();
    };

    // Rebuilding the grid marks the JSON view stale; whether it was current
    // before decides whether it is patched in place afterwards.
    FJsonViewCurrentBeforeSave = !FNeedToUpdateJsonView;
    bool written = false;
    if (mode == mdmInsert)
        written = dataset->InsertDocument(text.constData(), text.size());
    else if (form->FRowIndex != -1)
        written = dataset->UpdateDocument(form->FRowIndex, text.constData(), text.size());
    if (!written) {
        giveBack();
        return;
    }
    if (ViewMode() == vmJson && FCCDatasets.size() > 1)
        ShouldRestoreToRootDataset = true;
    // The inserted row is remembered by its number: a failed post removes
    // exactly that row, wherever the cursor went meanwhile.
    const int insertedRow = mode == mdmInsert ? CoreFacade->obtainNumberOfRows(dataset->CCHandle()) : 0;
    rebuildDisplayAfterDocumentSave(mode == mdmInsert, true);
    dataset = FCCDatasetForDisplay;

    if (!dataset || !dataset->ObtainStackedDatasetIsRoot()) {
        // Inside an opened level the change waits with the level.
        giveBack();
        form->FQuitConfirm = false;
        form->SetModalResult(mrOk);
        return;
    }

    beginPost(dataset);
    const TDataEditPostAllEvent action = OnActionPostAll;
    const QPointer<TDataEditFrame> self(this);
    const quint32 formID = form->FormID();
    ThreadCenter->StartThread([self, action, formID, mode, insertedRow] {
        bool posted = false;
        try {
            // Without a host action nothing reaches the server: a failure.
            posted = action ? action() : false;
        } catch (...) {
            posted = false;
        }
        ThreadCenter->Synchronize([self, formID, mode, insertedRow, posted] {
            if (!self || !self->hostAlive())
                return;
            if (!posted)
                self->FPostHaveError = true;
            if (TCCDataset *shown = self->FCCDatasetForDisplay)
                shown->AfterPostAll(!self->FPostHaveError);
            self->documentPostDone(formID, mode, insertedRow);
        });
    });
}

void TDataEditFrame::documentPostDone(quint32 formID, TManipulateDocumentMode mode, int insertedRow)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (dataset)
        dataset->PostAllThreadActive = false;
    FPostRunning = false;
    NGrid->CUUIDisabled = false;
    unsubscribePoster();
    TManipulateDocumentMONGODBForm *form = IsFormAlive(formID) ? FManipulateDocumentForm.data() : nullptr;
    if (form) {
        form->FSavingDocument = false;
        form->EnableControls();
    }
    if (FPostHaveError) {
        // The new document goes again; the editor keeps the user's text.
        if (mode == mdmInsert && dataset && insertedRow > 0 &&
            CoreFacade->obtainRowStatus(dataset->CCHandle(), insertedRow - 1) == drsInsert) {
            CoreFacade->deleteRowInDataset(dataset->CCHandle(), dataset->CMHolder, insertedRow - 1);
            rebuildDisplayAfterDocumentSave(false, true);
        }
        ShowHidePostAllPanel(false);
        return;
    }
    if (form) {
        form->FQuitConfirm = false;
        form->SetModalResult(mrOk);
    }
    const bool oneRecordAfterInsert =
        mode == mdmInsert && dataset && dataset->Active() && dataset->RecordCount() == 1;
    rebuildDisplayAfterDocumentSave(false, !oneRecordAfterInsert);
    SetEditor(true);
    const TViewMode view = ViewMode();
    if (view == vmTree || view == vmJson)
        FNeedToUpdateGridView = true;
    FNeedToUpdateTreeView = true;
    dataset = FCCDatasetForDisplay;
    if (FJsonViewCurrentBeforeSave && dataset && dataset == rootDataset()) {
        updateJsonViewDocument(mode);
        FNeedToUpdateJsonView = false;
    } else {
        FNeedToUpdateJsonView = true;
    }
}

void TDataEditFrame::updateJsonViewDocument(TManipulateDocumentMode mode)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    const int n = dataset->RecNo();
    if (n < 1)
        return;
    const QByteArray block = ObtainJsonTextOfRow(n - 1, rowJson(n - 1));
    QList<qint64> &positions = FJsonViewDocumentPositionList;
    FJsonSelectionAttached = false;
    if (mode == mdmInsert) {
        if (positions.isEmpty()) {
            FJsonViewMemo->SetText(block);
            positions.append(block.size());
        } else {
            FJsonViewMemo->InsertText(FJsonViewMemo->GetTextLength(), block);
            positions.append(positions.last() + block.size());
        }
    } else if (n <= positions.size()) {
        const qint64 start = n == 1 ? 0 : positions[n - 2];
        const qint64 oldLength = positions[n - 1] - start;
        FJsonViewMemo->ReplaceText(start, oldLength, block);
        const qint64 delta = block.size() - oldLength;
        for (int i = n - 1; i < positions.size(); ++i)
            positions[i] += delta;
        // The caret goes to the document's text, after its "// n" line.
        const qint64 header = QByteArray("// ").size() + QByteArray::number(n).size() + 2 + (n > 1 ? 2 : 0);
        FJsonViewMemo->GotoPosition(start + header);
    }
    FJsonSelectionAttached = true;
}
