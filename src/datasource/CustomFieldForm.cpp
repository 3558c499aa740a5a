#include "CustomFieldForm.h"

#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "CustomFieldCopy.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

void TChartsDataSourceCustomFieldForm::AddButtonBar(QVBoxLayout *rows)
{
    auto *plSeparator = new QWidget(this);
    plSeparator->setFixedHeight(1);
    plSeparator->setAutoFillBackground(true);
    plSeparator->setBackgroundRole(QPalette::Mid);
    rows->addWidget(plSeparator);
    auto *plBottom = new QWidget(this);
    plBottom->setFixedHeight(ScaleValue(41));
    auto *bottom = new QHBoxLayout(plBottom);
    bottom->addStretch(1);
    btOK = new QPushButton(plBottom);
    btOK->setDefault(true);
    btCancel = new QPushButton(plBottom);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    rows->addWidget(plBottom);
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
