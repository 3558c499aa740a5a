// libzdataprofiling, the column-statistics library: a profiling context is a
// libmeru context whose diagrams draw a column's quality and value
// distribution, with their own right-click menu. It exports the rows of its
// entry list by name. What the user does on a diagram that concerns the
// program (a hint to show, text to copy, a changed layout) goes to the
// context's notify, which libkor turns into its notifications.
#include "ColumnFigures.h"

#include "MeruAbi.h"
#include "ZAbi.h"
#include "ZDataProfilingAbi.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Each row of the included list becomes an exported declaration here; the position is dropped.
#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#define ZSERVICE(result, name, params) ZABI_EXPORT result name params;
#include "ZDataProfilingEntries.inc"
#undef ZSERVICE
#undef ZNAMED

namespace {

// The theme the views take when they are made: 0 light, 2 dark.
std::atomic<std::int32_t> ThemeStyle{0};

struct Rgba {
    int r, g, b;
    double a;
};

// A kind without a case of its own gets opaque black.
Rgba defaultColor(std::int32_t kind)
{
    switch (kind) {
    case ZDPColorValid: return {76, 175, 80, 1.0};
    case ZDPColorBar: return {66, 133, 244, 1.0};
    case ZDPColorEmpty: return {158, 158, 158, 1.0};
    case ZDPColorNull: return {229, 57, 53, 1.0};
    default: return {0, 0, 0, 1.0};
    }
}

// One table for the whole process: a colour set here holds for the diagrams of all contexts.
std::map<std::int32_t, Rgba> &customColors()
{
    static std::map<std::int32_t, Rgba> colors;
    return colors;
}

QColor colorOf(std::int32_t kind)
{
    const auto found = customColors().find(kind);
    const Rgba c = found != customColors().end() ? found->second : defaultColor(kind);
    // Channels are cut to their low eight bits, so 256 becomes 0, while alpha is clamped into 0 to
    // 1.
    QColor color(c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    color.setAlphaF(float(std::clamp(c.a, 0.0, 1.0)));
    return color;
}

// libmeru as the program loaded it.
struct Meru {
    void *(*contextCreate)() = nullptr;
    void (*contextFree)(void *) = nullptr;
    void (*contextAddDiagram)(void *, void *) = nullptr;
    void *(*diagramCreate)(const TVFDiagramClass *, void *) = nullptr;
    void (*diagramFree)(void *) = nullptr;
};

// Fills out only when all five functions were found; on failure it stays as it was, so a caller
// never holds a half-filled table.
bool meruEntries(Meru &out)
{
    // RTLD_NOLOAD finds the library only if it is already in the process and never loads a second
    // one. A successful call still takes a reference.
    void *module = dlopen("libmeru.so", RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return false;
    Meru found;
    found.contextCreate = reinterpret_cast<decltype(found.contextCreate)>(dlsym(module, "vf_contextCreate"));
    found.contextFree = reinterpret_cast<decltype(found.contextFree)>(dlsym(module, "vf_contextFree"));
    found.contextAddDiagram =
        reinterpret_cast<decltype(found.contextAddDiagram)>(dlsym(module, "vf_contextAddDiagram"));
    found.diagramCreate = reinterpret_cast<decltype(found.diagramCreate)>(dlsym(module, "vf_diagramCreate"));
    found.diagramFree = reinterpret_cast<decltype(found.diagramFree)>(dlsym(module, "vf_diagramFree"));
    // Gives back the reference taken above. The function pointers stay good because the program's
    // own load keeps the library in place.
    dlclose(module);
    if (!found.contextCreate || !found.contextFree || !found.contextAddDiagram || !found.diagramCreate ||
        !found.diagramFree)
        return false;
    out = found;
    return true;
}

struct Context;
struct Diagram;

// Owned by the menu of its diagram, so the plain pointer back to that diagram cannot outlive it.
struct MenuItem {
    std::string identifier;
    std::string description;
    std::int32_t indent = 0;
    bool checked = false;
    bool enabled = true;
    std::int32_t action = ZDPActionNone;
    Diagram *diagram = nullptr;
};

struct Menu {
    std::vector<std::unique_ptr<MenuItem>> items;
};

// Passed to libmeru as the owner of a diagram, so its address must not change; the context holds
// it through a unique_ptr for that reason. The handle is null before attach and again after
// dispose.
struct Diagram {
    Context *context = nullptr;
    void *handle = nullptr;
    const TVFDiagramHost *host = nullptr;
    bool quality = true;
    std::string hint; // the hint last told, empty while none shows
    zdp::Figures figures;
    Menu menu;
};

// Holds the switches that its diagrams share, so a choice made in the menu of one diagram changes
// them all.
struct Context {
    void *handle = nullptr; // the libmeru context
    Meru meru;
    void *userData = nullptr;
    TZDPCallback callback = nullptr;
    double zoom = 1.0;
    bool dark = false;
    bool showPercent = true;
    int topCount = 5;
    bool compact = false;
    void *notifyUserData = nullptr;
    TZDPNotify notify = nullptr;
    std::vector<std::unique_ptr<Diagram>> diagrams;
};

// Owns every context, keyed by the libmeru handle that callers hold. The lookups below search it
// instead of casting the pointer they are given.
std::map<void *, std::unique_ptr<Context>> &contexts()
{
    static std::map<void *, std::unique_ptr<Context>> all;
    return all;
}

// A handle that was freed, or was never made here, gives null, and the exported functions then do
// nothing or return an empty result.
Context *liveContext(void *handle)
{
    const auto found = contexts().find(handle);
    return found != contexts().end() ? found->second.get() : nullptr;
}

Diagram *liveDiagram(void *handle)
{
    // Diagrams not attached or already disposed have a null handle, so without this test a null
    // argument would match one of them.
    if (!handle)
        return nullptr;
    for (const auto &[key, context] : contexts())
        for (const auto &diagram : context->diagrams)
            if (diagram->handle == handle)
                return diagram.get();
    return nullptr;
}

// Compares addresses only and never reads through handle, so a stale pointer may be passed in.
Menu *liveMenu(void *handle)
{
    for (const auto &[key, context] : contexts())
        for (const auto &diagram : context->diagrams)
            if (&diagram->menu == handle)
                return &diagram->menu;
    return nullptr;
}

// Items are replaced whenever their menu is rebuilt, so a pointer kept from before a rebuild is
// normally no longer found here.
MenuItem *liveItem(void *handle)
{
    for (const auto &[key, context] : contexts())
        for (const auto &diagram : context->diagrams)
            for (const auto &item : diagram->menu.items)
                if (item.get() == handle)
                    return item.get();
    return nullptr;
}

// ---- the program's defaults

QColor textColor(const Context &c, std::int32_t kind)
{
    TVFColor color;
    const TVFColor fallback = c.dark ? TVFColor{240, 240, 240, 1.0} : TVFColor{0, 0, 0, 1.0};
    // The callback receives the address of this colour as an integer and may overwrite it; if it
    // writes nothing, the fallback for the theme stands.
    color = fallback;
    if (c.callback)
        c.callback(c.userData, zdpMessageObtainDefaults, std::uint64_t(kind), reinterpret_cast<std::int64_t>(&color));
    return QColor(color.R & 0xFF, color.G & 0xFF, color.B & 0xFF);
}

QFont textFont(const Context &c, std::int32_t kind)
{
    // Titles start at 11 points and bold, other text at 9 points and regular; the callback may
    // change any of the fields.
    ZDPFont font{nullptr, kind == ZDPDefaultTitleFont ? 11 : 9, kind == ZDPDefaultTitleFont, 0};
    QFont result;
    if (c.callback)
        c.callback(c.userData, zdpMessageObtainDefaults, std::uint64_t(kind), reinterpret_cast<std::int64_t>(&font));
    // Without a name the font keeps the default family of the application.
    if (font.name && *font.name)
        result.setFamily(QString::fromUtf8(font.name));
    // Qt does not accept a point size of zero or less, so a smaller answer from the callback is
    // raised to 1.
    result.setPointSize(std::max(1, font.size));
    result.setBold(font.bold != 0);
    result.setItalic(font.italic != 0);
    return result;
}

// The text may belong to a temporary, as it does for the copied figures, so a receiver that needs
// it after the call must copy it.
void tell(const Context &c, std::int32_t event, const Diagram *d, const std::string &text, std::int32_t value = 0)
{
    if (c.notify)
        c.notify(c.notifyUserData, event, d ? d->handle : nullptr, text.c_str(), value);
}

// ---- drawing

constexpr int DiagramWidth = 220;
constexpr int RowHeight = 18;
// In units before zoom: the bar covers 22 up to 32, and hintAt tests the same range.
constexpr int BarTop = 22, BarHeight = 10;
constexpr int CompactQualityHeight = 36;
// The line of figures is drawn from 34 to 50, and the rows of top values start here, just under
// it.
constexpr int QualityFiguresBottom = 52;
// The full quality diagram lists this many of the most frequent values.
constexpr int QualityTopRows = 3;
constexpr int DistributionRowsTop = 22;

QString figureText(const Context &c, std::int64_t count, std::int64_t rows)
{
    if (!c.showPercent)
        return QString::number(count);
    // With 1 of 4 rows this gives 25%, with 1 of 3 it gives 33.3%: the decimal shows only when the
    // share is not whole. No rows gives 0% instead of a division by zero.
    const double percent = rows > 0 ? 100.0 * double(count) / double(rows) : 0.0;
    return QString::number(percent, 'f', percent == std::floor(percent) ? 0 : 1) + QLatin1Char('%');
}

// Height, drawing and hints all take their row count from here, so they agree on which rows exist.
// With three distinct values and a topCount of 5 the result is 3.
int distributionRows(const Diagram &d) { return int(std::min<std::size_t>(d.figures.top.size(), d.context->topCount)); }

// The compact layout has no rows, which also keeps hintAt from answering below the bar.
int qualityRows(const Diagram &d)
{
    return d.context->compact ? 0 : int(std::min<std::size_t>(d.figures.top.size(), QualityTopRows));
}

// With five rows a distribution is 26 + 5 * 18 = 116 high; a full quality diagram with three is 52
// + 3 * 18 = 106. Both are before zoom.
int diagramHeight(const Diagram &d)
{
    if (!d.quality)
        return 26 + distributionRows(d) * RowHeight;
    return d.context->compact ? CompactQualityHeight : QualityFiguresBottom + qualityRows(d) * RowHeight;
}

// The most frequent values, one row each from top: the value, a bar and
// its share.
void drawTopRows(const Diagram &d, QPainter &p, double top, int rows)
{
    const Context &c = *d.context;
    const zdp::Figures &f = d.figures;
    const QFont font = textFont(c, ZDPDefaultTextFont);
    p.setFont(font);
    const QFontMetrics metrics(font);
    // The list is sorted by count, so the first entry is the largest and sets the scale of the
    // bars.
    const std::int64_t most = f.top.empty() ? 1 : f.top.front().second;
    for (int i = 0; i < rows; ++i) {
        const auto &[value, count] = f.top[std::size_t(i)];
        const double rowTop = top + i * RowHeight;
        p.setPen(textColor(c, ZDPDefaultTextColor));
        p.drawText(QRectF(6, rowTop, 84, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(QString::fromStdString(value), Qt::ElideRight, 84));
        // Bars are measured against the most frequent value, not the row count. The first is 220 -
        // 150 = 70 wide and ends at 164, left of the share text at 168; a value half as frequent
        // gets 35.
        const double width = (DiagramWidth - 150) * double(count) / double(std::max<std::int64_t>(1, most));
        p.fillRect(QRectF(94, rowTop + 4, width, RowHeight - 8), colorOf(ZDPColorBar));
        p.drawText(QRectF(DiagramWidth - 52, rowTop, 46, RowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   figureText(c, count, f.rows));
    }
}

void drawQuality(const Diagram &d, QPainter &p)
{
    const Context &c = *d.context;
    const zdp::Figures &f = d.figures;
    p.setFont(textFont(c, ZDPDefaultTitleFont));
    p.setPen(textColor(c, ZDPDefaultTitleColor));
    p.drawText(QRectF(6, 2, DiagramWidth - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(f.name));
    const QRectF bar(6, BarTop, DiagramWidth - 12, BarHeight);
    double x = bar.left();
    const std::pair<std::int64_t, std::int32_t> parts[] = {
        {f.valid, ZDPColorValid}, {f.empty, ZDPColorEmpty}, {f.nulls, ZDPColorNull}};
    for (const auto &[count, kind] : parts) {
        // The bar is 208 wide, so 50 of 200 rows take 52. The three counts add up to the row
        // count, and the segments together fill the bar.
        const double width = f.rows > 0 ? bar.width() * double(count) / double(f.rows) : 0.0;
        p.fillRect(QRectF(x, bar.top(), width, bar.height()), colorOf(kind));
        x += width;
    }
    // Without rows the segments above have no width, so the whole bar is painted in the colour for
    // empty.
    if (f.rows == 0)
        p.fillRect(bar, colorOf(ZDPColorEmpty));
    // The compact height of 36 has room for the title and the bar only, so drawing stops here.
    if (c.compact)
        return;
    p.setFont(textFont(c, ZDPDefaultTextFont));
    p.setPen(textColor(c, ZDPDefaultTextColor));
    const QString line = QStringLiteral("Valid %1  Empty %2  Null %3")
                             .arg(figureText(c, f.valid, f.rows), figureText(c, f.empty, f.rows),
                                  figureText(c, f.nulls, f.rows));
    p.drawText(QRectF(6, 34, DiagramWidth - 12, 16), Qt::AlignLeft | Qt::AlignVCenter, line);
    drawTopRows(d, p, QualityFiguresBottom, qualityRows(d));
}

// The title counts all distinct values, even where fewer rows are listed below it.
void drawDistribution(const Diagram &d, QPainter &p)
{
    const Context &c = *d.context;
    const zdp::Figures &f = d.figures;
    p.setFont(textFont(c, ZDPDefaultTitleFont));
    p.setPen(textColor(c, ZDPDefaultTitleColor));
    p.drawText(QRectF(6, 2, DiagramWidth - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 distinct, %2 unique").arg(f.distinct).arg(f.unique));
    drawTopRows(d, p, DistributionRowsTop, distributionRows(d));
}

// ---- hints

std::string shareText(const Context &c, const char *what, std::int64_t count, std::int64_t rows)
{
    // For 30 of 40 rows this reads "Valid: 30 (75%)", or "Valid: 30" when percentages are off.
    QString text = QString::fromUtf8(what) + QStringLiteral(": ") + QString::number(count);
    if (c.showPercent)
        text += QStringLiteral(" (") + figureText(c, count, rows) + QLatin1Char(')');
    return text.toStdString();
}

// What the part of the diagram under point (diagram space, zoomed) tells:
// a bar segment its kind and count, a top-value row its value and count;
// empty elsewhere.
std::string hintAt(const Diagram &d, const TVFControlPoint &point)
{
    const Context &c = *d.context;
    const zdp::Figures &f = d.figures;
    const double zoom = c.zoom > 0 ? c.zoom : 1.0;
    // Undoes the zoom, so the point can be compared with the same constants the drawing uses. At
    // zoom 2 a point at 120 is tested as 60.
    const double x = point.x / zoom, y = point.y / zoom;
    if (x < 6 || x >= DiagramWidth - 6 || y < 0)
        return {};
    const auto rowAt = [&](double top, int rows) -> std::string {
        // With rows starting at 52, a y of 75 gives 23 / 18, rounded down to 1, the second row.
        // Above the first row the index would be negative, so y is tested before the list is read.
        const int i = int(std::floor((y - top) / RowHeight));
        if (y < top || i >= rows)
            return {};
        const auto &[value, count] = f.top[std::size_t(i)];
        return shareText(c, value.c_str(), count, f.rows);
    };
    if (!d.quality)
        return rowAt(DistributionRowsTop, distributionRows(d));
    if (y >= BarTop && y < BarTop + BarHeight) {
        if (f.rows <= 0)
            return {};
        const double width = DiagramWidth - 12;
        double left = 6;
        const std::tuple<const char *, std::int64_t> parts[] = {{"Valid", f.valid}, {"Empty", f.empty}, {"Null", f.nulls}};
        // Walks the segments in the order drawQuality paints them. With 3 valid and 1 empty of 4
        // rows they cover 6 to 162 and 162 to 214; a point at exactly 162 belongs to the second.
        for (const auto &[what, count] : parts) {
            const double right = left + width * double(count) / double(f.rows);
            if (count > 0 && x >= left && x < right)
                return shareText(c, what, count, f.rows);
            left = right;
        }
        return {};
    }
    return rowAt(QualityFiguresBottom, qualityRows(d));
}

// Tells the program only when the hint changes, not at each move. Leaving a part that had a hint
// sends an empty text, which tells that none shows.
void hover(Diagram &d, const TVFControlPoint &point)
{
    std::string hint = hintAt(d, point);
    if (hint == d.hint)
        return;
    d.hint = std::move(hint);
    // Sends the stored copy, because the local one has been moved from.
    tell(*d.context, ZDPNotifyHint, &d, d.hint);
}

void repaintContext(const Context &c)
{
    // The host pointer stays set after dispose while the handle becomes null, so both are tested
    // before the call.
    for (const auto &diagram : c.diagrams)
        if (diagram->host && diagram->host->invalidate && diagram->handle)
            diagram->host->invalidate(diagram->handle);
}

void rebuildMenu(Diagram &d)
{
    const Context &c = *d.context;
    // Destroys the old items, and with them the pointers and texts callers got from the menu. The
    // menu itself keeps its address.
    d.menu.items.clear();
    auto add = [&d](const char *id, const char *text, std::int32_t indent, bool checked, std::int32_t action) {
        auto item = std::make_unique<MenuItem>();
        item->identifier = id;
        item->description = text;
        item->indent = indent;
        item->checked = checked;
        item->action = action;
        item->diagram = &d;
        d.menu.items.push_back(std::move(item));
    };
    // The list is flat and the indent gives the nesting: 0 for the top level, 1 and 2 for the
    // entries beneath the one before. Headings carry ZDPActionNone.
    add("show", "Show", 0, false, ZDPActionNone);
    add("show.percent", "Percentages", 1, c.showPercent, ZDPActionShowPercent);
    add("show.top", "Top Values", 1, false, ZDPActionNone);
    // The check marks come from the context as it is now, so the menu has to be rebuilt after a
    // switch changes.
    add("show.top.5", "5 Values", 2, c.topCount == 5, ZDPActionTopFive);
    add("show.top.10", "10 Values", 2, c.topCount == 10, ZDPActionTopTen);
    add("show.compact", "Compact Layout", 1, c.compact, ZDPActionCompact);
    add("copy", "Copy Figures", 0, false, ZDPActionCopyFigures);
    // The statistics of one column: its host can bring that column into
    // view, shown again when it was hidden. The identifier is its name.
    if (!d.quality)
        add(d.figures.name.c_str(), "Go to Column", 0, false, ZDPActionShowColumn);
}

// Gives plain counts whatever the percentage switch says, then one line for each top value with a
// tab before its count.
QString figuresText(const zdp::Figures &f)
{
    QString text = QStringLiteral("%1\nRows: %2\nValid: %3\nEmpty: %4\nNull: %5\nDistinct: %6\nUnique: %7")
                       .arg(QString::fromStdString(f.name))
                       .arg(f.rows)
                       .arg(f.valid)
                       .arg(f.empty)
                       .arg(f.nulls)
                       .arg(f.distinct)
                       .arg(f.unique);
    for (const auto &[value, count] : f.top)
        text += QStringLiteral("\n%1\t%2").arg(QString::fromStdString(value)).arg(count);
    return text;
}

// ---- the diagram class

Diagram *ownerOf(void *owner) { return static_cast<Diagram *>(owner); }

// One table serves both kinds of diagram; the owner passed to each function tells which Diagram is
// meant. The lambdas capture nothing, which lets them become plain function pointers.
const TVFDiagramClass &diagramClass()
{
    static const TVFDiagramClass cls = [] {
        // Starts zeroed, so the functions not set below stay null.
        TVFDiagramClass c{};
        c.size = sizeof c;
        // Stores the handle that zdp_korProfileColumn reads as soon as diagramCreate returns; a
        // diagram still without one counts as failed there.
        c.attach = [](void *owner, void *diagram, const TVFDiagramHost *host) {
            ownerOf(owner)->handle = diagram;
            ownerOf(owner)->host = host;
        };
        c.getSize = [](void *owner, TVFControlSize *size) {
            const Diagram &d = *ownerOf(owner);
            // Rounded to whole pixels: a height of 116 at zoom 1.5 becomes 174.
            size->width = int(std::lround(DiagramWidth * d.context->zoom));
            size->height = int(std::lround(diagramHeight(d) * d.context->zoom));
        };
        // A move without a button held is hovering; the view's leaving
        // comes as a move far outside.
        c.mouse = [](void *owner, void *, std::int32_t kind, std::int32_t button, const TVFControlPoint *point,
                     std::uint32_t) -> ZBool {
            if (kind == vfMouseMove && button == 0 && point)
                hover(*ownerOf(owner), *point);
            return 0;
        };
        c.draw = [](void *owner, void *painter, const TVFControlRect *, double) {
            const Diagram &d = *ownerOf(owner);
            auto &p = *static_cast<QPainter *>(painter);
            // Saving and restoring keeps the scale from leaking into whatever is painted next with
            // the same painter.
            p.save();
            p.scale(d.context->zoom, d.context->zoom);
            if (d.quality)
                drawQuality(d, p);
            else
                drawDistribution(d, p);
            p.restore();
        };
        c.rightClick = [](void *owner, void *, const TVFControlPoint *, TVFDiagramRightClickParam *param) {
            Diagram &d = *ownerOf(owner);
            // Built afresh at each click, since another diagram of the context may have changed
            // the switches in the meantime.
            rebuildMenu(d);
            param->clientContextType = 0;
            // The address of the menu serves as its handle, which liveMenu recognises for as long
            // as the diagram exists.
            param->clientContext = &d.menu;
        };
        // Only forgets the handle; the Diagram belongs to its context. With the handle null, the
        // functions that free diagrams skip it.
        c.dispose = [](void *owner) { ownerOf(owner)->handle = nullptr; };
        return c;
    }();
    return cls;
}

char *noText() { return nullptr; }

} // namespace

extern "C" void zdp_setThemeStyle(std::int32_t style)
{
    // Any style but 2 counts as light. Contexts made later read the stored value, and those
    // already open are switched below.
    ThemeStyle = style == 2 ? 2 : 0;
    for (const auto &[key, context] : contexts())
        context->dark = ThemeStyle == 2;
}

extern "C" void zdp_setZoomRatio(void *context, double ratio)
{
    // Zero, negative and NaN ratios fail the comparison and leave the zoom as it was.
    if (Context *c = liveContext(context); c && ratio > 0) {
        c->zoom = ratio;
        repaintContext(*c);
    }
}

extern "C" void zdp_setCustomColor(std::int32_t kind, std::int32_t red, std::int32_t green, std::int32_t blue,
                                   double alpha)
{
    // Kept as given; cutting and clamping happen in colorOf, so zdp_obtainColor returns the
    // numbers that were set.
    customColors()[kind] = {red, green, blue, alpha};
    for (const auto &[key, context] : contexts())
        repaintContext(*context);
}

extern "C" void zdp_obtainColor(std::int32_t kind, std::int32_t *red, std::int32_t *green, std::int32_t *blue,
                                double *alpha, ZBool libraryDefault)
{
    Rgba c = defaultColor(kind);
    // A nonzero libraryDefault skips the custom table and answers with the built-in colour. Each
    // out pointer may be null.
    if (!libraryDefault) {
        const auto found = customColors().find(kind);
        if (found != customColors().end())
            c = found->second;
    }
    if (red)
        *red = c.r;
    if (green)
        *green = c.g;
    if (blue)
        *blue = c.b;
    if (alpha)
        *alpha = c.a;
}

extern "C" std::int64_t zdp_obtainRightClickMenuItemsCount(void *menuContext)
{
    const Menu *menu = liveMenu(menuContext);
    return menu ? std::int64_t(menu->items.size()) : 0;
}

extern "C" void *zdp_obtainRightClickMenuItemAtIndex(void *menuContext, std::int64_t index)
{
    Menu *menu = liveMenu(menuContext);
    // An unknown menu and an index out of range both give null. The item returned stays owned by
    // the menu and lasts until the next rebuild.
    if (!menu || index < 0 || index >= std::int64_t(menu->items.size()))
        return nullptr;
    return menu->items[std::size_t(index)].get();
}

extern "C" void zdp_obtainRightClickMenuItemInfo(void *item, const char **identifier, const char **description,
                                                 std::int32_t *indent, ZBool *checked, ZBool *enabled)
{
    // For an unknown item the texts become null and the numbers 0. The texts of a known one point
    // into the item and end with it, so a caller must copy what it keeps.
    const MenuItem *i = liveItem(item);
    if (identifier)
        *identifier = i ? i->identifier.c_str() : noText();
    if (description)
        *description = i ? i->description.c_str() : noText();
    if (indent)
        *indent = i ? i->indent : 0;
    if (checked)
        *checked = i && i->checked;
    if (enabled)
        *enabled = i && i->enabled;
}

extern "C" std::int32_t zdp_obtainRightClickMenuItemActionType(void *item)
{
    const MenuItem *i = liveItem(item);
    return i ? i->action : ZDPActionNone;
}

extern "C" void zdp_runRightClickMenuItemAction(void *item)
{
    MenuItem *i = liveItem(item);
    if (!i || !i->diagram)
        return;
    // Both references lead to objects outside the item, so they outlast the rebuild below, which
    // destroys the item.
    Diagram &d = *i->diagram;
    Context &c = *d.context;
    switch (i->action) {
    case ZDPActionShowPercent: c.showPercent = !c.showPercent; break;
    case ZDPActionTopFive: c.topCount = 5; break;
    case ZDPActionTopTen: c.topCount = 10; break;
    case ZDPActionCompact:
        c.compact = !c.compact;
        // Passes the new state as the value, 1 for compact, so the program can follow a layout
        // changed from the menu.
        tell(c, ZDPNotifyLayout, &d, std::string(), c.compact ? 1 : 0);
        break;
    // Copying changes no switch, so it returns without a rebuild or a repaint.
    case ZDPActionCopyFigures: tell(c, ZDPNotifyPasteboard, &d, figuresText(d.figures).toStdString()); return;
    // Headings and ZDPActionShowColumn change nothing here; a caller can recognise them by the
    // action type.
    default: return;
    }
    // From here on i points to a destroyed item and must not be used.
    rebuildMenu(d);
    repaintContext(c);
}

// The callback is asked for fonts and text colours during drawing; a null one leaves the library's
// own defaults.
extern "C" void zdp_contextRegisterZDPCallback(void *context, void *userData, TZDPCallback callback)
{
    if (Context *c = liveContext(context)) {
        c->userData = userData;
        c->callback = callback;
    }
}

extern "C" void *zdp_korCreateContext()
{
    Meru meru;
    // Null comes back when libmeru is not loaded or lacks one of the functions, and nothing has
    // been registered by then.
    if (!meruEntries(meru))
        return nullptr;
    void *handle = meru.contextCreate();
    if (!handle)
        return nullptr;
    auto context = std::make_unique<Context>();
    context->handle = handle;
    context->meru = meru;
    context->dark = ThemeStyle == 2;
    // The libmeru handle is both the key and what the caller receives, so the same pointer works
    // with either library.
    contexts()[handle] = std::move(context);
    return handle;
}

extern "C" void zdp_korFreeContext(void *context)
{
    const auto found = contexts().find(context);
    if (found == contexts().end())
        return;
    // Taken out of the registry first, so lookups made while libmeru frees things no longer find
    // the context. The local pointer keeps each Diagram alive for dispose to write to.
    std::unique_ptr<Context> c = std::move(found->second);
    contexts().erase(found);
    for (const auto &diagram : c->diagrams)
        if (diagram->handle)
            c->meru.diagramFree(diagram->handle);
    // The libmeru context goes last, after the diagrams that were added to it.
    c->meru.contextFree(c->handle);
}

// The diagrams of a profile that changed go; the context stays, with what
// its windows set on it (their zoom, their callback), so that a window keeps
// drawing the new diagrams through the context it was handed.
extern "C" void zdp_korFreeDiagrams(void *context)
{
    Context *c = liveContext(context);
    if (!c)
        return;
    // The list is moved aside before anything is freed, so the lookups no longer see these
    // diagrams, yet their objects live until the end of the function.
    std::vector<std::unique_ptr<Diagram>> gone = std::move(c->diagrams);
    c->diagrams.clear();
    for (const auto &diagram : gone)
        if (diagram->handle)
            c->meru.diagramFree(diagram->handle);
}

extern "C" ZBool zdp_korProfileColumn(void *context, const char *name, std::int64_t rowCount,
                                      const char *const *values, void **qualityDiagram, void **distributionDiagram)
{
    Context *c = liveContext(context);
    if (!c || rowCount < 0 || (rowCount > 0 && !values))
        return 0;
    std::vector<std::optional<std::string>> column;
    column.reserve(std::size_t(rowCount));
    // A null pointer in values stands for NULL, while an empty string is counted as empty.
    for (std::int64_t i = 0; i < rowCount; ++i)
        column.push_back(values[i] ? std::optional<std::string>(values[i]) : std::nullopt);
    const zdp::Figures figures = zdp::computeFigures(name ? name : "", column);
    void *made[2] = {nullptr, nullptr};
    // The first pass makes the quality diagram, the second the distribution. Each gets its own
    // copy of the same figures.
    for (int kind = 0; kind < 2; ++kind) {
        auto diagram = std::make_unique<Diagram>();
        diagram->context = c;
        diagram->quality = kind == 0;
        diagram->figures = figures;
        Diagram *owner = diagram.get();
        // The context takes ownership before libmeru is called, because attach and later calls
        // reach the Diagram through the plain owner pointer.
        c->diagrams.push_back(std::move(diagram));
        if (!c->meru.diagramCreate(&diagramClass(), owner) || !owner->handle)
            return 0;
        c->meru.contextAddDiagram(c->handle, owner->handle);
        made[kind] = owner->handle;
    }
    // The out pointers are written only once both diagrams exist, so a failure leaves them
    // untouched.
    if (qualityDiagram)
        *qualityDiagram = made[0];
    if (distributionDiagram)
        *distributionDiagram = made[1];
    return 1;
}

extern "C" void zdp_korSetNotify(void *context, void *userData, TZDPNotify notify)
{
    // Replaces any earlier receiver; a null notify stops the notifications.
    if (Context *c = liveContext(context)) {
        c->notifyUserData = userData;
        c->notify = notify;
    }
}

extern "C" void zdp_korSetCompact(void *context, ZBool compact)
{
    // Repaints only on a real change and sends no ZDPNotifyLayout, unlike the menu action, since
    // here the change comes from the caller.
    if (Context *c = liveContext(context); c && c->compact != (compact != 0)) {
        c->compact = compact != 0;
        repaintContext(*c);
    }
}

extern "C" ZBool zdp_korColumnFigures(void *diagram, ZDPColumnFigures *figures)
{
    const Diagram *d = liveDiagram(diagram);
    if (!d || !figures)
        return 0;
    const zdp::Figures &f = d->figures;
    *figures = ZDPColumnFigures{};
    figures->rows = f.rows;
    figures->valid = f.valid;
    figures->empty = f.empty;
    figures->nulls = f.nulls;
    figures->distinct = f.distinct;
    figures->unique = f.unique;
    // At most Figures::TopLimit, which is 10, so both arrays of the caller's struct need room for
    // that many.
    figures->topCount = std::int32_t(f.top.size());
    for (std::size_t i = 0; i < f.top.size(); ++i) {
        // Points into the diagram's own strings, which last until its context or its diagrams are
        // freed.
        figures->topValues[i] = f.top[i].first.c_str();
        figures->topCounts[i] = f.top[i].second;
    }
    return 1;
}
