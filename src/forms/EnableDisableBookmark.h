// What a window looked like before it was disabled for background work: the
// enabled state of each control and action that DisableUI switched off, and
// the control that had the focus. EnableUI gives the recorded states back and
// forgets them. The bookmark owns none of the controls or actions; one that
// is freed meanwhile is never matched again.
#pragma once

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QWidget>

class TEnableDisableBookmark
{
public:
    // Each recorded control or action and its own enabled state (for a
    // control: not disabled by itself, whatever its parents are).
    QHash<QWidget *, bool> ControlsDict;
    QHash<QAction *, bool> ActionsDict;

    QWidget *FocusedControl() const { return FFocusedControl; }
    void SetFocusedControl(QWidget *AControl) { FFocusedControl = AControl; }

    bool HasControl(QWidget *AControl) const;
    bool HasAction(QAction *AAction) const;
    void AddControl(QWidget *AControl, bool AEnabled);
    void AddAction(QAction *AAction, bool AEnabled);
    void RemoveControl(QWidget *AControl);
    void RemoveAction(QAction *AAction);
    // Empties both dictionaries and forgets the focused control.
    void Clear();

private:
    // Guards against a freed control's address coming back as a new control.
    QHash<QWidget *, QPointer<QWidget>> FControlGuards;
    QHash<QAction *, QPointer<QAction>> FActionGuards;
    QPointer<QWidget> FFocusedControl;
};
