// Makes and prepares the designer of a workspace object for a workspace
// window. The designers live in folders above this one, so the program
// registers the factory once at start-up; without one no designer opens.
//
// The factory returns the prepared designer, not yet docked, or nil; it may
// throw with the message to show, after freeing what it made.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <functional>

class IWorkspaceDesigner;
class TChartsWorkspaceDesignForm;

using TWorkspaceDesignerFactory =
    std::function<IWorkspaceDesigner *(TChartsWorkspaceDesignForm *window, TChartsObjectKind kind, void *handle)>;
void SetWorkspaceDesignerFactory(TWorkspaceDesignerFactory factory);
const TWorkspaceDesignerFactory &WorkspaceDesignerFactory();
