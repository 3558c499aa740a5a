// The dark theme of the pane that hosts a property panel (TControlFrame):
// the panel and every control in it, also those the panel makes later,
// take the pane's palette, and the panel's scroll box and sections stand on
// the pane's background instead of the panels' grey. The light theme keeps
// the controls' own look. Main thread only.
#pragma once

#include <QColor>

class QWidget;

void ApplyThemeToPropertyPane(QWidget *pane, const QColor &background, bool dark);
