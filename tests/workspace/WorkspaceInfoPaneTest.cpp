// The workspace window's information pane and the view settings: the lines
// of the object information pane, the relation trees flat and nested, the
// page and picture rules of a selection, the object list's context menu by
// selection, the stored view settings and the first window size; and,
// against the real core library, the pane following a selection of the
// sample workspace.
#include "WorkspaceWindowFixture.h"
#include "../common/TreeClicks.h"

#include "ChartsObjectInfoFrame.h"
#include "InfoPageControlFrame.h"
#include "NotificationBar.h"
#include "CMChartsWorkspace.h"
#include "ResourcePictures.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceInfoPane.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectPopup.h"
#include "../common/PseudoTranslation.h"
#include "WorkspaceRelationTrees.h"
#include "WorkspaceViewSettings.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using libkorInterface::STChartsObjectRelationNode;

namespace {

// ---- Object information pane ----------------------------------------------------------

class ObjectInfoFrameTest : public ::testing::Test {
protected:
    // The frame gets a size and is shown before any object is set, because the tests compare
    // positions of its controls and ask which of them are hidden.
    void SetUp() override
    {
        frame.resize(280, 500);
        frame.PrepareShow();
        frame.show();
    }
    // Builds a plain line of name and value; the empty third member means that it has no rows of
    // its own, unlike the group line further down.
    static TObjectInfoLine pair(const char *name, const QString &value) { return {QString::fromLatin1(name), value, {}}; }
    TChartsObjectInfoFrame frame;
};

// The four lines cover the four forms a value takes: a short text in a line edit, an empty one as
// "--", a text with line breaks in an unwrapped memo, and the line named 371 in a wrapped memo
// beside an icon.
TEST_F(ObjectInfoFrameTest, EachLineBecomesTheControlItsValueNeeds)
{
    frame.SetObject(QStringLiteral("Sales"), QString(), QStringLiteral("Chart"),
                    {pair("Name", QStringLiteral("Sales")), pair("Remarks", QString()),
                     pair("Query", QStringLiteral("select 1\r\nfrom t")), pair("371", QStringLiteral("Apply first"))});
    ASSERT_FALSE(frame.ObjectInfoPanel()->isHidden());
    // Three captions: the state line has its icon in place of a caption.
    ASSERT_EQ(frame.Labels().size(), 3);
    EXPECT_EQ(frame.Labels().at(1)->text(), QStringLiteral("Remarks"));
    ASSERT_EQ(frame.Images().size(), 1);
    ASSERT_EQ(frame.Values().size(), 4);
    auto *name = qobject_cast<QLineEdit *>(frame.Values().at(0));
    auto *empty = qobject_cast<QLineEdit *>(frame.Values().at(1));
    auto *query = qobject_cast<QPlainTextEdit *>(frame.Values().at(2));
    auto *state = qobject_cast<QPlainTextEdit *>(frame.Values().at(3));
    // Each cast gives null when the control is of another class, so the test stops here before it
    // reads through a wrong pointer.
    ASSERT_TRUE(name && empty && query && state);
    EXPECT_EQ(name->text(), QStringLiteral("Sales"));
    EXPECT_EQ(empty->text(), QStringLiteral("--"));
    // The carriage return and line feed count as one break, so the memo holds two blocks and reads
    // back with a single newline.
    EXPECT_EQ(query->toPlainText(), QStringLiteral("select 1\nfrom t"));
    EXPECT_EQ(query->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(query->document()->blockCount(), 2);
    EXPECT_EQ(state->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_GT(state->x(), frame.Images().first()->x());
    // Every value has its copy button.
    EXPECT_EQ(frame.CopyPanels().size(), 4);
}

TEST_F(ObjectInfoFrameTest, ASecondObjectLeavesNoControlOfTheFirst)
{
    frame.SetObject(QStringLiteral("a"), QString(), QString(),
                    {pair("Name", QStringLiteral("a")), pair("Remarks", QStringLiteral("r")),
                     pair("Created", QStringLiteral("today"))});
    frame.SetObject(QStringLiteral("b"), QString(), QString(), {pair("Name", QStringLiteral("b"))});
    EXPECT_EQ(frame.Labels().size(), 1);
    EXPECT_EQ(frame.Values().size(), 1);
    // The frame's own lists could be right while old widgets still stand in the panel, so the
    // panel's children are counted too. Of the first object's three rows nothing may stay visible;
    // the one row left accounts for two widgets, its caption and its value.
    int shownChildren = 0;
    for (QObject *child : frame.ObjectInfoPanel()->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isHidden())
            ++shownChildren;
    EXPECT_EQ(shownChildren, 2);
}

TEST_F(ObjectInfoFrameTest, TheEmptyStatesReadTheirTextsAndAnEmptySelectionChangesNothing)
{
    EXPECT_FALSE(frame.EmptyPanel()->isHidden());
    EXPECT_EQ(frame.EmptyLabel()->text(), QStringLiteral("No Object Selected"));
    frame.SetObject(QStringLiteral("a"), QString(), QString(), {pair("Name", QStringLiteral("a"))});
    // An empty list and a null object both leave the shown object in place, which is why its one
    // value is still there. The cast names the overload that takes an object pointer.
    frame.SetMultipleObject({});
    frame.SetObject(static_cast<TCMBase *>(nullptr));
    EXPECT_EQ(frame.Values().size(), 1);
    // Clearing the pane takes this explicit call. It also changes the text from "No Object
    // Selected", which the frame shows at the start, to the one for missing information.
    frame.SetEmptyObject();
    EXPECT_EQ(frame.EmptyLabel()->text(), QStringLiteral("No object information available."));
    EXPECT_TRUE(frame.ClientPanel()->isHidden());
}

TEST_F(ObjectInfoFrameTest, WithoutATitleTheTitlePanelReadsUntitled)
{
    frame.SetShowTitlePanel(true);
    frame.SetObject(QString(), QString(), QStringLiteral("Data Source"), {});
    EXPECT_EQ(frame.TitleEdit()->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(frame.SubtitleLabel()->text(), QStringLiteral("Data Source"));
}

TEST_F(ObjectInfoFrameTest, AGroupIsAHeadingOverRowsOfNameAndValue)
{
    // One heading with three rows: the heading is the single label, the rows give 3 x 2 = 6 value
    // controls, and the value halves give 3 copy buttons.
    TObjectInfoLine group{QStringLiteral("Fields"), QString(),
                          {{QStringLiteral("id"), QStringLiteral("Integer")},
                           {QStringLiteral("name"), QStringLiteral("Text")},
                           {QStringLiteral("price"), QStringLiteral("Number")}}};
    frame.SetObject(QStringLiteral("t"), QString(), QString(), {group});
    ASSERT_EQ(frame.Labels().size(), 1);
    // A name edit and a value memo per row; only the values can be copied.
    EXPECT_EQ(frame.Values().size(), 6);
    EXPECT_EQ(frame.CopyPanels().size(), 3);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(frame.Values().at(0))->font().italic());
}

// ---- Relation trees -------------------------------------------------------------------

// Handles 1.. stand for objects; names and kinds come from a table.
struct FakeObjects {
    // The key is the number inside the made-up handle. The handles are looked up by that number
    // and do not point at real objects.
    QMap<quintptr, QPair<QString, int>> objects; // name, kind rank
    void *add(quintptr id, const char *name, int rank)
    {
        objects.insert(id, {QString::fromLatin1(name), rank});
        return reinterpret_cast<void *>(id);
    }
    // The lookups keep a pointer to this table, so the table must outlive them and every tree fill
    // that uses them. A handle that was not added gives an empty name and rank 0.
    TRelationTreeLookups lookups() const
    {
        TRelationTreeLookups l;
        l.DisplayName = [this](void *h) { return objects.value(quintptr(h)).first; };
        l.Compare = [this](void *a, void *b) {
            const auto x = objects.value(quintptr(a)), y = objects.value(quintptr(b));
            // The rank decides first and the name only between equal ranks. Natural order puts
            // "chart 2" before "chart 10", where a plain text comparison would turn them round.
            if (x.second != y.second)
                return x.second < y.second ? -1 : 1;
            return NaturalCompareStr(x.first, y.first);
        };
        return l;
    }
};

// Builds a node with its list of used objects on the heap, also when the list is empty, so
// usingList is not null for any node made here.
STChartsObjectRelationNode node(void *object, QList<STChartsObjectRelationNode> uses = {})
{
    STChartsObjectRelationNode n;
    n.Init();
    n.cmObject = object;
    n.usingList = new QList<STChartsObjectRelationNode>(uses);
    return n;
}

QStringList topTexts(const QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

TEST(RelationTreeTest, AnObjectReachedAlongTwoPathsShowsOnceFlatAndOncePerPathNested)
{
    FakeObjects fake;
    void *source = fake.add(1, "orders", 1);
    void *chart10 = fake.add(2, "chart 10", 2);
    void *chart2 = fake.add(3, "chart 2", 2);
    // A dashboard uses two charts, each using the same data source.
    STChartsObjectRelationNode record = node(fake.add(9, "board", 3),
                                             {node(chart10, {node(source)}), node(chart2, {node(source)})});
    QTreeWidget tree;
    // In the flat tree the data source is reached through both charts but stands once. Its rank 1
    // puts it before the charts of rank 2.
    FillRelationTree(&tree, *record.usingList, TChartsRelationDirection::Using, true,
                     fake.lookups());
    EXPECT_EQ(topTexts(tree), (QStringList{"orders", "chart 2", "chart 10"}));
    EXPECT_EQ(RelationTreeItemObject(tree.topLevelItem(0)), source);

    // The same tree is filled a second time, so exactly two top-level items also shows that the
    // flat fill's three were removed. The data source now sits once under each chart.
    FillRelationTree(&tree, *record.usingList, TChartsRelationDirection::Using, false, fake.lookups());
    ASSERT_EQ(topTexts(tree), (QStringList{"chart 2", "chart 10"}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(tree.topLevelItem(i)->childCount(), 1);
        EXPECT_EQ(tree.topLevelItem(i)->child(0)->text(0), QStringLiteral("orders"));
    }
    // The record is released last, since both fills read its list.
    ReleaseChartsObjectRelationTree(record);
}

TEST(RelationTreeTest, OnlyDataSourcesChartsAndDashboardsOfferADesignCommand)
{
    using namespace libkorInterface;
    EXPECT_EQ(RelationDesignCaption(ChartsDataSource), QStringLiteral("Design Data Source"));
    EXPECT_EQ(RelationDesignCaption(ChartsChart), QStringLiteral("Design Chart"));
    EXPECT_EQ(RelationDesignCaption(ChartsDashboard), QStringLiteral("Design Dashboard"));
    // An empty caption is how a kind without a design command is told apart from the other three.
    EXPECT_TRUE(RelationDesignCaption(ChartsParameter).isEmpty());
}

// ---- Page and picture rules -----------------------------------------------------------

TEST(InfoPaneRulesTest, ADataSourceHidesUsingAndADashboardHidesUsedBy)
{
    struct Case {
        TChartsObjectKind kind;
        bool usingShown, usedByShown;
    };
    for (const Case c : {Case{TChartsObjectKind::DataSource, false, true}, Case{TChartsObjectKind::Chart, true, true},
                         Case{TChartsObjectKind::Dashboard, true, false},
                         Case{TChartsObjectKind::Parameter, true, true}}) {
        const TRelationPagesShown pages = RelationPagesFor(c.kind);
        EXPECT_EQ(pages.Using, c.usingShown) << int(c.kind);
        EXPECT_EQ(pages.UsedBy, c.usedByShown) << int(c.kind);
    }
}

TEST(InfoPaneRulesTest, TheTitlePictureFollowsKindStateAndDisplayStatus)
{
    // The second argument is the display status and the last the chart type, -1 for kinds that
    // have none. Status 2 lays the pending picture over the chart's own title picture.
    const TObjectIconNames pending = ObtainObjectIconNames(TChartsObjectKind::Chart, 2, 0, 0);
    EXPECT_FALSE(pending.Title.isEmpty());
    EXPECT_EQ(pending.Overlay, QStringLiteral("PENDING_64"));
    // With status 1 and a third argument of 2 the data source loses its own picture to the unknown
    // one and gets the error overlay. The two checks at the end, with status 0, keep the picture
    // of their kind, the dashboard even with a third argument of 1.
    const TObjectIconNames broken = ObtainObjectIconNames(TChartsObjectKind::DataSource, 1, 2, -1);
    EXPECT_EQ(broken.Title, QStringLiteral("UNKNOWN_64"));
    EXPECT_EQ(broken.Overlay, QStringLiteral("ERROR_OVERLAY_64"));
    EXPECT_FALSE(broken.FromResvista);
    EXPECT_EQ(ObtainObjectIconNames(TChartsObjectKind::DataSource, 0, 0, -1).Title, QStringLiteral("DATASOURCE_64"));
    EXPECT_EQ(ObtainObjectIconNames(TChartsObjectKind::Dashboard, 0, 1, -1).Title, QStringLiteral("DASHBOARD_64"));
}

// Every picture the pane may ask for, of every kind, chart type and status,
// is one of the program's, drawn at the sizes of the three scales.
TEST(InfoPaneRulesTest, EveryTitlePictureThePaneUsesIsAPictureOfTheProgram)
{
    // A set, because the loops run through 5 x 3 x 24 = 360 combinations and many of them give the
    // same name.
    QSet<QString> names;
    const TChartsObjectKind kinds[] = {TChartsObjectKind::DataSource, TChartsObjectKind::Chart,
                                       TChartsObjectKind::Dashboard, TChartsObjectKind::Parameter,
                                       TChartsObjectKind::Unknown};
    for (const TChartsObjectKind kind : kinds)
        for (qint32 status = 0; status < 3; ++status)
            for (qint32 chartType = -1; chartType <= 22; ++chartType) {
                const TObjectIconNames icons = ObtainObjectIconNames(kind, status, 0, chartType);
                names << icons.Title;
                // An empty overlay name means that nothing is drawn over the title, so there is no
                // picture to look for.
                if (!icons.Overlay.isEmpty())
                    names << icons.Overlay;
            }
    names << TCMChartsWorkspace().GetImage64Str();
    // A lower bound on the number of different names. Without it a function that returned one name
    // for everything would pass the size checks below.
    EXPECT_GE(names.size(), 23 + 6);
    for (const QString &name : std::as_const(names)) {
        // Each picture exists under its plain name and with two suffixes for the larger scales: 64
        // x 1.5 = 96 and 64 x 2 = 128.
        const std::pair<const char *, int> variants[] = {{"", 64}, {"_150", 96}, {"_200", 128}};
        for (const auto &[suffix, size] : variants) {
            QImage picture;
            // A resource that is missing or cannot be read leaves the image null with size 0 by 0,
            // so the size check fails and prints the name and suffix.
            picture.loadFromData(ModuleResource(TResourceModule::Program, name + QLatin1String(suffix)));
            EXPECT_EQ(picture.size(), QSize(size, size)) << name.toStdString() << suffix;
        }
    }
}

TEST(InfoPaneRulesTest, TheWorkspaceTitleIsItsFileNameOnlyForAnExternalFile)
{
    // The file name is used without folder and extension, and only while the first flag is off and
    // the second on. With both flags on, the stored name wins, as it does with both off. With
    // neither a name nor a path the title falls back to "Untitled".
    EXPECT_EQ(WorkspaceTitleFor(false, true, QStringLiteral("n"), QStringLiteral("/d/Report.zbi")),
              QStringLiteral("Report"));
    EXPECT_EQ(WorkspaceTitleFor(false, false, QStringLiteral("Cloud one"), QStringLiteral("/d/x.zbi")),
              QStringLiteral("Cloud one"));
    EXPECT_EQ(WorkspaceTitleFor(true, true, QStringLiteral("Sample"), QStringLiteral("/d/s.zbi")),
              QStringLiteral("Sample"));
    EXPECT_EQ(WorkspaceTitleFor(false, true, QString(), QString()), QStringLiteral("Untitled"));
}

// ---- Context menu ---------------------------------------------------------------------

QStringList infoCaptions(const QList<TObjectPopupItem> &items)
{
    // Separators are kept in the list as "-", so the comparison covers the grouping of the items
    // as well as their order.
    QStringList list;
    for (const TObjectPopupItem &item : items)
        list << item.Caption;
    return list;
}

TEST(ObjectPopupTest, TheItemsFollowTheKindAndNumberOfSelectedObjects)
{
    using K = TChartsObjectKind;
    const QString set = QStringLiteral("Set Data Source...");
    struct Case {
        const char *name;
        QList<K> selection;
        QStringList items;
    };
    // Several selected objects lose the commands that act on a single one, such as New, Duplicate
    // and Rename. Setting a data source stays for two charts but goes once a dashboard is among
    // them, and an unknown object gives no menu at all.
    const Case cases[] = {
        {"nothing", {}, {"New Data Source", "New Chart", "New Dashboard", "New Parameter", "-", "Paste"}},
        {"a data source",
         {K::DataSource},
         {"Design Data Source", "New Data Source", "Delete Data Source", "Duplicate Data Source", "-", "Copy",
          "Rename"}},
        {"a chart",
         {K::Chart},
         {"Design Chart", "New Chart", "Delete Chart", "Duplicate Chart", "-", set, "-", "Copy", "Rename"}},
        {"a parameter",
         {K::Parameter},
         {"Edit Parameter", "New Parameter", "Delete Parameter", "Duplicate Parameter", "-", "Copy", "Rename"}},
        {"an unknown object", {K::Unknown}, {}},
        {"two charts", {K::Chart, K::Chart}, {"Delete 2 Items", "-", set, "-", "Copy"}},
        {"a chart and a dashboard", {K::Chart, K::Dashboard}, {"Delete 2 Items", "-", "Copy"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument says whether there is something to paste. It is false here and
        // "Paste" is still expected with nothing selected: the flags change whether an item is
        // enabled, not whether it is listed.
        EXPECT_EQ(infoCaptions(ObjectPopupItems(c.selection, false, true)), c.items);
    }
}

// Under a translation that brackets every catalogue entry, no popup of the
// object list shows a word of its own, whatever is selected; the menu built
// from the items shows the same texts.
TEST(ObjectPopupTest, EveryItemComesFromTheCatalogue)
{
    using K = TChartsObjectKind;
    // The translation must be in place before the items are built, because their captions are read
    // from the catalogue at that moment. It stays for the whole test.
    TPseudoTranslation translation;
    const QList<QList<K>> selections = {{},          {K::DataSource}, {K::Chart},           {K::Dashboard},
                                        {K::Parameter}, {K::Chart, K::Chart}, {K::Chart, K::Dashboard}};
    for (const QList<K> &selection : selections) {
        QMenu menu;
        // The command handler does nothing, as the test reads the menu's texts and triggers no
        // item.
        FillObjectPopupMenu(&menu, ObjectPopupItems(selection, true, true), [](TObjectPopupCommand) {});
        // An empty menu would have no untranslated text and so pass without showing anything. The
        // unknown kind is left out of the selections for the same reason: it has no items.
        EXPECT_FALSE(menu.actions().isEmpty()) << selection.size();
        const QStringList found = TPseudoTranslation::UntranslatedTexts(&menu);
        EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ObjectPopupTest, PasteAndSetDataSourceAreEnabledOnlyWhenTheyCanAct)
{
    // Returns the state of the first item with the command. A missing item is reported as a
    // failure of its own, since the false returned for it would otherwise satisfy the checks that
    // expect a disabled item.
    const auto enabled = [](const QList<TObjectPopupItem> &items, TObjectPopupCommand command) {
        for (const TObjectPopupItem &item : items)
            if (item.Command == command)
                return item.Enabled;
        ADD_FAILURE() << "no such item";
        return false;
    };
    EXPECT_FALSE(enabled(ObjectPopupItems({}, false, true), TObjectPopupCommand::Paste));
    EXPECT_TRUE(enabled(ObjectPopupItems({}, true, true), TObjectPopupCommand::Paste));
    const QList<TChartsObjectKind> charts{TChartsObjectKind::Chart, TChartsObjectKind::Chart};
    EXPECT_FALSE(enabled(ObjectPopupItems(charts, false, false), TObjectPopupCommand::SetDataSource));
    EXPECT_TRUE(enabled(ObjectPopupItems(charts, false, true), TObjectPopupCommand::SetDataSource));
}

// ---- View settings --------------------------------------------------------------------

TEST(ViewSettingsTest, SortKeysReadBackAndUnknownTextsReadAsNone)
{
    // The loop relies on the columns being numbered without gaps from lcName to lcRemarks; a new
    // column between them is covered without a change here.
    for (int c = lcName; c <= lcRemarks; ++c) {
        const auto column = TChartsListViewColumn(c);
        EXPECT_EQ(SortColumnFromKey(SortColumnKey(column)), column) << c;
    }
    EXPECT_EQ(SortColumnKey(lcChartType), QStringLiteral("ChartType"));
    // Keys are compared with regard to case, so "name" in small letters is an unknown text and
    // reads as no column.
    EXPECT_EQ(SortColumnFromKey(QStringLiteral("name")), lcNone);
    EXPECT_EQ(SortOrderFromText(SortOrderText(sortOrderDescending)), sortOrderDescending);
    EXPECT_EQ(SortOrderFromText(QStringLiteral("Sideways")), sortOrderNone);
    for (qint32 sortBy : {0, 1, 2})
        EXPECT_EQ(DashboardObjectListSortByFromText(DashboardObjectListSortByText(sortBy)), sortBy);
    // Anything but the two names is the z-order.
    EXPECT_EQ(DashboardObjectListSortByFromText(QStringLiteral("name")), 0);
}

TEST(ViewSettingsTest, SettingsWrittenAtCloseAreReadBackAndTheMilliPointWidthWins)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The variable points the settings at a fresh folder, so the first read finds no key and the
    // program's real settings are not touched.
    qputenv("ZELMORA_SETTINGS_DIR", folder.path().toUtf8());
    EXPECT_FALSE(ReadWorkspaceViewSettings().KeyExists);
    WriteWorkspaceViewSettings(true, false, 2);
    WriteWorkspaceSortSettings(lcModifiedDate, sortOrderDescending);
    WriteWorkspaceRightPaneSize(300, 150000);
    const TWorkspaceViewSettings read = ReadWorkspaceViewSettings();
    // The variable holds for the whole process and the folder is deleted with this test, so it is
    // removed before the checks.
    qunsetenv("ZELMORA_SETTINGS_DIR");
    EXPECT_TRUE(read.KeyExists);
    EXPECT_EQ(read.IsGridView, true);
    EXPECT_EQ(read.IsFlattenTree, false);
    EXPECT_EQ(read.DashboardObjectListSortBy, 2);
    EXPECT_EQ(read.SortColumn, lcModifiedDate);
    EXPECT_EQ(read.SortOrder, sortOrderDescending);
    // Thousandths of a point to pixels: the stored 150000 at scale 2.0 gives 150000 x 2.0 / 1000 =
    // 300.
    const auto toPixels = [](int milli, double scale) { return int(milli * scale / 1000); };
    EXPECT_EQ(WorkspaceRightPaneWidth(200, read, toPixels, 2.0, 50), 300);
    TWorkspaceViewSettings narrow;
    // A stored width of 20 lies below the minimum of 50 passed as the last argument, so 50 comes
    // back.
    narrow.RightPaneSize = 20;
    EXPECT_EQ(WorkspaceRightPaneWidth(200, narrow, toPixels, 1.0, 50), 50);
    // With nothing stored, the width passed in first is returned unchanged.
    EXPECT_EQ(WorkspaceRightPaneWidth(200, TWorkspaceViewSettings(), toPixels, 1.0, 50), 200);
}

TEST(ViewSettingsTest, ANewWindowIsSizedByItsMonitor)
{
    struct Case {
        QSize monitor;
        double scale;
        QSize size;
        bool maximized;
    };
    // What counts is the monitor's size divided by its scale. At 1.5 the 2880 by 1620 monitor is
    // worth 1920 by 1080 and gets 1600 by 900, scaled back up to 2400 by 1350. The 1920 by 1080
    // one is worth 1280 by 720, too small for either size, so the window is maximized.
    for (const Case c : {Case{{1920, 1080}, 1.0, {1600, 900}, false}, Case{{2560, 1440}, 1.0, {1600, 900}, false},
                         Case{{1680, 1050}, 1.0, {1366, 768}, false}, Case{{1366, 768}, 1.0, {1366, 768}, true},
                         Case{{2880, 1620}, 1.5, {1600 * 3 / 2, 900 * 3 / 2}, false},
                         Case{{1920, 1080}, 1.5, {0, 0}, true}}) {
        const TInitialPlacement placement = InitialPlacementForMonitor(c.monitor, c.scale);
        EXPECT_EQ(placement.Maximized, c.maximized) << c.monitor.width() << "x" << c.monitor.height();
        // For a maximized window the size is not compared, so the sizes given in those cases have
        // no effect.
        if (!c.maximized) {
            EXPECT_EQ(placement.Size, c.size);
        }
    }
}

// ---- Against the core library ---------------------------------------------------------

class WorkspaceInfoPaneTest : public WorkspaceWindowFixture {
protected:
    // Selects the first object of the kind in the list's order. If the workspace has none, the
    // test fails here and the earlier selection stays.
    void selectKind(TChartsWorkspaceDesignForm *window, TChartsObjectKind kind)
    {
        for (const auto &object : window->ObjectListFrame()->Objects())
            if (object->Kind == kind) {
                window->ObjectListFrame()->SelectObjectByHandle(object->Handle);
                return;
            }
        ADD_FAILURE() << "no object of kind " << int(kind);
    }
};

TEST_F(WorkspaceInfoPaneTest, AChartShowsItsDataSourceAsUsingAndADashboardHidesUsedBy)
{
    TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
    window->OpenWorkspaceFile(QString(), nullptr, true);
    // Opening goes on after the call returns. The object list and the pane may be read once the
    // preparation has ended and the start screen is gone.
    ASSERT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
    TWorkspaceInfoPane *pane = window->InfoPane();
    // Nothing selected: the workspace, without relation pages.
    EXPECT_TRUE(pane->UsingPage()->TabImage->isHidden());
    EXPECT_TRUE(pane->UsedByPage()->TabImage->isHidden());
    EXPECT_EQ(pane->PageControl()->SubtitleLabel()->text(), QStringLiteral("BI Workspace"));
    EXPECT_FALSE(pane->ObjectInfoFrame()->Labels().isEmpty());
    // The window is no base form; its tabs still have their pictures.
    EXPECT_FALSE(pane->GeneralPage()->TabImage->pixmap().isNull());

    selectKind(window, TChartsObjectKind::Chart);
    EXPECT_FALSE(pane->UsingPage()->TabImage->isHidden());
    EXPECT_FALSE(pane->UsedByPage()->TabImage->isHidden());
    // The pages appear with the selection, but the tree is filled later, when the relations have
    // been fetched, so the test waits for its first item.
    ASSERT_TRUE(waitUntil([&] { return pane->UsingTree()->topLevelItemCount() > 0; }));
    // The item carries a handle of the core library, so the library itself can be asked whether it
    // is a data source, whatever the sample calls it.
    void *dataSource = RelationTreeItemObject(pane->UsingTree()->topLevelItem(0));
    EXPECT_EQ(ObtainObjectTypeOfHandle(dataSource), libkorInterface::ChartsDataSource);
    EXPECT_FALSE(pane->ObjectInfoFrame()->Values().isEmpty());

    selectKind(window, TChartsObjectKind::Dashboard);
    EXPECT_FALSE(pane->UsingPage()->TabImage->isHidden());
    EXPECT_TRUE(pane->UsedByPage()->TabImage->isHidden());
    selectKind(window, TChartsObjectKind::DataSource);
    EXPECT_TRUE(pane->UsingPage()->TabImage->isHidden());
    EXPECT_FALSE(pane->UsedByPage()->TabImage->isHidden());

    // With several objects selected the pane shows their number as its title, hides both relation
    // pages and drops the information lines of the last single object.
    window->ObjectListFrame()->SelectAll();
    const int count = int(window->ObjectListFrame()->Objects().size());
    EXPECT_EQ(pane->PageControl()->TitleEdit()->text(), QStringLiteral("%1 items selected").arg(count));
    EXPECT_TRUE(pane->UsingPage()->TabImage->isHidden());
    EXPECT_TRUE(pane->UsedByPage()->TabImage->isHidden());
    EXPECT_TRUE(pane->ObjectInfoFrame()->Values().isEmpty());
    EXPECT_EQ(errorCount(), 0u);
}

// A workspace of a later version says so on the first line of its
// information pane, with the icon of a partly understood object, as its
// notification bar does.
TEST_F(WorkspaceInfoPaneTest, AWorkspaceOfALaterVersionStartsItsPaneWithTheCompatibilityLine)
{
    const QString path = documents.filePath(QStringLiteral("Later.zbi"));
    {
        // The file lives in a block of its own so that it is written out and closed before the
        // window opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": "Zelmora BI workspace", "formatVersion": 7, "objects": []})");
    }
    // The message is modal and would hold up the test, so the presser has to exist before the file
    // is opened.
    ModalOkPresser reader; // the message that the file is of a later version
    TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
    window->OpenWorkspaceFile(path, nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
    ASSERT_FALSE(window->CompatibleNotificationPanel()->isHidden());
    const QString message = window->CompatibleNotificationBar()->Message();
    ASSERT_FALSE(message.isEmpty());

    TChartsObjectInfoFrame *frame = window->InfoPane()->ObjectInfoFrame();
    ASSERT_FALSE(frame->Values().isEmpty());
    ASSERT_EQ(frame->Images().size(), 1) << "the line's icon stands in place of a caption";
    auto *first = qobject_cast<QPlainTextEdit *>(frame->Values().first());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->toPlainText(), message);
    // The line has an icon and no caption, so its place is compared with the first caption below
    // it. If there are no captions, INT_MAX lets the comparison hold.
    EXPECT_LT(frame->Images().first()->y(), frame->Labels().isEmpty() ? INT_MAX : frame->Labels().first()->y())
        << "the compatibility line comes first";
}

// A designer tab for the object a relation tree opens.
class RelationTreeDesigner : public QLabel, public IWorkspaceDesigner {
public:
    RelationTreeDesigner(TChartsObjectKind kind, void *h) : FKind(kind), FHandle(h) {}
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return FKind; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return QStringLiteral("related designer"); }

private:
    TChartsObjectKind FKind;
    void *FHandle;
};

TEST_F(WorkspaceInfoPaneTest, DesigningAnObjectFromTheUsingTreeHidesThePane)
{
    TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
    window->OpenWorkspaceFile(QString(), nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
    TWorkspaceInfoPane *pane = window->InfoPane();
    selectKind(window, TChartsObjectKind::Chart);
    ASSERT_TRUE(waitUntil([&] { return pane->UsingTree()->topLevelItemCount() > 0; }));
    // The pane has to be showing beforehand, or finding it hidden at the end would prove nothing.
    ASSERT_TRUE(window->RightPanelShown());
    // The hook answers with a simple label that carries the kind and handle it was asked for, so
    // the test gets a tab without a full designer for the data source.
    window->ObjectOperations()->PrepareDesigner = [](TChartsObjectKind kind, void *h) -> IWorkspaceDesigner * {
        return new RelationTreeDesigner(kind, h);
    };
    pane->PageControl()->setActivePage(pane->UsingPage());
    QTreeWidgetItem *dataSource = pane->UsingTree()->topLevelItem(0);
    pane->UsingTree()->setCurrentItem(dataSource);
    treeclicks::DoubleClickItem(dataSource);
    // Tab 0 is the object list, so an active tab above 0 means that the designer's tab has opened.
    ASSERT_TRUE(waitUntil([&] { return window->DesignerTabs()->ActiveTab() > 0; }));
    EXPECT_FALSE(window->RightPanelShown());
}

TEST_F(WorkspaceInfoPaneTest, AFetchForAnObjectNoLongerSelectedIsNotShown)
{
    TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
    window->OpenWorkspaceFile(QString(), nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
    selectKind(window, TChartsObjectKind::Chart);
    // The chart's handle is taken while it is selected. The dashboard is selected next, so
    // relations handed in for the chart now arrive too late.
    void *chart = window->ObjectListFrame()->GetSelectedObjectHandle();
    selectKind(window, TChartsObjectKind::Dashboard);
    TWorkspaceInfoPane *pane = window->InfoPane();
    STChartsObjectRelationNode stale = node(chart, {node(chart)});
    // This record is built by hand because node() fills the list of used objects and not the list
    // of users.
    STChartsObjectRelationNode staleUsedBy;
    staleUsedBy.Init();
    staleUsedBy.cmObject = chart;
    staleUsedBy.usedByList = new QList<STChartsObjectRelationNode>;
    // False means that the pane turned the records down: it compares the object they were fetched
    // for with the present selection.
    EXPECT_FALSE(pane->TakeRelations(chart, stale, staleUsedBy));
}

TEST_F(WorkspaceInfoPaneTest, TheViewModeAndSortOfAClosedWindowComeBackInTheNextOne)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
    // A lambda that returns a value cannot use ASSERT_TRUE, which returns nothing on failure, so
    // the wait is checked with EXPECT_TRUE.
    const auto openSample = [this] {
        TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
        window->OpenWorkspaceFile(QString(), nullptr, true);
        EXPECT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
        return window;
    };
    TChartsWorkspaceDesignForm *first = openSample();
    first->ObjectListFrame()->ShowGridView(false);
    first->ObjectListFrame()->ColumnClick(lcName);
    // The second click on the same column turns the order to descending, which the next window
    // must then show.
    first->ObjectListFrame()->ColumnClick(lcName);
    first->InfoPane()->SetIsFlattenTree(false);
    // The close question goes on in the background; the window closes then.
    first->close();
    // The first window made counts as closed when it is either destroyed or no longer visible. The
    // second must not open earlier, since it reads the settings that the first writes as it
    // closes.
    ASSERT_TRUE(waitUntil([&] { return made.front().isNull() || !made.front()->isVisible(); }));

    TChartsWorkspaceDesignForm *second = openSample();
    // The variable stays set until the second window is open, as that window has to read the same
    // folder.
    qunsetenv("ZELMORA_SETTINGS_DIR");
    EXPECT_TRUE(second->ObjectListFrame()->IsGridViewShown());
    EXPECT_EQ(second->ObjectListFrame()->ColumnSort(), lcName);
    EXPECT_EQ(second->ObjectListFrame()->ColumnSortOrder(), sortOrderDescending);
    EXPECT_FALSE(second->InfoPane()->IsFlattenTree());
}

} // namespace

// Starts from an empty settings folder and a window of 1200 by 800, which leaves the pane ample
// room, so a narrow pane could only come from the way its first width is worked out.
TEST_F(WorkspaceInfoPaneTest, WithoutAStoredWidthThePaneOfANewWindowIsNotSqueezed)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
    TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
    window->resize(1200, 800);
    window->show();
    window->OpenWorkspaceFile(QString(), nullptr, true);
    // The result is kept instead of asserted at once, so that the variable is removed even when
    // the wait fails and the test ends early.
    const bool ready = waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); });
    qunsetenv("ZELMORA_SETTINGS_DIR");
    ASSERT_TRUE(ready);
    ASSERT_TRUE(waitUntil([&] { return window->InfoPane()->isVisible(); }));
    // Layout requests still in the queue are handled first, so that the width read next is the
    // settled one.
    QApplication::processEvents();
    EXPECT_GE(window->InfoPane()->width(), 300);
}
