// The page list of the dashboard designer against the charts library: new,
// duplicated, moved and deleted pages, the page walked by the keyboard, and
// a dashboard that keeps its last page.
#include "DashboardDesignerFixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QTest>

using namespace dashboardtest;

namespace {

class PageListTest : public DashboardDesignerTest {
protected:
    void *page(int index) { return tarn::dv_obtainPageDiagramAtIndex(window->DVDashboardHandle(), index); }
    int indexOf(void *diagram) { return tarn::dv_indexOfDiagram(window->DVDashboardHandle(), diagram); }
    QString status(int shown, int count)
    {
        return QStringLiteral("Page %1 of %2").arg(shown).arg(count);
    }
    // Waits until the list shows count tiles and the page at index is shown.
    bool settled(int count, int index)
    {
        return waitUntil([&] {
            return pageTiles(window) == count && window->CurrentPageIndex() == index &&
                   window->PageStatusText() == status(index + 1, count);
        });
    }
    // Pages 0 to count - 1 made by new-page commands from the last page.
    void grow(int count)
    {
        while (pageCount(window) < count) {
            const int before = pageCount(window);
            window->SetActivePage(page(before - 1));
            window->acNewPageExecute();
            ASSERT_TRUE(settled(before + 1, before)) << window->PageStatusText().toStdString();
        }
    }
    void selectOnly(int index)
    {
        window->PageListFrame()->ClearSelection();
        window->PageListFrame()->SetSelection(0, index);
    }

    TChartsDashboardDesignForm *window = nullptr;
};

} // namespace

TEST_F(PageListTest, ANewPageGoesRightAfterThePageShownAndIsShown)
{
    window = open(QStringLiteral("Board"));
    grow(2);
    void *second = page(1);

    window->SetActivePage(page(0));
    EXPECT_EQ(window->PageStatusText(), status(1, 2));
    window->acNewPageExecute();
    ASSERT_TRUE(settled(3, 1));
    EXPECT_EQ(indexOf(second), 2); // the old second page moved behind the new one
    EXPECT_EQ(window->ObjectListTitle(), QStringLiteral("Objects (Page 2)"));
}

TEST_F(PageListTest, DraggingAPageMovesItToTheDroppedPlace)
{
    struct Case {
        int source, target, landsAt;
    };
    // Dropping below the source counts the place the page leaves.
    for (const Case c : {Case{0, 3, 2}, Case{2, 0, 0}, Case{1, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target);
        window = open(QStringLiteral("Board"));
        grow(3);
        void *moved = page(c.source);
        int changes = 0;
        window->FOnControlChange = [&](QObject *) { ++changes; };
        window->PageListFrame()->OnMoveCollectionItem(0, c.source, 0, c.target);
        EXPECT_EQ(indexOf(moved), c.landsAt);
        EXPECT_EQ(window->CurrentPageIndex(), c.landsAt);
        EXPECT_EQ(window->PageStatusText(), status(c.landsAt + 1, 3));
        EXPECT_EQ(window->PageListFrame()->ObtainSelectedCollectionItemIndexList().size(), 1);
        EXPECT_EQ(changes, 1);
        window->Free();
    }
}

TEST_F(PageListTest, DuplicateAndDeleteActOnTheSelectedPages)
{
    window = open(QStringLiteral("Board"));
    grow(2);

    selectOnly(0);
    window->acDuplicatePageExecute();
    ASSERT_TRUE(waitUntil([&] { return pageTiles(window) == 3; }));
    EXPECT_EQ(pageCount(window), 3);

    // Deleting the shown page leaves the others, and the list follows.
    void *kept = page(2);
    selectOnly(1);
    window->acDeletePageExecute();
    ASSERT_TRUE(waitUntil([&] { return pageTiles(window) == 2 && window->PageStatusText().endsWith(QStringLiteral(" of 2")); }));
    EXPECT_EQ(pageCount(window), 2);
    EXPECT_GE(indexOf(kept), 0);
}

TEST_F(PageListTest, TheLastPageStaysThroughTheMenuAndTheDeleteKey)
{
    window = open(QStringLiteral("Board"));
    grow(2);

    // The popup on a tile keeps at least one page unselected for deleting.
    struct Case {
        QList<int> selected;
        bool deleteEnabled;
    };
    for (const Case &c : {Case{{0}, true}, Case{{0, 1}, false}}) {
        window->PageListFrame()->ClearSelection();
        TCollectionItemIndexList selection;
        for (int i : c.selected)
            selection.append({0, i});
        window->PageListFrame()->SetSelections(selection);
        window->PopupMenuPageListPopup(true);
        EXPECT_TRUE(window->acDeletePage()->isVisible());
        EXPECT_EQ(window->acDeletePage()->isEnabled(), c.deleteEnabled) << c.selected.size();
    }
    // On the blank area only "New Page" is offered.
    window->PopupMenuPageListPopup(false);
    EXPECT_FALSE(window->acDeletePage()->isVisible());
    EXPECT_FALSE(window->acDuplicatePage()->isVisible());
    EXPECT_TRUE(window->acNewPage()->isVisible());

    // The Delete key on the tiles hands every selected page over; the
    // dashboard keeps one of them.
    for (int round = 0; round < 2; ++round) {
        window->PageListFrame()->ClearSelection();
        TCollectionItemIndexList all;
        for (int i = 0; i < pageTiles(window); ++i)
            all.append({0, i});
        window->PageListFrame()->SetSelections(all);
        TZelmoraCollectionItem *tile = window->PageListFrame()->ObtainCollectionItem(0, 0);
        ASSERT_NE(tile, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(tile, &press);
        ASSERT_TRUE(waitUntil([&] { return pageTiles(window) == 1; }));
        QApplication::processEvents();
        EXPECT_EQ(pageCount(window), 1);
        EXPECT_EQ(window->PageStatusText(), status(1, 1));
    }
}

// The page list's menu offers the tile commands when it opens for a tile,
// by the Menu key or a right click, wherever the mouse pointer rests; on
// the blank area it offers only "New Page".
TEST_F(PageListTest, TheMenuOffersTheTileCommandsForTheTileItOpensFor)
{
    window = open(QStringLiteral("Board"));
    grow(2);
    QApplication::setActiveWindow(window);
    TZelmoraCollectionFrame *frame = window->PageListFrame();
    TZelmoraCollectionItem *tile = frame->ObtainCollectionItem(0, 1);
    ASSERT_NE(tile, nullptr);
    QWidget *blank = frame->ScrollBoxList()[0]->Client();
    const QPoint blankPoint(blank->width() / 2, blank->height() - 3);
    ASSERT_EQ(blank->childAt(blankPoint), nullptr);
    struct Case {
        const char *name;
        QPoint pointer; // where the mouse pointer rests, on screen
        bool byKey;     // the Menu key on the tile, else a right click on the blank area
        bool tileCommands;
    };
    const Case cases[] = {
        {"Menu key, pointer off the list", window->mapToGlobal(QPoint(window->width() - 4, window->height() - 4)),
         true, true},
        {"right click on the blank area, pointer over a tile", tile->mapToGlobal(tile->rect().center()), false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QCursor::setPos(c.pointer);
        if (c.byKey) {
            tile->setFocus();
            ASSERT_TRUE(waitUntil([&] { return tile->hasFocus(); }));
            QTest::keyClick(tile, Qt::Key_Menu);
        } else {
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, blankPoint, blank->mapToGlobal(blankPoint));
            QApplication::sendEvent(blank, &menuEvent);
        }
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_EQ(window->acDuplicatePage()->isVisible(), c.tileCommands);
        EXPECT_EQ(window->acDeletePage()->isVisible(), c.tileCommands);
        EXPECT_TRUE(window->acNewPage()->isVisible());
        QApplication::activePopupWidget()->close();
    }
}

TEST_F(PageListTest, TheKeyboardWalksThePagesAndStopsAtTheEnds)
{
    window = open(QStringLiteral("Board"));
    grow(3);
    QApplication::setActiveWindow(window);
    struct Case {
        const char *name;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Case cases[] = {
        {"Down", 0, Qt::Key_Down, Qt::NoModifier, 1},
        {"Down on the last page", 2, Qt::Key_Down, Qt::NoModifier, 2},
        {"Up on the first page", 0, Qt::Key_Up, Qt::NoModifier, 0},
        {"Page Up", 2, Qt::Key_PageUp, Qt::NoModifier, 1},
        {"Tab", 1, Qt::Key_Tab, Qt::NoModifier, 2},
        {"Tab on the last page", 2, Qt::Key_Tab, Qt::NoModifier, 2},
        {"Shift+Tab on the first page", 0, Qt::Key_Backtab, Qt::ShiftModifier, 0},
        {"Shift+Tab", 2, Qt::Key_Backtab, Qt::ShiftModifier, 1},
        {"Home", 2, Qt::Key_Home, Qt::NoModifier, 0},
        {"End", 0, Qt::Key_End, Qt::NoModifier, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->SetActivePage(page(c.from));
        ASSERT_EQ(window->CurrentPageIndex(), c.from);
        // The key is typed on the page's tile, which has the focus.
        TZelmoraCollectionItem *tile = window->PageListFrame()->ObtainCollectionItem(0, c.from);
        ASSERT_NE(tile, nullptr);
        tile->setFocus();
        ASSERT_TRUE(waitUntil([&] { return tile->hasFocus(); }));
        QTest::keyClick(tile, c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(window->CurrentPageIndex(), c.to);
        EXPECT_EQ(window->PageStatusText(), status(c.to + 1, 3));
        const TCollectionItemIndexList selected = window->PageListFrame()->ObtainSelectedCollectionItemIndexList();
        ASSERT_FALSE(selected.isEmpty());
        EXPECT_EQ(selected.last().ItemIndex, c.to);
        // The list keeps the key, and with it the focus: the next key walks
        // the pages again.
        QWidget *focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && window->PageListFrame()->isAncestorOf(focused))
            << (focused ? focused->metaObject()->className() : "no focus");
    }
}
