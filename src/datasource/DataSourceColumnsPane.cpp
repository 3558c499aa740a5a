/*
 * Builds a filterable tree of check boxes beside the preview grid and turns ticks into shown or
 * hidden grid columns. RefreshColumnsTree fills the tree from field handles; from then on a tick
 * travels through itemChanged to NodeChecked, which has the viewer show or hide the column and
 * records hidden fields by UUID, so that the next rebuild can restore them. FBuilding mutes that
 * path while the code itself sets boxes and captions. The menu commands work on the same tree, and
 * their visibility is worked out anew each time the menu opens, from the node last right-clicked.
 */
#include "DataSourceColumnsPane.h"

#include "ChartsSmoothScroll.h"
#include "CustomFieldFieldTree.h"
#include "CCZelmora.h"
#include "CMChartsChartField.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsFieldSortType.h"
#include "ThemeColors.h"
#include "DataEditFrame.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"
#include "ImageLoadFunctions.h"
#include "KorInterface.h"
#include "Localization.h"
#include "VTFilterFrame.h"
#include "ZelmoraRoutines_Charts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace libkorInterface;
using namespace Localization;

namespace {

// Only field nodes are given a UUID under this role. A node whose UUID reads empty is therefore a
// group, and the handlers below tell the two apart by that alone.
constexpr int FieldUUIDRole = Qt::UserRole;
constexpr int TableNameRole = Qt::UserRole + 1;
constexpr int FieldTypeRole = Qt::UserRole + 2;
constexpr int FieldPtrRole = Qt::UserRole + 3;

// The caption of a group with its tick count: "Orders" with two of three fields ticked gives
// "Orders (2/3)". The name comes from the plain caption kept under UserRole + 5, not from the
// node's text, or each update would append another count to the last one. Fields the filter hides
// are counted too.
QString groupLabel(QTreeWidgetItem *group)
{
    int ticked = 0;
    for (int i = 0; i < group->childCount(); ++i)
        ticked += group->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return group->data(0, Qt::UserRole + 5).toString() + QStringLiteral(" (%1/%2)").arg(ticked).arg(group->childCount());
}

} // namespace

// The preview must already have its grid panel, with the viewer in a QVBoxLayout, and the form its
// bottom area and actions, since the constructor rearranges the first two and looks the actions up
// by name.
TDataSourceColumnsPane::TDataSourceColumnsPane(TChartsDataSourceDesignForm *form, TDataSourcePreview *preview)
    : QObject(form), FForm(form), FPreview(preview)
{
    QWidget *plGrid = preview->GridPanel();
    auto *gridLayout = qobject_cast<QVBoxLayout *>(plGrid->layout());
    TDataEditFrame *viewer = preview->DataEditFrame();
    // The viewer leaves the panel's layout before the splitter takes it over as a child; the
    // splitter then fills the place it had.
    gridLayout->removeWidget(viewer);

    spColumns = new QSplitter(Qt::Horizontal, plGrid);
    spColumns->setObjectName(QStringLiteral("spColumns"));
    // Dragging the splitter can narrow a side to its minimum width but not close it, so the pane
    // disappears only through the toggle command, which keeps the button's state true.
    spColumns->setChildrenCollapsible(false);
    plColumns = new QWidget(spColumns);
    plColumns->setObjectName(QStringLiteral("plColumns"));
    plColumns->setMinimumWidth(form->ScaleValue(100));
    auto *pane = new QVBoxLayout(plColumns);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    vtColumns = new TVTFilterFrame(plColumns);
    vtColumns->setObjectName(QStringLiteral("vtColumns"));
    vtColumns->beTextFilter->setPlaceholderText(rsPopupSearch);
    vtColumns->SetAlwaysShowTextFilter(true);
    new TChartsVTreeSmoothScroll(vtColumns->VTree);
    pane->addWidget(vtColumns, 1);
    plColumnsBottom = new QWidget(plColumns);
    plColumnsBottom->setObjectName(QStringLiteral("plColumnsBottom"));
    plColumnsBottom->setFixedHeight(form->ScaleValue(22));
    pane->addWidget(plColumnsBottom);
    spColumns->addWidget(plColumns);
    spColumns->addWidget(viewer);
    // Index 1 is the viewer: it takes up the extra width when the window grows, while the pane
    // tends to keep its own.
    spColumns->setStretchFactor(1, 1);
    spColumns->setSizes({form->ScaleValue(200), form->ScaleValue(600)});
    gridLayout->addWidget(spColumns, 1);

    // The bottom tool bar heads the bottom area, over the columns pane and
    // the grid, with a line under it.
    QWidget *bottom = form->plBottom;
    // Without a box layout here the cast gives null; the tool bar is still created as a child of
    // the bottom area, but is not inserted into a layout.
    auto *bottomLayout = qobject_cast<QBoxLayout *>(bottom->layout());
    plBottomToolBar = new QWidget(bottom);
    plBottomToolBar->setObjectName(QStringLiteral("plBottomToolBar"));
    auto *toolBar = new QHBoxLayout(plBottomToolBar);
    toolBar->setContentsMargins(form->ScaleValue(4), 0, form->ScaleValue(4), 0);
    btToggleColumn = new QToolButton(plBottomToolBar);
    btToggleColumn->setObjectName(QStringLiteral("btToggleColumn"));
    btToggleColumn->setCheckable(true);
    btToggleColumn->setChecked(true);
    btToggleColumn->setText(rsDSDColumns);
    btDropDownNewCustomField = new QToolButton(plBottomToolBar);
    btDropDownNewCustomField->setObjectName(QStringLiteral("btDropDownNewCustomField"));
    btDropDownNewCustomField->setText(rsDSDNewCustomField);
    // Each shows its picture before its text.
    for (const auto &[button, picture] : {std::pair{btToggleColumn, "COLUMNS"},
                                          std::pair{btDropDownNewCustomField, "CHARTS_CUSTOMIZED_FIELD"}}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        LoadImageFromResourceName(form, button, QLatin1String(picture), false, true);
    }
    toolBar->addWidget(btToggleColumn);
    toolBar->addWidget(btDropDownNewCustomField);
    toolBar->addStretch(1);
    plBottomToolBar->setFixedHeight(form->ScaleValue(34));
    plBottomToolBarBorder = new QWidget(bottom);
    plBottomToolBarBorder->setObjectName(QStringLiteral("plBottomToolBarBorder"));
    plBottomToolBarBorder->setFixedHeight(1);
    if (bottomLayout) {
        // Inserting at 0 and then at 1 puts the bar first and its line second, ahead of whatever
        // the layout already holds.
        bottomLayout->insertWidget(0, plBottomToolBar);
        bottomLayout->insertWidget(1, plBottomToolBarBorder);
    }

    TVirtualStringTree *tree = vtColumns->VTree;
    tree->setObjectName(QStringLiteral("VTree"));
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->setIndentation(form->ScaleValue(18));
    // Compares with the plain name under UserRole + 5, so the count in a group's caption is never
    // searched: "2/3" does not find "Orders (2/3)". The filter text has to arrive upper-cased,
    // because only the name is upper-cased here.
    vtColumns->OnTextFilterQueryVisible = [](TVTFilterFrame *, QTreeWidgetItem *node, QString &filterUpper) {
        if (filterUpper.isEmpty())
            return tvfVisible;
        const QString name = node->data(0, Qt::UserRole + 5).toString();
        return name.toUpper().contains(filterUpper) ? tvfVisible : tvfNotVisible;
    };
    // Qt sends itemChanged for changes made by code as well as by the user, and for captions and
    // pictures as well as ticks. SetChecked and the group handling rely on this to reach the grid;
    // code that must not reach it sets FBuilding first.
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) {
        if (!FBuilding)
            NodeChecked(node);
    });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) { SelectGridColumnOf(node); });
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint &at) {
        // Null over empty space, which leaves the menu without its field commands. It is set
        // before the menu pops up, because PopupMenuColumnsPopup reads it from aboutToShow.
        FColumnsTreeRightClickNode = tree->itemAt(at);
        // A right click on a node that is already selected keeps the whole selection, so the item
        // commands can act on several nodes; on another node it first makes that node the only
        // selected one.
        if (FColumnsTreeRightClickNode && !FColumnsTreeRightClickNode->isSelected()) {
            tree->clearSelection();
            FColumnsTreeRightClickNode->setSelected(true);
        }
        PopupMenuColumns->popup(tree->viewport()->mapToGlobal(at));
    });
    tree->installEventFilter(this);
    // Comes last, since it connects the two tool buttons created above.
    BuildMenus();
}

QAction *TDataSourceColumnsPane::Action(const char *name) const
{
    return FForm->Actions()->Action(name);
}

// Returning true stops the key here, so the tree does not also handle it; other events go on as
// usual.
bool TDataSourceColumnsPane::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+F (without Alt) opens the filter box.
    if (watched == vtColumns->VTree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & Qt::AltModifier)) {
            vtColumns->ShowTextFilter();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TVirtualStringTree *TDataSourceColumnsPane::Tree() const
{
    return vtColumns->VTree;
}

void TDataSourceColumnsPane::BuildMenus()
{
    PopupMenuColumns = new QMenu(FForm);
    PopupMenuColumns->setObjectName(QStringLiteral("PopupMenuColumns"));
    // The separators are numbered from 1 and slot 0 stays null. Numbers 1 to 5 follow the edit and
    // remove entries of the kind at index number - 1, 6 stands before the item commands and 7
    // after them.
    for (int i = 1; i <= 7; ++i) {
        ColumnsN[i] = new QAction(this);
        ColumnsN[i]->setSeparator(true);
        ColumnsN[i]->setObjectName(QStringLiteral("ColumnsN%1").arg(i));
    }
    // The order is significant: PopupMenuColumnsPopup uses the kind number returned by the preview
    // as an index into the same list, and the add actions further down are matched to
    // TCustomFieldKind by position. A new or moved kind has to change in each of these lists.
    static const char *const kinds[] = {"ChangeType", "Concat", "Mapped", "Sorted", "Calculated"};
    // The entries of a node stand as over no node until the menu first
    // opens over one: a custom field's own, and those of the selected nodes.
    const auto addHidden = [this](QAction *entry) {
        entry->setVisible(false);
        PopupMenuColumns->addAction(entry);
    };
    for (int k = 0; k < 5; ++k) {
        for (const char *pattern : {"acEditCustom%1Field2", "acRemoveCustom%1Field2"})
            addHidden(Action(QString::fromLatin1(pattern).arg(QLatin1String(kinds[k])).toLatin1()));
        PopupMenuColumns->addAction(ColumnsN[k + 1]);
    }
    for (const char *kind : kinds)
        PopupMenuColumns->addAction(Action(QStringLiteral("acAddCustom%1Field2").arg(QLatin1String(kind)).toLatin1()));
    PopupMenuColumns->addAction(ColumnsN[6]);
    for (const char *name : {"acSelectItems", "acUnselectItems"})
        addHidden(Action(name));
    PopupMenuColumns->addAction(ColumnsN[7]);
    PopupMenuColumns->addAction(Action("acSelectAll2"));
    PopupMenuColumns->addAction(Action("acUnselectAll2"));
    PopupMenuColumns->addSeparator();
    PopupMenuColumns->addMenu(FForm->Actions()->ItemOrderMenu());
    connect(PopupMenuColumns, &QMenu::aboutToShow, this, [this] { PopupMenuColumnsPopup(); });

    // The drop-down of new custom fields: the grid set's add actions under
    // shorter texts.
    PopupMenuNewCustomField = new QMenu(FForm);
    PopupMenuNewCustomField->setObjectName(QStringLiteral("PopupMenuNewCustomField"));
    for (const char *item : {"miChangeTypeField", "miConcatField", "miMappedField", "miSortedField", "miCalculatedField"})
        PopupMenuNewCustomField->addAction(Action(item));
    connect(PopupMenuNewCustomField, &QMenu::aboutToShow, this, [this] {
        // The grid's actions are brought up to date first, because the loop below copies their
        // enabled state.
        FPreview->UpdateGridCustomFieldActions();
        // The designer's add commands follow the grid's.
        static const char *const adds[] = {"acAddCustomChangeTypeField", "acAddCustomConcatField",
                                           "acAddCustomMappedField", "acAddCustomSortedField",
                                           "acAddCustomCalculatedField"};
        for (int k = 0; k < 5; ++k)
            Action(adds[k])->setEnabled(FPreview->AddCustomFieldAction(TCustomFieldKind(k))->isEnabled());
    });
    connect(btDropDownNewCustomField, &QToolButton::clicked, this, [this] {
        const QPoint at = btDropDownNewCustomField->mapToGlobal(
            QPoint(0, btDropDownNewCustomField->height() + FForm->ScaleValue(3)));
        PopupMenuNewCustomField->popup(at);
    });

    connect(Action("acToggleColumns"), &QAction::triggered, this, [this] { acToggleColumnsExecute(); });
    connect(Action("acHideColumn"), &QAction::triggered, this, [this] { acHideColumnExecute(); });
    // A click has already flipped the checkable button; triggering the action flips the action as
    // well, and its handler then sets the button from the action. If the two ever differ, the
    // action decides. Setting the button by code emits no clicked signal, so this does not loop.
    connect(btToggleColumn, &QToolButton::clicked, this, [this] { Action("acToggleColumns")->trigger(); });
    connect(Action("acSelectAll2"), &QAction::triggered, this, [this] { SetChecked(false, true); });
    connect(Action("acUnselectAll2"), &QAction::triggered, this, [this] { SetChecked(false, false); });
    connect(Action("acSelectItems"), &QAction::triggered, this, [this] { SetChecked(true, true); });
    connect(Action("acUnselectItems"), &QAction::triggered, this, [this] { SetChecked(true, false); });
    // Makes a slot for one of the three order functions. The returned lambda holds its own copies
    // of this and run, so it outlives this local helper, and it reads the workspace handle only
    // when the command is triggered.
    const auto order = [this](void (*run)(QAction *, QAction *, QAction *, void *)) {
        return [this, run] {
            run(Action("acColumnsSortByDefault2"), Action("acColumnsSortByAsc2"), Action("acColumnsSortByDesc2"),
                FForm->FWorkspaceDesignFormHandle);
        };
    };
    connect(Action("acColumnsSortByDefault2"), &QAction::triggered, this, order(ColumnsSortByDefaultExecute));
    connect(Action("acColumnsSortByAsc2"), &QAction::triggered, this, order(ColumnsSortByAscExecute));
    connect(Action("acColumnsSortByDesc2"), &QAction::triggered, this, order(ColumnsSortByDescExecute));
}

// ---- The tree ------------------------------------------------------------------------------------------

QString TDataSourceColumnsPane::FieldUUIDOf(const QTreeWidgetItem *node)
{
    // Empty for a null node as well as for a group, so callers can pass the result of itemAt or a
    // cleared right-click node unchecked.
    return node ? node->data(0, FieldUUIDRole).toString() : QString();
}

void TDataSourceColumnsPane::ApplyTheme(bool dark)
{
    SetControlColor(plColumns, dark ? QColorToColor(QColor(40, 40, 40)) : ColorToRGB(clWindow));
    SetControlColor(plColumnsBottom, dark ? QColorToColor(QColor(64, 64, 64)) : ColorToRGB(clBtnFace));
    if (dark)
        SetControlColor(plBottomToolBar, QColorToColor(QColor(40, 40, 40)));
    SetControlColor(plBottomToolBarBorder, dark ? QColorToColor(QColor(56, 56, 56)) : ColorToRGB(clBtnShadow));
}

void TDataSourceColumnsPane::RefreshColumnsTree(const QList<void *> &fields, bool hideInGrid)
{
    TVirtualStringTree *tree = vtColumns->VTree;
    // Without this, giving each new node its box would run NodeChecked and show or hide columns
    // during the rebuild.
    FBuilding = true;
    // clear() deletes the nodes, so the remembered one must be dropped with them or the next menu
    // would read a dangling pointer.
    FColumnsTreeRightClickNode = nullptr;
    tree->clear();
    QTreeWidgetItem *group = nullptr;
    QString currentTable;
    for (void *handle : fields) {
        TCMChartsChartField field;
        field.FCCHandle = handle;
        QString name, table, uuid;
        qint32 type = 0, datasetType = 0;
        if (TDataSourcePreview::CustomFieldKindOf(handle) >= 0) {
            // A custom field: no table, its own identifier.
            uuid = TDataSourcePreview::FieldIdentity(handle).second;
            name = TDataSourcePreview::FieldIdentity(handle).first;
            TCMAccessBracket bracket(field, TCMAccessBracket::Read);
            type = qint32(ObtainListedFieldType(field));
        } else {
            // The bracket lives only to the end of this branch, so the field's properties are
            // copied out and the access ends before the tree nodes are made.
            TCMAccessBracket bracket(field, TCMAccessBracket::Read);
            name = field.GetName();
            table = field.TableName();
            uuid = field.FieldUUID();
            type = qint32(field.FieldType());
            datasetType = qint32(field.DatasetType());
        }
        // A new group starts whenever the table differs from the previous field's, so fields of
        // one table must be adjacent: Orders, Orders, Customers gives two groups, but Orders,
        // Customers, Orders gives three. The test for a null group is needed when the first field
        // is a custom one, whose empty table equals the initial currentTable.
        if (!group || table != currentTable) {
            currentTable = table;
            group = new QTreeWidgetItem(tree);
            group->setData(0, Qt::UserRole + 5, table.isEmpty() ? rsCFCustomFields : table);
            // The first field of a group decides the group's picture, through its dataset type.
            ShowFieldTreeImage(group, FieldGroupImageIndex(datasetType, table.isEmpty()));
            group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
            group->setExpanded(true);
        }
        auto *node = new QTreeWidgetItem(group);
        node->setData(0, Qt::UserRole + 5, name);
        node->setText(0, name);
        node->setData(0, FieldUUIDRole, uuid);
        node->setData(0, TableNameRole, table);
        node->setData(0, FieldTypeRole, type);
        node->setData(0, FieldPtrRole, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
        ShowFieldTreeImage(node, ObtainChartsFieldTypeImageIndex(quint32(type)));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        // Looked up by UUID, since handles and nodes may be new after a refresh. A UUID in the
        // list stays there even while its field is not among those listed, so the field comes back
        // unticked.
        const bool hidden = FHiddenFieldUUIDs.contains(uuid);
        node->setCheckState(0, hidden ? Qt::Unchecked : Qt::Checked);
        // Calls SetColumnShown directly because the UUID is in the hidden list already. A field
        // without a grid column is just left unticked.
        if (hidden && hideInGrid) {
            const int column = FindGridColumnOfField(uuid);
            if (column >= 0)
                SetColumnShown(column, false);
        }
    }
    // Done once the groups are complete, because both the box and the caption depend on the final
    // number of children.
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        UpdateGroupCheck(tree->topLevelItem(g));
    FBuilding = false;
    // The new nodes have not been through the filter yet; this applies the text still standing in
    // the box to them.
    vtColumns->beTextFilterChange();
}

void TDataSourceColumnsPane::UpdateGroupCheck(QTreeWidgetItem *group)
{
    // Setting the group's box would otherwise run NodeChecked on the group and spread its state
    // back over the fields. The former value is restored rather than false, because
    // RefreshColumnsTree calls this while its own building flag must stay on.
    const bool wasBuilding = std::exchange(FBuilding, true);
    int ticked = 0;
    for (int i = 0; i < group->childCount(); ++i)
        ticked += group->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    // With three fields, none ticked gives an empty box, three a full one, and one or two a
    // partial one.
    group->setCheckState(0, ticked == 0                    ? Qt::Unchecked
                            : ticked == group->childCount() ? Qt::Checked
                                                            : Qt::PartiallyChecked);
    group->setText(0, groupLabel(group));
    FBuilding = wasBuilding;
}

// Runs for a field or a group. A group only passes its state down: each child whose box really
// changes comes back here through itemChanged, moves its own column and has the group recounted.
void TDataSourceColumnsPane::NodeChecked(QTreeWidgetItem *node)
{
    const QString uuid = FieldUUIDOf(node);
    if (uuid.isEmpty()) {
        // A group ticks or unticks all of its fields.
        if (node->checkState(0) == Qt::PartiallyChecked)
            return;
        // Copied before the loop because the group's box changes during it. Ticking an empty group
        // of three makes it partial after the first child, and reading it again would hand that
        // partial state to the second.
        const Qt::CheckState state = node->checkState(0);
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->setCheckState(0, state);
        return;
    }
    node->checkState(0) == Qt::Checked ? ShowFieldColumn(uuid) : HideFieldColumn(uuid);
    if (QTreeWidgetItem *group = node->parent())
        UpdateGroupCheck(group);
}

// Changes boxes only; the columns follow through itemChanged. Groups come before their fields in
// the walk, so a selected group takes all of its fields along, selected or not. Nodes hidden by
// the filter are visited too.
void TDataSourceColumnsPane::SetChecked(bool selectedOnly, bool check)
{
    TVirtualStringTree *tree = vtColumns->VTree;
    const Qt::CheckState state = check ? Qt::Checked : Qt::Unchecked;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (!selectedOnly || (*it)->isSelected())
            (*it)->setCheckState(0, state);
}

int TDataSourceColumnsPane::FindGridColumnOfField(const QString &uuid) const
{
    // The position in the dataset's UUID list counts from 0 and FieldNo from 1, so a UUID at
    // position 2 belongs to the column whose field has number 3. The columns are searched for it,
    // as their order need not be that of the dataset; columns without a field are skipped.
    const qsizetype p = FPreview->DatasetFieldUUIDs().indexOf(uuid);
    if (p < 0)
        return -1;
    TZelmoraGrid *grid = FPreview->DataEditFrame()->NGrid;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (TColumn *column = grid->Column(i); column->Field && column->Field->FieldNo == p + 1)
            return i;
    return -1;
}

void TDataSourceColumnsPane::SetColumnShown(int column, bool shown)
{
    // Through the viewer, so that its own column list and remembered widths
    // follow.
    TDataEditFrame *viewer = FPreview->DataEditFrame();
    if (shown)
        viewer->ShowField(column);
    else
        viewer->HideField(column);
}

// The hidden list changes only together with a grid column: for a field the preview has no column
// for, neither this nor HideFieldColumn alters it.
void TDataSourceColumnsPane::ShowFieldColumn(const QString &uuid)
{
    const int column = FindGridColumnOfField(uuid);
    if (column < 0)
        return;
    SetColumnShown(column, true);
    FHiddenFieldUUIDs.removeAll(uuid);
}

void TDataSourceColumnsPane::HideFieldColumn(const QString &uuid)
{
    const int column = FindGridColumnOfField(uuid);
    if (column < 0)
        return;
    SetColumnShown(column, false);
    // Keeps a UUID in the list once, since hiding can be asked for twice in a row, as
    // acHideColumnExecute does.
    if (!FHiddenFieldUUIDs.contains(uuid))
        FHiddenFieldUUIDs.append(uuid);
}

void TDataSourceColumnsPane::acHideColumnExecute()
{
    const QString uuid = FPreview->SelectedFieldUUID();
    if (uuid.isEmpty())
        return;
    // Hides the column even if the tree holds no node for the field. Where there is one, clearing
    // its box below comes back through NodeChecked, which repeats the hiding without harm to the
    // list and updates the group's count.
    HideFieldColumn(uuid);
    for (QTreeWidgetItemIterator it(vtColumns->VTree); *it; ++it)
        if (FieldUUIDOf(*it) == uuid) {
            (*it)->setCheckState(0, Qt::Unchecked);
            break;
        }
}

void TDataSourceColumnsPane::SelectGridColumnOf(QTreeWidgetItem *node)
{
    // Groups and unticked fields are passed over: there is no single visible column to go to.
    if (!node || FieldUUIDOf(node).isEmpty() || node->checkState(0) != Qt::Checked)
        return;
    const int column = FindGridColumnOfField(FieldUUIDOf(node));
    if (column < 0)
        return;
    TZelmoraGrid *grid = FPreview->DataEditFrame()->NGrid;
    grid->ClearSelection();
    // FindGridColumnOfField counts data columns only, while SetCol also counts the indicator
    // column: with an offset of 1, column 2 is selected as 3.
    grid->SetCol(column + grid->IndicatorOffset());
    if (grid->isEnabled() && grid->isVisible())
        grid->setFocus();
}

void TDataSourceColumnsPane::acToggleColumnsExecute()
{
    // The action is checkable: triggering it flipped its state already.
    const bool shown = Action("acToggleColumns")->isChecked();
    btToggleColumn->setChecked(shown);
    plColumns->setVisible(shown);
}

QString TDataSourceColumnsPane::FirstSelectedFieldUUID() const
{
    // The first selected node decides, so a selected group above a selected field still gives an
    // empty result.
    for (QTreeWidgetItemIterator it(vtColumns->VTree); *it; ++it)
        if ((*it)->isSelected())
            return FieldUUIDOf(*it);
    return {};
}

// Sets the whole menu up from scratch, because actions keep the state of the last opening: first
// everything as over no node, then what the clicked node adds, then the commands that depend on
// the selection.
void TDataSourceColumnsPane::PopupMenuColumnsPopup()
{
    static const char *const kinds[] = {"ChangeType", "Concat", "Mapped", "Sorted", "Calculated"};
    const auto action = [this](const char *pattern, const char *kind) {
        return Action(QString::fromLatin1(pattern).arg(QLatin1String(kind)).toLatin1());
    };
    for (int k = 0; k < 5; ++k) {
        action("acEditCustom%1Field2", kinds[k])->setVisible(false);
        action("acRemoveCustom%1Field2", kinds[k])->setVisible(false);
        ColumnsN[k + 1]->setVisible(false);
        QAction *add = action("acAddCustom%1Field2", kinds[k]);
        add->setEnabled(FPreview->IsAllowedToAddCustomField());
        add->setVisible(false);
    }
    ColumnsN[6]->setVisible(false);
    // Targeting an empty UUID first means that an opening over a group or empty space sets the
    // target too, instead of skipping the call.
    FPreview->TargetCustomField(QString());
    const QString uuid = FieldUUIDOf(FColumnsTreeRightClickNode);
    if (!uuid.isEmpty()) {
        for (const char *kind : kinds)
            action("acAddCustom%1Field2", kind)->setVisible(true);
        ColumnsN[5]->setVisible(true);
        const int kind = FPreview->TargetCustomField(uuid);
        // Asked after the target is set, and it overrides the enabled state given in the loop
        // above: the add commands stay visible but greyed.
        if (FPreview->IsCustomFieldSelectingBroken())
            for (const char *each : kinds)
                action("acAddCustom%1Field2", each)->setEnabled(false);
        // Negative for a field that is not a custom one. For kind 2, Mapped, the edit and remove
        // entries of Mapped appear with separator 3 below them.
        if (kind >= 0) {
            action("acEditCustom%1Field2", kinds[kind])->setVisible(true);
            action("acRemoveCustom%1Field2", kinds[kind])->setVisible(true);
            ColumnsN[kind + 1]->setVisible(true);
        }
    }
    // The item commands count the selected nodes.
    int selected = 0;
    // Counts selected groups as well as fields, and does not depend on the node clicked. With
    // three selected the captions carry "3"; with one they use the singular text.
    for (QTreeWidgetItemIterator it(vtColumns->VTree); *it; ++it)
        selected += (*it)->isSelected() ? 1 : 0;
    QAction *select = Action("acSelectItems");
    QAction *unselect = Action("acUnselectItems");
    select->setVisible(selected > 0);
    unselect->setVisible(selected > 0);
    ColumnsN[7]->setVisible(selected > 0);
    // replace() alters the string it is called on, so it works on a copy and the localized text
    // keeps its %s for the next opening.
    select->setText(selected < 2 ? rsDSDSelectItem : QString(rsDSDSelectItems).replace(QStringLiteral("%s"), QString::number(selected)));
    unselect->setText(selected < 2 ? rsDSDUnselectItem
                                   : QString(rsDSDUnselectItems).replace(QStringLiteral("%s"), QString::number(selected)));
    LoadColumnsSortTypeActions(Action("acColumnsSortByDefault2"), Action("acColumnsSortByAsc2"),
                               Action("acColumnsSortByDesc2"));
}

void TDataSourceColumnsPane::RefreshAfterSortTypeChange()
{
    TCCZelmora *core = CoreFacade;
    if (!core)
        return;
    // Updates the three order actions and also gives the order now in force, which the fetch below
    // passes on, so the menu and the tree agree.
    const quint32 order = LoadColumnsSortTypeActions(Action("acColumnsSortByDefault2"), Action("acColumnsSortByAsc2"),
                                                     Action("acColumnsSortByDesc2"));
    QList<void *> fields;
    // If the fetch fails the tree stays as it was. Only the order of the nodes is new, so false
    // leaves the grid's columns alone; the ticks come back from the hidden list.
    if (core->chartsWorkspaceFormFetchDataSourceFields(FForm->FWorkspaceDesignFormHandle, FForm->FDataSourceHandle,
                                                       TCMChartsFieldSortType(order), fields))
        RefreshColumnsTree(fields, false);
}
