// The value popup's suggestion list and value type: the core library's
// reading of a typed value as a value type, the type the popup preselects
// while the user types, the search box and the extra filter over the
// suggestions, and the list's menu and Space key.
#include "BaseForm.h"
#include "FilterTestSupport.h"
#include "FilterValuePopupEditForm.h"
#include "ImageCollections.h"
#include "SearchBoxImages.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace filtertest {
namespace {

using namespace nestedlists;

// One typed text with the system it is typed for; the same text can have different types on
// different systems.
struct GuessCase {
    const char *value;
    TCCConnType conn;
    qint32 expected;
};

class ValueTypeGuessTest : public FilterTest {};

// Blank text has no type, and spaces around a number do not matter. A date needs a real month and
// hour, so month 13 or hour 25 makes it a string. Twenty-four hex digits are an object id on
// MongoDB alone, and 23 are a string even there. A comma list takes the type its parts share: "1,
// 2, 3" is a number, while "1, abc" and the gap in "1,,2" give a string. Quotes also make a
// string, as in '12'.
TEST_F(ValueTypeGuessTest, TypedValuesAreReadAsTheirSystemsValueTypes)
{
    const GuessCase cases[] = {
        {"", ccMONGODB, fvtUndefined},
        {"   ", ccSQLITE, fvtUndefined},
        {"42", ccSQLITE, fvtNumber},
        {" -3.5e2 ", ccPGSQL, fvtNumber},
        {".5", ccMYSQL, fvtNumber},
        {"2024-05-01", ccMONGODB, fvtDate},
        {"2024-05-01 10:20:30.5", ccMARIADB, fvtDate},
        {"2024-05-01T10:20:30Z", ccMONGODB, fvtDate},
        {"2024-13-01", ccSQLITE, fvtString},
        {"2024-05-01 25:00:00", ccSQLITE, fvtString},
        {"5f1d7a3b9c8e4a2b1c0d9e8f", ccMONGODB, fvtOID},
        {"5f1d7a3b9c8e4a2b1c0d9e8f", ccPGSQL, fvtString},
        {"5f1d7a3b9c8e4a2b1c0d9e8", ccMONGODB, fvtString},
        {"1, 2, 3", ccMONGODB, fvtNumber},
        {"2024-01-01, 2024-02-01", ccPGSQL, fvtDate},
        {"1, abc", ccSQLITE, fvtString},
        {"'12'", ccSQLITE, fvtString},
        {"'a,b', 'c'", ccMONGODB, fvtString},
        {"1,,2", ccSQLITE, fvtString},
        {"12abc", ccSQLITE, fvtString},
    };
    // EXPECT lets the remaining rows run after a failure, and the streamed text names the row that
    // failed.
    for (const GuessCase &c : cases)
        EXPECT_EQ(facade.guessFieldValueType(QString::fromUtf8(c.value), c.conn), c.expected)
            << '"' << c.value << "\" on " << int(c.conn);
}

class ValuePickerTest : public FilterTest {
protected:
    void SetUp() override
    {
        // The base comes first, so the form is built with the core context already in place.
        FilterTest::SetUp();
        form = new TFilterValuePopupEditForm(&owner);
    }
    void TearDown() override
    {
        // The form goes before the base fixture clears CoreFacade and destroys the context.
        delete form;
        FilterTest::TearDown();
    }
    // A popup for a MongoDB condition with the four value types to choose.
    void PrepareMongo(const QString &value, bool autoGuess)
    {
        // The connection type and the guessing flag are set before PrepareShow, which sets up the
        // popup from the form's state and its arguments.
        form->ConnType = ccMONGODB;
        form->AutoGuessValueType = autoGuess;
        // Pairs each caption with its type number; the tests later look up an entry by that number
        // and not by its caption.
        TFilterStringList types;
        types.AddObject(QStringLiteral("String"), fvtString);
        types.AddObject(QStringLiteral("Number"), fvtNumber);
        types.AddObject(QStringLiteral("Date"), fvtDate);
        types.AddObject(QStringLiteral("ObjectId"), fvtOID);
        // String is the type the popup starts with, so any other selected type in a test comes
        // from a guess or a choice.
        form->PrepareShow(QStringLiteral("qty"), value, false, &types, fvtString);
    }
    // A popup whose suggestion list holds samples, several values allowed
    // or not.
    void PrepareSamples(const QStringList &samples, bool multiple)
    {
        form->AllowMultipleSelection = multiple;
        // The handler yields no list. The samples are handed over directly by FillValuePicker
        // below, so the tests need not wait for loading.
        form->ObtainSampleValueListEvent = [](const QString &) { return nullptr; };
        form->PrepareShow(QStringLiteral("name"), QString(), false, nullptr, fvtString);
        form->FillValuePicker(new QStringList(samples));
    }
    // Reads the hidden flag of the items, not the visibility of the widget, so it also works while
    // the form has never been shown. The names come back in list order.
    QStringList Visible() const
    {
        QStringList names;
        for (int i = 0; i < form->vtValuePicker->topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = form->vtValuePicker->topLevelItem(i);
            if (!node->isHidden())
                names.append(node->text(0));
        }
        return names;
    }
    QTreeWidgetItem *Node(int index) const { return form->vtValuePicker->topLevelItem(index); }
    // Replaces the whole text in one step, so the form sees the finished value and no half-typed
    // ones.
    void Type(const QString &text) { form->meValue->setPlainText(text); }
    // sendEvent delivers the key directly and returns after it is handled, so neither focus nor a
    // visible window is needed.
    void PressSpace()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(form->vtValuePicker, &press);
    }

    TBaseForm owner;
    TFilterValuePopupEditForm *form = nullptr;
};

// The steps share one form, so each starts from the type the step before left. That is why the
// blank value at the end expects String: it keeps what "abc" selected.
TEST_F(ValuePickerTest, TypingPreselectsTheGuessedTypeUntilTheUserChoosesOne)
{
    PrepareMongo(QString(), true);
    // isHidden is used because the form is never shown here; isVisible would be false for its
    // children whatever their own state.
    ASSERT_FALSE(form->cbValueType->isHidden());
    const struct {
        const char *typed;
        int type;
        bool dateButton;
    } steps[] = {
        {"42", fvtNumber, false},
        {"2024-05-01", fvtDate, true},
        {"5f1d7a3b9c8e4a2b1c0d9e8f", fvtOID, false},
        {"abc", fvtString, false},
        {"", fvtString, false}, // a blank value has no type: the choice stays
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed);
        Type(QString::fromUtf8(step.typed));
        EXPECT_EQ(form->SelectedValueType(), step.type);
        // The button that opens the calendar belongs to the date type and disappears again when
        // the next value is read as something else.
        EXPECT_EQ(form->btDateTimePickerSwitchButton->isHidden(), !step.dateButton);
        // The form's own preselection must not count as a choice by the user, or guessing would
        // end after the first step.
        EXPECT_TRUE(form->AutoGuessValueType);
    }
    // The user's own choice ends the guessing.
    form->cbValueType->setCurrentIndex(form->cbValueType->findData(QVariant::fromValue(qint64(fvtNumber))));
    // Changing the combo box from outside the form does count as a choice, unlike the
    // preselections in the loop.
    EXPECT_FALSE(form->AutoGuessValueType);
    Type(QStringLiteral("abc"));
    // The guess for "abc" would be String, so a type that stays Number shows that guessing has
    // stopped.
    EXPECT_EQ(form->SelectedValueType(), fvtNumber);
}

TEST_F(ValuePickerTest, NoGuessWithoutAutomaticGuessingOrWithoutTheChooser)
{
    // The chooser is there, but guessing is off, so "42" must not move the type from String to
    // Number.
    PrepareMongo(QStringLiteral("x"), false);
    Type(QStringLiteral("42"));
    EXPECT_EQ(form->SelectedValueType(), fvtString);

    // Other systems show no chooser: their value type is always a string.
    delete form;
    // Stored in the fixture's pointer again, so that TearDown deletes the replacement.
    form = new TFilterValuePopupEditForm(&owner);
    form->ConnType = ccSQLITE;
    // Guessing is switched on and the text below is a date, so the missing chooser alone keeps the
    // type a string.
    form->AutoGuessValueType = true;
    form->PrepareShow(QStringLiteral("qty"), QString(), false, nullptr, fvtString);
    Type(QStringLiteral("2024-05-01"));
    EXPECT_TRUE(form->cbValueType->isHidden());
    EXPECT_EQ(form->SelectedValueType(), fvtString);
}

// A suggestion shows when it passes both the search text and the extra filter. The checks run in
// sequence on one popup, each with the search text and check state left by the one before.
TEST_F(ValuePickerTest, SearchBoxAndExtraFilterTogetherDecideWhichSuggestionsShow)
{
    PrepareSamples({QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("{{Fruit}}"),
                    QStringLiteral("Pineapple")},
                   true);
    ASSERT_FALSE(form->edValuePickerFilter->isHidden());
    EXPECT_EQ(form->edValuePickerFilter->placeholderText(), QStringLiteral("Search"));
    // The check box stays hidden until a custom filter is set up.
    EXPECT_TRUE(form->ckCustomValueFilter->isHidden());

    // The search finds a part of the name and ignores case: "aPPl" matches the start of Apple and
    // the end of Pineapple.
    form->edValuePickerFilter->setText(QStringLiteral("aPPl"));
    EXPECT_EQ(Visible(), (QStringList{QStringLiteral("Apple"), QStringLiteral("Pineapple")}));

    // Checked, the extra filter keeps only the braced names.
    QObject *clickedBy = nullptr;
    // The predicate gets the state of the check box and one suggestion, and returns true to keep
    // the suggestion. The last callback receives the object that was clicked.
    form->setupCustomValueFilter(
        QStringLiteral("Show Parameters Only"), true,
        [](bool checked, const QString &value) { return !checked || value.startsWith(QLatin1String("{{")); },
        [&clickedBy](QObject *sender) { clickedBy = sender; });
    EXPECT_FALSE(form->ckCustomValueFilter->isHidden());
    EXPECT_EQ(form->ckCustomValueFilter->text(), QStringLiteral("Show Parameters Only"));
    // The search text is still "aPPl": Apple and Pineapple lack the braces, and {{Fruit}} does not
    // match the search, so nothing is left.
    EXPECT_TRUE(Visible().isEmpty());
    form->edValuePickerFilter->clear();
    EXPECT_EQ(Visible(), QStringList{QStringLiteral("{{Fruit}}")});

    // The box started checked, so this click unchecks it and the predicate lets everything
    // through; with the search box empty, all four names return.
    form->ckCustomValueFilter->click();
    EXPECT_EQ(clickedBy, form->ckCustomValueFilter);
    EXPECT_EQ(Visible().size(), 4);

    // "Select All" checks only what the filters leave in sight.
    form->edValuePickerFilter->setText(QStringLiteral("an"));
    // "an" occurs in banana alone, so the three hidden names must stay unchecked.
    form->SelectAllValuePickerNodes(true);
    EXPECT_EQ(form->CheckedValuesText(), QStringLiteral("banana"));
    // Checking a suggestion also writes it into the value text, so both must agree.
    EXPECT_EQ(form->meValue->toPlainText(), QStringLiteral("banana"));
}

// The search box over the suggestions is a search box like every other:
// the search picture at its left, marked while it holds text, and the clear
// button's pictures under the hint "Clear".
TEST_F(ValuePickerTest, TheSuggestionsSearchBoxShowsTheSearchAndClearPictures)
{
    PrepareSamples({QStringLiteral("Apple"), QStringLiteral("banana")}, true);
    // The form has to be on screen here: the visibility and position of the buttons are checked,
    // and real mouse and key events are sent to them.
    form->show();
    QLineEdit *box = form->edValuePickerFilter;
    ASSERT_TRUE(box->isVisible());
    // QIcon has no comparison, so pictures are compared as images rendered at the same size of 16
    // pixels.
    const auto picture = [](int index) { return CollectionIcon(ImageCollection16x16(), index).pixmap(16).toImage(); };
    // An action in a line edit is linked to more than the button that draws it, so the links are
    // searched for the tool button. Null means that the action has no button.
    const auto buttonOf = [](QAction *action) -> QToolButton * {
        for (QObject *object : action->associatedObjects())
            if (auto *button = qobject_cast<QToolButton *>(object))
                return button;
        return nullptr;
    };
    QAction *image = box->findChild<QAction *>(QStringLiteral("SearchBoxImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isEnabled()) << "a picture is no command";
    QToolButton *imageButton = buttonOf(image);
    ASSERT_NE(imageButton, nullptr);
    EXPECT_TRUE(imageButton->isVisible());
    // The middle of the button lies in the left half of the box, which puts the picture in front
    // of the text.
    EXPECT_LT(imageButton->geometry().center().x(), box->width() / 2);
    EXPECT_EQ(imageButton->icon().pixmap(16).toImage(), picture(SearchBoxImageIndex));

    // Real key events run the same path as a user's typing; the suggestions and the picture must
    // both follow.
    QTest::keyClicks(box, QStringLiteral("ban"));
    EXPECT_EQ(Visible(), QStringList{QStringLiteral("banana")});
    EXPECT_EQ(imageButton->icon().pixmap(16).toImage(), picture(SearchBoxEditedImageIndex));
    // This is the object name Qt itself gives to the built-in clear action of a line edit; the
    // action has no public accessor.
    QAction *clear = box->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear"));
    QToolButton *clearButton = buttonOf(clear);
    ASSERT_NE(clearButton, nullptr);
    EXPECT_EQ(clearButton->icon().pixmap(16).toImage(), picture(SearchBoxClearImageIndex));
    // Clicking the button must undo both effects of typing: the two suggestions come back and the
    // picture returns to the unmarked one.
    QTest::mouseClick(clearButton, Qt::LeftButton);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(Visible().size(), 2);
    EXPECT_EQ(imageButton->icon().pixmap(16).toImage(), picture(SearchBoxImageIndex));
}

// The commands work on the selected rows, while the value text is made of the checked ones;
// selection and check marks are separate states, and the test moves them independently.
TEST_F(ValuePickerTest, MenuCommandsAndSpaceCheckTheSelectedSuggestions)
{
    PrepareSamples({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, true);
    EXPECT_EQ(form->vtValuePicker->contextMenuPolicy(), Qt::CustomContextMenu);
    // The tests below address commands by position: 0 and 1 act on the selection, 2 separates, 3
    // and 4 act on the whole list.
    const QList<QAction *> commands = form->PopupValuePicker->actions();
    ASSERT_EQ(commands.size(), 5);
    EXPECT_TRUE(commands.at(2)->isSeparator());
    EXPECT_EQ(commands.at(3)->text(), QStringLiteral("Select All"));
    EXPECT_EQ(commands.at(4)->text(), QStringLiteral("Unselect All"));

    const struct {
        QList<int> selected;
        const char *select;
        const char *unselect;
    } captions[] = {
        {{}, "Select Item", "Unselect Item"},
        {{1}, "Select Item", "Unselect Item"},
        {{0, 2}, "Select 2 Items", "Unselect 2 Items"},
    };
    for (const auto &c : captions) {
        form->vtValuePicker->clearSelection();
        for (int index : c.selected)
            Node(index)->setSelected(true);
        // The captions depend on how many rows are selected, so they are refreshed after the
        // selection changes. None and one share the singular text; a count appears from two on.
        form->UpdateValuePickerMenuCaptions();
        EXPECT_EQ(commands.at(0)->text(), QString::fromLatin1(c.select));
        EXPECT_EQ(commands.at(1)->text(), QString::fromLatin1(c.unselect));
    }

    // With a and c selected: "Select" checks both, Space unchecks them
    // again since the first is checked, "Unselect All" clears all.
    commands.at(0)->trigger();
    // The selection is the one left by the last row of the captions table, items 0 and 2.
    EXPECT_EQ(form->meValue->toPlainText(), QStringLiteral("a, c"));
    // Item 1 is checked without being selected. The text follows list order and not the order of
    // checking, which gives "a, b, c".
    Node(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(form->meValue->toPlainText(), QStringLiteral("a, b, c"));
    PressSpace();
    // Space acts on the selected rows, so b, checked but not selected, keeps its mark.
    EXPECT_EQ(form->meValue->toPlainText(), QStringLiteral("b"));
    commands.at(4)->trigger();
    EXPECT_EQ(form->meValue->toPlainText(), QString());
    // Nothing selected: "Select" does nothing.
    form->vtValuePicker->clearSelection();
    commands.at(0)->trigger();
    EXPECT_EQ(form->CheckedValuesText(), QString());
}

TEST_F(ValuePickerTest, SpaceInSingleSelectionKeepsOnlyTheValueJustChecked)
{
    PrepareSamples({QStringLiteral("a"), QStringLiteral("b")}, false);
    // With single selection the list offers no menu of its own, since selecting several values
    // makes no sense there.
    EXPECT_NE(form->vtValuePicker->contextMenuPolicy(), Qt::CustomContextMenu);
    Node(0)->setCheckState(0, Qt::Checked);
    // Making b the current item moves the target of Space, while the check mark is still on a.
    form->vtValuePicker->setCurrentItem(Node(1));
    PressSpace();
    EXPECT_EQ(Node(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Node(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(form->meValue->toPlainText(), QStringLiteral("b"));
    // A second Space on the same item takes its mark away again, so a single selection can also
    // end up empty.
    PressSpace();
    EXPECT_EQ(form->CheckedValuesText(), QString());
}

} // namespace
} // namespace filtertest
