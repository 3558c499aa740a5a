// The foot of the mapped field's small windows (the add-rule dialog and the
// source-values popup): a line in the button face darkened, then a bar with
// OK (the default button) and Cancel at its right.
//
// Main thread only.
#pragma once

class QPushButton;
class QVBoxLayout;
class QWidget;

struct TMappedFieldButtonBar {
    QWidget *PanelSeparator = nullptr;
    QWidget *PanelBottom = nullptr;
    QWidget *PanelButton = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
};

// Adds the line and the bar to rows of owner; horizontal and vertical: the
// bar's margins.
TMappedFieldButtonBar AddMappedFieldButtonBar(QWidget *owner, QVBoxLayout *rows, int horizontal, int vertical);
// In the dark theme the line and the bar take the dark greys.
void ApplyMappedFieldButtonBarTheme(const TMappedFieldButtonBar &bar);
