/*
 * Speaks the server side of TDS on a loopback port, so that a SQL Server client can be tested
 * against prepared answers and tables. The thread started by the constructor accepts clients and
 * gives each socket to answer(), which goes through pre-login, the optional TLS handshake and
 * login in that order, then loops over messages and hands statements to run(). run() picks a
 * reply, builds it as one token string and sends it through the connection's Session, which does
 * the packet framing and the encryption. Sessions belong to one connection, while logins, answers,
 * tables and the record of received statements are shared and guarded by m_lock. The setters may
 * therefore be called while clients are connected, and a change applies from the next lookup.
 */
#include "TdsStandIn.h"
#include "TdsEncoding.h"
#include "TdsQueryEvaluator.h"
#include "LoopbackListener.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace zelmora_test {

using namespace tds;

// Gives statements one spelling of white space, so that a prepared key and a received text can be
// compared with ==. A run of white space becomes one space, and white space at either end is
// dropped: "  SELECT\n   1 " becomes "SELECT 1". Quotes are not looked at, so runs inside a
// literal shrink too.
std::string tdsNormalized(const std::string &text)
{
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Only remembered here and written before the next visible character, which is why
            // trailing white space leaves nothing behind. With nothing written yet it is
            // forgotten, which drops leading white space.
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// One client's connection: the socket, the TLS layer when the session is
// encrypted, and what it is signed in as.
struct TdsStandIn::Session {
    int socket = -1;
    std::unique_ptr<Tls> tls;
    bool encrypted = false; // every packet goes through tls
    // SSL_read can give more than the caller asked for. An 8-byte header read from a 100-byte
    // record leaves 92 bytes here for the next read(), so code that polls the socket has to check
    // this first.
    std::string plain;      // decrypted bytes not read yet
    std::string user, database;
    std::string serverChallenge;
    std::string pendingUser; // a Windows login waiting for its NTLM answer
    // Counts the 8-byte header, so a packet carries packetSize - 8 bytes of tokens. login()
    // replaces it with the client's wish when that is within range.
    std::size_t packetSize = 4096;
    std::uint8_t lastType = 0;
    // Every byte written goes alone, a second after the one before, until
    // stop is set or the client goes.
    bool drip = false;
    // Points at the owner's m_stop, so that a slow reply ends when the server is being destroyed.
    // It may be null, and then only a failed send ends the drip early.
    const std::atomic<bool> *stop = nullptr;

    // Fills exactly size bytes, since recv may return fewer. The 30 seconds are for each wait, not
    // for the whole read. A timeout, an error and a closed connection all give false, and callers
    // treat them alike as the end of the session.
    bool readRaw(void *into, std::size_t size)
    {
        auto *bytes = static_cast<char *>(into);
        while (size > 0) {
            pollfd waiting{socket, POLLIN, 0};
            if (::poll(&waiting, 1, 30000) <= 0)
                return false;
            const ssize_t got = ::recv(socket, bytes, size, 0);
            if (got <= 0)
                return false;
            bytes += got;
            size -= std::size_t(got);
        }
        return true;
    }
    bool writeRaw(const std::string &bytes)
    {
        if (drip)
            return dripRaw(bytes);
        std::size_t at = 0;
        while (at < bytes.size()) {
            // Without MSG_NOSIGNAL a client that has already gone would raise SIGPIPE here and end
            // the whole test process instead of making this send fail.
            const ssize_t sent = ::send(socket, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            at += std::size_t(sent);
        }
        return true;
    }
    bool dripRaw(const std::string &bytes)
    {
        for (const char byte : bytes) {
            // The second is slept in 20 steps of 50 ms so that stop is noticed within one step.
            for (int tick = 0; tick < 20; ++tick) {
                if (stop && *stop)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (::send(socket, &byte, 1, MSG_NOSIGNAL) != 1)
                return false;
        }
        return true;
    }
    // Sends what OpenSSL has left in its outgoing memory BIO. OpenSSL has no access to the socket,
    // so nothing it produces reaches the client until this is called. The wrapped form is for the
    // handshake alone; afterwards the records go out bare.
    bool drainTls(bool wrapped)
    {
        std::string bytes;
        char buffer[4096];
        int got = 0;
        while ((got = BIO_read(tls->out, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, std::size_t(got));
        if (bytes.empty())
            return true;
        if (!wrapped)
            return writeRaw(bytes);
        // During the handshake TLS records travel inside pre-login packets.
        Writer w;
        w.u8(PreLogin);
        w.u8(1);
        // The length is big-endian and counts the header: 300 bytes of TLS records give 308, sent
        // as 1 and 52.
        w.u8(std::uint8_t((bytes.size() + 8) >> 8));
        w.u8(std::uint8_t(bytes.size() + 8));
        w.u32(0);
        w.raw(bytes);
        return writeRaw(w.bytes);
    }
    // Takes the place of readRaw once the session is encrypted. It decrypts into plain until
    // enough is there, fetching more from the socket only when OpenSSL asks for it.
    bool read(void *into, std::size_t size)
    {
        if (!encrypted)
            return readRaw(into, size);
        while (plain.size() < size) {
            char buffer[4096];
            const int got = SSL_read(tls->ssl, buffer, sizeof buffer);
            if (got > 0) {
                plain.append(buffer, std::size_t(got));
                continue;
            }
            // WANT_READ means that the incoming BIO holds no complete record yet, so more bytes
            // are received and the read is tried again. Other results, the client's orderly TLS
            // shutdown among them, end the session.
            if (SSL_get_error(tls->ssl, got) != SSL_ERROR_WANT_READ)
                return false;
            char raw[4096];
            pollfd waiting{socket, POLLIN, 0};
            if (::poll(&waiting, 1, 30000) <= 0)
                return false;
            const ssize_t n = ::recv(socket, raw, sizeof raw, 0);
            if (n <= 0)
                return false;
            BIO_write(tls->in, raw, int(n));
        }
        std::memcpy(into, plain.data(), size);
        plain.erase(0, size);
        return true;
    }
    bool write(const std::string &bytes)
    {
        if (!encrypted)
            return writeRaw(bytes);
        // This only encrypts into the outgoing BIO; the drain that follows does the sending.
        if (SSL_write(tls->ssl, bytes.data(), int(bytes.size())) <= 0)
            return false;
        return drainTls(false);
    }
    // One whole message (its packets joined); false when the client went
    // or broke the framing.
    bool message(std::uint8_t &type, std::string &body)
    {
        body.clear();
        for (;;) {
            std::uint8_t header[8];
            if (!read(header, sizeof header))
                return false;
            const std::size_t length = std::size_t(header[2]) << 8 | header[3];
            // The length includes the header, so less than 8 is impossible and would make length -
            // 8 wrap round to a huge size. The sum keeps a client that never marks a last packet
            // from growing body without limit.
            if (length < 8 || length > MaxPacket || body.size() + length > MaxMessage)
                return false;
            std::string part(length - 8, '\0');
            if (!read(part.data(), part.size()))
                return false;
            type = header[0];
            body += part;
            // The lowest status bit marks the last packet of a message. Until it is seen, further
            // packets are appended, and the type reported is that of the last one read.
            if (header[1] & 0x01)
                return true;
        }
    }
    // Cuts the tokens into packets of the agreed size and marks the last. With 4096 there is room
    // for 4088 bytes, so 5000 bytes go as packets of 4096 and 920 bytes, headers included. A token
    // may be split between packets, because the client joins them before reading.
    bool reply(const std::string &tokens)
    {
        std::string out;
        const std::size_t room = packetSize - 8;
        // The test for at == 0 lets an empty token string still produce one packet, marked last,
        // so that the client is not left waiting.
        for (std::size_t at = 0; at < tokens.size() || at == 0; at += room) {
            const std::string part = tokens.substr(at, room);
            const bool last = at + room >= tokens.size();
            Writer w;
            w.u8(Reply);
            w.u8(last ? 1 : 0);
            w.u8(std::uint8_t((part.size() + 8) >> 8));
            w.u8(std::uint8_t(part.size() + 8));
            w.u16(0);
            w.u8(1);
            w.u8(0);
            w.raw(part);
            out += w.bytes;
            if (last)
                break;
        }
        return write(out);
    }
    // Whether an attention came within the wait.
    bool attentionWithin(int milliseconds)
    {
        pollfd waiting{socket, POLLIN, 0};
        // Bytes already decrypted do not wake poll, so they are checked first. The wait covers
        // only the start of a message. Whatever arrives is consumed, and anything but an attention
        // gives false.
        if (plain.empty() && ::poll(&waiting, 1, milliseconds) <= 0)
            return false;
        std::uint8_t type = 0;
        std::string body;
        return message(type, body) && type == Attention;
    }
};

TdsStandIn::TdsStandIn(std::string version, int port)
    : m_version(std::move(version)), m_port(port), m_tables(std::make_unique<TdsTables>())
{
    m_listener = openLoopbackListener(m_port);
    // When the port cannot be opened the object still exists but has no thread, which is why the
    // destructor tests both members before using them.
    if (m_listener >= 0)
        m_thread = std::thread([this] { serve(); });
}

TdsStandIn::~TdsStandIn()
{
    // The order matters: the flag ends the accept loop, the join waits until it has ended, and
    // only then is the listener closed. Closing it earlier could leave the thread polling a
    // descriptor number that has since been given to something else.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void TdsStandIn::addLogin(const std::string &user, const std::string &password)
{
    std::lock_guard locker(m_lock);
    m_logins[user] = password;
}

void TdsStandIn::setDatabases(std::vector<std::string> databases)
{
    std::lock_guard locker(m_lock);
    m_databases = std::move(databases);
}

void TdsStandIn::setAnswer(const std::string &statement, TdsAnswer answer)
{
    std::lock_guard locker(m_lock);
    // A key that starts with ~ is a regular expression and is kept as written, since changing its
    // white space could change what it matches. Other keys are normalized like the received
    // statements.
    const std::string key = statement.rfind('~', 0) == 0 ? statement : tdsNormalized(statement);
    for (auto &[known, kept] : m_answers)
        if (known == key) {
            // The new answer takes the old one's place in the list, so replacing an answer does
            // not change which of several matching patterns is tried first.
            kept = std::move(answer);
            return;
        }
    m_answers.emplace_back(key, std::move(answer));
}

void TdsStandIn::addTable(const std::string &name, TdsResult table)
{
    std::lock_guard locker(m_lock);
    m_tables->add(name, std::move(table));
}

void TdsStandIn::setEncryption(TdsEncryption mode, std::string certificateFile, std::string keyFile)
{
    std::lock_guard locker(m_lock);
    m_encryption = mode;
    m_certificate = std::move(certificateFile);
    m_key = std::move(keyFile);
}

// Adds to what is already set up, except that a "databases" entry replaces the list. It takes no
// lock itself because the setters it calls do, so a client connected meanwhile may see part of the
// fixture. Only text that is not a JSON object gives false; missing entries count as empty.
bool TdsStandIn::loadFixture(const std::string &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!document.isObject())
        return false;
    const QJsonObject root = document.object();
    if (root.contains("databases")) {
        std::vector<std::string> databases;
        for (const QJsonValue &name : root.value("databases").toArray())
            databases.push_back(name.toString().toStdString());
        setDatabases(std::move(databases));
    }
    const QJsonObject logins = root.value("logins").toObject();
    for (auto it = logins.begin(); it != logins.end(); ++it)
        addLogin(it.key().toStdString(), it.value().toString().toStdString());
    for (const QJsonValue &entry : root.value("answers").toArray()) {
        const QJsonObject item = entry.toObject();
        TdsAnswer answer;
        answer.errorMessage = item.value("error").toString().toStdString();
        // run() decides by the number whether an answer is an error. A text without a number
        // therefore gets 50000, and a number without a text is dropped.
        answer.errorNumber = answer.errorMessage.empty() ? 0 : item.value("number").toInt(50000);
        answer.info = item.value("info").toString().toStdString();
        for (const QJsonValue &set : item.value("results").toArray())
            answer.results.push_back(tdsResultFromJson(set.toObject()));
        setAnswer(item.value("sql").toString().toStdString(), std::move(answer));
    }
    const QJsonObject tables = root.value("tables").toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it)
        addTable(it.key().toStdString(), tdsResultFromJson(it.value().toObject()));
    return true;
}

bool TdsStandIn::loadFixtureFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream text;
    text << file.rdbuf();
    return loadFixture(text.str());
}

std::vector<TdsReceived> TdsStandIn::received() const
{
    std::lock_guard locker(m_lock);
    return m_received;
}

bool TdsStandIn::receivedContaining(const std::string &text) const
{
    std::lock_guard locker(m_lock);
    // Received statements are stored normalized, so the wanted text must be too or a line break in
    // it would prevent a match. An empty text matches as soon as one statement has arrived.
    const std::string wanted = tdsNormalized(text);
    return std::any_of(m_received.begin(), m_received.end(),
                       [&](const TdsReceived &r) { return r.text.find(wanted) != std::string::npos; });
}

std::string TdsStandIn::signedInUser() const
{
    std::lock_guard locker(m_lock);
    return m_user;
}

std::string TdsStandIn::signedInDatabase() const
{
    std::lock_guard locker(m_lock);
    return m_database;
}

// The first match in the order of adding wins, so a broad pattern added early hides later entries.
// Patterns ignore case and may match anywhere in the statement, while plain keys must equal the
// whole text, case included. The answer is returned as a copy, so it can be used after the lock is
// released.
std::optional<TdsAnswer> TdsStandIn::answerFor(const std::string &text) const
{
    std::lock_guard locker(m_lock);
    for (const auto &[key, answer] : m_answers) {
        if (key.rfind('~', 0) == 0) {
            if (std::regex_search(text, std::regex(key.substr(1), std::regex::icase)))
                return answer;
        } else if (key == text) {
            return answer;
        }
    }
    return std::nullopt;
}

void TdsStandIn::serve()
{
    acceptClients(m_listener, m_stop, [this](int client) { answer(client); });
}

namespace {

// Reads a little-endian number, and gives 0 when it would lie past the end. A field cut off by a
// short message thus reads as zero, and callers can compare before they have checked the length.
std::uint16_t le16(const std::string &b, std::size_t at)
{
    return at + 2 <= b.size() ? std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8) : 0;
}

std::uint32_t le32(const std::string &b, std::size_t at) { return le16(b, at) | std::uint32_t(le16(b, at + 2)) << 16; }

// A text field of the login record (offset and length in characters).
std::string loginText(const std::string &body, std::size_t field, bool password = false)
{
    const std::size_t offset = le16(body, field), length = std::size_t(le16(body, field + 2)) * 2;
    // The offset is checked first, because body.size() - offset would wrap round if the offset
    // were larger. A field that points outside the record reads as empty.
    if (offset > body.size() || length > body.size() - offset)
        return {};
    std::string bytes = body.substr(offset, length);
    if (password)
        for (char &c : bytes) {
            // Undoes the login record's masking of the password, in which the halves of each byte
            // are swapped and the result is XORed with 0xA5. The letter a (0x61) arrives as 0xB3;
            // the XOR gives 0x16 and the swap gives 0x61 again.
            const std::uint8_t b = std::uint8_t(c) ^ 0xA5;
            c = char(std::uint8_t(b << 4 | b >> 4));
        }
    return fromUtf16(bytes);
}

std::string preLoginReply(std::uint8_t encryption)
{
    // Options: version, encryption, instance, thread id, MARS; then the data.
    Writer w;
    // Five entries of five bytes and the terminator make 26, where the data begins. The offsets
    // become 26, 32, 33, 34 and 34, as the thread id has no bytes. The data written after the
    // terminator must keep this order and these lengths.
    const std::uint16_t start = 5 * 5 + 1;
    const std::uint8_t tokens[5] = {0, 1, 2, 3, 4};
    const std::uint16_t lengths[5] = {6, 1, 1, 0, 1};
    std::uint16_t offset = start;
    for (int i = 0; i < 5; ++i) {
        w.u8(tokens[i]);
        w.u8(std::uint8_t(offset >> 8));
        w.u8(std::uint8_t(offset));
        w.u8(std::uint8_t(lengths[i] >> 8));
        w.u8(std::uint8_t(lengths[i]));
        offset = std::uint16_t(offset + lengths[i]);
    }
    w.u8(0xFF);
    const std::uint8_t version[6] = {16, 0, 0x10, 0x27, 0, 0};
    w.raw(version, 6);
    w.u8(encryption);
    w.u8(0); // instance: valid
    w.u8(0); // no MARS
    return w.bytes;
}

} // namespace

// Checks the login record and sends either the full acknowledgement or the error. False means that
// the session is over, with the client already told the reason when the name, password or database
// was refused. A malformed record or a broken NTLM exchange ends it without a message.
bool TdsStandIn::login(Session &session, const std::string &body)
{
    Writer w;
    // The fixed part of the record, which holds the offsets and lengths read below, has to be
    // complete.
    if (body.size() < 94)
        return false;
    const std::uint32_t packetSize = le32(body, 8);
    // A size outside the range is ignored and the session keeps 4096. The size in use is reported
    // back further down, so both sides agree on it.
    if (packetSize >= 512 && packetSize <= MaxPacket)
        session.packetSize = packetSize;
    const bool integrated = (std::uint8_t(body[25]) & 0x80) != 0;
    std::string user = loginText(body, 40);
    const std::string password = loginText(body, 44, true);
    std::string database = loginText(body, 68);
    std::map<std::string, std::string> logins;
    std::vector<std::string> databases;
    {
        std::lock_guard locker(m_lock);
        // Copied so that the lock is not held while the NTLM exchange waits for the client, which
        // would block the setters and the other sessions.
        logins = m_logins;
        databases = m_databases;
    }
    bool accepted = false;
    if (integrated) {
        // NTLM: the negotiation came in the login's SSPI field; the answer to
        // the challenge comes in an SSPI packet of its own.
        const std::size_t offset = le16(body, 78), length = le16(body, 80);
        // The signature includes its closing zero byte, so its length is given explicitly. The
        // field's length is in bytes here, not in characters as in the text fields.
        if (offset > body.size() || length > body.size() - offset || body.compare(offset, 8, "NTLMSSP\0", 8) != 0)
            return false;
        session.serverChallenge.resize(8);
        RAND_bytes(reinterpret_cast<unsigned char *>(session.serverChallenge.data()), 8);
        const std::string challenge = ntlmChallenge(session.serverChallenge);
        w.u8(SspiToken);
        w.u16(std::uint16_t(challenge.size()));
        w.raw(challenge);
        if (!session.reply(w.bytes))
            return false;
        std::uint8_t type = 0;
        std::string answer;
        if (!session.message(type, answer) || type != Sspi)
            return false;
        const std::string ntResponse = ntlmField(answer, 20);
        const std::string domain = fromUtf16(ntlmField(answer, 28));
        const std::string name = fromUtf16(ntlmField(answer, 36));
        user = domain + "\\" + name;
        // The challenge has been sent already; left in the writer it would go out a second time in
        // front of the login reply.
        w.bytes.clear();
        for (const auto &[known, secret] : logins) {
            // Windows logins are stored as DOMAIN\name and compared without regard to ASCII case,
            // unlike the SQL logins below. A response of 16 bytes or fewer has no client data
            // after the proof and cannot be checked.
            if (upperAscii(known) != upperAscii(user) || ntResponse.size() <= 16)
                continue;
            // The NTLMv2 calculation: the MD4 hash of the password keys an HMAC over the
            // upper-case name and the domain as sent, and that result keys an HMAC over the
            // server's challenge and the client's data. The first 16 bytes of the response must
            // equal it, so the password itself never travels.
            const std::string ntHash = md4(utf16(secret));
            const std::string key = hmacMd5(ntHash, utf16(upperAscii(name) + domain));
            const std::string proof = hmacMd5(key, session.serverChallenge + ntResponse.substr(16));
            accepted = proof == ntResponse.substr(0, 16);
        }
    } else {
        const auto found = logins.find(user);
        accepted = found != logins.end() && found->second == password;
    }
    if (!accepted) {
        message(w, ErrorToken, 18456, 14, "Login failed for user '" + user + "'.");
        done(w, DoneToken, DoneError);
        session.reply(w.bytes);
        return false;
    }
    // A client that names no database gets the first in the list. The name is still looked up
    // below, so the list must not be empty if anyone is to sign in.
    if (database.empty())
        database = databases.empty() ? "master" : databases.front();
    if (std::find(databases.begin(), databases.end(), database) == databases.end()) {
        message(w, ErrorToken, 4060, 11,
                "Cannot open database \"" + database + "\" requested by the login. The login failed.");
        done(w, DoneToken, DoneError);
        session.reply(w.bytes);
        return false;
    }
    // Appends one environment change, new value before old. The content is built in a writer of
    // its own because its byte length has to precede it. The collation is bytes rather than text,
    // so it is written separately below.
    const auto env = [&](std::uint8_t type, const std::string &now, const std::string &before) {
        Writer e;
        e.u8(type);
        bVarchar(e, now);
        bVarchar(e, before);
        w.u8(EnvChange);
        w.u16(std::uint16_t(e.bytes.size()));
        w.raw(e.bytes);
    };
    env(1, database, "master");
    message(w, InfoToken, 5701, 0, "Changed database context to '" + database + "'.");
    {
        Writer e; // the collation
        e.u8(7);
        e.u8(5);
        e.raw(Collation, 5);
        e.u8(0);
        w.u8(EnvChange);
        w.u16(std::uint16_t(e.bytes.size()));
        w.raw(e.bytes);
    }
    env(4, std::to_string(session.packetSize), "4096");
    Writer ack;
    ack.u8(1);
    ack.u8(0x74);
    ack.u8(0);
    ack.u8(0);
    ack.u8(4);
    bVarchar(ack, "Microsoft SQL Server");
    int major = 16, minor = 0, build = 0;
    // Parts the version string lacks keep the values set above, so "15" is announced as 15.0.0.
    // The build goes out high byte first: 300 becomes 1 and 44.
    std::sscanf(m_version.c_str(), "%d.%d.%d", &major, &minor, &build);
    ack.u8(std::uint8_t(major));
    ack.u8(std::uint8_t(minor));
    ack.u8(std::uint8_t(build >> 8));
    ack.u8(std::uint8_t(build));
    w.u8(LoginAck);
    w.u16(std::uint16_t(ack.bytes.size()));
    w.raw(ack.bytes);
    done(w, DoneToken, 0);
    session.user = user;
    session.database = database;
    {
        std::lock_guard locker(m_lock);
        // Stored before the reply is sent, so a test whose client has finished signing in finds
        // its user and database here. With several clients the latest login is the one kept.
        m_user = user;
        m_database = database;
    }
    return session.reply(w.bytes);
}

void TdsStandIn::setStatementLog(std::function<void(const TdsReceived &)> log)
{
    std::lock_guard locker(m_lock);
    m_log = std::move(log);
}

// Answers one statement. A prepared answer is tried first, then the tables, then the built-in
// replies to SET, IF @@TRANCOUNT and USE, and what is left gets an error. A prepared answer can
// therefore override a built-in reply.
void TdsStandIn::run(Session &session, const TdsReceived &statement)
{
    std::function<void(const TdsReceived &)> log;
    {
        std::lock_guard locker(m_lock);
        m_received.push_back(statement);
        // Copied so that it can be called without the lock; a log function that calls received()
        // would otherwise wait for a lock its own thread holds.
        log = m_log;
    }
    if (log)
        log(statement);
    const std::string &text = statement.text;
    Writer w;
    const bool rpc = statement.rpc;
    // Ends a reply in the form the request calls for: a procedure call gets a return status and
    // DONEPROC, a batch gets a plain DONE.
    const auto finish = [&](std::uint16_t status, std::uint64_t count) {
        if (rpc) {
            w.u8(ReturnStatus);
            w.u32(0);
            done(w, DoneProc, status, count);
        } else {
            done(w, DoneToken, status, count);
        }
    };
    std::optional<TdsAnswer> answer = answerFor(text);
    if (!answer) {
        // The evaluation runs under the lock because addTable() may be called from another thread
        // while the rows are being read.
        std::lock_guard locker(m_lock);
        answer = m_tables->evaluate(text, statement.parameters);
    }
    const std::string upper = upperAscii(text);
    if (!answer && (upper.rfind("SET ", 0) == 0 || upper.rfind("IF @@TRANCOUNT", 0) == 0)) {
        finish(0, 0);
        session.reply(w.bytes);
        return;
    }
    if (!answer && upper.rfind("USE ", 0) == 0) {
        std::string name = text.substr(4);
        // "USE [sales];" becomes sales. The name is not looked up in the list of databases.
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '[' || c == ']' || c == ';'; }),
                   name.end());
        Writer e;
        e.u8(1);
        bVarchar(e, name);
        bVarchar(e, session.database);
        w.u8(EnvChange);
        w.u16(std::uint16_t(e.bytes.size()));
        w.raw(e.bytes);
        // Changed only after the old name has been written as the previous value.
        // signedInDatabase() keeps giving the database of the login.
        session.database = name;
        finish(0, 0);
        session.reply(w.bytes);
        return;
    }
    if (!answer) {
        message(w, ErrorToken, 2812, 16, "The stand-in has no answer for: " + text);
        finish(DoneError, 0);
        session.reply(w.bytes);
        return;
    }
    if (answer->runsUntilCancelled) {
        // Nothing is sent until the client's attention comes, or a minute.
        if (session.attentionWithin(60000)) {
            ++m_attentions;
            done(w, DoneToken, DoneAttention);
            session.reply(w.bytes);
        }
        // Without an attention nothing is sent. The session goes on if the client is still there.
        return;
    }
    // The information message goes ahead of the outcome, so an answer can carry both it and an
    // error. An answer with an error sends none of its results.
    if (!answer->info.empty())
        message(w, InfoToken, 50000, 0, answer->info);
    if (answer->errorNumber) {
        message(w, ErrorToken, answer->errorNumber, 16, answer->errorMessage);
        finish(DoneError, 0);
        session.reply(w.bytes);
        return;
    }
    if (answer->hostile != TdsAnswer::Hostile::None) {
        serveHostile(session, *answer, rpc);
        return;
    }
    using Spoil = TdsAnswer::Spoil;
    if (answer->spoil == Spoil::Garbage || answer->spoil == Spoil::HugeColumnCount ||
        answer->spoil == Spoil::ValuePastItsEnd) {
        if (answer->spoil == Spoil::Garbage) {
            w.raw(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
        } else if (answer->spoil == Spoil::HugeColumnCount) {
            w.u8(ColMetadata);
            // Announces 65534 columns with no descriptions following. The next number, 0xFFFF,
            // would mean that there is no metadata at all.
            w.u16(0xFFFE);
        } else {
            // One nvarchar column whose value says 60000 bytes follow.
            w.u8(ColMetadata);
            w.u16(1);
            w.u32(0);
            w.u16(0x0009);
            typeInfo(w, TdsColumn{"v", "nvarchar", 4000});
            bVarchar(w, "v");
            w.u8(RowToken);
            w.u16(60000);
            w.raw("abc");
        }
        session.reply(w.bytes);
        ::shutdown(session.socket, SHUT_RDWR);
        return;
    }
    for (const TdsResult &result : answer->results)
        resultTokens(w, result, rpc);
    if (answer->spoil == Spoil::Truncated) {
        // Only the token stream is cut in half. reply() still frames it as a complete message, so
        // the client meets the missing end while reading tokens, not packets. The shutdown then
        // tells it that nothing more will come.
        session.reply(w.bytes.substr(0, w.bytes.size() / 2));
        ::shutdown(session.socket, SHUT_RDWR);
        return;
    }
    // Zero is a real count and is reported as such; a negative number means that the reply carries
    // no count.
    if (answer->rowsChanged >= 0)
        finish(DoneCount, std::uint64_t(answer->rowsChanged));
    else
        finish(0, 0);
    session.reply(w.bytes);
}

void TdsStandIn::serveHostile(Session &session, const TdsAnswer &answer, bool rpc)
{
    using Hostile = TdsAnswer::Hostile;
    Writer w;
    if (answer.hostile == Hostile::Drip) {
        for (const TdsResult &result : answer.results)
            resultTokens(w, result, rpc);
        done(w, DoneToken, 0);
        // The reply itself is complete and well formed, only sent at one byte a second, so 60
        // bytes take a minute. The flag is cleared afterwards so that later replies go at full
        // speed.
        session.drip = true;
        session.reply(w.bytes);
        session.drip = false;
        return;
    }
    // Packets none of which is the reply's last.
    const auto send = [&](const std::string &tokens) {
        std::string out;
        const std::size_t room = session.packetSize - 8;
        for (std::size_t at = 0; at < tokens.size(); at += room) {
            const std::string part = tokens.substr(at, room);
            Writer p;
            p.u8(Reply);
            p.u8(0);
            p.u8(std::uint8_t((part.size() + 8) >> 8));
            p.u8(std::uint8_t(part.size() + 8));
            p.u16(0);
            p.u8(1);
            p.u8(0);
            p.raw(part);
            out += p.bytes;
        }
        // The one way out of the endless loop below: the server is stopping or the client can no
        // longer be written to.
        return !m_stop && session.write(out);
    };
    const bool endlessValue = answer.hostile == Hostile::EndlessValue;
    const TdsColumn column = endlessValue ? TdsColumn{"blob", "varbinary", -1} : TdsColumn{"n", "int"};
    w.u8(ColMetadata);
    w.u16(1);
    w.u32(0);
    w.u16(0x0009);
    typeInfo(w, column);
    bVarchar(w, column.name);
    if (endlessValue) {
        w.u8(RowToken);
        w.u64(0xFFFFFFFFFFFFFFFEull); // partly length-prefixed, of unknown length
    }
    if (!send(w.bytes))
        return;
    // Sends blocks without end. A value gets chunks of 65536 bytes but not the empty chunk that
    // would close it. Rows are numbered on from block to block, the third starting at 2 * 4096 =
    // 8192, so a client's last row shows how far it read.
    for (std::uint64_t n = 0;; ++n) {
        Writer block;
        if (endlessValue) {
            block.u32(65536);
            block.raw(std::string(65536, '\xAB'));
        } else {
            for (int i = 0; i < 4096; ++i) {
                block.u8(RowToken);
                value(block, column, std::to_string(n * 4096 + std::uint64_t(i)));
            }
        }
        if (!send(block.bytes))
            return;
    }
}

namespace {

// The statement and bound values of an sp_executesql call; nullopt for any
// other call or a value of a type the stand-in does not read.
std::optional<TdsReceived> executeSqlCall(const std::string &body, std::size_t at)
{
    // Has to be asked before bytes are taken at the current position, since the lengths in the
    // body come from the client. A call that is cut short gives nullopt rather than a partial
    // statement.
    const auto need = [&](std::size_t n) { return at + n <= body.size(); };
    if (!need(4) || le16(body, at) != 0xFFFF || le16(body, at + 2) != 10) // sp_executesql by number
        return std::nullopt;
    at += 4 + 2; // the procedure, the option flags
    TdsReceived call;
    call.rpc = true;
    int index = 0;
    while (at < body.size()) {
        if (!need(1))
            return std::nullopt;
        const std::size_t nameLength = std::size_t(std::uint8_t(body[at])) * 2;
        if (!need(1 + nameLength + 2))
            return std::nullopt;
        std::string name = fromUtf16(body.substr(at + 1, nameLength));
        at += 1 + nameLength + 1; // the name, the status flags
        const std::uint8_t type = std::uint8_t(body[at++]);
        std::optional<std::string> text;
        switch (type) {
        case 0x26: case 0x68: case 0x6D: { // INTN, BITN, FLTN
            if (!need(2))
                return std::nullopt;
            // The first byte is the type's largest size and the second the size of this value. A
            // size of zero is NULL and leaves text unset.
            const std::size_t length = std::uint8_t(body[at + 1]);
            at += 2;
            if (!need(length))
                return std::nullopt;
            if (length == 0) {
            } else if (type == 0x6D) {
                double v = 0;
                if (length == 8)
                    std::memcpy(&v, body.data() + at, 8);
                else {
                    float f = 0;
                    std::memcpy(&f, body.data() + at, 4);
                    v = f;
                }
                // 17 significant digits are enough to get the same double back from the text.
                text = QString::number(v, 'g', 17).toStdString();
            } else {
                std::int64_t v = 0;
                for (std::size_t i = 0; i < length; ++i)
                    v |= std::int64_t(std::uint8_t(body[at + i])) << (8 * i);
                // Extends the sign of shorter numbers. The bytes FE FF give 65534, whose bit 15 is
                // set, and subtracting 65536 makes it -2. Eight bytes fill the number already, and
                // a shift by 64 would be undefined.
                if (length < 8 && (v >> (8 * length - 1)) & 1)
                    v -= std::int64_t(1) << (8 * length);
                text = std::to_string(v);
            }
            at += length;
            break;
        }
        case 0xE7: case 0xEF: case 0xA7: case 0xAF: { // NVARCHAR, NCHAR, VARCHAR, CHAR
            if (!need(2 + 5 + 2))
                return std::nullopt;
            // A largest size of 0xFFFF marks a value sent in chunks: a total of eight bytes, all
            // ones for NULL, then chunks with their lengths until one of length zero. Other values
            // have a two-byte length, with 0xFFFF for NULL.
            const bool plp = le16(body, at) == 0xFFFF;
            at += 2 + 5;
            std::string bytes;
            if (plp) {
                if (!need(8))
                    return std::nullopt;
                const bool isNull = le32(body, at) == 0xFFFFFFFF && le32(body, at + 4) == 0xFFFFFFFF;
                at += 8;
                if (!isNull) {
                    for (;;) {
                        if (!need(4))
                            return std::nullopt;
                        const std::size_t chunk = le32(body, at);
                        at += 4;
                        if (chunk == 0)
                            break;
                        if (!need(chunk) || bytes.size() + chunk > MaxMessage)
                            return std::nullopt;
                        bytes += body.substr(at, chunk);
                        at += chunk;
                    }
                    text = type == 0xE7 || type == 0xEF ? fromUtf16(bytes) : bytes;
                }
            } else {
                const std::size_t length = le16(body, at);
                at += 2;
                if (length != 0xFFFF) {
                    if (!need(length))
                        return std::nullopt;
                    bytes = body.substr(at, length);
                    at += length;
                    text = type == 0xE7 || type == 0xEF ? fromUtf16(bytes) : bytes;
                }
            }
            break;
        }
        case 0x63: case 0x23: { // NTEXT, TEXT
            if (!need(4 + 5 + 1))
                return std::nullopt;
            at += 4 + 5;
            // table name parts for the older large types: none in a parameter
            if (!need(4))
                return std::nullopt;
            const std::size_t length = le32(body, at);
            at += 4;
            if (length != 0xFFFFFFFF) {
                if (!need(length))
                    return std::nullopt;
                text = type == 0x63 ? fromUtf16(body.substr(at, length)) : body.substr(at, length);
                at += length;
            }
            break;
        }
        default: return std::nullopt;
        }
        // The first parameter is the statement and the second the declarations of its parameters,
        // which are not needed because the values carry their types. The bound values start at the
        // third. A NULL is passed on as the text NULL.
        if (index == 0)
            call.text = tdsNormalized(text.value_or(""));
        else if (index > 1)
            call.parameters.emplace_back(name, text.value_or("NULL"));
        ++index;
    }
    return call;
}

// Where the statement starts after the headers of a batch or call.
std::size_t afterHeaders(const std::string &body)
{
    // The total counts its own four bytes, so headers of 22 bytes put the statement at 22. Without
    // headers these bytes are text: "SE" in UTF-16 reads as 4522067, more than a short body holds,
    // and the statement is taken from 0.
    const std::uint32_t total = le32(body, 0);
    return total >= 4 && total <= body.size() ? total : 0;
}

} // namespace

// Runs one connection from its first packet to its end. Returning ends the session, which is the
// response to a message out of turn or a failed read.
void TdsStandIn::answer(int client)
{
    Session session;
    session.socket = client;
    session.stop = &m_stop;
    // Slows the pre-login, the handshake and the login reply when asked for; it is cleared once
    // the client has signed in.
    session.drip = m_dripLogin;
    std::uint8_t type = 0;
    std::string body;
    if (!session.message(type, body) || type != PreLogin)
        return;
    // The client's encryption wish: the option whose token is 1.
    std::uint8_t wish = 2;
    // Entries are five bytes, a token and then offset and length, both big-endian unlike the
    // numbers in the login record. The offset counts from the start of the body. A client that
    // sends no such entry is treated as unable to encrypt.
    for (std::size_t at = 0; at + 5 <= body.size() && std::uint8_t(body[at]) != 0xFF; at += 5) {
        const std::size_t offset = std::size_t(std::uint8_t(body[at + 1])) << 8 | std::uint8_t(body[at + 2]);
        if (body[at] == 1 && offset < body.size())
            wish = std::uint8_t(body[offset]);
    }
    // Stored before either side can refuse, so a test can see the wish even when the connection
    // goes no further.
    m_clientEncryption = wish;
    TdsEncryption mode;
    std::string certificate, key;
    {
        std::lock_guard locker(m_lock);
        mode = m_encryption;
        certificate = m_certificate;
        key = m_key;
    }
    const bool encrypt = mode == TdsEncryption::Required;
    if (!session.reply(preLoginReply(encrypt ? 3 : 2)))
        return;
    if (!encrypt && (wish == 3)) // the client insists on what the server cannot do
        return;
    if (encrypt) {
        if (wish == 2)
            return; // the server insists on what the client cannot do
        session.tls = std::make_unique<Tls>();
        Tls &tls = *session.tls;
        tls.context = SSL_CTX_new(TLS_server_method());
        // In a full TLS 1.2 handshake the server's Finished message is the last one, so it leaves
        // in a pre-login packet before the loop below ends, and both sides stop wrapping at the
        // same point. In TLS 1.3 the client would finish first.
        SSL_CTX_set_max_proto_version(tls.context, TLS1_2_VERSION);
        SSL_CTX_set_options(tls.context, SSL_OP_NO_TICKET);
        const bool loaded =
            certificate.empty()
                ? useSelfSigned(tls.context)
                : SSL_CTX_use_certificate_chain_file(tls.context, certificate.c_str()) == 1 &&
                      SSL_CTX_use_PrivateKey_file(tls.context, key.c_str(), SSL_FILETYPE_PEM) == 1;
        if (!loaded)
            return;
        tls.ssl = SSL_new(tls.context);
        tls.in = BIO_new(BIO_s_mem());
        tls.out = BIO_new(BIO_s_mem());
        // The SSL object now owns both BIOs and frees them with itself; the pointers in tls are
        // only for feeding and draining.
        SSL_set_bio(tls.ssl, tls.in, tls.out);
        SSL_set_accept_state(tls.ssl);
        while (!SSL_is_init_finished(tls.ssl)) {
            if (!session.message(type, body) || type != PreLogin)
                return;
            BIO_write(tls.in, body.data(), int(body.size()));
            const int rc = SSL_do_handshake(tls.ssl);
            // WANT_READ is normal here: the handshake needs the client's next packet. On a real
            // failure the drain still sends the TLS alert, so the client learns why.
            if (rc <= 0 && SSL_get_error(tls.ssl, rc) != SSL_ERROR_WANT_READ) {
                session.drainTls(true);
                return;
            }
            if (!session.drainTls(true))
                return;
        }
        // Set only after the loop, because message() reads through read(), which would try to
        // decrypt the handshake's packets if it were set sooner.
        session.encrypted = true;
    }
    if (!session.message(type, body) || type != Login7 || !login(session, body))
        return;
    session.drip = false;
    while (!m_stop) {
        // The short wait lets an idle session notice m_stop within about 50 ms. Once a message has
        // begun, message() uses its own longer waits.
        pollfd waiting{client, POLLIN, 0};
        if (session.plain.empty() && ::poll(&waiting, 1, 50) <= 0)
            continue;
        if (!session.message(type, body))
            return;
        // An attention can arrive when the reply it was meant to stop has already been sent. The
        // client still waits for the acknowledgement, so one is sent even with nothing to cancel.
        if (type == Attention) {
            ++m_attentions;
            Writer w;
            done(w, DoneToken, DoneAttention);
            session.reply(w.bytes);
            continue;
        }
        const std::size_t start = afterHeaders(body);
        if (type == TransactionManager) {
            // Begin (5), commit (7) or roll back (8) a transaction: recorded
            // as a statement of that name, and done.
            const std::uint16_t request = le16(body, start);
            const char *name = request == 5 ? "BEGIN TRANSACTION" : request == 7 ? "COMMIT" : request == 8 ? "ROLLBACK"
                                                                                                     : "TRANSACTION";
            {
                std::lock_guard locker(m_lock);
                // Recorded directly and not through run(), so the statement log is not called and
                // prepared answers do not apply to transaction requests.
                m_received.push_back({name, false, {}});
            }
            Writer w;
            done(w, DoneToken, 0);
            session.reply(w.bytes);
            continue;
        }
        if (type == SqlBatch) {
            run(session, TdsReceived{tdsNormalized(fromUtf16(body.substr(start))), false, {}});
        } else if (type == RpcCall) {
            if (std::optional<TdsReceived> call = executeSqlCall(body, start)) {
                run(session, *call);
            } else {
                // A call that cannot be read gets an error in the form of a procedure's reply, and
                // the session goes on. Message types not handled here end it.
                Writer w;
                message(w, ErrorToken, 2812, 16, "The stand-in answers only sp_executesql calls.");
                w.u8(ReturnStatus);
                w.u32(0);
                done(w, DoneProc, DoneError);
                session.reply(w.bytes);
            }
        } else {
            return;
        }
    }
}

} // namespace zelmora_test
