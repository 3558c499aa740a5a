/*
 * Colours a menu from the current theme and reports whether an action was chosen. The palette is
 * set on construction and again at each show, so a theme switch between two popups takes effect at
 * the next one.
 */
#include "ZelmoraPopupMenu.h"

#include "DarkTheme.h"

#include <QApplication>

TZelmoraPopupMenu::TZelmoraPopupMenu(QWidget *AOwner) : QMenu(AOwner) { ApplyTheme(); }

void TZelmoraPopupMenu::ApplyTheme()
{
    if (CurrentTheme() != themeDark) {
        // Replaces the dark colours that an earlier show may have left on the menu.
        setPalette(QApplication::palette(this));
        return;
    }
    // Starts from the menu's present palette, so roles not set below keep their values.
    QPalette dark = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, ColorToQColor(DarkEditColor));
        dark.setColor(group, QPalette::Base, ColorToQColor(DarkEditColor));
        dark.setColor(group, QPalette::Button, ColorToQColor(DarkEditColor));
        dark.setColor(group, QPalette::WindowText, ColorToQColor(DarkTextColor));
        dark.setColor(group, QPalette::Text, ColorToQColor(DarkTextColor));
        dark.setColor(group, QPalette::ButtonText, ColorToQColor(DarkTextColor));
        dark.setColor(group, QPalette::Highlight, ColorToQColor(DarkHotColor));
        dark.setColor(group, QPalette::HighlightedText, ColorToQColor(DarkTextColor));
    }
    // The Disabled group is set apart from the loop because its text has its own colour.
    dark.setColor(QPalette::Disabled, QPalette::Window, ColorToQColor(DarkEditColor));
    dark.setColor(QPalette::Disabled, QPalette::Text, ColorToQColor(DarkDisabledTextColor));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, ColorToQColor(DarkDisabledTextColor));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, ColorToQColor(DarkDisabledTextColor));
    setPalette(dark);
}

void TZelmoraPopupMenu::showEvent(QShowEvent *AEvent)
{
    ApplyTheme();
    QMenu::showEvent(AEvent);
}

bool TZelmoraPopupMenu::Popup(int X, int Y)
{
    // exec answers the chosen action, or none when the menu was dismissed.
    return exec(QPoint(X, Y)) != nullptr;
}
