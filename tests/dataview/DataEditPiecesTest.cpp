// The data viewer's parts that stand on their own: removal of collapsed
// column properties, the record navigator's abort protocol and the
// document tree view.
#include "ClientDataSet.h"
#include "ColProps.h"
#include "DataSet.h"
#include "DataViewPictures.h"
#include "MessageDialog.h"
#include "TovelDBNavigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// --- Collapsed column properties ------------------------------------------------------

struct CollapseCase {
    // It becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char *name;
    const char *field;
    // When set, every expansion is collapsed and not just that of one field.
    bool all;
    // Expected ColIndex of a, a.x, a.y, a.y.p, b, c (in that order).
    std::vector<int> indexes;
};

class CollapseTest : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseTest, RemovedEntriesGetMinusOneAndLaterOnesShiftLeft)
{
    // Columns a, a.x, a.y, a.y.p, b, c at 0..5, and "gone" removed earlier.
    TColPropList list;
    // An index of -1 marks a column that isn't shown. "gone" starts out that way to show that an
    // entry already removed is neither shifted nor counted again.
    const std::vector<std::pair<const char *, int>> columns{{"a", 0},     {"a.x", 1}, {"a.y", 2}, {"a.y.p", 3},
                                                            {"b", 4},     {"c", 5},   {"gone", -1}};
    for (const auto &[name, index] : columns) {
        auto prop = std::make_unique<TColProp>();
        prop->ColIndex = index;
        list.Add(QString::fromLatin1(name), std::move(prop));
    }
    // Each entry pairs an expanded field with the columns it was expanded into. a.y is both a
    // child of a and expanded itself, so collapsing a has to follow the chain down to a.y.p.
    const TFieldExpansionInfos infos{{QStringLiteral("a"), {QStringLiteral("a.x"), QStringLiteral("a.y")}},
                                     {QStringLiteral("a.y"), {QStringLiteral("a.y.p")}},
                                     {QStringLiteral("b"), {QStringLiteral("gone")}}};
    const CollapseCase &c = GetParam();
    // Collapsing "a" removes indexes 1, 2 and 3, so b moves from 4 to 1 and c from 5 to 2.
    // Collapsing "a.y" removes only index 3, so b becomes 3 and c becomes 4. The collapsed field
    // itself keeps its column.
    RemoveCollapsedColProps(&list, &infos, QString::fromLatin1(c.field), c.all);
    const char *names[] = {"a", "a.x", "a.y", "a.y.p", "b", "c"};
    // The expected indexes are matched by position, so this order must stay the same as in the
    // cases' lists.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list.Find(QString::fromLatin1(names[i]))->ColIndex, c.indexes[std::size_t(i)]) << names[i];
    EXPECT_EQ(list.Find(QStringLiteral("gone"))->ColIndex, -1);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.Name(0), QStringLiteral("a")) << "sorted by name again";
}

// In the "All" case b is collapsed too, but its only child is already at -1, so the result equals
// that of collapsing "a" alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollapseTest,
    ::testing::Values(CollapseCase{"NestedExpansionGoesToo", "a", false, {0, -1, -1, -1, 1, 2}},
                      CollapseCase{"InnerOnly", "a.y", false, {0, 1, 2, -1, 3, 4}},
                      CollapseCase{"FieldWithoutExpansion", "c", false, {0, 1, 2, 3, 4, 5}},
                      CollapseCase{"All", "", true, {0, -1, -1, -1, 1, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CollapseColProps, NilListsChangeNothing)
{
    TColPropList list;
    list.Add(QStringLiteral("a"), std::make_unique<TColProp>());
    // The flag asks for everything to be collapsed, yet without expansion infos there is nothing
    // to say which columns are children, so the list stays as it is.
    RemoveCollapsedColProps(&list, nullptr, QStringLiteral("a"), true);
    RemoveCollapsedColProps(nullptr, nullptr, QStringLiteral("a"), true);
    EXPECT_EQ(list.Find(QStringLiteral("a"))->ColIndex, 0);
}

// --- Navigator ----------------------------------------------------------------------------

TEST(TovelDBNavigator, AnAbortInBeforeActionCancelsTheActionSilently)
{
    TTovelDBNavigator navigator(nullptr);
    std::vector<TNavigateBtn> after;
    // Abort() leaves the handler early. BtnClick takes that as a refusal: it returns false, skips
    // AfterAction and lets nothing through to the caller. Stop isn't refused, so it is the only
    // button recorded.
    navigator.BeforeAction = [](TTovelDBNavigator *, TNavigateBtn button) {
        if (button == nbRefresh)
            Abort();
    };
    navigator.AfterAction = [&](TTovelDBNavigator *, TNavigateBtn button) { after.push_back(button); };
    EXPECT_FALSE(navigator.BtnClick(nbRefresh));
    EXPECT_TRUE(navigator.BtnClick(nbStop));
    EXPECT_EQ(after, std::vector<TNavigateBtn>{nbStop});
}

TEST(TovelDBNavigator, StopAndRefreshOnlyAndHintsInButtonOrder)
{
    TTovelDBNavigator navigator(nullptr);
    navigator.EnableStopRefreshBtnsOnly();
    for (int i = 0; i < NavigateBtnCount; ++i)
        EXPECT_EQ(navigator.Button(TNavigateBtn(i))->isEnabled(), i == nbStop || i == nbRefresh) << i;
    // Hints are matched to buttons by position. Only two are given, so only the first two are
    // compared.
    navigator.SetHints({QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(navigator.Hints().mid(0, 2), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

// A table in memory whose read-only state can be switched, as a preview's
// dataset is switched read-only after it opens.
class SwitchableDataSet : public TClientDataSet {
public:
    // Changing the flag alone tells nobody. The event makes the linked navigator read CanModify
    // again; without it the buttons would keep their old state.
    void SetReadOnly(bool value)
    {
        FReadOnly = value;
        DataEvent(deDataSetChange);
    }

protected:
    // The answer comes from the flag alone, whether the dataset is open or closed. The test's last
    // check, after Close, therefore shows that the buttons also look at whether the dataset is
    // open.
    bool GetCanModify() override { return !FReadOnly; }

private:
    bool FReadOnly = false;
};

// The buttons that change records follow the dataset: off while it is
// read-only, on again once it can be modified, post and cancel only while
// an edit waits; the dataset's own changes bring them up to date.
TEST(TovelDBNavigator, RowButtonsFollowTheDatasetAndStayOffWhileItIsReadOnly)
{
    SwitchableDataSet dataset;
    dataset.FieldDefs().Add(QStringLiteral("Name"), ftWideString, 40);
    dataset.CreateDataSet();
    for (const char *name : {"Ann", "Bob"}) {
        dataset.Append();
        dataset.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromLatin1(name));
        dataset.Post();
    }
    TTovelDBNavigator navigator(nullptr);
    navigator.SetDataSet(&dataset);
    const auto enabled = [&](std::initializer_list<TNavigateBtn> buttons) {
        std::vector<bool> states;
        for (TNavigateBtn button : buttons)
            states.push_back(navigator.Button(button)->isEnabled());
        return states;
    };
    const std::initializer_list<TNavigateBtn> rowButtons = {nbInsert, nbAppend, nbDelete, nbPost, nbCancel};
    // The dataset is browsing after the last Post, so there is no edit for Post and Cancel to act
    // on.
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{true, true, true, false, false}));

    dataset.SetReadOnly(true);
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{false, false, false, false, false}));
    // Moving about still works.
    dataset.First();
    // The appends left the dataset on Bob, the last record. Going back to Ann gives Next somewhere
    // to go, which read-only must not prevent.
    EXPECT_TRUE(navigator.Button(nbNext)->isEnabled());

    dataset.SetReadOnly(false);
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{true, true, true, false, false}));
    dataset.Edit();
    EXPECT_EQ(enabled({nbPost, nbCancel}), (std::vector<bool>{true, true}));
    dataset.Cancel();
    EXPECT_EQ(enabled({nbPost, nbCancel}), (std::vector<bool>{false, false}));
    // Unlike Edit, an insert also switches off the buttons that would start another record or
    // delete one, until it is posted or cancelled.
    dataset.Insert();
    EXPECT_EQ(enabled({nbInsert, nbAppend, nbDelete, nbPost}), (std::vector<bool>{false, false, false, true}));
    dataset.Cancel();

    // A dataset gone leaves the buttons off.
    dataset.Close();
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{false, false, false, false, false}));
}

// A table of names in memory.
void fillNames(TClientDataSet &dataset, std::initializer_list<const char *> names)
{
    dataset.FieldDefs().Add(QStringLiteral("Name"), ftWideString, 40);
    dataset.CreateDataSet();
    for (const char *name : names) {
        dataset.Append();
        dataset.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromLatin1(name));
        dataset.Post();
    }
}

// Lists the enabled buttons in the order of their numbers, so an expected list must be written in
// that order too. A disabled navigator gives an empty list, because isEnabled() also takes the
// parents into account.
std::vector<TTovelNavigateBtn> enabledButtons(const TTovelDBNavigator &navigator)
{
    std::vector<TTovelNavigateBtn> on;
    for (int i = 0; i < NavigateBtnCount; ++i)
        if (navigator.Button(TTovelNavigateBtn(i))->isEnabled())
            on.push_back(TTovelNavigateBtn(i));
    return on;
}

TEST(TovelDBNavigator, WithoutAnOpenDatasetOnlyStopIsOn)
{
    TTovelDBNavigator navigator(nullptr);
    EXPECT_EQ(enabledButtons(navigator), std::vector<TTovelNavigateBtn>{nbStop});
    TClientDataSet dataset;
    fillNames(dataset, {"Ann"});
    navigator.SetDataSet(&dataset);
    // This only shows that opening a dataset changes the set; the exact buttons for an open one
    // are checked in the next test.
    EXPECT_NE(enabledButtons(navigator), std::vector<TTovelNavigateBtn>{nbStop});
    dataset.Close();
    EXPECT_EQ(enabledButtons(navigator), std::vector<TTovelNavigateBtn>{nbStop});
    dataset.Open();
    navigator.setEnabled(false);
    // isEnabledTo leaves out the navigator's own disabled state. With isEnabled() every button,
    // Stop included, would read as off.
    for (int i = 0; i < NavigateBtnCount; ++i)
        EXPECT_EQ(navigator.Button(TTovelNavigateBtn(i))->isEnabledTo(&navigator), i == nbStop) << i;
}

TEST(TovelDBNavigator, WhileInsertingAppendDeleteRefreshAndStopAreOff)
{
    TClientDataSet dataset;
    fillNames(dataset, {"Ann", "Bob"});
    TTovelDBNavigator navigator(nullptr);
    navigator.SetDataSet(&dataset);
    dataset.First();
    // On the first of two records First and Prior have nowhere to go, Post and Cancel have no
    // edit, and Stop is off while an open dataset is just browsing.
    EXPECT_EQ(enabledButtons(navigator), (std::vector<TTovelNavigateBtn>{nbNext, nbLast, nbInsert, nbAppend,
                                                                         nbDelete, nbRefresh}));
    dataset.Insert();
    for (TTovelNavigateBtn button : {nbAppend, nbDelete, nbRefresh, nbStop})
        EXPECT_FALSE(navigator.Button(button)->isEnabled()) << button;
    EXPECT_TRUE(navigator.Button(nbPost)->isEnabled());
    dataset.Cancel();

    // The host may count a record as inserted as well.
    navigator.OnGetDatasetIsInserting = [] { return true; };
    navigator.UpdateButtons();
    for (TTovelNavigateBtn button : {nbAppend, nbDelete, nbRefresh, nbStop})
        EXPECT_FALSE(navigator.Button(button)->isEnabled()) << button;
}

TEST(TovelDBNavigator, DeleteAsksFirstAndPostAndCancelActOnAllChanges)
{
    TClientDataSet dataset;
    fillNames(dataset, {"Ann", "Bob", "Cy"});
    TTovelDBNavigator navigator(nullptr);
    navigator.SetDataSet(&dataset);
    QStringList asked;
    int answer = zplatform::mrCancel;
    // The hook answers in place of the message dialog. It holds the answer by reference, so
    // changing the variable later changes the reply without setting the hook again.
    const auto saved = zplatform::SetMessageDialogHook([&](zplatform::MessageType, const QString &text, unsigned buttons) {
        asked << text;
        EXPECT_EQ(buttons, unsigned(zplatform::ButtonOK | zplatform::ButtonCancel));
        return answer;
    });
    dataset.First();
    // Declining the question isn't an abort: BtnClick still returns true, and only the record
    // count shows that nothing was deleted.
    EXPECT_TRUE(navigator.BtnClick(nbDelete));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Delete record?")});
    EXPECT_EQ(dataset.RecordCount(), 3) << "Cancel keeps the record";
    answer = zplatform::mrOk;
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(dataset.RecordCount(), 2);
    navigator.SetConfirmDelete(false);
    // The count goes from 3 to 2 with the confirmed delete and to 1 with this one, while the
    // number of questions stays at two.
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(asked.size(), 2) << "no question without ConfirmDelete";
    EXPECT_EQ(dataset.RecordCount(), 1);
    // The hook refers to local variables of this test, so the former one must be back before they
    // go out of scope.
    zplatform::SetMessageDialogHook(saved);

    dataset.Edit();
    dataset.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Cyd"));
    navigator.BtnClick(nbPost);
    EXPECT_EQ(dataset.State(), dsBrowse);
    EXPECT_EQ(dataset.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Cyd"));
    dataset.Edit();
    dataset.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Zed"));
    // Cancel drops "Zed" and brings back "Cyd", the value posted just before, not the "Cy" the
    // record began with.
    navigator.BtnClick(nbCancel);
    EXPECT_EQ(dataset.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Cyd"));
}

TEST(TovelDBNavigator, ClicksWithoutADatasetReachOnlyTheirEvents)
{
    TTovelDBNavigator navigator(nullptr);
    QStringList calls;
    navigator.BeforeAction = [&](TTovelDBNavigator *, TTovelNavigateBtn b) { calls << QStringLiteral("before%1").arg(b); };
    navigator.AfterAction = [&](TTovelDBNavigator *, TTovelNavigateBtn b) { calls << QStringLiteral("after%1").arg(b); };
    navigator.OnClick = [&](TTovelDBNavigator *, TTovelNavigateBtn b) { calls << QStringLiteral("click%1").arg(b); };
    navigator.BtnClick(nbStop);
    navigator.BtnClick(nbFirst);
    // The numbers are the buttons' enum values, 10 for Stop and 0 for First. Without a dataset
    // Stop passes through the before and after events, while First raises OnClick alone.
    EXPECT_EQ(calls, (QStringList{"before10", "after10", "click0"}));
}

TEST(TovelDBNavigator, WidthStaysPutOverRepeatedSizingAndButtonsFillIt)
{
    TTovelDBNavigator navigator(nullptr);
    const int count = 10; // insert stays hidden
    navigator.SetBounds(0, 0, 305, 25);
    const int width = navigator.width();
    // Ten visible buttons share 305 pixels at 30 each, and the bar gives up the 5 left over.
    EXPECT_EQ(width, 300);
    // Feeding the bar its own size again must change nothing. Rounding that lost a little each
    // time would make it shrink step by step.
    for (int i = 0; i < 5; ++i)
        navigator.SetBounds(0, 0, navigator.width(), navigator.height());
    EXPECT_EQ(navigator.width(), width);
    EXPECT_EQ(navigator.ButtonWidth(), width / count);
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge.
    EXPECT_EQ(navigator.Button(nbStop)->geometry().right() + 1, width);

    // Aligned, the bar keeps the width it is given; the left-over pixels
    // widen some buttons by one.
    navigator.SetAligned(true);
    navigator.SetBounds(0, 0, 305, 25);
    // The 5 spare pixels are now handed out: five buttons of 31 and five of 30 add up to 305.
    EXPECT_EQ(navigator.width(), 305);
    EXPECT_EQ(navigator.Button(nbStop)->geometry().right() + 1, 305);
    // Never below the minimum button size.
    navigator.SetBounds(0, 0, 10, 5);
    // A request for 10 by 5 is raised to ten minimum widths by one minimum height, even though an
    // aligned bar otherwise keeps the size it is given.
    EXPECT_EQ(navigator.size(), QSize(count * navigator.MinBtnSize().width(), navigator.MinBtnSize().height()));
}

TEST(TovelDBNavigator, GridViewHidesTheMovesAndStartsWithAppend)
{
    TTovelDBNavigator navigator(nullptr);
    navigator.SetBounds(0, 0, 300, 25);
    navigator.SetIsFormView(false);
    for (TTovelNavigateBtn button : {nbFirst, nbPrior, nbNext, nbLast, nbInsert})
        EXPECT_TRUE(navigator.Button(button)->isHidden()) << button;
    // Hidden buttons leave no gap. Append moves to the left edge, and the six buttons that remain
    // share the whole width, so Stop still ends at the right one.
    EXPECT_EQ(navigator.Button(nbAppend)->x(), 0);
    EXPECT_EQ(navigator.Button(nbStop)->geometry().right() + 1, navigator.width());
    navigator.SetIsFormView(true);
    EXPECT_FALSE(navigator.Button(nbFirst)->isHidden());
    EXPECT_EQ(navigator.Button(nbFirst)->x(), 0);
}

TEST(TovelDBNavigator, HintsRepeatAndKeyboard)
{
    TTovelDBNavigator navigator(nullptr);
    navigator.SetHints(TTovelDBNavigator::DefaultHints());
    EXPECT_EQ(navigator.Hints(), TTovelDBNavigator::DefaultHints());
    navigator.SetHints({QString(), QStringLiteral("Back")});
    EXPECT_EQ(navigator.Button(nbFirst)->toolTip(), QStringLiteral("First Record")) << "an empty line keeps the default";
    EXPECT_EQ(navigator.Button(nbPrior)->toolTip(), QStringLiteral("Back"));
    // The list had only two lines, so the buttons after them keep their default hints, just as an
    // empty line does.
    EXPECT_EQ(navigator.Button(nbDelete)->toolTip(), QStringLiteral("Delete Record"));

    // Prior and Next repeat while held down: first after 400 ms, then every 100 ms.
    for (TTovelNavigateBtn button : {nbPrior, nbNext}) {
        EXPECT_TRUE(navigator.Button(button)->AllowTimer()) << button;
        EXPECT_EQ(navigator.Button(button)->autoRepeatDelay(), 400);
        EXPECT_EQ(navigator.Button(button)->autoRepeatInterval(), 100);
    }
    EXPECT_FALSE(navigator.Button(nbLast)->AllowTimer());

    // Right skips the hidden insert button; Left stops at the first one.
    TClientDataSet dataset;
    fillNames(dataset, {"Ann", "Bob"});
    navigator.SetDataSet(&dataset);
    dataset.First();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The focus starts at First. Three presses lead to Prior, Next and Last, and the fourth passes
    // over the hidden Insert to Append.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendEvent(&navigator, &right);
    EXPECT_EQ(navigator.FocusedButton(), nbAppend);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // Four presses would be enough to get back to First; the two more show that the focus doesn't
    // wrap round to the other end.
    for (int i = 0; i < 6; ++i)
        QCoreApplication::sendEvent(&navigator, &left);
    EXPECT_EQ(navigator.FocusedButton(), nbFirst);
    QCoreApplication::sendEvent(&navigator, &right);
    QCoreApplication::sendEvent(&navigator, &right);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // Two presses of Right from First put the focus on Next, so Space moves the dataset from
    // record 1 to record 2.
    QCoreApplication::sendEvent(&navigator, &space);
    EXPECT_EQ(dataset.RecNo(), 2) << "Space pressed Next";
}

// --- Bar pictures ----------------------------------------------------------------------------

TEST(DataViewPictures, NavigatorAndViewButtonsFindTheirPicturesInBothThemes)
{
    for (bool dark : {false, true}) {
        // Adds the theme to each failure message, since both rounds run the same checks.
        SCOPED_TRACE(dark ? "dark" : "light");
        TTovelDBNavigator navigator(nullptr);
        navigator.SetupButtonsImage(dark);
        for (int i = 0; i < NavigateBtnCount; ++i)
            EXPECT_FALSE(navigator.Button(TNavigateBtn(i))->icon().isNull()) << i;
        QToolButton button;
        // One button is used for all four names, so the return value is what counts: an icon left
        // from the name before would hide a picture that wasn't found.
        for (const char *name : {"VIEW_GRID", "VIEW_FORM", "VIEW_TREE", "VIEW_JSON"})
            EXPECT_TRUE(ShowBarPicture(&button, QString::fromLatin1(name), dark)) << name;
    }
    QToolButton missing;
    missing.setText(QStringLiteral("{}"));
    // An unknown name is reported by the return value, and the button keeps its text and gets no
    // icon.
    EXPECT_FALSE(ShowBarPicture(&missing, QStringLiteral("NO_SUCH_PICTURE"), false));
    EXPECT_TRUE(missing.icon().isNull());
    EXPECT_EQ(missing.text(), QStringLiteral("{}")) << "the glyph stays";
}

} // namespace
