// The new-dashboard dialog of the workspace window: a name proposed by the
// core library; OK asks the core library on a worker thread to add the
// dashboard and closes with mrOk only when that succeeded, else the name is
// selected for correction.
#pragma once

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TChartsNewDashboardForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsNewDashboardForm(QWidget *AOwner = nullptr);

    void PrepareShow(void *designFormService);

    void *Dashboard() const { return FDashboard; }
    void *DVDashboard() const { return FDVDashboard; }

    QLineEdit *edDashboardName = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();

protected:
    void FormCreate() override;

private:
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FDashboard = nullptr;
    void *FDVDashboard = nullptr;
    QLabel *laDashboardName = nullptr;
};
