// The charts library's workspace: one per open workspace, made by libkor
// for its form service. Its handle is the libmeru context that holds every
// diagram the workspace draws, so the program's views join it as they join
// any context.
#pragma once

#include "MeruLink.h"
#include "TarnAbi.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarnimpl {

class ChartDiagram;
struct Dashboard;

// Grid and guide settings of the dashboard pages of a workspace. The grid
// is shown and snapped to until told otherwise, as a designer that has no
// stored choice shows it and sends nothing.
struct ViewSettings {
    bool snapToGrid = true;
    bool showGridLine = true;
    bool showAlignmentGuide = false;
    bool showAlignmentEdges = false;
    bool showAlignmentCenter = false;
    bool showAlignmentSize = false;
    bool showAlignmentDistribute = false;
};

struct Workspace {
    void *context = nullptr; // the handle
    meru::Entries vf;        // libmeru as it was when the workspace was made
    TDVKorServices services{};
    void *userData = nullptr;
    TDVWorkspaceCallback callback = nullptr;
    std::int32_t objectListSortBy = dvDashboardObjectListSortByZOrder;
    ViewSettings view;
    // The chart diagrams, by core chart handle.
    std::map<void *, std::unique_ptr<ChartDiagram>> charts;
    // The dashboards, by core dashboard handle.
    std::map<void *, std::unique_ptr<Dashboard>> dashboards;

    Workspace();
    ~Workspace();
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    // Calls the registered callback; nothing without one.
    void raise(std::int32_t eventKind, std::uint64_t data = 0, std::uint64_t extra = 0) const;
    // The workspace's chart theme (TDVChartThemeStyle). libkor keeps it in
    // the document; without libkor the workspace keeps it itself.
    std::int32_t chartTheme() const;
    void setChartTheme(std::int32_t style);
    // Whether charts are drawn dark: the workspace's own theme, or the
    // application's when the workspace keeps the default.
    bool darkCharts() const;
    // The items of a libkor pointer list; empty without the services.
    std::vector<void *> items(void *pointerList) const;
    // Repaints the views of every diagram (after a theme change).
    void invalidateAll() const;
    // Repaints the views of every dashboard page (a chart they show changed).
    void invalidatePages() const;
    // A chart's identifier, which names it in a page's objects and in what
    // is copied, and the chart an identifier names (nil for none). libkor
    // lends them; without libkor the handle itself, in hexadecimal, names a
    // chart whose diagram the workspace made.
    std::string chartIdentifier(void *chart) const;
    void *chartWithIdentifier(const std::string &identifier) const;
    // A chart's name as libkor keeps it; empty without libkor.
    std::string chartName(void *chart) const;

private:
    std::int32_t m_chartTheme = DVChartThemeStyleDefault;
};

// Nil when libmeru is not loaded.
Workspace *createWorkspace(const TDVKorServices *services);
// Frees the workspace, its diagrams and its context; nothing for an unknown
// handle.
void freeWorkspace(void *handle);
Workspace *liveWorkspace(void *handle);

// dv_setThemeStyle: the application's theme.
extern std::int32_t applicationTheme;

// A text handed out, freed with dv_freeString.
char *handOutText(const std::string &text);
void freeText(char *text);

} // namespace tarnimpl
