// The option tree of the confirmation dialog, run for real through the
// modal-dialog hook: each test looks at the dialog and acts inside its
// modal loop, then reads what the tree kept.
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "DialogServices.h"
#include "MessageDialog.h"
#include "MessageDialogs.h"
#include "WDialogAdvOptions.h"
#include "WDialogForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TreeAction = std::function<void(TWDialogForm &)>;

// Control is the widget the dialog built for the option. Check boxes and radio buttons both derive
// from QAbstractButton, so one helper serves both, while a QGroupBox does not and would give null
// here. The tests call it only from inside an action, when the dialog is already up.
QAbstractButton *box(const TWDialogAdvOption *option)
{
    return qobject_cast<QAbstractButton *>(option->Control);
}

// Each test fills in the action, then calls confirm(), which blocks in the modal loop until the
// dialog closes. Checks on live widgets therefore belong in the action, and checks on Result
// belong after confirm() returns.
class DialogOptionTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModalDialogHook([this](QDialog &dialog) {
            // A cast to a reference throws std::bad_cast on a mismatch, so a dialog of another
            // type fails the test at once instead of being driven wrongly.
            auto &form = dynamic_cast<TWDialogForm &>(dialog);
            // The zero timer can fire only once exec() below runs its event loop, so the action
            // sees a dialog that is already modal. With the dialog as context object, the call is
            // dropped if the dialog is destroyed first.
            QTimer::singleShot(0, &dialog, [this, &form] {
                if (action)
                    action(form);
                // An action that leaves the dialog open, or whose click on OK had no effect
                // because the button was disabled, would otherwise block exec() forever. Closing
                // with mrCancel also gives such a test a result it can tell from mrOk.
                if (form.isVisible())
                    form.done(zplatform::mrCancel);
            });
            return dialog.exec();
        });
    }
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { SetModalDialogHook({}); }

    // Returns the modal result. With showAdvanced false the options are visible from the start;
    // with true they stay hidden until the advanced button is pressed.
    int confirm(TWDialogAdvOptions &options, bool showAdvanced = false)
    {
        return ShowConfirmDialog(QStringLiteral("Apply the changes?"), &options, QStringLiteral("Confirm"),
                                 QString(), showAdvanced, IconQuestion, false);
    }

    TreeAction action;
};

// The group has no caption of its own and "Views" starts ticked. Clicking "Tables" clears and
// disables the other two; clicking it again enables them but does not tick "Views" again.
// "Indexes" is ticked last, so the stored results are false, false, true.
TEST_F(DialogOptionTreeTest, TickingOneBoxOfAGroupClearsAndDisablesTheOthersUntilItIsClearedAgain)
{
    TWDialogAdvOptions options;
    TWDialogAdvOption *group = options.Add();
    TWDialogAdvOption *a = group->Options().Add(QStringLiteral("Tables"), false);
    TWDialogAdvOption *b = group->Options().Add(QStringLiteral("Views"), true);
    TWDialogAdvOption *c = group->Options().Add(QStringLiteral("Indexes"), false);
    int bClicks = 0;
    action = [&](TWDialogForm &d) {
        // Children of a top-level grouping item start enabled.
        EXPECT_TRUE(box(a)->isEnabled() && box(b)->isEnabled() && box(c)->isEnabled());
        // QAbstractButton emits clicked for a user click or click(), not for setChecked(). A count
        // of zero thus shows that the sibling was cleared without a simulated click.
        QObject::connect(box(b), &QAbstractButton::clicked, [&] { ++bClicks; });
        box(a)->click();
        EXPECT_FALSE(box(b)->isEnabled());
        EXPECT_FALSE(box(b)->isChecked());
        EXPECT_FALSE(box(c)->isEnabled());
        box(a)->click();
        EXPECT_TRUE(box(b)->isEnabled());
        EXPECT_TRUE(box(c)->isEnabled());
        box(c)->click();
        d.btOK->click();
    };
    EXPECT_EQ(confirm(options), zplatform::mrOk);
    EXPECT_EQ(bClicks, 0) << "a cleared sibling runs no click handler";
    EXPECT_FALSE(a->Result);
    EXPECT_FALSE(b->Result);
    EXPECT_TRUE(c->Result);
}

// Unlike the children of a grouping item, the child starts disabled although its parent is ticked:
// the state is worked out only when the parent is clicked. Two clicks on the parent leave it
// ticked and the child enabled but cleared, so one more click on the child ticks it and frees the
// grandchild.
TEST_F(DialogOptionTreeTest, ChildrenOfACheckBoxStartDisabledAndThenFollowIt)
{
    TWDialogAdvOptions options;
    TWDialogAdvOption *parent = options.Add(QStringLiteral("Export data"), true);
    TWDialogAdvOption *child = parent->Options().Add(QStringLiteral("With headers"), true);
    TWDialogAdvOption *grandChild = child->Options().Add(QStringLiteral("Quoted"), false);
    action = [&](TWDialogForm &d) {
        EXPECT_TRUE(box(parent)->isEnabled());
        EXPECT_FALSE(box(child)->isEnabled());
        EXPECT_FALSE(box(grandChild)->isEnabled());
        // Children are indented to the right of their parent.
        EXPECT_GT(box(child)->x(), box(parent)->x());
        box(parent)->click(); // cleared: the ticked child is cleared too
        EXPECT_FALSE(box(child)->isEnabled());
        EXPECT_FALSE(box(child)->isChecked());
        box(parent)->click();
        EXPECT_TRUE(box(child)->isEnabled());
        EXPECT_FALSE(box(grandChild)->isEnabled()) << "follows its own parent, which is clear";
        box(child)->click();
        EXPECT_TRUE(box(grandChild)->isEnabled());
        d.btOK->click();
    };
    EXPECT_EQ(confirm(options), zplatform::mrOk);
    EXPECT_TRUE(parent->Result);
    EXPECT_TRUE(child->Result);
    EXPECT_FALSE(grandChild->Result);
}

// Two dialogs are run on the same options: the first tries to confirm by keyboard without the
// tick, the second toggles the tick and then confirms.
TEST_F(DialogOptionTreeTest, AConfirmationTextKeepsOkDisabledAndEnterFromConfirmingUntilItIsTicked)
{
    TWDialogAdvOptions options;
    options.ConfirmCaption = QStringLiteral("I understand that this cannot be undone.");
    action = [&](TWDialogForm &d) {
        EXPECT_TRUE(d.ckMessage->isVisible());
        EXPECT_FALSE(d.btOK->isEnabled());
        EXPECT_LT(d.ckMessage->y() + d.ckMessage->height(), d.btOK->y());
        d.ckMessage->setFocus();
        // A key press that the check box does not accept travels on to its parents, where a
        // QDialog would press its default button. Sending it to the focused box takes the same
        // route as a real Enter key.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d.ckMessage, &enter);
    };
    // Had Enter confirmed, the result would be mrOk. The dialog stays open instead, and the hook
    // closes it with mrCancel.
    EXPECT_NE(confirm(options), zplatform::mrOk);

    action = [&](TWDialogForm &d) {
        d.ckMessage->click();
        EXPECT_TRUE(d.btOK->isEnabled());
        d.ckMessage->click();
        EXPECT_FALSE(d.btOK->isEnabled());
        d.ckMessage->click();
        d.btOK->click();
    };
    EXPECT_EQ(confirm(options), zplatform::mrOk);
}

TEST_F(DialogOptionTreeTest, ASingleOptionIsShown)
{
    TWDialogAdvOptions options;
    TWDialogAdvOption *only = options.Add(QStringLiteral("Remember my choice"), false);
    action = [&](TWDialogForm &d) {
        EXPECT_TRUE(d.gbAdvanced->isVisible());
        // The box must fit inside the block, so that a lone option is not cut off at the bottom.
        EXPECT_GE(d.gbAdvanced->height(), box(only)->y() + box(only)->height());
        EXPECT_TRUE(box(only)->isVisible());
        EXPECT_GE(d.btOK->y(), d.gbAdvanced->y() + d.gbAdvanced->height());
    };
    confirm(options);
}

// Both options start clear and both are ticked in the dialog, so Result differs from its starting
// value only if the dialog wrote it back.
TEST_F(DialogOptionTreeTest, CancelStoresNothingWhileOkStoresEveryBoxAndRadioButton)
{
    struct Case {
        const char *name;
        bool pressOk;
        bool expectedResult;
    };
    for (const Case &c : {Case{"cancel", false, false}, Case{"ok", true, true}}) {
        TWDialogAdvOptions options;
        TWDialogAdvOption *check = options.Add(QStringLiteral("Overwrite"), false);
        TWDialogAdvOption *radio = options.Add(QStringLiteral("Keep both"), TWDialogAdvControlClass::RadioButton,
                                               false);
        // The action refers to variables of this loop pass. That holds because confirm() runs it
        // before the pass ends, and the next pass replaces it.
        action = [&](TWDialogForm &d) {
            box(check)->click();
            box(radio)->click();
            (c.pressOk ? d.btOK : d.btCancel)->click();
        };
        confirm(options);
        EXPECT_EQ(check->Result, c.expectedResult) << c.name;
        EXPECT_EQ(radio->Result, c.expectedResult) << c.name;
    }
}

// "First" is at the top level and "Second" inside the frame, yet ticking "Second" clears "First".
// Qt's automatic exclusion covers only buttons with the same parent, so this needs a group
// spanning the whole tree. The check boxes X and Y still exclude each other within the frame.
TEST_F(DialogOptionTreeTest, RadioButtonsShareOneGroupAndGroupBoxChildrenExcludeEachOther)
{
    TWDialogAdvOptions options;
    TWDialogAdvOption *first = options.Add(QStringLiteral("First"), TWDialogAdvControlClass::RadioButton, true);
    TWDialogAdvOption *frame = options.Add(QStringLiteral("Targets"), TWDialogAdvControlClass::GroupBox, false);
    TWDialogAdvOption *second = frame->Options().Add(QStringLiteral("Second"),
                                                     TWDialogAdvControlClass::RadioButton, false);
    TWDialogAdvOption *x = frame->Options().Add(QStringLiteral("X"), false);
    TWDialogAdvOption *y = frame->Options().Add(QStringLiteral("Y"), false);
    action = [&](TWDialogForm &d) {
        EXPECT_TRUE(box(second)->isEnabled());
        // Read through Control directly, since box() gives null for a group box.
        EXPECT_GT(frame->Control->height(), 0);
        box(second)->click();
        EXPECT_FALSE(box(first)->isChecked());
        box(x)->click();
        EXPECT_FALSE(box(y)->isEnabled());
        d.btOK->click();
    };
    confirm(options);
    EXPECT_FALSE(first->Result);
    EXPECT_TRUE(second->Result);
    EXPECT_TRUE(x->Result);
}

TEST_F(DialogOptionTreeTest, TheAdvancedButtonShowsTheBlockOnceAndGrowsTheDialog)
{
    TWDialogAdvOptions options;
    options.Add(QStringLiteral("Also delete the data files"), false);
    options.Add(QStringLiteral("Keep a backup"), true);
    action = [&](TWDialogForm &d) {
        EXPECT_FALSE(d.gbAdvanced->isVisible());
        // Both positions are taken before the click, because the checks below compare the growth
        // and not absolute sizes.
        const int height = d.height();
        const int okTop = d.btOK->y();
        d.btAdvanced->click();
        EXPECT_TRUE(d.gbAdvanced->isVisible());
        // The block can be opened only once; the button cannot fold it away again.
        EXPECT_FALSE(d.btAdvanced->isEnabled());
        // The dialog grows by the block plus a gap of 8. With a block 60 high, both the dialog's
        // height and the top of the OK button go up by 68.
        EXPECT_EQ(d.height(), height + d.gbAdvanced->height() + 8);
        EXPECT_EQ(d.btOK->y() - okTop, d.gbAdvanced->height() + 8);
        EXPECT_EQ(d.btCancel->y(), d.btOK->y());
    };
    confirm(options, true);
}

} // namespace
