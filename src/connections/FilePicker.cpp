/*
 * Asks for one file, through the replacement if one is set and through Qt's dialog otherwise. Both
 * ways leave their answer in one local string. AFileName is written only when that string is not
 * empty, which is how cancelling keeps the old name.
 */
#include "FilePicker.h"

#include "FolderPicker.h"
#include "DialogServices.h"

#include <QFileDialog>
#include <QFileInfo>

// Returns a reference to the single stored function, so callers set or clear it by assignment;
// while it is empty, the real dialog is used.
TFilePickerReplacement &FilePickerReplacement()
{
    static TFilePickerReplacement replacement;
    return replacement;
}

bool PickFileInto(TFilePickerMode AMode, const QString &AFilter, const QString &ADefaultSuffix, QString &AFileName,
                  QWidget *AOwner)
{
    QString chosen;
    if (const TFilePickerReplacement &replacement = FilePickerReplacement()) {
        chosen = replacement(AMode, AFileName, AFilter);
    } else {
        QFileDialog dialog(AOwner);
        dialog.setAcceptMode(AMode == fpSaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(AMode == fpSaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!AFilter.isEmpty())
            dialog.setNameFilter(AFilter);
        if (!ADefaultSuffix.isEmpty())
            dialog.setDefaultSuffix(ADefaultSuffix);
        if (!AFileName.isEmpty()) {
            const QFileInfo current(AFileName);
            dialog.setDirectory(NearestExistingFolder(current.absolutePath()));
            dialog.selectFile(current.fileName());
        }
        if (ExecKeepingKeyboard(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (chosen.isEmpty())
        return false;
    AFileName = chosen;
    return true;
}
