// A tear-off window as its user meets it: its title names the window of the
// tab the user clicked, and its tab menu's "Add to Favorites" (or
// Ctrl+Shift+1) puts the object that tab shows at the end of the favourites.
// The core library's favourites entry is stood in for by a small function.
#include "CCZelmora.h"
#include "CMBase.h"
#include "DataDockableBaseForm.h"
#include "DockTabHost.h"
#include "libkor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct TFavorite {
    std::int32_t Index;
    QString Name;
    void *Object;
    bool operator==(const TFavorite &) const = default;
};

QList<TFavorite> favorites;

void fakeAddFavorite(void *, std::int32_t index, const char *name, void *object, std::int32_t, std::int32_t)
{
    favorites.append({index, QString::fromUtf8(name), object});
}

class TabWindow : public TDataDockableBaseForm
{
public:
    TabWindow(TCMBase *object, const QString &caption)
    {
        if (object)
            SetContextObject(object);
        setWindowTitle(caption);
    }
};

class TearOffTabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        facade.FCCHandle = &facade;
        previousFacade = CoreFacade;
        CoreFacade = &facade;
        savedAddFavorite = kor::addFavorite;
        kor::addFavorite = &fakeAddFavorite;
        favorites.clear();
        table.FCCHandle = &tableHandle;
        view.FCCHandle = &viewHandle;
        tearOff = TBaseForm::Create<TDockTabHostForm>();
        tearOff->setGeometry(100, 100, 500, 300);
        orders = dock(&table, QStringLiteral("orders"));
        customers = dock(&view, QStringLiteral("customers"));
        dock(nullptr, QStringLiteral("scratch"));
        tearOff->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tearOff));
        tearOff->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tearOff));
    }
    void TearDown() override
    {
        if (tearOff)
            tearOff->Free();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kor::addFavorite = savedAddFavorite;
        CoreFacade = previousFacade;
    }

    TabWindow *dock(TCMBase *object, const QString &caption)
    {
        auto *form = TBaseForm::Create<TabWindow>(object, caption);
        tearOff->DockForm(form);
        return form;
    }

    void clickTab(int index)
    {
        TZelmoraRkSmartTabs *strip = tearOff->DockTabStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
    }

    // Right-clicks the tab and picks the item of that caption from its
    // menu; answers whether the item was there and enabled.
    bool pickFromTabMenu(int index, const QString &caption)
    {
        TZelmoraRkSmartTabs *strip = tearOff->DockTabStrip();
        const QPoint at = strip->tabRect(index).center();
        bool picked = false;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions())
                if (action->text() == caption && action->isEnabled()) {
                    picked = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip->mapToGlobal(at));
        QApplication::sendEvent(strip, &event);
        return picked;
    }

    TCCZelmora facade;
    TCCZelmora *previousFacade = nullptr;
    decltype(kor::addFavorite) savedAddFavorite = nullptr;
    int tableHandle = 0, viewHandle = 0;
    TCMBase table, view;
    QPointer<TDockTabHostForm> tearOff;
    TabWindow *orders = nullptr;
    TabWindow *customers = nullptr;
};

TEST_F(TearOffTabs, TitleFollowsTheTabTheUserClicks)
{
    ASSERT_TRUE(tearOff->DockTabStrip()->isVisible());
    for (const auto &[tab, title] : {std::pair{0, "orders"}, {1, "customers"}, {2, "scratch"}, {0, "orders"}}) {
        clickTab(tab);
        EXPECT_EQ(tearOff->DockTabStrip()->ActiveTab(), tab);
        EXPECT_EQ(tearOff->windowTitle(), QLatin1String(title));
    }
}

// "Move Tab to New Window" opens a window of its own named after the tab's
// window, while the window left behind is named after its remaining tab.
TEST_F(TearOffTabs, ATabMovedToANewWindowNamesThatWindow)
{
    clickTab(0);
    ASSERT_TRUE(pickFromTabMenu(1, QStringLiteral("Move Tab to New Window")));
    auto *moved = qobject_cast<TDockTabHostForm *>(customers->window());
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved, tearOff.data());
    EXPECT_EQ(moved->DockTabStrip()->TabCount(), 1);
    EXPECT_EQ(moved->windowTitle(), QStringLiteral("customers"));
    EXPECT_EQ(tearOff->windowTitle(), QStringLiteral("orders"));
    moved->Free();
}

TEST_F(TearOffTabs, AddToFavoritesAppendsTheRightClickedTabsObject)
{
    clickTab(0);
    ASSERT_TRUE(pickFromTabMenu(1, QStringLiteral("Add to Favorites")));
    const QList<TFavorite> expected{{-1, QString(), &viewHandle}};
    EXPECT_EQ(favorites, expected) << "the right-clicked tab counts, not the active one";
}

TEST_F(TearOffTabs, AddToFavoritesIsOffForATabThatShowsNoObject)
{
    EXPECT_FALSE(pickFromTabMenu(2, QStringLiteral("Add to Favorites")));
    EXPECT_TRUE(favorites.isEmpty());
}

TEST_F(TearOffTabs, CtrlShiftOneAddsTheActiveTabsObject)
{
    clickTab(0);
    QTest::keyClick(tearOff->DockTabStrip(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    const QList<TFavorite> expected{{-1, QString(), &tableHandle}};
    EXPECT_EQ(favorites, expected);
}

} // namespace
