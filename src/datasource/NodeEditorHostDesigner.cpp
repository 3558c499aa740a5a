// The data-source designer's node editor host: made with the designer, over
// its centre bodies and two pages of its right pane.
#include "ChartsDataSourceDesignForm.h"
#include "ChartsParameterTree.h"
#include "HintPopoverManager.h"
#include "InfoPageControlFrame.h"
#include "NodeEditorHost.h"

#include <QLabel>
#include <QLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

THintPopoverManager &designerHints() { return TChartsDataSourceDesignForm::HintPopoverManager(); }

} // namespace

THintPopoverManager &TChartsDataSourceDesignForm::HintPopoverManager() { return WorkspaceHintPopoverManager(); }

void TChartsDataSourceDesignForm::CreateNodeEditorHost()
{
    TNodeEditorHost::TPanels panels;
    panels.plGeneral = plGeneral;
    panels.plQuery = plQuery;
    panels.plAggregationPipeline = plAggregationPipeline;
    panels.plSnippet = plSnippet;
    panels.plParameter = plParameter;

    TNodeEditorHost::TSite site;
    site.FormServiceHandle = [this] { return FWorkspaceDesignFormHandle; };
    site.DataSourceHandle = [this] { return FDataSourceHandle; };
    site.SelectedSourceItem = [this](TVTItemNodeObjectEx &item) {
        auto *node = static_cast<TSourceTreeNode *>(vtSource->currentItem());
        if (!node || !TSourceTreeNode::IsLive(node))
            return false;
        item = node->Data;
        return true;
    };
    // The right pane's Snippet and Parameter pages show while an editor lends them.
    site.SetSnippetPageShown = [this](bool shown) { plInfoPageControl->SetPageHidden(FSnippetPane, !shown); };
    site.SetParameterPageShown = [this](bool shown) { plInfoPageControl->SetPageHidden(FParameterPane, !shown); };
    site.ActivateSnippetPage = [this] { plInfoPageControl->setActivePage(FSnippetPane); };
    // The parameter page's hint, once: closing it with its close image
    // records that it was shown.
    site.ShowParameterTabTourHints = [this] {
        if (ShowParameterTabTourHint(&designerHints(), this, nullptr, FParameterPane->TabImage))
            designerHints().ShowHintsInOwnerForm(this, ParameterTabTourHintName);
    };
    site.HideParameterTabTourHint = [this] { designerHints().HideHintsInOwnerForm(this, ParameterTabTourHintName); };
    site.LayoutGeneralBody = [this] {
        if (QLayout *layout = plClient->layout())
            layout->invalidate();
    };
    FNodeEditorHost = new TNodeEditorHost(this, panels, std::move(site));

    TNodeEditorHost *host = FNodeEditorHost;
    Hooks.ApplyQuery = [host] { host->ApplyQuery(); };
    Hooks.DiscardQuery = [host] { host->DiscardQuery(); };
}

void TChartsDataSourceDesignForm::InfoPageChanged(TInfoPage *page)
{
    // Opening the Parameter page is what its tour hint asks for: the hint
    // closes as if the user had closed it.
    if (page == FParameterPane)
        designerHints().CloseHints(ParameterTabTourHintName, true);
}

bool TChartsDataSourceDesignForm::isQueryEditorOpen() const
{
    return FNodeEditorHost && FNodeEditorHost->isQueryEditorOpen();
}

bool TChartsDataSourceDesignForm::MayCloseTab(const std::function<void()> &closeLater)
{
    return !FNodeEditorHost || FNodeEditorHost->MayDesignerClose(closeLater);
}
