/*
 * Recolours a pane and the widgets already in it for the dark theme by giving the pane a new
 * palette and then patching the children whose palette still carries the panel grey.
 */
#include "PropertyPaneTheme.h"

#include "DarkTheme.h"
#include "ThemeColors.h"

#include <QWidget>

void ApplyThemeToPropertyPane(QWidget *pane, const QColor &background, bool dark)
{
    if (!pane || !dark)
        return;
    ApplyThemeToControl(pane, dark);
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, ColorToQColor(DarkTextColor));
    palette.setColor(QPalette::Base, ColorToQColor(DarkEditColor));
    palette.setColor(QPalette::Text, ColorToQColor(DarkTextColor));
    palette.setColor(QPalette::Button, ColorToQColor(DarkButtonFaceColor));
    palette.setColor(QPalette::ButtonText, ColorToQColor(DarkTextColor));
    pane->setPalette(palette);
    pane->setAutoFillBackground(true);
    const QColor panelColor = ColorToQColor(DarkPanelColor);
    // Colours that a child has set itself win over the inherited palette, so these children need
    // the new Window colour one by one.
    for (QWidget *child : pane->findChildren<QWidget *>())
        if (child->palette().color(QPalette::Window) == panelColor) {
            QPalette own = child->palette();
            own.setColor(QPalette::Window, background);
            child->setPalette(own);
        }
}
