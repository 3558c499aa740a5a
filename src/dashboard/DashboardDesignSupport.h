// What the parts of the dashboard designer share: the settings key, the
// translated texts, a read of one dashboard property, and the core
// library's pointer list that hands handles to the charts library.
#pragma once

#include "DashboardContainers.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>

namespace dashboarddesign {

inline constexpr char ChartsWorkspaceKey[] = "Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace";
inline constexpr char ApplicationKey[] = "Software\\Brevandt\\ZelmoraPlotforge";

// Dashboard properties the window reads.
inline constexpr qint32 DashboardCurrentDiagram = 4;
inline constexpr qint32 DashboardDVDashboard = 5;
inline constexpr qint32 DashboardLastRefreshTime = 9;
inline constexpr qint32 DashboardPropertyControl = 13;
inline constexpr qint32 DashboardIntervalRefreshConfig = 14;

// An interface property of a dashboard, read inside an access bracket; nil
// without the core library.
void *ReadDashboardInterface(void *Dashboard, qint32 Property);

// A list of handles in the core library's form, freed with the object.
class TCorePointerList
{
public:
    TCorePointerList();
    ~TCorePointerList();
    TCorePointerList(const TCorePointerList &) = delete;
    TCorePointerList &operator=(const TCorePointerList &) = delete;

    void Append(void *AHandle);
    int Count() const { return FCount; }
    void *Handle() const { return FList; }

private:
    void *FList = nullptr;
    int FCount = 0;
};

// Runs an action when the watched control is clicked with the left button.
class TLabelClickFilter : public QObject
{
public:
    TLabelClickFilter(QObject *AOwner, std::function<void()> AOnClick)
        : QObject(AOwner), FOnClick(std::move(AOnClick))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && FOnClick) {
            FOnClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnClick;
};

} // namespace dashboarddesign
