// TJoinDiagramPane: the data source's join tree as a diagram. The charts
// library draws the diagram in a diagram view; this pane holds the view,
// the small live/archive strip at its top right, and takes source objects
// dropped on it. A right click hands the object under the pointer to the
// join tree's menu.
//
// A drop carries source objects as the source tree drags them
// (SourceObjectsMimeType), or its "New Data Source Query" item
// (SourceQueryItemMimeType).
//
// Main thread only.
#pragma once

#include "ChartsDataSourceDesignTypes.h"

#include <QList>
#include <QWidget>

#include <functional>

class QMimeData;
class QRadioButton;
class TDataSourceJoinTree;
class TVFContext;
class TVFView;

// The live/archive strip: two radio buttons, one per mode.
class TDataSourceModeStrip : public QWidget {
    Q_OBJECT
public:
    explicit TDataSourceModeStrip(QWidget *parent = nullptr);
    std::function<void()> OnSetLive;
    std::function<void()> OnSetArchive;
    // Checks the button of the mode without raising the events.
    void UpdateLiveArchiveStatus(bool live);
    // A mode switch reads the rows again, so it is offered only when no edit
    // waits for Apply or Discard.
    void UpdatePendingApplyStatus(bool pending);
    QRadioButton *LiveButton() const { return FLive; }
    QRadioButton *ArchiveButton() const { return FArchive; }

private:
    QRadioButton *FLive = nullptr;
    QRadioButton *FArchive = nullptr;
};

class TJoinDiagramPane : public QWidget {
    Q_OBJECT
public:
    TJoinDiagramPane(QWidget *parent, TDataSourceJoinTree *joinTree);
    ~TJoinDiagramPane() override;

    // Places the view. context: the diagram context wrapper (a TVFContext),
    // or a bare context handle, or nil for the workspace's own; diagram: the
    // data source's diagram, or nil to ask the core library for it. Without
    // a diagram library nothing is shown.
    void Prepare(void *context, void *diagram, void *workspaceDesignFormHandle, void *dataSourceHandle);
    void *DiagramHandle() const { return FDiagram; }
    TVFView *View() const { return FVFView; }
    TDataSourceModeStrip *ModeStrip() const { return FModeStatusPanel; }

    // What a drop of data does: the source objects it carries are added.
    // False when it carries none (nothing happens then).
    bool DropSourceObjects(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceModeStrip();

    TDataSourceJoinTree *FJoinTree = nullptr;
    TVFContext *FContext = nullptr;
    TVFContext *FOwnContext = nullptr;
    TVFView *FVFView = nullptr;
    void *FDiagram = nullptr;
    TDataSourceModeStrip *FModeStatusPanel = nullptr;
};
