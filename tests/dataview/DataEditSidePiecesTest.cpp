// Pieces around the views: the breadcrumb arrows scrolling while held, the
// history tab of the side panel and its hide button, the default zoom a
// new viewer reads from the stored options, and finding text in the JSON
// view through the code editor; the search handlers of all views go with
// the viewer.
#include "DataEditFrameFixture.h"
#include "HistoryTree.h"

#include "BreadCrumbScroller.h"
#include "DataEditHistoryPane.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForEEMemo.h"
#include "SettingsStore.h"
#include "ZelmoraComboBox.h"

#include <QCheckBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include "ZelmoraControls.h"
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Holds the arrow down for ms milliseconds (events running) and answers
// how far the strip moved meanwhile.
int holdFor(QAbstractButton *arrow, QScrollBar *bar, int ms)
{
    const int before = bar->value();
    // The button is pressed here and deliberately not released, so that the caller can look at the
    // timer while the arrow is still down. Each call must therefore be followed by a mouseRelease
    // on the same arrow.
    QTest::mousePress(arrow, Qt::LeftButton);
    QTest::qWait(ms);
    return bar->value() - before;
}

} // namespace

TEST_F(DataEditFrameTest, BreadcrumbArrowsScrollWhileHeldAndStopOnReleaseOrAtTheEnd)
{
    // At 3000 pixels the strip is far wider than the area that shows it, which gives the scroll
    // bar a range to move in. The scroll area owns the widget once setWidget has taken it, so the
    // test does not delete it.
    auto *strip = new QWidget;
    strip->resize(3000, 30);
    frame->sbBreadCrumb->setWidget(strip);
    frame->PanelBreadCrumbView->show();
    frame->btBreadCrumbLeft->show();
    frame->btBreadCrumbRight->show();
    frame->show();
    QScrollBar *bar = frame->sbBreadCrumb->horizontalScrollBar();
    // With a step of 10 the expected positions can be counted: one line is 10, and three steps are
    // 30.
    bar->setSingleStep(10);
    ASSERT_GT(bar->maximum(), 200);

    // The value is still 0 after 150 ms and becomes 10 with the release, so a short press scrolls
    // through its click and not through the repeat timer.
    EXPECT_EQ(holdFor(frame->btBreadCrumbRight, bar, 150), 0) << "nothing before a quarter second";
    QTest::mouseRelease(frame->btBreadCrumbRight, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 10) << "a short press is a click: one line";
    EXPECT_FALSE(frame->FBreadCrumbRightScroller->Timer()->isActive());

    // The bar starts at 10 here and has to gain at least 30, which is three steps. It is a lower
    // bound because the number of timer ticks in 600 ms depends on how busy the machine is.
    EXPECT_GE(holdFor(frame->btBreadCrumbRight, bar, 600), 30) << "held, it keeps stepping";
    QTest::mouseRelease(frame->btBreadCrumbRight, Qt::LeftButton);
    EXPECT_FALSE(frame->FBreadCrumbRightScroller->Timer()->isActive());
    // Read after the release, so a step made by the release itself is already included and only
    // later movement would fail the comparison.
    const int released = bar->value();
    QTest::qWait(150);
    EXPECT_EQ(bar->value(), released) << "nothing moves after the release";

    // Two steps from the start, so 500 ms of holding reaches 0 with time to spare. The timer is
    // checked before the release: reaching the end has to stop it, not letting go of the button.
    bar->setValue(20);
    holdFor(frame->btBreadCrumbLeft, bar, 500);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(frame->FBreadCrumbLeftScroller->Timer()->isActive()) << "the left arrow stops at the start";
    QTest::mouseRelease(frame->btBreadCrumbLeft, Qt::LeftButton);

    // One step short of the end, the mirror image of the case above.
    bar->setValue(bar->maximum() - 10);
    holdFor(frame->btBreadCrumbRight, bar, 500);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(frame->FBreadCrumbRightScroller->Timer()->isActive()) << "the right arrow stops at the end";
    QTest::mouseRelease(frame->btBreadCrumbRight, Qt::LeftButton);
}

// The history list's one-line rows are as high as the grid's rows.
TEST_F(DataEditFrameTest, TheHistoryRowsTakeTheGridsRowHeight)
{
    frame->SetShowHistory(true);
    EXPECT_EQ(frame->HistoryPane()->Tree->DefaultNodeHeight(), frame->NGrid->RowHeight());
}

TEST_F(DataEditFrameTest, TheHistoryTabShowsThePaneAndTheHideButtonWithdrawsIt)
{
    std::vector<std::pair<bool, int>> told;
    // The editor type is stored as an int so that the recorded pairs can be compared with plain
    // numbers below.
    frame->OnAssistantEditorShow = [&](bool show, TAssistantEditorType type) { told.emplace_back(show, int(type)); };
    frame->show();
    EXPECT_FALSE(frame->FTabControl->GetTabVisible(8)) << "hidden until a host offers it";
    frame->SetShowHistory(true);
    EXPECT_TRUE(frame->FTabControl->GetTabVisible(8));
    EXPECT_EQ(frame->FTabControl->TabCaption(8), "History");
    frame->SetShowActiveEditor(8);
    EXPECT_TRUE(frame->IsShowingHistory());
    EXPECT_TRUE(frame->HistoryPane()->isVisible());
    EXPECT_FALSE(frame->PanelEditorMemo->isVisible());
    EXPECT_EQ(frame->FTabControl->TabIndex(), 8);

    frame->FEditorPaneHideButton->click();
    EXPECT_FALSE(frame->PanelEditor->isVisible());
    EXPECT_FALSE(frame->FTabControl->GetTabVisible(8));
    // The whole list is compared, so this also shows that offering the tab and switching to it
    // told the host nothing: the single call comes from the hide button.
    EXPECT_EQ(told, (std::vector<std::pair<bool, int>>{{false, 255}}));
    EXPECT_EQ(frame->FEditorPaneHideButton->toolTip(), "Hide Panel");
}

TEST_F(DataEditFrameTest, ANewViewerStartsAtTheStoredDefaultZoom)
{
    QTemporaryDir settings;
    // qgetenv answers an empty array for a variable that is not set, which is why the end of the
    // test unsets the variable when this is empty instead of writing it back.
    const QByteArray saved = qgetenv("ZELMORA_SETTINGS_DIR");
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
    const qint32 savedZoom = ZelmoraOptions.GridZoom;
    {
        // The inner block closes the key before LoadOptions reads the same setting again.
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, QString::fromLatin1(OptionsKeyPath), true));
        ASSERT_TRUE(key.writeDWord(QStringLiteral("GridZoom"), 125));
    }
    // What a restart does: the options are read again, then a viewer made.
    LoadOptions();
    TDataEditFrame restarted(nullptr, nullptr);
    const std::string path = database("CREATE TABLE t(a); INSERT INTO t VALUES (1);");
    restarted.SetCCDataset(sqliteQuery(path, "SELECT a FROM t"));
    // The option is a percentage and the ratio a factor: 125 becomes 1.25. Zooming in goes to the
    // next step, 1.5, and the reset comes back to 1.25 rather than to 1.0.
    EXPECT_DOUBLE_EQ(restarted.GetGridZoomRatio(), 1.25);
    restarted.btGridZoomInClick();
    EXPECT_DOUBLE_EQ(restarted.GetGridZoomRatio(), 1.5);
    restarted.btGridZoomResetClick();
    EXPECT_DOUBLE_EQ(restarted.GetGridZoomRatio(), 1.25);

    // ZelmoraOptions is shared by the whole process, so the zoom loaded here is put back for the
    // tests that follow.
    ZelmoraOptions.GridZoom = savedZoom;
    if (saved.isEmpty())
        qunsetenv("ZELMORA_SETTINGS_DIR");
    else
        qputenv("ZELMORA_SETTINGS_DIR", saved);
}

TEST_F(DataEditFrameTest, TheJsonViewIsSearchedThroughTheCodeEditorWithoutReplace)
{
    const std::string path = database("CREATE TABLE t(name TEXT); INSERT INTO t VALUES ('alpha'), ('beta'), ('alphabet');");
    // The JSON text of a row is supplied by row number. The array is indexed without a check, so
    // its three entries must match the three rows inserted above.
    frame->ObtainRowJson = [](void *, int row) {
        static const char *rows[] = {"{\"name\": \"alpha\"}", "{\"name\": \"beta\"}", "{\"name\": \"alphabet\"}"};
        return QByteArray(rows[row]);
    };
    show(sqliteQuery(path, "SELECT name FROM t"));
    frame->show();
    frame->SetViewMode(vmJson);
    TEEMemo *memo = frame->JsonViewMemo();
    ASSERT_GT(memo->GetTextLength(), 0);

    // The handler depends on the view that is showing, so it is fetched after the switch to
    // vmJson. The cast gives null for a handler of another class.
    auto *handler = dynamic_cast<TSearchBar2HandlerForEEMemo *>(frame->SearchBar2Handler());
    ASSERT_NE(handler, nullptr) << "the JSON view's handler is the code editor's";
    frame->ShowFind();
    TSearchBar2Frame *bar = frame->SearchBarFrame();
    EXPECT_FALSE(bar->isHidden());
    bar->cbFind->setEditText("alpha");
    frame->FindNext();
    const QByteArray first = memo->GetSelectedText(0);
    const qint64 firstAt = memo->GetCurrentPosition();
    EXPECT_EQ(first, "alpha");
    // The second hit is the start of "alphabet", so the selected text is "alpha" both times. Only
    // the position tells the two hits apart, which is why it was kept in firstAt.
    frame->FindNext();
    EXPECT_EQ(memo->GetSelectedText(0), "alpha");
    EXPECT_GT(memo->GetCurrentPosition(), firstAt) << "the next hit lies further on";
    EXPECT_FALSE(handler->AllowReplace()) << "the JSON text is never replaced";
    frame->ShowReplace();
    EXPECT_TRUE(bar->PanelReplace->isHidden());
}

// Each view has a search handler of its own; a viewer that goes takes every
// one of them with it, whatever view was showing.
TEST_F(DataEditFrameTest, AViewerThatGoesTakesTheSearchHandlersOfAllItsViews)
{
    const std::string path = database("CREATE TABLE t(name TEXT); INSERT INTO t VALUES ('alpha');");
    show(sqliteQuery(path, "SELECT name FROM t"));
    // A QPointer turns null when its object is destroyed, so the test can see that a handler is
    // gone without touching freed memory.
    QList<QPointer<TSearchBar2Handler>> handlers;
    for (TViewMode mode : {vmGrid, vmTree, vmJson}) {
        frame->SetViewMode(mode);
        handlers << QPointer<TSearchBar2Handler>(frame->SearchBar2Handler());
        ASSERT_FALSE(handlers.last().isNull()) << "view " << int(mode);
    }
    // The frame is a member of the fixture, so it is set to null at once and no dangling pointer
    // is left for the code that runs after the test body.
    delete frame;
    frame = nullptr;
    for (const QPointer<TSearchBar2Handler> &handler : handlers)
        EXPECT_TRUE(handler.isNull());
}
