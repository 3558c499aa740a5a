#include "Localization.h"
#include "UITextsMore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The catalogue rows, read from the catalogue itself.
struct CatalogueRow {
    const char *id;
    const QString *entry;
    const char16_t *english;
    const char16_t *key;
};

const CatalogueRow Catalogue[] = {
#define UI_TEXT(id, english) {#id, &Localization::id, u"" english, u"" english},
#define UI_TEXT_KEYED(id, english, key) {#id, &Localization::id, u"" english, u"" key},
#define UI_TEXT_UNREGISTERED(id, english) {#id, &Localization::id, u"" english, nullptr},
#include "UITexts.inc"
#include "UITextsMore.inc"
#include "ImportWizardTexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
#undef UI_TEXT_UNREGISTERED
};

QString text(const char16_t *s) { return QString::fromUtf16(s); }

qsizetype registeredCount()
{
    qsizetype n = 0;
    for (const CatalogueRow &row : Catalogue)
        n += row.key != nullptr;
    return n;
}

TEST(Catalogue, EntriesStartAsTheirEnglishTextAndKeysFollowTheRegistrationRule)
{
    int keyedOtherwise = 0;
    for (const CatalogueRow &row : Catalogue) {
        SCOPED_TRACE(row.id);
        const QString english = text(row.english);
        EXPECT_EQ(*row.entry, english);
        // line breaks are CR LF, never a lone LF or CR
        EXPECT_EQ(english.count(u'\n'), english.count(QStringLiteral("\r\n")));
        EXPECT_EQ(english.count(u'\r'), english.count(QStringLiteral("\r\n")));
        if (!row.key)
            continue;
        const QString key = text(row.key);
        EXPECT_FALSE(key.contains(u'\n') || key.contains(u'\r'));
        if (key == english)
            continue;
        ++keyedOtherwise;
        // Another key is the identifier, the backslash-n spelling of a text
        // with line breaks, or the text with a trailing blank.
        QString spelled = english;
        spelled.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        EXPECT_TRUE(key == QString::fromLatin1(row.id) || key == spelled || key.trimmed() == english) << key.toStdString();
    }
    EXPECT_GT(keyedOtherwise, 0);
}

// The registrations under a key other than the entry's own English text: the
// core library asks for these texts under the identifier, with backslash-n
// for its line breaks, or with a trailing blank. Every other registered entry
// is its own key.
TEST(Catalogue, OnlyTheFixedRegistrationsAreKeyedOtherwiseThanByTheirText)
{
    const QString serverKeyQuestion =
        QStringLiteral("\\nNew server key hash: %s\\nAre you sure to trust the server and continue connecting?");
    QStringList expected = {
        QStringLiteral("rsTimeLast|Last"),
        QStringLiteral("rsTimeNext|Next"),
        QStringLiteral("rsNext|Next"),
        QStringLiteral("rsLastOrdinal|Last"),
        QStringLiteral("rsFirstOrdinal|First"),
        QStringLiteral("rsSecondUnit|Second"),
        QStringLiteral("rsVerbGroup|Group"),
        QStringLiteral("rsDataGenExtensions|Extensions"),
        QStringLiteral("rsDataGenName|Name"),
        QStringLiteral("rsDataGenRegion|Region"),
        QStringLiteral("rsDataGenSize|Size"),
        QStringLiteral("rsDataGenTitle|Title"),
        QStringLiteral("Error: Fail to change attached schemas\\nReason: %s|"),
        QStringLiteral("Format:\\n %Y Year, %m Month, %d Day\\n %H Hour, %M Minute, %S Second|"),
        QStringLiteral("The server key has changed. Either you are under attack or the administrator changed the key.") +
            serverKeyQuestion + u'|',
        QStringLiteral("The server gave use a key of a type while we had an other type recorded. It is a possible "
                       "attack.") +
            serverKeyQuestion + u'|',
        QStringLiteral("Failed to parse sql: |Failed to parse sql:"),
    };
    // A key written with backslash-n is the key of the text with CR LF there.
    for (QString &row : expected)
        if (row.endsWith(u'|'))
            row += QString(row).chopped(1).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));

    QStringList keyedOtherwise;
    for (const CatalogueRow &row : Catalogue)
        if (row.key && text(row.key) != text(row.english))
            keyedOtherwise << text(row.key) + u'|' + text(row.english);
    keyedOtherwise.sort();
    expected.sort();
    EXPECT_EQ(keyedOtherwise, expected) << keyedOtherwise.size() << " keyed otherwise:\n"
                                        << keyedOtherwise.join(u'\n').toStdString();
}

// An entry is left out of the registration only where its English text
// cannot be its key: another registered entry has that text already, or the
// text has a line break. So asking for such a text still gives it back, and
// no text the core library could ask for is lost.
TEST(Catalogue, AnEntryIsUnregisteredOnlyWhereItsTextCannotBeItsKey)
{
    QHash<QString, QString> registered;
    for (const CatalogueRow &row : Catalogue)
        if (row.key)
            registered.insert(text(row.key), text(row.english));
    int unregistered = 0;
    for (const CatalogueRow &row : Catalogue) {
        if (row.key)
            continue;
        ++unregistered;
        SCOPED_TRACE(row.id);
        const QString english = text(row.english);
        if (english.contains(QStringLiteral("\r\n")))
            EXPECT_FALSE(registered.contains(english));
        else
            EXPECT_EQ(registered.value(english), english) << "no other entry is registered under its text";
    }
    EXPECT_GT(unregistered, 0);
}

TEST(Catalogue, SomeTextsAreKeptExactly)
{
    EXPECT_EQ(Localization::rsCloseAndEdit, QStringLiteral("Close && Edit"));
    EXPECT_EQ(Localization::rsFailedToLocateServer, QStringLiteral("Failed to locate server \"%s\"."));
    EXPECT_EQ(Localization::rsAIAssistantWelcome,
              QStringLiteral("Welcome to AI Assistant!\r\nClick New Chat above to start asking your question."));
    // The same English text in separate entries.
    EXPECT_EQ(Localization::rsTimeLast, QStringLiteral("Last"));
    EXPECT_EQ(Localization::rsLastOrdinal, QStringLiteral("Last"));
    EXPECT_EQ(Localization::rsLast, QStringLiteral("Last"));
    EXPECT_NE(&Localization::rsTimeLast, &Localization::rsLastOrdinal);
}

TEST(TranslationTable, AddingAKeyTwiceIsRejectedNotOverwritten)
{
    TTranslationTable table;
    table.add(QStringLiteral("Abort"), QStringLiteral("first"));
    EXPECT_THROW(table.add(QStringLiteral("Abort"), QStringLiteral("second")), DuplicateKeyError);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.translate(QStringLiteral("Abort")), QStringLiteral("first"));
    // keys differing in case or blanks are other keys
    table.add(QStringLiteral("abort"), QStringLiteral("lower"));
    table.add(QStringLiteral("Abort "), QStringLiteral("blank"));
    EXPECT_EQ(table.count(), 3);
}

TEST(TranslationTable, RegistrationAddsEveryRegisteredEntryOnce)
{
    TTranslationTable table;
    RegisterUITexts(table);
    EXPECT_EQ(table.count(), registeredCount());
    for (const CatalogueRow &row : Catalogue) {
        if (!row.key)
            continue;
        SCOPED_TRACE(row.id);
        EXPECT_EQ(table.translate(text(row.key)), text(row.english));
    }

    // A second registration meets the first key and stops there.
    EXPECT_THROW(RegisterUITexts(table), DuplicateKeyError);
    EXPECT_EQ(table.count(), registeredCount());
}

// Changes an entry for one test and puts its English text back.
class ChangedEntry : public ::testing::Test {
protected:
    void TearDown() override { Localization::rsAbort = QStringLiteral("Abort"); }
};

TEST_F(ChangedEntry, RegistrationTakesTheEntrysValueAtThatMoment)
{
    Localization::rsAbort = QStringLiteral("Abbrechen");
    TTranslationTable table;
    RegisterUITexts(table);
    Localization::rsAbort = QStringLiteral("Interrompre");

    // keyed by the English text, valued by the entry as it was when registered
    EXPECT_EQ(table.translate(QStringLiteral("Abort")), QStringLiteral("Abbrechen"));
    EXPECT_FALSE(table.contains(QStringLiteral("Abbrechen")));
}

struct TranslateCase {
    const char *what;
    QString text;
    QString expected;
};

class TranslateTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static std::once_flag built;
        std::call_once(built, BuildTranslationTable);
    }
};

TEST_F(TranslateTextTest, GivesTheRegisteredValueOrTheTextItself)
{
    const QString attachedSchemas = QStringLiteral("Error: Fail to change attached schemas\\nReason: %s");
    const QString serverKey = QStringLiteral(
        "The server key has changed. Either you are under attack or the administrator changed the key.\\n"
        "New server key hash: %s\\nAre you sure to trust the server and continue connecting?");
    const TranslateCase cases[] = {
        {"plain key", QStringLiteral("Abort"), QStringLiteral("Abort")},
        {"time word", QStringLiteral("rsTimeLast"), QStringLiteral("Last")},
        {"ordinal", QStringLiteral("rsLastOrdinal"), QStringLiteral("Last")},
        {"twin of identifier keys", QStringLiteral("Last"), QStringLiteral("Last")},
        {"identifier", QStringLiteral("rsNext"), QStringLiteral("Next")},
        {"identifier", QStringLiteral("rsVerbGroup"), QStringLiteral("Group")},
        {"identifier", QStringLiteral("rsDataGenTitle"), QStringLiteral("Title")},
        {"trailing blank in the key", QStringLiteral("Failed to parse sql: "), QStringLiteral("Failed to parse sql:")},
        {"text without the key's blank", QStringLiteral("Failed to parse sql:"), QStringLiteral("Failed to parse sql:")},
        {"backslash-n key", attachedSchemas, QStringLiteral("Error: Fail to change attached schemas\r\nReason: %s")},
        {"two backslash-n", serverKey, QString(serverKey).replace(QStringLiteral("\\n"), QStringLiteral("\r\n"))},
        {"CR LF is not a key", QStringLiteral("Error: Fail to change attached schemas\r\nReason: %s"),
         QStringLiteral("Error: Fail to change attached schemas\r\nReason: %s")},
        {"LF is not a key", QStringLiteral("Error: Fail to change attached schemas\nReason: %s"),
         QStringLiteral("Error: Fail to change attached schemas\nReason: %s")},
        {"a text with line breaks is no key", Localization::rsAIAssistantWelcome, Localization::rsAIAssistantWelcome},
        {"nor its backslash-n spelling", QString(Localization::rsAIAssistantWelcome).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")),
         QString(Localization::rsAIAssistantWelcome).replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))},
        {"identifier of an entry outside the fixed keys", QStringLiteral("rsAIChatSend"), QStringLiteral("rsAIChatSend")},
        {"identifier of a twin outside the fixed keys", QStringLiteral("rsIWStart"), QStringLiteral("rsIWStart")},
        {"text of a twin outside the fixed keys", QStringLiteral("Start"), QStringLiteral("Start")},
        {"case differs", QStringLiteral("abort"), QStringLiteral("abort")},
        {"identifier case differs", QStringLiteral("rstimelast"), QStringLiteral("rstimelast")},
        {"extra blank", QStringLiteral("Abort "), QStringLiteral("Abort ")},
        {"unknown text", QStringLiteral("Not a catalogue text"), QStringLiteral("Not a catalogue text")},
        {"empty", QString(), QString()},
    };
    for (const TranslateCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TranslateText(c.text), c.expected);
    }
}

TEST_F(TranslateTextTest, TableHoldsEveryRegisteredEntryOfTheCatalogue)
{
    EXPECT_EQ(TranslationTable().count(), registeredCount());
    // Every text without a line break is a key, whichever of its entries is
    // registered; the one text keyed with a trailing blank is asked for so.
    for (const CatalogueRow &row : Catalogue) {
        const QString english = text(row.english);
        if (!english.contains(QStringLiteral("\r\n")) && english != Localization::rsFailedToParseSQL) {
            EXPECT_TRUE(TranslationTable().contains(english)) << row.id;
        }
    }
}

// Where the program's sources match pattern, as "file:line" (with the
// spelled text when the pattern captures one and keep() refuses it).
QStringList sourceHits(const QRegularExpression &pattern,
                       const std::function<bool(const QString &)> &keep = {})
{
    QStringList found;
    QDirIterator files(QStringLiteral(ZELMORA_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++scanned;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = pattern.globalMatch(text); match.hasNext();) {
            const auto hit = match.next();
            if (keep && keep(hit.captured(1)))
                continue;
            found << file.fileName() + QLatin1Char(':') +
                         QString::number(text.left(hit.capturedStart()).count(QLatin1Char('\n')) + 1) +
                         QLatin1Char(' ') + hit.captured(1);
        }
    }
    EXPECT_GT(scanned, 100);
    return found;
}

// The program's sources spell no visible text for the translation: each
// comes from an entry of the catalogue.
TEST(Catalogue, NoSourceTranslatesATextOfItsOwn)
{
    const QRegularExpression spelled(QStringLiteral(
        R"((TranslateText\(\s*((QStringLiteral|QString::from\w+|QLatin1String)\(\s*)?u?"|[^\w.>:](tr|Tx|tx)\(\s*"))"));
    const QStringList found = sourceHits(spelled);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// The warnings logged while a test runs.
QStringList loggedWarnings;
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        loggedWarnings << message;
}

TEST_F(ChangedEntry, ANameLooksUpTheEntrysCurrentValue)
{
    EXPECT_EQ(UIText(QStringLiteral("rsAbort")), QStringLiteral("Abort"));
    EXPECT_EQ(UIText(QStringLiteral("rsTimeLast")), QStringLiteral("Last"));
    Localization::rsAbort = QStringLiteral("Abbrechen");
    EXPECT_EQ(UIText(QStringLiteral("rsAbort")), QStringLiteral("Abbrechen"));
}

TEST(UIText, AMissingNameShowsTheNameAndIsLoggedOncePerName)
{
    loggedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const QString first = UIText(QStringLiteral("rsNotInTheCatalogue"));
    const QString again = UIText(QStringLiteral("rsNotInTheCatalogue"));
    const QString other = UIText(QStringLiteral("rsAlsoNotInTheCatalogue"));
    // names compare exactly, so a name differing in case is another name
    const QString cased = UIText(QStringLiteral("rsabort"));
    const QString empty = UIText(QString());
    qInstallMessageHandler(previous);

    EXPECT_EQ(first, QStringLiteral("rsNotInTheCatalogue"));
    EXPECT_EQ(again, QStringLiteral("rsNotInTheCatalogue"));
    EXPECT_EQ(other, QStringLiteral("rsAlsoNotInTheCatalogue"));
    EXPECT_EQ(cased, QStringLiteral("rsabort"));
    EXPECT_EQ(empty, QString());
    ASSERT_EQ(loggedWarnings.size(), 4) << loggedWarnings.join(u'\n').toStdString();
    EXPECT_TRUE(loggedWarnings[0].contains(QStringLiteral("rsNotInTheCatalogue")));
    EXPECT_TRUE(loggedWarnings[1].contains(QStringLiteral("rsAlsoNotInTheCatalogue")));
}

TEST(UIText, ManyThreadsAskingForAMissingNameLogItOnce)
{
    loggedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] {
            for (int n = 0; n < 100; ++n)
                UIText(QStringLiteral("rsAskedFromManyThreads"));
        });
    for (std::thread &thread : threads)
        thread.join();
    qInstallMessageHandler(previous);
    EXPECT_EQ(loggedWarnings.size(), 1);
}

TEST(WithCount, ReplacesEveryCountPlaceholder)
{
    EXPECT_EQ(WithCount(QStringLiteral("Delete %d Items"), 3), QStringLiteral("Delete 3 Items"));
    EXPECT_EQ(WithCount(QStringLiteral("%d of %d"), 12), QStringLiteral("12 of 12"));
    EXPECT_EQ(WithCount(QStringLiteral("No number"), 5), QStringLiteral("No number"));
}

TEST(FormatUIText, FillsTheNamePlaceholdersInTurn)
{
    struct Case {
        const char *text;
        QStringList values;
        const char *filled;
    };
    const Case cases[] = {
        {"Record %s of %s in page %s", {"3", "10", "2"}, "Record 3 of 10 in page 2"},
        {"Record %s of %s", {"3"}, "Record 3 of %s"},           // a placeholder without a value stays
        {"%s records fetched", {"7", "8"}, "7 records fetched"}, // a value without a placeholder is dropped
        {"No placeholder", {"x"}, "No placeholder"},
        {"%s and %s", {"%s", "b"}, "%s and b"},                 // a value is not searched again
        {"100%s", {}, "100%s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatUIText(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.filled)) << c.text;
}

// Runs in a fresh copy of this program, where nothing has built the table.
TEST(TranslateTextBeforeBuild, GivesEveryTextBackUntilTheTableIsBuilt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool unchanged = TranslateText(QStringLiteral("rsTimeLast")) == QStringLiteral("rsTimeLast") &&
                                   TranslateText(QStringLiteral("Failed to parse sql: ")) ==
                                       QStringLiteral("Failed to parse sql: ") &&
                                   TranslationTable().count() == 0;
            BuildTranslationTable();
            const bool translated = TranslateText(QStringLiteral("rsTimeLast")) == QStringLiteral("Last");
            std::exit(unchanged && translated ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
