// Switch Theme in a workspace window: the dialog shows the charts library's
// chart theme of the open workspace and writes the choice back on OK only.
#include "WorkspaceWindowDesignerFixture.h"

#include "ChartsUpdateTheme.h"
#include "ChartsWorkspaceDesignForm.h"
#include "WorkspaceActions.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SwitchThemeTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    // Runs Switch Theme; what answers the dialog runs once it is up. Gives
    // the state the dialog showed before the answer.
    struct Shown {
        bool Light = false;
        bool Dark = false;
    };
    Shown switchTheme(const std::function<void(TChartsUpdateThemeForm *)> &answer)
    {
        Shown shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TChartsUpdateThemeForm *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no theme dialog";
                return;
            }
            shown = {dialog->rbLightTheme->isChecked(), dialog->rbDarkTheme->isChecked()};
            answer(dialog);
        });
        workspace->WorkspaceActions()->Action(QStringLiteral("acSwitchTheme"))->trigger();
        return shown;
    }
    static void clickOn(QWidget *widget)
    {
        const QPointF at(widget->width() / 2, widget->height() / 2);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
};

TEST_F(SwitchThemeTest, OkWritesTheShownChoiceAndCancelWritesNothing)
{
    void *context = workspace->DVContextHandle();
    ASSERT_NE(context, nullptr);
    // The sample keeps the light theme in its file; a workspace that keeps
    // none follows the program's theme.
    ASSERT_EQ(tarn::dv_workspaceObtainChartTheme(context), DVChartThemeStyleLight);
    tarn::dv_workspaceUpdateChartTheme(context, DVChartThemeStyleDefault);
    ASSERT_EQ(tarn::dv_workspaceObtainChartTheme(context), DVChartThemeStyleDefault);

    // The default shows as light, and OK makes it an explicit light theme.
    Shown shown = switchTheme([](TChartsUpdateThemeForm *dialog) { dialog->btOK->click(); });
    EXPECT_TRUE(shown.Light);
    EXPECT_FALSE(shown.Dark);
    EXPECT_EQ(tarn::dv_workspaceObtainChartTheme(context), DVChartThemeStyleLight);

    // The dark picture chooses dark; cancelled, nothing is written.
    switchTheme([](TChartsUpdateThemeForm *dialog) {
        clickOn(dialog->imgDarkTheme);
        EXPECT_TRUE(dialog->rbDarkTheme->isChecked());
        dialog->btCancel->click();
    });
    EXPECT_EQ(tarn::dv_workspaceObtainChartTheme(context), DVChartThemeStyleLight);

    // The dark frame chooses it too; OK writes it, and the next opening shows it.
    switchTheme([](TChartsUpdateThemeForm *dialog) {
        clickOn(dialog->plDarkThemeContainer);
        dialog->btOK->click();
    });
    EXPECT_EQ(tarn::dv_workspaceObtainChartTheme(context), DVChartThemeStyleDark);
    shown = switchTheme([](TChartsUpdateThemeForm *dialog) {
        clickOn(dialog->imgLightTheme);
        EXPECT_TRUE(dialog->rbLightTheme->isChecked());
        dialog->btCancel->click();
    });
    EXPECT_TRUE(shown.Dark);
    EXPECT_EQ(tarn::dv_workspaceObtainChartTheme(context), DVChartThemeStyleDark);
}

} // namespace
