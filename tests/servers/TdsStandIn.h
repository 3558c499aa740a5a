// A loopback stand-in for a SQL Server: it speaks the tabular data stream
// (TDS 7.4) far enough for an ODBC driver to sign in, run statements and be
// cancelled. It answers the pre-login (refusing or offering encryption, as
// set), the login (SQL Server accounts, and Windows accounts through NTLMv2),
// SQL batches and RPC calls of sp_executesql (the form a driver uses for a
// statement with bound parameters), and the attention that cancels a
// running statement. Each statement's answer comes from a fixture keyed by
// the statement's text (whitespace runs count as one space; a key that
// starts with "~" is a regular expression searched for in the text): result
// sets of the common types, or an error. A query no key answers is run
// over the stand-in's tables of rows where it has some (TdsQueryEvaluator.h).
// A statement without an answer fails with the server's error and is
// recorded like every other, so that a test can check what the driver sent.
// Runs on its own thread from construction to destruction; each connection
// gets a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelmora_test {

class TdsTables;

// A column's type as the server declares it. length: characters or bytes
// (-1 for max); precision and scale for decimal, scale for the time types.
struct TdsColumn {
    std::string name;
    std::string type; // bit tinyint smallint int bigint decimal float real money date time datetime2
                      // datetimeoffset char varchar nchar nvarchar binary varbinary uniqueidentifier
    int length = 0;
    int precision = 18;
    int scale = 0;
};

// One result set: its columns and rows, each value as text (nullopt for
// NULL): numbers as written, dates "yyyy-mm-dd", times "hh:mm:ss[.fffffff]",
// datetimeoffset with "+hh:mm", binary as "0x..." hex, GUIDs in their usual
// form.
struct TdsResult {
    std::vector<TdsColumn> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
};

// What one statement answers: its result sets, an informational message
// sent before them, or an error (number and message) instead; or it runs
// until cancelled.
struct TdsAnswer {
    std::vector<TdsResult> results;
    std::string info;
    int errorNumber = 0;
    std::string errorMessage;
    bool runsUntilCancelled = false;
    std::int64_t rowsChanged = -1; // a statement that changes rows and returns none
    // How the reply is spoiled, as a broken or hostile server would: cut off
    // halfway and the connection closed; tokens of no kind; a column count
    // far past what follows; a value that claims more bytes than its packet.
    enum class Spoil { None, Truncated, Garbage, HugeColumnCount, ValuePastItsEnd };
    Spoil spoil = Spoil::None;
    // How a hostile server holds the client, until the client goes and
    // whatever it asks meanwhile (an attention gets no answer): the answer
    // sent one byte a second; one varbinary(max) value whose chunks never
    // end; int rows that never end.
    enum class Hostile { None, Drip, EndlessValue, EndlessRows };
    Hostile hostile = Hostile::None;
};

// A statement as the stand-in received it: its text, and for an RPC call
// the values bound to it ("@P1" → text; "NULL" for a null).
struct TdsReceived {
    std::string text;
    bool rpc = false;
    std::vector<std::pair<std::string, std::string>> parameters;
};

enum class TdsEncryption {
    NotSupported, // the pre-login answers that the server cannot encrypt
    Required,     // the whole session goes through TLS
};

class TdsStandIn
{
public:
    // port 0: one the system chooses.
    explicit TdsStandIn(std::string version = "16.0.4135", int port = 0);
    ~TdsStandIn();
    TdsStandIn(const TdsStandIn &) = delete;
    TdsStandIn &operator=(const TdsStandIn &) = delete;

    // 0 when the socket could not be opened.
    int port() const { return m_port; }

    // An account that signs in with a password (SQL Server authentication);
    // a user named "DOMAIN\\name" signs in through NTLM.
    void addLogin(const std::string &user, const std::string &password);
    // The databases a login may name; the first is the default one.
    void setDatabases(std::vector<std::string> databases);
    void setAnswer(const std::string &statement, TdsAnswer answer);
    // A table the queries no answer is kept for are run over: "dbo.orders"
    // or "orders", its columns and rows.
    void addTable(const std::string &name, TdsResult table);
    // Answers from a JSON fixture: {"databases": [...], "logins": {user:
    // password}, "answers": [{"sql": key, "results": [{"columns": [{"name",
    // "type", "length", "precision", "scale"}], "rows": [[...]]}], "error":
    // text, "info": text}], "tables": {name: {"columns": [...], "rows":
    // [...]}}}; false when the text is not of that form.
    bool loadFixture(const std::string &json);
    bool loadFixtureFile(const std::string &path);
    // TLS for the session: the certificate and key files (PEM) it presents.
    void setEncryption(TdsEncryption mode, std::string certificateFile = {}, std::string keyFile = {});
    // Sends the pre-login's and the login's answers one byte a second.
    void setDripLogin(bool drip) { m_dripLogin = drip; }

    // Called with every statement as it comes (on the connection's thread).
    void setStatementLog(std::function<void(const TdsReceived &)> log);
    // Statements received so far, in order.
    std::vector<TdsReceived> received() const;
    // Whether any statement received so far holds the text (as normalized).
    bool receivedContaining(const std::string &text) const;
    int attentions() const { return m_attentions; }
    // The user and database of the last successful login; empty before.
    std::string signedInUser() const;
    std::string signedInDatabase() const;
    // The client's wish in its pre-login (0 off, 1 on, 2 not supported, 3
    // required); -1 before one came.
    int clientEncryption() const { return m_clientEncryption; }

private:
    struct Session;
    void serve();
    void answer(int client);
    bool login(Session &session, const std::string &body);
    void run(Session &session, const TdsReceived &statement);
    std::optional<TdsAnswer> answerFor(const std::string &text) const;
    void serveHostile(Session &session, const TdsAnswer &answer, bool rpc);

    std::string m_version;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_attentions{0};
    std::atomic<int> m_clientEncryption{-1};
    std::atomic<bool> m_dripLogin{false};
    std::thread m_thread;

    mutable std::mutex m_lock; // guards what follows
    std::map<std::string, std::string> m_logins;
    std::vector<std::string> m_databases{"master"};
    std::vector<std::pair<std::string, TdsAnswer>> m_answers;
    std::unique_ptr<TdsTables> m_tables;
    std::vector<TdsReceived> m_received;
    std::string m_user, m_database;
    TdsEncryption m_encryption = TdsEncryption::NotSupported;
    std::string m_certificate, m_key;
    std::function<void(const TdsReceived &)> m_log;
};

// Normalizes a statement's text as the stand-in keys it: whitespace runs
// become one space, none at either end.
std::string tdsNormalized(const std::string &text);

} // namespace zelmora_test
