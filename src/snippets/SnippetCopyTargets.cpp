/*
 * Builds the flat list of copy and move targets in two steps. SignedInSnippetClouds copies
 * captions, handles and owner data out of the cloud objects, and SnippetCopyTargetEntries turns
 * these values into targets, headers and separators without going back to the objects. Project
 * handles are just compared and passed on there.
 */
#include "SnippetCopyTargets.h"

#include "CMContext.h"
#include "CMProject.h"
#include "Localization.h"
#include "ZelmoraRoutines_Pickers.h"

QList<TSnippetTargetEntry> SnippetCopyTargetEntries(void *HoldingProject, void *LocalProject,
                                                    const QList<TSnippetTargetCloud> &Clouds)
{
    QList<TSnippetTargetEntry> entries;
    // No local project, or one that already holds the snippet, gives no entry.
    if (LocalProject && HoldingProject != LocalProject)
        entries.append({TSnippetTargetEntry::Target, Localization::rsMyConnections, LocalProject});
    for (const TSnippetTargetCloud &cloud : Clouds) {
        if (cloud.Projects.isEmpty())
            continue;
        // Tests what was already added, so the list cannot open with a separator.
        if (!entries.isEmpty())
            entries.append({TSnippetTargetEntry::Separator, QStringLiteral("-"), nullptr});
        entries.append({TSnippetTargetEntry::Header, cloud.Caption, nullptr});
        for (const TSnippetTargetProject &project : cloud.Projects) {
            if (project.Handle == HoldingProject)
                continue;
            // A shared project "Sales" of owner "Owner" reads "Sales (Owner)".
            const QString caption = project.SharedByOthers
                                        ? project.Name + QStringLiteral(" (") + project.OwnerFullName + QLatin1Char(')')
                                        : project.Name;
            entries.append({TSnippetTargetEntry::Target, caption, project.Handle});
        }
    }
    return entries;
}

QList<TSnippetTargetCloud> SignedInSnippetClouds(TCMContext *Context)
{
    QList<TSnippetTargetCloud> clouds;
    if (!Context)
        return clouds;
    for (TCMCloud *cloud : SignedInClouds(Context)) {
        TSnippetTargetCloud entry;
        entry.Caption = cloud->FDisplayName_Cache.isEmpty() ? cloud->FName_Cache : cloud->FDisplayName_Cache;
        for (TCMBase *wrapper : SortedWrappers(cloud->ChildList())) {
            // Children that are not projects fail the cast and are skipped.
            auto *project = dynamic_cast<TCMProject *>(wrapper);
            if (!project)
                continue;
            entry.Projects.append({project->FCCHandle, project->FName_Cache, project->FCloudProjectIsSharedByOthers_Cache,
                                   project->FCloudOwnerFullName_Cache});
        }
        // Clouds without projects are kept here; SnippetCopyTargetEntries drops them.
        clouds.append(entry);
    }
    return clouds;
}
