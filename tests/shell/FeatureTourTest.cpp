// The feature tours: where a tour resumes, how its progress is kept (it only
// grows, -2 is final), the run memory shared by windows, the buttons and
// keys, hidden cards, and the catalogue's combined tour.
#include "FeatureTour.h"
#include "MDLabel.h"
#include "FeatureTourCatalogue.h"
#include "../common/MakerAddressSetting.h"
#include "Localization.h"

#include "ImageCollections.h"
#include "SettingsStore.h"
#include "UIRoutines.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives each test its own settings folder and an empty run memory, the two places where a tour's
// progress is kept. Tests that stay within one run can therefore reset the memory alone and still
// find what was stored.
class FeatureTourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        savedSettingsDir = qgetenv("ZELMORA_SETTINGS_DIR");
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        ResetFeatureTourRunMemory();
    }
    void TearDown() override
    {
        ResetFeatureTourRunMemory();
        qputenv("ZELMORA_SETTINGS_DIR", savedSettingsDir);
    }

    // A dashboard tour of six cards: the five of the dashboard and the
    // workspace's parameter card at the end.
    TFeatureTour *sixCardTour(QWidget &owner)
    {
        // The caller takes over the returned tour; the tests put it into a unique_ptr. The added
        // card makes this tour one longer than the list of its type, so its last index is 5 and
        // not 4.
        TFeatureTour *tour = CreateFeatureTour(&owner, FeatureTourTypeBIDashboard);
        tour->AddCard(CreateFeatureCard(FeatureCardTypeBIWorkspace_1_Parameters));
        return tour;
    }
    // Gives the card's fixed place among the six, counted from 1, and 0 when there is no current
    // card or it is none of these. Hidden cards keep their place: with the third hidden, the
    // fourth still gives 4 while the page text reads "3 of 5".
    static int cardNumber(const TFeatureTour &tour)
    {
        for (int i = 0; i < 6; ++i) {
            static const TFeatureCardType order[] = {
                FeatureCardTypeBIDashboard_1_Tile, FeatureCardTypeBIDashboard_2_AutoRefresh,
                FeatureCardTypeBIDashboard_3_MaximizeChart, FeatureCardTypeBIDashboard_4_PageNavigation,
                FeatureCardTypeBIDashboard_5_CanvasGuidelines, FeatureCardTypeBIWorkspace_1_Parameters};
            if (tour.CurrentCard() && tour.CurrentCard()->CardType == order[i])
                return i + 1;
        }
        return 0;
    }

    QTemporaryDir settings;
    QByteArray savedSettingsDir;
    // The tours that the tests hold in local variables are destroyed before this widget, since the
    // fixture outlives the test body.
    QWidget owner;
};

TEST_F(FeatureTourTest, StoredProgressDecidesWhereTheTourResumes)
{
    struct Case {
        qint32 stored; // -1: nothing stored
        int card;      // 1-based card it opens at
    };
    // The stored value is the index, from 0, of the furthest card left with Next, so the tour
    // opens at the card after it: 2 stands for the third card and leads to card 4. After index 5,
    // the last, no card follows and the tour starts over at card 1, as it does after -2.
    for (const Case &c : {Case{-1, 1}, Case{0, 2}, Case{2, 4}, Case{4, 6}, Case{5, 1}, Case{-2, 1}}) {
        // Without this the position remembered from the previous case could win over the value
        // stored for this one.
        ResetFeatureTourRunMemory();
        WriteFeatureTourProgress(FeatureTourTypeBIDashboard, c.stored);
        std::unique_ptr<TFeatureTour> tour(sixCardTour(owner));
        tour->PrepareShow(false, false);
        EXPECT_EQ(cardNumber(*tour), c.card) << "stored " << c.stored;
    }
}

TEST_F(FeatureTourTest, ProgressOnlyGrowsAndFinishingIsFinal)
{
    // Next stores the index of the card it leaves: 0 from card 1, then 1 and 2, which brings the
    // tour to card 4. Two steps back lead to card 2, and Next from there would store 1, so the
    // larger 2 stays.
    std::unique_ptr<TFeatureTour> tour(sixCardTour(owner));
    tour->PrepareShow(false, false);
    tour->btNextClick();
    EXPECT_EQ(ReadFeatureTourProgress(FeatureTourTypeBIDashboard), 0);
    tour->btNextClick();
    tour->btNextClick();
    EXPECT_EQ(ReadFeatureTourProgress(FeatureTourTypeBIDashboard), 2);
    tour->btPreviousClick();
    tour->btPreviousClick();
    EXPECT_EQ(ReadFeatureTourProgress(FeatureTourTypeBIDashboard), 2) << "Previous never lowers it";
    tour->btNextClick(); // leaves card 2 (index 1), below the stored value
    EXPECT_EQ(ReadFeatureTourProgress(FeatureTourTypeBIDashboard), 2);

    tour->show();
    QTest::mouseClick(tour->imgClose, Qt::LeftButton);
    EXPECT_EQ(ReadFeatureTourProgress(FeatureTourTypeBIDashboard), -2);
    EXPECT_TRUE(TFeatureTour::AlreadyFinish(FeatureTourTypeBIDashboard));
    // A later Next in another tour of the type writes nothing over -2.
    std::unique_ptr<TFeatureTour> again(sixCardTour(owner));
    // With both arguments true the tour opens although it is finished, so that Next has a card to
    // leave and a chance to overwrite the -2.
    again->PrepareShow(true, true);
    again->btNextClick();
    EXPECT_EQ(ReadFeatureTourProgress(FeatureTourTypeBIDashboard), -2);
}

TEST_F(FeatureTourTest, AlreadyFinishComparesWithTheTourLength)
{
    struct Case {
        qint32 stored;
        bool finished;
    };
    // The dashboard tour has five cards.
    for (const Case &c : {Case{-1, false}, Case{0, false}, Case{3, false}, Case{4, true}, Case{-2, true}}) {
        WriteFeatureTourProgress(FeatureTourTypeBIDashboard, c.stored);
        EXPECT_EQ(TFeatureTour::AlreadyFinish(FeatureTourTypeBIDashboard), c.finished) << c.stored;
    }
}

TEST_F(FeatureTourTest, ButtonsPageTextAndKeys)
{
    std::unique_ptr<TFeatureTour> tour(sixCardTour(owner));
    // Hidden before PrepareShow, so that the first page text already counts five cards instead of
    // six.
    tour->GetFeatureCard(FeatureCardTypeBIDashboard_3_MaximizeChart)->Visible = false;
    tour->PrepareShow(true, true);
    tour->show();
    EXPECT_EQ(tour->laPage->text(), QStringLiteral("1 of 5"));
    EXPECT_TRUE(tour->btPrevious->isHidden());
    EXPECT_FALSE(tour->btNext->isHidden());
    // Two steps to the right go from card 1 to 2 and then over the hidden third to 4. One step to
    // the left skips it again and lands on 2.
    QTest::keyClick(tour.get(), Qt::Key_Right);
    QTest::keyClick(tour.get(), Qt::Key_Right);
    // The hidden third card is skipped.
    EXPECT_EQ(cardNumber(*tour), 4);
    EXPECT_EQ(tour->laPage->text(), QStringLiteral("3 of 5"));
    QTest::keyClick(tour.get(), Qt::Key_Left);
    EXPECT_EQ(cardNumber(*tour), 2);
    // GoNextCard returns false when no further card follows, which ends the loop on the last card
    // without finishing the tour.
    while (tour->GoNextCard(false)) {
    }
    EXPECT_EQ(cardNumber(*tour), 6);
    EXPECT_TRUE(tour->btNext->isHidden());
    EXPECT_FALSE(tour->btFinish->isHidden());
    EXPECT_TRUE(tour->isVisible()) << "the right arrow does not finish";
    // Unlike the right arrow, Enter on the last card finishes: the tour hides at once and -2 is
    // stored.
    QTest::keyClick(tour.get(), Qt::Key_Return);
    EXPECT_FALSE(tour->isVisible());
    EXPECT_EQ(ReadFeatureTourProgress(FeatureTourTypeBIDashboard), -2);
}

// Every card with a title icon shows it before its title, whether the icon
// comes from the program's image list or from a named picture.
TEST_F(FeatureTourTest, EachCardsTitleIconStandsBeforeItsTitle)
{
    std::unique_ptr<TFeatureTour> tour(sixCardTour(owner));
    // The cards that name an image of the program's list point at one the
    // small collection holds (the workspace picture).
    const int workspaceImage = ImageCollection16x16()->IndexOf(QStringLiteral("Object_Workspace"));
    // A lookup that finds nothing would give a negative index, and the cards would then count as
    // having no icon from the list.
    ASSERT_GE(workspaceImage, 0);
    for (TFeatureCardType type : {FeatureCardTypeBIDashboard_3_MaximizeChart, FeatureCardTypeBIDashboard_4_PageNavigation,
                                  FeatureCardTypeBIWorkspace_1_Parameters})
        if (TFeatureCard *card = tour->GetFeatureCard(type); card && card->TitleImageIndex >= 0)
            card->TitleImageIndex = workspaceImage;
    // The indexes are replaced before this call and before show(), so the first card is already
    // drawn from the changed data.
    tour->PrepareShow(true, true);
    tour->show();
    int fromImageList = 0;
    // The last pass presses Right on card 6, which leaves the tour there and open.
    for (int card = 1; card <= 6; ++card) {
        ASSERT_EQ(cardNumber(*tour), card);
        const TFeatureCard *shown = tour->CurrentCard();
        const bool hasIcon = shown->TitleImageIndex >= 0 || !shown->TitleResourceName.isEmpty();
        fromImageList += shown->TitleImageIndex >= 0 ? 1 : 0;
        EXPECT_EQ(tour->imgTitle->isVisible(), hasIcon) << "card " << card;
        if (hasIcon) {
            EXPECT_FALSE(tour->imgTitle->pixmap().isNull()) << "card " << card;
            // right() of a QRect is its last column inside, so adding 1 gives the first column
            // after the icon, and 8 more is the gap. An icon 16 wide at x 20 has right() 35, and
            // the title starts at 44.
            EXPECT_EQ(tour->laTitle->x(), tour->imgTitle->geometry().right() + 1 + 8) << "card " << card;
        }
        QTest::keyClick(tour.get(), Qt::Key_Right);
    }
    // Guards the loop itself: if no card used the image list, the checks above would pass without
    // testing that source.
    EXPECT_GE(fromImageList, 2) << "the tour no longer has cards whose icon comes from the image list";
}

TEST_F(FeatureTourTest, SingleCardShowsNeitherPageTextNorPrevious)
{
    // With the maker's address the card ends with its "Learn More" link.
    ASSERT_TRUE(SetMakerWebAddressSetting("http://127.0.0.1:8765"));
    std::unique_ptr<TFeatureTour> tour(CreateFeatureTour(&owner, FeatureTourTypeBIWorkspace));
    // A single card is first and last at once, which is why Finish shows and Previous does not.
    tour->PrepareShow(false, false);
    EXPECT_TRUE(tour->laPage->isHidden());
    EXPECT_TRUE(tour->btPrevious->isHidden());
    EXPECT_FALSE(tour->btFinish->isHidden());
    EXPECT_EQ(tour->laTitle->text(), QStringLiteral("Parameters"));
    EXPECT_TRUE(tour->laDescription->Caption().endsWith(QStringLiteral(" <a>Learn More...</a>")))
        << tour->laDescription->Caption().toStdString();
    // The markup label reads it as its one link.
    EXPECT_EQ(tour->laDescription->GetLinkText(1), QStringLiteral("Learn More..."));
}

TEST_F(FeatureTourTest, WindowsWithTheSameTourFollowEachOther)
{
    std::unique_ptr<TFeatureTour> first(CreateFeatureTour(&owner, FeatureTourTypeBIDashboard));
    // Declared before the second tour, so that the tour is destroyed first and its window after
    // it.
    QWidget otherWindow;
    std::unique_ptr<TFeatureTour> second(CreateFeatureTour(&otherWindow, FeatureTourTypeBIDashboard));
    first->PrepareShow(false, false);
    second->PrepareShow(false, false);
    first->btNextClick();
    first->btNextClick();
    // The second tour takes up the shared position when it pops up. The first has moved from card
    // 1 to card 3 by then, so the second opens at 3 although its own Next was not pressed.
    second->Popup();
    EXPECT_EQ(cardNumber(*second), 3);
    first->btFinishClick();
    second->Popup();
    EXPECT_FALSE(second->isVisible()) << "a tour finished elsewhere closes at its next popup";
}

TEST_F(FeatureTourTest, WhatsNewTourStartsAtTheParameterCardAndKeepsNoProgress)
{
    // The order matters as well as the content: the parameter card comes first here, while
    // sixCardTour puts it at the end.
    EXPECT_EQ(ObtainFeatureCardTypes(FeatureTourTypeBIAll),
              (QList<TFeatureCardType>{FeatureCardTypeBIWorkspace_1_Parameters, FeatureCardTypeBIDashboard_1_Tile,
                                       FeatureCardTypeBIDashboard_2_AutoRefresh,
                                       FeatureCardTypeBIDashboard_3_MaximizeChart,
                                       FeatureCardTypeBIDashboard_4_PageNavigation,
                                       FeatureCardTypeBIDashboard_5_CanvasGuidelines}));
    EXPECT_FALSE(HasVisibleFeatureCard(FeatureTourTypeUnknown));
    EXPECT_TRUE(HasVisibleFeatureCard(FeatureTourTypeBIAll));

    owner.show();
    ShowWhatsNewTour(&owner);
    // The call hands back no tour, so it is looked up as a child of the window, which also owns
    // and frees it.
    auto *tour = owner.findChild<TFeatureTour *>();
    ASSERT_NE(tour, nullptr);
    EXPECT_TRUE(tour->isVisible());
    EXPECT_EQ(tour->laPage->text(), QStringLiteral("1 of 6"));
    EXPECT_EQ(tour->CurrentCard()->CardType, FeatureCardTypeBIWorkspace_1_Parameters);
    // Every card of the program's tours shows its picture at full card width.
    for (const TFeatureCardType type : ObtainFeatureCardTypes(FeatureTourTypeBIAll)) {
        std::unique_ptr<TFeatureCard> card(CreateFeatureCard(type));
        QLabel picture;
        LoadPngResourceIntoImage(&picture, card->ResourceName, false);
        // The size is compared in device-independent pixels, so a picture of 800 by 440 with a
        // pixel ratio of 2 passes too.
        EXPECT_EQ(picture.pixmap().deviceIndependentSize().toSize(), QSize(400, 220)) << card->ResourceName.toStdString();
    }
    // Next and Finish are the two actions that store progress in other tours. Here the type has no
    // value name, and not even the settings key may exist afterwards.
    tour->btNextClick();
    tour->btFinishClick();
    EXPECT_TRUE(ObtainFeatureTourValueName(FeatureTourTypeBIAll).isEmpty());
    zplatform::SettingsKey key;
    EXPECT_FALSE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser, ObtainFeatureTourRegistryKey()))
        << "the combined tour stores nothing";
}

// A card's "Learn More" leads to the product's page under the maker's
// address setting; without a usable address the card offers no link.
TEST_F(FeatureTourTest, LearnMoreLeadsToTheProductPageOnlyWithAnAddress)
{
    const struct {
        const char *Setting; // nil: unset
        const char *Link;    // empty: no link
    } cases[] = {
        {nullptr, ""},
        {"http://127.0.0.1:8765/maker/", "http://127.0.0.1:8765/maker/products/zelmora-bi"},
        {"javascript:alert(1)", ""},
    };
    // The address is set before each tour is created. The slash at the end of the second address
    // must not be doubled in the link, and an address with a javascript scheme has to give no
    // link, just like an unset one.
    for (const auto &c : cases) {
        const char *shown = c.Setting ? c.Setting : "(unset)";
        ASSERT_TRUE(SetMakerWebAddressSetting(c.Setting));
        std::unique_ptr<TFeatureTour> tour(CreateFeatureTour(&owner, FeatureTourTypeBIDashboard));
        tour->PrepareShow(true, true);
        EXPECT_EQ(tour->CurrentCard()->LearnMoreLink, QString::fromLatin1(c.Link)) << shown;
        // The first character of Link tells whether a link is expected: it is the terminating zero
        // for an empty string. The caption must offer the link in exactly those cases where the
        // card has one.
        EXPECT_EQ(tour->laDescription->Caption().contains(Localization::rsTourLearnMore), *c.Link != 0) << shown;
        // Keeps the position of this tour from carrying over into the next case.
        ResetFeatureTourRunMemory();
    }
}

} // namespace
