// The connection editor's settings profiles: the left panel with the tree
// of the Main Profile and the saved profiles, the profile actions and the
// profile-name line above the pages.
//
// The editor keeps no copy of profile names or of the active flag: node
// texts, their order and the active mark are read from the core library
// each time they are needed. Profile changes take effect in the working
// copy at once; saving or cancelling the editor decides about them as a
// whole.
#include "CCZelmora.h"
#include "CMProject.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "Connection.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "ImageCollections.h"
#include "Localization.h"
#include "SearchBoxImages.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraRoutines_Strings.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data role under which a node keeps its settings handle as a quintptr. AddProfileNode writes
// it; ProfileOfNode and the delegate turn it back into a pointer, and a node without the value
// reads as null.
constexpr int ProfileRole = Qt::UserRole;

// Draws a node's name and, for the active profile, the active mark after it
// in the shadow colour.
class TProfileNodeDelegate : public QStyledItemDelegate
{
public:
    TProfileNodeDelegate(TConnectionForm *AForm, QObject *AParent) : QStyledItemDelegate(AParent), FForm(AForm) {}

    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
        // Thirty pixels is a minimum, so a larger font still gets the height the base class asks
        // for.
        size.setHeight(std::max(size.height(), 30));
        return size;
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // The base class paints the row first; the marks then go into the space right of the name,
        // so their place has to be measured.
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        void *profile = reinterpret_cast<void *>(AIndex.data(ProfileRole).value<quintptr>());
        if (!profile)
            return;
        const bool active = FForm->IsActiveProfile(profile);
        // The row test and IsMainProfile come first, so the cloud lookup runs for the top row
        // alone and not on each row's repaint.
        const bool cloud = AIndex.row() == 0 && FForm->IsMainProfile(profile) && FForm->ProfileStoredInCloud();
        if (!active && !cloud)
            return;
        QStyleOptionViewItem option(AOption);
        // The option passed in does not yet carry this index's text and font; initStyleOption
        // fills them in, and the measuring below depends on both.
        initStyleOption(&option, AIndex);
        const QFontMetrics metrics(option.font);
        const QRect text = option.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
        // The right end of the name as drawn from the text rectangle's left edge: with left 20 and
        // a name 60 pixels wide, end is 80.
        int end = text.left() + metrics.horizontalAdvance(option.text);
        if (active) {
            const QString activeMark = QStringLiteral("(") + Localization::rsConnEdActive + QStringLiteral(")");
            QRect mark = text;
            // One blank's width after the name: with end at 80 and a blank of 4 pixels the mark
            // starts at 84.
            mark.setLeft(end + metrics.horizontalAdvance(QLatin1Char(' ')));
            APainter->save();
            APainter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
            APainter->drawText(mark, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, activeMark);
            APainter->restore();
            // Moves the end past the mark, so that a row which is both active and in the cloud
            // shows the picture after the mark and not on top of it.
            end = mark.left() + metrics.horizontalAdvance(activeMark);
        }
        if (cloud) {
            // The marker of a connection kept in the cloud, after the text.
            TVirtualImageList *pictures = FForm->DefaultImageList16x16();
            if (!pictures)
                return;
            const QIcon marker = pictures->GetIcon(FForm->IsDarkThemeActive() ? 383 : 382);
            // Centres the 16-pixel picture in the row: for a row 30 high starting at 60, the top
            // is 60 + (30 - 16) / 2 = 67.
            const QRect place(end + 8, option.rect.top() + (option.rect.height() - 16) / 2, 16, 16);
            marker.paint(APainter, place);
        }
    }

private:
    TConnectionForm *FForm;
};

// A temporary wrapper of a settings object, read inside its own bracket.
QString SettingsName(void *hSettings)
{
    TCMBase *wrapper = CreateCMObjectForHandle(hSettings);
    if (!wrapper)
        return {};
    wrapper->beginUnsafeAccess();
    // The name goes into a local string before the bracket closes and the wrapper is deleted, so
    // the result does not depend on either.
    const QString name = wrapper->GetName();
    wrapper->endAccess();
    delete wrapper;
    return name;
}

} // namespace

// Creates the panel's widgets, actions and menu and connects them. It has to run before the other
// profile methods, which use vtProfile and edProfileFilter without a null check. The panel is
// returned for the caller to place.
QWidget *TConnectionForm::BuildProfilePanel()
{
    plLeft = new QFrame(this);
    plLeft->setObjectName(QStringLiteral("plLeft"));
    plLeft->setFixedWidth(240);
    // A one-pixel strip at the right edge parts the profiles from the pages.
    auto *sides = new QHBoxLayout(plLeft);
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(0);
    auto *body = new QWidget(plLeft);
    auto *padding = new QFrame(plLeft);
    padding->setObjectName(QStringLiteral("plLeftPadding"));
    padding->setFixedWidth(1);
    // The stretch factor gives the body all the width that the one-pixel strip leaves.
    sides->addWidget(body, 1);
    sides->addWidget(padding);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *header = new QFrame(plLeft);
    header->setObjectName(QStringLiteral("plProfileHeader"));
    header->setFixedHeight(30);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 0, 8, 0);
    laProfileHeader = new TLabel(Localization::rsConnEdConnectionProfiles, header);
    laProfileHeader->setObjectName(QStringLiteral("laProfileHeader"));
    btNewProfile = new QToolButton(header);
    btNewProfile->setObjectName(QStringLiteral("btNewProfile"));
    // The "+" picture; the sign itself stands in where no pictures are loaded.
    if (TVirtualImageList *pictures = DefaultImageList16x16())
        btNewProfile->setIcon(pictures->GetIcon(654));
    else
        btNewProfile->setText(QStringLiteral("+"));
    btNewProfile->setToolTip(Localization::rsConnEdNewConnectionProfile);
    btNewProfile->setAutoRaise(true);
    headerRow->addWidget(laProfileHeader, 1);
    headerRow->addWidget(btNewProfile);
    column->addWidget(header);

    edProfileFilter = new TEdit(plLeft);
    edProfileFilter->setObjectName(QStringLiteral("edProfileFilter"));
    edProfileFilter->setPlaceholderText(Localization::rsPopupSearch);
    edProfileFilter->setClearButtonEnabled(true);
    // The search picture, which changes once a filter text is entered.
    AddSearchBoxImage(edProfileFilter);
    column->addWidget(edProfileFilter);

    vtProfile = new QTreeWidget(plLeft);
    vtProfile->setObjectName(QStringLiteral("vtProfile"));
    vtProfile->setColumnCount(1);
    vtProfile->header()->hide();
    vtProfile->setRootIsDecorated(false);
    vtProfile->setIndentation(14);
    vtProfile->setUniformRowHeights(true);
    // Only the edit key opens the name editor from the tree itself; a double click is left free to
    // activate the profile.
    vtProfile->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // The tree does not take ownership of a delegate, so the tree is also given as its parent and
    // deletes it.
    vtProfile->setItemDelegate(new TProfileNodeDelegate(this, vtProfile));
    vtProfile->setContextMenuPolicy(Qt::CustomContextMenu);
    vtProfile->installEventFilter(this);
    column->addWidget(vtProfile, 1);

    acSetActiveProfile = new QAction(Localization::rsConnEdSetAsActiveProfile, this);
    acNewProfile = new QAction(Localization::rsConnEdNewProfile, this);
    acDuplicateProfile = new QAction(Localization::rsConnEdDuplicateProfile, this);
    acDeleteProfile = new QAction(Localization::rsConnEdDeleteProfile, this);
    acRenameProfile = new QAction(Localization::rsConnEdRenameProfile, this);
    PopupProfile = new QMenu(this);
    PopupProfile->addAction(acSetActiveProfile);
    PopupProfile->addSeparator();
    PopupProfile->addAction(acDuplicateProfile);
    PopupProfile->addAction(acDeleteProfile);
    PopupProfile->addSeparator();
    PopupProfile->addAction(acRenameProfile);

    connect(acSetActiveProfile, &QAction::triggered, this, [this] { acSetActiveProfileExecute(); });
    connect(acNewProfile, &QAction::triggered, this, [this] { acNewProfileExecute(); });
    connect(acDuplicateProfile, &QAction::triggered, this, [this] { acDuplicateProfileExecute(); });
    connect(acDeleteProfile, &QAction::triggered, this, [this] { acDeleteProfileExecute(); });
    connect(acRenameProfile, &QAction::triggered, this, [this] { acRenameProfileExecute(); });
    connect(btNewProfile, &QToolButton::clicked, this, [this] { acNewProfileExecute(); });
    connect(edProfileFilter, &QLineEdit::textChanged, this, [this] { FilterProfileTree(); });
    // While FUpdatingProfiles is set, the code itself is moving the current node. Handling the
    // signal then would save and reload the pages in the middle of a rebuild.
    connect(vtProfile, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!FUpdatingProfiles)
            vtProfileVTreeChange(current);
    });
    // itemChanged fires for changes made by code as well as by the user. Without the flag, each
    // setText in AddProfileNode or SortProfileTree would be taken for a rename.
    connect(vtProfile, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) {
        if (!FUpdatingProfiles)
            vtProfileVTreeEdited(node);
    });
    connect(vtProfile, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *node) { SetActiveProfile(ProfileOfNode(node)); });
    // The position is in viewport coordinates, which is why the viewport maps it to the screen. A
    // click on the empty area finds no node and opens no menu.
    connect(vtProfile, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTreeWidgetItem *node = vtProfile->itemAt(at);
        if (node && PrepareProfileMenu(node))
            PopupProfile->exec(vtProfile->viewport()->mapToGlobal(at));
    });
    return plLeft;
}

// ---- Nodes ----------------------------------------------------------------------

void *TConnectionForm::ProfileOfNode(const QTreeWidgetItem *ANode)
{
    // A null node gives a null profile, so callers can pass currentItem() straight in and test
    // only the result.
    return ANode ? reinterpret_cast<void *>(ANode->data(0, ProfileRole).value<quintptr>()) : nullptr;
}

// Recognises the Main Profile by comparing its handle with the server's default settings, never by
// its name. A saved profile that carries the same text is therefore not mistaken for it.
bool TConnectionForm::IsMainProfile(void *hSettings) const
{
    return hSettings && FCMServer && FCMServer->FCCHandle && FCMServer->getDefaultServerSettings() == hSettings;
}

// While editing, the connection itself answers, first through the working copy and then through
// the saved object. In the other modes nothing is saved yet, so the project chosen in cbAddTo
// decides.
bool TConnectionForm::ProfileStoredInCloud() const
{
    if (FMode == cfEditConnection) {
        // A connection of a cloud project is kept in the cloud, also before
        // the core library has marked its copy as a cloud object.
        if (FCMServer && FCMServer->FCCHandle && (FCMServer->FIsCloudObject_Cache || FCMServer->CCCloud()))
            return true;
        TCMBase *saved = FServerHandle ? ObtainCMBaseByHandle(FServerHandle, false) : nullptr;
        return saved && (saved->FIsCloudObject_Cache || saved->CCCloud());
    }
    // An empty box, no choice and the first entry all count as not in the cloud; only entries from
    // index 1 on are looked at.
    if (!cbAddTo || cbAddTo->count() == 0 || cbAddTo->currentIndex() <= 0)
        return false;
    // The cast gives null when the chosen object is no project, and the answer is then false.
    const auto *project = dynamic_cast<const TCMProject *>(cbAddTo->SelectedObject());
    return project && project->FProjectType_Cache == libkorInterface::ProjectTypeCloud;
}

bool TConnectionForm::IsActiveProfile(void *hSettings) const
{
    return hSettings && FCMServer && FCMServer->FCCHandle && FCMServer->getServerSettings() == hSettings;
}

// The settings the pages are bound to. This can differ from the tree's current node for a moment:
// during a change the tree has already moved on while the controls still belong to the former
// profile.
void *TConnectionForm::ShownProfile() const
{
    return FCMServerSettings ? FCMServerSettings->FCCHandle : nullptr;
}

QString TConnectionForm::ProfileName(void *hSettings) const
{
    if (!hSettings)
        return {};
    // The Main Profile shows the localized caption in place of whatever name its settings object
    // holds.
    return IsMainProfile(hSettings) ? Localization::rsMainProfile : SettingsName(hSettings);
}

QString TConnectionForm::ProfileNodeText(const QTreeWidgetItem *ANode) const { return ProfileName(ProfileOfNode(ANode)); }

QTreeWidgetItem *TConnectionForm::AddProfileNode(void *hSettings)
{
    // Giving the tree as parent appends the node at once, so the calls below already raise
    // itemChanged. Callers therefore set FUpdatingProfiles before calling, and sort afterwards.
    auto *node = new QTreeWidgetItem(vtProfile);
    node->setData(0, ProfileRole, QVariant::fromValue(reinterpret_cast<quintptr>(hSettings)));
    // The Main Profile keeps its fixed name.
    if (!IsMainProfile(hSettings))
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setText(0, ProfileNodeText(node));
    return node;
}

// Takes the nodes out, rereads their names, sorts them and puts the same objects back, so node
// pointers held by callers stay valid.
void TConnectionForm::SortProfileTree()
{
    // The callers already hold the flag. Restoring the former value instead of clearing it keeps
    // their protection up after this method returns.
    const bool updating = FUpdatingProfiles;
    FUpdatingProfiles = true;
    // Remembered before the loop, because taking nodes out moves the current item.
    QTreeWidgetItem *current = vtProfile->currentItem();
    QList<QTreeWidgetItem *> nodes;
    while (vtProfile->topLevelItemCount() > 0)
        nodes.append(vtProfile->takeTopLevelItem(0));
    // The comparison below reads the node texts, so they must be refreshed before the sort.
    for (QTreeWidgetItem *node : nodes)
        node->setText(0, ProfileNodeText(node));
    // The Main Profile goes before any other node whatever its text; only two nodes of the same
    // kind are compared by name. Equal names keep their former order.
    std::stable_sort(nodes.begin(), nodes.end(), [this](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const bool mainA = IsMainProfile(ProfileOfNode(a));
        const bool mainB = IsMainProfile(ProfileOfNode(b));
        if (mainA != mainB)
            return mainA;
        return NaturalCompareStr(a->text(0), b->text(0)) < 0;
    });
    vtProfile->addTopLevelItems(nodes);
    if (current)
        vtProfile->setCurrentItem(current);
    // Nodes that were taken out come back visible, and a name may have changed, so the filter has
    // to be applied again.
    FilterProfileTree();
    FUpdatingProfiles = updating;
}

void TConnectionForm::SelectProfileNode(QTreeWidgetItem *ANode)
{
    if (!ANode)
        return;
    vtProfile->setCurrentItem(ANode);
    vtProfile->scrollToItem(ANode);
}

void TConnectionForm::FilterProfileTree()
{
    const QString filter = edProfileFilter->text().toUpper();
    for (int index = 0; index < vtProfile->topLevelItemCount(); ++index) {
        QTreeWidgetItem *node = vtProfile->topLevelItem(index);
        // Case is ignored by comparing upper-case texts: "de" keeps "Dev" and "Node" and hides
        // "Test". The Main Profile is filtered by its caption like the others, and an empty filter
        // shows every node.
        const bool visible =
            filter.isEmpty() || (ProfileOfNode(node) && node->text(0).toUpper().contains(filter));
        node->setHidden(!visible);
    }
}

// ---- Filling and showing ----------------------------------------------------------

void TConnectionForm::FillProfileTree()
{
    // Without profile support or a working copy the tree stays as it is.
    if (!FSupportProfile || !FCMServer || !FCMServer->FCCHandle)
        return;
    QTreeWidgetItem *select = nullptr;
    {
        FUpdatingProfiles = true;
        vtProfile->clear();
        // The default settings are added separately from the indexed profiles. This node is also
        // the selection unless one of the profiles turns out to be active.
        select = AddProfileNode(FCMServer->getDefaultServerSettings());
        const quint32 count = FCMServer->getServerSettingProfileCount();
        for (quint32 index = 0; index < count; ++index) {
            QTreeWidgetItem *node = AddProfileNode(FCMServer->getServerSettingProfileAtIndex(qint32(index)));
            if (IsActiveProfile(ProfileOfNode(node)))
                select = node;
        }
        // The profile-name line is brought up only when there is a profile besides the Main
        // Profile.
        if (count > 0) {
            laProfileName->show();
            UpdateProfileNameLabel();
        }
        // Sorting comes before selecting, so that the tree scrolls to the node's final place.
        SortProfileTree();
        SelectProfileNode(select);
        FUpdatingProfiles = false;
    }
    // The flag kept the selection above from being handled, so the pages are switched here by
    // hand. For a new connection this step is left out and the controls keep what they show.
    if (FMode != cfNewConnection)
        vtProfileVTreeChange(select);
}

void TConnectionForm::vtProfileVTreeChange(QTreeWidgetItem *ANode)
{
    void *profile = ProfileOfNode(ANode);
    if (!profile)
        return;
    // The order matters: the controls are saved while still bound to the former profile, then
    // bound to the new one, then filled from it. Binding first would write the former profile's
    // values into the new one.
    SaveControlsToSettings();
    BindToSettings(profile);
    LoadControlsFromSettings();
    const bool main = IsMainProfile(profile);
    // Connection name and save path can be edited only while the Main Profile is shown.
    edConnectionName->setEnabled(main);
    edSettingSavePath->setEnabled(main);
    UpdateProfileNameLabel();
}

void TConnectionForm::UpdateProfileNameLabel()
{
    // The line names the profile on the pages, not the active one; the active word is added only
    // when the two are the same.
    void *shown = ShownProfile();
    QString text = Localization::rsConnEdProfileName + QStringLiteral(":  ") + ProfileName(shown);
    if (IsActiveProfile(shown))
        text += QStringLiteral(" (") + Localization::rsConnEdActive + QLatin1Char(')');
    laProfileName->setText(text);
}

// ---- Actions ------------------------------------------------------------------------

void TConnectionForm::SetActiveProfile(void *hSettings)
{
    if (!hSettings || !FCMServer || !FCMServer->FCCHandle)
        return;
    // What was typed is written back before the active settings change. The pages stay bound to
    // the profile they show, even if another one becomes active.
    SaveControlsToSettings();
    FCMServer->setActiveServerSettings(hSettings);
    UpdateProfileNameLabel();
    // The delegate paints the active mark and no node data changes here, so the tree would not
    // repaint by itself.
    vtProfile->viewport()->update();
}

void TConnectionForm::acSetActiveProfileExecute() { SetActiveProfile(ProfileOfNode(vtProfile->currentItem())); }

void TConnectionForm::acNewProfileExecute()
{
    if (!FCMServer || !FCMServer->FCCHandle)
        return;
    // A new profile starts as a copy of the Main Profile, whichever node is current.
    DuplicateProfileAndRename(FCMServer->getDefaultServerSettings());
}

void TConnectionForm::acDuplicateProfileExecute()
{
    void *source = ProfileOfNode(vtProfile->currentItem());
    if (source)
        DuplicateProfileAndRename(source);
}

void TConnectionForm::DuplicateProfileAndRename(void *source)
{
    // Saving first lets the copy include what has been typed into the pages but not yet written to
    // the settings.
    SaveControlsToSettings();
    void *made = CoreFacade->connFormDuplicateProfile(FCSFormHandle, source);
    // Without a new handle nothing has been added, and tree and pages stay as they were.
    if (!made)
        return;
    FUpdatingProfiles = true;
    QTreeWidgetItem *node = AddProfileNode(made);
    SortProfileTree();
    SelectProfileNode(node);
    // The flag must be down before the editor opens: the name the user enters arrives through
    // itemChanged, which is ignored while it is set.
    FUpdatingProfiles = false;
    vtProfileVTreeChange(node);
    vtProfile->editItem(node, 0);
    laProfileName->show();
    UpdateProfileNameLabel();
}

void TConnectionForm::acDeleteProfileExecute()
{
    QTreeWidgetItem *node = vtProfile->currentItem();
    void *profile = ProfileOfNode(node);
    const int index = node ? vtProfile->indexOfTopLevelItem(node) : -1;
    // Sorting keeps the Main Profile at row 0, so requiring an index above 0 protects it and also
    // covers the case of no current node.
    if (!profile || index <= 0 || !FCMServer || !FCMServer->FCCHandle)
        return;
    // The node above takes over: deleting row 3 shows row 2. The index check guarantees that there
    // is one. If the active profile goes, the Main Profile is shown instead.
    QTreeWidgetItem *next = vtProfile->topLevelItem(index - 1);
    if (IsActiveProfile(profile)) {
        next = vtProfile->topLevelItem(0);
        // The default settings become active before the removal, so the connection is not left
        // with a removed profile as its active one.
        FCMServer->setActiveServerSettings(FCMServer->getDefaultServerSettings());
    }
    // The pages must no longer write into the profile that goes.
    BindToSettings(ProfileOfNode(next));
    FCMServer->removeServerSettingProfile(profile);
    FUpdatingProfiles = true;
    // Deleting a node also takes it out of the tree and moves the current item. With the flag
    // down, that would run vtProfileVTreeChange and save the deleted profile's values into the
    // next one.
    delete node;
    SelectProfileNode(next);
    FUpdatingProfiles = false;
    // Shows the next profile without saving the controls into it first:
    // they still hold the deleted profile's values.
    LoadControlsFromSettings();
    const bool main = IsMainProfile(ProfileOfNode(next));
    edConnectionName->setEnabled(main);
    edSettingSavePath->setEnabled(main);
    UpdateProfileNameLabel();
}

void TConnectionForm::acRenameProfileExecute()
{
    QTreeWidgetItem *node = vtProfile->currentItem();
    // Only opens the editor; the rename itself happens in vtProfileVTreeEdited once the user has
    // entered a text.
    if (node && vtProfile->indexOfTopLevelItem(node) > 0 && ProfileOfNode(node))
        vtProfile->editItem(node, 0);
}

void TConnectionForm::vtProfileVTreeEdited(QTreeWidgetItem *ANode)
{
    void *profile = ProfileOfNode(ANode);
    if (!profile || IsMainProfile(profile))
        return;
    // At this point the node already shows the typed text, while the core library still has the
    // former name and decides whether to take the new one.
    const bool accepted = CoreFacade->connFormRenameProfile(FCSFormHandle, profile, ANode->text(0));
    // The node shows what the core library holds, accepted or not.
    FUpdatingProfiles = true;
    // An accepted name can change the node's place, so the whole tree is sorted, which also
    // rereads the texts. A refused one only needs its former text back.
    if (accepted)
        SortProfileTree();
    else
        ANode->setText(0, ProfileNodeText(ANode));
    FUpdatingProfiles = false;
    if (accepted)
        UpdateProfileNameLabel();
}

// Sets the menu up for the node under the pointer: an active profile cannot be activated again,
// and the Main Profile can be neither deleted nor renamed. False tells the caller not to open the
// menu.
bool TConnectionForm::PrepareProfileMenu(QTreeWidgetItem *ANode)
{
    void *profile = ProfileOfNode(ANode);
    if (!profile)
        return false;
    for (QAction *action : PopupProfile->actions())
        action->setVisible(true);
    acSetActiveProfile->setEnabled(!IsActiveProfile(profile));
    acDeleteProfile->setEnabled(!IsMainProfile(profile));
    acRenameProfile->setEnabled(!IsMainProfile(profile));
    acDuplicateProfile->setEnabled(true);
    return true;
}
