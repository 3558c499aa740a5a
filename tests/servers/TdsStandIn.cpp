#include "TdsStandIn.h"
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

namespace {

// Packet types of the protocol.
enum : std::uint8_t {
    SqlBatch = 0x01,
    RpcCall = 0x03,
    Reply = 0x04,
    Attention = 0x06,
    TransactionManager = 0x0E,
    Login7 = 0x10,
    Sspi = 0x11,
    PreLogin = 0x12,
};

// Tokens of a reply.
enum : std::uint8_t {
    ReturnStatus = 0x79,
    ColMetadata = 0x81,
    ErrorToken = 0xAA,
    InfoToken = 0xAB,
    LoginAck = 0xAD,
    RowToken = 0xD1,
    NbcRowToken = 0xD2,
    EnvChange = 0xE3,
    SspiToken = 0xED,
    DoneToken = 0xFD,
    DoneProc = 0xFE,
    DoneInProc = 0xFF,
};

enum : std::uint16_t { DoneMore = 0x01, DoneError = 0x02, DoneCount = 0x10, DoneAttention = 0x20 };

// The largest packet and message the stand-in reads: a client that claims
// more is dropped.
constexpr std::size_t MaxPacket = 32768;
constexpr std::size_t MaxMessage = 16 * 1024 * 1024;

const std::uint8_t Collation[5] = {0x09, 0x04, 0xD0, 0x00, 0x34};

struct Writer {
    std::string bytes;
    void u8(std::uint8_t v) { bytes += char(v); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void u64(std::uint64_t v)
    {
        u32(std::uint32_t(v));
        u32(std::uint32_t(v >> 32));
    }
    void raw(const std::string &v) { bytes += v; }
    void raw(const void *data, std::size_t size) { bytes.append(static_cast<const char *>(data), size); }
};

std::string utf16(const std::string &utf8)
{
    std::string out;
    const std::u16string wide = QString::fromStdString(utf8).toStdU16String();
    for (const char16_t c : wide) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

std::string fromUtf16(const std::string &bytes)
{
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide += char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
    return QString::fromStdU16String(wide).toStdString();
}

void bVarchar(Writer &w, const std::string &utf8)
{
    const std::string wide = utf16(utf8);
    w.u8(std::uint8_t(wide.size() / 2));
    w.raw(wide);
}

void usVarchar(Writer &w, const std::string &utf8)
{
    const std::string wide = utf16(utf8);
    w.u16(std::uint16_t(wide.size() / 2));
    w.raw(wide);
}

void done(Writer &w, std::uint8_t token, std::uint16_t status, std::uint64_t count = 0)
{
    w.u8(token);
    w.u16(status);
    w.u16(0xC1); // SELECT
    w.u64(count);
}

void message(Writer &w, std::uint8_t token, int number, int severity, const std::string &text)
{
    Writer body;
    body.u32(std::uint32_t(number));
    body.u8(1);
    body.u8(std::uint8_t(severity));
    usVarchar(body, text);
    bVarchar(body, "standin");
    bVarchar(body, "");
    body.u32(1);
    w.u8(token);
    w.u16(std::uint16_t(body.bytes.size()));
    w.raw(body.bytes);
}

// ---- Values

// Days from 0001-01-01 to the civil date.
std::int64_t daysFromCivil(int y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t fromEpoch = std::int64_t(era) * 146097 + std::int64_t(doe) - 719468; // 1970-01-01
    return fromEpoch + 719162;                                                             // 0001-01-01
}

struct Moment {
    std::int64_t days = 0;
    std::int64_t ticks = 0; // 100 ns units since midnight
    int offsetMinutes = 0;
};

// "yyyy-mm-dd", "hh:mm:ss[.fffffff]", or both with a space, and an offset.
Moment parseMoment(const std::string &text)
{
    Moment m;
    std::string rest = text;
    if (rest.size() >= 10 && rest[4] == '-') {
        m.days = daysFromCivil(std::stoi(rest.substr(0, 4)), unsigned(std::stoi(rest.substr(5, 2))),
                               unsigned(std::stoi(rest.substr(8, 2))));
        rest = rest.size() > 11 ? rest.substr(11) : std::string();
    }
    if (rest.size() >= 8 && rest[2] == ':') {
        m.ticks = (std::stoll(rest.substr(0, 2)) * 3600 + std::stoll(rest.substr(3, 2)) * 60 +
                   std::stoll(rest.substr(6, 2))) *
                  10000000;
        std::size_t at = 8;
        if (at < rest.size() && rest[at] == '.') {
            std::string fraction;
            for (++at; at < rest.size() && std::isdigit(static_cast<unsigned char>(rest[at])); ++at)
                fraction += rest[at];
            fraction.resize(7, '0');
            m.ticks += std::stoll(fraction.substr(0, 7));
        }
        while (at < rest.size() && rest[at] == ' ')
            ++at;
        if (at + 6 <= rest.size() && (rest[at] == '+' || rest[at] == '-')) {
            const int minutes = std::stoi(rest.substr(at + 1, 2)) * 60 + std::stoi(rest.substr(at + 4, 2));
            m.offsetMinutes = rest[at] == '-' ? -minutes : minutes;
        }
    }
    return m;
}

int timeLength(int scale) { return scale <= 2 ? 3 : scale <= 4 ? 4 : 5; }

void timeBytes(Writer &w, std::int64_t ticks, int scale)
{
    std::int64_t units = ticks;
    for (int s = 7; s > scale; --s)
        units /= 10;
    for (int i = 0; i < timeLength(scale); ++i)
        w.u8(std::uint8_t(units >> (8 * i)));
}

void dateBytes(Writer &w, std::int64_t days)
{
    for (int i = 0; i < 3; ++i)
        w.u8(std::uint8_t(days >> (8 * i)));
}

// A decimal text as its unscaled integer at scale.
__int128 scaled(const std::string &text, int scale)
{
    bool negative = false;
    __int128 value = 0;
    int decimals = -1;
    for (const char c : text) {
        if (c == '-')
            negative = true;
        else if (c == '.')
            decimals = 0;
        else if (std::isdigit(static_cast<unsigned char>(c)) && decimals < scale) {
            value = value * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        }
    }
    for (int d = std::max(decimals, 0); d < scale; ++d)
        value *= 10;
    return negative ? -value : value;
}

std::string hexBytes(const std::string &text)
{
    std::string out;
    const std::size_t from = text.rfind("0x", 0) == 0 ? 2 : 0;
    for (std::size_t i = from; i + 1 < text.size(); i += 2)
        out += char(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

std::string guidBytes(const std::string &text)
{
    std::string hex;
    for (const char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex += c;
    std::string bytes = hexBytes(hex);
    if (bytes.size() != 16)
        return std::string(16, '\0');
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
    return bytes;
}

bool isMax(const TdsColumn &c) { return c.length < 0; }

int decimalLength(int precision) { return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17; }

void typeInfo(Writer &w, const TdsColumn &c)
{
    const std::string &t = c.type;
    const auto sized = [&](std::uint8_t type, std::uint8_t length) {
        w.u8(type);
        w.u8(length);
    };
    if (t == "bit")
        sized(0x68, 1);
    else if (t == "tinyint")
        sized(0x26, 1);
    else if (t == "smallint")
        sized(0x26, 2);
    else if (t == "int")
        sized(0x26, 4);
    else if (t == "bigint")
        sized(0x26, 8);
    else if (t == "float")
        sized(0x6D, 8);
    else if (t == "real")
        sized(0x6D, 4);
    else if (t == "money")
        sized(0x6E, 8);
    else if (t == "uniqueidentifier")
        sized(0x24, 16);
    else if (t == "decimal") {
        sized(0x6A, std::uint8_t(decimalLength(c.precision)));
        w.u8(std::uint8_t(c.precision));
        w.u8(std::uint8_t(c.scale));
    } else if (t == "date")
        w.u8(0x28);
    else if (t == "time" || t == "datetime2" || t == "datetimeoffset") {
        w.u8(t == "time" ? 0x29 : t == "datetime2" ? 0x2A : 0x2B);
        w.u8(std::uint8_t(c.scale));
    } else if (t == "char" || t == "varchar" || t == "nchar" || t == "nvarchar") {
        const bool wide = t[0] == 'n';
        w.u8(t == "char" ? 0xAF : t == "varchar" ? 0xA7 : t == "nchar" ? 0xEF : 0xE7);
        w.u16(isMax(c) ? 0xFFFF : std::uint16_t(c.length * (wide ? 2 : 1)));
        w.raw(Collation, sizeof Collation);
    } else if (t == "binary" || t == "varbinary") {
        w.u8(t == "binary" ? 0xAD : 0xA5);
        w.u16(isMax(c) ? 0xFFFF : std::uint16_t(c.length));
    } else {
        sized(0xE7, 0); // unknown types show as empty text
    }
}

// The bytes of a value that is not NULL, with its length prefix.
void value(Writer &w, const TdsColumn &c, const std::string &text)
{
    const std::string &t = c.type;
    const auto integer = [&](int size) {
        w.u8(std::uint8_t(size));
        const std::int64_t v = std::stoll(text);
        for (int i = 0; i < size; ++i)
            w.u8(std::uint8_t(std::uint64_t(v) >> (8 * i)));
    };
    if (t == "bit")
        integer(1);
    else if (t == "tinyint")
        integer(1);
    else if (t == "smallint")
        integer(2);
    else if (t == "int")
        integer(4);
    else if (t == "bigint")
        integer(8);
    else if (t == "float") {
        const double v = std::stod(text);
        w.u8(8);
        w.raw(&v, 8);
    } else if (t == "real") {
        const float v = std::stof(text);
        w.u8(4);
        w.raw(&v, 4);
    } else if (t == "money") {
        const std::int64_t v = std::int64_t(scaled(text, 4));
        w.u8(8);
        w.u32(std::uint32_t(std::uint64_t(v) >> 32));
        w.u32(std::uint32_t(v));
    } else if (t == "uniqueidentifier") {
        w.u8(16);
        w.raw(guidBytes(text));
    } else if (t == "decimal") {
        const __int128 v = scaled(text, c.scale);
        const int length = decimalLength(c.precision);
        w.u8(std::uint8_t(length));
        w.u8(v < 0 ? 0 : 1);
        const unsigned __int128 magnitude = v < 0 ? -v : v;
        for (int i = 0; i < length - 1; ++i)
            w.u8(std::uint8_t(magnitude >> (8 * i)));
    } else if (t == "date") {
        w.u8(3);
        dateBytes(w, parseMoment(text).days);
    } else if (t == "time") {
        w.u8(std::uint8_t(timeLength(c.scale)));
        timeBytes(w, parseMoment(text).ticks, c.scale);
    } else if (t == "datetime2" || t == "datetimeoffset") {
        Moment m = parseMoment(text);
        const bool offset = t == "datetimeoffset";
        if (offset) { // stored in UTC
            m.ticks -= std::int64_t(m.offsetMinutes) * 60 * 10000000;
            while (m.ticks < 0) {
                m.ticks += 864000000000LL;
                --m.days;
            }
            while (m.ticks >= 864000000000LL) {
                m.ticks -= 864000000000LL;
                ++m.days;
            }
        }
        w.u8(std::uint8_t(timeLength(c.scale) + 3 + (offset ? 2 : 0)));
        timeBytes(w, m.ticks, c.scale);
        dateBytes(w, m.days);
        if (offset)
            w.u16(std::uint16_t(std::int16_t(m.offsetMinutes)));
    } else {
        const bool binary = t == "binary" || t == "varbinary";
        std::string bytes = binary ? hexBytes(text) : t[0] == 'n' ? utf16(text) : text;
        if (t == "char" || t == "nchar" || t == "binary") { // fixed width: padded
            const std::size_t width = std::size_t(c.length) * (t == "nchar" ? 2 : 1);
            while (bytes.size() < width)
                bytes += t == "nchar" ? std::string(" \0", 2) : std::string(binary ? "\0" : " ", 1);
        }
        if (isMax(c)) {
            w.u64(bytes.size());
            // Partly-length-prefixed: chunks, then an empty one.
            for (std::size_t at = 0; at < bytes.size(); at += 1000) {
                const std::string chunk = bytes.substr(at, 1000);
                w.u32(std::uint32_t(chunk.size()));
                w.raw(chunk);
            }
            w.u32(0);
        } else {
            w.u16(std::uint16_t(bytes.size()));
            w.raw(bytes);
        }
    }
}

void resultTokens(Writer &w, const TdsResult &result, bool inProc)
{
    w.u8(ColMetadata);
    w.u16(std::uint16_t(result.columns.size()));
    for (const TdsColumn &c : result.columns) {
        w.u32(0);      // user type
        w.u16(0x0009); // nullable, updatable unknown
        typeInfo(w, c);
        bVarchar(w, c.name);
    }
    for (const auto &row : result.rows) {
        const bool anyNull = std::any_of(row.begin(), row.end(), [](const auto &v) { return !v; });
        if (anyNull) {
            // A row with NULLs comes with its null bitmap, the NULLs left out.
            w.u8(NbcRowToken);
            std::string bitmap((result.columns.size() + 7) / 8, '\0');
            for (std::size_t i = 0; i < row.size(); ++i)
                if (!row[i])
                    bitmap[i / 8] = char(bitmap[i / 8] | (1 << (i % 8)));
            w.raw(bitmap);
            for (std::size_t i = 0; i < row.size() && i < result.columns.size(); ++i)
                if (row[i])
                    value(w, result.columns[i], *row[i]);
        } else {
            w.u8(RowToken);
            for (std::size_t i = 0; i < row.size() && i < result.columns.size(); ++i)
                value(w, result.columns[i], *row[i]);
        }
    }
    done(w, inProc ? DoneInProc : DoneToken, DoneMore | DoneCount, result.rows.size());
}

// ---- NTLM

// MD4, which the NT hash is made with (OpenSSL keeps it among its legacy
// algorithms, which are not loaded by default).
std::string md4(const std::string &message)
{
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::string m = message;
    const std::uint64_t bits = std::uint64_t(message.size()) * 8;
    m += char(0x80);
    while (m.size() % 64 != 56)
        m += '\0';
    for (int i = 0; i < 8; ++i)
        m += char(bits >> (8 * i));
    const auto rotl = [](std::uint32_t x, int s) { return (x << s) | (x >> (32 - s)); };
    for (std::size_t block = 0; block < m.size(); block += 64) {
        std::uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = std::uint32_t(std::uint8_t(m[block + 4 * i])) | std::uint32_t(std::uint8_t(m[block + 4 * i + 1])) << 8 |
                   std::uint32_t(std::uint8_t(m[block + 4 * i + 2])) << 16 |
                   std::uint32_t(std::uint8_t(m[block + 4 * i + 3])) << 24;
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        const auto f = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); };
        const auto g = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (x & z) | (y & z); };
        const auto hh = [](std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; };
        const int s1[4] = {3, 7, 11, 19}, s2[4] = {3, 5, 9, 13}, s3[4] = {3, 9, 11, 15};
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t t = rotl(a + f(b, c, d) + x[i], s1[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        const int order2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t t = rotl(a + g(b, c, d) + x[order2[i]] + 0x5a827999, s2[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        const int order3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t t = rotl(a + hh(b, c, d) + x[order3[i]] + 0x6ed9eba1, s3[i % 4]);
            a = d, d = c, c = b, b = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d;
    }
    std::string out;
    for (const std::uint32_t v : h)
        for (int i = 0; i < 4; ++i)
            out += char(v >> (8 * i));
    return out;
}

std::string hmacMd5(const std::string &key, const std::string &data)
{
    unsigned char out[16];
    unsigned int length = 0;
    HMAC(EVP_md5(), key.data(), int(key.size()), reinterpret_cast<const unsigned char *>(data.data()), data.size(),
         out, &length);
    return std::string(reinterpret_cast<char *>(out), length);
}

std::string upperAscii(std::string text)
{
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The field (length, space, offset) of an NTLM message at offset, read
// within bounds; empty when it points outside.
std::string ntlmField(const std::string &message, std::size_t at)
{
    if (at + 8 > message.size())
        return {};
    const std::size_t length = std::uint8_t(message[at]) | std::uint8_t(message[at + 1]) << 8;
    const std::size_t offset = std::uint8_t(message[at + 4]) | std::uint8_t(message[at + 5]) << 8 |
                               std::uint8_t(message[at + 6]) << 16 | std::size_t(std::uint8_t(message[at + 7])) << 24;
    if (offset > message.size() || length > message.size() - offset)
        return {};
    return message.substr(offset, length);
}

std::string ntlmChallenge(const std::string &serverChallenge)
{
    Writer w;
    w.raw("NTLMSSP\0", 8);
    w.u32(2);
    const std::string target = utf16("STANDIN");
    w.u16(std::uint16_t(target.size()));
    w.u16(std::uint16_t(target.size()));
    w.u32(56);
    w.u32(0x00028233); // unicode, NTLM, always sign, target type domain, extended session security
    w.raw(serverChallenge);
    w.u64(0);
    // Target information: the domain's name, then the end.
    Writer info;
    info.u16(2);
    info.u16(std::uint16_t(target.size()));
    info.raw(target);
    info.u16(0);
    info.u16(0);
    w.u16(std::uint16_t(info.bytes.size()));
    w.u16(std::uint16_t(info.bytes.size()));
    w.u32(std::uint32_t(56 + target.size()));
    w.u64(0); // version
    w.raw(target);
    w.raw(info.bytes);
    return w.bytes;
}

// ---- TLS

struct Tls {
    SSL_CTX *context = nullptr;
    SSL *ssl = nullptr;
    BIO *in = nullptr;  // what came from the client, for OpenSSL to read
    BIO *out = nullptr; // what OpenSSL wrote, for the client
    ~Tls()
    {
        if (ssl)
            SSL_free(ssl); // frees the BIOs too
        if (context)
            SSL_CTX_free(context);
    }
};

// A self-signed certificate for "localhost", made for the session when
// the test gave no files.
bool useSelfSigned(SSL_CTX *context)
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    X509 *certificate = X509_new();
    if (!key || !certificate)
        return false;
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME *name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1,
                               -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    const bool ok = SSL_CTX_use_certificate(context, certificate) == 1 && SSL_CTX_use_PrivateKey(context, key) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

} // namespace

std::string tdsNormalized(const std::string &text)
{
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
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
    std::string plain;      // decrypted bytes not read yet
    std::string user, database;
    std::string serverChallenge;
    std::string pendingUser; // a Windows login waiting for its NTLM answer
    std::size_t packetSize = 4096;
    std::uint8_t lastType = 0;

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
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t sent = ::send(socket, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            at += std::size_t(sent);
        }
        return true;
    }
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
        w.u8(std::uint8_t((bytes.size() + 8) >> 8));
        w.u8(std::uint8_t(bytes.size() + 8));
        w.u32(0);
        w.raw(bytes);
        return writeRaw(w.bytes);
    }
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
            if (length < 8 || length > MaxPacket || body.size() + length > MaxMessage)
                return false;
            std::string part(length - 8, '\0');
            if (!read(part.data(), part.size()))
                return false;
            type = header[0];
            body += part;
            if (header[1] & 0x01)
                return true;
        }
    }
    bool reply(const std::string &tokens)
    {
        std::string out;
        const std::size_t room = packetSize - 8;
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
        if (plain.empty() && ::poll(&waiting, 1, milliseconds) <= 0)
            return false;
        std::uint8_t type = 0;
        std::string body;
        return message(type, body) && type == Attention;
    }
};

TdsStandIn::TdsStandIn(std::string version, int port) : m_version(std::move(version)), m_port(port)
{
    m_listener = openLoopbackListener(m_port);
    if (m_listener >= 0)
        m_thread = std::thread([this] { serve(); });
}

TdsStandIn::~TdsStandIn()
{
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
    const std::string key = statement.rfind('~', 0) == 0 ? statement : tdsNormalized(statement);
    for (auto &[known, kept] : m_answers)
        if (known == key) {
            kept = std::move(answer);
            return;
        }
    m_answers.emplace_back(key, std::move(answer));
}

void TdsStandIn::setEncryption(TdsEncryption mode, std::string certificateFile, std::string keyFile)
{
    std::lock_guard locker(m_lock);
    m_encryption = mode;
    m_certificate = std::move(certificateFile);
    m_key = std::move(keyFile);
}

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
        answer.errorNumber = answer.errorMessage.empty() ? 0 : item.value("number").toInt(50000);
        answer.info = item.value("info").toString().toStdString();
        for (const QJsonValue &set : item.value("results").toArray()) {
            TdsResult result;
            for (const QJsonValue &column : set.toObject().value("columns").toArray()) {
                const QJsonObject c = column.toObject();
                result.columns.push_back({c.value("name").toString().toStdString(),
                                          c.value("type").toString().toStdString(), c.value("length").toInt(0),
                                          c.value("precision").toInt(18), c.value("scale").toInt(0)});
            }
            for (const QJsonValue &row : set.toObject().value("rows").toArray()) {
                std::vector<std::optional<std::string>> values;
                for (const QJsonValue &v : row.toArray()) {
                    if (v.isNull())
                        values.emplace_back(std::nullopt);
                    else if (v.isDouble())
                        values.emplace_back(QString::number(v.toDouble(), 'g', 17).toStdString());
                    else if (v.isBool())
                        values.emplace_back(v.toBool() ? "1" : "0");
                    else
                        values.emplace_back(v.toString().toStdString());
                }
                result.rows.push_back(std::move(values));
            }
            answer.results.push_back(std::move(result));
        }
        setAnswer(item.value("sql").toString().toStdString(), std::move(answer));
    }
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

std::uint16_t le16(const std::string &b, std::size_t at)
{
    return at + 2 <= b.size() ? std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8) : 0;
}

std::uint32_t le32(const std::string &b, std::size_t at) { return le16(b, at) | std::uint32_t(le16(b, at + 2)) << 16; }

// A text field of the login record (offset and length in characters).
std::string loginText(const std::string &body, std::size_t field, bool password = false)
{
    const std::size_t offset = le16(body, field), length = std::size_t(le16(body, field + 2)) * 2;
    if (offset > body.size() || length > body.size() - offset)
        return {};
    std::string bytes = body.substr(offset, length);
    if (password)
        for (char &c : bytes) {
            const std::uint8_t b = std::uint8_t(c) ^ 0xA5;
            c = char(std::uint8_t(b << 4 | b >> 4));
        }
    return fromUtf16(bytes);
}

std::string preLoginReply(std::uint8_t encryption)
{
    // Options: version, encryption, instance, thread id, MARS; then the data.
    Writer w;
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

bool TdsStandIn::login(Session &session, const std::string &body)
{
    Writer w;
    if (body.size() < 94)
        return false;
    const std::uint32_t packetSize = le32(body, 8);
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
        logins = m_logins;
        databases = m_databases;
    }
    bool accepted = false;
    if (integrated) {
        // NTLM: the negotiation came in the login's SSPI field; the answer to
        // the challenge comes in an SSPI packet of its own.
        const std::size_t offset = le16(body, 78), length = le16(body, 80);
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
        w.bytes.clear();
        for (const auto &[known, secret] : logins) {
            if (upperAscii(known) != upperAscii(user) || ntResponse.size() <= 16)
                continue;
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
    if (database.empty())
        database = databases.empty() ? "master" : databases.front();
    if (std::find(databases.begin(), databases.end(), database) == databases.end()) {
        message(w, ErrorToken, 4060, 11,
                "Cannot open database \"" + database + "\" requested by the login. The login failed.");
        done(w, DoneToken, DoneError);
        session.reply(w.bytes);
        return false;
    }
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

void TdsStandIn::run(Session &session, const TdsReceived &statement)
{
    std::function<void(const TdsReceived &)> log;
    {
        std::lock_guard locker(m_lock);
        m_received.push_back(statement);
        log = m_log;
    }
    if (log)
        log(statement);
    const std::string &text = statement.text;
    Writer w;
    const bool rpc = statement.rpc;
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
    const std::string upper = upperAscii(text);
    if (!answer && (upper.rfind("SET ", 0) == 0 || upper.rfind("IF @@TRANCOUNT", 0) == 0)) {
        finish(0, 0);
        session.reply(w.bytes);
        return;
    }
    if (!answer && upper.rfind("USE ", 0) == 0) {
        std::string name = text.substr(4);
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '[' || c == ']' || c == ';'; }),
                   name.end());
        Writer e;
        e.u8(1);
        bVarchar(e, name);
        bVarchar(e, session.database);
        w.u8(EnvChange);
        w.u16(std::uint16_t(e.bytes.size()));
        w.raw(e.bytes);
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
        return;
    }
    if (!answer->info.empty())
        message(w, InfoToken, 50000, 0, answer->info);
    if (answer->errorNumber) {
        message(w, ErrorToken, answer->errorNumber, 16, answer->errorMessage);
        finish(DoneError, 0);
        session.reply(w.bytes);
        return;
    }
    using Spoil = TdsAnswer::Spoil;
    if (answer->spoil == Spoil::Garbage || answer->spoil == Spoil::HugeColumnCount ||
        answer->spoil == Spoil::ValuePastItsEnd) {
        if (answer->spoil == Spoil::Garbage) {
            w.raw(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
        } else if (answer->spoil == Spoil::HugeColumnCount) {
            w.u8(ColMetadata);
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
        session.reply(w.bytes.substr(0, w.bytes.size() / 2));
        ::shutdown(session.socket, SHUT_RDWR);
        return;
    }
    if (answer->rowsChanged >= 0)
        finish(DoneCount, std::uint64_t(answer->rowsChanged));
    else
        finish(0, 0);
    session.reply(w.bytes);
}

namespace {

// The statement and bound values of an sp_executesql call; nullopt for any
// other call or a value of a type the stand-in does not read.
std::optional<TdsReceived> executeSqlCall(const std::string &body, std::size_t at)
{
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
                text = QString::number(v, 'g', 17).toStdString();
            } else {
                std::int64_t v = 0;
                for (std::size_t i = 0; i < length; ++i)
                    v |= std::int64_t(std::uint8_t(body[at + i])) << (8 * i);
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
    const std::uint32_t total = le32(body, 0);
    return total >= 4 && total <= body.size() ? total : 0;
}

} // namespace

void TdsStandIn::answer(int client)
{
    Session session;
    session.socket = client;
    std::uint8_t type = 0;
    std::string body;
    if (!session.message(type, body) || type != PreLogin)
        return;
    // The client's encryption wish: the option whose token is 1.
    std::uint8_t wish = 2;
    for (std::size_t at = 0; at + 5 <= body.size() && std::uint8_t(body[at]) != 0xFF; at += 5) {
        const std::size_t offset = std::size_t(std::uint8_t(body[at + 1])) << 8 | std::uint8_t(body[at + 2]);
        if (body[at] == 1 && offset < body.size())
            wish = std::uint8_t(body[offset]);
    }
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
        SSL_set_bio(tls.ssl, tls.in, tls.out);
        SSL_set_accept_state(tls.ssl);
        while (!SSL_is_init_finished(tls.ssl)) {
            if (!session.message(type, body) || type != PreLogin)
                return;
            BIO_write(tls.in, body.data(), int(body.size()));
            const int rc = SSL_do_handshake(tls.ssl);
            if (rc <= 0 && SSL_get_error(tls.ssl, rc) != SSL_ERROR_WANT_READ) {
                session.drainTls(true);
                return;
            }
            if (!session.drainTls(true))
                return;
        }
        session.encrypted = true;
    }
    if (!session.message(type, body) || type != Login7 || !login(session, body))
        return;
    while (!m_stop) {
        pollfd waiting{client, POLLIN, 0};
        if (session.plain.empty() && ::poll(&waiting, 1, 50) <= 0)
            continue;
        if (!session.message(type, body))
            return;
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
