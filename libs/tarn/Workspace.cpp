#include "Workspace.h"

#include "ChartDiagram.h"
#include "Dashboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace tarnimpl {

std::int32_t applicationTheme = DVChartThemeStyleDefault;

namespace {

std::map<void *, std::unique_ptr<Workspace>> &workspaces()
{
    // Never destroyed: a workspace libkor still holds when the process
    // ends is not taken apart after the registries it would leave.
    static auto *const all = new std::map<void *, std::unique_ptr<Workspace>>;
    return *all;
}

// The registries of this file (the workspaces, the texts handed out) are
// read and changed from libkor's data thread as well as from the main
// thread (libkor used without a program hands a fetched result to its chart
// at once): one lock guards them. What a
// registered workspace holds is not guarded; libkor keeps a workspace it
// works on from being freed.
std::mutex &registryLock()
{
    static auto *const lock = new std::mutex;
    return *lock;
}

std::set<char *> &handedOut()
{
    static auto *const texts = new std::set<char *>;
    return *texts;
}

} // namespace

Workspace::Workspace() = default;
Workspace::~Workspace() = default;

void Workspace::raise(std::int32_t eventKind, std::uint64_t data, std::uint64_t extra) const
{
    if (callback)
        callback(userData, eventKind, data, extra);
}

std::int32_t Workspace::chartTheme() const
{
    return services.chartTheme ? services.chartTheme(services.userData) : m_chartTheme;
}

void Workspace::setChartTheme(std::int32_t style)
{
    if (services.setChartTheme)
        services.setChartTheme(services.userData, style);
    else
        m_chartTheme = style;
}

bool Workspace::darkCharts() const
{
    const std::int32_t theme = chartTheme();
    if (theme == DVChartThemeStyleDark)
        return true;
    if (theme == DVChartThemeStyleLight)
        return false;
    return applicationTheme == DVChartThemeStyleDark;
}

std::vector<void *> Workspace::items(void *pointerList) const
{
    std::vector<void *> result;
    if (!pointerList || !services.pointerListCount || !services.pointerListItem)
        return result;
    const std::int32_t count = services.pointerListCount(pointerList);
    for (std::int32_t i = 0; i < count; ++i)
        result.push_back(services.pointerListItem(pointerList, i));
    return result;
}

void Workspace::invalidateAll() const
{
    for (const auto &[chart, diagram] : charts)
        diagram->refresh();
    invalidatePages();
}

void Workspace::invalidatePages() const
{
    for (const auto &[core, dashboard] : dashboards)
        for (const auto &page : dashboard->pages)
            page->refresh();
}

namespace {

// A text that libkor writes into a buffer, answering its full length (-1
// for none).
std::string libkorText(std::int32_t (*write)(void *, void *, char *, std::int32_t), void *userData, void *chart)
{
    char buffer[128];
    const std::int32_t length = write(userData, chart, buffer, sizeof buffer);
    if (length < 0)
        return {};
    if (std::size_t(length) < sizeof buffer)
        return std::string(buffer, std::size_t(length));
    std::string text(std::size_t(length) + 1, '\0');
    write(userData, chart, text.data(), length + 1);
    text.resize(std::size_t(length));
    return text;
}

} // namespace

std::string Workspace::chartIdentifier(void *chart) const
{
    if (!chart)
        return {};
    if (services.chartIdentifier)
        return libkorText(services.chartIdentifier, services.userData, chart);
    char buffer[2 * sizeof(void *) + 1];
    std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(chart)));
    return buffer;
}

std::string Workspace::chartName(void *chart) const
{
    return chart && services.chartName ? libkorText(services.chartName, services.userData, chart) : std::string();
}

void *Workspace::chartWithIdentifier(const std::string &identifier) const
{
    if (identifier.empty())
        return nullptr;
    if (services.chartWithIdentifier)
        return services.chartWithIdentifier(services.userData, identifier.c_str());
    // Only a chart this workspace knows: the text may come from the clipboard.
    for (const auto &[chart, diagram] : charts)
        if (chartIdentifier(chart) == identifier)
            return chart;
    return nullptr;
}

Workspace *createWorkspace(const TDVKorServices *services)
{
    auto workspace = std::make_unique<Workspace>();
    if (!meru::entries(workspace->vf))
        return nullptr;
    workspace->context = workspace->vf.contextCreate();
    if (!workspace->context)
        return nullptr;
    // A record from an older caller may be shorter: take what it has.
    if (services && services->size >= sizeof(std::uint32_t))
        std::memcpy(&workspace->services, services,
                    std::min<std::size_t>(services->size, sizeof(TDVKorServices)));
    workspace->services.size = sizeof(TDVKorServices);
    installChangeSink();
    Workspace *made = workspace.get();
    const std::lock_guard guard(registryLock());
    workspaces()[made->context] = std::move(workspace);
    return made;
}

void freeWorkspace(void *handle)
{
    std::unique_ptr<Workspace> workspace;
    {
        const std::lock_guard guard(registryLock());
        auto found = workspaces().find(handle);
        if (found == workspaces().end())
            return;
        workspace = std::move(found->second);
        workspaces().erase(found);
    }
    // The diagrams leave the context before it goes.
    workspace->dashboards.clear();
    workspace->charts.clear();
    workspace->vf.contextFree(workspace->context);
}

Workspace *liveWorkspace(void *handle)
{
    if (!handle)
        return nullptr;
    const std::lock_guard guard(registryLock());
    const auto found = workspaces().find(handle);
    return found == workspaces().end() ? nullptr : found->second.get();
}

char *handOutText(const std::string &text)
{
    char *copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    const std::lock_guard guard(registryLock());
    handedOut().insert(copy);
    return copy;
}

void freeText(char *text)
{
    // Only what this library handed out, and only once.
    if (!text)
        return;
    {
        const std::lock_guard guard(registryLock());
        if (!handedOut().erase(text))
            return;
    }
    delete[] text;
}

} // namespace tarnimpl
