// Hover help of the auto-complete editor: where its window goes, how its
// panels look for each level and type, and the whole road over the real
// editor library: the parse result's facts, the resting mouse, the window
// after the delay, its links and the DDL.
#include "EEAutoCompleteMemo.h"
#include "EEHoverInfoMainPanel.h"
#include "EEHoverInfoPanels.h"
#include "ImageCollections.h"
#include "EEHoveredInfoEventHandler.h"
#include "EELibraryCall.h"
#include "EEMemo.h"
#include "ImageLabel.h"
#include "KorStatementParser.h"
#include "Localization.h"
#include "OlmLibraryFixture.h"
#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace libkorInterface;

namespace {

// The last two arguments are the line height, 18, and the margin kept to the edges of the work
// area, 8. The window is tried under the line first, then above the hovered line, and as a last
// resort at the top margin.
TEST(HoverWindowPlace, TheWindowStaysInsideTheWorkArea)
{
    const QRect work(0, 0, 1000, 800);
    struct Case {
        const char *name;
        int mouseX, top;
        QSize size;
        QPoint expected;
    };
    const int line = 18, margin = 8;
    // Traced with these numbers: at top 700 a height of 200 would end at 900, so the window moves
    // up to 700 - 18 - 200 = 482. At 592 it ends at 792, exactly 800 - 8, and may stay. At x 800 a
    // width of 460 would end at 1260, so x becomes 532. A height of 790 fits neither below 100 nor
    // above it, which leaves y at 8.
    const Case cases[] = {
        {"room below and to the right: at the mouse, under the line", 100, 300, {460, 200}, {100, 300}},
        {"near the bottom: above the hovered line", 100, 700, {460, 200}, {100, 700 - line - 200}},
        {"just fits above the margin", 100, 592, {460, 200}, {100, 592}},
        {"past the right edge: moved left", 800, 300, {460, 200}, {1000 - 460 - margin, 300}},
        {"left of the margin: moved right", 2, 300, {460, 200}, {margin, 300}},
        {"taller than the room above and below: kept under the top margin", 100, 100, {460, 790}, {100, margin}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HoverWindowPlace(work, c.mouseX, c.top, c.size, line, margin), c.expected) << c.name;
}

TEST(HoverWindowPlace, TheMouseMayRoamAroundTheWindowAndOverTheHoveredLine)
{
    // The points bracket the margins from both sides. To the left 20 is allowed: x 85 is 15 away
    // and kept, x 75 is 25 away and not. To the right and below 60 is allowed: x 555 is 55 past
    // the edge and kept, x 565 is 65 past it and not. Above, y 185 still counts as the hovered
    // line while y 170 is beyond it.
    const QRect keep = HoverKeepRect(QRect(100, 200, 400, 100), 18, 20, 60);
    EXPECT_TRUE(keep.contains(QPoint(150, 185))) << "on the hovered line above the window";
    EXPECT_TRUE(keep.contains(QPoint(85, 250)));
    EXPECT_TRUE(keep.contains(QPoint(555, 355)));
    EXPECT_FALSE(keep.contains(QPoint(150, 170)));
    EXPECT_FALSE(keep.contains(QPoint(75, 250)));
    EXPECT_FALSE(keep.contains(QPoint(565, 250)));
}

TEST(HoverPanelLooks, LevelsOtherThanWarningAndErrorLookLikeANote)
{
    // Both colour schemes are walked, because a level that falls back must take the note's colours
    // of the same scheme. Level 3 is just past the known ones, -1 and 99 are far outside, and all
    // three must end at level 0.
    for (const bool dark : {false, true}) {
        const THoverLevelStyle note = HoverLevelStyle(0, dark);
        EXPECT_EQ(note.Icon, QStringLiteral("OV_Information"));
        for (const int level : {3, -1, 99}) {
            const THoverLevelStyle style = HoverLevelStyle(level, dark);
            EXPECT_EQ(style.Icon, note.Icon) << level;
            EXPECT_EQ(style.Background, note.Background) << level;
            EXPECT_EQ(style.Border, note.Border) << level;
        }
    }
    EXPECT_EQ(HoverLevelStyle(1, false).Icon, QStringLiteral("OV_Warning"));
    // A TColor keeps red in its lowest byte, so 0xE6E1FF is red 255, green 225 and blue 230, a
    // pale pink and no blue.
    EXPECT_EQ(HoverLevelStyle(2, false).Background, TColor(0xE6E1FF));
    EXPECT_EQ(HoverLevelStyle(2, true).Border, TColor(0x4B4173));
}

TEST(HoverPanelLooks, TypeTextsGiveTheirIconAndCaptionByConnectionType)
{
    struct Case {
        const char *type;
        TCCConnType connType;
        const char *icon;
        QString caption;
    };
    // The same type text can mean different things: "SCHEMA ID" is a database for MySQL and SQLite
    // but a schema for PostgreSQL, and an unknown connection follows PostgreSQL. The last row is a
    // type without a look of its own. It must give an empty icon and an empty caption, not those
    // of some other type.
    const Case cases[] = {
        {"SCHEMA ID", ccMYSQL, "OV_Database_On", Localization::rsDatabase},
        {"SCHEMA ID", ccSQLITE, "OV_Database_On", Localization::rsDatabase},
        {"SCHEMA ID", ccPGSQL, "OV_Schema_On", Localization::rsSchema},
        {"SCHEMA ID", ccUnknown, "OV_Schema_On", Localization::rsSchema},
        {"CATALOG ID", ccPGSQL, "OV_Database_On", Localization::rsHoverCatalog},
        {"ENTITY LEVEL ID", ccPGSQL, "OV_Table", Localization::rsTable},
        {"TABLE ID", ccMARIADB, "OV_Table", Localization::rsTable},
        {"MATERIALIZED VIEW ID", ccPGSQL, "OV_Materialized_View", Localization::rsMaterializedView},
        {"COLUMN ID", ccPGSQL, "OV_Field", Localization::rsField},
        {"ALIAS", ccPGSQL, "OV_Alias", Localization::rsAlias},
        {"FUNCTION ID", ccPGSQL, "", QString()},
    };
    for (const Case &c : cases) {
        const THoverIdentifierType type = HoverIdentifierType(c.type, c.connType);
        EXPECT_EQ(type.Icon, QString::fromUtf8(c.icon)) << c.type << " " << c.connType;
        EXPECT_EQ(type.Caption, c.caption) << c.type << " " << c.connType;
    }
}

// Every icon the panels name has a picture in the shared list at each of
// its sizes: levels, identifier types and the assistant's link.
TEST(HoverPanelLooks, EveryIconThePanelsNameHasAPicture)
{
    QStringList names{QStringLiteral("TB_AI")};
    for (const qint32 level : {0, 1, 2})
        for (const bool dark : {false, true})
            names << HoverLevelStyle(level, dark).Icon;
    for (const char *type :
         {"CATALOG ID", "SCHEMA ID", "TABLE ID", "VIEW ID", "MATERIALIZED VIEW ID", "COLUMN ID", "ALIAS"})
        for (const TCCConnType connType : {ccMYSQL, ccPGSQL})
            names << HoverIdentifierType(type, connType).Icon;
    // The loops name the same icons several times, for instance once for light and once for dark,
    // and each picture needs to be drawn and examined just once.
    names.removeDuplicates();
    // Makes sure that the names really came from the level styles. Without it, styles that gave
    // other names could pass while the warning and error pictures went unexamined.
    ASSERT_TRUE(names.contains(QStringLiteral("OV_Warning")) && names.contains(QStringLiteral("OV_Error")));
    QList<int> indexes;
    for (const QString &name : names) {
        // A name without a picture gives -1, as the last check of this test shows, so the index
        // must be tested before a picture is asked for with it.
        const int index = HoverImageIndex(name);
        ASSERT_GE(index, 0) << name.toStdString();
        for (const int size : {16, 24, 32}) {
            const QImage picture = ImageCollection16x16()->GetSourceImage(index, size, size);
            ASSERT_EQ(picture.size(), QSize(size, size)) << name.toStdString() << " " << size;
            // Something is drawn: not a wholly transparent square.
            bool drawn = false;
            // Both loops stop at the first pixel with any opacity, so a normal picture costs a few
            // reads and only an empty one is scanned to its end.
            for (int y = 0; y < size && !drawn; ++y)
                for (int x = 0; x < size && !drawn; ++x)
                    drawn = qAlpha(picture.pixel(x, y)) > 0;
            EXPECT_TRUE(drawn) << name.toStdString() << " " << size;
        }
        indexes << index;
    }
    // Warning, error and note are told apart by their pictures.
    EXPECT_NE(HoverImageIndex(QStringLiteral("OV_Warning")), HoverImageIndex(QStringLiteral("OV_Error")));
    EXPECT_NE(HoverImageIndex(QStringLiteral("OV_Warning")), HoverImageIndex(QStringLiteral("OV_Information")));
    EXPECT_EQ(HoverImageIndex(QStringLiteral("OV_Unknown")), -1);
}

TEST(HoverPanelLooks, SchemasWithoutADDLOfTheirOwnShowNoDDLLink)
{
    EXPECT_TRUE(HoverShowsDDLLink(Schema_PGSQL, ccPGSQL));
    EXPECT_TRUE(HoverShowsDDLLink(Schema_MARIADB, ccMARIADB));
    // The object type stays Schema_SQLITE while the connection changes, so the link is hidden for
    // each of these connections. The table on SQLite below shows that the connection alone does
    // not hide it.
    for (const TCCConnType connType : {ccSQLITE, ccORA, ccDAMENG})
        EXPECT_FALSE(HoverShowsDDLLink(Schema_SQLITE, connType)) << connType;
    EXPECT_TRUE(HoverShowsDDLLink(Table_SQLITE, ccSQLITE));
}

// The facts a parse result gives the library, made by hand in the layout
// the core library hands out.
struct Facts {
    // The library's structures hold plain pointers, and here they point into this same object:
    // facts to the two arrays, the identifier to the path arrays, and pathRefs to the three ints.
    // A copy would still point into its source, so pass a Facts by reference or pointer. The ints'
    // values do not matter; their addresses serve as distinct object handles.
    const char *pathNames[3] = {"db", "public", "orders"};
    const char *pathTypes[3] = {"CATALOG ID", "SCHEMA ID", "TABLE ID"};
    int catalog = 0, schema = 0, table = 0;
    void *pathRefs[3] = {&catalog, &schema, &table};
    KorParseIssue issues[1]{};
    KorParseIdentifier identifiers[1]{};
    KorParseFacts facts{};

    // text: "SELECT * FROM orders WHERE (x"; the issue at "(", the table at
    // "orders".
    explicit Facts(std::int32_t level)
    {
        // Positions count from zero: "(" is character 27 and one long. The 0 and 29 are the start
        // and length of the whole statement, which the assistant's event later carries in place of
        // the issue's own range.
        issues[0] = {level, 27, 1, 0, 29, "Missing \")\""};
        // "orders" takes characters 14 to 19, so a mouse resting at 16 is inside it. The 3 is the
        // length of the three path arrays, which run from the catalog down to the table itself.
        identifiers[0] = {14, 6, "orders", "TABLE ID", "Every order", 3, pathNames, pathTypes, pathRefs};
        facts = {KorParseFactsTag, 1, issues, 1, identifiers};
    }
};

class HoverMemoTest : public OlmLibraryFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        // The options and the three DDL hooks are shared by the whole process. They are saved
        // before the first change and put back in TearDown, so that no test sees the settings or
        // the lambdas of another.
        savedOptions = ZelmoraOptions;
        ZelmoraOptions.CodeInsightShowPanel = true;
        // With no delay the window still opens through the event loop and not inside dwell(), so
        // tests have to wait for it. Tests about the delay set their own value before the mouse
        // rests.
        ZelmoraOptions.CodeInsightPanelDelay = 0;
        ZelmoraOptions.AIAssistantShow = true;
        savedDDL = TEEHoveredInfoEventHandler::ObtainDDL;
        savedType = TEEHoveredInfoEventHandler::ObjectType;
        savedParent = TEEHoveredInfoEventHandler::ObjectParent;
        host.setGeometry(50, 50, 600, 300);
        memo = new TEEAutoCompleteMemo(bsNone);
        memo->InitEditor(&host);
        memo->SetUseAutoComplete(true);
        // Answers PostgreSQL for every scope, so "SCHEMA ID" is a schema in these tests and not a
        // database.
        memo->ScopeConnType = [](void *) { return ccPGSQL; };
        memo->SetText(QByteArray("SELECT * FROM orders WHERE (x"));
        host.show();
        setFacts(facts);
    }

    void TearDown() override
    {
        // The editor goes first, while the host widget, the facts and the hooks it was given are
        // still in place.
        delete memo;
        ZelmoraOptions = savedOptions;
        TEEHoveredInfoEventHandler::ObtainDDL = savedDDL;
        TEEHoveredInfoEventHandler::ObjectType = savedType;
        TEEHoveredInfoEventHandler::ObjectParent = savedParent;
    }

    void setFacts(Facts &given)
    {
        // The release function is empty because the facts belong to the test, as members or
        // locals; a release that freed them would free memory that was never allocated on its own.
        memo->SetParseResult(TSharedObject<void *>::CreateAsInterface(static_cast<void *>(&given.facts),
                                                                       [](void *) {}));
    }

    // The mouse rests on a position of the text.
    void dwell(qint64 position)
    {
        // The position gives the corner of the character; two pixels further in, the point lies on
        // the character and not on its boundary with a neighbour.
        const QPoint at = memo->GetPixelPosFromPos(position) + QPoint(2, 2);
        // The direct connection runs the editor's handler before this call returns. That is why
        // tests can look at the waiting record and the timer straight after dwell(), with no
        // events served in between.
        ASSERT_TRUE(QMetaObject::invokeMethod(memo->EditingWindow(), "SCN_DWELLSTART", Qt::DirectConnection,
                                              Q_ARG(int, int(position)), Q_ARG(int, at.x()), Q_ARG(int, at.y())));
    }

    // Serves events until the condition holds. Every wait is for something
    // that comes: the bound only ends a test whose window never comes, and
    // leaves a loaded machine all the time it needs.
    template <class Condition> bool waitFor(Condition condition)
    {
        // Each pass serves events for at most 20 milliseconds and then asks again. The condition
        // is evaluated once more at the end, so one that came true in the very last pass still
        // counts as success.
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    // The mouse rests on the text at the position until the window opens.
    TEEHoverInfoMainPanel *openAt(qint64 position)
    {
        auto *area = qobject_cast<QAbstractScrollArea *>(memo->EditingWindow());
        // The real cursor is moved as well, because the window judges by the cursor's position
        // whether the mouse is near; the dwell call alone would leave the cursor wherever the last
        // test put it.
        QCursor::setPos(area->viewport()->mapToGlobal(memo->GetPixelPosFromPos(position) + QPoint(2, 2)));
        dwell(position);
        // The result of the wait is not passed on. When the bound runs out the caller gets what
        // the editor holds, perhaps null, so callers assert on the pointer or on the panel found
        // in it.
        waitFor([this] { return memo->HoveredInfoPanel() && memo->HoveredInfoPanel()->isVisible(); });
        return memo->HoveredInfoPanel();
    }

    template <class Panel> Panel *panelOf(TEEHoverInfoMainPanel *window)
    {
        // A null window gives a null panel, so a window that failed to open ends in the caller's
        // ASSERT_NE and not in a crash. The empty name matches every child of the type, and
        // looking at direct children leaves out widgets nested inside the panels.
        return window ? window->findChild<Panel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    static void click(QWidget *widget)
    {
        // The links act on the release, so no press is sent. sendEvent delivers it before
        // returning, and whatever the label does at once is done when click() ends.
        const QPointF at(2, 2);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    QWidget host;
    TEEAutoCompleteMemo *memo = nullptr;
    // Level 2 makes the default issue an error; tests that need a note or a warning build Facts of
    // their own.
    Facts facts{2};
    TZelmoraOptions savedOptions;
    std::function<QString(void *)> savedDDL;
    std::function<std::uint32_t(void *)> savedType;
    std::function<void *(void *)> savedParent;
};

TEST_F(HoverMemoTest, RestingOnATableOpensItsPanelWithTypeCommentAndPath)
{
    TEEHoverInfoMainPanel *window = openAt(16);
    ASSERT_NE(window, nullptr);
    auto *panel = panelOf<TEEHoverInfoIdentifierPanel>(window);
    ASSERT_NE(panel, nullptr);
    // The panel of each kind is made just for facts under the mouse: position 16 is inside the
    // table's name, and the issue covers character 27 alone.
    EXPECT_EQ(panelOf<TEEHoverInfoIssuePanel>(window), nullptr) << "the issue lies elsewhere";
    EXPECT_EQ(panel->NameLabel()->text(), QStringLiteral("orders"));
    EXPECT_EQ(panel->TypeLabel()->text(), QStringLiteral(" - ") + Localization::rsTable);
    EXPECT_EQ(panel->IconName(), QStringLiteral("OV_Table"));
    // isVisibleTo asks whether the child would show if its panel did, so the answer does not
    // depend on the state of the window around it.
    EXPECT_TRUE(panel->CommentMemo()->isVisibleTo(panel));
    EXPECT_EQ(panel->CommentMemo()->toPlainText(), QStringLiteral("Every order"));
    ASSERT_EQ(panel->PathLabels().size(), 3);
    EXPECT_EQ(panel->PathLabels()[1]->Caption(), QStringLiteral("public"));
    // Each path label carries the handle from the same place in pathRefs, which is what a click on
    // it later hands to the caller.
    EXPECT_EQ(panel->PathLabels()[2]->Tag, &facts.table);
    EXPECT_TRUE(panel->PathLabels()[0]->IsLink());
    EXPECT_TRUE(panel->DDLLabel()->isVisibleTo(panel));
    EXPECT_FALSE(memo->HoveredInfoWaiting()) << "the record was released";
}

TEST_F(HoverMemoTest, ALevelThreeIssueShowsAsANoteWithItsPlaceAndFixWithAIWhenACallerHandlesEvents)
{
    Facts odd(3);
    setFacts(odd);
    TEEAutoCompleteMemo *sender = nullptr;
    TEEEventFixWithAI asked;
    // Returning false leaves an event unhandled, so other events take their usual course. The
    // event's data is copied during the call, so the checks below need not rely on ExtraInfo
    // outliving it.
    memo->EventsHandler = [&](TEEAutoCompleteMemo *Sender, TEEEvent Event, void *ExtraInfo) {
        if (Event != eeFixWithAIClicked)
            return false;
        sender = Sender;
        asked = *static_cast<TEEEventFixWithAI *>(ExtraInfo);
        return true;
    };
    TEEHoverInfoMainPanel *window = openAt(27);
    auto *panel = panelOf<TEEHoverInfoIssuePanel>(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->IconName(), QStringLiteral("OV_Information"));
    EXPECT_EQ(window->BorderColor(), HoverLevelStyle(0, false).Border);
    // The library counts characters from zero and the label counts columns from one: position 27
    // on the first line becomes column 28.
    EXPECT_EQ(panel->InfoLabel()->text(), QStringLiteral("[ln:1 col:28 len:1]"));
    ASSERT_TRUE(panel->FixWithAILabel()->isVisibleTo(panel));
    EXPECT_FALSE(panel->FixWithAILabel()->Image()->pixmap().isNull()) << "the assistant's picture";
    click(panel->FixWithAILabel()->Label());
    // No events have been served since the click, so a handler called directly from the label
    // would already have set the sender here. waitFor() below then lets the deferred event arrive.
    EXPECT_EQ(sender, nullptr) << "the event waits until the click is done";
    ASSERT_TRUE(waitFor([&] { return sender != nullptr; }));
    EXPECT_EQ(sender, memo);
    EXPECT_EQ(asked.ErrorMessage, QStringLiteral("Missing \")\""));
    // The assistant gets the range of the statement, 0 and 29, and not that of the issue, 27 and
    // 1.
    EXPECT_EQ(asked.Position, 0);
    EXPECT_EQ(asked.SQLLength, 29);
}

TEST_F(HoverMemoTest, AWarningAndAnErrorShowTheirLevelsPicture)
{
    Facts warning(1), error(2);
    // The loop goes over pointers because a copied Facts would still point into the original.
    for (Facts *given : {&warning, &error}) {
        const qint32 level = given->issues[0].level;
        setFacts(*given);
        auto *panel = panelOf<TEEHoverInfoIssuePanel>(openAt(27));
        ASSERT_NE(panel, nullptr) << level;
        const QImage shown = panel->Image()->pixmap().toImage();
        ASSERT_FALSE(shown.isNull()) << level;
        // The expected picture is made at the size actually shown, so the comparison does not
        // assume a particular icon size or screen scaling.
        const QImage expected = ImageCollection16x16()->GetSourceImage(
            HoverImageIndex(HoverLevelStyle(level, false).Icon), shown.width(), shown.height());
        // Images of different formats do not compare equal even when their pixels look the same,
        // so both are brought to one format first.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << level;
        // Without hiding, the next openAt() would find a visible window at once and return the
        // warning's panel for the error.
        memo->HideHoveredInfoPanel();
    }
}

TEST_F(HoverMemoTest, FixWithAIHidesWithoutACallersHandlerOrWhenTheAssistantIsHidden)
{
    // The memo has no handler at this point, so there is nobody to receive the event. The copy
    // link does not depend on a caller and must stay.
    TEEHoverInfoMainPanel *window = openAt(27);
    auto *panel = panelOf<TEEHoverInfoIssuePanel>(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->FixWithAILabel()->isVisibleTo(panel));
    EXPECT_TRUE(panel->CopyLabel()->isVisibleTo(panel));
    EXPECT_EQ(panel->IconName(), QStringLiteral("OV_Error"));
    memo->HideHoveredInfoPanel();
    // The second half sets a handler, so that the option alone can be what hides the link.
    memo->EventsHandler = [](TEEAutoCompleteMemo *, TEEEvent, void *) { return false; };
    ZelmoraOptions.AIAssistantShow = false;
    panel = panelOf<TEEHoverInfoIssuePanel>(openAt(27));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->FixWithAILabel()->isVisibleTo(panel));
}

TEST_F(HoverMemoTest, NewInformationWhileTheMouseIsNearKeepsTheWindowAndElsewhereReplacesIt)
{
    TEEHoverInfoMainPanel *window = openAt(16);
    ASSERT_NE(window, nullptr);
    // The cursor moves into the window while the dwell names position 27. The editor must then go
    // by the cursor, keep the window that is open and drop the new record without starting the
    // timer.
    QCursor::setPos(window->geometry().center());
    ASSERT_TRUE(window->MouseInPanel());
    dwell(27);
    EXPECT_EQ(memo->HoveredInfoPanel(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(memo->HoveredInfoWaiting()) << "the new record was released at once";
    EXPECT_FALSE(memo->HoveredInfoPanelTimer()->isActive());

    // Now the cursor is 200 pixels past the corner, outside the area that keeps the window, and
    // the same dwell has the opposite result.
    QCursor::setPos(window->geometry().bottomRight() + QPoint(200, 200));
    dwell(27);
    EXPECT_FALSE(window->isVisible()) << "the mouse is elsewhere: the old window goes";
    ASSERT_TRUE(waitFor([&] { return memo->HoveredInfoPanel() && memo->HoveredInfoPanel() != window; }));
    EXPECT_NE(panelOf<TEEHoverInfoIssuePanel>(memo->HoveredInfoPanel()), nullptr);
}

TEST_F(HoverMemoTest, NewInformationElsewhereOpensItsWindowAfterTheDelayThoughTheOldWindowStillWatchedTheMouse)
{
    // The mouse beside the editor on the hovered line: the window opens
    // below it and keeps it, and the editor itself never sees the mouse, so
    // no rest but the test's own comes.
    auto *area = qobject_cast<QAbstractScrollArea *>(memo->EditingWindow());
    const QPoint onLine = area->viewport()->mapToGlobal(memo->GetPixelPosFromPos(16) + QPoint(2, 2));
    // The cursor takes its height from the hovered line but its x from 40 pixels past the host's
    // right edge. The dwell is therefore the only thing that tells the editor about a resting
    // mouse.
    QCursor::setPos(host.geometry().right() + 40, onLine.y());
    dwell(16);
    ASSERT_TRUE(waitFor([this] { return memo->HoveredInfoPanel() && memo->HoveredInfoPanel()->isVisible(); }));
    TEEHoverInfoMainPanel *window = memo->HoveredInfoPanel();
    ASSERT_TRUE(window->MouseInPanel());
    ASSERT_TRUE(window->MouseTimer()->isActive());

    // The mouse leaves and rests on the issue before the window has seen it
    // go; the new information waits for the user's delay.
    ZelmoraOptions.CodeInsightPanelDelay = 200;
    // No events are served between this move and the dwell, so the old window's mouse timer cannot
    // have fired yet and is still running when the new information arrives.
    QCursor::setPos(window->geometry().bottomRight() + QPoint(200, 200));
    QElapsedTimer clock;
    clock.start();
    dwell(27);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(memo->HoveredInfoWaiting());
    ASSERT_TRUE(waitFor([&] { return memo->HoveredInfoPanel() && memo->HoveredInfoPanel() != window; }))
        << "the old window's watch of the mouse cancelled the new information";
    // Ten milliseconds of slack, as a timer may fire slightly before its nominal time. A window
    // opened at once would stay far below the limit.
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(memo->HoveredInfoPanel()->TextPos(), 27);
    EXPECT_NE(panelOf<TEEHoverInfoIssuePanel>(memo->HoveredInfoPanel()), nullptr);
}

TEST_F(HoverMemoTest, NothingOpensForAnEmptyPlaceOrWithTheOptionOff)
{
    // Position 2 lies in the word SELECT, which neither the identifier at 14 to 19 nor the issue
    // at 27 covers.
    dwell(2);
    EXPECT_FALSE(memo->HoveredInfoWaiting());
    EXPECT_FALSE(memo->HoveredInfoPanelTimer()->isActive());
    ZelmoraOptions.CodeInsightShowPanel = false;
    dwell(16);
    EXPECT_FALSE(memo->HoveredInfoWaiting());
    // Position 16 does have a fact, so with the option ignored a zero delay would let the window
    // open during this round of events.
    QApplication::processEvents();
    EXPECT_EQ(memo->HoveredInfoPanel(), nullptr);
}

TEST_F(HoverMemoTest, TheWindowOpensAfterTheDelay)
{
    ZelmoraOptions.CodeInsightPanelDelay = 300;
    QElapsedTimer clock;
    clock.start();
    dwell(16);
    EXPECT_TRUE(memo->HoveredInfoWaiting());
    // The interval shows that the user's delay reached the timer; the clock below shows that the
    // window really waited for it.
    EXPECT_EQ(memo->HoveredInfoPanelTimer()->interval(), 300);
    ASSERT_TRUE(waitFor([this] { return memo->HoveredInfoPanel() != nullptr; }));
    EXPECT_GE(clock.elapsed(), 290);
}

TEST_F(HoverMemoTest, AFieldsDDLIsItsTablesAndTheNextWindowOpensExpanded)
{
    // The DDL may be read on a worker thread.
    std::atomic<void *> asked{nullptr};
    // Every object now claims to be a table field, and its parent is the schema's handle. The
    // hovered identifier carries the table's handle, so seeing the schema's in the DDL hook proves
    // that the parent was looked up.
    TEEHoveredInfoEventHandler::ObjectType = [](void *) { return std::uint32_t(TableField_PGSQL); };
    TEEHoveredInfoEventHandler::ObjectParent = [this](void *) { return static_cast<void *>(&facts.schema); };
    TEEHoveredInfoEventHandler::ObtainDDL = [&](void *object) {
        asked = object;
        return QStringLiteral("CREATE TABLE orders (id int);");
    };
    auto *panel = panelOf<TEEHoverInfoIdentifierPanel>(openAt(16));
    ASSERT_NE(panel, nullptr);
    const int narrow = panel->width();
    click(panel->DDLLabel()->Label());
    EXPECT_TRUE(panel->DDLPanel()->isVisibleTo(panel));
    EXPECT_GT(panel->width(), narrow);
    EXPECT_TRUE(memo->HoveredInfoPanelDDLExpanded());
    // The panel unfolds during the click, but the text may come later from the worker, so the test
    // has to wait for it.
    ASSERT_TRUE(waitFor([&] { return panel->DDLMemo()->EEMemoText() == QStringLiteral("CREATE TABLE orders (id int);"); }));
    EXPECT_EQ(asked.load(), &facts.schema) << "the field's parent is asked";

    // Cleared so that a second fetch can be told from the first. Nothing clicks the link this
    // time: the memo remembers the expanded state, and the new window must fetch the DDL on its
    // own.
    asked = nullptr;
    memo->HideHoveredInfoPanel();
    panel = panelOf<TEEHoverInfoIdentifierPanel>(openAt(16));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(waitFor([&] { return asked.load() != nullptr; })) << "expanded again, the DDL is fetched at once";
    EXPECT_TRUE(panel->DDLPanel()->isVisibleTo(panel));
    // With the panel unfolded the same link folds it again and clears the state that the memo
    // carries to the next window.
    click(panel->DDLLabel()->Label());
    EXPECT_FALSE(panel->DDLPanel()->isVisibleTo(panel));
    EXPECT_FALSE(memo->HoveredInfoPanelDDLExpanded());
}

TEST_F(HoverMemoTest, AWindowReopenedExpandedIsAsLargeAsTheOneExpandedByHandAndItsPanelStartsAtTheTop)
{
    TEEHoveredInfoEventHandler::ObtainDDL = [](void *) { return QStringLiteral("CREATE TABLE orders (id int);"); };
    TEEHoverInfoMainPanel *window = openAt(16);
    auto *panel = panelOf<TEEHoverInfoIdentifierPanel>(window);
    ASSERT_NE(panel, nullptr);
    click(panel->DDLLabel()->Label());
    ASSERT_TRUE(panel->DDLPanel()->isVisibleTo(panel));
    const QSize expanded = window->size();
    // The window adds a border of one pixel on each side, so it is two pixels wider and higher
    // than its panel, and the panel sits at (1, 1).
    EXPECT_EQ(expanded, panel->size() + QSize(2, 2));

    memo->HideHoveredInfoPanel();
    window = openAt(16);
    panel = panelOf<TEEHoverInfoIdentifierPanel>(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->DDLPanel()->isVisibleTo(panel));
    EXPECT_EQ(window->size(), expanded) << "the expanded panel's height is counted once";
    EXPECT_EQ(panel->pos(), QPoint(1, 1)) << "no empty band above the panel";
}

TEST_F(HoverMemoTest, ACallersHandlerComesFirstAndPathClicksCarryTheirObject)
{
    std::vector<std::pair<TEEEvent, void *>> seen;
    memo->EventsHandler = [&](TEEAutoCompleteMemo *, TEEEvent Event, void *ExtraInfo) {
        // For eeDBObjectClicked the extra pointer is the object's handle itself, not a structure
        // to read. For other events it is stored as null, since their data is of no use here.
        seen.emplace_back(Event, Event == eeDBObjectClicked ? ExtraInfo : nullptr);
        return true;
    };
    auto *panel = panelOf<TEEHoverInfoIdentifierPanel>(openAt(16));
    ASSERT_NE(panel, nullptr);
    // Label 1 is "public", whose handle is the address of facts.schema.
    click(panel->PathLabels()[1]->Label());
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].first, eeDBObjectClicked);
    EXPECT_EQ(seen[0].second, &facts.schema);
}

TEST_F(HoverMemoTest, WithoutClickableStylesThePathIsShownButNoLink)
{
    // With an empty set of styles the three path labels must still be made; they merely stop being
    // links.
    memo->SetHoveredInfoPanelStyles({});
    auto *panel = panelOf<TEEHoverInfoIdentifierPanel>(openAt(16));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->PathLabels().size(), 3);
    for (TImageLabel *element : panel->PathLabels())
        EXPECT_FALSE(element->IsLink());
}

TEST_F(HoverMemoTest, ACtrlClickOnANameOfTheCatalogueAsksForItsMainActionUnlessItJumps)
{
    // Switched off so that the click asks for the object's action and does not look for a place in
    // the text to jump to.
    ZelmoraOptions.CodeInsightResolveLocally = false;
    TEEEventMainObjectAction action;
    int actions = 0;
    memo->EventsHandler = [&](TEEAutoCompleteMemo *, TEEEvent Event, void *ExtraInfo) {
        if (Event == eeMainObjectActionClicked) {
            action = *static_cast<TEEEventMainObjectAction *>(ExtraInfo);
            ++actions;
        }
        return true;
    };
    const QPoint at = memo->GetPixelPosFromPos(16) + QPoint(1, 2);
    // The click goes straight to the library's handler. Unlike the links in the window, this event
    // arrives during the call, so the count is checked without waiting.
    EXPECT_TRUE(ee(olm::eeHandleLButtonDown, memo->ScintillaHandle(), at.x(), at.y(), OlmCtrl));
    ASSERT_EQ(actions, 1);
    EXPECT_EQ(action.ObjectHandle, &facts.table);
    // The event names the start of the identifier, 14, and not the clicked position, 16.
    EXPECT_EQ(action.Start, 14);
}

TEST_F(HoverMemoTest, AClickOrAKeyInTheTextClosesTheWindow)
{
    TEEHoverInfoMainPanel *window = openAt(16);
    ASSERT_NE(window, nullptr);
    // Shift enters no text, so it is the key press itself that must close the window and not a
    // change of the document.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(memo->EditingWindow(), &key);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
