// The theme dispatcher: colours and named properties by control kind, the
// walk over child controls, whole windows, captions and the process-wide
// switch.
#include "BaseForm.h"
#include "DarkTheme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Controls of the dark-theme family as the dispatcher sees them: they
// publish DarkTheme and colour properties.
class TDarkCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER DarkTheme)
    Q_PROPERTY(TColor ColorBorder MEMBER ColorBorder)
    Q_PROPERTY(TColor ColorBorderHot MEMBER ColorBorderHot)
    Q_PROPERTY(TColor ColorButton MEMBER ColorButton)

public:
    using QComboBox::QComboBox;
    bool DarkTheme = false;
    // The colours start at 1, which is none of the expected values, so a match shows that the
    // dispatcher wrote the property.
    TColor ColorBorder = 1;
    TColor ColorBorderHot = 1;
    TColor ColorButton = 1;
};

// Records the colour of its window at the moment it is themed.
class TThemeProbe : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme READ darkTheme WRITE setDarkTheme)

public:
    using QLabel::QLabel;
    bool darkTheme() const { return Dark; }
    // Runs when the dispatcher writes the property, for dark and light alike, so the recorded
    // colour shows whether the window had already been changed at that point.
    void setDarkTheme(bool value)
    {
        Dark = value;
        WindowColorWhenThemed = ControlColor(window());
    }
    bool Dark = false;
    TColor WindowColorWhenThemed = 0;
};

// A property panel: it themes its own controls.
class TControlFrame : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;
};

class TPanelWithColor : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(TColor ColorBG MEMBER ColorBG)

public:
    using QFrame::QFrame;
    // A colour of the panel's own, passed on unchanged to the slider that sits on it.
    TColor ColorBG = 0x123456;
};

class TDarkSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER DarkTheme)
    Q_PROPERTY(TColor ColorBG MEMBER ColorBG)

public:
    using QSlider::QSlider;
    bool DarkTheme = false;
    TColor ColorBG = 0;
};

// Adds no members. Q_OBJECT gives it a class name of its own in the meta-object, which is all that
// sets it apart from a plain QWidget.
class TSpinButton : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

class TDarkSpeedButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER DarkTheme)
    Q_PROPERTY(TColor ColorButtonPressed MEMBER ColorButtonPressed)

public:
    using QToolButton::QToolButton;
    bool DarkTheme = false;
    TColor ColorButtonPressed = 0;
};

TEST(ThemeDispatcher, ADropDownListComboGetsItsOwnHotBorder)
{
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        TDarkCombo combo;
        combo.setEditable(editable);
        ApplyDarkThemeToControl(&combo);
        EXPECT_TRUE(combo.DarkTheme);
        EXPECT_EQ(combo.ColorBorder, 0x707070u);
        // Only the drop-down list gets the separate hot colour 0xA08070. An editable combo uses
        // 0x707070 for both borders.
        EXPECT_EQ(combo.ColorBorderHot, editable ? 0x707070u : 0xA08070u);
        EXPECT_EQ(combo.ColorButton, 0x484848u);
        EXPECT_EQ(ControlColor(&combo), DarkEditColor);
        EXPECT_EQ(ControlFontColor(&combo), DarkTextColor);
    }
}

// The panel itself is coloured, but the walk stops there. The edit beside it is of the same kind
// as the one inside, so its dark colour shows that the panel makes the difference.
TEST(ThemeDispatcher, ChildrenOfAPropertyPanelAreLeftToThePanel)
{
    QWidget host;
    auto *panel = new TControlFrame(&host);
    auto *inside = new QLineEdit(panel);
    auto *outside = new QLineEdit(&host);
    const TColor before = ControlColor(inside);
    ApplyDarkThemeToControl(&host);
    EXPECT_EQ(ControlColor(panel), DarkPanelColor);
    EXPECT_EQ(ControlColor(inside), before);
    EXPECT_EQ(ControlColor(outside), DarkEditColor);
}

TEST(ThemeDispatcher, AWindowsChildrenAreThemedBeforeTheWindowItself)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *probe = new TThemeProbe(form);
    ApplyDarkThemeToForm(form);
    EXPECT_TRUE(probe->Dark);
    // When the probe was themed the window was not dark yet, so the child came first. The light
    // pass below shows the same order from the other side, with the window still dark at that
    // moment.
    EXPECT_NE(probe->WindowColorWhenThemed, DarkWindowColor);
    EXPECT_EQ(ControlColor(form), DarkWindowColor);
    EXPECT_TRUE(form->ScrollBarDarkTheme());

    ApplyLightThemeToForm(form);
    EXPECT_FALSE(probe->Dark);
    EXPECT_EQ(probe->WindowColorWhenThemed, DarkWindowColor);
    // clBtnFace is a system colour constant, so it is resolved to RGB before it can be compared
    // with a control's actual colour.
    EXPECT_EQ(ControlColor(form), ColorToRGB(clBtnFace));
    EXPECT_FALSE(form->ScrollBarDarkTheme());
    form->Free();
}

TEST(ThemeDispatcher, ControlsWithoutDarkThemeGetColoursOnly)
{
    struct Case {
        const char *name;
        QWidget *control;
        TColor color;     // 0: not checked
        TColor fontColor; // 0: not checked
    };
    QWidget host;
    auto *edit = new QLineEdit(&host);
    auto *label = new QLabel(&host);
    auto *panel = new QFrame(&host);
    auto *status = new QStatusBar(&host);
    auto *button = new QPushButton(&host);
    const Case cases[] = {
        {"edit", edit, DarkEditColor, DarkTextColor},
        {"label", label, 0, DarkTextColor},
        {"panel", panel, DarkPanelColor, 0},
        {"status bar", status, DarkWindowColor, 0},
        {"push button", button, DarkButtonFaceColor, DarkTextColor},
    };
    ApplyDarkThemeToControl(&host);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Zero marks a colour that is not checked, so this table cannot be used to expect black.
        if (c.color) {
            EXPECT_EQ(ControlColor(c.control), c.color);
        }
        if (c.fontColor) {
            EXPECT_EQ(ControlFontColor(c.control), c.fontColor);
        }
    }
    // Qt fills a child widget with its palette background only when this flag is set. Without it
    // the panel would report the dark colour but not paint it.
    EXPECT_TRUE(panel->autoFillBackground());

    ApplyLightThemeToControl(&host);
    // After the light pass edits take the window colours, while panels and buttons take the button
    // face.
    EXPECT_EQ(ControlColor(edit), ColorToRGB(clWindow));
    EXPECT_EQ(ControlFontColor(edit), ColorToRGB(clWindowText));
    EXPECT_EQ(ControlColor(panel), ColorToRGB(clBtnFace));
    EXPECT_EQ(ControlColor(button), ColorToRGB(clBtnFace));
    EXPECT_EQ(ControlFontColor(button), ColorToRGB(clBtnText));
}

TEST(ThemeDispatcher, LightThemeKeepsTheDarkColoursAndOnlyTurnsDarkThemeOff)
{
    TDarkCombo combo;
    ApplyDarkThemeToControl(&combo);
    combo.ColorBorder = 0x707070;
    // Only the flag is turned off. The hot border stays 0xA08070, the value the dark pass gave
    // this combo because it is not editable.
    ApplyLightThemeToControl(&combo);
    EXPECT_FALSE(combo.DarkTheme);
    EXPECT_EQ(combo.ColorBorder, 0x707070u);
    EXPECT_EQ(combo.ColorBorderHot, 0xA08070u);
}

// Covers three sources for the slider's background: a parent that publishes ColorBG gives its own
// value, a plain frame gives the panel colour, and the host gives the window colour.
TEST(ThemeDispatcher, ATrackBarTakesTheBackgroundOfItsParent)
{
    QWidget host;
    auto *colored = new TPanelWithColor(&host);
    auto *onColored = new TDarkSlider(colored);
    auto *plainPanel = new QFrame(&host);
    auto *onPanel = new TDarkSlider(plainPanel);
    auto *onHost = new TDarkSlider(&host);
    ApplyDarkThemeToControl(&host);
    EXPECT_EQ(onColored->ColorBG, 0x123456u);
    EXPECT_EQ(onPanel->ColorBG, DarkPanelColor);
    EXPECT_EQ(onHost->ColorBG, DarkWindowColor);
    EXPECT_TRUE(onHost->DarkTheme);
}

TEST(ThemeDispatcher, SpeedButtonsButNotTheArrowsOfASpinEdit)
{
    QWidget host;
    auto *button = new TDarkSpeedButton(&host);
    auto *spin = new TSpinButton(&host);
    // A button of the same class as the one above, but with a TSpinButton as parent. That parent
    // alone makes the walk pass it over.
    auto *arrow = new TDarkSpeedButton(spin);
    ApplyDarkThemeToControl(&host);
    EXPECT_TRUE(button->DarkTheme);
    EXPECT_EQ(button->ColorButtonPressed, DarkFocusColor);
    EXPECT_EQ(ControlFontColor(button), DarkTextColor);
    EXPECT_FALSE(arrow->DarkTheme);

    // Called directly with both flags true, the pressed colour becomes 0x807060 and replaces the
    // DarkFocusColor set by the general pass.
    ApplyThemeToSpeedButtons(&host, true, true);
    EXPECT_EQ(button->ColorButtonPressed, 0x807060u);
}

TEST(ThemeDispatcher, CaptionRequestsAreRecordedForCreatedWindowsOnly)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *label = new QLabel(form);
    // The request names a label, yet it is recorded for the form that contains it. Before the form
    // is shown nothing is recorded.
    UpdateFormCaptionTheme(label, true);
    EXPECT_TRUE(RecordedCaptionAttributes(form).isEmpty());
    form->show();
    UpdateFormCaptionTheme(label, true);
    using Pairs = QList<QPair<quint32, quint32>>;
    EXPECT_EQ(RecordedCaptionAttributes(form),
              (Pairs{{20, 0xFFFFFFFF}, {35, 0x404040}, {34, 0x404040}, {36, 0xF0F0F0}, {38, 1}}));
    UpdateFormCaptionTheme(form, false);
    // The light request replaces the recorded list instead of extending it: the same five keys in
    // the same order, with new values.
    EXPECT_EQ(RecordedCaptionAttributes(form),
              (Pairs{{20, 0}, {35, 0xFFFFFFFF}, {34, 0xFFFFFFFF}, {36, 0xFFFFFFFF}, {38, 0}}));
    form->Free();
}

class StyleEventCounter : public QWidget
{
public:
    int StyleEvents = 0;

protected:
    // Counts the style event and still passes it to QWidget, so the widget's normal handling is
    // unchanged.
    bool event(QEvent *event) override
    {
        if (event->type() == TStyleManager::StyleChangedEvent())
            ++StyleEvents;
        return QWidget::event(event);
    }
};

TEST(DarkStyleSwitch, StyleNamesAndTheProcessWideFlag)
{
    // "Dark" and "Windows" turn message handling on, while an empty or unknown name turns it off.
    // The last entry leaves it off for the steps below.
    const std::pair<const char *, bool> names[] = {{"Dark", true}, {"Windows", true}, {"", false}, {"Other", false}};
    for (const auto &[name, handles] : names) {
        TStyleManager::TrySetStyle(QLatin1String(name), false);
        EXPECT_EQ(TStyleManager::HandlesMessages(), handles) << name;
    }

    StyleEventCounter shown;
    shown.show();
    StyleEventCounter neverShown;
    EnableDarkVclStyle(true);
    // Delivers posted events without running an event loop, so the counters are up to date before
    // they are read. The widget that was never shown is expected to get none.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown.StyleEvents, 1);
    EXPECT_EQ(neverShown.StyleEvents, 0);
    EXPECT_TRUE(AppDarkMode());
    EXPECT_TRUE(TStyleManager::HandlesMessages());

    // Called with false, it clears the flag and the style but announces nothing, so the count
    // stays at 1.
    DisableDarkVclStyle(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown.StyleEvents, 1);
    EXPECT_FALSE(AppDarkMode());
    EXPECT_FALSE(TStyleManager::HandlesMessages());
}

} // namespace

#include "DarkThemeTest.moc"
