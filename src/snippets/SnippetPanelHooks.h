// What the snippet panel takes from windows above it: the notification bars
// that report a copy or a move of a snippet while it runs and afterwards,
// and the window that settles a cloud sync conflict. The program sets them
// at start-up; while one is unset the panel goes without it (no bar, and
// no "Resolve Conflict" item).
//
// Main thread only.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct TSnippetPanelHooks {
    // A translucent bar on Parent, as wide as Parent and 32 high, in the
    // loading style with Message, its change buffered for 500 ms.
    std::function<QWidget *(QWidget *Parent, const QString &Message)> StartResponseBar;
    // The outcome on a bar that StartResponseBar made: the ready style on
    // success, else the error style, with Message; the bar hides after five
    // seconds, calls OnHidden and frees itself.
    std::function<void(QWidget *Bar, bool Success, const QString &Message, std::function<void()> OnHidden)>
        FinishResponseBar;
    // The conflict window for a snippet, modal over Owner.
    std::function<void(QWidget *Owner, void *SnippetHandle)> ResolveConflict;
};

TSnippetPanelHooks &SnippetPanelHooks();
