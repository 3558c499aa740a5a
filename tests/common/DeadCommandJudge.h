// Whether a window offers dead commands: every action it offers, in its
// menu bars, tool bars, context menus and own action lists, either does its
// work or is disabled. A command whose feature is not built yet is disabled
// and marked so; those are listed apart. A designer's command that runs the
// workspace window's command of the same name is live only while that one
// is.
//
// A command is judged by what it does, not by whether a handler is
// connected: the judge runs it and watches for a change the command itself
// makes: the window's picture (only while the window is otherwise at rest),
// a window or dialog it opens or closes, the window it brings to the front,
// a message box through the message-dialog hook, a context menu, a setting,
// the clipboard, an address handed to the desktop, or what the caller's
// seams show (the model's state, a seam the command calls). Controls that
// merely flicker elsewhere in the program while it runs are no effect. A
// handler that does nothing is dead. Modal dialogs and menus a command
// opens are closed at once, and confirmations are declined, so that running
// the commands changes little. A command whose effect the judge cannot see
// (or that would end the walk) is named by the caller with the test that
// shows its effect, and is not run; the report lists each by name with that
// test. Commands are run only where the caller asks for it (RunCommands);
// elsewhere a connected handler is all the judge can tell.
#pragma once

#include "MessageDialog.h"
#include "NotBuiltCommands.h"
#include "PDFHelp.h"
#include "SchedulerWait.h"
#include "SettingsStore.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QSignalBlocker>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

namespace deadcommands {

// QObject::receivers is for an object's own class; a pointer to the member
// reaches it on any object.
struct SignalProbe : QObject {
    static int Receivers(const QObject *object, const char *signal)
    {
        return object ? (object->*(&SignalProbe::receivers))(signal) : 0;
    }
};

// The framework connects an action's triggered signal to each menu, menu
// bar and tool button that shows it, and to its group: those run nothing
// of the program's.
inline int frameworkReceivers(const QAction *action)
{
    int count = action->actionGroup() ? 1 : 0;
    for (const QObject *owner : action->associatedObjects())
        if (qobject_cast<const QMenu *>(owner) || qobject_cast<const QMenuBar *>(owner) ||
            qobject_cast<const QToolButton *>(owner))
            ++count;
    return count;
}

// Whether choosing the action runs something of the program's: a handler
// of its own triggered signal, or one of a menu or group that acts on
// whichever of its entries was chosen.
inline bool runsSomething(const QAction *action)
{
    if (SignalProbe::Receivers(action, SIGNAL(triggered(bool))) > frameworkReceivers(action))
        return true;
    if (SignalProbe::Receivers(action->actionGroup(), SIGNAL(triggered(QAction *))) > 0)
        return true;
    for (const QObject *owner : action->associatedObjects())
        if (auto *menu = qobject_cast<const QMenu *>(owner);
            menu && SignalProbe::Receivers(menu, SIGNAL(triggered(QAction *))) > 0)
            return true;
    return false;
}

// How a caller names a command: by its object name, or by its caption
// when it has none.
inline QString commandKey(const QAction *action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    QString caption = action->text();
    caption.remove(QLatin1Char('&'));
    return caption;
}

inline QString describe(const QAction *action)
{
    QString caption = action->text();
    caption.remove(QLatin1Char('&'));
    // An unnamed action is known by the class of what holds it.
    const QObject *holder = action->parent();
    const QString name = !action->objectName().isEmpty() ? action->objectName()
                         : holder ? QStringLiteral("(unnamed, of %1 %2)")
                                        .arg(QLatin1String(holder->metaObject()->className()), holder->objectName())
                                  : QStringLiteral("(unnamed)");
    return QStringLiteral("%1 \"%2\"").arg(name, caption);
}

// Every action the window offers: its own, its children, and every entry of
// its menu bars, tool bars and menus, submenus included. The menu bars'
// menus are opened first (as a user opens them), since some are filled
// only then.
inline QList<QAction *> offeredActions(QWidget *window)
{
    QList<QAction *> found;
    QSet<QAction *> seen;
    QSet<QMenu *> walkedMenus;
    std::function<void(QAction *)> take;
    std::function<void(QMenu *)> walkMenu = [&](QMenu *menu) {
        if (!menu || walkedMenus.contains(menu))
            return;
        walkedMenus.insert(menu);
        for (QAction *action : menu->actions())
            take(action);
    };
    take = [&](QAction *action) {
        if (!action || seen.contains(action))
            return;
        seen.insert(action);
        found << action;
        walkMenu(action->menu<QMenu *>());
    };
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (!bar->actions().isEmpty())
            emit bar->hovered(bar->actions().first());
        std::function<void(QMenu *)> open = [&](QMenu *menu) {
            emit menu->aboutToShow();
            for (QAction *action : menu->actions())
                if (QMenu *sub = action->menu<QMenu *>())
                    open(sub);
        };
        for (QAction *action : bar->actions())
            if (QMenu *menu = action->menu<QMenu *>())
                open(menu);
    }
    for (QAction *action : window->actions())
        take(action);
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *action : bar->actions())
            take(action);
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            take(action);
    for (QMenu *menu : window->findChildren<QMenu *>())
        walkMenu(menu);
    // The actions of the window's children that no menu or bar offers are
    // reached through their controls (a tab's picture, a button): those of
    // a hidden control are not offered now.
    for (QAction *action : window->findChildren<QAction *>()) {
        const auto *holder = qobject_cast<const QWidget *>(action->parent());
        if (holder && holder != window && !holder->isVisibleTo(window))
            continue;
        take(action);
    }
    return found;
}

inline bool inHiddenSubmenusOnly(const QAction *action)
{
    bool inMenus = false;
    for (const QObject *owner : action->associatedObjects())
        if (const auto *menu = qobject_cast<const QMenu *>(owner)) {
            inMenus = true;
            if (menu->menuAction()->isVisible())
                return false;
        } else if (qobject_cast<const QWidget *>(owner))
            return false;
    return inMenus;
}

// What the caller tells the judge beyond the window.
struct JudgeOptions {
    // Whether the window's named commands are run and judged by their
    // effect; without it each is judged by its handler alone.
    bool RunCommands = false;
    // Whether the unnamed entries of the menus of the controls the window
    // embeds are run too.
    bool RunUnnamedEntries = false;
    // Commands (by object name, or caption when unnamed) whose effect the judge cannot see here, or
    // that would end the walk (closing the window, leaving the program),
    // each with the test that shows its effect; they are not run.
    QMap<QString, QString> CoveredElsewhere;
    // The test that judges, entry by entry, the menu an entry belongs to,
    // where that menu has what it acts on (a control's right-click menu,
    // opened over a cell, a field or a snippet); empty for the others.
    std::function<QString(const QAction *)> JudgedWithItsMenu;
    // The caller's own seams (a PDF reader started, a request sent): a text
    // that changes when one was used.
    std::function<QString()> Seams;
    // Whether to catch web addresses handed to the desktop; off when the
    // caller catches them itself (and then watches them through Seams).
    bool CatchAddresses = true;
    // How long a command may take to show its effect, and a window to come
    // to rest before the next command runs. Most commands act at once, on
    // the main thread: their effect is there when the events they post
    // have run, so only a dead one waits the whole, short, time.
    int EffectWaitMs = 2000;
    int SettleMs = 1000;
    // Commands whose effect comes from work off the main thread (a query,
    // a file read), by object name or caption: they may take SlowWaitMs,
    // which is generous for a busy machine. So may every command while
    // Busy (when given) says the window still works on something.
    QSet<QString> SlowCommands;
    std::function<bool()> Busy;
    int SlowWaitMs = 20000;
    // Puts the window back where the next command is judged (its tab in
    // front), after each command and the windows it opened are closed.
    std::function<void()> Restore;
    // Commands (by object name, or caption when unnamed) known to change
    // nothing where the walk runs them: faults still open. They are not run
    // and are reported by name, so that the walk still catches every other
    // command of the window and the list can only shrink.
    QSet<QString> KnownDead;
    // When given, only these commands (by object name, or caption when
    // unnamed) are judged: a state of the window that a walk sets up for
    // the commands of one target (a node right-clicked, a field selected).
    // The window's other commands are judged where the whole walk runs.
    QSet<QString> Only;
    // Commands (by object name, or caption when unnamed) that the walk
    // sets up to run: each that never ran is reported as not run, so that
    // a command offered only in a passing state (Redo after Undo) cannot
    // drop out of the walk unnoticed.
    QSet<QString> MustRun;
};

struct CommandFindings {
    QStringList Dead;
    QStringList NotBuilt;
    // Enabled commands that were not run, with the test that covers each.
    QStringList CoveredElsewhere;
    // Enabled commands not run because they are known to change nothing.
    QStringList KnownDead;
    // Run and seen to act.
    QStringList Acting;
    // Judged by their handlers only (where the commands are not run).
    QStringList HandlerOnly;
    // Enabled at the start, but off (or still the chosen entry of its
    // group) when its turn came.
    QStringList NotRun;
};

// What a command may change outside the window's picture, counted while the
// judge runs commands.
class EffectWatch : public QObject {
    Q_OBJECT
public:
    explicit EffectWatch(bool catchAddresses) : FCatchAddresses(catchAddresses)
    {
        FSavedHook = zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned buttons) {
            Boxes << text;
            // Declined, so that a confirmed deletion does not happen.
            return (buttons & zplatform::ButtonCancel) ? zplatform::mrCancel
                   : (buttons & zplatform::ButtonNo)   ? zplatform::mrNo
                                                       : zplatform::mrOk;
        });
        if (FCatchAddresses) {
            // A folder or a document handed to the desktop is an address too.
            for (const char *scheme : {"http", "https", "mailto", "file"})
                QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
            // The manual handed to a PDF reader is an address handed to the
            // desktop too. No reader is really started, so that whether the
            // machine has one makes no difference to the judgement.
            FSavedDesktop = PDFHelpDesktop();
            TPDFHelpDesktop catching = FSavedDesktop;
            catching.Start = [this](const TPDFReaderCommand &command) {
                Addresses << command.Program + QLatin1Char(' ') + command.Arguments.join(QLatin1Char(' '));
                return true;
            };
            catching.OpenUrl = [this](const QUrl &url) {
                Addresses << url.toString();
                return true;
            };
            SetPDFHelpDesktop(catching);
        }
        // A dialog's or menu's own event loop runs this timer too.
        FCloser.setInterval(20);
        QObject::connect(&FCloser, &QTimer::timeout, this, [this] { closeModals(); });
        FCloser.start();
        FSavedFlashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0); // a blinking caret is no effect
    }
    ~EffectWatch() override
    {
        FCloser.stop();
        QApplication::setCursorFlashTime(FSavedFlashTime);
        if (FCatchAddresses) {
            for (const char *scheme : {"http", "https", "mailto", "file"})
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
            SetPDFHelpDesktop(FSavedDesktop);
        }
        zplatform::SetMessageDialogHook(FSavedHook);
    }

    void closeModals()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            Closed << QStringLiteral("menu ") + QLatin1String(popup->metaObject()->className());
            popup->close();
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            Closed << QStringLiteral("dialog ") + QLatin1String(modal->metaObject()->className()) + QLatin1Char(' ') +
                          modal->windowTitle();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    QStringList Boxes;
    QStringList Closed;
    QStringList Addresses;

public slots:
    void open(const QUrl &url) { Addresses << url.toString(); }

private:
    bool FCatchAddresses;
    TPDFHelpDesktop FSavedDesktop;
    zplatform::MessageDialogHook FSavedHook;
    QTimer FCloser;
    int FSavedFlashTime = 0;
};

// A fingerprint of the settings the user's root holds.
inline QByteArray settingsFingerprint()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QString root = zplatform::SettingsStore::rootFolder(zplatform::SettingsRoot::CurrentUser);
    QStringList files;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    files.sort();
    for (const QString &path : files) {
        hash.addData(path.toUtf8());
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

// Everything the judge watches, as one comparable value.
struct WatchedState {
    QByteArray Picture;
    QStringList Windows;
    QString ActiveWindow;
    QString Clipboard;
    QByteArray Settings;
    qsizetype Boxes = 0, Closed = 0, Addresses = 0;
    QString Seams;
    bool operator==(const WatchedState &) const = default;

    // What differs from other, for a report.
    QString differenceFrom(const WatchedState &other) const
    {
        QStringList parts;
        if (Picture != other.Picture)
            parts << QStringLiteral("picture");
        if (Windows != other.Windows)
            parts << QStringLiteral("windows");
        if (ActiveWindow != other.ActiveWindow)
            parts << QStringLiteral("window in front");
        if (Clipboard != other.Clipboard)
            parts << QStringLiteral("clipboard");
        if (Settings != other.Settings)
            parts << QStringLiteral("settings");
        if (Boxes != other.Boxes)
            parts << QStringLiteral("message box");
        if (Closed != other.Closed)
            parts << QStringLiteral("dialog or menu");
        if (Addresses != other.Addresses)
            parts << QStringLiteral("address opened");
        if (Seams != other.Seams)
            parts << QStringLiteral("seam");
        return parts.join(QLatin1Char(','));
    }
};

inline QStringList visibleWindows()
{
    QStringList windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !qobject_cast<QMenu *>(widget) &&
            qstrcmp(widget->metaObject()->className(), "QTipLabel") != 0)
            windows << QStringLiteral("%1 %2 \"%3\" %4")
                           .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                                widget->windowTitle())
                           .arg(int(widget->windowState()));
    windows.sort();
    return windows;
}

inline WatchedState watchedState(QWidget *window, const EffectWatch &watch, const JudgeOptions &options)
{
    WatchedState state;
    if (window) {
        const QImage picture = window->window()->grab().toImage();
        state.Picture = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()),
            QCryptographicHash::Sha1);
    }
    state.Windows = visibleWindows();
    if (const QWidget *active = QApplication::activeWindow())
        state.ActiveWindow = QStringLiteral("%1 %2 \"%3\"")
                                 .arg(QLatin1String(active->metaObject()->className()), active->objectName(),
                                      active->windowTitle()) +
                             QString::number(quintptr(active), 16);
    if (const QMimeData *data = QApplication::clipboard()->mimeData())
        for (const QString &format : data->formats())
            state.Clipboard += format + QLatin1Char('=') + QString::fromLatin1(data->data(format).toBase64()) + QLatin1Char(';');
    state.Settings = settingsFingerprint();
    state.Boxes = watch.Boxes.size();
    state.Closed = watch.Closed.size();
    state.Addresses = watch.Addresses.size();
    if (options.Seams)
        state.Seams = options.Seams();
    return state;
}

// Lets queued work run for a moment.
inline void letEventsRun(int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    } while (clock.elapsed() < ms);
}

// Lets queued work run until this thread has had ms of its own time: on a
// busy machine the scheduler may keep it off for all of a short wall-clock
// wait, and two looks with nothing run between them agree while an
// animation or a queued change is still on its way.
inline void letEventsRunForOwnTime(int ms, int wallCapMs)
{
    const RunnableClock runnable;
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    } while (runnable.runnableMs() < ms && runnable.wallMs() < wallCapMs);
}

// The state once the window has come to rest: two looks a moment apart
// agree. When the time runs out first, the window keeps changing by itself
// (a clock, a spinner, work still running), and its picture tells nothing
// of a command: it is left out, and atRest says so.
inline WatchedState settledState(QWidget *window, const EffectWatch &watch, const JudgeOptions &options,
                                 bool *atRest = nullptr)
{
    const RunnableClock clock;
    WatchedState last = watchedState(window, watch, options);
    for (;;) {
        letEventsRunForOwnTime(60, options.SlowWaitMs);
        WatchedState now = watchedState(window, watch, options);
        const bool still = now == last;
        if (still || clock.runnableMs() > options.SettleMs || clock.wallMs() > options.SlowWaitMs) {
            if (atRest)
                *atRest = still;
            if (!still)
                now.Picture.clear();
            return now;
        }
        last = std::move(now);
    }
}

// Runs the command and answers whether anything the judge watches changed.
// A checkable command's own check mark (and the tool button that shows it)
// is the framework's doing: the command acts only when something else
// changes too.
// Answers nothing when the command went while the window settled before it
// ran (a menu rebuilt by the command before it): the caller finds it again.
inline std::optional<bool> actsWhenRun(QWidget *window, QAction *commandAction, const EffectWatch &watch,
                                       const JudgeOptions &options, QString &seen)
{
    const QPointer<QWidget> guarded = window;
    const QPointer<QAction> action = commandAction;
    bool atRest = true;
    WatchedState before = settledState(guarded, watch, options, &atRest);
    if (!action)
        return std::nullopt;
    std::optional<WatchedState> markOnly;
    if (action->isCheckable()) {
        const bool checked = action->isChecked();
        {
            const QSignalBlocker quiet(action);
            action->setChecked(!checked);
        }
        bool markAtRest = true;
        markOnly = settledState(guarded, watch, options, &markAtRest);
        atRest = atRest && markAtRest;
        if (!action)
            return std::nullopt;
        const QSignalBlocker quiet(action);
        action->setChecked(checked);
    }
    if (!atRest) {
        before.Picture.clear();
        if (markOnly)
            markOnly->Picture.clear();
    }
    // The look after the command, comparable with the looks before it.
    const auto look = [&] {
        WatchedState now = watchedState(guarded, watch, options);
        if (!atRest)
            now.Picture.clear();
        return now;
    };
    QSet<QWidget *> windowsBefore;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windowsBefore.insert(widget);
    const bool slow = options.SlowCommands.contains(commandKey(action));
    action->trigger();
    QElapsedTimer clock;
    clock.start();
    // A command's short wait counts only the time this thread could run:
    // on a busy machine the scheduler may keep it off for most of the wall
    // time, and a window the command opens then takes that much longer.
    const RunnableClock runnable;
    bool acted = false;
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        const WatchedState now = look();
        if (!guarded || (now != before && (!markOnly || now != *markOnly))) {
            seen = guarded ? now.differenceFrom(before) : QStringLiteral("window gone");
            acted = true;
            break;
        }
        const bool mayTakeLonger = slow || (options.Busy && options.Busy());
        if (mayTakeLonger ? clock.elapsed() > options.SlowWaitMs
                          : runnable.runnableMs() > options.EffectWaitMs || clock.elapsed() > options.SlowWaitMs) {
            if (qEnvironmentVariableIsSet("ZELMORA_JUDGE_TRACE"))
                std::cerr << "  no change" << (atRest ? "" : " (window never at rest: picture not looked at)")
                          << "; windows: " << now.Windows.join(QStringLiteral(" | ")).toStdString()
                          << "; closed: " << watch.Closed.join(QStringLiteral(" | ")).toStdString() << std::endl;
            break;
        }
        QThread::msleep(10);
    }
    // A command seen to act may still be at its work (an undo that reads
    // the document back): the window finishes it before it is put back and
    // its commands are collected again.
    if (acted && options.Busy) {
        QElapsedTimer working;
        working.start();
        while (guarded && options.Busy() && working.elapsed() < options.SlowWaitMs)
            letEventsRun(20);
    }
    // Windows the command opened are closed again, so that the next
    // command is judged in the window it belongs to.
    QList<QPointer<QWidget>> opened;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !windowsBefore.contains(widget) && !qobject_cast<QMenu *>(widget) &&
            (!guarded || widget != guarded->window()))
            opened << widget;
    for (const QPointer<QWidget> &widget : opened)
        if (widget)
            widget->close();
    return acted;
}

// The window's offered commands judged: dead ones (enabled, and running
// nothing, or running a workspace command that is not live, or changing
// nothing when run) and those disabled as not built yet. host answers the
// workspace window's command of a name.
//
// Where the commands are run, the offered commands are collected again
// after each one: a command that only a state of the window enables (an
// order once a sort is chosen, a command of a pane another command opened)
// is judged too, right after the command that enabled it, so that it runs
// in the state it was enabled for. Each command (by its description) is
// judged once; a command found while off again at its turn waits to be
// found anew, a few times at the most, and the chain of commands that
// enable further ones is cut after MaxEnablingRounds.
inline constexpr int MaxEnablingRounds = 4;
inline constexpr int MaxTimesFoundOff = 3;

inline CommandFindings judgeCommands(QWidget *window, const std::function<QAction *(const QString &)> &host,
                                     const JudgeOptions &options = {})
{
    CommandFindings findings;
    const std::function<bool(const QAction *)> connected = [&](const QAction *action) {
        if (IsCommandNotBuilt(action) || !runsSomething(action))
            return false;
        const QString target = ForwardedCommandTarget(action);
        if (target.isEmpty())
            return true;
        const QAction *theirs = host ? host(target) : nullptr;
        return theirs && theirs != action && connected(theirs);
    };
    // The commands already sorted into the findings or to be run, by their
    // descriptions, so that one collected again is not judged again.
    QSet<QString> considered;
    // Sorts one offered action into the findings, or into toRun when it is
    // to be run.
    const auto consider = [&](QAction *action, QList<QPointer<QAction>> &toRun) {
        // The framework's own actions (a line edit's clear button) are not
        // the program's commands.
        if (action->isSeparator() || action->menu() || action->objectName().startsWith(QLatin1String("_q_")))
            return;
        // Nor is a tool bar's own show-or-hide action, nor the place a tool
        // bar keeps for a control it holds (the control acts itself).
        if (auto *bar = qobject_cast<QToolBar *>(action->parent()); bar && bar->toggleViewAction() == action)
            return;
        if (qobject_cast<QWidgetAction *>(action))
            return;
        if (!options.Only.isEmpty() && !options.Only.contains(commandKey(action)))
            return;
        // Nor is a line edit's own clear button.
        if (auto *edit = qobject_cast<QLineEdit *>(action->parent());
            edit && edit->isClearButtonEnabled() && action->text().isEmpty() && action->objectName().isEmpty())
            return;
        if (IsCommandNotBuilt(action)) {
            findings.NotBuilt << describe(action);
            if (action->isEnabled())
                findings.Dead << describe(action) + QStringLiteral(" (marked not built but enabled)");
            considered.insert(describe(action));
            return;
        }
        // A hidden command is offered nowhere (its shortcut is off too); nor
        // is one only in submenus that are hidden.
        if (!action->isEnabled() || !action->isVisible() || inHiddenSubmenusOnly(action))
            return;
        considered.insert(describe(action));
        if (!connected(action)) {
            findings.Dead << describe(action);
            return;
        }
        // Where the caller did not ask for the commands to be run, each is
        // judged by its handler alone. So is an unnamed entry that is not
        // the window's own, of a context menu of a control the window embeds
        // (a grid's, an editor's), unless the caller asks for those to run
        // too: what it does needs a target there (a cell, a selection), and
        // one that the walk cannot give is named by its caption with the
        // test that gives it one.
        if (!options.RunCommands ||
            (!options.RunUnnamedEntries && action->objectName().isEmpty() && action->parent() != window)) {
            findings.HandlerOnly << describe(action);
            return;
        }
        if (options.JudgedWithItsMenu)
            if (const QString test = options.JudgedWithItsMenu(action); !test.isEmpty()) {
                findings.CoveredElsewhere << describe(action) + QStringLiteral(": ") + test;
                return;
            }
        if (options.KnownDead.contains(commandKey(action))) {
            findings.KnownDead << describe(action);
            return;
        }
        if (const auto covered = options.CoveredElsewhere.constFind(commandKey(action));
            covered != options.CoveredElsewhere.cend()) {
            findings.CoveredElsewhere << describe(action) + QStringLiteral(": ") + covered.value();
            return;
        }
        if (!toRun.contains(action))
            toRun << action;
    };
    QList<QPointer<QAction>> toRun;
    for (QAction *action : offeredActions(window))
        consider(action, toRun);

    // The commands reached through a control of their own (a tab's
    // picture) first: a command from a menu may hide that control.
    std::stable_partition(toRun.begin(), toRun.end(), [](const QPointer<QAction> &action) {
        for (const QObject *owner : action->associatedObjects())
            if (qobject_cast<const QWidget *>(owner))
                return false;
        return true;
    });
    findings.NotBuilt.removeDuplicates();
    findings.HandlerOnly.removeDuplicates();
    if (!options.RunCommands) {
        findings.Dead.removeDuplicates();
        return findings;
    }

    const QPointer<QWidget> guarded = window;
    EffectWatch watch(options.CatchAddresses);
    // The chosen entry of a group of choices does nothing when chosen again:
    // it runs after the others, once another entry may have been chosen,
    // and not at all while it is still the chosen one.
    const auto isChosen = [](const QAction *action) {
        return action->actionGroup() && action->actionGroup()->isExclusive() && action->isChecked();
    };
    // The commands in the order they run, each with its description and
    // the round it was found in (0: offered from the start; n: enabled by a
    // command of round n - 1).
    struct Turn {
        QPointer<QAction> Action;
        QString Name;
        int Round = 0;
    };
    QList<Turn> order;
    for (const QPointer<QAction> &action : toRun)
        if (action && !isChosen(action))
            order.append({action, describe(action), 0});
    for (const QPointer<QAction> &action : toRun)
        if (action && isChosen(action))
            order.append({action, describe(action), 0});
    // The commands run, by their keys.
    QSet<QString> ranKeys;
    // How often a command found enabled was off again when its turn came.
    QMap<QString, int> foundOff;
    // The entry of a caption among those offered (the last of them, as the
    // menus are walked).
    const auto byCaption = [](const QList<QAction *> &offered, const QString &caption,
                              bool enabledOnly) -> QAction * {
        QAction *found = nullptr;
        for (QAction *candidate : offered)
            if (describe(candidate) == caption && (!enabledOnly || candidate->isEnabled()))
                found = candidate;
        return found;
    };
    for (qsizetype i = 0;; ++i) {
        if (!guarded) {
            for (; i < order.size(); ++i)
                findings.Dead << QStringLiteral("(not judged: the window went before it) ") + order.at(i).Name;
            break;
        }
        // As a user opens the menu again to choose the next command: the
        // menus rebuilt as they open set their entries' states anew, and an
        // entry of a rebuilt menu is the one of the same caption there.
        const QList<QAction *> offered = offeredActions(guarded);
        // The commands the one before enabled run next, in the state it
        // left; a checked one after the others, as it may turn back what
        // they act on (an order chosen again clears the sort).
        if (i > 0) {
            QList<QPointer<QAction>> enabled;
            for (QAction *action : offered)
                if (!considered.contains(describe(action)))
                    consider(action, enabled);
            const int round = order.at(i - 1).Round + 1;
            QList<Turn> next;
            for (bool checked : {false, true})
                for (const QPointer<QAction> &action : std::as_const(enabled))
                    if (action && action->isChecked() == checked) {
                        if (round > MaxEnablingRounds)
                            findings.NotRun << describe(action) +
                                                   QStringLiteral(" (enabled only after %1 commands in a chain)")
                                                       .arg(round);
                        else
                            next.append({action, describe(action), round});
                    }
            for (qsizetype n = 0; n < next.size(); ++n)
                order.insert(i + n, next.at(n));
        }
        if (i >= order.size())
            break;
        const Turn turn = order.at(i);
        QPointer<QAction> action = turn.Action;
        if (!action || !offered.contains(action.data()))
            action = byCaption(offered, turn.Name, false);
        if (!action) {
            findings.NotRun << turn.Name + QStringLiteral(" (no longer offered)");
            continue;
        }
        // A command found enabled after another that is off again at its
        // turn (the state that enabled it passed) waits to be found again.
        if (turn.Round > 0 && !action->isEnabled() && foundOff[turn.Name]++ < MaxTimesFoundOff) {
            considered.remove(turn.Name);
            continue;
        }
        // A command before it may have turned it off for a while (a preview
        // runs), or chosen it.
        QElapsedTimer offFor;
        offFor.start();
        while (action && !action->isEnabled() && offFor.elapsed() < options.SlowWaitMs)
            letEventsRun(20);
        if (!action || !action->isEnabled() || isChosen(action)) {
            if (action)
                findings.NotRun << describe(action) +
                                       (isChosen(action) ? QStringLiteral(" (still the chosen one)")
                                                         : QStringLiteral(" (turned off by a command before it)"));
            continue;
        }
        QString seen;
        // ZELMORA_JUDGE_TRACE set: each command is told as it runs.
        if (qEnvironmentVariableIsSet("ZELMORA_JUDGE_TRACE"))
            std::cerr << "judging " << describe(action).toStdString()
                      << (turn.Round > 0 ? " (enabled by the one before)" : "") << std::endl;
        const QString runKey = commandKey(action);
        std::optional<bool> ran = actsWhenRun(guarded, action, watch, options, seen);
        for (int again = 0; !ran && again < 3 && guarded; ++again) {
            action = byCaption(offeredActions(guarded), turn.Name, true);
            if (!action)
                break;
            ran = actsWhenRun(guarded, action, watch, options, seen);
        }
        if (!ran) {
            findings.NotRun << turn.Name + QStringLiteral(" (no longer offered)");
            continue;
        }
        const bool acted = *ran;
        ranKeys.insert(runKey);
        if (options.Restore)
            options.Restore();
        // A command may take its own entry away (a recent workspace opened
        // rebuilds the list it stood in).
        const QString told = action ? describe(action) : turn.Name;
        if (acted)
            findings.Acting << told + QStringLiteral(" (") + seen + QLatin1Char(')');
        else
            findings.Dead << told + QStringLiteral(" (changed nothing when run)");
    }
    for (const QString &key : options.MustRun)
        if (!ranKeys.contains(key))
            findings.NotRun << key + QStringLiteral(" (never offered enabled in the walk)");
    findings.NotBuilt.removeDuplicates();
    findings.Dead.removeDuplicates();
    findings.CoveredElsewhere.removeDuplicates();
    findings.KnownDead.removeDuplicates();
    findings.HandlerOnly.removeDuplicates();
    findings.NotRun.removeDuplicates();
    return findings;
}

inline void report(const char *window, const CommandFindings &findings)
{
    std::cout << "[ not built ] " << window << ": " << findings.NotBuilt.size() << " command(s)\n";
    for (const QString &entry : findings.NotBuilt)
        std::cout << "    " << entry.toStdString() << '\n';
    std::cout << "[ judged ] " << window << ": " << findings.Acting.size() << " command(s) seen to act\n";
    for (const QString &entry : findings.Acting)
        std::cout << "    " << entry.toStdString() << '\n';
    std::cout << "[ handler only ] " << window << ": " << findings.HandlerOnly.size()
              << " command(s) judged by their handlers alone\n";
    for (const QString &entry : findings.HandlerOnly)
        std::cout << "    " << entry.toStdString() << '\n';
    std::cout << "[ not run ] " << window << ": " << findings.NotRun.size() << " command(s)\n";
    for (const QString &entry : findings.NotRun)
        std::cout << "    " << entry.toStdString() << '\n';
    std::cout << "[ covered elsewhere ] " << window << ": " << findings.CoveredElsewhere.size() << " command(s)\n";
    for (const QString &entry : findings.CoveredElsewhere)
        std::cout << "    " << entry.toStdString() << '\n';
    std::cout << "[ known dead, still open ] " << window << ": " << findings.KnownDead.size() << " command(s)\n";
    for (const QString &entry : findings.KnownDead)
        std::cout << "    " << entry.toStdString() << '\n';
}

} // namespace deadcommands
