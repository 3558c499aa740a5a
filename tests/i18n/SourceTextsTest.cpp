// The program's sources spell no visible text of their own: every caption,
// label, menu entry, hint, column title and message comes from the
// catalogue. A literal can reach the screen through any call (a helper that
// builds a menu entry, a table of captions, a function whose result becomes a
// caption), so the scan does not look for particular setters: it takes every
// string literal that reads as English words and lets through only the uses
// that never show a text (logging, object and setting names, statements,
// style sheets, comparisons) and the texts of the allow-list beside this
// file.
#include "SpelledTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// The literals of one source file that read as English.
QList<SpelledText> englishLiterals(const QString &name, const QString &text)
{
    static const QRegularExpression literal(QStringLiteral(R"re((?<![\w'R])(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)")re"));
    QList<SpelledText> found;
    const QString source = withoutComments(text);
    const QStringList lines = source.split(u'\n');
    for (auto match = literal.globalMatch(source); match.hasNext();) {
        const auto hit = match.next();
        if (!readsAsEnglish(hit.captured(1)))
            continue;
        const int line = int(source.left(hit.capturedStart()).count(u'\n'));
        found.append({name, line + 1, hit.captured(1), lines.at(line).trimmed()});
    }
    return found;
}

// The same for every source file but the catalogue's own.
QList<SpelledText> englishLiterals()
{
    QList<SpelledText> found;
    const QDir root(QStringLiteral(ZELMORA_SOURCE_DIR));
    QDirIterator files(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = root.relativeFilePath(path);
        if (name.startsWith(QStringLiteral("i18n/")))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        found += englishLiterals(name, QString::fromUtf8(file.readAll()));
    }
    return found;
}

// Uses of a literal that put no text on the screen.
bool unseenUse(const SpelledText &spelled)
{
    static const QRegularExpression unseen(QStringLiteral(
        // the preprocessor, logging, assertions and thrown programming errors
        R"(^#|\bq(?:C?(?:Debug|Info|Warning|Critical)|Fatal)\b|\bQ_ASSERT|\bstatic_assert\b|\blogic_error\b|)"
        // names of objects, properties, notifications, fonts and styles
        R"(\b(?:setObjectName|objectName|findChild|findChildren|setProperty|property|addObserver|)"
        R"(QStyleFactory|QFont|pixelFont|setFamily|setStyleSheet|setAccessibleName)\b|)"
        // registry, settings, JSON and field names
        R"(\b(?:QSettings|read\w*|write\w*|FieldByName|FindField|insert|remove|object|toObject|)"
        R"(setValue|value|string|number|boolean)\s*\(\s*(?:QStringLiteral\(|QLatin1String\()?u?"|)"
        // comparisons with what was read
        R"(==\s*(?:QStringLiteral\(|QLatin1String\(|QLatin1StringView\()?u?"|"\)?\s*[!=]=|)"
        R"(\b(?:startsWith|endsWith|compare)\s*\()"));
    return unseen.match(spelled.context).hasMatch();
}

// The allow-list: "text" alone for a fixed text that reads the same in every
// language wherever it stands, "file|text" for a literal of one file that is
// never shown or fixed, "file|*" for a file that is a table of fixed names.
struct AllowList {
    QSet<QString> anywhere;
    QSet<QString> inFile;
};

AllowList readAllowList()
{
    AllowList list;
    QFile file(QStringLiteral(ZELMORA_ALLOWED_TEXTS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (raw.isEmpty() || raw.startsWith(u'#'))
            continue;
        if (raw.contains(u'|'))
            list.inFile.insert(raw);
        else
            list.anywhere.insert(raw);
    }
    return list;
}

TEST(SourceTexts, TheScanFindsTextsThatReachAControlThroughAnyCall)
{
    // What the scan sees, on a fixture of the forms that once slipped past
    // a scan of the known setters.
    const QString fixture = QStringLiteral(R"src(
        miRange = makeSubmenu("miRange", QStringLiteral("Range"));
        QMenu *order = menu->addMenu(QStringLiteral("Item Order"));
        return QStringLiteral("Design Chart"); // "Commented Out"
        static const char *const captions[] = {"All", "Data Source"};
        panel->setTitlePanelDetails(title, QStringLiteral("BI Workspace"), true);
        filter = QStringLiteral("All Images (*.png);;");
        /* "Also Commented" */ qWarning() << "Something went wrong";
        setObjectName(QStringLiteral("Popup Menu"));
        if (text == QLatin1String("Ascending"))
    )src");
    QStringList visible;
    for (const SpelledText &spelled : englishLiterals(QStringLiteral("fixture.cpp"), fixture))
        if (!unseenUse(spelled))
            visible << spelled.text;
    EXPECT_EQ(visible, QStringList({QStringLiteral("Range"), QStringLiteral("Item Order"),
                                    QStringLiteral("Design Chart"), QStringLiteral("All"),
                                    QStringLiteral("Data Source"), QStringLiteral("BI Workspace"),
                                    QStringLiteral("All Images (*.png);;")}));
}

TEST(SourceTexts, EveryVisibleTextComesFromTheCatalogue)
{
    const AllowList allowed = readAllowList();
    QSet<QString> used;
    QStringList spelledHere;
    const QList<SpelledText> literals = englishLiterals();
    EXPECT_GT(literals.size(), 100);
    for (const SpelledText &spelled : literals) {
        const QString keyed = spelled.file + u'|' + spelled.text;
        const QString wholeFile = spelled.file + QStringLiteral("|*");
        if (allowed.anywhere.contains(spelled.text))
            used.insert(spelled.text);
        else if (allowed.inFile.contains(keyed))
            used.insert(keyed);
        else if (allowed.inFile.contains(wholeFile))
            used.insert(wholeFile);
        else if (!unseenUse(spelled))
            spelledHere << QStringLiteral("%1:%2 \"%3\"    %4")
                               .arg(spelled.file)
                               .arg(spelled.line)
                               .arg(spelled.text, spelled.context);
    }
    EXPECT_TRUE(spelledHere.isEmpty()) << spelledHere.size() << " texts spelled in the sources:\n"
                                       << spelledHere.join(u'\n').toStdString();

    // An allowance that nothing uses any more is taken off the list.
    QStringList stale;
    for (const QString &entry : allowed.anywhere + allowed.inFile)
        if (!used.contains(entry))
            stale << entry;
    EXPECT_TRUE(stale.isEmpty()) << "allowed but no longer spelled:\n" << stale.join(u'\n').toStdString();
}

} // namespace
