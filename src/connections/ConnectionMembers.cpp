// The connection editor's member list: the hosts of a MongoDB replica set or
// sharded cluster, or of PostgreSQL's multi-host compatible systems. Rows
// are read from and written to the settings' member entries; each row keeps
// the handle of the entry it shows, so that a save updates that entry,
// removes the entries whose rows are gone and adds the new rows.
#include "Connection.h"

#include "CMServerSettings.h"
#include "ConnectionDialog.h"
#include "ConnectionRules.h"
#include "DarkThemeControls.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QHash>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>

using namespace libkorInterface;

namespace {

// The entry's handle lies in the host cell under a role of its own, so editing the cell's text
// leaves it unchanged.
constexpr int MemberHandleRole = Qt::UserRole;
constexpr int HostColumn = 0;
constexpr int PortColumn = 1;
constexpr int StateColumn = 2;
// Pictures of a discovered member that answered and of one that did not.
constexpr qint32 MemberOnlineImage = 410;
constexpr qint32 MemberOfflineImage = 167;

// The port cell takes digits only. Tab, and an arrow once the whole text
// of the cell is selected, go to the window's walk through the cells; an
// arrow within a partly selected text moves the caret.
class TMemberCellDelegate : public QStyledItemDelegate {
public:
    using Navigate = std::function<bool(int AKey, const std::function<void()> &ACommit)>;
    TMemberCellDelegate(QObject *AParent, Navigate ANavigate) : QStyledItemDelegate(AParent), FNavigate(std::move(ANavigate)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The validator is a child of the editor and is deleted with it.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && index.column() == PortColumn)
            line->setValidator(new QIntValidator(0, 65535, line));
        return editor;
    }
    // A cell keeps no blanks around its host or port.
    void setModelData(QWidget *AEditor, QAbstractItemModel *AModel, const QModelIndex &AIndex) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(AEditor))
            AModel->setData(AIndex, line->text().trimmed(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
    }

protected:
    // The view installs its delegate as an event filter on the cell editors, so the keys arrive
    // here before the line edit handles them.
    bool eventFilter(QObject *AEditor, QEvent *AEvent) override
    {
        auto *line = qobject_cast<QLineEdit *>(AEditor);
        if (line && AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(AEvent)->key();
            const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
            // In "localhost", 9 of 9 characters selected is the whole text, while 4 of 9, or a
            // bare caret with 0 of 9, is not. An empty cell compares 0 with 0 and counts as wholly
            // selected, so an arrow can leave it.
            const bool wholeText = line->selectedText().size() == line->text().size();
            // Enter within a partly selected text commits the cell and
            // goes on editing it; with the whole text it ends the edit.
            const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && !wholeText;
            if (key == Qt::Key_Tab || (arrow && wholeText) || enter) {
                // The callback holds the editor through a QPointer, so that a commit after the
                // editor's deletion does nothing.
                const QPointer<QLineEdit> editor(line);
                FNavigate(key, [this, editor] {
                    if (!editor)
                        return;
                    // The commit has to come first: it writes the text to the model through
                    // setModelData, and closing the editor discards what was not written. NoHint
                    // keeps the view from choosing a next cell itself, since NavigateMemberEdit
                    // does that.
                    emit commitData(editor);
                    emit closeEditor(editor, NoHint);
                });
                // The key is consumed even when FNavigate finds no target, such as Up in the top
                // row. The cell then stays in editing with its text uncommitted.
                return true;
            }
            // Up and Down belong to the cell, which has no lines to move
            // between: they would reach the list and leave the cell.
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                return true;
        }
        return QStyledItemDelegate::eventFilter(AEditor, AEvent);
    }

private:
    Navigate FNavigate;
};

// A row fresh from NewMemberRow has nothing stored under the role, which reads as 0 and so as
// null. SaveMemberList takes a null handle to mean a row that has no entry yet.
void *MemberHandleOf(const QTreeWidgetItem *row) { return reinterpret_cast<void *>(row->data(HostColumn, MemberHandleRole).value<quintptr>()); }

void SetHandle(QTreeWidgetItem *row, void *handle)
{
    row->setData(HostColumn, MemberHandleRole, QVariant::fromValue(quintptr(handle)));
}

QTreeWidgetItem *NewMemberRow(QTreeWidget *list, const QString &host, const QString &port)
{
    auto *row = new QTreeWidgetItem(list, {host, port});
    // Tree items are not editable by default, and without this flag editItem would open no editor.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    return row;
}

} // namespace

// Needs lvMemberList to stand in tsGeneral's form layout already, because the button row is placed
// relative to it: with the list in row 5, the buttons go into row 6.
void TConnectionForm::BuildMemberButtons()
{
    lvMemberList->setItemDelegate(new TMemberCellDelegate(
        lvMemberList, [this](int AKey, const std::function<void()> &ACommit) { return NavigateMemberEdit(AKey, ACommit); }));
    // Clicks open the editor through the press below.
    lvMemberList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    btInsertServer = new TButton(Localization::rsConnEdAdd, this);
    btInsertServer->setObjectName(QStringLiteral("btInsertServer"));
    btRemoveServer = new TButton(Localization::rsConnEdRemove, this);
    btRemoveServer->setObjectName(QStringLiteral("btRemoveServer"));
    plMemberButtons = new QWidget(this);
    plMemberButtons->setObjectName(QStringLiteral("plMemberButtons"));
    auto *buttons = new QHBoxLayout(plMemberButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(btInsertServer);
    buttons->addWidget(btRemoveServer);
    buttons->addStretch();
    auto *form = static_cast<QFormLayout *>(tsGeneral->layout());
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(lvMemberList, &row, &role);
    form->insertRow(row + 1, QString(), plMemberButtons);
    UpdateDiscoverButton();
    connect(btInsertServer, &QPushButton::clicked, this, [this] { btInsertClick(); });
    connect(btRemoveServer, &QPushButton::clicked, this, [this] { btRemoveClick(); });
    connect(btDiscoverServer_MONGODB, &QPushButton::clicked, this, [this] { btDiscoverClick(); });
    // The signal comes for a change of any item data, also one made by code. ClearMemberStates,
    // LoadMemberList and SaveMemberList therefore block the list's signals while they write, or
    // they would reset the connection status.
    connect(lvMemberList, &QTreeWidget::itemChanged, this, [this] { resetConnStatus(); });
    // One left click on a host or port cell edits it, selected before or not.
    connect(lvMemberList, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *AItem, int AColumn) {
        // itemPressed does not tell which button was pressed, so the application is asked. A press
        // on the state column opens no editor.
        if (!(QApplication::mouseButtons() & Qt::LeftButton) || (AColumn != HostColumn && AColumn != PortColumn))
            return;
        lvMemberList->setCurrentItem(AItem, AColumn);
        lvMemberList->editItem(AItem, AColumn);
    });
}

// Has to be called after a change in the number of rows; nothing connects it to the list itself.
void TConnectionForm::UpdateDiscoverButton()
{
    btDiscoverServer_MONGODB->setEnabled(lvMemberList->topLevelItemCount() > 0);
}

void TConnectionForm::ClearMemberStates()
{
    const QSignalBlocker quiet(lvMemberList);
    for (int index = 0; index < lvMemberList->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = lvMemberList->topLevelItem(index);
        row->setText(StateColumn, QString());
        row->setIcon(StateColumn, QIcon());
    }
}

void TConnectionForm::btDiscoverClick()
{
    if (FConnType != ccMONGODB || !FCMServerSettings)
        return;
    // The worker gets just the core's form handle, so the typed rows must be in the settings
    // before it starts. The list is also reloaded from the settings afterwards, which would drop
    // rows that were not saved.
    SaveControlsToSettings();
    DisableUI();
    FStatusCap = Localization::rsConnEdDiscovering + QStringLiteral(" - ");
    UpdateCaption();
    // The form may be closed while the worker runs. What the worker needs is copied here, and it
    // touches the form again only inside Synchronize, after both the form's ID and the guarded
    // pointer have shown that it is still there.
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    QPointer<TConnectionForm> self(this);
    ThreadCenter->StartThread([=] {
        // The core library reports why it found nothing through its error
        // box; the list then shows what the settings hold.
        CoreFacade->connFormDiscoverMembers(service);
        ThreadCenter->Synchronize([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            // Must be set before the reload, since LoadMemberList fills the state column only
            // under this flag. The caption and the controls are restored below even if the
            // settings are gone.
            form->FIsDiscover = true;
            if (form->FCMServerSettings)
                form->LoadMemberList(*form->FCMServerSettings);
            form->FStatusCap.clear();
            form->UpdateCaption();
            form->EnableUI();
        });
    });
}

// The new row has no entry handle until SaveMemberList adds one. It takes the port of the main
// port field, so 27017 there gives "localhost" and 27017 here. NavigateMemberEdit also calls this
// when Tab leaves the last port cell.
void TConnectionForm::btInsertClick()
{
    QTreeWidgetItem *row = NewMemberRow(lvMemberList, QStringLiteral("localhost"), edPort->text().trimmed());
    // NavigateMemberEdit starts from the list's current item and column, so these are set before
    // the editor opens.
    lvMemberList->setCurrentItem(row, HostColumn);
    lvMemberList->editItem(row, HostColumn);
    UpdateDiscoverButton();
    resetConnStatus();
}

// Finds the target cell first and commits only when there is one, because the commit closes the
// editor. A result of false means that nothing was committed or moved. With three rows, Tab in the
// port cell of row 0 goes to the host cell of row 1, and Tab in the port cell of row 2 adds row 3.
bool TConnectionForm::NavigateMemberEdit(int AKey, const std::function<void()> &ACommit)
{
    QTreeWidgetItem *current = lvMemberList->currentItem();
    if (!current)
        return false;
    const int last = lvMemberList->topLevelItemCount() - 1;
    int row = lvMemberList->indexOfTopLevelItem(current);
    int column = lvMemberList->currentColumn() == PortColumn ? PortColumn : HostColumn;
    if (AKey == Qt::Key_Tab && column == PortColumn && row == last) {
        ACommit();
        btInsertClick();
        return true;
    }
    switch (AKey) {
    case Qt::Key_Tab:
        if (column == HostColumn) {
            column = PortColumn;
        } else {
            column = HostColumn;
            // This can't run past the end, as the port cell of the last row was handled above.
            ++row;
        }
        break;
    case Qt::Key_Up:
        if (row == 0)
            return false;
        --row;
        break;
    case Qt::Key_Down:
        if (row == last)
            return false;
        ++row;
        break;
    case Qt::Key_Left:
        if (column == HostColumn)
            return false;
        column = HostColumn;
        break;
    case Qt::Key_Right:
        if (column == PortColumn)
            return false;
        column = PortColumn;
        break;
    case Qt::Key_Return:
    // Row and column stay as they are, so the code below commits the cell and opens it again. The
    // view selects the whole text of a newly opened editor, so a second Enter ends the edit.
    case Qt::Key_Enter: break;
    default: return false;
    }
    ACommit();
    QTreeWidgetItem *target = lvMemberList->topLevelItem(row);
    lvMemberList->setCurrentItem(target, column);
    lvMemberList->editItem(target, column);
    return true;
}

// Removes the row from the list only. Its entry stays in the settings until SaveMemberList finds
// no row with that handle.
void TConnectionForm::btRemoveClick()
{
    if (lvMemberList->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *row = lvMemberList->currentItem();
    if (!row)
        return;
    // Index and column are read before the deletion, which changes the current item. A current
    // column of -1 becomes the host column.
    const int index = lvMemberList->indexOfTopLevelItem(row);
    const int column = qMax(lvMemberList->currentColumn(), HostColumn);
    delete row;
    if (lvMemberList->topLevelItemCount() > 0) {
        // The row above the removed one is edited next: after index 2 that is row 1, and after
        // index 0 it is the new row 0.
        QTreeWidgetItem *next = lvMemberList->topLevelItem(qMax(index - 1, 0));
        lvMemberList->setCurrentItem(next, column);
        lvMemberList->editItem(next, column);
    }
    UpdateDiscoverButton();
    resetConnStatus();
}

// Replaces the rows with what the settings hold, so text not yet saved is lost. Entries without a
// handle are skipped before either a row or a status is added, which leaves FStatusList with one
// status per row, in row order.
void TConnectionForm::LoadMemberList(TCMServerSettings &ASettings)
{
    const QSignalBlocker quiet(lvMemberList);
    lvMemberList->clear();
    FStatusList.clear();
    // Only a MongoDB replica set reports states of its members.
    lvMemberList->setColumnHidden(StateColumn, FConnType != ccMONGODB);
    const quint32 count = ASettings.MemberListCount();
    for (quint32 index = 0; index < count; ++index) {
        void *handle = ASettings.GetMemberEntry(qint32(index));
        if (!handle)
            continue;
        TCMServerSettingsMemberEntry entry;
        entry.FCCHandle = handle;
        // The fields are read between beginReadAccess and endAccess, and the row is completed from
        // copies afterwards.
        entry.beginReadAccess();
        QTreeWidgetItem *row = NewMemberRow(lvMemberList, entry.Hostname(), QString::number(entry.Port()));
        const qint32 status = qint32(entry.GetStatus());
        const QString state = entry.State();
        entry.endAccess();
        SetHandle(row, handle);
        FStatusList.append(status);
        // Until a discovery has run the state column stays empty, though the status is already
        // recorded.
        if (!FIsDiscover)
            continue;
        row->setText(StateColumn, state);
        // A status other than these two shows its text without a picture.
        if (status == ServerSettingsMemberStatusOnline || status == ServerSettingsMemberStatusOffline) {
            QIcon icon;
            LoadImageFromImageList(il16x16, this, &icon,
                                   status == ServerSettingsMemberStatusOnline ? MemberOnlineImage
                                                                              : MemberOfflineImage,
                                   false);
            row->setIcon(StateColumn, icon);
        }
    }
    UpdateDiscoverButton();
}

// Works in three passes: map handles to rows, update or remove the existing entries, then add
// entries for new rows. With entries A, B and C and the rows A, C and a new D, the map holds A and
// C, B is removed, and D is added. In single-host mode the map stays empty, so the entries are all
// removed; the rows remain in the list without handles, and a later save in multi-host mode adds
// them as new.
void TConnectionForm::SaveMemberList(TCMServerSettings &ASettings)
{
    using namespace ServiceProviders;
    // PostgreSQL's compatible systems in single-host mode keep no members.
    const bool hostMode = FServiceProvider == spHuaweiCloudGaussDB || FServiceProvider == spHuaweiCloudGaussDBDWS ||
                          FServiceProvider == spHuaweiOpenGauss;
    // An index of -1, when nothing is chosen, counts as single host like index 0.
    const bool singleHost = FConnType == ccPGSQL && hostMode && cbConnType_PGSQL->currentIndex() <= 0;
    const QSignalBlocker quiet(lvMemberList);
    QHash<void *, QTreeWidgetItem *> rowOf;
    for (int index = 0; index < lvMemberList->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = lvMemberList->topLevelItem(index);
        // A row without a host names no server: it is dropped with its entry.
        if (singleHost || row->text(HostColumn).trimmed().isEmpty())
            SetHandle(row, nullptr);
        else if (void *handle = MemberHandleOf(row))
            rowOf.insert(handle, row);
    }
    const auto write = [](void *handle, const QTreeWidgetItem *row) {
        TCMServerSettingsMemberEntry entry;
        entry.FCCHandle = handle;
        entry.beginReadWriteAccess();
        entry.setHostname(row->text(HostColumn).trimmed());
        entry.setPort(quint32(NumberOrDefault(row->text(PortColumn), 0)));
        entry.endAccess();
    };
    // Runs from the end because a removal shifts the entries behind it. With four entries,
    // removing index 2 moves entry 3 to index 2; going forward, the loop would step over it.
    for (qint32 index = qint32(ASettings.MemberListCount()) - 1; index >= 0; --index) {
        void *handle = ASettings.GetMemberEntry(index);
        if (const auto found = rowOf.constFind(handle); found != rowOf.constEnd())
            write(handle, found.value());
        else
            ASettings.RemoveMemberEntry(handle);
    }
    if (singleHost)
        return;
    for (int index = 0; index < lvMemberList->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = lvMemberList->topLevelItem(index);
        // Rows that have a handle were written in the loop above.
        if (MemberHandleOf(row) || row->text(HostColumn).trimmed().isEmpty())
            continue;
        // When no entry can be added the row keeps its null handle, so the next save tries again.
        if (void *handle = ASettings.AddMemberEntry()) {
            write(handle, row);
            // Without the handle, the next save would remove this entry as one without a row and
            // add another for it.
            SetHandle(row, handle);
        }
    }
}
