// The dockable form's bars, information panes and stored grid column
// widths.
#include "ClientDataSet.h"
#include "DBGrid.h"
#include "DockTabHost.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using zplatform::SettingsStore;

namespace {

// The smallest dockable form that can be created; its window title serves as the caption when a
// test adds its tab by hand.
class BarsDesigner : public TDockableBaseForm
{
public:
    BarsDesigner() { setWindowTitle(QStringLiteral("Designer")); }
};

// Cleans up two kinds of form: windows in the cycle list, such as hosts, and forms from newForm()
// that were not docked anywhere.
class DockableBars : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Pending deletions run first, so that the list fetched next does not name windows already
        // on their way out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<TWindowBaseForm *> windows = WindowCycleList();
        for (TWindowBaseForm *window : windows)
            window->Free();
        // The QPointer turns null when its form is destroyed, so a form that went with the windows
        // above is not freed twice.
        for (BarsDesigner *form : loose)
            if (form)
                form->Free();
        QApplication::processEvents();
    }
    // Remembers the form for TearDown, which frees it even when a failed ASSERT leaves the test
    // early.
    BarsDesigner *newForm()
    {
        loose << TBaseForm::Create<BarsDesigner>();
        return loose.last();
    }
    QList<QPointer<BarsDesigner>> loose;
};

// The bar must measure 22 scaled units in each state: docked, floating and docked again.
TEST_F(DockableBars, StatusBarKeepsItsHeightAfterFloatingAndDocking)
{
    auto *host = TBaseForm::Create<TDockTabHostForm>();
    BarsDesigner *form = TBaseForm::Create<BarsDesigner>();
    auto *layout = new QVBoxLayout(form);
    auto *bar = new QStatusBar(form);
    layout->addStretch();
    layout->addWidget(bar);
    form->SetStatusBar(bar);
    EXPECT_FALSE(bar->isSizeGripEnabled());
    host->DockForm(form);
    // A second form keeps a tab in the host after the first one is floated, so there is still a
    // host to dock back into.
    host->DockForm(TBaseForm::Create<BarsDesigner>());
    host->show();
    const int expected = form->ScaleValue(22);
    EXPECT_EQ(bar->height(), expected);
    // WMFloatForm and WMDockForm move only the form, so the test edits the tab strip itself: the
    // tab goes before floating and is added again before docking. The form was docked first, hence
    // index 0.
    host->DockTabStrip()->DeleteTab(0);
    form->WMFloatForm(host, nullptr);
    QApplication::processEvents();
    EXPECT_NE(form->window(), host);
    EXPECT_EQ(bar->height(), expected);
    host->DockTabStrip()->AddTab(form->windowTitle(), form, clNone);
    form->WMDockForm(host->PanelDockHost(), false);
    QApplication::processEvents();
    EXPECT_EQ(form->window(), host);
    EXPECT_EQ(bar->height(), expected);
}

// A bar placed directly on the form gets 27 scaled units. When it sits in nested panels, the
// outermost one, the direct child of the form, gets 29 and the bar is not set to 27.
TEST_F(DockableBars, ToolBarGetsItsHeightOrItsOuterPanelDoesInNestedPanels)
{
    BarsDesigner *plain = newForm();
    auto *bar = new QToolBar(plain);
    plain->SetToolBar(bar);
    EXPECT_EQ(bar->height(), plain->ScaleValue(27));
    EXPECT_EQ(plain->ToolBar(), bar);

    BarsDesigner *nested = newForm();
    auto *outer = new QWidget(nested);
    auto *inner = new QWidget(outer);
    auto *nestedBar = new QToolBar(inner);
    nested->SetToolBar(nestedBar);
    EXPECT_EQ(outer->height(), nested->ScaleValue(29));
    EXPECT_NE(nestedBar->height(), nested->ScaleValue(27));

    nested->SetToolBar(nullptr); // ignored
    EXPECT_EQ(nested->ToolBar(), nestedBar);
}

// Choosing a pane moves it to the end of the list. With the big AI button on, the AI pane is
// dropped as soon as another is chosen: General, AI becomes General, Column. With it off, the AI
// pane stays: General, Column, AI becomes Column, AI, General.
TEST_F(DockableBars, TheCurrentPaneIsLastAndTheAIPaneGoesWhenAnotherIsChosen)
{
    // The option is global, so it is put back at the end. Only EXPECT checks are used in between,
    // which do not leave the test early.
    const bool saved = ZelmoraOptions.ShowBigAIButton;
    BarsDesigner *form = newForm();
    EXPECT_EQ(form->InformationPaneList(), QList<TInformationPane>{ipGeneral});
    ZelmoraOptions.ShowBigAIButton = true;
    form->SetCurrentInformationPane(ipAIAssistant);
    EXPECT_EQ(form->InformationPaneList(), (QList<TInformationPane>{ipGeneral, ipAIAssistant}));
    form->SetCurrentInformationPane(ipColumn);
    EXPECT_EQ(form->InformationPaneList(), (QList<TInformationPane>{ipGeneral, ipColumn}));
    ZelmoraOptions.ShowBigAIButton = false;
    form->SetCurrentInformationPane(ipAIAssistant);
    form->SetCurrentInformationPane(ipGeneral);
    EXPECT_EQ(form->InformationPaneList(), (QList<TInformationPane>{ipColumn, ipAIAssistant, ipGeneral}));
    EXPECT_EQ(form->GetCurrentInformationPane(), ipGeneral);
    ZelmoraOptions.ShowBigAIButton = saved;
}

// Runs against the real settings store under a test key. The column names are chosen to look like
// paths, since they become part of a key.
class GridColumnWidths : public DockableBars
{
protected:
    void SetUp() override
    {
        // Removes what an interrupted earlier run may have left, which would otherwise be loaded
        // as stored widths.
        SettingsStore::deleteKey(SettingsRoot::CurrentUser, kObjectKey);
        for (const QString &name : names)
            table.FieldDefs().Add(name, ftWideString, 20);
        table.CreateDataSet();
        grid.SetDataSet(&table);
    }
    void TearDown() override
    {
        SettingsStore::deleteKey(SettingsRoot::CurrentUser, kObjectKey);
        SettingsStore::deleteKey(SettingsRoot::CurrentUser, QStringLiteral("Software\\ZelmoraTest\\Columns"));
        DockableBars::TearDown();
    }
    // The grid counts its indicator column too. With an offset of 1, field 0 is grid column 1.
    int width(int column) const { return grid.ColWidths(column + grid.IndicatorOffset()); }
    void setWidth(int column, int value) { grid.SetColWidths(column + grid.IndicatorOffset(), value); }

    const QString kObjectKey = QStringLiteral("Software\\ZelmoraTest\\Object");
    const QStringList names{QStringLiteral("Name"), QStringLiteral("..\\..\\Escape"), QStringLiteral(".."),
                            QStringLiteral("a\\b")};
    // Declared before the grid, so it is destroyed after it and the grid does not outlive its data
    // set.
    TClientDataSet table;
    TCustomDBGrid grid;
};

// Loading fills the dictionary with the widths the grid had at that time, and saving compares
// against it. Columns 1 to 3 are set to 121, 122 and 123 and must be stored; column 0 is left
// alone.
TEST_F(GridColumnWidths, ChangedWidthsAreStoredAndComeBackWhenTheGridOpensAgain)
{
    BarsDesigner *form = newForm();
    ASSERT_EQ(grid.ColumnCount(), names.size());
    TGridColumnWidthDictionary widths;
    form->LoadGridColumnWidths(kObjectKey, &grid, widths);
    const int untouched = width(0);
    for (int i = 1; i < names.size(); ++i)
        setWidth(i, 120 + i);
    form->SaveGridColumnWidths(kObjectKey, &grid, widths);

    // Every stored width lies below the object's key, whatever the name.
    for (int i = 1; i < names.size(); ++i) {
        const QString key = TDockableBaseForm::GridColumnWidthKey(kObjectKey, names.at(i));
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(key.startsWith(kObjectKey + QStringLiteral("\\Columns\\")));
        // The object key has two backslashes, so the full key must have four: one before "Columns"
        // and one before the name. A name such as "a\b" may therefore not bring its own separator
        // along.
        EXPECT_EQ(key.count(QLatin1Char('\\')), kObjectKey.count(QLatin1Char('\\')) + 2);
        SettingsKey stored;
        ASSERT_TRUE(stored.openReadOnly(SettingsRoot::CurrentUser, key));
        EXPECT_EQ(stored.readDWord(QStringLiteral("Width")), quint32(120 + i));
    }
    // If the dots were resolved as a path, Object\Columns\..\..\Escape would end up here, outside
    // the object's key.
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, QStringLiteral("Software\\ZelmoraTest\\Escape")));
    // The unchanged column wrote nothing.
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser,
                                          TDockableBaseForm::GridColumnWidthKey(kObjectKey, names.at(0))));

    // A fresh grid on the same object; loading twice replaces the record.
    TCustomDBGrid again;
    again.SetDataSet(&table);
    TGridColumnWidthDictionary second;
    form->LoadGridColumnWidths(kObjectKey, &again, second);
    form->LoadGridColumnWidths(kObjectKey, &again, second);
    // The dictionary is keyed by grid, so the second load overwrites the first entry.
    EXPECT_EQ(second.size(), 1);
    EXPECT_EQ(again.ColWidths(0 + again.IndicatorOffset()), untouched);
    for (int i = 1; i < names.size(); ++i)
        EXPECT_EQ(again.ColWidths(i + again.IndicatorOffset()), 120 + i);
    EXPECT_EQ(second.value(&again).value(names.at(1)), 121);
}

// The width of 150 differs from the default, but with an empty dictionary there is nothing to
// compare it with, so saving leaves the store untouched.
TEST_F(GridColumnWidths, NothingIsStoredForAGridThatWasNeverLoadedOrAFormUnderAModel)
{
    BarsDesigner *form = newForm();
    TGridColumnWidthDictionary none;
    setWidth(0, 150);
    form->SaveGridColumnWidths(kObjectKey, &grid, none);
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, kObjectKey));
    form->SetIsDesignFormUnderModel(true);
    // A form under a model gets one fixed key, and the null argument does not matter to it.
    EXPECT_EQ(form->ObtainGridColumnKey(nullptr), QStringLiteral("dummyColResizeKey"));
}

} // namespace
