// The message and input dialogs, answered through the modal-dialog hook the
// way a user would: keys and clicks inside the running modal loop.
#include "CopyToClipboardButton.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "MessageDialog.h"
#include "MessageDialogs.h"
#include "WDialogForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Action = std::function<void(TWDialogForm &)>;

// Sends the press to the focused widget, as the window system would, or to the dialog itself when
// nothing has the focus. sendEvent delivers directly, so the key has been handled when this
// returns.
void pressKey(TWDialogForm &dialog, int key)
{
    QWidget *target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Wraps a key press as an action that can be stored in a table of cases. The key is captured by
// value because the action runs long after this call has returned.
Action key(int k)
{
    return [k](TWDialogForm &d) { pressKey(d, k); };
}

Action closeWindow()
{
    return [](TWDialogForm &d) { d.close(); };
}

// Finds the button by its caption, so a case fails when the caption changes. Hidden buttons are
// passed over, since the dialog keeps buttons that a given box does not show.
Action click(const QString &caption)
{
    return [caption](TWDialogForm &d) {
        for (QPushButton *button : d.findChildren<QPushButton *>())
            if (button->isVisible() && button->text() == caption) {
                // Returns straight after the click, which may have ended the dialog, instead of
                // going on through the list.
                button->click();
                return;
            }
        // ADD_FAILURE does not stop the test, so the dialog is closed here to let the modal loop
        // end and the routine return.
        ADD_FAILURE() << "no visible button " << caption.toStdString();
        d.close();
    };
}

// Every dialog is run for real; the action runs once its modal loop is
// going, and a second look closes a dialog that the action left open.
class DialogFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook takes the place of the dialog's own modal run, so it has to call exec() and
        // hand back the result. That is how the routine under test gets a genuine answer.
        SetModalDialogHook([this](QDialog &dialog) {
            ++shown;
            // A cast to a reference throws if some other kind of dialog arrives, so an unexpected
            // one cannot pass unnoticed.
            auto &form = dynamic_cast<TWDialogForm &>(dialog);
            // Runs before exec(), when the dialog is not yet on screen. Checks made here must use
            // isVisibleTo(&d), because isVisible() is still false for every control.
            if (inspect)
                inspect(form);
            // A zero timer fires only once an event loop is running, so the action finds the
            // dialog open. With the dialog as context object the timer is dropped when the dialog
            // is destroyed, which keeps the captured reference valid.
            QTimer::singleShot(0, &dialog, [this, &form] {
                if (action)
                    action(form);
            });
            // Keeps a failed case from hanging the run: a dialog still open after half a second is
            // closed, and the routine returns its answer for a closed window.
            QTimer::singleShot(500, &dialog, [&form] {
                if (form.isVisible())
                    form.close();
            });
            return dialog.exec();
        });
    }
    // The hook captured this fixture and would outlive it otherwise.
    void TearDown() override { SetModalDialogHook({}); }

    // Stays in force until it is replaced, so it serves every dialog a test opens; inspect does
    // too.
    Action action;
    std::function<void(TWDialogForm &)> inspect;
    // Counts the dialogs that reached the hook. A test with several steps sets it back to zero
    // before the step it measures.
    int shown = 0;
};

// One call of a dialog routine, what the user does in it, and the number the routine must return.
struct ResultCase {
    const char *name;
    std::function<int()> routine;
    Action action;
    int expected;
};

TEST_F(DialogFormTest, KeysCloseAndButtonsGiveTheRoutinesResults)
{
    const QString msg = QStringLiteral("Save the changes to \"orders\"?");
    // The expected numbers are the routines' answers: 1 for OK, 2 for Cancel, 6 for the Yes button
    // and 7 for the No button. Save and Don't Save sit on the Yes and No buttons, so they answer 6
    // and 7, while Delete sits on OK and answers 1. The cases differ in which button is the
    // default, which Enter takes, and which one cancels, which Esc takes.
    const ResultCase cases[] = {
        {"save changes: Enter answers Save", [&] { return AskSaveChanges(msg); }, key(Qt::Key_Return), 6},
        {"save changes: Esc answers Cancel", [&] { return AskSaveChanges(msg); }, key(Qt::Key_Escape), 2},
        {"save changes: close answers Cancel", [&] { return AskSaveChanges(msg); }, closeWindow(), 2},
        {"save changes: Don't Save", [&] { return AskSaveChanges(msg); }, click(Localization::rsDontSave), 7},
        {"yes/no/cancel: No", [&] { return AskYesNoCancel(msg, "Keep", "Drop"); }, click("Drop"), 7},
        {"delete: Enter answers Cancel", [&] { return ConfirmDelete(msg); }, key(Qt::Key_Return), 2},
        {"delete: Delete", [&] { return ConfirmDelete(msg); }, click(Localization::rsDelete), 1},
        {"question: Enter answers OK", [&] { return ConfirmQuestion(msg); }, key(Qt::Key_Enter), 1},
        {"question: Esc answers Cancel", [&] { return ConfirmQuestion(msg); }, key(Qt::Key_Escape), 2},
        {"warning with default Cancel: Enter", [&] { return ConfirmWarning("T", "Go", msg, true); },
         key(Qt::Key_Return), 2},
        {"warning: Enter answers its OK", [&] { return ConfirmWarning("T", "", msg, false); }, key(Qt::Key_Return),
         1},
        {"question dialog focused on Cancel: Enter", [&] { return ShowQuestionDialog("T", msg, "A", "B", true, true, true); },
         key(Qt::Key_Return), 2},
        {"two buttons: Esc answers Cancel", [&] { return AskWithTwoButtons(msg, "A", "B", true, true); },
         key(Qt::Key_Escape), 2},
        {"Yes default, No cancels: Enter", [&] { return ShowDialogWithButtons("T", msg, "Y", "N", false, true, 32515); },
         key(Qt::Key_Return), 6},
        {"Yes default, No cancels: Esc", [&] { return ShowDialogWithButtons("T", msg, "Y", "N", false, true, 32515); },
         key(Qt::Key_Escape), 7},
        {"No default, Yes cancels: Enter", [&] { return ShowDialogWithButtons("T", msg, "Y", "N", true, false, 0); },
         key(Qt::Key_Return), 7},
        {"No default, Yes cancels: Esc", [&] { return ShowDialogWithButtons("T", msg, "Y", "N", true, false, 0); },
         key(Qt::Key_Escape), 6},
        {"without Cancel button: close", [&] { return ShowDialogWithButtons("T", msg, "Y", "N", false, true, 0); },
         closeWindow(), 2},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.name);
        shown = 0;
        action = c.action;
        EXPECT_EQ(c.routine(), c.expected);
        // Exactly one dialog: none would mean the answer came without asking, two that the user
        // was asked again.
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(DialogFormTest, InputTextGivesTheEditedTextBackEvenWhenCancelled)
{
    struct Case {
        int key;
        int expected;
    };
    // The routine's answer tells Enter from Esc, but the text comes back in both cases, so a
    // caller must look at the result before it uses the value.
    for (const Case &c : {Case{Qt::Key_Return, 1}, Case{Qt::Key_Escape, 2}}) {
        QString value = QStringLiteral("old");
        action = [&c](TWDialogForm &d) {
            d.edUserInput->setText(QStringLiteral("typed"));
            pressKey(d, c.key);
        };
        // The old text must be in the field before the user types, and the box has no Yes button.
        inspect = [](TWDialogForm &d) {
            EXPECT_TRUE(d.edUserInput->isVisibleTo(&d));
            EXPECT_EQ(d.edUserInput->text(), QStringLiteral("old"));
            EXPECT_FALSE(d.btYes->isVisibleTo(&d));
        };
        EXPECT_EQ(InputText(QStringLiteral("Rename"), QStringLiteral("New name:"), value), c.expected);
        EXPECT_EQ(value, QStringLiteral("typed"));
    }
}

TEST_F(DialogFormTest, InputTextDialogUsesItsOkCaptionAndHidesPasswords)
{
    QString value;
    QString okCaption;
    // Starts as the opposite of what the first call should give, so the check cannot pass if the
    // action never ran.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    bool editFocused = false;
    // What the test needs is copied out while the dialog is open, as its controls cannot be relied
    // on after the routine returns.
    action = [&](TWDialogForm &d) {
        okCaption = d.btOK->text();
        echo = d.edUserInput->echoMode();
        editFocused = d.focusWidget() == d.edUserInput;
        pressKey(d, Qt::Key_Escape);
    };
    InputTextDialog(QStringLiteral("Password"), QStringLiteral("Password:"), QStringLiteral("Unlock"), QChar('*'),
                    value);
    EXPECT_EQ(okCaption, QStringLiteral("Unlock"));
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_TRUE(editFocused);

    // The same action runs again and overwrites the three results. Without a password character
    // the text must be shown normally, even though the call before hid it.
    InputTextForSave(QStringLiteral("Save"), QStringLiteral("Name:"), value);
    EXPECT_EQ(okCaption, Localization::rsSave);
    EXPECT_EQ(echo, QLineEdit::Normal);
}

TEST_F(DialogFormTest, CheckBoxStateComesBackWhateverTheAnswer)
{
    for (int k : {Qt::Key_Return, Qt::Key_Escape}) {
        // Unchecked before each run, so a true afterwards can only come from the tick made in the
        // dialog, also when the user pressed Esc.
        bool checked = false;
        action = [k](TWDialogForm &d) {
            d.ckMessage->setChecked(true);
            pressKey(d, k);
        };
        const int result = AskWithCheckBox(QStringLiteral("Close all?"), QStringLiteral("Close"),
                                           QStringLiteral("Don't ask again"), checked, false);
        EXPECT_EQ(result, k == Qt::Key_Return ? 1 : 2);
        EXPECT_TRUE(checked);
    }
}

TEST_F(DialogFormTest, ValueListReturnsOneValuePerCaption)
{
    const QStringList captions = {QStringLiteral("Host"), QStringLiteral("Port")};
    // One value more than there are captions: the list comes back cut to two entries, and "extra"
    // is gone.
    QStringList values = {QStringLiteral("localhost"), QStringLiteral("5432"), QStringLiteral("extra")};
    QString focusedText;
    action = [&](TWDialogForm &d) {
        // The cast gives null when the focus is not in an edit field; focusedText then keeps its
        // old value and the comparison fails.
        if (auto *edit = qobject_cast<QLineEdit *>(d.focusWidget()))
            focusedText = edit->text();
        pressKey(d, Qt::Key_Return);
    };
    EXPECT_EQ(InputValueFromList(QStringLiteral("Server"), QString(), &captions, &values, 1), 1);
    EXPECT_EQ(values, (QStringList{QStringLiteral("localhost"), QStringLiteral("5432")}));
    // Focus index 1 counts from zero, so it means the second field, the port.
    EXPECT_EQ(focusedText, QStringLiteral("5432"));

    // A focus index past the last field focuses the first.
    EXPECT_EQ(InputValueFromList(QStringLiteral("Server"), QStringLiteral("Where?"), &captions, &values, 7), 1);
    EXPECT_EQ(focusedText, QStringLiteral("localhost"));

    // With either list missing there is nothing to ask: the routine answers Cancel, and the count
    // of zero shows that no dialog was opened.
    shown = 0;
    EXPECT_EQ(InputValueFromList(QStringLiteral("T"), QString(), nullptr, &values, 0), 2);
    EXPECT_EQ(InputValueFromList(QStringLiteral("T"), QString(), &captions, nullptr, 0), 2);
    EXPECT_EQ(shown, 0);
}

TEST_F(DialogFormTest, LongMessageWrapsAtHalfTheScreenAndWideCaptionsWidenButtons)
{
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    // A thousand characters, meant to be far wider than half the screen on one line, so the label
    // has to stop at that width and grow downward.
    const QString longText = QString(QStringLiteral("word ")).repeated(200);
    const QString wideCaption = QStringLiteral("Save a copy of everything under a new name");
    inspect = [&](TWDialogForm &d) {
        EXPECT_EQ(d.laMessage->width(), half);
        EXPECT_GT(d.laMessage->height(), 3 * d.fontMetrics().height()) << "the text wraps downward";
        // The window must have grown with the label, or the end of the message would be cut off.
        EXPECT_GE(d.ClientHeight(), d.laMessage->y() + d.laMessage->height());
        EXPECT_GT(d.btNo->width(), 75);
        // Together with the next check this keeps the row of buttons inside the window, although
        // the middle one has become wide.
        EXPECT_GE(d.btYes->x(), 0);
        EXPECT_LE(d.btCancel->x() + d.btCancel->width(), d.ClientWidth());
        // No in the middle, Yes to its left, Cancel to its right.
        EXPECT_EQ(d.btNo->x(), (d.ClientWidth() - d.btNo->width()) / 2);
        // Yes ends five pixels before No begins: with No at x 200 and Yes 75 wide, Yes stands at
        // 120.
        EXPECT_EQ(d.btYes->x() + d.btYes->width() + 5, d.btNo->x());
    };
    action = key(Qt::Key_Escape);
    // The answer is of no interest here; the checks run in inspect while the routine is under way.
    AskYesNoCancel(longText, QStringLiteral("Yes"), wideCaption);
}

TEST_F(DialogFormTest, MessageBoxesAreAnsweredByTheMessageHookWhenOneIsSet)
{
    std::vector<std::pair<zplatform::MessageType, QString>> boxes;
    // With this hook set, message boxes are answered here and never become a dialog, which is why
    // shown stays at zero below.
    zplatform::SetMessageDialogHook([&](zplatform::MessageType type, const QString &text, unsigned) {
        boxes.emplace_back(type, text);
        return int(zplatform::mrOk);
    });
    ShowErrorMessage(QStringLiteral("Access denied"));
    ShowWarningMessage(QStringLiteral("Careful"));
    ShowMessageWithIcon(QStringLiteral("Saved"), IconInformation);
    // Taken away before the ASSERT that follows. A failed ASSERT leaves the test at once, and the
    // hook would then refer to a local list that no longer exists.
    zplatform::SetMessageDialogHook({});
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].first, zplatform::MessageType::Error);
    EXPECT_EQ(boxes[1].first, zplatform::MessageType::Warning);
    EXPECT_EQ(boxes[2].second, QStringLiteral("Saved"));
    EXPECT_EQ(shown, 0);

    // Without it the dialog shows, with OK as its default and cancel button.
    bool onlyOk = false;
    inspect = [&](TWDialogForm &d) {
        // The copy button must exist but stay hidden in a plain message box, so both the pointer
        // and its visibility are checked.
        onlyOk = d.btOK->isVisibleTo(&d) && !d.btCancel->isVisibleTo(&d) && !d.btYes->isVisibleTo(&d)
                 && d.FMessageCopyButton && !d.FMessageCopyButton->isVisibleTo(&d);
        EXPECT_EQ(d.laMessage->text(), QStringLiteral("Access denied"));
    };
    action = key(Qt::Key_Escape);
    ShowErrorMessage(QStringLiteral("Access denied"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(onlyOk);
}

TEST_F(DialogFormTest, FrameworkBoxesMapOntoTheDialogs)
{
    using zplatform::ButtonCancel;
    using zplatform::ButtonNo;
    using zplatform::ButtonOK;
    using zplatform::ButtonYes;
    using zplatform::MessageType;
    struct Case {
        unsigned buttons;
        Action action;
        int expected;
    };
    // The buttons are a set of flags, and the dialog's default and cancel buttons follow from it.
    // With Yes and No alone Enter gives mrYes; once Cancel is among them Esc gives mrCancel.
    const Case cases[] = {
        {ButtonYes | ButtonNo | ButtonCancel, key(Qt::Key_Escape), mrCancel},
        {ButtonYes | ButtonNo | ButtonCancel, click(Localization::rsNo), mrNo},
        {ButtonYes | ButtonNo, key(Qt::Key_Return), mrYes},
        {ButtonOK | ButtonCancel, key(Qt::Key_Escape), mrCancel},
        {ButtonOK, key(Qt::Key_Return), mrOk},
    };
    for (const Case &c : cases) {
        action = c.action;
        EXPECT_EQ(ShowMessageDlgBox(MessageType::Confirmation, QStringLiteral("Go on?"), c.buttons), c.expected)
            << c.buttons;
    }
}

// A box belongs to the window the user works in, so that it stands above
// that window instead of behind it: the open modal window first, else the
// active window.
TEST_F(DialogFormTest, ABoxIsOwnedByTheWindowTheUserWorksIn)
{
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Workspace"));
    owner.show();
    owner.activateWindow();
    // The window system activates a window some time after the request. Until then the application
    // has no active window to own the box, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QWidget *parent = nullptr;
    // The owner is read while the dialog exists. Later it is only compared, not used.
    inspect = [&](TWDialogForm &d) { parent = d.parentWidget(); };
    action = key(Qt::Key_Escape);
    ShowErrorMessage(QStringLiteral("The workspace is closing."));
    EXPECT_EQ(parent, &owner);

    // A modal window open over it owns the box instead.
    QDialog modal(&owner);
    // Emptied so that the owner found for the first box cannot satisfy the second check.
    parent = nullptr;
    // Fires once modal.exec() below is running, so the question opens in a loop nested in that of
    // the modal window. When it has been answered, reject() ends the outer loop and the test goes
    // on.
    QTimer::singleShot(0, &modal, [&] {
        ConfirmQuestion(QStringLiteral("Go on?"));
        modal.reject();
    });
    modal.exec();
    EXPECT_EQ(parent, &modal);
    // Two boxes only: the modal window is run directly by the test and does not pass through the
    // hook.
    EXPECT_EQ(shown, 2);
}

// Every box has a title: one given none takes its icon's, and a routine's
// own title stands.
TEST_F(DialogFormTest, EveryBoxHasATitle)
{
    using zplatform::MessageType;
    const QString msg = QStringLiteral("Cannot modify a read-only dataset");
    QString none;
    // Each entry runs one routine and gives the title its window must have. Boxes with an icon
    // take the title from it, those without one show the program's name, and the last entry checks
    // that a title given by the routine is not replaced.
    const struct {
        const char *name;
        std::function<void()> routine;
        QString title;
    } cases[] = {
        {"error", [&] { ShowErrorMessage(msg); }, QStringLiteral("Error")},
        {"warning", [&] { ShowWarningMessage(msg); }, QStringLiteral("Warning")},
        {"information", [&] { ShowMessageWithIcon(msg, IconInformation); }, QStringLiteral("Information")},
        {"question", [&] { ConfirmQuestion(msg); }, QStringLiteral("Confirm")},
        {"message without icon", [&] { ShowMessageWithIcon(msg, 0); }, QStringLiteral("Zelmora BI")},
        {"link without title", [&] { ShowMessageWithLink(none, msg, QStringLiteral("More"), none, IconError); },
         QStringLiteral("Error")},
        {"buttons without title", [&] { ShowDialogWithButtons(none, msg, "Y", "N", false, true, IconWarning); },
         QStringLiteral("Warning")},
        {"question dialog without title", [&] { ShowQuestionDialog(none, msg, "A", "B", true, true, false); },
         QStringLiteral("Confirm")},
        {"confirm without title", [&] { ShowConfirmDialog(msg, nullptr, none, none, false, IconError, false); },
         QStringLiteral("Error")},
        {"input without title", [&] { InputText(none, msg, none); }, QStringLiteral("Zelmora BI")},
        {"framework error", [&] { ShowMessageDlgBox(MessageType::Error, msg, zplatform::ButtonOK); },
         QStringLiteral("Error")},
        {"framework warning question",
         [&] { ShowMessageDlgBox(MessageType::Warning, msg, zplatform::ButtonYes | zplatform::ButtonNo); },
         QStringLiteral("Warning")},
        {"framework information with Cancel",
         [&] { ShowMessageDlgBox(MessageType::Information, msg, zplatform::ButtonOK | zplatform::ButtonCancel); },
         QStringLiteral("Information")},
        {"own title", [&] { ConfirmWarning(QStringLiteral("Confirm Discard"), none, msg, false); },
         QStringLiteral("Confirm Discard")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString title;
        // The title is read in the hook, since the routine returns only after its dialog has
        // closed.
        inspect = [&](TWDialogForm &d) { title = d.windowTitle(); };
        action = key(Qt::Key_Escape);
        // Set to zero for each entry, so that a routine which opens no dialog is reported as such
        // and not just as a wrong title.
        shown = 0;
        c.routine();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(title, c.title);
    }
}

TEST(DialogLinks, OnlyWebAndMailAddressesAreSafe)
{
    struct Case {
        const char *address;
        bool safe;
    };
    // The cases fix the rule's edges: the scheme is compared without regard to case, a web address
    // needs a host, and a mail address must not be a path. Other schemes, plain words and empty
    // text are refused.
    for (const Case &c : {Case{"https://example.org/help?a=1&b=2", true}, Case{"HTTP://example.org/", true},
                          Case{"mailto:someone@example.org", true}, Case{"http:///nohost", false},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"mailto:/etc/passwd", false}, Case{"not a link", false}, Case{"", false}})
        EXPECT_EQ(TWDialogForm::IsSafeLink(QString::fromLatin1(c.address)), c.safe) << c.address;
}

// Records the addresses the desktop would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // QDesktopServices calls the handler by its name, "open", so it has to be a slot known to the
    // meta-object system. That is why this class needs Q_OBJECT and the file includes its moc
    // output at the end.
    void open(const QUrl &url) { opened << url.toString(); }
};

TEST_F(DialogFormTest, TheLinkOpensTheGivenAddressAndKeepsTheDialogOpen)
{
    UrlRecorder recorder;
    // The file scheme is handled too, so that a file address the dialog wrongly passed on would be
    // recorded here instead of being opened on the desktop.
    for (const char *scheme : {"https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    for (const char *address : {"https://example.org/download", "file:///tmp/x"}) {
        bool stillOpen = false;
        action = [&](TWDialogForm &d) {
            // The label is found by its object name, which the dialog must keep for this test to
            // work.
            auto *link = d.findChild<QLabel *>(QStringLiteral("link"));
            ASSERT_NE(link, nullptr);
            // The signal carries another address than the one given to the routine. The recorder
            // must still see the routine's own, so the text of the label has no say in what is
            // opened.
            emit link->linkActivated(QStringLiteral("https://elsewhere.example/"));
            // Following a link is not an answer: the dialog has to stay until the key press on the
            // next line closes it.
            stillOpen = d.isVisible();
            pressKey(d, Qt::Key_Escape);
        };
        ShowMessageWithLink(QStringLiteral("Update"), QStringLiteral("A newer version is out."),
                            QStringLiteral("Download"), QString::fromLatin1(address), IconInformation);
        EXPECT_TRUE(stillOpen);
    }
    // One entry for two dialogs: the web address was opened, the file address was not.
    EXPECT_EQ(recorder.opened, QStringList{QStringLiteral("https://example.org/download")});
    // The recorder is a local object, so the handlers are removed before it is destroyed.
    for (const char *scheme : {"https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace

TEST_F(DialogFormTest, TheMessageStandsOnTheWindowsOwnColourInBothThemes)
{
    // The theme is a global option; it is put back at the end, or later tests would run in the
    // last theme tried here.
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    const struct {
        TZelmoraTheme theme;
        TColor background, text;
    } cases[] = {{themeDark, DarkWindowColor, DarkTextColor},
                 {themeWindows, ColorToRGB(clBtnFace), ColorToRGB(clWindowText)}};
    for (const auto &c : cases) {
        // Set before the box is opened, so that the dialog is built under the theme being checked.
        ZelmoraOptions.ZelmoraTheme = c.theme;
        TColor background = 0, text = 0;
        // The colours are read in the action and not in inspect, so the label is checked as it is
        // on screen, with the theme applied.
        action = [&](TWDialogForm &d) {
            background = ControlColor(d.laMessage);
            text = ControlFontColor(d.laMessage);
            pressKey(d, Qt::Key_Return);
        };
        ShowWarningMessage(QStringLiteral("Please sign out first."));
        EXPECT_EQ(background, c.background) << int(c.theme);
        EXPECT_EQ(text, c.text) << int(c.theme);
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

#include "DialogFormTest.moc"
