// The offer to ask another configuration: which chips show, in which order,
// and what a click sends.
#include "AIAssistantChatComparePanel.h"
#include "CMOptions.h"
#include "ZelmoraOptions.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Feeds made-up configurations to the compare panel through the global list of visible
// configurations, lets SetupControls build the chips, and checks their texts, order, clicks and
// drawing. Each test fills the list with Configs and sets the panel's inputs before calling
// SetupControls, since that call turns them into chips. The fixture saves the global list and the
// default configuration and puts them back, so tests do not affect one another.
class ComparePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedVisible = VisibleAIAssistantConfigs;
        savedDefault = ZelmoraOptions.AIAssistantDefaultConfig;
        panel.resize(500, 10);
    }
    void TearDown() override
    {
        // Must happen before the fixture's members are destroyed: the global list holds raw
        // pointers to objects that owned deletes.
        VisibleAIAssistantConfigs = savedVisible;
        ZelmoraOptions.AIAssistantDefaultConfig = savedDefault;
    }

    // Visible configurations "c1" … "cN", each with a handle of its own.
    void Configs(int count)
    {
        // Handles are the addresses of handles[1] to handles[count], so each is distinct and count
        // can be at most 7. The first configuration gets no model, which lets a test cover a chip
        // without a second text.
        VisibleAIAssistantConfigs.clear();
        for (int i = 1; i <= count; ++i) {
            auto config = std::make_unique<TCMAIAssistantConfig>();
            config->FCCHandle = &handles[i];
            config->FUUID_Cache = QStringLiteral("c%1").arg(i);
            config->FName_Cache = QStringLiteral("Config %1").arg(i);
            config->FModel_Cache = i == 1 ? QString() : QStringLiteral("model-%1").arg(i);
            VisibleAIAssistantConfigs << config.get();
            // Moving the unique_ptr leaves the object at its address, so the pointer just added to
            // the list stays valid.
            owned.push_back(std::move(config));
        }
    }

    QStringList Shown() const
    {
        QStringList names;
        // isVisibleTo asks whether the chip would show if the panel did, so this also works in
        // tests that never show the panel.
        for (const TAIAssistantChatOptionPanel *chip : panel.ConfigPanels())
            if (chip->isVisibleTo(&panel))
                names << chip->Text;
        return names;
    }

    TAIAssistantChatComparePanel panel;
    int handles[8] = {};
    std::vector<std::unique_ptr<TCMAIAssistantConfig>> owned;
    QList<TCMAIAssistantConfig *> savedVisible;
    QString savedDefault;
};

TEST_F(ComparePanelTest, ThreeConfigurationsShowWithoutMore)
{
    Configs(3);
    int heightChanges = 0;
    panel.OnHeightChange = [&](QObject *) { ++heightChanges; };
    panel.SetupControls();
    EXPECT_TRUE(panel.isVisibleTo(nullptr) || !panel.isHidden());
    EXPECT_EQ(Shown(), (QStringList{"Config 1", "Config 2", "Config 3"}));
    EXPECT_FALSE(panel.MorePanel()->isVisibleTo(&panel));
    // One layout reports its height change exactly once.
    EXPECT_EQ(heightChanges, 1);
    EXPECT_EQ(panel.TitleLabel()->text(), QStringLiteral("You can compare this answer with..."));
    // A configuration without a model shows no second text.
    EXPECT_TRUE(panel.ConfigPanels().at(0)->Text2.isEmpty());
    EXPECT_EQ(panel.ConfigPanels().at(1)->Text2, QStringLiteral("(model-2)"));
}

TEST_F(ComparePanelTest, FourOrMoreShowThreeAndMoreUntilMoreIsClicked)
{
    Configs(6);
    ZelmoraOptions.AIAssistantDefaultConfig = QStringLiteral("C4"); // any letter case
    panel.ExistingConfigUUIDList = {QStringLiteral("C2")};
    panel.SetupControls();
    // Of c1 to c6, c2 drops out although it is listed as "C2", and c4 moves to the front. That
    // leaves c4, c1, c3, c5, c6: the first three show and the other two wait behind More.
    EXPECT_EQ(Shown(), (QStringList{"Config 4", "Config 1", "Config 3"})) << "the default first, c2 answered";
    ASSERT_TRUE(panel.MorePanel()->isVisibleTo(&panel));
    const int collapsed = panel.height();
    QTest::mouseClick(panel.MorePanel(), Qt::LeftButton);
    EXPECT_EQ(Shown(), (QStringList{"Config 4", "Config 1", "Config 3", "Config 5", "Config 6"}));
    EXPECT_FALSE(panel.MorePanel()->isVisibleTo(&panel));
    EXPECT_GT(panel.height(), collapsed);
    // Expanded stays expanded through the next layout.
    panel.SetupControls();
    EXPECT_EQ(Shown().size(), 5);
}

TEST_F(ComparePanelTest, EveryConfigurationUsedHidesThePanel)
{
    Configs(2);
    panel.ExistingConfigUUIDList = {QStringLiteral("c1"), QStringLiteral("c2")};
    int heightChanges = 0;
    panel.OnHeightChange = [&](QObject *) { ++heightChanges; };
    // A top-level widget starts out hidden, so it is shown first; otherwise the isHidden check
    // would pass without SetupControls doing anything.
    panel.show();
    panel.SetupControls();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(heightChanges, 0);
}

TEST_F(ComparePanelTest, AChipSendsTheRequestWithItsConfiguration)
{
    Configs(2);
    int session = 0;
    panel.SessionHandle = &session;
    panel.RequestText = QStringLiteral("top customers");
    QList<void *> sent;
    QString request;
    panel.SendRequest = [&](void *s, const QString &r, void *config) {
        EXPECT_EQ(s, &session);
        request = r;
        sent << config;
    };
    panel.SetupControls();
    TAIAssistantChatOptionPanel *second = panel.ConfigPanels().at(1);
    QTest::mouseClick(second, Qt::LeftButton);
    // Chip index 1 is "Config 2", whose handle is &handles[2]. Comparing the whole list also
    // proves that one click sends exactly one request.
    EXPECT_EQ(sent, (QList<void *>{&handles[2]}));
    EXPECT_EQ(request, QStringLiteral("top customers"));
}

// A chip's outline is one pixel of its full colour, in both themes; an
// outline that straddles two pixels shows half as strong in each.
TEST_F(ComparePanelTest, TheChipsOutlineIsDrawnInItsFullColour)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const std::pair<TZelmoraTheme, QColor> cases[] = {{themeWindows, QColor(0xDE, 0xDE, 0xDE)},
                                                      {themeDark, QColor(0x4B, 0x4B, 0x4B)}};
    // Four configurations are the fewest that bring up More, whose outline is checked along with
    // the first chip's.
    Configs(4);
    for (const auto &[theme, border] : cases) {
        SCOPED_TRACE(int(theme));
        ZelmoraOptions.ZelmoraTheme = theme;
        panel.SetupControls();
        for (TAIAssistantChatOptionPanel *chip : {panel.ConfigPanels().first(), panel.MorePanel()}) {
            const QImage image = chip->grab().toImage();
            // Samples the top and bottom pixel rows at mid-width, away from the corners, where the
            // outline is a straight line.
            const int middle = image.width() / 2;
            EXPECT_EQ(image.pixelColor(middle, 0), border) << chip->Text.toStdString();
            EXPECT_EQ(image.pixelColor(middle, image.height() - 1), border) << chip->Text.toStdString();
        }
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
}

} // namespace
