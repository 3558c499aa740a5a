// The tree popup of the program's combo box: a connection chooser whose
// clouds and projects are headings, searched from a strip over the box.
#include "ZelmoraComboBoxPopup.h"

#include "CMCloud.h"
#include "CMProject.h"
#include "CMServer.h"
#include "ZelmoraComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ZelmoraComboBoxPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        combo = new TZelmoraComboBox(&window);
        combo->setGeometry(10, 10, 200, 24);
        combo->setEditable(true);
        combo->SetUseCustomPopup(true);
        combo->SetCustomPopupForObject(true);
        combo->SetCustomPopupTargetClass(CMClassOf<TCMServer>());
        cloud.FName_Cache = QStringLiteral("Zelmora Cloud");
        project.FName_Cache = QStringLiteral("Finance");
        project.FProjectType_Cache = libkorInterface::ProjectTypeCloud;
        sales.FName_Cache = QStringLiteral("sales");
        stock.FName_Cache = QStringLiteral("stock");
        secret.FName_Cache = QStringLiteral("secret");
        secret.FIsHidden_Cache = true;
        stock.FIsStarred_Cache = true;
        combo->AddItem(cloud.FName_Cache, &cloud);
        combo->AddItem(project.FName_Cache, &project);
        combo->AddItem(sales.FName_Cache, &sales);
        combo->AddItem(secret.FName_Cache, &secret);
        combo->AddItem(stock.FName_Cache, &stock);
        combo->setCurrentIndex(-1);
        combo->OnChange = [this](QObject *) { changes << combo->currentText(); };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    TZelmoraComboBoxPopup *open()
    {
        combo->showPopup();
        return combo->CustomPopup();
    }
    QString current(TZelmoraComboBoxPopup *popup)
    {
        QTreeWidgetItem *node = popup->Frame()->VTree->currentItem();
        return node ? node->text(0) : QString();
    }
    QStringList visible(TZelmoraComboBoxPopup *popup)
    {
        QStringList names;
        for (QTreeWidgetItemIterator it(popup->Frame()->VTree); *it; ++it)
            if (!(*it)->isHidden())
                names << (*it)->text(0);
        return names;
    }
    void click(TZelmoraComboBoxPopup *popup, const char *name)
    {
        QTreeWidget *tree = popup->Frame()->VTree;
        const auto found = tree->findItems(QString::fromLatin1(name), Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = tree->visualItemRect(found.first()).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // The objects outlive the window that lists them.
    TCMCloud cloud;
    TCMProject project;
    TCMServer sales, secret, stock;
    QStringList changes;
    QWidget window;
    TZelmoraComboBox *combo = nullptr;
};

TEST_F(ZelmoraComboBoxPopupTest, KeysMoveOnlyOverConnectionsAndEnterChoosesOne)
{
    TZelmoraComboBoxPopup *popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->Satellite()->isVisible());
    EXPECT_EQ(popup->Satellite()->geometry(), combo->geometry()) << "the strip lies over the box";
    EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "sales", "stock"}))
        << "the hidden connection is left out";
    EXPECT_EQ(current(popup), QStringLiteral("sales")) << "clouds and projects cannot be chosen";
    QLineEdit *search = popup->Satellite()->Edit;
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(current(popup), QStringLiteral("stock"));
    QTest::keyClick(search, Qt::Key_Up);
    QTest::keyClick(search, Qt::Key_Up);
    EXPECT_EQ(current(popup), QStringLiteral("sales")) << "no connection above the first";
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(popup->Satellite()->isVisible());
    EXPECT_EQ(combo->SelectedObject(), &sales);
    EXPECT_EQ(changes, QStringList({"sales"}));
}

TEST_F(ZelmoraComboBoxPopupTest, AClickRightAfterOpeningIsIgnoredAndALaterOneChooses)
{
    TZelmoraComboBoxPopup *popup = open();
    click(popup, "stock");
    EXPECT_TRUE(popup->IsOpen()) << "within 300 ms of opening";
    EXPECT_EQ(combo->currentIndex(), -1);
    QTest::qWait(350);
    click(popup, "Finance");
    EXPECT_TRUE(popup->IsOpen()) << "a project cannot be chosen";
    click(popup, "stock");
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->SelectedObject(), &stock);
}

TEST_F(ZelmoraComboBoxPopupTest, TheStarFilterKeepsStarredConnectionsWithTheirHeadingsAndHiddenShowsWhenChosen)
{
    combo->setCurrentIndex(3);
    TZelmoraComboBoxPopup *popup = open();
    EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "sales", "secret", "stock"}))
        << "the hidden connection shows while it is the choice";
    EXPECT_EQ(current(popup), QStringLiteral("secret"));
    popup->ToggleFilterStar();
    EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "stock"}));
    EXPECT_TRUE(popup->Frame()->VTree->topLevelItem(0)->isExpanded());
}

TEST_F(ZelmoraComboBoxPopupTest, TypingFiltersAndAnUnmatchedTextStaysInTheBoxOnEnterOrAnOutsideClick)
{
    TZelmoraComboBoxPopup *popup = open();
    QLineEdit *search = popup->Satellite()->Edit;
    search->clear();
    QTest::keyClicks(search, QStringLiteral("sto"));
    EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "stock"}));
    QTest::keyClicks(search, QStringLiteral("x"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->currentText(), QStringLiteral("stox"));
    EXPECT_TRUE(changes.isEmpty());

    open();
    popup->Satellite()->Edit->setText(QStringLiteral("typed"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(390, 290));
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->currentText(), QStringLiteral("typed"));
}

TEST_F(ZelmoraComboBoxPopupTest, EscapeClosesWithoutChoosing)
{
    TZelmoraComboBoxPopup *popup = open();
    QTest::keyClick(popup->Satellite()->Edit, Qt::Key_Escape);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(changes.isEmpty());
}

} // namespace
