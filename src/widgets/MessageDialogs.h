// The program's message, question and input dialogs: the only way in which
// errors, warnings, questions, confirmations and text prompts are shown.
//
// Each routine makes a fresh TWDialogForm, arranges it, runs it modally
// through ExecModalDialog (so that tests can answer it) and frees it. Main
// thread only; callers on other threads move to the main thread first.
// Results are modal results: 1 OK, 2 Cancel, 6 Yes, 7 No; closing the
// dialog with its close button gives 2. An empty caption counts as not
// given. Icons are stock icon numbers: 32513 error, 32514 question, 32515
// warning, 32516 information; any other number shows none. Every box has a
// title: one given none takes its icon's ("Error", "Warning",
// "Information", "Confirm"), or the product's name without an icon.
//
// The plain message boxes (ShowMessageWithIcon, ShowErrorMessage,
// ShowWarningMessage) are answered by the framework's message-dialog hook
// when one is set, like every MessageDlg box, and MessageDlg shows its boxes
// through this layer on a display.
#pragma once

#include "DialogServices.h"
#include "MessageDialog.h"

#include <QString>
#include <QStringList>

class TWDialogAdvOptions;

inline constexpr int IconQuestion = 32514;

// A message with an icon and an OK button that is both the default and the
// cancel button. A copy button appears over the message while the mouse is
// on it.
void ShowMessageWithIcon(const QString &text, int icon);
void ShowErrorMessage(const QString &text);
void ShowWarningMessage(const QString &text);

// A message with a title, an icon, an OK button and a link line below the
// message; a click on the link opens url when it is an http, https or
// mailto address.
void ShowMessageWithLink(const QString &title, const QString &message, const QString &linkCaption,
                         const QString &url, int icon);

// "Confirm", the question icon, Yes (6), No (7) and "Cancel" (2); Yes has
// the focus; Esc answers 2.
int AskYesNoCancel(const QString &message, const QString &yesCaption, const QString &noCaption);
// AskYesNoCancel with "Save" and "Don't Save".
int AskSaveChanges(const QString &message);
// The question icon, Yes (6), No (7) and "Cancel" (2) centred as one row;
// the focus on Cancel when focusCancel, else on Yes (Yes stays the default
// button).
int ShowQuestionDialog(const QString &title, const QString &message, const QString &yesCaption,
                       const QString &noCaption, bool yesEnabled, bool noEnabled, bool focusCancel);
int AskWithTwoButtons(const QString &message, const QString &yesCaption, const QString &noCaption, bool yesEnabled,
                      bool noEnabled);
// Yes (6) and No (7), no Cancel button. yesCancels gives Yes the cancel mark
// (else No has it); yesIsDefault makes Yes the default button and focused
// (else No).
int ShowDialogWithButtons(const QString &title, const QString &message, const QString &yesCaption,
                          const QString &noCaption, bool yesCancels, bool yesIsDefault, int icon);
// OK (okCaption, else "OK"; 1) and "Cancel" (2); icon 0 shows none. With
// defaultCancel the Cancel button is the default and has the focus.
// options, when given, adds its confirmation box (OK enabled only while it
// is ticked) and its advanced block, shown at once or behind an "Advanced"
// button (showAdvanced); the options take their controls' states only when
// the answer is OK.
int ShowConfirmDialog(const QString &message, TWDialogAdvOptions *options, const QString &title,
                      const QString &okCaption, bool showAdvanced, int icon, bool defaultCancel);
int ConfirmQuestion(const QString &message);
// "Confirm Delete", the warning icon, "Delete" (1) and "Cancel" (2), Cancel
// default and focused.
int ConfirmDelete(const QString &message);
int ConfirmWarning(const QString &title, const QString &okCaption, const QString &message, bool defaultCancel);
int ConfirmQuestionWithCaptions(const QString &title, const QString &okCaption, const QString &message,
                                bool defaultCancel);
// "Confirm" with a check box under the message; checked receives its final
// state whatever the answer.
int AskWithCheckBox(const QString &message, const QString &okCaption, const QString &checkBoxCaption, bool &checked,
                    bool defaultCancel);

// A prompt with one edit, OK (okCaption, else "OK"; 1) and "Cancel" (2). The
// edit has the focus; passwordChar (a null character for plain text) hides
// what is typed. value receives the edit's final text also when the user
// cancels: callers test the result first.
int InputTextDialog(const QString &title, const QString &prompt, const QString &okCaption, QChar passwordChar,
                    QString &value);
int InputText(const QString &title, const QString &prompt, QString &value);
int InputTextForSave(const QString &title, const QString &prompt, QString &value);
// One labelled edit per caption, filled from values (extra values are
// ignored); values receives exactly one text per caption, whatever the
// answer. The edit at focusIndex has the focus (the first one when the
// index is past the last). Nil lists answer 2 without showing anything; at
// least one caption is needed.
int InputValueFromList(const QString &title, const QString &prompt, const QStringList *captions, QStringList *values,
                       int focusIndex);

// MessageDlg's box on this layer: an OK box with the icon of the type;
// Yes, No and Cancel as AskYesNoCancel; Yes and No as ShowDialogWithButtons;
// OK and Cancel as ShowConfirmDialog.
int ShowMessageDlgBox(zplatform::MessageType type, const QString &text, unsigned buttons);
