// The data viewer's parts that stand on their own: removal of collapsed
// column properties, the record navigator's abort protocol and the
// document tree view.
#include "ClientDataSet.h"
#include "ColProps.h"
#include "DataSet.h"
#include "DataViewPictures.h"
#include "DatasetTreeView.h"
#include "TovelDBNavigator.h"

#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// --- Collapsed column properties ------------------------------------------------------

struct CollapseCase {
    const char *name;
    const char *field;
    bool all;
    // Expected ColIndex of a, a.x, a.y, a.y.p, b, c (in that order).
    std::vector<int> indexes;
};

class CollapseTest : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseTest, RemovedEntriesGetMinusOneAndLaterOnesShiftLeft)
{
    // Columns a, a.x, a.y, a.y.p, b, c at 0..5, and "gone" removed earlier.
    TColPropList list;
    const std::vector<std::pair<const char *, int>> columns{{"a", 0},     {"a.x", 1}, {"a.y", 2}, {"a.y.p", 3},
                                                            {"b", 4},     {"c", 5},   {"gone", -1}};
    for (const auto &[name, index] : columns) {
        auto prop = std::make_unique<TColProp>();
        prop->ColIndex = index;
        list.Add(QString::fromLatin1(name), std::move(prop));
    }
    const TFieldExpansionInfos infos{{QStringLiteral("a"), {QStringLiteral("a.x"), QStringLiteral("a.y")}},
                                     {QStringLiteral("a.y"), {QStringLiteral("a.y.p")}},
                                     {QStringLiteral("b"), {QStringLiteral("gone")}}};
    const CollapseCase &c = GetParam();
    RemoveCollapsedColProps(&list, &infos, QString::fromLatin1(c.field), c.all);
    const char *names[] = {"a", "a.x", "a.y", "a.y.p", "b", "c"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list.Find(QString::fromLatin1(names[i]))->ColIndex, c.indexes[std::size_t(i)]) << names[i];
    EXPECT_EQ(list.Find(QStringLiteral("gone"))->ColIndex, -1);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.Name(0), QStringLiteral("a")) << "sorted by name again";
}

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
    RemoveCollapsedColProps(&list, nullptr, QStringLiteral("a"), true);
    RemoveCollapsedColProps(nullptr, nullptr, QStringLiteral("a"), true);
    EXPECT_EQ(list.Find(QStringLiteral("a"))->ColIndex, 0);
}

// --- Navigator ----------------------------------------------------------------------------

TEST(TovelDBNavigator, AnAbortInBeforeActionCancelsTheActionSilently)
{
    TTovelDBNavigator navigator(nullptr);
    std::vector<TNavigateBtn> after;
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
    navigator.SetHints({QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(navigator.Hints().mid(0, 2), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

// A table in memory whose read-only state can be switched, as a preview's
// dataset is switched read-only after it opens.
class SwitchableDataSet : public TClientDataSet {
public:
    void SetReadOnly(bool value)
    {
        FReadOnly = value;
        DataEvent(deDataSetChange);
    }

protected:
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
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{true, true, true, false, false}));

    dataset.SetReadOnly(true);
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{false, false, false, false, false}));
    // Moving about still works.
    dataset.First();
    EXPECT_TRUE(navigator.Button(nbNext)->isEnabled());

    dataset.SetReadOnly(false);
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{true, true, true, false, false}));
    dataset.Edit();
    EXPECT_EQ(enabled({nbPost, nbCancel}), (std::vector<bool>{true, true}));
    dataset.Cancel();
    EXPECT_EQ(enabled({nbPost, nbCancel}), (std::vector<bool>{false, false}));
    dataset.Insert();
    EXPECT_EQ(enabled({nbInsert, nbAppend, nbDelete, nbPost}), (std::vector<bool>{false, false, false, true}));
    dataset.Cancel();

    // A dataset gone leaves the buttons off.
    dataset.Close();
    EXPECT_EQ(enabled(rowButtons), (std::vector<bool>{false, false, false, false, false}));
}

// --- Tree view ------------------------------------------------------------------------------

TEST(DatasetTreeView, NestedDocumentsAndArraysBecomeBranchesReachableByPath)
{
    TDatasetTreeViewFrame tree(nullptr);
    tree.PrepareShow(R"({"name":"Ann","tags":["x","y"],"address":{"city":"Oslo","zip":150}})", 2, true);
    QTreeWidget *widget = tree.Tree();
    ASSERT_EQ(widget->topLevelItemCount(), 1);
    EXPECT_EQ(widget->topLevelItem(0)->text(0), QStringLiteral("(3)"));
    EXPECT_EQ(widget->topLevelItem(0)->childCount(), 3);
    ASSERT_TRUE(tree.SelectDataRowByNodePath(QStringLiteral("tags.1")));
    EXPECT_EQ(widget->currentItem()->text(1), QStringLiteral("y"));
    EXPECT_EQ(tree.SelectedNodePath(), QStringLiteral("tags.1"));
    ASSERT_TRUE(tree.SelectDataRowByNodePath(QStringLiteral("address.zip")));
    EXPECT_EQ(widget->currentItem()->text(1), QStringLiteral("150"));
    EXPECT_EQ(widget->currentItem()->text(2), QStringLiteral("Int64"));
    EXPECT_FALSE(tree.SelectDataRowByNodePath(QStringLiteral("address.street")));
}

TEST(DatasetTreeView, TextThatIsNoDocumentLeavesTheTreeEmpty)
{
    TDatasetTreeViewFrame tree(nullptr);
    tree.PrepareShow(R"({"a":1})", 0, false);
    tree.PrepareShow("not json", 1, false);
    EXPECT_EQ(tree.Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(tree.SelectDataRowByNodePath(QString()));
}

// --- Bar pictures ----------------------------------------------------------------------------

TEST(DataViewPictures, NavigatorAndViewButtonsFindTheirPicturesInBothThemes)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        TTovelDBNavigator navigator(nullptr);
        navigator.SetupButtonsImage(dark);
        for (int i = 0; i < NavigateBtnCount; ++i)
            EXPECT_FALSE(navigator.Button(TNavigateBtn(i))->icon().isNull()) << i;
        QToolButton button;
        for (const char *name : {"VIEW_GRID", "VIEW_FORM", "VIEW_TREE", "VIEW_JSON"})
            EXPECT_TRUE(ShowBarPicture(&button, QString::fromLatin1(name), dark)) << name;
    }
    QToolButton missing;
    missing.setText(QStringLiteral("{}"));
    EXPECT_FALSE(ShowBarPicture(&missing, QStringLiteral("NO_SUCH_PICTURE"), false));
    EXPECT_TRUE(missing.icon().isNull());
    EXPECT_EQ(missing.text(), QStringLiteral("{}")) << "the glyph stays";
}

} // namespace
