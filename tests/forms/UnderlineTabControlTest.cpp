// The underline tab bar: which separators show, the width it asks for, what
// a click changes and which events it raises; and the sizes of the hints.
#include "ZelmoraControls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct VisibilityCase {
    const char *tabs;    // comma-separated captions
    const char *hidden;  // indexes hidden afterwards, comma-separated
    // Upper and lower case mean the same here, as the test lowers the expected text before
    // comparing.
    const char *visible; // expected visibility, one letter per tab
};

// Of two neighbouring separators only one shows, and one at either end never does. Hiding a
// caption can remove a separator as well: without "Form" in "Grid,-,Form,-,JSON" a single
// separator remains between "Grid" and "JSON".
const VisibilityCase visibilityCases[] = {
    {"Grid,-,-,JSON", "", "yynY"},
    {"Grid,-,-,JSON", "3", "ynnn"},
    {"-,Grid,JSON,-", "", "nyyn"},
    {"Grid,-,Form,-,JSON", "2", "yynny"},
    {"Grid,-,Form", "0", "nnY"},
};

// GoogleTest finds this function through the argument's type and uses it to name a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const VisibilityCase &c, std::ostream *os) { *os << c.tabs << " hidden " << c.hidden; }

class UnderlineTabVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(UnderlineTabVisibility, ASeparatorShowsOnlyBetweenTwoVisibleCaptions)
{
    const VisibilityCase &c = GetParam();
    TUnderlineTabControl tabs;
    for (const QString &caption : QString::fromLatin1(c.tabs).split(QLatin1Char(',')))
        tabs.AddTab(caption);
    // An empty part would read as 0 through toInt and hide the first tab, so empty parts are
    // skipped.
    for (const QString &index : QString::fromLatin1(c.hidden).split(QLatin1Char(','), Qt::SkipEmptyParts))
        tabs.SetTabVisible(index.toInt(), false);
    QString seen;
    for (int i = 0; i < tabs.TabCount(); ++i)
        seen += tabs.GetTabVisible(i) ? QLatin1Char('y') : QLatin1Char('n');
    EXPECT_EQ(seen.toStdString(), QString::fromLatin1(c.visible).toLower().toStdString());
    // The indexes just outside the range, -1 and the count, are answered with false.
    EXPECT_FALSE(tabs.GetTabVisible(-1));
    EXPECT_FALSE(tabs.GetTabVisible(tabs.TabCount()));
}

INSTANTIATE_TEST_SUITE_P(Tabs, UnderlineTabVisibility, ::testing::ValuesIn(visibilityCases));

TEST(UnderlineTabControl, TheWidthIsMarginsGapsAndTheVisibleTabs)
{
    TUnderlineTabControl tabs;
    EXPECT_EQ(tabs.GetMinWidth(), 8) << "no tabs: 16 + 16 - 24 at 96 pixels per inch";
    const QFontMetrics metrics(tabs.font());
    tabs.AddTab(QStringLiteral("Grid"));
    tabs.AddTab(QStringLiteral("-"));
    tabs.AddTab(QStringLiteral("JSON"));
    // Caption widths depend on the font, so they are measured with the control's own. The
    // rectangle only offers room and does not limit the result.
    const int grid = metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine, QStringLiteral("Grid")).width();
    const int json = metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine, QStringLiteral("JSON")).width();
    // From left to right: margin, "Grid", gap, the separator of one pixel, gap, "JSON", margin.
    // The separator has a full gap on both sides.
    EXPECT_EQ(tabs.GetMinWidth(), 16 + grid + 24 + 1 + 24 + json + 16);
    EXPECT_EQ(tabs.width(), tabs.GetMinWidth());
    tabs.SetTabVisible(2, false);
    EXPECT_EQ(tabs.GetMinWidth(), 16 + grid + 16) << "the separator goes with the tab after it";

    // Hit test: the first area starts half a gap left of the first caption.
    tabs.SetTabVisible(2, true);
    // Half of the gap of 24 is 12, so the first area starts at 16 - 12 = 4, and 3 is still
    // outside. By the same rule the separator's area starts 12 pixels after "Grid" ends.
    EXPECT_EQ(tabs.TabAt(3), -1);
    EXPECT_EQ(tabs.TabAt(4), 0);
    EXPECT_EQ(tabs.TabAt(16 + grid + 12), 1) << "separators count";
    EXPECT_EQ(tabs.TabAt(tabs.GetMinWidth() + 40), -1);
}

TEST(UnderlineTabControl, OnlyAClickOnAnotherCaptionChangesTheTab)
{
    TUnderlineTabControl tabs;
    tabs.resize(300, 37);
    tabs.AddTab(QStringLiteral("Changes"));
    tabs.AddTab(QStringLiteral("-"));
    tabs.AddTab(QStringLiteral("DDL"));
    int changes = 0;
    bool allow = true;
    QList<int> asked;
    tabs.OnChange = [&](QObject *) { ++changes; };
    // The bar asks here before it changes the tab and takes the answer from allowChange; OnChange
    // follows only when the change has gone through.
    tabs.OnChanging = [&](QObject *, int index, bool &allowChange) {
        asked << index;
        allowChange = allow;
    };
    tabs.SetTabIndex(0);
    EXPECT_EQ(changes, 0) << "setting the index in code raises nothing";

    const QFontMetrics metrics(tabs.font());
    const int changesWidth = metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine, QStringLiteral("Changes")).width();
    const int separatorX = 16 + changesWidth + 12;
    // Margin, first caption, gap, separator and gap lead up to "DDL"; the last 2 pixels put the
    // click inside its caption.
    const int ddlX = 16 + changesWidth + 24 + 1 + 24 + 2;
    const auto clickAt = [&](int x) {
        // A press alone is sent, with no release, so the tab has to change on the press.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 18), QPointF(x, 18), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&tabs, &press);
    };

    clickAt(20); // the active tab
    clickAt(separatorX);
    EXPECT_EQ(tabs.TabIndex(), 0);
    // Clicks on the active tab and on the separator are dropped before the question, so OnChanging
    // has seen neither.
    EXPECT_TRUE(asked.isEmpty());

    allow = false;
    clickAt(ddlX);
    EXPECT_EQ(tabs.TabIndex(), 0) << "refused";
    // The index passed on counts separators, so "DDL" is 2 although it is the second caption.
    EXPECT_EQ(asked, QList<int>{2});
    EXPECT_EQ(changes, 0);

    allow = true;
    clickAt(ddlX);
    EXPECT_EQ(tabs.TabIndex(), 2);
    EXPECT_EQ(changes, 1);
}

TEST(UnderlineTabControl, TheMouseOverASeparatorHoversNothing)
{
    TUnderlineTabControl tabs;
    tabs.resize(300, 37);
    tabs.AddTab(QStringLiteral("Grid"));
    tabs.AddTab(QStringLiteral("-"));
    tabs.AddTab(QStringLiteral("JSON"));
    QMouseEvent over(QEvent::MouseMove, QPointF(20, 18), QPointF(20, 18), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&tabs, &over);
    // The hover is first set to a real tab, so the -1 at the end shows that it was cleared and had
    // not simply stayed at its initial value.
    EXPECT_EQ(tabs.HoverTabIndex(), 0);
    const int grid = QFontMetrics(tabs.font()).boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine,
                                                            QStringLiteral("Grid")).width();
    QMouseEvent onSeparator(QEvent::MouseMove, QPointF(16 + grid + 12, 18), QPointF(16 + grid + 12, 18), Qt::NoButton,
                            Qt::NoButton, {});
    QCoreApplication::sendEvent(&tabs, &onSeparator);
    EXPECT_EQ(tabs.HoverTabIndex(), -1);
}

TEST(ZelmoraHint, WithoutATitleTheDescriptionStartsOneMarginDown)
{
    TZelmoraHint hint;
    hint.Description = QStringLiteral("The number of rows a page shows.");
    auto [title, description] = hint.TextRects(96);
    EXPECT_TRUE(title.isNull());
    EXPECT_EQ(description.top(), 12);
    EXPECT_EQ(description.left(), 12);
    // The hint is its text plus a margin of 12 on every side, which adds 24 to both the width and
    // the height.
    const QSize size = hint.HintSize(96);
    EXPECT_EQ(size.height(), 12 + description.height() + 12);
    EXPECT_EQ(size.width(), description.width() + 24);

    hint.Title = QStringLiteral("Page size");
    std::tie(title, description) = hint.TextRects(96);
    EXPECT_EQ(title.top(), 12);
    // QRect::bottom() is the last row inside the title, so + 1 leads just below it, and one more
    // margin of 12 separates the two texts.
    EXPECT_EQ(description.top(), title.bottom() + 1 + 12);
    EXPECT_TRUE(hint.ZelmoraCustomHint);
    EXPECT_EQ(hint.Style, TZelmoraBalloonHint::bhsStandard);
}

TEST(ZelmoraHint, ShownAfterItsDelayAndGoneAtHideHint)
{
    TZelmoraHint hint;
    hint.Description = QStringLiteral("Help");
    hint.Delay = 10;
    hint.ShowHint(QPoint(200, 200));
    ASSERT_NE(hint.HintWindow(), nullptr);
    // The window exists as soon as ShowHint returns but stays hidden for the delay. No events have
    // been processed yet, so a timer has had no chance to show it.
    EXPECT_FALSE(hint.HintWindow()->isVisible());
    QElapsedTimer timer;
    timer.start();
    // The delay needs a turning event loop, which the test provides itself. After 2000 ms it gives
    // up, so a hint that does not appear fails the check below and does not hang the run.
    while (!hint.HintWindow()->isVisible() && timer.elapsed() < 2000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    EXPECT_TRUE(hint.HintWindow()->isVisible());
    hint.HideHint();
    EXPECT_EQ(hint.HintWindow(), nullptr);
}

// A click where a hint stands, shown or already fading out, is meant for
// the control beneath: the hint steps aside and the button takes the click.
TEST(ZelmoraHint, AClickWhereAHintStandsReachesTheButtonBeneath)
{
    for (const bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "fading" : "shown");
        QWidget window;
        window.setGeometry(100, 100, 400, 200);
        auto *button = new QPushButton(QStringLiteral("Ask AI"), &window);
        button->setGeometry(100, 100, 200, 60);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        TZelmoraHint hint;
        hint.Description = QStringLiteral("The server version goes along");
        hint.Delay = 0;
        const QPoint target = button->mapToGlobal(button->rect().center());
        // The hint stands a cursor's height below its point.
        hint.ShowHint(target - QPoint(0, 25));
        // The hint forgets its window at HideHint while the window is still fading, so the test
        // keeps its own pointer, which turns null when the window is deleted.
        QPointer<QWidget> balloon = hint.HintWindow();
        ASSERT_NE(balloon, nullptr);
        QElapsedTimer timer;
        timer.start();
        while (!balloon->isVisible() && timer.elapsed() < 2000)
            QCoreApplication::processEvents();
        ASSERT_TRUE(balloon->isVisible());
        // Raising the point by 25 pixels has to bring the hint over the button's centre. If it did
        // not, the click would miss the hint and prove nothing.
        ASSERT_TRUE(balloon->geometry().contains(target));
        if (fading)
            hint.HideHint();
        ASSERT_FALSE(balloon.isNull());
        // The click goes to the native window and not to a widget, so it takes the route of a real
        // click and first meets the hint lying on top.
        QTest::mouseClick(balloon->windowHandle(), Qt::LeftButton, {}, balloon->mapFromGlobal(target));
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(balloon.isNull() || !balloon->isVisible());
    }
}

// A shown hint does not vanish at HideHint: it fades out over ten steps of
// 20 ms, then its window is gone. One still waiting for its delay closes at
// once.
TEST(ZelmoraHint, HideHintFadesAShownHintOutInTwentyMillisecondSteps)
{
    TZelmoraHint hint;
    hint.Description = QStringLiteral("Help");
    hint.Delay = 0;
    hint.ShowHint(QPoint(200, 200));
    QPointer<QWidget> window = hint.HintWindow();
    ASSERT_NE(window, nullptr);
    QElapsedTimer timer;
    timer.start();
    while (!window->isVisible() && timer.elapsed() < 2000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    hint.HideHint();
    EXPECT_EQ(hint.HintWindow(), nullptr);
    ASSERT_FALSE(window.isNull()) << "closed at once";
    EXPECT_TRUE(window->isVisible());
    QList<qreal> opacities;
    timer.restart();
    while (!window.isNull() && timer.elapsed() < 2000) {
        // Deferred deletions are sent by hand, since processEvents may leave them pending when no
        // event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // An opacity is noted only when it differs from the last one, which is why the values can
        // be required to fall strictly afterwards.
        if (!window.isNull() && (opacities.isEmpty() || opacities.last() != window->windowOpacity()))
            opacities.append(window->windowOpacity());
        QThread::msleep(1);
    }
    EXPECT_TRUE(window.isNull()) << "still there after the fade";
    // Ten steps have nine pauses between them, so the fade takes at least 180 ms.
    EXPECT_GE(timer.elapsed(), 9 * 20) << "the ten steps are 20 ms apart";
    // Three values are enough, as a slow machine may run several steps between two looks at the
    // window.
    ASSERT_GE(opacities.size(), 3);
    EXPECT_DOUBLE_EQ(opacities.first(), 1.0);
    for (qsizetype i = 1; i < opacities.size(); ++i)
        EXPECT_LT(opacities[i], opacities[i - 1]);

    // With ten seconds to wait, HideHint surely comes before the hint is shown.
    hint.Delay = 10000;
    hint.ShowHint(QPoint(200, 200));
    window = hint.HintWindow();
    hint.HideHint();
    // Only deferred deletions run here and no timers, so a window that needed fade steps would
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "a hint not yet shown closes at once";
}

} // namespace
