/*
 * Builds the shared foot of a window and returns its widgets in a struct, which the caller keeps
 * for connecting the buttons and for theming. Creation sets the light colours;
 * ApplyMappedFieldButtonBarTheme paints over them in the dark theme.
 */
#include "MappedFieldButtonBar.h"

#include "DarkTheme.h"
#include "Localization.h"
#include "ShadowColor.h"
#include "ThemeColors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Localization;

// The returned pointers do not own anything: the widgets belong to their Qt parents and live as
// long as owner does. No button is connected here, so the caller must do that.
TMappedFieldButtonBar AddMappedFieldButtonBar(QWidget *owner, QVBoxLayout *rows, int horizontal, int vertical)
{
    TMappedFieldButtonBar bar;
    bar.PanelSeparator = new QWidget(owner);
    bar.PanelSeparator->setObjectName(QStringLiteral("PanelSeparator"));
    bar.PanelSeparator->setFixedHeight(1);
    SetControlColor(bar.PanelSeparator, GetShadowColor(clBtnFace, 25));
    rows->addWidget(bar.PanelSeparator);
    bar.PanelBottom = new QWidget(owner);
    bar.PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottom = new QHBoxLayout(bar.PanelBottom);
    bottom->setContentsMargins(horizontal, vertical, horizontal, vertical);
    // The stretch takes all spare width and so pushes the buttons to the right.
    bottom->addStretch(1);
    bar.PanelButton = new QWidget(bar.PanelBottom);
    bar.PanelButton->setObjectName(QStringLiteral("PanelButton"));
    auto *buttons = new QHBoxLayout(bar.PanelButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    bar.btOK = new QPushButton(rsOK, bar.PanelButton);
    bar.btOK->setObjectName(QStringLiteral("btOK"));
    bar.btOK->setDefault(true);
    bar.btCancel = new QPushButton(rsCancel, bar.PanelButton);
    bar.btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(bar.btOK);
    buttons->addWidget(bar.btCancel);
    bottom->addWidget(bar.PanelButton);
    rows->addWidget(bar.PanelBottom);
    return bar;
}

void ApplyMappedFieldButtonBarTheme(const TMappedFieldButtonBar &bar)
{
    // In other themes the colours from creation stay.
    if (CurrentTheme() != themeDark)
        return;
    PaintWindowBackground(bar.PanelSeparator, QColor(80, 80, 80));
    PaintWindowBackground(bar.PanelBottom, QColor(64, 64, 64));
    // The button panel lies on top of the bar, so it takes the same grey to blend in.
    PaintWindowBackground(bar.PanelButton, QColor(64, 64, 64));
}
