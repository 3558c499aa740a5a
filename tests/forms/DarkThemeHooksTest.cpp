// The dark theme of the controls whose look comes from the platform style:
// popup menus and their metrics, tooltips, the time fields of date-time
// pickers, calendars, progress bars, combo-box lists and in-place label
// editors, and the light look they get back after a switch.
#include "DarkTheme.h"
#include "DarkThemeComboList.h"
#include "DarkThemeHint.h"
#include "DarkThemeLabelEdit.h"
#include "DarkThemeNativeHooks.h"
#include "DarkThemePopupMenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Leaves the process in the light theme whatever a test did.
class DarkThemeHooksTest : public ::testing::Test {
protected:
    // The dark switch is process-wide, and gtest runs TearDown even after a fatal assertion, so a
    // test that stops halfway cannot hand its dark state to the next one.
    void TearDown() override { SetAppDarkMode(false); }
};

// Pure arithmetic, checked without creating a menu, so no font or platform style can influence the
// numbers.
TEST(DarkMenuMetrics, ItemsMeasureByTheirKind)
{
    using namespace DarkMenuMetrics;
    // A separator is 40 wide plus the check column, which is 24 without images and 26 with images
    // of size 16. Its height is 9 in both cases.
    EXPECT_EQ(SeparatorSize(false, 16), QSize(40 + 24, 9));
    EXPECT_EQ(SeparatorSize(true, 16), QSize(40 + 26, 9));
    struct Case {
        const char *name;
        QSize text;
        int shortcut;
        bool images, sub;
        QSize expected;
    };
    // The widths are written as sums to show each part: 6, the check column, the text, then 8, or
    // 18 with a sub-menu arrow. A shortcut of 30 adds 30 + 12 before the closing 8. The height is
    // the larger of 22 and the text height plus 6: 13 + 6 = 19 gives 22, while 20 + 6 gives 26.
    const Case cases[] = {
        {"short text is 22 high", {50, 13}, 0, false, false, {6 + 24 + 50 + 8, 22}},
        {"tall text adds 6", {50, 20}, 0, false, false, {6 + 24 + 50 + 8, 26}},
        {"images widen the check column", {50, 13}, 0, true, false, {6 + 26 + 50 + 8, 22}},
        {"a sub-menu has its arrow column", {50, 13}, 0, false, true, {6 + 24 + 50 + 18, 22}},
        {"a shortcut adds its width and a gap", {50, 13}, 30, false, false, {6 + 24 + 50 + 30 + 12 + 8, 22}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemSize(c.text, c.shortcut, c.images, 16, c.sub), c.expected) << c.name;
}

// With a sub-menu the tab stays inside the caption and the shortcut part is empty. A caption
// without a tab gives the same empty second part, and Qt compares a null and an empty string as
// equal.
TEST(DarkMenuMetrics, ATabSplitsCaptionAndShortcutOnlyWithoutASubMenu)
{
    using DarkMenuMetrics::SplitMenuCaption;
    const QString caption = QStringLiteral("&Copy\tCtrl+C");
    EXPECT_EQ(SplitMenuCaption(caption, false), qMakePair(QStringLiteral("&Copy"), QStringLiteral("Ctrl+C")));
    EXPECT_EQ(SplitMenuCaption(caption, true), qMakePair(caption, QString()));
    EXPECT_EQ(SplitMenuCaption(QStringLiteral("Paste"), false), qMakePair(QStringLiteral("Paste"), QString()));
}

// Follows three menus through one dark and light cycle: one made before the switch, one owned by a
// menu bar and one made while dark is on. Their metrics, palette and painted pixels are checked on
// the way there and on the way back.
TEST_F(DarkThemeHooksTest, PopupMenusAreDarkWithTheirMetricsAndComeBackLight)
{
    // Declared before the menus that name it as parent, so it is destroyed after them. In the
    // opposite order it would delete menus that live on the stack.
    QWidget owner;
    QMenu before(&owner);
    before.addAction(QStringLiteral("Rename"));
    before.addSeparator();
    before.addAction(QStringLiteral("Delete"));
    QMenuBar bar;
    QMenu *fromBar = bar.addMenu(QStringLiteral("File"));
    fromBar->addAction(QStringLiteral("Open"));

    SetAppDarkMode(true);
    EXPECT_TRUE(IsDarkPopupMenu(&before)) << "menus that exist follow the switch";
    EXPECT_FALSE(IsDarkPopupMenu(fromBar)) << "menu-bar menus keep their measuring";
    QMenu later(&owner);
    later.addAction(QStringLiteral("Copy\tCtrl+C"));
    // This menu is not shown before the check, and Qt otherwise polishes a widget only when it is
    // first shown, so polishing is forced here.
    later.ensurePolished();
    EXPECT_TRUE(IsDarkPopupMenu(&later)) << "and so do menus made afterwards";

    const QList<QAction *> actions = before.actions();
    before.ensurePolished();
    // Lays the menu out, so that actionGeometry below reports sizes under the current style. Index
    // 0 is Rename and index 1 the separator.
    before.adjustSize();
    EXPECT_EQ(before.actionGeometry(actions[1]).height(), DarkMenuMetrics::SeparatorHeight);
    // Only a lower bound, since a large font may make the item taller than the minimum. The
    // separator holds no text and must match exactly.
    EXPECT_GE(before.actionGeometry(actions[0]).height(), DarkMenuMetrics::MinItemHeight);
    EXPECT_EQ(before.palette().color(QPalette::Window), ColorToQColor(DarkWindowColor));

    // A menu-bar menu is painted in the dark popup colour, not the light
    // one of the application: the pixel beside its item's text is the
    // popup menu's.
    const auto itemBackground = [](QMenu *menu) {
        menu->ensurePolished();
        menu->adjustSize();
        const QRect item = menu->actionGeometry(menu->actions().constFirst());
        // grab() renders the menu without showing it. The sample lies 3 pixels inside the right
        // edge of the first item, at half its height, where these short captions do not reach.
        return menu->grab().toImage().pixelColor(item.right() - 3, item.center().y());
    };
    EXPECT_EQ(itemBackground(fromBar), ColorToQColor(DarkWindowColor));
    EXPECT_EQ(itemBackground(fromBar), itemBackground(&before));

    SetAppDarkMode(false);
    EXPECT_FALSE(IsDarkPopupMenu(&before));
    EXPECT_FALSE(IsDarkPopupMenu(&later));
    EXPECT_FALSE(fromBar->testAttribute(Qt::WA_SetPalette)) << "the light theme gives the bar menu its look back";
    EXPECT_NE(itemBackground(fromBar), ColorToQColor(DarkWindowColor));
    // A widget without a style of its own returns the application's, so equal pointers mean that
    // no separate style is left on the menu. The cleared WA_SetPalette below says the same of the
    // palette.
    EXPECT_EQ(before.style(), QApplication::style());
    EXPECT_FALSE(before.testAttribute(Qt::WA_SetPalette));
    // The sizes must be computed again after the style change. The separator is then expected to
    // differ from its dark height, whatever height the platform gives it.
    before.adjustSize();
    EXPECT_NE(before.actionGeometry(actions[1]).height(), DarkMenuMetrics::SeparatorHeight);
}

// A menu opened from the menu bar, as the user opens it, shows the popup
// menu's background and not the bar's: the pixel beside its first entry on
// the screen is the one a context menu shows there.
TEST_F(DarkThemeHooksTest, AMenuOpenedFromTheBarShowsThePopupMenuColour)
{
    // Dark mode is on before any widget exists, so the window, the bar and both menus are created
    // under it.
    SetAppDarkMode(true);
    QWidget window;
    window.resize(400, 300);
    auto *bar = new QMenuBar(&window);
    QMenu *fromBar = bar->addMenu(QStringLiteral("File"));
    fromBar->addAction(QStringLiteral("Open"));
    fromBar->addAction(QStringLiteral("Close"));
    QMenu context(&window);
    context.addAction(QStringLiteral("Open"));
    window.show();
    // Fatal on failure, because clicks and screen grabs prove nothing while the window is not on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Waits until the menu is visible, lets pending paint events run, reads the pixel from the
    // screen and hides the menu again, so that an open popup does not disturb the next one. The
    // wait uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    const auto shownBackground = [](QMenu *menu) {
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << "the menu opens";
        QCoreApplication::processEvents();
        const QRect item = menu->actionGeometry(menu->actions().constFirst());
        const QImage shown = menu->screen()->grabWindow(menu->winId()).toImage();
        const QColor pixel = shown.pixelColor(item.right() - 3, item.center().y());
        menu->hide();
        return pixel;
    };
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fromBar->menuAction()).center());
    const QColor barMenu = shownBackground(fromBar);
    // popup() returns at once, unlike exec(), so the helper can do the waiting.
    context.popup(window.mapToGlobal(QPoint(50, 100)));
    const QColor contextMenu = shownBackground(&context);

    EXPECT_EQ(contextMenu, ColorToQColor(DarkWindowColor));
    EXPECT_EQ(barMenu, contextMenu);
}

TEST_F(DarkThemeHooksTest, TooltipsTakeTheDarkColoursAndTheFirstLookComesBack)
{
    const QPalette original = QToolTip::palette();
    // Painters stay registered for the run: this one keeps its own list.
    const auto flags = std::make_shared<QList<bool>>();
    // The lambda holds the list by shared pointer. A reference to a local would dangle as soon as
    // a later test changed the hint theme and this painter was called again.
    AddDarkHintPainter([flags](bool dark) { *flags << dark; });

    SetDarkHintWindow(false);
    EXPECT_EQ(QToolTip::palette(), original) << "light without dark changes nothing";
    SetDarkHintWindow(true);
    // The repeated dark call matters: if it stored the current palette as the original once more,
    // the light call below would bring back dark colours.
    SetDarkHintWindow(true);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), ColorToQColor(DarkWindowColor));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), ColorToQColor(DarkTextColor));
    SetDarkHintWindow(false);
    EXPECT_EQ(QToolTip::palette(), original);
    // The painter hears about each of the four calls, including the first light one and the
    // repeated dark one that leave the palette as it was.
    EXPECT_EQ(*flags, (QList<bool>{false, true, true, false}));
}

// Field 0 is the hour, 1 the minute, 2 the second and 3 the AM/PM half. Each wraps within its own
// range and leaves the others alone, down to the 250 milliseconds of the last case.
TEST(TimeFieldRules, StepsChangeOneFieldWithoutCarry)
{
    using TimeFieldRules::StepField;
    struct Case {
        QTime from;
        int field, delta;
        QTime expected;
    };
    const Case cases[] = {
        {QTime(10, 59, 30), 1, +1, QTime(10, 0, 30)},   // 59 + Up gives 00, the hour stays
        {QTime(10, 0, 0), 1, -1, QTime(10, 59, 0)},
        {QTime(23, 15, 0), 0, +1, QTime(0, 15, 0)},
        {QTime(8, 15, 59), 2, +1, QTime(8, 15, 0)},
        {QTime(9, 30, 0), 3, +1, QTime(21, 30, 0)},     // AM/PM: 12 hours either way
        {QTime(21, 30, 0), 3, -1, QTime(9, 30, 0)},
        {QTime(0, 0, 0, 250), 3, +1, QTime(12, 0, 0, 250)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StepField(c.from, c.field, c.delta), c.expected) << c.from.toString().toStdString();
}

TEST(TimeFieldRules, FieldsShowTheClockOfTheFormat)
{
    using namespace TimeFieldRules;
    // Empty designators give AM and PM, while given ones are shown as they are. The 12-hour clock
    // writes the hour without a leading zero, so 13 becomes 1, but the 24-hour clock pads it to
    // two digits.
    EXPECT_EQ(BuildTimeFields(QTime(0, 5, 9), true, QString(), QString()),
              (QStringList{"12", "05", "09", "AM"})) << "12-hour midnight shows 12";
    EXPECT_EQ(BuildTimeFields(QTime(13, 5, 9), true, QStringLiteral("vorm."), QStringLiteral("nachm.")),
              (QStringList{"1", "05", "09", "nachm."}));
    EXPECT_EQ(BuildTimeFields(QTime(0, 5, 9), false, QString(), QString()), (QStringList{"00", "05", "09"}));
    for (const char *twelve : {"h:mm:ss tt", "h:mm AP", "hh:mm a", "h:mm am/pm"})
        EXPECT_TRUE(Uses12HourClock(QString::fromLatin1(twelve))) << twelve;
    // In the last format the small h stands in quotes, so it is literal text and must not count as
    // a 12-hour field.
    for (const char *full : {"HH:mm:ss", "H:mm", "HH 'h' mm"})
        EXPECT_FALSE(Uses12HourClock(QString::fromLatin1(full))) << full;
}

TEST_F(DarkThemeHooksTest, ADarkTimeFieldStepsItselfWhileADateKeepsItsOwnKeys)
{
    QTimeEdit time(QTime(10, 59, 0));
    time.setDisplayFormat(QStringLiteral("hh:mm:ss"));
    QDateEdit date(QDate(2026, 1, 15));
    date.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // calendarWidget() returns null unless the calendar popup is enabled, and the palette check
    // below dereferences it.
    date.setCalendarPopup(true);
    ApplyThemeToControl(&time, true);
    ApplyThemeToControl(&date, true);

    // The Up key acts on the current section, so the minute is selected first. From 10:59 the dark
    // field wraps to 10:00 without moving the hour.
    time.setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(&time, Qt::Key_Up);
    EXPECT_EQ(time.time(), QTime(10, 0, 0));
    date.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&date, Qt::Key_Up);
    EXPECT_EQ(date.date(), QDate(2026, 1, 16)) << "the platform's Up still steps the date";
    EXPECT_EQ(date.calendarWidget()->palette().color(QPalette::Base), ColorToQColor(DarkEditColor));

    ApplyThemeToControl(&time, false);
    time.setCurrentSection(QDateTimeEdit::MinuteSection);
    // The dark step left 10:00 behind, so the starting time is restored to put the same key at the
    // same boundary. Only the dark result is ruled out, as the platform's own answer is not fixed
    // here.
    time.setTime(QTime(10, 59, 0));
    QTest::keyClick(&time, Qt::Key_Up);
    EXPECT_NE(time.time(), QTime(10, 0, 0)) << "the light picker is the platform's again";
}

TEST_F(DarkThemeHooksTest, DarkThenLightLeavesNoDarkColoursOnBarsCalendarsAndPickers)
{
    QWidget form;
    auto *bar = new QProgressBar(&form);
    auto *calendar = new QCalendarWidget(&form);
    auto *picker = new QDateEdit(&form);
    picker->setCalendarPopup(true);
    // Whole palettes and text formats are copied before the first switch, so the comparisons after
    // the light pass also catch roles that the dark checks do not name.
    const QPalette barBefore = bar->palette();
    const QPalette calendarBefore = calendar->palette();
    const QPalette pickerBefore = picker->palette();
    const QTextCharFormat saturday = calendar->weekdayTextFormat(Qt::Saturday);
    const QTextCharFormat header = calendar->headerTextFormat();

    ApplyThemeToControl(&form, true);
    EXPECT_EQ(bar->palette().color(QPalette::Highlight), ColorToQColor(0x25B006));
    EXPECT_EQ(bar->palette().color(QPalette::Base), ColorToQColor(DarkPanelColor));
    EXPECT_EQ(calendar->palette().color(QPalette::Base), ColorToQColor(DarkEditColor));
    // Weekday and header formats are kept apart from the palette in QCalendarWidget, so they have
    // to be themed and restored on their own.
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), ColorToQColor(DarkTextColor));
    EXPECT_EQ(picker->palette().color(QPalette::Base), ColorToQColor(DarkEditColor));

    ApplyThemeToControl(&form, false);
    EXPECT_EQ(bar->palette(), barBefore);
    EXPECT_EQ(calendar->palette(), calendarBefore);
    // A palette set directly on an inner widget would survive restoring the calendar's own, so the
    // parts are searched at every depth.
    for (QWidget *part : calendar->findChildren<QWidget *>())
        EXPECT_NE(part->palette().color(QPalette::Base), ColorToQColor(DarkEditColor))
            << part->objectName().toStdString();
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Saturday), saturday);
    EXPECT_EQ(calendar->headerTextFormat(), header);
    EXPECT_EQ(picker->palette(), pickerBefore);
    EXPECT_NE(picker->calendarWidget()->palette().color(QPalette::Base), ColorToQColor(DarkEditColor));
}

TEST_F(DarkThemeHooksTest, OneWheelStepMovesADarkComboListByOneItem)
{
    QComboBox combo;
    for (int i = 0; i < 100; ++i)
        combo.addItem(QString::number(i));
    ApplyThemeToControl(&combo, true);
    ASSERT_TRUE(ComboListDarkScroll(&combo));
    QAbstractItemView *view = combo.view();
    EXPECT_TRUE(view->window()->property("ScrollBarDarkTheme").toBool());
    view->resize(100, 200);
    QScrollBar *bar = view->verticalScrollBar();
    // The range and value are set by hand, so the expected steps do not depend on how many rows
    // fit into the view.
    bar->setRange(0, 90);
    bar->setValue(10);
    // Only the sign of the delta counts: -360 is three usual notches and 960 is eight, yet each
    // moves one item. The value runs from 10 to 11, 12, 11 and back to 10.
    for (const int delta : {-120, -360, 120, 960}) {
        const int before = bar->value();
        QWheelEvent wheel(QPointF(5, 5), view->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        EXPECT_EQ(bar->value(), before + (delta < 0 ? 1 : -1)) << delta;
    }
    ApplyThemeToControl(&combo, false);
    EXPECT_FALSE(ComboListDarkScroll(&combo));
    EXPECT_FALSE(view->window()->property("ScrollBarDarkTheme").toBool());
}

TEST_F(DarkThemeHooksTest, RenamingInADarkListShowsADarkEditorWithAWideCaret)
{
    QTreeWidget list;
    auto *item = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Sales")});
    // Tree widget items are not editable by default, and without this flag editItem would open no
    // editor.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list.resize(200, 200);
    list.show();
    ApplyThemeToControl(&list, true);
    EXPECT_TRUE(HasLabelEditTheme(&list));

    // The view creates its editor as a child of the viewport, which is where the search looks. The
    // result is null when no editor opened, so callers check it before use.
    const auto openEditor = [&]() -> QLineEdit * {
        list.editItem(item, 0);
        QApplication::processEvents();
        return list.viewport()->findChild<QLineEdit *>();
    };
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->palette().color(QPalette::Base), ColorToQColor(DarkEditColor));
    EXPECT_EQ(editor->palette().color(QPalette::Text), ColorToQColor(DarkTextColor));
    EXPECT_GE(editor->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, editor), 2);
    // Escape ends the edit without renaming the item, and processing events lets the view finish
    // closing it before the next editor is opened.
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();

    ApplyThemeToControl(&list, false);
    EXPECT_FALSE(HasLabelEditTheme(&list));
    QLineEdit *next = openEditor();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->palette().color(QPalette::Base), ColorToQColor(DarkEditColor)) << "the next editor stays light";
}

} // namespace
