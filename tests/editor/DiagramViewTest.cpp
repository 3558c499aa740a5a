/*
 * Tests the view widget between Qt and libmeru from both sides: some tests hand it the library's
 * messages directly through HandleCallback, others send it Qt events and look at what the library
 * and a recording test diagram make of them. The fixture loads the library and registers its
 * callback before it creates the context, the parent and the diagram, and placedView() then joins
 * them. Menu and input requests are answered later through the event loop, so those tests first
 * check that nothing has happened and then process events. The library's entries are replaceable
 * function pointers, which some tests exchange for recorders.
 */
#include "MeruTestDiagram.h"
#include "VFView.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace zplatform;

namespace {

class DiagramViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before loading, so that a message box raised by a failing load is recorded and
        // answered instead of waiting for a user. Its text then appears in the assertion below.
        SetMessageDialogHook([this](MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(mrOk);
        });
        LoadLibmeru();
        ASSERT_EQ(LibmeruLoadStatus(), LoadStatusLoaded) << boxes.join(QLatin1Char('\n')).toStdString();
        RegisterLibmeruCallback();
        context = std::make_unique<TVFContext>();
        parent = std::make_unique<QWidget>();
        parent->resize(400, 300);
        diagram.create();
    }

    void TearDown() override
    {
        // The view goes before the parent, because a QWidget deletes its children and the
        // unique_ptr would delete the view a second time. It also goes before the diagram it
        // shows. The diagram is tested because SetUp may have stopped before creating it.
        view.reset();
        if (diagram.diagram)
            meru::vf_diagramFree(diagram.diagram);
        parent.reset();
        context.reset();
        UnloadLibmeru();
        // The message hook captures the fixture, and both hooks outlive it, so they are emptied.
        SetMessageDialogHook({});
        TVFView::SetInputQuery({});
    }

    // A view on the context inside the 400 x 300 parent, showing the diagram.
    TVFView *placedView()
    {
        view = std::make_unique<TVFView>(parent.get(), context.get());
        meru::vf_contextSetActiveDiagram(context->VFContextHandle(), view->VFControlHandle(), diagram.diagram);
        return view.get();
    }

    // Asks the library which point of the diagram lies under a point of the view. The tests use it
    // at (0, 0) to read the scroll position: unscrolled it gives 0, and after scrolling 50 to the
    // right at ratio 1 it gives x 50.
    TVFControlPoint diagramPointAt(int x, int y) const
    {
        TVFControlPoint in, out;
        in.x = x;
        in.y = y;
        meru::vf_controlSpaceToDiagramSpacePoint(view->VFControlHandle(), &in, &out);
        return out;
    }

    // Takes a temporary, so an event can be written in the call, and passes its address on. The
    // view has handled it when the call returns.
    void send(QEvent &&event) { QApplication::sendEvent(view.get(), &event); }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        // A release is sent with no button held, a press or a move with the given one. A move with
        // NoButton is therefore hovering, and a move with LeftButton is a drag.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        send(QMouseEvent(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, modifiers));
    }

    QStringList boxes;
    std::unique_ptr<TVFContext> context;
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<TVFView> view;
    TestDiagram diagram;
};

TEST_F(DiagramViewTest, SizeAndHandleRequestsWaitForAParent)
{
    view = std::make_unique<TVFView>(nullptr, context.get());
    for (TVFMessage request : {vfMessageGetControlSize, vfMessageGetDisplaySize}) {
        TVFControlSize size;
        // 7 is neither the size without a parent nor the later one, so the zeros below prove that
        // the view wrote them.
        size.width = size.height = 7;
        size.internal.value = 0;
        view->HandleCallback(request, reinterpret_cast<quint64>(&size), 0);
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
        EXPECT_FALSE(size.internal) << "left as the library set it";
    }
    // A made-up address that is only compared. It would be overwritten if the view answered
    // without a parent.
    void *handle = reinterpret_cast<void *>(0x1234);
    view->HandleCallback(vfMessageGetWin32Handle, reinterpret_cast<quint64>(&handle), 0);
    EXPECT_EQ(handle, reinterpret_cast<void *>(0x1234)) << "no parent: nothing written";

    // Giving the view a parent is enough to place it; the test does not set a geometry itself.
    view->setParent(parent.get());
    EXPECT_EQ(view->geometry(), parent->contentsRect()) << "aligned to the parent's client area";
    for (TVFMessage request : {vfMessageGetControlSize, vfMessageGetDisplaySize}) {
        TVFControlSize size;
        view->HandleCallback(request, reinterpret_cast<quint64>(&size), 0);
        EXPECT_EQ(size.width, 400);
        EXPECT_EQ(size.height, 300);
    }
    view->HandleCallback(vfMessageGetWin32Handle, reinterpret_cast<quint64>(&handle), 0);
    // The handle is compared as a QWidget pointer, so the view must hand out the address of its
    // widget part.
    EXPECT_EQ(handle, static_cast<QWidget *>(view.get()));
}

TEST_F(DiagramViewTest, LibraryCursorTypesBecomeCursors)
{
    placedView();
    struct Case {
        std::int32_t type;
        bool withHandler;
        Qt::CursorShape shown;
    };
    // Type 5 has no cursor of its own here: it becomes the arrow without a handler and the
    // handler's cursor with one. Type 1 stays the text cursor even with a handler, so the handler
    // is a fallback and not an override.
    const Case cases[] = {
        {0, false, Qt::ArrowCursor},     {1, false, Qt::IBeamCursor},        {2, false, Qt::CrossCursor},
        {3, false, Qt::PointingHandCursor}, {5, false, Qt::ArrowCursor}, {5, true, Qt::SizeAllCursor},
        {1, true, Qt::IBeamCursor},
    };
    for (const Case &c : cases) {
        // The wait cursor is not an expected result, so a message that left the cursor alone would
        // fail its case, and no case can pass on the cursor of the one before.
        view->setCursor(Qt::WaitCursor);
        view->OnVFCursorToCursor = c.withHandler ? TVFCursorToCursor([](std::int32_t) { return Qt::SizeAllCursor; })
                                                 : TVFCursorToCursor();
        view->HandleCallback(vfMessageNotifyCursorChanged, 0, c.type);
        EXPECT_EQ(view->cursor().shape(), c.shown) << "type " << c.type << " handler " << c.withHandler;
    }
}

// Replaces an entry with a recorder for the length of a test.
template <class T> struct EntrySwap {
    // The entry is held by reference and put back by the destructor, so it is restored even when
    // an assertion leaves the test early. Both arguments must have the same function pointer type
    // for T to be deduced.
    EntrySwap(T &entry, T replacement) : slot(entry), saved(entry) { slot = replacement; }
    ~EntrySwap() { slot = saved; }
    T &slot;
    T saved;
};

// The recorder must be a plain function without captures, so its count lives outside it and is
// reset by the test that uses it.
int contextMenuFlagCalls = 0;
void recordContextMenuFlag(void *, ZBool) { ++contextMenuFlagCalls; }

TEST_F(DiagramViewTest, RightClickMenuRunsAfterTheLibraryCallReturned)
{
    placedView();
    contextMenuFlagCalls = 0;
    EntrySwap swap(meru::vf_controlSetHasContextMenu, &recordContextMenuFlag);

    TVFDiagramRightClickParam param;
    param.clientContextType = 4;
    param.popupPoint.x = 12;
    // Without a handler the request is dropped, and even after events have run the flag has not
    // been touched.
    view->HandleCallback(vfMessageNotifyRightClickMenu, reinterpret_cast<quint64>(&param), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(contextMenuFlagCalls, 0) << "no handler: the library's flag is left alone";

    int delivered = 0;
    TVFDiagramRightClickParam seen;
    view->OnRightClickMenu = [&](TVFControl *sender, const TVFDiagramRightClickParam &p) {
        EXPECT_EQ(sender, view.get());
        seen = p;
        ++delivered;
    };
    // With a handler the work is split: the flag is set during the call, and the handler waits for
    // the event loop.
    view->HandleCallback(vfMessageNotifyRightClickMenu, reinterpret_cast<quint64>(&param), 0);
    EXPECT_EQ(contextMenuFlagCalls, 1) << "the flag is set at once";
    EXPECT_EQ(delivered, 0) << "never inside the library's callback";
    param.clientContextType = 99; // the library's record is gone by then
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);
    // 4 and not 99: the parameters were copied during the callback, before the record was changed.
    EXPECT_EQ(seen.clientContextType, 4);
    EXPECT_EQ(seen.popupPoint.x, 12);

    // A view destroyed in between never gets its event.
    view->HandleCallback(vfMessageNotifyRightClickMenu, reinterpret_cast<quint64>(&param), 0);
    view.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);
}

// What a reply entry received. A count of -1 means that none was called; otherwise it tells which
// of the four entries it was.
struct Reply {
    int count = -1;
    std::uint64_t words[2] = {0, 0};
    QStringList values;
};
Reply lastReply;
// The four recorders differ only in the number of texts between the two request words, matching
// the entries they replace.
void reply1(void *, std::uint64_t w1, const char *a, std::uint64_t w2) { lastReply = {1, {w1, w2}, {a}}; }
void reply2(void *, std::uint64_t w1, const char *a, const char *b, std::uint64_t w2) { lastReply = {2, {w1, w2}, {a, b}}; }
void reply3(void *, std::uint64_t w1, const char *a, const char *b, const char *c, std::uint64_t w2)
{
    lastReply = {3, {w1, w2}, {a, b, c}};
}
void reply4(void *, std::uint64_t w1, const char *a, const char *b, const char *c, const char *d, std::uint64_t w2)
{
    lastReply = {4, {w1, w2}, {a, b, c, d}};
}

TVFInputRequest inputRequest(int count)
{
    // The request keeps only pointers, so the texts are static and remain valid after the function
    // returns. The first default holds a letter of two UTF-8 bytes, so a wrong decoding would show
    // in the tests.
    static const char *labels[4] = {"Name", "Width", "Height", "Depth"};
    static const char *defaults[4] = {"Chart \xC3\xA4", "10", "20", "30"};
    TVFInputRequest request{};
    request.requestWord1 = 0x1111;
    request.requestWord2 = 0x2222;
    request.title = "Rename";
    request.message = nullptr;
    request.fieldCount = count;
    // Fills the four slots whatever the count says, so a test can claim 6 fields and see that
    // reading stops at four.
    for (int i = 0; i < 4; ++i) {
        request.labels[i] = labels[i];
        request.defaultValues[i] = defaults[i];
    }
    request.focusIndex = 2;
    return request;
}

// Replaces the library's four reply entries, so the tests see which one the view calls and with
// what. The requests still go through HandleCallback as the library would send them.
class InputRequestTest : public DiagramViewTest {
protected:
    void SetUp() override
    {
        DiagramViewTest::SetUp();
        placedView();
        lastReply = {};
        // Unloading in TearDown clears the entries again.
        meru::vf_controlReceiveInputValue = &reply1;
        meru::vf_controlReceiveInputValue2 = &reply2;
        meru::vf_controlReceiveInputValue3 = &reply3;
        meru::vf_controlReceiveInputValue4 = &reply4;
    }

    void request(int count)
    {
        TVFInputRequest r = inputRequest(count);
        view->HandleCallback(vfMessageNotifyInput, reinterpret_cast<quint64>(&r), 0);
        // Holds only if the caller has reset lastReply before the request, as a reply from an
        // earlier round would look like an immediate answer.
        EXPECT_EQ(lastReply.count, -1) << "never inside the library's callback";
        QCoreApplication::processEvents();
    }
};

TEST_F(InputRequestTest, HandlerAnswersAreSentByTheirCount)
{
    for (int answers = 0; answers <= 5; ++answers) {
        lastReply = {};
        QStringList given;
        view->OnInputValue = [&](const QString &title, const QString &message, const QStringList &labels,
                                 const QStringList &defaults, int focus) -> std::optional<QStringList> {
            EXPECT_EQ(title, QStringLiteral("Rename"));
            EXPECT_TRUE(message.isEmpty()) << "a nil message is an empty text";
            EXPECT_EQ(labels, (QStringList{"Name", "Width", "Height", "Depth"}));
            EXPECT_EQ(defaults.value(0), QStringLiteral("Chart \u00E4"));
            EXPECT_EQ(focus, 2);
            QStringList values;
            for (int i = 0; i < answers; ++i)
                values << QStringLiteral("v%1\u00DF").arg(i);
            return values;
        };
        request(6); // more fields than four: only four are read
        if (answers >= 1 && answers <= 4) {
            EXPECT_EQ(lastReply.count, answers);
            EXPECT_EQ(lastReply.words[0], 0x1111u);
            EXPECT_EQ(lastReply.words[1], 0x2222u);
            EXPECT_EQ(lastReply.values.value(answers - 1), QStringLiteral("v%1\u00DF").arg(answers - 1));
        } else {
            EXPECT_EQ(lastReply.count, -1) << answers << " values: no reply";
        }
    }
    // nullopt means that the user cancelled, and it gets no reply, just like an empty list.
    lastReply = {};
    view->OnInputValue = [](auto &&...) -> std::optional<QStringList> { return std::nullopt; };
    request(1);
    EXPECT_EQ(lastReply.count, -1);
}

TEST_F(InputRequestTest, WithoutHandlerOnlyTheFirstFieldIsPrompted)
{
    struct Case {
        int fields;
        bool confirm;
        int prompts;
        int replyCount;
    };
    // No fields means no prompt and no reply. Three fields still give one prompt, answered through
    // the single-value entry, and a prompt that is refused sends nothing.
    for (const Case c : {Case{0, true, 0, -1}, Case{3, true, 1, 1}, Case{3, false, 1, -1}, Case{1, true, 1, 1}}) {
        lastReply = {};
        int prompts = 0;
        // The hook takes the place of the input box. The value goes both ways: it arrives with the
        // default and carries the entered text back, which counts only if the hook returns true.
        TVFView::SetInputQuery([&](QWidget *, const QString &caption, const QString &prompt, QString &value) {
            ++prompts;
            EXPECT_EQ(caption, QStringLiteral("Rename"));
            EXPECT_TRUE(prompt.isEmpty());
            EXPECT_EQ(value, QStringLiteral("Chart \u00E4")) << "starts from the first default";
            value = QStringLiteral("Sales \u20AC");
            return c.confirm;
        });
        request(c.fields);
        EXPECT_EQ(prompts, c.prompts) << c.fields << " fields";
        EXPECT_EQ(lastReply.count, c.replyCount) << c.fields << " fields";
        if (c.replyCount == 1)
            EXPECT_EQ(lastReply.values, QStringList{QStringLiteral("Sales \u20AC")});
    }
}

TEST_F(DiagramViewTest, DiagramInputRequestComesBackToTheDiagram)
{
    placedView();
    // The reply entries are not replaced here, so the answers travel through the real library back
    // to the diagram that asked.
    view->OnInputValue = [](auto &&...) -> std::optional<QStringList> {
        return QStringList{QStringLiteral("a"), QStringLiteral("\u00FC")};
    };
    const TVFInputRequest request = inputRequest(2);
    diagram.host->requestInput(view->VFControlHandle(), &request);
    EXPECT_TRUE(diagram.inputValues.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(diagram.inputValues, (QStringList{QStringLiteral("a"), QStringLiteral("\u00FC")}));
    // The two request words come back unchanged, which lets the asking diagram recognise its
    // request.
    EXPECT_EQ(diagram.inputWords[0], 0x1111u);
    EXPECT_EQ(diagram.inputWords[1], 0x2222u);
}

TEST_F(DiagramViewTest, ZoomSetsTheLibraryRatioAndReportsChanges)
{
    placedView();
    int changes = 0;
    view->OnZoomRatioChanged = [&](TVFView *sender) {
        EXPECT_EQ(sender, view.get());
        ++changes;
    };
    // Zoom takes a percentage while the ratio is a factor, so 150 becomes 1.5.
    view->Zoom(150);
    EXPECT_DOUBLE_EQ(view->GetZoomRatio(), 1.5);
    EXPECT_EQ(changes, 1);
    view->SetZoomRatio(1.5);
    EXPECT_EQ(changes, 1) << "no change, no report";
    view->ZoomIn();
    EXPECT_GT(view->GetZoomRatio(), 1.5);
    view->ZoomReset();
    EXPECT_DOUBLE_EQ(view->GetZoomRatio(), 1.0);
    view->ZoomOut();
    EXPECT_LT(view->GetZoomRatio(), 1.0);
    // Zoom, ZoomIn, ZoomReset and ZoomOut changed the ratio once each. Setting 1.5 again did not
    // count.
    EXPECT_EQ(changes, 4);
}

TEST_F(DiagramViewTest, PaintsTheDiagramAtTheViewScale)
{
    placedView();
    // Grabbing paints the widget at once, without the parent being shown, so the recorded scale
    // and area can be read on the next line.
    view->grab();
    ASSERT_FALSE(diagram.drawScales.empty()) << "the library draws inside the view's paint";
    EXPECT_DOUBLE_EQ(diagram.drawScales.back(), 1.0);
    EXPECT_EQ(diagram.drawAreas.back().size.width, 400);

    view->Zoom(200);
    view->grab();
    EXPECT_DOUBLE_EQ(diagram.drawScales.back(), 2.0);
    // At ratio 2 the 400 pixels of the view cover 400 / 2 = 200 units of the diagram.
    EXPECT_EQ(diagram.drawAreas.back().size.width, 200) << "the visible part of the diagram";
}

TEST_F(DiagramViewTest, DraggingEmptySpacePansAndCtrlWheelZooms)
{
    placedView();
    // The pointer goes 50 to the left and 40 up, and the diagram follows it, so the view's corner
    // ends up at (50, 40) in the diagram.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {100, 100});
    mouse(QEvent::MouseMove, Qt::LeftButton, {50, 60});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {50, 60});
    TVFControlPoint corner = diagramPointAt(0, 0);
    EXPECT_EQ(corner.x, 50);
    EXPECT_EQ(corner.y, 40);

    int changes = 0;
    view->OnZoomRatioChanged = [&](TVFView *) { ++changes; };
    // An angle of 120 is one notch of a usual mouse wheel. With Ctrl held it enlarges and is
    // reported once.
    send(QWheelEvent(QPointF(0, 0), view->mapToGlobal(QPointF(0, 0)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false));
    EXPECT_GT(view->GetZoomRatio(), 1.0);
    EXPECT_EQ(changes, 1);

    // A plain wheel scrolls.
    const double ratio = view->GetZoomRatio();
    const TVFControlPoint before = diagramPointAt(0, 0);
    // The negative angle turns the wheel towards the user, which moves the view down the diagram:
    // the y at the corner grows and the ratio stays.
    send(QWheelEvent(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false));
    EXPECT_DOUBLE_EQ(view->GetZoomRatio(), ratio);
    EXPECT_GT(diagramPointAt(0, 0).y, before.y);
}

TEST_F(DiagramViewTest, PressesTheDiagramTakesAreNotPanning)
{
    placedView();
    // The diagram now claims presses. The same drag as in the panning test reaches it as press,
    // move and release, and the corner stays at 0 where panning would have given 50.
    diagram.takesPresses = true;
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {100, 100});
    mouse(QEvent::MouseMove, Qt::LeftButton, {50, 60});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {50, 60});
    EXPECT_EQ(diagram.mouseKinds, (std::vector<std::int32_t>{vfMousePress, vfMouseMove, vfMouseRelease}));
    EXPECT_EQ(diagramPointAt(0, 0).x, 0);

    diagram.hoverCursor = vfCursorCross;
    mouse(QEvent::MouseMove, Qt::NoButton, {70, 70});
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor) << "the library tells the cursor it shows";
}

TEST_F(DiagramViewTest, RightClickInTheLibraryReachesTheMenuHandler)
{
    placedView();
    TVFDiagramRightClickParam seen;
    int delivered = 0;
    view->OnRightClickMenu = [&](TVFControl *, const TVFDiagramRightClickParam &p) {
        seen = p;
        ++delivered;
    };
    // Press and release go in as ordinary mouse events, so the request comes from the library
    // itself and not from a message made by the test. It still arrives only when events are
    // processed.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {30, 40});
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, {30, 40});
    QCoreApplication::processEvents();
    ASSERT_EQ(delivered, 1);
    EXPECT_EQ(seen.clientContextType, 7) << "what the diagram said the click refers to";
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(seen.clientContext), 30);
    EXPECT_EQ(seen.popupPoint.x, 30);
    EXPECT_EQ(seen.popupPoint.y, 40);
}

TEST_F(DiagramViewTest, KeysGoToTheLibraryAndTabStaysInTheView)
{
    placedView();
    TVFView::TMessage query;
    query.Msg = VFWM_GETDLGCODE;
    // The result starts at 4 to show that the view adds its bits to what is there: 4 | 131 is 135,
    // and a plain assignment would lose the 4.
    query.Result = 4;
    EXPECT_TRUE(view->WndProc(query));
    EXPECT_EQ(query.Result, 4 | 131);

    // Ctrl with plus enlarges and the down arrow scrolls. Both show in the library's ratio and
    // position, so the key events have passed through the view.
    send(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+")));
    EXPECT_GT(view->GetZoomRatio(), 1.0);
    send(QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    EXPECT_GT(diagramPointAt(0, 0).y, 0);
}

} // namespace
