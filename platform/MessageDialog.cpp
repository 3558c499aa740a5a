/*
 * Shows a message and returns the answer, through whichever of several ways is available.
 * MessageDlg tries the hook first, then falls back to standard error where no box can be shown,
 * then tries the presenter, and last runs its own modal box. TellWithoutWaiting queues its work to
 * the application's thread and asks the hook there, but not the presenter. Hook and presenter are
 * shared by all threads under one lock; they are copied while it is held and called after it is
 * released.
 */
#include "MessageDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMutex>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <utility>

namespace zplatform {

namespace {

// Guards the hook below and the presenter as well.
QMutex hookLock;
MessageDialogHook currentHook;

// Set from other files' start-up code, so kept where it is made on first use.
MessageDialogPresenter &currentPresenter()
{
    static MessageDialogPresenter presenter;
    return presenter;
}

QMessageBox::Icon iconFor(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QMessageBox::Warning;
    case MessageType::Error: return QMessageBox::Critical;
    case MessageType::Information: return QMessageBox::Information;
    case MessageType::Confirmation: return QMessageBox::Question;
    case MessageType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    unsigned flag;
    QMessageBox::StandardButton button;
    int result;
};

// Read both ways: from the caller's flags to the box's buttons, and from the pressed button to the
// result. A new button needs its entry here for either to work.
constexpr ButtonMap buttonMap[] = {
    {ButtonYes, QMessageBox::Yes, mrYes},       {ButtonNo, QMessageBox::No, mrNo},
    {ButtonOK, QMessageBox::Ok, mrOk},          {ButtonCancel, QMessageBox::Cancel, mrCancel},
    {ButtonAbort, QMessageBox::Abort, mrAbort}, {ButtonRetry, QMessageBox::Retry, mrRetry},
    {ButtonIgnore, QMessageBox::Ignore, mrIgnore},
};

// The plain box's title when the application has no name to show.
QString titleFor(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QStringLiteral("Warning");
    case MessageType::Error: return QStringLiteral("Error");
    case MessageType::Information: return QStringLiteral("Information");
    case MessageType::Confirmation: return QStringLiteral("Confirm");
    case MessageType::Custom: break;
    }
    return QStringLiteral("Message");
}

int showBox(const QString &text, MessageType type, unsigned buttons)
{
    const QString name = QApplication::applicationDisplayName();
    // Owned by the window the user works in, so that it stands above it.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(iconFor(type), name.isEmpty() ? titleFor(type) : name, text, QMessageBox::NoButton, owner);
    QMessageBox::StandardButtons standard;
    for (const auto &m : buttonMap)
        if (buttons & m.flag)
            standard |= m.button;
    // Flags that match no entry in the table still give an OK button.
    box.setStandardButtons(standard ? standard : QMessageBox::StandardButtons(QMessageBox::Ok));
    // The size must be settled before the move, which centres the box by its own rectangle.
    box.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        box.move(area.center() - box.rect().center());
    }
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto &m : buttonMap)
        if (m.button == chosen)
            return m.result;
    // Reached when exec returns a button that the table does not hold.
    return (buttons & ButtonCancel) ? mrCancel : mrNone;
}

} // namespace

int MessageDlg(const QString &text, MessageType type, unsigned buttons)
{
    MessageDialogHook hook;
    {
        // The lock covers only the copy. QMutex is not recursive, so a hook that itself calls
        // MessageDlg or sets another hook would deadlock if it ran under the lock.
        QMutexLocker locker(&hookLock);
        hook = currentHook;
    }
    // The hook comes before the thread and display checks, so it runs on the caller's thread,
    // whichever that is.
    if (hook)
        return hook(type, text, buttons);
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Without a display nobody could answer a modal box; the text goes to
    // standard error instead of waiting forever.
    if (!app || QThread::currentThread() != app->thread() ||
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        // Without an OK button the result is mrCancel, even for a question that offered only Yes
        // and No, so callers must be ready for it.
        return (buttons & ButtonOK) ? mrOk : mrCancel;
    }
    MessageDialogPresenter presenter;
    {
        QMutexLocker locker(&hookLock);
        presenter = currentPresenter();
    }
    if (presenter)
        return presenter(type, text, buttons);
    return showBox(text, type, buttons);
}

void TellWithoutWaiting(const QString &text, MessageType type)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    // Queued even when called on the application's own thread, so the caller goes on at once and
    // the message appears when the event loop gets to it. The text and type are captured by value
    // because the caller may have returned by then.
    QMetaObject::invokeMethod(
        app,
        [text, type] {
            int ignored = 0;
            if (AnswerByMessageDialogHook(type, text, ButtonOK, ignored))
                return;
            if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
                return;
            }
            const QString name = QApplication::applicationDisplayName();
            // On the heap because show returns at once; the delete-on-close attribute frees the
            // box when the user closes it.
            auto *box = new QMessageBox(iconFor(type), name.isEmpty() ? titleFor(type) : name, text,
                                        QMessageBox::Ok);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
            box->adjustSize();
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                box->move(screen->availableGeometry().center() - box->rect().center());
            box->show();
        },
        Qt::QueuedConnection);
}

bool AnswerByMessageDialogHook(MessageType type, const QString &text, unsigned buttons, int &result)
{
    MessageDialogHook hook;
    {
        QMutexLocker locker(&hookLock);
        hook = currentHook;
    }
    if (!hook)
        return false;
    // Written only when a hook is set; otherwise the caller's result keeps its value.
    result = hook(type, text, buttons);
    return true;
}

MessageDialogPresenter SetMessageDialogPresenter(MessageDialogPresenter presenter)
{
    QMutexLocker locker(&hookLock);
    // The previous presenter is handed back, so a caller can put it in again later; an empty one
    // switches back to the plain box.
    return std::exchange(currentPresenter(), std::move(presenter));
}

MessageDialogHook SetMessageDialogHook(MessageDialogHook hook)
{
    QMutexLocker locker(&hookLock);
    return std::exchange(currentHook, std::move(hook));
}

} // namespace zplatform
