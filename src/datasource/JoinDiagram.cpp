/*
 * Shows a data source's join diagram inside a pane and turns what the user does on it into calls
 * on the join tree. Prepare finds a diagram context and a diagram, passes the handles to the join
 * tree, then creates the view and makes the diagram active in it. From then on right clicks, drops
 * and the live/archive buttons go to the join tree, which calls back through InvalidateDiagram to
 * repaint the view. The mode strip floats above the layout, so the pane positions it by hand.
 */
#include "JoinDiagram.h"

#include "CCZelmora.h"
#include "ChartsDesignerServices.h"
#include "DarkTheme.h"
#include "JoinTree.h"
#include "VFView.h"
#include "libmeru.h"
#include "Localization.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A context made elsewhere (the charts library's workspace), shown here;
// never freed here.
class TAdoptedDiagramContext : public TVFContext {
public:
    TAdoptedDiagramContext(QObject *owner, void *handle) : TVFContext(owner, handle) {}
};

} // namespace

// ---- Mode strip -----------------------------------------------------------------------------------------

TDataSourceModeStrip::TDataSourceModeStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FModeStatusPanel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(8);
    FLive = new QRadioButton(Localization::rsChartsLive, this);
    FLive->setObjectName(QStringLiteral("rbLive"));
    FArchive = new QRadioButton(Localization::rsChartsArchive, this);
    FArchive->setObjectName(QStringLiteral("rbArchive"));
    FLive->setChecked(true);
    layout->addWidget(FLive);
    layout->addWidget(FArchive);
    // Only a click by the user changes the mode.
    connect(FLive, &QRadioButton::clicked, this, [this] {
        if (OnSetLive)
            OnSetLive();
    });
    connect(FArchive, &QRadioButton::clicked, this, [this] {
        if (OnSetArchive)
            OnSetArchive();
    });
}

// The two radio buttons share a parent and are auto-exclusive, so checking one unchecks the other.
void TDataSourceModeStrip::UpdateLiveArchiveStatus(bool live)
{
    (live ? FLive : FArchive)->setChecked(true);
}

void TDataSourceModeStrip::UpdatePendingApplyStatus(bool pending)
{
    FLive->setEnabled(!pending);
    FArchive->setEnabled(!pending);
}

// ---- Pane -----------------------------------------------------------------------------------------------

TJoinDiagramPane::TJoinDiagramPane(QWidget *parent, TDataSourceJoinTree *joinTree)
    : QWidget(parent), FJoinTree(joinTree)
{
    setObjectName(QStringLiteral("JoinDiagramPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The strip is a child of the pane but is not added to the layout; PlaceModeStrip gives it its
    // position.
    FModeStatusPanel = new TDataSourceModeStrip(this);
    FModeStatusPanel->OnSetLive = [this] {
        if (FJoinTree)
            FJoinTree->SetLive();
    };
    FModeStatusPanel->OnSetArchive = [this] {
        if (FJoinTree)
            FJoinTree->SetArchive();
    };
    setAcceptDrops(true);
    // The pane filters its own events too, so a drop that lands on the pane itself takes the same
    // path as one on the view.
    installEventFilter(this);
}

TJoinDiagramPane::~TJoinDiagramPane()
{
    // The view leaves its context before an adopted context wrapper goes.
    delete FVFView;
    FVFView = nullptr;
}

void TJoinDiagramPane::Prepare(void *context, void *diagram, void *workspaceDesignFormHandle, void *dataSourceHandle)
{
    TCCZelmora *facade = CoreFacade;
    // A live wrapper is used as it is. Any other non-null value is taken as a bare handle and
    // wrapped, and null asks the core library for the workspace's context.
    if (TVFContext::IsLive(context)) {
        FContext = static_cast<TVFContext *>(context);
    } else {
        void *handle = context;
        if (!handle && facade)
            handle = facade->chartsWorkspaceObtainDVContext(workspaceDesignFormHandle);
        if (handle) {
            FOwnContext = new TAdoptedDiagramContext(this, handle);
            FContext = FOwnContext;
        }
    }
    if (!diagram && facade)
        diagram = facade->chartsWorkspaceFormObtainDiagram(workspaceDesignFormHandle, dataSourceHandle);
    FDiagram = diagram;
    // The handles are passed on before the view is checked, so the join tree has them even when no
    // view can be made.
    if (FJoinTree) {
        FJoinTree->SetHandles(workspaceDesignFormHandle, dataSourceHandle, diagram);
        FJoinTree->InvalidateDiagram = [this] {
            if (FVFView)
                FVFView->update();
        };
    }
    // A second call updates the handles and the diagram but keeps the existing view. Without a
    // context handle there is nothing to draw in, so the pane stays without a view.
    if (!FContext || !FContext->VFContextHandle() || FVFView)
        return;
    FVFView = new TVFView(this, FContext);
    FVFView->setObjectName(QStringLiteral("FVFView"));
    FVFView->OnVFCursorToCursor = DVCursorToCursor;
    FVFView->setAcceptDrops(true);
    // Drag events go to the widget under the pointer, which is the view once it fills the pane, so
    // its events must pass through eventFilter as well.
    FVFView->installEventFilter(this);
    layout()->addWidget(FVFView);
    FVFView->ApplyThemeBackground();
    FVFView->show();
    // The library function is a pointer that may be unset, so it is tested before the call.
    if (diagram && meru::vf_contextSetActiveDiagram)
        meru::vf_contextSetActiveDiagram(FContext->VFContextHandle(), FVFView->VFControlHandle(), diagram);
    FVFView->OnRightClickMenu = [this](TVFControl *control, const TVFDiagramRightClickParam &param) {
        if (FJoinTree)
            FJoinTree->OnRightClickMenu(control, param.clientContext,
                                        QPoint(param.popupPoint.x, param.popupPoint.y));
    };
    FModeStatusPanel->raise();
    PlaceModeStrip();
}

bool TJoinDiagramPane::DropSourceObjects(const QMimeData *data)
{
    if (!FJoinTree)
        return false;
    // The query item opens a new query editor on its holder.
    if (const TSourceTreeNode *query = SourceQueryItemFromMimeData(data)) {
        const TVTItemNodeObjectEx item = query->Data;
        FJoinTree->AddTreeItemToDiagram(&item);
        return true;
    }
    // An empty list means the data carries no source objects, and the caller then ignores the
    // drop.
    const QList<void *> objects = SourceObjectsFromMimeData(data);
    if (objects.isEmpty())
        return false;
    FJoinTree->AddObjectsToDiagram(objects);
    return true;
}

bool TJoinDiagramPane::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this one cast is valid for both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // An unset callback counts as no open editor. While an editor is open the drag is refused.
        const bool editorOpen = FJoinTree && FJoinTree->IsEmbeddedEditorOpen && FJoinTree->IsEmbeddedEditorOpen();
        const QMimeData *data = drag->mimeData();
        if (!editorOpen && (SourceQueryItemFromMimeData(data) || !SourceObjectsFromMimeData(data).isEmpty()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true stops the event here, so the view does not handle the drag itself.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (DropSourceObjects(drop->mimeData()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TJoinDiagramPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceModeStrip();
}

void TJoinDiagramPane::PlaceModeStrip()
{
    // The size must be settled first, because the position below is worked out from the strip's
    // width.
    FModeStatusPanel->adjustSize();
    // Keeps 8 pixels free at the right: a pane 600 wide with a strip of 150 gives x = 442. In a
    // pane 100 wide the result would be -58, so it is held at 0.
    FModeStatusPanel->move(qMax(0, width() - FModeStatusPanel->width() - 8), 6);
    // The view is created after the strip and would otherwise be stacked above it.
    FModeStatusPanel->raise();
}
