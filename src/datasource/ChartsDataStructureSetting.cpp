/*
 * Runs a dialog that picks which fields of a charts data structure are used, how array fields are
 * shaped and which filter applies, beside a read-only preview. FormCreate must build the controls
 * before PrepareShowLibKor binds a setting and starts the first load. Loads go through
 * ThreadForRefreshDatasetAction: a job updates the setting, then the preview, the filter's field
 * list and the tree are rebuilt from it. A tick is written straight to its field and toggles a
 * column, while applying the filter or shaping, adding or removing a field starts a new load.
 * FThreadOpened marks a running load, during which another load or a close is refused.
 */
#include "ChartsDataStructureSetting.h"

#include "ChartsNarrowSplitter.h"
#include "CollectionTypes.h"
#include "CCDataset.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "CMChartsDataStructure.h"
#include "CollectionTypes.h"
#include "DataEditFrame.h"
#include "FilterEditorFeeds.h"
#include "ChartsParameterTree.h"
#include "FilterSortFrame.h"
#include "HintPopoverManager.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "NarrowHeightSplitter.h"
#include "ObjectLocationCaption.h"
#include "ThemeColors.h"
#include "VTFilterFrame.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraRoutines_Controls.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// What a field node keeps: the field's place in the setting and its facts.
enum TFieldRole {
    // The index is the one GetField takes and holds only until the fields are reloaded, so the
    // tree must be rebuilt after each load. The name is the full dotted path, not the shorter text
    // the node shows.
    FieldIndexRole = Qt::UserRole + 1,
    FieldNameRole,
    OriginalTypeRole,
    ActionTypeRole,
};

// The window's pictures in the 16-pixel image list: a table (a collection)
// and a view.
constexpr int TableImageIndex = 455;
constexpr int ViewImageIndex = 503;
// Where the filter editor's height starts when it is first unfolded.
constexpr int FilterPanelHeight = 160;

} // namespace

TChartsDataStructureSettingForm::TChartsDataStructureSettingForm(QWidget *AOwner) : TWindowBaseForm(AOwner)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    resize(1080, 720);
}

// The wrapper is made in PrepareShowLibKor and belongs to the form, which also deletes the
// previous one there when it is prepared again.
TChartsDataStructureSettingForm::~TChartsDataStructureSettingForm() { delete FCMDataStructureSetting; }

// Adds the parts to the layout from top to bottom: filter, its resize bar, fields with preview,
// buttons. The field menu has to exist before its signal is connected and before SetLocalization,
// which writes the captions of its commands.
void TChartsDataStructureSettingForm::FormCreate()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Above the fields and the preview stands the place of the filter
    // editor; it shows once the first load is done.
    plTop = new QWidget(this);
    plTop->setObjectName(QStringLiteral("plTop"));
    plTop->hide();
    layout->addWidget(plTop);
    auto *topLayout = new QVBoxLayout(plTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    FFilterSortFrame = new TFilterSortFrame(plTop);
    topLayout->addWidget(FFilterSortFrame);
    FFilterSortFrame->SetParentFormID(FormID());
    FFilterSortFrame->SupportSort = false;
    FFilterSortFrame->SupportRecords = false;
    FFilterSortFrame->CanCollapse = true;
    FFilterSortFrame->FilterNestedListFrame()->IsCollapsed = true;
    FFilterSortFrame->SetUseCustomApplyCaption(true);
    FFilterSortFrame->SetCustomApplyCaption(Localization::rsFilterApply);
    FFilterSortFrame->OnFrameStatusChanged = [this](QObject *) { FilterStatusChanged(); };
    // Applying the filter runs a whole reload, since the preview rows come from the updated
    // setting and are not filtered in the grid.
    FFilterSortFrame->FilterNestedListFrame()->SetOnApply([this](bool) { updateDataStructureSetting(); });
    // The bar under the filter resizes it only while it is unfolded.
    spFilter = new TNarrowHeightSplitter(plTop, this);
    spFilter->setObjectName(QStringLiteral("spFilter"));
    spFilter->MinimumTargetHeight = FilterPanelHeight / 2;
    spFilter->setEnabled(false);
    spFilter->hide();
    spFilter->OnResized = [this](int) { FFilterSortFrame->RememberFilterHeight(); };
    layout->addWidget(spFilter);
    FFilterSortFrame->OnCollapse = [this](QObject *) { spFilter->setEnabled(!FFilterSortFrame->IsCollapsed()); };
    HookFilterQuestions();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(3);
    plLeft = new QWidget(splitter);
    plLeft->setObjectName(QStringLiteral("plLeft"));
    auto *left = new QVBoxLayout(plLeft);
    left->setContentsMargins(0, 0, 0, 0);
    vtFields = new TVTFilterFrame(plLeft);
    vtFields->setObjectName(QStringLiteral("vtFields"));
    vtFields->SetAlwaysShowTextFilter(true);
    vtFields->SetShowTextFilterOnTop(true);
    left->addWidget(vtFields);
    FFrame = new TDataEditFrame(this, splitter);
    FFrame->ParentFormID = FormID();
    FFrame->TovelDBNavigator1->hide();
    splitter->addWidget(plLeft);
    splitter->addWidget(FFrame);
    // Only the preview has a stretch factor, so it takes the extra width when the window grows.
    // The starting sizes 240 and 840 add up to the form's 1080 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 840});
    // Handle 1 is the one between the two panes; Qt keeps handle 0 hidden. Both panes must already
    // be in the splitter for it to exist.
    TChartsNarrowSplitter::ReplaceSplitter(splitter->handle(1), plLeft);
    layout->addWidget(splitter, 1);

    auto *plBottom = new QWidget(this);
    plBottom->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(plBottom);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    btOK = new QPushButton(plBottom);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(plBottom);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *button : {btOK, btCancel}) {
        button->setMinimumSize(75, 25);
        buttons->addWidget(button);
    }
    layout->addWidget(plBottom);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    TVirtualStringTree *tree = vtFields->VTree;
    tree->setHeaderHidden(true);
    tree->setIndentation(18);
    tree->setIconSize(QSize(16, 16));
    tree->setExpandsOnDoubleClick(true);
    // The text filter keeps a node whose full dotted name holds the text.
    vtFields->OnTextFilterQueryVisible = [](TVTFilterFrame *, QTreeWidgetItem *node, QString &upper) {
        // The name is upper-cased here, so the text must arrive in upper case as well. ADDR keeps
        // the node shown as city when its full name is address.city, though the visible text does
        // not hold it.
        if (upper.isEmpty())
            return tvfVisible;
        return node->data(0, FieldNameRole).toString().toUpper().contains(upper) ? tvfVisible : tvfNotVisible;
    };
    // This signal comes for a change of text, icon or data too, not just for a tick, so the
    // handler has to compare before it writes and must be silenced while the tree is built.
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node, int) { vtFieldsVTreeChecked(node); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *node, int) { vtFieldsVTreeDblClick(node); });
    BuildFieldMenu();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree](const QPoint &at) { PopupMenu1->exec(tree->viewport()->mapToGlobal(at)); });
    SetLocalization();
    // The window previews its keys before the focused control takes them.
    qApp->installEventFilter(this);
}

void TChartsDataStructureSettingForm::HookFilterQuestions()
{
    TFilterNestedListFrame *filter = FFilterSortFrame->FilterNestedListFrame();
    // Asked from the value popup's worker thread; the popup owns the list.
    filter->ObtainSampleValueListEvent = [this](const QString &fieldName) -> QStringList * {
        // With no core or no setting the answer is an empty list rather than null. Otherwise the
        // field's own values come first and the workspace's parameter identifiers are appended
        // after them.
        auto *values = new QStringList;
        TCCZelmora *core = CoreFacade;
        if (!core || !FCMDataStructureSetting)
            return values;
        *values = core->chartsWorkspaceFormObtainDataStructureSettingTableOriginalFieldValues(
            FWorkspaceDesignFormHandle, FDataSourceHandle, FCMDataStructureSetting->FCCHandle, fieldName);
        *values += FilterEditorFeeds::WorkspaceParameterIdentifiers(FWorkspaceDesignFormHandle);
        return values;
    };
    filter->ObtainHintEvent = [this](const QString &text, bool inValueList) {
        TCCZelmora *core = CoreFacade;
        return core ? core->chartsWorkspaceFormObtainFilterHint(FWorkspaceDesignFormHandle, FDataSourceHandle, text,
                                                                inValueList)
                    : QString();
    };
    // The handle and the popover manager are passed as functions and read when asked for, because
    // this runs from FormCreate, before PrepareShowLibKor has stored the workspace handle.
    OfferParametersOnlyValueFilter(
        filter->FilterNestedList(), [this] { return FWorkspaceDesignFormHandle; },
        [this] { return FHintPopoverManager; });
}

void TChartsDataStructureSettingForm::BuildFieldMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    acAddField = PopupMenu1->addAction(QString(), this, [this] { AddField(); });
    acRemoveField = PopupMenu1->addAction(QString(), this, [this] { RemoveField(); });
    N1 = PopupMenu1->addSeparator();
    // The loop number is the enum value itself. SetLocalization and PopupMenu1Popup index
    // FActionCommands the same way, so the enum has to run from 0 without gaps. Each command
    // captures its own copy of the action.
    for (quint32 i = 0; i < TCMChartsDataStructureFieldActionTypeCount; ++i) {
        const auto action = TCMChartsDataStructureFieldActionType(i);
        FActionCommands[i] = PopupMenu1->addAction(QString(), this, [this, action] { SetFieldActionType(action); });
        FActionCommands[i]->setCheckable(true);
    }
    PopupMenu1->addSeparator();
    acSelectAll = PopupMenu1->addAction(QString(), this, [this] { SetTopLevelFieldsChecked(true); });
    acUnselectAll = PopupMenu1->addAction(QString(), this, [this] { SetTopLevelFieldsChecked(false); });
    PopupMenu1->addSeparator();
    acCollapseAll = PopupMenu1->addAction(QString(), this, [this] { vtFields->VTree->collapseAll(); });
    acExpandAll = PopupMenu1->addAction(QString(), this, [this] { vtFields->VTree->expandAll(); });
    PopupMenu1->addSeparator();
    acRefresh = PopupMenu1->addAction(QString(), this, [this] { updateDataStructureSetting(); });
}

void TChartsDataStructureSettingForm::SetLocalization()
{
    acAddField->setText(Localization::rsDSSAddField);
    acRemoveField->setText(Localization::rsDSSDeleteField);
    // The caption at position i belongs to the action type with value i. A new or moved enum value
    // needs the same change here, as the loop below reads one caption for each value up to the
    // count.
    const QString captions[] = {Localization::rsDSSDefault,
                                Localization::rsDSSUnwindArray,
                                Localization::rsDSSConvertArrayToSize,
                                Localization::rsDSSConvertArrayToIndex,
                                Localization::rsDSSObtainFirstElementInArray,
                                Localization::rsDSSObtainLastElementInArray};
    for (quint32 i = 0; i < TCMChartsDataStructureFieldActionTypeCount; ++i)
        FActionCommands[i]->setText(captions[i]);
    acSelectAll->setText(Localization::rsDSSSelectAll);
    acUnselectAll->setText(Localization::rsDSSUnselectAll);
    acCollapseAll->setText(Localization::rsCollapseAll);
    acExpandAll->setText(Localization::rsExpandAll);
    acRefresh->setText(Localization::rsDSSRefresh);
    vtFields->beTextFilter->setPlaceholderText(Localization::rsDSSSearch);
    btOK->setText(Localization::rsDSSOK);
    btCancel->setText(Localization::rsDSSCancel);
}

// The cast to unsigned lets one comparison refuse both ends: a negative value turns into a very
// large number and gives null, just as one at or past the count does.
QAction *TChartsDataStructureSettingForm::ActionCommand(TCMChartsDataStructureFieldActionType action) const
{
    return quint32(action) < TCMChartsDataStructureFieldActionTypeCount ? FActionCommands[action] : nullptr;
}

// Binds the form to a setting and starts the first load. The handles, connection type and dataset
// type are stored first, because the icon, the filter setup and the title below read them. It can
// be called again for another setting, which is why the old wrapper is deleted here.
void TChartsDataStructureSettingForm::PrepareShowLibKor(void *workspaceDesignFormHandle, void *dataSourceHandle,
                                                        void *setting, TCMChartsDataSourceDatasetType datasetType)
{
    FWorkspaceDesignFormHandle = workspaceDesignFormHandle;
    FDataSourceHandle = dataSourceHandle;
    delete FCMDataStructureSetting;
    FCMDataStructureSetting = new TCMChartsDataStructureSetting;
    FCMDataStructureSetting->FCCHandle = setting;
    {
        TCMAccessBracket bracket(*FCMDataStructureSetting, TCMAccessBracket::Read);
        FHolderHandle = FCMDataStructureSetting->Holder();
    }
    // Without a holder the connection counts as MongoDB, which also allows custom field names in
    // the filter and has the job fetch the document filter lists.
    TCMBase *holder = FHolderHandle ? ObtainCMBaseByHandle(FHolderHandle, false) : nullptr;
    FCCConnType = holder ? holder->ConnType() : ccMONGODB;
    FDatasetType = datasetType;
    LoadWindowIcon();
    SetIconIndex(TableImageIndex);
    FFilterSortFrame->SetConnType(FCCConnType);
    FFilterSortFrame->SetAllowCustomFieldName(FCCConnType == ccMONGODB);
    FFilterSortFrame->SetupControls();
    // The job started below waits on this event before it does anything. The reset has to come
    // before the job starts, or a signal left from an earlier showing would let it run at once.
    FPrepareShowEvent->Reset();
    plTop->hide();
    BuildTitleCaption();
    UpdateCaption();
    SetControlsEnabled(false);
    // The job gets copies of the handles and its own share of the event, and does not capture the
    // form. The event therefore lives as long as the job that waits on it.
    const std::shared_ptr<TAutoResetEvent> shown = FPrepareShowEvent;
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    void *holderHandle = FHolderHandle;
    const quint32 formID = FormID();
    const bool documents = FCCConnType == ccMONGODB;
    TFilterNestedListFrame *filter = FFilterSortFrame->FilterNestedListFrame();
    ThreadForRefreshDatasetAction(
        [shown, service, dataSource, setting, holderHandle, formID, documents, filter] {
            shown->Wait();
            CoreFacade->chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, setting);
            FilterEditorFeeds::FeedConstantLists(holderHandle, formID, filter);
            if (documents)
                FilterEditorFeeds::FeedDocumentFilterLists(holderHandle, [formID] { return IsFormAlive(formID); }, filter);
        },
        [this] {
            // The title is built a second time because the table name is read from the setting,
            // which the job has just updated.
            SetControlsEnabled(true);
            BuildTitleCaption();
            UpdateCaption();
            AfterPrepareShow();
        });
}

void TChartsDataStructureSettingForm::LoadWindowIcon()
{
    if (TVirtualImageList *images = ObtainImageList(il16x16, this))
        setWindowIcon(images->GetIcon(FDatasetType == ChartsDataSourceDatasetTypeView ? ViewImageIndex : TableImageIndex));
}

// Runs the job through the preview frame and then, if the form still exists, refreshes the preview
// and calls done. The caption carries the loading text from before the start until done has
// returned.
void TChartsDataStructureSettingForm::ThreadForRefreshDatasetAction(const std::function<void()> &job,
                                                                    const std::function<void()> &done)
{
    FStatusCap = Localization::rsDSDLoading + QStringLiteral(" -- ");
    UpdateCaption();
    FThreadOpened = true;
    const quint32 formID = FormID();
    FFrame->QueryThreadForDataset(job, nullptr, [this, formID, done](bool) {
        // The form may be gone when the job ends, so it is looked up by its number before any
        // member is touched.
        if (!IsFormAlive(formID))
            return;
        // The preview comes before done, as the callers' done functions size and hide columns of
        // the grid that is filled here. FThreadOpened is cleared last, so a reload asked for from
        // inside done is ignored.
        RefreshPreview();
        if (done)
            done();
        FStatusCap.clear();
        UpdateCaption();
        FThreadOpened = false;
    });
}

// Runs once after the first load and follows a fixed order. The tree must be filled before
// ShowHideFieldColumns, which takes the ticks from it, and the row id column is hidden last
// because that pass would show it again if its field is ticked.
void TChartsDataStructureSettingForm::AfterPrepareShow()
{
    plTop->show();
    spFilter->show();
    spFilter->setEnabled(!FFilterSortFrame->IsCollapsed());
    PrepareFilterFieldList();
    FilterStatusChanged();
    RefreshFieldTree();
    ShowHideFieldColumns();
    HideRowIDColumn();
}

// Reloads the setting after an edit. A call during a running load is dropped and not queued. The
// handles are copied to locals so that the job does not read them from the form.
void TChartsDataStructureSettingForm::updateDataStructureSetting()
{
    if (!FCMDataStructureSetting || FThreadOpened)
        return;
    SetControlsEnabled(false);
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    void *setting = FCMDataStructureSetting->FCCHandle;
    ThreadForRefreshDatasetAction(
        [service, dataSource, setting] {
            CoreFacade->chartsWorkspaceFormUpdateDataStructureSetting(service, dataSource, setting);
        },
        [this] {
            SetControlsEnabled(true);
            PrepareFilterFieldList();
            FilterStatusChanged();
            RefreshFieldTree();
            ShowHideFieldColumns();
        });
}

// FControlsEnabled is stored first because FilterStatusChanged reads it. The loop switches OK on
// with the rest, and the call at the end switches it off again if the filter still has changes
// that were not applied.
void TChartsDataStructureSettingForm::SetControlsEnabled(bool enabled)
{
    FControlsEnabled = enabled;
    for (QWidget *control : std::initializer_list<QWidget *>{vtFields, FFrame, FFilterSortFrame, btOK, btCancel})
        control->setEnabled(enabled);
    if (enabled)
        FilterStatusChanged();
}

void TChartsDataStructureSettingForm::PrepareFilterFieldList()
{
    if (!FCMDataStructureSetting)
        return;
    TFilterStringList names;
    {
        TCMAccessBracket bracket(*FCMDataStructureSetting, TCMAccessBracket::Read);
        FFilterSortFrame->FilterHandle = FCMDataStructureSetting->Filters();
        // The filter list compares each field as its type: the object of a
        // name is its dataset field type.
        QHash<QString, qint64> types;
        // The types come from the setting's current fields, while the names offered below are
        // those of the original table, so the two lists are joined by name.
        for (qint32 i = 0; i < FCMDataStructureSetting->FieldsCount(); ++i) {
            TCMChartsDataStructureField field;
            field.FCCHandle = FCMDataStructureSetting->GetField(i);
            TCMAccessBracket fieldBracket(field, TCMAccessBracket::Read);
            types.insert(field.FieldName(), TCCZelmora::ChartsFieldTypeToDatasetFieldType(field.ChartsFieldType()));
        }
        const qint32 count = FCMDataStructureSetting->TableOriginalFieldNamesCount();
        for (qint32 i = 0; i < count; ++i) {
            const QString name = FCMDataStructureSetting->GetTableOriginalFieldName(i);
            // An original name with no matching field falls back to string: with originals a and b
            // but only a among the fields, b is compared as text.
            names.AddObject(name, types.value(name, DatasetFieldTypeString));
        }
    }
    // The names were copied inside the block, so the read bracket is already closed when the
    // filter frame starts to work with them.
    FFilterSortFrame->SetFieldList(names, true);
    FFilterSortFrame->PrepareShow();
}

// Pending edits win over an applied filter: one that was applied and then changed shows the edited
// icon. OK stays off in that state, so the dialog cannot be confirmed with a filter that differs
// from the one the preview was loaded with.
void TChartsDataStructureSettingForm::FilterStatusChanged()
{
    TPngTwoSideSpeedButton *icon = FFilterSortFrame->FilterNestedListFrame()->FilterIcon();
    QImage image;
    const QString name = FFilterSortFrame->PendingChanges() ? QStringLiteral("TABLE_FILTER_EDITED")
                         : FFilterSortFrame->IsFiltered()   ? QStringLiteral("TABLE_FILTER_APPLIED")
                                                            : QStringLiteral("TABLE_FILTER");
    LoadImageFromResourceName(this, &image, name, false, true);
    // If the picture cannot be loaded the icon keeps the one it had.
    if (!image.isNull())
        icon->SetPngImage(&image);
    btOK->setEnabled(FControlsEnabled && !FFilterSortFrame->PendingChanges());
}

void TChartsDataStructureSettingForm::RefreshPreview()
{
    if (!FCMDataStructureSetting)
        return;
    void *dataset = nullptr;
    {
        TCMAccessBracket bracket(*FCMDataStructureSetting, TCMAccessBracket::Read);
        dataset = FCMDataStructureSetting->PreviewDataset();
    }
    // With no preview dataset the grid is left as it is.
    if (!dataset)
        return;
    FFrame->Refresh(dataset);
    if (TCCDataset *shown = FFrame->CCDatasetForDisplay())
        shown->SetReadOnly(true);
}

// Rebuilds all nodes from the setting. The selection is remembered by full name, since clear()
// destroys the items and a field's index can shift when fields are added or removed. If that field
// is gone, nothing is selected again.
void TChartsDataStructureSettingForm::RefreshFieldTree()
{
    TVirtualStringTree *tree = vtFields->VTree;
    QTreeWidgetItem *current = tree->currentItem();
    const QString selected = current ? current->data(0, FieldNameRole).toString() : QString();
    // Filling the tree raises itemChanged for the nodes; the flag keeps vtFieldsVTreeChecked from
    // writing to the fields while they are being read.
    FBuildingTree = true;
    tree->setUpdatesEnabled(false);
    tree->clear();
    QHash<QString, QTreeWidgetItem *> nodes;
    QTreeWidgetItem *select = nullptr;
    {
        TCMAccessBracket bracket(*FCMDataStructureSetting, TCMAccessBracket::Read);
        const qint32 count = FCMDataStructureSetting->FieldsCount();
        for (qint32 i = 0; i < count; ++i) {
            TCMChartsDataStructureField field;
            field.FCCHandle = FCMDataStructureSetting->GetField(i);
            TCMAccessBracket fieldBracket(field, TCMAccessBracket::Read);
            const QString name = field.FieldName();
            // Only dots part a path: a.b.c is c under b under a.
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            // For address.city the last dot is at 7, so the node shows city and its parent path is
            // address. A name without a dot gives -1, is shown whole and gets an empty parent
            // path.
            const QString display = dot < 0 ? name : name.mid(dot + 1);
            const QString parentPath = dot < 0 ? QString() : name.left(dot);
            TCMChartsDataStructureFieldActionType action = ChartsDataStructureFieldActionTypeNone;
            // A field without an action setting is kept as None, so the menu ticks the entry with
            // that value.
            if (void *handle = field.FieldActionSetting()) {
                TCMChartsDataStructureFieldActionSetting setting;
                setting.FCCHandle = handle;
                TCMAccessBracket actionBracket(setting, TCMAccessBracket::Read);
                action = setting.ActionType();
            }
            // A parent is found only if it came earlier in the field list. When a.b comes before
            // a, or a is missing, the node is placed at the top level and shows just b.
            QTreeWidgetItem *parent = nodes.value(parentPath);
            auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            const QString description = field.Description();
            node->setText(0, description.isEmpty() ? display : display + QLatin1Char(' ') + description);
            node->setData(0, FieldIndexRole, i);
            node->setData(0, FieldNameRole, name);
            node->setData(0, OriginalTypeRole, quint32(field.OriginalFieldValueType()));
            node->setData(0, ActionTypeRole, quint32(action));
            node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            // The node has no children yet, so this tick does not spread. Once children are added,
            // the tristate flag makes Qt derive the parent's state from them: one ticked and one
            // unticked child give a mixed parent.
            node->setCheckState(0, field.Enabled() ? Qt::Checked : Qt::Unchecked);
            node->setExpanded(true);
            if (TVirtualImageList *images = ObtainImageList(il16x16, tree))
                node->setIcon(0, images->GetIcon(ObtainDataStructureFieldImageIndex(
                                     quint32(field.FieldValueType()), quint32(field.ChartsFieldType()))));
            if (name == selected)
                select = node;
            // If a name occurs twice, the later node takes its place here and receives the
            // children that follow.
            nodes.insert(name, node);
        }
    }
    if (select)
        tree->setCurrentItem(select);
    tree->setUpdatesEnabled(true);
    FBuildingTree = false;
    // The new nodes have not met the text filter yet, so it is run again for the text still in the
    // box. Scrolling comes after it, when the visible rows are settled.
    vtFields->beTextFilterChange();
    vtFields->ScrollToSelectedNode();
}

// Walks the whole tree, nested nodes included, and returns the first whose full dotted name
// matches exactly in case, or null when there is none.
QTreeWidgetItem *TChartsDataStructureSettingForm::FieldNode(const QString &fieldName) const
{
    for (QTreeWidgetItemIterator it(vtFields->VTree); *it; ++it) {
        if ((*it)->data(0, FieldNameRole).toString() == fieldName)
            return *it;
    }
    return nullptr;
}

// Writes a tick to its field at once and shows or hides the column, with no reload. Ticking a
// parent also changes its children, and each changed node arrives here in a call of its own.
void TChartsDataStructureSettingForm::vtFieldsVTreeChecked(QTreeWidgetItem *node)
{
    if (FBuildingTree || !node || !FCMDataStructureSetting)
        return;
    // Only an unticked node leaves its field out: a mixed parent keeps it.
    const bool enabled = node->checkState(0) != Qt::Unchecked;
    {
        TCMAccessBracket bracket(*FCMDataStructureSetting, TCMAccessBracket::Read);
        TCMChartsDataStructureField field;
        field.FCCHandle = FCMDataStructureSetting->GetField(node->data(0, FieldIndexRole).toInt());
        TCMAccessBracket fieldBracket(field, TCMAccessBracket::ReadWrite);
        // A child's tick also signals its tristate parents, and other item changes end up here
        // too. Comparing first avoids writing a value the field already has.
        if (field.Enabled() != enabled)
            field.setEnabled(enabled);
    }
    ShowHideColumn(node->data(0, FieldNameRole).toString(), enabled);
}

// Moves the preview to the column of the clicked field. The grid counts its leading indicator
// columns as well, so with an offset of 1 the field column 2 is grid column 3. A field with no
// column is ignored.
void TChartsDataStructureSettingForm::vtFieldsVTreeDblClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString name = node->data(0, FieldNameRole).toString();
    TZelmoraGrid *grid = FFrame->NGrid;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        if (grid->Column(i)->FieldName == name) {
            grid->SetCol(i + grid->IndicatorOffset());
            grid->setFocus();
            return;
        }
    }
}

void TChartsDataStructureSettingForm::ShowHideColumn(const QString &fieldName, bool show)
{
    // The viewer's own rule: a column shown again comes back at the width
    // it had when it was hidden. A column that already shows as asked is
    // left alone, so that the fitted widths stay.
    if (IsColumnShown(fieldName) != show)
        FFrame->ShowHideColumn(fieldName, show);
}

// A name without a column counts as not shown. ShowHideColumn therefore does nothing when asked to
// hide it, but still passes a request to show it on to the frame.
bool TChartsDataStructureSettingForm::IsColumnShown(const QString &fieldName) const
{
    TZelmoraGrid *grid = FFrame->NGrid;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        if (grid->Column(i)->FieldName == fieldName)
            return grid->Column(i)->Visible;
    }
    return false;
}

// Brings the columns in line with the ticks after a load. Widths are fitted before anything is
// hidden, so that a column hidden here has its fitted width to come back to.
void TChartsDataStructureSettingForm::ShowHideFieldColumns()
{
    if (!FFrame->CCDatasetForDisplay())
        return;
    FFrame->SizeAllColumnsToFit(false);
    // The iterator has no flags, so nodes hidden by the text filter are walked too, and typing in
    // the search box does not decide which columns show.
    for (QTreeWidgetItemIterator it(vtFields->VTree); *it; ++it)
        ShowHideColumn((*it)->data(0, FieldNameRole).toString(), (*it)->checkState(0) != Qt::Unchecked);
    FFrame->NGrid->viewport()->update();
}

// Acts only for Oracle and SQLite. The name is compared in upper case, so rowid matches as well,
// but the column's own spelling is passed on because IsColumnShown compares exactly.
void TChartsDataStructureSettingForm::HideRowIDColumn()
{
    if (FCCConnType != ccORA && FCCConnType != ccSQLITE)
        return;
    TZelmoraGrid *grid = FFrame->NGrid;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        if (grid->Column(i)->FieldName.toUpper() == QLatin1String("ROWID"))
            ShowHideColumn(grid->Column(i)->FieldName, false);
    }
}

// Sets the menu up for the current node each time it opens. Removing needs a node, and the shaping
// commands with the separator above them appear only for arrays.
void TChartsDataStructureSettingForm::PopupMenu1Popup()
{
    acRemoveField->setEnabled(false);
    QTreeWidgetItem *node = vtFields->VTree->currentItem();
    if (!node)
        return;
    acRemoveField->setEnabled(true);
    // Only array fields can be shaped.
    const bool isArray = node->data(0, OriginalTypeRole).toUInt() == DatasetValueTypeArray;
    N1->setVisible(isArray);
    // The array test uses the original value type, not the current one that picks the icon, so an
    // array already turned into its size still offers the commands to change it back.
    const quint32 current = node->data(0, ActionTypeRole).toUInt();
    for (quint32 i = 0; i < TCMChartsDataStructureFieldActionTypeCount; ++i) {
        FActionCommands[i]->setVisible(isArray);
        FActionCommands[i]->setChecked(i == current);
    }
}

// Stores how the current array field is shaped and reloads, because a new shape can change both
// the field list and the preview. A field without an action setting is left alone and no reload is
// started.
void TChartsDataStructureSettingForm::SetFieldActionType(TCMChartsDataStructureFieldActionType action)
{
    QTreeWidgetItem *node = vtFields->VTree->currentItem();
    if (!node || !FCMDataStructureSetting)
        return;
    {
        TCMAccessBracket bracket(*FCMDataStructureSetting, TCMAccessBracket::Read);
        TCMChartsDataStructureField field;
        field.FCCHandle = FCMDataStructureSetting->GetField(node->data(0, FieldIndexRole).toInt());
        TCMAccessBracket fieldBracket(field, TCMAccessBracket::ReadWrite);
        TCMChartsDataStructureFieldActionSetting setting;
        setting.FCCHandle = field.FieldActionSetting();
        if (!setting.FCCHandle)
            return;
        TCMAccessBracket actionBracket(setting, TCMAccessBracket::ReadWrite);
        setting.setActionType(action);
    }
    // The block above has closed its brackets by now; the job started here updates the same
    // setting on another thread.
    updateDataStructureSetting();
}

// Only the top nodes are set, and the tristate flag carries the tick down: unticking a also
// unticks a.b and a.c. Each change reaches vtFieldsVTreeChecked, which stores it and hides the
// column.
void TChartsDataStructureSettingForm::SetTopLevelFieldsChecked(bool tick)
{
    TVirtualStringTree *tree = vtFields->VTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
}

void TChartsDataStructureSettingForm::AddField()
{
    if (!FCMDataStructureSetting)
        return;
    QString name;
    // A refused name brings the prompt back with what was typed.
    while (InputTextDialog(Localization::rsDSSFieldName, Localization::rsDSSFieldName, Localization::rsDSSAdd, QChar(),
                           name) == mrOk) {
        // The new field is not put into the tree by hand; the reload reads it back from the
        // setting with its type and icon. Cancelling the prompt ends the loop with nothing
        // changed.
        if (CoreFacade->chartsWorkspaceFormAddFieldToDataStructureSetting(
                FWorkspaceDesignFormHandle, FDataSourceHandle, FCMDataStructureSetting->FCCHandle, name)) {
            updateDataStructureSetting();
            return;
        }
    }
}

// Removes the current field by its full dotted name, not by the text shown. The tree is reloaded
// only when the core reports success.
void TChartsDataStructureSettingForm::RemoveField()
{
    QTreeWidgetItem *node = vtFields->VTree->currentItem();
    if (!node || !FCMDataStructureSetting)
        return;
    if (CoreFacade->chartsWorkspaceFormRemoveFieldInDataStructureSetting(
            FWorkspaceDesignFormHandle, FDataSourceHandle, FCMDataStructureSetting->FCCHandle,
            node->data(0, FieldNameRole).toString()))
        updateDataStructureSetting();
}

void TChartsDataStructureSettingForm::BuildTitleCaption()
{
    QString table;
    if (FCMDataStructureSetting) {
        TCMAccessBracket bracket(*FCMDataStructureSetting, TCMAccessBracket::Read);
        table = FCMDataStructureSetting->TableName();
    }
    // The view test comes first, so a MongoDB view is titled as a view and not as a collection. A
    // table named orders gives orders, its location, a dash and the type name.
    FFormTypeName = FDatasetType == ChartsDataSourceDatasetTypeView ? Localization::rsDSPVView
                    : FCCConnType == ccMONGODB                      ? Localization::rsDSPVCollection
                                                                    : Localization::rsDSPVTable;
    FTitleCap = table + ObtainObjectLocationCaption(FHolderHandle, true) + QStringLiteral(" - ") + FFormTypeName;
}

bool TChartsDataStructureSettingForm::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the focused control first and then each parent while
    // it is not taken: only the first delivery inside this window is
    // previewed. With no control focused (folding the filter hides the one
    // that was) the window itself receives it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible()) {
        // The filter sits on the whole application, so it also sees events for objects that are
        // not widgets and for other windows. The checks above make this cast valid and skip a form
        // that is only hidden.
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        // isAncestorOf holds only for widgets in the same window, so keys typed in a dialog opened
        // over this one are not previewed. Returning true ends the delivery, and the focused
        // control does not get the key.
        if (((widget == focus && (widget == this || isAncestorOf(widget))) || (widget == this && !focus)) &&
            FormKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TWindowBaseForm::eventFilter(watched, event);
}

// Returns true only if the key was used, and otherwise it goes on to the focused control. Shift is
// not tested, so Ctrl+Shift+F opens the search just as Ctrl+F does.
bool TChartsDataStructureSettingForm::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const auto toFilter = [&] {
        // The filter is hidden until the first load is done, and until then its keys pass through
        // untouched.
        if (!FFilterSortFrame->isVisible())
            return false;
        // The list answers virtual keys, not Qt's key numbers (which for
        // the arrows, Home, End and Delete do not fit in 16 bits).
        quint16 code = VirtualKeyOfQtKey(key);
        FFilterSortFrame->HandleKeyDown(this, code, ShiftStateOfModifiers(modifiers));
        // The frame receives the code as a variable, and a value of 0 after the call is read as
        // the key having been taken.
        return code == 0;
    };
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Up and Alt+Down belong to the preview unless Ctrl is held.
        if (alt && !ctrl)
            return false;
        // Plain arrows reach the filter, and so does Ctrl+Alt+Up, since only Alt without Ctrl was
        // turned away above.
        return toFilter();
    case Qt::Key_Space:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Delete:
        return toFilter();
    case Qt::Key_A:
        // Without Ctrl the filter is not even asked, so a typed letter a still reaches a text box.
        return ctrl && !alt && toFilter();
    case Qt::Key_R:
        // The filter's Apply button offers Ctrl+R in its hint; the frame
        // applies on it.
        return ctrl && !alt && toFilter();
    case Qt::Key_F:
        if (!ctrl || alt)
            return false;
        FFrame->ShowFind();
        return true;
    case Qt::Key_F3:
        FFrame->FindNext();
        return true;
    default:
        return false;
    }
}

// The base theme goes first, so the dark panel colour set here is the one that stays. The other
// themes keep what the base class gave the two panels.
void TChartsDataStructureSettingForm::ApplyTheme()
{
    TWindowBaseForm::ApplyTheme();
    if (ZelmoraOptions.ZelmoraTheme == themeDark) {
        SetControlColor(plLeft, 0x282828);
        SetControlColor(plTop, 0x282828);
    }
    FFrame->ApplyTheme();
    FFilterSortFrame->ApplyTheme();
}

void TChartsDataStructureSettingForm::FormShow()
{
    // While a load has the frame disabled, its grid is disabled with it and cannot take the focus,
    // so the focus is left where it is.
    if (FFrame->NGrid->isEnabled())
        FFrame->NGrid->setFocus();
}

// The window stays open until the running load has finished, including the time its job still
// waits for the show event, because the completion works on the form's controls.
void TChartsDataStructureSettingForm::FormCloseQuery(bool &CanClose) { CanClose = !FThreadOpened; }

// Closing only hides the form, so the object and its wrapper stay and PrepareShowLibKor can use it
// again. The key filter stays installed too, which is why eventFilter checks isVisible.
void TChartsDataStructureSettingForm::FormClose(TCloseAction &Action) { Action = caHide; }
