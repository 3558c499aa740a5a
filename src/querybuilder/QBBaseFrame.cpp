/*
 * Ties a pane's instance ID to the object's lifetime: taken from the engine library on
 * construction, given back on destruction. The event handlers do nothing here, so a pane overrides
 * just those it reacts to.
 */
#include "QBBaseFrame.h"

#include "libwyseDLL.h"

TQBBaseFrame::TQBBaseFrame(QWidget *AOwner, void *QBEngineHandle)
    : QFrame(AOwner), FQBEngineHandle(QBEngineHandle)
{
    if (LibwyseUsable())
        FInstanceID = wyse::qb_createInstanceID();
}

TQBBaseFrame::~TQBBaseFrame()
{
    // An ID of 0 means none was taken, so there is nothing to give back.
    if (LibwyseUsable() && FInstanceID != 0)
        wyse::qb_releaseInstanceID(FInstanceID);
}

void TQBBaseFrame::HandleDatabaseTypeChanged(qint32) {}
void TQBBaseFrame::HandleCurrentSchemaChanged(const QString &) {}
void TQBBaseFrame::HandleIdentifierCandidateChildrenUpdateBegun(void *) {}
void TQBBaseFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *) {}
void TQBBaseFrame::HandleTopLevelQueryComponentElementModified(void *, void *) {}
void TQBBaseFrame::HandleTopLevelQueryComponentLayerChanged(void *) {}
void TQBBaseFrame::HandleComponentIdentifierUpdated(void *) {}
void TQBBaseFrame::HandleComponentFocusChanged(void *, bool) {}

void TQBBaseFrame::SetActive(bool Value)
{
    const bool changed = Value != FActive;
    // Stored before the callback runs, so a listener that reads Active() sees the new state;
    // setting the same value again notifies nobody.
    FActive = Value;
    if (changed && OnActiveStateChange)
        OnActiveStateChange(this);
}
