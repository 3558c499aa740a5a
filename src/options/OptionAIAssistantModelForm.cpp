/*
 * Lets the user pick one model from a list fetched from the provider. FormCreate builds the
 * widgets and must run before the other methods. PrepareShow puts the window into a loading state
 * and starts a background request, whose result is queued back to ShowModels; that shows either
 * the list or the error text. The filter hides rows without removing them, and GetModel reads the
 * current row.
 */
#include "OptionAIAssistantModelForm.h"

#include "CCZelmora.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TOptionAIAssistantModelForm::TOptionAIAssistantModelForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    setObjectName(QStringLiteral("OptionAIAssistantModelForm"));
    resize(360, 420);
}

void TOptionAIAssistantModelForm::FormCreate()
{
    setWindowTitle(Localization::rsSelectModel);
    auto *layout = new QVBoxLayout(this);
    edFilter = new QLineEdit(this);
    edFilter->setPlaceholderText(Localization::rsStartSearch);
    edFilter->setClearButtonEnabled(true);
    vtModel = new QListWidget(this);
    vtModel->setObjectName(QStringLiteral("vtModel"));
    laEmpty = new QLabel(this);
    laEmpty->setAlignment(Qt::AlignCenter);
    laEmpty->setWordWrap(true);
    laEmpty->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(edFilter);
    layout->addWidget(vtModel, 1);
    layout->addWidget(laEmpty, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOK = new QPushButton(Localization::rsOK, this);
    btOK->setDefault(true);
    btCancel = new QPushButton(Localization::rsCancel, this);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    // OK follows the current row, and a hidden row does not count as a choice.
    connect(vtModel, &QListWidget::currentItemChanged, this,
            [this] { btOK->setEnabled(vtModel->currentItem() && !vtModel->currentItem()->isHidden()); });
    // Going through the button means a double-click does nothing while OK is disabled.
    connect(vtModel, &QListWidget::itemDoubleClicked, this, [this] { btOK->click(); });
}

void TOptionAIAssistantModelForm::PrepareShow()
{
    setWindowTitle(Localization::rsDSDLoading + QStringLiteral(" - ") + Localization::rsSelectModel);
    setCursor(Qt::WaitCursor);
    laEmpty->setText(Localization::rsDSDLoading + QStringLiteral("..."));
    laEmpty->show();
    vtModel->hide();
    edFilter->hide();
    btOK->setEnabled(false);
    // Without the core library or the thread centre no request can be made, so the error is shown
    // at once by the same path as a failed request.
    if (!CoreFacade || !ThreadCenter) {
        ShowModels({}, Localization::rsTheCoreLibraryIsNotLoaded);
        return;
    }
    // The thread works on copies of the settings, so it never reads the form, which may be closed
    // while the request runs.
    const QString host = FAPIHost;
    const QString key = FAPIKey;
    const auto provider = FProvider;
    const quint32 formID = FormID();
    const QPointer<TOptionAIAssistantModelForm> self(this);
    ThreadCenter->StartThread([self, formID, host, key, provider] {
        QStringList models;
        QString error;
        CoreFacade->aiAssistantObtainModels(provider, host, key, models, error);
        // ShowModels touches widgets, so the result is queued instead of being shown from the
        // background thread.
        ThreadCenter->Queue([self, formID, models, error] {
            // A window closed meanwhile leaves no trace.
            if (IsFormAlive(formID) && self)
                self->ShowModels(models, error);
        });
    });
}

void TOptionAIAssistantModelForm::ShowModels(const QStringList &AModels, const QString &AError)
{
    setWindowTitle(Localization::rsSelectModel);
    unsetCursor();
    FErrorString = AError;
    // The search box and OK are left as PrepareShow set them, hidden and disabled, so after an
    // error the window can only be cancelled.
    if (!AError.isEmpty()) {
        laEmpty->setText(AError);
        laEmpty->show();
        vtModel->hide();
        btCancel->setFocus();
        return;
    }
    FServerModelList = AModels;
    vtModel->clear();
    QListWidgetItem *remembered = nullptr;
    for (const QString &model : AModels) {
        auto *item = new QListWidgetItem(model, vtModel);
        // The match is exact, letter case included, and the first of several equal names wins.
        // Without a match the first row becomes current.
        if (!remembered && model == FModel)
            remembered = item;
    }
    if (vtModel->count() > 0) {
        vtModel->setCurrentItem(remembered ? remembered : vtModel->item(0));
        vtModel->scrollToItem(vtModel->currentItem());
    }
    laEmpty->hide();
    edFilter->show();
    vtModel->show();
    // An empty list without an error shows no rows and leaves OK disabled.
    btOK->setEnabled(vtModel->currentItem());
    vtModel->setFocus();
}

void TOptionAIAssistantModelForm::ApplyFilter()
{
    // Both sides are put in upper case, so "MINI" finds "gpt-4o-mini"; an empty filter shows all
    // rows.
    const QString filter = edFilter->text().toUpper();
    for (int row = 0; row < vtModel->count(); ++row) {
        QListWidgetItem *item = vtModel->item(row);
        item->setHidden(!filter.isEmpty() && !item->text().toUpper().contains(filter));
    }
    // Hiding a row does not change the current item, so no signal would update OK. It is set here:
    // off once the filter hides the current row, on again when the row returns.
    btOK->setEnabled(vtModel->currentItem() && !vtModel->currentItem()->isHidden());
}

QString TOptionAIAssistantModelForm::GetModel() const
{
    // Empty when no row is current, as before the models arrive or after an error on the first
    // load.
    return vtModel->currentItem() ? vtModel->currentItem()->text() : QString();
}
