// The drop-down picture button: the padding its caption takes with the
// arrow, and which presses and releases click it or open its menu.
#include "PngDropDownSpeedButton.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Sends one left-button event straight to the target at its mid-height, so that only x decides
// which part of the button is hit.
void mouse(QWidget *target, QEvent::Type type, int x)
{
    const QPointF local(x, target->height() / 2);
    // The buttons argument is the state after the event: a press reports the left button held, a
    // release reports none.
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST(PngDropDownSpeedButtonTest, TheCaptionIsPaddedOnlyWhenTheArrowWasShownBeforeItWasSet)
{
    // With the arrow shown first, SetCaption stores "Refresh" plus four spaces, and text() follows
    // the stored caption. Turning the arrow on afterwards leaves the caption as it was.
    const struct {
        bool arrowBefore, arrowAfter;
        const char *stored;
    } cases[] = {
        {true, true, "Refresh    "},
        {false, true, "Refresh"}, // the arrow alone changes no caption
        {false, false, "Refresh"},
    };
    for (const auto &c : cases) {
        TPngDropDownSpeedButton button;
        button.SetShowDownArrow(c.arrowBefore);
        button.SetCaption(QStringLiteral("Refresh"));
        button.SetShowDownArrow(c.arrowAfter);
        EXPECT_EQ(button.Caption(), QString::fromLatin1(c.stored)) << c.arrowBefore << c.arrowAfter;
        EXPECT_EQ(button.text(), button.Caption());
    }
}

TEST(PngDropDownSpeedButtonTest, OnlyAPressAndReleaseInTheArrowZoneOpensTheMenuInsteadOfClicking)
{
    const int width = 120; // the arrow zone is the last 16 pixels at 96 DPI
    // At 96 DPI the zone starts at 120 - 16 = 104. The second case presses at 115 and releases at
    // 112, both inside it; the third releases at 20, far outside.
    const struct {
        int pressX, releaseX;
        bool clicked, menuShown;
    } cases[] = {
        {10, 20, true, false},
        {width - 5, width - 8, false, true},
        {width - 5, 20, true, false}, // left the arrow zone before release
        {20, width - 5, true, false}, // pressed on the face
    };
    for (const auto &c : cases) {
        QWidget parent;
        parent.resize(300, 100);
        auto *button = new TPngDropDownSpeedButton(&parent);
        // The offset within the parent makes the button's coordinates differ from the parent's, so
        // a menu placed by the wrong widget's coordinates misses the corner checked below.
        button->setGeometry(30, 40, width, 24);
        QMenu menu;
        menu.addAction(QStringLiteral("Every Minute"));
        button->SetShowDownArrow(true);
        button->SetPopupMenu(&menu);
        int clicks = 0;
        QObject::connect(button, &QToolButton::clicked, button, [&clicks] { ++clicks; });
        parent.show();
        // The rounding comes before the multiplication by four: at 120 DPI a quarter is 5 pixels,
        // the zone 20 and its left edge 100.
        ASSERT_EQ(button->ArrowZoneLeft(), width - 4 * qRound(4 * button->logicalDpiX() / 96.0));

        mouse(button, QEvent::MouseButtonPress, c.pressX);
        mouse(button, QEvent::MouseButtonRelease, c.releaseX);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.pressX << "->" << c.releaseX;
        EXPECT_EQ(menu.isVisible(), c.menuShown) << c.pressX << "->" << c.releaseX;
        EXPECT_FALSE(button->isDown());
        if (c.menuShown) {
            // Opened below the button's bottom-left corner.
            const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
            // The x must match exactly, while y is only bounded from above the menu, which may sit
            // lower than the corner.
            EXPECT_EQ(menu.pos().x(), corner.x());
            EXPECT_GE(menu.pos().y(), corner.y());
        }
        menu.hide();
    }
}

TEST(PngDropDownSpeedButtonTest, WithoutTheArrowTheWholeButtonClicks)
{
    TPngDropDownSpeedButton button;
    button.resize(120, 24);
    QMenu menu;
    button.SetPopupMenu(&menu);
    int clicks = 0;
    QObject::connect(&button, &QToolButton::clicked, &button, [&clicks] { ++clicks; });
    button.show();
    // Pixel 115 would lie in the arrow zone if the arrow were shown; here it has to click like the
    // rest of the face.
    mouse(&button, QEvent::MouseButtonPress, 115);
    mouse(&button, QEvent::MouseButtonRelease, 115);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(button.SelectingArrow());
}

} // namespace
