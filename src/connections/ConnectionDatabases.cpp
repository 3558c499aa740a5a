// The connection editor's Databases page. Server systems show the custom
// database list: the databases the object tree is restricted to, each one
// chosen and maybe opened automatically; ticking "Use custom database list"
// asks the server for its databases on a worker thread. SQLite shows the
// database files attached to the connection under their names.
#include "DarkThemeContainerControls.h"
#include "Connection.h"

#include "AttachDatabase.h"
#include "CCZelmora.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "DarkThemeControls.h"
#include "KorMiscDatabaseLists.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// Both lists share the name column. Column 1 has two names because it holds the Auto Open box in
// the custom list and the file path in the attached list.
constexpr int NameColumn = 0;
constexpr int AutoOpenColumn = 1;
constexpr int FileColumn = 1;
constexpr int EncryptedColumn = 2;
// Where an attached row keeps its settings entry and its password.
constexpr int EntryRole = Qt::UserRole;
// Both roles are kept on the name column of a row, whatever column the value belongs to on screen.
constexpr int PasswordRole = Qt::UserRole + 1;

// The list of database names each server system answers with.
std::optional<TCMMiscInfo> DatabaseListKind(TCCConnType AType)
{
    // The answer serves two ends: SetupDatabasePanels shows the custom list only for a type that
    // has a value here, and UpdateCustomDatabase asks the server for that kind. A new case
    // therefore switches on both.
    switch (AType) {
    case ccMYSQL: return MiscSchema_MYSQL;
    case ccPGSQL: return MiscCatalog_PGSQL;
    case ccORA: return MiscSchema_ORA;
    case ccMSSQL: return MiscCatalog_MSSQL;
    case ccMARIADB: return MiscSchema_MARIADB;
    case ccMONGODB: return MiscSchema_MONGODB;
    case ccREDIS: return MiscSchema_REDIS;
    default: return std::nullopt;
    }
}

// Gives null for a row added since the last save, which is how SaveDatabaseLists tells new rows
// from stored ones.
void *EntryOf(const QTreeWidgetItem *row)
{
    return reinterpret_cast<void *>(row->data(NameColumn, EntryRole).value<quintptr>());
}

} // namespace

// Both panels are built once, whatever the system, and SetupDatabasePanels shows the fitting one.
// The custom list widget is only a view: its handlers change FCustomDatabaseList and then redraw.
// The attached list has no such model; its rows are the data.
void TConnectionForm::BuildDatabasePanels()
{
    auto *form = static_cast<QFormLayout *>(tsDatabases->layout());

    PanelCustomDatabase = new QWidget(tsDatabases);
    PanelCustomDatabase->setObjectName(QStringLiteral("PanelCustomDatabase"));
    auto *custom = new QVBoxLayout(PanelCustomDatabase);
    custom->setContentsMargins(0, 0, 0, 0);
    ckAdvDatabase = new TCheckBox(Localization::rsConnEdUseCustomDatabaseList, PanelCustomDatabase);
    ckAdvDatabase->setObjectName(QStringLiteral("ckAdvDatabase"));
    custom->addWidget(ckAdvDatabase);
    lvCustomDatabase = new TListView(PanelCustomDatabase);
    lvCustomDatabase->setObjectName(QStringLiteral("lvCustomDatabase"));
    lvCustomDatabase->setRootIsDecorated(false);
    lvCustomDatabase->setHeaderLabels({Localization::rsDatabase, Localization::rsConnEdAutoOpen});
    // A stretched last section would override the Auto Open width that SizeDatabaseColumns sets.
    lvCustomDatabase->header()->setStretchLastSection(false);
    // The columns follow the list's width (SizeDatabaseColumns).
    lvCustomDatabase->installEventFilter(this);
    // Needed for customContextMenuRequested, which opens the popup menu below.
    lvCustomDatabase->setContextMenuPolicy(Qt::CustomContextMenu);
    custom->addWidget(lvCustomDatabase, 1);
    auto *customButtons = new QHBoxLayout;
    btAddDB = new TButton(Localization::rsConnEdAddDatabaseToList, PanelCustomDatabase);
    btAddDB->setObjectName(QStringLiteral("btAddDB"));
    btRemoveDB = new TButton(Localization::rsConnEdRemoveDatabaseFromList, PanelCustomDatabase);
    btRemoveDB->setObjectName(QStringLiteral("btRemoveDB"));
    // The themed buttons wrap a caption that does not fit; these stay whole.
    for (QPushButton *button : {btAddDB, btRemoveDB})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
    customButtons->addWidget(btAddDB);
    customButtons->addWidget(btRemoveDB);
    customButtons->addStretch(1);
    custom->addLayout(customButtons);
    PopupMenuCustomDatabase = new QMenu(lvCustomDatabase);
    miSelectAll = PopupMenuCustomDatabase->addAction(Localization::rsConnEdSelectAll);
    miUnselectAll = PopupMenuCustomDatabase->addAction(Localization::rsConnEdUnselectAll);
    form->addRow(PanelCustomDatabase);

    PanelAttachDatabase = new QWidget(tsDatabases);
    PanelAttachDatabase->setObjectName(QStringLiteral("PanelAttachDatabase"));
    auto *attached = new QVBoxLayout(PanelAttachDatabase);
    attached->setContentsMargins(0, 0, 0, 0);
    lvAttachDatabase = new TListView(PanelAttachDatabase);
    lvAttachDatabase->setObjectName(QStringLiteral("lvAttachDatabase"));
    lvAttachDatabase->setRootIsDecorated(false);
    lvAttachDatabase->setHeaderLabels(
        {Localization::rsConnEdAttachedName, Localization::rsConnEdAttachedFile, Localization::rsConnEdEncrypted});
    lvAttachDatabase->setColumnWidth(NameColumn, 100);
    lvAttachDatabase->setColumnWidth(FileColumn, 250);
    attached->addWidget(lvAttachDatabase, 1);
    auto *attachButtons = new QHBoxLayout;
    btAttachDatabase = new TButton(Localization::rsConnEdAttachDatabase, PanelAttachDatabase);
    btAttachDatabase->setObjectName(QStringLiteral("btAttachDatabase"));
    btDetachDatabase = new TButton(Localization::rsConnEdDetachDatabase, PanelAttachDatabase);
    btDetachDatabase->setObjectName(QStringLiteral("btDetachDatabase"));
    attachButtons->addWidget(btAttachDatabase);
    attachButtons->addWidget(btDetachDatabase);
    attachButtons->addStretch(1);
    attached->addLayout(attachButtons);
    form->addRow(PanelAttachDatabase);

    connect(ckAdvDatabase, &QCheckBox::clicked, this, [this] { ckAdvDatabaseClick(); });
    connect(btAddDB, &QPushButton::clicked, this, [this] { btAddDBClick(); });
    connect(btRemoveDB, &QPushButton::clicked, this, [this] { btRemoveDBClick(); });
    connect(miSelectAll, &QAction::triggered, this, [this] { miSelectAllClick(); });
    connect(miUnselectAll, &QAction::triggered, this, [this] { miUnselectAllClick(); });
    // For a scrolling view the point is relative to the viewport, not to the widget with its
    // header, so it is mapped from there.
    connect(lvCustomDatabase, &QWidget::customContextMenuRequested, this, [this](const QPoint &APoint) {
        PopupMenuCustomDatabase->popup(lvCustomDatabase->viewport()->mapToGlobal(APoint));
    });
    // A click on a box changes the entry's state; the view is then drawn
    // from the list again, so that a box never shows what the list is not.
    connect(lvCustomDatabase, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *AItem, int AColumn) {
        // A row's position is also its index in FCustomDatabaseList, because
        // RefreshCustomDatabaseView draws row by row in list order. Anything outside the list is
        // ignored.
        const int index = lvCustomDatabase->indexOfTopLevelItem(AItem);
        if (index < 0 || index >= FCustomDatabaseList.Count())
            return;
        if (AColumn == NameColumn)
            FCustomDatabaseList.ToggleChosen(index);
        else if (AColumn == AutoOpenColumn)
            FCustomDatabaseList.ToggleAutoOpen(index);
        // The refresh blocks the widget's signals, so this does not trigger the handler again.
        RefreshCustomDatabaseView();
    });
    connect(btAttachDatabase, &QPushButton::clicked, this, [this] { btAttachDatabaseClick(); });
    connect(btDetachDatabase, &QPushButton::clicked, this, [this] { btDetachDatabaseClick(); });
    // The list and its buttons start disabled, in step with the unticked box; LoadDatabaseLists or
    // a click on the box enables them.
    lvCustomDatabase->setEnabled(false);
    btAddDB->setEnabled(false);
    btRemoveDB->setEnabled(false);
}

// A type that is neither SQLite nor known to DatabaseListKind shows no panel at all.
void TConnectionForm::SetupDatabasePanels(TCCConnType AType)
{
    PanelCustomDatabase->setVisible(DatabaseListKind(AType).has_value());
    PanelAttachDatabase->setVisible(AType == ccSQLITE);
    SizeDatabaseColumns();
}

// Each column at least as wide as its caption; the custom list's name
// column takes what the Auto Open column leaves, less a margin on the right.
void TConnectionForm::SizeDatabaseColumns()
{
    // Only ever widens: a caption of 60 pixels asks for 80, so a column of 70 grows to 80 while
    // one of 120 keeps its width.
    const auto fitCaption = [](QTreeWidget *list, int column) {
        const int caption =
            list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(column)) + 20;
        if (list->columnWidth(column) < caption)
            list->setColumnWidth(column, caption);
    };
    if (lvCustomDatabase->columnCount() < 2) {
        lvCustomDatabase->setColumnWidth(NameColumn, lvCustomDatabase->width() - ScaleValue(30));
    } else {
        // Must come first, as the name column is computed from the Auto Open width. With a list
        // 400 wide, Auto Open at 90 and a margin of 30, the name column gets 280.
        fitCaption(lvCustomDatabase, AutoOpenColumn);
        lvCustomDatabase->setColumnWidth(
            NameColumn, lvCustomDatabase->width() - lvCustomDatabase->columnWidth(AutoOpenColumn) - ScaleValue(30));
    }
    for (int column = 0; column < lvAttachDatabase->columnCount(); ++column)
        fitCaption(lvAttachDatabase, column);
}

// Brings the widget in line with FCustomDatabaseList by adding or dropping rows at the end and
// rewriting the rest, instead of clearing it. Every change to the list has to be followed by this
// call, since the handlers rely on row and list index being equal.
void TConnectionForm::RefreshCustomDatabaseView()
{
    // setText and setCheckState would otherwise emit itemChanged, whose handler toggles the entry
    // and calls this method again.
    const QSignalBlocker quiet(lvCustomDatabase);
    const int current = lvCustomDatabase->indexOfTopLevelItem(lvCustomDatabase->currentItem());
    while (lvCustomDatabase->topLevelItemCount() > FCustomDatabaseList.Count())
        delete lvCustomDatabase->takeTopLevelItem(lvCustomDatabase->topLevelItemCount() - 1);
    while (lvCustomDatabase->topLevelItemCount() < FCustomDatabaseList.Count()) {
        auto *row = new QTreeWidgetItem(lvCustomDatabase);
        // Checkable for the two boxes, but not editable, so a name cannot be changed in place.
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    }
    for (int index = 0; index < FCustomDatabaseList.Count(); ++index) {
        QTreeWidgetItem *row = lvCustomDatabase->topLevelItem(index);
        row->setText(NameColumn, FCustomDatabaseList.Name(index));
        // Three states are spread over two boxes: dsListed leaves both empty, dsChosen ticks the
        // name, dsAutoOpen ticks both.
        const TCustomDatabaseList::TState state = FCustomDatabaseList.State(index);
        row->setCheckState(NameColumn, state != TCustomDatabaseList::dsListed ? Qt::Checked : Qt::Unchecked);
        row->setCheckState(AutoOpenColumn, state == TCustomDatabaseList::dsAutoOpen ? Qt::Checked : Qt::Unchecked);
    }
    // The current row is restored by position, not by name. If it was the last of three and one
    // entry went, index 2 no longer exists and the selection is left as it is.
    if (current >= 0 && current < lvCustomDatabase->topLevelItemCount())
        lvCustomDatabase->setCurrentItem(lvCustomDatabase->topLevelItem(current));
}

// Unticking only disables the controls; the names and their states remain in FCustomDatabaseList.
// After ticking, UpdateCustomDatabase disables them again until the names have come, or leaves
// them enabled if there are no settings to work on.
void TConnectionForm::ckAdvDatabaseClick()
{
    const bool on = ckAdvDatabase->isChecked();
    lvCustomDatabase->setEnabled(on);
    btAddDB->setEnabled(on);
    btRemoveDB->setEnabled(on);
    if (on)
        UpdateCustomDatabase();
}

// Works in three steps: the form is stored and locked here, a worker fetches the names, and
// Synchronize hands them back to fill the list and unlock it. In between the user may close the
// form or switch to another profile, so the last step checks for both.
void TConnectionForm::UpdateCustomDatabase()
{
    if (!FCMServerSettings || !FCMServerSettings->FCCHandle)
        return;
    // Has to precede the clearing of the flag below: SaveDatabaseLists writes the state of the
    // ticked box into that same flag.
    SaveControlsToSettings();
    for (QWidget *control : {static_cast<QWidget *>(ckAdvDatabase), static_cast<QWidget *>(lvCustomDatabase),
                             static_cast<QWidget *>(btAddDB), static_cast<QWidget *>(btRemoveDB)})
        control->setEnabled(false);
    // While the names are fetched, the connection is not restricted to a
    // list that is still being made.
    FCMServerSettings->setUseCustomDbList(false);
    // What the worker needs is copied here, so that it need not read the form's fields while the
    // user goes on working. The settings handle also serves later to recognise the profile.
    const quint32 formID = FormID();
    void *settings = FCMServerSettings->FCCHandle;
    void *server = FCMServer ? FCMServer->FCCHandle : nullptr;
    const std::optional<TCMMiscInfo> kind = DatabaseListKind(FConnType);
    QPointer<TConnectionForm> self(this);
    ThreadCenter->StartThread([=] {
        QStringList names;
        // Without a server or a list kind, names stays empty; the last step still runs and unlocks
        // the controls.
        if (kind && server) {
            StringObjectList items;
            CoreFacade->obtainMiscList(server, *kind, nullptr, true, false, &items);
            for (qsizetype index = 0; index < items.Count(); ++index)
                names.append(items.Strings(index));
        }
        // Qt widgets may be touched only on the GUI thread, so the results are handed over rather
        // than applied here.
        ThreadCenter->Synchronize([=] {
            // The form may have been closed during the fetch; its fields must not be touched
            // before this test.
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            // The box is given back even when another profile is shown by
            // now; that profile's names stay as its load set them.
            form->ckAdvDatabase->setEnabled(true);
            if (!form->FCMServerSettings || form->FCMServerSettings->FCCHandle != settings)
                return;
            form->FCustomDatabaseList.Merge(names);
            form->RefreshCustomDatabaseView();
            // The restriction is switched on again only once the names are in the list.
            form->FCMServerSettings->setUseCustomDbList(true);
            // The box is read anew, as a load may have changed it during the fetch.
            for (QWidget *control : {static_cast<QWidget *>(form->lvCustomDatabase),
                                     static_cast<QWidget *>(form->btAddDB), static_cast<QWidget *>(form->btRemoveDB)})
                control->setEnabled(form->ckAdvDatabase->isChecked());
        });
    });
}

void TConnectionForm::btAddDBClick()
{
    QString name;
    if (InputText(Localization::rsConnEdDatabaseName, Localization::rsConnEdEnterDatabaseName, name) != mrOk)
        return;
    // Trimmed before the checks, so that " sales " counts as the existing "sales". An empty or
    // known name is dropped without a message.
    name = name.trimmed();
    if (name.isEmpty() || FCustomDatabaseList.IndexOf(name) >= 0)
        return;
    // A name added by hand starts with its own box ticked and Auto Open empty. The returned index
    // is used to scroll to it, so nothing here depends on where the list puts a new name.
    const int index = FCustomDatabaseList.Add(name, TCustomDatabaseList::dsChosen);
    RefreshCustomDatabaseView();
    if (QTreeWidgetItem *row = lvCustomDatabase->topLevelItem(index))
        lvCustomDatabase->scrollToItem(row, QAbstractItemView::EnsureVisible);
}

// Only the list in memory changes. The stored entry goes when SaveDatabaseLists no longer finds
// its name.
void TConnectionForm::btRemoveDBClick()
{
    QTreeWidgetItem *row = lvCustomDatabase->currentItem();
    const int index = row ? lvCustomDatabase->indexOfTopLevelItem(row) : -1;
    if (index < 0 || index >= FCustomDatabaseList.Count())
        return;
    FCustomDatabaseList.Remove(index);
    RefreshCustomDatabaseView();
}

void TConnectionForm::miSelectAllClick()
{
    FCustomDatabaseList.SelectAll();
    RefreshCustomDatabaseView();
}

// SaveDatabaseLists stores chosen names only, so a name unticked here loses its stored entry at
// the next save.
void TConnectionForm::miUnselectAllClick()
{
    FCustomDatabaseList.UnselectAll();
    RefreshCustomDatabaseView();
}

// AEntry is the settings entry behind the row, or null for one not stored yet. The handle is kept
// as a plain number in the item's data, and EntryOf turns it back.
void TConnectionForm::AddAttachedDatabaseRow(const QString &AName, const QString &AFile, bool AEncrypted,
                                             const QString &APassword, void *AEntry)
{
    auto *row = new QTreeWidgetItem(lvAttachDatabase,
                                    {AName, AFile, AEncrypted ? Localization::rsConnEdEncrypted : QString()});
    row->setData(NameColumn, EntryRole, QVariant::fromValue(quintptr(AEntry)));
    // Only a new encrypted row carries its password, until SaveDatabaseLists writes it. A stored
    // row needs none, because saving does not rewrite it.
    if (AEncrypted && !AEntry)
        row->setData(NameColumn, PasswordRole, APassword);
}

// The row is added without an entry, so the settings gain nothing until the lists are saved. The
// dialog's fields are read before Free, which must come on both outcomes.
void TConnectionForm::btAttachDatabaseClick()
{
    auto *dialog = TBaseForm::Create<TAttachDatabaseForm>(this);
    dialog->SetCMServer(FCMServer);
    dialog->PrepareShow();
    if (dialog->ShowModal() == mrOk) {
        const QString file = dialog->edFileName->text();
        // A password typed before the box was unticked is not passed on.
        const bool encrypted = dialog->ckEncrypted->isChecked();
        AddAttachedDatabaseRow(TAttachDatabaseForm::EffectiveDatabaseName(file, dialog->edDatabaseName->text()), file,
                               encrypted, encrypted ? dialog->edPassword->text() : QString());
    }
    dialog->Free();
}

// Deleting the item takes it out of the tree. Its handle is then missing from the kept set in
// SaveDatabaseLists, which removes the stored entry.
void TConnectionForm::btDetachDatabaseClick()
{
    if (QTreeWidgetItem *row = lvAttachDatabase->currentItem())
        delete row;
}

// Names are added to FCustomDatabaseList without emptying it first, so the caller must see to it
// that no names of another profile are left there. The attached list is cleared here.
void TConnectionForm::LoadDatabaseLists(TCMServerSettings &ASettings)
{
    const quint32 customCount = ASettings.GetCustomDatabaseCount();
    for (quint32 index = 0; index < customCount; ++index) {
        void *handle = ASettings.GetCustomDatabases(qint32(index));
        if (!handle)
            continue;
        TCMServerSettingsCustomDbEntry entry;
        entry.FCCHandle = handle;
        // The fields are copied out between beginReadAccess and endAccess, and only the copies are
        // used afterwards.
        entry.beginReadAccess();
        const QString name = entry.Name();
        const bool autoOpen = entry.AutoOpen();
        entry.endAccess();
        // A stored entry is at least chosen, since names that are merely listed are not saved.
        FCustomDatabaseList.Add(name, autoOpen ? TCustomDatabaseList::dsAutoOpen : TCustomDatabaseList::dsChosen);
    }
    RefreshCustomDatabaseView();
    const bool use = ASettings.UseCustomDbList();
    lvCustomDatabase->setEnabled(use);
    btAddDB->setEnabled(use);
    btRemoveDB->setEnabled(use);
    // setChecked does not emit clicked, so loading a profile does not start a fetch from the
    // server.
    ckAdvDatabase->setChecked(use);

    lvAttachDatabase->clear();
    const quint32 attachedCount = ASettings.GetAttachedDatabaseCount();
    for (quint32 index = 0; index < attachedCount; ++index) {
        void *handle = ASettings.GetAttachedDatabases(qint32(index));
        if (!handle)
            continue;
        TCMServerSettingsAttachedDbEntry entry;
        entry.FCCHandle = handle;
        entry.beginReadAccess();
        // The password is not read back. The handle marks the row as stored, and saving leaves
        // such an entry as it is.
        AddAttachedDatabaseRow(entry.Name(), entry.Path(), entry.IsEncrypted(), QString(), handle);
        entry.endAccess();
    }
}

// Each list is saved in two passes: stored entries are updated or removed first, then the missing
// ones are added. Custom entries are matched by name, attached ones by handle.
void TConnectionForm::SaveDatabaseLists(TCMServerSettings &ASettings)
{
    ASettings.setUseCustomDbList(ckAdvDatabase->isChecked());
    QSet<QString> stored;
    // Runs backwards because a removal moves the later entries down. Removing index 1 of three
    // turns 2 into 1, and that one has been dealt with already.
    for (qint32 index = qint32(ASettings.GetCustomDatabaseCount()) - 1; index >= 0; --index) {
        void *handle = ASettings.GetCustomDatabases(index);
        if (!handle)
            continue;
        TCMServerSettingsCustomDbEntry entry;
        entry.FCCHandle = handle;
        entry.beginReadWriteAccess();
        const QString name = entry.Name();
        const int position = FCustomDatabaseList.IndexOf(name);
        // An entry stays if its name is still listed, is chosen and was not met before. Of two
        // stored entries with the same name the later one survives, as the loop comes from the
        // end.
        const bool keep = position >= 0 && FCustomDatabaseList.IsChosen(position) && !stored.contains(name);
        if (keep) {
            entry.setAutoOpen(FCustomDatabaseList.State(position) == TCustomDatabaseList::dsAutoOpen);
            stored.insert(name);
        }
        // Access is closed before the entry may be removed, so no access is open on a removed
        // handle.
        entry.endAccess();
        if (!keep)
            ASettings.RemoveCustomDatabase(handle);
    }
    // Adds the chosen names the first pass did not meet. With a chosen, b only listed, c set to
    // open automatically, and a and b stored, the first pass keeps a and removes b, and this one
    // adds c.
    for (int index = 0; index < FCustomDatabaseList.Count(); ++index) {
        const QString &name = FCustomDatabaseList.Name(index);
        if (!FCustomDatabaseList.IsChosen(index) || stored.contains(name))
            continue;
        if (void *handle = ASettings.AddCustomDatabase()) {
            TCMServerSettingsCustomDbEntry entry;
            entry.FCCHandle = handle;
            entry.beginReadWriteAccess();
            entry.setName(name);
            entry.setAutoOpen(FCustomDatabaseList.State(index) == TCustomDatabaseList::dsAutoOpen);
            entry.endAccess();
        }
    }

    // Handles are gathered from the rows still present; new rows have none and are left out. A
    // stored entry whose handle is absent was detached.
    QSet<void *> kept;
    for (int index = 0; index < lvAttachDatabase->topLevelItemCount(); ++index)
        if (void *handle = EntryOf(lvAttachDatabase->topLevelItem(index)))
            kept.insert(handle);
    // Backwards again, for the same reason as with the custom entries.
    for (qint32 index = qint32(ASettings.GetAttachedDatabaseCount()) - 1; index >= 0; --index) {
        void *handle = ASettings.GetAttachedDatabases(index);
        if (handle && !kept.contains(handle))
            ASettings.RemoveAttachedDatabase(handle);
    }
    for (int index = 0; index < lvAttachDatabase->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = lvAttachDatabase->topLevelItem(index);
        // Rows with an entry are skipped, which leaves their stored name, path and password
        // unchanged.
        if (EntryOf(row))
            continue;
        void *handle = ASettings.AddAttachedDatabase();
        if (!handle)
            continue;
        TCMServerSettingsAttachedDbEntry entry;
        entry.FCCHandle = handle;
        entry.beginReadWriteAccess();
        entry.setName(row->text(NameColumn));
        entry.setPath(row->text(FileColumn));
        // The text of this column doubles as the flag: AddAttachedDatabaseRow fills it for
        // encrypted files and leaves it empty otherwise.
        if (!row->text(EncryptedColumn).isEmpty()) {
            entry.setEncryptPassword(row->data(NameColumn, PasswordRole).toString());
            entry.setIsEncrypted(true);
        }
        entry.endAccess();
        // From now on the row counts as stored. Without the handle, a second save would remove the
        // entry just made and add it anew.
        row->setData(NameColumn, EntryRole, QVariant::fromValue(quintptr(handle)));
        // The entry has taken over the password, and the row will not be written again, so its
        // copy is dropped.
        row->setData(NameColumn, PasswordRole, QVariant());
    }
}
