/*
 * Translates an object's type code into the property numbers used to reach it, with -1 for a kind
 * that has none, and turns a raw object pointer into an owning one.
 */
#pragma once

// What the workspace service's own files share: where each kind of
// top-level object is listed and which properties hold its time and id.

#include "WorkspaceKinds.h"
#include "store/ObjectKinds.h"

#include <cstdint>
#include <memory>

namespace korlib::workspace::detail {

using namespace libkorInterface;

inline std::int32_t listOfType(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSource: return ChartsProp::DataSources;
    case ChartsChart: return ChartsProp::ChartList;
    case ChartsDashboard: return ChartsProp::Dashboards;
    case ChartsParameter: return ChartsProp::Parameters;
    case ChartsUnknownObject: return ChartsProp::UnknownObjects;
    default: return -1;
    }
}

// Parameters and unknown objects give -1, and edit() then sets no time on them.
inline std::int32_t modifyTimeProperty(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSource: return DataSourceProp::ModifyTime;
    case ChartsChart: return ChartProp::ModifyTime;
    case ChartsDashboard: return DashboardProp::ModifyTime;
    default: return -1;
    }
}

inline std::int32_t idProperty(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSource:
    case ChartsChart:
    case ChartsDashboard:
    case ChartsParameter: return 40;
    default: return -1;
    }
}

// The object must still be alive, so captureDocument() looks it up under the store's lock first.
// An object no shared_ptr owns gives null instead of an exception.
inline std::shared_ptr<KorObject> sharedObject(KorObject *object)
{
    try {
        return object->shared_from_this();
    } catch (const std::bad_weak_ptr &) {
        return nullptr;
    }
}

} // namespace korlib::workspace::detail
