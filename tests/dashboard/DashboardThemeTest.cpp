// The dashboard designer in the light and the dark theme: the panes, the
// page and chart lists, the canvas around the page and the property panel
// show the theme's colours on screen.
#include "DashboardDesignerFixture.h"

#include "../common/PaneToggleFaces.h"

#include "DarkScrollingStyle.h"
#include "DarkTheme.h"
#include "VFView.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace dashboardtest;

namespace {

class ThemeTest : public DashboardDesignerTest {
protected:
    void TearDown() override
    {
        DashboardDesignerTest::TearDown();
        ZelmoraOptions.ZelmoraTheme = savedTheme;
        SetAppDarkMode(savedDark);
        tarn::dv_setThemeStyle(DVChartThemeStyleDefault);
    }
    void useTheme(bool dark)
    {
        ZelmoraOptions.ZelmoraTheme = dark ? themeDark : themeWindows;
        SetAppDarkMode(dark);
        tarn::dv_setThemeStyle(dark ? DVChartThemeStyleDark : DVChartThemeStyleDefault);
    }
    // The colour on screen near the top-left corner of a widget, where no
    // text, tile or page is drawn.
    static QColor emptyCorner(QWidget *widget)
    {
        const QImage image = widget->grab().toImage();
        return image.pixelColor(2, image.height() * 3 / 4);
    }

    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const bool savedDark = AppDarkMode();
};

} // namespace

TEST_F(ThemeTest, PanesListsCanvasAndPropertiesShowTheThemesColours)
{
    struct Case {
        bool dark;
        QColor pane;
    };
    const Case cases[] = {{true, QColor(0x28, 0x28, 0x28)}, {false, ColorToQColor(clWindow)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        useTheme(c.dark);
        TChartsDashboardDesignForm *window = open(QStringLiteral("Empty board"));
        window->ShowChartList(true);
        QApplication::processEvents();
        ASSERT_NE(window->CanvasView(), nullptr);
        QWidget *properties = window->findChild<QWidget *>(QStringLiteral("plChartProperties"));
        ASSERT_NE(properties, nullptr);
        const struct {
            const char *name;
            QWidget *widget;
        } shown[] = {
            {"page list", window->PageListFrame()},
            {"chart list", window->ChartListFrame()},
            {"object list pane", window->findChild<QWidget *>(QStringLiteral("plObjectList"))},
            {"property pane", properties},
        };
        // A small page leaves the canvas's far corner outside it.
        window->CanvasView()->SetZoomRatio(0.1);
        QApplication::processEvents();
        const QImage canvas = window->CanvasView()->grab().toImage();
        EXPECT_EQ(canvas.pixelColor(canvas.width() - 3, canvas.height() - 3), c.pane) << "around the page";
        for (const auto &part : shown) {
            SCOPED_TRACE(part.name);
            ASSERT_NE(part.widget, nullptr);
            EXPECT_EQ(emptyCorner(part.widget), c.pane);
        }
        // Text on the dark panes is light, and the property panel's edits
        // are dark too.
        const QColor text = window->ChartListFilterPanel()->findChild<QLabel *>()->palette().color(QPalette::WindowText);
        EXPECT_EQ(text.lightness() > 128, c.dark);
        if (c.dark) {
            auto *edit = properties->findChild<QLineEdit *>();
            ASSERT_NE(edit, nullptr);
            EXPECT_LT(edit->palette().color(QPalette::Base).lightness(), 80);
            EXPECT_GT(edit->palette().color(QPalette::Text).lightness(), 180);
        }
        window->Free();
        QApplication::processEvents();
    }
}

// Down at start, the status bar's two pane toggles show the dark theme's
// pressed grey on the strip's grey, neither the accent face of a latched
// button; a toggle put up with a click lies on the strip's grey, so up and
// down are told apart.
TEST_F(ThemeTest, TheStatusBarsPaneTogglesShowDownAndUpApartWithoutTheAccentInTheDarkTheme)
{
    TDarkScrollingStyle::Install();
    useTheme(true);
    TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
    QApplication::processEvents();
    auto *strip = window->findChild<QWidget *>(QStringLiteral("plLayout"));
    ASSERT_NE(strip, nullptr);
    for (QToolButton *button : {window->LeftPanelButton(), window->RightPanelButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isChecked());
        const panetoggletest::Faces down = panetoggletest::FacesOf(strip, button);
        EXPECT_EQ(down.accent, 0);
        EXPECT_GT(down.pressed, down.all / 3);
    }
    QToolButton *left = window->LeftPanelButton();
    QTest::mouseClick(left, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(left, &leave);
    QApplication::processEvents();
    ASSERT_FALSE(left->isChecked());
    const panetoggletest::Faces up = panetoggletest::FacesOf(strip, left);
    EXPECT_EQ(up.accent, 0);
    EXPECT_EQ(up.pressed, 0);
    EXPECT_GT(up.strip, up.all / 3);
}
