// TCMChartsWorkspaceForm: the form object of an open workspace's form
// service. The workspace window makes it for the service's form object to
// find the workspace's charts container; the wrapper factory never does.
#pragma once

#include "CMBase.h"

class TCMChartsWorkspaceForm : public TCMBase {
public:
    TCMChartsWorkspaceForm() = default;

    // The charts container (the caller holds a bracket).
    void *Charts() { return GetObjectProp(0); }
    void setCharts(void *value) { SetObjectProp(0, value); }
};
