/*
 * Keeps a count of joined designers and a set of opened objects for each workspace. Join creates
 * the workspace's entry and the last Leave erases it with its levels, so the two must be called in
 * pairs. In between, Opened, Closed and IsOpened work on that entry; without one they change
 * nothing and answer false.
 */
#include "SourceTreeOpenedLevels.h"

#include <QHash>
#include <QSet>

namespace SourceTreeOpenedLevels {
namespace {

struct Workspace {
    int designers = 0;
    QSet<void *> opened;
};

QHash<void *, Workspace> &workspaces()
{
    static QHash<void *, Workspace> all;
    return all;
}

} // namespace

void Join(void *workspace)
{
    if (workspace)
        ++workspaces()[workspace].designers;
}

void Leave(void *workspace)
{
    // Looked up with find, because operator[] would create an entry that no designer has joined.
    const auto found = workspaces().find(workspace);
    if (found != workspaces().end() && --found->designers <= 0)
        workspaces().erase(found);
}

void Opened(void *workspace, void *object)
{
    const auto found = workspaces().find(workspace);
    if (found != workspaces().end() && object)
        found->opened.insert(object);
}

void Closed(void *workspace, void *object)
{
    const auto found = workspaces().find(workspace);
    if (found != workspaces().end())
        found->opened.remove(object);
}

bool IsOpened(void *workspace, void *object)
{
    const auto found = workspaces().constFind(workspace);
    return object && found != workspaces().constEnd() && found->opened.contains(object);
}

} // namespace SourceTreeOpenedLevels
