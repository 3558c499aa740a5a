/*
 * Decides which entries of the source tree's context menu are visible for one node, and with which
 * captions. SourceTreeMenuFor collects names in an unordered set by the node's type, then walks
 * SourceTreeMenuEntries to put them in menu order. The names are the only link between the two
 * functions: one that is shown in the switch but absent from the entry list drops out silently. No
 * state is kept between calls.
 */
#include "SourceTreeMenu.h"

#include "Localization.h"

#include <QSet>

using namespace Localization;

QStringList SourceTreeMenuEntries()
{
    return {QStringLiteral("acAddConnection"),
            QStringLiteral("acChangeConnectionPassword"),
            QStringLiteral("acEditConnection"),
            QStringLiteral("acChangeLinkedFilePath"),
            QStringLiteral("acRemoveConnection"),
            QStringLiteral("NDuplicateConvertConnection"),
            QStringLiteral("miDuplicateConnection"),
            QStringLiteral("acSelectAnotherConnection"),
            QStringLiteral("miRecreateConnectionInProject"),
            QStringLiteral("miRecreateConnectionInWorkspace"),
            QStringLiteral("miConvertToWorkspaceConnection"),
            QStringLiteral("acNewQuery"),
            QStringLiteral("acNewAggregationPipeline"),
            QStringLiteral("acAddToDataSourceDiagram"),
            QStringLiteral("acPreviewData"),
            QStringLiteral("N4"),
            QStringLiteral("acOpenContainingFolder"),
            QStringLiteral("N5"),
            QStringLiteral("acRefreshTree")};
}

TSourceTreeMenuState SourceTreeMenuFor(const TSourceTreeMenuNode &node)
{
    const QString dots = rsDSDEllipsis;
    TSourceTreeMenuState state;
    // Captions of an ordinary connection; the file branch below replaces both.
    state.EditCaption = rsDSDEditConnection + dots;
    state.RemoveCaption = rsDSDRemoveConnection;
    // Each node starts with these two, and only the default branch takes N5 out again.
    QSet<QString> shown{QStringLiteral("N5"), QStringLiteral("acRefreshTree")};
    const auto show = [&shown](std::initializer_list<const char *> names) {
        for (const char *name : names)
            shown.insert(QString::fromLatin1(name));
    };

    switch (node.ItemType) {
    case itNone:
        show({"acAddConnection"});
        break;
    case itServer:
        if (node.PasswordChangeable)
            show({"acChangeConnectionPassword"});
        show({"acRemoveConnection"});
        // At most one section branch applies. With another section type the connection keeps the
        // remove command and whatever its password and file flags add.
        if (node.SectionType == itProjectSection) {
            show({"acEditConnection", "NDuplicateConvertConnection", "acSelectAnotherConnection",
                  "miConvertToWorkspaceConnection"});
        } else if (node.SectionType == itWorkspaceSection) {
            show({"acEditConnection"});
            // Example: a cloud workspace connection that reads no file gets both duplicate entries
            // besides edit; with IsFileServer set it gets neither.
            if (!node.IsFileServer && node.SectionInCloud)
                show({"NDuplicateConvertConnection", "miDuplicateConnection"});
        } else if (node.SectionType == itDanglingSection) {
            show({"acSelectAnotherConnection"});
            if (node.SectionInCloud)
                show({"miRecreateConnectionInProject", "NDuplicateConvertConnection",
                      "miConvertToWorkspaceConnection"});
            else
                show({"miRecreateConnectionInWorkspace"});
        }
        // This comes on top of the section's entries, so a file connection in a project has both
        // groups.
        if (node.IsFileServer) {
            show({"acChangeLinkedFilePath", "N4", "acOpenContainingFolder"});
            state.EditCaption = rsDSDEditFileConnectionSettings + dots;
            state.RemoveCaption = rsDSDRemoveFileConnection;
        }
        break;
    case itCatalog:
    case itSchema:
        show({"acNewQuery"});
        if (node.IsMongoDB)
            show({"acNewAggregationPipeline"});
        break;
    case itTable:
    case itView:
    case itMView:
        show({"acAddToDataSourceDiagram", "acPreviewData"});
        // The entry stays in Shown while a query editor is open; only its enabled flag changes.
        state.AddToDataSourceEnabled = !node.QueryEditorOpen;
        break;
    case itQuery:
    case itAggregationPipeline:
        show({"acAddToDataSourceDiagram"});
        break;
    default: // sections
        // Nothing stands before N5 here, so acRefreshTree is left alone.
        shown.remove(QStringLiteral("N5"));
        break;
    }
    // Example: for itView the result is acAddToDataSourceDiagram, acPreviewData, N5,
    // acRefreshTree.
    for (const QString &name : SourceTreeMenuEntries())
        if (shown.contains(name))
            state.Shown << name;
    return state;
}
