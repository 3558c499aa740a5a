// The set-data-source dialog of the workspace window: gives several charts of
// the open workspace one data source at once. OK hands the chosen data source
// and a copy of the chart list, in the order the charts were added, to the
// core library on a worker thread; the dialog closes with mrOk once the call
// has returned. The call has no result and the dialog shows no message: the
// changed charts reach the window through the core library's notifications.
// Cancel closes at any time; a call already started still runs, and touches
// only the values it copied, never the dialog.
#pragma once

#include "BaseForm.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

class TChartsSetDataSourceForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsSetDataSourceForm(QWidget *AOwner = nullptr);

    // Fills the list with the workspace's data sources and selects
    // selectedDataSource when listed, else the first one.
    void PrepareShow(void *designFormService, void *selectedDataSource);
    void AddChart(void *chart);

    const QList<void *> &Charts() const { return FCharts; }

    QComboBox *cbDataSource = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();

protected:
    void FormCreate() override;

private:
    void SetLocalization();

    void *FWorkspaceDesignFormHandle = nullptr;
    QList<void *> FCharts;
    QLabel *laDataSource = nullptr;
};
