// The step machine: the step list, showing a step, the moves between steps
// with their validation and their preparation in libkor, and the
// information line and buttons of each step.
#include "ImportWizardFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "ControlFrame.h"
#include "ImportWizardSaveRules.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>

using namespace libkorInterface;
using namespace korimport;

namespace {

// What the worker of a move carries; copied before the thread starts.
struct SStepMove {
    // Lets the closing code ask IsFormAlive whether the form still exists before anything of it is
    // used.
    quint32 formID = 0;
    void *service = nullptr;
    TImportStep current = isType;
    // Equal to current means that no page change is wanted; the moves test for this before they
    // show a page.
    TImportStep target = isType;
    // Starts as false, so a form that is gone before validation stops the move.
    bool validated = false;
    // Starts as true, because a move that skips the preparation must not count as failed.
    bool prepared = true;
};

TCMImportProperty importProperty(qint32 value) { return TCMImportProperty(value); }

} // namespace

void TImportWizardFrame::PrepareImportSteps()
{
    // The order of this list is the order of the walk. With every option supported, the wizard on
    // its own gets file, data mapping, mode, preview and progress; embedded, it ends with the
    // preview. Steps that are not in the list can't be reached through NeighbourStep.
    FImportSteps = {isFile, isDataMapping};
    if (IsSupport(FormProp::IsSupportUpdateImportMode))
        FImportSteps.append(isMode);
    if (IsSupport(FormProp::IsSupportShowPreview))
        FImportSteps.append(isPreview);
    if (!FIsEmbbedMode)
        FImportSteps.append(isProgress);
}

// Gives the step itself when there is no neighbour, and callers read that as "stay here".
TImportStep TImportWizardFrame::NeighbourStep(TImportStep Step, int direction) const
{
    const qsizetype at = FImportSteps.indexOf(Step);
    if (at < 0)
        return Step;
    const qsizetype next = at + direction;
    // For file, data mapping and progress, going forward from progress gives index 3, which is
    // past the end, and going back from file gives -1; both return the step passed in.
    return next >= 0 && next < FImportSteps.size() ? FImportSteps.at(next) : Step;
}

void TImportWizardFrame::ShowStep(TImportStep Step)
{
    FOldCurrentStep = FCurrentStep;
    FCurrentStep = Step;
    // The step's number is used directly as the page index, so the order of the TImportStep values
    // and that of the pages must match.
    ImportPageControl->setCurrentIndex(Step);
    SetupStepPage(Step);
    // The focus is set after SetupStepPage, which settles what is visible. A list that is not
    // shown is left without focus.
    if (Step == isFile && vtSourceFile->isVisible())
        vtSourceFile->setFocus();
    else if (Step == isDataMapping && vtObjects->isVisible())
        vtObjects->setFocus();
}

void TImportWizardFrame::ShowStepAndLoad(TImportStep Step)
{
    ShowStep(Step);
    // Loading goes before the information line, because on the field step UpdateStepInfo reads the
    // current entry of cbSourceTable.
    LoadControlDataFromLibKor(Step);
    UpdateStepInfo(Step);
    UpdateStepButtons(Step);
    if (Step == isType)
        NextStep();
}

// Fits a page to what the import supports by showing, hiding and enabling its controls. The values
// come later, from LoadControlDataFromLibKor.
void TImportWizardFrame::SetupStepPage(TImportStep Step)
{
    switch (Step) {
    case isFile:
        SetupFileStep();
        break;
    case isDataMapping:
        SetupDataMappingStep();
        break;
    case isTextCSVDelimiter:
        SetupDelimiterStep();
        break;
    case isJsonXMLDelimiter: {
        const bool tags = IsSupport(FormProp::IsSupportTagIdentifier);
        laTagIdentifier->setVisible(tags);
        cbTagIdentifier->setVisible(tags);
        ckIncludeTagAttributesAsTableField->setVisible(IsSupport(FormProp::IsSupportIncludeTagAttributesAsTableField));
        break;
    }
    case isFormat:
        SetupFormatStep();
        break;
    case isTable: {
        ngTableMapping->setVisible(IsSupport(FormProp::IsSupportTableMapping));
        // Taken from the font, so the rows grow with a larger font instead of clipping their text.
        ngTableMapping->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + ScaleValue(4));
        ngTableMapping->setColumnHidden(3, FIsEmbbedMode);
        break;
    }
    case isField: {
        const bool fields = IsSupport(FormProp::IsSupportFieldMapping);
        // The casts are needed because a braced list in a range-for must have one element type,
        // and these are pointers to different widget classes.
        for (QWidget *control : {static_cast<QWidget *>(laSourceTable), static_cast<QWidget *>(cbSourceTable),
                                 static_cast<QWidget *>(laTargetTable), static_cast<QWidget *>(laTargetTableValue),
                                 static_cast<QWidget *>(ngFieldMapping)})
            control->setVisible(fields);
        btCondition->setVisible(IsSupport(FormProp::IsSupportConditionalQuery));
        break;
    }
    case isMode: {
        // The support is verified before the IsSupport questions below are asked;
        // SetupDelimiterStep keeps the same order.
        CoreFacade->importFormVerifyIsSupportProperty(FCSFormHandle, TCMImportWizardFormProperty(33));
        // Each button's Tag is an offset from IsSupportImportModeAppend: 0 asks about that
        // property itself, 2 about the one two places further. The order of those properties must
        // therefore follow the tags. A button without a Tag would count as 0.
        for (QRadioButton *choice : FImportModeRadioButtonList)
            choice->setEnabled(IsSupport(FormProp::IsSupportImportModeAppend + choice->property("Tag").toInt()));
        break;
    }
    case isPreview: {
        const bool preview = IsSupport(FormProp::IsSupportShowPreview);
        laPreviewTable->setVisible(preview);
        cbPreviewTable->setVisible(preview);
        plPreviewGrid->setVisible(preview);
        ckContinueOnError->setVisible(IsSupport(FormProp::IsSupportContinueOnError));
        break;
    }
    case isProgress: {
        const bool simple = IsSupport(FormProp::IsSupportSimpleProgressLog);
        // The short layout: source, tables, processed and errors.
        for (int i = 0; i < 8; ++i) {
            // The simple layout shows rows 0, 1, 2 and 7, the full one rows 0 to 6, so row 7
            // belongs to the simple layout alone.
            const bool shown = simple ? (i <= 2 || i == 7) : i <= 6;
            laProgress[i]->setVisible(shown);
            edProgress[i]->setVisible(shown);
        }
        // The result line and the log button start hidden each time the page is set up, so nothing
        // of an earlier run stays on it.
        laProgressResult->hide();
        btMessageLog->hide();
        break;
    }
    case isType:
        break;
    }
}

void TImportWizardFrame::SetupFileStep()
{
    plFileSelection->show();
    // The embedded wizard imports one source, named on its own line above
    // the list that shows its tables.
    plFileSelectionSingle->setVisible(FIsEmbbedMode);
    laImportFrom->setVisible(FIsEmbbedMode);
    plFileSelectionMultiple->show();
    laImportFromMultipleEmpty->setText(FIsEmbbedMode ? QString() : Localization::rsIWAddSourceHint);
    btAddFilesMultiple->setText(Localization::rsIWAddFiles);
    // The encoding has to be supported and is offered on this page only in the embedded wizard.
    const bool encoding = FIsEmbbedMode && IsSupport(FormProp::IsSupportEncoding);
    laEncoding->setVisible(encoding);
    cbEncoding->setVisible(encoding);
    plTableSelection->setVisible(IsSupport(FormProp::IsSupportTableSelection));
    for (QPushButton *query : {btAddQry, btModQry, btDelQry})
        query->setVisible(IsSupport(FormProp::IsSupportTableQuery));
    btSecurity->setVisible(IsSupport(FormProp::IsSupportDatabaseSecurity));
    plFilePreviewEmpty->show();
    // Laid out last, once it is settled which controls are shown.
    LayoutFilePage();
}

void TImportWizardFrame::SetupDataMappingStep()
{
    // The frame is built at the first visit and kept for later ones. If there was no description
    // to build it from, the next visit tries again.
    if (!FFormatControlFrame) {
        void *description = nullptr;
        {
            // The bracket covers the reading of the description only and is closed before the
            // frame is built.
            TCMAccessBracket bracket(*FCMForm, TCMAccessBracket::Read);
            description = FCMForm->GetObjectProp(FormProp::PropertyScrollBox);
        }
        if (description) {
            // The panel is the Qt parent and deletes the frame along with itself.
            FFormatControlFrame = new TControlFrame(plFormatControlFrame);
            FFormatControlFrame->setParentFormID(FParentFormID);
            FFormatControlFrame->prepareShow(description);
            FFormatControlFrame->show();
            LayoutDataMappingPage();
        }
    }
    // The page starts with no setting node current, so both detail areas are hidden until one is
    // chosen.
    FSettingTreeCurrentNode = nullptr;
    sbObjectBatch->hide();
    plField->hide();
}

void TImportWizardFrame::SetupDelimiterStep()
{
    CoreFacade->importFormVerifyIsSupportProperty(FCSFormHandle, TCMImportWizardFormProperty(13));
    rbDelimited->setEnabled(IsSupport(FormProp::IsSupportDelimited));
    rbFixedWidth->setEnabled(IsSupport(FormProp::IsSupportFixedWidth));
    // With neither button checked the delimited pane is shown, so the page is not left empty.
    plStepDelimiter_d->setVisible(rbDelimited->isChecked() || !rbFixedWidth->isChecked());
    plStepDelimiter_f->setVisible(rbFixedWidth->isChecked());
    cbRecordDelimiter->setEnabled(IsSupport(FormProp::IsSupportRecordDelimiter));
    // The label takes over the state of its control and has to be set after it; the pairs below
    // work the same way.
    laRecordDelimiter->setEnabled(cbRecordDelimiter->isEnabled());
    cbFieldDelimiter->setEnabled(IsSupport(FormProp::IsSupportFieldDelimiter));
    laFieldDelimiter->setEnabled(cbFieldDelimiter->isEnabled());
    edFieldDelimiter->setVisible(IsSupport(FormProp::IsSupportFieldDelimiterSymbol));
    edTextQualifier->setEnabled(IsSupport(FormProp::IsSupportTextQualifier));
    laTextQualifier->setEnabled(edTextQualifier->isEnabled());
}

void TImportWizardFrame::SetupFormatStep()
{
    // Switches a label together with its fields, so that no label is left standing beside a hidden
    // control.
    const auto show = [](bool on, std::initializer_list<QWidget *> controls) {
        for (QWidget *control : controls)
            control->setVisible(on);
    };
    show(IsSupport(FormProp::IsSupportFieldNameRow), {ckFieldNameRow, edFieldNameRow});
    show(IsSupport(FormProp::IsSupportFirstDataRow), {laFirstDataRow, edFirstDataRow});
    show(IsSupport(FormProp::IsSupportLastDataRow), {laLastDataRow, edLastDataRow});
    // A placeholder shows only while the field is empty and is not part of its text.
    edLastDataRow->setPlaceholderText(QStringLiteral("0"));
    show(IsSupport(FormProp::IsSupportDateOrder), {laDateOrder, cbDateOrder});
    show(IsSupport(FormProp::IsSupportDateDelimiter),
         {laDateDelimiter, edDateDelimiter, ckYearDelimiter, edYearDelimiter, laDateTimeExample,
          laDateTimeExampleResult});
    show(IsSupport(FormProp::IsSupportTimeDelimiter), {laTimeDelimiter, edTimeDelimiter});
    show(IsSupport(FormProp::IsSupportDecimalSymbol), {laDecimalSymbol, edDecimalSymbol});
    show(IsSupport(FormProp::IsSupportDateTimeOrder), {laDateTimeOrder, cbDateTimeOrder});
    show(IsSupport(FormProp::IsSupportBinaryDataEncoding), {laBinaryDataEncoding, cbBinaryDataEncoding});
}

// ---- Moves ------------------------------------------------------------------------------------------

void TImportWizardFrame::FirstStep()
{
    SaveControlDataToLibKor(FCurrentStep);
    // On the first step already, the page is not loaded again; its values have still been saved.
    if (!FImportSteps.isEmpty() && FImportSteps.first() != FCurrentStep)
        ShowStepAndLoad(FImportSteps.first());
}

void TImportWizardFrame::PrevStep()
{
    // Going back saves the page but neither validates nor prepares anything, so the user can leave
    // a page whose settings are incomplete.
    SaveControlDataToLibKor(FCurrentStep);
    const TImportStep previous = NeighbourStep(FCurrentStep, -1);
    if (previous != FCurrentStep)
        ShowStepAndLoad(previous);
}

void TImportWizardFrame::NextStep()
{
    // Saved before the worker starts, since the validation and the preparation work on what libkor
    // holds, not on the controls.
    SaveControlDataToLibKor(FCurrentStep);
    auto move = std::make_shared<SStepMove>();
    move->formID = FParentFormID;
    move->service = FCSFormHandle;
    move->current = FCurrentStep;
    // On the last step this is the current step again. The page is then still validated, but there
    // is no preparation and no change of page.
    move->target = NeighbourStep(FCurrentStep, 1);
    BeginBusyAction(true, false);
    QPointer<TImportWizardFrame> self(this);
    // The move has three parts: validation through Synchronize, because it looks at widgets, then
    // the preparation on the worker, which can take long, and the change of page through
    // Synchronize again.
    FStartWorker([self, move] {
        ThreadCenter->Synchronize([self, move] {
            // Validation is reached only while the form and the frame exist. The worker reads the
            // result right after this call, so Synchronize has to have finished by then.
            move->validated = IsFormAlive(move->formID) && self && self->ValidateStep(move->current);
        });
        // The page being left is prepared again only when it is another page.
        if (move->validated && move->target != move->current)
            move->prepared = PrepareStepInLibKor(move->service, move->target, false);
        ThreadCenter->Synchronize([self, move] {
            if (!IsFormAlive(move->formID) || !self)
                return;
            // Ended before the next page is shown, and also when the move failed, so the wizard
            // can be used again.
            self->EndBusyAction();
            if (move->validated && move->prepared && move->target != move->current)
                self->ShowStepAndLoad(move->target);
            // Asked for after the page change, so a message left by loading the new page is shown
            // as well as one from the validation or the preparation.
            if (const QString error = self->TakeErrorMessage(); !error.isEmpty())
                ShowErrorMessage(error);
        });
    });
}

// Walks from the current step towards the end, preparing and validating one step after another,
// and then shows the step where the walk stopped. From file with all steps supported this is the
// preview; if the data mapping is found invalid, it is the data mapping.
void TImportWizardFrame::LastStep()
{
    SaveControlDataToLibKor(FCurrentStep);
    const QList<TImportStep> steps = FImportSteps;
    const qsizetype start = steps.indexOf(FCurrentStep);
    // A step outside the list ends the move before the busy state begins.
    if (start < 0)
        return;
    auto move = std::make_shared<SStepMove>();
    move->formID = FParentFormID;
    move->service = FCSFormHandle;
    move->current = FCurrentStep;
    move->target = FCurrentStep;
    void *importHandle = FCMImport ? FCMImport->FCCHandle : nullptr;
    // This flag and the lists below are copied here, so the worker does not read members of the
    // frame while the user interface is running.
    const bool applySuggestions = FShouldApplySuggestedTable;
    const QStringList suggestions = FSuggestedTableList;
    const QStringList targetNames = vtSourceFileTargetTableNames;
    const QList<void *> targetHandles = vtSourceFileTargetTableHandles;
    BeginBusyAction(true, false);
    QPointer<TImportWizardFrame> self(this);
    FStartWorker([self, move, steps, start, importHandle, applySuggestions, suggestions, targetNames, targetHandles] {
        for (qsizetype i = start; i < steps.size(); ++i) {
            const TImportStep step = steps.at(i);
            // Set before the preparation, so that a step that fails to prepare or to validate is
            // the one shown.
            move->target = step;
            // The step the walk starts from is already on screen and is not prepared again. For
            // the others, true asks for the field mappings as well.
            if (i != start && !PrepareStepInLibKor(move->service, step, true)) {
                move->prepared = false;
                break;
            }
            if (step == isTable && applySuggestions && !suggestions.isEmpty()) {
                ApplySuggestedNamesInLibKor(importHandle, suggestions, targetNames, targetHandles);
                ThreadCenter->Synchronize([self, move] {
                    if (IsFormAlive(move->formID) && self)
                        self->FShouldApplySuggestedTable = false;
                });
            }
            // The preview ends the walk even when the progress page follows, so the user sees it
            // before starting a run. It is prepared but not validated.
            if (step == isPreview)
                break;
            bool valid = false;
            // The local is captured by reference, which works only because Synchronize returns
            // after the call has been carried out. It stays false when the form is gone, and the
            // walk ends.
            ThreadCenter->Synchronize(
                [self, move, step, &valid] { valid = IsFormAlive(move->formID) && self && self->ValidateStep(step); });
            if (!valid || i + 1 == steps.size())
                break;
        }
        ThreadCenter->Synchronize([self, move] {
            if (!IsFormAlive(move->formID) || !self)
                return;
            self->EndBusyAction();
            // If the walk ended where it began, the page is not loaded again and only the message
            // is shown.
            if (move->target != move->current)
                self->ShowStepAndLoad(move->target);
            if (const QString error = self->TakeErrorMessage(); !error.isEmpty())
                ShowErrorMessage(error);
        });
    });
}

// Runs on the worker thread and is called without the frame, so it must not touch widgets or
// members; all it needs comes in through the parameters.
bool TImportWizardFrame::PrepareStepInLibKor(void *service, TImportStep Step, bool lastStep)
{
    switch (Step) {
    case isDataMapping:
        // The calls are chained, so the first failure ends the preparation and makes it fail. The
        // field mappings are prepared in this step for LastStep alone; NextStep passes false and
        // gets the first three.
        return CoreFacade->importFormPreparePossibleRecordDelimiter(service) &&
               CoreFacade->importFormPrepareFixedWidth(service) &&
               CoreFacade->importFormPreparePossibleTagIdentifiers(service) &&
               (!lastStep || CoreFacade->importFormPrepareFieldMappings(service));
    case isTextCSVDelimiter:
        return CoreFacade->importFormPreparePossibleRecordDelimiter(service) &&
               CoreFacade->importFormPrepareFixedWidth(service);
    case isJsonXMLDelimiter:
        return CoreFacade->importFormPreparePossibleTagIdentifiers(service);
    case isField:
        return CoreFacade->importFormPrepareFieldMappings(service);
    case isPreview:
        // The preview's own failure shows on its page; it never stops the move.
        CoreFacade->importFormPreparePreviews(service);
        return true;
    // A step with nothing to prepare counts as prepared; otherwise the moves could not pass it.
    default:
        return true;
    }
}

void TImportWizardFrame::ApplySuggestedNamesInLibKor(void *importHandle, const QStringList &suggestions,
                                                     const QStringList &targetNames, const QList<void *> &targetHandles)
{
    TCMImport import;
    import.FCCHandle = importHandle;
    // Both lists keep the same order, so the selected flag at an index belongs to the mapping at
    // that index.
    QList<void *> mappings;
    QList<bool> selected;
    {
        // Closed once the handles are fetched, before the brackets on the single mappings are
        // opened.
        TCMAccessBracket bracket(import, TCMAccessBracket::Read);
        mappings = import.GetTableMappings();
    }
    for (void *handle : mappings) {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
        selected.append(mapping.readBool(TableMappingProp::IsSelected, -1));
    }
    const QList<std::optional<QString>> names = ImportWizardSaveRules::SuggestedNames(selected, suggestions);
    for (qsizetype i = 0; i < mappings.size(); ++i) {
        // No name at this index means that the mapping keeps its target as it is.
        if (!names.at(i))
            continue;
        TCMImportTableMapping mapping;
        mapping.FCCHandle = mappings.at(i);
        TCMAccessBracket bracket(mapping, TCMAccessBracket::ReadWrite);
        mapping.writeString(TableMappingProp::TargetTableName, *names.at(i), -1);
        // The name is read back, so the search below uses what is stored in the mapping and not
        // the suggestion itself.
        const QString name = mapping.readString(TableMappingProp::TargetTableName, -1);
        // The comparison is exact, including upper and lower case. The index also serves for
        // targetHandles, so the two lists must run in parallel.
        const qsizetype found = targetNames.indexOf(name);
        // With targets "orders" and "items", the name "items" is found at 1, gets the second
        // handle and is not a new table. "sales" gives -1, so its target becomes null and
        // IsNewTable true.
        mapping.writeObject(TableMappingProp::TargetTable, found >= 0 ? targetHandles.at(found) : nullptr, -1);
        mapping.writeBool(TableMappingProp::IsNewTable, found < 0, -1);
    }
}

// Returns false at the first check that fails. Several checks depend on whether a control is
// visible, so this has to run on the thread of the user interface. In Qt a control also counts as
// not visible while one of its parents is hidden, and its check is then skipped.
bool TImportWizardFrame::ValidateStep(TImportStep Step)
{
    switch (Step) {
    case isFile:
        if (plFileSelectionMultiple->isVisible() &&
            !CoreFacade->importFormValidateImportConfigurations(FCSFormHandle, importProperty(ImportProp::SourceFiles)))
            return false;
        if (cbEncoding->isVisible() &&
            !CoreFacade->importFormValidateImportConfigurations(FCSFormHandle, importProperty(ImportProp::Encoding)))
            return false;
        // The sources are checked first, then the selection of tables, then their target names; a
        // later check is not made once an earlier one has failed.
        return CoreFacade->importFormValidateImportConfigurations(FCSFormHandle,
                                                                  importProperty(ImportProp::ImportSources)) &&
               CoreFacade->importFormValidateTableMapping(
                   FCSFormHandle, TCMImportTableMappingProperty(TableMappingProp::IsSelected)) &&
               CoreFacade->importFormValidateTableMapping(
                   FCSFormHandle, TCMImportTableMappingProperty(TableMappingProp::TargetTableName));
    case isDataMapping:
    case isField:
        // The data mapping page also holds the delimiter and tag settings, so they are checked
        // before the field mappings that both steps share.
        if (Step == isDataMapping) {
            if (edFormatFieldDelimiter->isVisible() &&
                !CoreFacade->importFormValidateImportConfigurations(FCSFormHandle,
                                                                    importProperty(ImportProp::FieldDelimiter)))
                return false;
            if (cbTagIdentifier->isVisible() &&
                (!CoreFacade->importFormValidateImportConfigurations(
                     FCSFormHandle, importProperty(ImportProp::JsonTagIdentifierObj)) ||
                 !CoreFacade->importFormValidateImportConfigurations(FCSFormHandle,
                                                                     importProperty(ImportProp::XMLTagIdentifier))))
                return false;
        }
        return CoreFacade->importFormValidateFieldMapping(
                   FCSFormHandle, TCMImportFieldMappingProperty(FieldMappingProp::IsSelected)) &&
               CoreFacade->importFormValidateFieldMapping(
                   FCSFormHandle, TCMImportFieldMappingProperty(FieldMappingProp::TargetFieldName)) &&
               CoreFacade->importFormValidateFieldMapping(
                   FCSFormHandle, TCMImportFieldMappingProperty(FieldMappingProp::FieldType));
    case isTextCSVDelimiter:
        // A hidden field passes without a check, since the user could not correct it on this page.
        return !edFormatFieldDelimiter->isVisible() ||
               CoreFacade->importFormValidateImportConfigurations(FCSFormHandle,
                                                                  importProperty(ImportProp::FieldDelimiter));
    case isJsonXMLDelimiter:
        return !cbTagIdentifier->isVisible() ||
               (CoreFacade->importFormValidateImportConfigurations(FCSFormHandle,
                                                                   importProperty(ImportProp::JsonTagIdentifierObj)) &&
                CoreFacade->importFormValidateImportConfigurations(FCSFormHandle,
                                                                   importProperty(ImportProp::XMLTagIdentifier)));
    case isTable:
        return !ngTableMapping->isVisible() ||
               CoreFacade->importFormValidateTableMapping(
                   FCSFormHandle, TCMImportTableMappingProperty(TableMappingProp::TargetTableName));
    default:
        // Steps without a check of their own pass.
        return true;
    }
}

// ---- Information line and buttons -------------------------------------------------------------------

void TImportWizardFrame::UpdateStepInfo(TImportStep Step)
{
    using namespace Localization;
    // Chooses the texts that speak of collections instead of tables.
    const bool mongo = FCCConnType == ccMONGODB;
    QString text;
    switch (Step) {
    case isType: text = rsIWInfoType; break;
    case isFile: text = rsIWInfoFile; break;
    case isDataMapping: text = rsIWInfoDataMapping; break;
    case isTextCSVDelimiter:
    case isJsonXMLDelimiter: text = rsIWInfoDelimiter; break;
    case isFormat: text = rsIWInfoFormat; break;
    case isTable:
        text = FIsEmbbedMode ? (mongo ? rsIWInfoTableEmbeddedCollection : rsIWInfoTableEmbedded)
                             : (mongo ? rsIWInfoTableCollection : rsIWInfoTable);
        break;
    case isField: {
        // The combo box keeps the mapping's handle as an integer in its item data. With no current
        // entry the index is -1 and there is no mapping.
        void *mapping = cbSourceTable->currentIndex() >= 0
                            ? reinterpret_cast<void *>(cbSourceTable->currentData().toLongLong())
                            : nullptr;
        if (mapping) {
            TCMImportTableMapping wrapper;
            wrapper.FCCHandle = mapping;
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
            // The text depends on whether the chosen table will be created or exists already; the
            // collection wording is used for new ones only.
            text = wrapper.readBool(TableMappingProp::IsNewTable, -1)
                       ? (mongo ? rsIWInfoFieldNewCollection : rsIWInfoFieldNew)
                       : rsIWInfoFieldExisting;
        }
        break;
    }
    case isMode: text = rsIWInfoMode; break;
    case isPreview: text = rsIWInfoPreview; break;
    case isProgress: text = FIsEmbbedMode ? rsIWInfoProgressEmbedded : rsIWInfoProgress; break;
    }
    // Set for every step, so a field step without a mapping clears the line instead of keeping the
    // text of the page before.
    laInfo->setText(text);
}

void TImportWizardFrame::UpdateStepButtons(TImportStep Step)
{
    // The empty test guards first() and last(), which must not be called on an empty list.
    const bool first = !FImportSteps.isEmpty() && FImportSteps.first() == Step;
    const bool last = !FImportSteps.isEmpty() && FImportSteps.last() == Step;
    const bool preview = Step == isPreview;
    const bool busy = FThreadActive;
    const bool embedded = FIsEmbbedMode;
    btFirst->setVisible(!first);
    btFirst->setEnabled(!busy);
    // On the first step there is nothing to go back to within the wizard. The button still shows
    // there when a new form is embedded.
    btPrev->setVisible(!first || (embedded && FIsNewFormInEmbbedMode));
    btPrev->setEnabled(!busy);
    // Embedded, the preview ends the walk with OK; on its own the wizard goes
    // on from the preview to the run's page, the only way to it.
    for (QPushButton *forward : {btNext, btLast}) {
        // Embedded, these buttons disappear on the preview and on the last step, where OK takes
        // over. On its own, the wizard keeps them on the last step but disables them.
        forward->setVisible(!busy && !(embedded && (preview || last)));
        forward->setEnabled(!last);
    }
    btCancelClose->setText(Localization::rsCancel);
    // On its own, the last step shows Start and Save instead of this button.
    btCancelClose->setVisible(!last || embedded);
    btCancelClose->setEnabled(!busy);
    btStart->setVisible(last && !embedded && !busy);
    // Besides an idle wizard, a start needs a flow controller; without one the button is visible
    // but disabled.
    btStart->setEnabled(!busy && FCSFlowController);
    // The preview offers OK even when it is not the last step of the embedded wizard.
    btOK->setVisible(embedded && (last || preview));
    btOK->setEnabled(!busy);
    btSave->setVisible(last && !embedded);
    btSave->setEnabled(!busy);
    // Comes after the settings above, because those would otherwise undo the lock that holds
    // during a run.
    if (FPagesLockedForRun)
        LockPagesForRun(true);
    // A running import keeps its own buttons.
    if (!busy)
        for (QPushButton *run : {btLog, btPause, btResume, btStop, btRestart})
            run->hide();
}
