// The welcome wizard: its way through the steps, the usage-data countdown,
// what it stores, the theme choice, and when it is shown at all.
#include "WhatsNew.h"

#include "../common/MakerAddressSetting.h"

#include "ChartsWorkspaceDesignForm.h"
#include "DarkThemeInputControls.h"
#include "DialogServices.h"
#include "MessageDialog.h"
#include "PlotforgeMainForm.h"
#include "SettingsStore.h"
#include "StartScreenFrame.h"
#include "StartScreenWorkspaceHost.h"
#include "ZelmoraSyncActivityLog.h"
#include "ZelmoraOptions.h"
#include "libpell.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

// Each test runs with its own settings directory and known options: sharing off, Windows theme.
// Tests reach the wizard through open() or, for the modal path, through ShowWhatsNew and the
// dialog hook, and read the stored result with value(). TearDown frees the wizard and puts the
// options, the hook and the environment back.
class WhatsNewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        savedSettingsDir = qgetenv("ZELMORA_SETTINGS_DIR");
        // The redirect must come before a test touches SettingsKey, so that value(), write() and
        // the wizard work in the temporary directory.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        savedOptions = ZelmoraOptions;
        // Sharing has to start off, because a user who already shares skips the usage-data step
        // and two GoNextStep() calls would then end on wsFinish.
        ZelmoraOptions.ShareUsageData = false;
        ZelmoraOptions.ZelmoraTheme = themeWindows;
    }
    void TearDown() override
    {
        // A test that frees the wizard itself must set the pointer to null, or it would be freed
        // twice here.
        if (wizard)
            wizard->Free();
        ZelmoraOptions = savedOptions;
        // The hooks capture locals of a test by reference. Clearing the hook here also covers a
        // test that an ASSERT ended early.
        SetModalDialogHook({});
        qputenv("ZELMORA_SETTINGS_DIR", savedSettingsDir);
    }

    // Shows the wizard without a modal loop, so the test goes on and drives it step by step. The
    // pointer is overwritten by a second call, so free the earlier wizard first.
    TWhatsNew &open()
    {
        wizard = TBaseForm::Create<TWhatsNew>(nullptr);
        wizard->PrepareShow();
        wizard->show();
        return *wizard;
    }
    // An absent key and an absent value both give nullopt. That lets a test tell "nothing stored"
    // from a stored 0.
    std::optional<quint32> value(const QString &name)
    {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath)))
            return std::nullopt;
        return key.readDWord(name);
    }
    // A failed ASSERT leaves this helper only. The test is marked as failed, but its caller runs
    // on.
    void write(const QString &name, quint32 v)
    {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true));
        ASSERT_TRUE(key.writeDWord(name, v));
    }
    // The mouse goes to the label inside the button, where a user's pointer would hit, so the way
    // from label to button is tested too. The container must hold a QLabel.
    static void click(QWidget *container)
    {
        QLabel *label = container->findChild<QLabel *>();
        QTest::mouseClick(label, Qt::LeftButton);
    }

    QTemporaryDir settings;
    QByteArray savedSettingsDir;
    TZelmoraOptions savedOptions;
    TWhatsNew *wizard = nullptr;
};

// The timer's slot is called by hand in these tests, so no test waits three real seconds for the
// countdown.
TEST_F(WhatsNewTest, UsageDataStepWaitsThreeSecondsThenShareStoresTheChoice)
{
    TWhatsNew &w = open();
    EXPECT_EQ(w.laTitle->text(), QStringLiteral("UI Theme"));
    click(w.plNextButtonContainer);
    EXPECT_EQ(w.CurrentStep(), wsCloud);
    QTest::keyClick(&w, Qt::Key_Escape); // Esc on the first two steps goes on
    ASSERT_EQ(w.CurrentStep(), wsUsageData);
    EXPECT_EQ(w.laSubtitle->text(), QStringLiteral("Help us Improve Zelmora"));
    EXPECT_EQ(w.laShareButton->text(), QStringLiteral("Share (3)"));
    EXPECT_EQ(w.laDontShareButton->text(), QStringLiteral("Don't Share (3)"));
    EXPECT_TRUE(w.tmUsageData->isActive());
    for (QWidget *button : {w.plPrevButtonContainer, w.plShareButtonContainer, w.plDontShareButtonContainer})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // Key and mouse are both tried, as they reach the step by different ways. Either one getting
    // through would move the wizard to wsFinish.
    QTest::keyClick(&w, Qt::Key_Escape);
    click(w.plShareButtonContainer);
    EXPECT_EQ(w.CurrentStep(), wsUsageData) << "nothing acts during the countdown";

    // Three calls use up the count shown as "(3)". After the third the timer is stopped, the
    // number is gone from the caption and the buttons work.
    for (int tick = 0; tick < 3; ++tick)
        w.tmUsageDataTimer();
    EXPECT_FALSE(w.tmUsageData->isActive());
    EXPECT_EQ(w.laShareButton->text(), QStringLiteral("Share"));
    EXPECT_TRUE(w.plShareButtonContainer->isEnabled());
    // Back and forward again: usable at once.
    click(w.plPrevButtonContainer);
    EXPECT_EQ(w.CurrentStep(), wsCloud);
    click(w.plNextButtonContainer);
    // Coming back to the step must not start the countdown again, so the button is enabled and the
    // timer idle without another tick.
    EXPECT_TRUE(w.plShareButtonContainer->isEnabled());
    EXPECT_FALSE(w.tmUsageData->isActive());

    // Checked right before the click, so that the marks found below can only come from sharing and
    // not from having reached the step.
    EXPECT_FALSE(value(WelcomeShownValue).has_value());
    click(w.plShareButtonContainer);
    EXPECT_EQ(w.CurrentStep(), wsFinish);
    // The optional is compared directly: a missing value is unequal to 1 and fails the test
    // without being read.
    EXPECT_EQ(value(ShareUsageDataValue), 1u);
    EXPECT_TRUE(ZelmoraOptions.ShareUsageData);
    EXPECT_EQ(value(WelcomeShownValue), 1u);
    EXPECT_EQ(value(WelcomeShownValue2), 1u);
    EXPECT_FALSE(IsWelcomeWizardDue());
    EXPECT_EQ(w.laSubtitle->text(), QStringLiteral("Welcome to Zelmora BI 3!"));
    QTest::keyClick(&w, Qt::Key_Escape); // Get Started
    EXPECT_FALSE(w.isVisible());
}

TEST_F(WhatsNewTest, DontShareAfterTheCountdownByEsc)
{
    TWhatsNew &w = open();
    w.GoNextStep();
    w.GoNextStep();
    for (int tick = 0; tick < 3; ++tick)
        w.tmUsageDataTimer();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.CurrentStep(), wsFinish);
    // A refusal is stored as 0 and not left out, which an absent value would fail here.
    EXPECT_EQ(value(ShareUsageDataValue), 0u);
    EXPECT_FALSE(ZelmoraOptions.ShareUsageData);
}

// The usage-data step's "Learn More..." leads to the terms under the
// maker's address; without a usable address it is off, looks it and says
// why.
TEST_F(WhatsNewTest, LearnMoreIsALinkOnlyWithTheMakersAddress)
{
    const struct {
        const char *Setting; // nil: unset
        bool Link;
    } cases[] = {{nullptr, false}, {"http://127.0.0.1:8765", true}, {"127.0.0.1:8765", false}};
    for (const auto &c : cases) {
        const char *shown = c.Setting ? c.Setting : "(unset)";
        // The address is set before the wizard is created, so each round's wizard finds the
        // setting of its own case.
        ASSERT_TRUE(SetMakerWebAddressSetting(c.Setting));
        TWhatsNew &w = open();
        w.GoNextStep();
        w.GoNextStep();
        ASSERT_EQ(w.CurrentStep(), wsUsageData);
        ASSERT_TRUE(w.laLearnMore->isVisible());
        EXPECT_EQ(w.laLearnMore->isEnabled(), c.Link) << shown;
        // The tip must be empty exactly when the link works, since its text is the reason why the
        // link is off.
        EXPECT_EQ(w.laLearnMore->toolTip().isEmpty(), c.Link) << shown;
        EXPECT_EQ(w.laLearnMore->cursor().shape(), c.Link ? Qt::PointingHandCursor : Qt::ArrowCursor) << shown;
        const QPalette palette = w.laLearnMore->palette();
        // Compares the two palette groups and not drawn pixels, so it holds in each case, also
        // while the link is enabled.
        EXPECT_NE(palette.color(QPalette::Disabled, QPalette::WindowText),
                  palette.color(QPalette::Active, QPalette::WindowText))
            << "an unusable link does not look like one";
        // Each case needs a new wizard. Without the null pointer TearDown would free the last one
        // again.
        wizard->Free();
        wizard = nullptr;
    }
}

TEST_F(WhatsNewTest, UserWhoAlreadySharesSkipsTheUsageDataStep)
{
    // Set before the steps are taken: with sharing on, the second GoNextStep() leads from wsCloud
    // straight to wsFinish.
    ZelmoraOptions.ShareUsageData = true;
    TWhatsNew &w = open();
    w.GoNextStep();
    w.GoNextStep();
    EXPECT_EQ(w.CurrentStep(), wsFinish);
    EXPECT_FALSE(value(WelcomeShownValue).has_value()) << "only Get Started marks the wizard as shown";
    // Focus can only be checked while the window is active, and not each test platform activates
    // it, so an inactive window passes.
    EXPECT_TRUE(w.plGetStartedButtonContainer->hasFocus() || !w.isActiveWindow());
    click(w.plGetStartedButtonContainer);
    EXPECT_EQ(value(WelcomeShownValue), 1u);
    // The step was skipped, so no answer was given and none may be written.
    EXPECT_FALSE(value(ShareUsageDataValue).has_value());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(WhatsNewTest, TheLastStepHasNoBareStripWhereTheTitleWasAndItsButtonStaysPut)
{
    TWhatsNew &w = open();
    // The form's own background is what a bare strip would show if the step did not grow into the
    // space of the hidden title.
    const QColor frame = w.palette().color(QPalette::Window);
    // Grabs the window anew on each call and takes the pixel halfway across, 20 below the top,
    // which lies in the title strip on the first step.
    const auto stripColour = [&w] { return w.grab().toImage().pixelColor(w.width() / 2, 20); };
    EXPECT_NE(stripColour(), frame) << "the title strip shows";
    // Taken on the first step in the wizard's coordinates, so it can be compared with the Get
    // Started button, which sits in another container. Only the height on the form has to agree.
    const QPoint button = w.plNextButtonContainer->mapTo(&w, QPoint(0, 0));
    w.GoNextStep();
    w.GoNextStep();
    ASSERT_EQ(w.CurrentStep(), wsUsageData);
    for (int tick = 0; tick < 3; ++tick)
        w.tmUsageDataTimer();
    click(w.plDontShareButtonContainer);
    ASSERT_EQ(w.CurrentStep(), wsFinish);
    EXPECT_FALSE(w.plTitle->isVisible());
    EXPECT_EQ(stripColour(), w.plStep->palette().color(QPalette::Window)) << "the step fills the strip's place";
    EXPECT_EQ(w.plGetStartedButtonContainer->mapTo(&w, QPoint(0, 0)).y(), button.y());
    // The content has to end one pixel above the window's lower edge: in a window 500 high it
    // would end at 499.
    EXPECT_EQ(w.plStepContent->mapTo(&w, QPoint(0, 0)).y() + w.plStepContent->height(), w.height() - 1);
}

TEST_F(WhatsNewTest, PressOnNextReleasedOutsideDoesNothingAndAltF4DoesNotClose)
{
    TWhatsNew &w = open();
    // The release goes to the same label but at a point 20 pixels outside its top left corner, as
    // when a user drags off the button to change his mind.
    QTest::mousePress(w.laNextButton, Qt::LeftButton);
    QTest::mouseRelease(w.laNextButton, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(w.CurrentStep(), wsDarkTheme);
    // close() sends the close event that Alt+F4 would cause, and the wizard has to refuse it.
    w.close();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(WhatsNewTest, ThemeChoiceRecoloursAndRunsTheCallback)
{
    TWhatsNew &w = open();
    int callbacks = 0;
    w.SetThemeChangedCallback([&] { ++callbacks; });
    QTest::mouseClick(w.imgDarkTheme, Qt::LeftButton);
    EXPECT_EQ(ZelmoraOptions.ZelmoraTheme, themeDark);
    EXPECT_TRUE(w.rbDarkTheme->isChecked());
    EXPECT_FALSE(w.rbWindowsTheme->isChecked());
    EXPECT_EQ(w.plStep->palette().color(QPalette::Window), QColor(40, 40, 40));
    EXPECT_EQ(callbacks, 1);
    w.rbDarkTheme->setFocus();
    // Left moves from the dark radio button to the Windows one. The keyboard must have the same
    // effects as the mouse: option, colours and one more callback.
    QTest::keyClick(w.rbDarkTheme, Qt::Key_Left);
    EXPECT_EQ(ZelmoraOptions.ZelmoraTheme, themeWindows);
    EXPECT_EQ(w.plStep->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(callbacks, 2);
}

TEST_F(WhatsNewTest, ShownOnlyWhileEitherMarkIsMissing)
{
    int shown = 0;
    // The hook takes the place of the modal loop and its return value that of the dialog's result.
    // The cast to a reference throws if some other dialog arrives, so a wrong one cannot pass
    // unnoticed.
    SetModalDialogHook([&](QDialog &dialog) {
        ++shown;
        auto &w = dynamic_cast<TWhatsNew &>(dialog);
        w.laGetStartedButtonClick();
        return 1;
    });
    struct Case {
        int first, second; // -1: missing
        bool shows;
    };
    // The third case shows that a stored 0 counts like a missing mark. Get Started writes both
    // marks, so each round deletes them before it sets up its own.
    for (const Case &c : {Case{-1, -1, true}, Case{1, -1, true}, Case{1, 0, true}, Case{1, 1, false}}) {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true));
        key.deleteValue(WelcomeShownValue);
        key.deleteValue(WelcomeShownValue2);
        // The test for -1 must come before the cast, which would turn it into 4294967295.
        if (c.first >= 0)
            write(WelcomeShownValue, quint32(c.first));
        if (c.second >= 0)
            write(WelcomeShownValue2, quint32(c.second));
        shown = 0;
        ShowWhatsNew(nullptr, false);
        EXPECT_EQ(shown, c.shows ? 1 : 0) << c.first << "," << c.second;
    }
    // Asked for explicitly, it shows whatever is stored.
    shown = 0;
    // The last case left both marks at 1, which alone would keep the wizard away, so only the
    // second argument can make it show.
    ShowWhatsNew(nullptr, true);
    EXPECT_EQ(shown, 1);
}

// The workspace window is no program form: a choice in the wizard must still
// recolour it and the start screen it embeds at once, both ways.
TEST_F(WhatsNewTest, AThemeChoiceRecoloursTheWorkspaceWindowAndItsStartScreenAtOnce)
{
    // The factory has to be registered before the window is made, or StartScreen() has no frame to
    // give.
    RegisterWorkspaceStartScreen();
    auto *window = new TChartsWorkspaceDesignForm(nullptr);
    auto *frame = qobject_cast<TStartupScreenFrame *>(window->StartScreen());
    ASSERT_NE(frame, nullptr);
    // The profiling library's diagrams follow the hub's theme.
    TPlotforgeMainForm hub(QStringLiteral("zelmora-test-wizard-hub-") + QUuid::createUuid().toString());
    // The global points to a local object, so it must be null again before this test ends.
    PlotforgeMainForm = &hub;
    const auto savedProfilingStyle = HubServices().zdp_setThemeStyle;
    std::vector<qint32> profilingStyles;
    HubServices().zdp_setThemeStyle = [&](qint32 style) { profilingStyles.push_back(style); };
    const QList<TZelmoraSyncActivityLog *> logs = frame->findChildren<TZelmoraSyncActivityLog *>();
    ASSERT_EQ(logs.size(), 2);
    // The later checks go by position: 0 is the window, 1 the start screen, 2 and 3 the activity
    // logs.
    const auto colours = [&] {
        return QList<QColor>{window->palette().color(QPalette::Window),
                             frame->plIntroView->palette().color(QPalette::Window),
                             logs[0]->palette().color(QPalette::Window), logs[1]->palette().color(QPalette::Window)};
    };
    const QList<QColor> light = colours();
    QList<QColor> dark, lightAgain;
    SetModalDialogHook([&](QDialog &dialog) {
        auto &w = dynamic_cast<TWhatsNew &>(dialog);
        QTest::mouseClick(w.imgDarkTheme, Qt::LeftButton);
        // Read inside the hook, straight after the click and with the wizard still open, which is
        // what proves "at once".
        dark = colours();
        QTest::mouseClick(w.imgWindowsTheme, Qt::LeftButton);
        lightAgain = colours();
        w.laGetStartedButtonClick();
        return 1;
    });
    ShowWhatsNew(window, true);
    // The list stays empty if the hook never ran, so its size is checked before it is indexed.
    ASSERT_EQ(dark.size(), 4);
    EXPECT_NE(dark[0], light[0]);
    // The start screen and both activity logs of its information pane.
    EXPECT_EQ(dark[1], QColor(40, 40, 40));
    EXPECT_EQ(dark[2], QColor(40, 40, 40));
    EXPECT_EQ(dark[3], QColor(40, 40, 40));
    EXPECT_EQ(lightAgain, light);
    // One call for each click, in order: 2 for the dark theme, then 0 for the Windows theme.
    EXPECT_EQ(profilingStyles, (std::vector<qint32>{2, 0}));
    HubServices().zdp_setThemeStyle = savedProfilingStyle;
    PlotforgeMainForm = nullptr;
    SetWorkspaceStartScreenFactory({});
    delete window;
}

// The Collaboration step offers the cloud manager of the window that showed
// the wizard; the other steps do not.
TEST_F(WhatsNewTest, ManageCloudOnTheCollaborationStepOpensTheWindowsCloudManager)
{
    auto *window = new TChartsWorkspaceDesignForm(nullptr);
    QList<TChartsWorkspaceDesignForm *> opened;
    SetWorkspaceCloudManagerOpener([&](TChartsWorkspaceDesignForm *w, void *) { opened.append(w); });
    // Starts as the opposite of what is expected, so the test also fails when the hook does not
    // run.
    bool visibleOnFirstStep = true;
    QString caption;
    SetModalDialogHook([&](QDialog &dialog) {
        auto &w = dynamic_cast<TWhatsNew &>(dialog);
        w.show();
        // isVisibleTo() asks about the button within the wizard and does not depend on the wizard
        // itself being on the screen.
        visibleOnFirstStep = w.plManageCloudButtonContainer->isVisibleTo(&w);
        click(w.plNextButtonContainer);
        EXPECT_EQ(w.CurrentStep(), wsCloud);
        EXPECT_TRUE(w.plManageCloudButtonContainer->isVisibleTo(&w));
        EXPECT_EQ(w.plManageCloudButtonContainer->geometry(), QRect(330, 375, 220, 33));
        caption = w.laManageCloudButton->text();
        click(w.plManageCloudButtonContainer);
        EXPECT_EQ(opened.size(), 1) << "a click opens it once";
        // Enter on the focused button runs it as well.
        w.plManageCloudButtonContainer->setFocus();
        QTest::keyClick(w.plManageCloudButtonContainer, Qt::Key_Return);
        w.laGetStartedButtonClick();
        return 1;
    });
    ShowWhatsNew(window, true);
    EXPECT_FALSE(visibleOnFirstStep);
    EXPECT_EQ(caption, QStringLiteral("Manage Cloud"));
    // Two entries, one from the click and one from Return, both naming the window that was given
    // to ShowWhatsNew.
    EXPECT_EQ(opened, (QList<TChartsWorkspaceDesignForm *>{window, window}));
    SetWorkspaceCloudManagerOpener({});
    delete window;
}

// The usage library starts every run without the user's choice: each start
// must hand it over, also the starts that no longer show the wizard.
TEST_F(WhatsNewTest, EveryStartTellsTheUsageLibraryTheSharingChoice)
{
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    qputenv("ZELMORA_DOCUMENTS_DIR", documents.path().toUtf8());
    QStringList boxes;
    // Collects the texts of message boxes, so a failed load neither waits for a user nor hides its
    // reason: they are printed by the check below.
    zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned) {
        boxes << text;
        return int(zplatform::mrOk);
    });
    LoadLibpell();
    ASSERT_EQ(LibpellLoadStatus(), zplatform::LoadStatusLoaded) << boxes.join(QLatin1Char('\n')).toStdString();
    StatSendLaunchEvent();
    // Asks the library itself what it holds, through the JSON of its first current record, and not
    // the program's own option.
    auto librarySharing = [] {
        void *records = pell::statObtainCurrentData();
        const char *label = nullptr;
        const char *data = nullptr;
        pell::statDataItem(records, 0, &label, &data);
        const QJsonObject run = QJsonDocument::fromJson(QByteArray(data)).object();
        // The JSON is parsed before the records are released, because nothing may be read through
        // data afterwards.
        pell::statFreeData(records);
        return run.value(QStringLiteral("shareUsageData")).toBool();
    };
    SetModalDialogHook([](QDialog &dialog) {
        dynamic_cast<TWhatsNew &>(dialog).laGetStartedButtonClick();
        return 1;
    });

    struct Case {
        bool wizardDue;
        bool shares;       // the stored choice
        bool libraryHad;   // what the library held before
    };
    // In each case the library starts with the opposite of the stored choice, so a start that
    // hands nothing over is noticed.
    for (const Case &c : {Case{false, true, false}, Case{false, false, true}, Case{true, true, false}}) {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true));
        key.deleteValue(WelcomeShownValue);
        key.deleteValue(WelcomeShownValue2);
        if (!c.wizardDue) {
            write(WelcomeShownValue, 1);
            write(WelcomeShownValue2, 1);
        }
        ZelmoraOptions.ShareUsageData = c.shares;
        pell::statSetShareUsageData(c.libraryHad ? 1 : 0);
        ShowWhatsNew(nullptr, false);
        EXPECT_EQ(librarySharing(), c.shares) << "wizard due " << c.wizardDue << ", shares " << c.shares;
    }

    StatSendQuitCompletedEvent();
    UnloadLibpell();
    zplatform::SetMessageDialogHook({});
    qunsetenv("ZELMORA_DOCUMENTS_DIR");
}

} // namespace
