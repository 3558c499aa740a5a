// The text services through the real libkor: JSON beautifying, escaping,
// identifier quoting by database system and the string encryption that goes
// through the program's registered cipher. A few tests put a recording
// stand-in in front of an entry to see the exact bytes that reach it.
#include "CCZelmora.h"
#include "LibkorTestSupport.h"
#include "libkor.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace libkorInterface;

namespace {

using TextServicesTest = LibkorFacadeTest;

// Expects the test's string literals to be UTF-8, so the sources must be compiled with UTF-8 as
// the execution character set for the accented letters to match.
QString fromUtf8(const char *text) { return QString::fromUtf8(text); }

// ---- What reaches the entry -------------------------------------------------

struct TextReceived {
    int calls = 0;
    const char *address = nullptr;
    std::string bytes;
    // Starts at -1 so that a received count of 0, which the empty texts must give, cannot be
    // confused with an entry that was not called.
    std::int64_t count = -1;
    std::uint32_t connType = 0;
};
TextReceived received;
// Filled by the tests before they swap the entry, and nil until then. The recording functions
// forward through these, because the entry in kor points back at them while the swap is in place.
kor::escapeStr_t realEscapeStr = nullptr;
kor::encryptStr_t realEncryptStr = nullptr;

void recordingEscapeStr(void *context, const char *text, std::int64_t count, std::uint32_t connType, char **out)
{
    ++received.calls;
    received.address = text;
    // Copies by count, so a zero byte inside the text is recorded and the two overloads can be
    // compared byte for byte.
    received.bytes.assign(text, std::size_t(count));
    received.count = count;
    received.connType = connType;
    realEscapeStr(context, text, count, connType, out);
}

void recordingEncryptStr(void *context, const char *plain, char **out)
{
    ++received.calls;
    // This entry has no count argument, so the text ends at its first zero byte.
    received.bytes = plain;
    realEncryptStr(context, plain, out);
}

TEST_F(TextServicesTest, EscapeStrHandsBothOverloadsTheSameCountedBytes)
{
    // Has to come before the swap. Afterwards kor::escapeStr is the recording function, which
    // would then forward to itself without end.
    realEscapeStr = kor::escapeStr;
    EntrySwap<kor::escapeStr_t> swap(kor::escapeStr, recordingEscapeStr);

    // Empty: the address of a zero byte and a count of 0.
    received = {};
    EXPECT_EQ(facade.escapeStr(QString(), ccPGSQL), QString());
    ASSERT_NE(received.address, nullptr);
    EXPECT_EQ(*received.address, '\0');
    EXPECT_EQ(received.count, 0);

    received = {};
    EXPECT_EQ(facade.escapeStr(QByteArray(), ccPGSQL), QByteArray());
    // A null QByteArray must still arrive as a real address, with the count alone saying that it
    // is empty.
    ASSERT_NE(received.address, nullptr);
    EXPECT_EQ(received.count, 0);

    // U+0000 travels inside the counted range, and MySQL writes it as \0.
    const QString withZero = QStringLiteral("a") + QChar(0) + QStringLiteral("\u00e9'");
    received = {};
    // The input is 5 bytes in UTF-8: a, the zero byte, C3 A9 and the quote. MySQL's rule turns the
    // zero byte into a backslash and the digit 0 and puts a backslash before the quote.
    EXPECT_EQ(facade.escapeStr(withZero, ccMYSQL), fromUtf8("a\\0\u00e9\\'"));
    // Copied, because received is reset for the byte overload and both results are compared below.
    const TextReceived fromString = received;
    EXPECT_EQ(fromString.bytes, std::string("a\0\xC3\xA9'", 5));
    EXPECT_EQ(fromString.count, 5);
    EXPECT_EQ(fromString.connType, std::uint32_t(ccMYSQL));

    received = {};
    EXPECT_EQ(facade.escapeStr(withZero.toUtf8(), ccMYSQL), QByteArray("a\\0\xC3\xA9\\'"));
    EXPECT_EQ(received.bytes, fromString.bytes);
    EXPECT_EQ(received.count, fromString.count);
}

// ---- Identifiers --------------------------------------------------------------

TEST_F(TextServicesTest, IdentifiersAreQuotedByTheSystemsRule)
{
    const struct {
        TCCConnType connType;
        const char *identifier;
        const char *formatted;
        const char *smart;
    } cases[] = {
        {ccMYSQL, "customer", "`customer`", "customer"},
        {ccMYSQL, "order", "`order`", "`order`"},
        {ccMYSQL, "my`col", "`my``col`", "`my``col`"},
        {ccMARIADB, "Name", "`Name`", "Name"},
        {ccPGSQL, "name", "\"name\"", "name"},
        {ccPGSQL, "Name", "\"Name\"", "\"Name\""},
        {ccPGSQL, "a\"b", "\"a\"\"b\"", "\"a\"\"b\""},
        {ccPGSQL, "1st", "\"1st\"", "\"1st\""},
        {ccPGSQL, "price$", "\"price$\"", "price$"},
        {ccPGSQL, "gr\u00f6\u00dfe", "\"gr\u00f6\u00dfe\"", "gr\u00f6\u00dfe"},
        {ccPGSQL, "", "\"\"", "\"\""},
        {ccORA, "EMP", "\"EMP\"", "EMP"},
        {ccORA, "emp", "\"emp\"", "\"emp\""},
        {ccSQLITE, "my table", "\"my table\"", "\"my table\""},
        {ccSQLITE, "MixedCase", "\"MixedCase\"", "MixedCase"},
        {ccDAMENG, "T1", "\"T1\"", "T1"},
        {ccSNOWFLAKE, "lower", "\"lower\"", "\"lower\""},
        {ccMSSQL, "Id", "[Id]", "Id"},
        {ccMSSQL, "a]b", "[a]]b]", "[a]]b]"},
        {ccMSSQL, "Select", "[Select]", "[Select]"},
        {ccMONGODB, "a b", "a b", "a b"},
        {ccREDIS, "key:1", "key:1", "key:1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.identifier) + " / " + std::to_string(c.connType));
        const QString identifier = fromUtf8(c.identifier);
        EXPECT_EQ(facade.formatIdentifier(identifier, c.connType, 0), fromUtf8(c.formatted));
        EXPECT_EQ(facade.formatIdentifier(QByteArray(c.identifier), c.connType, 0), QByteArray(c.formatted));
        EXPECT_EQ(facade.smartFormatIdentifier(identifier, c.connType, 0), fromUtf8(c.smart));
        EXPECT_EQ(facade.smartFormatIdentifier(QByteArray(c.identifier), c.connType, 0), QByteArray(c.smart));
        // Unformatting undoes either form.
        EXPECT_EQ(facade.unformatIdentifier(fromUtf8(c.formatted), c.connType, 0), identifier);
        // Takes the smart form, which in many cases has no quotes at all, so this also shows that
        // a bare name passes through untouched.
        EXPECT_EQ(facade.unformatIdentifier(QByteArray(c.smart), c.connType, 0), QByteArray(c.identifier));
    }
}

// Only a complete pair of the system's own quotes is removed. The lone quote character is the edge
// case: it is both first and last character, but one character cannot be a pair.
TEST_F(TextServicesTest, UnformatLeavesTextsNotQuotedByTheSystemsRule)
{
    const struct {
        TCCConnType connType;
        const char *text;
    } cases[] = {
        {ccMYSQL, "\"a\""}, // not MySQL's quote
        {ccPGSQL, "\"open"},
        {ccPGSQL, "\""},
        {ccMSSQL, "[a"},
        {ccMONGODB, "`a`"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(facade.unformatIdentifier(fromUtf8(c.text), c.connType, 0), fromUtf8(c.text)) << c.text;
}

TEST_F(TextServicesTest, SmartFormatWithoutAHolderThatKnowsItsSystemGivesNothing)
{
    // The root handle is a real object of the context but not one that belongs to a database
    // system, so it must be answered like nil: with an empty text and not with a guess at the
    // quoting.
    void *root = kor::contextGetRoot(facade.FCCHandle);
    for (void *holder : {static_cast<void *>(nullptr), root}) {
        EXPECT_EQ(facade.smartFormatIdentifierWithHolder(QStringLiteral("Name"), holder), QString());
        EXPECT_EQ(facade.smartFormatIdentifierWithHolder(QByteArray("Name"), holder), QByteArray());
    }
}

// ---- String literals ------------------------------------------------------------

TEST_F(TextServicesTest, EscapingFollowsEachSystemsLiteralRules)
{
    const struct {
        TCCConnType connType;
        const char *text;
        const char *escaped;
    } cases[] = {
        {ccMYSQL, "it's \"x\" \\ \n\r\x1A", "it\\'s \\\"x\\\" \\\\ \\n\\r\\Z"},
        {ccMARIADB, "50%_", "50%_"},
        {ccPGSQL, "it's C:\\dir", "it''s C:\\dir"},
        {ccORA, "''", "''''"},
        {ccSQLITE, "caf\u00e9", "caf\u00e9"},
        {ccMSSQL, "O'Neil", "O''Neil"},
        {ccSNOWFLAKE, "it's \\\t", "it''s \\\\\\t"},
        {ccMONGODB, "\"q\"\t\x01/", "\\\"q\\\"\\t\\u0001/"},
        {ccREDIS, "a\"b\x7f\a", "a\\\"b\\x7f\\a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(facade.escapeStr(fromUtf8(c.text), c.connType), fromUtf8(c.escaped));
        EXPECT_EQ(facade.escapeStr(QByteArray(c.text), c.connType), QByteArray(c.escaped));
        EXPECT_EQ(facade.unescapeStr(fromUtf8(c.escaped), c.connType), fromUtf8(c.text));
        EXPECT_EQ(facade.unescapeStr(QByteArray(c.escaped), c.connType), QByteArray(c.text));
    }
}

// These inputs are checked in one direction only, because escaping would not write them this way.
// MySQL keeps the backslash before % and _ but drops it before an unknown letter such as q. For
// Redis, \x41 is the letter A, while \xZZ is no hex pair and merely loses its backslash. In JSON
// the pair d83d, de00 joins to U+1F600, and half of such a pair is refused.
TEST_F(TextServicesTest, UnescapingReadsWhatTheSystemWrites)
{
    const struct {
        TCCConnType connType;
        const char *escaped;
        const char *text; // nullptr: refused, so empty
    } cases[] = {
        {ccMYSQL, "a''b\\tc\\%\\_\\q", "a'b\tc\\%\\_q"},
        {ccPGSQL, "a''b\\n", "a'b\\n"},
        {ccMONGODB, "\\u00e9\\ud83d\\ude00\\/", "\u00e9\U0001F600/"},
        {ccREDIS, "\\x41\\xZZ\\q", "AxZZq"},
        // A lone closing backslash breaks the rules.
        {ccMYSQL, "abc\\", nullptr},
        // Zero bytes cannot come back in a zero-terminated answer.
        {ccMYSQL, "a\\0b", nullptr},
        {ccMONGODB, "\\u0000", nullptr},
        {ccREDIS, "\\x00", nullptr},
        // Not JSON escapes.
        {ccMONGODB, "\\q", nullptr},
        {ccMONGODB, "\\ud83d", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.escaped);
        // An empty text is the only sign of a refusal, as unescapeStr has no separate result for
        // it.
        EXPECT_EQ(facade.unescapeStr(fromUtf8(c.escaped), c.connType), c.text ? fromUtf8(c.text) : QString());
    }
}

TEST_F(TextServicesTest, ZeroBytesAreRefusedWhereLiteralsCannotHoldThem)
{
    // The length has to be given, since the constructor would otherwise stop at the zero byte and
    // the array would hold only the a.
    const QByteArray withZero("a\0b", 3);
    for (TCCConnType connType : {ccPGSQL, ccORA, ccSQLITE, ccMSSQL})
        EXPECT_EQ(facade.escapeStr(withZero, connType), QByteArray()) << connType;
    EXPECT_EQ(facade.escapeStr(withZero, ccSNOWFLAKE), QByteArray("a\\0b"));
    EXPECT_EQ(facade.escapeStr(withZero, ccMONGODB), QByteArray("a\\u0000b"));
    EXPECT_EQ(facade.escapeStr(withZero, ccREDIS), QByteArray("a\\x00b"));
}

// The three bytes 41, 00 and FF become 4100ff for each system that has such a literal, and only
// the wrapping differs. The zero byte is no obstacle here, because hex digits carry it.
TEST_F(TextServicesTest, ByteArrayLiteralsCarryEveryByteInHex)
{
    const QByteArray bytes("A\0\xFF", 3);
    const struct {
        TCCConnType connType;
        const char *literal; // nullptr: the system has none
    } cases[] = {
        {ccPGSQL, "'\\x4100ff'::bytea"},
        {ccMYSQL, "X'4100ff'"},
        {ccMARIADB, "X'4100ff'"},
        {ccSQLITE, "X'4100ff'"},
        {ccMSSQL, "0x4100ff"},
        {ccDAMENG, "0x4100ff"},
        {ccORA, "HEXTORAW('4100ff')"},
        {ccSNOWFLAKE, "TO_BINARY('4100ff', 'HEX')"},
        {ccMONGODB, nullptr},
        {ccREDIS, nullptr},
    };
    for (const auto &c : cases) {
        // A QByteArray made from nullptr is empty, so the systems without a literal are expected
        // to give an empty answer.
        EXPECT_EQ(facade.escapeBytea(bytes, nullptr, c.connType), QByteArray(c.literal)) << c.connType;
        EXPECT_EQ(facade.escapeBytea(QString::fromLatin1("A"), nullptr, c.connType).isEmpty(), c.literal == nullptr);
    }
}

// ---- JSON -----------------------------------------------------------------------

TEST_F(TextServicesTest, JsonBeautifyLaysOutEveryValueAndKeepsItsSpelling)
{
    const struct {
        const char *json;
        const char *beautified;
    } cases[] = {
        {R"({"b":1,"a":[true,null,{"c":"x y"}],"e":{},"f":[ ]})",
         "{\n"
         "    \"b\": 1,\n"
         "    \"a\": [\n"
         "        true,\n"
         "        null,\n"
         "        {\n"
         "            \"c\": \"x y\"\n"
         "        }\n"
         "    ],\n"
         "    \"e\": {},\n"
         "    \"f\": []\n"
         "}"},
        {"[1.50,-0,1E+10,12345678901234567890]", "[\n    1.50,\n    -0,\n    1E+10,\n    12345678901234567890\n]"},
        {R"( {"k" : "a\"b\u00e9\n\\"} )", "{\n    \"k\": \"a\\\"b\\u00e9\\n\\\\\"\n}"},
        {"\"caf\u00e9\"", "\"caf\u00e9\""},
        {" \r\n42\t", "42"},
        {"\xEF\xBB\xBF[]", "[]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const QString json = fromUtf8(c.json);
        const QByteArray bytes(c.json);
        EXPECT_EQ(facade.jsonBeautify(json), fromUtf8(c.beautified));
        EXPECT_EQ(facade.jsonBeautify(bytes.constData(), bytes.size()), fromUtf8(c.beautified));
        // Filled beforehand, so the check below shows that the text is replaced and not appended
        // to.
        QString out = QStringLiteral("old");
        EXPECT_TRUE(facade.jsonBeautify(json, out));
        EXPECT_EQ(out, fromUtf8(c.beautified));
        out = QStringLiteral("old");
        EXPECT_TRUE(facade.jsonBeautify(bytes.constData(), bytes.size(), out));
        EXPECT_EQ(out, fromUtf8(c.beautified));
    }
}

TEST_F(TextServicesTest, JsonBeautifyRejectsWhatIsNotOneJsonValue)
{
    // Held as std::string so that the case with a zero byte behind the closing brace keeps all 8
    // bytes. The last case is balanced, but its 600 nested arrays are too deep to be accepted.
    const std::string cases[] = {
        "",
        "   ",
        R"({"a":1,})",
        "{a:1}",
        "[1 2]",
        R"({"a":1} x)",
        "\"unterminated",
        "[01]",
        "\"tab\there\"",
        R"("\x")",
        "nul",
        "[1,]",
        "{\"a\"}",
        std::string("{\"a\":1}\0", 8),
        std::string(600, '[') + std::string(600, ']'),
    };
    for (const std::string &json : cases) {
        // Cut to 20 characters so that a failure in the nested case does not print 1200 brackets.
        SCOPED_TRACE(json.substr(0, 20));
        const QString text = QString::fromUtf8(json.data(), qsizetype(json.size()));
        EXPECT_EQ(facade.jsonBeautify(text), QString());
        EXPECT_EQ(facade.jsonBeautify(json.data(), qint64(json.size())), QString());
        // The variable held text: it ends empty, and the answer is false.
        QString out = QStringLiteral("previous");
        EXPECT_FALSE(facade.jsonBeautify(text, out));
        EXPECT_TRUE(out.isEmpty());
        out = QStringLiteral("previous");
        EXPECT_FALSE(facade.jsonBeautify(json.data(), qint64(json.size()), out));
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST_F(TextServicesTest, JsonBeautifyReadsOnlyTheCountedBytes)
{
    const char data[] = "[1,2]garbage";
    QString out;
    // The 5 bytes are exactly "[1,2]". Reading on to the terminator would meet the text behind it
    // and refuse the whole.
    EXPECT_TRUE(facade.jsonBeautify(data, 5, out));
    EXPECT_EQ(out, QStringLiteral("[\n    1,\n    2\n]"));
    EXPECT_FALSE(facade.jsonBeautify(nullptr, 0, out));
}

TEST_F(TextServicesTest, JsonBeautifyMayWriteIntoItsOwnInput)
{
    QString text = QStringLiteral("[1]");
    // Input and output are the same variable. The input has to be converted before the output is
    // cleared or written, or there would be nothing left to lay out.
    EXPECT_TRUE(facade.jsonBeautify(text, text));
    EXPECT_EQ(text, QStringLiteral("[\n    1\n]"));
}

// ---- Encryption -----------------------------------------------------------------

std::string cipherSaw;
std::int32_t cipherCapacity = 0;

// A stand-in for the program's cipher: each byte xor 0x5A, as upper-case hex.
void fakeEncrypt(const char *plain, char *buffer, std::int32_t capacity)
{
    // Ends at the first zero byte, which lets a test see how much of its input the cipher was
    // given.
    cipherSaw = plain;
    cipherCapacity = capacity;
    std::string hex;
    for (const char c : cipherSaw) {
        char digits[3];
        // The letter a is 61 in hex, and 61 xor 5A gives 3B. The cast keeps a byte from 80 upwards
        // from turning into a negative int, which would print as eight digits and be cut to the
        // wrong two.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c ^ 0x5A));
        hex += digits;
    }
    // The extra byte is the terminator, by which the receiver finds the end of the text.
    std::memcpy(buffer, hex.c_str(), hex.size() + 1);
}

void registerCipher(KorTextToBufferFn encrypt)
{
    // The cipher is the ninth argument. All the other callbacks are registered as nil by the same
    // call, so a test that needs one of them cannot use this helper as it is.
    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, encrypt, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
}

// The registration lives in the library and not in the fixture, so it has to be undone after each
// test. Otherwise fakeEncrypt would still answer in later tests that expect no cipher.
class TextEncryptionTest : public TextServicesTest {
protected:
    void SetUp() override
    {
        TextServicesTest::SetUp();
        cipherSaw.clear();
        cipherCapacity = 0;
    }
    void TearDown() override
    {
        registerCipher(nullptr);
        TextServicesTest::TearDown();
    }
};

TEST_F(TextEncryptionTest, EncryptStrGoesThroughTheProgramsCipher)
{
    registerCipher(fakeEncrypt);
    EXPECT_EQ(facade.encryptStr(QByteArray("abc")), QByteArray("3B3839"));
    EXPECT_EQ(cipherSaw, "abc");
    // Two digits per byte, room for the mark of the key it was made with,
    // and the closing zero.
    EXPECT_EQ(cipherCapacity, 2 * 3 + 16 + 1);

    // Only the bytes up to a zero byte are encrypted.
    EXPECT_EQ(facade.encryptStr(QByteArray("ab\0cd", 5)), QByteArray("3B38"));
    EXPECT_EQ(cipherSaw, "ab");

    // An empty input gives an empty answer even though a cipher is registered.
    EXPECT_EQ(facade.encryptStr(QByteArray()), QByteArray());
    EXPECT_EQ(facade.encryptStr(QString()), QString());
}

TEST_F(TextEncryptionTest, EncryptStrOfAStringHandsOverItsUtf8)
{
    registerCipher(fakeEncrypt);
    // Saved ahead of the swap, so that recordingEncryptStr reaches the real entry and not itself.
    realEncryptStr = kor::encryptStr;
    EntrySwap<kor::encryptStr_t> swap(kor::encryptStr, recordingEncryptStr);

    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u20ac");
    received = {};
    const QString fromString = facade.encryptStr(text);
    const std::string stringBytes = received.bytes;
    received = {};
    const QByteArray fromBytes = facade.encryptStr(text.toUtf8());

    EXPECT_EQ(stringBytes, text.toUtf8().toStdString());
    EXPECT_EQ(received.bytes, stringBytes);
    EXPECT_EQ(fromString.toUtf8(), fromBytes);
    // The text has 7 characters but 11 bytes in UTF-8, and the fake cipher writes two digits per
    // byte, which makes 22.
    EXPECT_EQ(fromBytes.size(), 2 * text.toUtf8().size());
}

// With no cipher registered the answer is empty for both overloads; the plain text is not handed
// back in its place.
TEST_F(TextEncryptionTest, WithoutACipherEncryptStrGivesNothing)
{
    registerCipher(nullptr);
    EXPECT_EQ(facade.encryptStr(QByteArray("secret")), QByteArray());
    EXPECT_EQ(facade.encryptStr(QStringLiteral("secret")), QString());
}

} // namespace
