/*
 * Runs a dialog that adds a dashboard under a name the user can edit. PrepareShow stores the
 * service handle and loads the proposed name, and has to follow FormCreate, which clears that
 * handle. btOKClick copies the input for a worker, which makes the slow call and queues a step
 * that either stores the two new handles and closes the dialog or returns the user to the name.
 */
#include "ChartsNewDashboard.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

TChartsNewDashboardForm::TChartsNewDashboardForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    // The height follows from the button row: 84 + 25 leaves a margin of 16 below it, equal to the
    // left margin.
    setFixedSize(ScaleValue(360), ScaleValue(125));
    laDashboardName = new QLabel(this);
    laDashboardName->move(ScaleValue(16), ScaleValue(17));
    edDashboardName = new QLineEdit(this);
    edDashboardName->setGeometry(ScaleValue(16), ScaleValue(36), ScaleValue(313), ScaleValue(21));
    btOK = new QPushButton(this);
    btOK->setGeometry(ScaleValue(102), ScaleValue(84), ScaleValue(75), ScaleValue(25));
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setGeometry(ScaleValue(183), ScaleValue(84), ScaleValue(75), ScaleValue(25));
    setTabOrder(edDashboardName, btOK);
    setTabOrder(btOK, btCancel);
    connect(btOK, &QPushButton::clicked, this, &TChartsNewDashboardForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsNewDashboardForm::FormCreate()
{
    FWorkspaceDesignFormHandle = nullptr;
    setWindowTitle(Localization::rsNewDashboardCaption);
    laDashboardName->setText(Localization::rsNewDashboardName + QStringLiteral(":"));
    laDashboardName->adjustSize();
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TChartsNewDashboardForm::PrepareShow(void *designFormService)
{
    // The handle is kept even without a facade; the name field then keeps its previous text.
    FWorkspaceDesignFormHandle = designFormService;
    if (TCCZelmora *facade = CoreFacade)
        edDashboardName->setText(facade->chartsWorkspaceFormObtainNewDashboardName(designFormService));
}

void TChartsNewDashboardForm::btOKClick()
{
    // Taken before the worker starts: the dialog may be closed meanwhile.
    const quint32 formID = FormID();
    void *service = FWorkspaceDesignFormHandle;
    const QString name = edDashboardName->text();
    QPointer<TChartsNewDashboardForm> self = this;
    // The lambda captures values only, and the worker passes self along without dereferencing it.
    ThreadCenter->StartThread([formID, service, name, self] {
        void *dashboard = nullptr;
        void *dvDashboard = nullptr;
        const bool added =
            CoreFacade && CoreFacade->chartsWorkspaceFormAddDashboard(service, name, dashboard, dvDashboard);
        ThreadCenter->Queue([formID, self, added, dashboard, dvDashboard] {
            // The QPointer turns null once the dialog is destroyed, and the form ID is checked as
            // well; either test failing drops the result.
            if (!IsFormAlive(formID) || !self)
                return;
            if (added) {
                self->FDashboard = dashboard;
                self->FDVDashboard = dvDashboard;
                self->SetModalResult(mrOk);
                return;
            }
            // After a failure the handles keep their earlier values. Selecting the whole name lets
            // typing replace it, and focus moves only to a field that can take it.
            self->edDashboardName->selectAll();
            if (self->edDashboardName->isVisible() && self->edDashboardName->isEnabled())
                self->edDashboardName->setFocus();
        });
    });
}
