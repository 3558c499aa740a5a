// The callback table the core library calls: answers written into the
// library's buffers, the windows it asks for on the main thread, and its
// blocks run there.
#include "ApplicationState.h"
#include "CCCallback.h"
#include "CCZelmora.h"
#include "CoreCallbacksRegistration.h"
#include "DialogServices.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "ZelmoraCipher.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>

namespace {

using zplatform::MessageType;

// Runs work on a thread of its own, the way the core library calls, and
// serves the main thread's events until it has ended.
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

std::string answerOf(const std::function<void(char *, std::int32_t)> &routine, std::int32_t capacity = 256)
{
    std::string buffer(std::size_t(capacity), 'x');
    routine(buffer.data(), capacity);
    return std::string(buffer.c_str());
}

std::string encrypted(const char *plain)
{
    return answerOf([plain](char *buffer, std::int32_t capacity) { CCCallbackEncryptStr(plain, buffer, capacity); });
}

std::string decrypted(const std::string &hex)
{
    return answerOf(
        [&hex](char *buffer, std::int32_t capacity) { CCCallbackDecryptStr(hex.c_str(), buffer, capacity); });
}

// A thread centre, the program's dialogs, and every box and modal dialog
// captured instead of shown.
class CCCallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCoreCallbacks();
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        zplatform::SetMessageDialogHook([this](MessageType type, const QString &text, unsigned) {
            boxes.push_back({type, text, QThread::currentThread() == qApp->thread()});
            return int(zplatform::mrOk);
        });
        SetModalDialogHook([this](QDialog &dialog) {
            ++dialogs;
            dialogsOnMainThread = dialogsOnMainThread && QThread::currentThread() == qApp->thread();
            return answerDialog ? answerDialog(dialog) : int(QDialog::Rejected);
        });
    }

    void TearDown() override
    {
        SetModalDialogHook({});
        zplatform::SetMessageDialogHook({});
        SetApplicationTerminated(false);
        if (ownCenter) {
            ThreadCenter = nullptr;
            ownCenter.reset();
        }
    }

    struct Box {
        MessageType type;
        QString text;
        bool onMainThread;
    };
    std::vector<Box> boxes;
    int dialogs = 0;
    bool dialogsOnMainThread = true;
    std::function<int(QDialog &)> answerDialog;
    std::unique_ptr<TZelmoraThreadCenter> ownCenter;
};

QPushButton *buttonWithText(QDialog &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// ---- Slots 9 and 10: the string cipher ---------------------------------------

// These read the callback's cipher with no user key installed; a test that
// ran earlier in this program (the start-up) may have installed one.
class CCCallbackCipher : public ::testing::Test {
protected:
    void SetUp() override { SetUserCipherKey(QByteArray()); }
};

TEST_F(CCCallbackCipher, CipherTextHasTwoDigitsPerPlainByte)
{
    struct Case {
        const char *plain;
        std::size_t digits;
    };
    for (const Case &c : {Case{"abc", 6}, Case{"abcdefgh", 16}, Case{"abcdefghijk", 22}, Case{"", 0}}) {
        const std::string hex = encrypted(c.plain);
        EXPECT_EQ(hex.size(), c.digits) << c.plain;
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
    }
    // Eleven bytes are one full block and a short one of three: the full
    // block is the same as for its eight bytes alone, nothing is padded.
    EXPECT_EQ(encrypted("abcdefghijk").substr(0, 16), encrypted("abcdefgh"));
    // The callback's own key, not the option cipher's.
    EXPECT_EQ(encrypted("abc"), EncryptToHexText("abc", CipherKeyText(StringCipherKeyConstant())).toStdString());
    EXPECT_NE(encrypted("abc"), EncryptToHexText("abc", CipherKeyText(OptionCipherKey())).toStdString());
}

TEST_F(CCCallbackCipher, DecryptionGivesThePlainTextBackInEitherCase)
{
    for (const char *plain : {"a", "abc", "secret password", "exactly8", "Grüße, 東京 🎉", ""}) {
        const std::string hex = encrypted(plain);
        EXPECT_EQ(decrypted(hex), plain);
        std::string lower = hex;
        for (char &c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(decrypted(lower), plain) << lower;
    }
}

TEST_F(CCCallbackCipher, PlainTextEndsAtItsFirstZeroByte)
{
    const char withZero[] = "abc\0def";
    EXPECT_EQ(encrypted(withZero), encrypted("abc"));
    EXPECT_EQ(encrypted(nullptr), "");
}

// ---- Answer buffers ----------------------------------------------------------

struct CutCase {
    const char *name;
    std::function<void(char *, std::int32_t)> routine;
    std::int32_t capacity;
    std::string expected;
};

TEST(CCCallbackBuffers, LongerAnswersAreCutOnACharacterBoundary)
{
    const auto translate = [](const char *text) {
        return [text](char *buffer, std::int32_t capacity) { CCCallbackTranslateText(text, buffer, capacity); };
    };
    const auto decrypt = [](const char *plain) {
        return [hex = encrypted(plain)](char *buffer, std::int32_t capacity) {
            CCCallbackDecryptStr(hex.c_str(), buffer, capacity);
        };
    };
    const CutCase cases[] = {
        {"fits exactly", translate("Zelmora"), 8, "Zelmora"},
        {"one byte short", translate("Zelmora"), 7, "Zelmor"},
        {"only the zero fits", translate("Zelmora"), 1, ""},
        {"two-byte character at the edge", translate("a\xC3\xA9"), 3, "a"},
        {"two-byte character fits", translate("a\xC3\xA9"), 4, "a\xC3\xA9"},
        {"three-byte character, one byte in", translate("a\xE2\x82\xAC"), 3, "a"},
        {"three-byte character, two bytes in", translate("a\xE2\x82\xAC"), 4, "a"},
        {"four-byte character, three bytes in", translate("\xF0\x9D\x84\x9E!"), 4, ""},
        {"four-byte character fits", translate("\xF0\x9D\x84\x9E!"), 5, "\xF0\x9D\x84\x9E"},
        {"decrypted text", decrypt("\xC3\xBC\xC3\xBC"), 4, "\xC3\xBC"},
        {"hexadecimal text", [](char *b, std::int32_t n) { CCCallbackEncryptStr("abc", b, n); }, 4,
         encrypted("abc").substr(0, 3)},
        {"product version", &CCCallbackObtainProductVersion, 5, "BI 3"},
    };
    for (const CutCase &c : cases) {
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        c.routine(buffer, c.capacity);
        EXPECT_EQ(std::string(buffer), c.expected) << c.name;
        EXPECT_EQ(buffer[c.capacity], 'x') << c.name << ": written past the capacity";
    }
}

TEST(CCCallbackBuffers, NoCapacityMeansNothingWritten)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    CCCallbackTranslateText("abc", buffer, 0);
    CCCallbackEncryptStr("abc", buffer, -1);
    CCCallbackDecryptStr("ABCD", buffer, 0);
    CCCallbackObtainProductVersion(buffer, 0);
    CCCallbackObtainDateTimeFormats(buffer, 0, buffer, 0);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

TEST(CCCallbackBuffers, ProductVersionText)
{
    EXPECT_EQ(answerOf(&CCCallbackObtainProductVersion), "BI 3.0.8 (64-bit)");
    EXPECT_EQ(answerOf(&CCCallbackObtainProductVersion, 18), "BI 3.0.8 (64-bit)");
    EXPECT_EQ(CCCallbackAnswerZero(), 0);
}

TEST(CCCallbackBuffers, TranslateWithoutTextOrBufferDoesNothing)
{
    char buffer[8] = "kept";
    CCCallbackTranslateText(nullptr, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "kept");
    CCCallbackTranslateText("Cancel", nullptr, 8); // must not crash
    // A text without a translation comes back as it is.
    EXPECT_EQ(answerOf([](char *b, std::int32_t n) { CCCallbackTranslateText("No such text at all", b, n); }),
              "No such text at all");
}

TEST(CCCallbackBuffers, DateAndTimeFormatsOfTheUsersLocale)
{
    const QLocale locale = QLocale::system();
    char date[64], time[64];
    std::memset(date, 0, sizeof date);
    std::memset(time, 0, sizeof time);
    CCCallbackObtainDateTimeFormats(date, sizeof date, time, sizeof time);
    EXPECT_EQ(QString::fromUtf8(date), locale.dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(QString::fromUtf8(time), locale.timeFormat(QLocale::LongFormat));
    EXPECT_FALSE(QString::fromUtf8(date).isEmpty());
    EXPECT_FALSE(QString::fromUtf8(time).isEmpty());
}

// ---- Registration ------------------------------------------------------------

struct RegisteredTable {
    int calls = 0;
    KorPopMessageFn popMessage = nullptr;
    KorPopWarningDialogFn popWarningDialog = nullptr;
    KorPopAskConnPasswordDialogFn popAskConnPasswordDialog = nullptr;
    KorMainThreadBlockFn queueInMainThread = nullptr;
    KorMainThreadBlockFn runInMainThreadBlocking = nullptr;
    KorTextToBufferFn encryptStr = nullptr, decryptStr = nullptr, translateText = nullptr;
    void *unused[6] = {};
    KorAnswerZeroFn slot13 = nullptr, slot19 = nullptr;
    KorBufferFn obtainProductVersion = nullptr;
    KorDateTimeFormatsFn obtainDateTimeFormats = nullptr;
} registered;

void captureRegistration KOR_CALLBACK_SLOTS
{
    ++registered.calls;
    registered.popMessage = popMessage;
    registered.popWarningDialog = popWarningDialog;
    registered.popAskConnPasswordDialog = popAskConnPasswordDialog;
    registered.queueInMainThread = queueInMainThread;
    registered.runInMainThreadBlocking = runInMainThreadBlocking;
    registered.encryptStr = encryptStr;
    registered.decryptStr = decryptStr;
    registered.translateText = translateText;
    registered.slot13 = slot13;
    registered.slot19 = slot19;
    registered.obtainProductVersion = obtainProductVersion;
    registered.obtainDateTimeFormats = obtainDateTimeFormats;
    void *const empty[] = {slot11, slot14, slot15, slot16, slot17, slot20};
    std::memcpy(registered.unused, empty, sizeof empty);
    (void)popError, (void)popCrashError, (void)popURLDialog;
}

TEST(CCCallbackRegistration, HandsTheTableInSlotOrderOnlyToABoundEntry)
{
    registered = {};

    // Not loaded (start-up ended before libkor): the entry is not called.
    UnloadLibkor();
    kor::registerCallbacks = &captureRegistration;
    VFLocalizeStringProc = nullptr;
    RegisterCoreCallbacks();
    EXPECT_EQ(registered.calls, 0);
    EXPECT_EQ(VFLocalizeStringProc, &CCCallbackTranslateUIText) << "the diagram view translates all the same";

    zplatform::SetMessageDialogHook([](MessageType, const QString &, unsigned) { return int(zplatform::mrOk); });
    LoadLibkor();
    zplatform::SetMessageDialogHook({});
    ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
    kor::registerCallbacks = &captureRegistration;
    RegisterCoreCallbacks();
    kor::registerCallbacks = nullptr;
    UnloadLibkor();

    EXPECT_EQ(registered.calls, 1);
    EXPECT_EQ(registered.popMessage, &CCCallbackUIPopMessage);
    EXPECT_EQ(registered.popWarningDialog, &CCCallbackUIPopWarningDialog);
    EXPECT_EQ(registered.popAskConnPasswordDialog, &CCCallbackUIPopAskConnPasswordDialog);
    EXPECT_EQ(registered.queueInMainThread, &CCCallBackQueueInMainThread);
    EXPECT_EQ(registered.runInMainThreadBlocking, &CCCallBackRunInMainThreadBlocking);
    EXPECT_EQ(registered.encryptStr, &CCCallbackEncryptStr);
    EXPECT_EQ(registered.decryptStr, &CCCallbackDecryptStr);
    EXPECT_EQ(registered.translateText, &CCCallbackTranslateText);
    EXPECT_EQ(registered.slot13, &CCCallbackAnswerZero);
    EXPECT_EQ(registered.slot19, &CCCallbackAnswerZero);
    EXPECT_EQ(registered.obtainProductVersion, &CCCallbackObtainProductVersion);
    EXPECT_EQ(registered.obtainDateTimeFormats, &CCCallbackObtainDateTimeFormats);
    for (void *slot : registered.unused)
        EXPECT_EQ(slot, nullptr);
}

TEST(CCCallbackRegistration, DiagramViewTranslatesIntoItsBufferWithinItsCapacity)
{
    RegisterCoreCallbacks();
    char text[] = "Print preview";
    char answer[8];
    std::memset(answer, 'x', sizeof answer);
    ASSERT_NE(VFLocalizeStringProc, nullptr);
    VFLocalizeStringProc(text, answer, 6);
    EXPECT_STREQ(answer, "Print");
    EXPECT_EQ(answer[6], 'x');
    std::memset(answer, 'x', sizeof answer);
    VFLocalizeStringProc(text, answer, 0);
    EXPECT_EQ(answer[0], 'x');
}

// ---- Slots 1 to 6: windows on the main thread ----------------------------------

TEST_F(CCCallbackTest, MessagesAndErrorsAreShownOnTheMainThread)
{
    runOnLibraryThread([] {
        CCCallbackUIPopMessage(nullptr, "Connection saved. \xE2\x9C\x93");
        CCCallbackUIPopError(nullptr, 42, "Access denied");
        CCCallbackUIPopMessage(nullptr, nullptr);
    });
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].type, MessageType::Information);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Connection saved. \u2713"));
    EXPECT_EQ(boxes[1].type, MessageType::Error);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Access denied"));
    EXPECT_EQ(boxes[2].text, QString());
    for (const Box &box : boxes)
        EXPECT_TRUE(box.onMainThread);
}

struct WarningCase {
    bool isDefaultCancel;
    const char *pressed;
    bool expected;
};

class CCCallbackWarning : public CCCallbackTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(CCCallbackWarning, DefaultButtonAndAnswer)
{
    const WarningCase c = GetParam();
    QString title, message;
    bool okDefault = false, cancelDefault = false;
    answerDialog = [&](QDialog &dialog) {
        title = dialog.windowTitle();
        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        message = labels.isEmpty() ? QString() : labels.last()->text();
        QPushButton *ok = buttonWithText(dialog, QStringLiteral("Drop"));
        QPushButton *cancel = buttonWithText(dialog, QStringLiteral("Keep"));
        if (!ok || !cancel)
            return int(QDialog::Rejected);
        okDefault = ok->isDefault();
        cancelDefault = cancel->isDefault();
        buttonWithText(dialog, QString::fromLatin1(c.pressed))->click();
        return dialog.result();
    };
    ZBool answer = 2;
    runOnLibraryThread([&] {
        answer = CCCallbackUIPopWarningDialog(nullptr, "Drop table", "Drop \"orders\"?", "Drop", "Keep",
                                              c.isDefaultCancel ? 1 : 0);
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(dialogsOnMainThread);
    EXPECT_EQ(title, QStringLiteral("Drop table"));
    EXPECT_EQ(message, QStringLiteral("Drop \"orders\"?"));
    EXPECT_EQ(okDefault, !c.isDefaultCancel);
    EXPECT_EQ(cancelDefault, c.isDefaultCancel);
    EXPECT_EQ(answer, c.expected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CCCallbackWarning,
                         ::testing::Values(WarningCase{false, "Drop", true}, WarningCase{false, "Keep", false},
                                           WarningCase{true, "Drop", true}, WarningCase{true, "Keep", false}),
                         [](const ::testing::TestParamInfo<WarningCase> &info) {
                             return std::string(info.param.isDefaultCancel ? "DefaultCancel" : "DefaultOK") +
                                    "Pressed" + info.param.pressed;
                         });

TEST_F(CCCallbackTest, WarningCannotBeCancelledAroundItsButtons)
{
    answerDialog = [](QDialog &dialog) {
        dialog.reject(); // Escape or the close button
        return dialog.result();
    };
    EXPECT_EQ(CCCallbackUIPopWarningDialog(nullptr, "T", "M", "OK", "Cancel", 0), 0);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(CCCallbackTest, NothingIsShownWhileTheApplicationIsTerminating)
{
    answerDialog = [](QDialog &) { return 6; };
    SetApplicationTerminated(true);
    EXPECT_EQ(CCCallbackUIPopWarningDialog(nullptr, "T", "M", "OK", "Cancel", 0), 0);
    ZBool fromLibraryThread = 2;
    runOnLibraryThread([&] {
        fromLibraryThread = CCCallbackUIPopWarningDialog(nullptr, "T", "M", "OK", "Cancel", 1);
        CCCallbackUIPopMessage(nullptr, "late");
        CCCallbackUIPopCrashError(nullptr, 0, "late");
        CCCallbackUIPopURLDialog(nullptr, "T", "M", "here", "https://example.org/");
    });
    EXPECT_EQ(fromLibraryThread, 0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(boxes.empty());

    // The end of the message loop marks the application as terminating.
    SetApplicationTerminated(false);
    EXPECT_FALSE(ApplicationTerminated());
    QMetaObject::invokeMethod(qApp, "aboutToQuit");
    EXPECT_TRUE(ApplicationTerminated());
}

TEST_F(CCCallbackTest, WithoutAThreadCentreNothingIsShown)
{
    if (!ownCenter)
        GTEST_SKIP() << "a thread centre of the program is running";
    ThreadCenter = nullptr;
    answerDialog = [](QDialog &) { return 6; };
    EXPECT_EQ(CCCallbackUIPopWarningDialog(nullptr, "T", "M", "OK", "Cancel", 0), 0);
    CCCallbackUIPopMessage(nullptr, "no centre");
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(boxes.empty());
    ThreadCenter = ownCenter.get();
}

TEST_F(CCCallbackTest, CrashReportIsShownReadOnlyAndCanBeCopied)
{
    const char *report = "Access violation at 0x0\nStack:\n  libkor.so+0x1234";
    QString shown, caption;
    bool readOnly = false;
    answerDialog = [&](QDialog &dialog) {
        caption = dialog.windowTitle();
        if (auto *text = dialog.findChild<QPlainTextEdit *>()) {
            shown = text->toPlainText();
            readOnly = text->isReadOnly();
        }
        if (auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("btCopy")))
            copy->click();
        return int(QDialog::Rejected);
    };
    QGuiApplication::clipboard()->clear();
    runOnLibraryThread([report] { CCCallbackUIPopCrashError(nullptr, 7, report); });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(caption, QStringLiteral("Crash Report"));
    // The heading (product, version, system, an empty line), then the
    // library's text line by line.
    const QStringList lines = shown.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4 + 3) << shown.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Zelmora BI"));
    EXPECT_EQ(lines[1], QStringLiteral("Version 3.0.8 (64-bit)"));
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines.mid(4).join(QLatin1Char('\n')), QString::fromUtf8(report));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
}

// Records the addresses the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

TEST_F(CCCallbackTest, LinkOpensOnlyWebAndMailAddresses)
{
    UrlCatcher catcher;
    for (const char *scheme : {"http", "https", "file", "javascript", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");

    QString linkText;
    answerDialog = [&](QDialog &dialog) {
        if (auto *link = dialog.findChild<QLabel *>(QStringLiteral("link"))) {
            linkText = link->text();
            emit link->linkActivated(QStringLiteral("https://elsewhere.example/"));
        }
        return int(QDialog::Accepted);
    };
    struct Case {
        const char *address;
        bool opens;
    };
    for (const Case &c : {Case{"https://example.org/help?a=1&b=2", true}, Case{"HTTP://example.org/", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"mailto:someone@example.org", true}, Case{"not a link", false}}) {
        catcher.opened.clear();
        runOnLibraryThread([&] {
            CCCallbackUIPopURLDialog(nullptr, "Update", "A newer version is out.", "<Download>", c.address);
        });
        EXPECT_EQ(catcher.opened.size(), c.opens ? 1 : 0) << c.address;
        if (c.opens && !catcher.opened.isEmpty()) {
            EXPECT_EQ(QUrl(catcher.opened.first()), QUrl(QString::fromLatin1(c.address)))
                << "the address handed in, not the one the label reported";
        }
    }
    EXPECT_TRUE(linkText.contains(QStringLiteral("&lt;Download&gt;"))) << linkText.toStdString();
    EXPECT_TRUE(dialogsOnMainThread);

    for (const char *scheme : {"http", "https", "file", "javascript", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// ---- Slots 7 and 8: the library's blocks on the main thread ---------------------

struct BlockRun {
    std::atomic<int> runs{0};
    std::atomic<bool> onMainThread{false};
    void *context = nullptr;
} blockRun;

void fakeRunMainThreadBlock(void *context, void *block)
{
    auto *run = static_cast<BlockRun *>(block);
    run->context = context;
    run->onMainThread = QThread::currentThread() == qApp->thread();
    ++run->runs;
}

class CCCallbackBlocks : public CCCallbackTest {
protected:
    void SetUp() override
    {
        CCCallbackTest::SetUp();
        saved = kor::runMainThreadBlock;
        kor::runMainThreadBlock = &fakeRunMainThreadBlock;
        if (!CoreFacade) {
            ownFacade = std::make_unique<TCCZelmora>();
            ownFacade->FCCHandle = &context;
            CoreFacade = ownFacade.get();
        }
        blockRun.runs = 0;
        blockRun.onMainThread = false;
        blockRun.context = nullptr;
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        kor::runMainThreadBlock = saved;
        if (ownFacade) {
            CoreFacade = nullptr;
            ownFacade.reset();
        }
        CCCallbackTest::TearDown();
    }

    kor::runMainThreadBlock_t saved = nullptr;
    std::unique_ptr<TCCZelmora> ownFacade;
    int context = 0;
};

TEST_F(CCCallbackBlocks, QueuedBlockRunsLaterOnTheMainThread)
{
    int runsAtReturn = -1;
    QThread *thread = QThread::create([&] {
        CCCallBackQueueInMainThread(&blockRun);
        runsAtReturn = blockRun.runs;
    });
    thread->start();
    ASSERT_TRUE(thread->wait(5000)) << "slot 7 must not wait for the main thread";
    delete thread;
    EXPECT_EQ(runsAtReturn, 0);
    EXPECT_EQ(blockRun.runs, 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(blockRun.runs, 1);
    EXPECT_TRUE(blockRun.onMainThread);
    EXPECT_EQ(blockRun.context, CoreFacade->FCCHandle);
}

TEST_F(CCCallbackBlocks, BlockingBlockHasRunWhenTheCallReturns)
{
    int runsAtReturn = -1;
    runOnLibraryThread([&] {
        CCCallBackRunInMainThreadBlocking(&blockRun);
        runsAtReturn = blockRun.runs;
    });
    EXPECT_EQ(runsAtReturn, 1);
    EXPECT_TRUE(blockRun.onMainThread);
    EXPECT_EQ(blockRun.context, CoreFacade->FCCHandle);

    // On the main thread it runs at once, also while terminating.
    SetApplicationTerminated(true);
    CCCallBackRunInMainThreadBlocking(&blockRun);
    EXPECT_EQ(blockRun.runs, 2);
}

} // namespace

#include "CCCallbackTest.moc"
