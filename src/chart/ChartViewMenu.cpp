// The context menu of the chart view: the core library lists its entries
// (caption, indent, check mark, kind) for the place the user right-clicked;
// the window nests them into a popup menu and runs the chosen one through
// the facade. A colour entry first lets the user pick the colour.
#include "ChartsChartDesign.h"

#include "CCZelmora.h"
#include "CMChartsRightClickMenu.h"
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
    TCMChartsRightClickMenuAction wrapper;
    wrapper.FCCHandle = action;
    TCMChartsRightClickMenuActionType type = ChartsRightClickMenuActionTypeDefault;
    void *info = nullptr;
    {
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        type = wrapper.ActionType();
        info = wrapper.Info();
    }
    if (type == ChartsRightClickMenuActionTypeColor && info) {
        TCMChartsRightClickMenuActionColorInfo color;
        color.FCCHandle = info;
        TCMAccessBracket bracket(color, TCMAccessBracket::ReadWrite);
        quint32 value = quint32(color.Red()) + quint32(color.Green()) * 256 + quint32(color.Blue()) * 65536;
        // A cancelled picker, or the colour the entry had, leaves the entry's
        // colour as it is; the action runs with it all the same.
        if (PickRightClickMenuColor(value)) {
            color.setRed(qint32(value & 0xFF));
            color.setGreen(qint32((value >> 8) & 0xFF));
            color.setBlue(qint32((value >> 16) & 0xFF));
        }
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
    // The workspace's palettes, one row of the picker each.
    QList<QList<QColor>> offered;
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
