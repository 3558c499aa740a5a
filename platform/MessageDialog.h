// The framework's modal message dialog: one function every part of the
// program shows its plain boxes through, so that tests can capture them.
#pragma once

#include <QString>
#include <functional>

namespace zplatform {

enum class MessageType { Warning, Error, Information, Confirmation, Custom };

// The buttons, as a set of flags; the modal results the dialog answers.
enum MessageButton : unsigned {
    ButtonYes = 0x1, ButtonNo = 0x2, ButtonOK = 0x4, ButtonCancel = 0x8,
    ButtonAbort = 0x10, ButtonRetry = 0x20, ButtonIgnore = 0x40,
};
enum ModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7,
};

using MessageDialogHook =
    std::function<int(MessageType type, const QString &text, unsigned buttons)>;

// Shows text modally, centred on the screen, and answers the modal result.
// Without a GUI application object, off the main thread or on a platform
// without a display, the text goes to standard error and the answer is mrOk
// for an OK box, mrCancel otherwise. Otherwise the box is the program's own
// message dialog once one is installed (SetMessageDialogPresenter), else a
// plain framework box.
int MessageDlg(const QString &text, MessageType type, unsigned buttons);

// Tells text in a box that holds nothing up: it shows once the main
// thread's event loop turns (from any thread), and it is not modal, so the
// program goes on (its start, the channel that other copies hand their
// files over) while it stands. A hook set (tests) hears it then, as
// MessageDlg's do; without a display the text goes to standard error.
void TellWithoutWaiting(const QString &text, MessageType type);

// Replaces the dialog (tests); an empty hook restores it. Returns the old one.
MessageDialogHook SetMessageDialogHook(MessageDialogHook hook);

// Asks the hook when one is set: true, with its answer in result. The
// program's own message boxes call it first, so that a hook answers them as
// it answers MessageDlg.
bool AnswerByMessageDialogHook(MessageType type, const QString &text, unsigned buttons, int &result);

// The dialog that shows MessageDlg's boxes on a display; set once by the
// layer of the program's dialogs. An empty presenter restores the plain box.
// Returns the old one.
using MessageDialogPresenter = MessageDialogHook;
MessageDialogPresenter SetMessageDialogPresenter(MessageDialogPresenter presenter);

} // namespace zplatform
