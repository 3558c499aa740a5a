// The base of every query-builder pane: it holds the window's engine handle
// and an instance ID of its own, carries the active flag and declares one
// handler per engine event. The window hands each event to every pane
// (TQBEngineEvents).
#pragma once

#include "WyseAbi.h"

#include <QFrame>

#include <functional>

class TQBBaseFrame : public QFrame {
    Q_OBJECT
public:
    TQBBaseFrame(QWidget *AOwner, void *QBEngineHandle);
    ~TQBBaseFrame() override;

    // Called each time the builder is shown.
    virtual void PrepareShow() = 0;

    virtual void HandleDatabaseTypeChanged(qint32 DatabaseType);
    virtual void HandleCurrentSchemaChanged(const QString &CurrentSchema);
    virtual void HandleIdentifierCandidateChildrenUpdateBegun(void *IdentifierHandle);
    virtual void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle);
    // Sender: the pane or list that made the edit; ElementEnumSet: the
    // changed clauses (qb_elementSetContains).
    virtual void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet);
    // PoppedLayer: the layer left when the editing went up a level, else nil.
    virtual void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer);
    virtual void HandleComponentIdentifierUpdated(void *ComponentHandle);
    virtual void HandleComponentFocusChanged(void *ComponentHandle, bool Focused);

    qint32 InstanceID() const { return FInstanceID; }
    void *QBEngineHandle() const { return FQBEngineHandle; }

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    std::function<void(TQBBaseFrame *)> OnActiveStateChange;

protected:
    qint32 FInstanceID = 0;
    void *FQBEngineHandle = nullptr;
    bool FActive = false;
};
