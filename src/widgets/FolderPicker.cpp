/*
 * Lets the user choose folders in Qt's own file dialog and returns them as native absolute paths.
 * The start folder is first moved up to one that exists, and the chosen entries are filtered down
 * to real folders.
 */
#include "FolderPicker.h"

#include "DialogServices.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QStringList FileSystemFolders(const QStringList &AChosen)
{
    QStringList folders;
    for (const QString &entry : AChosen) {
        const QFileInfo info(entry);
        // Empty, relative and non-folder entries are dropped; the rest keep their order.
        if (!entry.isEmpty() && info.isAbsolute() && info.isDir())
            folders << QDir::toNativeSeparators(info.absoluteFilePath());
    }
    return folders;
}

// With only /data present, /data/x/y is tried, then /data/x, then /data is returned. A relative
// path, or one with no existing ancestor, comes back unchanged.
QString NearestExistingFolder(const QString &AFolder)
{
    QFileInfo folder(QDir::cleanPath(QDir::fromNativeSeparators(AFolder)));
    if (!folder.isAbsolute())
        return AFolder;
    // Each step drops one name, so the walk ends at the root at the latest.
    while (!folder.isDir()) {
        const QString parent = folder.path();
        // A root is its own parent, so this ends the walk when even the root is absent.
        if (parent == folder.filePath())
            return AFolder;
        folder = QFileInfo(parent);
    }
    return QDir::toNativeSeparators(folder.filePath());
}

bool SelectFolderDialog(const QString &ADefaultFolder, QStringList &AFolders, unsigned AOptions,
                        const QString &ATitle, const QString &AFileNameLabel, const QString &AOKLabel,
                        QWidget *AOwner)
{
    // Cleared first, so a cancelled dialog leaves the list empty.
    AFolders.clear();
    // Our own dialog (not the desktop's), so that every option holds.
    QFileDialog picker(AOwner ? AOwner->window() : nullptr);
    picker.setOption(QFileDialog::DontUseNativeDialog, true);
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly, true);
    if (AOptions & FolderPickerHidePinnedPlaces)
        picker.setSidebarUrls({});
    if (AOptions & FolderPickerNoDereferenceLinks)
        picker.setOption(QFileDialog::DontResolveSymlinks, true);
    if (AOptions & FolderPickerForceShowHidden)
        picker.setFilter(picker.filter() | QDir::Hidden);
    // Directory mode selects a single folder, so the dialog's two file views, found by their Qt
    // object names, are switched by hand. This must follow setFileMode, which sets the selection
    // mode itself.
    if (AOptions & FolderPickerAllowMultiSelect)
        for (QAbstractItemView *view : picker.findChildren<QAbstractItemView *>())
            if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (!ATitle.isEmpty())
        picker.setWindowTitle(ATitle);
    if (!ADefaultFolder.isEmpty())
        picker.setDirectory(NearestExistingFolder(ADefaultFolder));
    if (!AFileNameLabel.isEmpty())
        picker.setLabelText(QFileDialog::FileName, AFileNameLabel);
    if (!AOKLabel.isEmpty())
        picker.setLabelText(QFileDialog::Accept, AOKLabel);
    if (ExecModalDialog(picker) != QDialog::Accepted)
        return false;
    const QStringList chosen = picker.selectedFiles();
    AFolders = FileSystemFolders((AOptions & FolderPickerAllowMultiSelect) ? chosen : chosen.mid(0, 1));
    return true;
}
