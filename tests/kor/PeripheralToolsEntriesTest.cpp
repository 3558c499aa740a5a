// The members of the tool, debugger, query, maintenance, automation,
// console, server-tool, data-pump, GridFS, MongoDB, Redis, schema-analysis
// and data-modelling families: those that work here answer, each one that
// cannot answers with its failure value and says so, never with a pretend
// success, and no routine of the program calls one that cannot.
#include "ChartsWorkspaceTestSupport.h"
#include "StringListTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

using namespace chartstest;

class PeripheralToolsEntriesTest : public ChartsWorkspaceTest {};

} // namespace

// The members that answer "not available here" run no command of the
// program: no routine outside the bridge calls one, through the facade or
// the entry itself.
TEST(PeripheralToolsEntries, NoRoutineOfTheProgramCallsAMemberThatIsNotAvailable)
{
    QStringList names;
#define ZENTRY(position, ordinal, result, name, params) names << QStringLiteral(#name);
#define ZENTRY_LIVE(position, ordinal, result, name, params)
#include "KorEntries_PeripheralTools.inc"
#include "KorEntries_PeripheralLists.inc"
#undef ZENTRY_LIVE
#undef ZENTRY
    ASSERT_GT(names.size(), 500);
    const QRegularExpression call(QStringLiteral("(?:->|\\.|kor::)\\s*(%1)\\s*\\(").arg(names.join(QLatin1Char('|'))));
    ASSERT_TRUE(call.isValid());
    const QDir sources(QStringLiteral(ZELMORA_SOURCE_DIR));
    ASSERT_TRUE(sources.exists());
    QStringList callers;
    int files = 0;
    QDirIterator it(sources.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (sources.relativeFilePath(path).startsWith(QLatin1String("bridge/")))
            continue; // the facade binds the entries
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = call.globalMatch(text); match.hasNext();)
            callers << sources.relativeFilePath(path) + QLatin1String(": ") + match.next().captured(1);
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(callers.isEmpty()) << callers.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PeripheralToolsEntriesTest, TheFamiliesThatWorkAnswerAndTheOthersSayWhy)
{
    void *connection = newConnection(ccSQLITE, "families");
    const QStringList none;
    struct Case {
        const char *member;
        std::function<bool()> failedQuietly; // true: the member answered its failure value
        bool saysNotAvailable;
    };
    const Case cases[] = {
        {"gridfsFormDeleteFiles", [&] { return facade.gridfsFormDeleteFiles(nullptr, &none) == 0; }, true},
        {"gridfsFormUploadFiles", [&] { return facade.gridfsFormUploadFiles(nullptr, &none) == 0; }, true},
        {"designFormObtainMiscList",
         [&] {
             StringObjectList list;
             facade.designFormObtainMiscList(nullptr, libkorInterface::TCMMiscInfo(0), false, nullptr, &list);
             return list.Count() == 0;
         },
         true},
        // Working members answer without any error.
        {"guessFieldType", [&] { return facade.guessFieldType(QStringLiteral("id"), ccSQLITE).isEmpty(); }, false},
        {"modelWorkspaceFormObtainForwardCompatibleState",
         [&] {
             return facade.modelWorkspaceFormObtainForwardCompatibleState(nullptr, connection) !=
                    JsonForwardCompatibleStateCompatible;
         },
         false},
    };
    for (const Case &c : cases) {
        forgetErrors();
        EXPECT_EQ(c.failedQuietly(), c.saysNotAvailable) << c.member;
        const std::vector<std::string> shown = errors();
        if (c.saysNotAvailable) {
            ASSERT_EQ(shown.size(), 1u) << c.member;
            EXPECT_NE(shown[0].find("not available"), std::string::npos) << shown[0];
        } else {
            EXPECT_TRUE(shown.empty()) << c.member << ": " << errorsText();
        }
    }
}
