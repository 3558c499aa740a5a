// A dashboard's pages in the workspace document. The charts library keeps
// the pages while a workspace is open; libkor keeps what it tells of them
// in the document, so that saving writes them, undo and redo can give them
// back to the library, and a later session gives them back too.
//
// The library's text of a dashboard's pages is {"current": index, "pages":
// [page, ...]}, each page in the drawing library's page format, where a
// placed chart names its chart by the chart's identifier (its payload is
// {"chartId": identifier}); without "current" the library keeps showing the
// page it shows. In the document each page keeps that page whole as its
// "drawing" member and, beside it, the charts it places (kind "chart", the
// chart's identifier, bounds and z-order), which is what the relations,
// validity and chart list read. Entries of other kinds in a page's objects
// (written by other versions) are not the library's: they stay as they are.
#pragma once

#include "DashboardOperations.h"

#include <cstdint>
#include <string>

namespace korlib::workspace::dashboards {

// The pages of the document's dashboard as the library's text, without
// "current"; empty when the dashboard keeps no page. With objectsOnly the
// pages are made from the charts they list alone (for a drawing the library
// refused).
std::string pagesText(Service &ws, KorObject &dashboard, bool objectsOnly);
// One page of the paper a new page gets, the chart filling it: what a chart
// presented alone shows.
std::string oneChartPagesText(const std::string &chartId);
// The pages to give the library showing page current: pages (a text of
// pagesText) with that page to show, or, for a dashboard without pages, the
// one empty page a new dashboard has.
std::string pagesShowing(const std::string &pages, std::int32_t current);
// The first page in which two texts of pagesText differ (a page only one of
// them has counts); -1 when they hold the same pages.
std::int32_t firstChangedPage(const std::string &before, const std::string &after);
// Takes the library's text of the dashboard's pages into the document as one
// undoable edit of the dashboard; false, recording nothing, for a text that
// cannot be read or that changes nothing.
bool keepPages(Service &ws, KorObject &dashboard, const std::string &text);

} // namespace korlib::workspace::dashboards
