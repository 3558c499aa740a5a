// What the data-source designer's entry points and window commands lean on:
// the hooks through which the
// designer's panes (join diagram, header strip and preview, criteria
// editors, query node, data viewer) take part in the window's commands,
// shortcuts and notifications. A hook left empty makes its step do nothing.
//
// Main thread only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "OverlayDialog.h"

#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;

// The pane steps the window's commands and notifications call. Each is set
// by the pane that owns the step.
struct TDataSourceDesignHooks {
    // Header strip (preview): refresh its pending-apply state.
    std::function<void()> UpdateHeaderViewPendingApplyStatus;
    // Header strip: whether a refresh is offered, that is its refresh button
    // is visible and enabled or its apply button is visible.
    std::function<bool()> CanRefreshData;
    // Join diagram: show the live/archive state of the data source.
    std::function<void(bool takeFocus)> UpdateLiveStatusDisplay;
    // Criteria editors: the editor of kind 3 (filter), 4 (sort) or 5
    // (projection) is enabled.
    std::function<bool(qint32 kind)> CriteriaEditorEnabled;
    // Criteria editors: refresh the field lists of all three.
    std::function<void()> RefreshCriteriaFieldLists;
    // Criteria editors: the validity of kind's criteria and the warnings of
    // its affected fields.
    std::function<void(qint32 kind, const QStringList &fieldNames, const QStringList &messages,
                       const QList<bool> &warnings)>
        UpdateCriteriaFieldWarnings;
    // Criteria editors: offer a key to the active list view; true when taken.
    std::function<bool(QKeyEvent *event)> RouteCriteriaKey;
    // Query node: apply or discard the open query; nothing when none is open.
    std::function<void()> ApplyQuery;
    std::function<void()> DiscardQuery;
    // Data viewer.
    std::function<bool()> DataViewerVisible;
    std::function<bool()> DataViewerGridFocused;
    std::function<void()> ShowGridFindBar;
    std::function<void()> GridFindNext;
    // Data profiling: the previous or next spotlighted row.
    std::function<void(bool previous)> GoToSpotlightedRow;
    // Right panel: the data source's header information.
    std::function<void()> UpdateDataSourceHeaderInfo;
};

// Whether a dashboard is being presented: the designer then ignores its
// own shortcut keys. The dashboard presenter registers the question; until
// then none is.
void SetDashboardPresentationQuery(std::function<bool()> query);
bool IsDashboardPresentationOpen();
