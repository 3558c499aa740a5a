// The information pane of the designers (TInfoPageControlFrame) and the
// header at its top (TChartsHeaderInfoPanel): which page is active and
// when the pane tells so, which tabs and header parts show, and how the
// header stacks and measures its lines.
#include "ChartsHeaderInfoPanel.h"
#include "InfoPageControlFrame.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class InfoPageControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane = std::make_unique<TInfoPageControlFrame>(nullptr);
        pane->resize(280, 500);
        pane->FOnPageChanged = [this](TInfoPage *page) { changes.append(page); };
    }
    TInfoPage *add(const char *caption, bool showTitle = true)
    {
        return pane->addPage(new QTreeWidget, QString::fromLatin1(caption), QString(), QString(), showTitle, true);
    }

    std::unique_ptr<TInfoPageControlFrame> pane;
    QList<TInfoPage *> changes;
};

TEST_F(InfoPageControlTest, TheFirstPageAddedIsActiveAndOnlyTheActivePageShows)
{
    TInfoPage *general = add("Properties");
    TInfoPage *usingPage = add("Using");
    pane->show();
    EXPECT_EQ(pane->ActivePage(), general);
    EXPECT_EQ(pane->SectionHeaderLabel()->text(), QStringLiteral("Properties"));
    pane->setActivePage(usingPage);
    EXPECT_EQ(pane->ActivePageIndex(), 1);
    EXPECT_TRUE(usingPage->isVisible());
    EXPECT_FALSE(general->isVisible());
    EXPECT_TRUE(usingPage->TabAction->isChecked());
    EXPECT_FALSE(general->TabAction->isChecked());
    EXPECT_EQ(pane->SectionHeaderLabel()->text(), QStringLiteral("Using"));
    EXPECT_EQ(changes, QList<TInfoPage *>({general, usingPage}));
    // A page listed again is not listed twice.
    pane->addPage(usingPage);
    EXPECT_EQ(pane->PageCount(), 2);
}

TEST_F(InfoPageControlTest, TheTabRowHidesForASinglePageOnlyWhenAsked)
{
    pane->setHideTabForSinglePage(true);
    add("Properties");
    EXPECT_TRUE(pane->TabRow()->isHidden());
    add("Using");
    EXPECT_FALSE(pane->TabRow()->isHidden());
}

TEST_F(InfoPageControlTest, AHiddenTabCannotBeActivatedAndHidingTheActiveOneGoesToTheFirst)
{
    TInfoPage *general = add("Properties");
    TInfoPage *usingPage = add("Using");
    TInfoPage *usedBy = add("Used By");
    changes.clear();

    pane->SetPageHidden(usingPage, true);
    pane->setActivePage(usingPage);
    EXPECT_EQ(pane->ActivePage(), general);
    EXPECT_TRUE(changes.isEmpty());

    pane->setActivePage(usedBy);
    changes.clear();
    pane->SetPageHidden(general, true);
    EXPECT_EQ(pane->ActivePage(), usedBy);
    EXPECT_TRUE(changes.isEmpty());
    pane->SetPageHidden(usedBy, true);
    EXPECT_EQ(pane->ActivePage(), general);
    EXPECT_EQ(changes, QList<TInfoPage *>({general}));
}

TEST_F(InfoPageControlTest, ForcingThePageHeaderHiddenHidesTheTitleAndTheSectionHeaderAtOnce)
{
    auto *title = new QLabel(QStringLiteral("Header"));
    pane->setCustomizeTitle(true, title);
    TInfoPage *general = add("Properties");
    TInfoPage *bare = add("Using", false);
    pane->show();
    EXPECT_TRUE(pane->TitleBlock()->isVisible());
    EXPECT_TRUE(pane->SectionHeader()->isVisible());
    EXPECT_EQ(pane->TitleBlock()->height(), title->sizeHint().height());
    pane->SetPageHeaderHidden(general, true);
    EXPECT_FALSE(pane->TitleBlock()->isVisible());
    EXPECT_FALSE(pane->SectionHeader()->isVisible());
    pane->SetPageHeaderHidden(general, false);
    EXPECT_TRUE(pane->TitleBlock()->isVisible());
    // A page that asks for no title shows the section header alone.
    pane->setActivePage(bare);
    EXPECT_FALSE(pane->TitleBlock()->isVisible());
    EXPECT_TRUE(pane->SectionHeader()->isVisible());
}

TEST_F(InfoPageControlTest, RemovingTheLastPageLeavesNoneActive)
{
    TInfoPage *general = add("Properties");
    TInfoPage *usingPage = add("Using");
    pane->setActivePage(usingPage);
    pane->removePage(usingPage);
    EXPECT_EQ(pane->ActivePage(), general);
    EXPECT_EQ(pane->ActivePageIndex(), 0);
    pane->removePage(0);
    EXPECT_EQ(pane->ActivePage(), nullptr);
    EXPECT_EQ(pane->ActivePageIndex(), -1);
    EXPECT_EQ(pane->PageCount(), 0);
}

TEST_F(InfoPageControlTest, APagesTextShowsOnlyWhileItsControlIsHidden)
{
    TInfoPage *usingPage = add("Using");
    pane->show();
    usingPage->SetText(QStringLiteral("No Using available."));
    EXPECT_FALSE(usingPage->MessageLabel()->isVisible());
    usingPage->WinControl->hide();
    EXPECT_TRUE(usingPage->MessageLabel()->isVisible());
    usingPage->WinControl->show();
    EXPECT_FALSE(usingPage->MessageLabel()->isVisible());
}

TEST_F(InfoPageControlTest, AClickOnATabActivatesItsPage)
{
    add("Properties");
    TInfoPage *usingPage = add("Using");
    pane->show();
    QLabel *tab = usingPage->TabImage;
    const QPointF at(tab->width() / 2.0, tab->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tab->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A release alone (a press that began elsewhere) is no click.
    QApplication::sendEvent(tab, &release);
    EXPECT_EQ(pane->ActivePageIndex(), 0);
    QMouseEvent press(QEvent::MouseButtonPress, at, tab->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tab, &press);
    QApplication::sendEvent(tab, &release);
    EXPECT_EQ(pane->ActivePage(), usingPage);
}

// ---- The header ----------------------------------------------------------------

TEST_F(InfoPageControlTest, TheTitleBlockShowsAtMostFourMessageLines)
{
    add("General");
    struct Case {
        const char *name;
        QString message;
        int visibleLines;
    };
    const Case cases[] = {
        {"no message", QString(), 0},
        {"two lines", QStringLiteral("one\ntwo"), 2},
        {"seven lines", QStringLiteral("1\n2\n3\n4\n5\n6\n7"), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->setTitlePanelDetails(QStringLiteral("Sales"), QStringLiteral("Chart"), true, QString(), QString(),
                                   c.message, -1);
        const int lineHeight = pane->MessageLineHeight();
        EXPECT_EQ(lineHeight == 0, c.message.isEmpty());
        EXPECT_EQ(pane->MessagePanel()->height(), lineHeight * c.visibleLines);
        // The block is the title area and, below it, the message.
        EXPECT_EQ(pane->TitleBlock()->height(), 80 + lineHeight * c.visibleLines);
        EXPECT_EQ(pane->MessageMemo()->toPlainText(), c.message);
        EXPECT_EQ(pane->TitleEdit()->text(), QStringLiteral("Sales"));
        EXPECT_EQ(pane->SubtitleLabel()->text(), QStringLiteral("Chart"));
    }
}

TEST_F(InfoPageControlTest, TheShareLinkShowsOnlyWhileItsEventIsSetAndAClickRaisesIt)
{
    add("General");
    pane->show();
    pane->setTitlePanelDetails(QStringLiteral("Book"), QString(), true, QString(), QString(), QString(), -1);
    EXPECT_TRUE(pane->ShareLabel()->isHidden());
    int shared = 0;
    pane->FOnShare = [&](QObject *sender) {
        EXPECT_EQ(sender, pane->ShareLabel());
        ++shared;
    };
    pane->setTitlePanelDetails(QStringLiteral("Book"), QString(), true, QString(), QString(), QString(), -1);
    ASSERT_FALSE(pane->ShareLabel()->isHidden());
    // The title moves up to make room for the link.
    EXPECT_LT(pane->TitleEdit()->y(), 20 + 1);
    const QPointF inside(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, pane->ShareLabel()->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane->ShareLabel(), &release);
    EXPECT_EQ(shared, 1);
}

TEST_F(InfoPageControlTest, ACustomisedTitleIgnoresTheTitleDetails)
{
    add("General");
    auto *header = new QLabel(QStringLiteral("header"));
    pane->setCustomizeTitle(true, header);
    pane->setTitlePanelDetails(QStringLiteral("Ignored"), QString(), true, QString(), QString(),
                               QStringLiteral("a\nb"), -1);
    EXPECT_TRUE(pane->TitleEdit()->text().isEmpty());
    EXPECT_TRUE(pane->TitleEdit()->isHidden());
}

TEST(ChartsHeaderInfoPanelTest, HiddenLinesTakeNoRoomAndTheHeaderIsAsWideAsItsWidestLine)
{
    TChartsHeaderInfoPanel header(nullptr);
    header.addInfo(true);
    header.addInfo(true);
    header.updateInfo(0, QStringLiteral("Sales Overview"), QStringLiteral("Dashboard"), -1);
    header.updateInfo(1, QStringLiteral("Revenue by Month and Region"), QStringLiteral("Line Chart"), -1);
    const int first = header.Info(0)->height();
    const int second = header.Info(1)->height();
    EXPECT_EQ(header.sizeHint().height(), first + second);
    EXPECT_EQ(header.Info(1)->y(), first);
    EXPECT_EQ(header.sizeHint().width(), std::max(header.Info(0)->width(), header.Info(1)->width()));
    header.showInfo(0, false);
    EXPECT_EQ(header.Info(1)->y(), 0);
    EXPECT_EQ(header.sizeHint().height(), second);
    // An index past the end is passed over.
    header.updateInfo(5, QStringLiteral("x"), QString(), -1);
    header.showInfo(5, true);
}

TEST(ChartsHeaderInfoPanelTest, ALineIsItsIconItsTitleAndTheirGapsWide)
{
    TChartsObjectHeaderInfoPanel line(nullptr);
    line.showInfo(QStringLiteral("Revenue by Month"), QStringLiteral("Line"), -1);
    ASSERT_EQ(line.InfoOrigins().size(), 3);
    const QRect title = line.InfoOrigins()[1];
    EXPECT_EQ(line.width(), 10 + 16 + 4 + title.width());
    EXPECT_EQ(title.left(), 10 + 16 + 4);
    // An empty title makes an empty line.
    line.showInfo(QString(), QString(), -1);
    EXPECT_TRUE(line.InfoOrigins().isEmpty());
    EXPECT_EQ(line.size(), QSize(10, 12));
}

TEST(ChartsHeaderInfoPanelTest, ANegativeImageIndexKeepsTheIcon)
{
    TChartsObjectHeaderInfoPanel line(nullptr);
    line.showInfo(QStringLiteral("Orders"), QString(), 146);
    line.showInfo(QStringLiteral("Orders 2"), QString(), -1);
    EXPECT_EQ(line.ImageIndex(), 146);
    EXPECT_EQ(line.Name(), QStringLiteral("Orders 2"));
}

TEST(ChartsHeaderInfoPanelTest, OnlyATitleWithAClickHandlerTurnsHotAndAReleaseOnItClicks)
{
    TChartsObjectHeaderInfoPanel line(nullptr);
    line.showInfo(QStringLiteral("Revenue by Month"), QStringLiteral("Line Chart"), -1);
    line.show();
    const QPointF onTitle = line.InfoOrigins()[1].center();
    auto move = [&](QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, line.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&line, &event);
    };
    move(onTitle);
    EXPECT_FALSE(line.IsTitleHot());

    int clicks = 0;
    line.setOnClickTitleEvent([&] { ++clicks; });
    move(onTitle);
    EXPECT_TRUE(line.IsTitleHot());
    QMouseEvent release(QEvent::MouseButtonRelease, onTitle, line.mapToGlobal(onTitle), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&line, &release);
    EXPECT_EQ(clicks, 1);
    // Over the hint the title is not hot.
    move(line.InfoOrigins()[2].center());
    EXPECT_FALSE(line.IsTitleHot());
}

} // namespace
