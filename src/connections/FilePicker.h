// The file pickers of the connection windows: the platform's file dialog,
// which tests replace.
#pragma once

#include <QString>

#include <functional>

class QWidget;

enum TFilePickerMode { fpOpenFile, fpSaveFile };

// Shows the file dialog owned by AOwner with AFileName as its file name and
// the filter given (Qt's "Text (*.a *.b);;All (*)" form; empty for none). A
// confirmed choice goes into AFileName and answers true; cancelling leaves
// AFileName as it was.
bool PickFileInto(TFilePickerMode AMode, const QString &AFilter, const QString &ADefaultSuffix, QString &AFileName,
                  QWidget *AOwner);

// Replaces the dialog while set (tests): it gets the mode, the file name
// and the filter and answers the chosen file, empty for cancel.
using TFilePickerReplacement =
    std::function<QString(TFilePickerMode AMode, const QString &AFileName, const QString &AFilter)>;
TFilePickerReplacement &FilePickerReplacement();
