// The value popup of a filter condition: what the list stores from a
// confirmed value (criterion switching between single and list form,
// refusal of an invalid value), the popup opened from a row handing back
// what the user typed or picked, and the popup sizes the list remembers.
#include "BaseForm.h"
#include "FilterNestedListRow.h"
#include "FilterTestSupport.h"
#include "FilterValuePopupEditForm.h"
#include "MessageDialog.h"
#include "ZelmoraThreadCenter.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

namespace filtertest {
namespace {

using namespace nestedlists;

constexpr qint32 GreaterThan = 3;
constexpr qint32 NotEqual = 2;
constexpr qint32 NotIs = 9;

// Hosts a real filter list in a window and replaces what would need a user or a database: message
// boxes are answered by a hook, and validation by a handler that logs its calls.
class ValuePopupTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        // A real message box would block the test, so the hook notes its text and answers OK at
        // once.
        zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            messages.append(text);
            return int(zplatform::mrOk);
        });
        host.resize(700, 400);
        list = new TFilterNestedList(&host);
        list->resize(700, 400);
        // The handler reads the flag when it is called, so a test can make validation fail by
        // clearing "valid" beforehand. The log also shows whether the value was checked as a list.
        list->ValidateValueEvent = [this](const QString &field, const QString &value, bool isList) {
            validated.append(QStringLiteral("%1=%2 list%3").arg(field, value).arg(int(isList)));
            return valid;
        };
    }

    void TearDown() override
    {
        // The list goes while the core context still exists. The hook is removed next because it
        // refers to this fixture, which ends with the test.
        delete list;
        zplatform::SetMessageDialogHook({});
        FilterTest::TearDown();
    }

    // Builds a core list with a single condition, lets the nested list read it and returns its
    // only row.
    TFilterNestedListRow *Load(const Spec &spec)
    {
        list->CMFiltersHandle = NewFilterList({spec});
        list->LoadListData();
        return static_cast<TFilterNestedListRow *>(list->DisplayRows().at(0));
    }
    TFilterNestedListDataNode *Node(TFilterNestedListRow *row) const
    {
        return static_cast<TFilterNestedListDataNode *>(row->DataNode());
    }

    // Opens the row's popup modally and runs Act on it once it shows (and,
    // while Ready says no, keeps waiting for it to be ready).
    void OpenAndAct(TFilterNestedListRow *row, int editValueType,
                    const std::function<void(TFilterValuePopupEditForm *)> &Act,
                    const std::function<bool(TFilterValuePopupEditForm *)> &Ready = {})
    {
        auto elapsed = std::make_shared<QElapsedTimer>();
        elapsed->start();
        // The function reschedules itself, so it is held by a shared pointer that the timers can
        // use after a round has returned.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, Act, Ready, poll, elapsed] {
            // Forms from an earlier opening may still be children of the host; children are listed
            // in order of creation, so the last one is the newest.
            const auto forms = host.findChildren<TFilterValuePopupEditForm *>();
            TFilterValuePopupEditForm *form = forms.isEmpty() ? nullptr : forms.last();
            // Waits while there is no visible form. Ready can hold things up for at most 5
            // seconds; after that Act runs anyway, so that its checks fail and the test does not
            // hang on missing suggestions.
            if (!form || !form->isVisible() || (Ready && !Ready(form) && elapsed->elapsed() < 5000)) {
                QTimer::singleShot(10, *poll);
                return;
            }
            opened = form;
            Act(form);
            // A popup still open after Act was refused or never confirmed. It is noted and then
            // closed, because PopupValueEdit returns only when the popup does.
            if (form->isVisible()) {
                stayedOpen = true;
                form->close();
            }
        };
        // The timer must be set before the popup opens, since PopupValueEdit blocks; the polling
        // then runs inside the popup's own event loop.
        QTimer::singleShot(0, *poll);
        list->PopupValueEdit(row, editValueType, QPoint(100, 100));
    }

    static void PressEnter(QWidget *target)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
    }

    TBaseForm host;
    TFilterNestedList *list = nullptr;
    // The answer the validation handler gives; true unless a test clears it.
    bool valid = true;
    QStringList validated;
    QStringList messages;
    QPointer<TFilterValuePopupEditForm> opened;
    bool stayedOpen = false;
};

// The first members describe the stored condition and what the popup hands back, the later ones
// the state expected afterwards.
struct ApplyCase {
    const char *name;
    qint32 criteria;
    // Says how the value came about: typed text, one picked value or several picked values.
    // Together with the old criterion it decides the new one.
    int content;
    int editValueType;
    bool valid;
    // Expected afterwards.
    bool closes;
    qint32 criteriaAfter;
    const char *value1After;
    const char *value2After;
    // Whether the validation is expected to be told that the value is a list.
    bool listFlag;
};

// The parameter interface is added to the existing fixture, so the cases run with its list, hook
// and validator.
class ApplyPopupValue : public ValuePopupTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyPopupValue, StoresConvertsOrRefuses)
{
    const ApplyCase &c = GetParam();
    // Both values start with recognisable texts, so a value that should not be touched shows up as
    // "old1" or "old2".
    Spec spec = Cond(QStringLiteral("unit_price"), c.criteria, QStringLiteral("old1"), DatasetFieldTypeInt);
    spec.Value2 = QStringLiteral("old2");
    TFilterNestedListRow *row = Load(spec);
    valid = c.valid;

    const bool closes = list->ApplyPopupValue(0, c.editValueType, QStringLiteral("100"), fvtNumber, c.content);

    TFilterNestedListDataNode *node = Node(row);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(node->FilterCriteria, c.criteriaAfter);
    EXPECT_EQ(node->Value1, QString::fromLatin1(c.value1After));
    EXPECT_EQ(node->Value2, QString::fromLatin1(c.value2After));
    // The value is validated exactly once, whether it is then stored or refused.
    EXPECT_EQ(validated, QStringList{QStringLiteral("unit_price=100 list%1").arg(int(c.listFlag))});
    EXPECT_EQ(list->NestedListChanged(), c.valid);
    // The type starts as String, the default of Spec. A refused value must leave the type alone as
    // well as the text.
    EXPECT_EQ(node->FilterValueType, c.valid ? fvtNumber : fvtString);
    EXPECT_EQ(messages, c.valid ? QStringList() : QStringList{QStringLiteral("Value format is invalid")});
}

// Several picked values turn Equal and Is into InList, and NotEqual and NotIs into NotInList; one
// picked value turns the list forms back into Equal and NotEqual, so Is does not return. Typed
// text never switches the criterion, and GreaterThan has no list form to switch to. Validation
// sees a list when several values were picked or when the old criterion was a list, even if the
// new one is Equal. In the refused case the criterion stays Equal too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyPopupValue,
    ::testing::Values(
        ApplyCase{"TypedValue", GreaterThan, fvcCustomized, EditValueTypeValue1, true, true, GreaterThan, "100", "old2",
                  false},
        ApplyCase{"SecondValueOnly", GreaterThan, fvcCustomized, EditValueTypeValue2, true, true, GreaterThan, "old1",
                  "100", false},
        ApplyCase{"EqualWithListBecomesInList", FilterCriteria::Equal, fvcList, EditValueTypeValue1, true, true,
                  FilterCriteria::InList, "100", "old2", true},
        ApplyCase{"IsWithListBecomesInList", FilterCriteria::Is, fvcList, EditValueTypeValue1, true, true,
                  FilterCriteria::InList, "100", "old2", true},
        ApplyCase{"NotEqualWithListBecomesNotInList", NotEqual, fvcList, EditValueTypeValue1, true, true,
                  FilterCriteria::NotInList, "100", "old2", true},
        ApplyCase{"NotIsWithListBecomesNotInList", NotIs, fvcList, EditValueTypeValue1, true, true,
                  FilterCriteria::NotInList, "100", "old2", true},
        ApplyCase{"InListWithOneValueBecomesEqual", FilterCriteria::InList, fvcSingle, EditValueTypeValue1, true,
                  true, FilterCriteria::Equal, "100", "old2", true},
        ApplyCase{"NotInListWithOneValueBecomesNotEqual", FilterCriteria::NotInList, fvcSingle, EditValueTypeValue1,
                  true, true, NotEqual, "100", "old2", true},
        ApplyCase{"InListWithTypedValueStays", FilterCriteria::InList, fvcCustomized, EditValueTypeValue1, true, true,
                  FilterCriteria::InList, "100", "old2", true},
        ApplyCase{"GreaterThanWithListStays", GreaterThan, fvcList, EditValueTypeValue1, true, true, GreaterThan, "100",
                  "old2", true},
        ApplyCase{"InvalidValueRefused", FilterCriteria::Equal, fvcList, EditValueTypeValue1, false, false,
                  FilterCriteria::Equal, "old1", "old2", true}),
    [](const ::testing::TestParamInfo<ApplyCase> &info) { return std::string(info.param.name); });

TEST_F(ValuePopupTest, ARowIndexThatNamesNoRowClosesWithoutChanges)
{
    TFilterNestedListRow *row = Load(Cond(QStringLiteral("unit_price"), GreaterThan, QStringLiteral("5")));
    // One row exists, so index 7 names none. The call returns true because a popup without a row
    // has nothing to wait for and may close.
    EXPECT_TRUE(list->ApplyPopupValue(7, EditValueTypeValue1, QStringLiteral("100"), fvtString, fvcCustomized));
    EXPECT_EQ(Node(row)->Value1, QStringLiteral("5"));
    EXPECT_FALSE(list->NestedListChanged());
    // Without a row there is no field to convert for, so the text comes back as it was given.
    EXPECT_EQ(list->ConvertRowValueToRawValue(7, QStringLiteral("1,5")), QStringLiteral("1,5"));
}

TEST_F(ValuePopupTest, TypedValueConfirmedWithEnterIsStoredAndTheSizeRemembered)
{
    TFilterNestedListRow *row = Load(Cond(QStringLiteral("unit_price"), GreaterThan, {}, DatasetFieldTypeInt));
    OpenAndAct(row, EditValueTypeValue1, [](TFilterValuePopupEditForm *form) {
        // The integer field makes the popup a number editor.
        EXPECT_EQ(form->EditType, fetNumber);
        // This list has no handler for sample values, so the popup opens without the suggestion
        // list; that decides which of the two remembered sizes is used.
        EXPECT_TRUE(form->vtValuePicker->isHidden());
        // The new size is set before Enter, because the list takes it over when the popup closes.
        form->resize(450, 260);
        form->meValue->setPlainText(QStringLiteral("100"));
        PressEnter(form->meValue);
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(Node(row)->Value1, QStringLiteral("100"));
    EXPECT_TRUE(list->NestedListChanged());
    EXPECT_EQ(list->ValueFormSize, QSize(450, 260));
    // The size for popups with suggestions is kept separately and must not change here.
    EXPECT_EQ(list->ValueFormWithValuePickerSize, QSize(0, 0));

    // The next opening comes back at the size the user left.
    row = static_cast<TFilterNestedListRow *>(list->DisplayRows().at(0));
    QSize reopened;
    // Act just reads the size and confirms nothing, so OpenAndAct closes the popup itself.
    OpenAndAct(row, EditValueTypeValue1, [&reopened](TFilterValuePopupEditForm *form) { reopened = form->size(); });
    EXPECT_EQ(reopened, QSize(450, 260));
}

TEST_F(ValuePopupTest, AnInvalidValueKeepsThePopupOpenAndTheNodeUnchanged)
{
    TFilterNestedListRow *row = Load(Cond(QStringLiteral("unit_price"), GreaterThan, QStringLiteral("5")));
    valid = false;
    OpenAndAct(row, EditValueTypeValue1, [](TFilterValuePopupEditForm *form) {
        form->meValue->setPlainText(QStringLiteral("abc"));
        form->ClickOK();
    });
    // The popup was still open after OK was clicked, which lets the user correct the text;
    // OpenAndAct then closed it to end the modal call.
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Value format is invalid")});
    EXPECT_EQ(Node(row)->Value1, QStringLiteral("5"));
    EXPECT_FALSE(list->NestedListChanged());
}

// The guess flag depends on the value stored when the popup opens: an empty value leaves the type
// open, a filled one already has its type.
TEST_F(ValuePopupTest, MongoDBAlwaysEditsTextAndGuessesOnlyForAnEmptyValue)
{
    list->ConnType = ccMONGODB;
    TFilterNestedListRow *row = Load(Cond(QStringLiteral("qty"), GreaterThan, {}, DatasetFieldTypeInt));
    // Starts with the opposite of the expected result, so the test also fails if Act never runs.
    bool guessEmpty = false;
    OpenAndAct(row, EditValueTypeValue1, [&guessEmpty](TFilterValuePopupEditForm *form) {
        // The field is an integer one, which gives a number editor on other systems; on MongoDB
        // the type belongs to the value, so the editor is plain text.
        EXPECT_EQ(form->EditType, fetText);
        guessEmpty = form->AutoGuessValueType;
    });
    EXPECT_TRUE(guessEmpty);
    // Written straight into the node, without reloading, because the next opening reads the value
    // from there.
    Node(row)->Value1 = QStringLiteral("3");
    bool guessFilled = true;
    OpenAndAct(row, EditValueTypeValue1,
               [&guessFilled](TFilterValuePopupEditForm *form) { guessFilled = form->AutoGuessValueType; });
    EXPECT_FALSE(guessFilled);
}

// Adds sample values that are fetched on a worker thread. A thread center of its own replaces the
// global one, so the fixture can wait for exactly the threads its tests started.
class SuggestedValuesTest : public ValuePopupTest {
protected:
    void SetUp() override
    {
        ValuePopupTest::SetUp();
        saved = ThreadCenter;
        ThreadCenter = &threads;
        // Runs on the worker thread and notes that fact and the field asked for. The third sample
        // contains a comma, to test the quoting of list values.
        list->ObtainSampleValueListEvent = [this](const QString &field) {
            offMainThread = QThread::currentThread() != qApp->thread();
            askedField = field;
            return new QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("a,b")};
        };
    }
    void TearDown() override
    {
        // The waiting comes first, because the handler writes into this fixture and must have
        // finished before the list and the members go.
        threads.WaitThreadsTerminate();
        ThreadCenter = saved;
        ValuePopupTest::TearDown();
    }
    // All three samples have arrived. Acting earlier would reach for items that do not exist yet.
    static bool Loaded(TFilterValuePopupEditForm *form) { return form->vtValuePicker->topLevelItemCount() == 3; }

    TZelmoraThreadCenter threads;
    TZelmoraThreadCenter *saved = nullptr;
    bool offMainThread = false;
    QString askedField;
};

TEST_F(SuggestedValuesTest, PickedValuesTurnEqualIntoInListAndOneValueBack)
{
    TFilterNestedListRow *row = Load(Cond(QStringLiteral("qty"), FilterCriteria::Equal, {}, DatasetFieldTypeInt));
    OpenAndAct(
        row, EditValueTypeValue1,
        [](TFilterValuePopupEditForm *form) {
            form->resize(420, 380);
            form->vtValuePicker->topLevelItem(0)->setCheckState(0, Qt::Checked);
            form->vtValuePicker->topLevelItem(2)->setCheckState(0, Qt::Checked);
            // The comma separates list values, so the sample a,b is quoted to stay one value; 10
            // needs no quotes.
            EXPECT_EQ(form->meValue->toPlainText(), QStringLiteral("10, 'a,b'"));
            form->ClickOK();
        },
        Loaded);
    EXPECT_TRUE(offMainThread);
    EXPECT_EQ(askedField, QStringLiteral("qty"));
    EXPECT_FALSE(stayedOpen);
    // Two checked values count as a list, so the condition changes from Equal to InList.
    EXPECT_EQ(Node(row)->FilterCriteria, FilterCriteria::InList);
    EXPECT_EQ(Node(row)->Value1, QStringLiteral("10, 'a,b'"));
    // The suggestions were showing, so the size goes to the setting for popups with a picker and
    // the plain one stays empty.
    EXPECT_EQ(list->ValueFormWithValuePickerSize, QSize(420, 380));
    EXPECT_EQ(list->ValueFormSize, QSize(0, 0));

    // Reopened: the stored values come back checked; keeping one of them
    // turns the condition back into a single comparison.
    row = static_cast<TFilterNestedListRow *>(list->DisplayRows().at(0));
    QSize reopened;
    OpenAndAct(
        row, EditValueTypeValue1,
        [&reopened](TFilterValuePopupEditForm *form) {
            reopened = form->size();
            // The stored text is taken apart again with its quotes respected: "10, 'a,b'" gives
            // the two values 10 and a,b, which match items 0 and 2.
            EXPECT_EQ(form->vtValuePicker->topLevelItem(0)->checkState(0), Qt::Checked);
            EXPECT_EQ(form->vtValuePicker->topLevelItem(2)->checkState(0), Qt::Checked);
            form->vtValuePicker->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
            form->ClickOK();
        },
        Loaded);
    EXPECT_EQ(reopened, QSize(420, 380));
    // One value is left, so InList turns back into Equal and the text is just 10.
    EXPECT_EQ(Node(row)->FilterCriteria, FilterCriteria::Equal);
    EXPECT_EQ(Node(row)->Value1, QStringLiteral("10"));
}

TEST_F(SuggestedValuesTest, TheListsExtraFilterReachesThePopup)
{
    list->ValuePickerCustomValueFilterName = QStringLiteral("Only Tens");
    list->ValuePickerCustomValueFilterDefaultChecked = true;
    // Returns true for the values to keep: unchecked keeps all, checked keeps 10 alone.
    list->ValuePickerCustomValueFilterEvent = [](bool checked, const QString &value) {
        return !checked || value == QLatin1String("10");
    };
    QCheckBox *adjusted = nullptr;
    // The list passes the popup's check box to this handler, so that its user can adjust it; the
    // pointer is kept for comparison with the box the popup really shows.
    list->ValuePickerCustomValueFilterCustomSetupEvent = [&adjusted](QWidget *, QCheckBox *box) { adjusted = box; };
    TFilterNestedListRow *row = Load(Cond(QStringLiteral("qty"), FilterCriteria::Equal, {}, DatasetFieldTypeInt));
    QStringList shown;
    QString caption;
    bool checked = false;
    QCheckBox *box = nullptr;
    OpenAndAct(
        row, EditValueTypeValue1,
        [&](TFilterValuePopupEditForm *form) {
            box = form->ckCustomValueFilter;
            caption = box->text();
            checked = box->isChecked() && !box->isHidden();
            for (int i = 0; i < form->vtValuePicker->topLevelItemCount(); ++i)
                if (!form->vtValuePicker->topLevelItem(i)->isHidden())
                    shown.append(form->vtValuePicker->topLevelItem(i)->text(0));
        },
        Loaded);
    EXPECT_EQ(caption, QStringLiteral("Only Tens"));
    EXPECT_TRUE(checked);
    // The popup may be gone by now, so the two pointers are just compared and not followed.
    EXPECT_EQ(adjusted, box);
    // The box starts checked, so 20 and a,b are hidden as soon as the samples arrive.
    EXPECT_EQ(shown, QStringList{QStringLiteral("10")});
}

TEST_F(SuggestedValuesTest, ACustomExpressionGetsNoSuggestions)
{
    // The condition holds a whole expression and no field, so there is nothing to suggest values
    // for.
    TFilterNestedListRow *row = Load(Cond({}, FilterCriteria::CustomExpression, QStringLiteral("a > 1")));
    bool picker = true;
    // No Ready function is passed, because no samples will come and waiting for them would use up
    // the full time limit.
    OpenAndAct(row, EditValueTypeValue1, [&picker](TFilterValuePopupEditForm *form) {
        picker = form->ShouldShowValuePicker() || !form->vtValuePicker->isHidden();
    });
    EXPECT_FALSE(picker);
    EXPECT_TRUE(askedField.isEmpty());
}

// The text goes in as stored, "confirmed" is what OK should hand back, and the two flags say which
// of calendar and clock appear.
struct PickerCase {
    const char *name;
    TCCConnType conn;
    TFilterPopupEditType editType;
    const char *text;
    const char *confirmed;
    bool calendar;
    bool clock;
};

// Works on the popup alone, without a filter list or a core context.
class DateTimePicker : public ::testing::TestWithParam<PickerCase> {};

// The picker takes the typed text apart and hands back the value in the
// form of the field's kind; the milliseconds are written for date and time
// kinds only when there are some, and always for MongoDB dates.
TEST_P(DateTimePicker, SwitchingAndConfirmingGivesTheKindsForm)
{
    const PickerCase &c = GetParam();
    TBaseForm owner;
    // The guarded pointer turns null if the form is destroyed early, so the delete at the end
    // cannot hit it twice.
    QPointer<TFilterValuePopupEditForm> form = new TFilterValuePopupEditForm(&owner);
    form->ConnType = c.conn;
    form->EditType = c.editType;
    TFilterStringList types;
    types.AddObject(QStringLiteral("string"), fvtString);
    types.AddObject(QStringLiteral("date"), fvtDate);
    QString confirmed;
    // No content kind is expected to be -1, so the value shows when the event was never called.
    int content = -1;
    form->ValueEditEvent = [&](QWidget *, const QString &value, int, TFilterPopupEditValueContent kind) {
        confirmed = value;
        content = kind;
        return false;
    };
    form->PrepareShow(QStringLiteral("d"), QString::fromLatin1(c.text), false, &types, fvtDate);
    // The date type selected here brings up the button for the MongoDB case as well, although its
    // editor is plain text.
    ASSERT_FALSE(form->btDateTimePickerSwitchButton->isHidden());

    // From here on the calendar and clock replace the text box, and the button itself goes away.
    form->btDateTimePickerSwitchButton->click();

    EXPECT_TRUE(form->meValue->isHidden());
    EXPECT_TRUE(form->btDateTimePickerSwitchButton->isHidden());
    EXPECT_EQ(!form->mcValue->isHidden(), c.calendar);
    EXPECT_EQ(!form->tpValue->isHidden(), c.clock);
    form->ClickOK();
    // Nothing is changed in the calendar or clock, so the result shows purely how the text was
    // read and written back.
    EXPECT_EQ(confirmed, QString::fromLatin1(c.confirmed));
    // A value from the calendar or clock counts like typed text and not like a picked suggestion,
    // so it does not switch the criterion.
    EXPECT_EQ(content, fvcCustomized);
    delete form.data();
}

// The fraction is read as a part of a second: .5 is 500 milliseconds and comes back as .500, while
// .042 stays 42 milliseconds. Without a fraction SQLite times get none, but the MongoDB date gains
// .000.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimePicker,
    ::testing::Values(
        PickerCase{"Date", ccSQLITE, fetDate, "2024-03-05", "2024-03-05", true, false},
        PickerCase{"TimeWithoutFraction", ccSQLITE, fetTime, "10:20:30", "10:20:30", false, true},
        PickerCase{"TimeKeepsHalfASecond", ccSQLITE, fetTime, "10:20:30.5", "10:20:30.500", false, true},
        PickerCase{"DateTimeWithMilliseconds", ccSQLITE, fetDateTime, "2024-03-05 10:20:30.042",
                   "2024-03-05 10:20:30.042", true, true},
        PickerCase{"MongoDateAlwaysWritesMilliseconds", ccMONGODB, fetText, "2024-03-05 10:20:30",
                   "2024-03-05 10:20:30.000", true, true}),
    [](const ::testing::TestParamInfo<PickerCase> &info) { return std::string(info.param.name); });

TEST(FilterValuePopupTextKinds, NoSwitchButtonForTextAndNumbers)
{
    // Neither kind has a calendar or clock form, so the text box has to stay the editor. Each
    // round uses a fresh form, so no state carries over.
    for (TFilterPopupEditType type : {fetText, fetNumber}) {
        TBaseForm owner;
        auto *form = new TFilterValuePopupEditForm(&owner);
        form->EditType = type;
        form->PrepareShow(QStringLiteral("f"), QStringLiteral("1"), false, nullptr, fvtString);
        EXPECT_TRUE(form->btDateTimePickerSwitchButton->isHidden()) << int(type);
        EXPECT_FALSE(form->meValue->isHidden());
        delete form;
    }
}

} // namespace
} // namespace filtertest
