/*
 * Files each control's or action's enabled state and a weak pointer to it under the same address.
 * Adding and removing change both tables together, and a lookup succeeds only while the weak
 * pointer still yields that address.
 */
#include "EnableDisableBookmark.h"

bool TEnableDisableBookmark::HasControl(QWidget *AControl) const
{
    // A QPointer becomes null when its object is destroyed, so a new control at a reused address
    // fails the comparison.
    const auto guard = FControlGuards.constFind(AControl);
    return guard != FControlGuards.constEnd() && *guard == AControl;
}

bool TEnableDisableBookmark::HasAction(QAction *AAction) const
{
    const auto guard = FActionGuards.constFind(AAction);
    return guard != FActionGuards.constEnd() && *guard == AAction;
}

void TEnableDisableBookmark::AddControl(QWidget *AControl, bool AEnabled)
{
    ControlsDict.insert(AControl, AEnabled);
    FControlGuards.insert(AControl, AControl);
}

void TEnableDisableBookmark::AddAction(QAction *AAction, bool AEnabled)
{
    ActionsDict.insert(AAction, AEnabled);
    FActionGuards.insert(AAction, AAction);
}

void TEnableDisableBookmark::RemoveControl(QWidget *AControl)
{
    ControlsDict.remove(AControl);
    FControlGuards.remove(AControl);
}

void TEnableDisableBookmark::RemoveAction(QAction *AAction)
{
    ActionsDict.remove(AAction);
    FActionGuards.remove(AAction);
}

void TEnableDisableBookmark::Clear()
{
    ControlsDict.clear();
    ActionsDict.clear();
    FControlGuards.clear();
    FActionGuards.clear();
    FFocusedControl = nullptr;
}
