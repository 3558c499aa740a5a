/*
 * Receives the engine's events through plain functions and passes them to the panes of one builder
 * window. The object gives itself to the engine as context; the free functions cast that pointer
 * back, convert C strings and flags to Qt and C++ types, and call the matching Handle method,
 * which reaches the panes through fanOut. The constructor creates the engine and registers the
 * functions, and the destructor frees it. Without a usable library the handle stays null, and the
 * methods that query the engine return early.
 */
#include "QBEngineEvents.h"

#include "CodePage.h"
#include "QBBaseFrame.h"
#include "QBBreadcrumbFrame.h"
#include "libwyseDLL.h"

#include <QWidget>

namespace {

// The context is the this pointer given to qb_createEngine. The cast back from void is valid only
// while exactly this type is handed over there.
TQBEngineEvents *host(void *context) { return static_cast<TQBEngineEvents *>(context); }

void databaseTypeChanged(void *context, std::int32_t databaseType) { host(context)->HandleDatabaseTypeChanged(databaseType); }

void currentSchemaChanged(void *context, const char *schema)
{
    // A null schema arrives at the panes as an empty string.
    host(context)->HandleCurrentSchemaChanged(DecodeFromCodePage(QByteArray(schema ? schema : ""), CodePageUTF8));
}

void childrenUpdateBegun(void *context, void *candidate)
{
    host(context)->HandleIdentifierCandidateChildrenUpdateBegun(candidate);
}

void childrenUpdateEnded(void *context, void *candidate)
{
    host(context)->HandleIdentifierCandidateChildrenUpdateEnded(candidate);
}

void elementModified(void *context, void *sender, void *elementSet, std::int32_t layer)
{
    host(context)->HandleTopLevelQueryComponentElementModified(sender, elementSet, layer);
}

void layerChanged(void *context, void *poppedLayer) { host(context)->HandleTopLevelQueryComponentLayerChanged(poppedLayer); }

void identifierUpdated(void *context, void *component) { host(context)->HandleComponentIdentifierUpdated(component); }

void focusChanged(void *context, void *component, ZBool focused)
{
    host(context)->HandleComponentFocusChanged(component, focused != 0);
}

} // namespace

TQBEngineEvents::TQBEngineEvents(QObject *owner) : QObject(owner)
{
    if (!LibwyseUsable())
        return;
    FQBEngineHandle = wyse::qb_createEngine(this);
    // Registered after creation, as the call needs the handle.
    wyse::qb_setEngineEventCallbacks(FQBEngineHandle, databaseTypeChanged, currentSchemaChanged, childrenUpdateBegun,
                                     childrenUpdateEnded, elementModified, layerChanged, identifierUpdated,
                                     focusChanged);
}

TQBEngineEvents::~TQBEngineEvents()
{
    if (FQBEngineHandle && LibwyseUsable())
        wyse::qb_freeEngine(FQBEngineHandle);
    FQBEngineHandle = nullptr;
}

template <class Call> void TQBEngineEvents::fanOut(Call call)
{
    // A copy: a handler may change the list.
    const QList<QPointer<TQBBaseFrame>> frames = FQBFrames;
    // A pane deleted by an earlier handler in the same round has turned null in the copy and is
    // skipped. A pane added during the round gets its first event with the next one.
    for (const QPointer<TQBBaseFrame> &frame : frames)
        if (frame)
            call(frame.data());
}

void TQBEngineEvents::HandleDatabaseTypeChanged(qint32 DatabaseType)
{
    // Runs before the panes are told, so their handlers already find whatever the window changed
    // in this step.
    if (OnDatabaseTypeChanged)
        OnDatabaseTypeChanged(DatabaseType);
    fanOut([&](TQBBaseFrame *frame) { frame->HandleDatabaseTypeChanged(DatabaseType); });
}

void TQBEngineEvents::HandleCurrentSchemaChanged(const QString &CurrentSchema)
{
    fanOut([&](TQBBaseFrame *frame) { frame->HandleCurrentSchemaChanged(CurrentSchema); });
}

void TQBEngineEvents::HandleIdentifierCandidateChildrenUpdateBegun(void *IdentifierHandle)
{
    fanOut([&](TQBBaseFrame *frame) { frame->HandleIdentifierCandidateChildrenUpdateBegun(IdentifierHandle); });
}

void TQBEngineEvents::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    fanOut([&](TQBBaseFrame *frame) { frame->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle); });
}

// Layer is compared with the engine's current depth, the index of the layer being edited: at depth
// 2 an event for layer 1 is dropped, and so is every event while there is no engine.
void TQBEngineEvents::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet, qint32 Layer)
{
    // Changes of another layer than the one being edited are no pane's business.
    if (!FQBEngineHandle || Layer != wyse::qb_getLayerDepth(FQBEngineHandle))
        return;
    fanOut([&](TQBBaseFrame *frame) { frame->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet); });
}

void TQBEngineEvents::HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer)
{
    // The breadcrumb is read afresh from the engine's current depth and does not depend on
    // PoppedLayer.
    RebuildBreadcrumb();
    fanOut([&](TQBBaseFrame *frame) { frame->HandleTopLevelQueryComponentLayerChanged(PoppedLayer); });
}

void TQBEngineEvents::HandleComponentIdentifierUpdated(void *ComponentHandle)
{
    fanOut([&](TQBBaseFrame *frame) { frame->HandleComponentIdentifierUpdated(ComponentHandle); });
}

void TQBEngineEvents::HandleComponentFocusChanged(void *ComponentHandle, bool Focused)
{
    fanOut([&](TQBBaseFrame *frame) { frame->HandleComponentFocusChanged(ComponentHandle, Focused); });
}

void TQBEngineEvents::RebuildBreadcrumb()
{
    if (!Breadcrumb || !FQBEngineHandle)
        return;
    // The depth is the last layer's index, not a count, hence the inclusive loop: depth 0 gives
    // one breadcrumb and hides the strip, depth 2 gives three and shows it.
    const qint32 depth = wyse::qb_getLayerDepth(FQBEngineHandle);
    Breadcrumb->RemoveAllBreadcrumbs();
    for (qint32 index = 0; index <= depth; ++index) {
        char *name = wyse::qb_getLayerName(FQBEngineHandle, index);
        // A layer without a name still gets a breadcrumb, with empty text, so positions in the
        // breadcrumb stay equal to layer indexes.
        Breadcrumb->AddBreadcrumb(DecodeFromCodePage(QByteArray(name ? name : ""), CodePageUTF8));
        // The engine's string is released here once its text has been decoded into a QString.
        if (name)
            wyse::qb_freeString(name);
    }
    if (PanelNavigation)
        PanelNavigation->setVisible(Breadcrumb->BreadcrumbCount() > 1);
}
