// The password prompt the core library reaches from its threads, and the
// bracket around a window's background open that must not be interrupted.
#include "AskPasswordDialogForm.h"
#include "AskPasswordHostKey.h"
#include "AskPasswordPanel.h"
#include "CCCallback.h"
#include "CoreCallbacksRegistration.h"
#include "DialogServices.h"
#include "PasswordPrompt.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using libkorInterface::AskPasswordDialogTypeLogin;
using libkorInterface::AskPasswordLoginTypeDB;
using libkorInterface::AskPasswordLoginTypeSSHByKey;
using libkorInterface::STAskPasswordDialogGeneralInfo;
using libkorInterface::STAskPasswordDialogPasswordInfo;

// The prompt's window belongs to the application thread, while the library asks from a thread of
// its own and waits for the answer. So the work runs on a new thread and the caller keeps
// processing events meanwhile; a plain wait here would leave the request unserved and both threads
// stuck.
void runPromptOnLibraryThread(const std::function<void()> &work)
{
    QThread *thread = QThread::create(work);
    thread->start();
    // Ten seconds bound the loop, so a prompt that does not return ends in a failed assertion
    // instead of a hanging test run.
    const QDeadlineTimer deadline(10000);
    while (!thread->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The wait also joins the thread, so what the work wrote into captured locals can be read
    // afterwards. On failure the assertion returns from this helper before the delete, since
    // destroying a QThread that still runs is fatal.
    ASSERT_TRUE(thread->wait(1000)) << "the library thread did not come back";
    delete thread;
}

// The library's handle vector of password requests, played by the test.
using RequestVector = std::vector<STAskPasswordDialogPasswordInfo *>;

// The opaque handle is the address of a RequestVector, the same pointer a test passes as the
// second argument of the callback.
std::int32_t fakeVectorCount(void *vector) { return std::int32_t(static_cast<RequestVector *>(vector)->size()); }

// at() throws on an index outside the vector, so a wrong index from the prompt shows up instead of
// reading stray memory.
void *fakeVectorItem(void *vector, std::int32_t index) { return static_cast<RequestVector *>(vector)->at(index); }

// Stands in for both sides of the prompt: the fake vector functions play the library's request
// list and the modal dialog hook plays the user. A test adjusts the request structs, sets answer,
// calls a callback through runPromptOnLibraryThread and then checks what the hook saw and what
// came back.
class PasswordPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCoreCallbacks();
        // A thread center is created only when the process has none, and ownCenter remembers that
        // this fixture has to remove it again.
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        // Saved after RegisterCoreCallbacks, so TearDown puts back the pointers as they stood once
        // registration was done.
        savedCount = kor::handleVectorCount;
        savedItem = kor::handleVectorItem;
        kor::handleVectorCount = &fakeVectorCount;
        kor::handleVectorItem = &fakeVectorItem;
        // The hook runs in place of a user's session with the dialog and its return value is the
        // dialog's result. Without an answer it rejects, so a test that sets none gets a cancelled
        // prompt.
        SetModalDialogHook([this](QDialog &dialog) {
            ++dialogs;
            onMainThread = QThread::currentThread() == qApp->thread();
            return answer ? answer(dialog) : int(QDialog::Rejected);
        });

        // The values below are string literals, which suits prompts that are cancelled. A test
        // that clicks OK must put writable buffers behind the values that are written back.
        general.dialogType = AskPasswordDialogTypeLogin;
        general.dialogTitle = "Connect to \"sales\"";
        general.dialogTopMessage = "The server needs your password.";
        general.dialogBottomMessage = "";
        // This field carries the address of a bool as an integer, and zero means there is no such
        // bool. The prompt reads the bool for the box's first state and writes it on OK.
        general.savePasswords = 0;
        general.allowUsernameInput = 0;
        database = {};
        database.loginType = AskPasswordLoginTypeDB;
        database.hostTitle = "Host";
        database.hostValue = "db.example.org";
        database.usernameTitle = "User Name";
        database.usernameValue = "anna";
        database.passwordTitle = "Password";
        database.passwordValue = "";
        tunnel = {};
        tunnel.loginType = AskPasswordLoginTypeSSHByKey;
        tunnel.hostTitle = "SSH Host";
        tunnel.hostValue = "gate.example.org";
        tunnel.keyTitle = "Private Key";
        tunnel.keyValue = "/home/anna/.ssh/id_ed25519";
        tunnel.passphraseTitle = "Passphrase";
        // The vector holds addresses of the fixture's own structs, so a later change to database
        // or tunnel reaches the prompt without refilling it. Tests that want a single panel assign
        // a shorter list.
        requests = {&database, &tunnel};
    }

    void TearDown() override
    {
        // The hook's lambda holds this fixture's address, so it has to go before the fixture does.
        SetModalDialogHook({});
        kor::handleVectorCount = savedCount;
        kor::handleVectorItem = savedItem;
        if (ownCenter) {
            // The global is cleared before the object is destroyed, so it does not point at a dead
            // center. A center that existed before SetUp is left alone.
            ThreadCenter = nullptr;
            ownCenter.reset();
        }
    }

    STAskPasswordDialogGeneralInfo general{};
    STAskPasswordDialogPasswordInfo database{}, tunnel{};
    RequestVector requests;
    // Counts the hook's calls, so zero proves that a callback returned without opening a window.
    int dialogs = 0;
    bool onMainThread = false;
    // Plays the user on the dialog. It may capture a test's locals by reference, because the
    // helper returns after the prompt is over.
    std::function<int(QDialog &)> answer;
    std::unique_ptr<TZelmoraThreadCenter> ownCenter;
    kor::handleVectorCount_t savedCount = nullptr;
    kor::handleVectorItem_t savedItem = nullptr;
};

// Either pointer may be null, on the library's thread or on the main one, and through both entry
// points. The result starts as true, so false must come from the callback itself.
TEST_F(PasswordPromptTest, MissingHandleAnswersFalseWithoutAWindow)
{
    bool fromLibrary = true;
    runPromptOnLibraryThread([&] { fromLibrary = AskPasswordCallback(&general, nullptr); });
    EXPECT_FALSE(fromLibrary);
    EXPECT_FALSE(AskPasswordCallback(nullptr, &requests));
    EXPECT_EQ(CCCallbackUIPopAskConnPasswordDialog(&general, nullptr), 0);
    EXPECT_EQ(dialogs, 0);
}

// The answer copies what the window shows into seen and cancels, and the checks follow once the
// library thread is back.
TEST_F(PasswordPromptTest, OneCredentialShowsLabelsAndSavePasswordInTheValueColumn)
{
    // The bool starts as true, which is why the box is expected to be ticked when the window
    // opens.
    bool save = true;
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
    requests = {&database};
    struct Seen {
        QString title, description, saveText, host, user;
        int panels = 0;
        bool userIsLabel = false, passwordHidden = false, focusOnPassword = false, saveTicked = false;
        // The two column values start out different, -1 and -2, so they cannot compare equal if
        // the hook leaves them untouched.
        int saveLeft = -1, valueColumn = -2, saveTop = -1, panelBottom = -1;
    } seen;
    answer = [&](QDialog &dialog) {
        seen.title = dialog.windowTitle();
        seen.description = dialog.findChild<QLabel *>(QStringLiteral("laDescription"))->text();
        const QList<TAskPasswordPanel *> panels = dialog.findChildren<TAskPasswordPanel *>();
        seen.panels = int(panels.size());
        // With no panel, first() would have nothing to refer to, so the hook leaves early and the
        // panel count reports the failure.
        if (panels.size() != 1)
            return int(QDialog::Rejected);
        TAskPasswordPanel &panel = *panels.first();
        seen.host = panel.laHostValue->text();
        seen.user = panel.laUsernameValue->text();
        // isHidden tells whether the widget itself was hidden, so it works on a dialog that has
        // not been shown. isVisible would be false for all children then.
        seen.userIsLabel = !panel.laUsernameValue->isHidden() && panel.edUsernameValue->isHidden();
        seen.passwordHidden = panel.edPasswordValue->echoMode() == QLineEdit::Password;
        seen.focusOnPassword = panel.ObtainDefaultActiveControl() == panel.edPasswordValue;
        auto *check = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"));
        seen.saveText = check->text();
        seen.saveTicked = check->isChecked();
        seen.saveLeft = check->x();
        // x() is relative to the parent widget, so the edit's place inside the panel is added to
        // the panel's place to compare it with the box.
        seen.valueColumn = panel.x() + panel.edPasswordValue->x();
        seen.saveTop = check->y();
        // QRect::bottom() is the last row inside the rectangle, so one more gives the first row
        // below it: a panel at y 40 with height 100 has bottom 139, and the box belongs at 140.
        seen.panelBottom = panel.geometry().bottom() + 1;
        return int(QDialog::Rejected);
    };
    bool confirmed = true;
    runPromptOnLibraryThread([&] { confirmed = AskPasswordCallback(&general, &requests); });

    EXPECT_FALSE(confirmed) << "cancelled";
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(seen.title, QStringLiteral("Connect to \"sales\""));
    EXPECT_EQ(seen.description, QStringLiteral("The server needs your password."));
    EXPECT_EQ(seen.panels, 1);
    EXPECT_EQ(seen.host, QStringLiteral("db.example.org"));
    EXPECT_EQ(seen.user, QStringLiteral("anna"));
    EXPECT_TRUE(seen.userIsLabel);
    EXPECT_TRUE(seen.passwordHidden);
    EXPECT_TRUE(seen.focusOnPassword);
    EXPECT_EQ(seen.saveText, QStringLiteral("Save password"));
    EXPECT_TRUE(seen.saveTicked);
    EXPECT_EQ(seen.saveLeft, seen.valueColumn) << "in the value column";
    EXPECT_EQ(seen.saveTop, seen.panelBottom) << "directly under the panel";
}

// The box names what it keeps: a prompt that asks for a key's pass phrase
// alone keeps the pass phrase, one that asks for several secrets keeps them
// all, a password alone the password.
TEST_F(PasswordPromptTest, TheSaveBoxNamesWhatThePromptAsksFor)
{
    bool save = false;
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
    // A copy of the tunnel request keeps its key value and pass phrase title, so the case differs
    // from the SSH key by login type and titles.
    STAskPasswordDialogPasswordInfo sslKey = tunnel;
    sslKey.loginType = libkorInterface::AskPasswordLoginTypeSSLClientKey;
    sslKey.hostTitle = "Host";
    sslKey.keyTitle = "Client Key";
    // The wording depends on the kind and number of secrets, not on the login type alone: a client
    // key reads like an SSH key, and two requests give the plural even though their secrets differ
    // in kind.
    const struct Case {
        const char *what;
        RequestVector asked;
        const char *saveText;
    } cases[] = {
        {"a password", {&database}, "Save password"},
        {"an SSH key's pass phrase", {&tunnel}, "Save passphrase"},
        {"a client key's pass phrase", {&sslKey}, "Save passphrase"},
        {"a password and a pass phrase", {&database, &tunnel}, "Save passwords"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        requests = c.asked;
        QString shown;
        // The answer is set anew in each round because it captures that round's shown. If no
        // window opens, shown stays empty and the comparison fails.
        answer = [&](QDialog &dialog) {
            shown = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"))->text();
            return int(QDialog::Rejected);
        };
        runPromptOnLibraryThread([&] { AskPasswordCallback(&general, &requests); });
        EXPECT_EQ(shown, QString::fromLatin1(c.saveText));
    }
}

// The password edit's reveal button shows its picture, and holding it down
// shows the typed password until the button is let go.
TEST_F(PasswordPromptTest, TheRevealButtonShowsAPictureAndRevealsWhileHeld)
{
    requests = {&database};
    struct Seen {
        bool found = false, visible = false, pictured = false, whileHeld = false, afterRelease = false;
    } seen;
    answer = [&](QDialog &dialog) {
        // The dialog must be shown here, since isVisible on the button is false as long as its
        // window is not visible.
        dialog.show();
        TAskPasswordPanel *panel = dialog.findChild<TAskPasswordPanel *>();
        if (!panel)
            return int(QDialog::Rejected);
        QLineEdit *edit = panel->edPasswordValue;
        QTest::keyClicks(edit, QStringLiteral("secret"));
        // QLineEdit makes a tool button for an action placed inside it, so the reveal button is
        // found through its default action's object name, and other buttons in the edit are passed
        // over.
        for (QToolButton *button : edit->findChildren<QToolButton *>()) {
            if (!button->defaultAction() || button->defaultAction()->objectName() != QStringLiteral("acRevealPassword"))
                continue;
            seen.found = true;
            seen.visible = button->isVisible();
            seen.pictured = !button->icon().isNull();
            // Press and release are sent separately so that the echo mode can be read in between;
            // a whole click would already have hidden the password again.
            QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
            seen.whileHeld = edit->echoMode() == QLineEdit::Normal;
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
            seen.afterRelease = edit->echoMode() == QLineEdit::Password;
        }
        return int(QDialog::Rejected);
    };
    runPromptOnLibraryThread([&] { AskPasswordCallback(&general, &requests); });
    EXPECT_TRUE(seen.found);
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.pictured) << "the button's picture is missing";
    EXPECT_TRUE(seen.whileHeld);
    EXPECT_TRUE(seen.afterRelease);
}

// Uses the fixture's default list of database and tunnel. With several panels the box lines up
// with the panels' left edge, not with the value column as it does for one credential.
TEST_F(PasswordPromptTest, TwoCredentialsShowTwoPanelsAndSavePasswordsAtTheLeft)
{
    bool save = false;
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
    QString saveText;
    // The left edges start at different values, so a hook that finds no panel cannot make them
    // look aligned.
    int saveLeft = -1, panelLeft = -2, panels = 0;
    answer = [&](QDialog &dialog) {
        const QList<TAskPasswordPanel *> found = dialog.findChildren<TAskPasswordPanel *>();
        panels = int(found.size());
        auto *check = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"));
        saveText = check->text();
        saveLeft = check->x();
        if (!found.isEmpty())
            panelLeft = found.first()->x();
        return int(QDialog::Rejected);
    };
    runPromptOnLibraryThread([&] { AskPasswordCallback(&general, &requests); });
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(saveText, QStringLiteral("Save passwords"));
    EXPECT_EQ(saveLeft, panelLeft);
}

// The question whether to trust an SSH server's key uses the same window;
// its box keeps the key, and says so.
TEST_F(PasswordPromptTest, TheHostKeyQuestionsBoxRemembersTheKey)
{
    general.dialogType = libkorInterface::AskPasswordDialogTypeHostKey;
    general.dialogTitle = "Unknown SSH Host Key";
    bool remember = false;
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&remember);
    // Only the host and key fields are filled; the login type stays zero and there is no password
    // or pass phrase to ask for.
    STAskPasswordDialogPasswordInfo hostKey{};
    hostKey.hostTitle = "SSH Host";
    hostKey.hostValue = "gate.example.org:22";
    // A prompt answered with OK can write a key value back, so the text sits in a buffer of the
    // full capacity and not in a literal.
    std::vector<char> fingerprint(libkorInterface::AskPasswordValueCapacity, '\0');
    std::strcpy(fingerprint.data(), "SHA256:abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG");
    hostKey.keyTitle = "Host Key (ssh-ed25519)";
    hostKey.keyValue = fingerprint.data();
    requests = {&hostKey};
    QString saveText;
    answer = [&](QDialog &dialog) {
        auto *check = dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"));
        saveText = check->text();
        // click() toggles the box from the unticked state that remember gave it. The OK click then
        // runs its handlers before it returns, so dialog.result() already holds the outcome.
        check->click();
        dialog.findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        return dialog.result();
    };
    bool confirmed = false;
    runPromptOnLibraryThread([&] { confirmed = AskPasswordCallback(&general, &requests); });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(saveText, QStringLiteral("Remember this host key"));
    EXPECT_TRUE(remember);
}

// Covers the whole way back through the ZBool entry point: user name, password, pass phrase and
// key path each go into the buffer their struct points to, and the bool behind savePasswords is
// set.
TEST_F(PasswordPromptTest, OkWritesTheTypedValuesIntoTheBuffersAndClearsTheEdits)
{
    // This turns the user name from a label into an edit, so its new value is returned too.
    general.allowUsernameInput = 1;
    bool save = false;
    general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
    std::vector<char> user(libkorInterface::AskPasswordValueCapacity, '\0');
    std::vector<char> password(libkorInterface::AskPasswordValueCapacity, '\0');
    std::vector<char> passphrase(libkorInterface::AskPasswordValueCapacity, '\0');
    std::vector<char> key(libkorInterface::AskPasswordValueCapacity, '\0');
    std::strcpy(user.data(), "anna");
    std::strcpy(key.data(), "/home/anna/.ssh/id_ed25519");
    database.usernameValue = user.data();
    tunnel.keyValue = key.data();
    database.passwordValue = password.data();
    tunnel.passphraseValue = passphrase.data();
    // Starts non-empty, so the check for a cleared edit passes only if the edit was really read
    // after the OK click.
    QString passwordLeftInEdit = QStringLiteral("unread");
    answer = [&](QDialog &dialog) {
        // The panels come in the order of the requests: index 0 is the database, index 1 the
        // tunnel.
        const QList<TAskPasswordPanel *> panels = dialog.findChildren<TAskPasswordPanel *>();
        panels[0]->edUsernameValue->setText(QStringLiteral("bernd"));
        panels[0]->edPasswordValue->setText(QStringLiteral("s3cr\u00e9t"));
        panels[1]->edPassphraseValue->setText(QStringLiteral("open sesame"));
        panels[1]->edKeyValue->setText(QStringLiteral("/home/bernd/key"));
        dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"))->setChecked(true);
        EXPECT_EQ(password[0], '\0') << "nothing is written before OK";
        dialog.findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        passwordLeftInEdit = panels[0]->edPasswordValue->text();
        return dialog.result();
    };
    ZBool confirmed = 0;
    runPromptOnLibraryThread([&] { confirmed = CCCallbackUIPopAskConnPasswordDialog(&general, &requests); });

    EXPECT_EQ(confirmed, 1);
    EXPECT_STREQ(user.data(), "bernd");
    // The buffers hold UTF-8, so the single character U+00E9 comes back as the two bytes C3 A9.
    EXPECT_STREQ(password.data(), "s3cr\xc3\xa9t");
    EXPECT_STREQ(passphrase.data(), "open sesame");
    EXPECT_STREQ(key.data(), "/home/bernd/key") << "an editable key is written back";
    EXPECT_TRUE(save);
    EXPECT_TRUE(passwordLeftInEdit.isEmpty()) << "no typed secret stays in the window";
}

TEST_F(PasswordPromptTest, CancelWritesNothing)
{
    // Cancel by its button, and by Escape typed in the password edit.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel button");
        std::vector<char> password(libkorInterface::AskPasswordValueCapacity, '\0');
        database.passwordValue = password.data();
        bool save = false;
        general.savePasswords = reinterpret_cast<std::uintptr_t>(&save);
        requests = {&database};
        // Starts at a value that is not mrCancel, so the check below needs the dialog to have been
        // closed by the button or the key.
        int result = -1;
        answer = [&](QDialog &dialog) {
            // Text is typed and the box ticked before cancelling, so there is something that could
            // wrongly be written. Escape goes to the edit, which must not swallow it.
            QLineEdit *edit = dialog.findChild<TAskPasswordPanel *>()->edPasswordValue;
            edit->setText(QStringLiteral("typed"));
            dialog.findChild<QCheckBox *>(QStringLiteral("ckSavePassword"))->setChecked(true);
            if (byEscape) {
                dialog.show();
                QTest::keyClick(edit, Qt::Key_Escape);
            } else {
                dialog.findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
            }
            result = dialog.result();
            return result;
        };
        bool confirmed = true;
        runPromptOnLibraryThread([&] { confirmed = AskPasswordCallback(&general, &requests); });
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(result, int(mrCancel));
        EXPECT_EQ(password[0], '\0');
        EXPECT_FALSE(save);
    }
}

// OK follows the two new password edits as they change. The current password stays empty
// throughout and does not hold OK back.
TEST_F(PasswordPromptTest, ANewPasswordMustMatchItsConfirmationBeforeOk)
{
    std::vector<char> fresh(libkorInterface::AskPasswordValueCapacity, '\0');
    database.newPasswordTitle = "New Password";
    database.newPasswordValue = fresh.data();
    requests = {&database};
    std::vector<std::pair<QString, bool>> seen;
    answer = [&](QDialog &dialog) {
        auto *panel = dialog.findChild<TAskPasswordPanel *>();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btOK"));
        // Both edits are empty and thus equal, yet OK must be off: a match alone is not enough,
        // the new password also needs text.
        seen.emplace_back(QStringLiteral("empty"), ok->isEnabled());
        panel->edNewPasswordValue->setText(QStringLiteral("Tr0ub4dor"));
        seen.emplace_back(QStringLiteral("confirmation empty"), ok->isEnabled());
        panel->edConfirmPasswordValue->setText(QStringLiteral("tr0ub4dor"));
        seen.emplace_back(QStringLiteral("differs in case"), ok->isEnabled());
        panel->edConfirmPasswordValue->setText(QStringLiteral("Tr0ub4dor"));
        seen.emplace_back(QStringLiteral("equal"), ok->isEnabled());
        // Changing the first edit after a match must switch OK off again, so both edits have to
        // trigger the comparison, not just the confirmation.
        panel->edNewPasswordValue->setText(QStringLiteral("Tr0ub4dor!"));
        seen.emplace_back(QStringLiteral("changed again"), ok->isEnabled());
        return int(QDialog::Rejected);
    };
    runPromptOnLibraryThread([&] { AskPasswordCallback(&general, &requests); });
    const std::vector<std::pair<QString, bool>> expected{{QStringLiteral("empty"), false},
                                                         {QStringLiteral("confirmation empty"), false},
                                                         {QStringLiteral("differs in case"), false},
                                                         {QStringLiteral("equal"), true},
                                                         {QStringLiteral("changed again"), false}};
    // Comparing the whole list also fails when a step is missing, for instance when the hook did
    // not run.
    EXPECT_EQ(seen, expected);
}

// One prompt brings up all four kinds of secret edit: the database panel has the password, the new
// one and its confirmation, and the tunnel panel has the pass phrase.
TEST_F(PasswordPromptTest, EverySecretEditShowsAStarForEachTypedCharacter)
{
    std::vector<char> fresh(libkorInterface::AskPasswordValueCapacity, '\0');
    database.newPasswordTitle = "New Password";
    database.newPasswordValue = fresh.data();
    requests = {&database, &tunnel};
    QStringList shown;
    answer = [&](QDialog &dialog) {
        for (TAskPasswordPanel *panel : dialog.findChildren<TAskPasswordPanel *>())
            for (QLineEdit *edit : {panel->edPasswordValue, panel->edPassphraseValue, panel->edNewPasswordValue,
                                    panel->edConfirmPasswordValue}) {
                // Each panel owns all four edits and hides those its request does not use, so four
                // of the eight remain here.
                if (edit->isHidden())
                    continue;
                QTest::keyClicks(edit, QStringLiteral("S3cr"));
                // displayText() is what the edit paints, so this checks the mask character itself,
                // which a style could otherwise make a bullet. Four typed keys must give four
                // stars.
                shown.append(edit->objectName() + QLatin1Char('=') + edit->displayText());
            }
        return int(QDialog::Rejected);
    };
    runPromptOnLibraryThread([&] { AskPasswordCallback(&general, &requests); });
    // Sorted, so the expectation does not depend on the order in which panels and edits are
    // visited.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"confirmPassword=****", "newPassword=****", "passphrase=****", "password=****"}));
}

// Calls the writer directly, without a window, as capacities this small do not occur in the
// prompt's own buffers.
TEST(PasswordBufferTest, AValueLongerThanItsBufferIsCutOnACharacterBoundary)
{
    struct Case {
        const char *name;
        QString text;
        // Counted in bytes and including the terminating zero, so a capacity of 4 leaves three
        // bytes of text.
        std::size_t capacity;
        QByteArray expected;
    };
    const QString euro = QString::fromUtf8("\xe2\x82\xac"); // three bytes
    // With "a" and the euro sign in 4 bytes, 1 + 3 = 4 exceeds the three that are free, so only
    // "a" stays. Two euro signs need 6 + 1 = 7 bytes; with 6 there is room for five, and the
    // second sign is dropped whole.
    const std::vector<Case> cases{
        {"fits", QStringLiteral("abc"), 8, "abc"},
        {"exactly fills with its zero", QStringLiteral("abc"), 4, "abc"},
        {"plain text cut", QStringLiteral("abcdef"), 4, "abc"},
        {"a character that would not fit whole is left out", QStringLiteral("a") + euro, 4, "a"},
        {"whole characters kept", euro + euro, 7, QByteArray("\xe2\x82\xac\xe2\x82\xac")},
        {"cut inside the second character", euro + euro, 6, QByteArray("\xe2\x82\xac")},
        {"room for the zero only", QStringLiteral("abc"), 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Four extra bytes follow the stated capacity. For capacity 4 the buffer has 8 bytes, and
        // index 4 must still be 'X' afterwards.
        std::vector<char> buffer(c.capacity + 4, 'X');
        WriteUtf8ToBuffer(c.text, buffer.data(), c.capacity);
        EXPECT_EQ(QByteArray(buffer.data()), c.expected);
        EXPECT_EQ(buffer[c.capacity], 'X') << "nothing written past the capacity";
    }
}

TEST_F(PasswordPromptTest, AnOverLongTypedPasswordFillsTheBufferAndNoMore)
{
    // Sixteen bytes beyond the capacity serve as a guard, and the zero at the front makes the
    // buffer read as an empty password before the prompt.
    std::vector<char> password(libkorInterface::AskPasswordValueCapacity + 16, 'X');
    password[0] = '\0';
    database.passwordValue = password.data();
    requests = {&database};
    // 1022 ASCII bytes, then a two-byte character that would end at 1024.
    const QString typed = QString(1022, QLatin1Char('p')) + QString::fromUtf8("\xc3\xa9") + QStringLiteral("tail");
    answer = [&](QDialog &dialog) {
        dialog.findChild<TAskPasswordPanel *>()->edPasswordValue->setText(typed);
        dialog.findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        return dialog.result();
    };
    runPromptOnLibraryThread([&] { AskPasswordCallback(&general, &requests); });
    // The two-byte character would end at 1024 and leave no place for the zero, so the text stops
    // at 1022. The "tail" behind it must not move up into the free byte.
    EXPECT_EQ(std::strlen(password.data()), 1022u);
    EXPECT_EQ(password[libkorInterface::AskPasswordValueCapacity], 'X');
}

// ---- Critical background opens ---------------------------------------------------

class CriticalThreadOpenTest : public PasswordPromptTest {};

// Begins are not counted: one comes from the main thread, one from a library thread, and a single
// end clears both. The state is shared between threads, as the main thread sees what the other one
// ended.
TEST_F(CriticalThreadOpenTest, OneEndEndsAnyNumberOfBegins)
{
    QWidget window;
    BeginCriticalThreadOpen(&window);
    runPromptOnLibraryThread([&] { BeginCriticalThreadOpen(&window); });
    EXPECT_TRUE(IsCriticalThreadOpen(&window));

    runPromptOnLibraryThread([&] { EndCriticalThreadOpen(&window); });
    EXPECT_FALSE(IsCriticalThreadOpen(&window));
}

TEST_F(CriticalThreadOpenTest, OnlyWindowsCount)
{
    QWidget window;
    // A QFrame is a widget, but with a parent it is not a window. The parent owns it and deletes
    // it.
    auto *frame = new QFrame(&window);
    QObject plain;
    // The loop tries a child widget and a plain QObject. Begin and end must accept both and leave
    // no mark, neither on them nor, as checked below, on the window around the frame.
    for (QObject *other : {static_cast<QObject *>(frame), &plain}) {
        BeginCriticalThreadOpen(other);
        EXPECT_FALSE(IsCriticalThreadOpen(other));
        EndCriticalThreadOpen(other);
    }
    EXPECT_FALSE(IsCriticalThreadOpen(&window));
    EXPECT_FALSE(IsCriticalThreadOpen(nullptr));

    QWidget neverBegun;
    // An end without a begin must do nothing, so callers may end a bracket without knowing whether
    // one was opened.
    EndCriticalThreadOpen(&neverBegun);
    EXPECT_FALSE(IsCriticalThreadOpen(&neverBegun));

    BeginCriticalThreadOpen(&window);
    EndCriticalThreadOpen(&neverBegun);
    EXPECT_TRUE(IsCriticalThreadOpen(&window)) << "another window's end leaves this one alone";
    // Closes the bracket before the window is destroyed, so no mark for it outlives the test.
    EndCriticalThreadOpen(&window);
}

} // namespace
