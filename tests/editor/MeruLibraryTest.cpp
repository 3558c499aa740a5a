/*
 * Tests the libmeru diagram library from both sides: the loader that binds its exports, and the
 * wrappers for contexts, views and printers that work on the loaded code. MeruFixture unloads the
 * library after each test, and WrapperTest loads the built one and registers the program's
 * callback before each body. Calls run in both directions: tests call the function pointers in
 * meru, which are bound while the library is loaded, and the library reports errors, changes and
 * print requests through registered callbacks. The pointers, the load status and the localization
 * hook are shared by the process, so each test must leave them reset.
 */
#include "MeruTestDiagram.h"
#include "VFBase.h"
#include "VFView.h"

#include "../common/LoaderTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QThread>

#include <cstring>
#include <memory>

using namespace zplatform;

namespace {

class MeruFixture : public ztest::LoaderTest {
protected:
    void TearDown() override
    {
        UnloadLibmeru();
        LoaderTest::TearDown();
        // The hook is a global and would go on changing the library's texts in the next test.
        VFLocalizeStringProc = nullptr;
    }
    void loadReal()
    {
        LoadLibmeru();
        ASSERT_EQ(LibmeruLoadStatus(), LoadStatusLoaded) << boxText();
    }
};

QByteArray realLibrary() { return ztest::builtLibrary(LibmeruFileName); }

// The library with one export renamed, so that it is missing by its name.
QByteArray withoutEntry(const char *name) { return ztest::withoutExport(realLibrary(), name); }

// The content is a plain function pointer, so a case can be a named function or a lambda without
// captures, and the library's bytes are read when the case runs and not while the table is set up.
struct LoaderCase {
    const char *what;
    QByteArray (*content)();
    quint8 status;
    const char *box; // nil: no box
    const char *lastBound; // an entry bound before the failure, or nil
    const char *firstUnbound; // an entry left nil, or nil
};

// Entries are bound in a fixed order up to the first one missing. Without vf_viewZoomReset,
// vf_viewZoomOut before it stays bound and vf_viewSetZoomRatio after it stays nil. Without the
// last entry, everything is bound up to its neighbour and that entry alone is nil.
const LoaderCase loaderCases[] = {
    {"real", &realLibrary, LoadStatusLoaded, nullptr, "vf_propertyAccessorClearVectorDouble", nullptr},
    {"not a library", [] { return QByteArray("MZ not an ELF file"); }, LoadStatusFileMissing,
     "Missing required library libmeru.so, 80", nullptr, "vf_registerCallback"},
    {"lacks vf_viewZoomReset", [] { return withoutEntry("vf_viewZoomReset"); }, LoadStatusEntryMissing,
     "VF function vf_viewZoomReset cannot linked", "vf_viewZoomOut", "vf_viewSetZoomRatio"},
    {"lacks the first entry", [] { return withoutEntry("vf_registerCallback"); }, LoadStatusEntryMissing,
     "VF function vf_registerCallback cannot linked", nullptr, "vf_freeString"},
    {"lacks the last entry", [] { return withoutEntry("vf_propertyAccessorClearVectorDouble"); },
     LoadStatusEntryMissing, "VF function vf_propertyAccessorClearVectorDouble cannot linked",
     "vf_propertyAccessorClearVectorUInt64", "vf_propertyAccessorClearVectorDouble"},
};

void *entryVariable(const char *name)
{
// The macro turns each row of the entry list into one name comparison, so the list stays the
// single source of names. What is returned is the value of the function pointer, not the address
// of its variable, and null therefore means unbound.
#define ZNAMED(position, result, entry, params) \
    if (std::strcmp(name, #entry) == 0)         \
        return reinterpret_cast<void *>(meru::entry);
#include "MeruEntries.inc"
#undef ZNAMED
    // The null below would look like a correctly unbound entry to the caller, so a misspelled name
    // has to be reported here.
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
}

TEST_F(MeruFixture, LoaderStatusAndBoxes)
{
    for (const LoaderCase &c : loaderCases) {
        SCOPED_TRACE(c.what);
        // The fixture collects boxes over the whole test; the comparison below covers the entire
        // list and must see this case's boxes alone.
        boxes.clear();
        // Each case gets a folder of its own, which lasts until the end of the pass and so
        // outlives the unloading below.
        QTemporaryDir folder;
        ASSERT_TRUE(ztest::placeLibrary(folder, LibmeruFileName, c.content()));

        LoadLibmeru();
        EXPECT_EQ(LibmeruLoadStatus(), c.status);
        EXPECT_EQ(boxes, c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList());
        if (c.lastBound)
            EXPECT_NE(entryVariable(c.lastBound), nullptr);
        if (c.firstUnbound)
            EXPECT_EQ(entryVariable(c.firstUnbound), nullptr) << "binding stops at the missing entry";

        // Unloading must also clean up after a load that stopped halfway: entries bound before the
        // failure have to become nil again.
        UnloadLibmeru();
        EXPECT_EQ(LibmeruLoadStatus(), LoadStatusNotLoaded);
        EXPECT_EQ(LibmeruHandle(), nullptr);
        EXPECT_EQ(meru::vf_registerCallback, nullptr);
    }
}

TEST_F(MeruFixture, MainThreadCheckAnswersFromEveryThread)
{
    ZBool answer = 0;
    HandleLibmeruCallback("vfAssertIsMainThread", &answer);
    EXPECT_EQ(answer, 1);

    // Starts at a value that is neither yes nor no, so the 0 expected below must have been written
    // by the callback.
    ZBool fromWorker = 7;
    QThread *worker = QThread::create([&] { HandleLibmeruCallback("vfAssertIsMainThread", &fromWorker); });
    worker->start();
    // The main thread is blocked here while the worker asks, so the callback has to answer on the
    // calling thread without help from the main one. After the wait the result can be read and the
    // thread deleted.
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    EXPECT_EQ(fromWorker, 0);

    // A missing name, a missing answer and an unknown name must each be ignored; the answer keeps
    // the 1 from the first call.
    HandleLibmeruCallback(nullptr, &answer); // nothing happens
    HandleLibmeruCallback("vfAssertIsMainThread", nullptr);
    HandleLibmeruCallback("vfSomethingElse", &answer);
    EXPECT_EQ(answer, 1);
}

void shout(const char *text, char *buffer, std::int32_t capacity)
{
    const QByteArray upper = QString::fromUtf8(text).toUpper().toUtf8().left(capacity - 1);
    std::memcpy(buffer, upper.constData(), size_t(upper.size()) + 1);
}

TEST_F(MeruFixture, LocalizeRequestUsesTheHookOnlyWhenSet)
{
    // The library and the program share this layout: the buffer has to follow the text pointer
    // directly, at byte 8.
    static_assert(offsetof(TVFLocalizeStringRequest, buffer) == 8);
    auto request = std::make_unique<TVFLocalizeStringRequest>();
    request->text = "Print \xC3\xBC"; // "Print ü"
    // Filling the buffer makes any write visible, even a lone closing zero at the front; the
    // checks look at its first and last byte.
    std::memset(request->buffer, 'x', sizeof request->buffer);

    HandleLibmeruCallback("vfLocalizeString", request.get());
    EXPECT_EQ(request->buffer[0], 'x') << "no hook: the buffer is left alone";
    EXPECT_EQ(request->buffer[VFLocalizeBufferSize - 1], 'x');

    VFLocalizeStringProc = &shout;
    HandleLibmeruCallback("vfLocalizeString", request.get());
    EXPECT_STREQ(request->buffer, "PRINT \xC3\x9C");
}

TEST_F(MeruFixture, LibraryTextsGoThroughTheHook)
{
    loadReal();
    // Localization requests reach the program through this callback; without it the hook set below
    // would not be asked.
    RegisterLibmeruCallback();
    VFLocalizeStringProc = &shout;
    // An export to a folder that does not exist fails with a localized error
    // through the context's callback.
    TVFContext context;
    QStringList errors;
    struct Sink {
        static void callback(void *data, std::int32_t message, std::uint64_t wParam, std::int64_t)
        {
            // For an error message wParam is the address of a UTF-8 text. It is turned into a
            // QString right here, so the list does not depend on the library keeping the text.
            if (message == vfMessageNotifyError)
                *static_cast<QStringList *>(data) << QString::fromUtf8(reinterpret_cast<const char *>(wParam));
        }
    };
    meru::vf_contextRegisterCallback(context.VFContextHandle(), &errors, &Sink::callback);
    TestDiagram diagram;
    diagram.create();
    EXPECT_FALSE(meru::vf_contextPrintPNG(context.VFContextHandle(), diagram.diagram, "/nonexistent/dir/a.png", 1.0));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("COULD NOT WRITE THE FILE"))) << errors[0].toStdString();
    meru::vf_diagramFree(diagram.diagram);
    EXPECT_TRUE(diagram.disposed);
}

TEST(VFColorToColor, MasksEachChannelAndDropsAlpha)
{
    struct Case {
        TVFColor color;
        TColor expected;
    };
    // Each channel keeps its lowest eight bits and is not clamped: 300 becomes 300 - 256 = 44, -1
    // becomes 255 and 256 becomes 0. Red goes into the lowest byte and blue into the highest, so
    // 1, 2, 3 gives 0x030201.
    const Case cases[] = {
        {{300, 0, 0, 0.5}, 44},
        {{1, 2, 3, 1.0}, 0x030201},
        {{-1, 256, 255, 0.0}, 0xFF00FF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VFColorToColor(c.color), c.expected) << c.color.R << "," << c.color.G << "," << c.color.B;
}

class WrapperTest : public MeruFixture {
protected:
    void SetUp() override
    {
        MeruFixture::SetUp();
        loadReal();
        // Registration goes to the loaded library, so it has to follow loadReal().
        RegisterLibmeruCallback();
    }
};

TEST_F(WrapperTest, CallbacksReachOnlyLiveWrappersOfTheirKind)
{
    // Context and view are held by pointers so that the test can end their lives midway and then
    // call back with an address that is no longer alive.
    auto context = std::make_unique<TVFContext>();
    int changes = 0;
    context->OnActiveDiagramChange = [&] { ++changes; };
    auto view = std::make_unique<TVFView>(nullptr, context.get());

    VFContextCallback(context.get(), vfMessageNotifyActiveDiagramChanged, 0, 0);
    EXPECT_EQ(changes, 1);
    VFContextCallback(context.get(), vfMessageNotifyRepaint, 0, 0);
    VFContextCallback(view.get(), vfMessageNotifyActiveDiagramChanged, 0, 0);  // a control, not a context
    VFContextCallback(nullptr, vfMessageNotifyActiveDiagramChanged, 0, 0);
    // The address belongs to no wrapper, so the callback has to recognise live wrappers by address
    // before it uses the pointer as an object. The context on the next line is alive but of the
    // wrong kind for a control message.
    int stranger = 0;
    VFControlCallback(&stranger, vfMessageNotifyScaleChanged, 0, 0);
    VFControlCallback(context.get(), vfMessageNotifyScaleChanged, 0, 0);
    EXPECT_EQ(changes, 1);

    TestDiagram diagram;
    diagram.create();
    meru::vf_contextSetActiveDiagram(context->VFContextHandle(), view->VFControlHandle(), diagram.diagram);
    EXPECT_EQ(changes, 2) << "the library tells the context";

    TVFContext *gone = context.get();
    // The view goes before the context it belongs to, and the bare address kept in gone is all
    // that remains of the context.
    view.reset();
    context.reset();
    VFContextCallback(gone, vfMessageNotifyActiveDiagramChanged, 0, 0); // freed: ignored
    EXPECT_EQ(changes, 2);
    meru::vf_diagramFree(diagram.diagram);
}

TEST_F(WrapperTest, ContextMembershipFollowsAddAndRemove)
{
    TVFContext first;
    TVFContext second;
    {
        TVFView view(nullptr, &first);
        EXPECT_EQ(view.VFContext(), &first);
        EXPECT_EQ(meru::vf_controlGetContext(view.VFControlHandle()), first.VFContextHandle());

        // Membership is recorded twice, in the wrapper and in the library, and each step checks
        // that the two agree.
        first.RemoveControl(&view);
        EXPECT_EQ(view.VFContext(), nullptr);
        EXPECT_EQ(meru::vf_controlGetContext(view.VFControlHandle()), nullptr);

        second.AddControl(&view);
        EXPECT_EQ(view.VFContext(), &second);
        EXPECT_EQ(meru::vf_controlGetContext(view.VFControlHandle()), second.VFContextHandle());
    }
    // The view left its context when it went; the context can be updated and
    // freed as usual.
    meru::vf_contextBeginUpdate(second.VFContextHandle());
    EXPECT_TRUE(meru::vf_contextIsUpdating(second.VFContextHandle()));
}

// A context made by another library and adopted as it is.
class AdoptingContext : public TVFContext {
public:
    explicit AdoptingContext(void *handle) : TVFContext(nullptr, handle) {}
};

TEST_F(WrapperTest, AdoptedContextIsNeitherReplacedNorFreed)
{
    // Made directly through the library, so no wrapper owns it and the test itself must free it at
    // the end.
    void *handle = meru::vf_contextCreate();
    ASSERT_NE(handle, nullptr);
    {
        AdoptingContext adopted(handle);
        EXPECT_EQ(adopted.VFContextHandle(), handle);
    }
    // A freed handle would still answer false after this call, so the true below proves that the
    // adopting wrapper left the context alone.
    meru::vf_contextBeginUpdate(handle);
    EXPECT_TRUE(meru::vf_contextIsUpdating(handle)) << "still alive";
    meru::vf_contextFree(handle);
    EXPECT_FALSE(meru::vf_contextIsUpdating(handle)) << "a freed handle answers false";
}

TEST_F(WrapperTest, DpiChangeMultipliesTheScalingFactorOncePerChange)
{
    TVFContext context;
    TVFView view(nullptr, &context);
    EXPECT_DOUBLE_EQ(view.ScalingFactor(), 1.0);
    // The factors multiply: 1.0 x 3/2 = 1.5, and once more gives 2.25. The last call passes false
    // for the DPI flag, so its 2/1 must not turn 2.25 into 4.5.
    view.ChangeScale(3, 2, true);
    EXPECT_DOUBLE_EQ(view.ScalingFactor(), 1.5);
    view.ChangeScale(3, 2, true);
    EXPECT_DOUBLE_EQ(view.ScalingFactor(), 2.25);
    view.ChangeScale(2, 1, false);
    EXPECT_DOUBLE_EQ(view.ScalingFactor(), 2.25) << "only a DPI change reaches the library";
}

TEST_F(WrapperTest, PrintingAsksTheProgramForAPrinterControl)
{
    TVFContext context;
    TestDiagram diagram;
    diagram.create();
    bool asked = false;
    // The expression sets the flag and returns false, which declines the dialog, so nothing is
    // sent to a real printer. vf_contextPrint still answers true, since a printer control was
    // found to take the request.
    TVFPrinter::SetPrintDialogRunner([&asked](QPrintDialog &) { return !(asked = true); });
    EXPECT_TRUE(meru::vf_contextPrint(context.VFContextHandle(), diagram.diagram))
        << "the program's printer joined the context";
    // The runner is static and the lambda refers to a local variable, so it has to be removed
    // before this test ends.
    TVFPrinter::SetPrintDialogRunner({});
    EXPECT_TRUE(asked) << "the printer control ran the print dialog";
    // Without the callback the library can no longer ask the program for a printer control, and
    // the same print call fails.
    meru::vf_registerCallback(nullptr);
    EXPECT_FALSE(meru::vf_contextPrint(context.VFContextHandle(), diagram.diagram)) << "nobody to print";
    meru::vf_diagramFree(diagram.diagram);
}

// A printer control of the test's own: a painter on an image as the page.
struct PagePrinter {
    // The order of these members matters: the painter is opened on the page, so the page has to be
    // built before it and destroyed after it.
    QImage page{400, 300, QImage::Format_ARGB32};
    QPainter painter{&page};
    std::int32_t currentPage = 0;

    static void callback(void *data, std::int32_t message, std::uint64_t wParam, std::int64_t)
    {
        auto *self = static_cast<PagePrinter *>(data);
        if (message != vfMessageGetPrintConfig)
            return;
        // For this message wParam is the address of a structure that the callback fills in. The
        // painter is lent and stays owned by this object.
        auto *config = reinterpret_cast<TVFPrintConfig *>(wParam);
        config->dpi = 192; // twice the screen: a page is 200 x 150 diagram units
        config->deviceContext = &self->painter;
        config->pageWidth = 400;
        config->pageHeight = 300;
        config->currentPage = self->currentPage;
    }
};

TEST_F(WrapperTest, PrinterPrintsOnePageAtATimeUntilTheLast)
{
    TestDiagram diagram;
    // Pages are rounded up: 450 needs three widths of 200, and 200 needs two heights of 150, which
    // makes six pages.
    diagram.width = 450; // three columns of 200, two rows of 150
    diagram.height = 200;
    diagram.create();
    PagePrinter page;
    void *printer = meru::vf_printerCreate();
    meru::vf_controlRegisterCallback(printer, &page, &PagePrinter::callback);

    std::vector<bool> more;
    for (int i = 0; i < 6; ++i) {
        // Starts out nonzero, so the false expected on the sixth page must come from the library.
        ZBool hasMore = 9;
        ASSERT_TRUE(meru::vf_printerPrintNext(printer, diagram.diagram, &hasMore));
        more.push_back(hasMore);
        ASSERT_EQ(diagram.drawAreas.size(), size_t(i + 1));
        // Pages run along a row before the next row begins. The fifth one, i = 4, is column 1 of
        // row 1 and starts at (200, 150).
        EXPECT_EQ(diagram.drawAreas.back().origin.x, (i % 3) * 200) << "page " << i;
        EXPECT_EQ(diagram.drawAreas.back().origin.y, (i / 3) * 150) << "page " << i;
    }
    EXPECT_EQ(more, (std::vector<bool>{true, true, true, true, true, false}));

    // With currentPage at 0 the library counted for itself; a number set by the program takes over
    // and counts from one. Page 5 starts at (200, 150) again, although the last page has already
    // been printed, and page 6 still follows.
    page.currentPage = 5; // the program counts: page 5 of 6
    ZBool hasMore = 0;
    ASSERT_TRUE(meru::vf_printerPrintNext(printer, diagram.diagram, &hasMore));
    EXPECT_TRUE(hasMore);
    EXPECT_EQ(diagram.drawAreas.back().origin.x, 200);
    EXPECT_EQ(diagram.drawAreas.back().origin.y, 150);

    meru::vf_printerFree(printer);
    meru::vf_diagramFree(diagram.diagram);
}

TEST_F(WrapperTest, PropertiesKeepTheirKindAndSurviveSaveAndLoad)
{
    TVFContext context;
    TestDiagram diagram;
    diagram.create();
    // Saving and loading go through the context, so the diagram has to belong to it for its
    // properties to be written and read back.
    meru::vf_contextAddDiagram(context.VFContextHandle(), diagram.diagram);
    void *props = meru::vf_getPropertyAccessor(diagram.diagram);
    ASSERT_NE(props, nullptr);

    EXPECT_TRUE(meru::vf_propertyAccessorUpdateString(props, "title", "Umsatz \xE2\x82\xAC"));
    EXPECT_TRUE(meru::vf_propertyAccessorUpdateInt(props, "count", -5));
    TVFColor red{255, 0, 0, 0.5};
    EXPECT_TRUE(meru::vf_propertyAccessorUpdateVFColor(props, "fill", &red));
    // An index equal to the current length appends, so the list becomes 0, 1.5, 3. With three
    // elements, index 5 would leave a gap and is refused, while index 0 replaces its value.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(meru::vf_propertyAccessorUpdateVectorDouble(props, "weights", i, i * 1.5));
    EXPECT_FALSE(meru::vf_propertyAccessorUpdateVectorDouble(props, "weights", 5, 0.0)) << "no gaps";
    EXPECT_TRUE(meru::vf_propertyAccessorUpdateVectorDouble(props, "weights", 0, 9.0)) << "replaces";

    std::int32_t wrongKind = 0;
    EXPECT_FALSE(meru::vf_propertyAccessorObtainInt(props, "title", &wrongKind));
    EXPECT_FALSE(meru::vf_propertyAccessorObtainInt(props, "missing", &wrongKind));

    // The process number keeps test programs running side by side from writing to the same file.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("meru-test-%1.json").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(meru::vf_contextSave(context.VFContextHandle(), path.toUtf8().constData()));
    // Both values are changed after saving, so finding -5 and three weights later proves that they
    // came from the file.
    meru::vf_propertyAccessorClearVectorDouble(props, "weights");
    EXPECT_TRUE(meru::vf_propertyAccessorUpdateInt(props, "count", 1));
    ASSERT_TRUE(meru::vf_contextLoad(context.VFContextHandle(), path.toUtf8().constData()));
    QFile::remove(path);

    char *title = nullptr;
    ASSERT_TRUE(meru::vf_propertyAccessorObtainString(props, "title", &title));
    EXPECT_STREQ(title, "Umsatz \xE2\x82\xAC");
    // The obtained text is a copy owned by the caller and goes back to the library that allocated
    // it.
    meru::vf_freeString(title);
    std::int32_t count = 0;
    EXPECT_TRUE(meru::vf_propertyAccessorObtainInt(props, "count", &count));
    EXPECT_EQ(count, -5);
    TVFColor fill;
    EXPECT_TRUE(meru::vf_propertyAccessorObtainVFColor(props, "fill", &fill));
    EXPECT_EQ(fill.R, 255);
    EXPECT_DOUBLE_EQ(fill.A, 0.5);
    ASSERT_EQ(meru::vf_propertyAccessorObtainDoubleVectorCount(props, "weights"), 3);
    double weight = 0;
    EXPECT_TRUE(meru::vf_propertyAccessorObtainVectorDouble(props, "weights", 0, &weight));
    EXPECT_DOUBLE_EQ(weight, 9.0);

    // Marks the present value, -5, as the old one, against which vf_propertyChanged then compares;
    // 6 differs and counts as a change.
    meru::vf_markOldProperty(props, "count");
    EXPECT_FALSE(meru::vf_propertyChanged(props, "count"));
    meru::vf_propertyAccessorUpdateInt(props, "count", 6);
    EXPECT_TRUE(meru::vf_propertyChanged(props, "count"));
    meru::vf_diagramFree(diagram.diagram);
}

// A file that is no saved context, or one larger than any context's
// properties come to, is refused before any value is taken from it.
TEST_F(WrapperTest, AFileThatIsNoSavedContextIsRefusedAndTheValuesStay)
{
    TVFContext context;
    TestDiagram diagram;
    diagram.create();
    meru::vf_contextAddDiagram(context.VFContextHandle(), diagram.diagram);
    void *props = meru::vf_getPropertyAccessor(diagram.diagram);
    ASSERT_NE(props, nullptr);
    ASSERT_TRUE(meru::vf_propertyAccessorUpdateInt(props, "count", 7));
    // The other cases are built from this well-formed text: wrapped in a list, cut in half, or
    // followed by 5 MiB of spaces. JSON allows trailing spaces, so size alone can be the reason
    // for refusing the last one.
    const QByteArray saved = R"({"context": {}, "diagrams": [{"singles": {"count": [2, "AQAAAA=="]}}]})";
    const struct {
        const char *Name;
        QByteArray Text;
    } cases[] = {
        {"not JSON", "diagrams: none"},
        {"a list", "[" + saved + "]"},
        {"cut off", saved.left(saved.size() / 2)},
        // A true file padded past the largest a context writes.
        {"larger than any context", saved + QByteArray(5 * 1024 * 1024, ' ')},
    };
    const QString path =
        QDir(QDir::tempPath()).filePath(QStringLiteral("meru-hostile-%1.json").arg(QCoreApplication::applicationPid()));
    for (const auto &c : cases) {
        QFile file(path);
        // The cases share one path, so the file is emptied before each is written and nothing of a
        // longer text stays behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.Name;
        file.write(c.Text);
        // Closing writes out what is still buffered; the library opens the file by its path and
        // must find the whole text.
        file.close();
        EXPECT_FALSE(meru::vf_contextLoad(context.VFContextHandle(), path.toUtf8().constData())) << c.Name;
        // Starts at 0, so the 7 has to be read from the property, which the refused load must have
        // left as it was.
        std::int32_t count = 0;
        EXPECT_TRUE(meru::vf_propertyAccessorObtainInt(props, "count", &count)) << c.Name;
        EXPECT_EQ(count, 7) << c.Name;
    }
    QFile::remove(path);
    meru::vf_diagramFree(diagram.diagram);
}

} // namespace
