// Saving a workspace window's document against the real core library: a new
// workspace goes to a chosen file, the sample always asks for a new file, a
// cancelled file choice leaves no request to close behind, and a save while
// another runs is ignored.
#include "WorkspaceWindowFixture.h"

#include "CCZelmora.h"
#include "CMChartsWorkspace.h"
#include "CONotificationCenter.h"
#include "KorInterface.h"
#include "PasswordPrompt.h"
#include "WorkspaceActions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class WorkspaceSaveTest : public WorkspaceWindowFixture {
protected:
    void SetUp() override
    {
        WorkspaceWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetWorkspaceSaveFileChooser([this](QWidget *, const QString &folder, const QString &fileName) {
            asked.push_back({folder, fileName});
            return answer;
        });
        SetWorkspaceSaveToCloudAsker([this](void *&, QString &) {
            ++cloudAsked;
            return 2; // cancelled
        });
    }
    void TearDown() override
    {
        SetWorkspaceSaveFileChooser({});
        SetWorkspaceSaveToCloudAsker({});
        WorkspaceWindowFixture::TearDown();
    }

    // A window that has opened a new workspace (empty path) or the sample.
    TChartsWorkspaceDesignForm *opened(bool sample)
    {
        TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
        window->OpenWorkspaceFile(QString(), nullptr, sample);
        EXPECT_TRUE(waitUntil([&] {
            return !window->PreparingWorkspace() && !window->IsStartScreenShown() && window->DirtyObject() &&
                   window->DirtyObject()->FCCHandle;
        }));
        return window;
    }
    static bool saved(TChartsWorkspaceDesignForm *window)
    {
        return !IsCriticalThreadOpen(window) && !window->windowTitle().startsWith(QStringLiteral("Saving"));
    }

    struct Question {
        QString folder, fileName;
    };
    std::vector<Question> asked;
    QString answer;
    int cloudAsked = 0;
};

TEST_F(WorkspaceSaveTest, ANewWorkspaceIsSavedToTheChosenFileAndFoundThereAfterwards)
{
    TChartsWorkspaceDesignForm *window = opened(false);
    bool toFile = false, toCloud = false;
    window->DetermineSaveTarget(toFile, toCloud);
    EXPECT_TRUE(toFile);
    EXPECT_FALSE(toCloud);

    answer = documents.filePath(QStringLiteral("Quarterly.zbi"));
    window->SaveCharts(false, toFile, toCloud);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fileName, QStringLiteral("Untitled"));
    ASSERT_TRUE(waitUntil([&] { return saved(window); }));
    EXPECT_TRUE(QFileInfo::exists(answer));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quarterly - Zelmora BI"));
    EXPECT_EQ(window->ExternalFilePath(), answer);

    // A plain save now writes in place without asking.
    window->SaveCharts(false, true, false);
    ASSERT_TRUE(waitUntil([&] { return saved(window); }));
    EXPECT_EQ(asked.size(), 1u);

    // The saved file is the window's: a request for it brings this window
    // forward rather than opening another.
    const std::size_t windows = QApplication::topLevelWidgets().size();
    window->OpenWorkspaceFile(answer, nullptr, false);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST_F(WorkspaceSaveTest, ANewWorkspaceBegunFromACloudProjectAsksForThatProjectNotForAFile)
{
    int project = 0; // stands for the project's handle; the cancelled question never reads it
    TChartsWorkspaceDesignForm *window = keep(OpenNewWorkspaceFormForFile(QString(), nullptr, &project, false));
    ASSERT_TRUE(waitUntil([&] {
        return !window->PreparingWorkspace() && window->DirtyObject() && window->DirtyObject()->FCCHandle;
    }));
    bool toFile = false, toCloud = false;
    window->DetermineSaveTarget(toFile, toCloud);
    EXPECT_FALSE(toFile);
    EXPECT_TRUE(toCloud);

    void *offered = nullptr;
    SetWorkspaceSaveToCloudAsker([&](void *&location, QString &) {
        offered = location;
        return 2; // cancelled
    });
    window->SaveCharts(false, toFile, toCloud);
    EXPECT_EQ(offered, &project);
    EXPECT_TRUE(asked.empty()) << "no file is asked for";
}

// Choosing the place replaces the core library's working copy; the name
// entered must reach the new copy, not the one it replaced.
TEST_F(WorkspaceSaveTest, TheNameEnteredForTheCloudGoesIntoTheMovedWorkspace)
{
    TChartsWorkspaceDesignForm *window = opened(false);
    void *parent = nullptr;
    {
        TCMAccessBracket bracket(*window->DirtyObject(), TCMAccessBracket::Read);
        parent = window->DirtyObject()->CCParent();
    }
    ASSERT_NE(parent, nullptr);
    SetWorkspaceSaveToCloudAsker([&](void *&location, QString &name) {
        location = parent;
        name = QStringLiteral("Budget");
        return 1;
    });
    window->SaveCharts(true, false, true);
    ASSERT_TRUE(waitUntil([&] { return saved(window); }));
    EXPECT_EQ(window->DirtyObject()->FCCHandle, CoreFacade->designFormGetDirtyObjectRef(window->FormServiceHandle()));
    TCMAccessBracket bracket(*window->DirtyObject(), TCMAccessBracket::Read);
    EXPECT_EQ(window->DirtyObject()->Name(), QStringLiteral("Budget"));
}

TEST_F(WorkspaceSaveTest, TheSampleAlwaysAsksAndRemembersWhereItWent)
{
    TChartsWorkspaceDesignForm *window = opened(true);
    ASSERT_TRUE(window->IsSampleWorkspace());
    answer = documents.filePath(QStringLiteral("copy/My Sample.zbi"));
    ASSERT_TRUE(QDir(documents.path()).mkdir(QStringLiteral("copy")));
    window->SaveCharts(false, true, false);
    ASSERT_EQ(asked.size(), 1u);
    // The sample's own folder is not proposed.
    EXPECT_NE(asked[0].folder, QFileInfo(window->ExternalFilePath()).absolutePath());
    ASSERT_TRUE(waitUntil([&] { return saved(window); }));
    EXPECT_TRUE(QFileInfo::exists(answer));
    TCMChartsWorkspace *document = window->DirtyObject();
    TCMAccessBracket bracket(*document, TCMAccessBracket::Read);
    EXPECT_EQ(QDir::fromNativeSeparators(document->SavedSampleFolder()),
              QFileInfo(answer).absolutePath() + QLatin1Char('/'));
    EXPECT_FALSE(document->IsSample());
}

TEST_F(WorkspaceSaveTest, ACancelledOrRefusedSaveLeavesNoRequestToClose)
{
    TChartsWorkspaceDesignForm *window = opened(false);
    struct Case {
        const char *what;
        bool busy;
    };
    for (const Case c : {Case{"file dialog cancelled", false}, Case{"another save running", true}}) {
        asked.clear();
        answer.clear();
        window->SetCloseAfterSave(true);
        if (c.busy)
            BeginCriticalThreadOpen(window);
        window->SaveCharts(true, true, false);
        if (c.busy)
            EndCriticalThreadOpen(window);
        EXPECT_EQ(asked.size(), c.busy ? 0u : 1u) << c.what;
        EXPECT_FALSE(window->CloseAfterSave()) << c.what;
        EXPECT_FALSE(window->isHidden()) << c.what;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled - Zelmora BI")) << c.what;
    }
}

TEST_F(WorkspaceSaveTest, SaveCommandsReachTheSaveRoutineWithTheirTarget)
{
    TChartsWorkspaceDesignForm *window = opened(false);
    struct Case {
        const char *action;
        bool asksForFile;
        bool asksForCloud;
    };
    // A new local workspace goes to a file unless the command names
    // another place.
    const Case cases[] = {
        {"acSave", true, false},         {"acSaveAs", true, false},         {"acSaveToFile", true, false},
        {"acSaveToCloud", false, true}, {"acSaveToZelmora", false, false},
    };
    for (const Case &c : cases) {
        asked.clear();
        answer.clear();
        cloudAsked = 0;
        window->WorkspaceActions()->Action(QString::fromLatin1(c.action))->trigger();
        EXPECT_EQ(asked.size(), c.asksForFile ? 1u : 0u) << c.action;
        EXPECT_EQ(cloudAsked, c.asksForCloud ? 1 : 0) << c.action;
        EXPECT_FALSE(IsCriticalThreadOpen(window)) << c.action;
    }

    answer = documents.filePath(QStringLiteral("Saved.zbi"));
    window->WorkspaceActions()->Action(QStringLiteral("acSave"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return saved(window); }));
    EXPECT_TRUE(QFileInfo::exists(answer));
}

// A workspace of a later version is saved as that version still, its
// members this version does not know as they were: opened again, it is
// still told to be of a later version.
TEST_F(WorkspaceSaveTest, AWorkspaceOfALaterVersionIsSavedAsThatVersion)
{
    const QString path = documents.filePath(QStringLiteral("Later.zbi"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": "Zelmora BI workspace", "formatVersion": 7, "objects": [], "laterMember": {"a": 1}})");
    }
    ModalOkPresser reader; // the message that the file is of a later version
    const auto open = [&] {
        TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
        window->OpenWorkspaceFile(path, nullptr, false);
        EXPECT_TRUE(waitUntil([&] {
            return !window->PreparingWorkspace() && !window->IsStartScreenShown() && window->DirtyObject() &&
                   window->DirtyObject()->FCCHandle;
        }));
        return window;
    };
    TChartsWorkspaceDesignForm *window = open();
    ASSERT_TRUE(waitUntil([&] { return !window->CompatibleNotificationPanel()->isHidden(); }));
    window->WorkspaceActions()->Action(QStringLiteral("acSave"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return saved(window); }));
    EXPECT_TRUE(asked.empty()) << "a file of its own is saved in place";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains(R"("formatVersion":7)")) << text.constData();
    EXPECT_TRUE(text.contains(R"("laterMember":{"a":1})")) << text.constData();

    delete window;
    made.clear();
    TChartsWorkspaceDesignForm *again = open();
    EXPECT_TRUE(waitUntil([&] { return !again->CompatibleNotificationPanel()->isHidden(); }))
        << "opened again, the workspace is still of a later version";
}

} // namespace
