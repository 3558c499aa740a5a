// Every small control drawn in the light and the dark look. Each pair must
// differ where the look says so; with ZELMORA_CONTROL_SHOTS naming a folder
// the pictures are also written there, one PNG per control and look, for a
// person to look at.
#include "CloudButton.h"
#include "DarkTheme.h"
#include "PanelButton.h"
#include "RefControlButton.h"
#include "RoundedPanel.h"
#include "TextHintMemo.h"
#include "TextSeparator.h"
#include "ZelmoraColorButton.h"
#include "ZelmoraOptions.h"
#include "ZelmoraPopupMenu.h"

#include <QDir>
#include <QImage>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

struct GalleryItem {
    const char *name;
    // Called once for each look, so that no state is carried over from one picture to the other.
    // The widget has no parent and belongs to the caller.
    std::function<QWidget *()> make;
    // The find buttons draw with the style in both looks.
    bool themed = true;
    // Runs after the look is applied, as a window changes a control later.
    std::function<void(QWidget *)> after = nullptr;
};

// The background is picked from CurrentTheme() while the button is being made, so the theme has to
// be set before this runs. DarkPanelColor or clBtnFace stands in for the panel the button would
// normally sit on.
QWidget *PanelButtonOf(TPanelButtonType AType, const QString &ACaption, TPanelButtonState AState, int AWidth)
{
    auto *button = new TPanelButton;
    button->SetPanelButtonType(AType);
    button->SetCaption(ACaption);
    button->resize(AWidth, 24);
    SetControlColor(button, CurrentTheme() == themeDark ? DarkPanelColor : clBtnFace);
    button->SetButtonState(AState);
    return button;
}

// The table holds functions and not widgets because it is set up before main, when no QApplication
// exists and a QWidget cannot be created. Each name also becomes part of a file name, so it must
// be unique and valid as one.
const GalleryItem Items[] = {
    {"panel-button-options", [] { return PanelButtonOf(pbtOptions, QStringLiteral("Options"), pbsNormal, 90); }},
    {"panel-button-options-hot", [] { return PanelButtonOf(pbtOptions, QStringLiteral("Options"), pbsHot, 90); }},
    {"panel-button-combo-down", [] { return PanelButtonOf(pbtComboBoxDown, QString(), pbsNormal, 20); }},
    {"panel-button-find-next", [] { return PanelButtonOf(pbtFindNext, QString(), pbsHot, 24); }, false},
    {"panel-button-text", [] { return PanelButtonOf(pbtTextControl, QStringLiteral("Apply"), pbsNormal, 80); }},
    {"panel-button-check", [] { return PanelButtonOf(pbtCheckButton, QStringLiteral("Aa"), pbsDown, 60); }},
    {"reference-button",
     [] {
         auto *button = new TRefControlButton(nullptr);
         button->SetUseBorder(true);
         return button;
     }},
    {"colour-button",
     [] {
         // The last field disables this button after the look has been applied, so the picture
         // shows its disabled state.
         auto *button = new TZelmoraColorButton;
         button->SetButtonCaption(QStringLiteral("Apply"));
         button->resize(80, 26);
         button->SetBackgroundColor(0xB07830);
         return button;
     },
     true, [](QWidget *button) { button->setEnabled(false); }},
    {"rounded-panel",
     [] {
         auto *panel = new TRoundedPanel;
         panel->SetCaption(QStringLiteral("Attach"));
         panel->BorderDashStyle = rpdsDash;
         panel->resize(110, 30);
         return panel;
     }},
    {"cloud-button-profile",
     [] {
         auto *button = new TCloudButton;
         button->SetButtonStyle(cbsPersonalProfile);
         button->SetCaption(QStringLiteral("Personal profile"));
         // Only the width changes; the height is the one the button has once its style and caption
         // are set.
         button->resize(180, button->height());
         return button;
     }},
    {"cloud-button-google",
     [] {
         auto *button = new TCloudButton;
         button->SetButtonStyle(cbsGoogle);
         button->SetCaption(QStringLiteral("Sign in with Google"));
         button->resize(220, button->height());
         return button;
     }},
    {"text-separator",
     [] {
         auto *separator = new TTextSeparator;
         separator->SetCaption(QStringLiteral("or"));
         separator->resize(200, 20);
         return separator;
     }},
    {"hint-memo",
     [] {
         auto *memo = new TTextHintMemo;
         memo->SetTextHint(QStringLiteral("Ask anything"));
         memo->resize(200, 60);
         return memo;
     }},
    {"popup-menu",
     [] {
         auto *menu = new TZelmoraPopupMenu;
         menu->addAction(QStringLiteral("Rename"));
         menu->addAction(QStringLiteral("Delete"));
         return static_cast<QWidget *>(menu);
     }},
};

// Makes the control afresh in the given look and returns its picture. The theme option is global
// and is set first, because the control may read it while it is made or painted.
QImage Shot(const GalleryItem &AItem, TZelmoraTheme ATheme)
{
    ZelmoraOptions.ZelmoraTheme = ATheme;
    std::unique_ptr<QWidget> control(AItem.make());
    // A menu is left out here, so the option alone has to give it its dark look.
    if (ATheme == themeDark && !qobject_cast<QMenu *>(control.get()))
        ApplyThemeToControl(control.get(), true);
    // Most entries have no such step, and calling an empty std::function throws.
    if (AItem.after)
        AItem.after(control.get());
    // grab() paints the control into a pixmap without showing it on screen. The image is
    // independent of the control, which is deleted on return.
    const QImage image = control->grab().toImage();
    // Goes back to the light theme whatever was set before, so the dark look does not leak into
    // later tests.
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    return image;
}

TEST(ControlGallery, EveryControlHasALightAndADarkLook)
{
    // When the variable is unset or empty, the controls are still drawn and compared but nothing
    // is written.
    const QString folder = qEnvironmentVariable("ZELMORA_CONTROL_SHOTS");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    for (const GalleryItem &item : Items) {
        const QImage light = Shot(item, themeWindows);
        const QImage dark = Shot(item, themeDark);
        // A null picture ends the whole test, while a pair that looks alike is only reported and
        // the loop goes on to the next control.
        ASSERT_FALSE(light.isNull()) << item.name;
        // For an entry that is not themed the two pictures may be equal or different; it only has
        // to be drawn.
        if (item.themed)
            EXPECT_NE(light, dark) << item.name;
        // Reached even when the comparison above has failed, so the pair can still be looked at.
        if (!folder.isEmpty()) {
            light.save(QDir(folder).filePath(QStringLiteral("%1-light.png").arg(QLatin1String(item.name))));
            dark.save(QDir(folder).filePath(QStringLiteral("%1-dark.png").arg(QLatin1String(item.name))));
        }
    }
}

} // namespace
