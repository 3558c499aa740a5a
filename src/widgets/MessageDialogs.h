// The program's small modal message dialogs: a text with an icon and an OK
// button, a question with two answer buttons, and a text with a link. Main
// thread only. The plain box goes through the framework's MessageDlg, the
// others through ExecModalDialog, so that tests can answer all of them.
#pragma once

#include <QString>

// A modal box with one OK button; icon is a system icon number (32516
// information, 32515 warning, 32513 error; any other shows none). Returns
// when the user closes it.
void ShowMessageWithIcon(const QString &text, int icon);
// ShowMessageWithIcon with the error icon 32513.
void ShowErrorMessage(const QString &text);

// A modal dialog with two answer buttons carrying the captions: the first
// answers 6, the second 7. With defaultFlag the first is the default button
// and has the focus, otherwise the second. With cancelFlag the dialog can be
// cancelled (Escape or closing the window), which answers 7; without it only
// the two buttons end it.
int ShowDialogWithButtons(const QString &title, const QString &message, const QString &firstCaption,
                          const QString &secondCaption, bool cancelFlag, bool defaultFlag, int icon);

// A modal dialog with the message, an underlined link label showing
// linkCaption, and an OK button. A click on the label opens linkAddress with
// the desktop's default handler, and only when it is an http or https
// address.
void ShowMessageWithLink(const QString &title, const QString &message, const QString &linkCaption,
                         const QString &linkAddress, int icon);
