/*
 * Empties part of a strip from right to left, so deleting a tab leaves the indexes still to be
 * visited unchanged; the strip is read afresh after each close, which can change it.
 */
#include "DockTabClosing.h"

#include "DockableBaseForm.h"
#include "ZelmoraRkSmartTabs.h"

#include <QPointer>

#include <algorithm>

bool CloseDockTabs(TZelmoraRkSmartTabs *AStrip, int AFirst, int ALast, int AKeep)
{
    if (!AStrip)
        return false;
    QPointer<QObject> keep = AKeep >= 0 ? AStrip->TabObject(AKeep) : nullptr;
    for (int i = std::min(ALast, AStrip->TabCount() - 1); i >= std::max(AFirst, 0); --i) {
        // The count is tested again because closing one form may remove further tabs: when only
        // two remain, i = 3 is skipped.
        if (i >= AStrip->TabCount() || (AKeep >= 0 && (i == AKeep || (keep && AStrip->TabObject(i) == keep))))
            continue;
        QPointer<QObject> object = AStrip->TabObject(i);
        if (auto *form = qobject_cast<TDockableBaseForm *>(object.data())) {
            AStrip->SetActiveTab(i);
            if (!form->CloseForm())
                return false;
            // A form that is freed as it closes takes its tab with it.
            if (!object)
                continue;
            const int at = AStrip->IndexOfObject(object);
            if (at >= 0)
                AStrip->DeleteTab(at);
            continue;
        }
        AStrip->DeleteTab(i);
    }
    return true;
}
