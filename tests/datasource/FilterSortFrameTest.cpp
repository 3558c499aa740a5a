// The filter and sort frame in a host of its own: the filter-only,
// collapsible form a window embeds, and the sort criteria as pills that are
// reordered, flipped, copied and pasted, and saved to a core sort list.
#include "FilterSortFrame.h"

#include "BaseForm.h"
#include "ImageLoadFunctions.h"
#include "PopupEditForms.h"
#include "ZelmoraCollectionControls.h"
#include "ZelmoraCollectionFrame.h"

#include "CMSorts.h"
#include "FilterTestSupport.h"
#include "SortList.h"

#include "EEAutoCompleteMemo.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <QLabel>

using namespace filtertest;
using namespace libkorInterface;

namespace {

// Fixture for the tests of the sort and filter frame. SetUp only creates the frame under a bare
// host widget: each test sets the support flags and list handles itself, then calls SetupControls
// and PrepareShow, in that order, because the presentation being tested depends on them.
class FilterSortFrameTest : public FilterTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the lists the tests get through
        // it exist for as long as the frame that points at them.
        FilterTest::SetUp();
        host = new QWidget;
        host->resize(800, 300);
        // The host is the frame's Qt parent, so deleting the host deletes the frame too. A test
        // that replaces the host has to create a new frame as well.
        frame = new TFilterSortFrame(host);
        // Counts the status notifications. A test that creates its own frame in place of this one
        // does not get this handler, so statusEvents stays untouched there.
        frame->OnFrameStatusChanged = [this](QObject *) { ++statusEvents; };
    }
    void TearDown() override
    {
        // Takes the frame with it, before the base fixture ends what it set up.
        delete host;
        FilterTest::TearDown();
    }
    // A frame with the sort part, five criteria a..e and nothing pending.
    void setUpSorts()
    {
        // Both handles must be in place before SetupControls and PrepareShow, since PrepareShow
        // loads the pills from the sort list.
        frame->SortHandle = NewList(Sorts);
        frame->FilterHandle = NewList(Filters);
        frame->SetupControls();
        TFilterStringList fields;
        for (const char *name : {"a", "b", "c", "d", "e"})
            fields.AddObject(QString::fromLatin1(name), 0);
        frame->SetFieldList(fields, true);
        frame->PrepareShow();
        host->show();
        // Each call takes the first field that no pill uses yet, so five calls over five fields
        // give a, b, c, d, e in that order.
        for (int i = 0; i < 5; ++i)
            frame->AddNextSortItem();
        // Writes the five criteria to SortHandle. This is what lets a later PrepareShow bring back
        // a..e, and it clears the pending state that adding the pills left behind.
        frame->Apply(false);
        // Reset last, so that a test counts only the notifications its own steps cause.
        statusEvents = 0;
    }
    // The field names in pill order, run together. With one-letter names the position in the
    // string is the pill's index, so "bcade" has a at index 2. A pill with an empty name leaves no
    // trace here and has to be checked through SortItems.
    QString order() const
    {
        QString names;
        for (const TSortCollectionItem &criterion : frame->SortItems())
            names += criterion.FieldName;
        return names;
    }

    QWidget *host = nullptr;
    TFilterSortFrame *frame = nullptr;
    int statusEvents = 0;
};

TEST_F(FilterSortFrameTest, FilterOnlyHostShowsNoSortPartAndSavesFiltersOnly)
{
    // Kept in a local so the list can be read back directly at the end, past the frame.
    void *sorts = NewList(Sorts);
    // The flags and the caption are set before SetupControls, as an embedding window would do it.
    frame->SupportSort = false;
    frame->SupportRecords = false;
    frame->CanCollapse = true;
    frame->SetUseCustomApplyCaption(true);
    frame->SetCustomApplyCaption(QStringLiteral("Apply"));
    frame->FilterHandle = NewFilterList({});
    frame->SortHandle = sorts;
    frame->SetupControls();
    frame->PrepareShow();
    host->show();
    EXPECT_TRUE(frame->IsCollapsed());
    EXPECT_FALSE(frame->SortMetricFrame()->isVisibleTo(host));
    EXPECT_FALSE(frame->PanelBottom()->isVisibleTo(host)) << "collapsed to the title bar";
    EXPECT_EQ(frame->ApplyButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(frame->ApplyButton()->toolTip(), QStringLiteral("Apply (Ctrl+R)"));

    frame->FilterNestedListFrame()->FilterIcon()->click();
    EXPECT_FALSE(frame->IsCollapsed());
    EXPECT_TRUE(frame->PanelBottom()->isVisibleTo(host));

    frame->FilterNestedListFrame()->AddFilterItem(
        new TFilterItem(QStringLiteral("city"), DatasetFieldTypeString, 1, QStringLiteral("Oslo"), fvtString));
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_TRUE(frame->PanelCriteriaEdited()->isVisibleTo(host));
    frame->AddNextSortItem(); // kept in the frame, never saved
    QTest::mouseClick(frame->ApplyButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_FALSE(frame->PanelCriteriaEdited()->isVisibleTo(host));
    EXPECT_TRUE(frame->IsFiltered());
    TCMSorts list;
    list.FCCHandle = sorts;
    // The list is read inside an access bracket, which stays open until the end of the test.
    TCMAccessBracket bracket(list, TCMAccessBracket::Read);
    EXPECT_EQ(list.SortsCount(), 0u) << "the sort part is off: nothing saved";
}

// The Apply bar of the light theme: the blue button with its text in the
// window colour, and the edited mark in the button-shadow grey at 144 (or
// past a long caption), 36 high and its text + 16 wide.
TEST_F(FilterSortFrameTest, TheApplyBarIsBlueAndTheEditedMarkGreyAtItsPlace)
{
    // The colours expected below are those of the light theme, so the test stops at once if the
    // dark one is active.
    ASSERT_NE(ZelmoraOptions.ZelmoraTheme, themeDark);
    const struct {
        bool custom;
        const char *caption;
    } cases[] = {{true, "Apply"}, {false, ""}};
    // The two captions differ in length, and the place of the edited mark depends on where the
    // button ends. The empty caption goes with custom set to false, so the frame uses its own
    // text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // Deleting a child widget also takes it out of its parent, so the host does not delete it
        // a second time. The first pass removes the frame from SetUp, the second the one from the
        // first pass.
        delete frame;
        frame = new TFilterSortFrame(host);
        frame->SupportSort = false;
        frame->SetUseCustomApplyCaption(c.custom);
        frame->SetCustomApplyCaption(QString::fromLatin1(c.caption));
        frame->FilterHandle = NewFilterList({});
        frame->SetupControls();
        frame->PrepareShow();
        frame->show();
        host->show();
        frame->FilterNestedListFrame()->AddFilterItem(
            new TFilterItem(QStringLiteral("city"), DatasetFieldTypeString, 1, QStringLiteral("Oslo"), fvtString));
        QWidget *mark = frame->PanelCriteriaEdited();
        ASSERT_TRUE(mark->isVisibleTo(host));

        QPushButton *apply = frame->ApplyButton();
        const QImage button = apply->grab().toImage();
        // Two pixels in from the left edge at half height lies beside the caption, so the sample
        // is the fill and not the text.
        EXPECT_EQ(button.pixelColor(2, button.height() / 2), QColor(65, 155, 249));
        // One pixel of exactly the window colour is enough: the edges of the letters are blended
        // with the blue, and only their inner pixels carry the pure colour.
        bool windowColouredText = false;
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x)
                windowColouredText = windowColouredText || button.pixelColor(x, y) == ColorToQColor(clWindow);
        EXPECT_TRUE(windowColouredText) << "the caption in the window colour";
        auto *label = mark->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), ColorToQColor(clBtnShadow));

        // QRect::right() is x + width - 1, hence the + 1, and 12 more is the gap after the button.
        // A button at x 10 and 80 wide has right() 89 and gives 102, so the mark stays at 144. At
        // 140 wide it gives 162, and the mark moves there.
        const int holderRight = apply->geometry().right() + 1 + 12;
        EXPECT_EQ(mark->x(), std::max(144, holderRight));
        EXPECT_EQ(mark->height(), 36);
        EXPECT_EQ(mark->width(), label->fontMetrics().horizontalAdvance(label->text()) + 16);
        EXPECT_EQ(label->height(), 20);
    }
}

// ShowApplyHint off keeps the hint from showing when the mouse rests on
// the button; on, it shows.
TEST_F(FilterSortFrameTest, ShowApplyHintOffShowsNoHint)
{
    frame->SupportSort = false;
    frame->FilterHandle = NewFilterList({});
    frame->SetupControls();
    frame->PrepareShow();
    host->show();
    frame->FilterNestedListFrame()->FilterIcon()->click();
    QPushButton *apply = frame->ApplyButton();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    // Off comes first, so that the tooltip of the on case cannot be mistaken for one shown while
    // the hint is off.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        // A tooltip may stay visible for a moment after hideText, so the loop polls every 20 ms
        // for at most 2 seconds. Without the wait, a leftover tooltip would count as shown in the
        // next pass.
        QToolTip::hideText();
        for (int waited = 0; QToolTip::isVisible() && waited < 2000; waited += 20)
            QTest::qWait(20);
        ASSERT_FALSE(QToolTip::isVisible());
        frame->SetShowApplyHint(shown);
        const QPoint at = apply->rect().center();
        // The tooltip event is sent straight to the button, which spares the test moving the real
        // pointer and waiting out the hover delay.
        QHelpEvent hover(QEvent::ToolTip, at, apply->mapToGlobal(at));
        QApplication::sendEvent(apply, &hover);
        EXPECT_EQ(QToolTip::isVisible(), shown);
        // QToolTip::text() is empty while no tooltip is visible, so the off case compares with an
        // empty string.
        EXPECT_EQ(QToolTip::text(), shown ? apply->toolTip() : QString());
    }
    // The tooltip belongs to the whole application and would otherwise still be up when the next
    // test starts.
    QToolTip::hideText();
}

// The sort strip's add button shows its picture at rest, not only while
// the pointer is over it, in either theme.
TEST_F(FilterSortFrameTest, TheSortStripsAddButtonShowsItsPictureAtRestAndHovered)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is a global option. It is kept here and put back at the end of the pass, so
        // other tests see the one they started with.
        const TZelmoraTheme theme = ZelmoraOptions.ZelmoraTheme;
        // Set before the form and the frame's controls are built, so the pictures are loaded under
        // the theme being tested.
        ZelmoraOptions.ZelmoraTheme = dark ? themeDark : themeWindows;
        TBaseForm *form = TBaseForm::Create<TBaseForm>(nullptr);
        host->setParent(form);
        setUpSorts();
        const QList<TZelmoraCollectionActionButton *> buttons = frame->findChildren<TZelmoraCollectionActionButton *>();
        ASSERT_FALSE(buttons.isEmpty());
        for (TZelmoraCollectionActionButton *button : buttons) {
            EXPECT_FALSE(button->Image()->pixmap().isNull()) << "no picture at rest";
            EXPECT_FALSE(button->HoveringImage()->pixmap().isNull()) << "no picture under the pointer";
        }
        // The host must leave the form first. Otherwise deleting the form would delete the host as
        // its child, and the delete of the host below would be the second one.
        host->setParent(nullptr);
        delete form;
        ZelmoraOptions.ZelmoraTheme = theme;
        // Each pass starts on an unused host and frame, since setUpSorts sets up a frame once. The
        // pair made after the last pass is the one TearDown deletes.
        delete host;
        host = new QWidget;
        host->resize(800, 300);
        frame = new TFilterSortFrame(host);
    }
}

TEST_F(FilterSortFrameTest, AddPicksTheFirstUnusedFieldThenTheFirst)
{
    setUpSorts();
    EXPECT_EQ(order(), QStringLiteral("abcde"));
    frame->AddNextSortItem();
    EXPECT_EQ(order(), QStringLiteral("abcdea")) << "every field used: the first again";
    EXPECT_TRUE(frame->PendingChanges());
    // A new pill is appended and becomes the only selected one: with five there before, its index
    // is 5.
    EXPECT_EQ(frame->SelectedSortIndexes(), QList<int>({5}));

    frame->SetFieldList({}, true);
    frame->AddNextSortItem();
    // Checked on the item itself, because order() would show no difference for an empty name.
    EXPECT_EQ(frame->SortItems().last().FieldName, QString()) << "no field offered: an empty name";
}

// One drag of several pills. The target counts positions in the order before the move, and the
// pills land in front of the one that stood there; a target equal to the number of pills means the
// end. The last member lists the indexes the moved pills have afterwards.
struct MoveCase {
    const char *name;
    QList<int> selected;
    int to;
    const char *order;
    QList<int> selection;
};

TEST_F(FilterSortFrameTest, DraggedPillsLandAsOneBlockAndStaySelected)
{
    // In the first case b and d leave a c e behind. The target 4 was e, so the block goes in front
    // of it: a c b d e, with the moved pills now at 2 and 3. The pills need not be neighbours
    // before the move, but they are after it and keep their order among themselves.
    const MoveCase cases[] = {
        {"pills 1 and 3 onto 4", {1, 3}, 4, "acbde", {2, 3}},
        {"pills 3 and 4 onto 0", {3, 4}, 0, "deabc", {0, 1}},
        {"pills 0 and 2 onto the end", {0, 2}, 5, "bdeac", {3, 4}},
    };
    setUpSorts();
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        frame->PrepareShow(); // back to the saved a..e
        ASSERT_EQ(order(), QStringLiteral("abcde"));
        frame->MoveSortItems(c.selected, c.to);
        EXPECT_EQ(order(), QString::fromLatin1(c.order));
        EXPECT_EQ(frame->SelectedSortIndexes(), c.selection);
        EXPECT_TRUE(frame->PendingChanges());
    }
}

TEST_F(FilterSortFrameTest, OnePillDraggedRightLandsBeforeTheTarget)
{
    setUpSorts();
    // Index 3 is d. Taking a out shifts d one to the left, so a ends up at 3 - 1 = 2, right before
    // it.
    frame->MoveSortItem(0, 3);
    EXPECT_EQ(order(), QStringLiteral("bcade"));
    EXPECT_EQ(frame->SelectedSortIndexes(), QList<int>({2}));
    // To the left nothing shifts in front of the target, so e takes index 0 itself and becomes the
    // selection's new place.
    frame->MoveSortItem(4, 0);
    EXPECT_EQ(order(), QStringLiteral("ebcad"));
}

TEST_F(FilterSortFrameTest, CtrlArrowsMovePillsAndStopAtTheEdges)
{
    setUpSorts();
    // False means the key was not taken, so the caller can let it do something else.
    EXPECT_FALSE(frame->MoveSortItemByKey(0, VK_LEFT, 0)) << "only with Ctrl";
    EXPECT_TRUE(frame->MoveSortItemByKey(0, VK_LEFT, ssCtrl));
    EXPECT_EQ(order(), QStringLiteral("abcde"));
    EXPECT_TRUE(frame->PendingChanges()) << "the edge still counts as an edit";

    // The last pill cannot move, and the one before it has no free place to go to. Moving it
    // anyway would swap two selected pills.
    EXPECT_TRUE(frame->MoveSortItemsByKey({3, 4}, VK_RIGHT, ssCtrl));
    EXPECT_EQ(order(), QStringLiteral("abcde")) << "a block packed at the edge stays";
    // Each selected pill changes places with its right neighbour: c passes d, giving a b d c e,
    // then a passes b, giving b a d c e. The selection follows to 1 and 3.
    EXPECT_TRUE(frame->MoveSortItemsByKey({0, 2}, VK_RIGHT, ssCtrl));
    EXPECT_EQ(order(), QStringLiteral("badce"));
    EXPECT_EQ(frame->SelectedSortIndexes(), QList<int>({1, 3}));
    // The same rule at the left edge: b is at 0 and a is packed against it, so both stay.
    EXPECT_TRUE(frame->MoveSortItemsByKey({0, 1}, VK_LEFT, ssCtrl));
    EXPECT_EQ(order(), QStringLiteral("badce"));
}

// A click on a pill's field opens the field list; taking the field the
// pill already has edits nothing, another field marks the criteria edited.
TEST_F(FilterSortFrameTest, ChoosingThePillsOwnFieldMarksNothing)
{
    setUpSorts();
    // Opens the field list of the pill at index 1, picks a field by name and confirms with Return.
    // An ASSERT inside a lambda only leaves the lambda, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto choose = [&](const QString &field) {
        TZelmoraCollectionItem *pill = frame->SortMetricFrame()->ObtainCollectionItem(0, 1);
        ASSERT_NE(pill, nullptr);
        QWidget *label = pill->getLabel();
        QTest::mouseClick(pill, Qt::LeftButton, {}, label->geometry().center());
        const QList<TVirtualTreeForm *> popups = frame->findChildren<TVirtualTreeForm *>();
        ASSERT_FALSE(popups.isEmpty()) << "the field list opens";
        // The newest list is the last child found, in case an earlier one is still waiting for its
        // deletion.
        TVirtualTreeForm *popup = popups.last();
        for (int i = 0; i < popup->vtValue->topLevelItemCount(); ++i)
            if (TVirtualTreeForm::NodeObject(popup->vtValue->topLevelItem(i))->Name == field)
                popup->SelectNode(popup->vtValue->topLevelItem(i));
        QTest::keyClick(popup->vtValue, Qt::Key_Return);
        // Runs the deletions that were put off with deleteLater, so a closed list is gone before
        // the next choice looks for its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The order matters. Pill 1 already holds b, so that choice must leave everything unmarked;
    // after d the criteria stay pending and statusEvents is not reset, so the unedited case could
    // not follow.
    const struct {
        const char *field;
        bool edited;
    } cases[] = {{"b", false}, {"d", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_NO_FATAL_FAILURE(choose(QString::fromLatin1(c.field)));
        EXPECT_EQ(frame->SortItems()[1].FieldName, QString::fromLatin1(c.field));
        EXPECT_EQ(frame->PendingChanges(), c.edited);
        EXPECT_EQ(frame->PanelCriteriaEdited()->isVisibleTo(host), c.edited);
        EXPECT_EQ(statusEvents > 0, c.edited);
    }
}

// The "+" button is made again at every refresh of the pills; its pictures
// leave the window's DPI reloading with it.
TEST_F(FilterSortFrameTest, TheAddButtonsPicturesLeaveTheDpiReloadingWithIt)
{
    TBaseForm *form = TBaseForm::Create<TBaseForm>(nullptr);
    host->setParent(form);
    setUpSorts();
    TImageLoadFunctions::TImageCollector *collector = form->ImageCollector();
    ASSERT_NE(collector, nullptr);
    // Counts the bindings whose control no longer exists. The pointer in a binding turns null when
    // its control is destroyed, while the entry itself stays until someone removes it.
    const auto stale = [&] {
        int count = 0;
        for (const auto &binding : collector->ImageDict)
            count += binding.Control.isNull() ? 1 : 0;
        return count;
    };
    // Makes sure there are buttons at all, as the count would otherwise be zero for the wrong
    // reason.
    ASSERT_FALSE(form->findChildren<TZelmoraCollectionActionButton *>().isEmpty());
    for (int i = 0; i < 3; ++i)
        frame->AddNextSortItem(); // each rebuilds the pills and their button
    EXPECT_EQ(stale(), 0) << "bindings of freed pictures kept";
    // The host outlives the form here and is left to TearDown, so it must not be the form's child
    // when the form goes.
    host->setParent(nullptr);
    form->Free();
}

TEST_F(FilterSortFrameTest, DirectionFlipsAndTheMenuFollowsTheSelection)
{
    setUpSorts();
    frame->ToggleSortDirection(1);
    EXPECT_EQ(frame->SortItems()[1].SortType, cstDescending);
    EXPECT_EQ(frame->SortItems()[1].SortTypeString, QStringLiteral("DESC"));
    // Brings the menu up to date as opening it would. It has to be called again after the
    // selection changes, before any action is looked at.
    frame->PopupMenuFieldPopup();
    EXPECT_TRUE(frame->FieldMenuAction(QStringLiteral("miSortDesc"))->isChecked());
    EXPECT_TRUE(frame->FieldMenuAction(QStringLiteral("miChangeField"))->isVisible());

    // Moving the first two pills to index 0 leaves the order as it was; the call is here for its
    // selection.
    frame->MoveSortItems({0, 1}, 0); // selects both
    frame->PopupMenuFieldPopup();
    EXPECT_FALSE(frame->FieldMenuAction(QStringLiteral("miChangeField"))->isVisible());
    EXPECT_FALSE(frame->FieldMenuAction(QStringLiteral("miMoveLeft"))->isVisible());
    // a is ascending and b descending, so neither direction speaks for the whole selection and
    // neither is checked.
    EXPECT_FALSE(frame->FieldMenuAction(QStringLiteral("miSortAsc"))->isChecked());
    EXPECT_FALSE(frame->FieldMenuAction(QStringLiteral("miSortDesc"))->isChecked());
    // The action sets the direction and does not flip it: b was descending already and stays so,
    // while a changes.
    frame->FieldMenuAction(QStringLiteral("miSortDesc"))->trigger();
    EXPECT_EQ(frame->SortItems()[0].SortType, cstDescending);
    EXPECT_EQ(frame->SortItems()[1].SortType, cstDescending);
}

TEST_F(FilterSortFrameTest, CopiedPillsPasteBackAndARejectedPasteChangesNothing)
{
    setUpSorts();
    // Gives e the direction that is not the default, so the paste can show whether the direction
    // was copied or merely filled in.
    frame->ToggleSortDirection(4);
    frame->MoveSortItems({3, 4}, 3); // select d and e
    frame->CopySelectedSorts();
    // Clears the edits made by the flip and the move, so that the pending state checked below can
    // only come from the paste.
    frame->Apply(false);
    frame->PasteSorts();
    // The copies of d and e go behind the existing five, and fields already in use are accepted
    // again. The pasted e is at index 6.
    EXPECT_EQ(order(), QStringLiteral("abcdede"));
    EXPECT_EQ(frame->SortItems()[6].SortType, cstDescending) << "the direction travels with the text";
    EXPECT_TRUE(frame->PendingChanges());

    frame->Apply(false);
    // A refused paste must not even notify the host, so the count starts at zero right before it.
    statusEvents = 0;
    QGuiApplication::clipboard()->setText(QStringLiteral("name ASC"));
    frame->PasteSorts();
    EXPECT_EQ(order(), QStringLiteral("abcdede"));
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_EQ(statusEvents, 0);
}

TEST_F(FilterSortFrameTest, ApplySavesTheCriteriaAndAddNewSortItemMarksNothing)
{
    setUpSorts();
    frame->MoveSortItem(4, 0);
    frame->Apply(false);
    // Read from the core list and not from the frame, which proves that Apply wrote the new order.
    const QList<STSortItem> saved = ReadSortItems(frame->SortHandle);
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[0].FieldName, QStringLiteral("e"));
    EXPECT_TRUE(frame->IsFieldSortedAndApplied(QStringLiteral("e")));
    EXPECT_EQ(frame->ObtainAppliedFieldSortType(QStringLiteral("e")), cstAscending);
    // A field without an applied criterion answers with cstDefault and not with a direction.
    EXPECT_EQ(frame->ObtainAppliedFieldSortType(QStringLiteral("zz")), cstDefault);

    // Unlike AddNextSortItem, this replaces all pills with the one given and leaves nothing
    // pending.
    frame->AddNewSortItem(QStringLiteral("b"), cstDescending);
    EXPECT_EQ(order(), QStringLiteral("b"));
    EXPECT_EQ(frame->ObtainFieldSortType(QStringLiteral("b")), cstDescending);
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_FALSE(frame->PanelCriteriaEdited()->isVisibleTo(host));
}

// ---- Presentations: record limit, builder and text mode, tabs, side by side

struct RecordsCase {
    const char *name;
    bool supportRecords;
    bool editedMarkShows;
};

TEST_F(FilterSortFrameTest, TheRecordLimitTakesDigitsAndMarksEditsOnlyWhenOffered)
{
    const RecordsCase cases[] = {{"record row offered", true, true}, {"record row off", false, false}};
    for (const RecordsCase &c : cases) {
        SCOPED_TRACE(c.name);
        delete host;
        host = new QWidget;
        host->resize(800, 300);
        frame = new TFilterSortFrame(host);
        frame->SupportRecords = c.supportRecords;
        frame->FilterHandle = NewList(Filters);
        frame->SortHandle = NewList(Sorts);
        frame->SetupControls();
        frame->PrepareShow();
        host->show();
        EXPECT_EQ(frame->PanelRecords()->isVisibleTo(host), c.supportRecords);
        EXPECT_FALSE(frame->IsLimited());
        // Asked relative to the record row and not to the host, so the answer means something even
        // when the row itself is hidden.
        EXPECT_FALSE(frame->RecordsEdit()->isVisibleTo(frame->PanelRecords()));

        frame->RecordsCombo()->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it itself.
        emit frame->RecordsCombo()->activated(1);
        EXPECT_TRUE(frame->IsLimited());
        EXPECT_TRUE(frame->UseFirstRecords());
        EXPECT_EQ(frame->GetFirstRecordsValue(), 1000);
        EXPECT_TRUE(frame->RecordsPendingChanges());
        EXPECT_EQ(frame->PanelCriteriaEdited()->isVisibleTo(host), c.editedMarkShows);
        EXPECT_FALSE(frame->PendingChanges()) << "the criteria themselves are unchanged";

        QLineEdit *edit = frame->RecordsEdit();
        edit->setFocus();
        // Puts the cursor behind the 1000 without selecting it, so the typed digit is appended:
        // 1000 and 5 make 10005.
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("x5"));
        EXPECT_EQ(edit->text(), QStringLiteral("10005")) << "a letter is dropped, a digit taken";
        edit->clear();
        // An empty edit reads as 0 and not as the earlier number.
        EXPECT_EQ(frame->GetFirstRecordsValue(), 0);

        frame->Apply(false);
        EXPECT_FALSE(frame->RecordsPendingChanges());
        EXPECT_FALSE(frame->PanelCriteriaEdited()->isVisibleTo(host));
        frame->SetUseFirstRecords(false);
        EXPECT_FALSE(frame->IsLimited());
    }
}

// A host offering text mode: it turns the criteria into scripts and back
// in the two events, as the frame leaves that work to it.
class FilterSortTextModeTest : public FilterSortFrameTest {
protected:
    void setUpTextHost(TCCConnType connType)
    {
        // Text mode and the connection type have to be known before setUpSorts, which calls
        // SetupControls.
        frame->SetSupportTextMode(true);
        frame->SetConnType(connType);
        setUpSorts();
        // Each event leaves one letter in the log: m for the switch of the mode, t for builder to
        // text, b for text to builder. The string thus checks both which events came and in what
        // order.
        frame->OnToggleFilterSortTextMode = [this](QObject *) { events += QLatin1Char('m'); };
        frame->OnToggleBuilderToText = [this](QObject *) {
            events += QLatin1Char('t');
            QStringList parts;
            // Reads the core list and not the pills. The frame therefore has to save unapplied
            // pills to SortHandle before it raises this event, or an edit just made would be lost
            // from the text.
            for (const STSortItem &item : ReadSortItems(frame->SortHandle))
                parts << item.FieldName + (item.SortType == cstDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
            // Setting the script normally counts as an edit by the user. The state is held off
            // around the call, so that the host's own text does not ask for a conversion back at
            // the next switch.
            frame->SetDisableFilterSortTextChangeState(true);
            frame->SetSortsScript(parts.join(QStringLiteral(", ")));
            frame->SetDisableFilterSortTextChangeState(false);
        };
        frame->OnToggleTextToBuilder = [this](QObject *) {
            events += QLatin1Char('b');
            TCMSorts list;
            // The block ends the write access before AppendSortItems works on the same list.
            // Emptying the list first makes the parsed items replace the old ones and not follow
            // them.
            list.FCCHandle = frame->SortHandle;
            {
                TCMAccessBracket bracket(list, TCMAccessBracket::ReadWrite);
                list.removeAllSort();
            }
            QList<STSortItem> items;
            // Splits "e DESC, a ASC" at the commas, trims each part and takes the word before the
            // first space as the field: e descending, then a ascending. An empty script yields no
            // part and so leaves the list empty.
            for (const QString &part : frame->SortsScript().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                STSortItem item;
                item.FieldName = part.trimmed().section(QLatin1Char(' '), 0, 0);
                item.SortType = part.contains(QStringLiteral("DESC")) ? cstDescending : cstAscending;
                items << item;
            }
            AppendSortItems(frame->SortHandle, items);
        };
    }
    // The toggle sits in the filter's frame, yet it switches the sort part along with it.
    void switchTo(bool text) { frame->FilterNestedListFrame()->ToggleEditMode(text); }
    QString events;
};

TEST_F(FilterSortTextModeTest, ConversionsRunOnlyAfterAnEditAndTheBuilderReloadsWhatTheHostWrote)
{
    setUpTextHost(ccSQLITE);
    // An edit in the builder that is not applied, so the first switch has something to convert.
    frame->ToggleSortDirection(1);
    switchTo(true);
    EXPECT_EQ(events, QStringLiteral("mt"));
    EXPECT_TRUE(frame->IsTextMode());
    EXPECT_TRUE(frame->SortTextPanel()->isVisibleTo(host));
    EXPECT_FALSE(frame->SortMetricFrame()->isVisibleTo(host));
    EXPECT_TRUE(frame->SortTextModeButton()->isChecked());
    EXPECT_EQ(frame->SortsScript(), QStringLiteral("a ASC, b DESC, c ASC, d ASC, e ASC"));
    EXPECT_FALSE(frame->SortTextModified()) << "text the host writes is not an edit";

    events.clear();
    // Back and forth without touching pills or text: the mode event comes twice, and the pills and
    // the text of the last conversion are used again.
    switchTo(false);
    switchTo(true);
    EXPECT_EQ(events, QStringLiteral("mm")) << "nothing edited since the last switch: no conversion";

    events.clear();
    // Set without holding off the change state, so it counts as typed by the user and the next
    // switch must convert it back.
    frame->SetSortsScript(QStringLiteral("e DESC, a ASC"));
    EXPECT_TRUE(frame->SortTextModified());
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_TRUE(frame->IsSorted());
    switchTo(false);
    EXPECT_EQ(events, QStringLiteral("mb"));
    EXPECT_EQ(order(), QStringLiteral("ea")) << "the pills show what the host wrote";
    EXPECT_EQ(frame->SortItems()[0].SortType, cstDescending);
    EXPECT_FALSE(frame->SortTextModified());
    EXPECT_FALSE(frame->FilterSortBuilderModified());
}

TEST_F(FilterSortTextModeTest, AnEmptySortTextSortsNothingWhateverThePills)
{
    setUpTextHost(ccSQLITE);
    switchTo(true);
    frame->SetSortsScript(QString());
    // The pills are still there, which shows that in text mode the text alone decides whether
    // anything is sorted.
    EXPECT_EQ(frame->SortItems().size(), 5);
    EXPECT_FALSE(frame->IsSorted());
    frame->OnGetSorted = [] { return true; };
    EXPECT_TRUE(frame->IsSorted()) << "the host's answer wins";
}

TEST_F(FilterSortTextModeTest, ClearingSortsInTextModeEmptiesTheText)
{
    setUpTextHost(ccSQLITE);
    switchTo(true);
    frame->SetSortsScript(QStringLiteral("a ASC"));
    frame->RemoveAllSortItems();
    EXPECT_EQ(frame->SortsScript(), QString());
    EXPECT_EQ(frame->SortItems().size(), 5) << "the pills wait for the switch back";
}

TEST_F(FilterSortTextModeTest, MongoTextModePutsFilterAndSortSideBySide)
{
    setUpTextHost(ccMONGODB);
    // An odd width cannot be halved evenly: 801 pixels give 400 and 401 at best, which is why the
    // widths below may differ by 1.
    frame->setFixedWidth(801);
    EXPECT_FALSE(frame->PanelVerticalFilterSort()->isVisibleTo(host));
    switchTo(true);
    // Lets the pending layout work run, as the new panels have no final widths before it.
    QApplication::processEvents();
    ASSERT_TRUE(frame->PanelVerticalFilterSort()->isVisibleTo(host));
    // The filter frame and the sort memo are moved into the side-by-side panels and not duplicated
    // there; switching back has to move the filter frame out again.
    EXPECT_TRUE(frame->PanelVerticalFilter()->isAncestorOf(frame->FilterNestedListFrame()));
    EXPECT_TRUE(frame->PanelVerticalSort()->isAncestorOf(frame->SortMemo()));
    EXPECT_TRUE(frame->PanelToggleSortEditMode()->isVisibleTo(host)) << "one toggle serves both";
    EXPECT_FALSE(frame->FilterNestedListFrame()->PanelToggleEditMode()->isVisibleTo(host));
    EXPECT_NEAR(frame->PanelVerticalFilter()->width(), frame->PanelVerticalSort()->width(), 1);
    // Two panels that were never laid out could be equally narrow. This bound shows that they
    // share the frame's width.
    EXPECT_GT(frame->PanelVerticalFilter()->width(), 350);

    switchTo(false);
    QApplication::processEvents();
    EXPECT_FALSE(frame->PanelVerticalFilterSort()->isVisibleTo(host));
    EXPECT_FALSE(frame->PanelVerticalFilter()->isAncestorOf(frame->FilterNestedListFrame()));
    EXPECT_TRUE(frame->SortMetricFrame()->isVisibleTo(host));
    EXPECT_TRUE(frame->FilterNestedListFrame()->PanelToggleEditMode()->isVisibleTo(host));
}

TEST_F(FilterSortFrameTest, TabsShowOnePageAndKeepTheHostHeight)
{
    // Set before setUpSorts, since the record row is decided when the controls are set up.
    frame->SupportRecords = true;
    setUpSorts();
    EXPECT_FALSE(frame->PanelLeft()->isVisibleTo(host));
    EXPECT_TRUE(frame->PanelRecords()->isVisibleTo(host));
    const int stackedHeight = host->height();

    frame->SetIsTabbed(true);
    EXPECT_TRUE(frame->PanelLeft()->isVisibleTo(host));
    EXPECT_TRUE(frame->PanelFilter()->isVisibleTo(host));
    EXPECT_FALSE(frame->PanelSort()->isVisibleTo(host));
    EXPECT_FALSE(frame->PanelRecords()->isVisibleTo(host)) << "a tab never shows the record row";
    // The host gives up the height of the hidden record row and one pixel more: with a row of 30,
    // a host of 300 would become 269. The maximum height is used because the row is hidden by now.
    EXPECT_EQ(host->height(), stackedHeight - frame->PanelRecords()->maximumHeight() - 1);

    frame->SortTabImage()->click();
    EXPECT_TRUE(frame->IsSortTabSelected());
    EXPECT_FALSE(frame->PanelFilter()->isVisibleTo(host));
    EXPECT_TRUE(frame->PanelSort()->isVisibleTo(host));
    EXPECT_TRUE(frame->PanelSortTitle()->isVisibleTo(host));
    EXPECT_EQ(order(), QStringLiteral("abcde")) << "the pills survive the switch";

    const int tabbedHeight = host->height();
    // Without a check for an unchanged value, the record row's height would be taken off the host
    // a second time.
    frame->SetIsTabbed(true);
    EXPECT_EQ(host->height(), tabbedHeight) << "the same value twice leaves the height alone";
    frame->SetIsTabbed(false);
    EXPECT_EQ(host->height(), stackedHeight);
    EXPECT_FALSE(frame->PanelLeft()->isVisibleTo(host));
    EXPECT_TRUE(frame->PanelRecords()->isVisibleTo(host));
}

TEST_F(FilterSortFrameTest, TheTabStripNeedsBothParts)
{
    frame->SupportSort = false;
    frame->FilterHandle = NewList(Filters);
    frame->SetupControls();
    frame->PrepareShow();
    host->show();
    // The request for tabs is made, but with only the filter part there is nothing to switch
    // between, so the strip stays hidden and the filter stays in view.
    frame->SetIsTabbed(true);
    EXPECT_FALSE(frame->PanelLeft()->isVisibleTo(host));
    EXPECT_TRUE(frame->PanelFilter()->isVisibleTo(host));
}

} // namespace
