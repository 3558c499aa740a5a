#include "CustomFieldForm.h"

#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "CustomFieldCopy.h"

#include <QLineEdit>

#include <utility>

TChartsDataSourceCustomFieldForm::TChartsDataSourceCustomFieldForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

TChartsDataSourceCustomFieldForm::~TChartsDataSourceCustomFieldForm()
{
    // A plain delete skips FormDestroy: the copy is still discarded.
    DiscardEditCopy();
}

void TChartsDataSourceCustomFieldForm::CommitEditCopy(std::function<void()> write)
{
    if (FLoading || FCommitting)
        return;
    void *const copy = FNewCustomFieldHandle;
    FCommitting = true;
    DisableControls();
    CommitCustomFieldCopy(FormID(), FWorkspaceDesignFormHandle, FDataSourceHandle, copy, std::move(write),
                          [this](bool committed) {
                              FCommitting = false;
                              EnableControls();
                              if (committed) {
                                  FNewCustomFieldHandle = nullptr;
                                  SetModalResult(mrOk);
                              }
                          });
}

void TChartsDataSourceCustomFieldForm::DiscardEditCopy()
{
    DiscardCustomFieldCopy(FWorkspaceDesignFormHandle, FDataSourceHandle, std::exchange(FNewCustomFieldHandle, nullptr));
}

void TChartsDataSourceCustomFieldForm::FormShow()
{
    if (edName->isEnabled()) {
        edName->setFocus();
        edName->selectAll();
    }
}

void TChartsDataSourceCustomFieldForm::FormCloseQuery(bool &CanClose)
{
    // The commit owns the copy until it answers.
    if (FCommitting)
        CanClose = false;
}

void TChartsDataSourceCustomFieldForm::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->SaveRect(this);
}

void TChartsDataSourceCustomFieldForm::FormDestroy()
{
    DiscardEditCopy();
}
