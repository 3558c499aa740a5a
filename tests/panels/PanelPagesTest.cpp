// The paged scroll box, the section switch and the panel flash, and the
// notifications through which the core library scrolls to and flashes a
// control from its own threads.
#include "BaseForm.h"
#include "CONotificationCenter.h"
#include "ControlFrame.h"
#include "PanelTestSupport.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

using namespace paneltest;

// Shows forms of the core library in a real TControlFrame and checks the widgets and the
// description they write back. A test fills its form first and then calls NewFrame, which builds
// the widgets from what is there. The fixture keeps a thread center and a notification center
// alive behind two global pointers and registers a form id that ties the frame to posted
// notifications. Post sends such a notification from a worker, so its effect is seen only after
// the test has run the event loop with a wait.
class PanelPagesTest : public PanelTest {
protected:
    void SetUp() override
    {
        // The base comes first because it sets up facade, whose handle the notification center is
        // built with.
        PanelTest::SetUp();
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
        center = std::make_unique<TCONotificationCenter>(facade.FCCHandle);
        NotificationCenter = center.get();
        formID = FormIDRegistry().Register();
    }
    void TearDown() override
    {
        // The global is cleared before the object behind it is destroyed, so it never points at a
        // dead one. ThreadCenter stays set until WaitThreadsTerminate has returned, so it is valid
        // for as long as workers run.
        NotificationCenter = nullptr;
        center.reset();
        threads->WaitThreadsTerminate();
        ThreadCenter = nullptr;
        threads.reset();
        FormIDRegistry().Remove(formID);
        PanelTest::TearDown();
    }

    // The form id has to be registered by now, so this works only between SetUp and TearDown. The
    // caller owns the frame, which dies with the test body, before TearDown takes the centers
    // away.
    std::unique_ptr<TControlFrame> NewFrame(void *root)
    {
        auto frame = std::make_unique<TControlFrame>(nullptr);
        frame->setParentFormID(formID);
        frame->resize(400, 300);
        frame->prepareShow(root);
        frame->show();
        return frame;
    }
    // A paged scroll box with one panel per title, each with memos enough to
    // scroll.
    std::vector<void *> AddPages(void *form, const QStringList &titles, int memosPerPage = 6)
    {
        void *root = Root(form);
        std::vector<void *> pages;
        // The titles are written in one go before any panel exists; panel i then belongs to title
        // i, so the two orders must agree.
        Write<TCMControlScrollBox>(root, [&](TCMControlScrollBox &v) {
            for (const QString &title : titles)
                v.insertString(12, title, -1);
            v.setActivePageIndex(0);
        });
        for (qsizetype i = 0; i < titles.size(); ++i) {
            void *page = Add(form, root, ControlKindPanel);
            for (int m = 0; m < memosPerPage; ++m)
                Add(form, page, ControlKindMemo);
            pages.push_back(page);
        }
        return pages;
    }
    void Post(void *form, const char *notification, void *description)
    {
        Fixtures().postFromWorker(form, notification, description);
    }
    static QList<int> TitleLefts(TControlScrollBox *box)
    {
        QList<int> lefts;
        for (TControlPageTitle *title : box->PageLabelList())
            lefts << title->x();
        return lefts;
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    std::unique_ptr<TCONotificationCenter> center;
    quint32 formID = 0;
};

struct TitleCase {
    const char *name;
    QList<int> widths;
    int padding;
    int headerWidth;
    QList<int> lefts;
};

// The padding follows each title, the last one included, and the whole run is centred: 40 + 50 +
// 60 + 3 * 18 = 204, so the first title starts at (400 - 204) / 2 = 98 and the next at 98 + 40 +
// 18 = 156. A run wider than the header starts left of it: 600 + 36 = 636 gives (400 - 636) / 2 =
// -118.
TEST(PageTitleLayout, TitlesRunWithTheirPaddingAndAreCentredAsAWhole)
{
    const TitleCase cases[] = {
        {"three titles", {40, 50, 60}, 18, 400, {98, 156, 224}},
        {"one title", {100}, 18, 400, {141}},
        {"wider than the header", {300, 300}, 18, 400, {-118, 200}},
        {"no titles", {}, 18, 400, {}},
    };
    for (const TitleCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TControlScrollBox::PageTitleLefts(c.widths, c.padding, c.headerWidth), c.lefts);
    }
}

// A click on a title and a call of switchPage have the same effect: the page's own scroll value
// comes back, and the active index is written to the description and reported once.
TEST_F(PanelPagesTest, EachPageShowsAloneUnderItsTitleAndKeepsItsScrollPosition)
{
    void *form = NewForm(ControlKindScrollBox);
    const std::vector<void *> pages = AddPages(form, {"General", "Axes", "Legend"});
    auto frame = NewFrame(Root(form));
    auto *box = dynamic_cast<TControlScrollBox *>(frame->RootContainer());
    ASSERT_NE(box, nullptr);

    ASSERT_EQ(box->PageCount(), 3);
    ASSERT_EQ(box->PageLabelList().size(), 3);
    EXPECT_TRUE(box->FPageHeaderPanel->isVisible());
    QList<int> widths;
    for (TControlPageTitle *title : box->PageLabelList())
        widths << title->width();
    EXPECT_EQ(TitleLefts(box), TControlScrollBox::PageTitleLefts(widths, 18, box->FPageHeaderPanel->width()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box->PagePanel(i)->isVisible(), i == 0);
        EXPECT_EQ(frame->findControl(pages[size_t(i)])->parentWidget(), box->PagePanel(i));
    }
    EXPECT_TRUE(box->PageLabelList()[0]->IsActivePage());

    // A scroll bar clamps setValue to its maximum, so the page must be able to scroll past 120 or
    // a different value would be remembered.
    ASSERT_GT(box->verticalScrollBar()->maximum(), 120);
    box->verticalScrollBar()->setValue(120);
    QTest::mouseClick(box->PageLabelList()[1], Qt::LeftButton);
    EXPECT_EQ(box->ActivePageIndex(), 1);
    EXPECT_TRUE(box->PagePanel(1)->isVisible());
    EXPECT_FALSE(box->PagePanel(0)->isVisible());
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(box->PageLabelList()[1]->IsActivePage());
    EXPECT_FALSE(box->PageLabelList()[0]->IsActivePage());
    EXPECT_EQ(Read<TCMControlScrollBox>(Root(form), [](TCMControlScrollBox &v) { return v.ActivePageIndex(); }), 1);
    // One in total: building and showing the frame reported nothing, the click once.
    EXPECT_EQ(Changes(form, Root(form)), 1);

    box->switchPage(0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 120);
    EXPECT_EQ(Changes(form, Root(form)), 2);

    // The active page's title, and indexes that name no page, change nothing.
    for (int index : {0, -1, 3, 7}) {
        SCOPED_TRACE(index);
        box->switchPage(index);
        EXPECT_EQ(box->ActivePageIndex(), 0);
        EXPECT_TRUE(box->PagePanel(0)->isVisible());
        EXPECT_EQ(Changes(form, Root(form)), 2);
    }
}

TEST_F(PanelPagesTest, WithoutPagesTheChildrenShareOneContentAndNoHeaderShows)
{
    void *form = NewForm(ControlKindScrollBox);
    void *panel = Add(form, Root(form), ControlKindPanel);
    void *edit = Add(form, Root(form), ControlKindEdit);
    auto frame = NewFrame(Root(form));
    auto *box = dynamic_cast<TControlScrollBox *>(frame->RootContainer());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->FPageHeaderPanel->isVisible());
    EXPECT_EQ(box->PageCount(), 0);
    EXPECT_EQ(frame->findControl(panel)->parentWidget(), box->FPagePanel);
    EXPECT_EQ(frame->findControl(edit)->parentWidget(), box->FPagePanel);
    EXPECT_FALSE(box->FDescriptionPanel->isVisible());
}

// The geometry is compared in both cases, so the panel follows the size of the box even while it
// is hidden.
TEST_F(PanelPagesTest, AnEmptyBoxShowsItsDescriptionTextOverItself)
{
    struct Case {
        const char *text;
        bool shown;
    };
    for (const Case &c : {Case{"", false}, Case{"Choose a chart first.", true}}) {
        SCOPED_TRACE(c.text);
        void *form = NewForm(ControlKindScrollBox);
        Write<TCMControlScrollBox>(Root(form), [&](TCMControlScrollBox &v) { v.setDescription(c.text); });
        auto frame = NewFrame(Root(form));
        auto *box = dynamic_cast<TControlScrollBox *>(frame->RootContainer());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->FDescriptionPanel->isVisible(), c.shown);
        frame->resize(300, 200);
        EXPECT_EQ(box->FDescriptionPanel->geometry(), box->rect());
    }
}

// The target sits on the page that is not active, inside two collapsed sections. The page must be
// shown and both sections opened before the scroll value is worked out, because the target's
// position is not final until they have their full height.
TEST_F(PanelPagesTest, ScrollFromACoreThreadShowsThePageOpensTheSectionsAndBringsTheControlUp)
{
    void *form = NewForm(ControlKindScrollBox);
    const std::vector<void *> pages = AddPages(form, {"General", "Data"}, 2);
    void *outer = Add(form, pages[1], ControlKindSection);
    void *inner = Add(form, outer, ControlKindSection);
    for (void *section : {outer, inner})
        Write<TCMControlSection>(section, [](TCMControlSection &v) {
            v.setDescription("Level");
            v.setExpandable(true);
            v.setExpanded(false);
        });
    for (int m = 0; m < 4; ++m)
        Add(form, inner, ControlKindMemo);
    void *target = Add(form, inner, ControlKindEdit);
    // Memos below the target leave room to scroll; without them the scroll bar could reach its
    // maximum before the target was high enough.
    for (int m = 0; m < 4; ++m)
        Add(form, inner, ControlKindMemo);
    auto frame = NewFrame(Root(form));
    auto *box = dynamic_cast<TControlScrollBox *>(frame->RootContainer());
    ASSERT_NE(box, nullptr);
    QWidget *edit = frame->findControl(target);
    ASSERT_NE(edit, nullptr);

    Post(form, "CMControlScroll", target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->ActivePageIndex() == 1; }, 20000));
    for (void *section : {outer, inner}) {
        EXPECT_TRUE(dynamic_cast<TControlSection *>(frame->findControl(section))->Expanded());
        EXPECT_TRUE(Read<TCMControlSection>(section, [](TCMControlSection &v) { return v.Expanded(); }));
    }
    const int top = edit->mapTo(box->viewport(), QPoint(0, 0)).y();
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
    // The target's top lands a third of the way down the viewport, in whole pixels: a height of
    // 250 would give 83.
    EXPECT_EQ(top, box->viewport()->height() / 3);
}

// The target is taken from the form's default focus. The call only starts the work and returns;
// the page changes later, when the wait handles events.
TEST_F(PanelPagesTest, ScrollingToTheDefaultFocusShowsItsPageFromTheCoreLibrarysWorker)
{
    void *form = NewForm(ControlKindScrollBox);
    const std::vector<void *> pages = AddPages(form, {"General", "Data", "Style"}, 1);
    void *target = Add(form, pages[2], ControlKindEdit);
    Fixtures().setDefaultFocus(form, target);
    auto frame = NewFrame(Root(form));
    auto *box = dynamic_cast<TControlScrollBox *>(frame->RootContainer());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->ActivePageIndex(), 0);
    frame->scrollToDefaultFocusControl();
    EXPECT_EQ(box->ActivePageIndex(), 0); // nothing happens inside the call
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->ActivePageIndex() == 2; }, 20000));
    EXPECT_TRUE(frame->findControl(target)->isVisible());
}

TEST_F(PanelPagesTest, HighlightFromACoreThreadFlashesThePanelAndItsInnerPanelsTogether)
{
    void *form = NewForm(ControlKindScrollBox);
    void *outer = Add(form, Root(form), ControlKindPanel);
    void *inner = Add(form, outer, ControlKindPanel);
    void *edit = Add(form, Root(form), ControlKindEdit);
    auto frame = NewFrame(Root(form));
    auto *outerPanel = dynamic_cast<TControlPanel *>(frame->findControl(outer));
    auto *innerPanel = dynamic_cast<TControlPanel *>(frame->findControl(inner));
    ASSERT_TRUE(outerPanel && innerPanel);
    // An index equal to HighlightFrameSize means at rest; while the flash runs the index is below
    // it.
    EXPECT_EQ(outerPanel->HighlightFrameIndex(), TControlPanel::HighlightFrameSize);

    // A control that is no panel, and a handle without a control, are
    // passed over.
    Post(form, "CMControlHighlight", edit);
    // This panel belongs to another form, so the frame has no control for its handle. Both posts
    // that lead nowhere come before the real one: if they broke the delivery, the flash would not
    // start.
    Post(form, "CMControlHighlight", Root(NewForm(ControlKindPanel)));
    Post(form, "CMControlHighlight", outer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outerPanel->HighlightRunning(); }, 20000));
    // Time enough to leave frame 0 while the flash is still under way. No events run between the
    // reads below, so the two panels are compared at the same instant.
    QTest::qWait(60);
    const int frameIndex = outerPanel->HighlightFrameIndex();
    EXPECT_GT(frameIndex, 0);
    EXPECT_LT(frameIndex, TControlPanel::HighlightFrameSize);
    EXPECT_EQ(innerPanel->HighlightFrameIndex(), frameIndex);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !outerPanel->HighlightRunning(); }, 20000));
    EXPECT_EQ(outerPanel->HighlightFrameIndex(), TControlPanel::HighlightFrameSize);
    EXPECT_EQ(innerPanel->HighlightFrameIndex(), TControlPanel::HighlightFrameSize);
}

// The alpha climbs from 127 to 255 over the first 50 frames, so frame 25 is halfway with 191. Then
// it falls by about 2.55 a frame: 255 - 50 * 2.55 gives 127 at frame 100, and frame 149 has 2
// left, fractions dropped.
TEST(PanelHighlight, TheOverlayRisesToFullAndFadesOut)
{
    const struct {
        int index;
        int alpha;
    } cases[] = {{0, 127}, {25, 191}, {50, 255}, {100, 127}, {149, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(TControlPanel::HighlightAlpha(c.index, TControlPanel::HighlightFrameSize), c.alpha);
    }
}

TEST_F(PanelPagesTest, NotificationsForAClosedWindowAreDropped)
{
    void *form = NewForm(ControlKindScrollBox);
    void *panel = Add(form, Root(form), ControlKindPanel);
    auto frame = NewFrame(Root(form));
    auto *control = dynamic_cast<TControlPanel *>(frame->findControl(panel));
    ASSERT_NE(control, nullptr);
    FormIDRegistry().Remove(formID);
    Post(form, "CMControlHighlight", panel);
    QTest::qWait(50);
    EXPECT_FALSE(control->HighlightRunning());
    // TearDown removes formID again, so it needs a registered one.
    formID = FormIDRegistry().Register();
}

// A click on the header is the user's change, so it is written to the description and reported.
// refreshControl goes the other way, from the description to the widget, and must restore state
// and height without a report.
TEST_F(PanelPagesTest, CollapsingASectionReportsOnceAndARefreshReportsNothing)
{
    void *form = NewForm(ControlKindScrollBox);
    void *section = Add(form, Root(form), ControlKindSection);
    Write<TCMControlSection>(section, [](TCMControlSection &v) {
        v.setDescription("Level");
        v.setExpandable(true);
        v.setExpanded(true);
    });
    Add(form, section, ControlKindCheckBox);
    Add(form, section, ControlKindCheckBox);
    auto frame = NewFrame(Root(form));
    auto *control = dynamic_cast<TControlSection *>(frame->findControl(section));
    ASSERT_NE(control, nullptr);
    const int expandedHeight = control->height();

    QTest::mouseClick(control->FHeader, Qt::LeftButton);
    EXPECT_FALSE(control->Expanded());
    EXPECT_FALSE(control->FContentPanel->isVisible());
    EXPECT_EQ(control->height(), control->FHeader->height());
    EXPECT_FALSE(Read<TCMControlSection>(section, [](TCMControlSection &v) { return v.Expanded(); }));
    EXPECT_EQ(Changes(form, section), 1);

    Write<TCMControlSection>(section, [](TCMControlSection &v) { v.setExpanded(true); });
    frame->refreshControl(section, control, true, false);
    EXPECT_TRUE(control->Expanded());
    EXPECT_EQ(control->height(), expandedHeight);
    EXPECT_EQ(Changes(form, section), 1);
}

} // namespace
