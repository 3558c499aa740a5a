// The projects a snippet can be copied or moved to, as the submenus of the
// snippet panel list them: "My Connections" (the local project) for a
// snippet that lives in a cloud project, then each signed-in cloud as a
// disabled header over its projects, the snippet's own project left out,
// with a line between clouds.
//
// SnippetCopyTargetEntries decides from plain values; SignedInSnippetClouds
// reads them from the application context, each shared list under its lock.
// Main thread only.
#pragma once

#include <QList>
#include <QString>

class TCMContext;

struct TSnippetTargetProject {
    void *Handle = nullptr;
    QString Name;
    bool SharedByOthers = false;
    QString OwnerFullName;
};

struct TSnippetTargetCloud {
    QString Caption;
    QList<TSnippetTargetProject> Projects;
};

struct TSnippetTargetEntry {
    enum TKind { Target, Header, Separator };
    TKind Kind = Target;
    QString Caption;
    // The project's handle for a target; nil otherwise.
    void *Handle = nullptr;

    bool operator==(const TSnippetTargetEntry &) const = default;
};

QList<TSnippetTargetEntry> SnippetCopyTargetEntries(void *HoldingProject, void *LocalProject,
                                                    const QList<TSnippetTargetCloud> &Clouds);

// The signed-in clouds of the context with their projects, each level in
// the objects' own order.
QList<TSnippetTargetCloud> SignedInSnippetClouds(TCMContext *Context);
