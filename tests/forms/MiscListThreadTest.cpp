// The option-list routines for worker threads: the list is fetched on the
// worker, handed to the callback on the main thread only while the window
// that asked lives, and the core library's answer comes back either way.
// The core library's list entries are stand-ins that fill two items.
#include "BaseForm.h"
#include "CCZelmora.h"
#include "KorInterface.h"
#include "LibkorBaseForm.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace libkorInterface;

namespace {

std::atomic<bool> answer{true};
std::atomic<int> entryCalls{0};
std::atomic<std::uint32_t> askedKind{0};

ZBool fillList(void *list, void (*addItem)(void *, const char *, void *))
{
    ++entryCalls;
    addItem(list, "first", reinterpret_cast<void *>(std::intptr_t(1)));
    addItem(list, "second", nullptr);
    return answer ? 1 : 0;
}

ZBool stubMiscList(void *, void *, std::uint32_t kind, void *, ZBool, ZBool, void *list,
                   void (*addItem)(void *, const char *, void *))
{
    askedKind = kind;
    return fillList(list, addItem);
}

ZBool stubMiscListForGroup(void *, void *, std::uint32_t group, void *, ZBool, ZBool, void *list,
                           void (*addItem)(void *, const char *, void *))
{
    askedKind = group;
    return fillList(list, addItem);
}

// Runs work on a thread of its own while the main thread keeps dispatching,
// as a window's worker does.
template <class Work> bool onWorker(Work work)
{
    std::atomic<bool> done{false};
    bool result = false;
    std::thread worker([&] {
        result = work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    QCoreApplication::processEvents();
    return result;
}

// Which routine a case calls.
enum class Routine { Plain, Group };

struct Delivery {
    int calls = 0;
    bool ret = false;
    QStringList texts;
    bool onMainThread = false;
};

class MiscListThreadTest : public ::testing::TestWithParam<Routine> {
protected:
    void SetUp() override
    {
        savedList = kor::obtainMiscList;
        savedGroup = kor::obtainMiscListForEnumGroup;
        kor::obtainMiscList = &stubMiscList;
        kor::obtainMiscListForEnumGroup = &stubMiscListForGroup;
        facade.FCCHandle = &facade; // any context: the stand-ins do not read it
        CoreFacade = &facade;
        if (!ThreadCenter) {
            ownCenter = std::make_unique<TZelmoraThreadCenter>();
            ThreadCenter = ownCenter.get();
        }
        answer = true;
        entryCalls = 0;
        askedKind = 0;
        form = TBaseForm::Create<TBaseForm>();
    }

    void TearDown() override
    {
        if (form)
            form->Free();
        if (ownCenter) {
            ThreadCenter = nullptr;
            ownCenter.reset();
        }
        CoreFacade = nullptr;
        kor::obtainMiscList = savedList;
        kor::obtainMiscListForEnumGroup = savedGroup;
    }

    using Callback = std::function<void(bool, const StringObjectList &)>;

    bool fetch(quint32 formID, const Callback &callback)
    {
        return onWorker([&] {
            if (GetParam() == Routine::Plain)
                return ObtainMiscListForThread(nullptr, TCMMiscInfo(3), nullptr, true, true, formID, callback);
            return ObtainMiscListForEnumGroupForThread(nullptr, TCMMiscInfoGroup(2), nullptr, true, true, formID,
                                                       callback);
        });
    }

    Callback recorder(Delivery &delivery)
    {
        return [&delivery](bool ret, const StringObjectList &list) {
            ++delivery.calls;
            delivery.ret = ret;
            delivery.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            for (int i = 0; i < list.Count(); ++i)
                delivery.texts.append(list.Strings(i));
        };
    }

    TCCZelmora facade;
    std::unique_ptr<TZelmoraThreadCenter> ownCenter;
    TBaseForm *form = nullptr;
    kor::obtainMiscList_t savedList = nullptr;
    kor::obtainMiscListForEnumGroup_t savedGroup = nullptr;
};

TEST_P(MiscListThreadTest, TheCallbackGetsTheListAndTheSameAnswerOnTheMainThread)
{
    for (const bool given : {true, false}) {
        answer = given;
        Delivery delivery;
        EXPECT_EQ(fetch(form->FormID(), recorder(delivery)), given);
        EXPECT_EQ(delivery.calls, 1);
        EXPECT_EQ(delivery.ret, given);
        EXPECT_TRUE(delivery.onMainThread);
        EXPECT_EQ(delivery.texts, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }
    EXPECT_EQ(askedKind.load(), GetParam() == Routine::Plain ? 3u : 2u);
}

TEST_P(MiscListThreadTest, WithoutCallbackTheListIsStillFetchedAndAnswered)
{
    EXPECT_TRUE(fetch(form->FormID(), nullptr));
    EXPECT_EQ(entryCalls.load(), 1);
}

TEST_P(MiscListThreadTest, AWindowClosedBeforeTheListArrivesGetsNoCallback)
{
    const quint32 formID = form->FormID();
    form->Free();
    form = nullptr;
    Delivery delivery;
    answer = true;
    EXPECT_TRUE(fetch(formID, recorder(delivery)));
    EXPECT_EQ(entryCalls.load(), 1);
    EXPECT_EQ(delivery.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Routines, MiscListThreadTest, ::testing::Values(Routine::Plain, Routine::Group),
                         [](const ::testing::TestParamInfo<Routine> &info) {
                             return std::string(info.param == Routine::Plain ? "Plain" : "Group");
                         });

std::atomic<int> closes{0};
void countingClose(void *, void *) { ++closes; }
void countingDelete(void *, void *) {}

TEST(CloseDeleteFormServiceAsync, ANilServiceStartsNoThreadAndAServiceIsClosedOnOne)
{
    std::unique_ptr<TZelmoraThreadCenter> own;
    TZelmoraThreadCenter *saved = ThreadCenter;
    if (!ThreadCenter) {
        own = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = own.get();
    }
    TCCZelmora facade;
    facade.FCCHandle = &facade;
    CoreFacade = &facade;
    const auto savedClose = kor::closeFormService;
    const auto savedDelete = kor::deleteFormService;
    kor::closeFormService = &countingClose;
    kor::deleteFormService = &countingDelete;
    closes = 0;

    CloseDeleteFormServiceAsync(nullptr);
    ThreadCenter->WaitThreadsTerminate();
    EXPECT_EQ(closes.load(), 0);
    int service = 0;
    CloseDeleteFormServiceAsync(&service);
    ThreadCenter->WaitThreadsTerminate();
    EXPECT_EQ(closes.load(), 1);

    kor::closeFormService = savedClose;
    kor::deleteFormService = savedDelete;
    CoreFacade = nullptr;
    ThreadCenter = saved;
}

} // namespace
