// The context menu of the chart view: the core library lists its entries
// (caption, indent, check mark, kind) for the place the user right-clicked;
// the window nests them into a popup menu and runs the chosen one through
// the facade. A colour entry first lets the user pick the colour.
#include "ChartsChartDesign.h"

#include "CCZelmora.h"
#include "CMObject.h"
#include "ColorPickDialog.h"
#include "MeruAbi.h"
#include "RightClickMenuBuilder.h"
#include "VFView.h"
#include "ZDPControls.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

using namespace libkorInterface;

namespace {

// A right-click context of the core library's chart menu.
constexpr std::int32_t ChartMenuContextType = 1;
// Properties of the menu context, its actions and a colour action's colour.
constexpr qint32 ActionTypeProperty = 3;
constexpr qint32 ActionInfoProperty = 4;
constexpr qint32 ColorRProperty = 0;
constexpr qint32 ColorGProperty = 1;
constexpr qint32 ColorBProperty = 2;

} // namespace

void TChartsChartDesignForm::DiagramRightClickMenu(const TVFDiagramRightClickParam &Param)
{
    const TVFDiagramRightClickParam param = Param;
    if (param.clientContextType != ChartMenuContextType)
        return;
    FRightClickMenu->clear();
    if (!param.clientContext)
        return;
    const QList<TRightClickMenuItem> entries = ObtainChartsRightClickMenuItems(param.clientContext);
    BuildNestedRightClickMenu(FRightClickMenu, entries, [this](QAction *item) { RightClickMenuItemClick(item); });
    if (entries.isEmpty())
        return;
    QPoint at(int(param.popupPoint.x), int(param.popupPoint.y));
    at = FVFView ? FVFView->mapToGlobal(at) : QCursor::pos();
    FRightClickMenu->popup(at);
}

void TChartsChartDesignForm::RightClickMenuItemClick(QAction *Item)
{
    void *action = RightClickMenuItemPointer(Item);
    if (!action)
        return;
    TCMObject wrapper;
    wrapper.FCCHandle = action;
    quint32 type = ChartsRightClickMenuActionTypeDefault;
    void *info = nullptr;
    {
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        type = quint32(wrapper.GetIntProp(ActionTypeProperty));
        info = wrapper.GetObjectProp(ActionInfoProperty);
    }
    if (type == ChartsRightClickMenuActionTypeColor) {
        if (!info)
            return;
        TCMObject color;
        color.FCCHandle = info;
        TCMAccessBracket bracket(color, TCMAccessBracket::ReadWrite);
        quint32 value = quint32(color.GetIntProp(ColorRProperty)) + quint32(color.GetIntProp(ColorGProperty)) * 256 +
                        quint32(color.GetIntProp(ColorBProperty)) * 65536;
        // A cancelled picker, or the colour the entry had, changes nothing,
        // so nothing is run.
        if (!PickRightClickMenuColor(value))
            return;
        color.SetIntProp(ColorRProperty, qint32(value & 0xFF));
        color.SetIntProp(ColorGProperty, qint32((value >> 8) & 0xFF));
        color.SetIntProp(ColorBProperty, qint32((value >> 16) & 0xFF));
    }
    if (TCCZelmora *core = CoreFacade)
        core->chartsWorkspaceFormRunRightClickAction(FWorkspaceDesignFormHandle, action);
}

QList<QColor> TChartsChartDesignForm::ColorSeriesValues(quint32 index) const
{
    QList<QColor> colors;
    if (TCCZelmora *core = CoreFacade)
        for (const quint32 value : core->chartsWorkspaceFormObtainColorSeriesValues(FWorkspaceDesignFormHandle, index))
            colors << QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return colors;
}

bool TChartsChartDesignForm::PickRightClickMenuColor(quint32 &Color)
{
    if (FPickColor)
        return FPickColor(Color);
    // The workspace's palettes are offered as the picker's own colours.
    QList<QColor> offered;
    if (TCCZelmora *core = CoreFacade) {
        const quint32 templates = core->chartsWorkspaceFormObtainColorSeriesTemplateCount(FWorkspaceDesignFormHandle);
        for (quint32 t = 0; t < templates; ++t)
            offered << ColorSeriesValues(t);
    }
    QColor picked(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    if (!PickColorWithPalettes(this, picked, offered))
        return false;
    const quint32 value = quint32(picked.red()) | quint32(picked.green()) << 8 | quint32(picked.blue()) << 16;
    if (value == Color)
        return false;
    Color = value;
    return true;
}
