// A workspace file written by a newer version asks the user, once its
// window listens for the workspace's questions, with a warning that has
// an OK answer; a file of this version asks nothing.
#include "ChartsWorkspaceTestSupport.h"

namespace {

using namespace chartstest;

constexpr qint32 ResponseType = 0;
constexpr qint32 ResponseTitle = 1;
constexpr qint32 ResponseChartObject = 2;
constexpr qint32 ResponseMessage = 3;
constexpr qint32 ResponseCheckBoxMessage = 4;
constexpr qint32 ResponseDefaultAction = 7;
constexpr qint32 ResponseActions = 8;
constexpr qint32 ActionDescription = 0;
constexpr std::int32_t Warning = 6;

QByteArray workspaceOfVersion(int version)
{
    return QStringLiteral(R"({"format": "Zelmora BI workspace", "formatVersion": %1, "id": "w", "objects": []})")
        .arg(version)
        .toUtf8();
}

class NewerWorkspaceQuestionTest : public ChartsWorkspaceTest {
protected:
    void *opened(int version)
    {
        const QString path = documents.filePath(QStringLiteral("v%1.zbi").arg(version));
        writeFile(path, workspaceOfVersion(version));
        void *service = newService();
        EXPECT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());
        return service;
    }
    // Listens for the workspace's questions as its window does, then waits
    // until whatever that started has been posted (another workspace's
    // list, posted after it).
    void listen(void *service)
    {
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsUIResponseRequired", chartsOf(service),
                                           nullptr);
        void *marker = opened(1);
        ASSERT_TRUE(waitForPost("ChartsObjectListFetched", chartsOf(marker)));
    }
    std::vector<void *> questions()
    {
        std::vector<void *> found;
        for (const Posted &post : posts())
            if (post.name == "ChartsUIResponseRequired")
                found.push_back(infoAt<void *>(post, 0));
        return found;
    }
};

TEST_F(NewerWorkspaceQuestionTest, OnlyANewerFileAsksAndOnlyOnceItsWindowListens)
{
    struct Case {
        int version;
        bool asks;
    };
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.version);
        forgetPosts();
        void *service = opened(c.version);
        ASSERT_TRUE(waitForPost("ChartsObjectListFetched", chartsOf(service)));
        // Posted while nobody listened about this workspace, it would be lost.
        void *marker = opened(1);
        ASSERT_TRUE(waitForPost("ChartsObjectListFetched", chartsOf(marker)));
        EXPECT_TRUE(questions().empty());

        ASSERT_NO_FATAL_FAILURE(listen(service));
        const std::vector<void *> asked = questions();
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
        if (!c.asks)
            continue;
        void *response = asked.front();
        EXPECT_EQ(readInt(response, ResponseType), Warning);
        EXPECT_EQ(readObject(response, ResponseChartObject), nullptr);
        EXPECT_FALSE(readString(response, ResponseTitle).empty());
        EXPECT_NE(readString(response, ResponseMessage).find("newer version"), std::string::npos);
        EXPECT_EQ(readString(response, ResponseCheckBoxMessage), "");
        EXPECT_EQ(readInt(response, ResponseDefaultAction), 0);
        const std::vector<void *> actions = list(response, ResponseActions);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(readString(actions.front(), ActionDescription), "OK");

        // A second listener is not asked again, and the answer changes nothing.
        forgetPosts();
        ASSERT_NO_FATAL_FAILURE(listen(service));
        EXPECT_TRUE(questions().empty());
        facade.chartsWorkspaceFormRunUIResponseActionWithResult(service, actions.front(), true);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainForwardCompatibleState(service, chartsOf(service)),
                  JsonForwardCompatibleStatePartiallyIncompatible);
    }
}

TEST_F(NewerWorkspaceQuestionTest, AnAnswerAfterTheWorkspaceClosedIsDropped)
{
    void *service = opened(2);
    ASSERT_NO_FATAL_FAILURE(listen(service));
    ASSERT_EQ(questions().size(), 1u);
    void *action = list(questions().front(), ResponseActions).front();
    facade.closeFormService(service);
    facade.deleteFormService(service);
    services.erase(std::find(services.begin(), services.end(), service));
    facade.chartsWorkspaceFormRunUIResponseActionWithResult(service, action, true);
    EXPECT_TRUE(errors().empty());
}

} // namespace
