// A loopback stand-in for a MongoDB server: it speaks the wire protocol
// (OP_QUERY for the first handshake, OP_MSG after it) and answers hello,
// buildInfo, listDatabases, listCollections, find, aggregate, getMore,
// killCursors, endSessions, count, and the writes insert, update ($set,
// $unset or a whole replacement) and delete, whose documents may come in
// the message's document sections; any other command fails as an unknown
// one. An insert whose _id is taken fails with the server's duplicate-key
// write error. An aggregate that starts with $collStats answers with the
// collection's storage statistics, as a standalone server reports them.
// Its collections and views live in memory, loaded from a JSON fixture; a
// read of a view runs the view's pipeline over what it reads, and a write
// to one fails as the server's do. Pipelines are
// evaluated for the stages the tests use: $match (equality and the
// comparison operators), $project, $sort, $skip, $limit, $count and $group
// with $sum and $count. Runs on its own thread from construction to
// destruction.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct _bson_t;

namespace zelmora_test {

// One sign-in conversation of one connection (saslStart, then saslContinue
// until done), played by a sign-in the stand-in was given.
class SaslConversation
{
public:
    virtual ~SaslConversation() = default;
    // The answer to one client message (the mechanism is given with the
    // first); done once the client is signed in; nullopt, with the reason,
    // when the sign-in fails.
    virtual std::optional<std::string> step(const std::string &mechanism, const std::string &payload, bool &done,
                                            std::string &error) = 0;
    // Whom the finished conversation signed in.
    virtual std::string user() const = 0;
};

class SaslSignIn
{
public:
    virtual ~SaslSignIn() = default;
    virtual std::unique_ptr<SaslConversation> begin() = 0;
};

// How the stand-in spoils a reply, as a hostile or broken server would.
enum class SpoiledReply {
    None,
    DocumentPastFrame, // the reply's document claims far more bytes than its frame holds
    GarbageCompressed, // a compressed frame (zlib named) of noise
    WrongOpcode,       // a frame of a kind that answers nothing
    Truncated,         // half the frame, then the connection is closed
    Silent,            // no reply; the connection stays open
    Drip,              // the reply a byte a second
    Huge,              // a frame that says it holds 2 GB, then noise as fast as it goes
    EndlessBatches,    // a cursor of 1000 documents a batch that never ends (getMore answered likewise)
    LongValue,         // the documents {_id: 1, v: 100 bytes past 16 MiB} and {_id: 2, v: "short"}
};

class MongoStandIn
{
public:
    // The version buildInfo reports and the databases listDatabases names
    // (with those of a fixture loaded later).
    explicit MongoStandIn(std::string version = "6.0.99",
                          std::vector<std::string> databases = {"admin", "shop"});
    ~MongoStandIn();
    MongoStandIn(const MongoStandIn &) = delete;
    MongoStandIn &operator=(const MongoStandIn &) = delete;

    // 0 when the socket could not be opened.
    int port() const { return m_port; }

    // Collections from extended JSON of the form
    // {"database": {"collection": [document, ...], ...}, ...}, added to
    // what is there; false (nothing added) when the text is not of that form.
    // A collection given as a document in place of the array is a view with
    // those options: {"viewOn": "orders", "pipeline": [...]} and perhaps a
    // "collation".
    bool loadFixture(const std::string &json);
    bool loadFixtureFile(const std::string &path);

    // Test-only: every reply to find, aggregate and getMore waits this long
    // before it is sent. A reply already waiting follows a change: a shorter
    // delay (zero) lets it go at once, so a test can hold replies for as long
    // as it needs and then release them, without a clock to race.
    void setReplyDelay(std::chrono::milliseconds delay) { m_delayMs = delay.count(); }
    // Replies that waited out their delay and were sent.
    int delayedRepliesSent() const { return m_delayedSent; }
    // Test-only: hello answers as a member of the replica set name whose
    // members are hosts ("host:port" each; the first is the primary) and
    // arbiters.
    void setReplicaSet(std::string name, std::vector<std::string> hosts, std::vector<std::string> arbiters = {});
    // Creates the collection (empty unless a fixture filled it) with the
    // creation options given as extended JSON ({"capped": true, "size":
    // 4096}, {"timeseries": {"timeField": "at"}} ...), which
    // listCollections reports; false when the text is not a document.
    bool setCollectionOptions(const std::string &database, const std::string &collection,
                              const std::string &options);
    // Declares the view with the options listCollections reports of it, as
    // given (so that a test may give ones no server would); false when the
    // text is not a document.
    bool setView(const std::string &database, const std::string &view, const std::string &options);
    // Test-only: the replies to the command named command are spoiled as
    // how says; an empty name spoils the first reply on every connection
    // (the handshake's). SpoiledReply::None ends it.
    void spoilReplies(SpoiledReply how, std::string command = {});
    // Cursors the clients closed with killCursors.
    int killedCursors() const { return m_killed; }
    // Test-only: every write (insert, update, delete) fails with message,
    // as for a user without the right; an empty message lets them through.
    void refuseWrites(std::string message);
    // The documents of a collection as relaxed extended JSON, in order.
    std::vector<std::string> documentsJson(const std::string &database, const std::string &collection) const;
    // Commands received so far, by name.
    int commandCount(const std::string &name) const;
    // The last command of that name received, as relaxed extended JSON;
    // empty before one came.
    std::string lastCommand(const std::string &name) const;
    // Test-only: a connection must sign in through signIn before any command
    // but the handshake's; unsigned, a command fails as unauthorised.
    void requireSignIn(std::shared_ptr<SaslSignIn> signIn);
    // Whom the last finished sign-in signed in; empty before.
    std::string signedInUser() const;

private:
    struct Cursor {
        std::string ns;
        std::vector<std::string> documents; // BSON bytes each
        std::size_t next = 0;
    };
    using Documents = std::vector<std::string>;

    // A connection's own sign-in state.
    struct ConnectionSignIn {
        std::unique_ptr<SaslConversation> conversation;
        bool signedIn = false;
    };

    void serve();
    void answer(int client);
    // How the reply to the command (BSON bytes), the connection's first
    // when first, is to be spoiled.
    SpoiledReply spoilFor(const std::string &command, bool first) const;
    // Sends message spoiled as how says; false when the connection is to
    // end.
    bool sendSpoiled(int client, std::string message, SpoiledReply how, std::size_t documentAt);
    // The answer to a sign-in command, or the refusal of a command before
    // the sign-in; nullopt for a command answered as usual.
    std::optional<std::string> signInReply(const std::string &command, ConnectionSignIn &state);
    // The reply document (BSON bytes) to one command.
    std::string reply(const std::string &command);
    // The $collStats document of one collection (BSON bytes).
    std::string collectionStatistics(const std::string &database, const std::string &collection);
    std::string cursorReply(const std::string &database, const std::string &collection, Documents documents,
                            std::int64_t batchSize);
    bool waitDelay();
    std::string writeOrCount(const std::string &name, const std::string &database, const _bson_t &command);

    std::string m_version;
    std::vector<std::string> m_databases;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_delayMs{0};
    std::atomic<int> m_delayedSent{0};
    std::atomic<int> m_killed{0};
    std::thread m_thread;

    mutable std::mutex m_lock; // guards what follows
    std::map<std::string, std::map<std::string, Documents>> m_collections;
    std::map<std::string, std::map<std::string, std::string>> m_options; // BSON bytes, by database and collection
    std::map<std::int64_t, Cursor> m_cursors;
    // Reads leave the catalogue as it is, as a server's do: only writes and
    // declared options make a collection. Both expect m_lock held.
    Documents storedDocuments(const std::string &database, const std::string &collection) const;
    std::string storedOptions(const std::string &database, const std::string &collection) const;
    // The documents a read of a collection or view starts from: a view's are
    // its pipeline's output over what it reads. False with the server's
    // reason when the view cannot be read. Expects m_lock held.
    bool readableDocuments(const std::string &database, const std::string &name, Documents &documents,
                           std::string &error, int depth = 0) const;
    bool isView(const std::string &database, const std::string &name) const;
    std::map<std::string, std::map<std::string, std::string>> m_views; // options (BSON bytes), by database and view
    std::int64_t m_nextCursor = 1000;
    std::map<std::string, int> m_commands;
    std::map<std::string, std::string> m_lastCommands;
    std::string m_refusal;
    SpoiledReply m_spoil = SpoiledReply::None;
    std::string m_spoiledCommand;
    std::string m_setName;
    std::shared_ptr<SaslSignIn> m_signIn;
    std::string m_signedInUser;
    std::vector<std::string> m_setHosts, m_setArbiters;
};

} // namespace zelmora_test
