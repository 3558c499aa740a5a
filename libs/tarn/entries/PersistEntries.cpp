// libkor's rows that keep a dashboard's pages in the workspace document: the
// pages as one JSON text, and the pages made again from such a text when
// the workspace is read in a later session or an undo changed them.
#include "TarnExports.h"

#include "Dashboard.h"
#include "PageObjects.h"
#include "Workspace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <vector>

using namespace tarnimpl;

namespace {

Dashboard *knownDashboard(void *workspace, void *coreDashboard)
{
    Workspace *w = liveWorkspace(workspace);
    if (!w || !coreDashboard)
        return nullptr;
    const auto found = w->dashboards.find(coreDashboard);
    return found == w->dashboards.end() ? nullptr : found->second.get();
}

} // namespace

extern "C" ZBool dv_korDashboardPagesJson(void *workspace, void *coreDashboard, char **json)
{
    if (json)
        *json = nullptr;
    const Dashboard *d = knownDashboard(workspace, coreDashboard);
    if (!d || !json)
        return 0;
    QJsonArray pages;
    for (const auto &page : d->pages) {
        char *raw = nullptr;
        if (!zdraw_api_pageToJson(page->page(), &raw) || !raw)
            return 0;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(raw));
        zdraw_freeString(raw);
        if (!document.isObject())
            return 0;
        pages.append(document.object());
    }
    QJsonObject root;
    root.insert(QStringLiteral("current"), d->current);
    root.insert(QStringLiteral("pages"), pages);
    *json = handOutText(QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString());
    return 1;
}

extern "C" ZBool dv_korDashboardLoadPages(void *workspace, void *coreDashboard, const char *json)
{
    Dashboard *d = knownDashboard(workspace, coreDashboard);
    if (!d || !json)
        return 0;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    const QJsonObject root = document.object();
    const QJsonValue list = root.value(QStringLiteral("pages"));
    const QJsonValue current = root.value(QStringLiteral("current"));
    if (!list.isArray() || list.toArray().isEmpty() || (!current.isUndefined() && !current.isDouble()))
        return 0;
    // Every page is read into a page of its own first; the dashboard takes
    // them only when all of them could be read.
    d->loading = true;
    std::vector<std::unique_ptr<PageDiagram>> made;
    bool ok = true;
    for (const QJsonValue &value : list.toArray()) {
        auto page = std::make_unique<PageDiagram>(*d);
        const QByteArray text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        if (!value.isObject() || !page->diagram() ||
            !zdraw_api_pageLoadJson(page->page(), text.constData(), std::int32_t(text.size()))) {
            ok = false;
            break;
        }
        made.push_back(std::move(page));
    }
    if (!ok) {
        made.clear();
        d->loading = false;
        return 0;
    }
    // The pages already there take the content of the pages at their place,
    // so that the views and tiles showing them keep their diagrams; pages
    // beyond the old count are added, old pages beyond the new count go.
    const std::size_t kept = std::min(d->pages.size(), made.size());
    for (std::size_t i = 0; i < kept; ++i)
        d->pages[i]->copyFrom(*made[i]);
    for (std::size_t i = kept; i < d->pages.size(); ++i) {
        void *gone = d->pages[i]->diagram();
        std::erase_if(d->previews, [&](const auto &preview) { return preview.second == gone; });
    }
    d->pages.resize(kept);
    for (std::size_t i = kept; i < made.size(); ++i)
        d->pages.push_back(std::move(made[i]));
    made.clear();
    for (const auto &page : d->pages)
        nameChartObjects(d->workspace, page->page());
    // Without a page to show, the page shown stays (or the last one).
    d->current = std::clamp<std::int32_t>(current.isUndefined() ? d->current : current.toInt(0), 0, d->count() - 1);
    if (d->presenting && d->indexOf(d->presentedPage) < 0)
        d->presentedPage = d->currentPage()->diagram();
    d->loading = false;
    for (const auto &page : d->pages)
        page->refresh();
    return 1;
}
