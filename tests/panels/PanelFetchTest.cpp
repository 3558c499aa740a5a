// Item lists that the panel fetches on thread-centre threads: what reaches
// the controls, and the answers that must be dropped.
#include "BaseForm.h"
#include "ControlFrame.h"
#include "PanelTestSupport.h"
#include "ZelmoraThreadCenter.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <memory>
#include <string>

namespace {

using namespace paneltest;

using FetchEntry = decltype(kor::controlFetch);
using AddItem = void (*)(void *, const char *, void *);

// Services made and freed, on whatever thread.
std::atomic<int> servicesMade{0};
std::atomic<int> servicesFreed{0};
// The entries as they were before the swap, for the counting lambdas to call on. They stand at
// file level because a lambda that becomes a plain function pointer cannot capture.
decltype(kor::createControlService) realCreateService = nullptr;
decltype(kor::deleteControlService) realDeleteService = nullptr;

// Runs a thread centre and a registered form id around each test, and counts control services as
// they are made and freed. A test ends by comparing the two counts, which shows a service that a
// dropped answer failed to give back.
class PanelFetchTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
        formID = FormIDRegistry().Register();
        servicesMade = 0;
        servicesFreed = 0;
        // Read before the swaps are made: afterwards the entries are the counting lambdas, which
        // would then call themselves without end.
        realCreateService = kor::createControlService;
        realDeleteService = kor::deleteControlService;
        createSwap = std::make_unique<EntrySwap<decltype(kor::createControlService)>>(
            kor::createControlService, +[](void *context) {
                ++servicesMade;
                return realCreateService(context);
            });
        deleteSwap = std::make_unique<EntrySwap<decltype(kor::deleteControlService)>>(
            kor::deleteControlService, +[](void *context, void *service) {
                ++servicesFreed;
                realDeleteService(context, service);
            });
    }
    void TearDown() override
    {
        // The order matters: a running worker still uses the thread centre and the swapped
        // entries, so the wait comes first, then the centre goes, and the real entries come back
        // last.
        threads->WaitThreadsTerminate();
        ThreadCenter = nullptr;
        threads.reset();
        deleteSwap.reset();
        createSwap.reset();
        FormIDRegistry().Remove(formID);
        PanelTest::TearDown();
    }

    // The form id is set before prepareShow, because that call starts the fetches and an answer is
    // dropped when its window's id is no longer registered.
    std::unique_ptr<TControlFrame> NewFrame(void *root)
    {
        auto frame = std::make_unique<TControlFrame>(nullptr);
        frame->setParentFormID(formID);
        frame->prepareShow(root);
        return frame;
    }
    // The raw pointers borrow the strings in texts. With a braced argument those strings end with
    // the call, so the pointers hold no longer than that.
    void SetItems(void *form, void *description, const std::vector<std::string> &texts)
    {
        std::vector<const char *> raw;
        for (const std::string &text : texts)
            raw.push_back(text.c_str());
        Fixtures().setFetchItems(form, description, raw.data(), qint32(raw.size()));
    }
    // Control services alive: each frame holds one, a fetch one while it runs.
    static int OpenServices() { return servicesMade - servicesFreed; }
    static QStringList ItemsOf(QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    quint32 formID = 0;
    // Held by pointer so that a swap begins in SetUp, after the real entry was recorded, and ends
    // at a chosen step of TearDown.
    std::unique_ptr<EntrySwap<decltype(kor::createControlService)>> createSwap;
    std::unique_ptr<EntrySwap<decltype(kor::deleteControlService)>> deleteSwap;
};

// ---- Over the core library's own fetch ---------------------------------------------

struct ComboCase {
    const char *name;
    qint32 kind;
    TCMControlComboBoxValueType valueType;
    const char *stringValue;
    qint64 intValue; // the fetched objects are 1, 2, ...
    int itemCount;
    int expectedCurrent;
    int expectedDropDown; // advanced combo box only
};

TEST_F(PanelFetchTest, ComboBoxesGetTheCoreLibrarysItemsAndSelectTheValue)
{
    // Indexes count from 0 and objects from 1, so value 2 selects index 1. "item 7" finds "Item 7"
    // although the case differs. The last two rows sit on either side of a step in the drop-down
    // length: 31 items show 16 lines, 32 show 24.
    const ComboCase cases[] = {
        {"text value", ControlKindComboBox, ControlComboBoxValueTypeString, "Item 3", 0, 5, 2, 0},
        {"value by object", ControlKindComboBox, ControlComboBoxValueTypeInt, "", 2, 5, 1, 0},
        {"advanced, 31 items", ControlKindAdvancedComboBox, ControlComboBoxValueTypeString, "item 7", 0, 31, 6, 16},
        {"advanced, 32 items", ControlKindAdvancedComboBox, ControlComboBoxValueTypeString, "Item 32", 0, 32, 31, 24},
    };
    for (const ComboCase &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), c.kind);
        // The value is written before any item exists, so the selection has to be made when the
        // list arrives.
        Write<TCMControlComboBox>(handle, [&](TCMControlComboBox &v) {
            v.setValueType(c.valueType);
            v.setStringValue(QString::fromUtf8(c.stringValue));
            v.setIntValue(c.intValue);
        });
        std::vector<std::string> texts;
        for (int i = 1; i <= c.itemCount; ++i)
            texts.push_back("Item " + std::to_string(i));
        SetItems(form, handle, texts);

        auto frame = NewFrame(Root(form));
        auto *combo = dynamic_cast<QComboBox *>(frame->findControl(handle));
        ASSERT_NE(combo, nullptr);
        // The list stays empty until the worker's answer is applied.
        EXPECT_EQ(combo->count(), 0);
        // qWaitFor keeps processing events while it waits, which lets the worker's answer be
        // applied on this thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->count() == c.itemCount; }, 20000)) << combo->count();
        EXPECT_EQ(combo->itemText(0), "Item 1");
        EXPECT_EQ(combo->currentIndex(), c.expectedCurrent);
        // Just the advanced rows get here; the 0 given as drop-down length for the plain ones is
        // not compared.
        if (auto *advanced = dynamic_cast<TControlAdvancedComboBox *>(combo)) {
            EXPECT_EQ(advanced->maxVisibleItems(), c.expectedDropDown);
            EXPECT_EQ(advanced->FItemMap.size(), c.itemCount);
            ASSERT_NE(advanced->itemView(4), nullptr);
            // View 4 belongs to the fifth item, whose object is 5.
            EXPECT_EQ(advanced->itemView(4)->FCCHandle, reinterpret_cast<void *>(5));
        }
        // Filling the list is no choice of the user's.
        frame->postPendingChanges();
        EXPECT_EQ(Changes(form, handle), 0);
        // The worker frees its service before it ends, so after the wait the one left open is the
        // frame's.
        threads->WaitThreadsTerminate();
        EXPECT_EQ(OpenServices(), 1);
    }
}

TEST_F(PanelFetchTest, AChoiceFromFetchedItemsWritesTheItemsObject)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindComboBox);
    // Object 1 puts the box on the first entry. With an interval of 0 each choice is written
    // without postPendingChanges, so the two key presses below count as two changes.
    Write<TCMControlComboBox>(handle, [](TCMControlComboBox &v) {
        v.setValueType(ControlComboBoxValueTypeInt);
        v.setIntValue(1);
        v.setChangeInterval(0);
    });
    SetItems(form, handle, {"Number", "String", "Date"});
    auto frame = NewFrame(Root(form));
    auto *combo = dynamic_cast<TControlComboBox *>(frame->findControl(handle));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->count() == 3; }, 20000));

    // The user steps from the first entry to the third.
    ASSERT_EQ(combo->currentIndex(), 0);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(Changes(form, handle), 2);
    // The value is the third item's object, 3, and not its index, 2.
    EXPECT_EQ(Read<TCMControlComboBox>(handle, [](TCMControlComboBox &v) { return v.IntValue(); }), 3);
}

TEST_F(PanelFetchTest, ListBoxOffersTheFetchedEntriesToAdd)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindListBox);
    // Gets no items, as the counterpart that must stay empty with its button disabled.
    void *plain = Add(form, Root(form), ControlKindListBox);
    SetItems(form, handle, {"Sales", "Region"});
    auto frame = NewFrame(Root(form));
    auto *list = dynamic_cast<TControlListBox *>(frame->findControl(handle));
    auto *other = dynamic_cast<TControlListBox *>(frame->findControl(plain));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(list->FAddButton->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->AddItems().isEmpty(); }, 20000));
    EXPECT_EQ(list->AddItems(), QStringList({"Sales", "Region"}));
    EXPECT_TRUE(list->FAddButton->isEnabled());
    // A list box without a list to fetch never asks for one.
    threads->WaitThreadsTerminate();
    EXPECT_TRUE(other->AddItems().isEmpty());
    EXPECT_FALSE(other->FAddButton->isEnabled());
    // Both list boxes live in one frame and share its service, hence 1 and not 2.
    EXPECT_EQ(OpenServices(), 1);
}

// ---- Late answers ------------------------------------------------------------------------

// A stand-in fetch: the first call waits at the gate; every call adds the
// items of its turn ("first", then "second" for every later call).
QSemaphore gate;
// Gets one permit from each call of GatedFetch, which tells the test that a worker is inside the
// fetch.
QSemaphore entered;
std::atomic<int> panelFetchCalls{0};

// Takes its turn before it releases entered, so a test that sees the permit knows the turn is
// already given out. Turn 0 adds its items after the gate opens, which makes its answer as late as
// the test wants.
void GatedFetch(void *, void *, void *, void *list, AddItem add)
{
    const int turn = panelFetchCalls++;
    entered.release();
    if (turn == 0) {
        gate.acquire();
        add(list, "first-1", reinterpret_cast<void *>(1));
        add(list, "first-2", reinterpret_cast<void *>(2));
    } else {
        add(list, "second", reinterpret_cast<void *>(3));
    }
}

// Replaces the library's fetch with GatedFetch, so that a test can hold the first answer back,
// change the frame or window meanwhile, and then let the answer come.
class LateAnswerTest : public PanelFetchTest {
protected:
    void SetUp() override
    {
        PanelFetchTest::SetUp();
        // The semaphores outlive a test, and TearDown leaves spare permits on the gate. Unless
        // they are drained, the next test's first fetch would pass without waiting.
        gate.acquire(gate.available());
        entered.acquire(entered.available());
        panelFetchCalls = 0;
        form = NewForm(ControlKindPanel);
        handle = Add(form, Root(form), ControlKindComboBox);
        Write<TCMControlComboBox>(handle, [](TCMControlComboBox &v) {
            // With suggested items the box can show a text that its list does not hold, so
            // "second" is visible while the list is still empty.
            v.setSelectionsType(ControlComboBoxSelectionsTypeSuggested);
            v.setValueType(ControlComboBoxValueTypeString);
            v.setStringValue("second");
        });
        // This text does not reach the box, because GatedFetch answers instead.
        SetItems(form, handle, {"unused"});
    }
    void TearDown() override
    {
        // Never leave a worker at the gate.
        gate.release(8);
        // The base class waits for the workers, and one still held at the gate would make it wait
        // for ever; so the gate opens first.
        PanelFetchTest::TearDown();
    }

    // As a plain member the swap is in place before SetUp and is undone after TearDown, when no
    // worker is left to call it.
    EntrySwap<FetchEntry> fetch{kor::controlFetch, &GatedFetch};
    void *form = nullptr;
    void *handle = nullptr;
};

struct DropCase {
    const char *name;
    // True destroys the frame with its controls; false keeps them and removes just the window's
    // form id.
    bool destroyFrame;
};

TEST_F(LateAnswerTest, AnAnswerForAGoneFrameOrWindowIsDropped)
{
    const DropCase cases[] = {{"frame destroyed", true}, {"host window closed", false}};
    for (const DropCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the count again, so that this case's fetch has turn 0 and stops at the gate.
        panelFetchCalls = 0;
        auto frame = NewFrame(Root(form));
        // Becomes null when the frame takes the combo box with it; a raw pointer would dangle in
        // the check below.
        QPointer<TControlComboBox> combo = dynamic_cast<TControlComboBox *>(frame->findControl(handle));
        ASSERT_NE(combo, nullptr);
        // The frame or window must go while the fetch is running, so the test waits until the
        // worker is inside it.
        ASSERT_TRUE(entered.tryAcquire(1, 5000));

        if (c.destroyFrame) {
            frame.reset();
        } else {
            FormIDRegistry().Remove(formID);
        }
        gate.release();
        threads->WaitThreadsTerminate();

        EXPECT_EQ(panelFetchCalls.load(), 1);
        if (combo) {
            EXPECT_EQ(combo->count(), 0);
        }
        // In the window case the frame is still there and holds its service. Once it is gone too,
        // the count must be 0 in both cases.
        frame.reset();
        EXPECT_EQ(OpenServices(), 0);
        // The next case and TearDown need a registered id again.
        formID = FormIDRegistry().Register();
    }
}

TEST_F(LateAnswerTest, TheNewestFetchWinsEvenWhenAnOlderOneAnswersLater)
{
    auto frame = NewFrame(Root(form));
    auto *combo = dynamic_cast<TControlComboBox *>(frame->findControl(handle));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(entered.tryAcquire(1, 5000));

    // The core library asks for the list again while the first fetch runs.
    frame->OnCMControlFetch(nullptr, QStringLiteral("CMControlFetch"), Root(form), handle, nullptr);
    // The second fetch has turn 1, so it passes the gate and answers while the first still waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->count() == 1; }, 20000));
    EXPECT_EQ(ItemsOf(combo), QStringList({"second"}));

    // Now the older fetch answers with two items. Taking them would replace "second", so the list
    // must stay as it is.
    gate.release();
    threads->WaitThreadsTerminate();
    EXPECT_EQ(panelFetchCalls.load(), 2);
    EXPECT_EQ(ItemsOf(combo), QStringList({"second"}));
    EXPECT_EQ(combo->currentText(), "second");
    EXPECT_EQ(OpenServices(), 1);
}

TEST_F(LateAnswerTest, AControlRebuiltForTheSameHandleIgnoresTheOldControlsAnswer)
{
    // The panel is rebuilt while the first control's fetch runs, and the new
    // control asks for none: the handle is mapped again and no newer fetch
    // started, yet the answer belongs to a control that is gone.
    auto frame = NewFrame(Root(form));
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    // Switched off before the rebuild, so the new control starts no fetch of its own and the call
    // count stays at 1.
    Write<TCMControlComboBox>(handle, [](TCMControlComboBox &v) { v.setNeedFetch(false); });
    // Makes new controls for the same descriptions, so the handle now leads to another combo box
    // than the one that asked.
    frame->prepareShow(Root(form));
    auto *combo = dynamic_cast<TControlComboBox *>(frame->findControl(handle));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(ItemsOf(combo).isEmpty());
    EXPECT_EQ(combo->currentText(), "second");

    gate.release();
    threads->WaitThreadsTerminate();
    EXPECT_EQ(panelFetchCalls.load(), 1);
    EXPECT_TRUE(ItemsOf(combo).isEmpty());
    EXPECT_EQ(combo->currentText(), "second");
    EXPECT_EQ(OpenServices(), 1);
}

} // namespace
