/*
 * Holds the one registered factory in a function-local static, constructed on first use by
 * whichever accessor runs first.
 */
#include "WorkspaceDesignerFactory.h"

namespace {
TWorkspaceDesignerFactory &designerFactory()
{
    static TWorkspaceDesignerFactory factory;
    return factory;
}
} // namespace

void SetWorkspaceDesignerFactory(TWorkspaceDesignerFactory factory) { designerFactory() = std::move(factory); }

const TWorkspaceDesignerFactory &WorkspaceDesignerFactory() { return designerFactory(); }
