// The new-chart dialog of the workspace window: a name proposed by the core
// library and the data source the chart draws from. OK asks the core library
// on a worker thread to add the chart; the dialog closes with mrOk only when
// that succeeded and otherwise stays open with the name selected. The new
// chart reaches the window through the core library's notifications.
#pragma once

#include "BaseForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Fills ACombo with the workspace's data sources (display names, the handle as
// item data), with an empty first entry when AWithEmptyEntry, in text order;
// a data source with changes still to apply is marked "Pending". Selects
// ASelected when listed, else the first entry. Shared with the set-data-source
// dialog.
void FillChartsDataSourceCombo(QComboBox *ACombo, void *AFormService, void *ASelected, bool AWithEmptyEntry);
// The entry text of a data source: its display name, with ", Pending)" in
// place of its closing character when it has changes to apply.
QString ChartsDataSourceEntryText(const QString &ADisplayName, bool APending);

class TChartsNewChartForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsNewChartForm(QWidget *AOwner = nullptr);

    void PrepareShow(void *designFormService, void *selectedDataSource);

    void *Chart() const { return FChart; }
    void *DVDiagram() const { return FDVDiagram; }

    QLineEdit *edChartName = nullptr;
    QComboBox *cbDataSource = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();

protected:
    void FormCreate() override;

private:
    void SetLocalization();

    void *FWorkspaceDesignFormHandle = nullptr;
    void *FChart = nullptr;
    void *FDVDiagram = nullptr;
    QLabel *laChartName = nullptr;
    QLabel *laDataSource = nullptr;
};
