// The command line as the core library reads it: the text the facade
// writes from the parameters, which parameters form a job, the three
// questions the program asks before it builds its window, and what running
// a job does.
#include "RecentsTestSupport.h"

#include "libkor.h"

#include <QFileInfo>

namespace {

using namespace recentstest;

// Parameter lists go in and three things are checked: the command text built from them, the
// yes-or-no answers about them, and what running them posts. The text case calls a static function
// and needs no fixture; the fixture cases work on files that SetUp writes before it starts the
// library. From there ask() puts one list to four questions, while opened() runs a list and digs
// the file names out of the posts that the run added. The last case goes the other way, from a
// listed workspace to its command text.
TEST(CommandTextTest, ParametersAreJoinedByBlanksAndQuotedWhereTheyMustBe)
{
    struct Case {
        QStringList parameters;
        QString text;
    };
    // A blank, a tab or a quote forces quotes around a parameter, and a quote inside is doubled,
    // so say"hi becomes "say""hi". A lone empty parameter is written as a pair of quotes, but one
    // that follows another leaves just the joining blank.
    const Case cases[] = {
        {{}, QString()},
        {{QString()}, QStringLiteral("\"\"")},
        {{QStringLiteral("a"), QString()}, QStringLiteral("a ")},
        {{QStringLiteral("plain"), QStringLiteral("two words"), QStringLiteral("say\"hi")},
         QStringLiteral("plain \"two words\" \"say\"\"hi\"")},
        {{QStringLiteral("tab\there")}, QStringLiteral("\"tab\there\"")},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://x")}, QStringLiteral("-uri zelmora://x")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TCCZelmora::CommandManagerText(c.parameters), c.text) << c.parameters.join('|').toStdString();
}

class CommandJobsTest : public RecentsTest {
protected:
    void SetUp() override
    {
        RecentsTest::SetUp();
        a = makeFile(QStringLiteral("a.zbi"));
        spaced = makeFile(QStringLiteral("with blank.zbi"));
        // The upper-case extension checks that file types match without regard to case; the tables
        // below expect this file to be accepted.
        upper = makeFile(QStringLiteral("OLD.ZCHARTS"));
        makeFile(QStringLiteral("notes.txt"));
        start();
    }
    // The four bools are filled by position in ask() and in the constants below, so reordering
    // them would still compile but change what the answers mean.
    struct Answers {
        bool valid, background, newInstance, setupContext;
        bool operator==(const Answers &) const = default;
    };
    Answers ask(const QStringList &parameters)
    {
        return {facade.commandManagerIsValidCommand(&parameters),
                facade.commandManagerShouldRunJobInBackground(&parameters),
                facade.commandManagerShouldRunJobWithNewInstance(&parameters),
                facade.commandManagerShouldRunJobInSetupContext(&parameters)};
    }
    // The files that running the parameters asks the program to open.
    QStringList opened(const QStringList &parameters, bool expected)
    {
        // postsOf() returns earlier jumps too, so their count marks where this run begins: with 2
        // before and 5 after, the loop reads indexes 2 to 4.
        const std::size_t before = postsOf("JumpOpenFormForObject").size();
        EXPECT_EQ(facade.commandManagerExecuteCommand(&parameters), expected) << parameters.join(' ').toStdString();
        QStringList files;
        const std::vector<Posted> jumps = postsOf("JumpOpenFormForObject");
        for (std::size_t i = before; i < jumps.size(); ++i) {
            void *followUp = nullptr;
            // The follow-up pointer lies 40 bytes into the raw info; memcpy reads it without
            // assuming that the bytes are aligned for a pointer.
            std::memcpy(&followUp, jumps[i].info.data() + 40, sizeof followUp);
            files << QFileInfo(readText(followUp, FollowUpPath)).fileName();
            // The follow-up is released here by its receiver, so the path has to be read first.
            facade.freeJumpFollowUpInfo(followUp);
        }
        return files;
    }
    QString a;
    QString spaced;
    QString upper;
};

TEST_F(CommandJobsTest, TheGrammarAnswersTheThreeQuestions)
{
    const QString out = documents.filePath(QStringLiteral("out.png"));
    const Answers none{false, false, false, false};
    const Answers opens{true, false, false, false};
    // An export is a valid job that runs in the background and in a new instance; no row expects
    // the setup context.
    const Answers exports{true, true, true, false};
    struct Case {
        QStringList parameters;
        Answers answers;
    };
    // The -uri switch, its scheme and the format name match in either case, and the export options
    // may change places. One bad part spoils the whole list: a valid file followed by --verbose
    // gives no job, and export options without a leading -export give none either.
    const Case cases[] = {
        {{a}, opens},
        {{a, spaced, upper}, opens},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://connection?x=1")}, opens},
        {{QStringLiteral("-URI"), QStringLiteral("ZELMORA://workspace")}, opens},
        {{a, QStringLiteral("-chart"), QStringLiteral("Sales"), QStringLiteral("-format"), QStringLiteral("png"),
          QStringLiteral("-out"), out},
         none},
        {{QStringLiteral("-export"), a, QStringLiteral("-chart"), QStringLiteral("Sales by month"),
          QStringLiteral("-format"), QStringLiteral("PNG"), QStringLiteral("-out"), out},
         exports},
        {{QStringLiteral("-export"), a, QStringLiteral("-out"), out, QStringLiteral("-format"), QStringLiteral("svg"),
          QStringLiteral("-dashboard"), QStringLiteral("Board")},
         exports},
        // Wrong or missing parts make no job.
        {{}, none},
        {{QString()}, none},
        {{documents.filePath(QStringLiteral("missing.zbi"))}, none},
        {{QDir(folder()).filePath(QStringLiteral("notes.txt"))}, none},
        {{a, QStringLiteral("--verbose")}, none},
        {{QStringLiteral("-uri")}, none},
        {{QStringLiteral("-uri"), QStringLiteral("https://example.com")}, none},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://a"), QStringLiteral("zelmora://b")}, none},
        {{QStringLiteral("-export"), a, QStringLiteral("-chart"), QStringLiteral("Sales"), QStringLiteral("-format"),
          QStringLiteral("gif"), QStringLiteral("-out"), out},
         none},
        {{QStringLiteral("-export"), a, QStringLiteral("-chart"), QStringLiteral("Sales"), QStringLiteral("-format"),
          QStringLiteral("pdf")},
         none},
        {{QStringLiteral("-export"), QDir(folder()).filePath(QStringLiteral("notes.txt")), QStringLiteral("-chart"),
          QStringLiteral("S"), QStringLiteral("-format"), QStringLiteral("pdf"), QStringLiteral("-out"), out},
         none},
    };
    for (const Case &c : cases) {
        const Answers got = ask(c.parameters);
        // The bools are streamed one by one to make a mismatch readable; a list that is valid and
        // nothing more shows as 1000.
        EXPECT_TRUE(got == c.answers) << c.parameters.join('|').toStdString() << " -> " << got.valid << got.background
                                      << got.newInstance << got.setupContext;
    }
}

TEST_F(CommandJobsTest, RunningAFilesJobOpensEachFileAndOtherTextsOpenNothing)
{
    // Order counts in this comparison, so the jumps must be posted in the order of the parameters.
    EXPECT_EQ(opened({a, spaced, upper}, true), QStringList({"a.zbi", "with blank.zbi", "OLD.ZCHARTS"}));
    EXPECT_TRUE(opened({QDir(folder()).filePath(QStringLiteral("notes.txt"))}, false).isEmpty());
    // The good file in front of --verbose is not opened either: the list is refused as a whole.
    EXPECT_TRUE(opened({a, QStringLiteral("--verbose")}, false).isEmpty());
    // An export of a file that holds no workspace says so instead of
    // claiming success, and writes nothing.
    const QString out = documents.filePath(QStringLiteral("out.pdf"));
    EXPECT_TRUE(opened({QStringLiteral("-export"), a, QStringLiteral("-chart"), QStringLiteral("Sales"),
                        QStringLiteral("-format"), QStringLiteral("pdf"), QStringLiteral("-out"), out},
                       false)
                    .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(CommandJobsTest, AGeneratedCommandOpensTheWorkspaceItNames)
{
    const std::vector<void *> files = fetchWorkspaces();
    void *withBlank = nullptr;
    for (void *file : files)
        if (readText(file, FilePath) == spaced)
            withBlank = file;
    // A null handle must not reach the calls below, so the case stops here if the list lacks the
    // file.
    ASSERT_NE(withBlank, nullptr);
    const QString command = facade.commandManagerGenerateCommand(0, withBlank);
    // The blank in the file name brings in the quotes, by the same rule as in the text case.
    EXPECT_EQ(command, QLatin1Char('"') + spaced + QLatin1Char('"'));
    // The local project yields no command, and a first argument of 1 gives no text even for the
    // workspace that worked with 0.
    EXPECT_TRUE(facade.commandManagerGenerateCommand(0, localProject()).isEmpty());
    EXPECT_TRUE(facade.commandManagerGenerateCommand(1, withBlank).isEmpty());
}

} // namespace
