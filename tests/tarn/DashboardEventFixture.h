// A dashboard whose workspace is lent the services libkor lends: a listener
// that keeps every dashboard event libtarn tells, and chart identifiers of
// the test's own (a chart is any address the test names). Also a libmeru
// view on the first page, for pointer and key input.
#pragma once

#include "DashboardFixture.h"

#include <map>
#include <string>

namespace dashtest {

// A copy of one event that outlives the callback. The page is kept as an address to compare with.
struct Told {
    std::int32_t kind = -1;
    void *page = nullptr;
    std::int32_t action = 0;
    std::int32_t useCase = 0;
    std::int32_t pageIndex = 0;
    bool flag = false;
    std::string json;
    std::string text;
};

// libkor's part, as the services see it.
struct KorStandIn {
    std::vector<Told> told;
    // Filled by the test: the address of a chart and the identifier it goes by. Both lookups below
    // read it.
    std::map<void *, std::string> ids;
    std::uint32_t keyMask = 0; // what the view reports as held
};

// Copies the event while the call lasts. Absent strings become empty ones, so a test cannot tell
// null from "".
inline void dashboardEvent(void *userData, const TDVKorDashboardEvent *event)
{
    Told t;
    t.kind = event->kind;
    t.page = event->page;
    t.action = event->action;
    t.useCase = event->useCase;
    t.pageIndex = event->pageIndex;
    t.flag = event->flag != 0;
    t.json = event->json ? event->json : "";
    t.text = event->text ? event->text : "";
    static_cast<KorStandIn *>(userData)->told.push_back(t);
}

// Gives the identifier's full length, or -1 for an unknown chart. The text is cut to fit and still
// terminated: with size 4, "chart" is written as "cha" and 5 is returned, which shows the caller
// that it was cut.
inline std::int32_t chartIdentifier(void *userData, void *chart, char *buffer, std::int32_t size)
{
    const auto &ids = static_cast<KorStandIn *>(userData)->ids;
    const auto found = ids.find(chart);
    if (found == ids.end())
        return -1;
    const std::string &id = found->second;
    std::snprintf(buffer, std::size_t(size), "%s", id.c_str());
    return std::int32_t(id.size());
}

// The reverse lookup, by searching all entries. If two charts share an identifier, the one first
// in the map's order is found; an unknown one gives null. The identifier must not be null.
inline void *chartWithIdentifier(void *userData, const char *identifier)
{
    for (const auto &[chart, id] : static_cast<KorStandIn *>(userData)->ids)
        if (id == identifier)
            return chart;
    return nullptr;
}

// Answers questions of the view by writing through the address in wParam; other messages are
// ignored.
inline void viewCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t)
{
    if (message == vfMessageGetKeyMask && wParam)
        *reinterpret_cast<std::uint32_t *>(wParam) = static_cast<KorStandIn *>(userData)->keyMask;
    // A fixed size, so that conversions between page and control come out the same on every
    // machine.
    if (message == vfMessageGetControlSize && wParam) {
        auto *size = reinterpret_cast<TVFControlSize *>(wParam);
        size->width = 1920;
        size->height = 1080;
    }
}

class DashboardEventFixture : public DashboardFixture {
protected:
    void SetUp() override
    {
        DashboardFixture::SetUp();
        // The workspace again, with libkor's services.
        call("dv_korWorkspaceFree", workspace);
        // The address of kor goes into the services, so kor has to outlive the workspace; as a
        // member it lasts beyond TearDown.
        workspace = newWorkspace(kor);
        ASSERT_NE(workspace, nullptr);
        // The base class's dashboard came from the workspace just freed, so it has to be obtained
        // again from the new one.
        dashboard = call<void *>("dv_korDashboardObtain", workspace, static_cast<void *>(&coreDashboard));
        ASSERT_NE(dashboard, nullptr);
        view = meru<void *(*)()>("vf_viewCreate")();
        ASSERT_NE(view, nullptr);
        // Registered before the page is switched, so questions the view asks during the switch
        // already get an answer.
        meru<void (*)(void *, void *, TVFObjectCallback)>("vf_controlRegisterCallback")(view, &kor, &viewCallback);
        call("dv_switchPageUpdateControlAndDiagram", dashboard, view, page(0));
        // Events from setting up are dropped; a test starts with an empty list.
        kor.told.clear();
    }
    void TearDown() override
    {
        if (view)
            meru<void (*)(void *)>("vf_viewFree")(view);
        DashboardFixture::TearDown();
    }

    void *newWorkspace(KorStandIn &standIn)
    {
        // Zeroed first, so services not set below are null.
        TDVKorServices services{};
        services.size = sizeof(TDVKorServices);
        services.pointerListCount = &listCount;
        services.pointerListItem = &listItem;
        // Comes back as the first argument of the three callbacks, which cast it to KorStandIn;
        // another type here would break them.
        services.userData = &standIn;
        services.dashboardEvent = &dashboardEvent;
        services.chartIdentifier = &chartIdentifier;
        services.chartWithIdentifier = &chartWithIdentifier;
        return call<void *>("dv_korWorkspaceCreate", static_cast<const TDVKorServices *>(&services));
    }

    std::vector<std::int32_t> toldKinds() const
    {
        std::vector<std::int32_t> kinds;
        for (const Told &t : kor.told)
            kinds.push_back(t.kind);
        return kinds;
    }

    // Input through the view: a pointer event at a point of the page, a key.
    std::int64_t message(std::uint32_t kind, std::uint64_t wParam, std::int64_t lParam)
    {
        return meru<std::int64_t (*)(void *, void *, std::uint32_t, std::uint64_t, std::int64_t)>(
            "vf_controlHandleMessage")(view, nullptr, kind, wParam, lParam);
    }
    // Fractions are cut off toward zero before the conversion: 10.9 becomes 10.
    void pointer(std::uint32_t kind, double x, double y)
    {
        const TVFControlPoint at{{}, std::int32_t(x), std::int32_t(y)};
        TVFControlPoint control{};
        meru<void (*)(void *, const TVFControlPoint *, TVFControlPoint *)>(
            "vf_controlDiagramSpaceToControlSpacePoint")(view, &at, &control);
        message(kind, kind == VFWM_LBUTTONUP ? 0 : VFMK_LBUTTON, vfPackPoint(control.x, control.y));
    }
    // The view learns about held keys by asking viewCallback, so the mask is set before the
    // message. It is cleared afterwards, or later input would still seem to have the keys held.
    void key(std::uint32_t virtualKey, std::uint32_t mask = 0)
    {
        kor.keyMask = mask;
        message(VFWM_KEYDOWN, virtualKey, 0);
        kor.keyMask = 0;
    }

    ZDrawRect boundsOf(void *object)
    {
        ZDrawRect r{};
        zdraw<ZBool (*)(void *, ZDrawRect *)>("zdraw_api_objectObtainBounds")(object, &r);
        return r;
    }
    // Replaces the selection of the given diagram, which need not be the page shown in the view.
    void select(void *diagram, const std::vector<void *> &objects)
    {
        zdraw<void (*)(void *)>("zdraw_unselectAllObjects")(diagram);
        for (void *object : objects) {
            ZBool on = 1;
            zdraw<void (*)(void *, void *, ZBool *)>("zdraw_objectSetSelected")(diagram, object, &on);
        }
    }
    std::int32_t selectedCount(void *diagram)
    {
        return call<std::int32_t>("dv_getNumberOfSelectedDashboardObjectForDiagram", dashboard, diagram);
    }

    KorStandIn kor;
    void *view = nullptr;
};

} // namespace dashtest
