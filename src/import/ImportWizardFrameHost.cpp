// What the host window uses of the wizard: the question for the first
// source, the preparation over the host's import form service, the change
// of type and source, and the pattern of every slow call (a worker while the
// wizard is busy, the end on the main thread while the host lives).
#include "ImportWizardFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "OdbcSourceDialog.h"
#include "ZelmoraRoutines_LibKor.h"
#include "CMObject.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace libkorInterface;

namespace {

// Each entry of this list pairs a filter line as text with an import type as its attached value,
// which is how ObtainMiscLists reads it.
constexpr TCMMiscInfo MiscImportTypeFilter = TCMMiscInfo(641);

// A filter line of libkor ("Description (*.a;*.b)|*.a;*.b") in Qt's
// notation ("Description (*.a *.b)").
QString qtFilter(const QString &line)
{
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    QString description = bar < 0 ? line : line.left(bar);
    const QString patterns = bar < 0 ? QStringLiteral("*") : line.mid(bar + 1);
    // The pattern is anchored to the end, so "Text (old) (*.txt)" keeps "(old)" and loses just the
    // last group. Left in, that group would stand beside the patterns added below.
    description.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
    return description + QStringLiteral(" (") + QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) +
           QLatin1Char(')');
}

} // namespace

// A match puts the wanted type's filter first, because file dialogs preselect the first one, and
// adds the list's first line as the alternative. Without a match all lines come back in their
// order; an entry with a negative type cannot match, so a wanted value of -1 also gives the full
// list.
QStringList TImportWizardFrame::OpenDialogFilters(const QList<QPair<QString, qint32>> &lines, qint32 wanted)
{
    QStringList filters;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).second >= 0 && lines.at(i).second == wanted) {
            filters = {qtFilter(lines.at(i).first)};
            // When the match is the first line itself, adding that line again would show the same
            // filter twice.
            if (i != 0)
                filters.append(qtFilter(lines.first().first));
            return filters;
        }
        filters.append(qtFilter(lines.at(i).first));
    }
    return filters;
}

// Takes description and patterns in turns: "A|*.a|B|*.b" gives two filters. A last part without a
// partner is dropped, and an empty string gives an empty list.
QStringList TImportWizardFrame::OpenDialogFilters(const QString &pairs)
{
    QStringList filters;
    const QStringList parts = pairs.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(qtFilter(parts.at(i) + QLatin1Char('|') + parts.at(i + 1)));
    return filters;
}

// Embedded mode wins over the connection type. A type without a case of its own gets the same list
// as ccMYSQL.
TCMMiscInfo TImportWizardFrame::FieldTypeListFor(bool embedded, TCCConnType connType)
{
    if (embedded)
        return TCMMiscInfo(628);
    switch (connType) {
    case ccMYSQL: return TCMMiscInfo(632);
    case ccPGSQL: return TCMMiscInfo(634);
    case ccORA: return TCMMiscInfo(633);
    case ccSQLITE: return TCMMiscInfo(635);
    case ccMSSQL: return TCMMiscInfo(631);
    case ccMARIADB: return TCMMiscInfo(629);
    case ccMONGODB: return TCMMiscInfo(630);
    case ccSNOWFLAKE: return TCMMiscInfo(636);
    case ccDAMENG: return TCMMiscInfo(637);
    default: return TCMMiscInfo(632);
    }
}

// Both lists are emptied before they are asked for, so a missing facade or a failed call leaves
// them empty rather than holding the entries of an earlier connection.
void TImportWizardFrame::ObtainMiscLists()
{
    FTypeFilterList.clear();
    StringObjectList filters;
    if (CoreFacade && CoreFacade->obtainMiscList(FUsingHolderHandle, MiscImportTypeFilter, nullptr, true, false,
                                                 &filters))
        for (qsizetype i = 0; i < filters.Count(); ++i)
            FTypeFilterList.append({filters.Strings(i), qint32(qintptr(filters.Objects(i)))});
    FFieldTypeNames.clear();
    StringObjectList types;
    if (CoreFacade && CoreFacade->obtainMiscList(FUsingHolderHandle, FieldTypeListFor(FIsEmbbedMode, FCCConnType),
                                                 nullptr, true, false, &types))
        for (qsizetype i = 0; i < types.Count(); ++i)
            FFieldTypeNames.append(types.Strings(i));
}

// Returns an empty string when the user cancels or there is nothing to choose. For ODBC the result
// is a connection string instead of a path.
QString TImportWizardFrame::AskForFilePath(TCMImportType ImportType, const QString &InitialPath)
{
    if (ImportType == ImportTypeODBC) {
        auto *dialog = TBaseForm::Create<TOdbcSourceDialog>(this);
        dialog->LoadSources();
        if (dialog->lbDataSources->count() == 0 && dialog->lbDrivers->count() == 0) {
            dialog->Free();
            ShowWarningMessage(Localization::rsIWOdbcNothingListed);
            return {};
        }
        // The string is built before Free, since it is read from the dialog.
        const QString connection = dialog->ShowModal() == mrOk ? dialog->ConnectionString() : QString();
        dialog->Free();
        return connection;
    }
    ObtainMiscLists();
    const QStringList filters = OpenDialogFilters(FTypeFilterList, ImportType);
    // A set FBrowseFiles takes the place of Qt's dialog; it gets the filters but not InitialPath.
    if (FBrowseFiles) {
        const QStringList chosen = FBrowseFiles(filters, false);
        return chosen.isEmpty() ? QString() : chosen.first();
    }
    return QFileDialog::getOpenFileName(this, QString(), InitialPath, filters.join(QStringLiteral(";;")));
}

void TImportWizardFrame::PrepareShow_EmbbedMode(void *AFormService, TCMImportType EmbbedModeImportType,
                                                const QString &FilePath, bool IsNewForm)
{
    FIsNewFormInEmbbedMode = IsNewForm;
    void *holder = CoreFacade->getFormServiceUsingHolder(AFormService);
    TCCConnType connType = ccUnknown;
    if (holder) {
        std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(holder));
        if (auto *object = dynamic_cast<TCMObject *>(wrapper.get())) {
            // The bracket is declared after the wrapper, so it ends its read access before the
            // wrapper is destroyed.
            TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
            connType = object->GetConnType();
        }
    }
    const quint32 formID = FParentFormID;
    // The worker gets copies of plain values and this guarded pointer, which turns null if the
    // wizard is destroyed while the service is being opened.
    QPointer<TImportWizardFrame> self(this);
    BeginBusyAction(true, false);
    // The service is opened on a worker; the wizard binds to it afterwards.
    FStartWorker([self, formID, AFormService, holder, connType, EmbbedModeImportType, FilePath, IsNewForm] {
        CoreFacade->openFormService(AFormService);
        ThreadCenter->Synchronize([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            // The attach gets the holder and connection type before the lists are asked for, and
            // the source is added last, once the wizard is bound to the service.
            self->EndBusyAction();
            self->AttachFormService(AFormService, holder, connType, true);
            self->FIsNewFormInEmbbedMode = IsNewForm;
            self->FLoadTableMappingFullTree = !IsNewForm;
            self->ObtainMiscLists();
            self->UpdateImportType(EmbbedModeImportType, FilePath);
        });
    });
}

// Has an effect just in embedded mode with its steps built. The given path is used for a new form
// alone: with no row selected it is added, and with a mapped top-level row selected it replaces
// that row's source.
void TImportWizardFrame::UpdateImportType(TCMImportType ImportType, const QString &FilePath)
{
    if (!FIsEmbbedMode || FImportSteps.isEmpty())
        return;
    // The type chosen stands for the import's type, as its radio button would.
    CoreFacade->importFormSetImportType(FCSFormHandle, qint32(ImportType));
    // The type is set and announced before the first step is loaded, so the page loads with the
    // new type in place.
    CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(korimport::ImportProp::ImportType));
    ShowStepAndLoad(FImportSteps.first());
    if (!FIsNewFormInEmbbedMode || FilePath.isEmpty())
        return;
    FBrowseSourceFileType = ImportType;
    QTreeWidgetItem *selected = vtSourceFile->selectedItems().value(0);
    if (!selected) {
        AddImportSourceWithTableMappings({FilePath});
        return;
    }
    // A single-table row is replaced by the new source; a container stays.
    for (const auto &object : FTableMappingNodes)
        if (object->node == selected && !selected->parent()) {
            UpdateImportSourceWithTableMapping(FilePath, object->sourceHandle);
            return;
        }
}

// Runs ActionProc on the worker and UIFinalizeProc in the queued block; either may be empty.
// ActionProc must not touch controls, and if the window is gone by the end, neither the finalizer
// nor the error message runs.
void TImportWizardFrame::PerformActionAsync(std::function<void()> ActionProc, std::function<void()> UIFinalizeProc)
{
    const quint32 formID = FParentFormID;
    QPointer<TImportWizardFrame> self(this);
    BeginBusyAction(true, false);
    FStartWorker([self, formID, ActionProc = std::move(ActionProc), UIFinalizeProc = std::move(UIFinalizeProc)] {
        if (ActionProc)
            ActionProc();
        ThreadCenter->Queue([self, formID, UIFinalizeProc] {
            if (!IsFormAlive(formID) || !self)
                return;
            // The busy state ends first, so the finalizer may start another action. The error is
            // taken after the finalizer, so one that the finalizer leaves behind is shown too.
            self->EndBusyAction();
            if (UIFinalizeProc)
                UIFinalizeProc();
            if (const QString error = self->TakeErrorMessage(); !error.isEmpty())
                ShowErrorMessage(error);
        });
    });
}
