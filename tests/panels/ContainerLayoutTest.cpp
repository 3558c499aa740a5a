// The two layout passes of a container, driven through stand-in placement
// answers, and the frame's placement of a labelled input.
#include "ControlFrame.h"
#include "PanelTestSupport.h"

#include <QSet>

namespace {

using namespace paneltest;

// A panel over a fixture description whose children get no controls; the
// placement answer is the test's.
class ContainerLayoutTest : public PanelTest {
protected:
    struct Call {
        void *handle;
        int left;
        int top;
        int extraWidth;
    };

    std::unique_ptr<TControlPanel> MakePanel(void *handle)
    {
        auto panel = std::make_unique<TControlPanel>(handle, nullptr, nullptr);
        panel->OnHoldControl = [](void *) {};
        panel->OnCreateControl = [](void *, QWidget *) -> QWidget * { return nullptr; };
        panel->OnRefreshControl = [](void *, QWidget *, bool, bool) {};
        panel->OnCheckContainInputControl = [](QWidget *) { return false; };
        panel->OnObtainConstraintWidth = [this](QWidget *) { return available; };
        panel->OnLayoutControl = [this](void *h, TCMControlContainerDirection, int left, int top, int extra,
                                        int &newLeft, int &newTop, bool &require) {
            calls.push_back({h, left, top, extra});
            const bool max = maxChildren.contains(h);
            newLeft = left + 50 + (max ? extra : 0);
            newTop = top + heights.value(h, 20);
            require = max;
        };
        return panel;
    }
    void SetDirection(void *panel, TCMControlContainerDirection direction,
                      TCMControlContainerVerticalAlignment alignment = ControlContainerVerticalAlignmentTop)
    {
        Write<TCMControlPanel>(panel, [&](TCMControlPanel &v) {
            v.setDirection(direction);
            v.setVerticalAlignment(alignment);
        });
    }

    int available = 0;
    QSet<void *> maxChildren;
    QHash<void *, int> heights;
    std::vector<Call> calls;
};

TEST_F(ContainerLayoutTest, AnEmptyVerticalPanelHasNoSize)
{
    void *form = NewForm(ControlKindPanel);
    auto panel = MakePanel(Root(form));
    panel->objectToControl(false, true);
    EXPECT_EQ(panel->width(), 0);
    EXPECT_EQ(panel->height(), 0);
    EXPECT_EQ(panel->FitWidth(), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ContainerLayoutTest, VerticalChildrenStackAndTheWidestSetsTheWidth)
{
    void *form = NewForm(ControlKindPanel);
    void *a = Add(form, Root(form), ControlKindEdit);
    void *b = Add(form, Root(form), ControlKindEdit);
    heights = {{a, 20}, {b, 30}};
    maxChildren = {b};
    available = 50; // exactly what b needs: no second placement
    auto panel = MakePanel(Root(form));
    panel->objectToControl(false, true);

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].top, 20);
    EXPECT_EQ(panel->height(), 50);
    EXPECT_EQ(panel->FitWidth(), 50);
    EXPECT_TRUE(panel->requireExtraWidth());
    panel->layoutForExtraWidth();
    EXPECT_EQ(calls.size(), 2u);
}

struct ShareCase {
    const char *name;
    std::vector<int> maxIndexes;
    int share;
    std::vector<int> lefts;
};

TEST_F(ContainerLayoutTest, HorizontalSecondPassSharesTheWidthLeftAmongMaxChildren)
{
    const ShareCase cases[] = {
        {"one Max child takes it all", {1}, 90, {0, 50, 190}},
        {"two Max children halve it", {0, 1}, 45, {0, 95, 190}},
    };
    for (const ShareCase &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        SetDirection(Root(form), ControlContainerDirectionHorizontal);
        std::vector<void *> children;
        for (int i = 0; i < 3; ++i)
            children.push_back(Add(form, Root(form), ControlKindEdit));
        maxChildren.clear();
        for (int i : c.maxIndexes)
            maxChildren.insert(children[i]);
        available = 240; // 90 more than the fit width of 150
        auto panel = MakePanel(Root(form));
        panel->objectToControl(false, true);
        EXPECT_EQ(panel->FitWidth(), 150);

        calls.clear();
        panel->layoutForExtraWidth();
        ASSERT_EQ(calls.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(calls[i].handle, children[i]);
            EXPECT_EQ(calls[i].extraWidth, c.share);
            EXPECT_EQ(calls[i].left, c.lefts[i]);
        }
        calls.clear();
    }
}

TEST_F(ContainerLayoutTest, CentredHorizontalPanelPlacesChildrenAgainAtTheirMiddles)
{
    void *form = NewForm(ControlKindPanel);
    SetDirection(Root(form), ControlContainerDirectionHorizontal, ControlContainerVerticalAlignmentCenter);
    void *a = Add(form, Root(form), ControlKindEdit);
    void *b = Add(form, Root(form), ControlKindEdit);
    heights = {{a, 20}, {b, 30}};
    auto panel = MakePanel(Root(form));
    panel->objectToControl(false, true);

    EXPECT_EQ(panel->height(), 30);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].handle, a);
    EXPECT_EQ(calls[2].top, 5);
    EXPECT_EQ(calls[3].handle, b);
    EXPECT_EQ(calls[3].top, 0);
    EXPECT_EQ(calls[3].left, 50);
    EXPECT_FLOAT_EQ(panel->LayoutControlTopDictionary().value(a), 5.0f);
}

// ---- Placement of a labelled input -------------------------------------------------

struct PlacementCase {
    const char *name;
    int labelWidth;
    QPoint label;
    QPoint input;
};

TEST_F(ContainerLayoutTest, LabelAndInputGoToTheSectionColumnUnlessTheLabelIsWider)
{
    const PlacementCase cases[] = {
        {"label inside the column", 40, {17, 6}, {200, 4}},
        {"wide label pushes the input", 173, {17, 6}, {207, 4}},
    };
    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *edit = Add(form, Root(form), ControlKindEdit);
        Write<TCMControlEdit>(edit, [](TCMControlEdit &v) {
            v.setDescription("Host");
            v.setIndentLevel(1);
            v.setSizeType(ControlSizeTypeNormal);
            v.setDescriptionPosition(ControlInputDescriptionPositionLeft);
        });
        TControlFrame frame(nullptr);
        frame.prepareShow(Root(form));
        auto *input = dynamic_cast<TControlEdit *>(frame.findControl(edit));
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(input->FramedBorder());
        input->FDescriptionLabel->resize(c.labelWidth, input->FDescriptionLabel->height());

        int newLeft = -1;
        int newTop = -1;
        bool require = false;
        frame.layoutControl(edit, ControlContainerDirectionVertical, 0, 0, 0, newLeft, newTop, require);
        EXPECT_EQ(input->FDescriptionLabel->pos(), c.label);
        EXPECT_EQ(input->pos(), c.input);
        EXPECT_EQ(input->width(), 200);
        EXPECT_EQ(newLeft, c.input.x() + 200);
        EXPECT_EQ(newTop, std::max(6 + input->FDescriptionLabel->height(), 4 + input->height()) + 4);
        EXPECT_FALSE(require);
    }
}

TEST_F(ContainerLayoutTest, AHandleWithoutAControlLeavesThePlacementAlone)
{
    void *form = NewForm(ControlKindPanel);
    void *header = Add(form, Root(form), ControlKindGridViewColumnHeader);
    TControlFrame frame(nullptr);
    frame.prepareShow(Root(form));
    int newLeft = 7;
    int newTop = 9;
    bool require = false;
    frame.layoutControl(header, ControlContainerDirectionVertical, 0, 0, 0, newLeft, newTop, require);
    EXPECT_EQ(newLeft, 7);
    EXPECT_EQ(newTop, 9);
}

} // namespace
