// The in-house libraries show texts of their own: the core library builds
// panels, menus, choice lists, chart wells and information rows for the
// program's windows, and both it and the diagram library report errors. They
// have the program translate each English text (the core library with
// uiText, which its error box and questions also use for what they are
// given; the diagram library with localize), and the program answers from
// its translation table. A text that is no key of that table stays English
// in every language, so the scan holds every text a library asks for, and
// every English literal of the files that build what the user reads, to the
// table's keys.
#include "SpelledTexts.h"

#include "Localization.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <algorithm>

// Named, so that the test files built together keep their helpers apart.
namespace librarytexts {

// The files of libs/ that build what the user reads; their every English
// literal is a text the program translates, unless the allow-list beside
// this file says why not.
const char *const UserTextFiles[] = {
    "abi/ChartPalettes.h",
    "kor/charts/ChartMenu.cpp",
    "kor/charts/ChartPanel.cpp",
    "kor/charts/ChartWells.cpp",
    "kor/context/ConnectionOptionLists.cpp",
    "kor/context/FilterOptionLists.cpp",
    "kor/context/OptionLists.cpp",
    "kor/dashboards/DashboardOperations.cpp",
    "kor/dashboards/DashboardPanel.cpp",
    "kor/importer/ImportOptionLists.cpp",
    "kor/importer/ImportPanels.cpp",
    "kor/parameters/ParameterOperations.cpp",
    "kor/parameters/ParameterPanel.cpp",
    "kor/tree/MemberProperties.cpp",
    "kor/tree/MongoTree.cpp",
    "kor/tree/RedisTree.cpp",
    "kor/tree/TableProperties.cpp",
    "kor/tree/TreeKinds.cpp",
    "kor/workspace/DataSourcePanel.cpp",
    "kor/workspace/NameRemarksPanel.cpp",
    "kor/workspace/WorkspaceKinds.cpp",
};

bool isUserTextFile(const QString &name)
{
    return std::any_of(std::begin(UserTextFiles), std::end(UserTextFiles),
                       [&](const char *file) { return name == QLatin1String(file); });
}

// A literal as the program receives it: the escapes of quotes and
// backslashes resolved.
QString unescaped(const QString &written)
{
    QString text;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written.at(i) == u'\\' && i + 1 < written.size() &&
            (written.at(i + 1) == u'"' || written.at(i + 1) == u'\\' || written.at(i + 1) == u'\''))
            ++i;
        text += written.at(i);
    }
    return text;
}

// Every run of literals in a file, as the program receives it: literals
// written side by side make one text, as the compiler joins them. Each with
// the offset where it starts.
struct Run {
    SpelledText spelled;
    qsizetype start;
};

QList<Run> literalRuns(const QString &name, const QString &source)
{
    static const QRegularExpression literal(QStringLiteral(R"re((?<![\w'R])(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)")re"));
    const QStringList lines = source.split(u'\n');
    QList<Run> runs;
    qsizetype runEnd = -1;
    qsizetype counted = 0; // the line breaks before `counted` are in `line`
    int line = 0;
    for (auto match = literal.globalMatch(source); match.hasNext();) {
        const auto hit = match.next();
        if (runEnd >= 0 && QStringView(source).mid(runEnd, hit.capturedStart() - runEnd).trimmed().isEmpty()) {
            runs.last().spelled.text += hit.captured(1);
        } else {
            line += int(QStringView(source).mid(counted, hit.capturedStart() - counted).count(u'\n'));
            counted = hit.capturedStart();
            runs.append({{name, line + 1, hit.captured(1), lines.at(line).trimmed()}, hit.capturedStart()});
        }
        runEnd = hit.capturedEnd();
    }
    for (Run &run : runs)
        run.spelled.text = unescaped(run.spelled.text);
    return runs;
}

// The texts a file asks the program to translate: the literals handed
// straight to the translating routines.
QList<SpelledText> askedTexts(const QString &name, const QString &text)
{
    static const QRegularExpression call(QStringLiteral(R"re(\b(?:uiText|localize|showError)\(\s*$)re"));
    const QString source = withoutComments(text);
    QList<SpelledText> asked;
    for (const Run &run : literalRuns(name, source)) {
        const qsizetype from = std::max<qsizetype>(0, run.start - 40);
        if (call.match(source.mid(from, run.start - from)).hasMatch())
            asked << run.spelled;
    }
    return asked;
}

// The English texts of a file: every run of literals that reads as English.
QList<SpelledText> englishTexts(const QString &name, const QString &text)
{
    QList<SpelledText> found;
    for (const Run &run : literalRuns(name, withoutComments(text)))
        if (readsAsEnglish(run.spelled.text))
            found << run.spelled;
    return found;
}

// Uses in the libraries that show no text: keys of the variant maps handed
// to the program and names of notifications.
bool unseenUse(const SpelledText &spelled)
{
    static const QRegularExpression unseen(
        QStringLiteral(R"(\b(?:mapSet|mapGet|postToObjectObservers|postInfo)\s*\(\s*\w*\s*,?\s*"|^#)"));
    return unseen.match(spelled.context).hasMatch();
}

QString readSource(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// "file|text": a literal of that file (relative to libs/) that is never
// shown, or is shown as it stands in every language.
QSet<QString> readAllowList()
{
    QSet<QString> list;
    for (const QString &line : readSource(QStringLiteral(ZELMORA_ALLOWED_LIBRARY_TEXTS)).split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u'#'))
            list.insert(line);
    return list;
}

const TTranslationTable &programTable()
{
    static const TTranslationTable table = [] {
        TTranslationTable made;
        RegisterUITexts(made);
        return made;
    }();
    return table;
}

TEST(LibraryTexts, TheScanFindsTheTextsALibraryAsksForAndItsEnglishLiterals)
{
    const QString fixture = QStringLiteral(R"src(
        c::setText(edit, c::prop::Description, uiText("Data Type"));
        forms::showError("A working copy was ended that is not open: it was never handed out, or it has "
                         "been confirmed already."); // showError("Commented Out")
        reportError(c, localize("Could not write the file %s.", path));
        return uiText("A parameter named \"%s\" exists already.", {name});
        forms::showError(status.message);
        constexpr OptionItem units[] = {{"Hours", 1}, {"Minutes", 2}};
        variants::mapSet(map, "Title", variants::createString(uiText(section.title)));
    )src");
    QStringList asked;
    for (const SpelledText &spelled : askedTexts(QStringLiteral("fixture.cpp"), fixture))
        asked << spelled.text;
    EXPECT_EQ(asked, QStringList({QStringLiteral("Data Type"),
                                  QStringLiteral("A working copy was ended that is not open: it was never handed "
                                                 "out, or it has been confirmed already."),
                                  QStringLiteral("Could not write the file %s."),
                                  QStringLiteral("A parameter named \"%s\" exists already.")}));
    QStringList english;
    for (const SpelledText &spelled : englishTexts(QStringLiteral("fixture.cpp"), fixture))
        if (!unseenUse(spelled))
            english << spelled.text;
    EXPECT_EQ(english, asked + QStringList({QStringLiteral("Hours"), QStringLiteral("Minutes")}));
}

TEST(LibraryTexts, EveryTextALibraryAsksForIsAKeyOfTheProgramsTable)
{
    const QSet<QString> allowed = readAllowList();
    const QDir root(QStringLiteral(ZELMORA_LIBS_DIR));
    QDirIterator files(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int asked = 0;
    QSet<QString> used;
    QStringList untranslated;
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = root.relativeFilePath(path);
        for (const SpelledText &spelled : askedTexts(name, readSource(path))) {
            ++asked;
            const QString keyed = name + u'|' + spelled.text;
            if (allowed.contains(keyed))
                used.insert(keyed);
            else if (!programTable().contains(spelled.text))
                untranslated << QStringLiteral("%1:%2 \"%3\"").arg(name).arg(spelled.line).arg(spelled.text);
        }
    }
    EXPECT_GT(asked, 80);
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.size() << " texts the program cannot translate:\n"
                                        << untranslated.join(u'\n').toStdString();

    // The allowances of other files are all for texts asked for; one that
    // nothing uses any more is taken off.
    QStringList stale;
    for (const QString &entry : allowed)
        if (!used.contains(entry) && !isUserTextFile(entry.section(u'|', 0, 0)))
            stale << entry;
    EXPECT_TRUE(stale.isEmpty()) << "allowed but no longer asked for:\n" << stale.join(u'\n').toStdString();
}

TEST(LibraryTexts, TheFilesThatBuildWhatTheUserReadsSpellOnlyTextsOfTheTable)
{
    const QSet<QString> allowed = readAllowList();
    QSet<QString> used;
    QStringList untranslated;
    for (const char *file : UserTextFiles) {
        const QString name = QString::fromLatin1(file);
        const QList<SpelledText> texts =
            englishTexts(name, readSource(QStringLiteral(ZELMORA_LIBS_DIR) + u'/' + name));
        EXPECT_FALSE(texts.isEmpty()) << file;
        for (const SpelledText &spelled : texts) {
            const QString keyed = name + u'|' + spelled.text;
            if (allowed.contains(keyed))
                used.insert(keyed);
            else if (!programTable().contains(spelled.text) && !unseenUse(spelled))
                untranslated << QStringLiteral("%1:%2 \"%3\"    %4")
                                    .arg(name)
                                    .arg(spelled.line)
                                    .arg(spelled.text, spelled.context);
        }
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.size() << " texts the program cannot translate:\n"
                                        << untranslated.join(u'\n').toStdString();

    // An allowance of these files that nothing uses any more is taken off.
    QStringList stale;
    for (const QString &entry : allowed)
        if (!used.contains(entry) && isUserTextFile(entry.section(u'|', 0, 0)))
            stale << entry;
    EXPECT_TRUE(stale.isEmpty()) << "allowed but no longer spelled:\n" << stale.join(u'\n').toStdString();
}

} // namespace librarytexts
