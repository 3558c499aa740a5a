// The event fan-out of a builder window, the subquery breadcrumb and the SQL
// preview pane over a real engine.
#include "EEMemo.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "QBFunctionObjects.h"
#include "QueryBuilderCallbacks.h"
#include "QBEngineEvents.h"
#include "WyseTestSupport.h"
#include "libolm.h"
#include "QBBaseFrame.h"
#include "QBBreadcrumbFrame.h"
#include "QBQueryPreviewFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>

using namespace wysetest;

namespace {

// Records the events it receives.
class RecordingFrame : public TQBBaseFrame {
public:
    using TQBBaseFrame::TQBBaseFrame;
    void PrepareShow() override {}
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override
    {
        events << QStringLiteral("modified");
        lastSender = Sender;
        // The set is asked during the call and just the answer is kept, so the recorder holds no
        // pointer to it after the handler returns.
        limitInSet = wyse::qb_elementSetContains(ElementEnumSet, QBClauseLIMIT) != 0;
    }
    void HandleTopLevelQueryComponentLayerChanged(void *) override { events << QStringLiteral("layer"); }
    void HandleDatabaseTypeChanged(qint32 type) override { events << QStringLiteral("type %1").arg(type); }

    QStringList events;
    // Compared by address and never dereferenced. Clearing events resets neither this nor
    // limitInSet; both keep the values of the latest modified event.
    void *lastSender = nullptr;
    bool limitInSet = false;
};

// A modifier that sets the LIMIT count.
bool setLimitCount(void *limit, std::int32_t count)
{
    // The current info is read first and written back whole, so the count changes while the other
    // fields keep their values.
    TQBSQLLimitInfo info{};
    wyse::qb_getLimitInfo(limit, &info);
    info.limit = count;
    wyse::qb_setLimitInfo(limit, &info);
    return true;
}

// Fixture with a host and the engine it hands out. Tests register panes in the host's FQBFrames
// and then drive the engine. The engine comes from the host, so it must not be used once the host
// is deleted.
class PanesTest : public CallbacksTest {
protected:
    static void SetUpTestSuite()
    {
        // The library is loaded once for the suite, and not at all if an earlier suite in the same
        // process already did it.
        if (!LibolmHandle())
            LoadLibolm();
    }
    void SetUp() override
    {
        CallbacksTest::SetUp();
        host = new TQBEngineEvents(nullptr);
        engine = host->EngineHandle();
        // A fatal failure here returns before the null handle reaches the next call, and the test
        // body is skipped.
        ASSERT_NE(engine, nullptr);
        wyse::qb_setDatabaseType(engine, QBDatabaseSQLite, 0);
    }
    void TearDown() override
    {
        delete host;
        CallbacksTest::TearDown();
    }

    // After a parse each registered pane has received a layer event and then a modified event, so
    // a test that counts later events clears the list first.
    void parse(const char *sql) { wyse::qb_parseQuery(engine, host, sql, nullptr); }

    // The subquery of the first FROM item of the layer being edited.
    void *firstSubquery()
    {
        // Goes from the FROM expression to its root vector, to item 0, to that item's statement.
        // Nothing checks that item 0 is a subquery; the caller's SQL must ensure it. The lookup
        // follows the current layer, so calling it again after entering a subquery finds the next
        // one down.
        TQBFromExpressionInfo from{};
        wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &from);
        TQBSQLSubquerySourceComponent subquery{};
        wyse::qb_getSubquerySourceInfo(wyse::qb_getComponentVectorItem(from.root, 0), &subquery);
        return subquery.statement;
    }

    TQBEngineEvents *host = nullptr;
    void *engine = nullptr;
};

TEST_F(PanesTest, EventsReachEveryPaneInOrderOnlyForTheLayerBeingEdited)
{
    RecordingFrame first(nullptr, engine), second(nullptr, engine);
    host->FQBFrames << &first << &second;
    parse("SELECT s.a FROM (SELECT a FROM t) AS s");
    EXPECT_EQ(first.events, (QStringList{QStringLiteral("layer"), QStringLiteral("modified")}));
    EXPECT_EQ(second.events, first.events);
    first.events.clear();

    // An edit through the engine names its sender and its clause.
    QBRunModifier([](void *limit) { return setLimitCount(limit, 5); },
                  [&](void *modifier) { wyse::qb_modifyLimitComponent(engine, QBClauseLIMIT, &second, modifier); });
    // The list was cleared after the parse, so this also proves that a LIMIT edit sends one
    // modified event and no layer event.
    EXPECT_EQ(first.events, QStringList{QStringLiteral("modified")});
    // The second pane is named as the sender, and the first pane gets that pointer unchanged.
    EXPECT_EQ(first.lastSender, &second);
    EXPECT_TRUE(first.limitInSet);
    // The last eight characters are the line break plus the seven of "LIMIT 5", so the clause must
    // end the query on a line of its own.
    EXPECT_EQ(std::string(wyse::qb_obtainQuery(engine)).substr(std::string(wyse::qb_obtainQuery(engine)).size() - 8),
              "\nLIMIT 5");

    // A change reported for layer 1 while layer 0 is edited reaches no pane.
    first.events.clear();
    host->HandleTopLevelQueryComponentElementModified(nullptr, nullptr, 1);
    EXPECT_TRUE(first.events.isEmpty());

    // Inside the subquery, edits of layer 1 are the panes' business.
    wyse::qb_enterSubqueryLayer(engine, firstSubquery(), "s");
    // Depth counts from 0 for the main query, so one step into a subquery gives 1.
    EXPECT_EQ(wyse::qb_getLayerDepth(engine), 1);
    first.events.clear();
    QBRunModifier([](void *limit) { return setLimitCount(limit, 2); },
                  [&](void *modifier) { wyse::qb_modifyLimitComponent(engine, QBClauseLIMIT, &first, modifier); });
    EXPECT_EQ(first.events, QStringList{QStringLiteral("modified")});
    // The reverse of the earlier case: layer 0 is reported while layer 1 is edited, so the count
    // stays at the one event from the LIMIT edit.
    host->HandleTopLevelQueryComponentElementModified(nullptr, nullptr, 0);
    EXPECT_EQ(first.events.size(), 1);
}

TEST_F(PanesTest, DatabaseTypeChangeRunsTheWindowStepFirst)
{
    RecordingFrame frame(nullptr, engine);
    host->FQBFrames << &frame;
    QStringList order;
    // The callback appends whatever the pane has recorded so far. An empty list adds nothing, so
    // order ends as just "window 2"; had the pane been told first, "type 2" would follow it.
    host->OnDatabaseTypeChanged = [&](qint32 type) {
        order << QStringLiteral("window %1").arg(type);
        order << frame.events;
    };
    wyse::qb_setDatabaseType(engine, QBDatabasePostgreSQL, 150000);
    EXPECT_EQ(order, QStringList{QStringLiteral("window 2")});
    EXPECT_EQ(frame.events, QStringList{QStringLiteral("type 2")});
}

TEST_F(PanesTest, LayerChangesRebuildTheBreadcrumb)
{
    QWidget navigation;
    auto *breadcrumb = new TQBBreadcrumbFrame(&navigation);
    host->Breadcrumb = breadcrumb;
    host->PanelNavigation = &navigation;
    // Shown before the parse, so that finding it hidden afterwards proves the layer change hid it.
    navigation.show();
    parse("SELECT * FROM (SELECT * FROM (SELECT 1 AS v) AS inner1) AS outer1");
    // The strip counts the layers entered, not the nesting in the SQL: three nested queries still
    // give one button until a subquery is opened.
    EXPECT_EQ(breadcrumb->BreadcrumbCount(), 1);
    EXPECT_EQ(breadcrumb->ArrowCount(), 0);
    EXPECT_TRUE(navigation.isHidden());

    wyse::qb_enterSubqueryLayer(engine, firstSubquery(), "outer1");
    wyse::qb_enterSubqueryLayer(engine, firstSubquery(), "inner1");
    // Fatal on a mismatch, because the buttons are fetched by index below. Arrows stand between
    // buttons, so three buttons have two.
    ASSERT_EQ(breadcrumb->BreadcrumbCount(), 3);
    EXPECT_EQ(breadcrumb->ArrowCount(), 2);
    EXPECT_EQ(breadcrumb->Breadcrumb(0)->text(), QStringLiteral("Main Query"));
    EXPECT_EQ(breadcrumb->Breadcrumb(2)->text(), QStringLiteral("inner1"));
    EXPECT_FALSE(navigation.isHidden());

    // A click names the layer; the owner goes back to it.
    qint32 clicked = -1;
    breadcrumb->OnBreadcrumbButtonClick = [&](qint32 index) { clicked = index; };
    breadcrumb->Breadcrumb(1)->click();
    EXPECT_EQ(clicked, 1);

    // The click only reported its index. The strip shrinks here, as two leaves take the depth from
    // 2 back to 0.
    wyse::qb_leaveSubqueryLayer(engine);
    wyse::qb_leaveSubqueryLayer(engine);
    EXPECT_EQ(breadcrumb->BreadcrumbCount(), 1);
    EXPECT_EQ(breadcrumb->ArrowCount(), 0);
    EXPECT_TRUE(navigation.isHidden());
}

TEST(BreadcrumbFrame, ArrowButtonsShowOnlyWhenTheButtonsOverflow)
{
    QWidget owner;
    auto *frame = new TQBBreadcrumbFrame(&owner);
    owner.resize(200, 34);
    frame->resize(200, 34);
    owner.show();
    frame->AddBreadcrumb(QStringLiteral("Main Query"));
    frame->FrameResize();
    EXPECT_TRUE(frame->btBreadcrumbLeft->isHidden());
    for (int i = 0; i < 6; ++i)
        frame->AddBreadcrumb(QStringLiteral("a rather long subquery name %1").arg(i));
    // Adding does not show them; the resize settles it.
    EXPECT_TRUE(frame->btBreadcrumbLeft->isHidden());
    frame->resize(201, 34);
    frame->FrameResize();
    EXPECT_FALSE(frame->btBreadcrumbLeft->isHidden());
    EXPECT_FALSE(frame->btBreadcrumbRight->isHidden());

    // One click is one line; the hold timer scrolls only after 250 ms.
    frame->btBreadcrumbRight->click();
    // Read before control returns to the event loop, so the hold timer cannot have added to it.
    const int afterClick = frame->ScrollPosition();
    EXPECT_GT(afterClick, 0);
    frame->RemoveAllBreadcrumbs();
    EXPECT_EQ(frame->ArrowCount(), 0);
    // The first button after a clear gets no arrow before it, just as on a new strip.
    frame->AddBreadcrumb(QStringLiteral("again"));
    EXPECT_EQ(frame->ArrowCount(), 0);
}

// The window shows the strip once a second layer is there: two short
// layers fit and leave the arrow buttons hidden.
TEST(BreadcrumbFrame, AStripShownWithTwoShortLayersHasNoArrowButtons)
{
    QWidget navigation;
    auto *layout = new QHBoxLayout(&navigation);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new TQBBreadcrumbFrame(&navigation);
    layout->addWidget(frame);
    navigation.resize(700, 34);
    frame->AddBreadcrumb(QStringLiteral("Main Query"));
    frame->AddBreadcrumb(QStringLiteral("s"));
    navigation.show();
    // Delivers the pending show and layout events. The frame gets its width from the layout here,
    // with no direct FrameResize call, and the arrow buttons must be right after that.
    QApplication::processEvents();
    EXPECT_TRUE(frame->btBreadcrumbLeft->isHidden());
    EXPECT_TRUE(frame->btBreadcrumbRight->isHidden());
}

// Adds a visible preview pane that is registered with the host, so that engine events reach it as
// they would in a window.
class PreviewTest : public PanesTest {
protected:
    void SetUp() override
    {
        PanesTest::SetUp();
        preview = new TQBQueryPreviewFrame(nullptr, engine);
        preview->Initialize(libkorInterface::ccSQLITE);
        preview->resize(600, 400);
        preview->show();
        host->FQBFrames << preview;
    }
    void TearDown() override
    {
        // The pane goes before the host and engine it uses. A test that deletes it early sets the
        // pointer to null, which makes this delete do nothing.
        delete preview;
        PanesTest::TearDown();
    }
    // Regenerates and waits until the result is on screen.
    void regenerate()
    {
        preview->UpdatePreview();
        // UpdatePreview raises the started generation and the result arrives later; the two
        // numbers are equal once the latest result is shown.
        ASSERT_TRUE(waitFor([this] { return preview->ShownGeneration() == preview->StartedGeneration(); }));
    }

    TQBQueryPreviewFrame *preview = nullptr;
};

TEST_F(PreviewTest, WithoutAStatementThePaneSaysSo)
{
    regenerate();
    EXPECT_EQ(preview->EmptyStateText(), QStringLiteral("No preview available."));
    EXPECT_FALSE(preview->EditorVisible());
    EXPECT_TRUE(preview->PreviewText().isEmpty());
}

TEST_F(PreviewTest, ShowsTheQueryAndMarksTheLayerBeingEdited)
{
    parse("SELECT s.a FROM (SELECT a FROM t WHERE a > 1) AS s");
    // The parse marks the preview as out of date, and the text is produced by the regeneration
    // that follows.
    EXPECT_TRUE(preview->NeedsUpdatePreview());
    regenerate();
    const QString whole = preview->PreviewText();
    EXPECT_EQ(whole.toStdString(), std::string(wyse::qb_obtainQuery(engine)));
    EXPECT_TRUE(preview->EditorVisible());
    EXPECT_TRUE(preview->EmptyStateText().isEmpty());
    // The pair -1, -1 means no marked lines, as is the case while the main query is edited.
    EXPECT_EQ(preview->HighlightedLines(), qMakePair(qint64(-1), qint64(-1)));
    EXPECT_TRUE(preview->PanelBottom->isHidden());

    wyse::qb_enterSubqueryLayer(engine, firstSubquery(), "s");
    EXPECT_FALSE(preview->PanelBottom->isHidden());
    regenerate();
    // Within the whole query, the subquery's lines are marked.
    EXPECT_EQ(preview->PreviewText(), whole);
    const auto lines = preview->HighlightedLines();
    EXPECT_EQ(lines.first, 4);  // "SELECT" of the subquery
    // Both ends are included: 4 to 9 is six lines, the four checked at the end of this test plus
    // two for the WHERE clause.
    EXPECT_EQ(lines.second, 9); // its last line
    // With the box ticked only the subquery is shown, nothing marked.
    preview->ckShowCurrentLayerOnly->click();
    ASSERT_TRUE(waitFor([this] { return preview->ShownGeneration() == preview->StartedGeneration(); }));
    EXPECT_TRUE(preview->PreviewText().startsWith(QStringLiteral("SELECT\n\t\"a\"\nFROM\n\t\"t\"")));
    EXPECT_EQ(preview->HighlightedLines().first, -1);
}

TEST_F(PreviewTest, FocusedComponentsAreMarkedUntilTheyAreGone)
{
    parse("SELECT a FROM t INNER JOIN u ON u.id = t.id, v WHERE a = 1");
    void *where = wyse::qb_getWhereRoot(engine);
    void *items = wyse::qb_getAllFromItems(wyse::qb_getFromExpression(engine));
    // The list is flat and holds the joins beside the tables: t, INNER JOIN, u, comma, v. That
    // puts the joins at 1 and 3.
    void *innerJoin = wyse::qb_getComponentVectorItem(items, 1);
    void *commaJoin = wyse::qb_getComponentVectorItem(items, 3);
    // This frees the vector alone; the join pointers taken from it are still used below.
    wyse::qb_freeComponentVector(items);
    wyse::qb_setComponentSelected(engine, where, 1, nullptr);
    regenerate();
    const QString text = preview->PreviewText();
    auto marked = [&] {
        QStringList pieces;
        // Ranges are byte offsets into the UTF-8 text, so the cut is made on the bytes and not on
        // the QString. Selecting does not alter the query, so the text fetched once serves both
        // checks.
        for (const auto &[start, length] : preview->HighlightedRanges())
            pieces << QString::fromUtf8(text.toUtf8().mid(start, length));
        return pieces;
    };
    EXPECT_EQ(marked(), QStringList{QStringLiteral("=")});

    // An inner join marks its keyword and its condition; a comma join nothing.
    wyse::qb_setComponentSelected(engine, where, 0, nullptr);
    wyse::qb_setComponentSelected(engine, innerJoin, 1, nullptr);
    wyse::qb_setComponentSelected(engine, commaJoin, 1, nullptr);
    regenerate();
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("INNER JOIN"), QStringLiteral("ON \"u\".\"id\" = \"t\".\"id\"")}));
    // Counts components, not marks: the comma join is focused too, while both marked pieces belong
    // to the inner join.
    EXPECT_EQ(preview->FocusedComponentCount(), 2);

    // A focused component that goes away leaves the focus set.
    parse("SELECT 1");
    EXPECT_EQ(preview->FocusedComponentCount(), 0); // a new statement is a layer change
}

TEST_F(PreviewTest, AnOvertakenRegenerationIsDropped)
{
    parse("SELECT a FROM t");
    preview->UpdatePreview();
    // Started before the first result can be shown, so generation 1 is overtaken and only
    // generation 2 reaches the screen.
    preview->UpdatePreview();
    ASSERT_TRUE(waitFor([this] { return preview->ShownGeneration() == preview->StartedGeneration(); }));
    EXPECT_EQ(preview->ShownGeneration(), 2u);
    EXPECT_FALSE(preview->PreviewText().isEmpty());
}

TEST_F(PreviewTest, ClosingWhileARegenerationRunsTouchesNothing)
{
    // Another pane on the same engine stays open.
    TQBQueryPreviewFrame other(nullptr, engine);
    other.Initialize(libkorInterface::ccSQLITE);
    parse("SELECT a FROM t");
    preview->UpdatePreview();
    delete preview;
    preview = nullptr;
    // The list still holds the pointer to the deleted pane, so it is emptied before the engine can
    // send another event.
    host->FQBFrames.clear();
    host->FQBFrames << &other;
    // The worker finds its pane gone: its result lands nowhere.
    QTest::qWait(200);
    EXPECT_EQ(other.ShownGeneration(), 0u);
    EXPECT_TRUE(other.PreviewText().isEmpty());
    // The engine was let go: the other pane regenerates from it.
    other.UpdatePreview();
    ASSERT_TRUE(waitFor([&] { return other.ShownGeneration() == other.StartedGeneration(); }));
    EXPECT_EQ(other.PreviewText().toStdString(), std::string(wyse::qb_obtainQuery(engine)));
    // The other pane lives on this test's stack and is gone before TearDown, so the host must not
    // keep its address.
    host->FQBFrames.clear();
}

} // namespace
