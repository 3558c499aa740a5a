// Attachments of a chat over a real SQLite database: bubbles per kind, in
// order; every change hands the complete set to the core library, whose
// instructions then describe the attached tables and views; stale sets
// never overwrite newer ones.
#include "AIAssistantChatAttachmentPanel.h"
#include "ModelTestSupport.h"

#include <QToolButton>

#include <functional>
#include <vector>

using namespace modeltest;

namespace {

const char AttachmentSampleSql[] =
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);"
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers (id));"
    "CREATE TABLE shops (code TEXT PRIMARY KEY);"
    "CREATE VIEW big_orders AS SELECT id FROM orders;"
    "CREATE VIEW shop_codes AS SELECT code FROM shops;";

class AttachmentPanelTest : public SqliteSampleTest {
protected:
    void SetUp() override
    {
        SqliteSampleTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenSample(AttachmentSampleSql));
        ASSERT_TRUE(fetcher.fetchViewsComplete(schema->FCCHandle, FetchScopeAtContainer));
        SyncObjectChildList(schema, gnView);
        for (void *handle : schema->TableList().LockList())
            tables << static_cast<TCMBase *>(ObtainCMBaseByHandle(handle, true));
        schema->TableList().UnlockList();
        for (void *handle : schema->ViewList().LockList())
            views << static_cast<TCMBase *>(ObtainCMBaseByHandle(handle, true));
        schema->ViewList().UnlockList();
        ASSERT_EQ(tables.size(), 3);
        ASSERT_EQ(views.size(), 2);
        panel.resize(600, 40);
        panel.Sender.RunTask = [](std::function<void()> task) { task(); };
    }

    void Record()
    {
        panel.Sender.SendSet = [this](const TAIAssistantAttachmentSet &set) { sent.push_back(set); };
    }

    TAIAssistantChatAttachmentPanel panel;
    QList<TCMBase *> tables;
    QList<TCMBase *> views;
    std::vector<TAIAssistantAttachmentSet> sent;
};

TEST_F(AttachmentPanelTest, TablesAndViewsGiveTwoBubblesInOrderAndTheirStructureReachesTheInstructions)
{
    void *session = facade.aiAssistantAddSession(QStringLiteral("Attach"), nullptr);
    ASSERT_NE(session, nullptr);
    panel.SessionHandle = session;
    // Views first in the list: the tables' bubble still comes first.
    panel.AttachObjects(views + tables);
    ASSERT_EQ(panel.ObjectBubbles().size(), 2);
    EXPECT_EQ(panel.ObjectBubbles().at(0)->Caption(), QStringLiteral("3 Table"));
    EXPECT_EQ(panel.ObjectBubbles().at(1)->Caption(), QStringLiteral("2 ") + views.first()->ObjectTypeString());
    EXPECT_FALSE(panel.isHidden());
    EXPECT_GT(panel.height(), 0);

    const QString text = facade.aiAssistantObtainAssistantProperties(session);
    EXPECT_TRUE(text.contains(QStringLiteral("Table main.orders (SQLite)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(customer_id) references customers (id)")));
    EXPECT_TRUE(text.contains(QStringLiteral("View main.shop_codes (SQLite)")));
    EXPECT_TRUE(text.contains(QStringLiteral("  code TEXT")));
}

TEST_F(AttachmentPanelTest, EveryChangeSendsTheWholeSetAndNothingWithoutASession)
{
    Record();
    panel.AttachObjects({tables.first()});
    EXPECT_TRUE(sent.empty()) << "no session yet";
    ASSERT_EQ(panel.ObjectBubbles().size(), 1);
    EXPECT_EQ(panel.ObjectBubbles().first()->Caption(), QStringLiteral("customers")) << "one object shows its name";

    int session = 0;
    panel.SessionHandle = &session;
    panel.IncludeForeignKeys = false;
    panel.AttachObjects({views.first(), views.last()});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().Session, &session);
    EXPECT_EQ(sent.back().Objects,
              (QList<void *>{tables.first()->FCCHandle, views.first()->FCCHandle, views.last()->FCCHandle}));
    EXPECT_TRUE(sent.back().FormServices.isEmpty());
    EXPECT_FALSE(sent.back().IncludeForeignKeys);

    // The same single object again: nothing changes, nothing is sent.
    panel.AttachObjects({tables.first()});
    EXPECT_EQ(sent.size(), 1u);

    // Detaching everything sends empty lists.
    while (!panel.ObjectBubbles().isEmpty())
        panel.ObjectBubbles().first()->DetachButton()->click();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent.back().Objects.isEmpty());
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(panel.height(), 0);
}

// A group's caption is far narrower than a bubble allows: at every font
// size it is drawn whole, never cut short with an ellipsis.
TEST_F(AttachmentPanelTest, AGroupsCaptionIsShownWhole)
{
    panel.show();
    panel.AttachObjects(tables + views);
    ASSERT_EQ(panel.ObjectBubbles().size(), 2);
    for (const qreal points : {7.0, 8.0, 9.0, 9.5, 10.0, 11.0, 12.0, 13.5, 15.0}) {
        QFont font = panel.font();
        font.setPointSizeF(points);
        panel.setFont(font);
        panel.SetupControls();
        for (TAIAssistantChatAttachmentBubble *bubble : panel.ObjectBubbles()) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 pt").arg(bubble->Caption()).arg(points).toStdString());
            ASSERT_GE(bubble->PictureIndex(), 0);
            // The caption runs from behind the picture to just before the
            // delete button.
            const int room = bubble->DetachButton()->parentWidget()->x() - 2 - (8 + 16 + 2);
            EXPECT_EQ(QFontMetrics(bubble->font(), bubble).elidedText(bubble->Caption(), Qt::ElideRight, room),
                      bubble->Caption());
        }
    }
}

// An attached bubble's hint says where each of its objects lives, one line
// per object: the connection and the schema before the object's name; a
// schema ends the path with its own name, once.
TEST_F(AttachmentPanelTest, TheAttachedHintGivesEachObjectsPlace)
{
    TCMBase *connection = ObtainCMBaseByHandle(schema->CCServer(), true);
    ASSERT_NE(connection, nullptr);
    const auto nameOf = [](TCMBase *AObject) {
        AObject->beginReadAccess();
        const QString name = AObject->DisplayName();
        AObject->endAccess();
        return name.isEmpty() ? AObject->FName_Cache : name;
    };
    const QString connectionName = nameOf(connection);
    const QString schemaName = nameOf(schema);
    ASSERT_FALSE(connectionName.isEmpty());
    ASSERT_FALSE(schemaName.isEmpty());
    panel.AttachObjects({tables.at(0), tables.at(2)});
    panel.AttachObjects({schema});
    ASSERT_EQ(panel.ObjectBubbles().size(), 2);
    const QList<TCMBase *> bubbleObjects[] = {{tables.at(0), tables.at(2)}, {schema}};
    for (int i = 0; i < 2; ++i) {
        const QStringList lines = panel.ObjectBubbles().at(i)->toolTip().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), bubbleObjects[i].size()) << panel.ObjectBubbles().at(i)->toolTip().toStdString();
        for (int k = 0; k < lines.size(); ++k) {
            const QString line = lines.at(k);
            SCOPED_TRACE(line.toStdString());
            const QString own = bubbleObjects[i].at(k) == schema
                                    ? schemaName
                                    : schemaName + u'/' + nameOf(bubbleObjects[i].at(k));
            EXPECT_TRUE(line.endsWith(u'/' + own));
            EXPECT_TRUE(line.startsWith(connectionName + u'/') || line.contains(u'/' + connectionName + u'/'));
            EXPECT_FALSE(line.contains(schemaName + u'/' + schemaName));
        }
    }
}

TEST_F(AttachmentPanelTest, ASetThatArrivesLateNeverOverwritesANewerOne)
{
    std::vector<std::function<void()>> tasks;
    panel.Sender.RunTask = [&](std::function<void()> task) { tasks.push_back(std::move(task)); };
    Record();
    int session = 0;
    panel.SessionHandle = &session;
    panel.AttachObjects({tables.at(0)});
    panel.AttachObjects({tables.at(1)});
    ASSERT_EQ(tasks.size(), 2u);
    tasks[1](); // the newer set's thread runs first
    tasks[0]();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().Objects.size(), 2);
}

} // namespace
