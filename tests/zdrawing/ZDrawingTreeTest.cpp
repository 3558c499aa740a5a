/*
 * Exercises the object tree of a page: creating and finding objects, restacking, locking,
 * selecting, renaming, and the notices that changes post. The named fixture gives its tests one
 * small tree, and results are mostly read back as a tree string. Handles stay valid while objects
 * are moved but go stale on deletion or a page load, so the restacking cases look objects up by
 * name after each load. Notices pile up across calls, so a test clears them before the step it
 * wants to count.
 */
#include "DrawingFixture.h"

#include <functional>

using namespace zdrawing;

namespace {

// The page "A G(B C H(D)) E": rectangles A to E, groups G and H.
class PageTreeTest : public DrawingTest {
protected:
    // New objects go on top of their parent, so the order of these calls is the z-order. The tree
    // is asserted before any test relies on it, and the notices of the building steps are dropped.
    void SetUp() override
    {
        DrawingTest::SetUp();
        a = named(add(ZDrawKindRectangle), "A");
        g = named(add(ZDrawKindGroup), "G");
        b = named(add(ZDrawKindRectangle, g), "B");
        c = named(add(ZDrawKindRectangle, g), "C");
        h = named(add(ZDrawKindGroup, g), "H");
        d = named(add(ZDrawKindRectangle, h), "D");
        e = named(add(ZDrawKindRectangle), "E");
        ASSERT_EQ(tree(), QStringLiteral("A G(B C H(D)) E"));
        notices.clear();
    }
    void *named(void *object, const char *name)
    {
        zdraw_objectSetDisplayName(page, object, name);
        return object;
    }
    void *a = nullptr, *g = nullptr, *b = nullptr, *c = nullptr, *h = nullptr, *d = nullptr, *e = nullptr;
};

TEST_F(DrawingTest, ObjectsReadBackWithKindsSubKindsAndFreeNames)
{
    void *first = add(ZDrawKindRectangle);
    void *second = add(ZDrawKindRectangle);
    void *arrow = add(ZDrawKindConnector, nullptr, ZDrawConnectorArrow);
    void *right = add(ZDrawKindTriangle, nullptr, ZDrawTriangleRight);
    void *woman = add(ZDrawKindUserShape, nullptr, ZDrawUserShapeWoman);
    void *tiles = add(ZDrawKindTileLayer, nullptr, ZDrawTileLayoutGrid);
    EXPECT_EQ(tree(), QStringLiteral("Rectangle 1 Rectangle 2 Arrow 1 Right Triangle 1 Woman 1 Tile Layer 1()"));

    // A freed name is given again.
    ASSERT_EQ(api.zdraw_api_deleteObject(page, first), 1);
    // "Rectangle 2" still exists, yet the new object becomes "Rectangle 1" and not 3: the lowest
    // free number is used.
    EXPECT_EQ(displayName(add(ZDrawKindRectangle)), QStringLiteral("Rectangle 1"));

    EXPECT_EQ(zdraw_objectObtainObjectType(second), ZDrawKindRectangle);
    EXPECT_EQ(zdraw_objectObtainObjectType(nullptr), ZDrawKindNone);
    EXPECT_EQ(zdraw_objectConnectorObtainConnectorType(arrow), ZDrawConnectorArrow);
    EXPECT_EQ(zdraw_obtainTriangleStyle(right), ZDrawTriangleRight);
    EXPECT_EQ(zdraw_obtainUserShapeStyle(woman), ZDrawUserShapeWoman);
    EXPECT_EQ(zdraw_obtainTileLayerLayout(tiles), ZDrawTileLayoutGrid);
    // Asked of another kind, a sub-kind is no value the list knows.
    EXPECT_EQ(zdraw_obtainTriangleStyle(arrow), -1);
    EXPECT_EQ(zdraw_obtainTileLayerLayout(second), -1);
    // An empty container has no children; a plain shape is no parent.
    EXPECT_EQ(zdraw_obtainObjectListCount(page, tiles), 0);
    EXPECT_EQ(zdraw_obtainObjectListCount(page, second), 0);
    EXPECT_EQ(api.zdraw_api_createObject(page, second, -1, ZDrawKindLabel, 0, nullptr), nullptr);
    // Kinds and sub-kinds outside the lists are refused.
    EXPECT_EQ(api.zdraw_api_createObject(page, nullptr, -1, 14, 0, nullptr), nullptr);
    EXPECT_EQ(api.zdraw_api_createObject(page, nullptr, -1, ZDrawKindTriangle, 2, nullptr), nullptr);
    EXPECT_EQ(zdraw_obtainObjectListObject(page, nullptr, 99), nullptr);
}

TEST_F(DrawingTest, ThePageIsReachedByItsDiagramKeyToo)
{
    // The variable's address serves as the key. The calls below pass it where a page handle would
    // go and reach the same page, as the object created through the key and found through the
    // handle shows.
    int diagram = 0;
    void *keyed = api.zdraw_api_createPage(&diagram);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(api.zdraw_api_createPage(&diagram), nullptr) << "one page per key";
    EXPECT_EQ(api.zdraw_api_findPage(&diagram), keyed);
    void *object = api.zdraw_api_createObject(&diagram, nullptr, -1, ZDrawKindLabel, 0, nullptr);
    EXPECT_EQ(zdraw_obtainObjectListObject(keyed, nullptr, 0), object);
    EXPECT_EQ(zdraw_obtainObjectListCount(&diagram, nullptr), 1);
    // An object is only reached through its own page.
    EXPECT_EQ(api.zdraw_api_deleteObject(page, object), 0);
    // Deleting by key also makes the handles of the page's objects stale. The fixture's own page
    // is untouched and is left to TearDown.
    ASSERT_EQ(api.zdraw_api_deletePage(&diagram), 1);
    EXPECT_EQ(zdraw_objectObtainObjectType(object), ZDrawKindNone);
    EXPECT_EQ(api.zdraw_api_findPage(&diagram), nullptr);
}

TEST_F(PageTreeTest, StaleHandlesAnswerTheFailureValueAndChangeNothing)
{
    // Deleting G takes B, C, H and D with it, so the handles of its descendants are stale too and
    // join the loop below.
    ASSERT_EQ(api.zdraw_api_deleteObject(page, g), 1);
    EXPECT_EQ(tree(), QStringLiteral("A E"));
    notices.clear();
    // Its address was not handed out by the library, so it stands for a pointer that was at no
    // time an object.
    int stranger = 0;
    for (void *stale : {g, b, h, d, static_cast<void *>(&stranger)}) {
        EXPECT_EQ(zdraw_objectObtainObjectType(stale), ZDrawKindNone);
        // Starts as a non-null pointer, so the null checked below proves that the call wrote its
        // failure value and did not just return.
        char *text = reinterpret_cast<char *>(&stranger);
        zdraw_objectObtainDisplayName(stale, &text);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(zdraw_objectObtainIsVisible(stale), 0);
        EXPECT_EQ(zdraw_objectObtainIsLockable(stale), 0);
        EXPECT_EQ(zdraw_obtainObjectListCount(page, stale), 0);
        // Starts at 1 for the same reason: the 0 below must have been written by the library.
        ZBool wanted = 1;
        zdraw_objectSetSelected(page, stale, &wanted);
        EXPECT_EQ(wanted, 0);
        zdraw_objectSetDisplayName(page, stale, "X");
        zdraw_objectSetIsLocked(page, stale, 1);
        zdraw_focusOnObject(page, stale, 1);
        EXPECT_EQ(zdraw_externalObjectsObtainIsReorderable(page, stale, 0), 0);
    }
    zdraw_freeString(reinterpret_cast<char *>(&stranger)); // not ours: ignored
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(zdraw_obtainObjectListCount(&stranger, nullptr), 0);
}

// `index` is a place in the parent's list as it stands before the move, with the selected objects
// still counted. `after` is nil where the move is refused, since the tree must then equal the one
// before it.
struct ReorderCase {
    const char *what;
    std::vector<const char *> selected;
    const char *parent; // nil: the page
    std::int32_t index;
    bool allowed;
    const char *after;
};

// The target is the first unmoved object at or after the index, and the moved ones go in before it
// in tree order. With A and E selected, index 0 is A itself, so the next unmoved one is G and the
// result is A E G. With index 2 only E is there, so both land on top: G A E. Moving E and B to
// place 1 of G targets C, and B precedes E in the tree, which gives B E C H. The page holds three
// objects, so 3 still means on top and 4 is refused.
const ReorderCase reorderCases[] = {
    {"to the bottom", {"E"}, nullptr, 0, true, "E A G(B C H(D))"},
    {"dropped on one of the moved: the next unmoved one", {"A", "E"}, nullptr, 0, true, "A E G(B C H(D))"},
    {"past every unmoved one: on top", {"A", "E"}, nullptr, 2, true, "G(B C H(D)) A E"},
    {"no place: on top", {"A"}, nullptr, -1, true, "G(B C H(D)) E A"},
    {"at the count: on top", {"A"}, nullptr, 3, true, "G(B C H(D)) E A"},
    {"beyond the count", {"A"}, nullptr, 4, false, nullptr},
    {"into a group keeps tree order", {"E", "B"}, "G", 1, true, "A G(B E C H(D))"},
    {"out of a nested group", {"D"}, nullptr, 1, true, "A D G(B C H()) E"},
    {"group into its own descendant", {"G"}, "H", 0, false, nullptr},
    {"group into itself", {"G"}, "G", 0, false, nullptr},
    {"into a shape", {"A"}, "B", 0, false, nullptr},
    {"nothing selected", {}, nullptr, 0, false, nullptr},
    {"same place: allowed, no change", {"A"}, nullptr, 0, true, "A G(B C H(D)) E"},
};

TEST_F(PageTreeTest, SelectedObjectsRestackByTheRules)
{
    // Every case starts from the same page, rebuilt from its serialised form.
    const QByteArray start = pageJson().toUtf8();
    // Each load replaces the objects, so the fixture's handles a to e are stale inside this loop
    // and must not be used.
    for (const ReorderCase &row : reorderCases) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(api.zdraw_api_pageLoadJson(page, start.constData(), static_cast<std::int32_t>(start.size())), 1);
        std::vector<void *> chosen;
        for (const char *name : row.selected)
            chosen.push_back(find(QString::fromLatin1(name)));
        // Handles are looked up first, then the selection is rebuilt from nothing, so no row
        // inherits the selection of the one before.
        zdraw_unselectAllObjects(page);
        for (void *object : chosen) {
            ZBool wanted = 1;
            zdraw_objectSetSelected(page, object, &wanted);
        }
        void *parent = row.parent ? find(QString::fromLatin1(row.parent)) : nullptr;
        const QString before = tree();
        notices.clear();

        // The move is tried even where the query says no, so the row shows both that the two agree
        // and that a refused move leaves the tree alone.
        EXPECT_EQ(zdraw_selectedObjectsObtainIsReorderable(page, parent, row.index), row.allowed ? 1 : 0);
        zdraw_updateSelectedObjectsZOrder(page, parent, row.index);
        const QString after = tree();
        EXPECT_EQ(after, row.allowed ? QString::fromLatin1(row.after) : before);
        // One notice for a move that changed the page, none otherwise.
        EXPECT_EQ(notices.size(), after != before ? 1u : 0u);
        // The same-place row is allowed but changes nothing, so an empty vector is a valid outcome
        // here.
        if (!notices.empty()) {
            EXPECT_EQ(notices[0].changes, std::uint32_t(ZDrawChangeObjects));
        }
        // The moved objects keep their handles and stay selected.
        for (void *object : chosen)
            EXPECT_EQ(zdraw_objectObtainSelected(object), 1);
    }
}

TEST_F(PageTreeTest, HandlesStayTheSameAcrossRestacking)
{
    // Selected as D then A, yet they arrive as A D: tree order decides, not the order of
    // selecting. B is unmoved at place 0, so both go in before it, which puts D at index 1 and
    // leaves H empty.
    select({d, a});
    zdraw_updateSelectedObjectsZOrder(page, g, 0);
    EXPECT_EQ(tree(), QStringLiteral("G(A D B C H()) E"));
    EXPECT_EQ(find(QStringLiteral("A")), a);
    EXPECT_EQ(find(QStringLiteral("D")), d);
    EXPECT_EQ(api.zdraw_api_objectObtainParent(d), g);
    EXPECT_EQ(api.zdraw_api_objectObtainIndex(d), 1);
    EXPECT_EQ(displayName(d), QStringLiteral("D"));
    EXPECT_EQ(zdraw_objectObtainSelected(d), 1);
}

TEST_F(PageTreeTest, LocksRefuseDropsInsideAndProtectOnDelete)
{
    zdraw_objectSetIsLocked(page, h, 1);
    ASSERT_EQ(zdraw_objectObtainIsLocked(h), 1);
    // Inside a locked group the group's lock governs.
    EXPECT_EQ(zdraw_objectObtainIsLockable(d), 0);
    EXPECT_EQ(zdraw_objectObtainIsLockable(h), 1);
    EXPECT_EQ(zdraw_externalObjectsObtainIsReorderable(page, h, 0), 0);
    // The lock on H does not reach upwards: its parent G still takes drops.
    EXPECT_EQ(zdraw_externalObjectsObtainIsReorderable(page, g, 0), 1);
    select({a});
    EXPECT_EQ(zdraw_selectedObjectsObtainIsReorderable(page, h, 0), 0);

    // G holds the locked H: kept unless forced.
    select({a, g});
    notices.clear();
    // Without force A goes and G stays, still selected, which is what lets the forced call further
    // down delete it.
    zdraw_deleteSelectedObjects(page, 0);
    EXPECT_EQ(tree(), QStringLiteral("G(B C H(D)) E"));
    EXPECT_EQ(zdraw_objectObtainObjectType(a), ZDrawKindNone);
    ASSERT_EQ(notices.size(), 1u);
    // A was selected, so removing it alters the objects and the selection, and one notice carries
    // both.
    EXPECT_EQ(notices[0].changes, std::uint32_t(ZDrawChangeObjects | ZDrawChangeSelection));
    EXPECT_EQ(zdraw_objectObtainSelected(g), 1);

    zdraw_deleteSelectedObjects(page, 1);
    EXPECT_EQ(tree(), QStringLiteral("E"));
    for (void *gone : {g, b, c, h, d})
        EXPECT_EQ(zdraw_objectObtainObjectType(gone), ZDrawKindNone);
    // The vector was not cleared in between, so 2 means one further notice for the forced deletion
    // of the whole group.
    EXPECT_EQ(notices.size(), 2u);
    zdraw_deleteSelectedObjects(page, 1); // nothing selected: no change
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(PageTreeTest, TheLibraryRefusesSomeSelections)
{
    // The flag goes in as the wish and comes back as the outcome. It is checked against the
    // selection state read from the object, so the two answers cannot drift apart.
    auto trySelect = [&](void *object) {
        ZBool wanted = 1;
        zdraw_objectSetSelected(page, object, &wanted);
        EXPECT_EQ(wanted, zdraw_objectObtainSelected(object));
        return wanted;
    };
    // Inside a selected group.
    select({g});
    // Refusal holds at any depth tried here: B lies directly in G, D one level further down in H.
    EXPECT_EQ(trySelect(b), 0);
    EXPECT_EQ(trySelect(d), 0);
    // Selecting a group takes over what was selected inside it.
    select({b, d});
    EXPECT_EQ(trySelect(g), 1);
    EXPECT_EQ(zdraw_objectObtainSelected(b), 0);
    EXPECT_EQ(zdraw_objectObtainSelected(d), 0);
    EXPECT_EQ(api.zdraw_api_obtainSelectedCount(page), 1);

    // Locking drops the selection of the object and of what it holds; a
    // locked object and what it holds cannot be selected.
    select({a, b, d});
    notices.clear();
    zdraw_objectSetIsLocked(page, h, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].changes, std::uint32_t(ZDrawChangeObjects | ZDrawChangeSelection));
    EXPECT_EQ(zdraw_objectObtainSelected(d), 0);
    EXPECT_EQ(trySelect(h), 0);
    EXPECT_EQ(trySelect(d), 0);
    // D dropped out with the lock on H. A and B remain, because G, which holds B, is not locked
    // itself.
    EXPECT_EQ(api.zdraw_api_obtainSelectedCount(page), 2);
    EXPECT_EQ(api.zdraw_api_obtainSelectedObject(page, 0), a);
    EXPECT_EQ(api.zdraw_api_obtainSelectedObject(page, 1), b);

    // Select all: the unlocked top level only.
    zdraw_objectSetIsLocked(page, e, 1);
    // B is still selected at this point. Its group G is taken in now, so the selection ends as A
    // and G; E is left out because of its lock.
    zdraw_selectAllObjects(page);
    EXPECT_EQ(api.zdraw_api_obtainSelectedCount(page), 2);
    EXPECT_EQ(zdraw_objectObtainSelected(a), 1);
    EXPECT_EQ(zdraw_objectObtainSelected(g), 1);
    EXPECT_EQ(zdraw_objectObtainSelected(e), 0);
}

struct RenameCase {
    const char *given;
    const char *shown; // nil: refused, the name stays "A"
};

// Outer blanks are trimmed, a name that is empty or blank is refused, and so are bytes that are
// not valid UTF-8.
const RenameCase renameCases[] = {
    {"Sales", "Sales"},
    {"  Padded  ", "Padded"},
    {"Zürich ⚑", "Zürich ⚑"},
    {"", nullptr},
    {"   ", nullptr},
    {"\xff\xfe broken", nullptr},
    {"A", nullptr}, // the same text: nothing to send
};

TEST_F(PageTreeTest, RenamingFollowsTheRules)
{
    // Each row first goes back to "A" and then clears the notices, so the count covers the tested
    // rename alone. In the last row the name is already "A", so nothing is posted.
    for (const RenameCase &row : renameCases) {
        SCOPED_TRACE(row.given);
        zdraw_objectSetDisplayName(page, a, "A");
        notices.clear();
        zdraw_objectSetDisplayName(page, a, row.given);
        EXPECT_EQ(displayName(a), QString::fromUtf8(row.shown ? row.shown : "A"));
        EXPECT_EQ(notices.size(), row.shown ? 1u : 0u);
    }
    const QByteArray tooLong(257, 'x');
    zdraw_objectSetDisplayName(page, a, tooLong.constData());
    EXPECT_EQ(displayName(a), QStringLiteral("A"));

    // Display names may repeat; names may not.
    zdraw_objectSetDisplayName(page, b, "A");
    EXPECT_EQ(displayName(b), QStringLiteral("A"));
    char *name = nullptr;
    // The name is separate from the display name. C's is copied before its string is freed, since
    // the same pointer is filled again from B below, and B must not have taken it over.
    zdraw_objectObtainName(c, &name);
    const QByteArray taken(name);
    zdraw_freeString(name);
    zdraw_objectSetName(page, b, taken.constData());
    zdraw_objectObtainName(b, &name);
    EXPECT_NE(QByteArray(name), taken);
    zdraw_freeString(name);

    // A locked object, or one inside a locked object, is not renamable.
    EXPECT_EQ(zdraw_objectObtainIsRenamable(d), 1);
    zdraw_objectSetIsLocked(page, h, 1);
    EXPECT_EQ(zdraw_objectObtainIsRenamable(h), 0);
    EXPECT_EQ(zdraw_objectObtainIsRenamable(d), 0);
    zdraw_objectSetDisplayName(page, d, "New");
    EXPECT_EQ(displayName(d), QStringLiteral("D"));
}

TEST_F(PageTreeTest, EveryChangeIsPostedOnceAndANoChangeNotAtAll)
{
    const ZDrawRect box{1, 2, 30, 40};
    // `object` is nil where the notice's object is not compared, not where the library must report
    // nil.
    struct Step {
        const char *what;
        std::function<void()> run;
        std::uint32_t changes; // 0: nothing posted
        void *object;
    };
    // The steps build on each other, so their order is part of the test. A stays selected from the
    // first step until "unselect all", which is why "to front" moves A, and the second time finds
    // it on top already. C is locked before the attempt to move it. Focusing E alone posts only
    // the focus bit; with the spotlight the object bit joins it, and a nil object then clears the
    // spotlight without a focus bit.
    const Step steps[] = {
        {"select", [&] { ZBool on = 1; zdraw_objectSetSelected(page, a, &on); }, ZDrawChangeSelection, a},
        {"select again", [&] { ZBool on = 1; zdraw_objectSetSelected(page, a, &on); }, 0, nullptr},
        {"lock", [&] { zdraw_objectSetIsLocked(page, c, 1); }, ZDrawChangeObjects, c},
        {"lock again", [&] { zdraw_objectSetIsLocked(page, c, 1); }, 0, nullptr},
        {"hide", [&] { api.zdraw_api_objectSetVisible(page, b, 0); }, ZDrawChangeObjects, b},
        {"move", [&] { api.zdraw_api_objectSetBounds(page, b, &box); }, ZDrawChangeGeometry, b},
        {"move a locked one", [&] { api.zdraw_api_objectSetBounds(page, c, &box); }, 0, nullptr},
        {"focus", [&] { zdraw_focusOnObject(page, e, 0); }, ZDrawChangeFocus, e},
        {"focus with spotlight", [&] { zdraw_focusOnObject(page, e, 1); }, ZDrawChangeObjects | ZDrawChangeFocus, e},
        {"spotlight another", [&] { api.zdraw_api_objectSetSpotlighted(page, a, 1); }, ZDrawChangeObjects, a},
        {"clear the spotlight", [&] { zdraw_focusOnObject(page, nullptr, 1); }, ZDrawChangeObjects, nullptr},
        {"to front", [&] { api.zdraw_api_bringSelectedObjectsTo(page, 1); }, ZDrawChangeObjects, nullptr},
        {"to front again", [&] { api.zdraw_api_bringSelectedObjectsTo(page, 1); }, 0, nullptr},
        {"unselect all", [&] { zdraw_unselectAllObjects(page); }, ZDrawChangeSelection, nullptr},
        {"create", [&] { add(ZDrawKindLabel); }, ZDrawChangeObjects, nullptr},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        notices.clear();
        step.run();
        // Stops the test on a wrong count, so the first notice can be read below without another
        // check.
        ASSERT_EQ(notices.size(), step.changes ? 1u : 0u);
        if (!step.changes)
            continue;
        EXPECT_EQ(notices[0].page, page);
        // Compares the whole mask, so an extra bit fails as surely as a missing one.
        EXPECT_EQ(notices[0].changes, step.changes);
        if (step.object) {
            EXPECT_EQ(notices[0].object, step.object);
        }
    }
    // E lost its spotlight when A received it, and A lost it to the nil focus, so neither has it
    // at the end.
    EXPECT_EQ(zdraw_objectObtainSpotlighted(e), 0);
    EXPECT_EQ(zdraw_objectObtainSpotlighted(a), 0);
    EXPECT_EQ(zdraw_objectObtainIsVisible(b), 0);
    // "To front" turned A G E into G E A, and the created label went on top of that.
    EXPECT_EQ(tree(), QStringLiteral("G(B C H(D)) E A Label 1"));
}

} // namespace
