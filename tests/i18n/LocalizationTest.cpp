#include "Localization.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <functional>
#include <mutex>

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
#include "UITexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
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
        {"its backslash-n key", QString(Localization::rsAIAssistantWelcome).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")),
         Localization::rsAIAssistantWelcome},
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

TEST_F(TranslateTextTest, TableHoldsEveryEntryOfTheCatalogue)
{
    EXPECT_EQ(registeredCount(), qsizetype(std::size(Catalogue)));
    EXPECT_EQ(TranslationTable().count(), registeredCount());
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

// No window spells a caption, label, button, menu entry, hint, list entry or
// message of its own: a literal handed to a control's text setter or
// constructor, to an option page's row builders or to a message box is one
// of the few fixed texts that read the same in every language.
TEST(Catalogue, NoControlIsGivenATextOfItsOwn)
{
    const QRegularExpression spelled(QStringLiteral(
        R"((?:\b(?:SetCaption|SetTitle|SetText|SetHint|setWhatsThis|setText|setWindowTitle|setToolTip|)"
        R"(setPlaceholderText|setStatusTip|setTitle|addAction|addItem|insertItem|setTabText|setItemText|)"
        R"(setHeaderLabel|addTab|setLabelText)\(\s*|\bnew\s+(?:QLabel|QPushButton|QCheckBox|QRadioButton|QAction|)"
        R"(QGroupBox|QMenu|QToolButton)\(\s*|\bNewPage\(\s*"[^"]*"\s*,\s*|)"
        R"(\b(?:AddCheckRow|AddHeading|AddEditRow|AddRow|ShowErrorMessage|ShowMessageWithIcon|MessageDlg|ShowError|)"
        R"(ShowErrorNotification|ShowTestingNotification|ShowInformation|ShowWarning|SetMessage|SetApplyCaption|)"
        R"(InputText|TCloudWaitingDialog)\((?:[^;"()]*(?:\([^;"()]*\))?[^;"()]*,\s*)?))"
        R"re((?:QStringLiteral\(\s*)?u?"((?:[^"\\]|\\.)*)")re"));
    // Statement words, file kinds, units, address patterns, code-page names,
    // link markup and the copyright line.
    static const QSet<QString> fixed = {
        QStringLiteral("GROUP BY"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("DISTINCT"),
        QStringLiteral("To_Date('"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("SVG"),
        QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("zelmora://..."),
        QStringLiteral("https://<your_okta_account_name>.okta.com"), QStringLiteral("Database=...;Server=..."),
        QStringLiteral("[ln:%1 col:%2 len:%3]"), QStringLiteral("Unicode"), QStringLiteral("Unicode big endian"),
        QStringLiteral("edValue"), QStringLiteral(R"(Copyright \u00A9 Brevandt Software. All rights reserved.)"),
    };
    // Symbols, placeholders and single letters spell no word.
    static const QRegularExpression wordless(
        QStringLiteral(R"(^(?:[^A-Za-z\\]|\\u[0-9A-Fa-f]{4}|\\[^u]|[A-Za-z](?![A-Za-z]))*$)"));
    const QStringList found = sourceHits(spelled, [](const QString &literal) {
        return fixed.contains(literal) || literal.startsWith(QStringLiteral("<a href")) ||
               wordless.match(literal).hasMatch();
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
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
