// The chat's control pool and its small shared services.
#include "AIAssistantChatRichEdit.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantControlPool.h"
#include "DarkThemeControls.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace libkorInterface;

// Exercises a pool that keeps released chat controls for reuse, then the small lookup and
// measuring functions the chat shares. A control goes from acquire to release and back to the next
// acquire of the same kind, and the tests follow it by comparing addresses. A control that is out
// of the pool belongs to the caller, so each test hands it back or deletes it. The later tests
// call free functions with fixed inputs, including unknown, null and repeated ones.
TEST(AIAssistantControlPoolTest, HandsBackTheControlReleasedLast)
{
    TAIAssistantControlPool pool;
    TAIAssistantChatRichEdit *first = pool.AcquireRichEdit();
    TAIAssistantChatRichEdit *second = pool.AcquireRichEdit();
    ASSERT_NE(first, second);
    pool.ReleaseControl(first);
    pool.ReleaseControl(second);
    // Last in, first out: second was released after first, so it comes back before it.
    EXPECT_EQ(pool.AcquireRichEdit(), second);
    EXPECT_EQ(pool.AcquireRichEdit(), first);
    // Empty again: a new one.
    TAIAssistantChatRichEdit *third = pool.AcquireRichEdit();
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    pool.ReleaseControl(first);
    pool.ReleaseControl(second);
    pool.ReleaseControl(third);
    // All three controls are back, including the one created when the pool had run empty.
    EXPECT_EQ(pool.FreeCount(), 3);
}

// The label goes in after the button, yet each request gets its own kind, so release order counts
// only within a kind.
TEST(AIAssistantControlPoolTest, KeepsEachKindApart)
{
    TAIAssistantControlPool pool;
    TPngSpeedButton *button = pool.AcquirePngSpeedButton();
    TLabel *label = pool.AcquireLabel();
    pool.ReleaseControl(button);
    pool.ReleaseControl(label);
    EXPECT_EQ(pool.AcquireLabel(), label);
    EXPECT_EQ(pool.AcquirePngSpeedButton(), button);
    // Both controls were taken out again, so the pool no longer holds them and the test must
    // delete them.
    delete button;
    delete label;
}

TEST(AIAssistantControlPoolTest, IgnoresNilAndForeignControls)
{
    TAIAssistantControlPool pool;
    pool.ReleaseControl(nullptr);
    QPlainTextEdit foreign; // not one of the pool's kinds: neither kept nor freed
    pool.ReleaseControl(&foreign);
    // Neither the null pointer nor the foreign editor may be counted as a free control.
    EXPECT_EQ(pool.FreeCount(), 0);
    foreign.setPlainText(QStringLiteral("still alive"));
    EXPECT_EQ(foreign.toPlainText(), QStringLiteral("still alive"));
}

TEST(AIAssistantControlPoolTest, AChatButtonHandedBackDisabledComesBackEnabled)
{
    QWidget owner;
    // A retry button without its configuration is disabled when it goes
    // back; the fork button that takes it next must still be clickable.
    QPointer<TPngSpeedButton> retry = AcquireChatButton(&owner, QStringLiteral("Retry"), QString(), QStringLiteral("R"));
    retry->setEnabled(false);
    // The plain address is kept before the release, so the later comparison does not depend on
    // what becomes of retry.
    TPngSpeedButton *released = retry;
    ReleaseChatButton(retry, &owner);
    QPointer<TPngSpeedButton> fork = AcquireChatButton(&owner, QStringLiteral("Fork"), QString(), QStringLiteral("F"));
    // Proves that the same button was reused; with a new one the enabled check below would show
    // nothing.
    ASSERT_EQ(fork.data(), released);
    EXPECT_TRUE(fork->isEnabled());
    EXPECT_EQ(fork->toolTip(), QStringLiteral("Fork"));
    ReleaseChatButton(fork, &owner);
}

// Identifiers must keep growing even after one is unregistered. Otherwise a stale number held by a
// closed panel could match a newer panel.
TEST(AIAssistantChatRoutinesTest, SessionPanelIdentifiersAreNeverReused)
{
    EXPECT_FALSE(IsSessionPanelIDRegistered(0));
    const quint32 first = RegisterSessionPanelID();
    EXPECT_TRUE(IsSessionPanelIDRegistered(first));
    UnregisterSessionPanelID(first);
    const quint32 second = RegisterSessionPanelID();
    EXPECT_GT(second, first);
    EXPECT_FALSE(IsSessionPanelIDRegistered(first));
    EXPECT_TRUE(IsSessionPanelIDRegistered(second));
    UnregisterSessionPanelID(second);
    UnregisterSessionPanelID(second); // absent: nothing happens
    EXPECT_FALSE(IsSessionPanelIDRegistered(second));
}

// One label from a code block with the two answers expected for it. Language and connection type
// are looked up separately, so a label may have the first without the second.
struct CodeLabelCase {
    const char *label;
    TEECodeLanguage language;
    TCCConnType connType;
};

class CodeLabelTest : public ::testing::TestWithParam<CodeLabelCase> {};

TEST_P(CodeLabelTest, GivesLanguageAndDatabaseType)
{
    const CodeLabelCase &c = GetParam();
    // The label is added to the failure message, since all cases share this body.
    EXPECT_EQ(ObtainCodeLanguage(QString::fromLatin1(c.label)), c.language) << c.label;
    EXPECT_EQ(ObtainCodeConnType(QString::fromLatin1(c.label)), c.connType) << c.label;
}

// Case does not matter ("SQL" and "sql" both give MySQL), and aliases count: "garnet" gives Redis.
// A label such as "json" has a language but no database, while "python" has neither.
INSTANTIATE_TEST_SUITE_P(Labels, CodeLabelTest,
                         ::testing::Values(CodeLabelCase{"SQL", CodeMYSQL, ccMYSQL},
                                           CodeLabelCase{"sql", CodeMYSQL, ccMYSQL},
                                           CodeLabelCase{"PostgreSQL", CodePGSQL, ccPGSQL},
                                           CodeLabelCase{"sqlite", CodeSQLITE, ccSQLITE},
                                           CodeLabelCase{"garnet", CodeREDIS, ccREDIS},
                                           CodeLabelCase{"dm", CodeDAMENG, ccDAMENG},
                                           CodeLabelCase{"json", CodeJSON, ccUnknown},
                                           CodeLabelCase{"python", CodeNone, ccUnknown},
                                           CodeLabelCase{"", CodeNone, ccUnknown}));

TEST(AIAssistantChatRoutinesTest, ProviderPicturesFallBackToUnknown)
{
    EXPECT_EQ(ObtainAIProviderIconName(AIAssistantProviderAnthropic), QStringLiteral("AI_PROFILE_CLAUDE"));
    EXPECT_EQ(ObtainAIProviderLargeIconName(AIAssistantProviderLMStudio), QStringLiteral("AI_PROFILE_LM_STUDIO_32"));
    // Numbers outside the known providers, above or below, must still give a usable picture name,
    // and the two sizes have different fallbacks.
    EXPECT_EQ(ObtainAIProviderIconName(99), QStringLiteral("OV_UNKNOWN_CIRCLE"));
    EXPECT_EQ(ObtainAIProviderLargeIconName(-1), QStringLiteral("AI_PROFILE_UNKNOWN_32"));
    EXPECT_EQ(ObtainSessionConfigProvider(nullptr), AIAssistantProviderUnknown);
}

TEST(AIAssistantChatRoutinesTest, EveryTypeButMongoAndRedisCanBeAttached)
{
    // An unknown type is accepted: the check excludes particular types instead of listing the
    // permitted ones.
    EXPECT_TRUE(AIAssistantSupportsConnType(ccUnknown));
    EXPECT_TRUE(AIAssistantSupportsConnType(ccSQLITE));
    EXPECT_TRUE(AIAssistantSupportsConnType(ccPGSQL));
    EXPECT_FALSE(AIAssistantSupportsConnType(ccMONGODB));
    EXPECT_FALSE(AIAssistantSupportsConnType(ccREDIS));
    EXPECT_EQ(ObtainAIAssistantRegistryKey(), QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\AIAssistant"));
}

TEST(AIAssistantChatRoutinesTest, MemoMeasureCountsAFinalEmptyLine)
{
    QPlainTextEdit memo;
    EXPECT_EQ(ObtainMemoLineCount(&memo), 0);
    const int lineHeight = QFontMetrics(memo.font()).height();
    // An empty memo counts 0 lines but is still measured as one line high, because the minimum
    // passed here is 1.
    EXPECT_EQ(CalcMemoContentRect(&memo, 1, -1).height(), lineHeight);
    memo.setPlainText(QStringLiteral("one\n"));
    EXPECT_EQ(ObtainMemoLineCount(&memo), 2);
    memo.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    // Six lines against a maximum of 4 give the height of four lines.
    EXPECT_EQ(CalcMemoContentRect(&memo, 1, 4).height(), 4 * lineHeight);
    // Red and blue trade places and full opacity is added: the bytes 33 22 11 become 11 22 33
    // behind FF.
    EXPECT_EQ(ColorToGPColor(0x332211), 0xFF112233u);
}
