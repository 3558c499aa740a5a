// Renaming the object of a designer tab: the user is asked for the name,
// the core library is asked on a background thread to take it, and a name
// it refuses is asked for again, starting from what the user typed, until
// the user cancels. The list and the tab caption follow from the core
// library's name-change notification, not from here.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <QString>

#include <functional>

class QWidget;

struct TTabRename {
    // Shows the prompt prefilled with name; false when the user cancels.
    using TPrompt = std::function<bool(QString &name)>;
    // Runs on a background thread; whether the core library took the name.
    using TSetName = std::function<bool(TChartsObjectKind kind, void *handle, const QString &name)>;

    TChartsObjectKind Kind = TChartsObjectKind::Unknown;
    void *Handle = nullptr;
    // By default the "Rename" prompt with "Name".
    TPrompt Prompt;
    // By default the core library's setter for the kind on the form service;
    // false for any other kind.
    TSetName SetName;
};

// Starts the rename of an object named name; the retry runs only while
// window lives.
void RenameChartsObjectForTab(QWidget *window, TTabRename rename, const QString &name);
// The default setter for a workspace window's form service.
TTabRename::TSetName CoreSetObjectName(void *formService);
