// The name-and-project question of a save to a cloud, over clouds and
// projects built by libkor's test fixtures: which entries can be chosen,
// which one is chosen first, and when Save can be pressed.
#include "../model/CloudTreeFixture.h"

#include "ChartsSaveDialog.h"
#include "ZelmoraComboBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace modeltest;

class ChartsSaveDialogTest : public CloudTreeTest {
protected:
    void TearDown() override
    {
        if (dialog)
            dialog->Free();
        CloudTreeTest::TearDown();
    }

    TChartsSaveDialog *Show(void *holder)
    {
        dialog = TBaseForm::Create<TChartsSaveDialog>();
        dialog->SetWorkspaceName(QStringLiteral("Sales"));
        dialog->SetHolderHandle(holder);
        dialog->PrepareShow(&context);
        return dialog;
    }

    TChartsSaveDialog *dialog = nullptr;
};

TEST_F(ChartsSaveDialogTest, CloudsAreHeadingsAndTheGivenProjectIsChosen)
{
    TCMCloud *team = AddCloud("Team", ssOpened);
    AddProject(team, "Alpha");
    TCMProject *beta = AddProject(team, "Beta");
    beta->FCloudProjectIsSharedByOthers_Cache = true;
    beta->FCloudOwnerUserID_Cache = QStringLiteral("ann");
    AddProject(nullptr, "Local");

    Show(beta->FCCHandle);
    TZelmoraComboBox *combo = dialog->cbProject;
    ASSERT_EQ(combo->count(), 3); // the local project is never offered
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Beta (ann)"));
    EXPECT_FALSE(combo->model()->flags(combo->model()->index(0, 0)) & Qt::ItemIsEnabled);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(dialog->HolderHandle(), beta->FCCHandle);
    EXPECT_TRUE(dialog->btSave->isEnabled());
    EXPECT_EQ(dialog->WorkspaceName(), QStringLiteral("Sales"));
}

TEST_F(ChartsSaveDialogTest, AnUnknownHolderChoosesTheFirstProject)
{
    TCMCloud *team = AddCloud("Team", ssOpened);
    TCMProject *alpha = AddProject(team, "Alpha");
    AddProject(team, "Beta");

    int unknown = 0;
    Show(&unknown);
    EXPECT_EQ(dialog->HolderHandle(), alpha->FCCHandle);
    EXPECT_TRUE(dialog->btSave->isEnabled());
}

TEST_F(ChartsSaveDialogTest, WithoutASignedInCloudSaveStaysDisabled)
{
    AddProject(AddCloud("Away", ssClosed), "Hidden");
    int marker = 0;
    Show(&marker);
    EXPECT_EQ(dialog->cbProject->count(), 0);
    EXPECT_FALSE(dialog->btSave->isEnabled());
    // Nothing chosen: the holder given stays the answer.
    EXPECT_EQ(dialog->HolderHandle(), &marker);
}

} // namespace
