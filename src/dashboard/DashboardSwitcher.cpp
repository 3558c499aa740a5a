// The dashboard switcher of the dashboard designer: a combo box of the
// workspace's dashboards that stays hidden. It lists them in the order the
// workspace window sorts them and switches through the window.
#include "ChartsDashboardDesignForm.h"

#include "ChartsWorkspaceDesignForm.h"
#include "DesignerWorkspaceCommands.h"
#include "Localization.h"
#include "WorkspaceObjectColumns.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

void TChartsDashboardDesignForm::CreateSwitchDashboard(QVBoxLayout *Host)
{
    // The row is parented to plLeft, and the label and the combo box to the row, so that one
    // hide() on the row below keeps both out of sight.
    plSwitchDashboard = new QWidget(plLeft);
    plSwitchDashboard->setObjectName(QStringLiteral("plSwitchDashboard"));
    auto *row = new QHBoxLayout(plSwitchDashboard);
    row->setContentsMargins(ScaleValue(8), 0, ScaleValue(5), 0);
    laSwitchDashboard = new QLabel(Localization::rsChartsDashboard, plSwitchDashboard);
    laSwitchDashboard->setObjectName(QStringLiteral("laSwitchDashboard"));
    cbSwitchDashboard = new QComboBox(plSwitchDashboard);
    cbSwitchDashboard->setObjectName(QStringLiteral("cbSwitchDashboard"));
    row->addWidget(laSwitchDashboard);
    row->addWidget(cbSwitchDashboard, 1);
    Host->addWidget(plSwitchDashboard);
    plSwitchDashboard->hide();
    connect(cbSwitchDashboard, &QComboBox::currentIndexChanged, this, [this] { cbSwitchDashboardChange(); });
}

void TChartsDashboardDesignForm::FillSwitchDashboardList()
{
    // The list may be asked for before CreateSwitchDashboard has made the combo box.
    if (!cbSwitchDashboard)
        return;
    // Clearing the list and adding the first item both move the current index. Without the blocker
    // cbSwitchDashboardChange would take those moves for a choice and ask the window to switch.
    const QSignalBlocker quiet(cbSwitchDashboard);
    cbSwitchDashboard->clear();
    if (TChartsWorkspaceDesignForm *owner = WorkspaceWindowOf(this))
        for (const TChartsListObject *dashboard : owner->ObtainDashboardList(true))
            cbSwitchDashboard->addItem(dashboard->Name, QVariant::fromValue(quintptr(dashboard->Handle)));
    // A handle that is not in the list gives -1 from findData, which leaves the combo box with
    // nothing selected. The same happens when no workspace window is found.
    cbSwitchDashboard->setCurrentIndex(cbSwitchDashboard->findData(QVariant::fromValue(quintptr(FDashboardHandle))));
}

void TChartsDashboardDesignForm::cbSwitchDashboardChange()
{
    const int index = cbSwitchDashboard->currentIndex();
    void *chosen = index >= 0 ? reinterpret_cast<void *>(cbSwitchDashboard->itemData(index).value<quintptr>()) : nullptr;
    // Choosing the dashboard already open asks for no switch.
    if (chosen == FDashboardHandle)
        return;
    if (TChartsWorkspaceDesignForm *owner = WorkspaceWindowOf(this))
        owner->SwitchToDashboard(chosen);
    // FDashboardHandle is read again after the request: if the switch did not take place, the
    // combo box goes back to the dashboard this form still holds. The blocker keeps that
    // correction from starting another switch.
    const QSignalBlocker quiet(cbSwitchDashboard);
    cbSwitchDashboard->setCurrentIndex(cbSwitchDashboard->findData(QVariant::fromValue(quintptr(FDashboardHandle))));
}
