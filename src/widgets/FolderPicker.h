// SelectFolderDialog: the folder picker. The user chooses one folder, or
// several with the multi-select bit, of the file system only; the dialog
// runs through ExecModalDialog, so that tests can answer it. Main thread
// only.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The option bits.
enum : unsigned {
    FolderPickerHidePinnedPlaces = 1,   // no places in the side bar
    FolderPickerNoDereferenceLinks = 2, // links are returned, not their targets
    FolderPickerForceShowHidden = 4,    // hidden folders are shown
    FolderPickerAllowMultiSelect = 8,   // several folders may be chosen
};

// Starts in ADefaultFolder (when given); empty title and labels keep the
// dialog's own texts. AFolders is emptied first and receives the chosen
// folders in selection order. True when the user confirmed, even when no
// path could be taken from the choice; false when cancelled.
bool SelectFolderDialog(const QString &ADefaultFolder, QStringList &AFolders, unsigned AOptions,
                        const QString &ATitle, const QString &AFileNameLabel, const QString &AOKLabel,
                        QWidget *AOwner);

// Where a picker for AFolder starts: the folder itself when it exists, else
// its nearest existing parent, so that a folder not made yet opens near its
// place rather than in the working folder. A relative path is kept as given.
QString NearestExistingFolder(const QString &AFolder);

// The file-system folders among the chosen entries, in order: entries that
// name no existing folder are left out.
QStringList FileSystemFolders(const QStringList &AChosen);
