// A window hosting its feature tour: made for a new user and popped up a
// second later, not made again once finished (also after a restart), shown
// anyway by the help command, and driven by the keys of the window.
#include "BaseForm.h"
#include "FeatureTour.h"
#include "FeatureTourCatalogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window with a tour type fixed at construction, an edit that takes the key presses, and a
// switch for what closing does. The tests steer the hosting code of TBaseForm through it.
class TouredForm : public TBaseForm
{
public:
    explicit TouredForm(TFeatureTourType AType) : FType(AType)
    {
        edit = new QLineEdit(this);
        resize(600, 400);
    }
    TFeatureTourType GetFeatureTourType() const override { return FType; }
    // The base class decides whether a tour is needed and may leave FeatureTour() null, so the
    // tour is prepared only if there is one. Both flags go on to PrepareShow unchanged.
    void ShowFeatureTourIfNeeded(bool ASkipRegistryCheck, bool ARestart) override
    {
        TBaseForm::ShowFeatureTourIfNeeded(ASkipRegistryCheck, ARestart);
        if (FeatureTour())
            FeatureTour()->PrepareShow(ASkipRegistryCheck, ARestart);
    }
    QLineEdit *edit = nullptr;
    bool freeOnClose = false;

protected:
    // Leaves the action it was handed as it is unless freeOnClose is set; then closing also frees
    // the window, and no other owner may free it again.
    void FormClose(TCloseAction &Action) override
    {
        if (freeOnClose)
            Action = caFree;
    }

private:
    TFeatureTourType FType;
};

// Lets a unique_ptr release a form through Free() instead of a plain delete.
struct FreeForm {
    void operator()(TouredForm *form) const { form->Free(); }
};
using Form = std::unique_ptr<TouredForm, FreeForm>;

class FeatureTourHostingTest : public ::testing::Test {
protected:
    // The settings folder has to be redirected before a tour reads or writes progress. Clearing
    // the run memory drops what an earlier test in the same process left there.
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        savedSettingsDir = qgetenv("ZELMORA_SETTINGS_DIR");
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        ResetFeatureTourRunMemory();
        RegisterFeatureTourServices();
    }
    void TearDown() override
    {
        SetFeatureTourServices({});
        ResetFeatureTourRunMemory();
        qputenv("ZELMORA_SETTINGS_DIR", savedSettingsDir);
    }

    // A window as the program opens it: shown, its tour made when needed
    // and popped up with the delay.
    static Form open(TFeatureTourType type)
    {
        Form form(TBaseForm::Create<TouredForm>(type));
        form->show();
        form->ShowFeatureTourIfNeeded(false, false);
        form->PopupFeatureTour(true);
        return form;
    }

    // Sends a key press without a release. sendEvent delivers it before returning, so the caller
    // can check the outcome on the next line.
    static void key(QWidget *target, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(target, &press);
    }

    QTemporaryDir settings;
    QByteArray savedSettingsDir;
};

TEST_F(FeatureTourHostingTest, ANewUserSeesTheTourASecondLaterAndNotAgainAfterFinishing)
{
    {
        // The inner scope frees this window before the run memory is reset below, so the second
        // window has just the stored progress to go by.
        Form form = open(FeatureTourTypeBIWorkspace);
        // A QPointer turns null when the tour deletes itself, which a raw pointer could not show.
        QPointer<TFeatureTourWindow> tour = form->FeatureTour();
        ASSERT_TRUE(tour);
        EXPECT_FALSE(tour->isVisible()) << "not at once";
        // Stops 300 ms short of the popup delay to prove the tour is still hidden. The wait after
        // it ends as soon as the tour appears; its 20 seconds are just an upper limit for slow
        // machines.
        QTest::qWait(TFeatureTourHost::PopupDelayMs - 300);
        EXPECT_FALSE(tour->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return tour && tour->isVisible(); }, 20000));
        // The one card is the last: Enter in the window's edit finishes it.
        form->edit->setFocus();
        key(form->edit, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tour; }, 20000)) << "a finished tour frees itself";
        EXPECT_EQ(form->FeatureTour(), nullptr);
    }
    // A restart: nothing of this run is remembered, only the settings store.
    ResetFeatureTourRunMemory();
    Form again = open(FeatureTourTypeBIWorkspace);
    EXPECT_EQ(again->FeatureTour(), nullptr);
    again->ShowHelpFeatureTour();
    ASSERT_NE(again->FeatureTour(), nullptr) << "the help command shows it anyway";
    EXPECT_TRUE(again->FeatureTour()->isVisible());
}

TEST_F(FeatureTourHostingTest, AWindowWithoutATourTypeNeverMakesOneEvenFromHelp)
{
    Form form = open(FeatureTourTypeUnknown);
    EXPECT_EQ(form->FeatureTour(), nullptr);
    form->ShowHelpFeatureTour();
    EXPECT_EQ(form->FeatureTour(), nullptr);
}

TEST_F(FeatureTourHostingTest, TheWindowsKeysDriveAVisibleTour)
{
    Form form = open(FeatureTourTypeBIDashboard);
    form->ShowHelpFeatureTour();
    auto *tour = qobject_cast<TFeatureTour *>(form->FeatureTour());
    ASSERT_NE(tour, nullptr);
    ASSERT_TRUE(tour->isVisible());
    const auto card = [&] { return tour->CurrentCard()->CardType; };
    EXPECT_EQ(card(), FeatureCardTypeBIDashboard_1_Tile);
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        TFeatureCardType expected;
    };
    // Starting from card 1, the steps lead to cards 2, 2, 1, 2, 3, 4, 5 and 5. Escape moves on
    // like Enter while cards remain, and Right on the last card neither leaves it nor finishes the
    // tour.
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, FeatureCardTypeBIDashboard_2_AutoRefresh},
        {Qt::Key_Return, Qt::ShiftModifier, FeatureCardTypeBIDashboard_2_AutoRefresh}, // left to the window
        {Qt::Key_Left, Qt::NoModifier, FeatureCardTypeBIDashboard_1_Tile},
        {Qt::Key_Escape, Qt::NoModifier, FeatureCardTypeBIDashboard_2_AutoRefresh},
        {Qt::Key_Return, Qt::NoModifier, FeatureCardTypeBIDashboard_3_MaximizeChart},
        {Qt::Key_Right, Qt::NoModifier, FeatureCardTypeBIDashboard_4_PageNavigation},
        {Qt::Key_Right, Qt::NoModifier, FeatureCardTypeBIDashboard_5_CanvasGuidelines},
        {Qt::Key_Right, Qt::NoModifier, FeatureCardTypeBIDashboard_5_CanvasGuidelines}, // last: stays
    };
    for (const Step &step : steps) {
        form->edit->setText(QString());
        key(form->edit, step.key, step.modifiers);
        EXPECT_EQ(card(), step.expected) << step.key;
        EXPECT_TRUE(tour->isVisible());
    }
    // The loop ends on card 5, the last one, where Escape finishes the tour instead of moving on.
    QPointer<TFeatureTour> alive = tour;
    key(form->edit, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive; }, 20000)) << "Escape on the last card finishes";
}

TEST_F(FeatureTourHostingTest, ClosingAWindowThatFreesItselfClosesItsTour)
{
    // Held by a raw pointer rather than a Form, because the window frees itself on closing and a
    // Form would free it a second time.
    auto *form = TBaseForm::Create<TouredForm>(FeatureTourTypeBIWorkspace);
    form->freeOnClose = true;
    form->show();
    form->ShowHelpFeatureTour();
    QPointer<TFeatureTourWindow> tour = form->FeatureTour();
    ASSERT_TRUE(tour && tour->isVisible());
    QPointer<TouredForm> window = form;
    form->close();
    // Right after close() the tour may be hidden or already gone, and both pass. The deletion of
    // tour and window may need the event loop, so the next check waits for it.
    EXPECT_FALSE(tour && tour->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tour && !window; }, 20000));
}

} // namespace
