// Small records the base-form unit declares for other windows.
#pragma once

#include <QObject>
#include <QRect>
#include <QtGlobal>

#include <QWidget>

// The focus-mode state of a dockable window.
struct STFocusModeInfo {
    bool focusModeHandling = false;     // a focus-mode switch is under way
    bool enteredFocusMode = false;      // the window is in focus mode
    QWidget *originalTopForm = nullptr;  // the window that held it before
    QObject *originalPreviousTabObject = nullptr; // object of the tab left of its tab, or nil
    QObject *originalNextTabObject = nullptr;     // object of the tab right of its tab, or nil
    qint32 originalFormLeft = 0;        // left and top of that former window
    qint32 originalFormTop = 0;
    QRect originalFormBoundsRect;       // bounds of that former window
    bool useFloatForm = false;          // floated into a window of its own for focus mode
    QWidget *focusTopForm = nullptr;     // the window that shows it in focus mode

    // The cleared value.
    void Init() { *this = STFocusModeInfo(); }
    // originalTopForm while that very window still exists and is framed or
    // docked into another; nil otherwise. The recorded pointer is only
    // compared, never followed, until the window has been found alive.
    QWidget *TryAndGetOriginalTopForm() const;
};
