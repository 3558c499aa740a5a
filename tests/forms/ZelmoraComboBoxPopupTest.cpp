// The tree popup of the program's combo box: a connection chooser whose
// clouds and projects are headings, searched from a strip over the box.
#include "ZelmoraComboBoxPopup.h"

#include "CMCloud.h"
#include "CMProject.h"
#include "CMServer.h"
#include "VirtualStringTree.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraOptions.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QKeySequence>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets up an editable combo box with a cloud, a project and three connections, and reads its
// popup's tree by node names. Tests refer to the items by position: 0 cloud, 1 project, 2 sales, 3
// secret, 4 stock. Since the target class is the server class, the first two serve as headings.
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
        // With nothing chosen, the popup has to pick its own starting node, and a test can tell by
        // -1 that no item was selected.
        combo->setCurrentIndex(-1);
        // Connected after the items are added and the selection is cleared, so the list holds just
        // the changes a test causes.
        combo->OnChange = [this](QObject *) { changes << combo->currentText(); };
        window.show();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Opens the popup the way the box itself does and returns whatever popup the box then holds,
    // which may be null if none was made.
    TZelmoraComboBoxPopup *open()
    {
        combo->showPopup();
        return combo->CustomPopup();
    }
    // Gives the text of the current node, or an empty string when the tree has none.
    QString current(TZelmoraComboBoxPopup *popup)
    {
        QTreeWidgetItem *node = popup->Frame()->VTree->currentItem();
        return node ? node->text(0) : QString();
    }
    // Lists the names in tree order, parents before children. It looks at each node's own hidden
    // flag, so a node below a collapsed parent is still listed.
    QStringList visible(TZelmoraComboBoxPopup *popup)
    {
        QStringList names;
        for (QTreeWidgetItemIterator it(popup->Frame()->VTree); *it; ++it)
            if (!(*it)->isHidden())
                names << (*it)->text(0);
        return names;
    }
    // The name must fit exactly one node at any depth. A failed check leaves this helper but not
    // the calling test. The click goes to the viewport because visualItemRect answers in the
    // viewport's coordinates.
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
    // The box's text at the time of each change, so both the number and the order of the changes
    // can be checked.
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
    // The keys go to the search box in the strip, and the popup has to carry them over to the
    // tree.
    QLineEdit *search = popup->Satellite()->Edit;
    // The hidden connection stands between sales and stock in the box, yet one step gets from the
    // first to the last.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(current(popup), QStringLiteral("stock"));
    // The first Up returns to sales; the second finds nothing but headings above and must leave
    // the current node alone.
    QTest::keyClick(search, Qt::Key_Up);
    QTest::keyClick(search, Qt::Key_Up);
    EXPECT_EQ(current(popup), QStringLiteral("sales")) << "no connection above the first";
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(popup->Satellite()->isVisible());
    EXPECT_EQ(combo->SelectedObject(), &sales);
    // One entry shows that moving through the nodes reported nothing and that Enter reported the
    // choice once.
    EXPECT_EQ(changes, QStringList({"sales"}));
}

TEST_F(ZelmoraComboBoxPopupTest, TheKeyboardChoosesTheSecondConnection)
{
    TZelmoraComboBoxPopup *popup = open();
    QTest::keyClick(popup->Satellite()->Edit, Qt::Key_Down);
    QTest::keyClick(popup->Satellite()->Edit, Qt::Key_Return);
    EXPECT_FALSE(popup->IsOpen());
    // The popup opens on sales, so a single Down reaches stock. Object and text are both checked,
    // because the box must end up on the item and not merely show its name.
    EXPECT_EQ(combo->SelectedObject(), &stock);
    EXPECT_EQ(combo->currentText(), QStringLiteral("stock"));
    EXPECT_EQ(changes, QStringList({"stock"}));
}

TEST_F(ZelmoraComboBoxPopupTest, AClickRightAfterOpeningIsIgnoredAndALaterOneChooses)
{
    TZelmoraComboBoxPopup *popup = open();
    click(popup, "stock");
    EXPECT_TRUE(popup->IsOpen()) << "within 300 ms of opening";
    EXPECT_EQ(combo->currentIndex(), -1);
    // Outlasts the 300 ms during which clicks are ignored. The click on Finance comes after it, so
    // its refusal is due to the node being a project and not to the delay.
    QTest::qWait(350);
    click(popup, "Finance");
    EXPECT_TRUE(popup->IsOpen()) << "a project cannot be chosen";
    click(popup, "stock");
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->SelectedObject(), &stock);
}

TEST_F(ZelmoraComboBoxPopupTest, TheStarFilterKeepsStarredConnectionsWithTheirHeadingsAndHiddenShowsWhenChosen)
{
    // Item 3 is the hidden connection, which has to be the choice before the popup opens in order
    // to be listed.
    combo->setCurrentIndex(3);
    TZelmoraComboBoxPopup *popup = open();
    EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "sales", "secret", "stock"}))
        << "the hidden connection shows while it is the choice";
    EXPECT_EQ(current(popup), QStringLiteral("secret"));
    // Neither sales nor secret is starred, so both go, even though secret is the current choice.
    // The cloud and the project are not starred either and stay as the headings of stock.
    popup->ToggleFilterStar();
    EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "stock"}));
    EXPECT_TRUE(popup->Frame()->VTree->topLevelItem(0)->isExpanded());
}

TEST_F(ZelmoraComboBoxPopupTest, TypingFiltersAndAnUnmatchedTextStaysInTheBoxOnEnterOrAnOutsideClick)
{
    TZelmoraComboBoxPopup *popup = open();
    QLineEdit *search = popup->Satellite()->Edit;
    // Empties the search box so that the typed letters are the whole search text, whatever it held
    // on opening.
    search->clear();
    QTest::keyClicks(search, QStringLiteral("sto"));
    EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "stock"}));
    // The text is now "stox", which fits no node. Enter then has nothing to choose and hands the
    // text itself to the box without reporting a change.
    QTest::keyClicks(search, QStringLiteral("x"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->currentText(), QStringLiteral("stox"));
    EXPECT_TRUE(changes.isEmpty());

    // The returned pointer is not needed: the box keeps one popup object across openings, and
    // popup still points to it.
    open();
    popup->Satellite()->Edit->setText(QStringLiteral("typed"));
    // The point lies inside the 400 by 300 window but well away from the box, which ends at about
    // 210 by 34.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(390, 290));
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->currentText(), QStringLiteral("typed"));
}

TEST_F(ZelmoraComboBoxPopupTest, StepAndDropKeysOpenThePopupUnfilteredAndTheNativeListNever)
{
    // Used as a filter, this text would leave sales as the one connection. The full list expected
    // below shows that opening by key ignores it.
    combo->setEditText(QStringLiteral("sal"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {Qt::Key_Down, Qt::NoModifier, true}, {Qt::Key_Up, Qt::NoModifier, true},
        {Qt::Key_F4, Qt::NoModifier, true},   {Qt::Key_Down, Qt::AltModifier, true},
        {Qt::Key_F4, Qt::AltModifier, false}, {Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const auto &c : cases) {
        combo->setFocus();
        QTest::keyClick(combo, c.key, c.modifiers);
        TZelmoraComboBoxPopup *popup = combo->CustomPopup();
        // The popup may not exist yet when a key is tried, so null counts as not opened.
        const bool opened = popup && popup->IsOpen();
        EXPECT_EQ(opened, c.opens) << QKeySequence(c.key | c.modifiers).toString().toStdString();
        EXPECT_FALSE(combo->view()->isVisible()) << "the native list stays closed";
        if (opened) {
            EXPECT_EQ(visible(popup), QStringList({"Zelmora Cloud", "Finance", "sales", "stock"}))
                << "every item but the hidden connection, the typed text notwithstanding";
            EXPECT_EQ(combo->currentIndex(), -1) << "the key stepped no item";
            // Closes the popup before the next case. Left open, it would make a key that must not
            // open it look as if it had.
            popup->Dismiss();
        }
    }
}

TEST_F(ZelmoraComboBoxPopupTest, AClickOnTheDropButtonFocusesTheBoxAndOpensThePopup)
{
    // Holds the focus before the click, so that focus on the box or its search field afterwards
    // must come from the click.
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setGeometry(10, 100, 50, 20);
    other.show();
    other.setFocus();
    // The place of the arrow depends on the style, so the style is asked for it with an option
    // describing an editable box of this size.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    ASSERT_FALSE(arrow.isEmpty());
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    ASSERT_NE(combo->CustomPopup(), nullptr);
    EXPECT_TRUE(combo->CustomPopup()->IsOpen());
    EXPECT_FALSE(combo->view()->isVisible());
    // Either widget will do, since opening the popup may pass the focus on from the box to the
    // search field lying over it.
    EXPECT_TRUE(combo->hasFocus() || combo->CustomPopup()->Satellite()->Edit->hasFocus());
}

// The popup's one-pixel edge is the highlight colour in either theme.
TEST_F(ZelmoraComboBoxPopupTest, ThePopupIsFramedInTheHighlightColourInBothThemes)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    for (TZelmoraTheme theme : {themeDark, themeWindows}) {
        SCOPED_TRACE(int(theme));
        ZelmoraOptions.ZelmoraTheme = theme;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_F4);
        TZelmoraComboBoxPopup *popup = combo->CustomPopup();
        ASSERT_TRUE(popup && popup->IsOpen());
        const QImage shot = popup->grab().toImage();
        // Asked inside the loop, after the theme is set, so each pass compares with the colour
        // valid at that time.
        const QColor highlight = ColorToQColor(clHighlight);
        // Samples the middle of the left edge and the middle of the bottom edge; the last row is
        // height - 1.
        for (const QPoint &edge : {QPoint(0, shot.height() / 2), QPoint(shot.width() / 2, shot.height() - 1)})
            EXPECT_EQ(shot.pixelColor(edge), highlight) << edge.x() << "," << edge.y();
        // Closes the popup so that F4 in the next pass opens it anew under the other theme.
        QTest::keyClick(popup->Satellite()->Edit, Qt::Key_Escape);
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

TEST_F(ZelmoraComboBoxPopupTest, EscapeClosesWithoutChoosing)
{
    TZelmoraComboBoxPopup *popup = open();
    QTest::keyClick(popup->Satellite()->Edit, Qt::Key_Escape);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ZelmoraComboBoxPopupTest, ConnectionsShowTheirLabelColourAndTheStripHasItsOwnDropButton)
{
    // A TColor keeps red in its lowest byte, so 0x0000FF is pure red and must arrive as
    // QColor(255, 0, 0). It is set before the popup opens for the first time.
    sales.FLabelColor_Cache = 0x0000FF;
    // Choosing the hidden connection brings it into the tree, where its grey text can be checked.
    combo->setCurrentIndex(3);
    TZelmoraComboBoxPopup *popup = open();
    QTreeWidget *tree = popup->Frame()->VTree;
    const auto node = [tree](const char *name) {
        return tree->findItems(QString::fromLatin1(name), Qt::MatchRecursive).value(0);
    };
    EXPECT_EQ(node("sales")->background(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(node("stock")->background(0).style(), Qt::NoBrush) << "no label colour";
    EXPECT_EQ(node("secret")->foreground(0).color(), ColorToQColor(clBtnShadow)) << "a hidden connection is grey";

    QWidget *drop = popup->Satellite()->DropButton;
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(drop->geometry().right(), popup->Satellite()->rect().right()) << "at the strip's right end";
    EXPECT_GT(popup->Satellite()->Edit->geometry().left() + popup->Satellite()->Edit->width(), 0);
    EXPECT_LE(popup->Satellite()->Edit->geometry().right(), drop->geometry().left()) << "the search box ends before it";

    QToolButton *star = popup->Satellite()->StarButton;
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->icon().isNull()) << "the star's pictures are resources of the program";
    EXPECT_EQ(popup->StarPictureName(), QStringLiteral("OBJECT_UNSTARRED"));
    // The name without arguments follows the popup's own filter state, so switching the filter is
    // enough to change the picture.
    popup->ToggleFilterStar();
    EXPECT_EQ(popup->StarPictureName(), QStringLiteral("OBJECT_STAR_SELECTED"));

    QTest::mouseClick(drop, Qt::LeftButton, {}, drop->rect().center());
    EXPECT_FALSE(popup->IsOpen()) << "a press on the drop-down button closes the popup";
    EXPECT_EQ(combo->SelectedObject(), &secret) << "without choosing";
}

TEST_F(ZelmoraComboBoxPopupTest, TypedTextIsMarkedOnlyInNodesThatCanBeChosenAndNotWhileAllAreShown)
{
    TZelmoraComboBoxPopup *popup = open();
    TVirtualStringTree *tree = popup->Frame()->VTree;
    EXPECT_FALSE(tree->UseHighlightedText) << "opened by the button: every node, nothing marked";
    QLineEdit *search = popup->Satellite()->Edit;
    search->clear();
    // The letter occurs in sales, Finance and Zelmora Cloud alike, so the headings go unmarked
    // because of what they are and not for lack of a match.
    QTest::keyClicks(search, QStringLiteral("e"));
    EXPECT_TRUE(tree->UseHighlightedText);
    ASSERT_TRUE(tree->OnCheckHighlightText);
    const auto marked = [tree](const char *name) {
        // Starts as true, so a name counts as unmarked when the handler itself turns the marking
        // off.
        bool doHighlight = true;
        tree->OnCheckHighlightText(tree->findItems(QString::fromLatin1(name), Qt::MatchRecursive).value(0), 0,
                                   doHighlight);
        return doHighlight;
    };
    EXPECT_TRUE(marked("sales"));
    EXPECT_FALSE(marked("Finance")) << "a project is a heading here";
    EXPECT_FALSE(marked("Zelmora Cloud"));
}

TEST_F(ZelmoraComboBoxPopupTest, ProfilesAndOwnersFollowTheNamesInGreyAndWidenThePopup)
{
    TZelmoraComboBoxPopup *popup = open();
    // Measured while no node has grey text, as the base for the comparison at the end.
    const int plainWidth = popup->width();
    popup->Dismiss();

    // The profile name shows once the connection is no longer on its default profile; sales is
    // left as it was and must get no grey text.
    stock.FDefaultProfileActive_Cache = false;
    stock.FProfileName_Cache = QStringLiteral("a rather long reporting profile for the night shift");
    project.FCloudProjectIsSharedByOthers_Cache = true;
    project.FCloudOwnerFullName_Cache = QStringLiteral("Ada Brevik");
    combo->AddItem(QStringLiteral("extra"), nullptr); // the items changed: the tree is rebuilt
    popup = open();
    QTreeWidget *tree = popup->Frame()->VTree;
    const auto secondary = [tree](const char *name) {
        return tree->findItems(QString::fromLatin1(name), Qt::MatchRecursive).value(0)->data(0, SecondaryTextRole);
    };
    EXPECT_EQ(secondary("stock").toString(), QStringLiteral("- a rather long reporting profile for the night shift"));
    EXPECT_EQ(secondary("Finance").toString(), QStringLiteral("(Ada Brevik)"));
    EXPECT_FALSE(secondary("sales").isValid()) << "on its default profile";
    EXPECT_FALSE(secondary("Zelmora Cloud").isValid());
    EXPECT_GT(popup->width(), plainWidth) << "the popup is wide enough for the grey text";
}

TEST(ZelmoraComboBoxPopupLook, OnlyASharedProjectWithAnOwnerNamesIt)
{
    // The first project has an owner name but isn't shared, the second is shared without a name,
    // and the third has both. Just the third gives "(Ola)"; a null object gives an empty text like
    // the other two.
    TCMProject own, sharedNoName, shared;
    shared.FCloudProjectIsSharedByOthers_Cache = sharedNoName.FCloudProjectIsSharedByOthers_Cache = true;
    own.FCloudOwnerFullName_Cache = shared.FCloudOwnerFullName_Cache = QStringLiteral("Ola");
    EXPECT_EQ(TZelmoraComboBoxPopup::SecondaryText(&own), QString());
    EXPECT_EQ(TZelmoraComboBoxPopup::SecondaryText(&sharedNoName), QString());
    EXPECT_EQ(TZelmoraComboBoxPopup::SecondaryText(&shared), QStringLiteral("(Ola)"));
    EXPECT_EQ(TZelmoraComboBoxPopup::SecondaryText(nullptr), QString());
}

TEST(ZelmoraComboBoxPopupLook, TheStarPictureFollowsTheFilterAndTheMouse)
{
    struct Case {
        bool filtering, down, hover;
        const char *name;
    };
    // The filter picks the first part of the name and the mouse the ending. A pressed button wins
    // over a hovering pointer: with both set, the name ends in DOWN.
    const Case cases[] = {
        {true, false, false, "OBJECT_STAR_SELECTED"},
        {true, false, true, "OBJECT_STAR_SELECTED_HOVER"},
        {true, true, true, "OBJECT_STAR_SELECTED_DOWN"},
        {false, false, false, "OBJECT_UNSTARRED"},
        {false, false, true, "OBJECT_UNSTARRED_HOVER"},
        {false, true, false, "OBJECT_UNSTARRED_DOWN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TZelmoraComboBoxPopup::StarPictureName(c.filtering, c.down, c.hover), QLatin1String(c.name));
}

TEST(ZelmoraComboBoxPopupLook, AHiddenConnectionsLabelColourFadesHalfwayTowardTheBackground)
{
    struct Case {
        const char *name;
        TColor label;
        bool hidden, dark;
        // No value means that the cell gets no colour of its own.
        std::optional<TColor> cell;
    };
    // Each byte is averaged with 255 in the light theme and with 0 in the dark one. For 0x0000FF
    // in light, a zero byte gives 127.5, rounded to the even 128, so the result is 0x8080FF. For
    // 0x030201 in dark, the bytes give 1.5, 1 and 0.5, which round to 2, 1 and 0.
    const Case cases[] = {
        {"no label colour", clNone, true, false, std::nullopt},
        {"a shown connection keeps its colour", 0x123456, false, true, 0x123456},
        {"light: toward white, halves to even", 0x0000FF, true, false, 0x8080FF},
        {"dark: toward black, halves to even", 0x030201, true, true, 0x020100},
        {"dark: white becomes mid grey", 0xFFFFFF, true, true, 0x808080},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TZelmoraComboBoxPopup::ConnectionCellColor(c.label, c.hidden, c.dark), c.cell);
    }
}

} // namespace
