/*
 * Fills the designer windows' question hooks with this layer's dialogs and then installs the save
 * dialog with the statement preview.
 */
#include "DesignFormDialogs.h"

#include "DesignDockableBaseForm.h"
#include "MessageDialogs.h"
#include "SaveDialogWithSQLPreview.h"

void InstallDesignFormDialogs()
{
    // Starting from the current set keeps whatever hooks are not assigned below.
    TDesignFormDialogs dialogs = DesignFormDialogs();
    dialogs.AskSaveChanges = [](const QString &AMessage) { return AskSaveChanges(AMessage); };
    dialogs.InputTextForSave = [](const QString &ATitle, const QString &AMessage, QString &AName) {
        return InputTextForSave(ATitle, AMessage, AName);
    };
    dialogs.ShowWarningMessage = [](const QString &AText) { ShowWarningMessage(AText); };
    SetDesignFormDialogs(std::move(dialogs));
    InstallSaveDialogWithSQLPreview();
}
