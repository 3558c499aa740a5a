// TCustomWDialogForm: the dialog in which the workspace window asks the
// user a question of the core library (a UI response): a message, an icon
// by the question's kind, an optional check box (such as "Don't ask again"),
// an optional link and one button per answer. A click hands the answer's
// action and the check box's state to RunAction (the window runs it on a
// thread-centre thread) and ends the dialog with the button's modal result
// (its position + 1).
//
// Until a button is clicked the dialog refuses to close, so that every
// question gets an answer; a dialog set up without buttons can always be
// closed, so that it never stays on the screen for good. Main thread only.
#pragma once

#include "WDialogForm.h"

#include <functional>

class QLabel;
class TWDialogAdvOptions;

class TCustomWDialogForm : public TWDialogForm
{
    Q_OBJECT

public:
    explicit TCustomWDialogForm(QWidget *AOwner = nullptr);

    // The core library's action of each button, in button order; filled
    // before SetupControls. A button past the end runs nothing.
    QList<void *> ButtonActionPointers;
    std::function<void(void *action, bool checked)> RunAction;

    // Lays the dialog out; may be called again (the old buttons go). Each
    // option of the flat collection ButtonOptions is one button, in order:
    // its caption, and its Default flag makes it the default button.
    void SetupControls(const QString &title, const QString &msg, const QString &checkBoxMsg, bool checkBoxDefault,
                       int iconId, const TWDialogAdvOptions &ButtonOptions, const QString &url = QString());

    // The stock icon of a question's kind: question, warning, error or
    // information.
    static int IconForResponseType(qint32 type);

    // The owner takes the question away (answered elsewhere or replaced).
    void CloseByOwner();

    QList<QPushButton *> Buttons() const { return FButtons; }
    QPushButton *DefaultButton() const { return FDefaultButton; }
    QLabel *LinkLabel() const { return FLinkLabel; }
    bool CanCloseNow() const { return FCanClose; }

protected:
    void FormCloseQuery(bool &CanClose) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void ButtonClick(QPushButton *button);

    bool FCanClose = false;
    QList<QPushButton *> FButtons;
    QPushButton *FDefaultButton = nullptr;
    QLabel *FLinkLabel = nullptr;
};
