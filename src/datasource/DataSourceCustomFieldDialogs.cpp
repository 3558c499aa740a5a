// The designer's custom-field commands: add, edit and remove, reached from
// the preview grid's menu and header, the new-custom-field drop-down and
// the columns pane. Each kind's dialog is shown modally on the designer's
// data source; removal asks first and runs on a thread-centre thread. The
// grid, the pane and the custom-field table follow when the core library
// delivers the next preview.
#include "ChartsDataSourceDesignForm.h"

#include "CCZelmora.h"
#include "ChartsWorkspaceDesignForm.h"
#include "CustomCalculatedFieldForm.h"
#include "CustomChangeTypeFieldForm.h"
#include "CustomConcatFieldForm.h"
#include "CustomMappedFieldForm.h"
#include "CustomSortedFieldForm.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QGuiApplication>

using namespace Localization;

namespace {

// ConnectCustomFieldCommands indexes this table with the numeric value of TCustomFieldKind, so its
// order must stay the order of that enum. The strings are also spliced into action names, "Mapped"
// giving acAddCustomMappedField, and must match the spelling used in the action tables.
const char *const KindNames[] = {"ChangeType", "Concat", "Mapped", "Sorted", "Calculated"};

// Builds and prepares the dialog under the hourglass, shows it modally and
// frees it, also when preparing fails.
template <class TDialog, class TPrepare>
void RunModal(TChartsDataSourceDesignForm *designer, const TPrepare &prepare)
{
    // Qt stacks override cursors, so this call has to be paired with a restore on the normal path
    // and on the failing one, or the hourglass would stay on the whole application.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TDialog *dialog = nullptr;
    try {
        dialog = TBaseForm::Create<TDialog>(designer);
        if (TChartsWorkspaceDesignForm *owner = designer->OwnerWorkspaceWindow())
            dialog->FormSessionInfoSaveLoadManager = owner->FormSessionInfoSaveLoadManager();
        dialog->HintPopoverManager = &TChartsDataSourceDesignForm::HintPopoverManager();
        prepare(dialog);
        // The hourglass ends before the modal loop starts; otherwise it would cover the dialog for
        // as long as the user works in it.
        QGuiApplication::restoreOverrideCursor();
        dialog->ShowModal();
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        // The pointer is still null when Create itself threw, and deleting null does nothing.
        delete dialog;
        throw;
    }
    delete dialog;
}

} // namespace

// Gives the custom-field actions their handlers, one pass per kind. Names without a suffix start
// from the grid's selection, names ending in "2" from the columns pane. FActions must exist
// already, and the preview's own actions are wired only if FPreview does too. Call it once:
// connecting lambdas again would add second handlers, and one click would open two dialogs.
void TChartsDataSourceDesignForm::ConnectCustomFieldCommands()
{
    for (int k = 0; k < 5; ++k) {
        const auto kind = TCustomFieldKind(k);
        const QString name = QLatin1String(KindNames[k]);
        // A name without an action yields null and is skipped. The designer is the context object,
        // so the connections end with it.
        const auto bind = [this](QAction *action, const std::function<void()> &run) {
            if (action)
                connect(action, &QAction::triggered, this, run);
        };
        bind(FActions->Action(QStringLiteral("acAddCustom%1Field").arg(name)), [this, kind] { AddCustomField(kind, false); });
        bind(FActions->Action(QStringLiteral("acAddCustom%1Field2").arg(name)), [this, kind] { AddCustomField(kind, true); });
        // Edit and remove do the same for both name sets, so the suffix changes only the name: for
        // k = 2 the loop binds acEditCustomMappedField and then acEditCustomMappedField2.
        for (const QString &set : {QString(), QStringLiteral("2")}) {
            bind(FActions->Action(QStringLiteral("acEditCustom%1Field%2").arg(name, set)),
                 [this, kind] { EditCustomField(kind); });
            bind(FActions->Action(QStringLiteral("acRemoveCustom%1Field%2").arg(name, set)),
                 [this] { RemoveCustomField(); });
        }
        if (FPreview) {
            // The designer's edit and remove of the grid's field are the
            // grid menu's: offered for the selected field of their kind.
            TDataSourceDesignActions::FollowState(FActions->Action(QStringLiteral("acEditCustom%1Field").arg(name)),
                                                  FPreview->EditCustomFieldAction(kind));
            TDataSourceDesignActions::FollowState(FActions->Action(QStringLiteral("acRemoveCustom%1Field").arg(name)),
                                                  FPreview->RemoveCustomFieldAction(kind));
            // FollowState copies state but does not forward clicks, so the preview's actions need
            // handlers of their own.
            bind(FPreview->AddCustomFieldAction(kind), [this, kind] { AddCustomField(kind, false); });
            bind(FPreview->EditCustomFieldAction(kind), [this, kind] { EditCustomField(kind); });
            bind(FPreview->RemoveCustomFieldAction(kind), [this] { RemoveCustomField(); });
        }
    }
}

// Opens the dialog of the given kind for a new field. The null passed as the field handle is what
// sets this apart from EditCustomField, which passes the selected field there and an empty start.
void TChartsDataSourceDesignForm::AddCustomField(TCustomFieldKind kind, bool fromColumns)
{
    if (!FPreview)
        return;
    // Without a columns pane, or with nothing selected, start may be empty; the dialog is opened
    // all the same.
    const QString start = fromColumns ? (FColumnsPane ? FColumnsPane->FirstSelectedFieldUUID() : QString())
                                      : FPreview->SelectedFieldUUID();
    // The dictionary is looked up by field UUID. A start that is not found there, such as an
    // ordinary field, counts as not broken.
    const auto found = FPreview->CustomFieldDict().constFind(start);
    const bool startBroken = found != FPreview->CustomFieldDict().constEnd() && found->isBroken;
    switch (kind) {
    case TCustomFieldKind::ChangeType:
        // The lambda may capture locals by reference because RunModal calls it before returning.
        RunModal<TChartsDataSourceCustomChangeTypeFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, nullptr, start, startBroken);
        });
        break;
    case TCustomFieldKind::Mapped:
        RunModal<TChartsDataSourceCustomMappedFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, nullptr, start, startBroken);
        });
        break;
    case TCustomFieldKind::Sorted:
        RunModal<TChartsDataSourceCustomSortedFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, nullptr, start, startBroken);
        });
        break;
    // These two kinds receive a list of fields where the other three receive the broken flag, so
    // startBroken plays no part here.
    case TCustomFieldKind::Concat:
    case TCustomFieldKind::Calculated: {
        // The columns pane starts from its one field (also an empty one);
        // the grid from its selection.
        const QStringList depending = fromColumns ? QStringList{start} : FPreview->DependingFieldsOfSelection();
        if (kind == TCustomFieldKind::Concat)
            RunModal<TChartsDataSourceCustomConcatFieldForm>(this, [&](auto *dialog) {
                dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, nullptr, start, depending);
            });
        else
            RunModal<TChartsDataSourceCustomCalculatedFieldForm>(this, [&](auto *dialog) {
                dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, nullptr, start, depending);
            });
        break;
    }
    }
}

// Reopens the preview's selected custom field in its dialog, and does nothing without a selection.
// The kind only picks the dialog and is not compared with the field, so the caller must pass the
// kind the field really has.
void TChartsDataSourceDesignForm::EditCustomField(TCustomFieldKind kind)
{
    if (!FPreview || !FPreview->CustomFieldSelecting())
        return;
    void *const field = FPreview->CustomFieldSelecting();
    const bool broken = FPreview->IsCustomFieldSelectingBroken();
    switch (kind) {
    case TCustomFieldKind::ChangeType:
        RunModal<TChartsDataSourceCustomChangeTypeFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, field, QString(), broken);
        });
        break;
    case TCustomFieldKind::Mapped:
        RunModal<TChartsDataSourceCustomMappedFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, field, QString(), broken);
        });
        break;
    case TCustomFieldKind::Sorted:
        RunModal<TChartsDataSourceCustomSortedFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, field, QString(), broken);
        });
        break;
    // The field list stays empty for an existing field; only AddCustomField proposes fields to
    // start from.
    case TCustomFieldKind::Concat:
        RunModal<TChartsDataSourceCustomConcatFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, field, QString(), {});
        });
        break;
    case TCustomFieldKind::Calculated:
        RunModal<TChartsDataSourceCustomCalculatedFieldForm>(this, [&](auto *dialog) {
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, field, QString(), {});
        });
        break;
    }
}

// Needs no kind, since the core library is given the field's handle alone.
void TChartsDataSourceDesignForm::RemoveCustomField()
{
    if (!FPreview)
        return;
    // The handles are copied before the question is shown, so the field removed is the one the
    // message names, even if the selection changes meanwhile. The job captures these copies
    // instead of the designer, which may be closed before it runs.
    void *const field = FPreview->CustomFieldSelecting();
    void *const dataSource = FDataSourceHandle;
    void *const service = FWorkspaceDesignFormHandle;
    if (!field)
        return;
    const QString message =
        QString(rsDSDConfirmRemoveField).replace(QStringLiteral("%s"), FPreview->CustomFieldNameSelecting());
    // Any answer but OK, closing the box included, leaves the field alone.
    if (ConfirmWarning(rsDSDConfirmRemove, rsDSDRemove, message, true) != mrOk)
        return;
    // The next preview shows the field gone.
    if (ThreadCenter)
        ThreadCenter->StartThread([service, dataSource, field] {
            // The facade is read on the worker thread, when the job runs; if it is null by then,
            // nothing is removed.
            if (TCCZelmora *core = CoreFacade)
                core->chartsWorkspaceFormRemoveCustomField(service, dataSource, field);
        });
}
