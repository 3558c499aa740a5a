// The data-structure editor against the real core library and the
// in-process MongoDB stand-in: a collection of nested documents and arrays
// shown as a field tree of dotted paths, ticks that reach the setting and
// the preview's columns, the array actions offered only for arrays, an
// unwound array reloading tree and preview, and OK.
#include "../common/CriteriaListKeys.h"
#include "ChartsDataStructureSetting.h"

#include "CMChartsDataStructure.h"
#include "CCDataset.h"
#include "DataEditFrame.h"
#include "FilterItem.h"
#include "FilterSortFrame.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "StandInDatabase.h"
#include "VTFilterFrame.h"
#include "ZelmoraRoutines_Charts.h"

#include "HintPopoverManager.h"
#include "NarrowHeightSplitter.h"
#include "SearchBar2Frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace libkorInterface;
using designertest::waitUntil;

namespace {

const char *const ParcelsFixture = R"({"shop": {"parcels": [
    {"_id": 1, "to": {"name": "Ann", "address": {"city": "Oslo", "zip": "0150"}}, "lines": [{"sku": "pen"}, {"sku": "ink"}], "paid": true},
    {"_id": 2, "to": {"name": "Bob", "address": {"city": "Bergen", "zip": "5003"}}, "lines": [{"sku": "pad"}], "paid": false}]}})";

class DataStructureSettingTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, true);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_TRUE(mongo.loadFixture(ParcelsFixture));
        parcels = shopCollection("parcels");
        ASSERT_NE(parcels, nullptr);
    }
    void TearDown() override
    {
        delete editor.data();
        if (setting)
            facade.chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);
        if (threads)
            threads->WaitThreadsTerminate();
        stopCore();
    }

    // The editor on a setting for the collection, shown, its first load done.
    TChartsDataStructureSettingForm *openEditor()
    {
        EXPECT_TRUE(facade.chartsWorkspaceFormPrepareDataStructureSettingWithObject(service, dataSource, parcels, setting));
        EXPECT_NE(setting, nullptr);
        editor = TBaseForm::Create<TChartsDataStructureSettingForm>(nullptr);
        editor->PrepareShowLibKor(service, dataSource, setting, ChartsDataSourceDatasetTypeTable);
        editor->show();
        EXPECT_TRUE(idle());
        return editor;
    }
    bool idle()
    {
        return waitUntil([&] { return !editor->ThreadOpened() && editor->FieldNode(QStringLiteral("_id")); });
    }
    // The field's Enabled as the setting holds it.
    bool enabledInSetting(const QString &name)
    {
        TCMChartsDataStructureSetting wrapper;
        wrapper.FCCHandle = setting;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        for (qint32 i = 0; i < wrapper.FieldsCount(); ++i) {
            TCMChartsDataStructureField field;
            field.FCCHandle = wrapper.GetField(i);
            TCMAccessBracket fieldBracket(field, TCMAccessBracket::Read);
            if (field.FieldName() == name)
                return field.Enabled();
        }
        ADD_FAILURE() << "no field " << name.toStdString();
        return false;
    }
    int previewRows() { return editor->Frame()->CCDatasetForDisplay()->RecordCount(); }
    // Selects the node of a field and prepares the field menu as a popup does.
    void prepareMenuFor(const QString &name)
    {
        editor->FieldTree()->VTree->setCurrentItem(editor->FieldNode(name));
        emit editor->FieldMenu()->aboutToShow();
    }

    void *dataSource = nullptr;
    void *parcels = nullptr;
    void *setting = nullptr;
    QPointer<TChartsDataStructureSettingForm> editor;
};

TEST_F(DataStructureSettingTest, DottedPathsNestUnderTheirParents)
{
    openEditor();
    QTreeWidgetItem *city = editor->FieldNode(QStringLiteral("to.address.city"));
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->text(0), QStringLiteral("city"));
    EXPECT_EQ(city->parent(), editor->FieldNode(QStringLiteral("to.address")));
    EXPECT_EQ(city->parent()->parent(), editor->FieldNode(QStringLiteral("to")));
    EXPECT_EQ(editor->FieldNode(QStringLiteral("to"))->parent(), nullptr);
    EXPECT_TRUE(editor->IsColumnShown(QStringLiteral("to.address.city")));
    EXPECT_EQ(previewRows(), 2);
}

TEST_F(DataStructureSettingTest, UntickingOneChildLeavesTheMixedParentEnabled)
{
    openEditor();
    editor->FieldNode(QStringLiteral("to.address.zip"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(editor->FieldNode(QStringLiteral("to.address"))->checkState(0), Qt::PartiallyChecked);
    EXPECT_TRUE(enabledInSetting(QStringLiteral("to.address")));
    EXPECT_FALSE(enabledInSetting(QStringLiteral("to.address.zip")));
    EXPECT_FALSE(editor->IsColumnShown(QStringLiteral("to.address.zip")));
    EXPECT_TRUE(editor->IsColumnShown(QStringLiteral("to.address.city")));

    // Unticking all carries down to every nested field; ticking all again
    // brings them back.
    editor->SetTopLevelFieldsChecked(false);
    EXPECT_FALSE(enabledInSetting(QStringLiteral("to.address.city")));
    EXPECT_FALSE(editor->IsColumnShown(QStringLiteral("to.name")));
    editor->SetTopLevelFieldsChecked(true);
    EXPECT_TRUE(enabledInSetting(QStringLiteral("to.address.zip")));
    EXPECT_TRUE(editor->IsColumnShown(QStringLiteral("to.address.zip")));
}

TEST_F(DataStructureSettingTest, ArrayActionsAreOfferedForArraysAndUnwindReloads)
{
    openEditor();
    prepareMenuFor(QStringLiteral("_id"));
    EXPECT_FALSE(editor->ActionCommand(ChartsDataStructureFieldActionTypeUnwindArray)->isVisible());

    prepareMenuFor(QStringLiteral("lines"));
    EXPECT_TRUE(editor->ActionCommand(ChartsDataStructureFieldActionTypeUnwindArray)->isVisible());
    EXPECT_TRUE(editor->ActionCommand(ChartsDataStructureFieldActionTypeNone)->isChecked());

    editor->ActionCommand(ChartsDataStructureFieldActionTypeUnwindArray)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !editor->ThreadOpened() && editor->FieldNode(QStringLiteral("lines.sku")); }));
    EXPECT_EQ(previewRows(), 3) << "one row per element";
    EXPECT_EQ(editor->FieldTree()->VTree->currentItem(), editor->FieldNode(QStringLiteral("lines")))
        << "the selection stays on the same field";
    prepareMenuFor(QStringLiteral("lines"));
    EXPECT_TRUE(editor->ActionCommand(ChartsDataStructureFieldActionTypeUnwindArray)->isChecked());

    editor->OKButton()->click();
    EXPECT_EQ(editor->ModalResult(), mrOk);
}

// The tree shows a field's kind by its picture; a Boolean is text in the
// data source, yet shows as the Boolean fields of the other systems do.
TEST_F(DataStructureSettingTest, FieldPicturesFollowTheValuesKinds)
{
    openEditor();
    TVirtualImageList *images = ObtainImageList(il16x16, editor->FieldTree()->VTree);
    ASSERT_NE(images, nullptr);
    const auto picture = [&](qint32 index) { return images->GetIcon(index).pixmap(16, 16).toImage(); };
    const auto shown = [&](const QString &name) {
        QTreeWidgetItem *node = editor->FieldNode(name);
        return node ? node->icon(0).pixmap(16, 16).toImage() : QImage();
    };
    const QImage text = picture(ObtainChartsFieldTypeImageIndex(ChartsFieldTypeString));
    const QImage number = picture(ObtainChartsFieldTypeImageIndex(ChartsFieldTypeInt64));
    const QImage otherSystemsBoolean = picture(ObtainChartsFieldTypeImageIndex(ChartsFieldTypeBit));
    ASSERT_NE(otherSystemsBoolean, text);
    EXPECT_EQ(shown(QStringLiteral("paid")), otherSystemsBoolean);
    EXPECT_EQ(shown(QStringLiteral("to.name")), text);
    EXPECT_EQ(shown(QStringLiteral("_id")), number);
}

TEST_F(DataStructureSettingTest, TypedFieldsAreCheckedByTheCore)
{
    openEditor();
    const QString typed = QStringLiteral("to.phone");
    EXPECT_TRUE(facade.chartsWorkspaceFormAddFieldToDataStructureSetting(service, dataSource, setting, typed));
    EXPECT_FALSE(facade.chartsWorkspaceFormAddFieldToDataStructureSetting(service, dataSource, setting, typed))
        << "a field that is there already";
    editor->updateDataStructureSetting();
    ASSERT_TRUE(waitUntil([&] { return !editor->ThreadOpened() && editor->FieldNode(typed); }));
    EXPECT_EQ(editor->FieldNode(typed)->parent(), editor->FieldNode(QStringLiteral("to")));
    EXPECT_TRUE(facade.chartsWorkspaceFormRemoveFieldInDataStructureSetting(service, dataSource, setting, typed));
}

} // namespace

// The filter editor stands above the tree collapsed, with its own Apply
// caption and no sort part; a condition typed in keeps OK disabled until it
// is applied, and then limits the preview rows.
TEST_F(DataStructureSettingTest, AppliedFilterLimitsThePreviewAndOKWaitsForIt)
{
    openEditor();
    TFilterSortFrame *frame = editor->FilterSortFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsCollapsed());
    EXPECT_FALSE(frame->SupportSort);
    EXPECT_FALSE(frame->SupportRecords);
    EXPECT_EQ(frame->ApplyButton()->text(), Localization::rsFilterApply);
    EXPECT_TRUE(editor->OKButton()->isEnabled());

    // Each offered field carries its type, so a condition compares as the
    // field holds its values.
    TFilterStringList &offered = frame->FilterNestedListFrame()->FilterNestedList()->FieldNameList();
    const int city = offered.IndexOf(QStringLiteral("to.address.city"));
    const int id = offered.IndexOf(QStringLiteral("_id"));
    ASSERT_GE(city, 0);
    ASSERT_GE(id, 0);
    EXPECT_EQ(offered.Objects[city], DatasetFieldTypeString);
    EXPECT_NE(offered.Objects[id], DatasetFieldTypeString);

    frame->FilterNestedListFrame()->FilterIcon()->click();
    ASSERT_FALSE(frame->IsCollapsed());
    frame->FilterNestedListFrame()->AddFilterItem(
        new TFilterItem(QStringLiteral("to.address.city"), DatasetFieldTypeString, 1, QStringLiteral("Oslo"), fvtString));
    EXPECT_TRUE(frame->PendingChanges());
    EXPECT_TRUE(frame->PanelCriteriaEdited()->isVisibleTo(frame));
    EXPECT_FALSE(editor->OKButton()->isEnabled()) << "OK waits while a filter is pending";

    frame->ApplyButton()->click();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(frame->PendingChanges());
    EXPECT_TRUE(editor->OKButton()->isEnabled());
    EXPECT_EQ(previewRows(), 1) << "only the parcel to Oslo";

    // The filter travels with the setting into the data source's node.
    editor->OKButton()->click();
    EXPECT_EQ(editor->ModalResult(), mrOk);
}

// Ctrl+R, the key the Apply button's hint names, applies the pending filter
// from wherever the focus is in the window; with Alt it does not.
TEST_F(DataStructureSettingTest, CtrlRAppliesThePendingFilterAsTheButtonsHintSays)
{
    openEditor();
    editor->activateWindow();
    TFilterSortFrame *frame = editor->FilterSortFrame();
    EXPECT_TRUE(frame->ApplyButton()->toolTip().endsWith(QStringLiteral("(Ctrl+R)")));
    frame->FilterNestedListFrame()->FilterIcon()->click();
    ASSERT_FALSE(frame->IsCollapsed());
    frame->FilterNestedListFrame()->AddFilterItem(
        new TFilterItem(QStringLiteral("to.address.city"), DatasetFieldTypeString, 1, QStringLiteral("Oslo"), fvtString));
    ASSERT_TRUE(frame->PendingChanges());
    QWidget *tree = editor->FieldTree()->VTree;
    tree->setFocus();
    ASSERT_TRUE(waitUntil([&] { return tree->hasFocus(); }));

    QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(frame->PendingChanges()) << "Ctrl+Alt+R applies nothing";
    EXPECT_EQ(previewRows(), 2);

    QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(frame->PendingChanges());
    ASSERT_TRUE(idle());
    EXPECT_EQ(previewRows(), 1) << "only the parcel to Oslo";
    EXPECT_TRUE(editor->OKButton()->isEnabled());
}

// Folding the filter hides the control that had the focus; Ctrl+R still
// applies what is pending, folded or unfolded again.
TEST_F(DataStructureSettingTest, CtrlRAppliesAfterTheFilterWasFoldedAway)
{
    openEditor();
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    TFilterSortFrame *frame = editor->FilterSortFrame();
    TFilterNestedListFrame *filter = frame->FilterNestedListFrame();
    for (const int folds : {1, 2}) {
        SCOPED_TRACE(folds);
        if (frame->IsCollapsed())
            QTest::mouseClick(filter->FilterIcon(), Qt::LeftButton);
        ASSERT_FALSE(frame->IsCollapsed());
        filter->AddFilterItem(new TFilterItem(QStringLiteral("to.address.city"), DatasetFieldTypeString, 1,
                                              folds == 1 ? QStringLiteral("Oslo") : QStringLiteral("Bergen"), fvtString));
        TFilterNestedList *list = filter->FilterNestedList();
        TNestedListRow *first = list->DisplayRows().first();
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(2, first->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
        ASSERT_TRUE(frame->PendingChanges());
        for (int i = 0; i < folds; ++i)
            QTest::mouseClick(filter->FilterIcon(), Qt::LeftButton);
        ASSERT_EQ(frame->IsCollapsed(), folds == 1);
        // As typed on the keyboard: to whatever the window gives it.
        QTest::keyClick(editor->windowHandle(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_FALSE(frame->PendingChanges());
        EXPECT_FALSE(frame->PanelCriteriaEdited()->isVisibleTo(frame));
        ASSERT_TRUE(idle());
        EXPECT_TRUE(editor->OKButton()->isEnabled());
    }
}

// The caption names the collection, where it stands and what it is; the
// bar under the filter resizes it only while it is unfolded.
TEST_F(DataStructureSettingTest, CaptionNamesTheDatabaseAndServerAndTheSplitterFollowsTheFilter)
{
    openEditor();
    EXPECT_EQ(editor->TitleText(), QStringLiteral("parcels @shop (stand-in) - Collection"));
    EXPECT_EQ(editor->windowTitle(), editor->TitleText()) << "no load runs: no status in front";

    TFilterSortFrame *frame = editor->FilterSortFrame();
    TNarrowHeightSplitter *splitter = editor->FilterSplitter();
    EXPECT_TRUE(splitter->isVisible());
    EXPECT_FALSE(splitter->isEnabled()) << "the filter starts folded";
    frame->FilterNestedListFrame()->FilterIcon()->click();
    EXPECT_TRUE(splitter->isEnabled());
    QWidget *top = frame->parentWidget();
    const int before = top->height();
    EXPECT_GE(before, 160) << "unfolded, the filter list has room for its rows above the Apply bar";
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(5, 1));
    QTest::mouseMove(splitter, QPoint(5, 41));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(5, 41));
    EXPECT_EQ(top->height(), before + 40);
    frame->FilterNestedListFrame()->FilterIcon()->click();
    EXPECT_FALSE(splitter->isEnabled());
    frame->FilterNestedListFrame()->FilterIcon()->click();
    EXPECT_EQ(top->height(), before + 40) << "unfolding again keeps the size the user chose";
}

// The filter's value popup offers the field's own values, then the
// workspace's parameters; hints come from the core library.
TEST_F(DataStructureSettingTest, TheFilterOffersTheFieldsSampleValues)
{
    openEditor();
    TFilterNestedListFrame *filter = editor->FilterSortFrame()->FilterNestedListFrame();
    ASSERT_TRUE(filter->ObtainSampleValueListEvent);
    const std::unique_ptr<QStringList> values(filter->ObtainSampleValueListEvent(QStringLiteral("to.address.city")));
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->contains(QStringLiteral("Oslo")));
    EXPECT_TRUE(values->contains(QStringLiteral("Bergen")));
    EXPECT_TRUE(filter->ObtainHintEvent);
    TFilterNestedList *list = filter->FilterNestedList();
    EXPECT_EQ(list->ValuePickerCustomValueFilterName, Localization::rsChartShowParametersOnly);
    ASSERT_TRUE(list->ValuePickerCustomValueFilterEvent);
    EXPECT_TRUE(list->ValuePickerCustomValueFilterEvent(false, QStringLiteral("Oslo")));
    EXPECT_FALSE(list->ValuePickerCustomValueFilterEvent(true, QStringLiteral("Oslo")))
        << "a plain value is no parameter";
}

// Ctrl+F opens the preview's find bar wherever the focus is; F3 is taken
// by the preview too; keys the filter does not use reach the focused control.
TEST_F(DataStructureSettingTest, FindKeysReachThePreviewFromAnywhere)
{
    openEditor();
    editor->activateWindow();
    QWidget *tree = editor->FieldTree()->VTree;
    tree->setFocus();
    ASSERT_TRUE(waitUntil([&] { return tree->hasFocus(); }));
    // Counts the presses of the typed key that reach the tree, that is, that
    // the window did not take (not those of Ctrl and Alt before it).
    struct KeysSeen : QObject {
        Qt::Key key = Qt::Key_unknown;
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            seen += event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key;
            return false;
        }
    } probe;
    tree->installEventFilter(&probe);
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
        int findBar; // the find bar shows afterwards (1) or not (0); -1: not looked at
    };
    const Case cases[] = {
        {"Ctrl+F opens the find bar", Qt::Key_F, Qt::ControlModifier, true, 1},
        {"F3 finds the next", Qt::Key_F3, Qt::NoModifier, true, -1},
        {"Ctrl+Alt+F is no find key", Qt::Key_F, Qt::ControlModifier | Qt::AltModifier, false, 0},
        {"the folded filter takes no arrows", Qt::Key_Down, Qt::NoModifier, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editor->Frame()->SearchBarFrame()->hide();
        tree->setFocus();
        ASSERT_TRUE(waitUntil([&] { return tree->hasFocus(); }));
        probe.seen = 0;
        probe.key = c.key;
        QTest::keyClick(tree, c.key, c.modifiers);
        EXPECT_EQ(probe.seen, c.taken ? 0 : 1);
        if (c.findBar >= 0)
            EXPECT_EQ(editor->Frame()->SearchBarFrame()->isVisibleTo(editor), c.findBar == 1);
    }
    tree->removeEventFilter(&probe);
}

// Each key the window passes on reaches the unfolded filter list, typed
// after a click on the list's row. Ctrl+C and Ctrl+V are not passed on.
TEST_F(DataStructureSettingTest, TheFilterListAnswersEveryKeyTypedIntoItsRows)
{
    openEditor();
    QApplication::setActiveWindow(editor);
    TFilterSortFrame *frame = editor->FilterSortFrame();
    frame->FilterNestedListFrame()->FilterIcon()->click();
    ASSERT_FALSE(frame->IsCollapsed());
    QList<criteriakeys::KeyCase> cases;
    for (const criteriakeys::KeyCase &c : criteriakeys::SharedCases())
        if (!c.Keys.contains(criteriakeys::Key{Qt::Key_C, Qt::ControlModifier}))
            cases << c;
    criteriakeys::ExpectKeysAct(criteriakeys::FilterListUnderTest(frame->FilterNestedListFrame()->FilterNestedList()),
                                cases);
}

// The filter's list takes its keys through this window: End and Home walk
// the rows, Delete removes the selected condition.
TEST_F(DataStructureSettingTest, FilterListKeysReachTheList)
{
    openEditor();
    editor->activateWindow();
    TFilterSortFrame *frame = editor->FilterSortFrame();
    TFilterNestedListFrame *filter = frame->FilterNestedListFrame();
    filter->FilterIcon()->click();
    ASSERT_FALSE(frame->IsCollapsed());
    filter->AddFilterItem(new TFilterItem(QStringLiteral("to.address.city"), DatasetFieldTypeString, 1,
                                          QStringLiteral("Oslo"), fvtString));
    filter->AddFilterItem(new TFilterItem(QStringLiteral("to.name"), DatasetFieldTypeString, 1,
                                          QStringLiteral("Ann"), fvtString));
    TFilterNestedList *list = filter->FilterNestedList();
    ASSERT_EQ(list->RootNode()->ChildNodesCount(), 2);
    TNestedListRow *first = list->DisplayRows().first();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(2, first->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
    ASSERT_EQ(list->SelectedRowIndexes(), QList<int>{0});

    struct Step {
        Qt::Key key;
        int selected;
        int conditions;
    };
    const int last = int(list->DisplayRows().size()) - 1;
    for (const Step &step : {Step{Qt::Key_End, last, 2}, Step{Qt::Key_Home, 0, 2}, Step{Qt::Key_Delete, 0, 1}}) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{step.selected}) << "after key " << step.key;
        EXPECT_EQ(list->RootNode()->ChildNodesCount(), step.conditions) << "after key " << step.key;
    }
}

// "Show Parameters Only" keeps the workspace's parameters, and its check
// box tells once that parameters can be used here.
TEST_F(DataStructureSettingTest, ShowParametersOnlyKeepsParametersAndHintsOnce)
{
    openEditor();
    TFilterNestedList *list = editor->FilterSortFrame()->FilterNestedListFrame()->FilterNestedList();
    const QString year = facade.chartsWorkspaceFormObtainParameterIdentifier(service, QStringLiteral("Year"));
    ASSERT_FALSE(year.isEmpty()) << "the sample workspace has the parameter Year";
    EXPECT_TRUE(list->ValuePickerCustomValueFilterEvent(true, year));

    THintPopoverManager hints;
    editor->SetHintPopoverManager(&hints);
    QWidget popup;
    popup.resize(300, 200);
    auto *check = new QCheckBox(&popup);
    popup.show();
    list->ValuePickerCustomValueFilterCustomSetupEvent(&popup, check);
    EXPECT_TRUE(hints.CheckHintExistByOwnerControl(check));
    list->ValuePickerCustomValueFilterClickedEvent(check);
    EXPECT_FALSE(hints.CheckHintExistByOwnerControl(check)) << "a click closes the hint";
    list->ValuePickerCustomValueFilterCustomSetupEvent(&popup, check);
    EXPECT_FALSE(hints.CheckHintExistByOwnerControl(check)) << "shown once only";
}

// Unticking a field in the tree and ticking it again, with the keyboard:
// the preview's column hides and comes back at the width it had, as the
// viewer's own column list brings it back.
TEST_F(DataStructureSettingTest, AFieldTickedAgainBringsItsColumnBackAtItsWidth)
{
    openEditor();
    TZelmoraGrid *grid = editor->Frame()->NGrid;
    int col = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == QLatin1String("paid"))
            col = i + grid->IndicatorOffset();
    ASSERT_GE(col, 0);
    grid->SetColWidths(col, 204);
    QTreeWidget *tree = editor->FieldTree()->VTree;
    tree->setCurrentItem(editor->FieldNode(QStringLiteral("paid")));
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_FALSE(enabledInSetting(QStringLiteral("paid")));
    EXPECT_FALSE(editor->IsColumnShown(QStringLiteral("paid")));
    EXPECT_EQ(grid->ColWidths(col), 0);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_TRUE(enabledInSetting(QStringLiteral("paid")));
    EXPECT_TRUE(editor->IsColumnShown(QStringLiteral("paid")));
    EXPECT_EQ(grid->ColWidths(col), 204);
}
