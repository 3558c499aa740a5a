/*
 * Lets the user pick one data source and applies it to a list of charts on a worker thread.
 * FormCreate empties the dialog's state, so PrepareShow and AddChart have to follow it and come
 * before OK. btOKClick copies what the call needs, starts it through the thread centre and then
 * queues the closing step. The dialog stays open during the call.
 */
#include "ChartsSetDataSource.h"

#include "CCZelmora.h"
#include "ChartsNewChart.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

TChartsSetDataSourceForm::TChartsSetDataSourceForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    setFixedSize(ScaleValue(360), ScaleValue(130));
    laDataSource = new QLabel(this);
    laDataSource->move(ScaleValue(16), ScaleValue(17));
    cbDataSource = new QComboBox(this);
    cbDataSource->setGeometry(ScaleValue(16), ScaleValue(46), ScaleValue(313), ScaleValue(23));
    btOK = new QPushButton(this);
    btOK->setGeometry(ScaleValue(102), ScaleValue(89), ScaleValue(75), ScaleValue(25));
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setGeometry(ScaleValue(183), ScaleValue(89), ScaleValue(75), ScaleValue(25));
    setTabOrder(cbDataSource, btOK);
    setTabOrder(btOK, btCancel);
    connect(btOK, &QPushButton::clicked, this, &TChartsSetDataSourceForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsSetDataSourceForm::FormCreate()
{
    FWorkspaceDesignFormHandle = nullptr;
    FCharts.clear();
    SetLocalization();
}

void TChartsSetDataSourceForm::SetLocalization()
{
    setWindowTitle(Localization::rsSetDataSourceCaption);
    laDataSource->setText(Localization::rsChartsDataSource + QStringLiteral(":"));
    laDataSource->adjustSize();
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TChartsSetDataSourceForm::PrepareShow(void *designFormService, void *selectedDataSource)
{
    FWorkspaceDesignFormHandle = designFormService;
    FillChartsDataSourceCombo(cbDataSource, designFormService, selectedDataSource, false);
}

void TChartsSetDataSourceForm::AddChart(void *chart) { FCharts.append(chart); }

void TChartsSetDataSourceForm::btOKClick()
{
    // The worker gets copies only: Cancel may close and free the dialog while
    // the core library still works, and the call must then still be made.
    const quint32 formID = FormID();
    void *service = FWorkspaceDesignFormHandle;
    const QList<void *> charts = FCharts;
    // Each row carries its data source's handle as item data. Without a selected row the core
    // library is called with null.
    void *dataSource = cbDataSource->currentIndex() >= 0 ? cbDataSource->currentData().value<void *>() : nullptr;
    const QPointer<TChartsSetDataSourceForm> self = this;
    ThreadCenter->StartThread([formID, service, charts, dataSource, self] {
        // The list's address stays valid for the whole call because the closure owns the copy.
        // Without a core library the call is skipped, and the dialog still closes with mrOk.
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormSetChartsDataSource(service, &charts, dataSource);
        ThreadCenter->Queue([formID, self] {
            // Checked in the queued step, right before the dialog is used, because it may have
            // closed while the worker was busy.
            if (IsFormAlive(formID) && self)
                self->SetModalResult(mrOk);
        });
    });
}
