// Presenting the dashboard, refreshing its data on demand and at an
// interval, and the refresh button's caption, hint and interval menu. The
// refresh and its timer run in the core library; the window starts the
// refresh on a thread and is busy until it comes back.
#include "ChartsDashboardDesignForm.h"

#include "CCZelmora.h"
#include "ChartsDashboardPresent.h"
#include "ChartsInfoStatus.h"
#include "CustomIntervalRefreshPopupEditForm.h"
#include "DashboardDesignSupport.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "VFView.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

using namespace libkorInterface;
using namespace dashboarddesign;

namespace {

// Reads an Int64 property of a core object in an access bracket.
std::optional<qint64> readInt64(void *Object, qint32 Property)
{
    // An empty result means the value could not be read at all, which callers can tell apart from
    // a stored number.
    if (!CoreFacade || !Object || !kor::objectReadInt64)
        return std::nullopt;
    void *accessor = CoreFacade->beginReadAccess(Object);
    if (!accessor)
        return std::nullopt;
    // The value is copied into a local while the bracket is open, because the accessor must not be
    // used after endAccess.
    const qint64 value = kor::objectReadInt64(accessor, Property, -1);
    CoreFacade->endAccess(accessor);
    return value;
}

} // namespace

// ---------------------------------------------------------------- present

void TChartsDashboardDesignForm::acPresentExecute(bool FromFirstPage)
{
    // Presenting starts at page 0 when asked to. Otherwise, or when that page can't be obtained,
    // it starts at the dashboard's current diagram.
    void *page = nullptr;
    if (FromFirstPage && FDVDashboardHandle && tarn::dv_obtainPageDiagramAtIndex)
        page = tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, 0);
    if (!page)
        page = ReadDashboardInterface(FDashboardHandle, DashboardCurrentDiagram);
    TChartsDashboardPresentForm::TPresentArgs args;
    // The canvas's own context is preferred; the form's stands in while there is no view.
    args.VFContext = FVFView ? FVFView->VFContext() : FVFContext;
    args.DVDiagramHandle = page;
    args.DVDashboardHandle = FDVDashboardHandle;
    args.WorkspaceDesignFormHandle = FWorkspaceDesignFormHandle;
    args.DashboardHandle = FDashboardHandle;
    args.ChartsDashboardDesignForm = this;
    TChartsDashboardPresentForm::Present(this, args, [this] { FocusCanvasView(); });
}

// ---------------------------------------------------------------- refresh

void TChartsDashboardDesignForm::RefreshData()
{
    // A hidden refresh action means that refreshing is not on offer, so other callers of this
    // method are held to the same condition.
    if (!FacRefreshData || !FacRefreshData->isVisible())
        return;
    // The handles are copied into locals so that the work on the thread does not read members of a
    // window that may close meanwhile.
    void *workspace = FWorkspaceDesignFormHandle;
    void *dashboard = FDashboardHandle;
    BeginRefreshBusy();
    auto refresh = [workspace, dashboard] {
        if (CoreFacade)
            CoreFacade->chartsWorkspaceFormRefreshData(workspace, dashboard);
    };
    // Without a thread center the refresh runs right here and blocks until it is done; the busy
    // state is still entered and left as a pair.
    if (!ThreadCenter) {
        refresh();
        EndRefreshBusy();
        return;
    }
    // The window can be destroyed while the refresh runs. Its ID travels with the pointer, and the
    // pointer is used only in the queued step, after IsFormAlive has confirmed the ID.
    const quint32 formID = FormID();
    TChartsDashboardDesignForm *window = this;
    ThreadCenter->StartThread([refresh, formID, window] {
        refresh();
        ThreadCenter->Queue([formID, window] {
            if (IsFormAlive(formID))
                window->EndRefreshBusy();
        });
    });
}

// Disables the panels for the length of a refresh. Each call is matched by one EndRefreshBusy.
void TChartsDashboardDesignForm::BeginRefreshBusy()
{
    // Refreshes may overlap: the first one in remembers the focus.
    if (FRefreshBusyCount++ == 0) {
        // Read before anything is disabled, since Qt takes the focus away from a widget that
        // becomes disabled. Focus outside this window is stored as null, so that EndRefreshBusy
        // does not pull it over here.
        QWidget *focused = QApplication::focusWidget();
        FLastActiveControl = focused && isAncestorOf(focused) ? focused : nullptr;
    }
    plChartList->setEnabled(false);
    if (FInfoStatusPanel)
        FInfoStatusPanel->setEnabled(false);
    FacShowLeftPanel->setEnabled(false);
    FacShowRightPanel->setEnabled(false);
    plChartProperties->setEnabled(false);
}

void TChartsDashboardDesignForm::EndRefreshBusy()
{
    // The floor at 0 keeps an unmatched call from driving the count negative, which would make the
    // next BeginRefreshBusy miss that it is the first.
    FRefreshBusyCount = qMax(0, FRefreshBusyCount - 1);
    plChartList->setEnabled(true);
    if (FInfoStatusPanel)
        FInfoStatusPanel->setEnabled(true);
    FacShowLeftPanel->setEnabled(true);
    FacShowRightPanel->setEnabled(true);
    plChartProperties->setEnabled(true);
    // Done after the panels are enabled, because a disabled widget can't take the focus. The
    // control may also have been hidden during the refresh, in which case the focus stays where it
    // is.
    QWidget *control = FLastActiveControl;
    if (control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

// Words the age of the last refresh. Now is a parameter, so the result depends on the arguments
// and the local time zone, not on the clock.
QString TChartsDashboardDesignForm::RefreshHintText(qint64 LastRefresh, const QDateTime &Now)
{
    QString when;
    // Zero and negative times count as not refreshed yet and show as "--".
    if (LastRefresh < 1) {
        when = QStringLiteral("--");
    } else {
        const QDateTime refreshed = QDateTime::fromSecsSinceEpoch(LastRefresh, Qt::UTC).toLocalTime();
        // Up to 4 seconds reads as now, up to 59 as under a minute, and up to 3599 as whole
        // minutes: 125 seconds gives 125 / 60 = "2m". From an hour on the local date and time
        // appear. A refresh time ahead of Now gives a negative age and also reads as now.
        const qint64 seconds = refreshed.secsTo(Now);
        if (seconds <= 4)
            when = Localization::rsRefreshTimeNow;
        else if (seconds <= 59)
            when = Localization::rsRefreshTimeUnderOneMinute;
        else if (seconds <= 3599)
            when = QString::number(seconds / 60) + QStringLiteral("m");
        else
            when = refreshed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return Localization::rsDataRefreshTime + QStringLiteral(": ") + when;
}

QString TChartsDashboardDesignForm::RefreshButtonHint() const
{
    // A time that can't be read becomes 0, and RefreshHintText turns that into "--".
    return RefreshHintText(readInt64(FDashboardHandle, DashboardLastRefreshTime).value_or(0),
                           QDateTime::currentDateTime());
}

// ---------------------------------------------------------------- interval

QString TChartsDashboardDesignForm::IntervalText(TCMChartsIntervalRefreshType Type, qint64 CustomValue,
                                                 TCMChartsIntervalRefreshTimeUnit CustomUnit)
{
    // Values below 2 use the singular text, which carries no number; 3 puts "3" into the plural
    // text.
    auto counted = [CustomValue](const QString &one, const QString &many) {
        return CustomValue < 2 ? one : FormatUIText(many, {QString::number(CustomValue)});
    };
    switch (Type) {
    case ChartsIntervalRefreshTypeMin1: return Localization::rsEveryOneMinute;
    case ChartsIntervalRefreshTypeMins5: return FormatUIText(Localization::rsEveryMinutes, {QStringLiteral("5")});
    case ChartsIntervalRefreshTypeMins15: return FormatUIText(Localization::rsEveryMinutes, {QStringLiteral("15")});
    case ChartsIntervalRefreshTypeMins30: return FormatUIText(Localization::rsEveryMinutes, {QStringLiteral("30")});
    case ChartsIntervalRefreshTypeHour1: return Localization::rsEveryOneHour;
    case ChartsIntervalRefreshTypeCustom:
        // A unit outside these three cases leaves the inner switch and gets the empty text after
        // it.
        switch (CustomUnit) {
        case ChartsIntervalRefreshTimeUnitHour: return counted(Localization::rsEveryOneHour, Localization::rsEveryHours);
        case ChartsIntervalRefreshTimeUnitMinute:
            return counted(Localization::rsEveryOneMinute, Localization::rsEveryMinutes);
        case ChartsIntervalRefreshTimeUnitSecond:
            return counted(Localization::rsEveryOneSecond, Localization::rsEverySeconds);
        }
        return QString();
    default: return QString();
    }
}

// Copies the interval settings from the dashboard's configuration object into the window's fields.
// On each early return the fields keep their former values.
void TChartsDashboardDesignForm::LoadIntervalRefreshConfig()
{
    if (!CoreFacade || !FDashboardHandle || !kor::objectReadObject || !kor::objectReadInt || !kor::objectReadInt64)
        return;
    void *dashboardAccessor = CoreFacade->beginReadAccess(FDashboardHandle);
    if (!dashboardAccessor)
        return;
    void *config = kor::objectReadObject(dashboardAccessor, DashboardIntervalRefreshConfig, -1);
    // The dashboard's bracket is closed before the configuration's is opened, so the two accesses
    // do not overlap.
    CoreFacade->endAccess(dashboardAccessor);
    if (!config)
        return;
    void *accessor = CoreFacade->beginReadAccess(config);
    if (!accessor)
        return;
    // Properties 0, 1 and 2 of the configuration are read as the type, the custom value and its
    // unit.
    FIntervalType = TCMChartsIntervalRefreshType(kor::objectReadInt(accessor, 0, -1));
    FCustomIntervalValue = kor::objectReadInt64(accessor, 1, -1);
    FCustomIntervalUnitType = TCMChartsIntervalRefreshTimeUnit(kor::objectReadInt(accessor, 2, -1));
    CoreFacade->endAccess(accessor);
}

// Requests two lists: the time units, kept for the custom interval popup, and the refresh types,
// which fill the menu. FormID goes with each request because the callbacks hold a bare Window
// pointer.
void TChartsDashboardDesignForm::ObtainIntervalRefreshLists(TChartsDashboardDesignForm *Window, quint32 FormID)
{
    ObtainMiscListForThread(nullptr, MiscChartsIntervalRefreshTimeUnit, nullptr, false, true, FormID,
                            [Window](bool ok, const StringObjectList &units) {
                                // Cleared before ok is looked at, so a failed request leaves an
                                // empty list instead of old units.
                                Window->FCustomIntervalTimeUnitList.clear();
                                for (qsizetype i = 0; ok && i < units.Count(); ++i)
                                    Window->FCustomIntervalTimeUnitList.append(
                                        {units.Strings(i), qint32(reinterpret_cast<quintptr>(units.Objects(i)))});
                            });
    // Each entry's object pointer carries an integer, not an address, hence the cast through
    // quintptr. After a failed request the menu is filled from an empty list, and the button's
    // caption is still brought up to date.
    ObtainMiscListForThread(nullptr, MiscChartsIntervalRefreshType, nullptr, false, true, FormID,
                            [Window](bool ok, const StringObjectList &types) {
                                QList<QPair<QString, qint32>> list;
                                for (qsizetype i = 0; ok && i < types.Count(); ++i)
                                    list.append({types.Strings(i), qint32(reinterpret_cast<quintptr>(types.Objects(i)))});
                                Window->FillAutoRefreshMenu(list);
                            });
}

void TChartsDashboardDesignForm::FillAutoRefreshMenu(const QList<QPair<QString, qint32>> &List)
{
    // The settings are loaded first, since the check marks below compare each type with
    // FIntervalType.
    LoadIntervalRefreshConfig();
    FPopupMenuAutoRefresh->clear();
    for (const auto &[caption, type] : List) {
        QAction *item = FPopupMenuAutoRefresh->addAction(caption);
        item->setCheckable(true);
        // The type is kept as the action's data; the click handler and UpdateRefreshButtonCaption
        // read it back from there.
        item->setData(type);
        item->setChecked(type == qint32(FIntervalType));
        connect(item, &QAction::triggered, this, [this, item] { AutoRefreshMenuItemClick(item); });
    }
    UpdateRefreshButtonCaption();
}

// Applies the interval chosen in the menu. A custom interval needs a value and unit first, so it
// goes to the popup and nothing is changed here.
void TChartsDashboardDesignForm::AutoRefreshMenuItemClick(QAction *Item)
{
    const auto type = TCMChartsIntervalRefreshType(Item->data().toInt());
    if (type == ChartsIntervalRefreshTypeCustom) {
        ShowCustomIntervalPopup();
        return;
    }
    if (type == FIntervalType) {
        // The check of a menu item flips on the click; the setting did not.
        UpdateRefreshButtonCaption();
        return;
    }
    // The custom value and unit are passed on unchanged along with the new type. The fields are
    // reloaded from the core library only if it accepts the change; after a refusal the caption
    // update puts the check back on the old type.
    if (CoreFacade && CoreFacade->chartsWorkspaceFormUpdateIntervalRefreshTimer(
                          FWorkspaceDesignFormHandle, FDashboardHandle, type, FCustomIntervalValue,
                          FCustomIntervalUnitType))
        LoadIntervalRefreshConfig();
    UpdateRefreshButtonCaption();
}

void TChartsDashboardDesignForm::ShowCustomIntervalPopup()
{
    // The check of the menu item flipped on the click; the setting has not
    // changed yet.
    UpdateRefreshButtonCaption();
    // The popup opens at the refresh button, or at the window if there is no status panel.
    QWidget *button = FInfoStatusPanel ? static_cast<QWidget *>(FInfoStatusPanel->RefreshButton()) : this;
    auto *popup = new TCustomIntervalRefreshPopupEditForm(this);
    // The guarded pointer turns null when the window is destroyed, so a late edit event does
    // nothing. The event's own values are ignored; the settings are read again from the core
    // library.
    const QPointer<TChartsDashboardDesignForm> self = this;
    popup->SetCustomIntervalEditEvent([self](qint64, TCMChartsIntervalRefreshTimeUnit) {
        if (!self)
            return;
        self->LoadIntervalRefreshConfig();
        self->UpdateRefreshButtonCaption();
    });
    popup->PrepareShow(FWorkspaceDesignFormHandle, FDashboardHandle, FCustomIntervalValue, FCustomIntervalUnitType,
                       FCustomIntervalTimeUnitList);
    // The button's lower left corner in screen coordinates: a button 30 high maps its local point
    // (0, 30).
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    // The popup frees itself when it closes.
    popup->PopupModal(corner.x(), corner.y());
}

// Brings both the menu's checks and the button's caption in line with FIntervalType, whatever a
// click has done to the checks.
void TChartsDashboardDesignForm::UpdateRefreshButtonCaption()
{
    // setChecked does not emit triggered, so this loop doesn't set off AutoRefreshMenuItemClick.
    for (QAction *item : FPopupMenuAutoRefresh->actions())
        item->setChecked(item->data().toInt() == qint32(FIntervalType));
    QString caption = Localization::rsDSDRefreshData;
    // Without an interval the caption stands alone; otherwise the interval follows in brackets.
    if (FIntervalType != ChartsIntervalRefreshTypeNone)
        caption += QStringLiteral(" (") + IntervalText(FIntervalType, FCustomIntervalValue, FCustomIntervalUnitType) +
                   QStringLiteral(")");
    if (FInfoStatusPanel) {
        // The caption goes in first, because its length can change the layout computed next.
        FInfoStatusPanel->SetRefreshCaption(caption);
        FInfoStatusPanel->UpdateUIControlsLayout();
    }
}
