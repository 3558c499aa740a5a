#include "DialogServices.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <utility>

namespace {

TDialogServices services;
ModalDialogHook modalHook;

// The control that takes the keyboard back: the one that had it, or, when
// that one can no longer take it (a button disabled while the box was up),
// the next one of its window that Tab would reach.
QWidget *keyboardTaker(QWidget *window, QWidget *focus)
{
    if (!focus || focus->window() != window)
        return nullptr;
    if (focus->isVisible() && focus->isEnabled())
        return focus;
    for (QWidget *next = focus->nextInFocusChain(); next && next != focus; next = next->nextInFocusChain())
        if (next->window() == window && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
            return next;
    return nullptr;
}

// Once a dialog has gone, the keyboard goes back to the window it was asked
// over and to the control that had it there. Nothing else hands it back
// where no window manager runs: the keyboard would be on no window of the
// program, and its shortcuts would do nothing until a click.
void giveKeyboardBack(const QDialog *dialog, QPointer<QWidget> window, const QPointer<QWidget> &focus)
{
    // A small window that went meanwhile (a completion list) hands over to
    // the window it belongs to.
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!window || !window->isEnabled())
        return;
    QWidget *active = QApplication::activeWindow();
    // A window the answer brought up keeps the keyboard.
    if (active && active != dialog && active != window)
        return;
    if (active != window)
        window->activateWindow();
    if (QWidget *taker = keyboardTaker(window, focus))
        taker->setFocus(Qt::OtherFocusReason);
}

} // namespace

void SetDialogServices(const TDialogServices &newServices) { services = newServices; }

const TDialogServices &DialogServices() { return services; }

TKeyboardReturn::TKeyboardReturn(const QDialog &dialog)
    : FWindow(QApplication::activeWindow()), FFocus(QApplication::focusWidget())
{
    if (FWindow == &dialog)
        FWindow = nullptr;
    if (!FWindow && dialog.parentWidget())
        FWindow = dialog.parentWidget()->window();
}

void TKeyboardReturn::Done(QDialog &dialog)
{
    giveKeyboardBack(&dialog, FWindow, FFocus);
    // A platform may take the keyboard away once more as the dialog's window
    // is destroyed, after it has been hidden.
    if (FWindow)
        QObject::connect(&dialog, &QObject::destroyed, FWindow, [window = FWindow, focus = FFocus] {
            if (!QApplication::activeWindow())
                giveKeyboardBack(nullptr, window, focus);
        });
}

int ExecKeepingKeyboard(QDialog &dialog)
{
    TKeyboardReturn keyboard(dialog);
    const int result = dialog.exec();
    keyboard.Done(dialog);
    return result;
}

int ExecModalDialog(QDialog &dialog)
{
    TKeyboardReturn keyboard(dialog);
    int result = 0;
    // A copy, so that a hook may replace itself while it answers.
    if (const ModalDialogHook hook = modalHook)
        result = hook(dialog);
    else
        result = dialog.exec();
    keyboard.Done(dialog);
    return result;
}

ModalDialogHook SetModalDialogHook(ModalDialogHook hook) { return std::exchange(modalHook, std::move(hook)); }
