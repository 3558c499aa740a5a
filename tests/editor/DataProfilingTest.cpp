// The data-profiling library and its bridge: a column of a real SQLite
// result profiled into its quality and distribution diagrams, drawn in a
// diagram control through libmeru, the defaults the program answers, the
// library's right-click menu nested by indents, and what the library tells
// of a user's hovering, copying and changing the layout.
#include "ZDPContext.h"
#include "ZDPControls.h"

#include "DarkTheme.h"
#include "VFView.h"
#include "ZelmoraOptions.h"
#include "libmeru.h"
#include "libzdataprofiling.h"

#include "../common/LoaderTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>

#include <sqlite3.h>

#include <dlfcn.h>

#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace {

// The column "city" of a query on an in-memory SQLite table.
std::vector<std::optional<std::string>> citiesFromSqlite()
{
    // The nine rows are the source of the numbers expected further down: Oslo three times, Rome
    // twice, Lima once, one empty text and two NULLs. Changing a row changes the counts, the
    // percentages in the hints and the copied text.
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE t (city TEXT);"
                 "INSERT INTO t VALUES ('Oslo'), ('Rome'), ('Oslo'), (''), (NULL), ('Lima'), ('Oslo'), ('Rome'), "
                 "(NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT city FROM t", -1, &statement, nullptr);
    std::vector<std::optional<std::string>> values;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The type is asked before the text is read, because SQLite returns a null pointer as the
        // text of a NULL and a std::string cannot be built from that. It also keeps an empty text,
        // stored as "", apart from a NULL, stored as nullopt. The text is copied into the vector
        // before the next step invalidates SQLite's pointer.
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL)
            values.push_back(std::nullopt);
        else
            values.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    // A statement has to be finalized before its connection is closed, otherwise sqlite3_close
    // refuses with a busy result and leaves the connection open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

// Looks an entry up by name in the loaded profiling library. Nothing checks that F matches the
// real signature, and a missing name gives null, so SetUp asserts the results before it calls
// through them.
template <class F> F service(const char *name)
{
    return reinterpret_cast<F>(dlsym(LibzdataprofilingHandle(), name));
}

class DataProfilingTest : public ztest::LoaderTest {
protected:
    // Builds the chain the tests rely on: both libraries, the entries, a library context with its
    // listener, the profiled column, and last the program's context wrapped around the same
    // handle. A failed assertion ends SetUp early, but TearDown still runs, so it has to cope with
    // members that were not filled.
    void SetUp() override
    {
        LoaderTest::SetUp();
        LoadLibmeru();
        RegisterLibmeruCallback();
        LoadLibzdataprofiling();
        ASSERT_EQ(LibzdataprofilingLoadStatus(), zplatform::LoadStatusLoaded) << boxText();
        // The cast type is taken from the member itself, so a signature is written down once, at
        // the member's declaration.
        createContext = service<decltype(createContext)>("zdp_korCreateContext");
        freeContext = service<decltype(freeContext)>("zdp_korFreeContext");
        profileColumn = service<decltype(profileColumn)>("zdp_korProfileColumn");
        columnFigures = service<decltype(columnFigures)>("zdp_korColumnFigures");
        setNotify = service<decltype(setNotify)>("zdp_korSetNotify");
        setCompact = service<decltype(setCompact)>("zdp_korSetCompact");
        ASSERT_TRUE(createContext && freeContext && profileColumn && columnFigures && setNotify && setCompact);
        handle = createContext();
        ASSERT_NE(handle, nullptr);
        // The address of told travels as user data and comes back as the first argument of record.
        // The vector must therefore stay in place as long as the handle can notify.
        setNotify(handle, &told, &DataProfilingTest::record);

        const std::vector<std::optional<std::string>> cities = citiesFromSqlite();
        std::vector<const char *> values;
        // A null pointer stands for a NULL value, while an empty text stays a pointer to "". The
        // pointers borrow from cities, which must be alive and unchanged during the profiling
        // call.
        for (const auto &city : cities)
            values.push_back(city ? city->c_str() : nullptr);
        // The count includes NULLs and the empty text, here 9. One call yields two diagram
        // handles, which the tests later show in the control one at a time.
        ASSERT_TRUE(profileColumn(handle, "city", std::int64_t(values.size()), values.data(), &quality,
                                  &distribution));
        context = std::make_unique<TZDPContext>(nullptr, handle);
        context->SetFontSize(10);
    }
    // Goes from the user to the used: the control was set up with the context, the context wraps
    // the handle, and freeContext is code inside the library, so it must run before unloading. The
    // handle is tested because SetUp may have stopped before creating it.
    void TearDown() override
    {
        control.reset();
        context.reset();
        if (handle)
            freeContext(handle);
        UnloadLibzdataprofiling();
        UnloadLibmeru();
        LoaderTest::TearDown();
    }

    // The control showing a diagram, painted.
    QImage paint(void *diagram)
    {
        // The control is made on first use and kept for the rest of the test, so later calls put
        // another diagram into the same view. Helpers that send events to the view need one call
        // of paint before them.
        if (!control) {
            control = std::make_unique<TZDPDiagramControl>();
            control->resize(240, 140);
            control->show();
        }
        control->SetupControl(context.get(), diagram);
        QApplication::processEvents();
        return control->grab().toImage();
    }
    // Looks for one pixel of exactly this colour, leaving alpha out. Blended edges do not match,
    // so a part must cover at least one whole pixel to be found.
    static bool hasColour(const QImage &image, QColor colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }
    // The view hands the click to the library, whose menu comes back
    // through the event loop: the menu is waited for.
    void rightClick()
    {
        QWidget *view = control->VFView();
        // The menu is emptied first because a filled menu is the sign the loop below waits for;
        // entries left from an earlier click would end the wait at once.
        control->RightClickMenu()->clear();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The buttons argument names what is held after the event, so the press carries the
            // right button and the release carries none.
            QMouseEvent event(type, QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, {});
            QCoreApplication::sendEvent(view, &event);
        }
        QElapsedTimer clock;
        // The wait gives up after 20 seconds and returns with an empty menu, so a menu that does
        // not arrive shows up as a failed expectation in the caller and not as a hang.
        clock.start();
        do
            QCoreApplication::processEvents();
        while (control->RightClickMenu()->actions().isEmpty() && clock.elapsed() < 20000);
    }

    // What the library told, in order.
    struct Told {
        std::int32_t event;
        void *diagram;
        std::string text;
        std::int32_t value;
    };
    // Static, so that it fits the library's plain function pointer. The text is copied into a
    // string at once, with null stored as "", so entries stay readable after the call has
    // returned.
    static void record(void *userData, std::int32_t event, void *diagram, const char *text, std::int32_t value)
    {
        static_cast<std::vector<Told> *>(userData)->push_back({event, diagram, text ? text : "", value});
    }
    // Keeps the hint notices alone, in the order they came. An empty text in the result means that
    // the pointer is no longer on a part with a hint.
    std::vector<std::string> hintsTold() const
    {
        std::vector<std::string> hints;
        for (const Told &t : told)
            if (t.event == ZDPNotifyHint)
                hints.push_back(t.text);
        return hints;
    }
    // Moves the pointer without a button held, so the library sees hovering and not a drag. The
    // event is delivered before the call returns, and callers read told straight afterwards.
    void hover(const QPoint &at)
    {
        QWidget *view = control->VFView();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         {});
        QCoreApplication::sendEvent(view, &move);
    }
    // Grows through the whole test. A test that counts notices clears it just before the step it
    // is interested in.
    std::vector<Told> told;
    void (*setNotify)(void *, void *, TZDPNotify) = nullptr;
    void (*setCompact)(void *, ZBool) = nullptr;
    void *(*createContext)() = nullptr;
    void (*freeContext)(void *) = nullptr;
    ZBool (*profileColumn)(void *, const char *, std::int64_t, const char *const *, void **, void **) = nullptr;
    ZBool (*columnFigures)(void *, ZDPColumnFigures *) = nullptr;
    void *handle = nullptr;
    void *quality = nullptr;
    void *distribution = nullptr;
    std::unique_ptr<TZDPContext> context;
    std::unique_ptr<TZDPDiagramControl> control;
};

TEST_F(DataProfilingTest, AColumnOfASqliteResultGivesItsQualityAndDistribution)
{
    ZDPColumnFigures figures{};
    ASSERT_TRUE(columnFigures(quality, &figures));
    // The rows split without overlap: 6 valid, 1 empty and 2 NULL make 9.
    EXPECT_EQ(figures.rows, 9);
    EXPECT_EQ(figures.valid, 6);
    EXPECT_EQ(figures.empty, 1);
    EXPECT_EQ(figures.nulls, 2);
    // Distinct counts the different valid values, Oslo, Rome and Lima, leaving out the empty text.
    // Unique counts those that occur exactly once, which is Lima alone.
    EXPECT_EQ(figures.distinct, 3);
    EXPECT_EQ(figures.unique, 1);
    ASSERT_EQ(figures.topCount, 3);
    EXPECT_STREQ(figures.topValues[0], "Oslo");
    EXPECT_EQ(figures.topCounts[0], 3);
    EXPECT_STREQ(figures.topValues[1], "Rome");
    EXPECT_STREQ(figures.topValues[2], "Lima");
}

TEST_F(DataProfilingTest, TheDiagramsAreDrawnInTheControlWithTheLibrarysColours)
{
    std::int32_t r, g, b;
    double a;
    // The last argument chooses the source: 1 asks for the library's own colour and 0 for the one
    // in use. The end of this test depends on the difference, after a custom colour has been set.
    const auto colour = [&](std::int32_t kind) {
        zdataprofiling::zdp_obtainColor(kind, &r, &g, &b, &a, 1);
        return QColor(r, g, b);
    };
    // Compact, the quality diagram is its bar alone; in full it lists the
    // top values with their bars too.
    setCompact(handle, 1);
    const QImage qualityPicture = paint(quality);
    EXPECT_TRUE(hasColour(qualityPicture, colour(ZDPColorValid)));
    EXPECT_TRUE(hasColour(qualityPicture, colour(ZDPColorNull)));
    EXPECT_FALSE(hasColour(qualityPicture, colour(ZDPColorBar)));
    setCompact(handle, 0);
    EXPECT_TRUE(hasColour(paint(quality), colour(ZDPColorBar)));
    // The view is remembered here so that the next paint can show that changing the diagram does
    // not replace it.
    TVFView *view = control->VFView();

    const QImage distributionPicture = paint(distribution);
    EXPECT_EQ(control->VFView(), view) << "a second diagram reuses the view";
    EXPECT_EQ(control->DiagramHandle(), distribution);
    EXPECT_TRUE(hasColour(distributionPicture, colour(ZDPColorBar)));

    // A custom colour replaces the default in use, not the library's own.
    zdataprofiling::zdp_setCustomColor(ZDPColorBar, 10, 20, 30, 1.0);
    EXPECT_TRUE(hasColour(paint(distribution), QColor(10, 20, 30)));
    zdataprofiling::zdp_obtainColor(ZDPColorBar, &r, &g, &b, &a, 0);
    EXPECT_EQ(QColor(r, g, b), QColor(10, 20, 30));
    EXPECT_NE(colour(ZDPColorBar), QColor(10, 20, 30));
}

// In the dark theme the library draws light texts: the diagram must stand on
// the dark grid colour, not on white.
TEST_F(DataProfilingTest, InTheDarkThemeTheDiagramStandsOnTheDarkGridColour)
{
    // The theme is a global option shared with other tests. It is put back right after painting
    // and before the expectations.
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    const QImage picture = paint(quality);
    ZelmoraOptions.ZelmoraTheme = saved;
    // The sample lies near the bottom right corner, where the background shows. 0x28 is 40 in each
    // channel.
    EXPECT_EQ(QColor(picture.pixel(picture.width() - 2, picture.height() - 2)), QColor(0x28, 0x28, 0x28));
    EXPECT_FALSE(hasColour(picture, QColor(Qt::white)));
}

TEST_F(DataProfilingTest, TheProgramAnswersColoursAndFontsByKind)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    TVFColor text{};
    // The callback has no typed parameter for a result: the address of the record travels as an
    // integer and the answer is written through it.
    context->HandleCallback(zdpMessageObtainDefaults, ZDPDefaultTextColor, reinterpret_cast<qint64>(&text));
    EXPECT_EQ(text.R, 240);
    EXPECT_EQ(text.G, 240);
    EXPECT_EQ(text.B, 240);
    EXPECT_EQ(text.A, 1.0);
    ZelmoraOptions.ZelmoraTheme = saved;

    const QString savedFont = ZelmoraOptions.GridFontName;
    ZelmoraOptions.GridFontName = QStringLiteral("DejaVu Sans");
    ZDPFont body{}, title{};
    context->HandleCallback(zdpMessageObtainDefaults, ZDPDefaultTextFont, reinterpret_cast<qint64>(&body));
    context->HandleCallback(zdpMessageObtainDefaults, ZDPDefaultTitleFont, reinterpret_cast<qint64>(&title));
    // The body font has the size SetUp gave the context, 10, and the title comes out larger, at
    // 12.
    EXPECT_EQ(body.size, 10);
    EXPECT_EQ(title.size, 12);
    ASSERT_NE(body.name, nullptr);
    EXPECT_STREQ(body.name, "DejaVu Sans") << "the grid font of the options";
    ZelmoraOptions.GridFontName = savedFont;
}

TEST_F(DataProfilingTest, TheMenuNestsByIndentAndRunsItsActions)
{
    // The picture is not needed, but the call creates the control and shows the diagram that the
    // right click is aimed at.
    paint(distribution);
    rightClick();
    // The menu object stays the same across right clicks while its entries are cleared and built
    // anew. This pointer may be kept, but actions must be looked up again after another
    // rightClick.
    QMenu *menu = control->RightClickMenu();
    // Show > (Percentages, Top Values > (5 Values, 10 Values), Compact
    // Layout), Copy Figures, and for the statistics of a column Go to Column.
    const QList<QAction *> top = menu->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QStringLiteral("Show"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("Copy Figures"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("Go to Column"));
    ASSERT_NE(top[0]->menu(), nullptr);
    const QList<QAction *> show = top[0]->menu()->actions();
    ASSERT_EQ(show.size(), 3);
    EXPECT_EQ(show[2]->text(), QStringLiteral("Compact Layout"));
    EXPECT_FALSE(show[2]->isChecked());
    EXPECT_TRUE(show[0]->isChecked()) << "percentages are on";
    ASSERT_NE(show[1]->menu(), nullptr);
    const QList<QAction *> values = show[1]->menu()->actions();
    ASSERT_EQ(values.size(), 2);
    EXPECT_TRUE(values[0]->isChecked());
    EXPECT_FALSE(values[1]->isChecked());

    // A custom handler that answers true keeps the action from running.
    std::vector<qint32> offered;
    control->OnCustomRightClickMenu = [&](qint32 type, void *) {
        offered.push_back(type);
        return type == ZDPActionTopTen;
    };
    // Triggers "10 Values". The handler answers true for it, so the library's setting must stay,
    // and the menu built by the next click shows that "5 Values" is still checked.
    values[1]->trigger();
    rightClick();
    EXPECT_TRUE(menu->actions()[0]->menu()->actions()[1]->menu()->actions()[0]->isChecked()) << "still 5 values";

    // One that answers false lets it run.
    menu->actions()[0]->menu()->actions()[0]->trigger(); // Percentages off
    rightClick();
    EXPECT_FALSE(menu->actions()[0]->menu()->actions()[0]->isChecked());
    // Copying hands the figures to whoever made the context, for the
    // clipboard; the library itself leaves the clipboard alone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    told.clear();
    menu->actions()[1]->trigger();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].event, ZDPNotifyPasteboard);
    EXPECT_EQ(told[0].diagram, distribution);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text and leaves the rest open.
    EXPECT_EQ(told[0].text.rfind("city\nRows: 9\nValid: 6", 0), 0u) << told[0].text;
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    // The handler is offered an action when it is triggered, whichever way it answers. The four
    // right clicks add nothing to the list.
    EXPECT_EQ(offered, (std::vector<qint32>{ZDPActionTopTen, ZDPActionShowPercent, ZDPActionCopyFigures}));
}

TEST(ZDPMenuItems, AnEmptyOrUnknownMenuContextHasNoItems)
{
    EXPECT_TRUE(ObtainZDPRightClickMenuItems(nullptr).isEmpty());
}

TEST_F(DataProfilingTest, HoveringTellsEachPartsHintOnceAndLeavingTakesItBack)
{
    paint(quality);
    // Every point of the view, row by row: each part of the diagram tells
    // its hint when the pointer comes onto it.
    for (int y = 0; y < control->VFView()->height(); y += 2)
        for (int x = 0; x < control->VFView()->width(); x += 4)
            hover(QPoint(x, y));
    const std::vector<std::string> hints = hintsTold();
    const std::set<std::string> distinct(hints.begin(), hints.end());
    // The percentages are shares of all 9 rows, not of the 6 valid ones: Oslo is 3 of 9, 33.3%,
    // and Valid is 6 of 9, 66.7%.
    EXPECT_EQ(distinct, (std::set<std::string>{"", "Valid: 6 (66.7%)", "Empty: 1 (11.1%)", "Null: 2 (22.2%)",
                                               "Oslo: 3 (33.3%)", "Rome: 2 (22.2%)", "Lima: 1 (11.1%)"}));
    for (std::size_t i = 1; i < hints.size(); ++i)
        EXPECT_NE(hints[i], hints[i - 1]) << "only a change is told";
    for (const Told &t : told)
        EXPECT_EQ(t.diagram, quality);

    // Leaving the view from a part takes its hint back.
    told.clear();
    bool onPart = false;
    // Walks down one column until the latest hint is not empty, which means the pointer rests on a
    // part. The list is tested for entries first because back() on an empty vector is undefined.
    for (int y = 0; y < control->VFView()->height() && !onPart; ++y) {
        hover(QPoint(20, y));
        onPart = !hintsTold().empty() && !hintsTold().back().empty();
    }
    ASSERT_TRUE(onPart);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control->VFView(), &leave);
    EXPECT_EQ(hintsTold().back(), "");
}

TEST_F(DataProfilingTest, CompactLayoutIsToldAndDropsTheTopValuesFromTheQualityDiagram)
{
    paint(quality);
    // Each sweep ends by leaving the view. Only changes are told, so a part still under the
    // pointer when the next sweep clears the list could go unreported there.
    const auto hintsOverTheView = [&] {
        told.clear();
        for (int y = 0; y < control->VFView()->height(); y += 2)
            for (int x = 0; x < control->VFView()->width(); x += 4)
                hover(QPoint(x, y));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control->VFView(), &leave);
        const std::vector<std::string> hints = hintsTold();
        return std::set<std::string>(hints.begin(), hints.end());
    };
    EXPECT_TRUE(hintsOverTheView().count("Oslo: 3 (33.3%)"));
    rightClick();
    QMenu *menu = control->RightClickMenu();
    // The sweep above has filled the list, so it is cleared to leave only what the menu action
    // tells.
    told.clear();
    menu->actions()[0]->menu()->actions()[2]->trigger(); // Compact Layout
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].event, ZDPNotifyLayout);
    EXPECT_EQ(told[0].value, 1);
    EXPECT_EQ(hintsOverTheView(),
              (std::set<std::string>{"", "Valid: 6 (66.7%)", "Empty: 1 (11.1%)", "Null: 2 (22.2%)"}));

    // Set from outside, the layout changes without telling anyone.
    told.clear();
    setCompact(handle, 0);
    EXPECT_TRUE(told.empty());
    // A fresh menu is needed to see the setting, because the check mark is taken when the menu is
    // built.
    rightClick();
    EXPECT_FALSE(menu->actions()[0]->menu()->actions()[2]->isChecked());
    EXPECT_TRUE(hintsOverTheView().count("Oslo: 3 (33.3%)"));
}

} // namespace
