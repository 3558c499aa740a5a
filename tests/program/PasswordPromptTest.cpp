// The password prompt the core library reaches from its threads, and the
// bracket around a window's background open that must not be interrupted.
#include "AskPasswordDialogForm.h"
#include "CCCallback.h"
#include "CoreCallbacksRegistration.h"
#include "DialogServices.h"
#include "PasswordPrompt.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using libkorInterface::AskPasswordDialogTypeLogin;
using libkorInterface::AskPasswordLoginTypeDB;
using libkorInterface::AskPasswordLoginTypeSSHByKey;
using libkorInterface::STAskPasswordDialogGeneralInfo;
using libkorInterface::STAskPasswordDialogPasswordInfo;

void runOnLibraryThread(const std::function<void()> &work)
{
    QThread *thread = QThread::create(work);
    thread->start();
    const QDeadlineTimer deadline(10000);
    while (!thread->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(thread->wait(1000)) << "the library thread did not come back";
    delete thread;
}

// The library's handle vector of password requests, played by the test.
using RequestVector = std::vector<STAskPasswordDialogPasswordInfo *>;

std::int32_t fakeVectorCount(void *vector) { return std::int32_t(static_cast<RequestVector *>(vector)->size()); }

void *fakeVectorItem(void *vector, std::int32_t index) { return static_cast<RequestVector *>(vector)->at(index); }

class PasswordPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCoreCallbacks();
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        savedCount = kor::handleVectorCount;
        savedItem = kor::handleVectorItem;
        kor::handleVectorCount = &fakeVectorCount;
        kor::handleVectorItem = &fakeVectorItem;
        SetModalDialogHook([this](QDialog &dialog) {
            ++dialogs;
            onMainThread = QThread::currentThread() == qApp->thread();
            return answer ? answer(dialog) : int(QDialog::Rejected);
        });

        general.dialogType = AskPasswordDialogTypeLogin;
        general.dialogTitle = "Connect to \"sales\"";
        general.dialogTopMessage = "The server needs your password.";
        general.dialogBottomMessage = "";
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
        requests = {&database, &tunnel};
    }

    void TearDown() override
    {
        SetModalDialogHook({});
        kor::handleVectorCount = savedCount;
        kor::handleVectorItem = savedItem;
        if (ownCenter) {
            ThreadCenter = nullptr;
            ownCenter.reset();
        }
    }

    STAskPasswordDialogGeneralInfo general{};
    STAskPasswordDialogPasswordInfo database{}, tunnel{};
    RequestVector requests;
    int dialogs = 0;
    bool onMainThread = false;
    std::function<int(QDialog &)> answer;
    std::unique_ptr<TZelmoraThreadCenter> ownCenter;
    kor::handleVectorCount_t savedCount = nullptr;
    kor::handleVectorItem_t savedItem = nullptr;
};

TEST_F(PasswordPromptTest, MissingHandleAnswersFalseWithoutAWindow)
{
    bool fromLibrary = true;
    runOnLibraryThread([&] { fromLibrary = AskPasswordCallback(&general, nullptr); });
    EXPECT_FALSE(fromLibrary);
    EXPECT_FALSE(AskPasswordCallback(nullptr, &requests));
    EXPECT_EQ(CCCallbackUIPopAskConnPasswordDialog(&general, nullptr), 0);
    EXPECT_EQ(dialogs, 0);
}

TEST_F(PasswordPromptTest, OnePanelPerRequestWithTheNamedInputs)
{
    struct Seen {
        QString title;
        int panels = 0;
        QStringList editNames;
        bool usernameReadOnly = false;
        bool passwordHidden = false;
        bool passphraseHidden = false;
        QString key;
        QStringList labels;
    } seen;
    answer = [&](QDialog &dialog) {
        seen.title = dialog.windowTitle();
        seen.panels = int(dialog.findChildren<QFrame *>(QStringLiteral("request")).size());
        for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
            seen.editNames << edit->objectName();
        for (QLabel *label : dialog.findChildren<QLabel *>())
            seen.labels << label->text();
        if (auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("username")))
            seen.usernameReadOnly = user->isReadOnly();
        if (auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("password")))
            seen.passwordHidden = password->echoMode() == QLineEdit::Password;
        if (auto *passphrase = dialog.findChild<QLineEdit *>(QStringLiteral("passphrase")))
            seen.passphraseHidden = passphrase->echoMode() == QLineEdit::Password;
        if (auto *key = dialog.findChild<QLineEdit *>(QStringLiteral("key")))
            seen.key = key->text();
        return int(QDialog::Rejected);
    };
    bool confirmed = true;
    runOnLibraryThread([&] { confirmed = AskPasswordCallback(&general, &requests); });

    EXPECT_FALSE(confirmed) << "cancelled";
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(seen.title, QStringLiteral("Connect to \"sales\""));
    EXPECT_EQ(seen.panels, 2);
    EXPECT_EQ(seen.editNames, (QStringList{QStringLiteral("username"), QStringLiteral("password"),
                                           QStringLiteral("key"), QStringLiteral("passphrase")}));
    EXPECT_TRUE(seen.usernameReadOnly);
    EXPECT_TRUE(seen.passwordHidden);
    EXPECT_TRUE(seen.passphraseHidden);
    EXPECT_EQ(seen.key, QStringLiteral("/home/anna/.ssh/id_ed25519"));
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("The server needs your password.")));
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("db.example.org")));
}

TEST_F(PasswordPromptTest, ConfirmingKeepsTheTypedValues)
{
    general.allowUsernameInput = 1;
    QList<TAskPasswordDialogForm::TPasswordAnswer> stored;
    bool usernameEditable = false;
    answer = [&](QDialog &dialog) {
        auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("username"));
        usernameEditable = user && !user->isReadOnly();
        if (user)
            user->setText(QStringLiteral("bernd"));
        if (auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("password")))
            password->setText(QStringLiteral("s3cr\u00e9t"));
        if (auto *passphrase = dialog.findChild<QLineEdit *>(QStringLiteral("passphrase")))
            passphrase->setText(QStringLiteral("open sesame"));
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        stored = static_cast<TAskPasswordDialogForm &>(dialog).StoredAnswers();
        return dialog.result();
    };
    ZBool confirmed = 0;
    runOnLibraryThread([&] { confirmed = CCCallbackUIPopAskConnPasswordDialog(&general, &requests); });

    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(usernameEditable);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].Request, &database);
    EXPECT_EQ(stored[0].Username, QStringLiteral("bernd"));
    EXPECT_EQ(stored[0].Password, QStringLiteral("s3cr\u00e9t"));
    EXPECT_EQ(stored[1].Request, &tunnel);
    EXPECT_EQ(stored[1].Key, QStringLiteral("/home/anna/.ssh/id_ed25519"));
    EXPECT_EQ(stored[1].Passphrase, QStringLiteral("open sesame"));
    EXPECT_TRUE(stored[1].Password.isEmpty()) << "the tunnel names no password";
}

// ---- Critical background opens ---------------------------------------------------

class CriticalThreadOpenTest : public PasswordPromptTest {};

TEST_F(CriticalThreadOpenTest, OneEndEndsAnyNumberOfBegins)
{
    QWidget window;
    BeginCriticalThreadOpen(&window);
    runOnLibraryThread([&] { BeginCriticalThreadOpen(&window); });
    EXPECT_TRUE(IsCriticalThreadOpen(&window));

    runOnLibraryThread([&] { EndCriticalThreadOpen(&window); });
    EXPECT_FALSE(IsCriticalThreadOpen(&window));
}

TEST_F(CriticalThreadOpenTest, OnlyWindowsCount)
{
    QWidget window;
    auto *frame = new QFrame(&window);
    QObject plain;
    for (QObject *other : {static_cast<QObject *>(frame), &plain}) {
        BeginCriticalThreadOpen(other);
        EXPECT_FALSE(IsCriticalThreadOpen(other));
        EndCriticalThreadOpen(other);
    }
    EXPECT_FALSE(IsCriticalThreadOpen(&window));
    EXPECT_FALSE(IsCriticalThreadOpen(nullptr));

    QWidget neverBegun;
    EndCriticalThreadOpen(&neverBegun);
    EXPECT_FALSE(IsCriticalThreadOpen(&neverBegun));

    BeginCriticalThreadOpen(&window);
    EndCriticalThreadOpen(&neverBegun);
    EXPECT_TRUE(IsCriticalThreadOpen(&window)) << "another window's end leaves this one alone";
    EndCriticalThreadOpen(&window);
}

} // namespace
