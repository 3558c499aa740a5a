// The right pane of the data-source designer: a header with the data
// source's name, kind and icon over four information pages. Properties holds
// the property panel the core library describes for the data source; Used
// By the charts and dashboards that use it, from the core library's
// relation graph, whose designers open from there; Snippet and Parameter
// show only while an open query editor lends them its snippet frame and
// parameter list.
#include "ChartsDataSourceDesignForm.h"

#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "ChartsHeaderInfoPanel.h"
#include "ChartsInfoStatus.h"
#include "ChartsWorkspaceDesignForm.h"
#include "ControlFrame.h"
#include "DarkTheme.h"
#include "InfoPageControlFrame.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"
#include "DataSourceProfiling.h"
#include "DataSourceStatusBar.h"
#include "Localization.h"
#include "PropertyPaneTheme.h"
#include "ThemeColors.h"
#include "WorkspaceInfoPane.h"
#include "WorkspaceRelationTrees.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// Makes an empty page for the pane. The zero-margin box layout lets the content fill the page to
// its edges, and later code depends on it: CreatePropertyPanel adds its frame through layout()
// without creating one first.
QWidget *pagePanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return panel;
}

} // namespace

// Builds the pane once plRight has a layout, which is used here unchecked. The order matters: the
// page widgets and the tree must exist before they are added as pages, the pages before they can
// be hidden or activated, and FVTUsedByInfoPane before RefreshUsedByTree, which uses it without a
// null check.
void TChartsDataSourceDesignForm::BuildRightPanel()
{
    plInfoPageControl = new TInfoPageControlFrame(plRight);
    plInfoPageControl->setObjectName(QStringLiteral("plInfoPageControl"));
    plRight->layout()->addWidget(plInfoPageControl);

    plChartProperties = pagePanel(plRight, "plChartProperties");
    plSnippet = pagePanel(plRight, "plSnippet");
    plParameter = pagePanel(plRight, "plParameter");

    FDependencyTreeRightClickMenu = new QMenu(this);
    FDependencyTreeRightClickMenu->setObjectName(QStringLiteral("FDependencyTreeRightClickMenu"));
    // The menu stays empty until it opens; DependencyTreeMenuPopup fills it each time for the row
    // and page current at that moment.
    connect(FDependencyTreeRightClickMenu, &QMenu::aboutToShow, this, [this] { DependencyTreeMenuPopup(); });
    FVTUsedBy = CreateRelationTree(plRight, "FVTUsedBy", FDependencyTreeRightClickMenu);
    FVTUsedBy->setIconSize(QSize(ScaleValue(16), ScaleValue(16)));
    connect(FVTUsedBy, &QTreeWidget::itemDoubleClicked, this, [this] { DesignSelectedUsedByObject(); });

    FGeneralInfoPane = plInfoPageControl->addPage(plChartProperties, Localization::rsInfoProperties,
                                                  QStringLiteral("INFO_OBJECTS_PROPERTIES"),
                                                  QStringLiteral("INFO_OBJECTS_PROPERTIES_SELECTED"), false, false);
    FVTUsedByInfoPane = AddUsedByPage(plInfoPageControl, FVTUsedBy);
    StyleRelationPageMessage(FVTUsedByInfoPane);
    FSnippetPane = plInfoPageControl->addPage(plSnippet, Localization::rsActivitySnippet, QStringLiteral("INFO_SNIPPET"),
                                              QStringLiteral("INFO_SNIPPET_SELECTED"), false, false);
    FParameterPane = plInfoPageControl->addPage(plParameter, Localization::rsChartsParameter,
                                                QStringLiteral("INFO_PARAMETERS"),
                                                QStringLiteral("INFO_PARAMETERS_SELECTED"), false, false);
    plInfoPageControl->SetPageHidden(FSnippetPane, true);
    plInfoPageControl->SetPageHidden(FParameterPane, true);
    plInfoPageControl->setActivePage(FGeneralInfoPane);
    // Set after the first setActivePage, so that initial activation cannot reach InfoPageChanged
    // through this callback.
    plInfoPageControl->FOnPageChanged = [this](TInfoPage *page) { InfoPageChanged(page); };

    // The header: name, kind and icon of the data source.
    FDataSourceHeaderInfoPane = new TChartsHeaderInfoPanel(plInfoPageControl);
    FDataSourceHeaderInfoPane->setObjectName(QStringLiteral("FDataSourceHeaderInfoPane"));
    plInfoPageControl->setCustomizeTitle(true, FDataSourceHeaderInfoPane);
    FDataSourceHeaderInfoPane->addInfo(true);
    // While no relations are held, this puts the Used By page in its empty state, with the message
    // in place of the tree.
    RefreshUsedByTree();
}

// The base class goes first, so the colours set here land on top of its own. Most parts are tested
// for null, so a pane or panel that does not exist yet is passed over; CreatePropertyPanel themes
// its page again for that reason.
void TChartsDataSourceDesignForm::ApplyTheme()
{
    TDockableBaseForm::ApplyTheme();
    const bool dark = AppDarkMode();
    // Content panels are dark grey in the dark theme and take the window
    // colour in the light one.
    const TColor content = dark ? QColorToColor(QColor(40, 40, 40)) : ColorToRGB(clWindow);
    // The cast gives both entries the type QWidget *, as the braced list needs a single element
    // type.
    for (QWidget *panel : {plRight, static_cast<QWidget *>(FDataSourceHeaderInfoPane)})
        if (panel)
            SetControlColor(panel, content);
    // Only the dark theme sets this page's background here; in the light one it is left to the
    // base class and to ApplyThemeToPropertyPane at the end.
    if (plChartProperties && dark)
        SetControlColor(plChartProperties, content);
    SetControlColor(plAddConnection, content);
    if (TChartsInfoStatusPanel *header = FPreview ? FPreview->InfoStatusPanel() : nullptr)
        header->ApplyTheme();
    SetControlColor(findChild<QWidget *>(QStringLiteral("plHeaderViewBorder")),
                    dark ? QColorToColor(QColor(56, 56, 56)) : ColorToRGB(clBtnShadow));
    if (FColumnsPane)
        FColumnsPane->ApplyTheme(dark);
    if (FCriteria)
        FCriteria->ApplyTheme();
    if (FProfiling)
        FProfiling->ApplyTheme(dark);
    // Found by object name, so renaming the button would silently leave it out of theming.
    if (auto *columns = findChild<QWidget *>(QStringLiteral("btToggleColumn")))
        ApplyThemeToSpeedButton(columns, dark, true);
    if (plInfoPageControl)
        plInfoPageControl->applyTheme();
    if (FStatusBarPanels)
        FStatusBarPanels->ApplyTheme(dark);
    if (FVTUsedBy)
        ApplyThemeToControl(FVTUsedBy, dark);
    if (FVTUsedByInfoPane)
        StyleRelationPageMessage(FVTUsedByInfoPane);
    // 0x28 is 40, the same grey as the dark content colour above. The colour is passed in both
    // themes, with the flag telling which one applies.
    if (plChartProperties)
        ApplyThemeToPropertyPane(plChartProperties, QColor(0x28, 0x28, 0x28), dark);
}

// Builds the property panel at most once: an existing FControlFrame ends the call at once. Without
// a data source handle or a description nothing is created, so FControlFrame stays null and a
// later call can try again.
void TChartsDataSourceDesignForm::CreatePropertyPanel()
{
    if (FControlFrame || !FDataSourceHandle)
        return;
    TCMChartsDataSource dataSource;
    dataSource.FCCHandle = FDataSourceHandle;
    void *description = nullptr;
    {
        // The inner scope ends read access as soon as the description is fetched, so it is not
        // held while the widgets are built.
        TCMAccessBracket bracket(dataSource, TCMAccessBracket::Read);
        description = dataSource.PropertiesScrollBox();
    }
    if (!description)
        return;
    FControlFrame = new TControlFrame(plChartProperties);
    FControlFrame->setObjectName(QStringLiteral("FControlFrame"));
    FControlFrame->setParentFormID(FormID());
    FControlFrame->setApplySectionWidth(false);
    FControlFrame->setEnableTextUndo(false);
    plChartProperties->layout()->addWidget(FControlFrame);
    // The frame gets its form ID, its options and its place in the layout before it is handed the
    // description.
    FControlFrame->prepareShow(description);
    // An ApplyTheme that ran earlier found the page without this frame, so the page is themed
    // again now.
    ApplyThemeToPropertyPane(plChartProperties, QColor(0x28, 0x28, 0x28), AppDarkMode());
}

// Only sends the request and touches no widget. The tree is refilled later, when
// OnChartsObjectRelationFetched hands over its copy of the relations. Without a core library or a
// data source handle nothing is requested.
void TChartsDataSourceDesignForm::FetchUsedByRelations()
{
    if (TCCZelmora *core = CoreFacade; core && FDataSourceHandle)
        core->chartsWorkspaceFormFetchObjectRelation(FWorkspaceDesignFormHandle, FDataSourceHandle, false);
}

// The flag lives in the workspace window's info pane, not in this form. With no such window or
// pane the tree counts as flat.
bool TChartsDataSourceDesignForm::IsFlattenTree() const
{
    const TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow();
    return owner && owner->InfoPane() ? owner->InfoPane()->IsFlattenTree() : true;
}

// Rebuilds the tree from the relations already held in FObjectRelationUsedByNode and fetches
// nothing, so it also serves a change of the flatten flag. A missing list and an empty one are
// treated alike. Both outcomes set the page header, the message and the tree's visibility, so
// nothing lingers from the previous state. It works on widgets and must run on the main thread.
void TChartsDataSourceDesignForm::RefreshUsedByTree()
{
    if (!FVTUsedBy)
        return;
    FVTUsedBy->clear();
    if (!FObjectRelationUsedByNode.usedByList || FObjectRelationUsedByNode.usedByList->isEmpty()) {
        plInfoPageControl->SetPageHeaderHidden(FVTUsedByInfoPane, true);
        FVTUsedByInfoPane->SetText(Localization::rsNoUsedByAvailable);
        FVTUsedBy->hide();
        return;
    }
    plInfoPageControl->SetPageHeaderHidden(FVTUsedByInfoPane, false);
    FillRelationTree(FVTUsedBy, *FObjectRelationUsedByNode.usedByList, TChartsRelationDirection::UsedBy,
                     IsFlattenTree(), TRelationTreeLookups::Core(FWorkspaceDesignFormHandle, this));
    FVTUsedByInfoPane->SetText(QString());
    FVTUsedBy->show();
}

void TChartsDataSourceDesignForm::DependencyTreeMenuPopup()
{
    QMenu *menu = FDependencyTreeRightClickMenu;
    // Clearing first keeps entries from piling up over repeated openings; QMenu deletes the
    // actions it owns.
    menu->clear();
    const bool usedByActive = plInfoPageControl->ActivePage() == FVTUsedByInfoPane;
    // With another page active the object is null, so the design entry is left out and the menu
    // starts with Expand All. The same happens for a row that is neither a chart nor a dashboard.
    // The separator is added together with the entry, so it never stands alone at the top.
    if (void *object = usedByActive ? RelationTreeItemObject(FVTUsedBy->currentItem()) : nullptr) {
        const TCMObjectType type = ObtainObjectTypeOfHandle(object);
        if (type == ChartsChart || type == ChartsDashboard) {
            menu->addAction(RelationDesignCaption(type), this, [this] { DesignSelectedUsedByObject(); });
            menu->addSeparator();
        }
    }
    // The active page is tested again when the command runs, not just when the menu opens.
    menu->addAction(Localization::rsExpandAll, this, [this] {
        if (plInfoPageControl->ActivePage() == FVTUsedByInfoPane)
            FVTUsedBy->expandAll();
    });
    menu->addAction(Localization::rsCollapseAll, this, [this] {
        if (plInfoPageControl->ActivePage() == FVTUsedByInfoPane)
            FVTUsedBy->collapseAll();
    });
    QAction *flatten = menu->addAction(Localization::rsFlattenObjectList, this, [this] { ToggleFlattenUsedBy(); });
    flatten->setCheckable(true);
    // setChecked does not emit triggered, so showing the current state here does not run
    // ToggleFlattenUsedBy.
    flatten->setChecked(IsFlattenTree());
}

// Flips the shared flag, then redraws: if it was true, IsFlattenTree now returns false and the
// tree is filled nested. Without a workspace window there is no flag to flip, and the redraw stays
// flat.
void TChartsDataSourceDesignForm::ToggleFlattenUsedBy()
{
    // The workspace window's trees follow the same flag.
    if (TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow(); owner && owner->InfoPane())
        owner->InfoPane()->SetIsFlattenTree(!owner->InfoPane()->IsFlattenTree());
    RefreshUsedByTree();
}

// Serves both the double-click and the menu entry. It takes the tree's current row at the time of
// the call, as neither caller passes one.
void TChartsDataSourceDesignForm::DesignSelectedUsedByObject()
{
    // A data source opens nothing from here.
    DesignRelationObject(RelationTreeItemObject(FVTUsedBy->currentItem()), {}, FOnDesignChartEvent,
                         FOnDesignDashboardEvent);
}

// Turns the fetched graph into a copy this form owns, then swaps it in on the main thread. A
// notification without data, or one arriving with no core library, leaves the present relations
// and tree as they are.
void TChartsDataSourceDesignForm::OnChartsObjectRelationFetched(QObject *, const QString &, void *,
                                                                void *ccUserInfo, void *)
{
    TCCZelmora *core = CoreFacade;
    if (!ccUserInfo || !core)
        return;
    // Read under the graph's lock on this thread; the window takes the copy
    // on the main thread.
    void *const formService = FWorkspaceDesignFormHandle;
    core->chartsWorkspaceFormLockObjectRelations(formService);
    auto usedByTree = BuildOwnedChartsObjectRelationTree(ccUserInfo, TChartsRelationDirection::UsedBy);
    core->chartsWorkspaceFormUnlockObjectRelations(formService);
    // The ID is captured by value so that the queued step can ask whether the form still exists
    // before it touches any member; the form may be closed while the step waits.
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, usedByTree] {
        if (!IsFormAlive(formID))
            return;
        // The old relations are released before the member is overwritten, since their nodes would
        // otherwise leak. Take then moves the new ones into the form, and the tree is rebuilt from
        // them.
        ReleaseChartsObjectRelationTree(FObjectRelationUsedByNode);
        FObjectRelationUsedByNode = usedByTree->Take();
        RefreshUsedByTree();
    });
}
