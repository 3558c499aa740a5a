/*
 * Connects to Redis through hiredis, signs in and runs commands, but reads the replies itself,
 * straight from the socket. Opening may first ask a Sentinel for the master's address, then
 * connects there, authenticates and selects the database under one common time limit. After that,
 * typed text, key counts and Sentinel queries all pass through one command method, where a reply
 * reader bounds the size and a watch the time. Bytes read beyond one reply are kept for the next.
 * A broken or timed-out link is closed, and later commands on that connection fail.
 */
#include "RedisDriver.h"

#include "RedisReplyReader.h"
#include "ResultBounds.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

constexpr int DefaultConnectTimeoutMs = 10000;

// The remainder is turned into microseconds: 1500 gives 1 second and 500000 microseconds.
timeval millisecondsOf(int ms)
{
    return timeval{ms / 1000, (ms % 1000) * 1000};
}

// Bytes read from the link at a time.
constexpr std::size_t ReadBytes = 64 * 1024;

std::string linkError(const redisContext *context)
{
    // A null context is allowed for, since hiredis gives one when it cannot allocate it.
    if (context && context->errstr[0])
        return std::string("Redis: ") + context->errstr;
    return "Redis: the server could not be reached.";
}

} // namespace

// Splits at blanks outside quotes. Quotes may begin and end within a word, so a"b c"d is the one
// word ab cd, and "" gives an empty word. False means a quote was left open; words then holds only
// what was complete before it.
bool splitRedisCommand(std::string_view text, std::vector<std::string> &words)
{
    words.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            break;
        std::string word;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            const char c = text[i];
            if (c == '"' || c == '\'') {
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] == c) {
                        closed = true;
                        ++i;
                        break;
                    }
                    // Within double quotes a backslash is dropped and the next character taken as
                    // it stands, so \" gives a quote and \n just the letter n. Within single
                    // quotes a backslash is ordinary.
                    if (c == '"' && text[i] == '\\' && i + 1 < text.size())
                        ++i;
                    word += text[i++];
                }
                if (!closed)
                    return false;
            } else {
                word += c;
                ++i;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool parseRedisClusterNodes(std::string_view reply, std::vector<RedisClusterNode> &nodes)
{
    nodes.clear();
    std::size_t at = 0;
    while (at < reply.size()) {
        // The last line may come without a line break; it then ends with the reply.
        std::size_t end = reply.find('\n', at);
        if (end == std::string_view::npos)
            end = reply.size();
        std::string_view line = reply.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The command splitter serves here as a splitter at blanks. Slot ranges, which follow the
        // link state, make extra fields and are not looked at.
        std::vector<std::string> fields;
        if (!splitRedisCommand(line, fields))
            return false;
        if (fields.empty())
            continue;
        // id, address, flags, master, ping sent, pong received, epoch, link state.
        if (fields.size() < 8) {
            nodes.clear();
            return false;
        }
        std::string address = fields[1];
        // Cuts off the cluster bus port and the host name: "host:7000@17000,name" becomes
        // "host:7000".
        address = address.substr(0, address.find_first_of("@,"));
        std::vector<std::string> flags;
        // The bound is <= so that the last flag is taken too: for "myself,slave" from goes 0, 7,
        // 13, and 13 exceeds the size 12.
        for (std::size_t from = 0; from <= fields[2].size();) {
            const std::size_t comma = std::min(fields[2].find(',', from), fields[2].size());
            flags.push_back(fields[2].substr(from, comma - from));
            from = comma + 1;
        }
        // Flags are compared whole; a search within the text would find "fail" in "nofailover".
        const auto flagged = [&](const char *flag) { return std::find(flags.begin(), flags.end(), flag) != flags.end(); };
        // A node without a known address cannot be connected to and is left out, which does not
        // fail the parse.
        if (flagged("noaddr") || address.empty() || address.front() == ':')
            continue;
        // "fail?" marks a node only suspected of failing; it is reported like a failed one.
        nodes.push_back({address, flagged("slave") || flagged("replica"), flagged("fail") || flagged("fail?")});
    }
    return true;
}

Status askSentinelForMaster(const ConnectionSettings &sentinel, const std::string &group, std::string &host,
                            int &port)
{
    // The Sentinel is reached as an ordinary Redis connection with its own settings, used for one
    // question and closed again.
    RedisDriver driver;
    Status status;
    std::unique_ptr<DriverConnection> connection = driver.open(sentinel, status);
    if (!connection)
        return Status::failure("The Sentinel could not be reached: " + status.message);
    std::vector<std::string> address;
    // The cast holds because RedisDriver::open creates no other kind of connection.
    status = static_cast<RedisConnection &>(*connection)
                 .command({"SENTINEL", "GET-MASTER-ADDR-BY-NAME", group}, address);
    connection->close();
    if (!status)
        return status;
    if (address.size() < 2 || address[0].empty())
        return Status::failure("The Sentinel knows no group named \"" + group + "\".");
    host = address[0];
    // atoi gives 0 for text that is no number, which the check below refuses. host is already set
    // by then, so both results count only on success.
    port = std::atoi(address[1].c_str());
    if (port <= 0)
        return Status::failure("The Sentinel gave no usable port for the group \"" + group + "\".");
    return Status::success();
}

// Gives a connection ready for commands, or null with the reason in status. Each failure after the
// connect returns through the unique_ptr, whose destructor frees the link.
std::unique_ptr<DriverConnection> RedisDriver::open(const ConnectionSettings &settings, Status &status)
{
    if (!settings.sentinelMaster.empty()) {
        // The Sentinel names the group's master; the connection then goes
        // there, with the group's own account.
        if (!settings.sentinel) {
            status = Status::failure("The connection names the group \"" + settings.sentinelMaster +
                                     "\" but no Sentinel to ask for its master.");
            return nullptr;
        }
        ConnectionSettings master = settings;
        // Clearing the group name sends the second call of open down the direct path; otherwise it
        // would ask the Sentinel again without end.
        master.sentinelMaster.clear();
        master.sentinel.reset();
        if (status = askSentinelForMaster(*settings.sentinel, settings.sentinelMaster, master.host, master.port);
            !status)
            return nullptr;
        return open(master, status);
    }
    // Refused outright: going on would send the password and the data over a plain link although
    // encryption was asked for.
    if (settings.ssl) {
        status = Status::failure("SSL connections to Redis are not available here: the Redis client library has no "
                                 "TLS support.");
        return nullptr;
    }
    const std::string host = settings.host.empty() ? "127.0.0.1" : settings.host;
    const int port = settings.port > 0 ? settings.port : 6379;
    // Redis counts its connection timeout in milliseconds.
    const int timeoutMs = settings.connectTimeout > 0 ? settings.connectTimeout : DefaultConnectTimeoutMs;
    redisContext *context = redisConnectWithTimeout(host.c_str(), port, millisecondsOf(timeoutMs));
    // hiredis reports a failed connect mostly through a context with err set, which still has to
    // be freed after its message is read.
    if (!context || context->err) {
        status = Status::failure(linkError(context));
        if (context)
            redisFree(context);
        return nullptr;
    }
    // The read timeout is kept in seconds, unlike the connection timeout, hence the factor.
    if (settings.readTimeout > 0)
        redisSetTimeout(context, millisecondsOf(settings.readTimeout * 1000));
    // From here on the connection owns the context, and no later path frees it by hand.
    std::unique_ptr<RedisConnection> connection(new RedisConnection(context));
    std::vector<std::string> reply;
    connection->m_watch->adopt(context->fd);
    connection->m_timeoutMs = std::uint32_t(std::max(0, settings.readTimeout)) * 1000;
    // hiredis waits its time afresh for each read: the watch bounds the
    // sign-in as a whole.
    connection->m_signingIn = true;
    WatchedCall signIn(connection->m_watch.get(), std::uint32_t(timeoutMs), MaxRowBytes, RedisReplyReader::TooLargeMessage);
    // Ends the watch and, if it had cut the link, puts the timeout message in place of the read
    // error that resulted. The seconds are rounded up: 1500 ms is reported as 2.
    const auto signedIn = [&](Status s) {
        if (signIn.end())
            return Status::failure("Redis: the server did not complete the sign-in within " +
                                   std::to_string((timeoutMs + 999) / 1000) + " seconds; the connection was closed.");
        return s;
    };

    // Mode 1 sends the password alone, mode 2 the user as well when one is set, and a negative
    // mode sends a password only if there is one. Any other mode skips AUTH.
    const bool withPassword = settings.authenticationMode == 1 || settings.authenticationMode == 2 ||
                              (settings.authenticationMode < 0 && !settings.password.empty());
    if (withPassword) {
        std::vector<std::string> words{"AUTH"};
        if (settings.authenticationMode == 2 && !settings.user.empty())
            words.push_back(settings.user);
        words.push_back(settings.password);
        if (Status s = connection->command(words, reply); !s) {
            status = signedIn(s);
            return nullptr;
        }
    }
    // Makes one round trip even without a password, so a server that demands authentication is
    // noticed here and not at the user's first command.
    if (Status s = connection->command({"PING"}, reply); !s) {
        status = signedIn(s);
        return nullptr;
    }
    // The version is optional: a server that refuses INFO leaves it unset and the sign-in goes on.
    if (connection->command({"INFO", "server"}, reply) && !reply.empty()) {
        const std::string &info = reply.front();
        const std::string key = "redis_version:";
        if (const std::size_t at = info.find(key); at != std::string::npos) {
            const std::size_t end = info.find_first_of("\r\n", at);
            connection->m_version = info.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
        }
    }
    // A server that refuses CONFIG (a restricted account) keeps the usual 16.
    if (connection->command({"CONFIG", "GET", "databases"}, reply) && reply.size() == 2) {
        // The reply holds the setting's name and then its value. Text that gives no positive
        // number leaves the count as it was.
        int count = 0;
        const auto [end, ec] = std::from_chars(reply[1].data(), reply[1].data() + reply[1].size(), count);
        if (ec == std::errc() && count > 0)
            connection->m_databases = count;
    }
    if (!settings.database.empty()) {
        if (Status s = connection->command({"SELECT", settings.database}, reply); !s) {
            status = signedIn(s);
            return nullptr;
        }
    }
    // The watch has to be ended on success too: it may have cut the link during one of the steps
    // whose failure is ignored.
    if (status = signedIn(Status::success()); !status)
        return nullptr;
    // Cleared only now that the common watch has ended; from here each command gets its own.
    connection->m_signingIn = false;
    status = Status::success();
    return connection;
}

RedisConnection::~RedisConnection() { close(); }

// Sends one command and reads its reply. lines is filled only on success. An error reply from the
// server leaves the connection open, while a failed link, a timeout or a reply the reader refuses
// closes it.
Status RedisConnection::command(const std::vector<std::string> &words, std::vector<std::string> &lines,
                                std::uint32_t timeoutMs, std::uint64_t maxLines)
{
    lines.clear();
    if (!m_context)
        return Status::failure("Redis: the connection is closed.");
    // Reads and clears the flag in one step, so a cancel that came before this command stops it
    // once and does not touch the one after.
    if (m_cancelled.exchange(false))
        return Status::failure("The command was cancelled.");
    // The reader bounds what a reply brings; the watch its time.
    WatchedCall call(m_signingIn ? nullptr : m_watch.get(), timeoutMs ? timeoutMs : m_timeoutMs, 0);
    // Each word goes out with its length, so it may hold blanks or zero bytes. The pointers lead
    // into words, which outlives the call.
    std::vector<const char *> argv;
    std::vector<size_t> lengths;
    for (const std::string &word : words) {
        argv.push_back(word.data());
        lengths.push_back(word.size());
    }
    Status status = Status::success();
    // This only fills the output buffer of hiredis; the loop below sends it, and one write may
    // take just a part.
    if (redisAppendCommandArgv(m_context, int(argv.size()), argv.data(), lengths.data()) != REDIS_OK)
        status = Status::failure(linkError(m_context));
    for (int written = 0; status && !written;)
        if (redisBufferWrite(m_context, &written) != REDIS_OK)
            status = Status::failure(linkError(m_context));
    // hiredis would hold a reply whole before it hands it over: the reply
    // is read here instead, as it comes.
    RedisReplyReader reader(maxLines);
    RedisReplyReader::State state = RedisReplyReader::State::More;
    // Bytes that arrived behind the previous reply come first in the stream and must be fed before
    // anything new is read.
    if (status && !m_pending.empty()) {
        std::size_t used = 0;
        state = reader.feed(m_pending.data(), m_pending.size(), used);
        m_pending.erase(0, used);
    }
    // The buffer gets its size only if the socket has to be read at all; a reply already complete
    // in m_pending needs none.
    std::vector<char> buffer(status && state == RedisReplyReader::State::More ? ReadBytes : 0);
    while (status && state == RedisReplyReader::State::More) {
        const ssize_t got = ::recv(m_context->fd, buffer.data(), buffer.size(), 0);
        // A signal interrupted the call and nothing was lost, so the read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0) {
            status = Status::failure("Redis: the server closed the connection.");
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket's receive timeout, set through redisSetTimeout, shows up as EAGAIN or
            // EWOULDBLOCK.
            status = Status::failure("Redis: the server did not answer in time.");
        } else if (got < 0) {
            status = Status::failure(std::string("Redis: ") + std::strerror(errno));
        } else {
            std::size_t used = 0;
            state = reader.feed(buffer.data(), std::size_t(got), used);
            // What follows the end of this reply belongs to the next one: with 100 bytes received
            // and 60 used, the last 40 are kept.
            if (state == RedisReplyReader::State::Done)
                m_pending.assign(buffer.data() + used, std::size_t(got) - used);
        }
    }
    // Asked before the read status is looked at, so that the caller gets the watch's reason and
    // not the socket error. The cancel flag is cleared because this command has already paid for
    // it; otherwise the next would fail too.
    if (const std::optional<std::string> cut = call.end()) {
        m_cancelled = false;
        close();
        return Status::failure(*cut);
    }
    // Turns a failure of the reader into a failed status, so that the branch below closes the link
    // for it as well.
    if (state == RedisReplyReader::State::Failed)
        status = Status::failure(reader.failure());
    if (!status) {
        // The link is out of step with its replies: it is let go.
        close();
        return status;
    }
    // The server's refusal was read to its end, so the link is still in step and stays usable.
    if (reader.isError())
        return Status::failure(reader.lines().front());
    lines = std::move(reader.lines());
    return Status::success();
}

// Turns a flat run of names and values into records. "name", "a", "port", "1", "name", "b" gives
// two records, the first with two fields. Going by pairs keeps a value that happens to be "name"
// from starting a record.
std::vector<std::map<std::string, std::string>> sentinelRecords(const std::vector<std::string> &lines)
{
    std::vector<std::map<std::string, std::string>> records;
    // A last name without a value is dropped.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "name" || records.empty())
            records.emplace_back();
        records.back()[lines[i]] = lines[i + 1];
    }
    return records;
}

Status RedisConnection::sentinelMasters(std::vector<std::map<std::string, std::string>> &masters)
{
    std::vector<std::string> lines;
    Status status = command({"SENTINEL", "MASTERS"}, lines);
    // On failure the result is emptied, so that no records of an earlier call remain.
    masters = status ? sentinelRecords(lines) : std::vector<std::map<std::string, std::string>>();
    return status;
}

Status RedisConnection::sentinelsOf(const std::string &master,
                                    std::vector<std::map<std::string, std::string>> &sentinels)
{
    std::vector<std::string> lines;
    Status status = command({"SENTINEL", "SENTINELS", master}, lines);
    sentinels = status ? sentinelRecords(lines) : std::vector<std::map<std::string, std::string>>();
    return status;
}

// Reads lines such as "db0:keys=5,expires=1,avg_ttl=0" into one entry under "db0". Databases
// without keys are not in the server's answer and so have no entry.
std::map<std::string, RedisKeyspace> parseRedisKeyspace(std::string_view info)
{
    std::map<std::string, RedisKeyspace> databases;
    std::size_t at = 0;
    while (at < info.size()) {
        std::size_t end = info.find('\n', at);
        if (end == std::string_view::npos)
            end = info.size();
        std::string_view line = info.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        // Passes over the section's heading and blank lines.
        if (colon == std::string_view::npos || line.substr(0, 2) != "db")
            continue;
        RedisKeyspace stats;
        bool sawKeys = false;
        std::string_view fields = line.substr(colon + 1);
        while (!fields.empty()) {
            const std::size_t comma = fields.find(',');
            const std::string_view field = fields.substr(0, comma);
            fields = comma == std::string_view::npos ? std::string_view() : fields.substr(comma + 1);
            const std::size_t equals = field.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view name = field.substr(0, equals);
            const std::string_view text = field.substr(equals + 1);
            std::uint64_t value = 0;
            const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // A value that is not wholly a number drops its field alone; the rest of the line
            // still counts.
            if (ec != std::errc() || stop != text.data() + text.size())
                continue;
            if (name == "keys") {
                stats.keys = value;
                sawKeys = true;
            } else if (name == "expires") {
                stats.expires = value;
            } else if (name == "avg_ttl") {
                stats.avgTtl = value;
            }
        }
        // A line without a readable key count is left out, since its zero would look like a real
        // one.
        if (sawKeys)
            databases[std::string(line.substr(0, colon))] = stats;
    }
    return databases;
}

Status RedisConnection::keyspace(std::map<std::string, RedisKeyspace> &databases)
{
    std::vector<std::string> reply;
    Status status = command({"INFO", "keyspace"}, reply);
    databases = status && !reply.empty() ? parseRedisKeyspace(reply.front()) : std::map<std::string, RedisKeyspace>();
    return status;
}

// Asks the server nothing: the names come from the count found at sign-in, so 16 gives db0 to
// db15, empty ones included.
Status RedisConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    schemas.clear();
    for (int i = 0; i < m_databases; ++i)
        schemas.push_back({"db" + std::to_string(i), {}});
    return Status::success();
}

Status RedisConnection::listSchema(const std::string &, SchemaContents &contents)
{
    // Keys are not tables: a database lists no objects.
    contents = SchemaContents{};
    return Status::success();
}

QueryResult RedisConnection::run(std::string_view sql, const QueryOptions &options)
{
    const TextRunner runText = [this](std::string_view text, const QueryOptions &textOptions, QueryResult &result) {
        std::vector<std::string> words;
        if (!splitRedisCommand(text, words))
            return Status::failure("The command has a quote that is not closed.");
        if (words.empty())
            return Status::failure("The command is empty.");
        std::vector<std::string> lines;
        // The row limit goes to the reply reader as its limit of lines, so it acts while the reply
        // comes in and not afterwards. A timeout of 0 means the connection's own.
        if (Status s = command(words, lines, textOptions.timeoutMs, textOptions.maxRows); !s)
            return s;
        auto store = textLinesStore("Reply", lines, ccREDIS);
        result.store = std::move(store);
        return Status::success();
    };
    return runAfterInitCommands(sql, options, runText);
}

QueryResult RedisConnection::openTable(const ObjectRef &, const QueryOptions &)
{
    QueryResult result;
    result.status = notAvailable("Opening tables");
    return result;
}

PostReport RedisConnection::postChanges(resultset::ResultStore &store)
{
    CachedPost post(store);
    return post.failAll(NotEditableMessage);
}

void RedisConnection::cancel()
{
    // Set before the watch is told: the command that gets cut clears the flag, and a flag set
    // after that would fail the next command.
    m_cancelled = true;
    // Redis cannot stop a command: one whose reply does not end is cut off.
    m_watch->stopWithin(LinkWatch::Grace);
}

void RedisConnection::close()
{
    // Setting the pointer to null lets close be called again, as the destructor does after an
    // explicit close, and makes later commands fail at their first check.
    if (m_context) {
        redisFree(m_context);
        m_context = nullptr;
    }
    // The leftover bytes belong to the closed link and would be taken for the start of some other
    // reply.
    m_pending.clear();
}

} // namespace korlib::drivers
