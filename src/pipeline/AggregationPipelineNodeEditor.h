// The data-source designer's editor of an aggregation pipeline node: the
// pipeline window embedded in a client panel, the node's path above it and
// Apply and Cancel below. Apply hands the pipeline to the data source as a
// new or changed pipeline node; Cancel drops the edits.
#pragma once

#include "AggregationPipelineDesignMONGODB.h"
#include "NodeEditorHost.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

class TAggregationPipelineNodeEditor : public QWidget, public TPipelineNodeEditorView {
    Q_OBJECT
public:
    explicit TAggregationPipelineNodeEditor(QWidget *owner);

    QWidget *Widget() override { return this; }
    void PrepareShow(void *formService, void *dataSource, void *node, void *holder, const QString &name,
                     void *pipelineFile, const std::function<void()> &ready) override;
    void ApplyChanges() override;
    void DiscardChanges() override;
    void Close() override;
    QWidget *ParametersPanel() override { return nullptr; }
    QWidget *SnippetFrame() override { return nullptr; }

    TAggregationPipelineMONGODBForm *PipelineForm() const { return FForm; }

private:
    void ControlChange();

    QPointer<TAggregationPipelineMONGODBForm> FForm;
    QLabel *laPath = nullptr;
    QPushButton *btApply = nullptr;
    QPushButton *btCancel = nullptr;
    void *FFormService = nullptr;
    void *FDataSource = nullptr;
    void *FNode = nullptr;
    void *FFile = nullptr;
    QString FName;
};

// Lets the data-source designer open pipeline nodes in this editor.
void RegisterAggregationPipelineNodeEditor();
