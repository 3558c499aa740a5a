// The project and connection pickers over clouds, projects and connections
// built by libkor's test fixtures and listed in a context of the test's own:
// which objects become items, in which order, and which can be chosen.
#include "../model/CloudTreeFixture.h"

#include "CMContext.h"
#include "CMServer.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraRoutines_Pickers.h"

namespace connections_PickersTest {

using namespace modeltest;

class PickersTest : public CloudTreeTest {
protected:
    TCMServer *AddConnection(TCMProject *project, const char *name, TCCConnType connType = ccPGSQL)
    {
        void *handle = NewRoot(connType == ccPGSQL ? Server_PGSQL : Server_MYSQL);
        Fixtures().setConnection(handle, connType, 0, 0);
        auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, true));
        server->FName_Cache = server->FDisplayName_Cache = QString::fromUtf8(name);
        Append(project->ChildList(), handle);
        return server;
    }

    // Each item's text, marked "*" when it can be chosen.
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) {
            const auto *model = combo.model();
            const bool choosable = model->flags(model->index(i, 0)) & Qt::ItemIsEnabled;
            items << combo.itemText(i) + (choosable ? QStringLiteral("*") : QString());
        }
        return items;
    }

    TZelmoraComboBox combo;
};

TEST_F(PickersTest, ProjectsOfSignedInCloudsFollowTheLocalProject)
{
    TCMCloud *team = AddCloud("Team", ssOpened);
    AddProject(team, "Sales");
    AddProject(team, "Ops");
    AddProject(AddCloud("Opening", ssOpening), "Later");
    AddCloud("Empty", ssOpened);
    ZelmoraComboBoxSetupCMProjects(&combo, &context, false);
    EXPECT_EQ(Items(), (QStringList{"Team", "Ops*", "Sales*"}));

    // Asked for, a missing local project leaves the picker empty.
    ZelmoraComboBoxSetupCMProjects(&combo, &context, true);
    EXPECT_TRUE(Items().isEmpty());
    AddProject(nullptr, "Local");
    ZelmoraComboBoxSetupCMProjects(&combo, &context, true);
    EXPECT_EQ(Items(), (QStringList{"Workspace Connections*", "Team", "Ops*", "Sales*"}));
}

TEST_F(PickersTest, ConnectionsStandBelowTheirProjectsAndTheLocalOnesBelowAHeadingWhenSignedIn)
{
    TCMProject *local = AddProject(nullptr, "Local");
    AddConnection(local, "zeta");
    AddConnection(local, "alpha");
    void *other = NewRoot(Project); // another kind of child: never an item
    ObtainCMBaseByHandle(other, true);
    Append(local->ChildList(), other);
    ZelmoraComboBoxSetupCMServers(&combo, &context, {});
    EXPECT_EQ(Items(), (QStringList{"alpha*", "zeta*"}));

    TCMCloud *team = AddCloud("Team", ssOpened);
    TCMProject *sales = AddProject(team, "Sales");
    AddConnection(sales, "crm");
    AddProject(team, "Empty");
    ZelmoraComboBoxSetupCMServers(&combo, &context, {});
    EXPECT_EQ(Items(), (QStringList{"Team", "Sales", "crm*", "My Connections", "alpha*", "zeta*"}));
    // The shared list keeps its own order.
    EXPECT_EQ(ObtainCachedObjectName(Copy(local->ChildList()).value(0)), QStringLiteral("zeta"));
}

TEST_F(PickersTest, AFilterThatRejectsEveryConnectionLeavesThePickerEmpty)
{
    AddConnection(AddProject(nullptr, "Local"), "pg");
    AddConnection(AddProject(AddCloud("Team", ssOpened), "Sales"), "crm");
    ZelmoraComboBoxSetupCMServers(&combo, &context, [](TCMServer *) { return false; });
    EXPECT_TRUE(Items().isEmpty());
    ZelmoraComboBoxSetupCMServers(&combo, &context,
                                  [](TCMServer *server) { return server->FName_Cache == QStringLiteral("pg"); });
    EXPECT_EQ(Items(), (QStringList{"My Connections", "pg*"}));
}

} // namespace connections_PickersTest
