/*
 * Turns the core's menu entries into a QMenu by recursion, one level of sub-menu per level of
 * sub-entries, and sends a chosen entry's handle back to the core.
 */
#include "PanelMenu.h"

#include "CCZelmora.h"
#include "CMControl.h"

namespace {

void AddEntry(QMenu *menu, void *controlService, void *entryHandle)
{
    TCMControlMenuItem item;
    item.FCCHandle = entryHandle;
    TCMAccessBracket bracket(item, TCMAccessBracket::Read);
    const qint32 subCount = qint32(item.SubItemsCount());
    // An entry with sub-entries becomes a pure sub-menu: it gets no action, so its own handle is
    // never executed and its checked state is not shown.
    if (subCount > 0) {
        QMenu *sub = menu->addMenu(item.Description());
        sub->setEnabled(item.Enabled());
        for (qint32 j = 0; j < subCount; ++j)
            AddEntry(sub, controlService, item.GetSubItem(j));
        return;
    }
    QAction *action = menu->addAction(item.Description());
    action->setEnabled(item.Enabled());
    action->setCheckable(item.Checked());
    action->setChecked(item.Checked());
    // The handles are captured by value and used when the entry is chosen, long after the bracket
    // has closed, so they must stay valid while the menu lives.
    QObject::connect(action, &QAction::triggered, menu, [controlService, entryHandle] {
        if (CoreFacade)
            CoreFacade->controlMenuItemExecute(controlService, entryHandle);
    });
}

} // namespace

QMenu *BuildControlPopupMenu(QWidget *owner, void *controlService, qint32 count,
                             const std::function<void *(qint32 index)> &entryOf)
{
    if (count <= 0)
        return nullptr;
    auto *menu = new QMenu(owner);
    for (qint32 i = 0; i < count; ++i)
        AddEntry(menu, controlService, entryOf(i));
    return menu;
}
