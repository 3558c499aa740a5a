// The expand glyph of a section header copies the node buttons of the
// frame's hidden tree: their style, fill and line colour.
#include "ControlFrame.h"
#include "PanelContainers.h"
#include "PanelFrameTestSupport.h"
#include "VirtualStringTree.h"

#include "ThemeColors.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace libkorInterface;
using TStyle = TVirtualStringTree::TButtonStyle;
using TFill = TVirtualStringTree::TButtonFillMode;

// Renders section headers without showing them and reads single pixels to tell which expand glyph
// was drawn. A case names one point of the glyph and the colour it must have; an invalid colour
// leaves the exact shade open and only rules out the fill and the line. The glyph's look comes
// from the tree the header is given: the first test sets it by hand, the second leaves it out, and
// the last lets a frame supply its hidden one.
struct GlyphCase {
    const char *name;
    TStyle style;
    TFill fill;
    bool expanded;
    QPoint at; // inside the 9-pixel glyph
    QColor expected;
};

// Fixes the width and keeps the header's own height, from which the tests work out where the glyph
// sits. The image is in device pixels, so logical points must be multiplied by its ratio.
QImage headerImage(TControlSectionHeader &header)
{
    header.resize(200, header.height());
    return header.grab().toImage();
}

TEST(SectionHeaderGlyphTest, TheGlyphFollowsTheTreesButtons)
{
    const QColor line(255, 0, 0);
    const QColor window = ColorToQColor(clWindow);
    // Column and row 4 are the middle of the 9 pixels. Point 0, 0 is the frame's corner and 1, 1
    // lies just inside it; 4, 2 is on the middle column above the horizontal bar, so only a
    // vertical bar can colour it.
    const GlyphCase cases[] = {
        {"rectangle's frame in the line colour", TStyle::Rectangle, TFill::WindowColor, false, {0, 0}, line},
        {"rectangle filled with the window colour", TStyle::Rectangle, TFill::WindowColor, false, {1, 1}, window},
        {"collapsed rectangle has its vertical bar", TStyle::Rectangle, TFill::WindowColor, false, {4, 2}, QColor()},
        {"expanded rectangle has none", TStyle::Rectangle, TFill::WindowColor, true, {4, 2}, window},
        {"collapsed triangle points right", TStyle::Triangle, TFill::TreeColor, false, {3, 4}, Qt::black},
        {"expanded triangle points down", TStyle::Triangle, TFill::TreeColor, true, {4, 3}, Qt::black},
    };
    for (const GlyphCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared first and so destroyed last: the tree and the header are its children on the
        // stack and must leave it before it would delete them.
        QWidget host;
        TVirtualStringTree tree(&host);
        tree.hide();
        tree.ButtonStyle = c.style;
        tree.ButtonFillMode = c.fill;
        tree.Colors.TreeLineColor = QColorToColor(line);
        TControlSectionHeader header(&host);
        header.setTitle(QStringLiteral("Supported On"));
        header.setExpandable(true);
        header.setExpanded(c.expanded);
        header.setTree(&tree);
        const QImage image = headerImage(header);
        const double s = image.devicePixelRatio();
        const QPoint origin(1, (header.height() - 9) / 2); // the icon's shift of one pixel
        // With a header 24 high the origin is 1, 7; point 4, 2 then lies at 5, 9, and at a ratio
        // of 2 at pixel 10, 18.
        const QColor found = image.pixelColor(((origin + c.at) * s));
        if (c.expected.isValid())
            EXPECT_EQ(found.rgb(), c.expected.rgb());
        else // the bar: the header's text colour, neither fill nor frame
            EXPECT_TRUE(found.rgb() != window.rgb() && found.rgb() != line.rgb());
    }
}

TEST(SectionHeaderGlyphTest, AHeaderWithoutATreeDrawsNoGlyph)
{
    QWidget host;
    TControlSectionHeader header(&host);
    header.setTitle(QStringLiteral("Supported On"));
    header.setExpandable(true);
    const QImage image = headerImage(header);
    const QColor background = image.pixelColor(0, 0);
    const int top = (header.height() - 9) / 2;
    for (int y = top; y < top + 9; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(image.pixelColor(x, y).rgb(), background.rgb()) << x << "," << y;
}

class SectionHeaderFrameTest : public paneltest::PanelFrameTest {};

TEST_F(SectionHeaderFrameTest, TheFramesSectionsDrawTheButtonsOfItsHiddenTree)
{
    void *form = NewForm(ControlKindScrollBox);
    void *section = Add(form, Root(form), ControlKindSection);
    Write<TCMControlSection>(section, [](TCMControlSection &v) {
        v.setDescription("Level");
        v.setExpandable(true);
        v.setExpanded(true);
    });
    Add(form, section, ControlKindCheckBox);
    auto frame = NewFrame(form);
    auto *control = dynamic_cast<TControlSection *>(frame->findControl(section));
    ASSERT_NE(control, nullptr);
    ASSERT_NE(frame->VTree(), nullptr);
    EXPECT_TRUE(frame->VTree()->isHidden());
    // Changed after the frame was built, so the header has to read the tree's colour when it
    // paints; a copy taken earlier would show the old one.
    frame->VTree()->Colors.TreeLineColor = QColorToColor(QColor(255, 0, 0));
    const QImage image = headerImage(*control->FHeader);
    const double s = image.devicePixelRatio();
    // This is point 0, 0 of the glyph, the corner of a rectangular button's frame.
    const QPoint corner(1, (control->FHeader->height() - 9) / 2);
    EXPECT_EQ(image.pixelColor(corner * s).rgb(), QColor(255, 0, 0).rgb());
}

} // namespace
