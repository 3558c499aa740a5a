// The designers' tool and status strip: which parts a designer's events
// show, the picture of each criteria tool by the priority invalid > applied >
// edited, the pending note with Apply and Discard, the groups of toggles,
// the Live/Archive switch that raises nothing when set from code, and the
// focus-mode button that is made anew.
#include "ChartsInfoStatus.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using PanelEvent = TChartsInfoStatusPanel::TNotifyEvent TChartsInfoStatusPanel::*;

// Drives a strip that is built but never shown, and reads back its buttons, panels and pictures.
// SetUp creates the controls, assign then gives chosen events a recording handler and lays the
// strip out again, since a part appears only when its event is assigned. The handlers append the
// sender they receive to one list, so a test can check both how often events were raised and on
// whose behalf. The strip and the list are new for each test, and SetupControls has to run before
// a button is touched.
class ChartsInfoStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strip.resize(1400, 28);
        strip.SetupControls();
    }
    // The handler captures the fixture, so it must not outlive it; the strip that holds it is a
    // member and goes at the same time.
    TChartsInfoStatusPanel::TNotifyEvent recorder()
    {
        return [this](QObject *sender) { raised << sender; };
    }
    void assign(std::initializer_list<PanelEvent> events)
    {
        for (PanelEvent event : events)
            strip.*event = recorder();
        // The layout reads which events are assigned, so it has to run after the loop.
        strip.UpdateUIControlsLayout();
    }
    TChartsInfoStatusPanel strip;
    QList<QObject *> raised;
};

TEST_F(ChartsInfoStatusTest, TheAssignedEventsDecideWhichPartsShow)
{
    using P = TChartsInfoStatusPanel;
    // The two flags are the expected visibility; the expected state of each button follows from
    // the event list itself.
    struct Case {
        const char *name;
        std::initializer_list<PanelEvent> events;
        bool toolBar, toolBarSeparator;
    };
    const Case cases[] = {
        {"filter, sort and projection", {&P::OnToggleFilter, &P::OnToggleSort, &P::OnToggleProjection}, true, false},
        {"the object list alone", {&P::OnToggleObjectList}, false, false},
        {"object list and an add tool", {&P::OnToggleObjectList, &P::OnToggleAddChart}, true, true},
        {"an add tool without the object list", {&P::OnToggleAddShape}, true, false},
        {"nothing", {}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new strip for each case, because events assigned by an earlier case would keep their
        // parts showing.
        TChartsInfoStatusPanel made;
        made.SetupControls();
        for (PanelEvent event : c.events)
            made.*event = [](QObject *) {};
        made.UpdateUIControlsLayout();
        // isHidden is used because the strip is never shown: isVisible would be false for every
        // child, whatever the layout decided.
        EXPECT_EQ(!made.ToolBar()->isHidden(), c.toolBar);
        EXPECT_EQ(!made.Separator()->isHidden(), c.toolBar);
        EXPECT_EQ(!made.ToolBarSeparator()->isHidden(), c.toolBarSeparator);
        // Pairs each button with the member pointer of its event, so the loop below can expect a
        // button to show exactly when its event is in the case's list.
        const std::pair<QToolButton *, PanelEvent> buttons[] = {
            {made.ToggleFilterButton(), &P::OnToggleFilter},
            {made.ToggleDataFilterButton(), &P::OnToggleDataFilter},
            {made.ToggleSortButton(), &P::OnToggleSort},
            {made.ToggleProjectionButton(), &P::OnToggleProjection},
            {made.ToggleObjectListButton(), &P::OnToggleObjectList},
            {made.ToggleAddChartButton(), &P::OnToggleAddChart},
            {made.ToggleAddShapeButton(), &P::OnToggleAddShape},
        };
        for (const auto &[button, event] : buttons)
            EXPECT_EQ(!button->isHidden(), std::find(c.events.begin(), c.events.end(), event) != c.events.end())
                << button->objectName().toStdString();
        // No case assigns the present or focus-mode event, so both panels must stay away.
        EXPECT_TRUE(made.PresentPanel()->isHidden());
        EXPECT_TRUE(made.FocusModePanel()->isHidden());
    }
}

TEST_F(ChartsInfoStatusTest, ToolPicturesFollowInvalidThenAppliedThenEdited)
{
    // The filter is both invalid and applied and must show the error; the data filter is both
    // applied and edited and must show applied. The remaining tools carry one state each.
    strip.UpdateToolBarStates(tbsInvalidFilter | tbsAppliedFilter | tbsAppliedDataFilter | tbsEditedDataFilter |
                              tbsEditedDisplayFilter | tbsInvalidSort | tbsEditedProjection);
    // Only an invalid state brings a hint; applied and edited leave it empty.
    const std::tuple<QToolButton *, const char *, const char *> expected[] = {
        {strip.ToggleFilterButton(), "TABLE_FILTER_ERROR", "Filter has errors"},
        {strip.ToggleDataFilterButton(), "DATA_FILTER_APPLIED", ""},
        {strip.ToggleDisplayFilterButton(), "DISPLAY_FILTER_EDITED", ""},
        {strip.ToggleSortButton(), "SORT_ERROR", "Sort has errors"},
        {strip.ToggleProjectionButton(), "PROJECTION_EDITED", ""},
    };
    for (const auto &[button, picture, hint] : expected) {
        EXPECT_EQ(TChartsInfoStatusPanel::ImageName(button), QString::fromLatin1(picture));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(hint));
    }
    // A new set replaces the old one instead of adding to it, so the filter falls back to its
    // plain picture.
    strip.UpdateToolBarStates(tbsInvalidProjection);
    EXPECT_EQ(TChartsInfoStatusPanel::ImageName(strip.ToggleFilterButton()), "TABLE_FILTER");
    EXPECT_EQ(strip.ToggleProjectionButton()->toolTip(), "Projection has errors");
    // The same set again changes nothing, not even a picture set by hand.
    strip.ToggleProjectionButton()->setProperty("imageName", QStringLiteral("untouched"));
    strip.UpdateToolBarStates(tbsInvalidProjection);
    EXPECT_EQ(TChartsInfoStatusPanel::ImageName(strip.ToggleProjectionButton()), "untouched");
    EXPECT_EQ(strip.ToolBarStates(), tbsInvalidProjection);
}

TEST_F(ChartsInfoStatusTest, ThePendingNoteShowsApplyAndDiscardAsFarAsEachApplies)
{
    // With the refresh event assigned, the refresh panel has a reason to show, so its absence
    // below is due to the pending note.
    assign({&TChartsInfoStatusPanel::OnRefresh});
    // The pending panel shows only while the status part is off.
    strip.SetShowStatus(false);
    struct Case {
        bool apply, discard;
    };
    // The cases run on one strip in this order, so the last one also proves that ending the
    // pending state brings back the refresh panel and enables the Live and Archive buttons.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "apply " << c.apply << " discard " << c.discard);
        strip.UpdatePendingApplyStatus(QStringLiteral("Pending"), c.apply, c.discard);
        const bool pending = c.apply || c.discard;
        EXPECT_EQ(strip.IsPendingShown(), pending);
        EXPECT_EQ(!strip.PendingPanel()->isHidden(), pending);
        EXPECT_EQ(!strip.ApplyButton()->isHidden(), c.apply);
        // The separator stands between the two buttons, so it needs both of them.
        EXPECT_EQ(!strip.ButtonSeparator()->isHidden(), c.apply && c.discard);
        EXPECT_EQ(!strip.DiscardButton()->isHidden(), c.discard);
        EXPECT_EQ(!strip.RefreshPanel()->isHidden(), !pending);
        EXPECT_EQ(strip.LiveButton()->isEnabled(), !pending);
        EXPECT_EQ(strip.ArchiveButton()->isEnabled(), !pending);
    }
}

TEST_F(ChartsInfoStatusTest, WhileTheStatusShowsThePendingPanelStaysHidden)
{
    strip.SetShowStatus(true);
    strip.UpdatePendingApplyStatus(QStringLiteral("Pending"), true, false);
    EXPECT_TRUE(strip.PendingPanel()->isHidden());
    EXPECT_FALSE(strip.PendingImage()->isHidden());
    // With the panel hidden, the note's text is reachable only as the hint of the image.
    EXPECT_EQ(strip.PendingImage()->toolTip(), "Pending");
    EXPECT_FALSE(strip.ApplyButton()->isHidden());
}

TEST_F(ChartsInfoStatusTest, ApplyDiscardAndTheStatusPartsRaiseTheirEventsWithTheStrip)
{
    using P = TChartsInfoStatusPanel;
    assign({&P::OnApply, &P::OnDiscard, &P::OnRefresh, &P::OnPresent, &P::OnFocusMode});
    // Both flags are set so that Apply and Discard are on offer; an empty text does not stop the
    // note from being pending.
    strip.UpdatePendingApplyStatus(QString(), true, true);
    const std::initializer_list<QToolButton *> buttons{strip.ApplyButton(), strip.DiscardButton(),
                                                       strip.PresentButton(), strip.FocusModeButton(),
                                                       strip.RefreshButton()};
    for (QToolButton *button : buttons)
        button->click();
    // Five clicks give five entries, each naming the strip itself as sender, unlike the toggles,
    // which pass their own button.
    EXPECT_EQ(raised, QList<QObject *>(5, &strip));
}

TEST_F(ChartsInfoStatusTest, OneToolOfAGroupIsDownAtATimeAndShowActsOnlyOnAChange)
{
    using P = TChartsInfoStatusPanel;
    assign({&P::OnToggleDataFilter, &P::OnToggleSort, &P::OnToggleObjectList, &P::OnToggleAddChart,
            &P::OnToggleAddLabel});
    strip.ToggleDataFilter();
    strip.ToggleSort();
    EXPECT_FALSE(strip.ToggleDataFilterButton()->isChecked());
    EXPECT_TRUE(strip.ToggleSortButton()->isChecked());
    // Two entries, not three: the data filter button going up because sort went down raises no
    // event of its own.
    EXPECT_EQ(raised, (QList<QObject *>{strip.ToggleDataFilterButton(), strip.ToggleSortButton()}));
    // Sort is already down, so this is no change and the count stays at 2.
    strip.ShowSort(true);
    EXPECT_EQ(raised.size(), 2);
    // Releasing the tool is a change and raises the third event; it also leaves the group with no
    // button down.
    strip.ShowSort(false);
    EXPECT_FALSE(strip.ToggleSortButton()->isChecked());
    EXPECT_EQ(raised.size(), 3);

    // Groups are separate: the object list and the add tools keep their own.
    strip.ToggleDataFilter();
    strip.ToggleObjectList();
    strip.ToggleAddChart();
    // A real click must release the other add tool just as the Toggle methods do.
    strip.ToggleAddLabelButton()->click();
    EXPECT_TRUE(strip.ToggleDataFilterButton()->isChecked());
    EXPECT_TRUE(strip.ToggleObjectListButton()->isChecked());
    EXPECT_FALSE(strip.ToggleAddChartButton()->isChecked());
    EXPECT_TRUE(strip.ToggleAddLabelButton()->isChecked());
}

TEST_F(ChartsInfoStatusTest, OperationsOnToolsWithoutEventsDoNothing)
{
    // Set by hand so that the check after EnableSort(false) does not depend on the button's
    // initial state.
    strip.ToggleSortButton()->setEnabled(true);
    strip.EnableSort(false);
    EXPECT_TRUE(strip.ToggleSortButton()->isEnabled());
    strip.ToggleSort();
    strip.ShowFilter(true);
    EXPECT_FALSE(strip.ToggleSortButton()->isChecked());
    EXPECT_FALSE(strip.ToggleFilterButton()->isChecked());
    // Once the event is assigned, the same call takes effect, which shows that the missing event
    // was what held it back.
    assign({&TChartsInfoStatusPanel::OnToggleSort});
    strip.EnableSort(false);
    EXPECT_FALSE(strip.ToggleSortButton()->isEnabled());
}

TEST_F(ChartsInfoStatusTest, LiveArchiveSetFromCodeRaisesNothingAndWaitsForTheStatusPart)
{
    using P = TChartsInfoStatusPanel;
    assign({&P::OnSetLive, &P::OnSetArchive});
    strip.SetShowStatus(true);
    // False selects Archive.
    strip.UpdateLiveArchiveStatus(false);
    EXPECT_TRUE(strip.ArchiveButton()->isChecked());
    EXPECT_FALSE(strip.LiveButton()->isChecked());
    EXPECT_TRUE(raised.isEmpty());
    // The handler must still be in place, so silence may not be bought by dropping it for good.
    EXPECT_TRUE(bool(strip.OnSetArchive));
    // The user's click does raise the event, and it leaves Live checked for the next step.
    strip.LiveButton()->click();
    EXPECT_EQ(raised, QList<QObject *>{&strip});

    strip.SetShowStatus(false);
    // With the status part off the update is ignored; otherwise Archive would now be checked.
    strip.UpdateLiveArchiveStatus(false);
    EXPECT_TRUE(strip.LiveButton()->isChecked());
}

TEST_F(ChartsInfoStatusTest, TheFocusModeButtonIsMadeAnewWithItsPictureAndHint)
{
    assign({&TChartsInfoStatusPanel::OnFocusMode});
    // Called twice with the same state to show that repeated rebuilding leaves no extra panel or
    // button behind.
    strip.UpdateFocusModeButtonState(true);
    strip.UpdateFocusModeButtonState(true);
    // A widget released with deleteLater stays a child until its DeferredDelete event is
    // delivered, so these events are sent before the children are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(strip.findChildren<QWidget *>(QStringLiteral("FocusModePanel")).size(), 1);
    EXPECT_EQ(strip.findChildren<QToolButton *>(QStringLiteral("FocusModeButton")).size(), 1);
    EXPECT_EQ(TChartsInfoStatusPanel::ImageName(strip.FocusModeButton()), "FOCUS_MODE_EXIT");
    EXPECT_EQ(strip.FocusModeButton()->toolTip(), "Exit Focus Mode (F11)");
    strip.UpdateFocusModeButtonState(false);
    EXPECT_EQ(TChartsInfoStatusPanel::ImageName(strip.FocusModeButton()), "FOCUS_MODE");
    EXPECT_EQ(strip.FocusModeButton()->toolTip(), "Enter Focus Mode (F11)");
    // A click that rebuilds the button from its own handler is safe.
    strip.OnFocusMode = [this](QObject *) { strip.UpdateFocusModeButtonState(!strip.IsFocusModeShown()); };
    // The button is still inside its own click when the handler replaces it, so the old one has to
    // live until the click returns. The state was false, so one click must end with true.
    strip.FocusModeButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(strip.IsFocusModeShown());
}

TEST_F(ChartsInfoStatusTest, ATextToolIsAsWideAsItsCaptionPlusTwenty)
{
    assign({&TChartsInfoStatusPanel::OnToggleSort, &TChartsInfoStatusPanel::OnToggleObjectList});
    QToolButton *sort = strip.ToggleSortButton();
    // Icon width, if there is an icon, plus the caption's width plus 20 pixels scaled from 96 dpi;
    // at 144 dpi the last part is 30.
    const int expected = (sort->icon().isNull() ? 0 : sort->iconSize().width()) +
                         sort->fontMetrics().horizontalAdvance(sort->text()) + 20 * sort->logicalDpiX() / 96;
    EXPECT_EQ(sort->minimumWidth(), expected);
    // The object list button has a fixed width instead: 24 pixels at 96 dpi, 36 at 144.
    EXPECT_EQ(strip.ToggleObjectListButton()->minimumWidth(), 24 * strip.logicalDpiX() / 96);
}

} // namespace
