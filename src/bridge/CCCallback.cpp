#include "CCCallback.h"

#include "ApplicationState.h"
#include "CCZelmora.h"
#include "CodePage.h"
#include "DialogServices.h"
#include "Localization.h"
#include "PasswordPrompt.h"
#include "ProductInfo.h"
#include "ZelmoraCipher.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <openssl/crypto.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

QString decoded(const char *text)
{
    return text ? DecodeFromCodePage(QByteArray(text), CodePageUTF8) : QString();
}

QByteArray utf8(const QString &text) { return EncodeToCodePage(text, CodePageUTF8); }

// Plain texts of the string cipher are secrets: no copy of ours keeps them.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// What a routine that shows something hands to the main thread: the work,
// with the decoded arguments it captured, and the answer read back after it
// has run. Shared by the waiting caller and the main-thread procedure.
struct TCCCallbackClosure {
    std::function<bool()> Show;
    bool Result = false;
};

// Runs show on the main thread and waits for it (at once on the main
// thread). Nothing is shown once the application is terminating, and nothing
// without a thread centre; the answer then stays false.
bool showOnMainThread(std::function<bool()> show)
{
    TZelmoraThreadCenter *center = ThreadCenter;
    if (!center)
        return false;
    auto closure = std::make_shared<TCCCallbackClosure>();
    closure->Show = std::move(show);
    center->Synchronize([closure] {
        if (ApplicationTerminated())
            return;
        // A call made on the main thread runs this directly under the
        // library's frame: nothing a window raises may reach it.
        try {
            closure->Result = closure->Show();
        } catch (...) {
            closure->Result = false;
        }
    });
    return closure->Result;
}

// The main-thread part of slots 7 and 8: the core library runs its block.
struct TCCBlockClosure {
    void *Block;
};

void runLibraryBlock(const TCCBlockClosure &closure)
{
    // The thread centre is freed before the library is unloaded, so a bound
    // entry is still valid whenever this runs.
    if (const auto run = kor::runMainThreadBlock)
        run(CoreFacade ? CoreFacade->FCCHandle : nullptr, closure.Block);
}

} // namespace

void CCCallbackWriteAnswer(char *buffer, std::int32_t capacity, const QByteArray &answer)
{
    if (!buffer || capacity < 1)
        return;
    qsizetype count = answer.size();
    if (count > qsizetype(capacity) - 1) {
        count = qsizetype(capacity) - 1;
        // A cut in front of a continuation byte would split a character: cut
        // in front of its lead byte instead (at most three bytes back; input
        // that is no UTF-8 there is cut where it is).
        qsizetype lead = count;
        for (int step = 0; step < 3 && lead > 0 && isContinuationByte(answer[lead]); ++step)
            --lead;
        if (!isContinuationByte(answer[lead]))
            count = lead;
    }
    std::memcpy(buffer, answer.constData(), size_t(count));
    buffer[count] = '\0';
}

void CCCallbackUIPopMessage(void *, const char *message)
{
    showOnMainThread([text = decoded(message)] {
        if (const auto show = DialogServices().ShowMessageWithIcon)
            show(text, IconInformation);
        return false;
    });
}

namespace {

// The errors held while the program starts; main thread only.
bool holdingErrorBoxes = false;
QStringList &heldErrors()
{
    static QStringList held;
    return held;
}

void showError(const QString &error)
{
    if (const auto show = DialogServices().ShowErrorMessage)
        show(error);
}

} // namespace

void CCCallbackUIPopError(void *, std::intptr_t, const char *text)
{
    showOnMainThread([error = decoded(text)] {
        if (holdingErrorBoxes)
            heldErrors().append(error);
        else
            showError(error);
        return false;
    });
}

void CCCallbackUIPopCrashError(void *, std::intptr_t, const char *report)
{
    showOnMainThread([text = decoded(report)] {
        if (const auto show = DialogServices().ShowCrashErrorDialog)
            show(text);
        return false;
    });
}

ZBool CCCallbackUIPopWarningDialog(void *, const char *title, const char *message, const char *okCaption,
                                   const char *cancelCaption, ZBool isDefaultCancel)
{
    return showOnMainThread([title = decoded(title), message = decoded(message), ok = decoded(okCaption),
                             cancel = decoded(cancelCaption), defaultCancel = isDefaultCancel != 0] {
        const auto show = DialogServices().ShowDialogWithButtons;
        return show && show(title, message, ok, cancel, false, !defaultCancel, IconWarning) == 6;
    });
}

ZBool CCCallbackUIPopAskConnPasswordDialog(void *generalInfo, void *passwordInfos)
{
    return showOnMainThread([generalInfo, passwordInfos] { return AskPasswordCallback(generalInfo, passwordInfos); });
}

void CCCallbackUIPopURLDialog(void *, const char *title, const char *message, const char *linkCaption,
                              const char *linkAddress)
{
    showOnMainThread([title = decoded(title), message = decoded(message), caption = decoded(linkCaption),
                      address = decoded(linkAddress)] {
        if (const auto show = DialogServices().ShowMessageWithLink)
            show(title, message, caption, address, IconWarning);
        return false;
    });
}

void CCCallBackQueueInMainThread(void *block)
{
    if (TZelmoraThreadCenter *center = ThreadCenter) {
        auto closure = std::make_shared<TCCBlockClosure>(TCCBlockClosure{block});
        center->Queue([closure] { runLibraryBlock(*closure); });
    }
}

void CCCallBackRunInMainThreadBlocking(void *block)
{
    if (TZelmoraThreadCenter *center = ThreadCenter) {
        auto closure = std::make_shared<TCCBlockClosure>(TCCBlockClosure{block});
        center->Synchronize([closure] { runLibraryBlock(*closure); });
    }
}

void CCCallbackEncryptStr(const char *plain, char *buffer, std::int32_t capacity)
{
    if (!buffer || capacity < 1)
        return;
    QByteArray bytes(plain ? plain : "");
    bool refused = false;
    QByteArray stored = EncryptStoredSecret(bytes, StringCipherKeyConstant(), DefaultStringCipherKeyConstant, &refused);
    // Without the user's key (a folder in its place, say) a secret is not
    // saved for good, but it serves the rest of the run: typed once, it is
    // not asked for again until the program ends. The path is told once.
    if (refused)
        stored = EncryptForThisRun(bytes);
    CCCallbackWriteAnswer(buffer, capacity, stored);
    wipe(bytes);
}

void CCCallbackDecryptStr(const char *hex, char *buffer, std::int32_t capacity)
{
    if (!buffer || capacity < 1)
        return;
    const QByteArray stored(hex ? hex : "");
    // A kept value of another form, or one that decrypts to a zero byte
    // (written under another key), holds no secret: the answer is empty.
    QByteArray plain = IsStoredSecretText(stored) ? DecryptStoredSecret(stored, StringCipherKeyConstant()) : QByteArray();
    CCCallbackWriteAnswer(buffer, capacity, plain.contains('\0') ? QByteArray() : plain);
    wipe(plain);
}

void CCCallbackTranslateText(const char *text, char *buffer, std::int32_t capacity)
{
    if (!text || !buffer)
        return;
    CCCallbackWriteAnswer(buffer, capacity, utf8(TranslateText(decoded(text))));
}

void CCCallbackTranslateUIText(const char *text, char *buffer, std::int32_t capacity)
{
    CCCallbackTranslateText(text, buffer, capacity);
}

std::int32_t CCCallbackAnswerZero() { return 0; }

void CCCallbackObtainProductVersion(char *buffer, std::int32_t capacity)
{
    CCCallbackWriteAnswer(buffer, capacity,
                          utf8(ProductLineName + QLatin1Char(' ') + ProductVersionText() + QLatin1String(" (64-bit)")));
}

void CCCallbackObtainDateTimeFormats(char *dateBuffer, std::int32_t dateCapacity, char *timeBuffer,
                                     std::int32_t timeCapacity)
{
    const QLocale locale = QLocale::system();
    CCCallbackWriteAnswer(dateBuffer, dateCapacity, utf8(locale.dateFormat(QLocale::ShortFormat)));
    CCCallbackWriteAnswer(timeBuffer, timeCapacity, utf8(locale.timeFormat(QLocale::LongFormat)));
}

void HoldCoreErrorBoxes(bool hold)
{
    holdingErrorBoxes = hold;
    if (hold || !qApp)
        return;
    for (const QString &error : std::exchange(heldErrors(), {}))
        QMetaObject::invokeMethod(
            qApp,
            [error] {
                if (!ApplicationTerminated())
                    showError(error);
            },
            Qt::QueuedConnection);
}

void RegisterCCCallbackTable()
{
    // Start-up may have ended before the library, or this entry, was bound.
    if (!LibkorHandle() || !kor::registerCallbacks)
        return;
    kor::registerCallbacks(&CCCallbackUIPopMessage, &CCCallbackUIPopError, &CCCallbackUIPopCrashError,
                           &CCCallbackUIPopWarningDialog, &CCCallbackUIPopAskConnPasswordDialog,
                           &CCCallbackUIPopURLDialog, &CCCallBackQueueInMainThread,
                           &CCCallBackRunInMainThreadBlocking, &CCCallbackEncryptStr, &CCCallbackDecryptStr,
                           nullptr, &CCCallbackTranslateText, &CCCallbackAnswerZero, nullptr, nullptr, nullptr,
                           nullptr, &CCCallbackObtainProductVersion, &CCCallbackAnswerZero, nullptr,
                           &CCCallbackObtainDateTimeFormats);
}
