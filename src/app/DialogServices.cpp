#include "DialogServices.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <utility>

namespace {

TDialogServices services;
ModalDialogHook modalHook;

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
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

} // namespace

void SetDialogServices(const TDialogServices &newServices) { services = newServices; }

const TDialogServices &DialogServices() { return services; }

int ExecModalDialog(QDialog &dialog)
{
    QPointer<QWidget> window = QApplication::activeWindow();
    if (window == &dialog)
        window = nullptr;
    if (!window && dialog.parentWidget())
        window = dialog.parentWidget()->window();
    QPointer<QWidget> focus = QApplication::focusWidget();
    int result = 0;
    // A copy, so that a hook may replace itself while it answers.
    if (const ModalDialogHook hook = modalHook)
        result = hook(dialog);
    else
        result = dialog.exec();
    giveKeyboardBack(&dialog, window, focus);
    // A platform may take the keyboard away once more as the dialog's window
    // is destroyed, after it has been hidden.
    if (window)
        QObject::connect(&dialog, &QObject::destroyed, window, [window, focus] {
            if (!QApplication::activeWindow())
                giveKeyboardBack(nullptr, window, focus);
        });
    return result;
}

ModalDialogHook SetModalDialogHook(ModalDialogHook hook) { return std::exchange(modalHook, std::move(hook)); }
