// The diagram pane of the query builder over a real engine and a real
// libmeru view: boxes and ticks follow the query, a click on a tick or a drag
// from field to field is one edit of the query, and the relation mode and the
// box positions are kept.
#include "../common/TreeClicks.h"
#include "ListsFixture.h"
#include "QBDiagramFrame.h"
#include "QBObjectTreeFrame.h"
#include "QBDialogForm.h"
#include "QBFunctionObjects.h"
#include "QBJoinDetailsFrame.h"
#include "QBJoinConditionFrame.h"
#include "QBJoinFieldConditionFrame.h"
#include "QBJoinTypeListFrame.h"
#include "QBMemoEditFrame.h"
#include "QBPopupForm.h"
#include "SettingsStore.h"
#include "VFView.h"
#include "WyseDrawerTestHooks.h"
#include "libwyseDLL.h"
#include "libmeru.h"
#include "libwyseRoutines.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidget>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QTimer>
#include <QWheelEvent>

#include <dlfcn.h>
#include <functional>

namespace wysetest {
namespace {

// Where the drawer puts the boxes of a new diagram: side by side from
// (20, 20), 180 wide, a 24-pixel title and 18-pixel field rows.
QPoint tickOf(int box, int field) { return QPoint(20 + box * 228 + 11, 20 + 24 + 2 + 18 * field + 9); }
// Aims at the middle of a field row, clear of its tick: rowOf(1, 0) is x = 20 + 228 + 90 = 338 and
// y = 20 + 24 + 2 + 9 = 55. The step of 228 is the box width of 180 plus a gap of 48, so a change
// in the drawer's layout has to be followed in these three helpers.
QPoint rowOf(int box, int field) { return QPoint(20 + box * 228 + 90, 20 + 24 + 2 + 18 * field + 9); }
// The y of 32 is the middle of the 24-pixel title that starts at 20. A press here selects the box
// or starts to move it, while a press on a row starts a link between fields.
QPoint titleOf(int box) { return QPoint(20 + box * 228 + 90, 32); }

// The key in the current user's settings that holds the value DiagramRelation. The tests read,
// write and delete that value for real, so each one starts by clearing it.
const QString RelationKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\QueryBuilder");

// Drives the pane with mouse and key events and checks the result in three places: the SQL of the
// engine, the components the drawer lists, and the pixels of the grabbed view. The pixel checks
// rely on the fixed box geometry and on a view that is neither zoomed nor scrolled.
class DiagramTest : public ListsTest {
protected:
    static void SetUpTestSuite()
    {
        ListsTest::SetUpTestSuite();
        // A derived fixture inherits this set-up and runs it again for its own suite, so the
        // library is loaded only when no handle exists yet.
        if (!LibmeruHandle())
            LoadLibmeru();
        RegisterLibmeruCallback();
    }
    void SetUp() override
    {
        // Cleared before the base set-up, so that a mode stored by an earlier test is gone before
        // anything in this one can read it.
        ClearRelation();
        ListsTest::SetUp();
        form->resize(1200, 900);
        // A fixed size keeps the hard-coded points inside the pane: the second box ends at x =
        // 428, and the test of the menus clicks the empty paper at (700, 350).
        pane()->resize(900, 400);
    }
    static void ClearRelation()
    {
        zplatform::SettingsKey key;
        // Removes the one value and leaves the rest of the key alone. If the key cannot be opened
        // there is nothing to clear, and that is no failure.
        if (key.open(zplatform::SettingsRoot::CurrentUser, RelationKey, true))
            key.deleteValue(QStringLiteral("DiagramRelation"));
    }
    static std::optional<QString> StoredRelation()
    {
        zplatform::SettingsKey key;
        // A key that cannot be opened counts as nothing stored, so a test can tell "never written"
        // from a stored text.
        if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser, RelationKey))
            return std::nullopt;
        return key.readString(QStringLiteral("DiagramRelation"));
    }
    TQBDiagramFrame *pane() { return form->DiagramFrame(); }
    TVFView *view() { return pane()->View(); }

    // Loads a statement and waits until every box shows its fields.
    void load(const char *text, int boxes)
    {
        // A failed ASSERT in this helper returns from the helper only. The failure is recorded,
        // but the calling test goes on with its next line.
        parse(text);
        // The count is compared with "at least" because joins are drawn components too: two joined
        // tables give three. The second condition is needed because a box can be drawn before its
        // fields are known, and ticks and rows can be hit only once they are there.
        ASSERT_TRUE(waitFor([&] { return drawnCount() >= boxes && fieldsShown(boxes); }));
    }
    // Counts boxes and join lines together, so t INNER JOIN u gives 3 and the comma form t, u
    // gives 2.
    int drawnCount()
    {
        // The caller frees the vector it gets here. Its items are handles that the tests go on
        // using after that, so freeing the vector must not be taken for freeing the components.
        void *all = wyse::qb_drawerGetComponents(pane()->DrawerHandle());
        const int count = wyse::qb_getComponentVectorCount(all);
        wyse::qb_freeComponentVector(all);
        return count;
    }
    // The last drawn component of a kind, or nil.
    void *drawnOfKind(qint32 kind)
    {
        // Each match overwrites the one before, which is why the last one wins. With a single join
        // or subquery in the statement, as in the tests that call this, the choice does not
        // matter.
        void *found = nullptr;
        void *all = wyse::qb_drawerGetComponents(pane()->DrawerHandle());
        for (int i = 0; i < wyse::qb_getComponentVectorCount(all); ++i)
            if (wyse::qb_getComponentType(wyse::qb_getComponentVectorItem(all, i)) == kind)
                found = wyse::qb_getComponentVectorItem(all, i);
        wyse::qb_freeComponentVector(all);
        return found;
    }
    int joinCount()
    {
        void *all = wyse::qb_drawerGetComponents(pane()->DrawerHandle());
        int joins = 0;
        // The comparison adds 1 for a join and 0 for anything else.
        for (int i = 0; i < wyse::qb_getComponentVectorCount(all); ++i)
            joins += wyse::qb_getComponentType(wyse::qb_getComponentVectorItem(all, i)) == QBKindJoin;
        wyse::qb_freeComponentVector(all);
        return joins;
    }
    QImage picture()
    {
        // Pending events run first, so that updates queued by the last edit are painted before the
        // view is grabbed. Points of the view are then used directly as pixels of the image, which
        // holds at a device pixel ratio of 1.
        QApplication::processEvents();
        return view()->grab().toImage();
    }
    bool fieldsShown(int boxes)
    {
        // A box's first field row has text once its fields are known.
        const QImage image = picture();
        for (int box = 0; box < boxes; ++box) {
            bool ink = false;
            // For box 0 the row's middle is (110, 55), so the scan covers x from 40 to 59 and y
            // from 50 to 60. That starts 20 pixels inside the box, to the right of the tick square
            // centred 11 pixels in, so the square's own outline is not taken for text.
            const QPoint row = rowOf(box, 0);
            for (int x = row.x() - 70; x < row.x() - 50 && !ink; ++x)
                for (int y = row.y() - 5; y <= row.y() + 5 && !ink; ++y)
                    ink = qGray(image.pixel(x, y)) < 128;
            // One box without text is enough to say no; load then asks again until its wait runs
            // out.
            if (!ink)
                return false;
        }
        return true;
    }
    // A tick is drawn in blue inside its square.
    bool ticked(int box, int field)
    {
        const QImage image = picture();
        // For box 0 and field 0 the centre is (31, 55), so the pixels from 27 to 35 across and
        // from 51 to 59 down are searched.
        const QPoint centre = tickOf(box, field);
        for (int x = centre.x() - 4; x <= centre.x() + 4; ++x)
            for (int y = centre.y() - 4; y <= centre.y() + 4; ++y) {
                const QColor c = image.pixelColor(x, y);
                // White, grey and black have equal red and blue and never pass this test; only a
                // clearly blue pixel does. A single one is enough.
                if (c.blue() > c.red() + 60)
                    return true;
            }
        return false;
    }
    // Press and release are separate so that drag can put moves between them; a plain click is one
    // after the other at the same point.
    void press(const QPoint &at) { QTest::mousePress(view(), Qt::LeftButton, {}, at); }
    void release(const QPoint &at) { QTest::mouseRelease(view(), Qt::LeftButton, {}, at); }
    void move(const QPoint &at)
    {
        // The event says that no button changed and that the left one is held down, which makes
        // the move part of a drag. It is delivered directly, so the view has handled it when this
        // returns.
        QMouseEvent event(QEvent::MouseMove, at, view()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        press(from);
        // The stop halfway gives the view more than one move between press and release. From (338,
        // 32) to (338, 132) it is at (338, 82).
        move((from + to) / 2);
        move(to);
        release(to);
    }
};

// Uses the form as set up, before any statement, for the hint, and then one statement for the
// boxes. Of the four fields looked at, only the two in the select list may carry a tick.
TEST_F(DiagramTest, AnEmptyQueryShowsTheHintAndTablesShowAsBoxesWithTheirTicks)
{
    EXPECT_TRUE(pane()->PanelEmptyHint()->isVisible());
    EXPECT_EQ(pane()->PanelEmptyHint()->text(), QStringLiteral("Drag tables or views here"));
    load("SELECT t.a, u.y FROM t INNER JOIN u ON t.a = u.x", 2);
    EXPECT_FALSE(pane()->PanelEmptyHint()->isVisible());
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(drawnCount(), 3) << "two boxes and the join";
    EXPECT_TRUE(ticked(0, 0)) << "t.a";
    EXPECT_FALSE(ticked(0, 1)) << "t.b";
    EXPECT_FALSE(ticked(1, 0)) << "u.x";
    EXPECT_TRUE(ticked(1, 1)) << "u.y";
}

// The text reader ties t.a to one source, so the test rewrites the column in the engine into one
// that knows only its qualifier. The diagram then has two boxes that match and must tick the field
// in both.
TEST_F(DiagramTest, TwoSourcesOfOneTableBothGetTheTickAndAnAggregateMarksNothing)
{
    load("SELECT t.a, count(t.b) FROM t INNER JOIN t ON t.a = t.c", 2);
    // The statement read from text names the first source; a column known
    // only by its qualifier names both.
    TQBSQLSelectColumnExpressionInfo select{};
    wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(engine), &select);
    // Item 0 is t.a, the first column of the select list; count(t.b) is the second and stays as it
    // is.
    void *column = wyse::qb_getComponentVectorItem(select.columns, 0);
    // The first function changes the column and reports success, the second hands the resulting
    // modifier to the engine for the SELECT clause. The change is made inside a modification the
    // engine knows of, not behind its back.
    QBRunModifier(
        [column](void *) {
            TQBSQLFieldColumnComponent info{};
            wyse::qb_getFieldColumnInfo(column, &info);
            void *qualifiers = wyse::qb_createStringVector();
            wyse::qb_appendStringVector(qualifiers, "t");
            // Without the parent reference the column no longer points at one source, and the
            // qualifier "t" is all that is left to find its box by.
            info.parentRef = nullptr;
            info.qualifiers = qualifiers;
            wyse::qb_setFieldColumnInfo(column, &info);
            // Created here and freed here, but not before the call that reads it has returned.
            wyse::qb_freeStringVector(qualifiers);
            return true;
        },
        [this](void *modifier) { wyse::qb_modifyColumnComponent(engine, QBClauseSELECT, nullptr, modifier); });
    EXPECT_TRUE(ticked(0, 0));
    EXPECT_TRUE(ticked(1, 0));
    EXPECT_FALSE(ticked(0, 1)) << "count(t.b) marks no field";
    EXPECT_FALSE(ticked(1, 1));
}

// The clicks add t.b first and remove t.a second, so the select list is never empty in between.
TEST_F(DiagramTest, ClickingATickAddsOrRemovesTheFieldInTheSelectList)
{
    load("SELECT t.a FROM t", 1);
    press(tickOf(0, 1));
    release(tickOf(0, 1));
    // The added column may be written with or without its table, so both spellings are accepted.
    ASSERT_TRUE(waitFor([&] { return sql().contains(QStringLiteral("t.b")) || sql().contains(QStringLiteral(", b")); }))
        << sql().toStdString();
    EXPECT_TRUE(ticked(0, 1));
    press(tickOf(0, 0));
    release(tickOf(0, 0));
    EXPECT_TRUE(waitFor([&] { return !ticked(0, 0); }));
    EXPECT_FALSE(sql().contains(QStringLiteral("t.a"))) << sql().toStdString();
    EXPECT_EQ(selectList()->DisplayRows().size(), 2) << "the SELECT tab follows: b and the placeholder";
}

TEST_F(DiagramTest, DraggingFromAFieldToAFieldOfAnotherBoxJoinsThem)
{
    load("SELECT * FROM t, u", 2);
    EXPECT_EQ(joinCount(), 0) << "a comma join has no line";
    // Goes from (110, 55) to (338, 55), from the row of t.a to the row of u.x. The box where the
    // drag starts gives the left side of the condition.
    drag(rowOf(0, 0), rowOf(1, 0));
    ASSERT_TRUE(waitFor([&] { return sql().contains(QStringLiteral("JOIN")); })) << sql().toStdString();
    EXPECT_TRUE(sql().contains(QStringLiteral("INNER JOIN u ON t.a = u.x"))) << sql().toStdString();
    EXPECT_EQ(joinCount(), 1);
    // The same link drawn again adds nothing.
    drag(rowOf(1, 0), rowOf(0, 0));
    EXPECT_EQ(sql().count(QStringLiteral("t.a = u.x")), 1) << sql().toStdString();
}

// The same two boxes stay in the query throughout, so only the line between them comes and goes.
// The statements are parsed without load, and the wait is on the number of joins.
TEST_F(DiagramTest, AJoinTurnedIntoACommaLosesItsLineAndGetsItBack)
{
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x", 2);
    EXPECT_EQ(joinCount(), 1);
    parse("SELECT * FROM t, u");
    ASSERT_TRUE(waitFor([&] { return joinCount() == 0; }));
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x");
    EXPECT_TRUE(waitFor([&] { return joinCount() == 1; }));
}

TEST_F(DiagramTest, TheRelationModeIsReadFromTheSettingsAndWrittenBack)
{
    // With nothing stored the pane starts with field relations, and merely showing it must not
    // store that default.
    EXPECT_TRUE(pane()->rbFieldRelation()->isChecked());
    EXPECT_FALSE(StoredRelation().has_value()) << "nothing is written while nothing is stored";
    {
        // The inner scope closes this key before the pane opens the same one to read it.
        zplatform::SettingsKey key;
        ASSERT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser, RelationKey, true));
        key.writeString(QStringLiteral("DiagramRelation"), QStringLiteral("Table"));
    }
    // Showing the pane again is what reads the stored mode, so the change made to the settings
    // takes effect here and not earlier.
    pane()->PrepareShow();
    EXPECT_TRUE(pane()->TableRelationMode());
    EXPECT_EQ(StoredRelation().value_or(QString()), QStringLiteral("Table"));
    // A real click on the radio button, so that the switch and the write to the settings are both
    // checked.
    pane()->rbFieldRelation()->click();
    EXPECT_FALSE(pane()->TableRelationMode());
    EXPECT_EQ(StoredRelation().value_or(QString()), QStringLiteral("Field"));
}

TEST_F(DiagramTest, TheBuildersWindowCarriesItsIcon)
{
    // Made without a parent, so the test has to delete it. The window is never shown; the icon
    // must be there already.
    TQueryBuilderForm *window = TBaseForm::Create<TQueryBuilderForm>(nullptr);
    EXPECT_FALSE(window->windowIcon().availableSizes().isEmpty());
    delete window;
}

TEST_F(DiagramTest, BoxPositionsRoundTripThroughTheLayoutJson)
{
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x", 2);
    // The second box moves 100 pixels down.
    drag(titleOf(1), titleOf(1) + QPoint(0, 100));
    const QString json = pane()->ObtainDiagramLayoutJsonString();
    EXPECT_TRUE(json.contains(QStringLiteral("[248,120]"))) << json.toStdString();

    // A second window with its own engine shows that the JSON alone carries the places over. The
    // database type, the provider of tables and the cached layout must be set before the statement
    // is parsed, since parsing builds the boxes from them.
    TQueryBuilderForm *next = TBaseForm::Create<TQueryBuilderForm>(nullptr);
    next->PrepareBuilder();
    void *nextEngine = next->QBEngineHandle();
    wyse::qb_setDatabaseType(nextEngine, QBDatabaseSQLite, 0);
    wyse::qb_setIdentifierCandidateProvider(nextEngine, next, 0, fakeProvider);
    next->LayoutCache.diagramLayout = json;
    next->ParseQuery(QStringLiteral("SELECT * FROM t INNER JOIN u ON t.a = u.x"));
    // The whole text is compared, not just the moved box, so the box that stayed at its first
    // place has to come back unchanged too.
    EXPECT_EQ(next->DiagramFrame()->ObtainDiagramLayoutJsonString(), json);
    delete next;
}

// Each window keeps the places of the boxes it showed, and the next window
// starts from them: tables double-clicked one in each window were both put
// at the first place, and opened together they must still lie side by side.
TEST_F(DiagramTest, TablesDoubleClickedInEarlierWindowsDoNotCoverEachOtherWhenShownTogether)
{
    // Carries the kept layout from one window to the next, starting empty. Both lambdas that need
    // it see the current value, as it is captured by reference.
    QString layout;
    // Prepares the engine, hands over the layout and shows the window before it parses, so the
    // boxes are placed with the earlier layout at hand. The caller owns the window it gets.
    const auto openWindow = [&](const char *statement) {
        TQueryBuilderForm *window = TBaseForm::Create<TQueryBuilderForm>(nullptr);
        window->PrepareBuilder();
        wyse::qb_setDatabaseType(window->QBEngineHandle(), QBDatabaseSQLite, 0);
        wyse::qb_setIdentifierCandidateProvider(window->QBEngineHandle(), window, 0, fakeProvider);
        window->LayoutCache.diagramLayout = layout;
        window->resize(1200, 900);
        window->show();
        window->ParseQuery(QString::fromUtf8(statement));
        return window;
    };
    // The table of the object tree that the user double-clicks.
    const auto doubleClickTable = [](TQueryBuilderForm *window, const QString &name) {
        QTreeWidget *tree = window->ObjectTreeFrame()->ObjectTree();
        QTreeWidgetItem *schema = nullptr;
        // The predicate also fetches the node, so schema is set once the wait succeeds. The tree
        // may still be empty when the window has just opened.
        if (!waitFor([&] { return (schema = tree->topLevelItem(0)) != nullptr; }))
            return false;
        // The double click opens the schema node and loads its tables. It is skipped when they are
        // already there, as a second one could close the node again.
        if (schema->childCount() == 0)
            treeclicks::DoubleClickItem(schema);
        // The test waits for both tables, t and u, so the search below does not run over a
        // half-filled node.
        if (!waitFor([&] { return schema->childCount() == 2; }))
            return false;
        for (int i = 0; i < schema->childCount(); ++i)
            if (window->ObjectTreeFrame()->NodeText(schema->child(i)) == name) {
                treeclicks::DoubleClickItem(schema->child(i));
                return true;
            }
        return false;
    };
    // Counts every drawn component, which equals the number of boxes here because neither a single
    // table nor a comma join draws a line.
    const auto boxCount = [](TQueryBuilderForm *window) {
        void *all = wyse::qb_drawerGetComponents(window->DiagramFrame()->DrawerHandle());
        const int count = wyse::qb_getComponentVectorCount(all);
        wyse::qb_freeComponentVector(all);
        return count;
    };
    for (const char *table : {"t", "u"}) {
        SCOPED_TRACE(table);
        // The empty statement leaves the diagram without boxes, so the double-clicked table is the
        // first one placed in this window.
        TQueryBuilderForm *window = openWindow("");
        ASSERT_TRUE(doubleClickTable(window, QString::fromUtf8(table)));
        ASSERT_TRUE(waitFor([&] { return boxCount(window) == 1; }));
        // The layout is read between close and delete: the window has finished by then, and its
        // LayoutCache is a member that goes with it.
        window->close();
        layout = window->LayoutCache.diagramLayout;
        delete window;
    }
    // Both tables now come from the text, each with a kept place from its own window. In the comma
    // form the two components are exactly the two boxes.
    TQueryBuilderForm *both = openWindow("SELECT * FROM t, u");
    ASSERT_TRUE(waitFor([&] { return boxCount(both) == 2; }));
    // The places lie under "layers" and then "root", the outermost query. Each key is a table name
    // with a number, such as "t#0", and each value is a pair of x and y.
    const QJsonObject boxes = QJsonDocument::fromJson(both->DiagramFrame()->ObtainDiagramLayoutJsonString().toUtf8())
                                  .object()
                                  .value(QStringLiteral("layers"))
                                  .toObject()
                                  .value(QStringLiteral("root"))
                                  .toObject();
    // The places have been copied out of the JSON, so the window can go before the checks that
    // might end the test early.
    delete both;
    // t shows three fields, u two: a 180-wide box, a 24-pixel title and
    // 18-pixel rows.
    const auto boxOf = [&](const char *key, int fields) {
        const QJsonArray at = boxes.value(QString::fromUtf8(key)).toArray();
        // The height is the title, the rows and 4 pixels of margin: 24 + 18 * 3 + 4 = 82 for t and
        // 24 + 18 * 2 + 4 = 64 for u.
        return QRect(at.at(0).toInt(), at.at(1).toInt(), 180, 24 + 18 * fields + 4);
    };
    // A missing key would read as the place (0, 0) and could pass for a box that lies apart, so
    // both keys must exist first.
    ASSERT_TRUE(boxes.contains(QStringLiteral("t#0")) && boxes.contains(QStringLiteral("u#0")));
    EXPECT_FALSE(boxOf("t#0", 3).intersects(boxOf("u#0", 2))) << QJsonDocument(boxes).toJson().toStdString();
}

// The last argument of HandleEditJoin picks the editor: false opens the small popup, true the
// dialog with the details. The first half asks for the dialog while the popup is open, the second
// half asks again once it is closed.
TEST_F(DiagramTest, ASecondEditorRequestIsIgnoredWhileAPopupIsOpen)
{
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x", 2);
    void *join = drawnOfKind(QBKindJoin);
    ASSERT_NE(join, nullptr);
    pane()->HandleEditJoin(join, nullptr, 10, 10, false);
    ASSERT_TRUE(waitFor([&] { return pane()->OpenPopup() != nullptr; }));
    QWidget *first = pane()->OpenPopup();
    EXPECT_TRUE(qobject_cast<TQBPopupForm *>(first));
    pane()->HandleEditJoin(join, nullptr, 10, 10, true);
    // Gives a wrongly accepted second request time to open its window before the check.
    QTest::qWait(50);
    EXPECT_EQ(pane()->OpenPopup(), first) << "the request for the detail editor was dropped";
    static_cast<TQBPopupForm *>(first)->btCancelClick();
    ASSERT_TRUE(waitFor([&] { return pane()->OpenPopup() == nullptr; }));

    // In table-relation mode the detail editor is the join-details frame.
    pane()->rbTableRelation()->click();
    QString title;
    bool details = false;
    // Armed before the request, so that the dialog is looked at and closed from the event loop
    // while it is open. If there is no dialog, the title stays empty and the wait below fails.
    QTimer::singleShot(100, [&] {
        auto *dialog = qobject_cast<TQBDialogForm *>(pane()->OpenPopup());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        details = qobject_cast<TQBJoinDetailsFrame *>(dialog->DialogFrame()) != nullptr;
        dialog->btOKClick();
    });
    pane()->HandleEditJoin(join, nullptr, 10, 10, true);
    ASSERT_TRUE(waitFor([&] { return !title.isEmpty(); }));
    EXPECT_EQ(title, QStringLiteral("Edit Join"));
    EXPECT_TRUE(details);
}

TEST_F(DiagramTest, AFieldAddedToAClauseNamesItsTableAndShowsOnThatTab)
{
    load("SELECT * FROM t", 1);
    void *source = nullptr;
    void *all = wyse::qb_drawerGetComponents(pane()->DrawerHandle());
    // The statement has one table and no join, so the first drawn component is the box of t.
    source = wyse::qb_getComponentVectorItem(all, 0);
    wyse::qb_freeComponentVector(all);
    ASSERT_NE(source, nullptr);

    // Each call names a clause, and the form must turn to the tab of that clause: index 2 for
    // WHERE, 3 for GROUP BY and 5 for ORDER BY.
    pane()->HandleAddWhereComparison(source, "a", CompareOpCustom);
    EXPECT_EQ(form->PageControl()->currentIndex(), 2);
    EXPECT_TRUE(whereList()->IsNewCondition(
        static_cast<TQBNestedListDataNode *>(whereList()->DisplayRows().value(0)->DataNode())->ComponentHandle()))
        << "the WHERE tab keeps it apart as the user's own";
    // The second condition goes below the first, which is why row 0 is the custom one and row 1
    // the comparison when they are checked.
    pane()->HandleAddWhereComparison(source, "b", CompareOpEqual);
    pane()->HandleAddColumnTo(QBClauseGROUPBY, source, "c", OrderDirectionDEFAULT);
    EXPECT_EQ(form->PageControl()->currentIndex(), 3);
    pane()->HandleAddColumnTo(QBClauseORDERBY, source, "a", OrderDirectionDESC);
    EXPECT_EQ(form->PageControl()->currentIndex(), 5);
    // A bare field for the custom operator; a comparison whose right side is
    // still empty for any other.
    EXPECT_EQ(whereList()->DisplayRows().size(), 3) << "two conditions and the placeholder";
    auto *custom = dynamic_cast<TQBNestedListConditionDataNode *>(whereList()->DisplayRows().value(0)->DataNode());
    auto *compare = dynamic_cast<TQBNestedListConditionDataNode *>(whereList()->DisplayRows().value(1)->DataNode());
    ASSERT_TRUE(custom && compare);
    // A bare field is no comparison, so its operator reads as -1, while the second condition
    // reports the operator it was added with.
    EXPECT_EQ(custom->CompareOperator(), -1);
    EXPECT_EQ(compare->CompareOperator(), CompareOpEqual);
    EXPECT_TRUE(compare->RightValueString().isEmpty());
    // The column may be written with or without the schema main in front of its table; both name
    // the same source.
    EXPECT_TRUE(sql().contains(QStringLiteral("GROUP BY main.t.c")) || sql().contains(QStringLiteral("GROUP BY t.c")))
        << sql().toStdString();
    EXPECT_TRUE(sql().contains(QStringLiteral("ORDER BY main.t.a DESC")) ||
                sql().contains(QStringLiteral("ORDER BY t.a DESC")))
        << sql().toStdString();
}

// The entries of the menu that a right click at the point opens, as the
// user sees them: runs of separators show as one, none at either end.
QStringList rightClickMenu(TVFView *view, const QPoint &at, QMenu **shown = nullptr)
{
    QTest::mouseClick(view, Qt::RightButton, {}, at);
    // Stays null when no menu opens. In that case the function returns the text "<no menu>", which
    // makes the comparison of the caller fail with a readable result, and leaves the caller's
    // pointer untouched.
    QMenu *menu = nullptr;
    if (!waitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }))
        return {QStringLiteral("<no menu>")};
    QStringList entries;
    for (QAction *action : menu->actions()) {
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        // Drops a separator at the start or right after another one. A menu of A, separator,
        // separator, B, separator becomes A, "-", B, "-" here, and the last "-" is taken off after
        // the loop.
        if (text == QLatin1String("-") && (entries.isEmpty() || entries.last() == QLatin1String("-")))
            continue;
        entries << text;
    }
    // Runs have been reduced to one already, so removing a single separator is enough.
    if (!entries.isEmpty() && entries.last() == QLatin1String("-"))
        entries.removeLast();
    // A caller that asks for the menu gets it still open and must close it; otherwise it is closed
    // here, so that the next right click does not meet an open popup.
    if (shown)
        *shown = menu;
    else
        menu->close();
    return entries;
}

// Looks through this menu only and not into its submenus, so a path such as "Add Field To" and
// "WHERE" takes one call for each level. Returns null when no text matches exactly.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST_F(DiagramTest, TheRightClickMenusOfABoxAFieldAndThePaper)
{
    load("SELECT * FROM t", 1);
    // The entries depend on the selection, so the box is made the only selected one before the
    // menus are compared.
    press(titleOf(0));
    release(titleOf(0));
    struct Case {
        const char *where;
        QPoint at;
        QStringList entries;
    };
    const QString refresh = QStringLiteral("Refresh \"t\"");
    // The menus of a field and of a title differ in "Add Field To" and the separator around it.
    // The paper offers nothing that acts on a box.
    const Case cases[] = {
        {"a field of the only selected box", rowOf(0, 0),
         {QStringLiteral("Edit Alias"), QStringLiteral("Remove"), QStringLiteral("-"), QStringLiteral("Select All Fields"),
          QStringLiteral("Unselect All"), QStringLiteral("-"), QStringLiteral("Add Field To"), QStringLiteral("-"), refresh}},
        {"the title of the only selected box", titleOf(0),
         {QStringLiteral("Edit Alias"), QStringLiteral("Remove"), QStringLiteral("-"), QStringLiteral("Select All Fields"),
          QStringLiteral("Unselect All"), QStringLiteral("-"), refresh}},
        {"the empty paper", QPoint(700, 350), {QStringLiteral("Zoom")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(rightClickMenu(view(), c.at), c.entries);
    }

    // WHERE with the custom operator asks for the bare field.
    press(titleOf(0));
    // The last case clicked the empty paper, so the box is selected anew before its field menu is
    // used.
    release(titleOf(0));
    QMenu *menu = nullptr;
    rightClickMenu(view(), rowOf(0, 0), &menu);
    ASSERT_NE(menu, nullptr);
    QAction *addTo = entry(menu, QStringLiteral("Add Field To"));
    ASSERT_TRUE(addTo && addTo->menu());
    QAction *where = entry(addTo->menu(), QStringLiteral("WHERE"));
    ASSERT_TRUE(where && where->menu());
    ASSERT_FALSE(where->menu()->actions().isEmpty());
    // The custom operator stands last in the submenu, after the ordinary comparisons; its text is
    // checked before it is used.
    QAction *custom = where->menu()->actions().last();
    EXPECT_EQ(custom->text(), ObtainCompareOpText(CompareOpCustom));
    custom->trigger();
    // Triggering the action from code does not close the menu as a user's click would.
    menu->close();
    // Two rows are the new condition and the placeholder for the next one.
    ASSERT_TRUE(waitFor([&] { return whereList()->DisplayRows().size() == 2; }));
    auto *condition = dynamic_cast<TQBNestedListConditionDataNode *>(whereList()->DisplayRows().value(0)->DataNode());
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->CompareOperator(), -1);
}

// A right click on the line of a join offers Edit Join, which opens the
// editor of the relation mode in the dialog "Edit Join" without Cancel.
TEST_F(DiagramTest, TheRightClickMenuOfAJoinLineEditsTheJoinInTheEditorOfTheRelationMode)
{
    struct Case {
        const char *mode;
        bool tableRelation;
        std::function<bool(QWidget *)> isEditor;
    };
    // The same click and the same entry are used in both modes; only the frame inside the dialog
    // may differ, and each case brings the test for its own.
    const Case cases[] = {
        {"field relations", false, [](QWidget *f) { return qobject_cast<TQBJoinFieldConditionFrame *>(f) != nullptr; }},
        {"table relations", true, [](QWidget *f) { return qobject_cast<TQBJoinDetailsFrame *>(f) != nullptr; }},
    };
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x", 2);
    // Halfway between the right edge of t and the left edge of u, where the
    // line of t.a = u.x runs in either mode.
    const QPoint onLine(224, 56);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        (c.tableRelation ? pane()->rbTableRelation() : pane()->rbFieldRelation())->click();
        QMenu *menu = nullptr;
        EXPECT_EQ(rightClickMenu(view(), onLine, &menu), (QStringList{QStringLiteral("Edit Join"), QStringLiteral("Remove")}));
        ASSERT_NE(menu, nullptr);
        QString title;
        bool editor = false;
        // Starts as true, so the check for a hidden Cancel button passes only if the dialog was
        // really looked at.
        bool cancel = true;
        QTimer::singleShot(100, [&] {
            auto *dialog = qobject_cast<TQBDialogForm *>(pane()->OpenPopup());
            if (!dialog) {
                // A text in place of the title ends the wait at once, and the comparison then
                // shows that no dialog came.
                title = QStringLiteral("<no dialog>");
                return;
            }
            title = dialog->windowTitle();
            editor = c.isEditor(dialog->DialogFrame());
            cancel = dialog->btCancel()->isVisible();
            QTest::mouseClick(dialog->btOK(), Qt::LeftButton);
        });
        QAction *edit = entry(menu, QStringLiteral("Edit Join"));
        ASSERT_NE(edit, nullptr);
        edit->trigger();
        menu->close();
        ASSERT_TRUE(waitFor([&] { return !title.isEmpty(); }));
        // The dialog must be gone before the next case, because the pane drops a request while a
        // popup is open.
        ASSERT_TRUE(waitFor([&] { return pane()->OpenPopup() == nullptr; }));
        EXPECT_EQ(title, QStringLiteral("Edit Join"));
        EXPECT_TRUE(editor);
        EXPECT_FALSE(cancel);
    }
}

TEST_F(DiagramTest, ADroppedTableIsAddedWhereItWasDropped)
{
    load("SELECT * FROM t", 1);
    // The table u of the schema main.
    TQBIdentifierCandidateInfo root{};
    // The table is found by walking the tree of identifiers: the root's first child is the schema,
    // and the schema's children are the tables, among which u is picked by name.
    wyse::qb_getIdentifierCandidateInfo(wyse::qb_getRootIdentifierCandidate(engine, nullptr), &root);
    ASSERT_GT(wyse::qb_getComponentVectorCount(root.children), 0);
    TQBIdentifierCandidateInfo schema{};
    wyse::qb_getIdentifierCandidateInfo(wyse::qb_getComponentVectorItem(root.children, 0), &schema);
    void *u = nullptr;
    for (int i = 0; i < wyse::qb_getComponentVectorCount(schema.children); ++i) {
        TQBIdentifierCandidateInfo table{};
        wyse::qb_getIdentifierCandidateInfo(wyse::qb_getComponentVectorItem(schema.children, i), &table);
        if (QByteArray(table.name) == "u")
            u = wyse::qb_getComponentVectorItem(schema.children, i);
    }
    ASSERT_NE(u, nullptr);
    // The point becomes the top left corner of the new box, as the layout [300,150] shows. The
    // table joins the query by a comma and is written with its schema, because it comes from the
    // tree and not from the user's text.
    pane()->AddTableAt(u, 300, 150);
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t, main.u"));
    EXPECT_EQ(drawnCount(), 2) << "two boxes; the comma between them has no line";
    EXPECT_TRUE(pane()->ObtainDiagramLayoutJsonString().contains(QStringLiteral("\"u#0\":[300,150]")))
        << pane()->ObtainDiagramLayoutJsonString().toStdString();
}

TEST_F(DiagramTest, ASubqueryBoxListsItsColumnsAndBoxesKeepTheirPlacesAcrossItsLayer)
{
    // The subquery's box shows its output columns like a table's fields.
    load("SELECT * FROM (SELECT a, b FROM t) AS s, u", 2);
    // Box 1 is u, which goes from (248, 20) to (248, 120). The place differs from the default one,
    // so it can be told later whether it was kept or laid out anew.
    drag(titleOf(1), titleOf(1) + QPoint(0, 100));
    void *subquery = drawnOfKind(QBKindSubquerySource);
    ASSERT_NE(subquery, nullptr);

    pane()->HandleJumpIntoSubquery(subquery);
    // Depth 0 is the outer query and depth 1 the subquery just entered, whose layer bears the
    // alias s.
    ASSERT_TRUE(waitFor([&] { return wyse::qb_getLayerDepth(engine) == 1; }));
    EXPECT_EQ(TakeEngineString(wyse::qb_getLayerName(engine, 1)), QStringLiteral("s"));
    EXPECT_EQ(drawnCount(), 1) << "the inner layer shows t alone";
    wyse::qb_leaveSubqueryLayer(engine);
    // Both conditions are awaited, since the depth can change before the boxes of the outer layer
    // are drawn again.
    ASSERT_TRUE(waitFor([&] { return wyse::qb_getLayerDepth(engine) == 0 && drawnCount() == 2; }));
    EXPECT_TRUE(pane()->ObtainDiagramLayoutJsonString().contains(QStringLiteral("\"u#0\":[248,120]")))
        << pane()->ObtainDiagramLayoutJsonString().toStdString();
}

TEST_F(DiagramTest, EditSqlTakesASelectOrOneExpressionAndRefusesAnythingElse)
{
    load("SELECT * FROM (SELECT a FROM t) AS s", 1);
    void *all = wyse::qb_drawerGetComponents(pane()->DrawerHandle());
    // The subquery is the only source, so it is the first component. The handle is taken once and
    // serves both edits below.
    void *subquery = wyse::qb_getComponentVectorItem(all, 0);
    wyse::qb_freeComponentVector(all);
    // Types each text in turn and presses OK; the dialog stays open on a
    // refused text.
    const auto edit = [&](const QStringList &texts) {
        bool done = false;
        // The timer works on the dialog from the event loop. It refers to local variables of this
        // call, which is why the call waits for done before it returns.
        QTimer::singleShot(100, [&] {
            auto *dialog = qobject_cast<TQBDialogForm *>(pane()->OpenPopup());
            auto *memo = dialog ? qobject_cast<TQBMemoEditFrame *>(dialog->DialogFrame()) : nullptr;
            if (memo) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit SQL"));
                for (const QString &text : texts) {
                    memo->Memo()->setPlainText(text);
                    // Pressed after each text. A refused text leaves the dialog open, so the next
                    // one is typed into the same memo; an accepted one closes it.
                    dialog->btOKClick();
                }
            }
            // Set even when no editor was found, so that the wait can end; the check of the SQL
            // afterwards then fails.
            done = true;
        });
        pane()->HandleEditSubquery(subquery);
        ASSERT_TRUE(waitFor([&] { return done && !pane()->OpenPopup(); }));
    };
    edit({QStringLiteral("SELECT b FROM t")});
    // Compared without blanks: the layout of the statement is the formatter's.
    EXPECT_EQ(sql().remove(QLatin1Char(' ')), QStringLiteral("SELECT*FROM(SELECTbFROMt)ASs"));
    // Emptied so that only messages raised by the next edit are counted. Of its two texts the
    // first is refused and the second accepted, which makes one message.
    boxes.clear();
    edit({QStringLiteral("1; DELETE FROM t"), QStringLiteral("json_each('[1]')")});
    EXPECT_EQ(boxes.size(), 1) << "the first text was refused with a message";
    EXPECT_EQ(sql().remove(QLatin1Char(' ')), QStringLiteral("SELECT*FROM(json_each('[1]'))ASs"))
        << "what is no SELECT stays as an expression source with the same alias";
}

TEST_F(DiagramTest, ASubqueryBoxShowsTheProgramsEditButtonWhichOpensItsSql)
{
    load("SELECT * FROM (SELECT a FROM t) AS s, u", 2);
    // The button sits at the right end of the title: 16 wide, 6 from the edge.
    const QPoint button(20 + 180 - 6 - 8, 32);
    // Counts blue pixels in a square of 15 by 15 around the point, using the same measure of blue
    // as ticked. A count is used in place of a yes or no, so a few stray pixels do not pass for
    // the icon.
    const auto blueAround = [&](const QPoint &centre) {
        const QImage image = picture();
        int blue = 0;
        for (int x = centre.x() - 7; x <= centre.x() + 7; ++x)
            for (int y = centre.y() - 7; y <= centre.y() + 7; ++y) {
                const QColor c = image.pixelColor(x, y);
                blue += c.blue() > c.red() + 60;
            }
        return blue;
    };
    EXPECT_GT(blueAround(button), 20) << "the subquery's box";
    // The same spot one box further right, (414, 32), lies in the title of the table u.
    EXPECT_EQ(blueAround(button + QPoint(228, 0)), 0) << "a table's box has none";

    QString title;
    bool seen = false;
    QTimer::singleShot(100, [&] {
        if (auto *dialog = qobject_cast<TQBDialogForm *>(pane()->OpenPopup())) {
            title = dialog->windowTitle();
            dialog->btCancelClick();
        }
        // Set outside the branch, so a missing dialog ends the wait and shows up as an empty
        // title.
        seen = true;
    });
    press(button);
    release(button);
    ASSERT_TRUE(waitFor([&] { return seen && !pane()->OpenPopup(); }));
    EXPECT_EQ(title, QStringLiteral("Edit SQL"));
    EXPECT_EQ(wyse::qb_getLayerDepth(engine), 0) << "the button edits in place and does not enter the subquery";
}

TEST_F(DiagramTest, TheWheelOverTheRelationSwitchReachesTheDiagram)
{
    // The switch takes no wheel, which goes on to the pane at the same
    // place (a synthetic wheel event is not passed on, so it is handed to
    // the pane here as the switch would).
    const auto ctrlWheelOn = [this](QWidget *over) {
        // The centre of the switch, expressed in the coordinates of the pane, because the pane
        // receives the event and may go by its position.
        const QPointF at = over->mapTo(pane(), QPointF(over->width() / 2.0, over->height() / 2.0));
        // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user; with
        // Ctrl held it asks to zoom in.
        QWheelEvent wheel(at, pane()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane(), &wheel);
    };
    // Nothing to zoom while the hint stands in for the diagram.
    const double before = view()->GetZoomRatio();
    ctrlWheelOn(pane()->rbFieldRelation());
    // An exact comparison of doubles is right here, as the ratio must not have been touched at
    // all.
    EXPECT_EQ(view()->GetZoomRatio(), before);

    load("SELECT a FROM t", 1);
    ctrlWheelOn(pane()->rbFieldRelation());
    EXPECT_GT(view()->GetZoomRatio(), before);
}

TEST_F(DiagramTest, TheJoinDetailsEditorNamesBothSourcesAndChangesTheTypeWithoutAComma)
{
    load("SELECT * FROM t AS x INNER JOIN u ON x.a = u.x", 2);
    void *join = drawnOfKind(QBKindJoin);
    ASSERT_NE(join, nullptr);
    // The frame is used on its own, without the dialog and the pane around it, so the test has to
    // make the calls that they would make.
    TQBJoinDetailsFrame frame(nullptr, engine, join);
    frame.resize(480, 320);
    frame.PrepareShow();
    // A source with an alias shows the alias; one without, its SQL text.
    EXPECT_EQ(frame.laTableLeft()->text(), QStringLiteral("x"));
    EXPECT_TRUE(frame.laTableRight()->text().contains(QStringLiteral("u")));
    const int conditionRows = frame.JoinConditionFrame()->JoinConditionList()->DisplayRows().size();
    EXPECT_GE(conditionRows, 1);

    frame.ShowJoinTypePopup(QPoint(10, 10));
    TQBJoinTypeListFrame *types = nullptr;
    // The popup is a window of its own and not a child the frame hands out, so it is searched for
    // among the visible top-level widgets.
    ASSERT_TRUE(waitFor([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *popup = qobject_cast<TQBPopupForm *>(top); popup && popup->isVisible())
                types = qobject_cast<TQBJoinTypeListFrame *>(popup->PopupFrame());
        return types != nullptr;
    }));
    // A comma takes no condition, so this editor must not offer it for a join that has one.
    EXPECT_FALSE(types->JoinTypeList()->OfferedJoinTypes().contains(quint8(JoinTypeCOMMA_SEPERATED)));
    static_cast<TQBPopupForm *>(types->window())->btCancelClick();

    // Changes the join in the engine; the condition x.a = u.x has to survive the new type. The
    // button shows the new picture only after the refresh that follows.
    frame.ApplyJoinType(JoinTypeLEFT_JOIN, QString());
    frame.RefreshJoinDetails(); // what the FROM event does in the dialog
    EXPECT_TRUE(sql().contains(QStringLiteral("LEFT JOIN u ON x.a = u.x"))) << sql().toStdString();
    EXPECT_EQ(frame.btJoinType()->property("Picture").toString(), QStringLiteral("EDIT_JOIN_LEFT_ARROW"));
}

TEST_F(DiagramTest, DeleteOnASelectedBoxRemovesItsSourceAndKeepsTheOthers)
{
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x INNER JOIN t AS t2 ON t.b = t2.c", 3);
    // A click on the title of the second box selects u, and the Delete key then goes to the view
    // that holds the selection.
    press(titleOf(1));
    release(titleOf(1));
    QTest::keyClick(view(), Qt::Key_Delete);
    // Three boxes and two joins make five components, so fewer than five means the diagram has
    // followed. The blanks around u keep the search from matching a column such as u.x.
    ASSERT_TRUE(waitFor([&] { return !sql().contains(QStringLiteral(" u ")) && drawnCount() < 5; })) << sql().toStdString();
    EXPECT_TRUE(sql().contains(QStringLiteral("t.b = t2.c"))) << sql().toStdString();
    EXPECT_FALSE(sql().contains(QStringLiteral("u.x"))) << "the condition naming u went with it";
}

// The conditions of the relation "t.a = u.x" in the editor of its line: a
// separator for each join and its conditions below it.
TEST_F(DiagramTest, TheFieldLineEditorGroupsTheRelationByJoinAndRemovesExactlyWhatIsSelected)
{
    // Of the four conditions, t.c = 1 names t alone. It belongs to the join but not to the
    // relation between t and u, so the editor leaves it out and must not lose it.
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x AND t.b = u.y AND t.c = 1 AND t.c = u.x", 2);
    void *join = drawnOfKind(QBKindJoin);
    ASSERT_NE(join, nullptr);
    TQBSQLJoinSourceNodeComponent record{};
    wyse::qb_getJoinInfo(join, &record);
    // The condition t.a = u.x, on which the editor is opened. It is removed below on purpose.
    void *first = record.joinCondition;

    bool checked = false;
    QTimer::singleShot(100, [&] {
        auto *dialog = qobject_cast<TQBDialogForm *>(pane()->OpenPopup());
        auto *frame = dialog ? qobject_cast<TQBJoinFieldConditionFrame *>(dialog->DialogFrame()) : nullptr;
        if (!frame) {
            checked = true;
            ADD_FAILURE() << "no field-condition editor";
            return;
        }
        TQBJoinFieldConditionNestedList *list = frame->ConditionList();
        // One separator, then the three conditions that link t and u.
        EXPECT_EQ(list->DisplayRows().size(), 4);
        EXPECT_TRUE(dynamic_cast<TQBNestedListJoinSeparatorRow *>(list->DisplayRows().value(0)));
        auto *condition = dynamic_cast<TQBNestedListConditionRow *>(list->DisplayRows().value(1));
        ASSERT_TRUE(condition);
        EXPECT_FALSE(condition->AddImage()->isVisible()) << "nothing is added to a relation here";
        // Two conditions removed at once, the one the editor opened on among
        // them: exactly those two go, and the third stays on show.
        list->DeleteRowsAtIndexes({1, 3});
        EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t INNER JOIN u ON t.b = u.y AND t.c = 1"));
        EXPECT_EQ(list->DisplayRows().size(), 2);
        // The condition the editor opened on is gone, so the list has to hold on to one that is
        // left.
        EXPECT_NE(list->CompareConditionHandle(), nullptr);
        dialog->btOKClick();
        checked = true;
    });
    pane()->HandleEditJoin(join, first, 10, 10, true);
    ASSERT_TRUE(waitFor([&] { return checked; }));
}

// The drawer's callbacks fired through the test hook reach the pane as the
// drawer's own requests do.
class DrawerCallbackTest : public DiagramTest {
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        // The hooks are looked up by name in the loaded library, so a library built without them
        // fails here, before any test uses the pointer.
        auto get = reinterpret_cast<WyseDrawerTestHooksFunction>(dlsym(LibwyseHandle(), WYSE_DRAWER_TEST_HOOKS_SYMBOL));
        ASSERT_NE(get, nullptr);
        hooks = get();
    }
    bool fire(std::int32_t index, WyseDrawerCallArguments arguments)
    {
        // The arguments are a copy, so whatever a callback writes into them is lost to the caller.
        // A test that needs the result calls the hook directly with arguments of its own.
        return hooks->fire(pane()->DrawerHandle(), index, &arguments) != 0;
    }
    // The FROM items of the current layer that are sources, in order.
    std::vector<void *> sources()
    {
        // Only joins are left out, so a bracket would be listed as a source as well. The test with
        // a bracket therefore picks its items by kind.
        std::vector<void *> found;
        void *all = wyse::qb_getAllFromItems(wyse::qb_getFromExpression(form->QBEngineHandle()));
        for (int i = 0; i < wyse::qb_getComponentVectorCount(all); ++i)
            if (wyse::qb_getComponentType(wyse::qb_getComponentVectorItem(all, i)) != QBKindJoin)
                found.push_back(wyse::qb_getComponentVectorItem(all, i));
        wyse::qb_freeComponentVector(all);
        return found;
    }
    void *joinOf(void *source)
    {
        TQBFromItemJoinInfo info{};
        // Gives the join that brings the source into the query: for u in t INNER JOIN u it is the
        // join with the condition t.a = u.x.
        wyse::qb_getFromItemJoinInfo(source, &info);
        return info.join;
    }
    // The two field columns of a join's first condition.
    std::pair<void *, void *> conditionFields(void *join)
    {
        TQBSQLJoinSourceNodeComponent record{};
        wyse::qb_getJoinInfo(join, &record);
        TQBSQLCompareConditionComponent compare{};
        // Expects the join's condition to be a comparison with a plain column on each side. The
        // pair keeps the written order, so for t2.c = u.x the first is t2.c.
        wyse::qb_getCompareConditionInfo(record.joinCondition, &compare);
        return {wyse::qb_getExpressionElement(compare.leftValue), wyse::qb_getExpressionElement(compare.rightValue)};
    }
    // The caller frees the vector. Freeing it leaves the items alone, which belong to the query.
    static void *vectorOf(const std::vector<void *> &items)
    {
        void *vector = wyse::qb_createComponentVector();
        for (void *item : items)
            wyse::qb_appendComponentVector(vector, item);
        return vector;
    }
    // Copies the handles and does not free the vector, so the caller still has to.
    static std::vector<void *> itemsOf(void *vector)
    {
        std::vector<void *> all;
        for (int i = 0; i < wyse::qb_getComponentVectorCount(vector); ++i)
            all.push_back(wyse::qb_getComponentVectorItem(vector, i));
        return all;
    }
    const WyseDrawerTestHooks *hooks = nullptr;
};

TEST_F(DrawerCallbackTest, TheFieldsOfAJoinConditionGetTheBoxesTheyBelongTo)
{
    // The second join compares u with the second source of t, written right
    // to left; the alias decides, not the table name.
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x INNER JOIN t AS t2 ON t2.c = u.x", 3);
    // The drawer draws the line of t.a = u.x from what the pane answers.
    const QImage image = picture();
    bool line = false;
    // The gap between t and u runs from 200 to 248, and the scan stays 5 pixels clear of both
    // edges so that the frames of the boxes are not taken for the line. The row's centre of 55
    // gives y from 49 to 61.
    for (int x = 205; x < 243 && !line; ++x)
        for (int y = rowOf(0, 0).y() - 6; y <= rowOf(0, 0).y() + 6 && !line; ++y)
            line = qGray(image.pixel(x, y)) < 200;
    EXPECT_TRUE(line) << "no line between the fields of t and u";
    const std::vector<void *> all = sources();
    ASSERT_EQ(all.size(), 3u);
    void *boxes = vectorOf(all);
    struct Case {
        int joined;
        void *leftParent;
        void *rightParent;
    } cases[] = {{1, all[0], all[1]}, {2, all[2], all[1]}};
    for (const Case &c : cases) {
        void *join = joinOf(all[c.joined]);
        // A fresh map for each join, so the count of 2 covers the fields of this one alone. The
        // map is made from the boxes, which must outlive it.
        void *map = hooks->createFieldParentMap(boxes);
        ASSERT_TRUE(fire(QBDrawerFindJoinFieldParents, {{join, map}, {}, {}, 0, nullptr}));
        const auto [left, right] = conditionFields(join);
        EXPECT_EQ(hooks->fieldParentCount(map), 2) << c.joined;
        EXPECT_EQ(hooks->fieldParentOf(map, left), c.leftParent) << c.joined;
        EXPECT_EQ(hooks->fieldParentOf(map, right), c.rightParent) << c.joined;
        hooks->freeFieldParentMap(map);
    }
    // A join that is no longer in the query fills nothing.
    void *map = hooks->createFieldParentMap(boxes);
    // Any handle that is no join of the query will do, and an empty vector is one that the test
    // can make and free. The request still counts as handled, it just adds no entry.
    void *stranger = wyse::qb_createComponentVector();
    EXPECT_TRUE(fire(QBDrawerFindJoinFieldParents, {{stranger, map}, {}, {}, 0, nullptr}));
    EXPECT_EQ(hooks->fieldParentCount(map), 0);
    hooks->freeFieldParentMap(map);
    wyse::qb_freeComponentVector(stranger);
    wyse::qb_freeComponentVector(boxes);
}

TEST_F(DrawerCallbackTest, ItemsAreSortedByTheSideOfTheJoinTheyStandOn)
{
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x INNER JOIN t AS t2 ON t2.c = u.x", 3);
    const std::vector<void *> all = sources();
    ASSERT_EQ(all.size(), 3u);
    // Given in reverse, t2, u, t, so that the expected lists can tell the order given from the
    // order in the query.
    void *items = vectorOf({all[2], all[1], all[0]});
    struct Case {
        int joined;
        std::vector<void *> left;
        std::vector<void *> right;
    } cases[] = {
        {1, {all[0]}, {all[1]}},         // t2 comes after the join of u: on neither side
        {2, {all[1], all[0]}, {all[2]}}, // in the order the items were given
    };
    for (const Case &c : cases) {
        void *left = wyse::qb_createComponentVector();
        void *right = wyse::qb_createComponentVector();
        // The pane fills the last two vectors, which start empty for each case. A source that
        // joins later than the one asked about goes into neither.
        ASSERT_TRUE(fire(QBDrawerCheckItemSides, {{joinOf(all[c.joined]), items, left, right}, {}, {}, 0, nullptr}));
        EXPECT_EQ(itemsOf(left), c.left) << c.joined;
        EXPECT_EQ(itemsOf(right), c.right) << c.joined;
        wyse::qb_freeComponentVector(left);
        wyse::qb_freeComponentVector(right);
    }
    wyse::qb_freeComponentVector(items);
}

TEST_F(DrawerCallbackTest, InsideABracketAJoinsLeftSideIsTheBracketsOwnItemsBeforeIt)
{
    load("SELECT * FROM t INNER JOIN (u INNER JOIN t AS t2 ON u.x = t2.c) ON t.a = u.x", 3);
    void *all = wyse::qb_getAllFromItems(wyse::qb_getFromExpression(form->QBEngineHandle()));
    void *t = nullptr;
    void *bracket = nullptr;
    std::vector<void *> inside;
    // The first object source met is t, which stands before the bracket; the ones after it are the
    // two inside. The bracket itself is kept for its join.
    for (void *item : itemsOf(all)) {
        const qint32 kind = wyse::qb_getComponentType(item);
        if (kind == QBKindSourceBracket)
            bracket = item;
        else if (kind == QBKindObjectSource)
            (t ? inside.push_back(item) : void(t = item));
    }
    // The handles were copied before this and stay in use below.
    wyse::qb_freeComponentVector(all);
    ASSERT_TRUE(t && bracket && inside.size() == 2);
    void *u = inside[0];
    void *t2 = inside[1];
    void *items = vectorOf({t, u, t2});
    struct Case {
        const char *name;
        void *join;
        std::vector<void *> left;
        std::vector<void *> right;
    } cases[] = {
        {"the bracket's join", joinOf(bracket), {t}, {u, t2}},
        {"the join inside it", joinOf(t2), {u}, {t2}},
    };
    for (const Case &c : cases) {
        void *left = wyse::qb_createComponentVector();
        void *right = wyse::qb_createComponentVector();
        ASSERT_TRUE(fire(QBDrawerCheckItemSides, {{c.join, items, left, right}, {}, {}, 0, nullptr}));
        EXPECT_EQ(itemsOf(left), c.left) << c.name;
        EXPECT_EQ(itemsOf(right), c.right) << c.name;
        wyse::qb_freeComponentVector(left);
        wyse::qb_freeComponentVector(right);
    }
    // The fields of the inner join's condition belong to the boxes inside.
    void *boxes = vectorOf({t, u, t2});
    void *map = hooks->createFieldParentMap(boxes);
    ASSERT_TRUE(fire(QBDrawerFindJoinFieldParents, {{joinOf(t2), map}, {}, {}, 0, nullptr}));
    const auto [leftField, rightField] = conditionFields(joinOf(t2));
    EXPECT_EQ(hooks->fieldParentOf(map, leftField), u);
    EXPECT_EQ(hooks->fieldParentOf(map, rightField), t2);
    hooks->freeFieldParentMap(map);
    wyse::qb_freeComponentVector(boxes);
    wyse::qb_freeComponentVector(items);
}

// Each request the drawer makes of the pane, fired with its own arguments,
// is one edit of the query.
TEST_F(DrawerCallbackTest, EveryEditingCallbackFiredThroughTheHookEditsTheQuery)
{
    struct Case {
        const char *name;
        std::int32_t index;
        std::function<WyseDrawerCallArguments(void *t, void *u)> arguments;
        const char *expected;
    } cases[] = {
        {"tick", QBDrawerChangeFieldSelection,
         [](void *t, void *) { return WyseDrawerCallArguments{{t}, {"b"}, {}, 1, nullptr}; },
         "SELECT *, t.b FROM t INNER JOIN u ON t.a = u.x"},
        {"where", QBDrawerAddWhereComparison,
         [](void *t, void *) { return WyseDrawerCallArguments{{t}, {"a"}, {-1}, 0, nullptr}; },
         "SELECT * FROM t INNER JOIN u ON t.a = u.x WHERE t.a"},
        {"group by", QBDrawerAddGroupByField,
         [](void *, void *u) { return WyseDrawerCallArguments{{u}, {"y"}, {}, 0, nullptr}; },
         "SELECT * FROM t INNER JOIN u ON t.a = u.x GROUP BY u.y"},
        {"order by", QBDrawerAddOrderByField,
         [](void *t, void *) { return WyseDrawerCallArguments{{t}, {"a"}, {OrderDirectionDESC}, 0, nullptr}; },
         "SELECT * FROM t INNER JOIN u ON t.a = u.x ORDER BY t.a DESC"},
        {"join link", QBDrawerMakeJoinLink,
         [](void *t, void *u) { return WyseDrawerCallArguments{{t, u}, {"b", "y"}, {}, 0, nullptr}; },
         "SELECT * FROM t INNER JOIN u ON t.a = u.x AND t.b = u.y"},
    };
    for (const Case &c : cases) {
        // The statement is loaded anew for each case, so edits do not pile up, and the sources are
        // fetched after it because the new statement has its own.
        load("SELECT * FROM t INNER JOIN u ON t.a = u.x", 2);
        const std::vector<void *> all = sources();
        ASSERT_EQ(all.size(), 2u) << c.name;
        EXPECT_TRUE(fire(c.index, c.arguments(all[0], all[1]))) << c.name;
        EXPECT_TRUE(waitFor([&] { return sql() == QString::fromUtf8(c.expected); }))
            << c.name << ": " << sql().toStdString();
    }
}

TEST_F(DrawerCallbackTest, RemovingABoxAndShowingTheHintGoThroughThePane)
{
    load("SELECT * FROM t INNER JOIN u ON t.a = u.x", 2);
    // Sources come in the order of the FROM clause, so index 1 is u. Removing it takes the join
    // and its condition along.
    void *u = sources().at(1);
    void *vector = vectorOf({u});
    EXPECT_TRUE(fire(QBDrawerRemoveComponents, {{vector}, {}, {}, 0, nullptr}));
    wyse::qb_freeComponentVector(vector);
    EXPECT_TRUE(waitFor([&] { return sql() == QStringLiteral("SELECT * FROM t"); })) << sql().toStdString();

    EXPECT_TRUE(fire(QBDrawerChangeHintVisibility, {{}, {}, {}, 1, nullptr}));
    // isHidden asks about the widget's own state, whatever its parents show, so the check does not
    // depend on the window being on screen. The hint and the view take each other's place.
    EXPECT_FALSE(pane()->PanelEmptyHint()->isHidden());
    EXPECT_TRUE(view()->isHidden());
    EXPECT_TRUE(fire(QBDrawerChangeHintVisibility, {{}, {}, {}, 0, nullptr}));
    EXPECT_TRUE(pane()->PanelEmptyHint()->isHidden());
}

TEST_F(DrawerCallbackTest, TheSubquerySqlIsHandedBackAndUnknownCallbacksAreRefused)
{
    load("SELECT * FROM (SELECT a FROM t) AS s", 1);
    // Kept in a variable and passed by address, because the callback writes the text into the
    // result field.
    WyseDrawerCallArguments arguments{{sources().at(0)}, {}, {}, 0, nullptr};
    ASSERT_TRUE(hooks->fire(pane()->DrawerHandle(), QBDrawerStringifySubquery, &arguments));
    ASSERT_NE(arguments.result, nullptr);
    // Laid out by the engine's formatter of the dialect.
    const QString text = QString::fromUtf8(static_cast<const char *>(arguments.result)).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("SELECT \"a\" FROM"))) << text.toStdString();
    // The text was handed over to the caller, who frees it with the library's own function once it
    // has been copied into the QString.
    wyse::qb_freeString(static_cast<char *>(arguments.result));
    // One below the first index and one past the last, the two nearest values that name no
    // callback.
    for (std::int32_t index : {-1, std::int32_t(QBDrawerCallbackCount)})
        EXPECT_FALSE(fire(index, {})) << index;
    WyseDrawerCallArguments none{};
    EXPECT_FALSE(hooks->fire(nullptr, QBDrawerChangeHintVisibility, &none)) << "no drawer";
}

} // namespace
} // namespace wysetest
