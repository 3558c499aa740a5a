// libkor's control services over fixture description trees: use counting,
// fetching from several threads, the reactions to the panel's calls and the
// notifications they post, grid rows and the grid clipboard.
#include "libkor.h"

#include "KorAbi.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "../../libs/kor/fixtures/KorControlFixtures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace libkorInterface;

// Control services are driven through the C interface, on forms built by a fixture table that the
// loaded library itself exports. A case adds controls to the form, calls the service and then
// looks at the effect in the fixtures' reaction counters, in properties read through accessors, or
// in the notifications that Record collects in a global list. That list has a lock because a post
// may come from a library thread. Fixtures() uses the looked-up symbol unchecked, so the library
// must be loaded first, which SetUp asserts. GridRowsTest builds on the same fixture with a
// two-column grid.
const KorControlFixtures &Fixtures()
{
    auto get = reinterpret_cast<KorControlFixturesFunction>(dlsym(LibkorHandle(), KOR_CONTROL_FIXTURES_SYMBOL));
    return *get();
}

// The pointers are kept as plain addresses for comparison with the handles a case holds; the
// thread id shows whether a post was made from the test's own thread.
struct Posted {
    std::string name;
    void *subject;
    void *userInfo;
    std::thread::id thread;
};

std::mutex postedLock;
std::vector<Posted> posted;

// The name is copied into a std::string, so an entry stays readable after the callback returns,
// whatever becomes of the caller's buffer.
void Record(void *, void *, const char *, const char *name, void *subject, void *userInfo, void *)
{
    std::lock_guard locker(postedLock);
    posted.push_back({name, subject, userInfo, std::this_thread::get_id()});
}

class ControlServicesTest : public ::testing::Test {
protected:
    // GoogleTest runs this pair once per suite, so the library stays loaded from one case to the
    // next; GridRowsTest inherits it and loads for its own suite.
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_NE(dlsym(LibkorHandle(), KOR_CONTROL_FIXTURES_SYMBOL), nullptr);
        context = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(context, nullptr);
        service = kor::createControlService(context);
        ASSERT_NE(service, nullptr);
        form = Fixtures().createForm(context, ControlKindPanel);
        root = Fixtures().formRoot(form);
        // The list is global and outlives the fixture object, so posts left by an earlier case are
        // dropped here.
        posted.clear();
    }
    void TearDown() override
    {
        // A centre exists just in the cases that called Observe(). It goes first, and the context
        // goes last because the others were created from it.
        if (center)
            kor::notificationCenterDestroy(center);
        kor::deleteControlService(context, service);
        Fixtures().deleteForm(form);
        kor::contextDestroy(context);
    }

    // Without a parent the control goes under the form's root; the list argument picks which list
    // property of the parent receives it.
    void *Add(qint32 kind, void *parent = nullptr, qint32 list = 10)
    {
        return Fixtures().addControl(form, parent ? parent : root, list, kind);
    }
    // The accessor is valid between begin and end, so the work must not keep it for later.
    template <class Work> void Write(void *object, Work work)
    {
        void *accessor = kor::beginReadWriteAccess(context, object);
        work(accessor);
        kor::endAccess(context, accessor);
    }
    // The result is taken before the access ends and returned by value, so work should hand back a
    // value or a handle, not something that depends on the accessor.
    template <class Work> auto Read(void *object, Work work)
    {
        void *accessor = kor::beginReadAccess(context, object);
        auto value = work(accessor);
        kor::endAccess(context, accessor);
        return value;
    }
    std::string Text(void *object, qint32 property)
    {
        return Read(object, [&](void *a) {
            char *text = nullptr;
            kor::objectReadString(a, property, -1, &text);
            std::string value = text ? text : "";
            kor::stringFree(text);
            return value;
        });
    }
    // The centre is made on the first call and shared by later ones. Call this before the action
    // under test, since posts made earlier are not recorded.
    void Observe(const char *name)
    {
        if (!center)
            center = kor::notificationCenterCreate(context, &Record);
        kor::notificationCenterAddObserver(center, this, this, "On", name, root, nullptr);
    }
    // Taking the list also empties it, so each call returns the posts since the last one and loop
    // rounds do not see each other's.
    std::vector<Posted> Taken()
    {
        std::lock_guard locker(postedLock);
        return std::exchange(posted, {});
    }

    void *context = nullptr;
    void *service = nullptr;
    void *form = nullptr;
    void *root = nullptr;
    void *center = nullptr;
};

TEST_F(ControlServicesTest, UsesAreCountedAndKeepTheDescriptionAlive)
{
    void *edit = Add(ControlKindEdit);
    kor::controlEndUse(context, service, edit); // no use yet: ignored
    kor::controlBeginUse(context, service, edit);
    kor::controlBeginUse(context, service, edit);
    kor::controlEndUse(context, service, edit);
    // Two begins and one end leave 1; the early end did not push the count below zero, or this
    // would read 0.
    EXPECT_EQ(Fixtures().useCount(context, service, edit), 1);

    Fixtures().deleteForm(form);
    // TearDown deletes the form, so a new one takes the place of the one just deleted.
    form = Fixtures().createForm(context, ControlKindPanel);
    // The form is gone, but the remaining use still holds the control, so its handle keeps its
    // type. The last end below releases it and the type becomes unknown.
    EXPECT_EQ(kor::objectGetType(edit), std::uint32_t(Control));
    kor::controlEndUse(context, service, edit);
    EXPECT_EQ(Fixtures().useCount(context, service, edit), 0);
    EXPECT_EQ(kor::objectGetType(edit), KorUnknownObjectType);
}

TEST_F(ControlServicesTest, DeletingTheServiceEndsItsUsesAndLaterCallsDoNothing)
{
    void *edit = Add(ControlKindEdit);
    kor::controlBeginUse(context, service, edit);
    Fixtures().deleteForm(form);
    form = Fixtures().createForm(context, ControlKindPanel);
    // The use begun above is not ended by hand: deleting the service has to do it, and with the
    // form gone nothing else keeps the control.
    kor::deleteControlService(context, service);
    EXPECT_EQ(kor::objectGetType(edit), KorUnknownObjectType);

    void *other = Add(ControlKindEdit);
    kor::controlChanged(context, service, other);
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionChanged, other), 0);
    // TearDown deletes a service as well, so a live one is put back; the next check then pairs it
    // with a context it was not made from.
    service = kor::createControlService(context);
    // A service belongs to its context.
    void *otherContext = kor::contextCreate(KorInterfaceVersion);
    kor::controlChanged(otherContext, service, other);
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionChanged, other), 0);
    kor::contextDestroy(otherContext);
}

TEST_F(ControlServicesTest, FetchGivesTheSameItemsOnManyThreadsAtOnce)
{
    void *combo = Add(ControlKindComboBox);
    // The third item has bytes outside ASCII, to show that text passes through unchanged. The t
    // may follow the escape directly because it is not a hexadecimal digit; a letter from a to f
    // would be read as part of the escape.
    const char *items[] = {"UTF-8", "Latin-1", "\xC3\xA9t\xC3\xA9"};
    Fixtures().setFetchItems(form, combo, items, 3);

    struct List {
        std::vector<std::pair<std::string, void *>> items;
    };
    // The workers count mismatches here instead of asserting, and the total is checked once after
    // they have ended. It is atomic because eight threads may add to it.
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        // Each worker has its own service but all share one control, so the 8 x 200 fetches
        // compete for the same description.
        void *own = kor::createControlService(context);
        kor::controlBeginUse(context, own, combo);
        // own is captured by value because it is a new variable in each pass of the loop. The rest
        // is captured by reference and must outlive the threads, which the joins below ensure.
        workers.emplace_back([&, own] {
            for (int round = 0; round < 200; ++round) {
                List list;
                // A lambda without captures converts to the plain function pointer the call takes,
                // so the list travels through the untyped first argument.
                kor::controlFetch(context, own, combo, &list, [](void *l, const char *text, void *object) {
                    static_cast<List *>(l)->items.emplace_back(text, object);
                });
                // The size is tested first, which keeps the two index reads in range. The item at
                // index 1 is expected to carry the object value 2.
                if (list.items.size() != 3 || list.items[2].first != items[2] ||
                    list.items[1].second != reinterpret_cast<void *>(2))
                    ++wrong;
            }
            kor::controlEndUse(context, own, combo);
            kor::deleteControlService(context, own);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

// red matters for the colour picker alone; the edit rows leave it at 0 and it is not written.
struct ChangeCase {
    const char *name;
    qint32 kind;
    bool markModified;
    qint32 red;
    bool refreshPosted;
};

TEST_F(ControlServicesTest, ChangesThatTheLibraryAdjustsAreAnnouncedAsRefreshes)
{
    const ChangeCase cases[] = {
        {"edit marked modified", ControlKindEdit, true, 0, true},
        {"plain edit", ControlKindEdit, false, 0, false},
        {"colour out of range", ControlKindColorPicker, false, 300, true},
        {"colour in range", ControlKindColorPicker, false, 200, false},
    };
    Observe("CMControlRefresh");
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        void *control = Add(c.kind);
        Write(control, [&](void *a) {
            // The flag written at 12 is expected back at 13 after the change, for the edit rows.
            kor::objectWriteBool(a, 12, c.markModified ? 1 : 0, -1);
            if (c.kind == ControlKindColorPicker)
                kor::objectWriteInt(a, 16, c.red, -1);
        });
        kor::controlChanged(context, service, control);
        EXPECT_EQ(Fixtures().reactionCount(form, KorReactionChanged, control), 1);
        // There is no wait before this, so a refresh must have been posted by the time
        // controlChanged returns.
        const std::vector<Posted> seen = Taken();
        if (c.refreshPosted) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].subject, root);
            EXPECT_EQ(seen[0].userInfo, control);
        } else {
            EXPECT_TRUE(seen.empty());
        }
        // A red of 300 is cut to 255, and that adjustment is what causes the refresh; 200 is in
        // range, stays as it is and posts nothing.
        if (c.kind == ControlKindColorPicker)
            EXPECT_EQ(Read(control, [](void *a) { return kor::objectReadInt(a, 16, -1); }), std::min(c.red, 255));
        else
            EXPECT_EQ(Read(control, [](void *a) { return kor::objectReadBool(a, 13, -1) != 0; }), c.markModified);
    }
}

TEST_F(ControlServicesTest, ClicksMenusAndScrollingReachTheForm)
{
    Observe("CMControlScroll");
    void *button = Add(ControlKindButton);
    void *item = Fixtures().addMenuItem(form, root, 11, "Delete");
    kor::controlClicked(context, service, button);
    kor::controlPrepareMenuItems(context, service, root);
    kor::controlMenuItemExecute(context, service, item);
    kor::controlMenuItemExecute(context, service, button); // not a menu entry
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionClicked, button), 1);
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionPrepareMenuItems, root), 1);
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionMenuItemExecute, item), 1);
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionMenuItemExecute, button), 0);

    // No default focus is set yet, so this call must post nothing; the same call after
    // setDefaultFocus is the one that counts.
    kor::controlScrollToRootScrollBoxDefaultFocusControl(context, service, root);
    Fixtures().setDefaultFocus(form, button);
    kor::controlScrollToRootScrollBoxDefaultFocusControl(context, service, root);
    // The scroll comes from libkor's worker, once, and only for the call
    // that had a default focus.
    std::vector<Posted> seen;
    // The post arrives later from another thread, so this polls for up to 500 x 10 ms, about 5
    // seconds, and stops at the first post.
    for (int i = 0; i < 500 && seen.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = Taken();
    }
    // The extra wait gives an unwanted second scroll time to arrive; it would make the count 2 and
    // fail the assertion.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const Posted &more : Taken())
        seen.push_back(more);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "CMControlScroll");
    EXPECT_EQ(seen[0].userInfo, button);
    EXPECT_NE(seen[0].thread, std::this_thread::get_id());
}

// The grid has a text column and a boolean one. Property numbers depend on the object type: 14 is
// a string on the grid but a bool on a cell.
class GridRowsTest : public ControlServicesTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because Add() needs its form and root.
        ControlServicesTest::SetUp();
        grid = Add(ControlKindGridView);
        void *name = Add(ControlKindGridViewColumnHeader, grid, 10);
        (void)name;
        void *enabled = Add(ControlKindGridViewColumnHeader, grid, 10);
        Write(enabled, [](void *a) { kor::objectWriteInt(a, 10, ControlGridDataTypeBoolean, -1); });
        Write(grid, [](void *a) { kor::objectWriteString(a, 14, "zelmora_rows", -1); });
    }
    void *AddRow(const char *name, bool enabled)
    {
        // An index of -1 appends: a row added second comes second in the clipboard text. The row
        // arrives with its cells in place, one per column, so they can be read at once.
        void *row = kor::controlRowAdd(context, service, grid, -1);
        void *nameCell = Read(row, [](void *a) { return kor::objectReadObject(a, 8, 0); });
        void *checkCell = Read(row, [](void *a) { return kor::objectReadObject(a, 8, 1); });
        Write(nameCell, [&](void *a) { kor::objectWriteString(a, 15, name, -1); });
        Write(checkCell, [&](void *a) { kor::objectWriteBool(a, 14, enabled ? 1 : 0, -1); });
        return row;
    }
    // A refused call returns a marker text, which keeps it apart from a call that succeeds with
    // empty text, as it does for an empty selection.
    std::string Clipboard(std::vector<qint32> rows)
    {
        void *vector = kor::integerVectorCreate();
        for (qint32 row : rows)
            kor::integerVectorAdd(vector, row);
        char *text = nullptr;
        const bool ok = kor::controlObtainGridViewClipboardText(context, service, grid, vector, &text) != 0;
        std::string value = text ? text : "";
        kor::stringFree(text);
        kor::integerVectorFree(vector);
        return ok ? value : "<failed>";
    }
    qint32 RowCount() { return Read(grid, [](void *a) { return kor::objectReadListCount(a, 11); }); }

    void *grid = nullptr;
};

TEST_F(GridRowsTest, RowsAreAddedMovedAndRemoved)
{
    void *first = AddRow("a", true);
    void *second = AddRow("b", false);
    EXPECT_EQ(Read(first, [](void *a) { return kor::objectReadListCount(a, 8); }), 2);
    // Cells are parted by a tab and each row ends in CR LF, the last one included; the boolean
    // cell is written as 1 or 0.
    EXPECT_EQ(Clipboard({0, 1}), "a\t1\r\nb\t0\r\n");

    kor::controlRowMoveUp(context, service, grid, 1);
    EXPECT_EQ(Read(grid, [](void *a) { return kor::objectReadObject(a, 11, 0); }), second);
    kor::controlRowMoveUp(context, service, grid, 0); // already first
    // The move up at row 0 changed nothing, so b is still first and moving it down brings a back
    // to the top.
    kor::controlRowMoveDown(context, service, grid, 0);
    EXPECT_EQ(Read(grid, [](void *a) { return kor::objectReadObject(a, 11, 0); }), first);

    // Removals stand between a begin and an end call. Row 0 goes, while index 5 is out of range
    // and ignored, so one of the two rows is left.
    kor::controlRowBeginRemove(context, service, grid);
    kor::controlRowRemove(context, service, grid, 0);
    kor::controlRowRemove(context, service, grid, 5);
    kor::controlRowEndRemove(context, service, grid);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Clipboard({0}), "b\t0\r\n");
    EXPECT_EQ(Clipboard({}), "");
}

TEST_F(GridRowsTest, ClipboardRoundTripsThroughTheKeptCopyOrTheText)
{
    AddRow("a", true);
    AddRow("b", false);
    char *name = nullptr;
    kor::controlObtainGridViewClipboardHandleName(context, service, grid, &name);
    EXPECT_STREQ(name, "zelmora_rows");
    kor::stringFree(name);

    void *rows = kor::integerVectorCreate();
    kor::integerVectorAdd(rows, 0);
    // The start value of -1 cannot pass the check for a positive id, so the call must really have
    // set one.
    std::int32_t id = -1;
    ASSERT_TRUE(kor::controlObtainGridViewClipboardInternalData(context, service, grid, rows, &id));
    EXPECT_GT(id, 0);
    // The kept copy wins over the text.
    ASSERT_TRUE(kor::controlInsertIntoGridViewFromClipboard(context, service, grid, 2, "ignored\t0", id));
    // The new third row equals row 0, whose copy was kept, and not the text that was passed along
    // with the id.
    EXPECT_EQ(Clipboard({0, 1, 2}), "a\t1\r\nb\t0\r\na\t1\r\n");

    kor::integerVectorFree(rows);
    rows = kor::integerVectorCreate();
    kor::integerVectorAdd(rows, 1);
    // With -1 there is no kept copy to use, so the text is parsed and overwrites row 1. Empty text
    // with -1 is refused.
    ASSERT_TRUE(kor::controlUpdateGridViewFromClipboard(context, service, grid, rows, "c\t1\r\n", -1));
    EXPECT_EQ(Clipboard({1}), "c\t1\r\n");
    EXPECT_FALSE(kor::controlUpdateGridViewFromClipboard(context, service, grid, rows, "", -1));
    // An id the library never handed out pastes nothing, text or not.
    EXPECT_FALSE(kor::controlUpdateGridViewFromClipboard(context, service, grid, rows, "d\t1\r\n", id + 100));
    EXPECT_FALSE(kor::controlInsertIntoGridViewFromClipboard(context, service, grid, 0, "d\t1\r\n", id + 100));
    // Both refused pastes must leave the grid alone: row 1 still reads c and the count is still 3.
    EXPECT_EQ(Clipboard({1}), "c\t1\r\n");
    EXPECT_EQ(RowCount(), 3);

    kor::controlDuplicateGridViewRows(context, service, grid, rows, 1);
    EXPECT_EQ(RowCount(), 4);
    // The copy of row 1 lands directly below it, at index 2, and pushes the later row down.
    EXPECT_EQ(Clipboard({2}), "c\t1\r\n");
    kor::integerVectorFree(rows);

    // A view that is not a grid has no clipboard.
    void *edit = Add(ControlKindEdit);
    char *text = nullptr;
    EXPECT_FALSE(kor::controlObtainGridViewClipboardText(context, service, edit, nullptr, &text));
    // Even a refused call sets the text to an empty string rather than null, which EXPECT_STREQ
    // tells apart.
    EXPECT_STREQ(text, "");
    kor::stringFree(text);
}

} // namespace
