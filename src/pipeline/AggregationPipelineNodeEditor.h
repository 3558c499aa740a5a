// The data-source designer's editor of an aggregation pipeline node: the
// pipeline window embedded in a client panel, the node's path above it and
// "Save Pipeline" and "Discard" ("Back" or "Cancel" while nothing changed)
// below. Saving hands the pipeline to the data source as a new pipeline
// node (named by the user) or as the edited node's new pipeline; the core
// library runs it to find the node's columns. The first change opens the
// data source's hosted edit, which saving or discarding ends.
#pragma once

#include "AggregationPipelineDesignMONGODB.h"
#include "NodeEditorHost.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLabel;
class TChartsParameterTreeFrame;
class QPushButton;

class TAggregationPipelineNodeEditor : public QWidget, public TPipelineNodeEditorView {
    Q_OBJECT
public:
    explicit TAggregationPipelineNodeEditor(QWidget *owner);
    ~TAggregationPipelineNodeEditor() override;

    QWidget *Widget() override { return this; }
    void PrepareShow(void *formService, void *dataSource, void *node, void *holder, const QString &name,
                     void *pipelineFile, const std::function<void()> &ready) override;
    void ApplyChanges() override;
    void DiscardChanges() override;
    void Close() override;
    // The workspace's parameters; double-click or drag puts one into the
    // stage script. The host may show it in a pane of its own.
    QWidget *ParametersPanel() override { return plParameters.data(); }
    // The pipeline window's snippet panel, for the host to show in a pane of
    // its own; freed with the editor wherever it was put.
    QWidget *SnippetFrame() override;

    TAggregationPipelineMONGODBForm *PipelineForm() const { return FForm; }
    QLabel *PathLabel() const { return laPath; }
    QPushButton *ApplyButton() const { return btApply; }
    QPushButton *CancelButton() const { return btCancel; }
    // The cancel button: discards, asking first while there are changes.
    void btCancelClick();
    TChartsParameterTreeFrame *ParameterTree() const { return FParameterTree; }
    QWidget *ParameterEmptyPanel() const { return FParameterEmptyPanel; }

    // The workspace's object lists were fetched again (a parameter added,
    // say): the parameter list follows. Any thread.
    Q_INVOKABLE void OnChartsObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void aggregationPipelineFormatScriptCallback(void *, std::int64_t, const char *, char *, std::int64_t);
    void ControlChange();
    void UpdateButtons(bool modified);
    void SetControlsEnabled(bool enabled);
    // On a thread-centre thread; the tree is filled on the main thread.
    void FillParametersInThread(void *service, quint32 formID, class TEEAutoCompleteMemo *script);
    void RefreshParametersAsync();

    QPointer<TAggregationPipelineMONGODBForm> FForm;
    QLabel *laPath = nullptr;
    QPushButton *btApply = nullptr;
    QPushButton *btCancel = nullptr;
    QPointer<QWidget> plParameters; // shown in the host's pane, still ours
    QPointer<QWidget> FSnippetFrame; // likewise
    TChartsParameterTreeFrame *FParameterTree = nullptr;
    QWidget *FParameterEmptyPanel = nullptr;
    bool FObserving = false;
    quint32 FFormID = 0; // of the pipeline window, which lives as long as the editor
    void *FFormService = nullptr;
    void *FDataSource = nullptr;
    void *FNode = nullptr;
    void *FFile = nullptr;
    QString FName;
    bool FLoading = false;
    bool FSaving = false;
    // Changed since it was loaded or saved; the core's flag may lag behind.
    bool FEdited = false;
};

// The pipeline's format routine, handed to the core library (any thread):
// on the main thread, while the editor's pipeline window formID lives, the
// script as the data source formats it is written into formattedScript, at
// most capacity - 1 bytes and a zero, cut on a character boundary. An empty
// script, a nil buffer or a closed editor leave the buffer untouched.
void aggregationPipelineFormatScriptCallback(void *uiForm, std::int64_t formID, const char *script,
                                             char *formattedScript, std::int64_t capacity);

// Lets the data-source designer open pipeline nodes in this editor.
void RegisterAggregationPipelineNodeEditor();
