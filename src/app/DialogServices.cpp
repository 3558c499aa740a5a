#include "DialogServices.h"

#include <QDialog>

#include <utility>

namespace {

TDialogServices services;
ModalDialogHook modalHook;

} // namespace

void SetDialogServices(const TDialogServices &newServices) { services = newServices; }

const TDialogServices &DialogServices() { return services; }

int ExecModalDialog(QDialog &dialog)
{
    // A copy, so that a hook may replace itself while it answers.
    if (const ModalDialogHook hook = modalHook)
        return hook(dialog);
    return dialog.exec();
}

ModalDialogHook SetModalDialogHook(ModalDialogHook hook) { return std::exchange(modalHook, std::move(hook)); }
