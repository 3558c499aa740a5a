// Printing: a chart or a dashboard page, or every page of a dashboard, on
// the printer or into a PDF file. Each diagram fills the printable area of
// a sheet of its own, keeping its proportions.
#include "TarnExports.h"

#include "ChartDiagram.h"
#include "Dashboard.h"
#include "Workspace.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tarnimpl;

namespace {

// One sheet: its extent in diagram units and how it draws itself there.
struct Sheet {
    QSizeF extent;
    std::function<void(QPainter &)> draw;
};

// A chart's sheet runs as long as the chart does: a table shows every row.
Sheet chartSheet(const ChartDiagram &chart)
{
    const QSizeF extent(ChartDiagram::DefaultWidth, chart.runningHeight());
    return {extent, [&chart, extent](QPainter &painter) { chart.paint(painter, QRectF(QPointF(), extent)); }};
}

Sheet pageSheet(const PageDiagram &page)
{
    return {QSizeF(page.size()), [&page](QPainter &painter) { page.paint(painter, false); }};
}

// The sheets of a diagram of the workspace: a chart or a dashboard page.
std::vector<Sheet> diagramSheets(void *workspace, void *diagram)
{
    const Workspace *w = liveWorkspace(workspace);
    if (!w)
        return {};
    if (const ChartDiagram *chart = liveChartDiagram(diagram); chart && &chart->workspace() == w)
        return {chartSheet(*chart)};
    if (const PageDiagram *page = livePageDiagram(diagram); page && &page->dashboard().workspace == w)
        return {pageSheet(*page)};
    return {};
}

std::vector<Sheet> dashboardSheets(void *workspace, void *dashboard)
{
    const Dashboard *d = liveDashboard(dashboard);
    if (!d || &d->workspace != liveWorkspace(workspace))
        return {};
    std::vector<Sheet> sheets;
    for (const auto &page : d->pages)
        sheets.push_back(pageSheet(*page));
    return sheets;
}

bool print(QPrinter &printer, const std::vector<Sheet> &sheets)
{
    if (sheets.empty())
        return false;
    for (const Sheet &sheet : sheets)
        if (sheet.extent.isEmpty())
            return false;
    // The first sheet's proportions choose the paper's orientation.
    const QSizeF first = sheets.front().extent;
    printer.setPageOrientation(first.width() >= first.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    bool firstSheet = true;
    for (const Sheet &sheet : sheets) {
        if (!firstSheet && !printer.newPage())
            return false;
        firstSheet = false;
        // The painter's origin is the printable area's corner.
        const QRectF area(QPointF(), QSizeF(printer.pageLayout().paintRectPixels(printer.resolution()).size()));
        const double scale = std::min(area.width() / sheet.extent.width(), area.height() / sheet.extent.height());
        painter.save();
        painter.translate(area.left() + (area.width() - sheet.extent.width() * scale) / 2,
                          area.top() + (area.height() - sheet.extent.height() * scale) / 2);
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(QPointF(), sheet.extent));
        sheet.draw(painter);
        painter.restore();
    }
    return painter.end();
}

bool printToPrinter(const std::vector<Sheet> &sheets)
{
    if (sheets.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer on this machine there is nothing to print on.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return false;
    return print(printer, sheets);
}

// Written whole or not at all: into a file beside the target, renamed over
// it once complete.
bool writePdf(const std::vector<Sheet> &sheets, const QString &target)
{
    if (sheets.empty() || target.isEmpty())
        return false;
    const QString part = target + QStringLiteral(".part");
    bool written = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        written = print(printer, sheets);
    }
    if (!written || !QFile::exists(part)) {
        QFile::remove(part);
        return false;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool printToPdf(const std::vector<Sheet> &sheets, const char *path)
{
    if (!path || !*path)
        return false;
    const QString target = QString::fromUtf8(path);
    if (!target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return false;
    return writePdf(sheets, target);
}

// The output kinds of libkor's print requests (TCMChartsPrintType).
enum PrintKind : std::int32_t { KindPrinter = 0, KindPdf, KindPng, KindJpg, KindSvg };

// The sheets one below the other, as one picture.
QSize stackedSize(const std::vector<Sheet> &sheets)
{
    // From nothing: a default QSizeF is -1 by -1, which would take a pixel
    // off the height.
    QSizeF size(0, 0);
    for (const Sheet &sheet : sheets)
        size = QSizeF(std::max(size.width(), sheet.extent.width()), size.height() + sheet.extent.height());
    return size.toSize();
}

void drawStacked(QPainter &painter, const std::vector<Sheet> &sheets)
{
    painter.setRenderHint(QPainter::Antialiasing);
    double top = 0;
    for (const Sheet &sheet : sheets) {
        painter.save();
        painter.translate(0, top);
        painter.setClipRect(QRectF(QPointF(), sheet.extent));
        sheet.draw(painter);
        painter.restore();
        top += sheet.extent.height();
    }
}

// A picture of the sheets, written whole or not at all.
bool writeStacked(const std::vector<Sheet> &sheets, const QString &target, PrintKind kind)
{
    const QSize size = stackedSize(sheets);
    if (sheets.empty() || size.isEmpty() || target.isEmpty())
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool written = false;
    if (kind == KindSvg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(), size));
        QPainter painter;
        if (painter.begin(&generator)) {
            drawStacked(painter, sheets);
            written = painter.end();
        }
    } else {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawStacked(painter, sheets);
        painter.end();
        written = image.save(&file, kind == KindPng ? "PNG" : "JPG");
    }
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

const ChartDiagram *printableChart(Workspace *workspace, void *coreObject)
{
    if (!workspace)
        return nullptr;
    const auto found = workspace->charts.find(coreObject);
    return found != workspace->charts.end() && found->second->hasResult() ? found->second.get() : nullptr;
}

const Dashboard *printableDashboard(Workspace *workspace, void *coreObject)
{
    if (!workspace)
        return nullptr;
    const auto found = workspace->dashboards.find(coreObject);
    if (found == workspace->dashboards.end())
        return nullptr;
    for (const auto &page : found->second->pages) {
        if (page->objectCount() > 0)
            return found->second.get();
    }
    return nullptr;
}

} // namespace

extern "C" ZBool dv_workspacePrint(void *workspace, void *diagram)
{
    return printToPrinter(diagramSheets(workspace, diagram)) ? 1 : 0;
}

extern "C" ZBool dv_workspacePrintDashboard(void *workspace, void *dashboard)
{
    return printToPrinter(dashboardSheets(workspace, dashboard)) ? 1 : 0;
}

extern "C" ZBool dv_workspacePrintPDF(void *workspace, void *diagram, const char *path)
{
    return printToPdf(diagramSheets(workspace, diagram), path) ? 1 : 0;
}

extern "C" ZBool dv_workspacePrintPDFDashboard(void *workspace, void *dashboard, const char *path)
{
    return printToPdf(dashboardSheets(workspace, dashboard), path) ? 1 : 0;
}

extern "C" ZBool dv_korCanPrintObject(void *workspace, void *coreObject)
{
    Workspace *w = liveWorkspace(workspace);
    return printableChart(w, coreObject) || printableDashboard(w, coreObject) ? 1 : 0;
}

extern "C" ZBool dv_korPrintObject(void *workspace, void *coreObject, std::int32_t kind, const char *path)
{
    Workspace *w = liveWorkspace(workspace);
    std::vector<Sheet> sheets;
    const ChartDiagram *chart = printableChart(w, coreObject);
    if (chart)
        sheets.push_back(chartSheet(*chart));
    else if (const Dashboard *dashboard = printableDashboard(w, coreObject))
        sheets = dashboardSheets(workspace, const_cast<Dashboard *>(dashboard));
    if (sheets.empty())
        return 0;
    const QString target = path ? QString::fromUtf8(path) : QString();
    switch (kind) {
    case KindPrinter: {
        // The diagram goes through libmeru's printing: the program's print
        // dialog (printer or PDF file, page range, copies) and progress. A
        // dashboard prints the page it shows.
        const PageDiagram *page = chart ? nullptr : printableDashboard(w, coreObject)->currentPage();
        void *diagram = chart ? chart->diagram() : page ? page->diagram() : nullptr;
        if (w->vf.contextPrint && diagram)
            return w->vf.contextPrint(w->context, diagram);
        return printToPrinter(sheets) ? 1 : 0;
    }
    case KindPdf:
        // A chart's own PDF (and picture, below) is sized to the chart as far
        // as it runs, so that a table shows every row; a dashboard takes a
        // sheet per page.
        if (chart)
            return chart->writePicture(target, QSize(ChartDiagram::DefaultWidth, chart->runningHeight()),
                                       QStringLiteral("pdf"))
                       ? 1
                       : 0;
        return writePdf(sheets, target) ? 1 : 0;
    case KindPng:
    case KindJpg:
    case KindSvg:
        // A picture of a dashboard is the page it shows, as the export
        // commands say; the PDF above takes every page.
        if (!chart)
            if (const PageDiagram *page = printableDashboard(w, coreObject)->currentPage())
                sheets = {pageSheet(*page)};
        if (chart)
            return chart->writePicture(target, QSize(ChartDiagram::DefaultWidth, chart->runningHeight()),
                                       kind == KindPng ? QStringLiteral("png")
                                       : kind == KindJpg ? QStringLiteral("jpg")
                                                         : QStringLiteral("svg"))
                       ? 1
                       : 0;
        return writeStacked(sheets, target, PrintKind(kind)) ? 1 : 0;
    default: return 0;
    }
}
