// The dialog of a core-library question: the row of answer buttons (75 wide
// at least, 8 apart, centred under a wider message), the check box whose
// state travels with the chosen answer, the icon by the question's kind, the
// link, and a dialog that cannot be closed before it is answered unless it
// has no answer to give.
#include "CustomWDialogForm.h"

#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "WDialogAdvOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes a recognisable pointer from a number. It is only compared, and must not be dereferenced.
void *handle(quintptr n) { return reinterpret_cast<void *>(n); }

// Lets unique_ptr release a dialog through Free() instead of delete, also when a failed ASSERT
// leaves the test early.
struct FreeDialog {
    void operator()(TCustomWDialogForm *d) const { d->Free(); }
};
using Dialog = std::unique_ptr<TCustomWDialogForm, FreeDialog>;

Dialog make() { return Dialog(TBaseForm::Create<TCustomWDialogForm>()); }

// The flat collection of answer buttons: caption and default flag each.
std::unique_ptr<TWDialogAdvOptions> answers(std::initializer_list<std::pair<QString, bool>> buttons)
{
    auto options = std::make_unique<TWDialogAdvOptions>();
    for (const auto &[caption, isDefault] : buttons)
        options->Add(caption, TWDialogAdvControlClass::Button, isDefault);
    return options;
}

TEST(CustomWDialogFormTest, ThreeShortAnswersAre75Wide8ApartAndCentred)
{
    Dialog d = make();
    // Three buttons and two gaps take 3 x 75 + 2 x 8 = 241 pixels. The message of 200 letters is
    // wider than that, so the dialog's width follows the message and the row has to be centred.
    d->SetupControls(QStringLiteral("Title"), QString(200, QLatin1Char('m')), QString(), false, 32516,
                     *answers({{QStringLiteral("A"), false}, {QStringLiteral("B"), true}, {QStringLiteral("C"), false}}));
    const QList<QPushButton *> buttons = d->Buttons();
    ASSERT_EQ(buttons.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->width(), 75);
        // Results count from 1 in the order of the answers, so A gives 1 and C gives 3.
        EXPECT_EQ(TWDialogForm::ButtonModalResult(buttons[i]), i + 1);
        if (i > 0)
            EXPECT_EQ(buttons[i]->x(), buttons[i - 1]->x() + 75 + 8);
    }
    // The row sits in the middle of the wider dialog.
    const int leftGap = buttons.first()->x();
    const int rightGap = d->ClientWidth() - (buttons.last()->x() + buttons.last()->width());
    // The two gaps may differ by a few pixels, so the middle is checked with some tolerance.
    EXPECT_LE(std::abs(leftGap - rightGap), 9) << leftGap << " " << rightGap;
    EXPECT_GT(leftGap, 25);
    EXPECT_EQ(d->DefaultButton(), buttons[1]);
    // With several answers the last one is the cancel button, even though B is the default.
    EXPECT_TRUE(TWDialogForm::IsCancelButton(buttons.last()));
    EXPECT_EQ(buttons.first()->y(), d->ClientHeight() - buttons.first()->height() - 16);
}

TEST(CustomWDialogFormTest, OneAnswerIsNoCancelButtonAndTheDialogWaitsForIt)
{
    Dialog d = make();
    // The only answer has an action, and closing without a click would leave it without a
    // decision.
    d->ButtonActionPointers << handle(1);
    d->SetupControls(QStringLiteral("T"), QStringLiteral("Go on?"), QString(), false, 32514,
                     *answers({{QStringLiteral("A longer answer than seventy-five pixels"), true}}));
    ASSERT_EQ(d->Buttons().size(), 1);
    QPushButton *only = d->Buttons().first();
    EXPECT_FALSE(TWDialogForm::IsCancelButton(only));
    EXPECT_GE(only->x(), 25);
    EXPECT_GT(only->width(), 75);
    // The short question does not set the width here: the button grows beyond 75 with its caption,
    // and the dialog grows to keep 25 pixels on either side of it.
    EXPECT_GE(d->ClientWidth(), only->x() + only->width() + 25);
    d->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape and close() are two separate ways out, and both must leave the dialog visible.
    QApplication::sendEvent(d.get(), &escape);
    EXPECT_TRUE(d->isVisible());
    d->close();
    EXPECT_TRUE(d->isVisible()) << "no closing before an answer";
    // The owner's own way to take the dialog down, which works without an answer.
    d->CloseByOwner();
    EXPECT_FALSE(d->isVisible());
}

TEST(CustomWDialogFormTest, TheCheckBoxStateTravelsWithTheClickedAnswer)
{
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        Dialog d = make();
        QList<std::pair<void *, bool>> ran;
        d->RunAction = [&](void *action, bool state) { ran.append({action, state}); };
        // Actions belong to the answers by position: handle(11) to Yes and handle(12) to No.
        d->ButtonActionPointers = {handle(11), handle(12)};
        d->SetupControls(QStringLiteral("T"), QStringLiteral("Replace?"), QStringLiteral("Don't ask again"), true,
                         32514, *answers({{QStringLiteral("Yes"), true}, {QStringLiteral("No"), false}}));
        EXPECT_TRUE(d->ckMessage->isChecked()) << "starts with the default";
        EXPECT_EQ(d->ckMessage->text(), QStringLiteral("Don't ask again"));
        EXPECT_EQ(d->ckMessage->y(), d->laMessage->y() + d->laMessage->height() + 8);
        // The box starts checked, so the round with false shows that the state at the click is
        // handed over and not the default.
        d->ckMessage->setChecked(checked);
        // exec() blocks until an answer is given, so the click is queued first and runs inside its
        // event loop.
        QTimer::singleShot(0, d.get(), [&] { d->Buttons().at(1)->click(); });
        EXPECT_EQ(d->exec(), 2);
        ASSERT_EQ(ran.size(), 1);
        EXPECT_EQ(ran.first().first, handle(12));
        EXPECT_EQ(ran.first().second, checked);
    }
}

TEST(CustomWDialogFormTest, AButtonWithoutActionRunsNothingAndADialogWithoutButtonsCanClose)
{
    Dialog d = make();
    bool ran = false;
    // RunAction is set but no action pointers are, so the click finds nothing to run; it still
    // ends the dialog with result 1.
    d->RunAction = [&](void *, bool) { ran = true; };
    d->SetupControls(QStringLiteral("T"), QStringLiteral("M"), QString(), false, 32516,
                     *answers({{QStringLiteral("Close"), false}}));
    QTimer::singleShot(0, d.get(), [&] { d->Buttons().first()->click(); });
    EXPECT_EQ(d->exec(), 1);
    EXPECT_FALSE(ran);

    const int withButtons = d->ClientHeight();
    // The same dialog is set up a second time, so the button of the first setup must be gone as
    // well.
    d->SetupControls(QStringLiteral("T"), QStringLiteral("M"), QString(), false, 32516, *answers({}));
    EXPECT_TRUE(d->Buttons().isEmpty());
    EXPECT_TRUE(d->CanCloseNow());
    // Without a row the dialog is lower by the height of a button, but not below 100 less that
    // height. With a button 25 high, 140 becomes 115, while 90 becomes 75 and not 65.
    EXPECT_EQ(d->ClientHeight(), std::max(withButtons - d->btOK->height(), 100 - d->btOK->height()));
}

TEST(CustomWDialogFormTest, TheIconFollowsTheKindAndOnlyASafeLinkIsShown)
{
    // Types 3, 6 and 7 each have an icon of their own; 0 and 2 show that other types share 32516.
    const std::pair<qint32, int> icons[] = {{3, 32514}, {6, 32515}, {7, 32513}, {0, 32516}, {2, 32516}};
    for (const auto &[type, icon] : icons)
        EXPECT_EQ(TCustomWDialogForm::IconForResponseType(type), icon) << type;

    Dialog d = make();
    d->SetupControls(QStringLiteral("T"), QStringLiteral("M"), QString(), false, 32516, *answers({{QStringLiteral("OK"), true}}),
                     QStringLiteral("https://example.org/help"));
    ASSERT_NE(d->LinkLabel(), nullptr);
    EXPECT_EQ(d->FURL, QStringLiteral("https://example.org/help"));
    // The second setup must also remove the link label of the first, since a file address gets
    // none.
    d->SetupControls(QStringLiteral("T"), QStringLiteral("M"), QString(), false, 32516, *answers({{QStringLiteral("OK"), true}}),
                     QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(d->LinkLabel(), nullptr);
}

} // namespace
