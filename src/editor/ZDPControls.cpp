/*
 * Shows a profiling diagram in a Qt frame and turns right clicks on it into a Qt menu.
 * SetupControl makes the view and hooks its right-click event, which arrives in
 * ZDPDiagramRightClickMenu; that picks a source by client context type, converts the items to
 * common entries and has them nested into the menu. A chosen action carries its item pointer back
 * to the library that supplied it. The profiling entries are function variables that may be
 * unbound, so they are tested before they are called.
 */
#include "ZDPControls.h"

#include "CCZelmora.h"
#include "CMChartsRightClickMenu.h"
#include "CMObject.h"
#include "VFView.h"
#include "ZDPContext.h"
#include "libzdataprofiling.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The profiling library's menus, and the core library's chart menus.
constexpr std::int32_t ZDPMenuContextType = 0;
constexpr std::int32_t ChartsMenuContextType = 1;

QString utf8(const char *text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace

QList<TZDPRightClickMenuItem> ObtainZDPRightClickMenuItems(void *menuContext)
{
    using namespace zdataprofiling;
    QList<TZDPRightClickMenuItem> items;
    if (!menuContext || !zdp_obtainRightClickMenuItemsCount || !zdp_obtainRightClickMenuItemAtIndex ||
        !zdp_obtainRightClickMenuItemInfo)
        return items;
    // A count of zero or less skips the loop and gives an empty list, the same answer as a null
    // context or an unbound entry.
    const std::int64_t count = zdp_obtainRightClickMenuItemsCount(menuContext);
    for (std::int64_t i = 0; i < count; ++i) {
        void *item = zdp_obtainRightClickMenuItemAtIndex(menuContext, i);
        // The outputs are reset for each item, so one the library leaves unfilled shows as an
        // empty, unchecked, disabled entry instead of repeating its predecessor's values.
        const char *identifier = nullptr;
        const char *description = nullptr;
        std::int32_t indent = 0;
        ZBool checked = 0;
        ZBool enabled = 0;
        zdp_obtainRightClickMenuItemInfo(item, &identifier, &description, &indent, &checked, &enabled);
        items << TZDPRightClickMenuItem{item, utf8(identifier), utf8(description), indent, checked != 0, enabled != 0};
    }
    return items;
}

QList<TRightClickMenuItem> ObtainChartsRightClickMenuItems(void *clientContext)
{
    QList<TRightClickMenuItem> entries;
    if (!clientContext)
        return entries;
    TCMChartsRightClickMenuContext context;
    context.FCCHandle = clientContext;
    // Declared after the context wrapper, so it is destroyed first; it stays open over the count
    // and each GetAction call.
    TCMAccessBracket bracket(context, TCMAccessBracket::Read);
    const qint32 count = qint32(context.ActionsCount());
    // One entry wrapper for every entry, a bracket each.
    TCMChartsRightClickMenuAction action;
    for (qint32 i = 0; i < count; ++i) {
        action.FCCHandle = context.GetAction(i);
        if (!action.FCCHandle)
            continue;
        // Lives for one pass of the loop, so it ends before the shared wrapper is pointed at the
        // next action. Enabled is not read here and keeps the default of TRightClickMenuItem.
        TCMAccessBracket actionBracket(action, TCMAccessBracket::Read);
        TRightClickMenuItem entry;
        entry.ItemPtr = action.FCCHandle;
        entry.Description = action.Description();
        entry.Indent = action.Indent();
        entry.Checked = action.Checked();
        entries << entry;
    }
    return entries;
}

TZDPDiagramControl::TZDPDiagramControl(QWidget *AOwner) : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    // Tells Qt not to clear the frame before painting, because the view covers it completely: the
    // layout below has no margins.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FRightClickMenu = new QMenu(this);
}

// The view goes before the base class deletes the remaining children, while the menu and the
// handler its callback uses still exist. Deleting a null view does nothing.
TZDPDiagramControl::~TZDPDiagramControl() { delete FVFView; }

// The view keeps the context of the first call; later calls switch the diagram. A null diagram
// still creates the view but leaves the recorded diagram as it was.
void TZDPDiagramControl::SetupControl(TZDPContext *context, void *diagram)
{
    if (!FVFView) {
        FVFView = new TVFView(nullptr, context);
        FVFView->setParent(this);
        layout()->addWidget(FVFView);
        FVFView->SetAllowFocus(false);
        FVFView->OnRightClickMenu = [this](TVFControl *control, const TVFDiagramRightClickParam &param) {
            ZDPDiagramRightClickMenu(control, param);
        };
        FVFView->ActivateUseCase(0);
        // The library draws light texts in the dark theme, on this background.
        FVFView->ApplyThemeBackground();
        FControlHandle = FVFView->VFControlHandle();
    }
    if (!diagram)
        return;
    if (meru::vf_contextSetActiveDiagram && context)
        meru::vf_contextSetActiveDiagram(context->VFContextHandle(), FControlHandle, diagram);
    FDiagramHandle = diagram;
}

void TZDPDiagramControl::ZDPDiagramRightClickMenu(TVFControl *vfControl, const TVFDiagramRightClickParam &Param)
{
    QWidget *view = vfControl ? static_cast<QWidget *>(vfControl) : static_cast<QWidget *>(this);
    // The click point is relative to the view, while popup() wants screen coordinates.
    const QPoint at = view->mapToGlobal(QPoint(Param.popupPoint.x, Param.popupPoint.y));
    FRightClickMenu->clear();
    if (Param.clientContext && Param.clientContextType == ZDPMenuContextType) {
        QList<TRightClickMenuItem> entries;
        for (const TZDPRightClickMenuItem &item : ObtainZDPRightClickMenuItems(Param.clientContext))
            entries << TRightClickMenuItem{item.ItemPtr, item.Description, item.Indent, item.Checked, item.Enabled};
        BuildNestedRightClickMenu(FRightClickMenu, entries, [this](QAction *item) { ZDPMenuItemClick(item); });
    } else if (Param.clientContext && Param.clientContextType == ChartsMenuContextType) {
        BuildNestedRightClickMenu(FRightClickMenu, ObtainChartsRightClickMenuItems(Param.clientContext),
                                  [this](QAction *item) { ChartsMenuItemClick(item); });
    }
    // popup() returns at once, so the item pointers stored in the actions must stay valid until
    // the user has chosen.
    FRightClickMenu->popup(at);
}

void TZDPDiagramControl::ZDPMenuItemClick(QAction *Sender)
{
    void *item = RightClickMenuItemPointer(Sender);
    if (!item)
        return;
    // Type 0 is reported to the custom handler when the library's entry is unbound.
    const qint32 actionType = zdataprofiling::zdp_obtainRightClickMenuItemActionType
                                  ? zdataprofiling::zdp_obtainRightClickMenuItemActionType(item)
                                  : 0;
    if (OnCustomRightClickMenu && OnCustomRightClickMenu(actionType, item))
        return;
    if (zdataprofiling::zdp_runRightClickMenuItemAction)
        zdataprofiling::zdp_runRightClickMenuItemAction(item);
}

void TZDPDiagramControl::ChartsMenuItemClick(QAction *Sender)
{
    void *action = RightClickMenuItemPointer(Sender);
    if (action && CoreFacade)
        CoreFacade->chartsRunRightClickAction(action);
}
