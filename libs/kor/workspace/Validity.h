// Whether the objects of a workspace can do their work, and why not.
//
// A data source is invalid when a table of it reads through a connection
// the project no longer has, when one of its custom fields cannot be
// computed, when its last refresh failed, or when it refers to a parameter
// the workspace does not have. A chart is invalid when its data source was
// deleted or is not in the workspace, when its data source is invalid, or
// when it refers to a missing parameter. A dashboard is invalid when a chart
// on one of its pages was deleted, or when it refers to a missing parameter.
// An object of a kind this version does not know is invalid as well.
// Parameters are always valid. A chart's data filters, display filters and
// sorts, and a data source's filters, sorts and projections, are judged
// item by item (charts/ChartCriteria.h listReason).
//
// An object is pending when it has changes that are not applied yet (the
// filters, sorts and projections of a data source), and incompatible when a
// later version wrote it. Display status: 0 normal, 1 invalid, 2 pending or
// only partly understood.
#pragma once

#include "WorkspaceService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::workspace::validity {

// Why object is not valid, fit to show; empty when it is valid or is no
// top-level object of ws.
std::string invalidReason(WorkspaceService &ws, void *object);
// True for a top-level object of ws with no reason to be invalid.
bool isValid(WorkspaceService &ws, void *object);
std::string pendingWarning(WorkspaceService &ws, void *object);
std::string incompatibleMessage(WorkspaceService &ws, void *object);
std::int32_t displayStatus(WorkspaceService &ws, void *object);

// Validates one object (of kind type, a TCMObjectType) or, with a nil
// object, the whole workspace; unless silent the reasons are shown through
// the error routine. Posts "ChartsObjectValidityChanged" when a validity
// changed since the windows were last told.
bool validate(WorkspaceService &ws, void *object, std::uint32_t type, bool silent);
bool validateWorkspace(WorkspaceService &ws, bool silent);

// Takes note of the validity of every top-level object; true when one
// changed since the last note (an object that came or went counts too).
bool noteChanges(WorkspaceService &ws);
// The same, giving in changed the objects still in the workspace whose
// validity is not what it was (an object that came in counts when it is
// invalid).
bool noteChanges(WorkspaceService &ws, std::vector<void *> &changed);
// Takes note and, when something changed, posts "ChartsObjectValidityChanged"
// with the charts object as subject (the workspace window's) and once more
// to the observers of each changed object (its designer), with a
// STChartsObjectValidityChangedInfo naming the object; a chart bound to a
// changed data source hears of the data source that way too.
void announceChanges(WorkspaceService &ws);

// The filters, sorts and projections of a data source (or, with nullptr,
// of each data source of ws): a list whose faults are not those last told
// posts "ChartsObjectValidityChanged" to the data source's observers (its
// designer), kind 3, 4 or 5, with the list's items that name a field and
// those fields' names, the faulty items first. A list never told of is
// told when it has a fault. announceChanges does this for every data source.
void announceCriteriaChanges(WorkspaceService &ws, void *dataSource);
// The lists of the data source count as never told of: a designer that
// opens, or an editor that loads a list again, hears of their faults anew.
void forgetCriteriaValidity(WorkspaceService &ws, void *dataSource);
// A designer of the data source opened: the first time it asks whether one
// of the data source's lists is valid (it has loaded the list into its
// editor by then), a list with faults is told of them as above.
void oweCriteriaValidity(WorkspaceService &ws, void *dataSource);

// ---- Before something is deleted: is it still used?
// A chart is bound to the data source.
bool dataSourceInUse(WorkspaceService &ws, void *dataSource);
// A table of the data source reads through the connection.
bool dataSourceServerInUse(WorkspaceService &ws, void *dataSource, void *server);
// Another table is joined to the node, or a custom field of the data
// source or a chart bound to it refers to a field of the node.
bool dataSourceTableInUse(WorkspaceService &ws, void *dataSource, void *node);
// A dashboard shows the chart.
bool chartInUse(WorkspaceService &ws, void *chart);
// The chart is bound to the data source.
bool chartUsesDataSource(WorkspaceService &ws, void *chart, void *dataSource);

} // namespace korlib::workspace::validity
