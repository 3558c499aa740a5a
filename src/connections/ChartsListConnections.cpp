/*
 * Shows a modal tree of the connections of one type and returns the core handle of the chosen one.
 * PickConnectionToImportFrom drives it: PrepareShow fills the tree once from freshly synchronised
 * projects, the dialog runs, and the selection is read before the form is freed. After the fill
 * the search box only hides and shows rows, without loading anything again. The OK button depends
 * on both the selection and the filter, so a change to either ends in vtConnectionsVTreeChange.
 */
#include "ChartsListConnections.h"

#include "WindowlessPictures.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "GroupNames.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "LvMainColumns.h"
#include "VirtualStringTree.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "ZelmoraRoutines_Pickers.h"
#include "ZelmoraRoutines_Strings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using namespace libkorInterface;

namespace {

// Picture index for the local project's row, used in place of the project's own ImageIndex().
constexpr qint32 MyConnectionsImage = 128;

void *ConnectionHandleOf(const QTreeWidgetItem *node) { return ConnectionTreeNodeHandle(node); }

// The null test lets callers pass SelectedNode() directly, even when nothing is selected.
bool IsServer(const QTreeWidgetItem *node) { return node && ConnectionTreeNodeKind(node) == ctnServer; }

} // namespace

TChartsListConnectionsForm::TChartsListConnectionsForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TChartsListConnectionsForm::FormCreate()
{
    resize(390, 390);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    vtConnections = new TVirtualStringTree(this);
    vtConnections->setHeaderHidden(true);
    vtConnections->setIndentation(18);
    layout->addWidget(vtConnections, 1);
    // The empty-list message fills the list's visible area whatever its
    // size, so that it stands centred in it.
    laEmpty = new QLabel(vtConnections->viewport());
    laEmpty->setAlignment(Qt::AlignCenter);
    laEmpty->setStyleSheet(QStringLiteral("color: #acacac; font-size: 10pt;"));
    auto *emptyLayout = new QVBoxLayout(vtConnections->viewport());
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->addWidget(laEmpty);
    beTextFilter = new QLineEdit(this);
    beTextFilter->setClearButtonEnabled(true);
    // The search picture at the box's left.
    beTextFilter->addAction(ImageListIcon16(this, 708), QLineEdit::LeadingPosition);
    layout->addWidget(beTextFilter);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 8, 0, 8);
    bottom->addStretch(1);
    btOK = new QPushButton(this);
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // The row the focus lands on as the window opens is current but not
    // chosen: OK follows the selection, never the current row alone.
    connect(vtConnections, &QTreeWidget::itemSelectionChanged, this, [this] { vtConnectionsVTreeChange(); });
    // A double click counts as OK only on a connection row that is also the selected one, since
    // ObtainSelectedConnection reads the selection afterwards. On a project or cloud row it
    // doesn't close the dialog.
    connect(vtConnections, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        if (node == SelectedNode() && IsServer(node))
            SetModalResult(mrOk);
    });
    connect(beTextFilter, &QLineEdit::textChanged, this, [this] { ApplyTextFilter(); });
    LoadImageFromResourceName(this, this, QStringLiteral("ZICON_DATASOURCE"), false, false);
}

void TChartsListConnectionsForm::SetLocalization()
{
    setWindowTitle(Localization::rsConnEdImportConnectionSettingsFromProject);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
    beTextFilter->setPlaceholderText(Localization::rsMCSearch);
    laEmpty->setText(Localization::rsPickerNoConnections);
}

void TChartsListConnectionsForm::PrepareShow(TCCConnType ConnType, qint32 ServiceProvider)
{
    SetLocalization();
    FillConnectionsTree(ConnType, ServiceProvider);
    // The rows are added with the tree's signals blocked, so the selection handler hasn't set the
    // button; it stays off until a connection is selected.
    btOK->setEnabled(false);
}

void TChartsListConnectionsForm::FillConnectionsTree(TCCConnType AConnType, qint32 AServiceProvider)
{
    vtConnections->clear();
    // Without a core facade the context stays null: the refresh is skipped, and the fill below is
    // called with a null context.
    auto *context = CoreFacade ? dynamic_cast<TCMContext *>(ObtainFilledCMBaseByHandle(CoreFacade->getZelmoraContext()))
                               : nullptr;
    if (context) {
        // Where the local project is, read now: the context may have been
        // filled before it had one.
        context->beginReadAccess();
        context->fetchProperties();
        context->endAccess();
        // The projects' connections as the core library holds them now, not
        // as a list last brought in line.
        QList<TCMBase *> projects;
        if (TCMBase *local = ObtainFilledCMBaseByHandle(context->FLocalProjectHandle_Cache))
            projects.append(local);
        for (TCMCloud *cloud : SignedInClouds(context))
            projects.append(CloudProjects(cloud));
        // Has to run before FillConnectionTree, so that the rows are built from lists already
        // brought up to date.
        for (TCMBase *project : std::as_const(projects))
            SyncObjectChildList(project, gnServer);
    }
    // FillConnectionTree takes this as its callback for setting up a node. The object must not be
    // null, and a node of kind ctnServer must carry a TCMServer, because the static_cast below
    // relies on it.
    const TConnectionTreeNodeSetup setup = [this](QTreeWidgetItem *node, TCMBase *object) {
        const bool server = IsServer(node);
        const auto *project = dynamic_cast<TCMProject *>(object);
        const bool local = project && project->FProjectType_Cache == ProjectTypeLocal;
        // The local project gets a fixed caption; others show their display name, or their plain
        // name if that is empty. ApplyTextFilter searches this same text, so a connection is found
        // by what its row shows.
        const QString text = local ? Localization::rsMyConnections
                       : object->FDisplayName_Cache.isEmpty() ? object->FName_Cache
                                                              : object->FDisplayName_Cache;
        node->setText(0, text);
        // A project another user shares names its owner after its name, in grey.
        if (const QString owner = TCMProject::SharedOwnerText(project); !owner.isEmpty())
            node->setData(0, SecondaryTextRole, owner);
        const qint32 image = local    ? MyConnectionsImage
                             : server ? static_cast<TCMServer *>(object)->ImageIndexOpened()
                                      : object->ImageIndex();
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, image, false);
        node->setIcon(0, icon);
        node->setSizeHint(0, QSize(0, 20));
        node->setExpanded(true);
    };
    {
        // Keeps the selection handler from running on a half-built tree while rows are added,
        // removed and moved.
        const QSignalBlocker blocker(vtConnections);
        // The local project and every signed-in cloud's projects, each with
        // only the connections of the type; groups are not shown.
        FillConnectionTree(vtConnections, context, true, false, AConnType, AServiceProvider, setup);
        // Projects go first: a cloud whose projects are all empty becomes empty itself only once
        // they are removed.
        RemoveEmptyProjectNodes(vtConnections);
        RemoveEmptyCloudNodes(vtConnections);
        // The local project alone becomes a plain list of its connections.
        QTreeWidgetItem *only = vtConnections->topLevelItemCount() == 1 ? vtConnections->topLevelItem(0) : nullptr;
        const auto *project = dynamic_cast<TCMProject *>(ConnectionTreeNodeObject(only));
        // A lone local project with three connections ends up as three top-level rows, while a
        // lone cloud or a project of another type keeps its own level.
        const bool plain = project && project->FProjectType_Cache == ProjectTypeLocal;
        if (plain) {
            // The children must be taken out before the delete, because a tree item deletes the
            // children it still holds.
            const QList<QTreeWidgetItem *> servers = only->takeChildren();
            delete only;
            vtConnections->addTopLevelItems(servers);
        }
        // In the plain list no top-level row has children, so the space for expand arrows is
        // dropped.
        vtConnections->setRootIsDecorated(!plain);
        vtConnections->expandAll();
    }
    // Counts rows, hidden or not, so the message stands for an empty fill and doesn't appear when
    // the filter merely hides everything.
    laEmpty->setVisible(vtConnections->topLevelItemCount() == 0);
}

QTreeWidgetItem *TChartsListConnectionsForm::SelectedNode() const
{
    const QList<QTreeWidgetItem *> selected = vtConnections->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TChartsListConnectionsForm::vtConnectionsVTreeChange()
{
    QTreeWidgetItem *node = SelectedNode();
    // A selected connection that the filter has hidden turns OK off, so a row out of sight can't
    // be confirmed with the button.
    btOK->setEnabled(IsServer(node) && !node->isHidden());
}

// Gives null when nothing, or only a project or cloud, is selected; the picker's caller then gets
// the same null as after a cancel.
void *TChartsListConnectionsForm::ObtainSelectedConnection() const
{
    QTreeWidgetItem *node = SelectedNode();
    return IsServer(node) ? ConnectionHandleOf(node) : nullptr;
}

void TChartsListConnectionsForm::ApplyTextFilter()
{
    // A connection shows when its name holds the text; a project or cloud
    // while one of its connections shows.
    const QString filter = beTextFilter->text().toUpper();
    // Works from the leaves up: each call sets its own row's visibility and returns it, so the
    // parent can decide. Both sides are put in upper case, making the match case-insensitive.
    // Project and cloud names aren't searched, so typing a project's name hides its connections
    // unless their own names match.
    const std::function<bool(QTreeWidgetItem *)> apply = [&](QTreeWidgetItem *node) {
        bool visible = false;
        if (IsServer(node)) {
            visible = filter.isEmpty() || node->text(0).toUpper().contains(filter);
        } else {
            // apply stands before visible so that it runs for every child; the other way round,
            // the first match would skip the rest. With filter "pr" and children "Prod" and
            // "Test", "Prod" makes the project visible and "Test" is still visited and hidden.
            for (int i = 0; i < node->childCount(); ++i)
                visible = apply(node->child(i)) || visible;
        }
        node->setHidden(!visible);
        return visible;
    };
    for (int i = 0; i < vtConnections->topLevelItemCount(); ++i)
        apply(vtConnections->topLevelItem(i));
    // Hiding rows doesn't announce a selection change, so the OK button is worked out again here.
    vtConnectionsVTreeChange();
}

void *PickConnectionToImportFrom(QWidget *AOwner, TCCConnType AConnType, qint32 AServiceProvider)
{
    // The wait cursor covers building and filling the form, and is taken back before ShowModal so
    // that the user doesn't work under it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto *picker = TBaseForm::Create<TChartsListConnectionsForm>(AOwner);
    picker->PrepareShow(AConnType, AServiceProvider);
    QGuiApplication::restoreOverrideCursor();
    // The handle has to be read before Free, since it comes from the form's tree.
    void *chosen = picker->ShowModal() == mrOk ? picker->ObtainSelectedConnection() : nullptr;
    picker->Free();
    return chosen;
}
