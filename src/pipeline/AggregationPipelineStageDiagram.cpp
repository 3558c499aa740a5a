/*
 * Draws a pipeline as a row of boxes (source, stages, output, options) and turns mouse and key
 * input into calls to the core library. It keeps no list of stages: layout, painting and hit
 * testing read the pipeline afresh through WithPipeline. One number names a box, either a stage
 * index from 0 or a negative code. NodeRect places the boxes, and painting and HitTest share it
 * with PlusRect and PreviewRect, so what is drawn and what is hit agree. A press on a stage starts
 * a drag in FDragFrom, which the release ends, moving the stage if it was dropped on another.
 */
#include "AggregationPipelineStageDiagram.h"
#include "AggregationPipelineObjects.h"

#include "CCZelmora.h"
#include "Localization.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int NodeWidth = 150;
constexpr int NodeHeight = 58;
constexpr int Gap = 44;
constexpr int Margin = 16;
constexpr int PlusSize = 18;
constexpr int PreviewSize = 18;
// Negative and different from the codes below, so it matches no box and fails the tests for a
// stage index (>= 0).
constexpr qint32 NoSelection = -65536;
// These codes also go to the core library as they are, when a fixed box is selected or the
// output's preview is clicked.
constexpr qint32 DiagramSource = -1;
constexpr qint32 DiagramOutput = -2;
constexpr qint32 DiagramOptions = -3;
// A new stage starts as an empty filter: it passes every document.
constexpr const char *NewStageOp = "$match";
constexpr const char *NewStageBody = "{}";

} // namespace

TAggregationPipelineStageDiagram::TAggregationPipelineStageDiagram(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and neither hovering nor the
    // cursor would follow the mouse.
    setMouseTracking(true);
    // Takes the focus by click or Tab; the Delete key reaches keyPressEvent only with it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(NodeHeight + 2 * Margin);
    FAnimationTimer = new QTimer(this);
    FAnimationTimer->setInterval(120);
    connect(FAnimationTimer, &QTimer::timeout, this, [this] {
        // Eight steps of 45 degrees make a full turn, about one second at 120 ms a step.
        FAnimationPhase = (FAnimationPhase + 1) % 8;
        update();
    });
}

void TAggregationPipelineStageDiagram::SetDarkMode(bool dark)
{
    FDark = dark;
    update();
}

void TAggregationPipelineStageDiagram::SetHasPreviewControl(bool has)
{
    // The flag governs both drawing and hit testing, so a button that is not drawn cannot be
    // clicked.
    FHasPreviewControl = has;
    update();
}

void TAggregationPipelineStageDiagram::SetSelection(qint32 selection)
{
    FSelection = selection;
    update();
}

void TAggregationPipelineStageDiagram::SetAnimating(bool animating)
{
    // The timer runs only while animating, so an idle diagram is not repainted. The last update
    // removes the arc.
    FAnimating = animating;
    if (animating)
        FAnimationTimer->start();
    else
        FAnimationTimer->stop();
    update();
}

qint32 TAggregationPipelineStageDiagram::StageCount() const
{
    // Stays 0 when there is no pipeline; the three fixed boxes are then laid out in slots 0, 1 and
    // 2.
    qint32 count = 0;
    WithPipeline(FCSFormHandle, TCMAccessBracket::Read,
                 [&](TCMAggregationPipeline_MONGODB &pipeline) { count = qint32(pipeline.StagesCount()); });
    return count;
}

qint32 TAggregationPipelineStageDiagram::SlotOf(qint32 node) const
{
    if (node == -1)
        return 0;
    if (node == -2)
        return StageCount() + 1;
    if (node == DiagramOptions)
        return StageCount() + 2;
    // The source holds slot 0, so stage i sits in slot i + 1. With three stages, the output is in
    // slot 4 and the options in slot 5.
    return node + 1;
}

QList<qint32> TAggregationPipelineStageDiagram::Nodes() const
{
    const qint32 count = StageCount();
    QList<qint32> nodes{DiagramSource};
    for (qint32 i = 0; i < count; ++i)
        nodes << i;
    nodes << DiagramOutput << DiagramOptions;
    return nodes;
}

QRect TAggregationPipelineStageDiagram::NodeRect(qint32 node) const
{
    const int top = qMax(Margin, (height() - NodeHeight) / 2);
    // Boxes start 194 pixels apart (width plus gap): stage 1 is in slot 2, so its left edge is 16
    // + 2 * 194 = 404. The row is centred vertically but keeps the top margin in a low window.
    return QRect(Margin + SlotOf(node) * (NodeWidth + Gap), top, NodeWidth, NodeHeight);
}

QRect TAggregationPipelineStageDiagram::PlusRect(qint32 node) const
{
    const QRect n = NodeRect(node);
    // Centres the plus in the gap after the box, with 13 pixels free on both sides. The + 1 is
    // needed because QRect::right() is the last pixel inside the box.
    return QRect(n.right() + (Gap - PlusSize) / 2 + 1, n.center().y() - PlusSize / 2, PlusSize, PlusSize);
}

QRect TAggregationPipelineStageDiagram::PreviewRect(qint32 node) const
{
    const QRect n = NodeRect(node);
    return QRect(n.right() - PreviewSize - 6, n.top() + 6, PreviewSize, PreviewSize);
}

QSize TAggregationPipelineStageDiagram::sizeHint() const
{
    // Three fixed boxes besides the stages: two stages ask for 32 + 5 * 194 = 1002 pixels. The
    // hint grows with the pipeline, so a change in the number of stages calls for updateGeometry.
    return QSize(2 * Margin + (StageCount() + 3) * (NodeWidth + Gap), NodeHeight + 2 * Margin);
}

TAggregationPipelineStageDiagram::THit TAggregationPipelineStageDiagram::HitTest(const QPoint &point) const
{
    for (qint32 node : Nodes()) {
        // Tested before the box, because the preview button lies inside it and would otherwise be
        // taken for the box.
        if (FHasPreviewControl && node != DiagramSource && node != DiagramOptions && PreviewRect(node).contains(point))
            return {hkPreview, node};
        if (NodeRect(node).contains(point))
            return {hkNode, node};
        // The target is 4 pixels larger on every side than the drawn plus, yet still ends 9 pixels
        // short of the boxes.
        if (node != DiagramOutput && node != DiagramOptions && PlusRect(node).adjusted(-4, -4, 4, 4).contains(point))
            return {hkPlus, node};
    }
    return {};
}

// The colours of the nodes, after the theme.
struct TAggregationPipelineStageDiagram::TNodeColors {
    QColor Box;
    QColor Border;
    QColor Text;
    QColor Caption;
    QColor Selected;
};

void TAggregationPipelineStageDiagram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = FDark ? QColor(0x40, 0x40, 0x40) : palette().color(QPalette::Button);
    TNodeColors colors;
    colors.Box = FDark ? QColor(0x30, 0x30, 0x30) : QColor(0xF9, 0xF9, 0xF9);
    colors.Border = FDark ? QColor(0x70, 0x70, 0x70) : QColor(0xB0, 0xB4, 0xBA);
    colors.Text = FDark ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x30, 0x30, 0x30);
    colors.Caption = FDark ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x70, 0x70, 0x70);
    colors.Selected = QColor(0x2F, 0x7B, 0xE0);
    painter.fillRect(rect(), background);

    QString collection;
    qint32 sourceStatus = ZAPPreviewStatusUnknown;
    qint32 outputStatus = ZAPPreviewStatusUnknown;
    // Copies the values out so that the access section is over before Nodes and NodeRect open
    // their own. Without a pipeline the defaults above remain.
    WithPipeline(FCSFormHandle, TCMAccessBracket::Read, [&](TCMAggregationPipeline_MONGODB &pipeline) {
        collection = pipeline.Collection();
        sourceStatus = pipeline.SourcePreviewStatus();
        outputStatus = pipeline.OutputPreviewStatus();
    });
    const QList<qint32> nodes = Nodes();

    // The line through the nodes first, so the nodes lie over it.
    painter.setPen(QPen(colors.Border, 1.5));
    // Ends at the output: the options box stands apart from the flow of documents.
    painter.drawLine(NodeRect(-1).center(), NodeRect(-2).center());

    QFont bold = font();
    bold.setBold(true);
    for (qint32 node : nodes) {
        const QRect r = NodeRect(node);
        PaintNodeBox(painter, colors, node, r);
        QString title;
        QString detail;
        qint32 status = ObtainNodeTexts(node, collection, title, detail);
        // ObtainNodeTexts knows only the stages' statuses; those of the source and the output were
        // read from the pipeline above.
        if (node == DiagramSource)
            status = sourceStatus;
        else if (node == DiagramOutput)
            status = outputStatus;
        painter.setFont(bold);
        painter.setPen(colors.Text);
        // The 30 pixels kept free on the right hold the preview button, which takes up 24 of them.
        painter.drawText(r.adjusted(10, 8, -30, 0), Qt::AlignLeft | Qt::AlignTop, title);
        painter.setFont(font());
        painter.setPen(colors.Caption);
        const QString shown = painter.fontMetrics().elidedText(detail, Qt::ElideRight, r.width() - 20);
        painter.drawText(r.adjusted(10, 0, -10, -8), Qt::AlignLeft | Qt::AlignBottom, shown);
        PaintPreviewStatus(painter, r, status);
        PaintNodeButtons(painter, colors, node);
    }
}

// The rounded box, its border marking the selected node and the node being dragged.
void TAggregationPipelineStageDiagram::PaintNodeBox(QPainter &painter, const TNodeColors &colors, qint32 node,
                                                    const QRect &r) const
{
    QPainterPath path;
    path.addRoundedRect(r, 8, 8);
    painter.fillPath(path, colors.Box);
    const bool isSelected = node == FSelection;
    painter.setPen(QPen(isSelected ? colors.Selected : colors.Border, isSelected ? 2.5 : 1.2));
    // Replaces the pen chosen above, so a dragged box is dashed even when it is selected.
    if (node == FDragFrom)
        painter.setPen(QPen(colors.Selected, 1.5, Qt::DashLine));
    painter.drawPath(path);
}

// A node's title and the line under it (the collection, or a stage's operator);
// gives a stage's preview status.
qint32 TAggregationPipelineStageDiagram::ObtainNodeTexts(qint32 node, const QString &collection, QString &title,
                                                         QString &detail) const
{
    qint32 status = 0;
    if (node == -1) {
        title = Localization::rsAPSource;
        detail = collection;
    } else if (node == -2) {
        title = Localization::rsAPOutput;
    } else if (node == DiagramOptions) {
        title = Localization::rsAPOptions;
    } else {
        // Titles count from 1: stage index 0 is shown as number 1.
        title = Localization::rsAPStage + QLatin1Char(' ') + QString::number(node + 1);
        TCCZelmora::TAggregationPipelineStageInfo info;
        // If the call fails, the line under the title stays empty and the status 0, which draws no
        // mark.
        if (CoreFacade && CoreFacade->aggregationPipelineFormObtainStageInfo(FCSFormHandle, node, info)) {
            detail = info.Op;
            status = info.Status;
        }
    }
    return status;
}

// The preview status: a dot at the lower right; a turning arc while loading.
void TAggregationPipelineStageDiagram::PaintPreviewStatus(QPainter &painter, const QRect &r, qint32 status) const
{
    const QRect dot(r.right() - 16, r.bottom() - 16, 10, 10);
    if (status == 1 && FAnimating) {
        painter.setPen(QPen(QColor(0xE0, 0x9A, 0x20), 2));
        // Qt measures arcs in sixteenths of a degree: phase 3 starts at 135 degrees, and the arc
        // spans 270.
        painter.drawArc(dot, FAnimationPhase * 45 * 16, 270 * 16);
    } else if (status == 2 || status == 3 || status == 4) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(status == 2 ? QColor(0x3C, 0xB3, 0x71) : status == 3 ? QColor(0xD9, 0x48, 0x3B)
                                                                              : QColor(0xE0, 0x9A, 0x20));
        painter.drawEllipse(dot);
        // A brush left set would fill the next box when PaintNodeBox draws its border, covering
        // the box colour.
        painter.setBrush(Qt::NoBrush);
    }
}

// The preview button of the nodes that have one, and the plus that adds a stage
// after the node under the mouse or the selected one.
void TAggregationPipelineStageDiagram::PaintNodeButtons(QPainter &painter, const TNodeColors &colors,
                                                        qint32 node) const
{
    const bool isSelected = node == FSelection;
    if (FHasPreviewControl && node != DiagramSource && node != DiagramOptions) {
        // The preview button: a small play triangle.
        const QRect p = PreviewRect(node);
        painter.setPen(Qt::NoPen);
        painter.setBrush(node == FHover || isSelected ? colors.Selected : colors.Border);
        QPolygon triangle;
        triangle << QPoint(p.left() + 5, p.top() + 3) << QPoint(p.right() - 3, p.center().y())
                 << QPoint(p.left() + 5, p.bottom() - 3);
        painter.drawPolygon(triangle);
        painter.setBrush(Qt::NoBrush);
    }
    // Nothing can be added after the output or the options, so they get no plus.
    if (node != DiagramOutput && node != DiagramOptions && (node == FHover || node == FSelection)) {
        const QRect plus = PlusRect(node);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3C, 0xB3, 0x71));
        painter.drawEllipse(plus);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(plus.center().x() + 1, plus.top() + 4, plus.center().x() + 1, plus.bottom() - 3);
        painter.drawLine(plus.left() + 4, plus.center().y() + 1, plus.right() - 3, plus.center().y() + 1);
        painter.setBrush(Qt::NoBrush);
    }
}

void TAggregationPipelineStageDiagram::InsertStageAfter(qint32 node)
{
    if (!FCSFormHandle || !CoreFacade)
        return;
    // The index the new stage shall have: 0 after the source, 2 after stage 1.
    const qint32 at = node == -1 ? 0 : node + 1;
    if (!CoreFacade->aggregationPipelineFormAddStage(FCSFormHandle, QString::fromLatin1(NewStageOp),
                                                     QString::fromLatin1(NewStageBody), true))
        return;
    // The core is given no position when adding, so the new stage is taken to be the last and
    // moved into place. With three stages, adding after stage 0 moves index 3 to 1; adding after
    // stage 2 needs no move.
    const qint32 last = StageCount() - 1;
    if (at < last)
        CoreFacade->aggregationPipelineFormMoveStage(FCSFormHandle, last, at);
    // Selects only after the move, when index at holds the new stage.
    CoreFacade->aggregationPipelineFormSelectDiagramStageAtIndex(FCSFormHandle, at);
    updateGeometry();
}

void TAggregationPipelineStageDiagram::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    const THit hit = HitTest(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // The menu is for stages only, and a right click neither selects nor starts a drag.
        if (hit.Kind == hkNode && hit.Node >= 0 && OnRightClickMenu)
            OnRightClickMenu(hit.Node, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !FCSFormHandle || !CoreFacade)
        return;
    switch (hit.Kind) {
    case hkPlus: InsertStageAfter(hit.Node); break;
    case hkPreview: CoreFacade->aggregationPipelineFormStagePreviewClicked(FCSFormHandle, hit.Node); break;
    case hkNode:
        FPressPoint = event->position().toPoint();
        if (hit.Node >= 0) {
            // Set before the cursor is chosen, so that the closed hand shows at once.
            FDragFrom = hit.Node;
            ShowCursorAt(FPressPoint);
        }
        // Fixed boxes are selected too, by their negative codes. FSelection is not changed here
        // but in SetSelection.
        CoreFacade->aggregationPipelineFormSelectDiagramStageAtIndex(FCSFormHandle, hit.Node);
        break;
    case hkNone: break;
    }
}

void TAggregationPipelineStageDiagram::mouseMoveEvent(QMouseEvent *event)
{
    const THit hit = HitTest(event->position().toPoint());
    // A hit on a plus or preview button counts as hovering over its box, which keeps the plus
    // visible under the mouse.
    const qint32 hover = hit.Kind == hkNone ? NoSelection : hit.Node;
    if (hover != FHover) {
        FHover = hover;
        update();
    }
    ShowCursorAt(event->position().toPoint());
}

int TAggregationPipelineStageDiagram::CursorCodeAt(const QPoint &point) const
{
    // During a drag the closed hand stays, whatever lies under the mouse.
    if (FDragFrom >= 0)
        return ccHandClose;
    const THit hit = HitTest(point);
    switch (hit.Kind) {
    case hkPlus: return ccAdd;
    case hkPreview: return ccHandPoint;
    case hkNode: return hit.Node >= 0 ? ccHand : ccDefault;
    case hkNone: break;
    }
    return ccDefault;
}

void TAggregationPipelineStageDiagram::ShowCursorAt(const QPoint &point)
{
    const int code = CursorCodeAt(point);
    switch (code) {
    case ccDefault: setCursor(Qt::ArrowCursor); break;
    case 1: setCursor(Qt::IBeamCursor); break;
    case 2: setCursor(Qt::CrossCursor); break;
    case ccHandPoint: setCursor(Qt::PointingHandCursor); break;
    // Cursors without a Qt shape here come from the host's callback; without one the arrow is
    // used.
    default: setCursor(OnVFCursorToCursor ? OnVFCursorToCursor(code) : QCursor(Qt::ArrowCursor)); break;
    }
}

void TAggregationPipelineStageDiagram::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends the drag before anything can return early, and before the cursor is chosen, which would
    // otherwise stay a closed hand.
    const qint32 from = std::exchange(FDragFrom, NoSelection);
    ShowCursorAt(event->position().toPoint());
    if (from < 0 || !FCSFormHandle || !CoreFacade)
        return;
    const THit hit = HitTest(event->position().toPoint());
    // A drop counts only on another stage and more than 8 pixels from the press, horizontal and
    // vertical distance added. Dropping stage 0 on stage 2 asks the core to move index 0 to 2.
    if (hit.Kind == hkNode && hit.Node >= 0 && hit.Node != from &&
        (event->position().toPoint() - FPressPoint).manhattanLength() > 8)
        CoreFacade->aggregationPipelineFormMoveStage(FCSFormHandle, from, hit.Node);
    update();
}

void TAggregationPipelineStageDiagram::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && FCSFormHandle && CoreFacade) {
        // The core decides what to delete; no index is passed. Without a form, the key goes on to
        // QWidget.
        CoreFacade->aggregationPipelineFormDeleteKeyPressed(FCSFormHandle);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TAggregationPipelineStageDiagram::leaveEvent(QEvent *event)
{
    // No move event follows once the mouse has left, so the plus of the last box would otherwise
    // stay.
    FHover = NoSelection;
    update();
    QWidget::leaveEvent(event);
}
