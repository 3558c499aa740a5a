/*
 * Checks that a page survives being written as JSON and read back, that malformed text changes
 * nothing, and that copied objects paste as new ones. The fixture fills a page with a chart and a
 * nested group, and sets a payload, a lock, a hidden label and a spotlight, so that a field lost
 * on the way shows up. Tests compare the serialised text, the tree string and the recorded
 * notices, which the setup clears last so that its own edits are not counted.
 */
#include "DrawingFixture.h"

#include <cmath>

using namespace zdrawing;

namespace {

class PageJsonTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        ASSERT_EQ(api.zdraw_api_pageSetSize(page, 1280, 720), 1);
        const ZDrawRect box{10.5, 20, 300, 200};
        chart = add(ZDrawKindChart);
        api.zdraw_api_objectSetBounds(page, chart, &box);
        api.zdraw_api_objectSetPayload(page, chart, "{\"chart\":\"Sales ä\"}");
        group = add(ZDrawKindGroup);
        zdraw_objectSetDisplayName(page, group, "Header");
        void *tiles = add(ZDrawKindTileLayer, group, ZDrawTileLayoutVertical);
        add(ZDrawKindUserShape, tiles, ZDrawUserShapeUser);
        label = add(ZDrawKindLabel, group);
        api.zdraw_api_objectSetVisible(page, label, 0);
        // Locked after the tile layer has its child, so that filling it does not depend on what a
        // lock permits.
        zdraw_objectSetIsLocked(page, tiles, 1);
        api.zdraw_api_objectSetSpotlighted(page, chart, 1);
        notices.clear();
    }
    bool load(const QByteArray &json)
    {
        return api.zdraw_api_pageLoadJson(page, json.constData(), static_cast<std::int32_t>(json.size())) != 0;
    }
    void *chart = nullptr, *group = nullptr, *label = nullptr;
};

TEST_F(PageJsonTest, APageComesBackWholeOnAnotherPage)
{
    const QString json = pageJson();
    void *copy = api.zdraw_api_createPage(nullptr);
    const QByteArray bytes = json.toUtf8();
    ASSERT_EQ(api.zdraw_api_pageLoadJson(copy, bytes.constData(), static_cast<std::int32_t>(bytes.size())), 1);
    // The helpers read `page`, so the swap points them at the copy. It is swapped back at the end,
    // so that TearDown deletes the fixture's page and this test deletes the copy.
    std::swap(page, copy);
    // Comparing the whole text also catches fields that the checks below do not name.
    EXPECT_EQ(pageJson(), json);
    EXPECT_EQ(tree(), QStringLiteral("Chart 1 Header(Tile Layer 1(User 1) Label 1)"));
    void *loadedChart = zdraw_obtainObjectListObject(page, nullptr, 0);
    ZDrawRect box{};
    ASSERT_EQ(api.zdraw_api_objectObtainBounds(loadedChart, &box), 1);
    EXPECT_EQ(box.x, 10.5);
    EXPECT_EQ(box.height, 200);
    char *payload = nullptr;
    ASSERT_EQ(api.zdraw_api_objectObtainPayload(loadedChart, &payload), 1);
    EXPECT_STREQ(payload, "{\"chart\":\"Sales ä\"}");
    zdraw_freeString(payload);
    EXPECT_EQ(zdraw_objectObtainSpotlighted(loadedChart), 1);
    void *tiles = find(QStringLiteral("Tile Layer 1"));
    EXPECT_EQ(zdraw_objectObtainIsLocked(tiles), 1);
    EXPECT_EQ(zdraw_obtainTileLayerLayout(tiles), ZDrawTileLayoutVertical);
    EXPECT_EQ(zdraw_objectObtainIsVisible(find(QStringLiteral("Label 1"))), 0);
    std::swap(page, copy);
    api.zdraw_api_deletePage(copy);
}

TEST_F(PageJsonTest, LoadingReplacesTheObjectsAndTheirHandles)
{
    const QByteArray json = pageJson().toUtf8();
    ASSERT_TRUE(load(json));
    // The tree looks the same after loading, but it consists of new objects: the chart handle kept
    // from the setup now answers with no kind.
    EXPECT_EQ(zdraw_objectObtainObjectType(chart), ZDrawKindNone) << "old handles are stale";
    EXPECT_EQ(tree(), QStringLiteral("Chart 1 Header(Tile Layer 1(User 1) Label 1)"));
    ASSERT_EQ(notices.size(), 1u);
}

// Supplies a valid header, so a refusal can be put down to `objects`. That text has to be a
// complete value, since only the closing brace is added.
QByteArray pageWith(const char *objects)
{
    return QByteArray(R"({"format":"zdrawing-page","version":1,"width":10,"height":10,"objects":)") + objects + "}";
}

// Wraps from the inside out: nested(2) puts the leaf in G0 and G0 in G1, three levels in all. The
// index keeps the names distinct, because a repeated name is itself a ground for refusal.
QByteArray nested(int depth)
{
    QByteArray json = R"({"kind":4,"name":"Leaf","bounds":[0,0,1,1]})";
    for (int i = 0; i < depth; ++i)
        json = R"({"kind":22,"name":"G)" + QByteArray::number(i) + R"(","bounds":[0,0,1,1],"children":[)" + json +
               "]}";
    return "[" + json + "]";
}

TEST_F(PageJsonTest, MalformedTextIsRefusedAndThePageStaysAsItWas)
{
    const QByteArray bad[] = {
        "",
        "not json",
        R"({"format":"zdrawing-page","version":1,"width":10,"height":10,"objects":[)",
        R"({"format":"other","version":1,"width":10,"height":10,"objects":[]})",
        R"({"format":"zdrawing-page","version":2,"width":10,"height":10,"objects":[]})",
        R"({"format":"zdrawing-page","version":1,"width":-1,"height":10,"objects":[]})",
        R"([1,2,3])",
        pageWith(R"({})"),
        pageWith(R"([{"kind":14,"name":"X","bounds":[0,0,1,1]}])"),
        pageWith(R"([{"kind":4.5,"name":"X","bounds":[0,0,1,1]}])"),
        pageWith(R"([{"kind":9,"subKind":2,"name":"X","bounds":[0,0,1,1]}])"),
        pageWith(R"([{"kind":4,"name":"  ","bounds":[0,0,1,1]}])"),
        pageWith(R"([{"kind":4,"bounds":[0,0,1,1]}])"),
        pageWith(R"([{"kind":4,"name":"X","bounds":[0,0,1]}])"),
        pageWith(R"([{"kind":4,"name":"X","bounds":[0,0,-1,1]}])"),
        pageWith(R"([{"kind":4,"name":"X","bounds":[0,0,"1",1]}])"),
        pageWith(R"([{"kind":4,"name":"X","bounds":[0,0,1,1],"locked":"yes"}])"),
        pageWith(R"([{"kind":4,"name":"X","bounds":[0,0,1,1],"children":[]}])"),
        pageWith(R"([{"kind":22,"name":"X","bounds":[0,0,1,1],"children":{}}])"),
        pageWith(R"([{"kind":4,"name":"X","bounds":[0,0,1,1]},{"kind":5,"name":"X","bounds":[0,0,1,1]}])"),
        pageWith(R"([{"kind":4,"name":"X","bounds":[0,0,1,1],"spotlighted":true},)"
                 R"({"kind":5,"name":"Y","bounds":[0,0,1,1],"spotlighted":true}])"),
        pageWith(nested(70)),
        pageWith(R"([{"kind":4,"name":"\u0000X","bounds":[0,0,1,1],"payload":)" "\"\xff\"" "}])"),
    };
    // Taken once before the loop and compared after it, so a partial change left by one of the
    // rows would show.
    const QString before = pageJson();
    for (const QByteArray &json : bad) {
        SCOPED_TRACE(json.left(120).toStdString());
        EXPECT_FALSE(load(json));
        EXPECT_EQ(api.zdraw_api_pasteObjectsJson(page, nullptr, -1, json.constData(),
                                                 static_cast<std::int32_t>(json.size())),
                  -1);
    }
    EXPECT_EQ(api.zdraw_api_pageLoadJson(page, nullptr, 5), 0);
    // The text itself is valid, so the negative length is the sole reason to refuse it.
    const QByteArray fine = pageWith("[]");
    EXPECT_EQ(api.zdraw_api_pageLoadJson(page, fine.constData(), -1), 0);
    EXPECT_EQ(pageJson(), before);
    EXPECT_TRUE(notices.empty());

    // Deep but within bounds is read.
    EXPECT_TRUE(load(pageWith(nested(40))));
}

TEST_F(PageJsonTest, CopiedObjectsPasteWithFreeNamesAsTheNewSelection)
{
    select({group});
    char *copied = nullptr;
    ASSERT_EQ(api.zdraw_api_selectedObjectsToJson(page, &copied), 1);
    // The byte array makes its own copy, so the library's string can be freed before the text is
    // used.
    const QByteArray json(copied);
    zdraw_freeString(copied);
    // Not a page: a page load refuses it.
    EXPECT_FALSE(load(json));

    notices.clear();
    ASSERT_EQ(api.zdraw_api_pasteObjectsJson(page, nullptr, 0, json.constData(), static_cast<std::int32_t>(json.size())),
              1);
    // Index 0 puts the copy at the bottom. The given name "Header" is kept and appears twice,
    // while numbered names move to the next free number: "Tile Layer 1" is taken, so the copy
    // holds "Tile Layer 2".
    EXPECT_EQ(tree(), QStringLiteral("Header(Tile Layer 2(User 2) Label 2) Chart 1 Header(Tile Layer 1(User 1) Label 1)"));
    ASSERT_EQ(notices.size(), 1u);
    // Adding the objects and moving the selection to them arrive as one notice with both bits.
    EXPECT_EQ(notices[0].changes, std::uint32_t(ZDrawChangeObjects | ZDrawChangeSelection));
    void *pasted = zdraw_obtainObjectListObject(page, nullptr, 0);
    EXPECT_NE(pasted, group);
    EXPECT_EQ(zdraw_objectObtainSelected(pasted), 1);
    EXPECT_EQ(zdraw_objectObtainSelected(group), 0);
    EXPECT_EQ(api.zdraw_api_obtainSelectedCount(page), 1);

    // Not into a locked container, nor past its end.
    void *tiles = find(QStringLiteral("Tile Layer 1"));
    EXPECT_EQ(api.zdraw_api_pasteObjectsJson(page, tiles, -1, json.constData(), static_cast<std::int32_t>(json.size())),
              -1);
    // The page has three top-level objects by now, so 9 lies past the end.
    EXPECT_EQ(api.zdraw_api_pasteObjectsJson(page, nullptr, 9, json.constData(), static_cast<std::int32_t>(json.size())),
              -1);
}

} // namespace
