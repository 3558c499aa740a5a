// The light and the dark theme of the application.
//
// Three layers:
// - the process-wide switch (EnableDarkVclStyle, DisableDarkVclStyle,
//   SetAppDarkMode): turns the style manager's message handling on or off,
//   installs the dark scroll-bar painting and records AppDarkMode;
// - the per-window step (ApplyDarkThemeToForm, ApplyLightThemeToForm,
//   UpdateFormCaptionTheme): colours a window, its caption and its frame;
// - the dispatcher ApplyThemeToControl, which walks a control tree and gives
//   every control the colours of the chosen theme by its class: its colour
//   and font colour (ThemeColors.h), and, for controls that publish the
//   Boolean property DarkTheme, the published colour properties set by name.
//
// Classes are recognised by is-a tests on their Qt class names: the kinds of
// the table are Qt's standard widgets (QPushButton is the button kind,
// QLineEdit the edit, QToolButton the speed button ...) and program classes
// by their own names. The dark-theme descendants of the standard widgets
// match the standard kind and publish DarkTheme.
//
// Caption colours and the system's dark-mode switches belong to Windows; on
// other systems the window manager draws captions, so these requests are
// recorded and do nothing else (RecordedCaptionAttributes).
//
// Main thread only.
#pragma once

#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

// The dark palette.
inline constexpr TColor DarkWindowColor = 0x404040;       // windows, captions, frames
inline constexpr TColor DarkEditColor = 0x282828;         // edits, lists, trees, grids
inline constexpr TColor DarkPanelColor = 0x303030;        // panels, scroll boxes, tab sheets
inline constexpr TColor DarkTextColor = 0xF0F0F0;         // text
inline constexpr TColor DarkBorderColor = 0x707070;       // borders of edits and buttons
inline constexpr TColor DarkSeparatorColor = 0x505050;    // separators, pressed backgrounds
inline constexpr TColor DarkHotColor = 0x585858;          // mouse-over backgrounds
inline constexpr TColor DarkButtonFaceColor = 0x484848;   // button faces
inline constexpr TColor DarkDisabledTextColor = 0x606060; // disabled text of buttons and lists
inline constexpr TColor DarkDisabledLabelColor = 0x808080; // disabled text of labels and check boxes
inline constexpr TColor DarkFocusColor = 0xF0C080;        // focused borders, the accent
inline constexpr TColor DarkInactiveTabTextColor = 0xB0B0B0;

// The theme of the options record.
TZelmoraTheme CurrentTheme();

// The process-wide dark flag; false until SetAppDarkMode.
bool AppDarkMode();
void SetAppDarkMode(bool Dark);
// Flag decides whether every window is told that the style changed.
void EnableDarkVclStyle(bool Flag);
void DisableDarkVclStyle(bool Flag);

// A whole window: its controls first, then its own colour, its
// ScrollBarDarkTheme and its caption.
void ApplyDarkThemeToForm(QWidget *Form);
void ApplyLightThemeToForm(QWidget *Form);
void ApplyDarkThemeToControl(QWidget *Control);
void ApplyLightThemeToControl(QWidget *Control);
// The dispatcher: the control by its kind, then its child controls.
void ApplyThemeToControl(QWidget *Control, bool Dark);
// Fills the widget's background with Color (its window colour, filled).
void PaintWindowBackground(QWidget *Widget, const QColor &Color);

// The caption and frame of the top-level window that holds the control.
void UpdateFormCaptionTheme(QWidget *Control, bool Dark);
// The caption requests of the last UpdateFormCaptionTheme for a window, in
// the order made: (attribute, value) pairs; empty when none was made.
QList<QPair<quint32, quint32>> RecordedCaptionAttributes(const QWidget *Window);

// One speed button (QToolButton), or every speed button in a control tree.
// ToolBar is true for buttons on tool bars.
void ApplyThemeToSpeedButton(QWidget *Button, bool Dark, bool ToolBar);
void ApplyThemeToSpeedButtons(QWidget *Control, bool Dark, bool ToolBar);
// A status bar's pane toggle, down while its pane shows: in the dark theme a
// down toggle shows the theme's pressed grey, a step lighter than the strip
// it lies on, and never the accent face of a latched tool-bar button, so
// that a toggle put up is told apart.
void ApplyThemeToPaneToggle(QWidget *Button, bool Dark);
// The colours of a menu bar or tool bar.
void ApplyThemeToActionBarColorMap(QWidget *Bar, bool Dark);

// The application's style manager: no style is loaded; a style name only
// decides whether the style sees the controls' messages.
class TStyleManager
{
public:
    TStyleManager() = delete;

    // "Dark" or "Windows" switch message handling on, any other name off.
    // With ShowErrorDialog every created top-level window is sent the
    // style-changed event. The answer carries no meaning.
    static bool TrySetStyle(const QString &Name, bool ShowErrorDialog);
    static bool HandlesMessages();
    // The event that tells a window that the style changed.
    static int StyleChangedEvent();
};
