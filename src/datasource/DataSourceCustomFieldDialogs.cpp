// The designer's commands that open the custom sort order and calculated
// field dialogs modally on the designer's data source.
#include "ChartsDataSourceDesignForm.h"

#include "ChartsWorkspaceDesignForm.h"
#include "CustomCalculatedFieldForm.h"
#include "CustomSortedFieldForm.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>

namespace {

// Builds and prepares the dialog under the hourglass, shows it modally and
// frees it.
template <class TDialog, class TPrepare>
void RunModal(TChartsDataSourceDesignForm *designer, const TPrepare &prepare)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto *dialog = TBaseForm::Create<TDialog>(designer);
    prepare(dialog);
    QGuiApplication::restoreOverrideCursor();
    const int result = dialog->ShowModal();
    delete dialog;
    // A committed field is a new column of the preview.
    if (result == mrOk)
        if (TDataSourcePreview *preview = designer->Preview())
            preview->RefreshData();
}

} // namespace

void TChartsDataSourceDesignForm::ConnectCustomFieldCommands()
{
    const struct {
        const char *action;
        TCustomFieldKind kind;
        bool edit;
        void (TChartsDataSourceDesignForm::*run)();
    } commands[] = {
        {"acAddCustomSortedField", TCustomFieldKind::Sorted, false,
         &TChartsDataSourceDesignForm::acAddCustomSortedFieldExecute},
        {"acEditCustomSortedField", TCustomFieldKind::Sorted, true,
         &TChartsDataSourceDesignForm::acEditCustomSortedFieldExecute},
        {"acAddCustomCalculatedField", TCustomFieldKind::Calculated, false,
         &TChartsDataSourceDesignForm::acAddCustomCalculatedFieldExecute},
        {"acEditCustomCalculatedField", TCustomFieldKind::Calculated, true,
         &TChartsDataSourceDesignForm::acEditCustomCalculatedFieldExecute},
    };
    for (const auto &command : commands) {
        const auto run = command.run;
        connect(FActions->Action(command.action), &QAction::triggered, this, [this, run] { (this->*run)(); });
        if (FPreview) {
            QAction *own = command.edit ? FPreview->EditCustomFieldAction(command.kind)
                                        : FPreview->AddCustomFieldAction(command.kind);
            connect(own, &QAction::triggered, this, [this, run] { (this->*run)(); });
        }
    }
}

void TChartsDataSourceDesignForm::acAddCustomSortedFieldExecute()
{
    if (!FPreview)
        return;
    RunModal<TChartsDataSourceCustomSortedFieldForm>(this, [this](TChartsDataSourceCustomSortedFieldForm *dialog) {
        if (TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow())
            dialog->FormSessionInfoSaveLoadManager = owner->FormSessionInfoSaveLoadManager();
        dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, nullptr, FPreview->SelectedFieldUUID(),
                            false);
    });
}

void TChartsDataSourceDesignForm::acEditCustomSortedFieldExecute()
{
    if (!FPreview || !FPreview->CustomFieldSelecting())
        return;
    RunModal<TChartsDataSourceCustomSortedFieldForm>(this, [this](TChartsDataSourceCustomSortedFieldForm *dialog) {
        if (TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow())
            dialog->FormSessionInfoSaveLoadManager = owner->FormSessionInfoSaveLoadManager();
        dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, FPreview->CustomFieldSelecting(),
                            QString(), FPreview->IsCustomFieldSelectingBroken());
    });
}

void TChartsDataSourceDesignForm::acAddCustomCalculatedFieldExecute()
{
    if (!FPreview)
        return;
    RunModal<TChartsDataSourceCustomCalculatedFieldForm>(
        this, [this](TChartsDataSourceCustomCalculatedFieldForm *dialog) {
            if (TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow())
                dialog->FormSessionInfoSaveLoadManager = owner->FormSessionInfoSaveLoadManager();
            const QString selected = FPreview->SelectedFieldUUID();
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, nullptr, selected,
                                selected.isEmpty() ? QStringList() : QStringList{selected});
        });
}

void TChartsDataSourceDesignForm::acEditCustomCalculatedFieldExecute()
{
    if (!FPreview || !FPreview->CustomFieldSelecting())
        return;
    RunModal<TChartsDataSourceCustomCalculatedFieldForm>(
        this, [this](TChartsDataSourceCustomCalculatedFieldForm *dialog) {
            if (TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow())
                dialog->FormSessionInfoSaveLoadManager = owner->FormSessionInfoSaveLoadManager();
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, FPreview->CustomFieldSelecting(),
                                QString(), {});
        });
}
