// The terms dialog run for real: OK is out of reach until the agreement box
// is ticked, Esc and the close button answer Cancel, and the notice follows
// the interface language.
#include "AgreementForm.h"

#include "DarkTheme.h"
#include "DialogServices.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// sendEvent delivers at once, so the effect of the key can be checked as soon as this returns.
void press(QWidget *target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A left click as the mouse gives it: press and release over the label.
void clickLabel(QWidget *label)
{
    const QPointF at(label->width() / 2.0, label->height() / 2.0);
    // The last button argument is the state after the event: the left button is held after the
    // press, and none is after the release.
    QMouseEvent down(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(label, &up);
}

// Runs the modal dialog without a user. run() calls Execute, the hook installed in SetUp starts
// the dialog's event loop, and from inside that loop a timer calls the test's action on the open
// form. Whatever the action does to close the form decides the result that run() returns.
class AgreementFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options are global, so the theme and language are put back in TearDown for the tests
        // that follow.
        FSavedTheme = ZelmoraOptions.ZelmoraTheme;
        FSavedLanguage = ZelmoraOptions.UILanguage;
        SetModalDialogHook([this](QDialog &dialog) {
            // A timer of 0 ms fires once exec() below is running its loop, so the action meets a
            // dialog that is already shown. With the dialog as its context, the call is dropped if
            // the dialog goes first.
            QTimer::singleShot(0, &dialog, [this, &dialog] {
                if (action)
                    action(static_cast<TAgreementForm &>(dialog));
                // An action that leaves the dialog open would otherwise keep exec() from returning
                // and hang the test.
                if (dialog.isVisible())
                    dialog.done(0); // left open: not agreed
            });
            return dialog.exec();
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be gone before the fixture is.
        SetModalDialogHook({});
        ZelmoraOptions.ZelmoraTheme = FSavedTheme;
        ZelmoraOptions.UILanguage = FSavedLanguage;
    }

    // Each call builds a new form, so the box starts unticked and the current theme and language
    // options apply. The result is taken before Free, after which the form must not be used.
    int run()
    {
        TAgreementForm *form = TBaseForm::Create<TAgreementForm>();
        form->SetAgreementType(atAIAssistant);
        form->PrepareShow();
        const int result = form->Execute();
        form->Free();
        return result;
    }

    // May be empty, in which case the dialog is simply closed. Tests store lambdas that refer to
    // their own locals, so an action is only good while those are in scope.
    std::function<void(TAgreementForm &)> action;

private:
    TZelmoraTheme FSavedTheme = themeWindows;
    TLanguageID FSavedLanguage = langEnglish;
};

TEST_F(AgreementFormTest, OkCannotBeChosenByMouseOrEnterUntilTheBoxIsTicked)
{
    struct Case {
        TZelmoraTheme theme;
        TColor paleOK;
    };
    for (const Case &c : {Case{themeWindows, 0xEADD8A}, Case{themeDark, 0xB7A066}}) {
        SCOPED_TRACE(int(c.theme));
        ZelmoraOptions.ZelmoraTheme = c.theme;
        // Written by the action while the dialog runs and checked after run(). False also covers
        // an action that was never called.
        bool openAfterTries = false;
        action = [&](TAgreementForm &form) {
            EXPECT_FALSE(form.ckAgree->isChecked());
            EXPECT_FALSE(form.plOKContainer->isEnabled());
            EXPECT_EQ(ColorToRGB(ControlColor(form.plOKContainer)), c.paleOK);
            // With the box unticked, neither the click nor Enter may close the dialog;
            // openAfterTries records that.
            clickLabel(form.laOK);
            press(&form, Qt::Key_Return);
            openAfterTries = form.isVisible();
            form.ckAgree->click();
            EXPECT_TRUE(form.plOKContainer->isEnabled());
            // The colour of the enabled button is the same in both themes; only the pale one
            // differs.
            EXPECT_EQ(ColorToRGB(ControlColor(form.plOKContainer)), 0xDAAD3Au);
            form.ckAgree->click();
            EXPECT_FALSE(form.plOKContainer->isEnabled());
            EXPECT_EQ(ColorToRGB(ControlColor(form.plOKContainer)), c.paleOK);
            // The third click leaves the box ticked (on, off, on), so Enter now has to answer
            // mrOk.
            form.ckAgree->click();
            press(&form, Qt::Key_Return);
        };
        EXPECT_EQ(run(), mrOk);
        EXPECT_TRUE(openAfterTries);

        action = [&](TAgreementForm &form) {
            form.ckAgree->click();
            clickLabel(form.laOK);
        };
        EXPECT_EQ(run(), mrOk) << "a click on OK once ticked";
    }
}

TEST_F(AgreementFormTest, EscapeCancelAndTheCloseButtonAnswerCancelAtAnyTime)
{
    // Apart from the first, the ways tick the box beforehand, since an agreement already given
    // must not turn leaving the dialog into OK.
    const std::function<void(TAgreementForm &)> ways[] = {
        [](TAgreementForm &form) { press(&form, Qt::Key_Escape); },
        [](TAgreementForm &form) {
            form.ckAgree->click();
            press(&form, Qt::Key_Escape);
        },
        [](TAgreementForm &form) {
            form.ckAgree->click();
            clickLabel(form.laCancel);
        },
        [](TAgreementForm &form) {
            form.ckAgree->click();
            form.close();
        },
    };
    for (const auto &way : ways) {
        action = way;
        EXPECT_EQ(run(), mrCancel);
    }
}

TEST_F(AgreementFormTest, TheNoticeFollowsTheLanguageWhileTitleAndBoxFollowTheTexts)
{
    struct Case {
        TLanguageID language;
        const char *noticeStart;
    };
    // Only Simplified Chinese has a notice of its own here; Traditional Chinese shows the English
    // one.
    for (const Case &c : {Case{langEnglish, "Zelmora submits your inquiries"},
                          Case{langChineseSimplified, "Zelmora 会将你的查询"},
                          Case{langChineseTraditional, "Zelmora submits your inquiries"}}) {
        ZelmoraOptions.UILanguage = c.language;
        action = [&](TAgreementForm &form) {
            EXPECT_TRUE(form.reTerms->toPlainText().startsWith(QString::fromUtf8(c.noticeStart)))
                << form.reTerms->toPlainText().toStdString();
            EXPECT_TRUE(form.reTerms->isReadOnly());
            EXPECT_EQ(form.windowTitle(), Localization::rsAIAssistantDisclaimer);
            EXPECT_EQ(form.laTitle->text(), Localization::rsAIAssistantDisclaimer);
            EXPECT_EQ(form.ckAgree->text(), Localization::rsAIAssistantAgreeDisclaimer);
            // The box keeps its height and the notice fills the space above it.
            EXPECT_EQ(form.ckAgree->height(), 40);
            EXPECT_EQ(form.ckAgree->width(), form.plTermsContainer->width());
            // The bottom of the notice plus a gap of 16 has to meet the top of the box exactly.
            EXPECT_EQ(form.plTermsContainer->y() + form.plTermsContainer->height() + 16, form.ckAgree->y());
            EXPECT_LT(form.ckAgree->y() + form.ckAgree->height(), form.plOKContainer->y());
        };
        // The result does not matter here: the action closes nothing, so the hook ends the dialog.
        run();
    }
}

} // namespace
