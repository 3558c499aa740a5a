/*
 * Loads the parser library through its loader and checks two things: how the loader binds, reports
 * and releases the entries, and how the library splits scripts, finds tokens and removes
 * identifier quotes. The fixtures build on each other: the first unloads the library after each
 * test, the second loads it beforehand and stops if that fails, and the third adds a table of
 * scripts. Splitter and parser return an opaque vector that is read through two further entries,
 * and one helper copies it into strings for comparison. A run of randomly altered scripts closes
 * the file, taking the same table as its starting material.
 */
#include "ZParser.h"

#include "../common/LoaderTestSupport.h"

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace zplatform;

namespace {

// Lists the names of the entries that are bound at the moment, in the order of the include file.
// ZNAMED is defined so that each line of ZParserEntries.inc turns into a null test of that entry's
// pointer, which means an entry added there is covered without a change here.
QStringList boundEntries()
{
    QStringList names;
#define ZNAMED(position, result, name, params) \
    if (zparser::name)                         \
        names << QStringLiteral(#name);
#include "ZParserEntries.inc"
#undef ZNAMED
    return names;
}

using Texts = std::vector<std::string>;

// Copies the texts out at once, because the vector behind them is readable just until the same
// entry is called again.
Texts items(void *vector)
{
    Texts list;
    const std::int32_t size = zparser::getVectorSize(vector);
    for (std::int32_t i = 0; i < size; ++i)
        list.emplace_back(zparser::getVectorItem(vector, i));
    return list;
}

class ZParserLoaderTest : public ztest::LoaderTest {
protected:
    void TearDown() override
    {
        // Comes before the base class cleans up, so that no test leaves the library or its bound
        // entries to the next one.
        UnloadZParser();
        LoaderTest::TearDown();
    }
};

TEST_F(ZParserLoaderTest, BindsTheFiveEntriesAndKeepsTheStatusAfterUnloading)
{
    LoadZParser();
    EXPECT_EQ(ZParserLoadStatus(), LoadStatusLoaded);
    EXPECT_NE(ZParserHandle(), nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << boxText();
    EXPECT_EQ(boundEntries().size(), 5);

    // Unloading clears the handle but not the status, so the status tells how the last load went
    // and not whether the library is present now.
    UnloadZParser();
    EXPECT_EQ(ZParserHandle(), nullptr);
    EXPECT_EQ(ZParserLoadStatus(), LoadStatusLoaded);
}

TEST_F(ZParserLoaderTest, ALibraryWithoutTheLastExportIsNamedInOneBox)
{
    QTemporaryDir folder;
    // The incomplete library is placed under the normal file name before loading, so the loader
    // picks it up as if it were the real one.
    ASSERT_TRUE(ztest::placeBuiltCopy(folder, QStringLiteral("libzparsertest_gap.so"), ZParserFileName));

    LoadZParser();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Cannot get function address of getVectorItem")});
    EXPECT_EQ(ZParserLoadStatus(), LoadStatusEntryMissing);
    // The entries found before the missing one stay bound. A caller must therefore go by the load
    // status, not by a single entry being non-null.
    EXPECT_EQ(boundEntries(),
              (QStringList{QStringLiteral("NewParser"), QStringLiteral("NewSplitter"), QStringLiteral("iDequote"),
                           QStringLiteral("getVectorSize")}));
}

// The library's own behaviour, reached through the bound entries.
class ZParserLibraryTest : public ZParserLoaderTest {
protected:
    void SetUp() override
    {
        ZParserLoaderTest::SetUp();
        LoadZParser();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests below
        // can call the entries without checking them for null.
        ASSERT_EQ(ZParserLoadStatus(), LoadStatusLoaded);
    }
};

struct SplitCase {
    // Describes the case in failure messages. It plays no part in the split.
    const char *what;
    const char *script;
    Texts statements;
};

// Each row holds a script and its statements, trimmed and without their delimiter. A last
// statement needs no delimiter to count. In the line comment row the semicolons after -- and # do
// not split, and each comment stays with the statement it stands in. In the DELIMITER row // ends
// the procedure, so the semicolon inside its body is plain text until the second DELIMITER line
// brings ';' back.
const SplitCase splitCases[] = {
    {"plain", "SELECT 1; SELECT 2;", {"SELECT 1", "SELECT 2"}},
    {"single quotes, doubled quote inside", "SELECT 'a;b'; SELECT 'it''s;'", {"SELECT 'a;b'", "SELECT 'it''s;'"}},
    {"double quotes", "SELECT \"x;y\" FROM t;X", {"SELECT \"x;y\" FROM t", "X"}},
    {"backticks", "SELECT `a;``b` FROM t;X", {"SELECT `a;``b` FROM t", "X"}},
    {"brackets", "SELECT [a;]]b] FROM t;X", {"SELECT [a;]]b] FROM t", "X"}},
    {"a backslash is ordinary", "SELECT 'C:\\'; SELECT 2", {"SELECT 'C:\\'", "SELECT 2"}},
    {"line comments", "SELECT 1 -- not; here\n; # nor; here\nSELECT 2",
     {"SELECT 1 -- not; here", "# nor; here\nSELECT 2"}},
    {"block comment; a piece of comments only is no statement", "SELECT /* ; */ 1; /* only; this */ -- and this\n;",
     {"SELECT /* ; */ 1"}},
    {"MySQL's run comment is a statement", "/*!40101 SET NAMES utf8 */;", {"/*!40101 SET NAMES utf8 */"}},
    {"dollar quotes", "CREATE FUNCTION f() AS $body$ SELECT 1; $body$ LANGUAGE sql; SELECT $$a;b$$",
     {"CREATE FUNCTION f() AS $body$ SELECT 1; $body$ LANGUAGE sql", "SELECT $$a;b$$"}},
    {"a dollar inside a word or a parameter opens nothing", "SELECT a$b$c, $1; SELECT 2", {"SELECT a$b$c, $1", "SELECT 2"}},
    {"DELIMITER changes the delimiter and is no statement",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\nSELECT 2;",
     {"CREATE PROCEDURE p() BEGIN SELECT 1; END", "SELECT 2"}},
    {"a $$ delimiter wins over dollar quotes", "delimiter $$\nCREATE TRIGGER t BEGIN SET x = 1; END $$\nSELECT 3$$",
     {"CREATE TRIGGER t BEGIN SET x = 1; END", "SELECT 3"}},
    {"DELIMITER inside a statement is a word", "SELECT delimiter FROM t; SELECT 2", {"SELECT delimiter FROM t", "SELECT 2"}},
    {"an unterminated quote runs to the end", "SELECT 'abc; SELECT 2", {"SELECT 'abc; SELECT 2"}},
    {"empty pieces", " ; ;\n", {}},
};

// GoogleTest finds this by the argument's type and prints the description. Without it a failing
// parameter would be shown as raw bytes.
void PrintTo(const SplitCase &c, std::ostream *out) { *out << c.what; }

// Joins the fixture that has the library loaded with one SplitCase per test.
class SplitterTest : public ZParserLibraryTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitterTest, SplitsIntoStatements)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(items(zparser::NewSplitter(c.script)), c.statements) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitterTest, ::testing::ValuesIn(splitCases));

TEST_F(ZParserLibraryTest, ParserGivesTheTokensWithoutBlanksAndComments)
{
    // Quoted texts come out as single tokens with their quotes, and a doubled quote does not end
    // them. Operators of two characters such as >= and <> stay whole, as do 10.5, @@version and
    // $1.
    const char *sql = "SELECT a.\"b c\", 'x''y' -- note\nFROM t WHERE n >= 10.5 /* c */ AND @@version <> $1";
    EXPECT_EQ(items(zparser::NewParser(sql)),
              (Texts{"SELECT", "a", ".", "\"b c\"", ",", "'x''y'", "FROM", "t", "WHERE", "n", ">=", "10.5",
                           "AND", "@@version", "<>", "$1"}));
}

TEST_F(ZParserLibraryTest, DequotesOneQuotedIdentifier)
{
    // The quotes are removed when they enclose the whole text, and a doubled closing quote within
    // becomes one. The text "a"."b" begins and ends with a quote, but its first identifier closes
    // early, so it comes back unchanged, as does one that is never closed.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"\"a\"\"b\"", "a\"b"}, {"`a``b`", "a`b"}, {"[a]]b]", "a]b"}, {"\"\"", ""},
        {"\"a\".\"b\"", "\"a\".\"b\""}, {"plain", "plain"}, {"\"open", "\"open"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(zparser::iDequote(c.text), c.expected) << c.text;
    EXPECT_EQ(zparser::iDequote(nullptr), nullptr);
}

TEST_F(ZParserLibraryTest, VectorsStayReadableUntilTheSameEntryIsCalledAgain)
{
    void *statements = zparser::NewSplitter("SELECT 1; SELECT 2");
    // Called between creating the first vector and reading it, to show that the parser does not
    // disturb the splitter's result.
    void *tokens = zparser::NewParser("SELECT 1");
    EXPECT_EQ(items(statements), (Texts{"SELECT 1", "SELECT 2"}));
    EXPECT_EQ(items(tokens), (Texts{"SELECT", "1"}));
    // The vector has two items, so 2 is the first index past the end. Both ends of the range give
    // null instead of reading outside it.
    EXPECT_EQ(zparser::getVectorItem(statements, 2), nullptr);
    EXPECT_EQ(zparser::getVectorItem(statements, -1), nullptr);
    int notAVector = 0;
    // A pointer to something that is not a vector is recognised and counts as empty.
    EXPECT_EQ(zparser::getVectorSize(&notAVector), 0);
    EXPECT_EQ(zparser::NewSplitter(nullptr), nullptr);
}

// Scripts of the cases above, mutated at random with a fixed seed: the
// splitter and the parser never crash, and every statement is a trimmed,
// non-empty piece of the script it came from.
TEST_F(ZParserLibraryTest, MutatedScriptsNeverCrashTheSplitter)
{
    // Fragments that open, close or change a lexical state, plus incomplete UTF-8 sequences, so
    // that insertions hit the places where the splitter switches modes.
    const std::vector<std::string> pieces = {";", "'", "\"", "`", "[", "]", "--", "#", "\n", "/*", "*/", "/*!",
                                             "$$", "$a$", "$", "\\", "DELIMITER //\n", "delimiter $$\n", "//",
                                             "\xC3", "\xF0\x9F"};
    // The standard fixes the sequence of mt19937 for a given seed, so a failing round comes back
    // in the same form on the next run.
    std::mt19937 random(33);
    int statements = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string script = splitCases[random() % std::size(splitCases)].script;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // An empty script would mean a modulo by zero. Position 0 remains valid for the erase,
            // substr and insert calls below even then.
            const std::size_t at = script.empty() ? 0 : random() % script.size();
            switch (random() % 4) {
            case 0: script.erase(at, 1 + random() % 6); break;
            case 1: script.insert(at, script.substr(at, 1 + random() % 10)); break;
            case 2:
                // Only the flip writes to an existing character, so it alone has to skip an empty
                // script. It changes one of the lower seven bits.
                if (!script.empty())
                    script[at] = char(script[at] ^ (1 << (random() % 7)));
                break;
            default: script.insert(at, pieces[random() % pieces.size()]); break;
            }
        }
        // A flipped bit can produce a null character: a space, 0x20, becomes 0 when bit 5 is
        // flipped. Cutting there keeps the script equal to what the library sees, which the find
        // below depends on.
        script.erase(std::find(script.begin(), script.end(), '\0'), script.end()); // the entry takes a C text
        for (const std::string &statement : items(zparser::NewSplitter(script.c_str()))) {
            ++statements;
            EXPECT_FALSE(statement.empty()) << script;
            EXPECT_NE(script.find(statement), std::string::npos) << "round " << round << ": " << statement;
        }
        // The tokens are not compared. Reading all of them is the check that parsing and access
        // survive the altered script.
        items(zparser::NewParser(script.c_str()));
    }
    // Guards against an empty run: if the splitter returned nothing at all, the checks inside the
    // loop would never have been made.
    EXPECT_GT(statements, 0);
}

} // namespace
