// The spin edit's decimals and commits, the memo's height and scroll bar,
// and the modified marking of inputs.
#include "ControlFrame.h"
#include "ExEditor.h"
#include "ZelmoraOptions.h"
#include "Localization.h"
#include "PanelFrameTestSupport.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using namespace paneltest;

// Drives the panel's input controls as a user would and compares each widget with the description
// behind its handle. A test builds a form with NewForm and Add, fills the descriptions through
// Write, and then calls NewFrame, which makes widgets from them; ControlOf finds the widget of a
// handle. After keys, clicks or steps, Changes gives the number of commits counted for a handle,
// and Read shows what was written back. A description altered after NewFrame reaches its widget
// through refreshControl.
class PanelInputsTest : public PanelFrameTest {
protected:
    // Selects the present text first, so the keys replace it instead of adding to it: "5" typed
    // over "12.34" leaves "5". The keys go to the spin box, which hands them to its inner line
    // edit. Committing is left to the caller.
    static void Type(TControlSpinEdit *spin, const QString &text)
    {
        spin->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(spin, text);
    }
    // Reads the stored integer from the description, not from the widget, so it shows whether a
    // commit was really written. With two decimals, a text of 12.84 is stored as 1284.
    qint32 ValOf(void *spin)
    {
        return Read<TCMControlSpinEdit>(spin, [](TCMControlSpinEdit &v) { return v.Val(); });
    }
};

// The integers val and written are scaled by ten to the power of decimals, while shown, typed and
// shownAfter are texts as the user sees them. With two decimals, 1234 is shown as "12.34".
struct SpinCase {
    const char *name;
    qint32 decimals;
    qint32 val;
    const char *shown;
    const char *typed;
    qint32 written;
    const char *shownAfter;
};

TEST_F(PanelInputsTest, SpinEditShowsDecimalsAndCommitsTypedTextOnEnter)
{
    // Typed text is rounded to the decimals in use: 1.257 times 100 is 125.7, stored as 126. In
    // the third case 0.25 times 10 is exactly 2.5, a true tie because 0.25 has an exact binary
    // form. It goes to the even 2; rounding halves up would give 3 and "0.3".
    const SpinCase cases[] = {
        {"two decimals", 2, 1234, "12.34", "5", 500, "5.00"},
        {"a typed fraction", 2, 0, "0.00", "1.257", 126, "1.26"},
        {"a half to the even neighbour", 1, 0, "0.0", "0.25", 2, "0.2"},
        {"no decimals", 0, 42, "42", "7", 7, "7"},
    };
    for (const SpinCase &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindSpinEdit);
        // The limits are wide so that no case is clamped and the result depends on the decimals
        // and the rounding alone.
        Write<TCMControlSpinEdit>(handle, [&](TCMControlSpinEdit &v) {
            v.setNumOfDecimal(c.decimals);
            v.setMinVal(-100000);
            v.setMaxVal(100000);
            v.setVal(c.val);
        });
        auto frame = NewFrame(form);
        auto *spin = ControlOf<TControlSpinEdit>(*frame, handle);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->text(), QLatin1String(c.shown));

        Type(spin, QLatin1String(c.typed));
        // Gives a commit made by a timer time to show up before the count is checked. The change
        // interval keeps its default here.
        QTest::qWait(300);
        EXPECT_EQ(Changes(form, handle), 0); // typing alone commits nothing
        // Enter commits during the key event itself, so the count and the stored value are checked
        // without another wait.
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_EQ(Changes(form, handle), 1);
        EXPECT_EQ(ValOf(handle), c.written);
        EXPECT_EQ(spin->text(), QLatin1String(c.shownAfter));
        // A second Enter has nothing new to commit.
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_EQ(Changes(form, handle), 1);
    }
}

// Two steps of 25 take 1234 to 1284, shown as 12.84. Both happen before the interval ends, so they
// are reported as one change carrying the final value.
TEST_F(PanelInputsTest, SpinEditStepsByTheIncrementAndCommitsAfterTheInterval)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindSpinEdit);
    Write<TCMControlSpinEdit>(handle, [](TCMControlSpinEdit &v) {
        v.setNumOfDecimal(2);
        v.setMaxVal(5000);
        v.setVal(1234);
        // The increment is in the same scaled unit as the value: 25 with two decimals is 0.25 a
        // step.
        v.setIncrement(25);
        v.setChangeInterval(100);
    });
    auto frame = NewFrame(form);
    auto *spin = ControlOf<TControlSpinEdit>(*frame, handle);
    ASSERT_NE(spin, nullptr);
    spin->stepBy(1);
    spin->stepBy(1);
    EXPECT_EQ(spin->text(), "12.84");
    // No event loop has run since the steps, so a timer cannot have fired yet and the count must
    // still be zero.
    EXPECT_EQ(Changes(form, handle), 0);
    // Polls for the commit instead of sleeping for the interval, so a slow machine does not fail
    // the test; the 20 seconds are just an upper bound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Changes(form, handle) == 1; }, 20000));
    EXPECT_EQ(ValOf(handle), 1284);
    // Twice the interval is long enough for a second commit to come out if each step had started
    // its own.
    QTest::qWait(200);
    EXPECT_EQ(Changes(form, handle), 1);
}

// With both limits at 10 there is one legal value. The field still accepts "99" while it is being
// edited and goes back to 10 when the focus leaves.
TEST_F(PanelInputsTest, SpinEditWithEqualLimitsReturnsToThemOnLeavingAndAfterAStep)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindSpinEdit);
    // Gives the focus somewhere to go, since the spin edit must lose it for its limits to be
    // applied.
    void *other = Add(form, Root(form), ControlKindEdit);
    Write<TCMControlSpinEdit>(handle, [](TCMControlSpinEdit &v) {
        v.setMinVal(10);
        v.setMaxVal(10);
        v.setVal(10);
        v.setChangeInterval(0);
    });
    auto frame = NewFrame(form);
    // Focus needs a shown, active window. Without one, hasFocus() would be false from the start,
    // and the wait below would end without the field having been left.
    frame->show();
    QApplication::setActiveWindow(frame.get());
    auto *spin = ControlOf<TControlSpinEdit>(*frame, handle);
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    Type(spin, "99");
    EXPECT_EQ(spin->text(), "99");
    frame->findControl(other)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spin->hasFocus(); }, 20000));
    EXPECT_EQ(spin->text(), "10");
    EXPECT_EQ(ValOf(handle), 10);
    // stepBy is called directly, so the step is attempted even though both limits leave it no
    // room; the result has to be held at 10.
    spin->stepBy(3);
    EXPECT_EQ(spin->text(), "10");
}

// The multiple flag hides the stored value and puts a hint in its place: "Multiple" by default, or
// the description's own placeholder if it has one.
TEST_F(PanelInputsTest, SpinEditOfSeveralValuesIsEmptyUnderTheHintMultiple)
{
    void *form = NewForm(ControlKindPanel);
    void *plain = Add(form, Root(form), ControlKindSpinEdit);
    void *hinted = Add(form, Root(form), ControlKindSpinEdit);
    for (void *handle : {plain, hinted})
        Write<TCMControlSpinEdit>(handle, [&](TCMControlSpinEdit &v) {
            // The value 5 lies within the maximum of 10, so an empty text comes from the flag and
            // not from a missing or illegal value.
            v.setIsMultiple(true);
            v.setVal(5);
            v.setMaxVal(10);
            if (handle == hinted)
                v.setPlaceholder("Mixed");
        });
    auto frame = NewFrame(form);
    auto *first = ControlOf<TControlSpinEdit>(*frame, plain);
    auto *second = ControlOf<TControlSpinEdit>(*frame, hinted);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(first->findChild<QLineEdit *>()->placeholderText(), "Multiple");
    EXPECT_EQ(second->findChild<QLineEdit *>()->placeholderText(), "Mixed");
}

// In maxLines, -1 sets no maximum. In expectedLines, a positive number is an exact count and -1
// means that the text wraps into several lines whose number is not fixed.
struct MemoCase {
    const char *name;
    bool readOnly;
    TCMControlSizeType verticalSize;
    qint32 maxLines;
    QString text;
    int expectedLines; // 0: the height the frame gave it stays
};

// Heights are measured against a one-line memo, because its height already includes whatever
// surrounds the text. Every further line adds one line height, so five lines capped at three must
// be the height of one line plus two line heights.
TEST_F(PanelInputsTest, ReadOnlyAutoMemoIsAsHighAsItsLinesUpToItsMaximum)
{
    const QString five = QStringLiteral("one\ntwo\nthree\nfour\nfive");
    // A maximum of 0 still leaves one line, as does an empty text. Growth needs both read-only and
    // the automatic size type; the last two cases each drop one of these and keep the height from
    // the frame.
    const MemoCase cases[] = {
        {"every line", true, ControlSizeTypeAuto, -1, five, 5},
        {"up to three", true, ControlSizeTypeAuto, 3, five, 3},
        {"a maximum of none", true, ControlSizeTypeAuto, 0, five, 1},
        {"empty", true, ControlSizeTypeAuto, -1, QString(), 1},
        {"a wrapped long line counts as shown", true, ControlSizeTypeAuto, 10,
         QStringLiteral("word ").repeated(120), -1},
        {"editable", false, ControlSizeTypeAuto, -1, five, 0},
        {"normal size", true, ControlSizeTypeNormal, -1, five, 0},
    };
    // The reference memo gets no text, so its automatic height is that of a single line.
    void *refForm = NewForm(ControlKindPanel);
    void *ref = Add(refForm, Root(refForm), ControlKindMemo);
    Write<TCMControlMemo>(ref, [](TCMControlMemo &v) {
        v.setReadOnly(true);
        v.setVerticalSizeType(ControlSizeTypeAuto);
    });
    auto refFrame = NewFrame(refForm);
    auto *oneLine = ControlOf<TControlMemo>(*refFrame, ref);
    ASSERT_NE(oneLine, nullptr);
    const int lineHeight = oneLine->LineHeight();
    // With a line height of zero, the expected heights for one and for five lines would be equal
    // and the comparisons would prove nothing.
    ASSERT_GT(lineHeight, 0);

    for (const MemoCase &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindMemo);
        Write<TCMControlMemo>(handle, [&](TCMControlMemo &v) {
            v.setReadOnly(c.readOnly);
            v.setVerticalSizeType(c.verticalSize);
            v.setAutoSizeMaxNumOfLines(c.maxLines);
            v.setText(c.text);
        });
        auto frame = NewFrame(form);
        auto *memo = ControlOf<TControlMemo>(*frame, handle);
        ASSERT_NE(memo, nullptr);
        // The wrapped text must be higher than two lines; its exact count depends on font and
        // width and is not checked. Cases marked 0 must have the height 150 after scaling for the
        // memo.
        if (c.expectedLines > 0)
            EXPECT_EQ(memo->height(), oneLine->height() + (c.expectedLines - 1) * lineHeight);
        else if (c.expectedLines < 0)
            EXPECT_GT(memo->height(), oneLine->height() + lineHeight); // wrapped into several
        else
            EXPECT_EQ(memo->height(), PanelScaleValue(memo, 150));
    }
}

// The memo switches its scroll bar policy between on and off itself, so the policy tells whether
// the bar is shown. The bar needs both an overflow and permission from the description.
TEST_F(PanelInputsTest, MemoShowsItsScrollBarExactlyWhileLinesOverflow)
{
    const struct {
        const char *name;
        int lines;
        bool allowed;
        bool shown;
    } cases[] = {
        {"two lines", 2, true, false},
        {"forty lines", 40, true, true},
        {"forty lines, no bar allowed", 40, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindMemo);
        Write<TCMControlMemo>(handle, [&](TCMControlMemo &v) {
            v.setShowVerticalScrollBar(c.allowed);
            // One break fewer than the number of lines, then a last line without a break. A break
            // at the end would add an empty line to the count.
            v.setText(QStringLiteral("line\n").repeated(c.lines - 1) + QStringLiteral("line"));
        });
        auto frame = NewFrame(form);
        auto *memo = ControlOf<TControlMemo>(*frame, handle);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.shown);
    }
    // Typing past the last visible line brings the bar.
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindMemo);
    // The memo starts empty with the bar allowed, so it is the overflow and not the permission
    // that changes while typing. Thirty Returns make 31 lines.
    Write<TCMControlMemo>(handle, [](TCMControlMemo &v) { v.setShowVerticalScrollBar(true); });
    auto frame = NewFrame(form);
    auto *memo = ControlOf<TControlMemo>(*frame, handle);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// A commit marks an input as modified in the widget and in the description, provided that marking
// is turned on. The plain edit has it off and keeps its colour although its text changes too.
TEST_F(PanelInputsTest, ACommittedEditShowsTheModifiedColourUntilTheDescriptionClearsIt)
{
    void *form = NewForm(ControlKindPanel);
    void *marked = Add(form, Root(form), ControlKindEdit);
    void *plain = Add(form, Root(form), ControlKindEdit);
    void *check = Add(form, Root(form), ControlKindCheckBox);
    void *fixed = Add(form, Root(form), ControlKindComboBox);
    // A list holding "12" from the font sizes, so the Down key has a following entry to move to
    // and causes a commit.
    Write<TCMControlComboBox>(fixed, [](TCMControlComboBox &v) {
        v.setFetchType(ControlComboBoxFetchTypeFontSize);
        v.setStringValue("12");
        v.setValueType(ControlComboBoxValueTypeString);
    });
    for (void *handle : {marked, plain, check, fixed})
        Write<TCMControlInput>(handle, [&](TCMControlInput &v) {
            v.setMarkModifiedOnChange(handle != plain);
            // With an interval of 0 the commit follows the input at once, and the colours can be
            // checked without waiting.
            v.setChangeInterval(0);
        });
    auto frame = NewFrame(form);
    auto *edit = ControlOf<TControlEdit>(*frame, marked);
    auto *other = ControlOf<TControlEdit>(*frame, plain);
    auto *box = ControlOf<TControlCheckBox>(*frame, check);
    ASSERT_TRUE(edit && other && box);
    // The normal colours are taken before any input, so the checks compare against the current
    // theme instead of fixed values.
    const QColor normal = edit->palette().color(QPalette::Base);
    // A check box shows its mark on FColorPanel and not in its own palette. The later checks want
    // the panel changed and the box itself as it was.
    const QColor panelNormal = box->FColorPanel->palette().color(QPalette::Window);
    auto *list = ControlOf<TControlComboBox>(*frame, fixed);
    ASSERT_NE(list, nullptr);
    // The fixed list carries its mark in the Button colour, where the edit uses Base.
    const QColor face = list->palette().color(QPalette::Button);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_NE(list->palette().color(QPalette::Button), face);

    QTest::keyClicks(edit, "x");
    QTest::keyClicks(other, "y");
    box->click();
    EXPECT_TRUE(edit->IsModified());
    EXPECT_NE(edit->palette().color(QPalette::Base), normal);
    EXPECT_TRUE(Read<TCMControlInput>(marked, [](TCMControlInput &v) { return v.IsModified(); }));
    EXPECT_FALSE(other->IsModified());
    EXPECT_EQ(other->palette().color(QPalette::Base), normal);
    EXPECT_NE(box->FColorPanel->palette().color(QPalette::Window), panelNormal);
    EXPECT_EQ(box->palette().color(QPalette::Base), normal);

    // The flag is cleared in the descriptions alone; the two refreshControl calls that follow
    // carry it to the widgets and restore their colours.
    for (void *handle : {marked, check})
        Write<TCMControlInput>(handle, [](TCMControlInput &v) { v.setIsModified(false); });
    frame->refreshControl(marked, edit, true, true);
    frame->refreshControl(check, box, true, true);
    EXPECT_FALSE(edit->IsModified());
    EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
    EXPECT_EQ(box->FColorPanel->palette().color(QPalette::Window), panelNormal);
}

// Shortening affects what a read-only field displays, while the stored text stays whole. The same
// widget is taken from the short form to the full text and then made editable.
TEST_F(PanelInputsTest, AReadOnlyAutoEditShortensItsTextToTheWidthOffered)
{
    const QString full = QStringLiteral("/home/ann/reports/2026/quarterly-sales.csv");
    // The length makes the expected caption countable: the first 16 and last 16 characters stay
    // with three dots between them, 35 in all, and the ten characters "s/2026/qua" drop out.
    ASSERT_EQ(full.size(), 42);
    EXPECT_EQ(TControlEdit::ShortenedCaption(full), QStringLiteral("/home/ann/report...rterly-sales.csv"));
    EXPECT_EQ(TControlEdit::ShortenedCaption(QStringLiteral("short.csv")), QStringLiteral("short.csv"));

    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindEdit);
    Write<TCMControlEdit>(handle, [&](TCMControlEdit &v) {
        v.setReadOnly(true);
        v.setSizeType(ControlSizeTypeAuto);
        v.setText(full);
    });
    auto frame = NewFrame(form);
    auto *edit = ControlOf<TControlEdit>(*frame, handle);
    ASSERT_NE(edit, nullptr);

    // A width of 10 is far too small for the path, so AutoWidth returns true and shows the
    // shortened caption. The tool tip then carries the full path, which could not be read
    // otherwise.
    EXPECT_TRUE(edit->AutoWidth(10));
    EXPECT_EQ(edit->text(), TControlEdit::ShortenedCaption(full));
    EXPECT_EQ(edit->toolTip(), full);
    const int shortWidth = edit->width();
    // Given enough room, the same call returns false, puts the full text back and removes the tool
    // tip, so shortening leaves nothing behind.
    EXPECT_FALSE(edit->AutoWidth(10000));
    EXPECT_EQ(edit->text(), full);
    EXPECT_TRUE(edit->toolTip().isEmpty());
    EXPECT_GT(edit->width(), shortWidth);
    // The description must still hold the full path; a caption with dots in it would no longer
    // name the file.
    EXPECT_EQ(Read<TCMControlEdit>(handle, [](TCMControlEdit &v) { return v.Text(); }), full);

    // An editable field takes the width of its whole text.
    Write<TCMControlEdit>(handle, [](TCMControlEdit &v) { v.setReadOnly(false); });
    // Once editable, the field keeps its whole text even for an offer of 10, because dots put into
    // it would become part of what the user edits.
    frame->refreshControl(handle, edit, true, true);
    EXPECT_FALSE(edit->AutoWidth(10));
    EXPECT_EQ(edit->text(), full);
    EXPECT_GT(edit->width(), shortWidth);
}

TEST_F(PanelInputsTest, FontListsOfferTheirEntriesAndTheDefaultEntryIsWrittenInEnglish)
{
    const QString saved = Localization::rsDSDDefault;
    // A caption different from the English word, so that showing the translation and storing
    // "Default" can be told apart. It is set before NewFrame, ahead of the list being filled.
    Localization::rsDSDDefault = QStringLiteral("Standard");
    void *form = NewForm(ControlKindPanel);
    void *fonts = Add(form, Root(form), ControlKindComboBox);
    void *sizes = Add(form, Root(form), ControlKindComboBox);
    Write<TCMControlComboBox>(fonts, [](TCMControlComboBox &v) {
        v.setFetchType(ControlComboBoxFetchTypeFontNameWithDefault);
        v.setValueType(ControlComboBoxValueTypeString);
        v.setStringValue("Default");
        v.setChangeInterval(0);
    });
    Write<TCMControlComboBox>(sizes, [](TCMControlComboBox &v) {
        v.setFetchType(ControlComboBoxFetchTypeFontSize);
        v.setValueType(ControlComboBoxValueTypeString);
        v.setStringValue("36");
    });
    auto frame = NewFrame(form);
    auto *fontList = ControlOf<TControlComboBox>(*frame, fonts);
    auto *sizeList = ControlOf<TControlComboBox>(*frame, sizes);
    ASSERT_TRUE(fontList && sizeList);

    // The stored "Default" selects the first entry although that entry is displayed as "Standard".
    EXPECT_EQ(fontList->currentIndex(), 0);
    EXPECT_EQ(fontList->currentText(), "Standard");
    // Down leaves the default entry and Up returns to it. With an interval of 0 each move is a
    // change of its own, and the second must write "Default" again and not the translated caption.
    // This needs at least one font after the default entry.
    QTest::keyClick(fontList, Qt::Key_Down);
    QTest::keyClick(fontList, Qt::Key_Up);
    EXPECT_EQ(Changes(form, fonts), 2);
    EXPECT_EQ(Read<TCMControlComboBox>(fonts, [](TCMControlComboBox &v) { return v.StringValue(); }), "Default");

    EXPECT_EQ(sizeList->count(), 13);
    EXPECT_EQ(sizeList->itemText(0), "10");
    EXPECT_EQ(sizeList->itemText(12), "120");
    EXPECT_EQ(sizeList->currentText(), "36");
    Localization::rsDSDDefault = saved;
}

TEST_F(PanelInputsTest, AValueWithoutItsItemIsAHintInAFixedListAndTheTextOfASuggestionList)
{
    // A fixed list cannot select a value it has no item for, so the text stays empty and the value
    // becomes the hint. A suggestion list takes the same value as its text. With several values
    // the hint is "Multiple", even beside the text "Typed".
    const struct {
        const char *name;
        TCMControlComboBoxSelectionsType selections;
        const char *value;
        bool multiple;
        const char *text;
        const char *hint;
    } cases[] = {
        {"fixed", ControlComboBoxSelectionsTypeFixed, "Gone", false, "", "Gone"},
        {"fixed, several values", ControlComboBoxSelectionsTypeFixed, "", true, "", "Multiple"},
        {"suggested", ControlComboBoxSelectionsTypeSuggested, "Typed", false, "Typed", ""},
        {"suggested, several values", ControlComboBoxSelectionsTypeSuggested, "Typed", true, "Typed", "Multiple"},
        {"a listed value", ControlComboBoxSelectionsTypeFixed, "12", false, "12", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindComboBox);
        Write<TCMControlComboBox>(handle, [&](TCMControlComboBox &v) {
            // The font sizes provide the item "12" for the last case, while "Gone" and "Typed"
            // match none of them.
            v.setFetchType(ControlComboBoxFetchTypeFontSize);
            v.setSelectionsType(c.selections);
            v.setValueType(ControlComboBoxValueTypeString);
            v.setStringValue(QLatin1String(c.value));
            v.setIsMultiple(c.multiple);
        });
        auto frame = NewFrame(form);
        auto *combo = ControlOf<TControlComboBox>(*frame, handle);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), QLatin1String(c.text));
        // A suggestion list is editable and shows its hint in the inner line edit. A fixed list
        // has no line edit, as lineEdit() returns null there, so the hint is read from the combo
        // box itself.
        const QString hint = combo->isEditable() ? combo->lineEdit()->placeholderText() : combo->placeholderText();
        EXPECT_EQ(hint, QLatin1String(c.hint));
    }
}

// Typed text stays pending until one of three things commits it: the interval running out, Enter,
// or the loss of focus. Whichever comes first must leave a single change.
TEST_F(PanelInputsTest, TypedTextInASuggestionListCommitsAfterThePauseOnEnterOrOnLeaving)
{
    const struct {
        const char *name;
        int finish; // 0: wait, 1: Enter, 2: leave
    } cases[] = {{"after the pause", 0}, {"on Enter", 1}, {"on leaving", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindComboBox);
        void *other = Add(form, Root(form), ControlKindEdit);
        Write<TCMControlComboBox>(handle, [](TCMControlComboBox &v) {
            v.setSelectionsType(ControlComboBoxSelectionsTypeSuggested);
            v.setValueType(ControlComboBoxValueTypeString);
            v.setChangeInterval(200);
        });
        auto frame = NewFrame(form);
        // The case of leaving needs real focus changes, and these need a shown, active window.
        frame->show();
        QApplication::setActiveWindow(frame.get());
        auto *combo = ControlOf<TControlComboBox>(*frame, handle);
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        QTest::keyClicks(combo, "Arial");
        EXPECT_TRUE(combo->PendingText());
        // Half of the interval of 200, so the typed text must still be pending and uncounted.
        QTest::qWait(100);
        EXPECT_EQ(Changes(form, handle), 0);
        if (c.finish == 0)
            QTest::qWait(250);
        else if (c.finish == 1)
            QTest::keyClick(combo, Qt::Key_Return);
        else
            frame->findControl(other)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Changes(form, handle) == 1; }, 20000));
        EXPECT_EQ(Read<TCMControlComboBox>(handle, [](TCMControlComboBox &v) { return v.StringValue(); }), "Arial");
        EXPECT_FALSE(combo->PendingText());
        // Longer than the interval, so a timer left running after Enter or after leaving would
        // show up as a second change.
        QTest::qWait(250);
        EXPECT_EQ(Changes(form, handle), 1);
    }
}

// Both themes run through the same checks, with each expectation tied to dark, so a control that
// ignored the theme would fail in one of the two rounds.
TEST_F(PanelInputsTest, ControlsMadeInTheDarkThemeTakeItAtOnce)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    for (TZelmoraTheme theme : {themeDark, themeWindows}) {
        SCOPED_TRACE(int(theme));
        // The theme is set before NewFrame because the controls take it while they are made.
        ZelmoraOptions.ZelmoraTheme = theme;
        void *form = NewForm(ControlKindPanel);
        void *memo = Add(form, Root(form), ControlKindMemo);
        void *spin = Add(form, Root(form), ControlKindSpinEdit);
        // The description gives the memo the label whose text colour is checked below.
        Write<TCMControlMemo>(memo, [](TCMControlMemo &v) { v.setDescription("Remarks"); });
        auto frame = NewFrame(form);
        auto *memoControl = ControlOf<TControlMemo>(*frame, memo);
        auto *spinControl = ControlOf<TControlSpinEdit>(*frame, spin);
        ASSERT_TRUE(memoControl && spinControl && memoControl->FDescriptionLabel);
        const bool dark = theme == themeDark;
        EXPECT_EQ(memoControl->property("DarkTheme").toBool(), dark);
        EXPECT_EQ(spinControl->DarkTheme(), dark);
        // Lightness runs from 0 to 255, so 128 separates light from dark. The dark theme wants
        // light text here and, further down, a dark base.
        EXPECT_EQ(memoControl->FDescriptionLabel->palette().color(QPalette::WindowText).lightness() > 128, dark);
        // A refresh keeps the look.
        frame->refreshControl(memo, memoControl, true, false);
        EXPECT_EQ(memoControl->palette().color(QPalette::Base).lightness() < 128, dark);
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

// The button shows if three things hold together: a tool is set, it is placed on the right, and
// its image type is 0. Each hidden case breaks one of them.
TEST_F(PanelInputsTest, TheToolButtonShowsForARightToolWithoutPicture)
{
    const struct {
        const char *name;
        TCMControlEditTool tool;
        TCMControlEditToolPosition position;
        quint32 imageType;
        bool shown;
    } cases[] = {
        {"a custom tool", ControlEditToolCustom, ControlEditToolPositionRight, 0, true},
        {"a date tool", ControlEditToolDate, ControlEditToolPositionRight, 0, true},
        {"no tool", ControlEditToolNone, ControlEditToolPositionRight, 0, false},
        {"a tool with a picture", ControlEditToolCustom, ControlEditToolPositionRight, 13, false},
        {"a tool inside", ControlEditToolCustom, ControlEditToolPositionInside, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindEdit);
        Write<TCMControlEdit>(handle, [&](TCMControlEdit &v) {
            v.setTool(c.tool);
            v.setToolPosition(c.position);
            v.setToolImageType(TCMControlImageType(c.imageType));
            v.setToolCaption("Browse");
        });
        auto frame = NewFrame(form);
        auto *edit = ControlOf<TControlEdit>(*frame, handle);
        ASSERT_NE(edit, nullptr);
        // isHidden() tells whether the button itself was hidden. The frame is not shown in this
        // test, so isVisible() would be false in every case.
        EXPECT_EQ(!edit->FToolButton->isHidden(), c.shown);
        // The caption "Browse" gets three dots added, and this holds for the hidden buttons too.
        EXPECT_EQ(static_cast<QPushButton *>(edit->FToolButton.data())->text(), "Browse...");
        // A hidden button must take up no caption width.
        EXPECT_EQ(edit->FToolCaptionWidth > 0, c.shown);
    }
}

TEST_F(PanelInputsTest, TheDateToolOpensOnTheDateTheBoxHolds)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindEdit);
    Write<TCMControlEdit>(handle, [](TCMControlEdit &v) { v.setTool(ControlEditToolDate); });
    auto frame = NewFrame(form);
    auto *edit = ControlOf<TControlEdit>(*frame, handle);
    ASSERT_NE(edit, nullptr);
    frame->show();
    // The text is set after the frame was made, so the tool has to read the date when it is
    // clicked and not when the control is created.
    edit->setText(QStringLiteral("2021-03-04"));
    ASSERT_FALSE(edit->FToolButton->isHidden());
    QTest::mouseClick(static_cast<QPushButton *>(edit->FToolButton.data()), Qt::LeftButton);
    // The editor is a child of the edit and stays open after the click returns, so the test can
    // find it and press its buttons.
    auto *editor = edit->findChild<TExEditorForm *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FMonthCalendar->selectedDate(), QDate(2021, 3, 4));
    // OK writes the selected date back as text. With nothing else picked, the year, month and day
    // must come out in the order they were read.
    QTest::mouseClick(editor->btOK, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("2021-03-04")) << "OK keeps the date it opened on";
}

TEST_F(PanelInputsTest, ACustomToolAsksTheCoreLibraryAndTheClearButtonEmptiesAPicker)
{
    void *form = NewForm(ControlKindPanel);
    void *custom = Add(form, Root(form), ControlKindEdit);
    void *picker = Add(form, Root(form), ControlKindEdit);
    Write<TCMControlEdit>(custom, [](TCMControlEdit &v) { v.setTool(ControlEditToolCustom); });
    Write<TCMControlEdit>(picker, [](TCMControlEdit &v) {
        v.setTool(ControlEditToolFilePath);
        // Being read-only is what gives the picker its clear button; the editable custom edit has
        // none.
        v.setReadOnly(true);
        v.setText("/data/sales.csv");
        v.setPath("/data/sales.csv");
        v.setChangeInterval(0);
    });
    auto frame = NewFrame(form);
    auto *customEdit = ControlOf<TControlEdit>(*frame, custom);
    auto *pickerEdit = ControlOf<TControlEdit>(*frame, picker);
    ASSERT_TRUE(customEdit && pickerEdit);
    int clicks = 0;
    customEdit->OnUserClick = [&](QObject *) { ++clicks; };
    // One click has two effects, each expected once: the widget's own OnUserClick handler runs,
    // and a clicked reaction is counted for the handle.
    static_cast<QPushButton *>(customEdit->FToolButton.data())->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionClicked, custom), 1);
    EXPECT_EQ(customEdit->FClearButton, nullptr); // an editable field has none

    ASSERT_NE(pickerEdit->FClearButton, nullptr);
    EXPECT_FALSE(pickerEdit->FClearButton->isHidden());
    // Clearing empties the text, commits one change and hides the button, as nothing is left to
    // clear. The path in the description keeps its value.
    static_cast<QToolButton *>(pickerEdit->FClearButton.data())->click();
    EXPECT_TRUE(pickerEdit->text().isEmpty());
    EXPECT_TRUE(pickerEdit->FClearButton->isHidden());
    EXPECT_EQ(Changes(form, picker), 1);
    EXPECT_EQ(Read<TCMControlEdit>(picker, [](TCMControlEdit &v) { return v.Text(); }), "");
    EXPECT_EQ(Read<TCMControlEdit>(picker, [](TCMControlEdit &v) { return v.Path(); }), "/data/sales.csv");
}

// The steps run on one label, so their order matters. Title raises the size to 11 points, and the
// later styles change the colour but keep that size.
TEST_F(PanelInputsTest, ALabelTakesTheColourOfItsStyleAndATitleKeepsItsSize)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindLabel);
    Write<TCMControlLabel>(handle, [](TCMControlLabel &v) { v.setDescription("Axis"); });
    auto frame = NewFrame(form);
    auto *label = ControlOf<TControlLabel>(*frame, handle);
    ASSERT_NE(label, nullptr);
    // Taken before any style is set; Default and Error are both expected to bring this colour
    // back.
    const QColor normal = label->palette().color(QPalette::WindowText);
    const struct {
        TCMControlColorStyle style;
        QColor colour;
        int pointSize; // 0: the label's own
    } steps[] = {
        {ControlColorStyleHint, QColor(96, 96, 96), 0},
        {ControlColorStyleTitle, QApplication::palette().color(QPalette::Highlight), 11},
        {ControlColorStyleDefault, normal, 11},
        {ControlColorStyleError, normal, 11},
    };
    // Read before the first step, since Title changes the size for good. A step with pointSize 0
    // is compared with this value.
    const int ownSize = label->font().pointSize();
    for (const auto &step : steps) {
        SCOPED_TRACE(int(step.style));
        Write<TCMControlLabel>(handle, [&](TCMControlLabel &v) { v.setColorStyle(step.style); });
        frame->refreshControl(handle, label, true, true);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), step.colour);
        EXPECT_EQ(label->font().pointSize(), step.pointSize ? step.pointSize : ownSize);
    }
    // With true as the second argument the colours differ from those the label took above: the
    // hint grey is 176 here and 96 there.
    EXPECT_EQ(TControlLabel::StyleColor(ControlColorStyleHint, true), QColor(176, 176, 176));
    EXPECT_EQ(TControlLabel::StyleColor(ControlColorStyleTitle, true), QColor(58, 173, 218));
}

// The memo follows the same rule for its tool button as the edit: a custom tool shows it, while a
// picture or the lack of a tool hides it. A click is counted as a reaction of the memo's handle.
TEST_F(PanelInputsTest, AMemoWithACustomToolOffersItsButtonAndTheCoreLibraryActs)
{
    void *form = NewForm(ControlKindPanel);
    void *custom = Add(form, Root(form), ControlKindMemo);
    void *pictured = Add(form, Root(form), ControlKindMemo);
    void *plain = Add(form, Root(form), ControlKindMemo);
    Write<TCMControlMemo>(custom, [](TCMControlMemo &v) { v.setTool(ControlMemoToolCustom); });
    Write<TCMControlMemo>(pictured, [](TCMControlMemo &v) {
        v.setTool(ControlMemoToolCustom);
        v.setToolImageType(TCMControlImageType(13));
    });
    auto frame = NewFrame(form);
    auto *withTool = ControlOf<TControlMemo>(*frame, custom);
    ASSERT_NE(withTool, nullptr);
    EXPECT_FALSE(withTool->FToolButton->isHidden());
    EXPECT_GT(withTool->FToolCaptionWidth, 0);
    EXPECT_TRUE(ControlOf<TControlMemo>(*frame, pictured)->FToolButton->isHidden());
    EXPECT_TRUE(ControlOf<TControlMemo>(*frame, plain)->FToolButton->isHidden());
    static_cast<QPushButton *>(withTool->FToolButton.data())->click();
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionClicked, custom), 1);
}

// Several values show as partially checked, whatever Checked holds. The first click settles on
// checked and writes true, and from then on the box has two states.
TEST_F(PanelInputsTest, ACheckBoxOfSeveralValuesIsGrayedUntilTheFirstClick)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindCheckBox);
    Write<TCMControlCheckBox>(handle, [](TCMControlCheckBox &v) {
        v.setIsMultiple(true);
        v.setChecked(false);
    });
    auto frame = NewFrame(form);
    auto *box = ControlOf<TControlCheckBox>(*frame, handle);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    // If the box stayed tristate, Qt's cycle would bring the grey state back on the click after
    // unchecked.
    EXPECT_FALSE(box->isTristate());
    EXPECT_EQ(Changes(form, handle), 1);
    EXPECT_TRUE(Read<TCMControlCheckBox>(handle, [](TCMControlCheckBox &v) { return v.Checked(); }));
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(Changes(form, handle), 2);
}

// A refresh sets new values in the widgets, which may signal just as they do for user input. None
// of that may be counted as a change by the user.
TEST_F(PanelInputsTest, ARefreshWithNewValuesReportsNoChange)
{
    void *form = NewForm(ControlKindPanel);
    void *edit = Add(form, Root(form), ControlKindEdit);
    void *memo = Add(form, Root(form), ControlKindMemo);
    void *check = Add(form, Root(form), ControlKindCheckBox);
    void *spin = Add(form, Root(form), ControlKindSpinEdit);
    void *combo = Add(form, Root(form), ControlKindComboBox);
    const std::vector<void *> inputs = {edit, memo, check, spin, combo};
    // Without an interval, a change reported by mistake would be counted at once.
    for (void *handle : inputs)
        Write<TCMControlInput>(handle, [](TCMControlInput &v) { v.setChangeInterval(0); });
    auto frame = NewFrame(form);

    Write<TCMControlEdit>(edit, [](TCMControlEdit &v) { v.setText("new"); });
    Write<TCMControlMemo>(memo, [](TCMControlMemo &v) { v.setText("new\nlines"); });
    Write<TCMControlCheckBox>(check, [](TCMControlCheckBox &v) { v.setChecked(true); });
    Write<TCMControlSpinEdit>(spin, [](TCMControlSpinEdit &v) {
        v.setMaxVal(100);
        v.setVal(9);
    });
    Write<TCMControlComboBox>(combo, [](TCMControlComboBox &v) { v.setStringValue("Other"); });
    // Refreshing the root container is enough to reach the inputs inside it.
    frame->refreshControl(Root(form), frame->RootContainer(), true, false);
    // Sends out whatever is still held back, so a count of zero also rules out changes that were
    // merely waiting.
    frame->postPendingChanges();
    for (void *handle : inputs)
        EXPECT_EQ(Changes(form, handle), 0);
    // Shows that the refresh did reach the widgets; otherwise the zero counts would prove nothing.
    EXPECT_EQ(ControlOf<TControlSpinEdit>(*frame, spin)->value(), 9);
    EXPECT_TRUE(ControlOf<TControlCheckBox>(*frame, check)->isChecked());
    // A following Enter in the spin edit has nothing to commit.
    QTest::keyClick(ControlOf<TControlSpinEdit>(*frame, spin), Qt::Key_Return);
    EXPECT_EQ(Changes(form, spin), 0);
}

} // namespace
