// The colour window: pasted texts, the recent colours kept under
// "ColorPicker", the transparent swatch and the opacity kept within 0-100.
#include "ColorPickerForm.h"
#include "ColorPickerText.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr TColor Orange = 0x0080FF; // red 255, green 128, blue 0
constexpr TColor White = 0xFFFFFF;

// Each accepted text gives a colour with an opacity in percent, and a refused one gives nullopt.
// The fourth part of a decimal list is read by its form: 50% is a percentage, 0.25 a fraction and
// 128 a byte, where 128 / 255 is 50.2 and gives 50. The hexadecimal pair 7F is 127 / 255, or 49.8,
// and is expected as 49, so it is cut and not rounded. A part of 256 is neither refused nor held
// at 255: it comes out as 0.
TEST(ColorPasteText, AcceptedFormsAndWhatTheyGive)
{
    struct Case {
        const char *text;
        std::optional<STPickedColor> expected;
    };
    // The locale is fixed so that the decimal point in 0.25 does not depend on the machine the
    // test runs on.
    const QLocale fullStop(QLocale::C);
    const Case cases[] = {
        {"#FF8000", STPickedColor{Orange, 100}},
        {"FF8000", STPickedColor{Orange, 100}},
        {"255,128,0", STPickedColor{Orange, 100}},
        {"255 128 0", STPickedColor{Orange, 100}},
        {"255, 128, 0", STPickedColor{Orange, 100}},
        {"255,128,0,50%", STPickedColor{Orange, 50}},
        {"255,128,0,0.25", STPickedColor{Orange, 25}},
        {"255,128,0,128", STPickedColor{Orange, 50}},
        {"FF80007F", STPickedColor{Orange, 49}},
        {"256,0,0", STPickedColor{0x000000, 100}},
        {"255,0,0,150%", STPickedColor{0x0000FF, 100}}, // kept within 0-100
        {"255,128", std::nullopt},
        {"#FF80", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"red,green,blue", std::nullopt},
        {"GG8000", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColorText(QString::fromLatin1(c.text), fullStop), c.expected);
    }
}

TEST(ColorPasteText, CopiedTextAndStoredAlpha)
{
    // The text is in red, green, blue order although TColor holds red in its lowest byte, so
    // 0x0000FF is written FF0000. Opacity 50 is 127.5 of 255 and is written as 7F.
    EXPECT_EQ(ColorClipboardText(0x0000FF, true, 50), QStringLiteral("FF00007F"));
    EXPECT_EQ(ColorClipboardText(0x0000FF, true, 100), QStringLiteral("FF0000FF"));
    EXPECT_EQ(ColorClipboardText(0x0000FF, false, 50), QStringLiteral("FF0000"));
    // Cutting in both directions would lose a step, as 50 becomes 127 and 127 / 255 is 49.8. The
    // reading side has to make up for that, or a stored opacity would shrink each time it was
    // saved and loaded.
    for (int opacity = 0; opacity <= 100; ++opacity)
        ASSERT_EQ(OpacityOfStoredAlpha(AlphaOfOpacity(opacity)), opacity) << "a stored opacity reads back unchanged";
    // There is no fourth pair in this text, and the opacity is then 100.
    EXPECT_EQ(ReadRecentColorText(QStringLiteral("FF00zz")), (STPickedColor{0xFF00FF, 100}))
        << "a pair that is not hexadecimal counts as 255";
}

TEST(RecentColors, AConfirmedColourMovesToTheFront)
{
    QList<STPickedColor> recent;
    // Colours run from 1 upwards, so the entry at index i holds i + 1 and any shift shows in the
    // numbers.
    for (int i = 0; i < RecentColorCount; ++i)
        recent.append({TColor(i + 1), 100});
    // Colour 3 sits at index 2. Taking it to the front moves only 1 and 2 down by one place, and
    // nothing is dropped because the list does not grow.
    const QList<STPickedColor> third = PushRecentColor(recent, {3, 100}, true);
    EXPECT_EQ(third[0].Color, 3u);
    EXPECT_EQ(third[1].Color, 1u);
    EXPECT_EQ(third[2].Color, 2u);
    for (int i = 3; i < RecentColorCount; ++i)
        EXPECT_EQ(third[i].Color, TColor(i + 1)) << "entries after it stay in place";

    // Colour 99 is not in the list, so every entry moves down and index 9, which held 10, now
    // holds 9.
    const QList<STPickedColor> fresh = PushRecentColor(recent, {99, 100}, true);
    EXPECT_EQ(fresh[0].Color, 99u);
    EXPECT_EQ(fresh[9].Color, 9u) << "the tenth is dropped";

    // Colour 3 is now half transparent. Pushed without opacity it goes in as 3 at 100, which does
    // not match the entry at 50, so that entry is kept and only moves from index 2 to 3.
    recent[2].Opacity = 50;
    const QList<STPickedColor> withoutOpacity = PushRecentColor(recent, {3, 50}, false);
    EXPECT_EQ(withoutOpacity[0], (STPickedColor{3, 100}));
    EXPECT_EQ(withoutOpacity[3], (STPickedColor{3, 50})) << "without opacity only an opaque entry matches";
}

// Every test gets its own fixture and so its own empty settings folder, which keeps colours stored
// by one test out of the next.
class ColorPickerFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
    }
    void TearDown() override
    {
        // A test that frees the window itself must set the pointer to null, or it would be freed a
        // second time here.
        if (form)
            form->Free();
        // The variable belongs to the whole process and would otherwise go on naming a folder that
        // is removed with the fixture.
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }
    // Prepares the window without showing it. The two palette handlers have to be in place before
    // PrepareShow, and the second series is empty on purpose. The previous pointer is overwritten,
    // so a window that is still open must be freed first.
    TColorPickerForm *open(TColor color, bool withOpacity, int opacity)
    {
        form = TBaseForm::Create<TColorPickerForm>();
        form->OnGetColorSeriesTemplateCount = [] { return 2u; };
        form->OnGetColorSeriesValues = [](TColorPickerForm *, unsigned index) {
            return index == 0 ? QList<TColor>{0x0000FF, 0x00FF00} : QList<TColor>{};
        };
        form->PrepareShow(color, withOpacity, opacity);
        return form;
    }
    // A missing key or value gives an empty string, which then fails the comparison with the
    // expected text.
    QString stored(int i)
    {
        zplatform::SettingsKey key;
        if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser, ColorPickerRegistryKey))
            return {};
        return key.readString(QStringLiteral("Color%1").arg(i)).value_or(QString());
    }

    QTemporaryDir settings;
    TColorPickerForm *form = nullptr;
};

TEST_F(ColorPickerFormTest, WithoutStoredColoursTheRecentsAreWhiteAndOkStoresTheChoice)
{
    open(0x0000FF, true, 50);
    ASSERT_EQ(form->RecentColors().size(), RecentColorCount);
    EXPECT_EQ(form->RecentColors()[0]->DisplayColor, White);
    ASSERT_EQ(form->PaletteRows().size(), 1) << "an empty row adds nothing";
    EXPECT_TRUE(form->PaletteRows()[0][0]->IsTransparent);
    // The confirmed red at 50 takes the first place, and the white that stood there moves to
    // Color1 as opaque white.
    form->btOKClick();
    EXPECT_EQ(stored(0), QStringLiteral("FF00007F"));
    EXPECT_EQ(stored(1), QStringLiteral("FFFFFFFF"));
}

TEST_F(ColorPickerFormTest, TheTransparentSwatchDisablesOpacityAndGivesWhiteAtZero)
{
    open(0x0000FF, true, 100);
    form->ColorPanelClick(form->PaletteRows()[0][0]);
    EXPECT_EQ(form->ColorPicked(), White);
    EXPECT_EQ(form->Opacity(), 0);
    EXPECT_FALSE(form->tbOpacity->isEnabled());
    form->ColorPanelClick(form->PaletteRows()[0][1]);
    EXPECT_EQ(form->Opacity(), 100) << "a palette colour chosen at opacity 0 is opaque";
    EXPECT_TRUE(form->seOpacity->isEnabled());
}

TEST_F(ColorPickerFormTest, OpacityStaysWithinItsRange)
{
    open(0x0000FF, true, 250);
    EXPECT_EQ(form->Opacity(), 100);
    form->SetOpacityValue(-5);
    EXPECT_EQ(form->Opacity(), 0);
    EXPECT_TRUE(form->PasteText(QStringLiteral("0,0,255,300%")));
    EXPECT_EQ(form->Opacity(), 100);
    EXPECT_EQ(form->tbOpacity->value(), 100);
    // A refused text leaves the colour as the previous paste set it: 0,0,255 is blue, 0xFF0000 as
    // a TColor.
    EXPECT_FALSE(form->PasteText(QStringLiteral("not a colour")));
    EXPECT_EQ(form->ColorPicked(), 0xFF0000u);
}

TEST_F(ColorPickerFormTest, WithoutOpacityAPastedOpacityIsIgnoredAndTheWindowIsLower)
{
    open(0x0000FF, true, 100);
    const int withOpacity = form->height();
    // The first window is only there to measure its height, and is freed before open() replaces
    // the pointer.
    form->Free();
    form = nullptr;
    open(0x0000FF, false, 100);
    EXPECT_EQ(form->height(), withOpacity - form->ScaleValue(54));
    // The paste still succeeds and the colour is taken; only its 50% is left out.
    EXPECT_TRUE(form->PasteText(QStringLiteral("255,128,0,50%")));
    EXPECT_EQ(form->ColorPicked(), Orange);
    EXPECT_EQ(form->Opacity(), 100);
}

TEST_F(ColorPickerFormTest, OnOpeningEnterConfirmsTheColour)
{
    open(0x0000FF, true, 50);
    bool otherDialog = false;
    QTimer guard; // a system colour dialog opened by mistake must not hang the test
    // A modal dialog runs its own event loop inside keyClick, which would not return until it
    // closed. Timers still fire in that loop, so the guard can close the dialog and record it.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != form) {
            otherDialog = true;
            modal->close();
        }
    });
    guard.start(50);
    form->show();
    form->activateWindow();
    // Without an active window there is no focus widget to check or to send the key to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::focusWidget(), form->btOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Longer than two guard intervals, so a dialog that appears only after the key press is
    // noticed too.
    QTest::qWait(120);
    EXPECT_FALSE(otherDialog);
    EXPECT_EQ(form->result(), int(mrOk));
    EXPECT_EQ(stored(0), QStringLiteral("FF00007F"));
}

// Ctrl+V pastes a colour and Ctrl+C copies it wherever the focus is in the
// window, the opacity field included, which has a copy and paste of its own.
TEST_F(ColorPickerFormTest, CopyAndPasteKeysWorkWhereverTheFocusIs)
{
    open(0x0000FF, true, 100);
    form->show();
    form->activateWindow();
    for (QWidget *target : {static_cast<QWidget *>(form->seOpacity), static_cast<QWidget *>(form->btOK)}) {
        SCOPED_TRACE(target->metaObject()->className());
        target->setFocus();
        // The focus may land on a child of the target, so either is accepted, and the keys go to
        // the widget that really has it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QWidget *now = QApplication::focusWidget();
            return now && (now == target || target->isAncestorOf(now));
        }));
        QWidget *focused = QApplication::focusWidget();
        QApplication::clipboard()->setText(QStringLiteral("#FF8000"));
        QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(form->ColorPicked(), Orange);
        // Other text is put there first, so that FF8000FF can only come from the copy. Its last
        // pair is opacity 100.
        QApplication::clipboard()->setText(QStringLiteral("nothing"));
        QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("FF8000FF"));
        // Back to blue, so that the paste in the next round has to change the colour again.
        ASSERT_TRUE(form->PasteText(QStringLiteral("0000FF")));
    }
}

} // namespace
