// The notification centre over the real libkor: handler lookup by name,
// the subject rule, the removals, and delivery on the posting thread.
#include "CONotificationCenter.h"

#include "KorAbi.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One call of a handler as it arrived.
struct Call {
    // The name the handler writes down for itself, which is not always the registered one: it
    // carries the class where two classes have a handler of the same name.
    QString handler;
    QObject *observer;
    QString notificationName;
    void *subject;
    void *ccUserInfo;
    void *uiUserInfo;
    std::thread::id thread;
};

// A window stand-in whose handlers write down every call. hook runs inside
// the handler, on the delivering thread, after the call is written down.
class Recorder : public QObject {
    Q_OBJECT
public:
    // Set it before another thread can post, since it is read without the lock.
    std::function<void(const Call &)> hook;

    // Returns a copy taken under the lock, so a test can look at the calls while other threads may
    // still deliver.
    std::vector<Call> calls() const
    {
        std::lock_guard locker(m_lock);
        return m_calls;
    }

    // Q_INVOKABLE enters the method into Qt's meta-object, where it can be found by name at run
    // time. All real handlers here take these same five parameters.
    Q_INVOKABLE void OnCMOptionsChanged(QObject *observer, const QString &notificationName,
                                        void *subject, void *ccUserInfo, void *uiUserInfo)
    {
        record("OnCMOptionsChanged", observer, notificationName, subject, ccUserInfo, uiUserInfo);
    }
    Q_INVOKABLE void OnAnyNotification(QObject *observer, const QString &notificationName,
                                       void *subject, void *ccUserInfo, void *uiUserInfo)
    {
        record("OnAnyNotification", observer, notificationName, subject, ccUserInfo, uiUserInfo);
    }
    Q_INVOKABLE void OnShadowed(QObject *observer, const QString &notificationName, void *subject,
                                void *ccUserInfo, void *uiUserInfo)
    {
        record("Recorder::OnShadowed", observer, notificationName, subject, ccUserInfo, uiUserInfo);
    }
    // Named like a handler but not callable as one.
    Q_INVOKABLE void OnWrongParameters(QObject *observer, const QString &notificationName)
    {
        record("OnWrongParameters", observer, notificationName, nullptr, nullptr, nullptr);
    }

public slots:
    // A slot is in the meta-object without Q_INVOKABLE, so it must be found as well.
    void OnRecentListCached(QObject *observer, const QString &notificationName, void *subject,
                            void *ccUserInfo, void *uiUserInfo)
    {
        record("OnRecentListCached", observer, notificationName, subject, ccUserInfo, uiUserInfo);
    }

protected:
    // Stores the call first and runs the hook afterwards with the lock released. A hook may
    // therefore block, post again or ask for calls() without locking the mutex twice on one
    // thread.
    void record(const char *handler, QObject *observer, const QString &notificationName,
                void *subject, void *ccUserInfo, void *uiUserInfo)
    {
        Call call{QString::fromLatin1(handler), observer,   notificationName,
                  subject,                      ccUserInfo, uiUserInfo,
                  std::this_thread::get_id()};
        {
            std::lock_guard locker(m_lock);
            m_calls.push_back(call);
        }
        if (hook)
            hook(call);
    }

private:
    // Mutable because calls() is const and still has to lock.
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
};

class DerivedRecorder : public Recorder {
    Q_OBJECT
public:
    // The same name as the ancestor's handler but for letter case: the
    // nearer class wins.
    Q_INVOKABLE void onshadowed(QObject *observer, const QString &notificationName, void *subject,
                                void *ccUserInfo, void *uiUserInfo)
    {
        record("DerivedRecorder::onshadowed", observer, notificationName, subject, ccUserInfo,
               uiUserInfo);
    }
    // 255 bytes, the longest name a lookup compares.
    Q_INVOKABLE void OnLongHandlerNamexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx(QObject *observer, const QString &notificationName, void *subject,
                                void *ccUserInfo, void *uiUserInfo)
    {
        record("long", observer, notificationName, subject, ccUserInfo, uiUserInfo);
    }
};

// Has to be spelled exactly like the method of DerivedRecorder, or the lookup cases built from it
// test nothing.
const QString LongHandlerName = QStringLiteral("OnLongHandlerNamexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");

// Reduces the calls to their handler names, in the order of arrival.
std::vector<QString> handlersOf(const std::vector<Call> &calls)
{
    std::vector<QString> handlers;
    for (const Call &call : calls)
        handlers.push_back(call.handler);
    return handlers;
}

// Loads the library and creates one context for the whole suite, while every test gets a centre of
// its own, so no observation passes from one test to the next.
class NotificationCenterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibkor();
        // When the library did not load, the context stays null and SetUp fails each test with a
        // clear reason instead of calling into a missing library.
        if (LibkorLoadStatus() == zplatform::LoadStatusLoaded)
            context = kor::contextCreate(KorInterfaceVersion);
    }
    static void TearDownTestSuite()
    {
        // The context is destroyed while the library is still loaded, since the call goes into it.
        // The centres are gone by then, as each belongs to its test.
        if (context)
            kor::contextDestroy(context);
        context = nullptr;
        UnloadLibkor();
    }
    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_NE(context, nullptr);
        center = std::make_unique<TCONotificationCenter>(context);
    }

    static inline void *context = nullptr;
    // Freed with the fixture, which is after the local variables of the test body. A test that
    // leaves its observations in place thus has its recorders destroyed while the centre is still
    // alive.
    std::unique_ptr<TCONotificationCenter> center;
};

// The observer and the object with the handler are two different objects here, so a mix-up of the
// two would show.
TEST_F(NotificationCenterTest, HandlerOfTheMethodObjectReceivesEveryValue)
{
    QObject window;
    Recorder handlerObject;
    // Only the addresses matter: three variables give three distinct pointers, and a swapped
    // argument would be noticed.
    int subject = 0, userInfo = 0, uiUserInfo = 0;
    center->addObserver(&window, &handlerObject, "OnCMOptionsChanged", "CMOptionsChanged",
                        nullptr, &uiUserInfo);

    center->postNotification("CMOptionsChanged", &subject, &userInfo);

    // Read directly after the post without running an event loop, because the handler has finished
    // when postNotification returns.
    const auto calls = handlerObject.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].handler, "OnCMOptionsChanged");
    EXPECT_EQ(calls[0].observer, &window);
    EXPECT_EQ(calls[0].notificationName, "CMOptionsChanged");
    EXPECT_EQ(calls[0].subject, &subject);
    EXPECT_EQ(calls[0].ccUserInfo, &userInfo);
    EXPECT_EQ(calls[0].uiUserInfo, &uiUserInfo);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

TEST_F(NotificationCenterTest, HandlerIsFoundByNameWithoutRegardToCase)
{
    struct Case {
        QString registered;
        const char *called; // nullptr: no handler runs
    };
    // Only the first 255 bytes of a name are compared, so the long name with "Cut" added still
    // finds its method, while the name shortened to 254 letters finds none. A prefix such as
    // "OnCMOptionsChange" does not match either. A method with the right name but other parameters
    // is not called, nor is anything called for an empty name.
    const Case cases[] = {
        {"OnCMOptionsChanged", "OnCMOptionsChanged"},
        {"oncmoptionschanged", "OnCMOptionsChanged"},
        {"ONRECENTLISTCACHED", "OnRecentListCached"}, // a slot
        {"OnAnyNotification", "OnAnyNotification"},  // the ancestor's
        {"OnShadowed", "DerivedRecorder::onshadowed"},
        {LongHandlerName, "long"},
        {LongHandlerName + "Cut", "long"},
        {LongHandlerName.left(254), nullptr},
        {"OnCMOptionsChange", nullptr},
        {"OnNothingLikeThis", nullptr},
        {"OnWrongParameters", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        // A fresh handler object for each case starts with no calls recorded.
        DerivedRecorder handlerObject;
        const qint32 id = center->addObserver(&handlerObject, &handlerObject, c.registered,
                                              "Anything", nullptr, nullptr);
        center->postNotification("Anything", nullptr, nullptr);
        // All cases use the same notification name, so the observation has to go before the next
        // case posts.
        center->removeObserver(id);

        const auto handlers = handlersOf(handlerObject.calls());
        if (c.called)
            EXPECT_EQ(handlers, std::vector<QString>{c.called}) << c.registered.toStdString();
        else
            EXPECT_TRUE(handlers.empty()) << c.registered.toStdString();
    }
}

// Posts once with no observer at all and then with names that differ from the observed one.
// Notification names are compared exactly, so a change of letter case is a different name, unlike
// the names of handlers.
TEST_F(NotificationCenterTest, PostThatNobodyObservesHasNoEffect)
{
    Recorder window;
    center->postNotification("CMOptionsChanged", nullptr, nullptr);
    center->addObserver(&window, &window, "OnCMOptionsChanged", "CMOptionsChanged", nullptr, nullptr);
    center->postNotification("CMOptionsZelmoraWebConnectionChanged", nullptr, nullptr);
    center->postNotification("cmoptionschanged", nullptr, nullptr);
    center->postNotification("", nullptr, nullptr);
    EXPECT_TRUE(window.calls().empty());
}

TEST_F(NotificationCenterTest, NotificationNameOutsideAsciiArrivesUnchanged)
{
    const QString name = QStringLiteral("Daten\u00e4nderung \u6570\u636e \U0001F4CA \u2013 fertig");
    // Differs from the other name only in the pictograph, U+1F4CB for U+1F4CA. In UTF-16 both
    // start with the same surrogate, so the two names are told apart only if the full character
    // survives the way through the library.
    const QString similar = QStringLiteral("Daten\u00e4nderung \u6570\u636e \U0001F4CB \u2013 fertig");
    Recorder window;
    center->addObserver(&window, &window, "OnAnyNotification", name, nullptr, nullptr);
    center->postNotification(similar, nullptr, nullptr);
    center->postNotification(name, nullptr, nullptr);

    const auto calls = window.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].notificationName, name);
}

TEST_F(NotificationCenterTest, EmptySubjectReceivesEverySubjectAndAGivenSubjectOnlyItsOwn)
{
    int a = 0, b = 0;
    // What the observer asked for, what is posted, and whether the two meet.
    struct Case {
        void *observed;
        void *posted;
        bool delivered;
    };
    // An observed null accepts any subject, a null one included. An observed &a accepts &a alone;
    // a post without a subject does not reach it.
    const Case cases[] = {
        {nullptr, nullptr, true}, {nullptr, &a, true}, {nullptr, &b, true},
        {&a, &a, true},           {&a, &b, false},     {&a, nullptr, false},
    };
    for (const Case &c : cases) {
        Recorder window;
        center->addObserver(&window, &window, "OnCMOptionsChanged", "CMOptionsChanged", c.observed,
                            nullptr);
        center->postNotification("CMOptionsChanged", c.posted, nullptr);
        center->removeAllObserver(&window);

        const auto calls = window.calls();
        // The difference of the pointers is the index of the case, used as the failure message.
        EXPECT_EQ(calls.size(), c.delivered ? 1u : 0u) << (&c - cases);
        if (!calls.empty()) {
            EXPECT_EQ(calls[0].subject, c.posted);
        }
    }
}

// The twenty observations are identical, so this also shows that equal ones are neither merged nor
// given the same id.
TEST_F(NotificationCenterTest, ObserverIdsAreDistinct)
{
    Recorder window;
    std::set<qint32> ids;
    for (int i = 0; i < 20; ++i)
        ids.insert(center->addObserver(&window, &window, "OnCMOptionsChanged", "CMOptionsChanged",
                                       nullptr, nullptr));
    EXPECT_EQ(ids.size(), 20u);
}

// Four observations, told apart by their uiUserInfo: window W observes N1
// twice (any subject, subject A) with handlers on M1 and N2 with its handler
// on M2; V observes N1 with its handler on M1. Each removal is followed by
// the posts (N1, A) and (N2, nil).
TEST_F(NotificationCenterTest, EachRemovalTakesOnlyItsOwnObservations)
{
    // The values start at 1 so that each can be its own index into tags, where slot 0 stays
    // unused.
    enum Tag { WN1Any = 1, WN1A, WN2, VN1Any };
    // Made anew for every case, so no calls or observations carry over.
    struct Setup {
        QObject W, V;
        Recorder M1, M2;
        // Each element holds its own index. An observation gets the address of its element as
        // uiUserInfo, and a handler call is traced back to the observation by reading the number
        // there.
        int tags[5] = {0, WN1Any, WN1A, WN2, VN1Any};
        int subjectA = 0;
        qint32 idWN1A = 0;
    };
    struct Case {
        const char *removal;
        std::function<void(TCONotificationCenter &, Setup &)> remove;
        std::set<int> delivered;
    };
    // Each set lists what must still be delivered. Removing by observer and name takes both N1
    // observations of W, whatever their subject. With a subject given, only the one registered
    // with exactly that subject goes, and null is no wildcard here: it removes just the
    // observation made with null. Removing by M1 also takes the observation of V, since M1 is its
    // handler object. W handles nothing itself, so naming it as method object removes nothing.
    const Case cases[] = {
        {"nothing", [](auto &, auto &) {}, {WN1Any, WN1A, WN2, VN1Any}},
        {"observer", [](auto &c, auto &s) { c.removeAllObserver(&s.W); }, {VN1Any}},
        {"observer and name", [](auto &c, auto &s) { c.removeAllObserver(&s.W, "N1"); },
         {WN2, VN1Any}},
        {"observer, name and subject",
         [](auto &c, auto &s) { c.removeAllObserver(&s.W, "N1", &s.subjectA); },
         {WN1Any, WN2, VN1Any}},
        {"observer, name and empty subject",
         [](auto &c, auto &s) { c.removeAllObserver(&s.W, "N1", nullptr); }, {WN1A, WN2, VN1Any}},
        {"observer and other name", [](auto &c, auto &s) { c.removeAllObserver(&s.W, "N3"); },
         {WN1Any, WN1A, WN2, VN1Any}},
        {"id", [](auto &c, auto &s) { c.removeObserver(s.idWN1A); }, {WN1Any, WN2, VN1Any}},
        {"method object M1",
         [](auto &c, auto &s) { c.removeAllObserverWithMethodInstance(&s.M1); }, {WN2}},
        {"method object M2",
         [](auto &c, auto &s) { c.removeAllObserverWithMethodInstance(&s.M2); },
         {WN1Any, WN1A, VN1Any}},
        {"observer as method object",
         [](auto &c, auto &s) { c.removeAllObserverWithMethodInstance(&s.W); },
         {WN1Any, WN1A, WN2, VN1Any}},
    };
    for (const Case &c : cases) {
        Setup s;
        center->addObserver(&s.W, &s.M1, "OnAnyNotification", "N1", nullptr, &s.tags[WN1Any]);
        // The only id that is kept, for the case that removes by id.
        s.idWN1A = center->addObserver(&s.W, &s.M1, "OnAnyNotification", "N1", &s.subjectA,
                                       &s.tags[WN1A]);
        center->addObserver(&s.W, &s.M2, "OnAnyNotification", "N2", nullptr, &s.tags[WN2]);
        center->addObserver(&s.V, &s.M1, "OnAnyNotification", "N1", nullptr, &s.tags[VN1Any]);

        c.remove(*center, s);
        // With subject A this post reaches the observations of N1 made for any subject as well as
        // the one made for A.
        center->postNotification("N1", &s.subjectA, nullptr);
        center->postNotification("N2", nullptr, nullptr);

        // A set, because the order of delivery is not what this test checks.
        std::set<int> delivered;
        for (const Recorder *m : {&s.M1, &s.M2})
            for (const Call &call : m->calls())
                delivered.insert(*static_cast<int *>(call.uiUserInfo));
        EXPECT_EQ(delivered, c.delivered) << c.removal;

        // Clears what the case left behind before s goes out of scope at the end of the loop body.
        center->removeAllObserver(&s.W);
        center->removeAllObserver(&s.V);
    }
}

TEST_F(NotificationCenterTest, PostFromAnotherThreadRunsTheHandlerOnThatThread)
{
    Recorder window;
    center->addObserver(&window, &window, "OnCMOptionsChanged", "CMOptionsChanged", nullptr, nullptr);
    std::thread::id poster;
    std::thread thread([&] {
        // Written before the post and read after the join, so it needs no lock.
        poster = std::this_thread::get_id();
        center->postNotification("CMOptionsChanged", nullptr, nullptr);
    });
    thread.join();

    const auto calls = window.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, poster);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

TEST_F(NotificationCenterTest, HandlerThatRemovesItselfIsNotCalledAgain)
{
    Recorder window;
    // The removal runs inside the handler it removes, so it must not wait for that handler to end.
    window.hook = [&](const Call &call) {
        if (call.handler == "OnCMOptionsChanged")
            center->removeAllObserver(&window);
    };
    center->addObserver(&window, &window, "OnCMOptionsChanged", "CMOptionsChanged", nullptr, nullptr);
    // Matched by the same post, but removed before its turn.
    center->addObserver(&window, &window, "OnAnyNotification", "CMOptionsChanged", nullptr, nullptr);

    // This post matches both observations, but the first handler removes them both before the
    // second has its turn. The second post then finds no observer, which leaves one call in all.
    center->postNotification("CMOptionsChanged", nullptr, nullptr);
    center->postNotification("CMOptionsChanged", nullptr, nullptr);

    EXPECT_EQ(handlersOf(window.calls()), std::vector<QString>{"OnCMOptionsChanged"});
}

TEST_F(NotificationCenterTest, HandlerMayAddObserversAndPost)
{
    Recorder window, other;
    window.hook = [&](const Call &call) {
        // Only the first notification sets off the nested one.
        if (call.notificationName != "First")
            return;
        // Both calls go into the centre while it is delivering, which works only if it holds no
        // plain lock during a handler. The nested post is delivered before the outer one returns,
        // so the calls can be read right after it.
        center->addObserver(&other, &other, "OnAnyNotification", "Second", nullptr, nullptr);
        center->postNotification("Second", nullptr, nullptr);
    };
    center->addObserver(&window, &window, "OnAnyNotification", "First", nullptr, nullptr);
    center->postNotification("First", nullptr, nullptr);

    const auto calls = other.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].notificationName, "Second");
}

// A window is freed right after its removal returns, so a handler still
// running on another thread must have ended by then.
TEST_F(NotificationCenterTest, RemovalWaitsForAHandlerRunningOnAnotherThread)
{
    Recorder window;
    // entered tells the test that the handler has started, release lets it end. A promise can be
    // set only once, so the hook has to run exactly once in this test.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> handlerEnded{false};
    window.hook = [&](const Call &) {
        entered.set_value();
        released.wait();
        handlerEnded = true;
    };
    center->addObserver(&window, &window, "OnCMOptionsChanged", "CMOptionsChanged", nullptr, nullptr);
    std::thread poster([&] { center->postNotification("CMOptionsChanged", nullptr, nullptr); });
    // The removal must begin while the handler is running; any earlier, and it might have nothing
    // to wait for.
    entered.get_future().wait();

    std::atomic<bool> removed{false};
    // A plain bool is enough, as it is read only after the thread that writes it has been joined.
    bool handlerEndedAtReturn = false;
    std::thread remover([&] {
        center->removeAllObserver(&window);
        // Taken straight after the removal returns, before anything else could give the handler
        // time to finish.
        handlerEndedAtReturn = handlerEnded;
        removed = true;
    });
    // Gives a removal that does not wait the time to return and be caught. A slow start of the
    // thread cannot fail the test, since removed is then still false.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(removed);
    release.set_value();
    remover.join();
    poster.join();
    EXPECT_TRUE(handlerEndedAtReturn);

    // With the observation gone the hook is not entered again, and the count stays at one.
    center->postNotification("CMOptionsChanged", nullptr, nullptr);
    EXPECT_EQ(window.calls().size(), 1u);
}

// A handler that only counts, cheap enough for thousands of posts from several threads.
class Counter : public QObject {
    Q_OBJECT
public:
    std::atomic<int> calls{0};
    Q_INVOKABLE void OnTick(QObject *, const QString &, void *, void *, void *)
    {
        // Widens the gap between entering the handler and counting the call, so a removal that
        // returned too early would more likely show as a later change of the count.
        std::this_thread::yield();
        ++calls;
    }
};

TEST_F(NotificationCenterTest, NoHandlerRunsAfterRemoveAllObserverReturns)
{
    Counter window;
    center->addObserver(&window, &window, "OnTick", "Tick", nullptr, nullptr);
    std::atomic<bool> stop{false}, removed{false};
    std::atomic<int> postsAfterRemoval{0};
    std::vector<std::thread> posters;
    // Four threads post without pause, and each counts the posts it completes once the removal is
    // known to be over.
    for (int i = 0; i < 4; ++i)
        posters.emplace_back([&] {
            while (!stop) {
                center->postNotification("Tick", nullptr, nullptr);
                if (removed)
                    ++postsAfterRemoval;
            }
        });
    // Waits until deliveries are under way, so the removal meets running handlers and not idle
    // threads.
    while (window.calls < 200)
        std::this_thread::yield();

    center->removeAllObserver(&window);
    // The count is taken after the removal has returned and before removed is set. Every post
    // counted in postsAfterRemoval therefore ends after this moment.
    const int callsAtRemoval = window.calls;
    removed = true;
    // Gives a late delivery two thousand chances to change the count.
    while (postsAfterRemoval < 2000)
        std::this_thread::yield();
    stop = true;
    for (std::thread &poster : posters)
        poster.join();

    EXPECT_EQ(window.calls.load(), callsAtRemoval);
}

// Two handlers on two threads, each removing the other's window while both
// run: neither removal may wait for the other forever.
TEST_F(NotificationCenterTest, HandlersRemovingEachOtherDoNotDeadlock)
{
    Recorder first, second;
    std::atomic<int> arrived{0};
    // Builds the hook for one recorder. The pointer to the other one is captured by value because
    // it is a parameter that ends with this call, while the hook runs later.
    auto meetThenRemove = [&](Recorder *other) {
        return [&, other](const Call &) {
            // Each handler waits here until the other has started too, so both removals begin
            // while the handler they would wait for is still running.
            ++arrived;
            while (arrived < 2)
                std::this_thread::yield();
            center->removeAllObserver(other);
        };
    };
    // Both hooks are in place before the threads start.
    first.hook = meetThenRemove(&second);
    second.hook = meetThenRemove(&first);
    center->addObserver(&first, &first, "OnAnyNotification", "First", nullptr, nullptr);
    center->addObserver(&second, &second, "OnAnyNotification", "Second", nullptr, nullptr);

    std::thread a([&] { center->postNotification("First", nullptr, nullptr); });
    std::thread b([&] { center->postNotification("Second", nullptr, nullptr); });
    a.join();
    b.join();

    // Each window was removed by the other's handler, so these posts reach no one and both counts
    // stay at one.
    center->postNotification("First", nullptr, nullptr);
    center->postNotification("Second", nullptr, nullptr);
    EXPECT_EQ(first.calls().size(), 1u);
    EXPECT_EQ(second.calls().size(), 1u);
}

// libkor's side through its entries: centres are separate, belong to a live
// context, and a destroyed one delivers nothing.
TEST_F(NotificationCenterTest, DestroyedCentreDeliversNothing)
{
    // The address of a variable that is no context; the create call has to answer it with null, as
    // it does for a missing callback.
    int notAContext = 0;
    EXPECT_EQ(kor::notificationCenterCreate(&notAContext, &NotificationDispatchCallback), nullptr);
    EXPECT_EQ(kor::notificationCenterCreate(context, nullptr), nullptr);

    // Two centres in the same context with the same notification name, so only their separation
    // decides who is called.
    void *first = kor::notificationCenterCreate(context, &NotificationDispatchCallback);
    void *second = kor::notificationCenterCreate(context, &NotificationDispatchCallback);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Recorder inFirst, inSecond;
    kor::notificationCenterAddObserver(first, static_cast<QObject *>(&inFirst),
                                       static_cast<QObject *>(&inFirst), "OnAnyNotification", "N",
                                       nullptr, nullptr);
    kor::notificationCenterAddObserver(second, static_cast<QObject *>(&inSecond),
                                       static_cast<QObject *>(&inSecond), "OnAnyNotification", "N",
                                       nullptr, nullptr);

    kor::notificationCenterPostNotification(first, "N", nullptr, nullptr);
    kor::notificationCenterDestroy(first);
    // A post to the destroyed centre must do nothing, and so must the second destroy. The handler
    // has its one call from the post made before.
    kor::notificationCenterPostNotification(first, "N", nullptr, nullptr);
    kor::notificationCenterDestroy(first);
    EXPECT_EQ(inFirst.calls().size(), 1u);
    EXPECT_TRUE(inSecond.calls().empty());

    // The other centre still works after the first one is gone.
    kor::notificationCenterPostNotification(second, "N", nullptr, nullptr);
    EXPECT_EQ(inSecond.calls().size(), 1u);
    kor::notificationCenterDestroy(second);
}

// A window freed without removing its observations (a dialog deleted
// directly skips its own clean-up) must not be reached by a later post,
// while another subscriber of the same notification still is.
TEST_F(NotificationCenterTest, ObjectsDestroyedWithoutRemovalAreNotCalledAgain)
{
    Recorder survivor;
    center->addObserver(&survivor, &survivor, "OnAnyNotification", "N", nullptr, nullptr);
    {
        QObject window;
        // On the heap so that it can be deleted while the window, the observer of the same
        // observation, is still alive.
        auto *handlerObject = new Recorder;
        center->addObserver(&window, handlerObject, "OnAnyNotification", "N", nullptr, nullptr);
        center->postNotification("N", nullptr, nullptr);
        EXPECT_EQ(handlerObject->calls().size(), 1u);
        delete handlerObject;
        // The window outlives its handler object; it is the observer of an
        // observation that is gone already.
    }
    // The opposite case: the observer goes and the object with the handler stays. The end of
    // either object must end the observation.
    auto *observerOnly = new QObject;
    Recorder handlerOfGoneObserver;
    center->addObserver(observerOnly, &handlerOfGoneObserver, "OnAnyNotification", "N", nullptr, nullptr);
    delete observerOnly;

    center->postNotification("N", nullptr, nullptr);

    // One call for each of the two posts: the destroyed objects did not disturb the delivery to
    // the others.
    EXPECT_EQ(survivor.calls().size(), 2u);
    EXPECT_TRUE(handlerOfGoneObserver.calls().empty());
}

// The centre may go first at shut-down; objects it watched are freed later.
TEST_F(NotificationCenterTest, CentreFreedBeforeItsSubscribersLeavesThemAlone)
{
    // QObject::receivers is protected; a pointer to the member reaches it.
    struct Probe : QObject {
        static int destroyedReceivers(const QObject *object)
        {
            // Naming the member through Probe satisfies the access rule, but the pointer has the
            // type of a QObject member, so it can be applied to an object that is no Probe.
            return (object->*(&Probe::receivers))(SIGNAL(destroyed(QObject *)));
        }
    };
    auto handlerObject = std::make_unique<Recorder>();
    // The number of receivers before the centre is involved, so the checks below hold whatever it
    // is.
    const int own = Probe::destroyedReceivers(handlerObject.get());
    center->addObserver(handlerObject.get(), handlerObject.get(), "OnAnyNotification", "N", nullptr, nullptr);
    // Without this check the comparison after the reset would also pass if the centre had never
    // connected to the object.
    ASSERT_EQ(Probe::destroyedReceivers(handlerObject.get()), own + 1) << "the centre watches the object";
    center.reset();
    // Nothing of the freed centre runs when the object goes.
    EXPECT_EQ(Probe::destroyedReceivers(handlerObject.get()), own);
    // Destroyed here, with the centre already gone, to run the order that the test is about.
    handlerObject.reset();
}

} // namespace

#include "CONotificationCenterTest.moc"
