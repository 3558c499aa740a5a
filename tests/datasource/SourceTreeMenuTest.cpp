// The source tree's context menu by the node under the mouse: which
// commands it offers for each kind of node, section, file connection and
// project, and the captions that follow a file connection.
#include "SourceTreeMenu.h"

#include "Localization.h"

#include <gtest/gtest.h>

namespace {

// One row of the table test. The node is the input and shown is the full list expected for it;
// QStringList compares element by element, so an extra, missing or moved command fails the row.
struct MenuCase {
    const char *name;
    TSourceTreeMenuNode node;
    QStringList shown;
};

// Builds a connection node. The flags default to false, so a row spells out just what differs from
// a plain connection. They are positional: server(itWorkspaceSection, true, true) is a file
// connection in a cloud project, and the password flag comes last.
TSourceTreeMenuNode server(TItemType section, bool inCloud = false, bool file = false, bool password = false)
{
    TSourceTreeMenuNode node;
    node.ItemType = itServer;
    node.SectionType = section;
    node.SectionInCloud = inCloud;
    node.IsFileServer = file;
    node.PasswordChangeable = password;
    return node;
}

// Leaves the section and connection fields at the struct's own defaults, so it suits nodes whose
// menu follows from the item type, plus the MongoDB flag for a database.
TSourceTreeMenuNode item(TItemType type, bool mongo = false)
{
    TSourceTreeMenuNode node;
    node.ItemType = type;
    node.IsMongoDB = mongo;
    return node;
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QString::fromLatin1(name);
    return result;
}

} // namespace

TEST(SourceTreeMenu, EachKindOfNodeOffersItsCommandsInMenuOrder)
{
    // Neighbouring rows differ in as little as one flag, so a failure points at the rule behind
    // it. With the cloud flag a workspace connection gains NDuplicateConvertConnection and
    // miDuplicateConnection; adding the file flag takes both away again and brings
    // acChangeLinkedFilePath and acOpenContainingFolder. The section row expects acRefreshTree
    // alone, without the N5 that precedes it in the other rows.
    const MenuCase cases[] = {
        {"empty space", item(itNone), names({"acAddConnection", "N5", "acRefreshTree"})},
        {"project connection", server(itProjectSection, false, false, true),
         names({"acChangeConnectionPassword", "acEditConnection", "acRemoveConnection", "NDuplicateConvertConnection",
                "acSelectAnotherConnection", "miConvertToWorkspaceConnection", "N5", "acRefreshTree"})},
        {"workspace connection of a local project", server(itWorkspaceSection),
         names({"acEditConnection", "acRemoveConnection", "N5", "acRefreshTree"})},
        {"workspace connection of a cloud project", server(itWorkspaceSection, true),
         names({"acEditConnection", "acRemoveConnection", "NDuplicateConvertConnection", "miDuplicateConnection", "N5",
                "acRefreshTree"})},
        {"workspace file connection of a cloud project is never duplicated", server(itWorkspaceSection, true, true),
         names({"acEditConnection", "acChangeLinkedFilePath", "acRemoveConnection", "N4", "acOpenContainingFolder",
                "N5", "acRefreshTree"})},
        {"not-found connection of a local project", server(itDanglingSection),
         names({"acRemoveConnection", "acSelectAnotherConnection", "miRecreateConnectionInWorkspace", "N5",
                "acRefreshTree"})},
        {"not-found connection of a cloud project", server(itDanglingSection, true),
         names({"acRemoveConnection", "NDuplicateConvertConnection", "acSelectAnotherConnection",
                "miRecreateConnectionInProject", "miConvertToWorkspaceConnection", "N5", "acRefreshTree"})},
        {"schema", item(itSchema), names({"acNewQuery", "N5", "acRefreshTree"})},
        {"MongoDB database", item(itCatalog, true),
         names({"acNewQuery", "acNewAggregationPipeline", "N5", "acRefreshTree"})},
        {"view", item(itView), names({"acAddToDataSourceDiagram", "acPreviewData", "N5", "acRefreshTree"})},
        {"query item", item(itQuery), names({"acAddToDataSourceDiagram", "N5", "acRefreshTree"})},
        {"section", item(itProjectSection), names({"acRefreshTree"})},
    };
    for (const MenuCase &menuCase : cases) {
        // The rows share one expectation line, so the trace is what tells which row failed. EXPECT
        // rather than ASSERT lets the remaining rows run.
        SCOPED_TRACE(menuCase.name);
        EXPECT_EQ(SourceTreeMenuFor(menuCase.node).Shown, menuCase.shown);
    }
}

TEST(SourceTreeMenu, AFileConnectionRenamesEditAndRemoveAndOtherNodesResetThem)
{
    // Both nodes are project connections and differ in the file flag alone, so a difference in
    // captions can come from nothing else.
    const TSourceTreeMenuState file = SourceTreeMenuFor(server(itProjectSection, false, true));
    EXPECT_EQ(file.EditCaption, QStringLiteral("Edit File Connection Settings..."));
    EXPECT_EQ(file.RemoveCaption, QStringLiteral("Remove File Connection"));
    // The ordinary captions must be filled in too, not left empty: a menu that last showed a file
    // connection needs them to get its usual wording back.
    const TSourceTreeMenuState plain = SourceTreeMenuFor(server(itProjectSection));
    EXPECT_EQ(plain.EditCaption, QStringLiteral("Edit Connection..."));
    EXPECT_EQ(plain.RemoveCaption, QStringLiteral("Remove Connection"));
}

TEST(SourceTreeMenu, TablesAreNotAddedWhileAQueryEditorIsOpen)
{
    TSourceTreeMenuNode table = item(itTable);
    EXPECT_TRUE(SourceTreeMenuFor(table).AddToDataSourceEnabled);
    table.QueryEditorOpen = true;
    EXPECT_FALSE(SourceTreeMenuFor(table).AddToDataSourceEnabled);
    // The query item is still offered: it opens no second editor of its own.
    TSourceTreeMenuNode query = item(itQuery);
    // The flag is set just as for the table above, so the item type alone accounts for the
    // opposite answer.
    query.QueryEditorOpen = true;
    EXPECT_TRUE(SourceTreeMenuFor(query).AddToDataSourceEnabled);
}
