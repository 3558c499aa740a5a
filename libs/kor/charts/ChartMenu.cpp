/*
 * Builds a chart's right-click menu as a tree of store objects and turns an action of that tree
 * back into an edit of the chart. The chart's state is first read into plain entries, the objects
 * are made from these, and the finished context is held per workspace in one process-wide map.
 * Running an action finds it by address in the held menus, copies its command and arguments out
 * under the locks and edits the chart only after both locks are released. Where both are held, the
 * map's mutex is taken before the store's lock, and new code must keep that order.
 */
#include "ChartMenu.h"

#include "ChartModel.h"
#include "ChartOperations.h"
#include "ChartPalettes.h"
#include "ChartPanel.h"

#include "KorInterface.h"
#include "callbacks/Callbacks.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"
#include "workspace/WorkspaceKinds.h"

#include <map>
#include <mutex>

namespace korlib::charts {

using namespace libkorInterface;
using workspace::ChartProp::ColorTemplate;
using workspace::ChartProp::HideLegend;
using workspace::ChartProp::ValueLabels;

namespace {

// Properties of the context, its actions and a colour action's colour, as
// the program reads them.
enum : std::int32_t { ContextActions = 0 };
enum : std::int32_t {
    ActionDescription = 0,
    ActionIndent = 1,
    ActionChecked = 2,
    ActionType = 3,
    // A bare handle to the colour object; the list in ActionHeldInfo is what keeps that object
    // alive.
    ActionInfo = 4,
    // Ours: the colour object the action holds, and what running it does.
    ActionHeldInfo = 5,
    // Command and argument travel on the action object itself, so running it needs nothing but the
    // object.
    ActionCommand = 6,
    ActionArgument = 7,
};
enum : std::int32_t { ColorR = 0, ColorG = 1, ColorB = 2, ColorA = 3 };

// CommandNone belongs to the captions that only head a group, such as "Color Palette"; running one
// ends in the default case and returns false.
enum Command : std::int32_t {
    CommandNone = 0,
    CommandValueLabels = 1,
    CommandLegend = 2,
    CommandPalette = 3,
    CommandSeriesColor = 4,
};

// Runs at the start of each makeContext, ahead of the first object of these kinds. The three
// colour channels are integers, but ColorA is a double because it holds an opacity, where 1.0 is
// the fallback.
void defineKinds()
{
    using K = PropertyKind;
    kinds::define(ChartsRightClickMenuContext, ObjectKind{{{ContextActions, K::ObjectList}}, {}, {}});
    kinds::define(ChartsRightClickMenuAction, ObjectKind{{{ActionDescription, K::Text},
                                                          {ActionIndent, K::Int32},
                                                          {ActionChecked, K::Bool},
                                                          {ActionType, K::Int32},
                                                          {ActionInfo, K::Handle},
                                                          {ActionHeldInfo, K::ObjectList},
                                                          {ActionCommand, K::Int32},
                                                          {ActionArgument, K::Int32}},
                                                         {},
                                                         {}});
    kinds::define(ChartsRightClickMenuActionColorInfo,
                  ObjectKind{{{ColorR, K::Int32}, {ColorG, K::Int32}, {ColorB, K::Int32}, {ColorA, K::Double}}, {}, {}});
}

// The context is held strongly, so the raw pointers given to the program stay valid between
// showing the menu and the click. The workspace is held weakly, so a menu left behind does not
// keep a closed workspace alive.
struct HeldMenu {
    std::weak_ptr<workspace::WorkspaceService> service;
    std::shared_ptr<KorObject> context;
    void *chart = nullptr;
};

// Keyed by the workspace's address, which gives each workspace at most one current menu. The key
// is only compared, never followed.
struct Menus {
    std::mutex lock;
    std::map<const void *, HeldMenu> held;
};

Menus &menus()
{
    // Made once and never freed, so the map can still be used while other statics are destroyed at
    // exit.
    static auto *const made = new Menus;
    return *made;
}

// One menu line as plain data, so the chart can be read under a shared lock and the store objects
// made later without it. rgb counts only when color is set.
struct Entry {
    std::string caption;
    std::int32_t indent = 0;
    bool checked = false;
    Command command = CommandNone;
    std::int32_t argument = 0;
    bool color = false;
    std::int32_t rgb = 0; // 0xTTRRGGBB (zabi::packSeriesColor)
};

std::vector<Entry> entriesOf(KorObject &chart)
{
    std::vector<Entry> entries;
    std::shared_lock store(ObjectStore::instance().lock());
    entries.push_back({uiText("Show Data Labels"), 0, workspace::boolValue(chart, ValueLabels), CommandValueLabels});
    // The property is stored the other way round: HideLegend false shows "Show Legend" as checked.
    entries.push_back({uiText("Show Legend"), 0, !workspace::boolValue(chart, HideLegend), CommandLegend});
    // A chart whose template is none of the eight palettes leaves all palette entries unchecked.
    const auto current = std::uint32_t(workspace::intValue(chart, ColorTemplate));
    entries.push_back({uiText("Color Palette"), 0});
    for (std::uint32_t t = ChartsColorSeriesTemplatePalette1; t <= ChartsColorSeriesTemplatePalette8; ++t)
        entries.push_back({ChartPanel::paletteCaption(t), 1, t == current, CommandPalette, std::int32_t(t)});
    // Released here because one thread must not lock a shared mutex twice, so chartSeriesColors is
    // called without it.
    store.unlock();
    const std::vector<std::int32_t> colors = chartSeriesColors(chart);
    if (!colors.empty()) {
        entries.push_back({uiText("Series Colors"), 0});
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // Captions count from 1 and arguments from 0: the first colour reads "Series 1" and
            // carries argument 0.
            Entry entry{uiText("Series %d", {std::to_string(i + 1)}), 1, false, CommandSeriesColor, std::int32_t(i)};
            entry.color = true;
            entry.rgb = colors[i];
            entries.push_back(entry);
        }
    }
    return entries;
}

std::shared_ptr<KorObject> makeContext(const std::vector<Entry> &entries)
{
    defineKinds();
    std::shared_ptr<KorObject> context = ObjectStore::create(ChartsRightClickMenuContext, nullptr);
    std::vector<std::shared_ptr<KorObject>> actions;
    for (const Entry &entry : entries) {
        std::shared_ptr<KorObject> action = ObjectStore::create(ChartsRightClickMenuAction, context.get());
        std::shared_ptr<KorObject> info;
        if (entry.color)
            info = ObjectStore::create(ChartsRightClickMenuActionColorInfo, action.get());
        // Taken after both create calls and dropped at the end of each round, so objects are never
        // created while this lock is held.
        std::unique_lock store(ObjectStore::instance().lock());
        workspace::setTextValue(*action, ActionDescription, entry.caption);
        workspace::setIntValue(*action, ActionIndent, entry.indent);
        workspace::setBoolValue(*action, ActionChecked, entry.checked);
        workspace::setIntValue(*action, ActionType,
                               entry.color ? ChartsRightClickMenuActionTypeColor : ChartsRightClickMenuActionTypeDefault);
        workspace::setIntValue(*action, ActionCommand, entry.command);
        workspace::setIntValue(*action, ActionArgument, entry.argument);
        if (info) {
            // Splits the packed colour into bytes: an RGB part of 0xFF8000 gives red 255, green
            // 128 and blue 0. The top byte goes separately into ColorA as an opacity.
            const std::uint32_t rgb = zabi::seriesColorRgb(entry.rgb);
            workspace::setIntValue(*info, ColorR, (rgb >> 16) & 0xFF);
            workspace::setIntValue(*info, ColorG, (rgb >> 8) & 0xFF);
            workspace::setIntValue(*info, ColorB, rgb & 0xFF);
            if (StoredValue *alpha = info->properties().change(ColorA))
                *alpha = opacityOfAlpha(zabi::seriesColorAlpha(entry.rgb));
            if (ObjectElements *held = workspace::listValue(*action, ActionHeldInfo))
                held->push_back(info);
            workspace::setHandleValue(*action, ActionInfo, info.get());
        }
        if (ObjectElements *list = workspace::listValue(*context, ContextActions))
            list->push_back(action);
    }
    return context;
}

// The action of context's menu that action names; nil for anything else.
// The caller holds the store's lock.
const KorObject *actionOf(const KorObject &context, const void *action)
{
    // Compares addresses only and never reads through action, so a pointer to something else is
    // simply not found.
    if (const ObjectElements *actions = workspace::listValue(context, ContextActions))
        for (const std::shared_ptr<KorObject> &item : *actions)
            if (item.get() == action)
                return item.get();
    return nullptr;
}

} // namespace

void *chartRightClickMenu(const std::shared_ptr<workspace::WorkspaceService> &ws, void *chart)
{
    KorObject *object = ws ? chartOf(*ws, chart) : nullptr;
    if (!object)
        return nullptr;
    std::shared_ptr<KorObject> context = makeContext(entriesOf(*object));
    Menus &all = menus();
    std::lock_guard locker(all.lock);
    // Menus of closed workspaces are dropped here, whenever another menu is shown; no other code
    // removes entries from the map.
    for (auto it = all.held.begin(); it != all.held.end();)
        it = it->second.service.expired() ? all.held.erase(it) : std::next(it);
    // Replacing the entry lets go of the workspace's previous context, after which actions of that
    // older menu are no longer found.
    all.held[ws.get()] = HeldMenu{ws, context, chart};
    return context.get();
}

bool runChartRightClickAction(workspace::WorkspaceService &ws, void *action)
{
    void *chart = nullptr;
    Command command = CommandNone;
    std::int32_t argument = 0;
    bool checked = false;
    std::int32_t rgb = 0;
    {
        // The scope ends both locks before the switch below, whose calls change the chart.
        Menus &all = menus();
        std::lock_guard locker(all.lock);
        const auto found = all.held.find(&ws);
        if (found == all.held.end() || !found->second.context)
            return false;
        std::shared_lock store(ObjectStore::instance().lock());
        const KorObject *match = actionOf(*found->second.context, action);
        if (!match)
            return false;
        chart = found->second.chart;
        command = Command(workspace::intValue(*match, ActionCommand));
        argument = std::int32_t(workspace::intValue(*match, ActionArgument));
        // The check mark as it was when the menu was made. A toggle sets the opposite of what the
        // user saw: labels shown as checked are switched off.
        checked = workspace::boolValue(*match, ActionChecked);
        if (const ObjectElements *held = workspace::listValue(*match, ActionHeldInfo); held && !held->empty()) {
            const KorObject &info = *held->front();
            // The picker changes the colour; the series keeps its opacity.
            double opacity = 1.0;
            if (const StoredValue *alpha = info.properties().find(ColorA))
                if (const auto *value = std::get_if<double>(alpha))
                    opacity = *value;
            // Each channel is cut to its low byte, so a value of 300 becomes 44 and cannot spill
            // into the neighbouring channel.
            rgb = zabi::packSeriesColor(std::uint32_t((workspace::intValue(info, ColorR) & 0xFF) << 16 |
                                                      (workspace::intValue(info, ColorG) & 0xFF) << 8 |
                                                      (workspace::intValue(info, ColorB) & 0xFF)),
                                        alphaOfOpacity(opacity));
        }
    }
    switch (command) {
    case CommandValueLabels:
        return setChartValueLabels(ws, chart, !checked);
    case CommandLegend:
        return setChartLegend(ws, chart, !checked);
    case CommandPalette:
        // Choosing the palette already in use makes no edit and reports that nothing changed.
        if (checked)
            return false;
        ops::applyColorTemplate(ws, chart, std::uint32_t(argument));
        return true;
    case CommandSeriesColor:
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        return argument >= 0 && setChartSeriesColor(ws, chart, std::size_t(argument), rgb);
    default:
        return false;
    }
}

bool runRightClickAction(void *action)
{
    // Lives outside the locked scope for two reasons: it keeps the workspace alive during the run,
    // and runChartRightClickAction takes the same non-recursive mutex again. That call also
    // repeats the lookup, so a menu replaced in between yields false.
    std::shared_ptr<workspace::WorkspaceService> owner;
    {
        Menus &all = menus();
        std::lock_guard locker(all.lock);
        std::shared_lock store(ObjectStore::instance().lock());
        for (const auto &[key, held] : all.held)
            if (held.context && actionOf(*held.context, action)) {
                owner = held.service.lock();
                break;
            }
    }
    // A workspace closed since its menu was shown takes its actions along.
    return owner && runChartRightClickAction(*owner, action);
}

} // namespace korlib::charts
