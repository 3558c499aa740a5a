// The stage diagram of a pipeline designer: the Source node, one node per
// stage and the Output node, left to right, then apart from them the
// Options node (the pipeline's run options), with a green plus after each
// node of the pipeline that inserts a stage there, a preview button on the
// stages and on the Output node, each node's preview status, the selection,
// reordering by dragging a stage onto another, and Delete.
//
// It draws what the pipeline form service holds and hands every gesture to
// the service, which answers with its notifications (selection, insert,
// order, preview click, Delete key); the frame reacts to those.
#pragma once

#include <QCursor>
#include <QWidget>

#include <functional>

class QPainter;

class TAggregationPipelineStageDiagram : public QWidget {
    Q_OBJECT
public:
    explicit TAggregationPipelineStageDiagram(QWidget *parent = nullptr);

    void SetFormService(void *formService) { FCSFormHandle = formService; }
    void SetDarkMode(bool dark);
    // Whether the Output node and the stages carry a preview button.
    void SetHasPreviewControl(bool has);
    bool HasPreviewControl() const { return FHasPreviewControl; }
    // Selection codes: -1 the Source node, -2 the Output node, -3 the
    // Options node, a stage index, -65536 nothing.
    void SetSelection(qint32 selection);
    qint32 Selection() const { return FSelection; }
    void SetAnimating(bool animating);

    // A right click on a stage; the point is in global coordinates.
    std::function<void(qint32 stageIndex, const QPoint &globalPoint)> OnRightClickMenu;

    // The cursor codes the diagram shows under the pointer. 0 to 3 (the
    // arrow, the text beam, the cross, the pointing hand) the diagram maps
    // itself; every other code it asks OnVFCursorToCursor for.
    enum TCursorCode : int {
        ccDefault = 0,
        ccHandPoint = 3,
        ccHand = 32,      // over a stage, which can be dragged elsewhere
        ccHandClose = 33, // while a stage is dragged
        ccAdd = 38,       // over the green plus
    };
    std::function<QCursor(int code)> OnVFCursorToCursor;
    // The cursor code of what lies at point, as the pointer would show it now.
    int CursorCodeAt(const QPoint &point) const;

    // Where things are drawn, for the gestures and for tests.
    enum THitKind { hkNone, hkNode, hkPlus, hkPreview };
    struct THit {
        THitKind Kind = hkNone;
        qint32 Node = -65536; // selection code of the node
    };
    THit HitTest(const QPoint &point) const;
    QRect NodeRect(qint32 node) const;
    // The node's preview button (the Source and Options nodes have none).
    QRect PreviewRect(qint32 node) const;

    QSize sizeHint() const override;
    // Never smaller than every node needs: a scroll area around it scrolls.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct TNodeColors;

    qint32 StageCount() const;
    // Nodes in drawing order: -1, the stages, -2, -3.
    qint32 SlotOf(qint32 node) const;
    QList<qint32> Nodes() const;
    QRect PlusRect(qint32 node) const;
    void PaintNodeBox(QPainter &painter, const TNodeColors &colors, qint32 node, const QRect &r) const;
    qint32 ObtainNodeTexts(qint32 node, const QString &collection, QString &title, QString &detail) const;
    void PaintPreviewStatus(QPainter &painter, const QRect &r, qint32 status) const;
    void PaintNodeButtons(QPainter &painter, const TNodeColors &colors, qint32 node) const;
    void InsertStageAfter(qint32 node);
    void ShowCursorAt(const QPoint &point);

    void *FCSFormHandle = nullptr;
    bool FDark = false;
    bool FHasPreviewControl = true;
    bool FAnimating = false;
    int FAnimationPhase = 0;
    qint32 FSelection = -65536;
    qint32 FHover = -65536;
    qint32 FDragFrom = -65536;
    QPoint FPressPoint;
    class QTimer *FAnimationTimer = nullptr;
};
