// The engine of one builder window and the fan-out of its eight events: the
// engine calls the procedures registered here with the window's host as its
// context, and the host calls the same-named handler of every pane, in the
// order of the pane list. An element-modified event reaches the panes only
// for the layer being edited; a layer change rebuilds the breadcrumb first.
#pragma once

#include "WyseAbi.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class TQBBaseFrame;
class TQBBreadcrumbFrame;
class QWidget;

class TQBEngineEvents : public QObject {
    Q_OBJECT
public:
    // Creates the engine (nil while libwyse is not usable) and registers the
    // event procedures.
    explicit TQBEngineEvents(QObject *owner);
    // Frees the engine before the panes go.
    ~TQBEngineEvents() override;

    void *EngineHandle() const { return FQBEngineHandle; }

    // The panes in fan-out order: diagram, object tree, SQL preview, SELECT,
    // FROM, WHERE, GROUP BY, HAVING, ORDER BY, LIMIT.
    QList<QPointer<TQBBaseFrame>> FQBFrames;
    // The breadcrumb and the strip that holds it; the strip is shown only
    // while there is more than one breadcrumb.
    TQBBreadcrumbFrame *Breadcrumb = nullptr;
    QWidget *PanelNavigation = nullptr;
    // The window's own step before the fan-out of a database-type change.
    std::function<void(qint32)> OnDatabaseTypeChanged;

    void HandleDatabaseTypeChanged(qint32 DatabaseType);
    void HandleCurrentSchemaChanged(const QString &CurrentSchema);
    void HandleIdentifierCandidateChildrenUpdateBegun(void *IdentifierHandle);
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle);
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet, qint32 Layer);
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer);
    void HandleComponentIdentifierUpdated(void *ComponentHandle);
    void HandleComponentFocusChanged(void *ComponentHandle, bool Focused);

    // Rebuilds the breadcrumb: one button per layer from the top level to
    // the one being edited.
    void RebuildBreadcrumb();

private:
    template <class Call> void fanOut(Call call);

    void *FQBEngineHandle = nullptr;
};
