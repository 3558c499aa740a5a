// TWDialogForm: the program's one message, question and input dialog. The
// routines of MessageDialogs.h make a fresh one for each question, arrange
// it for their purpose, run it modally and free it; nothing is kept.
//
// The dialog has no layout: every control sits where a routine puts it, in
// 96-DPI units. A button ends the dialog with its modal result (OK 1,
// Cancel 2, Yes 6, No 7); closing the window gives 2. Keys: Enter presses
// the focused button, or the default button when the focus is on another
// kind of control; Esc presses the first visible, enabled button that
// carries the cancel mark; hidden and disabled buttons do not react.
#pragma once

#include "BaseForm.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class TButton;
class TCheckBox;
class TCopyToClipboardButton;
class TEdit;
class TGroupBox;
class TLabel;
class TWDialogAdvOption;
class TWDialogAdvOptions;

class TWDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TWDialogForm(QWidget *AOwner = nullptr);

    // The components, in the order the keys meet them.
    QLabel *Image1 = nullptr;
    TLabel *laMessage = nullptr;
    TButton *btOK = nullptr;
    TButton *btCancel = nullptr;
    TButton *btYes = nullptr;
    TButton *btNo = nullptr;
    TEdit *edUserInput = nullptr;
    TCheckBox *ckMessage = nullptr;
    TButton *btAdvanced = nullptr;
    TGroupBox *gbAdvanced = nullptr;

    // Target of the link line.
    QString FURL;
    // The copy button over the message; nil unless a plain message box made
    // it.
    TCopyToClipboardButton *FMessageCopyButton = nullptr;

    // The client area's size.
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientWidth(int AValue) { resize(AValue, height()); }
    void SetClientHeight(int AValue) { resize(width(), AValue); }

    // The result a button ends the dialog with.
    static void SetButtonModalResult(QPushButton *AButton, int AResult);
    static int ButtonModalResult(const QPushButton *AButton);

    // The control that takes the focus when the dialog is shown; without
    // one, the first control in tab order that can take it.
    QWidget *ActiveControl() const { return FActiveControl; }
    void SetActiveControl(QWidget *AControl);

    // Moves the dialog to the centre of the primary screen.
    void CenterOnScreen();

    // The link line's click: opens FURL when it is a web or mail address.
    void laURLClick();
    // The copy button follows the mouse over the message.
    void laMessageCopyMouseEnter();
    void laMessageCopyMouseLeave();

    // The confirmation box of an option tree: shown above the buttons, OK
    // enabled only while it is ticked.
    void SetUpConfirmation(const QString &ACaption);
    void ckMessageClick();
    // Lays the option tree out in gbAdvanced; shown at once unless the
    // Advanced button is there to show it.
    void BuildAdvancedBlock(TWDialogAdvOptions &AOptions, bool AShowAdvanced);
    // Shows the advanced block below the message and disables Advanced.
    void btAdvancedClick();
    // Every check box and radio button of the block gives its state to its
    // option.
    void StoreOptionResults();
    // The option a control of the block was made for.
    TWDialogAdvOption *OptionOf(const QWidget *AControl) const { return FOptionOfControl.value(AControl); }

    // Whether an address may be opened from a dialog: an http or https
    // address with a host, or a mailto address.
    static bool IsSafeLink(const QString &AAddress);

protected:
    void FormCreate() override;
    void DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    int BuildOptionControls(TWDialogAdvOptions &AOptions, int ATop, int ALeft);
    int SetUpOptionControl(QWidget *AControl, int ATop);
    void MutualExclusiveControlChange(QAbstractButton *AControl);
    void ParentControlChange(QAbstractButton *AControl);

    QPointer<QWidget> FActiveControl;
    QHash<const QWidget *, TWDialogAdvOption *> FOptionOfControl;
};
