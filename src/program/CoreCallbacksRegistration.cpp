/*
 * Hands the program's dialog functions to the dialog services, then registers the core library's
 * callback table and the function that translates texts.
 */
#include "CoreCallbacksRegistration.h"

#include "AskPasswordDialogForm.h"
#include "CCCallback.h"
#include "CrashErrorDialog.h"
#include "DialogServices.h"
#include "MessageDialogs.h"
#include "libmeru.h"

void RegisterCoreCallbacks()
{
    TDialogServices dialogs;
    dialogs.ShowMessageWithIcon = &ShowMessageWithIcon;
    dialogs.ShowErrorMessage = &ShowErrorMessage;
    dialogs.ShowDialogWithButtons = &ShowDialogWithButtons;
    dialogs.ShowMessageWithLink = &ShowMessageWithLink;
    dialogs.ShowCrashErrorDialog = &ShowCrashErrorDialog;
    dialogs.RunAskPasswordDialog = &RunAskPasswordDialog;
    // Every member is assigned before the set is handed over.
    SetDialogServices(dialogs);

    RegisterCCCallbackTable();
    VFLocalizeStringProc = &CCCallbackTranslateUIText;
}
