#include "AggregationPipelineNodeEditor.h"

#include "AggregationPipelineDesignMONGODB.h"
#include "CCZelmora.h"
#include "Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace libkorInterface;

TAggregationPipelineNodeEditor::TAggregationPipelineNodeEditor(QWidget *owner) : QWidget(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    laPath = new QLabel(this);
    laPath->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(laPath);
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("plClient"));
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client, 1);
    FForm = TBaseForm::Create<TAggregationPipelineMONGODBForm>(this);
    FForm->setParent(client, Qt::Widget);
    clientLayout->addWidget(FForm);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->addStretch();
    btApply = new QPushButton(Localization::rsAPApply, this);
    btCancel = new QPushButton(Localization::rsCancel, this);
    btApply->setEnabled(false);
    buttons->addWidget(btApply);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btApply, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { DiscardChanges(); });
}

void TAggregationPipelineNodeEditor::PrepareShow(void *formService, void *dataSource, void *node, void *holder,
                                                 const QString &name, void *pipelineFile,
                                                 const std::function<void()> &ready)
{
    FFormService = formService;
    FDataSource = dataSource;
    FNode = node;
    FFile = pipelineFile;
    FName = name;
    laPath->setText(name.isEmpty() ? Localization::rsAggregationPipeline : name);
    FForm->FOnControlChange = [this](QObject *) { ControlChange(); };
    FForm->PrepareShowLibKor(pipelineFile, holder, ready);
    FForm->show();
}

void TAggregationPipelineNodeEditor::ControlChange()
{
    btApply->setEnabled(FForm && !FForm->FCanClose);
}

void TAggregationPipelineNodeEditor::ApplyChanges()
{
    if (!FForm || !CoreFacade)
        return;
    const bool applied =
        FNode ? CoreFacade->chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(FFormService, FDataSource, FNode,
                                                                                    FForm->FCSFormHandle, FFile)
              : CoreFacade->chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(FFormService, FDataSource,
                                                                                 FForm->FCSFormHandle, FFile, FName);
    // A refused apply keeps the editor open with its edits; the core
    // library has told the user why.
    if (!applied)
        return;
    FForm->FCanClose = true;
    if (OnCloseEvent)
        OnCloseEvent(this);
}

void TAggregationPipelineNodeEditor::DiscardChanges()
{
    if (FForm)
        FForm->FCanClose = true;
    if (OnCloseEvent)
        OnCloseEvent(this);
}

void TAggregationPipelineNodeEditor::Close()
{
    if (FForm) {
        FForm->FCanClose = true;
        FForm->close();
    }
}

void RegisterAggregationPipelineNodeEditor()
{
    PipelineNodeEditorFactory() = [](QWidget *owner) -> TPipelineNodeEditorView * {
        return new TAggregationPipelineNodeEditor(owner);
    };
}
