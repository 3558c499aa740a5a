// The page object list over the real drawing library: rows, icons and
// states as the library reports them, renaming, the text filter, the keys,
// the placeholder of an empty container, expand states kept across
// refreshes and pages, and the right-click menu's nesting and commands.
#include "DashboardCanvasFixture.h"

#include "ZelmoraOptions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStyle>
#include <QTest>

#include <functional>

using namespace dashboardtest;

namespace {

class ObjectListTest : public DashboardCanvasTest {
protected:
    void SetUp() override
    {
        DashboardCanvasTest::SetUp();
        window = open(QStringLiteral("Board"));
        list = window->ObjectListFrame();
    }
    // A new object on the page's top level (or inside parent).
    void *create(std::int32_t objectKind, void *parent = nullptr, std::int32_t subKind = 0)
    {
        const ZDrawRect r{400, 300, 120, 80};
        void *made = zdrawApi<void *(*)(void *, void *, std::int32_t, std::int32_t, std::int32_t, const ZDrawRect *)>(
            "zdraw_api_createObject")(page(), parent, -1, objectKind, subKind, &r);
        list->RefreshObjectList(true);
        return made;
    }
    QTreeWidgetItem *row(void *object) const { return list->ItemOfObject(object); }

    TZDrawObjectListFrame *list = nullptr;
};

// Entries of a menu context made up by the test in place of the charts
// library's.
struct FakeItem {
    const char *caption;
    std::int32_t indent;
    std::int32_t action;
};
std::vector<FakeItem> &fakeItems()
{
    static std::vector<FakeItem> items;
    return items;
}
std::vector<std::string> &ran()
{
    static std::vector<std::string> calls;
    return calls;
}

// The text a row shows: its name cut to the room the item's text gets, as
// the tree's style lays a row out.
QString shownText(QTreeWidget *tree, QTreeWidgetItem *row)
{
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.font = tree->font();
    option.fontMetrics = QFontMetrics(tree->font());
    option.rect = tree->visualRect(tree->indexFromItem(row, 0));
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = row->text(0);
    option.icon = row->icon(0);
    option.decorationSize = tree->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QRect text = tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, tree);
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    return option.fontMetrics.elidedText(option.text, Qt::ElideRight, text.width() - 2 * margin);
}

} // namespace

TEST_F(ObjectListTest, RowsShowWhatTheLibraryReportsAndFollowThePageShown)
{
    ASSERT_EQ(objects().size(), 1u);
    void *chart = objects()[0];
    EXPECT_EQ(listedNames(), libraryNames());
    const TZDrawItemNodeObject *data = TZDrawObjectListFrame::NodeObject(row(chart));
    ASSERT_NE(data, nullptr);
    // A chart's icon is that of its chart type as the charts library reports
    // it (none before the chart has a result).
    EXPECT_EQ(data->ImageIndex, TChartsDashboardDesignForm::ChartTypeImageIndex(tarn::dv_obtainChartType(chart)));
    auto *realChartType = tarn::dv_obtainChartType;
    tarn::dv_obtainChartType = [](void *) { return std::int32_t(12); };
    list->ObjectListInvalidateWithUpdateCache();
    tarn::dv_obtainChartType = realChartType;
    EXPECT_EQ(TZDrawObjectListFrame::NodeObject(row(chart))->ImageIndex, 88);

    // A hidden object is listed in grey.
    zdrawApi<ZBool (*)(void *, void *, ZBool)>("zdraw_api_objectSetVisible")(page(), chart, 0);
    list->ObjectListInvalidateWithUpdateCache();
    EXPECT_EQ(row(chart)->foreground(0).color(), QColor(0xAC, 0xAC, 0xAC));

    // A new page shows its own (empty) list; going back shows the chart.
    window->acNewPageExecute();
    ASSERT_TRUE(waitUntil([&] { return window->CurrentPageIndex() == 1; }));
    EXPECT_EQ(list->FActiveDiagram, page(1));
    EXPECT_EQ(list->VTree()->topLevelItemCount(), 0);
    window->SetActivePage(page(0));
    EXPECT_EQ(list->FActiveDiagram, page(0));
    EXPECT_NE(row(chart), nullptr);
}

TEST_F(ObjectListTest, IconsOfChartTypesAndOfTheDesignersOwnTypes)
{
    struct Case {
        qint32 chartType;
        int icon;
    };
    for (const Case c : {Case{0, 496}, Case{1, 55}, Case{9, 46}, Case{12, 88}, Case{23, 62}, Case{24, -1},
                         Case{-1, -1}})
        EXPECT_EQ(TChartsDashboardDesignForm::ChartTypeImageIndex(c.chartType), c.icon) << c.chartType;
    struct TypeCase {
        qint8 type;
        int icon;
    };
    for (const TypeCase c : {TypeCase{0, 496}, TypeCase{14, -1}, TypeCase{24, 438}, TypeCase{25, 444},
                             TypeCase{26, 443}, TypeCase{30, -1}})
        EXPECT_EQ(window->NodeObjectImageIndex(nullptr, c.type), c.icon) << int(c.type);
}

TEST_F(ObjectListTest, RenamingSendsOnlyANewNameAndTheRowShowsItAfterARefresh)
{
    void *chart = objects()[0];
    static int renames = 0;
    renames = 0;
    auto *original = zdrawing::zdraw_objectSetDisplayName;
    zdrawing::zdraw_objectSetDisplayName = [](void *p, void *o, const char *text) {
        ++renames;
        if (auto *real = reinterpret_cast<void (*)(void *, void *, const char *)>(
                dlsym(LibzdrawingHandle(), "zdraw_objectSetDisplayName")))
            real(p, o, text);
    };
    QTreeWidgetItem *item = row(chart);
    const QString old = item->text(0);
    item->setText(0, old); // the same text
    EXPECT_EQ(renames, 0);
    item->setText(0, QStringLiteral("Revenue"));
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(item->text(0), old); // until the list is read again
    zdrawing::zdraw_objectSetDisplayName = original;
    EXPECT_EQ(name(chart), QStringLiteral("Revenue"));
    list->RefreshObjectList(true);
    EXPECT_EQ(row(chart)->text(0), QStringLiteral("Revenue"));
}

TEST_F(ObjectListTest, TheFilterKeepsMatchingRowsAndAnEmptyContainerShowsAPlaceholder)
{
    void *group = create(ZDrawKindContainer);
    ASSERT_NE(group, nullptr);
    zdrawing::zdraw_objectSetDisplayName(page(), group, "Box");
    // The library's change notifications rebuild the list; rows are read
    // once they have.
    QApplication::processEvents();
    list->RefreshObjectList(true);
    auto placeholderRow = [&]() -> QTreeWidgetItem * {
        QTreeWidgetItem *groupRow = row(group);
        return groupRow && groupRow->childCount() == 1 ? groupRow->child(0) : nullptr;
    };
    QTreeWidgetItem *placeholder = placeholderRow();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(0), QStringLiteral("(No objects)"));
    EXPECT_EQ(TZDrawObjectListFrame::NodeObject(placeholder), nullptr);
    EXPECT_FALSE(placeholder->flags() & Qt::ItemIsEditable);
    // A click on it selects nothing.
    QTreeWidget *tree = list->VTree();
    tree->scrollToItem(placeholder);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(placeholder).center());
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    QApplication::processEvents();
    placeholder = placeholderRow();
    ASSERT_NE(placeholder, nullptr);
    QTreeWidgetItem *groupRow = row(group);

    const QString chartName = name(objects()[0]);
    ASSERT_FALSE(chartName.toUpper().contains(QStringLiteral("BOX")));
    list->TextFilter()->setText(chartName.toLower());
    EXPECT_FALSE(row(objects()[0])->isHidden());
    EXPECT_TRUE(groupRow->isHidden());
    EXPECT_TRUE(placeholder->isHidden());
    list->TextFilter()->clear();
    EXPECT_FALSE(groupRow->isHidden());
}

TEST_F(ObjectListTest, KeysSelectAllDeleteAndRenameOnlyASingleRow)
{
    create(ZDrawKindRectangle);
    ASSERT_EQ(objects().size(), 2u);
    QTreeWidget *tree = list->VTree();
    tree->setFocus();

    QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
    for (void *object : objects())
        EXPECT_TRUE(selected(object));

    list->RefreshObjectListNodeSelected();
    ASSERT_EQ(tree->selectedItems().size(), 2);
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_FALSE(list->VTree()->IsEditing()) << "two rows: no editor";

    selectInList({objects()[1]});
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(objects().size(), 1u);
}

TEST_F(ObjectListTest, ExpandedGroupsAreKeptAcrossRefreshesAndANewGroupOpens)
{
    void *first = create(ZDrawKindGroup);
    create(ZDrawKindRectangle, first);
    QTreeWidgetItem *firstRow = row(first);
    ASSERT_NE(firstRow, nullptr);
    EXPECT_TRUE(firstRow->isExpanded()); // a group never seen opens
    firstRow->setExpanded(false);

    void *second = create(ZDrawKindGroup);
    create(ZDrawKindRectangle, second);
    EXPECT_FALSE(row(first)->isExpanded());
    EXPECT_TRUE(row(second)->isExpanded());
}

TEST_F(ObjectListTest, ThePageObjectMenuTakesTheLookOfTheTheme)
{
    const struct {
        TZelmoraTheme theme;
        bool dark;
    } cases[] = {{themeDark, true}, {themeWindows, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.theme));
        ZelmoraOptions.ZelmoraTheme = c.theme;
        QMenu *menu = list->PopupMenu();
        menu->clear();
        menu->addAction(QStringLiteral("Rename"));
        menu->popup(QPoint(100, 100));
        const QImage image = menu->grab().toImage();
        menu->hide();
        const int lightness = image.pixelColor(image.width() / 2, image.height() - 3).lightness();
        EXPECT_EQ(lightness < 128, c.dark) << lightness;
    }
    ZelmoraOptions.ZelmoraTheme = themeWindows;
}

TEST_F(ObjectListTest, MenusNestByIndentAndTheirItemsActByActionType)
{
    // Swap the menu entries for a context made up here.
    const auto saved = std::make_tuple(tarn::dv_obtainRightClickMenuItemsCount, tarn::dv_obtainRightClickMenuItemAtIndex,
                                       tarn::dv_obtainRightClickMenuItemInfo,
                                       tarn::dv_obtainRightClickMenuItemActionType,
                                       tarn::dv_runRightClickMenuItemAction);
    fakeItems() = {{"Arrange", 0, 0}, {"Left", 1, 0}, {"Right", 1, 0}, {"-", 0, 0}, {"Sort by Name", 0, 3}};
    ran().clear();
    tarn::dv_obtainRightClickMenuItemsCount = [](void *) { return std::int32_t(fakeItems().size()); };
    tarn::dv_obtainRightClickMenuItemAtIndex = [](void *, std::int32_t i) -> void * { return &fakeItems()[i]; };
    tarn::dv_obtainRightClickMenuItemInfo = [](void *item, const char **caption, std::int32_t *indent,
                                               ZBool *checked, ZBool *enabled) {
        const auto *fake = static_cast<const FakeItem *>(item);
        *caption = fake->caption;
        *indent = fake->indent;
        *checked = 0;
        *enabled = 1;
    };
    tarn::dv_obtainRightClickMenuItemActionType = [](void *item) { return static_cast<const FakeItem *>(item)->action; };
    tarn::dv_runRightClickMenuItemAction = [](void *item) { ran().push_back(static_cast<const FakeItem *>(item)->caption); };

    QMenu menu;
    int context = 0;
    TChartsDashboardDesignForm::BuildRightClickMenu(&menu, &context,
                                                    [this](QAction *a) { window->RightClickMenuItemClick(a); });
    const QList<QAction *> top = menu.actions();
    ASSERT_EQ(top.size(), 3);
    // "-" is a plain separator: one with a caption would draw as a section.
    EXPECT_TRUE(top[1]->isSeparator());
    EXPECT_TRUE(top[1]->text().isEmpty());
    EXPECT_EQ(top[0]->text(), QStringLiteral("Arrange"));
    ASSERT_NE(top[0]->menu(), nullptr);
    QStringList nested;
    for (QAction *a : top[0]->menu()->actions())
        nested << a->text();
    EXPECT_EQ(nested, QStringList({"Left", "Right"}));

    top[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(ran(), std::vector<std::string>{"Right"});
    top[2]->trigger();
    EXPECT_TRUE(window->acObjectListSortByName()->isChecked());
    EXPECT_EQ(ran().size(), 1u) << "a sort item runs nothing in the library";

    // A canvas right-click of another context type shows no earlier items.
    TVFDiagramRightClickParam other;
    other.clientContextType = 5;
    other.clientContext = &context;
    window->CanvasRightClick(other);
    EXPECT_TRUE(window->PopupMenuObject()->isEmpty());

    std::tie(tarn::dv_obtainRightClickMenuItemsCount, tarn::dv_obtainRightClickMenuItemAtIndex,
             tarn::dv_obtainRightClickMenuItemInfo, tarn::dv_obtainRightClickMenuItemActionType,
             tarn::dv_runRightClickMenuItemAction) = saved;
}

// A chart's row shows the picture of its own chart type once the chart's
// result arrives: the board's pie chart as a pie, not as the type whose
// number the core library gives a pie; a line chart as a line.
TEST_F(ObjectListTest, AChartRowShowsThePictureOfItsOwnChartType)
{
    ASSERT_EQ(objects().size(), 1u);
    void *object = objects()[0];
    void *sales = chartNamed(QStringLiteral("Sales"));
    ASSERT_NE(sales, nullptr);
    auto setResult = reinterpret_cast<ZBool (*)(void *, void *, const TDVChartResult *)>(
        dlsym(LibtarnHandle(), "dv_korChartSetResult"));
    ASSERT_NE(setResult, nullptr);
    struct Case {
        std::int32_t coreType;
        int icon;
    };
    for (const Case c : {Case{11, 88}, Case{4, 78}, Case{5, 43}, Case{7, 79}, Case{0, 55}}) {
        const TDVChartColumn columns[] = {{"Region", dvColumnDimension, dvCellText},
                                          {"Sales", dvColumnMeasure, dvCellNumber}};
        const TDVChartCell cells[] = {{dvCellText, 0, 0, "North"}, {dvCellNumber, 0, 120, nullptr}};
        TDVChartResult result{};
        result.size = sizeof(TDVChartResult);
        result.chartType = c.coreType;
        result.colorTemplate = 1;
        result.columnCount = 2;
        result.rowCount = 1;
        result.columns = columns;
        result.cells = cells;
        ASSERT_TRUE(setResult(facade.chartsWorkspaceObtainDVContext(service), sales, &result));
        list->ObjectListInvalidateWithUpdateCache();
        EXPECT_EQ(TZDrawObjectListFrame::NodeObject(row(object))->ImageIndex, c.icon) << c.coreType;
    }
}


// The View menu's three orders: the rows by name, by type (ties as they are
// stacked), or as the objects are stacked, bottom first.
TEST_F(ObjectListTest, TheSortCommandsListThePageByNameByTypeOrAsStacked)
{
    // Stacked bottom first: the chart, then the shapes in this order.
    const struct {
        std::int32_t Kind;
        const char *Name;
    } shapes[] = {{ZDrawKindEllipse, "Beta"}, {ZDrawKindRectangle, "Delta"}, {ZDrawKindLabel, "Alpha"}};
    for (const auto &shape : shapes)
        zdrawing::zdraw_objectSetDisplayName(page(), create(shape.Kind), shape.Name);
    zdrawing::zdraw_objectSetDisplayName(page(), objects()[0], "Gamma");
    list->RefreshObjectList(true);
    ASSERT_EQ(listedNames(), (QStringList{"Gamma", "Beta", "Delta", "Alpha"}));

    const struct {
        QAction *Command;
        QStringList Listed;
    } cases[] = {
        {window->acObjectListSortByName(), {"Alpha", "Beta", "Delta", "Gamma"}},
        // A label (1), a rectangle (4), an ellipse (5), a chart (23).
        {window->acObjectListSortByType(), {"Alpha", "Delta", "Beta", "Gamma"}},
        {window->acObjectListSortByZOrder(), {"Gamma", "Beta", "Delta", "Alpha"}},
    };
    for (const auto &c : cases) {
        c.Command->trigger();
        EXPECT_TRUE(c.Command->isChecked()) << c.Command->text().toStdString();
        EXPECT_EQ(listedNames(), c.Listed) << c.Command->text().toStdString();
    }
    // A change on the page keeps the order chosen.
    window->acObjectListSortByName()->trigger();
    create(ZDrawKindRectangle);
    zdrawing::zdraw_objectSetDisplayName(page(), objects().back(), "Epsilon");
    list->RefreshObjectList(true);
    EXPECT_EQ(listedNames(), (QStringList{"Alpha", "Beta", "Delta", "Epsilon", "Gamma"}));
}

// A drop lands at a row's place in the stacking: it is taken while the rows
// are listed as stacked, and refused while they are listed by name or type.
TEST_F(ObjectListTest, DropsOnTheListAreTakenOnlyWhileItShowsTheStacking)
{
    create(ZDrawKindRectangle);
    QStringList dropped;
    list->DragDropTargetDropTextCallback = [&](const QString &text, void *, int) { dropped << text; };
    QTreeWidget *tree = list->VTree();
    const QPoint onFirstRow = tree->visualItemRect(tree->topLevelItem(0)).center();
    const auto dragOver = [&] {
        QMimeData data;
        data.setText(QStringLiteral("North"));
        QDragEnterEvent enter(onFirstRow, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(onFirstRow, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        const bool taken = move.isAccepted();
        QDragLeaveEvent leave;
        QApplication::sendEvent(tree->viewport(), &leave);
        return taken;
    };
    const struct {
        QAction *Command;
        bool Taken;
    } cases[] = {{window->acObjectListSortByZOrder(), true},
                 {window->acObjectListSortByName(), false},
                 {window->acObjectListSortByType(), false},
                 {window->acObjectListSortByZOrder(), true}};
    for (const auto &c : cases) {
        c.Command->trigger();
        EXPECT_EQ(dragOver(), c.Taken) << c.Command->text().toStdString();
    }
    EXPECT_TRUE(dropped.isEmpty());
}

TEST_F(ObjectListTest, ANameIsShownWholeWhereThePaneHasRoomForIt)
{
    QTreeWidget *tree = list->VTree();
    // Room the tree gives a top-level row's text: its width less the branch
    // indentation, the picture and the item's margins.
    const auto room = [&] { return tree->viewport()->width() - tree->indentation() - tree->iconSize().width() - 16; };
    const QFontMetrics metrics(tree->font());
    // The longest start of a phrase that fits the room.
    const auto fitting = [&](int width) {
        const QString phrase = QStringLiteral("Revenue by Month and Region of Sale for Each Quarter of the Year");
        int n = 1;
        while (n < phrase.size() && metrics.horizontalAdvance(phrase.left(n + 1)) <= width)
            ++n;
        return phrase.left(n).trimmed();
    };
    // The pane has its first width, whatever the width of the tool strip
    // beside it.
    QWidget *pane = window->findChild<QWidget *>(QStringLiteral("plObjectList"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->width(), window->ScaleValue(185));
    void *shape = create(ZDrawKindRectangle);
    const QString name = fitting(room());
    ASSERT_GT(metrics.horizontalAdvance(name), room() - 12) << "the name does not fill the row";
    zdrawing::zdraw_objectSetDisplayName(page(), shape, name.toUtf8().constData());
    QApplication::processEvents();
    list->RefreshObjectList(true);
    ASSERT_NE(row(shape), nullptr);
    EXPECT_EQ(shownText(tree, row(shape)).toStdString(), name.toStdString()) << "at the pane's first width";

    // The user makes the window wider and widens the pane by dragging its
    // splitter.
    window->resize(window->width() + 400, window->height());
    QApplication::processEvents();
    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("FObjectListSplitter"));
    ASSERT_NE(splitter, nullptr);
    QWidget *handle = splitter->handle(1);
    const int before = tree->viewport()->width();
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(150, 0)), handle->mapToGlobal(QPointF(from + QPoint(150, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(150, 0));
    QApplication::processEvents();
    ASSERT_GT(tree->viewport()->width(), before + 100);
    const QString longer = fitting(room());
    ASSERT_GT(longer.size(), name.size());
    zdrawing::zdraw_objectSetDisplayName(page(), shape, longer.toUtf8().constData());
    QApplication::processEvents();
    list->RefreshObjectList(true);
    EXPECT_EQ(shownText(tree, row(shape)).toStdString(), longer.toStdString()) << "after widening the pane";

    // A name longer than the row is cut.
    const QString tooLong = longer + QStringLiteral(" and more words still");
    zdrawing::zdraw_objectSetDisplayName(page(), shape, tooLong.toUtf8().constData());
    QApplication::processEvents();
    list->RefreshObjectList(true);
    EXPECT_NE(shownText(tree, row(shape)), tooLong);
}

TEST_F(ObjectListTest, EveryKindOfObjectIsListedWithItsPictureAndALockedOneWithTheLock)
{
    struct Case {
        std::int32_t kind, subKind;
        int icon;
    };
    const Case cases[] = {
        {ZDrawKindLabel, 0, 292},     {ZDrawKindConnector, ZDrawConnectorLine, 431},
        {ZDrawKindConnector, ZDrawConnectorArrow, 428},        {ZDrawKindRectangle, 0, 434},
        {ZDrawKindEllipse, 0, 425},   {ZDrawKindDatabase, 0, 427}, {ZDrawKindCloud, 0, 432},
        {ZDrawKindTrigger, 0, 436},   {ZDrawKindTriangle, ZDrawTriangleIsosceles, 440},
        {ZDrawKindTriangle, ZDrawTriangleRight, 438},          {ZDrawKindServer, 0, 437},
        {ZDrawKindDesktop, 0, 426},   {ZDrawKindLaptop, 0, 429},   {ZDrawKindMobile, 0, 430},
        {ZDrawKindRightArrow, 0, 433}, {ZDrawKindUserShape, ZDrawUserShapeMan, 442},
        {ZDrawKindUserShape, ZDrawUserShapeWoman, 443},        {ZDrawKindUserShape, ZDrawUserShapeUser, 444},
        {ZDrawKindContainer, 0, 295}, {ZDrawKindTileLayer, ZDrawTileLayoutHorizontal, 483},
        {ZDrawKindTileLayer, ZDrawTileLayoutVertical, 484},    {ZDrawKindTileLayer, ZDrawTileLayoutGrid, 482},
        {ZDrawKindGroup, 0, 289},
    };
    std::vector<std::pair<void *, const Case *>> made;
    for (const Case &c : cases)
        made.emplace_back(create(c.kind, nullptr, c.subKind), &c);
    QApplication::processEvents();
    list->RefreshObjectList(true);
    for (const auto &[object, c] : made) {
        SCOPED_TRACE(testing::Message() << "kind " << c->kind << " sub-kind " << c->subKind);
        ASSERT_NE(object, nullptr);
        QTreeWidgetItem *shown = row(object);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(TZDrawObjectListFrame::NodeObject(shown)->ImageIndex, c->icon);
        EXPECT_FALSE(shown->icon(0).isNull()) << "the row shows no picture";
    }
    // The lock button of a locked object shows the lock, as a picture.
    void *locked = made.front().first;
    QTreeWidgetItem *lockedRow = row(locked);
    list->LockButtonClick(lockedRow);
    ASSERT_TRUE(list->LockButtonShown(lockedRow));
    EXPECT_FALSE(lockedRow->icon(1).isNull()) << "the lock button has no picture";
}

namespace {

// Counts the events of one type that reach a widget.
class TEventCounter : public QObject
{
public:
    TEventCounter(QObject *watched, QEvent::Type type) : FType(type) { watched->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == FType)
            ++Count;
        return false;
    }

private:
    QEvent::Type FType;
};

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

} // namespace

// What is chosen or deleted in the list shows on the canvas at once: the
// canvas is drawn again after each change, not only after a click on it.
TEST_F(ObjectListTest, SelectingAndDeletingInTheListRedrawTheCanvas)
{
    void *second = create(ZDrawKindRectangle);
    ASSERT_EQ(objects().size(), 2u);
    void *chart = objects()[0];
    QTreeWidget *tree = list->VTree();
    const auto centre = [&](void *object) { return tree->visualItemRect(row(object)).center(); };
    struct Case {
        const char *name;
        void *clickedFirst;
        std::function<void()> act;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"Ctrl+click adds a second row", chart,
         [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(second)); },
         [&] { return selected(chart) && selected(second); }},
        {"Ctrl+A selects every row", chart, [&] { QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier); },
         [&] { return selected(chart) && selected(second); }},
        {"Delete deletes the selected row", second, [&] { QTest::keyClick(tree, Qt::Key_Delete); },
         [&] { return objects().size() == 1u; }},
    };
    TEventCounter paints(window->CanvasView(), QEvent::Paint);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row alone chosen first, from a list with nothing chosen.
        const QRect last = tree->visualItemRect(tree->topLevelItem(tree->topLevelItemCount() - 1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 30));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre(c.clickedFirst));
        settle();
        for (void *object : objects())
            ASSERT_EQ(selected(object), object == c.clickedFirst);
        paints.Count = 0;
        c.act();
        settle();
        ASSERT_TRUE(c.done());
        EXPECT_GT(paints.Count, 0) << "the canvas was not drawn again";
    }
}

// The lock button shows on the row under the pointer only: moving on to the
// list's empty part takes it away.
TEST_F(ObjectListTest, TheLockButtonLeavesTheRowWhenThePointerMovesOffTheRows)
{
    void *second = create(ZDrawKindRectangle);
    QTreeWidget *tree = list->VTree();
    const QRect place = tree->visualItemRect(row(second));
    ASSERT_LT(place.bottom() + 40, tree->viewport()->height());
    QTest::mouseMove(tree->viewport(), place.center());
    ASSERT_TRUE(waitUntil([&] { return list->LockButtonShown(row(second)); }));
    EXPECT_FALSE(row(second)->icon(1).isNull());

    QTest::mouseMove(tree->viewport(), QPoint(place.center().x(), place.bottom() + 30));
    EXPECT_TRUE(waitUntil([&] { return !list->LockButtonShown(row(second)); }));
    EXPECT_TRUE(row(second)->icon(1).isNull());
}

// The filter box shows the search picture at its left end.
TEST_F(ObjectListTest, TheFilterBoxShowsASearchPictureAtItsLeft)
{
    QLineEdit *filter = list->TextFilter();
    ASSERT_TRUE(filter->isVisible());
    bool found = false;
    for (QWidget *button : filter->findChildren<QWidget *>()) {
        auto *picture = qobject_cast<QAbstractButton *>(button);
        if (picture && picture->isVisible() && !picture->icon().isNull() &&
            picture->geometry().right() < filter->width() / 2)
            found = true;
    }
    EXPECT_TRUE(found);
}
