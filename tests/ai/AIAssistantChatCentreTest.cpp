// The AI assistant centre as the chat model reads it: sessions, messages
// and their values through the wrappers, the configuration on each message,
// what survives a restart of the core library, and the instructions that
// describe attached tables and views of a real SQLite database.
#include "ChatStandIn.h"
#include "CMAIAssistantChatSession.h"
#include "KorOptionsProperties.h"
#include "ModelTestSupport.h"

#include <QElapsedTimer>
#include <QThread>

using namespace modeltest;
using korprops::KorAIAssistantConfigProperty;

namespace {

// Exercises the chat core through its facade and wrapper classes. One test adds a configuration
// that points at the fixture's own chat server, sends a request, polls until the reply is whole,
// and then reads session, messages and values. It next replaces the core context and looks the
// same session up again by its identifier. The other test needs no configuration: it attaches
// tables and views of a sample database to a session and checks the instruction text under two
// sets of flags.
const QByteArray ChatKey = "sk-loopback-chat-model";

// Each oddity feeds a check further down: the two-column key gives "Primary key: code, shop", NOT
// NULL shows after the type of name, and customer_id gives the "references" line. Adding a table
// or view changes the expected count of five objects.
const char CentreSampleSql[] =
    "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE products (code TEXT, shop INTEGER, price REAL, PRIMARY KEY (code, shop));"
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers (id), total REAL);"
    "CREATE VIEW big_orders AS SELECT id, total FROM orders WHERE total > 100;"
    "CREATE VIEW customer_names AS SELECT name FROM customers;";

// Plain copy of one message value, so tests can compare it after the read access to its wrapper
// has ended.
struct ValueRead {
    TCMAIAssistantChatMessageValueType type;
    QString text;
    QString meta;
};

class AIAssistantChatCentreTest : public SqliteSampleTest {
protected:
    // Returns void because ASSERT_NE leaves the function with a plain return; callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop as well. The fixed UUID "cfg-model" is what the
    // answer's ConfigUUID is compared with later.
    void AddConfig()
    {
        void *options = facade.getOptions();
        config = facade.optionsAddAIAssistantConfig(options);
        ASSERT_NE(config, nullptr);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-model"));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Name, QStringLiteral("Loopback"));
        facade.optionsSetIntProperty(config, KorAIAssistantConfigProperty::Provider,
                                     AIAssistantProviderOpenAI_Compatible);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost, server.base());
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(ChatKey));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o"));
    }

    // The session's history once its last message is no request any more.
    QList<void *> AnsweredHistory(void *session)
    {
        // The reply arrives asynchronously, so the history is fetched again every 20 ms for at
        // most 10 seconds.
        QElapsedTimer clock;
        clock.start();
        QList<void *> messages;
        while (clock.elapsed() < 10000) {
            facade.aiAssistantFetchChatHistoryCached(session, messages);
            // A reply that has begun may not be complete, so its raw text must also end with a
            // closing fence. This works only for requests that end in a code block, since the
            // server echoes them. The type check is still needed, because such a request ends with
            // a fence too.
            if (messages.size() >= 2 && facade.aiAssistantMessageObtainType(messages.last()) !=
                                            AIAssistantChatMessageTypeRequest &&
                facade.aiAssistantObtainLatestRawMessage(session).endsWith(QStringLiteral("```")))
                return messages;
            QThread::msleep(20);
        }
        // Reached on timeout with whatever was fetched last, perhaps only the request, so the
        // caller has to check the size.
        return messages;
    }

    // Message and values each get a wrapper with its own read access. The message stays open while
    // its values are counted and read, and the variants are turned into strings before each
    // value's access ends.
    std::vector<ValueRead> ValuesOf(void *message)
    {
        TCMAIAssistantChatMessage wrapper;
        wrapper.FCCHandle = message;
        std::vector<ValueRead> values;
        wrapper.beginReadAccess();
        const quint32 count = wrapper.MessageValueCount();
        for (quint32 i = 0; i < count; ++i) {
            TCMAIAssistantChatMessageValue value;
            value.FCCHandle = wrapper.GetMessageValue(qint32(i));
            value.beginReadAccess();
            values.push_back({value.ValueType(), facade.variantAsString(value.Value()),
                              facade.variantAsString(value.ValueMeta())});
            value.endAccess();
        }
        wrapper.endAccess();
        return values;
    }

    // The order matters: wrappers go first, while the context their handles belong to still
    // exists, and only then is the context replaced. Handles obtained earlier, such as sessions
    // and messages, must not be used afterwards; AddConfig runs again to give config a handle from
    // the new context.
    void Restart()
    {
        FreeAllCMBaseWrappers();
        kor::contextDestroy(facade.FCCHandle);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
        AddConfig();
    }

    // Gets the same key and model name that AddConfig writes into the configuration, so the two
    // have to change together.
    ChatStandIn server{ChatKey, {QStringLiteral("gpt-4o")}};
    void *config = nullptr;
};

TEST_F(AIAssistantChatCentreTest, AnswersSplitIntoValuesAndReadBackAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(AddConfig());
    void *session = facade.aiAssistantAddSession(QStringLiteral("Model chat"), config);
    ASSERT_NE(session, nullptr);
    // Text followed by a fenced block: the answer should split into "You said: make it" as plain
    // text and the CREATE TABLE line as a code block whose meta is "SQL".
    facade.aiAssistantSendRequest(session, QStringLiteral("make it\n```SQL\nCREATE TABLE t (id INT);\n```"), nullptr);
    QList<void *> history = AnsweredHistory(session);
    ASSERT_EQ(history.size(), 2);

    TCMAIAssistantChatSession wrapper;
    wrapper.FCCHandle = session;
    wrapper.beginReadAccess();
    wrapper.fetchProperties();
    EXPECT_EQ(wrapper.ChatHistoryCount(), 2u);
    EXPECT_EQ(wrapper.GetChatHistory(1), history.at(1));
    wrapper.endAccess();
    // The cached fields were filled by fetchProperties, so they can be read after endAccess.
    EXPECT_EQ(wrapper.Name_Cache, QStringLiteral("Model chat"));
    EXPECT_EQ(wrapper.Config_Cache, config);
    EXPECT_FALSE(wrapper.UUID_Cache.isEmpty());
    EXPECT_GT(wrapper.ModifiedUnixTimestamp_Cache, 0);
    // Kept as a string because the session's handle does not outlive the restart; the loop below
    // finds the session by this value.
    const QString uuid = wrapper.UUID_Cache;

    TCMAIAssistantChatMessage answer;
    answer.FCCHandle = history.at(1);
    answer.beginReadAccess();
    EXPECT_EQ(answer.MessageType(), AIAssistantChatMessageTypeResponse);
    EXPECT_EQ(answer.ConfigUUID(), QStringLiteral("cfg-model"));
    EXPECT_EQ(answer.ConfigName(), QStringLiteral("Loopback"));
    EXPECT_EQ(answer.ConfigProvider(), AIAssistantProviderOpenAI_Compatible);
    EXPECT_EQ(answer.ConfigModel(), QStringLiteral("gpt-4o"));
    EXPECT_EQ(answer.Attachment(), nullptr);
    answer.endAccess();

    const std::vector<ValueRead> values = ValuesOf(history.at(1));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].type, AIAssistantChatMessageValueTypePlainText);
    EXPECT_EQ(values[0].text, QStringLiteral("You said: make it"));
    EXPECT_EQ(values[1].type, AIAssistantChatMessageValueTypeCodeBlock);
    EXPECT_EQ(values[1].text, QStringLiteral("CREATE TABLE t (id INT);"));
    EXPECT_EQ(values[1].meta, QStringLiteral("SQL"));
    // The request is one plain text, fences and all.
    ASSERT_EQ(ValuesOf(history.at(0)).size(), 1u);

    ASSERT_NO_FATAL_FAILURE(Restart());
    QList<void *> sessions;
    facade.aiAssistantObtainSessions(sessions);
    void *again = nullptr;
    for (void *candidate : sessions) {
        TCMAIAssistantChatSession read;
        read.FCCHandle = candidate;
        read.beginReadAccess();
        read.fetchProperties();
        read.endAccess();
        if (read.UUID_Cache == uuid)
            again = candidate;
    }
    ASSERT_NE(again, nullptr) << "the session keeps its identifier across a restart";
    // Refills history with handles from the new context, replacing those of the destroyed one.
    facade.aiAssistantFetchChatHistoryCached(again, history);
    ASSERT_EQ(history.size(), 2);
    TCMAIAssistantChatMessage stored;
    stored.FCCHandle = history.at(1);
    stored.beginReadAccess();
    EXPECT_EQ(stored.ConfigModel(), QStringLiteral("gpt-4o"));
    EXPECT_GT(stored.UnixTimestamp(), 0);
    stored.endAccess();
    const std::vector<ValueRead> reread = ValuesOf(history.at(1));
    ASSERT_EQ(reread.size(), 2u);
    EXPECT_EQ(reread[1].meta, QStringLiteral("SQL"));
}

TEST_F(AIAssistantChatCentreTest, InstructionsDescribeAttachedTablesAsTheFlagsSay)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample(CentreSampleSql));
    ASSERT_TRUE(fetcher.fetchViewsComplete(schema->FCCHandle, FetchScopeAtContainer));
    // ViewList is read only after the views have been fetched and synced into the schema's
    // children; the count of five below depends on it.
    SyncObjectChildList(schema, gnView);
    QList<void *> objects;
    objects << schema->TableList().LockList();
    schema->TableList().UnlockList();
    objects << schema->ViewList().LockList();
    schema->ViewList().UnlockList();
    ASSERT_EQ(objects.size(), 5);

    void *session = facade.aiAssistantAddSession(QStringLiteral("Attach"), nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(facade.aiAssistantObtainAssistantProperties(session).isEmpty());

    // With all three flags on, the text carries column types, NOT NULL, the primary key and the
    // foreign key.
    facade.aiAssistantSetAttachObjects(session, objects, true, true, true);
    const QString full = facade.aiAssistantObtainAssistantProperties(session);
    EXPECT_TRUE(full.contains(QStringLiteral("Table main.orders (SQLite)\nColumns:\n  id INTEGER\n"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("  name TEXT NOT NULL\n")));
    EXPECT_TRUE(full.contains(QStringLiteral("Primary key: code, shop\n")));
    EXPECT_TRUE(full.contains(QStringLiteral("  (customer_id) references customers (id)\n")));
    EXPECT_TRUE(full.contains(QStringLiteral("View main.big_orders (SQLite)\nColumns:\n  id")));
    EXPECT_TRUE(full.contains(QStringLiteral("View main.customer_names")));

    // All three flags change together, so this shows their joint effect: "id INTEGER" shrinks to
    // "id", and key and reference lines disappear. It does not show which flag controls which
    // part.
    facade.aiAssistantSetAttachObjects(session, objects, false, false, false);
    const QString bare = facade.aiAssistantObtainAssistantProperties(session);
    EXPECT_TRUE(bare.contains(QStringLiteral("Table main.orders (SQLite)\nColumns:\n  id\n  customer_id\n  total\n")))
        << bare.toStdString();
    EXPECT_FALSE(bare.contains(QStringLiteral("Primary key")));
    EXPECT_FALSE(bare.contains(QStringLiteral("references")));

    // An empty list detaches everything.
    facade.aiAssistantSetAttachObjects(session, {}, true, true, true);
    EXPECT_TRUE(facade.aiAssistantObtainAssistantProperties(session).isEmpty());
}

} // namespace
