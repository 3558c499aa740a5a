// The instructions dialog over the real core library: "Preparing..." until
// the centre answers, then the configuration's instructions and the attached
// tables, never the key; from a message, its attachment text at once.
#include "AIAssistantInstructionsDialog.h"
#include "KorOptionsProperties.h"
#include "ModelTestSupport.h"
#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>

using namespace modeltest;
using korprops::KorAIAssistantConfigProperty;

namespace {

// Runs the instructions dialog against a real core and a SQLite sample to check what text it shows
// and when. A test attaches a session, calls PrepareShow, and then has to process events, because
// the text is produced by the thread centre and reaches the dialog through the event queue. The
// fixture supplies the configuration and a thread centre. The second test closes or deletes the
// dialog before the answer arrives and checks that the late text goes nowhere.
const char InstructionsKey[] = "sk-never-shown-4f1d";

// Adds one assistant configuration, with known instructions and a known key, to the sample
// database fixture.
class InstructionsDialogTest : public SqliteSampleTest {
protected:
    void SetUp() override
    {
        SqliteSampleTest::SetUp();
        // The thread centre is global. One that already exists is used as it is, and ownCentre
        // records whether TearDown has to delete it.
        if (!ThreadCenter) {
            ThreadCenter = new TZelmoraThreadCenter;
            ownCentre = true;
        }
        void *options = facade.getOptions();
        config = facade.optionsAddAIAssistantConfig(options);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-i"));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(InstructionsKey));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::UserInstructions,
                                        QStringLiteral("Answer in SQL for SQLite."));
    }
    void TearDown() override
    {
        // The centre goes before the base fixture takes down what SetUp built first, and the
        // global is cleared so that the next test creates its own.
        if (ownCentre) {
            delete ThreadCenter;
            ThreadCenter = nullptr;
        }
        SqliteSampleTest::TearDown();
    }

    void *config = nullptr;
    bool ownCentre = false;
};

TEST_F(InstructionsDialogTest, ShowsPreparingThenTheInstructionsWithoutTheKey)
{
    // A fatal assertion inside a helper only leaves the helper, so this wrapper is needed to end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(OpenSample("CREATE TABLE items (id INTEGER PRIMARY KEY, label TEXT);"));
    void *table = nullptr;
    // The sample has a single table, so the last handle seen is that table.
    for (void *handle : schema->TableList().LockList())
        table = handle;
    schema->TableList().UnlockList();
    // Checked only after UnlockList, since a failing assertion returns at once and would leave the
    // list locked.
    ASSERT_NE(table, nullptr);
    void *session = facade.aiAssistantAddSession(QStringLiteral("Instructions"), config);
    ASSERT_NE(session, nullptr);

    TAIAssistantInstructionsDialog dialog;
    dialog.SetSessionAttachments(session, {}, {table}, true, true, true);
    dialog.PrepareShow();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Instructions"));
    // No events have been processed since PrepareShow, so the answer cannot have been delivered
    // yet.
    EXPECT_TRUE(dialog.Preparing());
    QElapsedTimer clock;
    clock.start();
    // Ends as soon as the text is there; the ten seconds only keep a missing answer from hanging
    // the run.
    while (dialog.Preparing() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(dialog.Preparing());
    const QString text = dialog.InstructionsText();
    EXPECT_TRUE(text.contains(QStringLiteral("Answer in SQL for SQLite."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Table main.items (SQLite)")));
    EXPECT_TRUE(text.contains(QStringLiteral("  label TEXT")));
    // The key belongs to the same configuration as the instructions, so it could slip into the
    // text along with them.
    EXPECT_FALSE(text.contains(QString::fromLatin1(InstructionsKey)));
}

TEST_F(InstructionsDialogTest, ClosedWhilePreparingDropsTheLateText)
{
    void *session = facade.aiAssistantAddSession(QStringLiteral("Closed"), config);
    // Always runs for the full half second, because the tests using it wait for something that
    // must not happen.
    const auto turn = [] {
        // Long enough for the worker's answer to be queued and handled.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Closed but not yet freed: its text stays as it was and changes no
    // more.
    TAIAssistantInstructionsDialog closed;
    closed.SetSessionAttachments(session, {}, {}, true, true, true);
    closed.PrepareShow();
    closed.show();
    auto *memo = closed.findChild<QPlainTextEdit *>();
    ASSERT_NE(memo, nullptr);
    int changes = 0;
    // Connected after PrepareShow, so only later changes count. The counter also catches text that
    // was set and then cleared again, which the check for empty text would miss.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [&changes] { ++changes; });
    closed.close();
    turn();
    EXPECT_TRUE(closed.InstructionsText().isEmpty());
    EXPECT_EQ(changes, 0);

    // Freed: the queued text finds no dialog, not even a new one that the
    // allocator may have put where the freed one stood.
    auto *dialog = new TAIAssistantInstructionsDialog();
    dialog->SetSessionAttachments(session, {}, {}, true, true, true);
    dialog->PrepareShow();
    // Deleted before any event is processed, so the answer is still outstanding at this point.
    delete dialog;
    // Never prepared itself, so any text appearing in it could only come from the deleted dialog.
    TAIAssistantInstructionsDialog successor;
    auto *successorMemo = successor.findChild<QPlainTextEdit *>();
    ASSERT_NE(successorMemo, nullptr);
    int successorChanges = 0;
    QObject::connect(successorMemo, &QPlainTextEdit::textChanged, successorMemo,
                     [&successorChanges] { ++successorChanges; });
    // The workers must finish first, so that their answer is already queued when turn processes
    // events.
    ThreadCenter->WaitThreadsTerminate();
    turn();
    EXPECT_TRUE(successor.InstructionsText().isEmpty());
    EXPECT_EQ(successorChanges, 0);
    EXPECT_FALSE(successor.Preparing());
}

} // namespace
