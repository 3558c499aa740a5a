/*
 * Stores the field order the user picked and mirrors it in three checkable actions. The three
 * handlers differ only in the number they hand to one helper, which opens the settings key before
 * touching an action, so a failed open leaves both the checks and the stored value as they were.
 */
#include "ChartsFieldSortType.h"

#include "CCZelmora.h"
#include "SettingsStore.h"
#include "WorkspaceViewSettings.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>

namespace {

const QString SortTypeValue = QStringLiteral("ChartsFieldSortType");

void check(QAction *action, bool checked)
{
    // A null action is skipped, so a caller may leave out one it does not have.
    if (action)
        action->setChecked(checked);
}

void columnsSortByExecute(quint32 order, QAction *actDefault, QAction *actAsc, QAction *actDesc, void *formHandle)
{
    zplatform::SettingsKey key;
    if (!key.open(zplatform::SettingsRoot::CurrentUser, WorkspaceViewSettingsKey(), true))
        return;
    check(actDefault, order == 0);
    check(actAsc, order == 1);
    check(actDesc, order == 2);
    key.writeDWord(SortTypeValue, order);
    if (ThreadCenter)
        ThreadCenter->StartThread([formHandle] {
            // The facade is looked up when the task runs, not when it is queued, and a null one
            // ends the task quietly.
            if (TCCZelmora *core = CoreFacade)
                core->chartsWorkspaceFormUpdatedFieldSortType(formHandle);
        });
}

} // namespace

quint32 LoadColumnsSortTypeActions(QAction *actDefault, QAction *actAsc, QAction *actDesc)
{
    zplatform::SettingsKey key;
    if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser, WorkspaceViewSettingsKey()))
        return 0;
    const quint32 order = key.readDWord(SortTypeValue).value_or(0);
    check(actDefault, order == 0);
    check(actAsc, order == 1);
    check(actDesc, order == 2);
    return order;
}

void ColumnsSortByDefaultExecute(QAction *actDefault, QAction *actAsc, QAction *actDesc, void *formHandle)
{
    columnsSortByExecute(0, actDefault, actAsc, actDesc, formHandle);
}

void ColumnsSortByAscExecute(QAction *actDefault, QAction *actAsc, QAction *actDesc, void *formHandle)
{
    columnsSortByExecute(1, actDefault, actAsc, actDesc, formHandle);
}

void ColumnsSortByDescExecute(QAction *actDefault, QAction *actAsc, QAction *actDesc, void *formHandle)
{
    columnsSortByExecute(2, actDefault, actAsc, actDesc, formHandle);
}
