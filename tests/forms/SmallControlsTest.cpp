// The small owner-drawn controls: panel button, reference and copy buttons,
// colour button, rounded panel, cloud button, text separator, hint memo and
// popup menu; their keyboard and mouse behaviour and what they paint.
#include "BaseForm.h"
#include "CloudButton.h"
#include "CopyToClipboardButton.h"
#include "DarkTheme.h"
#include "PanelButton.h"
#include "RoundedPanel.h"
#include "TextHintMemo.h"
#include "TextSeparator.h"
#include "ZelmoraColorButton.h"
#include "ZelmoraOptions.h"
#include "ZelmoraPopupMenu.h"
#include "ZelmoraRoutines_Images.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "../common/PictureStandsOut.h"

#include <gtest/gtest.h>

namespace {

// Runs a test in one theme and puts the light theme back afterwards.
class ThemeScope
{
public:
    // The theme is a global option, so declare the scope before the controls that should be
    // created in that theme.
    explicit ThemeScope(TZelmoraTheme ATheme) { ZelmoraOptions.ZelmoraTheme = ATheme; }
    // Sets the light theme whatever was active before, so scopes don't nest: an inner one would
    // end the dark theme of an outer one. It also runs when an ASSERT leaves the test early.
    ~ThemeScope() { ZelmoraOptions.ZelmoraTheme = themeWindows; }
};

// Sends only the press, directly to the widget, so neither focus nor a visible window is needed.
// Controls tested with it have to act on the press.
void Key(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
    QApplication::sendEvent(AWidget, &press);
}

// AAt counts from the widget's corner and may lie outside it, because the event is sent without
// looking for the widget under the point. A release reports no button as still held.
void Mouse(QWidget *AWidget, QEvent::Type AType, QPoint AAt)
{
    QMouseEvent event(AType, AAt, AWidget->mapToGlobal(AAt), Qt::LeftButton,
                      AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &event);
}

// Renders the widget anew on each call, also when it was never shown, so the colour reflects the
// state at that moment.
QColor PixelAt(QWidget *AWidget, QPoint AAt) { return AWidget->grab().toImage().pixelColor(AAt); }

// ---- Panel button -------------------------------------------------------------------

TEST(PanelButton, DisabledButtonIgnoresKeysAndHotTracking)
{
    TPanelButton button;
    button.resize(40, 24);
    int fired = 0;
    button.OnClick = [&](QObject *) { ++fired; };
    // A check button would toggle on these keys if it were enabled, so Checked() shows whether one
    // of them got through.
    button.SetPanelButtonType(pbtCheckButton);
    button.SetEnabled(false);
    EXPECT_EQ(button.ButtonState(), pbsDisabled);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        Key(&button, key);
    // The pointer enters the button, which would normally make it hot; the disabled state has to
    // win.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(button.ButtonState(), pbsDisabled);
    button.SetEnabled(true);
    EXPECT_EQ(button.ButtonState(), pbsNormal);
}

// The handlers are added one at a time, from the lowest rank to the highest, and each key fires
// just one of them: Space finds only "up", Return prefers "down" to "up", and Enter prefers
// "click" to both. The letter A adds nothing.
TEST(PanelButton, KeysPreferClickThenButtonDownThenButtonUp)
{
    TPanelButton button;
    QStringList fired;
    button.OnButtonUp = [&](QObject *) { fired << "up"; };
    Key(&button, Qt::Key_Space);
    button.OnButtonDown = [&](QObject *) { fired << "down"; };
    Key(&button, Qt::Key_Return);
    button.OnClick = [&](QObject *) { fired << "click"; };
    Key(&button, Qt::Key_Enter);
    Key(&button, Qt::Key_A);
    EXPECT_EQ(fired, (QStringList{"up", "down", "click"}));
}

TEST(PanelButton, MouseUpOutsideFiresNothing)
{
    QWidget window;
    auto *button = new TPanelButton(&window);
    button->setGeometry(10, 10, 40, 24);
    int ups = 0;
    int downs = 0;
    button->OnButtonDown = [&](QObject *) { ++downs; };
    button->OnButtonUp = [&](QObject *) { ++ups; };
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(button->ButtonState(), pbsDown);
    // The button is 40 wide, so x = 60 is outside. The press has already fired OnButtonDown; only
    // OnButtonUp is held back, and the button still leaves its pressed state.
    Mouse(button, QEvent::MouseButtonRelease, QPoint(60, 5));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_NE(button->ButtonState(), pbsDown);
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    // The last column and row of a 40 by 24 button still count as inside, so this release fires.
    Mouse(button, QEvent::MouseButtonRelease, QPoint(39, 23));
    EXPECT_EQ(ups, 1);
}

TEST(PanelButton, CheckButtonTogglesAndStaysPressed)
{
    TPanelButton button;
    button.SetPanelButtonType(pbtCheckButton);
    // The toggle happens on the press and not on the release, so Checked() is already true here.
    Mouse(&button, QEvent::MouseButtonPress, QPoint(2, 2));
    EXPECT_TRUE(button.Checked());
    EXPECT_EQ(button.ButtonState(), pbsDown);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(2, 2));
    EXPECT_EQ(button.ButtonState(), pbsDown); // stays pressed while checked
    // One key press is a whole toggle: it unchecks the button and brings it back to normal without
    // a release.
    Key(&button, Qt::Key_Space);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(button.ButtonState(), pbsNormal);
}

TEST(PanelButton, DarkWarningOptionsButtonIsRedUnlessHot)
{
    ThemeScope dark(themeDark);
    TPanelButton button;
    button.SetPanelButtonType(pbtOptions);
    button.resize(60, 24);
    button.SetWarning(true);
    EXPECT_EQ(PixelAt(&button, QPoint(50, 12)), QColor(0xC0, 0x50, 0x50));
    // The hot state is set directly, with no pointer involved. It takes precedence over the
    // warning, so the red gives way to the usual hot grey.
    button.SetButtonState(pbsHot);
    EXPECT_EQ(PixelAt(&button, QPoint(50, 12)), QColor(0x58, 0x58, 0x58));
}

TEST(PanelButton, OptionsButtonFitsPictureAndCaption)
{
    TPanelButton button;
    button.SetPanelButtonType(pbtOptions);
    button.resize(200, 20);
    button.SetCaption(QStringLiteral("Options"));
    // The width is still 200 before the first paint. It is checked only after a paint and a pass
    // of the event loop, so the button may fit itself in either. A caption 40 wide would give 18 +
    // 40 + 8 = 66.
    button.grab();
    QApplication::processEvents();
    EXPECT_EQ(button.width(), 18 + button.fontMetrics().horizontalAdvance(QStringLiteral("Options")) + 8);
}

TEST(PanelButton, CloseButtonWithoutPictureShowsOnlyItsBackground)
{
    ThemeScope dark(themeDark);
    TPanelButton button;
    button.resize(20, 20);
    SetControlColor(&button, 0x303030);
    const QImage image = button.grab().toImage();
    // Looks at all 400 pixels, so that a stray border or remnant of a cross is found too. ASSERT
    // stops at the first wrong one and prints its place.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(0x30, 0x30, 0x30)) << x << "," << y;
}

// A disabled close button draws no picture: the row it stands on shows
// through, in the colour the row itself is painted with (not the greyed
// colour of a disabled control), in either theme.
TEST(PanelButton, ADisabledCloseButtonShowsOnlyTheColourOfWhatItStandsOn)
{
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        // Created anew in each round and before the row, so row and button are both built in the
        // theme being tested.
        ThemeScope scope(theme);
        QWidget row;
        row.resize(40, 40);
        SetControlColor(&row, clWindow);
        auto *button = new TPanelButton(&row);
        button->setGeometry(10, 10, 16, 16);
        QImage cross(16, 16, QImage::Format_ARGB32);
        cross.fill(Qt::transparent);
        // Draws two diagonals with a free edge of two pixels: i = 2 sets (2, 2) and (13, 2), and i
        // = 13 sets (13, 13) and (2, 13).
        for (int i = 2; i < 14; ++i) {
            cross.setPixelColor(i, i, Qt::black);
            cross.setPixelColor(15 - i, i, Qt::black);
        }
        button->SetImage(cross);
        row.show();
        // Proves that the picture is drawn while the button is enabled. Without this, a button
        // that never paints its picture would pass the comparison below.
        ASSERT_GT(PictureStandsOut(button->grab().toImage()), 100) << "the enabled cross is seen";

        button->setEnabled(false);
        // Read from the row itself, at a point outside the button, which begins at (10, 10). The
        // test thus compares with what is really painted and needs no fixed colour for each theme.
        const QColor ground = row.grab().toImage().pixelColor(2, 2);
        const QImage image = button->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), ground) << theme << " " << x << "," << y;
    }
}

TEST(PanelButton, OnSetVisibleFollowsChanges)
{
    QWidget window;
    auto *button = new TPanelButton(&window);
    int calls = 0;
    button->OnSetVisible = [&](QObject *) { ++calls; };
    button->SetVisible(false);
    // Repeating the same value is no change and makes no call, so only the first false and the
    // final true count. The window is never shown, so isVisible() would be false all along and
    // cannot serve for the comparison.
    button->SetVisible(false);
    button->SetVisible(true);
    EXPECT_EQ(calls, 2);
}

// ---- Reference and copy buttons ----------------------------------------------------------

TEST(CopyToClipboardButton, CopiedStateLastsFiveSeconds)
{
    QWidget window;
    auto *edit = new QLineEdit(QStringLiteral("copy me"), &window);
    edit->setGeometry(10, 10, 200, 24);
    auto *button = new TCopyToClipboardButton(&window);
    button->SetRefControl(edit);
    // Empties the clipboard first, so the text found later can only have come from the button.
    QApplication::clipboard()->clear();
    // A release without an earlier press is enough to copy.
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copy me"));
    EXPECT_TRUE(button->Copied());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Copied"));
    EXPECT_TRUE(button->CopiedTimerActive());
    // While the copied state lasts, the button keeps its hover colour, although no pointer is over
    // it.
    EXPECT_EQ(button->Color(), button->HoverColor());
    QTimer *timer = button->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    // The interval is only read. The timer's signal is then fired by hand, so the test doesn't
    // wait five seconds, and the button is back to normal when that call returns.
    EXPECT_EQ(timer->interval(), 5000);
    // The five seconds end.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_FALSE(button->Copied());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Copy to Clipboard"));
    EXPECT_EQ(button->Color(), button->NormalColor());
}

TEST(CopyToClipboardButton, EmptyEditCopiesAndComboBoxDoesNothing)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *combo = new QComboBox(&window);
    auto *button = new TCopyToClipboardButton(&window);
    // A marker text: it must survive the combo box, which is not a source to copy from, and must
    // be replaced by the empty text of the edit.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    button->SetRefControl(combo);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_FALSE(button->Copied());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    button->SetRefControl(edit);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5));
    // An empty edit is still a valid source: the copy takes place and the button says so.
    EXPECT_TRUE(button->Copied());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST(RefControlButton, PlacedAfterTheTextButNeverPastTheEnd)
{
    QWidget window;
    auto *edit = new QLineEdit(QStringLiteral("short"), &window);
    edit->setGeometry(10, 20, 300, 24);
    TRefControlButton button(&window);
    button.SetRefControl(edit);
    button.UpdatePosition();
    const int textWidth = QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("short"));
    // The button stands 4 pixels behind the text and not behind the edit: text 30 wide in an edit
    // at x = 10 puts it at 44.
    EXPECT_EQ(button.x(), 10 + textWidth + 4);
    EXPECT_EQ(button.size(), QSize(24, 24));

    auto *memo = new QPlainTextEdit(&window);
    memo->setGeometry(10, 60, 120, 80);
    // Two hundred letters are far wider than the memo's 120 pixels, so the place after the text
    // would lie beyond its edge.
    memo->setPlainText(QStringLiteral("one\n") + QString(200, QLatin1Char('w')));
    button.SetRefControl(memo);
    button.UpdatePosition();
    // The button is held back so that its right side meets the memo's: 10 + 120 - 24 = 106.
    EXPECT_EQ(button.x(), 10 + 120 - 24);
    EXPECT_GE(button.y(), 1);
}

TEST(RefControlButton, LeavingHidesUnlessAskedToStay)
{
    QWidget window;
    window.setGeometry(0, 0, 400, 300);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(300, 250, 50, 20); // away from the pointer
    // Moves the real pointer away from the edit and the button, so that its position agrees with
    // the leave event sent below.
    QCursor::setPos(window.mapToGlobal(QPoint(5, 5)));
    TRefControlButton button(&window);
    button.SetRefControl(edit);
    button.show();
    QEvent leave(QEvent::Leave);
    button.SetHideOnMouseLeave(false);
    QApplication::sendEvent(&button, &leave);
    // isHidden() tells whether the button itself was hidden. isVisible() would be false in both
    // cases, because the window is never shown.
    EXPECT_FALSE(button.isHidden());
    button.SetHideOnMouseLeave(true);
    QApplication::sendEvent(&button, &leave);
    EXPECT_TRUE(button.isHidden());
}

TEST(RefControlButton, HoverColourStepsByTheme)
{
    {
        // Limits the dark theme to this block; the button after it is created in the light theme
        // again.
        ThemeScope dark(themeDark);
        TRefControlButton button(nullptr);
        // In the dark theme each colour part grows by 0x0A, so 0x28 becomes 0x32.
        button.SetNormalColor(0x282828);
        EXPECT_EQ(button.HoverColor(), 0x323232u);
        // Each part stops at 0xFF by itself: 0xF8 + 0x0A would be 0x102 and must not carry over
        // into the next part.
        button.SetNormalColor(0xFFFFF8);
        EXPECT_EQ(button.HoverColor(), 0xFFFFFFu);
    }
    TRefControlButton button(nullptr);
    // The light theme goes darker instead, and the parts stop at 0 rather than wrapping round to a
    // bright colour.
    button.SetNormalColor(0x050505);
    EXPECT_EQ(button.HoverColor(), 0u);
}

// ---- Colour button -------------------------------------------------------------------------

TEST(ZelmoraColorButton, MouseDownColourAndClickWithTheLabel)
{
    TZelmoraColorButton button;
    button.resize(80, 24);
    button.SetBackgroundColor(0x00AA00);
    button.SetMouseDownColor(0x005500);
    button.SetButtonTag(7);
    // No button has this tag, so a handler that never ran is told apart from one that read a wrong
    // value.
    int tag = -1;
    // The handler gets the button as its sender and reads the tag from the dynamic property "Tag",
    // which SetButtonTag has to keep filled.
    button.SetClickEvent([&](QObject *sender) { tag = sender->property("Tag").toInt(); });
    // The mouse events go to the label and not to the button, yet the button has to change colour
    // and report the click.
    Mouse(button.Label(), QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(button.Color(), 0x005500u);
    Mouse(button.Label(), QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(button.Color(), 0x00AA00u);
    EXPECT_EQ(tag, 7);
}

TEST(ZelmoraColorButton, DisabledShowsTheThemesColours)
{
    const struct {
        TZelmoraTheme theme;
        TColor color;
        TColor font;
    } cases[] = {{themeWindows, 0xE6E6E6, 0xFFFFFF}, {themeDark, 0x808080, 0xA4A0A0}};
    for (const auto &c : cases) {
        ThemeScope theme(c.theme);
        TZelmoraColorButton button;
        button.SetBackgroundColor(0x00AA00);
        button.setEnabled(false);
        EXPECT_EQ(button.Color(), c.color);
        EXPECT_EQ(ControlFontColor(button.Label()), c.font);
        // A colour set while the button is disabled is remembered but not shown: the disabled
        // colour stays until the button is enabled, and then the new one appears, not the one set
        // first.
        button.SetBackgroundColor(0x0000AA);
        EXPECT_EQ(button.Color(), c.color);
        button.setEnabled(true);
        EXPECT_EQ(button.Color(), 0x0000AAu);
    }
}

// ---- Rounded panel, cloud button, separator -------------------------------------------------

TEST(RoundedPanel, DiameterFollowsTheDpi)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *panel = new TRoundedPanel(form);
    panel->resize(100, 30);
    // No radius has been set yet, so this is the default diameter at the normal resolution.
    EXPECT_EQ(panel->Diameter(), 10);
    panel->RoundedRadius = 4;
    // A radius that was set counts twice: 4 gives a diameter of 8.
    EXPECT_EQ(panel->Diameter(), 8);
    panel->BorderRoundedStyle = rprsStadium;
    // A stadium has half circles for its ends, so the diameter is the height of the panel and the
    // radius of 4 plays no part.
    EXPECT_EQ(panel->Diameter(), 30);
    // 192 is twice the usual 96 dots per inch. The panel grows from 30 to 60 in height, and the
    // stadium's diameter with it.
    form->ChangeMonitorDpi(192);
    EXPECT_EQ(panel->Diameter(), 60);
    panel->BorderRoundedStyle = rprsRounded;
    // The radius of 4 is still in force and is not scaled with the resolution, unlike the default
    // below.
    EXPECT_EQ(panel->Diameter(), 8);
    // A negative radius brings back the default, which does follow the resolution: 10 becomes 20.
    panel->RoundedRadius = -1;
    EXPECT_EQ(panel->Diameter(), 20);
    panel->BorderRoundedStyle = rprsRectangle;
    EXPECT_EQ(panel->Diameter(), 0);
    form->Free();
}

TEST(RoundedPanel, PressedColoursShowOnlyWhenSet)
{
    TRoundedPanel panel;
    panel.resize(80, 30);
    // A TColor holds blue in its highest byte and red in its lowest, so 0x0000FF is pure red and
    // compares equal to QColor(255, 0, 0).
    panel.BackgroundColor = 0x0000FF;
    panel.BorderRoundedStyle = rprsRectangle;
    const QPoint middle(40, 15);
    Mouse(&panel, QEvent::MouseButtonPress, middle);
    EXPECT_TRUE(panel.Pressed());
    // The panel is pressed, but no colour for that state has been set, so it keeps its normal
    // background.
    EXPECT_EQ(PixelAt(&panel, middle), QColor(255, 0, 0));
    // Set while the button is still held down. The next paint already uses it, so the colour is
    // looked up when painting and not at the press.
    panel.MouseDownBackgroundColor = 0x00FF00;
    EXPECT_EQ(PixelAt(&panel, middle), QColor(0, 255, 0));
    int clicks = 0;
    panel.OnClick = [&](QObject *) { ++clicks; };
    Mouse(&panel, QEvent::MouseButtonRelease, middle);
    EXPECT_FALSE(panel.Pressed());
    EXPECT_EQ(PixelAt(&panel, middle), QColor(255, 0, 0));
    EXPECT_EQ(clicks, 1);
}

// A one-pixel border lies on whole pixels in its own colour, as the
// outline's path names them: the first and the last column and row.
TEST(RoundedPanel, AOnePixelBorderIsDrawnInItsOwnColour)
{
    TRoundedPanel panel;
    panel.resize(80, 30);
    panel.BackgroundColor = 0xFFFFFF;
    panel.BorderColor = 0xFF9200;
    // The same colour as BorderColor with its bytes in the opposite order: 0xFF9200 has blue 0xFF,
    // green 0x92 and red 0x00.
    const QColor border(0x00, 0x92, 0xFF);
    for (TRoundedPanelRoundedStyle style : {rprsRectangle, rprsRounded, rprsStadium}) {
        SCOPED_TRACE(int(style));
        panel.BorderRoundedStyle = style;
        EXPECT_EQ(PixelAt(&panel, QPoint(40, 0)), border);
        EXPECT_EQ(PixelAt(&panel, QPoint(40, 29)), border);
        // One pixel further in, the background has to be pure again, which shows that the border
        // is neither wider than one pixel nor blurred over two.
        EXPECT_EQ(PixelAt(&panel, QPoint(40, 1)), QColor(Qt::white));
        // At a height of 30 the ends of the stadium are half circles, so its left and right edges
        // are curves, whose smoothed pixels need not have the pure border colour.
        if (style != rprsStadium) {
            EXPECT_EQ(PixelAt(&panel, QPoint(0, 15)), border);
            EXPECT_EQ(PixelAt(&panel, QPoint(79, 15)), border);
            EXPECT_EQ(PixelAt(&panel, QPoint(1, 15)), QColor(Qt::white));
        }
    }
}

TEST(RoundedPanel, EnterAndSpaceClickOnlyWithoutModifiers)
{
    TRoundedPanel panel;
    int clicks = 0;
    panel.OnClick = [&](QObject *) { ++clicks; };
    Key(&panel, Qt::Key_Return);
    Key(&panel, Qt::Key_Space);
    // The same two keys with Shift or Ctrl held must not click, so the count stays at the 2 from
    // the plain presses.
    Key(&panel, Qt::Key_Return, Qt::ShiftModifier);
    Key(&panel, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
}

TEST(RoundedPanel, FitsItsCaption)
{
    TRoundedPanel panel;
    panel.SetCaption(QStringLiteral("Attach a file"));
    panel.SetupControls();
    // Measures the caption with the panel's own font, so the expected size holds for whatever font
    // the machine has. Text of 80 by 15 would give a panel of 96 by 27.
    const QRect text = CalcTextRect(QRect(), panel.font(), QStringLiteral("Attach a file"), false, false, teNone);
    EXPECT_EQ(panel.width(), text.width() + 16);
    EXPECT_EQ(panel.height(), text.height() + 12);
    // Only the width is left alone from here on: the 300 stays, while the height of 10 is still
    // fitted to the caption.
    panel.FitWidth = false;
    panel.resize(300, 10);
    panel.SetupControls();
    EXPECT_EQ(panel.size(), QSize(300, text.height() + 12));
}

TEST(CloudButton, DisabledGoogleButtonInTheLightTheme)
{
    TCloudButton button;
    button.SetButtonStyle(cbsGoogle);
    EXPECT_EQ(button.height(), 40);
    button.setEnabled(false);
    // The disabled look is written into BackgroundColor itself, so the button has to set the
    // colours again whenever its enabled state changes.
    EXPECT_EQ(button.BackgroundColor, 0xF2F2F2u);
    EXPECT_EQ(button.FontColor(), 0xC0C0C0u);
    button.setEnabled(true);
    // clWindowText is a system colour and not a plain colour value, so it is resolved before it is
    // compared with the font colour.
    EXPECT_EQ(button.FontColor(), ColorToRGB(clWindowText));
}

TEST(CloudButton, StylesSetColoursAndHeights)
{
    ThemeScope dark(themeDark);
    TCloudButton button;
    EXPECT_EQ(button.BackgroundColor, 0xDAAD3Au); // #3AADDA
    EXPECT_EQ(button.height(), 25);
    button.SetButtonStyle(cbsPersonalProfile);
    EXPECT_EQ(button.BackgroundColor, 0x484848u);
    EXPECT_EQ(button.MouseDownBackgroundColor, 0x404040u);
    EXPECT_EQ(button.font().pointSize(), 9);
    // The style is changed first and the button disabled afterwards, so the disabled colours have
    // to be those of the style now in force.
    button.SetButtonStyle(cbsPublicCloud);
    button.setEnabled(false);
    EXPECT_EQ(button.BackgroundColor, 0xB7A066u); // #66A0B7
    EXPECT_EQ(button.FontColor(), 0x606060u);
}

TEST(TextSeparator, EmptyCaptionLeavesAGapOfSixteen)
{
    TTextSeparator separator;
    separator.resize(200, 20);
    const auto [left, right] = separator.TextBlock();
    EXPECT_EQ(right - left, 16);
    // The gap is centred: (200 - 16) / 2 = 92, so it reaches from 92 to 108.
    EXPECT_EQ(left, 92);
    separator.LineColor = 0x0000FF;
    const QImage image = separator.grab().toImage();
    // Row 10 is the middle of the height of 20. At x = 50 it meets the left line, while x = 100
    // falls into the gap, where the line colour must not appear.
    EXPECT_EQ(image.pixelColor(50, 10), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(100, 10), QColor(255, 0, 0));
}

// ---- Hint memo -----------------------------------------------------------------------------

TEST(TextHintMemo, ForwardsEnterToTheDefaultButtonAndAddsNoLine)
{
    QDialog dialog;
    auto *memo = new TTextHintMemo(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    memo->SetForwardEnterKey(true);
    memo->setPlainText(QStringLiteral("ask"));
    // Puts the cursor behind the text, so a line break that slips in would show as "ask" with a
    // new line after it.
    memo->moveCursor(QTextCursor::End);
    int accepted = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });
    dialog.show();
    // With Shift or Ctrl held, Enter is not passed on to the default button, so the dialog stays
    // open.
    Key(memo, Qt::Key_Return, Qt::ShiftModifier);
    Key(memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(accepted, 0);
    Key(memo, Qt::Key_Return);
    EXPECT_EQ(accepted, 1);
    // Covers all three presses: neither the forwarded Enter nor the two with a modifier may leave
    // a line break in the text.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ask"));

    memo->SetForwardEnterKey(false);
    // The dialog has been accepted and is hidden by now, but it still exists, and an event sent
    // directly reaches the memo all the same.
    Key(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ask\n"));
}

TEST(TextHintMemo, EscapeReachesTheDialogOnlyWhenForwarded)
{
    QDialog dialog;
    auto *memo = new TTextHintMemo(&dialog);
    int rejected = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&] { ++rejected; });
    dialog.show();
    memo->SetForwardEscapeKey(true);
    // QDialog answers Escape with reject(), so the signal shows that the key got past the memo.
    Key(memo, Qt::Key_Escape);
    EXPECT_EQ(rejected, 1);
}

TEST(TextHintMemo, HintShowsOnlyWhileEmpty)
{
    TTextHintMemo memo;
    memo.resize(200, 80);
    memo.SetTextHint(QStringLiteral("Ask anything"));
    // The state is read after a paint each time; grab() forces one without showing the memo.
    memo.grab();
    EXPECT_TRUE(memo.TextHintShowing());
    memo.setPlainText(QStringLiteral("x"));
    memo.grab();
    EXPECT_FALSE(memo.TextHintShowing());
    memo.clear();
    memo.grab();
    EXPECT_TRUE(memo.TextHintShowing());
    // Without a hint text nothing counts as showing, even though the memo is empty.
    memo.SetTextHint(QString());
    memo.grab();
    EXPECT_FALSE(memo.TextHintShowing());
}

TEST(TextHintMemo, ScrollBarFollowsTheLinesAlsoAfterPaste)
{
    TTextHintMemo memo;
    memo.resize(200, 60);
    memo.SetAutoUpdateScrollBars(true);
    memo.show();
    // With no text the bar is off. The memo sets the policy itself, to fully on or fully off, and
    // doesn't leave the choice to Qt's "as needed".
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    memo.setPlainText(QStringLiteral("1"));
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Pasting is checked apart from setPlainText because it changes the text by another route. The
    // eight lines go in at the cursor and again need more than the height of 60.
    QApplication::clipboard()->setText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh"));
    memo.paste();
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(TextHintMemo, WheelNotchScrollsWheelLinesPlusOne)
{
    TTextHintMemo memo;
    memo.resize(200, 60);
    QStringList lines;
    // A hundred lines leave ample room below, so the end of the text cannot cut the scroll short.
    for (int i = 0; i < 100; ++i)
        lines << QString::number(i);
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    memo.show();
    const int before = memo.verticalScrollBar()->value();
    // An angle of -120 is one notch of a usual wheel, turned downwards.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // In a scroll area the wheel events arrive at the viewport, so the event is sent there and not
    // to the memo.
    QApplication::sendEvent(memo.viewport(), &wheel);
    // The scroll bar of a plain text edit counts lines and not pixels, so the difference is a
    // number of lines: a system setting of 3 gives 4.
    EXPECT_EQ(memo.verticalScrollBar()->value() - before, QApplication::wheelScrollLines() + 1);
}

// ---- Popup menu ---------------------------------------------------------------------------

TEST(ZelmoraPopupMenu, TellsWhetherAnItemWasChosen)
{
    TZelmoraPopupMenu menu;
    menu.addAction(QStringLiteral("Rename"));
    // Popup() returns only when the menu has closed, so the keys must be arranged beforehand. The
    // timer fires once the menu's own event loop runs; Down then marks the item and Return chooses
    // it.
    QTimer::singleShot(0, &menu, [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&menu, &down);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&menu, &enter);
    });
    EXPECT_TRUE(menu.Popup(100, 100));
    // The same menu is opened a second time, and Escape closes it without a choice. The result has
    // to be false, so nothing may be left over from the first round.
    QTimer::singleShot(0, &menu, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&menu, &escape);
    });
    EXPECT_FALSE(menu.Popup(100, 100));
}

TEST(ZelmoraPopupMenu, TakesTheDarkLook)
{
    ThemeScope dark(themeDark);
    TZelmoraPopupMenu menu;
    menu.addAction(QStringLiteral("Rename"));
    const QImage image = menu.grab().toImage();
    // Samples the middle of the menu, three pixels above its lower edge, to meet the background
    // and not the caption.
    const QColor background = image.pixelColor(image.width() / 2, image.height() - 3);
    // Lightness runs from 0 to 255, so the test asks only for the darker half and does not depend
    // on an exact shade.
    EXPECT_LT(background.lightness(), 128);
    // Switches the theme by hand, before the second menu is created. The scope sets the same value
    // again at the end, which changes nothing.
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    TZelmoraPopupMenu light;
    light.addAction(QStringLiteral("Rename"));
    const QImage lightImage = light.grab().toImage();
    EXPECT_GT(lightImage.pixelColor(lightImage.width() / 2, lightImage.height() - 3).lightness(), 128);
}

} // namespace
